// ZrPlayerTrainingTasksComponent: the training tasks' states, the movement routine, the AI's reports and the skill
// rolls.
#include "training/ZrPlayerTrainingTasksComponent.h"

#include "ai/ZrMobileAiComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "core/ZrLogger.h"
#include "match/ZrBallEntity.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/helpers/ZrMatchFormulas.h"
#include "match/helpers/ZrMatchPositioning.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/ZrMotionRecord.h"
#include "match/passing/ZrPassCalculation.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingShotsComponent.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
using Tasks = ZrPlayerTrainingTasksComponent;
using TaskState = ZrFsmState<Tasks>;

// The person AI's speed codes.
constexpr u32 SPEED_WALK = 0;
constexpr u32 SPEED_SLOW_RUN = 1;
constexpr u32 SPEED_RUN = 2;

ZrVec3 Unitized(const ZrVec3& v)
{
    return v.IsSet() ? ZrMatchVector::Unit(v) : v;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerTrainingTasksComponent, "ZrPlayerTrainingTasksComponent", ZrFsmComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerTrainingTasksComponent, 6, nullptr)

ZrPlayerTrainingTasksComponent::ZrPlayerTrainingTasksComponent()
{
    // One draw each, in the order the players are made, so that a session depends on the seeds only.
    m_kRandom.SetSeed(g_kRandomizerGame.Draw());
    m_uSeed = m_kRandom.GetSeed();
}

ZrPlayerTrainingTasksComponent::~ZrPlayerTrainingTasksComponent() = default;

ZrPlayerTrainingTasksComponent* ZrPlayerTrainingTasksComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerTrainingTasksComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

//-----------------------------------------------------------------------------
// States
//-----------------------------------------------------------------------------
const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::NoTrainingState()
{
    static const TaskState s_kState("no training", nullptr);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::MovingToPointState()
{
    static const TaskState s_kState("moving to a point", &Tasks::UpdateMovingToPoint);
    return s_kState;
}

// The possession exercise binds its routine as it comes.
const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingCornerKickState()
{
    static const TaskState s_kState("training corner kick", &Tasks::UpdateCornerKick);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingShotsState()
{
    static const TaskState s_kState("training shots", &Tasks::UpdateShots);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingPassesState()
{
    static const TaskState s_kState("training passes", &Tasks::UpdatePasses);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingPossessionState()
{
    static const TaskState s_kState("training possession", nullptr);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingMatchState()
{
    static const TaskState s_kState("doing the training match", nullptr);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::ControlledByExerciseState()
{
    static const TaskState s_kState("controlled by exercise", nullptr);
    return s_kState;
}

//-----------------------------------------------------------------------------
// Entering states
//-----------------------------------------------------------------------------
void ZrPlayerTrainingTasksComponent::EnterTrainingState(const ZrFsmStateBase& state)
{
    EnterState(&state, m_fNow);
    ClearNextFsmState();
    m_kPoints.clear();
    m_kPath.clear();
    m_iKind = 0;
    m_kAction = ZrLabel8();
    m_fReactionTimer = 0.0f;
    m_iSubMode = 0;
    m_bRole = false;
    m_bCriticalFailure = false;
    m_bIntercept = false;
    m_bMeetingBall = false;
    m_iStep = STEP_START;
}

bool ZrPlayerTrainingTasksComponent::SetNoTraining()
{
    EnterTrainingState(NoTrainingState());
    m_iStep = STEP_FINISHED;
    m_bDone = false;
    m_bGoalkeeper = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetControlledByExercise(bool goalkeeper, const ZrVec3& point,
                                                             const ZrVec3& direction)
{
    EnterTrainingState(ControlledByExerciseState());
    m_bGoalkeeper = goalkeeper;
    m_kPoints = {point, direction};
    m_bDone = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetMoveToPoint(const ZrVec3& target, const ZrVec3& facing, i32 mode)
{
    EnterTrainingState(MovingToPointState());
    m_kPath.push_back(ZrPathNode::Point(target));
    m_kPoints.push_back(Unitized(facing));
    m_iSubMode = mode;
    m_bDone = false;
    m_bGoalkeeper = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetFollowPath(const std::vector<ZrPathNode::Point>& path, const ZrVec3& facing)
{
    EnterTrainingState(MovingToPointState());
    m_kPath = path;
    m_kPoints.push_back(Unitized(facing));
    m_iSubMode = 2;
    m_bDone = false;
    m_bGoalkeeper = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetPasses(i32 kind, const ZrVec3& point, const ZrVec3& direction, bool flag)
{
    EnterTrainingState(TrainingPassesState());
    m_kPoints = {point, Unitized(direction)};
    m_bRole = flag;
    m_iKind = kind;
    m_bDone = false;
    m_bGoalkeeper = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::ShiftPassPoint(f32 distance)
{
    if (!IsInFsmState(TrainingPassesState()) || m_iStep != STEP_WAITING || m_kPoints.size() < 2)
        return false;
    const ZrVec3& d = m_kPoints[1];
    m_kPoints[0] = ZrVec3(m_kPoints[0].m_fX + d.m_fX * distance, m_kPoints[0].m_fY + d.m_fY * distance,
                          m_kPoints[0].m_fZ + d.m_fZ * distance);
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetTrainingMatch()
{
    EnterTrainingState(TrainingMatchState());
    m_bDone = false;
    m_bGoalkeeper = false;
    return true;
}

//-----------------------------------------------------------------------------
// Update and the AI's reports
//-----------------------------------------------------------------------------
void ZrPlayerTrainingTasksComponent::Update(ZrUpdateContext& context)
{
    m_fNow = context.GetUpdateTime();
    m_fStepLength = context.GetUpdateTimeDelta();
    RunCurrentFsmState();
}

bool ZrPlayerTrainingTasksComponent::OnStart()
{
    SetNoTraining();
    return true;
}

void ZrPlayerTrainingTasksComponent::Reset()
{
    m_kRandom.SetSeed(m_uSeed);
    m_fNow = 0.0f;
    SetNoTraining();
    m_bDone = false;
    m_bCriticalFailure = false;
    m_bIntercept = false;
    m_bGoalkeeper = true;
    m_fReactionTimer = 0.0f;
}

ZrPlayerEntity* ZrPlayerTrainingTasksComponent::GetOwnerPlayer() const
{
    return ZrPlayerEntity::DynamicCast(static_cast<ZrObject*>(GetOwner()));
}

ZrPersonAiComponent* ZrPlayerTrainingTasksComponent::GetAi() const
{
    const ZrPlayerEntity* player = GetOwnerPlayer();
    return player ? player->GetAiComponent() : nullptr;
}

bool ZrPlayerTrainingTasksComponent::UpdateMovingToPoint()
{
    ZrPersonAiComponent* ai = GetAi();
    switch (m_iStep) {
    case STEP_START: {
        if (!ai || m_kPath.empty())
            return false;
        const ZrVec3 facing = m_kPoints.empty() ? ZrVec3::Unset() : m_kPoints.front();
        const ZrVec3 last = m_kPath.back().m_vPosition;
        const bool several = m_kPath.size() > 1;
        bool accepted = false;
        switch (m_iSubMode) {
        case 1:
            // Once as a path; later updates of this task walk as mode 0.
            m_iSubMode = 0;
            accepted = ai->FollowGivenPath(m_kPath, facing, SPEED_WALK);
            break;
        case 2:
        case 3:
            accepted = several || m_iSubMode == 3 ? ai->FollowGivenPath(m_kPath, facing, SPEED_SLOW_RUN)
                                                  : ai->MoveToPoint(last, facing, true, true, SPEED_SLOW_RUN, 0);
            break;
        case 4:
            accepted = several ? ai->FollowGivenPath(m_kPath, facing, SPEED_RUN)
                               : ai->MoveToPoint(last, facing, true, true, SPEED_RUN, 0);
            break;
        default: accepted = ai->MoveToPoint(last, facing, true, true, SPEED_WALK, 0); break;
        }
        // A refused request leaves the step as it is: the next update asks again.
        if (accepted) {
            m_iStep = STEP_WAITING;
            m_bDone = false;
        }
        return accepted;
    }
    case STEP_WAITING:
        if (m_bDone) {
            m_iStep = STEP_FINISHED;
            m_bDone = false;
        }
        return true;
    case STEP_FIRST_MOVEMENT: return false;
    default:
        m_bDone = false;
        if (ai && !ai->IsInFsmState(ZrMobileAiComponent::WaitState()))
            ai->GoWait(true);
        return true;
    }
}

namespace
{
namespace States = ZrMatchPlayerStates;

// The states in which a player is about to receive or kick the ball: he neither walks back nor calls for it then.
bool IsAboutToPlayTheBall(const ZrPlayerAiComponent& ai)
{
    if (ai.GetBallAttachment() == ZrLabel8("ball") || ai.IsInReceiveState() || ai.IsInKickState())
        return true;
    const ZrFsmStateBase* next = ai.GetNextFsmState();
    if (!next)
        return false;
    for (const u32 state : {States::AI_WAITING_THE_BALL, States::AI_GOING_TO_TAKE_THE_BALL,
                            States::AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT,
                            States::AI_WAITING_THE_BALL_AND_PASSING_IT, States::AI_PASSING_THE_BALL,
                            States::AI_WAITING_THE_BALL_AND_DOING_A_SHOT, States::AI_DOING_A_SHOT})
        if (next == &States::Ai(States::EAiState(state)))
            return true;
    return false;
}
} // namespace

bool ZrPlayerTrainingTasksComponent::UpdatePasses()
{
    ZrPersonAiComponent* ai = GetAi();
    const ZrPlayerEntity* player = GetOwnerPlayer();
    if (!ai || !player || m_kPoints.size() < 2)
        return false;
    const ZrVec3 point = m_kPoints[0];
    const ZrVec3 direction = m_kPoints[1];
    switch (m_iStep) {
    case STEP_START: {
        // A refused request is asked again at the next update.
        if (!ai->MoveToPoint(point, direction, true, true, ai->GetUrgency(point), 0))
            return false;
        m_iStep = STEP_FIRST_MOVEMENT;
        m_bDone = false;
        return true;
    }
    case STEP_FIRST_MOVEMENT:
        if (m_bDone) {
            m_iStep = STEP_WAITING;
            m_bDone = false;
            SendPlayerReady();
        }
        return true;
    case STEP_WAITING: {
        if (!m_bDone || m_bMeetingBall)
            return true;
        auto* footballer = ZrRttiKindCast<ZrPlayerAiComponent>(ai);
        if (footballer && IsAboutToPlayTheBall(*footballer))
            return true;
        const ZrVec3 at = player->GetTranslation();
        const f32 dx = point.m_fX - at.m_fX;
        const f32 dy = point.m_fY - at.m_fY;
        const f32 dz = point.m_fZ - at.m_fZ;
        const f32 distance2 = dx * dx + dy * dy + dz * dz;
        if (distance2 > g_fWalkDistanceOffsetMale * g_fWalkDistanceOffsetMale) {
            // Back to his point; its end reports as any walk does and sets done again.
            if (ai->MoveToPoint(point, direction, true, true, ai->GetUrgency(point), 0))
                m_bDone = false;
        } else {
            // Standing: turned to the play at once, then the ready pose.
            ai->ForceRotationToFaceDirection(direction, 3.2f);
            if (footballer && !footballer->IsInFsmState(States::Ai(States::AI_READY_POSE)))
                footballer->RequestReadyPose();
        }
        if (m_iKind == 1 && distance2 < g_fPassingExerciseCallBallSqrDistance)
            SendEventToExercise(ZrLabel8("PassingEventCallPass"));
        return true;
    }
    default:
        m_bDone = false;
        if (!ai->IsInFsmState(ZrMobileAiComponent::WaitState()))
            ai->GoWait(true);
        return true;
    }
}

bool ZrPlayerTrainingTasksComponent::KickBall(const ZrVec3& target, f32 maxHeight, f32 powerRatio, bool, bool)
{
    ZrPlayerEntity* player = GetOwnerPlayer();
    auto* ai = player ? ZrRttiKindCast<ZrPlayerAiComponent>(player->GetAiComponent()) : nullptr;
    ZrBallEntity* ball = ai ? ZrRttiKindCast<ZrBallEntity>(ai->GetBall()) : nullptr;
    if (!ball) {
        ZR_LOG_WARNING("Cannot kick the ball of %s: he plays with none\n", player ? player->GetName().CStr() : "nobody");
        return false;
    }
    const ZrVec3 from = ball->GetTranslation();
    const f32 apex = maxHeight > 0.0f ? std::max(from.m_fZ, target.m_fZ) + maxHeight : 0.0f;
    if (ball->GetOwnerPlayer() == player)
        ball->SetOwnerPlayer(nullptr);
    ball->SetLastTouchPlayer(player);
    if (ai->GetBallAttachment() == ZrLabel8("ball"))
        ai->SetBallAttachment(ZrLabel8());
    m_bMeetingBall = false;
    if (!ZrPassCalculation::KickBallToTarget(this, ball, target, ZrVec3(0.0f, 0.0f, 0.0f), apex, powerRatio, false,
                                             false, false, true))
        return false;
    m_bDone = true;
    return true;
}

ZrVec3 ZrPlayerTrainingTasksComponent::ComputeDeflectionTarget(const ZrVec3& p, const ZrVec3& previous,
                                                               const ZrVec3& d, bool fromCross)
{
    if (fromCross)
        return ZrMatchVector::AddScaled(p, d, 7.0f);
    // N, the movement reversed, mirrored about D: R = 2 (N . D) D - N.
    const ZrVec3 n(previous.m_fX - p.m_fX, previous.m_fY - p.m_fY, previous.m_fZ - p.m_fZ);
    const f32 along = 2.0f * (n.m_fX * d.m_fX + n.m_fY * d.m_fY + n.m_fZ * d.m_fZ);
    const ZrVec3 r(along * d.m_fX - n.m_fX, along * d.m_fY - n.m_fY, along * d.m_fZ - n.m_fZ);
    return ZrMatchVector::AddScaled(p, r, g_fTrainingDeflectionPower);
}

bool ZrPlayerTrainingTasksComponent::DeflectBall()
{
    const ZrPlayerEntity* player = GetOwnerPlayer();
    const auto* ai = player ? ZrRttiKindCast<ZrPlayerAiComponent>(player->GetAiComponent()) : nullptr;
    const ZrBallEntity* ball = ai ? ZrRttiKindCast<ZrBallEntity>(ai->GetBall()) : nullptr;
    if (!ball || m_kPoints.size() < 2) {
        ZR_LOG_WARNING("%s cannot knock the ball away: %s\n", player ? player->GetName().CStr() : "nobody",
                       ball ? "his exercise gave him no direction" : "he plays with none");
        return false;
    }
    namespace States = ZrMatchPlayerStates;
    const bool fromCross = ai->GetPreviousFsmState() == &States::Ai(States::AI_DOING_A_SAVE_FROM_A_CROSS_BALL);
    const ZrVec3 target =
        ComputeDeflectionTarget(ball->GetTranslation(), ball->GetPreviousPosition(), m_kPoints[1], fromCross);
    return KickBall(target, 0.0f, 1.0f, false, true);
}

bool ZrPlayerTrainingTasksComponent::MeetBall(const ZrVec3& point)
{
    ZrPersonAiComponent* ai = GetAi();
    const ZrPlayerEntity* player = GetOwnerPlayer();
    if (!ai || !player || !IsInFsmState(TrainingPassesState()) || m_iStep != STEP_WAITING)
        return false;
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 facing = Unitized(ZrVec3(point.m_fX - at.m_fX, point.m_fY - at.m_fY, 0.0f));
    if (!ai->MoveToPoint(point, facing, true, true, ai->GetUrgency(point), 0))
        return false;
    m_bDone = false;
    m_bMeetingBall = true;
    return true;
}

bool ZrPlayerTrainingTasksComponent::TakeBall(ZrBallEntity* ball)
{
    ZrPlayerEntity* player = GetOwnerPlayer();
    auto* ai = player ? ZrRttiKindCast<ZrPlayerAiComponent>(player->GetAiComponent()) : nullptr;
    if (!ai || !ball || !ball->SetOwnerPlayer(player))
        return false;
    ai->SetBall(ball);
    ai->SetBallAttachment(ZrLabel8("ball"));
    m_bDone = false;
    m_bMeetingBall = false;
    return true;
}

void ZrPlayerTrainingTasksComponent::OnPassesCallback()
{
    ZrPlayerEntity* player = GetOwnerPlayer();
    auto* ai = player ? ZrRttiKindCast<ZrPlayerAiComponent>(player->GetAiComponent()) : nullptr;
    if (!ai)
        return;
    if (ai->IsInFsmState(ZrMobileAiComponent::FollowPathState())) {
        // The walk to his point, and at step 3 the walk back to it.
        if (m_iStep == STEP_FIRST_MOVEMENT || m_iStep == STEP_WAITING)
            m_bDone = true;
        return;
    }
    if (m_iStep != STEP_WAITING)
        return;
    if (ai->IsInFsmState(States::Ai(States::AI_HITTING_THE_BALL))) {
        SendEventToExercise(ZrLabel8("PassingEventPassDone"));
        m_bDone = true;
    } else if (ai->IsInFsmState(States::Ai(States::AI_HOOKING_THE_BALL))) {
        if (auto* ball = ZrRttiKindCast<ZrBallEntity>(ai->GetBall()))
            ball->SetOwnerPlayer(player);
        ai->SetBallAttachment(ZrLabel8("ball"));
        SendEventToExercise(ZrLabel8("PassingEventBallReceived"));
        m_bDone = false;
    } else if (ai->IsInFsmState(States::Ai(States::AI_DOING_A_TACKLE))) {
        if (ai->HasReachableContact())
            SendEventToExercise(ZrLabel8("PassingEventBallIntercepted"));
        m_bDone = true;
    } else if (ai->IsInFsmState(States::Ai(States::AI_GOING_TO_A_POSITION))) {
        m_bDone = true;
    } else if (ai->IsInFsmState(States::Ai(States::AI_GOING_TO_IN_DEFENSE_MODE))) {
        ai->RequestReadyPose();
        m_bDone = true;
    } else if (const ZrPersonAnimationComponent* animation = player->GetAnimationComponent();
               animation && animation->IsFalling()) {
        SendEventToExercise(ZrLabel8("PassingEventCriticalFailure"));
    }
}

void ZrPlayerTrainingTasksComponent::OnSetPieceCallback()
{
    const ZrPersonAiComponent* ai = GetAi();
    if (!ai)
        return;
    if (m_bGoalkeeper) {
        if (IsInFsmState(TrainingCornerKickState()))
            OnCornerGoalkeeperCallback();
        else
            ReactToBallMoment();
        return;
    }
    // The walk to his place ends; the taker's kick moment comes as the AI's strike of the ball.
    if (ai->IsInFsmState(ZrMobileAiComponent::FollowPathState()) && m_iStep == STEP_FIRST_MOVEMENT)
        m_bDone = true;
    else if (IsInFsmState(TrainingShotsState()) && ai->IsInFsmState(States::Ai(States::AI_HITTING_THE_BALL)))
        OnShotsStrike();
    else if (IsInFsmState(TrainingCornerKickState()) && m_bRole && m_iStep == STEP_WAITING &&
             ai->IsInFsmState(States::Ai(States::AI_HITTING_THE_BALL)))
        m_bDone = true;
    else if (IsInFsmState(TrainingShotsState()))
        ReactToBallMoment();
}

namespace
{
// Whether the keeper's playing animation is a save: its flag while one plays, else (headless) the save state he
// came from.
bool TasksKeeperIsSaving(const ZrPlayerAiComponent& ai, const ZrPlayerEntity& player)
{
    namespace S = ZrMatchPlayerStates;
    const ZrPersonAnimationComponent* animation = player.GetAnimationComponent();
    if (animation && animation->IsActive() && animation->GetActiveSequence())
        return animation->IsSavingBall();
    const ZrFsmStateBase* previous = ai.GetPreviousFsmState();
    return previous == &S::Ai(S::AI_DOING_A_SAVE) || previous == &S::Ai(S::AI_DOING_A_SAVE_FROM_A_CROSS_BALL) ||
           previous == &S::Ai(S::AI_DOING_A_SAVE_SMOTHERING);
}

// The ball in his hands: his animation holds it and it is his.
void TasksHoldBallInHands(ZrPlayerAiComponent& ai, ZrPlayerEntity& player)
{
    if (ZrPersonAnimationComponent* animation = player.GetAnimationComponent())
        animation->SetBallInHands(true);
    ai.SetBallAttachment(ZrLabel8("ball_in_hands"));
    if (auto* ball = ZrRttiKindCast<ZrBallEntity>(ai.GetBall()))
        ball->SetOwnerPlayer(&player);
}
} // namespace

bool ZrPlayerTrainingTasksComponent::ReactToBallMoment()
{
    ZrPlayerEntity* player = GetOwnerPlayer();
    ZrPlayerAiComponent* ai = player ? ZrRttiKindCast<ZrPlayerAiComponent>(player->GetAiComponent()) : nullptr;
    if (!ai)
        return false;
    const ZrFsmStateBase* previous = ai->GetPreviousFsmState();
    if (ai->IsInFsmState(States::Ai(States::AI_HITTING_THE_BALL))) {
        if (!m_bGoalkeeper) {
            SendEventToExercise(ZrLabel8("EventShotDone"));
            return true;
        }
        const bool touched = ai->CanHitBall();
        ai->EndBallContact(touched);
        if (touched)
            DeflectBall();
        m_bDone = true;
        SendEventToExercise(ZrLabel8(touched ? "EventGoaliePunchSave" : "EventGoalieMissSave"));
        return true;
    }
    if (ai->IsInFsmState(States::Ai(States::AI_HOOKING_THE_BALL))) {
        const bool touched = ai->CanHitBall();
        if (touched)
            TasksHoldBallInHands(*ai, *player);
        m_bDone = true;
        SendEventToExercise(ZrLabel8(touched ? "EventGoalieCatchSave" : "EventGoalieMissSave"));
        return true;
    }
    if (ai->IsInFsmState(States::Ai(States::AI_CONTINUING_WITH_SPEED_AND_DIRECTION)) &&
        (previous == &States::Ai(States::AI_HITTING_THE_BALL) || previous == &States::Ai(States::AI_HOOKING_THE_BALL))) {
        if (previous == &States::Ai(States::AI_HITTING_THE_BALL))
            ai->EndBallContact(false);
        m_bDone = true;
        SendEventToExercise(ZrLabel8("EventGoalieMissSave"));
        return true;
    }
    return false;
}

void ZrPlayerTrainingTasksComponent::OnCornerGoalkeeperCallback()
{
    ZrPlayerEntity* player = GetOwnerPlayer();
    ZrPlayerAiComponent* ai = player ? ZrRttiKindCast<ZrPlayerAiComponent>(player->GetAiComponent()) : nullptr;
    if (!ai || m_iStep != STEP_WAITING)
        return;
    const ZrFsmStateBase* previous = ai->GetPreviousFsmState();
    const bool fromCross = previous == &States::Ai(States::AI_DOING_A_SAVE_FROM_A_CROSS_BALL);
    if (ai->IsInFsmState(States::Ai(States::AI_HITTING_THE_BALL))) {
        const bool touched = TasksKeeperIsSaving(*ai, *player) && ai->CanHitBall();
        ai->EndBallContact(touched);
        if (touched) {
            DeflectBall();
            SendEventToExercise(ZrLabel8(fromCross ? "CornerKickEventGoalieCrossSave" : "EventGoaliePunchSave"));
        }
    } else if (ai->IsInFsmState(States::Ai(States::AI_HOOKING_THE_BALL))) {
        if (TasksKeeperIsSaving(*ai, *player) && ai->CanHitBall()) {
            TasksHoldBallInHands(*ai, *player);
            SendEventToExercise(ZrLabel8("CornerKickEventGoalieCrossSave"));
        }
    } else if (ai->IsInFsmState(States::Ai(States::AI_CONTINUING_WITH_SPEED_AND_DIRECTION))) {
        if (previous != &States::Ai(States::AI_HITTING_THE_BALL) && previous != &States::Ai(States::AI_HOOKING_THE_BALL))
            return;
    } else if (ai->IsInFsmState(States::Ai(States::AI_GOING_TO_IN_DEFENSE_MODE)) && m_bCriticalFailure) {
        ai->RunAnimation("FALLFORWARD", ZrLabel8("tackle"), true);
    } else {
        return;
    }
    m_bDone = true;
    SendPlayerReady();
}

void ZrPlayerTrainingTasksComponent::OnTrainingTaskCallback()
{
    if (IsInFsmState(TrainingCornerKickState()) || IsInFsmState(TrainingShotsState())) {
        OnSetPieceCallback();
        return;
    }
    if (IsInFsmState(TrainingPassesState())) {
        OnPassesCallback();
        return;
    }
    if (IsInFsmState(MovingToPointState())) {
        OnMovementDone();
        return;
    }
    if (!IsInFsmState(ControlledByExerciseState()))
        return;
    const ZrPersonAiComponent* ai = GetAi();
    if (!ai)
        return;
    if (ai->IsInFsmState(ZrMobileAiComponent::FollowPathState()))
        OnMovementDone();
    else if (ai->IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_GOING_TO_A_POSITION)))
        SendPlayerReady();
    else if (ai->IsInFsmState(ZrPersonAiComponent::XmlLoadedState()))
        SendEventToExercise(ai->GetStateData().m_kAnimation);
    else
        ReactToBallMoment();
}

void ZrPlayerTrainingTasksComponent::OnMovementDone()
{
    const ZrPersonAiComponent* ai = GetAi();
    if (!ai || !ai->IsInFsmState(ZrMobileAiComponent::FollowPathState()))
        return;
    m_bDone = true;
    if (SendPlayerReady() && m_iStep != STEP_START)
        SetNoTraining();
}

bool ZrPlayerTrainingTasksComponent::SendAnimationEvent(ZrLabel8 animation)
{
    return SendEventToExercise(animation.IsEmpty() ? ZrLabel8("generic_sequence") : animation);
}

ZrTrainingExerciseComponent* ZrPlayerTrainingTasksComponent::FindExerciseComponent() const
{
    ZrPlayerEntity* player = GetOwnerPlayer();
    if (!player)
        return nullptr;
    ZrTrainingActivity* activity = ZrRttiKindCast<ZrTrainingActivity>(player->GetActivity());
    if (!activity) {
        ZrLevel* level = player->GetActivity() ? player->GetActivity()->GetLevel() : nullptr;
        activity = ZrTrainingActivity::FindInLevel(level);
        if (activity && !activity->IsPlayerAttached(player))
            activity = nullptr;
    }
    return activity ? activity->GetPlayerExercise(player) : nullptr;
}

bool ZrPlayerTrainingTasksComponent::SendEventToExercise(ZrLabel8 event)
{
    ZrTrainingExerciseComponent* exercise = FindExerciseComponent();
    return exercise && exercise->OnExerciseEvent(GetOwnerPlayer(), event);
}

//-----------------------------------------------------------------------------
// Rolls
//-----------------------------------------------------------------------------
bool ZrPlayerTrainingTasksComponent::RollCriticalFailure()
{
    return m_kRandom.Next() % 100 >= g_uPlayerCriticalFailureLimit;
}

bool ZrPlayerTrainingTasksComponent::RollSkill(f32 skillPercent)
{
    const u32 skill = skillPercent > 0.0f ? u32(skillPercent) : 0u;
    const u32 roll = m_kRandom.Next() % 100;
    if (skill > roll)
        return true;
    if (roll >= g_uPlayerCriticalFailureLimit)
        m_bCriticalFailure = true;
    return false;
}

bool ZrPlayerTrainingTasksComponent::RollPassingFailure()
{
    const ZrPlayerEntity* player = GetOwnerPlayer();
    return RollSkill(player ? player->GetAttributePercent(7) : 0.0f);
}

bool ZrPlayerTrainingTasksComponent::RollMarkingFailure()
{
    const ZrPlayerEntity* player = GetOwnerPlayer();
    return RollSkill(player ? player->GetAttributePercent(8) : 0.0f);
}

//-----------------------------------------------------------------------------
// "training corner kick"
//-----------------------------------------------------------------------------
namespace
{
// 2^-23: a reaction timer this close to 0 is not rolled yet.
constexpr f32 TIMER_MARGIN = 1.1920929e-07f;
// The corner's ideal height over the box (the match's corner aim).
constexpr f32 CORNER_HEIGHT = 2.3f;
constexpr u32 SKILL_AERIAL = 4;
constexpr u32 SKILL_HANDLING = 10;

ZrPlayerAiComponent* FootballerAi(ZrPersonAiComponent* ai)
{
    return ZrRttiKindCast<ZrPlayerAiComponent>(ai);
}

bool IsReadyPose(const ZrPersonAiComponent& ai)
{
    return ai.IsInFsmState(ZrMatchPlayerStates::Ai(ZrMatchPlayerStates::AI_READY_POSE));
}
} // namespace

bool ZrPlayerTrainingTasksComponent::EnterCornerKick(const ZrVec3& pathPoint, const ZrVec3& point,
                                                     const ZrVec3& direction)
{
    EnterTrainingState(TrainingCornerKickState());
    m_kPath.push_back(ZrPathNode::Point(pathPoint));
    m_kPoints = {point, Unitized(direction)};
    m_bRole = true;
    m_bIntercept = true;
    m_bDone = false;
    m_bGoalkeeper = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetCornerKickTaker(const ZrVec3& pathPoint, const ZrVec3& point,
                                                        const ZrVec3& direction)
{
    return EnterCornerKick(pathPoint, point, direction);
}

bool ZrPlayerTrainingTasksComponent::SetCornerKickReceiver(const ZrVec3& pathPoint, const ZrVec3& point,
                                                           const ZrVec3& direction)
{
    EnterCornerKick(pathPoint, point, direction);
    m_bRole = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetCornerKickGoalkeeper(const ZrVec3& pathPoint, const ZrVec3& point,
                                                             const ZrVec3& direction)
{
    EnterCornerKick(pathPoint, point, direction);
    m_bGoalkeeper = true;
    return true;
}

void ZrPlayerTrainingTasksComponent::LookAtBall(ZrPersonAiComponent& ai) const
{
    const ZrPlayerAiComponent* footballer = FootballerAi(&ai);
    if (footballer && footballer->GetBall())
        ai.SetTargetToLookAt(footballer->GetBall());
}

bool ZrPlayerTrainingTasksComponent::UpdateCornerKick()
{
    ZrPersonAiComponent* ai = GetAi();
    if (!ai || m_kPoints.size() < 2 || m_kPath.empty())
        return false;
    if (m_bGoalkeeper)
        return UpdateCornerGoalkeeper(*ai);
    return m_bRole ? UpdateCornerTaker(*ai) : UpdateCornerReceiver(*ai);
}

bool ZrPlayerTrainingTasksComponent::UpdateCornerTaker(ZrPersonAiComponent& ai)
{
    switch (m_iStep) {
    case STEP_START: {
        m_iSubMode = 0;
        // Behind the ball, facing the aim along the direction.
        const ZrVec3 ball = m_kPath.front().m_vPosition;
        const ZrPlayerBaseEntity* player = GetOwnerPlayer();
        ZrVec3 start;
        ZrVec3 facing;
        ZrMatchFormulas::GetSetPieceRunUp(ball, 2, 0, m_kPoints[0], m_kPoints[1],
                                          player ? player->IsRightFooted() : true, start, facing);
        const ZrVec3 look = Unitized(ZrVec3(facing.m_fX - start.m_fX, facing.m_fY - start.m_fY, 0.0f));
        if (!ai.MoveToPoint(start, look, true, true, SPEED_SLOW_RUN, 0))
            return false;
        m_iStep = STEP_FIRST_MOVEMENT;
        m_bDone = false;
        return true;
    }
    case STEP_FIRST_MOVEMENT: {
        if (!m_bDone)
            return true;
        ZrPlayerAiComponent* footballer = FootballerAi(&ai);
        if (footballer && !footballer->RequestReadyPose())
            return false;
        m_bDone = false;
        m_iStep = STEP_WAITING;
        SendPlayerReady();
        return true;
    }
    case STEP_WAITING:
        if (m_bDone)
            FinishCornerKick();
        return true;
    default:
        m_bDone = false;
        LookAtBall(ai);
        if (!ai.IsInFsmState(ZrMobileAiComponent::WaitState()))
            ai.GoWait(false);
        return true;
    }
}

bool ZrPlayerTrainingTasksComponent::StartCornerKick()
{
    ZrPlayerAiComponent* ai = FootballerAi(GetAi());
    const ZrPlayerBaseEntity* player = GetOwnerPlayer();
    if (!ai || !player || !IsInFsmState(TrainingCornerKickState()) || !m_bRole || m_bGoalkeeper ||
        m_iStep != STEP_WAITING)
        return false;
    if (!ai->RequestFreeKick(m_iSubMode, player->IsRightFooted()))
        return false;
    m_bDone = false;
    return true;
}

void ZrPlayerTrainingTasksComponent::FinishCornerKick()
{
    KickRecord record;
    ComputeCornerKick(m_kPoints.empty() ? ZrVec3(0.0f, 0.0f, 0.0f) : m_kPoints[0], record);
    // A failed computation still kicks: its record aims at the point as it stands.
    KickBallFromRecord(record, false);
    m_bDone = false;
    if (ZrPersonAiComponent* ai = GetAi())
        ai->GoWait(false);
    m_iStep = STEP_FINISHED;
    SendEventToExercise(ZrLabel8("CornerKickEventKickDone"));
}

bool ZrPlayerTrainingTasksComponent::ComputeCornerKick(const ZrVec3& point, KickRecord& record)
{
    record.m_vTarget = point;
    record.m_fPowerRatio = 1.0f;
    record.m_fMaxHeight = CORNER_HEIGHT;
    const ZrPlayerEntity* player = GetOwnerPlayer();
    const ZrPlayerAiComponent* ai = player ? FootballerAi(player->GetAiComponent()) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const bool computed = ai && ZrRttiKindCast<ZrBallEntity>(ai->GetBall()) && pitches &&
                          pitches->IsInitialized() && pitches->FindPitch(ai->GetPitchType());
    if (computed) {
        m_bCriticalFailure = false;
        return true;
    }
    m_bCriticalFailure = RollCriticalFailure();
    return false;
}

bool ZrPlayerTrainingTasksComponent::KickBallFromRecord(const KickRecord& record, bool lob)
{
    return KickBall(record.m_vTarget, record.m_fMaxHeight, record.m_fPowerRatio, lob, true);
}

bool ZrPlayerTrainingTasksComponent::UpdateCornerReceiver(ZrPersonAiComponent& ai)
{
    ZrPlayerAiComponent* footballer = FootballerAi(&ai);
    switch (m_iStep) {
    case STEP_START: {
        const ZrVec3 start = m_kPath.front().m_vPosition;
        if (!ai.MoveToPoint(start, ZrVec3::Unset(), true, true, ai.GetUrgency(start), 0))
            return false;
        m_iStep = STEP_FIRST_MOVEMENT;
        m_bDone = false;
        return true;
    }
    case STEP_FIRST_MOVEMENT:
        if (!m_bDone)
            return true;
        // At his start: ready, and he waits for the corner his own way.
        m_bDone = false;
        m_iStep = STEP_WAITING;
        SendPlayerReady();
        if (footballer) {
            const u32 r = m_kRandom.Next() % 100;
            if (r < 40)
                footballer->RequestRunOnTheSpot();
            else if (r < 80)
                footballer->RequestReadyPose();
            else
                ai.GoWait(false);
        }
        LookAtBall(ai);
        return true;
    case STEP_WAITING: {
        if (m_bDone) {
            m_bDone = false;
            m_iStep = STEP_FINISHED;
            return true;
        }
        if (m_iSubMode == 1 || m_iSubMode == 2)
            return PrepareCornerHeader(m_iSubMode == 1);
        if (m_iSubMode != 3)
            return true;
        const ZrBallEntity* ball = footballer ? ZrRttiKindCast<ZrBallEntity>(footballer->GetBall()) : nullptr;
        if (ball && ball->IsTrajectoryPending())
            return true;
        if (footballer && footballer->IsContactPending()) {
            SendEventToExercise(ZrLabel8("CornerKickEventInterceptionPointSet"));
            m_iSubMode = 0;
        } else {
            SendPlayerReady();
            m_iStep = STEP_FINISHED;
        }
        return true;
    }
    default:
        m_bDone = false;
        LookAtBall(ai);
        if (footballer && !IsReadyPose(ai))
            footballer->RequestReadyPose();
        return true;
    }
}

bool ZrPlayerTrainingTasksComponent::PrepareCornerHeader(bool waitForBall)
{
    if (!IsInFsmState(TrainingCornerKickState()))
        return false;
    if (!m_bGoalkeeper && !m_bRole && m_iStep == STEP_FINISHED)
        m_iStep = STEP_WAITING;
    if (m_iStep != STEP_WAITING || m_bDone)
        return false;
    ZrPlayerEntity* player = GetOwnerPlayer();
    ZrPlayerAiComponent* ai = FootballerAi(GetAi());
    if (std::fabs(m_fReactionTimer) <= TIMER_MARGIN && waitForBall) {
        const u32 skill = player ? u32(std::max(0.0f, player->GetAttributePercent(SKILL_AERIAL))) : 0u;
        const u32 roll = m_kRandom.Next() % 100;
        m_fReactionTimer = g_fPlayerCornerBaseDelay;
        if (roll > skill) {
            m_bCriticalFailure = roll >= g_uPlayerCriticalFailureLimit;
            if (m_bCriticalFailure && ai)
                ai->RunAnimation("FALLFORWARD", ZrLabel8("tackle"), true);
            m_fReactionTimer += f32(roll - skill) * 0.01f;
        }
    }
    // Nothing to meet until the ball has flown for his reaction.
    const ZrBallEntity* ball = ai ? ZrRttiKindCast<ZrBallEntity>(ai->GetBall()) : nullptr;
    ZrMotionRecord first;
    if (!ball || ball->GetTrajectoryCount() == 0 || !ball->GetTrajectoryRecordAt(0, first) ||
        m_fNow - first.m_fTime < m_fReactionTimer) {
        m_iSubMode = waitForBall ? 1 : 2;
        return false;
    }
    const ZrVec3& point = m_kPoints[0];
    const bool accepted = waitForBall ? ai->RequestKick(true, nullptr, point, SPEED_RUN, 2)
                                      : ai->RequestKick(false, nullptr, point, SPEED_RUN, 2);
    if (!accepted)
        return false;
    m_iSubMode = 3;
    m_bDone = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::UpdateCornerGoalkeeper(ZrPersonAiComponent& ai)
{
    ZrPlayerAiComponent* footballer = FootballerAi(&ai);
    switch (m_iStep) {
    case STEP_START:
        if (footballer && !footballer->RequestReadyToSavePose(true))
            return false;
        m_bDone = false;
        m_iStep = STEP_WAITING;
        SendPlayerReady();
        return true;
    case STEP_WAITING:
        if (m_bDone) {
            m_bDone = false;
            m_iStep = STEP_FINISHED;
            return true;
        }
        if (m_iSubMode == 1 && footballer && GetOwnerPlayer()) {
            // Catches when his handling is enough, else punches.
            if (footballer->RequestCrossSave(
                    ZrMatchPositioning::CatchesCross(GetOwnerPlayer()->GetAttributePercent(SKILL_HANDLING)), m_fNow))
                m_iSubMode = 2;
        }
        return true;
    default:
        m_bDone = false;
        if (!ai.IsInFsmState(ZrMobileAiComponent::WaitState()))
            ai.GoWait(false);
        if (footballer && footballer->GetBall() && footballer->GetBallAttachment() != ZrLabel8("ball_in_hands") &&
            footballer->GetBallAttachment() != ZrLabel8("ball"))
            LookAtBall(ai);
        return true;
    }
}

bool ZrPlayerTrainingTasksComponent::OnExerciseCommand(bool flag)
{
    if (IsInFsmState(TrainingCornerKickState()))
        return PrepareCornerHeader(flag);
    if (IsInFsmState(TrainingShotsState()))
        return StartShot();
    return false;
}

//-----------------------------------------------------------------------------
// "training shots"
//-----------------------------------------------------------------------------
bool ZrPlayerTrainingTasksComponent::SetShots(i32 kind, const ZrVec3& passTarget, const ZrVec3& firstPole,
                                              const ZrVec3& point, const ZrVec3& direction)
{
    EnterTrainingState(TrainingShotsState());
    m_iKind = kind;
    m_kPath = {ZrPathNode::Point(passTarget), ZrPathNode::Point(firstPole)};
    m_kPoints = {point, Unitized(direction)};
    m_bDone = false;
    m_bGoalkeeper = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::SetShotsGoalkeeper(i32 kind, const ZrVec3& point, const ZrVec3& direction)
{
    EnterTrainingState(TrainingShotsState());
    m_iKind = kind;
    m_kPoints = {point, Unitized(direction)};
    m_bDone = false;
    m_bGoalkeeper = true;
    return true;
}

ZrPlayerTrainingTasksComponent::Slalom ZrPlayerTrainingTasksComponent::ComputeSlalom(const ZrVec3& firstPole,
                                                                                     const ZrVec3& direction)
{
    const ZrVec3 unit = Unitized(direction);
    const ZrVec3 d(-unit.m_fX, -unit.m_fY, -unit.m_fZ);
    Slalom slalom;
    slalom.m_vStart = ZrMatchVector::AddScaled(firstPole, d, g_fShotsExerciseOffset);
    slalom.m_vLast = ZrMatchVector::AddScaled(slalom.m_vStart, d,
                                              (g_fShotsHardPolesNumber - 1.0f) * g_fShotsExercisePostsDist);
    slalom.m_vBeyond = ZrMatchVector::AddScaled(slalom.m_vLast, d, 0.5f);
    return slalom;
}

bool ZrPlayerTrainingTasksComponent::UpdateShots()
{
    ZrPersonAiComponent* ai = GetAi();
    const ZrPlayerEntity* player = GetOwnerPlayer();
    if (!ai || !player || m_kPoints.size() < 2)
        return false;
    ZrPlayerAiComponent* footballer = FootballerAi(ai);
    switch (m_iStep) {
    case STEP_START:
        if (m_bGoalkeeper) {
            if (footballer && !footballer->RequestReadyPose())
                return false;
            m_bDone = false;
            m_iStep = STEP_WAITING;
            SendPlayerReady();
            return true;
        }
        if (m_iKind == 0) {
            // No pass: the shooter has the ball already.
            m_iStep = STEP_FIRST_MOVEMENT;
            m_bDone = false;
            SendEventToExercise(ZrLabel8("ShotEventPassDone"));
            return true;
        }
        if ((m_iKind == 1 || m_iKind == 2) && footballer && !m_kPath.empty()) {
            if (!footballer->RequestKick(false, nullptr, m_kPath.front().m_vPosition, SPEED_WALK, 0))
                return false;
            m_iStep = STEP_WAITING;
            m_bDone = false;
        }
        return true;
    case STEP_FIRST_MOVEMENT:
        if (m_bDone) {
            if (!m_bCriticalFailure && footballer && !IsReadyPose(*ai)) {
                footballer->RequestReadyPose();
                LookAtBall(*ai);
            }
            return true;
        }
        if (m_iKind == 2 && m_kPath.size() > 1 && footballer &&
            footballer->GetCurrentAction() == ZrLabel8("TRAININGSLALOM")) {
            const Slalom slalom = ComputeSlalom(m_kPath[1].m_vPosition, m_kPoints[1]);
            const ZrVec3 at = player->GetTranslation();
            const auto distance2 = [&at](const ZrVec3& p) {
                const ZrVec3 d(p.m_fX - at.m_fX, p.m_fY - at.m_fY, p.m_fZ - at.m_fZ);
                return d.SquaredLength();
            };
            if (distance2(slalom.m_vBeyond) < distance2(slalom.m_vLast))
                SendEventToExercise(ZrLabel8("ShotEventSlalomDone"));
        }
        return true;
    case STEP_WAITING:
        if (m_bDone) {
            m_bDone = false;
            if (m_bGoalkeeper) {
                m_iStep = STEP_FINISHED;
                return true;
            }
            if (m_iKind == 2 && m_kPath.size() > 1) {
                const Slalom slalom = ComputeSlalom(m_kPath[1].m_vPosition, m_kPoints[1]);
                ai->MoveToPoint(slalom.m_vStart, ZrVec3::Unset(), true, true, SPEED_SLOW_RUN, 0);
                ai->RunAnimation(ZrLabel8("TRAININGSLALOM"), ZrLabel8());
            }
            m_iStep = STEP_FIRST_MOVEMENT;
        }
        return true;
    default:
        m_bDone = false;
        if (!ai->IsInFsmState(ZrMobileAiComponent::WaitState()))
            ai->GoWait(false);
        return true;
    }
}

bool ZrPlayerTrainingTasksComponent::StartShot()
{
    ZrPlayerAiComponent* ai = FootballerAi(GetAi());
    if (!ai || !IsInFsmState(TrainingShotsState()) || m_iStep != STEP_FIRST_MOVEMENT || m_bDone ||
        m_kPoints.empty())
        return false;
    if (!ai->RequestKick(false, nullptr, m_kPoints[0], SPEED_RUN, 2))
        return false;
    m_bDone = false;
    return true;
}

bool ZrPlayerTrainingTasksComponent::ComputeShotAtGoal(const ZrVec3& point, const ZrEntity* goalkeeper,
                                                       bool notFootKick, KickRecord& record)
{
    record.m_vTarget = point;
    record.m_fPowerRatio = 1.0f;
    record.m_fMaxHeight = 0.0f;
    ZrPlayerEntity* player = GetOwnerPlayer();
    const ZrPlayerAiComponent* ai = player ? FootballerAi(player->GetAiComponent()) : nullptr;
    const ZrBallEntity* ball = ai ? ZrRttiKindCast<ZrBallEntity>(ai->GetBall()) : nullptr;
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrPitchInfo* pitch =
        ai && pitches && pitches->IsInitialized() ? pitches->FindPitch(ai->GetPitchType()) : nullptr;
    if (!ball || !pitch || m_kPoints.size() < 2)
        return false;
    // The goal of the point, opening along the task's direction; its posts half its width to either side.
    const ZrVec3 out = Unitized(ZrVec3(m_kPoints[1].m_fX, m_kPoints[1].m_fY, 0.0f));
    ZrMatchFormulas::Goal goal;
    goal.m_kCentre = point;
    goal.m_kNormal = out;
    goal.m_fWidth = pitch->m_afDimensions[ZrPitchInfo::GOAL_WIDTH];
    const ZrVec3 across(out.m_fY, -out.m_fX, 0.0f);
    goal.m_kPost1 = ZrMatchVector::AddScaled(point, across, goal.m_fWidth * 0.5f);
    goal.m_kPost2 = ZrMatchVector::AddScaled(point, across, -goal.m_fWidth * 0.5f);
    const ZrVec3 b = ball->GetTranslation();
    const ZrVec3 at = player->GetTranslation();
    const ZrVec3 k = goalkeeper ? goalkeeper->GetTranslation() : point;
    // The box of the goal nearer the point.
    const ZrVec3& side0 = pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const ZrVec3& side1 = pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const ZrVec3 d0(side0.m_fX - point.m_fX, side0.m_fY - point.m_fY, 0.0f);
    const ZrVec3 d1(side1.m_fX - point.m_fX, side1.m_fY - point.m_fY, 0.0f);
    const bool inBox = pitches->IsInsideBox(ai->GetPitchType(), d0.SquaredLength() <= d1.SquaredLength(), at, 1.0f,
                                            false);
    const f32 finishing = player->GetAttributePercent(9);
    const u32 bits = ZrMatchFormulas::GetChipShotBits(notFootKick ? 2u : 0u, at, k, point, false, false);
    const f32 quarter = pitch->m_afDimensions[ZrPitchInfo::LENGTH] * 0.25f;
    const ZrVec3 aim =
        ZrMatchFormulas::ChooseShotTarget(at, b, goal, quarter, k, bits, finishing, inBox, goalkeeper != nullptr);
    const ZrMatchFormulas::Deviation deviation = ZrMatchFormulas::DeviateShot(aim, b, finishing, false);
    const ZrMatchFormulas::Kick kick = ZrMatchFormulas::GetShotPower(
        bits, b, deviation.m_kTarget, aim, deviation.m_fNoise, ZrVec3(-out.m_fX, -out.m_fY, 0.0f),
        player->GetAttributePercent(12));
    record.m_vTarget = kick.m_kTarget;
    record.m_fPowerRatio = kick.m_fPower;
    record.m_fMaxHeight = kick.m_fMinHeight;
    return deviation.m_bSuccess;
}

void ZrPlayerTrainingTasksComponent::OnShotsStrike()
{
    if (m_iStep == STEP_WAITING && !m_kPath.empty()) {
        // The pass to the coach.
        KickBall(m_kPath.front().m_vPosition, 0.0f, g_fPlayerShotsSuccessfulPassRatio, true, true);
        SendEventToExercise(ZrLabel8("ShotEventPassDone"));
    } else if (m_iStep == STEP_FIRST_MOVEMENT && !m_kPoints.empty()) {
        auto* shots = ZrRttiKindCast<ZrTrainingShotsComponent>(FindExerciseComponent());
        KickRecord record;
        const bool success =
            ComputeShotAtGoal(m_kPoints[0], shots ? shots->GetGoalkeeper() : nullptr, false, record);
        KickBallFromRecord(record, true);
        if (shots)
            shots->StoreShot(record.m_vTarget, success);
        SendEventToExercise(ZrLabel8("ShotEventShotDone"));
    }
    m_bDone = true;
}
