// ZrPlayerStatsPanel: what the player statistics screen shows of one player, read from the career data: the
// 24-value array of "_root.PlayerStatsManager.UpdatePlayerData", his career history rows, his roles' names and
// position icons, the key skills' names and the psychology tab's frames and bar states. The order of each array is
// the movie's contract.
#pragma once

#include "core/ZrString.h"
#include "data/ZrPlayerData.h"
#include "gui/ZrFlashValue.h"
#include "platform/ZrTypes.h"

#include <array>
#include <vector>

class ZrPlayerStatsPanel
{
public:
    static constexpr u32 PLAYER_DATA_COUNT = 24;
    static constexpr u32 HISTORY_COLUMNS = 6;
    static constexpr u32 STAT_ITEM_COUNT = 15;
    static constexpr u32 SKILL_KIND_COUNT = 16;
    using HistoryRow = std::array<ZrString16, HISTORY_COLUMNS>;

    // What the array tells beside the player's own data.
    struct Context
    {
        bool m_bHasEntity = false;        // he walks the club world
        bool m_bPsychologyLocked = false;
        bool m_bOtherSquad = false;       // his squad is not the user's current squad
        u32 m_uMoodIcon = 0;              // 0 without user data
        u32 m_uInjuryIcon = 0;
        u32 m_uCardIcon = 0;
    };

    // The role's name ("goalkeeper", "centreBack", ...; empty outside the table).
    static const char* RoleName(u32 role);
    // Its position icon: the main one for his first role, the plain one for the others; the empty icon outside.
    static u32 RolePositionIcon(u32 role, bool first);
    // The role code of a role index 0 to 15 in the transfer market's order; 0 for any other index.
    static u32 RoleCodeOfIndex(u32 index);
    // Words 1 to 3 of the record hold roles: the first equal one is removed, the later ones move forward and 46
    // fills the third place; false when none is equal.
    static bool RemoveRole(u32 words[4], u32 role);
    // The name of a key-skill code 19 to 34 (the skill columns, speed to team work); empty outside.
    static const char* KeySkillName(u32 code);

    // What the attributes array reads of his entity, by skill kind (0 speed .. 15 team work): the skill modifier and
    // whether the skills manager says the skill reached its maximum.
    struct Skills
    {
        bool m_bHasEntity = false;
        f32 m_afModifier[SKILL_KIND_COUNT] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        bool m_abAtMaximum[SKILL_KIND_COUNT] = {};
    };
    // The hints of each stat item's value label and second label (both empty without an entity).
    struct Hints
    {
        std::array<ZrString16, STAT_ITEM_COUNT> m_astrValue;
        std::array<ZrString16, STAT_ITEM_COUNT> m_astrSecond;
    };
    // Stat item i (0 .. 14): its value label's name ("partialSpeed", ...) and the skill kind it reads.
    static const char* StatItemName(u32 item);
    static u32 StatItemSkill(u32 item);
    // The attributes array in the movie's order: per stat item the effective value, its trend, the value and the
    // potential trend; his best role rating as a fraction (1 without a first role); the names of his first role's
    // key skills. A goalkeeper's finishing item reads his handling.
    static void BuildAttributes(const ZrPlayerData& player, const Skills& skills, std::vector<ZrFlashValue>& out,
                                Hints& hints);

    // The 24 values in the movie's order.
    static void BuildPlayerData(const ZrPlayerData& player, const Context& context, std::vector<ZrFlashValue>& out);
    // His PlayersHistory records ordered by year, market, squad and division; consecutive ones of one year and
    // squad summed into one row: season, squad, caps, assists, goals, the rating averaged over the records with caps
    // (0.00 when none has any).
    static std::vector<HistoryRow> BuildHistory(const ZrPlayerData& player);

    // The psychology tab's mood-factor frame: 1 within the first threshold, else 2 to 4 positive and 5 to 7 negative
    // by the highest threshold the factor's size exceeds.
    static u32 FactorFrame(f32 factor, const f32 thresholds[3]);
    // A vice bar's state for a level fraction v (0 to 1) between the bar's lowest and highest states.
    static u32 ViceBarState(f32 v, u32 lowest, u32 highest);
    // Tenths of a percent as the hints write them: "+1.5", "-0.3", "0.0".
    static ZrString16 Tenths(i32 tenths);
};
