// ZrEngineFilesLoader tests: fake-path names and look-ups (case, position of the marker, repeated opens, leaks),
// the engine's file hooks over the disk (slashes, path kinds, listings, access) and the defaults given back.
#include "scene/ZrEngineFilesLoader.h"

#include "core/ZrLogger.h"
#include "io/ZrMemStream.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A stream in memory that carries a file path, as a texture read from a file does.
class NamedMemStream : public ZrMemStream
{
public:
    NamedMemStream(const std::string& bytes, const char16_t* path) : ZrMemStream(bytes.data(), bytes.size())
    {
        SetPath(ZrPath(path));
    }
};

class EngineFilesLoaderTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        // A fresh loader: its counter starts at 0.
        ZrEngineFilesLoader::Destroy();
        ZrEngineFilesLoader::Create();
        m_pLoader = ZrEngineFilesLoader::Instance();
        ASSERT_NE(m_pLoader, nullptr);
    }

    // The bytes an engine file opened by path gives, or "<null>" / "<bad>".
    static std::string ReadThroughEngine(const char* path)
    {
        EnFile* file = EnFile::Create(path, EnFile::READ_ONLY, 0);
        if (!file)
            return "<null>";
        std::string bytes;
        if (file->IsGood()) {
            char buffer[64];
            for (u32 n; (n = file->Read(buffer, sizeof buffer)) > 0;)
                bytes.append(buffer, n);
        } else {
            bytes = "<bad>";
        }
        delete file;
        return bytes;
    }

    ZrEngineFilesLoader* m_pLoader = nullptr;
};

TEST_F(EngineFilesLoaderTest, RegistrationsAreNumberedInUpperCaseHexadecimal)
{
    ZrRefPtr<ZrStream> plain(new ZrMemStream("x", 1));
    EXPECT_STREQ(m_pLoader->RegisterStream(plain.Get()), "ZrEngineFilesLoader:00000001");
    EXPECT_STREQ(m_pLoader->RegisterStream(plain.Get()), "ZrEngineFilesLoader:00000002");
    std::string last;
    for (u32 i = 3; i <= 26; ++i)
        last = m_pLoader->RegisterStream(plain.Get());
    EXPECT_EQ(last, "ZrEngineFilesLoader:0000001A");
    ZrRefPtr<ZrStream> texture(new NamedMemStream("dds", u"textures\\grass.dds"));
    EXPECT_STREQ(m_pLoader->RegisterStream(texture.Get()), "ZrEngineFilesLoader:0000001B.dds");
    EXPECT_EQ(m_pLoader->GetRegisteredCount(), 27u);
    // The table holds a reference until the path goes.
    EXPECT_EQ(plain->GetRefCount(), 27);
    m_pLoader->UnregisterStream("ZrEngineFilesLoader:0000001B.dds");
    m_pLoader->UnregisterStream("ZrEngineFilesLoader:FFFFFFFF");
    EXPECT_EQ(m_pLoader->GetRegisteredCount(), 26u);
    EXPECT_EQ(texture->GetRefCount(), 1);
    for (u32 i = 1; i <= 26; ++i) {
        char path[40];
        std::snprintf(path, sizeof path, "ZrEngineFilesLoader:%08X", i);
        m_pLoader->UnregisterStream(path);
    }
    EXPECT_EQ(plain->GetRefCount(), 1);
}

TEST_F(EngineFilesLoaderTest, FakePathsOpenTheirStreamFromItsStartAndOnlyAtTheStartOfAFileName)
{
    ZrRefPtr<ZrStream> texture(new NamedMemStream("texture bytes", u"a.dds"));
    const std::string fake = m_pLoader->RegisterStream(texture.Get());
    ASSERT_EQ(fake, "ZrEngineFilesLoader:00000001.dds");
    const struct
    {
        const char* m_pPath;
        const char* m_pRead;
        ZrEngineFilesLoader::EFakePathKind m_eKind;
    } rows[] = {
        {"C:\\data\\ZrEngineFilesLoader:00000001.dds", "texture bytes", ZrEngineFilesLoader::FAKE_PATH_KEY},
        {"C:/data/ZrEngineFilesLoader:00000001.dds", "texture bytes", ZrEngineFilesLoader::FAKE_PATH_KEY},
        {"ZrEngineFilesLoader:00000001.dds", "texture bytes", ZrEngineFilesLoader::FAKE_PATH_KEY},
        // The marker is found in any case; the key is matched exactly.
        {"zrenginefilesloader:00000001.dds", "<null>", ZrEngineFilesLoader::FAKE_PATH_KEY},
        {"ZrEngineFilesLoader:00000002", "<null>", ZrEngineFilesLoader::FAKE_PATH_KEY},
        // A marker hidden inside a name or a folder opens nobody's stream, nor a file.
        {"x/aZrEngineFilesLoader:00000001.dds", "<null>", ZrEngineFilesLoader::FAKE_PATH_REFUSED},
        {"ZrEngineFilesLoader:00000001.dds\\inner", "<null>", ZrEngineFilesLoader::FAKE_PATH_REFUSED},
        {"data\\plain.dds", "<bad>", ZrEngineFilesLoader::FAKE_PATH_NONE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pPath);
        EXPECT_EQ(ZrEngineFilesLoader::FindFakePathKey(ZrEngineFilesLoader::NormalizeSlashes(row.m_pPath), nullptr),
                  row.m_eKind);
        // Twice: the second open reads from the start again.
        EXPECT_EQ(ReadThroughEngine(row.m_pPath), row.m_pRead);
        EXPECT_EQ(ReadThroughEngine(row.m_pPath), row.m_pRead);
        EXPECT_EQ(EnFile::Access(row.m_pPath, EnFile::READ_ONLY), std::string(row.m_pRead) == "texture bytes");
    }
    m_pLoader->UnregisterStream(fake.c_str());
}

TEST_F(EngineFilesLoaderTest, DiskPathsReachTheFileSystemWithBackslashes)
{
    EXPECT_STREQ(ZrEngineFilesLoader::NormalizeSlashes("a/b\\c/d.esf").CStr(), "a\\b\\c\\d.esf");
    WriteFile(Work() / "levels" / "pitch" / "grass.txt", "on disk");
    EXPECT_EQ(ReadThroughEngine("levels/pitch/grass.txt"), "on disk");
    EXPECT_EQ(ReadThroughEngine("LEVELS\\Pitch\\GRASS.TXT"), "on disk");
    EXPECT_EQ(ReadThroughEngine("levels/missing.txt"), "<bad>");

    EnFile* out = EnFile::Create("levels/written.bin", EnFile::WRITE_ONLY, 0);
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(out->IsGood());
    EXPECT_EQ(out->Write("abc", 3), 3u);
    delete out;
    EXPECT_EQ(ReadFile(Work() / "levels" / "written.bin"), "abc");

    const struct
    {
        const char* m_pPath;
        u32 m_uKind;
    } kinds[] = {{"levels/pitch/grass.txt", EN_PATH_FILE},
                 // A folder named without a trailing separator passes the file test first.
                 {"levels/pitch", EN_PATH_FILE},
                 {"levels/pitch/", EN_PATH_DIRECTORY},
                 {"levels/none", EN_PATH_MISSING}};
    for (const auto& row : kinds)
        EXPECT_EQ(EnFile::GetPathKind(row.m_pPath), row.m_uKind) << row.m_pPath;
    EXPECT_TRUE(EnFile::DirectoryExists("levels/pitch"));
    EXPECT_TRUE(EnFile::CreateDirectoryRecursive("levels/made") || EnFile::DirectoryExists("levels/made"));

    EnFindEntry entry;
    void* search = EnFile::FindFirst("levels/pitch/*", &entry);
    ASSERT_NE(search, nullptr);
    EXPECT_STREQ(entry.m_acName, "grass.txt");
    EXPECT_EQ(entry.m_uSize, 7u);
    EXPECT_EQ(entry.m_uKind, u32(EN_PATH_FILE));
    EXPECT_FALSE(EnFile::FindNext(search, &entry));
    EXPECT_TRUE(EnFile::FindClose(search));
    EXPECT_EQ(EnFile::FindFirst("levels/none/*", &entry), nullptr);

    char buffer[1024];
    const u32 length = EnFile::GetCurrentDirectory(sizeof buffer, buffer);
    ASSERT_GT(length, 0u);
    // The drive of the base directory is resolved to the real folder.
    EXPECT_NE(std::string(buffer, length).find("work"), std::string::npos) << buffer;
    EXPECT_EQ(std::string(buffer, length).find("disk:"), std::string::npos) << buffer;
    EXPECT_EQ(EnFile::GetCurrentDirectory(2, buffer), length + 1);
}

TEST_F(EngineFilesLoaderTest, TheStreamFileReadsAheadWithoutLosingItsPlace)
{
    std::string bytes(3 * ZrEnStreamFile::READ_AHEAD_SIZE + 123, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 251);
    ZrRefPtr<ZrStream> stream(new ZrMemStream(bytes.data(), bytes.size()));
    {
        ZrEnStreamFile file(stream.Get());
        ASSERT_TRUE(file.IsGood());
        EXPECT_EQ(file.GetFileSize(), u32(bytes.size()));
        // Small and large reads, moves inside and outside the block read ahead, and a read past the end.
        const struct
        {
            i32 m_iMove; // relative move before the read
            u32 m_uCount;
        } steps[] = {{0, 3}, {0, 1000}, {-500, 10}, {70000, 4}, {0, ZrEnStreamFile::READ_AHEAD_SIZE + 5},
                     {-3, 9}, {-100000, 65530}, {20, 16}, {0, 200000}};
        u32 at = 0;
        for (const auto& step : steps) {
            file.SeekRelative(step.m_iMove);
            at = u32(i64(at) + step.m_iMove);
            ASSERT_EQ(file.GetPosition(), at);
            std::string got(step.m_uCount, '\0');
            const u32 n = file.Read(got.data(), step.m_uCount);
            const u32 expected = std::min<u32>(step.m_uCount, u32(bytes.size()) - at);
            ASSERT_EQ(n, expected);
            EXPECT_EQ(got.substr(0, n), bytes.substr(at, n)) << at;
            at += n;
        }
        EXPECT_TRUE(file.Seek(10, EnFile::SEEK_FROM_START));
        file.Read(nullptr, 0);
        EXPECT_FALSE(file.Seek(0, 7));
        char one = 0;
        EXPECT_EQ(file.Read(&one, 1), 1u);
        EXPECT_EQ(one, bytes[10]);
    }
    // The stream is left where the file's reader stopped, not where the block ended.
    EXPECT_EQ(stream->GetPosition(), 11u);
}

TEST_F(EngineFilesLoaderTest, LeakedPathsAreListedAndTheDefaultsComeBack)
{
    ZrRefPtr<ZrStream> stream(new ZrMemStream("bytes", 5));
    const std::string fake = m_pLoader->RegisterStream(stream.Get());
    ZrEngineFilesLoader::Destroy();
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "ZrEngineFilesLoader: the following fake paths have been leaked\n"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "\t- " + fake + "\n"), 1);
    EXPECT_EQ(stream->GetRefCount(), 1);
    // The engine's own file opens nothing under a fake path.
    EXPECT_EQ(ReadThroughEngine(fake.c_str()), "<bad>");
    ZrEngineFilesLoader::Create();
}

TEST_F(EngineFilesLoaderTest, StreamsRegisterFromManyThreadsUnderDistinctPaths)
{
    ZrRefPtr<ZrStream> stream(new ZrMemStream("bytes", 5));
    std::vector<std::string> paths[4];
    std::vector<std::thread> threads;
    for (auto& list : paths)
        threads.emplace_back([&] {
            for (u32 i = 0; i < 100; ++i)
                list.push_back(m_pLoader->RegisterStream(stream.Get()));
        });
    for (std::thread& thread : threads)
        thread.join();
    std::set<std::string> distinct;
    for (const auto& list : paths)
        distinct.insert(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), 400u);
    for (const std::string& path : distinct)
        m_pLoader->UnregisterStream(path.c_str());
    EXPECT_EQ(m_pLoader->GetRegisteredCount(), 0u);
}
} // namespace
