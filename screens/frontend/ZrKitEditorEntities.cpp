// ZrKitEditorEntities: the descriptors of the kit editor's entities and the transition effect's start.
#include "screens/frontend/ZrKitEditorEntities.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorPlayerEntity, "ZrKitEditorPlayerEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrKitEditorPlayerEntity, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorLogoEntity, "ZrKitEditorLogoEntity", ZrEntity, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrKitEditorLogoEntity, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrKitEditorTransitionEffectEntity, "ZrKitEditorTransitionEffectEntity", ZrEntity,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrKitEditorTransitionEffectEntity, 6, nullptr)

void ZrKitEditorTransitionEffectEntity::StartEffect()
{
    ++m_uStartCount;
    if (!m_bEnabled)
        return;
    m_kEffectSwap.Invoke0();
    m_kEffectFinished.Invoke0();
}
