// ZrTreesManager: the trees configuration loaded once per level, the model cache (keyed by the whole path, so two
// paths of one hash give two models) and the light material fed from the level's lights.
#include "render/trees/ZrTreesManager.h"

#include "scene/ZrBoundingVolume.h"

#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "app/ZrRendererManager.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnSystem.h"
#include "io/ZrBadFilePath.h"
#include "engine/frame/EnShadowMap.h"
#include "platform/d3d9/ZrD3DX.h"
#include "render/ZrShadowManager.h"
#include "render/shadows/ZrPssmConfiguration.h"
#include "render/trees/ZrTreesGrassGenerator.h"
#include "render/trees/ZrTreesRenderClickShadows.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrLight.h"
#include "engine/main/EnLight.h"
#include "scene/ZrUpdateContext.h"

#include <string>

#include <cstdio>

#include <algorithm>
#include <cstring>

ZrTreesManager* ZrTreesManager::s_pInstance = nullptr;

bool ZrTreesManager::CreateInstance()
{
    if (!s_pInstance)
        s_pInstance = new ZrTreesManager();
    return true;
}

namespace
{
// The shadow manager the trees' generator was last registered with.
ZrShadowManager* s_pTreesShadowsRegisteredWith = nullptr;
} // namespace

void ZrTreesManager::DestroyInstance()
{
    delete s_pInstance;
    s_pInstance = nullptr;
    // Engine objects go only while the engine runs; at a late exit the process keeps it.
    if (ZrTreesRenderClickShadows* generator = ZrTreesRenderClickShadows::GetInstance())
        if (EnIsEngineStarted()) {
            ZrTreesRenderClickShadows::SetInstance(nullptr);
            generator->DecRefCount();
        }
    s_pTreesShadowsRegisteredWith = nullptr;
}

ZrTreesRenderClick* ZrTreesManager::GetShadowSplits() const
{
    return m_kShadowClick ? m_kShadowClick.Get() : ZrTreesRenderClickShadows::GetTreesShadowClick();
}

void ZrTreesManager::InstallShadowClickGenerator()
{
    ZrShadowManager* shadows = ZrShadowManager::Get();
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    if (!shadows || !engine)
        return;
    ZrTreesRenderClickShadows* generator = ZrTreesRenderClickShadows::GetInstance();
    if (!generator) {
        generator = new ZrTreesRenderClickShadows(new ZrEnPSSMConfiguration());
        generator->IncRefCount();
        ZrTreesRenderClickShadows::SetInstance(generator);
    }
    if (s_pTreesShadowsRegisteredWith != shadows) {
        // The shadow manager logs a refusal itself.
        if (shadows->RegisterClickGenerator(generator)) {
            s_pTreesShadowsRegisteredWith = shadows;
            if (ZrEnShadowClickGenerator* game = shadows->GetClickGenerator())
                generator->SetSizeShift(game->GetSizeShift());
        }
    }
    EnShadowClickGenerator* active = engine->GetActiveShadowClickGenerator();
    const char* name = active ? active->GetName().GetString() : nullptr;
    if (name && std::strcmp(name, ZrTreesRenderClickShadows::CLICK_GENERATOR_NAME) != 0)
        m_strPreviousShadowClickGenerator = name;
    engine->SetActiveShadowClickGenerator(EnFixedString(ZrTreesRenderClickShadows::CLICK_GENERATOR_NAME));
}

void ZrTreesManager::SetShadowMap(EnShadowMap* map)
{
    if (map != m_pkShadowMap) {
        EnShadowManager* engine = EnShadowManager::GetShadowManager();
        ZrTreesRenderInfo& info = m_kConfiguration.m_kRenderInfo;
        if (map && map->GetTexture() && engine && engine->GetActive()) {
            info.m_iShadowMapCount = 3;
            info.m_iShadowMapSize = i32(map->GetTexture()->GetWidth());
        } else {
            info.m_iShadowMapCount = 0;
            info.m_iShadowMapSize = 0;
        }
        for (ZrTreesForest* forest : m_aForests)
            forest->ResetShadows();
    }
    m_pkShadowMap = map;
}

EnShadowMap* ZrTreesManager::GetShadowMap()
{
    if (m_pkShadowMap && !m_pkShadowMap->GetTexture())
        m_pkShadowMap = nullptr;
    return m_pkShadowMap;
}

ZrTreesManager::ZrTreesManager() = default;

ZrTreesManager::~ZrTreesManager()
{
    ReleaseGraphics();
    RemoveClicksFromPasses();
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
    CreateRenderClicks();
}

void ZrTreesManager::RemoveClicksFromPasses()
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrRenderPass* opaque = renderer ? renderer->GetRenderPass(ZrRendererManager::PASS_OPAQUE) : nullptr;
    ZrRenderPass* transparent = renderer ? renderer->GetRenderPass(ZrRendererManager::PASS_TRANSPARENT) : nullptr;
    if (opaque && m_kTreesClick)
        opaque->RemoveClick(m_kTreesClick);
    if (transparent && m_kGrassClick)
        transparent->RemoveClick(m_kGrassClick);
    if (transparent && m_kTransparentClick)
        transparent->RemoveClick(m_kTransparentClick);
}

void ZrTreesManager::CreateRenderClicks()
{
    // A later load replaces the clicks: the old ones leave their passes first.
    RemoveClicksFromPasses();
    ZrRendererManager* renderer = ZrRendererManager::Get();
    ZrRenderPass* opaque = renderer ? renderer->GetRenderPass(ZrRendererManager::PASS_OPAQUE) : nullptr;
    ZrRenderPass* transparent = renderer ? renderer->GetRenderPass(ZrRendererManager::PASS_TRANSPARENT) : nullptr;
    m_kTreesClick = new ZrTreesRenderClick(ZrTreesRenderClick::KIND_TREES);
    m_kTreesClick->SetName("ZrTreesRenderClick");
    m_kGrassClick = new ZrTreesRenderClick(ZrTreesRenderClick::KIND_GRASS);
    m_kGrassClick->SetName("ZrTreesRenderGrassClick");
    m_kTransparentClick = new ZrTreesRenderClick(ZrTreesRenderClick::KIND_TRANSPARENT);
    m_kTransparentClick->SetName("ZrTreesRenderTransparentClick");
    if (opaque)
        opaque->GetRenderClicks().AddHead(m_kTreesClick);
    if (transparent) {
        transparent->GetRenderClicks().AddHead(m_kGrassClick);
        transparent->GetRenderClicks().AddTail(m_kTransparentClick);
    }
    if (renderer)
        InstallShadowClickGenerator();
}

bool ZrTreesManager::InitGraphics()
{
    ZrMutexScope lock(m_kLock);
    // The recording renderer answers the Direct3D 9 id too: only a real Direct3D 9 renderer has a device.
    EnDX9Renderer* dx9 = EnDX9Renderer::GetDX9Renderer();
    if (!dx9)
        return false;
    IDirect3DDevice9* device = dx9->GetD3DDevice();
    if (!device)
        return false;
    ZrTreeKit::SetDevice(device);
    m_kRenderState = new ZrTreesRenderState();
    m_pkTextureLoader = new ZrTreesTextureLoader([device](const ZrPath& path) -> IDirect3DBaseTexture9* {
        std::string file = ZrToUtf8(path).CStr();
        for (char& c : file)
            if (c == '\\')
                c = '/';
        IDirect3DTexture9* texture = nullptr;
        // A 9Ex device has no managed pool: its textures are dynamic ones of the default pool.
        if (D3DXCreateTextureFromFileExA(device, file.c_str(), 0, 0, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                         D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture) != D3D_OK &&
            D3DXCreateTextureFromFileExA(device, file.c_str(), 0, 0, D3DX_DEFAULT, D3DUSAGE_DYNAMIC, D3DFMT_UNKNOWN,
                                         D3DPOOL_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                         &texture) != D3D_OK) {
            ZR_LOG_WARNING("Cannot load the tree texture %s\n", file.c_str());
            // A missing picture is the forest's to tell; one that stands there and does not read is damage.
            ZrReportBadFileAt(path, "it is not a DDS image");
            return nullptr;
        }
        return texture;
    });
    m_pkTextureLoader->Install();
    m_pkShaderLoader = new ZrTreesShaderLoader(m_kConfiguration.m_kRenderInfo.m_strShaderPath);
    m_pkShaderLoader->Install();
    ZrTreeKit::SetCoordSys(ZrTreeKit::COORD_SYS_RIGHT_HANDED_Z_UP);
    if (!m_kRenderState->IsBound() && dx9->GetRenderStateCache())
        m_kRenderState->Bind(dx9->GetRenderStateCache());
    if (m_kDefaultForest) {
        m_kDefaultForest->ApplyRenderInfo();
        m_kDefaultForest->InitTreeGraphics();
        m_kDefaultForest->ApplyLodScale(GetQualityRecord().m_fLodScale);
    }
    // Forests the level streamed in before the device was bound take their textures now.
    {
        ZrMutexScope forests(m_kForestsLock);
        for (ZrTreesForest* forest : m_aForests)
            if (forest != m_kDefaultForest.Get())
                forest->InitTreeGraphics();
    }
    m_bCullingThreadsStarted = false;
    m_bConfigurationLoaded = false;
    m_bGraphicsInitialised = true;
    return true;
}

bool ZrTreesManager::ReleaseGraphics()
{
    ZrMutexScope lock(m_kLock);
    if (!m_bGraphicsInitialised) {
        // A level whose graphics never started (no device) goes too: the next level loads its configuration again
        // and places its clicks in its own renderer's passes, instead of drawing without trees. The shadows still
        // handed it their map (Direct3D 10 has no tree graphics), which goes with the level's renderer.
        ReleaseConfiguration();
        m_pkShadowMap = nullptr;
        m_pkShadowConfiguration = nullptr;
        return false;
    }
    if (IDirect3DDevice9* device = ZrTreeKit::GetDevice()) {
        for (u32 stage = 0; stage < 12; ++stage)
            device->SetTexture(stage, nullptr);
        for (u32 stage = 0; stage < 4; ++stage)
            device->SetTexture(D3DVERTEXTEXTURESAMPLER0 + stage, nullptr);
    }
    if (m_kRenderState && m_kRenderState->GetCache())
        for (u32 stage = 0; stage < 12; ++stage)
            m_kRenderState->GetCache()->SetTexture(stage, nullptr);
    m_kDefaultForest = nullptr;
    {
        ZrMutexScope forests(m_kForestsLock);
        m_aForests.clear();
        m_kTreeModels.clear();
    }
    RemoveClicksFromPasses();
    ZrTreeKit::CCore::DeleteAllTmpHeapBlocks(0);
    m_pkCamera = nullptr;
    if (m_kRenderState)
        m_kRenderState->Bind(nullptr);
    m_kRenderState = nullptr;
    delete m_pkTextureLoader;
    m_pkTextureLoader = nullptr;
    delete m_pkShaderLoader;
    m_pkShaderLoader = nullptr;
    ZrTreeKit::SetDevice(nullptr);
    m_pkShadowMap = nullptr;
    m_pkShadowConfiguration = nullptr;
    if (ZrTreesRenderClickShadows* generator = ZrTreesRenderClickShadows::GetInstance()) {
        generator->GetClick()->ClearSplits();
        // The shadow map's targets belong to this renderer's device: a later renderer makes its own.
        generator->GetClick()->SetRenderTargetGroup(nullptr);
        generator->ReleasePooledClicks();
        if (EnShadowManager* engine = EnShadowManager::GetShadowManager())
            if (!m_strPreviousShadowClickGenerator.empty())
                engine->SetActiveShadowClickGenerator(EnFixedString(m_strPreviousShadowClickGenerator.c_str()));
    }
    if (m_kShadowClick)
        m_kShadowClick->ClearSplits();
    m_pkLevel = nullptr;
    m_pkCurrentClick = nullptr;
    m_kViewThread.clear();
    m_kViewTask.clear();
    m_aThreadClaimed.clear();
    m_bGraphicsInitialised = false;
    m_bConfigurationLoaded = false;
    return true;
}

void ZrTreesManager::AddForest(ZrTreesForest* forest)
{
    ZrMutexScope lock(m_kForestsLock);
    if (forest && std::find(m_aForests.begin(), m_aForests.end(), forest) == m_aForests.end())
        m_aForests.push_back(forest);
}

void ZrTreesManager::RemoveForest(ZrTreesForest* forest)
{
    ZrMutexScope lock(m_kForestsLock);
    m_aForests.erase(std::remove(m_aForests.begin(), m_aForests.end(), forest), m_aForests.end());
}

void ZrTreesManager::AddTreeModel(ZrTreesBase* model)
{
    if (!m_kDefaultForest) {
        m_kDefaultForest = new ZrTreesForest();
        AddForest(m_kDefaultForest.Get());
    }
    m_kDefaultForest->AddTreeModel(model);
}

bool ZrTreesManager::HasTreeModel(const ZrTreesBase* model) const
{
    return m_kDefaultForest && m_kDefaultForest->HasTreeModel(model);
}

bool ZrTreesManager::IsMirrored() const
{
    return m_kRenderState && m_kRenderState->GetCache() && m_kRenderState->GetCache()->GetLeftRightSwap() != 0;
}

void ZrTreesManager::SetTransparencyMode(i32 mode)
{
    ZrTreeKit::CRenderState* state = ZrTreeKit::GetRenderStateInterface();
    IDirect3DDevice9* device = ZrTreeKit::GetDevice();
    m_eTransparencyMode = mode;
    if (state) {
        state->SetBlending(false);
        state->SetAlphaTesting(false);
        state->SetAlphaToCoverage(false, true, false);
        if (mode == 0)
            state->SetAlphaTesting(true);
        else if (mode == 1)
            state->SetAlphaToCoverage(true, true, false);
        else if (mode == 2)
            state->SetBlending(true);
    } else if (device) {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        if (mode == 0)
            device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        else if (mode == 2) {
            device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        }
    }
}

void ZrTreesManager::Update(ZrUpdateContext& context)
{
    ZrMutexScope forests(m_kForestsLock);
    ZrMutexScope lock(m_kLock);
    m_fDeltaTime = context.GetUpdateTimeDelta();
    if (!m_bGraphicsInitialised || m_aForests.empty())
        return;
    if (m_pkLevel) {
        ZrCamera* camera = context.GetCamera();
        m_pkCamera = camera ? camera->GetEnCamera() : nullptr;
        UpdateLevelLights();
    }
    for (ZrTreesForest* forest : m_aForests)
        forest->UpdateWind(m_fDeltaTime);
}

void ZrTreesManager::SetupSamplers()
{
    ZrTreesRenderState* s = m_kRenderState.Get();
    const i32 anisotropy = m_kConfiguration.m_kRenderInfo.m_iMaxAnisotropy;
    for (u32 sampler = 0; sampler < 6; ++sampler) {
        s->SetSamplerAddress(ZrTreesRenderState::ADDRESS_WRAP, sampler);
        if (anisotropy > 0) {
            s->SetSamplerFilter(sampler, ZrTreesRenderState::FILTER_ANISOTROPIC, ZrTreesRenderState::FILTER_LINEAR,
                                ZrTreesRenderState::FILTER_LINEAR);
            s->SetSamplerMaxAnisotropy(sampler, u32(anisotropy));
        } else {
            s->SetSamplerFilter(sampler, ZrTreesRenderState::FILTER_LINEAR, ZrTreesRenderState::FILTER_LINEAR,
                                ZrTreesRenderState::FILTER_LINEAR);
        }
    }
    s->SetSamplerAddress(ZrTreesRenderState::ADDRESS_BORDER, 6);
    s->SetSamplerFilter(6, ZrTreesRenderState::FILTER_POINT, ZrTreesRenderState::FILTER_POINT,
                        ZrTreesRenderState::FILTER_NONE);
}

void ZrTreesManager::PrepareViews()
{
    const bool allRan = m_uOpaqueFrame == m_uFrame && m_uGrassFrame == m_uFrame && m_uTransparentFrame == m_uFrame;
    ZrTreesRenderClick* shadows = GetShadowSplits();
    const u32 splits = shadows ? std::min<u32>(shadows->GetSplitCount(), ZrTreesForest::MAX_SPLITS) : 0;
    for (ZrTreesForest* forest : m_aForests) {
        if (!allRan && !m_abViewNeedsCull[0]) {
            m_abViewNeedsCull[0] = forest->SetupView(ZrTreesForest::MAIN_VIEW);
            if (shadows)
                m_abViewNeedsCull[splits + 1] = m_abViewNeedsCull[0];
        }
        if (m_uShadowFrame != m_uFrame && splits > 0 && GetShadowMap())
            for (u32 j = 0; j < splits; ++j)
                if (!m_abViewNeedsCull[1 + j]) {
                    m_pkShadowCamera = shadows->GetSplitCamera(j);
                    m_kShadowFrustum = *shadows->GetSplitFrustum(j);
                    m_abViewNeedsCull[1 + j] = forest->SetupView(i32(j));
                }
    }
}

void ZrTreesManager::CullViews()
{
    ZrTreesRenderClick* shadows = GetShadowSplits();
    const u32 splits = shadows ? std::min<u32>(shadows->GetSplitCount(), ZrTreesForest::MAX_SPLITS) : 0;
    const bool threaded =
        m_kConfiguration.m_bMultiThreaded && m_kConfiguration.m_bCullingByThread && !m_aCullingThreads.empty();
    if (!threaded) {
        for (ZrTreesForest* forest : m_aForests)
            for (u32 v = 0; v <= splits; ++v) {
                if (!m_abViewNeedsCull[v])
                    continue;
                if (v == 0) {
                    if (forest->Cull(ZrTreesForest::MAIN_VIEW))
                        forest->UpdateBillboards();
                    m_abViewNeedsCull[0] = false;
                } else if (forest->Cull(i32(v - 1))) {
                    m_abViewNeedsCull[v] = false;
                    forest->MarkSplitUpToDate(v - 1);
                }
            }
        return;
    }
    const u32 views = splits + 1;
    for (u32 v = 0; v < views && v < 8; ++v) {
        if (!m_abViewNeedsCull[v])
            continue;
        auto thread = m_kViewThread.find(v);
        auto task = m_kViewTask.find(v);
        if (thread != m_kViewThread.end() && task != m_kViewTask.end() && thread->second < m_aCullingThreads.size())
            m_aCullingThreads[thread->second]->QueueCullTask(task->second);
    }
    m_aThreadClaimed.resize(m_aCullingThreads.size(), 0);
    u32 started = 0;
    for (size_t i = 0; i < m_aCullingThreads.size(); ++i) {
        ZrTreesCullingThread* thread = m_aCullingThreads[i];
        if (thread->GetQueuedCullTaskCount() == 0 || m_aThreadClaimed[i])
            continue;
        m_aThreadClaimed[i] = 1;
        if (thread->StartCulling())
            ++started;
        else
            m_aThreadClaimed[i] = 0;
    }
    for (u32 i = 0; i < started; ++i)
        m_kCullingDone.Acquire();
    if (m_abViewNeedsCull[0])
        for (ZrTreesForest* forest : m_aForests)
            forest->UpdateBillboards();
    std::fill(m_aThreadClaimed.begin(), m_aThreadClaimed.end(), 0);
    for (ZrTreesForest* forest : m_aForests)
        for (u32 j = 0; j < splits; ++j)
            forest->MarkSplitUpToDate(j);
    std::fill(std::begin(m_abViewNeedsCull), std::end(m_abViewNeedsCull), false);
}

// The stage whose sampler (border, point) the tree shaders read the shadow map from.
constexpr u32 ZR_TREES_SHADOW_STAGE = 6;

void ZrTreesManager::Render(ZrTreesRenderClick* click, bool wireframe)
{
    EnShadowManager* engine = EnShadowManager::GetShadowManager();
    if (!engine || !engine->GetActive())
        SetShadowMap(nullptr);
    m_pkCurrentClick = click;
    ZrMutexScope lock(m_kLock);
    if (!click || !m_bGraphicsInitialised || !m_pkCamera || !m_kRenderState)
        return;
    m_kRenderState->SaveStates();
    SetupSamplers();
    {
        ZrMutexScope forests(m_kForestsLock);
        PrepareViews();
        CullViews();
        const f32 scale = GetQualityRecord().m_fLodScale;
        for (ZrTreesForest* forest : m_aForests) {
            forest->UpdateLighting();
            forest->SetWind(m_fWindStrength, m_afWindDirection);
            switch (click->GetKind()) {
            case ZrTreesRenderClick::KIND_TREES:
            case ZrTreesRenderClick::KIND_TRANSPARENT: {
                const bool transparent = click->GetKind() == ZrTreesRenderClick::KIND_TRANSPARENT;
                if (!transparent || forest->GetTransparentInstanceCount() > 0) {
                    // The receivers read the split maps on stage 6.
                    IDirect3DBaseTexture9* shadow = ZrTreesForest::GetShadowTexture();
                    if (shadow)
                        m_kRenderState->SetTexture(ZR_TREES_SHADOW_STAGE, shadow);
                    forest->ApplyLodScale(scale);
                    forest->RenderOpaque(wireframe, transparent);
                    if (shadow)
                        m_kRenderState->SetTexture(ZR_TREES_SHADOW_STAGE, nullptr);
                }
                (transparent ? m_uTransparentFrame : m_uOpaqueFrame) = m_uFrame;
                break;
            }
            case ZrTreesRenderClick::KIND_GRASS:
                m_uGrassFrame = m_uFrame;
                break;
            case ZrTreesRenderClick::KIND_SHADOWS:
                m_kRenderState->SetDepthFunction(D3DCMP_LESS);
                m_kRenderState->SetDepthTesting(true);
                m_kRenderState->SetDepthMask(true);
                m_kRenderState->SetAlphaFunction(D3DCMP_GREATER, 0.0f);
                m_kRenderState->SetMultisampling(false);
                m_kRenderState->SetAlphaToCoverage(false, true, false);
                if (click->GetSplitCount() > 0) {
                    forest->ApplyShadowLod(scale);
                    for (u32 i = 0; i < click->GetSplitCount() && i < ZrTreesForest::MAX_SPLITS; ++i) {
                        m_pkShadowCamera = click->GetSplitCamera(i);
                        forest->SetCurrentView(i32(i));
                        forest->RenderShadowSplit();
                    }
                    forest->EndKitFrame();
                }
                m_uShadowFrame = m_uFrame;
                break;
            }
        }
    }
    // The grass once a frame, culled by the main view the forests prepared.
    if (click->GetKind() == ZrTreesRenderClick::KIND_GRASS && m_pkGrassGenerator && !m_aForests.empty())
        m_pkGrassGenerator->RenderFrame(m_aForests.front()->GetMainView(), m_pkShaderLoader, m_fDeltaTime);
    m_kRenderState->ResetDevice();
    ++m_uFrame;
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

namespace
{
EnLight* LevelLight(const ZrLevel* level, const char* name)
{
    ZrSceneObject* object = level->FindEntityByName(ZrString8(name));
    if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrLight::GetStaticRtti()))
        return nullptr;
    return EnDynamicCast<EnLight>(static_cast<ZrLight*>(object)->GetEngineEffect());
}
} // namespace

void ZrTreesManager::UpdateLevelLights()
{
    // The level's lights by name: "Ambient" gives the ambient colour, "Sun" the diffuse and its travel direction.
    EnLight* ambient = LevelLight(m_pkLevel, "Ambient");
    EnDirectionalLight* sun = EnDynamicCast<EnDirectionalLight>(LevelLight(m_pkLevel, "Sun"));
    if (!ambient && !sun)
        return;
    f32 a[3], d[3], s[3], direction[3];
    if (ambient) {
        const EnColor& c = ambient->GetAmbientColor();
        const f32 k = ambient->GetDimmer();
        a[0] = c.m_fR * k, a[1] = c.m_fG * k, a[2] = c.m_fB * k;
    }
    if (sun) {
        const f32 k = sun->GetDimmer();
        const EnColor& c = sun->GetDiffuseColor();
        d[0] = c.m_fR * k, d[1] = c.m_fG * k, d[2] = c.m_fB * k;
        const EnColor& e = sun->GetSpecularColor();
        s[0] = e.m_fR * k, s[1] = e.m_fG * k, s[2] = e.m_fB * k;
        const EnPoint3& w = sun->GetWorldDirection();
        direction[0] = w.m_fX, direction[1] = w.m_fY, direction[2] = w.m_fZ;
    }
    UpdateLightMaterial(ambient ? a : nullptr, sun ? d : nullptr, sun ? s : nullptr, sun ? direction : nullptr);
}

void ZrTreesManager::SetFogColour(const f32* colour)
{
    std::memcpy(m_kConfiguration.m_kRenderInfo.m_afFogColour, colour, sizeof(f32) * 3);
}

void ZrTreesManager::TestVisibleInstances(const ZrBoundingVolume* volume, const f32* scale, bool checkAllVertexes)
{
    ++m_uVisibilityTests;
    for (int i = 0; i < 3; ++i)
        m_afLastTestScale[i] = scale[i];
    m_bLastTestAllVertexes = checkAllVertexes;
    if (!volume)
        return;
    const ZrBoundingSphere sphere = volume->GetBoundingSphere();
    const ZrVec3 centre = sphere.GetCenter();
    const f32 at[3] = {centre.m_fX, centre.m_fY, centre.m_fZ};
    const f32 axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const f32 radius = sphere.GetRadius();
    const f32 half[3] = {radius, radius, radius};
    TestVisibleInstances(at, axes, half, checkAllVertexes, scale);
}
