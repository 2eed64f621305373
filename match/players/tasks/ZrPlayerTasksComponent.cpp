// ZrPlayerTasksComponent: the reflection, the frame (attachment, context, the tick, task changes, the default task,
// the reset, the draws and the timed flags) and the officials' questions.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "match/ZrMatchActionManager.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrMatchUserCommandEvent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/marking/ZrTeamMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerTasksComponent, "ZrPlayerTasksComponent", ZrFsmComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerTasksComponent, 6, nullptr)

namespace
{
// The minimal-standard generator's seed mask.
constexpr i32 RANDOM_MASK = 123459876;
} // namespace

// Labels the ticks compare with, hashed once.
const ZrLabel8& ZrPlayerTasksComponent::BallLabel()
{
    static const ZrLabel8 s_kLabel("ball");
    return s_kLabel;
}
const ZrLabel8& ZrPlayerTasksComponent::BallInHandsLabel()
{
    static const ZrLabel8 s_kLabel("ball_in_hands");
    return s_kLabel;
}

bool ZrPlayerTasksComponent::HoldsBall(const ZrPlayerEntity* player)
{
    const ZrPlayerAiComponent* ai = player ? ZrPlayerEntity::GetPlayerAiComponent(player) : nullptr;
    const ZrLabel8 held = ai ? ai->GetBallAttachment() : ZrLabel8();
    return held == BallLabel() || held == BallInHandsLabel();
}

ZrPlayerTasksComponent::ZrPlayerTasksComponent() : m_kUpdateTicker(25.0f)
{
    BindStates();
    for (f32& end : m_afTimedEnd)
        end = FLT_MAX;
    // One draw per component, in creation order on the main thread.
    m_iRandomSeed = i32(g_kRandomizerMatch.Draw());
    m_iRandomState = m_iRandomSeed ^ RANDOM_MASK;
}

ZrPlayerTasksComponent::~ZrPlayerTasksComponent() = default;

void ZrPlayerTasksComponent::BindStates()
{
    using namespace ZrMatchPlayerStates;
    static const bool s_bBound = [] {
        // The states whose handlers are built; "null task", "standing up" and "in training" are bound already.
        struct Handler
        {
            ETaskState m_eState;
            TaskUpdate m_pUpdate;
        };
        static const Handler HANDLERS[] = {
            {TASK_ATTACK, &ZrPlayerTasksComponent::Attack},
            {TASK_IS_IN_GOAL, &ZrPlayerTasksComponent::RunIsInGoal},
            {TASK_SAVE, &ZrPlayerTasksComponent::RunSave},
            {TASK_SHOOT, &ZrPlayerTasksComponent::RunShoot},
            {TASK_SMOTHER_SAVE, &ZrPlayerTasksComponent::RunSmotherSave},
            {TASK_CROSS_SAVE, &ZrPlayerTasksComponent::RunCrossSave},
            {TASK_MARKING, &ZrPlayerTasksComponent::Marking},
            {TASK_MISS_THE_BALL, &ZrPlayerTasksComponent::RunMissTheBall},
            {TASK_REACTING_TO_QUICK_TURN, &ZrPlayerTasksComponent::RunReactingToQuickTurn},
            {TASK_RUN_TO_THE_BALL, &ZrPlayerTasksComponent::RunRunToTheBall},
            {TASK_CONTROL_BALL_NOT_FEET, &ZrPlayerTasksComponent::RunControlBallNotFeet},
            {TASK_RECEIVE_THE_BALL, &ZrPlayerTasksComponent::RunReceiveTheBall},
            {TASK_TURN_PASS_THE_BALL, &ZrPlayerTasksComponent::RunTurnPassTheBall},
            {TASK_HOLD_BALL, &ZrPlayerTasksComponent::RunHoldBall},
            {TASK_HOLDING_BALL, &ZrPlayerTasksComponent::RunHoldingBall},
            {TASK_DRIBBLE_BALL, &ZrPlayerTasksComponent::RunDribbleBall},
            {TASK_CONTROL_BALL, &ZrPlayerTasksComponent::RunControlBall},
            {TASK_WAIT_TACKLE, &ZrPlayerTasksComponent::WaitTackle},
            {TASK_WAIT_DRIBBLING, &ZrPlayerTasksComponent::WaitDribbling},
            {TASK_WAIT_TACKLE_CHALLENGE_MATCH, &ZrPlayerTasksComponent::WaitTackleChallenge},
            {TASK_WAIT_SLIDING_TACKLE, &ZrPlayerTasksComponent::WaitSlidingTackle},
            {TASK_WAIT_SLIDING_INTERCEPT, &ZrPlayerTasksComponent::WaitSlidingIntercept},
            {TASK_JUMP, &ZrPlayerTasksComponent::RunJump},
            {TASK_STUMBLING, &ZrPlayerTasksComponent::RunStumbling},
            {TASK_FALLING, &ZrPlayerTasksComponent::RunFalling},
            {TASK_GETTING_UP, &ZrPlayerTasksComponent::RunGettingUp},
            {TASK_FOULING, &ZrPlayerTasksComponent::RunFouling},
            {TASK_WAIT_FOR_CARD, &ZrPlayerTasksComponent::RunWaitForCard},
            {TASK_GETTING_A_CARD, &ZrPlayerTasksComponent::RunGettingACard},
            {TASK_PROTEST, &ZrPlayerTasksComponent::RunProtest},
            {TASK_WAIT_TACKLED, &ZrPlayerTasksComponent::RunWaitTackled},
            {TASK_READY_TO_DO_KICKOFF, &ZrPlayerTasksComponent::RunReadyToDoKickoff},
            {TASK_ORDER_PASS_THE_BALL, &ZrPlayerTasksComponent::RunOrderPassTheBall},
            {TASK_READY_TO_DO_RESTART, &ZrPlayerTasksComponent::RunReadyToDoRestart},
            {TASK_READY_TO_DO_RESTART_SECOND, &ZrPlayerTasksComponent::RunReadyToDoRestartWait},
            {TASK_WALL, &ZrPlayerTasksComponent::RunWall},
            {TASK_WAIT_WALL, &ZrPlayerTasksComponent::RunWaitWall},
            {TASK_SUB_ON_SOON, &ZrPlayerTasksComponent::RunSubOnSoon},
            {TASK_SUB_OFF, &ZrPlayerTasksComponent::RunSubOff},
            {TASK_SUB_ON, &ZrPlayerTasksComponent::RunSubOn},
            {TASK_SUBBED_OFF, &ZrPlayerTasksComponent::RunSubbedOff},
            {TASK_SUB_CANCELLED, &ZrPlayerTasksComponent::RunSubCancelled},
            {TASK_SENT_OFF, &ZrPlayerTasksComponent::RunSentOff},
            {TASK_OFF, &ZrPlayerTasksComponent::RunOff},
            {TASK_SIT_ON_BENCH, &ZrPlayerTasksComponent::RunSitOnBench},
            {TASK_IS_ON_BENCH, &ZrPlayerTasksComponent::RunIsOnBench},
            {TASK_STAND_UP_FOR_WARM_UP, &ZrPlayerTasksComponent::RunStandUpForWarmUp},
            {TASK_START_WARM_UP, &ZrPlayerTasksComponent::RunStartWarmUp},
            {TASK_WARM_UP, &ZrPlayerTasksComponent::RunWarmUp},
            {TASK_STOP_WARM_UP, &ZrPlayerTasksComponent::RunStopWarmUp},
            {TASK_CELEBRATING, &ZrPlayerTasksComponent::RunCelebrating},
            {TASK_DESPERATE, &ZrPlayerTasksComponent::RunDesperate},
            {TASK_COVER_INTERCEPT_POINT, &ZrPlayerTasksComponent::CoverInterceptPoint},
            {TASK_ORDER_RUN, &ZrPlayerTasksComponent::UpdateOrderRun},
            {TASK_ORDER_OFF_SIDE_TRAP, &ZrPlayerTasksComponent::UpdateOffsideTrap},
            {TASK_ORDER_HOLD, &ZrPlayerTasksComponent::OrderHold},
            {TASK_WAIT_RECEIVE, &ZrPlayerTasksComponent::WaitReceive},
            {TASK_WAIT_PASS, &ZrPlayerTasksComponent::WaitPass},
            {TASK_CLEAR, &ZrPlayerTasksComponent::Clear},
            {TASK_PASS_THE_BALL, &ZrPlayerTasksComponent::RunPassTheBall},
        };
        bool bound[TASK_STATE_COUNT] = {};
        bound[TASK_NULL_TASK] = bound[TASK_STANDING_UP] = bound[TASK_IN_TRAINING] = true;
        for (const Handler& handler : HANDLERS) {
            BindTask(handler.m_eState, handler.m_pUpdate);
            bound[handler.m_eState] = true;
        }
        // The states whose handlers are not built yet start as no-ops.
        for (u32 i = 0; i < TASK_STATE_COUNT; ++i)
            if (!bound[i])
                BindTask(ETaskState(i), &ZrPlayerTasksComponent::RunsNothing);
        return true;
    }();
    (void)s_bBound;
}

ZrPlayerTasksComponent* ZrPlayerTasksComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerTasksComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrPlayerTasksComponent::NullTaskState()
{
    return ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_NULL_TASK);
}

//-----------------------------------------------------------------------------
// Attachment and context
//-----------------------------------------------------------------------------

bool ZrPlayerTasksComponent::OnTargetAttach()
{
    ZrComponentsTarget* owner = GetOwner();
    m_pPlayer = owner ? ZrRttiKindCast<ZrPlayerEntity>(owner) : nullptr;
    if (m_pPlayer)
        return true;
    // The warning names the owner's class (a bare "%s" would say nothing).
    const ZrRttiVirtualClass* type = owner ? owner->GetRtti() : nullptr;
    ZR_LOG_WARNING("%s can be attached only to ZrPlayerEntity\n", type ? type->GetName() : "(none)");
    return false;
}

void ZrPlayerTasksComponent::DropMatchContext()
{
    m_pMatchActivity = nullptr;
}

void ZrPlayerTasksComponent::SetMatchContext(ZrMatchActivity* activity, ZrPlayerEntity* player, ZrTeamComponent* team)
{
    m_pMatchActivity =
        activity && activity->GetRtti() == ZrMatchActivity::GetStaticRtti() ? activity : nullptr;
    m_pPlayer = player;
    m_pTeam = team;
    for (i32& counter : m_aiMatchCounters)
        counter = 0;
    m_uTouchCount = 0;
    m_uTouchReports = 0;
    m_uKicks = 0;
    m_uGoForBall = 0;
    m_iMatchScore = 500;
    m_uFoulsSuffered = 0;
    m_bFouled = false;
    m_pFoulVictim = nullptr;
    m_uFoulsCommitted = 0;
    ChooseDefaultTask(false);
    // The attacking mood of a former match does not carry over.
    m_bAttackingMood = false;
    ClearTimer(TIMER_REACH);
}

//-----------------------------------------------------------------------------
// The frame
//-----------------------------------------------------------------------------

void ZrPlayerTasksComponent::Update(ZrUpdateContext& context)
{
    m_fDeltaTime = context.GetUpdateTimeDelta();
    if (!m_kUpdateTicker.Tick(m_fDeltaTime))
        return;
    Tick(context.GetUpdateTime());
}

void ZrPlayerTasksComponent::Tick(f32 time)
{
    if (!m_pMatchActivity)
        return;
    ++m_uTicks;
    if (IsInFsmState(NullTaskState())) {
        RunCurrentFsmState();
        return;
    }
    CheckBallAttachment();
    if (m_pPlayer) {
        m_vPosition = m_pPlayer->GetTranslation();
        // The speed over the last tick's time, on the pitch plane.
        m_fPresentSpeed = m_bHasLastPosition && time > m_fTime
                              ? ZrPitchUtility::DistanceXY(m_vPosition, m_vLastPosition) / (time - m_fTime)
                              : 0.0f;
    }
    m_fTime = time;
    const u32 matchState = m_pMatchActivity->GetMatchState();
    const ZrFsmStateBase& falling = ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_FALLING);
    if (IsTimerSet(TIMER_FALL_PENDING) && !IsInFsmState(falling) && matchState == 4)
        ChangeTask(falling, false);
    if (m_pPlayer && !IsBusyWithUninterruptibleAction()) {
        const u32 line = m_pPlayer->GetLine();
        if (line <= ZrPlayerEntity::LINE_ATTACKER) {
            if (matchState != 4) {
                if (m_bCollisionBodyActive)
                    SetCollisionBodyActive(false);
                EndAttackGoalOrder();
                EndMarkOrder();
            } else if (!m_bCollisionBodyActive && (!m_pTeam || m_pTeam->GetRestartTaker() != m_pPlayer)) {
                SetCollisionBodyActive(true);
            }
        } else if (m_bCollisionBodyActive) {
            SetCollisionBodyActive(false);
        }
    }
    if (m_pPlayer) {
        if (const ZrPlayerPositionComponent* position = m_pPlayer->GetPositionComponent())
            m_pNearestTeamMate = position->GetNearestMate() ? ZrRttiKindCast<ZrPlayerEntity>(position->GetNearestMate())
                                                            : nullptr;
        const ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer);
        const ZrLabel8 held = ai ? ai->GetBallAttachment() : ZrLabel8();
        const bool holds = held == BallLabel() || held == BallInHandsLabel();
        if (!m_bBallControlTimeRunning && holds)
            StartBallControlTime();
        // Given up, the ball's time ends with it: kept running, his next possession would count from his first
        // and every later one would seem long held at once.
        else if (m_bBallControlTimeRunning && !holds)
            StopBallControlTime();
        ChooseSpeedClass();
    }
    // A deadline equal to the clock keeps its flag one tick more.
    for (u32 i = 0; i < TIMER_COUNT; ++i) {
        if (m_afTimedEnd[i] < m_fTime) {
            m_afTimedEnd[i] = FLT_MAX;
            m_aiTimed[i] = 0;
        }
    }
    RunCurrentFsmState();
    if (m_pPlayer) {
        m_vLastPosition = m_pPlayer->GetTranslation();
        m_bHasLastPosition = true;
    }
}

void ZrPlayerTasksComponent::CheckBallAttachment()
{
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    const ZrBallEntity* ball = m_pMatchActivity ? m_pMatchActivity->GetBall() : nullptr;
    if (!ai || !ball)
        return;
    const ZrLabel8 held = ai->GetBallAttachment();
    const ZrPlayerEntity* owner = ball->GetOwnerPlayer();
    if (held == BallLabel() && owner != m_pPlayer) {
        ZR_LOG_ERROR("%s", "Ball attachment wrong\n");
        // A free ball last touched by someone else waits for the on-ball states' recovery; otherwise the
        // animation lets the ball go.
        if (!(owner == nullptr && ball->GetLastToucher() != m_pPlayer)) {
            ai->SetBallAttachment(ZrLabel8());
            if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_pPlayer))
                animation->SetWithBall(false);
        }
    }
    // A ball he owns while his animation carries none waits for the control touch of the ball-touch reactions.
}

const ZrFsmStateBase* ZrPlayerTasksComponent::ChangeTask(const ZrFsmStateBase& state, bool userCommand)
{
    if (&state == &ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_SUBBED_OFF) ||
        &state == &ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_SENT_OFF)) {
        if (m_pPlayer)
            m_pPlayer->SetLine(ZrPlayerEntity::LINE_OFF);
        if (m_pTeam && m_pMatchActivity)
            if (ZrTeamMarkingComponent* marking = ZrTeamMarkingComponent::FindInActivity(m_pMatchActivity,
                                                                                          m_pTeam->GetSide()))
                marking->Prepare();
    }
    if (userCommand && !m_bUserCommandActive) {
        QueueUserCommandOnEvent(m_pPlayer);
        m_bUserCommandActive = true;
    } else if (!userCommand && m_bUserCommandActive) {
        QueueObjectEvent(m_pPlayer);
        m_bUserCommandActive = false;
    }
    const ZrFsmStateBase* previous = GetCurrentFsmState();
    EnterState(&state, m_fTime);
    return previous;
}

void ZrPlayerTasksComponent::ChooseDefaultTask(bool userCommand)
{
    using namespace ZrMatchPlayerStates;
    ClearTargetFlags();
    const ZrPersonAnimationComponent* animation =
        m_pPlayer ? ZrPersonAnimationComponent::FindIn(m_pPlayer) : nullptr;
    if (animation && animation->IsFalling() && !IsInFsmState(Task(TASK_GETTING_UP))) {
        EndAttackGoalOrder();
        ClearTimer(TIMER_FALL_PENDING);
        ChangeTask(Task(TASK_FALLING), false);
        return;
    }
    m_bMoveTargetReached = false;
    m_fMoveTargetMark = 0.0f;
    if (IsInFsmState(Task(TASK_FALLING)))
        return;
    ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (ai && ai->IsInFsmState(Ai(AI_HOOKING_THE_BALL)))
        ai->RequestReadyPose();
    const u32 line = m_pPlayer ? m_pPlayer->GetLine() : ZrPlayerEntity::LINE_UNSET;
    switch (line) {
    case 0:
        ChangeTask(Task(TASK_IS_IN_GOAL), userCommand);
        break;
    case 1:
    case 2:
    case 3: {
        const ZrLabel8 held = ai ? ai->GetBallAttachment() : ZrLabel8();
        if (held == BallLabel() || held == BallInHandsLabel())
            ChangeTask(Task(TASK_CONTROL_BALL), false);
        else
            ChangeTask(Task(m_pTeam && m_pTeam->IsInPossession() ? TASK_ATTACK : TASK_MARKING), userCommand);
        break;
    }
    case ZrPlayerEntity::LINE_BENCH:
        ChangeTask(Task(TASK_IS_ON_BENCH), userCommand);
        break;
    case ZrPlayerEntity::LINE_OFF:
    case 6:
        break;
    case 7:
        ChangeTask(Task(TASK_IN_TRAINING), userCommand);
        break;
    default:
        ChangeTask(NullTaskState(), false);
        break;
    }
}

void ZrPlayerTasksComponent::ResetTaskFields()
{
    // The sub-delay pair survives a reset.
    const i32 subDelay = m_aiTimed[TIMER_SUB_DELAY];
    const f32 subDelayEnd = m_afTimedEnd[TIMER_SUB_DELAY];
    for (u32 i = 0; i < TIMER_COUNT; ++i) {
        m_aiTimed[i] = 0;
        m_afTimedEnd[i] = FLT_MAX;
    }
    m_aiTimed[TIMER_SUB_DELAY] = subDelay;
    m_afTimedEnd[TIMER_SUB_DELAY] = subDelayEnd;
    m_iMatchScore = 500;
    m_vLastPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    m_bHasLastPosition = false;
    m_fPresentSpeed = 0.0f;
    m_vMoveTarget = ZrVec3(99.9f, 99.9f, 99.9f);
    m_vPreviousMoveTarget = ZrVec3(99.9f, 99.9f, 99.9f);
    m_bAttackGoalOrder = false;
    m_bMarkOrder = false;
    m_bCollisionBodyActive = true;
    m_pNearestTeamMate = nullptr;
    m_pMarkedBy = nullptr;
    ClearTargetFlags();
    StopBallControlTime();
    m_iSpeedIndex = 1;
    m_bAttackingMood = false;
    m_iMoodMode = 7;
    m_iIncidentState = 0;
    m_fIncidentEnd = FLT_MAX;
    m_bLegInjured = false;
    m_fFallPendingDuration = 0.0f;
    m_bMoveTargetReached = false;
    m_fMoveTargetMark = 0.0f;
    m_iInjuryState = 0;
    m_bInjuryPlainWalk = false;
    m_bRunOrder = false;
    m_vRunPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    m_pCoveredTeamMate = nullptr;
    m_bBallPointOwn = false;
    m_uPassKind = 0;
    m_uOptionCycle = 0;
    m_uAttackDribbleReports = 0;
    m_pTargetPlayer = nullptr;
    m_vTargetPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    m_bTargetIsPosition = false;
    m_bLoftedPass = false;
    m_bBallStruck = false;
    m_pLastPasser = nullptr;
    m_vIncomingPassPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    m_bIncomingPassToPoint = false;
    m_pLastPassRequest = "";
    m_vLastPassRequestPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    m_fLastReceivePower = 0.0f;
    m_uLastBodyPart = 0;
    m_iQuickTurnFrames = 0;
    m_fMissBallEndTime = 0.0f;
    m_vSlideTarget = ZrVec3(0.0f, 0.0f, 0.0f);
    m_eFirstTouch = FIRST_TOUCH_NONE;
    m_bSlowApproach = false;
    m_fLastTacklePower = 0.0f;
    m_kLastOrder = Order();
    m_uOrderCount = 0;
    m_uEndActionCount = 0;
    m_uActionFlagResets = 0;
    m_vLookAt = ZrVec3(0.0f, 0.0f, 0.0f);
    m_fLookAngle = 0.0f;
    m_fRunReplanTime = 0.0f;
    m_bMoving = false;
    m_uLastMoveKind = 0;
    m_bHoldPosition = false;
    m_bPassIncoming = false;
    m_bReactingToKickedBall = false;
    m_bKeepPossession = false;
}

void ZrPlayerTasksComponent::Reset()
{
    ResetTaskFields();
    m_fResetTime = m_fTime;
    m_iRandomState = m_iRandomSeed ^ RANDOM_MASK;
    ClearNextFsmState();
    ChooseDefaultTask(false);
}

i32 ZrPlayerTasksComponent::RandomPercent()
{
    m_iRandomState = ZrRandNext(m_iRandomState);
    return m_iRandomState % 100;
}

void ZrPlayerTasksComponent::ArmTimer(ETimer timer, f32 duration, i32 value)
{
    if (timer >= TIMER_COUNT)
        return;
    m_aiTimed[timer] = value;
    m_afTimedEnd[timer] = m_fTime + duration;
}

void ZrPlayerTasksComponent::ClearTimer(ETimer timer)
{
    if (timer >= TIMER_COUNT)
        return;
    m_aiTimed[timer] = 0;
    m_afTimedEnd[timer] = FLT_MAX;
}

bool ZrPlayerTasksComponent::IsBusyWithUninterruptibleAction() const
{
    using namespace ZrMatchPlayerStates;
    const ZrPersonAnimationComponent* animation =
        m_pPlayer ? ZrPersonAnimationComponent::FindIn(m_pPlayer) : nullptr;
    const ZrPlayerAiComponent* ai = m_pPlayer ? ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer) : nullptr;
    if (animation && animation->IsKickingBall())
        return true;
    if (ai && (ai->IsInFsmState(Ai(AI_HOOKING_THE_BALL)) || ai->IsInFsmState(Ai(AI_HITTING_THE_BALL))))
        return true;
    const ZrLabel8 action = ai ? ai->GetCurrentAction() : ZrLabel8();
    static const ZrLabel8 s_kSliding("SLIDINGTACKLE");
    if (action == s_kSliding)
        return true;
    if (animation && animation->IsFalling())
        return true;
    static const ZrLabel8 HELD[] = {ZrLabel8("DEFENSIVEWALL"), ZrLabel8("TACKLE"), ZrLabel8("DEFENSIVETACKLE"),
                                    ZrLabel8("DEFENSIVETORUNTACKLE"), ZrLabel8("PANICCONTROLTACKLE")};
    for (const ZrLabel8& label : HELD)
        if (action == label)
            return true;
    return false;
}

void ZrPlayerTasksComponent::SetCollisionBodyActive(bool active)
{
    if (m_pPlayer)
        m_pPlayer->SetCollisionBodyActive(active);
    m_bCollisionBodyActive = active;
}

void ZrPlayerTasksComponent::EndAttackGoalOrder()
{
    if (m_bAttackGoalOrder)
        QueueObjectEvent(m_pPlayer);
    m_bAttackGoalOrder = false;
}

void ZrPlayerTasksComponent::EndMarkOrder()
{
    if (m_bMarkOrder) {
        if (ZrPlayerMarkingComponent* marking = m_pPlayer ? m_pPlayer->GetMarkingComponent() : nullptr)
            marking->SetOrder(ZrPlayerMarkingComponent::ORDER_FIRST, false, 0);
        QueueObjectEvent(m_pPlayer);
    }
    m_bMarkOrder = false;
}

void ZrPlayerTasksComponent::StartBallControlTime()
{
    if (m_bBallControlTimeRunning)
        return;
    m_bBallControlTimeRunning = true;
    m_fBallControlStartTime = m_fTime;
}

void ZrPlayerTasksComponent::CommitOffside(ZrMatchActivity& match)
{
    // In his match the whole reaction (the count, the restart point and taker, the others stopped); play stops in
    // any case.
    if (m_pMatchActivity == &match && m_pTeam && m_pPlayer) {
        const ZrOfficialsComponent* officials = match.GetOfficials();
        OnOffside(officials ? officials->GetOffsidePosition() : m_pPlayer->GetTranslation());
    }
    if (match.GetMatchState() != 12)
        match.SetMatchState(12);
}

void ZrPlayerTasksComponent::OnBallDead()
{
    ZrPlayerEntity* player = ZrRttiKindCast<ZrPlayerEntity>(GetOwner());
    ZrTeamComponent* own = m_pTeam ? m_pTeam
                                   : player && m_pMatchActivity ? m_pMatchActivity->GetTeamComponent(player->GetTeam())
                                                                : nullptr;
    ZrTeamComponent* other = own ? own->GetOpponent() : nullptr;
    if (!own || !other)
        return;
    own->EndOthersActions(nullptr);
    other->EndOthersActions(nullptr);
    own->SetInPossession(false);
    own->SetReceiver(nullptr);
    other->SetInPossession(true);
}

u32 ZrPlayerTasksComponent::DecideBallOut(ZrMatchActivity& match, const ZrVec3& position)
{
    constexpr u32 ERROR_STATE = 46;
    constexpr f32 BALL_OUT_TOLERANCE = 0.18f;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(match.GetPitchId()) : nullptr;
    ZrPlayerEntity* player = ZrRttiKindCast<ZrPlayerEntity>(GetOwner());
    ZrTeamComponent* own = m_pTeam ? m_pTeam : player ? match.GetTeamComponent(player->GetTeam()) : nullptr;
    ZrTeamComponent* other = own ? own->GetOpponent() : nullptr;
    if (!pitch || !own || !other)
        return ERROR_STATE;
    const ZrLabel8 id = match.GetPitchId();
    ZrPlayerAiComponent* ai = player ? ZrPlayerEntity::GetPlayerAiComponent(player) : nullptr;
    const u32 previous = match.GetMatchState();
    // The side whose goal line the ball crossed (side 0's goal is the one a team with the side flag defends); a
    // ball less than 0.18 m beyond a goal line is a throw-in.
    for (bool f : {true, false}) {
        if (!pitches->IsBeyondGoalLine(id, f, position, BALL_OUT_TOLERANCE))
            continue;
        ZrTeamComponent* defending = own->GetSideFlag() == f ? own : other;
        ZrTeamComponent* attacking = defending == own ? other : own;
        const ZrVec3& centre = pitch->GetSidePoint(f ? 0 : 1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const f32 halfGoal = pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH] * 0.5f;
        const f32 across = match.IsPitchRotated() ? position.m_fX - centre.m_fX : position.m_fY - centre.m_fY;
        const bool inGoal = across > -halfGoal && across < halfGoal && position.m_fZ >= 0.0f &&
                            position.m_fZ <= pitch->m_afDimensions[ZrPitchInfo::GOAL_HIGH];
        if (inGoal) {
            // 8 for a goal of his side, 9 for an own goal; the side that conceded kicks off.
            const bool ownGoal = attacking != own;
            attacking->CountGoal();
            match.RegisterGoal(player);
            attacking->SetInPossession(false);
            defending->SetInPossession(true);
            AddMatchScore(ownGoal ? -5 : 10);
            // The goal in the action log, by its scorer: the statistics, the crowd and the career read it there.
            ReportMatchAction(ZrMatchAction::KIND_GOAL, !ownGoal);
            if (ownGoal && ai) {
                ai->PlayAction("DESPERATE");
                ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_DESPERATE), false);
            }
            // Both sides stop the play before: a task it left running (a hold-up whose holder lost the ball) would
            // keep its player out of the kick-off for good.
            for (ZrTeamComponent* team : {own, other}) {
                team->SetReceiver(nullptr);
                team->ClearTeamOrders(nullptr);
            }
            match.ChangeMatchStateChecked(ownGoal ? 9 : 8);
            attacking->CelebrateGoal(ownGoal ? nullptr : player);
            // The referee awards it and the assistant on its side signals it.
            match.SignalGoal(position);
            return 23;
        }
        ZrTeamComponent* restarting = own == defending ? attacking : defending;
        restarting->SetInPossession(true);
        restarting->GetOpponent()->SetInPossession(false);
        AddMatchScore(1);
        // A goal kick after his shot: the missed chance.
        if (own != defending && previous == 30 && ai) {
            ai->PlayAction("DESPERATE");
            ChangeTask(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_DESPERATE), false);
        }
        // The assistant at the ball's end signals the corner or the goal kick.
        if (own == defending)
            match.SignalCorner(position);
        else
            match.SignalGoalKick(position);
        return own == defending ? 13 : 11;
    }
    other->SetInPossession(true);
    own->SetInPossession(false);
    match.SignalThrowIn(position);
    return 10;
}
