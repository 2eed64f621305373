// ZrShadowManager: the game's one shadow manager. It starts and stops the engine shadow manager, installs the
// game's split-shadow click generator as the engine's active one, keeps each registered engine generator's split
// configuration, chooses the one generator drawn with split maps, switches shadows on and off, and puts each
// frame's shadow clicks into the first render pass (frame slot 0).
#pragma once

#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "engine/main/EnRefObject.h"
#include "rtti/ZrRttiObject.h"

#include <unordered_map>
#include <vector>

class EnPSSMConfiguration;
class EnRenderClick;
class EnRenderStep;
class EnShadowClickGenerator;
class EnShadowGenerator;
class ZrCamera;
class ZrEnShadowClickGenerator;
class ZrRenderPass;
class ZrShadowGenerator;

class ZrShadowManager : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // True when the manager exists already; starts the engine shadow manager when it is not running and makes the
    // game's click generator its active one.
    static bool Create();
    // Stops the engine shadow manager and forgets everything.
    static void Destroy();
    static ZrShadowManager* Get() { return s_pInstance; }
    // Render pass 0 rebuilds the shadow clicks when it begins (after the renderer manager made its passes).
    static void SetupShadowRenderPass();

    // Appends it and registers it with the engine (which refuses a second one of a name; logged, false); every
    // known configuration is handed to it.
    bool RegisterClickGenerator(EnShadowClickGenerator* clickGenerator);
    ZrEnShadowClickGenerator* GetClickGenerator() const { return m_pClickGenerator; }

    void SetSceneCamera(ZrCamera* camera);
    ZrCamera* GetSceneCamera() const { return m_pCamera; }
    // Nothing when unchanged; otherwise the engine switch (which follows every generator), then the split-map
    // generator chosen again among the active ones.
    void SetShadowsEnabled(bool enable);
    bool AreShadowsEnabled() const;

    // Through the level.
    bool AddShadowGenerator(ZrShadowGenerator* generator);
    // Both texts logged when neither the engine nor the map knew it; the light's generator is cleared anyway.
    bool RemoveShadowGenerator(ZrShadowGenerator* generator);
    void ActivateShadowGenerator(ZrShadowGenerator* generator);
    void DeactivateShadowGenerator(ZrShadowGenerator* generator);

    // A generator whose configuration has more than one slice becomes the split-map generator.
    void ChoosePssmGenerator(EnShadowGenerator* generator);
    void ClearPssmGenerator(EnShadowGenerator* generator);
    const EnShadowGenerator* GetPssmGenerator() const;
    EnPSSMConfiguration* GetConfiguration(const EnShadowGenerator* generator) const;
    bool HasShadowGenerator(const ZrShadowGenerator* generator) const;
    u32 GetShadowGeneratorCount() const { return u32(m_kConfigurations.size()); }

    // The clicks of this frame out of pass 0, and the new ones in, unless there is no scene camera.
    bool RebuildShadowClicks();
    u32 GetShadowClickCount() const { return u32(m_kClicks.size()); }

private:
    ZrShadowManager() = default;
    ~ZrShadowManager() override;

    static bool OnShadowPassBegin(EnRenderStep* step, void* data);

    std::vector<EnPointer<EnShadowClickGenerator>> m_kClickGenerators;
    ZrEnShadowClickGenerator* m_pClickGenerator = nullptr;
    // True when Create started the engine's manager (no material library had).
    bool m_bOwnsEngineManager = false;
    std::unordered_map<const EnShadowGenerator*, EnPointer<EnPSSMConfiguration>> m_kConfigurations;
    // The level's generators by engine generator, held while registered.
    std::unordered_map<const EnShadowGenerator*, ZrRefPtr<ZrShadowGenerator>> m_kGenerators;
    ZrCamera* m_pCamera = nullptr;
    std::vector<EnPointer<EnRenderClick>> m_kClicks;

    static ZrShadowManager* s_pInstance;
};
