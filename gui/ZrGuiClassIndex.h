// ZrGuiClassIndex: the fixed class index of the GUI module's reflected types (module 6); a type id is the module base
// plus index << 8, so an index never changes once given. Indices not listed are not used by the module; a class
// takes its index when it is built.
#pragma once

#include "core/ZrTypes.h"

enum EGuiClassIndex : u32
{
    CLASS_INDEX_ZrGuiWidget = 1,
    CLASS_INDEX_ZrGuiObject = 2,
    CLASS_INDEX_ZrGuiMovie_Descriptor = 3,
    CLASS_INDEX_ZrGuiMovie = 5,
    CLASS_INDEX_ZrGuiButton = 6,
    CLASS_INDEX_ZrGuiObject_Descriptor = 7,
    CLASS_INDEX_ZrGuiLabel = 8,
    CLASS_INDEX_ZrGuiWindow = 9,
    CLASS_INDEX_ZrGuiButton_Descriptor = 10,
    CLASS_INDEX_ZrGuiLabel_Descriptor = 11,
    CLASS_INDEX_ZrFlashMovie = 12,
    CLASS_INDEX_ZrFlashOverlayMovie = 13,
    CLASS_INDEX_ZrFlashRenderedTexture = 14,
    CLASS_INDEX_ZrFlashValue = 15,
    CLASS_INDEX_ZrGuiWidget_Descriptor = 30,
    CLASS_INDEX_ZrGuiSelectableWidget = 34,
    CLASS_INDEX_ZrGuiMultiIcon = 35,
    CLASS_INDEX_ZrGuiSlider = 38,
    CLASS_INDEX_ZrGuiCheckBox = 40,
    CLASS_INDEX_ZrGuiPanel = 55,
    CLASS_INDEX_ZrGuiButtonGroup = 62,
    CLASS_INDEX_ZrGuiButtonGroup_Descriptor = 63,
    CLASS_INDEX_ZrFlash3DInputRouter = 66,
    CLASS_INDEX_ZrGuiRadioButton = 68,
    CLASS_INDEX_ZrGuiRadioButton_Descriptor = 69,
    CLASS_INDEX_ZrGuiDateOrResultLabel = 71,
    CLASS_INDEX_ZrGui2dInterface = 72,
    CLASS_INDEX_ZrGui3dInterface = 73,
    CLASS_INDEX_ZrGuiManager = 74,
    CLASS_INDEX_ZrGuiInterface = 76,
    CLASS_INDEX_ZrGui2dInterface_InterfaceData = 79,
    CLASS_INDEX_ZrGui3dInterface_Interface3dData = 80,
    CLASS_INDEX_ZrGuiCursorInterface = 81,
    CLASS_INDEX_ZrGuiActivatorInterface = 82,
    CLASS_INDEX_ZrGuiCursorPositionHandler = 88,
    CLASS_INDEX_ZrFlashMovie3D = 105,
    CLASS_INDEX_ZrGuiSelectableWidget_Descriptor = 107,
    CLASS_INDEX_ZrGuiLoadButton = 137,
    CLASS_INDEX_ZrGuiInterface_InitialisationStatus = 149,
};
