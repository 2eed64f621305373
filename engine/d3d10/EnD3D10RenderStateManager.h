// EnD3D10RenderStateManager: Direct3D 10 keeps render states in immutable objects made from whole descriptions, so
// the manager keeps a default and a working copy of each description; render properties and shaders' state groups
// edit the working copies field by field, and a draw binds new objects only for the kinds that changed.
// EnD3D10RenderStateGroup: a shader's partial set of state fields, each with a field-is-set bit.
#pragma once

#include "engine/main/EnRefObject.h"
#include "platform/ZrTypes.h"
#include "platform/d3d10/ZrD3D10.h"

class EnD3D10DeviceState;
class EnPropertyState;
class EnAlphaProperty;
class EnStencilProperty;
class EnWireframeProperty;
class EnZBufferProperty;

class EnD3D10RenderStateGroup : public EnRefObject
{
public:
    static constexpr u32 STAGES = 3;
    static constexpr u32 SLOTS = 16;

    EnD3D10RenderStateGroup();
    ~EnD3D10RenderStateGroup() override = default;

    void SetBlendEnable(u32 target, bool enable);
    void SetSrcBlend(D3D10_BLEND blend);
    void SetDestBlend(D3D10_BLEND blend);
    void SetBlendOp(D3D10_BLEND_OP op);
    void ClearSrcBlend() { m_uBlendMask &= ~0x200u; }
    void ClearDestBlend() { m_uBlendMask &= ~0x400u; }
    void SetBlendFactor(const float factor[4]);
    void SetSampleMask(u32 mask);
    void SetStencilRef(u32 reference);
    void SetDepthStencilFields(const D3D10_DEPTH_STENCIL_DESC& desc, u32 mask);
    void SetRasterizerFields(const D3D10_RASTERIZER_DESC& desc, u32 mask);
    // Stage 0 vertex, 1 pixel, 2 geometry; slots above 15 are ignored.
    void SetSamplerFilter(u32 stage, u32 slot, D3D10_FILTER filter);
    void SetSamplerAddressU(u32 stage, u32 slot, D3D10_TEXTURE_ADDRESS_MODE mode);
    void SetSamplerAddressV(u32 stage, u32 slot, D3D10_TEXTURE_ADDRESS_MODE mode);
    void SetSamplerMaxAnisotropy(u32 stage, u32 slot, u32 anisotropy);
    void SetSamplerMaxLOD(u32 stage, u32 slot, float lod);
    // Entry j names the group's sampler description that applies to the manager's slot j; null: identity.
    void SetSamplerRemap(u32 stage, const u8* table);

    // Each reports its field only when it is set.
    bool GetBlendFactor(float factor[4]) const;
    bool GetSampleMask(u32& mask) const;
    bool GetStencilRef(u32& reference) const;
    bool GetSrcBlend(D3D10_BLEND& blend) const;
    bool GetDestBlend(D3D10_BLEND& blend) const;

    u32 GetBlendDesc(D3D10_BLEND_DESC& desc) const { desc = m_kBlend; return m_uBlendMask; }
    u32 GetDepthStencilDesc(D3D10_DEPTH_STENCIL_DESC& desc) const { desc = m_kDepthStencil; return m_uDepthStencilMask; }
    u32 GetRasterizerDesc(D3D10_RASTERIZER_DESC& desc) const { desc = m_kRasterizer; return m_uRasterizerMask; }
    u32 GetSamplerDesc(u32 stage, u32 slot, D3D10_SAMPLER_DESC& desc) const;
    u8 GetSamplerRemap(u32 stage, u32 slot) const { return m_aauRemap[stage][slot]; }

    // All masks and set flags off, identity remap tables.
    void Reset();

private:
    D3D10_SAMPLER_DESC* Sampler(u32 stage, u32 slot, u32 bit);

    D3D10_BLEND_DESC m_kBlend{};
    D3D10_DEPTH_STENCIL_DESC m_kDepthStencil{};
    D3D10_RASTERIZER_DESC m_kRasterizer{};
    D3D10_SAMPLER_DESC m_aakSamplers[STAGES][SLOTS]{};
    u32 m_uBlendMask = 0;
    u32 m_uDepthStencilMask = 0;
    u32 m_uRasterizerMask = 0;
    u32 m_aauSamplerMask[STAGES][SLOTS]{};
    float m_afBlendFactor[4] = {};
    u32 m_uSampleMask = 0xFFFFFFFFu;
    u32 m_uStencilRef = 0;
    bool m_bBlendFactorSet = false;
    bool m_bSampleMaskSet = false;
    bool m_bStencilRefSet = false;
    u8 m_aauRemap[STAGES][SLOTS]{};
};

class EnD3D10RenderStateManager
{
public:
    static constexpr u32 STAGES = 3;
    static constexpr u32 SLOTS = 16;
    enum EStage : u32
    {
        STAGE_VERTEX = 0,
        STAGE_PIXEL = 1,
        STAGE_GEOMETRY = 2,
    };
    // What a draw asks to bind; without one, everything.
    struct Selection
    {
        bool m_bBlend = true;
        bool m_bDepthStencil = true;
        bool m_bRasterizer = true;
        u16 m_auSlotMask[STAGES] = {0xFFFF, 0xFFFF, 0xFFFF};
    };

    EnD3D10RenderStateManager(ID3D10Device* device, EnD3D10DeviceState* deviceState);
    virtual ~EnD3D10RenderStateManager();
    EnD3D10RenderStateManager(const EnD3D10RenderStateManager&) = delete;
    EnD3D10RenderStateManager& operator=(const EnD3D10RenderStateManager&) = delete;

    void Reset();
    // Alpha, stencil, wireframe and Z-buffer in this order; false when the state or any of the four is missing.
    bool ApplyPropertyState(const EnPropertyState* state);
    bool ApplyAlphaProperty(const EnAlphaProperty* property);
    bool ApplyStencilProperty(const EnStencilProperty* property);
    bool ApplyWireframeProperty(const EnWireframeProperty* property);
    bool ApplyZBufferProperty(const EnZBufferProperty* property);
    bool ApplyRenderStateGroup(const EnD3D10RenderStateGroup* group);

    // Field setters by the group's mask bits; each marks its kind dirty when the mask is not 0.
    void SetBlendFields(const D3D10_BLEND_DESC& desc, u32 mask);
    void SetDepthStencilFields(const D3D10_DEPTH_STENCIL_DESC& desc, u32 mask);
    void SetRasterizerFields(const D3D10_RASTERIZER_DESC& desc, u32 mask);
    void SetSamplerFields(u32 stage, u32 slot, const D3D10_SAMPLER_DESC& desc, u32 mask);

    void SetBlendState();
    void SetDepthStencilState();
    void SetRasterizerState();
    void SetSamplers(u32 stage, u32 first, u32 count, const Selection* selection);
    void ApplyStates(const Selection* selection);

    void SetHorizontalMirror(bool mirror) { m_bMirror = mirror; }
    bool GetHorizontalMirror() const { return m_bMirror; }

    const D3D10_BLEND_DESC& GetBlendDesc() const { return m_kBlend; }
    const D3D10_BLEND_DESC& GetDefaultBlendDesc() const { return m_kDefaultBlend; }
    const D3D10_DEPTH_STENCIL_DESC& GetDepthStencilDesc() const { return m_kDepthStencil; }
    const D3D10_RASTERIZER_DESC& GetRasterizerDesc() const { return m_kRasterizer; }
    const D3D10_SAMPLER_DESC& GetSamplerDesc(u32 stage, u32 slot) const { return m_aakSamplers[stage][slot]; }
    u32 GetStencilRef() const { return m_uStencilRef; }
    bool IsBlendDirty() const { return m_bBlendDirty; }
    bool IsDepthStencilDirty() const { return m_bDepthStencilDirty; }
    bool IsRasterizerDirty() const { return m_bRasterizerDirty; }
    bool IsSamplerDirty(u32 stage, u32 slot) const { return m_aabSamplerDirty[stage][slot]; }
    ID3D10BlendState* GetDefaultBlendState() const { return m_pDefaultBlend; }
    ID3D10DepthStencilState* GetDefaultDepthStencilState() const { return m_pDefaultDepthStencil; }
    ID3D10RasterizerState* GetDefaultRasterizerState() const { return m_pDefaultRasterizer; }
    ID3D10SamplerState* GetDefaultSampler(u32 stage, u32 slot) const { return m_aapDefaultSamplers[stage][slot]; }

    static D3D10_BLEND ConvertEnBlendToD3D10Blend(u32 code);
    static D3D10_COMPARISON_FUNC ConvertEnStencilFuncToD3D10Comparison(u32 code);
    static D3D10_STENCIL_OP ConvertEnStencilActionToD3D10StencilOp(u32 code);
    static D3D10_COMPARISON_FUNC ConvertEnDepthFuncToD3D10Comparison(u32 code);
    static D3D10_FILTER ConvertEnFilterModeToD3D10Filter(u32 code);
    static bool ConvertEnFilterModeToMipmapEnable(u32 code);
    static D3D10_TEXTURE_ADDRESS_MODE ConvertEnClampModeToD3D10AddressU(u32 code);
    static D3D10_TEXTURE_ADDRESS_MODE ConvertEnClampModeToD3D10AddressV(u32 code);

private:
    ID3D10Device* m_pDevice;
    EnD3D10DeviceState* m_pDeviceState;
    D3D10_BLEND_DESC m_kDefaultBlend{};
    D3D10_DEPTH_STENCIL_DESC m_kDefaultDepthStencil{};
    D3D10_RASTERIZER_DESC m_kDefaultRasterizer{};
    D3D10_SAMPLER_DESC m_kDefaultSampler{};
    D3D10_BLEND_DESC m_kBlend{};
    D3D10_DEPTH_STENCIL_DESC m_kDepthStencil{};
    D3D10_RASTERIZER_DESC m_kRasterizer{};
    D3D10_SAMPLER_DESC m_aakSamplers[STAGES][SLOTS]{};
    float m_afBlendFactor[4] = {};
    u32 m_uSampleMask = 0xFFFFFFFFu;
    u32 m_uStencilRef = 0;
    ID3D10BlendState* m_pDefaultBlend = nullptr;
    ID3D10DepthStencilState* m_pDefaultDepthStencil = nullptr;
    ID3D10RasterizerState* m_pDefaultRasterizer = nullptr;
    ID3D10SamplerState* m_aapDefaultSamplers[STAGES][SLOTS] = {};
    bool m_bMirror = false;
    bool m_bBlendDirty = false;
    bool m_bDepthStencilDirty = false;
    bool m_bRasterizerDirty = false;
    bool m_aabSamplerDirty[STAGES][SLOTS] = {};
};
