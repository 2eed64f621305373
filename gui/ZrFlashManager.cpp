// ZrFlashManager: set-up of the bridge and its passes, movie creation through the game's files, the registry with
// its deferred destruction, the overlay order, the step's passes and the placement of the 3D movies.
#include "gui/ZrFlashManager.h"

#include "app/ZrCamera.h"
#include "app/ZrEngineApplication.h"
#include "app/ZrRendererManager.h"
#include "app/ZrTextureManager.h"
#include "core/ZrBadFile.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/collision/EnBoundingVolume.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9TextureDataManager.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnTexture.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "engine/main/EnExtraData.h"
#include "gui/ZrFlashCanvasSink.h"
#include "gui/ZrFlashFileOpener.h"
#include "gui/ZrFlashMovie3D.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrFlashScriptTargets.h"
#include "gui/ZrFlashSysAllocator.h"
#include "io/ZrBadFilePath.h"
#include "io/ZrFileStream.h"
#include "io/ZrFileSystem.h"
#include "platform/ZrPlatformTime.h"
#include "scene/ZrBakingCanvas.h"
#include "platform/flash/ZrFxLoader.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

ZR_SETTING_UCS2(g_strGuiFontMap, "ZR_GUI_FONT_MAP", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_FLOAT(g_fGuiMovieScaleFactor, "ZR_GUI_MOVIE_SCALE_FACTOR", ZrSettings::CATEGORY_TUNABLE, 0.05f);

ZrFlashManager* ZrFlashManager::s_pInstance = nullptr;

namespace
{
enum EKind : u32 { KIND_OVERLAY, KIND_3D, KIND_TEXTURE };

struct BridgeLock
{
    explicit BridgeLock(EnGFxManager* bridge) : m_pBridge(bridge) { m_pBridge->Lock(); }
    ~BridgeLock() { m_pBridge->Unlock(); }
    EnGFxManager* m_pBridge;
};

bool StartTiming(EnRenderStep*, void*)
{
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        renderer->SetRenderMarker("FlashManager");
    return true;
}

void EndTiming(EnRenderStep*, void*)
{
}

bool StartClickTiming(EnRenderClick*, void*)
{
    return StartTiming(nullptr, nullptr);
}

void EndClickTiming(EnRenderClick*, void*)
{
}

// The bridge clock: the engine application's real milliseconds; in its fixed-time-step mode the clock moves by the
// fixed step once per update step instead, so animations and their fscommands come after the same number of steps
// in every run (game state never waits on the wall clock).
u32 s_uFixedClock = 0;

bool IsFixedStep()
{
    ZrEngineApplication* app = ZrEngineApplication::Instance();
    return app && app->IsFixedTimeStepModeEnabled() && app->GetFixedTimeStep() > 0.0f;
}

u32 FlashTime(void*)
{
    return IsFixedStep() ? s_uFixedClock : static_cast<u32>(ZrPlatformGetMillisecondsSinceStart());
}

// The movies' targets and the player's device objects follow a reset of the Direct3D 9 device.
bool ResetFlash(bool beforeReset, void* bridge)
{
    static_cast<EnGFxManager*>(bridge)->OnDeviceReset(beforeReset);
    return true;
}

// Images of the movies on the Direct3D 9 device: the engine texture's renderer data, made on first use.
IDirect3DBaseTexture9* DeviceTexture(void* engineTexture, IDirect3DDevice9* device)
{
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    if (!renderer || !device || renderer->GetD3DDevice() != device || !renderer->GetTextureDataManager())
        return nullptr;
    bool changed, mipmapped, notPowerOfTwo;
    return renderer->GetTextureDataManager()->PrepareTexture(static_cast<EnTexture*>(engineTexture), changed,
                                                             mipmapped, notPowerOfTwo);
}

// Row-vector 4×4 products.
void Multiply(const f32* a, const f32* b, f32* out)
{
    f32 r[16];
    for (u32 i = 0; i < 4; ++i)
        for (u32 j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j] + a[i * 4 + 3] * b[12 + j];
    std::memcpy(out, r, sizeof r);
}

// R × v for a rotation given by rows.
void Rotate(const f32* rows, f32 x, f32 y, f32 z, f32* out)
{
    for (u32 i = 0; i < 3; ++i)
        out[i] = rows[i * 3] * x + rows[i * 3 + 1] * y + rows[i * 3 + 2] * z;
}

// What the model shows of its placement: false when it has no scene-graph node.
bool ReadPlacement(ZrSceneObject* model, ZrFlashPlacement& placement, bool& shown)
{
    ZrSceneGraphNode* node = model ? model->GetSceneGraphRoot() : nullptr;
    if (!node || !node->GetEngineObject())
        return false;
    shown = ZrNodeVisibility::IsVisibleToCamera(node);
    const ZrVec3 t = node->GetLocalTranslation();
    const ZrMat3 r = node->GetLocalRotation();
    placement.m_afTranslate[0] = t.m_fX;
    placement.m_afTranslate[1] = t.m_fY;
    placement.m_afTranslate[2] = t.m_fZ;
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            placement.m_afRotate[i * 3 + j] = r[i * 3 + j];
    placement.m_fScale = node->GetLocalScale();
    placement.m_ePick = ZrFlashPlacement::PICK_NONE;
    ZrSceneGraph* graph = model->GetSceneGraph();
    ZrCollisionObject* collision = graph ? graph->GetCollisionObject(false) : nullptr;
    if (!collision)
        return true;
    // The pick volumes: the first two volumes the collision object stores.
    std::vector<ZrBoundingVolume*> volumes;
    for (u32 e = 0; e < collision->GetElementCount() && volumes.size() < 2; ++e)
        for (const ZrRefPtr<ZrBoundingVolume>& volume : ZrCollisionObject::GetVolumes(collision->GetElement(e), false))
            if (volumes.size() < 2)
                volumes.push_back(volume.Get());
    auto box = [](ZrBoundingVolume* volume) {
        return volume && volume->GetEngineVolume() && volume->GetEngineVolume()->Type() == EnBoundingVolume::TYPE_BOX
                   ? static_cast<EnBoxBV*>(volume->GetEngineVolume())
                   : nullptr;
    };
    // One box (an activator's pick model) is both: the movie fills it, as the pick that hits it.
    EnBoxBV* first = volumes.empty() ? nullptr : box(volumes[0]);
    EnBoxBV* second = volumes.size() == 2 ? box(volumes[1]) : first;
    if (!first || !second) {
        placement.m_ePick = ZrFlashPlacement::PICK_OTHER;
        return true;
    }
    placement.m_ePick = ZrFlashPlacement::PICK_BOXES;
    for (u32 i = 0; i < 3; ++i) {
        placement.m_afFirstExtents[i] = first->m_afExtent[i];
        placement.m_afSecondExtents[i] = second->m_afExtent[i];
    }
    placement.m_afSecondCentre[0] = second->m_kCenter.m_fX;
    placement.m_afSecondCentre[1] = second->m_kCenter.m_fY;
    placement.m_afSecondCentre[2] = second->m_kCenter.m_fZ;
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// ZrFlashBridgeManager
//-----------------------------------------------------------------------------

ZrFlashBridgeManager::~ZrFlashBridgeManager()
{
    for (EnGFxMovie* movie : m_kNewOverlays)
        movie->Release();
    if (m_pkFileOpener)
        m_pkFileOpener->Release();
}

//-----------------------------------------------------------------------------
// Creation and destruction
//-----------------------------------------------------------------------------

bool ZrFlashManager::Create(EnRenderer* engineRenderer)
{
    if (s_pInstance)
        return true;
    ZrRendererManager* renderer = ZrRendererManager::Get();
    EnRenderer* engine = engineRenderer ? engineRenderer : (renderer ? renderer->GetRenderer() : nullptr);
    // The player's objects take their memory through the system allocator from here on.
    ZrFlashSysAllocator::Create();
    auto* bridge = new ZrFlashBridgeManager();
    bridge->IncRefCount();
    // Without an engine renderer (no display, no recording device) the bridge's own renderer only counts the lists.
    ZrFxRenderer* own = engine ? nullptr : new EnGFxPlayerRenderer();
    const bool initialised = bridge->Initialize(engine, nullptr, true, own);
    if (own)
        own->Release();
    if (!initialised) {
        bridge->DecRefCount();
        ZrFlashSysAllocator::Release();
        return false;
    }
    if (!EnGFxManager::GetTimeSource())
        EnGFxManager::SetTimeSource(FlashTime, nullptr);
    if (!EnGFxPlayerRenderer::GetDeviceTextureSource())
        EnGFxPlayerRenderer::SetDeviceTextureSource(DeviceTexture);
    bridge->m_pkFileOpener = new ZrFlashFileOpener();
    bridge->GetLoader()->SetState(FX_STATE_FILE_OPENER, bridge->m_pkFileOpener);

    s_pInstance = new ZrFlashManager();
    s_pInstance->m_pkBridge = bridge;
    // A scripted session finds its widgets in the movies from here on.
    ZrFlashScriptTargets::Install();
    if (EnDX9Renderer* dx9 = EnDX9Renderer::GetDX9Renderer(); dx9 && engine == dx9)
        dx9->AddResetNotificationFunc(&ResetFlash, bridge);
    // Without a device the canvas draws the movies, so the recording renderer sees their draws.
    if (!bridge->GetRenderer()->GetDevice() && ZrBakingCanvas::HasInstance())
        EnGFxRenderer::SetDrawSink(&ZrFlashCanvasSink::Get());
    if (renderer && renderer->GetFrame()) {
        EnGFxTextureStep* step = bridge->GetTextureStep();
        step->SetName("Flash texture render step");
        step->SetPreProcessingCallback(StartTiming, nullptr);
        step->SetPostProcessingCallback(EndTiming, nullptr);
        renderer->GetFrame()->GetRenderSteps().AddHead(step);
        EnGFxOverlayClick* click = bridge->GetOverlayClick();
        click->SetName("Flash overlay render click");
        click->SetPreProcessingCallback(StartClickTiming, nullptr);
        click->SetPostProcessingCallback(EndClickTiming, nullptr);
        if (ZrRenderPass* hud = renderer->GetRenderPass(ZrRendererManager::PASS_HUD))
            hud->AddClick(click);
    }
    const ZrPath fonts{ZrString16(g_strGuiFontMap)};
    return ZrFlashFontsConfiguration::Parse(fonts, *bridge->GetLoader(), *bridge->m_pkFileOpener);
}

void ZrFlashManager::Destroy()
{
    ZrFlashScriptTargets::Uninstall();
    delete s_pInstance;
    s_pInstance = nullptr;
    ZrFlashSysAllocator::Release();
}

ZrFlashManager::~ZrFlashManager()
{
    if (EnDX9Renderer* dx9 = EnDX9Renderer::GetDX9Renderer())
        dx9->RemoveResetNotificationFunc(&ResetFlash, m_pkBridge);
    if (ZrRendererManager* renderer = ZrRendererManager::Get()) {
        if (m_pkBridge->m_spTextureStep && renderer->GetFrame())
            renderer->GetFrame()->GetRenderSteps().Remove(m_pkBridge->m_spTextureStep);
        if (m_pkBridge->m_spOverlayClick)
            if (ZrRenderPass* hud = renderer->GetRenderPass(ZrRendererManager::PASS_HUD))
                hud->RemoveClick(m_pkBridge->m_spOverlayClick);
    }
    if (EnGFxRenderer::GetDrawSink() == &ZrFlashCanvasSink::Get())
        EnGFxRenderer::SetDrawSink(nullptr);
    // The sink's coverage textures go with the movies, before the renderer.
    ZrFlashCanvasSink::Get().Clear();
    std::vector<ZrFlashMovie*> movies;
    {
        ZrMutexScope registry(m_kRegistryLock);
        movies.swap(m_aRegistry);
        m_aPending.clear();
    }
    for (ZrFlashMovie* movie : movies)
        delete movie;
    m_pkBridge->DecRefCount();
    if (EnGFxManager::GetTimeSource() == FlashTime)
        EnGFxManager::SetTimeSource(nullptr, nullptr);
    if (EnGFxPlayerRenderer::GetDeviceTextureSource() == DeviceTexture)
        EnGFxPlayerRenderer::SetDeviceTextureSource(nullptr);
}

//-----------------------------------------------------------------------------
// Movies
//-----------------------------------------------------------------------------

ZrString8 ZrFlashManager::RegisterStream(ZrStream* stream)
{
    return m_pkBridge->m_pkFileOpener->RegisterStream(stream);
}

void ZrFlashManager::UnregisterStream(const ZrStringBase8& name)
{
    m_pkBridge->m_pkFileOpener->UnregisterStream(name);
}

EnGFxMovie* ZrFlashManager::LoadBridgeMovie(const ZrPath& path, u32 kind, bool initFirstFrame, i32 width, i32 height,
                                            f32 alpha, f32 scale)
{
    static const char* const failures[] = {"Cannot create an overlay movie", "Cannot create a 3dmovie",
                                           "Cannot create an rendered texture movie"};
    const ZrPath converted = MakeFlashPath(path);
    ZrRefPtr<ZrFileStream> stream(new ZrFileStream(converted, ZrFileStream::READ_ONLY));
    if (!stream->IsOpened()) {
        ZrRefPtr<ZrFileStream> direct(new ZrFileStream(path, ZrFileStream::READ_ONLY));
        if (!direct->IsOpened()) {
            ZR_LOG_ERROR("Cannot open %s: %s\n", ZrToUtf8(path).CStr(),
                         ZrToUtf8(ZrConstString16(stream->GetErrorMessage())).CStr());
            // A missing movie is said by its caller; a folder standing in the file's place is damage.
            ZrReportBadFileAt(converted, "it cannot be opened");
            return nullptr;
        }
        stream = direct;
    }
    if (!stream->IsSuccess()) {
        ZR_LOG_ERROR("The input stream is in an error state: %s\n",
                     ZrToUtf8(ZrConstString16(stream->GetErrorMessage())).CStr());
        return nullptr;
    }
    const ZrString8 name = RegisterStream(stream.Get());
    EnGFxMovie* movie = nullptr;
    bool loaded = false;
    if (kind == KIND_TEXTURE) {
        auto* texture = new EnGFxTextureMovie(m_pkBridge);
        movie = texture;
        movie->Lock();
        movie->m_bVisible = false;
        movie->Unlock();
        loaded = texture->Create(m_pkBridge->GetRenderer(), name.CStr(), m_pkBridge->GetLoader(),
                                 static_cast<u32>(std::max(width, 0)), static_cast<u32>(std::max(height, 0)), alpha,
                                 scale, nullptr, nullptr);
    } else {
        movie = kind == KIND_3D ? new EnGFxMovie3D(m_pkBridge) : new EnGFxMovie(m_pkBridge);
        movie->Lock();
        movie->m_bVisible = false;
        movie->Unlock();
        loaded = movie->Load(m_pkBridge->GetRenderer(), kind == KIND_3D ? false : initFirstFrame, name.CStr(),
                             m_pkBridge->GetLoader());
    }
    UnregisterStream(name);
    if (!loaded) {
        ZR_LOG_ERROR("%s\n", failures[kind]);
        ReportBadMovie(name);
        movie->Release();
        return nullptr;
    }
    BindImageSources(movie);
    return movie;
}

void ZrFlashManager::ReportBadMovie(const ZrString8& streamName)
{
    if (ZrFxLoader* loader = m_pkBridge->GetLoader())
        ZrReportBadFlashFile(*loader, streamName.CStr());
}

void ZrFlashManager::BindImageSources(EnGFxMovie* movie)
{
    // An image that names an engine texture shows it until the game sets another; a missing file leaves the image
    // unbound (drawn as nothing), silently: a movie may name a texture the game always replaces.
    ZrTextureManager* textures = ZrTextureManager::Instance();
    if (!textures || !movie->m_pkMovieDef)
        return;
    for (const ZrFxMovieDef::Image& image : movie->m_pkMovieDef->GetImages()) {
        if (image.m_strSource.empty())
            continue;
        ZrString16 source;
        source.FromUtf8(ZrConstString8(image.m_strSource.c_str()));
        const ZrRefPtr<ZrTexture> texture = textures->LoadTexture(ZrPath(source), ZrTextureManager::LT_SILENT);
        if (texture && texture->GetEnTexture())
            movie->SetImage(image.m_strName.c_str(), texture->GetEnTexture());
    }
}

ZrFlashMovie* ZrFlashManager::Register(ZrFlashMovie* movie)
{
    ZrMutexScope registry(m_kRegistryLock);
    m_aRegistry.push_back(movie);
    return movie;
}

std::vector<ZrFlashMovie*> ZrFlashManager::CopyRegistry() const
{
    ZrMutexScope registry(m_kRegistryLock);
    return m_aRegistry;
}

u32 ZrFlashManager::GetMovieCount() const
{
    ZrMutexScope registry(m_kRegistryLock);
    return static_cast<u32>(m_aRegistry.size());
}

ZrFlashOverlayMovie* ZrFlashManager::CreateOverlayMovie(const ZrPath& path, i32 depth, bool initFirstFrame)
{
    BridgeLock lock(m_pkBridge);
    EnGFxMovie* bridge = LoadBridgeMovie(path, KIND_OVERLAY, initFirstFrame, 0, 0, 1.0f, 1.0f);
    if (!bridge)
        return nullptr;
    m_pkBridge->m_kNewOverlays.push_back(bridge); // the list takes the creation reference
    auto* movie = new ZrFlashOverlayMovie(bridge);
    Register(movie);
    SetMovieDepth(movie, depth);
    return movie;
}

ZrFlashMovie3D* ZrFlashManager::Create3DMovie(const ZrPath& path)
{
    BridgeLock lock(m_pkBridge);
    EnGFxMovie* bridge = LoadBridgeMovie(path, KIND_3D, false, 0, 0, 1.0f, 1.0f);
    if (!bridge)
        return nullptr;
    auto* bridge3D = static_cast<EnGFxMovie3D*>(bridge);
    m_pkBridge->m_k3DMovies.push_back(bridge3D);
    auto* movie = new ZrFlashMovie3D(bridge3D);
    Register(movie);
    return movie;
}

ZrFlashRenderedTexture* ZrFlashManager::CreateTextureMovie(const ZrPath& path, i32 width, i32 height, f32 alpha,
                                                            f32 scale)
{
    BridgeLock lock(m_pkBridge);
    EnGFxMovie* bridge = LoadBridgeMovie(path, KIND_TEXTURE, false, width, height, alpha, scale);
    if (!bridge)
        return nullptr;
    auto* texture = static_cast<EnGFxTextureMovie*>(bridge);
    if (texture->m_spTexture) {
        auto* data = new EnStringExtraData(EnFixedString(ZrToUtf8(path).CStr()));
        texture->m_spTexture->AddExtraData(EnFixedString("FlashTex"), data);
    }
    m_pkBridge->m_kTextureMovies.push_back(texture);
    auto* movie = new ZrFlashRenderedTexture(texture);
    Register(movie);
    return movie;
}

ZrFlashOverlayMovie* ZrFlashManager::CreateViewport(const ZrStringBase8& movie, u32 mode)
{
    if (movie.Length() == 0) {
        ZR_LOG_ERROR("ZrFlashManager: a viewport needs a movie name\n");
        return nullptr;
    }
    ZrString16 path;
    path.FromUtf8(movie);
    ZrFlashOverlayMovie* overlay = CreateOverlayMovie(ZrPath(path), 2, false);
    if (overlay && mode <= ZrFxMovieView::SCALE_NO_BORDER)
        overlay->SetScaleMode(static_cast<i32>(mode));
    return overlay;
}

bool ZrFlashManager::IsRegistered(const ZrFlashMovie* movie) const
{
    ZrMutexScope registry(m_kRegistryLock);
    return std::find(m_aRegistry.begin(), m_aRegistry.end(), movie) != m_aRegistry.end();
}

bool ZrFlashManager::IsPendingDestruction(const ZrFlashMovie* movie) const
{
    ZrMutexScope registry(m_kRegistryLock);
    return std::find(m_aPending.begin(), m_aPending.end(), movie) != m_aPending.end();
}

bool ZrFlashManager::DestroyMovie(ZrFlashMovie* movie)
{
    // Only queued, without the bridge lock: code inside a movie's callback (under the movie's lock) calls this, and
    // the bridge lock comes before movie locks. The movie goes at the step's first pass, on the main thread.
    // The check and the queueing are one step under the registry lock, and the lines are logged outside it.
    enum { QUEUED, UNKNOWN, TWICE } outcome = QUEUED;
    {
        ZrMutexScope registry(m_kRegistryLock);
        if (std::find(m_aRegistry.begin(), m_aRegistry.end(), movie) == m_aRegistry.end())
            outcome = UNKNOWN;
        else if (std::find(m_aPending.begin(), m_aPending.end(), movie) != m_aPending.end())
            outcome = TWICE;
        else
            m_aPending.push_back(movie);
    }
    if (outcome == UNKNOWN)
        ZR_LOG_ERROR("Cannot find the given movie (%p) in the manager. Is it a dangling pointer?\n",
                     static_cast<const void*>(movie));
    else if (outcome == TWICE)
        ZR_LOG_WARNING("The given movie (%p) has already been destroyed\n", static_cast<const void*>(movie));
    return outcome == QUEUED;
}

void ZrFlashManager::SetMovieDepth(ZrFlashOverlayMovie* movie, i32 depth)
{
    BridgeLock lock(m_pkBridge);
    if (!movie)
        return;
    movie->SetDepth(depth);
    m_bOverlayOrderDirty = true;
}

void ZrFlashManager::SetEnabled(bool enabled)
{
    BridgeLock lock(m_pkBridge);
    m_pkBridge->m_bEnabled = enabled;
}

void ZrFlashManager::ApplyRenderConfig()
{
    BridgeLock lock(m_pkBridge);
    ZrFxRenderConfig* old = m_pkBridge->m_pkRenderConfig;
    ZrFxRenderer* renderer = m_pkBridge->GetRenderer() ? m_pkBridge->GetRenderer()->GetPlayerRenderer() : nullptr;
    m_pkBridge->m_pkRenderConfig = new ZrFxRenderConfig(renderer, (old ? old->GetFlags() : 0) | 0x10);
    m_pkBridge->GetLoader()->SetState(FX_STATE_RENDER_CONFIG, m_pkBridge->m_pkRenderConfig);
    if (old)
        old->Release();
}

void ZrFlashManager::ReleaseCachedMemory()
{
    // The loader's unused definitions and caching states, then the player's heap.
    m_uReleasedMovies += m_pkBridge->GetLoader()->ReleaseCachedMovies();
    if (ZrFlashSysAllocator* allocator = ZrFlashSysAllocator::Get())
        allocator->ReleaseUnusedMemory();
    ++m_uCacheReleases;
}

void ZrFlashManager::DisplayMovieNow(ZrFlashMovie* movie)
{
    EnGFxRenderer* renderer = m_pkBridge->GetRenderer();
    if (!movie || !renderer)
        return;
    movie->Lock();
    // The player's state: its display target, which the bridge keeps as its current one.
    ZrFxRenderTarget* saved = m_pkBridge->m_pkCurrentTarget;
    if (saved)
        saved->AddRef();
    EnRenderer* engine = renderer->GetEngineRenderer();
    // Into the engine's current render target (a movie drawn into a texture outside the frame).
    EnRenderTargetGroup* group = engine ? engine->GetCurrentRenderTargetGroup() : nullptr;
    ZrFxRenderTarget* target = group ? m_pkBridge->CreateFrameTarget(group) : nullptr;
    if (target) {
        m_pkBridge->SetCurrentTarget(target);
        target->Release();
    }
    // A device scene of its own outside the frame: an engine frame opened here would wait for a display.
    IDirect3DDevice9* device = renderer->GetDevice();
    const bool openScene = device && (!engine || engine->GetFrameState() != EnRenderer::FRAMESTATE_INSIDE_FRAME) &&
                           SUCCEEDED(device->BeginScene());
    renderer->Begin();
    renderer->GetPlayerRenderer()->BeginFrame();
    movie->GetBridgeMovie()->Display(true);
    renderer->GetPlayerRenderer()->EndFrame();
    renderer->End();
    if (openScene)
        device->EndScene();
    if (saved) {
        m_pkBridge->SetCurrentTarget(saved);
        saved->Release();
    } else if (m_pkBridge->m_pkCurrentTarget) {
        renderer->GetPlayerRenderer()->SetDisplayRenderTarget(nullptr);
        m_pkBridge->m_pkCurrentTarget->Release();
        m_pkBridge->m_pkCurrentTarget = nullptr;
    }
    movie->Unlock();
}

void ZrFlashManager::DisplayMovies(const std::vector<ZrFlashMovie*>& movies)
{
    EnGFxRenderer* renderer = m_pkBridge->GetRenderer();
    if (!renderer || !m_pkBridge->m_pkFrameTarget || m_pkBridge->m_pkCurrentTarget != m_pkBridge->m_pkFrameTarget)
        return;
    BridgeLock lock(m_pkBridge);
    renderer->GetPlayerRenderer()->BeginFrame();
    for (ZrFlashMovie* movie : movies)
        if (movie)
            movie->GetBridgeMovie()->Display(false);
    renderer->GetPlayerRenderer()->EndFrame();
}

//-----------------------------------------------------------------------------
// The step's passes
//-----------------------------------------------------------------------------

void ZrFlashManager::FlushDestroyedMovies()
{
    BridgeLock lock(m_pkBridge);
    for (EnGFxMovie* movie : m_pkBridge->m_kNewOverlays)
        m_pkBridge->m_kOverlayMovies.push_back(movie);
    m_pkBridge->m_kNewOverlays.clear();
    std::vector<ZrFlashMovie*> pending;
    {
        ZrMutexScope registry(m_kRegistryLock);
        pending.swap(m_aPending);
        for (ZrFlashMovie* movie : pending)
            m_aRegistry.erase(std::find(m_aRegistry.begin(), m_aRegistry.end(), movie));
    }
    // Deleted outside the registry lock: a movie's end may ask the registry.
    for (ZrFlashMovie* movie : pending) {
        if (!m_pkBridge->RemoveMovie(movie->GetBridgeMovie()))
            ZR_LOG_WARNING("An error occurred destroying a Flash movie (%p)\n", static_cast<const void*>(movie));
        if (dynamic_cast<ZrFlashOverlayMovie*>(movie))
            m_bOverlayOrderDirty = true;
        delete movie;
    }
}

void ZrFlashManager::ApplyOverlayOrder()
{
    BridgeLock lock(m_pkBridge);
    if (!m_bOverlayOrderDirty)
        return;
    // Ascending unsigned depth; equal depths keep the registry's (creation) order.
    std::multimap<u32, ZrFlashOverlayMovie*> order;
    for (ZrFlashMovie* movie : CopyRegistry())
        if (auto* overlay = dynamic_cast<ZrFlashOverlayMovie*>(movie))
            order.emplace(static_cast<u32>(overlay->GetDepth()), overlay);
    std::vector<EnGFxMovie*> list;
    for (const auto& entry : order) {
        EnGFxMovie* bridge = entry.second->GetBridgeMovie();
        bridge->AddRef();
        list.push_back(bridge);
    }
    for (EnGFxMovie* movie : m_pkBridge->m_kOverlayMovies)
        movie->Release();
    for (EnGFxMovie* movie : m_pkBridge->m_kNewOverlays)
        movie->Release();
    m_pkBridge->m_kNewOverlays.clear();
    m_pkBridge->m_kOverlayMovies = std::move(list);
    m_bOverlayOrderDirty = false;
}

void ZrFlashManager::ProcessInput()
{
    BridgeLock lock(m_pkBridge);
    m_pkBridge->ProcessInput();
}

void ZrFlashManager::AdvanceMovies()
{
    BridgeLock lock(m_pkBridge);
    m_pkBridge->Advance(0);
}

void ZrFlashManager::Update(bool screenLoading)
{
    if (IsFixedStep())
        s_uFixedClock += static_cast<u32>(ZrEngineApplication::Instance()->GetFixedTimeStep() * 1000.0f + 0.5f);
    FlushDestroyedMovies();
    ApplyOverlayOrder();
    if (!screenLoading) {
        ProcessInput();
        AdvanceMovies();
    }
}

//-----------------------------------------------------------------------------
// 3D movies
//-----------------------------------------------------------------------------

void ZrFlashManager::ComputeCameraMatrices(ZrCamera* camera, f32* view, f32* projection)
{
    std::fill(view, view + 16, 0.0f);
    std::fill(projection, projection + 16, 0.0f);
    const ZrVec3 right = camera->GetWorldRight(), up = camera->GetWorldUp(), direction = camera->GetWorldDirection();
    EnCamera* engine = camera->GetEnCamera();
    const EnPoint3 at = engine ? engine->GetWorldLocation() : EnPoint3();
    const ZrVec3 axes[3] = {right, up, direction};
    // Row vectors: a point times the matrix gives (right, up, forward) distances from the camera.
    for (u32 a = 0; a < 3; ++a) {
        view[0 * 4 + a] = axes[a].m_fX;
        view[1 * 4 + a] = axes[a].m_fY;
        view[2 * 4 + a] = axes[a].m_fZ;
        view[3 * 4 + a] = -(axes[a].m_fX * at.m_fX + axes[a].m_fY * at.m_fY + axes[a].m_fZ * at.m_fZ);
    }
    view[15] = 1.0f;
    const EnFrustum f = camera->GetFrustum();
    const f32 l = f.m_fLeft, r = f.m_fRight, t = f.m_fTop, b = f.m_fBottom, n = f.m_fNear, fa = f.m_fFar;
    if (r == l || t == b || fa == n)
        return;
    projection[0] = 2.0f / (r - l);
    projection[5] = 2.0f / (t - b);
    projection[8] = -(r + l) / (r - l);
    projection[9] = -(t + b) / (t - b);
    projection[10] = fa / (fa - n);
    projection[11] = 1.0f;
    projection[14] = -fa * n / (fa - n);
}

void ZrFlashManager::ComputeMovieView(const ZrFlashPlacement& p, u32 nativeWidth, u32 nativeHeight, const f32* view,
                                      f32* out)
{
    f32 t[3] = {p.m_afTranslate[0], p.m_afTranslate[1], p.m_afTranslate[2]};
    f32 sx = g_fGuiMovieScaleFactor, k = 1.0f;
    if (p.m_ePick == ZrFlashPlacement::PICK_BOXES) {
        const f32* c = p.m_afSecondCentre;
        const f32* e = p.m_afSecondExtents;
        f32 move[3];
        // To the box's top-left corner.
        // The box lies in the node's space: its offsets grow with the node's scale, as the plane does.
        const f32 dx = (c[0] < 0 ? -2.0f * e[0] : (c[0] == 0 ? -e[0] : 0.0f)) * p.m_fScale;
        Rotate(p.m_afRotate, dx, 0, 0, move);
        for (u32 i = 0; i < 3; ++i)
            t[i] += move[i];
        const f32 dz = (c[2] > 0 ? 2.0f * e[2] : (c[2] == 0 ? e[2] : 0.0f)) * p.m_fScale;
        Rotate(p.m_afRotate, 0, 0, dz, move);
        for (u32 i = 0; i < 3; ++i)
            t[i] += move[i];
        const f32* e0 = p.m_afFirstExtents;
        const f32 w0 = static_cast<f32>(nativeWidth), h0 = static_cast<f32>(nativeHeight);
        sx = w0 > 0 ? (2.0f * e0[0] / w0) * g_fGuiMovieScaleFactor * p.m_fScale : 0.0f;
        k = (e0[0] > 0 && h0 > 0) ? (w0 * e0[2]) / (e0[0] * h0) : 1.0f;
    } else if (p.m_ePick == ZrFlashPlacement::PICK_OTHER) {
        sx = p.m_fScale;
    }
    // The movie's x runs along the node's x, its y (downwards) along the node's -z.
    const f32 movie[16] = {sx, 0, 0, 0, 0, 0, -sx * k, 0, 0, sx, 0, 0, 0, 0, 0, 1};
    f32 world[16] = {};
    // Rows of the transposed rotation, so row vectors turn as R turns column vectors.
    for (u32 i = 0; i < 3; ++i)
        for (u32 j = 0; j < 3; ++j)
            world[i * 4 + j] = p.m_afRotate[j * 3 + i];
    world[12] = t[0];
    world[13] = t[1];
    world[14] = t[2];
    world[15] = 1.0f;
    Multiply(movie, world, out);
    Multiply(out, view, out);
}

void ZrFlashManager::Update3DMovies(ZrCamera* camera)
{
    BridgeLock lock(m_pkBridge);
    if (!camera)
        return;
    f32 view[16], projection[16];
    ComputeCameraMatrices(camera, view, projection);
    for (ZrFlashMovie* movie : CopyRegistry()) {
        auto* movie3D = dynamic_cast<ZrFlashMovie3D*>(movie);
        if (!movie3D || !movie3D->IsVisible())
            continue;
        ZrFlashPlacement placement;
        bool shown = false;
        if (!ReadPlacement(movie3D->GetModel(), placement, shown))
            continue;
        // A hidden node keeps the movie's last matrices.
        movie3D->SetSuppressed(!shown);
        if (!shown)
            continue;
        f32 matrix[16];
        ComputeMovieView(placement, movie3D->GetNativeWidth(), movie3D->GetNativeHeight(), view, matrix);
        EnGFxMovie3D* bridge = movie3D->GetBridgeMovie3D();
        bridge->SetView3D(matrix);
        bridge->SetProjection3D(projection);
    }
}
