// ZrFsmComponent: the state bookkeeping and its one script method.
#include "scene/ZrFsmComponent.h"

#include "scene/ZrFsmStateBase.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 FSM_COMPONENT_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;

void BuildFsmComponent(ZrRttiGenericClass* type)
{
    ZrRttiRegisterMethod<ZrFsmComponent, &ZrFsmComponent::HasNextFsmState>(type, "HasNextFsmState");
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFsmComponent, "ZrFsmComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrFsmComponent, FSM_COMPONENT_FLAGS, BuildFsmComponent)

ZrFsmComponent::ZrFsmComponent() = default;

// The states are static: nothing to release.
ZrFsmComponent::~ZrFsmComponent() = default;

void ZrFsmComponent::EnterState(const ZrFsmStateBase* state, f32 time, f32 duration)
{
    m_pPreviousState = m_pCurrentState;
    m_fTimeEntered = time;
    m_pCurrentState = state;
    m_fEndTime = time + duration;
}

void ZrFsmComponent::Reset()
{
}

bool ZrFsmComponent::EnterNextFsmState(f32 time)
{
    const ZrFsmStateBase* next = m_pNextState;
    if (!next)
        return false;
    m_pNextState = nullptr;
    EnterState(next, time);
    return true;
}

bool ZrFsmComponent::RunCurrentFsmState()
{
    return m_pCurrentState && m_pCurrentState->RunUpdate(this);
}
