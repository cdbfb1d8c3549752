// Read query table, blocks 1 to 64: main server, periods, password, name, PIN
// and access point, inputs 1-4, recording modes, phones, reserve server,
// voice levels, analog inputs, control points, speed and acceleration events.
#include "core/frame/gpsconfform.h"
#include "core/services/textformat.h"
#include "transfer/readrows_form.h"

namespace {

using R = TReadRule;

// Used in the Sent field of every row here except blocks 1, 6 to 11, 27, 29 and 30, which use
// Always(). A unit for which Hw(25) holds is therefore asked just those ten blocks of this part.
// Rows with a further condition combine it with this gate, as blocks 61 to 64 do with Fw(52), so a
// new row that leaves Full() out is also sent when Hw(25) holds.
TGate Full() { return !Hw(25); }
// Voice counts as fitted unless the terminal is gated without it.
TGate Voice() { return !HardwareGated() || Hw(2); }

// ---- Named steps ---------------------------------------------------------------

// The step line shows the answer itself; an address of all ones means none.
void ServerIp(TGpsConfForm& form, TReadAnswer& answer)
{
    // The raw value goes into the control first, because the test below reads the control back
    // instead of looking at the answer. Moving this line below the test would put the all-ones
    // address back into the window.
    SetValueText(form, "ip", answer.Value);
    if (ControlText(form, "ip") == QLatin1String("255.255.255.255"))
        SetControlText(form, "ip", QString());
    // This repeats the Prefix of row 1 and must change together with it. A string_view counts no
    // terminating NUL, so the size is 3, which is exactly where answer.Value begins inside
    // answer.Text.
    const size_t prefix = std::string_view("IP=").size();
    answer.StepArguments.emplace_back(answer.Text.substr(0, prefix + answer.Value.size()));
}

// Four bytes of unwritten memory are no PIN; "(null)" stays as it came.
void SimPin(TGpsConfForm& form, TReadAnswer& answer)
{
    // The value is stored whatever it is, and the test below then takes back the one case that is
    // no PIN. With the two steps swapped, the unwritten bytes would end up in the control.
    SetValueText(form, "PIN", answer.Value);
    // This is narrower than IsAbsentValue on purpose of the rule above: that function also accepts
    // "(null)" and any value whose first byte is 0xFF. Here the value must be exactly four bytes
    // long and all of them 0xFF; three or five such bytes do not match and stay in the control.
    // Using IsAbsentValue here would also clear "(null)".
    if (answer.Value == "\xFF\xFF\xFF\xFF")
        SetControlText(form, "PIN", QString());
}

// Apply of block 20. It is a named function, not a CharCheck instance as in rows 21 and 22,
// because a form handler has to run after the control has been set.
void WriteMethod(TGpsConfForm& form, TReadAnswer& answer)
{
    // Field 0 is the character that "%c" read from "MODEWR=%c". Row 20 uses the Scan rule with one
    // field, so an answer without that character is rejected before this function is reached and
    // the field is present here.
    SetByChar(form, "WriteMethod", FieldChar(answer, 0), "aA0", "nN1", true);
    // Called directly, with no sender, once the control holds the value just read. The order
    // matters: run before SetByChar, the handler would work from the previous write method.
    form.WriteMethodChange(nullptr);
}

// The reserve server is on when both its port and its address are real.
void ReservePort(TGpsConfForm& form, TReadAnswer& answer)
{
    // The port is written before the decision because the test below reads it back from the
    // control. The text stays in the control even when the server turns out to be off, so "0" or
    // "-1" remains visible there.
    SetValueText(form, "RESPORT", answer.Value);
    // Taken once into a local, since it is compared twice below. The comparisons are on text and
    // not on a number, so "0" matches but "00" does not.
    const QString port = ControlText(form, "RESPORT");
    const bool off = port == QLatin1String("0") || port == QLatin1String("-1") ||
                     ControlText(form, "RESIP") == QLatin1String("255.255.255.255");
    // The box is written in both cases, so a reading that finds no reserve server also clears a
    // tick left by an earlier reading or by the user.
    SetControlChecked(form, "RESSERV", !off);
    // The handler is run by hand, with no sender, and after the box has its final state. Swapping
    // it with the line above would make it act on the old state.
    form.RESSERVClick(nullptr);
}

// An absent phone leaves the point's name as it is and its phone empty.
template <int N>
void PointPhone(TGpsConfForm& form, TReadAnswer& answer)
{
    // TReadApply is a plain function pointer with no room for a point number, so the number comes
    // in as the template argument and the control name is built from it: PointPhone<2> works on
    // "Point2Tel". The name is held in a local std::string because both calls below use its
    // c_str(), which is valid only while the string lives.
    const std::string tel = Format("Point%dTel", N);
    // Every answer passes through here first, and an ordinary number needs nothing more. The
    // clearing below must come after this call, otherwise the absent marker could be what the
    // control shows in the end.
    SetValueText(form, tel.c_str(), answer.Value);
    // Absent means exactly "(null)" or a first byte of 0xFF, whatever follows that byte. For
    // "CPTELNUM1=(null)" the value is "(null)" and Point1Tel is emptied; for "CPTELNUM1=+100" the
    // value stays. Nothing but the phone control is touched in this function.
    if (IsAbsentValue(answer.Value))
        SetControlText(form, tel.c_str(), QString());
}

// A centre travels as degrees x 10^7 + minutes x 10^5 + the minutes'
// fraction, each with its hemisphere letter; any other letter means N or E.
template <int N>
void PointCentre(TGpsConfForm& form, TReadAnswer& answer)
{
    // The Fields indexes follow the format "CONTROLPOINTn=%d,%c,%d,%c": numbers at 0 and 2,
    // letters at 1 and 3. They are not checked here; what makes them valid is that rows 55 to 57
    // use the Scan rule and demand exactly 4 fields. The unsigned type keeps the divisions and
    // remainders below from giving negative parts.
    const auto latitude = static_cast<uint32_t>(answer.Fields[0].Int);
    // Longitude has the same packing. The largest one, 180 degrees, is 1800000000, which still
    // fits a signed 32-bit number read with "%d" (limit 2147483647), so the cast changes no valid
    // coordinate.
    const auto longitude = static_cast<uint32_t>(answer.Fields[2].Int);
    // The sign of a coordinate travels only in this letter; the packed number itself carries just
    // the size of the angle.
    const char ns = FieldChar(answer, 1);
    const char ew = FieldChar(answer, 3);
    // Index 0 stands for N and 1 for S, so the order of the entries in the control must stay that
    // way. The letter is accepted in either case, and the default falls on 0: 's' gives 1, while
    // 'N', 'n' or '?' give 0.
    SetControlIndex(form, Format("Point%dNS", N).c_str(), ns == 'S' || ns == 's' ? 1 : 0);
    // Same scheme as for latitude: 0 is E and 1 is W, with E as the default.
    SetControlIndex(form, Format("Point%dEW", N).c_str(), ew == 'W' || ew == 'w' ? 1 : 0);
    // Splits one packed coordinate over three controls. The name is the point, the part and a
    // suffix: d for degrees, m for whole minutes, mm for the fraction of a minute. For point 1 and
    // "Lat" these are Point1Latd, Point1Latm and Point1Latmm. Captured references are fine because
    // the lambda is used only inside this call.
    const auto show = [&](const char* part, uint32_t value) {
        // Example: 55 degrees 45.12345 minutes travels as 554512345. Divided by 10000000 it gives
        // 55; integer division drops the minutes without rounding.
        SetControlText(form, Format("Point%d%sd", N, part).c_str(), QString::number(value / 10000000u));
        // The last five digits are hundred-thousandths of a minute, and the leading zeros must be
        // kept. In 370600450 the remainder is 450 and is shown as "00450", that is 0.00450 of a
        // minute; plain "450" after a decimal point would read as 0.450. The remainder is below
        // 100000, so the cast to int for "%05d" loses nothing.
        SetControlText(form, Format("Point%d%smm", N, part).c_str(),
                       QString::fromStdString(Format("%05d", int(value % 100000u))));
        // The division removes the five fraction digits and the remainder then removes the
        // degrees: 554512345 becomes 5545 and then 45. For 370600450 it is 3706 and then 6, shown
        // as "6" since whole minutes are not padded.
        SetControlText(form, Format("Point%d%sm", N, part).c_str(), QString::number((value / 100000u) % 100u));
    };
    // The text passed here becomes part of the control names, so it must match their spelling
    // exactly, including case.
    show("Lat", latitude);
    // Degrees are not padded to three digits: a longitude of 370600450 shows 37, 6 and 00450.
    show("Lon", longitude);
}

// A terminal with no control point set (every radius "-1") gets the page's
// defaults.
void ResetUnsetPoints(TGpsConfForm& form, QObject*)
{
    // Reads the radii back from the window, where blocks 52 to 54 put them. Those rows have the
    // same gate as row 60, which calls this step, so they were asked whenever it runs. The first
    // radius other than "-1" ends the function: with "-1", "500", "-1" it returns at the second,
    // and the two unset points keep what was read. An empty radius also counts as set, because
    // only the exact text "-1" does not.
    for (const char* rad : {"Point1Rad", "Point2Rad", "Point3Rad"})
        if (ControlText(form, rad) != QLatin1String("-1"))
            return;
    // Reached only when all three radii are "-1". The step hangs on row 60, the last control point
    // row, and not on row 54 where the radii are already known: blocks 55 to 60 still bring the
    // centres and flags, and their answers would overwrite defaults set earlier.
    form.PointsResetClick(nullptr);
}

// clang-format off
const TReadRow Rows[] = {
//   n    query                max  sent when                                rule         prefix              format                        n  apply
    {1,  "GIP$",               20,  Always(),                                R::Prefix,   "IP=",              nullptr,                      0, ServerIp,
         "Прочитан IP сервера: %s", "Server IP is read: %s", "Ошибка чтения IP сервера", "Error reading server IP"},
    {2,  "GPERIODWR$",         14,  Full(),                                  R::Prefix,   "PERIODWR=",        nullptr,                      0, ValueText<"Edit1">,
         "Прочитан период записи", "Write period is read", "Ошибка чтения периода записи", "Error reading write period"},
    {3,  "GPERIODCOUNT12$",    20,  Full(),                                  R::Prefix,   "PERIODCOUNT12=",   nullptr,                      0, ValueText<"CounterTime">,
         "Прочитан период записи счётчиков 1 и 2", "Counter 1 and 2 write period is read", "Ошибка чтения периода записи счётчиков 1 и 2", "Error reading counters 1 and 2 write periods"},
    {4,  "GPERIODCOUNT34$",    20,  Full(),                                  R::Prefix,   "PERIODCOUNT34=",   nullptr,                      0, ValueText<"CounterTime34">,
         "Прочитан период записи счётчиков 3 и 4", "Counter 3 and 4 write period is read", "Ошибка чтения периода записи счётчиков 3 и 4", "Error reading counters 3 and 4 write periods"},
    {5,  "GPERIODANALOG$",     19,  Full(),                                  R::Prefix,   "PERIODANALOG=",    nullptr,                      0, ValueText<"AnalogTime">,
         "Прочитан период записи аналоговых данных", "Analog inputs write period is read", "Ошибка чтения периода записи аналоговых данных", "Error reading analog data write period"},
    {6,  "GPERIODSEND$",       18,  Always(),                                R::Prefix,   "PERIODSEND=",      nullptr,                      0, ValueText<"Edit2">,
         "Прочитан период отправки данных", "GPRS transmission period is read", "Ошибка чтения периода отправки данных", "Error reading data transmission period"},
    {7,  "GPORT$",             12,  Always(),                                R::Prefix,   "PORT=",            nullptr,                      0, ValueReplaced<"port", "-1", "">,
         "Прочитан порт сервера", "Server port is read", "Ошибка чтения порта сервера", "Error reading server port"},
    {8,  "GPASSWORD$",         19,  Always(),                                R::Prefix,   "PASSWORD=",        nullptr,                      0, ValueOrAbsent<"Edit6", "">,
         "Прочитан пароль", "Password is read", "Ошибка чтения пароля", "Error reading password"},
    {9,  "GALIAS$",            16,  Always(),                                R::Prefix,   "ALIAS=",           nullptr,                      0, ValueOrAbsent<"Alias", "">,
         "Прочитано имя прибора", "Device alias is read", "Ошибка чтения имени прибора", "Error reading device alias"},
    {10, "GPIN$",              10,  Always(),                                R::Prefix,   "PIN=",             nullptr,                      0, SimPin,
         "Прочитан PIN", "PIN is read", "Ошибка чтения PIN", "Error reading PIN"},
    {11, "GAPNFULL$",          999, Always(),                                R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны настройки GPRS", "GPRS settings are read", "Ошибка чтения настроек GPRS", "GPRS settings read error"},
    {12, "GTELSMS1$",          25,  Full(),                                  R::Prefix,   "TELSMS1=",         nullptr,                      0, ValueOrAbsent<"TelNum1", "">,
         "Прочитан телефон входа 1", "Input 1 phone is read", "Ошибка чтения телефона входа 1", "Error reading input 1 phone number"},
    {13, "GTELSMS2$",          25,  Full(),                                  R::Prefix,   "TELSMS2=",         nullptr,                      0, ValueOrAbsent<"TelNum2", "">,
         "Прочитан телефон входа 2", "Input 2 phone is read", "Ошибка чтения телефона входа 2", "Error reading input 2 phone number"},
    {14, "GTELSMS3$",          25,  Full(),                                  R::Prefix,   "TELSMS3=",         nullptr,                      0, ValueOrAbsent<"TelNum3", "">,
         "Прочитан телефон входа 3", "Input 3 phone is read", "Ошибка чтения телефона входа 3", "Error reading input 3 phone number"},
    {15, "GTELSMS4$",          25,  Full(),                                  R::Prefix,   "TELSMS4=",         nullptr,                      0, ValueOrAbsent<"TelNum4", "">,
         "Прочитан телефон входа 4", "Input 4 phone is read", "Ошибка чтения телефона входа 4", "Error reading input 4 phone number"},
    {16, "GINALIAS1$",         19,  Full(),                                  R::Prefix,   "INALIAS1=",        nullptr,                      0, ValueOrAbsent<"INALIAS1", "Input 1">,
         "Прочитано имя входа 1", "Input 1 alias is read", "Ошибка чтения имени входа 1", "Error reading input 1 alias"},
    {17, "GINALIAS2$",         19,  Full(),                                  R::Prefix,   "INALIAS2=",        nullptr,                      0, ValueOrAbsent<"INALIAS2", "Input 2">,
         "Прочитано имя входа 2", "Input 2 alias is read", "Ошибка чтения имени входа 2", "Error reading input 2 alias"},
    {18, "GINALIAS3$",         19,  Full(),                                  R::Prefix,   "INALIAS3=",        nullptr,                      0, ValueOrAbsent<"INALIAS3", "Input 3">,
         "Прочитано имя входа 3", "Input 3 alias is read", "Ошибка чтения имени входа 3", "Error reading input 3 alias"},
    {19, "GINALIAS4$",         19,  Full(),                                  R::Prefix,   "INALIAS4=",        nullptr,                      0, ValueOrAbsent<"INALIAS4", "Input 4">,
         "Прочитано имя входа 4", "Input 4 alias is read", "Ошибка чтения имени входа 4", "Error reading input 4 alias"},
    {20, "GMODEWR$",           10,  Full(),                                  R::Scan,     nullptr,            "MODEWR=%c",                  1, WriteMethod,
         "Прочитан способ записи", "Write method is read", "Ошибка чтения способа записи", "Error reading write mode"},
    {21, "GMODE1$",            9,   Full(),                                  R::Scan,     nullptr,            "MODE1=%c",                   1, CharCheck<"StaticBox", "sS0", "nN1">,
         "Прочитан статический режим", "Static mode is read", "Ошибка чтения статического режима", "Error reading static"},
    {22, "GMODEWIDE$",         12,  Full(),                                  R::Scan,     nullptr,            "MODEWIDE=%c",                1, CharCheck<"WideWrite", "wW1", "nN0">,
         "Прочитан режим расширенной записи", "Wide mode is read", "Ошибка чтения расширенного режима", "Error reading wide mode"},
    {23, "GTELUP1$",           24,  Full() && Voice(),                       R::Prefix,   "TELUP1=",          nullptr,                      0, ValueOrAbsent<"TelUp1", "(null)">,
         "Прочитан телефон автоподъема 1", "Telup 1 is read", "Ошибка чтения телефона автоподъема 1", "Error reading telup 1"},
    {24, "GTELUP2$",           24,  Full() && Voice(),                       R::Prefix,   "TELUP2=",          nullptr,                      0, ValueOrAbsent<"TelUp2", "(null)">,
         "Прочитан телефон автоподъема 2", "Telup 2 is read", "Ошибка чтения телефона автоподъема 2", "Error reading telup 2"},
    {25, "GRINGOUT$",          11,  Full(),                                  R::Scan,     nullptr,            "RINGOUT=%c",                 1, CharCheck<"RingOut", "yY1", "nN0">,
         "Прочитана настройка выхода при звонке", "Ring indication is read", "Ошибка чтения настройки выхода при звонке", "Error reading ring indication"},
    {26, "GONLYBUTTON$",       14,  Full(),                                  R::Scan,     nullptr,            "ONLYBUTTON=%c",              1, CharCheck<"iButtonCheck", "yY1", "nN0">,
         "Прочитана настройка 1wire", "1wire configuration is read", "Ошибка чтения настройки 1wire", "Error reading 1wire configuration"},
    {27, "GTELNUM$",           24,  Always(),                                R::Prefix,   "TELNUM=",          nullptr,                      0, ValueOrAbsent<"TelNum", "">,
         "Прочитан телефон устройства", "Device phone number is read", "Ошибка чтения телефона устройства", "Error reading device phone number"},
    {28, "GTELAKN$",           24,  Full() && (!HardwareGated() || Fw(70)),  R::Prefix,   "TELAKN=",          nullptr,                      0, ValueOrAbsent<"AkkNumber", "">,
         "Прочитан телефон аккумулятора", "Battery phone number is read", "Ошибка чтения телефона аккумулятора", "Error reading battery phone number"},
    {29, "GRESIP$",            23,  Always(),                                R::Prefix,   "RESIP=",           nullptr,                      0, ValueText<"RESIP">,
         "Прочитан IP резервного сервера", "Reserve server IP is read", "Ошибка чтения IP резервного сервера", "Error reading reserve IP"},
    {30, "GRESPORT$",          15,  Always(),                                R::Prefix,   "RESPORT=",         nullptr,                      0, ReservePort,
         "Прочитан порт резервного сервера", "Reserve server port is read", "Ошибка чтения порта резервного сервера", "Error reading reserve port"},
    {31, "GMICAMP$",           10,  Full() && Voice(),                       R::Scan,     nullptr,            "MICAMP=%d",                  1, CappedNumber<"MicAmp", 8, 1>,
         "Прочитано усиление микрофона", "Microphone gain is read", "Ошибка чтения усиления микрофона", "Error reading microphone gain"},
    {32, "GDYNAMP$",           11,  Full() && Voice(),                       R::Scan,     nullptr,            "DYNAMP=%d",                  1, CappedNumber<"DynAmp", 15, 1>,
         "Прочитана громкость динамика", "Speaker level is read", "Ошибка чтения громкости динамика", "Error reading speaker level"},
    {33, "GINPFLAGS1$",        29,  Full(),                                  R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны настройки входа 1", "Input 1 settings are read", "Ошибка чтения настроек входа 1", "Error reading input 1 settings"},
    {34, "GINPFLAGS2$",        29,  Full(),                                  R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны настройки входа 2", "Input 2 settings are read", "Ошибка чтения настроек входа 2", "Error reading input 2 settings"},
    {35, "GINPFLAGS3$",        29,  Full(),                                  R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны настройки входа 3", "Input 3 settings are read", "Ошибка чтения настроек входа 3", "Error reading input 3 settings"},
    {36, "GINPFLAGS4$",        29,  Full(),                                  R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны настройки входа 4", "Input 4 settings are read", "Ошибка чтения настроек входа 4", "Error reading input 4 settings"},
    {37, "GMODEAD1$",          11,  Full(),                                  R::Scan,     nullptr,            "MODEAD1=%c",                 1, CharCheck<"AnalogWrite1", "dD1", "aA0">,
         "Прочитана настройка аналогового входа 1", "Analog input 1 mode is read", "Ошибка чтения настройки аналогового взода 1", "Error reading analog input 1 mode"},
    {38, "GMODEAD2$",          11,  Full(),                                  R::Scan,     nullptr,            "MODEAD2=%c",                 1, CharCheck<"AnalogWrite2", "dD1", "aA0">,
         "Прочитана настройка аналогового входа 2", "Analog input 2 mode is read", "Ошибка чтения настройки аналогового взода 2", "Error reading analog input 2 mode"},
    {39, "GMODEANALOG$",       14,  Full(),                                  R::Scan,     nullptr,            "MODEANALOG=%c",              1, CharIndex<"AnalogMethod", "fF1", "vV0">,
         "Прочитана настройка режима аналоговых входов", "Analog inputs adaptive mode is read", "Ошибка чтения настройки режима аналоговых входов", "Error reading analog inputs adaptive mode"},
    {40, "GALEVEL1$",          14,  Full(),                                  R::Prefix,   "ALEVEL1=",         nullptr,                      0, ValueText<"Ain1">,
         "Прочитан порог адаптивной записи 1", "Analog input 1 adaptive level is read", "Ошибка чтения порога адаптивной записи 1", "Error reading analog input 1 adaptive level"},
    {41, "GALEVEL2$",          14,  Full(),                                  R::Prefix,   "ALEVEL2=",         nullptr,                      0, ValueText<"Ain2">,
         "Прочитан порог адаптивной записи 2", "Analog input 2 adaptive level is read", "Ошибка чтения порога адаптивной записи 2", "Error reading analog input 2 adaptive level"},
    {42, "GPERIODUSR1$",       15,  Full(),                                  R::Prefix,   "PERIODUSR1=",      nullptr,                      0, ValueReplaced<"Usr1", "63", "16">,
         "Прочитан период усреднения 1", "Analog input 1 averaging time is read", "Ошибка чтения периода усреднения 1", "Error reading analog input 1 averaging time"},
    {43, "GPERIODUSR2$",       15,  Full(),                                  R::Prefix,   "PERIODUSR2=",      nullptr,                      0, ValueReplaced<"Usr2", "63", "16">,
         "Прочитан период усреднения 2", "Analog input 2 averaging time is read", "Ошибка чтения периода усреднения 2", "Error reading analog input 2 averaging time"},
    {44, "GPOROG1$",           13,  Full(),                                  R::Scan,     nullptr,            "POROG1=%d",                  1, CappedNumber<"Porog1", 1023, 732, false>,
         "Прочитан порог срабатывания 1", "Analog input 1 trigger level is read", "Ошибка чтения порога срабатывания 1", "Error reading analog input 1 trigger level"},
    {45, "GPOROG2$",           13,  Full(),                                  R::Scan,     nullptr,            "POROG2=%d",                  1, CappedNumber<"Porog2", 1023, 257, false>,
         "Прочитан порог срабатывания 2", "Analog input 2 trigger level is read", "Ошибка чтения порога срабатывания 2", "Error reading analog input 2 trigger level"},
    {46, "GCPALIAS1$",         20,  Full(),                                  R::Prefix,   "CPALIAS1=",        nullptr,                      0, ValueOrAbsent<"Point1Name", "Point 1">,
         "Прочитано имя контрольной точки 1", "Control point 1 alias is read", "Ошибка чтения имени контрольной точки 1", "Error reading control point 1 alias"},
    {47, "GCPALIAS2$",         20,  Full(),                                  R::Prefix,   "CPALIAS2=",        nullptr,                      0, ValueOrAbsent<"Point2Name", "Point 2">,
         "Прочитано имя контрольной точки 2", "Control point 2 alias is read", "Ошибка чтения имени контрольной точки 2", "Error reading control point 2 alias"},
    {48, "GCPALIAS3$",         20,  Full(),                                  R::Prefix,   "CPALIAS3=",        nullptr,                      0, ValueOrAbsent<"Point3Name", "Point 3">,
         "Прочитано имя контрольной точки 3", "Control point 3 alias is read", "Ошибка чтения имени контрольной точки 3", "Error reading control point 3 alias"},
    {49, "GCPTELNUM1$",        27,  Full(),                                  R::Prefix,   "CPTELNUM1=",       nullptr,                      0, PointPhone<1>,
         "Прочитан телефон контрольной точки 1", "Control point 1 phone number is read", "Ошибка чтения телефона контрольной точки 1", "Error reading control point 1 phone number"},
    {50, "GCPTELNUM2$",        27,  Full(),                                  R::Prefix,   "CPTELNUM2=",       nullptr,                      0, PointPhone<2>,
         "Прочитан телефон контрольной точки 2", "Control point 2 phone number is read", "Ошибка чтения телефона контрольной точки 2", "Error reading control point 2 phone number"},
    {51, "GCPTELNUM3$",        27,  Full(),                                  R::Prefix,   "CPTELNUM3=",       nullptr,                      0, PointPhone<3>,
         "Прочитан телефон контрольной точки 3", "Control point 3 phone number is read", "Ошибка чтения телефона контрольной точки 3", "Error reading control point 3 phone number"},
    {52, "GRADIUS1$",          18,  Full(),                                  R::Prefix,   "RADIUS1=",         nullptr,                      0, RadiusValue<"Point1Rad", false>,
         "Прочитан радиус контрольной точки 1", "Control point 1 radius is read", "Ошибка чтения радиуса контрольной точки 1", "Error reading control point 1 radius"},
    {53, "GRADIUS2$",          18,  Full(),                                  R::Prefix,   "RADIUS2=",         nullptr,                      0, RadiusValue<"Point2Rad", false>,
         "Прочитан радиус контрольной точки 2", "Control point 2 radius is read", "Ошибка чтения радиуса контрольной точки 2", "Error reading control point 2 radius"},
    {54, "GRADIUS3$",          18,  Full(),                                  R::Prefix,   "RADIUS3=",         nullptr,                      0, RadiusValue<"Point3Rad", false>,
         "Прочитан радиус контрольной точки 3", "Control point 3 radius is read", "Ошибка чтения радиуса контрольной точки 3", "Error reading control point 3 radius"},
    {55, "GCONTROLPOINT1$",    40,  Full(),                                  R::Scan,     nullptr,            "CONTROLPOINT1=%d,%c,%d,%c",  4, PointCentre<1>,
         "Прочитан центр контрольной точки 1", "Control point 1 is read", "Ошибка чтения центра контрольной точки 1", "Error reading control point 1"},
    {56, "GCONTROLPOINT2$",    40,  Full(),                                  R::Scan,     nullptr,            "CONTROLPOINT2=%d,%c,%d,%c",  4, PointCentre<2>,
         "Прочитан центр контрольной точки 2", "Control point 2 is read", "Ошибка чтения центра контрольной точки 2", "Error reading control point 2"},
    {57, "GCONTROLPOINT3$",    40,  Full(),                                  R::Scan,     nullptr,            "CONTROLPOINT3=%d,%c,%d,%c",  4, PointCentre<3>,
         "Прочитан центр контрольной точки 3", "Control point 3 is read", "Ошибка чтения центра контрольной точки 3", "Error reading control point 3"},
    {58, "GCONTROLFLAGS1$",    1000, Full(),                                 R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны флаги контрольной точки 1", "Control point 1 flags are read", "Ошибка чтения флагов контрольной точки 1", "Error reading control point 1 flags"},
    {59, "GCONTROLFLAGS2$",    1000, Full(),                                 R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны флаги контрольной точки 2", "Control point 2 flags are read", "Ошибка чтения флагов контрольной точки 2", "Error reading control point 2 flags"},
    {60, "GCONTROLFLAGS3$",    1000, Full(),                                 R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитаны флаги контрольной точки 3", "Control point 3 flags are read", "Ошибка чтения флагов контрольной точки 3", "Error reading control point 3 flags",
         nullptr, nullptr, nullptr, ResetUnsetPoints},
    {61, "GSPEEDPOROG$",       18,  Fw(52) && Full(),                        R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитан порог превышения скорости", "Speed trigger level is read", "Ошибка чтения порога превышения скорости", "Error reading speed trigger limit"},
    {62, "GACCELPOROG$",       18,  Fw(52) && Full(),                        R::Decoder,  nullptr,            nullptr,                      0, nullptr,
         "Прочитан порог превышения ускорения", "Acceleration trigger level is read", "Ошибка чтения порога превышения ускорения", "Error reading acceleration trigger limit"},
    // The terminal's query for SPEEDFLAGS lacks one letter F.
    {63, "GSPEEDLAGS$",        18,  Fw(52) && Full(),                        R::Scan,     nullptr,            "SPEEDFLAGS=%d,%d,%d",        3, FieldFlags<"SpeedLiminOut1|SpeedLimitOut2|">,
         "Прочитаны события при превышении скорости", "Speed event is read", "Ошибка чтения событий превышения скорости", "Error reading speed event"},
    {64, "GACCELFLAGS$",       19,  Fw(52) && Full(),                        R::Scan,     nullptr,            "ACCELFLAGS=%d,%d,%d",        3, FieldFlags<"AccelLimitOut1|AccelLimitOut2|">,
         "Прочитаны события при превышении ускорения", "Acceleration event is read", "Ошибка чтения событий превышения ускорения", "Error reading acceleration event"},
};
// clang-format on

} // namespace

// Hands this part to the full table. Order inside it matters beyond the wire: block 30 reads the
// address left by block 29, and the step after block 60 reads the radii of blocks 52 to 54. When
// adding or changing a row, fill the columns its rule uses: Prefix rows have a prefix and no
// format, Scan rows a format and the field count their apply indexes by, and Decoder rows neither
// of them and a null apply.
std::span<const TReadRow> ReadRows001to064()
{
    // The span takes its length from the array, so there is no row count to keep in step. It owns
    // nothing, but Rows has static storage and the view stays valid until the program ends. The
    // gates in the rows come from ordinary function calls, so the array may be filled only during
    // start-up; do not call this from the initializer of a global in another source file, which
    // could run before that.
    return Rows;
}
