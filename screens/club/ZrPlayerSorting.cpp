// ZrPlayerSorting: player and squad list orders over the bounded introsort.
#include "screens/club/ZrPlayerSorting.h"

#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrText.h"
#include "data/ZrDataTables.h"
#include "data/ZrRowWrappers.h"
#include "data/ZrSquadData.h"
#include "db/ZrIntroSort.h"

#include <algorithm>

ZR_SETTING_UINT(g_uGuiMiPlayerPositionGoalkeeper, "ZR_GUI_MI_PLAYER_POSITION_GOALKEEPER", ZrSettings::CATEGORY_TUNABLE,
                1u);
ZR_SETTING_UINT(g_uGuiMiPlayerPositionDefender, "ZR_GUI_MI_PLAYER_POSITION_DEFENDER", ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiPlayerPositionMidfielder, "ZR_GUI_MI_PLAYER_POSITION_MIDFIELDER", ZrSettings::CATEGORY_TUNABLE,
                3u);
ZR_SETTING_UINT(g_uGuiMiPlayerPositionAttacker, "ZR_GUI_MI_PLAYER_POSITION_ATTACKER", ZrSettings::CATEGORY_TUNABLE, 4u);

namespace
{

enum ELine : u8
{
    LINE_GOALKEEPER,
    LINE_DEFENDER,
    LINE_MIDFIELDER,
    LINE_ATTACKER,
};

struct RoleRow
{
    u8 m_uCode;
    ELine m_eLine;
};

// In pitch order: the index is the sort order.
constexpr RoleRow ROLES[] = {
    {64, LINE_GOALKEEPER}, {81, LINE_DEFENDER},    {69, LINE_DEFENDER},    {65, LINE_DEFENDER},
    {73, LINE_DEFENDER},   {101, LINE_DEFENDER},   {105, LINE_DEFENDER},   {82, LINE_MIDFIELDER},
    {70, LINE_MIDFIELDER}, {66, LINE_MIDFIELDER},  {74, LINE_MIDFIELDER},  {102, LINE_MIDFIELDER},
    {106, LINE_MIDFIELDER}, {98, LINE_MIDFIELDER}, {67, LINE_ATTACKER},    {99, LINE_ATTACKER},
};
constexpr i32 ROLE_COUNT = static_cast<i32>(sizeof(ROLES) / sizeof(ROLES[0]));

ZrString16 LocalizedNationName(const ZrPlayerData& player)
{
    const u32 nation = player.GetNationality().GetRecord();
    return nation ? LocalizeText(ZrNationsDataTable::GetName(nation)) : ZrString16();
}

template <class Less>
void SortWay(std::vector<ZrPlayerData>& players, bool flag, const Less& less)
{
    if (players.size() < 2)
        return;
    // Without the flag the sequence is sorted read backwards, so it ends in the exact reverse order.
    if (!flag)
        std::reverse(players.begin(), players.end());
    ZrIntroSort(players.data(), static_cast<u32>(players.size()), less);
    if (!flag)
        std::reverse(players.begin(), players.end());
}
} // namespace

i32 GetRoleSortOrder(u32 role)
{
    for (i32 i = 0; i < ROLE_COUNT; ++i)
        if (ROLES[i].m_uCode == role)
            return i;
    return ROLE_COUNT;
}

u32 GetRolePositionIcon(u32 role)
{
    const i32 order = GetRoleSortOrder(role);
    if (order >= ROLE_COUNT)
        return 0;
    switch (ROLES[order].m_eLine) {
    case LINE_GOALKEEPER: return g_uGuiMiPlayerPositionGoalkeeper;
    case LINE_DEFENDER: return g_uGuiMiPlayerPositionDefender;
    case LINE_MIDFIELDER: return g_uGuiMiPlayerPositionMidfielder;
    case LINE_ATTACKER: return g_uGuiMiPlayerPositionAttacker;
    }
    return 0;
}

bool ComparePlayerNames(const ZrPlayerData& a, const ZrPlayerData& b)
{
    return ZrText::CompareNoCase(a.GetDisplayName().CStr(), b.GetDisplayName().CStr()) < 0;
}

bool ComparePlayerRatings(const ZrPlayerData& a, const ZrPlayerData& b)
{
    return a.GetBestRoleRating(0) > b.GetBestRoleRating(0);
}

bool ComparePlayerNations(const ZrPlayerData& a, const ZrPlayerData& b)
{
    return ZrText::CompareCStrings(LocalizedNationName(a).CStr(), LocalizedNationName(b).CStr()) < 0;
}

void SortPlayerList(std::vector<ZrPlayerData>& players, u32 kind, bool flag)
{
    switch (kind) {
    case PLAYER_SORT_ROLE:
        SortWay(players, flag, [](const ZrPlayerData& a, const ZrPlayerData& b) {
            return GetRoleSortOrder(a.GetFirstRole()) < GetRoleSortOrder(b.GetFirstRole());
        });
        return;
    case PLAYER_SORT_RATING: SortWay(players, flag, ComparePlayerRatings); return;
    case PLAYER_SORT_NATION: SortWay(players, flag, ComparePlayerNations); return;
    case PLAYER_SORT_JOIN_YEAR:
        SortWay(players, flag, [](const ZrPlayerData& a, const ZrPlayerData& b) {
            return static_cast<u16>(a.GetSquadJoinYear()) > static_cast<u16>(b.GetSquadJoinYear());
        });
        return;
    case PLAYER_SORT_SHIRT_NUMBER:
        SortWay(players, flag,
                [](const ZrPlayerData& a, const ZrPlayerData& b) { return a.GetShirtNumber() > b.GetShirtNumber(); });
        return;
    default: SortWay(players, flag, ComparePlayerNames); return;
    }
}

bool CompareSquadNames(const ZrDbRowRef& a, const ZrDbRowRef& b)
{
    return ZrText::CompareCStrings(ZrSquadData(a.m_uRecord).GetName().CStr(),
                                   ZrSquadData(b.m_uRecord).GetName().CStr()) < 0;
}

void SortSquadsByName(std::vector<ZrDbRowRef>& squads)
{
    ZrIntroSort(squads.data(), static_cast<u32>(squads.size()), CompareSquadNames);
}
