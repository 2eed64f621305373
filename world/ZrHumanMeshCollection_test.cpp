// ZrHumanMeshCollection::GenerationCode tests: fields read and written across byte boundaries, cut to their width,
// and fields outside the block refused; the player code's head data.
#include "world/ZrHumanMeshCollection.h"
#include "world/ZrPlayerMeshCollection.h"

#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class GenerationCodeTest : public testing::Test
{
protected:
    void SetUp() override { ZrStartObjectModelForTests(); }
};
} // namespace

TEST_F(GenerationCodeTest, FieldsAreReadMostSignificantBitFirst)
{
    ZrHumanMeshCollection::GenerationCode code;
    code.m_auData[0] = 0xAB;
    code.m_auData[1] = 0xCD;
    code.m_auData[2] = 0xEF;
    struct Case
    {
        u32 m_uOffset, m_uCount, m_uValue;
    };
    const Case cases[] = {{0, 0, 0},  {0, 8, 0xAB},     {4, 16, 0xBCDE}, {0, 1, 1},        {1, 1, 0},
                          {6, 3, 7},  {0, 24, 0xABCDEF}, {3, 5, 0x0B},   {0, 32, 0xABCDEF00}, {799, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(code.GetValueFromBuffer(c.m_uOffset, c.m_uCount), c.m_uValue) << c.m_uOffset << "," << c.m_uCount;
}

TEST_F(GenerationCodeTest, WritesTouchOnlyTheirFieldAndKeepTheLowBits)
{
    ZrHumanMeshCollection::GenerationCode code;
    code.SetValueToBuffer(6, 3, 0xFF);
    EXPECT_EQ(code.m_auData[0], 0x03);
    EXPECT_EQ(code.m_auData[1], 0x80);
    EXPECT_EQ(code.m_auData[2], 0x00);
    code.SetValueToBuffer(0, 32, 0x12345678);
    code.SetValueToBuffer(12, 8, 0);
    EXPECT_EQ(code.GetValueFromBuffer(0, 32), 0x12300678u);
    code.SetValueToBuffer(768, 32, 0xDEADBEEF);
    EXPECT_EQ(code.GetValueFromBuffer(768, 32), 0xDEADBEEFu);
}

TEST_F(GenerationCodeTest, FieldsOutsideTheBlockAreRefusedWithOneLine)
{
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrHumanMeshCollection::GenerationCode code;
    const ZrHumanMeshCollection::GenerationCode before = code;
    EXPECT_EQ(code.GetValueFromBuffer(790, 16), 0u);
    EXPECT_EQ(code.GetValueFromBuffer(0, 33), 0u);
    code.SetValueToBuffer(0xFFFFFFF0u, 32, 1);
    code.SetValueToBuffer(0, 0, 1);
    EXPECT_TRUE(code == before);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "do not lie inside a code of 100 bytes"), 4u);
}

TEST_F(GenerationCodeTest, TheHeadDataIsBytes82To89HighFirst)
{
    ZrPlayerMeshCollection::GenerationCode code;
    for (u32 i = 0; i < 8; ++i)
        code.m_auData[82 + i] = static_cast<u8>(0x11 * (i + 1));
    code.m_auData[81] = 0xFF;
    code.m_auData[90] = 0xFF;
    EXPECT_EQ(code.GetHeadData(), 0x1122334455667788ull);
}
