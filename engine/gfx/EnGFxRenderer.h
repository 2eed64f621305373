// EnGFxRenderer: the player's renderer over the engine renderer. Begin and End bracket every bridge pass with a
// captured device state; on the Direct3D 9 renderer the player's prepared draw lists are drawn through its device
// (one indexed draw per command); elsewhere they go to a draw sink that the framework installs (the 2D canvas), or
// are only counted, as on a machine without a display.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/main/EnRefObject.h"
#include "platform/flash/ZrFxRenderer.h"

#include <memory>
#include <vector>

class EnRenderer;
class IDirect3DBaseTexture9;
class IDirect3DDevice9;
class IDirect3DStateBlock9;

// Where the player's draw lists go when no device draws them; the framework's canvas fills it at start-up.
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
    // The pixels of the target it draws into now (a 3D list widens glyphs thinner than a pixel of it); false when
    // none is known.
    virtual bool GetTargetSize(u32& width, u32& height) = 0;
};

class EnGFxRenderer : public EnRefObject
{
public:
    // With a player renderer given it is wrapped; otherwise the bridge's own, attached to the engine renderer's
    // device (the Direct3D 9 renderer's), which needs the engine renderer.
    static EnGFxRenderer* Create(EnRenderer* engineRenderer, ZrFxRenderer* playerRenderer = nullptr);
    ~EnGFxRenderer() override;

    // Captures the states the movies change and clears every texture stage; End brings those states back.
    void Begin();
    void End();
    // Fill mode wire-frame (2) or solid (3).
    void SetWireframe(bool wireframe);
    // Before a reset the state block and the player's device resources go; after it they are made again.
    bool OnDeviceReset(bool before);

    ZrFxRenderer* GetPlayerRenderer() const { return m_pkPlayerRenderer; }
    EnRenderer* GetEngineRenderer() const { return m_spEngineRenderer; }
    // The Direct3D 9 device of the engine renderer, or null (no renderer, or another kind).
    IDirect3DDevice9* GetDevice() const;
    static void SetDrawSink(EnGFxDrawSink* sink);
    static EnGFxDrawSink* GetDrawSink();

    // What the passes did, for tests and statistics.
    u32 GetBeginCount() const { return m_uBegins; }
    u32 GetEndCount() const { return m_uEnds; }
    bool IsWireframe() const { return m_bWireframe; }
    bool HasStateBlock() const { return m_pkStateBlock != nullptr || m_bStateBlock; }

private:
    EnGFxRenderer() = default;
    bool MakeStateBlock();
    // The texture stages Begin clears.
    static u32 MovieStages(IDirect3DDevice9* device);

    EnRenderer* m_spEngineRenderer = nullptr;
    ZrFxRenderer* m_pkPlayerRenderer = nullptr;
    IDirect3DStateBlock9* m_pkStateBlock = nullptr;
    bool m_bStateBlock = false; // a renderer without a device stands for one
    bool m_bWireframe = false;
    u32 m_uBegins = 0, m_uEnds = 0;
};

// The bridge's own player renderer: draws each list through the attached device, else hands it to the draw sink,
// and counts what it was given.
class EnGFxPlayerRenderer : public ZrFxRenderer
{
public:
    ~EnGFxPlayerRenderer() override;

    // The states every list draws with, set on the device (recorded once into the prepared set, or set by each
    // list when the device could not record one).
    static void SetListStates(IDirect3DDevice9* device);
    // The device is the engine's Direct3D 9 device (or null: nothing to draw with).
    bool Attach(void* device) override;
    void Detach() override;
    ZrFxTexture* CreateTexture(u32 width, u32 height) override;
    ZrFxTexture* CreateTextureFromEngine(void* engineTexture) override;
    ZrFxRenderTarget* CreateRenderTarget(void* group) override;
    void SetDisplayRenderTarget(ZrFxRenderTarget* target) override;
    void BeginFrame() override;
    void EndFrame() override;
    void DrawList(const ZrFxDrawList& list) override;
    // The device's viewport, which a 3D list's target fractions scale to; false without a device.
    bool GetTargetSize(u32& width, u32& height) override;

    // How an image's engine texture becomes a texture of the device (null: none); the framework installs it with
    // the Direct3D 9 renderer's texture data.
    using DeviceTextureSource = IDirect3DBaseTexture9* (*)(void* engineTexture, IDirect3DDevice9* device);
    static void SetDeviceTextureSource(DeviceTextureSource source);
    static DeviceTextureSource GetDeviceTextureSource();
    // For a draw sink: a coverage texture made here gives its pixels (one byte a texel, rows of its width) and a
    // number that changes whenever they do; false for another texture or one without pixels yet.
    static bool ReadCoverage(const ZrFxTexture* texture, const u8*& pixels, u32& version);
    // The engine texture of an image's texture made here (null for another texture).
    static void* EngineTextureOf(const ZrFxTexture* texture);

    u32 GetListCount() const { return m_uLists; }
    u32 GetFrameCount() const { return m_uFrames; }
    // Quads the device drew (after clipping), and of them the images' quads; the device draws they took.
    u32 GetDeviceQuadCount() const { return m_uDeviceQuads; }
    u32 GetDeviceDrawCount() const { return m_uDraws; }
    u32 GetDeviceImageCount() const { return m_uDeviceImages; }
    ZrFxRenderTarget* GetDisplayTarget() const { return m_pkTarget; }
    const ZrFxDrawList& GetLastList() const { return m_kLast; }
    IDirect3DDevice9* GetDevice() const { return m_pDevice; }
    // The textures made here that their users still hold.
    u32 GetTextureCount() const;

    // The live textures made here, each leaving it as it goes (its user's last release), so that a renderer that
    // outlives many movies holds none of their atlases.
    struct TextureList;

private:
    void DrawWithDevice(const ZrFxDrawList& list);
    void DropPreparedStates();
    // The live textures' device copies go, but those made on keep (null: all go).
    void DropDeviceTextures(IDirect3DDevice9* keep);
    // An engine texture's Direct3D texture on the attached device, made on first use; null otherwise.
    IDirect3DBaseTexture9* DeviceTextureOf(void* engineTexture) const;

    bool m_bAttached = true;
    IDirect3DDevice9* m_pDevice = nullptr;
    // The list states recorded once on the attached device: a list applies them in one call.
    IDirect3DStateBlock9* m_pkListStates = nullptr;
    u32 m_uLists = 0, m_uFrames = 0, m_uDeviceQuads = 0, m_uDeviceImages = 0, m_uDraws = 0;
    struct DeviceVertex
    {
        f32 x, y, z, rhw;
        u32 colour;
        f32 u, v;
    };
    std::vector<DeviceVertex> m_aVertices; // kept: a steady frame allocates nothing
    ZrFxRenderTarget* m_pkTarget = nullptr;
    ZrFxDrawList m_kLast;
    std::shared_ptr<TextureList> m_spTextures; // for the live textures' device copies around resets
};
