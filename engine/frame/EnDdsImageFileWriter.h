// EnDdsImageFileWriter: the bytes of DirectDraw Surface files: uncompressed 32-bit images (render targets read back
// from the device) and, from pixel data, mip chains and cube maps uncompressed or block-compressed (DXT1, DXT3, DXT5
// through libsquish) for the art generators and the baker.
#pragma once

#include "core/ZrTypes.h"

#include <vector>

class EnPixelData;

namespace EnDdsImageFileWriter
{
// faces is 1 or 6; pixels holds faces * width * height BGRA texels, face after face. Empty for bad sizes.
std::vector<u8> BuildUncompressed(u32 width, u32 height, u32 faces, const u8* pixels);

// Stored formats of Build.
enum EStored : u32
{
    STORED_BGRA32 = 0,
    STORED_DXT1 = 1,
    STORED_DXT3 = 2,
    STORED_DXT5 = 3,
};
// Every level and face of RGBA32 pixel data (one face or six) in the stored format; empty for other formats, bad
// sizes or face counts. fast fits block colours along the range of each block's colours (about ten times quicker,
// a little less exact), for generated art; otherwise the slower cluster fit.
std::vector<u8> Build(const EnPixelData& image, u32 stored, bool fast = false);
// Build written to a file through the engine's file layer; false (and a log line) when it cannot be written.
bool WriteFile(const char* path, const EnPixelData& image, u32 stored);
} // namespace EnDdsImageFileWriter
