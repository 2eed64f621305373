// ZrPersonAiComponent: the kept requests of a person's agent.
#include "ai/ZrPersonAiComponent.h"

#include "ai/ZrGomapSchedule.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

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

void ZrPersonAiComponent::RestartWaitState()
{
    ++m_uWaitRestarts;
}
