// Tests of ZrFileSystem: drive resolution and its limits, case-insensitive names, folders, listings and save slots.
#include "io/ZrFileSystem.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDefinitionsLoader.h"
#include "io/ZrArchiveWriter.h"
#include "io/ZrFileStream.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/ZrPlatformFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{
class FileSystemTest : public ZrTempFolderFixture
{
protected:
    std::u16string Absolute(const char16_t* path)
    {
        ZrPath out;
        if (!ZrFileSystem::GetAbsolutePath(ZrPath(path), out))
            return u"<failed>";
        return Text(out);
    }

    std::vector<i32> Slots()
    {
        ZrFileSystem::SlotList list;
        EXPECT_TRUE(ZrFileSystem::ListUserDrives(list));
        std::vector<i32> slots;
        for (u32 i = 0; i < list.Count(); ++i)
            slots.push_back(list[i]);
        std::sort(slots.begin(), slots.end());
        return slots;
    }
};

TEST_F(FileSystemTest, DrivesResolveToTheirFolders)
{
    std::u16string work = Program(Work()) + u"\\";
    std::u16string data = Program(Data()) + u"\\";
    struct Row
    {
        const char16_t* pPath;
        std::u16string strExpected;
    };
    const Row rows[] = {
        {u"disk:\\a\\b.txt", work + u"a\\b.txt"},
        {u"DISK:/a/b.txt", work + u"a\\b.txt"},
        {u"relative\\x.txt", work + u"relative\\x.txt"},
        {u"disk:\\a\\..\\b\\.\\c", work + u"b\\c"},
        {u"installation:\\Settings\\", data + u"Zorvane\\Application\\Settings\\"},
        {u"cache:\\shader.cache", data + u"Temp\\shader.cache"},
        {u"user:\\save.sav", u"<failed>"},
        {u"disk:\\..\\outside", u"<failed>"},
        {u"disk:\\a\\..\\..\\outside", u"<failed>"},
        {u"installation:..\\x", u"<failed>"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Absolute(row.pPath), row.strExpected) << std::string(row.pPath, row.pPath + std::char_traits<char16_t>::length(row.pPath)).c_str();
    // The installation and cache folders are created on their first resolution.
    EXPECT_TRUE(std::filesystem::is_directory(Data() / "Zorvane" / "Application"));
    EXPECT_TRUE(std::filesystem::is_directory(Data() / "Temp"));
}

TEST_F(FileSystemTest, UnknownDriveNamesPassUnchanged)
{
    ZrPath path(u"C:\\Windows\\x.dll");
    EXPECT_TRUE(ZrFileSystem::ResolveDrive(path));
    EXPECT_EQ(Text(path), u"C:\\Windows\\x.dll");
    ZrPath climbing(u"cache:\\a\\..\\..\\x");
    EXPECT_FALSE(ZrFileSystem::ResolveDrive(climbing));
    ZrPath other(u"foo:\\bar");
    EXPECT_TRUE(ZrFileSystem::ResolveDrive(other));
    EXPECT_EQ(Text(other), u"foo:\\bar");

    int before = CountLogged(ZrLogger::ERROR, " \"user:\\\" not mounted.\n");
    ZrPath user(u"user:\\x");
    EXPECT_FALSE(ZrFileSystem::ResolveDrive(user));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, " \"user:\\\" not mounted.\n"), before + 1);
}

TEST_F(FileSystemTest, ValidDrives)
{
    struct Row
    {
        const char16_t* pPath;
        bool bValid;
    };
    const Row rows[] = {
        {u"a\\b", true}, {u"disk:\\", true}, {u"Installation:\\", true}, {u"cache:\\", true},
        {u"user:\\", false}, {u"C:\\", false}, {u"foo:\\", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrFileSystem::IsValidDrive(ZrPath(row.pPath)), row.bValid);
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(1));
    EXPECT_TRUE(ZrFileSystem::IsValidDrive(ZrPath(u"user:\\")));
}

TEST_F(FileSystemTest, SavePathsCannotClimbOutOfTheUserDrive)
{
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(2));
    WriteFile(Saves() / "Save3" / "career.sav", "other slot");
    int before = CountLogged(ZrLogger::ERROR, "leaves its drive");
    ZrFileStream escape(ZrPath(u"user:\\..\\Save3\\career.sav"), ZrFileStream::WRITE_ONLY);
    EXPECT_FALSE(escape.IsOpened());
    EXPECT_EQ(ReadFile(Saves() / "Save3" / "career.sav"), "other slot");
    EXPECT_FALSE(ZrFileSystem::DeleteFile(ZrPath(u"user:\\sub\\..\\..\\Save3\\career.sav")));
    EXPECT_TRUE(std::filesystem::exists(Saves() / "Save3" / "career.sav"));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "leaves its drive"), before + 2);

    // Relative paths against a current directory on the drive are held to the same root.
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(u"user:\\"), true));
    ZrPath current;
    ZrFileSystem::GetCurrentDir(current);
    EXPECT_EQ(Text(current), u"user:\\");
    EXPECT_FALSE(ZrFileSystem::ExistFile(ZrPath(u"..\\Save3\\career.sav")));
    ZrFileStream inside(ZrPath(u"sub\\..\\slot.sav"), ZrFileStream::WRITE_ONLY);
    EXPECT_TRUE(inside.IsOpened());
    inside.Close();
    EXPECT_TRUE(std::filesystem::exists(Saves() / "Save2" / "slot.sav"));
}

TEST_F(FileSystemTest, NamesAreFoundInAnyCase)
{
    WriteFile(Work() / "Data" / "Teams" / "Squad.XML", "<squad/>");
    ZrFileStream stream(ZrPath(u"disk:\\data\\TEAMS\\squad.xml"), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(stream.IsOpened());
    EXPECT_EQ(stream.GetSize(), 8u);
    EXPECT_TRUE(ZrFileSystem::ExistFile(ZrPath(u"DATA\\teams\\SQUAD.xml")));
    EXPECT_TRUE(ZrFileSystem::IsDirectory(ZrPath(u"data\\teams\\")));

    // A new file goes into the folder that exists in another case, not into a second folder.
    ZrFileStream created(ZrPath(u"data\\teams\\New.xml"), ZrFileStream::WRITE_ONLY);
    ASSERT_TRUE(created.IsOpened());
    created.Close();
    EXPECT_TRUE(std::filesystem::exists(Work() / "Data" / "Teams" / "New.xml"));
    EXPECT_FALSE(std::filesystem::exists(Work() / "data"));
    EXPECT_FALSE(ZrFileSystem::ExistFile(ZrPath(u"data\\teams\\Missing.xml")));
}

// A new file's folder is found however much of its path is written as stored: from the first component in another
// case on, each is looked up; a folder found in no case is never made by opening a file in it.
TEST_F(FileSystemTest, ANewFileGoesIntoItsFolderWhereverItsPathLeavesTheStoredCase)
{
    std::filesystem::create_directories(Work() / "Deep" / "Er" / "Est");
    WriteFile(Work() / "Deep" / "Plain", "file");
    struct Row
    {
        const char16_t* pGiven;
        const char* pStored; // relative to the work folder; null when the open must fail
    };
    const Row rows[] = {
        {u"Deep\\Er\\Est\\a.txt", "Deep/Er/Est/a.txt"},  {u"Deep\\Er\\EST\\b.txt", "Deep/Er/Est/b.txt"},
        {u"Deep\\er\\Est\\c.txt", "Deep/Er/Est/c.txt"},  {u"deep\\Er\\Est\\d.txt", "Deep/Er/Est/d.txt"},
        {u"DEEP\\ER\\EST\\e.txt", "Deep/Er/Est/e.txt"},  {u"Deep\\Er\\Missing\\f.txt", nullptr},
        {u"Deep\\Plain\\g.txt", nullptr},                {u"Deep\\PLAIN\\h.txt", nullptr},
        {u"Deep\\Er\\..\\Er\\Est\\i.txt", "Deep/Er/Est/i.txt"},
    };
    for (const Row& row : rows) {
        ZrFileStream created(ZrPath(row.pGiven), ZrFileStream::WRITE_ONLY);
        EXPECT_EQ(created.IsOpened(), row.pStored != nullptr) << std::filesystem::path(std::u16string(row.pGiven)).string();
        created.Close();
        if (row.pStored) {
            EXPECT_TRUE(std::filesystem::is_regular_file(Work() / row.pStored)) << row.pStored;
        }
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work() / "Deep" / "Er" / "Est"), {}), 6);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work()), {}), 1);
    EXPECT_FALSE(std::filesystem::exists(Work() / "Deep" / "Er" / "Missing"));
}

// Many new files in one folder (the parts of a split archive) are found in any case right after they are made, and
// so is a file another program adds meanwhile.
TEST_F(FileSystemTest, NewFilesAreFoundInAnyCaseAsTheyAreMade)
{
    for (int i = 0; i < 50; ++i) {
        const std::u16string name = u"Parts\\Part" + std::u16string(1, char16_t(u'A' + i % 26)) +
                                    std::u16string(1, char16_t(u'0' + i / 26)) + u".zr";
        std::filesystem::create_directories(Work() / "Parts");
        ZrFileStream created(ZrPath(name.c_str()), ZrFileStream::WRITE_ONLY);
        ASSERT_TRUE(created.IsOpened());
        created.Close();
        std::u16string upper = name;
        for (char16_t& c : upper)
            c = c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
        EXPECT_TRUE(ZrFileSystem::ExistFile(ZrPath(upper.c_str())));
        ZrFileStream again(ZrPath(upper.c_str()), ZrFileStream::WRITE_ONLY);
        EXPECT_TRUE(again.IsOpened());
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work() / "Parts"), {}), 50);
    WriteFile(Work() / "Parts" / "Outside.zr", "x");
    EXPECT_TRUE(ZrFileSystem::ExistFile(ZrPath(u"parts\\OUTSIDE.ZR")));
    ZrFileStream outside(ZrPath(u"parts\\outside.zr"), ZrFileStream::READ_ONLY);
    EXPECT_TRUE(outside.IsOpened());
}

// Each part of a split archive is a new file of one folder: writing the parts, and writing them again over the old
// ones, lists that folder a fixed number of times, not once per part.
TEST_F(FileSystemTest, ASplitArchiveListsItsFolderAFewTimesWhateverItsPartCount)
{
    constexpr u32 PARTS = 725;
    constexpr u32 PART_SIZE = 512;
    std::filesystem::create_directories(Work() / "Parts");
    const std::vector<u8> image(PARTS * PART_SIZE, 0x5A);
    for (int pass = 0; pass < 2; ++pass) {
        const u32 before = ZrPlatformGetFolderListingCount();
        ASSERT_TRUE(ZrArchiveWriter::WriteImage(ZrPath(u"Parts\\data%1.zr"), image.data(), u32(image.size()),
                                                PART_SIZE));
        EXPECT_LE(ZrPlatformGetFolderListingCount() - before, 2u) << pass;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Work() / "Parts"), {}), PARTS);
    }
}

// A FIFO or a device in a game file's place would block its reader for ever: it is refused at once, with one line.
TEST_F(FileSystemTest, FifosAndDevicesAreRefusedWithoutWaiting)
{
    ASSERT_EQ(std::system(("mkfifo '" + (Work() / "Main.zrdb").string() + "'").c_str()), 0);
    ZrFileStream read(ZrPath(u"Main.zrdb"), ZrFileStream::READ_ONLY);
    EXPECT_FALSE(read.IsOpened());
    ZrFileStream written(ZrPath(u"Main.zrdb"), ZrFileStream::WRITE_ONLY);
    EXPECT_FALSE(written.IsOpened());
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "The file \"Main.zrdb\" is not a regular file"), 2);
    EXPECT_EQ(ZrPlatformFileOpen(u"/dev/zero", ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING),
              ZR_PLATFORM_INVALID_FILE);
    EXPECT_TRUE(ZrPlatformIsSpecialFile(u"/dev/zero"));
    EXPECT_FALSE(ZrPlatformIsSpecialFile(u"/"));
}

TEST_F(FileSystemTest, NonAsciiNamesRoundTrip)
{
    const std::u16string name = u"\u00C9quipe \u00FC\U0001F600.xml";
    WriteFile(Work() / std::filesystem::path(name), "team");
    ZrFileSystem::FileFoundList list;
    ASSERT_TRUE(ZrFileSystem::FindFiles(ZrPath(u"*.xml"), 1, list));
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(Text(list[0].m_kName), name);
    ZrFileStream stream(ZrPath(name.c_str()), ZrFileStream::READ_ONLY);
    ASSERT_TRUE(stream.IsOpened());
    EXPECT_EQ(stream.GetSize(), 4u);
}

TEST_F(FileSystemTest, FoldersAreCreatedAndDeleted)
{
    EXPECT_FALSE(ZrFileSystem::CreateDirectory(ZrPath(u"a\\b\\c\\"), false));
    EXPECT_TRUE(ZrFileSystem::CreateDirectory(ZrPath(u"a\\b\\c\\"), true));
    EXPECT_TRUE(std::filesystem::is_directory(Work() / "a" / "b" / "c"));
    EXPECT_TRUE(ZrFileSystem::CreateDirectory(ZrPath(u"a\\b"), false));
    // An existing root is a folder already; a root of no drive cannot be made.
    EXPECT_TRUE(ZrFileSystem::CreateDirectory(ZrPath(u"\\"), true));
    EXPECT_TRUE(ZrFileSystem::IsDirectory(ZrPath(u"\\")));
    EXPECT_FALSE(ZrFileSystem::CreateDirectory(ZrPath(u"foo:\\"), true));

    WriteFile(Work() / "a" / "b" / "c" / "f.txt", "x");
    WriteFile(Work() / "a" / "g.txt", "y");
    EXPECT_FALSE(ZrFileSystem::DeleteDirectory(ZrPath(u"a"), false));
    EXPECT_FALSE(ZrFileSystem::DeleteFile(ZrPath(u"a\\g.txt\\")));
    EXPECT_TRUE(ZrFileSystem::DeleteFile(ZrPath(u"a\\g.txt")));
    EXPECT_FALSE(ZrFileSystem::DeleteFile(ZrPath(u"a\\b")));
    EXPECT_TRUE(ZrFileSystem::DeleteDirectory(ZrPath(u"a"), true));
    EXPECT_FALSE(std::filesystem::exists(Work() / "a"));
    EXPECT_FALSE(ZrFileSystem::DeleteDirectory(ZrPath(u"\\"), true));
}

TEST_F(FileSystemTest, ReplaceFileMovesAWholeFileOverItsTarget)
{
    WriteFile(Work() / "new.tmp", "new");
    WriteFile(Work() / "Old.xml", "old");
    std::filesystem::create_directories(Work() / "dir");
    // A folder is neither moved nor replaced; a missing source changes nothing.
    EXPECT_FALSE(ZrFileSystem::ReplaceFile(ZrPath(u"new.tmp"), ZrPath(u"dir")));
    EXPECT_FALSE(ZrFileSystem::ReplaceFile(ZrPath(u"dir"), ZrPath(u"Old.xml")));
    EXPECT_FALSE(ZrFileSystem::ReplaceFile(ZrPath(u"missing.tmp"), ZrPath(u"Old.xml")));
    EXPECT_FALSE(ZrFileSystem::ReplaceFile(ZrPath(u"new.tmp\\"), ZrPath(u"Old.xml")));
    EXPECT_EQ(ReadFile(Work() / "Old.xml"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(Work() / "dir"));
    // The target is found in another case, as every other disk call finds it.
    EXPECT_TRUE(ZrFileSystem::ReplaceFile(ZrPath(u"new.tmp"), ZrPath(u"old.xml")));
    EXPECT_EQ(ReadFile(Work() / "Old.xml"), "new");
    EXPECT_FALSE(std::filesystem::exists(Work() / "new.tmp"));
    EXPECT_FALSE(std::filesystem::exists(Work() / "old.xml"));
    WriteFile(Work() / "fresh.tmp", "fresh");
    EXPECT_TRUE(ZrFileSystem::ReplaceFile(ZrPath(u"fresh.tmp"), ZrPath(u"dir\\made.xml")));
    EXPECT_EQ(ReadFile(Work() / "dir" / "made.xml"), "fresh");
}

// Flushing a series answers false when any file cannot be flushed; the others are flushed and keep their bytes.
TEST_F(FileSystemTest, FlushingASeriesAnswersFalseWhenAnyFileCannotBeFlushed)
{
    std::vector<i64> handles;
    for (const char* name : {"a.tmp", "b.tmp", "c.tmp"}) {
        const std::u16string path = (Work() / name).u16string();
        const i64 file = ZrPlatformFileOpen(path.c_str(), ZR_PLATFORM_FILE_WRITE, ZR_PLATFORM_CREATE_ALWAYS);
        ASSERT_NE(file, ZR_PLATFORM_INVALID_FILE);
        ASSERT_EQ(ZrPlatformFileWrite(file, name, 5), 5u);
        handles.push_back(file);
    }
    EXPECT_TRUE(ZrPlatformFileFlushAll(nullptr, 0));
    EXPECT_TRUE(ZrPlatformFileFlushAll(handles.data(), u32(handles.size())));
    std::vector<i64> broken = {handles[0], ZR_PLATFORM_INVALID_FILE, handles[2]};
    EXPECT_FALSE(ZrPlatformFileFlushAll(broken.data(), u32(broken.size())));
    for (const i64 file : handles)
        EXPECT_TRUE(ZrPlatformFileClose(file));
    EXPECT_EQ(ReadFile(Work() / "c.tmp"), "c.tmp");
}

TEST_F(FileSystemTest, StatsOfFilesAndFolders)
{
    WriteFile(Work() / "s.bin", "12345");
    ZrFileSystem::FileStats stats = {};
    ASSERT_TRUE(ZrFileSystem::GetFileStats(ZrPath(u"s.bin"), stats));
    EXPECT_EQ(stats.m_uSize, 5u);
    EXPECT_EQ(stats.m_uKind, u32(ZrFileSystem::KIND_FILE));
    EXPECT_EQ(stats.m_uInArchive, 0u);
    EXPECT_GT(stats.m_uWriteTime, 1500000000u);
    ASSERT_TRUE(ZrFileSystem::GetFileStats(ZrPath(u"disk:\\"), stats));
    EXPECT_EQ(stats.m_uKind, u32(ZrFileSystem::KIND_DIRECTORY));
    EXPECT_FALSE(ZrFileSystem::GetFileStats(ZrPath(u"none.bin"), stats));
    EXPECT_TRUE(ZrFileSystem::FileExistsOnDisk(ZrPath(u"s.bin")));
    EXPECT_FALSE(ZrFileSystem::ExistFile(ZrPath(u"s.bin\\")));
}

TEST_F(FileSystemTest, FindFilesFiltersByPatternAndKind)
{
    WriteFile(Work() / "dir" / "one.txt", "1");
    WriteFile(Work() / "dir" / "two.TXT", "22");
    WriteFile(Work() / "dir" / "three.bin", "333");
    std::filesystem::create_directories(Work() / "dir" / "sub.txt");
    struct Row
    {
        const char16_t* pPattern;
        u32 uMask;
        std::vector<std::u16string> names;
    };
    const Row rows[] = {
        {u"dir\\*.txt", 1, {u"one.txt", u"two.TXT"}},
        {u"dir\\*.txt", 3, {u"one.txt", u"sub.txt", u"two.TXT"}},
        {u"dir\\*", 2, {u"sub.txt"}},
        {u"dir\\", 1, {u"one.txt", u"three.bin", u"two.TXT"}},
        {u"dir\\t??.*", 1, {u"two.TXT"}},
        {u"nowhere\\*", 3, {}},
    };
    for (const Row& row : rows) {
        ZrFileSystem::FileFoundList list;
        EXPECT_TRUE(ZrFileSystem::FindFiles(ZrPath(row.pPattern), row.uMask, list));
        std::vector<std::u16string> names;
        for (u32 i = 0; i < list.Count(); ++i)
            names.push_back(Text(list[i].m_kName));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, row.names);
    }
    ZrFileSystem::FileFoundList list;
    ZrFileSystem::FindFiles(ZrPath(u"dir\\three.bin"), 1, list);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list[0].m_uSize, 3u);
    EXPECT_EQ(list[0].m_uKind, u32(ZrFileSystem::KIND_FILE));
}

TEST_F(FileSystemTest, AFolderThatExistsButCannotBeListedFails)
{
    // Root lists folders without rights, so the folder that cannot be listed is a file where the folder should be.
    WriteFile(Work() / "Settings" / "Modules", "not a folder");
    ForgetLogged();
    ZrFileSystem::FileFoundList list;
    EXPECT_FALSE(ZrFileSystem::FindFiles(ZrPath(u"Settings\\Modules\\*"), 3, list));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot list the folder"), 1);
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Modules"), 1);
    // A missing folder is no failure: it lists nothing.
    EXPECT_TRUE(ZrFileSystem::FindFiles(ZrPath(u"Settings\\Missing\\*"), 3, list));
    EXPECT_EQ(list.Count(), 0u);

    // The settings loader stops on it instead of going on without the folder's settings.
    EXPECT_FALSE(ZrSettingsLoader::LoadFolder(ZrPath(u"Settings\\Modules"), ZrSettings::RIGHTS_CONFIG, true));
    EXPECT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(u"Settings\\Missing"), ZrSettings::RIGHTS_CONFIG, true));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot list the folder"), 2);

    // So does the definitions loader, and the failure is logged once, where it is found.
    ZrXmlDefinitionsLoader definitions;
    EXPECT_FALSE(definitions.LoadFolder(ZrPath(u"Settings\\Modules"), true));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot list the folder"), 3);
}

TEST_F(FileSystemTest, CurrentDirectoryMovesRelativePaths)
{
    WriteFile(Work() / "levels" / "l1.xml", "x");
    EXPECT_FALSE(ZrFileSystem::SetCurrentDir(ZrPath(u"missing"), false));
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(u"levels"), true));
    ZrPath current;
    ZrFileSystem::GetCurrentDir(current);
    EXPECT_EQ(Text(current), u"disk:\\levels\\");
    EXPECT_TRUE(ZrFileSystem::ExistFile(ZrPath(u"l1.xml")));
    EXPECT_EQ(std::filesystem::current_path(), Work() / "levels");
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(u"disk:\\"), false));
    ZrFileSystem::GetCurrentDir(current);
    EXPECT_EQ(Text(current), Program(Work()) + u"\\");
}

TEST_F(FileSystemTest, UserDriveMountsAndUnmounts)
{
    EXPECT_EQ(Text(ZrFileSystem::GetUserSavesRoot()), Program(Saves()) + u"\\");
    EXPECT_EQ(Text(ZrFileSystem::GetUserDrivePath(7)), Program(Saves() / "Save7") + u"\\");
    EXPECT_FALSE(ZrFileSystem::UserDriveExists(7));

    int notMounted = CountLogged(ZrLogger::ERROR, " \"user:\\\" not mounted.\n");
    EXPECT_FALSE(ZrFileSystem::UnmountUserDrive());
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, " \"user:\\\" not mounted.\n"), notMounted + 1);

    ASSERT_TRUE(ZrFileSystem::MountUserDrive(7));
    EXPECT_TRUE(ZrFileSystem::UserDriveExists(7));
    EXPECT_TRUE(ZrFileSystem::IsUserDriveMounted());
    int already = CountLogged(ZrLogger::ERROR, " \"user:\\\" already mount.\n");
    EXPECT_FALSE(ZrFileSystem::MountUserDrive(8));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, " \"user:\\\" already mount.\n"), already + 1);
    EXPECT_FALSE(ZrFileSystem::UserDriveExists(8));

    ZrFileStream save(ZrPath(u"user:\\career.sav"), ZrFileStream::WRITE_ONLY);
    save.Write("game", 4);
    save.Close();
    EXPECT_EQ(ReadFile(Saves() / "Save7" / "career.sav"), "game");

    EXPECT_TRUE(ZrFileSystem::UnmountUserDrive());
    EXPECT_FALSE(ZrFileSystem::IsUserDriveMounted());
    EXPECT_FALSE(ZrFileSystem::ExistFile(ZrPath(u"user:\\career.sav")));
    EXPECT_TRUE(ZrFileSystem::DeleteUserDrive(7));
    EXPECT_FALSE(ZrFileSystem::DeleteUserDrive(7));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Save7"));
}

TEST_F(FileSystemTest, SaveFoldersListAsSlots)
{
    const char* folders[] = {"Save12", "Save", "Save3", "save5", "Saves", "Save1x", "Backup4", "Save-2"};
    for (const char* name : folders)
        std::filesystem::create_directories(Saves() / name);
    WriteFile(Saves() / "Save9", "a file, not a folder");
    EXPECT_EQ(Slots(), (std::vector<i32>{-2, 3, 5, 12}));
}

TEST_F(FileSystemTest, SavesRootFallsBackToHome)
{
    ZrFileSystem::ShutdownDrives();
    ZrPlatformSetEnvironment("XDG_DATA_HOME", "");
    ASSERT_TRUE(ZrFileSystem::InitDrives());
    EXPECT_EQ(Text(ZrFileSystem::GetUserSavesRoot()),
              Program(m_kRoot / "home" / ".local" / "share" / "Saved Games" / "Zorvane" / "Application") + u"\\");
}

// A save's copy of the slot it starts from: every file but the skipped names (any case) arrives whole with its
// permission bits, over a longer file of the same name too; folders come along and links as the files they name; a
// folder is never copied onto itself, which would truncate its own files.
TEST_F(FileSystemTest, AFolderCopyBringsEveryFileButTheSkippedOnesWhole)
{
    const std::filesystem::path from = Work() / "From";
    const std::filesystem::path to = Work() / "To";
    std::filesystem::create_directories(from / "Sub");
    std::filesystem::create_directories(to);
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    const std::pair<const char*, std::string> files[] = {
        {"Empty.DAT", ""}, {"One.DAT", "x"}, {"Big.DAT", big}, {"MAINDB.GDB", "skipped"}, {"Sub/Inner.DAT", "inner"}};
    for (const auto& file : files)
        WriteFile(from / file.first, file.second);
    WriteFile(to / "One.DAT", "a longer file than the copy");
    std::filesystem::permissions(from / "One.DAT", std::filesystem::perms::owner_read);
    std::filesystem::create_symlink("One.DAT", from / "Link.DAT");
    const char16_t* skipped[] = {u"maindb.gdb", nullptr};
    ASSERT_TRUE(ZrPlatformCopyFolderContents(Program(from).c_str(), Program(to).c_str(), skipped));
    for (const auto& file : files) {
        if (file.second == "skipped")
            EXPECT_FALSE(std::filesystem::exists(to / file.first));
        else
            EXPECT_EQ(ReadFile(to / file.first), file.second) << file.first;
    }
    EXPECT_EQ(std::filesystem::status(to / "One.DAT").permissions(), std::filesystem::perms::owner_read);
    EXPECT_EQ(std::filesystem::status(to / "Big.DAT").permissions(),
              std::filesystem::status(from / "Big.DAT").permissions());
    EXPECT_EQ(ReadFile(to / "Link.DAT"), "x");

    EXPECT_FALSE(ZrPlatformCopyFolderContents(Program(from).c_str(), Program(from).c_str(), skipped));
    EXPECT_EQ(ReadFile(from / "Big.DAT"), big);
    std::filesystem::permissions(from / "One.DAT", std::filesystem::perms::owner_all);
}

// The drive is one for the process: a mount from another thread (an export's write on a worker) is waited out by
// this thread's mount, copy and checks instead of failing them, and any thread may end a mount.
TEST_F(FileSystemTest, AMountOfAnotherThreadIsWaitedForAndAnyThreadMayEndIt)
{
    ASSERT_TRUE(ZrFileSystem::CreateDirectory(ZrFileSystem::GetUserDrivePath(3), true));
    std::atomic<int> step{0};
    std::thread writer([&step] {
        EXPECT_TRUE(ZrFileSystem::MountUserDrive(2));
        // This thread's own second mount is an error at once.
        EXPECT_FALSE(ZrFileSystem::MountUserDrive(2));
        EXPECT_TRUE(ZrFileSystem::IsUserDriveMountedHere());
        step.store(1);
        while (step.load() != 2)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(ZrFileSystem::UnmountUserDrive());
    });
    while (step.load() != 1)
        std::this_thread::yield();
    EXPECT_TRUE(ZrFileSystem::IsUserDriveMounted());
    const int already = CountLogged(ZrLogger::ERROR, " \"user:\\\" already mount.\n");
    step.store(2);
    // Waits for the writer's unmount, then mounts for this thread.
    EXPECT_TRUE(ZrFileSystem::MountUserDrive(3));
    writer.join();
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, " \"user:\\\" already mount.\n"), already) << "the wait is no error";
    EXPECT_TRUE(ZrFileSystem::IsUserDriveMountedHere());
    ZrFileStream save(ZrPath(u"user:\\slot.sav"), ZrFileStream::WRITE_ONLY);
    save.Write("three", 5);
    save.Close();
    EXPECT_EQ(ReadFile(Saves() / "Save3" / "slot.sav"), "three");
    std::thread([] { EXPECT_TRUE(ZrFileSystem::UnmountUserDrive()); }).join();
    EXPECT_FALSE(ZrFileSystem::IsUserDriveMounted());
    EXPECT_FALSE(ZrFileSystem::IsUserDriveMountedHere());
}

TEST_F(FileSystemTest, CopyUserDriveReplacesTheTarget)
{
    WriteFile(Saves() / "Save1" / "career.sav", "source");
    WriteFile(Saves() / "Save1" / "club" / "squad.dat", "players");
    WriteFile(Saves() / "Save2" / "career.sav", "old");
    WriteFile(Saves() / "Save2" / "stale.dat", "stale");

    int removed = CountLogged(ZrLogger::WARNING, "CopyUserDrive removed old save 2\n");
    EXPECT_TRUE(ZrFileSystem::CopyUserDrive(1, 2));
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "CopyUserDrive removed old save 2\n"), removed + 1);
    EXPECT_EQ(ReadFile(Saves() / "Save2" / "career.sav"), "source");
    EXPECT_EQ(ReadFile(Saves() / "Save2" / "club" / "squad.dat"), "players");
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Save2" / "stale.dat"));
    EXPECT_EQ(ReadFile(Saves() / "Save1" / "career.sav"), "source");

    EXPECT_TRUE(ZrFileSystem::CopyUserDrive(1, 4));
    EXPECT_EQ(ReadFile(Saves() / "Save4" / "career.sav"), "source");

    int missing = CountLogged(ZrLogger::ERROR, "CopyUserDrive does not found the source user drive");
    EXPECT_FALSE(ZrFileSystem::CopyUserDrive(6, 2));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CopyUserDrive does not found the source user drive"), missing + 1);

    // Copying a slot onto itself must not delete it.
    EXPECT_FALSE(ZrFileSystem::CopyUserDrive(1, 1));
    EXPECT_EQ(ReadFile(Saves() / "Save1" / "career.sav"), "source");

    ASSERT_TRUE(ZrFileSystem::MountUserDrive(3));
    int refused = CountLogged(ZrLogger::ERROR, "CopyUserDrive can be used only when user driver is not mount.\n");
    EXPECT_FALSE(ZrFileSystem::CopyUserDrive(1, 5));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "CopyUserDrive can be used only when user driver is not mount.\n"), refused + 1);
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Save5"));
}

TEST_F(FileSystemTest, UserDriveModifyTime)
{
    u64 time = 99;
    int missing = CountLogged(ZrLogger::WARNING, "GetUserDriveModifyTime save 4 not found.\n");
    EXPECT_FALSE(ZrFileSystem::GetUserDriveModifyTime(4, time));
    EXPECT_EQ(CountLogged(ZrLogger::WARNING, "GetUserDriveModifyTime save 4 not found.\n"), missing + 1);

    std::filesystem::create_directories(Saves() / "Save4");
    EXPECT_TRUE(ZrFileSystem::GetUserDriveModifyTime(4, time));
    EXPECT_EQ(time, 0u);

    WriteFile(Saves() / "Save4" / "a.sav", "a");
    WriteFile(Saves() / "Save4" / "b.sav", "b");
    auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(Saves() / "Save4" / "a.sav", stamp);
    ZrFileSystem::FileStats stats = {};
    ASSERT_TRUE(ZrFileSystem::GetFileStats(ZrPath(Program(Saves() / "Save4" / "b.sav").c_str()), stats));
    EXPECT_TRUE(ZrFileSystem::GetUserDriveModifyTime(4, time));
    EXPECT_EQ(time, stats.m_uWriteTime);

    ASSERT_TRUE(ZrFileSystem::MountUserDrive(4));
    EXPECT_FALSE(ZrFileSystem::GetUserDriveModifyTime(4, time));
}

TEST(FileSystemStepsTest, TheCoreStartUpRunsTheDrives)
{
    using M = ZrCoreLibraryModule;
    EXPECT_NE(M::GetStartStep(M::START_FILE_SYSTEM), nullptr);
    EXPECT_EQ(M::GetShutdownStep(M::SHUTDOWN_FILE_SYSTEM), &ZrFileSystem::ShutdownDrives);
    EXPECT_NE(M::GetStartStep(M::START_NETWORK), nullptr);
    EXPECT_NE(M::GetStartStep(M::START_FAILURE_HANDLERS), nullptr);
}

TEST_F(FileSystemTest, MountWithoutArchiveReaderFails)
{
    EXPECT_FALSE(ZrFileSystem::Mount(ZrPath(u"data%1.zr"), ZrPath(u"./additional_archives.zr"), ZrPath(u".\\")));
    EXPECT_EQ(ZrFileSystem::GetMountState(), u32(ZrFileSystem::MOUNT_FAILED));
}
} // namespace

// A replacing write leaves the new bytes and nothing beside them; one that cannot write keeps the old file whole.
TEST_F(FileSystemTest, AReplacingWriteKeepsTheOldFileWhenItFails)
{
    WriteFile(Work() / "cache" / "map.dds", "old");
    const std::string bytes = "new cube";
    ASSERT_TRUE(ZrFileSystem::WriteFileReplacing(ZrPath(u"cache\\map.dds"), bytes.data(), bytes.size()));
    EXPECT_EQ(ReadFile(Work() / "cache" / "map.dds"), "new cube");
    EXPECT_FALSE(std::filesystem::exists(Work() / "cache" / "map.dds.tmp"));

    // The temporary file's name is taken by a folder: the write fails and the old file stays.
    std::filesystem::create_directories(Work() / "cache" / "map.dds.tmp");
    EXPECT_FALSE(ZrFileSystem::WriteFileReplacing(ZrPath(u"cache\\map.dds"), "x", 1));
    EXPECT_EQ(ReadFile(Work() / "cache" / "map.dds"), "new cube");
}
