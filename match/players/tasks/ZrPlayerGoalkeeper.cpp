// ZrPlayerTasksComponent: the goalkeeper in his goal: "is in goal" by match state, the keeper's decision (hold,
// advance, save, cross save, smother, clear, run to the ball) on an owned ball, a shot and a free ball, the
// classification of a shot by where its line crosses the goal line, the clear-run test, the positioning between ball
// and goal, the save entries and states, the save's end (caught or parried) and the ball in his hands.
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
#include "match/passing/ZrPassCalculation.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLogger.h"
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
// A keeper with the ball in his hands keeps it this far inside his box.
constexpr f32 GK_HOLD_BOX_MARGIN = 0.2f;
constexpr f32 GK_CORRIDOR_HALF_WIDTH = 2.0f;
constexpr f32 GK_FAR_OFFSET = -3.0f;
constexpr f32 GK_CLOSE_OFFSET = -1.5f;
constexpr f32 GK_SWITCH_RANGE = 25.0f;
constexpr u32 GK_GOALKEEPING_ATTRIBUTE = 10;
constexpr u32 GK_DEFLECTION_KICK = 4;
constexpr f32 GK_CLOSE_SHOT_DISTANCE = 11.0f;
constexpr f32 GK_DEFLECT_OVER_BAR_Z = 2.0f;
constexpr f32 GK_DEFLECT_HIGH_OFFSET = 1.0f;
constexpr f32 GK_DEFLECT_SPEED_DAMP = 0.3f;
// An opponent reaching the loose ball sooner than this makes the keeper clear it rather than run to it.
constexpr f32 GK_THREAT_TIME = 2.5f;
// How far past a goal line the ball is out of play, as the officials judge it.
constexpr f32 GK_BALL_OUT_MARGIN = 0.18f;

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
    // A free ball. A flagged shot whose predicted end lies in the box is saved when no team-mate struck it.
    const EShotClass shot = ClassifyShot();
    if (ball->IsShotFlag()) {
        if (shot == SHOT_WIDE)
            return GK_HOLD_POSITION;
        if (shot == SHOT_ON_TARGET || shot == SHOT_DIFFICULT) {
            const bool inside = pitches->IsInsideBox(pitch, side, PredictedBallPoint(*ball), GK_BOX_MARGIN, true);
            const ZrPlayerEntity* kicker = ball->GetLastToucher();
            const ZrPlayerTasksComponent* kickerTasks = kicker ? kicker->GetTasksComponent() : nullptr;
            if (kickerTasks && kickerTasks->GetTeam() == m_pTeam) {
                if (!inside)
                    return GK_HOLD_POSITION;
            } else if (inside) {
                return GK_SAVE;
            }
        }
    }
    return DecideGoalkeeperOnFreeBall(shot);
}

ZrVec3 ZrPlayerTasksComponent::PredictedBallPoint(const ZrBallEntity& ball)
{
    // The ball keeps no limit on its predicted flight: the last reachable record is its predicted point.
    ZrMotionRecord last;
    if (ball.GetReachableCount() > 0 && ball.GetMotionRecordAt(ball.GetReachableCount() - 1, last))
        return last.m_kPosition;
    return ball.GetTranslation();
}

ZrPlayerTasksComponent::EGoalkeeperDecision ZrPlayerTasksComponent::DecideGoalkeeperOnFreeBall(EShotClass shot) const
{
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* info = pitches->FindPitch(m_pMatchActivity->GetPitchId());
    const ZrTeamComponent* opponents = m_pTeam->GetOpponent();
    const u32 state = m_pMatchActivity->GetMatchState();
    const bool side = state == 4 ? m_pTeam->GetSideFlag() : !m_pTeam->GetSideFlag();
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    if (!info)
        return GK_HOLD_POSITION;
    std::vector<ZrTeamComponent::Interceptor> own;
    const bool hasOwn = m_pTeam->GetInterceptors(own);
    // The loose ball his side leaves to him.
    if (m_pTeam->IsKeeperForLooseBall(m_pPlayer)) {
        const ZrPlayerEntity* designated = m_pTeam->GetReceiver();
        if (designated == m_pPlayer) {
            std::vector<ZrTeamComponent::Interceptor> theirs;
            const bool threat = opponents && opponents->GetInterceptors(theirs) && theirs.front().m_pPlayer &&
                                theirs.front().m_fTime - m_fTime < GK_THREAT_TIME;
            return threat ? GK_CLEAR : GK_RUN_TO_BALL;
        }
        if (designated)
            return GK_HOLD_POSITION;
        return hasOwn && own.front().m_pPlayer == m_pPlayer ? GK_CLEAR : GK_HOLD_POSITION;
    }
    // Where the flight ends: only balls coming into his part of the pitch concern him.
    const ZrVec3 predicted = PredictedBallPoint(*ball);
    const u32 zone = pitches->GetPitchZone(pitch, side, predicted);
    if (zone < 5)
        return GK_HOLD_POSITION;
    const f32 depth = info->m_afDimensions[ZrPitchInfo::BOX_LENGTH];
    const ZrVec3& goal = m_pTeam->GetOwnGoal();
    const ZrVec3& dir = m_pTeam->GetAttackDirection();
    if (zone != 7) {
        // A ball passing the middle of his box in time, and near enough to it.
        const ZrVec3 middle(goal.m_fX + dir.m_fX * 0.5f * depth, goal.m_fY + dir.m_fY * 0.5f * depth, 0.0f);
        const ZrVec3 from = ball->GetTranslation();
        const f32 ux = predicted.m_fX - from.m_fX, uy = predicted.m_fY - from.m_fY;
        const f32 length2 = ux * ux + uy * uy;
        f32 t = length2 > 0.0f ? ((middle.m_fX - from.m_fX) * ux + (middle.m_fY - from.m_fY) * uy) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const ZrVec3 nearest(from.m_fX + ux * t, from.m_fY + uy * t, 0.0f);
        bool found = false;
        f32 best = FLT_MAX;
        ZrMotionRecord closest;
        for (u32 i = 0; i < ball->GetTrajectoryCount(); ++i) {
            ZrMotionRecord r;
            if (!ball->GetTrajectoryRecordAt(i, r))
                continue;
            const f32 d = FlatDistance(r.m_kPosition, nearest);
            if (d < best) {
                best = d;
                closest = r;
                found = true;
            }
        }
        if (!found || closest.m_fTime <= m_fTime || FlatDistance(closest.m_kPosition, middle) > 0.5f * depth)
            return GK_HOLD_POSITION;
    }
    // The race: he must be in it, inside his box, and no opponent well placed before him.
    if (!hasOwn)
        return GK_HOLD_POSITION;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const bool catching = ai && ai->IsInFsmState(ZrMatchPlayerStates::Ai(AI_DOING_A_SAVE_FROM_A_CROSS_BALL)) &&
                          ai->GetStateData().m_uFlag != 0;
    const ZrTeamComponent::Interceptor* mine = nullptr;
    for (const ZrTeamComponent::Interceptor& entry : own)
        if (entry.m_pPlayer == m_pPlayer) {
            mine = &entry;
            break;
        }
    if (!mine)
        return GK_HOLD_POSITION;
    if (mine != &own.front()) {
        if (catching)
            return GK_CROSS_SAVE;
        const f32 six = info->m_afDimensions[ZrPitchInfo::SIX_YARDS_BOX_LENGTH];
        if (!(FlatDistance(mine->m_kPoint, goal) < six))
            return GK_HOLD_POSITION;
    }
    if (!pitches->IsInsideBox(pitch, side, ZrVec3(mine->m_kPoint.m_fX, mine->m_kPoint.m_fY, 0.0f), GK_BOX_MARGIN,
                              true))
        return GK_HOLD_POSITION;
    if (catching)
        return GK_CROSS_SAVE;
    std::vector<ZrTeamComponent::Interceptor> theirs;
    if (opponents)
        opponents->GetInterceptors(theirs);
    for (const ZrTeamComponent::Interceptor& entry : theirs) {
        if (!entry.m_pPlayer || !(entry.m_fTime < mine->m_fTime))
            continue;
        if (FlatDistance(entry.m_kPoint, goal) < 0.5f * depth || !IsRunClearToGoal(entry.m_pPlayer))
            return GK_HOLD_POSITION;
        return GK_ADVANCE;
    }
    // The race's entries carry no mark of their own, so none is counted among the opponents passed over.
    return shot == SHOT_WIDE ? GK_HOLD_POSITION : GK_CROSS_SAVE;
}

ZrVec3 ZrPlayerTasksComponent::ComputeGoalkeeperPosition(bool stayOnLine) const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = ball && pitches ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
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
    case GK_CROSS_SAVE:
        StartCrossSave();
        break;
    case GK_SMOTHER:
        StartSmotherSave();
        break;
    case GK_CLEAR:
        ClearBall();
        break;
    case GK_RUN_TO_BALL:
        GoalkeeperGoToBall();
        break;
    default:
        PositionInGoal(true);
        break;
    }
}

f32 ZrPlayerTasksComponent::ComputeSaveStartTime() const
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ball || !m_pPlayer || ball->GetTrajectoryCount() == 0)
        return 0.0f;
    // Close shots are met sooner; the ball is taken as seen otherwise.
    const u32 mode = FlatDistance(m_pPlayer->GetTranslation(), ball->GetTranslation()) <= GK_CLOSE_SHOT_DISTANCE ? 0u : 1u;
    const f32 skill = ZrTeamComponent::GetPlayingAttribute(m_pPlayer, GK_GOALKEEPING_ATTRIBUTE);
    return ball->GetClock() + ZrMatchPositioning::GetGoalkeeperActionDelay(skill, mode);
}

bool ZrPlayerTasksComponent::StartCrossSave()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    m_fSaveValue = ComputeSaveStartTime();
    const bool catchIt =
        ZrMatchPositioning::CatchesCross(ZrTeamComponent::GetPlayingAttribute(m_pPlayer, GK_GOALKEEPING_ATTRIBUTE));
    ai->RequestCrossSave(catchIt, m_fSaveValue);
    ChangeTask(Task(TASK_CROSS_SAVE), false);
    return true;
}

bool ZrPlayerTasksComponent::HandleKeeperBallLabel()
{
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return false;
    const ZrLabel8 held = ai->GetBallAttachment();
    if (held == BallInHandsLabel()) {
        if (!m_pTeam || !m_pTeam->IsInPossession() || m_pMatchActivity->GetMatchState() != 6)
            TakeBallInHands();
        return false;
    }
    if (held == BallLabel()) {
        TakeBallAtFeet();
        return true;
    }
    return false;
}

bool ZrPlayerTasksComponent::IsSaveOver(bool caught)
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ball || !ai)
        return true;
    // A ball already past a goal line is out of play (in his goal, a goal): his late save does not touch it, or the
    // officials would judge the ball where he holds it.
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (pitches && pitches->FindPitch(m_pMatchActivity->GetPitchId()) &&
        pitches->IsBeyondAnyGoalLine(m_pMatchActivity->GetPitchId(), ball->GetTranslation(), GK_BALL_OUT_MARGIN))
        return true;
    const u32 state = m_pMatchActivity->GetMatchState();
    if (state == 4 || state == 40 || state == 41)
        ball->ClearShotFlag();
    // Someone else's ball is not his to take.
    const ZrEntity* owner = ball->GetOwnerPlayer();
    if (owner && owner != m_pPlayer)
        return true;
    if (caught) {
        if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer))
            animation->SetBallInHands(true);
        ai->SetBallAttachment(BallInHandsLabel());
        ball->SetOwnerPlayer(m_pPlayer);
        ball->SetLastTouchPlayer(m_pPlayer);
        ++m_uSaves;
        ReportMatchAction(15, false);
        return true;
    }
    m_bBallStruck = true;
    m_uLastKickKind = GK_DEFLECTION_KICK;
    m_fLastKickPower = 10.0f;
    ++m_uSaves;
    DeflectBall();
    ChooseDefaultTask(false);
    ReportMatchAction(16, false);
    return true;
}

void ZrPlayerTasksComponent::DeflectBall()
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* info = pitches && m_pMatchActivity ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!ball || !m_pTeam || !m_pPlayer || !info)
        return;
    const u32 state = m_pMatchActivity->GetMatchState();
    if (state == 8 || state == 23)
        return;
    ZrVec3 n = m_pTeam->GetAttackDirection();
    if (m_pMatchActivity->IsPenaltyShootOut())
        n = ZrVec3(-n.m_fX, -n.m_fY, 0.0f);
    const ZrVec3 at = ball->GetTranslation();
    const f32 crossbar = info->m_afDimensions[ZrPitchInfo::GOAL_HIGH];
    ZrVec3 d(n.m_fX, n.m_fY, 0.0f);
    f32 height = at.m_fZ;
    if (at.m_fZ > GK_DEFLECT_OVER_BAR_Z) {
        // Tipped over: behind him, above the bar.
        const ZrVec3 f = m_pPlayer->GetForward();
        d = ZrVec3(-f.m_fX, -f.m_fY, 0.0f);
        height = std::max(at.m_fZ + GK_DEFLECT_HIGH_OFFSET, crossbar + GK_DEFLECT_HIGH_OFFSET);
    } else {
        // Parried back out: the ball's way in mirrored about the way out of the goal.
        const ZrVec3 v(at.m_fX - ball->GetPreviousPosition().m_fX, at.m_fY - ball->GetPreviousPosition().m_fY, 0.0f);
        const ZrVec3 back(-v.m_fX, -v.m_fY, 0.0f);
        const f32 along = back.m_fX * n.m_fX + back.m_fY * n.m_fY;
        if (along > 0.0f) {
            d = ZrVec3(2.0f * along * n.m_fX - back.m_fX, 2.0f * along * n.m_fY - back.m_fY, 0.0f);
            const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
            d = length > 0.0f ? ZrVec3(d.m_fX / length, d.m_fY / length, 0.0f) : ZrVec3(n.m_fX, n.m_fY, 0.0f);
        }
    }
    const f32 reach = ball->GetSpeed() * GK_DEFLECT_SPEED_DAMP;
    const ZrVec3 target(at.m_fX + d.m_fX * reach, at.m_fY + d.m_fY * reach, height);
    ball->SetOwnerPlayer(nullptr);
    ball->SetLastTouchPlayer(m_pPlayer);
    ZrPassCalculation::KickBallToTarget(this, ball, target, ZrVec3(0.0f, 0.0f, 0.0f), height, 1.0f, false, true, false,
                                        true);
    AddMatchScore(5);
    m_pTargetPlayer = m_pTeam->FindNearestPlayer(target, m_pPlayer);
    AfterKick(false);
}

void ZrPlayerTasksComponent::TakeBallInHands()
{
    if (!m_pTeam || !m_pMatchActivity)
        return;
    m_pTeam->ClearWall();
    for (ZrTeamComponent* team : {m_pTeam, m_pTeam->GetOpponent()}) {
        if (!team)
            continue;
        team->SetFocusPlayer(nullptr);
        team->SetReceiver(nullptr);
        team->ClearTeamOrders(m_pPlayer);
    }
    m_pTeam->SetInPossession(true);
    if (m_pTeam->GetOpponent())
        m_pTeam->GetOpponent()->SetInPossession(false);
    if (m_pMatchActivity->GetMatchState() != 6)
        m_pMatchActivity->ChangeMatchStateChecked(6);
}

void ZrPlayerTasksComponent::TakeBallAtFeet()
{
    if (!m_pTeam || !m_pMatchActivity)
        return;
    const u32 state = m_pMatchActivity->GetMatchState();
    if (state == 4 || state == 45) {
        ChangeTask(Task(TASK_CONTROL_BALL), false);
        if (!m_pTeam->IsInPossession()) {
            m_pTeam->SetInPossession(true);
            if (ZrTeamComponent* other = m_pTeam->GetOpponent()) {
                other->SetInPossession(false);
                other->SetReceiver(nullptr);
            }
        }
    }
}

bool ZrPlayerTasksComponent::KeepHolderInBox()
{
    ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = ball && pitches ? pitches->FindPitch(m_pMatchActivity->GetPitchId()) : nullptr;
    if (!ball || !ai || !pitch || !m_pTeam || ai->GetBallAttachment() != BallInHandsLabel())
        return false;
    // His own box: the side whose goal line centre is his goal's.
    const ZrVec3& own = m_pTeam->GetOwnGoal();
    const ZrVec3& c0 = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const ZrVec3& c1 = pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const u32 side = ZrPitchUtility::DistanceXY(c0, own) <= ZrPitchUtility::DistanceXY(c1, own) ? 0u : 1u;
    const ZrVec3& o = pitch->GetSidePoint(side, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const ZrVec3& d = pitch->GetSidePoint(side, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 at = ball->GetTranslation();
    const f32 x = at.m_fX - o.m_fX;
    const f32 y = at.m_fY - o.m_fY;
    const f32 along = x * d.m_fX + y * d.m_fY;
    const f32 across = x * d.m_fY - y * d.m_fX;
    const f32 length = pitch->m_afDimensions[ZrPitchInfo::BOX_LENGTH] - GK_HOLD_BOX_MARGIN;
    const f32 half = pitch->m_afDimensions[ZrPitchInfo::BOX_WIDTH] * 0.5f - GK_HOLD_BOX_MARGIN;
    const f32 keptAlong = std::clamp(along, GK_HOLD_BOX_MARGIN, std::max(GK_HOLD_BOX_MARGIN, length));
    const f32 keptAcross = std::clamp(across, -std::max(0.0f, half), std::max(0.0f, half));
    if (keptAlong == along && keptAcross == across)
        return false;
    // Back to where the ball would be 0.2 m inside his box; the ball in his hands comes with him.
    const f32 dAlong = keptAlong - along;
    const f32 dAcross = keptAcross - across;
    const f32 dx = dAlong * d.m_fX + dAcross * d.m_fY;
    const f32 dy = dAlong * d.m_fY - dAcross * d.m_fX;
    const ZrVec3 p = m_pPlayer->GetTranslation();
    m_pPlayer->SetTranslation(ZrVec3(p.m_fX + dx, p.m_fY + dy, p.m_fZ));
    ball->SetTranslation(ZrVec3(at.m_fX + dx, at.m_fY + dy, at.m_fZ));
    return true;
}

void ZrPlayerTasksComponent::DistributeFromHands()
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !pitches || !m_pTeam)
        return;
    KeepHolderInBox();
    // Inside his box he holds it and looks for the release; elsewhere the holding state walks him back in.
    m_pTeam->SetInPossession(true);
    if (m_pTeam->GetOpponent())
        m_pTeam->GetOpponent()->SetInPossession(false);
    ChangeTask(Task(TASK_HOLDING_BALL), false);
}

bool ZrPlayerTasksComponent::GoalkeeperGoToBall()
{
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!ball || !pitches || !m_pPlayer)
        return false;
    if (ShouldLeaveBall()) {
        ChangeTask(Task(TASK_LEAVE_THE_BALL), false);
        return true;
    }
    if (IsInFsmState(Task(TASK_FALLING)))
        return false;
    const ZrVec3 f = m_pPlayer->GetForward();
    const ZrVec3 b = ball->GetTranslation();
    const ZrVec3 probe(b.m_fX + 5.0f * f.m_fX, b.m_fY + 5.0f * f.m_fY, 0.0f);
    if (!pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), probe, 0.18f))
        return ClearBall();
    ZrVec3 target = b;
    f32 time = 0.0f;
    if (!GetBallTarget(target, time))
        target = b;
    if (RequestBallRun(ZrVec3(target.m_fX, target.m_fY, 0.0f), 2, true)) {
        m_bSlowApproach = false;
        ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
    }
    return true;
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
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (state == 6) {
        // The caught ball: held and released from his hands; once it has left them play goes on.
        if (ai && ai->GetBallAttachment() == BallInHandsLabel()) {
            DistributeFromHands();
            return true;
        }
        if (m_pTeam && m_pTeam->IsInPossession()) {
            const ZrBallEntity* ball = m_pMatchActivity->GetBall();
            const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
            if (ball && pitches &&
                !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), ball->GetTranslation(), 0.18f))
                ZR_LOG_ERROR("Ball is off the pitch and in goalies hands, please report\n");
        }
        // The other keeper's catch holds play until it leaves his hands: let go by this one, each keeper's update
        // undid the other's and play flickered between held and open for good.
        const ZrBallEntity* ball = m_pMatchActivity->GetBall();
        const ZrPlayerEntity* holder = ball ? ball->GetOwnerPlayer() : nullptr;
        const ZrPlayerAiComponent* holderAi = holder ? ZrPlayerEntity::GetPlayerAiComponent(holder) : nullptr;
        if (holder != m_pPlayer && holderAi && holderAi->GetBallAttachment() == BallInHandsLabel()) {
            PositionInGoal(true);
            return true;
        }
        // The training variant of the held state has no match of its own here: play goes on in open play. It goes
        // on also when the opponents won his throw: held on, the match would never end.
        m_pMatchActivity->ChangeMatchStateChecked(4);
        PositionInGoal(true);
        return true;
    }
    if (state == 4 || state == 40 || state == 41 || (state >= 37 && state <= 39)) {
        DispatchGoalkeeperDecision(DecideGoalkeeperAction());
        // A ball come to him without a save: at his feet he plays it, in his hands he holds it.
        if (IsInFsmState(Task(TASK_IS_IN_GOAL)) && state == 4)
            HandleKeeperBallLabel();
        return true;
    }
    PositionInGoal(true);
    return true;
}

namespace
{
// Before a save's own step: no match, the ball taken in his hands or at his feet, or his side on the ball, which
// sends him back to his default task and his place in goal. True when the step is over.
bool SaveEndsBeforeItsStep(ZrPlayerTasksComponent& tasks)
{
    ZrTeamComponent* team = tasks.GetTeam();
    if (!team || !tasks.GetMatchActivity())
        return true;
    tasks.KeepHolderInBox();
    // The ball in his hands gives his side the ball, which ends the save below; at his feet he plays on.
    if (tasks.HandleKeeperBallLabel())
        return true;
    if (team->IsInPossession()) {
        tasks.ChooseDefaultTask(false);
        tasks.PositionInGoal(true);
        return true;
    }
    return false;
}

// The save goes on while the decision is still the one it runs; else the default task and the new decision.
void KeepSaveWhileDecided(ZrPlayerTasksComponent& tasks, ZrPlayerTasksComponent::EGoalkeeperDecision kept)
{
    const ZrPlayerTasksComponent::EGoalkeeperDecision decision = tasks.DecideGoalkeeperAction();
    if (decision == kept)
        return;
    tasks.ChooseDefaultTask(false);
    tasks.DispatchGoalkeeperDecision(decision);
}
} // namespace

bool ZrPlayerTasksComponent::RunSave()
{
    if (SaveEndsBeforeItsStep(*this))
        return true;
    KeepSaveWhileDecided(*this, GK_SAVE);
    return true;
}

bool ZrPlayerTasksComponent::RunSmotherSave()
{
    if (SaveEndsBeforeItsStep(*this))
        return true;
    KeepSaveWhileDecided(*this, GK_SMOTHER);
    return true;
}

bool ZrPlayerTasksComponent::RunCrossSave()
{
    if (SaveEndsBeforeItsStep(*this))
        return true;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai)
        return true;
    // The save's movement runs or has touched the ball; otherwise it is asked for again.
    if (!ai->IsInFsmState(Ai(AI_DOING_A_SAVE_FROM_A_CROSS_BALL)) && !ai->IsInKickState() && !ai->IsInReceiveState()) {
        const bool catchIt =
            ZrMatchPositioning::CatchesCross(ZrTeamComponent::GetPlayingAttribute(m_pPlayer, GK_GOALKEEPING_ATTRIBUTE));
        ai->RequestCrossSave(catchIt, m_fSaveValue);
        return true;
    }
    KeepSaveWhileDecided(*this, GK_CROSS_SAVE);
    return true;
}
