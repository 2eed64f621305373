// EnDX9RenderStateCache: the compare-before-send tables, the published baseline, and the property conversions
// through fixed look-up tables.
#include "engine/dx9/EnDX9RenderStateCache.h"

#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnZBufferProperty.h"

#include <cstring>

namespace
{
u32 Bits(f32 f)
{
    u32 u;
    std::memcpy(&u, &f, 4);
    return u;
}

// Indexed by the alpha property's blend function.
const u32 ALPHA_BLEND[11] = {D3DBLEND_ONE, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, D3DBLEND_INVSRCCOLOR,
                             D3DBLEND_DESTCOLOR, D3DBLEND_INVDESTCOLOR, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA,
                             D3DBLEND_DESTALPHA, D3DBLEND_INVDESTALPHA, D3DBLEND_SRCALPHASAT};
const u32 ALPHA_TEST[8] = {D3DCMP_ALWAYS, D3DCMP_LESS, D3DCMP_EQUAL, D3DCMP_LESSEQUAL,
                           D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_NEVER};
const u32 STENCIL_FUNC[8] = {D3DCMP_NEVER, D3DCMP_LESS, D3DCMP_EQUAL, D3DCMP_LESSEQUAL,
                             D3DCMP_GREATER, D3DCMP_NOTEQUAL, D3DCMP_GREATEREQUAL, D3DCMP_ALWAYS};
const u32 STENCIL_OP[6] = {D3DSTENCILOP_KEEP, D3DSTENCILOP_ZERO, D3DSTENCILOP_REPLACE, D3DSTENCILOP_INCRSAT,
                           D3DSTENCILOP_DECRSAT, D3DSTENCILOP_INVERT};
// By draw mode (CCW_OR_BOTH, CCW, CW, BOTH) and the left-right swap.
const u32 CULL[4][2] = {{D3DCULL_CW, D3DCULL_CCW}, {D3DCULL_CW, D3DCULL_CCW}, {D3DCULL_CCW, D3DCULL_CW},
                        {D3DCULL_NONE, D3DCULL_NONE}};

struct Default
{
    u32 m_uState;
    u32 m_uValue;
};
// The 103 states of the baseline with their published defaults (ZENABLE follows the depth buffer).
const Default RENDER_DEFAULTS[] = {
    {7, 1}, {8, D3DFILL_SOLID}, {9, D3DSHADE_GOURAUD}, {14, 1}, {15, 0}, {16, 1}, {19, D3DBLEND_ONE},
    {20, D3DBLEND_ZERO}, {22, D3DCULL_CCW}, {23, D3DCMP_LESSEQUAL}, {24, 0}, {25, D3DCMP_ALWAYS}, {26, 0}, {27, 0},
    {28, 0}, {29, 0}, {34, 0}, {35, D3DFOG_NONE}, {36, 0}, {37, 0x3F800000}, {38, 0x3F800000}, {48, 0}, {52, 0},
    {53, D3DSTENCILOP_KEEP}, {54, D3DSTENCILOP_KEEP}, {55, D3DSTENCILOP_KEEP}, {56, D3DCMP_ALWAYS}, {57, 0},
    {58, 0xFFFFFFFF}, {59, 0xFFFFFFFF}, {60, 0xFFFFFFFF}, {128, 0}, {129, 0}, {130, 0}, {131, 0}, {132, 0}, {133, 0},
    {134, 0}, {135, 0}, {136, 1}, {137, 1}, {139, 0}, {140, D3DFOG_NONE}, {141, 1}, {142, 1}, {143, 0},
    {145, D3DMCS_COLOR1}, {146, D3DMCS_COLOR2}, {147, D3DMCS_MATERIAL}, {148, D3DMCS_MATERIAL}, {151, 0}, {152, 0},
    {154, 0x3F800000}, {155, 0x3F800000}, {156, 0}, {157, 0}, {158, 0x3F800000}, {159, 0}, {160, 0}, {161, 1},
    {162, 0xFFFFFFFF}, {163, 0}, {165, 0}, {166, 0x42800000}, {167, 0}, {168, 0x0F}, {170, 0}, {171, D3DBLENDOP_ADD},
    {172, 3}, {173, 1}, {174, 0}, {175, 0}, {176, 0}, {178, 0x3F800000}, {179, 0x3F800000}, {180, 0}, {181, 0},
    {182, 0x3F800000}, {183, 0}, {184, 0}, {185, 0}, {186, D3DSTENCILOP_KEEP}, {187, D3DSTENCILOP_KEEP},
    {188, D3DSTENCILOP_KEEP}, {189, D3DCMP_ALWAYS}, {190, 0x0F}, {191, 0x0F}, {192, 0x0F}, {193, 0xFFFFFFFF},
    {194, 0}, {195, 0}, {198, 0}, {199, 0}, {200, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0}, {205, 0}, {206, 0},
    {207, D3DBLEND_ONE}, {208, D3DBLEND_ZERO}, {209, D3DBLENDOP_ADD},
};
static_assert(sizeof(RENDER_DEFAULTS) / sizeof(RENDER_DEFAULTS[0]) == 103);
} // namespace

EnDX9RenderStateCache* EnDX9RenderStateCache::Create(IDirect3DDevice9* device, const D3DCAPS9& caps,
                                                     bool hasDepthBuffer)
{
    if (!device)
        return nullptr;
    EnDX9RenderStateCache* cache = new EnDX9RenderStateCache();
    device->AddRef();
    cache->m_pkDevice = device;
    const EnFogProperty* fog = static_cast<const EnFogProperty*>(EnPropertyState::GetDefault(EnProperty::FOG));
    if (fog) {
        cache->m_afFogColor[0] = fog->GetFogColor().m_fR;
        cache->m_afFogColor[1] = fog->GetFogColor().m_fG;
        cache->m_afFogColor[2] = fog->GetFogColor().m_fB;
    }
    cache->UpdateCaps(caps, hasDepthBuffer);
    return cache;
}

EnDX9RenderStateCache::~EnDX9RenderStateCache()
{
    for (auto& [property, record] : m_kMaterialRecords) {
        if (property->GetRendererData() == record)
            property->SetRendererData(nullptr);
        delete record;
    }
    m_kMaterialRecords.clear();
    m_pkMaterialRecord = nullptr;
    delete m_pkConstants;
    if (m_pkDevice)
        m_pkDevice->Release();
}

void EnDX9RenderStateCache::UpdateCaps(const D3DCAPS9& caps, bool hasDepthBuffer)
{
    m_kCaps = caps;
    m_uFlags = 0;
    if ((caps.RasterCaps & D3DPRASTERCAPS_FOGTABLE) && (caps.RasterCaps & D3DPRASTERCAPS_WFOG))
        m_uFlags |= 1;
    if (hasDepthBuffer)
        m_uFlags |= 2;
    if (caps.TextureAddressCaps & D3DPTADDRESSCAPS_BORDER)
        m_uFlags |= 4;
    m_uZEnableDefault = hasDepthBuffer ? 1 : 0;
    m_uStages = caps.MaxTextureBlendStages < STAGES ? caps.MaxTextureBlendStages : STAGES;
    m_uSamplers = caps.PixelShaderVersion >= D3DPS_VERSION(2, 0) ? SAMPLERS : m_uStages;
    // Pixel float registers by model: 224 from 3.0, 32 below, 8 for the 1.x models.
    const u32 pixelFloats = caps.PixelShaderVersion >= D3DPS_VERSION(3, 0)   ? 224
                            : caps.PixelShaderVersion >= D3DPS_VERSION(2, 0) ? 32
                                                                             : 8;
    const u32 vertexFloats = caps.MaxVertexShaderConst ? caps.MaxVertexShaderConst : 256;
    if (!m_pkConstants || m_pkConstants->GetCapacity(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT) != vertexFloats ||
        m_pkConstants->GetCapacity(EnDX9ShaderConstantCache::BANK_PIXEL_FLOAT) != pixelFloats) {
        delete m_pkConstants;
        m_pkConstants = new EnDX9ShaderConstantCache(vertexFloats, pixelFloats);
    } else {
        // A reset device holds none of the constants the cache skips as already sent.
        m_pkConstants->MarkAllDirty();
    }
    for (Pair& pair : m_akRender)
        pair = Pair();
    for (Pair& pair : m_akStage)
        pair = Pair();
    for (Pair& pair : m_akSampler)
        pair = Pair();
    m_uLiveStages = m_uLiveTextures = STAGES;
    InitRenderStates();
}

u32 EnDX9RenderStateCache::PackColor(f32 r, f32 g, f32 b)
{
    const u32 ur = u32(i32(r * 255.0f)) & 0xFF, ug = u32(i32(g * 255.0f)) & 0xFF, ub = u32(i32(b * 255.0f)) & 0xFF;
    return 0xFF000000u | (ur << 16) | (ug << 8) | ub;
}

void EnDX9RenderStateCache::SetRenderState(D3DRENDERSTATETYPE state, u32 value)
{
    if (u32(state) >= ZR_D3D_RENDER_STATE_COUNT || m_akRender[state].m_uCurrent == value)
        return;
    m_pkDevice->SetRenderState(state, value);
    m_akRender[state].m_uCurrent = value;
}

void EnDX9RenderStateCache::SetTextureStageState(u32 stage, D3DTEXTURESTAGESTATETYPE type, u32 value)
{
    if (stage >= STAGES || u32(type) >= ZR_D3D_STAGE_STATE_COUNT)
        return;
    Pair& pair = m_akStage[stage * ZR_D3D_STAGE_STATE_COUNT + type];
    if (pair.m_uCurrent == value)
        return;
    m_pkDevice->SetTextureStageState(stage, type, value);
    pair.m_uCurrent = value;
    m_uLiveStages = std::max(m_uLiveStages, stage + 1);
}

void EnDX9RenderStateCache::SetSamplerState(u32 sampler, D3DSAMPLERSTATETYPE type, u32 value)
{
    if (sampler >= SAMPLERS || u32(type) >= ZR_D3D_SAMPLER_STATE_COUNT)
        return;
    Pair& pair = m_akSampler[sampler * ZR_D3D_SAMPLER_STATE_COUNT + type];
    if (pair.m_uCurrent == value)
        return;
    m_pkDevice->SetSamplerState(sampler, type, value);
    pair.m_uCurrent = value;
}

void EnDX9RenderStateCache::SetTexture(u32 stage, IDirect3DBaseTexture9* texture)
{
    if (stage >= STAGES || m_apkTextures[stage] == texture)
        return;
    m_pkDevice->SetTexture(stage, texture);
    m_apkTextures[stage] = texture;
    if (texture) {
        m_uLiveStages = std::max(m_uLiveStages, stage + 1);
        m_uLiveTextures = std::max(m_uLiveTextures, stage + 1);
    }
}

void EnDX9RenderStateCache::SetVertexShader(IDirect3DVertexShader9* shader)
{
    if (m_pkVertexShader == shader)
        return;
    m_pkDevice->SetVertexShader(shader);
    m_pkVertexShader = shader;
}

void EnDX9RenderStateCache::SetPixelShader(IDirect3DPixelShader9* shader)
{
    if (m_pkPixelShader == shader)
        return;
    m_pkDevice->SetPixelShader(shader);
    m_pkPixelShader = shader;
}

void EnDX9RenderStateCache::SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    if (m_bDeclarationValid && m_pkDeclaration == declaration)
        return;
    m_pkDevice->SetVertexDeclaration(declaration);
    m_pkDeclaration = declaration;
    m_bDeclarationValid = true;
}

void EnDX9RenderStateCache::SetFVF(u32 fvf)
{
    if (fvf == 0 || (!m_bDeclarationValid && m_uLastFVF == fvf))
        return;
    m_bDeclarationValid = false;
    m_uLastFVF = fvf;
    m_pkDevice->SetFVF(fvf);
}

void EnDX9RenderStateCache::ForgetTexture(IDirect3DBaseTexture9* texture)
{
    for (u32 i = 0; i < STAGES; ++i)
        if (m_apkTextures[i] == texture) {
            m_apkTextures[i] = nullptr;
            m_pkDevice->SetTexture(i, nullptr);
        }
}

u32 EnDX9RenderStateCache::GetAlphaBlendFactor(u32 function)
{
    return function < 11 ? ALPHA_BLEND[function] : u32(D3DBLEND_ONE);
}

void EnDX9RenderStateCache::ForgetVertexDeclaration(IDirect3DVertexDeclaration9* declaration)
{
    if (m_bDeclarationValid && m_pkDeclaration == declaration) {
        m_pkDevice->SetVertexDeclaration(nullptr);
        m_pkDeclaration = nullptr;
    }
}

void EnDX9RenderStateCache::InitRenderStates()
{
    for (const Default& row : RENDER_DEFAULTS) {
        const u32 value = row.m_uState == D3DRS_ZENABLE ? m_uZEnableDefault : row.m_uValue;
        m_akRender[row.m_uState] = {value, value};
        m_pkDevice->SetRenderState(D3DRENDERSTATETYPE(row.m_uState), value);
    }
    m_pkVertexShader = nullptr;
    m_pkPixelShader = nullptr;
    m_pkDeclaration = nullptr;
    m_bDeclarationValid = false;
    for (u32 stage = 0; stage < m_uStages; ++stage) {
        const u32 values[][2] = {
            {D3DTSS_COLOROP, stage == 0 ? u32(D3DTOP_MODULATE) : u32(D3DTOP_DISABLE)},
            {D3DTSS_COLORARG1, D3DTA_TEXTURE}, {D3DTSS_COLORARG2, D3DTA_CURRENT},
            {D3DTSS_ALPHAOP, stage == 0 ? u32(D3DTOP_SELECTARG1) : u32(D3DTOP_DISABLE)},
            {D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {D3DTSS_ALPHAARG2, D3DTA_CURRENT}, {D3DTSS_BUMPENVMAT00, 0},
            {D3DTSS_BUMPENVMAT01, 0}, {D3DTSS_BUMPENVMAT10, 0}, {D3DTSS_BUMPENVMAT11, 0},
            {D3DTSS_TEXCOORDINDEX, stage}, {D3DTSS_BUMPENVLSCALE, 0}, {D3DTSS_BUMPENVLOFFSET, 0},
            {D3DTSS_TEXTURETRANSFORMFLAGS, 0}, {D3DTSS_COLORARG0, D3DTA_CURRENT}, {D3DTSS_ALPHAARG0, D3DTA_CURRENT},
            {D3DTSS_RESULTARG, D3DTA_CURRENT}, {D3DTSS_CONSTANT, 0}};
        for (const auto& v : values) {
            m_akStage[stage * ZR_D3D_STAGE_STATE_COUNT + v[0]] = {v[1], v[1]};
            m_pkDevice->SetTextureStageState(stage, D3DTEXTURESTAGESTATETYPE(v[0]), v[1]);
        }
    }
    for (u32 sampler = 0; sampler < m_uSamplers; ++sampler) {
        const u32 values[][2] = {{D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP},
                                 {D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP}, {D3DSAMP_BORDERCOLOR, 0},
                                 {D3DSAMP_MAGFILTER, D3DTEXF_POINT}, {D3DSAMP_MINFILTER, D3DTEXF_POINT},
                                 {D3DSAMP_MIPFILTER, D3DTEXF_NONE}, {D3DSAMP_MIPMAPLODBIAS, 0},
                                 {D3DSAMP_MAXMIPLEVEL, 0}, {D3DSAMP_MAXANISOTROPY, 1}, {D3DSAMP_SRGBTEXTURE, 0},
                                 {D3DSAMP_ELEMENTINDEX, 0}, {D3DSAMP_DMAPOFFSET, 256}};
        for (const auto& v : values) {
            m_akSampler[sampler * ZR_D3D_SAMPLER_STATE_COUNT + v[0]] = {v[1], v[1]};
            m_pkDevice->SetSamplerState(sampler, D3DSAMPLERSTATETYPE(v[0]), v[1]);
        }
    }
    for (IDirect3DBaseTexture9*& texture : m_apkTextures)
        texture = nullptr;
    // Of the device's stages only stage 0 is enabled now.
    m_uLiveStages = 1;
    m_uLiveTextures = 0;
    bool refreshed = false;
    const EnProperty* material = EnPropertyState::GetDefault(EnProperty::MATERIAL);
    m_kMaterialLock.Lock();
    m_pkMaterialRecord =
        material ? TakeMaterialRecord(*static_cast<const EnMaterialProperty*>(material), refreshed) : nullptr;
    m_bMaterialDirty = true;
    m_kMaterialLock.Unlock();
    SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    SetRenderState(D3DRS_SRCBLEND, ALPHA_BLEND[EnAlphaProperty::ALPHA_SRCALPHA]);
    SetRenderState(D3DRS_DESTBLEND, ALPHA_BLEND[EnAlphaProperty::ALPHA_INVSRCALPHA]);
    SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ALPHAREF, 0);
    SetRenderState(D3DRS_ZFUNC, D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetRenderState(D3DRS_DITHERENABLE, 0);
    SetRenderState(D3DRS_SPECULARENABLE, 0);
    SetRenderState(D3DRS_FOGENABLE, 0);
    SetRenderState(D3DRS_FOGTABLEMODE, IsTableFogUsable() ? D3DFOG_LINEAR : D3DFOG_NONE);
    SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    SetRenderState(D3DRS_FOGCOLOR, 0);
    SetRenderState(D3DRS_NORMALIZENORMALS, 1);
    SetRenderState(D3DRS_ZENABLE, 1);
    SetRenderState(D3DRS_COLORVERTEX, 1);
    const EnFogProperty* fog = static_cast<const EnFogProperty*>(EnPropertyState::GetDefault(EnProperty::FOG));
    if (fog) {
        m_afFogColor[0] = fog->GetFogColor().m_fR;
        m_afFogColor[1] = fog->GetFogColor().m_fG;
        m_afFogColor[2] = fog->GetFogColor().m_fB;
    }
    m_uFogColorPacked = PackColor(m_afFogColor[0], m_afFogColor[1], m_afFogColor[2]);
}

void EnDX9RenderStateCache::SaveRenderStates()
{
    for (Pair& pair : m_akRender)
        pair.m_uSaved = pair.m_uCurrent;
}

void EnDX9RenderStateCache::RestoreRenderStates()
{
    for (u32 i = 0; i < ZR_D3D_RENDER_STATE_COUNT; ++i) {
        Pair& pair = m_akRender[i];
        if (pair.m_uSaved != pair.m_uCurrent) {
            m_pkDevice->SetRenderState(D3DRENDERSTATETYPE(i), pair.m_uSaved);
            pair.m_uCurrent = pair.m_uSaved;
        }
    }
}

void EnDX9RenderStateCache::InvalidateShaderCache()
{
    m_pkVertexShader = nullptr;
    m_pkPixelShader = nullptr;
    m_pkDeclaration = nullptr;
    m_bDeclarationValid = false;
}

void EnDX9RenderStateCache::SetMaxFogValue(f32 value)
{
    if (value <= 0.0f)
        value = 0.00001f;
    m_fMaxFogValue = value;
    m_fFogMaxComplement = 1.0f / value - 1.0f;
}

void EnDX9RenderStateCache::ApplyPropertyState(const EnPropertyState& state)
{
    auto get = [&](u32 type) -> const EnProperty* {
        const EnProperty* p = state.GetProperty(type);
        return p ? p : EnPropertyState::GetDefault(type);
    };
    if (const EnProperty* p = get(EnProperty::WIREFRAME))
        SetRenderState(D3DRS_FILLMODE,
                       static_cast<const EnWireframeProperty*>(p)->GetWireframe() ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    if (const EnProperty* p = get(EnProperty::SHADE))
        SetRenderState(D3DRS_SHADEMODE,
                       static_cast<const EnShadeProperty*>(p)->GetSmooth() ? D3DSHADE_GOURAUD : D3DSHADE_FLAT);
    if (const EnProperty* p = get(EnProperty::ALPHA))
        ApplyAlpha(*static_cast<const EnAlphaProperty*>(p));
    if (const EnProperty* p = get(EnProperty::ZBUFFER))
        ApplyZBuffer(*static_cast<const EnZBufferProperty*>(p));
    if (const EnProperty* p = get(EnProperty::DITHER))
        SetRenderState(D3DRS_DITHERENABLE, static_cast<const EnDitherProperty*>(p)->GetDither() ? 1 : 0);
    if (const EnProperty* p = get(EnProperty::SPECULAR))
        SetRenderState(D3DRS_SPECULARENABLE, static_cast<const EnSpecularProperty*>(p)->GetSpecular() ? 1 : 0);
    if (const EnProperty* p = get(EnProperty::STENCIL))
        ApplyStencil(*static_cast<const EnStencilProperty*>(p));
    if (const EnProperty* p = get(EnProperty::MATERIAL))
        ApplyMaterial(*static_cast<const EnMaterialProperty*>(p));
    if (const EnProperty* p = get(EnProperty::FOG))
        ApplyFog(*static_cast<const EnFogProperty*>(p));
}

void EnDX9RenderStateCache::ApplyAlpha(const EnAlphaProperty& alpha)
{
    const u32 flags = alpha.GetFlags();
    if (flags & 1) {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        const u32 src = (flags >> 1) & 0xF, dst = (flags >> 5) & 0xF;
        SetRenderState(D3DRS_SRCBLEND, src < 11 ? ALPHA_BLEND[src] : D3DBLEND_ONE);
        SetRenderState(D3DRS_DESTBLEND, dst < 11 ? ALPHA_BLEND[dst] : D3DBLEND_ZERO);
    } else {
        SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    if (flags & 0x200) {
        SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        SetRenderState(D3DRS_ALPHAFUNC, ALPHA_TEST[(flags >> 10) & 7]);
        SetRenderState(D3DRS_ALPHAREF, alpha.GetTestRef());
    } else {
        SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    }
}

void EnDX9RenderStateCache::ApplyZBuffer(const EnZBufferProperty& zbuffer)
{
    const u32 flags = zbuffer.GetFlags();
    const bool test = (flags & 1) != 0, write = (flags & 2) != 0;
    SetRenderState(D3DRS_ZENABLE, test || write ? 1 : 0);
    const u32 function = (flags >> 2) & 0xF;
    SetRenderState(D3DRS_ZFUNC, test && function < 8 ? ALPHA_TEST[function] : D3DCMP_ALWAYS);
    SetRenderState(D3DRS_ZWRITEENABLE, write ? 1 : 0);
}

void EnDX9RenderStateCache::ApplyStencil(const EnStencilProperty& stencil)
{
    const u32 flags = stencil.GetFlags();
    if (flags & 1) {
        SetRenderState(D3DRS_STENCILENABLE, 1);
        const u32 function = (flags >> 12) & 0xF;
        SetRenderState(D3DRS_STENCILFUNC, function < 8 ? STENCIL_FUNC[function] : D3DCMP_ALWAYS);
        SetRenderState(D3DRS_STENCILREF, stencil.GetReference());
        SetRenderState(D3DRS_STENCILMASK, stencil.GetMask());
        const u32 fail = (flags >> 1) & 7, zfail = (flags >> 4) & 7, pass = (flags >> 7) & 7;
        SetRenderState(D3DRS_STENCILFAIL, fail < 6 ? STENCIL_OP[fail] : D3DSTENCILOP_KEEP);
        SetRenderState(D3DRS_STENCILZFAIL, zfail < 6 ? STENCIL_OP[zfail] : D3DSTENCILOP_KEEP);
        SetRenderState(D3DRS_STENCILPASS, pass < 6 ? STENCIL_OP[pass] : D3DSTENCILOP_KEEP);
    } else {
        SetRenderState(D3DRS_STENCILENABLE, 0);
    }
    SetRenderState(D3DRS_CULLMODE, CULL[(flags >> 10) & 3][m_uLeftRightSwap ? 1 : 0]);
}

void EnDX9RenderStateCache::ApplyFog(const EnFogProperty& fog)
{
    const u32 flags = fog.GetFlags();
    if (!(flags & 1)) {
        SetRenderState(D3DRS_FOGENABLE, 0);
        return;
    }
    SetRenderState(D3DRS_FOGENABLE, 1);
    const f32 d = m_fCameraRange * fog.GetDepth();
    SetRenderState(D3DRS_FOGDENSITY, Bits(1.0f / d));
    SetRenderState(D3DRS_FOGSTART, Bits(m_fCameraFar - d));
    SetRenderState(D3DRS_FOGEND, Bits(m_fCameraFar + m_fFogMaxComplement * d));
    const u32 function = (flags >> 1) & 3;
    if (function == 0) {
        if (IsTableFogUsable()) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 0);
    } else if (function == 1) {
        if (IsTableFogUsable()) {
            SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
            SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
        }
        SetRenderState(D3DRS_RANGEFOGENABLE, 1);
    } else {
        SetRenderState(D3DRS_FOGENABLE, 0);
    }
    const EnColor& c = fog.GetFogColor();
    if (c.m_fR != m_afFogColor[0] || c.m_fG != m_afFogColor[1] || c.m_fB != m_afFogColor[2]) {
        m_afFogColor[0] = c.m_fR;
        m_afFogColor[1] = c.m_fG;
        m_afFogColor[2] = c.m_fB;
        m_uFogColorPacked = PackColor(c.m_fR, c.m_fG, c.m_fB);
    }
    SetRenderState(D3DRS_FOGCOLOR, m_uFogColorPacked);
}

EnDX9RenderStateCache::MaterialRecord* EnDX9RenderStateCache::TakeMaterialRecord(const EnMaterialProperty& material,
                                                                                  bool& refreshed)
{
    auto* record = static_cast<MaterialRecord*>(material.GetRendererData());
    if (!record) {
        record = new MaterialRecord();
        material.SetRendererData(record);
        m_kMaterialRecords[&material] = record;
    }
    refreshed = record->m_uRevision != material.GetRevision();
    if (!refreshed)
        return record;
    D3DMATERIAL9& m = record->m_kMaterial;
    const f32 alpha = material.GetAlpha();
    m.Diffuse = {material.GetDiffuseColor().m_fR, material.GetDiffuseColor().m_fG, material.GetDiffuseColor().m_fB,
                 alpha};
    m.Ambient = {material.GetAmbientColor().m_fR, material.GetAmbientColor().m_fG, material.GetAmbientColor().m_fB,
                 alpha};
    m.Specular = {material.GetSpecularColor().m_fR, material.GetSpecularColor().m_fG,
                  material.GetSpecularColor().m_fB, alpha};
    m.Emissive = {material.GetEmittance().m_fR, material.GetEmittance().m_fG, material.GetEmittance().m_fB, alpha};
    m.Power = material.GetShineness();
    record->m_uRevision = material.GetRevision();
    return record;
}

void EnDX9RenderStateCache::ApplyMaterial(const EnMaterialProperty& material)
{
    bool refreshed = false;
    m_kMaterialLock.Lock();
    const MaterialRecord* record = TakeMaterialRecord(material, refreshed);
    if (refreshed || record != m_pkMaterialRecord) {
        m_pkMaterialRecord = record;
        m_bMaterialDirty = true;
    }
    if (m_bMaterialDirty) {
        m_pkDevice->SetMaterial(&record->m_kMaterial);
        m_bMaterialDirty = false;
    }
    m_kMaterialLock.Unlock();
}

void EnDX9RenderStateCache::ReleaseMaterialRecord(const EnMaterialProperty& material)
{
    m_kMaterialLock.Lock();
    auto* record = static_cast<MaterialRecord*>(material.GetRendererData());
    auto it = m_kMaterialRecords.find(&material);
    if (it == m_kMaterialRecords.end() || it->second != record) {
        m_kMaterialLock.Unlock();
        return; // not this cache's record
    }
    m_kMaterialRecords.erase(it);
    material.SetRendererData(nullptr);
    if (m_pkMaterialRecord == record) {
        m_pkMaterialRecord = nullptr;
        m_bMaterialDirty = true;
    }
    m_kMaterialLock.Unlock();
    delete record;
}

void EnDX9RenderStateCache::UpdateNormalizeNormals(f32 uniformScale)
{
    SetRenderState(D3DRS_NORMALIZENORMALS, uniformScale >= 0.99f && uniformScale <= 1.01f ? 0 : 1);
}
