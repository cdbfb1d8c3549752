#include "config/commandfile.h"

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
