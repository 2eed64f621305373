// ZrBakingCanvasDx10: the 2D canvas of renderer kind 3, over the Direct3D 10 renderer. It draws the caller's
// vertices with two small Shader Model 4 programs (coloured, and coloured and textured, "g_ViewProj" in "cb0") from
// dynamic buffers, its states laid over the renderer's render-state manager for the pass and given back at End.
// Buffers come from three rings of 102,400 entries (coloured vertices, textured vertices, indices). No half-pixel
// shift: Direct3D 10's pixel centres are those of the 0-to-1 mapping.
#pragma once

#include "engine/frame/EnRectF.h"
#include "platform/d3d10/ZrD3D10.h"
#include "render/ZrDeviceBakingCanvas.h"

#include <vector>

class EnD3D10Renderer;

class ZrBakingCanvasDx10 : public ZrDeviceBakingCanvas
{
public:
    static constexpr u32 RING_ENTRIES = 102400;
    enum ERing : u32
    {
        RING_COLORED = 0,
        RING_TEXTURED = 1,
        RING_INDICES = 2,
        RING_COUNT = 3,
    };

    static ZrBakingCanvas* Make();
    ~ZrBakingCanvasDx10() override;

    // Resets the camera to none, as the definitions of this back end say.
    bool Begin() override;
    ColoredVertex* AllocateColoredVertices(u32 count) override;
    void FreeColoredVertices(ColoredVertex*) override {}
    TexturedVertex* AllocateTexturedVertices(u32 count) override;
    void FreeTexturedVertices(TexturedVertex*) override {}
    u32* AllocateIndices(u32 count) override;
    void FreeIndices(u32*) override {}
    // False without the Direct3D 10 renderer; device objects that cannot be made are logged once and their draws
    // fail with error 5.
    bool Initialize() override;

    u32 GetRingPosition(ERing ring) const { return m_akRings[ring].m_uPosition; }
    bool GetRingHalf(ERing ring) const { return m_akRings[ring].m_bHalf; }
    // The clip-space rows of the last draw's transform (constant-buffer order).
    const f32* GetTransform() const { return m_afTransform; }

protected:
    bool DrawPrimitives(u32 kind, u32 primitives, u32 vertexCount, const void* vertices, u32 stride,
                        const u32* indices, u32 indexCount, u32 variant, EnTexture* texture) override;
    void OnEnd() override;
    bool OnFillMode(u32 mode) override;
    bool OnDepthMode(u32 mode) override;

private:
    struct Ring
    {
        std::vector<u8> m_kData;
        u32 m_uStride = 0;
        u32 m_uPosition = 0;
        bool m_bHalf = false;
    };
    struct Variant
    {
        ID3D10VertexShader* m_pkVertexShader = nullptr;
        ID3D10PixelShader* m_pkPixelShader = nullptr;
        ID3D10InputLayout* m_pkLayout = nullptr;
        ID3D10Buffer* m_pkVertices = nullptr;
        u32 m_uCapacity = 0;
    };
    // The buffer holds at least count entries (grown by doubling up to a ring's size): the OpenGL device uploads a
    // whole buffer when it changes, so it is kept no larger than the draws need.
    static bool Reserve(ID3D10Device* device, ID3D10Buffer*& buffer, u32& capacity, u32 count, u32 stride, u32 bind);
    void* Allocate(ERing ring, u32 count);
    bool InitVariant(ID3D10Device* device, u32 variant);
    void ReleaseObjects();
    void ComputeTransform();
    // The pass's blend, depth, rasterizer and sampler descriptions onto the render-state manager.
    void SetStates(bool textured);
    // The manager's working descriptions as they were when the pass began.
    void SaveStates();
    void RestoreStates();
    static bool Upload(ID3D10Buffer* buffer, const void* data, u32 bytes);

    EnD3D10Renderer* m_pkRenderer = nullptr;
    Ring m_akRings[RING_COUNT];
    Variant m_akVariants[2];
    ID3D10Buffer* m_pkIndices = nullptr;
    u32 m_uIndexCapacity = 0;
    ID3D10Buffer* m_pkConstants = nullptr;
    f32 m_afTransform[16] = {};
    D3D10_BLEND_DESC m_kSavedBlend{};
    D3D10_DEPTH_STENCIL_DESC m_kSavedDepthStencil{};
    D3D10_RASTERIZER_DESC m_kSavedRasterizer{};
    D3D10_SAMPLER_DESC m_kSavedSampler{};
    EnRectF m_kSavedViewport{};
    bool m_bSaved = false;
};
