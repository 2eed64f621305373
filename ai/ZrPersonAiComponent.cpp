// ZrPersonAiComponent: the kept requests of a person's agent.
#include "ai/ZrPersonAiComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapSchedule.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnNode.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"
#include "ai/ZrPersonAiSettings.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "world/ZrEntityTurning.h"

#include <cstddef>

namespace
{
constexpr u16 PERSON_AI_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonAiComponent, "ZrPersonAiComponent", ZrFsmComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPersonAiComponent, PERSON_AI_FLAGS, nullptr)

ZrPersonAiComponent* ZrPersonAiComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrPersonAiComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPersonAiComponent::StartCarried()
{
    m_bCarried = true;
    if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(GetOwner()))
        animation->StartDrag();
}

void ZrPersonAiComponent::SetDropPoint(f32 height, u32 navmeshIndex)
{
    m_bCarried = false;
    m_fDropHeight = height;
    m_uDropNavmeshIndex = navmeshIndex;
    if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(GetOwner()))
        animation->Drop();
}

bool ZrPersonAiComponent::OnXmlAnimationEnd(ZrPersonAnimationComponent& animation, bool naturalEnd)
{
    if (!naturalEnd) {
        ++m_uFailedAnimations;
        return false;
    }
    ++m_uAnimationEnds;
    const ZrIds::AnimationRecord* record = animation.GetCurrentRecord();
    if (!record)
        return false;
    bool tookOver = false;
    for (const ZrIds::Condition& condition : record->m_kPostConditions) {
        if (condition.m_kName == ZrLabel8("set_action_state")) {
            animation.StoreCharacterState(condition.m_kType);
            tookOver = true;
        } else if (condition.m_kName == ZrLabel8("switch_to_animation")) {
            tookOver = true;
        }
    }
    return tookOver;
}

void ZrPersonAiComponent::OnAnimationEvent(const ZrIds::TagEntry& action)
{
    // A person plays for a whole career: only the last few are kept.
    constexpr size_t KEPT = 16;
    if (m_kAnimationEvents.size() >= KEPT)
        m_kAnimationEvents.erase(m_kAnimationEvents.begin());
    m_kAnimationEvents.push_back(action);
}

void ZrPersonAiComponent::RunInteraction(ZrLabel8 interaction, ZrLabel8 parameter)
{
    m_kLastInteraction = interaction;
    m_kLastParameter = parameter;
    ++m_uInteractions;
}

void ZrPersonAiComponent::StopCurrentState(u32 value)
{
    (void)value;
    ++m_uStops;
}

const ZrGomapSchedule* ZrPersonAiComponent::GetActiveSchedule() const
{
    return m_kDaySchedule.IsEmpty() ? nullptr : ZrGomapSchedulesLibrary::Get().Find(m_kDaySchedule);
}

bool ZrPersonAiComponent::GoDialogue()
{
    m_bInDialogue = !m_bRefusesDialogueState;
    return m_bInDialogue;
}

void ZrPersonAiComponent::TakeOverState(const ZrPersonAiComponent* other)
{
    ++m_uTakeOvers;
    if (!other)
        return;
    m_kDaySchedule = other->m_kDaySchedule;
    m_uMoodState = other->m_uMoodState;
    m_kCurrentAction = other->m_kCurrentAction;
    m_bSitting = other->m_bSitting;
    m_bAcceptsDialogue = other->m_bAcceptsDialogue;
    m_bRefusesDialogueState = other->m_bRefusesDialogueState;
}

bool ZrPersonAiComponent::BindSkeleton(ZrSceneObject* model)
{
    m_pSkeletonModel = model;
    return !model || FindSkeletonBones();
}

bool ZrPersonAiComponent::GetHeadPosition(ZrVec3& out) const
{
    const auto* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    const ZrSceneObject* model = m_pSkeletonModel ? m_pSkeletonModel : (owner ? owner->GetSceneObject() : nullptr);
    const ZrSceneGraphNode* head = model ? model->GetSceneGraphNode(ZrString8("Bip01 Neck")) : nullptr;
    const EnAVObject* bone = head ? head->GetEngineObject() : nullptr;
    if (!bone)
        return false;
    // Composed from the local transforms up to the model's root, as the person's translation is: world values wait
    // for the engine's next update, and a person just placed would show his icons at the origin.
    const ZrSceneGraphNode* root = model->GetSceneGraphRoot();
    const EnAVObject* top = root ? root->GetEngineObject() : nullptr;
    EnPoint3 at = bone->GetLocalTransform().m_kTranslate;
    for (const EnAVObject* node = bone; node != top && node->GetParent();) {
        node = node->GetParent();
        at = node->GetLocalTransform().TransformPoint(at);
    }
    out = ZrVec3(at.m_fX, at.m_fY, at.m_fZ);
    return true;
}

ZrVec3 ZrPersonAiComponent::HeadOrTranslation(const ZrEntity* person)
{
    if (!person)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    // The cast only reads the class; the entity itself stays untouched.
    const auto* agent = ZrRttiKindCast<ZrAiAgentEntity>(const_cast<ZrEntity*>(person));
    const auto* ai = agent ? ZrRttiKindCast<ZrPersonAiComponent>(agent->GetAgentAiComponent()) : nullptr;
    ZrVec3 head;
    if (ai && ai->GetHeadPosition(head))
        return head;
    return person->GetTranslation();
}

void ZrPersonAiComponent::RestartWaitState()
{
    ++m_uWaitRestarts;
}

//-----------------------------------------------------------------------------
// The AI state machine
//-----------------------------------------------------------------------------

namespace
{
// The idle states: their update keeps them.
class ZrIdlePersonState : public ZrFsmStateBase
{
public:
    explicit ZrIdlePersonState(const char* name) : ZrFsmStateBase(name) {}
    bool RunUpdate(ZrRttiVirtualObject* owner) const override { return owner != nullptr; }
    bool RunSecond(ZrRttiVirtualObject*) const override { return false; }
};
} // namespace

const ZrFsmStateBase& ZrPersonAiComponent::WaitState()
{
    static const ZrIdlePersonState s_kState("wait");
    return s_kState;
}

const ZrFsmStateBase& ZrPersonAiComponent::UserControlledState()
{
    static const ZrIdlePersonState s_kState("user controlled");
    return s_kState;
}

bool ZrPersonAiComponent::RequestState(const ZrFsmStateBase& state, const PersonStateData& data, bool force)
{
    if (!IsBusy() && (force || !MustCompleteCurrentState())) {
        ClearNextFsmState();
        EnterStateNow(state, data);
        return true;
    }
    if (force && IsBusy()) {
        QueueState(state, data);
        return true;
    }
    if (const ZrFsmStateBase* queued = GetNextFsmState()) {
        if (IsBusy()) {
            if (queued != &WaitState() && queued != &UserControlledState())
                return false;
        } else {
            EnterQueuedState();
        }
    }
    QueueState(state, data);
    return true;
}

void ZrPersonAiComponent::EnterStateNow(const ZrFsmStateBase& state, const PersonStateData& data)
{
    m_kPreviousStateData = m_kStateData;
    // A copy first: the data may be the queued one.
    PersonStateData entered = data;
    m_kStateData = std::move(entered);
    EnterState(&state, m_fGameTime);
    OnStateEntered();
}

void ZrPersonAiComponent::QueueState(const ZrFsmStateBase& state, const PersonStateData& data)
{
    m_kQueuedStateData = data;
    RequestNextFsmState(&state);
}

bool ZrPersonAiComponent::EnterQueuedState()
{
    const ZrFsmStateBase* queued = GetNextFsmState();
    if (!queued)
        return false;
    ClearNextFsmState();
    EnterStateNow(*queued, m_kQueuedStateData);
    return true;
}

void ZrPersonAiComponent::OnStateEntered()
{
    m_fTouchTime = 0.0f;
    m_bBusy = false;
    m_fNextPlanTime = -1.0f;
    m_bPlanRefresh = true;
    m_bTurning = false;
}

bool ZrPersonAiComponent::MustCompleteCurrentState() const
{
    const ZrFsmStateBase* current = GetCurrentFsmState();
    return current && current != &WaitState() && current != &UserControlledState();
}

void ZrPersonAiComponent::OnStateFinished(bool suppressFollowUp)
{
    if (suppressFollowUp)
        return;
    if (!EnterQueuedState())
        EnterStateNow(WaitState(), PersonStateData());
}

void ZrPersonAiComponent::Update(ZrUpdateContext& context)
{
    m_fGameTime = context.GetUpdateTime();
    m_fFrameTime = context.GetUpdateTimeDelta();
    RunCurrentFsmState();
}

f32 ZrPersonAiComponent::ScaleByFrameTime(f32 value) const
{
    return value * m_fFrameTime * g_fCharacterReferenceTimeStep;
}

f32 ZrPersonAiComponent::GetSignedAngleToPoint(const ZrVec3& point) const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    return owner ? ::GetSignedAngleToPoint(owner, point) : 0.0f;
}

ZrVec3 ZrPersonAiComponent::GetOwnerPosition() const
{
    const ZrEntity* owner = GetOwner() ? ZrRttiKindCast<ZrEntity>(GetOwner()) : nullptr;
    return owner ? owner->GetTranslation() : ZrVec3(0.0f, 0.0f, 0.0f);
}

f32 ZrPersonAiComponent::GetArrivalRadius(u32 speedIndex) const
{
    // The classes of the SpeedName table: walking 0, 4, 7, 10; slow running 1, 5, 8, 11; the rest run.
    switch (speedIndex) {
    case 0:
    case 4:
    case 7:
    case 10:
    case SPEED_NONE:
        return g_fWalkDistanceOffsetMale;
    case 1:
    case 5:
    case 8:
    case 11:
        return g_fSlowRunDistanceOffsetMale;
    default:
        return g_fRunDistanceOffsetMale;
    }
}

bool ZrPersonAiComponent::IsWithinArrivalDistance(const ZrVec3& point, u32 speedIndex) const
{
    const ZrVec3 p = GetOwnerPosition();
    const f32 dx = point.m_fX - p.m_fX;
    const f32 dy = point.m_fY - p.m_fY;
    const f32 dz = point.m_fZ - p.m_fZ;
    const f32 r = GetArrivalRadius(speedIndex);
    return dx * dx + dy * dy + dz * dz <= r * r;
}
