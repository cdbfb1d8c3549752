/* Fake FTDI D2XX library for the tests: libftd2xx.so with the entry points the
 * tool binds, over the pseudo-terminals of the terminal simulator.
 *
 * Devices come from ZD_FAKE_FTDI_PORTS, a ':'-separated list of
 * "path=serial@locid[,description]", read afresh by every
 * FT_CreateDeviceInfoList, FT_OpenEx and FT_Open call:
 *  - serial: up to 15 characters (the tool reads them as decimal text);
 *  - locid: the location id, decimal or 0x-hex, unique in the list;
 *  - description: up to 63 characters, "Zendor" when the part is absent
 *    (",": an empty description, as a device still being set up shows).
 * A path that does not exist is not listed (unplugged); a malformed entry is
 * skipped and reported once on stderr.
 *
 * Calls follow the documented D2XX conventions as the tool uses them: status 0
 * is success; handles are opaque non-null pointers; FT_Read returns when all
 * requested bytes arrived or the read time-out passed (success either way,
 * with the count read); FT_Write reports success with a short count when the
 * write time-out passed. A device that went away gives FTF_IO_ERROR, an unknown
 * handle FTF_INVALID_HANDLE. After FT_CyclePort the handle only closes. */
#ifndef FAKEFTD2XX_H
#define FAKEFTD2XX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define FTF_EXPORT __attribute__((visibility("default")))
#else
#define FTF_EXPORT
#endif

typedef uint32_t ftf_status_t;
typedef void* ftf_handle_t;

enum {
    FTF_OK = 0,
    FTF_INVALID_HANDLE = 1,
    FTF_DEVICE_NOT_FOUND = 2,
    FTF_DEVICE_NOT_OPENED = 3, /* also: already open */
    FTF_IO_ERROR = 4,
    FTF_INVALID_PARAMETER = 6
};

#define FTF_OPEN_BY_LOCATION 4u
#define FTF_PURGE_RX 1u
#define FTF_PURGE_TX 2u
#define FTF_FLOW_NONE 0x0000u
#define FTF_FLOW_RTS_CTS 0x0100u
#define FTF_FLOW_DTR_DSR 0x0200u /* not available on a termios port */
#define FTF_FLOW_XON_XOFF 0x0400u
#define FTF_BITS_7 7u
#define FTF_BITS_8 8u
#define FTF_STOP_BITS_1 0u
#define FTF_STOP_BITS_2 2u
/* parity: 0 none, 1 odd, 2 even, 3 mark, 4 space */

/* What every listed device reports. */
#define FTF_FLAG_OPENED 1u
#define FTF_DEVICE_TYPE 5u          /* a full-speed USB UART */
#define FTF_DEVICE_ID 0x04036001u   /* vendor << 16 | product */
#define FTF_DEFAULT_DESCRIPTION "Zendor"
#define FTF_DEFAULT_TIMEOUT 1000u   /* read and write time-outs until FT_SetTimeouts, ms */

/* One node of FT_GetDeviceInfoList. Layout (LP64): Flags at 0, Type at 4,
 * ID at 8, LocId at 12 (32-bit each), SerialNumber at 16 (16 bytes),
 * Description at 32 (64 bytes), ftHandle at 96 (a pointer); 104 bytes. Both
 * texts are NUL-terminated. Flags has FTF_FLAG_OPENED and ftHandle the handle
 * while this process has the device open. */
typedef struct ftf_device_info_node {
    uint32_t Flags;
    uint32_t Type;
    uint32_t ID;
    uint32_t LocId;
    char SerialNumber[16];
    char Description[64];
    ftf_handle_t ftHandle;
} ftf_device_info_node;

#ifdef __cplusplus
static_assert(offsetof(ftf_device_info_node, SerialNumber) == 16, "node layout");
static_assert(offsetof(ftf_device_info_node, Description) == 32, "node layout");
static_assert(offsetof(ftf_device_info_node, ftHandle) == 96, "node layout");
#endif

FTF_EXPORT ftf_status_t FT_CreateDeviceInfoList(uint32_t* count);
/* Fills the nodes of the list made by the last FT_CreateDeviceInfoList (one
 * is made when there was none); dest holds at least that many. */
FTF_EXPORT ftf_status_t FT_GetDeviceInfoList(ftf_device_info_node* dest, uint32_t* count);
/* Only FTF_OPEN_BY_LOCATION: arg is the location id itself, cast to a pointer. */
FTF_EXPORT ftf_status_t FT_OpenEx(void* arg, uint32_t flags, ftf_handle_t* handle);
FTF_EXPORT ftf_status_t FT_Open(int index, ftf_handle_t* handle);
FTF_EXPORT ftf_status_t FT_Close(ftf_handle_t handle);
/* Discards both queues. */
FTF_EXPORT ftf_status_t FT_ResetDevice(ftf_handle_t handle);
FTF_EXPORT ftf_status_t FT_Read(ftf_handle_t handle, void* buffer, uint32_t count, uint32_t* returned);
FTF_EXPORT ftf_status_t FT_Write(ftf_handle_t handle, const void* data, uint32_t count, uint32_t* written);
/* Time-outs in ms; 0 means do not wait. */
FTF_EXPORT ftf_status_t FT_SetTimeouts(ftf_handle_t handle, uint32_t read_timeout, uint32_t write_timeout);
/* rx: bytes queued for reading; tx: 0 (output leaves at once); events: 0. */
FTF_EXPORT ftf_status_t FT_GetStatus(ftf_handle_t handle, uint32_t* rx, uint32_t* tx, uint32_t* events);
/* Accepted and kept (a pseudo-terminal has no clock); 0 is invalid. */
FTF_EXPORT ftf_status_t FT_SetDivisor(ftf_handle_t handle, uint16_t divisor);
FTF_EXPORT ftf_status_t FT_SetDataCharacteristics(ftf_handle_t handle, uint8_t bits, uint8_t stop_bits, uint8_t parity);
FTF_EXPORT ftf_status_t FT_SetFlowControl(ftf_handle_t handle, uint16_t flow, uint8_t xon, uint8_t xoff);
FTF_EXPORT ftf_status_t FT_Purge(ftf_handle_t handle, uint32_t mask);
FTF_EXPORT ftf_status_t FT_CyclePort(ftf_handle_t handle);

#ifdef __cplusplus
}
#endif

#endif
