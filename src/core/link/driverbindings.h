#pragma once
// The two driver libraries, loaded at run time and resolved entry by entry:
// the FTDI D2XX library and the maker's USB library. A binding is usable
// exactly when its module handle is set; the handle is stored only after every
// entry point is resolved, so a search thread sees a binding either unusable
// or complete.
#include <QString>
#include <atomic>
#include <cstdint>

// --- FTDI D2XX, as the link calls it ---
using FT_STATUS = uint32_t;
using FT_HANDLE = void*;
constexpr FT_STATUS FT_OK = 0;
constexpr uint32_t FT_OPEN_BY_LOCATION = 4;
constexpr uint32_t FT_PURGE_RX_TX = 3;

// One node of the FTDI device list.
struct TFtdiDeviceInfo {
    uint32_t Flags;
    uint32_t Type;
    uint32_t ID;
    uint32_t LocId;
    char SerialNumber[16];
    char Description[64];
    FT_HANDLE ftHandle;
};

struct TFtdiBinding {
    std::atomic<void*> Module{nullptr};
    FT_STATUS (*FT_Close)(FT_HANDLE) = nullptr;
    FT_STATUS (*FT_ResetDevice)(FT_HANDLE) = nullptr;
    FT_STATUS (*FT_Read)(FT_HANDLE, void*, uint32_t, uint32_t*) = nullptr;
    FT_STATUS (*FT_Write)(FT_HANDLE, const void*, uint32_t, uint32_t*) = nullptr;
    FT_STATUS (*FT_SetTimeouts)(FT_HANDLE, uint32_t, uint32_t) = nullptr;
    FT_STATUS (*FT_GetStatus)(FT_HANDLE, uint32_t*, uint32_t*, uint32_t*) = nullptr;
    FT_STATUS (*FT_CreateDeviceInfoList)(uint32_t*) = nullptr;
    FT_STATUS (*FT_GetDeviceInfoList)(TFtdiDeviceInfo*, uint32_t*) = nullptr;
    FT_STATUS (*FT_OpenEx)(void*, uint32_t, FT_HANDLE*) = nullptr;
    FT_STATUS (*FT_Open)(int, FT_HANDLE*) = nullptr;
    FT_STATUS (*FT_SetDivisor)(FT_HANDLE, uint16_t) = nullptr;
    FT_STATUS (*FT_SetDataCharacteristics)(FT_HANDLE, uint8_t, uint8_t, uint8_t) = nullptr;
    FT_STATUS (*FT_SetFlowControl)(FT_HANDLE, uint16_t, uint8_t, uint8_t) = nullptr;
    FT_STATUS (*FT_Purge)(FT_HANDLE, uint32_t) = nullptr;
    FT_STATUS (*FT_CyclePort)(FT_HANDLE) = nullptr;

    bool Usable() const { return Module.load(std::memory_order_acquire) != nullptr; }
};

// --- the maker's USB library (every function returns 0 on success) ---
constexpr uint16_t ZDUSB_LIST_ALL = 0xFFFF;
constexpr int ZDUSB_RECORD_BYTES = 25;

struct TZdusbBinding {
    std::atomic<void*> Module{nullptr};
    int32_t (*MV_GetListDevices)(uint32_t, void*, uint32_t*) = nullptr;
    int32_t (*MV_OpenDevice)(uint16_t, const char*, int32_t*) = nullptr;
    int32_t (*MV_CloseDevice)(int32_t*) = nullptr;
    int32_t (*MV_ReadNotTimeOut)(int32_t, void*, uint32_t, uint32_t*) = nullptr;
    int32_t (*MV_Write)(int32_t, const void*, uint32_t, uint32_t*) = nullptr;
    int32_t (*MV_Purge)(int32_t, uint32_t) = nullptr;
    int32_t (*MV_SetTimeouts)(int32_t, uint32_t, uint32_t) = nullptr;

    bool Usable() const { return Module.load(std::memory_order_acquire) != nullptr; }
};

extern TFtdiBinding FtdiDriver;
extern TZdusbBinding ZdusbDriver;

// The library files: ZD_FTD2XX_LIB, else "libftd2xx.so" from the system's
// library path; ZD_ZDUSB_LIB, else "libzdusb.so" beside the program.
QString FtdiLibraryFile();
QString ZdusbLibraryFile();

// Load a library and resolve its entry points into the binding's table;
// return the module handle, or null when the library or any entry point is
// missing (the library is then unloaded again). The caller stores the handle.
void* LoadFtdiDriver();
void* LoadZdusbDriver();
// Store a loaded module (start-up), or forget and unload it (tests).
void SetFtdiModule(void* module);
void SetZdusbModule(void* module);
// Why the last load failed (dlerror's text), for the start-up log.
QString LastDriverLoadError();
