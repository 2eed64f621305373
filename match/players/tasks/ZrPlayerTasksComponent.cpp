// ZrPlayerTasksComponent: the component's reflection, its states and its reset.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerTasksComponent, "ZrPlayerTasksComponent", ZrFsmComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerTasksComponent, 6, nullptr)

ZrPlayerTasksComponent::ZrPlayerTasksComponent() = default;

ZrPlayerTasksComponent::~ZrPlayerTasksComponent() = default;

ZrPlayerTasksComponent* ZrPlayerTasksComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerTasksComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

const ZrFsmStateBase& ZrPlayerTasksComponent::NullTaskState()
{
    return ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_NULL_TASK);
}

const ZrFsmStateBase& ZrPlayerTasksComponent::DefaultTaskState()
{
    static const ZrFsmState<ZrPlayerTasksComponent> s_kState("default task", &ZrPlayerTasksComponent::RunsNothing);
    return s_kState;
}

void ZrPlayerTasksComponent::StartMatchTasks(u32)
{
    EnterState(&DefaultTaskState(), GetTimeEntered());
    ClearNextFsmState();
}

void ZrPlayerTasksComponent::SetNullTask()
{
    EnterState(&NullTaskState(), GetTimeEntered());
    ClearNextFsmState();
}

void ZrPlayerTasksComponent::Reset()
{
    m_pTeam = nullptr;
    ClearNextFsmState();
    EnterState(&NullTaskState(), 0.0f);
}
