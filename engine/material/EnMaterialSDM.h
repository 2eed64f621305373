// EnMaterialSDM: the material library's start and stop: the material registry, the shader constant mapping tables
// and the shader declarations' usage names, made at engine start and released in reverse at its stop.
#pragma once

#include "engine/main/EnMainSDM.h"

class EnMaterialSDM
{
public:
    EnMaterialSDM();

    // Once; later calls return at once until Shutdown.
    static void Init();
    static void Shutdown();
    static bool IsInitialized();
};

// Every file that needs the material library holds one; the first registers "EnMaterial" with the static data
// manager.
static EnMaterialSDM s_kEnMaterialSDM;
