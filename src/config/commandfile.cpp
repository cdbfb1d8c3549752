#include "config/commandfile.h"

#include <QFile>
#include <algorithm>
#include <cstring>

int WriteCommandFileLineText(TCommandBuffer& buffer, QIODevice& file, const std::string& text)
{
    std::memset(buffer.Text, 0, sizeof buffer.Text);
    buffer.Refused = false;
    const size_t length = std::min(text.size(), size_t(kCommandFileLineLimit));
    std::memcpy(buffer.Text, text.data(), length);
    buffer.Length = static_cast<int32_t>(std::strlen(buffer.Text));
    if (buffer.Length == 0)
        return 0;
    buffer.Text[buffer.Length - 1] = '\r';
    file.write(buffer.Text, buffer.Length);
    file.write("\n", 1);
    return 0;
}

char SavedValueSplitter(std::string_view value)
{
    const size_t at = value.find_first_of("$;\t\r\n");
    return at == std::string_view::npos ? 0 : value[at];
}

namespace {

// Appends the file's bytes to text, without CR, until 0x1A, the end of the
// file or text holding want bytes. False when 0x1A or the end was reached.
bool ReadTextBytes(QFile& file, std::string& text, size_t want)
{
    char chunk[16384];
    while (text.size() < want) {
        const qint64 n = file.read(chunk, qint64(std::min(sizeof chunk, want - text.size())));
        if (n <= 0)
            return false;
        for (qint64 i = 0; i < n; ++i) {
            if (chunk[i] == '\x1a')
                return false;
            if (chunk[i] != '\r')
                text.push_back(chunk[i]);
        }
    }
    return true;
}

// True when anything but line ends follows in the file (before 0x1A).
bool MoreThanLineEnds(QFile& file)
{
    std::string rest;
    while (true) {
        rest.clear();
        const bool more = ReadTextBytes(file, rest, 4096);
        if (rest.find_first_not_of('\n') != std::string::npos)
            return true;
        if (!more)
            return false;
    }
}

} // namespace

TCommandFileText ReadCommandFileText(const QString& path, qint64 limit)
{
    TCommandFileText result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.Opened = true;
    const size_t n = size_t(std::max<qint64>(limit, 0));
    std::string& text = result.Text;
    // One byte past the limit tells whether the file goes on; a chunk of
    // CR bytes may yield less than asked, so read until it is there.
    ReadTextBytes(file, text, n + 1);
    // A NUL ends the text, as it always ended the decoder's C text.
    if (const size_t nul = text.find('\0'); nul != std::string::npos && nul <= n) {
        text.resize(nul);
        return result;
    }
    if (text.size() <= n)
        return result;
    size_t keep = n;
    if (text[n] != '\n') {
        const size_t lastEnd = text.rfind('\n', n - 1);
        keep = lastEnd == std::string::npos || n == 0 ? 0 : lastEnd + 1;
    }
    result.Partial = text.find_first_not_of('\n', keep) != std::string::npos || MoreThanLineEnds(file);
    text.resize(keep);
    return result;
}

QString CommandFileSaveName(const QString& chosen)
{
    const qsizetype nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    if (dot >= nameStart && chosen.mid(dot + 1, 3) == QLatin1String("zqc"))
        return chosen;
    return chosen + QStringLiteral(".zqc");
}

bool HasCommandFileExtension(const QString& path)
{
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 && name.mid(dot).toUpper() == QLatin1String(".ZQC");
}
