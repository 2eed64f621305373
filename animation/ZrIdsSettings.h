// ZrIdsSettings: the animation database's files, its use counter and its locomotion ids;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

extern ZrConstString16 g_kIdsAnimationsPath;
extern ZrConstString16 g_kIdsActionStateInfoPath;
extern ZrConstString16 g_kIdsObjectsPath;
extern ZrConstString16 g_kIdsBallInteractionDataPath;
extern bool g_bAnimsUseCounter;

// The locomotion action ids in the order the animation database binds them to their data.
constexpr u32 IDS_LOCOMOTION_COUNT = 14;
extern const ZrLabel8 g_akIdsLocomotionActions[IDS_LOCOMOTION_COUNT];
