/* libzdusb: the maker's USB library on Linux.
 *
 * Terminals with the maker's USB interface show up as serial devices; this
 * library lists them, opens them raw (115200 baud, which USB serial interfaces
 * ignore, 8N1, no echo, no flow control) and moves
 * bytes. Every function returns ZDUSB_OK (0) on success and one of the error
 * codes below otherwise; none of them blocks longer than the time-outs set
 * with MV_SetTimeouts, and all of them may be called from several threads at
 * once on different handles.
 *
 * Which devices are listed, read afresh on every MV_GetListDevices and
 * MV_OpenDevice call:
 *  - USB serial devices (/sys/class/tty/<name>, opened as /dev/<name>) whose
 *    USB vendor and product ids are ZDUSB_VENDOR_ID:ZDUSB_PRODUCT_ID, or the
 *    pair named by the environment variable ZDUSB_USB_ID ("vvvv:pppp", hex).
 *    Serial number: the last run of digits in the USB serial string, else the
 *    device's position in the list. Listed in name order.
 *  - then the ports named by ZDUSB_PORTS, a ':'-separated list of
 *    "path[=serial]" (this is how the terminal simulator is found). A path that
 *    does not exist is not listed (unplugged). Without "=serial" the serial is
 *    the last run of digits in the path's file name ("/dev/pts/7" gives 7),
 *    else the entry's position in the list (1 for the first). An explicit
 *    serial is 1 to 10 decimal digits within the signed 32-bit range; an entry
 *    with another serial is skipped and reported once on stderr.
 *  A serial is never listed as 0, which the tool reserves for "no terminal".
 *  ZDUSB_SYSFS_ROOT (default "/sys") lets tests point the USB scan at a tree
 *  of their own.
 *
 * Device ids are given out per path and stay the same for the life of the
 * process; they are never 0, 255 or 0xFFFF (the tool's "no device" and "lost"
 * ids), so opening those ids always fails. */
#ifndef ZDUSB_H
#define ZDUSB_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define ZDUSB_EXPORT __attribute__((visibility("default")))
#else
#define ZDUSB_EXPORT
#endif

/* USB ids of the maker's interface; ZDUSB_USB_ID overrides them. */
#define ZDUSB_VENDOR_ID 0x5A44
#define ZDUSB_PRODUCT_ID 0x0001

/* MV_GetListDevices records. */
#define ZDUSB_LIST_ALL 0xFFFFu  /* first argument the tool passes */
#define ZDUSB_RECORD_SIZE 25
#define ZDUSB_SERIAL_SIZE 21    /* bytes 4-24, NUL included */
/* Bytes 0-1 (little-endian): where the device was found. */
#define ZDUSB_SOURCE_USB 1
#define ZDUSB_SOURCE_NAMED 2

/* MV_Purge mask bits. */
#define ZDUSB_PURGE_RX 1u
#define ZDUSB_PURGE_TX 2u

/* Time-outs a handle has until MV_SetTimeouts is called, in ms. */
#define ZDUSB_DEFAULT_READ_WAIT 0
#define ZDUSB_DEFAULT_WRITE_TIMEOUT 500

enum {
    ZDUSB_OK = 0,
    ZDUSB_ERR_PARAM = 1,     /* null pointer, bad mask or serial text */
    ZDUSB_ERR_NOT_FOUND = 2, /* no listed device has that id and serial */
    ZDUSB_ERR_OPEN = 3,      /* the device could not be opened */
    ZDUSB_ERR_BUSY = 4,      /* the device is already open in this process */
    ZDUSB_ERR_HANDLE = 5,    /* unknown or closed handle */
    ZDUSB_ERR_IO = 6,        /* the device is gone (unplugged, hung up, EIO) */
    ZDUSB_ERR_TIMEOUT = 7    /* a write did not go out whole within its time-out */
};

typedef int32_t zdusb_handle_t; /* 0 = not open */

/* Lists the terminals. records null: stores their number in *count. Otherwise
 * records holds *count × ZDUSB_RECORD_SIZE bytes; fills at most that many
 * records and stores the number filled. Record: bytes 0-1 the source
 * (ZDUSB_SOURCE_*), bytes 2-3 the device id, both little-endian; bytes 4-24
 * the serial as NUL-terminated decimal text, zero-padded. `kinds` is accepted
 * for compatibility and does not filter: every device is listed. */
ZDUSB_EXPORT int32_t MV_GetListDevices(uint32_t kinds, void* records, uint32_t* count);

/* Opens the listed device with this id whose serial has the value of `serial`
 * (decimal text); stores a non-zero handle. */
ZDUSB_EXPORT int32_t MV_OpenDevice(uint16_t id, const char* serial, zdusb_handle_t* handle);

/* Closes the device and sets *handle to 0. Also succeeds on a device that
 * went away. */
ZDUSB_EXPORT int32_t MV_CloseDevice(zdusb_handle_t* handle);

/* Takes what is pending, up to size bytes, into buffer and stores the count.
 * Returns as soon as anything is pending; when nothing is, waits up to the
 * read wait of MV_SetTimeouts and then succeeds with a count of 0. */
ZDUSB_EXPORT int32_t MV_ReadNotTimeOut(zdusb_handle_t handle, void* buffer, uint32_t size, uint32_t* count);

/* Sends length bytes; *written (may be null) gets the number sent. Fails with
 * ZDUSB_ERR_TIMEOUT when the device did not take them all within the write
 * time-out. */
ZDUSB_EXPORT int32_t MV_Write(zdusb_handle_t handle, const void* data, uint32_t length, uint32_t* written);

/* Discards pending input (ZDUSB_PURGE_RX) and/or output (ZDUSB_PURGE_TX). */
ZDUSB_EXPORT int32_t MV_Purge(zdusb_handle_t handle, uint32_t mask);

/* read_wait_ms: how long MV_ReadNotTimeOut waits when nothing is pending
 * (0 = not at all). write_timeout_ms: how long MV_Write may wait for the
 * device to take the data. */
ZDUSB_EXPORT int32_t MV_SetTimeouts(zdusb_handle_t handle, uint32_t read_wait_ms, uint32_t write_timeout_ms);

#ifdef __cplusplus
}
#endif

#endif
