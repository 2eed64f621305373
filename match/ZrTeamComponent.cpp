// ZrTeamComponent: a side's line-up as its starting and bench players and its slot roles, its ends and possession.
#include "match/ZrTeamComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "data/ZrMatchLineUpEntry.h"
#include "data/ZrMatchTypes.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrPlayerSupportRunsComponent.h"
#include "match/helpers/ZrMatchPositioning.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "rtti/ZrEventsManager.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrPlayerData.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "core/ZrSettings.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrEntityTurning.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace
{
// Components are neither assigned nor copied.
constexpr u16 TEAM_COMPONENT_FLAGS = 6;

// How much deeper than the previous one a new holding midfielder must stand.
ZR_SETTING_FLOAT(g_fDefensiveMidfielderRange, "ZR_GAME_MATCH_DEBUG_TARGET_POSITION_ADJUST_FOR_DEFMID_RANGE",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
// On: the user's single-player commands are carried out by the commanded player; off: the ball commands by the
// player on the ball.
ZR_SETTING_BOOL(g_bCommandsForReceivers, "ZR_GAME_MATCH_COMMANDS_ATTACKING_OPTIONS_FOR_RECEIVERS",
                ZrSettings::CATEGORY_TUNABLE, false);
// The weight of an opponent's time on the ball when the side judges whether to press.
ZR_SETTING_FLOAT(g_fOnBallPressingFactor, "ZR_GAME_MATCH_ONBALL_PRESSING_FACTOR", ZrSettings::CATEGORY_TUNABLE, 1.2f);
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTeamComponent, "ZrTeamComponent", ZrActivityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrTeamComponent, TEAM_COMPONENT_FLAGS, nullptr)

namespace
{
// A team is found by its side's name: a lookup by name reads the collection without a pass, so it is safe from
// any caller.
const char* SideName(u32 side)
{
    return (side & 1) == 0 ? "HomeTeam" : "AwayTeam";
}
} // namespace

ZrTeamComponent::ZrTeamComponent(u32 side) : m_uSide(side & 1), m_kUpdateGate(g_fMatchUpdatesPerSecond)
{
    SetName(ZrString8(SideName(m_uSide)));
}

ZrTeamComponent* ZrTeamComponent::FindInActivity(const ZrComponentsTarget* activity, u32 side)
{
    ZrComponent* component = activity ? activity->GetComponentByName(ZrString8(SideName(side))) : nullptr;
    return component && ZrRttiClass::IsKindOf(component->GetRtti(), GetStaticRtti())
               ? static_cast<ZrTeamComponent*>(component)
               : nullptr;
}

ZrTeamComponent::~ZrTeamComponent()
{
    HearTacticalChanges(false);
    HearRedCards(false);
}

void ZrTeamComponent::HearRedCards(bool hear)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (hear == m_bRedCardSubscribed || !events)
        return;
    const ZrEventDelegate handler{this, &OnRedCard};
    if (hear)
        events->Subscribe(&g_kEventMatchRedCard, handler);
    else
        events->Unsubscribe(&g_kEventMatchRedCard, handler);
    // The card is dispatched at once: the side hears the first one, and a freed side is never called.
    events->ApplyPendingSubscriptions();
    m_bRedCardSubscribed = hear;
}

void ZrTeamComponent::OnRedCard(void* object, const ZrEventMessage& message)
{
    static_cast<ZrTeamComponent*>(object)->HandleRedCard(message.GetData());
}

void ZrTeamComponent::HandleRedCard(const void* sentOff)
{
    if (!m_kSquad.IsUserSquad())
        return;
    if (sentOff && !m_kFormation.IsNull()) {
        for (u32 r = 0; r < ZrFormationData::SET_PIECE_COUNT; ++r) {
            const u32 record = m_kFormation.GetSetPieceTaker(r);
            if (!record)
                continue;
            // The side's own entity of the formation's player at the role's position.
            for (u32 i = 0; i < GetPlayerCount(); ++i) {
                const ZrPlayerEntity* player = GetPlayer(i);
                if (!player || player->GetPlayerRecord() != record)
                    continue;
                if (static_cast<const void*>(player) == sentOff)
                    m_kFormation.SetSetPieceTaker(r, 0);
                break;
            }
        }
    }
    SelectSetPieceTakers(true);
}

void ZrTeamComponent::HearTacticalChanges(bool hear)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (hear == m_bTacticalSubscribed || !events)
        return;
    const ZrEventDelegate handler{this, &OnTacticalChangesConfirmed};
    if (hear)
        events->Subscribe(&g_kEventGameTacticalChangesConfirmed, handler);
    else
        events->Unsubscribe(&g_kEventGameTacticalChangesConfirmed, handler);
    m_bTacticalSubscribed = hear;
}

void ZrTeamComponent::OnTacticalChangesConfirmed(void* object, const ZrEventMessage&)
{
    static_cast<ZrTeamComponent*>(object)->ApplyTacticalChanges();
}

void ZrTeamComponent::ApplyTacticalChanges()
{
    ZrMatchActivity* match = Match();
    if (!match || match->IsReducedMode())
        return;
    m_kFormation = ZrFormationData::GetDefault();
    match->SetSubstitutionsOnHold(false);
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerPositionComponent* place = player ? player->GetPositionComponent() : nullptr;
        if (!place)
            continue;
        const i32 oldRole = place->GetPosition();
        const i32 oldLine = place->GetLine();
        const u32 position = m_kFormation.GetPositionOfPlayer(player->GetPlayerRecord());
        ZrMatchLineUpEntry entry(player->GetPlayerRecord(), ROLE_SUBSTITUTE, ZrMatchTypes::CENTRE,
                                 ZrPlayerEntity::LINE_BENCH, 0, 0);
        const bool placed =
            position < ZrFormationData::NO_POSITION && ZrMatchLineUpEntry::FromPosition(m_kFormation, position, &entry);
        if (!placed)
            ZR_LOG_ERROR("%s", "A player is not part of the current formation module but it's in the match!\n");
        const i32 newRole = entry.m_iKind;
        const bool sentOff = oldLine == ZrPlayerPositionComponent::LINE_LEFT_SECOND;
        const bool changed = (newRole != oldRole && oldLine != i32(ZrPlayerEntity::LINE_OFF)) ||
                             (oldRole == i32(ROLE_SUBSTITUTE) && sentOff);
        if (changed && newRole == i32(ROLE_SUBSTITUTE)) {
            match->RequestSubstituteOut(player);
            place->SetPendingPosition(newRole, i32(ZrPlayerEntity::LINE_OFF), entry.m_iSide, entry.m_iVariant, match);
        } else if (changed && oldRole == i32(ROLE_SUBSTITUTE)) {
            match->RequestSubstituteIn(player);
            place->SetPendingPosition(newRole, entry.m_iLine, entry.m_iSide, entry.m_iVariant, match);
        } else if (changed && (newRole == 0 || oldRole == 0)) {
            place->SetPendingPosition(newRole, entry.m_iLine, entry.m_iSide, entry.m_iVariant, match);
            match->RequestRoleChange(player);
        } else {
            place->SetPosition(entry.m_iSide, entry.m_iVariant, place->GetSlot(), newRole, place->GetFormationCell(),
                               entry.m_iLine, match);
        }
    }
    if (match->GetMatchState() != 43)
        SelectSetPieceTakers(AreTakersFromSettings());
    // Those who have left the match take their look again once the change has settled.
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        const u32 line = player ? player->GetLine() : 0u;
        if (line == ZrPlayerEntity::LINE_OFF || line == u32(ZrPlayerPositionComponent::LINE_LEFT_SECOND))
            player->RequestTimedMode(0.1f);
    }
}

void ZrTeamComponent::SetSquad(const ZrMatchSetup::Side& side)
{
    m_kSquad = side.m_kSquad;
    HearTacticalChanges(m_kSquad.IsUserSquad());
    m_kFormation = side.m_kFormation;
    m_aStartingIds.clear();
    m_aBenchIds.clear();
    m_aSlotRoles.clear();
    for (size_t i = 0; i < side.m_vEntries.size(); ++i) {
        const ZrMatchLineUpEntry& entry = side.m_vEntries[i];
        (i < STARTING_COUNT ? m_aStartingIds : m_aBenchIds).push_back(entry.m_pkPlayer);
        m_aSlotRoles.push_back(u32(entry.m_iKind));
    }
}

bool ZrTeamComponent::RefreshFormation(ZrMatchSetup& setup)
{
    if (!setup.FillSideFromFormation(m_uSide))
        return false;
    SetSquad(setup.GetSide(m_uSide));
    return true;
}

void ZrTeamComponent::SetupEnds(const ZrVec3& attackedGoal, const ZrVec3& ownGoal, const ZrVec3& attackDirection,
                                bool sideFlag)
{
    m_kAttackedGoal = attackedGoal;
    m_kOwnGoal = ownGoal;
    m_kAttackDirection = attackDirection;
    m_bSideFlag = sideFlag;
    GivePossessionBySideFlag();
}

void ZrTeamComponent::SwapEnds()
{
    const ZrVec3 attacked = m_kAttackedGoal;
    m_kAttackedGoal = m_kOwnGoal;
    m_kOwnGoal = attacked;
    m_kAttackDirection = ZrVec3(-m_kAttackDirection.m_fX, -m_kAttackDirection.m_fY, -m_kAttackDirection.m_fZ);
    m_bSideFlag = !m_bSideFlag;
    GivePossessionBySideFlag();
    ReleasePlayersForRestart(nullptr);
}

void ZrTeamComponent::GivePossessionBySideFlag()
{
    m_bInPossession = m_bSideFlag;
    if (m_pOpponent)
        m_pOpponent->m_bInPossession = !m_bSideFlag;
    if (!m_bInPossession)
        m_pReceiver = nullptr;
    else if (m_pOpponent)
        m_pOpponent->m_pReceiver = nullptr;
}

ZrMatchActivity* ZrTeamComponent::Match() const
{
    // The owner is set before the attach hook and cleared after the detach hook.
    return GetOwner() ? m_pMatch : nullptr;
}

bool ZrTeamComponent::OnTargetAttach()
{
    ZrComponentsTarget* owner = GetOwner();
    m_pMatch = owner ? ZrRttiKindCast<ZrMatchActivity>(owner) : nullptr;
    // An activity component has no start of its own here: the side hears red cards while attached.
    HearRedCards(true);
    return ZrActivityComponent::OnTargetAttach();
}

bool ZrTeamComponent::OnTargetDetach(bool bulk)
{
    HearTacticalChanges(false);
    HearRedCards(false);
    m_pMatch = nullptr;
    return ZrActivityComponent::OnTargetDetach(bulk);
}

u32 ZrTeamComponent::GetPlayerCount() const
{
    const ZrMatchActivity* match = Match();
    return match ? u32(match->GetTeam(m_uSide).m_kPlayers.size()) : 0u;
}

ZrPlayerEntity* ZrTeamComponent::GetPlayer(u32 index) const
{
    const ZrMatchActivity* match = Match();
    if (!match || index >= match->GetTeam(m_uSide).m_kPlayers.size())
        return nullptr;
    return match->GetTeam(m_uSide).m_kPlayers[index].Get();
}

void ZrTeamComponent::ResetMatchCounters()
{
    if (ZrMatchActivity* match = Match()) {
        match->GetTeam(m_uSide).m_uScore = 0;
        match->GetTeam(m_uSide).m_uShootoutGoals = 0;
    }
    for (u32& counter : m_auCounters)
        counter = 0;
    m_uPossessionTicks = 0;
}

void ZrTeamComponent::CountGoal()
{
    ZrMatchActivity* match = Match();
    if (!match)
        return;
    const u32 previous = match->GetPreviousState();
    if (previous >= 37 && previous <= 41)
        ++match->GetTeam(m_uSide).m_uShootoutGoals;
    else
        ++match->GetTeam(m_uSide).m_uScore;
}

u32 ZrTeamComponent::GetGoals() const
{
    const ZrMatchActivity* match = Match();
    return match ? match->GetTeam(m_uSide).m_uScore : 0u;
}

u32 ZrTeamComponent::GetShootOutGoals() const
{
    const ZrMatchActivity* match = Match();
    return match ? match->GetTeam(m_uSide).m_uShootoutGoals : 0u;
}

bool ZrTeamComponent::IsWinning() const
{
    return m_pOpponent && GetGoals() > m_pOpponent->GetGoals();
}

bool ZrTeamComponent::IsLosing() const
{
    return m_pOpponent && GetGoals() < m_pOpponent->GetGoals();
}

void ZrTeamComponent::RefreshTeamInfo()
{
    if (!m_bRefreshTeamInfo)
        return;
    m_bRefreshTeamInfo = false;
    const ZrMatchActivity* match = Match();
    const f32 clock = match ? match->GetMatchClock() : 0.0f;
    m_uLastTeamInfoMinute = clock > 0.0f ? u32(clock) / 60u : 0u;
    ++m_uTeamInfoRefreshes;
}

void ZrTeamComponent::Update(ZrUpdateContext& context)
{
    UpdatePhaseValue();
    RefreshTeamInfo();
    CallRestart();
    if (m_kUpdateGate.Tick(context.GetUpdateTimeDelta()))
        RunAnalysisTick();
}

void ZrTeamComponent::UpdatePhaseValue()
{
    const ZrMatchActivity* match = Match();
    if (!match || match->GetMatchState() != 4)
        m_uPhaseValue = PHASE_NO_PLAY;
    else
        m_uPhaseValue = m_bInPossession ? PHASE_ATTACKING : PHASE_DEFENDING;
}

void ZrTeamComponent::CallRestart()
{
    ZrMatchActivity* match = Match();
    if (!match || !match->AreRestartsCalledByTeams())
        return;
    const u32 state = match->GetMatchState();
    // The kick-off after a goal: the side to kick off has both sides, the ball and the officials placed once.
    if (state == 1) {
        if (m_bInPossession && m_uCalledRestart != state) {
            m_uCalledRestart = state;
            match->ResetForRestart();
        }
        return;
    }
    // A shoot-out kick: the officials named the kicker; the ball goes on the spot and both sides are placed.
    if (state == 39) {
        if (m_bInPossession && m_uCalledRestart != state && m_pRestartTaker) {
            m_uCalledRestart = state;
            match->SetRestartTaker(m_pRestartTaker);
            match->ResetForRestart();
        }
        return;
    }
    if (state < 24 || state > 29) {
        m_uCalledRestart = 0;
        return;
    }
    if (!m_bInPossession || m_uCalledRestart == state)
        return;
    m_uCalledRestart = state;
    ZrVec3 spot;
    if (!match->GetOutOfPlayRestartPoint(spot))
        spot = match->GetBall() ? match->GetBall()->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    ZrPlayerEntity* taker = nullptr;
    switch (state) {
    case 25:
        taker = GetPenaltyTaker();
        break;
    case 27:
        taker = GetGoalkeeper();
        break;
    case 28:
        taker = GetCornerTaker(spot.m_fY);
        break;
    case 29:
        taker = GetThrowInTaker(spot.m_fY, std::fabs(GetAttackedGoal().m_fX - spot.m_fX));
        break;
    default:
        taker = GetFreeKickTaker(spot);
        break;
    }
    if (!taker || taker->GetLine() >= ZrPlayerEntity::LINE_BENCH)
        taker = FindBestFreeKickTaker();
    if (!taker) {
        ZR_LOG_WARNING("ZrTeamComponent: side %u has nobody to take the restart of state %u\n", m_uSide, state);
        return;
    }
    SetRestartTaker(taker);
    match->SetRestartTaker(taker);
    // Both sides are placed, the taker sent to his spot by his own task.
    match->ResetForRestart();
}

void ZrTeamComponent::RunAnalysisTick()
{
    ZrMatchActivity* match = Match();
    if (!match || !match->IsMatchRunning())
        return;
    // The index wraps over the players: a side without any has no one to look at (the modulo would divide by 0).
    const u32 count = GetPlayerCount();
    if (count == 0)
        return;
    ++m_uAnalysisTicks;
    BuildOccupancyGrid();
    LookAtCurrentPlayer();
    if (m_uAnalysisIndex == 0)
        m_bFullCycleDone = true;
    m_uAnalysisIndex = (m_uAnalysisIndex + 1) % count;
    for (u32 i = 0; i < count; ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr;
        if (position && position->GetLine() >= 0 && position->GetLine() <= 3)
            position->CalculateTargetPosition(this);
    }
    RefreshKickedBallReactions();
    ComputeLineMeans();
    if (m_bFullCycleDone)
        AnalyseLines();
    if (!match->IsReducedMode() && m_bInPossession)
        ++m_uPossessionTicks;
}

void ZrTeamComponent::RepositionPlayers()
{
    ClearWall();
    const u32 count = GetPlayerCount();
    for (u32 i = 0; i < count; ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr;
        if (!position || position->GetLine() < 0 || position->GetLine() > 3)
            continue;
        // His tasks place him (the taker to his spot, the others clear of the ball); without them his target.
        if (ZrPlayerTasksComponent* tasks = player->GetTasksComponent(); tasks && tasks->GetMatchActivity()) {
            // His AI and animation start afresh: a chase or kick of the play before would carry him off his place
            // (a receiving AI refuses the ready pose while the ball is free) and leave him not standing.
            if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player)) {
                ai->SetCurrentStateLocked(false);
                ai->RequestState(ZrPersonAiComponent::WaitState(), ZrPersonAiComponent::PersonStateData(), true);
            }
            if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(player))
                animation->PlayStance();
            tasks->PlaceForRestart(player == m_pRestartTaker && m_bInPossession);
        } else if (position->CalculateTargetPosition(this)) {
            player->SetTranslation(position->GetTarget());
        }
    }
}

namespace
{
// Lines 4 (the bench), 5 and 6 (off the pitch) take no set piece.
bool IsEligible(const ZrPlayerEntity* player, const ZrPlayerEntity* excluded1, const ZrPlayerEntity* excluded2)
{
    return player && player != excluded1 && player != excluded2 && player->GetLine() < ZrPlayerEntity::LINE_BENCH;
}

i32 SideOf(const ZrPlayerEntity* player)
{
    const ZrPlayerPositionComponent* position = player->GetPositionComponent();
    return position ? position->GetSide() : ZrPlayerPositionComponent::SIDE_CENTRE;
}

bool IsWideRole(u32 role)
{
    switch (role) {
    case 1:
    case 2:
    case 4:
    case 5:
    case 7:
    case 8:
    case 10:
    case 11:
        return true;
    default:
        return false;
    }
}

bool IsCentralMidfield(u32 role)
{
    return role >= 9 && role <= 11;
}

bool MeetsTakerRule(u32 kind, u32 pass, const ZrPlayerEntity* player)
{
    const u32 line = player->GetLine();
    const u32 role = player->GetRole();
    switch (kind) {
    case 0:
    case 1:
        return pass == 1 ? line == 3 : (line >= 1 && line <= 3) || (role >= 9 && role <= 11);
    case 2:
    case 3: {
        const i32 side = kind == 2 ? 0 : 1;
        return SideOf(player) == side && (pass == 1 ? role == 1 || role == 2 : IsWideRole(role));
    }
    case 6:
        return pass == 1 ? line == 1 : line == 1 || line == 2;
    case 8:
        return pass == 1 ? line == 2 : line == 2 || line == 3;
    case 10:
        return pass == 1 ? line == 0 : line == 0 || (role >= 3 && role <= 6);
    default:
        return false;
    }
}

f32 FreeKickSkill(const ZrPlayerEntity* player)
{
    constexpr u32 FREE_KICK_SKILL = 5;
    return player->GetAttributeValue(FREE_KICK_SKILL);
}

f32 PlaneSquared(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    return dx * dx + dy * dy;
}
} // namespace

ZrPlayerEntity* ZrTeamComponent::FindTaker(u32 kind, const ZrPlayerEntity* excluded1,
                                           const ZrPlayerEntity* excluded2) const
{
    const u32 count = GetPlayerCount();
    for (u32 pass = 1; pass <= 2; ++pass) {
        for (u32 i = count; i-- > 0;) {
            ZrPlayerEntity* player = GetPlayer(i);
            if (IsEligible(player, excluded1, excluded2) && MeetsTakerRule(kind, pass, player))
                return player;
        }
    }
    // The backward walk keeps its last match: the lowest index outside goal.
    ZrPlayerEntity* found = nullptr;
    for (u32 i = count; i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (IsEligible(player, excluded1, excluded2) && player->GetLine() != 0)
            found = player;
    }
    return found;
}

ZrPlayerEntity* ZrTeamComponent::FindBestFreeKickTaker() const
{
    ZrPlayerEntity* best = nullptr;
    f32 bestSkill = 0.0f;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!player || player->GetLine() < 1 || player->GetLine() > 3)
            continue;
        const f32 skill = FreeKickSkill(player);
        if (skill > bestSkill) {
            bestSkill = skill;
            best = player;
        }
    }
    return best;
}

void ZrTeamComponent::SelectSetPieceTakers(bool applySettings)
{
    bool sweeper = false;
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        const ZrPlayerEntity* player = GetPlayer(i);
        sweeper = sweeper || (player && player->GetLine() <= 3 && player->GetRole() == ZrMatchTypes::SWEEPER);
    }
    m_bHasSweeper = sweeper;
    bool holding = false;
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        const ZrPlayerEntity* player = GetPlayer(i);
        holding = holding || (player && player->GetLine() == 2 && IsCentralMidfield(player->GetRole()) &&
                              player->GetPositionComponent() && player->GetPositionComponent()->GetTacticalAdjust() == 2);
    }
    m_bHasHoldingMidfielder = holding;
    m_bTakersFromSettings = applySettings;
    ZrPlayerEntity* best = FindBestFreeKickTaker();
    for (ESetPieceSlot slot : {TAKER_RIGHT_CORNER, TAKER_LEFT_CORNER, TAKER_LEFT_FREE_KICK, TAKER_RIGHT_FREE_KICK,
                               TAKER_PENALTY})
        m_apSetPieceTakers[slot] = best;
    m_apSetPieceTakers[TAKER_KICK_OFF] = FindTaker(0, nullptr, nullptr);
    m_apSetPieceTakers[TAKER_KICK_OFF_PARTNER] = FindTaker(1, m_apSetPieceTakers[TAKER_KICK_OFF], nullptr);
    ZrPlayerEntity* right = FindTaker(2, nullptr, nullptr);
    m_apSetPieceTakers[TAKER_RIGHT_DEFENSIVE_THROW_IN] = right;
    m_apSetPieceTakers[TAKER_RIGHT_ATTACKING_THROW_IN] = right;
    ZrPlayerEntity* left = FindTaker(3, nullptr, nullptr);
    m_apSetPieceTakers[TAKER_LEFT_DEFENSIVE_THROW_IN] = left;
    m_apSetPieceTakers[TAKER_LEFT_ATTACKING_THROW_IN] = left;
    m_apSetPieceTakers[TAKER_CENTRAL_FREE_KICK] = FindTaker(6, nullptr, nullptr);
    m_apSetPieceTakers[TAKER_GOALKEEPER_KICKER] = FindTaker(10, nullptr, nullptr);
    const ZrMatchActivity* match = Match();
    if (applySettings && !(match && match->IsReducedMode()))
        ApplyFormationTakers();
    m_apSetPieceTakers[TAKER_FREE_KICK_PARTNER] =
        FindTaker(8, m_apSetPieceTakers[TAKER_RIGHT_FREE_KICK], m_apSetPieceTakers[TAKER_LEFT_FREE_KICK]);
}

void ZrTeamComponent::ApplyFormationTakers()
{
    // The formation's special roles in their index order (its columns of set-piece takers).
    static constexpr ESetPieceSlot SLOTS[] = {
        TAKER_CENTRAL_FREE_KICK,         TAKER_LEFT_FREE_KICK,           TAKER_RIGHT_FREE_KICK,
        TAKER_LEFT_DEFENSIVE_THROW_IN,   TAKER_RIGHT_DEFENSIVE_THROW_IN, TAKER_LEFT_ATTACKING_THROW_IN,
        TAKER_RIGHT_ATTACKING_THROW_IN,  TAKER_LEFT_CORNER,              TAKER_RIGHT_CORNER,
        TAKER_PENALTY,
    };
    if (m_kFormation.IsNull())
        return;
    for (u32 r = 0; r < sizeof(SLOTS) / sizeof(SLOTS[0]); ++r) {
        const u32 record = m_kFormation.GetSetPieceTaker(r);
        if (!record)
            continue;
        // The team's own entity of the formation's player; one benched or sent away keeps the default.
        for (u32 i = 0; i < GetPlayerCount(); ++i) {
            ZrPlayerEntity* player = GetPlayer(i);
            if (!player || player->GetPlayerRecord() != record)
                continue;
            const u32 line = player->GetLine();
            if (line != ZrPlayerEntity::LINE_BENCH && line != 5 && line != 6)
                m_apSetPieceTakers[SLOTS[r]] = player;
            break;
        }
    }
}

void ZrTeamComponent::SelectKickOffTakersOnly()
{
    const u32 count = GetPlayerCount();
    if (count >= 2) {
        m_apSetPieceTakers[TAKER_KICK_OFF] = GetPlayer(count - 2);
        m_apSetPieceTakers[TAKER_KICK_OFF_PARTNER] = GetPlayer(count - 1);
    }
    m_bTakersFromSettings = true;
}

ZrPlayerEntity* ZrTeamComponent::GetCornerTaker(f32 sideValue) const
{
    const f32 value = m_bSideFlag ? -sideValue : sideValue;
    return m_apSetPieceTakers[value > 0.0f ? TAKER_RIGHT_CORNER : TAKER_LEFT_CORNER];
}

ZrPlayerEntity* ZrTeamComponent::GetThrowInTaker(f32 sideValue, f32 depth) const
{
    const f32 value = m_bSideFlag ? -sideValue : sideValue;
    if (depth > 80.0f)
        return m_apSetPieceTakers[value > 0.0f ? TAKER_RIGHT_DEFENSIVE_THROW_IN : TAKER_LEFT_DEFENSIVE_THROW_IN];
    return m_apSetPieceTakers[value > 0.0f ? TAKER_RIGHT_ATTACKING_THROW_IN : TAKER_LEFT_ATTACKING_THROW_IN];
}

ZrPlayerEntity* ZrTeamComponent::GetFreeKickTaker(const ZrVec3& position) const
{
    const ZrVec3& goal = m_kAttackedGoal;
    const f32 d2 = PlaneSquared(position, goal);
    if (d2 > 7225.0f)
        return m_apSetPieceTakers[TAKER_GOALKEEPER_KICKER];
    if (d2 > 2025.0f)
        return FindFreeKickDefender(position);
    if (position.m_fX >= goal.m_fX)
        return m_apSetPieceTakers[position.m_fY >= goal.m_fY ? TAKER_RIGHT_FREE_KICK : TAKER_LEFT_FREE_KICK];
    return m_apSetPieceTakers[position.m_fY > goal.m_fY ? TAKER_LEFT_FREE_KICK : TAKER_RIGHT_FREE_KICK];
}

ZrPlayerEntity* ZrTeamComponent::FindFreeKickDefender(const ZrVec3& position) const
{
    const u32 count = GetPlayerCount();
    const f32 ballDepth = std::fabs(position.m_fX - m_kOwnGoal.m_fX);
    ZrPlayerEntity* found = nullptr;
    // Between the ball and the own goal: the plane distance from 99,999.9.
    f32 best = 99999.9f;
    for (u32 i = count; i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        const ZrPlayerPositionComponent* place = player ? player->GetPositionComponent() : nullptr;
        if (!place || player->GetLine() != 1)
            continue;
        const ZrVec3& t = place->GetTarget();
        const f32 distance = std::sqrt(PlaneSquared(t, position));
        if (std::fabs(t.m_fX - m_kOwnGoal.m_fX) < ballDepth && distance < best) {
            best = distance;
            found = player;
        }
    }
    for (u32 pass = 0; pass < 2 && !found; ++pass) {
        f32 nearest = 9999979520.0f;
        for (u32 i = count; i-- > 0;) {
            ZrPlayerEntity* player = GetPlayer(i);
            const ZrPlayerPositionComponent* place = player ? player->GetPositionComponent() : nullptr;
            if (!place || (pass == 0 && player->GetLine() != 1) || player->GetLine() >= ZrPlayerEntity::LINE_OFF)
                continue;
            const f32 squared = PlaneSquared(place->GetTarget(), position);
            if (squared < nearest) {
                nearest = squared;
                found = player;
            }
        }
    }
    return found;
}

void ZrTeamComponent::PrepareShootOutOrder()
{
    m_apShootOutOrder.clear();
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (player && player->GetLine() <= 3)
            m_apShootOutOrder.push_back(player);
    }
    // Stable here: equal values keep the formation order, one of the orders the sort may give.
    std::stable_sort(m_apShootOutOrder.begin(), m_apShootOutOrder.end(),
                     [](const ZrPlayerEntity* a, const ZrPlayerEntity* b) {
                         return i32(a->GetAttributePercent(5)) > i32(b->GetAttributePercent(5));
                     });
}

ZrPlayerEntity* ZrTeamComponent::GetShootOutKicker(u32 round) const
{
    const size_t n = m_apShootOutOrder.size();
    if (n == 0)
        return nullptr;
    size_t i = round < n ? round : 0;
    for (size_t tried = 0; tried < n; ++tried) {
        ZrPlayerEntity* player = m_apShootOutOrder[i];
        i = (i + 1) % n;
        if (player->GetLine() < ZrPlayerEntity::LINE_BENCH)
            return player;
    }
    return nullptr;
}

bool ZrTeamComponent::AreKickOffTakersAvailable() const
{
    for (ESetPieceSlot slot : {TAKER_KICK_OFF, TAKER_KICK_OFF_PARTNER}) {
        const ZrPlayerEntity* player = m_apSetPieceTakers[slot];
        if (player && player->GetLine() >= ZrPlayerEntity::LINE_BENCH)
            return false;
    }
    return true;
}

bool ZrTeamComponent::IsFreeKickPartner(const ZrPlayerEntity* player) const
{
    const ZrMatchActivity* match = Match();
    const u32 state = match ? match->GetMatchState() : 0;
    return (state == 15 || state == 24) && player && player == m_apSetPieceTakers[TAKER_FREE_KICK_PARTNER];
}

i32 ZrTeamComponent::GetTacticValue(u32 kind, i32& outInteger, f32& outFloat) const
{
    (void)outInteger;
    const ZrMatchActivity* match = Match();
    if (!match || match->HasPitch())
        return 0;
    i32 value = 0;
    switch (kind) {
    case 0:
        value = m_kFormation.GetPressingType();
        break;
    case 3:
        value = m_kFormation.GetPassingType();
        break;
    case 4:
        value = m_kFormation.GetTacklingType();
        break;
    case 5:
        value = m_kFormation.GetMentalityType();
        break;
    case 6:
        value = m_kFormation.GetAttackingZone();
        break;
    default:
        break;
    }
    const i32 zone = m_kFormation.GetAttackingZone();
    outFloat = zone == 1 || zone == 3 ? 33.3f : zone == 2 || zone == 5 || zone == 7 ? 50.0f : 66.7f;
    return value;
}

u32 ZrTeamComponent::GetPositionTactic(const ZrPlayerEntity* player, u32 kind) const
{
    const ZrMatchActivity* match = Match();
    const ZrPlayerPositionComponent* position = player ? player->GetPositionComponent() : nullptr;
    if (!match || match->HasPitch() || !position)
        return 0;
    const u32 slot = position->GetSlot();
    switch (kind) {
    case 1:
        return u32(m_kFormation.GetPressingTypeOfPosition(slot));
    case 3: {
        const i32 tackling = m_kFormation.GetTacklingTypeOfPosition(slot);
        return u32(tackling == 3 ? m_kFormation.GetTacklingType() : tackling);
    }
    case 5: {
        ZrVec2 point(0.0f, 0.0f);
        return m_kFormation.GetAttackingZonePosition(slot, &point) ? 1u : 0u;
    }
    default:
        return 0;
    }
}

namespace
{
f32 RestartPlaneDistanceSq(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    return dx * dx + dy * dy;
}

ZrVec3 RestartStepTowards(const ZrVec3& from, const ZrVec3& to, f32 distance)
{
    ZrVec3 u(to.m_fX - from.m_fX, to.m_fY - from.m_fY, to.m_fZ - from.m_fZ);
    if (u.IsZero())
        return from;
    u.Unitize();
    return ZrVec3(from.m_fX + distance * u.m_fX, from.m_fY + distance * u.m_fY, from.m_fZ + distance * u.m_fZ);
}
} // namespace

ZrVec3 ZrTeamComponent::ChooseRestartPassPoint(const ZrPlayerEntity* taker) const
{
    const ZrMatchActivity* match = Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!taker)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    const ZrVec3 at = taker->GetTranslation();
    if (!match || !pitches || !pitches->FindPitch(match->GetPitchId()))
        return at;
    const ZrLabel8 id = match->GetPitchId();
    // The team-mate nearest a point, one second ahead; the point itself when nobody is left.
    auto mateNear = [&](const ZrVec3& point) {
        const ZrPlayerEntity* mate = FindNearestPlayer(point, taker);
        return mate ? ZrPlayerPositionComponent::GetTargetPosition(*mate, 1.0f) : point;
    };
    const f32 centreY = pitches->GetPitchCenterY(id);
    const f32 bound = at.m_fY <= centreY ? pitches->GetPitchFloatG(id) : pitches->GetPitchFloatH(id);
    const ZrVec3 q(GetLineMean(MEAN_MIDFIELD), 0.5f * (centreY + bound), 0.0f);
    ZrVec3 point = at;
    if (pitches->GetPitchZone(id, m_bSideFlag, at) < 4) {
        const ZrPlayerEntity* mate = FindNearestPlayer(m_kAttackedGoal, taker);
        if (mate) {
            const ZrVec3 n = ZrPlayerPositionComponent::GetTargetPosition(*mate, 1.0f);
            const ZrVec3 d(at.m_fX - n.m_fX, at.m_fY - n.m_fY, at.m_fZ - n.m_fZ);
            point = RestartStepTowards(n, m_kAttackedGoal, 0.15f * std::sqrt(d.SquaredLength()));
        }
    } else {
        point = mateNear(RestartStepTowards(q, m_kAttackedGoal, 12.5f));
    }
    if (match->GetMatchState() != 29)
        return point;
    for (u32 pass = 0; pass < 3 && RestartPlaneDistanceSq(at, point) > 900.0f; ++pass)
        point = mateNear(ZrVec3(0.5f * (at.m_fX + point.m_fX), 0.5f * (at.m_fY + point.m_fY),
                                0.5f * (at.m_fZ + point.m_fZ)));
    // A receiver within 8 m is too close for a throw: look 10 m further on from the taker.
    for (u32 pass = 0; pass < 3 && RestartPlaneDistanceSq(at, point) < 64.0f; ++pass) {
        const ZrVec3 from = RestartPlaneDistanceSq(at, point) > 0.0f ? point : at;
        const ZrVec3 towards = RestartPlaneDistanceSq(at, point) > 0.0f
                                   ? ZrVec3(2.0f * point.m_fX - at.m_fX, 2.0f * point.m_fY - at.m_fY, point.m_fZ)
                                   : m_kAttackedGoal;
        point = mateNear(RestartStepTowards(from, towards, 10.0f));
    }
    return point;
}

//-----------------------------------------------------------------------------
// Queries
//-----------------------------------------------------------------------------

namespace
{
bool IsPlaying(const ZrPlayerEntity* player)
{
    return player && player->GetLine() <= 3;
}

f32 SquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    const f32 dz = a.m_fZ - b.m_fZ;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

void ZrTeamComponent::GetPlayersOfLine(std::vector<ZrPlayerEntity*>& out, u32 line) const
{
    for (u32 i = 0; i < GetPlayerCount(); ++i)
        if (ZrPlayerEntity* player = GetPlayer(i); player && player->GetLine() == line)
            out.push_back(player);
}

void ZrTeamComponent::GetPlayersOnPitch(std::vector<ZrPlayerEntity*>& out) const
{
    for (u32 i = 0; i < GetPlayerCount(); ++i)
        if (ZrPlayerEntity* player = GetPlayer(i); IsPlaying(player))
            out.push_back(player);
}

ZrPlayerEntity* ZrTeamComponent::GetGoalkeeper() const
{
    for (u32 i = GetPlayerCount(); i-- > 0;)
        if (ZrPlayerEntity* player = GetPlayer(i); player && player->GetLine() == 0)
            return player;
    return nullptr;
}

u32 ZrTeamComponent::CountDefenders() const
{
    u32 count = 0;
    for (u32 i = 0; i < GetPlayerCount(); ++i)
        count += GetPlayer(i) && GetPlayer(i)->GetLine() == 1;
    return count;
}

void ZrTeamComponent::CountLines(u8& defenders, u8& midfielders, u8& attackers) const
{
    defenders = midfielders = attackers = 0;
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        const ZrPlayerEntity* player = GetPlayer(i);
        const u32 line = player ? player->GetLine() : ZrPlayerEntity::LINE_BENCH;
        defenders += line == 1;
        midfielders += line == 2;
        attackers += line == 3;
    }
}

f32 ZrTeamComponent::GetAngleToGoal(const ZrPlayerEntity& opponent, const ZrPlayerEntity& player) const
{
    const ZrVec3 at = player.GetTranslation();
    const ZrVec3 there = opponent.GetTranslation();
    const f32 ox = there.m_fX - at.m_fX;
    const f32 oy = there.m_fY - at.m_fY;
    const f32 gx = m_kAttackedGoal.m_fX - at.m_fX;
    const f32 gy = m_kAttackedGoal.m_fY - at.m_fY;
    const f32 lengths = std::sqrt((ox * ox + oy * oy) * (gx * gx + gy * gy));
    if (lengths <= 1.1920929e-7f)
        return 0.0f;
    const f32 cosine = std::clamp((ox * gx + oy * gy) / lengths, -1.0f, 1.0f);
    return std::acos(cosine);
}

f32 ZrTeamComponent::GetPlayingAttribute(const ZrPlayerEntity* player, u32 attribute)
{
    return player && player->GetDataComponent() ? player->GetAttributePercent(attribute) : 85.0f;
}

bool ZrTeamComponent::SkillCheck(ZrPlayerEntity* player, u32 attribute, f32 factor)
{
    ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!tasks)
        return true;
    const f32 percent = GetPlayingAttribute(player, attribute);
    return percent * factor > f32(tasks->RandomPercent());
}

bool ZrTeamComponent::SkillCheckAverage(ZrPlayerEntity* player, f32 factor)
{
    ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!tasks)
        return true;
    const f32 mean =
        (GetPlayingAttribute(player, 0) + GetPlayingAttribute(player, 8) + GetPlayingAttribute(player, 14)) / 3.0f;
    return mean * factor > f32(tasks->RandomPercent());
}

u32 ZrTeamComponent::CountAttackingMood(const ZrPlayerEntity* excluded) const
{
    u32 count = 0;
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        const ZrPlayerEntity* player = GetPlayer(i);
        // Line 1 is the defence.
        if (!player || player == excluded || player->GetLine() == 1)
            continue;
        const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
        count += tasks && tasks->GetAttackingMood();
    }
    return count;
}

ZrPlayerEntity* ZrTeamComponent::FindNearestPlayer(const ZrVec3& point, const ZrPlayerEntity* excluded) const
{
    ZrPlayerEntity* best = nullptr;
    f32 bestDistance = std::numeric_limits<f32>::max();
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsPlaying(player) || player == excluded)
            continue;
        // Down, getting up or protesting, he cannot go for it.
        using namespace ZrMatchPlayerStates;
        if (const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
            tasks && (tasks->IsInFsmState(Task(TASK_FALLING)) || tasks->IsInFsmState(Task(TASK_PROTEST)) ||
                      tasks->IsInFsmState(Task(TASK_GETTING_UP))))
            continue;
        const f32 distance = SquaredDistance(player->GetTranslation(), point);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = player;
        }
    }
    return best;
}

bool ZrTeamComponent::GetFormationSpot(const ZrPlayerEntity* player, ZrVec3& out) const
{
    // The player's row, as the line-up and the formation name him.
    const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
    const u32 record = data && !data->GetPlayerData().IsNull() ? data->GetPlayerData().GetRecord()
                       : player                                ? player->GetPlayerRecord()
                                                               : 0u;
    if (!record)
        return false;
    const u32 position = m_kFormation.GetPositionOfPlayer(record);
    if (position >= ZrFormationData::NO_POSITION)
        return false;
    const ZrVec2 spot = m_kFormation.GetPositionCoordinates(position);
    // (-1, -1) stands for a missing row or an unset coordinate.
    if (spot.m_fX == -1.0f && spot.m_fY == -1.0f)
        return false;
    out = ZrVec3(spot.m_fX, spot.m_fY, 0.0f);
    return true;
}

ZrPlayerEntity* ZrTeamComponent::GetControllingPlayer() const
{
    using namespace ZrMatchPlayerStates;
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (ball && ball->GetOwnerPlayer())
        return ball->GetOwnerPlayer();
    // A free ball: the receiver while he goes for it.
    const ZrPlayerTasksComponent* tasks = m_pReceiver ? m_pReceiver->GetTasksComponent() : nullptr;
    if (!tasks)
        return nullptr;
    const ETaskState ballTasks[] = {TASK_RUN_TO_THE_BALL,     TASK_CLEAR,            TASK_SHOOT,
                                    TASK_PASS_THE_BALL,       TASK_QUICK_HEAD_THE_BALL, TASK_RECEIVE_THE_BALL,
                                    TASK_QUICK_PASS_THE_BALL};
    for (ETaskState state : ballTasks)
        if (tasks->IsInFsmState(Task(state)))
            return m_pReceiver;
    return nullptr;
}

bool ZrTeamComponent::IsBallWithTeam() const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
    const ZrPlayerTasksComponent* tasks = owner ? owner->GetTasksComponent() : nullptr;
    return tasks && tasks->GetTeam() == this;
}

bool ZrTeamComponent::IsRestartTakerAvailable() const
{
    // The taker's "off" and "sent off" tasks come with the players' tasks.
    return !m_pRestartTaker || IsPlaying(m_pRestartTaker);
}

bool ZrTeamComponent::IsWithinTenYards(const ZrPlayerEntity* player) const
{
    const ZrMatchActivity* match = Match();
    if (!player || !match || !match->GetBall() || (match->GetMatchState() != 15 && match->GetMatchState() != 24))
        return false;
    const f32 limit = g_fMatchTeam10YardsRuleDistance;
    return SquaredDistance(match->GetBall()->GetTranslation(), player->GetTranslation()) < limit * limit;
}

bool ZrTeamComponent::IsWithinThrowInDistance(const ZrPlayerEntity* player) const
{
    const ZrMatchActivity* match = Match();
    if (!player || !match || !match->GetBall() || (match->GetMatchState() != 10 && match->GetMatchState() != 29))
        return false;
    const f32 limit = g_fMatchTeamThrowInReceiverDistance;
    return SquaredDistance(match->GetBall()->GetTranslation(), player->GetTranslation()) < limit * limit;
}

bool ZrTeamComponent::AddToWall(ZrPlayerEntity* player)
{
    if (m_kWall.size() >= WALL_CAPACITY)
        return false;
    m_kWall.push_back(player);
    return true;
}

bool ZrTeamComponent::FindInWall(const ZrPlayerEntity* player, u32& count, u32& index) const
{
    count = u32(m_kWall.size());
    for (u32 i = 0; i < count; ++i) {
        if (m_kWall[i] == player) {
            index = i;
            return true;
        }
    }
    return false;
}

void ZrTeamComponent::ClearWall()
{
    for (ZrPlayerEntity* player : m_kWall)
        if (ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr)
            tasks->ChooseDefaultTask(false);
    m_kWall.clear();
}

bool ZrTeamComponent::HasSweeperOnPitch()
{
    bool sweeper = false;
    for (u32 i = 0; i < GetPlayerCount() && !sweeper; ++i)
        sweeper = IsPlaying(GetPlayer(i)) && GetPlayer(i)->GetRole() == ZrMatchTypes::SWEEPER;
    m_bHasSweeper = sweeper;
    return sweeper;
}

bool ZrTeamComponent::IsAnyPlayerSlidingTackle() const
{
    const ZrLabel8 sliding("SLIDINGTACKLE");
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        const ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(GetPlayer(i));
        if (animation && animation->GetPlayedFirst() == sliding)
            return true;
    }
    return false;
}

bool ZrTeamComponent::IsHoldingBall(const ZrPlayerEntity* player)
{
    // Held in his animation: a playing animation (the person animation component, which the player one grows)
    // with the execution layer's ball attachment, the animation's object or the one it keeps while the playing
    // animation names none; an idle component's own object otherwise. Read from the player animation component alone, a ball taken by a player animated
    // by the person component never counted as held, and the carrier never turned to his pass.
    const ZrPersonAnimationComponent* animation = player ? ZrPersonAnimationComponent::FindIn(player) : nullptr;
    if (!animation)
        return false;
    const ZrPlayerAiComponent* ai = animation->IsActive() ? ZrPlayerEntity::GetPlayerAiComponent(player) : nullptr;
    const ZrLabel8 held = ai ? ai->GetBallAttachment() : animation->GetObjectLabel();
    return held == ZrLabel8("ball") || held == ZrLabel8("ball_in_hands");
}

namespace
{
// The pitch's length coordinate.
f32 Length(const ZrVec3& point, bool rotated)
{
    return rotated ? point.m_fY : point.m_fX;
}
} // namespace

f32 ZrTeamComponent::GetAttackGoalLine() const
{
    const ZrMatchActivity* match = Match();
    return Length(m_kAttackedGoal, match && match->IsPitchRotated());
}

f32 ZrTeamComponent::GetOwnGoalLine() const
{
    const ZrMatchActivity* match = Match();
    return Length(m_kOwnGoal, match && match->IsPitchRotated());
}

ZrPlayerEntity* ZrTeamComponent::GetOffsideDefender() const
{
    return m_pOpponent ? m_pOpponent->GetLineResult(LINE_SECOND_LAST_DEFENDER) : nullptr;
}

ZrVec3 ZrTeamComponent::OffsideLinePoint(const ZrPlayerEntity& defender) const
{
    const ZrMatchActivity* match = Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrVec3 at = defender.GetTranslation();
    if (!match || !pitches || !pitches->FindPitch(match->GetPitchId()) ||
        pitches->GetPitchZone(match->GetPitchId(), m_bSideFlag, at) < 4)
        return at;
    return ZrVec3(pitches->GetPitchCenterX(match->GetPitchId()), pitches->GetPitchCenterY(match->GetPitchId()), 0.0f);
}

namespace
{
// The zone of the point for the side, 0 to 3 in the half it attacks; 8 (no half) without the pitch.
u32 ZoneOf(const ZrMatchActivity& match, bool sideFlag, const ZrVec3& point)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    return pitches && pitches->FindPitch(match.GetPitchId()) ? pitches->GetPitchZone(match.GetPitchId(), sideFlag, point)
                                                             : 8u;
}
} // namespace

bool ZrTeamComponent::IsOffsidePosition(const ZrVec3& point) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || match->HasPitch() || ZoneOf(*match, m_bSideFlag, point) >= 4 || match->GetPreviousState() == 29)
        return false;
    const bool forward = GetAttackGoalLine() > GetOwnGoalLine();
    const f32 ballX = ball->GetTranslation().m_fX;
    if (forward ? point.m_fX < ballX : point.m_fX > ballX)
        return false;
    const ZrPlayerEntity* defender = GetOffsideDefender();
    if (!defender)
        return false;
    const f32 line = defender->GetTranslation().m_fX;
    return forward ? point.m_fX > line + 0.3f : point.m_fX < line - 0.3f;
}

bool ZrTeamComponent::IsOffsideTarget(const ZrPlayerEntity* player, const ZrVec3& target, f32 tolerance) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!player || !ball || match->HasPitch() || ZoneOf(*match, m_bSideFlag, target) >= 4)
        return false;
    const bool forward = GetAttackGoalLine() > GetOwnGoalLine();
    const f32 ballX = ball->GetTranslation().m_fX;
    if (forward ? !(ballX <= target.m_fX + tolerance) : !(ballX >= target.m_fX - tolerance))
        return false;
    const ZrPlayerEntity* defender = GetOffsideDefender();
    if (!defender)
        return false;
    const f32 apart = std::fabs(defender->GetTranslation().m_fX - player->GetTranslation().m_fX);
    if (apart > 5.0f)
        tolerance = 0.3f * apart;
    const f32 line = OffsideLinePoint(*defender).m_fX;
    return forward ? target.m_fX + tolerance > line : target.m_fX - tolerance < line;
}

bool ZrTeamComponent::GetOffsideMargin(const ZrVec3& point, f32& margin) const
{
    margin = -50.0f;
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || match->HasPitch() || ZoneOf(*match, m_bSideFlag, point) >= 4 || match->GetPreviousState() == 29)
        return false;
    const bool forward = GetAttackGoalLine() > GetOwnGoalLine();
    const f32 ballX = ball->GetTranslation().m_fX;
    margin = forward ? ballX - point.m_fX : point.m_fX - ballX;
    if (margin > 0.0f)
        return false;
    const ZrPlayerEntity* defender = GetOffsideDefender();
    if (!defender)
        return false;
    const f32 line = OffsideLinePoint(*defender).m_fX;
    margin = forward ? point.m_fX - line : line - point.m_fX;
    return forward ? point.m_fX > line + 0.3f : point.m_fX < line - 0.3f;
}

bool ZrTeamComponent::ClampToOffsideLine(f32& value, f32 margin) const
{
    const ZrPlayerEntity* defender = GetOffsideDefender();
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!defender || !ball)
        return false;
    const f32 line = OffsideLinePoint(*defender).m_fX;
    const f32 ballX = ball->GetTranslation().m_fX;
    if (GetAttackGoalLine() > GetOwnGoalLine()) {
        const f32 limit = std::max(line, ballX) - margin;
        if (value > limit) {
            value = limit;
            return true;
        }
        return false;
    }
    const f32 limit = std::min(line, ballX) + margin;
    if (value < limit) {
        value = limit;
        return true;
    }
    return false;
}

f32 ZrTeamComponent::OffsideScore(const ZrVec3& point) const
{
    const ZrPlayerEntity* defender = GetOffsideDefender();
    if (!defender)
        return 0.0f;
    const ZrMatchActivity* match = Match();
    const bool rotated = match && match->IsPitchRotated();
    const ZrVec3 at = defender->GetTranslation();
    const f32 goal = Length(m_kAttackedGoal, rotated);
    return (std::fabs(goal - Length(point, rotated)) - std::fabs(goal - Length(at, rotated))) -
           0.125f * std::sqrt(SquaredDistance(point, at));
}

bool ZrTeamComponent::IsOwnGoalOpenFrom(const ZrVec3& point) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrMatchActivity* match = Match();
    const ZrPitchInfo* pitch = pitches && match ? pitches->FindPitch(match->GetPitchId()) : nullptr;
    if (point.m_fZ > g_fPositionHighToConsiderPointVisible || !pitch)
        return true;
    const u32 goal = m_bSideFlag ? 0u : 1u;
    const ZrVec3& p1 = pitch->GetSidePoint(goal, ZrPitchInfo::SIDE_LEFT_POST);
    const ZrVec3& p2 = pitch->GetSidePoint(goal, ZrPitchInfo::SIDE_RIGHT_POST);
    const f32 ax = p1.m_fX - point.m_fX;
    const f32 ay = p1.m_fY - point.m_fY;
    const f32 bx = p2.m_fX - point.m_fX;
    const f32 by = p2.m_fY - point.m_fY;
    for (u32 i = GetPlayerCount(); i-- > 1;) {
        const ZrPlayerEntity* player = GetPlayer(i);
        const u32 line = player ? player->GetLine() : ZrPlayerEntity::LINE_BENCH;
        if (line < 1 || line > 3)
            continue;
        const ZrVec3 at = player->GetTranslation();
        const ZrVec3 d(point.m_fX - at.m_fX, point.m_fY - at.m_fY, point.m_fZ - at.m_fZ);
        const f32 ahead = m_kAttackDirection.m_fX * d.m_fX + m_kAttackDirection.m_fY * d.m_fY +
                          m_kAttackDirection.m_fZ * d.m_fZ;
        const f32 rx = at.m_fX - point.m_fX;
        const f32 ry = at.m_fY - point.m_fY;
        if (ahead >= 0.0f && ax * ry - ay * rx >= 0.0f && rx * by - ry * bx >= 0.0f)
            return false;
    }
    return true;
}

bool ZrTeamComponent::IsOwnGoalOpenFromBall() const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball)
        return false;
    ZrMotionRecord first;
    return IsOwnGoalOpenFrom(ball->GetTrajectoryRecordAt(0, first) ? first.m_kPosition : ball->GetTranslation());
}

ZrTeamComponent::ControlCandidate ZrTeamComponent::EstimateControl(ZrPlayerEntity* player, const ZrBallEntity& ball,
                                                                    f32 time, bool goalkeeper) const
{
    constexpr f32 LARGEST = std::numeric_limits<f32>::max();
    ControlCandidate r;
    r.m_pPlayer = player;
    r.m_kPoint = ball.GetTranslation();
    r.m_bReachable = true;
    const ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(player);
    if (!player || (animation && animation->IsStateNotStoppable())) {
        r.m_bReachable = false;
        return r;
    }
    if (ball.GetOwnerPlayer() == player) {
        r.m_fDistanceSquared = 0.0f;
        r.m_fScore = 0.0f;
        return r;
    }
    const ZrVec3 p = player->GetTranslation();
    const ZrVec3 b = ball.GetTranslation();
    const f32 kicker = ball.GetLastToucher() == player ? g_fMatchTeamControlPlayerLastKickerIncreaseRatio : 1.0f;
    // The database's running speed, through the player's animation or, without one (a headless match), read there.
    f32 speed = animation ? animation->GetActionStateSpeed(ZrLabel8("running")) : 0.0f;
    if (!animation)
        if (const ZrIds* ids = ZrIds::Instance())
            if (const ZrIds::ActionStateInfo* info = ids->FindActionState(ZrLabel8("running")))
                speed = info->m_fSpeedValue;
    const f32 busy = animation && animation->IsBusy() && !animation->IsTurning() ? g_fMatchTeamControlPlayerBusyPlayerOffset
                                                                                 : 0.0f;
    const u32 n = ball.GetReachableCount();
    if (n == 0) {
        r.m_fDistanceSquared = SquaredDistance(p, b);
        r.m_fScore = r.m_fDistanceSquared * kicker;
        r.m_fTime = time + std::sqrt(r.m_fDistanceSquared) / speed;
        return r;
    }
    const ZrIds* database = ZrIds::Instance();
    const f32 reachHeight = database ? database->GetMaxBallPinZ() : 0.0f;
    const auto fail = [&r, LARGEST]() {
        r.m_fDistanceSquared = LARGEST;
        r.m_fScore = LARGEST;
        r.m_bReachable = false;
        return r;
    };
    // The player's own action request joins with his AI: he runs to the flight's nearest reachable point.
    ZrMotionRecord last;
    ball.GetMotionRecordAt(n - 1, last);
    ZrVec3 q;
    ZrMath::ProjectPointOnLine(q, p, b, last.m_kPosition);
    ZrMotionRecord closest;
    u32 i = 0;
    if (!ball.FindClosestReachableRecord(q, closest, i)) {
        r.m_kPoint = b;
        return fail();
    }
    const auto record = [&ball](u32 k) {
        ZrMotionRecord out;
        ball.GetMotionRecordAt(k, out);
        return out;
    };
    const auto tooHigh = [goalkeeper, reachHeight](const ZrMotionRecord& at) {
        return !goalkeeper && at.m_kPosition.m_fZ >= reachHeight;
    };
    const auto distance = [&p, &tooHigh, LARGEST](const ZrMotionRecord& at) {
        if (tooHigh(at))
            return LARGEST;
        const f32 dx = p.m_fX - at.m_kPosition.m_fX;
        const f32 dy = p.m_fY - at.m_kPosition.m_fY;
        return dx * dx + dy * dy + p.m_fZ * p.m_fZ;
    };
    const auto reachOf = [time, busy, speed](const ZrMotionRecord& at) {
        return std::max(at.m_fTime - time + busy, 0.0f) * speed;
    };
    r.m_kPoint = closest.m_kPosition;
    r.m_fTime = closest.m_fTime;
    r.m_fDistanceSquared = distance(closest);
    f32 reach = reachOf(closest);
    if (r.m_fDistanceSquared <= reach * reach) {
        // Back along the flight while he is still there in time: the earliest interception.
        ZrMotionRecord now;
        u32 j = 0;
        if (!ball.FindReachableRecordAtTime(time, now, j))
            j = 0;
        u32 at = i;
        if (i > 0) {
            u32 k = i - 1;
            while (k > j && k > 0) {
                const ZrMotionRecord earlier = record(k);
                if (tooHigh(earlier) || distance(earlier) > reachOf(earlier) * reachOf(earlier))
                    break;
                --k;
            }
            at = k + 1;
        }
        const ZrMotionRecord chosen = record(at);
        r.m_kPoint = chosen.m_kPosition;
        r.m_fTime = chosen.m_fTime;
        r.m_fDistanceSquared = distance(chosen);
        reach = reachOf(chosen);
    } else {
        // Forward to the first record he can be at in time.
        bool found = false;
        ZrMotionRecord examined = closest;
        for (u32 k = i + 1; k < n && !found; ++k) {
            const ZrMotionRecord later = record(k);
            if (tooHigh(later))
                continue;
            examined = later;
            const f32 reachLater = reachOf(later);
            if (reachLater * reachLater > distance(later)) {
                found = true;
                r.m_kPoint = later.m_kPosition;
                r.m_fTime = later.m_fTime;
                r.m_fDistanceSquared = distance(later);
                reach = reachLater;
            }
        }
        if (!found) {
            r.m_kPoint = last.m_kPosition;
            r.m_fDistanceSquared = distance(examined);
            reach = reachOf(examined);
            r.m_fTime = time + std::sqrt(r.m_fDistanceSquared) / speed;
        }
    }
    if (!(reach > 0.0f))
        return fail();
    r.m_bReachable = r.m_fDistanceSquared < reach * reach;
    r.m_fScore = (r.m_fDistanceSquared * g_fMatchTeamControlPlayerDistanceImportanceRatio +
                  reach * reach * g_fMatchTeamControlPlayerTimeImportanceRatio) *
                 kicker;
    return r;
}

void ZrTeamComponent::ComputeControlCandidates(f32 time, std::vector<ControlCandidate>& out) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball)
        return;
    const size_t maximum = g_uMatchTeamMaxControlPlayerCount;
    f32 worst = std::numeric_limits<f32>::max();
    bool full = out.size() >= maximum;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsPlaying(player))
            continue;
        if (!ball->GetOwnerPlayer() && ball->IsTouched() && ball->GetLastToucher() == player)
            continue;
        const ControlCandidate r = EstimateControl(player, *ball, time, player->GetLine() == 0);
        if (full && !(r.m_fScore < worst))
            continue;
        const bool wasFull = full;
        out.push_back(r);
        std::sort(out.begin(), out.end(),
                  [](const ControlCandidate& a, const ControlCandidate& b) { return a.m_fScore < b.m_fScore; });
        if (wasFull)
            out.pop_back();
        else
            full = out.size() >= maximum;
        worst = out.back().m_fScore;
    }
}

bool ZrTeamComponent::GetControlEstimate(ZrPlayerEntity* player, ZrVec3& point, f32& time) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || !player)
        return false;
    const ControlCandidate r = EstimateControl(player, *ball, match->GetActivityTime(), player->GetLine() == 0);
    if (r.m_fTime == 0.0f || std::isnan(r.m_fTime))
        return false;
    point = r.m_kPoint;
    time = r.m_fTime;
    return true;
}

bool ZrTeamComponent::IsKeeperForLooseBall(const ZrPlayerEntity* keeper) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!keeper || !ball || !pitches || ball->GetOwnerPlayer() || ball->IsShot() || m_akInterceptors.empty() ||
        m_akInterceptors.front().m_pPlayer != keeper)
        return false;
    // A high ball is his to catch, not to run onto.
    if (ball->GetTranslation().m_fZ > 0.5f)
        return false;
    const ZrVec3& point = m_akInterceptors.front().m_kPoint;
    return pitches->IsInsideBox(match->GetPitchId(), m_bSideFlag, ZrVec3(point.m_fX, point.m_fY, 0.0f), 0.3f, true);
}

void ZrTeamComponent::RefreshKickedBallReactions()
{
    m_kControlCandidates.clear();
    m_akInterceptors.clear();
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball)
        return;
    const ZrVec3 b = ball->GetTranslation();
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        if (tasks && player->GetLine() >= 1 && player->GetLine() <= 3)
            tasks->SetReactingToKickedBall(false);
    }
    ComputeControlCandidates(match->GetActivityTime(), m_kControlCandidates);
    // The race for the ball: who can meet it, earliest first (the list's order breaks equal times and measures).
    for (const ControlCandidate& candidate : m_kControlCandidates)
        if (candidate.m_pPlayer && std::isfinite(candidate.m_fTime) && candidate.m_fScore < 3.4028235e38f) {
            Interceptor entry;
            entry.m_pPlayer = candidate.m_pPlayer;
            entry.m_kPoint = candidate.m_kPoint;
            entry.m_fTime = candidate.m_fTime;
            entry.m_fSecond = candidate.m_fDistanceSquared;
            m_akInterceptors.push_back(entry);
        }
    std::stable_sort(m_akInterceptors.begin(), m_akInterceptors.end(), [](const Interceptor& a, const Interceptor& c) {
        return a.m_fTime < c.m_fTime || (a.m_fTime == c.m_fTime && a.m_fSecond < c.m_fSecond);
    });
    if (ball->GetTimeSinceKick() < g_fGameMatchBallKickedReactionTime || m_kControlCandidates.empty())
        return;
    const auto react = [](const ControlCandidate& candidate) {
        if (ZrPlayerTasksComponent* tasks = candidate.m_pPlayer ? candidate.m_pPlayer->GetTasksComponent() : nullptr)
            tasks->SetReactingToKickedBall(true);
    };
    size_t first = 0;
    if (m_kControlCandidates[0].m_pPlayer && m_kControlCandidates[0].m_pPlayer->GetLine() == 0) {
        react(m_kControlCandidates[0]);
        if (m_kControlCandidates.size() < 2)
            return;
        first = 1;
    }
    const ControlCandidate& c = m_kControlCandidates[first];
    if (!c.m_pPlayer)
        return;
    react(c);
    const f32 line = GetOwnGoalLine();
    const f32 dc = std::fabs(c.m_pPlayer->GetTranslation().m_fX - line);
    const f32 db = std::fabs(b.m_fX - line);
    if (!(db < dc))
        return;
    for (size_t k = first + 1; k < m_kControlCandidates.size() && k < 4; ++k) {
        const ZrPlayerEntity* next = m_kControlCandidates[k].m_pPlayer;
        if (next && std::fabs(next->GetTranslation().m_fX - line) < db && next->GetLine() != 0) {
            react(m_kControlCandidates[k]);
            return;
        }
    }
}

bool ZrTeamComponent::GetControlCandidates(std::vector<ControlCandidate>& out) const
{
    if (m_kControlCandidates.empty())
        return false;
    out = m_kControlCandidates;
    return true;
}

//-----------------------------------------------------------------------------
// The analysis steps
//-----------------------------------------------------------------------------

namespace
{
bool IsOnPitchLine(const ZrPlayerEntity* player)
{
    return player && player->GetLine() < ZrPlayerEntity::LINE_BENCH;
}

f32 PlaneDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::sqrt(PlaneSquared(a, b));
}

// From the facing to the point, wrapped to -pi..pi; 0 for a point on the player.
f32 SignedAngleTo(const ZrPlayerEntity& player, const ZrVec3& point)
{
    const ZrVec3 forward = player.GetForward();
    const ZrVec3& at = player.GetTranslation();
    const f32 dx = point.m_fX - at.m_fX;
    const f32 dy = point.m_fY - at.m_fY;
    if (dx == 0.0f && dy == 0.0f)
        return 0.0f;
    return std::atan2(forward.m_fX * dy - forward.m_fY * dx, forward.m_fX * dx + forward.m_fY * dy);
}

f32 ZoneFactorOf(u32 zone)
{
    switch (zone) {
    case 0:
        return 2.5f;
    case 1:
        return 2.0f;
    case 2:
    case 5:
        return 1.75f;
    case 3:
    case 4:
        return 1.5f;
    case 6:
        return 1.25f;
    default:
        return 1.0f;
    }
}

bool IsCentreBackRole(u32 role)
{
    return role >= 3 && role <= 5;
}

bool IsCentralMidfieldRole(u32 role)
{
    return role >= 9 && role <= 11;
}

i32 DutyOf(const ZrPlayerEntity* player)
{
    const ZrPlayerPositionComponent* position = player->GetPositionComponent();
    return position ? position->GetTacticalAdjust() : 0;
}
} // namespace

void ZrTeamComponent::BuildOccupancyGrid()
{
    std::memset(m_aauGrid, 0, sizeof(m_aauGrid));
    const ZrMatchActivity* match = Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!match || !pitches || !m_pOpponent)
        return;
    const ZrLabel8 id = match->GetPitchId();
    const f32 lengthMin = pitches->GetPitchFloatA(id);
    const f32 lengthSpan = std::fabs(pitches->GetPitchFloatB(id) - lengthMin);
    const f32 widthMin = pitches->GetPitchFloatG(id);
    const f32 widthSpan = std::fabs(widthMin - pitches->GetPitchFloatH(id));
    // A pitch without extent has no cells to count in.
    if (lengthSpan <= 0.0f || widthSpan <= 0.0f)
        return;
    const f32 columnSize = lengthSpan / f32(GRID_COLUMNS);
    const f32 rowSize = widthSpan / f32(GRID_ROWS);
    const bool rotated = match->IsPitchRotated();
    for (u32 i = 0; i < m_pOpponent->GetPlayerCount(); ++i) {
        const ZrPlayerEntity* opponent = m_pOpponent->GetPlayer(i);
        if (!IsOnPitchLine(opponent))
            continue;
        const ZrVec3& at = opponent->GetTranslation();
        const f32 along = rotated ? at.m_fY : at.m_fX;
        const f32 across = rotated ? at.m_fX : at.m_fY;
        const i32 column = i32((along - lengthMin) / columnSize);
        const i32 row = i32((across - widthMin) / rowSize);
        if (column < 0 || column >= i32(GRID_COLUMNS) || row < 0 || row >= i32(GRID_ROWS))
            continue;
        ++m_aauGrid[column + GRID_COLUMNS * row][0];
        for (i32 dr = -1; dr <= 1; ++dr) {
            for (i32 dc = -1; dc <= 1; ++dc) {
                const i32 c = column + dc;
                const i32 r = row + dr;
                if (c >= 0 && c < i32(GRID_COLUMNS) && r >= 0 && r < i32(GRID_ROWS))
                    ++m_aauGrid[c + GRID_COLUMNS * r][1];
            }
        }
    }
}

i32 ZrTeamComponent::GetGridValue(u32 column, u32 row) const
{
    if (column >= GRID_COLUMNS || row >= GRID_ROWS)
        return 0;
    const u8* cell = m_aauGrid[column + GRID_COLUMNS * row];
    return i32(cell[0]) * 10 + i32(cell[1]);
}

void ZrTeamComponent::LookAtCurrentPlayer()
{
    ZrPlayerEntity* p = GetPlayer(m_uAnalysisIndex);
    ZrPlayerPositionComponent* position = p ? p->GetPositionComponent() : nullptr;
    if (!position)
        return;
    const ZrVec3& at = p->GetTranslation();
    for (u32 side = 0; side < 2; ++side) {
        const ZrTeamComponent* team = side == 0 ? this : m_pOpponent;
        if (!team)
            continue;
        f32 best = 999.9f;
        for (u32 j = team->GetPlayerCount(); j-- > 0;) {
            ZrPlayerEntity* other = team->GetPlayer(j);
            if (!IsOnPitchLine(other))
                continue;
            const f32 d = PlaneDistance(other->GetTranslation(), at);
            const f32 angle = SignedAngleTo(*p, other->GetTranslation());
            if (side == 0) {
                position->SetMateDistance(j, d);
                position->SetMateAngle(j, angle);
            } else {
                position->SetOpponentDistance(j, d);
                position->SetOpponentAngle(j, angle);
            }
            if (d < best && other != p) {
                best = d;
                if (side == 0)
                    position->SetNearestMate(other, d);
                else
                    position->SetNearestOpponent(other, d);
            }
        }
    }
    const ZrMatchActivity* match = Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (match && pitches && m_uAnalysisIndex < MAX_SLOTS)
        m_afZoneFactors[m_uAnalysisIndex] = ZoneFactorOf(pitches->GetPitchZone(match->GetPitchId(), m_bSideFlag, at));
}

void ZrTeamComponent::ComputeLineMeans()
{
    const ZrMatchActivity* match = Match();
    const bool rotated = match && match->IsPitchRotated();
    u32 n = 0;
    f32 s1 = 0.0f;
    f32 s2 = 0.0f;
    u32 counts[4] = {};
    f32 sums[4] = {};
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        const ZrPlayerEntity* player = GetPlayer(i);
        if (!player || player->GetLine() < 1 || player->GetLine() > 3)
            continue;
        const ZrVec3& at = player->GetTranslation();
        const f32 along = rotated ? at.m_fY : at.m_fX;
        ++n;
        s1 += along;
        s2 += rotated ? at.m_fX : at.m_fY;
        ++counts[player->GetLine()];
        sums[player->GetLine()] += along;
    }
    const f32 meanLength = n ? s1 / f32(n) : 0.0f;
    const f32 meanWidth = n ? s2 / f32(n) : 0.0f;
    const f32 midfield = counts[2] >= 2 ? sums[2] / f32(counts[2]) : meanLength;
    auto leaning = [midfield](u32 count, f32 sum) {
        return count >= 2 ? sum / f32(count) : count == 1 ? (sum + midfield) * 0.5f : midfield;
    };
    m_afLineMeans[MEAN_DEFENCE] = leaning(counts[1], sums[1]);
    m_afLineMeans[MEAN_MIDFIELD] = midfield;
    m_afLineMeans[MEAN_ATTACK] = leaning(counts[3], sums[3]);
    m_afLineMeans[MEAN_LENGTH] = meanLength;
    m_afLineMeans[MEAN_WIDTH] = meanWidth;
}

void ZrTeamComponent::AnalyseLines()
{
    const ZrMatchActivity* match = Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    const ZrVec3 ballAt = ball ? ball->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    const u32 state = match ? match->GetMatchState() : 0;
    const ZrLabel8 pitchId = match ? match->GetPitchId() : ZrLabel8();
    auto inside = [&](const ZrPlayerEntity* player) {
        return pitches && pitches->IsInsidePitch(pitchId, player->GetTranslation(), 0.18f);
    };
    auto e = [this](const ZrPlayerEntity* player) {
        return std::fabs(player->GetTranslation().m_fX - m_kAttackedGoal.m_fX);
    };
    const ZrPlayerEntity* controlling = GetControllingPlayer();
    const u32 count = GetPlayerCount();

    // Walk A: the count, the nearest to the ball, the most advanced and the deepest depth.
    m_fNearestToBallDistance = 999.9f;
    m_fNearestOpponentDistance = 999.9f;
    m_uActivePlayerCount = 0;
    m_pNearestToBall = nullptr;
    m_apLineResults[LINE_MOST_ADVANCED] = nullptr;
    f32 smallestE = 999.9f;
    f32 largestE = -999.9f;
    for (u32 i = count; i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsOnPitchLine(player))
            continue;
        ++m_uActivePlayerCount;
        if (!inside(player))
            continue;
        const f32 d = PlaneDistance(player->GetTranslation(), ballAt);
        if (d < m_fNearestToBallDistance) {
            m_fNearestToBallDistance = d;
            m_pNearestToBall = player;
        }
        const f32 depth = e(player);
        if (depth < smallestE) {
            smallestE = depth;
            m_apLineResults[LINE_MOST_ADVANCED] = player;
        }
        if (depth > largestE)
            largestE = depth;
    }
    // Walk B: the deepest but one.
    m_apLineResults[LINE_SECOND_LAST_DEFENDER] = nullptr;
    f32 best = -999.9f;
    for (u32 i = count; i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsOnPitchLine(player) || !inside(player))
            continue;
        const f32 depth = e(player);
        if (depth > best && depth < largestE) {
            best = depth;
            m_apLineResults[LINE_SECOND_LAST_DEFENDER] = player;
        }
    }
    // Walk C: at corners and direct free kicks anyone outside goal may stay deepest.
    const bool setPiece = state == 13 || state == 15 || state == 24 || state == 28;
    m_pDeepestDefender = nullptr;
    best = -999.9f;
    for (u32 i = count; i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsOnPitchLine(player))
            continue;
        const f32 depth = e(player);
        if (!(depth > best))
            continue;
        const u32 role = player->GetRole();
        const bool qualifies = setPiece ? player->GetLine() != 0
                                        : (m_bHasSweeper ? role == ZrMatchTypes::SWEEPER : IsCentreBackRole(role));
        if (qualifies && player != controlling && player != m_pRestartTaker) {
            m_pDeepestDefender = player;
            best = depth;
        }
    }
    // Walk D: a new holding midfielder must stand more than the range deeper than the previous one.
    ZrPlayerEntity* previous = m_apLineResults[LINE_HOLDING_MIDFIELDER];
    const f32 previousE = previous ? e(previous) : 0.0f;
    ZrPlayerEntity* holding = nullptr;
    ZrPlayerEntity* fallback = nullptr;
    best = -999.9f;
    for (u32 i = count; i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsOnPitchLine(player))
            continue;
        const f32 v = state == 4 ? e(player) : PlaneDistance(player->GetTranslation(), ballAt);
        if (!(v > best && (v - g_fDefensiveMidfielderRange > previousE || player == previous)))
            continue;
        const u32 role = player->GetRole();
        if (IsCentralMidfieldRole(role)) {
            const i32 duty = DutyOf(player);
            if (duty == 2) {
                holding = player;
                best = v;
            } else if (duty != 1) {
                fallback = player;
                best = v;
            }
        }
        if (!m_pDeepestDefender && IsCentreBackRole(role) && player != controlling && player != m_pRestartTaker) {
            m_pDeepestDefender = player;
            best = v;
        }
    }
    m_apLineResults[LINE_HOLDING_MIDFIELDER] = holding ? holding : fallback;
    // Walk E: the opponents nearest the ball, the trailing one kept from earlier ticks.
    m_pNearestOpponent = nullptr;
    if (!m_pOpponent)
        return;
    const f32 line = m_pOpponent->GetAttackGoalLine();
    const bool rotated = match && match->IsPitchRotated();
    const f32 ballAlong = rotated ? ballAt.m_fY : ballAt.m_fX;
    for (u32 i = m_pOpponent->GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* opponent = m_pOpponent->GetPlayer(i);
        if (!IsOnPitchLine(opponent))
            continue;
        const ZrVec3& at = opponent->GetTranslation();
        const f32 d = PlaneDistance(at, ballAt);
        const bool trailing = std::fabs((rotated ? at.m_fY : at.m_fX) - line) > std::fabs(ballAlong - line);
        if (inside(opponent) && d < m_fNearestOpponentDistance && opponent->GetLine() != 0) {
            m_fNearestOpponentDistance = d;
            m_pNearestOpponent = opponent;
            if (trailing)
                m_pNearestTrailingOpponent = opponent;
        }
    }
}

//-----------------------------------------------------------------------------
// Operations on every player of the side
//-----------------------------------------------------------------------------

namespace
{
constexpr u32 ATTRIBUTE_NATURAL_FITNESS = 3;
} // namespace

void ZrTeamComponent::UpdatePlayersEnergy(f32 minutes, bool firstTeam)
{
    const u32 mode = m_bTakersFromSettings ? 0 : firstTeam ? 1 : 2;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
        ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        if (!IsOnPitchLine(player) || !data || !tasks)
            continue;
        tasks->SpendEnergy(minutes);
        data->RefreshConditionFactors(mode);
    }
}

void ZrTeamComponent::RecoverEnergyAtBreak()
{
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
        if (data)
            data->SetEnergy(ZrMatchPositioning::GetEnergyAfterBreak(
                player->GetEnergy(), player->GetAttributeValue(ATTRIBUTE_NATURAL_FITNESS), false));
    }
}

void ZrTeamComponent::RecoverEnergyAtMatchEnd()
{
    if (!m_bTakersFromSettings)
        return;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
        if (data)
            data->SetEnergy(ZrMatchPositioning::GetEnergyAfterBreak(
                player->GetEnergy(), player->GetAttributeValue(ATTRIBUTE_NATURAL_FITNESS), true));
    }
}

void ZrTeamComponent::StopAllPlayers()
{
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        // The substituted (5) and the sent off (6) stay as they are; the bench stops too.
        if (!player || player->GetLine() == ZrPlayerEntity::LINE_OFF || player->GetLine() == 6)
            continue;
        player->SetMode(ZrPlayerEntity::MODE_MATCH);
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player))
            ai->StopCurrentState(0);
        if (ZrPlayerTasksComponent* tasks = player->GetTasksComponent())
            tasks->SetPendingOrderIndex(-1);
    }
}

void ZrTeamComponent::ApplyLineUpAttitudeFact(u32 lineUpIndex)
{
    const u32 id = lineUpIndex < STARTING_COUNT ? GetStartingId(lineUpIndex) : GetBenchId(lineUpIndex - STARTING_COUNT);
    if (id == 0)
        return;
    const ZrPlayerData player(id);
    player.ApplyPerformanceAction(1, 0);
}

void ZrTeamComponent::ClearThirdMarkingOrders()
{
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerMarkingComponent* marking = player ? player->GetMarkingComponent() : nullptr;
        if (!marking)
            continue;
        if (marking->HasMarkingOrder())
            QueueObjectEvent(player);
        marking->SetOrder(ZrPlayerMarkingComponent::ORDER_THIRD, false, 0);
    }
}

namespace
{
bool IsInAnyTask(const ZrPlayerTasksComponent& tasks, std::initializer_list<ZrMatchPlayerStates::ETaskState> states)
{
    for (ZrMatchPlayerStates::ETaskState state : states)
        if (tasks.IsInFsmState(ZrMatchPlayerStates::Task(state)))
            return true;
    return false;
}
} // namespace

void ZrTeamComponent::ReleasePlayersForRestart(const ZrPlayerEntity* except)
{
    using namespace ZrMatchPlayerStates;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = IsPlaying(player) && player != except ? player->GetTasksComponent() : nullptr;
        if (!tasks || IsInAnyTask(*tasks, {TASK_FALLING, TASK_OFF, TASK_SENT_OFF, TASK_DESPERATE}))
            continue;
        tasks->EndCurrentAction();
        tasks->ResetActionFlags();
    }
}

void ZrTeamComponent::ClearTeamOrders(const ZrPlayerEntity* spared)
{
    using namespace ZrMatchPlayerStates;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = IsPlaying(player) && player != spared ? player->GetTasksComponent() : nullptr;
        if (!tasks || IsInAnyTask(*tasks, {TASK_FALLING, TASK_OFF, TASK_SENT_OFF, TASK_DESPERATE}))
            continue;
        tasks->StopForRestart();
        tasks->ClearOrders();
    }
}

void ZrTeamComponent::PlaceBenchPlayers()
{
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        if (!tasks || !tasks->GetMatchActivity())
            continue;
        const u32 line = player->GetLine();
        if (line == ZrPlayerEntity::LINE_BENCH || (line == ZrPlayerEntity::LINE_OFF && tasks->GetCardLevel() < 2))
            tasks->PlaceOnBench();
    }
}

bool ZrTeamComponent::IsReadyForRestart() const
{
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        if (tasks && !tasks->IsReadyForRestart())
            return false;
    }
    return true;
}

bool ZrTeamComponent::IsReadyForKickOff() const
{
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!player || player->GetLine() > ZrPlayerEntity::LINE_ATTACKER)
            continue;
        ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
        if (tasks && !tasks->IsReadyForRestart())
            return false;
    }
    return true;
}

void ZrTeamComponent::EndOthersActions(const ZrPlayerEntity* except)
{
    using namespace ZrMatchPlayerStates;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = IsPlaying(player) && player != except ? player->GetTasksComponent() : nullptr;
        if (!tasks ||
            IsInAnyTask(*tasks, {TASK_JUMP, TASK_OFF, TASK_SENT_OFF, TASK_PROTEST, TASK_GETTING_UP, TASK_FALLING}))
            continue;
        const ZrPlayerAnimationComponent* animation = ZrPlayerEntity::GetPlayerAnimationComponent(player);
        if (animation && animation->IsFalling())
            continue;
        tasks->EndCurrentAction();
    }
}

void ZrTeamComponent::ResumeGoalkeepers()
{
    using namespace ZrMatchPlayerStates;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = player && player->GetLine() == 0 ? player->GetTasksComponent() : nullptr;
        if (tasks && !IsInAnyTask(*tasks, {TASK_OFF, TASK_SENT_OFF}))
            tasks->ChooseDefaultTask(false);
    }
}

void ZrTeamComponent::StopSupportRuns()
{
    const ZrBallEntity* ball = m_pMatch ? m_pMatch->GetBall() : nullptr;
    const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsPlaying(player) || player == owner || player == m_pReceiver)
            continue;
        ZrPlayerSupportRunsComponent* runs = player->GetSupportRunsComponent();
        if (runs && runs->IsRunning())
            runs->StopRun();
    }
}

void ZrTeamComponent::UpdateSupportRuns()
{
    const ZrBallEntity* ball = m_pMatch ? m_pMatch->GetBall() : nullptr;
    const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
    // The runs are measured against the opponents' last line: without it nobody places or drops a run.
    const bool drive = m_pOpponent && m_pOpponent->GetSecondLastDefender();
    const bool focus = owner || m_pReceiver;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsOutfieldOnPitch(player) || player == owner || player == m_pReceiver)
            continue;
        ZrPlayerSupportRunsComponent* runs = player->GetSupportRunsComponent();
        if (!runs)
            continue;
        runs->UpdateRun();
        if (!drive)
            continue;
        // With neither a ball holder nor a designated player there is nobody to support.
        if (!focus) {
            if (runs->IsRunSelected())
                runs->ClearSelection();
        } else {
            runs->UpdateCandidate(this, player);
            runs->UpdateSelection();
        }
    }
}

namespace
{
// The celebration run to the point: the turn towards it unless he already faces it within 30 degrees, at most 60.
void StartCelebrationRun(ZrPlayerEntity* player, ZrPlayerTasksComponent* tasks, ZrVec3 target, ZrLabel8 pitch)
{
    if (const ZrPitchUtility* pitches = ZrPitchUtility::Instance())
        pitches->ClampInsidePitch(pitch, target, 10.0f);
    if (!tasks->IsFacingPoint(target, 0.5236f))
        TurnEntityTowards(tasks, target, 1.0472f);
    if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player))
        ai->RequestCelebrationRun(target);
    tasks->ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_CELEBRATING), false);
}
} // namespace

void ZrTeamComponent::CelebrateWin()
{
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = IsOutfieldOnPitch(player) ? player->GetTasksComponent() : nullptr;
        if (!tasks || tasks->RandomPercent() >= 67)
            continue;
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player))
            ai->RequestCelebrationRun(player->GetTranslation());
        tasks->ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_CELEBRATING), false);
    }
    ZrTeamComponent* opponent = GetOpponent();
    if (!opponent)
        return;
    for (u32 i = opponent->GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = opponent->GetPlayer(i);
        ZrPlayerTasksComponent* tasks = IsOutfieldOnPitch(player) ? player->GetTasksComponent() : nullptr;
        if (!tasks || tasks->RandomPercent() >= 67)
            continue;
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player))
            ai->RunAnimation(ZrLabel8("DESPERATE"), ZrLabel8());
    }
}

void ZrTeamComponent::CelebrateGoal(ZrPlayerEntity* scorer)
{
    ZrMatchActivity* match = m_pMatch;
    ZrMatchActionManager* actions = match ? ZrMatchActionManager::FindInLevel(match->GetLevel()) : nullptr;
    const ZrLabel8 pitch = match ? match->GetPitchId() : ZrLabel8();
    if (!actions || pitch != ZrLabel8("BigPitch") || match->IsReducedMode())
        return;
    if (ZrPlayerTasksComponent* tasks = scorer ? scorer->GetTasksComponent() : nullptr) {
        const ZrVec3 at = scorer->GetTranslation();
        ZrVec3 toGoal(m_kOwnGoal.m_fX - at.m_fX, m_kOwnGoal.m_fY - at.m_fY, m_kOwnGoal.m_fZ - at.m_fZ);
        toGoal.Unitize();
        const ZrVec3 target(at.m_fX + 15.0f * toGoal.m_fX, at.m_fY + 15.0f * toGoal.m_fY, at.m_fZ + 15.0f * toGoal.m_fZ);
        ZrMatchAction action(scorer, match->GetMatchClock(), 22, ZrVec2{at.m_fX, at.m_fY}, true);
        action.m_kEndPosition = ZrVec2{target.m_fX, target.m_fY};
        actions->AddAction(action);
        StartCelebrationRun(scorer, tasks, target, pitch);
    }
    if (match->IsPenaltyShootOut())
        return;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        ZrPlayerTasksComponent* tasks = IsOutfieldOnPitch(player) ? player->GetTasksComponent() : nullptr;
        if (!tasks || tasks->RandomPercent() >= 20)
            continue;
        const ZrVec3 at = player->GetTranslation();
        const ZrVec3 forward = player->GetForward();
        StartCelebrationRun(player, tasks,
                            ZrVec3(at.m_fX + 3.0f * forward.m_fX, at.m_fY + 3.0f * forward.m_fY,
                                   at.m_fZ + 3.0f * forward.m_fZ),
                            pitch);
    }
}

//--- the user's command executors

namespace
{
ZrPlayerTasksComponent* TasksOf(ZrPlayerEntity* player)
{
    return player ? player->GetTasksComponent() : nullptr;
}

// A state in which the player deals with the ball himself.
bool IsInBallTask(ZrPlayerEntity* player)
{
    using namespace ZrMatchPlayerStates;
    const ZrPlayerTasksComponent* tasks = TasksOf(player);
    if (!tasks)
        return false;
    const ETaskState states[] = {TASK_RUN_TO_THE_BALL, TASK_QUICK_PASS_THE_BALL, TASK_QUICK_HEAD_THE_BALL,
                                 TASK_RECEIVE_THE_BALL, TASK_CLEAR, TASK_SHOOT};
    for (ETaskState state : states)
        if (tasks->IsInFsmState(Task(state)))
            return true;
    return false;
}
} // namespace

ZrPlayerEntity* ZrTeamComponent::FindBallCommandActor(ZrPlayerEntity* commanded) const
{
    if (g_bCommandsForReceivers)
        return commanded;
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball)
        return nullptr;
    if (ZrPlayerEntity* owner = ball->GetOwnerPlayer())
        return owner;
    if (ZrPlayerEntity* controlling = GetControllingPlayer())
        return controlling;
    return IsInBallTask(commanded) ? commanded : nullptr;
}

void ZrTeamComponent::Pass(ZrPlayerEntity* commanded, ZrPlayerEntity* targetPlayer, const ZrVec3& targetPoint)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(FindBallCommandActor(commanded)))
        tasks->OrderPass(targetPlayer, targetPoint, targetPlayer == nullptr);
}

void ZrTeamComponent::Shoot(ZrPlayerEntity* commanded)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(FindBallCommandActor(commanded)))
        tasks->OrderShoot();
}

void ZrTeamComponent::ShootArrow(ZrPlayerEntity* commanded, const ZrVec3& targetPoint)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(FindBallCommandActor(commanded)))
        tasks->OrderShootAt(targetPoint);
}

void ZrTeamComponent::HoldUpBall(ZrPlayerEntity* commanded)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(FindBallCommandActor(commanded)))
        tasks->OrderHoldUpBall();
}

void ZrTeamComponent::AttackGoal(ZrPlayerEntity* commanded)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(FindBallCommandActor(commanded)))
        tasks->OrderAttackGoal();
}

void ZrTeamComponent::Clear(ZrPlayerEntity* commanded)
{
    (void)commanded;
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (ZrPlayerTasksComponent* tasks = TasksOf(ball ? ball->GetOwnerPlayer() : nullptr))
        tasks->OrderClear();
}

void ZrTeamComponent::CallBall(ZrPlayerEntity* commanded, const ZrVec3& commandedPoint)
{
    if (g_bCommandsForReceivers) {
        if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
            tasks->OrderPass(commanded, commandedPoint, false);
        return;
    }
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (ZrPlayerTasksComponent* tasks = TasksOf(ball ? ball->GetOwnerPlayer() : nullptr))
        tasks->OrderPass(commanded, commandedPoint, false);
}

void ZrTeamComponent::SetPiecePass(ZrPlayerEntity* targetPlayer, const ZrVec3& targetPoint)
{
    const ZrMatchActivity* match = Match();
    if (!match || !match->GetBall())
        return;
    if (ZrPlayerTasksComponent* tasks = TasksOf(m_pRestartTaker))
        tasks->OrderSetPiecePass(targetPlayer, targetPoint, targetPlayer == nullptr);
}

void ZrTeamComponent::Tackle(ZrPlayerEntity* commanded)
{
    const ZrMatchActivity* match = Match();
    if (!match || !match->GetBall() || !GetControllingPlayer())
        return;
    if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
        tasks->OrderTackle();
}

void ZrTeamComponent::Run(ZrPlayerEntity* commanded, const ZrVec3& targetPoint)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
        tasks->OrderRun(targetPoint, true);
}

void ZrTeamComponent::RunIntoOpponentBox(ZrPlayerEntity* commanded)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
        tasks->OrderRunIntoBox();
}

void ZrTeamComponent::RunToFurthestForwardPosition(ZrPlayerEntity* commanded)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
        tasks->OrderRunForward();
}

void ZrTeamComponent::HoldPosition(ZrPlayerEntity* commanded)
{
    if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
        tasks->OrderHoldPosition();
}

void ZrTeamComponent::RushOpponentWithBall(ZrPlayerEntity* commanded)
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || !ball->GetOwnerPlayer())
        return;
    if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
        tasks->OrderRushBallCarrier();
}

void ZrTeamComponent::Mark(ZrPlayerEntity* marker, ZrPlayerEntity* marked)
{
    ZrPlayerTasksComponent* markerTasks = TasksOf(marker);
    ZrPlayerTasksComponent* markedTasks = TasksOf(marked);
    if (!markerTasks || !markedTasks || markerTasks->GetTeam() == markedTasks->GetTeam())
        return;
    markerTasks->OrderMark(marked);
}

void ZrTeamComponent::SubWarmUp(ZrPlayerEntity* commanded)
{
    if (commanded && commanded->GetLine() == ZrPlayerEntity::LINE_BENCH)
        if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
            tasks->OrderWarmUp();
}

void ZrTeamComponent::SubSitDown(ZrPlayerEntity* commanded)
{
    if (commanded && commanded->GetLine() == ZrPlayerEntity::LINE_BENCH)
        if (ZrPlayerTasksComponent* tasks = TasksOf(commanded))
            tasks->OrderSitDown();
}

void ZrTeamComponent::CounterAttack(bool offsideFree)
{
    using namespace ZrMatchPlayerStates;
    const ZrPlayerEntity* defender = m_pOpponent ? m_pOpponent->GetSecondLastDefender() : nullptr;
    if (defender) {
        const f32 defenderX = defender->GetTranslation().m_fX;
        const ZrPlayerEntity* holding = GetHoldingMidfielder();
        for (u32 i = GetPlayerCount(); i-- > 0;) {
            ZrPlayerEntity* player = GetPlayer(i);
            ZrPlayerTasksComponent* tasks = TasksOf(player);
            const u32 line = player ? player->GetLine() : ZrPlayerEntity::LINE_UNSET;
            if (!tasks || (line != 2 && line != 3) || player == holding)
                continue;
            if (!tasks->IsInFsmState(Task(TASK_ATTACK)) && !tasks->IsInFsmState(Task(TASK_FAKE_RUN)))
                continue;
            ZrVec3 target = player->GetTranslation();
            const bool central = line == 2 && player->GetRole() != ZrMatchTypes::WIDEMIDFIELD;
            target.m_fX = central ? (defenderX + target.m_fX) * 0.5f : defenderX;
            tasks->OrderRun(target, offsideFree);
        }
    }
    m_bCounterAttackOrdered = true;
}

void ZrTeamComponent::KeepPossession()
{
    if (!m_bInPossession)
        return;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        const u32 line = player ? player->GetLine() : ZrPlayerEntity::LINE_UNSET;
        if (line == 4 || line == 5 || line == 6)
            continue;
        if (ZrPlayerTasksComponent* tasks = TasksOf(player))
            tasks->OrderKeepPossession();
    }
}

void ZrTeamComponent::UpdatePossession(const ZrPlayerEntity* spare)
{
    using namespace ZrMatchPlayerStates;
    for (u32 i = 0; i < GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = GetPlayer(i);
        const u32 line = player ? player->GetLine() : ZrPlayerEntity::LINE_UNSET;
        if (!player || player == spare || line == 4 || line == 5 || line == 6)
            continue;
        ZrPlayerTasksComponent* tasks = TasksOf(player);
        if (tasks && (tasks->IsInFsmState(Task(TASK_RUN_TO_THE_BALL)) ||
                      tasks->IsInFsmState(Task(TASK_RECEIVE_THE_BALL)) || tasks->IsInFsmState(Task(TASK_WAIT_RECEIVE))))
            tasks->ChooseDefaultTask(false);
    }
}

void ZrTeamComponent::PlayOffsideTrap()
{
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (player && player->GetLine() == 1)
            if (ZrPlayerTasksComponent* tasks = TasksOf(player))
                tasks->OrderOffsideTrap();
    }
}

void ZrTeamComponent::DefendQuickly()
{
    using namespace ZrMatchPlayerStates;
    if (m_bInPossession)
        return;
    ComputeLineMeans();
    const f32 own = m_kOwnGoal.m_fX;
    const ZrMatchPositioning::Lines current{m_afLineMeans[MEAN_DEFENCE], m_afLineMeans[MEAN_MIDFIELD],
                                            m_afLineMeans[MEAN_ATTACK]};
    // The shape drops from the own goal line into the pitch.
    const ZrMatchPositioning::Lines lines = ZrMatchPositioning::DefendQuickly(own, own < 0.0f, current);
    const f32 targets[3] = {lines.m_fDefence, lines.m_fMidfield, lines.m_fAttack};
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        const u32 line = player ? player->GetLine() : ZrPlayerEntity::LINE_UNSET;
        ZrPlayerTasksComponent* tasks = line >= 1 && line <= 3 ? TasksOf(player) : nullptr;
        if (!tasks || tasks->GetCurrentFsmState() != &Task(TASK_MARKING))
            continue;
        const ZrVec3 at = player->GetTranslation();
        tasks->OrderRun(ZrVec3(targets[line - 1], at.m_fY, 0.0f), true);
    }
}

//-----------------------------------------------------------------------------
// The tactical evaluations

namespace
{
// The lane tests lean on the point's zone: narrower lanes near the attacked goal.
f32 LaneZoneFactor(u32 zone)
{
    switch (zone) {
    case 0:
        return 0.5f;
    case 1:
        return 0.67f;
    case 2:
        return 0.8f;
    case 3:
    case 4:
    case 5:
        return 0.9f;
    case 6:
        return 0.95f;
    default:
        return 1.0f;
    }
}

// The angle limit of a lane for an opponent at the distance from the source (60 degrees when he stands at it).
bool IsInLane(f32 angle, f32 sourceDistance, f32 factor)
{
    const f32 limit = sourceDistance < 1.0f ? 1.0472f : sourceDistance < 5.0f ? 0.5236f * factor : 0.3491f * factor;
    return angle < limit || 6.2831853f - angle < limit;
}
} // namespace

bool ZrTeamComponent::RollAttribute(ZrPlayerEntity* player, u32 attribute, f32 factor)
{
    ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!tasks)
        return true;
    return f32(tasks->RandomPercent()) < player->GetAttributePercent(attribute) * factor;
}

bool ZrTeamComponent::RollDefending(ZrPlayerEntity* player, f32 factor)
{
    ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!tasks)
        return true;
    const f32 mean =
        (player->GetAttributePercent(0) + player->GetAttributePercent(8) + player->GetAttributePercent(14)) / 3.0f;
    return f32(tasks->RandomPercent()) < mean * factor;
}

bool ZrTeamComponent::IsPressingAllowed() const
{
    i32 unused = 0;
    f32 percent = 0.0f;
    const i32 tactic = GetTacticValue(0, unused, percent);
    if (tactic == 2)
        return true;
    if (tactic == 0)
        return false;
    const ZrMatchActivity* match = Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || !pitches || !pitches->FindPitch(match->GetPitchId()))
        return false;
    const ZrLabel8 id = match->GetPitchId();
    const f32 length = std::fabs(pitches->GetPitchFloatB(id) - pitches->GetPitchFloatA(id));
    if (length <= 0.0f)
        return false;
    const f32 ballLength = Length(ball->GetTranslation(), match->IsPitchRotated());
    return percent < 100.0f - 100.0f * std::fabs(GetOwnGoalLine() - ballLength) / length;
}

bool ZrTeamComponent::IsTeamMateNear(const ZrPlayerEntity* excluded, const ZrVec3& point, f32 distance) const
{
    const ZrMatchActivity* match = Match();
    if (GetPlayerCount() == 0 || !match)
        return false;
    const u32 zone = ZoneOf(*match, m_bSideFlag, point);
    const f32 scale = zone == 1 || zone == 2   ? 0.67f
                      : zone >= 3 && zone <= 5 ? 1.0f
                      : zone == 6 || zone == 7 ? 1.5f
                                               : 0.33f;
    const f32 limit = scale * distance;
    const f32 squared = limit * limit;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        const ZrPlayerEntity* player = GetPlayer(i);
        if (!IsOnPitchLine(player) || player == excluded)
            continue;
        if (PlaneSquared(player->GetTranslation(), point) < squared)
            return true;
        const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
        if (tasks && PlaneSquared(tasks->GetMoveTarget(), point) < squared)
            return true;
    }
    return false;
}

ZrPlayerEntity* ZrTeamComponent::FindSupportPlayer(const ZrPlayerEntity* player) const
{
    if (!player || player->GetRole() == 0)
        return nullptr;
    const ZrVec3& at = player->GetTranslation();
    ZrVec3 back(m_kAttackedGoal.m_fX - at.m_fX, 0.0f, m_kAttackedGoal.m_fZ - at.m_fZ);
    const f32 length = std::sqrt(back.m_fX * back.m_fX + back.m_fZ * back.m_fZ);
    ZrVec3 support = at;
    if (length > 0.0f) {
        support.m_fX -= 9.0f * back.m_fX / length;
        support.m_fZ -= 9.0f * back.m_fZ / length;
    }
    ZrPlayerEntity* defender = nullptr;
    ZrPlayerEntity* midfielder = nullptr;
    ZrPlayerEntity* any = nullptr;
    f32 bestDefender = 99999.9f;
    f32 bestMidfielder = 99999.9f;
    f32 bestAny = 99999.9f;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* mate = GetPlayer(i);
        if (!IsOutfieldOnPitch(mate) || mate == player)
            continue;
        const ZrVec3& place = mate->GetTranslation();
        const f32 distance = PlaneDistance(place, support);
        const f32 across = std::fabs(support.m_fY - place.m_fY);
        if (mate->GetLine() == 1 && distance + across < bestDefender) {
            bestDefender = distance + across;
            defender = mate;
        }
        if (mate->GetLine() == 2 && distance + 0.5f * across < bestMidfielder) {
            bestMidfielder = distance + 0.5f * across;
            midfielder = mate;
        }
        if (distance < bestAny) {
            bestAny = distance;
            any = mate;
        }
    }
    if (defender && bestDefender < 25.0f)
        return defender;
    if (midfielder && bestMidfielder < 12.0f)
        return midfielder;
    return any;
}

f32 ZrTeamComponent::AngleAtPoint(const ZrVec3& a, const ZrVec3& b, const ZrVec3& apex)
{
    const f32 ax = a.m_fX - apex.m_fX;
    const f32 ay = a.m_fY - apex.m_fY;
    const f32 bx = b.m_fX - apex.m_fX;
    const f32 by = b.m_fY - apex.m_fY;
    if ((ax == 0.0f && ay == 0.0f) || (bx == 0.0f && by == 0.0f))
        return 0.0f;
    return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
}

bool ZrTeamComponent::FindOpponentInLane(const ZrVec3& point, f32 factor, f32 reach, f32& outAngle,
                                         f32& outDistance, ZrVec3& outPosition) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || !m_pOpponent)
        return false;
    const ZrVec3 source = ball->GetTranslation();
    const f32 f = factor * LaneZoneFactor(ZoneOf(*match, m_bSideFlag, point));
    const f32 pointDistance = PlaneDistance(source, point);
    for (u32 i = m_pOpponent->GetPlayerCount(); i-- > 0;) {
        const ZrPlayerEntity* opponent = m_pOpponent->GetPlayer(i);
        if (!IsOutfieldOnPitch(opponent))
            continue;
        const ZrVec3& at = opponent->GetTranslation();
        const f32 toPoint = PlaneDistance(point, at);
        const f32 toSource = PlaneDistance(source, at);
        const f32 angle = AngleAtPoint(at, point, source);
        if (toPoint < pointDistance && toSource < reach && IsInLane(angle, toSource, f)) {
            outAngle = angle;
            outDistance = toSource;
            outPosition = at;
            return true;
        }
    }
    return false;
}

bool ZrTeamComponent::IsLaneBlocked(ZrPlayerEntity* player, const ZrVec3& point, f32 factor, f32 reach) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || !m_pOpponent)
        return false;
    ZrVec3 source = ball->GetTranslation();
    f32 time = 0.0f;
    ZrVec3 estimate(0.0f, 0.0f, 0.0f);
    if (player && GetControlEstimate(player, estimate, time))
        source = estimate;
    const f32 f = factor * LaneZoneFactor(ZoneOf(*match, m_bSideFlag, point));
    const f32 pointDistance = PlaneDistance(point, source);
    for (u32 i = m_pOpponent->GetPlayerCount(); i-- > 0;) {
        const ZrPlayerEntity* opponent = m_pOpponent->GetPlayer(i);
        if (!IsOutfieldOnPitch(opponent))
            continue;
        const ZrVec3& at = opponent->GetTranslation();
        const f32 toSource = PlaneDistance(source, at);
        if (PlaneDistance(point, at) < pointDistance && toSource < pointDistance - 0.33f && toSource < reach &&
            IsInLane(AngleAtPoint(at, point, source), toSource, f))
            return true;
    }
    return false;
}

bool ZrTeamComponent::IsCloseSupporter(const ZrPlayerEntity* player) const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!player || !ball)
        return false;
    const bool rotated = match->IsPitchRotated();
    const f32 goal = GetAttackGoalLine();
    const ZrVec3& ballAt = ball->GetTranslation();
    const f32 ahead = std::fabs(goal - Length(player->GetTranslation(), rotated));
    const f32 near = PlaneSquared(player->GetTranslation(), ballAt);
    const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    u32 count = 0;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        const ZrPlayerEntity* mate = GetPlayer(i);
        if (!IsOutfieldOnPitch(mate) || mate == player || mate == owner)
            continue;
        if (std::fabs(goal - Length(mate->GetTranslation(), rotated)) <= ahead &&
            PlaneSquared(mate->GetTranslation(), ballAt) < near)
            ++count;
    }
    return count < 3;
}

namespace
{
// How much a forward run of the role weighs in pressing and pushing forward; the goalkeeper none.
f32 RunWeightOfRole(u32 role)
{
    switch (role) {
    case 0:
        return 0.0f;
    case 1:
    case 7:
        return 0.9f;
    case 2:
        return 0.8f;
    case 3:
    case 4:
    case 5:
    case 6:
        return 0.6f;
    case 12:
    case 13:
    case 14:
        return 1.2f;
    default:
        return 1.0f;
    }
}

// The player's forward-run decision (his attacking mood, which it may start), not while he fakes a run.
bool MakesForwardRun(ZrPlayerEntity* player)
{
    ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
    return tasks && tasks->IsInAttackingMood() &&
           !tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_FAKE_RUN));
}
} // namespace

bool ZrTeamComponent::ShouldPressBall() const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (m_bInPossession || !ball)
        return false;
    const bool rotated = match->IsPitchRotated();
    const f32 goal = GetAttackGoalLine();
    const ZrVec3& ballAt = ball->GetTranslation();
    const f32 ballAhead = std::fabs(goal - Length(ballAt, rotated));
    const u32 zone = ZoneOf(*match, m_bSideFlag, ballAt);
    const f32 factor = g_fOnBallPressingFactor;
    f32 s = 0.0f;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (IsOutfieldOnPitch(player) && MakesForwardRun(player))
            s += RunWeightOfRole(player->GetRole());
    }
    for (u32 i = m_pOpponent ? m_pOpponent->GetPlayerCount() : 0u; i-- > 0;) {
        ZrPlayerEntity* opponent = m_pOpponent->GetPlayer(i);
        if (!IsOutfieldOnPitch(opponent))
            continue;
        const ZrPlayerTasksComponent* tasks = opponent->GetTasksComponent();
        const f32 held = tasks && ball->GetOwnerPlayer() == opponent ? tasks->GetBallControlTime() : 0.0f;
        switch (zone) {
        case 0:
            s += 0.25f;
            break;
        case 1:
            s += 0.1f;
            break;
        case 2:
            s -= 0.25f;
            break;
        case 3:
        case 4:
            break;
        case 5:
            s += held * factor + 0.2f;
            break;
        case 6:
            s += held * factor + 0.3f;
            break;
        default:
            s += held * factor + 0.5f;
            break;
        }
        const f32 ahead = std::fabs(goal - Length(opponent->GetTranslation(), rotated));
        s += ahead / 220.0f;
        if (ahead < ballAhead)
            s -= 0.8f;
        if (RollAttribute(opponent, 14, 1.0f))
            s *= 1.1f;
    }
    i32 unused = 0;
    f32 share = 0.0f;
    switch (GetTacticValue(5, unused, share)) {
    case 0:
        s *= 0.6f;
        break;
    case 1:
        s *= 0.8f;
        break;
    case 3:
        s *= 1.1f;
        break;
    case 4:
        s *= 1.2f;
        break;
    default:
        break;
    }
    if (GetTacticValue(4, unused, share) == 2)
        s *= 1.1f;
    return s > 12.5f;
}

bool ZrTeamComponent::ShouldPushForward() const
{
    const ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!m_bInPossession || !ball)
        return false;
    const bool rotated = match->IsPitchRotated();
    const f32 goal = GetAttackGoalLine();
    const f32 ballAhead = std::fabs(goal - Length(ball->GetTranslation(), rotated));
    f32 s = 0.0f;
    for (u32 i = GetPlayerCount(); i-- > 0;) {
        ZrPlayerEntity* player = GetPlayer(i);
        if (!IsOutfieldOnPitch(player))
            continue;
        if (MakesForwardRun(player))
            s += RunWeightOfRole(player->GetRole());
        s += std::fabs(goal - Length(player->GetTranslation(), rotated)) / 100.0f;
    }
    for (u32 i = m_pOpponent ? m_pOpponent->GetPlayerCount() : 0u; i-- > 0;) {
        const ZrPlayerEntity* opponent = m_pOpponent->GetPlayer(i);
        if (IsOutfieldOnPitch(opponent) && std::fabs(goal - Length(opponent->GetTranslation(), rotated)) < ballAhead)
            s -= 0.8f;
    }
    return s > 7.5f;
}

bool ZrTeamComponent::IsOutfieldOnPitch(const ZrPlayerEntity* player)
{
    const u32 line = player ? player->GetLine() : 0u;
    return line >= 1 && line <= 3;
}

bool ZrTeamComponent::IsPassLaneBlocked(const ZrPlayerEntity* passer, const ZrVec3& target, f32 angleScale,
                                        f32 reach) const
{
    const ZrMatchActivity* match = Match();
    if (!passer || !m_pOpponent || !match)
        return false;
    ZrVec3 start = passer->GetTranslation();
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(passer);
    const ZrBallEntity* ball = match->GetBall();
    if (ai && ai->GetContactPlan().m_vContactPoint.IsSet())
        start = ai->GetContactPlan().m_vContactPoint;
    else if (ball)
        start = ball->GetTranslation();
    // The lane narrows towards the attacked goal.
    static const f32 ZONE_SCALES[] = {0.5f, 0.67f, 0.8f, 0.9f, 0.95f, 0.95f, 0.95f, 0.95f};
    const u32 zone = ZoneOf(*match, m_bSideFlag, passer->GetTranslation());
    const f32 scale = angleScale * ZONE_SCALES[zone < 8 ? zone : 7];
    const f32 length = std::sqrt(PlaneSquared(start, target));
    if (length <= 0.0f)
        return false;
    const f32 lx = (target.m_fX - start.m_fX) / length;
    const f32 ly = (target.m_fY - start.m_fY) / length;
    constexpr f32 DEGREE = 0.017453292f;
    for (u32 i = m_pOpponent->GetPlayerCount(); i-- > 0;) {
        const ZrPlayerEntity* opponent = m_pOpponent->GetPlayer(i);
        if (!opponent || opponent == passer)
            continue;
        const u32 line = opponent->GetLine();
        // Line 0 is the goal.
        if (line == 0 || line >= ZrPlayerEntity::LINE_BENCH)
            continue;
        const ZrVec3& at = opponent->GetTranslation();
        const f32 toStart = std::sqrt(PlaneSquared(at, start));
        if (std::sqrt(PlaneSquared(at, target)) >= length || toStart >= length - 0.33f || toStart > reach)
            continue;
        const f32 limit = toStart < 1.0f   ? 60.0f * DEGREE
                          : toStart < 5.0f ? 30.0f * DEGREE * scale
                                           : 20.0f * DEGREE * scale;
        if (toStart <= 0.0f)
            return true;
        const f32 c = ((at.m_fX - start.m_fX) * lx + (at.m_fY - start.m_fY) * ly) / toStart;
        if (std::acos(std::max(-1.0f, std::min(1.0f, c))) < limit)
            return true;
    }
    return false;
}
