// ZrDeviceBakingCanvas: what both renderers' 2D canvases share: the pass state machine, the device state the setters
// keep (blending, alpha writes, depth and fill modes, point size, camera), and the checks every draw starts with
// (an open pass, the buffers, indices within the vertices, the count against the primitive kind). A canvas draws the
// checked primitives on its own device.
#pragma once

#include "scene/ZrBakingCanvas.h"

class ZrDeviceBakingCanvas : public ZrBakingCanvas
{
public:
    // The device state a pass sets up and the setters change.
    struct DeviceState
    {
        bool m_bAlphaBlending = true;
        u32 m_uSrcBlend = 6;  // BLEND_SRC_ALPHA
        u32 m_uDstBlend = 7;  // BLEND_INV_SRC_ALPHA
        bool m_bSeparateAlpha = false;
        u32 m_uAlphaSrcBlend = 0;
        u32 m_uAlphaDstBlend = 0;
        bool m_bAlphaWrite = true;
        u32 m_uDepthMode = 0;
        u32 m_uFillMode = 0;
        u32 m_uPointSize = 1;
        EnCamera* m_pkCamera = nullptr;
    };
    // The last blend function the renderers' tables know (BLEND_SRC_ALPHA_SAT).
    static constexpr u32 MAX_BLEND_FUNC = 10;

    bool Begin() override;
    bool End() override;
    bool SetCamera(EnCamera* camera) override;
    bool SetFillMode(u32 mode) override;
    bool SetDepthMode(u32 mode) override;
    bool SetPointSize(u32 size) override;
    bool SetAlphaBlending(bool enabled) override;
    bool SetAlphaWrite(bool enabled) override;
    bool SetAlphaBlendFunctions(u32 source, u32 destination) override;
    bool SetBlendFunctions(u32 source, u32 destination) override;
    bool DrawTextured(u32 kind, u32 vertexCount, const TexturedVertex* vertices, EnTexture* texture) override;
    bool DrawColored(u32 kind, u32 vertexCount, const ColoredVertex* vertices) override;
    bool DrawTexturedIndexed(u32 kind, u32 vertexCount, u32 indexCount, const TexturedVertex* vertices,
                             const u32* indices, EnTexture* texture) override;
    bool DrawColoredIndexed(u32 kind, u32 vertexCount, u32 indexCount, const ColoredVertex* vertices,
                            const u32* indices) override;

    const DeviceState& GetDeviceState() const { return m_kState; }

protected:
    // A checked draw: primitives is at least 1; indices (32-bit, each below vertexCount) or null; variant 0 coloured,
    // 1 textured. Sets the error on failure.
    virtual bool DrawPrimitives(u32 kind, u32 primitives, u32 vertexCount, const void* vertices, u32 stride,
                                const u32* indices, u32 indexCount, u32 variant, EnTexture* texture) = 0;
    // Called once End has closed the pass.
    virtual void OnEnd() {}
    // Called with a mode the setter accepted; false (with the error set) leaves the mode unchanged.
    virtual bool OnFillMode(u32) { return true; }
    virtual bool OnDepthMode(u32) { return true; }

    bool RequirePass();
    bool Fail(u32 error);

    DeviceState m_kState;

private:
    bool Draw(u32 kind, u32 vertexCount, const void* vertices, u32 stride, const u32* indices, u32 indexCount,
              bool textured, EnTexture* texture);
};
