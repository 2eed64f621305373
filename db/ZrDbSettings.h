// ZrDbSettings: the few unsigned settings the database engine reads, behind one function until the settings table exists.
#pragma once

#include "core/ZrTypes.h"

// The value of an unsigned category-1 setting, or its default when none is set.
u32 ZrDbGetSettingU32(const char* key, u32 defaultValue);

inline u32 ZrDbGrowFactor() { return ZrDbGetSettingU32("DBTABLE_GROW_FACTOR", 8); }
inline u32 ZrDbMinRows() { return ZrDbGetSettingU32("DBTABLE_MIN_ROWS", 2); }
inline u32 ZrDbMaxRows() { return ZrDbGetSettingU32("DBTABLE_MAX_ROWS", 1024); }
inline u32 ZrDbMaxMemory() { return ZrDbGetSettingU32("DBTABLE_MAX_MEMORY", 4096); }
inline u32 ZrDbTextBlockSize() { return ZrDbGetSettingU32("DBMANAGER_DEFAULT_TEXT_BLOCK_SIZE", 4096); }
