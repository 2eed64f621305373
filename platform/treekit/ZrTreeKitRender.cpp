// ZrTreeKitRender: draws culled forests through the Direct3D 9 device interface: trunks as flat-lit prisms, leaf
// cards and billboards as camera-facing alpha-tested quads. Vertices are lit and projected here, so the device only
// modulates the texture by the vertex colour; the formula is in ZrTreeKit.h.
#include "platform/d3d9/ZrD3D9.h"
#include "platform/treekit/ZrTreeKit.h"

#include <algorithm>
#include <atomic>
#include <cmath>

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

CForestRI::~CForestRI()
{
    for (STreeGraphics& tree : m_aTrees)
        for (IDirect3DBaseTexture9* texture : tree.m_apTextures)
            if (texture)
                texture->Release();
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

bool CForestRI::RenderBranches(const CView& view, const CVisibleInstances& visible)
{
    if (!GetDevice())
        return false;
    bool ok = true;
    for (size_t t = 0; t < visible.GetTreeCount(); ++t) {
        const SVisibleTree& entry = visible.GetTree(t);
        const STreeGraphics* graphics = Find(entry.m_pTree);
        const SModel& model = entry.m_pTree->GetModel();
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
                Quad(view, corners, Lit(model.m_afTrunkColour, n), uv);
            }
        }
        ok = Flush(graphics ? graphics->m_apTextures[TEXTURE_BARK] : nullptr, false) && ok;
    }
    return ok;
}

bool CForestRI::RenderLeafCards(const CView& view, const CVisibleInstances& visible)
{
    if (!GetDevice())
        return false;
    // The camera's right, up and forward axes are the view matrix's first three columns.
    const float* vm = view.GetView().m;
    const Vec3 right = Normalise({vm[0], vm[4], vm[8]}), up = Normalise({vm[1], vm[5], vm[9]});
    const Vec3 back = Normalise({-vm[2], -vm[6], -vm[10]});
    const float n[3] = {back.x, back.y, back.z};
    const float white[3] = {1, 1, 1};
    const u32 colour = Lit(white, n);
    bool ok = true;
    for (size_t t = 0; t < visible.GetTreeCount(); ++t) {
        const SVisibleTree& entry = visible.GetTree(t);
        const STreeGraphics* graphics = Find(entry.m_pTree);
        const SModel& model = entry.m_pTree->GetModel();
        for (const SVisibleInstance& v : entry.m_aInstances) {
            if (v.m_eLod != LOD_3D)
                continue;
            const CInstance& instance = v.m_kInstance;
            const float s = instance.GetScale(), turn = instance.GetRotationAngle();
            const float c = std::cos(turn), sn = std::sin(turn);
            for (const SLeafCard& card : model.m_aLeafCards) {
                const Vec3 centre = Add(instance.GetPos(), Scale(Turn(card.m_vCentre, c, sn), s));
                const float ca = std::cos(card.m_fAngle), sa = std::sin(card.m_fAngle);
                const Vec3 r = Scale(Add(Scale(right, ca), Scale(up, sa)), card.m_fHalfWidth * s);
                const Vec3 u = Scale(Add(Scale(right, -sa), Scale(up, ca)), card.m_fHalfHeight * s);
                const Vec3 corners[4] = {Add(Add(centre, Scale(r, -1)), Scale(u, -1)), Add(Add(centre, r), Scale(u, -1)),
                                         Add(Add(centre, r), u), Add(Add(centre, Scale(r, -1)), u)};
                const float uv[8] = {0, 1, 1, 1, 1, 0, 0, 0};
                Quad(view, corners, colour, uv);
            }
        }
        ok = Flush(graphics ? graphics->m_apTextures[TEXTURE_LEAF] : nullptr, true) && ok;
    }
    return ok;
}

bool CForestRI::RenderBillboards(const CView& view, const CVisibleInstances& visible)
{
    if (!GetDevice())
        return false;
    const float* vm = view.GetView().m;
    // Upright: the camera's right axis laid flat, world z up.
    Vec3 right = Normalise({vm[0], vm[4], 0});
    const Vec3 up{0, 0, 1};
    const float n[3] = {-right.y, right.x, 0};
    const float white[3] = {1, 1, 1};
    const u32 colour = Lit(white, n);
    bool ok = true;
    for (size_t t = 0; t < visible.GetTreeCount(); ++t) {
        const SVisibleTree& entry = visible.GetTree(t);
        const STreeGraphics* graphics = Find(entry.m_pTree);
        const float* e = entry.m_pTree->GetModel().m_afExtents;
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
            Quad(view, corners, colour, uv);
        }
        ok = Flush(graphics ? graphics->m_apTextures[TEXTURE_BILLBOARD] : nullptr, true) && ok;
    }
    return ok;
}
} // namespace ZrTreeKit
