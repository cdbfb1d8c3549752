// The Modbus extension, CAN extension and vehicle data records into their
// grids and controls.
#pragma once

#include <string>

class TGpsConfForm;

// Each takes the copied record, key included. A value that is not Base64 by
// length or too long for its block is logged ("decode error, ...") and
// changes nothing; a short block leaves the rest empty.
void ApplyModbusExtRecord(TGpsConfForm& form, const std::string& record);
void ApplyCanExtRecord(TGpsConfForm& form, const std::string& record);
void ApplyVehicleDataRecord(TGpsConfForm& form, const std::string& record);
