// A file system that takes no file larger than a set size, for as long as
// this object lives: a full disk without filling one. Writes past the size
// fail instead of raising SIGXFSZ.
#pragma once

#include <csignal>
#include <sys/resource.h>

class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &FOld);
        FPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = FOld;
        limit.rlim_cur = bytes;
        FSet = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~TFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FPreviousHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    // False when the limit could not be set (the test then shows nothing).
    bool Set() const { return FSet; }

private:
    struct rlimit FOld {};
    void (*FPreviousHandler)(int) = nullptr;
    bool FSet = false;
};
