// EnShaderDeclaration tests: the fixed shape and its defaults, entry counts, the modified flag, the input table in
// both directions and the component counts.
#include "engine/material/EnShaderDeclaration.h"
#include "tests/EnTestMaterialScope.h"

#include <gtest/gtest.h>

namespace
{
class EnShaderDeclarationTest : public testing::Test
{
protected:
    EnTestMaterialScope m_kScope;
};
} // namespace

TEST_F(EnShaderDeclarationTest, CreateGivesDefaultEntries)
{
    EnPointer<EnShaderDeclaration> spDeclaration(EnShaderDeclaration::Create(4, 2));
    ASSERT_TRUE(spDeclaration);
    EXPECT_EQ(spDeclaration->GetRTTI(), &EnShaderDeclaration::ms_RTTI);
    EXPECT_STREQ(spDeclaration->GetRTTI()->GetBaseRTTI()->GetName(), "EnObject");
    ASSERT_EQ(spDeclaration->GetStreamCount(), 2u);
    ASSERT_EQ(spDeclaration->GetMaxEntriesPerStream(), 4u);
    EXPECT_FALSE(spDeclaration->IsModified());
    for (u32 s = 0; s < 2; ++s) {
        EXPECT_EQ(spDeclaration->GetStream(s).m_uEntryCount, 0u);
        for (u32 e = 0; e < 4; ++e) {
            const EnShaderDeclaration::Entry& k = spDeclaration->GetEntry(s, e);
            EXPECT_EQ(k.m_eInput, 0xFFFFFFFFu);
            EXPECT_EQ(k.m_eType, 17u);
            EXPECT_STREQ(k.m_kUsageName, "POSITION");
            EXPECT_EQ(k.m_kUsageName, EnShaderDeclaration::GetUsageName(EnShaderDeclaration::USAGE_POSITION));
            EXPECT_EQ(k.m_uUsageIndex, 0u);
            EXPECT_EQ(k.m_uExtraData, 0u);
        }
    }
    EXPECT_EQ(EnShaderDeclaration::Create(0x10000, 2), nullptr);
}

TEST_F(EnShaderDeclarationTest, EntriesCountsAndTheModifiedFlag)
{
    EnPointer<EnShaderDeclaration> spDeclaration(EnShaderDeclaration::Create(4, 2));
    EXPECT_TRUE(spDeclaration->SetStandardInput(3, EnShaderDeclaration::INPUT_NORMAL, 2, 0));
    EXPECT_EQ(spDeclaration->GetStream(0).m_uEntryCount, 4u);
    EXPECT_TRUE(spDeclaration->SetStandardInput(1, EnShaderDeclaration::INPUT_POSITION0, 2, 0));
    EXPECT_EQ(spDeclaration->GetStream(0).m_uEntryCount, 4u);
    EXPECT_EQ(spDeclaration->GetStream(1).m_uEntryCount, 0u);
    EXPECT_TRUE(spDeclaration->IsModified());

    // The same values again: true, and the flag stays as it was.
    spDeclaration->ClearModified();
    EXPECT_TRUE(spDeclaration->SetStandardInput(3, EnShaderDeclaration::INPUT_NORMAL, 2, 0));
    EXPECT_FALSE(spDeclaration->IsModified());

    // Blend weights always have three components.
    EXPECT_TRUE(spDeclaration->SetStandardInput(0, EnShaderDeclaration::INPUT_BLENDWEIGHT, 3, 1));
    EXPECT_EQ(spDeclaration->GetEntry(1, 0).m_eType, 2u);
    EXPECT_STREQ(spDeclaration->GetEntry(1, 0).m_kUsageName, "BLENDWEIGHT");

    // The short form of an instance transform declares a texture coordinate.
    EXPECT_TRUE(spDeclaration->SetStandardInput(2, 25, 3, 1));
    EXPECT_STREQ(spDeclaration->GetEntry(1, 2).m_kUsageName, "TEXCOORD");
    EXPECT_EQ(spDeclaration->GetEntry(1, 2).m_uUsageIndex, 1u);
    EXPECT_EQ(spDeclaration->GetStream(1).m_uEntryCount, 3u);

    // Out of range and inputs without a row change nothing.
    spDeclaration->ClearModified();
    EXPECT_FALSE(spDeclaration->SetInput(0, 4, 0, 2, "POSITION", 0, 0));
    EXPECT_FALSE(spDeclaration->SetInput(2, 0, 0, 2, "POSITION", 0, 0));
    for (u32 uInput : {22u, 23u, 27u, 0x80000005u})
        EXPECT_FALSE(spDeclaration->SetStandardInput(0, uInput, 2, 0)) << uInput;
    EXPECT_FALSE(spDeclaration->ClearInput(4, 0));
    EXPECT_FALSE(spDeclaration->ClearInput(0, 2));
    EXPECT_FALSE(spDeclaration->IsModified());

    // Clearing the last used entry keeps the stream's count and the entry's names.
    EXPECT_TRUE(spDeclaration->ClearInput(3, 0));
    EXPECT_EQ(spDeclaration->GetStream(0).m_uEntryCount, 4u);
    EXPECT_EQ(spDeclaration->GetEntry(0, 3).m_eInput, 0xFFFFFFFFu);
    EXPECT_EQ(spDeclaration->GetEntry(0, 3).m_eType, 17u);
    EXPECT_STREQ(spDeclaration->GetEntry(0, 3).m_kUsageName, "NORMAL");
    EXPECT_TRUE(spDeclaration->IsModified());
}

TEST_F(EnShaderDeclarationTest, InputSemanticsAndComponentCounts)
{
    struct Row
    {
        u32 uInput;
        bool bBonePalette;
        const char* pcName; // null: no semantic
        u32 uIndex;
    };
    const Row ROWS[] = {
        {0, false, "POSITION", 0},       {7, true, "POSITION_BP", 7},   {8, true, "BLENDWEIGHT", 0},
        {9, false, "BLENDINDICES", 0},   {10, false, "NORMAL", 0},      {10, true, "NORMAL_BP", 0},
        {11, true, "COLOR", 0},          {12, false, "TEXCOORD", 0},    {19, true, "TEXCOORD", 7},
        {20, true, "TANGENT_BP", 0},     {21, false, "BINORMAL", 0},    {21, true, "BINORMAL_BP", 0},
        {22, false, nullptr, 0},         {23, false, nullptr, 0},       {24, false, "INSTANCETRANSFORMS", 0},
        {25, true, "INSTANCETRANSFORMS", 1}, {27, false, nullptr, 0},   {0x80000005u, false, "DATASTREAM", 5},
        {0xFFFFFFFFu, false, nullptr, 0},
    };
    for (const Row& r : ROWS) {
        EnFixedString kName("stale");
        u32 uIndex = 99;
        EXPECT_EQ(EnShaderDeclaration::GetInputSemantic(r.uInput, kName, uIndex, r.bBonePalette), r.pcName != nullptr)
            << r.uInput;
        if (r.pcName)
            EXPECT_STREQ(kName, r.pcName) << r.uInput;
        else
            EXPECT_TRUE(kName.IsNull()) << r.uInput;
        EXPECT_EQ(uIndex, r.uIndex) << r.uInput;
    }
    const u32 COUNTS[] = {1, 2, 3, 4, 4, 4, 2, 4, 4, 2, 4, 2, 4, 3, 3, 2, 4, 0, 0, 0};
    for (u32 uType = 0; uType < 20; ++uType)
        EXPECT_EQ(EnShaderDeclaration::GetTypeComponentCount(uType), COUNTS[uType]) << uType;
}

// Outside the table's life an entry takes the empty usage name.
TEST(EnShaderDeclarationLifeTest, UsageNamesLiveWithTheLibrary)
{
    EnTestEngineScope kEngine;
    const bool bRunning = EnMaterialSDM::IsInitialized();
    if (bRunning)
        EnMaterialSDM::Shutdown();
    EXPECT_TRUE(EnShaderDeclaration::GetUsageName(EnShaderDeclaration::USAGE_TEXCOORD).IsNull());
    {
        EnPointer<EnShaderDeclaration> spDeclaration(EnShaderDeclaration::Create(1, 1));
        EXPECT_TRUE(spDeclaration->GetEntry(0, 0).m_kUsageName.IsNull());
    }
    EnMaterialSDM::Init();
    EXPECT_STREQ(EnShaderDeclaration::GetUsageName(EnShaderDeclaration::USAGE_SAMPLE), "SAMPLE");
    EXPECT_TRUE(EnShaderDeclaration::GetUsageName(14).IsNull());
    if (!bRunning)
        EnMaterialSDM::Shutdown();
}
