// Configuration texts from files, servers, the database and terminals, put
// into the main window by the configuration decoder.
#include "window.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TGpsConfForm& form = FuzzWindow();
    form.ApplyConfigText(std::string_view(reinterpret_cast<const char*>(data), size));
    ForgetFuzzLog(form);
    return 0;
}
