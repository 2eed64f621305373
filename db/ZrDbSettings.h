// ZrDbSettings: the few unsigned settings the database engine reads (category 1, tunable by configuration files).
#pragma once

#include "platform/ZrTypes.h"

u32 ZrDbGrowFactor();
u32 ZrDbMinRows();
u32 ZrDbMaxRows();
u32 ZrDbMaxMemory();
u32 ZrDbTextBlockSize();
