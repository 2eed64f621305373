// ZrCrestOutline: each shape's half width by row, and the bands that draw it.
#include "gui/ZrCrestOutline.h"

#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr f32 HALF_PI = 1.57079633f;

// A circle's half width at height t of its diameter 1.
f32 Round(f32 t)
{
    const f32 d = 2.0f * t - 1.0f;
    return 0.5f * std::sqrt(std::max(0.0f, 1.0f - d * d));
}

// The distance from the nearer of the top and bottom edges, 0 to 0.5.
f32 FromEdge(f32 t)
{
    return 0.5f - std::fabs(t - 0.5f);
}
} // namespace

f32 ZrCrestOutline::HalfWidth(u32 shape, f32 t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    f32 half = 0.5f;
    switch (shape) {
    case 0: // shield: straight sides, then curving to a point
        half = t < 0.55f ? 0.5f : 0.5f * std::cos((t - 0.55f) / 0.45f * HALF_PI);
        break;
    case 1: // round
        half = Round(t);
        break;
    case 3: // diamond
        half = 1.0f - std::fabs(2.0f * t - 1.0f);
        half *= 0.5f;
        break;
    case 4: // pennant: a point at the bottom
        half = 0.5f * (1.0f - t);
        break;
    case 5: // hexagon, points at the top and bottom
        half = 0.5f * std::min(1.0f, FromEdge(t) / 0.25f);
        break;
    case 6: // crest: straight sides, then narrowing to a flat foot
        half = t < 0.35f ? 0.5f : 0.5f - 0.4f * std::pow((t - 0.35f) / 0.65f, 2.0f);
        break;
    case 7: // banner: narrowing downwards
        half = 0.5f - 0.2f * t;
        break;
    case 8: // oval, narrower than round
        half = 0.76f * Round(t);
        break;
    case 9: // triangle, its point at the top
        half = 0.5f * t;
        break;
    case 10: // octagon: the corners cut
        half = 0.5f - std::max(0.0f, 0.15f - FromEdge(t));
        break;
    case 11: // arch: a half circle over straight sides
        half = t < 0.5f ? 0.5f * std::sqrt(std::max(0.0f, 1.0f - std::pow((0.5f - t) / 0.5f, 2.0f))) : 0.5f;
        break;
    case 12: { // badge: rounded corners
        constexpr f32 r = 0.15f;
        const f32 d = FromEdge(t);
        half = d < r ? 0.5f - r + std::sqrt(std::max(0.0f, r * r - (r - d) * (r - d))) : 0.5f;
        break;
    }
    case 13: // star: the top point, the arms, the waist, the feet
        if (t < 0.38f)
            half = 0.12f * t / 0.38f;
        else if (t < 0.46f)
            half = 0.5f;
        else if (t < 0.7f)
            half = 0.5f - 0.3f * (t - 0.46f) / 0.24f;
        else
            half = 0.2f + 0.22f * (t - 0.7f) / 0.3f;
        break;
    case 14: // scroll: rolled ends wider than the sheet
        half = t < 0.12f || t > 0.88f ? 0.5f : 0.4f;
        break;
    case 15: // tower: the battlements and the foot wider than the wall
        half = t < 0.16f || t > 0.86f ? 0.5f : 0.36f;
        break;
    default: // square, and a value past the sixteen
        break;
    }
    return std::clamp(half, 0.0f, 0.5f);
}

bool ZrCrestOutline::MakeBands(ZrFxMovieView& view, u32 parent, const std::string& name, i32* bands)
{
    ZrFxMovieDef::Template plain;
    plain.m_strKind = "Shape";
    bool made = true;
    for (u32 i = 0; i < BANDS; ++i) {
        bands[i] = view.CreateNode(static_cast<i32>(parent), i ? name + std::to_string(i) : name, plain, 0, 0,
                                   0.001f, 0.001f);
        if (bands[i] >= 0)
            view.SetNodeVisible(static_cast<u32>(bands[i]), false);
        else
            made = false;
    }
    return made;
}

void ZrCrestOutline::Fill(ZrFxMovieView& view, const i32* bands, u32 shape, const Area& area, u32 rgba, bool shown)
{
    const f32 top = area.m_fY + area.m_fInset, height = area.m_fH - 2.0f * area.m_fInset;
    const f32 middle = area.m_fX + area.m_fW / 2;
    for (u32 i = 0; i < BANDS; ++i) {
        if (bands[i] < 0)
            continue;
        const u32 node = static_cast<u32>(bands[i]);
        f32 y0 = top + height * static_cast<f32>(i) / BANDS, y1 = top + height * static_cast<f32>(i + 1) / BANDS;
        // The band is as wide as the shape at its middle row, less the inset on each side.
        const f32 t = area.m_fH > 0 ? ((y0 + y1) / 2 - area.m_fY) / area.m_fH : 0.0f;
        const f32 half = HalfWidth(shape, t) * area.m_fW - area.m_fInset;
        f32 x0 = std::max(middle - half, area.m_fClipX0), x1 = std::min(middle + half, area.m_fClipX1);
        y0 = std::max(y0, area.m_fClipY0);
        y1 = std::min(y1, area.m_fClipY1);
        const bool drawn = shown && height > 0 && half > 0 && x1 > x0 && y1 > y0;
        if (drawn) {
            view.SetNodeLocal(node, x0, y0, x1 - x0, y1 - y0);
            view.SetNodeFill(node, true, rgba);
        }
        view.SetNodeVisible(node, drawn);
    }
}
