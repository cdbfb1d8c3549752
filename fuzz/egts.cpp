// Packets the developer tools print and modem images the reprogramming reads:
// any bytes give lines or a clear end, and nothing is read past the bytes given.
#include "diag/egtsprinter.h"
#include "diag/modemimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so a read past the end is caught.
    const std::vector<uint8_t> packet(data, data + size);
    for (const bool incoming : {true, false}) {
        const auto lines = FormatEgtsPacket(packet.data(), int(packet.size()), true, incoming);
        if (lines.size() < 6)
            __builtin_trap(); // the headings always come
    }

    std::FILE* image = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!image)
        return 0;
    modemimage::THeader header;
    if (modemimage::ReadHeader(image, header) == modemimage::THeaderRead::Ok) {
        modemimage::TRecord record;
        while (modemimage::ReadRecord(image, record) == modemimage::TRecordRead::Ok) {
            if (record.Data.size() != size_t(record.N) + 1)
                __builtin_trap();
            const int bytes = int(record.Data.size());
            for (int i = 0; i < modemimage::FullPieces(bytes); ++i)
                modemimage::BuildFrame(uint8_t(i), record.Data.data() + i * modemimage::PieceBytes, modemimage::PieceBytes);
        }
    }
    std::fclose(image);
    return 0;
}
