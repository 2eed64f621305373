// EnMeshSDM: the mesh library's start and stop: the scene-file create functions of meshes and data streams.
#pragma once

#include "engine/main/EnMainSDM.h"

class EnMeshSDM
{
public:
    EnMeshSDM();

    // Once; later calls return at once until Shutdown.
    static void Init();
    static void Shutdown();
    static bool IsInitialized();
};

// Every file that needs the mesh library holds one; the first registers "EnMesh" with the static data manager.
static EnMeshSDM s_kEnMeshSDM;
