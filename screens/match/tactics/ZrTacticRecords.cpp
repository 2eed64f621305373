// ZrTacticRecords: reading, filtering, creating and deleting the tactical editor's tactic records, its line-up
// edits and rules, and confirming.
#include "screens/match/tactics/ZrTacticRecords.h"

#include "app/ZrComponentsTarget.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/managers/ZrInjuryManager.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadData.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchPlayerStatisticalManager.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "screens/match/tactics/ZrTacticalLineupRules.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace
{
using Settings = ZrFormationsSettingsDataTable;
using Places = ZrFormationsPlayerSettingsDataTable;
using Roles = ZrFormationPlayerRolesDataTable;
using Rules = ZrTacticalLineupRules::ESituation;
namespace LR = ZrTacticalLineupRules;

constexpr u32 FIELD = ZrFormationData::PITCH_POSITIONS;
constexpr u32 SLOTS = ZrFormationData::POSITION_COUNT;
constexpr u32 NONE = ZrFormationData::NO_POSITION;

u32 TypeOf(const ZrFormationData& tactic)
{
    return tactic.GetType();
}

bool IsUsed(const ZrPlayerData& player)
{
    const ZrPlayerDataVolatile* v = player.IsNull() ? nullptr : player.GetVolatile();
    return v && (v->m_uFlags & ZrPlayerDataVolatile::FLAG_USED);
}

void MarkUsed(const ZrPlayerData& player)
{
    if (ZrPlayerDataVolatile* v = player.IsNull() ? nullptr : player.GetVolatile())
        v->SetUsed(true);
}

// The index of the player in the list, or the list's size.
u32 IndexIn(const ZrPlayerList& list, u32 player)
{
    for (u32 i = 0; i < list.size(); ++i)
        if (list[i].GetRecord() == player)
            return i;
    return static_cast<u32>(list.size());
}

// The 18 slots' players of the tactic into the two line-up vectors, index = slot.
void ReadLineup(const ZrFormationData& tactic, ZrPlayerList* field, ZrPlayerList* bench)
{
    field->clear();
    bench->clear();
    for (u32 slot = 0; slot < SLOTS; ++slot)
        (slot < FIELD ? field : bench)->push_back(ZrPlayerData(tactic.GetPlayerOfPosition(slot)));
}

// The row, its 18 position rows and their players' assignments.
void DeleteTacticRows(const ZrFormationData& tactic)
{
    Settings* table = Settings::GetBound();
    Places* places = Places::GetBound();
    if (!table || tactic.IsNull())
        return;
    for (u32 slot = 0; slot < SLOTS; ++slot) {
        const u32 place = tactic.GetPositionSettings(slot);
        if (!place || !places)
            continue;
        if (Roles::GetBound())
            Roles::DeleteByFormationRoleId(Places::GetFormationRoleId(place));
        places->DeleteRow(ZrDbRowRef::FromRecord(place));
    }
    table->DeleteRow(ZrDbRowRef::FromRecord(tactic.GetRecord()));
}
} // namespace

//-----------------------------------------------------------------------------
// ZrTacticList
//-----------------------------------------------------------------------------

void ZrTacticList::Clear()
{
    m_vTactics.clear();
    m_bOwns = true;
}

void ZrTacticList::CopyFrom(const ZrTacticList& other)
{
    Clear();
    m_vTactics = other.m_vTactics;
    m_bOwns = false;
}

bool ZrTacticList::Remove(const ZrFormationData& tactic)
{
    for (auto it = m_vTactics.begin(); it != m_vTactics.end(); ++it) {
        if (it->GetRecord() == tactic.GetRecord()) {
            m_vTactics.erase(it);
            return true;
        }
    }
    return false;
}

//-----------------------------------------------------------------------------
// Reading and filtering
//-----------------------------------------------------------------------------

ZrTacticRecords::ZrTacticRecords(const ZrSquadData& squad, i32 situation, const ZrComponentsTarget* level)
    : m_kSquad(squad), m_iSituation(situation), m_pLevel(level)
{
}

bool ZrTacticRecords::CompareByName(const ZrFormationData& a, const ZrFormationData& b)
{
    const ZrString16 left = Settings::GetName(a.GetRecord());
    const ZrString16 right = Settings::GetName(b.GetRecord());
    return std::u16string_view(left.CStr(), left.Length()) < std::u16string_view(right.CStr(), right.Length());
}

bool ZrTacticRecords::LoadTacticRecords(ZrTacticList* list)
{
    list->Clear();
    const Settings* table = Settings::GetBound();
    if (!table)
        return false;
    for (u32 slot = table->GetRowCount(); slot-- > 0;) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (row.IsEmpty())
            continue;
        // A row whose player count could not come from this game is not a tactic.
        if (Settings::GetTotPlayersOnField(row.m_uRecord) > FIELD) {
            ZR_LOG_WARNING("Unable to read a row of the database (%d)\n", static_cast<i32>(slot));
            continue;
        }
        list->Append(ZrFormationData(row.m_uRecord));
    }
    std::stable_sort(list->Records().begin(), list->Records().end(), CompareByName);
    return true;
}

void ZrTacticRecords::FilterTactics()
{
    m_kSaved.CopyFrom(m_kAll);
    std::vector<ZrFormationData>& saved = m_kSaved.Records();
    saved.erase(std::remove_if(saved.begin(), saved.end(),
                               [](const ZrFormationData& t) {
                                   return Settings::GetTotPlayersOnField(t.GetRecord()) != FIELD ||
                                          (TypeOf(t) & (TYPE_CURRENT | TYPE_WORKING | ZrFormationData::TYPE_MATCH_COPY));
                               }),
                saved.end());
    saved.erase(std::remove_if(saved.begin(), saved.end(),
                               [](const ZrFormationData& t) { return (TypeOf(t) & TYPE_USER) == 0; }),
                saved.end());
    m_kSavedCopy.CopyFrom(m_kSaved);
}

ZrFormationData ZrTacticRecords::FindTactic(const ZrTacticList& list, u32 bits)
{
    for (u32 i = 0; i < list.Count(); ++i)
        if (TypeOf(list.Get(i)) & bits)
            return list.Get(i);
    return ZrFormationData();
}

ZrFormationData ZrTacticRecords::GetCurrentTactic()
{
    ZrFormationData current = FindTactic(m_kAll, TYPE_CURRENT);
    if (!current.IsNull() && (TypeOf(current) & TYPE_USER) == 0) {
        current.SetType(static_cast<i8>(TypeOf(current) & ~TYPE_CURRENT));
        return ZrFormationData();
    }
    return current;
}

ZrFormationData ZrTacticRecords::CreateTacticRecord(ZrTacticList* list)
{
    if (!list->OwnsRecords()) {
        ZR_LOG_ERROR("Only modules containers with destruction responsability can create new modules");
        return ZrFormationData();
    }
    Settings* table = Settings::GetBound();
    const u32 id = ZrTacticalLineupRules::GetNextFormationId();
    const ZrDbRowRef row = table ? table->CreateRow() : ZrDbRowRef();
    if (row.IsEmpty()) {
        ZR_LOG_ERROR("Unable to create a tactic record");
        return ZrFormationData();
    }
    const ZrFormationData tactic(row.m_uRecord);
    tactic.SetType(static_cast<i8>(TYPE_USER));
    tactic.SetFormationId(id);
    list->Append(tactic);
    return tactic;
}

void ZrTacticRecords::RemoveTactic(const ZrFormationData& tactic)
{
    if (tactic.IsNull() || !m_kAll.Remove(tactic))
        return;
    // The editor's own copies are never deleted from under it.
    if (m_kAll.OwnsRecords() && tactic.GetRecord() != m_kWorking.GetRecord() &&
        tactic.GetRecord() != m_kCurrent.GetRecord())
        DeleteTacticRows(tactic);
    FilterTactics();
}

bool ZrTacticRecords::SaveTacticAs(const ZrFormationData& tactic, const ZrStringBase16& name, ZrLevelScreen* owner)
{
    if (tactic.IsNull() || m_kWorking.IsNull())
        return false;
    ZrFormationData::CopyTactic(tactic, m_kWorking);
    tactic.SetName(name);
    FilterTactics();
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    const i32 slot = saves ? saves->GetCurrentSlot() : ZrSaveGameHelper::NO_SLOT;
    if (slot == ZrSaveGameHelper::NO_SLOT) {
        ZR_LOG_ERROR("%s", "Invalid save slot");
        return false;
    }
    return saves->SaveGameInSlot(slot, owner);
}

ZrFormationData ZrTacticRecords::CreateMissingRow(u32 type, const ZrFormationData& source, const char* what)
{
    ZR_LOG_WARNING("No %s tactic record: one is made from the current tactic\n", what);
    ZrFormationData row = CreateTacticRecord(&m_kAll);
    if (row.IsNull())
        return row;
    row.SetType(static_cast<i8>(type));
    ZrFormationData::CopyTactic(row, source);
    return row;
}

bool ZrTacticRecords::ReadTactics()
{
    if (m_kSquad.IsNull() || !Settings::GetBound()) {
        ZR_LOG_ERROR("Error while reading the generic modules.\n");
        return false;
    }
    if (LoadTacticRecords(&m_kAll))
        FilterTactics();
    else
        ZR_LOG_ERROR("Error while reading the generic modules.\n");

    m_kCurrent = GetCurrentTactic();
    if (m_kCurrent.IsNull()) {
        ZrFormationData formation = m_kSquad.GetCurrentFormation();
        if (formation.IsNull())
            formation = ZrFormationData::GetDefault442();
        m_kCurrent = CreateTacticRecord(&m_kAll);
        if (m_kCurrent.IsNull())
            return false;
        m_kCurrent.SetType(static_cast<i8>(TYPE_USER | TYPE_CURRENT));
        ZrFormationData::CopyTactic(m_kCurrent, formation);
        m_kSquad.SetCurrentFormationId(Settings::GetFormationId(m_kCurrent.GetRecord()));
        FilterTactics();
    }
    m_kWorking = FindTactic(m_kAll, TYPE_WORKING);
    if (m_kWorking.IsNull())
        m_kWorking = CreateMissingRow(TYPE_WORKING, m_kCurrent, "working");
    if (m_kWorking.IsNull())
        return false;
    ZrFormationData::CopyTactic(m_kWorking, m_kCurrent);
    // Substitutions are counted against the kick-off line-up: without its record every bench player would count as
    // one made and none could be made. Opened first during the match, the current tactic is still the kick-off one.
    if (m_iSituation == LR::SITUATION_MATCH && FindTactic(m_kAll, TYPE_MATCH_REFERENCE).IsNull())
        CreateMissingRow(TYPE_MATCH_REFERENCE, m_kCurrent, "match reference");
    ReadLineup(m_kWorking, &m_vField, &m_vBench);
    CollectUnavailable();
    return true;
}

//-----------------------------------------------------------------------------
// Formations and the line-up
//-----------------------------------------------------------------------------

bool ZrTacticRecords::IsSquadPlayer(u32 player) const
{
    return player && ZrPlayerData(player).GetSquad().GetRecord() == m_kSquad.GetRecord();
}

void ZrTacticRecords::SelectFormation(const ZrFormationData& formation, u32 mode, bool positionsOnly)
{
    if (m_kWorking.IsNull())
        return;
    if (formation.GetRecord() != m_kWorking.GetRecord()) {
        if (positionsOnly) {
            // The places and their settings; the working copy keeps its players.
            ZrPlayerList field, bench;
            ReadLineup(m_kWorking, &field, &bench);
            ZrFormationData::CopyPositions(m_kWorking, formation);
            LR::ApplyLineup(m_kWorking, field, bench);
        } else {
            ZrFormationData::CopyTactic(m_kWorking, formation);
        }
    }
    ApplyFormation(mode);
    AssignCaptainAndTakers();
    CollectUnavailable();
}

bool ZrTacticRecords::ApplyFormation(u32 mode)
{
    if (m_kWorking.IsNull())
        return false;
    ZrPlayerList oldField, oldBench;
    ReadLineup(m_kWorking, &oldField, &oldBench);
    if (mode == APPLY_AUTOMATIC) {
        m_kSquad.ClearTakenFlags();
        m_vField.clear();
        m_vBench.clear();
        m_kSquad.ComputeFormationRating(m_kWorking, m_vField, m_vBench, true);
    } else if (mode == APPLY_KEEP_PLAYERS) {
        ZrPlayerList current;
        for (const ZrPlayerData& p : m_vField)
            if (!p.IsNull())
                current.push_back(p);
        ZrPlayerList arranged;
        if (!m_kSquad.AssignLineUp(current, m_kWorking, arranged)) {
            ZR_LOG_ERROR("Unable to get the formation with the current players\n");
            return false;
        }
        m_vField = arranged;
    } else {
        m_vField.clear();
        m_vBench.clear();
        m_kSquad.ClearTakenFlags();
        ZrPlayerList players;
        m_kSquad.GetPlayers(players);
        for (u32 slot = 0; slot < SLOTS; ++slot) {
            ZrPlayerData player(m_kWorking.GetPlayerOfPosition(slot));
            // A player who left the squad, or already stands in another slot, gives way to the best for the role.
            if (!IsSquadPlayer(player.GetRecord()) || IsUsed(player)) {
                const u32 place = m_kWorking.GetPositionSettings(slot);
                const u32 role = place ? Places::GetRole(place) : m_kWorking.GetRoleOfPosition(slot);
                std::vector<ZrPlayerData> candidates;
                for (const ZrPlayerData& p : players)
                    if (IndexIn(m_vUnavailable, p.GetRecord()) == m_vUnavailable.size())
                        candidates.push_back(p);
                player = ZrSquadData::PickPlayerForRole(candidates, role, nullptr, false, true);
            }
            MarkUsed(player);
            (slot < FIELD ? m_vField : m_vBench).push_back(player);
        }
    }
    // The special roles follow their players to their new slots; a captain who left the pitch is lost.
    bool captainLost = false;
    for (u32 role = 0; role < ZrFormationData::SET_PIECE_COUNT; ++role) {
        const u32 slot = m_kWorking.GetSetPieceTakerPosition(role);
        if (slot == NONE)
            continue;
        // A stored record may name a bench slot: no one there takes a set piece.
        if (slot >= FIELD) {
            m_kWorking.SetSetPieceTaker(role, 0);
            captainLost |= role == ROLE_CAPTAIN;
            continue;
        }
        const u32 taker = oldField[slot].GetRecord();
        const u32 index = taker ? IndexIn(m_vField, taker) : static_cast<u32>(m_vField.size());
        if (index < m_vField.size() && index < FIELD) {
            if (index != slot)
                m_kWorking.SetSetPieceTakerPosition(role, index);
        } else if (role == ROLE_CAPTAIN) {
            captainLost = true;
        }
    }
    LR::ApplyLineup(m_kWorking, m_vField, m_vBench);
    ReadLineup(m_kWorking, &m_vField, &m_vBench);
    if (captainLost) {
        m_kWorking.SetSetPieceTaker(ROLE_CAPTAIN, 0);
        ChooseCaptain();
    }
    return true;
}

void ZrTacticRecords::ChooseCaptain()
{
    if (m_kWorking.IsNull())
        return;
    u32 candidate = m_kSquad.GetCaptain().GetRecord();
    if (!candidate || m_kWorking.GetPositionOfPlayer(candidate) >= FIELD)
        candidate = m_kWorking.GetSetPieceTaker(ROLE_CAPTAIN);
    if (!candidate || (m_iSituation == LR::SITUATION_MATCH && !IsPlayerSelectable(candidate))) {
        candidate = 0;
        i32 best = 0;
        for (u32 slot = 0; slot < FIELD; ++slot) {
            const u32 player = m_kWorking.GetPlayerOfPosition(slot);
            if (!player)
                continue;
            // A later player wins a tie.
            const i32 leadership = ZrPlayersDataTable::GetLeadership(player);
            if (!candidate || leadership >= best) {
                candidate = player;
                best = leadership;
            }
        }
    }
    m_kWorking.SetSetPieceTaker(ROLE_CAPTAIN, candidate);
}

void ZrTacticRecords::SwapTakers(u32 slotA, u32 slotB)
{
    if (m_kWorking.IsNull())
        return;
    for (u32 role = 0; role < ZrFormationData::SET_PIECE_COUNT; ++role) {
        const u32 slot = m_kWorking.GetSetPieceTakerPosition(role);
        if (slot == NONE)
            continue;
        if (slot == slotA && slotB < FIELD)
            m_kWorking.SetSetPieceTakerPosition(role, slotB);
        else if (slot == slotB && slotA < FIELD)
            m_kWorking.SetSetPieceTakerPosition(role, slotA);
    }
}

void ZrTacticRecords::SwapPlayers(u32 a, u32 b)
{
    if (m_kWorking.IsNull() || a == b || !a || !b)
        return;
    const u32 captain = m_kWorking.GetSetPieceTaker(ROLE_CAPTAIN);
    const u32 slotA = m_kWorking.GetPositionOfPlayer(a), slotB = m_kWorking.GetPositionOfPlayer(b);
    auto entry = [this](u32 slot) -> ZrPlayerData* {
        if (slot < FIELD && slot < m_vField.size())
            return &m_vField[slot];
        if (slot >= FIELD && slot < SLOTS && slot - FIELD < m_vBench.size())
            return &m_vBench[slot - FIELD];
        return nullptr;
    };
    ZrPlayerData* entryA = entry(slotA);
    ZrPlayerData* entryB = entry(slotB);
    if (!entryA && !entryB)
        return;
    if (entryA)
        *entryA = ZrPlayerData(b);
    if (entryB)
        *entryB = ZrPlayerData(a);
    SwapTakers(slotA, slotB);
    LR::ApplyLineup(m_kWorking, m_vField, m_vBench);
    CollectUnavailable();
    if (captain == a || captain == b) {
        m_kWorking.SetSetPieceTaker(ROLE_CAPTAIN, 0);
        ChooseCaptain();
    }
}

void ZrTacticRecords::CollectUnavailable()
{
    m_vUnavailable.clear();
    for (const ZrPlayerData& player : m_vField)
        if (!player.IsNull() && !IsPlayerSelectable(player.GetRecord()))
            m_vUnavailable.push_back(player);
}

//-----------------------------------------------------------------------------
// Rules
//-----------------------------------------------------------------------------

const ZrPlayerBaseEntity* ZrTacticRecords::EntityOf(u32 player) const
{
    return LR::FindPlayerEntity(m_pLevel, player);
}

u32 ZrTacticRecords::CardCode(u32 player) const
{
    return LR::GetPlayerCardCode(m_iSituation, EntityOf(player), ZrPlayerData(player));
}

u32 ZrTacticRecords::FitnessCode(u32 player) const
{
    const ZrInjuryManager* injuries =
        m_pLevel ? static_cast<ZrInjuryManager*>(m_pLevel->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()))
                 : nullptr;
    return LR::GetPlayerFitnessCode(EntityOf(player), injuries, m_iSituation, ZrPlayerData(player));
}

bool ZrTacticRecords::GetMatchTimes(u32 player, f32* entry, f32* exit) const
{
    ZrMatchPlayerStatisticalManager* statistics = ZrMatchPlayerStatisticalManager::FindInLevel(m_pLevel);
    const ZrPlayerEntity* entity = ZrPlayerEntity::DynamicCast(const_cast<ZrPlayerBaseEntity*>(EntityOf(player)));
    const ZrPlayerMatchStatistics* facts = statistics && entity ? statistics->FindPlayerStatistics(entity) : nullptr;
    // A match's own agents live in no club world: their records are found by the player.
    for (u32 team = 0; statistics && player && !facts && team < 2; ++team)
        for (const ZrPlayerMatchStatistics& record : statistics->GetTeamStatistics(team == 0))
            if (!facts && record.m_kPlayer && record.m_kPlayer->GetPlayerRecord() == player)
                facts = &record;
    if (!facts)
        return false;
    *entry = facts->m_fStartTime;
    *exit = facts->m_fEndTime;
    return true;
}

bool ZrTacticRecords::IsOnPitch(u32 player) const
{
    return IndexIn(m_vField, player) < m_vField.size();
}

bool ZrTacticRecords::IsPlayerSelectable(u32 player) const
{
    return m_iSituation != LR::SITUATION_MATCH || !LR::IsSentOff(CardCode(player));
}

bool ZrTacticRecords::IsPlayerFit(u32 player) const
{
    if (m_iSituation == LR::SITUATION_MATCH && LR::IsSentOff(CardCode(player)))
        return false;
    return FitnessCode(player) == LR::FITNESS_FIT;
}

bool ZrTacticRecords::CanUsePlayer(u32 player) const
{
    if (m_iSituation != LR::SITUATION_MATCH) {
        if (m_iSituation == LR::SITUATION_AWAY || m_kWorking.GetPositionOfPlayer(player) < NONE)
            return true;
        if (LR::IsSentOff(CardCode(player)))
            return false;
        return FitnessCode(player) == LR::FITNESS_FIT;
    }
    if (LR::IsSentOff(CardCode(player)))
        return false;
    if (m_kCurrent.GetPositionOfPlayer(player) < FIELD)
        return true;
    f32 entry = 0.0f, exit = ZrPlayerMatchStatistics::NEVER;
    if (GetMatchTimes(player, &entry, &exit) && exit > 0.0f && exit != ZrPlayerMatchStatistics::NEVER)
        return false;
    return FitnessCode(player) == LR::FITNESS_FIT;
}

bool ZrTacticRecords::CanSwap(u32 a, u32 b) const
{
    const bool pitchA = IsOnPitch(a), pitchB = IsOnPitch(b);
    if (m_iSituation == LR::SITUATION_AWAY)
        return true;
    if (m_iSituation == LR::SITUATION_BEFORE_MATCH) {
        if (pitchA == pitchB)
            return true;
        const u32 outside = pitchA ? b : a;
        return !LR::IsSentOff(CardCode(outside)) && FitnessCode(outside) == LR::FITNESS_FIT;
    }
    if (m_iSituation != LR::SITUATION_MATCH)
        return false;
    if (pitchA && pitchB)
        return !LR::IsSentOff(CardCode(a)) && !LR::IsSentOff(CardCode(b));
    if (!pitchA && !pitchB)
        return true;
    const u32 pitchSide = pitchA ? a : b, benchSide = pitchA ? b : a;
    if (!CanUsePlayer(a) || !CanUsePlayer(b) || LR::IsSentOff(CardCode(benchSide)))
        return false;
    ZrDivisionData division;
    // Also the last division with a calendar: the match under way is no longer a coming one.
    m_kSquad.GetDivisionOfNextMatch(&division);
    if (!division.IsNull()) {
        u32 made = LR::CountSubstitutionsMade(m_kWorking);
        // A player back on his own kick-off place undoes a substitution rather than making one.
        if (made > 0 && m_kCurrent.GetPositionOfPlayer(benchSide) < FIELD)
            --made;
        if (made >= ZrDivisionsDataTable::GetTotSubstitution(division.GetRecord()))
            return false;
    }
    const u32 currentSlot = m_kCurrent.GetPositionOfPlayer(pitchSide);
    if (currentSlot >= FIELD && currentSlot < NONE) {
        f32 entry = 0.0f, exit = ZrPlayerMatchStatistics::NEVER;
        if (GetMatchTimes(pitchSide, &entry, &exit) && entry > 0.0f && entry != ZrPlayerMatchStatistics::NEVER)
            return true;
        const u32 holder = m_kWorking.GetPlayerOfPosition(currentSlot);
        if (holder && holder != benchSide)
            return false;
    }
    return true;
}

f32 ZrTacticRecords::GetPlayerEnergy(u32 player) const
{
    if (m_iSituation == LR::SITUATION_AWAY || m_iSituation == LR::SITUATION_MATCH) {
        if (const ZrPlayerBaseEntity* entity = EntityOf(player))
            return entity->GetEnergy();
        return ZrPlayerData(player).GetEnergy();
    }
    if (m_iSituation == LR::SITUATION_BEFORE_MATCH)
        return ZrPlayerData(player).GetEnergy();
    ZR_LOG_ERROR("Invalid tactical editor situation for player energy");
    return 0.0f;
}

//-----------------------------------------------------------------------------
// Confirming
//-----------------------------------------------------------------------------

void ZrTacticRecords::StoreTactic()
{
    if (m_kWorking.IsNull() || m_kCurrent.IsNull())
        return;
    ZrFormationData::CopyTactic(m_kCurrent, m_kWorking);
    const ZrUserSquadData userSquad = m_kSquad.IsUserSquad() ? m_kSquad.GetUserSquadData() : ZrUserSquadData();
    for (u32 slot = 0; slot < SLOTS; ++slot) {
        const ZrPlayerData player(m_kWorking.GetPlayerOfPosition(slot));
        if (!player.IsNull() && !userSquad.IsNull())
            userSquad.SetFormationElement(slot, player.GetUserPlayerData());
    }
    if (m_iSituation != LR::SITUATION_MATCH) {
        // A line-up confirmed away from a match is kept by later skipped matches; one confirmed during a match is
        // undone at the day's end, so it leaves the mark as it was.
        m_kCurrent.SetLineUpConfirmed(true);
        const ZrPlayerData captain(m_kWorking.GetSetPieceTaker(ROLE_CAPTAIN));
        if (!captain.IsNull())
            m_kSquad.SetCaptain(captain);
    }
}

bool ZrTacticRecords::Confirm()
{
    m_kSquad.ClearTakenFlags();
    StoreTactic();
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message;
    message.SetEventId(&g_kEventGameTacticalChangesConfirmed);
    message.SetPriority(0);
    message.SetParameter(0);
    if (!events || !events->PostMessage(message)) {
        ZR_LOG_WARNING("Cannot queue a new message while shutting down.\n");
        return false;
    }
    return true;
}

void ZrTacticRecords::OnClosing()
{
    if (m_iSituation == LR::SITUATION_MATCH || m_kWorking.IsNull())
        return;
    ZrFormationData reference = ZrFormationData::FindFirstOfType(TYPE_MATCH_REFERENCE);
    if (reference.IsNull())
        reference = CreateMissingRow(TYPE_MATCH_REFERENCE, m_kWorking, "match reference");
    ZrFormationData::CopyTactic(reference, m_kWorking);
}
