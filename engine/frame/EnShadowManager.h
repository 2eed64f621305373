// EnShadowManager: the engine's shadow system: a process-wide instance while shadows are started, its active flag,
// its active click generator, the table of active shadow techniques (four slots) and every technique by
// identifier. Starting it registers the standard, PCF and VSM techniques. So far what the material library reads.
#pragma once

#include "engine/frame/EnShadowClickGenerator.h"
#include "engine/frame/EnShadowGenerator.h"
#include "engine/frame/EnShadowTechnique.h"

#include <vector>

class EnShadowManager
{
public:
    static constexpr u32 MAX_ACTIVE_TECHNIQUES = 4;
    static constexpr u32 MAX_KNOWN_TECHNIQUES = 16;
    static constexpr u32 MAX_ACTIVE_GENERATORS = 8;
    // Identifiers of the three techniques every start registers (0 stands for none).
    static constexpr u16 STANDARD_TECHNIQUE_ID = 1;
    static constexpr u16 PCF_TECHNIQUE_ID = 2;
    static constexpr u16 VSM_TECHNIQUE_ID = 3;

    // Null while the shadow system is not started.
    static EnShadowManager* GetShadowManager() { return ms_pkManager; }
    // Starts the system (active, the standard technique in slot 0); false when it runs already.
    static bool Initialize();
    static void Shutdown();

    bool GetActive() const { return m_bActive; }
    void SetActive(bool b) { m_bActive = b; }
    EnShadowClickGenerator* GetActiveShadowClickGenerator() const { return m_spClickGenerator; }
    void SetActiveShadowClickGenerator(EnShadowClickGenerator* pk) { m_spClickGenerator = pk; }

    // Null for an empty slot or one outside the four.
    EnShadowTechnique* GetActiveShadowTechnique(u32 uSlot) const;
    // The technique takes the slot as its active slot; false outside the four.
    bool SetActiveShadowTechnique(u32 uSlot, EnShadowTechnique* pkTechnique);
    // Null for an identifier without a technique.
    EnShadowTechnique* GetKnownShadowTechnique(u16 uTechniqueID) const;
    // False for identifier 0 or one outside the table.
    bool RegisterShadowTechnique(EnShadowTechnique* pkTechnique);

    // The active generators (held). Activating fails when the list is full; a generator is listed once.
    bool SetShadowGeneratorActive(EnShadowGenerator* pkGenerator, bool bActive);
    u32 GetActiveShadowGeneratorCount() const { return u32(m_kActiveGenerators.size()); }
    // Every listed generator whose active flag is set marks its maps dirty (after a device reset).
    void MarkActiveShadowMapsDirty();
    // The shadow-write materials by light kind (EnShadowTechnique's order), held from the start to the stop. The
    // material library lies above this folder: it installs the hook that makes them, which each start runs.
    using ShadowWriteMaterialHook = void (*)(EnShadowManager& kManager);
    static void SetShadowWriteMaterialHook(ShadowWriteMaterialHook pfnHook) { ms_pfnShadowWriteHook = pfnHook; }
    // Null for a kind outside the three or before the hook made it.
    EnRefObject* GetShadowWriteMaterial(u32 uLightKind) const;
    void SetShadowWriteMaterial(u32 uLightKind, EnRefObject* pkMaterial);

private:
    EnShadowManager() = default;
    ~EnShadowManager() = default;

    static EnShadowManager* ms_pkManager;
    static inline ShadowWriteMaterialHook ms_pfnShadowWriteHook = nullptr;
    EnPointer<EnRefObject> m_aspShadowWriteMaterials[EnShadowTechnique::LIGHT_KIND_COUNT];
    EnPointer<EnShadowClickGenerator> m_spClickGenerator;
    EnPointer<EnShadowTechnique> m_aspActive[MAX_ACTIVE_TECHNIQUES];
    EnPointer<EnShadowTechnique> m_aspKnown[MAX_KNOWN_TECHNIQUES];
    std::vector<EnPointer<EnShadowGenerator>> m_kActiveGenerators;
    bool m_bActive = true;
};
