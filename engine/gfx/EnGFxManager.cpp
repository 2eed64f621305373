// EnGFxManager: player set-up, the movie lists and the per-step advance, input and drawing passes.
#include "engine/gfx/EnGFxManager.h"

#include "core/ZrLogger.h"
#include "core/ZrPerfTimer.h"
#include "engine/frame/EnRenderer.h"
#include "platform/ZrPlatformTime.h"
#include "platform/flash/ZrFxFileOpener.h"

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{
constexpr EnRTTI s_kOverlayClickRTTI{"EnGFxOverlayClick", &EnClassRecords::EnRenderClick};
constexpr EnRTTI s_kTextureStepRTTI{"EnGFxTextureStep", &EnClassRecords::EnRenderStep};

u32 RealTime(void*)
{
    return static_cast<u32>(ZrPlatformGetMillisecondsSinceStart());
}
EnGFxManager::TimeSource s_pfnTime = RealTime;
void* s_pTimeContext = nullptr;

// Opens the files below the path given to Initialize, whole.
class PathOpener : public ZrFxFileOpener
{
public:
    explicit PathOpener(const char* root) : m_strRoot(root ? root : "") {}
    ZrFxFile* OpenFile(const char* name) override
    {
        std::string path = m_strRoot.empty() ? std::string(name) : m_strRoot + "/" + name;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file)
            return nullptr;
        std::string bytes;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
            bytes.append(buffer, n);
        std::fclose(file);
        ZrFxMemoryOpener memory;
        memory.AddFile(name, std::move(bytes));
        return memory.OpenFile(name);
    }

private:
    std::string m_strRoot;
};

// The player's messages go to the logger's debug level, at most 4,998 characters each.
class DebugLog : public ZrFxLog
{
public:
    void LogMessage(const char* text) override
    {
        char buffer[4999];
        std::snprintf(buffer, sizeof(buffer), "%s", text ? text : "");
        ZR_LOG(ZrLogger::DEBUG, "%s\n", buffer);
    }
};

struct ListLock
{
    explicit ListLock(EnGFxManager* manager) : m_pManager(manager) { m_pManager->Lock(); }
    ~ListLock() { m_pManager->Unlock(); }
    EnGFxManager* m_pManager;
};

template <class T>
bool RemoveFrom(std::vector<T*>& list, EnGFxMovie* movie)
{
    auto it = std::find(list.begin(), list.end(), movie);
    if (it == list.end())
        return false;
    list.erase(it);
    movie->Release();
    return true;
}
} // namespace

const EnRTTI* EnGFxOverlayClick::GetRTTI() const
{
    return &s_kOverlayClickRTTI;
}

void EnGFxOverlayClick::PerformRendering(u32)
{
    ZrPerfTimer timer;
    timer.Start();
    if (m_pkManager)
        m_pkManager->RenderOverlays();
    m_fRenderTime = timer.GetElapsedSeconds();
}

EnGFxTextureStep::EnGFxTextureStep(EnGFxManager* manager) : m_pkManager(manager)
{
    SetName("EnGFxManager Render Texture Step");
}

const EnRTTI* EnGFxTextureStep::GetRTTI() const
{
    return &s_kTextureStepRTTI;
}

void EnGFxTextureStep::PerformRendering()
{
    ZrPerfTimer timer;
    timer.Start();
    if (m_pkManager)
        m_pkManager->RenderTextureMovies();
    m_fRenderTime = timer.GetElapsedSeconds();
}

void EnGFxManager::SetTimeSource(TimeSource source, void* context)
{
    s_pfnTime = source ? source : RealTime;
    s_pTimeContext = source ? context : nullptr;
}

EnGFxManager::TimeSource EnGFxManager::GetTimeSource()
{
    return s_pfnTime == RealTime ? nullptr : s_pfnTime;
}

u32 EnGFxManager::GetTime()
{
    return s_pfnTime(s_pTimeContext);
}

EnGFxManager::EnGFxManager()
{
    // The player parses numbers in the C locale's collation.
    std::setlocale(LC_COLLATE, "C");
    m_pkLoader = new ZrFxLoader();
}

EnGFxManager::~EnGFxManager()
{
    ReleaseAllMovies();
    if (m_pkLoader)
        m_pkLoader->SetState(FX_STATE_RENDER_CONFIG, nullptr);
    if (m_pkRenderConfig)
        m_pkRenderConfig->Release();
    if (m_pkCurrentTarget)
        m_pkCurrentTarget->Release();
    if (m_pkFrameTarget)
        m_pkFrameTarget->Release();
    if (m_pkRenderStats)
        m_pkRenderStats->Release();
    if (m_spRenderer)
        m_spRenderer->DecRefCount();
    delete m_pkLoader;
    if (m_spTextureStep)
        m_spTextureStep->DecRefCount();
    if (m_spOverlayClick)
        m_spOverlayClick->DecRefCount();
}

bool EnGFxManager::Initialize(EnRenderer* engineRenderer, const char* path, bool useLock,
                              ZrFxRenderer* playerRenderer)
{
    EnGFxRenderer* renderer = EnGFxRenderer::Create(engineRenderer, playerRenderer);
    if (!renderer)
        return false;
    if (m_spRenderer)
        m_spRenderer->DecRefCount();
    m_spRenderer = renderer;
    m_bUseLock = useLock;
    std::snprintf(m_acPath, sizeof(m_acPath), "%s", path ? path : "");
    ZrFxPtr<ZrFxState> opener = ZrFxPtr<ZrFxState>::Adopt(new PathOpener(path));
    m_pkLoader->SetState(FX_STATE_FILE_OPENER, opener.Get());
    ZrFxPtr<ZrFxState> log = ZrFxPtr<ZrFxState>::Adopt(new DebugLog());
    m_pkLoader->SetState(FX_STATE_LOG, log.Get());
    if (m_pkRenderConfig)
        m_pkRenderConfig->Release();
    m_pkRenderConfig = new ZrFxRenderConfig(renderer->GetPlayerRenderer(), 0);
    m_pkLoader->SetState(FX_STATE_RENDER_CONFIG, m_pkRenderConfig);
    if (!m_pkRenderStats)
        m_pkRenderStats = new ZrFxRenderStats();
    m_pkLoader->SetState(FX_STATE_RENDER_STATS, m_pkRenderStats);
    return true;
}

bool EnGFxManager::RemoveMovie(EnGFxMovie* movie)
{
    if (!movie)
        return true;
    if (m_pkFocusMovie == movie)
        m_pkFocusMovie = nullptr;
    ListLock lock(this);
    return RemoveFrom(m_kOverlayMovies, movie) || RemoveFrom(m_kTextureMovies, movie) ||
           RemoveFrom(m_k3DMovies, movie);
}

void EnGFxManager::ReleaseAllMovies()
{
    ListLock lock(this);
    for (EnGFxMovie* movie : m_kOverlayMovies)
        if (movie)
            movie->Release();
    for (EnGFxMovie* movie : m_kTextureMovies)
        if (movie)
            movie->Release();
    for (EnGFxMovie3D* movie : m_k3DMovies)
        if (movie)
            movie->Release();
    m_kOverlayMovies.clear();
    m_kTextureMovies.clear();
    m_k3DMovies.clear();
}

void EnGFxManager::Advance(u32 time)
{
    if (!m_bEnabled) {
        m_fAdvanceTime = 0.0f;
        return;
    }
    ZrPerfTimer timer;
    timer.Start();
    ListLock lock(this);
    for (EnGFxMovie3D* movie : m_k3DMovies) {
        movie->Advance(time);
        movie->SetDirty(true);
    }
    for (EnGFxMovie* movie : m_kOverlayMovies) {
        movie->Advance(time);
        movie->SetDirty(true);
    }
    for (EnGFxMovie* movie : m_kTextureMovies)
        movie->Advance(time);
    m_fAdvanceTime = timer.GetElapsedSeconds();
}

bool EnGFxManager::ProcessInput()
{
    if (!m_bEnabled)
        return false;
    m_uiLastPadKey = 0;
    ListLock lock(this);
    for (EnGFxMovie* movie : m_kOverlayMovies)
        movie->HandleInput();
    for (EnGFxMovie3D* movie : m_k3DMovies)
        movie->HandleInput();
    for (EnGFxMovie* movie : m_kTextureMovies)
        movie->HandleInput();
    return true;
}

EnGFxOverlayClick* EnGFxManager::GetOverlayClick()
{
    if (!m_spOverlayClick) {
        m_spOverlayClick = new EnGFxOverlayClick(this);
        m_spOverlayClick->IncRefCount();
    }
    return m_spOverlayClick;
}

EnGFxTextureStep* EnGFxManager::GetTextureStep()
{
    if (!m_spTextureStep) {
        m_spTextureStep = new EnGFxTextureStep(this);
        m_spTextureStep->IncRefCount();
    }
    return m_spTextureStep;
}

std::vector<EnGFxMovie3D*> EnGFxManager::Sort3DMovies() const
{
    std::vector<EnGFxMovie3D*> order;
    std::vector<f32> depths;
    for (EnGFxMovie3D* movie : m_k3DMovies) {
        const f32* v = movie->m_kView3D;
        const f32* p = movie->m_kProjection3D;
        const f32 depth = p[2] * v[12] + p[6] * v[13] + p[10] * v[14] + p[14];
        const u32 priority = static_cast<u32>(movie->m_iPriority);
        size_t at = order.size();
        for (size_t i = 0; i < order.size(); ++i) {
            const u32 other = static_cast<u32>(order[i]->m_iPriority);
            if (other < priority || (other == priority && depths[i] < depth)) {
                at = i;
                break;
            }
        }
        order.insert(order.begin() + static_cast<long>(at), movie);
        depths.insert(depths.begin() + static_cast<long>(at), depth);
    }
    return order;
}

void EnGFxManager::RenderOverlays()
{
    ZrPerfTimer timer;
    timer.Start();
    bool anyVisible = false;
    for (size_t i = m_kOverlayMovies.size(); i-- > 0 && !anyVisible;) {
        EnGFxMovie* movie = m_kOverlayMovies[i];
        movie->Lock();
        anyVisible = movie->m_bVisible;
        movie->Unlock();
    }
    if (!m_bEnabled || !anyVisible || !m_spRenderer) {
        m_fOverlayTime = 0.0f;
        return;
    }
    m_spRenderer->Begin();
    m_spRenderer->SetWireframe(m_bWireframe);
    EnRenderer* engine = m_spRenderer->GetEngineRenderer();
    void* group = engine ? static_cast<void*>(engine->GetCurrentRenderTargetGroup()) : nullptr;
    if (group && group != m_pkFrameTargetGroup) {
        if (ZrFxRenderTarget* target = CreateFrameTarget(group)) {
            if (m_pkFrameTarget)
                m_pkFrameTarget->Release();
            m_pkFrameTarget = target;
            m_pkFrameTargetGroup = group;
        }
    }
    SetCurrentTarget(m_pkFrameTarget);
    {
        ListLock lock(this);
        for (EnGFxMovie3D* movie : Sort3DMovies())
            movie->Display(false);
        ZrFxRenderer* player = m_spRenderer->GetPlayerRenderer();
        player->BeginFrame();
        for (EnGFxMovie* movie : m_kOverlayMovies)
            movie->Display(false);
        player->EndFrame();
    }
    m_spRenderer->End();
    m_fOverlayTime = timer.GetElapsedSeconds();
}

void EnGFxManager::RenderTextureMovies()
{
    if (!m_spRenderer)
        return;
    ZrPerfTimer timer;
    timer.Start();
    m_spRenderer->Begin();
    {
        // The texture movies bind their targets, which takes the renderer's lock: before the list's, as overlays
        // drawn inside a frame's bound target take them.
        EnRenderer* engine = m_spRenderer->GetEngineRenderer();
        if (engine)
            engine->LockRenderer();
        {
            ListLock lock(this);
            for (EnGFxMovie* movie : m_kOverlayMovies)
                movie->DisplayPrePass();
            for (EnGFxMovie* movie : m_kTextureMovies)
                movie->Display(false);
        }
        if (engine)
            engine->UnlockRenderer();
    }
    m_spRenderer->End();
    m_fTextureTime = timer.GetElapsedSeconds();
}

ZrFxRenderTarget* EnGFxManager::CreateFrameTarget(void* group)
{
    if (!group || !m_spRenderer)
        return nullptr;
    return m_spRenderer->GetPlayerRenderer()->CreateRenderTarget(group);
}

void EnGFxManager::SetCurrentTarget(ZrFxRenderTarget* target)
{
    if (!target || target == m_pkCurrentTarget)
        return;
    m_spRenderer->GetPlayerRenderer()->SetDisplayRenderTarget(target);
    target->AddRef();
    if (m_pkCurrentTarget)
        m_pkCurrentTarget->Release();
    m_pkCurrentTarget = target;
}

void EnGFxManager::OnDeviceReset(bool before)
{
    if (m_spRenderer)
        m_spRenderer->OnDeviceReset(before);
    if (before)
        return;
    for (EnGFxMovie* movie : m_kOverlayMovies)
        movie->ResetTarget();
    for (EnGFxMovie* movie : m_kTextureMovies)
        movie->ResetTarget();
    for (ZrFxRenderTarget** target : {&m_pkCurrentTarget, &m_pkFrameTarget})
        if (*target) {
            (*target)->Release();
            *target = nullptr;
        }
    m_pkFrameTargetGroup = nullptr;
}
