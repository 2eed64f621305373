// ZrDxt1Mean: the mean colour of a DXT1 file's top level, for drawing tests that check a textured surface over whole
// texture periods against its lit colour: every block's four colours decoded as the format defines them.
#pragma once

#include "platform/ZrTypes.h"
#include "tools/ZrToolFiles.h"

#include <algorithm>
#include <cstring>
#include <string>

// Channels 0..1 in red, green, blue order; false when the file is missing or no DXT1 file.
inline bool ZrMeanDxt1(const std::string& file, f32 mean[3])
{
    std::string bytes;
    if (!ZrToolReadFile(file.c_str(), &bytes) || bytes.size() < 128)
        return false;
    const u8* p = reinterpret_cast<const u8*>(bytes.data());
    const u32 height = p[12] | p[13] << 8 | p[14] << 16 | u32(p[15]) << 24;
    const u32 width = p[16] | p[17] << 8 | p[18] << 16 | u32(p[19]) << 24;
    const size_t blocks = size_t(std::max(1u, width / 4)) * std::max(1u, height / 4);
    if (std::memcmp(p + 84, "DXT1", 4) != 0 || bytes.size() < 128 + blocks * 8)
        return false;
    f64 sum[3] = {};
    for (size_t b = 0; b < blocks; ++b) {
        const u8* block = p + 128 + b * 8;
        const u16 c0 = u16(block[0] | block[1] << 8), c1 = u16(block[2] | block[3] << 8);
        f64 colours[4][3];
        for (u32 i = 0; i < 2; ++i) {
            const u16 c = i ? c1 : c0;
            colours[i][0] = ((c >> 11) & 31) / 31.0;
            colours[i][1] = ((c >> 5) & 63) / 63.0;
            colours[i][2] = (c & 31) / 31.0;
        }
        for (u32 k = 0; k < 3; ++k) {
            if (c0 > c1) {
                colours[2][k] = (2 * colours[0][k] + colours[1][k]) / 3;
                colours[3][k] = (colours[0][k] + 2 * colours[1][k]) / 3;
            } else {
                colours[2][k] = (colours[0][k] + colours[1][k]) / 2;
                colours[3][k] = 0.0;
            }
        }
        const u32 indices = block[4] | block[5] << 8 | block[6] << 16 | u32(block[7]) << 24;
        for (u32 t = 0; t < 16; ++t)
            for (u32 k = 0; k < 3; ++k)
                sum[k] += colours[(indices >> (2 * t)) & 3][k];
    }
    for (u32 k = 0; k < 3; ++k)
        mean[k] = f32(sum[k] / (f64(blocks) * 16));
    return true;
}
