/*
 * Makes a simulated terminal visible to a driver library by naming its pseudo-terminal in the
 * environment variable for that branch. The constructor loads the drivers, starts the terminal and
 * publishes its port; Entry() then builds the device record, and Unplug() or the destructor
 * withdraws the port. The variables belong to the whole process and hold one port, so a second
 * TSimLink replaces the first one's listing.
 */
#include "simlink.h"

#include "core/link/driverbindings.h"

#include <QByteArray>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace {
// The published FTDI port and Entry() must carry the same location.
constexpr uint32_t SimLocationId = 0x2211;
}

const char* BranchName(TSimBranch branch)
{
    return branch == TSimBranch::Zdusb ? "maker" : "ftdi";
}

void TSimLink::LoadDrivers()
{
    // A binding that is already usable is kept, so later links share the loaded library.
    if (!ZdusbDriver.Usable()) {
        qputenv("ZD_ZDUSB_LIB", ZD_TEST_ZDUSB_LIB);
        SetZdusbModule(LoadZdusbDriver());
    }
    if (!FtdiDriver.Usable()) {
        qputenv("ZD_FTD2XX_LIB", ZD_TEST_FTD2XX_LIB);
        SetFtdiModule(LoadFtdiDriver());
    }
}

TSimLink::TSimLink(TSimBranch branch, TermSim::Profile profile)
    : FBranch(branch), FTerminal(std::make_unique<TermSim::Terminal>(profile)),
      FSerial(TDevEntry::SerialFromText(profile.serial))
{
    LoadDrivers();
    std::string error;
    // A throw here skips the destructor, but no port variable has been set yet.
    if (!FTerminal->Start(&error))
        throw std::runtime_error("simulator: " + error);
    const std::string path = FTerminal->SlavePath();
    if (branch == TSimBranch::Zdusb) {
        qputenv("ZDUSB_PORTS", QByteArray::fromStdString(path + "=" + profile.serial));
        qunsetenv("ZD_FAKE_FTDI_PORTS");
    } else {
        // The form is path=serial@location, with the location in decimal: 0x2211 is written as
        // 8721.
        qputenv("ZD_FAKE_FTDI_PORTS", QByteArray::fromStdString(path + "=" + profile.serial + "@" +
                                                                std::to_string(SimLocationId)));
        qunsetenv("ZDUSB_PORTS");
    }
}

TSimLink::~TSimLink()
{
    // After Unplug() this is a second Stop(), so the terminal has to accept repeated calls.
    FTerminal->Stop();
    qunsetenv("ZDUSB_PORTS");
    qunsetenv("ZD_FAKE_FTDI_PORTS");
}

TDevEntry TSimLink::Entry() const
{
    if (FBranch == TSimBranch::Ftdi) {
        TDevEntry e(std::to_string(FSerial), 0xFFFF, dkFtdi, SimLocationId);
        return e;
    }
    // The id under which the maker's library lists the simulator.
    uint32_t count = 0;
    ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, nullptr, &count);
    // The first call only asks for the count. The extra zero byte keeps the buffer non-empty when
    // the count is 0.
    std::vector<unsigned char> records(count * ZDUSB_RECORD_BYTES + 1);
    ZdusbDriver.MV_GetListDevices(ZDUSB_LIST_ALL, records.data(), &count);
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* r = records.data() + i * ZDUSB_RECORD_BYTES;
        // The id is stored low byte first: 0x34, 0x12 gives 0x1234. The serial text starts at byte
        // 4.
        const uint16_t id = static_cast<uint16_t>(r[2] | (r[3] << 8));
        const std::string serial(reinterpret_cast<const char*>(r + 4));
        if (TDevEntry::SerialFromText(serial) == FSerial)
            return TDevEntry(serial, id, dkZdusb, 0);
    }
    // Marks the test failed without stopping it, so the caller still gets an entry.
    ADD_FAILURE() << "the maker's library does not list the simulator";
    return TDevEntry(std::to_string(FSerial), 0xFFFF, dkZdusb, 0);
}

void TSimLink::Unplug()
{
    // The path is copied before Stop() because the wait below needs it afterwards.
    const std::string path = FTerminal->SlavePath();
    FTerminal->Stop();
    for (int i = 0; i < 200 && !path.empty() && access(path.c_str(), F_OK) == 0; ++i)
        usleep(5000);
    // Tests run side by side: another one's new pseudo-terminal may take the
    // freed name at once, so the port also leaves the libraries' lists.
    qunsetenv("ZDUSB_PORTS");
    qunsetenv("ZD_FAKE_FTDI_PORTS");
}
