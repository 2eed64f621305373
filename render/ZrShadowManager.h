// ZrShadowManager: the process-wide keeper of the shadow generators of the level being rendered and of the scene
// camera their maps follow. The engine's shadow passes and click generators come with the rendering layer; until
// then it keeps the generators, their activity and the camera.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrTypes.h"

#include <vector>

class ZrCamera;
class ZrShadowGenerator;

class ZrShadowManager
{
public:
    static void Create();
    static void Destroy();
    static ZrShadowManager* Get() { return s_pInstance; }

    // False for null or a generator held already.
    bool AddShadowGenerator(ZrShadowGenerator* generator);
    // False (logged) for a generator it does not hold.
    bool RemoveShadowGenerator(ZrShadowGenerator* generator);
    void ActivateShadowGenerator(ZrShadowGenerator* generator);
    void DeactivateShadowGenerator(ZrShadowGenerator* generator);
    void SetSceneCamera(ZrCamera* camera) { m_pCamera = camera; }

    ZrCamera* GetSceneCamera() const { return m_pCamera; }
    u32 GetShadowGeneratorCount() const { return u32(m_kGenerators.size()); }
    bool HasShadowGenerator(const ZrShadowGenerator* generator) const;
    u32 GetActivations() const { return m_uActivations; }
    u32 GetDeactivations() const { return m_uDeactivations; }

private:
    std::vector<ZrRefPtr<ZrShadowGenerator>> m_kGenerators;
    ZrCamera* m_pCamera = nullptr;
    u32 m_uActivations = 0;
    u32 m_uDeactivations = 0;

    static ZrShadowManager* s_pInstance;
};
