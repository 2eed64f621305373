// ZrPlayerAttackMarking: the task states "attack" (the team has the ball or the restart and the player has not) and
// "marking" (the team has not): by the match state each walks the player to his tactical, kick-off, restart or
// marking position, sets a restart up, or hands over to the other state as soon as possession changes; and the
// marking position itself, man to man near the marked opponent or zonal from the formation.
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrFsmStateBase.h"

#include <algorithm>
#include <cmath>

using namespace ZrPlayerTargetFrames;

namespace
{
// How near his formation point a kick-off player waiting for the kick-off need not walk back to it.
constexpr f32 KICK_OFF_POINT_REACHED = 0.8f;

// The side's possession: own flag set, the opponents' flag, designated and focus players cleared.
void GivePossession(ZrTeamComponent& team)
{
    team.SetInPossession(true);
    if (ZrTeamComponent* opponent = team.GetOpponent()) {
        opponent->SetInPossession(false);
        opponent->SetReceiver(nullptr);
        opponent->SetFocusPlayer(nullptr);
    }
}

bool FormationPoint(const ZrPlayerEntity* player, ZrVec3& out)
{
    const ZrPlayerPositionComponent* position = PositionOf(player);
    if (!position || !position->HasTarget())
        return false;
    out = position->GetTarget();
    return true;
}

ZrVec3 UnitToward(const ZrVec3& from, const ZrVec3& to)
{
    ZrVec3 d(to.m_fX - from.m_fX, to.m_fY - from.m_fY, 0.0f);
    const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
    return length > 0.0f ? ZrVec3(d.m_fX / length, d.m_fY / length, 0.0f) : ZrVec3(0.0f, 0.0f, 0.0f);
}

ZrVec3 PointAlong(const ZrVec3& from, const ZrVec3& unit, f32 distance)
{
    return ZrVec3(from.m_fX + unit.m_fX * distance, from.m_fY + unit.m_fY * distance, 0.0f);
}

// The restart's taker from the team's set-piece slots when none is set (the set-ups' own choice of the players and
// their places comes with the restarts): by the restart and the ball's side of the pitch.
void SetUpRestartTaker(const TargetFrame& frame, ZrTeamComponent& team)
{
    if (team.GetRestartTaker())
        return;
    if (!team.GetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF))
        team.SelectSetPieceTakers(true);
    const bool larger = frame.Width(frame.Ball()) > frame.Width(frame.Centre());
    const bool right = larger == team.GetSideFlag();
    const bool attacking = frame.Depth(frame.Ball()) > frame.m_pPitch->m_afDimensions[ZrPitchInfo::LENGTH] * 0.5f;
    ZrTeamComponent::ESetPieceSlot slot = ZrTeamComponent::TAKER_CENTRAL_FREE_KICK;
    switch (frame.m_uState) {
    case 13:
    case 28: slot = right ? ZrTeamComponent::TAKER_RIGHT_CORNER : ZrTeamComponent::TAKER_LEFT_CORNER; break;
    case 11:
    case 27: slot = ZrTeamComponent::TAKER_GOALKEEPER_KICKER; break;
    case 10:
    case 29:
        slot = attacking ? (right ? ZrTeamComponent::TAKER_RIGHT_ATTACKING_THROW_IN
                                  : ZrTeamComponent::TAKER_LEFT_ATTACKING_THROW_IN)
                         : (right ? ZrTeamComponent::TAKER_RIGHT_DEFENSIVE_THROW_IN
                                  : ZrTeamComponent::TAKER_LEFT_DEFENSIVE_THROW_IN);
        break;
    case 16:
    case 25:
    case 38:
    case 39: slot = ZrTeamComponent::TAKER_PENALTY; break;
    default: break;
    }
    ZrPlayerEntity* taker = team.GetSetPieceTaker(slot);
    if (!taker && slot == ZrTeamComponent::TAKER_GOALKEEPER_KICKER)
        taker = team.GetGoalkeeper();
    team.SetRestartTaker(taker);
}
} // namespace

//-----------------------------------------------------------------------------
// "attack"
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::Attack()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    ZrTeamComponent& team = *m_pTeam;
    if (ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent()) {
        marking->SetOrder(ZrPlayerMarkingComponent::ORDER_SECOND, false, 0);
        marking->SetOrder(ZrPlayerMarkingComponent::ORDER_THIRD, false, 0);
    }
    const u32 state = frame.m_uState;
    if (HoldsBall(m_pPlayer)) {
        if ((state == 4 || state == 45) && !team.IsInPossession())
            GivePossession(team);
        ChangeTask(Task(TASK_CONTROL_BALL), false);
        return true;
    }
    if (IsBusyWithUninterruptibleAction())
        return true;
    const bool possession = team.IsInPossession();
    const auto toMarking = [this] {
        ChangeTask(Task(TASK_MARKING), false);
        return true;
    };
    const bool taker = team.IsRestartTaker(m_pPlayer);
    switch (state) {
    case 34:
    case 42:
    case 43:
    case 44:
        // The walk off at the break comes with the break's own states.
        return true;
    case 0:
    case 1:
    case 2:
    case 3:
    case 23:
        if (!possession)
            return toMarking();
        if (state == 2 || state == 23 || !frame.IsBigPitch()) {
            if (!team.GetKickOffTaker())
                team.SelectSetPieceTakers(true);
            if (!team.GetRestartTaker())
                team.SetRestartTaker(team.GetKickOffTaker());
            const bool standing = IsStandingStill(ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer));
            const bool pair = m_pPlayer == team.GetKickOffTaker() || m_pPlayer == team.GetKickOffReceiver();
            const bool sent = pair && standing && StartKickOff();
            // The kick-off's taker, standing, takes it once the officials have it ready.
            if (state == 2 && team.IsRestartTaker(m_pPlayer) && m_pMatchActivity->IsTeamsReadyForKickOff() &&
                standing) {
                TakeKickOff();
                return true;
            }
            // Sent to his own point, the tactical chain would move him elsewhere in the same update.
            if (sent)
                return true;
        }
        GoToKickOffPosition();
        return true;
    case 8:
    case 9:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 22:
    case 30:
        if (!possession)
            return toMarking();
        // The taker's own restart comes with the restarts.
        if (!taker)
            GoToRestartPosition();
        return true;
    case 11:
    case 12:
    case 13:
    case 15:
    case 24:
    case 25:
    case 27:
    case 28:
        if (!possession)
            return toMarking();
        SetUpRestartTaker(frame, team);
        if (!team.IsRestartTaker(m_pPlayer))
            UpdateTacticalPosition();
        return true;
    case 10:
    case 14:
    case 26:
    case 29:
        if (!possession)
            return toMarking();
        SetUpRestartTaker(frame, team);
        if (!team.IsRestartTaker(m_pPlayer)) {
            if (!frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, frame.Ball(), 2.0f))
                GoToRestartPosition();
            else
                UpdateTacticalPosition();
        }
        return true;
    case 37:
        if (!possession)
            return toMarking();
        UpdateTacticalPosition();
        return true;
    case 38:
    case 39:
        if (!possession)
            return toMarking();
        // The first update only sets the restart up.
        if (!team.GetRestartTaker()) {
            SetUpRestartTaker(frame, team);
            return true;
        }
        // The officials' kicker walks to the spot; the others wait.
        if (!taker)
            UpdateTacticalPosition();
        else if (state == 39)
            TakeRestart();
        return true;
    case 21:
    case 40:
    case 41:
        UpdateTacticalPosition();
        return true;
    default:
        break;
    }
    // Open play. A pass kicked to him over 0.1 s ago is incoming.
    const ZrPlayerEntity* kicker = frame.m_pBall->GetLastToucher();
    const ZrPlayerTasksComponent* kickerTasks = kicker ? kicker->GetTasksComponent() : nullptr;
    if (kickerTasks && kickerTasks->GetTargetPlayer() == m_pPlayer && frame.m_pBall->GetTimeSinceKick() > 0.1f)
        m_bPassIncoming = true;
    // The team that lost the ball (an opponent owns it, or the flag went) marks at once.
    const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer();
    const bool opponentOwns = owner && owner->GetTasksComponent() && owner->GetTasksComponent()->GetTeam() != &team;
    if (!possession || opponentOwns) {
        team.SetInPossession(false);
        team.SetReceiver(nullptr);
        if (ZrTeamComponent* opponent = team.GetOpponent())
            opponent->SetInPossession(true);
        return toMarking();
    }
    if (owner)
        m_bPassIncoming = false;
    // A free ball: the pass's receiver, the designated player and the one his team picked to react go for it.
    if (!owner && (m_bPassIncoming || team.GetReceiver() == m_pPlayer || m_bReactingToKickedBall) && GoForLooseBall())
        return true;
    return UpdateTacticalPosition();
}

bool ZrPlayerTasksComponent::GoForLooseBall()
{
    using namespace ZrMatchPlayerStates;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || ball->GetOwnerPlayer() || !pitches || IsInFsmState(Task(TASK_STUMBLING)) ||
        IsInFsmState(Task(TASK_FALLING)))
        return false;
    const ZrPitchInfo* pitch = pitches->FindPitch(m_pMatchActivity->GetPitchId());
    if (pitch && ZrPitchUtility::IsInsideRestrictedArea(*pitch, ball->GetTranslation(), 0.18f))
        return false;
    // The team keeps no pass-target meeting yet, so the race of the ball's run decides (its leave-the-ball rule
    // included).
    return GoForBall();
}

bool ZrPlayerTasksComponent::StartKickOff()
{
    ZrMatchActivity* match = m_pMatchActivity;
    if (!match || !m_pPlayer)
        return false;
    if (match->GetMatchState() == 2) {
        // Away from his formation point he goes back to it, facing the ball from there.
        ZrVec3 point;
        const ZrBallEntity* ball = match->GetBall();
        if (!ball || !FormationPoint(m_pPlayer, point) ||
            ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), point) <= KICK_OFF_POINT_REACHED)
            return false;
        const ZrVec3 at = ball->GetTranslation();
        MoveToTarget(point, ZrVec3(at.m_fX, at.m_fY, 0.0f));
        return true;
    }
    if (match->GetMatchState() != 23)
        return false;
    for (u32 side = 0; side < 2; ++side) {
        const ZrTeamComponent* team = match->GetTeamComponent(side);
        for (u32 i = 0, n = team ? team->GetPlayerCount() : 0u; i < n; ++i) {
            const ZrPlayerEntity* player = team->GetPlayer(i);
            const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
            if (tasks && tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_CELEBRATING)))
                return false;
        }
    }
    match->SetMatchState(8);
    return false;
}

void ZrPlayerTasksComponent::GoToKickOffPosition()
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return;
    // Before the first kick-off a player far off the pitch walks to its centre first.
    if (frame.m_uState == 0 &&
        !frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, m_pPlayer->GetTranslation(), 5.0f)) {
        const ZrVec3 centre = frame.Centre();
        MoveToTarget(centre, centre);
        return;
    }
    UpdateTacticalPosition();
}

void ZrPlayerTasksComponent::GoToRestartPosition()
{
    using namespace ZrMatchPlayerStates;
    m_iSpeedIndex = 0;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (ai && ai->GetSpeedIndex() == 3)
        ai->SetSpeedIndex(2);
    const ZrMatchActivity* match = GetMatchActivity();
    if (match && match->GetBall() && match->GetBall()->GetOwnerPlayer() == m_pPlayer) {
        if (ai)
            ai->SetBallAttachment(BallLabel());
        ChangeTask(Task(TASK_CONTROL_BALL), false);
        return;
    }
    if (m_pTeam && m_pTeam->IsInPossession()) {
        UpdateTacticalPosition();
        return;
    }
    const ZrPlayerMarkingComponent* marking = m_pPlayer ? m_pPlayer->GetMarkingComponent() : nullptr;
    if (marking && marking->HasMarkingOrder())
        UpdateSpecialMarkingPosition();
    else
        DecideMarkingPosition();
}

void ZrPlayerTasksComponent::UpdateCoverPosition()
{
    TargetFrame frame;
    ZrVec3 target;
    if (!MakeFrame(*this, frame) || !FormationPoint(m_pPlayer, target))
        return;
    AdjustTargetForDefenderSpacing(target);
    AdjustTargetForLineStep(target);
    AdjustTargetForBallWidth(target);
    AdjustTargetForTeammates(target);
    AdjustTargetForLastManSafety(target);
    AdjustTargetForBall(target);
    AdjustTargetForLastPair(target);
    m_iSpeedIndex = std::min(m_iSpeedIndex, 2);
    frame.Clamp(target, 1.0f);
    MoveToTarget(target, frame.Ball());
}

//-----------------------------------------------------------------------------
// "marking"
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::Marking()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    ZrTeamComponent& team = *m_pTeam;
    if (HoldsBall(m_pPlayer)) {
        const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer();
        if (!owner || !owner->GetTasksComponent() || owner->GetTasksComponent()->GetTeam() != &team)
            GivePossession(team);
        ChangeTask(Task(TASK_CONTROL_BALL), false);
        return true;
    }
    team.ClearCounterAttack();
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer);
    if (animation && animation->IsKickingBall())
        return true;
    m_bKeepPossession = false;
    const bool possession = team.IsInPossession();
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    const bool special = marking && marking->HasMarkingOrder();
    const auto finalStep = [&] {
        if (special)
            UpdateSpecialMarkingPosition();
        else
            DecideMarkingPosition();
        return true;
    };
    const auto toAttack = [this] {
        ChangeTask(Task(TASK_ATTACK), false);
        return true;
    };
    const auto toDefault = [this] {
        ChooseDefaultTask(false);
        return true;
    };
    const u32 state = frame.m_uState;
    switch (state) {
    case 34:
    case 42:
    case 43:
    case 44: return true;
    case 0:
    case 1:
    case 2:
    case 3:
    case 8:
    case 23:
        if (possession)
            return toAttack();
        GoToKickOffPosition();
        return true;
    case 6:
        if (possession)
            return toDefault();
        DecideMarkingPosition();
        return true;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
        if (possession)
            return toDefault();
        GoToRestartPosition();
        return true;
    case 21: {
        if (possession)
            return toAttack();
        const u32 previous = frame.m_pMatch->GetPreviousState();
        if (StateIn(previous, {0, 1, 2, 3, 8, 9, 23})) {
            GoToKickOffPosition();
            return true;
        }
        return finalStep();
    }
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 32:
        if (possession)
            return toDefault();
        return finalStep();
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        if (possession)
            return toDefault();
        UpdateTacticalPosition();
        return true;
    default: break;
    }
    // Open play. The first-time play, the loose ball and the off-ball check come with the on-ball decisions: until then
    // the marker takes his marking position whether the ball is owned or free.
    if (frame.m_pBall->GetOwnerPlayer())
        m_bPassIncoming = false;
    if (possession) {
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
        static const ZrLabel8 s_kSliding("SLIDINGTACKLE");
        if (ai && ai->GetCurrentAction() == s_kSliding)
            return true;
        return toDefault();
    }
    if (frame.m_pBall->GetOwnerPlayer() && TryChallengeCarrier())
        return true;
    // A free ball on the pitch: the one his team picked to react, or a pass's receiver, may go for it.
    if (!frame.m_pBall->GetOwnerPlayer() && (m_bReactingToKickedBall || m_bPassIncoming) &&
        frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, frame.Ball(), 0.18f) && GoForLooseBall())
        return true;
    return finalStep();
}

bool ZrPlayerTasksComponent::DecideMarkingPosition()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (ai && frame.m_uState == 4 && ai->IsInFsmState(Ai(AI_DOING_A_SLIDE_TACKLE)))
        return true;
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
    const bool special = marking && marking->HasMarkingOrder();
    ZrVec3 point;
    if (marked && !m_bHoldPosition && IsManMarkingActive())
        point = marking->GetMarkingPoint();
    else if (!FormationPoint(m_pPlayer, point))
        return true;
    if (!m_bHoldPosition && (marked || special)) {
        frame.Clamp(point, 0.0f);
        frame.Clamp(point, 1.0f);
        return UpdateManMarkingPosition(point);
    }
    if (frame.m_uState >= 5 && frame.m_uState <= 29)
        point = GetRestartMarkingPoint();
    AdjustTargetForBallWidth(point);
    AdjustMidfielderToDefenceLine(point);
    frame.Clamp(point, 0.0f);
    AdjustTargetForTeammates(point);
    AdjustTargetForHoldingLine(point);
    AdjustTargetForLineStep(point);
    AdjustTargetForLines(point);
    AdjustTargetForHoldingMidfield(point);
    AdjustTargetForDefenderSpacing(point);
    AdjustTargetForLastPair(point);
    AdjustTargetForLastManSafety(point);
    AdjustTargetForBall(point);
    AdjustTargetForForwardSpacing(point);
    PullTargetOnside(point, 1.0f, 1.0f, true, -1.0f);
    AdjustTargetForCorner(point);
    AdjustTargetForRestartDistance(point);
    frame.Clamp(point, 0.4f);
    const f32 distance = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), point);
    if (((IsFacingPoint(point, 1.3962634f) && distance < 1.1f) || distance < 0.3f) && !IsTargetForbidden()) {
        if (ai && ai->GetAnimationSpeedIndex() < ZrPersonAiComponent::SPEED_NONE)
            RequestReadyPoseOrWait();
        MoveTo(point, false);
        m_bMoveTargetReached = true;
        return true;
    }
    frame.Clamp(point, 1.0f);
    return MoveToTarget(point, frame.Ball());
}

bool ZrPlayerTasksComponent::IsManMarkingActive() const
{
    TargetFrame frame;
    const ZrPlayerMarkingComponent* marking = m_pPlayer ? m_pPlayer->GetMarkingComponent() : nullptr;
    const ZrPlayerEntity* opponent = marking ? marking->GetMarkedAttacker() : nullptr;
    if (!opponent || !MakeFrame(*this, frame))
        return false;
    if (frame.m_uState != 4)
        return true;
    const ZrVec3 ball = frame.Ball();
    const ZrVec3 at = opponent->GetTranslation();
    const f32 across = std::fabs(frame.Width(at) - frame.Width(ball));
    const f32 along = std::fabs(frame.Length(at) - frame.Length(ball));
    if (across > 40.0f && across + along > 67.0f)
        return false;
    const f32 reach = 60.0f - std::min(0.67f * frame.Depth(at), 60.0f);
    const ZrTeamComponent* opponents = frame.m_pTeam->GetOpponent();
    const f32 ownGoal = frame.Length(frame.m_pTeam->GetOwnGoal());
    const f32 ownLine = std::fabs(frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE) - ownGoal);
    const f32 otherLine =
        opponents ? std::fabs(opponents->GetLineMean(ZrTeamComponent::MEAN_DEFENCE) - ownGoal) : ownLine;
    const f32 ballDepth = frame.Depth(ball);
    f32 p = 0.0f;
    if (ballDepth > ownLine && otherLine > ownLine)
        p = 100.0f * (ballDepth - ownLine) / (otherLine - ownLine);
    const i32 role = RoleOf(m_pPlayer);
    const u32 line = m_pPlayer->GetLine();
    const auto asDefender = [&] {
        if (const ZrPlayerTasksComponent* tasks = opponent->GetTasksComponent()) {
            const u32 zone = frame.Zone(tasks->GetMoveTarget());
            if (zone > 5)
                return true;
        }
        if (p >= 50.0f || !(along < reach))
            return false;
        ZrVec3 formation;
        if (!FormationPoint(m_pPlayer, formation))
            return false;
        ZrVec3 q = formation;
        frame.SetLength(q, frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE));
        const ZrVec3& goal = frame.m_pTeam->GetOwnGoal();
        return ZrPitchUtility::SquaredDistanceXY(at, q) < 0.2f * ZrPitchUtility::SquaredDistanceXY(goal, q);
    };
    if (role == 8 && frame.m_pTeam->CountDefenders() <= 3)
        return p < 33.0f ? true : asDefender();
    if (line != LINE_DEFENDER || marking->HasMarkingOrder())
        return p < 67.0f && along < reach;
    return asDefender();
}

ZrVec3 ZrPlayerTasksComponent::GetRestartMarkingPoint() const
{
    TargetFrame frame;
    ZrVec3 formation;
    if (!MakeFrame(*this, frame) || !FormationPoint(m_pPlayer, formation))
        return m_pPlayer ? m_pPlayer->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    if (StateIn(frame.m_uState, {6, 11, 12, 13, 14, 15, 16, 17, 18, 21, 25, 28}))
        return formation;
    const ZrTeamComponent* opponents = frame.m_pTeam->GetOpponent();
    if (!opponents)
        return formation;
    const ZrVec3& goal = frame.m_pTeam->GetOwnGoal();
    for (u32 i = 0; i < opponents->GetPlayerCount(); ++i) {
        ZrPlayerEntity* opponent = opponents->GetPlayer(i);
        if (!ZrTeamComponent::IsOutfieldOnPitch(opponent) || opponents->IsRestartTaker(opponent))
            continue;
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(opponent);
        if (ai && ai->GetAnimationSpeedIndex() < ZrPersonAiComponent::SPEED_NONE)
            continue;
        const ZrVec3 at = opponent->GetTranslation();
        ZrVec3 cover = PointAlong(at, UnitToward(at, goal), 1.75f);
        if (frame.m_pTeam->FindNearestPlayer(cover, nullptr) != m_pPlayer ||
            ZrPitchUtility::DistanceXY(cover, formation) > 5.0f)
            continue;
        AdjustTargetForRestartDistance(cover);
        return cover;
    }
    return formation;
}

bool ZrPlayerTasksComponent::UpdateManMarkingPosition(ZrVec3 target)
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    const ZrPlayerEntity* opponent = marking ? marking->GetMarkedAttacker() : nullptr;
    ZrPlayerEntity* ballPlayer = GetBallPlayer(frame.m_pTeam->GetOpponent());
    const ZrPlayerTasksComponent* ballTasks = ballPlayer ? ballPlayer->GetTasksComponent() : nullptr;
    if (ballTasks && ballTasks->GetMarkedBy() == m_pPlayer)
        opponent = ballPlayer;
    if (!opponent)
        return DecideMarkingPositionZonal(target);
    const ZrVec3 at = opponent->GetTranslation();
    const ZrVec3& goal = frame.m_pTeam->GetOwnGoal();
    const ZrVec3 u = UnitToward(at, goal);
    const ZrVec3 me = m_pPlayer->GetTranslation();
    if (opponent == ballPlayer && frame.m_uState == 4) {
        const f32 gap = ZrPitchUtility::DistanceXY(me, at);
        const f32 f = std::min(ballTasks->GetBallControlTime() *
                                   g_fGameMatchOnballMarkingFactor,
                               10.0f * gap);
        f32 d = gap;
        const u32 zone = frame.Zone(me);
        if (zone <= 2)
            d = std::clamp(d, 5.0f, 14.0f);
        else if (zone <= 4)
            d = std::clamp(d, 5.0f, 8.0f);
        else if (zone == 5)
            d = std::clamp(d, 3.0f, 5.0f);
        else
            d = std::min(d, 1.5f);
        f32 g = 0.4f;
        ballTasks->GetGaitFactor(g);
        // The defensive order, the press and the stay-goal-side test come with the team's tactics.
        if (f > 100.0f)
            target = PointAlong(at, u, std::min(g, d) * 1.8f);
        else
            target = PointAlong(at, u, m_pPlayer->GetLine() == LINE_DEFENDER ? d : d * 0.9f);
        if (frame.IsBallFree())
            target = PointAlong(at, u, d * 0.67f);
        frame.SetLength(target, frame.Length(target) - frame.AttackSign() * (0.1f * d + 0.5f));
        return UpdateDefensivePosition(target, at);
    }
    if (frame.m_uState != 4 || !IsManMarkingActive())
        return DecideMarkingPositionZonal(target, &at);
    if (opponent == ballPlayer) {
        const f32 depth = frame.Depth(target);
        if (m_pPlayer == frame.m_pTeam->GetDeepestDefender() && depth < 0.67f * frame.Depth(frame.Ball()) &&
            depth > 15.0f)
            frame.SetLength(target, frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE));
    } else {
        target = PointAlong(at, u, std::min(ZrPitchUtility::DistanceXY(me, at), 0.8f * ZrPitchUtility::DistanceXY(at, goal)));
        AdjustTargetForDefenderSpacing(target);
    }
    return UpdateDefensivePosition(target, frame.Ball());
}

bool ZrPlayerTasksComponent::DecideMarkingPositionZonal(ZrVec3 target, const ZrVec3* lookAt)
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    AdjustTargetForBallWidth(target);
    AdjustTargetForLineStep(target);
    AdjustTargetForOpponentDefence(target);
    AdjustTargetForLines(target);
    AdjustTargetForHoldingLine(target);
    AdjustTargetForDefenderSpacing(target);
    AdjustTargetForLastPair(target);
    AdjustTargetForBall(target);
    AdjustTargetForLastManSafety(target);
    AdjustTargetGoalSide(target);
    AdjustMidfielderToDefenceLine(target);
    AdjustTargetForCorner(target);
    AdjustTargetForRestartDistance(target);
    frame.Clamp(target, 1.0f);
    return MoveToTarget(target, lookAt ? *lookAt : frame.Ball());
}

bool ZrPlayerTasksComponent::UpdateSpecialMarkingPosition()
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return true;
    ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    if (!marking || !marking->ApplyMarkingOrder(*m_pTeam))
        return DecideMarkingPosition();
    const ZrPlayerEntity* opponent = marking->GetMarkedAttacker();
    const ZrVec3 point = marking->GetMarkingPoint();
    if (!opponent)
        return MoveToTarget(point, frame.Ball());
    f32 g = 0.4f;
    GetGaitFactor(g);
    const ZrVec3 at = opponent->GetTranslation();
    ZrVec3 target;
    ZrVec3 lookAt;
    if (m_pPlayer == frame.m_pTeam->GetDeepestDefender()) {
        // The far side of him, in width only.
        const ZrVec3 me = m_pPlayer->GetTranslation();
        target = at;
        frame.SetWidth(target, frame.Width(at) + (frame.Width(at) - frame.Width(me)) * 0.5f);
        lookAt = point;
    } else {
        const ZrVec3 w = UnitToward(at, frame.m_pTeam->GetOwnGoal());
        const ZrVec3 first = PointAlong(point, w, g);
        target = PointAlong(first, UnitToward(first, frame.Ball()), 0.4f);
        lookAt = PointAlong(at, w, g);
    }
    AdjustTargetForRestartDistance(target);
    return MoveToTarget(target, lookAt);
}

bool ZrPlayerTasksComponent::IsTargetForbidden() const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return false;
    const u32 state = frame.m_uState;
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const ZrVec3 ball = frame.Ball();
    const u32 line = m_pPlayer->GetLine();
    const bool possession = frame.m_pTeam->IsInPossession();
    if (StateIn(state, {0, 1, 2, 3, 23})) {
        const bool setPiece =
            possession && (m_pPlayer == frame.m_pTeam->GetKickOffTaker() || m_pPlayer == frame.m_pTeam->GetKickOffReceiver());
        return line <= 3 && !setPiece && frame.Zone(at) <= 3;
    }
    const bool bothInOwnBox = frame.Zone(at) == 7 && frame.Zone(ball) == 7;
    if (!possession && StateIn(state, {11, 12, 13, 14, 15, 16, 17, 18, 24, 25, 26, 28}))
        return (bothInOwnBox && line != 0) || ZrPitchUtility::DistanceXY(at, ball) < 9.25f;
    if (possession && ((state >= 11 && state <= 18) || (state >= 24 && state <= 29)) &&
        !frame.m_pTeam->IsRestartTaker(m_pPlayer) && line != 0)
        return bothInOwnBox || (frame.Zone(at) == 0 && frame.Zone(ball) == 0);
    return false;
}

void ZrPlayerTasksComponent::AdjustMidfielderToDefenceLine(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || m_pPlayer->GetLine() != LINE_MIDFIELDER ||
        StateIn(frame.m_uState, {6, 10, 11, 13, 14, 15, 16, 24, 25, 26, 27, 28, 29}))
        return;
    const ZrPlayerMarkingComponent* marking = m_pPlayer->GetMarkingComponent();
    const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
    if (frame.m_pBall->GetOwnerPlayer() == marked)
        return;
    const f32 defence = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE);
    const f32 midfield = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD);
    const f32 ownGoal = frame.Length(frame.m_pTeam->GetOwnGoal());
    if (marked && std::fabs(frame.Length(marked->GetTranslation()) - ownGoal) < std::fabs(midfield - ownGoal))
        return;
    // The defensive order, the press and the stay-goal-side test come with the team's tactics: none holds.
    const f32 depth = std::fabs(defence - ownGoal);
    if (std::fabs(frame.Length(target) - defence) > 0.33f * depth)
        frame.SetLength(target, (frame.Length(target) + defence) * 0.5f);
}
