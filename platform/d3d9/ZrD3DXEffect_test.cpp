// ZrD3DXEffect tests: the effect subset's reader (description, blanked HLSL, refusals with their lines), floats read
// as ints, effects on the recording device through a recording state manager (pass contents, registers, changed-only
// commits, use, validation, loss and reset, the compiler), and the game's "Blit" and "Gamma" drawn by the OpenGL
// device.
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DXEffect.h"
#include "platform/d3d9/ZrD3DXEffectParse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ZrD3DXEffectTestDetail
{
struct EffectDevice
{
    explicit EffectDevice(bool gl, u32 caps = ZR_D3D9_CAPS_SM3)
    {
        ZrD3D9ResetHooks();
        ZrD3D9GetHooks().m_eCapsProfile = caps;
        if (gl) {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            m_bVideo = ZrPlatformVideoStart();
            ZrPlatformSetOpenGLWindows(true);
            if (m_bVideo)
                m_pWindow = ZrPlatformCreateWindow("effects", 0, 0, 64, 64);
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
    ~EffectDevice()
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
    // The back buffer's pixels as X8R8G8B8 words, row by row.
    std::vector<u32> BackBuffer()
    {
        IDirect3DSurface9* back = nullptr;
        m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        IDirect3DSurface9* copy = nullptr;
        m_pDevice->CreateOffscreenPlainSurface(64, 64, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr);
        m_pDevice->GetRenderTargetData(back, copy);
        D3DLOCKED_RECT locked;
        std::vector<u32> pixels(64 * 64);
        copy->LockRect(&locked, nullptr, D3DLOCK_READONLY);
        for (u32 y = 0; y < 64; ++y)
            for (u32 x = 0; x < 64; ++x) {
                u32 v;
                std::memcpy(&v, static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch) + x * 4, 4);
                pixels[y * 64 + x] = v & 0xFFFFFFu;
            }
        copy->UnlockRect();
        copy->Release();
        back->Release();
        return pixels;
    }
    void Shot(const char* name)
    {
        const char* dir = std::getenv("BTV_EFFECT_SHOT_DIR");
        if (!dir)
            return;
        IDirect3DSurface9* back = nullptr;
        m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
        EXPECT_EQ(D3D_OK, D3DXSaveSurfaceToFileA((std::string(dir) + "/" + name).c_str(), D3DXIFF_PNG, back,
                                                 nullptr, nullptr));
        back->Release();
    }
    bool m_bVideo = false;
    ZrPlatformWindow* m_pWindow = nullptr;
    IDirect3D9* m_pD3D = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
};

// Every call an effect makes, as text ("RS 27 1", "TEX 257 <texture>", "VSF 0 4 1 0 0 5 ...").
class RecordingStates final : public ID3DXEffectStateManager
{
public:
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    u32 AddRef() override { return ++m_uRefs; }
    u32 Release() override { return --m_uRefs; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return Log("TRANSFORM"); }
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return Log("MATERIAL"); }
    HRESULT SetLight(DWORD, const D3DLIGHT9*) override { return Log("LIGHT"); }
    HRESULT LightEnable(DWORD, BOOL) override { return Log("LIGHTENABLE"); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override
    {
        return Log("RS " + std::to_string(s) + " " + std::to_string(v));
    }
    HRESULT SetTexture(DWORD s, IDirect3DBaseTexture9* t) override
    {
        return Log("TEX " + std::to_string(s) + (t == m_pNamed ? " named" : t ? " other" : " null"));
    }
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override { return Log("TSS"); }
    HRESULT SetSamplerState(DWORD s, D3DSAMPLERSTATETYPE t, DWORD v) override
    {
        return Log("SS " + std::to_string(s) + " " + std::to_string(t) + " " + std::to_string(v));
    }
    HRESULT SetNPatchMode(float) override { return Log("NPATCH"); }
    HRESULT SetFVF(DWORD) override { return Log("FVF"); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* s) override { return Log(s ? "VS" : "VS null"); }
    HRESULT SetVertexShaderConstantF(UINT r, const float* p, UINT n) override { return Floats("VSF", r, p, n); }
    HRESULT SetVertexShaderConstantI(UINT r, const int*, UINT n) override { return Counted("VSI", r, n); }
    HRESULT SetVertexShaderConstantB(UINT r, const BOOL*, UINT n) override { return Counted("VSB", r, n); }
    HRESULT SetPixelShader(IDirect3DPixelShader9* s) override { return Log(s ? "PS" : "PS null"); }
    HRESULT SetPixelShaderConstantF(UINT r, const float* p, UINT n) override { return Floats("PSF", r, p, n); }
    HRESULT SetPixelShaderConstantI(UINT r, const int*, UINT n) override { return Counted("PSI", r, n); }
    HRESULT SetPixelShaderConstantB(UINT r, const BOOL*, UINT n) override { return Counted("PSB", r, n); }

    bool Has(const std::string& call) const
    {
        return std::find(m_kCalls.begin(), m_kCalls.end(), call) != m_kCalls.end();
    }
    // The first call starting with the prefix, "" without one.
    std::string Find(const std::string& prefix) const
    {
        for (const std::string& c : m_kCalls)
            if (c.compare(0, prefix.size(), prefix) == 0)
                return c;
        return "";
    }
    std::vector<std::string> m_kCalls;
    IDirect3DBaseTexture9* m_pNamed = nullptr;
    u32 m_uRefs = 1;

private:
    HRESULT Log(const std::string& call)
    {
        m_kCalls.push_back(call);
        return D3D_OK;
    }
    HRESULT Counted(const char* kind, UINT r, UINT n)
    {
        return Log(std::string(kind) + " " + std::to_string(r) + " " + std::to_string(n));
    }
    HRESULT Floats(const char* kind, UINT r, const float* p, UINT n)
    {
        std::ostringstream s;
        s << kind << " " << r << " " << n;
        for (UINT i = 0; i < n * 4; ++i)
            s << " " << p[i];
        return Log(s.str());
    }
};

const char* const TWO_PASS = R"(// two passes
float4x4 WorldViewProj : WORLDVIEWPROJECTION < string UIName = "wvp"; int Order = 3; >;
float4 Tint < bool hidden = true; float Scale = 0.5; > = {1, 0.5, 0.25, 1};
float Unused = 2;
string Description = "two passes";
texture BaseTexture < string name = "base.dds"; >;
sampler2D BaseSampler = sampler_state { Texture = <BaseTexture>; MinFilter = Linear; AddressU = Clamp; };
texture HeightTexture;
sampler2D HeightSampler = sampler_state { Texture = <HeightTexture>; MagFilter = Point; };

struct VsOut { float4 Pos : POSITION; float2 UV : TEXCOORD0; };
VsOut VsHeight(float4 Pos : POSITION, float2 UV : TEXCOORD0)
{
    VsOut o;
    float h = tex2Dlod(HeightSampler, float4(UV, 0, 0)).x;
    o.Pos = mul(Pos + float4(0, h, 0, 0), WorldViewProj);
    o.UV = UV;
    return o;
}
VsOut VsPlain(float4 Pos : POSITION, float2 UV : TEXCOORD0)
{
    VsOut o;
    o.Pos = mul(Pos, WorldViewProj);
    o.UV = UV;
    return o;
}
float4 PsBase(float2 UV : TEXCOORD0) : COLOR0 { return tex2D(BaseSampler, UV) * Tint; }
float4 PsFlat() : COLOR0 { return Tint; }

technique TwoPass < string shadername = "Foo"; int implementation = 2; >
{
    pass First < string note = "base"; >
    {
        VertexShader = compile vs_3_0 VsHeight();
        PixelShader = compile ps_3_0 PsBase();
        AlphaBlendEnable = false;
        ZFunc = LessEqual;
    }
    pass Second
    {
        VertexShader = compile vs_3_0 VsPlain();
        PixelShader = compile ps_3_0 PsFlat();
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = D3DBLEND_INVSRCALPHA;
        FogStart = 0.5;
    }
}
technique Low
{
    pass P { VertexShader = compile vs_2_0 VsPlain(); PixelShader = compile ps_2_0 PsFlat(); }
}
)";

struct CreatedEffect
{
    HRESULT m_hr = E_FAIL;
    ID3DXEffect* m_pEffect = nullptr;
    std::string m_kErrors;
    ~CreatedEffect()
    {
        if (m_pEffect)
            m_pEffect->Release();
    }
};

void Create(IDirect3DDevice9* device, const std::string& text, CreatedEffect& out)
{
    ID3DXBuffer* errors = nullptr;
    out.m_hr = D3DXCreateEffect(device, text.data(), UINT(text.size()), nullptr, nullptr, 0, nullptr,
                                &out.m_pEffect, &errors);
    if (errors) {
        out.m_kErrors = static_cast<const char*>(errors->GetBufferPointer());
        errors->Release();
    }
}

std::string ReadGameEffect(const char* name)
{
    std::ifstream in(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Shaders/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace ZrD3DXEffectTestDetail

using namespace ZrD3DXEffectTestDetail;

TEST(ZrD3DXEffectParseTest, CutsTheFileIntoHlslAndADescription)
{
    ZrD3DXEffectDescription d;
    std::string errors;
    ASSERT_TRUE(ZrD3DXParseEffect(TWO_PASS, u32(std::strlen(TWO_PASS)), d, errors)) << errors;
    ASSERT_EQ(8u, d.m_kParameters.size());
    const ZrD3DXEffectParameterDecl& wvp = d.m_kParameters[0];
    EXPECT_EQ("WorldViewProj", wvp.m_kName);
    EXPECT_EQ("WORLDVIEWPROJECTION", wvp.m_kSemantic);
    EXPECT_EQ(3u, wvp.m_uClass);
    EXPECT_EQ(4u, wvp.m_uRows);
    ASSERT_EQ(2u, wvp.m_kAnnotations.size());
    EXPECT_EQ("wvp", wvp.m_kAnnotations[0].m_kString);
    EXPECT_EQ(std::vector<float>{3.0f}, wvp.m_kAnnotations[1].m_kNumbers);
    EXPECT_EQ((std::vector<float>{1, 0.5f, 0.25f, 1}), d.m_kParameters[1].m_kNumbers);
    EXPECT_EQ("two passes", d.m_kParameters[3].m_kString);
    EXPECT_EQ(5u, d.m_kParameters[4].m_uType);
    const ZrD3DXEffectParameterDecl& sampler = d.m_kParameters[5];
    EXPECT_EQ(12u, sampler.m_uType);
    EXPECT_EQ("BaseTexture", sampler.m_kSamplerTexture);
    ASSERT_EQ(2u, sampler.m_kSamplerStates.size());
    EXPECT_EQ(6u, sampler.m_kSamplerStates[0].m_uState);
    EXPECT_EQ(2u, sampler.m_kSamplerStates[0].m_uValue);
    EXPECT_EQ(3u, sampler.m_kSamplerStates[1].m_uValue);
    ASSERT_EQ(2u, d.m_kTechniques.size());
    const ZrD3DXEffectTechniqueDecl& t = d.m_kTechniques[0];
    EXPECT_EQ("TwoPass", t.m_kName);
    ASSERT_EQ(2u, t.m_kPasses.size());
    EXPECT_EQ("VsHeight", t.m_kPasses[0].m_kVertexEntry);
    EXPECT_EQ("ps_3_0", t.m_kPasses[0].m_kPixelProfile);
    const std::vector<ZrD3DXEffectStateDecl>& states = t.m_kPasses[1].m_kRenderStates;
    ASSERT_EQ(4u, states.size());
    EXPECT_EQ(27u, states[0].m_uState);
    EXPECT_EQ(1u, states[0].m_uValue);
    EXPECT_EQ(6u, states[2].m_uValue) << "D3DBLEND_INVSRCALPHA";
    float fogStart = 0;
    std::memcpy(&fogStart, &states[3].m_uValue, 4);
    EXPECT_EQ(0.5f, fogStart) << "float states keep their bits";
    // The compiler sees plain HLSL with every line where it was.
    EXPECT_EQ(std::strlen(TWO_PASS), d.m_kHlsl.size());
    EXPECT_EQ(std::count(TWO_PASS, TWO_PASS + std::strlen(TWO_PASS), '\n'),
              std::count(d.m_kHlsl.begin(), d.m_kHlsl.end(), '\n'));
    for (const char* gone : {"WORLDVIEWPROJECTION", "UIName", "technique", "sampler_state", "texture", "string",
                             "hidden"})
        EXPECT_EQ(std::string::npos, d.m_kHlsl.find(gone)) << gone;
    for (const char* kept : {"float4x4 WorldViewProj", "sampler2D BaseSampler", "= {1, 0.5, 0.25, 1};",
                             "float4 PsFlat() : COLOR0", "VsOut o;"})
        EXPECT_NE(std::string::npos, d.m_kHlsl.find(kept)) << kept;
}

TEST(ZrD3DXEffectParseTest, RefusesAnythingElseWithItsLine)
{
    const std::string longString = "string s = \"" + std::string(1100, 'x') + "\";";
    std::string manyAnnotations = "float f <";
    for (int i = 0; i < 65; ++i)
        manyAnnotations += " int a" + std::to_string(i) + " = 1;";
    manyAnnotations += " >;";
    const std::string deep = "void F() " + std::string(70, '{') + std::string(70, '}');
    const struct
    {
        std::string m_kText;
        const char* m_pcError;
    } CASES[] = {
        {"float a;\n\nfloat b, c;", "effect(3): error: one name per declaration"},
        {"technique T { pass P { Fancy = 1; } }", "effect(1): error: unknown state \"Fancy\""},
        {"technique T {\n pass P { CullMode = Sideways; } }", "effect(2): error: \"Sideways\" is no value of CullMode"},
        {"technique10 T { }", "\"technique10\" is not in the effect subset"},
        {"float f < float2 v = 1; >;", "an annotation is string, int, float or bool"},
        {longString, "unterminated or overlong string"},
        {manyAnnotations, "more than 64 annotations"},
        {deep, "nesting deeper than 64"},
        {"MyStruct s;", "unsupported parameter type \"MyStruct\""},
        {"technique T { pass P { VertexShader = compile vs_3_0 F(1); } }", "no arguments"},
        {"technique T { pass P { PixelShader = compile vs_3_0 F(); } }", "profile vs_3_0 for PixelShader"},
        {"sampler2D S = sampler_state { Colour = 1; };", "unknown sampler state \"Colour\""},
        {"float a[5000];", "an array size is a number from 1 to 4096"},
        {"float a;\nfloat a;", "effect(2): error: \"a\" declared twice"},
        {"float f = 1", "unfinished initializer"},
        {"technique T { pass P { ZEnable = true; }", "expected a pass"},
        {"", "empty effect"},
        {"int E < int e = 3e66; >;", "annotation \"e\" is out of the int range"},
        {"float f < int e = 2147483648; >;", "out of the int range"},
        {"int n = 1e10;", "initializer of \"n\" is out of the int range"},
        {"int2 v = {1, -3e9};", "out of the int range"},
    };
    for (const auto& c : CASES) {
        ZrD3DXEffectDescription d;
        std::string errors;
        EXPECT_FALSE(ZrD3DXParseEffect(c.m_kText.data(), u32(c.m_kText.size()), d, errors)) << c.m_kText;
        EXPECT_NE(std::string::npos, errors.find(c.m_pcError)) << c.m_kText << " gave " << errors;
        EXPECT_TRUE(d.m_kParameters.empty() && d.m_kTechniques.empty());
    }
    // A file past the size bound is refused before it is read.
    const std::string huge(ZR_D3DX_EFFECT_MAX_TEXT + 1, ' ');
    ZrD3DXEffectDescription d;
    std::string errors;
    EXPECT_FALSE(ZrD3DXParseEffect(huge.data(), u32(huge.size()), d, errors));
}

TEST(ZrD3DXEffectTest, AFloatReadAsAnIntStopsAtTheEndsOfAnInt)
{
    const char* text =
        "float Big < float far = 1e39; > = 3e38;\nfloat Low = -1e30;\nfloat Half = -2.5;\nint Count = 5;";
    ID3DXEffectCompiler* compiler = nullptr;
    ID3DXBuffer* log = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(text, UINT(std::strlen(text)), nullptr, nullptr, 0, &compiler, &log))
        << (log ? static_cast<const char*>(log->GetBufferPointer()) : "");
    const INT most = 2147483647, least = -2147483647 - 1;
    const struct
    {
        D3DXHANDLE m_hValue;
        float m_fSet; // 0: the value as the file gives it
        INT m_iExpected;
    } CASES[] = {
        {compiler->GetParameterByName(nullptr, "Big"), 0, most},
        {compiler->GetAnnotationByName(compiler->GetParameterByName(nullptr, "Big"), "far"), 0, most},
        {compiler->GetParameterByName(nullptr, "Low"), 0, least},
        {compiler->GetParameterByName(nullptr, "Half"), 0, -2},
        {compiler->GetParameterByName(nullptr, "Count"), 0, 5},
        {compiler->GetParameterByName(nullptr, "Count"), 1e20f, most},
        {compiler->GetParameterByName(nullptr, "Count"), -1e20f, least},
        {compiler->GetParameterByName(nullptr, "Count"), std::nanf(""), 0},
        {compiler->GetParameterByName(nullptr, "Count"), -7.9f, -7},
    };
    for (size_t i = 0; i < sizeof CASES / sizeof CASES[0]; ++i) {
        ASSERT_NE(nullptr, CASES[i].m_hValue) << i;
        if (CASES[i].m_fSet != 0)
            EXPECT_EQ(D3D_OK, compiler->SetFloat(CASES[i].m_hValue, CASES[i].m_fSet)) << i;
        INT value = 1;
        EXPECT_EQ(D3D_OK, compiler->GetInt(CASES[i].m_hValue, &value)) << i;
        EXPECT_EQ(CASES[i].m_iExpected, value) << i;
    }
    compiler->Release();
    if (log)
        log->Release();
}

// The effect rules that need no pixels, on both devices.
class ZrD3DXEffectDeviceTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(ZrD3DXEffectDeviceTest, PassesSendThroughTheStateManagerAtTheProgramsRegisters)
{
    EffectDevice scope(GetParam());
    ASSERT_NE(nullptr, scope.m_pDevice);
    CreatedEffect created;
    Create(scope.m_pDevice, TWO_PASS, created);
    ASSERT_EQ(D3D_OK, created.m_hr) << created.m_kErrors;
    ID3DXEffect* fx = created.m_pEffect;

    // The description.
    D3DXEFFECT_DESC desc{};
    ASSERT_EQ(D3D_OK, fx->GetDesc(&desc));
    EXPECT_EQ(8u, desc.Parameters);
    EXPECT_EQ(2u, desc.Techniques);
    const D3DXHANDLE wvp = fx->GetParameterByName(nullptr, "WorldViewProj");
    D3DXPARAMETER_DESC p{};
    ASSERT_EQ(D3D_OK, fx->GetParameterDesc(wvp, &p));
    EXPECT_STREQ("WORLDVIEWPROJECTION", p.Semantic);
    EXPECT_EQ(D3DXPC_MATRIX_COLUMNS, p.Class);
    EXPECT_EQ(D3DXPT_FLOAT, p.Type);
    EXPECT_EQ(0u, p.Elements);
    EXPECT_EQ(64u, p.Bytes);
    EXPECT_EQ(2u, p.Annotations);
    LPCSTR text = nullptr;
    EXPECT_EQ(D3D_OK, fx->GetString(fx->GetAnnotationByName(wvp, "UIName"), &text));
    EXPECT_STREQ("wvp", text);
    INT order = 0;
    EXPECT_EQ(D3D_OK, fx->GetInt(fx->GetAnnotation(wvp, 1), &order));
    EXPECT_EQ(3, order);
    D3DXVECTOR4 tint{};
    EXPECT_EQ(D3D_OK, fx->GetVector("Tint", &tint));
    EXPECT_EQ(0.25f, tint.z) << "the initializer is the default";
    ASSERT_EQ(D3D_OK, fx->GetParameterDesc("BaseSampler", &p));
    EXPECT_EQ(D3DXPT_SAMPLER2D, p.Type);
    ASSERT_EQ(D3D_OK, fx->GetParameterDesc("HeightTexture", &p));
    EXPECT_EQ(D3DXPT_TEXTURE, p.Type);
    EXPECT_EQ(D3D_OK, fx->GetString("Description", &text));
    EXPECT_STREQ("two passes", text);
    const D3DXHANDLE technique = fx->GetTechniqueByName("TwoPass");
    D3DXTECHNIQUE_DESC t{};
    ASSERT_EQ(D3D_OK, fx->GetTechniqueDesc(technique, &t));
    EXPECT_EQ(2u, t.Passes);
    INT implementation = 0;
    EXPECT_EQ(D3D_OK, fx->GetInt(fx->GetAnnotationByName(technique, "implementation"), &implementation));
    EXPECT_EQ(2, implementation);
    // Pass descriptions hand out the compiled blobs, which the shader readers take.
    D3DXPASS_DESC pass{};
    ASSERT_EQ(D3D_OK, fx->GetPassDesc(fx->GetPass(technique, 0), &pass));
    EXPECT_STREQ("First", pass.Name);
    EXPECT_EQ(1u, pass.Annotations);
    EXPECT_EQ(0xFFFE0300u, D3DXGetShaderVersion(pass.pVertexShaderFunction));
    EXPECT_EQ(0xFFFF0300u, D3DXGetShaderVersion(pass.pPixelShaderFunction));
    D3DXSEMANTIC semantics[8];
    UINT count = 0;
    ASSERT_EQ(D3D_OK, D3DXGetShaderInputSemantics(pass.pVertexShaderFunction, semantics, &count));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(0u, semantics[0].Usage);
    EXPECT_EQ(5u, semantics[1].Usage);
    // Use by technique: samplers carry their textures.
    EXPECT_TRUE(fx->IsParameterUsed("Tint", technique));
    EXPECT_FALSE(fx->IsParameterUsed("Unused", technique));
    EXPECT_TRUE(fx->IsParameterUsed("HeightTexture", technique));
    EXPECT_FALSE(fx->IsParameterUsed("HeightTexture", "Low"));
    EXPECT_TRUE(fx->IsParameterUsed("WorldViewProj", "Low"));

    // A pass: shaders, states in order, samplers (vertex ones at 257-260) and constants by the constant tables.
    RecordingStates states;
    IDirect3DTexture9* base = nullptr;
    ASSERT_EQ(D3D_OK, scope.m_pDevice->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &base, nullptr));
    states.m_pNamed = base;
    ASSERT_EQ(D3D_OK, fx->SetStateManager(&states));
    EXPECT_EQ(2u, states.m_uRefs) << "the effect holds the manager";
    EXPECT_EQ(D3D_OK, fx->SetTexture("BaseTexture", base));
    D3DXMATRIX m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1;
    m.m[3][0] = 5;
    EXPECT_EQ(D3D_OK, fx->SetMatrix(wvp, &m));
    ASSERT_EQ(D3D_OK, fx->SetTechnique(technique));
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, fx->Begin(&passes, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE |
                                             D3DXFX_DONOTSAVESAMPLERSTATE));
    EXPECT_EQ(2u, passes);
    ASSERT_EQ(D3D_OK, fx->BeginPass(0));
    const std::vector<std::string> first = states.m_kCalls;
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ("VS", first[0]);
    EXPECT_EQ("PS", first[1]);
    EXPECT_EQ("RS 27 0", first[2]);
    EXPECT_EQ("RS 23 4", first[3]);
    EXPECT_TRUE(states.Has("VSF 0 4 1 0 0 5 0 1 0 0 0 0 1 0 0 0 0 1")) << "a column-major matrix goes by columns";
    EXPECT_TRUE(states.Has("PSF 0 1 1 0.5 0.25 1"));
    EXPECT_TRUE(states.Has("TEX 0 named"));
    EXPECT_TRUE(states.Has("SS 0 6 2"));
    EXPECT_TRUE(states.Has("SS 0 1 3"));
    EXPECT_TRUE(states.Has("TEX 257 null")) << "the vertex sampler s0";
    EXPECT_TRUE(states.Has("SS 257 5 1"));
    EXPECT_EQ("", states.Find("PSF 1")) << "nothing the programs do not read";
    // A commit sends only what changed since.
    states.m_kCalls.clear();
    EXPECT_EQ(D3D_OK, fx->CommitChanges());
    EXPECT_TRUE(states.m_kCalls.empty());
    const D3DXVECTOR4 red{1, 0, 0, 1};
    EXPECT_EQ(D3D_OK, fx->SetVector("Tint", &red));
    EXPECT_EQ(D3D_OK, fx->SetFloat("Unused", 7));
    EXPECT_EQ(D3D_OK, fx->CommitChanges());
    EXPECT_EQ((std::vector<std::string>{"PSF 0 1 1 0 0 1"}), states.m_kCalls);
    states.m_kCalls.clear();
    EXPECT_EQ(D3D_OK, fx->SetTexture("BaseTexture", nullptr));
    EXPECT_EQ(D3D_OK, fx->CommitChanges());
    EXPECT_EQ((std::vector<std::string>{"TEX 0 null", "SS 0 6 2", "SS 0 1 3"}), states.m_kCalls);
    EXPECT_EQ(D3D_OK, fx->EndPass());
    states.m_kCalls.clear();
    ASSERT_EQ(D3D_OK, fx->BeginPass(1));
    EXPECT_TRUE(states.Has("RS 20 6"));
    EXPECT_TRUE(states.Has("RS 36 1056964608")) << "FogStart 0.5 as float bits";
    EXPECT_EQ("", states.Find("TEX")) << "the second pass samples nothing";
    EXPECT_EQ(D3DERR_INVALIDCALL, fx->BeginPass(0)) << "a pass is open";
    EXPECT_EQ(D3D_OK, fx->EndPass());
    EXPECT_EQ(D3D_OK, fx->End());
    EXPECT_EQ(D3DERR_INVALIDCALL, fx->BeginPass(0)) << "outside Begin/End";
    EXPECT_EQ(D3D_OK, fx->SetStateManager(nullptr));
    EXPECT_EQ(1u, states.m_uRefs);
    base->Release();
}

TEST_P(ZrD3DXEffectDeviceTest, ValidationLossResetCompilerAndErrors)
{
    {
        // Below shader model 3 the first technique's profiles are too high, and vs_2_0 is above vs_1_1.
        EffectDevice scope(GetParam(), ZR_D3D9_CAPS_PS14);
        ASSERT_NE(nullptr, scope.m_pDevice);
        CreatedEffect created;
        Create(scope.m_pDevice, TWO_PASS, created);
        ASSERT_EQ(D3D_OK, created.m_hr) << created.m_kErrors;
        EXPECT_EQ(E_FAIL, created.m_pEffect->ValidateTechnique("TwoPass"));
        EXPECT_EQ(E_FAIL, created.m_pEffect->ValidateTechnique("Low"));
        EXPECT_EQ(D3DERR_INVALIDCALL, created.m_pEffect->ValidateTechnique("Missing"));
    }
    EffectDevice scope(GetParam());
    ASSERT_NE(nullptr, scope.m_pDevice);
    CreatedEffect created;
    Create(scope.m_pDevice, TWO_PASS, created);
    ASSERT_EQ(D3D_OK, created.m_hr);
    ID3DXEffect* fx = created.m_pEffect;
    EXPECT_EQ(D3D_OK, fx->ValidateTechnique("TwoPass"));
    // Loss drops the device's programs; a reset makes them again.
    RecordingStates states;
    fx->SetStateManager(&states);
    EXPECT_EQ(D3D_OK, fx->OnLostDevice());
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, fx->Begin(&passes, 7));
    EXPECT_EQ(D3DERR_INVALIDCALL, fx->BeginPass(0));
    EXPECT_EQ(D3D_OK, fx->OnResetDevice());
    EXPECT_EQ(D3D_OK, fx->BeginPass(0));
    EXPECT_EQ("VS", states.m_kCalls.at(0));
    fx->EndPass();
    fx->End();
    fx->SetStateManager(nullptr);

    // The compiler describes without a device; its "compiled" effect is the text, which creates the same effect.
    ID3DXEffectCompiler* compiler = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffectCompiler(TWO_PASS, UINT(std::strlen(TWO_PASS)), nullptr, nullptr, 0, &compiler,
                                               nullptr));
    D3DXPASS_DESC pass{};
    ASSERT_EQ(D3D_OK, compiler->GetPassDesc(compiler->GetPass("Low", 0), &pass));
    EXPECT_EQ(0xFFFE0200u, D3DXGetShaderVersion(pass.pVertexShaderFunction));
    ID3DXBuffer* compiled = nullptr;
    ASSERT_EQ(D3D_OK, compiler->CompileEffect(0, &compiled, nullptr));
    ID3DXEffect* again = nullptr;
    EXPECT_EQ(D3D_OK, D3DXCreateEffect(scope.m_pDevice, compiled->GetBufferPointer(), compiled->GetBufferSize(),
                                       nullptr, nullptr, 0, nullptr, &again, nullptr));
    ASSERT_NE(nullptr, again);
    again->Release();
    compiled->Release();
    compiler->Release();

    // Failures come back with the error text; the out pointer stays null.
    const struct
    {
        const char* m_pcText;
        const char* m_pcError;
    } FAILURES[] = {
        {"float4 Ps() : COLOR0 { return undefined; }\ntechnique T { pass P { PixelShader = compile ps_3_0 Ps(); } }",
         "effect(2): error: compile ps_3_0 Ps() failed"},
        {"technique T { pass P { PixelShader = compile ps_3_0 Missing(); } }", "compile ps_3_0 Missing() failed"},
        {"sampler2D S = sampler_state { Texture = <Nothing>; };", "sampler \"S\" names no texture \"Nothing\""},
        {"float f\n<", "effect(2)"},
    };
    for (const auto& f : FAILURES) {
        CreatedEffect bad;
        Create(scope.m_pDevice, f.m_pcText, bad);
        EXPECT_TRUE(FAILED(bad.m_hr)) << f.m_pcText;
        EXPECT_EQ(nullptr, bad.m_pEffect);
        EXPECT_NE(std::string::npos, bad.m_kErrors.find(f.m_pcError)) << bad.m_kErrors;
    }
    // One-component vectors in mul() once crashed the compiler; they are read as the scalars they stand for, and a
    // mismatch is a compile error like any other.
    for (const char* type : {"float1", "half1"}) {
        CreatedEffect one;
        Create(scope.m_pDevice,
               std::string("float4x4 M;\nfloat4 Vs(") + type +
                   " p : POSITION) : POSITION { return mul(p, M); }\n"
                   "technique T { pass P { VertexShader = compile vs_2_0 Vs(); } }",
               one);
        EXPECT_TRUE(FAILED(one.m_hr) && one.m_kErrors.find("compile vs_2_0 Vs() failed") != std::string::npos)
            << type << ": " << one.m_kErrors;
    }
    // An entry point with an unnamed parameter once crashed the compiler: refused with a line of its own. An entry
    // another function calls still compiles.
    CreatedEffect unnamed, called;
    Create(scope.m_pDevice,
           "float4 Ps(float2) : COLOR0 { return 1; }\ntechnique T { pass P { PixelShader = compile ps_2_0 Ps(); } }",
           unnamed);
    EXPECT_TRUE(FAILED(unnamed.m_hr));
    EXPECT_NE(std::string::npos, unnamed.m_kErrors.find("every parameter of Ps() needs a name")) << unnamed.m_kErrors;
    Create(scope.m_pDevice,
           "float4 Base(float2 uv : TEXCOORD0) : COLOR0 { return uv.x; }\n"
           "float4 Twice(float2 uv : TEXCOORD0) : COLOR0 { return Base(uv) * 2; }\n"
           "technique T { pass A { PixelShader = compile ps_2_0 Base(); } pass B { PixelShader = compile ps_2_0 "
           "Twice(); } }",
           called);
    EXPECT_EQ(D3D_OK, called.m_hr) << called.m_kErrors;
    ID3DXEffect* none = nullptr;
    EXPECT_EQ(D3DERR_INVALIDCALL,
              D3DXCreateEffect(nullptr, TWO_PASS, 10, nullptr, nullptr, 0, nullptr, &none, nullptr));
}

INSTANTIATE_TEST_SUITE_P(BothDevices, ZrD3DXEffectDeviceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OpenGL" : "Recording");
                         });

namespace ZrD3DXEffectTestDetail
{
struct ScreenVertex
{
    float x, y, z, u, v;
};
const D3DVERTEXELEMENT9 SCREEN_ELEMENTS[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                             {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                             D3DDECL_END()};

// The screen transform of the game's quads: 0..1 across the target onto clip space with Direct3D 9's half-pixel
// shift, as a row-vector matrix.
D3DXMATRIX ScreenTransform(float w, float h)
{
    D3DXMATRIX m{};
    m.m[0][0] = 2;
    m.m[1][1] = -2;
    m.m[3][0] = -1 - 1 / w;
    m.m[3][1] = 1 + 1 / h;
    m.m[3][3] = 1;
    return m;
}

void DrawScreenQuad(IDirect3DDevice9* device, ID3DXEffect* fx)
{
    const ScreenVertex quad[4] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 0, 1}, {1, 1, 0, 1, 1}};
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, fx->Begin(&passes, 7));
    for (UINT i = 0; i < passes; ++i) {
        ASSERT_EQ(D3D_OK, fx->BeginPass(i));
        device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
        fx->EndPass();
    }
    fx->End();
}
} // namespace ZrD3DXEffectTestDetail

TEST(ZrD3DXEffectTest, GameEffectsBlitAndGammaOnTheOpenGLDevice)
{
    EffectDevice scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    CreatedEffect blit, gamma;
    Create(device, ReadGameEffect("Blit.fx"), blit);
    Create(device, ReadGameEffect("Gamma.fx"), gamma);
    ASSERT_EQ(D3D_OK, blit.m_hr) << blit.m_kErrors;
    ASSERT_EQ(D3D_OK, gamma.m_hr) << gamma.m_kErrors;
    EXPECT_EQ(D3D_OK, blit.m_pEffect->ValidateTechnique("Blit"));
    EXPECT_EQ(D3D_OK, gamma.m_pEffect->ValidateTechnique("Gamma"));
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexDeclaration(SCREEN_ELEMENTS, &declaration));
    const D3DXMATRIX screen = ScreenTransform(64, 64);
    blit.m_pEffect->SetMatrix("WorldViewProj", &screen);
    gamma.m_pEffect->SetMatrix("WorldViewProj", &screen);

    // A pattern that differs at every pixel, drawn into a render texture, then copied to the back buffer.
    std::vector<u32> pattern(64 * 64);
    for (u32 y = 0; y < 64; ++y)
        for (u32 x = 0; x < 64; ++x)
            pattern[y * 64 + x] = (x * 4 + 2) << 16 | (y * 4 + 1) << 8 | (((x ^ y) * 37) & 0xFF);
    IDirect3DTexture9* source = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &source, nullptr));
    D3DLOCKED_RECT locked;
    source->LockRect(0, &locked, nullptr, 0);
    for (u32 y = 0; y < 64; ++y)
        std::memcpy(static_cast<u8*>(locked.pBits) + y * u32(locked.Pitch), &pattern[y * 64], 64 * 4);
    source->UnlockRect(0);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                            &target, nullptr));
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* targetSurface = nullptr;
    device->GetRenderTarget(0, &back);
    target->GetSurfaceLevel(0, &targetSurface);

    device->BeginScene();
    device->SetVertexDeclaration(declaration);
    device->SetRenderTarget(0, targetSurface);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    blit.m_pEffect->SetTexture("SourceTexture", source);
    DrawScreenQuad(device, blit.m_pEffect);
    device->SetRenderTarget(0, back);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    blit.m_pEffect->SetTexture("SourceTexture", target);
    DrawScreenQuad(device, blit.m_pEffect);
    device->EndScene();
    const std::vector<u32> copied = scope.BackBuffer();
    scope.Shot("effect_blit.png");
    u32 wrong = 0;
    for (u32 i = 0; i < copied.size(); ++i)
        wrong += copied[i] != pattern[i];
    EXPECT_EQ(0u, wrong) << "first pixel " << std::hex << copied[0] << " for " << pattern[0];

    // Gamma adds fOffset to the frame; with the blend operation reversed it subtracts it.
    const struct
    {
        DWORD m_uBlendOp;
        int m_iExpected;
    } GAMMA[] = {{D3DBLENDOP_ADD, 191}, {3, 64}};
    for (const auto& g : GAMMA) {
        device->BeginScene();
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF808080u, 1.0f, 0);
        device->SetRenderState(D3DRS_BLENDOP, g.m_uBlendOp);
        gamma.m_pEffect->SetFloat("fOffset", 0.25f);
        DrawScreenQuad(device, gamma.m_pEffect);
        device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
        device->EndScene();
        const std::vector<u32> raised = scope.BackBuffer();
        for (u32 i : {0u, 64u * 32u + 32u, 64u * 64u - 1u})
            for (u32 shift : {0u, 8u, 16u})
                EXPECT_NEAR(g.m_iExpected, int((raised[i] >> shift) & 0xFF), 2) << "pixel " << i;
        if (g.m_uBlendOp == D3DBLENDOP_ADD)
            scope.Shot("effect_gamma.png");
    }
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    targetSurface->Release();
    back->Release();
    target->Release();
    source->Release();
}

// Render targets made one after another, each freed after its use, each draw into themselves.
TEST(ZrD3DXEffectTest, RenderTargetsMadeOneAfterAnotherEachDrawIntoThemselves)
{
    using namespace ZrD3DXEffectTestDetail;
    EffectDevice scope(true);
    ASSERT_NE(nullptr, scope.m_pDevice);
    IDirect3DDevice9* device = scope.m_pDevice;
    CreatedEffect blit;
    Create(device, ReadGameEffect("Blit.fx"), blit);
    ASSERT_EQ(D3D_OK, blit.m_hr) << blit.m_kErrors;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    ASSERT_EQ(D3D_OK, device->CreateVertexDeclaration(SCREEN_ELEMENTS, &declaration));
    const D3DXMATRIX screen = ScreenTransform(64, 64);
    blit.m_pEffect->SetMatrix("WorldViewProj", &screen);
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &back);
    const u32 colours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    for (u32 colour : colours) {
        IDirect3DTexture9* target = nullptr;
        ASSERT_EQ(D3D_OK, device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                                &target, nullptr));
        IDirect3DSurface9* surface = nullptr;
        target->GetSurfaceLevel(0, &surface);
        device->BeginScene();
        device->SetVertexDeclaration(declaration);
        device->SetRenderTarget(0, surface);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
        device->SetRenderTarget(0, back);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        blit.m_pEffect->SetTexture("SourceTexture", target);
        DrawScreenQuad(device, blit.m_pEffect);
        device->EndScene();
        const std::vector<u32> copied = scope.BackBuffer();
        u32 wrong = 0;
        for (u32 pixel : copied)
            wrong += (pixel & 0xFFFFFFu) != (colour & 0xFFFFFFu);
        EXPECT_EQ(0u, wrong) << std::hex << colour << " reads " << copied[32 * 64 + 32];
        blit.m_pEffect->SetTexture("SourceTexture", nullptr);
        surface->Release();
        target->Release();
    }
    device->SetVertexDeclaration(nullptr);
    declaration->Release();
    back->Release();
}
