// ZrD3DXShader tests: D3DX's shader entry points (code blobs, constant tables, versions, semantics, refused texts
// and blobs) on the recording device, and compiled programs drawn by the OpenGL device alone and mixed with the
// fixed-function stages, pixels checked, and the GL calls a steady frame issues.
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DXEffect.h"
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
struct DeviceScope
{
    explicit DeviceScope(bool gl, u32 caps = ZR_D3D9_CAPS_SM3)
    {
        ZrD3D9ResetHooks();
        ZrD3D9GetHooks().m_eCapsProfile = caps;
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            m_bVideo = ZrPlatformVideoStart();
            ZrPlatformSetOpenGLWindows(true);
            if (m_bVideo)
                m_pWindow = ZrPlatformCreateWindow("shaders", 0, 0, 64, 64);
            ZrPlatformSetOpenGLWindows(false);
            ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_GL);
        }
        m_pD3D = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 64;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.BackBufferCount = 1;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.Windowed = 1;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        if (!gl || m_pWindow)
            m_pD3D->CreateDevice(0, D3DDEVTYPE_HAL, m_pWindow, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &m_pDevice);
    }
    ~DeviceScope()
    {
        if (m_pDevice)
            m_pDevice->Release();
        m_pD3D->Release();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        if (m_pWindow)
            ZrPlatformDestroyWindow(m_pWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
        ZrD3D9ResetHooks();
    }
    u32 Pixel(u32 x, u32 y)
    {
        IDirect3DSurface9* back = nullptr;
        m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        IDirect3DSurface9* copy = nullptr;
        m_pDevice->CreateOffscreenPlainSurface(64, 64, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
        m_pDevice->GetRenderTargetData(back, copy);
        D3DLOCKED_RECT locked;
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        u32 v;
        std::memcpy(&v, static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch) + x * 4, 4);
        copy->UnlockRect();
        copy->Release();
        back->Release();
        return v | 0xFF000000u;
    }
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
};

struct Compiled
{
    HRESULT m_hr = E_FAIL;
    std::vector<DWORD> m_kCode;
    std::string m_kErrors;
    ID3DXConstantTable* m_pTable = nullptr;
    ~Compiled()
    {
        if (m_pTable)
            m_pTable->Release();
    }
};

void Compile(const std::string& text, const char* profile, Compiled& out, DWORD flags = 0)
{
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const D3DXMACRO macros[] = {{"DIRECT3D", "1"}, {nullptr, nullptr}};
    // A record compiled into again lets its last table go.
    if (out.m_pTable) {
        out.m_pTable->Release();
        out.m_pTable = nullptr;
    }
    out.m_hr = D3DXCompileShader(text.c_str(), UINT(text.size()), macros, nullptr, "Main", profile, flags, &code,
                                 &errors, &out.m_pTable);
    if (code) {
        const DWORD* words = static_cast<const DWORD*>(code->GetBufferPointer());
        out.m_kCode.assign(words, words + code->GetBufferSize() / 4);
        code->Release();
    }
    if (errors) {
        out.m_kErrors = static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
    }
}

const char* const VERTEX_PROGRAM = R"(
float4x4 g_WorldViewProj;
float4 g_Unused;
struct Out { float4 Pos : POSITION; float4 Color : COLOR0; float2 UV : TEXCOORD0; };
Out Main(float4 Pos : POSITION, float4 Color : COLOR0, float2 UV : TEXCOORD0)
{
    Out o;
    o.Pos = mul(Pos, g_WorldViewProj);
    o.Color = Color;
    o.UV = UV;
    return o;
}
)";

const char* const PIXEL_PROGRAM = R"(
float4 g_Tint;
sampler2D g_Base;
float4 Main(float4 Color : COLOR0, float2 UV : TEXCOORD0) : COLOR0
{
    return tex2D(g_Base, UV) * Color * g_Tint;
}
)";
} // namespace

TEST(ZrD3DXShaderTest, BlobsRoundTripThroughTheReaders)
{
    Compiled vs;
    Compile(VERTEX_PROGRAM, "vs_3_0", vs);
    ASSERT_EQ(D3D_OK, vs.m_hr) << vs.m_kErrors;
    EXPECT_EQ(0xFFFE0300u, D3DXGetShaderVersion(vs.m_kCode.data()));
    EXPECT_EQ(0x0000FFFFu, vs.m_kCode.back());
    ASSERT_NE(nullptr, vs.m_pTable);
    D3DXCONSTANTTABLE_DESC desc;
    ASSERT_EQ(D3D_OK, vs.m_pTable->GetDesc(&desc));
    EXPECT_EQ(1u, desc.Constants) << "the unread constant is not in the table";
    D3DXHANDLE handle = vs.m_pTable->GetConstantByName(nullptr, "g_WorldViewProj");
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(handle, vs.m_pTable->GetConstant(nullptr, 0));
    EXPECT_EQ(nullptr, vs.m_pTable->GetConstantByName(nullptr, "g_Unused"));
    D3DXCONSTANT_DESC c;
    UINT count = 0;
    ASSERT_EQ(D3D_OK, vs.m_pTable->GetConstantDesc(handle, &c, &count));
    EXPECT_EQ(D3DXRS_FLOAT4, c.RegisterSet);
    EXPECT_EQ(0u, c.RegisterIndex);
    EXPECT_EQ(4u, c.RegisterCount);
    EXPECT_EQ(D3DXPC_MATRIX_COLUMNS, c.Class);
    // The same table read back from the code alone.
    ID3DXConstantTable* again = nullptr;
    ASSERT_EQ(D3D_OK, D3DXGetShaderConstantTable(vs.m_kCode.data(), &again));
    ASSERT_EQ(D3D_OK, again->GetConstantDesc("g_WorldViewProj", &c, &count));
    EXPECT_EQ(4u, c.RegisterCount);
    again->Release();
    D3DXSEMANTIC semantics[8];
    UINT n = 0;
    ASSERT_EQ(D3D_OK, D3DXGetShaderInputSemantics(vs.m_kCode.data(), semantics, &n));
    ASSERT_EQ(3u, n);
    EXPECT_EQ(u32(D3DDECLUSAGE_POSITION), semantics[0].Usage);
    EXPECT_EQ(u32(D3DDECLUSAGE_COLOR), semantics[1].Usage);
    EXPECT_EQ(u32(D3DDECLUSAGE_TEXCOORD), semantics[2].Usage);

    Compiled ps;
    Compile(PIXEL_PROGRAM, "ps_2_0", ps);
    ASSERT_EQ(D3D_OK, ps.m_hr) << ps.m_kErrors;
    EXPECT_EQ(0xFFFF0200u, D3DXGetShaderVersion(ps.m_kCode.data()));
    ASSERT_EQ(D3D_OK, ps.m_pTable->GetConstantDesc("g_Base", &c, &count));
    EXPECT_EQ(D3DXRS_SAMPLER, c.RegisterSet);
    EXPECT_EQ(0u, c.RegisterIndex);
}

namespace
{
// A program the device takes, and the same blob damaged, which it refuses.
void RefusesDamagedBlobs(IDirect3DDevice9* device, Compiled& k)
{
    Compile(VERTEX_PROGRAM, "vs_3_0", k);
    ASSERT_EQ(D3D_OK, k.m_hr);
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexShader(k.m_kCode.data(), &shader));
    shader->Release();
    // A vertex blob is no pixel shader; a blob of another chunk version, with a damaged profile or a SPIR-V count
    // beyond its end is refused.
    IDirect3DPixelShader9* pixel = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL, device->CreatePixelShader(k.m_kCode.data(), &pixel));
    struct Damage
    {
        size_t uWord;
        DWORD uValue;
    };
    const Damage DAMAGES[] = {{3, 2}, {5, 0x7FFFFFFF}, {8, 0xFFFFFFF0u}};
    for (const Damage& d : DAMAGES) {
        std::vector<DWORD> bad = k.m_kCode;
        bad[d.uWord] = d.uValue;
        EXPECT_EQ(D3DERR_INVALIDCALL, device->CreateVertexShader(bad.data(), &shader)) << d.uWord;
    }
    const DWORD noEnd[] = {0xFFFE0300u, 0x0000FFFEu};
    EXPECT_EQ(0u, ZrD3DXShaderBlobLength(reinterpret_cast<const u32*>(noEnd), 2));
}
} // namespace

TEST(ZrD3DXShaderTest, RefusedTextsAndBlobs)
{
    Compiled k;
    Compile("float4 Main() : COLOR0 { return float4(1, 1 1, 1); }", "ps_2_0", k);
    EXPECT_EQ(E_FAIL, k.m_hr);
    EXPECT_NE(std::string::npos, k.m_kErrors.find("ERROR")) << k.m_kErrors;
    EXPECT_TRUE(k.m_kCode.empty());
    Compile("float4 Main() : COLOR0 { return 1; }", "ps_9_9", k);
    EXPECT_EQ(E_FAIL, k.m_hr);

    for (const bool gl : {false, true}) {
        DeviceScope scope(gl);
        ASSERT_NE(nullptr, scope.m_pDevice) << gl;
        RefusesDamagedBlobs(scope.m_pDevice, k);
    }
    DeviceScope scope(false);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DVertexShader9* shader = nullptr;
    // Assembly keeps its text: the recording device accepts it.
    ID3DXBuffer* code = nullptr;
    const char* assembly = "vs_2_0\ndcl_position v0\nmov oPos, v0\n";
    ASSERT_EQ(D3D_OK, D3DXAssembleShader(assembly, UINT(std::strlen(assembly)), nullptr, nullptr, 0, &code, nullptr));
    EXPECT_EQ(0xFFFE0200u, D3DXGetShaderVersion(static_cast<const DWORD*>(code->GetBufferPointer())));
    EXPECT_EQ(D3D_OK, scope.m_pDevice->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()), &shader));
    shader->Release();
    code->Release();
}

TEST(ZrD3DXShaderTest, ProfilesFollowTheCaps)
{
    for (const bool gl : {false, true}) {
        {
            DeviceScope scope(gl);
            ASSERT_NE(nullptr, scope.m_pDevice) << gl;
            EXPECT_STREQ("vs_3_0", D3DXGetVertexShaderProfile(scope.m_pDevice)) << gl;
            EXPECT_STREQ("ps_3_0", D3DXGetPixelShaderProfile(scope.m_pDevice)) << gl;
        }
        DeviceScope scope(gl, ZR_D3D9_CAPS_PS14);
        ASSERT_NE(nullptr, scope.m_pDevice) << gl;
        EXPECT_STREQ("vs_1_1", D3DXGetVertexShaderProfile(scope.m_pDevice)) << gl;
        EXPECT_STREQ("ps_1_4", D3DXGetPixelShaderProfile(scope.m_pDevice)) << gl;
    }
}

namespace
{
struct Vertex
{
    float x, y, z;
    D3DCOLOR c;
    float u, v;
};
const D3DVERTEXELEMENT9 ELEMENTS[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                      {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                      {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                      D3DDECL_END()};

// A quad over the left half of the target, in clip space under the identity, from a vertex buffer.
void DrawHalfQuad(IDirect3DDevice9* device, D3DCOLOR color)
{
    const Vertex quad[4] = {{-1, 1, 0.5f, color, 0, 0}, {0, 1, 0.5f, color, 1, 0}, {-1, -1, 0.5f, color, 0, 1},
                            {0, -1, 0.5f, color, 1, 1}};
    IDirect3DVertexBuffer9* buffer = nullptr;
    device->CreateVertexBuffer(sizeof(quad), 0, 0, D3DPOOL_MANAGED, &buffer, nullptr);
    void* bytes = nullptr;
    buffer->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, quad, sizeof(quad));
    buffer->Unlock();
    device->SetStreamSource(0, buffer, 0, sizeof(Vertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    device->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
}

// The compiled pair of the two programs above, their declaration and a 1 x 1 texture of one colour (sampling anywhere
// gives it); released when it goes.
struct CompiledPair
{
    static constexpr u32 TEXEL = 0xFF80FF40u;
    bool Make(IDirect3DDevice9* device)
    {
        Compiled vsCode, psCode;
        Compile(VERTEX_PROGRAM, "vs_3_0", vsCode);
        Compile(PIXEL_PROGRAM, "ps_2_0", psCode);
        if (vsCode.m_hr != D3D_OK || psCode.m_hr != D3D_OK ||
            device->CreateVertexShader(vsCode.m_kCode.data(), &m_pVs) != D3D_OK ||
            device->CreatePixelShader(psCode.m_kCode.data(), &m_pPs) != D3D_OK ||
            device->CreateVertexDeclaration(ELEMENTS, &m_pDeclaration) != D3D_OK ||
            device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pTexture, nullptr) != D3D_OK)
            return false;
        D3DLOCKED_RECT locked;
        m_pTexture->LockRect(0, &locked, nullptr, 0);
        std::memcpy(locked.pBits, &TEXEL, 4);
        m_pTexture->UnlockRect(0);
        return true;
    }
    ~CompiledPair()
    {
        for (IUnknown* object : {static_cast<IUnknown*>(m_pDeclaration), static_cast<IUnknown*>(m_pTexture),
                                 static_cast<IUnknown*>(m_pVs), static_cast<IUnknown*>(m_pPs)})
            if (object)
                object->Release();
    }
    IDirect3DVertexShader9* m_pVs = nullptr;
    IDirect3DPixelShader9* m_pPs = nullptr;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    IDirect3DTexture9* m_pTexture = nullptr;
};
} // namespace

// The compiled pair draws with its constants, sampler and attributes; each side mixes with the fixed-function one.
TEST(ZrD3DXShaderTest, OpenGLDeviceRunsCompiledPrograms)
{
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    CompiledPair pair;
    ASSERT_TRUE(pair.Make(device));
    IDirect3DVertexShader9* vs = pair.m_pVs;
    IDirect3DPixelShader9* ps = pair.m_pPs;
    IDirect3DVertexDeclaration9* declaration = pair.m_pDeclaration;
    IDirect3DTexture9* texture = pair.m_pTexture;

    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetVertexDeclaration(declaration);
    device->SetTexture(0, texture);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetVertexShaderConstantF(0, identity, 4);
    const float tint[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    device->SetPixelShaderConstantF(0, tint, 1);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    DrawHalfQuad(device, 0xFFFFFFFFu);
    // texel (0x80, 0xFF, 0x40) × white × tint (0.5, 1, 1)
    const u32 left = scope.Pixel(16, 32), right = scope.Pixel(48, 32);
    EXPECT_NEAR(0x40, int((left >> 16) & 0xFF), 1);
    EXPECT_EQ(0xFFu, (left >> 8) & 0xFF);
    EXPECT_NEAR(0x40, int(left & 0xFF), 1);
    EXPECT_EQ(0xFF000000u, right) << "the quad covers the left half only";
    // The constant drives the transform: a translation by one moves the quad to the right half.
    const float moved[16] = {1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; // column-major rows as registers
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetVertexShaderConstantF(0, moved, 4);
    DrawHalfQuad(device, 0xFFFFFFFFu);
    EXPECT_EQ(0xFF000000u, scope.Pixel(16, 32));
    EXPECT_NEAR(0x40, int((scope.Pixel(48, 32) >> 16) & 0xFF), 1);

    // Programmable vertex stage with the fixed pixel stages: stage 0 selects the diffuse colour.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetVertexShaderConstantF(0, identity, 4);
    device->SetPixelShader(nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    DrawHalfQuad(device, 0xFF2060A0u);
    EXPECT_EQ(0xFF2060A0u, scope.Pixel(16, 32));
    // Fixed vertex stages with the pixel program: the colour arrives by its semantic.
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(ps);
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(identity));
    DrawHalfQuad(device, 0xFF808080u);
    const u32 mixed = scope.Pixel(16, 32);
    EXPECT_NEAR(0x20, int((mixed >> 16) & 0xFF), 2);
    EXPECT_NEAR(0x80, int((mixed >> 8) & 0xFF), 2);
    device->EndScene();

    // Assembled programs do not run here.
    ID3DXBuffer* code = nullptr;
    const char* assembly = "ps_2_0\nmov oC0, c0\n";
    ASSERT_EQ(D3D_OK, D3DXAssembleShader(assembly, UINT(std::strlen(assembly)), nullptr, nullptr, 0, &code, nullptr));
    IDirect3DPixelShader9* refused = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL,
              device->CreatePixelShader(static_cast<const DWORD*>(code->GetBufferPointer()), &refused));
    code->Release();
    device->SetVertexDeclaration(nullptr);
}

namespace
{
const char* const TWO_SAMPLER_PROGRAM = R"(
sampler2D g_First;
sampler2D g_Second;
float4 Main(float4 Color : COLOR0, float2 UV : TEXCOORD0) : COLOR0
{
    return float4(tex2D(g_First, UV).r, tex2D(g_Second, UV).g, 0.0, 1.0);
}
)";
} // namespace

// Two textures first drawn together, each on its own stage: each sampler reads its own. Uploading a texture at its
// first draw bound it on whichever unit was active, the one the draw's earlier sampler had just taken, so both
// samplers read the later texture (a shirt's decal drew over its base map too).
TEST(ZrD3DXShaderTest, TwoTexturesFirstDrawnTogetherEachReachTheirOwnSampler)
{
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    CompiledPair pair;
    ASSERT_TRUE(pair.Make(device));
    Compiled psCode;
    Compile(TWO_SAMPLER_PROGRAM, "ps_2_0", psCode);
    ASSERT_EQ(D3D_OK, psCode.m_hr) << psCode.m_kErrors;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(D3D_OK, device->CreatePixelShader(psCode.m_kCode.data(), &ps));
    // The first texture red, the second green, neither drawn before.
    IDirect3DTexture9* textures[2] = {};
    const u32 texels[2] = {0xFFFF0000u, 0xFF00FF00u};
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_EQ(D3D_OK, device->CreateTexture(1, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[i], nullptr));
        D3DLOCKED_RECT locked;
        textures[i]->LockRect(0, &locked, nullptr, 0);
        std::memcpy(locked.pBits, &texels[i], 4);
        textures[i]->UnlockRect(0);
    }
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetVertexDeclaration(pair.m_pDeclaration);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetVertexShaderConstantF(0, identity, 4);
    device->SetVertexShader(pair.m_pVs);
    device->SetPixelShader(ps);
    device->SetTexture(0, textures[0]);
    device->SetTexture(1, textures[1]);
    DrawHalfQuad(device, 0xFFFFFFFFu);
    EXPECT_EQ(0xFFFFFF00u, scope.Pixel(16, 32)) << "red from the first texture, green from the second";
    // A new upload of the second while the first stays: still each its own.
    const u32 blue = 0xFF0000FFu;
    D3DLOCKED_RECT locked;
    textures[1]->LockRect(0, &locked, nullptr, 0);
    std::memcpy(locked.pBits, &blue, 4);
    textures[1]->UnlockRect(0);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    DrawHalfQuad(device, 0xFFFFFFFFu);
    EXPECT_EQ(0xFFFF0000u, scope.Pixel(16, 32)) << "red from the first, no green from the blue second";
    device->EndScene();
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    device->SetPixelShader(nullptr);
    device->SetVertexShader(nullptr);
    device->SetVertexDeclaration(nullptr);
    for (IDirect3DTexture9* texture : textures)
        texture->Release();
    ps->Release();
}

namespace
{
// The GL calls counted since the last clear: all of them, the redundant state calls among them and those of one name.
struct GlCalls
{
    u32 m_uAll = 0, m_uRedundant = 0;
    std::string m_strRedundant;
    u32 Of(const char* name) const
    {
        for (u32 i = 0; i < m_uKinds; ++i)
            if (std::strcmp(m_akCounts[i].m_pName, name) == 0)
                return m_akCounts[i].m_uCalls;
        return 0;
    }
    u32 RedundantOf(const char* name) const
    {
        for (u32 i = 0; i < m_uKinds; ++i)
            if (std::strcmp(m_akCounts[i].m_pName, name) == 0)
                return m_akCounts[i].m_uRedundant;
        return 0;
    }
    ZrD3D9GLCallCount m_akCounts[128];
    u32 m_uKinds = 0;
};
GlCalls ReadGlCalls()
{
    GlCalls calls;
    calls.m_uKinds = ZrD3D9GetGLCallCounts(calls.m_akCounts, 128);
    for (u32 i = 0; i < calls.m_uKinds; ++i) {
        calls.m_uAll += calls.m_akCounts[i].m_uCalls;
        calls.m_uRedundant += calls.m_akCounts[i].m_uRedundant;
        if (calls.m_akCounts[i].m_uRedundant)
            calls.m_strRedundant += std::string(calls.m_akCounts[i].m_pName) + " ";
    }
    return calls;
}
IDirect3DVertexBuffer9* QuadBuffer(IDirect3DDevice9* device, float left, D3DCOLOR color)
{
    const Vertex quad[4] = {{left, 1, 0.5f, color, 0, 0}, {left + 1, 1, 0.5f, color, 1, 0},
                            {left, -1, 0.5f, color, 0, 1}, {left + 1, -1, 0.5f, color, 1, 1}};
    IDirect3DVertexBuffer9* buffer = nullptr;
    device->CreateVertexBuffer(sizeof(quad), 0, 0, D3DPOOL_MANAGED, &buffer, nullptr);
    void* bytes = nullptr;
    buffer->Lock(0, 0, &bytes, 0);
    std::memcpy(bytes, quad, sizeof(quad));
    buffer->Unlock();
    return buffer;
}
} // namespace

// The OpenGL device keeps a shadow of what GL holds: a steady frame (programs and fixed-function stages, two
// vertex layouts, blending on and off, a texture, constants) issues no state call GL already holds, asked of GL
// itself, and draws the same pixels; an unchanged second draw is one GL call, a changed register one upload.
TEST(ZrD3DXShaderTest, ASteadyFrameOnTheOpenGLDeviceIssuesNoRedundantStateCall)
{
    if (!ZrD3D9GLCountsCalls())
        GTEST_SKIP() << "built without BTV_GL_CALL_COUNTS";
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    CompiledPair pair;
    ASSERT_TRUE(pair.Make(device));
    IDirect3DVertexShader9* vs = pair.m_pVs;
    IDirect3DPixelShader9* ps = pair.m_pPs;
    IDirect3DVertexDeclaration9* declaration = pair.m_pDeclaration;
    IDirect3DTexture9* texture = pair.m_pTexture;
    IDirect3DVertexBuffer9* left = QuadBuffer(device, -1, 0xFFFFFFFFu);
    IDirect3DVertexBuffer9* right = QuadBuffer(device, 0, 0xFFFFFFFFu);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float tint[4] = {0.5f, 1.0f, 1.0f, 1.0f};
    const float dim[4] = {1.0f, 0.5f, 0.5f, 0.5f};
    struct Rhw
    {
        float x, y, z, rhw;
        D3DCOLOR c;
    };
    const Rhw strip[4] = {{0, 0, 0, 1, 0xFF2060A0u}, {64, 0, 0, 1, 0xFF2060A0u}, {0, 8, 0, 1, 0xFF2060A0u},
                          {64, 8, 0, 1, 0xFF2060A0u}};
    auto frame = [&] {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_LIGHTING, 0);
        device->SetRenderState(D3DRS_ZENABLE, 1);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetVertexDeclaration(declaration);
        device->SetTexture(0, texture);
        device->SetVertexShaderConstantF(0, identity, 4);
        device->SetPixelShaderConstantF(0, tint, 1);
        device->SetVertexShader(vs);
        device->SetPixelShader(ps);
        device->SetStreamSource(0, left, 0, sizeof(Vertex));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        // The right half: another buffer, another tint, blended over the cleared black.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetPixelShaderConstantF(0, dim, 1);
        device->SetStreamSource(0, right, 0, sizeof(Vertex));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        // A fixed-function strip over the top rows from the program's memory.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        device->SetRenderState(D3DRS_ZENABLE, 0);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        device->SetTexture(0, nullptr);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(Rhw));
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        return std::vector<u32>{scope.Pixel(16, 32), scope.Pixel(48, 32), scope.Pixel(32, 4)};
    };
    // A new context's first frame: it holds GL's initial values (no texture on its units, attributes zero with w
    // one, capabilities off, the depth, blend, face and mask defaults), so no default is sent again; only the
    // viewport and scissor, the window's size at first, are not known before the first frame sets them.
    ZrD3D9ClearGLCallCounts();
    ZrD3D9CheckGLRedundancy(true);
    const std::vector<u32> first = frame();
    ZrD3D9CheckGLRedundancy(false);
    {
        const GlCalls calls = ReadGlCalls();
        for (const char* kind : {"glBindTexture", "glBindSampler", "glActiveTexture", "glVertexAttrib4f"})
            EXPECT_EQ(0u, calls.RedundantOf(kind)) << kind;
        for (u32 i = 0; i < calls.m_uKinds; ++i)
            if (std::strcmp(calls.m_akCounts[i].m_pName, "glViewport") != 0 &&
                std::strcmp(calls.m_akCounts[i].m_pName, "glScissor") != 0) {
                EXPECT_EQ(0u, calls.m_akCounts[i].m_uRedundant) << calls.m_akCounts[i].m_pName;
            }
        // The fixed-function strip reads attributes it has no data for, whose values GL already holds.
        EXPECT_EQ(0u, calls.Of("glVertexAttrib4f"));
    }
    // texel (0x80, 0xFF, 0x40) x tint (0.5, 1, 1); x dim (1, 0.5, 0.5) at alpha 0.5 over black; the strip's colour.
    EXPECT_NEAR(0x40, int((first[0] >> 16) & 0xFF), 1);
    EXPECT_EQ(0xFFu, (first[0] >> 8) & 0xFF);
    EXPECT_NEAR(0x40, int((first[1] >> 16) & 0xFF), 2);
    EXPECT_NEAR(0x40, int((first[1] >> 8) & 0xFF), 2);
    EXPECT_NEAR(0x10, int(first[1] & 0xFF), 2);
    EXPECT_EQ(0x2060A0u, first[2] & 0xFFFFFFu);

    for (int round = 0; round < 2; ++round) {
        ZrD3D9ClearGLCallCounts();
        ZrD3D9CheckGLRedundancy(true);
        const std::vector<u32> again = frame();
        ZrD3D9CheckGLRedundancy(false);
        const GlCalls calls = ReadGlCalls();
        EXPECT_EQ(first, again);
        EXPECT_EQ(0u, calls.m_uRedundant) << calls.m_strRedundant;
        EXPECT_GT(calls.m_uAll, 0u);
        // Sampling states are sampler objects, attribute locations and uniforms are resolved once.
        EXPECT_EQ(0u, calls.Of("glTexParameteri"));
        EXPECT_EQ(0u, calls.Of("glGetUniformLocation"));
        EXPECT_EQ(0u, calls.Of("glGenVertexArrays"));
    }

    // An unchanged second draw is the draw call alone; one changed register is one upload beside it.
    device->BeginScene();
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    device->SetVertexDeclaration(declaration);
    device->SetTexture(0, texture);
    device->SetStreamSource(0, left, 0, sizeof(Vertex));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    ZrD3D9ClearGLCallCounts();
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    GlCalls calls = ReadGlCalls();
    EXPECT_EQ(1u, calls.m_uAll);
    EXPECT_EQ(1u, calls.Of("glDrawArraysInstanced"));
    ZrD3D9ClearGLCallCounts();
    device->SetPixelShaderConstantF(0, tint, 1);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    calls = ReadGlCalls();
    EXPECT_EQ(2u, calls.m_uAll);
    EXPECT_EQ(1u, calls.Of("glUniform4fv"));
    device->EndScene();

    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetVertexDeclaration(nullptr);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, nullptr);
    left->Release();
    right->Release();
}

// Direct3D 9's lighting on the fixed-function stages: emissive + ambient × (global + light) + diffuse × N·L.
TEST(ZrD3DXShaderTest, FixedFunctionLightsAsDirect3D9)
{
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    struct Lit
    {
        float x, y, z, nx, ny, nz;
    };
    const Lit quad[4] = {{-1, 1, 0.5f, 0, 0, -1}, {1, 1, 0.5f, 0, 0, -1}, {-1, -1, 0.5f, 0, 0, -1},
                         {1, -1, 0.5f, 0, 0, -1}};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF202020u);
    D3DMATERIAL9 material{};
    material.Diffuse = {0.8f, 0.4f, 0.2f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Emissive = {0.0f, 0.0f, 0.1f, 0.0f};
    device->SetMaterial(&material);
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Ambient = {0.1f, 0.1f, 0.1f, 1.0f};
    // 60 degrees off the normal: N·L = 0.5.
    light.Direction = {std::sqrt(3.0f) / 2.0f, 0.0f, 0.5f};
    device->SetLight(0, &light);
    device->LightEnable(0, 1);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Lit));
    device->EndScene();
    const u32 p = scope.Pixel(32, 32);
    const float ambient = 32.0f / 255.0f + 0.1f;
    const float expected[3] = {0.8f * 0.5f + ambient, 0.4f * 0.5f + ambient, 0.2f * 0.5f + ambient + 0.1f};
    EXPECT_NEAR(expected[0] * 255.0f, float((p >> 16) & 0xFF), 2.0f);
    EXPECT_NEAR(expected[1] * 255.0f, float((p >> 8) & 0xFF), 2.0f);
    EXPECT_NEAR(expected[2] * 255.0f, float(p & 0xFF), 2.0f);

    // With vertex colours the diffuse material comes from them (the default source); the ambient one stays.
    struct Coloured
    {
        float x, y, z, nx, ny, nz;
        D3DCOLOR c;
    };
    const Coloured coloured[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xFF40C080u}, {1, 1, 0.5f, 0, 0, -1, 0xFF40C080u},
                                  {-1, -1, 0.5f, 0, 0, -1, 0xFF40C080u}, {1, -1, 0.5f, 0, 0, -1, 0xFF40C080u}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE);
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, coloured, sizeof(Coloured));
    device->EndScene();
    const u32 q = scope.Pixel(32, 32);
    const float vertex[3] = {64.0f / 255.0f, 192.0f / 255.0f, 128.0f / 255.0f};
    for (int i = 0; i < 3; ++i) {
        const float want = (vertex[i] * 0.5f + ambient + (i == 2 ? 0.1f : 0.0f)) * 255.0f;
        EXPECT_NEAR(want, float((q >> (16 - 8 * i)) & 0xFF), 2.0f) << i;
    }
}

// The integer and bool banks reach the program; a pixel input the vertex stage lacks reads 0.
TEST(ZrD3DXShaderTest, IntegerAndBoolBanksAndMissingInputs)
{
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    const char* const vertex = R"(
struct Out { float4 Pos : POSITION; float4 Color : COLOR0; };
Out Main(float4 Pos : POSITION, float4 Color : COLOR0)
{
    Out o;
    o.Pos = Pos;
    o.Color = Color;
    return o;
}
)";
    const char* const pixel = R"(
int g_Steps;
bool g_Blue;
float4 Main(float4 Color : COLOR0, float4 Missing : TEXCOORD5) : COLOR0
{
    float4 c = float4(0, 0, 0, 1) + Missing;
    for (int i = 0; i < g_Steps; ++i)
        c.r += 0.25;
    if (g_Blue)
        c.b = 1.0;
    return c;
}
)";
    Compiled vsCode, psCode;
    Compile(vertex, "vs_3_0", vsCode);
    Compile(pixel, "ps_3_0", psCode);
    ASSERT_EQ(D3D_OK, vsCode.m_hr) << vsCode.m_kErrors;
    ASSERT_EQ(D3D_OK, psCode.m_hr) << psCode.m_kErrors;
    D3DXCONSTANT_DESC c;
    UINT count = 0;
    ASSERT_EQ(D3D_OK, psCode.m_pTable->GetConstantDesc("g_Steps", &c, &count));
    EXPECT_EQ(D3DXRS_INT4, c.RegisterSet);
    EXPECT_EQ(0u, c.RegisterIndex);
    ASSERT_EQ(D3D_OK, psCode.m_pTable->GetConstantDesc("g_Blue", &c, &count));
    EXPECT_EQ(D3DXRS_BOOL, c.RegisterSet);
    EXPECT_EQ(0u, c.RegisterIndex);
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexShader(vsCode.m_kCode.data(), &vs));
    ASSERT_EQ(D3D_OK, device->CreatePixelShader(psCode.m_kCode.data(), &ps));
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexDeclaration(ELEMENTS, &declaration));
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetVertexDeclaration(declaration);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    const int steps[4] = {2, 0, 0, 0};
    const BOOL blue = 1;
    device->SetPixelShaderConstantI(0, steps, 1);
    device->SetPixelShaderConstantB(0, &blue, 1);
    DrawHalfQuad(device, 0xFFFFFFFFu);
    const u32 p = scope.Pixel(16, 32);
    EXPECT_NEAR(0x80, int((p >> 16) & 0xFF), 1);
    EXPECT_EQ(0u, (p >> 8) & 0xFF);
    EXPECT_EQ(0xFFu, p & 0xFF);
    device->EndScene();
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    vs->Release();
    ps->Release();
}

// Bytes declared UBYTE4 reach an int4 input as whole numbers, as blend indices do: they pick constants by index and
// count in arithmetic.
TEST(ZrD3DXShaderTest, UnsignedByteInputsReachIntegerInputsAsWholeNumbers)
{
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    const char* const vertex = R"(
float4 g_Pick[4];
struct Out { float4 Pos : POSITION; float4 Color : COLOR0; };
Out Main(float4 Pos : POSITION, int4 Index : BLENDINDICES)
{
    Out o;
    o.Pos = Pos;
    o.Color = g_Pick[Index.y] + float4(Index.x * 0.25, 0, Index.w * 0.125, 0);
    return o;
}
)";
    const char* const pixel = R"(
float4 Main(float4 Color : COLOR0) : COLOR0 { return Color; }
)";
    Compiled vsCode, psCode;
    Compile(vertex, "vs_3_0", vsCode);
    Compile(pixel, "ps_3_0", psCode);
    ASSERT_EQ(D3D_OK, vsCode.m_hr) << vsCode.m_kErrors;
    ASSERT_EQ(D3D_OK, psCode.m_hr) << psCode.m_kErrors;
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexShader(vsCode.m_kCode.data(), &vs));
    ASSERT_EQ(D3D_OK, device->CreatePixelShader(psCode.m_kCode.data(), &ps));
    // The colour's four bytes, read as indices.
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                          {0, 12, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexDeclaration(elements, &declaration));
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetVertexDeclaration(declaration);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    const float pick[16] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    device->SetVertexShaderConstantF(0, pick, 4);
    // Bytes 1, 2, 0, 4 in memory: index 2 picks green, 1 x 0.25 is red's quarter, 4 x 0.125 blue's half.
    DrawHalfQuad(device, 0x04000201u);
    const u32 p = scope.Pixel(16, 32);
    EXPECT_NEAR(0x40, int((p >> 16) & 0xFF), 1);
    EXPECT_EQ(0xFFu, (p >> 8) & 0xFF);
    EXPECT_NEAR(0x80, int(p & 0xFF), 1);
    device->EndScene();
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    vs->Release();
    ps->Release();
}

// Vertex fog by the eye distance and a texture transform on the fixed-function stages.
TEST(ZrD3DXShaderTest, FixedFunctionFogAndTextureTransforms)
{
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    device->SetTransform(D3DTS_WORLD, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetTransform(D3DTS_VIEW, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetTransform(D3DTS_PROJECTION, reinterpret_cast<const D3DMATRIX*>(identity));
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    // A 2 x 1 texture: red on the left, green on the right, sampled at its texel centres.
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(2, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr));
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    const u32 texels[2] = {0xFFFF0000u, 0xFF00FF00u};
    std::memcpy(locked.pBits, texels, 8);
    texture->UnlockRect(0);
    device->SetTexture(0, texture);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    const Vertex quad[4] = {{-1, 1, 0.5f, 0xFF0000FFu, 0.25f, 0.5f}, {1, 1, 0.5f, 0xFF0000FFu, 0.25f, 0.5f},
                            {-1, -1, 0.5f, 0xFF0000FFu, 0.25f, 0.5f}, {1, -1, 0.5f, 0xFF0000FFu, 0.25f, 0.5f}};
    device->BeginScene();
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    EXPECT_EQ(0xFFFF0000u, scope.Pixel(32, 32));
    // The third row translates two-component coordinates: u + 0.5 reads the right texel.
    float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0.5f, 0, 1, 0, 0, 0, 0, 1};
    device->SetTransform(D3DTS_TEXTURE0, reinterpret_cast<const D3DMATRIX*>(shift));
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    EXPECT_EQ(0xFF00FF00u, scope.Pixel(32, 32));
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);

    // Linear vertex fog from 0 to 1: at depth 0.5 half the fog colour.
    auto bits = [](float f) {
        DWORD d;
        std::memcpy(&d, &f, 4);
        return d;
    };
    device->SetTexture(0, nullptr);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_FOGENABLE, 1);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFFFF0000u);
    device->SetRenderState(D3DRS_FOGTABLEMODE, 0);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, 3);
    device->SetRenderState(D3DRS_FOGSTART, bits(0.0f));
    device->SetRenderState(D3DRS_FOGEND, bits(1.0f));
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(Vertex));
    const u32 fogged = scope.Pixel(32, 32);
    EXPECT_NEAR(0x80, int((fogged >> 16) & 0xFF), 2);
    EXPECT_EQ(0u, (fogged >> 8) & 0xFF);
    EXPECT_NEAR(0x80, int(fogged & 0xFF), 2);
    device->EndScene();
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    texture->Release();
}

// HLSL passes arrays by value: a function taking a whole array of constants reads the element the index names,
// whether the index is a constant of the program or computed from a constant register.
TEST(ZrD3DXShaderTest, ArraysOfConstantsPassToFunctions)
{
    DeviceScope scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    const char* const vertex = R"(
struct Out { float4 Pos : POSITION; float4 Color : COLOR0; };
Out Main(float4 Pos : POSITION, float4 Color : COLOR0)
{
    Out o;
    o.Pos = Pos;
    o.Color = Color;
    return o;
}
)";
    const char* const pixel = R"(
float4 g_Colors[3];
float g_Pick;
void Pick(float4 Colors[3], float Index, out float4 Picked)
{
    Picked = Colors[Index];
}
float4 Main() : COLOR0
{
    float4 fixedPick, computedPick;
    Pick(g_Colors, 1.0, fixedPick);
    Pick(g_Colors, g_Pick, computedPick);
    return float4(fixedPick.r, computedPick.g, computedPick.b, 1.0);
}
)";
    Compiled vsCode, psCode;
    Compile(vertex, "vs_3_0", vsCode);
    Compile(pixel, "ps_3_0", psCode);
    ASSERT_EQ(D3D_OK, vsCode.m_hr) << vsCode.m_kErrors;
    ASSERT_EQ(D3D_OK, psCode.m_hr) << psCode.m_kErrors;
    D3DXCONSTANT_DESC c;
    UINT count = 0;
    ASSERT_EQ(D3D_OK, psCode.m_pTable->GetConstantDesc("g_Colors", &c, &count));
    const u32 colors = c.RegisterIndex;
    ASSERT_EQ(D3D_OK, psCode.m_pTable->GetConstantDesc("g_Pick", &c, &count));
    const u32 pick = c.RegisterIndex;
    IDirect3DVertexShader9* vs = nullptr;
    IDirect3DPixelShader9* ps = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexShader(vsCode.m_kCode.data(), &vs));
    ASSERT_EQ(D3D_OK, device->CreatePixelShader(psCode.m_kCode.data(), &ps));
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexDeclaration(ELEMENTS, &declaration));
    device->BeginScene();
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetVertexDeclaration(declaration);
    device->SetVertexShader(vs);
    device->SetPixelShader(ps);
    const float values[12] = {0.25f, 0.25f, 0.25f, 1, 0.5f, 0.5f, 0.5f, 1, 0.75f, 0.75f, 0.75f, 1};
    device->SetPixelShaderConstantF(colors, values, 3);
    for (const float index : {0.0f, 2.0f}) {
        const float p[4] = {index, 0, 0, 0};
        device->SetPixelShaderConstantF(pick, p, 1);
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        DrawHalfQuad(device, 0xFFFFFFFFu);
        const u32 px = scope.Pixel(16, 32);
        const int want = index == 0.0f ? 0x40 : 0xBF;
        EXPECT_NEAR(0x80, int((px >> 16) & 0xFF), 1) << index;
        EXPECT_NEAR(want, int((px >> 8) & 0xFF), 1) << index;
        EXPECT_NEAR(want, int(px & 0xFF), 1) << index;
    }
    device->EndScene();
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    vs->Release();
    ps->Release();
}

class ZrD3DXShaderDeviceTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(ZrD3DXShaderDeviceTest, AStateBlockNeverBindsAShaderOrDeclarationReleasedAfterItsCapture)
{
    DeviceScope scope(GetParam());
    ASSERT_NE(nullptr, scope.m_pDevice);
    Compiled vs;
    Compile(VERTEX_PROGRAM, "vs_3_0", vs);
    ASSERT_EQ(D3D_OK, vs.m_hr) << vs.m_kErrors;
    IDirect3DVertexShader9* shader = nullptr;
    ASSERT_EQ(D3D_OK, scope.m_pDevice->CreateVertexShader(vs.m_kCode.data(), &shader));
    const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
                                          D3DDECL_END()};
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, scope.m_pDevice->CreateVertexDeclaration(elements, &declaration));
    scope.m_pDevice->SetVertexShader(shader);
    scope.m_pDevice->SetVertexDeclaration(declaration);
    IDirect3DStateBlock9* block = nullptr;
    ASSERT_EQ(D3D_OK, scope.m_pDevice->CreateStateBlock(D3DSBT_ALL, &block));
    ASSERT_EQ(D3D_OK, block->Capture());
    shader->Release();
    declaration->Release();
    ASSERT_EQ(D3D_OK, block->Apply());

    const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ZrD3D9ClearCalls(scope.m_pDevice);
    ASSERT_EQ(D3D_OK, scope.m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, 12));
    ZrD3D9CallRecord calls[4];
    ASSERT_EQ(1u, ZrD3D9GetCalls(scope.m_pDevice, calls, 4));
    EXPECT_EQ(nullptr, calls[0].m_kStates.m_pVertexShader);
    EXPECT_EQ(nullptr, calls[0].m_kStates.m_pDeclaration);
    // The block keeps its device alive past the program's last reference.
    EXPECT_EQ(0u, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DECLARATION));
    block->Release();
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ZrD3DXShaderDeviceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OpenGL" : "Recording");
                         });
