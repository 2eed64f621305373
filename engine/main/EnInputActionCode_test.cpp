// EnInputActionCode_test: the family dispatch and the per-family tables.
#include "engine/main/EnInputActionCode.h"

#include <gtest/gtest.h>

TEST(EnInputActionCode, ControlIndexOfEachFamily)
{
    struct Case
    {
        u32 m_uCode;
        i32 m_iIndex;
    };
    const Case cases[] = {
        {0x10000001, 0x00010001}, {0x10000002, 0x00010002}, {0x10000003, 0x00020001}, {0x10000004, 0x00020002},
        {0x10000100, 0},          {0x1000010F, 15},         {0x10000110, -1},         {0x10000005, -1},
        {0x40000001, 0},          {0x40001000, 0},          {0x40000002, 1},          {0x40001001, 1},
        {0x40000003, 2},          {0x40001002, 2},          {0x40001003, 3},          {0x40001007, 7},
        {0x40001008, -1},         {0x40000004, -1},
        {0x20000041, 0x41},       {0x20010041, -1},         {0x00000041, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EnGetControlIndex(c.m_uCode), c.m_iIndex) << std::hex << c.m_uCode;
}

// The pad bit wins over the mouse bit: the mouse table, which would map the low bits, is never asked.
TEST(EnInputActionCode, PadBitWinsOverMouseBit)
{
    const u32 both = 0x10000000 | 0x40001003;
    EXPECT_EQ(EnGetMouseControlIndex(both & ~0x10000000u), 3);
    EXPECT_EQ(EnGetControlIndex(both), EnGetGamePadControlIndex(both));
    EXPECT_EQ(EnGetControlIndex(both), -1);
}
