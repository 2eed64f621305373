// ZrDbSettings: the database engine's settings, registered with the settings table under their keys.
#include "db/ZrDbSettings.h"

#include "core/ZrSettings.h"

namespace
{
constexpr u32 TUNABLE = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_UINT(s_uGrowFactor, "DBTABLE_GROW_FACTOR", TUNABLE, 8);
ZR_SETTING_UINT(s_uMinRows, "DBTABLE_MIN_ROWS", TUNABLE, 2);
ZR_SETTING_UINT(s_uMaxRows, "DBTABLE_MAX_ROWS", TUNABLE, 1024);
ZR_SETTING_UINT(s_uMaxMemory, "DBTABLE_MAX_MEMORY", TUNABLE, 4096);
ZR_SETTING_UINT(s_uTextBlockSize, "DBMANAGER_DEFAULT_TEXT_BLOCK_SIZE", TUNABLE, 4096);
} // namespace

u32 ZrDbGrowFactor()
{
    return s_uGrowFactor;
}
u32 ZrDbMinRows()
{
    return s_uMinRows;
}
u32 ZrDbMaxRows()
{
    return s_uMaxRows;
}
u32 ZrDbMaxMemory()
{
    return s_uMaxMemory;
}
u32 ZrDbTextBlockSize()
{
    return s_uTextBlockSize;
}
