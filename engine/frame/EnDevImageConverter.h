// EnDevImageConverter: the full image converter's per-texel machinery: converting pixel data between formats,
// level by level and face by face, through one routine chosen per call.
#pragma once

#include "core/ZrTypes.h"

class EnPixelData;
class EnPixelFormat;

// For one format: the mask, shift and loss (8 minus the bits) of red, green, blue and alpha; loss 8 when absent.
struct EnChannelMasks
{
    explicit EnChannelMasks(const EnPixelFormat& kFormat);

    u32 m_auMask[4];
    u32 m_auShift[4];
    u32 m_auLoss[4];
    u32 m_auBits[4];
};

class EnDevImageConverter
{
public:
    // Converts level iLevel of every face (every level of the source when -1) from the source's format into the
    // destination's existing storage; false when the sizes, faces or levels differ or no routine fits.
    static bool ConvertPixelDataFormat(EnPixelData& kDest, const EnPixelData& kSource, i32 iLevel);
};
