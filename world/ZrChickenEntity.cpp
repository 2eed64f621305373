// ZrChickenEntity: the chicken's reflection, name and group.
#include "world/ZrChickenEntity.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrChickenEntity, "ZrChickenEntity", ZrPersonEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrChickenEntity,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)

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
