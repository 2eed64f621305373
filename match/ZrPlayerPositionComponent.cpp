// ZrPlayerPositionComponent: the component's reflection and its reset.
#include "match/ZrPlayerPositionComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerPositionComponent, "ZrPlayerPositionComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerPositionComponent, 6, nullptr)

ZrPlayerPositionComponent::ZrPlayerPositionComponent() = default;

ZrPlayerPositionComponent::~ZrPlayerPositionComponent() = default;

ZrPlayerPositionComponent* ZrPlayerPositionComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerPositionComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerPositionComponent::Reset()
{
    m_bPlaysInGoal = false;
    ++m_uResets;
}
