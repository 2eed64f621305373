// ZrGuiTrainingTips: the tips interface's input state.
#include "screens/training/ZrGuiTrainingTips.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"

// Made by the club-grounds GUI manager: no create functions.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiTrainingTips, "ZrGuiTrainingTips", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiTrainingTips, 6, nullptr)

ZrGuiTrainingTips* ZrGuiTrainingTips::DynamicCast(ZrObject* object)
{
    return object && ZrRttiClass::IsKindOf(object->GetRtti(), GetStaticRtti()) ? static_cast<ZrGuiTrainingTips*>(object)
                                                                               : nullptr;
}

void ZrGuiTrainingTips::SetPointerActive(bool active)
{
    if (!active)
        m_bInputFree = true;
}
