#pragma once
// The terminals the tool sees on USB, and their firmware version texts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A terminal's version text taken apart: "JUNT-12.12;" is the model tag JUNT,
// the number 1212 and the suffix ";".
struct TFirmwareVersion {
    std::string Family;  // model tag; "unk" for "Unknown"; "LOCK" for a protected terminal
    std::string Suffix;  // what follows the number, trimmed, case kept
    uint16_t Number = 0; // major * 100 + minor; 1 for "Unknown"; 0 until parsed

    bool ParseVersion(const std::string& text);
    std::string VersionToString() const;
};

enum TDriverKind : int32_t { dkFtdi = 0, dkZdusb = 1, dkNone = 2 };

using TFtHandle = void*;

// One terminal seen on USB. Destroying it does not close a driver handle:
// callers close first.
struct TDevEntry {
    int32_t Serial = -1;
    uint16_t DeviceId = 0xFFFF;
    bool Missing = false;
    TFirmwareVersion Firmware;
    int32_t DriverKind = dkNone;
    TFtHandle FtHandle = nullptr;
    int32_t ZdusbHandle = 0;
    uint32_t LocationId = 0;

    TDevEntry() = default;
    TDevEntry(const std::string& serialText, uint16_t deviceId, int32_t driverKind, uint32_t locationId);

    // Serial from the driver's text: a whole decimal number, else -1.
    static int32_t SerialFromText(const std::string& text);
};

using TDevList = std::vector<std::unique_ptr<TDevEntry>>;

// Text forms of the serial number: "%07d" for panels, folders and files.
std::string SerialText7(int32_t serial);
