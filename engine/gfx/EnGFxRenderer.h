// EnGFxRenderer: the player's renderer over the engine renderer. Begin and End bracket every bridge pass; the
// player's draw lists go to a draw sink that the framework installs (the 2D canvas draws them on the device); with
// no sink the lists are only counted, as on a machine without a display.
#pragma once

#include "core/ZrTypes.h"
#include "engine/main/EnRefObject.h"
#include "platform/flash/ZrFxRenderer.h"

class EnRenderer;

// Where the player's draw lists go; the framework's canvas fills it at start-up.
class EnGFxDrawSink
{
public:
    virtual ~EnGFxDrawSink() = default;
    virtual void BeginFrame() = 0;
    virtual void DrawList(const ZrFxDrawList& list) = 0;
    virtual void EndFrame() = 0;
    // A render-target group the bridge draws into; false when the group cannot be made current.
    virtual bool SetRenderTarget(void* group) = 0;
    virtual void SetWireframe(bool wireframe) = 0;
};

class EnGFxRenderer : public EnRefObject
{
public:
    // With a player renderer given it is wrapped; otherwise the bridge's own, which needs the engine renderer.
    static EnGFxRenderer* Create(EnRenderer* engineRenderer, ZrFxRenderer* playerRenderer = nullptr);
    ~EnGFxRenderer() override;

    // Saves the device state and clears every texture stage; End brings the saved state back.
    void Begin();
    void End();
    void SetWireframe(bool wireframe);
    bool OnDeviceReset(bool before);

    ZrFxRenderer* GetPlayerRenderer() const { return m_pkPlayerRenderer; }
    EnRenderer* GetEngineRenderer() const { return m_spEngineRenderer; }
    static void SetDrawSink(EnGFxDrawSink* sink);
    static EnGFxDrawSink* GetDrawSink();

    // What the passes did, for tests and statistics.
    u32 GetBeginCount() const { return m_uBegins; }
    u32 GetEndCount() const { return m_uEnds; }
    bool IsWireframe() const { return m_bWireframe; }
    bool HasStateBlock() const { return m_bStateBlock; }

private:
    EnGFxRenderer() = default;

    EnRenderer* m_spEngineRenderer = nullptr;
    ZrFxRenderer* m_pkPlayerRenderer = nullptr;
    bool m_bStateBlock = false;
    bool m_bWireframe = false;
    u32 m_uBegins = 0, m_uEnds = 0;
};

// The bridge's own player renderer: hands each list to the draw sink and counts what it was given.
class EnGFxPlayerRenderer : public ZrFxRenderer
{
public:
    bool Attach(void* device) override;
    void Detach() override { m_bAttached = false; }
    ZrFxTexture* CreateTexture(u32 width, u32 height) override;
    ZrFxTexture* CreateTextureFromEngine(void* engineTexture) override;
    ZrFxRenderTarget* CreateRenderTarget(void* group) override;
    void SetDisplayRenderTarget(ZrFxRenderTarget* target) override;
    void BeginFrame() override;
    void EndFrame() override;
    void DrawList(const ZrFxDrawList& list) override;

    u32 GetListCount() const { return m_uLists; }
    u32 GetFrameCount() const { return m_uFrames; }
    ZrFxRenderTarget* GetDisplayTarget() const { return m_pkTarget; }
    const ZrFxDrawList& GetLastList() const { return m_kLast; }

private:
    bool m_bAttached = true;
    u32 m_uLists = 0, m_uFrames = 0;
    ZrFxRenderTarget* m_pkTarget = nullptr;
    ZrFxDrawList m_kLast;
};
