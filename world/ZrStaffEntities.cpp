// ZrStaffEntities: the staff entities' reflection, names, groups and component classes.
#include "world/ZrStaffEntities.h"

#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrDjAnimationComponent.h"
#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

namespace
{
constexpr u16 STAFF_FLAGS = ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrCoachEntity, "ZrCoachEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrCoachEntity, STAFF_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAssistantManagerEntity, "ZrAssistantManagerEntity", ZrCoachEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrAssistantManagerEntity, STAFF_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPhysiotherapistEntity, "ZrPhysiotherapistEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPhysiotherapistEntity, STAFF_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSecretaryEntity, "ZrSecretaryEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrSecretaryEntity, STAFF_FLAGS, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDjEntity, "ZrDjEntity", ZrPersonEntity, RTTI_MODULE_GAME, CLASS_INDEX_ZrDjEntity,
                             STAFF_FLAGS, nullptr)

ZrCoachEntity::ZrCoachEntity()
{
    SetName(ZrString8("Coach"));
    AddGroupLabel(ZrLabel8("UserSquad"));
    AddGroupLabel(ZrLabel8("Coach"));
}

ZrRefPtr<ZrPersonAiComponent> ZrCoachEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrCoachAiComponent());
}

ZrRefPtr<ZrPersonAnimationComponent> ZrCoachEntity::CreateAnimationComponent()
{
    return ZrRefPtr<ZrPersonAnimationComponent>(new ZrPlayerAnimationComponent());
}

ZrAssistantManagerEntity::ZrAssistantManagerEntity()
{
    SetName(ZrString8("AssistantManager"));
    AddGroupLabel(ZrLabel8("AssistantManager"));
    m_uCoachType = 4;
}

ZrPhysiotherapistEntity::ZrPhysiotherapistEntity()
{
    SetName(ZrString8("Physiotherapist"));
}

ZrRefPtr<ZrPersonAiComponent> ZrPhysiotherapistEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrPhysioDocAiComponent());
}

ZrSecretaryEntity::ZrSecretaryEntity()
{
    SetName(ZrString8("Secretary"));
    SetGenderType(ZrLabel8("Women"));
    SetHighHeel(true);
}

ZrRefPtr<ZrPersonAiComponent> ZrDjEntity::CreateAiComponent()
{
    return ZrRefPtr<ZrPersonAiComponent>(new ZrDjAiComponent());
}

ZrRefPtr<ZrPersonAnimationComponent> ZrDjEntity::CreateAnimationComponent()
{
    return ZrRefPtr<ZrPersonAnimationComponent>(new ZrDjAnimationComponent());
}
