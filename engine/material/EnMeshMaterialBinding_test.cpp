// EnMeshMaterialBinding tests: the renderer-neutral walk (matching, packing, stream advance, default data,
// refusals) through a context that records its callbacks, and the error shaders' one-entry declaration.
#include "engine/material/EnMeshMaterialBinding.h"

#include "engine/main/EnRenderObject.h"
#include "engine/material/EnShader.h"
#include "engine/material/EnShaderDeclaration.h"
#include "engine/mesh/EnMesh.h"
#include "tests/EnTestEngineScope.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using E = EnDataStreamElement;
constexpr u8 ACCESS = EnDataStream::ACCESS_CPU_WRITE_STATIC | EnDataStream::ACCESS_GPU_READ;

u32 Mark() { return ZrLogger::GetSequence(ZrLogger::s_pSingleton); }
u32 Since(u32 uMark, const char* pcText) { return ZrTestCountLogAfter(ZrLogger::WARNING, uMark, pcText); }

const EnFixedString& Semantic(u32 index) { return EnRenderObject::GetCommonSemanticName(index); }
constexpr u32 POSITION = 1, NORMAL = 2, TEXCOORD = 5, COLOR = 8;

struct Call
{
    u32 m_uMeshStream;
    u32 m_uSlot;
    u32 m_uElementFormat;
    u32 m_uPackedFormat;
    std::string m_kSemantic;
    u32 m_uIndex;
    u32 m_uComponents;
    u32 m_uOffset;
};

class RecordingContext : public EnMeshMaterialBinding::CreateBindingContext
{
public:
    explicit RecordingContext(EnMesh* pkMesh) : CreateBindingContext(pkMesh) {}
    bool CallBack_EndOfElementLoop(u32 uMeshStream, EnDataStreamRef*, const EnDataStreamElement& kElement,
                                   u32 uPackedFormat, const EnFixedString& kSemantic, u32 uIndex, u32 uComponents,
                                   u32 uOffset) override
    {
        m_kCalls.push_back({uMeshStream, m_uiCurrentStream, kElement.m_uFormat, uPackedFormat,
                            kSemantic.GetString() ? kSemantic.GetString() : "", uIndex, uComponents, uOffset});
        return m_kCalls.size() != m_uFailAt;
    }
    std::vector<Call> m_kCalls;
    size_t m_uFailAt = 0;
};

struct Row
{
    u32 m_uGeneric;
    u8 m_uGenericIndex;
    const char* m_pcRenderer;
    u8 m_uRendererIndex;
    u8 m_uComponents;
    u8 m_uPosition;
};

void Fill(EnSemanticAdapterTable& kTable, const std::vector<Row>& kRows)
{
    kTable.ResetTable(u32(kRows.size()));
    for (u32 i = 0; i < kRows.size(); ++i) {
        kTable.SetGenericSemantic(i, Semantic(kRows[i].m_uGeneric), kRows[i].m_uGenericIndex);
        kTable.SetRendererSemantic(i, EnFixedString(kRows[i].m_pcRenderer), kRows[i].m_uRendererIndex);
        kTable.SetComponentCount(i, kRows[i].m_uComponents);
        kTable.SetSharedRendererSemanticPosition(i, kRows[i].m_uPosition);
    }
}

// A stream of several fields, each named by the common semantic at the given index.
EnDataStreamRef* AddStream(EnMesh* pkMesh, const std::vector<std::pair<u32, u32>>& kFields, u32 uCount,
                           const std::vector<u32>& kIndices = {})
{
    EnDataStreamElementSet kSet;
    for (const auto& k : kFields)
        kSet.AddElement(k.second);
    EnDataStream* pkStream = EnDataStream::CreateDataStream(kSet, uCount, ACCESS, EnDataStream::USAGE_VERTEX, true);
    pkStream->AddRegion({0, uCount});
    EnDataStreamRef* pkRef = pkMesh->AddStreamRef(pkStream, Semantic(kFields[0].first), kIndices.empty() ? 0 : kIndices[0]);
    for (u32 i = 1; i < kFields.size(); ++i)
        pkRef->BindSemanticToElementDescAt(i, Semantic(kFields[i].first), i < kIndices.size() ? kIndices[i] : 0);
    return pkRef;
}

class EnMeshMaterialBindingTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
    EnPointer<EnMesh> m_spMesh = new EnMesh;
};
} // namespace

TEST_F(EnMeshMaterialBindingTest, EachMatchedElementIsOneCallAndStreamsThatProducedAdvanceTheSlot)
{
    AddStream(m_spMesh, {{POSITION, E::F_FLOAT32_3}, {NORMAL, E::F_FLOAT32_3}}, 4);
    // A stream the table does not read keeps the slot where it is.
    AddStream(m_spMesh, {{COLOR, E::F_NORMUINT8_4_BGRA}}, 4);
    AddStream(m_spMesh, {{TEXCOORD, E::F_FLOAT32_2}}, 4);
    EnSemanticAdapterTable kTable;
    Fill(kTable, {{TEXCOORD, 0, "TEXCOORD", 0, 2, 0}, {POSITION, 0, "POSITION", 0, 3, 0}, {NORMAL, 0, "NORMAL", 0, 3, 0}});
    RecordingContext kContext(m_spMesh);
    ASSERT_TRUE(EnMeshMaterialBinding::CreateBinding(kContext, kTable));
    ASSERT_EQ(3u, kContext.m_kCalls.size());
    EXPECT_EQ(3u, kContext.m_uiElementCount);
    EXPECT_EQ(2u, kContext.m_uiCurrentStream);
    const Call kExpected[] = {{0, 0, E::F_FLOAT32_3, E::F_FLOAT32_3, "POSITION", 0, 3, 0},
                              {0, 0, E::F_FLOAT32_3, E::F_FLOAT32_3, "NORMAL", 0, 3, 12},
                              {2, 1, E::F_FLOAT32_2, E::F_FLOAT32_2, "TEXCOORD", 0, 2, 0}};
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Call& k = kContext.m_kCalls[i];
        EXPECT_EQ(kExpected[i].m_uMeshStream, k.m_uMeshStream);
        EXPECT_EQ(kExpected[i].m_uSlot, k.m_uSlot);
        EXPECT_EQ(kExpected[i].m_uPackedFormat, k.m_uPackedFormat);
        EXPECT_EQ(kExpected[i].m_kSemantic, k.m_kSemantic);
        EXPECT_EQ(kExpected[i].m_uComponents, k.m_uComponents);
        EXPECT_EQ(kExpected[i].m_uOffset, k.m_uOffset);
    }
}

TEST_F(EnMeshMaterialBindingTest, EntriesSharingOneRendererInputPackIntoOneElement)
{
    AddStream(m_spMesh, {{POSITION, E::F_FLOAT32_3}, {TEXCOORD, E::F_FLOAT32_2}, {TEXCOORD, E::F_FLOAT32_2}}, 4,
              {0, 0, 1});
    EnSemanticAdapterTable kTable;
    Fill(kTable, {{POSITION, 0, "POSITION", 0, 3, 0}, {TEXCOORD, 1, "TEXCOORD", 0, 2, 1}, {TEXCOORD, 0, "TEXCOORD", 0, 2, 0}});
    RecordingContext kContext(m_spMesh);
    ASSERT_TRUE(EnMeshMaterialBinding::CreateBinding(kContext, kTable));
    ASSERT_EQ(2u, kContext.m_kCalls.size());
    const Call& k = kContext.m_kCalls[1];
    EXPECT_EQ("TEXCOORD", k.m_kSemantic);
    EXPECT_EQ(E::F_FLOAT32_2, k.m_uElementFormat);
    EXPECT_EQ(E::F_FLOAT32_4, k.m_uPackedFormat);
    EXPECT_EQ(4u, k.m_uComponents);
    EXPECT_EQ(12u, k.m_uOffset);
}

TEST_F(EnMeshMaterialBindingTest, PacksOfMixedFormsOrOutOfOrderAreRefused)
{
    struct Case
    {
        const char* m_pcName;
        u32 m_uSecondFormat;
        u8 m_uSecondPosition;
        const char* m_pcMessage;
    } kCases[] = {
        {"mixed", E::F_NORMUINT8_4, 1, "mixes data forms"},
        {"more than four", E::F_FLOAT32_3, 1, "mixes data forms"},
        {"a gap in the positions", E::F_FLOAT32_2, 2, "out of order"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.m_pcName);
        EnPointer<EnMesh> spMesh = new EnMesh;
        AddStream(spMesh, {{POSITION, E::F_FLOAT32_3}, {TEXCOORD, E::F_FLOAT32_2}, {TEXCOORD, c.m_uSecondFormat}}, 4,
                  {0, 0, 1});
        EnSemanticAdapterTable kTable;
        Fill(kTable, {{POSITION, 0, "POSITION", 0, 3, 0},
                      {TEXCOORD, 0, "TEXCOORD", 0, 2, 0},
                      {TEXCOORD, 1, "TEXCOORD", 0, 2, c.m_uSecondPosition}});
        const u32 uMark = Mark();
        RecordingContext kContext(spMesh);
        EXPECT_FALSE(EnMeshMaterialBinding::CreateBinding(kContext, kTable));
        EXPECT_EQ(1u, Since(uMark, c.m_pcMessage));
    }
}

TEST_F(EnMeshMaterialBindingTest, MissingColoursGetWhiteDataAndMissingNormalsFailTheWalk)
{
    AddStream(m_spMesh, {{POSITION, E::F_FLOAT32_3}}, 3);
    EnSemanticAdapterTable kTable;
    Fill(kTable, {{POSITION, 0, "POSITION", 0, 3, 0}, {COLOR, 0, "COLOR", 0, 4, 0}});
    const u32 uMark = Mark();
    RecordingContext kContext(m_spMesh);
    ASSERT_TRUE(EnMeshMaterialBinding::CreateBinding(kContext, kTable));
    EXPECT_EQ(1u, Since(uMark, "default data added to mesh"));
    EXPECT_EQ(1u, Since(uMark, "for generic semantic COLOR:0."));
    ASSERT_EQ(2u, kContext.m_kCalls.size());
    EXPECT_EQ("COLOR", kContext.m_kCalls[1].m_kSemantic);
    EXPECT_EQ(1u, kContext.m_kCalls[1].m_uSlot);
    EnDataStreamRef* pkColors = m_spMesh->FindStreamBySemantic(Semantic(COLOR), 0);
    ASSERT_NE(nullptr, pkColors);
    EnDataStream* pkData = pkColors->GetDataStream();
    ASSERT_EQ(3u, pkData->GetCount());
    const u8* pu = static_cast<const u8*>(pkData->Lock(EnDataStream::LOCK_TOOL_READ));
    ASSERT_NE(nullptr, pu);
    for (u32 i = 0; i < 12; ++i)
        EXPECT_EQ(0xFF, pu[i]);
    pkData->Unlock(EnDataStream::LOCK_TOOL_READ);

    EnSemanticAdapterTable kNormals;
    Fill(kNormals, {{POSITION, 0, "POSITION", 0, 3, 0}, {NORMAL, 0, "NORMAL", 0, 3, 0}});
    const u32 uNormals = Mark();
    RecordingContext kNoNormals(m_spMesh);
    EXPECT_FALSE(EnMeshMaterialBinding::CreateBinding(kNoNormals, kNormals));
    EXPECT_EQ(1u, Since(uNormals, "Could not find generic semantic NORMAL:0."));
    EXPECT_TRUE(kNoNormals.m_kCalls.empty());
}

TEST_F(EnMeshMaterialBindingTest, TheCallbacksFalseEndsTheWalk)
{
    AddStream(m_spMesh, {{POSITION, E::F_FLOAT32_3}, {NORMAL, E::F_FLOAT32_3}}, 4);
    EnSemanticAdapterTable kTable;
    Fill(kTable, {{POSITION, 0, "POSITION", 0, 3, 0}, {NORMAL, 0, "NORMAL", 0, 3, 0}});
    RecordingContext kContext(m_spMesh);
    kContext.m_uFailAt = 1;
    EXPECT_FALSE(EnMeshMaterialBinding::CreateBinding(kContext, kTable));
    EXPECT_EQ(1u, kContext.m_kCalls.size());
    EXPECT_EQ(0u, kContext.m_uiElementCount);
}

TEST_F(EnMeshMaterialBindingTest, TheErrorShaderDeclarationIsOnePositionEntry)
{
    EnPointer<EnShader> spShader = new EnShader;
    ASSERT_TRUE(EnShaderDeclaration::SetupErrorShaderDeclaration(spShader));
    const EnSemanticAdapterTable& kTable = spShader->GetSemanticAdapterTable();
    ASSERT_EQ(1u, kTable.GetFilledCount());
    EXPECT_EQ(Semantic(POSITION), kTable.GetEntry(0).m_kGenericSemantic);
    EXPECT_STREQ("POSITION", kTable.GetEntry(0).m_kRendererSemantic.GetString());
    EXPECT_EQ(3u, kTable.GetEntry(0).m_uComponentCount);
    EXPECT_FALSE(EnShaderDeclaration::SetupErrorShaderDeclaration(nullptr));
}
