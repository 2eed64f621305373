// ZrJpegWriter: encodes packed 8-bit RGB rows as a JPEG file through libjpeg-turbo, the one place that calls it.
#pragma once

#include "core/ZrPath.h"

class ZrJpegWriter
{
public:
    // Rows top to bottom, 3 bytes a pixel; false (logged) when the encoder or the file fails.
    static bool Write(const ZrPath& path, const u8* rgb, u32 width, u32 height, u32 quality = 90);
};
