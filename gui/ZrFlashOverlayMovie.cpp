// ZrFlashOverlayMovie: its class descriptor.
#include "gui/ZrFlashOverlayMovie.h"

#include "gui/ZrGuiClassIndex.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrFlashOverlayMovie, "ZrFlashOverlayMovie", ZrFlashMovie, RTTI_MODULE_GUI,
                             CLASS_INDEX_ZrFlashOverlayMovie, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
