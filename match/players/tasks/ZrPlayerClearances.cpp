// ZrPlayerTasksComponent: clearances, long balls and crosses: the danger near his own goal, whether he clears, the
// clearance and its target, the long ball and the cross into the attacked box; the goalkeeper's release from his
// hands and "holding ball".
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"
#include "platform/ZrTypes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
using namespace ZrPlayerTargetFrames;

constexpr f32 CLEAR_PI = 3.14159265f;
constexpr f32 CLEAR_DEGREE = CLEAR_PI / 180.0f;
constexpr f32 CLEAR_EPSILON = 1.1920929e-7f;

f32 ClearPlaneDistance(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    return std::sqrt(dx * dx + dy * dy);
}

// The direction turned about the vertical by the degrees (positive to the left).
ZrVec3 ClearTurnedBy(const ZrVec3& d, f32 degrees)
{
    const f32 a = degrees * CLEAR_DEGREE;
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return ZrVec3(d.m_fX * c - d.m_fY * s, d.m_fX * s + d.m_fY * c, 0.0f);
}

ZrVec3 ClearPlaneUnit(const ZrVec3& d)
{
    const f32 n = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
    return n > 0.0f ? ZrVec3(d.m_fX / n, d.m_fY / n, 0.0f) : ZrVec3(1.0f, 0.0f, 0.0f);
}

// The side record of the goal the team attacks (the side whose goal line centre lies nearer to it).
u32 ClearAttackedSide(const TargetFrame& frame)
{
    const ZrVec3& goal = frame.m_pTeam->GetAttackedGoal();
    const f32 d0 = ClearPlaneDistance(frame.m_pPitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE), goal);
    const f32 d1 = ClearPlaneDistance(frame.m_pPitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE), goal);
    return d0 <= d1 ? 0u : 1u;
}

bool ClearIsInTask(const ZrPlayerEntity* player, std::initializer_list<ZrMatchPlayerStates::ETaskState> states)
{
    const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
    if (!tasks)
        return false;
    for (ZrMatchPlayerStates::ETaskState state : states)
        if (tasks->IsInFsmState(ZrMatchPlayerStates::Task(state)))
            return true;
    return false;
}
} // namespace

bool ZrPlayerTasksComponent::IsDangerClose()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return false;
    // 1. Clearing already, the ball free and an opponent closing in.
    if (IsInFsmState(Task(TASK_CLEAR)) && frame.IsBallFree() && IsOpponentClosingIn(1.0f))
        return true;
    // 2. Only in open play of a full match; not with the ball going away from where he will be.
    if (frame.m_pMatch->IsReducedMode() || frame.m_uState != 4)
        return false;
    const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
    if (frame.m_pBall->IsBehind(ahead) && !ZrTeamComponent::IsHoldingBall(m_pPlayer))
        return false;
    // 3. By the ball's zone.
    const ZrVec3& own = m_pTeam->GetOwnGoal();
    const f32 d = ClearPlaneDistance(m_vPosition, own);
    const ZrPlayerPositionComponent* position = m_pPlayer->GetPositionComponent();
    const ZrEntity* nearest = position ? position->GetNearestOpponent() : nullptr;
    const f32 ao = nearest ? std::fabs(GetPlaneAngleToPoint(*m_pPlayer, nearest->GetTranslation())) : CLEAR_PI;
    const f32 ag = std::fabs(GetPlaneAngleToPoint(*m_pPlayer, own));
    const auto below = [](f32 a, f32 b) { return a < b - CLEAR_EPSILON; };
    const u32 zone = frame.Zone(frame.Ball());
    if (zone == 6)
        return IsOpponentAhead(0.2f) && !below(ao, CLEAR_PI / 6.0f) && below(ag, CLEAR_PI / 6.0f);
    if (zone == 7) {
        if (IsOpponentClosingIn(1.0f))
            return frame.IsBallFree() || below(ao, CLEAR_PI / 6.0f) ||
                   (IsOpponentClosingIn(0.3f) && below(ag, CLEAR_PI / 6.0f) && d < 9.0f);
        return d < 10.0f && frame.IsBallFree();
    }
    return false;
}

bool ZrPlayerTasksComponent::ShouldClear()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return false;
    // How deep he stands in his side's shape, in percent.
    const ZrPlayerEntity* first = m_pTeam->GetMostAdvancedPlayer();
    const ZrPlayerEntity* last = m_pTeam->GetDeepestDefender();
    f32 r = 0.0f;
    if (first && last) {
        const f32 span = std::fabs(last->GetTranslation().m_fX - first->GetTranslation().m_fX);
        if (span > 0.0f)
            r = 100.0f * std::fabs(first->GetTranslation().m_fX - m_vPosition.m_fX) / span;
    }
    // 1. Never from the front half of the shape.
    if (r < 50.0f)
        return false;
    // 2. Not sprinting; a reception point faced with the ball.
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (ai && ai->GetCurrentAction() == ZrLabel8("SPRINT"))
        return false;
    ZrVec3 reception;
    f32 time = 0.0f;
    if (!GetBallTarget(reception, time))
        return false;
    if (!IsFacingPoint(reception, CLEAR_PI / 6.0f) || !IsFacingPoint(frame.Ball(), CLEAR_PI / 6.0f))
        return false;
    // 3. A team-mate nearer the ball and going for it sooner.
    const ZrPlayerEntity* mate = m_pTeam->FindNearestPlayer(reception, m_pPlayer);
    if (const ZrPlayerTasksComponent* mateTasks = mate ? mate->GetTasksComponent() : nullptr) {
        ZrVec3 matePoint;
        f32 mateTime = 0.0f;
        if (mateTasks->GetBallTarget(matePoint, mateTime) && mateTime < time &&
            ClearIsInTask(mate, {TASK_QUICK_PASS_THE_BALL, TASK_MISS_THE_BALL, TASK_RUN_TO_THE_BALL, TASK_PASS_THE_BALL,
                            TASK_QUICK_HEAD_THE_BALL, TASK_RECEIVE_THE_BALL, TASK_CLEAR, TASK_SHOOT}))
            return false;
    }
    // 4. Too far, or a challenge taken instead.
    if (ClearPlaneDistance(reception, m_vPosition) > 25.0f || DecideChallengeReception(time - m_fTime))
        return false;
    const u32 ownZone = frame.Zone(m_vPosition);
    // 5. Deep in the shape: a pass out of pressure first, or the clearance from his own third under pressure.
    if (r > 85.0f) {
        if (ownZone >= 3 && ownZone <= 5) {
            if (IsOpponentClosingIn(0.1f)) {
                if ((FindCounterPass() && StartPass()) || (FindPassKind7() && StartPass()) ||
                    (FindPassTowardsGoal() && StartPassWithoutTurning()))
                    return false;
            }
        } else if (ownZone >= 6 && IsOpponentClosingIn(0.3f) && IsPassIncoming()) {
            return true;
        }
    }
    // 6. The deepest under pressure.
    if (r > 90.0f && IsOpponentClosingIn(0.5f))
        return true;
    // 7. Not in a training match.
    if (frame.m_pMatch->IsReducedMode())
        return false;
    // 8. The pressure distance by the gait.
    static constexpr f32 GAIT_DISTANCES[3] = {1.5f, 1.875f, 2.25f};
    const u32 gait = GetGaitIndex();
    f32 d = gait < 3 ? GAIT_DISTANCES[gait] : 3.0f;
    // 9. His own planned contact against the nearest opponent's.
    ZrVec3 point;
    f32 contact = 0.0f;
    const bool owns = ZrTeamComponent::IsHoldingBall(m_pPlayer);
    const bool planned = (frame.m_uState == 4 || owns) && GetMeetingPoint(point, contact);
    if (!planned)
        return IsInFsmState(Task(TASK_CLEAR));
    if (contact - m_fTime < 0.42f)
        return false;
    const ZrTeamComponent* opponents = m_pTeam->GetOpponent();
    const ZrPlayerEntity* opponent = opponents ? opponents->FindNearestPlayer(point, nullptr) : nullptr;
    if (const ZrPlayerTasksComponent* theirs = opponent ? opponent->GetTasksComponent() : nullptr) {
        ZrVec3 theirPoint;
        f32 theirTime = 0.0f;
        if (theirs->GetMeetingPoint(theirPoint, theirTime)) {
            if (contact < theirTime || theirTime - m_fTime < 0.4f)
                return false;
        }
    }
    // 10. By the zone of the reception point.
    const u32 zone = frame.Zone(point);
    if (zone <= 2)
        return false;
    if (zone <= 5) {
        d *= 0.4f;
        if (m_pPlayer->IsGoalkeeper() && IsOpponentClosingIn(2.0f))
            return true;
        if (r > 80.0f && opponent) {
            const ZrVec3 o = opponent->GetTranslation();
            if (std::fabs(o.m_fX - point.m_fX) < d && std::fabs(o.m_fY - point.m_fY) < d)
                return true;
        }
    } else if ((m_pPlayer->IsGoalkeeper() && IsOpponentClosingIn(2.0f)) || IsOpponentClosingIn(0.67f)) {
        return true;
    }
    // 11. Otherwise he goes on clearing when he is.
    return IsInFsmState(Task(TASK_CLEAR));
}

ZrVec3 ZrPlayerTasksComponent::ClearanceTarget(const ZrVec3& base) const
{
    TargetFrame frame;
    const ZrVec3 ground(base.m_fX, base.m_fY, 0.0f);
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return ground;
    const ZrVec3 f = ClearPlaneUnit(m_pPlayer->GetForward());
    const ZrVec3 p = m_vPosition;
    const ZrVec3& g = m_pTeam->GetOwnGoal();
    // 1. f: his distance from the pitch's length axis, at most 18 m.
    ZrVec3 axis = p;
    frame.SetWidth(axis, frame.Width(frame.Centre()));
    const f32 off = std::min(ClearPlaneDistance(p, axis), 18.0f);
    // 2. The corrected angle to his own goal, in degrees, positive clockwise: against the turns' sense, so that the
    // scores below turn the ball away from his goal (taken in the turns' own sense they turn it towards it).
    const f32 a = -GetPlaneAngleToPoint(*m_pPlayer, g) / CLEAR_DEGREE;
    ZrVec3 chosen = f;
    if (std::fabs(a) > 90.0f) {
        // 3. The goal behind him: ahead, or 80 degrees to either side, whichever lands farther from it.
        const ZrVec3 l = ClearTurnedBy(f, -80.0f);
        const ZrVec3 r = ClearTurnedBy(f, 80.0f);
        ZrVec3 c0(p.m_fX + 50.0f * f.m_fX, p.m_fY + 50.0f * f.m_fY, 0.0f);
        ZrVec3 c1(p.m_fX + 50.0f * l.m_fX, p.m_fY + 50.0f * l.m_fY, 0.0f);
        ZrVec3 c2(p.m_fX + 50.0f * r.m_fX, p.m_fY + 50.0f * r.m_fY, 0.0f);
        const bool shortAhead = frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, c0, 0.18f) && frame.Zone(c0) >= 5 &&
                                std::fabs(p.m_fX - g.m_fX) > 0.67f * std::fabs(c0.m_fX - g.m_fX);
        frame.m_pPitches->ClampInsidePitch(frame.m_kPitchId, c0, 0.0f);
        frame.m_pPitches->ClampInsidePitch(frame.m_kPitchId, c1, 0.0f);
        frame.m_pPitches->ClampInsidePitch(frame.m_kPitchId, c2, 0.0f);
        const f32 d0 = ClearPlaneDistance(c0, g);
        const f32 d1 = ClearPlaneDistance(c1, g);
        const f32 d2 = ClearPlaneDistance(c2, g);
        if (d2 > d0 || shortAhead)
            chosen = d1 > d2 ? l : r;
        else
            chosen = d0 >= d1 ? f : l;
    } else {
        // 4. Facing his goal: ahead or 110 degrees to either side by the angle's scores.
        const ZrVec3 l2 = ClearTurnedBy(f, -110.0f);
        const ZrVec3 r2 = ClearTurnedBy(f, 110.0f);
        const f32 s0 = std::fabs(a);
        const f32 sl = std::fabs(a - 110.0f);
        const f32 sr = std::fabs(a + 110.0f);
        if (sr > s0)
            chosen = sl > sr ? l2 : r2;
        else
            chosen = sl > s0 ? l2 : f;
    }
    // 5. 50 m inside the pitch, else 50 - f.
    const f32 length = 50.0f - off;
    ZrVec3 target(ground.m_fX + chosen.m_fX * length, ground.m_fY + chosen.m_fY * length, 0.0f);
    if (frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, target, 0.18f))
        target = ZrVec3(ground.m_fX + chosen.m_fX * 50.0f, ground.m_fY + chosen.m_fY * 50.0f, 0.0f);
    return target;
}

bool ZrPlayerTasksComponent::ClearBall()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return false;
    // 1. Turning or in a trick: nothing more now.
    if (IsTurningOrTurnAction())
        return true;
    // 2. As fast as he can.
    m_iSpeedIndex = 3;
    // 3. On a small pitch a low pass to the nearest team-mate, else to the centre.
    if (!frame.IsBigPitch()) {
        if (m_pNearestTeamMate) {
            const ZrVec3 point = ZrPlayerPositionComponent::GetTargetPosition(*m_pNearestTeamMate, 1.0f);
            SetPassCandidate(m_pNearestTeamMate, point, false, m_uPassKind);
            return PassLowToPlayer(false);
        }
        const ZrVec3 centre(frame.Centre().m_fX, frame.Centre().m_fY, 0.0f);
        SetPassCandidate(nullptr, centre, true, m_uPassKind);
        return PassLowToPoint(centre, false);
    }
    // 4. On the big pitch a lofted ball to the clearance target from where he meets it.
    ZrVec3 base = frame.Ball();
    f32 time = 0.0f;
    ZrVec3 reception;
    // The team's race entry for him is its predicted reception point.
    if (GetBallTarget(reception, time))
        base = reception;
    base.m_fZ = 0.0f;
    const ZrVec3 target = ClearanceTarget(base);
    if (!PassLoftedToPoint(target, false))
        return false;
    SetPassCandidate(nullptr, target, true, m_uPassKind);
    ChangeTask(Task(TASK_CLEAR), false);
    m_bLoftedPass = true;
    return true;
}

bool ZrPlayerTasksComponent::StartLongBall()
{
    using namespace ZrMatchPlayerStates;
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame) || (!m_pTargetPlayer && !m_bTargetIsPosition))
        return false;
    // 1. To the feet: ahead of the receiver towards the attacked goal by a fifth of the pass, 2 m inside.
    ZrVec3 target = m_vTargetPosition;
    if (!m_bTargetIsPosition && m_pTargetPlayer) {
        const ZrVec3 r = ZrPlayerPositionComponent::GetTargetPosition(*m_pTargetPlayer, 1.0f);
        const ZrVec3 me = ZrPlayerPositionComponent::GetTargetPosition(*m_pPlayer, 1.0f);
        const f32 d = ClearPlaneDistance(me, r);
        const ZrVec3 u = ClearPlaneUnit(ZrVec3(m_pTeam->GetAttackedGoal().m_fX - r.m_fX,
                                          m_pTeam->GetAttackedGoal().m_fY - r.m_fY, 0.0f));
        target = ZrVec3(r.m_fX + 0.2f * d * u.m_fX, r.m_fY + 0.2f * d * u.m_fY, 0.0f);
        frame.m_pPitches->MoveInside(frame.m_kPitchId, target, 2.0f);
    }
    // 3. Kind 4 low, else lofted; the request tells the receiver and sets "pass the ball".
    const bool low = m_uPassKind == PASS_KIND_LONG_LOW;
    if (!(low ? PassLowToPoint(target, false) : PassLoftedToPoint(target, false)))
        return false;
    if (m_pTargetPlayer)
        if (ZrPlayerTasksComponent* receiver = m_pTargetPlayer->GetTasksComponent())
            receiver->SetLastPasser(m_pPlayer);
    m_vTargetPosition = target;
    m_bTargetIsPosition = true;
    m_bLoftedPass = !low;
    return true;
}

bool ZrPlayerTasksComponent::CrossIntoBox()
{
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return false;
    ZrVec3 spot = frame.m_pPitch->GetSidePoint(ClearAttackedSide(frame), ZrPitchInfo::SIDE_PENALTY_SPOT);
    spot.m_fZ = 0.0f;
    frame.m_pPitches->MoveInside(frame.m_kPitchId, spot, 2.0f);
    ZrPlayerEntity* receiver = m_pTeam->FindNearestPlayer(spot, m_pPlayer);
    if (!receiver)
        return false;
    const u32 kind = m_uPassKind;
    SetPassCandidate(receiver, spot, true, kind);
    const bool low = kind == PASS_KIND_LONG_LOW;
    if (!(low ? PassLowToPoint(spot, false) : PassLoftedToPoint(spot, false)))
        return false;
    if (ZrPlayerTasksComponent* tasks = receiver->GetTasksComponent())
        tasks->SetLastPasser(m_pPlayer);
    m_bLoftedPass = !low;
    return true;
}

//-----------------------------------------------------------------------------
// The goalkeeper's release from his hands
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::FindGoalkeeperRelease()
{
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return false;
    // 1. On the pitch, and not already releasing.
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    if (!frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, m_vPosition, 0.18f) ||
        (ai && ai->GetCurrentAction() == ZrLabel8("HANDLONGPASS")))
        return false;
    // 2. Not before he has held it a while.
    const f32 h = GetBallControlTime();
    if (1.5f * h < g_fGameMatchOnballGoaliepassTime)
        return false;
    // 3. A team-mate found: ahead of him by his facing, refused inside either box grown by 2.5 m.
    if (FindPassKind6() || FindPassKind7()) {
        const ZrVec3 f = ClearPlaneUnit(m_pPlayer->GetForward());
        const ZrVec3 r = ZrPlayerPositionComponent::GetTargetPosition(*m_pTargetPlayer, 1.0f);
        const ZrVec3 target(r.m_fX + 1.5f * f.m_fX, r.m_fY + 1.5f * f.m_fY, 0.0f);
        m_vTargetPosition = target;
        m_bTargetIsPosition = true;
        return !frame.m_pPitches->IsInsideAnyBox(frame.m_kPitchId, target, 2.5f, false);
    }
    // 4. Nobody: after the full wait (unless countering) up-field to the one nearest the attacking line.
    if (!m_pTeam->IsCounterAttackOrdered()) {
        if (frame.IsBigPitch() ? h < g_fGameMatchOnballGoaliepassTime
                               : (h < g_fGameMatchOnballGoaliepassTime && h < g_fGameMatchOnballGoaliepassSmallpitchTime))
            return false;
    }
    ZrVec3 point(frame.Centre().m_fX, frame.Centre().m_fY, 5.0f);
    if (frame.IsBigPitch()) {
        point = ZrVec3(frame.Centre().m_fX, frame.Centre().m_fY, 10.0f);
        frame.SetLength(point, m_pTeam->GetLineMean(ZrTeamComponent::MEAN_ATTACK));
    }
    ZrPlayerEntity* receiver = m_pTeam->FindNearestPlayer(point, m_pPlayer);
    if (!receiver)
        return false;
    SetPassCandidate(receiver, point, false, m_uPassKind);
    return true;
}

bool ZrPlayerTasksComponent::KickFromHands()
{
    if (!m_pPlayer || !m_pTeam || !m_pTargetPlayer)
        return false;
    const ZrVec3 target = ZrPlayerPositionComponent::GetTargetPosition(*m_pTargetPlayer, 1.0f);
    if (!IsFacingPoint(target, CLEAR_PI / 6.0f)) {
        RequestMove(target, 0, true);
        return false;
    }
    m_vTargetPosition = ZrVec3(target.m_fX, target.m_fY, 0.0f);
    m_bTargetIsPosition = false;
    const bool low = ClearPlaneDistance(m_vPosition, target) <= 32.0f &&
                     !m_pTeam->IsPassLaneBlocked(m_pPlayer, target, 0.5f, 0.0f);
    if (low)
        m_vTargetPosition.m_fZ = 0.5f;
    if (!(low ? PassLowToPlayer(false) : PassLoftedToPlayer(false)))
        return false;
    if (ZrPlayerTasksComponent* receiver = m_pTargetPlayer->GetTasksComponent())
        receiver->SetLastPasser(m_pPlayer);
    m_bLoftedPass = !low;
    return true;
}

bool ZrPlayerTasksComponent::RunHoldingBall()
{
    TargetFrame frame;
    if (!m_pPlayer || !MakeFrame(*this, frame))
        return true;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    // 4. Without the ball in his hands his default task.
    if (!ai || ai->GetBallAttachment() != BallInHandsLabel() || frame.m_pBall->GetOwnerPlayer() != m_pPlayer) {
        ChooseDefaultTask(false);
        return true;
    }
    KeepHolderInBox();
    // Caught, play is held until the ball has left his hands.
    if (frame.m_uState != 4 && frame.m_uState != 6)
        return true;
    // 3. The release when it finds a target, else back into his box, then facing the pitch.
    if (FindGoalkeeperRelease()) {
        KickFromHands();
        return true;
    }
    const ZrVec3& own = m_pTeam->GetOwnGoal();
    const f32 s0 = ClearPlaneDistance(frame.m_pPitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE), own);
    const f32 s1 = ClearPlaneDistance(frame.m_pPitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE), own);
    const bool ownFlag = s0 <= s1;
    if (!frame.m_pPitches->IsInsideBox(frame.m_kPitchId, ownFlag, m_vPosition, -3.0f, false)) {
        ZrVec3 spot = frame.m_pPitch->GetSidePoint(ownFlag ? 0u : 1u, ZrPitchInfo::SIDE_PENALTY_SPOT);
        spot.m_fZ = 0.0f;
        const ZrVec3 way(spot.m_fX - m_vPosition.m_fX, spot.m_fY - m_vPosition.m_fY, 0.0f);
        const ZrVec3 attack(m_pTeam->GetAttackedGoal().m_fX - own.m_fX, m_pTeam->GetAttackedGoal().m_fY - own.m_fY,
                            0.0f);
        // Movement mode 7 (backwards) is the execution layer's: a walk towards his goal stands for it.
        if (way.m_fX * attack.m_fX + way.m_fY * attack.m_fY > 0.0f)
            RequestMove(spot, 0, true);
        else
            RequestMove(ZrVec3(own.m_fX, own.m_fY, 0.0f), 0, true);
        return true;
    }
    const ZrVec3 centre(frame.Centre().m_fX, frame.Centre().m_fY, 0.0f);
    if (!IsFacingPoint(centre, CLEAR_PI / 8.0f))
        TurnTowardsPoint(centre);
    return true;
}
