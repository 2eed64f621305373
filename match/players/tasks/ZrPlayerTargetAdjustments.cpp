// ZrPlayerTargetAdjustments: the small steps that adjust an off-ball player's target for the ball's side, the team's
// lines, team-mates, the marked opponent, the offside line and the rules of restarts. Each takes the target in place
// and leaves it as it was when its conditions do not hold or what it needs is missing.
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "match/players/tasks/ZrPlayerTargetFrame.h"

#include "ai/ZrPersonAiComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

using namespace ZrPlayerTargetFrames;

namespace
{
// A target within 10.5 m of the ball goes 10.0 m from it on its own side, or on the opposite side of the ball when
// that point lies outside the pitch.
void KeepRestartDistance(const TargetFrame& frame, ZrVec3& target)
{
    const ZrVec3 ball = frame.Ball();
    if (ZrPitchUtility::DistanceXY(ball, target) >= 10.5f)
        return;
    const ZrVec3 own = AtDistanceFrom(ball, target, 10.0f);
    if (frame.m_pPitches->IsInsidePitch(frame.m_kPitchId, own, 0.0f)) {
        target = own;
        return;
    }
    target = ZrVec3(2.0f * ball.m_fX - own.m_fX, 2.0f * ball.m_fY - own.m_fY, own.m_fZ);
}

// The players of the team in roles 12 to 14 on the pitch.
u32 CountForwards(const ZrTeamComponent& team)
{
    u32 count = 0;
    for (u32 i = 0; i < team.GetPlayerCount(); ++i) {
        const ZrPlayerEntity* player = team.GetPlayer(i);
        const i32 role = RoleOf(player);
        if (ZrTeamComponent::IsOutfieldOnPitch(player) && role >= 12 && role <= 14)
            ++count;
    }
    return count;
}
} // namespace

void ZrPlayerTasksComponent::AdjustTargetForBallWidth(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || StateIn(frame.m_uState, {0, 1, 2, 3, 10, 13, 14, 15, 24, 26, 28, 29}))
        return;
    const f32 centre = frame.Width(frame.Centre());
    ZrVec3 reference = frame.Ball();
    if (frame.m_uState != 4) {
        frame.SetWidth(reference, (frame.Width(reference) + centre) * 0.5f);
    } else if (frame.IsBallFree()) {
        reference = frame.BallReference();
    } else {
        const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer();
        const ZrVec3 forward = owner->GetForward();
        const ZrVec3 at = owner->GetTranslation();
        ZrVec3 ahead(at.m_fX + forward.m_fX * 20.0f, at.m_fY + forward.m_fY * 20.0f, 0.0f);
        frame.Clamp(ahead, 1.0f);
        reference = ZrVec3((reference.m_fX + ahead.m_fX) * 0.5f, (reference.m_fY + ahead.m_fY) * 0.5f, 0.0f);
    }
    const f32 across = frame.Width(reference);
    const bool larger = across > centre;
    u32 ballSide = 2;
    if (std::fabs(across - centre) > 10.0f)
        ballSide = larger == frame.m_pTeam->GetSideFlag() ? 1 : 0;
    const f32 lineA = frame.m_pPitches->GetPitchFloatH(frame.m_kPitchId);
    const f32 lineB = frame.m_pPitches->GetPitchFloatG(frame.m_kPitchId);
    const f32 nearLine = larger ? std::max(lineA, lineB) : std::min(lineA, lineB);
    const f32 q = 100.0f - 100.0f * (std::fabs(centre - across) / frame.PitchWidth()) *
                               g_fGameMatchDebugTargetPositionAdjustForBallWidth;
    const f32 w = frame.Width(target);
    const f32 squeezed = nearLine + (w - nearLine) * q / 100.0f;

    const ZrPlayerPositionComponent* position = PositionOf(GetPlayer());
    const i32 role = RoleOf(GetPlayer());
    const i32 side = position ? position->GetSide() : ZrPlayerPositionComponent::SIDE_CENTRE;
    // A wide player on the ball's side takes the whole squeeze, one on the far side half of it.
    const bool ballsSide = (side == 0 && ballSide == 1) || (side == 1 && (ballSide == 0 || ballSide == 2)) ||
                           side == ZrPlayerPositionComponent::SIDE_CENTRE;
    f32 chosen = w;
    if ((role >= 2 && role <= 6) || (role >= 9 && role <= 11))
        chosen = squeezed;
    else if ((role == 1 || role == 7 || role == 8) || (role >= 12 && role <= 14 && CountForwards(*frame.m_pTeam) == 2))
        chosen = ballsSide ? squeezed : (w + squeezed) * 0.5f;
    const f32 depth = std::min(frame.Depth(target), 50.0f);
    frame.SetWidth(target, centre + (chosen - centre) * (depth / 100.0f + 0.5f));
}

void ZrPlayerTasksComponent::AdjustTargetForOpponentDefence(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || StateIn(frame.m_uState, {0, 1, 2, 3, 10, 29}) || !GetPlayer() ||
        GetPlayer()->GetLine() != LINE_MIDFIELDER || !frame.m_pTeam->GetOpponent())
        return;
    const f32 line = frame.m_pTeam->GetOpponent()->GetLineMean(ZrTeamComponent::MEAN_DEFENCE);
    const f32 goal = frame.Length(frame.m_pTeam->GetAttackedGoal());
    const f32 g = std::fabs(goal - line);
    const f32 keep = 0.15f * g;
    if (std::fabs(frame.Length(target) - line) < keep)
        frame.SetLength(target, line - frame.AttackSign() * keep);
    frame.Clamp(target, 1.0f);
}

void ZrPlayerTasksComponent::AdjustTargetForRestartDistance(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || StateIn(frame.m_uState, {10, 29}))
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrVec3 ball = frame.Ball();
    if (!frame.IsBigPitch()) {
        // The training pitches: out of the width of the own box's goal, and 5 m from the ball in state 45.
        if (frame.m_pPitches->IsInsideBox(frame.m_kPitchId, frame.m_pTeam->GetSideFlag(), target, 0.5f, false) &&
            std::fabs(frame.Width(target) - frame.Width(frame.Centre())) > 13.7f) {
            frame.SetWidth(target, frame.Width(frame.Centre()) + (frame.m_pTeam->GetSideFlag() ? 13.7f : -13.7f));
            return;
        }
        if (frame.m_uState == 45 && ZrPitchUtility::DistanceXY(ball, target) < 5.0f)
            target = AtDistanceFrom(ball, target, 5.0f);
        return;
    }
    const bool inPossession = frame.m_pTeam->IsInPossession();
    const u32 ballZone = frame.Zone(ball);
    const ZrVec3 predicted = player->GetTranslation();
    if (frame.m_uState == 16 || frame.m_uState == 25) {
        // A penalty: 18 m from the goal it is taken at, 10 m from the ball.
        const ZrVec3& goal = inPossession ? frame.m_pTeam->GetAttackedGoal() : frame.m_pTeam->GetOwnGoal();
        const f32 toward = frame.Length(frame.Centre()) >= frame.Length(goal) ? 1.0f : -1.0f;
        if (std::fabs(frame.Length(target) - frame.Length(goal)) < 18.0f)
            frame.SetLength(target, frame.Length(goal) + toward * 18.0f);
        KeepRestartDistance(frame, target);
        return;
    }
    if (!inPossession && StateIn(frame.m_uState, {0, 1, 2, 3, 11, 12, 13, 14, 15, 17, 18, 23, 24, 26, 28})) {
        if (RoleOf(player) != 0 && ballZone == 7 && (frame.Zone(target) == 7 || frame.Zone(predicted) == 7))
            frame.SetLength(target, frame.Length(frame.m_pTeam->GetOwnGoal()) + frame.AttackSign() * 18.0f);
        KeepRestartDistance(frame, target);
        return;
    }
    if (inPossession && StateIn(frame.m_uState, {11, 12, 13, 14, 15, 17, 18, 24, 26, 27, 28, 29}) &&
        player != frame.m_pTeam->GetRestartTaker() && RoleOf(player) != 0) {
        const u32 targetZone = frame.Zone(target);
        const u32 predictedZone = frame.Zone(predicted);
        if ((ballZone == 0 || ballZone == 7) && (targetZone == ballZone || predictedZone == ballZone)) {
            const ZrVec3& goal = ballZone == 0 ? frame.m_pTeam->GetAttackedGoal() : frame.m_pTeam->GetOwnGoal();
            const f32 toward = frame.Length(frame.Centre()) >= frame.Length(goal) ? 1.0f : -1.0f;
            frame.SetLength(target, frame.Length(goal) + toward * 18.0f);
        }
        KeepRestartDistance(frame, target);
    }
}

void ZrPlayerTasksComponent::AdjustTargetForCorner(ZrVec3& target) const
{
    TargetFrame frame;
    if (MakeFrame(*this, frame) && (frame.m_uState == 10 || frame.m_uState == 29))
        frame.Clamp(target, 5.0f);
}

void ZrPlayerTasksComponent::AdjustTargetTowardSpot(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4)
        return;
    const ZrVec3 ball = frame.IsBallFree() ? frame.BallEnd() : frame.Ball();
    if (ZrPitchUtility::DistanceXY(ball, target) >= 10.0f)
        return;
    // The attacked goal's penalty spot: 11 m in front of its centre on the centre line.
    ZrVec3 spot = frame.m_pTeam->GetAttackedGoal();
    frame.SetLength(spot, frame.Length(spot) - frame.AttackSign() * 11.0f);
    frame.SetWidth(spot, frame.Width(frame.Centre()));
    const f32 distance = ZrPitchUtility::DistanceXY(ball, spot);
    if (distance <= 0.0f)
        return;
    const f32 step = std::min(distance * 0.25f, 2.5f);
    target.m_fX += (spot.m_fX - ball.m_fX) / distance * step;
    target.m_fY += (spot.m_fY - ball.m_fY) / distance * step;
    frame.Clamp(target, 3.0f);
}

void ZrPlayerTasksComponent::AdjustTargetForBall(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) ||
        (frame.m_pMatch->GetPreviousState() >= 38 && frame.m_pMatch->GetPreviousState() <= 41) ||
        frame.m_uState == 10 || frame.m_uState == 29)
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const u32 line = player->GetLine();
    const bool inPossession = frame.m_pTeam->IsInPossession();
    const ZrTeamComponent* opponent = frame.m_pTeam->GetOpponent();
    // In possession only a defender whose attack check passes keeps the line here; that check is not built yet, so
    // the step leaves the team with the ball alone.
    if (inPossession)
        return;
    // The marker of the ball's carrier stays with him.
    const ZrPlayerMarkingComponent* marking = ZrPlayerMarkingComponent::FindIn(player);
    if (marking && marking->GetMarkedAttacker() && marking->GetMarkedAttacker() == frame.m_pBall->GetOwnerPlayer())
        return;
    ZrVec3 reference = frame.BallReference();
    if (frame.m_uState != 4 && opponent)
        frame.SetLength(reference, opponent->GetLineMean(ZrTeamComponent::MEAN_DEFENCE));
    const f32 sign = frame.AttackSign();
    const f32 whole = frame.Depth(reference);
    const f32 depth = std::min(whole, 50.0f);
    f32 value = frame.Length(target);
    {
        if (line == LINE_DEFENDER) {
            const u32 zone = frame.Zone(reference);
            const f32 f = zone == 6                ? g_fGameMatchDebugTargetPositionAdjustForBallDefensivelineCross
                          : zone == 5 || zone == 7 ? g_fGameMatchDebugTargetPositionAdjustForBallDefensivelineBox
                                                   : g_fGameMatchDebugTargetPositionAdjustForBallDefensivelineDefault;
            value = frame.Length(reference) - sign * depth * f;
        } else if (line == LINE_MIDFIELDER) {
            value = frame.Length(reference) - sign * whole * 0.1f;
        }
        // Near the own goal the line moves at most the largest shift from the target.
        if (whole < 30.0f) {
            const f32 most = g_fGameMatchDebugTargetPositionAdjustForBallMaxDist;
            value = std::max(frame.Length(target) - most, std::min(frame.Length(target) + most, value));
        }
    }
    // Deeper means nearer the own goal: a smaller length times the attack sign.
    const bool deeperThanTarget = value * sign < frame.Length(target) * sign;
    const bool ballLessDeep = frame.Length(reference) * sign > frame.Length(target) * sign;
    if (deeperThanTarget && (g_bGameMatchDebugTargetPositionAdjustForBall || ballLessDeep))
        frame.SetLength(target, value);
}

void ZrPlayerTasksComponent::AdjustTargetForLastManSafety(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrPlayerEntity* lastMan = frame.m_pTeam->GetSecondLastDefender();
    const ZrPlayerEntity* lastBack = frame.m_pTeam->GetDeepestDefender();
    const u32 previous = frame.m_pMatch->GetPreviousState();
    const i32 role = RoleOf(player);
    if (player->GetLine() != LINE_DEFENDER || !lastBack || StateIn(frame.m_uState, {6, 26, 27, 29}) ||
        (previous >= 38 && previous <= 41) ||
        (role >= 2 && role <= 5 && StateIn(frame.m_uState, {13, 15, 24, 28})))
        return;
    const f32 sign = frame.AttackSign();
    const f32 halfway = frame.Length(frame.Centre());
    const f32 safety = g_fGameMatchDebugTargetPositionAdjustForLastmanSafty;
    // Seen from the own goal: no farther than the safety distance short of the halfway line.
    const auto keepInside = [&](f32 v) { return std::min(v * sign, (halfway - sign * safety) * sign) * sign; };
    const f32 ball = frame.Length(frame.Ball());
    const f32 lastManGap = lastMan ? std::fabs(ball - frame.Length(lastMan->GetTranslation())) : 0.0f;
    const f32 share = g_fGameMatchDebugTargetPositionAdjustForBallDefensivelineAttackOther / 100.0f * 0.3f;
    f32 v = keepInside(frame.Length(target));
    if (player == lastBack || role == 6) {
        const f32 o = std::min(share * lastManGap, 25.0f);
        const f32 line = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE) - sign * o;
        v = std::min(v * sign, line * sign) * sign;
        v = keepInside((frame.Length(target) + v) * 0.5f);
    } else {
        const ZrPlayerTasksComponent* backTasks = lastBack->GetTasksComponent();
        f32 r = frame.Length(backTasks ? backTasks->GetMoveTarget() : lastBack->GetTranslation());
        if (r * sign > halfway * sign)
            r = halfway;
        const f32 o = std::min(lastManGap, 25.0f) * share;
        v = std::max(v * sign, (r + sign * o) * sign) * sign;
        // Room from the team-mate nearest to where he would stand.
        ZrVec3 point = target;
        frame.SetLength(point, v);
        const ZrVec3 at = player->GetTranslation();
        if (const ZrPlayerEntity* mate = frame.m_pTeam->FindNearestPlayer(point, player)) {
            const ZrVec3 mateAt = mate->GetTranslation();
            if (ZrPitchUtility::DistanceXY(mateAt, target) < 5.0f) {
                const f32 dx = at.m_fX - mateAt.m_fX;
                const f32 dy = at.m_fY - mateAt.m_fY;
                const f32 length = std::sqrt(dx * dx + dy * dy);
                const f32 along = length > 0.0f ? (frame.m_bRotated ? dy : dx) / length : 0.0f;
                v = frame.Length(mateAt) + 5.0f * along;
            }
        }
        // The defenders beside the last centre-back in width, one on each side, close up on him in length only.
        const f32 backWidth = frame.Width(lastBack->GetTranslation());
        const ZrPlayerEntity* beside[2] = {nullptr, nullptr};
        f32 best[2] = {999.9f, 999.9f};
        for (u32 i = 0; i < frame.m_pTeam->GetPlayerCount(); ++i) {
            const ZrPlayerEntity* mate = frame.m_pTeam->GetPlayer(i);
            if (!mate || mate == lastBack || !ZrTeamComponent::IsOutfieldOnPitch(mate) ||
                mate->GetLine() != LINE_DEFENDER)
                continue;
            const f32 offset = frame.Width(mate->GetTranslation()) - backWidth;
            const u32 slot = offset > 0.0f ? 0 : 1;
            if (std::fabs(offset) < best[slot]) {
                best[slot] = std::fabs(offset);
                beside[slot] = mate;
            }
        }
        if (player == beside[0] || player == beside[1]) {
            const f32 before = v;
            const f32 centre = frame.Width(frame.Centre());
            const bool sameSide = (frame.Width(target) - centre) * (frame.Width(frame.Ball()) - centre) > 0.0f;
            v = (v + r) * 0.5f + (sameSide ? -sign : sign) * 0.2f * std::fabs(r - before);
        }
    }
    const bool deeperThanBall = v * sign < ball * sign;
    const bool deeperThanTarget = v * sign < frame.Length(target) * sign;
    if (deeperThanBall || deeperThanTarget)
        frame.SetLength(target, v);
}

void ZrPlayerTasksComponent::AdjustTargetForBallCarrier(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4 || !frame.m_pBall->GetOwnerPlayer())
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 forward = player->GetForward();
    const bool ahead = (target.m_fX - at.m_fX) * forward.m_fX + (target.m_fY - at.m_fY) * forward.m_fY > 0.0f;
    if (ahead && IsFacingPoint(*player, frame.m_pBall->GetOwnerPlayer()->GetTranslation(), 0.5235988f) &&
        ZrPitchUtility::DistanceXY(at, frame.Ball()) < 5.0f)
        target = ZrVec3(at.m_fX, at.m_fY, 0.0f);
}

void ZrPlayerTasksComponent::AdjustTargetForLastPair(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4)
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrPlayerEntity* lastMan = frame.m_pTeam->GetSecondLastDefender();
    const ZrPlayerEntity* lastBack = frame.m_pTeam->GetDeepestDefender();
    if (!lastMan || !lastBack || lastMan == lastBack || (player != lastMan && player != lastBack))
        return;
    const f32 ballDepth = frame.Depth(frame.IsBallFree() ? frame.BallEnd() : frame.Ball());
    if (frame.Depth(lastMan->GetTranslation()) > ballDepth || frame.Depth(lastBack->GetTranslation()) > ballDepth)
        return;
    const f32 sign = frame.AttackSign();
    const ZrPlayerMarkingComponent* marking = ZrPlayerMarkingComponent::FindIn(lastMan);
    const bool marks = marking && marking->GetMarkedAttacker();
    f32 value = 0.0f;
    if (!marks && player == lastMan)
        value = frame.Length(lastBack->GetTranslation()) + sign;
    else if (marks && player == lastBack)
        value = frame.Length(lastMan->GetTranslation()) - sign;
    else
        return;
    if (value * sign > frame.Length(target) * sign)
        frame.SetLength(target, value);
}

void ZrPlayerTasksComponent::AdjustTargetForTeammates(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || !StateIn(frame.m_uState, {4, 6, 2, 16, 25, 10, 29, 24, 26}))
        return;
    const ZrPlayerEntity* player = GetPlayer();
    if (frame.m_pTeam->IsInPossession() &&
        (player == frame.m_pTeam->GetKickOffTaker() || player == frame.m_pTeam->GetKickOffReceiver()))
        return;
    const ZrPlayerEntity* mate = frame.m_pTeam->FindNearestPlayer(target, player);
    const ZrPlayerTasksComponent* mateTasks = mate ? mate->GetTasksComponent() : nullptr;
    if (!mateTasks)
        return;
    const ZrVec3& theirs = mateTasks->GetMoveTarget();
    if (ZrPitchUtility::DistanceXY(theirs, target) >= 3.0f)
        return;
    target = AtDistanceFrom(theirs, target, 3.0f);
    frame.Clamp(target, 1.0f);
}

void ZrPlayerTasksComponent::AdjustTargetGoalSide(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState < 5 || frame.m_uState > 29 || frame.m_uState == 6)
        return;
    const ZrPlayerMarkingComponent* marking = ZrPlayerMarkingComponent::FindIn(GetPlayer());
    const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
    if (!marked)
        return;
    const ZrVec3& goal = frame.m_pTeam->GetOwnGoal();
    const ZrVec3 at = marked->GetTranslation();
    const f32 distance = ZrPitchUtility::DistanceXY(at, goal);
    if (distance >= 15.0f)
        return;
    target = distance > 0.0f ? ZrVec3(at.m_fX + (goal.m_fX - at.m_fX) / distance * 0.8f,
                                      at.m_fY + (goal.m_fY - at.m_fY) / distance * 0.8f, 0.0f)
                             : ZrVec3(at.m_fX, at.m_fY, 0.0f);
    AdjustTargetForRestartDistance(target);
    frame.Clamp(target, 1.0f);
}

void ZrPlayerTasksComponent::AdjustTargetForLines(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4)
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const bool inPossession = frame.m_pTeam->IsInPossession();
    if (!inPossession && frame.Depth(player->GetTranslation()) > frame.Depth(frame.Ball()))
        return;
    const ZrTeamComponent* opponent = frame.m_pTeam->GetOpponent();
    const f32 defence = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE);
    const f32 midfield = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD);
    const f32 attack = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_ATTACK);
    const ZrVec3& goal = frame.m_pTeam->GetOwnGoal();
    ZrVec3 u(target.m_fX - goal.m_fX, target.m_fY - goal.m_fY, target.m_fZ - goal.m_fZ);
    const f32 size = std::sqrt(u.m_fX * u.m_fX + u.m_fY * u.m_fY + u.m_fZ * u.m_fZ);
    if (size <= 0.0f)
        return;
    u = ZrVec3(u.m_fX / size, u.m_fY / size, u.m_fZ / size);
    const f32 h = 0.5f * std::fabs(midfield - defence);
    const f32 length = frame.Length(target);
    f32 r = 0.0f;
    f32 test = 0.0f;
    if (player->GetLine() == LINE_DEFENDER) {
        r = defence;
        u = ZrVec3(-u.m_fX, -u.m_fY, -u.m_fZ);
        test = std::fabs(midfield - length);
    } else if (player->GetLine() == LINE_MIDFIELDER && !inPossession) {
        const ZrPlayerMarkingComponent* marking = ZrPlayerMarkingComponent::FindIn(player);
        if ((marking && marking->GetMarkedAttacker()) || !opponent)
            return;
        const f32 reach = 1.1f * std::fabs(opponent->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD) - defence);
        r = midfield;
        if (std::fabs(length - attack) > reach) {
            frame.SetLength(target, attack - frame.Length(u) * reach);
            return;
        }
        if (std::fabs(length - defence) > reach) {
            frame.SetLength(target, defence + frame.Length(u) * reach);
            return;
        }
        test = std::fabs(defence - length);
    } else {
        return;
    }
    if (test < h) {
        frame.SetLength(target, (length + r) * 0.5f + 0.5f * frame.Length(u));
        frame.SetWidth(target, frame.Width(target) + 0.5f * frame.Width(u));
        target.m_fZ += 0.5f * u.m_fZ;
        frame.Clamp(target, 1.0f);
    }
}

void ZrPlayerTasksComponent::AdjustTargetForLineStep(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || !frame.IsBigPitch())
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrTeamComponent* opponent = frame.m_pTeam->GetOpponent();
    const u32 previous = frame.m_pMatch->GetPreviousState();
    if (player->GetLine() != LINE_DEFENDER || frame.m_pTeam->HasSweeper() || frame.m_pTeam->IsInPossession() ||
        !opponent || StateIn(frame.m_uState, {6, 10, 11, 13, 14, 15, 24, 26, 27, 28, 29}) ||
        (previous >= 38 && previous <= 41))
        return;
    const f32 sign = frame.AttackSign();
    const f32 ballDepth = frame.Depth(frame.Ball());
    const f32 targetDepth = frame.Depth(target);
    bool found = false;
    f32 reference = 0.0f;
    // The first opponent in the own half, not deeper than the ball and deeper than the target.
    for (u32 i = 0; i < opponent->GetPlayerCount() && !found; ++i) {
        const ZrPlayerEntity* other = opponent->GetPlayer(i);
        if (!ZrTeamComponent::IsOutfieldOnPitch(other))
            continue;
        const ZrVec3 at = other->GetTranslation();
        const u32 zone = frame.Zone(at);
        if (zone >= 4 && frame.Depth(at) >= ballDepth && frame.Depth(at) < targetDepth) {
            reference = frame.Length(at) - sign;
            found = true;
        }
    }
    if (!found) {
        const ZrPlayerEntity* advanced = opponent->GetMostAdvancedPlayer();
        if (!advanced)
            return;
        reference = frame.Length(advanced->GetTranslation());
    }
    const f32 referenceDepth = std::fabs(reference - frame.Length(frame.m_pTeam->GetOwnGoal()));
    if (targetDepth < referenceDepth - 2.0f && (referenceDepth < ballDepth - 10.0f || frame.m_uState != 4))
        frame.SetLength(target, reference);
}

void ZrPlayerTasksComponent::AdjustTargetForAttackingThird(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return;
    const ZrVec3 ball = frame.Ball();
    if (frame.m_uState == 4 && frame.Zone(frame.IsBallFree() ? frame.BallEnd() : ball) <= 2) {
        const i32 role = RoleOf(GetPlayer());
        const f32 share = (role == 1 || (role >= 8 && role <= 11)) ? 0.5f
                          : (role == 7 || (role >= 12 && role <= 14)) ? 0.75f
                                                                       : 0.0f;
        if (share <= 0.0f)
            return;
        ZrVec3 spot = frame.m_pTeam->GetAttackedGoal();
        frame.SetLength(spot, frame.Length(spot) - frame.AttackSign() * 11.0f);
        frame.SetWidth(spot, frame.Width(frame.Centre()));
        const ZrVec3& from = GetMoveTarget();
        target.m_fX += (spot.m_fX - from.m_fX) * share;
        target.m_fY += (spot.m_fY - from.m_fY) * share;
        frame.Clamp(target, 3.0f);
    } else if (frame.m_uState == 24) {
        // A lane kept free in front of a direct free kick.
        const ZrVec3& goal = frame.m_pTeam->GetAttackedGoal();
        ZrVec3 lane = AtDistanceFrom(ball, goal, 10.5f);
        const f32 centre = frame.Width(frame.Centre());
        frame.SetWidth(lane, frame.Width(lane) + (frame.Width(ball) >= centre ? 2.5f : -2.5f));
        if (std::fabs(frame.Width(target) - frame.Width(lane)) < 5.0f &&
            std::fabs(frame.Length(target) - frame.Length(lane)) < 3.0f)
            frame.SetWidth(target, frame.Width(target) + (frame.Width(target) >= centre ? -5.0f : 5.0f));
    }
}

void ZrPlayerTasksComponent::AdjustTargetForMarkedBallPlayer(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return;
    const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer();
    const ZrPlayerMarkingComponent* marking = ZrPlayerMarkingComponent::FindIn(GetPlayer());
    if (!owner || !marking || marking->GetMarkedAttacker() != owner || !owner->GetTasksComponent() ||
        owner->GetTasksComponent()->GetTeam() != frame.m_pTeam->GetOpponent())
        return;
    const ZrVec3 at = owner->GetTranslation();
    const f32 from = GetPlayer()->GetLine() == LINE_DEFENDER ? frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE)
                                                             : frame.Length(marking->GetMarkingPoint());
    const f32 d = std::fabs(frame.Length(at) - from);
    const ZrVec3 guard = AtDistanceFrom(at, frame.m_pTeam->GetOwnGoal(), d * 0.67f);
    target = ZrVec3((target.m_fX + guard.m_fX) * 0.5f, (target.m_fY + guard.m_fY) * 0.5f, 0.0f);
}

void ZrPlayerTasksComponent::AdjustTargetForHoldingMidfield(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4)
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrTeamComponent* opponent = frame.m_pTeam->GetOpponent();
    const bool inPossession = frame.m_pTeam->IsInPossession();
    const f32 sign = frame.AttackSign();
    const ZrPlayerMarkingComponent* marking = ZrPlayerMarkingComponent::FindIn(player);
    const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
    // The marked opponent's position 0.4 m towards the own goal.
    const auto goalSideOf = [&](const ZrPlayerEntity* other) {
        const ZrVec3 at = other->GetTranslation();
        return AtDistanceFrom(at, frame.m_pTeam->GetOwnGoal(), 0.4f);
    };
    const f32 defence = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE);
    if (player == frame.m_pTeam->GetHoldingMidfielder()) {
        const ZrPlayerEntity* lastMan = frame.m_pTeam->GetSecondLastDefender();
        const ZrPlayerEntity* lastBack = frame.m_pTeam->GetDeepestDefender();
        const ZrPlayerEntity* theirLast = opponent ? opponent->GetSecondLastDefender() : nullptr;
        const ZrVec3 reference = lastBack ? lastBack->GetTranslation()
                                 : lastMan ? lastMan->GetTranslation()
                                           : frame.Ball();
        const f32 o = lastMan && theirLast ? std::fabs(frame.Length(lastMan->GetTranslation()) -
                                                       frame.Length(theirLast->GetTranslation())) *
                                                 g_fGameMatchDebugTargetPositionAdjustForDefmidSafty / 100.0f
                                           : 0.0f;
        // The sub-cases in the order they are described: the guard of the last centre-back without the ball, the
        // guard of the defence line with it (its length first, then the width, then the room from a team-mate).
        if (!inPossession) {
            const f32 guardLine = frame.Length(reference) + sign * o;
            ZrVec3 guard = reference;
            frame.SetLength(guard, guardLine);
            if (marked)
                guard = goalSideOf(marked);
            const f32 toBall = std::fabs(frame.Length(frame.Ball()) - frame.Length(target));
            const f32 toGuard = std::fabs(frame.Length(player->GetTranslation()) - guardLine);
            if (toBall > 2.0f * toGuard)
                target = ZrVec3((target.m_fX + guard.m_fX) * 0.5f, (target.m_fY + guard.m_fY) * 0.5f, 0.0f);
            else if (guardLine * sign < frame.Length(target) * sign)
                frame.SetLength(target, guardLine);
        } else {
            const f32 guardLine = defence + sign * o;
            if (guardLine * sign < frame.Length(target) * sign)
                frame.SetLength(target, guardLine);
            frame.SetWidth(target,
                           (frame.Width(target) + frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_WIDTH)) * 0.5f);
            if (const ZrPlayerEntity* mate = frame.m_pTeam->FindNearestPlayer(target, player)) {
                const ZrVec3 at = mate->GetTranslation();
                if (ZrPitchUtility::DistanceXY(at, target) < 5.0f)
                    target = AtDistanceFrom(at, target, 5.0f);
            }
        }
        return;
    }
    // The other midfielders without the ball, the ball deeper than they are, keep in front of the defence.
    if (player->GetLine() != LINE_MIDFIELDER || inPossession ||
        frame.Depth(frame.Ball()) >= frame.Depth(player->GetTranslation()))
        return;
    const f32 lineDepth = std::fabs(defence - frame.Length(frame.m_pTeam->GetOwnGoal()));
    if (frame.Depth(target) >= 1.3f * lineDepth)
        return;
    const f32 front = defence + sign * 0.3f * lineDepth;
    const f32 other = marked ? frame.Length(goalSideOf(marked)) : front;
    frame.SetLength(target, (front + other) * 0.5f);
}

void ZrPlayerTasksComponent::AdjustTargetForDefenderSpacing(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4)
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const i32 role = RoleOf(player);
    if (role < 1 || role > 5)
        return;
    using namespace ZrMatchPlayerStates;
    const bool inPossession = frame.m_pTeam->IsInPossession();
    const f32 s = std::fabs(frame.Length(frame.m_pTeam->GetOwnGoal()) - frame.Length(target)) *
                      g_fGameMatchDebugTargetPositionAdjustForDefenderSpacingWidthMultiplier +
                  g_fGameMatchDebugTargetPositionAdjustForDefenderSpacingWidthMin +
                  (inPossession ? g_fGameMatchDebugTargetPositionAdjustForDefenderSpacingWidthExtra : 0.0f);
    const ZrPlayerEntity* lastMan = frame.m_pTeam->GetSecondLastDefender();
    const f32 band = 0.67f * std::fabs(frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD) -
                                       frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE));
    const f32 playerDepth = frame.Depth(player->GetTranslation());
    const f32 entryWidth = frame.Width(target);
    // The nearest defender to the target on each side of it in width (greater, smaller).
    const ZrPlayerEntity* neighbours[2] = {nullptr, nullptr};
    f32 best[2] = {999.9f, 999.9f};
    for (u32 i = 0; i < frame.m_pTeam->GetPlayerCount(); ++i) {
        const ZrPlayerEntity* mate = frame.m_pTeam->GetPlayer(i);
        if (!mate || mate == player || !ZrTeamComponent::IsOutfieldOnPitch(mate) || mate->GetLine() != LINE_DEFENDER)
            continue;
        const ZrPlayerTasksComponent* tasks = mate->GetTasksComponent();
        const ZrFsmStateBase* state = tasks ? tasks->GetCurrentFsmState() : nullptr;
        if (state == &Task(TASK_GETTING_UP) || state == &Task(TASK_FALLING) || state == &Task(TASK_PROTEST) ||
            state == &Task(TASK_STUMBLING))
            continue;
        const ZrVec3 at = mate->GetTranslation();
        const bool nearLastMan =
            lastMan && std::fabs(frame.Length(at) - frame.Length(lastMan->GetTranslation())) <= band;
        if (!nearLastMan && frame.Depth(at) > playerDepth)
            continue;
        const f32 width = frame.Width(at) - entryWidth;
        if (width == 0.0f)
            continue;
        const u32 slot = width > 0.0f ? 0 : 1;
        const f32 distance = ZrPitchUtility::DistanceXY(at, target);
        if (distance < best[slot]) {
            best[slot] = distance;
            neighbours[slot] = mate;
        }
    }
    if (neighbours[0] && neighbours[1]) {
        frame.SetWidth(target,
                       (frame.Width(neighbours[0]->GetTranslation()) + frame.Width(neighbours[1]->GetTranslation())) *
                           0.5f);
    } else if (neighbours[0] || neighbours[1]) {
        const ZrPlayerEntity* neighbour = neighbours[0] ? neighbours[0] : neighbours[1];
        const ZrVec3 at = neighbour->GetTranslation();
        const f32 distance = ZrPitchUtility::DistanceXY(at, target);
        if (distance < s - 3.0f)
            target = AtDistanceFrom(at, target, s - 3.0f);
        else if (distance > s + 3.0f)
            target = AtDistanceFrom(at, target, s + 3.0f);
        const f32 ball = frame.Width(frame.Ball());
        const f32 side = frame.Width(at) - frame.Width(target);
        if ((side > 0.0f && ball < frame.Width(target)) || (side < 0.0f && ball > frame.Width(target)))
            frame.SetWidth(target, (ball + entryWidth) * 0.5f);
    }
    if (!inPossession) {
        const ZrPlayerMarkingComponent* marking = ZrPlayerMarkingComponent::FindIn(player);
        const ZrPlayerEntity* marked = marking ? marking->GetMarkedAttacker() : nullptr;
        if (marked && marked != frame.m_pBall->GetOwnerPlayer() &&
            std::fabs(frame.Width(target) - frame.Width(frame.Ball())) < s)
            frame.SetWidth(target, (frame.Width(target) + frame.Width(marked->GetTranslation())) * 0.5f);
    }
}

void ZrPlayerTasksComponent::AdjustTargetForForwardSpacing(ZrVec3& target) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4)
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrTeamComponent* opponent = frame.m_pTeam->GetOpponent();
    const f32 sign = frame.AttackSign();
    const f32 goal = frame.Length(frame.m_pTeam->GetAttackedGoal());
    const f32 halfway = frame.Length(frame.Centre());
    const ZrVec3 ball = frame.Ball();
    if (player->GetLine() == ZrPlayerEntity::LINE_ATTACKER && opponent) {
        const ZrVec3& own = GetMoveTarget();
        const f32 e = std::fabs(frame.Length(own) - goal);
        const f32 dropBack = g_fGameMatchDebugAttackerPercentageDropback * 0.005f *
                             std::fabs(frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_DEFENCE) -
                                       opponent->GetLineMean(ZrTeamComponent::MEAN_DEFENCE));
        const ZrPlayerPositionComponent* position = PositionOf(player);
        const ZrPlayerEntity* nearest = position && position->GetNearestMate()
                                            ? ZrRttiKindCast<ZrPlayerEntity>(position->GetNearestMate())
                                            : nullptr;
        for (u32 i = 0; i < frame.m_pTeam->GetPlayerCount(); ++i) {
            const ZrPlayerEntity* mate = frame.m_pTeam->GetPlayer(i);
            if (!mate || mate == player || !ZrTeamComponent::IsOutfieldOnPitch(mate) ||
                mate->GetLine() != ZrPlayerEntity::LINE_ATTACKER || !mate->GetTasksComponent())
                continue;
            const ZrVec3& theirs = mate->GetTasksComponent()->GetMoveTarget();
            if (std::fabs(frame.Width(theirs) - frame.Width(own)) > 8.0f)
                continue;
            if (std::fabs(frame.Length(theirs) - goal) <= std::fabs(frame.Length(own) - goal)) {
                frame.SetLength(target, frame.Length(theirs) - sign * dropBack);
                continue;
            }
            // The deeper of the ball and the opponent's last man, no deeper than the halfway line; the room from the
            // recorded nearest team-mate belongs to this branch (the drop behind an advanced one is already apart).
            const ZrPlayerEntity* theirLast = opponent->GetSecondLastDefender();
            f32 r = frame.Length(ball);
            if (theirLast && std::fabs(frame.Length(theirLast->GetTranslation()) - goal) > std::fabs(r - goal))
                r = frame.Length(theirLast->GetTranslation());
            if (r * sign < halfway * sign)
                r = halfway;
            frame.SetLength(target, (frame.Length(target) + r) * 0.5f);
            const ZrPlayerTasksComponent* nearestTasks = nearest ? nearest->GetTasksComponent() : nullptr;
            if (nearestTasks &&
                std::fabs(frame.Width(nearestTasks->GetMoveTarget()) - frame.Width(target)) < 0.3f * e) {
                const f32 away = frame.Width(target) >= frame.Width(nearest->GetTranslation()) ? 1.0f : -1.0f;
                frame.SetWidth(target, frame.Width(target) + away * 0.15f * e);
            }
        }
        const u32 ballZone = frame.Zone(ball);
        if (frame.m_pTeam->IsInPossession() && ballZone <= 1 &&
            std::fabs(frame.Length(target) - frame.Length(ball)) > std::fabs(frame.Length(ball) - goal))
            frame.SetLength(target, (frame.Length(target) + frame.Length(ball)) * 0.5f);
    }
    // The offside pull-back of every line: the team's offside test widened by a stride, its line kept a metre off.
    f32 gait = 0.0f;
    GetGaitFactor(gait);
    const f32 stride = gait + 3.0f;
    if (PullTargetOnside(target, stride, 1.0f)) {
        const ZrVec3 at = player->GetTranslation();
        if (ZrPitchUtility::DistanceXY(at, target) < stride)
            target = AtDistanceFrom(at, target, stride);
    }
    frame.Clamp(target, 1.0f);
}

void ZrPlayerTasksComponent::AdjustTargetInOpponentBox(ZrVec3& target)
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame) || frame.m_uState != 4)
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const ZrVec3 at = player->GetTranslation();
    if (frame.Zone(at) != 0)
        return;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(player);
    // Standing is the animation speed of none (the AI's own standing query is its private affair).
    if (ai && ai->GetAnimationSpeedIndex() != ZrPersonAiComponent::SPEED_NONE) {
        const ZrVec3& moveTarget = GetMoveTarget();
        const f32 toMoveTarget = ZrPitchUtility::DistanceXY(at, moveTarget);
        if (toMoveTarget < 3.0f && ZrPitchUtility::DistanceXY(target, moveTarget) < toMoveTarget)
            target = ZrVec3(moveTarget.m_fX, moveTarget.m_fY, target.m_fZ);
        return;
    }
    const ZrVec3 reference = frame.IsBallFree() ? frame.BallEnd() : frame.Ball();
    const ZrVec3& goal = frame.m_pTeam->GetAttackedGoal();
    const f32 toReference = ZrPitchUtility::DistanceXY(at, reference);
    const f32 toGoal = ZrPitchUtility::DistanceXY(at, goal);
    const bool marked = GetMarkedBy() != nullptr;
    // On the line from the reference through him, the given distance beyond him.
    const auto beyond = [&](f32 distance) { return AtDistanceFrom(reference, at, toReference + distance); };
    const auto awayFromGoal = [&] { return AtDistanceFrom(goal, at, toGoal * 1.4f); };
    const auto halfWay = [&] {
        return ZrVec3((at.m_fX + reference.m_fX) * 0.5f, (at.m_fY + reference.m_fY) * 0.5f, target.m_fZ);
    };
    const f32 markedStep = 10.0f - std::min(toReference, 7.0f);
    // The draw's lowest bit and its remainder by 4 are those of the generator's number: 100 is a multiple of 4.
    const i32 draw = RandomPercent();
    if (toReference < 64.0f) {
        target = (draw & 1) ? beyond(marked ? markedStep : toReference) : awayFromGoal();
        return;
    }
    switch (draw % 4) {
    case 0:
        target = awayFromGoal();
        break;
    case 1:
        target = beyond(toReference);
        break;
    case 2:
        target = halfWay();
        break;
    default:
        target = marked ? beyond(markedStep) : halfWay();
        break;
    }
}

void ZrPlayerTasksComponent::AdjustTargetForHoldingLine(ZrVec3& target)
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return;
    const ZrPlayerEntity* player = GetPlayer();
    const u32 previous = frame.m_pMatch->GetPreviousState();
    if (player->GetLine() != LINE_DEFENDER || StateIn(frame.m_uState, {10, 13, 15, 24, 26, 27, 28, 29}) ||
        (previous >= 38 && previous <= 41))
        return;
    const ZrTeamComponent* opponent = frame.m_pTeam->GetOpponent();
    const f32 sign = frame.AttackSign();
    const f32 own = frame.Length(frame.m_pTeam->GetOwnGoal());
    // The carrier, else the opponent's designated player's meeting point with the free ball, else the ball.
    ZrVec3 reference = frame.Ball();
    if (const ZrPlayerEntity* owner = frame.m_pBall->GetOwnerPlayer()) {
        reference = owner->GetTranslation();
    } else if (ZrPlayerEntity* designated = opponent ? opponent->GetReceiver() : nullptr) {
        ZrVec3 meeting;
        f32 when = 0.0f;
        if (opponent->GetControlEstimate(designated, meeting, when))
            reference = meeting;
    }
    const f32 dr = frame.Depth(reference);
    const f32 dp = frame.Depth(player->GetTranslation());
    f32 w = own + sign * 0.67f * dr;
    if (const ZrPlayerEntity* advanced = opponent ? opponent->GetMostAdvancedPlayer() : nullptr) {
        const f32 depth = 0.67f * frame.Depth(advanced->GetTranslation());
        if (depth < 0.67f * dr && 1.1f * depth < dr)
            w = own + sign * depth;
    }
    const f32 length = frame.Length(target);
    const f32 midfield = frame.m_pTeam->GetLineMean(ZrTeamComponent::MEAN_MIDFIELD);
    const f32 midfieldDepth = std::fabs(midfield - own);
    f32 v = length;
    if (frame.m_uState == 6) {
        // The own goalkeeper holds the ball: out of the own third the line steps up to the midfield's.
        if (frame.Zone(target) <= 4) {
            v = midfield - sign * 0.33f * midfieldDepth;
            SetSpeedIndex(2);
        }
    } else if (dp < 0.67f * dr || dp > 0.9f * dr) {
        v = w;
    } else if (std::min(std::fabs(length - midfield), std::fabs(length - frame.Length(reference))) < 0.25f * dp) {
        v = midfield - sign * 0.25f * midfieldDepth;
    }
    const i32 role = RoleOf(player);
    if (role >= 3 && role <= 5 && frame.m_pTeam->IsInPossession() && frame.m_uState != 6)
        v = frame.Length(reference) + (own - frame.Length(reference)) * 0.25f;
    frame.SetLength(target, (length + v) * 0.5f);
    AdjustTargetForRestartDistance(target);
}

bool ZrPlayerTasksComponent::PullTargetOnside(ZrVec3& target, f32 bias, f32 margin, bool keepOnsideRun,
                                              f32 ownBias) const
{
    TargetFrame frame;
    if (!MakeFrame(*this, frame))
        return false;
    const ZrPlayerEntity* player = GetPlayer();
    if (!frame.m_pTeam->IsOffsideTarget(player, target, bias))
        return false;
    // A player onside in open play keeps his run beyond the line: the ball may be played to him before he arrives.
    if (keepOnsideRun && frame.m_uState == 4 &&
        !frame.m_pTeam->IsOffsideTarget(player, player->GetTranslation(), ownBias))
        return false;
    // The offside tests and the line run along x, the full pitch's length.
    frame.m_pTeam->ClampToOffsideLine(target.m_fX, margin);
    return true;
}
