// EnShadowManager: the process-wide owner of everything that produces shadow maps: the technique tables (four
// active slots, sixteen known identifiers), the shadow generators with the subset active this frame, the pools of
// 2D and cube shadow maps under a texture-memory budget, the registered click generators with the active one, the
// three shadow-write materials with their swap processors, the click validator, and the shadow clicks of the
// current frame, which the frame renders before the scene.
#pragma once

#include "engine/frame/EnShadowClickGenerator.h"
#include "engine/frame/EnShadowMap.h"
#include "engine/frame/EnShadowTechnique.h"
#include "engine/frame/EnShadowVisitor.h"
#include "engine/main/EnCriticalSection.h"

#include <vector>

// The process-wide pools of the manager's list nodes: each node embeds its map; blocks are never freed until the
// pool is torn down, and each pool takes its own critical section.
template <class MapType, u32 BLOCK>
class EnShadowMapNodePool
{
public:
    struct Node
    {
        Node* m_pkNext = nullptr;
        Node* m_pkPrev = nullptr;
        MapType m_kMap;
    };
    static constexpr u32 BLOCK_NODES = BLOCK;

    static Node* Take();
    static void Give(Node* pkNode);
    // Destroys every block and the maps in them; nodes still in use must not exist.
    static void Teardown();
    static u32 GetBlockCount();
    static u32 GetFreeCount();
    // The node that embeds a map of this pool.
    static Node* FromMap(MapType* pkMap);
};
using EnShadowMapPool = EnShadowMapNodePool<EnShadowMap, 256>;
using EnShadowCubeMapPool = EnShadowMapNodePool<EnShadowCubeMap, 640>;

class EnShadowManager
{
public:
    static constexpr u32 MAX_ACTIVE_TECHNIQUES = 4;
    static constexpr u32 MAX_KNOWN_TECHNIQUES = 16;
    // Identifiers of the three built-in techniques; the pixel descriptor reads 0 as no technique, so they start at
    // 1 (their active slots are 0, 1 and 2).
    static constexpr u16 STANDARD_TECHNIQUE_ID = 1;
    static constexpr u16 PCF_TECHNIQUE_ID = 2;
    static constexpr u16 VSM_TECHNIQUE_ID = 3;
    static constexpr u32 DEFAULT_MAX_ACTIVE_GENERATORS = 8;
    static constexpr u32 DEFAULT_TEXTURE_BUDGET = 64u * 1024u * 1024u;
    static constexpr u32 MAX_MAP_SIZE = 2048;
    static constexpr u32 VALIDATOR_GROWTH = 1024;

    using GeneratorList = EnRefList<EnShadowGenerator>;
    using MapList = EnPtrList<EnShadowMap>;
    using CubeMapList = EnPtrList<EnShadowCubeMap>;
    using MapPosition = MapList::Node;
    using CubeMapPosition = CubeMapList::Node;
    // (bytes needed, active generators, available 2D maps, available cube maps, may deactivate generators).
    // Not held: the clicks belong to their maps.
    using ClickList = EnPtrList<EnRenderClick>;
    using PurgeCallback = void (*)(u32 uNeeded, GeneratorList& kActive, MapList& kAvailable, CubeMapList& kCubes,
                                   bool bMayDeactivate);

    // Null while the shadow system is not started.
    static EnShadowManager* GetShadowManager() { return ms_pkManager; }
    // The three techniques, the default click generator and the stream's creation function; false when the
    // system runs already.
    static bool Initialize();
    static void Shutdown();

    //-----------------------------------------------------------------------------
    // techniques
    //-----------------------------------------------------------------------------
    // Fails, leaving both tables as they are, when the slot or the identifier is used.
    bool RegisterShadowTechnique(EnShadowTechnique* pkTechnique, u16 uSlot, u16 uID);
    // Null for an empty slot or one outside the four.
    EnShadowTechnique* GetActiveShadowTechnique(u32 uSlot) const;
    // The first active slot whose technique has this name.
    EnShadowTechnique* GetActiveShadowTechnique(const EnFixedString& kName) const;
    EnShadowTechnique* GetKnownShadowTechnique(u16 uTechniqueID) const;
    EnShadowTechnique* GetKnownShadowTechnique(const EnFixedString& kName) const;
    // Puts a known technique into a slot (the game's choice of active techniques); false outside the four.
    bool SetActiveShadowTechnique(u32 uSlot, EnShadowTechnique* pkTechnique);

    //-----------------------------------------------------------------------------
    // click generators
    //-----------------------------------------------------------------------------
    bool AddShadowClickGenerator(EnShadowClickGenerator* pkGenerator);
    // False, keeping the current one, for a name not registered.
    bool SetActiveShadowClickGenerator(const EnFixedString& kName);
    // Registers the generator when needed and makes it active.
    bool SetActiveShadowClickGenerator(EnShadowClickGenerator* pkGenerator);
    EnShadowClickGenerator* GetActiveShadowClickGenerator() const;
    void ReinitializeShadowGenerators();
    // The prepare operation of the active click generator for the light's type.
    void PrepareGenerator(EnShadowGenerator* pkGenerator);

    //-----------------------------------------------------------------------------
    // shadow generators
    //-----------------------------------------------------------------------------
    bool AddShadowGenerator(EnShadowGenerator* pkGenerator);
    bool RemoveShadowGenerator(EnShadowGenerator* pkGenerator);
    bool SetShadowGeneratorActive(EnShadowGenerator* pkGenerator, bool bActive);
    void ReorganizeActiveShadowGenerators();
    GeneratorList& GetShadowGenerators() { return m_kGenerators; }
    GeneratorList& GetActiveShadowGenerators() { return m_kActive; }
    u32 GetActiveShadowGeneratorCount() const { return m_kActive.GetCount(); }
    u32 GetMaxActiveShadowGenerators() const { return m_uMaxActive; }
    void SetMaxActiveShadowGenerators(u32 u) { m_uMaxActive = u; }
    EnShadowVisitor* GetShadowVisitor() const { return m_spVisitor; }

    //-----------------------------------------------------------------------------
    // switches
    //-----------------------------------------------------------------------------
    // Whether shadows are enabled.
    bool GetActive() const { return m_bShadowsEnabled != 0; }
    // Sets the enabled value without touching the generators (what a test or tool flips).
    void SetActive(bool b) { m_bShadowsEnabled = b ? 1 : 0; }
    void SetShadowsEnabled(bool bEnabled, bool bKeepShadowMaps);
    bool SetRendererShadowSupport(u16 uVSMajor, u16 uVSMinor, u16 uGSMajor, u16 uGSMinor, u16 uPSMajor, u16 uPSMinor);
    bool GetRendererShadowSupport() const { return m_bRendererSupport != 0; }
    void MarkActiveShadowMapsDirty();
    void SetSceneCamera(EnCamera* pkCamera);
    EnCamera* GetSceneCamera() const { return m_spSceneCamera; }
    void SetCullingProcess(EnCullingProcess* pkProcess);
    EnCullingProcess* GetCullingProcess() const { return m_spCulling; }
    EnShadowClickValidator* GetClickValidator() const { return m_spValidator; }
    // 0 directional, 1 point, 2 spot.
    EnMaterialSwapProcessor* GetMaterialSwapProcessor(u32 uLightIndex) const;
    // The shadow-write materials by light kind (0 directional, 1 point, 2 spot), held from the start to the stop;
    // null outside the three or before one is set. Setting one gives it to the kind's swap processor.
    EnMaterial* GetShadowWriteMaterial(u32 uLightIndex) const;
    void SetShadowWriteMaterial(u32 uLightIndex, EnMaterial* pkMaterial);
    // The material library lies above this folder: it installs the hook that makes the three, which each start
    // runs; without it the start looks them up by name.
    using ShadowWriteMaterialHook = void (*)(EnShadowManager& kManager);
    static void SetShadowWriteMaterialHook(ShadowWriteMaterialHook pfnHook) { ms_pfnShadowWriteHook = pfnHook; }

    //-----------------------------------------------------------------------------
    // per frame
    //-----------------------------------------------------------------------------
    // Empties the list and, with shadows enabled, has the active click generator fill it.
    ClickList& GetShadowRenderClicks();
    void AddRenderClick(EnRenderClick* pkClick);

    //-----------------------------------------------------------------------------
    // maps
    //-----------------------------------------------------------------------------
    EnShadowMap* CreateShadowMap(u32 uWidth, u32 uHeight, const EnTexture::FormatPreferences& kPrefs,
                                 const EnPixelFormat* pkDepthFormat, EnTexturingProperty::EClampMode eClamp,
                                 EnTexturingProperty::EFilterMode eFilter);
    EnShadowCubeMap* CreateShadowCubeMap(u32 uSize, const EnTexture::FormatPreferences& kPrefs,
                                         const EnPixelFormat* pkDepthFormat, EnTexturingProperty::EClampMode eClamp,
                                         EnTexturingProperty::EFilterMode eFilter);
    MapPosition* FindAvailableShadowMap(u32 uWidth, u32 uHeight, const EnTexture::FormatPreferences& kPrefs,
                                        EnShadowMap*& pkMap, bool bExactOnly);
    CubeMapPosition* FindAvailableShadowCubeMap(u32 uSize, const EnTexture::FormatPreferences& kPrefs,
                                                EnShadowCubeMap*& pkMap, bool bExactOnly);
    void ReleaseShadowMap(EnShadowMap* pkMap);
    void ReleaseShadowCubeMap(EnShadowCubeMap* pkMap);
    void DestroyShadowMap(EnShadowMap* pkMap);
    void DestroyShadowCubeMap(EnShadowCubeMap* pkMap);
    void DestroyAllShadowMaps();
    void DestroyAllShadowCubeMaps();
    EnDepthStencilBuffer* FindDepthStencilBuffer(En2DBuffer* pkBuffer, const EnPixelFormat* pkDepthFormat);
    // Removes the map from the available list (at the position when given).
    void TakeAvailableShadowMap(EnShadowMap* pkMap, void* pvPosition);
    MapList& GetAvailableShadowMaps() { return m_kAvailable; }
    CubeMapList& GetAvailableShadowCubeMaps() { return m_kAvailableCubes; }
    u32 GetShadowMapCount() const { return m_uMapCount; }
    u32 GetShadowCubeMapCount() const { return m_uCubeCount; }
    static u32 ComputeTextureMemory(u32 uWidth, u32 uHeight, bool bCube, const EnTexture::FormatPreferences& kPrefs);
    u32 GetTextureMemoryInUse() const { return m_uMemoryInUse; }
    u32 GetTextureBudget() const { return m_uBudget; }
    void SetTextureBudget(u32 u) { m_uBudget = u; }
    void SetPurgeCallback(PurgeCallback pfn) { m_pfnPurge = pfn; }
    static void PurgeShadowMaps(u32 uNeeded, GeneratorList& kActive, MapList& kAvailable, CubeMapList& kCubes,
                                bool bMayDeactivate);

private:
    EnShadowManager();
    ~EnShadowManager();
    EnShadowManager(const EnShadowManager&) = delete;
    EnShadowManager& operator=(const EnShadowManager&) = delete;

    using MapNode = EnShadowMapPool::Node;
    using CubeNode = EnShadowCubeMapPool::Node;
    void Unlink(MapNode* pkNode);
    void Unlink(CubeNode* pkNode);
    static void EmptyViews(EnShadowRenderClick* pkClick);

    static EnShadowManager* ms_pkManager;
    static inline ShadowWriteMaterialHook ms_pfnShadowWriteHook = nullptr;

    EnPointer<EnShadowTechnique> m_aspActive[MAX_ACTIVE_TECHNIQUES];
    EnPointer<EnShadowTechnique> m_aspKnown[MAX_KNOWN_TECHNIQUES];
    // Held through the material services: directional, point, spot.
    EnMaterial* m_apkWriteMaterials[3] = {};
    MapNode* m_pkMapHead = nullptr;
    MapNode* m_pkMapTail = nullptr;
    CubeNode* m_pkCubeHead = nullptr;
    CubeNode* m_pkCubeTail = nullptr;
    u32 m_uMapCount = 0;
    u32 m_uCubeCount = 0;
    MapList m_kAvailable;
    CubeMapList m_kAvailableCubes;
    std::vector<EnPointer<EnShadowClickGenerator>> m_kClickGenerators;
    i32 m_iActiveClickGenerator = -1;
    u32 m_uMemoryInUse = 0;
    PurgeCallback m_pfnPurge = &PurgeShadowMaps;
    u32 m_uMaxActive = DEFAULT_MAX_ACTIVE_GENERATORS;
    u32 m_uBudget = DEFAULT_TEXTURE_BUDGET;
    u8 m_bShadowsEnabled = 1;
    u8 m_bRendererSupport = 0;
    EnPointer<EnCamera> m_spSceneCamera;
    EnPointer<EnCullingProcess> m_spCulling;
    EnPointer<EnMaterialSwapProcessor> m_aspSwap[3];
    EnPointer<EnShadowClickValidator> m_spValidator;
    GeneratorList m_kGenerators;
    GeneratorList m_kActive;
    ClickList m_kClicks;
    EnPointer<EnShadowVisitor> m_spVisitor;
};
