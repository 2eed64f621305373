// ZrPlayerAiComponent: the reflection, the requests, the state rules, the movement states and the locomotion steps.
//
// Index: reflection and state binding; requests; state rules and callbacks; movement states; locomotion.
#include "match/players/ai/ZrPlayerAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "scene/ZrUpdateContext.h"
#include "world/ZrEntityTurning.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <iterator>

using namespace ZrMatchPlayerStates;

namespace
{
constexpr f32 AI_PI = 3.14159265f;

struct SpeedName
{
    const char* m_pLabel;
    const char* m_pGait;
};
const SpeedName SPEED_NAMES[] = {
    {"walking", "WALK"},
    {"slowrunning", "SLOWRUN"},
    {"running", "RUN"},
    {"sprinting", "SPRINT"},
    {"walking_side_left", "WALKSIDELEFT"},
    {"slowrunning_side_left", "SLOWRUNSIDELEFT"},
    {"running_side_left", "RUNSIDELEFT"},
    {"walking_backward", "WALKBACKWARD"},
    {"slowrunning_backward", "SLOWRUNBACKWARD"},
    {"running_backward", "RUNBACKWARD"},
    {"walking_side_right", "WALKSIDERIGHT"},
    {"slowrunning_side_right", "SLOWRUNSIDERIGHT"},
    {"running_side_right", "RUNSIDERIGHT"},
    {"standing", nullptr},
};

bool IsTurn180(ZrLabel8 action)
{
    static const char* const TURNS[] = {"TURN180LEFT",
                                        "TURN180RIGHT",
                                        "TURN180LEFTSTANCESLOWRUN",
                                        "TURN180RIGHTSTANCESLOWRUN",
                                        "TURN180STANCEWALK",
                                        "TURN180BACKWARDTOFORWARD_LEFT",
                                        "TURN180BACKWARDTOFORWARD_RIGHT"};
    for (const char* turn : TURNS)
        if (action == ZrLabel8(turn))
            return true;
    return false;
}

bool IsTurn45(ZrLabel8 action)
{
    return action == ZrLabel8("TURN45LEFT") || action == ZrLabel8("TURN45RIGHT") ||
           action == ZrLabel8("TURN45LEFTSTANCESLOWRUN") || action == ZrLabel8("TURN45RIGHTSTANCESLOWRUN");
}

f32 Squared2D(const ZrVec3& a, const ZrVec3& b)
{
    const f32 dx = a.m_fX - b.m_fX;
    const f32 dy = a.m_fY - b.m_fY;
    return dx * dx + dy * dy;
}
} // namespace

//-----------------------------------------------------------------------------
// Reflection and state binding
//-----------------------------------------------------------------------------

namespace
{
// The animations' script keys call these by name, in this order.
void BuildPlayerAi(ZrRttiGenericClass* type)
{
    using A = ZrPlayerAiComponent;
    ZrRttiRegisterMethod<A, &A::OnBallTouchCallback>(type, "OnBallTouchCallback");
    ZrRttiRegisterMethod<A, &A::OnBallTouchWithBallCheckCallback>(type, "OnBallTouchWithBallCheckCallback");
    ZrRttiRegisterMethod<A, &A::TrainingTaskCallback>(type, "TrainingTaskCallback");
    ZrRttiRegisterMethod<A, &A::ThrowInCallback>(type, "ThrowInCallback");
    ZrRttiRegisterMethod<A, &A::RunAnimationOnTrainingObjectCallback>(type, "RunAnimationOnTrainingObjectCallback");
    ZrRttiRegisterMethod<A, &A::RunSpecialAnimationOnTrainingObjectCallback>(
        type, "RunSpecialAnimationOnTrainingObjectCallback");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerAiComponent, "ZrPlayerAiComponent", ZrBasicPlayerAiComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerAiComponent, 6, BuildPlayerAi)

ZrPlayerAiComponent::ZrPlayerAiComponent() : m_kPitchType("BigPitch")
{
    BindStates();
}

ZrPlayerAiComponent::~ZrPlayerAiComponent() = default;

void ZrPlayerAiComponent::BindStates()
{
    static const bool s_bBound = [] {
        BindAi(AI_READY_POSE, &ZrPlayerAiComponent::RunReadyPose);
        BindAi(AI_GOING_TO_A_POSITION, &ZrPlayerAiComponent::RunGoingToAPosition);
        BindAi(AI_MOVING_AROUND_A_POINT, &ZrPlayerAiComponent::RunMovingAroundAPoint);
        BindAi(AI_GOING_TO_A_POSITION_INJURED, &ZrPlayerAiComponent::RunGoingToAPositionInjured);
        BindAi(AI_MOVING_TO_A_POINT_CELEBRATING, &ZrPlayerAiComponent::RunMovingToAPointCelebrating);
        BindAi(AI_RUNNING_ON_THE_SPOT, &ZrPlayerAiComponent::RunRunningOnTheSpot);
        for (const EAiState state :
             {AI_WAITING_THE_BALL, AI_GOING_TO_TAKE_THE_BALL, AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT})
            BindAi(state, &ZrPlayerAiComponent::RunReceiving);
        for (const EAiState state : {AI_WAITING_THE_BALL_AND_PASSING_IT, AI_PASSING_THE_BALL,
                                     AI_WAITING_THE_BALL_AND_DOING_A_SHOT, AI_DOING_A_SHOT})
            BindAi(state, &ZrPlayerAiComponent::RunKicking);
        BindAi(AI_DOING_A_TACKLE, &ZrPlayerAiComponent::RunTackle);
        BindAi(AI_DOING_A_SLIDE_TACKLE, &ZrPlayerAiComponent::RunSlideTackle);
        BindAi(AI_DOING_A_TACKLE_CHALLENGE, &ZrPlayerAiComponent::RunTackleChallenge);
        BindAi(AI_DOING_A_DRIBBLING, &ZrPlayerAiComponent::RunDribbling);
        BindAi(AI_DOING_A_SAVE, &ZrPlayerAiComponent::RunSave);
        BindAi(AI_DOING_A_SAVE_FROM_A_CROSS_BALL, &ZrPlayerAiComponent::RunCrossSave);
        BindAi(AI_DOING_A_SAVE_SMOTHERING, &ZrPlayerAiComponent::RunSmother);
        BindAi(AI_GO_TO_READY_TO_SAVE_POSE, &ZrPlayerAiComponent::RunReadyToSavePose);
        BindAi(AI_HOOKING_THE_BALL, &ZrPlayerAiComponent::RunHooking);
        BindAi(AI_HITTING_THE_BALL, &ZrPlayerAiComponent::RunHitting);
        BindAi(AI_KICKING_A_FREE_KICK, &ZrPlayerAiComponent::RunSetPieceKick);
        BindAi(AI_KICKING_A_GOAL_KICK, &ZrPlayerAiComponent::RunSetPieceKick);
        BindAi(AI_DOING_AN_HAND_THROW_IN, &ZrPlayerAiComponent::RunThrowIn);
        // The other ball-meeting states run nothing until their handlers exist.
        for (u32 i = 0; i < AI_STATE_COUNT; ++i) {
            const EAiState state = EAiState(i);
            if (state != AI_READY_POSE && state != AI_GOING_TO_A_POSITION && state != AI_MOVING_AROUND_A_POINT &&
                state != AI_GOING_TO_A_POSITION_INJURED &&
                state != AI_MOVING_TO_A_POINT_CELEBRATING && state != AI_RUNNING_ON_THE_SPOT &&
                state != AI_CONTINUING_WITH_SPEED_AND_DIRECTION &&
                state != AI_DOING_A_TACKLE && state != AI_DOING_A_SLIDE_TACKLE && state != AI_DOING_A_SAVE &&
                state != AI_DOING_A_TACKLE_CHALLENGE && state != AI_DOING_A_DRIBBLING &&
                state != AI_DOING_A_SAVE_FROM_A_CROSS_BALL && state != AI_HOOKING_THE_BALL &&
                state != AI_DOING_A_SAVE_SMOTHERING && state != AI_GO_TO_READY_TO_SAVE_POSE &&
                state != AI_HITTING_THE_BALL && state != AI_KICKING_A_FREE_KICK && state != AI_KICKING_A_GOAL_KICK &&
                state != AI_DOING_AN_HAND_THROW_IN && !IsReceiveState(&Ai(state)) && !IsKickState(&Ai(state)))
                BindAi(state, &ZrPlayerAiComponent::RunNothing);
        }
        return true;
    }();
    (void)s_bBound;
}

ZrPlayerAiComponent* ZrPlayerAiComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerAiComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerAiComponent::Reset()
{
    ZrBasicPlayerAiComponent::Reset();
    m_pBall = nullptr;
    m_kAnimationState = ZrLabel8();
    m_bClaimRunning = false;
    m_kPitchType = ZrLabel8("BigPitch");
    m_kCurrentAction = ZrLabel8();
    m_pCurrentActionName = "";
    m_uAnimationSpeed = SPEED_NONE;
    m_bTurnRunning = false;
    m_fTurnPlayed = 1.0f;
    m_fTurnStarted = 0.0f;
    m_kContactPlan.Reset();
    m_kCurrentVariant = ZrLabel8();
    m_bContactRunning = false;
    m_fContactFrequency = 1.0f;
    m_bContactArmed = false;
    m_bContactDone = false;
    m_fStateTimer = 0.0f;
    m_fTackleTimer = 0.0f;
    m_kTrainingObjectAnimation = ZrLabel8();
}

bool ZrPlayerAiComponent::IsInReceiveState() const
{
    return IsReceiveState(GetCurrentFsmState());
}

bool ZrPlayerAiComponent::IsInKickState() const
{
    return IsKickState(GetCurrentFsmState());
}

const char* ZrPlayerAiComponent::GetSpeedLabel(u32 speedIndex)
{
    return speedIndex <= SPEED_NONE ? SPEED_NAMES[speedIndex].m_pLabel : nullptr;
}

const char* ZrPlayerAiComponent::GetGaitAnimation(u32 speedIndex)
{
    return speedIndex < SPEED_NONE ? SPEED_NAMES[speedIndex].m_pGait : nullptr;
}

u32 ZrPlayerAiComponent::FindSpeedIndex(ZrLabel8 label)
{
    for (u32 i = 0; i <= SPEED_NONE; ++i)
        if (label == ZrLabel8(SPEED_NAMES[i].m_pLabel))
            return i;
    return SPEED_NONE;
}

//-----------------------------------------------------------------------------
// Requests
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::RequestReadyPose()
{
    return RequestState(Ai(AI_READY_POSE), PersonStateData(), true);
}

bool ZrPlayerAiComponent::RequestContinue()
{
    if (IsCurrentStateLocked() && IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)))
        return true;
    return RequestState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION), PersonStateData(), true);
}

bool ZrPlayerAiComponent::RequestGoToPosition(const ZrVec3& position, u32 speedIndex, bool force)
{
    const u32 speed = speedIndex == SPEED_NONE ? 0u : speedIndex;
    if (force && IsInFsmState(Ai(AI_GOING_TO_A_POSITION))) {
        PersonStateData& data = GetStateData();
        data.m_kPath.assign(1, ZrPathNode::Point(position));
        data.m_uSpeedIndex = speed;
        data.m_iMode = 0;
        DropQueuedState();
        return true;
    }
    PersonStateData data;
    data.m_kPath.emplace_back(position);
    data.m_uSpeedIndex = speed;
    return RequestState(Ai(AI_GOING_TO_A_POSITION), data, force);
}

void ZrPlayerAiComponent::RetargetAndStep(const ZrVec3& position, u32 speedIndex)
{
    PersonStateData& data = GetStateData();
    data.m_kPath.assign(1, ZrPathNode::Point(position));
    data.m_uSpeedIndex = speedIndex;
    data.m_iMode = 0;
    DropQueuedState();
    RunGoingToAPosition();
}

bool ZrPlayerAiComponent::RequestBallState(u32 state, const ZrVec3& position, u32 speedIndex, bool force,
                                           bool inPlace)
{
    const ZrFsmStateBase& wanted = Ai(EAiState(state));
    if (inPlace && IsInFsmState(wanted)) {
        PersonStateData& data = GetStateData();
        data.m_kTargetPosition = position;
        if (data.m_uSpeedIndex != speedIndex) {
            data.m_uSpeedIndex = speedIndex;
            SetNextPlanTime(-1.0f);
        }
        return true;
    }
    PersonStateData data;
    data.m_uSpeedIndex = speedIndex;
    data.m_kTargetPosition = position;
    return RequestState(wanted, data, force);
}

bool ZrPlayerAiComponent::RequestWaitBall(const ZrVec3& position)
{
    return RequestBallState(AI_WAITING_THE_BALL, position, SPEED_NONE, true, true);
}

bool ZrPlayerAiComponent::RequestTakeBall(const ZrVec3& position, u32 speedIndex)
{
    return RequestBallState(AI_GOING_TO_TAKE_THE_BALL, position, speedIndex, true, true);
}

bool ZrPlayerAiComponent::RequestTakeBallAndStop(bool force, const ZrVec3& position, u32 speedIndex)
{
    return RequestBallState(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT, position, speedIndex, force, force);
}

bool ZrPlayerAiComponent::RequestKick(bool wait, ZrEntity* target, const ZrVec3& position, u32 speedIndex, u32 kind)
{
    const bool shot = kind >= 2;
    const EAiState wanted = wait ? (shot ? AI_WAITING_THE_BALL_AND_DOING_A_SHOT : AI_WAITING_THE_BALL_AND_PASSING_IT)
                                 : (shot ? AI_DOING_A_SHOT : AI_PASSING_THE_BALL);
    const ZrFsmStateBase* current = GetCurrentFsmState();
    const bool inPlace = current && current != &Ai(AI_HITTING_THE_BALL) && IsKickState(current);
    if (!inPlace) {
        PersonStateData data;
        data.m_pTargetEntity = target;
        data.m_kTargetPosition = target ? ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX) : position;
        data.m_uSpeedIndex = speedIndex;
        data.m_iMode = i32(kind);
        return RequestState(Ai(wanted), data, true);
    }
    // The state object changes, its start time and data stay; only a new target asks for a new plan.
    SetStateTimes(GetTimeEntered(), GetEndTime());
    ReplaceCurrentFsmState(&Ai(wanted));
    PersonStateData& data = GetStateData();
    if (target) {
        if (data.m_pTargetEntity != target)
            SetNextPlanTime(0.0f);
        data.m_pTargetEntity = target;
        data.m_kTargetPosition = ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX);
    } else {
        const ZrVec3& old = data.m_kTargetPosition;
        if (old.m_fX != position.m_fX || old.m_fY != position.m_fY || old.m_fZ != position.m_fZ)
            SetNextPlanTime(0.0f);
        data.m_kTargetPosition = position;
        data.m_pTargetEntity = nullptr;
    }
    data.m_iMode = i32(kind);
    if (data.m_uSpeedIndex != speedIndex) {
        data.m_uSpeedIndex = speedIndex;
        SetNextPlanTime(0.0f);
    }
    return true;
}

bool ZrPlayerAiComponent::RequestThrowIn(const ZrVec3& position)
{
    if (IsInFsmState(Ai(AI_DOING_AN_HAND_THROW_IN)))
        return false;
    PersonStateData data;
    data.m_kTargetPosition = position;
    DropQueuedState();
    EnterStateNow(Ai(AI_DOING_AN_HAND_THROW_IN), data);
    return true;
}

bool ZrPlayerAiComponent::RequestMoveAroundPoint(const ZrVec3& centre, const ZrVec3& target, f32 radius,
                                                 u32 speedIndex)
{
    PersonStateData data;
    data.m_kPath.emplace_back(centre);
    data.m_kTargetPosition = target;
    data.m_fParameter = radius;
    data.m_uSpeedIndex = speedIndex;
    return RequestState(Ai(AI_MOVING_AROUND_A_POINT), data, true);
}

bool ZrPlayerAiComponent::RequestInjuredGoTo(const ZrVec3& position, bool slowRun, bool plain, bool force)
{
    PersonStateData data;
    data.m_kPath.emplace_back(position);
    data.m_uSpeedIndex = slowRun ? 1u : 0u;
    data.m_uFlag = plain ? 1u : 0u;
    return RequestState(Ai(AI_GOING_TO_A_POSITION_INJURED), data, force);
}

bool ZrPlayerAiComponent::RequestCelebrationRun(const ZrVec3& position)
{
    PersonStateData data;
    data.m_kTargetPosition = position;
    data.m_uSpeedIndex = 2;
    return RequestState(Ai(AI_MOVING_TO_A_POINT_CELEBRATING), data, true);
}

bool ZrPlayerAiComponent::RequestRunOnTheSpot()
{
    return RequestState(Ai(AI_RUNNING_ON_THE_SPOT), PersonStateData(), true);
}

bool ZrPlayerAiComponent::Claim()
{
    const ZrPersonAnimationComponent* animation = GetAnimation();
    if (HasBallInHands() || m_kCurrentAction == ZrLabel8("JUMP"))
        return false;
    if (animation && (animation->IsFalling() || animation->IsKickingBall()))
        return false;
    RunAnimation(ZrLabel8("CLAIM"), ZrLabel8());
    PlayAction("CLAIM");
    m_bClaimRunning = true;
    return true;
}

void ZrPlayerAiComponent::ThrowInCallback()
{
    if (IsInMatch()) {
        ZrPlayerTasksComponent* tasks = GetPlayerEntity()->GetTasksComponent();
        if (tasks && !tasks->OnBallTouched(1, 5))
            return;
    }
    OnStateFinished(false);
}

//-----------------------------------------------------------------------------
// State rules and callbacks
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::MustCompleteCurrentState() const
{
    const ZrFsmStateBase* current = GetCurrentFsmState();
    if (current == &Ai(AI_READY_POSE) || current == &Ai(AI_RUNNING_ON_THE_SPOT) ||
        current == &Ai(AI_GO_TO_READY_TO_SAVE_POSE) || current == &Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION))
        return false;
    return ZrBasicPlayerAiComponent::MustCompleteCurrentState();
}

void ZrPlayerAiComponent::OnStateFinished(bool suppressFollowUp)
{
    if (IsInMatch()) {
        ++m_uFinishedReports;
        if (ZrPlayerTasksComponent* tasks = GetPlayerEntity()->GetTasksComponent())
            tasks->OnAiStateFinished();
        return;
    }
    if (IsInTraining()) {
        const f32 started = GetTimeEntered();
        const ZrFsmStateBase* state = GetCurrentFsmState();
        const ZrPlayerEntity* player = GetPlayerEntity();
        ZrPlayerTrainingTasksComponent* tasks = player ? player->GetTrainingTasksComponent() : nullptr;
        if (tasks && state != &Ai(AI_GOING_TO_A_POSITION))
            tasks->OnTrainingTaskCallback();
        if (!suppressFollowUp && started == GetTimeEntered() && state == GetCurrentFsmState() && !EnterQueuedState())
            RequestContinue();
        return;
    }
    ZrBasicPlayerAiComponent::OnStateFinished(suppressFollowUp);
}

void ZrPlayerAiComponent::OnStateEntered()
{
    ZrBasicPlayerAiComponent::OnStateEntered();
    m_fStateTimer = 0.0f;
    // A match player idle in "wait" stands: nothing carries him on in it, and a gait kept playing would read as not
    // standing for ever (a kick-off taker near his place would neither walk there nor take the kick-off).
    if (IsInMatch() && GetCurrentFsmState() == &WaitState() && m_uAnimationSpeed < SPEED_NONE && !m_bTurnRunning)
        PlayAction("STANCE");
}

void ZrPlayerAiComponent::Update(ZrUpdateContext& context)
{
    if (m_bClaimRunning && m_kCurrentAction != ZrLabel8("CLAIM")) {
        if (IsInMatch())
            OnStateFinished(false);
        m_bClaimRunning = false;
    }
    // A match player's ball is his match's: nothing else hands it to him, and its ball joins after its players.
    if (!m_pBall && IsInMatch()) {
        const ZrPlayerEntity* player = GetPlayerEntity();
        const ZrPlayerTasksComponent* tasks = player ? player->GetTasksComponent() : nullptr;
        const ZrMatchActivity* match = tasks ? tasks->GetMatchActivity() : nullptr;
        if (match && match->GetBall())
            m_pBall = match->GetBall();
    }
    FollowPlayingTurn();
    ZrBasicPlayerAiComponent::Update(context);
    if (context.GetUpdateTimeDelta() != 0.0f)
        AdvanceByGait();
}

void ZrPlayerAiComponent::FollowPlayingTurn()
{
    if (!m_bTurnRunning)
        return;
    const ZrPersonAnimationComponent* animation = GetAnimation();
    if (!animation || !animation->IsActive())
        return;
    // A turn the animation component played and no longer plays is over: nothing else reports its end, and a
    // turn kept running would hold the player where he stands. One it has not played (yet, or not found in the
    // data) is turned by the steps.
    if (animation->GetCurrentAnimation() != m_kCurrentAction) {
        if (m_bTurnAnimated)
            OnActionFinished();
        return;
    }
    if (!m_bTurnAnimated) {
        m_bTurnAnimated = true;
        m_fTurnStarted = GetGameTime();
    }
    // The length first read: a sequence that repeats its last step grows its duration as it plays, and a turn
    // measured against it would never be played through.
    if (!(m_fTurnDuration > 0.0f))
        m_fTurnDuration = animation->GetAnimationDuration();
    const f32 duration = m_fTurnDuration;
    const f32 played = duration > 0.0f ? (GetGameTime() - m_fTurnStarted) / duration : 1.0f;
    m_fTurnPlayed = played < 0.0f ? 0.0f : (played > 1.0f ? 1.0f : played);
    // Played through (a held last frame would keep him turning).
    if (m_fTurnPlayed >= 1.0f)
        OnActionFinished();
}

void ZrPlayerAiComponent::AdvanceByGait()
{
    // The match places its players (their root motion is dropped): the gait the execution layer plays carries him
    // at the animation data's speed of its movement state, along his facing, his left or his back. A player in
    // training is carried alike in the states his exercise asks of this layer (a sprint's run); a path he follows
    // moves him itself.
    const bool carried = IsInMatch() || (IsInTraining() && !IsFollowingPath());
    if (!carried || m_uAnimationSpeed >= SPEED_NONE || m_bTurnRunning || IsStateIdle(GetCurrentFsmState()))
        return;
    // One whose gaits' root motion is taken (a coach in training) is carried by it already.
    if (const ZrPersonAnimationComponent* animation = GetAnimation(); animation && animation->MovesByRootMotion())
        return;
    ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!owner)
        return;
    const u32 speed = m_uAnimationSpeed;
    const ZrLabel8 label(GetSpeedLabel(speed));
    f32 rate = 0.0f;
    if (const ZrPersonAnimationComponent* animation = GetAnimation()) {
        rate = animation->GetActionStateSpeed(label, true);
    } else if (const ZrIds* ids = ZrIds::Instance()) {
        // Without an animation component (a headless match) the data's speed of the state, with the ball or not.
        if (const ZrIds::ActionStateInfo* info = ids->FindActionState(label))
            rate = HasBallAtFeet() || HasBallInHands() ? info->m_fSpeedValueWithBall : info->m_fSpeedValue;
    }
    if (!(rate > 0.0f))
        return;
    f32 distance = rate * GetFrameTime();
    const ZrVec3 forward = owner->GetForward();
    const ZrVec3 left = owner->GetLeft();
    ZrVec3 d(forward.m_fX, forward.m_fY, 0.0f);
    if (speed >= 4 && speed <= 6)
        d = ZrVec3(left.m_fX, left.m_fY, 0.0f);
    else if (speed >= 7 && speed <= 9)
        d = ZrVec3(-forward.m_fX, -forward.m_fY, 0.0f);
    else if (speed >= 10)
        d = ZrVec3(-left.m_fX, -left.m_fY, 0.0f);
    const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
    if (!(length > 0.0f))
        return;
    const ZrVec3 p = owner->GetTranslation();
    // Going to a position he stops on its point rather than stepping past it.
    const PersonStateData& data = GetStateData();
    if (IsInFsmState(Ai(AI_GOING_TO_A_POSITION)) && !data.m_kPath.empty()) {
        const ZrVec3& to = data.m_kPath.front().m_vPosition;
        const f32 left2 = (to.m_fX - p.m_fX) * (to.m_fX - p.m_fX) + (to.m_fY - p.m_fY) * (to.m_fY - p.m_fY);
        distance = std::min(distance, std::sqrt(left2));
    }
    const f32 scale = distance / length;
    owner->SetTranslation(ZrVec3(p.m_fX + d.m_fX * scale, p.m_fY + d.m_fY * scale, p.m_fZ));
}

//-----------------------------------------------------------------------------
// Movement states
//-----------------------------------------------------------------------------

bool ZrPlayerAiComponent::RunReadyPose()
{
    if (m_kCurrentAction != ZrLabel8("READY") && !m_bTurnRunning)
        PlayAction("READY");
    return true;
}

bool ZrPlayerAiComponent::RunGoingToAPosition()
{
    PersonStateData& data = GetStateData();
    if (data.m_kPath.empty()) {
        OnStateFinished(false);
        return true;
    }
    const u32 speed = data.m_uSpeedIndex;
    const bool feet = HasBallAtFeet();
    const bool hands = HasBallInHands();
    if ((feet && speed > 3) || (hands && speed > 3 && (speed < 7 || speed > 9))) {
        OnStateFinished(false);
        return true;
    }
    const ZrVec3 target = data.m_kPath.front().m_vPosition;
    bool arrived = false;
    if (hands && speed <= 3) {
        arrived = MoveTowards(target, speed > 1 ? 1u : speed, false);
    } else if (feet) {
        if (m_kCurrentAction != ZrLabel8("STANCE") && !IsTurningInPlace() && SetGait(speed))
            return true;
        arrived = MoveWithBallTowards(target, speed, u32(data.m_iMode));
    } else if ((speed >= 4 && speed <= 6) || (speed >= 10 && speed <= 12)) {
        arrived = MoveSideways(target, speed);
    } else if (speed >= 7 && speed <= 9) {
        arrived = MoveBackwardTowards(speed, target);
    } else {
        arrived = MoveTowards(target, speed, true);
    }
    if (arrived)
        data.m_kPath.erase(data.m_kPath.begin());
    if (!data.m_kPath.empty() || !arrived) {
        if (!IsTurningInPlace() && !(feet && m_kCurrentAction != ZrLabel8("STANCE")))
            SetGait(speed);
        return true;
    }
    // A player in training tells his tasks he is there; a run they ask then goes on in this state.
    const ZrPlayerEntity* player = GetPlayerEntity();
    if (ZrPlayerTrainingTasksComponent* tasks =
            player && player->GetMode() == ZrPlayerEntity::MODE_TRAINING ? player->GetTrainingTasksComponent() : nullptr) {
        tasks->OnTrainingTaskCallback();
        if (IsInFsmState(Ai(AI_GOING_TO_A_POSITION)) && !GetStateData().m_kPath.empty())
            return true;
    }
    PlayAction("STANCE");
    OnStateFinished(false);
    return true;
}

bool ZrPlayerAiComponent::RunMovingAroundAPoint()
{
    PersonStateData& data = GetStateData();
    if (HasBallAtFeet() || HasBallInHands() || data.m_kPath.empty()) {
        OnStateFinished(false);
        return true;
    }
    const ZrVec3 c = data.m_kPath.front().m_vPosition;
    ZrVec3 u(data.m_kTargetPosition.m_fX - c.m_fX, data.m_kTargetPosition.m_fY - c.m_fY, 0.0f);
    const f32 length = std::sqrt(u.m_fX * u.m_fX + u.m_fY * u.m_fY);
    if (length > 0.0f)
        u = ZrVec3(u.m_fX / length, u.m_fY / length, 0.0f);
    const f32 r = data.m_fParameter;
    // Left of u is up x u.
    const ZrVec3 left(-u.m_fY, u.m_fX, 0.0f);
    ZrVec3 next;
    switch (data.m_iMode) {
    case 0: next = ZrVec3(c.m_fX + r * u.m_fX, c.m_fY + r * u.m_fY, c.m_fZ); break;
    case 1: next = ZrVec3(c.m_fX - r * u.m_fX, c.m_fY - r * u.m_fY, c.m_fZ); break;
    case 2: next = ZrVec3(c.m_fX + r * left.m_fX, c.m_fY + r * left.m_fY, c.m_fZ); break;
    case 3: next = ZrVec3(c.m_fX - r * left.m_fX, c.m_fY - r * left.m_fY, c.m_fZ); break;
    default: return true;
    }
    m_kRoundPoint = next;
    const u32 speed = data.m_uSpeedIndex == SPEED_NONE ? 0u : data.m_uSpeedIndex;
    if (MoveTowards(next, speed, false))
        data.m_iMode = (data.m_iMode + 1) % 4;
    else
        SetGait(speed);
    return true;
}

bool ZrPlayerAiComponent::RunGoingToAPositionInjured()
{
    PersonStateData& data = GetStateData();
    if (data.m_kPath.empty() || HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        return true;
    }
    if (data.m_uSpeedIndex > 1)
        data.m_uSpeedIndex = 1;
    const char* action = data.m_uSpeedIndex == 0 ? "WALKINJUREDONPITCH" : "SLOWRUNINJUREDONPITCH";
    if (m_kCurrentAction != ZrLabel8(action))
        PlayAction(action, data.m_uSpeedIndex);
    if (MoveTowards(data.m_kPath.front().m_vPosition, data.m_uSpeedIndex, false)) {
        data.m_kPath.erase(data.m_kPath.begin());
        if (data.m_kPath.empty())
            OnStateFinished(false);
    }
    return true;
}

bool ZrPlayerAiComponent::RunMovingToAPointCelebrating()
{
    static const ZrLabel8 celebrate("CELEBRATE");
    if (m_kCurrentAction == celebrate) {
        // The celebration ends once its animation has: the component plays another (ended, or never found in the
        // data) or its sequence has played through.
        if (m_bCelebrationPlaying) {
            const ZrPersonAnimationComponent* animation = GetAnimation();
            const bool playing = animation && animation->IsActive() && animation->GetCurrentAnimation() == celebrate;
            const f32 duration = playing ? animation->GetAnimationDuration() : 0.0f;
            if (!playing || (duration > 0.0f && GetGameTime() - m_fCelebrationStarted >= duration))
                m_bCelebrationPlaying = false;
        }
        if (!m_bCelebrationPlaying) {
            SetCurrentStateLocked(false);
            OnStateFinished(false);
        }
        return true;
    }
    // The run is a gait of speed 2: without one nothing carries him to his point.
    if (m_kCurrentAction != ZrLabel8("CELEBRATERUN"))
        PlayAction("CELEBRATERUN", 2);
    if (MoveTowards(GetStateData().m_kTargetPosition, 2, false)) {
        PlayAction("CELEBRATE");
        // Busy only while an animation component plays it: with none (headless) no end would ever come.
        const ZrPersonAnimationComponent* animation = GetAnimation();
        if (!animation || !animation->IsActive()) {
            OnStateFinished(false);
            return true;
        }
        m_bCelebrationPlaying = true;
        m_fCelebrationStarted = GetGameTime();
        SetCurrentStateLocked(true);
    }
    return true;
}

bool ZrPlayerAiComponent::RunRunningOnTheSpot()
{
    if (HasBallAtFeet() || HasBallInHands()) {
        OnStateFinished(false);
        return true;
    }
    if (m_kCurrentAction != ZrLabel8("RUNONSPOT") && !m_bTurnRunning)
        PlayAction("RUNONSPOT");
    return true;
}

//-----------------------------------------------------------------------------
// Locomotion
//-----------------------------------------------------------------------------

ZrPersonAnimationComponent* ZrPlayerAiComponent::GetAnimation() const
{
    return GetOwner() ? ZrPersonAnimationComponent::FindIn(GetOwner()) : nullptr;
}

ZrLabel8 ZrPlayerAiComponent::GetBallAttachment() const
{
    if (const ZrPersonAnimationComponent* animation = GetAnimation()) {
        const ZrLabel8 label = animation->GetObjectLabel();
        if (label == ZrPlayerTasksComponent::BallLabel() || label == ZrPlayerTasksComponent::BallInHandsLabel())
            return label;
    }
    return m_kBallAttachment;
}

bool ZrPlayerAiComponent::HasBallAtFeet() const
{
    return GetBallAttachment() == ZrPlayerTasksComponent::BallLabel();
}

bool ZrPlayerAiComponent::HasBallInHands() const
{
    return GetBallAttachment() == ZrPlayerTasksComponent::BallInHandsLabel();
}

bool ZrPlayerAiComponent::IsLocomotionActive() const
{
    return m_uAnimationSpeed < SPEED_NONE && !m_bTurnRunning;
}

bool ZrPlayerAiComponent::IsStanding() const
{
    return m_uAnimationSpeed == SPEED_NONE;
}

bool ZrPlayerAiComponent::PlayAction(const char* action, u32 gaitSpeed)
{
    m_kCurrentAction = ZrLabel8(action);
    m_pCurrentActionName = action;
    m_kCurrentVariant = ZrLabel8();
    m_bContactRunning = false;
    m_uAnimationSpeed = gaitSpeed;
    m_bTurnRunning = false;
    m_fTurnPlayed = 1.0f;
    if (ZrPersonAnimationComponent* animation = GetAnimation())
        if (animation->IsActive())
            animation->PlayAnimation(m_kCurrentAction, animation->GetObjectLabel());
    return true;
}

bool ZrPlayerAiComponent::PlayTurn(const char* turn)
{
    // A turn keeps the gait it was started from: its speed label plays it.
    const u32 speed = m_uAnimationSpeed;
    PlayAction(turn, speed);
    m_bTurnRunning = true;
    // Its played share follows the animation component while one plays it (1 without).
    m_fTurnStarted = GetGameTime();
    m_fTurnDuration = 0.0f;
    // A turn the animation component plays is followed through it; one it does not play (none, inactive, or no
    // such animation in the data) turns him by the steps themselves, as headless.
    const ZrPersonAnimationComponent* animation = GetAnimation();
    m_bTurnAnimated = animation && animation->IsActive() && animation->GetCurrentAnimation() == m_kCurrentAction;
    if (m_bTurnAnimated)
        m_fTurnPlayed = 0.0f;
    SetTurningInPlace(true);
    return true;
}

void ZrPlayerAiComponent::EndTurnAction()
{
    m_bTurnRunning = false;
    SetTurningInPlace(false);
    // The turn's request is over: the gait it kept, or the stance, is what he does now. A turn's label kept as the
    // current action would read as a turn for ever, and the on-ball decisions wait while he turns.
    const char* gait = m_uAnimationSpeed < SPEED_NONE ? GetGaitAnimation(m_uAnimationSpeed) : nullptr;
    m_pCurrentActionName = gait ? gait : "STANCE";
    m_kCurrentAction = ZrLabel8(m_pCurrentActionName);
    m_kCurrentVariant = ZrLabel8();
}

void ZrPlayerAiComponent::OnActionFinished()
{
    if (m_bTurnRunning)
        EndTurnAction();
    m_bCelebrationPlaying = false;
    m_bContactRunning = false;
}

bool ZrPlayerAiComponent::SetGait(u32 speedIndex)
{
    if (speedIndex >= SPEED_NONE)
        return false;
    if (m_uAnimationSpeed == speedIndex && !m_bTurnRunning)
        return false;
    if (speedIndex == 3 && IsTurningInPlace())
        return false;
    return PlayAction(GetGaitAnimation(speedIndex), speedIndex);
}

u32 ZrPlayerAiComponent::SpeedIndexByDistance(f32 squaredDistance) const
{
    const u32 current = m_uAnimationSpeed;
    // No gait plays: the current index stays (none walks).
    if (current >= SPEED_NONE)
        return 0;
    if (!IsLocomotionActive())
        return current;
    f32 walk = g_fPlayerTargetMovementDistanceLimitToMoveWalking;
    f32 slow = g_fPlayerTargetMovementDistanceLimitToMoveSlowrunning;
    if (current == 0 || current == 4 || current == 7 || current == 10)
        walk += g_fPlayerTargetMovementDistanceSwitchOffset;
    if (current == 1 || current == 5 || current == 8 || current == 11)
        slow += g_fPlayerTargetMovementDistanceSwitchOffset;
    if (squaredDistance < walk * walk)
        return 0;
    if (squaredDistance < slow * slow)
        return 1;
    return 2;
}

u32 ZrPlayerAiComponent::DistanceBand(const ZrVec3& point, u32 mode) const
{
    f32 inner = 0.0f;
    f32 outer = FLT_MAX;
    switch (mode) {
    case 0: inner = outer = g_fWalkDistanceOffsetMale; break;
    case 1: inner = g_fWalkDistanceOffsetMale; outer = g_fRunDistanceOffsetMale; break;
    case 2: inner = g_fWalkBackwardDistanceOffsetMale; outer = g_fRunBackwardDistanceOffsetMale; break;
    case 3:
    case 9: inner = g_fTurn180MindistanceOffsetMale; outer = g_fTurn180MaxdistanceOffsetMale; break;
    case 6:
    case 7:
    case 8: inner = g_fTurn90MindistanceOffsetMale; outer = g_fTurn90MaxdistanceOffsetMale; break;
    case 12:
    case 13:
    case 14:
    case 15: inner = g_fTurn90fromsideMindistanceOffsetMale; outer = g_fTurn90fromsideMaxdistanceOffsetMale; break;
    case 16:
    case 17: inner = g_fWalkSideDistanceOffsetMale; outer = g_fRunSideDistanceOffsetMale; break;
    case 4:
    case 5:
    case 10:
    case 11: inner = g_fTurn90tosideMindistanceOffsetMale; outer = g_fTurn90tosideMaxdistanceOffsetMale; break;
    default: break;
    }
    const f32 d2 = Squared2D(point, GetOwnerPosition());
    // The largest float's square would overflow: a mode above 17 is never far.
    if (outer < FLT_MAX && d2 > outer * outer)
        return 0;
    if (d2 < g_fWalkDistanceOffsetMale * g_fWalkDistanceOffsetMale)
        return 3;
    if (d2 < inner * inner)
        return 2;
    return 1;
}

bool ZrPlayerAiComponent::MoveTowards(const ZrVec3& point, u32 speedIndex, bool allowTurn180)
{
    const bool arrived = IsWithinArrivalDistance(point, speedIndex);
    SetTurningInPlace(false);
    if (arrived)
        return true;
    const f32 a = GetSignedAngleToPoint(point);
    const f32 limit = ScaleByFrameTime(g_fMaxMovementRotationLimit);
    if (!g_bPlayerUseRotationAnimations) {
        TurnEntityTowards(this, point, AI_PI);
        return false;
    }
    if (m_bTurnRunning) {
        SetTurningInPlace(true);
        if (IsTurn180(m_kCurrentAction) && m_fTurnPlayed < 0.75f)
            return false;
        TurnEntityTowards(this, point, limit);
        // Without a playing sequence the turn is over once he faces the point.
        if (std::fabs(a) <= limit && !m_bTurnAnimated)
            EndTurnAction();
        return false;
    }
    if (IsCurrentStateLocked())
        return false;
    if (allowTurn180 && std::fabs(a) > 3.0f * AI_PI / 4.0f) {
        PlayTurn(a > 0.0f ? "TURN180LEFT" : "TURN180RIGHT");
        return false;
    }
    TurnEntityTowards(this, point, limit);
    return false;
}

bool ZrPlayerAiComponent::MoveBackwardTowards(u32 speedIndex, const ZrVec3& point)
{
    const bool arrived = IsWithinArrivalDistance(point, speedIndex);
    const ZrVec3 p = GetOwnerPosition();
    // Facing the point opposite the target puts the target straight behind.
    const ZrVec3 away(2.0f * p.m_fX - point.m_fX, 2.0f * p.m_fY - point.m_fY, point.m_fZ);
    if (!g_bPlayerUseRotationAnimations) {
        if (!arrived)
            TurnEntityTowards(this, away, AI_PI);
        return arrived;
    }
    if (m_bTurnRunning) {
        SetTurningInPlace(true);
        static const ZrLabel8 s_akTurns[4] = {ZrLabel8("TURN180FORWARDTOBACKWARD_LEFT"),
                                              ZrLabel8("TURN180FORWARDTOBACKWARD_RIGHT"),
                                              ZrLabel8("TURN90RUNSIDEBACKWARD"), ZrLabel8("TURN90RUNSIDEBACKWARDSTANCE")};
        const bool backwardTurn = std::find(std::begin(s_akTurns), std::end(s_akTurns), m_kCurrentAction) !=
                                  std::end(s_akTurns);
        if (backwardTurn && m_fTurnPlayed >= 0.75f)
            TurnEntityTowards(this, away, ScaleByFrameTime(g_fMaxMovementRotationLimit));
        return arrived;
    }
    if (arrived || IsCurrentStateLocked() || IsStanding())
        return arrived;
    TurnEntityTowards(this, away, ScaleByFrameTime(g_fMidMovementRotationLimit));
    return false;
}

bool ZrPlayerAiComponent::MoveSideways(const ZrVec3& point, u32 speedIndex)
{
    const bool arrived = IsWithinArrivalDistance(point, speedIndex);
    SetTurningInPlace(false);
    if (arrived || IsStanding() || IsCurrentStateLocked())
        return arrived;
    // The facing that puts the point at his right (speeds 10 to 12) or his left (4 to 6).
    const ZrVec3 p = GetOwnerPosition();
    const f32 dx = point.m_fX - p.m_fX, dy = point.m_fY - p.m_fY;
    const bool right = speedIndex > 6;
    const ZrVec3 face = right ? ZrVec3(p.m_fX - dy, p.m_fY + dx, p.m_fZ) : ZrVec3(p.m_fX + dy, p.m_fY - dx, p.m_fZ);
    TurnEntityTowards(this, face,
                      g_bPlayerUseRotationAnimations ? ScaleByFrameTime(g_fMidMovementRotationLimit) : AI_PI);
    return false;
}

bool ZrPlayerAiComponent::MoveWithBallTowards(const ZrVec3& point, u32 speedIndex, u32 turnPreference)
{
    bool arrived = IsWithinArrivalDistance(point, speedIndex);
    if (!g_bPlayerUseRotationAnimations) {
        TurnEntityTowards(this, point, AI_PI);
        return arrived;
    }
    if (m_bTurnRunning) {
        if (speedIndex <= 1) {
            const f32 r = 2.0f * GetArrivalDistance(speedIndex);
            arrived = Squared2D(point, GetOwnerPosition()) <= r * r;
        }
        if (IsTurn45(m_kCurrentAction) && m_bTurnAnimated) {
            // The playing sequence's end finishes it.
            SetTurningInPlace(true);
            TurnEntityTowards(this, point, ScaleByFrameTime(g_fMaxMovementRotationLimit));
        } else if (!m_bTurnAnimated) {
            // Without a playing sequence nothing turns him or ends the turn: he turns at the movement limit and the
            // turn is over once he faces the point (else he would stand turning for ever).
            const f32 limit = ScaleByFrameTime(g_fMaxMovementRotationLimit);
            SetTurningInPlace(true);
            TurnEntityTowards(this, point, limit);
            if (std::fabs(GetSignedAngleToPoint(point)) <= limit)
                EndTurnAction();
        } else {
            // The match drops its players' root motion, so the playing turn's own rotation never reaches him: he
            // turns towards the point by the turn's played share of what is left (facing it once played through),
            // else every turn would end where it began and the next would start again for ever.
            const f32 a = GetSignedAngleToPoint(point);
            const f32 share = m_fTurnPlayed < 0.0f ? 0.0f : (m_fTurnPlayed > 1.0f ? 1.0f : m_fTurnPlayed);
            SetTurningInPlace(true);
            TurnEntityTowards(this, point, share * std::fabs(a));
        }
        return arrived;
    }
    if (arrived)
        return true;
    const f32 a = GetSignedAngleToPoint(point);
    const bool slow = speedIndex <= 1;
    const f32 small = slow ? AI_PI / 4.0f : AI_PI / 8.0f;
    const f32 split = slow ? AI_PI / 4.0f : 1.1780972f;
    const bool far = Squared2D(point, GetOwnerPosition()) >
                     g_fSlowRunWithBallDistanceOffset * g_fSlowRunWithBallDistanceOffset;
    const bool standing = IsStanding();
    if (std::fabs(a) < small) {
        if (!IsCurrentStateLocked())
            TurnEntityTowards(this, point,
                              ScaleByFrameTime(IsSprinting() ? g_fPlayerSprintWithBallMaxMovementRotationLimit
                                                             : g_fPlayerWithBallMaxMovementRotationLimit));
        return false;
    }
    if (IsSprinting()) {
        PlayAction("RUN", 2);
        SetTurningInPlace(true);
        return false;
    }
    const bool left = turnPreference == 1 || (turnPreference == 0 && a >= 0.0f);
    const char* turn = nullptr;
    if (std::fabs(a) < 1.9634955f) {
        const bool t45 = std::fabs(a) < split;
        if (far && standing)
            turn = t45 ? (left ? "TURN45LEFTSTANCESLOWRUN" : "TURN45RIGHTSTANCESLOWRUN")
                       : (left ? "TURN90LEFTSTANCESLOWRUN" : "TURN90RIGHTSTANCESLOWRUN");
        else
            turn = t45 ? (left ? "TURN45LEFT" : "TURN45RIGHT") : (left ? "TURN90LEFT" : "TURN90RIGHT");
    } else {
        turn = far && standing ? (left ? "TURN180LEFTSTANCESLOWRUN" : "TURN180RIGHTSTANCESLOWRUN")
                               : (left ? "TURN180LEFT" : "TURN180RIGHT");
    }
    PlayTurn(turn);
    return false;
}

bool ZrPlayerAiComponent::GetBallPoint(ZrVec3& out) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!owner)
        return false;
    out = GetBallPoint();
    return true;
}

bool ZrPlayerAiComponent::IsBehind(const ZrVec3& point) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    if (!owner)
        return false;
    const ZrVec3 f = owner->GetForward();
    const ZrVec3 p = owner->GetTranslation();
    return f.m_fX * (point.m_fX - p.m_fX) + f.m_fY * (point.m_fY - p.m_fY) + f.m_fZ * (point.m_fZ - p.m_fZ) < 0.0f;
}

//-----------------------------------------------------------------------------
// The speed index the tasks step towards their wanted class
//-----------------------------------------------------------------------------

namespace
{
// The states whose request carries the speed the player runs at.
bool CarriesSpeedIndex(const ZrFsmStateBase* state)
{
    return state == &Ai(AI_GOING_TO_A_POSITION) || state == &Ai(AI_GOING_TO_TAKE_THE_BALL) ||
           state == &Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT) || state == &Ai(AI_PASSING_THE_BALL) ||
           state == &Ai(AI_DOING_A_SHOT);
}
} // namespace

u32 ZrPlayerAiComponent::GetSpeedIndex() const
{
    return CarriesSpeedIndex(GetCurrentFsmState()) ? GetStateData().m_uSpeedIndex : m_uAnimationSpeed;
}

bool ZrPlayerAiComponent::SetSpeedIndex(u32 index)
{
    if (!CarriesSpeedIndex(GetCurrentFsmState()))
        return false;
    if (index > SPEED_NONE)
        return true;
    PersonStateData& data = GetStateData();
    if (data.m_uSpeedIndex != index) {
        data.m_uSpeedIndex = index;
        SetNextPlanTime(-1.0f);
    }
    return true;
}
