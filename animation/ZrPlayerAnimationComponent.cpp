// ZrPlayerAnimationComponent: the component's reflection and its look-up in an entity.
#include "animation/ZrPlayerAnimationComponent.h"

#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerAnimationComponent, "ZrPlayerAnimationComponent", ZrPersonAnimationComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayerAnimationComponent, 6, nullptr)

ZrPlayerAnimationComponent::ZrPlayerAnimationComponent() = default;

ZrPlayerAnimationComponent::~ZrPlayerAnimationComponent() = default;

ZrPlayerAnimationComponent* ZrPlayerAnimationComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? ZrRttiKindCast<ZrPlayerAnimationComponent>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}
