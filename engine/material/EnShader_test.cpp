// EnShader tests: the base's neutral slots and initialisation, and the flattening of declarations into the semantic
// adapter table.
#include "engine/material/EnShader.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

namespace
{
class EnShaderTest : public testing::Test
{
protected:
    EnTestMaterialScope m_kScope;
};

TEST_F(EnShaderTest, BaseIsNeutralAndInitialisesOnce)
{
    EnPointer<EnShader> spShader = new EnShader();
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_TRUE(spShader->GetName().IsNull());
    EXPECT_EQ(spShader->GetImplementation(), 0u);
    EXPECT_EQ(spShader->GetSemanticAdapterTable().GetEntryCount(), 4u);
    EXPECT_TRUE(spShader->Initialize());
    EXPECT_TRUE(spShader->IsInitialized());
    EXPECT_EQ(spShader->FirstPass(), 0u);
    EXPECT_EQ(spShader->NextPass(), 0u);
    EXPECT_EQ(spShader->PreProcessPipeline(nullptr), 0u);
    EXPECT_EQ(spShader->SetupShaderPrograms(nullptr), 0u);
    EXPECT_EQ(spShader->PostProcessPipeline(nullptr), 0u);
    EXPECT_FALSE(spShader->SetupGeometry(nullptr, nullptr));
    EXPECT_FALSE(spShader->AcceptsGeneratedPrograms());
    u32 uIndex = 9;
    EXPECT_FALSE(spShader->AppendRenderPass(uIndex));
    EXPECT_FALSE(spShader->SetGPUProgram(0, nullptr, uIndex));
    EXPECT_FALSE(spShader->AppendTextureSampler(0, uIndex, "BaseMap", "gBase", 0));
    EXPECT_EQ(spShader->GetShaderConstantMap(0, 0, 0), nullptr);
    EXPECT_EQ(spShader->GetShaderInstanceDescriptor(), nullptr);
    EXPECT_STREQ(spShader->GetRTTI()->GetName(), "EnShader");
}

TEST_F(EnShaderTest, NoDeclarationGivesOnePositionEntry)
{
    EnPointer<EnShader> spShader = new EnShader();
    ASSERT_TRUE(spShader->SetSemanticAdapterTableFromDeclaration(nullptr));
    const EnSemanticAdapterTable& kTable = spShader->GetSemanticAdapterTable();
    EXPECT_EQ(kTable.GetFilledCount(), 1u);
    EXPECT_EQ(kTable.GetEntry(0).m_kRendererSemantic, EnShaderDeclaration::GetUsageName(0));
    EXPECT_FALSE(kTable.GetEntry(0).m_kRendererSemantic.IsNull());
    EXPECT_EQ(kTable.GetEntry(0).m_uRendererIndex, 0u);
}

TEST_F(EnShaderTest, FlattenStopsAfterFifteenRecords)
{
    EnShaderDeclaration* pkDeclaration = EnShaderDeclaration::Create(10, 2);
    ASSERT_NE(pkDeclaration, nullptr);
    EnPointer<EnShaderDeclaration> spDeclaration = pkDeclaration;
    for (u32 s = 0; s < 2; ++s)
        for (u32 e = 0; e < 10; ++e)
            ASSERT_TRUE(pkDeclaration->SetInput(s, e, 13, 1, EnFixedString("TEXCOORD"), s * 10 + e, 100 + e));
    EnShaderDeclaration::Record akRecords[EnShader::FLATTENED_RECORD_COUNT];
    ASSERT_TRUE(EnShader::FlattenDeclaration(akRecords, EnShader::FLATTENED_RECORD_COUNT, pkDeclaration));
    for (u32 i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(akRecords[i].m_uStream, i < 10 ? 0u : 1u);
        EXPECT_EQ(akRecords[i].m_iUsageIndex, i32(i));
        EXPECT_EQ(akRecords[i].m_uExtraData, 100 + i % 10);
        EXPECT_STREQ(akRecords[i].m_kUsageName, "TEXCOORD");
    }
    EXPECT_EQ(akRecords[15].m_iUsageIndex, -1);
}

TEST_F(EnShaderTest, ShortRecordArraysAreMarked)
{
    EnShaderDeclaration::Record akRecords[15];
    EXPECT_FALSE(EnShader::FlattenDeclaration(akRecords, 15, nullptr));
    EXPECT_EQ(akRecords[0].m_iUsageIndex, -2);
    EXPECT_FALSE(EnShader::FlattenDeclaration(nullptr, 16, nullptr));
}

TEST_F(EnShaderTest, FragmentInstanceDescriptorHoldsItsDescriptor)
{
    EnFragmentShaderInstanceDescriptor kDescriptor;
    EXPECT_EQ(kDescriptor.GetDescriptor(), nullptr);
    EXPECT_TRUE(kDescriptor.GetRTTI()->IsKindOf(&EnShader::EnShaderInstanceDescriptor::ms_RTTI));
    EXPECT_STREQ(kDescriptor.GetRTTI()->GetName(), "EnFragmentShaderInstanceDescriptor");
}
} // namespace
