// ZrOfficialsComponent: the clock's advance, the timers, the goal latch, the added-time clamps, the period ends, the
// shoot-out's decision and the winner.
#include "match/ZrOfficialsComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "app/ZrLevel.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrRefTaskComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrUpdateContext.h"

#include <cfloat>
#include <cmath>
#include <initializer_list>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrOfficialsComponent, "ZrOfficialsComponent", ZrActivityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrOfficialsComponent, 6, nullptr)

namespace
{
// The Parts' test for a time that has not moved.
constexpr f32 TIME_EPSILON = 1.1920929e-07f;
// The last minute of each period starts this long before its end.
constexpr f32 LAST_MINUTE = 60.0f;
const char* const OFFICIALS_NAME = "Officials";
// A penalty spot's distance from its goal line.
constexpr f32 PENALTY_SPOT_DISTANCE = 11.0f;
// A thrown ball is in play this far inside the lines; a ball is out this far outside them.
constexpr f32 THROW_IN_INSIDE_MARGIN = 0.13f;
constexpr f32 BALL_OUT_MARGIN = 0.18f;
// A free kick from a goal area is a goal kick; the ball is moved to its point from further than 0.5 m.
constexpr f32 GOAL_AREA_MARGIN = 0.5f;
constexpr f32 RESTART_TOLERANCE_SQUARED = 0.25f;
// The margin a ball gone out of the stadium area is clamped with.
constexpr f32 STADIUM_RETURN_MARGIN = -1.5f;
// The margin the foul's restart point is clamped with.
constexpr f32 FOUL_LINE_MARGIN = -1.0f;

enum EState : u32
{
    STATE_KICK_OFF_WAIT = 1,
    STATE_KICK_OFF_READY = 2,
    STATE_IN_PLAY = 4,
    STATE_GOALKEEPER_BALL = 6,
    STATE_PENALTY_AWARDED = 16,
    STATE_FIRST_HALF_ENDED = 34,
    STATE_SECOND_HALF_ENDED = 35,
    STATE_FIRST_EXTRA_ENDED = 36,
    STATE_SHOOT_OUT = 37,
    STATE_SHOOT_OUT_PREPARE = 38,
    STATE_SHOOT_OUT_KICK = 39,
    STATE_SHOOT_OUT_TAKEN = 40,
    STATE_SHOOT_OUT_JUDGED = 41,
    STATE_OVER = 42,
    STATE_BREAK = 43,
    STATE_AFTER_WHISTLE = 44,
};

// Where each period starts and ends.
constexpr f32 PERIOD_STARTS[4] = {0.0f, ZrOfficialsComponent::FIRST_HALF_END, ZrOfficialsComponent::SECOND_HALF_END,
                                  ZrOfficialsComponent::FIRST_EXTRA_END};
constexpr f32 PERIOD_ENDS[4] = {ZrOfficialsComponent::FIRST_HALF_END, ZrOfficialsComponent::SECOND_HALF_END,
                                ZrOfficialsComponent::FIRST_EXTRA_END, ZrOfficialsComponent::SECOND_EXTRA_END};

// A timer whose deadline has passed ends (its deadline back to the largest time).
bool Expire(bool& running, f32& deadline, f32 now)
{
    if (!(deadline < now))
        return false;
    running = false;
    deadline = FLT_MAX;
    return true;
}
} // namespace

ZrOfficialsComponent::ZrOfficialsComponent()
    : m_fOutOfPlayDeadline(FLT_MAX), m_fEndDelayDeadline(FLT_MAX), m_fReportDeadline(FLT_MAX),
      m_fShootOutInterfaceDeadline(FLT_MAX), m_fNextKickDeadline(FLT_MAX)
{
    SetName(ZrString8(OFFICIALS_NAME));
}

ZrOfficialsComponent* ZrOfficialsComponent::FindInActivity(const ZrComponentsTarget* activity)
{
    ZrComponent* component = activity ? activity->GetComponentByName(ZrString8(OFFICIALS_NAME)) : nullptr;
    return component && ZrRttiClass::IsKindOf(component->GetRtti(), GetStaticRtti())
               ? static_cast<ZrOfficialsComponent*>(component)
               : nullptr;
}

ZrMatchActivity* ZrOfficialsComponent::Match() const
{
    ZrComponentsTarget* owner = GetOwner();
    return owner ? ZrRttiKindCast<ZrMatchActivity>(owner) : nullptr;
}

void ZrOfficialsComponent::Update(ZrUpdateContext& context)
{
    const f32 delta = context.GetUpdateTimeDelta();
    if (std::fabs(delta) < TIME_EPSILON)
        return;
    ZrMatchActivity* match = Match();
    if (!match)
        return;
    if (m_bClockRunning) {
        const u32 state = match->GetMatchState();
        const f32 factor = state == STATE_IN_PLAY || state == STATE_GOALKEEPER_BALL ? g_fMatch90minuteFactor : 1.0f;
        match->SetMatchClock(match->GetMatchClock() + delta * factor);
    }
    ZrBallEntity* ball = match->GetBall();
    if (!ball)
        return;
    if (!m_bGoalLatch) {
        const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
        if (pitches) {
            const ZrVec3 current = ball->GetTranslation();
            const ZrVec3& previous = ball->GetPreviousPosition();
            const ZrLabel8 pitch = match->GetPitchId();
            m_bGoalLatch =
                pitches->HasBallCrossedGoalLine(pitch, false, current, previous, g_fPitchUtilsBallRadius) ||
                pitches->HasBallCrossedGoalLine(pitch, true, current, previous, g_fPitchUtilsBallRadius);
        }
    }
    m_fNow = context.GetUpdateTime();
    Expire(m_bEndOfPeriodPause, m_fEndOfPeriodPauseDeadline, m_fNow);
    if (Expire(m_bEndDelay, m_fEndDelayDeadline, m_fNow))
        m_bEndDelayElapsed = true;
    Expire(m_bReportDelay, m_fReportDeadline, m_fNow);
    Expire(m_bShootOutInterface, m_fShootOutInterfaceDeadline, m_fNow);
    Expire(m_bNextKick, m_fNextKickDeadline, m_fNow);
    Expire(m_bOutOfPlayDelay, m_fOutOfPlayDeadline, m_fNow);
    UpdateEnergy(*match);
    HandleState(*match, *ball);
    CheckPeriod();
    if (IsOffsideCommitted())
        CallOffside();
    if (!m_kOffsidePlayers.empty() && ball->GetOwnerPlayer())
        ClearOffside();
}

void ZrOfficialsComponent::RecordOffsidePositions(ZrTeamComponent* team, const ZrPlayerEntity* passer)
{
    ZrMatchActivity* match = Match();
    if (!match || match->GetMatchState() != 4)
        return;
    ClearOffside();
    m_pOffsideTeam = team;
    if (!team)
        return;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    for (u32 i = 0; i < team->GetPlayerCount(); ++i) {
        ZrPlayerEntity* player = team->GetPlayer(i);
        if (!player || player == passer || player->GetLine() > 3)
            continue;
        ZrVec3 at = player->GetTranslation();
        f32 margin = 0.0f;
        if (!team->GetOffsideMargin(at, margin) || !(margin > 0.5f))
            continue;
        if (pitches && pitches->FindPitch(match->GetPitchId()))
            pitches->ClampInsidePitch(match->GetPitchId(), at, 2.5f);
        m_kOffsidePlayers.emplace_back(player);
        m_kOffsidePositions.push_back(at);
    }
}

bool ZrOfficialsComponent::IsTask(const ZrFsmStateBase* task, std::initializer_list<u32> states)
{
    for (u32 state : states)
        if (task == &ZrMatchPlayerStates::Task(ZrMatchPlayerStates::ETaskState(state)))
            return true;
    return false;
}

bool ZrOfficialsComponent::IsOffsideCommitted()
{
    ZrMatchActivity* match = Match();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ball || match->IsReducedMode() || m_kOffsidePlayers.empty() || match->GetMatchState() != 4 ||
        match->GetPreviousState() == 32)
        return false;
    const ZrVec3 at = ball->GetTranslation();
    for (size_t i = 0; i < m_kOffsidePlayers.size(); ++i) {
        ZrPlayerEntity* player = m_kOffsidePlayers[i].Get();
        const f32 d = ZrPitchUtility::DistanceXY(player->GetTranslation(), at);
        const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
        const ZrFsmStateBase* task = tasks ? tasks->GetCurrentFsmState() : nullptr;
        const bool acting = IsTask(task, {ZrMatchPlayerStates::TASK_QUICK_PASS_THE_BALL,
                                          ZrMatchPlayerStates::TASK_RUN_TO_THE_BALL,
                                          ZrMatchPlayerStates::TASK_QUICK_HEAD_THE_BALL,
                                          ZrMatchPlayerStates::TASK_MISS_THE_BALL,
                                          ZrMatchPlayerStates::TASK_COVER_INTERCEPT_POINT,
                                          ZrMatchPlayerStates::TASK_RECEIVE_THE_BALL, ZrMatchPlayerStates::TASK_CLEAR,
                                          ZrMatchPlayerStates::TASK_SHOOT});
        const bool near = d < 3.3f && at.m_fZ < g_fPlayerHeadingBallLimit;
        const bool reaching = acting && d < 6.6f && at.m_fZ < g_fPlayerHeadingBallLimit + 0.5f &&
                              ball->GetTimeSinceKick() > 0.33f;
        if (!near && !reaching)
            continue;
        if (ball->IsShot())
            return false;
        // Kept as written: a player already passing, running to the ball, clearing or shooting commits none.
        if (d <= 2.5f || IsTask(task, {ZrMatchPlayerStates::TASK_PASS_THE_BALL,
                                       ZrMatchPlayerStates::TASK_RUN_TO_THE_BALL, ZrMatchPlayerStates::TASK_CLEAR,
                                       ZrMatchPlayerStates::TASK_SHOOT,
                                       ZrMatchPlayerStates::TASK_QUICK_PASS_THE_BALL}))
            continue;
        m_kOffsidePlayer = player;
        m_kOffsidePosition = m_kOffsidePositions[i];
        if (ZrPlayerTasksComponent* tasks = player->GetTasksComponent())
            tasks->CommitOffside(*match);
        return true;
    }
    return false;
}

void ZrOfficialsComponent::CallOffside()
{
    if (ZrMatchActivity* match = Match())
        match->SignalOffside(m_kOffsidePlayer.Get(), m_kOffsidePosition);
    ClearOffside();
    SetOutOfPlayDelay(g_fGameMatchOutofplayOffsideTime);
}

bool ZrOfficialsComponent::GetFirstOffsidePosition(ZrVec3& out) const
{
    const ZrMatchActivity* match = Match();
    if (m_kOffsidePositions.empty() || !match || match->GetMatchState() != 4 || match->GetPreviousState() == 32)
        return false;
    out = m_kOffsidePositions.front();
    return true;
}

void ZrOfficialsComponent::ClearOffside()
{
    m_kOffsidePlayers.clear();
    m_kOffsidePositions.clear();
}

void ZrOfficialsComponent::PostOnce(bool& posted, const ZrEventId& event)
{
    if (posted)
        return;
    posted = true;
    ZrEventsManager* events = ZrEventsManager::Instance();
    ZrEventMessage message(&event, this);
    message.SetParameter(0);
    if (!events || !events->PostMessage(message))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

bool ZrOfficialsComponent::AfterDelay(ZrMatchActivity& match, u32 next, f32 delay)
{
    if (!IsOutOfPlayDelayOver())
        return false;
    if (delay > 0.0f)
        SetOutOfPlayDelay(delay);
    match.SetMatchState(next);
    return true;
}

void ZrOfficialsComponent::NextShootOutKick(ZrMatchActivity& match)
{
    if (IsShootOutDecided()) {
        m_bShootOutDecided = true;
        match.SetMatchState(STATE_OVER);
        return;
    }
    match.SetMatchState(STATE_SHOOT_OUT_PREPARE);
    StartNextKickDelay();
}

void ZrOfficialsComponent::JudgeShootOutKick(ZrMatchActivity& match, ZrBallEntity& ball)
{
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!pitches)
        return;
    const ZrLabel8 pitch = match.GetPitchId();
    ZrPlayerEntity* kicker = ball.GetLastToucher();
    const ZrVec3 at = ball.GetTranslation();
    if (pitches->IsInsidePitch(pitch, at, BALL_OUT_MARGIN)) {
        // A kick stopped on the pitch is a miss once the delay is over: the ball is dead.
        if (!IsOutOfPlayDelayOver())
            return;
        if (ZrPlayerTasksComponent* tasks = kicker ? kicker->GetTasksComponent() : nullptr)
            tasks->OnBallDead();
        StopOwner(ball);
        LogMatchAction(ACTION_SHOOT_OUT_KICK, ball.GetLastToucher());
        NextShootOutKick(match);
        return;
    }
    ZrPlayerTasksComponent* tasks = kicker ? kicker->GetTasksComponent() : nullptr;
    if (!tasks)
        return;
    // The kicker's ball-out decision counts a goal (as a shoot-out goal) and says what it was.
    const u32 next = tasks->DecideBallOut(match, at);
    if (next >= 46) {
        ZR_LOG_ERROR("%s", "ZrOfficialsComponent: the ball-out decision gave no state\n");
        return;
    }
    match.SetMatchState(next);
    tasks->OnBallOutDecided(next);
    StopOwner(ball);
    const bool goal = next == 23 || next == 8 || next == 9;
    // A miss that decides the shoot-out is logged as its last kick.
    if (!goal && IsShootOutDecided())
        LogMatchAction(ACTION_SHOOT_OUT_KICK, kicker);
    NextShootOutKick(match);
}

void ZrOfficialsComponent::HandleState(ZrMatchActivity& match, ZrBallEntity& ball)
{
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 pitch = match.GetPitchId();
    const u32 state = match.GetMatchState();
    if (match.IsRefereeShowingCard())
        return;
    // Stoppages and restarts end the users' one-off marking orders.
    if (state == 0 || (state >= 8 && state <= 17) || state == 19 || state == 21 || state == 22) {
        for (u32 side = 0; side < 2; ++side) {
            if (ZrTeamComponent* team = match.GetTeamComponent(side))
                team->ClearThirdMarkingOrders();
        }
    }
    switch (state) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 24:
    case 27:
    case 28:
    case 29:
        StopOwnerUnlessTaker(match, ball);
        break;
    case 32:
        // A throw that went out again is a new throw-in; one still in its flight has not yet come in from the
        // point beyond the line where it was thrown (called at once, the throw was put back there for good).
        if (pitches && ball.GetState() != ZrBallEntity::STATE_KICKED &&
            !pitches->IsInsidePitch(pitch, ball.GetTranslation(), -THROW_IN_INSIDE_MARGIN) &&
            ball.GetTranslation().m_fZ < 0.25f) {
            SetOutOfPlayDelay(g_fGameMatchOutofplayRestartTime);
            match.SetMatchState(29);
            break;
        }
        [[fallthrough]];
    case 30:
    case 31:
        // The throw is back in play once the ball is clearly inside the lines.
        if (pitches && pitches->IsInsidePitch(pitch, ball.GetTranslation(), -THROW_IN_INSIDE_MARGIN)) {
            for (u32 side = 0; side < 2; ++side)
                if (ZrTeamComponent* team = match.GetTeamComponent(side))
                    team->SetRestartTaker(nullptr);
            match.SetMatchState(STATE_IN_PLAY);
        }
        break;
    case 21:
        SetOutOfPlayDelay(g_fGameMatchOutofplayMakesubTime);
        break;
    case 17:
    case 18:
        StopOwner(ball);
        // The ball waits at the free-kick point (a goal kick's from inside a goal area) once the delay is over.
        if (pitches && IsOutOfPlayDelayOver()) {
            ZrVec3 point;
            pitches->GetFreeKickPosition(pitch, true, point);
            if (pitches->IsInsideAnySixYardBox(pitch, point, GOAL_AREA_MARGIN, false))
                pitches->GetGoalKickPosition(pitch, point);
            const ZrVec3 at = ball.GetTranslation();
            const f32 dx = at.m_fX - point.m_fX;
            const f32 dy = at.m_fY - point.m_fY;
            const f32 dz = at.m_fZ - point.m_fZ;
            if (dx * dx + dy * dy + dz * dz > RESTART_TOLERANCE_SQUARED)
                ball.SetTranslation(point);
        }
        break;
    case 45:
        // A ball gone out of a reduced match's stadium area is put back just inside the lines.
        if (pitches && !pitches->IsInsideStadium(pitch, ball.GetTranslation())) {
            ZrVec3 point = ball.GetTranslation();
            pitches->ClampInsidePitch(pitch, point, STADIUM_RETURN_MARGIN);
            ball.SetTranslation(point);
        }
        break;
    case 10:
        StopOwner(ball);
        AfterDelay(match, 29, g_fGameMatchOutofplayRestartTime);
        break;
    case 11:
        StopOwner(ball);
        AfterDelay(match, 27, g_fGameMatchOutofplayRestartTime);
        break;
    case 13:
        StopOwner(ball);
        AfterDelay(match, 28, g_fGameMatchOutofplayRestartTime);
        break;
    case 8:
    case 9:
        StopOwner(ball);
        AfterDelay(match, STATE_KICK_OFF_WAIT, 0.0f);
        break;
    case 23:
    case STATE_BREAK:
        StopOwner(ball);
        break;
    case 12:
        StopOwner(ball);
        if (AfterDelay(match, 26, g_fGameMatchOutofplayRestartTime))
            match.LowerAssistantFlags();
        break;
    case 14:
        AfterDelay(match, 26, g_fGameMatchOutofplayRestartTime);
        break;
    case 15:
        AfterDelay(match, 24, g_fGameMatchOutofplayRestartTime);
        break;
    case STATE_PENALTY_AWARDED:
        AfterDelay(match, 25, g_fGameMatchOutofplayRestartTime);
        break;
    case STATE_FIRST_HALF_ENDED:
    case STATE_SECOND_HALF_ENDED:
    case STATE_FIRST_EXTRA_ENDED:
        StopOwner(ball);
        match.SetMatchState(STATE_BREAK);
        StartEndOfPeriodPause();
        LogMatchAction(ACTION_PERIOD_END, ball.GetLastToucher());
        break;
    case STATE_OVER:
        StopOwner(ball);
        if (IsOutOfPlayDelayOver()) {
            m_uWinner = DecideWinner();
            if (ZrTeamComponent* winners = m_uWinner != NO_WINNER ? match.GetTeamComponent(m_uWinner) : nullptr)
                winners->CelebrateWin();
            match.SetMatchState(STATE_AFTER_WHISTLE);
            StartReportDelay();
            LogMatchAction(ACTION_MATCH_RESULT, ball.GetLastToucher());
        }
        break;
    case STATE_AFTER_WHISTLE:
        StopOwner(ball);
        if (!m_bReportDelay)
            PostOnce(m_bReportPosted, g_kEventGameMatchDisplayReport);
        break;
    case STATE_IN_PLAY:
        if (match.GetPeriod() == ZrMatchActivity::PERIOD_SHOOTOUT) {
            StopOwner(ball);
            match.SetMatchState(STATE_SHOOT_OUT);
            StartShootOutInterfaceDelay();
        } else {
            HandleBallInPlay(match, ball);
        }
        break;
    case STATE_SHOOT_OUT:
        if (!m_bShootOutInterface)
            PostOnce(m_bShootOutPosted, g_kEventGameMatchShootout);
        break;
    case STATE_SHOOT_OUT_PREPARE: {
        // A ball still held (a keeper's catch) is taken from him first: kept, the next kick waited for good.
        if (ball.GetOwnerPlayer()) {
            StopOwner(ball);
            break;
        }
        if (m_bNextKick)
            break;
        const u32 kicking = m_bSecondKickersTurn ? 1 : 0;
        ZrTeamComponent* kickers = match.GetTeamComponent(kicking);
        ZrTeamComponent* keepers = match.GetTeamComponent(kicking ^ 1);
        if (kickers) {
            // The side's order names the round's kicker; without one its restart taker kicks.
            ZrPlayerEntity* kicker = kickers->GetShootOutKicker(m_uShootOutRounds);
            m_kRestartTaker = kicker ? kicker : kickers->GetRestartTaker();
            // He is the side's taker too: its restart call puts the ball on the spot and sends him to it.
            kickers->SetRestartTaker(m_kRestartTaker.Get());
            kickers->SetInPossession(true);
        }
        if (keepers) {
            keepers->SetInPossession(false);
            keepers->SetReceiver(nullptr);
        }
        SetOutOfPlayDelay(g_fGameMatchOutofplayRestartShootoutTime);
        match.SetMatchState(STATE_SHOOT_OUT_KICK);
        break;
    }
    case STATE_SHOOT_OUT_KICK:
        if (IsOutOfPlayDelayOver())
            m_bGoalLatch = false;
        break;
    case STATE_SHOOT_OUT_TAKEN:
        NextShootOutKicker();
        SetOutOfPlayDelay(g_fGameMatchOutofplayPenaltyTime);
        match.SetMatchState(STATE_SHOOT_OUT_JUDGED);
        break;
    case STATE_SHOOT_OUT_JUDGED:
        JudgeShootOutKick(match, ball);
        break;
    default:
        break;
    }
}

void ZrOfficialsComponent::StopOwner(ZrBallEntity& ball)
{
    if (ZrPlayerEntity* owner = ball.GetOwnerPlayer()) {
        ball.SetOwnerPlayer(nullptr);
        ball.SetLastToucher(owner);
        // His animation lets the ball go with him: kept at his feet it would be wrongly attached at his next tick.
        if (ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(owner))
            ai->ReleaseBall();
    }
}

void ZrOfficialsComponent::StopOwnerUnlessTaker(ZrMatchActivity& match, ZrBallEntity& ball)
{
    ZrPlayerEntity* owner = ball.GetOwnerPlayer();
    const ZrTeamComponent* team = owner ? match.GetTeamComponent(owner->GetTeam()) : nullptr;
    if (owner && (!team || team->GetRestartTaker() != owner))
        StopOwner(ball);
}

void ZrOfficialsComponent::HandleBallInPlay(ZrMatchActivity& match, ZrBallEntity& ball)
{
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!pitches)
        return;
    const ZrLabel8 pitch = match.GetPitchId();
    ZrPlayerEntity* owner = ball.GetOwnerPlayer();
    const ZrVec3 position = owner ? owner->GetTranslation() : ball.GetTranslation();
    if (owner && match.GetPreviousState() == 31) {
        for (u32 side = 0; side < 2; ++side)
            if (ZrTeamComponent* team = match.GetTeamComponent(side))
                team->SetRestartTaker(nullptr);
        match.SetMatchState(STATE_IN_PLAY);
    }
    if (pitches->IsInsidePitch(pitch, position, BALL_OUT_MARGIN))
        return;
    ZrPlayerEntity* decider = owner ? owner : ball.GetLastToucher();
    if (match.IsReducedMode() && match.HasPitch()) {
        StopOwner(ball);
        match.SetMatchState(45);
        return;
    }
    pitches->SetRestartPoint(pitch, position);
    ZrPlayerTasksComponent* tasks = decider ? decider->GetTasksComponent() : nullptr;
    if (!tasks)
        return;
    const u32 next = tasks->DecideBallOut(match, position);
    if (next >= 46) {
        ZR_LOG_ERROR("%s", "ZrOfficialsComponent: the ball-out decision gave no state\n");
        return;
    }
    match.SetMatchState(next);
    tasks->OnBallOutDecided(next);
    // The referee shows which side restarts; a goal is signalled by its own task instead.
    if (next != 8 && next != 9 && (owner || next != 23))
        match.ShowPossession();
    StopOwner(ball);
    switch (next) {
    case 10:
        SetOutOfPlayDelay(g_fGameMatchOutofplayThrowinTime);
        break;
    case 11:
        SetOutOfPlayDelay(g_fGameMatchOutofplayGoalkickTime);
        break;
    case 13:
        SetOutOfPlayDelay(g_fGameMatchOutofplayCornerTime);
        break;
    case 23:
        SetOutOfPlayDelay(g_fGameMatchOutofplayGoalTime);
        break;
    default:
        break;
    }
}

bool ZrOfficialsComponent::LogMatchAction(u32 kind, ZrPlayerEntity* player) const
{
    const ZrMatchActivity* match = Match();
    ZrMatchActionManager* actions = match ? ZrMatchActionManager::FindInLevel(match->GetLevel()) : nullptr;
    if (!actions)
        return false;
    const ZrBallEntity* ball = match->GetBall();
    const ZrVec3 at = ball ? ball->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
    return actions->AddAction(ZrMatchAction(player, match->GetMatchClock(), kind, ZrVec2{at.m_fX, at.m_fY}, true));
}

void ZrOfficialsComponent::StartPeriodClock()
{
    ZrMatchActivity* match = Match();
    if (m_bClockRunning || !match)
        return;
    m_bClockRunning = true;
    const u32 period = match->GetPeriod();
    if (period < 4)
        match->SetMatchClock(PERIOD_STARTS[period]);
    m_fCheckedClock = match->GetMatchClock();
}

bool ZrOfficialsComponent::IsLastMinuteOfPeriod() const
{
    const ZrMatchActivity* match = Match();
    if (!match)
        return false;
    const f32 clock = match->GetMatchClock();
    switch (match->GetPeriod()) {
    case 0:
        return clock >= FIRST_HALF_END - LAST_MINUTE;
    case 1:
        return clock >= SECOND_HALF_END - LAST_MINUTE;
    case 2:
        return clock >= FIRST_EXTRA_END - LAST_MINUTE;
    case 3:
        return clock > SECOND_EXTRA_END - LAST_MINUTE;
    default:
        return false;
    }
}

void ZrOfficialsComponent::AddInjuryTime(u32 seconds)
{
    ZrMatchActivity* match = Match();
    if (match && !IsLastMinuteOfPeriod())
        match->m_uAddedSeconds += seconds;
}

void ZrOfficialsComponent::OnFoul(ZrPlayerEntity* fouling, const ZrVec3& position)
{
    m_kFoulingPlayer = fouling;
    m_kFoulPosition = position;
    ZrMatchActivity* match = Match();
    ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!match || !pitches)
        return;
    const ZrLabel8 pitch = match->GetPitchId();
    // A foul in open play by a player in this match: his own reaction decides the free kick or the penalty, its
    // spot and the other side's taker; the officials keep the delay.
    ZrPlayerTasksComponent* tasks = fouling ? fouling->GetTasksComponent() : nullptr;
    if (tasks && tasks->GetMatchActivity() == match && match->GetMatchState() == STATE_IN_PLAY) {
        tasks->OnFoul(position);
        if (match->GetMatchState() != STATE_IN_PLAY) {
            if (const ZrPitchInfo* info = pitches->FindPitch(pitch))
                m_kFoulPosition = info->m_akPoints[ZrPitchInfo::POINT_RESTART];
            const bool penalty = match->GetMatchState() == STATE_PENALTY_AWARDED;
            SetOutOfPlayDelay(penalty ? g_fGameMatchOutofplayPenaltyTime : g_fGameMatchOutofplayFoulTime);
            if (penalty)
                match->SignalPenalty(m_kFoulPosition);
            return;
        }
    }
    const ZrTeamComponent* team = fouling ? match->GetTeamComponent(fouling->GetTeam()) : nullptr;
    if (team && pitches->IsInZoneSeven(pitch, team->GetSideFlag(), position)) {
        // The spot lies 11 m out from the goal line of the half the foul was in.
        const f32 lineA = pitches->GetPitchFloatA(pitch);
        const f32 lineB = pitches->GetPitchFloatB(pitch);
        const f32 low = std::fmin(lineA, lineB);
        const f32 high = std::fmax(lineA, lineB);
        const f32 spotX = position.m_fX < pitches->GetPitchCenterX(pitch) ? low + PENALTY_SPOT_DISTANCE
                                                                        : high - PENALTY_SPOT_DISTANCE;
        m_kFoulPosition = ZrVec3(spotX, pitches->GetPitchCenterY(pitch), position.m_fZ);
        match->SetMatchState(STATE_PENALTY_AWARDED);
        match->SignalPenalty(m_kFoulPosition);
        SetOutOfPlayDelay(g_fGameMatchOutofplayPenaltyTime);
    } else {
        SetOutOfPlayDelay(g_fGameMatchOutofplayFoulTime);
    }
    pitches->ClampInsidePitch(pitch, m_kFoulPosition, FOUL_LINE_MARGIN);
    pitches->SetRestartPoint(pitch, m_kFoulPosition);
}

void ZrOfficialsComponent::ClampAddedTime(ZrMatchActivity& match) const
{
    if (!IsLastMinuteOfPeriod())
        return;
    f32 added = f32(match.m_uAddedSeconds);
    switch (match.GetPeriod()) {
    case 0:
        added = std::fmin(added, g_fMatchinjurytimeFirsthalfMaxseconds);
        break;
    case 1:
        added = std::fmin(std::fmax(added, g_fMatchinjurytimeSecondhalfMinseconds),
                          g_fMatchinjurytimeSecondhalfMaxseconds);
        break;
    case 2:
    case 3:
        added = std::fmin(added, g_fMatchinjurytimeOvertimeMaxseconds);
        break;
    default:
        break;
    }
    match.m_uAddedSeconds = added > 0.0f ? u32(added) : 0u;
}

void ZrOfficialsComponent::CheckPeriod()
{
    ZrMatchActivity* match = Match();
    if (!match)
        return;
    const u32 state = match->GetMatchState();
    if ((state == 0 || state == STATE_KICK_OFF_WAIT) && match->IsTeamsReadyForKickOff()) {
        match->SetMatchState(STATE_KICK_OFF_READY);
        ResetEndDelay();
        SetRestartDelay();
    }
    if (match->IsRefereeShowingCard())
        return;
    ClampAddedTime(*match);
    const f32 checked = m_fCheckedClock;
    m_fCheckedClock = match->GetMatchClock();
    const u32 period = match->GetPeriod();
    if (period >= 4)
        return;
    const f32 added = f32(match->m_uAddedSeconds);
    const f32 clock = match->GetMatchClock();
    if (clock >= added + PERIOD_ENDS[period]) {
        EndPeriod(*match);
        return;
    }
    // The watch is looked at once, on the update whose clock passes the mark a minute before the end.
    const f32 mark = added + PERIOD_ENDS[period] - LAST_MINUTE;
    if (checked < mark && clock >= mark) {
        ++m_uClockChecks;
        if (ZrRefTaskComponent* referee = match->GetRefereeTasks())
            referee->CheckClock();
    }
}

void ZrOfficialsComponent::UpdateEnergy(ZrMatchActivity& match)
{
    const f32 clock = match.GetMatchClock();
    if (!m_bClockRunning || !(clock > m_fLastEnergyClock + g_fMatchEnergyUpdateFrequency * 60.0f))
        return;
    if (!match.IsReducedMode()) {
        for (u32 side = 0; side < 2; ++side) {
            if (ZrTeamComponent* team = match.GetTeamComponent(side))
                team->UpdatePlayersEnergy((clock - m_fLastEnergyClock) / 60.0f, side == 0);
        }
    }
    m_fLastEnergyClock = clock;
}

void ZrOfficialsComponent::RecoverTeamsEnergy(ZrMatchActivity& match, bool matchEnd)
{
    if (match.IsReducedMode())
        return;
    for (u32 side = 0; side < 2; ++side) {
        ZrTeamComponent* team = match.GetTeamComponent(side);
        if (team && matchEnd)
            team->RecoverEnergyAtMatchEnd();
        else if (team)
            team->RecoverEnergyAtBreak();
    }
}

bool ZrOfficialsComponent::EndPeriod(ZrMatchActivity& match)
{
    if (!CanEndPeriod())
        return false;
    ZrTeamComponent* first = match.GetTeamComponent(0);
    switch (match.GetPeriod()) {
    case 3:
        ZR_LOG_WARNING("%s", "Match second extra time ended\n");
        if (IsTieLevel()) {
            ZR_LOG_WARNING("%s", "Starting penalties shootout\n");
            // A side whose takers are not the user's gets its order of kickers by their free-kick skill.
            for (u32 side = 0; side < 2; ++side) {
                ZrTeamComponent* team = match.GetTeamComponent(side);
                if (team && !team->AreTakersFromSettings())
                    team->PrepareShootOutOrder();
            }
            match.SetMatchClock(SECOND_EXTRA_END);
            match.SetMatchState(STATE_SHOOT_OUT);
            StartShootOutInterfaceDelay();
            match.SetPeriod(4);
        } else {
            RecoverTeamsEnergy(match, true);
            match.SetMatchState(STATE_OVER);
        }
        m_bClockRunning = false;
        // Both teams kick at the same goal.
        if (first)
            first->SwapEnds();
        if (const ZrBallEntity* ball = match.GetBall())
            LogMatchAction(ACTION_EXTRA_TIME_END, ball->GetLastToucher());
        match.BlowWhistle();
        return true;
    case 2:
        ZR_LOG_WARNING("%s", "Match first extra time ended\n");
        match.SetMatchClock(FIRST_EXTRA_END);
        match.SetMatchState(STATE_FIRST_EXTRA_ENDED);
        break;
    case 1:
        ZR_LOG_WARNING("%s", "Second half time ended\n");
        match.SetMatchClock(SECOND_HALF_END);
        if (IsTieLevel()) {
            match.SetMatchState(STATE_SECOND_HALF_ENDED);
            RecoverTeamsEnergy(match, false);
        } else {
            RecoverTeamsEnergy(match, true);
            match.SetMatchState(STATE_OVER);
        }
        break;
    default:
        ZR_LOG_WARNING("%s", "First half time ended\n");
        RecoverTeamsEnergy(match, false);
        match.SetMatchClock(FIRST_HALF_END);
        match.SetMatchState(STATE_FIRST_HALF_ENDED);
        break;
    }
    EndPeriodCommon(match);
    return true;
}

void ZrOfficialsComponent::EndPeriodCommon(ZrMatchActivity& match)
{
    match.m_uAddedSeconds = 0;
    m_bClockRunning = false;
    for (u32 side = 0; side < 2; ++side) {
        if (ZrTeamComponent* team = match.GetTeamComponent(side))
            team->SwapEnds();
    }
    match.SetPeriod(match.GetPeriod() + 1);
    m_fCheckedClock = match.GetMatchClock();
    match.BlowWhistle();
}

bool ZrOfficialsComponent::IsTieLevel() const
{
    const ZrMatchActivity* match = Match();
    if (!match || !match->m_bExtraTime)
        return false;
    const u32 s0 = match->GetTeam(0).m_uScore;
    const u32 s1 = match->GetTeam(1).m_uScore;
    if (match->m_uLegs == 1)
        return s0 == s1;
    if (match->m_uLegs == 2)
        return s0 == match->m_uFirstLegAway && s1 == match->m_uFirstLegHome;
    return false;
}

bool ZrOfficialsComponent::CanEndPeriod()
{
    ZrMatchActivity* match = Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!match || !pitches || !ball)
        return false;
    const ZrLabel8 pitch = match->GetPitchId();
    const ZrVec3 position = ball->GetTranslation();
    switch (match->GetMatchState()) {
    case STATE_IN_PLAY: {
        // The clock runs ten times faster in play: a side keeping the ball in an attack held the half open for many
        // minutes. Past the longest wait only a shot in flight is let finish.
        const u32 period = match->GetPeriod();
        const f32 added = f32(match->m_uAddedSeconds);
        const f32 longest = period < 4 ? PERIOD_ENDS[period] + added + g_fMatchPeriodEndWaitMaxSeconds : FLT_MAX;
        if (match->GetMatchClock() >= longest && !ball->IsShot())
            return true;
        const u32 zone = pitches->GetPitchZone(pitch, false, position);
        // In midfield the whistle may go whoever has the ball (a free ball passed about there held the half open
        // for ever); elsewhere only when the man on the ball lets it go.
        const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
        const ZrPlayerTasksComponent* tasks = owner ? owner->GetTasksComponent() : nullptr;
        const bool midfield = zone == 3 || zone == 4;
        const bool allowed = midfield || (tasks && tasks->AllowsWhistle());
        if (pitches->IsInsideAnyBox(pitch, position, 2.5f, false) || !allowed) {
            ResetEndDelay();
            return false;
        }
        if (!m_bEndDelay && !m_bEndDelayElapsed)
            StartEndDelay();
        return m_bEndDelayElapsed;
    }
    case 10:
    case 11:
    case 12:
        return true;
    case 13:
        ResetEndDelay();
        return false;
    case 14:
    case 15: {
        const ZrTeamComponent* first = match->GetTeamComponent(0);
        const ZrTeamComponent* second = match->GetTeamComponent(1);
        const ZrTeamComponent* holder = first && first->IsInPossession() ? first : second;
        if (holder && pitches->IsInLowZone(holder->GetSideFlag(), position)) {
            ResetEndDelay();
            return false;
        }
        return true;
    }
    default:
        return false;
    }
}

void ZrOfficialsComponent::SetOutOfPlayDelay(f32 seconds)
{
    m_bOutOfPlayDelay = true;
    m_fOutOfPlayDeadline = m_fNow + seconds;
}

void ZrOfficialsComponent::SetRestartDelay()
{
    SetOutOfPlayDelay(g_fGameMatchOutofplayRestartTime);
}

void ZrOfficialsComponent::StartEndDelay()
{
    m_bEndDelay = true;
    m_fEndDelayDeadline = m_fNow + g_fGameMatchDelayEndMatchPeriodTime;
}

void ZrOfficialsComponent::ResetEndDelay()
{
    m_fEndDelayDeadline = FLT_MAX;
    m_bEndDelayElapsed = false;
    m_bEndDelay = false;
}

void ZrOfficialsComponent::StartEndOfPeriodPause()
{
    m_bEndOfPeriodPause = true;
    m_fEndOfPeriodPauseDeadline = m_fNow + g_fGameMatchDelayEndPeriodTime;
}

void ZrOfficialsComponent::StartReportDelay()
{
    m_bReportDelay = true;
    m_fReportDeadline = m_fNow + g_fGameMatchDelayMatchReportTime;
}

void ZrOfficialsComponent::StartShootOutInterfaceDelay()
{
    m_bShootOutInterface = true;
    m_fShootOutInterfaceDeadline = m_fNow + g_fGameMatchDelayShootoutInterfaceTime;
}

void ZrOfficialsComponent::StartNextKickDelay()
{
    m_bNextKick = true;
    m_fNextKickDeadline = m_fNow + g_fGameMatchDelayEndMatchPenaltiesTime;
}

void ZrOfficialsComponent::NextShootOutKicker()
{
    m_bSecondKickersTurn = !m_bSecondKickersTurn;
    if (!m_bSecondKickersTurn)
        ++m_uShootOutRounds;
}

bool ZrOfficialsComponent::IsShootOutDecided() const
{
    const ZrMatchActivity* match = Match();
    if (!match)
        return false;
    // Signed: the kicks left are subtracted.
    const i32 a = i32(match->GetTeam(0).m_uShootoutGoals);
    const i32 b = i32(match->GetTeam(1).m_uShootoutGoals);
    const i32 r = i32(m_uShootOutRounds);
    if (m_bSecondKickersTurn) {
        // The first team has kicked once more.
        if (r >= 5)
            return a > b + 1 || a < b;
        return a > b + (5 - r) || a + (4 - r) < b;
    }
    if (r >= 5)
        return a != b;
    return a > b + (5 - r) || b > a + (5 - r);
}

u32 ZrOfficialsComponent::DecideWinner() const
{
    const ZrMatchActivity* match = Match();
    if (!match)
        return NO_WINNER;
    const u32 s0 = match->GetTeam(0).m_uScore;
    const u32 s1 = match->GetTeam(1).m_uScore;
    if (!match->m_bExtraTime)
        return s0 > s1 ? 0u : s0 < s1 ? 1u : NO_WINNER;
    if (m_bShootOutDecided) {
        const u32 a = match->GetTeam(0).m_uShootoutGoals;
        const u32 b = match->GetTeam(1).m_uShootoutGoals;
        return a > b ? 0u : a < b ? 1u : NO_WINNER;
    }
    const u32 f0 = match->m_uFirstLegHome;
    const u32 f1 = match->m_uFirstLegAway;
    if ((f0 == f1 && s0 != s1) || (f0 != f1 && f0 + s0 != f1 + s1))
        return f0 + s0 > f1 + s1 ? 0u : 1u;
    // Level on aggregate: the first team's first-leg goals weigh double, as the second team's of this match do.
    return s0 + 2 * f0 > f1 + 2 * s1 ? 0u : 1u;
}
