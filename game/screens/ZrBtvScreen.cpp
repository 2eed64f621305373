// ZrBtvScreen: the descriptors of the level screen and of the game screens' base.
#include "game/screens/ZrBtvScreen.h"

#include "game/app/ZrAppScreensClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrLevelScreen, "ZrLevelScreen", ZrScreen, RTTI_MODULE_SCREENS,
                             CLASS_INDEX_ZrLevelScreen, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBtvScreen, "ZrBtvScreen", ZrLevelScreen, RTTI_MODULE_SCREENS, CLASS_INDEX_ZrBtvScreen,
                             6, nullptr)
