// ZrPlayerAnimationComponent: the component's reflection and its reset.
#include "animation/ZrPlayerAnimationComponent.h"

#include "app/ZrComponentsTarget.h"
#include "animation/ZrIds.h"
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

f32 ZrPlayerAnimationComponent::GetActionStateSpeed(ZrLabel8 state) const
{
    const ZrIds* database = ZrIds::Instance();
    const ZrIds::ActionStateInfo* info = database ? database->FindActionState(state) : nullptr;
    return info ? info->m_fSpeedValue : 0.0f;
}
