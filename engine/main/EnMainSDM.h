// EnMainSDM: the main engine library's start and stop: the shared-string table, the create-function registry with
// the library's class names, the default properties and the list-node pool.
#pragma once

#include "engine/main/EnStaticDataManager.h"

class EnMainSDM
{
public:
    EnMainSDM();

    // Once; later calls return at once until Shutdown.
    static void Init();
    static void Shutdown();
    static bool IsInitialized();
    // The library's class names in registration order (unregistered in the same order).
    static u32 GetClassNameCount();
    static const char* GetClassNameAt(u32 uIndex);
};

// Every file that needs the main library holds one; the first registers "EnMain" with the static data manager.
static EnMainSDM s_kEnMainSDM;
