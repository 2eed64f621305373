// ZrPlayerTasksComponent: stoppages and restarts: what the officials ask of the offside or fouling player, the stop
// for a restart, whether a player stands ready for the restart, where the team places him for it, the taker's walk
// to his spot, the wall's size and its members, and whether a sliding tackle wins the ball.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/helpers/ZrMatchHelperSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"
#include "world/ZrEntityTurning.h"

#include <cfloat>
#include <cmath>

using namespace ZrMatchPlayerStates;

namespace
{
// The per-match counter of offsides.
constexpr u32 OFFSIDE_COUNTER = 2;
constexpr f32 FOUL_INSIDE_MARGIN = 3.0f;
constexpr f32 RESTART_PENALTY_SPOT = 11.0f;
constexpr f32 FACING_BALL = 0.3926991f;
constexpr f32 TAKER_SPOT_BEHIND = 1.0f;
constexpr f32 TAKER_AT_SPOT = 0.5f;
// The kick-off taker stands 0.8 m behind the ball; he is ready within 1.1 m facing the ball within 80 degrees, or
// within 0.3 m in any case.
constexpr f32 KICK_OFF_BEHIND = 0.8f;
constexpr f32 KICK_OFF_READY_NEAR = 1.1f;
constexpr f32 KICK_OFF_READY_FACING = 1.3962634f;
constexpr f32 KICK_OFF_READY_ANYWAY = 0.3f;
// A standing taker's turn of a tick towards the ball.
constexpr f32 KICK_OFF_TURN_STEP = 0.35f;
// The wall: its distance from the ball, the aim's offset from the goal point, the slots along it, the turn of a
// tick towards the ball and the facing the stance needs.
constexpr f32 WALL_DISTANCE = 10.5f;
constexpr f32 WALL_AIM_OFFSET = 2.5f;
constexpr f32 WALL_SLOTS[5] = {0.25f, -0.25f, 0.75f, -0.75f, -1.25f};
constexpr f32 WALL_TURN_STEP = 0.35f;
constexpr f32 WALL_STANCE_FACING = 0.0982f;
constexpr f32 RESTART_FULL_TURN = 3.1415927f;
// The run-up: a thrower's step behind the line, the class bounds' margin, and no run-up of the formulas.
constexpr f32 THROW_IN_BEHIND = 0.5f;
constexpr f32 RUN_UP_CLASS_MARGIN = 0.2f;
constexpr u32 RUN_UP_NONE = 99;
// The restart's kick: the shooting range of a direct free kick, the passes that always go long or go long over a
// blocked lane, and the short pass's aim ahead of the ball without a receiver found.
constexpr f32 RESTART_SHOOTING_RANGE = 25.0f;
constexpr f32 RESTART_LONG_PASS = 50.0f;
constexpr f32 RESTART_BLOCKED_LONG = 8.0f;
constexpr f32 RESTART_SHORT_AIM = 10.0f;
// The touch reports' kick kinds: a pass, a shot.
constexpr u32 KICK_PASS = 1;
constexpr u32 KICK_SHOT = 3;

constexpr u32 LINE_GOAL = 0;
using ZrPlayerTargetFrames::LINE_DEFENDER;

// By the animation he plays, else (none plays, or he has no animation) by his AI standing still.
bool Stands(const ZrPlayerEntity* player)
{
    const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(player);
    if (animation && animation->GetCurrentAnimation() != ZrLabel8())
        return animation->IsStanding();
    return ZrPlayerTasksComponent::IsStandingStill(ZrPlayerEntity::GetPlayerAiComponent(player));
}

bool InTask(const ZrPlayerEntity* player, ETaskState state)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    return tasks && tasks->IsInFsmState(Task(state));
}
} // namespace

ZrVec3 ZrPlayerTasksComponent::RotateAboutVertical(const ZrVec3& v, f32 angle)
{
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    return ZrVec3(c * v.m_fX + s * v.m_fY, -s * v.m_fX + c * v.m_fY, v.m_fZ);
}

bool ZrPlayerTasksComponent::IsRestartTaker() const
{
    return m_pTeam && m_pPlayer && m_pTeam->GetRestartTaker() == m_pPlayer;
}

void ZrPlayerTasksComponent::StopForRestart()
{
    static const ETaskState SPARED[] = {TASK_OFF,     TASK_SENT_OFF, TASK_PROTEST,      TASK_GETTING_UP,
                                        TASK_FALLING, TASK_SAVE,     TASK_SMOTHER_SAVE, TASK_CROSS_SAVE};
    for (ETaskState state : SPARED)
        if (IsInFsmState(Task(state)))
            return;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return;
    const bool saving = ai->IsInFsmState(Ai(AI_DOING_A_SAVE)) || ai->IsInFsmState(Ai(AI_DOING_A_SAVE_SMOTHERING)) ||
                        ai->IsInFsmState(Ai(AI_DOING_A_SAVE_FROM_A_CROSS_BALL));
    if (!Stands(m_pPlayer) && !saving)
        RequestReadyPoseOrWait();
    // The slow-down: the task ends where he stands, and so does a task of the play before (an on-ball task would
    // keep him on the ball through the restart).
    m_bMoving = false;
    m_bMoveTargetReached = true;
    SlowDownAndFinish();
}

bool ZrPlayerTasksComponent::ClaimDecision()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (ai && ai->Claim())
        ChangeTask(Task(TASK_CLAIM), false);
    return false;
}

void ZrPlayerTasksComponent::DefendersClaimOffside()
{
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!other)
        return;
    for (u32 i = 0; i < other->GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = other->GetPlayer(i);
        ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        if (tasks && player->GetLine() == LINE_DEFENDER && !InTask(player, TASK_FALLING) &&
            !InTask(player, TASK_CLAIM))
            tasks->ClaimDecision();
    }
}

void ZrPlayerTasksComponent::OnOffside(const ZrVec3& point)
{
    ZrMatchActivity* match = m_pMatchActivity;
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!match || !other || match->GetMatchState() == 12)
        return;
    AddMatchCounter(OFFSIDE_COUNTER, 1);
    match->ChangeMatchStateChecked(12);
    if (ZrPitchUtility* pitches = ZrPitchUtility::Instance())
        pitches->SetRestartPoint(match->GetPitchId(), point);
    ZrBallEntity* ball = match->GetBall();
    if (ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr)
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(owner))
            ai->ReleaseBallAndContinue();
    ZrPlayerEntity* taker = other->GetFreeKickTaker(point);
    other->SetRestartTaker(taker);
    match->SetRestartTaker(taker);
    ReportMatchAction(33, false);
    m_pTeam->SetReceiver(nullptr);
    other->SetReceiver(nullptr);
    m_pTeam->ClearTeamOrders(nullptr);
    m_pTeam->SetInPossession(false);
    other->SetInPossession(true);
    for (u32 i = 0; i < other->GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = other->GetPlayer(i);
        ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        if (!tasks)
            continue;
        const u32 line = player->GetLine();
        if (line == LINE_DEFENDER) {
            if (!InTask(player, TASK_FALLING) && !InTask(player, TASK_CLAIM))
                tasks->ClaimDecision();
        } else if (line <= ZrPlayerEntity::LINE_ATTACKER) {
            tasks->StopForRestart();
        }
    }
}

void ZrPlayerTasksComponent::OnFoul(const ZrVec3& point)
{
    ZrMatchActivity* match = m_pMatchActivity;
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && match ? pitches->FindPitch(match->GetPitchId()) : nullptr;
    if (!match || !other || !pitch || match->GetMatchState() != 4)
        return;
    ReportMatchAction(34, false);
    const ZrLabel8 id = match->GetPitchId();
    ZrVec3 spot = point;
    pitches->MoveInside(id, spot, FOUL_INSIDE_MARGIN);
    const u32 zone = pitches->GetPitchZone(id, m_pTeam->GetSideFlag(), spot);
    m_pTeam->SetRestartTaker(nullptr);
    ZrPlayerEntity* taker = nullptr;
    if (zone == 7) {
        // The own goal line moved 11 m into the pitch, on the penalty line.
        const f32 g2 = m_pTeam->GetOwnGoal().m_fX;
        const f32 g1 = m_pTeam->GetAttackedGoal().m_fX;
        spot = ZrVec3(g2 < g1 ? g2 + RESTART_PENALTY_SPOT : g2 - RESTART_PENALTY_SPOT, m_pTeam->GetOwnGoal().m_fY,
                      0.0f);
        match->ChangeMatchStateChecked(16);
        taker = other->GetPenaltyTaker();
    } else {
        match->ChangeMatchStateChecked(zone <= 4 ? 14 : 15);
        taker = other->GetFreeKickTaker(spot);
    }
    pitches->SetRestartPoint(id, spot);
    other->SetRestartTaker(taker);
    match->SetRestartTaker(taker);
    m_pTeam->SetInPossession(false);
    m_pTeam->SetReceiver(nullptr);
    other->SetInPossession(true);
}

void ZrPlayerTasksComponent::GiveBallToOpponents()
{
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!other)
        return;
    m_pTeam->SetInPossession(false);
    m_pTeam->SetReceiver(nullptr);
    other->SetInPossession(true);
}

void ZrPlayerTasksComponent::ResetTeamsForRestart()
{
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!other)
        return;
    for (ZrTeamComponent* team : {m_pTeam, other}) {
        team->SetFocusPlayer(nullptr);
        team->SetReceiver(nullptr);
        team->ClearTeamOrders(nullptr);
    }
    m_pTeam->SetInPossession(false);
    other->SetInPossession(true);
}

bool ZrPlayerTasksComponent::IsReadyForRestart()
{
    const ZrMatchActivity* match = m_pMatchActivity;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!match || !m_pPlayer || !m_pTeam || !pitches)
        return false;
    const ZrLabel8 id = match->GetPitchId();
    const u32 s = match->GetMatchState();
    const u32 line = m_pPlayer->GetLine();
    const bool poss = m_pTeam->IsInPossession();
    const bool pitchLine = line <= ZrPlayerEntity::LINE_ATTACKER;
    const bool keeper = line == LINE_GOAL;
    const bool stands = Stands(m_pPlayer);
    const ZrBallEntity* ball = match->GetBall();
    const ZrVec3 ballAt = ball ? ball->GetTranslation() : m_vPosition;
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const u32 zone = pitches->GetPitchZone(id, m_pTeam->GetSideFlag(), at);
    const ZrPlayerEntity* r0 = m_pTeam->GetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF);
    const ZrPlayerEntity* r1 = m_pTeam->GetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF_PARTNER);
    const bool restartPlayer = m_pPlayer == r0 || m_pPlayer == r1;
    f32 tolerance = 1.5f;
    if (keeper && !stands && s != 0 && s != 2)
        return false;
    if (keeper && s == 2 && ZrPitchUtility::SquaredDistanceXY(at, m_vMoveTarget) > 25.0f)
        return false;
    switch (s) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 23:
        if (pitchLine && zone < 4 && !(restartPlayer && poss))
            return false;
        if (s != 0 && s != 2 && pitchLine && !IsTurningOrTurnAction() && !stands && !IsWalking())
            return false;
        if (restartPlayer && poss && (!stands || ZrPitchUtility::SquaredDistanceXY(at, m_vMoveTarget) > 25.0f))
            return false;
        if (g_bStopSetpieceTaker)
            return false;
        break;
    case 6:
    case 10:
    case 45:
        return true;
    case 8:
    case 9:
    case 12:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
        tolerance = 5.0f;
        break;
    case 11:
    case 27:
        if (!keeper && poss && (zone == 7 || zone == 0))
            return false;
        if (ball && ball->GetLastToucher() == m_pPlayer)
            return true;
        break;
    case 16:
        if (keeper && !poss)
            return IsFacingPoint(ballAt, FACING_BALL) && stands;
        if (IsRestartTaker() || keeper)
            return true;
        return zone != 7 && zone != 0;
    case 24: {
        u32 count = 0;
        u32 index = 0;
        if (m_pTeam->FindInWall(m_pPlayer, count, index) &&
            !(IsInFsmState(Task(TASK_WAIT_WALL)) && IsFacingPoint(ballAt, FACING_BALL) && stands))
            return false;
        break;
    }
    case 26:
    case 29:
        // Without the encroachment test (the marking decisions'), a side without the ball stands anywhere.
        if (!poss)
            return true;
        tolerance = 14.0f;
        break;
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        if (keeper && !poss)
            return IsFacingPoint(ballAt, FACING_BALL) && stands;
        break;
    default:
        break;
    }
    // The common test.
    if (IsInFsmState(Task(TASK_READY_FOR_A_SET_PIECE)))
        return true;
    if (line == ZrPlayerEntity::LINE_BENCH)
        return true;
    if (line == ZrPlayerEntity::LINE_OFF || line == 6) {
        const ZrPitchInfo* pitch = pitches->FindPitch(id);
        return pitch && !ZrPitchUtility::IsInsidePitch(*pitch, at, 0.18f);
    }
    if (keeper && poss)
        tolerance = 30.0f;
    if (!keeper && (IsRestartTaker() || (m_pPlayer == r1 && stands)))
        return true;
    const f32 b = std::fmax(5.0f, ZrPitchUtility::DistanceXY(m_vMoveTarget, ballAt));
    if (!poss)
        tolerance += 5.0f;
    tolerance += s == 11 || s == 27 ? 5.0f : 0.8f;
    if (ZrPitchUtility::DistanceXY(at, m_vMoveTarget) < b / 5.0f + tolerance)
        return true;
    if (IsInFsmState(Task(TASK_WAIT_WALL)))
        return true;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    return ai && (ai->IsInFsmState(Ai(AI_READY_POSE)) || ai->IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) ||
                  ai->IsInFsmState(ZrPersonAiComponent::WaitState()));
}

void ZrPlayerTasksComponent::PlaceForRestart(bool isTaker)
{
    ZrMatchActivity* match = m_pMatchActivity;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!match || !m_pPlayer || !m_pTeam || !pitches || m_iInjuryLevel == 3)
        return;
    const ZrLabel8 id = match->GetPitchId();
    if (IsInFsmState(Task(TASK_SUB_ON_SOON))) {
        m_pPlayer->SetTranslation(m_vMoveTarget);
        return;
    }
    if (IsInFsmState(Task(TASK_SUB_ON))) {
        RequestMove(ZrVec3(pitches->GetPitchCenterX(id), pitches->GetPitchCenterY(id), 0.0f), 1, true);
        return;
    }
    const u32 line = m_pPlayer->GetLine();
    // Players off the pitch keep their places.
    if (line > ZrPlayerEntity::LINE_ATTACKER)
        return;
    m_bMoveTargetReached = true;
    m_fMoveTargetMark = 0.0f;
    m_fRunReplanTime = 0.0f;
    // Without a target for the state (none in 21) he keeps his place rather than an unset target.
    ZrPlayerPositionComponent* position = m_pPlayer->GetPositionComponent();
    if (position && position->CalculateTargetPosition(m_pTeam) && position->HasTarget())
        MoveTo(position->GetTarget(), false);
    else
        MoveTo(m_pPlayer->GetTranslation(), true);
    const u32 s = match->GetMatchState();
    if (isTaker) {
        TakeRestart();
    } else if (line == LINE_GOAL) {
        PositionInGoal(true);
        // The kicking side's keeper waits with his team-mates at a shoot-out kick.
        const u32 previous = match->GetPreviousState();
        if (previous >= 38 && previous <= 41 && m_pTeam->IsInPossession() && !IsRestartTaker() && position &&
            position->HasTarget()) {
            // Put where his shoot-out chain sends him (his place kept the restart distance off the ball).
            ZrVec3 wait = position->GetTarget();
            AdjustTargetForRestartDistance(wait);
            MoveTo(wait, true);
        }
    } else {
        const bool poss = m_pTeam->IsInPossession();
        ZrVec3 slot;
        // The marking decisions ask defenders into the wall; placed at once, a direct free kick within a third of
        // the own goal line asks them here.
        const ZrBallEntity* kicked = match->GetBall();
        const bool direct = (s == 15 || s == 24) && kicked &&
                            pitches->GetPitchZone(id, m_pTeam->GetSideFlag(), kicked->GetTranslation()) >= 5;
        if (!poss && direct && JoinWall() && IsInFsmState(Task(TASK_WALL)) && GetWallSlotPoint(slot))
            MoveTo(slot, true);
        if (!poss || s == 16 || s == 25)
            AdjustTargetForRestartDistance(m_vMoveTarget);
    }
    m_vMoveTarget.m_fZ = 0.0f;
    m_pPlayer->SetTranslation(m_vMoveTarget);
    m_vPosition = m_vMoveTarget;
    // He stands where he was put (his AI's walk of the play before ends).
    RequestReadyPoseOrWait();
    if (IsInFsmState(Task(TASK_WALL)))
        RunWall();
    // Placed at once, he faces the ball at once.
    const ZrBallEntity* ball = match->GetBall();
    if (ball) {
        m_vLookAt = ball->GetTranslation();
        TurnEntityTowards(this, m_vLookAt, RESTART_FULL_TURN);
    }
    if (IsInFsmState(Task(TASK_PROTEST)) || IsInFsmState(Task(TASK_CLAIM)) || IsInFsmState(Task(TASK_FALLING)) ||
        IsInFsmState(Task(TASK_GETTING_UP)) || IsInFsmState(Task(TASK_DESPERATE)) ||
        IsInFsmState(Task(TASK_CELEBRATING)))
        ChooseDefaultTask(false);
}

void ZrPlayerTasksComponent::TakeRestart()
{
    ZrMatchActivity* match = m_pMatchActivity;
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!match || !m_pPlayer || !other || !pitches)
        return;
    if (!m_pTeam->IsInPossession()) {
        m_pTeam->SetInPossession(true);
        other->SetInPossession(false);
        other->SetReceiver(nullptr);
    }
    if (g_bStopSetpieceTaker || !IsRestartTaker()) {
        ChooseDefaultTask(false);
        return;
    }
    const ZrBallEntity* ball = match->GetBall();
    const ZrVec3 spot = ball ? ball->GetTranslation() : m_vPosition;
    m_bWallStance = false;
    match->SetRestartTaker(m_pPlayer);
    // The facing direction: against the side's attack.
    const ZrVec3& attack = m_pTeam->GetAttackDirection();
    const f32 length = std::sqrt(attack.m_fX * attack.m_fX + attack.m_fY * attack.m_fY);
    const ZrVec3 k(length > 0.0f ? -attack.m_fX / length : -1.0f, length > 0.0f ? -attack.m_fY / length : 0.0f,
                   0.0f);
    const u32 s = match->GetMatchState();
    const ZrLabel8 id = match->GetPitchId();
    ZrVec3 start(spot.m_fX + k.m_fX * TAKER_SPOT_BEHIND, spot.m_fY + k.m_fY * TAKER_SPOT_BEHIND, 0.0f);
    u32 kind = RUN_UP_NONE;
    u32 lengthClass = 0;
    switch (s) {
    case 10:
    case 29: {
        // Behind the touchline, facing across the pitch.
        const f32 centreY = pitches->GetPitchCenterY(id);
        const f32 out = spot.m_fY < centreY ? -THROW_IN_BEHIND : THROW_IN_BEHIND;
        start = ZrVec3(spot.m_fX, spot.m_fY + out, 0.0f);
        break;
    }
    case 11:
    case 27:
        kind = ZrMatchFormulas::SET_PIECE_GOAL_KICK;
        break;
    case 13:
    case 28:
        kind = ZrMatchFormulas::SET_PIECE_CORNER_KICK;
        lengthClass = 1;
        break;
    case 16:
    case 25:
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        kind = ZrMatchFormulas::SET_PIECE_PENALTY;
        lengthClass = 2;
        break;
    case 26:
        kind = ZrMatchFormulas::SET_PIECE_FREE_KICK;
        break;
    case 12:
    case 14:
    case 15:
    case 17:
    case 18:
    case 19:
    case 21:
    case 24:
        // A shot takes the long run-up, a pass the short one.
        kind = ZrMatchFormulas::SET_PIECE_FREE_KICK;
        lengthClass = IsRestartShot() ? 2 : 0;
        break;
    default:
        break;
    }
    if (kind != RUN_UP_NONE) {
        ZrVec3 facing;
        ZrMatchFormulas::GetSetPieceRunUp(spot, kind, lengthClass, m_pTeam->GetAttackedGoal(), k, true, start, facing);
    }
    MoveTo(ZrVec3(start.m_fX, start.m_fY, 0.0f), true);
    m_vLookAt = spot;
    if (!IsInFsmState(Task(TASK_READY_TO_DO_RESTART)))
        ChangeTask(Task(TASK_READY_TO_DO_RESTART), false);
}

bool ZrPlayerTasksComponent::RunReadyToDoRestart()
{
    if (!m_pPlayer)
        return true;
    if (ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) > TAKER_AT_SPOT)
        RequestMove(m_vMoveTarget, 1, true);
    else
        ChangeTask(Task(TASK_READY_TO_DO_RESTART_SECOND), false);
    return true;
}

bool ZrPlayerTasksComponent::RunReadyToDoRestartWait()
{
    const u32 s = m_pMatchActivity ? m_pMatchActivity->GetMatchState() : 4u;
    if (s == 4) {
        ChooseDefaultTask(false);
        return true;
    }
    if (IsRestartKickAllowed())
        PrepareRestartKick();
    return true;
}

u32 ZrPlayerTasksComponent::RunUpClass(f32 distance)
{
    if (distance > g_fPlayerRunupDistMid + RUN_UP_CLASS_MARGIN)
        return 2;
    if (distance > g_fPlayerRunupDistShort + RUN_UP_CLASS_MARGIN)
        return 1;
    return 0;
}

bool ZrPlayerTasksComponent::IsRestartKickAllowed() const
{
    const ZrMatchActivity* match = m_pMatchActivity;
    const ZrOfficialsComponent* officials = match ? match->GetOfficials() : nullptr;
    const ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!match || !other || (officials && !officials->IsOutOfPlayDelayOver()))
        return false;
    return m_pTeam->IsReadyForRestart() && other->IsReadyForRestart();
}

bool ZrPlayerTasksComponent::IsRestartShot() const
{
    if (m_bOrderShootAtPosition)
        return true;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (m_bOrderPassToTarget || !ball || !m_pTeam)
        return false;
    return ZrPitchUtility::DistanceXY(ball->GetTranslation(), m_pTeam->GetAttackedGoal()) < RESTART_SHOOTING_RANGE;
}

bool ZrPlayerTasksComponent::PrepareRestartKick()
{
    ZrMatchActivity* match = m_pMatchActivity;
    ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    ZrTeamComponent* other = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
    if (!ball || !m_pPlayer || !other)
        return false;
    if (!IsRestartTaker()) {
        ChooseDefaultTask(false);
        return false;
    }
    const u32 s = match->GetMatchState();
    const bool shootOut = s >= 38 && s <= 41;
    if (!(s == 10 || s == 11 || s == 13 || (s >= 24 && s <= 29) || shootOut))
        return false;
    // A shoot-out kick is struck once, while it is to be taken (a second strike in 40 or 41 would be counted too).
    if (shootOut && s != 39)
        return false;
    if (!m_pTeam->IsInPossession()) {
        m_pTeam->SetInPossession(true);
        other->SetInPossession(false);
        other->SetReceiver(nullptr);
    }
    const ZrVec3 b = ball->GetTranslation();
    m_uRunUpClass = RunUpClass(ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), b));
    bool kicked = false;
    switch (s) {
    case 38:
    case 39:
    case 40:
    case 41:
    case 24:
    case 25:
        // A shoot-out kick is always a shot.
        if (shootOut || IsRestartShot()) {
            // The wall takes its stance as the shot is struck.
            other->ClearWall();
            m_pTargetPlayer = nullptr;
            if (!m_bOrderShootAtPosition)
                m_bTargetIsPosition = false;
            ChangeTask(Task(TASK_SHOOT), false);
            kicked = ExecuteKick(KICK_SHOT, 1.0f);
            ReportMatchAction(s == 24 ? 46u : 47u, false);
            // The kick is taken: the officials judge it.
            if (kicked && s == 39)
                match->SetMatchState(40);
            break;
        }
        [[fallthrough]];
    case 11:
    case 27:
    case 13:
    case 28:
    case 10:
    case 29:
    case 26:
        if (!m_bOrderPassToTarget && !FindRestartPass())
            AimAtNearestMate(DefaultRestartAim(s, b));
        if (s == 11 || s == 27)
            ReportMatchAction(48, false);
        else if (s == 24 || s == 25)
            ReportMatchAction(s == 24 ? 46u : 47u, false);
        kicked = RestartPass();
        m_bOrderPassToTarget = false;
        break;
    default:
        return false;
    }
    ReportMatchAction(55, false);
    other->ClearWall();
    if (!kicked)
        return false;
    AfterKick(true);
    CloseRestart();
    ChooseDefaultTask(false);
    return true;
}

ZrVec3 ZrPlayerTasksComponent::DefaultRestartAim(u32 state, const ZrVec3& ball) const
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 id = m_pMatchActivity ? m_pMatchActivity->GetPitchId() : ZrLabel8();
    const ZrVec3& goal = m_pTeam->GetAttackedGoal();
    const f32 towards = goal.m_fX > ball.m_fX ? 1.0f : -1.0f;
    switch (state) {
    case 13:
    case 28:
        // Into the box, on the penalty spot.
        return ZrVec3(goal.m_fX - towards * RESTART_PENALTY_SPOT, goal.m_fY, 0.0f);
    case 11:
    case 27:
        return pitches ? ZrVec3(pitches->GetPitchCenterX(id), pitches->GetPitchCenterY(id), 0.0f) : goal;
    default:
        // Ahead of the ball, along the attack.
        return ZrVec3(ball.m_fX + towards * RESTART_SHORT_AIM, ball.m_fY, 0.0f);
    }
}

void ZrPlayerTasksComponent::AimAtNearestMate(const ZrVec3& point)
{
    ZrPlayerEntity* best = nullptr;
    f32 nearest = FLT_MAX;
    for (u32 i = 0; m_pTeam && i < m_pTeam->GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = m_pTeam->GetPlayer(i);
        if (!player || player == m_pPlayer || player->GetLine() > ZrPlayerEntity::LINE_ATTACKER)
            continue;
        const f32 d = ZrPitchUtility::DistanceXY(player->GetTranslation(), point);
        if (d < nearest) {
            nearest = d;
            best = player;
        }
    }
    m_pTargetPlayer = best;
    m_vTargetPosition = best ? best->GetTranslation() : point;
    m_bTargetIsPosition = true;
}

bool ZrPlayerTasksComponent::RestartPass()
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pTeam || !m_pPlayer)
        return false;
    if (!m_bTargetIsPosition && m_pTargetPlayer)
        m_vTargetPosition = m_pTargetPlayer->GetTranslation();
    const ZrVec3 target = m_vTargetPosition;
    const f32 d = ZrPitchUtility::DistanceXY(ball->GetTranslation(), target);
    m_bLoftedPass = d > RESTART_LONG_PASS ||
                    (d > RESTART_BLOCKED_LONG && m_pTeam->IsPassLaneBlocked(m_pPlayer, target, 1.0f, d));
    m_iSpeedIndex = 1;
    AimAtNearestMate(target);
    m_vTargetPosition = target;
    if (m_pTargetPlayer) {
        if (ZrPlayerTasksComponent* receiver = m_pTargetPlayer->GetTasksComponent()) {
            receiver->ExpectPass(m_pPlayer, target, true);
            receiver->SetLastPasser(m_pPlayer);
        }
        m_pTeam->SetReceiver(m_pTargetPlayer);
    }
    ChangeTask(Task(TASK_PASS_THE_BALL), false);
    return ExecuteKick(KICK_PASS, 1.0f);
}

bool ZrPlayerTasksComponent::KickoffPass()
{
    if (!m_pTeam || !m_pPlayer)
        return false;
    AimAtNearestMate(m_pPlayer->GetTranslation());
    ZrPlayerEntity* receiver = m_pTargetPlayer;
    if (!receiver)
        return false;
    // Half towards the attacked goal, half along his facing, just ahead of him.
    const ZrVec3 at = receiver->GetTranslation();
    const ZrVec3 forward = receiver->GetForward();
    const ZrVec3& goal = m_pTeam->GetAttackedGoal();
    f32 gx = goal.m_fX - at.m_fX;
    f32 gy = goal.m_fY - at.m_fY;
    const f32 g = std::sqrt(gx * gx + gy * gy);
    gx = g > 0.0f ? gx / g : 0.0f;
    gy = g > 0.0f ? gy / g : 0.0f;
    f32 ax = gx + forward.m_fX;
    f32 ay = gy + forward.m_fY;
    const f32 a = std::sqrt(ax * ax + ay * ay);
    ax = a > 0.0f ? ax / a : 0.0f;
    ay = a > 0.0f ? ay / a : 0.0f;
    m_vTargetPosition = ZrVec3(at.m_fX + 0.2f * forward.m_fX + 0.05f * ax, at.m_fY + 0.2f * forward.m_fY + 0.05f * ay,
                               0.0f);
    m_bTargetIsPosition = true;
    m_bLoftedPass = false;
    m_iSpeedIndex = 1;
    if (ZrPlayerTasksComponent* tasks = receiver->GetTasksComponent())
        tasks->ExpectPass(m_pPlayer, m_vTargetPosition, true);
    m_pTeam->SetReceiver(receiver);
    ChangeTask(Task(TASK_PASS_THE_BALL), false);
    const bool kicked = ExecuteKick(KICK_PASS, 1.0f);
    if (kicked) {
        ReportMatchAction(28, false);
        AfterKick(true);
        CloseRestart();
        // The kick is struck at once, so no kicking AI state ends to finish it: its end comes now, or the taker
        // would keep "pass the ball" for the rest of the match.
        AfterOwnPass();
    }
    return kicked;
}

void ZrPlayerTasksComponent::TakeKickOff()
{
    ZrMatchActivity* match = m_pMatchActivity;
    ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !m_pTeam || !m_pPlayer || !pitches)
        return;
    match->BlowWhistle();
    m_pTeam->SetRestartTaker(m_pPlayer);
    match->SetRestartTaker(m_pPlayer);
    ZrVec3 spot;
    pitches->GetKickOffPosition(match->GetPitchId(), spot);
    ball->SetOwnerPlayer(nullptr);
    ball->SetTranslation(spot);
    SetCollisionBodyActive(false);
    // Behind the ball on his line to it, facing it.
    const ZrVec3 at = m_pPlayer->GetTranslation();
    f32 dx = spot.m_fX - at.m_fX;
    f32 dy = spot.m_fY - at.m_fY;
    const f32 d = std::sqrt(dx * dx + dy * dy);
    if (d > 0.0f) {
        dx /= d;
        dy /= d;
    } else {
        const ZrVec3& attack = m_pTeam->GetAttackDirection();
        dx = attack.m_fX;
        dy = attack.m_fY;
    }
    MoveTo(ZrVec3(spot.m_fX - dx * KICK_OFF_BEHIND, spot.m_fY - dy * KICK_OFF_BEHIND, 0.0f), true);
    m_vLookAt = ZrVec3(spot.m_fX, spot.m_fY, 0.0f);
    ChangeTask(Task(TASK_READY_TO_DO_KICKOFF), false);
}

bool ZrPlayerTasksComponent::IsReadyForKickOffPass() const
{
    if (!m_pPlayer)
        return false;
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const f32 d = ZrPitchUtility::DistanceXY(at, m_vMoveTarget);
    if (d <= KICK_OFF_READY_ANYWAY)
        return true;
    if (d > KICK_OFF_READY_NEAR || !Stands(m_pPlayer))
        return false;
    const f32 lx = m_vLookAt.m_fX - at.m_fX;
    const f32 ly = m_vLookAt.m_fY - at.m_fY;
    const f32 l = std::sqrt(lx * lx + ly * ly);
    if (l <= 0.0f)
        return true;
    const ZrVec3 f = m_pPlayer->GetForward();
    const f32 fl = std::sqrt(f.m_fX * f.m_fX + f.m_fY * f.m_fY);
    if (fl <= 0.0f)
        return false;
    return (lx * f.m_fX + ly * f.m_fY) / (l * fl) >= std::cos(KICK_OFF_READY_FACING);
}

bool ZrPlayerTasksComponent::StrikeKickOff()
{
    ZrMatchActivity* match = m_pMatchActivity;
    if (!match)
        return false;
    match->ChangeMatchStateChecked(3);
    const bool kicked = KickoffPass();
    // The clock runs from the kick-off.
    match->StartPeriodClock();
    return kicked;
}

bool ZrPlayerTasksComponent::RunReadyToDoKickoff()
{
    ZrMatchActivity* match = m_pMatchActivity;
    if (!match || !m_pPlayer)
        return true;
    const u32 s = match->GetMatchState();
    if (s == 4) {
        ChooseDefaultTask(false);
        return true;
    }
    const bool ready = IsReadyForKickOffPass();
    if (ready && s == 2 && match->IsTeamsReadyForKickOff()) {
        StrikeKickOff();
        return true;
    }
    if (ready || !Stands(m_pPlayer))
        return true;
    // Near his point only his facing is missing, and no walk gives it him: the gaits halt farther out than the
    // any-facing radius and a short walk is skipped while he faces away. He turns to the ball where he stands.
    if (ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), m_vMoveTarget) <= KICK_OFF_READY_NEAR)
        TurnEntityTowards(this, m_vLookAt, KICK_OFF_TURN_STEP);
    else
        RequestMove(m_vMoveTarget, 1, true);
    return true;
}

u32 ZrPlayerTasksComponent::WallSize(f32 d, f32 a)
{
    u32 n = 5;
    if (d > 22.0f)
        --n;
    if (2.0f * a < d)
        --n;
    if (d > 25.0f || 1.25f * a < d)
        --n;
    if (d > 25.0f && 1.25f * a < d)
        --n;
    if (d > 32.0f && n > 1)
        --n;
    return n;
}

bool ZrPlayerTasksComponent::JoinWall()
{
    const ZrMatchActivity* match = m_pMatchActivity;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || !m_pTeam || !m_pPlayer || !pitches)
        return false;
    const ZrVec3 b = ball->GetTranslation();
    const u32 zone = pitches->GetPitchZone(match->GetPitchId(), m_pTeam->GetSideFlag(), b);
    if (zone == 7 || zone == 0)
        return false;
    u32 count = 0;
    u32 index = 0;
    if (m_pTeam->FindInWall(m_pPlayer, count, index)) {
        ChangeTask(Task(TASK_WALL), false);
        return false;
    }
    const ZrVec3& g = m_pTeam->GetOwnGoal();
    const f32 d = ZrPitchUtility::DistanceXY(b, g);
    const f32 a = std::fabs(g.m_fX - b.m_fX);
    const u32 role = m_pPlayer->GetRole();
    if (WallSize(d, a) > count && role >= 7 && role <= 14 && m_pTeam->AddToWall(m_pPlayer))
        ChangeTask(Task(TASK_WALL), false);
    return true;
}

bool ZrPlayerTasksComponent::TackleWinsBall()
{
    const ZrMatchActivity* match = m_pMatchActivity;
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!owner || !m_pPlayer || !m_pTeam || !pitches)
        return false;
    const f32 m = ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), ball->GetTranslation());
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const ZrPlayerTasksComponent* carrier = owner->GetTasksComponent();
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*owner, 1.0f);
    const ZrVec3 forward = owner->GetForward();
    const ZrVec3 q(ahead.m_fX + 0.2f * forward.m_fX, ahead.m_fY + 0.2f * forward.m_fY, 0.0f);
    const ZrLabel8 id = match->GetPitchId();
    if (m < 3.0f) {
        if (carrier && (carrier->IsInFsmState(Task(TASK_PASS_THE_BALL)) || carrier->IsInFsmState(Task(TASK_SHOOT))))
            return true;
        const u32 zone = pitches->GetPitchZone(id, m_pTeam->GetSideFlag(), q);
        if (zone == 0 || zone > 5)
            return true;
        if (m < 1.5f)
            return true;
        return !ai || !(std::fabs(ai->GetSignedAngleToPoint(m_pTeam->GetAttackedGoal())) < 1.0471976f);
    }
    if (m > 8.0f)
        return false;
    if (m < 0.8f)
        return ZrTeamComponent::SkillCheck(m_pPlayer, 14, 0.5f);
    const f32 angle = ai ? ai->GetSignedAngleToPoint(q) * 57.29578f : 0.0f;
    if (std::fabs(angle) >= 80.0f)
        return false;
    if (carrier && carrier->IsInFsmState(Task(TASK_ORDER_HOLD)))
        return true;
    if (!ZrTeamComponent::SkillCheck(m_pPlayer, 8, 1.0f))
        return false;
    const f32 e = ZrPitchUtility::SquaredDistanceXY(m_pPlayer->GetTranslation(), ahead);
    if (e > m * m && m < 0.8f)
        return true;
    const u32 own = pitches->GetPitchZone(id, m_pTeam->GetSideFlag(), m_pPlayer->GetTranslation());
    f32 p = own >= 2 && own <= 4 ? 0.67f : 0.5f;
    i32 tackling = 0;
    f32 unused = 0.0f;
    m_pTeam->GetTacticValue(4, tackling, unused);
    if (tackling == 2)
        p += 0.33f;
    return ZrTeamComponent::SkillCheck(m_pPlayer, 14, p);
}

bool ZrPlayerTasksComponent::GetWallSlotPoint(ZrVec3& out) const
{
    const ZrMatchActivity* match = m_pMatchActivity;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    u32 count = 0;
    u32 index = 0;
    if (!ball || !pitches || !m_pTeam || !m_pTeam->FindInWall(m_pPlayer, count, index) || index >= 5)
        return false;
    const ZrVec3 b = ball->GetTranslation();
    const ZrVec3& goal = m_pTeam->GetOwnGoal();
    const f32 centreY = pitches->GetPitchCenterY(match->GetPitchId());
    const ZrVec3 aim(goal.m_fX, goal.m_fY + (b.m_fY < centreY ? -WALL_AIM_OFFSET : WALL_AIM_OFFSET), 0.0f);
    const f32 dx = aim.m_fX - b.m_fX;
    const f32 dy = aim.m_fY - b.m_fY;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f))
        return false;
    const ZrVec3 d(dx / length, dy / length, 0.0f);
    const ZrVec3 side = RotateAboutVertical(d, -1.5707964f);
    out = ZrVec3(b.m_fX + WALL_DISTANCE * d.m_fX + side.m_fX * WALL_SLOTS[index],
                 b.m_fY + WALL_DISTANCE * d.m_fY + side.m_fY * WALL_SLOTS[index], 0.0f);
    return true;
}

bool ZrPlayerTasksComponent::RunWall()
{
    ZrVec3 slot;
    if (!GetWallSlotPoint(slot)) {
        ChooseDefaultTask(false);
        return true;
    }
    MoveTo(slot, true);
    if (ZrPlayerPositionComponent* position = m_pPlayer ? m_pPlayer->GetPositionComponent() : nullptr)
        position->CalculateTargetPosition(m_pTeam);
    if (const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr)
        m_vLookAt = ball->GetTranslation();
    if (m_pPlayer && ZrPitchUtility::DistanceXY(m_pPlayer->GetTranslation(), slot) > TAKER_AT_SPOT)
        RequestMove(slot, 1, true);
    m_bWallStance = false;
    ChangeTask(Task(TASK_WAIT_WALL), false);
    return true;
}

bool ZrPlayerTasksComponent::RunWaitWall()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ai || !ball || !IsStandingStill(ai))
        return true;
    const ZrVec3 b = ball->GetTranslation();
    if (!IsFacingPoint(b, FACING_BALL)) {
        TurnEntityTowards(this, b, WALL_TURN_STEP);
        return true;
    }
    static const ZrLabel8 s_kStance("DEFENSIVEWALL");
    static const ZrLabel8 s_kJump("JUMP");
    const ZrLabel8 action = ai->GetCurrentAction();
    if (m_bWallStance) {
        if (action != s_kStance) {
            if (IsFacingPoint(b, WALL_STANCE_FACING)) {
                ai->PlayAction("DEFENSIVEWALL");
                m_fWallJumpTime = FLT_MAX;
            } else {
                TurnEntityTowards(this, b, WALL_TURN_STEP);
            }
            return true;
        }
    } else if (action != s_kStance) {
        return true;
    }
    if (m_fWallJumpTime < m_fTime && action != s_kJump) {
        ai->PlayAction("JUMP");
        m_fWallJumpTime = FLT_MAX;
    }
    return true;
}
