// The user's orders that steer one player: passes (to a player, to a point, at a set piece), the shot at a point,
// the run, the offside trap and keeping the ball. Each order is kept as the last one given (the duels and the pass
// search read it) and first ends those running.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchUserCommandEvent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"

#include <cmath>

namespace
{
using namespace ZrMatchPlayerStates;

// A player this far outside the pitch is passed to where he stands.
constexpr f32 PASS_TARGET_OUTSIDE = 0.18f;
// A run not given by a command is at least this much beyond the player's gait factor.
constexpr f32 RUN_ORDER_MARGIN = 3.0f;
constexpr i32 ORDER_SPEED_SPRINT = 3;
constexpr u32 KICK_PASS_KIND = 1;

bool IsZeroPoint(const ZrVec3& p) { return p.m_fX == 0.0f && p.m_fY == 0.0f && p.m_fZ == 0.0f; }
} // namespace

bool ZrPlayerTasksComponent::IsSetPieceState(u32 state)
{
    switch (state) {
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
    case 29: return true;
    default: return false;
    }
}

bool ZrPlayerTasksComponent::IsJustKicked() const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    return ball && m_pPlayer && !ball->GetOwnerPlayer() && ball->GetLastToucher() == m_pPlayer && ball->IsFootKick();
}

void ZrPlayerTasksComponent::PostUserCommandOn()
{
    if (m_bUserCommandActive || !m_pPlayer)
        return;
    QueueUserCommandOnEvent(m_pPlayer);
    m_bUserCommandActive = true;
}

void ZrPlayerTasksComponent::SetPassOrderFlags(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint)
{
    ClearOrders();
    m_bOrderPassToTarget = true;
    m_bPassOrdered = true;
    m_bOrderShootAtPosition = false;
    if (toPoint) {
        if (IsZeroPoint(point))
            return;
        m_vTargetPosition = point;
        m_pTargetPlayer = m_pTeam ? m_pTeam->FindNearestPlayer(point, m_pPlayer) : nullptr;
        m_bTargetIsPosition = true;
        return;
    }
    m_pTargetPlayer = receiver;
    if (receiver)
        m_vTargetPosition = receiver->GetTranslation();
    m_bTargetIsPosition = false;
}

void ZrPlayerTasksComponent::OrderPass(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint)
{
    const u32 state = m_pMatchActivity ? m_pMatchActivity->GetMatchState() : 4u;
    if (IsSetPieceState(state) && state != 16 && state != 25) {
        OrderSetPiecePass(receiver, point, toPoint);
        return;
    }
    Give(ORDER_PASS, receiver, point, toPoint);
    if (IsJustKicked()) {
        ChooseDefaultTask(false);
        return;
    }
    m_iSpeedIndex = ORDER_SPEED_SPRINT;
    SetPassOrderFlags(receiver, point, toPoint);
    if (!toPoint && receiver) {
        // A player off the pitch (the bench, or beyond its lines) is passed to where he stands.
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        const bool offPitch = receiver->GetLine() > ZrPlayerEntity::LINE_ATTACKER ||
                              (pitches && m_pMatchActivity &&
                               !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), receiver->GetTranslation(),
                                                       PASS_TARGET_OUTSIDE));
        if (offPitch)
            m_bTargetIsPosition = true;
    }
    ChangeTask(Task(TASK_ORDER_PASS_THE_BALL), true);
}

void ZrPlayerTasksComponent::OrderSetPiecePass(ZrPlayerEntity* receiver, const ZrVec3& point, bool toPoint)
{
    Give(ORDER_SET_PIECE_PASS, receiver, point, toPoint);
    PostUserCommandOn();
    // The taker's restart state reads the target; his task stays.
    SetPassOrderFlags(receiver, point, toPoint);
}

void ZrPlayerTasksComponent::OrderShootAt(const ZrVec3& point)
{
    Give(ORDER_SHOOT_AT, nullptr, point);
    if (IsJustKicked()) {
        ChooseDefaultTask(false);
        return;
    }
    ClearOrders();
    m_bOrderShootAtPosition = true;
    m_bOrderPassToTarget = false;
    m_bPassOrdered = false;
    if (!IsZeroPoint(point)) {
        m_vTargetPosition = point;
        m_bTargetIsPosition = true;
    } else {
        m_bTargetIsPosition = false;
    }
    // The free-kick taker's restart state reads the order.
    if (IsRestartTaker())
        PostUserCommandOn();
}

void ZrPlayerTasksComponent::OrderRun(const ZrVec3& point, bool fromCommand)
{
    if (IsInFsmState(Task(TASK_WAIT_TACKLE_CHALLENGE_MATCH)))
        return;
    Give(ORDER_RUN, nullptr, point, fromCommand);
    ClearOrders();
    ZrVec3 run = point;
    if (fromCommand) {
        m_bRunOrder = true;
    } else if (m_pPlayer) {
        // Not too short for his gait: moved out along the same direction.
        f32 gait = 0.0f;
        GetGaitFactor(gait);
        const f32 least = gait + RUN_ORDER_MARGIN;
        const ZrVec3 at = m_pPlayer->GetTranslation();
        const f32 dx = run.m_fX - at.m_fX;
        const f32 dy = run.m_fY - at.m_fY;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        if (d > 0.0f && d < least)
            run = ZrVec3(at.m_fX + dx / d * least, at.m_fY + dy / d * least, run.m_fZ);
    }
    m_vRunPoint = ZrVec3(run.m_fX, run.m_fY, 0.0f);
    ChangeTask(Task(TASK_ORDER_RUN), fromCommand);
}

bool ZrPlayerTasksComponent::RunOrderPassTheBall()
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    // Only the man on the ball plays the ordered pass; anyone else goes back to his own game.
    if (!ball || !m_pPlayer || ball->GetOwnerPlayer() != m_pPlayer) {
        ChooseDefaultTask(false);
        return true;
    }
    if (!m_bTargetIsPosition && m_pTargetPlayer)
        m_vTargetPosition = m_pTargetPlayer->GetTranslation();
    m_bLoftedPass = false;
    ChangeTask(Task(TASK_PASS_THE_BALL), true);
    if (m_pTargetPlayer && m_pTeam)
        m_pTeam->SetReceiver(m_pTargetPlayer);
    const bool kicked = ExecuteKick(KICK_PASS_KIND, 1.0f);
    AfterKick(kicked);
    // Struck at once, the pass ends now (no kicking AI state ends to end it).
    if (kicked)
        AfterOwnPass();
    return true;
}

void ZrPlayerTasksComponent::OrderKeepPossession()
{
    Give(ORDER_KEEP_POSSESSION);
    if (m_pPlayer && !IsStandingStill(ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer)))
        RequestReadyPoseOrWait();
    ChooseDefaultTask(false);
    ClearOrders();
    m_bKeepPossession = true;
}
