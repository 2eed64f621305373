// ZrBakingCanvasDx9: the 2D canvas of renderer kind 2. Over the Direct3D 9 renderer it draws with two small HLSL
// programs (coloured, and coloured and textured) straight into the bound target; over the recording renderer, which
// renderer-neutral runs use, each draw is one record with its primitive count, kind and texture. The state machine
// and the draw checks are the shared device canvas's.
#pragma once

#include "render/ZrDeviceBakingCanvas.h"

#include "platform/d3d9/ZrD3D9.h"

class EnDX9Renderer;
class EnRecordingRenderer;

class ZrBakingCanvasDx9 : public ZrDeviceBakingCanvas
{
public:
    static ZrBakingCanvas* Make();
    ~ZrBakingCanvasDx9() override;

    ColoredVertex* AllocateColoredVertices(u32 count) override;
    void FreeColoredVertices(ColoredVertex* vertices) override;
    TexturedVertex* AllocateTexturedVertices(u32 count) override;
    void FreeTexturedVertices(TexturedVertex* vertices) override;
    u32* AllocateIndices(u32 count) override;
    void FreeIndices(u32* indices) override;
    bool Initialize() override;

    // The clip-space rows of the last draw's transform (register order).
    const f32* GetTransform() const { return m_afTransform; }
    // The variant's programs and declaration: 0 coloured, 1 textured; false on any failure (logged).
    bool InitVariant(IDirect3DDevice9* device, u32 variant);

protected:
    bool DrawPrimitives(u32 kind, u32 primitives, u32 vertexCount, const void* vertices, u32 stride,
                        const u32* indices, u32 indexCount, u32 variant, EnTexture* texture) override;
    void OnEnd() override;

private:
    // Binds programs, transform, texture and states for a draw on the device; the status on failure.
    bool PrepareDeviceDraw(u32 variant, EnTexture* texture);
    void ComputeTransform();
    void ReleaseVariants();

    EnRecordingRenderer* m_pkRenderer = nullptr;
    EnDX9Renderer* m_pkDX9Renderer = nullptr;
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
