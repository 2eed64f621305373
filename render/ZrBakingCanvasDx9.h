// ZrBakingCanvasDx9: the 2D canvas of renderer kind 2. Over the Direct3D 9 renderer it draws with two small HLSL
// programs (coloured, and coloured and textured) straight into the bound target; over the recording renderer, which
// renderer-neutral runs use, each draw is one record with its primitive count, kind and texture. The state machine,
// the count rules and the device state it keeps are the canvas's own.
#pragma once

#include "scene/ZrBakingCanvas.h"

#include "platform/d3d9/ZrD3D9.h"

class EnDX9Renderer;
class EnRecordingRenderer;

class ZrBakingCanvasDx9 : public ZrBakingCanvas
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

    static ZrBakingCanvas* Make();
    ~ZrBakingCanvasDx9() override;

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
    ColoredVertex* AllocateColoredVertices(u32 count) override;
    void FreeColoredVertices(ColoredVertex* vertices) override;
    TexturedVertex* AllocateTexturedVertices(u32 count) override;
    void FreeTexturedVertices(TexturedVertex* vertices) override;
    u32* AllocateIndices(u32 count) override;
    void FreeIndices(u32* indices) override;
    bool DrawTextured(u32 kind, u32 vertexCount, const TexturedVertex* vertices, EnTexture* texture) override;
    bool DrawColored(u32 kind, u32 vertexCount, const ColoredVertex* vertices) override;
    bool DrawTexturedIndexed(u32 kind, u32 vertexCount, u32 indexCount, const TexturedVertex* vertices,
                             const u32* indices, EnTexture* texture) override;
    bool DrawColoredIndexed(u32 kind, u32 vertexCount, u32 indexCount, const ColoredVertex* vertices,
                            const u32* indices) override;
    bool Initialize() override;

    const DeviceState& GetDeviceState() const { return m_kState; }
    // The clip-space rows of the last draw's transform (register order).
    const f32* GetTransform() const { return m_afTransform; }
    // The variant's programs and declaration: 0 coloured, 1 textured; false on any failure (logged).
    bool InitVariant(IDirect3DDevice9* device, u32 variant);

private:
    // The open-pass test every setter and draw starts with.
    bool RequirePass();
    bool Fail(u32 error);
    bool Draw(u32 kind, u32 count, bool textured, EnTexture* texture);
    bool DrawDevice(u32 kind, u32 vertexCount, const void* vertices, u32 stride, const u32* indices, u32 indexCount,
                    bool textured, EnTexture* texture);
    // Binds programs, transform, texture and states for a draw on the device; the status on failure.
    bool PrepareDeviceDraw(u32 variant, EnTexture* texture);
    bool DrawOnDevice(u32 kind, u32 primitives, u32 vertexCount, const void* vertices, u32 stride,
                      const u32* indices, u32 indexCount, u32 variant, EnTexture* texture);
    void ComputeTransform();
    void ReleaseVariants();

    EnRecordingRenderer* m_pkRenderer = nullptr;
    EnDX9Renderer* m_pkDX9Renderer = nullptr;
    DeviceState m_kState;
    struct Variant
    {
        IDirect3DVertexDeclaration9* m_pkDeclaration = nullptr;
        IDirect3DVertexShader9* m_pkVertexShader = nullptr;
        IDirect3DPixelShader9* m_pkPixelShader = nullptr;
        u32 m_uViewProjRegister = 0;
    };
    Variant m_akVariants[2];
    f32 m_afTransform[16] = {};
};
