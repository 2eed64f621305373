// ZrCachedResourceManager tests: cache file names, version stamps of output and source directories, purging only
// what a stamped cache holds, look-ups through the sources, and the scripts' drive rule.
#include "scene/ZrCachedResourceManager.h"

#include "core/ZrLabel.h"
#include "io/ZrTempFolderFixture.h"
#include "io/ZrStream.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{
std::string Hex(u32 value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", value);
    return text;
}

std::string Utf8(const ZrPath& path)
{
    return ZrToUtf8(path).CStr();
}

class CachedResourceTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        m_kManager.SetVersion(7);
        m_kManager.GetNaming().SetExtension(ZrString16(u"bin"));
    }

    ZrCachedResourceManager m_kManager;
};
} // namespace

TEST_F(CachedResourceTest, NamesHashOneOrTwoSegmentsOfTheKey)
{
    ZrCacheFileNaming one(ZrString16(u"tex_"), 1, ZrString16(u"bin"));
    EXPECT_EQ(Utf8(one.GetFileName(ZrString16(u"abcd"))), "tex_" + Hex(ZrLabel16::HashName(u"abcd")) + ".bin");
    ZrCacheFileNaming two(ZrString16(u"tex_"), 2, ZrString16(u".bin"));
    EXPECT_EQ(Utf8(two.GetFileName(ZrString16(u"abcde"))),
              "tex_" + Hex(ZrLabel16::HashName(u"ab")) + "-" + Hex(ZrLabel16::HashName(u"cde")) + ".bin");
    EXPECT_STREQ(ZrToUtf8(one.GetExtension()).CStr(), ".bin");
    EXPECT_STREQ(ZrToUtf8(two.GetExtension()).CStr(), ".bin");
}

TEST_F(CachedResourceTest, AnOutputOfAnotherVersionIsPurgedAndRestamped)
{
    WriteFile(Work() / "out" / "CacheInfo.txt", "version:3\r\n\r\n");
    WriteFile(Work() / "out" / "a.bin", "old");
    WriteFile(Work() / "out" / "keep.txt", "mine");
    ASSERT_TRUE(m_kManager.SetOutputDirectory(ZrPath(u"out")));
    EXPECT_FALSE(std::filesystem::exists(Work() / "out" / "a.bin"));
    EXPECT_TRUE(std::filesystem::exists(Work() / "out" / "keep.txt"));
    EXPECT_EQ(ReadFile(Work() / "out" / "CacheInfo.txt"), "version:7\r\n\r\n");
    EXPECT_EQ(m_kManager.GetSourceCount(), 1u);

    // A fresh directory is created and stamped.
    ZrCachedResourceManager fresh;
    fresh.SetVersion(2);
    ASSERT_TRUE(fresh.SetOutputDirectory(ZrPath(u"new\\deep")));
    EXPECT_EQ(ReadFile(Work() / "new" / "deep" / "CacheInfo.txt"), "version:2\r\n\r\n");
}

TEST_F(CachedResourceTest, FoldersWithoutAStampAreNeverPurged)
{
    WriteFile(Work() / "plain" / "a.bin", "data");
    WriteFile(Work() / "plain" / "CacheInfo.txt", "not a stamp");
    ASSERT_TRUE(m_kManager.SetOutputDirectory(ZrPath(u"plain")));
    EXPECT_TRUE(std::filesystem::exists(Work() / "plain" / "a.bin"));
    EXPECT_EQ(ReadFile(Work() / "plain" / "CacheInfo.txt"), "version:7\r\n\r\n");

    // An empty extension would match every file: refused.
    WriteFile(Work() / "plain" / "CacheInfo.txt", "version:1\r\n\r\n");
    m_kManager.GetNaming().SetExtension(ZrString16());
    EXPECT_FALSE(m_kManager.PurgeOutputDirectory());
    EXPECT_TRUE(std::filesystem::exists(Work() / "plain" / "a.bin"));
    EXPECT_TRUE(std::filesystem::exists(Work() / "plain" / "CacheInfo.txt"));
}

TEST_F(CachedResourceTest, SourcesOfAnotherVersionAreSkippedAndLookUpsSearchInOrder)
{
    WriteFile(Work() / "old" / "CacheInfo.txt", "version:6\r\n\r\n");
    WriteFile(Work() / "good" / "CacheInfo.txt", "version:7\r\n\r\n");
    const std::string name = Utf8(m_kManager.GetNaming().GetFileName(ZrString16(u"key")));
    WriteFile(Work() / "good" / name, "cached");
    EXPECT_FALSE(m_kManager.AddSourceDirectory(ZrPath(u"old"), false));
    EXPECT_FALSE(m_kManager.AddSourceDirectory(ZrPath(u"missing"), false));
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "ZrCachedResourceManager::AddSourceDirectory(): missing does not exist\n"),
              1);
    ASSERT_TRUE(m_kManager.AddSourceDirectory(ZrPath(u"good"), false));
    EXPECT_FALSE(m_kManager.AddSourceDirectory(ZrPath(u"good"), false));
    ASSERT_TRUE(m_kManager.SetOutputDirectory(ZrPath(u"out")));

    ZrPath where;
    ZrRefPtr<ZrStream> found = m_kManager.FindCachedFile(ZrString16(u"key"), where);
    ASSERT_TRUE(found);
    char text[6] = {};
    EXPECT_EQ(found->Read(text, 6), 6u);
    EXPECT_EQ(std::string(text, 6), "cached");
    found = nullptr;
    EXPECT_FALSE(m_kManager.FindCachedFile(ZrString16(u"other"), where));
    EXPECT_EQ(Utf8(where), Utf8(ZrPath(u"out\\")) + Utf8(m_kManager.GetNaming().GetFileName(ZrString16(u"other"))));
}

TEST_F(CachedResourceTest, ScriptsKeepTheOutputOnTheCacheOrUserDrive)
{
    EXPECT_FALSE(m_kManager.ScriptSetOutputDirectory(ZrPath(u"out")));
    EXPECT_FALSE(m_kManager.ScriptAddSourceDirectory(ZrPath(u"disk:\\tmp"), true));
    EXPECT_FALSE(std::filesystem::exists(Work() / "out"));
    EXPECT_TRUE(ZrCachedResourceManager::IsOnCacheOrUserDrive(ZrPath(u"user:\\Cache")));
}
