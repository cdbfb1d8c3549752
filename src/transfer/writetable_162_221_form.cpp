// Setter blocks 162 to 221: passenger counters and the door matrix, Modbus
// temperature, the parallel server, SSL, camera period, terminal identifier,
// transports, RFID mask, Wi-Fi, RS-232, the Modbus sensors and card reader,
// alarm, cameras, SD card, differential corrections, Bluetooth, tachograph,
// the record lists, the CAN profiles, the satellite modems, vehicle data and
// the newest settings.
#include "core/frame/gpsconfform.h"
#include "config/decoderapply_form.h"
#include "core/services/codec.h"
#include "pages/composer.h"
#include "transfer/writetable.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <optional>

namespace {

// ---- value forms ----------------------------------------------------------------

bool Tick(TWriteValues& v, const std::string& name)
{
    // The composers use this for their flags; a cast to int then turns the tick into the 1 or 0
    // that "%d" prints.
    return ControlChecked(v.Form, name.c_str());
}

int Index(TWriteValues& v, const std::string& name)
{
    // The index is zero-based and handed on unchecked, so a caller that needs a valid choice runs
    // ChoiceSound first or clamps the result itself.
    return ControlIndex(v.Form, name.c_str());
}

// Reads an edit as a decimal number, with def as the fallback. This only reads: the edit keeps its
// text, unlike in the Sound functions, which write the corrected value back.
int Number(TWriteValues& v, const std::string& name, int def)
{
    return IntField(ControlText(v.Form, name.c_str()), def);
}

std::string Numbered(const char* prefix, int n)
{
    // No zero padding, so control names must run "BLEADDR1", "BLEADDR2" and so on.
    return prefix + std::to_string(n);
}

// Names one grid cell for the Control functions, column before row: Cell("TRKADDR", 3, 1) gives
// "TRKADDR:3:1". Swapping the two numbers would silently address another cell.
std::string Cell(const char* grid, int col, int row)
{
    return Format("%s:%d:%d", grid, col, row);
}

// "KEY=%d;$" with a check box's tick, a choice's index or a number.
template <TName Key, TName Box>
std::string TickOf(TWriteValues& v)
{
    // With the SSL box ticked, TickOf<"SSL", "SSL"> gives "SSL=1;$", and unticked "SSL=0;$".
    return Format("%s=%d;$", Key.Text, int(Tick(v, Box.Text)));
}

template <TName Key, TName Box>
std::string IndexOf(TWriteValues& v)
{
    // The index goes out exactly as read. A row whose choice may hold an index outside its items
    // needs a Prepared step that corrects it, as TACHOMODE has with TachographSound.
    return Format("%s=%d;$", Key.Text, Index(v, Box.Text));
}

// Default is part of the template arguments, so each row of the table states its own fallback: 600
// for CAMERAPERIOD, 115200 for RS232SPEED, 0 for the two MODBUS periods.
template <TName Key, TName Edit, int Default>
std::string NumberOf(TWriteValues& v)
{
    return Format("%s=%d;$", Key.Text, Number(v, Edit.Text, Default));
}

// A whole record a composer made ("KEY=value;"), sent with "$": its own
// final ";" ends it, any other would split it.
std::string WholeRecord(TWriteValues& v, const std::string& record, const char* control)
{
    // The copy is needed because two forms are in use: v.Value gets the record without its
    // terminator, while the command returned keeps it. "KEY=1,2;" is passed on as "KEY=1,2" and
    // returned as "KEY=1,2;$".
    std::string body = record;
    if (!body.empty() && body.back() == ';')
        body.pop_back();
    // Only one final ";" was removed, so a semicolon left anywhere in the body is still there for
    // this call to see. The control name tells it where the value came from.
    v.Value(body, control);
    // Nothing is added but "$": a record that arrives without its ";" leaves without it, and an
    // empty one would become a bare "$", which is why ListLine does not pass empty lines here.
    return record + "$";
}

template <TName Preview>
std::string PreviewOf(TWriteValues& v)
{
    // Sends whatever the preview control holds at this moment. The rows that use this therefore
    // also carry a Prepared step, Composes, whose page handler refills the preview from the other
    // controls.
    return WholeRecord(v, ToAnsi(ControlText(v.Form, Preview.Text)), Preview.Text);
}

// A page handler run with no sender, as a composer that refills its preview.
template <void (TGpsConfForm::*Handler)(TObject*)>
bool Composes(TGpsConfForm& form)
{
    (form.*Handler)(nullptr);
    // The handlers return nothing, so there is no failure to report. They are called with a null
    // sender, so a handler used here must not rely on knowing which control fired it.
    return true;
}

// Four dotted numbers read as far as the text goes (unread ones 255), each
// cut to a byte: "10.0.1" becomes 10.0.1.255, "300.1.1.1" 44.1.1.1.
void DottedAddressSound(TGpsConfForm& form, const char* name)
{
    // The mask keeps the low eight bits rather than clamping: 300 is 256 + 44 and leaves 44, not
    // 255.
    const std::array<int, 4> octets = ScanIPv4Field(ControlText(form, name));
    // The corrected address is written back to the control, because ParallelAddress and
    // WifiConnection later take it from there as text and do no checking of their own.
    SetControlText(form, name,
                   QString::fromStdString(Format("%d.%d.%d.%d", octets[0] & 0xFF, octets[1] & 0xFF, octets[2] & 0xFF,
                                                 octets[3] & 0xFF)));
}

// An index outside a choice's items becomes its first item.
void ChoiceSound(TGpsConfForm& form, const char* name)
{
    // Both ends are tested, since an index may be negative when nothing is selected. With no items
    // at all there is no first one to select, a case SdLog still has to handle after this.
    const int index = ControlIndex(form, name);
    if (index < 0 || index >= ControlItemCount(form, name))
        SetControlIndex(form, name, 0);
}

// ---- blocks 162-174 --------------------------------------------------------------

// The door matrix: the flag, then per door its source input (1 to 9) and the
// level closing it (0 whenever the source is "the vehicle moves"); from 12.36
// the closing delay follows.
std::string DoorMatrix(TWriteValues& v)
{
    std::string command = Format("CANIRMA=%d", int(Tick(v, "CanIrmaCheck")));
    for (int door = 1; door <= 8; ++door) {
        // The choice counts from 0 and the record from 1, so index 2 with level 1 adds ":3,1".
        // Index 8 is source 9, "the vehicle moves": its level control is not read and ":9,0" is
        // added.
        const int source = Index(v, Numbered("ComboBoxFA", door));
        const int level = source == 8 ? 0 : Index(v, Numbered("ComboBoxFAi", door));
        command += Format(":%d,%d", source + 1, level);
    }
    // Firmware numbers are the version without its dot, so 1236 is 12.36. Older terminals get the
    // record ending after the eighth door.
    if (v.Form.FFirmwareNumber >= 1236)
        command += Format(":%d", Number(v, "MATRIXDELAY", 0));
    return command + ";$";
}

// The edit shows the low bits of the hexadecimal number its text starts
// with, as exactly digits upper-case digits.
void LowHexDigitsSound(TGpsConfForm& form, const std::string& name, int digits)
{
    // Four bits per digit: 2 digits give the mask FF and 4 give FFFF. The one is widened to 64
    // bits before the shift; the result is then held in an unsigned, so up to 8 digits fit.
    const uint64_t mask = (uint64_t(1) << (4 * digits)) - 1;
    const unsigned value = unsigned(LeadingHexField(ControlText(form, name.c_str()), 0) & mask);
    // The width comes from digits through "*", so the padding always matches the mask: with 2
    // digits, "1F3" becomes "F3" and "7" becomes "07".
    SetControlText(form, name.c_str(), QString::fromStdString(Format("%0*X", digits, value)));
}

// Must run before ModbusTemperature, which copies the three texts of each sensor into the record
// as they stand. Numbers 5 to 8 here and there have to stay the same range.
bool ModbusTemperatureSound(TGpsConfForm& form)
{
    for (int n = 5; n <= 8; ++n) {
        const std::string name = Numbered("CoefficientMB", n);
        // An unreadable coefficient becomes 0.1. Printing with "%g" drops trailing zeros and hides
        // the rounding of float, so 0.1f shows as "0.1" and "2.50" as "2.5".
        const float value = ScanFloatField(ControlText(form, name.c_str()), 0.1f);
        SetControlText(form, name.c_str(), QString::fromStdString(Format("%g", double(value))));
    }
    for (int n = 5; n <= 8; ++n)
        LowHexDigitsSound(form, Numbered("AddressMB", n), 2);
    // Registers get four digits where addresses get two; the record relies on these widths because
    // ModbusTemperature does no padding.
    for (int n = 5; n <= 8; ++n)
        LowHexDigitsSound(form, Numbered("RegisterMB", n), 4);
    return true;
}

std::string ModbusTemperature(TWriteValues& v)
{
    std::string list;
    for (int n = 5; n <= 8; ++n) {
        // An unticked sensor is sent with address "00", but its register and coefficient still
        // follow, so all four positions stay filled and the next sensor does not move up.
        const std::string address =
            Tick(v, Numbered("CheckBoxMB", n)) ? v.Text(Numbered("AddressMB", n).c_str()) : std::string("00");
        // Commas separate the fields of one sensor and colons the sensors; only the first, number
        // 5, goes without a leading colon.
        list += Format(n > 5 ? ":%s,%s,%s" : "%s,%s,%s", address, v.Text(Numbered("RegisterMB", n).c_str()),
                       v.Text(Numbered("CoefficientMB", n).c_str()));
    }
    return "MODBUSTEMP1=" + list + ";$";
}

// The parallel server's port and address are made sound before the lock
// guard, so the window shows them corrected even when the group is skipped.
bool ParallelServerSound(TGpsConfForm& form)
{
    // Only row 166 names this function as its Prepared step, yet row 167 sends the port corrected
    // here. Row 166 therefore has to stay ahead of it.
    SetControlText(form, "PARALLELPORT", QString::number(IntField(ControlText(form, "PARALLELPORT"), 0)));
    DottedAddressSound(form, "PARALLELIP");
    return true;
}

std::string ParallelAddress(TWriteValues& v)
{
    return Format("PARALLELIP=%s;$", Tick(v, "PARALLELSERV") ? v.Text("PARALLELIP") : std::string("255.255.255.255"));
}

std::string ParallelPort(TWriteValues& v)
{
    return Format("PARALLELPORT=%s;$", Tick(v, "PARALLELSERV") ? v.Text("PARALLELPORT") : std::string("0"));
}

std::string ParallelDomain(TWriteValues& v)
{
    // Unticked, this gives "PARALLELDOMAIN=;$", a record with an empty value rather than no
    // record.
    return Format("PARALLELDOMAIN=%s;$", Tick(v, "PARALLELSERV") ? v.Text("PARALLELDOMAIN") : std::string());
}

// A decimal integer of 64 bits, blanks around it allowed.
std::optional<int64_t> Integer64(const QString& text)
{
    bool ok = false;
    // The conversion yields 0 on empty text, trailing letters or overflow alike. Only ok tells
    // these from a typed "0", so the result is an optional.
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<int64_t>(value) : std::nullopt;
}

// The terminal identifier: its low 32 bits unsigned; an unreadable one
// becomes the terminal's serial number.
bool TerminalIdSound(TGpsConfForm& form)
{
    // The serial number is parsed in either case, since the argument of value_or is evaluated
    // first, but it counts only when the edit is unreadable. If neither can be read, the
    // identifier is 0.
    const int64_t value = Integer64(ControlText(form, "TID"))
                              .value_or(Integer64(form.SerNum->Caption()).value_or(0));
    // The cast reduces the value modulo 2^32: 4294967297 becomes 1 and -1 becomes 4294967295. Row
    // 171 then sends this edit's text directly, so the correction has to be in the control.
    SetControlText(form, "TID", QString::number(static_cast<uint32_t>(value)));
    return true;
}

// The tag mask as a hexadecimal number read from its start (0 when none),
// sent without leading zeros; the edit keeps what was typed.
std::string RfidMask(TWriteValues& v)
{
    // Nothing is cut to a width here, unlike in LowHexDigitsSound: "00FF00" is sent as
    // "RFIDMASK=FF00;$", and no readable digits as "RFIDMASK=0;$".
    const unsigned long long value = LeadingHexField(ControlText(v.Form, "RFIDMASK"), 0);
    return Format("RFIDMASK=%llX;$", value);
}

// ---- blocks 175-183 --------------------------------------------------------------

bool WifiAddressesSound(TGpsConfForm& form)
{
    // This runs as preparation of row 175, the network name, although the addresses go out only in
    // row 178. Moving row 178 ahead, or dropping row 175, would send them uncorrected.
    for (const char* name : {"DevIp", "Netmask", "DefGW", "DNS"})
        DottedAddressSound(form, name);
    return true;
}

std::string WifiKey(TWriteValues& v)
{
    // Taken through Secret instead of Text, the same call that keeps the second modem's PIN out of
    // the log.
    return Format("WIFIKEY=%s;$", v.Secret("WiFiKey"));
}

std::string WifiConnection(TWriteValues& v)
{
    // The locals fix the order in which the addresses are asked of v; as arguments of one call
    // they could be evaluated in any order.
    const std::string address = v.Text("DevIp");
    const std::string mask = v.Text("Netmask");
    const std::string gateway = v.Text("DefGW");
    const std::string dns = v.Text("DNS");
    // Five numbers joined by commas come first, then the four addresses and the open-network flag,
    // each after a colon. The terminal gets all of them even when DHCP is ticked.
    return Format("WIFICONF=%d,%d,%d,%d,%d:%s:%s:%s:%s:%d;$", int(Tick(v, "rbDHCPIp")), Index(v, "AuthType"),
                  Index(v, "NetType"), Index(v, "EncryptMode"), Index(v, "Channel"), address, mask, gateway, dns,
                  int(Tick(v, "WiFiOpenNet")));
}

std::string CardReaders(TWriteValues& v)
{
    // As with the temperature sensors, address "00" stands for a reader that is switched off.
    return Format("MODBUSID=%s;$", Tick(v, "MODBUSIDREAD") ? v.Text("MODBUSID") : std::string("00"));
}

std::string LevelSensors(TWriteValues& v)
{
    std::string list;
    // A sensor left blank is sent as "FF,FFFF", so the list has eight entries whatever is filled
    // in. The "02" and "04" are minimum widths and cut nothing off a longer number.
    for (int n = 1; n <= 8; ++n)
        list += Format(n > 1 ? ":%02X,%04X" : "%02X,%04X",
                       unsigned(HexField(ControlText(v.Form, Numbered("MODBUSLLSA", n).c_str()), 255)),
                       unsigned(HexField(ControlText(v.Form, Numbered("MODBUSLLSR", n).c_str()), 65535)));
    return "MODBUSLSA=" + list + ";$";
}

// ---- blocks 184-199 --------------------------------------------------------------

std::string SensorCell(int col, int row)
{
    return Cell("MODBUSSENSOR", col, row);
}

// Rows 1 to 16 of the sensor table: address, register, byte count, adaptive level.
std::string ModbusSensors(TWriteValues& v)
{
    std::string list;
    for (int row = 1; row <= 16; ++row) {
        // Row 1 with the cells "1", "10", "2" and "1024" becomes "01,0010,2,1024": the first two
        // are read as hexadecimal, the last two as decimal. A blank row becomes "FF,FFFF,2,1024".
        // Column 5 of the same table goes out separately, in ModbusCommands.
        const auto cell = [&](int col) { return ControlText(v.Form, SensorCell(col, row).c_str()); };
        list += Format(row > 1 ? ":%02X,%04X,%d,%d" : "%02X,%04X,%d,%d", unsigned(HexField(cell(1), 0xFF)),
                       unsigned(HexField(cell(2), 0xFFFF)), IntField(cell(3), 2), IntField(cell(4), 1024));
    }
    return "MODBUSSENCONF=" + list + ";$";
}

std::string Alarm(TWriteValues& v)
{
    // Terminals from 12.72 take two more fields for the outputs, "ALARM=1,0,1,0;$" against
    // "ALARM=1,0;$" for earlier ones.
    if (v.Form.FFirmwareNumber >= 1272)
        return Format("ALARM=%d,%d,%d,%d;$", Index(v, "ALARMIN"), Index(v, "ALARMSTATE"), int(Tick(v, "ALARMOUT1")),
                      int(Tick(v, "ALARMOUT2")));
    return Format("ALARM=%d,%d;$", Index(v, "ALARMIN"), Index(v, "ALARMSTATE"));
}

// 11.61 knew the passenger-flow integration as HISENSE.
std::string PassengerOutput(TWriteValues& v)
{
    // Row 191 is open from 11.61 and the key changes at 11.62, so the old key serves that single
    // version. Both keys are fed from the same check box.
    return Format(v.Form.FFirmwareNumber >= 1162 ? "APCOUT485=%d;$" : "HISENSE=%d;$", int(Tick(v, "HISENSE")));
}

bool SdLogSound(TGpsConfForm& form)
{
    ChoiceSound(form, "SDDEBUG1");
    return true;
}

// A box with no levels to choose from still sends the first level, never -1.
std::string SdLog(TWriteValues& v)
{
    return Format("SDDEBUG=%d,%d;$", std::max(0, Index(v, "SDDEBUG1")), int(Tick(v, "SDDEBUG2")));
}

std::string Corrections(TWriteValues& v)
{
    // Reading into locals first keeps the order of the calls on v fixed. The password takes the
    // Secret path and is the last of the five fields.
    const std::string address = v.Text("NTRIPADDR");
    const std::string port = v.Text("NTRIPPORT");
    const std::string user = v.Text("NTRIPUSER");
    const std::string password = v.Secret("NTRIPPASS");
    return Format("NTRIP=%d,%s,%s,%s,%s;$", Index(v, "NTRIPMODE"), address, port, user, password);
}

std::string BluetoothAddresses(TWriteValues& v)
{
    std::string list;
    // These addresses are decimal, and a blank one is sent as 0, so eight values always go out:
    // "BLEADDR=0,0,0,0,0,0,0,0;$" for an empty page.
    for (int n = 1; n <= 8; ++n)
        list += Format(n > 1 ? ",%d" : "%d", Number(v, Numbered("BLEADDR", n), 0));
    return "BLEADDR=" + list + ";$";
}

bool TachographSound(TGpsConfForm& form)
{
    // IndexOf, which composes this row, does no range check, so the correction has to be made in
    // the control beforehand.
    ChoiceSound(form, "TACHOMODE");
    return true;
}

// The sixteen cells of row 1 of an address grid, joined by ",".
std::string GridRow(TGpsConfForm& form, const char* grid)
{
    std::string list;
    // Columns count from 0 here. An empty cell still gets its comma, so there are always fifteen
    // of them and each address keeps its position.
    for (int col = 0; col < 16; ++col)
        list += (col > 0 ? "," : "") + ToAnsi(ControlText(form, Cell(grid, col, 1).c_str()));
    return list;
}

// Builds the same list as GridRow, but takes each cell through v, naming the cell it came from.
// GridRow serves the decoder pass, where there is no v yet; this one serves the command itself.
std::string GridRowChecked(TWriteValues& v, const char* grid)
{
    std::string list;
    for (int col = 0; col < 16; ++col)
        list += (col > 0 ? "," : "") + v.Text(Cell(grid, col, 1).c_str());
    return list;
}

// A record read back through the decoder, so the controls show what the
// terminal will take (two-digit cells, a sound period); cut as its buffer
// of 527 characters cuts it.
void DecoderPass(TGpsConfForm& form, std::string record)
{
    // The record is a copy, so the cut stays local. A longer record loses its tail, including the
    // final ";", before the decoder sees it.
    if (record.size() > 527)
        record.resize(527);
    form.ApplyConfigText(record);
}

bool DispenserAddressesPass(TGpsConfForm& form)
{
    // Without this pass DispenserAddresses would send the cells as typed, since it only joins
    // their texts.
    DecoderPass(form, "TRKADDR=" + GridRow(form, "TRKADDR") + ";");
    return true;
}

// Ends in ";", not "$": the terminal takes the record as it stands.
std::string DispenserAddresses(TWriteValues& v)
{
    return "TRKADDR=" + GridRowChecked(v, "TRKADDR") + ";";
}

std::string ModbusCommands(TWriteValues& v)
{
    std::string list;
    // Twelve commands from the edits are followed by sixteen from column 5 of the sensor table, 28
    // values in one list. A blank one is sent as 03. The position alone says which sensor a
    // command belongs to.
    for (int n = 1; n <= 12; ++n)
        list += Format(n > 1 ? ",%02X" : "%02X", unsigned(HexField(ControlText(v.Form, Numbered("MODBUSCOMMANDS", n).c_str()), 3)));
    for (int row = 1; row <= 16; ++row)
        list += Format(",%02X", unsigned(HexField(ControlText(v.Form, SensorCell(5, row).c_str()), 3)));
    return "MODBUSCOMMANDS=" + list + ";$";
}

// ---- blocks 200-221 --------------------------------------------------------------

// Line `line` of a record list as a command, nothing past its end.
std::optional<std::string> ListLine(TWriteValues& v, const char* list, int line)
{
    auto* box = v.Form.FindControl<TListBox>(list);
    // Two different results follow: nullopt when the list is absent or line is past its end, and
    // an empty string for a blank line inside it. Lines count from 0, and line must not be
    // negative.
    if (!box || line >= box->Items().Count())
        return std::nullopt;
    const std::string text = ToAnsi(box->Items()[line]);
    return text.empty() ? std::string() : WholeRecord(v, text, list);
}

std::optional<std::string> VoiceInputLine(TWriteValues& v, int line)
{
    return ListLine(v, "ListBoxVO", line);
}

std::optional<std::string> RpmInputLine(TWriteValues& v, int line)
{
    return ListLine(v, "ListBoxRPM", line);
}

// Firmware before 12.73 knows six passenger-car profiles: only the first six
// lines go out, and the list keeps the rest for later terminals.
std::optional<std::string> CarProfileLine(TWriteValues& v, int line)
{
    if (v.Form.FFirmwareNumber < 1273 && line >= 6)
        return std::nullopt;
    return ListLine(v, "CANCAR", line);
}

// The PIN line stays out of the backup file; the PIN and the access-point
// password never reach the log.
std::optional<std::string> SecondModemLine(TWriteValues& v, int line)
{
    // The record is taken whole from the list first; the tests below only decide how it is
    // treated, not what is sent.
    std::optional<std::string> command = ListLine(v, "ListBox2Modem", line);
    if (!command)
        return command;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Including the "=" keeps a longer key with the same beginning from matching.
    if (command->rfind("MODEM2PIN=", 0) == 0) {
        // The returned text is not used, because the PIN is already in the command; the call is
        // made for its effect on the log. Removing it as unused would put the PIN there.
        v.Secret("MODEM2PIN");
        v.Recorded = false;
    } else if (command->rfind("MODEM2APN=", 0) == 0) {
        // Unlike the PIN line, this one stays recorded in the backup; only the password in it is
        // kept from the log.
        v.Secret("MODEM2APNPASS", true);
    }
    return command;
}

std::string DrivingFlags(TWriteValues& v)
{
    std::string flags;
    // Each flag brings its own trailing comma, which joins it to the four fixed zeros. With only
    // the first and last boxes ticked the value is "1,0,0,0,0,1,0,0,0,0". The order of the names
    // is the order of the fields.
    for (const char* box : {"EVENT_PLUS6", "EVENT_MINUS6", "SEND_GPRS6", "SEND_SMS6", "SEND_GOLOS6", "WRITE_POINT6"})
        flags += Format("%d,", int(Tick(v, box)));
    return "EVENTFLAGS6=" + flags + "0,0,0,0;$";
}

// A sensor grid's period and addresses read back through the decoder first.
template <TName Key, TName Period, TName Grid>
bool SensorGridPass(TGpsConfForm& form)
{
    // The period is read as a number, 0 when unreadable, and a colon parts it from the sixteen
    // cells. The decoder then fills the same controls that SensorGrid reads.
    DecoderPass(form, Format("%s=%d:%s;", Key.Text, IntField(ControlText(form, Period.Text), 0), GridRow(form, Grid.Text)));
    return true;
}

template <TName Key, TName Period, TName Grid>
std::string SensorGrid(TWriteValues& v)
{
    // The period can go out as text because SensorGridPass has already put it right. A row using
    // this needs that pass with the same three names, or it would send what was typed.
    const std::string period = v.Text(Period.Text);
    return Format("%s=%s:%s;$", Key.Text, period, GridRowChecked(v, Grid.Text));
}

bool WeightMeterPass(TGpsConfForm& form)
{
    // Same idea as SensorGridPass, but with one address field after a comma instead of a grid row.
    DecoderPass(form, Format("IVE50CONF=%d,%s;", IntField(ControlText(form, "IVEPeriod"), 0),
                             ToAnsi(ControlText(form, "IVEAddrss"))));
    return true;
}

// Ends in ";", not "$", like TRKADDR.
std::string WeightMeter(TWriteValues& v)
{
    return Format("IVE50CONF=%d,%s;", Number(v, "IVEPeriod", 0), v.Text("IVEAddrss"));
}

std::string SendAll(TWriteValues& v)
{
    // Bit 10 is the number the Wi-Fi rows are gated by. Without it the second field is 0 even if
    // the hidden or stale box is ticked, because the box is not read at all.
    const bool wifi = (v.Form.FHardwareMask >> 10) & 1u;
    return Format("SENDALL=%d,%d;$", int(Tick(v, "SENDALL")), int(wifi && Tick(v, "SENDALLWIFI")));
}

std::string CanIrmaSpeed(TWriteValues& v)
{
    return Format("CANIRMASPEED=%s;$", v.Text("CANIRMASPEED"));
}

std::string BleFormat(TWriteValues& v)
{
    // The value is one of two words rather than a number, so TickOf does not fit this row.
    return Format("BLEADVMASK=%s;$", Tick(v, "BLEADVMASK") ? "t" : "MV");
}

// ---- gates -----------------------------------------------------------------------

TGate FullBoard() { return !Hw(25); }
// 10.x and 11.x boards with CAN got the CAN tables early.
TGate CanTables(int32_t from) { return (FwIn(1180, 1200) && Hw(0)) || Fw(from); }

using S = TServerLock;
using R = TWriteRule;
using F = TGpsConfForm;

// Row order matters where rows depend on each other. In the lock groups 166 to 168 and 172 to 173
// the first row Opens and the others are its Members, and the preparations of 166 and 175 also
// serve later rows. A gate in If must match the firmware for which the composer builds its record.
std::vector<TWriteRow> MakeRows()
{
    // Shared by rows 187 and 188 so that the alarm button and the adaptive sensitivity follow the
    // same versions; row 188 adds FullBoard to it.
    const TGate alarm = Fw(1146) || FwIn(1064, 1100);
    return {
        Composed(162, "PPIRMA", TickOf<"PPIRMA", "CheckBoxIRMA">, "Ошибка настройки пассажиропотока IRMA").If(FullBoard() && Fw(1040) && Hw(1)),
        Composed(163, "CANIRMA", DoorMatrix, "Ошибка настройки пассажиропотока CAN IRMA MATRIX").If(FullBoard() && Fw(1042) && (Hw(0) || Fw(1210))),
        Composed(164, "P285", TickOf<"P285", "P285">, "Ошибка настройки приказа 285").If(FullBoard() && (FwIn(1034, 1040) || Fw(1043))),
        Composed(165, "MODBUSTEMP1", ModbusTemperature, "Ошибка настройки температуры по протоколу MODBUS").If(FullBoard() && FwLines(1044, 1113)).Prepared(ModbusTemperatureSound),
        Composed(166, "PARALLELIP", ParallelAddress, "Ошибка настройки IP параллельного сервера").If(FwLines(1045, 1114)).Prepared(ParallelServerSound).Guarded(S::Opens).Rule_(R::ServerEchoNoDrain),
        Composed(167, "PARALLELPORT", ParallelPort, "Ошибка настройки порта параллельного сервера").If(FwLines(1045, 1114)).Guarded(S::Member).Rule_(R::ServerEcho),
        Composed(168, "PARALLELDOMAIN", ParallelDomain, "Ошибка настройки доменного имени параллельного сервера").If(FwLines(1045, 1114)).Guarded(S::Member).Rule_(R::ServerEcho),
        Composed(169, "SSL", TickOf<"SSL", "SSL">, "Ошибка настройки защищенного соединения").If(Hw(31)),
        Composed(170, "CAMERAPERIOD", NumberOf<"CAMERAPERIOD", "CAMERAPERIOD", 600>, "Ошибка настройки периода записи фотографий").If(FullBoard() && Hw(30)),
        Setter(171, "TID=%s;$", "TID", "Ошибка настройки TID").If(FwLines(1051, 1121)).Prepared(TerminalIdSound),
        Composed(172, "MAINTRANSPORT", IndexOf<"MAINTRANSPORT", "MAINTRANSPORT">, "Ошибка настройки протокола передачи").If(FwLines(1051, 1121)).Guarded(S::Opens),
        Composed(173, "PARALLELTRANSPORT", IndexOf<"PARALLELTRANSPORT", "PARALLELTRANSPORT">, "Ошибка настройки протокола передачи").If(FwLines(1051, 1121)).Guarded(S::Member),
        Composed(174, "RFIDMASK", RfidMask, "Ошибка настройки маски радиометок").If(FullBoard() && FwLines(1060, 1130)),

        Setter(175, "WIFISSID=%s;$", "SSID", "Ошибка настройки имени сети WiFi").If(Hw(10)).Prepared(WifiAddressesSound),
        Composed(176, "WIFIKEY", WifiKey, "Ошибка настройки ключа сети WiFi").If(Hw(10)),
        Setter(177, "WIFIPERIODSEND=%s;$", "WiFiPeriodSend", "Ошибка настройки периода передачи данных по WiFi").If(Hw(10)),
        Composed(178, "WIFICONF", WifiConnection, "Ошибка настройки WiFi").If(Hw(10)),
        Composed(179, "RS232MODE", IndexOf<"RS232MODE", "RS232MODE">, "Ошибка настройки режима работы RS232").If(FullBoard() && Fw(1131) && !SerialRangeA()),
        Composed(180, "RS232SPEED", NumberOf<"RS232SPEED", "RS232SPEED", 115200>, "Ошибка настройки скорости работы RS232").If(FullBoard() && Fw(1131) && !SerialRangeA()),
        Composed(181, "MODBUSID", CardReaders, "Ошибка настройки адреса картридера").If(FullBoard() && FwLines(1061, 1132) && Hw(1)),
        Composed(182, "MODBUSFORMAT", IndexOf<"MODBUSFORMAT", "MODBUSFORMAT">, "Ошибка настройки формата MODBUS").If(FullBoard() && Fw(1144) && Hw(1)),
        Composed(183, "MODBUSLSA", LevelSensors, "Ошибка настройки адреса датчиков уровня MODBUS").If(FullBoard() && Fw(1144) && Hw(1)),

        Composed(184, "MODBUSLSPERIOD", NumberOf<"MODBUSLSPERIOD", "MODBUSLSPERIOD", 0>, "Ошибка настройки периода записи датчиков уровня MODBUS").If(FullBoard() && Fw(1144) && Hw(1)),
        Composed(185, "MODBUSSENCONF", ModbusSensors, "Ошибка настройки датчиков MODBUS").If(FullBoard() && Fw(1144) && Hw(1)),
        Composed(186, "MODBUSSENPERIOD", NumberOf<"MODBUSSENPERIOD", "MODBUSSENPERIOD", 0>, "Ошибка настройки периода записи датчиков MODBUS").If(FullBoard() && Fw(1144) && Hw(1)),
        Composed(187, "ALARM", Alarm, "Ошибка настройки тревожной кнопки").If(alarm),
        Composed(188, "ADAPTIVESENS", NumberOf<"ADAPTIVESENS", "ADAPTIVESENS", 100>, "Ошибка настройки чувствительности адаптива").If(FullBoard() && alarm),
        Composed(189, "CAMERACONFIG", PreviewOf<"CAMERACONFIG">, "Ошибка настройки фотокамер").If(FullBoard() && Hw(11) && Fw(1148)).Prepared(Composes<&F::CheckListBoxCam1Click>),
        Composed(190, "ZDHIP", TickOf<"ZDHIP", "ZDHIP">, "Ошибка настройки ZDHIP").If(FullBoard() && Hw(1) && Fw(1149)).WrongLine("Ошибка настройки протокола ZDHIP (неверный ответ %s)"),
        Composed(191, "APCOUT485", PassengerOutput, "Ошибка настройки интеграции пассажиропотока").If(FullBoard() && Fw(1161) && Hw(11)),
        Composed(192, "SDDEBUG", SdLog, "Ошибка настройки записи логов").If(Fw(1163) && Hw(11)).Prepared(SdLogSound),
        Composed(193, "NTRIP", Corrections, "Ошибка настройки дифференциальных поправок").If(FullBoard() && (FwIn(1164, 1210) || Fw(1212))),
        Composed(194, "BLEADDR", BluetoothAddresses, "Ошибка настройки адреса bluetooth").If(FullBoard() && Fw(1212) && Hw(29)),
        Composed(195, "TACHOMODE", IndexOf<"TACHOMODE", "TACHOMODE">, "Ошибка настройки режима работы с тахографом").If(FullBoard() && (FwIn(1165, 1210) || Fw(1213))).Prepared(TachographSound),
        Composed(196, "STRUNACONF", PreviewOf<"STRUNACONF">, "Ошибка настройки STRUNA+").If(FullBoard() && Fw(1214) && Hw(1)).Prepared(Composes<&F::STRUNAA0Change>),
        Composed(197, "TRKADDR", DispenserAddresses, "Ошибка настройки адресов контроллеров ТРК (ZDFC)").If(FullBoard() && Fw(1214) && Hw(1)).Prepared(DispenserAddressesPass),
        Composed(198, "RS232FORMAT", IndexOf<"RS232FORMAT", "RS232FORMAT">, "Ошибка настройки формата RS232").If(FullBoard() && Fw(1214)),
        Composed(199, "MODBUSCOMMANDS", ModbusCommands, "Ошибка настройки команд MODBUS").If(FullBoard() && Hw(1) && (Fw(1214) || FwIn(1185, 1200))),

        Listed(200, "ListBoxVO", VoiceInputLine, "Ошибка настройки входа").If(FullBoard() && Fw(1215)).Prepared(Composes<&F::EVENT_PLUS7Click>),
        Listed(201, "ListBoxRPM", RpmInputLine, "Ошибка настройки входа").If(FullBoard() && Fw(1215)),
        Composed(202, "DRIVING", PreviewOf<"DRIVING">, "Ошибка настройки качества вождения").If(FullBoard() && Fw(1216)).Prepared(Composes<&F::DRVACCELPOROGChange>),
        Setter(203, "EVENTTELNUM6=%s;$", "EVENT_TELNUM6", "Ошибка настройки качества вождения").If(FullBoard() && Fw(1216)),
        Setter(204, "EVENTALIAS6=%s;$", "EVENT_ALIAS6", "Ошибка настройки качества вождения").If(FullBoard() && Fw(1216)),
        Composed(205, "EVENTFLAGS6", DrivingFlags, "Ошибка настройки качества вождения").If(FullBoard() && Fw(1216)),
        Composed(206, "IGLACONF", PreviewOf<"IGLACONF">, "Ошибка настройки системы ИГЛА").If(FullBoard() && Fw(1217)).Prepared(Composes<&F::IGLAF0Click>),
        Composed(207, "MVAM", SensorGrid<"MVAM", "MVAMPERIOD", "MVAMADDR">, "Ошибка настройки датчиков угла наклона Морвейн").If(FullBoard() && Fw(1219)).Prepared(SensorGridPass<"MVAM", "MVAMPERIOD", "MVAMADDR">),
        Composed(208, "CANCON", PreviewOf<"CANCON">, "Ошибка настройки протокола CAN - состояния").If(FullBoard() && CanTables(1230)).Prepared(Composes<&F::CANAID_0Change>),
        Listed(209, "CANCAR", CarProfileLine, "Ошибка настройки параметра CAN").If(FullBoard() && CanTables(1231)),
        Composed(210, "MVKZ", SensorGrid<"MVKZ", "MVKZPERIOD", "MVKZADDR">, "Ошибка настройки датчиков нагрузки Морвейн").If(FullBoard() && Fw(1232)).Prepared(SensorGridPass<"MVKZ", "MVKZPERIOD", "MVKZADDR">),
        Composed(211, "IRIDIUMCONF", PreviewOf<"IRIDIUMCONF">, "Ошибка настройки Iridium").If(FullBoard() && Fw(1233)).Prepared(Composes<&F::IRIDTransferPeriodClick>),
        Composed(212, "IVE50CONF", WeightMeter, "Ошибка настройки ИВЭ-50").If(FullBoard() && Fw(1233)).Prepared(WeightMeterPass),
        Composed(213, "MODBUSEXT", PreviewOf<"MODBUSEXT">, "Ошибка настройки дополнительных датчиков MODBUS").If(FullBoard() && Fw(1236)).Prepared(Composes<&F::MODBUSSENSORClick>),
        Composed(214, "SENDALL", SendAll, "Ошибка настройки передачи файлов").If(FullBoard() && Fw(1236)),
        Listed(215, "ListBox2Modem", SecondModemLine, "Ошибка настройки второго модема").If(FullBoard() && Hw(14) && Fw(1254)).Prepared(Composes<&F::MODEM2TELNUMChange>),
        Composed(216, "VEHICLEDATA", PreviewOf<"VEHICLEDATA">, "Ошибка настройки информации о транспортном средстве").If(Fw(1255)).Prepared(Composes<&F::VINChange>),
        Composed(217, "GONETSCONF", PreviewOf<"GONETSCONF">, "Ошибка настройки системы \"Гонец\"").If(Fw(1271)).Prepared(Composes<&F::GonetsConf_SendingPeriodChange>),
        Composed(218, "CANEXT", PreviewOf<"CANEXT">, "Ошибка настройки протокола CAN - произвольные параметры").If(Fw(1273)).Prepared(Composes<&F::CANEXTGRIDClick>),
        Composed(219, "CANIRMASPEED", CanIrmaSpeed, "Ошибка настройки скорости CAN IRMA").If(Fw(1278)),
        Composed(220, "BLEADVMASK", BleFormat, "Ошибка настройки формат данных MVLS").If(Fw(1282)),
        Composed(221, "EGTSOLDGOST", TickOf<"EGTSOLDGOST", "EGTSOLDGOST">, "Ошибка настройки особенностей передачи данных в EGTS").If(Fw(1284)),
    };
}

} // namespace

std::span<const TWriteRow> WriteRows162to221()
{
    // Built on the first call and kept for the life of the program. The span returned only points
    // into this vector, so a plain local would leave the caller with freed rows.
    static const std::vector<TWriteRow> rows = MakeRows();
    return rows;
}
