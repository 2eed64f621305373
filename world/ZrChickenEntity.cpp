// ZrChickenEntity: the chicken's reflection, name and group; its AI's bones, gaits and controller.
#include "world/ZrChickenEntity.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneObject.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrChickenEntity, "ZrChickenEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrChickenEntity,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrChickenAiComponent, "ZrChickenAiComponent", ZrPersonAiComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrChickenAiComponent, 6, nullptr)

ZrChickenEntity::ZrChickenEntity()
{
    SetName(ZrString8("Chicken"));
    AddGroupLabel(ZrLabel8("Animal"));
}

ZrChickenEntity* ZrChickenEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrChickenEntity*>(object);
}

ZrRefPtr<ZrPersonAiComponent> ZrChickenEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrChickenAiComponent());
}

bool ZrChickenAiComponent::SetGait(u32 kind)
{
    using A = ZrPersonAnimationComponent;
    ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(GetOwner());
    if (kind != A::GAIT_ANIMATION_WALK && kind != A::GAIT_ANIMATION_SLOW_RUN && kind != A::GAIT_ANIMATION_RUN &&
        kind != A::GAIT_ANIMATION_STANCE)
        return true;
    if (!animation)
        return false;
    if (animation->GetCurrentGaitAnimation() == kind)
        return true;
    bool played = false;
    switch (kind) {
    case A::GAIT_ANIMATION_WALK:
        played = animation->PlayWalk();
        break;
    case A::GAIT_ANIMATION_SLOW_RUN:
        played = animation->PlaySlowRun();
        break;
    case A::GAIT_ANIMATION_RUN:
        played = animation->PlayRun();
        break;
    default:
        played = animation->PlayStance();
        break;
    }
    if (played)
        SetGaitState(kind);
    return played;
}

bool ZrChickenAiComponent::FindSkeletonBones()
{
    const auto* owner = ZrRttiKindCast<ZrEntity>(GetOwner());
    // The model being bound, else the owner's.
    const ZrSceneObject* scene = GetSkeletonModel() ? GetSkeletonModel() : (owner ? owner->GetSceneObject() : nullptr);
    const char* ownerName = owner ? owner->GetName().CStr() : "";
    m_pHead = scene ? scene->GetSceneGraphNode(ZrString8("Bip01 Neck")) : nullptr;
    if (!m_pHead) {
        ZR_LOG_ERROR("%s cannot find the head bone of %s\n", GetDebugName().CStr(), ownerName);
        return false;
    }
    m_pPelvis = scene->GetSceneGraphNode(ZrString8("Bip01 Pelvis"));
    if (!m_pPelvis) {
        ZR_LOG_ERROR("%s cannot find the pelvis bone of %s\n", GetDebugName().CStr(), ownerName);
        return false;
    }
    // A chicken holds no ball and has no hand dummies: the person's other bones stay none.
    return true;
}

bool ZrChickenAiComponent::StepMovement(f32 argument)
{
    if (!m_kController)
        return ZrPersonAiComponent::StepMovement(argument);
    return m_kController->StepChicken(ZrChickenEntity::DynamicCast(GetOwner()),
                                      GetGaitState());
}
