// ZrPlayerMarkingComponent: the component's reflection and its reset.
#include "match/marking/ZrPlayerMarkingComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerMarkingComponent, "ZrPlayerMarkingComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerMarkingComponent, 6, nullptr)

ZrPlayerMarkingComponent::ZrPlayerMarkingComponent() = default;

ZrPlayerMarkingComponent::~ZrPlayerMarkingComponent() = default;

ZrPlayerMarkingComponent* ZrPlayerMarkingComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerMarkingComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerMarkingComponent::Reset()
{
    ++m_uResets;
}
