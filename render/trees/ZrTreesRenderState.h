// ZrTreesRenderState: the tree kit's state changes sent through the engine's Direct3D 9 state cache, so the cached
// values stay true and unchanged values are not sent again; plus the sampler and clean-up steps around kit drawing.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/treekit/ZrTreeKit.h"
#include "rtti/ZrRefObject.h"
#include "rtti/ZrRttiObject.h"

class EnDX9RenderStateCache;

class ZrTreesRenderState : public ZrRefObject, public ZrTreeKit::CRenderState
{
public:
    // Kit address kinds and filter kinds of the sampler operations.
    enum EAddress : u32
    {
        ADDRESS_WRAP = 0,
        ADDRESS_CLAMP = 1,
        ADDRESS_MIRROR = 2,
        ADDRESS_BORDER = 3,
    };
    enum EFilter : u32
    {
        FILTER_POINT = 0,
        FILTER_LINEAR = 1,
        FILTER_ANISOTROPIC = 2,
        FILTER_NONE = 3,
    };

    ZrTreesRenderState() = default;
    ~ZrTreesRenderState() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // Binds the engine cache (referenced) and installs this object as the kit's render-state interface; null
    // unbinds. Without a cache every operation does nothing.
    void Bind(EnDX9RenderStateCache* cache);
    bool IsBound() const { return m_pkCache != nullptr; }
    EnDX9RenderStateCache* GetCache() const { return m_pkCache; }

    void ClearScreen(bool colour, bool depth) override;
    // The reference truncated to an integer (0.5 sends 0), then the comparison.
    void SetAlphaFunction(u32 comparison, float reference) override;
    void SetAlphaTesting(bool enabled) override;
    void SetAlphaToCoverage(bool enabled, bool available, bool vendor) override;
    void SetBlending(bool enabled) override;
    void SetColorMask(bool red, bool green, bool blue, bool alpha) override;
    void SetDepthMask(bool enabled) override;
    void SetDepthFunction(u32 comparison) override;
    void SetDepthTesting(bool enabled) override;
    // A mirrored view swaps clockwise and counter-clockwise first.
    void SetFaceCulling(u32 mode) override;
    void SetMultisampling(bool enabled) override;
    void SetPointSize(u32 size) override;
    void SetPolygonOffset(float slope, float bias) override;
    void SetFillMode(u32 mode) override;
    void SetRenderStateValue(u32 state, u32 value) override { Set(state, value); }
    void SetStageState(u32 stage, u32 type, u32 value) override;
    void SetSamplerState(u32 sampler, u32 type, u32 value) override;
    void SetTexture(u32 stage, IDirect3DBaseTexture9* texture) override;
    void SetVertexFormat(u32 fvf) override;
    void SetPrograms(IDirect3DVertexShader9* vertex, IDirect3DPixelShader9* pixel,
                     IDirect3DVertexDeclaration9* declaration) override;

    // Every render state's saved value := its current one; RestoreStates sends back each that differs.
    void SaveStates();
    void RestoreStates();

    void SetSamplerAddress(u32 kind, u32 sampler);
    void SetSamplerFilter(u32 sampler, u32 minification, u32 magnification, u32 mip);
    void SetSamplerMaxAnisotropy(u32 sampler, u32 value);
    // Textures of samplers 0 to 15 and both shaders unbound, then the saved render states restored.
    void ResetDevice();

private:
    void Set(u32 state, u32 value);

    EnDX9RenderStateCache* m_pkCache = nullptr; // referenced
};
