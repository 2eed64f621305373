// ZrSceneBaker: the game's baked-scene resources (baked textures and scenes), reset when the renderer changes.
// Headless nothing is baked: the resets are counted.
#pragma once

#include "core/ZrTypes.h"

class ZrSceneBaker
{
public:
    static bool Create();
    static void Destroy();
    static ZrSceneBaker* Get() { return s_pInstance; }

    // Drops every baked resource so that it is baked again for the new renderer.
    void ResetBakedResources() { ++m_uResetCount; }
    u32 GetResetCount() const { return m_uResetCount; }

private:
    u32 m_uResetCount = 0;

    static ZrSceneBaker* s_pInstance;
};
