// EnRecordingRenderer: the renderer of the renderer-neutral tests and of the framework until a device renderer
// runs headless: it draws nothing, records every call it receives with the renderer lock's depth (the latest ones
// in a fixed ring, so a running program never grows it), takes switchable capability flags and a buffer limit per
// group, and keeps a back buffer that its clears colour in, for screenshots.
#pragma once

#include "engine/frame/EnRenderer.h"
#include "engine/main/EnFrustum.h"

#include <atomic>

class EnRecordingRenderer : public EnRenderer
{
public:
    enum ECall : u8
    {
        CALL_BEGIN_FRAME = 1,
        CALL_END_FRAME,
        CALL_DISPLAY_FRAME,
        CALL_BEGIN_TARGET, // binds a render target group (and clears it with the mask)
        CALL_END_TARGET,
        CALL_CLEAR,
        CALL_RESET_DEVICE,
        CALL_COPY_SUPER_SAMPLED,
        CALL_SAVE_BACK_BUFFER,
        CALL_CREATE_DYNAMIC_TEXTURE, // the value is the width the device gave
        CALL_LOCK_DYNAMIC_TEXTURE,
        CALL_UNLOCK_DYNAMIC_TEXTURE,
        CALL_DRAW_2D, // a 2D canvas draw: the value is the primitive count
        CALL_RENDER_IMMEDIATE, // the object is m_pkObject
        CALL_READ_RENDER_TEXTURE, // the value is the texture's width
        CALL_RENDER_MESH,         // the object is m_pkObject
        CALL_SET_CAMERA,          // m_kViewport is the viewport given
        CALL_SET_SCREEN_SPACE_CAMERA, // m_kViewport is the viewport given (the whole target for none)
        CALL_CREATE_DEPTH_STENCIL, // the value is the multisample value
        CALL_CREATE_RENDERED_TEXTURE, // the value is the flags
        CALL_CREATE_RENDERED_CUBE_MAP,
    };
    struct Record
    {
        ECall m_eCall;
        u32 m_uValue; // the clear mask, or the width of a reset
        const EnRenderTargetGroup* m_pkTarget;
        u32 m_uKind = 0;                       // of a 2D draw: the primitive kind
        const EnTexture* m_pkTexture = nullptr; // of a 2D draw: the bound texture, or null
        const EnRenderObject* m_pkObject = nullptr; // of an immediate draw
        u32 m_uLockDepth = 0;                       // the renderer lock's depth during the call
        EnRectF m_kViewport;                        // of a clear or a camera
    };
    static constexpr u32 RING_SIZE = 256;

    // A back buffer of that size as the default target.
    EnRecordingRenderer(u32 width, u32 height);

    ~EnRecordingRenderer() override;

    // Stands in for the Direct3D 9 renderer, so its objects follow that renderer's release rule.
    u32 GetRendererID() const override { return RENDERER_ID_DX9; }
    const char* GetDriverDescription() override { return "Recording renderer"; }
    void SetDepthClear(f32 depth) override { m_fDepthClear = depth; }
    f32 GetDepthClear() const override { return m_fDepthClear; }
    void SetBackgroundColor(const EnColorA& color) override { m_kBackground = color; }
    void SetBackgroundColor(const EnColor& color) override { m_kBackground = EnColorA(color.m_fR, color.m_fG, color.m_fB, 1.0f); }
    void GetBackgroundColor(EnColorA& color) const override { color = m_kBackground; }
    const EnColorA& GetBackgroundColor() const { return m_kBackground; }
    void SetStencilClear(u32 stencil) override { m_uStencilClear = stencil; }
    u32 GetStencilClear() const override { return m_uStencilClear; }
    bool ValidateRenderTargetGroup(EnRenderTargetGroup* group) override { return group != nullptr; }
    // Same size, as a device asks.
    bool IsDepthBufferCompatible(En2DBuffer* buffer, EnDepthStencilBuffer* depthStencil) override;
    EnRenderTargetGroup* GetDefaultRenderTargetGroup() const override { return m_spDefaultGroup; }
    EnRenderTargetGroup* GetCurrentRenderTargetGroup() const override { return m_pkCurrentGroup; }
    EnDepthStencilBuffer* GetDefaultDepthStencilBuffer() const override { return nullptr; }
    En2DBuffer* GetDefaultBackBuffer() const override;
    const EnPixelFormat* FindClosestPixelFormat(const EnTexture::FormatPreferences&) const override;
    using EnRenderer::FindClosestDepthStencilFormat;
    // A 24-bit depth, 8-bit stencil format whatever is asked; the bits asked for are kept for tests.
    const EnPixelFormat* FindClosestDepthStencilFormat(const EnPixelFormat* front, u32 depthBits,
                                                       u32 stencilBits) const override;
    u32 GetLastDepthBitsAsked() const { return m_uDepthBitsAsked; }
    u32 GetLastStencilBitsAsked() const { return m_uStencilBitsAsked; }
    u32 GetMaxBuffersPerRenderTargetGroup() const override { return m_uMaxBuffers; }
    void SetMaxBuffersPerRenderTargetGroup(u32 count) { m_uMaxBuffers = count; }
    bool GetIndependentBufferBitDepths() const override { return true; }
    void UseFallbackDefaultMaterial() override { SetDefaultMaterial(GetInitialDefaultMaterial()); }
    bool PrecacheTexture(EnTexture*) override { return true; }
    bool SetMipmapSkipLevel(u16 skip) override
    {
        m_uMipmapSkip = skip;
        return true;
    }
    u16 GetMipmapSkipLevel() const override { return m_uMipmapSkip; }
    void PurgeMaterial(EnMaterialProperty*) override {}
    void PurgeEffect(EnDynamicEffect*) override {}
    bool PurgeTexture(EnTexture*) override { return true; }
    bool PurgeAllTextures(bool) override { return true; }
    EnPixelData* TakeScreenShot(const EnRectU*, const EnRenderTargetGroup*) override { return nullptr; }
    bool FastCopy(const En2DBuffer*, En2DBuffer*, const EnRectU*, u32, u32) override { return false; }
    bool Copy(const En2DBuffer*, En2DBuffer*, const EnRectU*, const EnRectU*, u32) override { return false; }
    bool GetInvertedWinding() const override { return m_bInvertedWinding; }
    bool SetInvertedWinding(bool inverted) override
    {
        m_bInvertedWinding = inverted;
        return true;
    }
    f32 GetMaxFogValue() const override { return m_fMaxFog; }
    void SetMaxFogValue(f32 value) override { m_fMaxFog = value; }
    // Up to 16, as a typical device.
    void SetMaxAnisotropy(u16 value) override { SetMaxAnisotropyValue(value < 1 ? 1 : (value > 16 ? 16 : value)); }
    // Counted; answers SetSourceTextureAnswer's value (true at first) and makes no data.
    bool CreateSourceTextureRendererData(EnSourceTexture*) override
    {
        ++m_uSourceTextureCalls;
        return m_bSourceTextureAnswer;
    }
    u32 GetSourceTextureCalls() const { return m_uSourceTextureCalls; }
    void SetSourceTextureAnswer(bool b) { m_bSourceTextureAnswer = b; }
    bool CreateRenderedTextureRendererData(EnRenderedTexture* texture, u32 flags) override;
    bool CreateSourceCubeMapRendererData(EnSourceCubeMap*) override { return false; }
    bool CreateRenderedCubeMapRendererData(EnRenderedCubeMap* cubeMap) override;
    // Counted, so a test can see which palettes reached the renderer.
    void CreatePaletteRendererData(EnPalette* palette) override
    {
        ++m_uPaletteDataCalls;
        m_pkLastPalette = palette;
    }
    u32 GetPaletteDataCalls() const { return m_uPaletteDataCalls; }
    EnPalette* GetLastPalette() const { return m_pkLastPalette; }
    // Data of the format asked for, with its multisample value.
    bool CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                        u16 multiSample) override;
    EnShader* CreateFragmentShader(EnMaterialDescriptor*) override { return nullptr; }
    void SetupProgramCache(EnFragmentMaterial*, u32, const char*) override {}
    EnShader* CreateShadowWriteShader(EnMaterialDescriptor*) override { return nullptr; }
    void SetRenderBackfacesForShadows(bool render) override { m_bBackfacesForShadows = render; }
    void Do_RenderMesh(EnMesh* mesh) override;
    // Whether device calls fail: begin and end of frames, binds.
    void SetFailEndFrame(bool fail) { m_bFailEndFrame = fail; }
    void SetFailBind(bool fail) { m_bFailBind = fail; }
    // Do_LockRenderer and Do_UnlockRenderer are counted, not recorded, so that the ring shows the device calls.
    u32 GetLockHookCount() const { return m_uLockHooks.load(); }
    u32 GetUnlockHookCount() const { return m_uUnlockHooks.load(); }

    En2DBuffer* CreateRenderTexture(u32 width, u32 height) override;
    // Black texels of the texture's size: captures read back headless give real files of the right shape.
    bool ReadRenderTexture(En2DBuffer* texture, std::vector<u8>& out) override;
    // Textures of any size by default (CAPS_NONPOW2_TEXT).
    u32 GetFlags() const override { return m_uCapabilities; }
    void SetCapabilities(u32 flags) { m_uCapabilities = flags; }
    // Dynamic textures keep their pixels in memory; with rounding on, the device rounds each side up to a power
    // of two, as some devices do.
    bool CreateDynamicTextureRendererData(EnDynamicTexture* texture) override;
    void* LockDynamicTexture(EnTexture::RendererData* data, i32& pitch) override;
    bool UnLockDynamicTexture(EnTexture::RendererData* data) override;
    void Do_RenderImmediate(EnRenderObject* pkObject) override;
    void SetRoundTextureSides(bool round) { m_bRoundSides = round; }
    // Rebuilds the back buffer at the new size.
    bool ResetDevice(u32 width, u32 height);
    // Records the down-sampling copy of a super-sampled target into the back buffer.
    void CopyToBackBuffer(EnRenderTargetGroup* source);
    // Rows of packed 8-bit RGB, top to bottom: the colour of the back buffer's last clear.
    bool ReadBackBuffer(u8* pixels, u32 width, u32 height);
    // Records the primitives of one 2D canvas draw into the current target.
    void Draw2D(u32 kind, u32 primitives, const EnTexture* texture);

    // The calls recorded since the last ClearRecords, oldest first; only the latest RING_SIZE are kept.
    u32 GetRecordCount() const { return m_uRecordCount < RING_SIZE ? m_uRecordCount : RING_SIZE; }
    const Record& GetRecord(u32 index) const;
    u64 GetTotalCalls() const { return m_uRecordCount; }
    void ClearRecords() { m_uRecordCount = 0; }
    // Render textures above this size in either direction are refused, as a device would.
    void SetMaxTextureSize(u32 size) { m_uMaxTextureSize = size; }
    const EnColorA& GetBackBufferColor() const { return m_kBackBufferColor; }

protected:
    void Do_LockRenderer() override;
    void Do_UnlockRenderer() override;
    bool Do_BeginFrame() override;
    bool Do_EndFrame() override;
    bool Do_DisplayFrame() override;
    bool Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMask) override;
    bool Do_EndUsingRenderTargetGroup() override;
    void Do_ClearBuffer(const EnRectF* viewport, u32 clearMask) override;
    void Do_SetCameraData(const EnPoint3& location, const EnPoint3& direction, const EnPoint3& up,
                          const EnPoint3& right, const EnFrustum& frustum, const EnRectF& viewport) override;
    void Do_SetScreenSpaceCameraData(const EnRectF* viewport) override;
    void Do_GetCameraData(EnPoint3& location, EnPoint3& direction, EnPoint3& up, EnPoint3& right, EnFrustum& frustum,
                          EnRectF& viewport) override;

private:
    Record& Add(ECall call, u32 value = 0, const EnRenderTargetGroup* target = nullptr);

    Record m_akRecords[RING_SIZE] = {};
    u64 m_uRecordCount = 0;
    u32 m_uMaxTextureSize = 16384;
    u32 m_uCapabilities = CAPS_NONPOW2_TEXT;
    u32 m_uMaxBuffers = EnRenderTargetGroup::MAX_BUFFERS;
    bool m_bRoundSides = false;
    bool m_bInvertedWinding = false;
    bool m_bBackfacesForShadows = false;
    bool m_bFailEndFrame = false;
    bool m_bFailBind = false;
    u16 m_uMipmapSkip = 0;
    f32 m_fDepthClear = 1.0f;
    f32 m_fMaxFog = 1.0f;
    u32 m_uStencilClear = 0;
    std::atomic<u32> m_uLockHooks{0};
    std::atomic<u32> m_uUnlockHooks{0};
    mutable u32 m_uDepthBitsAsked = 0;
    mutable u32 m_uStencilBitsAsked = 0;
    EnColorA m_kBackground;
    EnColorA m_kBackBufferColor;
    EnPointer<EnRenderTargetGroup> m_spDefaultGroup;
    EnRenderTargetGroup* m_pkCurrentGroup = nullptr;
    // The camera last set, for Do_GetCameraData.
    EnPoint3 m_akCamera[4];
    EnFrustum m_kFrustum;
    EnRectF m_kCameraViewport;
    u32 m_uPaletteDataCalls = 0;
    u32 m_uSourceTextureCalls = 0;
    bool m_bSourceTextureAnswer = true;
    EnPalette* m_pkLastPalette = nullptr;
};
