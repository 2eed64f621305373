// ZrFxRenderer: the draw list's text form, the same whichever renderer draws it.
#include "platform/flash/ZrFxRenderer.h"

#include <cmath>
#include <cstdio>

namespace
{
long Px(f32 value) { return std::lround(value); }

std::string Turned(const ZrFxDrawItem& item)
{
    if (!item.m_bTransformed)
        return std::string();
    char text[32];
    std::snprintf(text, sizeof text, " rot=%ld",
                  std::lround(std::atan2(item.m_afTransform[1], item.m_afTransform[0]) * 180.0 / 3.14159265358979));
    return text;
}

// One Sutherland-Hodgman step: the polygon's part where side(corner) >= 0.
template <typename Side>
u32 Cut(const ZrFxCorner* in, u32 count, ZrFxCorner* out, Side side)
{
    u32 kept = 0;
    for (u32 i = 0; i < count; ++i) {
        const ZrFxCorner& a = in[i];
        const ZrFxCorner& b = in[(i + 1) % count];
        const f32 sa = side(a), sb = side(b);
        if (sa >= 0)
            out[kept++] = a;
        if ((sa >= 0) != (sb >= 0)) {
            const f32 t = sa / (sa - sb);
            out[kept++] = {a.m_fX + (b.m_fX - a.m_fX) * t, a.m_fY + (b.m_fY - a.m_fY) * t,
                           a.m_fU + (b.m_fU - a.m_fU) * t, a.m_fV + (b.m_fV - a.m_fV) * t};
        }
    }
    return kept;
}
} // namespace

void ZrFxDrawItem::Rotate(f32 degrees, f32 pivotX, f32 pivotY)
{
    const f64 radians = f64(degrees) * 3.14159265358979 / 180.0;
    const f32 c = static_cast<f32>(std::cos(radians)), s = static_cast<f32>(std::sin(radians));
    // R(p) = pivot + M (p - pivot), M = [c -s; s c], applied after the current transform.
    const f32* t = m_afTransform;
    const f32 a = c * t[0] - s * t[1], b = s * t[0] + c * t[1];
    const f32 cc = c * t[2] - s * t[3], d = s * t[2] + c * t[3];
    const f32 ex = t[4] - pivotX, fy = t[5] - pivotY;
    const f32 e = pivotX + c * ex - s * fy, f = pivotY + s * ex + c * fy;
    m_afTransform[0] = a, m_afTransform[1] = b, m_afTransform[2] = cc, m_afTransform[3] = d;
    m_afTransform[4] = e, m_afTransform[5] = f;
    m_bTransformed = true;
}

u32 ZrFxTransformAndClip(const ZrFxDrawItem& item, f32 x0, f32 y0, f32 x1, f32 y1, f32 u0, f32 v0, f32 u1, f32 v1,
                         f32 clipX0, f32 clipY0, f32 clipX1, f32 clipY1, ZrFxCorner* out)
{
    const f32* t = item.m_afTransform;
    const f32 xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1}, us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    // Each of the four cuts adds at most one corner.
    ZrFxCorner a[ZR_FX_MAX_CORNERS], b[ZR_FX_MAX_CORNERS];
    for (u32 i = 0; i < 4; ++i)
        a[i] = {t[0] * xs[i] + t[2] * ys[i] + t[4], t[1] * xs[i] + t[3] * ys[i] + t[5], us[i], vs[i]};
    u32 n = Cut(a, 4, b, [&](const ZrFxCorner& p) { return p.m_fX - clipX0; });
    n = Cut(b, n, a, [&](const ZrFxCorner& p) { return clipX1 - p.m_fX; });
    n = Cut(a, n, b, [&](const ZrFxCorner& p) { return p.m_fY - clipY0; });
    n = Cut(b, n, out, [&](const ZrFxCorner& p) { return clipY1 - p.m_fY; });
    return n >= 3 ? n : 0;
}

std::string ZrFxDrawList::ToLines() const
{
    std::string out;
    char line[256];
    for (const ZrFxDrawItem& item : m_aItems) {
        switch (item.m_eKind) {
        case ZrFxDrawItem::KIND_RECT:
            std::snprintf(line, sizeof line, "RECT %ld %ld %ld %ld #%08X", Px(item.m_fX), Px(item.m_fY),
                          Px(item.m_fWidth), Px(item.m_fHeight), item.m_uColor);
            out += line + Turned(item) + "\n";
            break;
        case ZrFxDrawItem::KIND_IMAGE:
            out += "IMAGE " + item.m_strName;
            std::snprintf(line, sizeof line, " %ld %ld %ld %ld", Px(item.m_fX), Px(item.m_fY), Px(item.m_fWidth),
                          Px(item.m_fHeight));
            out += line;
            // A strip's frame: the slice drawn, in thousandths of the texture's width.
            if (item.m_fU0 != 0.0f || item.m_fU1 != 1.0f) {
                std::snprintf(line, sizeof line, " u=%ld..%ld", Px(item.m_fU0 * 1000.0f), Px(item.m_fU1 * 1000.0f));
                out += line;
            }
            out += Turned(item) + "\n";
            break;
        case ZrFxDrawItem::KIND_TEXT:
            out += "TEXT \"" + item.m_strName + "\"";
            std::snprintf(line, sizeof line, " %ld %ld %upx ink=%d..%d", Px(item.m_fX), Px(item.m_fY),
                          item.m_uPixelSize, item.m_iInkX0, item.m_iInkX1);
            out += line + Turned(item) + "\n";
            break;
        default: break; // clips shape the drawing, not the lines
        }
    }
    return out;
}

bool ZrFxDrawList::Project(f32 stageX, f32 stageY, f32 targetWidth, f32 targetHeight, f32& x, f32& y, f32& depth,
                           f32& w) const
{
    const f32* m = m_afToClip;
    const f32 clipX = stageX * m[0] + stageY * m[4] + m[12];
    const f32 clipY = stageX * m[1] + stageY * m[5] + m[13];
    const f32 clipZ = stageX * m[2] + stageY * m[6] + m[14];
    w = stageX * m[3] + stageY * m[7] + m[15];
    if (!(w > 0.0f))
        return false;
    x = (clipX / w * 0.5f + 0.5f) * targetWidth;
    y = (0.5f - clipY / w * 0.5f) * targetHeight;
    depth = clipZ / w;
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(depth);
}
