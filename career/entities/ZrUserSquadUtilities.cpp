// ZrUserSquadUtilities: the squad's load and the energy after a match.
#include "career/entities/ZrUserSquadUtilities.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrManagerSupport.h"
#include "club/squad/ZrVicesManager.h"
#include "club/squad/ZrPersonalityTraitsManager.h"
#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

#include <algorithm>
#include <cstring>

// Shared with the match formulas (declared in the header).
ZR_SETTING_FLOAT(g_fEnergyLost45Min, "ZR_ENERGY_LOST_AFTER_45_MINUTES_MIN", ZrSettings::CATEGORY_TUNABLE, 50.0f);
ZR_SETTING_FLOAT(g_fEnergyLost45Max, "ZR_ENERGY_LOST_AFTER_45_MINUTES_MAX", ZrSettings::CATEGORY_TUNABLE, 35.0f);
ZR_SETTING_FLOAT(g_fEnergyLost45MinGoalkeeper, "ZR_ENERGY_LOST_AFTER_45_MINUTES_MIN_GOALKEEPER",
                 ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_FLOAT(g_fEnergyLost45MaxGoalkeeper, "ZR_ENERGY_LOST_AFTER_45_MINUTES_MAX_GOALKEEPER",
                 ZrSettings::CATEGORY_TUNABLE, 15.0f);
ZR_SETTING_FLOAT(g_fEnergyInMatchMinimumValue, "ZR_ENERGY_IN_MATCH_MINIMUM_VALUE", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fEnergyRecoverFirstHalfMin, "ZR_ENERGY_RECOVER_FIRST_HALF_MIN", ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fEnergyRecoverFirstHalfMax, "ZR_ENERGY_RECOVER_FIRST_HALF_MAX", ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fEnergyRecoverSecondHalfMin, "ZR_ENERGY_RECOVER_SECOND_HALF_MIN",
                 ZrSettings::CATEGORY_TUNABLE, 25.0f);
ZR_SETTING_FLOAT(g_fEnergyRecoverSecondHalfMax, "ZR_ENERGY_RECOVER_SECOND_HALF_MAX",
                 ZrSettings::CATEGORY_TUNABLE, 75.0f);

namespace
{
constexpr u16 UTILITIES_FLAGS = 6;
constexpr auto SQUAD_UTILITIES_CAT = ZrSettings::CATEGORY_TUNABLE;

ZR_SETTING_INT(g_iVicesFriendBias, "ZR_VICES_FRIEND_BIAS", SQUAD_UTILITIES_CAT, 50);
ZR_SETTING_INT(g_iVicesEnemyBias, "ZR_VICES_ENEMY_BIAS", SQUAD_UTILITIES_CAT, -50);
ZR_SETTING_FLOAT(g_fMatchLength, "ZR_MATCH_LENGTH", SQUAD_UTILITIES_CAT, 90.0f);

void BuildUtilities(ZrRttiGenericClass* type)
{
    ZrRttiRegisterStaticFunction<&ZrUserSquadUtilities::LoadUserSquad>(type, "LoadUserSquad");
}

// lo + (100 x) (hi - lo) / 100, kept between lo and hi whichever is larger.
f32 Interpolate(f32 lo, f32 hi, f32 x)
{
    const f32 value = lo + 100.0f * x * (hi - lo) / 100.0f;
    return std::clamp(value, std::min(lo, hi), std::max(lo, hi));
}

f32 Loss(f32 energy, f32 stamina, bool goalkeeper, f32 minutes)
{
    const f32 lo = goalkeeper ? g_fEnergyLost45MinGoalkeeper : g_fEnergyLost45Min;
    const f32 hi = goalkeeper ? g_fEnergyLost45MaxGoalkeeper : g_fEnergyLost45Max;
    const f32 next = std::min(energy - Interpolate(lo, hi, stamina) * minutes / 45.0f, 100.0f);
    return std::max(next, g_fEnergyInMatchMinimumValue);
}

f32 Recover(f32 energy, f32 integrity, f32 lo, f32 hi)
{
    return std::clamp(energy + Interpolate(lo, hi, integrity), 0.0f, 100.0f);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrUserSquadUtilities, "ZrUserSquadUtilities", ZrRttiObject, RTTI_MODULE_GAME,
                     CLASS_INDEX_ZrUserSquadUtilities, UTILITIES_FLAGS, BuildUtilities)

bool* ZrUserSquadUtilities::FindDatabaseInitFlag(ZrLevel* level)
{
    ZrComponent* simulation = level ? level->GetComponentByName(ZrString8("SimulationComponent")) : nullptr;
    if (!simulation)
        return nullptr;
    for (const ZrRttiGenericClass* type = simulation->GetRtti(); type; type = type->GetParent()) {
        for (u32 i = 0; i < type->m_uFieldCount; ++i) {
            const ZrRttiField& field = type->m_pFields[i];
            if (field.m_pType == ZrRttiType<bool>::Get() && field.m_pName &&
                std::strcmp(field.m_pName, "m_bDatabaseInit") == 0)
                return reinterpret_cast<bool*>(reinterpret_cast<u8*>(simulation) + field.m_uOffset);
        }
    }
    return nullptr;
}

void ZrUserSquadUtilities::LoadUserSquad(ZrLevel* level, bool full)
{
    LoadUserSquadWithFlag(level, full, FindDatabaseInitFlag(level));
}

void ZrUserSquadUtilities::LoadUserSquadWithFlag(ZrLevel* level, bool full, bool* databaseInit)
{
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (!full || squad.IsNull())
        return;
    const bool initialised = databaseInit ? *databaseInit : true;
    if (ZrGameTimer* timer = ZrFindLevelGameTimer(level)) {
        if (timer->GetDate().IsSameDay(timer->GetStartDate()))
            squad.EnsureDivisionRecords();
    }
    // The season records of the squad and its players come with this set-up.
    squad.Setup(!initialised);
    if (!initialised) {
        ApplyViceRelationBiases();
        *databaseInit = true;
    }
}

void ZrUserSquadUtilities::ApplyViceRelationBiases()
{
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    if (squad.IsNull())
        return;
    ZrPlayerList players;
    squad.GetSquad().GetPlayers(players);
    for (const ZrPlayerData& player : players) {
        const u32 user = player.GetUserPlayerRecord();
        if (user == 0)
            continue;
        u8 traits[3];
        ZrPersonalityTraitsManager::ReadTraits(player.GetRecord(), traits);
        for (u32 vice = VICE_FIRST; vice <= VICE_LAST; ++vice) {
            const ZrVicesManager::ERelation relation = ZrVicesManager::GetRelationOfTraits(traits, vice);
            const i32 value = relation == ZrVicesManager::RELATION_FAVOURED  ? g_iVicesFriendBias
                              : relation == ZrVicesManager::RELATION_OPPOSED ? g_iVicesEnemyBias
                                                                             : 0;
            ZrVicesManager::WriteBaseVice(user, vice, f32(value));
        }
    }
}

f32 ZrUserSquadUtilities::ComputeEnergyAfterMatch(f32 energy, f32 stamina, f32 integrity, u32 minutes,
                                                  bool goalkeeper)
{
    const f32 length = g_fMatchLength;
    const f32 half = length * 0.5f;
    const f32 m = f32(minutes);
    auto atBreak = [&](f32 e) {
        return Recover(e, integrity, g_fEnergyRecoverFirstHalfMin, g_fEnergyRecoverFirstHalfMax);
    };
    f32 e = energy;
    if (m <= half)
        e = Loss(e, stamina, goalkeeper, m);
    else if (m <= length)
        e = Loss(atBreak(Loss(e, stamina, goalkeeper, half)), stamina, goalkeeper, m - half);
    else
        e = Loss(atBreak(Loss(atBreak(Loss(e, stamina, goalkeeper, half)), stamina, goalkeeper, half)), stamina,
                 goalkeeper, m - length);
    return Recover(e, integrity, g_fEnergyRecoverSecondHalfMin, g_fEnergyRecoverSecondHalfMax);
}

void ZrUserSquadUtilities::UpdateEnergyAfterMatch()
{
    const ZrUserSquadData user = ZrUserSquadData::GetCurrent();
    if (user.IsNull())
        return;
    const ZrSquadData squad = user.GetSquad();
    ZrDivisionData division;
    ZrDate date;
    u8 day = 0;
    bool home = false;
    ZrCalendarMatchData match;
    if (!squad.GetDivisionOfLastMatch(&division) || !division.FindLastPlayedMatch(squad, &date, &day, &home, &match))
        return;
    ZrDbRowVector statistics;
    match.GetStatistics(&statistics);
    std::vector<ZrCalendarMatchData::LineupEntry> lineup;
    ZrCalendarMatchData::GetLineup(squad.GetRow(), statistics, &lineup);
    std::vector<ZrCalendarMatchData::Substitution> substitutions;
    ZrCalendarMatchData::GetSubstitutions(statistics, &substitutions);
    ZrDbRowVector participants;
    match.GetSquadPlayers(squad.GetRow(), &participants);
    for (const ZrDbRowRef& row : participants) {
        const ZrPlayerData player(row.m_uRecord);
        if (player.IsNull() || !player.GetVolatile())
            continue;
        u8 minutes = 0;
        f32 rating = 0.0f;
        ZrCalendarMatchData::GetMinutesPlayed(lineup, &minutes, &rating, substitutions, player.GetRow());
        // The line-up lists the goalkeeper first.
        const bool goalkeeper = !lineup.empty() && lineup.front().m_kPlayer.m_uRecord == player.GetRecord();
        const f32 energy = ComputeEnergyAfterMatch(player.GetEnergy(), player.GetStamina(false),
                                                   player.GetIntegrity(false), minutes, goalkeeper);
        player.SetEnergy(energy);
    }
}
