// The terminal's side of a pseudo-terminal pair, and helpers the driver tests share.
#pragma once

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

class Pty {
public:
    Pty()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            return;
        slave_ = ptsname(master_);
        // Termios set through the master applies to the slave: raw until the driver opens it.
        termios t{};
        tcgetattr(master_, &t);
        cfmakeraw(&t);
        tcsetattr(master_, TCSANOW, &t);
    }
    ~Pty() { hangUp(); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& slave() const { return slave_; }
    bool ok() const { return master_ >= 0 && !slave_.empty(); }

    // Closing the master is what an unplugged terminal looks like to the driver.
    void hangUp()
    {
        if (master_ >= 0)
            close(master_);
        master_ = -1;
    }

    void send(std::string_view bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
            ASSERT_GT(n, 0) << "write to the pseudo-terminal master failed";
            done += size_t(n);
        }
    }

    // What the driver wrote: n bytes, or fewer if they do not come within 2 s.
    std::string receive(size_t n)
    {
        std::string out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (out.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd p{ master_, POLLIN, 0 };
            if (poll(&p, 1, 50) <= 0)
                continue;
            char buf[512];
            ssize_t got = read(master_, buf, std::min(sizeof buf, n - out.size()));
            if (got <= 0)
                break;
            out.append(buf, size_t(got));
        }
        return out;
    }

private:
    int master_ = -1;
    std::string slave_;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = getenv(name))
            old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    void set(const std::string& value) { setenv(name_, value.c_str(), 1); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// One dlopen per library for the whole test program, as the tool loads it once.
inline void* loadLibrary(const char* path)
{
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
    return lib;
}

template <class F>
F resolve(void* lib, const char* name)
{
    F f = lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
    if (!f)
        ADD_FAILURE() << "missing entry point " << name;
    return f;
}

// Every byte value once, the ones a cooked line discipline would eat included.
inline std::string allByteValues()
{
    std::string s;
    for (int i = 0; i < 256; ++i)
        s.push_back(char(i));
    return s;
}

inline long long elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since).count();
}
