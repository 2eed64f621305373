// EnDdsImageFileWriter: the bytes of an uncompressed 32-bit DirectDraw Surface (one level; one face or a full cube),
// the form in which render targets read back from the device are stored.
#pragma once

#include "core/ZrTypes.h"

#include <vector>

namespace EnDdsImageFileWriter
{
// faces is 1 or 6; pixels holds faces * width * height BGRA texels, face after face. Empty for bad sizes.
std::vector<u8> BuildUncompressed(u32 width, u32 height, u32 faces, const u8* pixels);
} // namespace EnDdsImageFileWriter
