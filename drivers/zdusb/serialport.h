/* Raw serial ports over termios, shared by libzdusb and the fake D2XX library.
 *
 * A port is a plain file descriptor opened non-blocking; every wait is a poll()
 * bounded by the caller's time-out, so no call sleeps for a fixed time. A port
 * whose device went away (USB unplug, pseudo-terminal master closed, hang-up,
 * EIO) reports -1 from every call but zdsp_close. */
#ifndef ZD_SERIALPORT_H
#define ZD_SERIALPORT_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Parity modes, numbered as the D2XX interface numbers them. */
enum { ZDSP_PARITY_NONE = 0, ZDSP_PARITY_ODD = 1, ZDSP_PARITY_EVEN = 2, ZDSP_PARITY_MARK = 3, ZDSP_PARITY_SPACE = 4 };

/* Opens a terminal device raw: 8 data bits, 1 stop bit, no parity, no echo,
 * no flow control, at the given baud rate (a termios speed constant such as
 * B115200). Returns the descriptor, or -1 with errno set (ENOTTY when the path
 * is not a terminal). */
int zdsp_open(const char* path, unsigned speed);

/* Changes the character format; data_bits 7 or 8. 0 on success, -1 otherwise. */
int zdsp_set_format(int fd, int data_bits, int two_stop_bits, int parity);

/* Hardware (RTS/CTS) and software (XON/XOFF) flow control, each on or off. */
int zdsp_set_flow(int fd, int rts_cts, int xon_xoff, unsigned char xon, unsigned char xoff);

/* Waits up to wait_ms for input, then takes what is pending, up to size bytes.
 * Returns as soon as anything is pending. 0 with *got set (possibly 0), or -1
 * when the port is gone. */
int zdsp_read_some(int fd, void* buf, size_t size, unsigned wait_ms, size_t* got);

/* Collects input until size bytes arrived or timeout_ms passed. 0 with *got
 * set (less than size on time-out), or -1 when the port is gone (*got holds
 * what arrived before). */
int zdsp_read_full(int fd, void* buf, size_t size, unsigned timeout_ms, size_t* got);

/* Writes all bytes, waiting up to timeout_ms for room in the output queue.
 * 0 when everything was written, 1 on time-out, -1 when the port is gone;
 * *written is the number of bytes handed to the device in every case. */
int zdsp_write(int fd, const void* data, size_t len, unsigned timeout_ms, size_t* written);

/* Number of input bytes queued, or -1 when the port is gone. */
int zdsp_pending(int fd);

/* Discards queued input and/or output. 0 on success, -1 when the port is gone. */
int zdsp_purge(int fd, int input, int output);

void zdsp_close(int fd);

#ifdef __cplusplus
}
#endif

#endif
