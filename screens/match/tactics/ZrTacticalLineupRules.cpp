// ZrTacticalLineupRules: the line-up rules of the tactical editor.
#include "screens/match/tactics/ZrTacticalLineupRules.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrInjuryManager.h"
#include "club/squad/ZrUserSquadManager.h"
#include "core/ZrRefPtr.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "game/app/ZrGameApplication.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "screens/match/declarations/ZrMatchPresentationSettings.h"

#include <algorithm>
#include <vector>

namespace
{
using Settings = ZrFormationsSettingsDataTable;
using namespace ZrTacticalLineupRules;

// Repair tries at most this many candidates per position.
constexpr u32 MAX_CANDIDATES = 18;

const ZrPlayerTasksComponent* MatchTasks(const ZrPlayerBaseEntity* entity)
{
    ZrPlayerEntity* player = ZrPlayerEntity::DynamicCast(const_cast<ZrPlayerBaseEntity*>(entity));
    return player ? player->GetTasksComponent() : nullptr;
}

struct LevelManagers
{
    explicit LevelManagers(const ZrComponentsTarget* level)
        : m_pLevel(level),
          m_pInjuries(level ? static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()))
                            : nullptr)
    {
    }
    const ZrPlayerBaseEntity* EntityOf(const ZrPlayerData& player) const
    {
        return player.IsNull() ? nullptr : FindPlayerEntity(m_pLevel, player.GetRecord());
    }
    u32 Fitness(i32 situation, const ZrPlayerData& player) const
    {
        return GetPlayerFitnessCode(EntityOf(player), m_pInjuries, situation, player);
    }
    const ZrComponentsTarget* m_pLevel;
    ZrInjuryManager* m_pInjuries;
};

void SetError(ZrString16* error, const ZrConstString16& text)
{
    if (error)
        *error = ZrString16(text);
}
} // namespace

const ZrPlayerBaseEntity* ZrTacticalLineupRules::FindPlayerEntity(const ZrComponentsTarget* level, u32 player)
{
    if (!player)
        return nullptr;
    const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    if (const ZrPlayerBaseEntity* living = squad ? squad->FindEntityOfPlayerRecord(player) : nullptr)
        return living;
    // A match's own agents live in no club world: its sides hold them.
    ZrLevel* levelObject = ZrRttiKindCast<ZrLevel>(const_cast<ZrComponentsTarget*>(level));
    const ZrMatchActivity* match = levelObject ? ZrMatchActivity::FindInLevel(levelObject) : nullptr;
    for (u32 side = 0; match && side < 2; ++side)
        for (const ZrRefPtr<ZrPlayerEntity>& entity : match->GetTeam(side).m_kPlayers)
            if (entity && entity->GetPlayerRecord() == player)
                return entity.Get();
    return nullptr;
}

bool ZrTacticalLineupRules::MayPlay(const ZrPlayerData& player)
{
    const ZrPlayerDataVolatile* v = player.IsNull() ? nullptr : player.GetVolatile();
    return !v || v->m_bAvailable;
}

u32 ZrTacticalLineupRules::GetPlayerFitnessCode(const ZrPlayerBaseEntity* entity, const ZrInjuryManager* injuries,
                                                i32 situation, const ZrPlayerData& player)
{
    if (situation == SITUATION_MATCH) {
        if (const ZrPlayerTasksComponent* tasks = MatchTasks(entity)) {
            switch (tasks->GetInjuryLevel()) {
            case 1: return 0;
            case 2: return 1;
            case 3: return 2;
            default: return FITNESS_FIT;
            }
        }
    }
    if (injuries && entity)
        return injuries->GetPlayerSeriousness(entity);
    if (player.IsNull())
        return FITNESS_FIT;
    return player.GetInjuryDuration() > 0 ? 2 : FITNESS_FIT;
}

u32 ZrTacticalLineupRules::GetPlayerCardCode(i32 situation, const ZrPlayerBaseEntity* entity,
                                             const ZrPlayerData& player)
{
    if (situation < 0 || player.IsNull())
        return CARD_NONE;
    if (situation == SITUATION_AWAY || situation == SITUATION_BEFORE_MATCH)
        return MayPlay(player) ? CARD_NONE : CARD_SUSPENDED;
    if (situation == SITUATION_MATCH) {
        if (const ZrPlayerTasksComponent* tasks = MatchTasks(entity)) {
            const u32 level = tasks->GetCardLevel();
            return level <= 3 ? level : CARD_NONE;
        }
    }
    return CARD_NONE;
}

bool ZrTacticalLineupRules::ValidateFormation(i32 situation, const ZrComponentsTarget* level,
                                              const ZrSquadData& squad, const ZrFormationData& formation,
                                              ZrString16* error)
{
    const ZrPlayerData goalkeeper(formation.GetPlayerOfPosition(0));
    if (goalkeeper.IsNull())
        return false;
    const LevelManagers managers(level);
    const ZrPlayerBaseEntity* keeperEntity = managers.EntityOf(goalkeeper);
    if (GetPlayerFitnessCode(keeperEntity, managers.m_pInjuries, situation, goalkeeper) != FITNESS_FIT) {
        SetError(error, g_kGuiTacticalEditorFormationErrorInjuredGoalkeeper);
        return false;
    }
    if (IsSentOff(GetPlayerCardCode(situation, keeperEntity, goalkeeper))) {
        SetError(error, g_kGuiTacticalEditorFormationErrorSentoffGoalkeeper);
        return false;
    }
    if (situation == SITUATION_MATCH && !squad.IsNull()) {
        // With every substitution used the line-up can no longer change: it stands as it is.
        ZrDivisionData division;
        squad.GetDivisionOfNextMatch(&division);
        if (!division.IsNull() &&
            CountSubstitutionsMade(formation) == ZrDivisionsDataTable::GetTotSubstitution(division.GetRecord()))
            return true;
    }
    if (situation == SITUATION_AWAY)
        return true;
    u32 unavailableOnField = 0, availableOnBench = 0, unavailableOnBench = 0, availableOutside = 0;
    ZrPlayerList players;
    if (!squad.IsNull())
        squad.GetPlayers(players);
    for (const ZrPlayerData& player : players) {
        const u32 position = formation.GetPositionOfPlayer(player.GetRecord());
        const bool fit = managers.Fitness(situation, player) == FITNESS_FIT;
        const bool available = situation == SITUATION_BEFORE_MATCH ? MayPlay(player) && fit
                                                                   : fit && position < ZrFormationData::NO_POSITION;
        if (position < ZrFormationData::PITCH_POSITIONS)
            unavailableOnField += !available;
        else if (position < ZrFormationData::NO_POSITION)
            (available ? availableOnBench : unavailableOnBench)++;
        else
            availableOutside += available;
    }
    if ((unavailableOnField > 0 && (availableOnBench > 0 || availableOutside > 0)) ||
        (unavailableOnBench > 0 && availableOutside > 0)) {
        SetError(error, g_kGuiTacticalEditorFormationErrorUnavailablePlayers);
        return false;
    }
    return true;
}

bool ZrTacticalLineupRules::ValidateUserFormation(const ZrComponentsTarget* level, ZrString16* error)
{
    ZrGameApplication* application = ZrGameApplication::Instance();
    const ZrSquadData squad(application ? application->GetUserCurrentSquad().m_uRecord : 0);
    return ValidateFormation(SITUATION_BEFORE_MATCH, level, squad, ZrFormationData::GetDefault(), error);
}

u32 ZrTacticalLineupRules::CountSubstitutionsMade(const ZrFormationData& formation)
{
    const ZrFormationData reference = ZrFormationData::FindFirstOfType(ZrFormationData::TYPE_MATCH_REFERENCE);
    u32 count = 0;
    for (u32 position = ZrFormationData::PITCH_POSITIONS; position < ZrFormationData::POSITION_COUNT; ++position) {
        const u32 player = formation.GetPlayerOfPosition(position);
        if (player && reference.GetPositionOfPlayer(player) != position)
            ++count;
    }
    return count;
}

void ZrTacticalLineupRules::ReplaceUnavailablePlayers(const ZrFormationData& formation,
                                                      const ZrComponentsTarget* level, const ZrSquadData& squad)
{
    if (formation.IsNull() || squad.IsNull())
        return;
    const LevelManagers managers(level);
    ZrPlayerList players;
    squad.GetPlayers(players);
    for (u32 position = 0; position < ZrFormationData::POSITION_COUNT; ++position) {
        const ZrPlayerData current(formation.GetPlayerOfPosition(position));
        if (!current.IsNull() && MayPlay(current) &&
            managers.Fitness(SITUATION_BEFORE_MATCH, current) == FITNESS_FIT)
            continue;
        const u32 role = formation.GetRoleOfPosition(position);
        bool placed = false;
        for (u32 tries = 0; tries < MAX_CANDIDATES && !placed; ++tries) {
            // Marks the candidate used, so the next call answers the next best.
            const ZrPlayerData candidate = ZrSquadData::PickPlayerForRole(players, role, nullptr, true, true);
            if (candidate.IsNull())
                continue;
            const u32 from = formation.GetPositionOfPlayer(candidate.GetRecord());
            const bool fits = position < ZrFormationData::PITCH_POSITIONS ? from >= ZrFormationData::PITCH_POSITIONS
                                                                          : from == ZrFormationData::NO_POSITION;
            if (!fits)
                continue;
            formation.SetPlayerOfPosition(position, candidate.GetRecord());
            if (from < ZrFormationData::NO_POSITION)
                formation.ClearPlayerOfPosition(from);
            placed = true;
        }
        if (!placed)
            formation.ClearPlayerOfPosition(position);
    }
    squad.ClearTakenFlags();
}

void ZrTacticalLineupRules::PrepareUserFormation(const ZrComponentsTarget* level)
{
    ZrGameApplication* application = ZrGameApplication::Instance();
    const ZrSquadData squad(application ? application->GetUserCurrentSquad().m_uRecord : 0);
    ReplaceUnavailablePlayers(ZrFormationData::GetDefault(), level, squad);
}

void ZrTacticalLineupRules::ApplyLineup(const ZrFormationData& formation, const ZrPlayerList& field,
                                        const ZrPlayerList& bench)
{
    for (u32 position = 0; position < ZrFormationData::POSITION_COUNT; ++position) {
        const bool onField = position < ZrFormationData::PITCH_POSITIONS;
        const u32 index = onField ? position : position - ZrFormationData::PITCH_POSITIONS;
        const ZrPlayerList& list = onField ? field : bench;
        if (index < list.size() && !list[index].IsNull())
            formation.SetPlayerOfPosition(position, list[index].GetRecord());
        else
            formation.ClearPlayerOfPosition(position);
    }
}

u32 ZrTacticalLineupRules::GetNextFormationId()
{
    const Settings* table = Settings::GetBound();
    const u32 slots = table ? table->GetRowCount() : 0;
    u32 largest = 0;
    for (u32 slot = 0; slot < slots; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty())
            largest = std::max(largest, Settings::GetFormationId(row.m_uRecord));
    }
    return largest + 1;
}

ZrFormationData ZrTacticalLineupRules::FindFormationByLines(u8 defenders, u8 midfielders, u8 attackers)
{
    const Settings* table = Settings::GetBound();
    const u32 slots = table ? table->GetRowCount() : 0;
    for (u32 slot = 0; slot < slots; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty() && Settings::GetTotDefensivePlayers(row.m_uRecord) == defenders &&
            Settings::GetTotMidfieldersPlayers(row.m_uRecord) == midfielders &&
            Settings::GetTotAttackingPlayers(row.m_uRecord) == attackers)
            return ZrFormationData(row.m_uRecord);
    }
    return ZrFormationData();
}
