// EnRecordingRenderer: the renderer that stands in until the device renderers exist: it draws nothing, records
// every call it receives (the latest ones in a fixed ring, so a running program never grows it) and keeps a back
// buffer that its clears colour in, for screenshots.
#pragma once

#include "engine/frame/EnRenderer.h"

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
    };
    struct Record
    {
        ECall m_eCall;
        u32 m_uValue; // the clear mask, or the width of a reset
        const EnRenderTargetGroup* m_pkTarget;
        u32 m_uKind = 0;                       // of a 2D draw: the primitive kind
        const EnTexture* m_pkTexture = nullptr; // of a 2D draw: the bound texture, or null
        const EnRenderObject* m_pkObject = nullptr; // of an immediate draw
    };
    static constexpr u32 RING_SIZE = 256;

    // A back buffer of that size as the default target.
    EnRecordingRenderer(u32 width, u32 height);

    // Stands in for the Direct3D 9 renderer, so its objects follow that renderer's release rule.
    u32 GetTypeCode() const override { return TYPE_CODE_DX9; }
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
    bool Do_DisplayFrame() override;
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
    const EnColorRGBA& GetBackBufferColor() const { return m_kBackBufferColor; }

protected:
    bool Do_BeginFrame() override;
    bool Do_EndFrame() override;
    bool Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMask) override;
    bool Do_EndUsingRenderTargetGroup() override;
    bool Do_ClearBuffer(const EnRectF& viewport, u32 clearMask) override;

private:
    void Add(ECall call, u32 value = 0, const EnRenderTargetGroup* target = nullptr);

    Record m_akRecords[RING_SIZE] = {};
    u64 m_uRecordCount = 0;
    u32 m_uMaxTextureSize = 16384;
    u32 m_uCapabilities = CAPS_NONPOW2_TEXT;
    bool m_bRoundSides = false;
    EnColorRGBA m_kBackBufferColor;
};
