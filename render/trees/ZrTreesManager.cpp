// ZrTreesManager: the trees configuration loaded once per level, the model cache (keyed by the whole path, so two
// paths of one hash give two models) and the light material fed from the level's lights.
#include "render/trees/ZrTreesManager.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"

#include <cstdio>

#include <cstring>

ZrTreesManager* ZrTreesManager::s_pInstance = nullptr;

bool ZrTreesManager::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new ZrTreesManager();
    return true;
}

void ZrTreesManager::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

ZrTreesManager::ZrTreesManager() = default;

ZrTreesManager::~ZrTreesManager()
{
    for (ZrTreesCullingThread* thread : m_aCullingThreads) {
        if (thread->HasHandle())
            thread->Stop();
        thread->Release();
    }
    ClearTreeModels();
}

void ZrTreesManager::StartCullingThreads()
{
    if (m_bCullingThreadsStarted)
        return;
    m_bCullingThreadsStarted = true;
    const u32 mask = m_uAffinityOverride ? m_uAffinityOverride : ZrThreadSystem::GetProcessAffinityMask();
    u32 processors = 0;
    for (u32 m = mask; m; m &= m - 1)
        ++processors;
    if (!m_kConfiguration.m_bMultiThreaded || processors <= 1)
        return;
    u32 wanted = 0;
    while (wanted < 4 && (mask & (1u << wanted)))
        ++wanted;
    for (u32 i = u32(m_aCullingThreads.size()); i < wanted; ++i) {
        char name[32];
        std::snprintf(name, sizeof(name), "ZrTreesCullingThread_%u", i);
        ZrTreesCullingThread* thread = new ZrTreesCullingThread(name, &m_kCullingDone);
        thread->AddRef();
        thread->SetAffinityMask(1u << i);
        m_aCullingThreads.push_back(thread);
        thread->Start();
    }
}

void ZrTreesManager::LoadConfiguration(const ZrPath& path)
{
    ZrMutexScope lock(m_kLock);
    if (m_bGraphicsInitialised || m_bConfigurationLoaded)
        return;
    m_bConfigurationLoaded = true;
    m_kConfigPath = path;
    if (!m_kConfiguration.Parse(path)) {
        ZR_LOG_WARNING("Cannot load the trees configuration in %s. Switching to the default configuration\n",
                       ZrToUtf8(path).CStr());
        m_kConfiguration.ApplyDefaults();
    }
    m_uQuality = m_kConfiguration.m_uQualityIndex;
    StartCullingThreads();
}

bool ZrTreesManager::SetQuality(u32 index)
{
    ZrMutexScope lock(m_kLock);
    if (index >= ZrTreesConfiguration::QUALITY_COUNT) {
        ZR_LOG_WARNING("Trees quality %u is above 3; kept %u\n", index, m_uQuality);
        return false;
    }
    m_uQuality = index;
    return true;
}

ZrRefPtr<ZrTreesBase> ZrTreesManager::LoadTreeModel(const char* path)
{
    if (!path || !*path) {
        ZR_LOG_ERROR("Error opening tree model from file %s. %s\n", "", "no path");
        return ZrRefPtr<ZrTreesBase>();
    }
    const u32 hash = ZrLabel8::HashName(path);
    {
        ZrMutexScope lock(m_kForestsLock);
        auto range = m_kTreeModels.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it)
            if (std::strcmp(it->second->GetPath().CStr(), path) == 0)
                return it->second;
    }
    while (ZrTreeKit::GetError()) {
    }
    ZrTreeKit::CCore* tree = new ZrTreeKit::CCore();
    if (!tree->LoadTree(path, false, m_kConfiguration.m_fUnitScale)) {
        const char* reason = ZrTreeKit::GetError();
        ZR_LOG_ERROR("Error opening tree model from file %s. %s\n", path, reason ? reason : "");
        while (ZrTreeKit::GetError()) {
        }
        delete tree;
        return ZrRefPtr<ZrTreesBase>();
    }
    ZrRefPtr<ZrTreesBase> model(new ZrTreesBase(tree));
    model->SetPath(path);
    model->SetDirectory(tree->GetDirectory());
    ZrMutexScope lock(m_kForestsLock);
    m_kTreeModels.emplace(hash, model);
    return model;
}

u32 ZrTreesManager::GetTreeModelCount() const
{
    return u32(m_kTreeModels.size());
}

void ZrTreesManager::ClearTreeModels()
{
    ZrMutexScope lock(m_kForestsLock);
    m_kTreeModels.clear();
}

void ZrTreesManager::UpdateLightMaterial(const f32* ambient, const f32* diffuse, const f32* specular,
                                         const f32* direction)
{
    static const f32 s_afAmbient[3] = {0.1f, 0.1f, 0.15f};
    static const f32 s_afWhite[3] = {1, 1, 1};
    static const f32 s_afDirection[3] = {1, 0, 0};
    ZrTreesLightMaterial& m = m_kConfiguration.m_kRenderInfo.m_kLightMaterial;
    std::memcpy(m.m_afAmbient, ambient ? ambient : s_afAmbient, sizeof(f32) * 3);
    std::memcpy(m.m_afDiffuse, diffuse ? diffuse : s_afWhite, sizeof(f32) * 3);
    std::memcpy(m.m_afSpecular, specular ? specular : s_afWhite, sizeof(f32) * 3);
    std::memcpy(m_afSunDirection, direction ? direction : s_afDirection, sizeof(f32) * 3);
    std::memcpy(m.m_afDirection, m_afSunDirection, sizeof(f32) * 3);
}

void ZrTreesManager::SetFogColour(const f32* colour)
{
    std::memcpy(m_kConfiguration.m_kRenderInfo.m_afFogColour, colour, sizeof(f32) * 3);
}
