// EnDX9RendererReset: the Direct3D 9 renderer's device loss and reset: the frame-start check, the reset that
// releases every default-pool resource and rebuilds it in a fixed order, re-creation with new presentation
// parameters and its fall-back, the notification functions, the shader list and the deferred release.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DShader.h"
#include "engine/dx9/EnDX9DataStream.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/main/EnSystem.h"
#include "engine/sluice/EnSluiceScheduler.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace
{
// The reset waits this long at most for the task pool's pending work (its kernels may touch buffers).
constexpr f32 TASK_POOL_WAIT_SECONDS = 2.0f;

void WaitForTaskPool()
{
    EnSluiceScheduler* pool = EnSluiceScheduler::Get();
    if (!pool || pool->GetPendingWorkCount() == 0)
        return;
    const f32 start = EnGetElapsedSeconds();
    while (pool->GetPendingWorkCount() != 0 && EnGetElapsedSeconds() - start < TASK_POOL_WAIT_SECONDS) {
    }
}
} // namespace

//-----------------------------------------------------------------------------
// notification functions
//-----------------------------------------------------------------------------
u32 EnDX9Renderer::AddResetNotificationFunc(ResetNotificationFunc function, void* data)
{
    m_kResetFuncs.push_back(function);
    m_kResetData.push_back(data);
    return u32(m_kResetFuncs.size() - 1);
}

void EnDX9Renderer::RemoveResetNotificationFunc(u32 index)
{
    if (index < m_kResetFuncs.size()) {
        m_kResetFuncs[index] = nullptr;
        m_kResetData[index] = nullptr;
    }
}

bool EnDX9Renderer::HasResetNotificationFunc(ResetNotificationFunc function, void* data) const
{
    for (size_t i = 0; i < m_kResetFuncs.size(); ++i)
        if (m_kResetFuncs[i] == function && m_kResetData[i] == data)
            return true;
    return false;
}

void EnDX9Renderer::RemoveResetNotificationFunc(ResetNotificationFunc function, void* data)
{
    for (size_t i = 0; i < m_kResetFuncs.size(); ++i)
        if (m_kResetFuncs[i] == function && m_kResetData[i] == data)
            m_kResetFuncs[i] = nullptr, m_kResetData[i] = nullptr;
}

void EnDX9Renderer::ClearResetNotificationFuncs()
{
    m_kResetFuncs.clear();
    m_kResetData.clear();
}

u32 EnDX9Renderer::AddLostDeviceNotificationFunc(LostDeviceNotificationFunc function, void* data)
{
    m_kLostFuncs.push_back(function);
    m_kLostData.push_back(data);
    return u32(m_kLostFuncs.size() - 1);
}

void EnDX9Renderer::RemoveLostDeviceNotificationFunc(u32 index)
{
    if (index < m_kLostFuncs.size()) {
        m_kLostFuncs[index] = nullptr;
        m_kLostData[index] = nullptr;
    }
}

void EnDX9Renderer::ClearLostDeviceNotificationFuncs()
{
    m_kLostFuncs.clear();
    m_kLostData.clear();
}

bool EnDX9Renderer::CallResetNotifications(bool beforeReset)
{
    for (size_t i = 0; i < m_kResetFuncs.size(); ++i) {
        if (!m_kResetFuncs[i])
            continue;
        if (!m_kResetFuncs[i](beforeReset, m_kResetData[i])) {
            EnDX9Debug(beforeReset ? "EnDX9Renderer::Recreate> Reset notification function failed before device "
                                     "reset - FAILING\n"
                                   : "EnDX9Renderer::Recreate> Reset notification function failed after device "
                                     "reset - FAILING\n");
            return false;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// shader list
//-----------------------------------------------------------------------------
void EnDX9Renderer::AddShader(EnD3DShaderInterface* shader)
{
    if (shader)
        m_kShaders.push_back(shader);
}

void EnDX9Renderer::RemoveShader(EnD3DShaderInterface* shader)
{
    auto it = std::find(m_kShaders.begin(), m_kShaders.end(), shader);
    if (it == m_kShaders.end())
        return;
    m_kShaders.erase(it);
    shader->SetD3DRenderer(nullptr);
}

//-----------------------------------------------------------------------------
// loss and reset
//-----------------------------------------------------------------------------
D3DPRESENT_PARAMETERS* EnDX9Renderer::GetDefaultPresentParameters()
{
    EnDX92DBufferData* back = EnDX92DBufferData::Of(GetDefaultBackBuffer());
    return back && back->IsKindOf(&EnDX9OnscreenBufferData::ms_RTTI)
               ? &static_cast<EnDX9OnscreenBufferData*>(back)->GetPresentParameters()
               : nullptr;
}

bool EnDX9Renderer::LostDeviceRestore()
{
    if (!m_pkDevice)
        return false;
    const HRESULT hr = m_pkDevice->TestCooperativeLevel();
    // A usable device behind a failed reset (a refusing notification) still has its resources released: it is reset
    // again rather than drawn with released resources.
    if (hr == D3DERR_DEVICENOTRESET || (hr == D3D_OK && m_bDeviceLost))
        return ResetDevice();
    if (hr != D3DERR_DEVICELOST)
        return true;
    if (m_bDeviceLost)
        return false;
    m_bDeviceLost = true;
    for (size_t i = 0; i < m_kLostFuncs.size(); ++i) {
        if (!m_kLostFuncs[i])
            continue;
        if (!m_kLostFuncs[i](m_kLostData[i])) {
            EnDX9Debug("EnDX9Renderer::LostDeviceRestore> Lost device notification function failed\n");
            break;
        }
    }
    return false;
}

void EnDX9Renderer::ReleaseDefaultPoolResources()
{
    m_pkBoundGroup = nullptr;
    for (EnDX92DBufferData* data : m_kPresentList)
        data->DecRefCount();
    m_kPresentList.clear();
    if (m_pkLightManager)
        m_pkLightManager->ReleaseAllLights();
    for (u32 i = 1; i < 4; ++i)
        EnDX92DBufferData::ClearRenderTarget(m_pkDevice, i);
    std::vector<EnDX9DataStream*> listed;
    {
        std::lock_guard<std::mutex> entries(m_kResetListEntriesLock);
        listed.assign(m_kResetList.begin(), m_kResetList.end());
    }
    for (EnDX9DataStream* stream : listed) {
        stream->OnDeviceLost();
        stream->IncRefCount();
        m_kResetStreams.push_back(stream);
    }
    if (EnRenderTargetGroup* group = GetDefaultRenderTargetGroup()) {
        for (EnDX92DBufferData* data :
             {EnDX92DBufferData::Of(group->GetBuffer(0)), EnDX92DBufferData::Of(group->GetDepthStencilBuffer())}) {
            if (!data)
                continue;
            data->Shutdown();
            data->IncRefCount();
            m_kResetBuffers.push_back(data);
        }
    }
    ReleaseDefaultPoolTextures();
    EnDX9AdditionalDepthStencilBufferData::ShutdownAll();
    for (EnD3DShaderInterface* shader : m_kShaders) {
        shader->NotifyDeviceLost();
        shader->IncRefCount();
        m_kResetShaders.push_back(shader);
    }
    // The reset device binds none of the surfaces the table names.
    for (u32 entry = 0; entry < 5; ++entry)
        EnDX92DBufferData::SetCurrentTarget(entry, nullptr);
}

void EnDX9Renderer::DropResetReferences()
{
    for (EnDX92DBufferData* data : m_kResetBuffers)
        data->DecRefCount();
    m_kResetBuffers.clear();
    if (!m_kResetTextures.empty())
        m_bResetTexturesDropped = true;
    m_kResetTextures.clear();
    for (EnDX9DataStream* stream : m_kResetStreams)
        stream->DecRefCount();
    m_kResetStreams.clear();
    for (EnD3DShaderInterface* shader : m_kResetShaders)
        shader->DecRefCount();
    m_kResetShaders.clear();
}

bool EnDX9Renderer::RebuildDefaultPoolResources(const D3DPRESENT_PARAMETERS& present)
{
    for (EnDX92DBufferData* data : m_kResetBuffers)
        data->Recreate(m_pkDevice);
    for (EnDX92DBufferData* data : m_kResetBuffers)
        data->DecRefCount();
    m_kResetBuffers.clear();
    InitializeDeviceObjects(present);
    if (m_pkRenderStateCache)
        m_pkRenderStateCache->InvalidateShaderCache();
    if (m_pkLightManager)
        m_pkLightManager->ResetLightingStates();
    RecreateDefaultPoolTextures();
    EnDX9AdditionalDepthStencilBufferData::RecreateAll(m_pkDevice);
    std::vector<EnDX9DataStream*> streams;
    streams.swap(m_kResetStreams);
    for (EnDX9DataStream* stream : streams) {
        stream->OnDeviceReset();
        stream->DecRefCount();
    }
    std::vector<EnD3DShaderInterface*> shaders;
    shaders.swap(m_kResetShaders);
    for (EnD3DShaderInterface* shader : shaders) {
        shader->NotifyDeviceReset();
        shader->DecRefCount();
    }
    return true;
}

bool EnDX9Renderer::ResetDevice()
{
    D3DPRESENT_PARAMETERS* kept = GetDefaultPresentParameters();
    if (!m_pkDevice || !kept)
        return false;
    WaitForTaskPool();
    std::lock_guard<std::recursive_mutex> streamLock(m_kResetListLock);
    // The renderer's lock before the texture manager's, as every draw takes them (a click's target group, then a
    // texture made ready), and the engine's texture-data lock innermost.
    LockRenderer();
    EnCriticalSection& textureLock = GetSpareLock(1);
    textureLock.Lock();
    ReleaseDefaultPoolResources();
    bool ok = CallResetNotifications(true);
    D3DPRESENT_PARAMETERS present = *kept;
    if (ok && FAILED(m_pkDevice->Reset(&present))) {
        EnDX9Debug("EnDX9Renderer::ResetDevice> Reset failed\n");
        ok = false;
    }
    if (ok) {
        ++m_uResetCount;
        m_bDeviceLost = false;
        *kept = present;
        RebuildDefaultPoolResources(present);
        ok = CallResetNotifications(false);
        if (ok)
            if (EnShadowManager* shadows = EnShadowManager::GetShadowManager())
                shadows->MarkActiveShadowMapsDirty();
    } else {
        // Nothing is rebuilt: the references the release took go, and frames do nothing until a reset succeeds.
        DropResetReferences();
        m_bDeviceLost = true;
    }
    textureLock.Unlock();
    UnlockRenderer();
    return ok;
}

EnDX9Renderer::RecreateStatus EnDX9Renderer::Recreate(const CreationParameters& parameters)
{
    D3DPRESENT_PARAMETERS* kept = GetDefaultPresentParameters();
    if (!m_pkDevice || !kept)
        return RECREATESTATUS_FAILED;
    const D3DPRESENT_PARAMETERS saved = *kept;
    const CreationParameters previous = m_kCreation;
    m_kCreation = parameters;
    m_kCreation.m_uAdapter = previous.m_uAdapter;
    m_kCreation.m_uDeviceKind = previous.m_uDeviceKind;
    m_kCreation.m_pkFocusWindow = previous.m_pkFocusWindow;
    const bool built = BuildPresentParameters(*kept);
    const CreationParameters wanted = m_kCreation;
    m_kCreation = previous;
    if (!built) {
        *kept = saved;
        return RECREATESTATUS_FAILED;
    }
    if (ResetDevice()) {
        m_kCreation = wanted;
        m_kCreation.m_uBackBufferCount = kept->BackBufferCount;
        return RECREATESTATUS_OK;
    }
    EnDX9Debug("EnDX9Renderer::Recreate> Could not reset device to desired parameters - trying to recover original "
               "values\n");
    *kept = saved;
    if (ResetDevice())
        return RECREATESTATUS_RESTORED;
    EnDX9Debug("EnDX9Renderer::Recreate> Could not recover original presentation parameters\n");
    return RECREATESTATUS_FAILED;
}

//-----------------------------------------------------------------------------
// deferred release
//-----------------------------------------------------------------------------
namespace
{
// The renderers alive now: shaders, maps and bindings kept by meshes may outlive theirs.
std::mutex s_kLiveLock;
std::vector<const EnDX9Renderer*> s_kLive;
// The renderer made last while it lives: the streams ask for the current renderer on every draw, and a
// dynamic_cast there cost more than the draw's own device calls. Another renderer at its address is made after it
// is cleared.
std::atomic<EnDX9Renderer*> s_pkNewest{nullptr};
} // namespace

void EnDX9Renderer::RegisterLive(bool live)
{
    std::lock_guard<std::mutex> lock(s_kLiveLock);
    auto it = std::find(s_kLive.begin(), s_kLive.end(), this);
    if (live && it == s_kLive.end())
        s_kLive.push_back(this);
    else if (!live && it != s_kLive.end())
        s_kLive.erase(it);
    if (live)
        s_pkNewest.store(this, std::memory_order_relaxed);
    else if (s_pkNewest.load(std::memory_order_relaxed) == this)
        s_pkNewest.store(nullptr, std::memory_order_relaxed);
}

EnDX9Renderer* EnDX9Renderer::GetDX9Renderer()
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    if (!renderer || renderer->GetRendererID() != RENDERER_ID)
        return nullptr;
    // The recording renderer answers the same identifier: only the cast tells the two apart.
    EnDX9Renderer* newest = s_pkNewest.load(std::memory_order_relaxed);
    if (newest && static_cast<EnRenderer*>(newest) == renderer)
        return newest;
    return dynamic_cast<EnDX9Renderer*>(renderer);
}

u32 EnDX9Renderer::ReleaseThrough(EnDX9Renderer* renderer, IUnknown* object, u32 kind)
{
    if (!object)
        return 0;
    bool live;
    {
        std::lock_guard<std::mutex> lock(s_kLiveLock);
        live = renderer && std::find(s_kLive.begin(), s_kLive.end(), renderer) != s_kLive.end();
    }
    return live ? renderer->ReleaseResource(object, kind) : object->Release();
}

u32 EnDX9Renderer::ReleaseResource(IUnknown* object, u32 kind)
{
    if (!object)
        return 0;
    const std::thread::id self = std::this_thread::get_id();
    // A renderer not yet bound to a thread (made and dropped in one go) releases at once.
    if (m_kCreatingThread == std::thread::id() ||
        (self == m_kCreatingThread && EnRenderer::GetRenderer() == this))
        return object->Release();
    std::lock_guard<std::mutex> lock(m_kReleaseLock);
    m_akDeferred[kind < RELEASE_KIND_COUNT ? kind : u32(RELEASE_DEVICE)].push_back(object);
    return 1;
}

void EnDX9Renderer::ProcessDeferredReleases()
{
    if (m_kCreatingThread != std::thread::id() && std::this_thread::get_id() != m_kCreatingThread)
        return;
    for (u32 kind = 0; kind < RELEASE_KIND_COUNT; ++kind) {
        std::vector<IUnknown*> pending;
        {
            std::lock_guard<std::mutex> lock(m_kReleaseLock);
            pending.swap(m_akDeferred[kind]);
        }
        for (IUnknown* object : pending)
            object->Release();
    }
}

u32 EnDX9Renderer::GetDeferredReleaseCount(u32 kind)
{
    std::lock_guard<std::mutex> lock(m_kReleaseLock);
    return kind < RELEASE_KIND_COUNT ? u32(m_akDeferred[kind].size()) : 0;
}
