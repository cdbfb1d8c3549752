/*
 * Formats and scans C-style text with the calling thread held in the C locale, so a number keeps
 * its decimal point. Both functions first put a TCLocaleScope on the stack, and its destructor
 * gives the thread its earlier locale back on every way out.
 */
#include "core/services/textformat.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <locale.h>

namespace {

// Switches the calling thread to the C locale for its lifetime; the process
// locale (which Qt sets from the environment) stays as it is for others.
class TCLocaleScope {
public:
    TCLocaleScope() : FPrevious(CLocale() ? uselocale(CLocale()) : nullptr) {}
    ~TCLocaleScope()
    {
        if (FPrevious)
            uselocale(FPrevious);
    }
    TCLocaleScope(const TCLocaleScope&) = delete;
    TCLocaleScope& operator=(const TCLocaleScope&) = delete;

private:
    static locale_t CLocale()
    {
        // Made once, on first use, and kept for the life of the process.
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c;
    }
    locale_t FPrevious;
};

}   // namespace

std::string FormatPrintf(const char* format, ...)
{
    const TCLocaleScope cLocale;
    char small[512];
    va_list args;
    va_start(args, format);
    va_list again;
    // vsnprintf uses up its argument list, so a second pass needs a copy taken beforehand.
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        va_end(again);
        return out;
    }
    // The returned length leaves out the terminator: 511 still fits in small, 512 needs the second
    // pass.
    if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        out.resize(static_cast<size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, format, again);
    }
    va_end(again);
    return out;
}

int ScanC(const char* text, const char* format, ...)
{
    const TCLocaleScope cLocale;
    va_list args;
    va_start(args, format);
    const int n = std::vsscanf(text ? text : "", format, args);
    va_end(args);
    return n;
}
