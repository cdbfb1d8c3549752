/*
 * Prepares commands for the terminal and judges what comes back. A command is put into the buffer,
 * optionally appended to a file, and later compared with its echo; both the file step and the echo
 * check treat the command's last character as a replaceable end mark. The lock mask and the
 * empty-read budget are plain globals without a lock.
 */
#include "core/link/exchange.h"

#include <QFile>
#include <algorithm>
#include <cstring>

uint32_t ParameterLockMask = 0;
int EmptyReadBudget = 0;

void CountEmptyReadBudget()
{
    // A budget that is already 0 or negative ends at 0.
    EmptyReadBudget = EmptyReadBudget > 1 ? EmptyReadBudget - 1 : 0;
}

int FormatCommandText(TCommandBuffer& buffer, const std::string& text)
{
    std::memset(buffer.Text, 0, sizeof buffer.Text);
    buffer.Length = 0;
    buffer.Refused = text.size() > TCommandBuffer::Capacity - 1;
    if (buffer.Refused)
        return -1;
    std::memcpy(buffer.Text, text.data(), text.size());
    // The length stops at the first NUL, so text with an embedded NUL is cut there.
    buffer.Length = static_cast<int32_t>(std::strlen(buffer.Text));
    return 0;
}

// A line that cannot be written whole (a full disk, a size limit) is not
// recorded either: -1, as for a file that cannot be opened.
int SaveCommandToFile(TCommandBuffer& buffer, const QString& path)
{
    if (path.isEmpty() || buffer.Refused || buffer.Length == 0)
        return 0;
    QFile file(path);
    // Unbuffered, so a short write shows in the result of write().
    if (!file.open(QIODevice::Append | QIODevice::Unbuffered))
        return -1;
    const qint64 size = file.size();
    const char end = buffer.Text[buffer.Length - 1];
    // The end character is replaced, not added to: "A=1;" becomes "A=1" and CR with Length still
    // 4, and the file line gets LF after it. On success the buffer keeps the CR.
    buffer.Text[buffer.Length - 1] = '\r';
    QByteArray line(buffer.Text, buffer.Length);
    line += '\n';
    if (file.write(line) == line.size() && file.flush())
        return 0;
    // A full disk or a size limit: the line is not recorded, so the command
    // goes out as formatted, and no piece of it stays in the file.
    buffer.Text[buffer.Length - 1] = end;
    file.resize(size);
    return -1;
}

void CutLineEnds(char* text)
{
    for (char* p = text; *p; ++p)
        if (*p == '\r' || *p == '\n') {
            *p = 0;
            return;
        }
}

void CutLineEnds(std::string& text)
{
    const size_t at = text.find_first_of("\r\n");
    if (at != std::string::npos)
        text.resize(at);
}

bool IsParameterLocked(int n)
{
    // The mask keeps the shift within 0 to 31, so n = 33 tests bit 1.
    return (ParameterLockMask >> (n & 31)) & 1u;
}

bool IsPasswordText(const char* text, int count)
{
    // A count of 0 passes; a backslash does not, though its neighbours "[" and "]" do.
    for (int i = 0; i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '[' ||
                        c == ']' || c == '^' || c == '_' || c == '`';
        if (!ok)
            return false;
    }
    return true;
}

int AnswerBudgetMs(int32_t connectedSerial, int attempt)
{
    // Serials 89736 to 200000 keep the base of 400. Serial 250000 on attempt 2 gets 100 + 100 =
    // 200 ms.
    int base = 400;
    if (connectedSerial < 89736)
        base = 200;
    else if (connectedSerial > 200000)
        base = 100;
    return 50 * attempt + base;
}

TEchoRule EchoRuleForKey(const std::string& key)
{
    static const char* const exact[] = {"IP",      "PORT",      "PIN",        "RESIP",        "RESPORT",
                                        "MAINDOMAIN", "RESDOMAIN", "PARALLELIP", "PARALLELPORT", "PARALLELDOMAIN"};
    for (const char* k : exact)
        if (key == k)
            return TEchoRule::Exact;
    return TEchoRule::Prefix;
}

TEchoVerdict CheckEcho(TEchoRule rule, const char* command, int length, const char* answer, int count)
{
    // For "PIN=1234;" the length is 9, so the answer must be exactly the 8 bytes "PIN=1234"; a
    // longer one is also reported as Short.
    if (rule == TEchoRule::Exact) {
        if (count != length - 1)
            return TEchoVerdict::Short;
        return std::memcmp(answer, command, static_cast<size_t>(length - 1)) == 0 ? TEchoVerdict::Accepted
                                                                                  : TEchoVerdict::Wrong;
    }
    if (count < length - 1)
        return TEchoVerdict::Short;
    // The character before the end mark must arrive but is not compared: for "ABC=12;" at least 6
    // bytes are needed and the first 5 are checked. The clamp keeps a length below 2 from turning
    // into a huge size for memcmp.
    const int compared = length - 2 > 0 ? length - 2 : 0;
    return std::memcmp(answer, command, static_cast<size_t>(compared)) == 0 ? TEchoVerdict::Accepted
                                                                            : TEchoVerdict::Wrong;
}

std::string MaskAnswerToSecretCommand(const std::string& answer, const std::string& command,
                                      const std::vector<std::string>& secrets)
{
    size_t head = std::string::npos;
    bool carries = false;
    for (const std::string& secret : secrets) {
        if (secret.empty())
            continue;
        carries = true;
        // npos is the largest size_t, so min keeps the earliest secret that was found.
        head = std::min(head, command.find(secret));
    }
    if (!carries)
        return answer;
    if (head == std::string::npos)
        head = 0; // a secret the command does not show as such: nothing is a safe head
    // With command "PIN=1234;" and secret "1234" the head is 4, so the answer "PIN=12" is logged
    // as "PIN=**". An answer that differs from the first byte, such as "ERROR", is masked whole.
    size_t shown = 0;
    while (shown < head && shown < answer.size() && answer[shown] == command[shown])
        ++shown;
    std::string out = answer;
    for (size_t i = shown; i < out.size(); ++i) {
        const char c = out[i];
        bool secretChar = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        for (size_t k = 0; !secretChar && k < secrets.size(); ++k)
            secretChar = secrets[k].find(c) != std::string::npos;
        if (secretChar)
            out[i] = '*';
    }
    return out;
}
