// EnDX9SDM: the Direct3D 9 library's start and stop with the engine: the library start-up of the shader factory
// (formats, factory, program creators) at engine start and its shut-down in reverse at the engine's stop.
#pragma once

#include "engine/material/EnMaterialSDM.h"

// The library's one registration object lives in EnDX9SDM.cpp: a header-wide one would tie every file that sees the
// renderer's header (the movie bridge's, below this folder) to this library.

class EnDX9SDM
{
public:
    EnDX9SDM();

    static void Init();
    static void Shutdown();
};
