#include "core/services/codec.h"

#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace {

constexpr char kAnsiName[] = "WINDOWS-1251";
constexpr const char* kUtf16Name = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// The byte the code page leaves undefined, kept as the control character of the
// same number so that it round-trips.
constexpr unsigned char kUndefinedByte = 0x98;

// One conversion descriptor per thread and direction: iconv_t holds state and
// must not be shared, and opening one per call costs more than a conversion.
class TConverter {
public:
    TConverter(const char* to, const char* from) : FHandle(iconv_open(to, from)) {}
    ~TConverter()
    {
        if (Valid())
            iconv_close(FHandle);
    }
    TConverter(const TConverter&) = delete;
    TConverter& operator=(const TConverter&) = delete;

    bool Valid() const { return FHandle != reinterpret_cast<iconv_t>(-1); }
    iconv_t Handle()
    {
        iconv(FHandle, nullptr, nullptr, nullptr, nullptr);   // back to the initial state
        return FHandle;
    }

private:
    iconv_t FHandle;
};

TConverter& Decoder()
{
    thread_local TConverter converter(kUtf16Name, kAnsiName);
    return converter;
}

TConverter& Encoder()
{
    thread_local TConverter converter(kAnsiName, kUtf16Name);
    return converter;
}

bool IsAscii(const char* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

}   // namespace

QString FromAnsi(std::string_view bytes)
{
    if (IsAscii(bytes.data(), bytes.size()))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));

    TConverter& conv = Decoder();
    if (!conv.Valid()) {
        qWarning("Windows-1251 codec is not available: text is read as Latin-1");
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    }

    // A single-byte code page gives at most one UTF-16 unit per byte.
    QString out(qsizetype(bytes.size()), Qt::Uninitialized);
    iconv_t h = conv.Handle();
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* dst = reinterpret_cast<char*>(out.data());
    size_t dstLeft = bytes.size() * sizeof(char16_t);
    while (inLeft > 0) {
        if (iconv(h, &in, &inLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;   // E2BIG cannot happen: the buffer holds a unit per byte
        // The undefined byte (or any byte the table lacks): keep its number.
        const char16_t unit = static_cast<unsigned char>(*in);
        std::memcpy(dst, &unit, sizeof unit);
        dst += sizeof unit;
        dstLeft -= sizeof unit;
        ++in;
        --inLeft;
    }
    out.truncate(qsizetype((dst - reinterpret_cast<char*>(out.data())) / sizeof(char16_t)));
    return out;
}

std::string ToAnsi(const QString& text)
{
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const size_t count = size_t(text.size());

    bool ascii = true;
    for (size_t i = 0; i < count && ascii; ++i)
        ascii = units[i] < 0x80;
    if (ascii) {
        std::string out(count, '\0');
        for (size_t i = 0; i < count; ++i)
            out[i] = char(units[i]);
        return out;
    }

    TConverter& conv = Encoder();
    if (!conv.Valid()) {
        qWarning("Windows-1251 codec is not available: text is written as Latin-1");
        return text.toLatin1().toStdString();
    }

    // One byte at most per UTF-16 unit.
    std::string out(count, '\0');
    iconv_t h = conv.Handle();
    char* in = reinterpret_cast<char*>(const_cast<char16_t*>(units));
    size_t inLeft = count * sizeof(char16_t);
    char* dst = out.data();
    size_t dstLeft = out.size();
    while (inLeft > 0) {
        if (iconv(h, &in, &inLeft, &dst, &dstLeft) != size_t(-1))
            break;
        if (errno != EILSEQ && errno != EINVAL)
            break;
        char16_t unit;
        std::memcpy(&unit, in, sizeof unit);
        size_t consumed = sizeof unit;
        if (unit == kUndefinedByte) {
            *dst = char(kUndefinedByte);
        } else {
            *dst = '?';
            // A surrogate pair is one character, hence one '?'.
            if (QChar::isHighSurrogate(unit) && inLeft >= 2 * sizeof unit) {
                char16_t next;
                std::memcpy(&next, in + sizeof unit, sizeof next);
                if (QChar::isLowSurrogate(next))
                    consumed += sizeof next;
            }
        }
        ++dst;
        --dstLeft;
        in += consumed;
        inLeft -= consumed;
    }
    out.resize(size_t(dst - out.data()));
    return out;
}
