// EnD3D10Renderer mesh draw tests: a mesh without a material drawn by the renderer's own render call through the
// error shader: on the recording device the calls of each submesh's indexed or plain draw and the meshes that make
// none, on the OpenGL device the moved quad's pixels, each submesh in the shader's colour of its draw, and the mesh's
// properties deciding the culling only with the property-state flag; and a lit, textured quad drawn through the
// standard material's generated Shader Model 4 programs, a projected light's map placed by its projection, and
// environment cube maps loaded or rendered face by face, and an instanced mesh drawn with all its instances.
#include "core/ZrCrtRand.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10ErrorShader.h"
#include "engine/d3d10/EnD3D10FragmentShader.h"
#include "engine/d3d10/EnD3D10Pass.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/frame/EnDevImageConverter.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/d3d10/EnD3D10TextureData.h"
#include "engine/frame/EnSourceCubeMap.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/main/EnDynamicEffect.h"
#include "engine/main/EnLight.h"
#include "engine/main/EnMatrix3.h"
#include "engine/main/EnProperty.h"
#include "engine/main/EnRenderObject.h"
#include "engine/main/EnRenderStateProperties.h"
#include "engine/main/EnTextureEffect.h"
#include "engine/main/EnTexturingProperty.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnStandardMaterial.h"
#include "engine/material/shader/EnShaderConstantMap.h"
#include "engine/mesh/EnDataStream.h"
#include "engine/mesh/EnInstancingMeshModifier.h"
#include "engine/mesh/EnInstancingUtilities.h"
#include "engine/mesh/EnMesh.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "tests/EnDdsTestFiles.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrTestD3D10Library.h"
#include "tests/ZrTestPng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr u32 TARGET_WIDTH = 64, TARGET_HEIGHT = 32;

// A material without a shader: its meshes draw with the error shader whatever the renderer's default material.
class ShaderlessMaterial : public EnMaterial
{
public:
    ShaderlessMaterial() : EnMaterial(EnFixedString("ShaderlessMaterial")) {}
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return pkShader == nullptr;
    }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return nullptr;
    }
    void UnloadShaders() override {}
};

class EnD3D10RendererMeshTest : public testing::Test
{
protected:
    void TearDown() override
    {
        m_spRenderer.Release();
        if (m_bOwnTables)
            EnShaderConstantMap::DestroyPredefinedMappings();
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
    // A renderer with a TARGET_WIDTH x TARGET_HEIGHT chain (in the window when there is one).
    bool StartRenderer()
    {
        m_kLibrary.Start();
        // The constant maps' predefined values (the material library makes them in the game).
        if (EnShaderConstantMap::GetPredefinedMappingCount() == 0) {
            EnShaderConstantMap::CreatePredefinedMappings();
            m_bOwnTables = true;
        }
        EnD3D10Renderer::CreationParameters p;
        p.m_bCreateDefaultSwapChain = true;
        p.m_eDepthStencilFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
        p.m_kSwapChainDesc.BufferDesc.Width = TARGET_WIDTH;
        p.m_kSwapChainDesc.BufferDesc.Height = TARGET_HEIGHT;
        p.m_kSwapChainDesc.SampleDesc = {1, 0};
        p.m_kSwapChainDesc.Windowed = 1;
        if (m_pkWindow) {
            p.m_kSwapChainDesc.OutputWindow = m_pkWindow;
            p.m_bAssociateWindow = true;
        }
        return EnD3D10Renderer::Create(p, m_spRenderer) && m_spRenderer;
    }
    bool StartWindow()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        m_bVideo = ZrPlatformVideoStart();
        if (!m_bVideo)
            return false;
        ZrPlatformSetOpenGLWindows(true);
        m_pkWindow = ZrPlatformCreateWindow("d3d10 mesh", 0, 0, TARGET_WIDTH, TARGET_HEIGHT);
        ZrPlatformSetOpenGLWindows(false);
        if (!m_pkWindow)
            return false;
        ZrD3D10SetDeviceKind(ZR_D3D10_DEVICE_GL);
        return true;
    }
    // A counter-clockwise quad (as the camera sees it: the engine's front faces; or clockwise) over x 0..0.5,
    // y 0.25..0.75 at z 0, moved by its world transform, in two indexed triangles, one submesh each.
    static EnPointer<EnMesh> MakeQuad(const EnPoint3& kMove, bool bClockwise = false)
    {
        EnPointer<EnMesh> spMesh = new EnMesh;
        const f32 afQuad[12] = {0, 0.75f, 0, 0.5f, 0.75f, 0, 0, 0.25f, 0, 0.5f, 0.25f, 0};
        const u16 auCounter[6] = {0, 2, 1, 2, 3, 1}, auClockwise[6] = {0, 1, 2, 2, 1, 3};
        const u16* auIndices = bClockwise ? auClockwise : auCounter;
        const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
        spMesh->AddStream(EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                          EnDataStream::USAGE_VERTEX, afQuad);
        EnDataStreamRef* pkIndex = spMesh->AddStream(EnRenderObject::GetCommonSemanticName(16), 0,
                                                     EnDataStreamElement::F_UINT16_1, 6, uAccess,
                                                     EnDataStream::USAGE_VERTEX_INDEX, auIndices);
        spMesh->SetSubmeshCount(2);
        pkIndex->BindRegionToSubmesh(0, {0, 3});
        pkIndex->BindRegionToSubmesh(1, {3, 3});
        spMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
        EnTransform kWorld;
        kWorld.m_kTranslate = kMove;
        spMesh->SetLocalTransform(kWorld);
        spMesh->SetWorldTransform(kWorld);
        return spMesh;
    }
    // The quad made instanced over count instance-data records ("INSTANCETRANSFORMS" 0 to 2, a row-major 3 x 4
    // transform each) that move it by the given offsets, both submeshes taking every record, with an instancing
    // modifier that keeps no nodes.
    static EnPointer<EnMesh> MakeInstancedQuad(const EnPoint3* pkMoves, u32 uCount)
    {
        EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0, 0, 0));
        spMesh->SetInstancingEnabled(true);
        EnDataStreamElementSet kRows;
        for (u32 r = 0; r < 3; ++r)
            kRows.AddElement(EnDataStreamElement::F_FLOAT32_4);
        EnDataStream* pkStream = EnDataStream::CreateDataStream(
            kRows, uCount, EnDataStream::ACCESS_CPU_WRITE_MUTABLE | EnDataStream::ACCESS_GPU_READ,
            EnDataStream::USAGE_VERTEX);
        if (!pkStream)
            return nullptr;
        std::vector<f32> kRecords(size_t(uCount) * 12);
        for (u32 i = 0; i < uCount; ++i) {
            EnTransform kMove;
            kMove.m_kTranslate = pkMoves[i];
            EnInstancingUtilities::PackInstanceTransform(kMove, kRecords.data() + size_t(i) * 12);
        }
        const u8 uLock = pkStream->IsLockRequestValid(EnDataStream::LOCK_WRITE)
                             ? u8(EnDataStream::LOCK_WRITE)
                             : u8(EnDataStream::LOCK_WRITE | EnDataStream::LOCK_TOOL_WRITE);
        void* pvData = pkStream->Lock(uLock);
        if (!pvData)
            return nullptr;
        std::memcpy(pvData, kRecords.data(), kRecords.size() * sizeof(f32));
        pkStream->Unlock(uLock);
        EnDataStreamRef* pkRef = spMesh->AddStreamRef(pkStream, "INSTANCETRANSFORMS", 0, true);
        pkRef->BindSemanticToElementDescAt(1, "INSTANCETRANSFORMS", 1);
        pkRef->BindSemanticToElementDescAt(2, "INSTANCETRANSFORMS", 2);
        pkRef->BindRegionToSubmesh(0, {0, uCount});
        pkRef->BindRegionToSubmesh(1, {0, uCount});
        // The instancing modifier asks the material for the instanced transform; its nodes are not needed here.
        EnPointer<EnInstancingMeshModifier> spModifier = new EnInstancingMeshModifier;
        spModifier->SetPerInstanceCulling(false);
        spModifier->SetTargetMesh(spMesh);
        if (!spMesh->AddModifierAt(0, spModifier, true))
            return nullptr;
        return spMesh;
    }
    // One frame: clear to dark blue, the 0..1 square fills the target through an orthographic camera, the mesh
    // drawn by the renderer's render call; the back buffer read back.
    EnPixelData* DrawFrame(EnMesh* pkMesh)
    {
        EnD3D10Renderer* r = m_spRenderer;
        r->SetBackgroundColor(EnColorA(0.0f, 0.0f, 0.25f, 1.0f));
        if (!r->BeginFrame() || !r->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL))
            return nullptr;
        const EnFrustum kFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 10.0f, true);
        r->SetCameraData(EnPoint3(0.5f, 0.5f, -1.0f), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0), EnPoint3(1, 0, 0),
                         kFrustum, EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
        pkMesh->RenderImmediate(r);
        EnPixelData* pkShot = r->TakeScreenShot(nullptr, nullptr);
        r->EndUsingRenderTargetGroup();
        r->EndFrame();
        r->DisplayFrame();
        return pkShot;
    }
    // The error shader's colour of a draw, as the target stores it (R first), from its generator's next draws.
    static u32 NextErrorColor(ZrCrtRand& kRand)
    {
        u32 u = 0xFF000000u;
        for (u32 c = 0; c < 3; ++c)
            u |= u32((f32(kRand.Next()) / 32767.0f * 0.5f + 0.5f) * 255.0f + 0.5f) << (8 * c);
        return u;
    }

    EnTestEngineScope m_kEngine;
    ZrTestD3D10Library m_kLibrary;
    EnPointer<EnD3D10Renderer> m_spRenderer;
    bool m_bVideo = false;
    bool m_bOwnTables = false;
    ZrPlatformWindow* m_pkWindow = nullptr;
};

// As a PNG under BTV_TEST_PICTURES, when it is set, to be looked at.
void SaveShot(const EnPixelData* pkShot, const char* pcName)
{
    const char* pcDir = std::getenv("BTV_TEST_PICTURES");
    if (!pcDir)
        return;
    std::vector<uint8_t> kRgba(pkShot->GetPixels(), pkShot->GetPixels() + size_t(TARGET_WIDTH) * TARGET_HEIGHT * 4);
    for (size_t i = 3; i < kRgba.size(); i += 4)
        kRgba[i] = 255;
    ZrTestPng::Write(std::string(pcDir) + "/" + pcName, TARGET_WIDTH, TARGET_HEIGHT, kRgba);
}
} // namespace

TEST_F(EnD3D10RendererMeshTest, OnTheRecordingDeviceEachSubmeshDrawsIndexedThroughTheErrorShader)
{
    ASSERT_TRUE(StartRenderer());
    ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0));
    ZrD3D10ClearCalls(pkDevice);
    delete DrawFrame(spMesh);
    ASSERT_NE(nullptr, m_spRenderer->GetErrorShader()) << "made at the first mesh without a shader";

    ZrD3D10CallRecord records[ZR_D3D10_CALL_RING];
    const u32 n = ZrD3D10GetCalls(pkDevice, records, ZR_D3D10_CALL_RING);
    std::vector<u32> kDraws;
    u32 uIndex = 0, uVertices = 0, uLayouts = 0, uShaders = 0, uConstants = 0, uRaster = 0;
    bool bStatesBeforeDraw = false;
    for (u32 i = 0; i < n; ++i) {
        const ZrD3D10CallRecord& k = records[i];
        switch (k.m_eCall) {
        case ZR_D3D10_CALL_SET_INDEX_BUFFER: uIndex += k.m_uA == DXGI_FORMAT_R16_UINT; break;
        case ZR_D3D10_CALL_SET_VERTEX_BUFFERS: uVertices += k.m_uB == 0 && k.m_uC == 1; break;
        case ZR_D3D10_CALL_SET_INPUT_LAYOUT: uLayouts += k.m_uA == 1; break;
        case ZR_D3D10_CALL_SET_SHADER: uShaders += k.m_uB == 1; break;
        case ZR_D3D10_CALL_SET_CONSTANT_BUFFERS: uConstants += k.m_uA == 0; break;
        case ZR_D3D10_CALL_SET_RASTERIZER_STATE: uRaster += 1; break;
        case ZR_D3D10_CALL_DRAW:
            kDraws.push_back(k.m_uA << 16 | k.m_uB);
            bStatesBeforeDraw = kDraws.size() > 1 || uRaster != 0;
            break;
        default: break;
        }
    }
    // Two indexed draws of three indices, each submesh with its own index and vertex buffers set.
    EXPECT_EQ((std::vector<u32>{1u << 16 | 3u, 1u << 16 | 3u}), kDraws);
    EXPECT_EQ(2u, uIndex);
    EXPECT_EQ(2u, uVertices);
    EXPECT_EQ(2u, uLayouts);
    // The vertex and pixel programs for each submesh, the vertex constants bound at least once.
    EXPECT_EQ(4u, uShaders);
    EXPECT_GE(uConstants, 1u);
    EXPECT_TRUE(bStatesBeforeDraw) << "the render-state manager binds its rasterizer state before the first draw";
    EXPECT_EQ(0u, m_spRenderer->GetLockDepth());
}

TEST_F(EnD3D10RendererMeshTest, OnTheRecordingDeviceWithoutAnIndexStreamTheVertexStreamsRegionsDrawPlain)
{
    ASSERT_TRUE(StartRenderer());
    ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
    // Two triangles as a list of six positions, submesh 0 the first three, submesh 1 the last three.
    EnPointer<EnMesh> spMesh = new EnMesh;
    const f32 afList[18] = {0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 0};
    EnDataStreamRef* pkRef = spMesh->AddStream(
        EnRenderObject::GetCommonSemanticName(1), 0, EnDataStreamElement::F_FLOAT32_3, 6,
        EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ, EnDataStream::USAGE_VERTEX, afList);
    spMesh->SetSubmeshCount(2);
    pkRef->BindRegionToSubmesh(0, {0, 3});
    pkRef->BindRegionToSubmesh(1, {3, 3});
    spMesh->SetPrimitiveType(EnMesh::PRIMITIVE_TRIANGLES);
    ZrD3D10ClearCalls(pkDevice);
    delete DrawFrame(spMesh);
    ZrD3D10CallRecord records[ZR_D3D10_CALL_RING];
    const u32 n = ZrD3D10GetCalls(pkDevice, records, ZR_D3D10_CALL_RING);
    std::vector<u32> kDraws;
    u32 uIndex = 0;
    for (u32 i = 0; i < n; ++i) {
        if (records[i].m_eCall == ZR_D3D10_CALL_DRAW)
            kDraws.push_back(records[i].m_uA << 16 | records[i].m_uB);
        uIndex += records[i].m_eCall == ZR_D3D10_CALL_SET_INDEX_BUFFER;
    }
    EXPECT_EQ((std::vector<u32>{3u, 3u}), kDraws);
    EXPECT_EQ(0u, uIndex);
}

// A mesh drawn from stream output draws what its streams hold without a count (DrawAuto), from their starts and
// without its index stream; with more than one submesh, or instanced, it is not drawn and warns.
TEST_F(EnD3D10RendererMeshTest, OnTheRecordingDeviceAMeshDrawnFromStreamOutputDrawsWithoutACount)
{
    ASSERT_TRUE(StartRenderer());
    ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
    struct Case
    {
        const char* m_pcName;
        u16 m_uSubmeshes;
        const char* m_pcWarning; // the start of the warning, or null
    };
    const Case akCases[] = {{"one submesh", 1, nullptr},
                            {"two submeshes", 2, "EnD3D10Renderer WARNING: DrawAuto does not yet work with submeshes.\nEnRenderObject '"}};
    for (const Case& c : akCases) {
        EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3());
        spMesh->SetSubmeshCount(c.m_uSubmeshes);
        spMesh->SetDrawnFromStreamOutput(true);
        delete DrawFrame(spMesh);
        ZrD3D10ClearCalls(pkDevice);
        const char* pcBefore = EnD3D10Error::GetLastWarningText();
        const std::string kBefore = pcBefore ? pcBefore : "";
        delete DrawFrame(spMesh);
        ZrD3D10CallRecord records[ZR_D3D10_CALL_RING];
        const u32 n = ZrD3D10GetCalls(pkDevice, records, ZR_D3D10_CALL_RING);
        std::vector<u32> kDraws;
        u32 uIndex = 0;
        for (u32 i = 0; i < n; ++i) {
            if (records[i].m_eCall == ZR_D3D10_CALL_DRAW)
                kDraws.push_back(records[i].m_uA);
            uIndex += records[i].m_eCall == ZR_D3D10_CALL_SET_INDEX_BUFFER;
        }
        EXPECT_EQ(0u, uIndex) << c.m_pcName;
        if (c.m_pcWarning) {
            EXPECT_TRUE(kDraws.empty()) << c.m_pcName;
            EXPECT_EQ(0, std::strncmp(c.m_pcWarning, EnD3D10Error::GetLastWarningText(), std::strlen(c.m_pcWarning)))
                << EnD3D10Error::GetLastWarningText();
        } else {
            EXPECT_EQ(std::vector<u32>{4u}, kDraws) << c.m_pcName << ": one draw without a count";
            const char* pcAfter = EnD3D10Error::GetLastWarningText();
            EXPECT_EQ(kBefore, pcAfter ? pcAfter : "") << c.m_pcName << ": no warning";
        }
    }
}

// A pass's stream-output targets are the mesh's stream-output streams of its ids: bound from their starts while the
// mesh's set is new, then appended to when the pass appends; a pass without targets unbinds them; a target the mesh
// lacks warns and the pass is not drawn.
TEST_F(EnD3D10RendererMeshTest, OnTheRecordingDeviceAPassBindsItsStreamOutputTargetsOrIsNotDrawn)
{
    ASSERT_TRUE(StartRenderer());
    ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3());
    delete DrawFrame(spMesh);
    auto* pkError = static_cast<EnD3D10ErrorShader*>(m_spRenderer->GetErrorShader());
    ASSERT_NE(nullptr, pkError);
    EnD3D10Pass* pkPass = pkError->GetPass(0);
    ASSERT_NE(nullptr, pkPass);
    // The targets' records of the next frame: (count, appends) of each bind, and the draws.
    const auto Frame = [&](std::vector<u32>& kBinds) {
        ZrD3D10ClearCalls(pkDevice);
        delete DrawFrame(spMesh);
        ZrD3D10CallRecord records[ZR_D3D10_CALL_RING];
        const u32 n = ZrD3D10GetCalls(pkDevice, records, ZR_D3D10_CALL_RING);
        kBinds.clear();
        for (u32 i = 0; i < n; ++i)
            if (records[i].m_eCall == ZR_D3D10_CALL_SET_SO_TARGETS)
                kBinds.push_back(records[i].m_uA << 8 | records[i].m_uB);
        return ZrD3D10CountCalls(pkDevice, ZR_D3D10_CALL_DRAW);
    };
    std::vector<u32> kBinds;
    EXPECT_EQ(2u, Frame(kBinds)) << "no targets: both submeshes drawn";
    EXPECT_EQ((std::vector<u32>{0x000u}), kBinds) << "no targets bound";

    const u32 auIds[2] = {7, 9};
    EXPECT_FALSE(pkPass->SetStreamOutput(auIds, 5, false)) << "more than the device's four slots";
    ASSERT_TRUE(pkPass->SetStreamOutput(auIds, 2, true));
    EXPECT_EQ(0u, Frame(kBinds)) << "the mesh has no stream-output streams: the pass is not drawn";
    EXPECT_TRUE(kBinds.empty());
    EXPECT_STREQ("EnD3D10Renderer WARNING: EnD3D10Shader::SetupRenderingPass(): Error: Failed to bind one or more "
                 "Stream Output targets.\n",
                 EnD3D10Error::GetLastWarningText());

    // Two streams the GPU writes, under ids 9 and 7.
    std::vector<EnMesh::StreamOutputTarget> kTargets;
    for (u32 uId : {9u, 7u}) {
        EnDataStreamElementSet kElements;
        kElements.AddElement(EnDataStreamElement::F_FLOAT32_4);
        EnMesh::StreamOutputTarget k;
        k.m_spStream = EnDataStream::CreateDataStream(kElements, 64, EnDataStream::ACCESS_GPU_READ |
                                                                        EnDataStream::ACCESS_GPU_WRITE,
                                                      EnDataStream::USAGE_VERTEX);
        ASSERT_TRUE(k.m_spStream);
        k.m_uId = uId;
        kTargets.push_back(k);
    }
    spMesh->SetStreamOutputTargets(kTargets);
    EXPECT_TRUE(spMesh->IsStreamOutputResetPending());
    EXPECT_EQ(2u, Frame(kBinds));
    EXPECT_EQ((std::vector<u32>{0x200u}), kBinds) << "two targets written from their starts";
    EXPECT_FALSE(spMesh->IsStreamOutputResetPending());
    EXPECT_EQ(2u, Frame(kBinds));
    EXPECT_EQ((std::vector<u32>{0x201u}), kBinds) << "then appended to";
    spMesh->SetStreamOutputTargets(kTargets);
    Frame(kBinds);
    EXPECT_EQ((std::vector<u32>{0x200u}), kBinds) << "a new set starts again";
    ASSERT_TRUE(pkPass->SetStreamOutput(auIds, 2, false));
    Frame(kBinds);
    Frame(kBinds);
    EXPECT_EQ((std::vector<u32>{0x200u}), kBinds) << "a pass that does not append writes from the start";
    ASSERT_TRUE(pkPass->SetStreamOutput(nullptr, 0, false));
}

TEST_F(EnD3D10RendererMeshTest, OnTheRecordingDeviceAMeshThatCannotBeDrawnMakesNoDraw)
{
    ASSERT_TRUE(StartRenderer());
    ID3D10Device* pkDevice = m_spRenderer->GetD3DDevice();
    struct Case
    {
        const char* m_pcName;
        u32 m_uPrimitiveType;
        u32 m_uFirstCount;
        u32 m_uDraws;
    };
    // A type without a topology draws nothing; an empty first submesh is skipped and the second still draws.
    const Case akCases[] = {{"points of type 4", 4, 3, 0}, {"empty first submesh", 0, 0, 1}};
    for (const Case& c : akCases) {
        EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3());
        spMesh->SetPrimitiveType(c.m_uPrimitiveType);
        spMesh->FindStreamBySemantic(EnRenderObject::GetCommonSemanticName(16), 0)
            ->BindRegionToSubmesh(0, {0, c.m_uFirstCount});
        ZrD3D10ClearCalls(pkDevice);
        delete DrawFrame(spMesh);
        EXPECT_EQ(c.m_uDraws, ZrD3D10CountCalls(pkDevice, ZR_D3D10_CALL_DRAW)) << c.m_pcName;
        EXPECT_EQ(0u, m_spRenderer->GetLockDepth()) << c.m_pcName;
    }
    // A mesh without streams: skipped with its warning, the lock free.
    EnPointer<EnMesh> spEmpty = new EnMesh;
    ZrD3D10ClearCalls(pkDevice);
    delete DrawFrame(spEmpty);
    EXPECT_EQ(0u, ZrD3D10CountCalls(pkDevice, ZR_D3D10_CALL_DRAW));
    EXPECT_EQ(0, std::strncmp("EnD3D10Renderer WARNING: No vertex streams found to render with on '",
                              EnD3D10Error::GetLastWarningText(), 68))
        << EnD3D10Error::GetLastWarningText();
    EXPECT_EQ(0u, m_spRenderer->GetLockDepth());
    // No mesh: nothing drawn, the lock free.
    ZrD3D10ClearCalls(pkDevice);
    m_spRenderer->Do_RenderMesh(nullptr);
    EXPECT_EQ(0u, ZrD3D10CountCalls(pkDevice, ZR_D3D10_CALL_DRAW));
    EXPECT_EQ(0u, m_spRenderer->GetLockDepth());
}

TEST_F(EnD3D10RendererMeshTest, OnTheOpenGLDeviceTheRenderCallDrawsTheMovedQuadInTheErrorShadersColours)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    // Moved a quarter to the right: it covers x 16..47 and y 8..23 of the 64 x 32 target.
    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0));
    // The first frame makes the error shader; the second draws with a known seed.
    delete DrawFrame(spMesh);
    auto* pkError = static_cast<EnD3D10ErrorShader*>(m_spRenderer->GetErrorShader());
    ASSERT_NE(nullptr, pkError);
    pkError->SeedColors(7);
    EnPixelData* pkShot = DrawFrame(spMesh);
    ASSERT_NE(nullptr, pkShot);
    SaveShot(pkShot, "d3d10_render_mesh.png");
    ZrCrtRand kRand;
    kRand.Seed(7);
    // Submesh 0 is the upper-left triangle, submesh 1 the lower-right one; a new colour for each draw.
    const u32 uFirst = NextErrorColor(kRand), uSecond = NextErrorColor(kRand), uClear = 0xFF400000u;
    ASSERT_NE(uFirst, uSecond);
    u32 auCounts[3] = {};
    for (u32 y = 0; y < TARGET_HEIGHT; ++y)
        for (u32 x = 0; x < TARGET_WIDTH; ++x) {
            const u8* p = pkShot->GetPixels() + (y * TARGET_WIDTH + x) * 4;
            // A 3D draw's pixel centres lie where Direct3D 9 puts them, on whole pixel positions; a centre on
            // an edge of the quad or on its diagonal may fall to either side.
            const f32 u = (f32(x) - 16.0f) / 32.0f, v = (f32(y) - 8.0f) / 16.0f;
            if (u == 0.0f || u == 1.0f || v == 0.0f || v == 1.0f || ((u >= 0 && u <= 1 && v >= 0 && v <= 1) &&
                                                                     std::fabs(u + v - 1.0f) < 1e-6f))
                continue;
            const u32 uPart = u < 0 || u > 1 || v < 0 || v > 1 ? 0 : u + v < 1 ? 1 : 2;
            const u32 uWant = uPart == 0 ? uClear : uPart == 1 ? uFirst : uSecond;
            ++auCounts[uPart];
            for (u32 c = 0; c < 3; ++c)
                ASSERT_NEAR(double(p[c]), double((uWant >> (8 * c)) & 0xFF), 1.0)
                    << x << "," << y << " channel " << c << " part " << uPart;
        }
    EXPECT_GT(auCounts[1], 31u * 15u / 2u - 16u);
    EXPECT_EQ(auCounts[1], auCounts[2]);
    delete pkShot;
}

// With the property-state flag the mesh's stencil property decides the culling: a clockwise quad, culled by the
// default state, draws when its property draws both faces.
TEST_F(EnD3D10RendererMeshTest, OnTheOpenGLDeviceTheMeshsPropertiesReachTheDrawOnlyWithThePropertyStateFlag)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0), true);
    EnPointer<EnStencilProperty> spStencil = new EnStencilProperty();
    spStencil->SetFlags(u16(EnStencilProperty::DRAW_BOTH << 10));
    EnPointer<EnPropertyState> spState = new EnPropertyState();
    spState->SetProperty(spStencil);
    spMesh->SetPropertyState(spState);
    EnPointer<ShaderlessMaterial> spShaderless = new ShaderlessMaterial();
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spShaderless, 0));
    delete DrawFrame(spMesh);
    auto* pkError = static_cast<EnD3D10ErrorShader*>(m_spRenderer->GetErrorShader());
    ASSERT_NE(nullptr, pkError);
    for (bool bUse : {false, true}) {
        pkError->SetUsePropertyState(bUse);
        m_spRenderer->GetRenderStateManager()->Reset();
        EnPixelData* pkShot = DrawFrame(spMesh);
        ASSERT_NE(nullptr, pkShot);
        SaveShot(pkShot, bUse ? "d3d10_render_mesh_both_faces.png" : "d3d10_render_mesh_culled.png");
        // The quad's centre: the clear when culled, a light colour when drawn.
        const u8* p = pkShot->GetPixels() + (16 * TARGET_WIDTH + 32) * 4;
        if (bUse) {
            for (u32 c = 0; c < 3; ++c)
                EXPECT_GE(p[c], 127u) << "channel " << c;
        } else {
            EXPECT_EQ(0u, p[0]);
            EXPECT_EQ(0u, p[1]);
            EXPECT_NEAR(64.0, double(p[2]), 1.0);
        }
        delete pkShot;
    }
    EnMaterialInstanceList::RemoveMaterial(spMesh, spShaderless);
}

// A lit, textured quad drawn through the standard material: its SM4 programs generated and compiled, its base map
// sampled and lit by an ambient light and a directional light shining straight at it. Every pixel inside the quad
// is the texel times (ambient 0.25 + diffuse 0.5), outside the clear; the material's shader is the fragment shader.
TEST_F(EnD3D10RendererMeshTest, OnTheOpenGLDeviceTheStandardMaterialDrawsALitTexturedQuad)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0));
    const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    const f32 afNormals[12] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    const f32 afUV[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(2), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afNormals);
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(5), 0, EnDataStreamElement::F_FLOAT32_2, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afUV);

    // A 4 x 4 base map of one colour.
    const u8 auTexel[4] = {200, 120, 40, 255};
    EnPointer<EnImageConverter> spConverter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnPointer<EnPixelData> spPixels = new EnPixelData(4, 4, EnPixelFormat::RGBA32, 1, 1);
    for (u32 i = 0; i < 16; ++i)
        for (u32 c = 0; c < 4; ++c)
            spPixels->GetPixels()[i * 4 + c] = auTexel[c];
    EnPointer<EnSourceTexture> spTexture = EnSourceTexture::Create(spPixels, EnTexture::ms_kDefaultPreferences);
    EnImageConverter::SetImageConverter(spConverter);
    ASSERT_NE(nullptr, spTexture);
    EnPointer<EnTexturingProperty> spTexturing = new EnTexturingProperty();
    spTexturing->SetMap(EnTexturingProperty::BASE_INDEX, new EnTexturingProperty::Map(spTexture, 0));
    EnPointer<EnMaterialProperty> spColours = new EnMaterialProperty();
    spColours->SetAmbientColor(EnColor(1, 1, 1));
    spColours->SetDiffuseColor(EnColor(1, 1, 1));
    spColours->SetSpecularColor(EnColor(0, 0, 0));
    spColours->SetEmittance(EnColor(0, 0, 0));
    EnPointer<EnPropertyState> spState = new EnPropertyState();
    spState->SetProperty(spTexturing);
    spState->SetProperty(spColours);
    spMesh->SetPropertyState(spState);

    // The sun's direction (its rotation's first column) turned from +x to +z: straight into the quad.
    EnPointer<EnDirectionalLight> spSun = new EnDirectionalLight();
    EnMatrix3 kTurn;
    kTurn.MakeRotation(1.5707963f, 0, 1, 0);
    spSun->SetRotate(kTurn);
    spSun->SetDiffuseColor(EnColor(0.5f, 0.5f, 0.5f));
    spSun->SetAmbientColor(EnColor(0, 0, 0));
    spSun->SetSpecularColor(EnColor(0, 0, 0));
    spSun->Update(0.0f);
    EnPointer<EnAmbientLight> spAmbient = new EnAmbientLight();
    spAmbient->SetAmbientColor(EnColor(0.25f, 0.25f, 0.25f));
    spAmbient->SetDiffuseColor(EnColor(0, 0, 0));
    spAmbient->SetSpecularColor(EnColor(0, 0, 0));
    spAmbient->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spSun);
    spEffects->AddEffect(spAmbient);
    spMesh->SetEffectState(spEffects);

    const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "btv_d3d10_standard_quad";
    std::filesystem::remove_all(kCache);
    EnPointer<EnStandardMaterial> spMaterial =
        new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false);
    m_spRenderer->SetupProgramCache(spMaterial, 0, kCache.string().c_str());
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spMaterial, 0));

    EnPixelData* pkShot = DrawFrame(spMesh);
    ASSERT_NE(nullptr, pkShot);
    SaveShot(pkShot, "d3d10_standard_lit_textured_quad.png");
    EnShader* pkShader = EnMaterialInstanceList::GetActiveShader(spMesh);
    ASSERT_NE(nullptr, pkShader);
    EXPECT_TRUE(pkShader->GetRTTI()->IsKindOf(&EnD3D10FragmentShader::ms_RTTI)) << pkShader->GetRTTI()->GetName();
    // The quad covers x 0.25..0.75, y 0.25..0.75 of the square: pixels 16..47 by 8..23.
    u32 uInside = 0, uOutside = 0, uWrong = 0;
    for (u32 y = 0; y < TARGET_HEIGHT; ++y)
        for (u32 x = 0; x < TARGET_WIDTH; ++x) {
            const u8* p = pkShot->GetPixels() + (y * TARGET_WIDTH + x) * 4;
            const bool bInside = x >= 17 && x < 47 && y >= 9 && y < 23;
            const bool bOutside = x < 15 || x >= 49 || y < 7 || y >= 25;
            if (!bInside && !bOutside)
                continue;
            const double afWant[3] = {bInside ? auTexel[0] * 0.75 : 0.0, bInside ? auTexel[1] * 0.75 : 0.0,
                                   bInside ? auTexel[2] * 0.75 : 64.0};
            bool bBad = false;
            for (u32 c = 0; c < 3; ++c)
                bBad |= std::abs(double(p[c]) - afWant[c]) > 2.0;
            if (bBad && uWrong++ < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << u32(p[0]) << " " << u32(p[1]) << " "
                              << u32(p[2]);
            (bInside ? uInside : uOutside) += 1;
        }
    EXPECT_EQ(0u, uWrong);
    EXPECT_GT(uInside, 0u);
    EXPECT_GT(uOutside, 0u);
    delete pkShot;
    EnMaterialInstanceList::RemoveMaterial(spMesh, spMaterial);
    std::filesystem::remove_all(kCache);
}

// An environment cube map (the effect's specular cube-map coordinates) lights an unlit quad by the reflection of the
// eye's ray: the quad faces the eye at (0.5, 0.5, -1) with normal -z, so each pixel reads the -z face along
// (dx, dy, -1), where Direct3D's table gives s = -x / |z|, t = -y / |z|: the quad's upper left quarter reads the
// face's top-right texel, its lower right quarter the bottom-left one. The other faces' colours appear nowhere.
TEST_F(EnD3D10RendererMeshTest, OnTheOpenGLDeviceAnEnvironmentCubeMapIsSampledAlongTheReflection)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0));
    const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    const f32 afNormals[12] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(2), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afNormals);

    // Six 2 x 2 faces (B, G, R, A in the file): face f's texel (i, j) is red 40 f + 10, green 60 (2 j + i) + 20.
    std::vector<u8> kTexels;
    for (u32 f = 0; f < 6; ++f)
        for (u32 t = 0; t < 4; ++t)
            kTexels.insert(kTexels.end(), {u8(100), u8(60 * t + 20), u8(40 * f + 10), u8(255)});
    const std::filesystem::path kFile = std::filesystem::temp_directory_path() / "btv_d3d10_environment.dds";
    {
        const std::vector<u8> kBytes = EnDdsTestFile::Bgra(2, 2, 6, kTexels).Build();
        std::ofstream kOut(kFile, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(kBytes.data()), std::streamsize(kBytes.size()));
    }
    EnPointer<EnImageConverter> spConverter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnPointer<EnSourceCubeMap> spCube(
        EnSourceCubeMap::Create(kFile.string().c_str(), m_spRenderer, EnTexture::ms_kDefaultPreferences));
    EnImageConverter::SetImageConverter(spConverter);
    std::filesystem::remove(kFile);
    ASSERT_NE(nullptr, spCube);
    ASSERT_NE(nullptr, EnD3D10TextureData::ViewOf(spCube)) << "the cube has its view";

    EnPointer<EnMaterialProperty> spColours = new EnMaterialProperty();
    spColours->SetAmbientColor(EnColor(0, 0, 0));
    spColours->SetDiffuseColor(EnColor(0, 0, 0));
    spColours->SetSpecularColor(EnColor(0, 0, 0));
    spColours->SetEmittance(EnColor(0, 0, 0));
    EnPointer<EnPropertyState> spState = new EnPropertyState();
    spState->SetProperty(spColours);
    spMesh->SetPropertyState(spState);
    EnPointer<EnTextureEffect> spEnvironment = new EnTextureEffect();
    spEnvironment->SetEffectTexture(spCube);
    spEnvironment->SetTextureType(EnTextureEffect::ENVIRONMENT_MAP);
    spEnvironment->SetTextureCoordGen(EnTextureEffect::SPECULAR_CUBE_MAP);
    spEnvironment->SetTextureFilter(EnTexturingProperty::FILTER_NEAREST);
    spEnvironment->SetSwitch(true);
    spEnvironment->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spEnvironment);
    spMesh->SetEffectState(spEffects);

    const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "btv_d3d10_environment_quad";
    std::filesystem::remove_all(kCache);
    EnPointer<EnStandardMaterial> spMaterial =
        new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false);
    m_spRenderer->SetupProgramCache(spMaterial, 0, kCache.string().c_str());
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spMaterial, 0));

    EnPixelData* pkShot = DrawFrame(spMesh);
    ASSERT_NE(nullptr, pkShot);
    SaveShot(pkShot, "d3d10_environment_cube_quad.png");
    // The -z face is face 5; the quad covers pixels 16..47 by 8..23, its middle at 32, 16 (screen rows downwards).
    u32 uWrong = 0, uChecked = 0;
    for (u32 y = 9; y < 23; ++y)
        for (u32 x = 17; x < 47; ++x) {
            if (x == 31 || x == 32 || y == 15 || y == 16)
                continue; // the texel edges along the quad's middle
            const u32 i = x < 32 ? 1 : 0, j = y < 16 ? 0 : 1;
            const u8* p = pkShot->GetPixels() + (y * TARGET_WIDTH + x) * 4;
            const int aiWant[3] = {40 * 5 + 10, int(60 * (2 * j + i) + 20), 100};
            bool bBad = false;
            for (u32 c = 0; c < 3; ++c)
                bBad |= std::abs(int(p[c]) - aiWant[c]) > 2;
            if (bBad && uWrong++ < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << u32(p[0]) << " " << u32(p[1]) << " "
                              << u32(p[2]) << ", texel " << i << "," << j << " of the -z face wanted";
            ++uChecked;
        }
    EXPECT_EQ(0u, uWrong);
    EXPECT_GT(uChecked, 300u);
    delete pkShot;
    EnMaterialInstanceList::RemoveMaterial(spMesh, spMaterial);
    std::filesystem::remove_all(kCache);
}

// A rendered cube map drawn into face by face, then sampled as the environment map: each 4 x 4 face cleared to its
// own colour, face 5 (-z) with the error shader's quad over its upper left quadrant. Each face reads back its
// colour, the quadrant in the two draws' colours (rows downwards, as Direct3D stores them). Sampled as in the test
// above, the quad covers s and t 0.375 to 0.625 of the -z face: texels 1 and 2 of each, mirrored in s, so the
// quad's upper right quarter reads texel (1, 1), drawn by the second triangle, and the rest face 5's own colour.
TEST_F(EnD3D10RendererMeshTest, OnTheOpenGLDeviceARenderedCubeMapIsDrawnFaceByFaceAndSampledAlongTheReflection)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    EnD3D10Renderer* r = m_spRenderer;
    // The first frame makes the error shader; the face's draw then takes known colours.
    EnPointer<EnMesh> spFaceQuad = MakeQuad(EnPoint3(0, 0.25f, 0));
    delete DrawFrame(spFaceQuad);
    auto* pkError = static_cast<EnD3D10ErrorShader*>(r->GetErrorShader());
    ASSERT_NE(nullptr, pkError);
    pkError->SeedColors(7);
    ZrCrtRand kRand;
    kRand.Seed(7);
    const u32 uFirst = NextErrorColor(kRand), uSecond = NextErrorColor(kRand);

    const EnTexture::FormatPreferences kPrefs{EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH,
                                              EnTexture::MIPMAP_NO};
    EnPointer<EnRenderedCubeMap> spCube(EnRenderedCubeMap::Create(4, r, kPrefs));
    ASSERT_TRUE(spCube);
    EnPointer<EnRenderTargetGroup> aspGroups[6];
    EnRenderTargetGroup::CreateCubeMapGroups(aspGroups, spCube);
    const auto FaceColor = [](u32 f) { return 0xFF3C6400u | (40u * f + 10u); };
    ASSERT_TRUE(r->BeginFrame());
    for (u32 f = 0; f < 6; ++f) {
        ASSERT_TRUE(aspGroups[f]) << f;
        const u32 c = FaceColor(f);
        r->SetBackgroundColor(EnColorA(f32(c & 0xFF) / 255.0f, f32((c >> 8) & 0xFF) / 255.0f,
                                       f32((c >> 16) & 0xFF) / 255.0f, 1.0f));
        ASSERT_TRUE(r->BeginUsingRenderTargetGroup(aspGroups[f], EnRenderer::CLEAR_ALL));
        if (f == 5) {
            // The camera half a texel right of and below the face's centre: a 3D draw's texel centres lie half a
            // texel left of and above OpenGL's (Direct3D 9's), so the quad's edges fall between them.
            const EnFrustum kFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 10.0f, true);
            r->SetCameraData(EnPoint3(0.625f, 0.375f, -1.0f), EnPoint3(0, 0, 1), EnPoint3(0, 1, 0), EnPoint3(1, 0, 0),
                             kFrustum, EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
            spFaceQuad->RenderImmediate(r);
        }
        ASSERT_TRUE(r->EndUsingRenderTargetGroup());
    }
    ASSERT_TRUE(r->EndFrame());
    ASSERT_TRUE(r->DisplayFrame());
    const auto Near = [](const u8* p, u32 want) {
        for (u32 c = 0; c < 3; ++c)
            if (std::abs(int(p[c]) - int((want >> (8 * c)) & 0xFF)) > 1)
                return false;
        return true;
    };
    for (u32 f = 0; f < 6; ++f) {
        std::vector<u8> kBytes;
        ASSERT_TRUE(r->ReadRenderTexture(spCube->GetFaceBuffer(f), kBytes)) << f;
        ASSERT_EQ(size_t(4 * 4 * 4), kBytes.size());
        for (u32 y = 0; y < 4; ++y)
            for (u32 x = 0; x < 4; ++x) {
                const u8* p = kBytes.data() + (y * 4 + x) * 4;
                const bool bDrawn = f == 5 && x < 2 && y < 2;
                if (!bDrawn)
                    EXPECT_TRUE(Near(p, FaceColor(f))) << "face " << f << " texel " << x << "," << y;
                else if (x == 0 && y == 0)
                    EXPECT_TRUE(Near(p, uFirst)) << "texel 0,0";
                else if (x == 1 && y == 1)
                    EXPECT_TRUE(Near(p, uSecond)) << "texel 1,1";
                else
                    EXPECT_TRUE(Near(p, uFirst) || Near(p, uSecond)) << "texel " << x << "," << y;
            }
    }

    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0));
    const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    const f32 afNormals[12] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(2), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afNormals);
    EnPointer<EnMaterialProperty> spColours = new EnMaterialProperty();
    spColours->SetAmbientColor(EnColor(0, 0, 0));
    spColours->SetDiffuseColor(EnColor(0, 0, 0));
    spColours->SetSpecularColor(EnColor(0, 0, 0));
    spColours->SetEmittance(EnColor(0, 0, 0));
    EnPointer<EnPropertyState> spState = new EnPropertyState();
    spState->SetProperty(spColours);
    spMesh->SetPropertyState(spState);
    EnPointer<EnTextureEffect> spEnvironment = new EnTextureEffect();
    spEnvironment->SetEffectTexture(spCube);
    spEnvironment->SetTextureType(EnTextureEffect::ENVIRONMENT_MAP);
    spEnvironment->SetTextureCoordGen(EnTextureEffect::SPECULAR_CUBE_MAP);
    spEnvironment->SetTextureFilter(EnTexturingProperty::FILTER_NEAREST);
    spEnvironment->SetSwitch(true);
    spEnvironment->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spEnvironment);
    spMesh->SetEffectState(spEffects);
    const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "btv_d3d10_rendered_cube_quad";
    std::filesystem::remove_all(kCache);
    EnPointer<EnStandardMaterial> spMaterial =
        new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false);
    r->SetupProgramCache(spMaterial, 0, kCache.string().c_str());
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spMaterial, 0));
    EnPixelData* pkShot = DrawFrame(spMesh);
    ASSERT_NE(nullptr, pkShot);
    SaveShot(pkShot, "d3d10_rendered_cube_quad.png");
    u32 uWrong = 0, uChecked = 0;
    for (u32 y = 9; y < 23; ++y)
        for (u32 x = 17; x < 47; ++x) {
            if (x == 31 || x == 32 || y == 15 || y == 16)
                continue; // the texel edges along the quad's middle
            const u32 uWant = x >= 32 && y < 16 ? uSecond : FaceColor(5);
            const u8* p = pkShot->GetPixels() + (y * TARGET_WIDTH + x) * 4;
            if (!Near(p, uWant) && uWrong++ < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << u32(p[0]) << " " << u32(p[1]) << " "
                              << u32(p[2]);
            ++uChecked;
        }
    EXPECT_EQ(0u, uWrong);
    EXPECT_GT(uChecked, 300u);
    delete pkShot;
    EnMaterialInstanceList::RemoveMaterial(spMesh, spMaterial);
    for (EnPointer<EnRenderTargetGroup>& spGroup : aspGroups)
        spGroup.Release();
    std::filesystem::remove_all(kCache);
}

// An instanced quad, drawn through the standard material, draws each submesh once with all its instances: two
// records move the quad by 0.25 and 0.5 to the right.
class EnD3D10InstancedMeshTest : public EnD3D10RendererMeshTest
{
protected:
    // The frame of the instanced quad in the material's emitted colour; the device's calls cleared before it.
    EnPixelData* DrawInstancedQuads()
    {
        const EnPoint3 akMoves[2] = {EnPoint3(0.25f, 0, 0), EnPoint3(0.5f, 0, 0)};
        m_spMesh = MakeInstancedQuad(akMoves, 2);
        if (!m_spMesh)
            return nullptr;
        EnPointer<EnMaterialProperty> spColours = new EnMaterialProperty();
        spColours->SetAmbientColor(EnColor(0, 0, 0));
        spColours->SetDiffuseColor(EnColor(0, 0, 0));
        spColours->SetSpecularColor(EnColor(0, 0, 0));
        spColours->SetEmittance(EnColor(0.8f, 0.4f, 0.2f));
        EnPointer<EnPropertyState> spState = new EnPropertyState();
        spState->SetProperty(spColours);
        m_spMesh->SetPropertyState(spState);
        std::filesystem::remove_all(m_kCache);
        m_spMaterial = new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false);
        m_spRenderer->SetupProgramCache(m_spMaterial, 0, m_kCache.string().c_str());
        if (!EnMaterialInstanceList::ApplyAndActivateMaterial(m_spMesh, m_spMaterial, 0))
            return nullptr;
        ZrD3D10ClearCalls(m_spRenderer->GetD3DDevice());
        return DrawFrame(m_spMesh);
    }
    void TearDown() override
    {
        if (m_spMesh && m_spMaterial)
            EnMaterialInstanceList::RemoveMaterial(m_spMesh, m_spMaterial);
        m_spMesh = nullptr;
        m_spMaterial = nullptr;
        std::filesystem::remove_all(m_kCache);
        EnD3D10RendererMeshTest::TearDown();
    }
    EnPointer<EnMesh> m_spMesh;
    EnPointer<EnStandardMaterial> m_spMaterial;
    const std::filesystem::path m_kCache = std::filesystem::temp_directory_path() / "btv_d3d10_instanced_quad";
};

// One indexed draw of 3 indices and 2 instances per submesh.
TEST_F(EnD3D10InstancedMeshTest, OnTheRecordingDeviceEachSubmeshIsOneDrawOfBothInstances)
{
    ASSERT_TRUE(StartRenderer());
    EnPointer<EnPixelData> spShot(DrawInstancedQuads());
    ASSERT_TRUE(spShot);
    EXPECT_EQ(2u, m_spMesh->GetInstancedDrawCount());
    EXPECT_EQ(2u, m_spMesh->GetSubmeshInstanceCount(1));
    std::vector<ZrD3D10CallRecord> kCalls(ZR_D3D10_CALL_RING);
    kCalls.resize(ZrD3D10GetCalls(m_spRenderer->GetD3DDevice(), kCalls.data(), u32(kCalls.size())));
    std::erase_if(kCalls, [](const ZrD3D10CallRecord& r) { return r.m_eCall != ZR_D3D10_CALL_DRAW; });
    ASSERT_EQ(2u, kCalls.size()) << "one draw a submesh";
    for (const ZrD3D10CallRecord& r : kCalls) {
        EXPECT_EQ(3u, r.m_uA) << "indexed instanced";
        EXPECT_EQ(3u, r.m_uB) << "three indices";
        EXPECT_EQ(2u, r.m_uC) << "two instances";
    }
    // A mesh that is not instanced keeps one instance of each submesh.
    EXPECT_EQ(0u, MakeQuad(EnPoint3(0, 0, 0))->GetInstancedDrawCount());
    EXPECT_EQ(1u, MakeQuad(EnPoint3(0, 0, 0))->GetSubmeshInstanceCount(0));
}

// Both copies in the emitted colour (x 16..47 and 32..63 of the 64 x 32 target, y 8..23), the clear colour left of
// them, above and below (once only the first copy drew).
TEST_F(EnD3D10InstancedMeshTest, OnTheOpenGLDeviceBothCopiesShowInTheEmittedColour)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    EnPointer<EnPixelData> spShot(DrawInstancedQuads());
    ASSERT_TRUE(spShot);
    SaveShot(spShot, "d3d10_instanced_quads.png");
    const u8 akBox[3] = {204, 102, 51}, akClear[3] = {0, 0, 64};
    u32 uWrong = 0;
    for (u32 y = 0; y < TARGET_HEIGHT; ++y)
        for (u32 x = 0; x < TARGET_WIDTH; ++x) {
            // Pixel centres where Direct3D 9 puts them: the boxes' edges run through the centres of x 16 and of
            // rows 8 and 24, which either side may take.
            if (x == 16 || y == 8 || y == 24)
                continue;
            const bool bInside = x > 16 && y > 8 && y < 24;
            const u8* pkWant = bInside ? akBox : akClear;
            const u8* p = spShot->GetPixels() + (y * TARGET_WIDTH + x) * 4;
            bool bBad = false;
            for (u32 c = 0; c < 3; ++c)
                bBad |= std::abs(int(p[c]) - int(pkWant[c])) > 2;
            if (bBad && uWrong++ < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << u32(p[0]) << " " << u32(p[1]) << " " << u32(p[2])
                              << (bInside ? " inside" : " outside");
        }
    EXPECT_EQ(0u, uWrong);
}

// A base map's clamp mode reaches its sampler: a 2 x 1 map (red | blue) nearest-filtered over a quad whose u runs 0
// to 2 repeats across it when wrapped, and clamped shows red then blue to the end (every texture once took the
// default sampler, clamped: a tiled ground showed its edge texel).
TEST_F(EnD3D10RendererMeshTest, OnTheOpenGLDeviceAMapsClampModeReachesItsSampler)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "btv_d3d10_clamped_quad";
    std::filesystem::remove_all(kCache);
    EnPointer<EnStandardMaterial> spMaterial = new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false);
    m_spRenderer->SetupProgramCache(spMaterial, 0, kCache.string().c_str());
    EnPointer<EnImageConverter> spConverter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnPointer<EnPixelData> spPixels = new EnPixelData(2, 1, EnPixelFormat::RGBA32, 1, 1);
    const u8 auTexels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::memcpy(spPixels->GetPixels(), auTexels, sizeof(auTexels));
    EnPointer<EnSourceTexture> spTexture = EnSourceTexture::Create(
        spPixels, {EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH, EnTexture::MIPMAP_NO});
    EnImageConverter::SetImageConverter(spConverter);
    ASSERT_NE(nullptr, spTexture);
    const struct
    {
        EnTexturingProperty::EClampMode m_eClamp;
        bool m_bRedAt36; // the quad's third eighth from its left (pixel 36 of 16..47)
    } akCases[] = {{EnTexturingProperty::WRAP_S_WRAP_T, true}, {EnTexturingProperty::CLAMP_S_CLAMP_T, false}};
    for (const auto& k : akCases) {
        EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0));
        const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
        const f32 afUV[8] = {0, 0, 2, 0, 0, 1, 2, 1};
        spMesh->AddStream(EnRenderObject::GetCommonSemanticName(5), 0, EnDataStreamElement::F_FLOAT32_2, 4, uAccess,
                          EnDataStream::USAGE_VERTEX, afUV);
        EnPointer<EnTexturingProperty> spTexturing = new EnTexturingProperty();
        spTexturing->SetMap(EnTexturingProperty::BASE_INDEX,
                            new EnTexturingProperty::Map(spTexture, 0, k.m_eClamp, EnTexturingProperty::FILTER_NEAREST));
        EnPointer<EnMaterialProperty> spColours = new EnMaterialProperty();
        spColours->SetEmittance(EnColor(1, 1, 1));
        EnPointer<EnPropertyState> spState = new EnPropertyState();
        spState->SetProperty(spTexturing);
        spState->SetProperty(spColours);
        spMesh->SetPropertyState(spState);
        ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spMaterial, 0));
        EnPixelData* pkShot = DrawFrame(spMesh);
        ASSERT_NE(nullptr, pkShot);
        SaveShot(pkShot, k.m_bRedAt36 ? "d3d10_wrapped_quad.png" : "d3d10_clamped_quad.png");
        // Bytes R, G, B, A; the quad's middle row.
        const auto red = [&](u32 x) {
            const u8* p = pkShot->GetPixels() + (16 * TARGET_WIDTH + x) * 4;
            return p[0] > 100 && p[2] < 40;
        };
        const auto blue = [&](u32 x) {
            const u8* p = pkShot->GetPixels() + (16 * TARGET_WIDTH + x) * 4;
            return p[2] > 100 && p[0] < 40;
        };
        EXPECT_TRUE(red(20)) << int(k.m_eClamp);
        EXPECT_TRUE(blue(28)) << int(k.m_eClamp);
        EXPECT_EQ(k.m_bRedAt36, red(36)) << int(k.m_eClamp);
        EXPECT_EQ(!k.m_bRedAt36, blue(36)) << int(k.m_eClamp);
        EXPECT_TRUE(blue(44)) << int(k.m_eClamp);
        delete pkShot;
        EnMaterialInstanceList::RemoveMaterial(spMesh, spMaterial);
    }
    std::filesystem::remove_all(kCache);
}

// A projected light's projection is applied as Direct3D 9 applies it, not transposed: over the quad (white ambient
// light, nothing else) it maps u = 2 y - 0.5 (world y 0.25..0.75 to 0..1), v = 0.5, so its 2 x 1 map (red | blue,
// clamped, nearest) colours the quad's lower half red and its upper half blue. Transposed, u is -0.5: all red.
TEST_F(EnD3D10RendererMeshTest, OnTheOpenGLDeviceAProjectedLightMapsItsProjection)
{
    if (!StartWindow())
        GTEST_SKIP() << "no OpenGL window";
    ASSERT_TRUE(StartRenderer());
    EnPointer<EnMesh> spMesh = MakeQuad(EnPoint3(0.25f, 0, 0));
    const u8 uAccess = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
    const f32 afNormals[12] = {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1};
    spMesh->AddStream(EnRenderObject::GetCommonSemanticName(2), 0, EnDataStreamElement::F_FLOAT32_3, 4, uAccess,
                      EnDataStream::USAGE_VERTEX, afNormals);

    EnPointer<EnImageConverter> spConverter = EnImageConverter::GetImageConverter();
    EnImageConverter::SetImageConverter(new EnDevImageConverter);
    EnPointer<EnPixelData> spPixels = new EnPixelData(2, 1, EnPixelFormat::RGBA32, 1, 1);
    const u8 auTexels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::memcpy(spPixels->GetPixels(), auTexels, 8);
    EnPointer<EnSourceTexture> spTexture = EnSourceTexture::Create(spPixels, EnTexture::ms_kDefaultPreferences);
    EnImageConverter::SetImageConverter(spConverter);
    ASSERT_NE(nullptr, spTexture);

    EnPointer<EnMaterialProperty> spColours = new EnMaterialProperty();
    spColours->SetAmbientColor(EnColor(1, 1, 1));
    spColours->SetDiffuseColor(EnColor(0, 0, 0));
    spColours->SetSpecularColor(EnColor(0, 0, 0));
    spColours->SetEmittance(EnColor(0, 0, 0));
    EnPointer<EnPropertyState> spState = new EnPropertyState();
    spState->SetProperty(spColours);
    spMesh->SetPropertyState(spState);
    EnPointer<EnTextureEffect> spLight = new EnTextureEffect();
    spLight->SetEffectTexture(spTexture);
    spLight->SetTextureType(EnTextureEffect::PROJECTED_LIGHT);
    spLight->SetTextureCoordGen(EnTextureEffect::WORLD_PARALLEL);
    spLight->SetTextureFilter(EnTexturingProperty::FILTER_NEAREST);
    spLight->SetTextureClamp(EnTexturingProperty::CLAMP_S_CLAMP_T);
    spLight->SetModelProjectionMatrix(EnMatrix3(0, 2, 0, 0, 0, 0, 0, 0, 0));
    spLight->SetModelProjectionTranslation(EnPoint3(-0.5f, 0.5f, 0));
    spLight->SetSwitch(true);
    spLight->Update(0.0f);
    EnPointer<EnDynamicEffectState> spEffects = new EnDynamicEffectState();
    spEffects->AddEffect(spLight);
    // A white ambient light: the quad shows the colour the projected light's map gives it.
    EnPointer<EnAmbientLight> spAmbient = new EnAmbientLight();
    spAmbient->SetAmbientColor(EnColor(1, 1, 1));
    spAmbient->SetDiffuseColor(EnColor(0, 0, 0));
    spAmbient->SetSpecularColor(EnColor(0, 0, 0));
    spAmbient->Update(0.0f);
    spEffects->AddEffect(spAmbient);
    spMesh->SetEffectState(spEffects);

    const std::filesystem::path kCache = std::filesystem::temp_directory_path() / "btv_d3d10_projected_quad";
    std::filesystem::remove_all(kCache);
    EnPointer<EnStandardMaterial> spMaterial =
        new EnStandardMaterial(EnStandardMaterial::CreateNodeLibrary(), false);
    m_spRenderer->SetupProgramCache(spMaterial, 0, kCache.string().c_str());
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(spMesh, spMaterial, 0));

    EnPixelData* pkShot = DrawFrame(spMesh);
    ASSERT_NE(nullptr, pkShot);
    SaveShot(pkShot, "d3d10_projected_light_quad.png");
    // The quad covers pixels 16..47 by 8..23; world y 0.5 is screen row 16 (rows downwards).
    u32 uWrong = 0, uChecked = 0;
    for (u32 y = 9; y < 23; ++y)
        for (u32 x = 17; x < 47; ++x) {
            if (y == 15 || y == 16)
                continue;
            const u8* p = pkShot->GetPixels() + (y * TARGET_WIDTH + x) * 4;
            const bool bBlue = y < 16;
            const int aiWant[3] = {bBlue ? 0 : 255, 0, bBlue ? 255 : 0};
            bool bBad = false;
            for (u32 c = 0; c < 3; ++c)
                bBad |= std::abs(int(p[c]) - aiWant[c]) > 2;
            if (bBad && uWrong++ < 4)
                ADD_FAILURE() << "pixel " << x << "," << y << ": " << u32(p[0]) << " " << u32(p[1]) << " "
                              << u32(p[2]) << (bBlue ? ", blue wanted" : ", red wanted");
            ++uChecked;
        }
    EXPECT_EQ(0u, uWrong);
    EXPECT_GT(uChecked, 300u);
    delete pkShot;
    EnMaterialInstanceList::RemoveMaterial(spMesh, spMaterial);
    std::filesystem::remove_all(kCache);
}
