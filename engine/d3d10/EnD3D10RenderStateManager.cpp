#include "engine/d3d10/EnD3D10RenderStateManager.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnZBufferProperty.h"

#include <cfloat>
#include <cstring>

namespace
{
template <class T> void Field(T& to, const T& from, u32 mask, u32 bit)
{
    if (mask & bit)
        to = from;
}

void OverlayBlend(D3D10_BLEND_DESC& to, const D3D10_BLEND_DESC& from, u32 mask)
{
    Field(to.AlphaToCoverageEnable, from.AlphaToCoverageEnable, mask, 0x1);
    for (u32 i = 0; i < 8; ++i)
    {
        Field(to.BlendEnable[i], from.BlendEnable[i], mask, 0x2u << i);
        Field(to.RenderTargetWriteMask[i], from.RenderTargetWriteMask[i], mask, 0x8000u << i);
    }
    Field(to.SrcBlend, from.SrcBlend, mask, 0x200);
    Field(to.DestBlend, from.DestBlend, mask, 0x400);
    Field(to.BlendOp, from.BlendOp, mask, 0x800);
    Field(to.SrcBlendAlpha, from.SrcBlendAlpha, mask, 0x1000);
    Field(to.DestBlendAlpha, from.DestBlendAlpha, mask, 0x2000);
    Field(to.BlendOpAlpha, from.BlendOpAlpha, mask, 0x4000);
}

void OverlayDepthStencil(D3D10_DEPTH_STENCIL_DESC& to, const D3D10_DEPTH_STENCIL_DESC& from, u32 mask)
{
    Field(to.DepthEnable, from.DepthEnable, mask, 0x1);
    Field(to.DepthWriteMask, from.DepthWriteMask, mask, 0x2);
    Field(to.DepthFunc, from.DepthFunc, mask, 0x4);
    Field(to.StencilEnable, from.StencilEnable, mask, 0x8);
    Field(to.StencilReadMask, from.StencilReadMask, mask, 0x10);
    Field(to.StencilWriteMask, from.StencilWriteMask, mask, 0x20);
    Field(to.FrontFace.StencilFailOp, from.FrontFace.StencilFailOp, mask, 0x40);
    Field(to.FrontFace.StencilDepthFailOp, from.FrontFace.StencilDepthFailOp, mask, 0x80);
    Field(to.FrontFace.StencilPassOp, from.FrontFace.StencilPassOp, mask, 0x100);
    Field(to.FrontFace.StencilFunc, from.FrontFace.StencilFunc, mask, 0x200);
    Field(to.BackFace.StencilFailOp, from.BackFace.StencilFailOp, mask, 0x400);
    Field(to.BackFace.StencilDepthFailOp, from.BackFace.StencilDepthFailOp, mask, 0x800);
    Field(to.BackFace.StencilPassOp, from.BackFace.StencilPassOp, mask, 0x1000);
    Field(to.BackFace.StencilFunc, from.BackFace.StencilFunc, mask, 0x2000);
}

void OverlayRasterizer(D3D10_RASTERIZER_DESC& to, const D3D10_RASTERIZER_DESC& from, u32 mask)
{
    Field(to.FillMode, from.FillMode, mask, 0x1);
    Field(to.CullMode, from.CullMode, mask, 0x2);
    Field(to.FrontCounterClockwise, from.FrontCounterClockwise, mask, 0x4);
    Field(to.DepthBias, from.DepthBias, mask, 0x8);
    Field(to.DepthBiasClamp, from.DepthBiasClamp, mask, 0x10);
    Field(to.SlopeScaledDepthBias, from.SlopeScaledDepthBias, mask, 0x20);
    Field(to.DepthClipEnable, from.DepthClipEnable, mask, 0x40);
    Field(to.ScissorEnable, from.ScissorEnable, mask, 0x80);
    Field(to.MultisampleEnable, from.MultisampleEnable, mask, 0x100);
    Field(to.AntialiasedLineEnable, from.AntialiasedLineEnable, mask, 0x200);
}

void OverlaySampler(D3D10_SAMPLER_DESC& to, const D3D10_SAMPLER_DESC& from, u32 mask)
{
    Field(to.Filter, from.Filter, mask, 0x1);
    Field(to.AddressU, from.AddressU, mask, 0x2);
    Field(to.AddressV, from.AddressV, mask, 0x4);
    Field(to.AddressW, from.AddressW, mask, 0x8);
    Field(to.MipLODBias, from.MipLODBias, mask, 0x10);
    Field(to.MaxAnisotropy, from.MaxAnisotropy, mask, 0x20);
    Field(to.ComparisonFunc, from.ComparisonFunc, mask, 0x40);
    if (mask & 0x80)
        std::memcpy(to.BorderColor, from.BorderColor, sizeof(to.BorderColor));
    Field(to.MinLOD, from.MinLOD, mask, 0x100);
    Field(to.MaxLOD, from.MaxLOD, mask, 0x200);
}

void ReportCreation(u32 code, HRESULT hr, const char* what)
{
    if (FAILED(hr))
        EnD3D10Error::ReportError(code, "Error HRESULT = 0x%08X.", u32(hr));
    else
        EnD3D10Error::ReportError(code, "No error message from D3D10, but %s is NULL.", what);
}
} // namespace

//-----------------------------------------------------------------------------
// EnD3D10RenderStateGroup
//-----------------------------------------------------------------------------

EnD3D10RenderStateGroup::EnD3D10RenderStateGroup() { Reset(); }

void EnD3D10RenderStateGroup::Reset()
{
    m_uBlendMask = m_uDepthStencilMask = m_uRasterizerMask = 0;
    std::memset(m_aauSamplerMask, 0, sizeof(m_aauSamplerMask));
    m_bBlendFactorSet = m_bSampleMaskSet = m_bStencilRefSet = false;
    for (u32 s = 0; s < STAGES; ++s)
        SetSamplerRemap(s, nullptr);
}

void EnD3D10RenderStateGroup::SetBlendEnable(u32 target, bool enable)
{
    if (target >= 8)
        return;
    m_kBlend.BlendEnable[target] = enable;
    m_uBlendMask |= 0x2u << target;
}

void EnD3D10RenderStateGroup::SetSrcBlend(D3D10_BLEND blend)
{
    m_kBlend.SrcBlend = blend;
    m_uBlendMask |= 0x200;
}

void EnD3D10RenderStateGroup::SetDestBlend(D3D10_BLEND blend)
{
    m_kBlend.DestBlend = blend;
    m_uBlendMask |= 0x400;
}

void EnD3D10RenderStateGroup::SetBlendOp(D3D10_BLEND_OP op)
{
    m_kBlend.BlendOp = op;
    m_uBlendMask |= 0x800;
}

void EnD3D10RenderStateGroup::SetBlendFactor(const float factor[4])
{
    std::memcpy(m_afBlendFactor, factor, sizeof(m_afBlendFactor));
    m_bBlendFactorSet = true;
}

void EnD3D10RenderStateGroup::SetSampleMask(u32 mask)
{
    m_uSampleMask = mask;
    m_bSampleMaskSet = true;
}

void EnD3D10RenderStateGroup::SetStencilRef(u32 reference)
{
    m_uStencilRef = reference;
    m_bStencilRefSet = true;
}

void EnD3D10RenderStateGroup::SetDepthStencilFields(const D3D10_DEPTH_STENCIL_DESC& desc, u32 mask)
{
    OverlayDepthStencil(m_kDepthStencil, desc, mask);
    m_uDepthStencilMask |= mask & 0x3FFF;
}

void EnD3D10RenderStateGroup::SetRasterizerFields(const D3D10_RASTERIZER_DESC& desc, u32 mask)
{
    OverlayRasterizer(m_kRasterizer, desc, mask);
    m_uRasterizerMask |= mask & 0x3FF;
}

D3D10_SAMPLER_DESC* EnD3D10RenderStateGroup::Sampler(u32 stage, u32 slot, u32 bit)
{
    if (stage >= STAGES || slot >= SLOTS)
        return nullptr;
    m_aauSamplerMask[stage][slot] |= bit;
    return &m_aakSamplers[stage][slot];
}

void EnD3D10RenderStateGroup::SetSamplerFilter(u32 stage, u32 slot, D3D10_FILTER filter)
{
    if (D3D10_SAMPLER_DESC* d = Sampler(stage, slot, 0x1))
        d->Filter = filter;
}

void EnD3D10RenderStateGroup::SetSamplerAddressU(u32 stage, u32 slot, D3D10_TEXTURE_ADDRESS_MODE mode)
{
    if (D3D10_SAMPLER_DESC* d = Sampler(stage, slot, 0x2))
        d->AddressU = mode;
}

void EnD3D10RenderStateGroup::SetSamplerAddressV(u32 stage, u32 slot, D3D10_TEXTURE_ADDRESS_MODE mode)
{
    if (D3D10_SAMPLER_DESC* d = Sampler(stage, slot, 0x4))
        d->AddressV = mode;
}

void EnD3D10RenderStateGroup::SetSamplerMaxAnisotropy(u32 stage, u32 slot, u32 anisotropy)
{
    if (D3D10_SAMPLER_DESC* d = Sampler(stage, slot, 0x20))
        d->MaxAnisotropy = anisotropy;
}

void EnD3D10RenderStateGroup::SetSamplerMaxLOD(u32 stage, u32 slot, float lod)
{
    if (D3D10_SAMPLER_DESC* d = Sampler(stage, slot, 0x200))
        d->MaxLOD = lod;
}

void EnD3D10RenderStateGroup::SetSamplerRemap(u32 stage, const u8* table)
{
    if (stage >= STAGES)
        return;
    for (u32 j = 0; j < SLOTS; ++j)
        m_aauRemap[stage][j] = table && table[j] < SLOTS ? table[j] : u8(j);
}

bool EnD3D10RenderStateGroup::GetBlendFactor(float factor[4]) const
{
    if (m_bBlendFactorSet)
        std::memcpy(factor, m_afBlendFactor, sizeof(m_afBlendFactor));
    return m_bBlendFactorSet;
}

bool EnD3D10RenderStateGroup::GetSampleMask(u32& mask) const
{
    if (m_bSampleMaskSet)
        mask = m_uSampleMask;
    return m_bSampleMaskSet;
}

bool EnD3D10RenderStateGroup::GetStencilRef(u32& reference) const
{
    if (m_bStencilRefSet)
        reference = m_uStencilRef;
    return m_bStencilRefSet;
}

bool EnD3D10RenderStateGroup::GetSrcBlend(D3D10_BLEND& blend) const
{
    if (m_uBlendMask & 0x200)
        blend = m_kBlend.SrcBlend;
    return (m_uBlendMask & 0x200) != 0;
}

bool EnD3D10RenderStateGroup::GetDestBlend(D3D10_BLEND& blend) const
{
    if (m_uBlendMask & 0x400)
        blend = m_kBlend.DestBlend;
    return (m_uBlendMask & 0x400) != 0;
}

u32 EnD3D10RenderStateGroup::GetSamplerDesc(u32 stage, u32 slot, D3D10_SAMPLER_DESC& desc) const
{
    if (stage >= STAGES || slot >= SLOTS)
        return 0;
    desc = m_aakSamplers[stage][slot];
    return m_aauSamplerMask[stage][slot];
}

//-----------------------------------------------------------------------------
// EnD3D10RenderStateManager
//-----------------------------------------------------------------------------

EnD3D10RenderStateManager::EnD3D10RenderStateManager(ID3D10Device* device, EnD3D10DeviceState* deviceState)
    : m_pDevice(device), m_pDeviceState(deviceState)
{
    if (m_pDevice)
        m_pDevice->AddRef();
    D3D10_BLEND_DESC& b = m_kDefaultBlend;
    b.AlphaToCoverageEnable = 0;
    for (u32 i = 0; i < 8; ++i)
    {
        b.BlendEnable[i] = 0;
        b.RenderTargetWriteMask[i] = 0x0F;
    }
    b.SrcBlend = b.SrcBlendAlpha = D3D10_BLEND_ONE;
    b.DestBlend = b.DestBlendAlpha = D3D10_BLEND_ZERO;
    b.BlendOp = b.BlendOpAlpha = D3D10_BLEND_OP_ADD;

    D3D10_DEPTH_STENCIL_DESC& d = m_kDefaultDepthStencil;
    d.DepthEnable = 1;
    d.DepthWriteMask = D3D10_DEPTH_WRITE_MASK_ALL;
    d.DepthFunc = D3D10_COMPARISON_LESS_EQUAL;
    d.StencilEnable = 0;
    d.StencilReadMask = d.StencilWriteMask = 0;
    d.FrontFace = {D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_ALWAYS};
    d.BackFace = d.FrontFace;

    D3D10_RASTERIZER_DESC& r = m_kDefaultRasterizer;
    r.FillMode = D3D10_FILL_SOLID;
    r.CullMode = D3D10_CULL_BACK;
    r.FrontCounterClockwise = 1;
    r.DepthBias = 0;
    r.DepthBiasClamp = r.SlopeScaledDepthBias = 0.0f;
    r.DepthClipEnable = 1;
    r.ScissorEnable = 0;
    r.MultisampleEnable = r.AntialiasedLineEnable = 1;

    D3D10_SAMPLER_DESC& s = m_kDefaultSampler;
    s.Filter = D3D10_FILTER_MIN_MAG_MIP_LINEAR;
    s.AddressU = s.AddressV = s.AddressW = D3D10_TEXTURE_ADDRESS_CLAMP;
    s.MipLODBias = 0.0f;
    s.MaxAnisotropy = 1;
    s.ComparisonFunc = D3D10_COMPARISON_NEVER;
    for (float& c : s.BorderColor)
        c = 1.0f;
    s.MinLOD = -FLT_MAX;
    s.MaxLOD = FLT_MAX;

    if (m_pDevice)
    {
        HRESULT hr = m_pDevice->CreateBlendState(&m_kDefaultBlend, &m_pDefaultBlend);
        if (!m_pDefaultBlend)
            ReportCreation(EnD3D10Error::CREATE_BLEND_STATE, hr, "blend state");
        hr = m_pDevice->CreateDepthStencilState(&m_kDefaultDepthStencil, &m_pDefaultDepthStencil);
        if (!m_pDefaultDepthStencil)
            ReportCreation(EnD3D10Error::CREATE_DEPTH_STENCIL_STATE, hr, "depth stencil state");
        hr = m_pDevice->CreateRasterizerState(&m_kDefaultRasterizer, &m_pDefaultRasterizer);
        if (!m_pDefaultRasterizer)
            ReportCreation(EnD3D10Error::CREATE_RASTERIZER_STATE, hr, "rasterizer state");
        for (u32 stage = 0; stage < STAGES; ++stage)
            for (u32 slot = 0; slot < SLOTS; ++slot)
            {
                hr = m_pDevice->CreateSamplerState(&m_kDefaultSampler, &m_aapDefaultSamplers[stage][slot]);
                if (!m_aapDefaultSamplers[stage][slot])
                    ReportCreation(EnD3D10Error::CREATE_SAMPLER, hr, "sampler");
            }
    }
    Reset();
}

EnD3D10RenderStateManager::~EnD3D10RenderStateManager()
{
    if (m_pDefaultBlend)
        m_pDefaultBlend->Release();
    if (m_pDefaultDepthStencil)
        m_pDefaultDepthStencil->Release();
    if (m_pDefaultRasterizer)
        m_pDefaultRasterizer->Release();
    for (auto& stage : m_aapDefaultSamplers)
        for (ID3D10SamplerState* sampler : stage)
            if (sampler)
                sampler->Release();
    if (m_pDevice)
        m_pDevice->Release();
}

void EnD3D10RenderStateManager::Reset()
{
    m_kBlend = m_kDefaultBlend;
    m_kDepthStencil = m_kDefaultDepthStencil;
    m_kRasterizer = m_kDefaultRasterizer;
    for (auto& stage : m_aakSamplers)
        for (D3D10_SAMPLER_DESC& sampler : stage)
            sampler = m_kDefaultSampler;
    for (float& f : m_afBlendFactor)
        f = 0.0f;
    m_uSampleMask = 0xFFFFFFFFu;
    m_uStencilRef = 0;
    m_bBlendDirty = m_bDepthStencilDirty = m_bRasterizerDirty = false;
    std::memset(m_aabSamplerDirty, 0, sizeof(m_aabSamplerDirty));
}

D3D10_BLEND EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend(u32 code)
{
    static const D3D10_BLEND table[] = {D3D10_BLEND_ONE,          D3D10_BLEND_ZERO,          D3D10_BLEND_SRC_COLOR,
                                        D3D10_BLEND_INV_SRC_COLOR, D3D10_BLEND_DEST_COLOR,    D3D10_BLEND_INV_DEST_COLOR,
                                        D3D10_BLEND_SRC_ALPHA,    D3D10_BLEND_INV_SRC_ALPHA, D3D10_BLEND_DEST_ALPHA,
                                        D3D10_BLEND_INV_DEST_ALPHA, D3D10_BLEND_SRC_ALPHA_SAT};
    if (code < sizeof(table) / sizeof(table[0]))
        return table[code];
    EnD3D10Error::ReportWarning(
        "Invalid alpha function passed into EnD3D10RenderStateManager::ConvertEnBlendToD3D10Blend");
    return D3D10_BLEND_ZERO;
}

D3D10_COMPARISON_FUNC EnD3D10RenderStateManager::ConvertEnStencilFuncToD3D10Comparison(u32 code)
{
    if (code < 8)
        return D3D10_COMPARISON_FUNC(code + 1);
    EnD3D10Error::ReportWarning("Invalid stencil function passed into "
                                "EnD3D10RenderStateManager::ConvertEnStencilFuncToD3D10Comparison");
    return D3D10_COMPARISON_NEVER;
}

D3D10_STENCIL_OP EnD3D10RenderStateManager::ConvertEnStencilActionToD3D10StencilOp(u32 code)
{
    if (code < 6)
        return D3D10_STENCIL_OP(code + 1);
    EnD3D10Error::ReportWarning("Invalid stencil action passed into "
                                "EnD3D10RenderStateManager::ConvertEnStencilActionToD3D10StencilOp");
    return D3D10_STENCIL_OP_KEEP;
}

D3D10_COMPARISON_FUNC EnD3D10RenderStateManager::ConvertEnDepthFuncToD3D10Comparison(u32 code)
{
    static const D3D10_COMPARISON_FUNC table[] = {
        D3D10_COMPARISON_ALWAYS,  D3D10_COMPARISON_LESS,      D3D10_COMPARISON_EQUAL,         D3D10_COMPARISON_LESS_EQUAL,
        D3D10_COMPARISON_GREATER, D3D10_COMPARISON_NOT_EQUAL, D3D10_COMPARISON_GREATER_EQUAL, D3D10_COMPARISON_NEVER};
    if (code < 8)
        return table[code];
    EnD3D10Error::ReportWarning("Invalid Z buffer test function passed into "
                                "EnD3D10RenderStateManager::ConvertEnDepthFuncToD3D10Comparison");
    return D3D10_COMPARISON_NEVER;
}

D3D10_FILTER EnD3D10RenderStateManager::ConvertEnFilterModeToD3D10Filter(u32 code)
{
    static const D3D10_FILTER table[] = {D3D10_FILTER_MIN_MAG_MIP_POINT,        D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT,
                                         D3D10_FILTER_MIN_MAG_MIP_LINEAR,       D3D10_FILTER_MIN_MAG_MIP_POINT,
                                         D3D10_FILTER_MIN_MAG_POINT_MIP_LINEAR, D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT,
                                         D3D10_FILTER_ANISOTROPIC};
    if (code < 7)
        return table[code];
    EnD3D10Error::ReportWarning(
        "Invalid filter mode passed into EnD3D10RenderStateManager::ConvertEnFilterModeToD3D10Filter");
    return D3D10_FILTER_MIN_MAG_MIP_POINT;
}

bool EnD3D10RenderStateManager::ConvertEnFilterModeToMipmapEnable(u32 code)
{
    if (code < 7)
        return code >= 2;
    EnD3D10Error::ReportWarning(
        "Invalid filter mode passed into EnD3D10RenderStateManager::ConvertEnFilterModeToMipmapEnable");
    return true;
}

D3D10_TEXTURE_ADDRESS_MODE EnD3D10RenderStateManager::ConvertEnClampModeToD3D10AddressU(u32 code)
{
    if (code < 4)
        return code < 2 ? D3D10_TEXTURE_ADDRESS_CLAMP : D3D10_TEXTURE_ADDRESS_WRAP;
    EnD3D10Error::ReportWarning(
        "Invalid address mode passed into EnD3D10RenderStateManager::ConvertEnClampModeToD3D10AddressU");
    return D3D10_TEXTURE_ADDRESS_CLAMP;
}

D3D10_TEXTURE_ADDRESS_MODE EnD3D10RenderStateManager::ConvertEnClampModeToD3D10AddressV(u32 code)
{
    if (code < 4)
        return (code & 1) ? D3D10_TEXTURE_ADDRESS_WRAP : D3D10_TEXTURE_ADDRESS_CLAMP;
    EnD3D10Error::ReportWarning(
        "Invalid address mode passed into EnD3D10RenderStateManager::ConvertEnClampModeToD3D10AddressV");
    return D3D10_TEXTURE_ADDRESS_CLAMP;
}

bool EnD3D10RenderStateManager::ApplyPropertyState(const EnPropertyState* state)
{
    if (!state)
        return false;
    // Each is applied even after one is missing, in this order.
    bool ok = ApplyAlphaProperty(static_cast<const EnAlphaProperty*>(state->GetProperty(EnProperty::ALPHA)));
    ok = ApplyStencilProperty(static_cast<const EnStencilProperty*>(state->GetProperty(EnProperty::STENCIL))) && ok;
    ok = ApplyWireframeProperty(static_cast<const EnWireframeProperty*>(state->GetProperty(EnProperty::WIREFRAME))) &&
         ok;
    ok = ApplyZBufferProperty(static_cast<const EnZBufferProperty*>(state->GetProperty(EnProperty::ZBUFFER))) && ok;
    return ok;
}

bool EnD3D10RenderStateManager::ApplyAlphaProperty(const EnAlphaProperty* property)
{
    if (!property)
    {
        EnD3D10Error::ReportWarning("Cannot apply alpha state with NULL alpha property.");
        return false;
    }
    const bool blending = property->GetAlphaBlending();
    for (BOOL& enable : m_kBlend.BlendEnable)
        enable = blending;
    if (blending)
    {
        m_kBlend.SrcBlend = ConvertEnBlendToD3D10Blend(property->GetSrcBlendMode());
        m_kBlend.DestBlend = ConvertEnBlendToD3D10Blend(property->GetDestBlendMode());
        m_kBlend.BlendOp = D3D10_BLEND_OP_ADD;
    }
    m_bBlendDirty = true;
    return true;
}

bool EnD3D10RenderStateManager::ApplyStencilProperty(const EnStencilProperty* property)
{
    if (!property)
    {
        EnD3D10Error::ReportWarning("Cannot apply stencil state with NULL stencil property.");
        return false;
    }
    if (property->GetStencilOn())
    {
        m_kDepthStencil.StencilEnable = 1;
        m_kDepthStencil.StencilReadMask = UINT8(property->GetMask());
        m_kDepthStencil.StencilWriteMask = UINT8(property->GetMask());
        m_uStencilRef = property->GetReference();
        D3D10_DEPTH_STENCILOP_DESC face;
        face.StencilFunc = ConvertEnStencilFuncToD3D10Comparison(property->GetTestFunction());
        face.StencilFailOp = ConvertEnStencilActionToD3D10StencilOp(property->GetFailAction());
        face.StencilDepthFailOp = ConvertEnStencilActionToD3D10StencilOp(property->GetZFailAction());
        face.StencilPassOp = ConvertEnStencilActionToD3D10StencilOp(property->GetPassAction());
        m_kDepthStencil.FrontFace = face;
        m_kDepthStencil.BackFace = face;
    }
    else
        m_kDepthStencil.StencilEnable = 0;
    m_kRasterizer.FrontCounterClockwise = 1;
    switch (property->GetDrawMode())
    {
    case 2: m_kRasterizer.CullMode = D3D10_CULL_FRONT; break;
    case 3: m_kRasterizer.CullMode = D3D10_CULL_NONE; break;
    default: m_kRasterizer.CullMode = D3D10_CULL_BACK; break;
    }
    m_bDepthStencilDirty = true;
    m_bRasterizerDirty = true;
    return true;
}

bool EnD3D10RenderStateManager::ApplyWireframeProperty(const EnWireframeProperty* property)
{
    if (!property)
    {
        EnD3D10Error::ReportWarning("Cannot apply wireframe state with NULL wireframe property.");
        return false;
    }
    m_kRasterizer.FillMode = property->GetWireframe() ? D3D10_FILL_WIREFRAME : D3D10_FILL_SOLID;
    m_bRasterizerDirty = true;
    return true;
}

bool EnD3D10RenderStateManager::ApplyZBufferProperty(const EnZBufferProperty* property)
{
    if (!property)
    {
        EnD3D10Error::ReportWarning("Cannot apply Z buffer state with NULL Z buffer property.");
        return false;
    }
    const bool test = property->GetZBufferTest();
    const bool write = property->GetZBufferWrite();
    m_kDepthStencil.DepthEnable = test || write;
    m_kDepthStencil.DepthWriteMask = write ? D3D10_DEPTH_WRITE_MASK_ALL : D3D10_DEPTH_WRITE_MASK_ZERO;
    m_kDepthStencil.DepthFunc =
        test ? ConvertEnDepthFuncToD3D10Comparison(u32(property->GetTestFunction())) : D3D10_COMPARISON_ALWAYS;
    m_bDepthStencilDirty = true;
    return true;
}

void EnD3D10RenderStateManager::SetBlendFields(const D3D10_BLEND_DESC& desc, u32 mask)
{
    OverlayBlend(m_kBlend, desc, mask);
    if (mask)
        m_bBlendDirty = true;
}

void EnD3D10RenderStateManager::SetDepthStencilFields(const D3D10_DEPTH_STENCIL_DESC& desc, u32 mask)
{
    OverlayDepthStencil(m_kDepthStencil, desc, mask);
    if (mask)
        m_bDepthStencilDirty = true;
}

void EnD3D10RenderStateManager::SetRasterizerFields(const D3D10_RASTERIZER_DESC& desc, u32 mask)
{
    OverlayRasterizer(m_kRasterizer, desc, mask);
    if (mask)
        m_bRasterizerDirty = true;
}

void EnD3D10RenderStateManager::SetSamplerFields(u32 stage, u32 slot, const D3D10_SAMPLER_DESC& desc, u32 mask)
{
    if (stage >= STAGES || slot >= SLOTS)
        return;
    OverlaySampler(m_aakSamplers[stage][slot], desc, mask);
    if (mask)
        m_aabSamplerDirty[stage][slot] = true;
}

bool EnD3D10RenderStateManager::ApplyRenderStateGroup(const EnD3D10RenderStateGroup* group)
{
    if (!group)
        return true;
    D3D10_BLEND_DESC blend;
    SetBlendFields(blend, group->GetBlendDesc(blend));
    group->GetBlendFactor(m_afBlendFactor);
    group->GetSampleMask(m_uSampleMask);
    D3D10_DEPTH_STENCIL_DESC depthStencil;
    SetDepthStencilFields(depthStencil, group->GetDepthStencilDesc(depthStencil));
    group->GetStencilRef(m_uStencilRef);
    D3D10_RASTERIZER_DESC rasterizer;
    SetRasterizerFields(rasterizer, group->GetRasterizerDesc(rasterizer));
    for (u32 stage = 0; stage < STAGES; ++stage)
        for (u32 slot = 0; slot < SLOTS; ++slot)
        {
            D3D10_SAMPLER_DESC sampler;
            const u32 mask = group->GetSamplerDesc(stage, group->GetSamplerRemap(stage, slot), sampler);
            SetSamplerFields(stage, slot, sampler, mask);
        }
    return true;
}

void EnD3D10RenderStateManager::SetBlendState()
{
    if (!m_pDeviceState)
        return;
    ID3D10BlendState* state = nullptr;
    if (m_bBlendDirty && m_pDevice)
    {
        const HRESULT hr = m_pDevice->CreateBlendState(&m_kBlend, &state);
        if (!state)
            ReportCreation(EnD3D10Error::CREATE_BLEND_STATE, hr, "blend state");
        m_bBlendDirty = false;
    }
    m_pDeviceState->SetBlendState(state ? state : m_pDefaultBlend, m_afBlendFactor, m_uSampleMask);
    if (state)
        state->Release();
}

void EnD3D10RenderStateManager::SetDepthStencilState()
{
    if (!m_pDeviceState)
        return;
    ID3D10DepthStencilState* state = nullptr;
    if (m_bDepthStencilDirty && m_pDevice)
    {
        const HRESULT hr = m_pDevice->CreateDepthStencilState(&m_kDepthStencil, &state);
        if (!state)
            ReportCreation(EnD3D10Error::CREATE_DEPTH_STENCIL_STATE, hr, "depth stencil state");
        m_bDepthStencilDirty = false;
    }
    m_pDeviceState->SetDepthStencilState(state ? state : m_pDefaultDepthStencil, m_uStencilRef);
    if (state)
        state->Release();
}

void EnD3D10RenderStateManager::SetRasterizerState()
{
    if (!m_pDeviceState)
        return;
    // The mirrored winding is bound from a copy: flipping the working flag itself would undo the mirror on every
    // second bind without a property in between.
    D3D10_RASTERIZER_DESC desc = m_kRasterizer;
    if (m_bMirror)
    {
        desc.FrontCounterClockwise = !desc.FrontCounterClockwise;
        m_bRasterizerDirty = true;
    }
    ID3D10RasterizerState* state = nullptr;
    if (m_bRasterizerDirty && m_pDevice)
    {
        const HRESULT hr = m_pDevice->CreateRasterizerState(&desc, &state);
        if (!state)
            ReportCreation(EnD3D10Error::CREATE_RASTERIZER_STATE, hr, "rasterizer state");
        m_bRasterizerDirty = false;
    }
    m_pDeviceState->SetRasterizerState(state ? state : m_pDefaultRasterizer);
    if (state)
        state->Release();
}

void EnD3D10RenderStateManager::SetSamplers(u32 stage, u32 first, u32 count, const Selection* selection)
{
    // The device-state cache and the device have no geometry-stage samplers yet.
    if (first >= SLOTS || stage >= STAGES || !m_pDeviceState || stage == STAGE_GEOMETRY)
        return;
    const u32 n = count < SLOTS - first ? count : SLOTS - first;
    u32 mask = selection ? selection->m_auSlotMask[stage] : 0xFFFFu;
    mask &= ((1u << n) - 1u) << first;
    const EnD3D10DeviceState::EStage cacheStage =
        stage == STAGE_VERTEX ? EnD3D10DeviceState::STAGE_VERTEX : EnD3D10DeviceState::STAGE_PIXEL;
    u32 slot = first;
    while (slot < first + n)
    {
        if (!(mask & (1u << slot)))
        {
            ++slot;
            continue;
        }
        const u32 runStart = slot;
        ID3D10SamplerState* run[SLOTS] = {};
        bool created[SLOTS] = {};
        while (slot < first + n && (mask & (1u << slot)))
        {
            const u32 k = slot - runStart;
            if (m_aabSamplerDirty[stage][slot] && m_pDevice)
            {
                const HRESULT hr = m_pDevice->CreateSamplerState(&m_aakSamplers[stage][slot], &run[k]);
                if (!run[k])
                    ReportCreation(EnD3D10Error::CREATE_SAMPLER, hr, "sampler");
                created[k] = run[k] != nullptr;
                m_aabSamplerDirty[stage][slot] = false;
            }
            else
                run[k] = m_aapDefaultSamplers[stage][slot];
            ++slot;
        }
        m_pDeviceState->SetSamplers(cacheStage, runStart, slot - runStart, run);
        for (u32 k = 0; k < slot - runStart; ++k)
            if (created[k])
                run[k]->Release();
    }
}

void EnD3D10RenderStateManager::ApplyStates(const Selection* selection)
{
    if (!selection || selection->m_bBlend)
        SetBlendState();
    if (!selection || selection->m_bDepthStencil)
        SetDepthStencilState();
    if (!selection || selection->m_bRasterizer)
        SetRasterizerState();
    SetSamplers(STAGE_VERTEX, 0, SLOTS, selection);
    SetSamplers(STAGE_GEOMETRY, 0, SLOTS, selection);
    SetSamplers(STAGE_PIXEL, 0, SLOTS, selection);
}
