// ZrStaffAiComponents: the staff AI classes' reflection.
#include "ai/ZrStaffAiComponents.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCoachAiComponent, "ZrCoachAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCoachAiComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysioDocAiComponent, "ZrPhysioDocAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPhysioDocAiComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDjAiComponent, "ZrDjAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrDjAiComponent, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSupporterAiComponent, "ZrSupporterAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSupporterAiComponent, 6, nullptr)

bool ZrDjAiComponent::OnTargetAttach()
{
    if (!ZrPersonAiComponent::OnTargetAttach())
        return false;
    SitAtPost();
    return true;
}

void ZrDjAiComponent::Reset()
{
    ZrPersonAiComponent::Reset();
    SitAtPost();
}

void ZrDjAiComponent::SitAtPost()
{
    if (ZrPersonAnimationComponent* animation = GetAnimationComponent())
        animation->StoreCharacterState(ZrLabel8("sit_wheel_chair"));
    RunAnimation(ZrLabel8("STAYSIT"), ZrLabel8());
}
