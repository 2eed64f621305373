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

void ZrPersonAnimationComponent::TakeOverState(const ZrPersonAnimationComponent& other)
{
    m_bStanding = other.m_bStanding;
    m_bTurning = other.m_bTurning;
    m_eTaskState = other.m_eTaskState;
    m_kPlayedFirst = other.m_kPlayedFirst;
    m_kPlayedSecond = other.m_kPlayedSecond;
    m_fShownFrame = other.m_fShownFrame;
    m_kCharacterState = other.m_kCharacterState;
    m_fSpeedFrequency = other.m_fSpeedFrequency;
}

bool ZrPersonAnimationComponent::DropModel()
{
    m_pBoundModel = nullptr;
    return true;
}

bool ZrPersonAnimationComponent::BindModel(ZrSceneObject* model)
{
    m_pBoundModel = model;
    ++m_uBinds;
    return model != nullptr;
}
