// ZrPlayersPresentationOverlay: the descriptor.
#include "screens/club/ZrPlayersPresentationOverlay.h"

#include "app/ZrGameClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayersPresentationOverlay, "ZrPlayersPresentationOverlay", ZrGui2dInterface,
                             RTTI_MODULE_GAME, CLASS_INDEX_ZrPlayersPresentationOverlay, 6, nullptr)
