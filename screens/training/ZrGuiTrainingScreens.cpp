// The training screens' registrations: the building locations' base is known by name, as scripts and the
// registered classes of the training buildings name it.
#include "screens/training/ZrGuiTrainingScreens.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceTrainingCommon, "ZrGuiInterfaceTrainingCommon", ZrGui3dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceTrainingCommon, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceTrainingBase, "ZrGuiInterfaceTrainingBase", ZrGuiInterfaceTrainingCommon,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceTrainingBase, 6, nullptr)
