// The tool's side of a simulated terminal, as the tests use it: the slave of
// the pseudo-terminal in raw mode, written and read directly.
#pragma once

#include <string>

class PtyClient {
public:
    explicit PtyClient(const std::string& path);
    ~PtyClient();
    bool IsOpen() const { return FFd >= 0; }

    void Write(const std::string& bytes);
    // Reads until at least atLeast bytes came and then nothing more for
    // quietMs; gives up after a generous overall bound.
    std::string Read(size_t atLeast, int quietMs = 60);
    // True when the terminal's side is gone: the read sees end of file, an
    // error or a hang-up.
    bool HungUp(int timeoutMs);

private:
    int FFd = -1;
};
