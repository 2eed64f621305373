// EnTestShadowManager: a fresh shadow manager for a test in place of the one the engine start-up made, so that
// what an earlier step changed in the start-up's manager never reaches the test.
#pragma once

#include "engine/frame/EnShadowManager.h"

// Shuts down the running manager, if any, and starts a new one; false when the start fails.
inline bool EnTestRestartShadowManager()
{
    EnShadowManager::Shutdown();
    return EnShadowManager::Initialize();
}
