// CompactFileSystem tests: archives packed by ZrArchiveWriter mounted, read back, merged, rejected and failed loads.
#include "io/CompactFileSystem.h"

#include "core/ZrThreadSystem.h"
#include "io/IoCohordinator.h"
#include "io/ZrArchiveToc.h"
#include "io/ZrArchiveWriter.h"
#include "io/ZrFileStream.h"
#include "io/ZrMemStream.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct FileSpec
{
    const char16_t* name;
    std::string content;
    bool inBlocks;
};

std::string Pattern(u32 size, u32 seed)
{
    std::string text(size, '\0');
    u32 state = seed * 2654435761u + 1;
    for (u32 i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        // Runs of repeated letters so LZ4 has something to pack, with noise so some pages stay stored.
        text[i] = (i / 7) % 3 == 0 ? char(state >> 24) : char('a' + (i / 13) % 26);
    }
    return text;
}

ZrArchiveWriter::Options SmallOptions(u32 partSize = 0, u32 pages = 4)
{
    ZrArchiveWriter::Options options;
    options.m_uUnit = 64;
    options.m_uBlockSize = 1024;
    options.m_uPagesPerBlock = pages;
    options.m_uPartSize = partSize;
    return options;
}

std::vector<u8> Pack(const ZrArchiveWriter::Options& options, const std::vector<FileSpec>& files,
                     const std::vector<const char16_t*>& folders = {})
{
    ZrArchiveWriter writer(options);
    EXPECT_TRUE(writer.IsValid());
    for (const char16_t* folder : folders)
        EXPECT_TRUE(writer.AddDirectory(folder));
    for (const FileSpec& file : files)
        EXPECT_TRUE(writer.AddFile(file.name, file.content.data(), u32(file.content.size()), file.inBlocks));
    EXPECT_TRUE(writer.Build());
    return std::vector<u8>(writer.GetImage(), writer.GetImage() + writer.GetImageSize());
}

u32 Get32(const std::vector<u8>& image, size_t at)
{
    u32 value;
    std::memcpy(&value, image.data() + at, 4);
    return value;
}
void Put32(std::vector<u8>& image, size_t at, u32 value)
{
    std::memcpy(image.data() + at, &value, 4);
}

ZrArchiveFooter FooterOf(const std::vector<u8>& image)
{
    ZrArchiveFooter footer;
    footer.Read(image.data() + image.size() - 52);
    return footer;
}

class CompactFileSystemTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ASSERT_TRUE(m_kThreads.Start());
        CompactFileSystem::Register();
        CompactFileSystem::SetIoSettings(64 * 1024, 2);
        s_uNotices = 0;
        ZrLogger::s_pErrorCallback = [](const char16_t*, void*) { ++s_uNotices; };
    }
    void TearDown() override
    {
        ZrLogger::s_pErrorCallback = nullptr;
        ZrFileSystem::ShutdownDrives();
        CompactFileSystem::SetIoSettings(134217728, 2);
        m_kThreads.Stop();
        ZrTempFolderFixture::TearDown();
    }

    ZrTestThreadSystemScope m_kThreads;

    ZrPath At(const char* name) const { return ZrPath(ZrString16(Program(Work() / name).c_str())); }
    ZrPath Under(const char16_t* name) const
    {
        return ZrPath(ZrString16((Program(Work()) + u"\\" + name).c_str()));
    }
    ZrPath Root() const { return ZrPath(ZrString16((Program(Work()) + u"\\").c_str())); }

    void Save(const char* name, const std::vector<u8>& image, u32 partSize = 0)
    {
        ASSERT_TRUE(ZrArchiveWriter::WriteImage(At(name), image.data(), u32(image.size()), partSize));
    }

    bool MountMain(const char* name)
    {
        return ZrFileSystem::Mount(At(name), At("additional_archives.zr"), Root());
    }

    // The whole file as the file system reads it; "<missing>" when it does not open.
    std::string ReadAll(const char16_t* name, u64 ask = ~0ull)
    {
        ZrFileStream stream(Under(name), ZrFileStream::READ_ONLY);
        if (!stream.IsOpened())
            return "<missing>";
        std::string out(size_t(stream.GetSize()), '\0');
        u64 want = ask == ~0ull ? out.size() : ask;
        std::string buffer(size_t(want) + 16, '\0');
        u64 got = stream.Read(buffer.data(), want);
        return buffer.substr(0, size_t(got));
    }

    static u32 s_uNotices;
};
u32 CompactFileSystemTest::s_uNotices = 0;

//-----------------------------------------------------------------------------
// Reading
//-----------------------------------------------------------------------------

TEST_F(CompactFileSystemTest, FilesReadBackByteExact)
{
    std::vector<FileSpec> files = {
        {u"raw.txt", "raw bytes, read straight from the archive file", false},
        {u"one.bin", Pattern(300, 1), true},
        {u"folder\\cross.bin", Pattern(2500, 2), true}, // spans three blocks
        {u"folder\\empty.bin", "", true},
        {u"folder\\Mixed.Case", Pattern(700, 3), true},
        {u"emptyraw.txt", "", false},
    };
    Save("data.zr", Pack(SmallOptions(), files, {u"folder"}));
    ASSERT_TRUE(MountMain("data.zr"));
    for (const FileSpec& file : files)
        EXPECT_EQ(ReadAll(file.name), file.content) << ZrString8().FromUtf16(ZrConstString16(file.name)).CStr();
    EXPECT_EQ(ReadAll(u"FOLDER\\mixed.case"), files[4].content);
    EXPECT_EQ(ReadAll(u"absent.txt"), "<missing>");
    EXPECT_EQ(ReadAll(u"folder"), "<missing>");
}

TEST_F(CompactFileSystemTest, DefaultOptionsKeepCompressiblePagesPacked)
{
    // Text that packs a few times over, then a long run of zeros that packs far below one unit per page, then text
    // again: every kind of page must stay packed and read back the same.
    std::string text;
    for (u32 i = 0; text.size() < 600000; ++i)
        text += "Matchday " + std::to_string(i % 38) + ": the home side pressed high, the keeper cleared long.\n";
    std::string content = text + std::string(300000, '\0') + text.substr(0, 200000);
    ZrArchiveWriter::Options defaults;
    std::vector<FileSpec> files = {{u"data\\season.txt", content, true}, {u"tail.bin", Pattern(5000, 4), true}};
    std::vector<u8> image = Pack(defaults, files, {u"data"});
    EXPECT_LT(image.size(), content.size() / 4);
    Save("data.zr", image);
    ASSERT_TRUE(MountMain("data.zr"));
    for (const FileSpec& file : files)
        EXPECT_TRUE(ReadAll(file.name) == file.content) << ZrString8().FromUtf16(ZrConstString16(file.name)).CStr();
}

TEST_F(CompactFileSystemTest, TheWriterRefusesNamesThatMatchWithoutCase)
{
    struct Row
    {
        std::vector<const char16_t*> folders;
        std::vector<const char16_t*> files;
        const char* clash; // "first|second", or null when the tree packs
    } rows[] = {
        {{}, {u"a.txt", u"A.txt"}, "a.txt|A.txt"},
        {{u"d", u"D"}, {u"d\\x", u"D\\X"}, "d\\x|D\\X"},
        {{u"F"}, {u"f"}, "F|f"},
        {{u"d", u"D"}, {u"d\\x", u"D\\y"}, nullptr}, // equal folders are one entry
        {{}, {u"a.txt", u"a.txt.bak", u"b.txt"}, nullptr},
    };
    for (const Row& row : rows) {
        ZrArchiveWriter writer(SmallOptions());
        for (const char16_t* folder : row.folders)
            ASSERT_TRUE(writer.AddDirectory(folder));
        for (const char16_t* file : row.files)
            ASSERT_TRUE(writer.AddFile(file, "x", 1, true));
        ZrString16 first, second;
        bool clash = writer.FindNameClash(first, second);
        EXPECT_EQ(clash, row.clash != nullptr) << (row.clash ? row.clash : "no clash");
        EXPECT_EQ(writer.Build(), row.clash == nullptr) << (row.clash ? row.clash : "no clash");
        if (!row.clash || !clash)
            continue;
        std::string names = std::string(ZrString8().FromUtf16(first).CStr()) + "|" + ZrString8().FromUtf16(second).CStr();
        EXPECT_EQ(names, row.clash);
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, "name one entry"), 1) << row.clash;
        ForgetLogged();
    }
}

TEST_F(CompactFileSystemTest, ReadsAreClampedAndSeeksCanStartAnywhere)
{
    std::string content = Pattern(3000, 9);
    Save("data.zr", Pack(SmallOptions(), {{u"big.bin", content, true}, {u"raw.bin", content, false}}));
    ASSERT_TRUE(MountMain("data.zr"));
    for (const char16_t* name : {u"big.bin", u"raw.bin"}) {
        ZrFileStream stream(Under(name), ZrFileStream::READ_ONLY);
        ASSERT_TRUE(stream.IsOpened());
        std::string buffer(4000, '\0');
        struct Row
        {
            i64 at;
            u64 ask;
            u64 expected;
        } rows[] = {{1000, 100, 100}, {1020, 10, 10}, {0, 3000, 3000}, {2990, 100, 10}, {2047, 2, 2}};
        for (const Row& row : rows) {
            ASSERT_TRUE(stream.Seek(row.at, ZrStream::SEEK_ORIGIN_BEGIN));
            EXPECT_EQ(stream.Read(buffer.data(), row.ask), row.expected) << row.at;
            EXPECT_EQ(buffer.substr(0, size_t(row.expected)), content.substr(size_t(row.at), size_t(row.expected)));
        }
    }
}

TEST_F(CompactFileSystemTest, FilesStaySafeAfterTheUnmount)
{
    Save("data.zr", Pack(SmallOptions(), {{u"raw.bin", "raw bytes", false}, {u"blocks.bin", Pattern(3000, 4), true}}));
    ASSERT_TRUE(MountMain("data.zr"));
    ZrFileStream raw(Under(u"raw.bin"), ZrFileStream::READ_ONLY);
    ZrFileStream blocks(Under(u"blocks.bin"), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(raw.IsOpened());
    ASSERT_TRUE(blocks.IsOpened());
    ZrFileSystem::ShutdownDrives();
    char buffer[3000];
    EXPECT_EQ(raw.Read(buffer, 100), 9u);
    EXPECT_EQ(std::string(buffer, 9), "raw bytes");
    // The first block was loaded at the open; the later ones can no longer come.
    EXPECT_LE(blocks.Read(buffer, 3000), 3000u);
}

TEST_F(CompactFileSystemTest, QueriesSeeFilesAndFolders)
{
    Save("data.zr", Pack(SmallOptions(), {{u"a\\one.txt", "1", true}, {u"a\\two.txt", "22", false},
                                          {u"a\\b\\deep.txt", "333", true}, {u"top.txt", "4444", false}},
                         {u"a", u"a\\b"}));
    ASSERT_TRUE(MountMain("data.zr"));
    EXPECT_TRUE(ZrFileSystem::ExistFile(At("a\\one.txt")));
    EXPECT_FALSE(ZrFileSystem::ExistFile(At("a\\three.txt")));
    CompactFileSystem* archives = CompactFileSystem::GetInstance();
    EXPECT_TRUE(archives->EntryExists(At("a\\b\\"), ZrFileSystem::ARCHIVE_DIRECTORY));
    EXPECT_FALSE(archives->EntryExists(At("a\\b"), ZrFileSystem::ARCHIVE_FILE));

    ZrFileSystem::FileStats stats = {};
    ASSERT_TRUE(archives->GetFileStats(At("top.txt"), stats));
    EXPECT_EQ(stats.m_uSize, 4u);
    EXPECT_EQ(stats.m_uKind, u32(ZrFileSystem::KIND_FILE));
    EXPECT_EQ(stats.m_uInArchive, 1u);
    ASSERT_TRUE(archives->GetFileStats(At("a"), stats));
    EXPECT_EQ(stats.m_uKind, u32(ZrFileSystem::KIND_DIRECTORY));

    struct Row
    {
        const char* pattern;
        u32 mask;
        u32 count;
    } rows[] = {{"a\\*", 3, 3}, {"a\\*", 1, 2}, {"a\\*", 2, 1}, {"a\\t*", 1, 1}, {"a\\b\\*", 3, 1}, {"*", 3, 2}};
    for (const Row& row : rows) {
        ZrFileSystem::FileFoundList found;
        archives->FindFiles(At(row.pattern), row.mask, found);
        EXPECT_EQ(found.Count(), row.count) << row.pattern << " " << row.mask;
    }
}

//-----------------------------------------------------------------------------
// Split and further archives
//-----------------------------------------------------------------------------

TEST_F(CompactFileSystemTest, SplitArchivesMergeAndMissingOnesAreSkipped)
{
    const u32 part = 512;
    std::string list = "<archives><archive file=\"" + (Work() / "extra%1.zr").string() +
                       "\"/><archive file=\"" + (Work() / "missing%1.zr").string() + "\"/></archives>";
    std::vector<FileSpec> mainFiles = {{u"additional_archives.zr", list, false},
                                       {u"shared\\m.bin", Pattern(1800, 4), true},
                                       {u"m.raw", Pattern(900, 5), false}};
    std::vector<FileSpec> extraFiles = {{u"shared\\e.bin", Pattern(2200, 6), true}, {u"e.raw", Pattern(1300, 7), false}};
    Save("data%1.zr", Pack(SmallOptions(part), mainFiles, {u"shared"}), part);
    Save("extra%1.zr", Pack(SmallOptions(part), extraFiles, {u"shared"}), part);
    ASSERT_TRUE(std::filesystem::exists(Work() / "data0002.zr"));
    ASSERT_TRUE(std::filesystem::exists(Work() / "extra0001.zr"));

    ASSERT_TRUE(MountMain("data%1.zr"));
    for (const auto* files : {&mainFiles, &extraFiles})
        for (const FileSpec& file : *files)
            EXPECT_EQ(ReadAll(file.name), file.content);
    ZrFileSystem::FileFoundList found;
    CompactFileSystem::GetInstance()->FindFiles(At("shared\\*"), 1, found);
    EXPECT_EQ(found.Count(), 2u);
    EXPECT_EQ(s_uNotices, 0u);
}

TEST_F(CompactFileSystemTest, BlocksInsideAPartAndAcrossPartsReadTheSame)
{
    // Noise stays stored, so each block (about 1 KB) crosses every 512-byte part, some of the 4096-byte parts and
    // none of a single file: blocks decoded where they lie in a part and blocks read across parts both come back.
    std::string noise(9000, '\0');
    u32 state = 77;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = char(state >> 24);
    }
    const struct
    {
        const char* name;
        u32 partSize;
    } rows[] = {{"single.zr", 0}, {"small%1.zr", 512}, {"large%1.zr", 4096}};
    for (const auto& row : rows) {
        Save(row.name, Pack(SmallOptions(row.partSize), {{u"noise.bin", noise, true}}), row.partSize);
        ZrFileSystem::ShutdownDrives();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(MountMain(row.name)) << row.name;
        EXPECT_EQ(ReadAll(u"noise.bin"), noise) << row.name;
        // From the middle of a block to the middle of a later one.
        ZrFileStream stream(Under(u"noise.bin"), ZrFileStream::READ_ONLY);
        ASSERT_TRUE(stream.Seek(1500, 0)) << row.name;
        std::string middle(3000, '\0');
        EXPECT_EQ(stream.Read(middle.data(), middle.size()), middle.size()) << row.name;
        EXPECT_EQ(middle, noise.substr(1500, 3000)) << row.name;
    }
    EXPECT_EQ(s_uNotices, 0u);
}

TEST_F(CompactFileSystemTest, MergeRules)
{
    const u32 part = 512;
    struct Row
    {
        const char* name;
        std::vector<FileSpec> extra;
        ZrArchiveWriter::Options options;
        bool mounts;
        const char* message;
    } rows[] = {
        {"same folder", {{u"x.bin", "x", true}}, SmallOptions(part), true, nullptr},
        {"same file name", {{u"shared\\m.bin", "again", true}}, SmallOptions(part), false, "Files TOC seems corrupt"},
        {"other block size", {{u"x.bin", "x", true}}, SmallOptions(part, 2), false, "Not compatible archive format"},
    };
    for (const Row& row : rows) {
        std::string list = "<archives><archive file=\"" + (Work() / "extra%1.zr").string() + "\"/></archives>";
        Save("data%1.zr", Pack(SmallOptions(part), {{u"additional_archives.zr", list, false},
                                                   {u"shared\\m.bin", "m", true}}, {u"shared"}), part);
        Save("extra%1.zr", Pack(row.options, row.extra, {u"shared"}), part);
        EXPECT_EQ(MountMain("data%1.zr"), row.mounts) << row.name;
        if (row.message) {
            EXPECT_EQ(CountLogged(ZrLogger::ERROR, row.message), 1) << row.name;
        }
        ZrFileSystem::ShutdownDrives();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ForgetLogged();
    }

    // A further archive must be split.
    Save("plain.zr", Pack(SmallOptions(), {{u"p.bin", "p", true}}));
    std::string list = "<archives><archive file=\"" + (Work() / "plain.zr").string() + "\"/></archives>";
    Save("data%1.zr", Pack(SmallOptions(part), {{u"additional_archives.zr", list, false}}), part);
    EXPECT_FALSE(MountMain("data%1.zr"));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "only if all the archives are fractioned"), 1);
}

TEST_F(CompactFileSystemTest, AMissingMainArchiveFailsTheMount)
{
    EXPECT_FALSE(MountMain("nothing.zr"));
    EXPECT_FALSE(MountMain("nothing%1.zr"));
    EXPECT_EQ(ZrFileSystem::GetMountState(), u32(ZrFileSystem::MOUNT_FAILED));
}

//-----------------------------------------------------------------------------
// Rejections
//-----------------------------------------------------------------------------

TEST_F(CompactFileSystemTest, CorruptArchivesAreRejectedWithTheirMessage)
{
    std::vector<u8> good = Pack(SmallOptions(), {{u"a.bin", "raw", false}, {u"b.bin", Pattern(1500, 8), true}});
    ZrArchiveFooter footer = FooterOf(good);
    size_t files = size_t(footer.m_uTocOffset + footer.m_uBlocksTocSize);
    u32 entries = footer.m_uBlocksTocSize / 4;
    using Edit = void (*)(std::vector<u8>&, const ZrArchiveFooter&, size_t, u32);
    struct Row
    {
        const char* name;
        Edit edit;
        const char* message;
    } rows[] = {
        {"end marker", [](std::vector<u8>& i, const ZrArchiveFooter&, size_t, u32) { Put32(i, i.size() - 4, 0xFFFFFFFE); },
         "Unsupported data format"},
        {"magic", [](std::vector<u8>& i, const ZrArchiveFooter&, size_t, u32) { Put32(i, i.size() - 52 + 16, 0x5A723031); },
         "Footer seems corrupt"},
        {"flag bits 24-27", [](std::vector<u8>& i, const ZrArchiveFooter& f, size_t, u32) {
             Put32(i, i.size() - 52 + 20, f.m_uFlags | 0x01000000); }, "Footer seems corrupt"},
        {"zero unit", [](std::vector<u8>& i, const ZrArchiveFooter&, size_t, u32) { Put32(i, i.size() - 52 + 24, 0); },
         "Footer seems corrupt"},
        {"part size on a plain path", [](std::vector<u8>& i, const ZrArchiveFooter&, size_t, u32) {
             Put32(i, i.size() - 52 + 32, 64); }, "Footer seems corrupt"},
        {"first name offset 24", [](std::vector<u8>& i, const ZrArchiveFooter&, size_t at, u32) { Put32(i, at + 12, 24); },
         "Error reading TOC"},
        {"raw offset at the table", [](std::vector<u8>& i, const ZrArchiveFooter& f, size_t at, u32) {
             Put32(i, at, u32(f.m_uTocOffset)); }, "Files TOC seems corrupt"},
        {"first block + count = entries", [](std::vector<u8>& i, const ZrArchiveFooter&, size_t at, u32 n) {
             Put32(i, at + 16, (n - 2) | 2u << 16); }, "Files TOC seems corrupt"},
        {"name outside the table", [](std::vector<u8>& i, const ZrArchiveFooter&, size_t at, u32) {
             Put32(i, at + 16 + 12, 0x10000); }, "Files TOC seems corrupt"},
        {"blocks not increasing", [](std::vector<u8>& i, const ZrArchiveFooter& f, size_t, u32) {
             Put32(i, size_t(f.m_uTocOffset) + 4, Get32(i, size_t(f.m_uTocOffset))); }, "Blocks TOC seems corrupt"},
    };
    for (const Row& row : rows) {
        std::vector<u8> image = good;
        row.edit(image, footer, files, entries);
        ZrMemStream memory(image.data(), image.size());
        ZrArchiveToc toc;
        ZrArchiveToc::EStatus status = toc.AddArchive(memory, false, 1);
        ASSERT_NE(status, ZrArchiveToc::STATUS_OK) << row.name;
        EXPECT_NE(std::string(ZrArchiveToc::GetMessage(status)).find(row.message), std::string::npos) << row.name;
        EXPECT_EQ(toc.GetNameCount(), 0u);
    }

    // Through the mount: one log line, one notice, nothing mounted.
    std::vector<u8> image = good;
    Put32(image, files + 12, 24);
    Save("bad.zr", image);
    EXPECT_FALSE(MountMain("bad.zr"));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CompactFileSystem: Error reading TOC"), 1);
    EXPECT_EQ(s_uNotices, 1u);
    EXPECT_FALSE(ZrFileSystem::ExistFile(At("a.bin")));
}

TEST_F(CompactFileSystemTest, AFailedCoordinatorSetUpLogsOneLineWithItsReason)
{
    // Method 3 passes the table checks and is refused by the coordinator alone.
    std::vector<u8> image = Pack(SmallOptions(), {{u"b.bin", Pattern(1500, 8), true}});
    size_t flags = image.size() - 52 + 20;
    Put32(image, flags, (Get32(image, flags) & 0x0FFFFFFF) | 3u << 28);
    Save("method.zr", image);
    ForgetLogged();
    EXPECT_FALSE(MountMain("method.zr"));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CompactFileSystem:"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Unable to initialize the IO cohordinator: unknown block method 3"), 1);
}

TEST_F(CompactFileSystemTest, TableEdgeCases)
{
    // A blocks table of only the end marker takes a block entry with first block 0 and count 0.
    std::vector<u8> image = Pack(SmallOptions(), {{u"empty.bin", "", true}});
    ZrArchiveFooter footer = FooterOf(image);
    EXPECT_EQ(footer.m_uBlocksTocSize, 4u);
    ZrMemStream memory(image.data(), image.size());
    ZrArchiveToc toc;
    EXPECT_EQ(toc.AddArchive(memory, false, 1), ZrArchiveToc::STATUS_OK);
    EXPECT_NE(toc.Find(u"EMPTY.bin", 9), nullptr);

    // Two equal folders in one table are one entry; a folder and a file of one name are not allowed.
    std::vector<u8> folders = Pack(SmallOptions(), {}, {u"f", u"f"});
    ZrMemStream folderMemory(folders.data(), folders.size());
    ZrArchiveToc folderToc;
    EXPECT_EQ(folderToc.AddArchive(folderMemory, false, 1), ZrArchiveToc::STATUS_OK);
    EXPECT_EQ(folderToc.GetNameCount(), 1u);
    // The writer refuses to pack such a pair, so the folder's name is changed in the image.
    std::vector<u8> clash = Pack(SmallOptions(), {{u"f", "x", false}}, {u"g"});
    const u8 folderName[] = {'g', 0, 0, 0};
    auto at = std::search(clash.begin(), clash.end(), folderName, folderName + 4);
    ASSERT_NE(at, clash.end());
    *at = 'F';
    ZrMemStream clashMemory(clash.data(), clash.size());
    ZrArchiveToc clashToc;
    EXPECT_EQ(clashToc.AddArchive(clashMemory, false, 1), ZrArchiveToc::STATUS_FILES_TOC_CORRUPT);
}

//-----------------------------------------------------------------------------
// Block cache
//-----------------------------------------------------------------------------

TEST_F(CompactFileSystemTest, TwoReadersOfOneBlockCauseOneLoad)
{
    Save("data.zr", Pack(SmallOptions(), {{u"a.bin", Pattern(200, 1), true}, {u"b.bin", Pattern(300, 2), true}}));
    ASSERT_TRUE(MountMain("data.zr"));
    IoCohordinator* cohordinator = CompactFileSystem::GetInstance()->GetCohordinator();
    ASSERT_NE(cohordinator, nullptr);
    u32 before = cohordinator->GetLoadCount();
    ZrFileStream a(At("a.bin"), ZrFileStream::READ_ONLY);
    ZrFileStream b(At("b.bin"), ZrFileStream::READ_ONLY);
    std::string bufferA(200, '\0'), bufferB(300, '\0');
    EXPECT_EQ(b.Read(bufferB.data(), 300), 300u);
    EXPECT_EQ(a.Read(bufferA.data(), 200), 200u);
    EXPECT_EQ(bufferA, Pattern(200, 1));
    EXPECT_EQ(bufferB, Pattern(300, 2));
    EXPECT_EQ(cohordinator->GetLoadCount() - before, 1u);
}

TEST_F(CompactFileSystemTest, ManyBlocksThroughASmallCacheFromSeveralThreads)
{
    // Two slots for 40 blocks: every read evicts, and four threads share the coordinator.
    CompactFileSystem::SetIoSettings(1, 2);
    std::vector<FileSpec> files;
    std::vector<std::u16string> names;
    for (u32 i = 0; i < 8; ++i)
        names.push_back(u"f" + std::u16string(1, char16_t(u'0' + i)) + u".bin");
    for (u32 i = 0; i < 8; ++i)
        files.push_back({names[i].c_str(), Pattern(5000 + 37 * i, 20 + i), true});
    Save("data.zr", Pack(SmallOptions(), files));
    ASSERT_TRUE(MountMain("data.zr"));
    EXPECT_EQ(CompactFileSystem::GetInstance()->GetCohordinator()->GetSlotCount(), 2u);
    std::vector<std::thread> threads;
    std::atomic<u32> good{0};
    for (u32 t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (u32 round = 0; round < 5; ++round) {
                const FileSpec& file = files[(t * 3 + round) % files.size()];
                ZrFileStream stream(Under(file.name), ZrFileStream::READ_ONLY);
                std::string buffer(file.content.size(), '\0');
                if (stream.Read(buffer.data(), buffer.size()) == buffer.size() && buffer == file.content)
                    ++good;
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(good.load(), 20u);
}

TEST_F(CompactFileSystemTest, OnePagePerBlockNeedsNoJob)
{
    Save("data.zr", Pack(SmallOptions(0, 1), {{u"a.bin", Pattern(2100, 3), true}}));
    ASSERT_TRUE(MountMain("data.zr"));
    EXPECT_EQ(CompactFileSystem::GetInstance()->GetCohordinator()->GetJobCount(), 0u);
    EXPECT_EQ(ReadAll(u"a.bin"), Pattern(2100, 3));
}

TEST_F(CompactFileSystemTest, AFailedBlockLoadIsSeenByTheNextReaderToo)
{
    std::vector<u8> image = Pack(SmallOptions(), {{u"good.bin", Pattern(1024, 1), true}, {u"bad.bin", Pattern(1024, 2), true}});
    ZrArchiveFooter footer = FooterOf(image);
    // Block 1 (bad.bin's): its last page end no longer matches its length.
    u32 blockStart = Get32(image, size_t(footer.m_uTocOffset) + 4) * footer.m_uUnit;
    Put32(image, blockStart + 4 * 4, Get32(image, blockStart + 4 * 4) + 64);
    Save("data.zr", image);
    ASSERT_TRUE(MountMain("data.zr"));
    for (int reader = 0; reader < 2; ++reader)
        EXPECT_EQ(ReadAll(u"bad.bin"), "") << reader;
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CompactFileSystem: Invalid block header"), 2);
    EXPECT_EQ(ReadAll(u"good.bin"), Pattern(1024, 1));

    // A load that failed before the first read is that read's failure, not a reason to load again; the read after
    // it tries again.
    {
        ZrFileStream stream(Under(u"bad.bin"), ZrFileStream::READ_ONLY);
        ASSERT_TRUE(stream.IsOpened());
        for (int i = 0; i < 5000 && CountLogged(ZrLogger::ERROR, "CompactFileSystem: Invalid block header") < 3; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        char buffer[16];
        EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0u);
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CompactFileSystem: Invalid block header"), 3);
        EXPECT_EQ(stream.Read(buffer, sizeof(buffer)), 0u);
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CompactFileSystem: Invalid block header"), 4);
    }

    // Corrupt LZ4 data in a page fails the same way.
    std::vector<u8> lz = Pack(SmallOptions(), {{u"zeros.bin", std::string(1024, 'z'), true}});
    ZrArchiveFooter lzFooter = FooterOf(lz);
    u32 start = Get32(lz, size_t(lzFooter.m_uTocOffset)) * lzFooter.m_uUnit;
    u32 page0 = Get32(lz, start), page1 = Get32(lz, start + 4);
    ASSERT_LT(page1 - page0, 256u); // packed
    std::memset(lz.data() + start + page0, 0xFF, page1 - page0);
    Save("lz.zr", lz);
    ZrFileSystem::ShutdownDrives();
    ASSERT_TRUE(ZrFileSystem::InitDrives());
    ASSERT_TRUE(MountMain("lz.zr"));
    EXPECT_EQ(ReadAll(u"zeros.bin"), "");
    EXPECT_EQ(ReadAll(u"zeros.bin"), "");
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CompactFileSystem: Data block seems corrupt"), 2);
}
} // namespace
