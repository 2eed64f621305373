// EnPixelRecord: the part of the scene-file record that pixel images share (pixel data and persistent texture
// data): the format, the palette link, the level count, the bytes per pixel and each level's width, height and
// offset; and the palette's link and registration.
#pragma once

#include "engine/main/EnObject.h"

class EnPixelFormat;

class EnPixelRecord
{
public:
    // The tables hold uLevels entries each; nothing is read from them when uLevels is 0.
    static void SaveHead(EnStream& kStream, const EnPixelFormat& kFormat, EnObject* pkPalette, u32 uLevels,
                         u32 uBytesPerPixel, const u32* puWidths, const u32* puHeights, const u32* puOffsets);
    // Only a palette: a damaged file naming the image itself or another texture here would make equality recurse
    // for ever.
    static EnObject* LinkPalette(EnStream& kStream);
    static bool RegisterStreamables(EnObject* pkImage, EnObject* pkPalette, EnStream& kStream);
};
