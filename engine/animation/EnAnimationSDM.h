// EnAnimationSDM: the animation library's start and stop: the scene-file create functions of its controllers.
#pragma once

#include "engine/main/EnMainSDM.h"

class EnAnimationSDM
{
public:
    EnAnimationSDM();

    // Once; later calls return at once until Shutdown.
    static void Init();
    static void Shutdown();
    static bool IsInitialized();
};

// Every file that needs the animation library holds one; the first registers "EnAnimation" with the static data
// manager.
static EnAnimationSDM s_kEnAnimationSDM;
