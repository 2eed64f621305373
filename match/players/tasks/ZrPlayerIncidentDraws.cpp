// ZrPlayerTasksComponent: the wanted speed class and the step of the running speed towards it, the scatter of a pass
// by skill, and the draws of what a fall leads to (a protest, an injury, a lasting injury), every draw from the
// tasks' own generator so that a match replays with its seed.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerTuningSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

#include <cfloat>
#include <cmath>
#include <vector>

ZrPlayerTasksComponent::FallOutcome ZrPlayerTasksComponent::DrawFallOutcome(bool noIncidents, bool forceInjury)
{
    FallOutcome outcome;
    m_fFallPendingDuration = 0.0f;
    if (noIncidents)
        return outcome;
    const bool stateFour = m_pMatchActivity && m_pMatchActivity->GetMatchState() == 4;
    const i32 r = RandomPercent();
    if (r <= 90 && !forceInjury) {
        if (RandomPercent() > 60) {
            outcome.m_kLabel = ZrLabel8("protest");
            outcome.m_fDuration = g_fGameMatchInjurydelayShortTime;
        } else {
            m_iIncidentState = 0;
            m_fIncidentEnd = FLT_MAX;
        }
        m_fFallPendingDuration = outcome.m_fDuration;
        return outcome;
    }
    m_bLegInjured = false;
    const i32 where = RandomPercent();
    if (where > 90) {
        outcome.m_kLabel = ZrLabel8("injury_head");
        outcome.m_fDuration = g_fGameMatchInjurydelayLongTime;
    } else if (where > 75) {
        outcome.m_kLabel = ZrLabel8("injury_body");
        outcome.m_fDuration = g_fGameMatchInjurydelayMidTime;
    } else {
        outcome.m_kLabel = ZrLabel8("injury_leg");
        outcome.m_fDuration = g_fGameMatchInjurydelayMidTime;
        m_bLegInjured = true;
    }
    if (stateFour)
        outcome.m_fDuration = g_fGameMatchInjurydelayShortTime;
    const i32 lasting = RandomPercent();
    std::vector<ZrPlayerEntity*> playing;
    if (m_pTeam)
        m_pTeam->GetPlayersOnPitch(playing);
    if ((lasting > 95 || forceInjury) && playing.size() >= 8) {
        m_iIncidentState = 3;
        m_fIncidentEnd = m_fTime + g_fGameMatchInjuryBuggeredTime;
        m_iFirstInjuryValue += 1000;
        if (m_pMatchActivity)
            m_pMatchActivity->AddInjuryTime(u32(g_fMatchInjuryTimeAddOnTimeInjuryBuggered));
        outcome.m_fDuration = stateFour ? g_fGameMatchInjurydelayShortTime : g_fGameMatchInjurydelayMidTime;
    } else {
        m_iIncidentState = 0;
        m_fIncidentEnd = FLT_MAX;
    }
    m_fFallPendingDuration = outcome.m_fDuration;
    return outcome;
}

//-----------------------------------------------------------------------------
// The pass scatter
//-----------------------------------------------------------------------------

void ZrPlayerTasksComponent::ApplyPassInaccuracy(f32& x, f32& y, f32 distance, bool force, bool alternate)
{
    constexpr u32 PASSING = 7;
    constexpr u32 ALTERNATE = 4;
    const f32 c = distance * distance / 250.0f;
    // The check draws first, also when the scatter is forced.
    if (ZrTeamComponent::SkillCheck(m_pPlayer, PASSING, 1.0f) && !force)
        return;
    const i32 a = 50 - RandomPercent();
    const i32 b = 50 - RandomPercent();
    const f32 m = alternate ? ZrTeamComponent::GetPlayingAttribute(m_pPlayer, ALTERNATE) / 250.0f
                            : ZrTeamComponent::GetPlayingAttribute(m_pPlayer, PASSING) / 100.0f;
    const f32 o = 1.0f - m;
    x += 0.01f * c * o * f32(a);
    y += 0.01f * c * o * f32(b);
}

//-----------------------------------------------------------------------------
// The speed steps
//-----------------------------------------------------------------------------

namespace
{
// 67.5 degrees: a wider turn to the target keeps a sprint from starting and ends one.
constexpr f32 SPRINT_TURN_LIMIT = 1.1780972f;
// 22.5 degrees.
constexpr f32 SPRINT_FACING_LIMIT = 0.39269908f;
} // namespace

void ZrPlayerTasksComponent::StepSpeedTowardClass()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (!ai || !m_pMatchActivity)
        return;
    // The ball-contact plan's time comes with the contact plan; until then no contact holds the speed.
    const i32 w = m_iSpeedIndex;
    const u32 v = ai->GetSpeedIndex();
    const bool turnOk = std::fabs(ai->GetSignedAngleToPoint(m_vMoveTarget)) < SPRINT_TURN_LIMIT;
    if (v == 3) {
        if (w < 3 || !turnOk)
            ai->SetSpeedIndex(2);
        return;
    }
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!pitches || !pitches->IsInsidePitch(m_pMatchActivity->GetPitchId(), m_pPlayer->GetTranslation(), 0.18f))
        return;
    if (ai->GetBallAttachment() == ZrLabel8("ball") && !IsFacingPassTarget(m_vMoveTarget))
        return;
    if (ai->IsInReceiveState())
        return;
    if (v == 2) {
        if (w > 2 && turnOk)
            ai->SetSpeedIndex(3);
        else if (w < 2)
            ai->SetSpeedIndex(1);
    } else if (v == 1) {
        if (w > 1 && (turnOk || w > 2))
            ai->SetSpeedIndex(2);
        else if (w == 0)
            ai->SetSpeedIndex(0);
    } else if (v == 0 && w > 0) {
        ai->SetSpeedIndex(1);
    }
}

i32 ZrPlayerTasksComponent::ChooseSpeedClass()
{
    using namespace ZrMatchPlayerStates;
    if (!m_pPlayer || !m_pMatchActivity)
        return m_iSpeedIndex;
    const u32 line = m_pPlayer->GetLine();
    if (line >= ZrPlayerEntity::LINE_BENCH || IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)))
        return m_iSpeedIndex;
    if (m_bPassOrdered || m_bOrderShootAtPosition)
        return m_iSpeedIndex = 3;
    const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    const ZrVec3 at = m_pPlayer->GetTranslation();
    if (line == 0) {
        if (ai && ai->GetBallAttachment() == ZrLabel8("ball_in_hands"))
            return m_iSpeedIndex = 0;
        // The nearest opponent a second ahead, or the ball when it is nearer.
        ZrVec3 point = ball ? ball->GetTranslation() : at;
        const ZrPlayerPositionComponent* position = m_pPlayer->GetPositionComponent();
        ZrEntity* nearest = position ? position->GetNearestOpponent() : nullptr;
        const ZrPlayerEntity* opponent = nearest ? ZrRttiKindCast<ZrPlayerEntity>(nearest) : nullptr;
        if (opponent) {
            const ZrVec3 ahead = ZrPlayerPositionComponent::GetTargetPosition(*opponent, 1.0f);
            if (!ball || ZrPitchUtility::DistanceXY(at, ball->GetTranslation()) >= ZrPitchUtility::DistanceXY(at, ahead))
                point = ahead;
        }
        const f32 d = ZrPitchUtility::DistanceXY(at, point);
        i32 c = 3;
        if (d > 10.0f)
            c = d > 50.0f ? 0 : d > 30.0f ? 1 : 2;
        if (!IsInFsmState(Task(TASK_IS_IN_GOAL))) {
            const f32 e = ZrPitchUtility::DistanceXY(at, m_vMoveTarget);
            if (c == 3 && e < 4.0f)
                c = 2;
            if (c == 2 && e < 2.0f)
                c = 1;
        }
        return m_iSpeedIndex = c;
    }
    // The restart walk-ups of the division flag wait for that flag.
    if (IsInFsmState(NullTaskState()))
        return m_iSpeedIndex = 0;
    const u32 state = m_pMatchActivity->GetMatchState();
    i32 c = 1;
    if (state != 4 && state != 5) {
        const f32 s = ZrPitchUtility::SquaredDistanceXY(at, m_vMoveTarget);
        c += (s > 64.0f) + (s > 625.0f);
    } else {
        c = OpenPlaySpeedClass();
    }
    if (c > 2 && !IsFacingPassTarget(m_vMoveTarget))
        c = 2;
    if (c > 3)
        c = 3;
    if (c > 1 && IsTimerSet(TIMER_FALL_PENDING))
        c = 1;
    return m_iSpeedIndex = c;
}

i32 ZrPlayerTasksComponent::OpenPlaySpeedClass()
{
    using namespace ZrMatchPlayerStates;
    const ZrBallEntity* ball = m_pMatchActivity->GetBall();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrVec3 at = m_pPlayer->GetTranslation();
    // The team's target point for him comes with the interception estimates; the ball's position until then.
    const ZrVec3 p = ball ? ball->GetTranslation() : at;
    const ZrLabel8 pitch = m_pMatchActivity->GetPitchId();
    const bool side = m_pTeam ? m_pTeam->GetSideFlag() : false;
    const u32 zone = pitches ? pitches->GetPitchZone(pitch, side, p) : 3;
    if (IsInFsmState(Task(TASK_QUICK_HEAD_THE_BALL)) || IsInFsmState(Task(TASK_CLEAR)))
        return 3;
    if (IsInFsmState(Task(TASK_SHOOT)))
        return zone >= 1 && zone <= 5 ? 2 : 3;
    if (IsInFsmState(Task(TASK_QUICK_PASS_THE_BALL)) || IsInFsmState(Task(TASK_RECEIVE_THE_BALL)))
        return IsOpponentClosingIn(0.33f) ? 3 : 1;
    if (IsInFsmState(Task(TASK_PASS_THE_BALL)) || IsInFsmState(Task(TASK_RUN_TO_THE_BALL))) {
        i32 c = 1;
        const ZrTeamComponent* opponents = m_pTeam ? m_pTeam->GetOpponent() : nullptr;
        const ZrPlayerEntity* rival = opponents && ball && !ball->GetOwnerPlayer()
                                          ? opponents->FindNearestPlayer(p, m_pPlayer)
                                          : nullptr;
        const ZrPlayerTasksComponent* theirs = rival ? rival->GetTasksComponent() : nullptr;
        if (theirs) {
            for (ETaskState racing : {TASK_PASS_THE_BALL, TASK_RUN_TO_THE_BALL, TASK_CLEAR, TASK_SHOOT,
                                      TASK_QUICK_PASS_THE_BALL, TASK_MISS_THE_BALL, TASK_COVER_INTERCEPT_POINT})
                if (theirs->IsInFsmState(Task(racing)))
                    c = 3;
        }
        if (c == 3 && !IsFacingPoint(p, SPRINT_FACING_LIMIT))
            c = 2;
        return c;
    }
    // The ball-and-line rule.
    const f32 band = zone <= 2 ? 14.0f : zone <= 4 ? 8.0f : 5.0f;
    const f32 d = ZrPitchUtility::DistanceXY(at, p);
    i32 c = d > band ? 2 : d > 0.5f * band ? 1 : 0;
    if (pitches) {
        const ZrVec3* const points[] = {&at, &p, &m_vMoveTarget};
        for (const ZrVec3* point : points)
            if (pitches->IsNearGoalLine(pitch, true, *point, 5.0f) || pitches->IsNearGoalLine(pitch, false, *point, 5.0f))
                c = c > 1 ? 1 : c;
    }
    if (m_pTeam && m_pTeam->IsInPossession() && IsInAttackingMood())
        ++c;
    if (ball && ball->GetOwnerPlayer() == m_pPlayer && c > 1)
        c = 1;
    return c;
}

namespace
{
constexpr f32 FIRST_TOUCH_FACING = 1.0471976f; // 60 degrees

// The pitch-plane direction from a to b, unit length; unset when the points meet.
ZrVec3 PlaneDirection(const ZrVec3& a, const ZrVec3& b)
{
    ZrVec3 v(b.m_fX - a.m_fX, b.m_fY - a.m_fY, 0.0f);
    if (v.SquaredLength() <= 0.0f)
        return ZrVec3::Unset();
    v.Unitize();
    return v;
}
} // namespace

ZrVec3 ZrPlayerTasksComponent::GetFirstTouchDirection()
{
    const ZrVec3 none = ZrVec3::Unset();
    if (!m_pPlayer || !m_pTeam || !m_pMatchActivity)
        return none;
    const ZrMatchActivity& match = *m_pMatchActivity;
    if (match.GetMatchState() == 2)
        return none;
    if (match.GetPreviousState() == 3 && m_pTeam->GetSetPieceTaker(ZrTeamComponent::TAKER_KICK_OFF) == m_pPlayer)
        return none;
    if (m_pTeam->GetReceiver() != m_pPlayer)
        return none;
    const ZrBallEntity* ball = match.GetBall();
    if (!ball)
        return none;
    // The reception point: the team's estimate for him, else the ball's target, else where the ball is.
    f32 unusedTime = 0.0f;
    if (!m_pTeam->GetControlEstimate(m_pPlayer, m_vBallPoint, unusedTime))
        m_vBallPoint = ball->IsBallTargetValid() ? ball->GetBallTargetPosition() : ball->GetTranslation();
    const ZrVec3 r = m_vBallPoint;
    if (IsBusyTurning())
        return none;
    const ZrVec3 at = m_pPlayer->GetTranslation();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = match.GetPitchId();
    if (pitches && !pitches->IsInsidePitch(pitch, r, -6.45f)) {
        // Near the edge the touch goes along the length: towards his side of it on the wings, else into the pitch.
        const f32 s = std::fabs(r.m_fY - pitches->GetPitchCenterY(pitch)) > 25.0f
                          ? (r.m_fX > at.m_fX ? 1.0f : -1.0f)
                          : (r.m_fX < pitches->GetPitchCenterX(pitch) ? 1.0f : -1.0f);
        return ZrVec3(s, 0.0f, 0.0f);
    }
    const ZrVec3 ballAt = ball->GetTranslation();
    if (ball->GetSpeed() > 30.0f || ZrPitchUtility::DistanceXY(r, ballAt) < 5.0f)
        return none;
    const ZrTeamComponent* opponents = m_pTeam->GetOpponent();
    const ZrPlayerEntity* nearest = opponents ? opponents->FindNearestPlayer(r, nullptr) : nullptr;
    const f32 toNearest = nearest ? ZrPitchUtility::DistanceXY(nearest->GetTranslation(), r) : 999.9f;
    const f32 apart = nearest ? ZrPitchUtility::DistanceXY(at, nearest->GetTranslation()) : 0.0f;
    const f32 q = apart > 0.0f ? ZrPitchUtility::DistanceXY(at, r) / apart : 0.0f;
    if (!IsFacingPoint(r, FIRST_TOUCH_FACING))
        return none;
    if (ball->IsBehind(at)) {
        const ZrVec3 travel = PlaneDirection(ball->GetPreviousPosition(), ball->GetMeasuredPosition());
        return travel;
    }
    const ZrVec3& goal = m_pTeam->GetAttackedGoal();
    bool towardsGoal = false;
    if (IsFacingPoint(goal, FIRST_TOUCH_FACING)) {
        if (nearest && nearest == m_pMarkedBy && (q > 0.45f || toNearest < 5.0f))
            return IsInAttackingMood() ? none : PlaneDirection(r, ballAt);
        towardsGoal = IsInAttackingMood();
    } else {
        towardsGoal = !IsInAttackingMood();
    }
    if (!towardsGoal)
        return none;
    const bool side = m_pTeam->GetSideFlag();
    const bool inBox = pitches && pitches->GetPitchZone(pitch, side, r) == 0;
    const ZrVec3 aim = inBox ? goal : ZrVec3(m_pTeam->GetAttackGoalLine(), goal.m_fY, 0.0f);
    return PlaneDirection(r, aim);
}
