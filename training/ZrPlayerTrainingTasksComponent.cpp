// ZrPlayerTrainingTasksComponent: the component's reflection and its reset.
#include "training/ZrPlayerTrainingTasksComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerTrainingTasksComponent, "ZrPlayerTrainingTasksComponent", ZrFsmComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerTrainingTasksComponent, 6, nullptr)

ZrPlayerTrainingTasksComponent::ZrPlayerTrainingTasksComponent() = default;

ZrPlayerTrainingTasksComponent::~ZrPlayerTrainingTasksComponent() = default;

ZrPlayerTrainingTasksComponent* ZrPlayerTrainingTasksComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerTrainingTasksComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrPlayerTrainingTasksComponent::NoTrainingState()
{
    static const ZrFsmState<ZrPlayerTrainingTasksComponent> s_kState("no training",
                                                                     &ZrPlayerTrainingTasksComponent::RunsNothing);
    return s_kState;
}

void ZrPlayerTrainingTasksComponent::SetNoTraining()
{
    EnterState(&NoTrainingState(), GetTimeEntered());
    ClearNextFsmState();
}

void ZrPlayerTrainingTasksComponent::Reset()
{
    ClearNextFsmState();
    EnterState(&NoTrainingState(), 0.0f);
}
