// EnString tests: block sizing at every threshold, copy-on-write, self-append, queries, formatting and the bounded
// viewer strings.
#include "engine/main/EnFrustum.h"
#include "engine/main/EnString.h"
#include "engine/main/EnViewerStrings.h"
#include "tests/EnTestEngineScope.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class EnStringTest : public testing::Test
{
protected:
    EnTestEngineScope m_kEngine;
};

std::string Take(char* pc)
{
    std::string s = pc ? pc : "(null)";
    EnMemFree(pc);
    return s;
}
} // namespace

TEST_F(EnStringTest, BlockSizesAtEachThreshold)
{
    struct Case
    {
        u32 uLength, uBlock;
    };
    const Case CASES[] = {{0, 32}, {18, 32}, {19, 64}, {50, 64}, {51, 128}, {241, 255},
                          {242, 512}, {498, 512}, {499, 1024}, {1010, 1024}, {1011, 1025}, {2000, 2014}};
    for (const Case& c : CASES) {
        std::string kText(c.uLength, 'a');
        EnString k(kText.c_str());
        EXPECT_EQ(k.GetBlockSize(), c.uBlock) << c.uLength;
        EXPECT_EQ(k.Length(), c.uLength);
        EXPECT_STREQ(k.GetText(), kText.c_str());
    }
    EXPECT_TRUE(EnString(nullptr).IsNull());
    EnString kEmpty = EnString::EnStringWithCapacity(300);
    EXPECT_EQ(kEmpty.GetBlockSize(), 512u);
    EXPECT_STREQ(kEmpty.GetText(), "");
}

TEST_F(EnStringTest, CopiesShareUntilOneIsChanged)
{
    EnString a("shader");
    EnString b(a);
    EXPECT_EQ(a.GetText(), b.GetText());
    EXPECT_EQ(a.GetRefCount(), 2u);
    b.Concatenate("_cache");
    EXPECT_STREQ(a.GetText(), "shader");
    EXPECT_STREQ(b.GetText(), "shader_cache");
    EXPECT_EQ(a.GetRefCount(), 1u);
    EXPECT_EQ(b.GetRefCount(), 1u);

    // Appending a string to itself keeps the source alive while it is copied, across a reallocation too.
    EnString c(std::string(20, 'x').c_str());
    c.Concatenate(c.GetText());
    EXPECT_EQ(c.Length(), 40u);
    EXPECT_EQ(std::string(c.GetText()), std::string(40, 'x'));

    EnString d;
    d.Concatenate(nullptr);
    d.Concatenate("");
    EXPECT_TRUE(d.IsNull());
    d.Concatenate("a");
    d.Concatenate("b");
    EXPECT_STREQ(d.GetText(), "ab");
    d = a;
    EXPECT_EQ(a.GetRefCount(), 2u);
}

TEST_F(EnStringTest, RoundCapacityAndTheRoomOfANewText)
{
    EXPECT_EQ(EnString::RoundCapacity(14), 32u);
    EXPECT_EQ(EnString::RoundCapacity(254), 255u);
    EXPECT_EQ(EnString::RoundCapacity(255), 512u);
    EXPECT_EQ(EnString::RoundCapacity(1024), 1025u);
    EnString k241(std::string(241, 'q').c_str());
    EXPECT_EQ(k241.GetBlockSize(), 255u);
    EXPECT_EQ(k241.GetCapacity(), 243u);
    EXPECT_EQ(EnString(std::string(242, 'q').c_str()).GetBlockSize(), 512u);
    EXPECT_EQ(EnString::EnStringWithCapacity(-5).GetBlockSize(), 32u);
    EXPECT_STREQ(EnString::EnStringFromInt(-2147483647 - 1).GetText(), "-2147483648");
}

TEST_F(EnStringTest, AppendsAndAssignments)
{
    EnString a("ab");
    a += a;
    EXPECT_STREQ(a.GetText(), "abab");
    EXPECT_EQ(a.Length(), 4u);
    a.Concatenate(a.GetText());
    EXPECT_STREQ(a.GetText(), "abababab");

    // A new text in one of two sharing strings leaves the other alone.
    EnString b(a);
    b = "xyz";
    EXPECT_STREQ(a.GetText(), "abababab");
    EXPECT_STREQ(b.GetText(), "xyz");
    EXPECT_EQ(a.GetRefCount(), 1u);
    // A string owning its block alone is reassigned in place when the new text fits.
    const char* pcBefore = b.GetText();
    b = "uvw";
    EXPECT_EQ(b.GetText(), pcBefore);
    b = static_cast<const char*>(nullptr);
    EXPECT_TRUE(b.IsNull());
    EXPECT_TRUE(b.IsEmpty());

    // Long texts built by appends keep every character.
    EnString c;
    std::string kReference;
    for (int i = 0; i < 3000; ++i) {
        const std::string kPiece = "piece" + std::to_string(i) + ";";
        c += kPiece.c_str();
        kReference += kPiece;
    }
    EXPECT_EQ(std::string(c.GetText()), kReference);
    EXPECT_EQ(c.Length(), kReference.size());

    EnString d("MiXeD 09");
    EnString e(d);
    d.ToLower();
    EXPECT_STREQ(d.GetText(), "mixed 09");
    EXPECT_STREQ(e.GetText(), "MiXeD 09");
}

TEST_F(EnStringTest, QueriesOnTextsAndNull)
{
    struct IntCase
    {
        const char* pcText;
        int iValue;
        bool bResult;
    };
    const IntCase INTS[] = {{"0", 0, true}, {"abc", 0, false}, {"x-1", 0, true}, {"42abc", 42, true},
                            {"-17", -17, true}, {"", 0, false}};
    for (const IntCase& c : INTS) {
        int iValue = 99;
        EXPECT_EQ(EnString(c.pcText).ToInt(iValue), c.bResult) << c.pcText;
        EXPECT_EQ(iValue, c.iValue) << c.pcText;
    }
    int iUntouched = 5;
    EXPECT_FALSE(EnString().ToInt(iUntouched));
    EXPECT_EQ(iUntouched, 5);

    struct CompareCase
    {
        const char* pcString;
        const char* pcOther;
        int iResult;
    };
    const CompareCase COMPARES[] = {{nullptr, "b", -98}, {"a", nullptr, 97}, {nullptr, nullptr, 0},
                                    {"abc", "abd", -1},  {"abd", "abc", 1},   {"abc", "abc", 0},
                                    {"\xe9", "a", 1}};
    for (const CompareCase& c : COMPARES)
        EXPECT_EQ(EnString(c.pcString).Compare(c.pcOther), c.iResult);

    EnString k("shader");
    EXPECT_TRUE(k.Contains("ade"));
    EXPECT_FALSE(k.Contains("Ade"));
    EXPECT_FALSE(k.Contains(""));
    EXPECT_FALSE(EnString("").Contains("a"));

    EXPECT_TRUE(k.GetSubstring(2, 2).IsNull());
    EXPECT_TRUE(EnString().GetSubstring(0, 1).IsNull());
    EXPECT_TRUE(k.GetSubstring(1, 7).IsNull());
    EXPECT_STREQ(k.GetSubstring(1, 4).GetText(), "had");
    EnString kCopy = k.GetSubstring(0, k.Length());
    EXPECT_STREQ(kCopy.GetText(), "shader");
    EXPECT_NE(kCopy.GetText(), k.GetText());
}

TEST_F(EnStringTest, FormatReadsArgumentsFromTheOldText)
{
    EnString k("Main");
    EnString kShared(k);
    k.Format("%s_%s%d", k.GetText(), "CallOut", 1);
    EXPECT_STREQ(k.GetText(), "Main_CallOut1");
    EXPECT_EQ(k.Length(), 13u);
    EXPECT_STREQ(kShared.GetText(), "Main");

    // A result longer than any earlier block.
    const std::string kLong(3000, 'z');
    k.Format("[%s]", kLong.c_str());
    EXPECT_EQ(std::string(k.GetText()), "[" + kLong + "]");
    EXPECT_EQ(k.Length(), 3002u);
    EnString kNull;
    kNull.Format("%d", 7);
    EXPECT_STREQ(kNull.GetText(), "7");
}

TEST_F(EnStringTest, ViewerStringsFormatAndNeverOverrun)
{
    struct Case
    {
        std::string kResult, kExpected;
    };
    const Case CASES[] = {
        {Take(EnViewerTitleString("EnNode")), "--- EnNode ---"},
        {Take(EnViewerStringBool("m_bZTest", true)), "m_bZTest = true"},
        {Take(EnViewerStringBool("m_bZTest", false)), "m_bZTest = false"},
        {Take(EnViewerStringText("m_kName", nullptr)), "m_kName = NULL"},
        {Take(EnViewerStringText("m_kName", "Box")), "m_kName = Box"},
        {Take(EnViewerStringShort("s", -32768)), "s = -32768"},
        {Take(EnViewerStringUInt("u", 4294967295u)), "u = 4294967295"},
        {Take(EnViewerStringInt("i", -2147483647 - 1)), "i = -2147483648"},
        {Take(EnViewerStringFloat("f", -1.2345678e-38f)), "f = -1.23457e-38"},
        {Take(EnViewerStringColorA8("c", EnColorA8{255, 0, 7, 128})), "c = (255,   0,   7, 128)"},
        {Take(EnViewerStringColor("c", EnColor(1.0f, 0.5f, 0.25f))), "c = (1.000,0.500,0.250)"},
        {Take(EnViewerStringEnum("Test Function", nullptr)), "Test Function = UNKNOWN!!!"},
        {Take(EnViewerStringPoint3("p", EnPoint3(1, 2, 3))), "p = (1,2,3)"},
        {Take(EnViewerStringBound("b", EnBound(EnPoint3(1, 2, 3), 4))), "b = (1, 2, 3) , 4"},
        {Take(EnViewerStringFrustum("f", EnFrustum(-1, 1, 1, -1, 1, 100, true))), "f = (N=1,F=100,L=-1,R=1,T=1,B=-1,O=1)"},
    };
    for (const Case& c : CASES)
        EXPECT_EQ(c.kResult, c.kExpected);
    // A colour past its printed width is cut to the allocated size (label + 28), not written beyond it.
    std::string kCut = Take(EnViewerStringColor("c", EnColor(1e30f, 1e30f, 1e30f)));
    EXPECT_EQ(kCut.size(), 1u + 28u - 1u);
    EXPECT_EQ(kCut.substr(0, 5), "c = (");
}
