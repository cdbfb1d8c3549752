/*
 * Opens the two USB driver libraries with dlopen, fills their function tables and publishes each
 * table through its module handle. A load function writes the entry points and returns the handle
 * without storing it; the matching Set function stores it, and from then on Usable() is true. A
 * load that fails leaves its reason in one text shared by both libraries.
 */
#include "core/link/driverbindings.h"

#include <QCoreApplication>
#include <dlfcn.h>
#include <mutex>

TFtdiBinding FtdiDriver;
TZdusbBinding ZdusbDriver;

namespace {

std::mutex LoadErrorLock;
QString LoadError;

void NoteError(const QString& text)
{
    std::lock_guard<std::mutex> guard(LoadErrorLock);
    LoadError = text;
}

template <class F>
bool Resolve(void* module, const char* name, F& target)
{
    void* p = dlsym(module, name);
    if (!p) {
        NoteError(QStringLiteral("%1: entry point %2 is missing").arg(QString::fromLocal8Bit(dlerror()), name));
        return false;
    }
    target = reinterpret_cast<F>(p);
    return true;
}

void* Open(const QString& file)
{
    // RTLD_NOW binds undefined functions here, so a library that lacks one fails at load and not
    // at its first call.
    void* module = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        NoteError(QString::fromLocal8Bit(dlerror()));
    return module;
}

// Clears the handle before dlclose, so Usable() is already false when the code goes away; a second
// call finds null and does nothing. The table keeps its old pointers.
void Unload(std::atomic<void*>& slot)
{
    if (void* old = slot.exchange(nullptr))
        dlclose(old);
}

} // namespace

QString FtdiLibraryFile()
{
    const QString named = qEnvironmentVariable("ZD_FTD2XX_LIB");
    return named.isEmpty() ? QStringLiteral("libftd2xx.so") : named;
}

QString ZdusbLibraryFile()
{
    const QString named = qEnvironmentVariable("ZD_ZDUSB_LIB");
    if (!named.isEmpty())
        return named;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/libzdusb.so");
}

void* LoadFtdiDriver()
{
    void* m = Open(FtdiLibraryFile());
    if (!m)
        return nullptr;
    TFtdiBinding& b = FtdiDriver;
    // The chain stops at the first missing name, so that is the one the error text reports.
    const bool ok = Resolve(m, "FT_Close", b.FT_Close) && Resolve(m, "FT_ResetDevice", b.FT_ResetDevice) &&
                    Resolve(m, "FT_Read", b.FT_Read) && Resolve(m, "FT_Write", b.FT_Write) &&
                    Resolve(m, "FT_SetTimeouts", b.FT_SetTimeouts) && Resolve(m, "FT_GetStatus", b.FT_GetStatus) &&
                    Resolve(m, "FT_CreateDeviceInfoList", b.FT_CreateDeviceInfoList) &&
                    Resolve(m, "FT_GetDeviceInfoList", b.FT_GetDeviceInfoList) && Resolve(m, "FT_OpenEx", b.FT_OpenEx) &&
                    Resolve(m, "FT_Open", b.FT_Open) && Resolve(m, "FT_SetDivisor", b.FT_SetDivisor) &&
                    Resolve(m, "FT_SetDataCharacteristics", b.FT_SetDataCharacteristics) &&
                    Resolve(m, "FT_SetFlowControl", b.FT_SetFlowControl) && Resolve(m, "FT_Purge", b.FT_Purge) &&
                    Resolve(m, "FT_CyclePort", b.FT_CyclePort);
    if (!ok) {
        dlclose(m);
        return nullptr;
    }
    return m;
}

void* LoadZdusbDriver()
{
    void* m = Open(ZdusbLibraryFile());
    if (!m)
        return nullptr;
    TZdusbBinding& b = ZdusbDriver;
    const bool ok = Resolve(m, "MV_GetListDevices", b.MV_GetListDevices) &&
                    Resolve(m, "MV_OpenDevice", b.MV_OpenDevice) && Resolve(m, "MV_CloseDevice", b.MV_CloseDevice) &&
                    Resolve(m, "MV_ReadNotTimeOut", b.MV_ReadNotTimeOut) && Resolve(m, "MV_Write", b.MV_Write) &&
                    Resolve(m, "MV_Purge", b.MV_Purge) && Resolve(m, "MV_SetTimeouts", b.MV_SetTimeouts);
    if (!ok) {
        dlclose(m);
        return nullptr;
    }
    return m;
}

void SetFtdiModule(void* module)
{
    // The release store pairs with the acquire load in Usable(): a thread that sees the handle
    // also sees the pointers written before it.
    if (module)
        FtdiDriver.Module.store(module, std::memory_order_release);
    else
        Unload(FtdiDriver.Module);
}

void SetZdusbModule(void* module)
{
    if (module)
        ZdusbDriver.Module.store(module, std::memory_order_release);
    else
        Unload(ZdusbDriver.Module);
}

QString LastDriverLoadError()
{
    // A successful load does not clear the text, so it has meaning only after a load returned
    // null.
    std::lock_guard<std::mutex> guard(LoadErrorLock);
    return LoadError;
}
