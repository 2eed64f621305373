// The registrations of the interface classes known by name and base only.
#include "screens/club/ZrGuiRegisteredInterfaces.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiGenericType.h"

// Never made by the registry: nothing creates them by name yet.
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceEndSeason, "ZrGuiInterfaceEndSeason", ZrGui3dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceEndSeason, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceGamePause, "ZrGuiInterfaceGamePause", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiInterfaceGamePause, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiInterfaceMatchOptions, "ZrGuiInterfaceMatchOptions", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrGuiInterfaceMatchOptions, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiExerciseDefinitions, "ZrGuiExerciseDefinitions", ZrObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiExerciseDefinitions, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
