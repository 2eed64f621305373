// ZrDbText: the text comparisons and name hashes the type operations use, in the four string modes.
// They stand in for the core's string routines and label hashes until those land; the engine
// calls only these eight entry points, so the switch is one file.
#pragma once

#include "core/ZrTypes.h"

namespace ZrDbText
{
// mode: 1 exact, 2 no case, 5 loose, 6 no case and loose. 16-bit texts may lie unaligned.
i32 Compare8(const char* a, const char* b, u32 mode);
i32 Compare16(const u8* a, const u8* b, u32 mode);
u32 Hash8(const char* a, u32 mode);
u32 Hash16(const u8* a, u32 mode);
u32 FoldUnit(u32 c, u32 mode);
} // namespace ZrDbText
