// EnDdsImageFileWriter: the DDS header fields the reader checks, then the texels.
#include "engine/frame/EnDdsImageFileWriter.h"

#include <cstring>

std::vector<u8> EnDdsImageFileWriter::BuildUncompressed(u32 width, u32 height, u32 faces, const u8* pixels)
{
    constexpr u32 HEADER = 128;
    if (width == 0 || height == 0 || (faces != 1 && faces != 6) || width > 16384 || height > 16384)
        return {};
    const u64 bytes = u64(width) * height * 4 * faces;
    std::vector<u8> out(HEADER + bytes, 0);
    auto put = [&out](u32 offset, u32 value) { std::memcpy(out.data() + offset, &value, 4); };
    put(0, 0x20534444); // "DDS "
    put(4, 124);
    put(8, 0x1007 | 0x8); // caps, height, width, pixel format, pitch
    put(12, height);
    put(16, width);
    put(20, width * 4);
    put(76, 32);
    put(80, 0x41); // RGB with alpha
    put(88, 32);
    put(92, 0xFF0000);
    put(96, 0xFF00);
    put(100, 0xFF);
    put(104, 0xFF000000);
    put(108, faces == 6 ? 0x1000 | 0x8 : 0x1000); // texture, complex for a cube
    put(112, faces == 6 ? 0x200 | 0xFC00 : 0);    // cube map with all six faces
    if (pixels)
        std::memcpy(out.data() + HEADER, pixels, bytes);
    return out;
}
