// ZrTreesRenderState_test: the kit's state operations through the engine cache on the recording device: one device
// call per real change, the alpha reference truncated, mirrored culling, the sampler kinds and the restore.
#include "render/trees/ZrTreesRenderState.h"

#include "core/ZrRefPtr.h"
#include "engine/dx9/EnDX9RenderStateCache.h"
#include "engine/dx9/EnDX9ShaderConstantCache.h"
#include "platform/d3d9/ZrD3D9.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ZrTreesRenderStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Engine objects (the render clicks) need the engine, started once per process.
        ZrTestStartSceneFramework();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        m_pD3d = Direct3DCreate9(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 64;
        p.BackBufferHeight = 64;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.Windowed = 1;
        p.EnableAutoDepthStencil = 1;
        p.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(D3D_OK, m_pD3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                               &m_pDevice));
        D3DCAPS9 caps{};
        m_pDevice->GetDeviceCaps(&caps);
        m_pkCache = EnDX9RenderStateCache::Create(m_pDevice, caps, true);
        m_pkCache->IncRefCount();
        m_spState = new ZrTreesRenderState();
        m_spState->Bind(m_pkCache);
        ZrD3D9ClearCalls(m_pDevice);
    }
    void TearDown() override
    {
        m_spState = nullptr;
        if (m_pkCache)
            m_pkCache->DecRefCount();
        if (m_pDevice)
            m_pDevice->Release();
        if (m_pD3d)
            m_pD3d->Release();
    }
    // The render-state calls recorded since the last clear, as (state, value).
    std::vector<std::pair<u32, u32>> States()
    {
        std::vector<ZrD3D9CallRecord> calls(ZR_D3D9_CALL_RING);
        const u32 n = ZrD3D9GetCalls(m_pDevice, calls.data(), u32(calls.size()));
        std::vector<std::pair<u32, u32>> out;
        for (u32 i = 0; i < n; ++i)
            if (calls[i].m_eCall == ZR_D3D9_CALL_SET_RENDER_STATE)
                out.emplace_back(calls[i].m_uA, calls[i].m_uB);
        return out;
    }
    u32 SamplerState(u32 sampler, D3DSAMPLERSTATETYPE type) { return m_pkCache->GetSamplerState(sampler, type); }

    IDirect3D9* m_pD3d = nullptr;
    IDirect3DDevice9* m_pDevice = nullptr;
    EnDX9RenderStateCache* m_pkCache = nullptr;
    ZrRefPtr<ZrTreesRenderState> m_spState;
};
} // namespace

TEST_F(ZrTreesRenderStateTest, BindingInstallsTheKitInterfaceAndUnbindingTakesItOut)
{
    EXPECT_EQ(ZrTreeKit::GetRenderStateInterface(), m_spState.Get());
    m_spState->Bind(nullptr);
    EXPECT_EQ(ZrTreeKit::GetRenderStateInterface(), nullptr);
    m_spState->SetDepthMask(false); // unbound: nothing, no crash
    EXPECT_TRUE(States().empty());
}

TEST_F(ZrTreesRenderStateTest, TheSameStateTwiceMakesOneDeviceCall)
{
    m_spState->SetDepthFunction(D3DCMP_GREATER);
    m_spState->SetDepthFunction(D3DCMP_GREATER);
    const auto states = States();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], std::make_pair(u32(D3DRS_ZFUNC), u32(D3DCMP_GREATER)));
}

TEST_F(ZrTreesRenderStateTest, AlphaReferenceIsTruncatedBeforeTheComparison)
{
    m_spState->SetAlphaFunction(D3DCMP_GREATER, 0.5f);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_ALPHAREF), 0u);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_ALPHAFUNC), u32(D3DCMP_GREATER));
    m_spState->SetAlphaFunction(D3DCMP_GREATEREQUAL, 127.9f);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_ALPHAREF), 127u);
}

TEST_F(ZrTreesRenderStateTest, AMirroredViewSwapsClockwiseAndCounterClockwise)
{
    struct Case
    {
        u32 m_uSwap, m_uMode, m_uSent;
    };
    const Case cases[] = {{0, D3DCULL_CW, D3DCULL_CW}, {0, D3DCULL_CCW, D3DCULL_CCW}, {1, D3DCULL_CW, D3DCULL_CCW},
                          {1, D3DCULL_CCW, D3DCULL_CW}, {1, D3DCULL_NONE, D3DCULL_NONE}};
    for (const Case& c : cases) {
        m_pkCache->SetLeftRightSwap(c.m_uSwap);
        m_spState->SetFaceCulling(c.m_uMode);
        EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_CULLMODE), c.m_uSent) << c.m_uSwap << " " << c.m_uMode;
    }
}

TEST_F(ZrTreesRenderStateTest, TableOperationsWriteTheirStates)
{
    m_spState->SetBlending(true);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_SRCBLEND), u32(D3DBLEND_SRCALPHA));
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_DESTBLEND), u32(D3DBLEND_INVSRCALPHA));
    m_spState->SetColorMask(true, false, true, true);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_COLORWRITEENABLE), 13u);
    m_spState->SetPolygonOffset(1.0f, 0.125f);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_SLOPESCALEDEPTHBIAS), 0x3F800000u);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_DEPTHBIAS), 0x3E000000u);
    m_spState->SetAlphaToCoverage(true, false, false); // not available: nothing
    EXPECT_NE(m_pkCache->GetRenderState(D3DRENDERSTATETYPE(181)), 0x434F5441u);
    m_spState->SetAlphaToCoverage(true, true, false);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRENDERSTATETYPE(181)), 0x434F5441u);
    m_spState->SetAlphaToCoverage(true, true, true);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_POINTSIZE), 0x314D3241u);
}

TEST_F(ZrTreesRenderStateTest, SamplerKindsMapToDirect3DValues)
{
    const u32 addresses[][2] = {{0, D3DTADDRESS_WRAP}, {1, D3DTADDRESS_CLAMP}, {2, D3DTADDRESS_MIRROR},
                                {3, D3DTADDRESS_BORDER}, {9, D3DTADDRESS_CLAMP}};
    for (const auto& a : addresses) {
        m_spState->SetSamplerAddress(a[0], 2);
        EXPECT_EQ(SamplerState(2, D3DSAMP_ADDRESSU), a[1]) << a[0];
        EXPECT_EQ(SamplerState(2, D3DSAMP_ADDRESSV), a[1]) << a[0];
    }
    m_spState->SetSamplerFilter(3, ZrTreesRenderState::FILTER_ANISOTROPIC, ZrTreesRenderState::FILTER_LINEAR,
                                ZrTreesRenderState::FILTER_NONE);
    EXPECT_EQ(SamplerState(3, D3DSAMP_MINFILTER), u32(D3DTEXF_ANISOTROPIC));
    EXPECT_EQ(SamplerState(3, D3DSAMP_MAGFILTER), u32(D3DTEXF_LINEAR));
    EXPECT_EQ(SamplerState(3, D3DSAMP_MIPFILTER), u32(D3DTEXF_NONE));
    m_spState->SetSamplerMaxAnisotropy(3, 8);
    EXPECT_EQ(SamplerState(3, D3DSAMP_MAXANISOTROPY), 8u);
}

TEST_F(ZrTreesRenderStateTest, ResetDeviceRestoresTheSavedStates)
{
    const u32 before = m_pkCache->GetRenderState(D3DRS_ZWRITEENABLE);
    m_spState->SaveStates();
    m_spState->SetDepthMask(before == 0);
    m_spState->SetFillMode(D3DFILL_WIREFRAME);
    // The kit sets its constants on the device itself: the cache's go again after it.
    EnDX9ShaderConstantCache* constants = m_pkCache->GetShaderConstantCache();
    ASSERT_NE(constants, nullptr);
    const f32 value[4] = {1, 2, 3, 4};
    ASSERT_TRUE(constants->SetVertexShaderConstantF(3, value, 1));
    m_pkCache->CommitShaderConstants();
    m_spState->ResetDevice();
    EXPECT_TRUE(constants->IsDirty(EnDX9ShaderConstantCache::BANK_VERTEX_FLOAT));
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_ZWRITEENABLE), before);
    EXPECT_EQ(m_pkCache->GetRenderState(D3DRS_FILLMODE), u32(D3DFILL_SOLID));
    EXPECT_EQ(m_pkCache->GetVertexShader(), nullptr);
}
