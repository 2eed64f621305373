// ZrInkMeasure: what the drawn GUI tests measure of text: FreeType's ink width of a text through the movie player's
// own text engine, and the columns a picture holds ink in over a background colour.
#pragma once

#include "engine/frame/EnPixelData.h"
#include "platform/flash/ZrFxText.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// FreeType's ink width of the text at the pixel size, with the same font as the player.
inline u32 ZrTestInkWidth(ZrFxTextEngine& engine, const std::shared_ptr<const std::string>& font,
                          const std::u32string& text, u32 pixelSize)
{
    const i32 face = engine.GetFace("DejaVuSans", font);
    if (face < 0)
        return 0;
    ZrFxDrawItem item;
    std::vector<ZrFxGlyphQuad> quads;
    engine.LayoutRun(face, false, pixelSize, text, 0, 0, 2000, 100, ZrFxTextEngine::ALIGN_LEFT, item, quads);
    return static_cast<u32>(item.m_iInkX1 - item.m_iInkX0);
}

// Whether the pixel at x, y has a channel more than reach/255 away from the colour (0xRRGGBB).
inline bool ZrTestAwayFrom(const EnPixelData* picture, u32 x, u32 y, u32 rgb, u32 reach)
{
    const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
    return u32(std::abs(p[2] - int(rgb >> 16 & 0xFF))) > reach || u32(std::abs(p[1] - int(rgb >> 8 & 0xFF))) > reach ||
           u32(std::abs(p[0] - int(rgb & 0xFF))) > reach;
}

// The first and last column within x0..x1, y0..y1 that hold ink over the background (0xRRGGBB): a pixel with any
// channel more than reach/255 away from it (at 40 the glyphs' antialiased edges count as far as FreeType's bitmaps
// reach); false when none does.
inline bool ZrTestInkedColumns(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32 background, u32& first,
                               u32& last, u32 reach = 40)
{
    bool any = false;
    for (u32 x = x0; x < x1; ++x)
        for (u32 y = y0; y < y1; ++y)
            if (ZrTestAwayFrom(picture, x, y, background, reach)) {
                first = any ? first : x;
                last = x;
                any = true;
                break;
            }
    return any;
}

// The first and last line of the box that hold ink over the background, as ZrTestInkedColumns finds columns.
inline bool ZrTestInkedLines(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32 background, u32& first,
                             u32& last, u32 reach = 40)
{
    bool any = false;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x)
            if (ZrTestAwayFrom(picture, x, y, background, reach)) {
                first = any ? first : y;
                last = y;
                any = true;
                break;
            }
    return any;
}

// The pixels of the box within 24/255 of the colour (0xRRGGBB) in every channel.
inline u32 ZrTestCountNear(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32 rgb)
{
    u32 count = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = x0; x < x1; ++x)
            count += ZrTestAwayFrom(picture, x, y, rgb, 24) ? 0u : 1u;
    return count;
}
