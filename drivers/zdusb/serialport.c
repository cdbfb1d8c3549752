/*
 * Drives terminal devices through plain file descriptors that zdsp_open leaves raw and
 * non-blocking. The read and write calls sleep only in wait_until, which polls against a deadline
 * on the monotonic clock, so signals and partial transfers do not extend the time-out. Because the
 * descriptor is non-blocking, EAGAIN means idle, while a hang-up shows as a zero read, another
 * error or poll flags. No state is kept here between calls: the settings live in the kernel's
 * termios record, which the two setters read, modify and write back.
 */
#define _DEFAULT_SOURCE /* cfmakeraw, CRTSCTS, CMSPAR */
#include "serialport.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

/* Only the difference between two results means anything. The monotonic clock does not jump when
   the system time is set, so deadlines hold. Nanoseconds are truncated: 2 s and 1999999 ns give
   2001. */
static long long now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

/* poll() for one descriptor until the deadline, restarted after signals.
 * Returns the poll result (0 = deadline passed) and the events seen. */
static int wait_until(int fd, short events, long long deadline, short* revents)
{
    for (;;) {
        /* Recomputed on every pass, so a signal that interrupts a 500 ms wait after 200 ms leaves
           300 ms, not a fresh 500. */
        long long left = deadline - now_ms();
        /* A deadline already passed still polls once with 0 ms, so data that is queued gets
           noticed; a negative value would make poll wait without limit. */
        if (left < 0)
            left = 0;
        if (left > INT_MAX)
            left = INT_MAX;
        struct pollfd p = { fd, events, 0 };
        int r = poll(&p, 1, (int)left);
        if (r >= 0) {
            *revents = r ? p.revents : 0;
            return r;
        }
        if (errno != EINTR)
            return -1;
    }
}

/* A would-block error means "nothing now"; anything else means the device is gone. */
static int would_block(void)
{
    /* Meaningful only straight after the failed call, before anything else can overwrite errno. */
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

int zdsp_open(const char* path, unsigned speed)
{
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!isatty(fd)) {
        close(fd);
        errno = ENOTTY;
        return -1;
    }
    struct termios t;
    if (tcgetattr(fd, &t) != 0) {
        /* close may change errno, so the cause of the failure is saved across it. */
        int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    cfmakeraw(&t);
    /* cfmakeraw leaves the stop bits and RTS/CTS alone, so without this they would carry over from
       the port's previous user. */
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    /* VMIN 1 makes an empty non-blocking read fail with EAGAIN, so a read of 0
     * bytes can only mean the line hung up. */
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    /* Speed 0 keeps the current rate; passed on, it would be B0, which asks for a hang-up. */
    if (speed) {
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
    }
    if (tcsetattr(fd, TCSANOW, &t) != 0) {
        int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

int zdsp_set_format(int fd, int data_bits, int two_stop_bits, int parity)
{
    struct termios t;
    if (tcgetattr(fd, &t) != 0)
        return -1;
    t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    t.c_cflag |= data_bits == 7 ? CS7 : CS8;
    if (two_stop_bits)
        t.c_cflag |= CSTOPB;
    switch (parity) {
    case ZDSP_PARITY_ODD: t.c_cflag |= PARENB | PARODD; break;
    case ZDSP_PARITY_EVEN: t.c_cflag |= PARENB; break;
    /* With CMSPAR the parity bit is constant and PARODD picks its value: set for mark (1), clear
       for space (0). */
    case ZDSP_PARITY_MARK: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case ZDSP_PARITY_SPACE: t.c_cflag |= PARENB | CMSPAR; break;
    default: break;
    }
    return tcsetattr(fd, TCSANOW, &t) == 0 ? 0 : -1;
}

int zdsp_set_flow(int fd, int rts_cts, int xon_xoff, unsigned char xon, unsigned char xoff)
{
    struct termios t;
    if (tcgetattr(fd, &t) != 0)
        return -1;
    if (rts_cts)
        t.c_cflag |= CRTSCTS;
    else
        t.c_cflag &= ~CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (xon_xoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = xon;
        t.c_cc[VSTOP] = xoff;
    }
    return tcsetattr(fd, TCSANOW, &t) == 0 ? 0 : -1;
}

int zdsp_read_some(int fd, void* buf, size_t size, unsigned wait_ms, size_t* got)
{
    *got = 0;
    if (size == 0)
        return 0;
    short ev = 0;
    int r = wait_until(fd, POLLIN, now_ms() + wait_ms, &ev);
    if (r < 0 || (ev & POLLNVAL))
        return -1;
    if (r == 0)
        return 0;
    for (;;) {
        ssize_t n = read(fd, buf, size);
        if (n > 0) {
            *got = (size_t)n;
            return 0;
        }
        if (n < 0 && errno == EINTR)
            continue;
        /* Input that poll announced may be gone by the time of the read; that counts as nothing
           received, unless poll also saw a hang-up or an error. */
        if (n < 0 && would_block() && !(ev & (POLLHUP | POLLERR)))
            return 0;
        return -1;
    }
}

int zdsp_read_full(int fd, void* buf, size_t size, unsigned timeout_ms, size_t* got)
{
    unsigned char* p = (unsigned char*)buf;
    long long deadline = now_ms() + timeout_ms;
    size_t total = 0;
    int result = 0;
    while (total < size) {
        /* Reading comes before waiting, so input already queued is taken even when timeout_ms is
           0. */
        ssize_t n = read(fd, p + total, size - total);
        if (n > 0) {
            total += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || !would_block()) {
            result = -1;
            break;
        }
        short ev = 0;
        int r = wait_until(fd, POLLIN, deadline, &ev);
        /* A hang-up alone ends the call, but with POLLIN also set the loop reads on, so bytes that
           arrived before the hang-up are still collected. */
        if (r < 0 || (ev & POLLNVAL) || ((ev & (POLLHUP | POLLERR)) && !(ev & POLLIN))) {
            result = -1;
            break;
        }
        if (r == 0)
            break;
    }
    *got = total;
    return result;
}

int zdsp_write(int fd, const void* data, size_t len, unsigned timeout_ms, size_t* written)
{
    const unsigned char* p = (const unsigned char*)data;
    long long deadline = now_ms() + timeout_ms;
    size_t total = 0;
    int result = 0;
    while (total < len) {
        ssize_t n = write(fd, p + total, len - total);
        if (n > 0) {
            total += (size_t)n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0 || !would_block()) {
            result = -1;
            break;
        }
        short ev = 0;
        int r = wait_until(fd, POLLOUT, deadline, &ev);
        if (r < 0 || (ev & (POLLERR | POLLHUP | POLLNVAL))) {
            result = -1;
            break;
        }
        if (r == 0) {
            result = 1;
            break;
        }
    }
    *written = total;
    return result;
}

int zdsp_pending(int fd)
{
    int n = 0;
    if (ioctl(fd, FIONREAD, &n) != 0)
        return -1;
    /* A count of 0 fits both an idle and a dead line, so a poll that does not wait tells them
       apart. */
    if (n == 0) {
        struct pollfd p = { fd, POLLIN, 0 };
        if (poll(&p, 1, 0) < 0 || (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return -1;
    }
    return n;
}

int zdsp_purge(int fd, int input, int output)
{
    if (!input && !output)
        return 0;
    int what = input && output ? TCIOFLUSH : input ? TCIFLUSH : TCOFLUSH;
    return tcflush(fd, what) == 0 ? 0 : -1;
}

void zdsp_close(int fd)
{
    if (fd >= 0)
        close(fd);
}
