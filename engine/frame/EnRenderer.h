// EnRenderer: the process-wide renderer's device-independent part that frames, steps and clicks drive: the frame
// state and counter, the background colour, the default and current render target groups and the clear; a
// concrete renderer supplies the Do_ operations.
#pragma once

#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnTexture.h"

class EnDynamicTexture;
class EnRenderObject;

#include <thread>
#include <vector>

struct EnColorRGBA
{
    f32 r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

// Normalised; the whole target is left 0, right 1, top 1, bottom 0.
struct EnRectF
{
    f32 m_fLeft = 0.0f, m_fRight = 1.0f, m_fTop = 1.0f, m_fBottom = 0.0f;
};

class EnRenderer : public EnRefObject
{
public:
    enum EFrameState : u32
    {
        FRAMESTATE_OUTSIDE_FRAME = 0,
        FRAMESTATE_INSIDE_FRAME = 1,
        FRAMESTATE_WAITING_FOR_DISPLAY = 2,
    };
    // Capability flags: either of these lets textures have sides that are not powers of two.
    static constexpr u32 CAPS_NONPOW2_CONDITIONAL_TEXT = 4;
    static constexpr u32 CAPS_NONPOW2_TEXT = 8;
    // Clear mask bits.
    static constexpr u32 CLEAR_BACKBUFFER = 1;
    static constexpr u32 CLEAR_STENCIL = 2;
    static constexpr u32 CLEAR_ZBUFFER = 4;
    static constexpr u32 CLEAR_ALL = 7;

    // The one renderer of the process (the last constructed that still lives); null when none.
    static EnRenderer* GetRenderer() { return ms_pkRenderer; }

    EnRenderer();
    ~EnRenderer() override;
    const EnRTTI* GetRTTI() const { return &EnClassRecords::EnRenderer; }

    // The renderer's kind: 2 for the Direct3D 9 renderer, whose objects must be released on its own thread.
    static constexpr u32 TYPE_CODE_DX9 = 2;
    virtual u32 GetTypeCode() const { return 0; }
    // The thread that created the renderer, on which it runs.
    std::thread::id GetThreadId() const { return m_kThread; }

    EFrameState GetFrameState() const { return m_eFrameState; }
    void SetFrameState(EFrameState state) { m_eFrameState = state; }
    u32 GetFrameID() const { return m_uFrameID; }
    void IncrementFrameID() { ++m_uFrameID; }

    // Outside a frame: Do_BeginFrame, then inside on success.
    bool BeginFrame();
    // Inside a frame: Do_EndFrame, then waiting for the display.
    bool EndFrame();

    void SetBackgroundColor(const EnColorRGBA& color) { m_kBackground = color; }
    const EnColorRGBA& GetBackgroundColor() const { return m_kBackground; }

    EnRenderTargetGroup* GetDefaultRenderTargetGroup() const { return m_pkDefaultGroup; }
    EnRenderTargetGroup* GetCurrentRenderTargetGroup() const { return m_pkCurrentGroup; }
    bool IsRenderTargetGroupActive() const { return m_pkCurrentGroup != nullptr; }
    // Binds the group and clears the whole of it with the mask.
    bool BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMask);
    bool EndUsingRenderTargetGroup();
    // Clears within the normalised viewport of the current group.
    bool ClearBuffer(const EnRectF& viewport, u32 clearMask);

    virtual u32 GetMaxBuffersPerRenderTargetGroup() const { return EnRenderTargetGroup::MAX_BUFFERS; }
    // A surface to render into of the given size; null when the device cannot make one.
    virtual En2DBuffer* CreateRenderTexture(u32 width, u32 height) = 0;
    // The texels of a render texture, BGRA, row after row; false when the device cannot read it back.
    virtual bool ReadRenderTexture(En2DBuffer*, std::vector<u8>&) { return false; }
    // Mirrored rendering: the projection's horizontal scale negated and the culling order swapped.
    void SetLeftRightSwap(bool swap) { m_bLeftRightSwap = swap; }
    bool GetLeftRightSwap() const { return m_bLeftRightSwap; }

    virtual u32 GetFlags() const { return 0; }
    // Makes the device texture of a dynamic texture and gives it the data; false when the device cannot.
    virtual bool CreateDynamicTextureRendererData(EnDynamicTexture*) { return false; }
    // The pixels of the data and the row pitch in bytes; null when they cannot be locked.
    virtual void* LockDynamicTexture(EnTexture::RendererData*, i32& iPitch)
    {
        iPitch = 0;
        return nullptr;
    }
    virtual bool UnLockDynamicTexture(EnTexture::RendererData*) { return false; }
    // Draws one render object at once (the alpha accumulator's late objects); nothing in the base.
    virtual void Do_RenderImmediate(EnRenderObject*) {}

protected:
    virtual bool Do_BeginFrame() = 0;
    virtual bool Do_EndFrame() = 0;
    virtual bool Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMask) = 0;
    virtual bool Do_EndUsingRenderTargetGroup() = 0;
    virtual bool Do_ClearBuffer(const EnRectF& viewport, u32 clearMask) = 0;

public:
    // EnRenderFrame::Display calls it while the frame waits for the display.
    virtual bool Do_DisplayFrame() = 0;

protected:
    void SetDefaultRenderTargetGroup(EnRenderTargetGroup* group);

private:
    EFrameState m_eFrameState = FRAMESTATE_OUTSIDE_FRAME;
    u32 m_uFrameID = 0;
    EnColorRGBA m_kBackground;
    EnRenderTargetGroup* m_pkDefaultGroup = nullptr;
    EnRenderTargetGroup* m_pkCurrentGroup = nullptr;
    std::thread::id m_kThread = std::this_thread::get_id();
    bool m_bLeftRightSwap = false;

    static EnRenderer* ms_pkRenderer;
};
