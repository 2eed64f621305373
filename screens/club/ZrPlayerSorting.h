// ZrPlayerSorting: the orders of the management screens' player and squad lists (by name, role, rating, nation,
// join year or shirt number, either way round), the pitch order of the sixteen roles and their position icons.
#pragma once

#include "platform/ZrTypes.h"
#include "data/ZrPlayerData.h"
#include "db/ZrDbRowRef.h"

#include <vector>

enum EPlayerSortKind : u32
{
    PLAYER_SORT_NAME = 0,
    PLAYER_SORT_ROLE = 1,
    PLAYER_SORT_RATING = 2,
    PLAYER_SORT_NATION = 3,
    PLAYER_SORT_JOIN_YEAR = 4,
    PLAYER_SORT_SHIRT_NUMBER = 5,
};

// With flag the list follows the kind's natural order (names, roles and nations ascending; ratings, join years and
// shirt numbers descending); without it the exact reverse. A kind outside 1..5 sorts by name. Ties keep no order.
void SortPlayerList(std::vector<ZrPlayerData>& players, u32 kind, bool flag);
// 0 (goalkeeper) .. 15 (striker); 16 for a code that is none of the sixteen roles.
i32 GetRoleSortOrder(u32 role);
// The position multi-icon frames of the four lines, tunable settings.
extern u32 g_uGuiMiPlayerPositionGoalkeeper;
extern u32 g_uGuiMiPlayerPositionDefender;
extern u32 g_uGuiMiPlayerPositionMidfielder;
extern u32 g_uGuiMiPlayerPositionAttacker;

// The position multi-icon frame of the role's line; 0 for any other code.
u32 GetRolePositionIcon(u32 role);
// Display names, case-insensitive.
bool ComparePlayerNames(const ZrPlayerData& a, const ZrPlayerData& b);
// Best role rating, higher first.
bool ComparePlayerRatings(const ZrPlayerData& a, const ZrPlayerData& b);
// Localised nation names by UTF-16 code unit.
bool ComparePlayerNations(const ZrPlayerData& a, const ZrPlayerData& b);
// Squad names by UTF-16 code unit, ascending.
void SortSquadsByName(std::vector<ZrDbRowRef>& squads);
bool CompareSquadNames(const ZrDbRowRef& a, const ZrDbRowRef& b);
