// ZrKitColorClash: how far apart two kit colours look, whether two two-colour kits clash, the goalkeeper kits of a
// match, and the rules that drop a kit's negligible second colour.
#include "data/ZrKitColorClash.h"

#include "core/ZrSettings.h"

#include <cfloat>
#include <cmath>

ZR_SETTING_FLOAT(g_fKitClashLowerBoundDistance, "ZR_SIMULATION_KITCLASH_LOWERBOUND_COLORDISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fKitClashIgnoreFraction, "ZR_SIMULATION_KITCLASH_THRESHOLD_SECOND_COLOR_IGNORE_FRACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.33f);
ZR_SETTING_FLOAT(g_fKitClashLooseIgnoreFraction, "ZR_SIMULATION_KITCLASH_THRESHOLD_LOOSE_SECOND_COLOR_IGNORE_FRACTION",
                 ZrSettings::CATEGORY_TUNABLE, 0.22f);

namespace
{
// The percentage is compared with the threshold as it stands: 0.33 means a third of one per cent.
bool IgnoreMinor(ZrColor* first, ZrColor* second, f32 share, f32 threshold)
{
    if (share < threshold) {
        *second = *first;
        return true;
    }
    if (share > 100.0f - threshold) {
        *first = *second;
        return true;
    }
    return false;
}
} // namespace

f32 ZrKitColorClash::Distance(const ZrColor& a, const ZrColor& b)
{
    f32 dr = std::fabs(a.m_fR - b.m_fR);
    f32 dg = std::fabs(a.m_fG - b.m_fG);
    f32 db = std::fabs(a.m_fB - b.m_fB);
    f32 m = (a.m_fR + b.m_fR) * 0.5f;
    f32 sum = (2.0f + m) * dr * dr + 4.0f * dg * dg + (3.0f - m) * db * db;
    return std::sqrt(sum);
}

bool ZrKitColorClash::IsClose(const ZrColor& a, const ZrColor& b, f32 threshold)
{
    return Distance(a, b) < threshold;
}

bool ZrKitColorClash::IsClose(const f32 a[3], const f32 b[3], f32 threshold)
{
    return IsClose(ZrColor(a[0], a[1], a[2]), ZrColor(b[0], b[1], b[2]), threshold);
}

bool ZrKitColorClash::AreKitsDistinct(const Kit& x, const Kit& y)
{
    f32 t = g_fKitClashLowerBoundDistance;
    bool c1 = IsClose(y.m_kFirst, x.m_kFirst, t);
    bool c2 = IsClose(y.m_kFirst, x.m_kSecond, t);
    bool c3 = IsClose(y.m_kSecond, x.m_kFirst, t);
    bool c4 = IsClose(y.m_kSecond, x.m_kSecond, t);
    return !((c1 && c4) || (c2 && c3));
}

f32 ZrKitColorClash::MinDistance(const Kit& x, const Kit& y)
{
    const ZrColor* pairs[4][2] = {{&x.m_kFirst, &y.m_kFirst},
                                  {&x.m_kFirst, &y.m_kSecond},
                                  {&x.m_kSecond, &y.m_kFirst},
                                  {&x.m_kSecond, &y.m_kSecond}};
    f32 best = FLT_MAX;
    for (const auto& pair : pairs) {
        f32 d = Distance(*pair[0], *pair[1]);
        if (!std::isnan(d) && d < best)
            best = d;
    }
    return best;
}

bool ZrKitColorClash::IsDistinctFromBoth(const Kit& y, const Kit& x, const Kit& z)
{
    return AreKitsDistinct(x, y) && AreKitsDistinct(z, y);
}

bool ZrKitColorClash::ChooseGoalkeeperKits(const Kit& home, const Kit& away, const Kit& home0, const Kit& home1,
                                           const Kit& away0, const Kit& away1, GoalkeeperChoice* result)
{
    result->m_fDistance = MinDistance(home, away);
    if (!(result->m_fDistance > g_fKitClashLowerBoundDistance)) {
        result->m_fDistance = FLT_MAX;
        return false;
    }
    const Kit* homeKits[2] = {&home0, &home1};
    const Kit* awayKits[2] = {&away0, &away1};
    for (u32 i = 0; i < 2; ++i) {
        if (!IsDistinctFromBoth(*homeKits[i], home, away))
            continue;
        for (u32 j = 0; j < 2; ++j) {
            if (IsDistinctFromBoth(*awayKits[j], home, away)) {
                result->m_uHomeKit = i;
                result->m_uAwayKit = j;
                return true;
            }
        }
    }
    result->m_fDistance = FLT_MAX;
    return false;
}

bool ZrKitColorClash::IgnoreMinorColor(ZrColor* first, ZrColor* second, f32 share)
{
    return IgnoreMinor(first, second, share, g_fKitClashIgnoreFraction);
}

bool ZrKitColorClash::IgnoreMinorColorLoose(ZrColor* first, ZrColor* second, f32 share)
{
    return IgnoreMinor(first, second, share, g_fKitClashLooseIgnoreFraction);
}
