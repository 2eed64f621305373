// EnGFxMovie: loading, the bridge clock's advance, drawing, input and the dispatch of the player's callbacks.
#include "engine/gfx/EnGFxMovie.h"

#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnRenderer.h"
#include "engine/frame/EnTexture.h"
#include "engine/gfx/EnGFxInputHandler.h"
#include "engine/gfx/EnGFxManager.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "platform/flash/ZrFxMovieDef.h"
#include "platform/flash/ZrFxMovieView.h"

#include <algorithm>
#include <cstring>

namespace
{
// The small player objects that forward the player's calls to their movie.
class CommandForward : public ZrFxFsCommandHandler
{
public:
    explicit CommandForward(EnGFxMovie* movie) : m_pMovie(movie) {}
    void Callback(ZrFxMovieView* view, const char* command, const char* args) override
    {
        m_pMovie->OnCommand(view, command, args);
    }

private:
    EnGFxMovie* m_pMovie;
};

class ExternalForward : public ZrFxExternalInterface
{
public:
    explicit ExternalForward(EnGFxMovie* movie) : m_pMovie(movie) {}
    void Callback(ZrFxMovieView* view, const char* method, const ZrFxValue* args, u32 count) override
    {
        m_pMovie->OnExternal(view, method, args, count);
    }

private:
    EnGFxMovie* m_pMovie;
};

class EventForward : public ZrFxUserEventHandler
{
public:
    explicit EventForward(EnGFxMovie* movie) : m_pMovie(movie) {}
    void HandleEvent(ZrFxMovieView* view, u32 event) override { m_pMovie->OnEvent(view, event); }

private:
    EnGFxMovie* m_pMovie;
};

// The engine renderer's lock comes before a movie's, as when a frame's click draws a movie into its bound target.
struct RendererFirstLock
{
    explicit RendererFirstLock(EnRenderer* renderer) : m_pRenderer(renderer)
    {
        if (m_pRenderer)
            m_pRenderer->LockRenderer();
    }
    ~RendererFirstLock()
    {
        if (m_pRenderer)
            m_pRenderer->UnlockRenderer();
    }
    RendererFirstLock(const RendererFirstLock&) = delete;
    RendererFirstLock& operator=(const RendererFirstLock&) = delete;
    EnRenderer* m_pRenderer;
};

struct MovieLock
{
    explicit MovieLock(EnGFxMovie* movie) : m_pMovie(movie) { m_pMovie->Lock(); }
    ~MovieLock() { m_pMovie->Unlock(); }
    EnGFxMovie* m_pMovie;
};

// The movie's lock as its view takes it, before the view's own.
ZrFxMovieView::OwnerLock OwnerLockOf(EnGFxMovie* movie)
{
    ZrFxMovieView::OwnerLock owner;
    owner.m_pfnLock = [](void* context) { static_cast<EnGFxMovie*>(context)->Lock(); };
    owner.m_pfnUnlock = [](void* context) { static_cast<EnGFxMovie*>(context)->Unlock(); };
    owner.m_pContext = movie;
    return owner;
}
} // namespace

EnGFxMovie::EnGFxMovie(EnGFxManager* manager)
    : m_pkManager(manager), m_kCommandHandlers(HANDLER_BUCKETS), m_kEventHandlers(HANDLER_BUCKETS)
{
    m_uiLastAdvanceTime = manager ? manager->GetTime() : 0;
}

EnGFxMovie::~EnGFxMovie()
{
    if (m_pkView) {
        // Another holder of the view no longer reaches this movie.
        m_pkView->SetOwnerLock(ZrFxMovieView::OwnerLock());
        m_pkView->Release();
    }
    if (m_pkMovieDef)
        m_pkMovieDef->Release();
    for (Image& image : m_kImages) {
        if (image.m_pkPlayerTexture)
            image.m_pkPlayerTexture->Release();
        if (image.m_pkTexture)
            image.m_pkTexture->DecRefCount();
    }
    for (auto& bucket : m_kCommandHandlers)
        for (Named& named : bucket)
            named.m_pkHandler->Release();
    for (auto& bucket : m_kEventHandlers)
        for (auto& entry : bucket)
            entry.second->Release();
    if (m_pkCommandListener)
        m_pkCommandListener->Release();
    if (m_pkExternalListener)
        m_pkExternalListener->Release();
    if (m_spInput)
        m_spInput->DecRefCount();
    if (m_spRenderer)
        m_spRenderer->DecRefCount();
}

bool EnGFxMovie::Load(EnGFxRenderer* renderer, bool initFirstFrame, const char* path, ZrFxLoader* loader)
{
    MovieLock lock(this);
    if (!renderer || !path || !loader)
        return false;
    renderer->IncRefCount();
    if (m_spRenderer)
        m_spRenderer->DecRefCount();
    m_spRenderer = renderer;
    m_bInitFirstFrame = initFirstFrame;
    ZrFxMovieInfo info;
    if (!loader->GetMovieInfo(path, info))
        return false;
    m_kInfo = info;
    ZrFxMovieDef* def = loader->CreateMovie(path);
    if (!def)
        return false;
    if (m_pkMovieDef)
        m_pkMovieDef->Release();
    m_pkMovieDef = def;
    ZrFxMovieView* view = def->CreateInstance(initFirstFrame);
    if (!view)
        return false;
    if (m_pkView) {
        m_pkView->SetOwnerLock(ZrFxMovieView::OwnerLock());
        m_pkView->Release();
    }
    m_pkView = view;
    view->SetOwnerLock(OwnerLockOf(this));
    SetViewportFlag16(m_bViewportFlag16);
    ZrFxPtr<ZrFxState> command = ZrFxPtr<ZrFxState>::Adopt(new CommandForward(this));
    ZrFxPtr<ZrFxState> external = ZrFxPtr<ZrFxState>::Adopt(new ExternalForward(this));
    ZrFxPtr<ZrFxState> events = ZrFxPtr<ZrFxState>::Adopt(new EventForward(this));
    view->SetState(FX_STATE_FSCOMMAND_HANDLER, command.Get());
    view->SetState(FX_STATE_EXTERNAL_INTERFACE, external.Get());
    view->SetState(FX_STATE_USER_EVENT_HANDLER, events.Get());
    view->SetMouseSupport(true);
    return true;
}

bool EnGFxMovie::ApplyViewport(i32 left, i32 top, i32 width, i32 height, f32 alpha, u32 flags, i32 bufferWidth,
                               i32 bufferHeight)
{
    MovieLock lock(this);
    if (bufferWidth == 0)
        bufferWidth = static_cast<i32>(m_kInfo.m_uWidth);
    if (bufferHeight == 0)
        bufferHeight = static_cast<i32>(m_kInfo.m_uHeight);
    if (width == 0)
        width = bufferWidth;
    if (height == 0)
        height = bufferHeight;
    if (alpha < 1.0f)
        flags |= ZrFxViewport::FLAG_ALPHA_BACKGROUND;
    if (m_bViewportFlag16)
        flags |= ZrFxViewport::FLAG_16;
    else
        flags &= ~ZrFxViewport::FLAG_16;
    if (m_pkView) {
        ZrFxViewport viewport;
        viewport.m_iBufferWidth = bufferWidth;
        viewport.m_iBufferHeight = bufferHeight;
        viewport.m_iLeft = left;
        viewport.m_iTop = top;
        viewport.m_iWidth = width;
        viewport.m_iHeight = height;
        viewport.m_uFlags = flags;
        m_pkView->SetViewport(viewport);
        m_pkView->SetBackgroundAlpha(alpha);
        m_pkView->SetVariable("_root.EnViewportWidth", ZrFxValue::Number(width), ZrFxMovieView::SET_STRING);
        m_pkView->SetVariable("_root.EnViewportHeight", ZrFxValue::Number(height), ZrFxMovieView::SET_STRING);
    }
    m_uiBufferWidth = static_cast<u32>(bufferWidth);
    m_uiBufferHeight = static_cast<u32>(bufferHeight);
    return true;
}

bool EnGFxMovie::SetViewport(i32 left, i32 top, i32 width, i32 height, f32 alpha, u32 flags, i32 bufferWidth,
                             i32 bufferHeight)
{
    MovieLock lock(this);
    m_uiBufferWidth = static_cast<u32>(bufferWidth);
    m_uiBufferHeight = static_cast<u32>(bufferHeight);
    return ApplyViewport(left, top, width, height, alpha, flags, bufferWidth, bufferHeight);
}

void EnGFxMovie::Advance(u32 time)
{
    MovieLock lock(this);
    if (!m_bVisible)
        return;
    const u32 now = time ? time : (m_pkManager ? m_pkManager->GetTime() : 0);
    f32 step = 0.0f;
    if (m_uiNextFrameTime != 0)
        step = std::min(1.0f, static_cast<f32>(now - m_uiLastAdvanceTime) / 1000.0f);
    m_uiLastAdvanceTime = now;
    const f32 rate = m_kInfo.m_fFrameRate > 0.0f ? m_kInfo.m_fFrameRate : 30.0f;
    // Never 0 afterwards, which marks the first advance.
    m_uiNextFrameTime = std::max(1u, now + static_cast<u32>(1000.0f * m_fIntervalScale / rate));
    if (!m_bPaused && m_pkView && m_pkView->IsReadyToAdvance()) {
        m_pkView->Advance(step * m_fTimeScale, m_uiCatchUpFrames);
        m_bDirty = true;
    }
}

void EnGFxMovie::DisplayPrePass()
{
    MovieLock lock(this);
    if (m_bVisible && m_pkView)
        m_pkView->DisplayPrePass();
}

void EnGFxMovie::Display(bool force)
{
    MovieLock lock(this);
    if ((!m_bVisible && !force) || !m_pkView)
        return;
    RefreshImages();
    m_pkView->Display();
    m_bDirty = false;
}

bool EnGFxMovie::HandleInput()
{
    MovieLock lock(this);
    if (!m_bVisible || m_bPaused || !m_spInput)
        return false;
    return m_spInput->ProcessInput(this);
}

void EnGFxMovie::SetDirty(bool dirty)
{
    MovieLock lock(this);
    m_bDirty = dirty;
}

void EnGFxMovie::SetViewportFlag16(bool flag)
{
    MovieLock lock(this);
    m_bViewportFlag16 = flag;
    if (!m_pkView)
        return;
    ZrFxViewport viewport;
    m_pkView->GetViewport(viewport);
    if (flag)
        viewport.m_uFlags |= ZrFxViewport::FLAG_16;
    else
        viewport.m_uFlags &= ~ZrFxViewport::FLAG_16;
    m_pkView->SetViewport(viewport);
}

bool EnGFxMovie::SetImage(const char* name, EnTexture* texture)
{
    MovieLock lock(this);
    ZrFxResourceInfo info;
    if (!name || !texture || !m_pkMovieDef || !m_pkMovieDef->GetResourceInfo(name, info) || info.m_uType < 256 ||
        info.m_uType > 511)
        return false;
    ZrFxRenderer* player = m_spRenderer ? m_spRenderer->GetPlayerRenderer() : nullptr;
    ZrFxTexture* playerTexture = player ? player->CreateTextureFromEngine(texture) : nullptr;
    if (!playerTexture)
        return false;
    texture->IncRefCount();
    for (Image& image : m_kImages)
        if (image.m_strResource == name) {
            image.m_pkTexture->DecRefCount();
            image.m_pkPlayerTexture->Release();
            image.m_pkTexture = texture;
            image.m_pkPlayerTexture = playerTexture;
            return true;
        }
    m_kImages.push_back({texture, name, playerTexture});
    return true;
}

bool EnGFxMovie::GetImageSize(const char* name, u32& width, u32& height)
{
    MovieLock lock(this);
    ZrFxResourceInfo info;
    if (!name || !m_pkMovieDef || !m_pkMovieDef->GetResourceInfo(name, info))
        return false;
    width = info.m_uWidth;
    height = info.m_uHeight;
    return true;
}

void EnGFxMovie::RefreshImages()
{
    for (Image& image : m_kImages)
        m_pkView->SetImage(image.m_strResource.c_str(), image.m_pkPlayerTexture);
}

void EnGFxMovie::SetInputHandler(EnGFxInputHandler* handler)
{
    MovieLock lock(this);
    if (handler)
        handler->IncRefCount();
    if (m_spInput)
        m_spInput->DecRefCount();
    m_spInput = handler;
}

u32 EnGFxMovie::HashKey(const char* key)
{
    u32 h = 0;
    for (; *key; ++key)
        h = h * 33 + static_cast<u8>(*key);
    return h;
}

void EnGFxMovie::SetCommandHandler(const char* command, ZrFxFsCommandHandler* handler)
{
    MovieLock lock(this);
    if (!command)
        return;
    std::vector<Named>& bucket = m_kCommandHandlers[HashKey(command) % HANDLER_BUCKETS];
    for (size_t i = 0; i < bucket.size(); ++i)
        if (bucket[i].m_strKey == command) {
            bucket[i].m_pkHandler->Release();
            if (handler) {
                handler->AddRef();
                bucket[i].m_pkHandler = handler;
            } else {
                bucket.erase(bucket.begin() + static_cast<long>(i));
            }
            return;
        }
    if (handler) {
        handler->AddRef();
        bucket.push_back({command, handler});
    }
}

ZrFxFsCommandHandler* EnGFxMovie::FindCommandHandler(const char* command) const
{
    for (const Named& named : m_kCommandHandlers[HashKey(command) % HANDLER_BUCKETS])
        if (named.m_strKey == command)
            return named.m_pkHandler;
    return nullptr;
}

void EnGFxMovie::SetEventHandler(u32 kind, ZrFxUserEventHandler* handler)
{
    MovieLock lock(this);
    auto& bucket = m_kEventHandlers[kind % HANDLER_BUCKETS];
    for (auto& entry : bucket)
        if (entry.first == kind) {
            entry.second->Release();
            entry.second = handler;
            if (handler)
                handler->AddRef();
            return;
        }
    if (handler) {
        handler->AddRef();
        bucket.push_back({kind, handler});
    }
}

void EnGFxMovie::OnCommand(ZrFxMovieView* view, const char* command, const char* args)
{
    MovieLock lock(this);
    if (!command)
        return;
    if (std::strcmp(command, "SetInputFocus") == 0) {
        ZrFxEvent focus;
        focus.m_uType = ZrFxEvent::SET_FOCUS;
        view->HandleEvent(focus);
        return;
    }
    if (ZrFxFsCommandHandler* handler = FindCommandHandler(command))
        handler->Callback(view, command, args);
    if (m_pkCommandListener)
        m_pkCommandListener->Callback(view, command, args);
}

void EnGFxMovie::OnExternal(ZrFxMovieView* view, const char* method, const ZrFxValue* args, u32 count)
{
    MovieLock lock(this);
    if (m_pkExternalListener)
        m_pkExternalListener->Callback(view, method, args, count);
}

void EnGFxMovie::OnEvent(ZrFxMovieView* view, u32 event)
{
    MovieLock lock(this);
    for (auto& entry : m_kEventHandlers[event % HANDLER_BUCKETS])
        if (entry.first == event) {
            entry.second->HandleEvent(view, event);
            return;
        }
}

//-----------------------------------------------------------------------------
// EnGFxMovie3D
//-----------------------------------------------------------------------------

bool EnGFxMovie3D::IsCulled()
{
    MovieLock lock(this);
    if (!m_bCullingEnabled)
        return m_bCulled;
    const f32 w = static_cast<f32>(m_kInfo.m_uWidth) * 20.0f, h = static_cast<f32>(m_kInfo.m_uHeight) * 20.0f;
    const f32 corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    u32 bits = 0;
    for (const auto& corner : corners) {
        f32 camera[4], clip[4];
        for (u32 c = 0; c < 4; ++c)
            camera[c] = corner[0] * m_kView3D[c] + corner[1] * m_kView3D[4 + c] + m_kView3D[12 + c];
        for (u32 c = 0; c < 4; ++c)
            clip[c] = camera[0] * m_kProjection3D[c] + camera[1] * m_kProjection3D[4 + c] +
                      camera[2] * m_kProjection3D[8 + c] + camera[3] * m_kProjection3D[12 + c];
        const f32 x = clip[0], y = clip[1], z = clip[2], cw = clip[3];
        bits |= (x >= -cw) | (x <= cw) << 1 | (y >= -cw) << 2 | (y <= cw) << 3 | (z >= 0) << 4 | (z <= cw) << 5;
    }
    m_bCulled = bits != 63;
    return m_bCulled;
}

void EnGFxMovie3D::Advance(u32 time)
{
    if ((m_ucCullFlags & CULL_ADVANCE) && IsCulled())
        return;
    EnGFxMovie::Advance(time);
}

void EnGFxMovie3D::Display(bool force)
{
    if ((m_ucCullFlags & CULL_DISPLAY) && IsCulled())
        return;
    EnGFxMovie::Display(force);
}

bool EnGFxMovie3D::HandleInput()
{
    if ((m_ucCullFlags & CULL_INPUT) && IsCulled())
        return false;
    return EnGFxMovie::HandleInput();
}

void EnGFxMovie3D::SetView3D(const f32* matrix)
{
    MovieLock lock(this);
    std::memcpy(m_kView3D, matrix, sizeof(m_kView3D));
    m_bCullingEnabled = true;
    if (m_pkView)
        m_pkView->SetView3D(matrix);
}

void EnGFxMovie3D::SetProjection3D(const f32* matrix)
{
    MovieLock lock(this);
    std::memcpy(m_kProjection3D, matrix, sizeof(m_kProjection3D));
    m_bCullingEnabled = true;
    if (m_pkView)
        m_pkView->SetPerspective3D(matrix);
}

//-----------------------------------------------------------------------------
// EnGFxTextureMovie
//-----------------------------------------------------------------------------

EnGFxTextureMovie::~EnGFxTextureMovie()
{
    // The manager must not keep drawing into a target that goes with this movie.
    if (m_pkManager && m_pkTarget && m_pkManager->m_pkCurrentTarget == m_pkTarget)
        m_pkManager->SetCurrentTarget(m_pkManager->m_pkFrameTarget);
    if (m_spTargetGroup)
        m_spTargetGroup->DecRefCount();
    if (m_spTexture)
        m_spTexture->DecRefCount();
    if (m_pkTarget)
        m_pkTarget->Release();
}

bool EnGFxTextureMovie::Create(EnGFxRenderer* renderer, const char* path, ZrFxLoader* loader, u32 width, u32 height,
                               f32 alpha, f32 scale, const FormatPreferences* preferences, void* owner)
{
    MovieLock lock(this);
    if (!Load(renderer, false, path, loader))
        return false;
    if (width == 0)
        width = m_kInfo.m_uWidth;
    if (height == 0)
        height = m_kInfo.m_uHeight;
    width = static_cast<u32>(static_cast<f32>(width) * scale);
    height = static_cast<u32>(static_cast<f32>(height) * scale);
    m_bTransparent = alpha < 1.0f;
    FormatPreferences wanted = preferences ? *preferences : FormatPreferences();
    if (m_bTransparent)
        wanted.m_uAlphaFormat = 2;
    EnRenderer* engine = renderer->GetEngineRenderer();
    if (!engine || width == 0 || height == 0)
        return false;
    EnTexture::FormatPreferences prefs;
    prefs.m_ePixelLayout = wanted.m_uPixelLayout;
    prefs.m_eAlphaFmt = wanted.m_uAlphaFormat;
    prefs.m_eMipMapped = wanted.m_uMipMapped;
    EnRenderedTexture* texture = EnRenderedTexture::Create(width, height, engine, prefs, 256);
    if (!texture)
        return false;
    texture->IncRefCount();
    m_spTexture = texture;
    EnRenderTargetGroup* group = EnRenderTargetGroup::Create(texture->GetBuffer(), engine, false, true);
    if (!group)
        return false;
    group->IncRefCount();
    m_spTargetGroup = group;
    m_pkTarget = m_pkManager ? m_pkManager->CreateFrameTarget(group) : nullptr;
    if (!m_pkTarget)
        return false;
    ApplyViewport(0, 0, static_cast<i32>(width), static_cast<i32>(height), alpha, 1, static_cast<i32>(width),
                  static_cast<i32>(height));
    m_pvOwner = owner;
    return true;
}

void EnGFxTextureMovie::Display(bool force)
{
    // Binding the target takes the renderer's lock: take it before the movie's.
    RendererFirstLock rendererLock(m_spRenderer ? m_spRenderer->GetEngineRenderer() : nullptr);
    MovieLock lock(this);
    if (!m_pkView || !m_spTargetGroup || !m_spRenderer)
        return;
    bool draw = force;
    if (m_bDirty && m_bVisible && !force)
        draw = m_pkView->GetDirtyFlag(0);
    if (!draw)
        return;
    EnRenderer* engine = m_spRenderer->GetEngineRenderer();
    if (!engine)
        return;
    EnColorA saved;
    u32 clear = 0;
    if (m_bTransparent) {
        engine->GetBackgroundColor(saved);
        engine->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.0f, 0.0f));
        clear = EnRenderer::CLEAR_ALL;
    }
    if (engine->IsRenderTargetGroupActive() && engine->GetCurrentRenderTargetGroup() != m_spTargetGroup)
        engine->EndUsingRenderTargetGroup();
    engine->BeginUsingRenderTargetGroup(m_spTargetGroup, clear);
    if (m_pkManager)
        m_pkManager->SetCurrentTarget(m_pkTarget);
    RefreshImages();
    ZrFxRenderer* player = m_spRenderer->GetPlayerRenderer();
    m_pkView->DisplayPrePass();
    player->BeginFrame();
    m_pkView->Display();
    player->EndFrame();
    engine->EndUsingRenderTargetGroup();
    if (m_bTransparent)
        engine->SetBackgroundColor(saved);
    m_bDirty = false;
    ++m_uDraws;
}

void EnGFxTextureMovie::DisplayNow()
{
    if (!m_spRenderer)
        return;
    m_spRenderer->Begin();
    Display(true);
    m_spRenderer->End();
}

void EnGFxTextureMovie::ResetTarget()
{
    MovieLock lock(this);
    if (!m_pkManager || !m_spTargetGroup)
        return;
    ZrFxRenderTarget* target = m_pkManager->CreateFrameTarget(m_spTargetGroup);
    if (m_pkTarget)
        m_pkTarget->Release();
    m_pkTarget = target;
}
