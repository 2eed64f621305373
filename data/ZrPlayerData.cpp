// ZrPlayerData: a Players row seen by the game rules: names, age, skills with the user's offsets, role codes and
// ratings, supporters' love, sell factor, leadership, and the rows that hang off a player (user data, history).
//
// Index: settings and labels; columns; names; user data and history; roles and skills; ratings.
#include "data/ZrPlayerData.h"

#include "core/ZrColor.h"
#include "core/ZrMutex.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "db/ZrDb.h"
#include "data/ZrDataTables.h"
#include "data/ZrPersonData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrRowWrappers.h"
#include "data/ZrSquadData.h"
#include "db/ZrDbQuery.h"
#include "rtti/ZrRttiClass.h"
#include "data/ZrSimulationConfig.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace
{
void BuildPlayerData(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrPlayerData, &ZrPlayerData::SetAttribute>(type, "SetAttribute");
    ZrRttiRegisterMethod<ZrPlayerData, &ZrPlayerData::GetAttribute>(type, "GetAttribute");
    ZrRttiRegisterMethod<ZrPlayerData, &ZrPlayerData::IsFirstRoleGoalkeeper>(type, "IsFirstRoleGoalkeeper");
    ZrRttiRegisterMethod<ZrPlayerData, &ZrPlayerData::GetInjuryDuration>(type, "GetInjuryDuration");
}
} // namespace

ZR_DATA_DEFINE_VALUE_CLASS(ZrPlayerData, "ZrPlayerData", 15, 0, BuildPlayerData)

//-----------------------------------------------------------------------------
// Settings and labels
//-----------------------------------------------------------------------------

#define ZR_TUNABLE_FLOAT(variable, key, value) ZR_SETTING_FLOAT(variable, key, ZrSettings::CATEGORY_TUNABLE, value)
ZR_TUNABLE_FLOAT(g_fMeanCriterionImportance, "ZR_PLAYERDATA_MEAN_CRITERION_IMPORTANCE", 0.2f);
ZR_TUNABLE_FLOAT(g_fRoleVMalus, "ZR_PLAYERDATA_ROLE_V_MALUS", 0.12f);
ZR_TUNABLE_FLOAT(g_fRoleHMalus, "ZR_PLAYERDATA_ROLE_H_MALUS", 0.06f);
ZR_TUNABLE_FLOAT(g_fRoleAMalus, "ZR_PLAYERDATA_ROLE_A_MALUS", 0.03f);
ZR_TUNABLE_FLOAT(g_fSupporterLoveWeight, "ZR_PLAYERDATA_SUPPORTER_LOVE_WEIGHT", 0.1f);
ZR_TUNABLE_FLOAT(g_fRelativeWeight, "ZR_PLAYERDATA_RELATIVE_WEIGHT", 0.3f);
ZR_TUNABLE_FLOAT(g_fCapsWeight, "ZR_PLAYERDATA_CAPS_WEIGHT", 0.3f);
ZR_TUNABLE_FLOAT(g_fSeasonWeight, "ZR_PLAYERDATA_SEASON_WEIGHT", 0.3f);
ZR_SETTING_UINT(g_uMinSellYear, "ZR_PLAYERDATA_MIN_SELL_YEAR", ZrSettings::CATEGORY_TUNABLE, 1);
ZR_TUNABLE_FLOAT(g_fMinSellRelative, "ZR_PLAYERDATA_MIN_SELL_RELATIVE", 0.2f);
ZR_TUNABLE_FLOAT(g_fMaxSellRelative, "ZR_PLAYERDATA_MAX_SELL_RELATIVE", 0.8f);
ZR_TUNABLE_FLOAT(g_fLeadershipMinAge, "ZR_LEADERSHIP_MIN_AGE", 15.0f);
ZR_TUNABLE_FLOAT(g_fLeadershipMaxAge, "ZR_LEADERSHIP_MAX_AGE", 45.0f);
ZR_TUNABLE_FLOAT(g_fLeadershipMinYears, "ZR_LEADERSHIP_MIN_YEARS_IN_CLUB", 15.0f);
ZR_TUNABLE_FLOAT(g_fLeadershipMaxYears, "ZR_LEADERSHIP_MAX_YEARS_IN_CLUB", 45.0f);
ZR_TUNABLE_FLOAT(g_fLeadershipFactorAge, "ZR_LEADERSHIP_FACTOR_AGE", 0.1f);
ZR_TUNABLE_FLOAT(g_fLeadershipFactorYears, "ZR_LEADERSHIP_FACTOR_YEARS_IN_CLUB", 0.1f);
ZR_TUNABLE_FLOAT(g_fLeadershipFactorAttribute, "ZR_LEADERSHIP_FACTOR_ATTRIBUTE_LEADERSHIP", 0.1f);
ZR_TUNABLE_FLOAT(g_fLeadershipFactorRelative, "ZR_LEADERSHIP_FACTOR_RELATIVE_STRENGTH", 0.1f);
ZR_TUNABLE_FLOAT(g_fLeadershipFactorCaptain, "ZR_LEADERSHIP_FACTOR_CAPTAIN_COUNT", 0.1f);
ZR_TUNABLE_FLOAT(g_fLeadershipFactorNationality, "ZR_LEADERSHIP_FACTOR_NATIONALITY", 0.1f);
ZR_TUNABLE_FLOAT(g_fOverallPerformanceRate, "ZR_SIMULATION_OVERALL_PERFORMANCE_UPDATE_RATE", 0.1f);
ZR_SETTING_RGB(g_kHintColorGk, "ZR_GUI_HINT_COLOR_GK", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kHintColorDef, "ZR_GUI_HINT_COLOR_DEF", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kHintColorMid, "ZR_GUI_HINT_COLOR_MID", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
ZR_SETTING_RGB(g_kHintColorAtk, "ZR_GUI_HINT_COLOR_ATK", ZrSettings::CATEGORY_TUNABLE, 1.0f, 1.0f, 1.0f);
#undef ZR_TUNABLE_FLOAT

#define ZR_LABEL(variable, key) ZR_SETTING_UCS2(variable, key, ZrSettings::CATEGORY_LOCALISED, u"")
#define ZR_ROLE_LABELS(name)                                                                                          \
    ZR_LABEL(g_strRole##name##Short, "ZR_PLAYER_ROLE_" #name "_SHORT");                                               \
    ZR_LABEL(g_strRole##name##Long, "ZR_PLAYER_ROLE_" #name "_LONG")
ZR_ROLE_LABELS(GOALKEEPER);
ZR_ROLE_LABELS(DEFENDER_CENTRAL);
ZR_ROLE_LABELS(DEFENDER_LEFT);
ZR_ROLE_LABELS(DEFENDER_RIGHT);
ZR_ROLE_LABELS(DEFENDER_SWEEPER);
ZR_ROLE_LABELS(WINGBACK_LEFT);
ZR_ROLE_LABELS(WINGBACK_RIGHT);
ZR_ROLE_LABELS(MIDFIELDER_CENTRAL);
ZR_ROLE_LABELS(MIDFIELDER_LEFT);
ZR_ROLE_LABELS(MIDFIELDER_RIGHT);
ZR_ROLE_LABELS(MIDFIELDER_DEFENSIVE);
ZR_ROLE_LABELS(MIDFIELDER_ATTACKING);
ZR_ROLE_LABELS(WINGER_LEFT);
ZR_ROLE_LABELS(WINGER_RIGHT);
ZR_ROLE_LABELS(FORWARD);
ZR_ROLE_LABELS(STRIKER);
ZR_LABEL(g_strSkillSpeed, "ZR_PLAYER_SKILL_SPEED");
ZR_LABEL(g_strSkillStamina, "ZR_PLAYER_SKILL_STAMINA");
ZR_LABEL(g_strSkillAerial, "ZR_PLAYER_SKILL_AERIAL_ABILITY");
ZR_LABEL(g_strSkillStrength, "ZR_PLAYER_SKILL_STRENGTH");
ZR_LABEL(g_strSkillIntegrity, "ZR_PLAYER_SKILL_INTEGRITY");
ZR_LABEL(g_strSkillHandling, "ZR_PLAYER_SKILL_HANDLING");
ZR_LABEL(g_strSkillFinishing, "ZR_PLAYER_SKILL_FINISHING");
ZR_LABEL(g_strSkillFreeKicks, "ZR_PLAYER_SKILL_FREE_KICKS");
ZR_LABEL(g_strSkillPassing, "ZR_PLAYER_SKILL_PASSING");
ZR_LABEL(g_strSkillMarking, "ZR_PLAYER_SKILL_MARKING");
ZR_LABEL(g_strSkillDribbling, "ZR_PLAYER_SKILL_DRIBBLING");
ZR_LABEL(g_strSkillPositioning, "ZR_PLAYER_SKILL_POSITIONING");
ZR_LABEL(g_strSkillCreativity, "ZR_PLAYER_SKILL_CREATIVITY");
ZR_LABEL(g_strSkillLeadership, "ZR_PLAYER_SKILL_LEADERSHIP");
ZR_LABEL(g_strSkillDetermination, "ZR_PLAYER_SKILL_DETERMINATION");
ZR_LABEL(g_strSkillTeamWork, "ZR_PLAYER_SKILL_TEAM_WORK");
ZR_LABEL(g_strFootLeft, "ZR_PLAYER_STATS_LEFT_FOOT_LONG");
ZR_LABEL(g_strFootRight, "ZR_PLAYER_STATS_RIGHT_FOOT_LONG");
ZR_LABEL(g_strFootBoth, "ZR_PLAYER_STATS_AMBIDEXTER_LONG");
#undef ZR_ROLE_LABELS
#undef ZR_LABEL

// The role criteria's weights (50 settings, all 0 until a configuration sets them).
ZR_SETTING_UINT(g_uCritGoalkeeperHandling, "ZR_SIMULATION_GOALKEEPER_HANDLING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritGoalkeeperAerialAbility, "ZR_SIMULATION_GOALKEEPER_AERIAL_ABILITY", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritGoalkeeperStrength, "ZR_SIMULATION_GOALKEEPER_STRENGTH", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderCentralMarking, "ZR_SIMULATION_DEFENDER_CENTRAL_MARKING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderCentralPositioning, "ZR_SIMULATION_DEFENDER_CENTRAL_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderCentralStrength, "ZR_SIMULATION_DEFENDER_CENTRAL_STRENGTH", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderCentralAerialAbility, "ZR_SIMULATION_DEFENDER_CENTRAL_AERIAL_ABILITY", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderLrSpeed, "ZR_SIMULATION_DEFENDER_LR_SPEED", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderLrMarking, "ZR_SIMULATION_DEFENDER_LR_MARKING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderLrStamina, "ZR_SIMULATION_DEFENDER_LR_STAMINA", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderLrPositioning, "ZR_SIMULATION_DEFENDER_LR_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderSweeperMarking, "ZR_SIMULATION_DEFENDER_SWEEPER_MARKING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderSweeperPositioning, "ZR_SIMULATION_DEFENDER_SWEEPER_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderSweeperPassing, "ZR_SIMULATION_DEFENDER_SWEEPER_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderSweeperAerialAbility, "ZR_SIMULATION_DEFENDER_SWEEPER_AERIAL_ABILITY", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritDefenderSweeperSpeed, "ZR_SIMULATION_DEFENDER_SWEEPER_SPEED", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingbackLrSpeed, "ZR_SIMULATION_WINGBACK_LR_SPEED", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingbackLrStamina, "ZR_SIMULATION_WINGBACK_LR_STAMINA", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingbackLrPassing, "ZR_SIMULATION_WINGBACK_LR_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingbackLrMarking, "ZR_SIMULATION_WINGBACK_LR_MARKING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderCentralPassing, "ZR_SIMULATION_MIDFIELDER_CENTRAL_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderCentralPositioning, "ZR_SIMULATION_MIDFIELDER_CENTRAL_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderCentralCreativity, "ZR_SIMULATION_MIDFIELDER_CENTRAL_CREATIVITY", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderCentralMarking, "ZR_SIMULATION_MIDFIELDER_CENTRAL_MARKING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderLrSpeed, "ZR_SIMULATION_MIDFIELDER_LR_SPEED", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderLrPassing, "ZR_SIMULATION_MIDFIELDER_LR_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderLrStamina, "ZR_SIMULATION_MIDFIELDER_LR_STAMINA", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderLrPositioning, "ZR_SIMULATION_MIDFIELDER_LR_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderLrDribbling, "ZR_SIMULATION_MIDFIELDER_LR_DRIBBLING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderDefensivePassing, "ZR_SIMULATION_MIDFIELDER_DEFENSIVE_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderDefensiveMarking, "ZR_SIMULATION_MIDFIELDER_DEFENSIVE_MARKING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderDefensivePositioning, "ZR_SIMULATION_MIDFIELDER_DEFENSIVE_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderDefensiveStrength, "ZR_SIMULATION_MIDFIELDER_DEFENSIVE_STRENGTH", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderAttackingPassing, "ZR_SIMULATION_MIDFIELDER_ATTACKING_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderAttackingDribbling, "ZR_SIMULATION_MIDFIELDER_ATTACKING_DRIBBLING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritMidfielderAttackingCreativity, "ZR_SIMULATION_MIDFIELDER_ATTACKING_CREATIVITY", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingerLrPassing, "ZR_SIMULATION_WINGER_LR_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingerLrSpeed, "ZR_SIMULATION_WINGER_LR_SPEED", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingerLrDribbling, "ZR_SIMULATION_WINGER_LR_DRIBBLING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingerLrStamina, "ZR_SIMULATION_WINGER_LR_STAMINA", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritWingerLrPositioning, "ZR_SIMULATION_WINGER_LR_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritForwardFinishing, "ZR_SIMULATION_FORWARD_FINISHING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritForwardPositioning, "ZR_SIMULATION_FORWARD_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritForwardCreativity, "ZR_SIMULATION_FORWARD_CREATIVITY", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritForwardDribbling, "ZR_SIMULATION_FORWARD_DRIBBLING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritForwardSpeed, "ZR_SIMULATION_FORWARD_SPEED", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritStrikerFinishing, "ZR_SIMULATION_STRIKER_FINISHING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritStrikerAerialAbility, "ZR_SIMULATION_STRIKER_AERIAL_ABILITY", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritStrikerStrength, "ZR_SIMULATION_STRIKER_STRENGTH", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uCritStrikerPositioning, "ZR_SIMULATION_STRIKER_POSITIONING", ZrSettings::CATEGORY_TUNABLE, 0);

namespace
{
struct RoleCriteria
{
    u32 m_uCode;
    u32 m_uCount;
    struct
    {
        u32 m_uColumn;
        const u32* m_puWeight;
    } m_akCriteria[5];
};

const RoleCriteria kRoleCriteria[] = {
    {64, 3, {{24, &g_uCritGoalkeeperHandling}, {21, &g_uCritGoalkeeperAerialAbility}, {22, &g_uCritGoalkeeperStrength}}},
    {65, 4, {{28, &g_uCritDefenderCentralMarking}, {30, &g_uCritDefenderCentralPositioning}, {22, &g_uCritDefenderCentralStrength}, {21, &g_uCritDefenderCentralAerialAbility}}},
    {69, 4, {{19, &g_uCritDefenderLrSpeed}, {28, &g_uCritDefenderLrMarking}, {20, &g_uCritDefenderLrStamina}, {30, &g_uCritDefenderLrPositioning}}},
    {73, 4, {{19, &g_uCritDefenderLrSpeed}, {28, &g_uCritDefenderLrMarking}, {20, &g_uCritDefenderLrStamina}, {30, &g_uCritDefenderLrPositioning}}},
    {81, 5, {{28, &g_uCritDefenderSweeperMarking}, {30, &g_uCritDefenderSweeperPositioning}, {27, &g_uCritDefenderSweeperPassing}, {21, &g_uCritDefenderSweeperAerialAbility}, {19, &g_uCritDefenderSweeperSpeed}}},
    {101, 4, {{19, &g_uCritWingbackLrSpeed}, {20, &g_uCritWingbackLrStamina}, {27, &g_uCritWingbackLrPassing}, {28, &g_uCritWingbackLrMarking}}},
    {105, 4, {{19, &g_uCritWingbackLrSpeed}, {20, &g_uCritWingbackLrStamina}, {27, &g_uCritWingbackLrPassing}, {28, &g_uCritWingbackLrMarking}}},
    {66, 4, {{27, &g_uCritMidfielderCentralPassing}, {30, &g_uCritMidfielderCentralPositioning}, {31, &g_uCritMidfielderCentralCreativity}, {28, &g_uCritMidfielderCentralMarking}}},
    {70, 5, {{19, &g_uCritMidfielderLrSpeed}, {27, &g_uCritMidfielderLrPassing}, {20, &g_uCritMidfielderLrStamina}, {30, &g_uCritMidfielderLrPositioning}, {29, &g_uCritMidfielderLrDribbling}}},
    {74, 5, {{19, &g_uCritMidfielderLrSpeed}, {27, &g_uCritMidfielderLrPassing}, {20, &g_uCritMidfielderLrStamina}, {30, &g_uCritMidfielderLrPositioning}, {29, &g_uCritMidfielderLrDribbling}}},
    {82, 4, {{27, &g_uCritMidfielderDefensivePassing}, {28, &g_uCritMidfielderDefensiveMarking}, {30, &g_uCritMidfielderDefensivePositioning}, {22, &g_uCritMidfielderDefensiveStrength}}},
    {98, 3, {{27, &g_uCritMidfielderAttackingPassing}, {29, &g_uCritMidfielderAttackingDribbling}, {31, &g_uCritMidfielderAttackingCreativity}}},
    {102, 5, {{27, &g_uCritWingerLrPassing}, {19, &g_uCritWingerLrSpeed}, {29, &g_uCritWingerLrDribbling}, {20, &g_uCritWingerLrStamina}, {30, &g_uCritWingerLrPositioning}}},
    {106, 5, {{27, &g_uCritWingerLrPassing}, {19, &g_uCritWingerLrSpeed}, {29, &g_uCritWingerLrDribbling}, {20, &g_uCritWingerLrStamina}, {30, &g_uCritWingerLrPositioning}}},
    {67, 5, {{25, &g_uCritForwardFinishing}, {30, &g_uCritForwardPositioning}, {31, &g_uCritForwardCreativity}, {29, &g_uCritForwardDribbling}, {19, &g_uCritForwardSpeed}}},
    {99, 4, {{25, &g_uCritStrikerFinishing}, {21, &g_uCritStrikerAerialAbility}, {22, &g_uCritStrikerStrength}, {30, &g_uCritStrikerPositioning}}},
};

const RoleCriteria* FindCriteria(u32 code)
{
    for (const RoleCriteria& role : kRoleCriteria) {
        if (role.m_uCode == code)
            return &role;
    }
    return nullptr;
}
} // namespace

namespace
{
using P = ZrPlayersDataTable;

struct RoleLabels
{
    u32 m_uCode;
    const ZrConstString16* m_pShort;
    const ZrConstString16* m_pLong;
};

#define ZR_ROLE_ROW(code, name) {code, &g_strRole##name##Short, &g_strRole##name##Long}
const RoleLabels kRoleLabels[] = {
    ZR_ROLE_ROW(64, GOALKEEPER),           ZR_ROLE_ROW(65, DEFENDER_CENTRAL),   ZR_ROLE_ROW(69, DEFENDER_LEFT),
    ZR_ROLE_ROW(73, DEFENDER_RIGHT),       ZR_ROLE_ROW(81, DEFENDER_SWEEPER),   ZR_ROLE_ROW(101, WINGBACK_LEFT),
    ZR_ROLE_ROW(105, WINGBACK_RIGHT),      ZR_ROLE_ROW(66, MIDFIELDER_CENTRAL), ZR_ROLE_ROW(70, MIDFIELDER_LEFT),
    ZR_ROLE_ROW(74, MIDFIELDER_RIGHT),     ZR_ROLE_ROW(82, MIDFIELDER_DEFENSIVE),
    ZR_ROLE_ROW(98, MIDFIELDER_ATTACKING), ZR_ROLE_ROW(102, WINGER_LEFT),        ZR_ROLE_ROW(106, WINGER_RIGHT),
    ZR_ROLE_ROW(67, FORWARD),              ZR_ROLE_ROW(99, STRIKER),
};
#undef ZR_ROLE_ROW

const ZrConstString16* const kSkillLabels[ZrPlayerData::SKILL_COUNT] = {
    &g_strSkillSpeed,    &g_strSkillStamina,     &g_strSkillAerial,     &g_strSkillStrength,
    &g_strSkillIntegrity, &g_strSkillHandling,   &g_strSkillFinishing,  &g_strSkillFreeKicks,
    &g_strSkillPassing,  &g_strSkillMarking,     &g_strSkillDribbling,  &g_strSkillPositioning,
    &g_strSkillCreativity, &g_strSkillLeadership, &g_strSkillDetermination, &g_strSkillTeamWork,
};

const RoleLabels* FindRole(u32 code)
{
    for (const RoleLabels& role : kRoleLabels) {
        if (role.m_uCode == code)
            return &role;
    }
    return nullptr;
}

f32 Clamp01(f32 x)
{
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// Words split at each single space: "" is one empty word, two spaces give an empty word between.
std::vector<std::u16string> Words(const ZrString16& text)
{
    std::vector<std::u16string> words(1);
    for (u32 i = 0; i < text.Length(); ++i) {
        if (text.CStr()[i] == u' ')
            words.emplace_back();
        else
            words.back().push_back(text.CStr()[i]);
    }
    return words;
}

ZrString16 Text(const std::u16string& text)
{
    return ZrString16(text.c_str(), u32(text.size()));
}

std::u16string Std(const ZrString16& text)
{
    return std::u16string(text.CStr(), text.Length());
}

// Rule 4's and rule 5's piece of a surname: its last word when it has two or more, else the whole text.
std::u16string LastWordOrAll(const ZrString16& text)
{
    std::vector<std::u16string> words = Words(text);
    return words.size() >= 2 ? words.back() : Std(text);
}

} // namespace

//-----------------------------------------------------------------------------
// Columns
//-----------------------------------------------------------------------------

bool ZrPlayerData::IsValidRole(u32 code)
{
    return FindRole(code) != nullptr;
}

u8 ZrPlayerData::GetShirtNumber() const
{
    return P::GetShirtNumber(m_pkRecord);
}

void ZrPlayerData::SetShirtNumber(u8 number) const
{
    P::SetShirtNumber(m_pkRecord, number);
}

u8 ZrPlayerData::GetInjuryDuration() const
{
    return P::GetInjuryDuration(m_pkRecord);
}

void ZrPlayerData::SetInjuryDuration(u8 days) const
{
    P::SetInjuryDuration(m_pkRecord, days);
    InvalidateSquadCaches();
}

u32 ZrPlayerData::GetPreferredFoot() const
{
    return u32(u8(P::GetPreferredFoot(m_pkRecord)));
}

f32 ZrPlayerData::GetLastPerformance() const
{
    return f32(P::GetLastPerformance(m_pkRecord)) / 100.0f;
}

void ZrPlayerData::SetLastPerformance(f32 value) const
{
    P::SetLastPerformance(m_pkRecord, u8(i32(value * 100.0f)));
}

f32 ZrPlayerData::GetOverallPerformance() const
{
    return f32(P::GetOverallPerformance(m_pkRecord)) / 100.0f;
}

void ZrPlayerData::SetOverallPerformance(f32 value) const
{
    P::SetOverallPerformance(m_pkRecord, u8(i32(value * 100.0f)));
}

void ZrPlayerData::UpdateOverallPerformance(f32 performance) const
{
    f32 a = g_fOverallPerformanceRate;
    SetOverallPerformance(GetOverallPerformance() * (1.0f - a) + a * performance);
}

void ZrPlayerData::UpdateMatchRating(f32 rating, u32 division, u32 year) const
{
    const ZrDbRowRef row = FindOrCreateHistoryRow(m_pkRecord, division, P::GetSquad(m_pkRecord).m_uRecord, year);
    u32 caps = row.m_uRecord ? ZrPlayersHistoryDataTable::GetTotCaps(row.m_uRecord) : 0;
    if (caps == 0)
        return;
    f32 mean = ZrPlayersHistoryDataTable::GetRating(row.m_uRecord);
    ZrPlayersHistoryDataTable::SetRating(row.m_uRecord, (mean * f32(caps - 1) + rating) / f32(caps));
}

u32 ZrPlayerData::GetSquadJoinYear() const
{
    return P::GetSquadJoinYear(m_pkRecord);
}

void ZrPlayerData::SetSquadJoinYear(u32 year) const
{
    P::SetSquadJoinYear(m_pkRecord, year);
}

u32 ZrPlayerData::YearsSinceJoin(const ZrDate& date) const
{
    if (ZrDataTable::IsNullCell(P::GetColumn8(), m_pkRecord))
        return 1;
    const u32 joined = GetSquadJoinYear();
    return date.GetYear() >= joined ? date.GetYear() - joined : 0;
}

u32 ZrPlayerData::GetYearsInSquad(const ZrDate& date) const
{
    return YearsSinceJoin(date);
}

bool ZrPlayerData::IsUserPlayer() const
{
    return P::GetUserPlayer(m_pkRecord).m_uRecord != 0;
}

bool ZrPlayerData::HasSquad() const
{
    return P::GetSquad(m_pkRecord).m_uRecord != 0;
}

ZrSquadData ZrPlayerData::GetSquad() const
{
    return ZrSquadData(P::GetSquad(m_pkRecord).m_uRecord);
}

ZrPersonData ZrPlayerData::GetPerson() const
{
    return ZrPersonData(P::GetPerson(m_pkRecord).m_uRecord);
}

ZrNationData ZrPlayerData::GetNationality() const
{
    return ZrNationData(P::GetNationality(m_pkRecord).m_uRecord);
}

void ZrPlayerData::SetSquad(const ZrSquadData& squad) const
{
    // The squad he leaves rates without him from now on.
    InvalidateSquadCaches();
    P::SetSquad(m_pkRecord, squad.GetRow());
    const u32 person = P::GetPerson(m_pkRecord).m_uRecord;
    if (person && ZrPersonsDataTable::GetBound())
        ZrPersonsDataTable::SetSquad(person, squad.GetRow());
    InvalidateSquadCaches();
}

f32 ZrPlayerData::GetEnergy() const
{
    const u32 user = GetUserPlayerRecord();
    return user ? ZrUserPlayerData(user).GetEnergy() : 100.0f;
}

void ZrPlayerData::SetEnergy(f32 energy) const
{
    const u32 user = GetUserPlayerRecord();
    if (user)
        ZrUserPlayerData(user).SetEnergy(energy);
    InvalidateSquadCaches();
}

ZrPlayerDataVolatile* ZrPlayerData::GetVolatile() const
{
    return m_pkRecord ? P::GetPlayerDataVolatile(m_pkRecord) : nullptr;
}

//-----------------------------------------------------------------------------
// Names
//-----------------------------------------------------------------------------

ZrString16 ZrPlayerData::GetFirstName() const
{
    return P::GetFirstName(m_pkRecord);
}

ZrString16 ZrPlayerData::GetSurname() const
{
    return P::GetSurname(m_pkRecord);
}

ZrString16 ZrPlayerData::GetNickName() const
{
    return P::GetNickName(m_pkRecord);
}

bool ZrPlayerData::HasNickName() const
{
    return GetNickName().Length() != 0;
}

ZrString16 ZrPlayerData::GetFullName() const
{
    const ZrString16 first = GetFirstName(), surname = GetSurname();
    std::u16string out = Std(first);
    if (first.Length() && surname.Length())
        out += u' ';
    return Text(out + Std(surname));
}

ZrString16 ZrPlayerData::GetInitialName() const
{
    const ZrString16 first = GetFirstName(), surname = GetSurname();
    std::u16string out;
    if (first.Length()) {
        out += first.CStr()[0];
        out += u'.';
        if (surname.Length())
            out += u' ';
    }
    return Text(out + Std(surname));
}

ZrString16 ZrPlayerData::GetAbbreviatedName() const
{
    const ZrString16 surname = GetSurname();
    std::u16string last = Std(surname);
    if (last.find(u' ') != std::u16string::npos) {
        const std::vector<std::u16string> words = Words(surname);
        last = std::u16string(1, surname.CStr()[0]) + u". " + words.back();
    }
    return Text(Std(GetFirstName()) + u' ' + last);
}

ZrString16 ZrPlayerData::GetNickNameOrSurname() const
{
    return HasNickName() ? GetNickName() : GetSurname();
}

ZrString16 ZrPlayerData::GetDisplayName() const
{
    return HasNickName() ? GetNickName() : GetFullName();
}

ZrString16 ZrPlayerData::GetDisplayShortName() const
{
    return HasNickName() ? GetNickName() : GetInitialName();
}

ZrString16 ZrPlayerData::GetCompactName() const
{
    if (HasNickName())
        return GetNickName();
    const ZrString16 first = GetFirstName(), surname = GetSurname();
    if (!surname.Length())
        return first;
    return Text(Words(first).front() + u' ' + LastWordOrAll(surname));
}

ZrString16 ZrPlayerData::GetShirtName() const
{
    if (HasNickName())
        return GetNickName();
    const ZrString16 surname = GetSurname();
    if (surname.Length())
        return Text(LastWordOrAll(surname));
    const ZrString16 first = GetFirstName();
    std::vector<std::u16string> words = Words(first);
    return words.size() > 1 ? Text(words.back()) : first;
}

ZrString16 ZrPlayerData::GetPresentationName() const
{
    return HasNickName() ? GetNickName() : GetAbbreviatedName();
}

u8 ZrPlayerData::GetAge(const ZrDate& date) const
{
    const ZrDate birth = P::GetBirthDate(m_pkRecord);
    u8 age = u8(date.GetYear() - birth.GetYear());
    ZrDate moved = birth;
    moved.SetYear(date.GetYear());
    if (moved.m_uDate > date.m_uDate)
        --age;
    return age;
}

//-----------------------------------------------------------------------------
// User data and history
//-----------------------------------------------------------------------------

u32 ZrPlayerData::GetUserPlayerRecord() const
{
    return m_pkRecord ? P::GetUserPlayer(m_pkRecord).m_uRecord : 0;
}

ZrUserPlayerData ZrPlayerData::GetUserPlayerData() const
{
    u32 user = GetUserPlayerRecord();
    ZrDataTable* table = ZrUserPlayersDataTable::GetBound();
    if (!user && m_pkRecord && table) {
        const ZrDbRowRef row = table->CreateRow();
        if (row.m_uRecord) {
            ZrUserPlayersDataTable::SetPlayer(row.m_uRecord, GetRow());
            // A player without a row counts as fully fit: making his row keeps that, instead of a null read as 0.
            ZrUserPlayersDataTable::SetEnergy(row.m_uRecord, 100.0f);
            P::SetUserPlayer(m_pkRecord, row);
            user = row.m_uRecord;
        }
    }
    return ZrUserPlayerData(user);
}

ZrDbRowRef ZrPlayerData::FindOrCreateHistoryRow(u32 player, u32 division, u32 squad, u32 year)
{
    ZrPlayerDataVolatile* companion = player ? P::GetPlayerDataVolatile(player) : nullptr;
    if (!companion)
        return ZrDbRowRef();
    return companion->GetHistoryRow(ZrDbRowRef::FromRecord(division), ZrDbRowRef::FromRecord(squad), year);
}

u32 ZrPlayerData::GetHistoryDaysToSkip(u32 division, u32 year) const
{
    const ZrDbRowRef row = FindOrCreateHistoryRow(m_pkRecord, division, P::GetSquad(m_pkRecord).m_uRecord, year);
    return row.m_uRecord ? ZrPlayersHistoryDataTable::GetDaysToSkip(row.m_uRecord) : 0;
}

void ZrPlayerData::SetHistoryDaysToSkip(u32 days, u32 division, u32 year) const
{
    const ZrDbRowRef row = FindOrCreateHistoryRow(m_pkRecord, division, P::GetSquad(m_pkRecord).m_uRecord, year);
    if (row.m_uRecord)
        ZrPlayersHistoryDataTable::SetDaysToSkip(row.m_uRecord, u8(days));
    InvalidateSquadCaches();
}

u32 ZrPlayerData::GetHistoryCaps(u32 division, u32 year) const
{
    const ZrDbRowRef row = FindOrCreateHistoryRow(m_pkRecord, division, P::GetSquad(m_pkRecord).m_uRecord, year);
    return row.m_uRecord ? ZrPlayersHistoryDataTable::GetTotCaps(row.m_uRecord) : 0;
}

void ZrPlayerData::SetHistoryCaps(u32 caps, u32 division, u32 year) const
{
    const ZrDbRowRef row = FindOrCreateHistoryRow(m_pkRecord, division, P::GetSquad(m_pkRecord).m_uRecord, year);
    if (row.m_uRecord)
        ZrPlayersHistoryDataTable::SetTotCaps(row.m_uRecord, u8(caps));
}

u32 ZrPlayerData::GetHistoryValue(EHistory column, u32 division, u32 year) const
{
    const ZrDbRowRef row = FindOrCreateHistoryRow(m_pkRecord, division, P::GetSquad(m_pkRecord).m_uRecord, year);
    ZrDataTable* table = ZrPlayersHistoryDataTable::GetBound();
    if (!row.m_uRecord || !table)
        return 0;
    const ZrDbColumn* cell = table->GetColumn(column);
    return column == HISTORY_MINUTES ? ZrDataTable::ReadField<u16>(cell, row.m_uRecord)
                                     : ZrDataTable::ReadField<u8>(cell, row.m_uRecord);
}

void ZrPlayerData::SetHistoryValue(EHistory column, u32 value, u32 division, u32 year) const
{
    const ZrDbRowRef row = FindOrCreateHistoryRow(m_pkRecord, division, P::GetSquad(m_pkRecord).m_uRecord, year);
    ZrDataTable* table = ZrPlayersHistoryDataTable::GetBound();
    if (row.m_uRecord && table)
        ZrDataTable::WriteUint(table->GetColumn(column), row.m_uRecord, column == HISTORY_MINUTES ? u16(value) : u8(value));
    if (column == HISTORY_RED_CARDS || column == HISTORY_DAYS_TO_SKIP)
        InvalidateSquadCaches();
}

void ZrPlayerData::PutOnSale() const
{
    ZrDataTable* table = ZrOnSellPlayerDataTable::GetBound();
    const ZrDbRowRef row = table && m_pkRecord ? table->CreateRow() : ZrDbRowRef();
    if (!row.m_uRecord)
        return;
    ZrOnSellPlayerDataTable::SetPlayer(row.m_uRecord, GetRow());
    ZrOnSellPlayerDataTable::SetType(row.m_uRecord, 0);
}

void ZrPlayerData::RemoveFromSale() const
{
    if (m_pkRecord && ZrOnSellPlayerDataTable::GetBound())
        ZrOnSellPlayerDataTable::DeleteByPlayer(GetRow());
}

void ZrPlayerData::ClearSaleList()
{
    if (ZrDataTable* table = ZrOnSellPlayerDataTable::GetBound())
        table->DeleteAll();
}

bool ZrPlayerData::HasTransferRecord() const
{
    return m_pkRecord && ZrTransferPlayerDataTable::GetBound() &&
           ZrDataTable::CountEqualIn(ZrTransferPlayerDataTable::GetBound(), 0, ZrDataKey::Row(GetRow())) != 0;
}

bool ZrPlayerData::HasPresentation() const
{
    return GetPresentation() != 0;
}

u32 ZrPlayerData::GetPresentation() const
{
    if (!m_pkRecord || !ZrPlayersPresentationDataTable::GetBound())
        return 0;
    ZrDbRowVector rows;
    ZrPlayersPresentationDataTable::SelectByPlayer(GetRow(), &rows);
    return rows.empty() ? 0 : rows[0].m_uRecord;
}

u32 ZrPlayerData::GetOrCreatePresentation() const
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrDataTable* table = ZrPlayersPresentationDataTable::GetBound();
    if (!data || !table || !m_pkRecord)
        return 0;
    // Presentation data may be prepared on another thread: the find-or-create is one step under the data lock.
    ZrRecursiveLock& lock = data->GetMainDbLock();
    lock.Enter();
    u32 row = GetPresentation();
    if (!row) {
        // The index is kept in the save: it is made from the record alone, never from the clock, so that the same
        // career names the same files.
        u32 candidate = ZrDb::GetRecordId(m_pkRecord);
        // File indexes name exported textures: each must be unique.
        while (ZrDataTable::CountEqualIn(table, 1, ZrDataKey::Uint(candidate)) != 0)
            ++candidate;
        const ZrDbRowRef created = table->CreateRow();
        if (created.m_uRecord) {
            ZrPlayersPresentationDataTable::SetPlayer(created.m_uRecord, GetRow());
            ZrPlayersPresentationDataTable::SetFileIndex(created.m_uRecord, candidate);
            row = created.m_uRecord;
        }
    }
    lock.Leave();
    return row;
}

void ZrPlayerData::GetAllPlayers(std::vector<ZrPlayerData>& out)
{
    out.clear();
    ZrDataTable* table = P::GetBound();
    for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (row.m_uRecord)
            out.emplace_back(row.m_uRecord);
    }
}

u32 ZrPlayerData::GetBirthPlace() const
{
    return P::GetBirthPlace(m_pkRecord).m_uRecord;
}

bool ZrPlayerData::IsOnSale() const
{
    return m_pkRecord && ZrOnSellPlayerDataTable::GetBound() &&
           ZrDataTable::CountEqualIn(ZrOnSellPlayerDataTable::GetBound(), 0, ZrDataKey::Row(GetRow())) != 0;
}

//-----------------------------------------------------------------------------
// Roles and skills
//-----------------------------------------------------------------------------

u32 ZrPlayerData::GetRole(u32 index) const
{
    if (!m_pkRecord || index >= ROLE_COUNT)
        return 0;
    ZrDbColumn* column = P::GetBound()->GetColumn(15 + index);
    if (ZrDataTable::IsNullCell(column, m_pkRecord))
        return 0;
    return u8(ZrDataTable::ReadField<i8>(column, m_pkRecord));
}

ZrString16 ZrPlayerData::GetRoleLabel(u32 code)
{
    const RoleLabels* role = FindRole(code);
    return role ? ZrString16(*role->m_pShort) : ZrString16();
}

ZrString16 ZrPlayerData::GetRoleAltLabel(u32 code)
{
    const RoleLabels* role = FindRole(code);
    return role ? ZrString16(*role->m_pLong) : ZrString16();
}

ZrString16 ZrPlayerData::GetSkillLabel(u32 column)
{
    if (column < FIRST_SKILL_COLUMN || column >= FIRST_SKILL_COLUMN + SKILL_COUNT)
        return ZrString16();
    return ZrString16(*kSkillLabels[column - FIRST_SKILL_COLUMN]);
}

ZrString16 ZrPlayerData::GetPreferredFootLabel(u32 foot)
{
    switch (foot) {
    case 1: return ZrString16(g_strFootLeft);
    case 2: return ZrString16(g_strFootRight);
    case 3: return ZrString16(g_strFootBoth);
    default: return ZrString16();
    }
}

ZrColor ZrPlayerData::GetRoleHintColor(u32 code)
{
    if (!FindRole(code))
        return ZrColor(1.0f, 1.0f, 1.0f);
    if (code == 64)
        return g_kHintColorGk;
    const u32 line = LineOf(code);
    return line == 1 ? g_kHintColorDef : line == 2 ? g_kHintColorMid : g_kHintColorAtk;
}

bool ZrPlayerData::GetRoleCriterion(u32 code, u32 i, u32* column, u32* weight)
{
    const RoleCriteria* role = FindCriteria(code);
    const bool has = role && i < role->m_uCount;
    *column = has ? role->m_akCriteria[i].m_uColumn : 1;
    *weight = has ? *role->m_akCriteria[i].m_puWeight : 0;
    return *weight != 0;
}

bool ZrPlayerData::IsRoleCriterionSkill(u32 code, u32 column)
{
    for (u32 i = 0; i < 5; ++i) {
        u32 c = 0, w = 0;
        if (GetRoleCriterion(code, i, &c, &w) && c == column)
            return true;
    }
    return false;
}

namespace
{
// A stored skill as the player shows it: a fraction when asked, raised by the user player's offset when he has one.
f32 ShownSkill(i8 stored, u32 skill, bool asFraction, const ZrUserPlayerData* offsets)
{
    f32 value = f32(stored);
    if (asFraction)
        value /= 100.0f;
    if (offsets)
        value *= 1.0f + offsets->GetSkillOffset(skill) / 100.0f;
    return value;
}
} // namespace

f32 ZrPlayerData::GetAttribute(i32 skill, bool withoutOffset, bool asFraction) const
{
    // Scripts pass any index: outside 0..15 the column would be another one (21 is the run-time pointer).
    if (skill < 0 || skill >= i32(SKILL_COUNT) || !m_pkRecord)
        return 0.0f;
    const u32 user = withoutOffset ? 0 : GetUserPlayerRecord();
    const ZrUserPlayerData offsets(user);
    return ShownSkill(ZrDataTable::ReadField<i8>(P::GetBound()->GetColumn(FIRST_SKILL_COLUMN + skill), m_pkRecord),
                      u32(skill), asFraction, user ? &offsets : nullptr);
}

void ZrPlayerData::SetAttribute(i32 skill, f32 value, bool direct) const
{
    if (skill < 0 || skill >= i32(SKILL_COUNT) || !m_pkRecord)
        return;
    if (direct) {
        ZrDataTable::WriteUint(P::GetBound()->GetColumn(FIRST_SKILL_COLUMN + skill), m_pkRecord,
                               u64(u8(i32(value * 100.0f))));
    } else {
        const u32 user = GetUserPlayerRecord();
        if (user) {
            const f32 base = GetAttribute(skill, true, true);
            const f32 offset = std::fabs(base) < FLT_EPSILON ? 0.0f : (value / base - 1.0f) * 100.0f;
            ZrUserPlayerData(user).SetSkillOffset(u32(skill), offset);
        }
    }
    InvalidateSquadCaches();
}

f32 ZrPlayerData::GetPhysicalAverage(bool withoutOffset) const
{
    return (GetAttribute(0, withoutOffset, true) + GetAttribute(3, withoutOffset, true) +
            GetAttribute(1, withoutOffset, true) + GetAttribute(2, withoutOffset, true) +
            GetAttribute(4, withoutOffset, true)) /
           5.0f;
}

f32 ZrPlayerData::GetTechnicalAverage(bool withoutOffset) const
{
    const f32 first = IsFirstRoleGoalkeeper() ? GetAttribute(5, withoutOffset, true) : GetAttribute(6, withoutOffset, true);
    return (first + GetAttribute(7, withoutOffset, true) + GetAttribute(8, withoutOffset, true) +
            GetAttribute(9, withoutOffset, true) + GetAttribute(10, withoutOffset, true)) /
           5.0f;
}

f32 ZrPlayerData::GetMentalAverage(bool withoutOffset) const
{
    return (GetAttribute(11, withoutOffset, true) + GetAttribute(12, withoutOffset, true) +
            GetAttribute(13, withoutOffset, true) + GetAttribute(14, withoutOffset, true) +
            GetAttribute(15, withoutOffset, true)) /
           5.0f;
}

//-----------------------------------------------------------------------------
// Ratings
//-----------------------------------------------------------------------------

bool ZrRoleRatingsScope::Find(u32 record, u32 role, u32 criterion, f32* rating)
{
    if (criterion > 0xFF || role > 0xFFFFFF)
        return false;
    const f32* kept = Memo::Find(KeyOf(record, role, criterion));
    if (!kept)
        return false;
    *rating = *kept;
    return true;
}

void ZrRoleRatingsScope::Keep(u32 record, u32 role, u32 criterion, f32 rating)
{
    if (criterion <= 0xFF && role <= 0xFFFFFF)
        Memo::Keep(KeyOf(record, role, criterion), rating);
}

namespace
{
// A player's skills as GetAttribute shows them (fractions, with the user player's offsets), by skill index.
struct ShownSkills
{
    f32 m_af[ZrPlayerData::SKILL_COUNT];
};

// The distances from a role to the player's own roles that its rating subtracts.
struct RoleDistances
{
    f32 m_fLine = 100.0f, m_fSide = 100.0f, m_fVariant = 100.0f;
};

ShownSkills ReadShownSkills(const ZrPlayerData& player, u32 userRecord)
{
    // The column and the user record are looked up once.
    const ZrDataTable* table = P::GetBound();
    const ZrUserPlayerData offsets(userRecord);
    ShownSkills shown;
    for (u32 k = 0; k < ZrPlayerData::SKILL_COUNT; ++k)
        shown.m_af[k] = ShownSkill(
            ZrDataTable::ReadField<i8>(table->GetColumn(ZrPlayerData::FIRST_SKILL_COLUMN + k), player.GetRecord()), k,
            true, userRecord ? &offsets : nullptr);
    return shown;
}

// The player's role codes, read once for all the roles rated against them.
struct OwnRoles
{
    u32 m_au[ZrPlayerData::ROLE_COUNT];
};

OwnRoles ReadOwnRoles(const ZrPlayerData& player)
{
    OwnRoles roles;
    for (u32 i = 0; i < ZrPlayerData::ROLE_COUNT; ++i)
        roles.m_au[i] = player.GetRole(i);
    return roles;
}

RoleDistances DistancesTo(const OwnRoles& roles, u32 role)
{
    RoleDistances d;
    for (u32 i = 0; i < ZrPlayerData::ROLE_COUNT; ++i) {
        const u32 own = roles.m_au[i];
        if (!own)
            continue;
        const f32 h = i < 2 ? 0.0f : 0.5f;
        using Q = ZrPlayerData;
        d.m_fLine = std::min(d.m_fLine, f32(std::abs(i32(Q::LineOf(role)) - i32(Q::LineOf(own)))) + h);
        d.m_fSide = std::min(d.m_fSide, f32(std::abs(i32(Q::SideOf(role)) - i32(Q::SideOf(own)))) + h);
        d.m_fVariant = std::min(d.m_fVariant, f32(std::abs(i32(Q::VariantOf(role)) - i32(Q::VariantOf(own)))) + h);
    }
    return d;
}

f32 RateRole(const ZrSimulationConfig& config, const ShownSkills& shown, const RoleDistances& d, u32 role,
             u32 criterion)
{
    // A code without a row (0, or the filler codes 71 and 75) weighs every skill 0.
    const ZrSimulationConfig::WeightSet& weights = config.GetRoleWeights(role);
    const ZrSimulationConfig::WeightSet& blend = config.GetCriterionWeights(criterion);
    const f32 m = g_fMeanCriterionImportance;
    f32 sum = 0.0f;
    for (i32 k = i32(ZrPlayerData::SKILL_COUNT) - 1; k >= 0; --k) {
        f32 w = weights.m_afWeights[k];
        if (criterion > 0)
            w = w * (1.0f - m) + m * blend.Get(u32(k));
        sum += shown.m_af[k] * w;
    }
    return Clamp01(sum - g_fRoleVMalus * d.m_fLine - g_fRoleHMalus * d.m_fSide - g_fRoleAMalus * d.m_fVariant);
}
} // namespace

f32 ZrPlayerData::ComputeRoleRating(u32 role, u32 criterion) const
{
    const ZrSimulationConfig* config = ZrSimulationConfig::Instance();
    if (!config || !m_pkRecord)
        return 0.0f;
    f32 kept = 0.0f;
    if (ZrRoleRatingsScope::Find(m_pkRecord, role, criterion, &kept))
        return kept;
    const f32 rating = RateRole(*config, ReadShownSkills(*this, GetUserPlayerRecord()),
                                DistancesTo(ReadOwnRoles(*this), role), role, criterion);
    ZrRoleRatingsScope::Keep(m_pkRecord, role, criterion, rating);
    return rating;
}

void ZrPlayerData::KeepRoleRatingsOfEveryCriterion() const
{
    f32 firstRole[ZrSimulationConfig::CRITERION_COUNT];
    f32 best[ZrSimulationConfig::CRITERION_COUNT];
    KeepRoleRatingsOfEveryCriterion(firstRole, best);
}

bool ZrPlayerData::KeepRoleRatingsOfEveryCriterion(f32* firstRole, f32* best) const
{
    const ZrSimulationConfig* config = ZrSimulationConfig::Instance();
    if (!config || !m_pkRecord || !ZrRoleRatingsScope::IsOpen())
        return false;
    const ShownSkills shown = ReadShownSkills(*this, GetUserPlayerRecord());
    // The roles GetBestRoleRating asks for: the first always, the others up to the first empty one.
    const OwnRoles own = ReadOwnRoles(*this);
    for (u32 i = 0; i < ROLE_COUNT; ++i) {
        const u32 role = own.m_au[i];
        if (i > 0 && !role)
            break;
        const RoleDistances d = DistancesTo(own, role);
        for (u32 c = 0; c < ZrSimulationConfig::CRITERION_COUNT; ++c) {
            // A rating already kept is the one ComputeRoleRating answers.
            f32 rating = 0.0f;
            if (!ZrRoleRatingsScope::Find(m_pkRecord, role, c, &rating)) {
                rating = RateRole(*config, shown, d, role, c);
                ZrRoleRatingsScope::Keep(m_pkRecord, role, c, rating);
            }
            if (i == 0) {
                firstRole[c] = rating;
                best[c] = rating;
            } else {
                best[c] = std::max(best[c], rating);
            }
        }
    }
    return true;
}

f32 ZrPlayerData::GetBestRoleRating(u32 criterion) const
{
    f32 best = GetRoleRating(criterion, 0);
    for (u32 i = 1; i < ROLE_COUNT; ++i) {
        if (!GetRole(i))
            break;
        best = std::max(best, GetRoleRating(criterion, i));
    }
    return best;
}

u32 ZrPlayerData::GetBestRoleLine() const
{
    f32 best = GetRoleRating(0, 0);
    u32 line = GetRoleLine(0);
    for (u32 i = 1; i < ROLE_COUNT; ++i) {
        if (!GetRole(i))
            break;
        const f32 r = GetRoleRating(0, i);
        if (r > best) {
            best = r;
            line = GetRoleLine(i);
        }
    }
    return line;
}

f32 ZrPlayerData::ComputeSupportersLove(u32 criterion, const ZrDate& date) const
{
    if (criterion == 0) {
        return (ComputeSupportersLove(2, date) + ComputeSupportersLove(1, date) + ComputeSupportersLove(3, date)) /
               3.0f;
    }
    const f32 seniority = Clamp01((f32(YearsSinceJoin(date)) - 4.0f) / 10.0f * 2.0f);
    const u32 user = GetUserPlayerRecord();
    if (!user)
        return seniority;
    f32 fit = 0.0f;
    const ZrSimulationConfig* config = ZrSimulationConfig::Instance();
    for (u32 k = 0; k < SKILL_COUNT && config; ++k)
        fit += GetAttribute(i32(k), false, true) * config->GetCriterionWeights(criterion).Get(k);
    const ZrSquadData squad = GetSquad();
    const f32 quality = squad.IsNull() ? 0.4f : squad.ComputeRating(criterion, true, true);
    fit = Clamp01(fit + (1.0f - quality) * 1.5f);
    return (seniority + fit + ZrUserPlayerData(user).GetMeanSupportersLove()) / 3.0f;
}

f32 ZrPlayerData::ComputeSellFactor(const ZrDate& date, const std::vector<ZrPlayerData>& lineUp,
                                    const std::vector<ZrPlayerData>& bench) const
{
    const u32 years = YearsSinceJoin(date);
    f32 a = 1.0f, b = 1.0f;
    if (years > 1) {
        a = std::find(lineUp.begin(), lineUp.end(), *this) != lineUp.end()  ? 1.0f
            : std::find(bench.begin(), bench.end(), *this) != bench.end() ? 0.5f
                                                                          : 0.0f;
        b = years <= g_uMinSellYear ? 0.0f : Clamp01(f32(years) / 10.0f);
    }
    const ZrPlayerDataVolatile* companion = GetVolatile();
    const f32 x = companion ? companion->m_fMarketValue : 0.5f;
    const f32 lo = g_fMinSellRelative, hi = g_fMaxSellRelative;
    const f32 v = x > lo && x < hi ? 1.0f : (x >= hi ? 1.0f - (x - hi) / (1.0f - hi) : x / lo);
    const f32 s = a * g_fCapsWeight + b * g_fSeasonWeight + v * g_fRelativeWeight +
                  ComputeSupportersLove(0, date) * g_fSupporterLoveWeight;
    return Clamp01(1.0f - s);
}

f32 ZrPlayerData::ComputeLeadership(const ZrDate& date) const
{
    auto band = [](f32 x, f32 lo, f32 hi) { return Clamp01((x - lo) / (hi - lo)); };
    f32 score = band(f32(GetYearsInSquad(date)), g_fLeadershipMinYears, g_fLeadershipMaxYears) * g_fLeadershipFactorYears;
    score += band(f32(GetAge(date)), g_fLeadershipMinAge, g_fLeadershipMaxAge) * g_fLeadershipFactorAge;
    score += GetLeadership(false) * g_fLeadershipFactorAttribute;
    const ZrPlayerDataVolatile* companion = GetVolatile();
    score += (companion ? companion->m_fMarketValue : 0.5f) * g_fLeadershipFactorRelative;
    const u32 squad = P::GetSquad(m_pkRecord).m_uRecord;
    if (squad && ZrSquadsDataTable::GetCaptain(squad).m_uRecord == m_pkRecord)
        score += g_fLeadershipFactorCaptain;
    const u32 nation = P::GetNationality(m_pkRecord).m_uRecord;
    if (nation && squad) {
        const u32 league = ZrSquadData::FindLeagueRecord(squad);
        if (league && ZrDivisionsDataTable::GetNation(league).m_uRecord == nation)
            score += g_fLeadershipFactorNationality;
    }
    return score;
}

void ZrPlayerData::InvalidateSquadCaches() const
{
    const u32 squad = m_pkRecord ? P::GetSquad(m_pkRecord).m_uRecord : 0;
    if (squad)
        ZrSquadData::InvalidateRatingCache(squad);
}

ZrString8 ZrPlayerData::GetPortraitKitKey() const
{
    ZrString8 key;
    const u32 squad = m_pkRecord ? P::GetSquad(m_pkRecord).m_uRecord : 0;
    if (!squad)
        return key;
    const ZrDataBlock kit = IsFirstRoleGoalkeeper() ? ZrSquadsDataTable::GetKit1G(squad) : ZrSquadsDataTable::GetKit1(squad);
    key.SetHexBytes(kit.m_pBytes, kit.m_pBytes ? kit.m_uLength : 0);
    return key;
}

ZrString8 ZrPlayerData::GetHeadDataText() const
{
    ZrString8 text;
    text.SetNumber(static_cast<u64>(P::GetHeadData(m_pkRecord)));
    return text;
}

void ZrPlayerData::FromRecords(const ZrDbRowVector& rows, std::vector<ZrPlayerData>& out)
{
    out.clear();
    out.reserve(rows.size());
    for (const ZrDbRowRef& row : rows)
        out.emplace_back(row.m_uRecord);
}
