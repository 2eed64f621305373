// ZrFxRenderer: the draw list's text form, the same whichever renderer draws it.
#include "platform/flash/ZrFxRenderer.h"

#include <algorithm>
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

const std::string& ZrFxDrawItem::GetText() const
{
    static const std::string s_strNone;
    return m_spText ? *m_spText : s_strNone;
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
            out += "TEXT \"" + item.GetText() + "\"";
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

void ZrFxDrawList::Prepare(ZrFxTexture* atlas, f32 whiteU, f32 whiteV)
{
    m_aVertices.clear();
    m_aIndices.clear();
    m_aCommands.clear();
    m_aClips.assign(1, {-1e9f, -1e9f, 1e9f, 1e9f});
    // The command the next shape goes into: a new one when the texture or the mode changes, or when 16-bit indices
    // would no longer reach.
    auto command = [&](ZrFxTexture* texture, bool image, u32 corners) -> ZrFxDrawCommand& {
        if (m_aCommands.empty() || m_aCommands.back().m_pTexture != texture || m_aCommands.back().m_bImage != image ||
            m_aCommands.back().m_uVertexCount + corners > 0xFFFFu) {
            ZrFxDrawCommand next;
            next.m_pTexture = texture;
            next.m_bImage = image;
            next.m_uFirstVertex = static_cast<u32>(m_aVertices.size());
            next.m_uFirstIndex = static_cast<u32>(m_aIndices.size());
            m_aCommands.push_back(next);
        }
        return m_aCommands.back();
    };
    // A 3D list's corners go to target fractions; a shape with a corner behind the eye goes whole.
    auto place = [&](ZrFxVertex& v) {
        if (!m_b3D)
            return true;
        f32 x, y, depth, w;
        if (!Project(v.m_fX, v.m_fY, 1.0f, 1.0f, x, y, depth, w))
            return false;
        v.m_fX = x, v.m_fY = y, v.m_fZ = depth, v.m_fRhw = 1.0f / w;
        return true;
    };
    // The corners as a fan of triangles; an upright quad (top-left, top-right, bottom-right, bottom-left) split along
    // its other diagonal, as the device has always drawn it.
    auto shape = [&](ZrFxTexture* texture, bool image, bool glyph, const ZrFxCorner* corners, u32 count, u32 colour,
                     bool upright) {
        if (count < 3)
            return;
        ZrFxDrawCommand& into = command(texture, image, count);
        const size_t first = m_aVertices.size();
        for (u32 i = 0; i < count; ++i) {
            ZrFxVertex v{corners[i].m_fX, corners[i].m_fY, 0.0f, 1.0f, corners[i].m_fU, corners[i].m_fV, colour};
            if (!place(v)) {
                m_aVertices.resize(first);
                return;
            }
            m_aVertices.push_back(v);
        }
        const u16 base = static_cast<u16>(first - into.m_uFirstVertex);
        if (upright)
            m_aIndices.insert(m_aIndices.end(), {base, static_cast<u16>(base + 1), static_cast<u16>(base + 3),
                                                 static_cast<u16>(base + 1), static_cast<u16>(base + 2),
                                                 static_cast<u16>(base + 3)});
        else
            for (u32 i = 1; i + 1 < count; ++i)
                m_aIndices.insert(m_aIndices.end(), {base, static_cast<u16>(base + i), static_cast<u16>(base + i + 1)});
        into.m_uVertexCount += count;
        into.m_uIndexCount += 3 * (count - 2);
        ++into.m_uShapes;
        into.m_uGlyphs += glyph ? 1 : 0;
    };
    // A glyph of a 3D list on a plane facing the target that projects thinner than a pixel (a row's hyphen on a panel
    // seen smaller than its stage) covers the whole pixel it stands on that way: between the pixel centres it drew
    // nothing on every other row. Every other glyph, a side the clip cut, and a pixel whose centre lies outside the
    // clip keep the projected corners, so the glyphs' ink stays where it was.
    auto widened = [&](ZrFxTexture* texture, const ZrFxCorner* corners, const Clip& clip, bool cutX, bool cutY,
                       u32 colour) {
        const f32 tw = m_fTargetWidth, th = m_fTargetHeight;
        if (!m_b3D || !(tw > 0.0f) || !(th > 0.0f))
            return false;
        f32 px[4], py[4], depth[4], w[4];
        // The top-left and bottom-right corners first: most glyphs are a pixel or more both ways.
        for (u32 i : {0u, 2u})
            if (!Project(corners[i].m_fX, corners[i].m_fY, tw, th, px[i], py[i], depth[i], w[i]))
                return false;
        const bool thinX = !cutX && px[2] - px[0] < 1.0f, thinY = !cutY && py[2] - py[0] < 1.0f;
        if (!thinX && !thinY)
            return false;
        for (u32 i : {1u, 3u})
            if (!Project(corners[i].m_fX, corners[i].m_fY, tw, th, px[i], py[i], depth[i], w[i]))
                return false;
        constexpr f32 EDGE = 0.01f;
        if (std::fabs(py[0] - py[1]) > EDGE || std::fabs(py[2] - py[3]) > EDGE || std::fabs(px[0] - px[3]) > EDGE ||
            std::fabs(px[1] - px[2]) > EDGE || !(px[1] > px[0]) || !(py[3] > py[0]))
            return false;
        // The pixel holding the glyph's middle, taken only when its centre lies within the clip.
        auto whole = [&](f32& lo, f32& hi, f32 clipLo, f32 clipHi) {
            const f32 pixel = std::floor((lo + hi) * 0.5f);
            if (!(pixel + 0.5f >= clipLo && pixel + 0.5f <= clipHi))
                return;
            lo = pixel, hi = pixel + 1.0f;
        };
        // A clip's edge on the target, projected as the glyph's corners are (an open side stands at 1e9 stage
        // pixels: unbounded).
        auto edge = [&](f32 stageX, f32 stageY, bool alongX, bool open, f32 unbounded) {
            f32 x, y, d, q;
            if (open || !Project(stageX, stageY, tw, th, x, y, d, q))
                return unbounded;
            return alongX ? x : y;
        };
        f32 left = px[0], right = px[2], top = py[0], bottom = py[2];
        if (thinX)
            whole(left, right, edge(clip.m_fX0, corners[0].m_fY, true, clip.m_fX0 < -1e8f, -1e30f),
                  edge(clip.m_fX1, corners[0].m_fY, true, clip.m_fX1 > 1e8f, 1e30f));
        if (thinY)
            whole(top, bottom, edge(corners[0].m_fX, clip.m_fY0, false, clip.m_fY0 < -1e8f, -1e30f),
                  edge(corners[0].m_fX, clip.m_fY1, false, clip.m_fY1 > 1e8f, 1e30f));
        if (left == px[0] && right == px[2] && top == py[0] && bottom == py[2])
            return false;
        const f32 xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
        ZrFxDrawCommand& into = command(texture, false, 4);
        const u16 base = static_cast<u16>(m_aVertices.size() - into.m_uFirstVertex);
        for (u32 i = 0; i < 4; ++i)
            m_aVertices.push_back(
                {xs[i] / tw, ys[i] / th, depth[i], 1.0f / w[i], corners[i].m_fU, corners[i].m_fV, colour});
        m_aIndices.insert(m_aIndices.end(), {base, static_cast<u16>(base + 1), static_cast<u16>(base + 3),
                                             static_cast<u16>(base + 1), static_cast<u16>(base + 2),
                                             static_cast<u16>(base + 3)});
        into.m_uVertexCount += 4;
        into.m_uIndexCount += 6;
        ++into.m_uShapes;
        ++into.m_uGlyphs;
        return true;
    };
    // A rectangle (texture u0..u1 by v0..v1) cut to the clip, turned first when its item is.
    auto rect = [&](const ZrFxDrawItem& item, ZrFxTexture* texture, bool image, bool glyph, f32 x0, f32 y0, f32 x1,
                    f32 y1, f32 u0, f32 v0, f32 u1, f32 v1) {
        const Clip& clip = m_aClips.back();
        ZrFxCorner corners[ZR_FX_MAX_CORNERS];
        if (item.m_bTransformed) {
            const u32 count = ZrFxTransformAndClip(item, x0, y0, x1, y1, u0, v0, u1, v1, clip.m_fX0, clip.m_fY0,
                                                   clip.m_fX1, clip.m_fY1, corners);
            shape(texture, image, glyph, corners, count, item.m_uColor, false);
            return;
        }
        const f32 w = x1 - x0, h = y1 - y0;
        const f32 cx0 = std::max(x0, clip.m_fX0), cy0 = std::max(y0, clip.m_fY0), cx1 = std::min(x1, clip.m_fX1),
                  cy1 = std::min(y1, clip.m_fY1);
        if (cx1 <= cx0 || cy1 <= cy0 || w <= 0 || h <= 0)
            return;
        const f32 cu0 = u0 + (u1 - u0) * (cx0 - x0) / w, cu1 = u0 + (u1 - u0) * (cx1 - x0) / w;
        const f32 cv0 = v0 + (v1 - v0) * (cy0 - y0) / h, cv1 = v0 + (v1 - v0) * (cy1 - y0) / h;
        corners[0] = {cx0, cy0, cu0, cv0};
        corners[1] = {cx1, cy0, cu1, cv0};
        corners[2] = {cx1, cy1, cu1, cv1};
        corners[3] = {cx0, cy1, cu0, cv1};
        if (glyph && widened(texture, corners, clip, cx0 != x0 || cx1 != x1, cy0 != y0 || cy1 != y1, item.m_uColor))
            return;
        shape(texture, image, glyph, corners, 4, item.m_uColor, true);
    };
    for (const ZrFxDrawItem& item : m_aItems) {
        switch (item.m_eKind) {
        case ZrFxDrawItem::KIND_CLIP_PUSH: {
            const Clip top = m_aClips.back();
            m_aClips.push_back({std::max(top.m_fX0, item.m_fX), std::max(top.m_fY0, item.m_fY),
                                std::min(top.m_fX1, item.m_fX + item.m_fWidth),
                                std::min(top.m_fY1, item.m_fY + item.m_fHeight)});
            break;
        }
        case ZrFxDrawItem::KIND_CLIP_POP:
            if (m_aClips.size() > 1)
                m_aClips.pop_back();
            break;
        case ZrFxDrawItem::KIND_RECT:
            rect(item, atlas, false, false, item.m_fX, item.m_fY, item.m_fX + item.m_fWidth, item.m_fY + item.m_fHeight,
                 whiteU, whiteV, whiteU, whiteV);
            break;
        case ZrFxDrawItem::KIND_TEXT: {
            const u32 last = std::min<u32>(item.m_uFirstGlyph + item.m_uGlyphCount, static_cast<u32>(m_aGlyphs.size()));
            for (u32 g = item.m_uFirstGlyph; g < last; ++g) {
                const ZrFxGlyphQuad& q = m_aGlyphs[g];
                rect(item, item.m_pTexture, false, true, q.m_fX, q.m_fY, q.m_fX + q.m_fWidth, q.m_fY + q.m_fHeight,
                     q.m_fU0, q.m_fV0, q.m_fU1, q.m_fV1);
            }
            break;
        }
        case ZrFxDrawItem::KIND_IMAGE:
            // An image without a bound texture draws nothing rather than a wrong colour.
            if (item.m_pTexture)
                rect(item, item.m_pTexture, true, false, item.m_fX, item.m_fY, item.m_fX + item.m_fWidth,
                     item.m_fY + item.m_fHeight, item.m_fU0, item.m_fV0, item.m_fU1, item.m_fV1);
            break;
        }
    }
}
