// ZrAssistantRefereeAiComponent: an assistant referee's path, gaits, turns and signals.
#include "match/officials/ZrAssistantRefereeAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "rtti/ZrRttiClass.h"
#include "world/ZrPlaceComponent.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAssistantRefereeAiComponent, "ZrAssistantRefereeAiComponent", ZrPersonAiComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrAssistantRefereeAiComponent, 6, nullptr)

namespace
{
constexpr f32 ASSIST_PI = 3.14159265f;
constexpr u32 ASSIST_STANDING = 13;
// By speed index: the gait's name, and the animation it plays ("" for the backward gaits, which are refused).
const char* const GAIT_NAMES[14] = {"walking",
                                    "slowrunning",
                                    "running",
                                    "sprinting",
                                    "walking_side_left",
                                    "slowrunning_side_left",
                                    "running_side_left",
                                    "",
                                    "",
                                    "",
                                    "walking_side_right",
                                    "slowrunning_side_right",
                                    "running_side_right",
                                    "standing"};
const char* const GAIT_ANIMATIONS[14] = {"WALK", "SLOWRUN", "RUN", "SPRINT", "WALKSIDELEFT", "SLOWRUNSIDELEFT",
                                         "RUNSIDELEFT", "", "", "", "WALKSIDERIGHT", "SLOWRUNSIDERIGHT",
                                         "RUNSIDERIGHT", "STANCE"};

// The turn a turn animation makes (positive to the left); 0 for any other.
f32 TurnOf(ZrLabel8 animation)
{
    if (animation == ZrLabel8("TURN180LEFT"))
        return ASSIST_PI;
    if (animation == ZrLabel8("TURN180RIGHT"))
        return -ASSIST_PI;
    if (animation == ZrLabel8("TURN90LEFT"))
        return ASSIST_PI / 2.0f;
    if (animation == ZrLabel8("TURN90RIGHT"))
        return -ASSIST_PI / 2.0f;
    return 0.0f;
}

// Positive turns to the left (the entity's positive rotation turns him to the right).
void TurnBody(ZrEntity* entity, f32 angle)
{
    if (entity && angle != 0.0f)
        entity->AddRotationAngle(-angle, 0.0f, 0.0f, 1.0f);
}
} // namespace

bool AttachOfficial(ZrEntity* object, ZrPersonAiComponent* ai)
{
    ZrEntity* official = ai ? ZrEntity::DynamicCast(ai->GetOwner()) : nullptr;
    if (!official)
        return false;
    if (!object)
        return ai->DetachFromObject(nullptr, true);
    ZrSceneGraphNode* own = official->GetSceneGraphRoot();
    ZrSceneGraphNode* carrier = object->GetSceneGraphRoot();
    // An engine root's world is its local transform, current even before the engine's next pass.
    if (own && carrier)
        carrier->SetLocalTransform(own->IsEngineRoot() ? own->GetLocalTransform() : own->GetWorldTransform());
    ZrPlaceComponent::GetOrCreateComponent(official);
    return ai->AttachToObject(object);
}

bool ZrAssistantRefereeAiComponent::UsesXmlAnimation(ZrLabel8 animation) const
{
    return ZrPersonAiComponent::UsesXmlAnimation(animation) &&
           ZrRefereeAiComponent::PlaysOverUpperBody(*this, animation);
}

ZrAssistantRefereeAiComponent* ZrAssistantRefereeAiComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrAssistantRefereeAiComponent>(entity->GetComponentByRtti(GetStaticRtti()))
                  : nullptr;
}

const ZrFsmStateBase& ZrAssistantRefereeAiComponent::GoingToPositionState()
{
    static const ZrFsmState<ZrAssistantRefereeAiComponent> s_kState(
        "going to a position", &ZrAssistantRefereeAiComponent::RunGoingToPosition);
    return s_kState;
}

const ZrFsmStateBase& ZrAssistantRefereeAiComponent::SignalState()
{
    static const ZrFsmState<ZrAssistantRefereeAiComponent> s_kState("signal",
                                                                    &ZrAssistantRefereeAiComponent::RunSignal);
    return s_kState;
}

bool ZrAssistantRefereeAiComponent::GoToPosition(const ZrVec3& point, u32 mode)
{
    if (mode == ASSIST_STANDING)
        mode = 0;
    if (IsInFsmState(GoingToPositionState())) {
        PersonStateData& data = GetStateData();
        data.m_uSpeedIndex = mode;
        data.m_kPath.assign(1, ZrPathNode::Point(point));
        DropQueuedState();
        return true;
    }
    PersonStateData data;
    data.m_kPath.assign(1, ZrPathNode::Point(point));
    data.m_uSpeedIndex = mode;
    return RequestState(GoingToPositionState(), data, true);
}

bool ZrAssistantRefereeAiComponent::SetLocomotion(u32 mode)
{
    if (mode > ASSIST_STANDING)
        return true;
    if (mode >= 7 && mode <= 9)
        return false;
    if (m_kLocomotion == ZrLabel8(GAIT_NAMES[mode]))
        return true;
    if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(GetOwner())) {
        bool played = false;
        switch (mode) {
        case 0:
            played = animation->PlayWalk();
            break;
        case 1:
            played = animation->PlaySlowRun();
            break;
        case 2:
            played = animation->PlayRun();
            break;
        case 3:
            played = animation->PlaySprint();
            break;
        case ASSIST_STANDING:
            played = animation->PlayStance();
            break;
        default:
            played = animation->PlayAnimation(ZrLabel8(GAIT_ANIMATIONS[mode]), ZrLabel8());
            break;
        }
        if (!played)
            return false;
    }
    m_kLocomotion = ZrLabel8(GAIT_NAMES[mode]);
    GetStateData().m_uSpeedIndex = mode;
    return true;
}

void ZrAssistantRefereeAiComponent::PlaySignal(ZrLabel8 animation, ZrLabel8 variant)
{
    const bool upperBody = ZrRefereeAiComponent::PlaysOverUpperBody(*this, animation);
    ZrRefereeAiComponent::PlayGaitOf(*this, ASSIST_STANDING);
    RunAnimation(animation, variant, true);
    // A turn is a whole-body motion: his animation component plays it, his own turn follows it below.
    ZrPersonAnimationComponent* motions = upperBody ? nullptr : GetAnimationComponent();
    if (motions && TurnOf(animation) != 0.0f)
        motions->PlayAnimation(animation, ZrLabel8());
    m_kSignal = animation;
    m_kSignalVariant = variant;
    ++m_uSignals;
    m_fSignalLength = ZrRefereeAiComponent::SignalLengthOf(*this, animation, variant);
    m_kLocomotion = ZrLabel8("standing");
    PersonStateData data;
    data.m_uSpeedIndex = ASSIST_STANDING;
    EnterStateNow(SignalState(), data);
}

void ZrAssistantRefereeAiComponent::Wait()
{
    // A signal plays on while he waits: it ends by itself.
    if (IsInFsmState(WaitState()) || IsInFsmState(SignalState()))
        return;
    m_kLocomotion = ZrLabel8("standing");
    ZrRefereeAiComponent::PlayGaitOf(*this, ASSIST_STANDING);
    RequestState(WaitState(), PersonStateData(), true);
}

f32 ZrAssistantRefereeAiComponent::GetSignedAngleTo(const ZrVec3& point) const
{
    return ZrRefereeAiComponent::AngleFrom(ZrRttiKindCast<ZrEntity>(GetOwner()), point);
}

void ZrAssistantRefereeAiComponent::TurnTowards(const ZrVec3& point, f32 limit)
{
    const f32 angle = GetSignedAngleTo(point);
    TurnBody(ZrRttiKindCast<ZrEntity>(GetOwner()), std::clamp(angle, -limit, limit));
}

ZrLabel8 ZrAssistantRefereeAiComponent::GetCurrentAnimation() const
{
    if (IsSignalling())
        return m_kSignal;
    if (IsGoingToPosition()) {
        for (u32 mode = 0; mode < ASSIST_STANDING; ++mode)
            if (GAIT_NAMES[mode][0] && m_kLocomotion == ZrLabel8(GAIT_NAMES[mode]))
                return ZrLabel8(GAIT_ANIMATIONS[mode]);
    }
    return ZrLabel8("STANCE");
}

bool ZrAssistantRefereeAiComponent::IsStanding() const
{
    return !IsSignalling() && !IsGoingToPosition();
}

bool ZrAssistantRefereeAiComponent::IsBusyTurning() const
{
    return IsTurningInPlace() || (IsSignalling() && TurnOf(m_kSignal) != 0.0f);
}

bool ZrAssistantRefereeAiComponent::IsGoingToPosition() const
{
    return IsInFsmState(GoingToPositionState());
}

bool ZrAssistantRefereeAiComponent::IsSignalling() const
{
    return IsInFsmState(SignalState());
}

void ZrAssistantRefereeAiComponent::OnStateFinished(bool suppressFollowUp)
{
    if (ZrAssistRefTaskComponent* tasks = ZrAssistRefTaskComponent::FindIn(GetOwner())) {
        if (tasks->OnAnimationEnded())
            return;
    }
    FinishMove();
    (void)suppressFollowUp;
}

void ZrAssistantRefereeAiComponent::FinishMove()
{
    m_kLocomotion = ZrLabel8("standing");
    ZrRefereeAiComponent::PlayGaitOf(*this, ASSIST_STANDING);
    if (!EnterQueuedState())
        RequestState(WaitState(), PersonStateData(), true);
}

bool ZrAssistantRefereeAiComponent::RunGoingToPosition()
{
    PersonStateData& data = GetStateData();
    if (data.m_kPath.empty()) {
        FinishMove();
        return true;
    }
    const u32 speed = data.m_uSpeedIndex;
    // The backward gaits and standing take no step.
    const bool steps = speed < 7 || (speed >= 10 && speed < ASSIST_STANDING);
    if (steps && ZrRefereeAiComponent::StepOfficial(ZrRttiKindCast<ZrEntity>(GetOwner()), data.m_kPath.front().m_vPosition, speed,
                                                    GetFrameTime())) {
        data.m_kPath.erase(data.m_kPath.begin());
        if (data.m_kPath.empty()) {
            FinishMove();
            return true;
        }
    }
    if (!IsTurningInPlace() && speed < ASSIST_STANDING && GAIT_NAMES[speed][0]) {
        m_kLocomotion = ZrLabel8(GAIT_NAMES[speed]);
        ZrRefereeAiComponent::PlayGaitOf(*this, speed);
    }
    return true;
}

bool ZrAssistantRefereeAiComponent::RunSignal()
{
    const f32 delta = GetFrameTime();
    if (std::fabs(delta) < FLT_EPSILON)
        return true;
    // A turn animation turns him over its length.
    TurnBody(ZrRttiKindCast<ZrEntity>(GetOwner()), TurnOf(m_kSignal) * delta / m_fSignalLength);
    if (GetGameTime() - GetTimeEntered() + FLT_EPSILON < m_fSignalLength)
        return true;
    OnStateFinished(false);
    return true;
}

void ZrAssistantRefereeAiComponent::Update(ZrUpdateContext& context)
{
    ZrPersonAiComponent::Update(context);
}
