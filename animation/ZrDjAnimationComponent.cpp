// ZrDjAnimationComponent: the component's reflection.
#include "animation/ZrDjAnimationComponent.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDjAnimationComponent, "ZrDjAnimationComponent", ZrPersonAnimationComponent,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrDjAnimationComponent, 6, nullptr)

bool ZrDjAnimationComponent::OnActivate()
{
    StoreCharacterState(ZrLabel8("sit_wheel_chair"));
    return Activate();
}
