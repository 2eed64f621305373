// EnDX9MeshMaterialBinding tests: declarations from mesh and table on the recording device: position first, short
// elements, blend-index conversion, refused semantics and formats, index streams, and the binding's end.
#include "engine/dx9/EnDX9MeshMaterialBinding.h"

#include "engine/dx9/EnDX9Renderer.h"
#include "engine/main/EnRenderObject.h"
#include "engine/mesh/EnMesh.h"
#include "platform/d3d9/ZrD3D9Hooks.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using E = EnDataStreamElement;
constexpr u8 ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;
constexpr u32 POSITION = 1, NORMAL = 2, TEXCOORD = 5, BLENDINDICES = 7, INDEX = 16, DISPLAYLIST = 29;

const EnFixedString& Semantic(u32 index) { return EnRenderObject::GetCommonSemanticName(index); }
u32 Mark() { return ZrLogger::GetSequence(ZrLogger::s_pSingleton); }
u32 Since(u32 uMark, const char* pcText) { return ZrTestCountLogAfter(ZrLogger::WARNING, uMark, pcText); }

struct Row
{
    u32 m_uSemantic;
    const char* m_pcRenderer; // null: the generic name
    u8 m_uComponents;
};

void Fill(EnSemanticAdapterTable& kTable, const std::vector<Row>& kRows)
{
    kTable.ResetTable(u32(kRows.size()));
    for (u32 i = 0; i < kRows.size(); ++i) {
        kTable.SetGenericSemantic(i, Semantic(kRows[i].m_uSemantic), 0);
        kTable.SetRendererSemantic(
            i, kRows[i].m_pcRenderer ? EnFixedString(kRows[i].m_pcRenderer) : Semantic(kRows[i].m_uSemantic), 0);
        kTable.SetComponentCount(i, kRows[i].m_uComponents);
    }
}

class EnDX9MeshMaterialBindingTest : public testing::Test
{
protected:
    EnDX9MeshMaterialBindingTest()
    {
        ZrD3D9ResetHooks();
        ZrD3D9SetDeviceKind(ZR_D3D9_DEVICE_RECORDING);
        EnDX9Renderer::CreationParameters p;
        p.m_uWidth = p.m_uHeight = 64;
        p.m_uDeviceKind = EnDX9Renderer::DEVICE_HAL_HWVP;
        m_spRenderer = EnDX9Renderer::Create(p);
    }
    ~EnDX9MeshMaterialBindingTest() override
    {
        m_spMesh = nullptr;
        m_spRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrD3D9ResetHooks();
    }
    EnDataStreamRef* Stream(u32 uSemantic, u32 uFormat, u32 uCount = 4)
    {
        return m_spMesh->AddStream(Semantic(uSemantic), 0, uFormat, uCount, ACCESS,
                                   uSemantic == INDEX ? EnDataStream::USAGE_VERTEX_INDEX : EnDataStream::USAGE_VERTEX,
                                   nullptr);
    }

    EnTestEngineScope m_kEngine;
    EnPointer<EnDX9Renderer> m_spRenderer;
    EnPointer<EnMesh> m_spMesh = new EnMesh;
};
} // namespace

TEST_F(EnDX9MeshMaterialBindingTest, PositionDataIsAlwaysStreamZero)
{
    ASSERT_NE(nullptr, m_spRenderer);
    Stream(NORMAL, E::F_FLOAT32_3);
    Stream(POSITION, E::F_FLOAT32_3);
    EnSemanticAdapterTable kTable;
    Fill(kTable, {{POSITION, nullptr, 3}, {NORMAL, nullptr, 3}});
    EnPointer<EnDX9MeshMaterialBinding> spBinding = EnDX9MeshMaterialBinding::Create(m_spMesh, kTable, false);
    ASSERT_NE(nullptr, spBinding);
    ASSERT_NE(nullptr, spBinding->GetVertexDeclaration());
    EXPECT_EQ(1u, spBinding->GetRefCount());
    ASSERT_EQ(2u, spBinding->GetStreamCount());
    EXPECT_EQ(1u, spBinding->GetStreams()[0]);
    EXPECT_EQ(0u, spBinding->GetStreams()[1]);
    const std::vector<D3DVERTEXELEMENT9>& kElements = spBinding->GetElements();
    ASSERT_EQ(3u, kElements.size());
    // The walk meets the normal first, in the mesh's first stream; the swap puts it into slot 1.
    EXPECT_EQ(D3DDECLUSAGE_NORMAL, kElements[0].Usage);
    EXPECT_EQ(1u, kElements[0].Stream);
    EXPECT_EQ(D3DDECLUSAGE_POSITION, kElements[1].Usage);
    EXPECT_EQ(0u, kElements[1].Stream);
    EXPECT_EQ(D3DDECLTYPE_FLOAT3, kElements[1].Type);
    EXPECT_EQ(0xFFu, kElements[2].Stream);
    EXPECT_EQ(D3DDECLTYPE_UNUSED, kElements[2].Type);
    // Neither "INDEX" nor "DISPLAYLIST": the draws are not indexed.
    EXPECT_EQ(nullptr, spBinding->GetIndexStream());
}

TEST_F(EnDX9MeshMaterialBindingTest, FourComponentsOfAThreeComponentElementWarnAndKeepFloat3)
{
    Stream(POSITION, E::F_FLOAT32_3);
    EnSemanticAdapterTable kTable;
    Fill(kTable, {{POSITION, nullptr, 4}});
    const u32 uMark = Mark();
    EnPointer<EnDX9MeshMaterialBinding> spBinding = EnDX9MeshMaterialBinding::Create(m_spMesh, kTable, false);
    ASSERT_NE(nullptr, spBinding);
    EXPECT_EQ(1u, Since(uMark, "not enough components in vertex element F_FLOAT32_3 for stream 0."));
    EXPECT_EQ(D3DDECLTYPE_FLOAT3, spBinding->GetElements()[0].Type);
}

TEST_F(EnDX9MeshMaterialBindingTest, BlendIndicesBecomeD3DColorWithAMessageForUnexpectedTypes)
{
    struct Case
    {
        u32 m_uFormat;
        u32 m_uMessages;
    } kCases[] = {
        {E::GetFormat(E::T_UINT8, 4, false), 0},
        {E::GetFormat(E::T_INT16, 4, false), 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_uFormat);
        m_spMesh = new EnMesh;
        Stream(POSITION, E::F_FLOAT32_3);
        Stream(BLENDINDICES, c.m_uFormat);
        EnSemanticAdapterTable kTable;
        Fill(kTable, {{POSITION, nullptr, 3}, {BLENDINDICES, nullptr, 4}});
        const u32 uMark = Mark();
        EnPointer<EnDX9MeshMaterialBinding> spBinding = EnDX9MeshMaterialBinding::Create(m_spMesh, kTable, true);
        ASSERT_NE(nullptr, spBinding);
        EXPECT_EQ(D3DDECLTYPE_D3DCOLOR, spBinding->GetElements()[1].Type);
        EXPECT_EQ(c.m_uMessages, Since(uMark, "is being converted to type F_NORMUINT8_4_BGRA"));
        // Without conversion the mesh's own type stays.
        EnPointer<EnDX9MeshMaterialBinding> spPlain = EnDX9MeshMaterialBinding::Create(m_spMesh, kTable, false);
        ASSERT_NE(nullptr, spPlain);
        EXPECT_NE(D3DDECLTYPE_D3DCOLOR, spPlain->GetElements()[1].Type);
    }
}

TEST_F(EnDX9MeshMaterialBindingTest, RefusedSemanticsFormatsAndIndexLossFailCreation)
{
    struct Case
    {
        const char* m_pcName;
        const char* m_pcRenderer;
        u32 m_uFormat;
        bool m_bDisplayList;
        const char* m_pcMessage;
    } kCases[] = {
        {"bone matrices", "BONEMATRICES", E::F_FLOAT32_3, false, "renderer semantic name BONEMATRICES aren't supported"},
        {"unnamed semantic", "NOT_A_SEMANTIC", E::F_FLOAT32_3, false, "aren't supported by DX9"},
        {"8-bit signed", nullptr, E::GetFormat(E::T_INT8, 4, false), false, "INT8_4 not supported by renderer."},
        {"display list without index", nullptr, E::F_FLOAT32_3, true, "because the INDEX stream was removed"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        m_spMesh = new EnMesh;
        Stream(POSITION, c.m_uFormat);
        if (c.m_bDisplayList)
            Stream(DISPLAYLIST, E::F_UINT32_1);
        EnSemanticAdapterTable kTable;
        Fill(kTable, {{POSITION, c.m_pcRenderer, 3}});
        const u32 uMark = Mark();
        EXPECT_EQ(nullptr, EnDX9MeshMaterialBinding::Create(m_spMesh, kTable, false));
        EXPECT_EQ(1u, Since(uMark, c.m_pcMessage));
    }
}

TEST_F(EnDX9MeshMaterialBindingTest, TheIndexStreamIsKeptAndTheEndWithdrawsTheCurrentDeclaration)
{
    Stream(POSITION, E::F_FLOAT32_3);
    Stream(TEXCOORD, E::F_FLOAT32_2);
    EnDataStreamRef* pkIndex = Stream(INDEX, E::F_UINT16_1, 6);
    EnSemanticAdapterTable kTable;
    Fill(kTable, {{POSITION, nullptr, 3}, {TEXCOORD, nullptr, 2}});
    EnPointer<EnDX9MeshMaterialBinding> spBinding = EnDX9MeshMaterialBinding::Create(m_spMesh, kTable, false);
    ASSERT_NE(nullptr, spBinding);
    EXPECT_EQ(pkIndex, spBinding->GetIndexStream());
    EXPECT_EQ(2u, spBinding->GetStreamCount());

    EnDX9RenderStateCache* pkCache = m_spRenderer->GetRenderStateCache();
    pkCache->SetVertexDeclaration(spBinding->GetVertexDeclaration());
    const u32 uDeclarations = ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DECLARATION);
    spBinding = nullptr;
    EXPECT_EQ(uDeclarations - 1, ZrD3D9LiveObjects(ZR_D3D9_OBJECT_DECLARATION));
}
