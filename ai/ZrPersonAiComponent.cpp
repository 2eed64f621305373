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
