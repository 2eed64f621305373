// EnD3DXEffectStateManager tests: effect state through the render-state cache (repeats reach no device), the
// highest stage, vertex-texture samplers passed uncached, FVFs, constants into the constant cache, COM identity
// and the instance's life, and a D3DX effect's passes through it.
#include "engine/dx9/EnD3DXEffectStateManager.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
class EnD3DXEffectStateManagerTest : public testing::Test
{
protected:
    EnD3DXEffectStateManagerTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 32;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
    }
    ~EnD3DXEffectStateManagerTest() override
    {
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    IDirect3DDevice9* Device() const { return m_spRenderer->GetD3DDevice(); }
    u32 Count(EZrD3D9Call call) const { return ZrD3D9CountCalls(Device(), call); }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
};

// The manager's owner in these tests: what an effect does with SetStateManager.
struct Held
{
    explicit Held(EnD3DXEffectStateManager* manager) : m_pManager(manager) { m_pManager->AddRef(); }
    ~Held() { m_pManager->Release(); }
    EnD3DXEffectStateManager* m_pManager;
};
} // namespace

TEST_F(EnD3DXEffectStateManagerTest, RepeatedStatesReachTheDeviceOnce)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    EXPECT_EQ(nullptr, EnD3DXEffectStateManager::GetInstance(nullptr)) << "no renderer, no manager";
    EnD3DXEffectStateManager* manager = EnD3DXEffectStateManager::GetInstance(m_spRenderer.Get());
    ASSERT_NE(nullptr, manager);
    Held held(manager);
    EXPECT_EQ(manager, EnD3DXEffectStateManager::GetInstance(nullptr)) << "the instance answers whatever the renderer";
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, Device()->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, EnDX9Renderer::GetManagedPool(), &texture,
                                            nullptr));

    const struct
    {
        EZrD3D9Call m_eCall;
        void (*m_pfnSet)(EnD3DXEffectStateManager*, IDirect3DBaseTexture9*);
    } CACHED[] = {
        {ZR_D3D9_CALL_SET_RENDER_STATE,
         [](EnD3DXEffectStateManager* m, IDirect3DBaseTexture9*) { m->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ZERO); }},
        {ZR_D3D9_CALL_SET_SAMPLER_STATE,
         [](EnD3DXEffectStateManager* m, IDirect3DBaseTexture9*) { m->SetSamplerState(2, D3DSAMP_MINFILTER, 3); }},
        {ZR_D3D9_CALL_SET_STAGE_STATE,
         [](EnD3DXEffectStateManager* m, IDirect3DBaseTexture9*) {
             m->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
         }},
        {ZR_D3D9_CALL_SET_TEXTURE, [](EnD3DXEffectStateManager* m, IDirect3DBaseTexture9* t) { m->SetTexture(1, t); }},
    };
    for (const auto& c : CACHED) {
        const u32 before = Count(c.m_eCall);
        c.m_pfnSet(manager, texture);
        c.m_pfnSet(manager, texture);
        EXPECT_EQ(before + 1, Count(c.m_eCall)) << "call kind " << c.m_eCall;
    }
    // An unchanged texture still counts as bound at its stage.
    manager->ResetHighestTextureStage();
    EXPECT_EQ(-1, manager->GetHighestTextureStage());
    manager->SetTexture(3, nullptr);
    EXPECT_EQ(3, manager->GetHighestTextureStage());
    manager->SetTexture(0, texture);
    EXPECT_EQ(3, manager->GetHighestTextureStage());
    // Vertex-texture samplers go to the device every time and are no stage to unbind.
    const u32 textures = Count(ZR_D3D9_CALL_SET_TEXTURE), samplers = Count(ZR_D3D9_CALL_SET_SAMPLER_STATE);
    EXPECT_EQ(S_OK, manager->SetTexture(D3DVERTEXTEXTURESAMPLER0 + 1, texture));
    EXPECT_EQ(S_OK, manager->SetTexture(D3DVERTEXTEXTURESAMPLER0 + 1, texture));
    EXPECT_EQ(S_OK, manager->SetSamplerState(D3DVERTEXTEXTURESAMPLER3, D3DSAMP_MAGFILTER, 1));
    EXPECT_EQ(textures + 2, Count(ZR_D3D9_CALL_SET_TEXTURE));
    EXPECT_EQ(samplers + 1, Count(ZR_D3D9_CALL_SET_SAMPLER_STATE));
    EXPECT_EQ(3, manager->GetHighestTextureStage());
    texture->Release();
}

TEST_F(EnD3DXEffectStateManagerTest, FvfsConstantsAndIdentity)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    EnD3DXEffectStateManager* manager = EnD3DXEffectStateManager::GetInstance(m_spRenderer.Get());
    ASSERT_NE(nullptr, manager);
    EnDX9RenderStateCache* cache = m_spRenderer->GetRenderStateCache();
    {
        Held held(manager);
        // FVF 0 is nothing; the last FVF again after a declaration still reaches the device.
        const u32 before = Count(ZR_D3D9_CALL_OTHER);
        EXPECT_EQ(S_OK, manager->SetFVF(0));
        EXPECT_EQ(S_OK, manager->SetFVF(D3DFVF_XYZ));
        EXPECT_EQ(S_OK, manager->SetFVF(D3DFVF_XYZ));
        EXPECT_EQ(D3DFVF_XYZ, cache->GetLastFVF());
        const u32 afterTwo = Count(ZR_D3D9_CALL_OTHER);
        IDirect3DVertexDeclaration9* declaration = nullptr;
        const D3DVERTEXELEMENT9 elements[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
        ASSERT_EQ(D3D_OK, Device()->CreateVertexDeclaration(elements, &declaration));
        cache->SetVertexDeclaration(declaration);
        EXPECT_TRUE(cache->IsVertexDeclarationSet());
        const u32 afterDeclaration = Count(ZR_D3D9_CALL_OTHER);
        EXPECT_EQ(S_OK, manager->SetFVF(D3DFVF_XYZ));
        EXPECT_FALSE(cache->IsVertexDeclarationSet());
        EXPECT_EQ(afterDeclaration + 1, Count(ZR_D3D9_CALL_OTHER));
        EXPECT_LE(afterTwo - before, 1u) << "one FVF call for the first two";
        cache->SetVertexDeclaration(nullptr);
        declaration->Release();

        // Constants wait in the constant cache; a write past the bank changes nothing.
        EnDX9ShaderConstantCache* constants = cache->GetShaderConstantCache();
        ASSERT_NE(nullptr, constants);
        const u32 capacity = constants->GetCapacity(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT);
        const float value[4] = {1, 2, 3, 4};
        const u32 sets = Count(ZR_D3D9_CALL_SET_CONSTANTS);
        EXPECT_EQ(S_OK, manager->SetVertexShaderConstantF(capacity - 1, value, 1));
        EXPECT_EQ(sets, Count(ZR_D3D9_CALL_SET_CONSTANTS)) << "not at once";
        float last = 0;
        std::memcpy(&last, constants->GetRegister(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT, capacity - 1), 4);
        EXPECT_EQ(1.0f, last);
        const float other[8] = {9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(D3DERR_INVALIDCALL, manager->SetVertexShaderConstantF(capacity - 1, other, 2));
        std::memcpy(&last, constants->GetRegister(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT, capacity - 1), 4);
        EXPECT_EQ(1.0f, last) << "the bank is unchanged";
        const BOOL flags[1] = {1};
        EXPECT_EQ(S_OK, manager->SetPixelShaderConstantB(0, flags, 1));

        // COM identity.
        void* object = reinterpret_cast<void*>(1);
        const GUID other_iid{0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
        EXPECT_EQ(E_NOINTERFACE, manager->QueryInterface(other_iid, &object));
        EXPECT_EQ(nullptr, object);
        EXPECT_EQ(S_OK, manager->QueryInterface(IID_ID3DXEffectStateManager, &object));
        EXPECT_EQ(static_cast<void*>(manager), object);
        EXPECT_EQ(1u, manager->Release());
        EXPECT_EQ(S_OK, manager->QueryInterface(IID_IUnknown, &object));
        EXPECT_EQ(1u, manager->Release());
        manager->SetTexture(5, nullptr);
    }
    // The last release ends it; the next one starts afresh.
    EXPECT_EQ(nullptr, EnD3DXEffectStateManager::PeekInstance());
    EnD3DXEffectStateManager* next = EnD3DXEffectStateManager::GetInstance(m_spRenderer.Get());
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(-1, next->GetHighestTextureStage());
    EXPECT_EQ(1u, next->AddRef());
    EXPECT_EQ(0u, next->Release());
}

TEST_F(EnD3DXEffectStateManagerTest, AnEffectsRepeatedPassCausesNoDeviceCalls)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    const std::string text = R"(
float4 Tint;
float4 Ps() : COLOR0 { return Tint; }
float4 Vs(float4 p : POSITION) : POSITION { return p; }
technique T { pass P { AlphaBlendEnable = true; SrcBlend = One; DestBlend = One;
    VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_3_0 Ps(); } }
)";
    ID3DXEffect* fx = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(Device(), text.data(), UINT(text.size()), nullptr, nullptr, 0, nullptr, &fx,
                                       nullptr));
    EnD3DXEffectStateManager* manager = EnD3DXEffectStateManager::GetInstance(m_spRenderer.Get());
    ASSERT_NE(nullptr, manager);
    ASSERT_EQ(D3D_OK, fx->SetStateManager(manager));
    UINT passes = 0;
    for (int round = 0; round < 2; ++round) {
        const u32 states = Count(ZR_D3D9_CALL_SET_RENDER_STATE), other = Count(ZR_D3D9_CALL_OTHER);
        ASSERT_EQ(D3D_OK, fx->Begin(&passes, 7));
        ASSERT_EQ(D3D_OK, fx->BeginPass(0));
        fx->EndPass();
        fx->End();
        if (round == 0) {
            EXPECT_EQ(states + 3, Count(ZR_D3D9_CALL_SET_RENDER_STATE));
        } else {
            EXPECT_EQ(states, Count(ZR_D3D9_CALL_SET_RENDER_STATE)) << "the cache holds them";
            EXPECT_EQ(other, Count(ZR_D3D9_CALL_OTHER)) << "nor the shaders again";
        }
    }
    EXPECT_TRUE(m_spRenderer->GetRenderStateCache()->GetShaderConstantCache()->IsDirty(
        EnDX9ShaderConstantCache::BANK_PIXEL_FLOAT));
    // The effect held the manager; releasing the effect ends it.
    fx->Release();
    EXPECT_EQ(nullptr, EnD3DXEffectStateManager::PeekInstance());
}

namespace
{
// Forwards to the engine's manager, with its stamps, and counts the effect's pixel float constant sends.
class CountingManager final : public ID3DXEffectStateManager, public ZrD3DXConstantStamps
{
public:
    explicit CountingManager(EnD3DXEffectStateManager* real) : m_pReal(real) {}
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_ZrD3DXConstantStamps && m_bStamps) {
            *object = static_cast<ZrD3DXConstantStamps*>(this);
            return S_OK;
        }
        *object = riid == IID_IUnknown || riid == IID_ID3DXEffectStateManager
                      ? static_cast<ID3DXEffectStateManager*>(this)
                      : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    u32 AddRef() override { return 1; }
    u32 Release() override { return 1; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE s, const D3DMATRIX* m) override { return m_pReal->SetTransform(s, m); }
    HRESULT SetMaterial(const D3DMATERIAL9* m) override { return m_pReal->SetMaterial(m); }
    HRESULT SetLight(DWORD i, const D3DLIGHT9* l) override { return m_pReal->SetLight(i, l); }
    HRESULT LightEnable(DWORD i, BOOL e) override { return m_pReal->LightEnable(i, e); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, DWORD v) override { return m_pReal->SetRenderState(s, v); }
    HRESULT SetTexture(DWORD s, IDirect3DBaseTexture9* t) override { return m_pReal->SetTexture(s, t); }
    HRESULT SetTextureStageState(DWORD s, D3DTEXTURESTAGESTATETYPE t, DWORD v) override
    {
        return m_pReal->SetTextureStageState(s, t, v);
    }
    HRESULT SetSamplerState(DWORD s, D3DSAMPLERSTATETYPE t, DWORD v) override
    {
        return m_pReal->SetSamplerState(s, t, v);
    }
    HRESULT SetNPatchMode(float n) override { return m_pReal->SetNPatchMode(n); }
    HRESULT SetFVF(DWORD f) override { return m_pReal->SetFVF(f); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* s) override { return m_pReal->SetVertexShader(s); }
    HRESULT SetVertexShaderConstantF(UINT r, const float* p, UINT n) override
    {
        return m_pReal->SetVertexShaderConstantF(r, p, n);
    }
    HRESULT SetVertexShaderConstantI(UINT r, const int* p, UINT n) override
    {
        return m_pReal->SetVertexShaderConstantI(r, p, n);
    }
    HRESULT SetVertexShaderConstantB(UINT r, const BOOL* p, UINT n) override
    {
        return m_pReal->SetVertexShaderConstantB(r, p, n);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* s) override { return m_pReal->SetPixelShader(s); }
    HRESULT SetPixelShaderConstantF(UINT r, const float* p, UINT n) override
    {
        ++m_uPixelSends;
        m_uRegister = r;
        return m_pReal->SetPixelShaderConstantF(r, p, n);
    }
    HRESULT SetPixelShaderConstantI(UINT r, const int* p, UINT n) override
    {
        return m_pReal->SetPixelShaderConstantI(r, p, n);
    }
    HRESULT SetPixelShaderConstantB(UINT r, const BOOL* p, UINT n) override
    {
        return m_pReal->SetPixelShaderConstantB(r, p, n);
    }
    u64 GetConstantStamp(u32 bank) const override { return m_pReal->GetConstantStamp(bank); }

    EnD3DXEffectStateManager* m_pReal;
    bool m_bStamps = true;
    u32 m_uPixelSends = 0;
    u32 m_uRegister = 0;
};
} // namespace

// A pass leaves out a constant its bank still holds from the effect's last send, and sends it again after any
// change: another writer's value in its register or elsewhere in the bank, a new value, a reset's resend, another
// manager. Whatever was left out, the cache holds the effect's value when each pass begins.
TEST_F(EnD3DXEffectStateManagerTest, APassLeavesOutConstantsItsBankStillHoldsAndSendsAfterAnyChange)
{
    ASSERT_NE(nullptr, m_spRenderer.Get());
    const std::string text = R"(
float4 Tint;
float4 Ps() : COLOR0 { return Tint; }
float4 Vs(float4 p : POSITION) : POSITION { return p; }
technique T {
    pass A { VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_3_0 Ps(); }
    pass B { AlphaBlendEnable = true; VertexShader = compile vs_3_0 Vs(); PixelShader = compile ps_3_0 Ps(); } }
)";
    ID3DXEffect* fx = nullptr;
    ASSERT_EQ(D3D_OK, D3DXCreateEffect(Device(), text.data(), UINT(text.size()), nullptr, nullptr, 0, nullptr, &fx,
                                       nullptr));
    EnD3DXEffectStateManager* real = EnD3DXEffectStateManager::GetInstance(m_spRenderer.Get());
    ASSERT_NE(nullptr, real);
    Held held(real);
    CountingManager counting(real);
    ASSERT_EQ(D3D_OK, fx->SetStateManager(&counting));
    EnDX9ShaderConstantCache* cache = m_spRenderer->GetRenderStateCache()->GetShaderConstantCache();
    const D3DXHANDLE tint = fx->GetParameterByName(nullptr, "Tint");
    f32 value[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    ASSERT_EQ(D3D_OK, fx->SetFloatArray(tint, value, 4));
    UINT passes = 0;
    ASSERT_EQ(D3D_OK, fx->Begin(&passes, 7));
    ASSERT_EQ(2u, passes);
    const f32 other[4] = {9, 9, 9, 9};
    struct Step
    {
        const char* m_pcWhat;
        std::function<void()> m_kChange;
        bool m_bSent;
    };
    const std::vector<Step> steps = {
        {"the first pass", [] {}, true},
        {"nothing changed", [] {}, false},
        {"nothing changed again", [] {}, false},
        {"another writer's value in its register", [&] { cache->SetPixelShaderConstantF(counting.m_uRegister, other, 1); },
         true},
        {"another writer's equal value", [&] { cache->SetPixelShaderConstantF(counting.m_uRegister, value, 1); }, false},
        {"another register of the bank", [&] { cache->SetPixelShaderConstantF(counting.m_uRegister + 1, other, 1); },
         true},
        {"a vertex register", [&] { cache->SetVertexShaderConstantF(0, other, 1); }, false},
        {"a new value",
         [&] {
             value[0] = 0.125f;
             fx->SetFloatArray(tint, value, 4);
         },
         true},
        {"the same value set again", [&] { fx->SetFloatArray(tint, value, 4); }, true},
        {"a reset's resend", [&] { cache->MarkAllDirty(); }, true},
        {"another manager", [&] { fx->SetStateManager(&counting); }, true},
        {"a manager without stamps",
         [&] {
             counting.m_bStamps = false;
             fx->SetStateManager(&counting);
         },
         true},
        {"still without stamps", [] {}, true},
    };
    u32 pass = 0;
    for (const Step& step : steps) {
        step.m_kChange();
        const u32 sends = counting.m_uPixelSends;
        ASSERT_EQ(D3D_OK, fx->BeginPass(pass));
        EXPECT_EQ(sends + (step.m_bSent ? 1u : 0u), counting.m_uPixelSends) << step.m_pcWhat;
        const void* kept = cache->GetRegister(EnDX9ShaderConstantCache::BANK_PIXEL_FLOAT, counting.m_uRegister);
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(0, std::memcmp(kept, value, sizeof value)) << step.m_pcWhat;
        fx->EndPass();
        pass = 1 - pass;
    }
    fx->End();
    fx->Release();
}
