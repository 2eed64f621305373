// ZrDbText: the text comparisons and name hashes of the type operations in the four string modes, over the core's
// text routines and fold tables. 16-bit texts in records and buffers may be unaligned, so they are read unit by unit.
#pragma once

#include "platform/ZrTypes.h"

namespace ZrDbText
{
// mode: 1 exact, 2 no case, 5 loose, 6 no case and loose; any other mode is exact.
i32 Compare8(const char* a, const char* b, u32 mode);
i32 Compare16(const u8* a, const u8* b, u32 mode);
u32 Hash8(const char* a, u32 mode);
u32 Hash16(const u8* a, u32 mode);
// The fold of one 16-bit unit for the mode.
u32 FoldUnit(u32 c, u32 mode);
} // namespace ZrDbText
