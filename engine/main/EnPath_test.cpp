// EnPath_test: standardising, resolving and rooting Windows-form paths, building absolute paths within their
// buffers, splitting and joining, and the file locator's candidates.
#include "engine/main/EnPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(EnPath, Standardize)
{
    struct Case
    {
        const char* m_pcIn;
        const char* m_pcOut;
        bool m_bChanged;
    };
    const Case cases[] = {
        {"C:/a//b\\c", "C:\\a\\b\\c", true},
        {"\\\\server\\share", "\\\\server\\share", false},
        {"//server//share", "\\\\server\\share", true},
        {"a\\\\\\b", "a\\b", true},
        {"plain", "plain", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        char path[64];
        std::strcpy(path, c.m_pcIn);
        EXPECT_EQ(EnStandardizeFilePath(path), c.m_bChanged) << c.m_pcIn;
        EXPECT_STREQ(path, c.m_pcOut) << c.m_pcIn;
    }
}

TEST(EnPath, Resolve)
{
    const char* cases[][2] = {
        {"a\\b\\..\\c", "a\\c"},
        {"b\\..\\c", "c"},
        {"..\\x", "..\\x"},
        {"..\\..\\a\\b\\..\\c", "..\\..\\a\\c"},
        {"a/./b/.\\c", "a\\b\\c"},
        {"C:\\a\\b\\..\\..\\c", "C:\\c"},
        {"C:\\a\\..\\b", "C:\\b"},
        {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
        {"a\\b\\..", "a"},
        {"a\\..b\\c", "a\\..b\\c"}, // "..b" is a name, not a parent reference
        // A parent reference left in place never cancels a later one (resolving again changes nothing).
        {"\\..\\r\\..\\..\\y", "\\..\\..\\y"},
        {"\\..\\..\\y", "\\..\\..\\y"},
        // A name of dots is a name: its parent reference cancels it.
        {"\\..\\....\\x\\..\\..\\y", "\\..\\y"},
        // A "." straight after a drive is no name for a parent reference to cancel.
        {"C:.\\b\\..\\..\\x", "C:.\\..\\x"},
    };
    for (const auto& c : cases) {
        char path[64];
        std::strcpy(path, c[0]);
        EnResolvePath(path);
        EXPECT_STREQ(path, c[1]) << c[0];
    }
}

TEST(EnPath, RelativeAndRoots)
{
    const char* relative[] = {"a", "a\\b", "..\\a", "x", "", "1:"};
    const char* absolute[] = {"\\a", "/a", "C:", "c:\\x", "\\\\srv\\s"};
    for (const char* path : relative)
        EXPECT_TRUE(EnIsRelativePath(path)) << path;
    for (const char* path : absolute)
        EXPECT_FALSE(EnIsRelativePath(path)) << path;

    const char* roots[][2] = {
        {"\\\\server\\share\\a", "share\\a"}, {"\\a\\b", "a\\b"}, {"C:\\a", "a"}, {"C:a", "a"}, {"a\\b", "a\\b"},
        {"\\\\server", ""},
    };
    for (const auto& c : roots)
        EXPECT_STREQ(EnSkipPathRoot(c[0]), c[1]) << c[0];
}

TEST(EnPath, MakeAbsoluteWithinTheBuffer)
{
    char out[32];
    EXPECT_EQ(EnMakeAbsolutePath(out, sizeof(out), "data\\..\\maps\\a.esf", "D:\\game"), 18u);
    EXPECT_STREQ(out, "D:\\game\\maps\\a.esf");
    EXPECT_EQ(EnMakeAbsolutePath(out, sizeof(out), "a.esf", "D:\\game\\"), 13u);
    EXPECT_STREQ(out, "D:\\game\\a.esf");
    // One character short: nothing written, 0 answered.
    char small[13];
    EXPECT_EQ(EnMakeAbsolutePath(small, sizeof(small), "a.esf", "D:\\game\\"), 0u);
    EXPECT_STREQ(small, "");

    char path[16] = "x\\y.esf";
    EXPECT_EQ(EnConvertToAbsolutePath(path, sizeof(path), "E:\\r"), 12u);
    EXPECT_STREQ(path, "E:\\r\\x\\y.esf");
    char tight[12] = "x\\y.esf";
    EXPECT_EQ(EnConvertToAbsolutePath(tight, sizeof(tight), "E:\\root"), 0u);
    EXPECT_STREQ(tight, "");

    // Against the working directory: an absolute result that ends with the relative part.
    char cwd[EN_MAX_PATH * 2] = "sub\\f.esf";
    ASSERT_NE(EnConvertToAbsolutePathFromCwd(cwd, sizeof(cwd)), 0u);
    const std::string result = cwd;
    EXPECT_FALSE(EnIsRelativePath(cwd));
    EXPECT_EQ(result.substr(result.size() - 9), "sub\\f.esf");
}

TEST(EnPath, FilenameSplitsAndJoins)
{
    EnFilename name("C:\\dir\\sub\\file.tar.gz");
    EXPECT_STREQ(name.m_acDrive, "C:");
    EXPECT_STREQ(name.m_acDir, "\\dir\\sub\\");
    EXPECT_STREQ(name.m_acFilename, "file.tar");
    EXPECT_STREQ(name.m_acExt, ".gz");
    std::strcpy(name.m_acSubDir, "more");
    std::strcpy(name.m_acExt, "bin");
    char out[64];
    EXPECT_TRUE(name.GetFullPath(out, sizeof(out)));
    EXPECT_STREQ(out, "C:\\dir\\sub\\more\\file.tar.bin");
    // The result and its terminator must fit.
    EXPECT_FALSE(name.GetFullPath(out, 28));
    EXPECT_TRUE(name.GetFullPath(out, 29));

    // Parts too long for their 256 characters are cut, never overrun.
    const std::string longName = std::string(400, 'n') + "." + std::string(400, 'e');
    EnFilename cut(longName.c_str());
    EXPECT_EQ(std::strlen(cut.m_acFilename), 255u);
    EXPECT_EQ(std::strlen(cut.m_acExt), 255u);
}

TEST(EnPath, LocatorCandidates)
{
    EnFileLocator::SetDefaultPath(nullptr);
    EnFileLocator locator;
    locator.SetFilePath("data/maps\\a.esf");
    locator.SetReferencePath("D:\\game\\level.xml");
    const char* expected[] = {"data\\maps\\a.esf", "a.esf", "D:\\game\\data\\maps\\a.esf", "D:\\game\\a.esf"};
    char out[EN_MAX_PATH];
    for (const char* candidate : expected) {
        ASSERT_TRUE(locator.GetNextPath(out, sizeof(out)));
        EXPECT_STREQ(out, candidate);
    }
    EXPECT_FALSE(locator.GetNextPath(out, sizeof(out)));

    EnFileLocator::SetDefaultPath("E:\\assets");
    locator.Reset();
    for (u32 i = 0; i < 4; ++i)
        ASSERT_TRUE(locator.GetNextPath(out, sizeof(out)));
    ASSERT_TRUE(locator.GetNextPath(out, sizeof(out)));
    EXPECT_STREQ(out, "E:\\assets\\a.esf");
    EXPECT_FALSE(locator.GetNextPath(out, sizeof(out)));
    EnFileLocator::SetDefaultPath(nullptr);

    locator.SetFilePath(nullptr);
    locator.Reset();
    ASSERT_TRUE(locator.GetNextPath(out, sizeof(out)));
    EXPECT_STREQ(out, "");
}
