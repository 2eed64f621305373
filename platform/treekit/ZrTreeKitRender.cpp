// ZrTreeKitRender: draws culled forests through the Direct3D 9 device interface: trunks as flat-lit prisms, leaf
// cards and billboards as camera-facing alpha-tested quads. With its shaders ("Tree.hlsl") the vertices are world
// positions lit, swayed, fogged and shadowed by the programs; without them they are lit and projected here and the
// device only modulates the texture by the vertex colour (the formula is in ZrTreeKit.h).
#include "platform/d3d9/ZrD3D9.h"
#include "platform/treekit/ZrTreeKit.h"
#include "platform/treekit/ZrTreeKitRI.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace ZrTreeKit
{
namespace
{
std::atomic<IDirect3DDevice9*> s_pDevice{nullptr};

constexpr u32 FVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr float NEAR_W = 1e-3f;
// Direct3D 9's colour operation that blends its arguments by the vertex alpha.
constexpr u32 OP_BLEND_DIFFUSE_ALPHA = 12;

Vec3 Add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 Scale(const Vec3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Vec3 Normalise(const Vec3& a)
{
    float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? Scale(a, 1.0f / l) : a;
}
// Turned about z by the instance's rotation.
Vec3 Turn(const Vec3& v, float c, float s) { return {v.x * c - v.y * s, v.x * s + v.y * c, v.z}; }
u8 Channel(float v) { return static_cast<u8>(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255.0f)); }

// Through the program's state interface when one is bound, so its cache stays true; else to the device.
void RenderStateValue(IDirect3DDevice9* device, D3DRENDERSTATETYPE state, u32 value)
{
    if (CRenderState* s = GetRenderStateInterface())
        s->SetRenderStateValue(state, value);
    else
        device->SetRenderState(state, value);
}
void StageState(IDirect3DDevice9* device, u32 stage, D3DTEXTURESTAGESTATETYPE type, u32 value)
{
    if (CRenderState* s = GetRenderStateInterface())
        s->SetStageState(stage, type, value);
    else
        device->SetTextureStageState(stage, type, value);
}
} // namespace

void SetDevice(IDirect3DDevice9* device) { s_pDevice.store(device); }
IDirect3DDevice9* GetDevice() { return s_pDevice.load(); }

void CRenderState::SetPrograms(IDirect3DVertexShader9* vertex, IDirect3DPixelShader9* pixel,
                               IDirect3DVertexDeclaration9* declaration)
{
    if (IDirect3DDevice9* device = GetDevice()) {
        device->SetVertexDeclaration(declaration);
        device->SetVertexShader(vertex);
        device->SetPixelShader(pixel);
    }
}

IDirect3DTexture9* CreateWhiteTexture(IDirect3DDevice9* device)
{
    IDirect3DTexture9* white = nullptr;
    // A 9Ex device has no managed pool: there the texture is a dynamic one of the default pool.
    if (!device || (device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &white, nullptr) != D3D_OK &&
                    device->CreateTexture(1, 1, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &white,
                                          nullptr) != D3D_OK))
        return nullptr;
    D3DLOCKED_RECT locked{};
    if (white->LockRect(0, &locked, nullptr, 0) != D3D_OK) {
        white->Release();
        return nullptr;
    }
    const u32 texel = 0xFFFFFFFFu;
    std::memcpy(locked.pBits, &texel, 4);
    white->UnlockRect(0);
    return white;
}

float WindPhase(const Vec3& position) { return 0.31f * position.x + 0.17f * position.y; }

float WindAngle(float time)
{
    const float turns = WIND_FREQUENCY * time;
    return 6.2831855f * (turns - std::floor(turns));
}

// The two techniques of "Tree.hlsl", their constants, the vertex declaration and the white texture that stands
// for a missing one.
struct CForestRI::SShaders
{
    CShaderTechniqueDirectX9 m_kColour, m_kShadow;
    SShaderConstant m_kViewProjection, m_kLightDir, m_kAmbient, m_kDiffuse, m_kPartColour, m_kFog, m_kFogColour,
        m_kWind, m_kShadowInfo, m_kSplitMatrices, m_kSplitDistances, m_kShadowViewports, m_kDiffuseSampler;
    SShaderConstant m_kShadowViewProjection, m_kShadowWind, m_kShadowBias, m_kShadowSampler;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    IDirect3DTexture9* m_pWhite = nullptr;
    ~SShaders()
    {
        if (m_pDeclaration)
            m_pDeclaration->Release();
        if (m_pWhite)
            m_pWhite->Release();
    }
};

CForestRI::~CForestRI()
{
    for (STreeGraphics& tree : m_aTrees)
        for (IDirect3DBaseTexture9* texture : tree.m_apTextures)
            if (texture)
                texture->Release();
    if (m_pShaders) {
        m_pShaders->~SShaders();
        Free(m_pShaders);
    }
}

bool CForestRI::AreShadersLoaded() const
{
    return m_pShaders && m_pShaders->m_kColour.IsLoaded() && m_pShaders->m_kShadow.IsLoaded();
}

bool CForestRI::LoadShaders()
{
    if (m_pShaders) {
        m_pShaders->~SShaders();
        Free(m_pShaders);
        m_pShaders = nullptr;
    }
    IDirect3DDevice9* device = GetDevice();
    CShaderLoader* loader = GetShaderLoader();
    if (!device || !loader) {
        ReportError("CForestRI::LoadShaders, no device or shader loader");
        return false;
    }
    SShaders* shaders = new (Alloc(sizeof(SShaders))) SShaders;
    static const D3DVERTEXELEMENT9 FORMAT[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
        {0, 32, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
        D3DDECL_END()};
    static_assert(sizeof(SShaderVertex) == 40, "the declared tree vertex");
    bool ok = shaders->m_kColour.Load("Tree.hlsl", "TreeVertex", "TreePixel", loader, true) &&
              shaders->m_kShadow.Load("Tree.hlsl", "TreeShadowVertex", "TreeShadowPixel", loader, true) &&
              device->CreateVertexDeclaration(FORMAT, &shaders->m_pDeclaration) == D3D_OK &&
              (shaders->m_pWhite = CreateWhiteTexture(device)) != nullptr;
    if (ok) {
        const CShaderTechniqueDirectX9& c = shaders->m_kColour;
        // Every constant the formulas need must be read by the programs, else the file is not the one described.
        ok = c.GetConstant("g_mViewProjection", shaders->m_kViewProjection) &&
             c.GetConstant("g_vLightDir", shaders->m_kLightDir) && c.GetConstant("g_vAmbient", shaders->m_kAmbient) &&
             c.GetConstant("g_vDiffuse", shaders->m_kDiffuse) &&
             c.GetConstant("g_vPartColour", shaders->m_kPartColour) && c.GetConstant("g_vFog", shaders->m_kFog) &&
             c.GetConstant("g_vFogColour", shaders->m_kFogColour) && c.GetConstant("g_vWind", shaders->m_kWind) &&
             c.GetConstant("g_vShadow", shaders->m_kShadowInfo) &&
             c.GetConstant("g_amSplitMatrices", shaders->m_kSplitMatrices) &&
             c.GetConstant("g_vSplitDistances", shaders->m_kSplitDistances) &&
             c.GetConstant("g_avShadowViewports", shaders->m_kShadowViewports) &&
             c.GetConstant("samDiffuse", shaders->m_kDiffuseSampler);
        const CShaderTechniqueDirectX9& d = shaders->m_kShadow;
        ok = ok && d.GetConstant("g_mViewProjection", shaders->m_kShadowViewProjection) &&
             d.GetConstant("g_vWind", shaders->m_kShadowWind) && d.GetConstant("g_vShadow", shaders->m_kShadowBias) &&
             d.GetConstant("samDiffuse", shaders->m_kShadowSampler);
        if (!ok)
            ReportError("CForestRI::LoadShaders, 'Tree.hlsl' lacks a constant its techniques read");
    } else {
        ReportError("CForestRI::LoadShaders, 'Tree.hlsl' failed to load");
    }
    if (!ok) {
        shaders->~SShaders();
        Free(shaders);
        return false;
    }
    m_pShaders = shaders;
    return true;
}

void CForestRI::SetWind(float strength, const Vec3& direction)
{
    m_fWindStrength = std::min(std::max(strength, 0.0f), 1.0f);
    const float l = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (l > 0 && std::isfinite(l))
        m_vWindDirection = Scale(direction, 1.0f / l);
}

void CForestRI::BeginShadowMap(u32 slices, const float* matrices, const float* viewports, const float* distances,
                               float bias)
{
    m_uShadowSlices = std::min(slices, 4u);
    if (!matrices || !viewports || !distances)
        m_uShadowSlices = 0;
    std::memset(m_afShadowMatrices, 0, sizeof(m_afShadowMatrices));
    std::memset(m_afShadowViewports, 0, sizeof(m_afShadowViewports));
    for (float& d : m_afShadowDistances)
        d = 3.4028235e38f;
    for (u32 i = 0; i < m_uShadowSlices; ++i) {
        std::memcpy(m_afShadowMatrices + i * 16, matrices + i * 16, 64);
        std::memcpy(m_afShadowViewports + i * 4, viewports + i * 4, 16);
        // The last slice reaches to the end of the view whatever its distance says.
        if (i + 1 < m_uShadowSlices)
            m_afShadowDistances[i] = distances[i];
    }
    m_fShadowBias = bias;
}

bool CForestRI::InitTreeGraphics(const CCore* tree)
{
    if (!tree || !tree->IsLoaded()) {
        ReportError("InitTreeGraphics: no loaded tree");
        return false;
    }
    CTextureLoader* loader = GetTextureLoader();
    // A tree set up before a loader was installed takes the textures it still lacks.
    auto load = [&](STreeGraphics& graphics) {
        for (int layer = 0; layer < TEXTURE_COUNT; ++layer) {
            if (graphics.m_apTextures[layer])
                continue;
            CBasicFixedString<1024> path = tree->GetTexturePath(ETextureLayer(layer));
            if (loader && !path.empty())
                graphics.m_apTextures[layer] = loader->Load(path.c_str());
            if (graphics.m_apTextures[layer])
                graphics.m_apTextures[layer]->AddRef();
        }
    };
    for (STreeGraphics& graphics : m_aTrees)
        if (graphics.m_pTree == tree) {
            load(graphics);
            return true;
        }
    STreeGraphics graphics;
    graphics.m_pTree = tree;
    load(graphics);
    m_aTrees.push_back(graphics);
    return true;
}

const CForestRI::STreeGraphics* CForestRI::Find(const CCore* tree) const
{
    for (const STreeGraphics& graphics : m_aTrees)
        if (graphics.m_pTree == tree)
            return &graphics;
    return nullptr;
}

void CForestRI::SetFog(float start, float end, const float* colour)
{
    m_fFogStart = start;
    m_fFogEnd = end;
    for (int k = 0; k < 3; ++k)
        m_afFogColour[k] = std::min(std::max(colour[k], 0.0f), 1.0f);
    m_uFogColour = 0xFF000000u | u32(Channel(colour[0])) << 16 | u32(Channel(colour[1])) << 8 | u32(Channel(colour[2]));
}

bool CForestRI::StartRender()
{
    IDirect3DDevice9* device = GetDevice();
    if (!device) {
        ReportError("StartRender: no device");
        return false;
    }
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    m_fViewportX = float(viewport.X);
    m_fViewportY = float(viewport.Y);
    m_fViewportW = float(viewport.Width);
    m_fViewportH = float(viewport.Height);
    m_uDrawCalls = 0;
    CRenderState* state = GetRenderStateInterface();
    if (state) {
        state->SetVertexFormat(FVF);
    } else {
        device->SetFVF(FVF);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
    }
    RenderStateValue(device, D3DRS_LIGHTING, 0);
    RenderStateValue(device, D3DRS_FOGENABLE, 0);
    if (state) {
        state->SetDepthTesting(true);
        state->SetDepthMask(true);
        state->SetDepthFunction(D3DCMP_LESSEQUAL);
        state->SetBlending(false);
    } else {
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    StageState(device, 0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    StageState(device, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    StageState(device, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    StageState(device, 0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    StageState(device, 0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    if (m_fFogEnd > m_fFogStart) {
        RenderStateValue(device, D3DRS_TEXTUREFACTOR, m_uFogColour);
        StageState(device, 1, D3DTSS_COLOROP, OP_BLEND_DIFFUSE_ALPHA);
        StageState(device, 1, D3DTSS_COLORARG1, D3DTA_CURRENT);
        StageState(device, 1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        StageState(device, 1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        StageState(device, 1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
        StageState(device, 2, D3DTSS_COLOROP, D3DTOP_DISABLE);
    } else {
        StageState(device, 1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    }
    // Bound, the program chose the samplers' filters; unbound the kit samples its textures by texel.
    if (!state) {
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    }
    return true;
}

u32 CForestRI::Lit(const float* colour, const float* normal) const
{
    const SLightMaterial& m = m_kLight;
    Vec3 l = Normalise({-m.m_afDirection[0], -m.m_afDirection[1], -m.m_afDirection[2]});
    float nl = std::max(0.0f, normal[0] * l.x + normal[1] * l.y + normal[2] * l.z);
    u8 c[3];
    for (int k = 0; k < 3; ++k)
        c[k] = Channel(colour[k] * (m.m_afAmbient[k] + m.m_afDiffuse[k] * nl) * m.m_fLightScalar);
    return 0xFF000000u | u32(c[0]) << 16 | u32(c[1]) << 8 | u32(c[2]);
}

bool CForestRI::Quad(const CView& view, const Vec3* corners, u32 colour, const float* uv)
{
    // Corners 0..3 go round the quad; triangles (0, 1, 2) and (0, 2, 3).
    SVertex v[4];
    const float* m = view.GetComposite().m;
    for (int i = 0; i < 4; ++i) {
        const Vec3& p = corners[i];
        float clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = p.x * m[c] + p.y * m[4 + c] + p.z * m[8 + c] + m[12 + c];
        if (clip[3] <= NEAR_W)
            return false;
        float rhw = 1.0f / clip[3];
        // Direct3D 9's pixel centres lie on whole coordinates.
        v[i].x = m_fViewportX + (clip[0] * rhw * 0.5f + 0.5f) * m_fViewportW - 0.5f;
        v[i].y = m_fViewportY + (0.5f - clip[1] * rhw * 0.5f) * m_fViewportH - 0.5f;
        v[i].z = clip[2] * rhw;
        v[i].rhw = rhw;
        // The fog factor rides in the vertex alpha; the second stage blends towards the fog colour by it.
        u32 alpha = 255;
        if (m_fFogEnd > m_fFogStart) {
            const float f = std::min(std::max((m_fFogEnd - clip[3]) / (m_fFogEnd - m_fFogStart), 0.0f), 1.0f);
            alpha = u32(std::lround(f * 255.0f));
        }
        v[i].m_uColour = (colour & 0x00FFFFFFu) | alpha << 24;
        v[i].u = uv[i * 2];
        v[i].v = uv[i * 2 + 1];
    }
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        m_aVertices.push_back(v[i]);
    return true;
}

bool CForestRI::Flush(IDirect3DBaseTexture9* texture, bool alphaTest)
{
    if (m_aVertices.empty())
        return true;
    IDirect3DDevice9* device = GetDevice();
    // Cards face the camera whichever way round they were built; trunks cull their far side.
    const float reference = float(std::lround(std::min(std::max(m_fAlphaTest, 0.0f), 1.0f) * 255));
    if (CRenderState* state = GetRenderStateInterface()) {
        state->SetFaceCulling(alphaTest ? D3DCULL_NONE : D3DCULL_CCW);
        state->SetAlphaTesting(alphaTest);
        state->SetAlphaFunction(D3DCMP_GREATEREQUAL, reference);
    } else {
        device->SetRenderState(D3DRS_CULLMODE, alphaTest ? D3DCULL_NONE : D3DCULL_CCW);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest ? 1 : 0);
        device->SetRenderState(D3DRS_ALPHAREF, DWORD(reference));
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }
    if (CRenderState* state = GetRenderStateInterface())
        state->SetTexture(0, texture);
    else
        device->SetTexture(0, texture);
    StageState(device, 0, D3DTSS_COLOROP, texture ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
    HRESULT hr = device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(m_aVertices.size() / 3), m_aVertices.data(),
                                         sizeof(SVertex));
    ++m_uDrawCalls;
    m_aVertices.clear();
    if (hr != D3D_OK) {
        ReportError("DrawPrimitiveUP failed (0x%08X)", u32(hr));
        return false;
    }
    return true;
}

void CForestRI::ShaderQuad(const Vec3* corners, const float* normal, const float* uv, float reach, float phase)
{
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order)
        m_aShaderVertices.push_back({corners[i].x, corners[i].y, corners[i].z, normal[0], normal[1], normal[2],
                                     uv[i * 2], uv[i * 2 + 1], reach, phase});
}

bool CForestRI::FlushShaded(const CView& view, IDirect3DBaseTexture9* texture, bool alphaTest,
                            const float* partColour, bool casters)
{
    if (m_aShaderVertices.empty())
        return true;
    IDirect3DDevice9* device = GetDevice();
    SShaders& s = *m_pShaders;
    const CShaderTechniqueDirectX9& technique = casters ? s.m_kShadow : s.m_kColour;
    const float reference = float(std::lround(std::min(std::max(m_fAlphaTest, 0.0f), 1.0f) * 255));
    // Casters draw both faces of a trunk: the light may look at either.
    const u32 cull = alphaTest || casters ? D3DCULL_NONE : D3DCULL_CCW;
    IDirect3DBaseTexture9* bound = texture ? texture : s.m_pWhite;
    if (CRenderState* state = GetRenderStateInterface()) {
        state->SetFaceCulling(cull);
        state->SetAlphaTesting(alphaTest);
        state->SetAlphaFunction(D3DCMP_GREATEREQUAL, reference);
        state->SetTexture(0, bound);
        state->SetPrograms(technique.GetVertexShader(), technique.GetPixelShader(), s.m_pDeclaration);
    } else {
        device->SetRenderState(D3DRS_CULLMODE, cull);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest ? 1 : 0);
        device->SetRenderState(D3DRS_ALPHAREF, DWORD(reference));
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        device->SetTexture(0, bound);
        device->SetVertexDeclaration(s.m_pDeclaration);
        device->SetVertexShader(technique.GetVertexShader());
        device->SetPixelShader(technique.GetPixelShader());
    }
    const float wind[4] = {m_vWindDirection.x * m_fWindStrength, m_vWindDirection.y * m_fWindStrength,
                           m_vWindDirection.z * m_fWindStrength, WindAngle(m_fWindTime)};
    const float bias[4] = {0, m_fShadowBias, 0, 0};
    if (casters) {
        CShaderTechniqueDirectX9::SetMatrix(s.m_kShadowViewProjection, view.GetComposite());
        CShaderTechniqueDirectX9::SetFloat4(s.m_kShadowWind, wind);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kShadowBias, bias);
    } else {
        const SLightMaterial& m = m_kLight;
        const Vec3 l = Normalise({-m.m_afDirection[0], -m.m_afDirection[1], -m.m_afDirection[2]});
        const float light[4] = {l.x, l.y, l.z, 0};
        const float ambient[4] = {m.m_afAmbient[0], m.m_afAmbient[1], m.m_afAmbient[2], m.m_fLightScalar};
        const float diffuse[4] = {m.m_afDiffuse[0], m.m_afDiffuse[1], m.m_afDiffuse[2], 0};
        const float part[4] = {partColour[0], partColour[1], partColour[2], 1};
        const float fog[4] = {m_fFogStart, m_fFogEnd, m_fFogEnd > m_fFogStart ? 1.0f : 0.0f, 0};
        const float fogColour[4] = {m_afFogColour[0], m_afFogColour[1], m_afFogColour[2], 1};
        const float shadow[4] = {m_uShadowSlices > 0 ? 1.0f : 0.0f, m_fShadowBias, 0, 0};
        CShaderTechniqueDirectX9::SetMatrix(s.m_kViewProjection, view.GetComposite());
        CShaderTechniqueDirectX9::SetFloat4(s.m_kLightDir, light);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kAmbient, ambient);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kDiffuse, diffuse);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kPartColour, part);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kFog, fog);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kFogColour, fogColour);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kWind, wind);
        CShaderTechniqueDirectX9::SetFloat4(s.m_kShadowInfo, shadow);
        if (m_uShadowSlices > 0) {
            // The engine's matrices go as they are: register i holds row i, which a column-major HLSL matrix
            // read by mul(row vector, M) applies as the engine's M × column vector.
            CShaderTechniqueDirectX9::SetFloat4Array(s.m_kSplitMatrices, m_afShadowMatrices, 16);
            CShaderTechniqueDirectX9::SetFloat4(s.m_kSplitDistances, m_afShadowDistances);
            CShaderTechniqueDirectX9::SetFloat4Array(s.m_kShadowViewports, m_afShadowViewports, 4);
        }
    }
    HRESULT hr = device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, UINT(m_aShaderVertices.size() / 3),
                                         m_aShaderVertices.data(), sizeof(SShaderVertex));
    ++m_uDrawCalls;
    m_aShaderVertices.clear();
    if (hr != D3D_OK) {
        ReportError("DrawPrimitiveUP failed (0x%08X)", u32(hr));
        return false;
    }
    return true;
}

void CForestRI::BuildPart(EPart part, const CView& view, const SVisibleTree& entry, bool shaded, bool casters)
{
    const SModel& model = entry.m_pTree->GetModel();
    // The camera's right, up and forward axes are the view matrix's first three columns.
    const float* vm = view.GetView().m;
    const float white[3] = {1, 1, 1};
    if (part == PART_BRANCHES) {
        const u32 sides = model.m_uTrunkSides;
        const float rb = model.m_fTrunkBottomRadius, rt = model.m_fTrunkTopRadius, h = model.m_fTrunkHeight;
        const float tilt = h > 0 ? (rb - rt) / h : 0.0f;
        const float step = 6.2831855f / float(sides);
        for (const SVisibleInstance& v : entry.m_aInstances) {
            if (v.m_eLod != LOD_3D)
                continue;
            const CInstance& instance = v.m_kInstance;
            const float s = instance.GetScale(), turn = instance.GetRotationAngle();
            const float c = std::cos(turn), sn = std::sin(turn);
            for (u32 k = 0; k < sides; ++k) {
                // Face k faces angle k × step; its corners lie half a step either side.
                const float a = float(k) * step, a0 = a - step * 0.5f, a1 = a + step * 0.5f;
                Vec3 normal = Normalise(Turn({std::cos(a), std::sin(a), tilt}, c, sn));
                // Clockwise on screen seen from outside: the faces turned away are culled.
                Vec3 corners[4] = {{rb * std::cos(a1), rb * std::sin(a1), 0}, {rb * std::cos(a0), rb * std::sin(a0), 0},
                                   {rt * std::cos(a0), rt * std::sin(a0), h}, {rt * std::cos(a1), rt * std::sin(a1), h}};
                for (Vec3& p : corners)
                    p = Add(instance.GetPos(), Scale(Turn(p, c, sn), s));
                const float n[3] = {normal.x, normal.y, normal.z};
                const float uv[8] = {float(k + 1) / sides, 1, float(k) / sides, 1, float(k) / sides, 0,
                                     float(k + 1) / sides, 0};
                if (shaded)
                    ShaderQuad(corners, n, uv, 0.0f, 0.0f);
                else
                    Quad(view, corners, Lit(model.m_afTrunkColour, n), uv);
            }
        }
    } else if (part == PART_LEAF_CARDS) {
        const Vec3 right = Normalise({vm[0], vm[4], vm[8]}), up = Normalise({vm[1], vm[5], vm[9]});
        const Vec3 back = Normalise({-vm[2], -vm[6], -vm[10]});
        const float n[3] = {back.x, back.y, back.z};
        const u32 colour = shaded ? 0 : Lit(white, n);
        for (const SVisibleInstance& v : entry.m_aInstances) {
            if (v.m_eLod != LOD_3D)
                continue;
            const CInstance& instance = v.m_kInstance;
            const float s = instance.GetScale(), turn = instance.GetRotationAngle();
            const float c = std::cos(turn), sn = std::sin(turn);
            const float reach = model.m_fWindAmplitude * s, phase = WindPhase(instance.GetPos());
            for (const SLeafCard& card : model.m_aLeafCards) {
                const Vec3 centre = Add(instance.GetPos(), Scale(Turn(card.m_vCentre, c, sn), s));
                const float ca = std::cos(card.m_fAngle), sa = std::sin(card.m_fAngle);
                const Vec3 r = Scale(Add(Scale(right, ca), Scale(up, sa)), card.m_fHalfWidth * s);
                const Vec3 u = Scale(Add(Scale(right, -sa), Scale(up, ca)), card.m_fHalfHeight * s);
                const Vec3 corners[4] = {Add(Add(centre, Scale(r, -1)), Scale(u, -1)), Add(Add(centre, r), Scale(u, -1)),
                                         Add(Add(centre, r), u), Add(Add(centre, Scale(r, -1)), u)};
                const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
                if (shaded)
                    ShaderQuad(corners, n, uv, reach, phase);
                else
                    Quad(view, corners, colour, uv);
            }
        }
    } else if (!casters) {
        // Upright: the camera's right axis laid flat, world z up.
        Vec3 right = Normalise({vm[0], vm[4], 0});
        const Vec3 up{0, 0, 1};
        const float n[3] = {-right.y, right.x, 0};
        const u32 colour = shaded ? 0 : Lit(white, n);
        const float* e = model.m_afExtents;
        const float halfWidth = std::max(e[3] - e[0], e[4] - e[1]) * 0.5f;
        for (const SVisibleInstance& v : entry.m_aInstances) {
            if (v.m_eLod != LOD_BILLBOARD)
                continue;
            const float s = v.m_kInstance.GetScale();
            const Vec3 base = v.m_kInstance.GetPos();
            const Vec3 r = Scale(right, halfWidth * s);
            const Vec3 bottom = Add(base, Scale(up, e[2] * s)), top = Add(base, Scale(up, e[5] * s));
            const Vec3 corners[4] = {Add(bottom, Scale(r, -1)), Add(bottom, r), Add(top, r), Add(top, Scale(r, -1))};
            const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
            if (shaded)
                ShaderQuad(corners, n, uv, 0.0f, 0.0f);
            else
                Quad(view, corners, colour, uv);
        }
    }
}

bool CForestRI::RenderPart(EPart part, const CView& view, const CVisibleInstances& visible)
{
    if (!GetDevice())
        return false;
    const bool shaded = AreShadersLoaded();
    const ETextureLayer layers[3] = {TEXTURE_BARK, TEXTURE_LEAF, TEXTURE_BILLBOARD};
    const float white[3] = {1, 1, 1};
    bool ok = true;
    for (size_t t = 0; t < visible.GetTreeCount(); ++t) {
        const SVisibleTree& entry = visible.GetTree(t);
        const STreeGraphics* graphics = Find(entry.m_pTree);
        IDirect3DBaseTexture9* texture = graphics ? graphics->m_apTextures[layers[part]] : nullptr;
        BuildPart(part, view, entry, shaded, false);
        const bool alphaTest = part != PART_BRANCHES;
        if (shaded)
            ok = FlushShaded(view, texture, alphaTest,
                             part == PART_BRANCHES ? entry.m_pTree->GetModel().m_afTrunkColour : white, false) &&
                 ok;
        else
            ok = Flush(texture, alphaTest) && ok;
    }
    return ok;
}

bool CForestRI::RenderBranches(const CView& view, const CVisibleInstances& visible)
{
    return RenderPart(PART_BRANCHES, view, visible);
}

bool CForestRI::RenderLeafCards(const CView& view, const CVisibleInstances& visible)
{
    return RenderPart(PART_LEAF_CARDS, view, visible);
}

bool CForestRI::RenderBillboards(const CView& view, const CVisibleInstances& visible)
{
    return RenderPart(PART_BILLBOARDS, view, visible);
}

bool CForestRI::RenderShadowCasters(const CView& view, const CVisibleInstances& visible, float bias)
{
    if (!GetDevice() || !AreShadersLoaded()) {
        ReportError("CForestRI::RenderShadowCasters, the shaders are not loaded");
        return false;
    }
    const float saved = m_fShadowBias;
    m_fShadowBias = bias;
    const float white[3] = {1, 1, 1};
    bool ok = true;
    for (size_t t = 0; t < visible.GetTreeCount(); ++t) {
        const SVisibleTree& entry = visible.GetTree(t);
        const STreeGraphics* graphics = Find(entry.m_pTree);
        BuildPart(PART_BRANCHES, view, entry, true, true);
        ok = FlushShaded(view, graphics ? graphics->m_apTextures[TEXTURE_BARK] : nullptr, false, white, true) && ok;
        BuildPart(PART_LEAF_CARDS, view, entry, true, true);
        ok = FlushShaded(view, graphics ? graphics->m_apTextures[TEXTURE_LEAF] : nullptr, true, white, true) && ok;
    }
    m_fShadowBias = saved;
    return ok;
}
} // namespace ZrTreeKit
