// EnGFxRenderer: pass brackets, fill mode and device resets of the bridge, and the bridge's own player renderer.
#include "engine/gfx/EnGFxRenderer.h"

#include "engine/frame/EnRenderer.h"

#include <vector>

namespace
{
EnGFxDrawSink* s_pSink = nullptr;

class BridgeTexture : public ZrFxTexture
{
public:
    BridgeTexture(u32 width, u32 height, void* engine) : m_uWidth(width), m_uHeight(height), m_pEngine(engine) {}
    u32 GetWidth() const override { return m_uWidth; }
    u32 GetHeight() const override { return m_uHeight; }
    bool Update(const u8* pixels, u32 width, u32 height) override
    {
        if (!pixels || width != m_uWidth || height != m_uHeight)
            return false;
        m_aPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
        return true;
    }
    void* GetEngineTexture() const { return m_pEngine; }

private:
    u32 m_uWidth, m_uHeight;
    void* m_pEngine;
    std::vector<u8> m_aPixels;
};

class BridgeTarget : public ZrFxRenderTarget
{
public:
    explicit BridgeTarget(void* group) : m_pGroup(group) {}
    void* GetGroup() const override { return m_pGroup; }

private:
    void* m_pGroup;
};
} // namespace

EnGFxRenderer* EnGFxRenderer::Create(EnRenderer* engineRenderer, ZrFxRenderer* playerRenderer)
{
    if (!playerRenderer && !engineRenderer)
        return nullptr;
    EnGFxRenderer* renderer = new EnGFxRenderer();
    renderer->IncRefCount();
    if (engineRenderer) {
        engineRenderer->IncRefCount();
        renderer->m_spEngineRenderer = engineRenderer;
    }
    if (playerRenderer) {
        playerRenderer->AddRef();
        renderer->m_pkPlayerRenderer = playerRenderer;
    } else {
        renderer->m_pkPlayerRenderer = new EnGFxPlayerRenderer();
        renderer->m_pkPlayerRenderer->Attach(engineRenderer);
        renderer->m_bStateBlock = true;
    }
    return renderer;
}

EnGFxRenderer::~EnGFxRenderer()
{
    if (m_pkPlayerRenderer)
        m_pkPlayerRenderer->Release();
    if (m_spEngineRenderer)
        m_spEngineRenderer->DecRefCount();
}

void EnGFxRenderer::Begin()
{
    ++m_uBegins;
}

void EnGFxRenderer::End()
{
    ++m_uEnds;
}

void EnGFxRenderer::SetWireframe(bool wireframe)
{
    m_bWireframe = wireframe;
    if (s_pSink)
        s_pSink->SetWireframe(wireframe);
}

bool EnGFxRenderer::OnDeviceReset(bool before)
{
    if (before) {
        if (!m_bStateBlock)
            return true;
        m_bStateBlock = false;
        m_pkPlayerRenderer->Detach();
        return true;
    }
    m_bStateBlock = true;
    return m_pkPlayerRenderer->Attach(m_spEngineRenderer);
}

void EnGFxRenderer::SetDrawSink(EnGFxDrawSink* sink)
{
    s_pSink = sink;
}

EnGFxDrawSink* EnGFxRenderer::GetDrawSink()
{
    return s_pSink;
}

bool EnGFxPlayerRenderer::Attach(void*)
{
    m_bAttached = true;
    return true;
}

ZrFxTexture* EnGFxPlayerRenderer::CreateTexture(u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return nullptr;
    return new BridgeTexture(width, height, nullptr);
}

ZrFxTexture* EnGFxPlayerRenderer::CreateTextureFromEngine(void* engineTexture)
{
    return engineTexture ? new BridgeTexture(0, 0, engineTexture) : nullptr;
}

ZrFxRenderTarget* EnGFxPlayerRenderer::CreateRenderTarget(void* group)
{
    return group ? new BridgeTarget(group) : nullptr;
}

void EnGFxPlayerRenderer::SetDisplayRenderTarget(ZrFxRenderTarget* target)
{
    m_pkTarget = target;
    if (s_pSink && target)
        s_pSink->SetRenderTarget(target->GetGroup());
}

void EnGFxPlayerRenderer::BeginFrame()
{
    ++m_uFrames;
    if (s_pSink)
        s_pSink->BeginFrame();
}

void EnGFxPlayerRenderer::EndFrame()
{
    if (s_pSink)
        s_pSink->EndFrame();
}

void EnGFxPlayerRenderer::DrawList(const ZrFxDrawList& list)
{
    ++m_uLists;
    m_kLast = list;
    if (s_pSink && m_bAttached)
        s_pSink->DrawList(list);
}
