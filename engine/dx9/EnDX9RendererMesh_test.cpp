// EnDX9Renderer mesh-entry tests on the recording device: the order of shader operations and draws over passes and
// sub-meshes, skipped sub-meshes, the default and error shaders' selection, primitive types, the world transform
// and the fixed-function bone matrices.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DRenderCall.h"
#include "engine/dx9/EnDX9DataStream.h"
#include "engine/dx9/EnDX9MeshMaterialBinding.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnPlainArray.h"
#include "engine/main/EnTriShape.h"
#include "engine/main/EnRenderObject.h"
#include "engine/material/EnMaterial.h"
#include "engine/material/EnMaterialInstance.h"
#include "engine/material/EnShader.h"
#include "engine/mesh/EnLegacyGeometryConverter.h"
#include "engine/mesh/EnMesh.h"
#include "engine/mesh/EnSkinningMeshModifier.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr u8 MESH_ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
const EnFixedString& MeshSemantic(u32 index) { return EnRenderObject::GetCommonSemanticName(index); }

// A shader that logs every operation of the draw protocol and binds its mesh's streams itself.
class LoggingShader : public EnShader
{
public:
    explicit LoggingShader(u32 uPasses) : m_uPasses(uPasses)
    {
        SetName(EnFixedString("LoggingShader"));
        GetSemanticAdapterTable().ResetTable(1);
        GetSemanticAdapterTable().SetGenericSemantic(0, MeshSemantic(1), 0);
        GetSemanticAdapterTable().SetRendererSemantic(0, MeshSemantic(1), 0);
        GetSemanticAdapterTable().SetComponentCount(0, 3);
    }
    bool SetupGeometry(EnRenderObject* pkObject, void* pvInstance) override
    {
        auto* pkMesh = static_cast<EnMesh*>(pkObject);
        EnPointer<EnDX9MeshMaterialBinding> spBinding =
            EnDX9MeshMaterialBinding::Create(pkMesh, GetSemanticAdapterTable(), false);
        if (!spBinding)
            return false;
        RetainGeometryBinding(spBinding);
        static_cast<EnMaterialInstance*>(pvInstance)->SetGeometryBinding(spBinding.Get());
        return true;
    }
    void RetainGeometryBinding(void* pv) override { static_cast<EnDX9MeshMaterialBinding*>(pv)->IncRefCount(); }
    void ReleaseGeometryBinding(void* pv) override { static_cast<EnDX9MeshMaterialBinding*>(pv)->DecRefCount(); }
    u32 PreProcessPipeline(void*) override { return Log("pre"), m_uPreProcessResult; }
    u32 UpdatePipeline(void*) override { return Log("refresh"), 0; }
    u32 FirstPass() override
    {
        Log("first");
        m_uPass = 0;
        return m_uPasses;
    }
    u32 SetupRenderingPass(void*) override { return Log("pass" + std::to_string(m_uPass)), 0; }
    u32 SetupTransformations(void*) override { return Log("transforms"), 0; }
    u32 SetupShaderPrograms(void* pv) override
    {
        return Log("programs" + std::to_string(static_cast<EnD3DRenderCall*>(pv)->m_uSubmesh)), 0;
    }
    u32 PreRenderSubmesh(void* pv) override
    {
        auto* pkCall = static_cast<EnD3DRenderCall*>(pv);
        Log("bind" + std::to_string(pkCall->m_uSubmesh));
        EnDX9Renderer* pkRenderer = EnDX9Renderer::GetDX9Renderer();
        IDirect3DDevice9* pkDevice = pkRenderer->GetD3DDevice();
        const EnDX9MeshMaterialBinding* pkBinding = pkCall->m_pkBinding;
        if (EnDataStreamRef* pkIndex = pkBinding->GetIndexStream()) {
            auto* pkData = static_cast<EnDX9DataStream*>(pkIndex->GetDataStream());
            pkData->UpdateFromSystemCopy(false);
            pkDevice->SetIndices(pkData->GetIndexBuffer());
        }
        for (u32 i = 0; i < pkBinding->GetStreamCount(); ++i) {
            EnDataStreamRef* pkRef = pkCall->m_pkMesh->GetStreamRefAt(pkBinding->GetStreams()[i]);
            auto* pkData = static_cast<EnDX9DataStream*>(pkRef->GetDataStream());
            pkData->UpdateFromSystemCopy(false);
            const EnDataStream::Region* pkRegion = pkRef->GetRegionForSubmesh(pkCall->m_uSubmesh);
            const u32 uStride = pkData->GetStride();
            pkDevice->SetStreamSource(i, pkData->GetVertexBuffer(),
                                      (pkRegion ? pkRegion->m_uStart : 0) * uStride + pkData->GetBufferOffset(),
                                      uStride);
        }
        return 0;
    }
    u32 PostRenderSubmesh(void* pv) override
    {
        return Log("post" + std::to_string(static_cast<EnD3DRenderCall*>(pv)->m_uSubmesh)), 0;
    }
    u32 PostRender(void*) override { return Log("finish"), 0; }
    u32 NextPass() override
    {
        Log("next");
        return ++m_uPass < m_uPasses ? m_uPasses - m_uPass : 0;
    }
    u32 PostProcessPipeline(void*) override { return Log("end"), 0; }

    void Log(const std::string& k) { m_kLog.push_back(k); }
    std::string Joined() const
    {
        std::string k;
        for (const std::string& s : m_kLog)
            k += (k.empty() ? "" : " ") + s;
        return k;
    }
    u32 m_uPasses;
    u32 m_uPass = 0;
    u32 m_uPreProcessResult = 0;
    std::vector<std::string> m_kLog;
};

// A material that answers one shader (or none) for every object.
class OneShaderMaterial : public EnMaterial
{
public:
    OneShaderMaterial(const char* pcName, EnShader* pkShader) : EnMaterial(EnFixedString(pcName)), m_spShader(pkShader) {}
    bool IsShaderCurrent(EnShader* pkShader, EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return pkShader == m_spShader;
    }
    EnShader* GetCurrentShader(EnRenderObject*, EnPropertyState*, EnDynamicEffectState*, void*) override
    {
        return m_spShader;
    }
    void UnloadShaders() override {}
    EnPointer<EnShader> m_spShader;
};

class EnDX9RendererMeshTest : public testing::Test
{
protected:
    EnDX9RendererMeshTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
    }
    ~EnDX9RendererMeshTest() override
    {
        m_spMesh = nullptr;
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    // Six vertices and an index stream: sub-mesh 0 one triangle, sub-mesh 1 two (or the given index counts).
    void MakeMesh(u32 uFirstIndices = 3, u32 uSecondIndices = 6)
    {
        m_spMesh = new EnMesh;
        m_spMesh->SetName(EnFixedString("TwoParts"));
        const f32 afPositions[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
        m_spMesh->AddStream(MeshSemantic(1), 0, EnDataStreamElement::F_FLOAT32_3, 6, MESH_ACCESS,
                            EnDataStream::USAGE_VERTEX, afPositions);
        const u16 auIndices[9] = {0, 1, 2, 1, 3, 2, 1, 4, 3};
        EnDataStreamRef* pkIndex = m_spMesh->AddStream(MeshSemantic(16), 0, EnDataStreamElement::F_UINT16_1, 9,
                                                       MESH_ACCESS, EnDataStream::USAGE_VERTEX_INDEX, auIndices);
        m_spMesh->SetSubmeshCount(2);
        pkIndex->BindRegionToSubmesh(0, {0, uFirstIndices});
        pkIndex->BindRegionToSubmesh(1, {3, uSecondIndices});
    }
    void Draw()
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(EnRenderer::CLEAR_ALL));
        ZrD3D9ClearCalls(m_spRenderer->GetD3DDevice());
        m_spMesh->RenderImmediate(m_spRenderer);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    // The primitive counts of the draws recorded since the last clear.
    std::vector<u32> Draws()
    {
        std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
        const u32 n = ZrD3D9GetCalls(m_spRenderer->GetD3DDevice(), kCalls.data(), u32(kCalls.size()));
        std::vector<u32> kOut;
        for (u32 i = 0; i < n; ++i)
            if (kCalls[i].m_eCall == ZR_D3D9_CALL_DRAW)
                kOut.push_back(kCalls[i].m_uB);
        return kOut;
    }
    static u32 Mark() { return ZrLogger::GetSequence(ZrLogger::s_pSingleton); }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnMesh> m_spMesh;
};
} // namespace

TEST_F(EnDX9RendererMeshTest, TwoSubmeshesTimesTwoPassesDrawFourTimesInOrder)
{
    ASSERT_NE(nullptr, m_spRenderer);
    MakeMesh();
    EnPointer<LoggingShader> spShader = new LoggingShader(2);
    EnPointer<OneShaderMaterial> spMaterial = new OneShaderMaterial("TwoPassMaterial", spShader);
    ASSERT_TRUE(EnMaterialInstanceList::ApplyAndActivateMaterial(m_spMesh, spMaterial, 0));
    Draw();
    EXPECT_EQ("pre refresh first pass0 transforms programs0 bind0 post0 programs1 bind1 post1 finish next "
              "pass1 transforms programs0 bind0 post0 programs1 bind1 post1 finish next end",
              spShader->Joined());
    EXPECT_EQ((std::vector<u32>{1, 2, 1, 2}), Draws());
}

TEST_F(EnDX9RendererMeshTest, ASubmeshWithoutPrimitivesIsSkippedWithItsMessage)
{
    MakeMesh(2, 6);
    EnPointer<LoggingShader> spShader = new LoggingShader(1);
    EnPointer<OneShaderMaterial> spMaterial = new OneShaderMaterial("ShortMaterial", spShader);
    EnMaterialInstanceList::ApplyAndActivateMaterial(m_spMesh, spMaterial, 0);
    const u32 uMark = Mark();
    Draw();
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, uMark,
                                      "Zero primitive count in submesh 0 of EnRenderObject 'TwoParts'"));
    EXPECT_EQ((std::vector<u32>{2}), Draws());
    EXPECT_EQ("pre refresh first pass0 transforms programs1 bind1 post1 finish next end", spShader->Joined());
}

TEST_F(EnDX9RendererMeshTest, ARefusingShaderQuadsAndNoShaderAtAllDrawNothing)
{
    MakeMesh();
    EnPointer<LoggingShader> spShader = new LoggingShader(1);
    spShader->m_uPreProcessResult = u32(-1);
    EnPointer<OneShaderMaterial> spMaterial = new OneShaderMaterial("RefusingMaterial", spShader);
    EnMaterialInstanceList::ApplyAndActivateMaterial(m_spMesh, spMaterial, 0);
    Draw();
    EXPECT_EQ("pre", spShader->Joined());
    EXPECT_TRUE(Draws().empty());

    spShader->m_uPreProcessResult = 0;
    spShader->m_kLog.clear();
    m_spMesh->SetPrimitiveType(EnMesh::PRIMITIVE_QUADS);
    Draw();
    EXPECT_EQ("pre refresh", spShader->Joined());
    EXPECT_TRUE(Draws().empty());
}

TEST_F(EnDX9RendererMeshTest, AMaterialWithoutShaderDrawsWithTheErrorShader)
{
    MakeMesh();
    EnPointer<LoggingShader> spError = new LoggingShader(1);
    m_spRenderer->SetErrorShader(spError);
    ASSERT_EQ(spError.Get(), m_spRenderer->GetErrorShader());
    EnPointer<OneShaderMaterial> spMaterial = new OneShaderMaterial("EmptyMaterial", nullptr);
    EnMaterialInstanceList::ApplyAndActivateMaterial(m_spMesh, spMaterial, 0);
    const u32 uMark = Mark();
    const u32 uDeclarations = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DECLARATION);
    Draw();
    EXPECT_EQ(1u, ZrTestCountLogAfter(ZrLogger::WARNING, uMark, "No shader found for object \"TwoParts\""));
    EXPECT_EQ((std::vector<u32>{1, 2}), Draws());
    EXPECT_EQ("pre refresh first pass0 transforms programs0 bind0 post0 programs1 bind1 post1 finish next end",
              spError->Joined());
    // The error binding lived for the draw only.
    EXPECT_EQ(uDeclarations, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DECLARATION));
}

TEST_F(EnDX9RendererMeshTest, AnObjectWithoutMaterialIsAskedWithTheDefaultMaterialWhichIsTakenOffAgain)
{
    MakeMesh();
    EnPointer<LoggingShader> spShader = new LoggingShader(1);
    EnPointer<OneShaderMaterial> spDefault = new OneShaderMaterial("StandInDefault", spShader);
    EnMaterial* pkPrevious = m_spRenderer->GetDefaultMaterial();
    struct DefaultSwap : EnDX9Renderer
    {
        // The protected setter reached through a member pointer: the renderer is no DefaultSwap.
        static void Set(EnRenderer* pk, EnMaterial* pkMaterial)
        {
            void (EnRenderer::*pfnSet)(EnMaterial*) = &DefaultSwap::SetDefaultMaterial;
            (pk->*pfnSet)(pkMaterial);
        }
    };
    DefaultSwap::Set(m_spRenderer, spDefault);
    void* pvBinding = nullptr;
    EXPECT_EQ(spShader.Get(), m_spRenderer->GetRenderObjectShader(m_spMesh, pvBinding));
    EXPECT_NE(nullptr, pvBinding);
    EnMaterialInstanceList* pkList = EnMaterialInstanceList::Get(m_spMesh, false);
    ASSERT_NE(nullptr, pkList);
    EXPECT_EQ(EnMaterialInstanceList::NO_ACTIVE, pkList->GetActive());
    Draw();
    EXPECT_EQ((std::vector<u32>{1, 2}), Draws());
    DefaultSwap::Set(m_spRenderer, pkPrevious);
}

TEST_F(EnDX9RendererMeshTest, PrimitiveTypesMapAndQuadsDoNot)
{
    const struct
    {
        u32 m_uType;
        bool m_bDrawn;
        D3DPRIMITIVETYPE m_eType;
    } kRows[] = {{EnMesh::PRIMITIVE_TRIANGLES, true, D3DPT_TRIANGLELIST}, {EnMesh::PRIMITIVE_TRISTRIPS, true, D3DPT_TRIANGLESTRIP},
                 {EnMesh::PRIMITIVE_LINES, true, D3DPT_LINELIST},         {EnMesh::PRIMITIVE_LINESTRIPS, true, D3DPT_LINESTRIP},
                 {EnMesh::PRIMITIVE_QUADS, false, D3DPRIMITIVETYPE(0)},  {EnMesh::PRIMITIVE_POINTS, true, D3DPT_POINTLIST},
                 {6, false, D3DPRIMITIVETYPE(0)}};
    for (const auto& row : kRows) {
        D3DPRIMITIVETYPE e = D3DPT_POINTLIST;
        EXPECT_EQ(row.m_bDrawn, EnDX9Renderer::MapPrimitiveType(row.m_uType, e)) << row.m_uType;
        EXPECT_EQ(row.m_eType, e) << row.m_uType;
    }
}

TEST_F(EnDX9RendererMeshTest, TheWorldMatrixIsTheRowVectorFormOfTheTransform)
{
    EnTransform k;
    k.m_fScale = 2.0f;
    k.m_kTranslate = EnPoint3(1.0f, 2.0f, 3.0f);
    // A quarter turn about z: R = [[0, -1, 0], [1, 0, 0], [0, 0, 1]], so row r of the matrix is s R column r.
    k.m_kRotate = EnMatrix3(0, -1, 0, 1, 0, 0, 0, 0, 1);
    ZrD3D9ClearCalls(m_spRenderer->GetD3DDevice());
    m_spRenderer->SetMeshWorldTransform(k, true);
    const D3DMATRIX& m = m_spRenderer->GetWorldMatrix();
    EXPECT_FLOAT_EQ(0.0f, m._11);
    EXPECT_FLOAT_EQ(2.0f, m._12);
    EXPECT_FLOAT_EQ(-2.0f, m._21);
    EXPECT_FLOAT_EQ(0.0f, m._22);
    EXPECT_FLOAT_EQ(2.0f, m._33);
    EXPECT_FLOAT_EQ(0.0f, m._14);
    EXPECT_FLOAT_EQ(1.0f, m._41);
    EXPECT_FLOAT_EQ(2.0f, m._42);
    EXPECT_FLOAT_EQ(3.0f, m._43);
    EXPECT_FLOAT_EQ(1.0f, m._44);
    EXPECT_EQ(1u, ZrD3D9CountCalls(m_spRenderer->GetD3DDevice(), ZR_D3D9_CALL_SET_TRANSFORM));
    m_spRenderer->SetMeshWorldTransform(k, false);
    EXPECT_EQ(1u, ZrD3D9CountCalls(m_spRenderer->GetD3DDevice(), ZR_D3D9_CALL_SET_TRANSFORM));
}

TEST_F(EnDX9RendererMeshTest, FixedFunctionBonesAreSetForAtMostFourPaletteBones)
{
    for (u32 uBones : {3u, 5u}) {
        SCOPED_TRACE(uBones);
        MakeMesh();
        EnPointer<EnSkinningMeshModifier> spSkin = new EnSkinningMeshModifier(5);
        std::vector<EnPointer<EnNode>> kBones;
        for (u32 i = 0; i < 5; ++i) {
            kBones.emplace_back(new EnNode);
            EnTransform k;
            k.m_kTranslate = EnPoint3(f32(i), 0.0f, 0.0f);
            kBones.back()->SetWorldTransform(k);
            spSkin->SetBone(i, kBones.back());
        }
        ASSERT_TRUE(m_spMesh->AddModifierAt(0, spSkin, false));
        std::vector<u16> kPalette = {4, 3, 2, 1, 0};
        EnDataStreamRef* pkPalette =
            m_spMesh->AddStream(MeshSemantic(18), 0, EnDataStreamElement::F_UINT16_1, 5,
                                EnDataStream::ACCESS_CPU_READ | EnDataStream::ACCESS_CPU_WRITE_STATIC,
                                EnDataStream::USAGE_USER, kPalette.data(), true);
        ASSERT_NE(nullptr, pkPalette);
        pkPalette->BindRegionToSubmesh(0, {0, uBones});
        const u32 uBefore = ZrD3D9CountCalls(m_spRenderer->GetD3DDevice(), ZR_D3D9_CALL_SET_TRANSFORM);
        m_spRenderer->SetBoneWorldMatrices(m_spMesh, 0);
        const u32 uSet = ZrD3D9CountCalls(m_spRenderer->GetD3DDevice(), ZR_D3D9_CALL_SET_TRANSFORM) - uBefore;
        EXPECT_EQ(uBones == 3 ? 3u : 0u, uSet);
        if (uBones == 3) {
            std::vector<ZrD3D9CallRecord> kCalls(ZR_D3D9_CALL_RING);
            const u32 n = ZrD3D9GetCalls(m_spRenderer->GetD3DDevice(), kCalls.data(), u32(kCalls.size()));
            std::vector<u32> kStates;
            for (u32 i = 0; i < n; ++i)
                if (kCalls[i].m_eCall == ZR_D3D9_CALL_SET_TRANSFORM)
                    kStates.push_back(kCalls[i].m_uA);
            ASSERT_GE(kStates.size(), 3u);
            EXPECT_EQ((std::vector<u32>{256, 257, 258}), std::vector<u32>(kStates.end() - 3, kStates.end()));
        }
        m_spMesh = nullptr;
    }
}

// Older geometry converted while this renderer is current packs its colours as Direct3D 9 reads them: BGRA bytes,
// rounded to nearest (0.5 gives 128).
TEST_F(EnDX9RendererMeshTest, LegacyColoursConvertToTheRenderersByteOrder)
{
    ASSERT_NE(nullptr, m_spRenderer);
    EnPointer<EnTriShapeData> spData = new EnTriShapeData;
    EnPoint3* pkV = EnNewPlainArray<EnPoint3>(3);
    EnColorA* pkC = EnNewPlainArray<EnColorA>(3);
    for (u32 i = 0; i < 3; ++i) {
        pkV[i] = EnPoint3(f32(i == 1), f32(i == 2), 0.0f);
        pkC[i] = EnColorA(1.0f, 0.5f, 0.0f, 1.0f);
    }
    spData->Replace(3, pkV, nullptr, pkC, nullptr, 0);
    u16* puList = EnNewPlainArray<u16>(3);
    puList[0] = 0, puList[1] = 1, puList[2] = 2;
    spData->SetTriList(3, puList);
    EnPointer<EnTriShape> spShape = new EnTriShape;
    spShape->SetModelData(spData);
    EnPointer<EnMesh> spMesh = new EnMesh;
    EnLegacyGeometryConverter kConverter;
    ASSERT_EQ(kConverter.ConvertGeometry(spShape, spMesh), u32(EnLegacyGeometryConverter::CONVERTED));
    EnDataStreamRef* pkRef = spMesh->FindStreamBySemantic(MeshSemantic(8), 0, EnDataStreamElement::F_NORMUINT8_4_BGRA);
    ASSERT_NE(pkRef, nullptr) << "Direct3D 9 colours";
    const auto* pu = static_cast<const u32*>(pkRef->GetDataStream()->Lock(5));
    ASSERT_NE(pu, nullptr);
    EXPECT_EQ(pu[2], 0xFFFF8000u);
    pkRef->GetDataStream()->Unlock(5);
}
