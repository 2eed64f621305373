// ZrTacticalSettingTexts: the text ids that label the team and per-player tactical settings in the tactical editor
// and on its pitch pieces.
#pragma once

#include "platform/ZrTypes.h"

namespace ZrTacticalSettingTexts
{
// Each answers the key of a category-8 text setting; a value outside its table logs one error line and answers null.
const char* GetPassingTypeTextId(i32 value);
// 3 (per player: follow the team) included.
const char* GetMentalityTypeTextId(i32 value);
const char* GetTacklingTypeTextId(i32 value);
// Per-player marking: 0 follows the team, 1 man to man, 2 zone.
const char* GetMarkingTypeTextId(i32 value);
// A bit set: 2 the centre, 1 and 4 the flanks; all three read mixed.
const char* GetAttackingZoneTextId(i32 value);
} // namespace ZrTacticalSettingTexts
