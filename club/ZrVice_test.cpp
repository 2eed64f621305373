// ZrVice_test: vice names parse exactly, and the enumeration reaches scripts under its name.
#include "club/ZrVice.h"

#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

TEST(ZrVice, ParsesExactNamesOnly)
{
    struct Row
    {
        const char16_t* m_pText;
        ZrVice m_eVice;
    };
    const Row rows[] = {
        {u"Food", Vice_Food},       {u"Alcohol", Vice_Alcohol}, {u"Sex", Vice_Sex},
        {u"Party", Vice_Party},     {u"Gambling", Vice_Gambling}, {u"Ego", Vice_Ego},
        {u"food", Vice_Empty},      {u"Foo", Vice_Empty},       {u"Foods", Vice_Empty},
        {u"", Vice_Empty},          {u"\u0146ood", Vice_Empty}, {u"Vice_Food", Vice_Empty},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrParseViceName(ZrConstString16(row.m_pText)), row.m_eVice) << ZrNarrow(ZrConstString16(row.m_pText)).CStr();
}

TEST(ZrVice, ValuesAreTheColumnNumbersInOrder)
{
    EXPECT_EQ(VICE_COUNT, 6u);
    for (u32 v = VICE_FIRST; v <= VICE_LAST; ++v) {
        EXPECT_TRUE(IsVice(v));
        ZrString16 name;
        name.FromString8(ZrConstString8(ZrGetViceName(v)));
        EXPECT_EQ(ZrParseViceName(name), ZrVice(v));
    }
    EXPECT_FALSE(IsVice(Vice_Empty));
    EXPECT_FALSE(IsVice(70));
    EXPECT_STREQ(ZrGetViceName(Vice_Empty), "");
}

TEST(ZrVice, EnumerationIsReflected)
{
    ZrStartObjectModelForTests();
    auto* type = static_cast<ZrRttiEnumeratorType*>(ZrRttiManager::GetRttiByName("ZrVice"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, ZrRttiType<ZrVice>::Get());
}
