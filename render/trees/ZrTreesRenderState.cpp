// ZrTreesRenderState: every change compared with the engine cache's current value first (the cache sends only real
// changes); the alpha-to-coverage codes are the vendors' four-character codes.
#include "render/trees/ZrTreesRenderState.h"

#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"
#include "platform/d3d9/ZrD3D9.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTreesRenderState, "ZrTreesRenderState", ZrRefObject, RTTI_MODULE_TREES, 10, 6, nullptr)

namespace
{
constexpr u32 ATOC = 0x434F5441u; // "ATOC"
constexpr u32 A2M1 = 0x314D3241u; // "A2M1"
constexpr u32 STATE_ALPHA_TO_COVERAGE = 181;

u32 FloatBits(float value)
{
    u32 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}
} // namespace

ZrTreesRenderState::~ZrTreesRenderState()
{
    Bind(nullptr);
}

void ZrTreesRenderState::Bind(EnDX9RenderStateCache* cache)
{
    if (cache == m_pkCache)
        return;
    if (cache)
        cache->IncRefCount();
    if (m_pkCache)
        m_pkCache->DecRefCount();
    m_pkCache = cache;
    if (cache)
        ZrTreeKit::SetRenderStateInterface(this);
    else if (ZrTreeKit::GetRenderStateInterface() == this)
        ZrTreeKit::SetRenderStateInterface(nullptr);
}

void ZrTreesRenderState::Set(u32 state, u32 value)
{
    if (m_pkCache)
        m_pkCache->SetRenderState(D3DRENDERSTATETYPE(state), value);
}

void ZrTreesRenderState::ClearScreen(bool colour, bool depth)
{
    if (!m_pkCache || (!colour && !depth))
        return;
    const u32 flags = (colour ? D3DCLEAR_TARGET : 0u) | (depth ? D3DCLEAR_ZBUFFER : 0u);
    m_pkCache->GetDevice()->Clear(0, nullptr, flags, 0xFF000000u, 1.0f, 0);
}

void ZrTreesRenderState::SetAlphaFunction(u32 comparison, float reference)
{
    Set(D3DRS_ALPHAREF, u32(i32(reference)));
    Set(D3DRS_ALPHAFUNC, comparison);
}

void ZrTreesRenderState::SetAlphaTesting(bool enabled) { Set(D3DRS_ALPHATESTENABLE, enabled ? 1 : 0); }

void ZrTreesRenderState::SetAlphaToCoverage(bool enabled, bool available, bool vendor)
{
    if (!available)
        return;
    if (vendor)
        Set(D3DRS_POINTSIZE, enabled ? A2M1 : 0);
    else
        Set(STATE_ALPHA_TO_COVERAGE, enabled ? ATOC : 0);
}

void ZrTreesRenderState::SetBlending(bool enabled)
{
    Set(D3DRS_ALPHABLENDENABLE, enabled ? 1 : 0);
    if (enabled) {
        Set(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        Set(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    }
}

void ZrTreesRenderState::SetColorMask(bool red, bool green, bool blue, bool alpha)
{
    Set(D3DRS_COLORWRITEENABLE, (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) | (alpha ? 8u : 0u));
}

void ZrTreesRenderState::SetDepthMask(bool enabled) { Set(D3DRS_ZWRITEENABLE, enabled ? 1 : 0); }
void ZrTreesRenderState::SetDepthFunction(u32 comparison) { Set(D3DRS_ZFUNC, comparison); }
void ZrTreesRenderState::SetDepthTesting(bool enabled) { Set(D3DRS_ZENABLE, enabled ? 1 : 0); }

void ZrTreesRenderState::SetFaceCulling(u32 mode)
{
    if (m_pkCache && m_pkCache->GetLeftRightSwap() != 0 && (mode == D3DCULL_CW || mode == D3DCULL_CCW))
        mode = mode == D3DCULL_CW ? D3DCULL_CCW : D3DCULL_CW;
    Set(D3DRS_CULLMODE, mode);
}

void ZrTreesRenderState::SetMultisampling(bool enabled) { Set(D3DRS_MULTISAMPLEANTIALIAS, enabled ? 1 : 0); }
void ZrTreesRenderState::SetPointSize(u32 size) { Set(D3DRS_POINTSIZE, size); }

void ZrTreesRenderState::SetPolygonOffset(float slope, float bias)
{
    Set(D3DRS_SLOPESCALEDEPTHBIAS, FloatBits(slope));
    Set(D3DRS_DEPTHBIAS, FloatBits(bias));
}

void ZrTreesRenderState::SetFillMode(u32 mode) { Set(D3DRS_FILLMODE, mode); }

void ZrTreesRenderState::SetStageState(u32 stage, u32 type, u32 value)
{
    if (m_pkCache)
        m_pkCache->SetTextureStageState(stage, D3DTEXTURESTAGESTATETYPE(type), value);
}

void ZrTreesRenderState::SetSamplerState(u32 sampler, u32 type, u32 value)
{
    if (m_pkCache)
        m_pkCache->SetSamplerState(sampler, D3DSAMPLERSTATETYPE(type), value);
}

void ZrTreesRenderState::SetTexture(u32 stage, IDirect3DBaseTexture9* texture)
{
    if (m_pkCache)
        m_pkCache->SetTexture(stage, texture);
}

void ZrTreesRenderState::SetVertexFormat(u32 fvf)
{
    if (!m_pkCache)
        return;
    m_pkCache->SetVertexShader(nullptr);
    m_pkCache->SetPixelShader(nullptr);
    m_pkCache->SetFVF(fvf);
}

void ZrTreesRenderState::SetPrograms(IDirect3DVertexShader9* vertex, IDirect3DPixelShader9* pixel,
                                     IDirect3DVertexDeclaration9* declaration)
{
    if (!m_pkCache)
        return;
    m_pkCache->SetVertexDeclaration(declaration);
    m_pkCache->SetVertexShader(vertex);
    m_pkCache->SetPixelShader(pixel);
}

void ZrTreesRenderState::SaveStates()
{
    if (m_pkCache)
        m_pkCache->SaveRenderStates();
}

void ZrTreesRenderState::RestoreStates()
{
    if (m_pkCache)
        m_pkCache->RestoreRenderStates();
}

void ZrTreesRenderState::SetSamplerAddress(u32 kind, u32 sampler)
{
    if (!m_pkCache)
        return;
    const u32 mode = kind == ADDRESS_WRAP     ? D3DTADDRESS_WRAP
                     : kind == ADDRESS_MIRROR ? D3DTADDRESS_MIRROR
                     : kind == ADDRESS_BORDER ? D3DTADDRESS_BORDER
                                              : D3DTADDRESS_CLAMP;
    m_pkCache->SetSamplerState(sampler, D3DSAMP_ADDRESSU, mode);
    m_pkCache->SetSamplerState(sampler, D3DSAMP_ADDRESSV, mode);
}

void ZrTreesRenderState::SetSamplerFilter(u32 sampler, u32 minification, u32 magnification, u32 mip)
{
    if (!m_pkCache)
        return;
    auto filter = [](u32 kind) -> u32 {
        switch (kind) {
        case FILTER_POINT: return D3DTEXF_POINT;
        case FILTER_LINEAR: return D3DTEXF_LINEAR;
        case FILTER_ANISOTROPIC: return D3DTEXF_ANISOTROPIC;
        default: return D3DTEXF_NONE;
        }
    };
    m_pkCache->SetSamplerState(sampler, D3DSAMP_MINFILTER, filter(minification));
    m_pkCache->SetSamplerState(sampler, D3DSAMP_MAGFILTER, filter(magnification));
    m_pkCache->SetSamplerState(sampler, D3DSAMP_MIPFILTER, filter(mip));
}

void ZrTreesRenderState::SetSamplerMaxAnisotropy(u32 sampler, u32 value)
{
    if (m_pkCache)
        m_pkCache->SetSamplerState(sampler, D3DSAMP_MAXANISOTROPY, value);
}

void ZrTreesRenderState::ResetDevice()
{
    if (!m_pkCache)
        return;
    for (u32 stage = 0; stage < 16; ++stage)
        m_pkCache->SetTexture(stage, nullptr);
    m_pkCache->SetVertexShader(nullptr);
    m_pkCache->SetPixelShader(nullptr);
    // The next mesh sends its own declaration again after the kit's vertex format, and its constants after the
    // kit's, which went to the device past the constant cache.
    m_pkCache->InvalidateShaderCache();
    if (EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache())
        constants->MarkAllDirty();
    RestoreStates();
}
