// ZrPassTerms: the shared terms of the pass ratings.
#include "match/passing/ZrPassTerms.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include <algorithm>
#include <cmath>

namespace ZrPassTerms
{
namespace
{
bool IsAction(const ZrPlayerEntity* player, const char* name)
{
    return Action(player) == ZrLabel8(name);
}
} // namespace

//-----------------------------------------------------------------------------
// The frame
//-----------------------------------------------------------------------------

Frame::Frame(const ZrTeamComponent& team) : m_kTeam(team)
{
    m_pOpponents = team.GetOpponent();
    m_pMatch = team.Match();
    m_pPitches = ZrPitchUtility::Instance();
    m_bSide = team.GetSideFlag();
    m_kGoal = team.GetAttackedGoal();
    m_kOwnGoal = team.GetOwnGoal();
    if (m_pMatch) {
        m_kPitchId = m_pMatch->GetPitchId();
        m_uState = m_pMatch->GetMatchState();
        m_bSmallPitch = m_pMatch->HasPitch();
    }
}

u32 Frame::Zone(const ZrVec3& point) const
{
    return m_pPitches ? m_pPitches->GetPitchZone(m_kPitchId, m_bSide, point) : 4u;
}

bool Frame::IsInsidePitch(const ZrVec3& point, f32 margin) const
{
    return m_pPitches && m_pPitches->IsInsidePitch(m_kPitchId, point, margin);
}

bool Frame::IsInsideAnyBox(const ZrVec3& point, f32 margin) const
{
    return m_pPitches && m_pPitches->IsInsideAnyBox(m_kPitchId, point, margin, false);
}

i32 Frame::Setting(u32 kind) const
{
    i32 integer = 0;
    f32 percent = 0.0f;
    return m_kTeam.GetTacticValue(kind, integer, percent);
}

f32 Frame::PitchCentreX() const
{
    return m_pPitches ? m_pPitches->GetPitchCenterX(m_kPitchId) : 0.0f;
}

f32 Frame::PitchCentreY() const
{
    return m_pPitches ? m_pPitches->GetPitchCenterY(m_kPitchId) : 0.0f;
}

f32 Frame::PitchWidth() const
{
    return m_pPitches ? std::fabs(m_pPitches->GetPitchFloatG(m_kPitchId) - m_pPitches->GetPitchFloatH(m_kPitchId))
                      : 0.0f;
}

f32 Frame::AttackLine() const
{
    return m_kTeam.GetAttackGoalLine();
}

//-----------------------------------------------------------------------------
// The small reads
//-----------------------------------------------------------------------------

ZrPlayerTasksComponent* Tasks(const ZrPlayerEntity* player)
{
    return player ? player->GetTasksComponent() : nullptr;
}

const ZrPersonAnimationComponent* Animation(const ZrPlayerEntity* player)
{
    return player ? ZrPersonAnimationComponent::FindIn(player) : nullptr;
}

u32 Line(const ZrPlayerEntity* player)
{
    return player ? player->GetLine() : 5u;
}

bool IsOffPitchLine(u32 line)
{
    return line == 4 || line == 5 || line == 6;
}

ZrLabel8 Action(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = player ? ZrPlayerEntity::GetPlayerAiComponent(player) : nullptr;
    return ai ? ai->GetCurrentAction() : ZrLabel8();
}

bool HasBallAtFeet(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = player ? ZrPlayerEntity::GetPlayerAiComponent(player) : nullptr;
    return ai && ai->GetBallAttachment() == ZrPlayerTasksComponent::BallLabel();
}

bool HasBallInHands(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = player ? ZrPlayerEntity::GetPlayerAiComponent(player) : nullptr;
    return ai && ai->GetBallAttachment() == ZrPlayerTasksComponent::BallInHandsLabel();
}

bool IsHeader(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsHeaderAnimation();
}

bool IsStanding(const ZrPlayerEntity* player)
{
    const ZrPersonAnimationComponent* animation = Animation(player);
    return animation && animation->IsStanding();
}

bool IsTurning(const ZrPlayerEntity* player)
{
    const ZrPersonAnimationComponent* animation = Animation(player);
    return animation && animation->IsTurning();
}

bool IsTurnAction(const ZrPlayerEntity* player)
{
    const ZrLabel8 action = Action(player);
    return action == ZrLabel8("TURN90LEFT") || action == ZrLabel8("TURN90RIGHT") ||
           action == ZrLabel8("TURN180LEFT") || action == ZrLabel8("TURN180RIGHT");
}

bool IsClosingIn(const ZrPlayerEntity* player, f32 seconds)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsOpponentClosingIn(seconds);
}

bool IsCloseBehind(const ZrPlayerEntity* player, f32 seconds)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsOpponentCloseBehind(seconds);
}

bool IsOpponentAhead(const ZrPlayerEntity* player, f32 seconds)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsOpponentAhead(seconds);
}

bool IsInAttackingMood(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->GetAttackingMood();
}

bool IsBusy(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsBusyTurning();
}

f32 MovementSpeedValue(const ZrPlayerEntity* player)
{
    f32 value = 0.4f;
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    if (tasks)
        tasks->GetGaitFactor(value);
    return value;
}

bool HasFirstTeamOrder(const ZrPlayerEntity* player)
{
    (void)player;
    return false;
}

bool HasDribbleWish(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsTimerSet(ZrPlayerTasksComponent::TIMER_DRIBBLE);
}

bool IsFallPending(const ZrPlayerEntity* player)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsTimerSet(ZrPlayerTasksComponent::TIMER_FALL_PENDING);
}

bool Faces(const ZrPlayerEntity* player, const ZrVec3& point, f32 angle)
{
    return player && ZrPlayerTasksComponent::IsFacingPoint(*player, point, angle);
}

f32 SignedAngle(const ZrPlayerEntity* player, const ZrVec3& point)
{
    return player ? ZrPlayerTasksComponent::GetPlaneAngleToPoint(*player, point) : 0.0f;
}

f32 AbsAngle(const ZrPlayerEntity* player, const ZrVec3& point)
{
    return std::fabs(SignedAngle(player, point));
}

f32 Distance(const ZrVec3& a, const ZrVec3& b)
{
    return ZrPitchUtility::DistanceXY(a, b);
}

ZrVec3 Position(const ZrPlayerEntity* player)
{
    return player ? player->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

bool IsTaskState(const ZrPlayerEntity* player, u32 taskState)
{
    const ZrPlayerTasksComponent* tasks = Tasks(player);
    return tasks && tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::ETaskState(taskState)));
}

const ZrPlayerEntity* NearestOpponent(const Frame& frame, const ZrVec3& point, f32& distance)
{
    const ZrPlayerEntity* nearest =
        frame.m_pOpponents ? frame.m_pOpponents->FindNearestPlayer(point, nullptr) : nullptr;
    distance = nearest ? Distance(nearest->GetTranslation(), point) : 999.9f;
    return nearest;
}

bool IsLaneBlocked(const Frame& frame, const ZrPlayerEntity* passer, const ZrVec3& point, f32 factor, f32 reach)
{
    return frame.m_kTeam.IsPassLaneBlocked(passer, point, factor, reach);
}

bool IsReverseLaneBlocked(const Frame& frame, const ZrPlayerEntity* passer, const ZrVec3& point, f32 factor,
                          f32 reach)
{
    return frame.m_pOpponents && frame.m_pOpponents->IsPassLaneBlocked(passer, point, factor, reach);
}

const ZrPlayerEntity* LastLinePlayer(const ZrTeamComponent* team)
{
    return team ? team->GetSecondLastDefender() : nullptr;
}

f32 GainBeyondLastDefender(const Frame& frame, const ZrVec3& point)
{
    const ZrPlayerEntity* defender = LastLinePlayer(frame.m_pOpponents);
    if (!defender)
        return 0.0f;
    const ZrVec3 at = defender->GetTranslation();
    const f32 line = frame.AttackLine();
    const bool rotated = frame.m_pMatch && frame.m_pMatch->IsPitchRotated();
    const f32 pointLength = rotated ? point.m_fY : point.m_fX;
    const f32 defenderLength = rotated ? at.m_fY : at.m_fX;
    return std::fabs(line - defenderLength) - std::fabs(line - pointLength) - 0.125f * Distance(point, at);
}

f32 TargetDepth(const Frame& frame, const ZrVec3& point)
{
    const ZrPlayerEntity* own = LastLinePlayer(&frame.m_kTeam);
    const ZrPlayerEntity* their = LastLinePlayer(frame.m_pOpponents);
    if (!own || !their)
        return 50.0f;
    const f32 gap = std::fabs(own->GetTranslation().m_fX - their->GetTranslation().m_fX);
    if (gap <= 0.0f)
        return 50.0f;
    return 100.0f * std::fabs(own->GetTranslation().m_fX - point.m_fX) / gap;
}

bool CountCorridorOpponents(const Frame& frame, const ZrVec3& point, f32 width, u32& count)
{
    count = 0;
    const ZrPitchInfo* pitch = frame.m_pPitches ? frame.m_pPitches->FindPitch(frame.m_kPitchId) : nullptr;
    if (!frame.m_pOpponents || !pitch)
        return false;
    // The attacked side's block: side 1 for a side flag that is set.
    const u32 side = frame.m_bSide ? 1u : 0u;
    const ZrVec3& a = pitch->GetSidePoint(side, ZrPitchInfo::SIDE_BOX_RIGHT_LINE);
    const ZrVec3& b = pitch->GetSidePoint(side, ZrPitchInfo::SIDE_BOX_LEFT_LINE);
    const ZrVec3 direction = frame.m_kTeam.GetAttackDirection();
    const f32 width2 = width * width;
    const u32 n = frame.m_pOpponents->GetPlayerCount();
    for (u32 i = 0; i < n; ++i) {
        const ZrPlayerEntity* opponent = frame.m_pOpponents->GetPlayer(i);
        if (!opponent || IsOffPitchLine(Line(opponent)) || Line(opponent) > 3)
            continue;
        const ZrVec3 at = opponent->GetTranslation();
        const f32 ax = at.m_fX - point.m_fX;
        const f32 ay = at.m_fY - point.m_fY;
        if (ax * direction.m_fX + ay * direction.m_fY < 0.0f)
            continue;
        // Inside the wedge from the point to both corners, whichever way the corners are ordered.
        const f32 crossA = (a.m_fX - point.m_fX) * ay - (a.m_fY - point.m_fY) * ax;
        const f32 crossB = (b.m_fX - point.m_fX) * ay - (b.m_fY - point.m_fY) * ax;
        if ((crossA > 0.0f && crossB > 0.0f) || (crossA < 0.0f && crossB < 0.0f))
            continue;
        if (ax * ax + ay * ay <= width2)
            ++count;
    }
    return true;
}

//-----------------------------------------------------------------------------
// The terms
//-----------------------------------------------------------------------------

void ScoreTargetDepth(const ZrTeamComponent& team, const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver,
                      f32& score, const ZrVec3& point)
{
    const Frame frame(team);
    f32 h = 0.0f;
    const ZrPlayerEntity* marker = NearestOpponent(frame, point, h);
    const f32 m = Distance(Position(receiver), point);
    const f32 t = Distance(Position(passer), point);
    const bool facesTarget = Faces(receiver, point, DEG45) && !IsTurning(receiver);
    const bool closeMarker =
        marker && h < 1.2f * m + 1.5f && (Faces(marker, point, DEG45) || !Faces(receiver, point, DEG45));
    const bool blocked = IsLaneBlocked(frame, passer, point, 1.0f, t);
    f32 d = TargetDepth(frame, point);
    if (IsClosingIn(receiver, 1.0f))
        d *= 1.1f;
    if (IsClosingIn(receiver, 0.5f))
        d *= 1.2f;
    if (IsCloseBehind(receiver, 0.67f))
        d *= 1.5f;
    if (d > 90.0f) {
        score += 50.0f;
    } else if (d > 75.0f) {
        if (blocked)
            score -= 100.0f;
        if (h > 1.25f * m)
            score += 10.0f;
        score += 10.0f;
    } else if (d > 60.0f) {
        if (!facesTarget)
            score -= 30.0f;
        if (blocked)
            score -= 150.0f;
        if (h < 1.1f * m)
            score -= 50.0f;
        if (h > 1.25f * m)
            score += 20.0f;
        score -= 25.0f;
        if (closeMarker)
            score -= 50.0f;
    } else if (d > 33.0f) {
        if (!(t >= 3.0f && facesTarget))
            score -= 50.0f;
        if (blocked)
            score -= 250.0f;
        if (h < 1.25f * m)
            score -= 250.0f;
        if (h > 1.5f * m)
            score += 60.0f;
        score -= d + 100.0f;
        if (closeMarker)
            score -= 500.0f;
    } else {
        if (!(t >= 3.0f && facesTarget))
            score = REJECT;
        if (blocked)
            score = REJECT;
        if (h < 1.25f * m)
            score -= 500.0f;
        if (h > 1.5f * m)
            score += 60.0f;
        score -= d + 250.0f;
        if (closeMarker)
            score = REJECT;
    }
}

void ScoreFreeForwardTarget(const ZrPlayerEntity* player, const ZrTeamComponent& team, f32& score,
                            const ZrVec3& point)
{
    const Frame frame(team);
    const ZrVec3 at = Position(player);
    const f32 c = Distance(at, point);
    const f32 gx = frame.m_kGoal.m_fX;
    if (!(std::fabs(point.m_fX - gx) + c / 4.0f < std::fabs(at.m_fX - gx)) || !(AbsAngle(player, point) < DEG60))
        return;
    static const f32 factors[8] = {0.1f, 0.15f, 0.25f, 0.33f, 0.33f, 0.33f, 0.67f, 0.8f};
    const u32 zone = frame.Zone(point);
    const f32 factor = factors[zone < 8 ? zone : 4];
    if (IsLaneBlocked(frame, player, point, factor, c))
        return;
    const ZrPlayerEntity* mate = team.FindNearestPlayer(point, nullptr);
    f32 opponent = 0.0f;
    NearestOpponent(frame, point, opponent);
    if (mate && Distance(mate->GetTranslation(), point) < 0.9f * opponent)
        score += 25.0f;
}

void ApplyTeamTactics(f32& score, const ZrVec3& point, const ZrTeamComponent& team, const ZrPlayerEntity* passer)
{
    const Frame frame(team);
    const ZrVec3 at = Position(passer);
    const f32 a = std::fabs(at.m_fX - frame.m_kGoal.m_fX);
    const f32 b = std::fabs(point.m_fX - frame.m_kGoal.m_fX);
    const f32 g = Distance(at, point);
    const f32 gx = std::fabs(at.m_fX - point.m_fX);
    const i32 mentality = frame.Setting(SETTING_MENTALITY);
    if (mentality > 2)
        score *= a > b ? 1.2f : 0.8f;
    else if (mentality < 2)
        score *= a > b ? 0.8f : 1.2f;
    switch (frame.Setting(SETTING_PASSING_TYPE)) {
    case 2:
        if (gx < 18.0f)
            score *= 0.6f;
        if (gx > 30.0f)
            score *= 1.5f;
        break;
    case 1:
        score *= a > b ? 1.2f : 0.8f;
        break;
    case 0:
        if (g < 18.0f)
            score *= 1.5f;
        if (g > 30.0f)
            score *= 0.6f;
        break;
    default:
        break;
    }
}

void ScoreWideTargetNearBox(f32& score, const ZrTeamComponent& team, const ZrVec3& point,
                            const ZrPlayerEntity* player)
{
    const Frame frame(team);
    if (frame.Zone(point) != 1 || !(std::fabs(point.m_fY - frame.PitchCentreY()) > 15.0f))
        return;
    score += 25.0f;
    if (Faces(player, point, DEG45))
        score += 75.0f;
    const ZrPlayerEntity* last = LastLinePlayer(frame.m_pOpponents);
    const f32 line = frame.AttackLine();
    if (last && std::fabs(line - point.m_fX) < std::fabs(line - last->GetTranslation().m_fX))
        score += 50.0f;
}

void ApplyReceiverStateTerms(const ZrPlayerEntity* receiver, f32& score)
{
    // A rejection ends the term: what follows must not lift it off -999.9.
    const ZrPersonAnimationComponent* animation = Animation(receiver);
    if (IsTaskState(receiver, ZrMatchPlayerStates::TASK_WAIT_PASS) || (animation && animation->IsFalling())) {
        score = REJECT;
        return;
    }
    if (IsStanding(receiver))
        score -= 25.0f;
    if (IsTurning(receiver))
        score -= 100.0f;
    if (IsAction(receiver, "SLOWRUN") || IsAction(receiver, "WALK") || IsAction(receiver, "RUN"))
        score += 25.0f;
    if (animation && animation->IsMovingSidewaysOrBackward())
        score -= 10.0f;
}

namespace
{
void LadderL1(f32& score, f32 x)
{
    const f32 a = std::fabs(x);
    if (a > DEG80)
        score = REJECT;
    else if (a > DEG60)
        score -= 40.0f;
    else if (a > DEG30)
        score += 80.0f;
    else
        score += 160.0f;
}
void LadderL2(f32& score, f32 x)
{
    const f32 a = std::fabs(x);
    if (a > DEG80)
        score -= a * 100.0f;
    else if (a > DEG60)
        score -= a * 50.0f;
    else
        score += 150.0f;
}
} // namespace

void ScorePassAngle(f32& score, bool freeAngle, const ZrPlayerEntity* passer, f32 angle, f32 length)
{
    f32 x = angle;
    if ((IsStanding(passer) || IsTurning(passer)) && HasBallAtFeet(passer)) {
        const f32 a = std::fabs(x);
        if (a <= DEG45 || a >= DEG90)
            x *= 0.5f;
        else
            x += x > 0.0f ? -DEG45 : DEG45;
    }
    // The pass animation chosen is the AI's current action while it plays one.
    const ZrLabel8 pass = Action(passer);
    if (pass == ZrLabel8("PASS_RIGHT_SIDE")) {
        LadderL1(score, x + 1.1781f);
    } else if (pass == ZrLabel8("PASS_LEFT_SIDE")) {
        LadderL1(score, x - 1.1781f);
    } else if (pass == ZrLabel8("PASS_FORWARD")) {
        // The animation's side is not kept: the right-footed form.
        LadderL1(score, x - DEG45);
    } else if (pass == ZrLabel8("PASS_BACKWARD")) {
    } else if (pass == ZrLabel8("PASS_BACKWARD_HEEL")) {
        if (freeAngle)
            LadderL1(score, x);
        else if (std::fabs(x) > DEG150 && length < 10.0f)
            score = REJECT;
        else
            LadderL2(score, x);
    } else if (IsHeader(passer)) {
        score += std::fabs(x) > DEG120 ? -250.0f : 100.0f;
    } else if (freeAngle) {
        LadderL1(score, x);
    } else if (std::fabs(x) > DEG150 && length < 10.0f) {
        score -= 75.0f;
    } else {
        LadderL2(score, x);
    }
}

void ScoreReceiverFacing(const ZrPlayerEntity* player, f32& score, f32 angle, f32 distance)
{
    if (!IsTurnAction(player))
        score += 50.0f;
    const f32 a = std::fabs(angle);
    if (a > DEG150 && distance < 10.0f) {
        score -= 10.0f;
        return;
    }
    if (a > DEG80)
        score = -40.0f;
    else if (a > DEG60)
        score -= 20.0f;
    else if (a > DEG30)
        score += 40.0f;
    else
        score += 80.0f;
}

void ScoreTargetSpace(bool strict, f32& score, const ZrTeamComponent& team, const ZrPlayerEntity* passer,
                      const ZrPlayerEntity* receiver, bool side, f32 length, const ZrVec3& point, f32 weight)
{
    const Frame frame(team);
    if (frame.m_uState == 27)
        return;
    const f32 w = weight;
    f32 unscaled = 0.0f;
    const ZrPlayerEntity* nearest = NearestOpponent(frame, point, unscaled);
    const ZrVec3 p = Position(passer);
    const f32 dPass = Distance(p, point);
    const f32 dRecv = Distance(Position(receiver), point);
    const bool backward = std::fabs(p.m_fX - frame.m_kGoal.m_fX) < std::fabs(point.m_fX - frame.m_kGoal.m_fX);
    const bool tackling = IsTaskState(nearest, ZrMatchPlayerStates::TASK_WAIT_SLIDING_TACKLE);
    const ZrPlayerEntity* ownLast = LastLinePlayer(&team);
    const ZrPlayerEntity* theirLast = LastLinePlayer(frame.m_pOpponents);
    f32 depth = 50.0f;
    if (ownLast && theirLast) {
        const f32 gap = std::fabs(ownLast->GetTranslation().m_fX - theirLast->GetTranslation().m_fX);
        if (gap > 0.0f)
            depth = 100.0f * std::fabs(ownLast->GetTranslation().m_fX - p.m_fX) / gap;
    }
    // Step 3: the nearest opponent's distance scaled.
    f32 dT = unscaled;
    if (nearest && SignedAngle(nearest, point) > DEG60)
        dT *= 1.2f;
    if (depth < 33.0f)
        dT *= 0.33f;
    else if (depth < 50.0f)
        dT *= 0.5f;
    else if (depth > 80.0f)
        dT *= 1.25f;
    else if (depth > 67.0f)
        dT *= 0.95f;
    if (Line(passer) == 0 && depth > 67.0f)
        dT *= 2.5f;
    if (!Faces(receiver, p, DEG45))
        dT *= 0.8f;
    // Step 4: the lines.
    const ZrPlayerTasksComponent* receiverTasks = Tasks(receiver);
    const ZrPlayerTasksComponent* passerTasks = Tasks(passer);
    const u32 receiverLine = Line(receiver);
    if ((receiverLine <= 1 || receiverLine == 3) && receiverTasks &&
        !receiverTasks->IsLineOutnumbered(point.m_fX, receiverTasks->GetAttackingMood()))
        score += receiverLine == 3 ? -25.0f * w : 50.0f * w;
    const u32 passerLine = Line(passer);
    if ((passerLine == 2 || passerLine == 3) && passerTasks &&
        passerTasks->IsLineOutnumbered(point.m_fX, passerTasks->GetAttackingMood()))
        score -= passerLine == 2 ? 10.0f * w : 20.0f * w;
    // Step 5: the receiver's freedom.
    if (receiverTasks && !receiverTasks->GetMarkedBy())
        score += 125.0f * w;
    if (nearest && AbsAngle(receiver, nearest->GetTranslation()) > DEG60 && AbsAngle(nearest, point) > DEG60)
        score += 50.0f * w;
    // A failure rejects in strict mode and costs its penalty otherwise.
    bool failed = false;
    const auto fail = [&](f32 penalty) {
        if (strict) {
            score = REJECT;
            failed = true;
        } else {
            score -= penalty * w;
        }
    };
    if (dT < 3.0f || length > (strict ? 3.0f : 5.0f) * dT) {
        fail(50.0f);
        if (failed)
            return;
    }
    // The zone of X for the side the rating names (the team's own in every caller).
    const u32 zone = frame.m_pPitches ? frame.m_pPitches->GetPitchZone(frame.m_kPitchId, side, point) : 4u;
    f32 s = dT - dRecv / 2.0f;
    f32 lo = 2.0f, hi = 10.0f, m = 1.0f;
    if (zone == 0) {
        lo = 1.0f;
        hi = 5.0f;
        m = 0.1f;
    } else if (zone <= 2) {
        lo = 1.5f;
        hi = 8.0f;
        m = zone == 1 ? 0.25f : 0.5f;
    } else if (zone >= 6) {
        lo = 2.5f;
        hi = 15.0f;
        m = zone == 6 ? 1.5f : 2.0f;
    }
    s = std::min(std::max(s, lo), hi);
    const f32 q = (0.1f * s) * (0.1f * s);
    switch (zone) {
    case 0:
        score += 50.0f * s * w + 10.0f * q * w;
        break;
    case 1:
        score += -5.0f * w + 50.0f * s * w + 10.0f * q * w + (tackling ? 100.0f * w : 0.0f);
        break;
    case 2:
        score += -10.0f * w + 30.0f * s * w + 7.5f * q * w + (tackling ? 150.0f * w : 0.0f);
        break;
    case 6:
        score += -50.0f * w + 10.0f * s * w + 2.0f * q * w + (tackling ? 500.0f * w : 0.0f);
        break;
    case 7:
        score += -100.0f * w + 5.0f * s * w + q * w + (tackling ? 500.0f * w : 0.0f);
        break;
    default:
        score += -25.0f * w + 25.0f * s * w + 5.0f * q * w + (tackling ? 250.0f * w : 0.0f);
        break;
    }
    if (strict)
        m *= 2.0f;
    bool contested = false;
    if (unscaled < length / 4.0f + m) {
        contested = true;
        fail(150.0f);
        if (failed)
            return;
    }
    if (dRecv > length || (backward && contested)) {
        fail(50.0f);
        if (failed)
            return;
    }
    if (frame.m_bSmallPitch)
        s *= 2.5f;
    switch (zone) {
    case 0:
        score += 50.0f * w + 25.0f * s * w;
        break;
    case 1:
        score += 25.0f * w + 20.0f * s * w;
        if (contested)
            score -= 25.0f * w;
        break;
    case 2:
        score += 15.0f * s * w;
        if (contested)
            score -= 40.0f * w;
        break;
    case 6:
        score += 5.0f * s * w;
        if (IsClosingIn(receiver, dPass / 20.0f + 0.5f))
            score -= 100.0f * w;
        if (IsCloseBehind(passer, dPass / 30.0f))
            score -= 50.0f * w;
        break;
    case 7:
        score += s;
        if (IsClosingIn(receiver, dPass / 20.0f + 0.67f))
            score -= 250.0f * w;
        if (IsCloseBehind(passer, dPass / 20.0f))
            score -= 100.0f * w;
        break;
    default:
        score += 10.0f * s * w;
        if (IsClosingIn(passer, dPass / 20.0f + 0.33f))
            score -= 75.0f * w;
        if (IsCloseBehind(passer, dPass / 40.0f))
            score -= 33.0f * w;
        break;
    }
}

void ScoreWideTarget(const ZrPlayerEntity* player, f32& score, const ZrTeamComponent& team, const ZrVec3& point)
{
    const Frame frame(team);
    const u32 role = player ? player->GetRole() : 0u;
    f32 f = 1.0f;
    if (role == 1 || role == 7)
        f = 1.2f;
    else if (role == 2 || role == 8)
        f = 1.05f;
    const u32 zone = frame.Zone(point);
    if (zone == 1)
        f *= 1.25f;
    else if (zone == 2)
        f *= 1.1f;
    if (!frame.IsInsidePitch(point, -10.0f))
        score += f * 50.0f * 1.1f;
    if (!frame.IsInsidePitch(point, -20.0f))
        score += f * 50.0f * 1.05f;
}

void ScoreDribbleWishAndLines(const ZrTeamComponent& team, f32& score, const ZrPlayerEntity* player)
{
    const Frame frame(team);
    const ZrVec3 at = Position(player);
    const u32 zone = frame.Zone(at);
    const u32 line = Line(player);
    const bool wish = HasDribbleWish(player);
    if (zone <= 1 && (line == 2 || line == 3) && wish)
        score *= 0.5f;
    else if (zone >= 2 && zone <= 4 && line == 2 && wish)
        score *= 0.5f;
    const f32 a = frame.AttackLine();
    const ZrPlayerEntity* last = LastLinePlayer(frame.m_pOpponents);
    if (!last)
        return;
    const f32 lastDistance = std::fabs(a - last->GetTranslation().m_fX);
    const f32 own = std::fabs(a - at.m_fX);
    if (!(own < lastDistance))
        return;
    score -= 25.0f;
    if (!Faces(player, frame.m_kGoal, DEG30) && !Faces(player, ZrVec3(a, at.m_fY, 0.0f), DEG30))
        return;
    score -= 25.0f;
    const ZrPlayerEntity* advanced = team.GetMostAdvancedPlayer();
    if (advanced && std::fabs(a - advanced->GetTranslation().m_fX) < own)
        score -= 50.0f;
    const ZrPlayerEntity* mate = team.FindNearestPlayer(frame.m_kGoal, player);
    if (mate && std::fabs(a - mate->GetTranslation().m_fX) > lastDistance)
        score -= 50.0f;
}

void ScoreTargetTowardGoal(const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, f32& score, f32 angle,
                           const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrVec3 r = Position(receiver);
    const ZrVec3 toGoal(frame.m_kGoal.m_fX - r.m_fX, frame.m_kGoal.m_fY - r.m_fY, frame.m_kGoal.m_fZ - r.m_fZ);
    const f32 d = std::sqrt(toGoal.SquaredLength());
    const f32 cP = AbsAngle(passer, frame.m_kGoal);
    const f32 cR = AbsAngle(receiver, frame.m_kGoal);
    const f32 g = std::fabs(angle);
    const bool typeOne = frame.Setting(SETTING_PASSING_TYPE) == 1;
    if (cP < DEG30) {
        if (g > DEG90) {
            score -= 50.0f + 0.3f * d;
            return;
        }
        if (cR > DEG60) {
            score -= 25.0f + 0.3f * d;
            return;
        }
    } else if (cP >= DEG60) {
        score -= 0.3f * d;
        return;
    } else {
        if (g > DEG90) {
            if (cR > DEG60)
                score -= 50.0f;
            else if (typeOne)
                score += 80.0f;
        }
        if (cR > DEG90) {
            score -= 50.0f + 0.3f * d;
            return;
        }
    }
    if (typeOne)
        score += 80.0f;
    score -= 0.3f * d;
}

void ScoreTargetNearOpponentLine(const ZrPlayerEntity* player, f32& score, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrPlayerEntity* last = LastLinePlayer(frame.m_pOpponents);
    if (!last)
        return;
    const f32 x = Position(player).m_fX;
    const f32 span = std::fabs(frame.AttackLine() - x);
    if (span <= 0.0f)
        return;
    // The reference line is the opposing last-line player's.
    const f32 p = 100.0f * std::fabs(last->GetTranslation().m_fX - x) / span;
    if (p < 10.0f)
        score += 100.0f;
    else if (p < 25.0f)
        score += 50.0f;
    else if (p < 40.0f)
        score += 25.0f;
    else if (p < 60.0f)
        score += 10.0f;
}

void ScoreCorridorAhead(const ZrTeamComponent& team, const ZrPlayerEntity* player, bool f1, bool f2, f32& score)
{
    const Frame frame(team);
    const ZrVec3 at = Position(player);
    const u32 zone = frame.Zone(at);
    f32 k = 1.0f;
    f32 r = 0.0f;
    if (zone <= 2) {
        r = 0.67f * std::fabs(at.m_fX - frame.m_kGoal.m_fX);
    } else if (zone <= 4) {
        if (IsClosingIn(player, 1.0f))
            return;
        r = 20.0f;
        k = 0.67f;
    } else {
        return;
    }
    u32 count = 0;
    if (!CountCorridorOpponents(frame, at, r, count))
        return;
    if (!f1) {
        if (count == 0)
            score += 50.0f * k;
        else if (f2)
            score -= 50.0f * k;
    } else if (count == 0) {
        if (f2)
            score = REJECT;
        else
            score -= 250.0f * k;
    }
}

void ScoreCounterPassRunners(const ZrPlayerEntity* passer, f32& score, const ZrPlayerEntity* receiver,
                             const ZrTeamComponent& team)
{
    const Frame frame(team);
    if (!frame.m_pOpponents)
        return;
    const f32 gx = frame.m_kGoal.m_fX;
    const f32 passerX = std::fabs(Position(passer).m_fX - gx);
    const f32 receiverX = std::fabs(Position(receiver).m_fX - gx);
    i32 a = 0;
    i32 b = 0;
    const u32 n = frame.m_pOpponents->GetPlayerCount();
    for (u32 i = 0; i < n; ++i) {
        const ZrPlayerEntity* opponent = frame.m_pOpponents->GetPlayer(i);
        if (!opponent || IsOffPitchLine(Line(opponent)))
            continue;
        const f32 x = std::fabs(opponent->GetTranslation().m_fX - gx);
        if (x < passerX)
            ++a;
        if (x < receiverX)
            ++b;
    }
    const i32 k = b - a;
    if (k >= 4)
        score += 100.0f;
    else if (k == 1)
        score -= 50.0f;
    else if (k <= 0)
        score = REJECT;
}

void ScorePassLength(const ZrPlayerEntity* passer, bool lead, f32& score, f32 length, const ZrPlayerEntity* receiver,
                     const ZrTeamComponent& team)
{
    const Frame frame(team);
    const f32 L = length;
    const bool e = IsBusy(receiver);
    const ZrPlayerTasksComponent* passerTasks = Tasks(passer);
    if (IsCloseBehind(passer, 0.5f) && L < 20.0f)
        score += 50.0f;
    if (passerTasks && passerTasks->AllowsBallAction(ZrLabel8("RUN")) && L < 10.0f)
        score -= 50.0f;
    const f32 sq = ZrPitchUtility::SquaredDistanceXY(Position(passer), frame.m_kGoal);
    bool byZone = lead;
    if (sq < 450.0f) {
        score -= 0.1f * sq;
        byZone = true;
    }
    const bool sprinting = IsAction(receiver, "SPRINT");
    if (!byZone) {
        const bool standingWithBall = IsStanding(passer) && HasBallAtFeet(passer);
        if (L < 4.0f) {
            if (e)
                score -= 500.0f;
            score -= 500.0f;
            if (sprinting)
                score = REJECT;
        } else if (L < 8.0f) {
            score -= e ? 500.0f : 250.0f;
        } else if (L < 16.0f) {
            score += e ? -100.0f : 100.0f;
        } else if (L < 32.0f) {
            score += 160.0f;
            if (standingWithBall)
                score -= 50.0f;
        } else if (L < 64.0f) {
            score += 100.0f;
            if (standingWithBall)
                score -= 50.0f;
        } else {
            score = -50.0f;
        }
    } else {
        const u32 zone = frame.Zone(Position(receiver));
        if (zone <= 1) {
            if (L < 2.0f) {
                if (e)
                    score = REJECT;
                score += 50.0f;
            } else if (L < 4.0f) {
                if (e)
                    score = REJECT;
                score += 150.0f;
            } else if (L < 8.0f) {
                score += (e ? -250.0f : 0.0f) + 250.0f - 5.0f * L;
            } else if (L < 15.0f) {
                score += (e ? -100.0f : 0.0f) + 220.0f - 5.0f * L;
            } else if (L < 20.0f) {
                score += 50.0f - 5.0f * L;
            } else if (L < 35.0f) {
                score -= 100.0f;
            } else {
                score = REJECT;
            }
        } else if (zone == 2) {
            if (L < 4.0f) {
                if (e)
                    score = REJECT;
                score += L < 2.0f ? 50.0f : 150.0f;
            } else if (L < 15.0f) {
                score += (e ? -100.0f : 0.0f) + 200.0f - 5.0f * L;
            } else if (L < 20.0f) {
                score += 40.0f - 5.0f * L;
            } else if (L < 35.0f) {
                score += 40.0f;
            } else {
                score = REJECT;
            }
        } else if (zone <= 4) {
            if (L < 4.0f) {
                if (e)
                    score = REJECT;
                score -= 10.0f;
            } else if (L < 15.0f) {
                score += (e ? -100.0f : 0.0f) + 250.0f - 5.0f * L;
            } else if (L < 25.0f) {
                score += 180.0f - 5.0f * L;
            } else if (L < 35.0f) {
                score += 50.0f;
            } else {
                score = REJECT;
            }
        } else {
            if (L < 8.0f) {
                score += (e ? -500.0f : 0.0f) + 100.0f - 5.0f * L;
            } else if (L < 15.0f) {
                score += (e ? -250.0f : 0.0f) + 220.0f - 5.0f * L;
            } else if (L < 20.0f) {
                score += 200.0f - 5.0f * L;
            } else if (L < 35.0f) {
                score += 50.0f;
            } else if (L < 50.0f) {
                score -= 50.0f;
            } else {
                score = REJECT;
            }
        }
        if (sprinting)
            score *= 0.5f;
    }
    const i32 type = frame.Setting(SETTING_PASSING_TYPE);
    if (type == 2) {
        if (L < 12.0f)
            score -= 500.0f;
        if (L > 30.0f)
            score += 150.0f;
    } else if (type == 0 && frame.m_uState == 4) {
        if (L < 12.0f)
            score += 50.0f;
        if (L > 20.0f)
            score -= 10.0f * L;
    }
}

void ScoreOffsideRisk(const ZrTeamComponent& team, bool flag, f32& score, const ZrVec3& point,
                      const ZrVec3& second)
{
    const Frame frame(team);
    f32 m = -50.0f;
    const bool beyond = team.GetOffsideMargin(point, m);
    if (beyond) {
        score -= 25.0f;
        const ZrPlayerEntity* last = LastLinePlayer(frame.m_pOpponents);
        if (last) {
            if (frame.Zone(last->GetTranslation()) >= 4)
                m = std::fabs(point.m_fX - frame.PitchCentreX());
            else
                m = std::fabs(point.m_fX - last->GetTranslation().m_fX);
        }
        if (m > 0.5f)
            score -= 25.0f;
        if (m > 2.5f)
            score -= 100.0f;
        if (m > 5.0f)
            score -= 250.0f;
        if (m > 10.0f)
            score -= 500.0f;
        return;
    }
    if (m > -5.0f)
        score += 25.0f;
    f32 m2 = -50.0f;
    if (team.GetOffsideMargin(second, m2)) {
        const f32 k = flag ? 5.0f : 2.5f;
        score += flag ? 50.0f : 25.0f;
        if (m2 > 1.0f)
            score += 10.0f * k;
        if (m2 > 2.5f)
            score += 10.0f * k;
        if (m2 > 5.0f)
            score += 10.0f * k;
    }
}

void ScoreReturnPassPenalty(const ZrPlayerEntity* player, f32& score, const ZrTeamComponent& team)
{
    const Frame frame(team);
    if (frame.m_uState != 45 && player && team.GetLastPasser() == player)
        score -= 75.0f;
}

void ScorePassDirection(const ZrTeamComponent& team, bool lead, f32& score, const ZrPlayerEntity* player)
{
    const Frame frame(team);
    const ZrVec3 at = Position(player);
    const f32 c = AbsAngle(player, ZrVec3(frame.m_kGoal.m_fX, at.m_fY, frame.m_kGoal.m_fZ));
    if (c < DEG60) {
        if (!IsOpponentAhead(player, 1.0f))
            score += 10.0f;
        score += lead ? 50.0f : 25.0f;
    } else if (c < DEG90) {
        if (!IsOpponentAhead(player, 1.0f))
            score -= 10.0f;
        score -= lead ? 25.0f : 10.0f;
    } else if (c > DEG120) {
        score -= lead ? 250.0f : 125.0f;
    }
}

bool IsFacingAttackedGoal(const ZrTeamComponent& team, const ZrPlayerEntity* player)
{
    const ZrVec3& goal = team.GetAttackedGoal();
    return AbsAngle(player, ZrVec3(goal.m_fX, goal.m_fY, 0.0f)) <= DEG60;
}

void ScorePointAdvance(const ZrTeamComponent& team, bool flag, f32& score, const ZrPlayerEntity* player,
                       const ZrVec3& point)
{
    const Frame frame(team);
    const ZrVec3 at = Position(player);
    const f32 A = frame.AttackLine();
    const f32 a = std::fabs(at.m_fX - frame.m_kGoal.m_fX);
    const f32 b = std::fabs(point.m_fX - frame.m_kGoal.m_fX);
    const f32 d = Distance(at, point);
    const bool counter = team.IsCounterAttackOrdered();
    const f32 k = counter ? 2.5f : 1.0f;
    const bool typeOne = frame.Setting(SETTING_PASSING_TYPE) == 1;
    const bool mood = IsInAttackingMood(player);
    const ZrPlayerEntity* theirLast = LastLinePlayer(frame.m_pOpponents);
    const ZrPlayerEntity* ownLast = LastLinePlayer(&team);
    if (!counter && theirLast && ownLast &&
        std::fabs(theirLast->GetTranslation().m_fX - A) < std::fabs(point.m_fX - A)) {
        const ZrPlayerEntity* advanced = team.GetMostAdvancedPlayer();
        f32 F = 0.0f;
        const f32 ownX = ownLast->GetTranslation().m_fX;
        if (advanced && std::fabs(advanced->GetTranslation().m_fX - A) < std::fabs(point.m_fX - A)) {
            const f32 span = std::fabs(ownX - advanced->GetTranslation().m_fX);
            F = span > 0.0f ? 100.0f * std::fabs(advanced->GetTranslation().m_fX - point.m_fX) / span : 0.0f;
        }
        const f32 gap = std::fabs(ownX - theirLast->GetTranslation().m_fX);
        const f32 O = gap > 0.0f ? 100.0f * std::fabs(theirLast->GetTranslation().m_fX - point.m_fX) / gap : 0.0f;
        if (F < 33.0f) {
            if (O > 33.0f)
                score -= 250.0f;
            else if (O > 25.0f)
                score -= 100.0f;
            else if (O > 10.0f)
                score += 20.0f;
            else
                score += 80.0f;
            score += typeOne ? 80.0f : -20.0f;
        } else if (F < 67.0f) {
            if (O > 67.0f)
                score -= 150.0f;
            else if (O > 33.0f)
                score += 25.0f;
            else
                score += 100.0f;
            score += typeOne ? 40.0f : -20.0f;
        } else {
            score += typeOne ? 40.0f : -80.0f;
            score -= 50.0f;
        }
    }
    const u32 zone = frame.Zone(point);
    const bool free = frame.m_uState == 45 || frame.m_uState == 4;
    if (b < a - d / 4.0f) {
        f32 g = a - b;
        if (zone == 0) {
            score += 50.0f * k + (mood ? 10.0f * k : 0.0f) + (typeOne ? 80.0f : 0.0f);
        } else if (zone <= 2) {
            score += 40.0f * k + (mood ? 25.0f * k : 0.0f) + (typeOne ? 80.0f : 0.0f);
        } else if (zone <= 5) {
            score += 25.0f * k + (mood ? 10.0f * k : 0.0f) + (typeOne ? 40.0f : 0.0f);
        } else {
            score += 25.0f * k;
        }
        if (flag) {
            if (frame.m_bSmallPitch)
                g *= 10.0f;
            g = std::min(g, 20.0f);
            score += 2.5f * g * k;
        }
        if (!free)
            score += 2.0f * g;
    } else if (b < a + d / 4.0f) {
        f32 g = a - b;
        if (!IsClosingIn(player, 1.0f))
            score -= 50.0f;
        if (mood)
            score -= 50.0f;
        score -= 25.0f;
        if (flag) {
            if (frame.m_bSmallPitch)
                g *= 5.0f;
            g = std::min(g, 25.0f);
            score += g;
        }
        if (!free)
            score += g;
    } else {
        if (!IsClosingIn(player, 0.3f))
            score -= 50.0f;
        score -= 60.0f;
        if (mood)
            score -= 60.0f;
        if (zone >= 2 && zone <= 5) {
            const f32 f = zone == 5 ? 5.0f : 2.5f;
            score -= f * d;
            if (IsCloseBehind(player, d / 50.0f))
                score -= f * d;
            if (IsClosingIn(player, d / 25.0f))
                score -= f * d;
        } else if (zone >= 6) {
            score -= 10.0f * d;
            if (IsCloseBehind(player, d / 50.0f) || IsClosingIn(player, d / 25.0f))
                score = REJECT;
        }
    }
}

void ScoreRolesAndZones(f32& score, const ZrPlayerEntity* passer, const ZrPlayerEntity* receiver, bool side,
                        const ZrVec3& point, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrPitchUtility* pitches = frame.m_pPitches;
    const auto zoneOf = [&](const ZrVec3& p) {
        return pitches ? pitches->GetPitchZone(frame.m_kPitchId, side, p) : 4u;
    };
    const f32 d = Distance(Position(passer), point);
    const f32 ry = frame.PitchCentreY();
    const bool near = std::fabs(point.m_fY - ry) < 15.0f;
    const bool far = std::fabs(point.m_fY - ry) > 20.0f;
    const bool m = IsInAttackingMood(passer);
    const bool wish = HasDribbleWish(passer);
    const u32 passerZone = zoneOf(Position(passer));
    const u32 passerLine = Line(passer);
    if (passerZone <= 2) {
        if ((passerLine == 1 || passerLine == 3) && m)
            score -= 25.0f;
        else if (passerLine == 2)
            score += wish ? -25.0f : 25.0f;
    } else if (passerZone <= 4) {
        if (passerLine <= 2)
            score += wish ? -25.0f : 25.0f;
        else if (passerLine == 3)
            score += wish ? -25.0f : 50.0f;
    } else if (passerLine == 2 || passerLine == 3) {
        score += wish ? -25.0f : 25.0f;
    }
    const u32 zone = zoneOf(point);
    const u32 receiverLine = Line(receiver);
    if (zone <= 1) {
        if (receiverLine == 2) {
            score += m ? 25.0f : 10.0f;
            score += far ? 25.0f : -25.0f;
        } else if (receiverLine == 3) {
            score += m ? 50.0f : 25.0f;
            score += far ? -25.0f : 25.0f;
        }
    } else if (zone <= 4) {
        if (receiverLine == 1) {
            if (!IsCloseBehind(passer, d / 25.0f))
                score -= 50.0f;
            score += m ? -25.0f : 10.0f;
            score += far ? 25.0f : -25.0f;
        } else if (receiverLine == 2) {
            score += m ? 50.0f : 25.0f;
            score += far ? 25.0f : -25.0f;
        } else if (receiverLine == 3) {
            score += m ? -10.0f : 10.0f;
        }
    } else if (zone <= 6) {
        if (receiverLine <= 1) {
            score += IsClosingIn(passer, d / 25.0f) ? -25.0f : -50.0f;
            score += far ? 25.0f : -25.0f;
        } else if (receiverLine <= 3) {
            score += IsClosingIn(passer, d / 25.0f) ? 50.0f : -50.0f;
        }
    } else {
        score -= 100.0f;
    }
    // The formation options of the passer are not kept yet: only the team's setting decides.
    const i32 attackingZone = frame.Setting(SETTING_ATTACKING_ZONE);
    if (attackingZone == 2)
        score += far ? 50.0f : -50.0f;
    else if (attackingZone == 1)
        score += near ? 50.0f : -50.0f;
    ZrVec3 spot(0.0f, 0.0f, 0.0f);
    if (passer && team.GetFormationSpot(passer, spot))
        score += team.FindNearestPlayer(spot, nullptr) == receiver ? 50.0f : -50.0f;
}

void ScorePredictedBallOutOfPlay(f32& score, const ZrPlayerEntity* player, const ZrTeamComponent& team)
{
    const Frame frame(team);
    const ZrBallEntity* ball = frame.m_pMatch ? frame.m_pMatch->GetBall() : nullptr;
    if (!ball || ball->GetOwnerPlayer() || !player)
        return;
    // The team keeps no reception estimate for the player yet: the ball's position, time 1 s.
    const ZrVec3 start = ball->GetTranslation();
    const ZrVec3 forward = player->GetForward();
    const ZrVec3 end(start.m_fX + forward.m_fX, start.m_fY + forward.m_fY, start.m_fZ);
    if (!frame.IsInsidePitch(end, 0.18f))
        score += 100.0f;
}

void ScoreLaneWidths(const ZrTeamComponent& team, const ZrPlayerEntity* player, bool lead, f32& score,
                     const ZrVec3& point, f32 distance)
{
    const Frame frame(team);
    score += 150.0f;
    if (IsLaneBlocked(frame, player, point, 0.33f, distance)) {
        score = REJECT;
        return;
    }
    if (lead) {
        if (IsLaneBlocked(frame, player, point, 0.8f, distance))
            score = REJECT;
        else if (IsReverseLaneBlocked(frame, player, point, 1.6f, distance))
            score -= 250.0f;
        return;
    }
    if (IsLaneBlocked(frame, player, point, 0.5f, distance))
        score -= 200.0f;
    else if (IsLaneBlocked(frame, player, point, 1.0f, distance))
        score -= 50.0f;
    else if (IsReverseLaneBlocked(frame, player, point, 0.25f, distance))
        score -= 60.0f;
    else if (IsReverseLaneBlocked(frame, player, point, 0.5f, distance))
        score -= 30.0f;
}
} // namespace ZrPassTerms
