// ZrBaseCylinderEntity: the marker's reflection and following; the colour record's reflection.
#include "world/ZrBaseCylinderEntity.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBaseCylinderEntity, "ZrBaseCylinderEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrBaseCylinderEntity,
                             ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEntityColourComponent, "ZrEntityColourComponent", ZrEntityComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrEntityColourComponent, 6, nullptr)

void ZrBaseCylinderEntity::OnUpdate(ZrUpdateContext& context)
{
    ZrEntity::OnUpdate(context);
    if (m_kFollowed)
        SetTranslation(m_kFollowed->GetTranslation());
}
