// ZrParameterTable tests: expansion of ${name} references, texts that are not references, missing names and the
// bound on replacements.
#include "scene/ZrParameterTable.h"

#include "app/ZrErrorContext.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string Narrow(const ZrString16& text)
{
    ZrString8 narrow;
    narrow.FromUtf16(text);
    return narrow.CStr();
}

class ZrParameterTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        m_uSavedLimit = g_uParameterTableMaxRecursion;
    }
    void TearDown() override { g_uParameterTableMaxRecursion = m_uSavedLimit; }

    u32 m_uSavedLimit = 0;
};
} // namespace

TEST_F(ZrParameterTableTest, ExpandsReferencesAndLeavesOtherTextsAlone)
{
    ZrParameterTable table;
    table.SetParam(ZrString8("x"), ZrString16(u"1"));
    table.SetParam(ZrString8("gender"), ZrString16(u"${x}male"));
    table.SetParam(ZrString8("empty"), ZrString16(u""));
    table.SetParam(ZrString8("x"), ZrString16(u"1")); // replacing keeps one entry
    EXPECT_EQ(table.GetCount(), 3u);
    struct Row
    {
        const char16_t* text;
        const char* expanded;
        bool unexpandedWritten;
    };
    const Row rows[] = {
        {u"a${x}b", "a1b", true},
        {u"plain", "plain", false},
        {u"${}", "${}", true},
        {u"$x}", "$x}", true},
        {u"${x", "${x", true},
        {u"$${x}$", "$1$", true},
        {u"${gender}/${x}", "1male/1", true},
        {u"[${empty}]", "[]", true},
    };
    for (const Row& r : rows) {
        ZrString16 text(r.text);
        ZrString16 unexpanded(u"untouched");
        ZrErrorContext context;
        EXPECT_TRUE(table.Expand(text, &context, &unexpanded)) << Narrow(ZrString16(r.text));
        EXPECT_EQ(Narrow(text), r.expanded);
        EXPECT_EQ(Narrow(unexpanded), r.unexpandedWritten ? Narrow(ZrString16(r.text)) : "untouched");
        EXPECT_TRUE(context.GetErrorText().IsEmpty());
    }
}

TEST_F(ZrParameterTableTest, MissingNamesAndSelfReferencesFail)
{
    ZrParameterTable table;
    table.SetParam(ZrString8("a"), ZrString16(u"${a}"));
    table.SetParam(ZrString8("b"), ZrString16(u"${b}${b}"));
    table.SetParam(ZrString8("x"), ZrString16(u"1"));
    struct Row
    {
        u32 limit;
        const char16_t* text;
        const char* error;
    };
    const Row rows[] = {
        {32, u"a${y}b", "Cannot find the parameter \"y\""},
        {32, u"${a}", "Exceeded the maximum recursion limit (32)"},
        // A value that doubles itself stays bounded by the same count.
        {32, u"${b}", "Exceeded the maximum recursion limit (32)"},
        {1, u"${x}", "Exceeded the maximum recursion limit (1)"},
        // 0 would otherwise never stop.
        {0, u"${a}", "Exceeded the maximum recursion limit (0)"},
    };
    for (const Row& r : rows) {
        g_uParameterTableMaxRecursion = r.limit;
        ZrString16 text(r.text);
        ZrErrorContext context;
        EXPECT_FALSE(table.Expand(text, &context)) << r.error;
        EXPECT_STREQ(context.GetErrorText().CStr(), r.error);
    }

    // 31 references following each other are fine under the default limit; the 32nd fails.
    g_uParameterTableMaxRecursion = 32;
    ZrString16 text;
    for (int i = 0; i < 31; ++i)
        text.Append(u"${x}");
    ZrErrorContext context;
    EXPECT_TRUE(table.Expand(text, &context));
    EXPECT_EQ(Narrow(text), std::string(31, '1'));
    text.Clear();
    for (int i = 0; i < 32; ++i)
        text.Append(u"${x}");
    EXPECT_FALSE(table.Expand(text, &context));
}

TEST_F(ZrParameterTableTest, LookupReportsMissingNames)
{
    ZrParameterTable table;
    table.SetParam(ZrString8("Color01"), ZrString16(u"red"));
    ZrString16 value;
    ZrErrorContext context;
    ASSERT_TRUE(table.GetParam(ZrConstString8("Color01"), &value, &context));
    EXPECT_EQ(Narrow(value), "red");
    EXPECT_FALSE(table.GetParam(ZrConstString8("color01"), &value, &context));
    EXPECT_STREQ(context.GetErrorText().CStr(), "Cannot find the parameter \"color01\"");
}
