// EnDX9SDM: the Direct3D 9 library's start and stop with the engine: the library start-up of the shader factory
// (formats, factory, program creators) at engine start and its shut-down in reverse at the engine's stop.
#pragma once

#include "engine/material/EnMaterialSDM.h"

class EnDX9SDM
{
public:
    EnDX9SDM();

    static void Init();
    static void Shutdown();
};

// Every file that needs the Direct3D 9 library holds one; the first registers "EnDX9" with the static data manager.
static EnDX9SDM s_kEnDX9SDM;
