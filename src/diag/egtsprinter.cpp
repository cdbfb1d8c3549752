/*
 * Turns the bytes of one EGTS packet into indented text lines. FormatEgtsPacket runs a TPrinter,
 * whose Print decodes the transport header and then passes a read position to ServiceRecord,
 * record after record; that in turn hands the data of each subrecord to Subrecord. All of them
 * append to the shared Lines in reading order. A false result travels back up and ends the
 * decoding, while the lines gathered so far are kept. Lengths found in the packet are compared
 * with the bytes left before they are followed. Check sums are not compared: the header's is
 * printed and the one at the end is skipped.
 */
#include "diag/egtsprinter.h"

#include <QDateTime>
#include <QTimeZone>

// A name here does not mean the fields are decoded: Subrecord takes apart types 0 and 27 and dumps
// the data of the others in hex.
const char* EgtsSubrecordTypeName(int type)
{
    switch (type) {
    case 0: return "EGTS_SR_RECORD_RESPONSE";
    case 16: return "EGTS_SR_POS_DATA";
    case 17: return "EGTS_SR_EXT_POS_DATA";
    case 18: return "EGTS_SR_AD_SENSORS_DATA";
    case 19: return "EGTS_SR_COUNTERS_DATA";
    case 20: return "EGTS_SR_ACCEL_DATA";
    case 21: return "EGTS_SR_STATE_DATA";
    case 27: return "EGTS_SR_LIQUID_LEVEL_SENSOR";
    case 28: return "EGTS_SR_PASSENGERS_COUNTERS";
    default: return "unknown";
    }
}

namespace {

constexpr const char* kShort = "Невозможно декодировать: размер пакета меньше требуемого";
constexpr const char* kShortHeader = "Невозможно декодировать заголовок: размер пакета меньше требуемого";
constexpr const char* kShortSubrecords = "Невозможно декодировать подзаписи: размер пакета меньше требуемого";
constexpr const char* kDumpTitle = "Дамп пакета:";

// Two hex digits per byte with blanks between them and none at the ends, such as "01 0A FF". A
// count of zero gives an empty text and reads nothing.
std::string Dump(const uint8_t* data, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Format(i == 0 ? "%02X" : " %02X", int(data[i]));
    return text;
}

// Multi-byte fields are little-endian: the bytes 34 12 give 0x1234. Both helpers read without a
// check, so the caller must know that two or four bytes are there.
unsigned U16(const uint8_t* p) { return unsigned(p[0]) | unsigned(p[1]) << 8; }
uint32_t U32(const uint8_t* p) { return uint32_t(U16(p)) | uint32_t(U16(p + 2)) << 16; }

// EGTS counts seconds from the start of 2010 in UTC, not from 1970: 0 prints as 01-01-2010
// 00:00:00 and 86400 as one day later.
std::string EgtsTime(uint32_t seconds)
{
    const QDateTime epoch(QDate(2010, 1, 1), QTime(0, 0), QTimeZone::utc());
    return epoch.addSecs(qint64(seconds)).toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")).toStdString();
}

// Holds the state of one decoding run: the borrowed bytes, their length and the lines made so far.
// The bytes are not copied and must outlive the printer.
class TPrinter {
public:
    TPrinter(const uint8_t* data, int length) : FData(data), FLength(length) {}

    std::vector<std::string> Lines;

    template <class... A>
    void Line(int level, const char* format, const A&... values)
    {
        Lines.push_back(FormatIndentedLine(level, format, values...));
    }
    // A shortage: its line, then the dump of the n bytes decoded so far.
    void Shortage(int level, const char* text, int n)
    {
        // The dump starts at the first byte of the packet, not at the field that ran short, and is
        // indented one level deeper than its title.
        Line(level, "%s", text);
        Line(level, "%s", kDumpTitle);
        Line(level + 1, "%s", Dump(FData, n));
    }

    void Print(bool result, bool incoming);

private:
    // Reads the record at p, with n as the end of the data, and moves p past it. On false p stays
    // where it was and Print stops.
    bool ServiceRecord(int& p, int n);
    // One subrecord at q holding srl data bytes (all inside the record);
    // false when its fields need more than it holds.
    bool Subrecord(const uint8_t* q, int srt, int srl, int n);

    const uint8_t* FData;
    int FLength;
};

void TPrinter::Print(bool result, bool incoming)
{
    int n = FLength;
    Line(0, "");
    Line(0, "");
    Line(0, incoming ? "Входящий пакет:" : "Исходящий пакет:");
    Line(1, incoming ? "Результат приема: %s" : "Результат отправки: %s", result ? "OK" : "Fail");
    Line(1, "Размер пакета: %d", n);
    Line(0, "");
    // The shortest header takes 11 bytes and the check sum at the end two more, so from 13 bytes
    // on the fixed fields below can be read without further checks.
    if (n < 13) {
        Shortage(1, "Длина пакета меньше минимального размера заголовка", n);
        return;
    }
    const uint8_t* d = FData;
    // From here n is the end of the decodable data, and the later length checks and dumps use it.
    n -= 2; // the frame data check sum is not decoded
    Line(1, "Заголовок транспортного уровня:");
    Line(2, "PRV (Protocol Version): %d", int(d[0]));
    Line(2, "SKID (Security Key ID): %d", int(d[1]));
    // The bit fields are cut out of one byte: flags of 0x03 print PRF, RTE, ENA and CMP as 0 and
    // PR as 3.
    const int flags = d[2];
    Line(2, "Flags: %d", flags);
    Line(3, "PRF: %d", (flags >> 6) & 3);
    Line(3, "RTE: %d", (flags >> 5) & 1);
    Line(3, "ENA: %d", (flags >> 3) & 3);
    Line(3, "CMP: %d", (flags >> 2) & 1);
    Line(3, "PR : %d", flags & 3);
    const int hl = d[3];
    Line(2, "HL (Header Length): %d", hl);
    Line(2, "HE (Header Encoding): %d", int(d[4]));
    Line(2, "FDL (Frame Data Length): %d", int(U16(d + 5)));
    Line(2, "PID (Packet Identifier): %d", int(U16(d + 7)));
    const int pt = d[9];
    Line(2, "PT (Packet Type): %d", pt);
    // p is the offset of the header check sum, 10 without the routing fields and 15 with them. The
    // data then start at 11 or 16.
    int p = 10;
    if ((flags >> 5) & 1) {
        // The routing fields and the check sum need 16 bytes.
        if (FLength < 16) {
            Shortage(2, kShort, n);
            return;
        }
        Line(2, "PRA (Peer Address): %d", int(U16(d + 10)));
        Line(2, "RCA (Recipient Address): %d", int(U16(d + 12)));
        Line(2, "TTL (Time To Live): %d", int(d[14]));
        p = 15;
    }
    Line(2, "HCS (Header Check Sum): %d", int(d[p]));
    ++p;

    // Packet type 0 is a response: three bytes, the confirmed packet's number and a result, stand
    // before any service records.
    if (pt == 0) {
        Line(1, "Подтверждение доставки пакета транспортного уровня:");
        if (hl + 3 > n || p + 3 > n) {
            Shortage(2, kShort, n);
        } else {
            Line(2, "RPID (Response Packet ID): %d", int(U16(d + p)));
            Line(2, "PR (Processing Result): %d", int(d[p + 2]));
            p += 3;
        }
    }
    // A response without records ends here, so the service level title is not printed for it.
    if (p >= n)
        return;
    Line(1, "Уровень поддержки услуг:");
    while (p < n)
        if (!ServiceRecord(p, n))
            return;
}

bool TPrinter::ServiceRecord(int& p, int n)
{
    const uint8_t* r = FData + p;
    const int remain = n - p;
    // Seven bytes are the fixed part of a record header: length 2, number 2, flags 1 and the two
    // service types.
    if (remain < 7) {
        Shortage(2, kShort, n);
        return false;
    }
    const int rl = int(U16(r));
    const int rfl = r[4];
    Line(2, "Заголовок уровеня поддержки услуг:");
    Line(3, "RL (Record Length): %d", rl);
    Line(3, "RN (Record Number): %d", int(U16(r + 2)));
    Line(3, "RFL (Record Flags): %d", rfl);
    Line(4, "SSOD: %d", (rfl >> 7) & 1);
    Line(4, "RSOD: %d", (rfl >> 6) & 1);
    Line(4, "GRP : %d", (rfl >> 5) & 1);
    Line(4, "RPP : %d", (rfl >> 3) & 3);
    Line(4, "TMFE: %d", (rfl >> 2) & 1);
    Line(4, "EVFE: %d", (rfl >> 1) & 1);
    Line(4, "OBFE: %d", rfl & 1);
    const bool obfe = rfl & 1, evfe = (rfl >> 1) & 1, tmfe = (rfl >> 2) & 1;
    // Each of the three optional fields adds four bytes. Flags of 0x05 announce the object and the
    // time, so h = 7 + 4 × 2 = 15.
    const int h = 7 + 4 * (int(obfe) + int(evfe) + int(tmfe));
    if (remain < h) {
        Shortage(3, kShortHeader, n);
        return false;
    }
    // The optional fields follow the flags byte in the fixed order object, event, time, and at
    // moves on only for those present. The service types come right after the last of them.
    int at = 5;
    if (obfe) {
        Line(3, "OID (Object Identifier): %u", U32(r + at));
        at += 4;
    }
    if (evfe) {
        Line(3, "EVID (Event Identifier): %u", U32(r + at));
        at += 4;
    }
    if (tmfe) {
        const uint32_t t = U32(r + at);
        Line(3, "TM (Time): %u (%s)", t, EgtsTime(t));
        at += 4;
    }
    Line(3, "SST (Source Service Type): %d", int(r[at]));
    Line(3, "RST (Recipient Service Type): %d", int(r[at + 1]));
    // RL counts the subrecords alone, without the header, so the whole record takes h + rl bytes.
    if (remain < h + rl) {
        Shortage(3, kShortSubrecords, n);
        return false;
    }
    const uint8_t* s = r + h;
    int used = 0;
    // With rl = 34 and subrecords of 21 and 7 data bytes, used goes from 0 to 24 to 34 and the
    // loop ends exactly at the record's end.
    while (used < rl) {
        // The subrecord's own header and data must lie inside the record.
        if (rl - used < 3) {
            Shortage(3, kShortSubrecords, n);
            return false;
        }
        const int srt = s[used];
        const int srl = int(U16(s + used + 1));
        Line(3, "Заголовок подзаписи уровеня поддержки услуг:");
        Line(4, "SRT (Subrecord Type): %d (%s)", srt, EgtsSubrecordTypeName(srt));
        Line(4, "SRL (Subrecord Length): %d", srl);
        // Type 27 needs three bytes at once, as Subrecord reads its flags and module address
        // before it looks at the length.
        if (srl > rl - used - 3 || (srt == 27 && srl < 3)) {
            Shortage(4, kShortSubrecords, n);
            return false;
        }
        if (!Subrecord(s + used + 3, srt, srl, n))
            return false;
        used += srl + 3;
    }
    // Even a record with RL 0 moves p by at least seven bytes, so the loop in Print comes to an
    // end.
    p += h + rl;
    return true;
}

bool TPrinter::Subrecord(const uint8_t* q, int srt, int srl, int n)
{
    if (srt == 0) {
        // A wrong length is reported but is no shortage: the bytes are inside the record, so
        // decoding goes on after them.
        if (srl == 3) {
            Line(5, "CRN (Confirmed Record Number): %d", int(U16(q)));
            Line(5, "RST (Record Status): %d", int(q[2]));
        } else {
            Line(4, "Неверная длина данных подзаписи EGTS_SR_RECORD_RESPONSE");
        }
        return true;
    }
    if (srt == 27) {
        const int flags = q[0];
        // The raw flag decides the form of the reading: a hex dump of whatever follows the
        // address, or one 32-bit number, which needs 1 + 2 + 4 = 7 bytes.
        const bool raw = (flags >> 3) & 1;
        Line(5, "LLSEF (Liquid Level Sensor Error Flag): %d", (flags >> 6) & 1);
        Line(5, "LLSVU (Liquid Level Sensor Value Unit): %d", (flags >> 4) & 3);
        Line(5, "RDF (Raw Data Flag): %d", int(raw));
        Line(5, "LLSN (Liquid Level Sensor Number): %d", flags & 7);
        const int maddr = int(U16(q + 1));
        Line(5, "MADDR (Module Address): 0x%04X (%d)", maddr, maddr);
        if (raw)
            Line(5, "LLSD (Liquid Level Sensor Data): %s", Dump(q + 3, srl - 3));
        else if (srl >= 7)
            Line(5, "LLSD (Liquid Level Sensor Data): %u", U32(q + 3));
        else {
            Shortage(4, kShortSubrecords, n);
            return false;
        }
        return true;
    }
    Line(4, "SRD (Subrecord Data): %s", Dump(q, srl));
    return true;
}

} // namespace

std::vector<std::string> FormatEgtsPacket(const uint8_t* data, int length, bool result, bool incoming)
{
    // A negative length counts as zero. The printer then reports a shortage without touching data.
    TPrinter printer(data, length > 0 ? length : 0);
    printer.Print(result, incoming);
    // Lines is a member of a local object, so without the move the return would copy the vector.
    return std::move(printer.Lines);
}
