// EnString tests: block sizing at every threshold, copy-on-write, self-append and the bounded viewer strings.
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
        EXPECT_EQ(k.GetLength(), c.uLength);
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
    EXPECT_EQ(c.GetLength(), 40u);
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
