// ZrKitColorClash: how far apart two kit colours look, whether two two-colour kits clash, the goalkeeper kits of a
// match, and the rules that drop a kit's negligible second colour.
#pragma once

#include "core/ZrColor.h"
#include "platform/ZrTypes.h"

class ZrKitColorClash
{
public:
    // A kit as the clash tests see it: its two dominant colours.
    struct Kit
    {
        ZrColor m_kFirst;
        ZrColor m_kSecond;
    };

    struct GoalkeeperChoice
    {
        f32 m_fDistance;
        u32 m_uHomeKit; // 0 or 1, written only on success
        u32 m_uAwayKit;
    };

    // The redmean distance for channels in 0..1: 0 for equal colours, 3 for black and white.
    static f32 Distance(const ZrColor& a, const ZrColor& b);
    // Strictly below the threshold.
    static bool IsClose(const ZrColor& a, const ZrColor& b, f32 threshold);
    // The kit editor's form: three floats each.
    static bool IsClose(const f32 a[3], const f32 b[3], f32 threshold);
    // False when both colours match, straight or crossed; one shared colour is allowed.
    static bool AreKitsDistinct(const Kit& x, const Kit& y);
    // The smallest of the four cross distances; colours that give no number are skipped (the largest float stays).
    static f32 MinDistance(const Kit& x, const Kit& y);
    static bool IsDistinctFromBoth(const Kit& y, const Kit& x, const Kit& z);
    // True with the first fitting pair of goalkeeper kits when the outfield kits are far enough apart; otherwise
    // false with the largest float as distance.
    static bool ChooseGoalkeeperKits(const Kit& home, const Kit& away, const Kit& home0, const Kit& home1,
                                     const Kit& away0, const Kit& away1, GoalkeeperChoice* result);
    // share: the second colour's share in per cent. The threshold is compared with that percentage as it is.
    static bool IgnoreMinorColor(ZrColor* first, ZrColor* second, f32 share);
    static bool IgnoreMinorColorLoose(ZrColor* first, ZrColor* second, f32 share);
};
