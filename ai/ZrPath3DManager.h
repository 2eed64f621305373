// ZrPath3DManager: the three-dimensional path finder of the club world (path graphs, A*, the k-d tree). Headless it
// holds no graph: it is created and destroyed with the application.
#pragma once

#include "core/ZrTypes.h"

class ZrPath3DManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrPath3DManager* Get() { return s_pInstance; }

private:
    static ZrPath3DManager* s_pInstance;
};
