// ZrPlayerIconEntity: the icon's class and the person it stands for.
#include "screens/match/ZrPlayerIconEntity.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerIconEntity, "ZrPlayerIconEntity", ZrBaseInterfaceEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrPlayerIconEntity, 6, nullptr)

ZrPlayerIconEntity* ZrPlayerIconEntity::DynamicCast(ZrObject* object)
{
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrPlayerIconEntity*>(object);
}
