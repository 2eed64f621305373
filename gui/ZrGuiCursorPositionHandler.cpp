// ZrGuiCursorPositionHandler: registration.
#include "gui/ZrGuiCursorPositionHandler.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiCursorPositionHandler, "ZrGuiCursorPositionHandler", ZrGuiWidget, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrGuiCursorPositionHandler, 6, nullptr)
