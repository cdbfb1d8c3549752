#include "termsim/modemprog.h"

#include "termsim/profile.h"

#include <charconv>

namespace TermSim {
namespace {

constexpr size_t kFrameBytes = 595;

// "GSMRAW=ddd,len," at the frame's start: the sequence number, the data
// length and where the data begin; false for a header that is not one.
bool FrameHeader(std::string_view frame, int& sequence, int& length, size_t& dataAt)
{
    constexpr std::string_view head = "GSMRAW=";
    if (!frame.starts_with(head) || frame.size() < head.size() + 4 || frame[head.size() + 3] != ',')
        return false;
    const char* p = frame.data() + head.size();
    const char* end = frame.data() + frame.size();
    if (std::from_chars(p, p + 3, sequence).ptr != p + 3)
        return false;
    p += 4;
    const auto [next, ec] = std::from_chars(p, end, length);
    if (ec != std::errc() || next == end || *next != ',' || length < 1 || length > 580)
        return false;
    dataAt = size_t(next + 1 - frame.data());
    return dataAt + size_t(length) <= frame.size();
}

} // namespace

std::optional<std::string> ModemEnter(Profile& profile, std::string_view)
{
    ModemProgramming& m = profile.modemProgramming;
    if (m.enterAnswer != 1 && m.enterAnswer != 2)
        return std::string("TELITENTER=0;");
    m.active = true;
    m.lastSequence = -1;
    m.current.clear();
    m.busyLeft = -1;
    const std::string answer = "TELITENTER=" + std::to_string(m.enterAnswer) + ";";
    if (!m.lateOffReport)
        return answer;
    // The switch-off's report comes late, just before the answer.
    profile.pendingOutput.push_back({50, answer});
    return std::string("WORKGSM=0,0\r\n");
}

std::optional<std::string> ModemFrame(Profile& profile, std::string_view frame)
{
    ModemProgramming& m = profile.modemProgramming;
    int sequence = 0;
    int length = 0;
    size_t dataAt = 0;
    // Outside programming mode, or a frame cut or padded wrong: no echo.
    if (!m.active || m.silentFrames || frame.size() != kFrameBytes || !FrameHeader(frame, sequence, length, dataAt))
        return std::nullopt;
    // A repeat of the frame just taken (its echo was lost) is echoed again
    // but its data are not taken twice.
    if (sequence != m.lastSequence) {
        m.current.append(frame.substr(dataAt, size_t(length)));
        m.lastSequence = sequence;
    }
    m.sequences.push_back(sequence);
    if (m.dropEchoes > 0) {
        --m.dropEchoes;
        return std::nullopt;
    }
    return "GSMRAW=" + std::to_string(sequence) + ";";
}

std::optional<std::string> ModemWait(Profile& profile, std::string_view)
{
    ModemProgramming& m = profile.modemProgramming;
    if (!m.active || m.waitSilent)
        return std::nullopt;
    if (m.waitFatal)
        return std::string("GSMWAIT=2;");
    if (m.busyLeft < 0)
        m.busyLeft = m.busyWaits;
    if (m.busyLeft > 0) {
        --m.busyLeft;
        return std::string("GSMWAIT=0;");
    }
    m.records.push_back(m.current);
    m.current.clear();
    m.busyLeft = -1;
    return std::string("GSMWAIT=1;");
}

std::optional<std::string> ReceiverCommand(Profile&, std::string_view)
{
    return std::string("$PMTK001,104,3*35\r\n");
}

} // namespace TermSim
