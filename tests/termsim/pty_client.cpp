/*
 * Opens the slave of a pseudo-terminal without blocking, puts it in raw mode and moves bytes
 * through it with waits bounded by poll. The constructor's descriptor serves the later calls until
 * the destructor closes it, so callers check IsOpen first.
 */
#include "pty_client.h"

#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {
constexpr int kOverallMs = 5000;
}

PtyClient::PtyClient(const std::string& path)
{
    FFd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (FFd < 0)
        return;
    termios mode {};
    tcgetattr(FFd, &mode);
    cfmakeraw(&mode);
    tcsetattr(FFd, TCSANOW, &mode);
}

PtyClient::~PtyClient()
{
    if (FFd >= 0)
        close(FFd);
}

void PtyClient::Write(const std::string& bytes)
{
    // Leftovers of an earlier answer are dropped, so the next Read does not return them.
    tcflush(FFd, TCIOFLUSH);
    [[maybe_unused]] auto written = write(FFd, bytes.data(), bytes.size());
}

std::string PtyClient::Read(size_t atLeast, int quietMs)
{
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kOverallMs);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd in {FFd, POLLIN, 0};
        // Short of atLeast, a silent 100 ms slice is just repeated; once enough came, one silent
        // quietMs ends the read.
        const int wait = out.size() >= atLeast ? quietMs : 100;
        if (poll(&in, 1, wait) <= 0 || !(in.revents & POLLIN)) {
            if (out.size() >= atLeast)
                break;
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(FFd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        out.append(buffer, size_t(got));
    }
    return out;
}

bool PtyClient::HungUp(int timeoutMs)
{
    pollfd in {FFd, POLLIN, 0};
    if (poll(&in, 1, timeoutMs) <= 0)
        return false;
    if (in.revents & (POLLHUP | POLLERR))
        return true;
    // End of file also makes the descriptor readable, so one byte is read to tell; a real byte is
    // consumed.
    char byte;
    return read(FFd, &byte, 1) <= 0;
}
