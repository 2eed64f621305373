// ZrDbSettings: defaults only for now; the settings table will answer here once it exists.
#include "db/ZrDbSettings.h"

u32 ZrDbGetSettingU32(const char*, u32 defaultValue)
{
    return defaultValue;
}
