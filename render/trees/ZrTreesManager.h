// ZrTreesManager: the one owner of what the game draws through the tree kit: the trees configuration, the model
// cache, the light material and the quality records. Least form: graphics, forests, clicks and culling threads are
// not held yet.
#pragma once

#include "core/ZrMutex.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTypes.h"
#include "render/trees/ZrTreesBase.h"
#include "render/trees/ZrTreesConfiguration.h"
#include "render/trees/ZrTreesCullingThread.h"

#include <vector>

#include <unordered_map>

class ZrBoundingVolume;
class ZrLevel;
class ZrTreesGrassGenerator;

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
    // a warning and the defaults apply.
    void LoadConfiguration(const ZrPath& path);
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
    // The level the trees draw in (set by the trees level component; not held).
    void SetLevel(ZrLevel* level) { m_pkLevel = level; }
    ZrLevel* GetLevel() const { return m_pkLevel; }
    // Least form until the tree instances land: the visible instances would test themselves against the volume
    // scaled about its centre; here each request is only counted, with the last scale and flag kept.
    void TestVisibleInstances(const ZrBoundingVolume* volume, const f32* scale, bool checkAllVertexes)
    {
        (void)volume;
        ++m_uVisibilityTests;
        for (int i = 0; i < 3; ++i)
            m_afLastTestScale[i] = scale[i];
        m_bLastTestAllVertexes = checkAllVertexes;
    }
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

private:
    static ZrTreesManager* s_pInstance;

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
    ZrLevel* m_pkLevel = nullptr;
    u32 m_uVisibilityTests = 0;
    f32 m_afLastTestScale[3] = {};
    bool m_bLastTestAllVertexes = false;
    f32 m_afSunDirection[3] = {1, 0, 0};
    std::vector<ZrTreesCullingThread*> m_aCullingThreads; // counted
    ZrSemaphore m_kCullingDone;
    bool m_bCullingThreadsStarted = false;
    u32 m_uAffinityOverride = 0;
};
