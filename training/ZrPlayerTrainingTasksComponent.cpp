// ZrPlayerTrainingTasksComponent: the training tasks' states, the movement routine, the AI's reports and the skill
// rolls.
#include "training/ZrPlayerTrainingTasksComponent.h"

#include "ai/ZrMobileAiComponent.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrLevel.h"
#include "career/settings/ZrCareerTrainingSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/helpers/ZrMatchVector.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"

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

// The exercises of the corner kicks, shots, passes and possession bind their routines as they come.
const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingCornerKickState()
{
    static const TaskState s_kState("training corner kick", nullptr);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingShotsState()
{
    static const TaskState s_kState("training shots", nullptr);
    return s_kState;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::TrainingPassesState()
{
    static const TaskState s_kState("training passes", nullptr);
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

void ZrPlayerTrainingTasksComponent::OnTrainingTaskCallback()
{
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

void ZrPlayerTrainingTasksComponent::RollPassingFailure()
{
    const ZrPlayerEntity* player = GetOwnerPlayer();
    RollSkill(player ? player->GetAttributePercent(7) : 0.0f);
}

void ZrPlayerTrainingTasksComponent::RollMarkingFailure()
{
    const ZrPlayerEntity* player = GetOwnerPlayer();
    RollSkill(player ? player->GetAttributePercent(8) : 0.0f);
}
