// ZrTreesManager: the one owner of what the game draws through the tree kit: the trees configuration, the model
// cache, the forests, the light material and quality records, the kit's binding to the Direct3D 9 device and its
// services, the tree render clicks in the renderer's passes and the culling threads.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "platform/ZrTypes.h"
#include "render/trees/ZrTreesBase.h"
#include "render/trees/ZrTreesConfiguration.h"
#include "render/trees/ZrTreesCullingThread.h"
#include "render/trees/ZrTreesForest.h"
#include "render/trees/ZrTreesRenderClick.h"
#include "render/trees/ZrTreesRenderState.h"
#include "render/trees/ZrTreesServices.h"

#include "engine/main/EnFrustum.h"

#include <vector>

#include <string>
#include <unordered_map>

class EnCamera;
class EnPSSMConfiguration;
class EnShadowMap;
class ZrBoundingVolume;
class ZrLevel;
class ZrTreesGrassGenerator;
class ZrUpdateContext;

class ZrTreesManager
{
public:
    static bool CreateInstance();
    static void DestroyInstance();
    static ZrTreesManager* GetInstance() { return s_pInstance; }

    ZrTreesManager();
    ~ZrTreesManager();
    ZrTreesManager(const ZrTreesManager&) = delete;
    ZrTreesManager& operator=(const ZrTreesManager&) = delete;

    // Once per level: nothing while a configuration is loaded or graphics are initialised. A file that fails logs
    // a warning and the defaults apply. The render clicks are then made and placed in the renderer's passes.
    void LoadConfiguration(const ZrPath& path);
    // The kit bound to the Direct3D 9 renderer's device (false for any other renderer or no device), its services
    // made and the default forest set up.
    bool InitGraphics();
    // False when graphics are not initialised; else forests, models, services and the clicks' places released.
    bool ReleaseGraphics();
    bool IsGraphicsInitialised() const { return m_bGraphicsInitialised; }
    // The update time and the lights of the level (or scene) fed to the kit; the forests' wind advanced.
    void Update(ZrUpdateContext& context);
    // One tree render click drawn: views prepared, culled, states set, every forest drawn by the click's kind.
    // Main thread only.
    void Render(ZrTreesRenderClick* click, bool wireframe);

    //-----------------------------------------------------------------------------
    // clicks: opaque at the front of pass 2, grass at the front and transparent at the end of pass 3
    //-----------------------------------------------------------------------------
    void CreateRenderClicks();
    ZrTreesRenderClick* GetTreesClick() const { return m_kTreesClick; }
    ZrTreesRenderClick* GetGrassClick() const { return m_kGrassClick; }
    ZrTreesRenderClick* GetTransparentClick() const { return m_kTransparentClick; }
    ZrTreesRenderClick* GetCurrentClick() const { return m_pkCurrentClick; }
    // The shadow casters' click with the frame's splits (the trees shadow click generator's); null while no
    // generator exists. Tests may give a click of their own.
    ZrTreesRenderClick* GetShadowSplits() const;
    void SetShadowSplitsClick(ZrTreesRenderClick* click) { m_kShadowClick = click; }
    // Once per process the trees' split-shadow click generator, registered with the shadow manager (again for a
    // new one) and given its shadow-map size shift; every time it becomes the active generator, the previous one
    // remembered for ReleaseGraphics.
    void InstallShadowClickGenerator();
    const std::string& GetPreviousShadowClickGenerator() const { return m_strPreviousShadowClickGenerator; }
    // A new map sets the render information's shadow maps (3 of the map's width while shadows are on, else none)
    // and resets every forest's shadows. Null switches the trees' shadows off.
    void SetShadowMap(EnShadowMap* map);
    // Null once the map has lost its texture.
    EnShadowMap* GetShadowMap();
    void SetShadowConfiguration(EnPSSMConfiguration* configuration) { m_pkShadowConfiguration = configuration; }
    EnPSSMConfiguration* GetShadowConfiguration() const { return m_pkShadowConfiguration; }
    // Mode 0 alpha test, 1 alpha to coverage, 2 blending, anything else none; every mode first turns all off.
    void SetTransparencyMode(i32 mode);
    i32 GetTransparencyMode() const { return m_eTransparencyMode; }

    //-----------------------------------------------------------------------------
    // views
    //-----------------------------------------------------------------------------
    void SetCamera(EnCamera* camera) { m_pkCamera = camera; }
    EnCamera* GetCamera() const { return m_pkCamera; }
    EnCamera* GetShadowCamera() const { return m_pkShadowCamera; }
    // The split being prepared (Render sets it from the shadow click's splits).
    void SetShadowCamera(EnCamera* camera, const EnFrustum& frustum)
    {
        m_pkShadowCamera = camera;
        m_kShadowFrustum = frustum;
    }
    const EnFrustum& GetShadowFrustum() const { return m_kShadowFrustum; }
    // The renderer's horizontal mirror (its state cache's left-right swap).
    bool IsMirrored() const;
    void SetLevel(ZrLevel* level) { m_pkLevel = level; }
    ZrLevel* GetLevel() const { return m_pkLevel; }

    //-----------------------------------------------------------------------------
    // forests
    //-----------------------------------------------------------------------------
    void AddForest(ZrTreesForest* forest);
    // A forest that goes leaves the list; nothing for one not listed.
    void RemoveForest(ZrTreesForest* forest);
    u32 GetForestCount() const { return u32(m_aForests.size()); }
    ZrTreesForest* GetForest(u32 index) const { return index < m_aForests.size() ? m_aForests[index] : nullptr; }
    ZrTreesForest* GetDefaultForest() const { return m_kDefaultForest.Get(); }
    // The default forest made on first use; the model registered with it.
    void AddTreeModel(ZrTreesBase* model);
    bool HasTreeModel(const ZrTreesBase* model) const;
    void RecordViewTask(u32 view, u32 thread, u32 task)
    {
        m_kViewThread[view] = thread;
        m_kViewTask[view] = task;
    }
    // Every forest's visible instances test the target's box (centre, axes, half extents) scaled by scale.
    void TestVisibleInstances(const f32* centre, const f32 axes[3][3], const f32* halfExtents, bool allCorners,
                              const f32* scale)
    {
        for (ZrTreesForest* forest : m_aForests)
            forest->TestVisibleInstances(centre, axes, halfExtents, scale, allCorners);
    }
    ZrTreesRenderState* GetRenderState() const { return m_kRenderState.Get(); }
    bool IsConfigurationLoaded() const { return m_bConfigurationLoaded; }
    // What a level unload clears, so that the next level loads its configuration again.
    void ReleaseConfiguration()
    {
        m_bConfigurationLoaded = false;
        m_bCullingThreadsStarted = false;
    }
    const ZrPath& GetConfigurationPath() const { return m_kConfigPath; }
    const ZrTreesConfiguration& GetConfiguration() const { return m_kConfiguration; }
    ZrTreesRenderInfo& GetRenderInfo() { return m_kConfiguration.m_kRenderInfo; }
    const ZrTreesQuality& GetQualityRecord() const { return m_kConfiguration.m_akQuality[m_uQuality]; }
    // Indices from 0 to 3; anything else logs and changes nothing.
    bool SetQuality(u32 index);
    u32 GetQuality() const { return m_uQuality; }

    // The cached model of the path, or the model loaded now with the configured unit scale; null (one line) when
    // the file cannot be read or is no model. Keyed by the whole path: the hash only picks the bucket.
    ZrRefPtr<ZrTreesBase> LoadTreeModel(const char* path);
    u32 GetTreeModelCount() const;
    void ClearTreeModels();

    // The light material from the level's lights; a missing light keeps the defaults: ambient (0.1, 0.1, 0.15),
    // diffuse and specular (1, 1, 1), direction (1, 0, 0).
    void UpdateLightMaterial(const f32* ambient, const f32* diffuse, const f32* specular, const f32* direction);
    const f32* GetSunDirection() const { return m_afSunDirection; }
    // The light material from the level's lights named "Ambient" and "Sun" (a directional light); neither keeps it.
    void UpdateLevelLights();

    void SetWindStrength(f32 strength) { m_fWindStrength = strength; }
    f32 GetWindStrength() const { return m_fWindStrength; }
    // Kept as given: the wind sources pass it unnormalised.
    void SetWindDirection(const f32* direction)
    {
        for (int i = 0; i < 3; ++i)
            m_afWindDirection[i] = direction[i];
    }
    const f32* GetWindDirection() const { return m_afWindDirection; }
    // The one grass generator (not held: it registers itself and null when it goes).
    void SetGrassGenerator(ZrTreesGrassGenerator* generator) { m_pkGrassGenerator = generator; }
    ZrTreesGrassGenerator* GetGrassGenerator() const { return m_pkGrassGenerator; }
    // A transparent target's volume: its bounding sphere's box, scaled about its centre, tested by every forest's
    // visible instances; the requests are counted, the last scale and flag kept.
    void TestVisibleInstances(const ZrBoundingVolume* volume, const f32* scale, bool checkAllVertexes);
    u32 GetVisibilityTestCount() const { return m_uVisibilityTests; }
    const f32* GetLastTestScale() const { return m_afLastTestScale; }
    bool GetLastTestAllVertexes() const { return m_bLastTestAllVertexes; }
    void SetFogStart(f32 start) { m_kConfiguration.m_kRenderInfo.m_fFogStartDistance = start; }
    void SetFogEnd(f32 end) { m_kConfiguration.m_kRenderInfo.m_fFogEndDistance = end; }
    void SetFogColour(const f32* colour);

    // Culling threads: with ZR_TREES_MULTI-THREADED and more than one processor, one thread per processor among
    // bits 0 to 3 of the process affinity mask up to the first clear bit, each pinned to its processor. Threads stay
    // across levels: a later start only adds the ones its mask and setting add. Main thread only.
    void StartCullingThreads();
    u32 GetCullingThreadCount() const { return u32(m_aCullingThreads.size()); }
    ZrTreesCullingThread* GetCullingThread(u32 index) const
    {
        return index < m_aCullingThreads.size() ? m_aCullingThreads[index] : nullptr;
    }
    // Takes one unit of the completion semaphore (one per requested batch), waiting without limit.
    void WaitForCulling() { m_kCullingDone.Acquire(); }
    void SignalCullingDone() { m_kCullingDone.Release(); }
    // Tests give the mask in place of the process's; 0 goes back to the process's.
    void SetAffinityMaskOverride(u32 mask) { m_uAffinityOverride = mask; }
    // Frames drawn (Render calls).
    u32 GetFrame() const { return m_uFrame; }

private:
    static ZrTreesManager* s_pInstance;

    // Main view and splits flagged for culling by each forest's SetupView.
    void PrepareViews();
    void CullViews();
    void SetupSamplers();
    void RemoveClicksFromPasses();

    ZrMutex m_kForestsLock; // the model cache
    ZrMutex m_kLock;        // everything else
    std::unordered_multimap<u32, ZrRefPtr<ZrTreesBase>> m_kTreeModels;
    ZrTreesConfiguration m_kConfiguration;
    ZrPath m_kConfigPath;
    u32 m_uQuality = 0;
    bool m_bConfigurationLoaded = false;
    bool m_bGraphicsInitialised = false;
    f32 m_fWindStrength = 0.25f;
    f32 m_afWindDirection[3] = {1, 0, 0};
    ZrTreesGrassGenerator* m_pkGrassGenerator = nullptr;
    u32 m_uVisibilityTests = 0;
    f32 m_afLastTestScale[3] = {};
    bool m_bLastTestAllVertexes = false;
    f32 m_afSunDirection[3] = {1, 0, 0};
    std::vector<ZrTreesCullingThread*> m_aCullingThreads; // counted
    ZrSemaphore m_kCullingDone;
    bool m_bCullingThreadsStarted = false;
    u32 m_uAffinityOverride = 0;

    std::vector<ZrTreesForest*> m_aForests; // the default forest included; not counted
    ZrRefPtr<ZrTreesForest> m_kDefaultForest;
    std::unordered_map<u32, u32> m_kViewThread, m_kViewTask;
    bool m_abViewNeedsCull[8] = {};
    std::vector<u8> m_aThreadClaimed;
    ZrRefPtr<ZrTreesRenderState> m_kRenderState;
    ZrTreesTextureLoader* m_pkTextureLoader = nullptr;
    ZrTreesShaderLoader* m_pkShaderLoader = nullptr;
    EnPointer<ZrTreesRenderClick> m_kTreesClick, m_kGrassClick, m_kTransparentClick, m_kShadowClick;
    ZrTreesRenderClick* m_pkCurrentClick = nullptr;
    i32 m_eTransparencyMode = 3;
    EnCamera* m_pkCamera = nullptr;
    EnCamera* m_pkShadowCamera = nullptr;
    EnFrustum m_kShadowFrustum;
    ZrLevel* m_pkLevel = nullptr;
    EnShadowMap* m_pkShadowMap = nullptr;
    EnPSSMConfiguration* m_pkShadowConfiguration = nullptr;
    std::string m_strPreviousShadowClickGenerator;
    f32 m_fDeltaTime = 0.0f;
    u32 m_uFrame = 0, m_uOpaqueFrame = 0xFFFFFFFFu, m_uShadowFrame = 0xFFFFFFFFu, m_uGrassFrame = 0xFFFFFFFFu,
        m_uTransparentFrame = 0xFFFFFFFFu;
};
