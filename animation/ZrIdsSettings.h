// ZrIdsSettings: the animation database's files and its use counter; declared once, overridable from the settings files.
#pragma once

#include "core/ZrString.h"
#include "core/ZrTypes.h"

extern ZrConstString16 g_kIdsAnimationsPath;
extern ZrConstString16 g_kIdsActionStateInfoPath;
extern ZrConstString16 g_kIdsObjectsPath;
extern ZrConstString16 g_kIdsBallInteractionDataPath;
extern bool g_bAnimsUseCounter;
