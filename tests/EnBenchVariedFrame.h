// A check for benchmarks that time a drawn frame: a picture of one flat colour (nothing drawn, or a device that
// draws nothing) would time nothing, so the benchmark skips unless enough of its samples differ from the first pixel.
#pragma once

#include "engine/frame/EnPixelData.h"
#include "platform/ZrTypes.h"

#include <cstddef>
#include <cstring>

// True when at least 100 of the pixels on a 20-pixel grid differ in colour from the picture's first pixel.
inline bool EnBenchFrameIsVaried(const EnPixelData* pkShot)
{
    u32 uVaried = 0;
    for (u32 y = 0; pkShot && y < pkShot->GetHeight(); y += 20)
        for (u32 x = 0; x < pkShot->GetWidth(); x += 20)
            uVaried += std::memcmp(pkShot->GetPixels() + (size_t(y) * pkShot->GetWidth() + x) * 4,
                                   pkShot->GetPixels(), 3) != 0;
    return uVaried >= 100;
}
