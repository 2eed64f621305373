// ZrTestColors: the plain colours the kit and colour tests compare.
#pragma once

#include "core/ZrColor.h"

inline const ZrColor kRed(1, 0, 0), kWhite(1, 1, 1), kBlue(0, 0, 1), kBlack(0, 0, 0), kGreen(0, 1, 0);
