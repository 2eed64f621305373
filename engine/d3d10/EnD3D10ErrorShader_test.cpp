// EnD3D10ErrorShader tests: its pass, programs and constants once initialised, and on the OpenGL device a quad
// drawn through it in one flat colour between 0.5 and 1.0 that changes from one draw to the next; a mesh drawn through
// its binding, data streams and the render-state manager on both devices.
#include "engine/d3d10/EnD3D10ErrorShader.h"

#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10MeshMaterialBinding.h"
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnZBufferProperty.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnShaderTablesScope.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"
#include "tests/ZrTestPng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
class EnD3D10ErrorShaderTest : public testing::Test
{
protected:
    void StartRenderer()
    {
        m_kLibrary.Start();
        ASSERT_TRUE(EnD3D10Renderer::Create(EnD3D10Renderer::CreationParameters(), m_spRenderer));
        m_kTables.emplace(); // after the renderer, whose shader factory it finds
    }
    void TearDown() override
    {
        m_kTables.reset();
        m_spRenderer.Release();
        m_kLibrary.Stop();
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_RECORDING);
        if (m_pkWindow)
            ZrPlatformDestroyWindow(m_pkWindow);
        if (m_bVideo)
            ZrPlatformVideoStop();
        ZrD3D10ResetHooks();
        for (u32 k = 0; k < ZR_D3D10_OBJECT_KIND_COUNT; ++k)
            EXPECT_EQ(0u, ZrD3D10LiveObjects(EZrD3D10ObjectKind(k))) << "kind " << k;
    }
    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    std::optional<EnShaderTablesScope> m_kTables;
    bool m_bVideo = false;
    ZrPlatformWindow* m_pkWindow = nullptr;
};

// The target's pixels (R first in memory) through a staging copy.
std::vector<u32> ReadPixels(ID3D10Device* pkDevice, ID3D10Texture2D* pkTarget)
{
    D3D10_TEXTURE2D_DESC d;
    pkTarget->GetDesc(&d);
    D3D10_TEXTURE2D_DESC s{d.Width, d.Height, 1, 1, d.Format, {1, 0}, D3D10_USAGE_STAGING, 0, D3D10_CPU_ACCESS_READ, 0};
    ID3D10Texture2D* pkStaging = nullptr;
    std::vector<u32> k(size_t(d.Width) * d.Height, 0);
    if (FAILED(pkDevice->CreateTexture2D(&s, nullptr, &pkStaging)))
        return k;
    pkDevice->CopyResource(pkStaging, pkTarget);
    D3D10_MAPPED_TEXTURE2D kMapped{};
    if (SUCCEEDED(pkStaging->Map(0, D3D10_MAP_READ, 0, &kMapped))) {
        for (u32 y = 0; y < d.Height; ++y)
            std::memcpy(&k[size_t(y) * d.Width], static_cast<u8*>(kMapped.pData) + y * kMapped.RowPitch, d.Width * 4);
        pkStaging->Unmap(0);
    }
    pkStaging->Release();
    return k;
}

// As a PNG under BTV_TEST_PICTURES, when it is set, to be looked at.
void SavePicture(const std::vector<u32>& kPixels, u32 uWidth, u32 uHeight, const char* pcName)
{
    const char* pcDir = std::getenv("BTV_TEST_PICTURES");
    if (!pcDir)
        return;
    std::vector<uint8_t> kRgba(size_t(uWidth) * uHeight * 4);
    for (size_t i = 0; i < kPixels.size() && i * 4 < kRgba.size(); ++i)
        for (u32 c = 0; c < 4; ++c)
            kRgba[i * 4 + c] = u8(c == 3 ? 255 : kPixels[i] >> (8 * c));
    ZrTestPng::Write(std::string(pcDir) + "/" + pcName, uWidth, uHeight, kRgba);
}
} // namespace

TEST_F(EnD3D10ErrorShaderTest, ItHasOnePassWithItsProgramsAndConstants)
{
    StartRenderer();
    EnPointer<EnD3D10ErrorShader> spShader = new EnD3D10ErrorShader();
    EXPECT_STREQ("EnD3D10ErrorShader", spShader->GetName().GetString());
    EXPECT_TRUE(spShader->GetBestImplementation());
    ASSERT_TRUE(spShader->Initialize());
    ASSERT_EQ(1u, spShader->FirstPass());
    EnD3D10Pass* pkPass = spShader->GetCurrentPass();
    ASSERT_NE(nullptr, pkPass);
    ASSERT_NE(nullptr, pkPass->GetProgram(EnD3D10Pass::STAGE_VERTEX));
    ASSERT_NE(nullptr, pkPass->GetProgram(EnD3D10Pass::STAGE_PIXEL));
    EXPECT_STREQ("EnD3D10ErrorShader_VS", pkPass->GetProgram(EnD3D10Pass::STAGE_VERTEX)->GetName());
    EXPECT_STREQ("EnD3D10ErrorShader_PS", pkPass->GetProgram(EnD3D10Pass::STAGE_PIXEL)->GetName());
    EnD3D10ShaderConstantMap* pkMap = pkPass->GetConstantMap(EnD3D10Pass::STAGE_VERTEX, 0);
    ASSERT_EQ(2u, pkMap->GetEntryCount());
    EXPECT_EQ(11u, pkMap->GetEntry("WorldViewProj")->GetId());

    // The colour is drawn for every draw in red, green, blue order from the shader's own generator.
    spShader->SeedColors(7);
    ZrCrtRand kSame(7);
    spShader->SetupTransformations(nullptr);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(f32(kSame.Next()) / 32767.0f * 0.5f + 0.5f, spShader->GetMaterialColor()[i]) << i;
    EXPECT_EQ(1.0f, spShader->GetMaterialColor()[3]);
}

TEST_F(EnD3D10ErrorShaderTest, OnTheOpenGLDeviceAQuadDrawsInOneLightColourThatChangesPerDraw)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_bVideo = ZrPlatformVideoStart();
    if (!m_bVideo)
        GTEST_SKIP() << "no video driver";
    ZrPlatformSetOpenGLWindows(true);
    m_pkWindow = ZrPlatformCreateWindow("error shader", 0, 0, 64, 32);
    ZrPlatformSetOpenGLWindows(false);
    if (!m_pkWindow)
        GTEST_SKIP() << "no OpenGL window";
    ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
    StartRenderer();
    ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
    ASSERT_NE(nullptr, pkDevice);

    EnPointer<EnD3D10ErrorShader> spShader = new EnD3D10ErrorShader();
    ASSERT_TRUE(spShader->Initialize());
    spShader->FirstPass();
    EnD3D10Pass* pkPass = spShader->GetCurrentPass();
    auto* pkVertex = static_cast<EnD3D10VertexShader*>(pkPass->GetProgram(EnD3D10Pass::STAGE_VERTEX));
    ASSERT_NE(nullptr, pkVertex);

    // The target, a quad over its left half in the projection's unit square (world, view and projection the
    // identity), drawn as a strip.
    D3D10_TEXTURE2D_DESC kTargetDesc{64, 32, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                                     D3D10_BIND_RENDER_TARGET, 0, 0};
    ID3D10Texture2D* pkTarget = nullptr;
    ASSERT_EQ(S_OK, pkDevice->CreateTexture2D(&kTargetDesc, nullptr, &pkTarget));
    ID3D10RenderTargetView* pkView = nullptr;
    ASSERT_EQ(S_OK, pkDevice->CreateRenderTargetView(pkTarget, nullptr, &pkView));
    const f32 afQuad[12] = {-1, 1, 0.5f, 0, 1, 0.5f, -1, -1, 0.5f, 0, -1, 0.5f};
    D3D10_BUFFER_DESC kVbDesc{sizeof afQuad, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA kVbData{afQuad, 0, 0};
    ID3D10Buffer* pkVertices = nullptr;
    ASSERT_EQ(S_OK, pkDevice->CreateBuffer(&kVbDesc, &kVbData, &pkVertices));
    const D3D10_INPUT_ELEMENT_DESC kElement{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0,
                                            D3D10_INPUT_PER_VERTEX_DATA, 0};
    ID3D10InputLayout* pkLayout = nullptr;
    ASSERT_EQ(S_OK, pkDevice->CreateInputLayout(&kElement, 1, pkVertex->GetByteCode()->GetBufferPointer(),
                                                pkVertex->GetByteCode()->GetBufferSize(), &pkLayout));
    D3D10_RASTERIZER_DESC kRaster{D3D10_FILL_SOLID, D3D10_CULL_NONE, 0, 0, 0, 0, 1, 0, 0, 0};
    ID3D10RasterizerState* pkRaster = nullptr;
    ASSERT_EQ(S_OK, pkDevice->CreateRasterizerState(&kRaster, &pkRaster));

    const UINT uStride = 12, uOffset = 0;
    const D3D10_VIEWPORT kViewport{0, 0, 64, 32, 0, 1};
    const f32 afClear[4] = {0, 0, 0.25f, 1};
    EnD3D10GeometryContext kContext;
    EnD3D10ShaderConstantBufferSet kSet;
    u32 auDrawn[2] = {};
    for (u32 uDraw = 0; uDraw < 2; ++uDraw) {
        pkDevice->OMSetRenderTargets(1, &pkView, nullptr);
        pkDevice->ClearRenderTargetView(pkView, afClear);
        pkDevice->RSSetViewports(1, &kViewport);
        pkDevice->RSSetState(pkRaster);
        pkDevice->IASetVertexBuffers(0, 1, &pkVertices, &uStride, &uOffset);
        pkDevice->IASetInputLayout(pkLayout);
        pkDevice->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        spShader->SetupTransformations(nullptr);
        pkPass->SetupShaderPrograms(pkDevice);
        EXPECT_EQ(0u, pkPass->SetupShaderConstants(kContext, kSet));
        EnD3D10ShaderConstantMap::ApplyConstantBuffers(kSet, m_spRenderer->GetDeviceState(), pkDevice);
        pkDevice->Draw(4, 0);
        pkDevice->OMSetRenderTargets(0, nullptr, nullptr);

        const std::vector<u32> kPixels = ReadPixels(pkDevice, pkTarget);
        const f32* af = spShader->GetMaterialColor();
        u32 uExpected = 0xFF000000u;
        for (u32 c = 0; c < 3; ++c) {
            EXPECT_GE(af[c], 0.5f);
            EXPECT_LE(af[c], 1.0f);
            uExpected |= u32(af[c] * 255.0f + 0.5f) << (8 * c);
        }
        const u32 uClear = 0xFF400000u;
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 64; ++x) {
                const u32 v = kPixels[size_t(y) * 64 + x], uWant = x < 32 ? uExpected : uClear;
                for (u32 c = 0; c < 32; c += 8)
                    ASSERT_NEAR(double((v >> c) & 0xFF), double((uWant >> c) & 0xFF), 1.0)
                        << "draw " << uDraw << " at " << x << "," << y << " reads " << std::hex << v;
            }
        auDrawn[uDraw] = kPixels[0];
        SavePicture(kPixels, 64, 32, uDraw == 0 ? "error_shader_first.png" : "error_shader_second.png");
    }
    EXPECT_NE(auDrawn[0], auDrawn[1]) << "a new colour for each draw";

    pkRaster->Release();
    pkLayout->Release();
    pkVertices->Release();
    pkView->Release();
    pkTarget->Release();
    spShader = nullptr;
}

namespace
{
// A clockwise quad over the target's left half (as the device sees it) in two indexed triangles.
EnPointer<EnMesh> MakeQuadMesh()
{
    EnPointer<EnMesh> spMesh = new EnMesh;
    const f32 afQuad[12] = {-1, 1, 0.5f, 0, 1, 0.5f, -1, -1, 0.5f, 0, -1, 0.5f};
    const u16 auIndices[6] = {0, 1, 2, 2, 1, 3};
    const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afQuad);
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(16), 0, EnDataStreamElement::F_UINT16_1, 6, uAccess,
                      EnDataStream::USAGE_VERTEX_INDEX, auIndices);
    spMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
    return spMesh;
}
} // namespace

class EnD3D10MeshDrawTest : public EnD3D10ErrorShaderTest
{
protected:
    // Prepares the quad for the error shader and draws it into a 64 x 32 target as the renderer's mesh draw does,
    // with the stencil property's draw mode; the target's pixels.
    std::vector<u32> Draw(u16 uDrawMode)
    {
        ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
        EnPointer<EnD3D10ErrorShader> spShader = new EnD3D10ErrorShader();
        EXPECT_TRUE(spShader->Initialize());
        EnPointer<EnMesh> spMesh = MakeQuadMesh();
        EnMaterialInstance kInstance;
        EXPECT_TRUE(spShader->SetupGeometry(spMesh, &kInstance));
        auto* pkBinding = static_cast<EnD3D10MeshMaterialBinding*>(kInstance.GetGeometryBinding());
        std::vector<u32> kPixels;
        if (!pkBinding)
            return kPixels;
        EXPECT_EQ(1u, pkBinding->GetElements().size());

        D3D10_TEXTURE2D_DESC kTargetDesc{64, 32, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D10_USAGE_DEFAULT,
                                         D3D10_BIND_RENDER_TARGET, 0, 0};
        ID3D10Texture2D* pkTarget = nullptr;
        EXPECT_EQ(S_OK, pkDevice->CreateTexture2D(&kTargetDesc, nullptr, &pkTarget));
        ID3D10RenderTargetView* pkView = nullptr;
        EXPECT_EQ(S_OK, pkDevice->CreateRenderTargetView(pkTarget, nullptr, &pkView));
        const D3D10_VIEWPORT kViewport{0, 0, 64, 32, 0, 1};
        const f32 afClear[4] = {0, 0, 0.25f, 1};
        pkDevice->OMSetRenderTargets(1, &pkView, nullptr);
        pkDevice->ClearRenderTargetView(pkView, afClear);
        pkDevice->RSSetViewports(1, &kViewport);

        // The render properties reach the device through the render-state manager.
        EnD3D10RenderStateManager* pkStates = m_spRenderer->GetRenderStateManager();
        pkStates->Reset();
        EnPointer<EnStencilProperty> spStencil = new EnStencilProperty();
        spStencil->SetFlags(u16(uDrawMode << 10));
        EnPointer<EnZBufferProperty> spZ = new EnZBufferProperty();
        spZ->SetZBufferTest(false);
        spZ->SetZBufferWrite(false);
        EXPECT_TRUE(pkStates->ApplyStencilProperty(spStencil));
        EXPECT_TRUE(pkStates->ApplyZBufferProperty(spZ));
        pkStates->ApplyStates(nullptr);

        EXPECT_EQ(1u, spShader->FirstPass());
        EnD3D10Pass* pkPass = spShader->GetCurrentPass();
        EnD3D10GeometryContext kContext;
        EnD3D10ShaderConstantBufferSet kSet;
        spShader->SetupTransformations(nullptr);
        pkPass->SetupShaderPrograms(pkDevice);
        EXPECT_EQ(0u, pkPass->SetupShaderConstants(kContext, kSet));
        EnD3D10ShaderConstantMap::ApplyConstantBuffers(kSet, m_spRenderer->GetDeviceState(), pkDevice);
        EXPECT_EQ(0u, spShader->SetupSubmeshGeometry(spMesh, pkBinding, 0));
        pkDevice->DrawIndexed(6, 0, 0);
        pkDevice->OMSetRenderTargets(0, nullptr, nullptr);
        kPixels = ReadPixels(pkDevice, pkTarget);
        m_uExpected = 0xFF000000u;
        for (u32 c = 0; c < 3; ++c)
            m_uExpected |= u32(spShader->GetMaterialColor()[c] * 255.0f + 0.5f) << (8 * c);

        // A primitive type without a topology is not drawn.
        spMesh->SetPrimitiveType(4);
        EXPECT_EQ(0xFFFFFFFFu, spShader->SetupSubmeshGeometry(spMesh, pkBinding, 0));
        spShader->ReleaseGeometryBinding(pkBinding);
        kInstance.SetGeometryBinding(nullptr);
        pkView->Release();
        pkTarget->Release();
        return kPixels;
    }
    // The left half in the shader's colour when drawn, the clear colour everywhere else.
    void ExpectQuad(const std::vector<u32>& kPixels, bool bDrawn, const char* pcPicture)
    {
        ASSERT_EQ(64u * 32u, kPixels.size());
        const u32 uClear = 0xFF400000u;
        for (u32 y = 0; y < 32; ++y)
            for (u32 x = 0; x < 64; ++x) {
                const u32 v = kPixels[size_t(y) * 64 + x], uWant = bDrawn && x < 32 ? m_uExpected : uClear;
                for (u32 c = 0; c < 32; c += 8)
                    ASSERT_NEAR(double((v >> c) & 0xFF), double((uWant >> c) & 0xFF), 1.0)
                        << x << "," << y << " reads " << std::hex << v;
            }
        SavePicture(kPixels, 64, 32, pcPicture);
    }
    u32 m_uExpected = 0;
};

TEST_F(EnD3D10MeshDrawTest, OnTheRecordingDeviceAMeshBindsItsIndexVertexBuffersTopologyAndLayout)
{
    StartRenderer();
    ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
    ZrD3D10ClearCalls(pkDevice);
    Draw(EnStencilProperty::DRAW_BOTH);
    ZrD3D10CallRecord records[ZR_D3D10_CALL_RING];
    const u32 n = ZrD3D10GetCalls(pkDevice, records, ZR_D3D10_CALL_RING);
    bool bIndex = false, bVertices = false, bLayout = false, bDraw = false;
    for (u32 i = 0; i < n; ++i) {
        const ZrD3D10CallRecord& k = records[i];
        if (k.m_eCall == ZR_D3D10_CALL_SET_INDEX_BUFFER)
            bIndex = k.m_uA == DXGI_FORMAT_R16_UINT;
        if (k.m_eCall == ZR_D3D10_CALL_SET_VERTEX_BUFFERS)
            bVertices = k.m_uB == 0 && k.m_uC == 1;
        if (k.m_eCall == ZR_D3D10_CALL_SET_INPUT_LAYOUT)
            bLayout = k.m_uA == 1;
        if (k.m_eCall == ZR_D3D10_CALL_DRAW)
            bDraw = k.m_uA == 1;
    }
    EXPECT_TRUE(bIndex);
    EXPECT_TRUE(bVertices);
    EXPECT_TRUE(bLayout);
    EXPECT_TRUE(bDraw);
}

TEST_F(EnD3D10MeshDrawTest, OnTheOpenGLDeviceAMeshDrawsThroughItsStreamsAndItsCullModeDecides)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    m_bVideo = ZrPlatformVideoStart();
    if (!m_bVideo)
        GTEST_SKIP() << "no video driver";
    ZrPlatformSetOpenGLWindows(true);
    m_pkWindow = ZrPlatformCreateWindow("mesh draw", 0, 0, 64, 32);
    ZrPlatformSetOpenGLWindows(false);
    if (!m_pkWindow)
        GTEST_SKIP() << "no OpenGL window";
    ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
    StartRenderer();
    ExpectQuad(Draw(EnStencilProperty::DRAW_BOTH), true, "mesh_draw_both.png");
    // The quad is clockwise: drawing clockwise faces keeps it, drawing counter-clockwise ones culls it.
    ExpectQuad(Draw(EnStencilProperty::DRAW_CW), true, "mesh_draw_clockwise.png");
    ExpectQuad(Draw(EnStencilProperty::DRAW_CCW), false, "mesh_draw_counter_clockwise.png");
}
