// ZrPhysicsManager: the wrapper of the physics engine (its SDK, scenes and cooking). Headless the engine is not
// loaded: creating and initialising the manager succeed without effect.
#pragma once

#include "platform/ZrTypes.h"

class ZrPhysicsManager
{
public:
    static bool Create();
    static void Destroy();
    static ZrPhysicsManager* Get() { return s_pInstance; }

    bool Initialize();
    bool IsInitialized() const { return m_bInitialized; }

private:
    bool m_bInitialized = false;

    static ZrPhysicsManager* s_pInstance;
};
