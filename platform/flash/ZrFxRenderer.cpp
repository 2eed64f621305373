// ZrFxRenderer: the draw list's text form, the same whichever renderer draws it.
#include "platform/flash/ZrFxRenderer.h"

#include <cmath>
#include <cstdio>

namespace
{
long Px(f32 value) { return std::lround(value); }
} // namespace

std::string ZrFxDrawList::ToLines() const
{
    std::string out;
    char line[256];
    for (const ZrFxDrawItem& item : m_aItems) {
        switch (item.m_eKind) {
        case ZrFxDrawItem::KIND_RECT:
            std::snprintf(line, sizeof line, "RECT %ld %ld %ld %ld #%08X\n", Px(item.m_fX), Px(item.m_fY),
                          Px(item.m_fWidth), Px(item.m_fHeight), item.m_uColor);
            out += line;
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
            out += "\n";
            break;
        case ZrFxDrawItem::KIND_TEXT:
            out += "TEXT \"" + item.m_strName + "\"";
            std::snprintf(line, sizeof line, " %ld %ld %upx ink=%d..%d\n", Px(item.m_fX), Px(item.m_fY),
                          item.m_uPixelSize, item.m_iInkX0, item.m_iInkX1);
            out += line;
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
