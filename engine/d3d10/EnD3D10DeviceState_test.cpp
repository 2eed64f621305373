// EnD3D10DeviceState_test: the device-state cache on the recording device: repeated states make no call, only
// changed sampler slots are passed, trailing null constant buffers are not, and every reference is let go.
#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class EnD3D10DeviceStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrD3D10ResetHooks();
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_pDevice = m_spRenderer->GetD3DDevice();
        m_pState = std::make_unique<EnD3D10DeviceState>(m_pDevice);
        ZrD3D10ClearCalls(m_pDevice);
    }
    void TearDown() override
    {
        m_pState.reset();
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    ID3D10SamplerState* Sampler(u32 anisotropy)
    {
        D3D10_SAMPLER_DESC d{};
        d.Filter = D3D10_FILTER_MIN_MAG_MIP_POINT;
        d.AddressU = d.AddressV = d.AddressW = D3D10_TEXTURE_ADDRESS_WRAP;
        d.ComparisonFunc = D3D10_COMPARISON_NEVER;
        d.MaxAnisotropy = anisotropy;
        d.MaxLOD = 1000.0f;
        ID3D10SamplerState* s = nullptr;
        EXPECT_EQ(S_OK, m_pDevice->CreateSamplerState(&d, &s));
        return s;
    }
    ID3D10Buffer* Buffer()
    {
        D3D10_BUFFER_DESC d{64, D3D10_USAGE_DEFAULT, D3D10_BIND_CONSTANT_BUFFER, 0, 0};
        ID3D10Buffer* b = nullptr;
        EXPECT_EQ(S_OK, m_pDevice->CreateBuffer(&d, nullptr, &b));
        return b;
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
    std::unique_ptr<EnD3D10DeviceState> m_pState;
};

TEST_F(EnD3D10DeviceStateTest, TheSameStatesTwiceMakeOneCallEach)
{
    D3D10_BLEND_DESC blendDesc{};
    blendDesc.SrcBlend = D3D10_BLEND_ONE;
    blendDesc.DestBlend = D3D10_BLEND_ZERO;
    blendDesc.BlendOp = D3D10_BLEND_OP_ADD;
    blendDesc.SrcBlendAlpha = D3D10_BLEND_ONE;
    blendDesc.DestBlendAlpha = D3D10_BLEND_ZERO;
    blendDesc.BlendOpAlpha = D3D10_BLEND_OP_ADD;
    for (UINT8& mask : blendDesc.RenderTargetWriteMask)
        mask = 0xF;
    ID3D10BlendState* blend = nullptr;
    ASSERT_EQ(S_OK, m_pDevice->CreateBlendState(&blendDesc, &blend));
    const float factor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    m_pState->MarkBlendChanged();
    m_pState->SetBlendState(blend, factor, 0xFFFFFFFFu);
    EXPECT_FALSE(m_pState->IsBlendChanged());
    m_pState->SetBlendState(blend, factor, 0xFFFFFFFFu);
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_SET_BLEND_STATE));
    const float other[4] = {0.0f, 0.5f, 0.0f, 0.0f};
    m_pState->SetBlendState(blend, other, 0xFFFFFFFFu);
    m_pState->SetBlendState(blend, other, 0x0Fu);
    EXPECT_EQ(3u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_SET_BLEND_STATE));
    blend->Release(); // the cache keeps its own reference
    EXPECT_EQ(blend, m_pState->GetBlendState());

    m_pState->SetDepthStencilState(nullptr, 0);
    EXPECT_EQ(0u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_SET_DEPTH_STENCIL_STATE)) << "null and 0 are bound";
    m_pState->SetDepthStencilState(nullptr, 3);
    m_pState->SetDepthStencilState(nullptr, 3);
    EXPECT_EQ(1u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_SET_DEPTH_STENCIL_STATE));
    EXPECT_EQ(3u, m_pState->GetStencilReference());
    m_pState->SetRasterizerState(nullptr);
    EXPECT_EQ(0u, ZrD3D10CountCalls(m_pDevice, ZR_D3D10_CALL_SET_RASTERIZER_STATE));
}

TEST_F(EnD3D10DeviceStateTest, OnlyTheChangedSamplerSlotsReachTheDevice)
{
    ID3D10SamplerState* a = Sampler(1);
    ID3D10SamplerState* b = Sampler(2);
    ID3D10SamplerState* four[4] = {a, a, a, a};
    m_pState->SetSamplers(EnD3D10DeviceState::STAGE_PIXEL, 2, 4, four); // slots 2 to 5
    four[2] = b;                                                         // slot 4 alone changes
    m_pState->SetSamplers(EnD3D10DeviceState::STAGE_PIXEL, 2, 4, four);
    m_pState->SetSamplers(EnD3D10DeviceState::STAGE_PIXEL, 2, 4, four); // nothing changes
    m_pState->SetSamplers(EnD3D10DeviceState::STAGE_PIXEL, 16, 1, four); // past the slots
    m_pState->SetSamplers(EnD3D10DeviceState::STAGE_PIXEL, 0, 1, nullptr);
    const std::vector<ZrD3D10CallRecord> calls = Calls(ZR_D3D10_CALL_SET_SAMPLERS);
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ(1u, calls[0].m_uA);
    EXPECT_EQ(2u, calls[0].m_uB);
    EXPECT_EQ(4u, calls[0].m_uC);
    EXPECT_EQ(4u, calls[1].m_uB);
    EXPECT_EQ(1u, calls[1].m_uC);
    EXPECT_EQ(b, m_pState->GetSampler(EnD3D10DeviceState::STAGE_PIXEL, 4));
    EXPECT_EQ(nullptr, m_pState->GetSampler(EnD3D10DeviceState::STAGE_VERTEX, 4));
    // A count past the last slot is cut: slots 14 and 15 only.
    ID3D10SamplerState* many[4] = {b, b, b, b};
    m_pState->SetSamplers(EnD3D10DeviceState::STAGE_VERTEX, 14, 4, many);
    const std::vector<ZrD3D10CallRecord> more = Calls(ZR_D3D10_CALL_SET_SAMPLERS);
    ASSERT_EQ(3u, more.size());
    EXPECT_EQ(0u, more[2].m_uA);
    EXPECT_EQ(14u, more[2].m_uB);
    EXPECT_EQ(2u, more[2].m_uC);
    a->Release();
    b->Release();
}

TEST_F(EnD3D10DeviceStateTest, TrailingNullConstantBuffersAreNotPassed)
{
    ID3D10Buffer* b0 = Buffer();
    ID3D10Buffer* const buffers[3] = {b0, nullptr, nullptr};
    m_pState->SetConstantBuffers(EnD3D10DeviceState::STAGE_VERTEX, 0, 3, buffers);
    ID3D10Buffer* const none[2] = {nullptr, nullptr};
    m_pState->SetConstantBuffers(EnD3D10DeviceState::STAGE_PIXEL, 0, 2, none);
    const std::vector<ZrD3D10CallRecord> calls = Calls(ZR_D3D10_CALL_SET_CONSTANT_BUFFERS);
    ASSERT_EQ(1u, calls.size()) << "only null buffers make no call";
    EXPECT_EQ(0u, calls[0].m_uA);
    EXPECT_EQ(1u, calls[0].m_uC);
    EXPECT_EQ(b0, m_pState->GetConstantBuffer(EnD3D10DeviceState::STAGE_VERTEX, 0));
    b0->Release();

    // Shader resources always reach the device; clearing binds 16 null views.
    m_pState->ClearShaderResources(EnD3D10DeviceState::STAGE_PIXEL);
    const std::vector<ZrD3D10CallRecord> views = Calls(ZR_D3D10_CALL_SET_SHADER_RESOURCES);
    ASSERT_EQ(1u, views.size());
    EXPECT_EQ(16u, views[0].m_uC);
}
} // namespace
