// Tests of ZrFileStream: the open-mode table, reads at the end, mode violations, error codes and archive entries.
#include "io/ZrFileStream.h"

#include "io/ZrFileObject.h"
#include "io/ZrTempFolderFixture.h"

#include <cstring>
#include <map>

namespace
{
class FileStreamTest : public ZrTempFolderFixture
{
};

std::u16string ErrorText(ZrFileStream& stream)
{
    const char16_t* text = stream.GetErrorMessage();
    return text ? std::u16string(text) : std::u16string();
}

TEST_F(FileStreamTest, OpenModesCreateTruncateKeepOrAppend)
{
    struct Row
    {
        u32 uMode;
        bool bExisting;
        const char* pExpected; // content after writing "XY"; null when opening must fail
    };
    const Row rows[] = {
        {ZrFileStream::READ_ONLY, false, nullptr},
        {ZrFileStream::WRITE_ONLY, false, "XY"},
        {ZrFileStream::WRITE_ONLY, true, "XY"},
        {ZrFileStream::READ_WRITE, false, "XY"},
        {ZrFileStream::READ_WRITE, true, "XYcdef"},
        {ZrFileStream::READ_WRITE_TRUNK, true, "XY"},
        {ZrFileStream::APPEND, false, "XY"},
        {ZrFileStream::APPEND, true, "abcdefXY"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index);
        std::string name = "mode" + std::to_string(index++) + ".bin";
        if (row.bExisting)
            WriteFile(Work() / name, "abcdef");
        std::u16string path = u"disk:\\" + std::u16string(name.begin(), name.end());
        ZrFileStream stream(ZrPath(path.c_str()), row.uMode);
        if (!row.pExpected) {
            EXPECT_FALSE(stream.IsOpened());
            EXPECT_EQ(stream.GetError(), u32(ZrFileStream::ERR_OPEN_ERROR));
            EXPECT_FALSE(std::filesystem::exists(Work() / name));
            continue;
        }
        ASSERT_TRUE(stream.IsOpened());
        EXPECT_EQ(stream.GetMode(), row.uMode);
        EXPECT_EQ(stream.Write("XY", 2), 2u);
        EXPECT_TRUE(stream.IsSuccess());
        EXPECT_TRUE(stream.Close());
        EXPECT_EQ(ReadFile(Work() / name), row.pExpected);
    }
}

TEST_F(FileStreamTest, AppendOnMissingFileStartsAtZero)
{
    ZrFileStream stream(ZrPath(u"log.txt"), ZrFileStream::APPEND);
    ASSERT_TRUE(stream.IsOpened());
    EXPECT_EQ(stream.GetPosition(), 0u);
    stream.Write("abc", 3);
    EXPECT_EQ(stream.GetPosition(), 3u);
    EXPECT_FALSE(stream.IsReadable());
    EXPECT_TRUE(stream.IsWritable());
}

TEST_F(FileStreamTest, ReadingToTheEndAndBeyondIsNoError)
{
    WriteFile(Work() / "ten.bin", "0123456789");
    ZrFileStream stream(ZrPath(u"ten.bin"), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(stream.IsOpened());
    EXPECT_EQ(stream.GetSize(), 10u);
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(buffer, 6), 6u);
    EXPECT_FALSE(stream.IsAtEnd());
    EXPECT_EQ(stream.Read(buffer, 4), 4u);
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_TRUE(stream.IsSuccess());
    ASSERT_TRUE(stream.Seek(-3, ZrStream::SEEK_ORIGIN_END));
    EXPECT_EQ(stream.Read(buffer, 16), 3u);
    EXPECT_EQ(std::memcmp(buffer, "789", 3), 0);
    EXPECT_TRUE(stream.IsSuccess());
}

TEST_F(FileStreamTest, WritingAReadOnlyStreamIsAModeViolation)
{
    WriteFile(Work() / "r.bin", "abc");
    ZrFileStream stream(ZrPath(u"r.bin"), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(stream.IsOpened());
    EXPECT_EQ(stream.Write("x", 1), 0u);
    EXPECT_EQ(stream.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
    EXPECT_EQ(ErrorText(stream), u"An open mode violation has been attempted");
    EXPECT_EQ(ReadFile(Work() / "r.bin"), "abc");

    ZrFileStream writer(ZrPath(u"w.bin"), ZrFileStream::WRITE_ONLY);
    char c;
    EXPECT_EQ(writer.Read(&c, 1), 0u);
    EXPECT_EQ(writer.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
}

TEST_F(FileStreamTest, AFailedOpenLeavesTheStreamClosed)
{
    ZrFileStream stream(ZrPath(u"missing.bin"), ZrFileStream::READ_ONLY);
    EXPECT_FALSE(stream.IsOpened());
    EXPECT_EQ(ErrorText(stream), u"A file could not be opened");
    // The first error sticks; the closed stream still answers as the table says.
    char c;
    EXPECT_EQ(stream.Read(&c, 1), 0u);
    EXPECT_EQ(stream.GetSize(), 0u);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_TRUE(stream.IsAtEnd());
    EXPECT_FALSE(stream.Seek(0, 0));
    EXPECT_EQ(stream.GetError(), u32(ZrFileStream::ERR_OPEN_ERROR));

    ZrFileStream closed;
    EXPECT_EQ(closed.GetSize(), 0u);
    EXPECT_EQ(closed.GetError(), u32(ZrStream::ERR_ACCESS_ERROR));
    EXPECT_TRUE(closed.Close());
    EXPECT_TRUE(closed.Close());
}

TEST_F(FileStreamTest, BadPathsAndModesDoNotOpen)
{
    ZrFileStream invalid(ZrPath::Invalid(), ZrFileStream::READ_ONLY);
    EXPECT_EQ(invalid.GetError(), u32(ZrFileStream::ERR_BAD_PATH_FORMAT));
    EXPECT_EQ(ErrorText(invalid), u"Bad path format");

    const u32 badModes[] = {0, 4, 5, 6, 8, 9, 11, 0xFFFFFFFF};
    for (u32 mode : badModes) {
        ZrFileStream stream(ZrPath(u"any.bin"), mode);
        EXPECT_FALSE(stream.IsOpened()) << mode;
        EXPECT_EQ(stream.GetError(), u32(ZrFileStream::ERR_OPEN_ERROR)) << mode;
    }
    EXPECT_FALSE(std::filesystem::exists(Work() / "any.bin"));

    std::filesystem::create_directories(Work() / "folder");
    ZrFileStream folder(ZrPath(u"folder"), ZrFileStream::READ_ONLY);
    EXPECT_FALSE(folder.IsOpened());
}

TEST_F(FileStreamTest, SeekBeforeTheStartFails)
{
    WriteFile(Work() / "s.bin", "abc");
    ZrFileStream stream(ZrPath(u"s.bin"), ZrFileStream::READ_WRITE);
    EXPECT_FALSE(stream.Seek(-1, ZrStream::SEEK_ORIGIN_BEGIN));
    EXPECT_EQ(stream.GetError(), u32(ZrStream::ERR_SEEK_ERROR));
    EXPECT_FALSE(stream.Seek(0, 3));
}

TEST_F(FileStreamTest, ReopeningClosesTheFirstFileAndKeepsThePath)
{
    WriteFile(Work() / "a.bin", "A");
    WriteFile(Work() / "b.bin", "BB");
    ZrFileStream stream(ZrPath(u"a.bin"), ZrFileStream::READ_ONLY);
    EXPECT_EQ(Text(stream.GetPath()), u"a.bin");
    ASSERT_TRUE(stream.Open(ZrPath(u"b.bin"), ZrFileStream::READ_ONLY));
    EXPECT_EQ(stream.GetSize(), 2u);
    EXPECT_EQ(Text(stream.GetPath()), u"b.bin");
    EXPECT_TRUE(stream.Flush());
    EXPECT_TRUE(stream.Close());
    EXPECT_FALSE(stream.IsOpened());
}

// Archive entries held in memory, standing in for the archive reader.
class MemoryArchives : public ZrFileSystem::Archives
{
public:
    class Entry : public ZrFileObject
    {
    public:
        explicit Entry(const std::string& data) : m_strData(data) {}
        u64 Read(void* buffer, u64 count) override
        {
            u64 n = std::min<u64>(count, m_strData.size() - m_uPosition);
            std::memcpy(buffer, m_strData.data() + m_uPosition, n);
            m_uPosition += n;
            return n;
        }
        u64 Write(const void*, u64) override { return 0; }
        u64 GetSize() override { return m_strData.size(); }
        u64 GetPosition() override { return m_uPosition; }
        bool Seek(i64 offset, u32 origin) override
        {
            i64 base = origin == 0 ? 0 : origin == 1 ? i64(m_uPosition) : i64(m_strData.size());
            if (origin > 2 || base + offset < 0)
                return false;
            m_uPosition = u64(base + offset);
            return true;
        }
        bool Flush() override { return false; }
        bool Close() override { return true; }
        bool IsAtEnd() override { return m_uPosition >= m_strData.size(); }

    private:
        std::string m_strData;
        u64 m_uPosition = 0;
    };

    bool Mount(const ZrPath&, const ZrPath& mainArchive, const ZrPath&) override
    {
        return Key(mainArchive) == u"DATA%1.ZR";
    }
    void Unmount() override {}
    bool EntryExists(const ZrPath& path, u32 kind) override
    {
        std::u16string key = Key(path);
        if (kind == ZrFileSystem::ARCHIVE_FILE)
            return m_kFiles.count(key) != 0;
        if (!key.empty() && key.back() == u'\\')
            key.pop_back();
        return m_kFolders.count(key) != 0;
    }
    ZrFileObject* OpenFile(const ZrPath& path) override
    {
        auto found = m_kFiles.find(Key(path));
        return found == m_kFiles.end() ? nullptr : ZrFileObject::Create<Entry>(found->second);
    }
    bool GetFileStats(const ZrPath& path, ZrFileSystem::FileStats& stats) override
    {
        auto found = m_kFiles.find(Key(path));
        if (found == m_kFiles.end())
            return false;
        stats = {0, 0, found->second.size(), ZrFileSystem::KIND_FILE, 1};
        return true;
    }
    void FindFiles(const ZrPath& pattern, u32 kindMask, ZrFileSystem::FileFoundList& out) override
    {
        std::u16string folder = Key(pattern.GetDirectory());
        for (const auto& file : m_kFiles) {
            size_t cut = file.first.rfind(u'\\');
            if ((kindMask & 1) && file.first.substr(0, cut + 1) == folder) {
                ZrFileSystem::FileFound found{ZrPath(file.first.substr(cut + 1).c_str()), file.second.size(),
                                              ZrFileSystem::KIND_FILE, 1};
                if (found.m_kName.Match(pattern.GetFileName().CStr()))
                    out.PushBack(found);
            }
        }
    }

    // Keys are the paths as given, upper-cased; enough for these tests.
    static std::u16string Key(const ZrPath& path)
    {
        std::u16string key(path.CStr(), path.Length());
        for (char16_t& c : key)
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
        return key;
    }

    std::map<std::u16string, std::string> m_kFiles;
    std::map<std::u16string, int> m_kFolders;
};

// The file system forgets a test's archives before they go: the fixture's end unmounts what is registered.
struct ArchivesScope
{
    explicit ArchivesScope(ZrFileSystem::Archives* archives) { ZrFileSystem::SetArchives(archives); }
    ~ArchivesScope() { ZrFileSystem::SetArchives(nullptr); }
};

TEST_F(FileStreamTest, ADirectoryIsAnArchiveFolderOrADiskFolderButNeverAPackedFile)
{
    MemoryArchives archives;
    archives.m_kFiles[MemoryArchives::Key(ZrPath(u"Packed\\Only.txt"))] = "packed";
    archives.m_kFolders[MemoryArchives::Key(ZrPath(u"Packed"))] = 1;
    const ArchivesScope scope(&archives);
    std::filesystem::create_directories(Work() / "OnDisk");
    const struct
    {
        const char16_t* m_pPath;
        bool m_bDirectory;
    } cases[] = {{u"Packed", true}, {u"Packed\\Only.txt", false}, {u"OnDisk", true}, {u"Nowhere", false}};
    for (const auto& c : cases)
        EXPECT_EQ(ZrFileSystem::DirectoryExists(ZrPath(c.m_pPath)), c.m_bDirectory) << ZrToUtf8(ZrPath(c.m_pPath)).CStr();
}

TEST_F(FileStreamTest, ArchivesAnswerReadsAndWritesGoToTheDisk)
{
    MemoryArchives archives;
    archives.m_kFiles[MemoryArchives::Key(ZrPath(u"Packed\\Only.txt"))] = "packed";
    archives.m_kFiles[MemoryArchives::Key(ZrPath(u"Both.txt"))] = "archive copy";
    archives.m_kFolders[MemoryArchives::Key(ZrPath(u"Packed"))] = 1;
    const ArchivesScope scope(&archives);
    WriteFile(Work() / "Both.txt", "disk copy");

    ZrFileStream packed(ZrPath(u"Packed\\Only.txt"), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(packed.IsOpened());
    char buffer[32] = {};
    EXPECT_EQ(packed.Read(buffer, sizeof(buffer)), 6u);
    EXPECT_STREQ(buffer, "packed");
    EXPECT_TRUE(packed.IsSuccess());

    ZrFileStream both(ZrPath(u"Both.txt"), ZrFileStream::READ_ONLY);
    std::memset(buffer, 0, sizeof(buffer));
    both.Read(buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "archive copy");

    // Writing a file whose folder only the archives have creates the folder on disk first.
    ZrFileStream written(ZrPath(u"Packed\\Only.txt"), ZrFileStream::WRITE_ONLY);
    ASSERT_TRUE(written.IsOpened());
    written.Write("new", 3);
    written.Close();
    EXPECT_EQ(ReadFile(Work() / "Packed" / "Only.txt"), "new");
}

TEST_F(FileStreamTest, ArchivesAndDiskShareOneNameSpace)
{
    MemoryArchives archives;
    archives.m_kFiles[MemoryArchives::Key(ZrPath(u"dir\\both.txt"))] = "archive copy";
    archives.m_kFiles[MemoryArchives::Key(ZrPath(u"dir\\packed.txt"))] = "packed";
    const ArchivesScope scope(&archives);
    WriteFile(Work() / "dir" / "BOTH.TXT", "disk");
    WriteFile(Work() / "dir" / "loose.txt", "loose");

    ZrFileSystem::FileFoundList list;
    ASSERT_TRUE(ZrFileSystem::FindFiles(ZrPath(u"dir\\*.txt"), 1, list));
    std::map<std::u16string, u32> found;
    for (u32 i = 0; i < list.Count(); ++i)
        found[Text(list[i].m_kName)] = list[i].m_uInArchive;
    // The name in both is listed once, as the disk's entry.
    const std::map<std::u16string, u32> expected = {{u"BOTH.TXT", 0}, {u"loose.txt", 0}, {u"PACKED.TXT", 1}};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(list.Count(), 3u);

    ZrFileSystem::FileStats stats = {};
    ASSERT_TRUE(ZrFileSystem::GetFileStats(ZrPath(u"dir\\packed.txt"), stats));
    EXPECT_EQ(stats.m_uInArchive, 1u);
    EXPECT_EQ(stats.m_uSize, 6u);
    EXPECT_TRUE(ZrFileSystem::ExistFile(ZrPath(u"dir\\packed.txt")));
    EXPECT_FALSE(ZrFileSystem::FileExistsOnDisk(ZrPath(u"dir\\packed.txt")));

    EXPECT_TRUE(ZrFileSystem::Mount(ZrPath(u"data%1.zr"), ZrPath(u"./additional_archives.zr"), ZrPath(u".\\")));
    EXPECT_EQ(ZrFileSystem::GetMountState(), u32(ZrFileSystem::MOUNT_MOUNTED));
    EXPECT_FALSE(ZrFileSystem::Mount(ZrPath(u"other.zr"), ZrPath(u"./additional_archives.zr"), ZrPath(u".\\")));
    EXPECT_EQ(ZrFileSystem::GetMountState(), u32(ZrFileSystem::MOUNT_FAILED));
}
} // namespace
