// ZrMatchScreenHelpers: the match presentation's small functions the club screens call, and the market settings.
#include "screens/match/ZrMatchScreenHelpers.h"

#include "core/ZrSettings.h"
#include "data/ZrFormationData.h"
#include "screens/club/ZrMarketWish.h"
#include "screens/club/ZrPlayerSorting.h"

namespace
{
ZR_SETTING_INT(s_iMarketThresholdHigh, "ZR_GUI_INTERFACE_MARKET2_THRESHOLD_HIGH", ZrSettings::CATEGORY_TUNABLE, 76);
ZR_SETTING_INT(s_iMarketThresholdNormal, "ZR_GUI_INTERFACE_MARKET2_THRESHOLD_NORMAL", ZrSettings::CATEGORY_TUNABLE,
               26);
ZR_SETTING_RGB(s_kMarketColourHigh, "ZR_COLOUR_MARKET_PLAYER_HI", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(s_kMarketColourMid, "ZR_COLOUR_MARKET_PLAYER_MID", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(s_kMarketColourLow, "ZR_COLOUR_MARKET_PLAYER_LOW", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_UCS2(s_strMarketRegular, "ZR_GUI_MARKET_REG", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strMarketSubstitute, "ZR_GUI_MARKET_SUB", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strMarketReserve, "ZR_GUI_MARKET_RES", ZrSettings::CATEGORY_LOCALISED, u"");
} // namespace

u32 GetRoleFromSortOrder(i32 order)
{
    if (order < 0 || order > 15)
        return 0;
    // Role codes lie in 64..127; the sort order knows the sixteen.
    for (u32 code = 64; code < 128; ++code)
        if (ZrPlayerData::IsValidRole(code) && GetRoleSortOrder(code) == order)
            return code;
    return 0;
}

bool RemoveWishSkill(i32 skill, ZrMarketWish& wish)
{
    i32* slots[3] = {&wish.m_iSkill1, &wish.m_iSkill2, &wish.m_iSkill3};
    for (u32 i = 0; i < 3; ++i) {
        if (*slots[i] != skill)
            continue;
        for (u32 j = i; j + 1 < 3; ++j)
            *slots[j] = *slots[j + 1];
        *slots[2] = ZrMarketWish::NO_SKILL;
        return true;
    }
    return false;
}

void SetFormationLineUp(const ZrFormationData& formation, const std::vector<ZrPlayerData>& eleven,
                        const std::vector<ZrPlayerData>& bench)
{
    if (formation.IsNull())
        return;
    for (u32 p = 0; p < ZrFormationData::POSITION_COUNT; ++p) {
        const bool onPitch = p < ZrFormationData::PITCH_POSITIONS;
        const std::vector<ZrPlayerData>& list = onPitch ? eleven : bench;
        const u32 i = onPitch ? p : p - ZrFormationData::PITCH_POSITIONS;
        if (i < list.size() && !list[i].IsNull())
            formation.SetPlayerOfPosition(p, list[i].GetRecord());
        else
            formation.ClearPlayerOfPosition(p);
    }
}

namespace ZrMarketSettings
{
i32 GetThresholdHigh() { return s_iMarketThresholdHigh; }
i32 GetThresholdNormal() { return s_iMarketThresholdNormal; }
ZrColor GetColourHigh() { return s_kMarketColourHigh; }
ZrColor GetColourMid() { return s_kMarketColourMid; }
ZrColor GetColourLow() { return s_kMarketColourLow; }
} // namespace ZrMarketSettings
