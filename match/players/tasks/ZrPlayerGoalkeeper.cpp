// ZrPlayerTasksComponent: the goalkeeper in his goal: "is in goal" by match state, the keeper's decision (hold,
// advance, save, smother) on an owned ball and on a shot, the classification of a shot by where its line crosses the
// goal line, the clear-run test, the positioning between ball and goal and the save and smother entries.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchPositioning.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "platform/ZrTypes.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 GK_SMOTHER_DISTANCE = 10.0f;
constexpr f32 GK_EASY_SPEED = 15.0f;
constexpr f32 GK_BOX_MARGIN = 0.3f;
constexpr f32 GK_SHOT_BOX_MARGIN = 0.2f;
constexpr f32 GK_CORRIDOR_HALF_WIDTH = 2.0f;
constexpr f32 GK_FAR_OFFSET = -3.0f;
constexpr f32 GK_CLOSE_OFFSET = -1.5f;
constexpr f32 GK_SWITCH_RANGE = 25.0f;

f32 FlatDistance(const ZrVec3& a, const ZrVec3& b)
{
    return std::sqrt((a.m_fX - b.m_fX) * (a.m_fX - b.m_fX) + (a.m_fY - b.m_fY) * (a.m_fY - b.m_fY));
}
} // namespace

bool ZrPlayerTasksComponent::IsRunClearToGoal(const ZrPlayerEntity* player) const
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    const ZrTeamComponent* team = tasks ? tasks->GetTeam() : nullptr;
    const ZrTeamComponent* opponents = team ? team->GetOpponent() : nullptr;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!team || !opponents || !ball)
        return false;
    const ZrVec3& goal = team->GetAttackedGoal();
    const ZrVec3& dir = team->GetAttackDirection();
    const bool holds = ball->GetOwnerPlayer() == player;
    const ZrVec3 base = holds ? ball->GetTranslation() : player->GetTranslation();
    const f32 offset = FlatDistance(player->GetTranslation(), goal) > GK_SWITCH_RANGE ? GK_FAR_OFFSET : GK_CLOSE_OFFSET;
    const ZrVec3 origin(base.m_fX + dir.m_fX * offset, base.m_fY + dir.m_fY * offset, 0.0f);
    // The corridor from the origin to the goal point: opponents other than a goalkeeper within its half width.
    const f32 ux = goal.m_fX - origin.m_fX;
    const f32 uy = goal.m_fY - origin.m_fY;
    const f32 length2 = ux * ux + uy * uy;
    if (length2 <= 0.0f)
        return true;
    std::vector<ZrPlayerEntity*> others;
    opponents->GetPlayersOnPitch(others);
    for (const ZrPlayerEntity* other : others) {
        if (!other || other->IsGoalkeeper())
            continue;
        const ZrVec3 p = other->GetTranslation();
        const f32 t = ((p.m_fX - origin.m_fX) * ux + (p.m_fY - origin.m_fY) * uy) / length2;
        if (t < 0.0f || t > 1.0f)
            continue;
        const ZrVec3 foot(origin.m_fX + ux * t, origin.m_fY + uy * t, 0.0f);
        if (FlatDistance(foot, p) < GK_CORRIDOR_HALF_WIDTH)
            return false;
    }
    return true;
}

ZrPlayerTasksComponent::EShotClass ZrPlayerTasksComponent::ClassifyShot() const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !pitches || !m_pTeam)
        return SHOT_HARMLESS;
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    const bool side = m_pMatchActivity->IsPenaltyShootOut() ? !m_pTeam->GetSideFlag() : m_pTeam->GetSideFlag();
    const u32 predicted = ball->GetReachableCount();
    if (predicted == 0)
        return pitches->IsInsideBox(pitch, side, ball->GetTranslation(), GK_SHOT_BOX_MARGIN, false) ? SHOT_EASY
                                                                                                  : SHOT_HARMLESS;
    ZrMotionRecord last;
    if (!ball->GetMotionRecordAt(predicted - 1, last) || last.m_fTime < m_fTime ||
        !pitches->IsInsideBox(pitch, side, last.m_kPosition, GK_SHOT_BOX_MARGIN, true))
        return SHOT_HARMLESS;
    ZrMotionRecord simulated;
    if (ball->GetTrajectoryCount() == 0 || !ball->GetTrajectoryRecordAt(ball->GetTrajectoryCount() - 1, simulated))
        return SHOT_HARMLESS;
    if (simulated.m_fTime == last.m_fTime)
        return SHOT_EASY;
    const ZrPitchInfo* info = pitches->FindPitch(pitch);
    if (!info)
        return SHOT_HARMLESS;
    // The ball's line, from the ball to the last point, crossing the goal line.
    const ZrVec3 goal = side == m_pTeam->GetSideFlag() ? m_pTeam->GetOwnGoal() : m_pTeam->GetAttackedGoal();
    const ZrVec3 from = ball->GetTranslation();
    const f32 dx = last.m_kPosition.m_fX - from.m_fX;
    if (std::fabs(dx) < 1e-4f)
        return SHOT_WIDE;
    const f32 t = (goal.m_fX - from.m_fX) / dx;
    const ZrVec3 crossing(goal.m_fX, from.m_fY + (last.m_kPosition.m_fY - from.m_fY) * t, 0.0f);
    const f32 g = info->m_afDimensions[ZrPitchInfo::GOAL_WIDTH] * 0.5f;
    const f32 r = (info->m_afDimensions[ZrPitchInfo::SIX_YARDS_BOX_WIDTH] * 0.5f + g) * 0.5f;
    if (FlatDistance(crossing, goal) > r || FlatDistance(crossing, last.m_kPosition) > r)
        return SHOT_WIDE;
    const f32 off = FlatDistance(crossing, goal);
    if (off > g) {
        if (off >= g + 1.5f) {
            const ZrVec3& v = last.m_kLinearVelocity;
            const f32 speed = std::sqrt(v.m_fX * v.m_fX + v.m_fY * v.m_fY + v.m_fZ * v.m_fZ);
            return speed <= GK_EASY_SPEED ? SHOT_EASY : SHOT_DIFFICULT;
        }
        return SHOT_DIFFICULT;
    }
    return last.m_kPosition.m_fZ > info->m_afDimensions[ZrPitchInfo::GOAL_HIGH] ? SHOT_DIFFICULT : SHOT_ON_TARGET;
}

ZrPlayerTasksComponent::EGoalkeeperDecision ZrPlayerTasksComponent::DecideGoalkeeperAction() const
{
    if (!m_pMatchActivity || !m_pPlayer || !m_pTeam)
        return GK_HOLD_POSITION;
    const u32 state = m_pMatchActivity->GetMatchState();
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !pitches || (state != 4 && state != 40 && state != 41) ||
        ((state == 40 || state == 41) && !ball->IsShotFlag()))
        return GK_HOLD_POSITION;
    const bool side = state == 4 ? m_pTeam->GetSideFlag() : !m_pTeam->GetSideFlag();
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    if (owner) {
        const ZrPlayerTasksComponent* ownerTasks = owner->GetTasksComponent();
        if (owner == m_pPlayer || !ownerTasks || ownerTasks->GetTeam() == m_pTeam)
            return GK_HOLD_POSITION;
        if (!pitches->IsInsideBox(pitch, side, ball->GetTranslation(), GK_BOX_MARGIN, false))
            return GK_HOLD_POSITION;
        const ZrVec3 ownerAt = owner->GetTranslation();
        if (FlatDistance(ownerAt, m_pTeam->GetOwnGoal()) <= GK_SMOTHER_DISTANCE)
            return GK_SMOTHER;
        if (IsRunClearToGoal(owner))
            return FlatDistance(ownerAt, m_pPlayer->GetTranslation()) < GK_SMOTHER_DISTANCE ? GK_SMOTHER : GK_ADVANCE;
        return GK_HOLD_POSITION;
    }
    // A free ball: a shot meets a save when its end lies in the box and the kicker is no team-mate.
    if (!ball->IsShotFlag())
        return GK_HOLD_POSITION;
    const EShotClass shot = ClassifyShot();
    if (shot == SHOT_WIDE || shot == SHOT_HARMLESS || shot == SHOT_EASY)
        return GK_HOLD_POSITION;
    ZrVec3 point = ball->GetTranslation();
    ZrMotionRecord last;
    if (ball->GetReachableCount() > 0 && ball->GetMotionRecordAt(ball->GetReachableCount() - 1, last))
        point = last.m_kPosition;
    const bool inside = pitches->IsInsideBox(pitch, side, point, GK_BOX_MARGIN, true);
    const ZrPlayerEntity* kicker = ball->GetLastToucher();
    const ZrPlayerTasksComponent* kickerTasks = kicker ? kicker->GetTasksComponent() : nullptr;
    if (kickerTasks && kickerTasks->GetTeam() == m_pTeam)
        return GK_HOLD_POSITION;
    return inside ? GK_SAVE : GK_HOLD_POSITION;
}

ZrVec3 ZrPlayerTasksComponent::ComputeGoalkeeperPosition(bool stayOnLine) const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!m_pTeam || !ball || !pitch)
        return m_vPosition;
    // The defended goal for the positioning formula. The record names no far anchor nor the two lengths: the anchor
    // is the six-yard box's front centre, the near length the six-yard box's depth, the far one the box's width.
    const ZrVec3& g = m_pTeam->GetOwnGoal();
    const ZrVec3& n = m_pTeam->GetAttackDirection();
    const f32 half = pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH] * 0.5f;
    const f32 six = pitch->m_afDimensions[ZrPitchInfo::SIX_YARDS_BOX_LENGTH];
    ZrMatchPositioning::Goal goal;
    goal.m_kCentre = ZrVec3(g.m_fX, g.m_fY, 0.0f);
    goal.m_kNormal = ZrVec3(n.m_fX, n.m_fY, 0.0f);
    goal.m_kPost1 = ZrVec3(g.m_fX - n.m_fY * half, g.m_fY + n.m_fX * half, 0.0f);
    goal.m_kPost2 = ZrVec3(g.m_fX + n.m_fY * half, g.m_fY - n.m_fX * half, 0.0f);
    goal.m_kFarAnchor = ZrVec3(g.m_fX + n.m_fX * six, g.m_fY + n.m_fY * six, 0.0f);
    goal.m_fNearLength = six;
    goal.m_fFarLength = pitch->m_afDimensions[ZrPitchInfo::BOX_WIDTH];
    const bool inPlay = m_pMatchActivity->GetMatchState() == 4;
    const bool inBox =
        pitches->IsInsideBox(m_pMatchActivity->GetPitchId(), m_pTeam->GetSideFlag(), ball->GetTranslation(), 0.0f, false);
    return ZrMatchPositioning::GetGoalkeeperPosition(ball->GetTranslation(), goal, inBox, m_pTeam->GetSideFlag(), inPlay,
                                                     stayOnLine);
}

bool ZrPlayerTasksComponent::PositionInGoal(bool stayOnLine)
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai || ball->GetOwnerPlayer() == m_pPlayer || ai->GetBallAttachment() == BallLabel() ||
        ai->GetBallAttachment() == ZrLabel8("ball_in_hands"))
        return true;
    const u32 state = m_pMatchActivity->GetMatchState();
    if (state <= 3 && m_pTeam) {
        m_vMoveTarget = ZrVec3(m_pTeam->GetOwnGoal().m_fX, m_pTeam->GetOwnGoal().m_fY, 0.0f);
        MoveToTarget(m_vMoveTarget, ball->GetTranslation());
        return true;
    }
    // The shoot-out's kicks go at the goal both sides attack: the keeper stands on its line facing the spot.
    if (state >= 37 && state <= 41 && m_pTeam) {
        m_vMoveTarget = ZrVec3(m_pTeam->GetAttackedGoal().m_fX, m_pTeam->GetAttackedGoal().m_fY, 0.0f);
        MoveToTarget(m_vMoveTarget, ball->GetTranslation());
        return true;
    }
    m_vMoveTarget = ComputeGoalkeeperPosition(stayOnLine);
    MoveToTarget(m_vMoveTarget, ball->GetTranslation());
    return true;
}

bool ZrPlayerTasksComponent::StartSave()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    m_fSaveValue = 0.0f;
    // The reaction delays and the penalty guess come with the keeper's formulas: he reacts at once.
    ai->RequestSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), m_fSaveValue);
    ChangeTask(Task(TASK_SAVE), false);
    return true;
}

bool ZrPlayerTasksComponent::StartSmotherSave()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    m_fSaveValue = 0.0f;
    ai->RequestSmotherSave();
    ChangeTask(Task(TASK_SMOTHER_SAVE), false);
    return true;
}

void ZrPlayerTasksComponent::DispatchGoalkeeperDecision(EGoalkeeperDecision decision)
{
    switch (decision) {
    case GK_ADVANCE:
        PositionInGoal(false);
        break;
    case GK_SAVE:
        StartSave();
        break;
    case GK_SMOTHER:
        StartSmotherSave();
        break;
    default:
        // The cross save, the clearance and the run to a loose ball come with the keeper's ball states.
        PositionInGoal(true);
        break;
    }
}

bool ZrPlayerTasksComponent::RunIsInGoal()
{
    if (!m_pMatchActivity)
        return true;
    const u32 state = m_pMatchActivity->GetMatchState();
    // The shoot-out: the kicking side's keeper takes his kick or waits with his team-mates; the other one keeps goal.
    if (state >= 37 && state <= 41 && m_pTeam && m_pTeam->IsInPossession()) {
        // His kick is walked to while it is to be taken; struck, he waits with the others.
        if (IsRestartTaker() && state == 39)
            TakeRestart();
        else if (!IsRestartTaker())
            UpdateTacticalPosition();
        return true;
    }
    if (state == 4 || state == 40 || state == 41 || (state >= 37 && state <= 39)) {
        DispatchGoalkeeperDecision(DecideGoalkeeperAction());
        return true;
    }
    PositionInGoal(true);
    return true;
}

bool ZrPlayerTasksComponent::RunSave()
{
    if (!m_pTeam || !m_pMatchActivity)
        return true;
    if (m_pTeam->IsInPossession()) {
        ChooseDefaultTask(false);
        PositionInGoal(true);
        return true;
    }
    const EGoalkeeperDecision decision = DecideGoalkeeperAction();
    if (decision == GK_SAVE)
        return true;
    ChooseDefaultTask(false);
    DispatchGoalkeeperDecision(decision);
    return true;
}

bool ZrPlayerTasksComponent::RunSmotherSave()
{
    if (!m_pTeam || !m_pMatchActivity)
        return true;
    if (m_pTeam->IsInPossession()) {
        ChooseDefaultTask(false);
        PositionInGoal(true);
        return true;
    }
    const EGoalkeeperDecision decision = DecideGoalkeeperAction();
    if (decision == GK_SMOTHER)
        return true;
    ChooseDefaultTask(false);
    DispatchGoalkeeperDecision(decision);
    return true;
}
