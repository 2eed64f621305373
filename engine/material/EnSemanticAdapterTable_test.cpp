// EnSemanticAdapterTable_test: the entry array's counts, free entries, and the annotation parser's accepted and
// refused texts; with the dequantisation of 16-bit values.
#include "engine/material/EnSemanticAdapterTableParser.h"

#include "engine/main/EnDequantizeShorts.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class EnSemanticAdapterTableTest : public testing::Test
{
protected:
    EnTestEngineScope m_kScope;
};

struct Expected
{
    u32 m_uCount;
    const char* m_pcGeneric;
    u32 m_uGenericIndex;
    const char* m_pcRenderer;
    u32 m_uRendererIndex;
    u32 m_uPosition;
};

std::vector<Expected> EntriesOf(const EnSemanticAdapterTable& table)
{
    std::vector<Expected> out;
    for (u32 i = 0; i < table.GetEntries().GetHighWaterMark(); ++i) {
        const EnSemanticAdapterTable::Entry& e = table.GetEntry(i);
        out.push_back({e.m_uComponentCount, e.m_kGenericSemantic.GetString(), e.m_uGenericIndex,
                       e.m_kRendererSemantic.GetString(), e.m_uRendererIndex, e.m_uSharedPosition});
    }
    return out;
}
} // namespace

TEST_F(EnSemanticAdapterTableTest, FreeEntriesFollowTheLastNamedOne)
{
    EnSemanticAdapterTable table(4);
    EXPECT_EQ(table.GetFreeEntry(), 0u);
    EXPECT_TRUE(table.SetGenericSemantic(0, "POSITION", 0));
    EXPECT_TRUE(table.SetGenericSemantic(1, "NORMAL", 0));
    EXPECT_EQ(table.GetFilledCount(), 2u);
    EXPECT_EQ(table.GetFreeEntry(), 2u);
    EXPECT_TRUE(table.SetGenericSemantic(2, "TEXCOORD", 0));
    EXPECT_TRUE(table.SetGenericSemantic(3, "TEXCOORD", 1));
    EXPECT_EQ(table.GetFreeEntry(), 4u);
    EXPECT_EQ(table.GetEntryCount(), 5u);
    EXPECT_FALSE(table.SetGenericSemantic(5, "COLOR", 0));
    EXPECT_EQ(table.GetEntries().GetUsedCount(), 4u);

    // A renamed entry does not count twice; a reset empties the table.
    EXPECT_TRUE(table.SetGenericSemantic(3, "BLENDWEIGHT", 0));
    EXPECT_EQ(table.GetFilledCount(), 4u);
    EnSemanticAdapterTable copy;
    copy.CopyFrom(table);
    EXPECT_EQ(copy.GetFilledCount(), 4u);
    for (u32 i = 0; i < table.GetEntryCount(); ++i)
        EXPECT_TRUE(copy.GetEntry(i) == table.GetEntry(i)) << i;
    table.ResetTable(2);
    EXPECT_EQ(table.GetFilledCount(), 0u);
    EXPECT_EQ(table.GetEntries().GetUsedCount(), 0u);
    EXPECT_EQ(table.GetEntryCount(), 2u);
    EXPECT_TRUE(table.GetEntry(1).IsEmpty());
}

TEST_F(EnSemanticAdapterTableTest, AnnotationsThatParse)
{
    struct Case
    {
        const char* m_pcText;
        std::vector<Expected> m_kEntries;
    };
    const Case cases[] = {
        {"", {}},
        {" \t\r\n\v\f", {}},
        {"3 POSITION", {{3, "POSITION", 0, "POSITION", 0, 0}}},
        {"2 UV:1 TEX:3@2;", {{2, "UV", 1, "TEX", 3, 2}}},
        {"4 COLOR;1 PSIZE", {{4, "COLOR", 0, "COLOR", 0, 0}, {1, "PSIZE", 0, "PSIZE", 0, 0}}},
        {"3POSITION:255 _T9:0@3", {{3, "POSITION", 255, "_T9", 0, 3}}},
        {"1 A:007", {{1, "A", 7, "A", 7, 0}}},
        {"1 A B@00000000000000000003", {{1, "A", 0, "B", 0, 3}}},
    };
    for (const Case& k : cases) {
        EnSemanticAdapterTable table;
        EXPECT_TRUE(EnParseSemanticAdapterTable(k.m_pcText, &table)) << k.m_pcText;
        const std::vector<Expected> got = EntriesOf(table);
        ASSERT_EQ(got.size(), k.m_kEntries.size()) << k.m_pcText;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].m_uCount, k.m_kEntries[i].m_uCount) << k.m_pcText;
            EXPECT_STREQ(got[i].m_pcGeneric, k.m_kEntries[i].m_pcGeneric) << k.m_pcText;
            EXPECT_EQ(got[i].m_uGenericIndex, k.m_kEntries[i].m_uGenericIndex) << k.m_pcText;
            EXPECT_STREQ(got[i].m_pcRenderer, k.m_kEntries[i].m_pcRenderer) << k.m_pcText;
            EXPECT_EQ(got[i].m_uRendererIndex, k.m_kEntries[i].m_uRendererIndex) << k.m_pcText;
            EXPECT_EQ(got[i].m_uPosition, k.m_kEntries[i].m_uPosition) << k.m_pcText;
        }
    }
}

TEST_F(EnSemanticAdapterTableTest, AnnotationsThatFailKeepTheEntriesBeforeTheFault)
{
    struct Case
    {
        const char* m_pcText;
        std::vector<const char*> m_kKept;
    };
    const Case cases[] = {
        {"1 A:1@2", {"A"}}, // "@" only after a renderer semantic
        {"0 A", {}},
        {"5 A", {}},
        {"1 A;1 B:256", {"A"}},
        {"1 A;1 B C@4", {"A"}},
        {"1 A;;1 B", {"A"}},
        {";1 A", {}},
        {"1 A 2 B", {"A"}},
        {"1 A:", {}},
        {"1", {}},
        {"A", {}},
        {"1 A B@", {}},
        {"1 A#", {"A"}},
        {"1 \xC3\xA9", {}},
        {"12345678901234567890 A", {}},
        {"1 A:99999999999999999999", {}},
    };
    for (const Case& k : cases) {
        EnSemanticAdapterTable table;
        EXPECT_FALSE(EnParseSemanticAdapterTable(k.m_pcText, &table)) << k.m_pcText;
        const std::vector<Expected> got = EntriesOf(table);
        ASSERT_EQ(got.size(), k.m_kKept.size()) << k.m_pcText;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_STREQ(got[i].m_pcGeneric, k.m_kKept[i]) << k.m_pcText;
    }
    EXPECT_FALSE(EnParseSemanticAdapterTable(nullptr, nullptr));
}

TEST_F(EnSemanticAdapterTableTest, TokensSkipBlanksAndStopAtTheirEnd)
{
    EnSemanticAdapterTableParser parser("  12ab:;@ #");
    const EnSemanticAdapterTableParser::EToken kinds[] = {
        EnSemanticAdapterTableParser::TOKEN_NUMBER,    EnSemanticAdapterTableParser::TOKEN_IDENTIFIER,
        EnSemanticAdapterTableParser::TOKEN_COLON,     EnSemanticAdapterTableParser::TOKEN_SEMICOLON,
        EnSemanticAdapterTableParser::TOKEN_AT,        EnSemanticAdapterTableParser::TOKEN_OTHER,
        EnSemanticAdapterTableParser::TOKEN_END,       EnSemanticAdapterTableParser::TOKEN_END,
    };
    const u32 starts[] = {2, 4, 6, 7, 8, 10, 11, 11};
    for (u32 i = 0; i < 8; ++i) {
        parser.NextToken();
        EXPECT_EQ(parser.GetToken(), kinds[i]) << i;
        EXPECT_EQ(parser.GetTokenStart(), starts[i]) << i;
    }
}

TEST(EnDequantizeShorts, MapsTheEndsOntoTheRange)
{
    const i16 values[] = {32767, 0, -32767, 32767, 0, -32767, 16384};
    f32 out[7];
    EnDequantizeShorts(values, 1.0f, 2.0f, out, 7);
    const f32 expected[] = {3.0f, 1.0f, -1.0f, 3.0f, 1.0f, -1.0f, f32(16384.0 / 32767.0 * 2.0 + 1.0)};
    for (u32 i = 0; i < 7; ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
}

// Records up to the end mark fill one entry each; a blend weight among them gives every input its bone-palette name.
TEST_F(EnSemanticAdapterTableTest, FillFromDeclarationRecords)
{
    auto Record = [](u32 uInput, u32 uType, const char* pcUsage, i32 iIndex) {
        EnShaderDeclaration::Record k;
        k.m_eInput = uInput;
        k.m_eType = uType;
        k.m_kUsageName = pcUsage;
        k.m_iUsageIndex = iIndex;
        return k;
    };
    const EnShaderDeclaration::Record SKINNED[] = {
        Record(0, 2, "POSITION", 0), Record(8, 2, "BLENDWEIGHT", 0), Record(10, 2, "NORMAL", 0),
        Record(13, 1, "TEXCOORD", 1), Record(0, 0, nullptr, -1), Record(11, 4, "COLOR", 0)};
    EnSemanticAdapterTable kTable(2);
    EXPECT_TRUE(kTable.FillFromDeclarationRecords(SKINNED, 6));
    ASSERT_EQ(kTable.GetEntryCount(), 4u);
    EXPECT_EQ(kTable.GetFilledCount(), 4u);
    const Expected SKINNED_ENTRIES[] = {{3, "POSITION_BP", 0, "POSITION", 0, 0},
                                        {3, "BLENDWEIGHT", 0, "BLENDWEIGHT", 0, 0},
                                        {3, "NORMAL_BP", 0, "NORMAL", 0, 0},
                                        {2, "TEXCOORD", 1, "TEXCOORD", 1, 0}};
    for (u32 i = 0; i < 4; ++i) {
        const EnSemanticAdapterTable::Entry& k = kTable.GetEntry(i);
        EXPECT_EQ(k.m_uComponentCount, SKINNED_ENTRIES[i].m_uCount) << i;
        EXPECT_STREQ(k.m_kGenericSemantic, SKINNED_ENTRIES[i].m_pcGeneric) << i;
        EXPECT_EQ(k.m_uGenericIndex, SKINNED_ENTRIES[i].m_uGenericIndex) << i;
        EXPECT_STREQ(k.m_kRendererSemantic, SKINNED_ENTRIES[i].m_pcRenderer) << i;
        EXPECT_EQ(k.m_uRendererIndex, SKINNED_ENTRIES[i].m_uRendererIndex) << i;
        EXPECT_EQ(k.m_uSharedPosition, SKINNED_ENTRIES[i].m_uPosition) << i;
    }

    // Without a blend weight the plain names; the count bounds the records read.
    EXPECT_TRUE(kTable.FillFromDeclarationRecords(SKINNED + 2, 1));
    ASSERT_EQ(kTable.GetEntryCount(), 1u);
    EXPECT_STREQ(kTable.GetEntry(0).m_kGenericSemantic, "NORMAL");
    // A record array marked too short fills nothing.
    const EnShaderDeclaration::Record SHORT[] = {Record(0, 2, "POSITION", -2)};
    EXPECT_TRUE(kTable.FillFromDeclarationRecords(SHORT, 1));
    EXPECT_EQ(kTable.GetEntryCount(), 0u);
    EXPECT_EQ(kTable.GetFilledCount(), 0u);
}
