// ZrPlayerSupportRunsComponent: the component's reflection and its reset.
#include "match/ZrPlayerSupportRunsComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerSupportRunsComponent, "ZrPlayerSupportRunsComponent", ZrEntityComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerSupportRunsComponent, 6, nullptr)

ZrPlayerSupportRunsComponent::ZrPlayerSupportRunsComponent() = default;

ZrPlayerSupportRunsComponent::~ZrPlayerSupportRunsComponent() = default;

ZrPlayerSupportRunsComponent* ZrPlayerSupportRunsComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerSupportRunsComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

void ZrPlayerSupportRunsComponent::Reset()
{
    ++m_uResets;
    m_bRunning = false;
}
