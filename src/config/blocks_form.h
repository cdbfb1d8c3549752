// The Modbus extension, CAN extension and vehicle data records into their
// grids and controls.
#pragma once

#include <string>

class TGpsConfForm;

// Each takes the copied record, key included. A value that is not Base64 by
// length or too long for its block is logged ("decode error, ...") and
// changes nothing (false); a short block leaves the rest empty.
bool ApplyModbusExtRecord(TGpsConfForm& form, const std::string& record);
bool ApplyCanExtRecord(TGpsConfForm& form, const std::string& record);
bool ApplyVehicleDataRecord(TGpsConfForm& form, const std::string& record);
