// ZrPersonAnimationComponent: the person animation component's class record and lookup.
#include "animation/ZrPersonAnimationComponent.h"

#include "app/ZrComponentsTarget.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"

namespace
{
constexpr u16 PERSON_ANIMATION_FLAGS = 6;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPersonAnimationComponent, "ZrPersonAnimationComponent", ZrFsmComponent,
                             RTTI_MODULE_GAME, ZrPersonAnimationComponent::CLASS_INDEX, PERSON_ANIMATION_FLAGS, nullptr)

ZrPersonAnimationComponent* ZrPersonAnimationComponent::FindIn(const ZrComponentsTarget* entity)
{
    return entity ? static_cast<ZrPersonAnimationComponent*>(entity->GetComponentByRtti(GetStaticRtti())) : nullptr;
}
