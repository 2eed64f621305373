// ZrPassCalculation: the ratings of the option searches (forward option, close, back, first-time, along the facing,
// must-close, safe-close, switch and wide): ordered rejections, a base, their own bonuses and the shared terms in the
// order the table beside the code lists.
#include "match/passing/ZrPassCalculation.h"

#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/passing/ZrPassTerms.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace ZrPassTerms;

namespace
{
// What every option rating measures of one candidate.
struct Measures
{
    Measures(const Frame& frame, const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x)
    {
        p = Position(passer);
        r = Position(receiver);
        dPX = Distance(p, x);
        dRX = Distance(r, x);
        NearestOpponent(frame, x, dOX);
        NearestOpponent(frame, p, dOP);
        const ZrPlayerPositionComponent* position = receiver ? receiver->GetPositionComponent() : nullptr;
        free = position ? position->GetNearestOpponentDistance() : 999.9f;
        const f32 gx = frame.m_kGoal.m_fX;
        backward = std::fabs(x.m_fX - gx) > std::fabs(p.m_fX - gx) + 0.2f * dPX;
        behindR = std::fabs(r.m_fX - gx) < std::fabs(x.m_fX - gx);
        behindP = std::fabs(p.m_fX - gx) < std::fabs(x.m_fX - gx);
        const f32 teamLine = frame.m_kTeam.GetLineMean(ZrTeamComponent::MEAN_LENGTH);
        const f32 theirLine = frame.m_pOpponents ? frame.m_pOpponents->GetLineMean(ZrTeamComponent::MEAN_LENGTH) : 0.0f;
        lineGap = std::fabs(teamLine - theirLine);
        opponentLine = theirLine;
        pct = lineGap > 0.0f ? 100.0f * std::fabs(theirLine - p.m_fX) / lineGap : 0.0f;
    }
    // 100 |opponent line - value| / |team line - opponent line| (0 without a gap).
    f32 LinePercent(f32 value) const
    {
        return lineGap > 0.0f ? 100.0f * std::fabs(opponentLine - value) / lineGap : 0.0f;
    }
    ZrVec3 p;
    ZrVec3 r;
    f32 dPX = 0.0f;
    f32 dRX = 0.0f;
    f32 dOX = 999.9f;
    f32 dOP = 999.9f;
    f32 free = 999.9f;
    bool backward = false;
    bool behindR = false;
    bool behindP = false;
    f32 lineGap = 0.0f;
    f32 opponentLine = 0.0f;
    f32 pct = 0.0f;
};

bool IsOpponentNear(const ZrPlayerEntity* player, const ZrVec3& point, f32 radius)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsOpponentNearPoint(point, radius);
}

// "Under pressure" in the ratings' sense: the attacking mood is off.
bool IsUnderPressure(const ZrPlayerEntity* player)
{
    return !IsInAttackingMood(player);
}

// The sprint-with-ball rule: a sprinter with the ball at his feet plays no pass under 10 m, under 15 m only within
// 5 degrees of the receiver's facing, and never beyond 30 degrees of it.
bool FailsSprintRule(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x, f32 dPX)
{
    if (Action(passer) != ZrLabel8("SPRINT") || !HasBallAtFeet(passer))
        return false;
    const f32 off = AbsAngle(receiver, x);
    return dPX < 10.0f || (dPX < 15.0f && off > DEG5) || off > DEG30;
}

void ApplyMentalityForReceiver(const Frame& frame, const ZrPlayerEntity* receiver, f32& s)
{
    switch (frame.Setting(SETTING_MENTALITY)) {
    case 0:
        s += IsClosingIn(receiver, 2.0f) ? -100.0f : 80.0f;
        break;
    case 1:
        s += IsClosingIn(receiver, 2.0f) ? -50.0f : 40.0f;
        break;
    case 3:
        s -= 40.0f;
        break;
    case 4:
        s -= 80.0f;
        break;
    default:
        break;
    }
}
} // namespace

f32 ZrPassCalculation::RateForwardPassOption(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                             const ZrVec3& x, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    const ZrVec3& g = frame.m_kGoal;
    const f32 gain = GainBeyondLastDefender(frame, x);
    const f32 dPG = Distance(m.p, g);
    const f32 dGX = Distance(g, x);
    const bool forward = dGX - m.dRX < dPG;
    const f32 ax = std::max(std::fabs(g.m_fX - x.m_fX), 0.01f);
    const f32 ay = std::fabs(g.m_fY - x.m_fY);
    const f32 cy = frame.PitchCentreY();
    // The pitch's extent across, the axis ay is measured along.
    const f32 len = frame.PitchWidth();
    const bool wide = std::fabs(x.m_fY - cy) > 20.0f;
    const f32 px = std::fabs(m.p.m_fX - x.m_fX);
    const f32 py = std::fabs(m.p.m_fY - x.m_fY);
    const f32 cP = std::fabs(m.p.m_fY - cy);
    const f32 cR = std::fabs(m.r.m_fY - cy);
    const bool laneToGoal = IsLaneBlocked(frame, passer, g, 1.0f, std::min(std::fabs(m.p.m_fX - g.m_fX), 25.0f) / 2.0f);
    const bool side = team.GetSideFlag();
    if (m.dOX < 1.2f * m.dRX && m.dRX < 2.0f * m.free)
        return REJECT;
    if (py > 0.6f * m.dPX && ay > 0.45f * len)
        return REJECT;
    if (AbsAngle(passer, x) > DEG60 && AbsAngle(passer, g) > DEG60)
        return REJECT;
    if (IsBusy(receiver) && m.dRX > 0.1f * m.dPX)
        return REJECT;
    f32 s = 0.0f;
    if (ax > 0.3f * px)
        s = -50.0f;
    if (!laneToGoal) {
        const f32 k = 2.0f * cP + 8.0f;
        if (k < cR || k < py)
            return REJECT;
    }
    if (frame.Zone(x) == 7 && frame.m_uState != 4)
        return s;
    if ((m.dRX > 1.2f * m.dPX && m.dRX > 8.0f) || m.dRX > 1.5f * m.dPX + 5.0f || m.dRX < 0.2f * m.dPX + 1.0f ||
        m.dPX > 50.0f)
        return REJECT;
    const f32 ratio = m.dPX / ax;
    if (!IsInAttackingMood(passer)) {
        if (dGX < m.dPX)
            s -= 50.0f;
        s -= ratio * ratio;
    }
    s -= ratio * ratio;
    if (m.dPX < 12.0f)
        s += 25.0f;
    if (!forward)
        return REJECT;
    if (px > 30.0f)
        s -= 10.0f * px;
    const i32 type = frame.Setting(SETTING_PASSING_TYPE);
    s += type == 1 ? 50.0f : -25.0f;
    if (type != 2 && m.dPX > 35.0f)
        s -= 150.0f;
    if (type == 2 && m.dPX > 25.0f)
        s += 80.0f;
    switch (frame.Setting(SETTING_MENTALITY)) {
    case 0:
        s -= 250.0f;
        break;
    case 1:
        s -= 150.0f;
        break;
    case 3:
        s += 50.0f;
        break;
    case 4:
        s += 100.0f;
        break;
    default:
        break;
    }
    if (std::fabs(cy - m.p.m_fY) < std::fabs(cy - x.m_fY) && std::fabs(cy - x.m_fY) > 18.0f) {
        if (!Faces(receiver, g, DEG75))
            s -= 100.0f;
        if (!Faces(receiver, x, DEG45))
            s -= 50.0f;
        else if (m.dRX > 0.1f * m.dPX)
            s += 50.0f;
    } else if (Faces(receiver, g, DEG75)) {
        s += 40.0f;
    } else if (m.dRX > 0.1f * m.dPX + 1.0f) {
        s -= 50.0f;
    }
    if (!frame.IsInsidePitch(x, 0.18f))
        return REJECT;
    if (FailsSprintRule(passer, receiver, x, m.dPX))
        return REJECT;
    if (AbsAngle(receiver, x) > DEG60)
        s -= 250.0f;
    const f32 angle = SignedAngle(passer, x);
    ScoreRolesAndZones(s, passer, receiver, side, x, team);
    ScorePointAdvance(team, true, s, passer, x);
    ScoreOffsideRisk(team, IsInAttackingMood(receiver), s, m.r, x);
    ScoreTargetTowardGoal(passer, receiver, s, angle, team);
    ScoreCorridorAhead(team, receiver, false, false, s);
    ScoreCorridorAhead(team, passer, true, false, s);
    const bool header = IsHeader(passer);
    if (header) {
        ScorePassLength(passer, true, s, m.dPX, receiver, team);
    } else {
        ScorePassDirection(team, false, s, receiver);
        ScorePassLength(passer, false, s, m.dPX, receiver, team);
        ScoreTargetSpace(false, s, team, passer, receiver, side, m.dPX, x, 0.8f);
        ScoreLaneWidths(team, passer, true, s, x, m.dPX);
        ScorePassAngle(s, false, passer, angle, m.dPX);
        ScorePredictedBallOutOfPlay(s, passer, team);
        ScoreWideTargetNearBox(s, team, x, receiver);
    }
    if (frame.m_bSmallPitch && frame.IsInsideAnyBox(x, -1.0f))
        return REJECT;
    if (IsOpponentNear(receiver, m.r, 1.5f * m.dRX))
        s -= 5.0f * m.dRX;
    if (gain < 1.0f) {
        s -= (gain - 2.0f) * 10.0f;
        s += 25.0f;
        if (px < -gain && IsClosingIn(passer, 1.0f))
            s += 100.0f;
    }
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(s, x, team, passer);
    ScoreFreeForwardTarget(passer, team, s, x);
    if (!team.IsCounterAttackOrdered()) {
        const f32 q = m.pct;
        if (q < 10.0f) {
            s += 100.0f + (header ? 50.0f : 0.0f);
        } else if (q < 25.0f) {
            s += 50.0f + (header ? 25.0f : 0.0f);
        } else if (q < 40.0f) {
            s -= 50.0f;
            if (py > px)
                s -= 100.0f;
            if (header)
                s += 25.0f;
            if (!IsUnderPressure(passer))
                s -= 25.0f;
        } else if (q < 60.0f) {
            s -= 100.0f;
            if (py > px)
                s -= 250.0f;
            if (header)
                s += 25.0f;
            if (!IsInAttackingMood(passer))
                s -= 50.0f;
            ScoreLaneWidths(team, passer, false, s, x, m.dPX);
        } else if (q < 80.0f) {
            s -= 250.0f;
            if (py > px)
                s -= 250.0f;
            if (!IsInAttackingMood(passer))
                s = REJECT;
            ScoreLaneWidths(team, passer, false, s, x, m.dPX);
        } else {
            s = REJECT;
        }
    }
    if (wide) {
        const u32 zone = frame.Zone(m.p);
        if (zone == 0)
            s -= 25.0f;
        else if (zone == 1)
            s += 10.0f;
        else if (zone <= 4)
            s += 40.0f;
    }
    ScoreWideTargetNearBox(s, team, x, receiver);
    ScoreTargetDepth(team, passer, receiver, s, x);
    return s;
}

f32 ZrPassCalculation::RateClosePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                     const ZrTeamComponent& team, f32 timeOnBall)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    const bool side = team.GetSideFlag();
    f32 s = 0.0f;
    if (Faces(passer, x, DEG60)) {
        s = g_fGameMatchOnballDoclosepassFactor * timeOnBall;
        if (!Faces(passer, x, DEG30))
            s *= 0.3f;
    } else if (m.dRX > 0.3f * m.dPX || m.dPX < 8.0f) {
        return REJECT;
    }
    if (m.dOX - 1.5f < 1.2f * m.dRX || m.dRX > m.free || (IsBusy(receiver) && m.dRX > 0.1f * m.dPX) ||
        (frame.m_uState == 29 && m.dPX > 30.0f))
        return REJECT;
    if (AbsAngle(receiver, x) > DEG60 && m.dPX < 8.0f)
        return REJECT;
    if (frame.Zone(x) == 7 && frame.m_uState != 4)
        return REJECT;
    if ((frame.m_uState == 10 || frame.m_uState == 29) && (m.dPX < 25.0f || m.dRX > 1.5f))
        s += 100.0f;
    if (m.dRX < 1.0f && AbsAngle(receiver, m.p) > DEG60)
        return REJECT;
    if ((m.dPX < m.dRX && m.dPX > 8.0f) || (m.dRX > 2.0f * m.dPX && m.dPX < 5.0f))
        return REJECT;
    const ZrPlayerTasksComponent* receiverTasks = Tasks(receiver);
    if (team.IsOffsidePosition(x) && !team.IsOffsidePosition(m.r) && receiverTasks &&
        team.IsOffsidePosition(receiverTasks->GetMoveTarget()))
        s += IsInAttackingMood(passer) ? 100.0f : 50.0f;
    if (frame.Setting(SETTING_PASSING_TYPE) == 1 && m.backward)
        s -= 50.0f;
    if (!frame.IsInsidePitch(x, 0.18f))
        return REJECT;
    if (m.pct > 95.0f && (m.free < m.dPX || m.free < 5.0f))
        return REJECT;
    if (IsClosingIn(passer, 1.0f) && m.dPX > 7.5f) {
        if (IsClosingIn(passer, 0.67f)) {
            if (m.pct < 10.0f)
                s -= 25.0f;
            else if (m.pct < 33.0f)
                s -= 50.0f;
            else if (m.pct < 50.0f)
                s -= 100.0f;
            else if (m.pct < 75.0f)
                s -= 150.0f;
            else
                s -= 250.0f;
        }
        s -= (m.dPX - 7.5f) * 4.0f + (15.0f - m.dOX) * 8.0f;
    }
    if (m.dOX < m.dRX + 2.5f)
        s -= 10.0f * (m.dRX - (m.dOX + 2.5f)) * (m.dRX - m.dOX);
    s += 300.0f;
    if (m.dPX < 2.0f || m.dPX > 35.0f)
        return REJECT;
    f32 L = m.dPX;
    if (L < 5.0f) {
        s -= 100.0f;
        L = 5.0f;
    }
    if (m.backward && L > 10.0f)
        L *= 2.5f;
    s -= std::fabs(L - 15.0f) * 25.0f;
    if (m.backward)
        s -= std::fabs(L - 10.0f) * 10.0f;
    else if (m.dRX > 2.0f && L < 8.0f)
        s += 50.0f;
    if (m.dRX < 0.1f * L + 1.0f) {
        if (IsLaneBlocked(frame, passer, x, 1.0f, L))
            return REJECT;
        s += IsClosingIn(passer, 1.0f) ? 50.0f : 100.0f;
    }
    if (FailsSprintRule(passer, receiver, x, m.dPX))
        return REJECT;
    const f32 angle = SignedAngle(passer, x);
    if (angle < DEG30 && m.dPX < 2.5f * MovementSpeedValue(passer))
        return REJECT;
    if (m.dOP > m.dOX && frame.Zone(x) >= 3)
        s -= 50.0f;
    if (Faces(receiver, m.p, DEG60)) {
        if (m.dOP < m.dPX)
            s -= 50.0f;
        if (m.dOX < m.dRX)
            s -= 150.0f;
    } else {
        if (1.4f * m.dOX < m.dPX)
            s -= 20.0f;
        if (m.dOX < m.dRX)
            return REJECT;
    }
    ScorePassLength(passer, frame.Setting(SETTING_PASSING_TYPE) != 2, s, m.dPX, receiver, team);
    ScoreReturnPassPenalty(passer, s, team);
    ScoreTargetSpace(HasFirstTeamOrder(passer), s, team, passer, receiver, side, m.dPX, x, 1.4f);
    ScoreOffsideRisk(team, IsInAttackingMood(receiver), s, m.r, x);
    ScorePassAngle(s, true, passer, angle, m.dPX);
    ScoreTargetTowardGoal(passer, receiver, s, angle, team);
    ScorePointAdvance(team, false, s, passer, x);
    ScoreReturnPassPenalty(receiver, s, team);
    ScoreRolesAndZones(s, passer, receiver, side, x, team);
    ScorePredictedBallOutOfPlay(s, passer, team);
    ScoreWideTargetNearBox(s, team, x, receiver);
    ScoreCorridorAhead(team, receiver, false, false, s);
    ScoreCorridorAhead(team, passer, true, false, s);
    if (!IsHeader(passer))
        ScoreLaneWidths(team, passer, true, s, x, m.dPX);
    if (IsClosingIn(passer, 1.0f) && !IsFacingAttackedGoal(team, passer))
        ScorePassAngle(s, true, passer, angle, m.dPX);
    if (m.dRX > 8.0f)
        s -= m.dRX * m.dRX / 5.0f;
    if (IsOpponentNear(receiver, x, m.dRX))
        s -= m.dRX;
    if (!IsOpponentNear(receiver, m.r, 1.5f * m.dRX))
        s += 5.0f * m.dRX;
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(s, x, team, passer);
    ScoreFreeForwardTarget(passer, team, s, x);
    if (Faces(passer, frame.m_kOwnGoal, DEG60) && Faces(receiver, frame.m_kGoal, DEG60)) {
        if (m.dPX < 20.0f)
            s += 25.0f;
        if (m.dPX < 15.0f)
            s += 25.0f;
        if (m.dPX < 10.0f)
            s += 25.0f;
    }
    ScoreTargetDepth(team, passer, receiver, s, x);
    return s;
}

f32 ZrPassCalculation::RateBackPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                    const ZrTeamComponent& team)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    const ZrVec3& g = frame.m_kGoal;
    const bool side = team.GetSideFlag();
    const bool notForward = Distance(g, x) + 5.0f > Distance(m.p, g);
    f32 s = 0.0f;
    if ((m.dOX < m.dRX && m.free > m.dRX) || (IsBusy(receiver) && m.dRX > 0.1f * m.dPX))
        return REJECT;
    switch (Line(receiver)) {
    case 0:
        if (m.free < 0.67f * m.dPX || m.free < 15.0f)
            return REJECT;
        if (m.free < 0.8f * m.dPX || m.free < 20.0f)
            s = -50.0f;
        break;
    case 1:
        if (m.free < 0.67f * m.dPX || m.free < 10.0f)
            s = -50.0f;
        break;
    default:
        break;
    }
    if (frame.m_uState == 29 && m.dPX > 30.0f)
        return REJECT;
    if (AbsAngle(receiver, x) > DEG60 || (m.dPX > 5.0f && AbsAngle(passer, x) > DEG60))
        return REJECT;
    if (frame.Zone(x) == 7 && frame.m_uState != 4)
        return s;
    if (frame.Setting(SETTING_PASSING_TYPE) == 1)
        s -= 100.0f;
    else if (Faces(passer, x, DEG60))
        s += 50.0f;
    else if (Faces(passer, x, DEG120))
        s += 25.0f;
    if (!frame.IsInsidePitch(x, 0.18f) || !notForward)
        return REJECT;
    if (m.dPX < 4.0f || m.dPX > 30.0f)
        return REJECT;
    if (m.dPX > 20.0f)
        s -= 2.5f * m.dPX;
    if (m.dPX > 15.0f)
        s -= m.dPX;
    s -= m.dPX;
    if (FailsSprintRule(passer, receiver, x, m.dPX))
        return REJECT;
    if (m.dOP > m.dOX && frame.Zone(x) >= 3)
        s -= 100.0f;
    if (IsClosingIn(receiver, 1.0f))
        return REJECT;
    const f32 angle = SignedAngle(passer, x);
    ScorePassLength(passer, true, s, m.dPX, receiver, team);
    ScoreReturnPassPenalty(passer, s, team);
    ScoreTargetSpace(true, s, team, passer, receiver, side, m.dPX, x, 1.5f);
    ScoreOffsideRisk(team, IsInAttackingMood(receiver), s, m.r, x);
    ScoreReceiverFacing(passer, s, SignedAngle(receiver, x), 99.9f);
    ScorePassAngle(s, true, passer, angle, 99.9f);
    ScorePassDirection(team, true, s, receiver);
    ScoreTargetTowardGoal(passer, receiver, s, angle, team);
    if (!IsHeader(passer))
        ScoreLaneWidths(team, passer, true, s, x, m.dPX);
    ScoreRolesAndZones(s, passer, receiver, side, x, team);
    ScorePredictedBallOutOfPlay(s, passer, team);
    ScoreWideTargetNearBox(s, team, x, receiver);
    ScoreCorridorAhead(team, receiver, false, false, s);
    ScoreCorridorAhead(team, passer, true, false, s);
    ApplyMentalityForReceiver(frame, receiver, s);
    if (IsClosingIn(passer, 1.0f) && !IsFacingAttackedGoal(team, passer))
        ScorePassAngle(s, true, passer, angle, 99.9f);
    if (frame.m_bSmallPitch && frame.IsInsideAnyBox(x, -1.0f))
        return REJECT;
    if (IsOpponentNear(receiver, x, 0.5f * m.dRX))
        s -= 100.0f;
    if (!IsOpponentNear(receiver, m.r, 2.5f * m.dRX))
        s += 5.0f * m.dRX;
    if (m.behindR)
        s -= 50.0f;
    if (!IsUnderPressure(receiver))
        s *= 1.1f;
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(s, x, team, passer);
    ScoreFreeForwardTarget(passer, team, s, x);
    const f32 q = m.pct;
    if (q < 10.0f)
        s -= 10.0f * m.dRX;
    else if (q < 33.0f)
        s -= 5.0f * m.dRX;
    else if (q < 50.0f)
        s -= 2.5f * m.dRX;
    else if (q < 75.0f)
        s -= m.dRX;
    ScoreTargetDepth(team, passer, receiver, s, x);
    return s;
}

f32 ZrPassCalculation::RateFirstTimePass(const ZrPassCalculation& calculation, const ZrPlayerEntity* passer,
                                         const ZrPlayerEntity* receiver, const ZrVec3& x, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3& g = frame.m_kGoal;
    const ZrVec3 p = Position(passer);
    const ZrVec3 r = Position(receiver);
    const bool side = team.GetSideFlag();
    const f32 gain = GainBeyondLastDefender(frame, r);
    const f32 dGX = Distance(g, x);
    const ZrPlayerAiComponent* ai = passer ? ZrPlayerEntity::GetPlayerAiComponent(passer) : nullptr;
    if (!ai || !ai->GetContactPlan().m_vContactPoint.IsSet())
        return REJECT;
    const ZrVec3 c = ai->GetContactPlan().m_vContactPoint;
    const f32 tc = ai->GetContactPlan().m_fContactTime;
    const f32 now = calculation.GetUpdateTime();
    const f32 wait = (tc - now) * 10.0f;
    const bool backward = std::fabs(x.m_fX - g.m_fX) > std::fabs(c.m_fX - g.m_fX);
    if (!frame.IsInsidePitch(x, 0.18f))
        return 0.0f;
    const bool header = c.m_fZ > 1.6f;
    if (AbsAngle(receiver, x) > DEG60 || IsTurning(receiver) || IsTurnAction(receiver))
        return REJECT;
    const f32 dPC = Distance(p, c);
    const f32 dCX = Distance(c, x);
    const f32 dRX = Distance(r, x);
    if ((AbsAngle(receiver, p) < DEG60 && dCX < 12.0f) || (backward && dCX > 12.0f) || (dCX < dRX && dCX > 8.0f))
        return REJECT;
    if (!header && dPC > 1.0f && AbsAngle(passer, x) > DEG60)
        return REJECT;
    if (Line(receiver) == 0 && dRX < 0.2f * dCX)
        return REJECT;
    f32 s = 0.0f;
    if (backward) {
        if (!IsClosingIn(passer, 1.0f))
            s = -80.0f;
        if (frame.Setting(SETTING_PASSING_TYPE) != 1)
            s -= 50.0f;
        const u32 zone = frame.Zone(p);
        if (zone <= 2) {
            if (dCX > 10.0f)
                s -= 5.0f * (dCX - 15.0f);
            if (dCX > 40.0f)
                return REJECT;
        } else if (zone <= 4) {
            if (dCX > 10.0f)
                s -= 2.5f * (dCX - 15.0f);
            if (dCX > 50.0f)
                return REJECT;
        } else if (dCX > 55.0f) {
            return REJECT;
        }
        s -= wait * 10.0f;
    } else if (dRX > 2.0f && dCX < 8.0f) {
        s = 50.0f;
    }
    if (dCX > 35.0f)
        return REJECT;
    f32 dOX = 999.9f;
    NearestOpponent(frame, x, dOX);
    if (dCX > 8.0f && dOX < 0.6f * dCX)
        return REJECT;
    if (dCX > 20.0f && dOX < 0.4f * dCX)
        s -= 2.5f * dGX;
    const f32 angle = SignedAngle(passer, x);
    ScorePassLength(passer, true, s, dCX, receiver, team);
    ScoreReturnPassPenalty(passer, s, team);
    ScoreTargetTowardGoal(passer, receiver, s, angle, team);
    ScoreRolesAndZones(s, passer, receiver, side, x, team);
    ScoreCorridorAhead(team, receiver, false, false, s);
    ScoreCorridorAhead(team, passer, true, false, s);
    if (wait <= dCX) {
        f32 t = 0.0f;
        ScoreLaneWidths(team, receiver, true, t, x, dCX);
        ScoreTargetSpace(false, t, team, receiver, receiver, side, dCX, x, 1.0f);
        // A contact due now or past divides by a tenth of a second at least.
        s += t / std::max(wait, 0.1f);
        ScorePassAngle(s, true, passer, angle, 99.9f);
    } else if (header) {
        s += 500.0f;
        if (!IsHeader(receiver))
            ScoreLaneWidths(team, receiver, false, s, x, dCX + dPC);
    } else {
        ScoreLaneWidths(team, receiver, true, s, x, dCX);
        ScorePassAngle(s, true, passer, angle, 99.9f);
        ScoreTargetSpace(false, s, team, passer, receiver, side, dCX + dPC, x, 1.0f);
    }
    ScoreOffsideRisk(team, IsInAttackingMood(passer), s, r, x);
    ScoreReceiverFacing(passer, s, SignedAngle(receiver, x), 99.9f);
    ScorePredictedBallOutOfPlay(s, passer, team);
    if (!Faces(receiver, g, DEG60))
        s -= 50.0f;
    if (dGX < 11.0f)
        s += 100.0f;
    if (dGX < 21.0f)
        s += 75.0f;
    if (dGX < 30.0f)
        s += 50.0f;
    ScorePointAdvance(team, true, s, passer, x);
    if (AbsAngle(passer, x) < DEG60)
        ScorePointAdvance(team, true, s, passer, x);
    if (IsOpponentNear(receiver, x, dRX / 2.5f))
        s -= dRX + 5.0f;
    if (!IsOpponentNear(receiver, r, 1.5f * dRX))
        s += 25.0f * dRX;
    if (gain < 10.0f && IsOpponentNear(receiver, x, gain))
        s -= 4.0f * gain;
    if (gain < 1.0f)
        s = s - (gain - 2.0f) * dCX + 25.0f + (35.0f - dGX) * 5.0f;
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(s, x, team, passer);
    ScoreFreeForwardTarget(passer, team, s, x);
    const Measures lines(frame, passer, receiver, x);
    const f32 q = lines.LinePercent(x.m_fX);
    const bool close = dRX < 0.3f * dCX && dCX < 30.0f;
    if (q < 10.0f) {
        s += 100.0f;
        if (close)
            s -= 250.0f;
    } else if (q < 25.0f) {
        s += 50.0f;
        if (close)
            s -= 100.0f;
    } else if (q < 40.0f) {
        s -= 10.0f;
    } else if (q < 60.0f) {
        s -= 50.0f;
    } else if (q < 80.0f) {
        s -= 125.0f;
    } else if (q < 90.0f) {
        s -= 250.0f;
    }
    if (Faces(passer, frame.m_kOwnGoal, DEG60) && Faces(receiver, g, DEG60)) {
        if (dCX < 20.0f)
            s += 25.0f;
        if (dCX < 15.0f)
            s += 25.0f;
        if (dCX < 10.0f)
            s += 25.0f;
    }
    const u32 role = passer->GetRole();
    const f32 ahead = tc - now;
    if (role == 1 || role == 7)
        s -= 25.0f * ahead;
    else if (role == 2 || role == 8)
        s -= 50.0f * ahead;
    else if (role >= 3 && role <= 5)
        s -= 100.0f * ahead;
    else if (role != 0)
        s -= wait;
    ScoreTargetDepth(team, passer, receiver, s, x);
    return s;
}

f32 ZrPassCalculation::RatePassAlongFacing(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                           const ZrVec3& x, const ZrTeamComponent& team, const ZrVec3& facing)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    const bool side = team.GetSideFlag();
    const ZrVec3 toX = ZrMatchVector::Unit(ZrMatchVector::Sub(x, m.p));
    if (facing.Dot(toX) < 0.5f)
        return REJECT;
    if (!frame.IsInsidePitch(x, 0.18f) || (frame.Zone(x) == 7 && frame.m_uState != 4))
        return REJECT;
    const ZrPlayerTasksComponent* passerTasks = Tasks(passer);
    if (passerTasks && std::fabs(passerTasks->GetMovementAngleToPoint(x)) > DEG120)
        return REJECT;
    f32 s = 0.0f;
    if (m.dPX > 5.0f) {
        const f32 a = AbsAngle(receiver, x);
        if (a > DEG60)
            return REJECT;
        if (a > DEG30)
            s = -25.0f;
        if (a > DEG10)
            s -= 10.0f;
    }
    const f32 angle = SignedAngle(passer, x);
    ScorePassLength(passer, frame.Setting(SETTING_PASSING_TYPE) != 2, s, m.dPX, receiver, team);
    ScoreReturnPassPenalty(passer, s, team);
    ScorePassAngle(s, true, passer, angle, 99.9f);
    ScoreRolesAndZones(s, passer, receiver, side, x, team);
    ScoreTargetTowardGoal(passer, receiver, s, angle, team);
    if (!IsHeader(passer)) {
        f32 t = 0.0f;
        ScoreLaneWidths(team, passer, true, t, x, m.dPX);
        ScoreTargetSpace(HasFirstTeamOrder(passer), t, team, passer, receiver, side, m.dPX, x, 1.0f);
        s += 0.3f * t;
    }
    f32 k = 0.001f;
    switch (Line(passer)) {
    case 0:
        k = m.dPX * 0.25f;
        break;
    case 1:
        k = m.dPX * 0.1f;
        break;
    case 2:
        k = m.dPX * 0.05f;
        break;
    case 3:
        k = m.dPX * 0.025f;
        break;
    default:
        break;
    }
    const u32 zone = frame.Zone(x);
    if (zone == 6)
        k *= 2.0f;
    else if (zone == 7)
        k *= 5.0f;
    const ZrLabel8 action = Action(passer);
    const bool backHeel = action == ZrLabel8("PASS_BACKWARD") || action == ZrLabel8("PASS_BACKWARD_HEEL");
    if (IsClosingIn(receiver, k))
        s -= backHeel ? 500.0f : 250.0f;
    if (IsClosingIn(receiver, 2.0f * k))
        s -= backHeel ? 100.0f : 50.0f;
    ApplyTeamTactics(s, x, team, passer);
    ScoreFreeForwardTarget(passer, team, s, x);
    ScoreTargetDepth(team, passer, receiver, s, x);
    return s;
}

f32 ZrPassCalculation::RateMustClosePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                         const ZrVec3& x, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    if (m.dOX < m.dRX && m.dRX < m.free)
        return REJECT;
    if (frame.Zone(x) == 7 && frame.m_uState != 4)
        return 0.0f;
    f32 s = 0.0f;
    if (frame.Setting(SETTING_PASSING_TYPE) == 1 && m.backward)
        s = -50.0f;
    if (m.dPX < m.dRX)
        return REJECT;
    if ((frame.m_uState == 10 || frame.m_uState == 29) && (m.dPX < 25.0f || m.dRX > 1.5f))
        s += 100.0f;
    if (!frame.IsInsidePitch(x, 0.18f))
        return s;
    if (m.dPX > 5.0f && AbsAngle(receiver, x) > DEG120)
        return REJECT;
    s += 250.0f - 5.0f * std::fabs(m.dPX - 10.0f);
    if (m.backward)
        s -= 10.0f * std::fabs(m.dPX - 10.0f);
    const f32 angle = SignedAngle(passer, x);
    ScorePassLength(passer, true, s, m.dPX, receiver, team);
    ScoreReturnPassPenalty(passer, s, team);
    ScoreOffsideRisk(team, IsInAttackingMood(receiver), s, m.r, x);
    if (!IsHeader(passer))
        ScoreLaneWidths(team, passer, true, s, x, m.dPX);
    ScorePassAngle(s, HasBallAtFeet(passer) || HasBallInHands(passer), passer, angle, m.dPX);
    ScoreTargetTowardGoal(passer, receiver, s, angle, team);
    if (IsClosingIn(receiver, 1.0f))
        s -= 10.0f;
    if (IsClosingIn(receiver, 0.5f))
        s -= 25.0f;
    else if (IsCloseBehind(receiver, 0.5f))
        s -= 10.0f;
    if (m.dRX > 8.0f)
        s -= m.dRX * m.dRX / 5.0f;
    if (IsOpponentNear(receiver, x, m.dRX))
        s -= m.dRX;
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(s, x, team, passer);
    ScoreFreeForwardTarget(passer, team, s, x);
    return s;
}

f32 ZrPassCalculation::RateSafeClosePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                                         const ZrVec3& x, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    if (frame.Zone(x) == 7 && frame.m_uState != 4)
        return 0.0f;
    f32 s = 0.0f;
    if (frame.Setting(SETTING_PASSING_TYPE) == 1 && m.backward)
        s = -50.0f;
    if ((frame.m_uState == 10 || frame.m_uState == 29) && (m.dPX < 25.0f || m.dRX > 1.5f))
        s += 100.0f;
    if (!frame.IsInsidePitch(x, 0.18f))
        return REJECT;
    s += 250.0f - 5.0f * std::fabs(m.dPX - 30.0f);
    if (m.backward)
        s -= 150.0f;
    const f32 angle = SignedAngle(passer, x);
    ScorePassLength(passer, false, s, m.dPX, receiver, team);
    ScoreReturnPassPenalty(passer, s, team);
    ScoreLaneWidths(team, passer, true, s, x, m.dPX);
    ScoreTargetTowardGoal(passer, receiver, s, angle, team);
    if (IsClosingIn(receiver, 1.0f))
        s -= 25.0f;
    if (IsClosingIn(receiver, 0.5f))
        s -= 50.0f;
    if (IsOpponentAhead(receiver, 0.67f))
        s -= 100.0f;
    if (IsOpponentNear(receiver, x, m.dRX))
        s -= m.dRX;
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(s, x, team, passer);
    ScoreFreeForwardTarget(passer, team, s, x);
    return s;
}

f32 ZrPassCalculation::RateSwitchPass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                      const ZrTeamComponent& team)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    const bool side = team.GetSideFlag();
    if (m.dOX < m.dRX && m.dRX < m.free)
        return REJECT;
    if (frame.Zone(x) == 7 && frame.m_uState != 4)
        return 0.0f;
    f32 s = 0.0f;
    if (frame.Setting(SETTING_PASSING_TYPE) == 1)
        s = -150.0f;
    if (m.dPX < m.dRX || std::fabs(x.m_fY - m.p.m_fY) < 30.0f)
        return REJECT;
    if (!frame.IsInsidePitch(x, 0.18f))
        return REJECT;
    if (m.dPX < 50.0f || m.behindR || m.behindP)
        return REJECT;
    if (std::fabs(m.p.m_fY - x.m_fY) < m.dRX && m.dRX > 2.0f)
        return REJECT;
    const f32 angle = SignedAngle(passer, x);
    ScoreOffsideRisk(team, IsInAttackingMood(receiver), s, m.r, x);
    ScorePointAdvance(team, false, s, passer, x);
    ScoreTargetSpace(true, s, team, passer, receiver, side, m.dPX, x, 1.0f);
    ScorePassAngle(s, true, passer, angle, 99.9f);
    ScorePassDirection(team, true, s, receiver);
    if (IsOpponentNear(receiver, x, m.dRX / 4.0f))
        s -= 50.0f;
    if (IsOpponentNear(receiver, x, m.dRX / 3.0f))
        s -= 50.0f;
    if (!IsOpponentNear(receiver, m.r, 1.5f * m.dRX))
        s += 5.0f * m.dRX;
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ScoreCorridorAhead(team, receiver, false, false, s);
    ScoreCorridorAhead(team, passer, true, true, s);
    ApplyTeamTactics(s, x, team, passer);
    ScoreTargetDepth(team, passer, receiver, s, x);
    return s;
}

f32 ZrPassCalculation::RateWidePass(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, const ZrVec3& x,
                                    const ZrTeamComponent& team)
{
    const Frame frame(team);
    const Measures m(frame, passer, receiver, x);
    const ZrVec3& g = frame.m_kGoal;
    const bool side = team.GetSideFlag();
    const f32 cy = frame.PitchCentreY();
    const bool xCentral = std::fabs(x.m_fY - cy) < 15.0f;
    const bool xWide = std::fabs(x.m_fY - cy) > 20.0f;
    const bool pCentral = std::fabs(m.p.m_fY - cy) < 15.0f;
    const bool pWide = std::fabs(m.p.m_fY - cy) > 20.0f;
    f32 s = 0.0f;
    if (std::fabs(m.p.m_fY - x.m_fY) < 30.0f) {
        if ((pWide && xWide) || pCentral)
            return REJECT;
    } else {
        if (pWide && xWide)
            return REJECT;
        if (xCentral)
            s = 50.0f;
    }
    if (m.dPX < 2.0f * m.dRX || std::fabs(m.p.m_fX - x.m_fX) > 0.5f * m.dPX || m.dPX < 15.0f)
        return REJECT;
    const u32 zone = frame.Zone(x);
    if (zone == 7 && frame.m_uState != 4)
        return s;
    if (frame.Setting(SETTING_PASSING_TYPE) == 1)
        s += 50.0f;
    if (std::fabs(x.m_fY - cy) > 7.5f)
        s -= 10.0f * std::fabs(x.m_fY - cy);
    if (!frame.IsInsidePitch(x, 0.18f))
        return s;
    if (zone != 0) {
        ScoreTargetSpace(false, s, team, passer, receiver, side, m.dPX, x, 0.5f);
        if (m.behindR || std::fabs(m.p.m_fX - g.m_fX) < 0.67f * std::fabs(x.m_fX - g.m_fX))
            return s;
    }
    if (m.dPX < 5.0f || m.dRX > 20.0f || Distance(x, g) > Distance(m.p, g) || zone >= 2)
        return s;
    if (Action(passer) == ZrLabel8("SPRINT") && HasBallAtFeet(passer)) {
        if (m.dPX < 10.0f || (m.dPX < 15.0f && AbsAngle(receiver, x) > DEG5))
            return REJECT;
    }
    ScorePassLength(passer, false, s, m.dPX, receiver, team);
    ScoreOffsideRisk(team, IsInAttackingMood(receiver), s, m.r, x);
    if (frame.m_bSmallPitch && frame.IsInsideAnyBox(x, -1.0f))
        return REJECT;
    ScorePassDirection(team, true, s, receiver);
    ScoreTargetTowardGoal(passer, receiver, s, SignedAngle(passer, x), team);
    if (IsOpponentNear(receiver, x, m.dRX)) {
        if (zone != 0)
            s -= 100.0f;
    } else {
        s += 10.0f;
    }
    if (!IsOpponentNear(receiver, m.r, 1.5f * m.dRX))
        s += 5.0f * m.dRX;
    if (IsUnderPressure(receiver))
        s *= 1.5f;
    if (zone != 0)
        s /= 2.5f;
    ApplyReceiverStateTerms(receiver, s);
    if (IsFallPending(receiver))
        return REJECT;
    ApplyTeamTactics(s, x, team, passer);
    return s;
}
