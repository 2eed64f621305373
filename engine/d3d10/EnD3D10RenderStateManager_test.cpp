// EnD3D10RenderStateManager_test: the render-state manager and its groups on the recording device: properties and
// groups edit the working descriptions, a draw's bind makes new state objects only for the kinds that changed, the
// mirror flips the winding, sampler runs are cut to the slots, and bad codes warn with their fallbacks.
#include "engine/d3d10/EnD3D10RenderStateManager.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnZBufferProperty.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class EnD3D10RenderStateManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_pDevice = m_spRenderer->GetD3DDevice();
        m_pState = m_spRenderer->GetDeviceState();
        m_pManager = m_spRenderer->GetRenderStateManager();
        ASSERT_NE(nullptr, m_pManager);
        ZrD3D10ClearCalls(m_pDevice);
    }
    void TearDown() override
    {
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    D3D10_BLEND_DESC BoundBlend() const
    {
        D3D10_BLEND_DESC d{};
        m_pState->GetBlendState()->GetDesc(&d);
        return d;
    }
    D3D10_DEPTH_STENCIL_DESC BoundDepthStencil() const
    {
        D3D10_DEPTH_STENCIL_DESC d{};
        m_pState->GetDepthStencilState()->GetDesc(&d);
        return d;
    }
    D3D10_RASTERIZER_DESC BoundRasterizer() const
    {
        D3D10_RASTERIZER_DESC d{};
        m_pState->GetRasterizerState()->GetDesc(&d);
        return d;
    }
    std::vector<ZrD3D10CallRecord> Calls(EZrD3D10Call kind) const
    {
        ZrD3D10CallRecord records[ZR_D3D10_CALL_RING];
        const u32 n = ZrD3D10GetCalls(m_pDevice, records, ZR_D3D10_CALL_RING);
        std::vector<ZrD3D10CallRecord> out;
        for (u32 i = 0; i < n; ++i)
            if (records[i].m_eCall == kind)
                out.push_back(records[i]);
        return out;
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    ID3D10Device* m_pDevice = nullptr;
    EnD3D10DeviceState* m_pState = nullptr;
    EnD3D10RenderStateManager* m_pManager = nullptr;
};

TEST_F(EnD3D10RenderStateManagerTest, UnchangedStatesBindTheDefaultObjects)
{
    const D3D10_RASTERIZER_DESC& r = m_pManager->GetRasterizerDesc();
    EXPECT_EQ(D3D10_FILL_SOLID, r.FillMode);
    EXPECT_EQ(D3D10_CULL_BACK, r.CullMode);
    EXPECT_TRUE(r.FrontCounterClockwise);
    const D3D10_SAMPLER_DESC& s = m_pManager->GetSamplerDesc(1, 15);
    EXPECT_EQ(D3D10_FILTER_MIN_MAG_MIP_LINEAR, s.Filter);
    EXPECT_EQ(D3D10_TEXTURE_ADDRESS_CLAMP, s.AddressW);
    EXPECT_EQ(D3D10_COMPARISON_LESS_EQUAL, m_pManager->GetDepthStencilDesc().DepthFunc);
    m_pManager->ApplyStates(nullptr);
    EXPECT_EQ(m_pManager->GetDefaultBlendState(), m_pState->GetBlendState());
    EXPECT_EQ(m_pManager->GetDefaultDepthStencilState(), m_pState->GetDepthStencilState());
    EXPECT_EQ(m_pManager->GetDefaultRasterizerState(), m_pState->GetRasterizerState());
    EXPECT_EQ(m_pManager->GetDefaultSampler(1, 7), m_pState->GetSampler(EnD3D10DeviceState::STAGE_PIXEL, 7));
    EXPECT_EQ(0u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_CREATE_STATE)) << "no state is made for a clean bind";
    // The same blend state twice reaches the device once.
    ZrD3D10ClearCalls(m_pDevice);
    m_pManager->ApplyStates(nullptr);
    EXPECT_EQ(0u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_SET_BLEND_STATE));
}

TEST_F(EnD3D10RenderStateManagerTest, PropertiesSetBlendingStencilCullingFillAndDepth)
{
    EnPointer<EnAlphaProperty> alpha(new EnAlphaProperty());
    alpha->SetFlags(u16(1 | (6 << 1) | (7 << 5)));
    EnPointer<EnStencilProperty> stencil(new EnStencilProperty());
    stencil->SetFlags(u16(1 | (2 << 1) | (3 << 10) | (2 << 12))); // fail REPLACE, draw both, EQUAL
    stencil->SetReference(5);
    stencil->SetMask(0x0F);
    EnPointer<EnWireframeProperty> wire(new EnWireframeProperty());
    wire->SetFlags(1);
    EnPointer<EnZBufferProperty> z(new EnZBufferProperty());
    z->SetZBufferTest(false);
    z->SetZBufferWrite(true);
    EnPointer<EnPropertyState> state(new EnPropertyState());
    state->SetProperty(alpha);
    state->SetProperty(stencil);
    state->SetProperty(wire);
    state->SetProperty(z);
    ASSERT_TRUE(m_pManager->ApplyPropertyState(state));
    m_pManager->ApplyStates(nullptr);

    const D3D10_BLEND_DESC b = BoundBlend();
    for (u32 i = 0; i < 8; ++i)
        EXPECT_TRUE(b.BlendEnable[i]) << i;
    EXPECT_EQ(D3D10_BLEND_SRC_ALPHA, b.SrcBlend);
    EXPECT_EQ(D3D10_BLEND_INV_SRC_ALPHA, b.DestBlend);
    EXPECT_EQ(D3D10_BLEND_OP_ADD, b.BlendOp);
    const D3D10_DEPTH_STENCIL_DESC d = BoundDepthStencil();
    EXPECT_TRUE(d.DepthEnable);
    EXPECT_EQ(D3D10_COMPARISON_ALWAYS, d.DepthFunc);
    EXPECT_EQ(D3D10_DEPTH_WRITE_MASK_ALL, d.DepthWriteMask);
    EXPECT_TRUE(d.StencilEnable);
    EXPECT_EQ(0x0F, d.StencilReadMask);
    EXPECT_EQ(D3D10_COMPARISON_EQUAL, d.BackFace.StencilFunc);
    EXPECT_EQ(D3D10_STENCIL_OP_REPLACE, d.FrontFace.StencilFailOp);
    EXPECT_EQ(5u, m_pState->GetStencilReference());
    const D3D10_RASTERIZER_DESC r = BoundRasterizer();
    EXPECT_EQ(D3D10_CULL_NONE, r.CullMode);
    EXPECT_EQ(D3D10_FILL_WIREFRAME, r.FillMode);
    EXPECT_FALSE(m_pManager->IsBlendDirty());

    // The changed objects were let go after binding; the next bind without a change takes the defaults again.
    m_pManager->ApplyStates(nullptr);
    EXPECT_EQ(m_pManager->GetDefaultBlendState(), m_pState->GetBlendState());

    stencil->SetFlags(u16(2 << 10));
    ASSERT_TRUE(m_pManager->ApplyStencilProperty(stencil));
    EXPECT_EQ(D3D10_CULL_FRONT, m_pManager->GetRasterizerDesc().CullMode);
    EXPECT_FALSE(m_pManager->GetDepthStencilDesc().StencilEnable);

    EXPECT_FALSE(m_pManager->ApplyAlphaProperty(nullptr));
    EXPECT_STREQ("EnD3D10Renderer WARNING: Cannot apply alpha state with NULL alpha property.\n", EnD3D10Error::GetLastWarningText());
    EXPECT_FALSE(m_pManager->ApplyPropertyState(nullptr));
}

TEST_F(EnD3D10RenderStateManagerTest, TheMirrorBindsClockwiseFrontFacesOnEveryDraw)
{
    m_spRenderer->SetInvertedWinding(true);
    EnPointer<EnStencilProperty> stencil(new EnStencilProperty());
    for (int draw = 0; draw < 2; ++draw)
    {
        ASSERT_TRUE(m_pManager->ApplyStencilProperty(stencil));
        m_pManager->ApplyStates(nullptr);
        EXPECT_FALSE(BoundRasterizer().FrontCounterClockwise) << draw;
    }
    // Without a property in between the mirror still holds (the working description is not flipped).
    m_pManager->ApplyStates(nullptr);
    EXPECT_FALSE(BoundRasterizer().FrontCounterClockwise);
    m_spRenderer->SetInvertedWinding(false);
    m_pManager->ApplyStates(nullptr);
    EXPECT_TRUE(BoundRasterizer().FrontCounterClockwise);
}

TEST_F(EnD3D10RenderStateManagerTest, AGroupOverlaysOnlyItsSetFieldsAndRemapsSamplers)
{
    EnPointer<EnD3D10RenderStateGroup> group(new EnD3D10RenderStateGroup());
    group->SetBlendEnable(2, true);
    group->SetSrcBlend(D3D10_BLEND_DEST_COLOR);
    group->SetDestBlend(D3D10_BLEND_ONE);
    group->ClearDestBlend();
    D3D10_BLEND blend = D3D10_BLEND_ZERO;
    EXPECT_FALSE(group->GetDestBlend(blend));
    EXPECT_TRUE(group->GetSrcBlend(blend));
    EXPECT_EQ(D3D10_BLEND_DEST_COLOR, blend);
    group->SetStencilRef(9);
    group->SetSamplerFilter(1, 3, D3D10_FILTER_ANISOTROPIC);
    group->SetSamplerMaxAnisotropy(1, 3, 8);
    group->SetSamplerFilter(1, 16, D3D10_FILTER_ANISOTROPIC); // past the slots: ignored
    u8 remap[16];
    for (u32 j = 0; j < 16; ++j)
        remap[j] = u8(j);
    remap[5] = 3; // slot 5 of the manager takes the group's description 3
    group->SetSamplerRemap(1, remap);
    ASSERT_TRUE(m_pManager->ApplyRenderStateGroup(group));

    const D3D10_BLEND_DESC& b = m_pManager->GetBlendDesc();
    EXPECT_TRUE(b.BlendEnable[2]);
    EXPECT_FALSE(b.BlendEnable[1]);
    EXPECT_EQ(D3D10_BLEND_DEST_COLOR, b.SrcBlend);
    EXPECT_EQ(D3D10_BLEND_ZERO, b.DestBlend) << "a cleared field stays the manager's";
    EXPECT_EQ(9u, m_pManager->GetStencilRef());
    EXPECT_FALSE(m_pManager->IsRasterizerDirty());
    for (u32 slot : {3u, 5u})
    {
        EXPECT_EQ(D3D10_FILTER_ANISOTROPIC, m_pManager->GetSamplerDesc(1, slot).Filter) << slot;
        EXPECT_EQ(8u, m_pManager->GetSamplerDesc(1, slot).MaxAnisotropy) << slot;
        EXPECT_TRUE(m_pManager->IsSamplerDirty(1, slot));
    }
    EXPECT_FALSE(m_pManager->IsSamplerDirty(1, 4));
    EXPECT_FALSE(m_pManager->IsSamplerDirty(0, 3));

    m_pManager->ApplyStates(nullptr);
    ID3D10SamplerState* bound = m_pState->GetSampler(EnD3D10DeviceState::STAGE_PIXEL, 5);
    ASSERT_NE(nullptr, bound);
    EXPECT_NE(m_pManager->GetDefaultSampler(1, 5), bound);
    D3D10_SAMPLER_DESC desc{};
    bound->GetDesc(&desc);
    EXPECT_EQ(D3D10_FILTER_ANISOTROPIC, desc.Filter);
    EXPECT_EQ(m_pManager->GetDefaultSampler(1, 4), m_pState->GetSampler(EnD3D10DeviceState::STAGE_PIXEL, 4));
    EXPECT_FALSE(m_pManager->IsSamplerDirty(1, 5));

    group->Reset();
    EXPECT_FALSE(group->GetSrcBlend(blend));
    EXPECT_EQ(5u, group->GetSamplerRemap(1, 5));
    m_pManager->Reset();
    EXPECT_EQ(D3D10_BLEND_ONE, m_pManager->GetBlendDesc().SrcBlend);
    EXPECT_EQ(0u, m_pManager->GetStencilRef());
}

TEST_F(EnD3D10RenderStateManagerTest, SamplerRunsAreCutToTheSlotsAndTheSelection)
{
    D3D10_SAMPLER_DESC point{};
    point.Filter = D3D10_FILTER_MIN_MAG_MIP_POINT;
    for (u32 slot = 0; slot < 16; ++slot)
        m_pManager->SetSamplerFields(1, slot, point, 0x1);
    m_pManager->SetSamplers(1, 14, 5, nullptr);
    std::vector<ZrD3D10CallRecord> calls = Calls(ZR_D3D10_CALL_SET_SAMPLERS);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ(14u, calls[0].m_uB);
    EXPECT_EQ(2u, calls[0].m_uC);
    EXPECT_TRUE(m_pManager->IsSamplerDirty(1, 13));
    EXPECT_FALSE(m_pManager->IsSamplerDirty(1, 14));

    // Slots 0, 1 and 3 of the selection: two runs.
    ZrD3D10ClearCalls(m_pDevice);
    EnD3D10RenderStateManager::Selection selection;
    selection.m_bBlend = selection.m_bDepthStencil = selection.m_bRasterizer = false;
    selection.m_auSlotMask[0] = 0;
    selection.m_auSlotMask[1] = 0x000B;
    m_pManager->ApplyStates(&selection);
    calls = Calls(ZR_D3D10_CALL_SET_SAMPLERS);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(0u, calls[0].m_uB);
    EXPECT_EQ(2u, calls[0].m_uC);
    EXPECT_EQ(3u, calls[1].m_uB);
    EXPECT_EQ(1u, calls[1].m_uC);
    EXPECT_EQ(0u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_SET_BLEND_STATE));
    m_pManager->SetSamplers(1, 16, 1, nullptr);
    EXPECT_EQ(2u, Calls(ZR_D3D10_CALL_SET_SAMPLERS).size());
}

TEST_F(EnD3D10RenderStateManagerTest, InvalidCodesWarnAndFallBack)
{
    struct Case
    {
        u32 got;
        u32 want;
        const char* function;
    };
    using M = EnD3D10RenderStateManager;
    const Case cases[] = {
        {u32(M::ConvertEnBlendToD3D10Blend(10)), D3D10_BLEND_SRC_ALPHA_SAT, nullptr},
        {u32(M::ConvertEnBlendToD3D10Blend(11)), D3D10_BLEND_ZERO, "ConvertEnBlendToD3D10Blend"},
        {u32(M::ConvertEnStencilFuncToD3D10Comparison(7)), D3D10_COMPARISON_ALWAYS, nullptr},
        {u32(M::ConvertEnStencilFuncToD3D10Comparison(8)), D3D10_COMPARISON_NEVER,
         "ConvertEnStencilFuncToD3D10Comparison"},
        {u32(M::ConvertEnStencilActionToD3D10StencilOp(6)), D3D10_STENCIL_OP_KEEP,
         "ConvertEnStencilActionToD3D10StencilOp"},
        {u32(M::ConvertEnDepthFuncToD3D10Comparison(0)), D3D10_COMPARISON_ALWAYS, nullptr},
        {u32(M::ConvertEnDepthFuncToD3D10Comparison(7)), D3D10_COMPARISON_NEVER, nullptr},
        {u32(M::ConvertEnFilterModeToD3D10Filter(5)), D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT, nullptr},
        {u32(M::ConvertEnFilterModeToD3D10Filter(7)), D3D10_FILTER_MIN_MAG_MIP_POINT,
         "ConvertEnFilterModeToD3D10Filter"},
        {u32(M::ConvertEnFilterModeToMipmapEnable(1)), 0, nullptr},
        {u32(M::ConvertEnFilterModeToMipmapEnable(9)), 1, "ConvertEnFilterModeToMipmapEnable"},
        {u32(M::ConvertEnClampModeToD3D10AddressU(2)), D3D10_TEXTURE_ADDRESS_WRAP, nullptr},
        {u32(M::ConvertEnClampModeToD3D10AddressV(2)), D3D10_TEXTURE_ADDRESS_CLAMP, nullptr},
        {u32(M::ConvertEnClampModeToD3D10AddressV(4)), D3D10_TEXTURE_ADDRESS_CLAMP,
         "ConvertEnClampModeToD3D10AddressV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.want, c.got) << (c.function ? c.function : "valid");
    // Each invalid code warns with its function's name.
    M::ConvertEnFilterModeToD3D10Filter(7);
    EXPECT_STREQ("EnD3D10Renderer WARNING: Invalid filter mode passed into EnD3D10RenderStateManager::ConvertEnFilterModeToD3D10Filter\n",
                 EnD3D10Error::GetLastWarningText());
}
} // namespace
