// ZrSaveGameHelper_test: save slots on the generated world in a temporary saved-games folder: the choice of a slot
// (also for saves within one second), the checks that refuse a damaged, cut or foreign save, the staged save that a
// kill at any step leaves loadable, copies between slots, unsafe database names and the random states part.
#include "game/flow/ZrSaveGameHelper.h"

#include "career/save/ZrSaveGamePart.h"
#include "career/save/ZrSaveGameVersion.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/screens/ZrBtvScreen.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
const std::string kSaveWorld = BTV_GAMEDATA_BUILD_DIR;

class SaveSlotsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        m_pSaves = ZrSaveGameHelper::Instance();
        ASSERT_NE(m_pSaves, nullptr);
        m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(kSaveWorld);
    }
    void TearDown() override
    {
        ZrSaveGameHelper::SetStopAfterStep(ZrSaveGameHelper::STEP_NONE);
        m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    std::filesystem::path Slot(i32 slot) const { return Saves() / ("Save" + std::to_string(slot)); }
    // Rewrites a part of a slot and the footer's checksum of it, so that only what the part says decides.
    void ReplacePart(i32 slot, const char16_t* part, const ZrRttiGenericType* type, const void* object)
    {
        ASSERT_TRUE(ZrFileSystem::MountUserDrive(slot));
        const ZrPath folder(u"user:\\");
        const ZrPath path = ZrSaveGameHelper::MakeSavePartPath(part, folder);
        u64 hash = 0;
        ASSERT_TRUE(ZrSaveGamePart::WriteObject(path, type, object, &hash, true));
        ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(folder, true);
        ASSERT_TRUE(footer);
        footer->SetChecksum(path, hash);
        ASSERT_TRUE(ZrSaveGamePart::WriteObject(ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameFooter::PART_NAME, folder),
                                                ZrSaveGameFooter::GetStaticRtti(), footer.Get(), nullptr, true));
        ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
    }

    ZrSaveGameHelper* m_pSaves = nullptr;
};
} // namespace

TEST_F(SaveSlotsTest, AutomaticSavesRotateOverTheCareerSlotsWithinOneSecond)
{
    EXPECT_EQ(m_pSaves->FindSaveSlot(false), 0);
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), ZrSaveGameHelper::NO_SLOT);
    // Six saves in well under a second: each goes to the oldest slot and is then the latest.
    const i32 expected[] = {0, 1, 2, 0, 1, 2};
    for (i32 slot : expected) {
        ASSERT_TRUE(m_pSaves->SaveGame(nullptr));
        EXPECT_EQ(m_pSaves->GetCurrentSlot(), slot);
        EXPECT_EQ(m_pSaves->FindSaveSlot(true), slot);
    }
    for (i32 slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(m_pSaves->IsSlotValid(slot, true));
        EXPECT_TRUE(std::filesystem::exists(Slot(slot) / "MAINDB.GDB"));
        EXPECT_FALSE(std::filesystem::exists(Saves() / ("Staging" + std::to_string(slot))));
    }
    ZrRefPtr<ZrSaveGameHeader> header = m_pSaves->LoadHeader(2);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->m_uStartYear, 2013u);
    std::vector<ZrSaveGameHelper::SaveInfo> saves;
    m_pSaves->ListSaves(saves, false);
    EXPECT_EQ(saves.size(), 3u);
    saves.clear();
    m_pSaves->ListSaves(saves, true);
    EXPECT_TRUE(saves.empty());
}

TEST_F(SaveSlotsTest, DamagedCutAndForeignSavesAreRefused)
{
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    ASSERT_TRUE(m_pSaves->IsSlotValid(0, true));

    // One changed byte of the main database.
    {
        const std::filesystem::path main = Slot(0) / "MAINDB.GDB";
        std::string bytes = ReadFile(main);
        bytes[bytes.size() / 2] ^= 0x01;
        WriteFile(main, bytes);
        EXPECT_FALSE(m_pSaves->IsSlotValid(0, false));
        bytes[bytes.size() / 2] ^= 0x01;
        WriteFile(main, bytes);
        EXPECT_TRUE(m_pSaves->IsSlotValid(0, false));
    }
    // Another main version: refused with the text; another build of this one loads after the warning.
    {
        ZrRefPtr<ZrSaveGameVersion> version(new ZrSaveGameVersion());
        version->m_uSaveGameMainVersion = ZrSaveGameVersion::MAIN_VERSION + 1;
        ReplacePart(0, u"SaveGameVersion", ZrSaveGameVersion::GetStaticRtti(), version.Get());
        EXPECT_FALSE(m_pSaves->LoadGame(0, nullptr));
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Wrong save file version."), 1);
        version->m_uSaveGameMainVersion = ZrSaveGameVersion::MAIN_VERSION;
        version->m_uSaveGameProjectBuild ^= 0x5A5A;
        ReplacePart(0, u"SaveGameVersion", ZrSaveGameVersion::GetStaticRtti(), version.Get());
        EXPECT_TRUE(m_pSaves->LoadGame(0, nullptr));
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, "The save is latest main version but not sub version"), 1);
    }
    // A footer entry outside the slot.
    {
        ASSERT_TRUE(ZrFileSystem::MountUserDrive(0));
        const ZrPath folder(u"user:\\");
        ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(folder, true);
        ASSERT_TRUE(footer);
        ZrRefPtr<ZrSaveGameFooter> unsafe(new ZrSaveGameFooter());
        unsafe->m_kFilesChecksumMap = footer->m_kFilesChecksumMap;
        unsafe->SetChecksum(ZrPath(u"user:\\..\\Save1\\MAINDB.GDB"), 1);
        ASSERT_TRUE(ZrSaveGamePart::WriteObject(ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameFooter::PART_NAME, folder),
                                                ZrSaveGameFooter::GetStaticRtti(), unsafe.Get(), nullptr, true));
        ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
        EXPECT_FALSE(m_pSaves->IsSlotValid(0, false));
    }
    // A deleted footer: refused, and chosen first for a new career.
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(2, nullptr));
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    std::filesystem::remove(Slot(1) / "4135FBA4.DAT");
    EXPECT_FALSE(m_pSaves->IsSlotValid(1, false));
    EXPECT_EQ(m_pSaves->FindSaveSlot(false), 1);
}

// A load refuses a damaged database before it replaces any of the game's own: damage anywhere in the image or its
// header, a cut or missing file, bytes beyond the image; each with its footer line, and a save made after the refusal
// writes the databases the game held before it. A file that holds more than its image but matches its footer loads.
TEST_F(SaveSlotsTest, ADamagedDatabaseIsRefusedBeforeTheGameLosesItsOwn)
{
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    ASSERT_TRUE(m_pSaves->LoadGame(0, nullptr));
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
    const char* const databases[] = {"MAINDB.GDB", "FORMDB.GDB", "TRAINDB.GDB"};
    std::vector<std::string> held;
    for (const char* name : databases)
        held.push_back(ReadFile(Slot(1) / name));
    struct Case
    {
        const char* m_pFile;
        const char* m_pChange; // "flip" at a third, "magic", "cut", "delete", "append"
        const char* m_pLine;
    };
    const Case cases[] = {
        {"MAINDB.GDB", "flip", "MAINDB.GDB is damaged"},
        {"MAINDB.GDB", "magic", "MAINDB.GDB is damaged"},
        {"MAINDB.GDB", "cut", "MAINDB.GDB is damaged"},
        {"MAINDB.GDB", "delete", "MAINDB.GDB is missing or cannot be read"},
        {"FORMDB.GDB", "flip", "FORMDB.GDB is damaged"},
        {"TRAINDB.GDB", "append", "TRAINDB.GDB is damaged"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = Slot(0) / c.m_pFile;
        const std::string good = ReadFile(file);
        std::string bytes = good;
        const std::string change = c.m_pChange;
        if (change == "flip")
            bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0x10);
        else if (change == "magic")
            bytes[1] = 'X';
        else if (change == "cut")
            bytes.resize(bytes.size() / 2);
        else if (change == "append")
            bytes += "more";
        if (change == "delete")
            std::filesystem::remove(file);
        else
            WriteFile(file, bytes);
        ForgetLogged();
        EXPECT_FALSE(m_pSaves->LoadGame(0, nullptr)) << c.m_pFile << " " << c.m_pChange;
        EXPECT_EQ(CountLogged(ZrLogger::ERROR, c.m_pLine), 1) << c.m_pFile << " " << c.m_pChange;
        ASSERT_TRUE(m_pSaves->SaveGameInSlot(2, nullptr));
        for (u32 d = 0; d < 3; ++d)
            EXPECT_TRUE(ReadFile(Slot(2) / databases[d]) == held[d]) << databases[d] << " after " << c.m_pChange;
        WriteFile(file, good);
        EXPECT_TRUE(m_pSaves->LoadGame(0, nullptr)) << c.m_pFile << " " << c.m_pChange;
        ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
    }
    // Bytes beyond the image that the footer's hash covers: the image loads.
    const std::filesystem::path train = Slot(0) / "TRAINDB.GDB";
    WriteFile(train, ReadFile(train) + "more");
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(0));
    const ZrPath folder(u"user:\\");
    ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(folder, true);
    ASSERT_TRUE(footer);
    const ZrPath path(u"user:\\TRAINDB.GDB");
    u64 hash = 0;
    ASSERT_TRUE(ZrSaveGamePart::HashFile(path, hash));
    footer->SetChecksum(path, hash);
    ASSERT_TRUE(ZrSaveGamePart::WriteObject(ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameFooter::PART_NAME, folder),
                                            ZrSaveGameFooter::GetStaticRtti(), footer.Get(), nullptr, true));
    ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
    ForgetLogged();
    EXPECT_TRUE(m_pSaves->LoadGame(0, nullptr));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "is damaged"), 0);
}

TEST_F(SaveSlotsTest, ASaveKilledAtAnyStepLeavesThePreviousOneLoadable)
{
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    const std::string previous = ReadFile(Slot(0) / "4135FBA4.DAT");
    for (u32 step = ZrSaveGameHelper::STEP_STAGED; step <= ZrSaveGameHelper::STEP_SWAPPED; ++step) {
        ZrSaveGameHelper::SetStopAfterStep(step);
        EXPECT_FALSE(m_pSaves->SaveGameInSlot(0, nullptr)) << step;
        // Whatever the killed save left, the slot answers valid and is the latest save.
        EXPECT_TRUE(m_pSaves->IsSlotValid(0, true)) << step;
        EXPECT_EQ(m_pSaves->FindSaveSlot(true), 0) << step;
        EXPECT_TRUE(m_pSaves->LoadGame(0, nullptr)) << step;
        if (step < ZrSaveGameHelper::STEP_SWAPPED) {
            EXPECT_EQ(ReadFile(Slot(0) / "4135FBA4.DAT"), previous) << step;
        }
    }
    // The next save removes what the killed one left.
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Staging0"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Replaced0"));
    // A swap cut between its two renames is put back.
    std::filesystem::rename(Slot(0), Saves() / "Replaced0");
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), 0);
    EXPECT_TRUE(std::filesystem::exists(Slot(0)));
}

TEST_F(SaveSlotsTest, TheSlotJustWrittenIsTakenUntilAnythingElseChangesTheSlots)
{
    auto flip = [this](i32 slot) {
        const std::filesystem::path main = Slot(slot) / "MAINDB.GDB";
        std::string bytes = ReadFile(main);
        bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0x04);
        WriteFile(main, bytes);
    };
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    ZrSleep(30);
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
    // Right after its save the written slot is the latest without a file read, as the checks of every slot find.
    u64 hashed = ZrSaveGamePart::GetFilesHashed();
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), 1);
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), 1);
    EXPECT_TRUE(m_pSaves->LoadHeader(1).Get());
    EXPECT_EQ(ZrSaveGamePart::GetFilesHashed(), hashed);
    // Damaged between the look-up and the load: the load's check refuses it.
    ZrSleep(30);
    flip(1);
    ForgetLogged();
    EXPECT_FALSE(m_pSaves->LoadGame(1, nullptr));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "MAINDB.GDB is damaged"), 1);
    // The changed files send the next look-up through every slot's checks: the previous save is the latest.
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), 0);
    EXPECT_FALSE(m_pSaves->LoadHeader(1).Get());
    flip(1);
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), 1);
    // Another program's newer save in another slot is found.
    ZrSleep(30);
    std::filesystem::copy(Slot(1), Slot(2));
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), 2);
    EXPECT_TRUE(m_pSaves->LoadGame(2, nullptr));
    // Another program's change to the slot just written, in a file the load would not read first, is found too.
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    ZrSleep(30);
    WriteFile(Slot(0) / "4135FBA4.DAT", "");
    // The quick answer would be slot 0. Whether the full checks hash a file depends on how long ago slot 2 was last
    // checked, so the test asks for the answer and the damaged slot's verdict, not for a count of hashed files.
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), 2);
    EXPECT_FALSE(m_pSaves->IsSlotValid(0, true));
}

// The slot a new save takes counts the slot just written as valid without reading it while its files stay as that
// save left them; damaged by another program since, it is the first slot without a valid save and is taken.
TEST_F(SaveSlotsTest, ANewSaveTrustsTheSlotJustWrittenOnlyWhileItsFilesStaySo)
{
    for (i32 slot = 0; slot < 3; ++slot) {
        ASSERT_TRUE(m_pSaves->SaveGameInSlot(slot, nullptr));
        ZrSleep(30);
    }
    EXPECT_EQ(m_pSaves->FindSaveSlot(false), 0);
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(2, nullptr));
    ZrSleep(30);
    const std::filesystem::path main = Slot(2) / "MAINDB.GDB";
    std::string bytes = ReadFile(main);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
    WriteFile(main, bytes);
    EXPECT_EQ(m_pSaves->FindSaveSlot(false), 2);
    ASSERT_TRUE(m_pSaves->SaveGame(nullptr));
    EXPECT_EQ(m_pSaves->GetCurrentSlot(), 2);
    EXPECT_TRUE(m_pSaves->IsSlotValid(2, true));
    EXPECT_EQ(m_pSaves->FindSaveSlot(false), 0);
}

// Right after a save, the next save's choice takes every slot's folder and time as the look-up of the slot just written
// read them, and still checks the other slots: one damaged (its write time put back) or removed by another program
// since is taken before the oldest.
TEST_F(SaveSlotsTest, TheNextSaveTakesAnotherSlotDamagedOrRemovedSinceTheLastSave)
{
    for (const bool removed : {false, true}) {
        for (i32 slot = 0; slot < 3; ++slot) {
            ASSERT_TRUE(m_pSaves->SaveGameInSlot(slot, nullptr));
            ZrSleep(30);
        }
        ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
        ZrSleep(30);
        EXPECT_EQ(m_pSaves->FindSaveSlot(false), 1) << removed;
        if (removed) {
            std::filesystem::remove_all(Slot(2));
        } else {
            const std::filesystem::path main = Slot(2) / "MAINDB.GDB";
            const auto written = std::filesystem::last_write_time(main);
            std::string bytes = ReadFile(main);
            bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x01);
            WriteFile(main, bytes);
            std::filesystem::last_write_time(main, written);
        }
        EXPECT_EQ(m_pSaves->FindSaveSlot(true), 0) << removed;
        EXPECT_EQ(m_pSaves->FindSaveSlot(false), 2) << removed;
        ASSERT_TRUE(m_pSaves->SaveGame(nullptr));
        EXPECT_EQ(m_pSaves->GetCurrentSlot(), 2) << removed;
        EXPECT_TRUE(m_pSaves->IsSlotValid(2, true)) << removed;
        EXPECT_EQ(m_pSaves->FindSaveSlot(false), 1) << removed;
    }
}

// The menu's save over a manual slot: the copy is made beside the slot and swapped in, so a copy that fails half-way
// leaves the slot's previous save whole, and a good copy replaces every file of it.
TEST_F(SaveSlotsTest, ACopyOverASlotThatFailsKeepsItsPreviousSave)
{
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    ASSERT_TRUE(m_pSaves->SaveIntoSlot(16));
    WriteFile(Slot(16) / "OLDONLY.DAT", "from the first copy");
    const std::string before = ReadFile(Slot(16) / "MAINDB.GDB");
    // A pipe in the current save: no file to copy, so the copy fails after other files went over.
    ASSERT_EQ(mkfifo((Slot(0) / "ZZPIPE.DAT").c_str(), 0600), 0);
    EXPECT_FALSE(m_pSaves->SaveIntoSlot(16));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Cannot copy save 0 for the save of slot 16\n"), 1);
    EXPECT_TRUE(m_pSaves->IsSlotValid(16, true));
    EXPECT_EQ(ReadFile(Slot(16) / "MAINDB.GDB"), before);
    EXPECT_TRUE(std::filesystem::exists(Slot(16) / "OLDONLY.DAT"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Staging16"));
    // Copied again once the pipe is gone: the slot holds the current save alone.
    std::filesystem::remove(Slot(0) / "ZZPIPE.DAT");
    EXPECT_TRUE(m_pSaves->SaveIntoSlot(16));
    EXPECT_TRUE(m_pSaves->IsSlotValid(16, true));
    EXPECT_FALSE(std::filesystem::exists(Slot(16) / "OLDONLY.DAT"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Staging16"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "Replaced16"));
    EXPECT_EQ(m_pSaves->GetCurrentSlot(), 0);
}

TEST_F(SaveSlotsTest, CopiesBetweenSlots)
{
    EXPECT_FALSE(m_pSaves->SaveIntoSlot(5));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "Latest Load not found\n"), 1);
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    // Onto itself: nothing is copied.
    EXPECT_TRUE(m_pSaves->SaveIntoSlot(0));
    EXPECT_FALSE(std::filesystem::exists(Slot(5)));
    EXPECT_TRUE(m_pSaves->SaveIntoSlot(16));
    EXPECT_TRUE(m_pSaves->IsSlotValid(16, true));
    EXPECT_EQ(m_pSaves->GetCurrentSlot(), 0);
    std::vector<ZrSaveGameHelper::SaveInfo> manual;
    m_pSaves->ListSaves(manual, true);
    ASSERT_EQ(manual.size(), 1u);
    EXPECT_EQ(manual[0].m_iSlot, 16);

    // A file of the current slot that the next save does not write comes along with its checksum.
    WriteFile(Slot(0) / "EXTRA.DAT", "kept");
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(0));
    {
        ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(ZrPath(u"user:\\"), true);
        ASSERT_TRUE(footer);
        footer->SetChecksum(ZrPath(u"user:\\EXTRA.DAT"), ZrSaveGamePart::HashBytes("kept", 4));
        ASSERT_TRUE(ZrSaveGamePart::WriteObject(
            ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameFooter::PART_NAME, ZrPath(u"user:\\")),
            ZrSaveGameFooter::GetStaticRtti(), footer.Get(), nullptr, true));
    }
    ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
    EXPECT_EQ(ReadFile(Slot(1) / "EXTRA.DAT"), "kept");
    std::filesystem::remove(Slot(1) / "EXTRA.DAT");
    EXPECT_FALSE(m_pSaves->IsSlotValid(1, false));
}

TEST_F(SaveSlotsTest, UnsafeDatabaseNamesFallBack)
{
    const struct
    {
        const char* m_pValue;
        const char16_t* m_pExpected;
    } cases[] = {{"OTHER.GDB", u"OTHER.GDB"}, {"..", u"MAINDB.GDB"}, {"..\\MAINDB.GDB", u"MAINDB.GDB"},
                 {"a/b.GDB", u"MAINDB.GDB"}, {"c:x.GDB", u"MAINDB.GDB"}, {"", u"MAINDB.GDB"}};
    for (const auto& c : cases) {
        ZrString16 value;
        value.FromUtf8(c.m_pValue);
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GAME_SAVE_MAIN_DATABASE_FILE_NAME", ZrSettings::RIGHTS_CONFIG,
                                                 value));
        EXPECT_TRUE(ZrSaveGameHelper::GetDatabaseFileName(0) == c.m_pExpected) << c.m_pValue;
    }
    ZrSettings::SetString16Value("ZR_GAME_SAVE_MAIN_DATABASE_FILE_NAME", ZrSettings::RIGHTS_CONFIG,
                                 ZrConstString16(u"MAINDB.GDB"));
}

TEST_F(SaveSlotsTest, RandomStatesComeBackWithTheSave)
{
    ZrRandomizer* first = ZrRandomizer::GetFirst();
    ASSERT_NE(first, nullptr);
    first->SetState(1234);
    ZrShuffleRandom::SetState(77);
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    first->SetState(999);
    ZrShuffleRandom::SetState(5);
    ASSERT_TRUE(m_pSaves->LoadGame(0, nullptr));
    EXPECT_EQ(first->GetState(), 1234);
    EXPECT_EQ(ZrShuffleRandom::GetState(), 77u);

    const std::string bytes = ReadFile(Slot(0) / "EDBCBCC5.DAT");
    ASSERT_FALSE(bytes.empty());
    const u8* data = reinterpret_cast<const u8*>(bytes.data());
    EXPECT_TRUE(ZrSaveGameHelper::ParseRandomStates(data, bytes.size(), false));
    EXPECT_FALSE(ZrSaveGameHelper::ParseRandomStates(data, bytes.size() - 1, false));
    std::string counted = bytes;
    counted[8] = '\xFF';
    EXPECT_FALSE(ZrSaveGameHelper::ParseRandomStates(reinterpret_cast<const u8*>(counted.data()), counted.size(), true));
    EXPECT_EQ(first->GetState(), 1234);
}

// Reflected fields and scripts hold slot numbers as a type of their own: four bytes, found by its name, copied as
// the slot number they hold (none too).
TEST_F(SaveSlotsTest, ASlotNumberIsAReflectedFourByteValue)
{
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName("ZrSaveSlot");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(ZrRttiType<ZrSaveSlot>::Get(), type);
    EXPECT_EQ(type->GetSize(), 4u);
    for (const i32 slot : {ZrSaveGameHelper::NO_SLOT, 0, ZrSaveGameHelper::FORMATIONS_SLOT, 17}) {
        const ZrSaveSlot source = static_cast<ZrSaveSlot>(slot);
        ZrSaveSlot copy = static_cast<ZrSaveSlot>(99);
        ASSERT_TRUE(type->Assign(&copy, &source)) << slot;
        EXPECT_EQ(copy, source) << slot;
    }
}

namespace
{
// The footer's checksum of one file, set to what the file now holds.
void RecordInFooter(i32 slot, const char16_t* file)
{
    ASSERT_TRUE(ZrFileSystem::MountUserDrive(slot));
    const ZrPath folder(u"user:\\");
    ZrRefPtr<ZrSaveGameFooter> footer = ZrSaveGameFooter::ReadFrom(folder, true);
    ASSERT_TRUE(footer);
    ZrPath path = folder;
    path.AppendText(ZrConstString16(file));
    u64 hash = 0;
    ASSERT_TRUE(ZrSaveGamePart::HashFile(path, hash));
    footer->SetChecksum(path, hash);
    ASSERT_TRUE(ZrSaveGamePart::WriteObject(ZrSaveGameHelper::MakeSavePartPath(ZrSaveGameFooter::PART_NAME, folder),
                                            ZrSaveGameFooter::GetStaticRtti(), footer.Get(), nullptr, true));
    ASSERT_TRUE(ZrFileSystem::UnmountUserDrive());
}
} // namespace

// A continue passes over each newer slot that would not load and says why in words that name the file; a slot of
// another version says which. A slot whose checksums hold but whose contents are refused is the next save's slot.
TEST_F(SaveSlotsTest, AContinuePassesOverRefusedSlotsAndSaysWhy)
{
    struct Case
    {
        const char* m_pDamage;
        const char* m_pReason;
        // The footer and version check, as every look-up for a save makes it.
        bool m_bFooterHolds;
    };
    const std::string newer = std::to_string(ZrSaveGameVersion::MAIN_VERSION + 1);
    const std::string current = std::to_string(ZrSaveGameVersion::MAIN_VERSION);
    const std::string older = std::to_string(ZrSaveGameVersion::MAIN_VERSION - 1);
    const std::string newerReason = "was saved by a newer version of Btv (" + newer + "; this one reads up to " +
                                    current + ")";
    const std::string olderReason = "was saved by an older version of Btv (" + older + "; this one reads " + current +
                                    ")";
    const Case cases[] = {
        {"newer", newerReason.c_str(), false},
        {"older", olderReason.c_str(), false},
        {"missing", "is damaged: MAINDB.GDB is missing", false},
        {"folder", "is damaged: MAINDB.GDB is a folder, not a file", false},
        {"changed", "is damaged: TRAINDB.GDB does not match its recorded checksum (changed, cut short or grown)", false},
        {"footer", "is damaged: 4135FBA4.DAT does not read as the save's footer", false},
        {"swapped", "is damaged: TRAINDB.GDB does not load as the game's training database", true},
        {"states", "is damaged: EDBCBCC5.DAT does not read as the save's random states", true},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(Saves());
        m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
        ZrSleep(20);
        ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
        ZrSleep(20);
        const std::string damage = c.m_pDamage;
        if (damage == "newer" || damage == "older") {
            ZrRefPtr<ZrSaveGameVersion> version(new ZrSaveGameVersion());
            version->m_uSaveGameMainVersion += damage == "newer" ? 1 : -1;
            ReplacePart(1, u"SaveGameVersion", ZrSaveGameVersion::GetStaticRtti(), version.Get());
        } else if (damage == "missing" || damage == "folder") {
            std::filesystem::remove(Slot(1) / "MAINDB.GDB");
            if (damage == "folder")
                std::filesystem::create_directory(Slot(1) / "MAINDB.GDB");
        } else if (damage == "changed") {
            WriteFile(Slot(1) / "TRAINDB.GDB", ReadFile(Slot(1) / "TRAINDB.GDB") + "grown");
        } else if (damage == "footer") {
            WriteFile(Slot(1) / "4135FBA4.DAT", "no footer");
        } else if (damage == "swapped") {
            WriteFile(Slot(1) / "TRAINDB.GDB", ReadFile(Slot(1) / "FORMDB.GDB"));
            RecordInFooter(1, u"TRAINDB.GDB");
        } else {
            WriteFile(Slot(1) / "EDBCBCC5.DAT", "RNDS");
            RecordInFooter(1, u"EDBCBCC5.DAT");
        }
        const std::string mainBefore = ReadFile(Slot(0) / "MAINDB.GDB");
        std::vector<ZrSaveGameHelper::SlotRefusal> refused;
        EXPECT_EQ(m_pSaves->FindLoadableSlot(&refused), 0) << damage;
        ASSERT_EQ(refused.size(), 1u) << damage;
        EXPECT_EQ(refused[0].m_iSlot, 1) << damage;
        EXPECT_EQ(refused[0].m_strReason, c.m_pReason) << damage;
        // No game clock in these saves: the header's season and week name the day.
        EXPECT_EQ(refused[0].m_strSlot, "slot 1 (season 0, week 0)") << damage;
        EXPECT_EQ(m_pSaves->IsSlotValid(1, false), c.m_bFooterHolds) << damage;
        // The refused slot takes the next save, after which it is the one a continue takes, with nothing to say.
        EXPECT_EQ(m_pSaves->FindSaveSlot(false), 1) << damage;
        EXPECT_EQ(m_pSaves->FindSaveSlot(true), 0) << damage;
        ASSERT_TRUE(m_pSaves->LoadGame(0, nullptr)) << damage;
        ASSERT_TRUE(m_pSaves->SaveGame(nullptr)) << damage;
        EXPECT_EQ(m_pSaves->GetCurrentSlot(), 1) << damage;
        refused.clear();
        EXPECT_EQ(m_pSaves->FindLoadableSlot(&refused), 1) << damage;
        EXPECT_TRUE(refused.empty()) << damage;
        EXPECT_EQ(ReadFile(Slot(0) / "MAINDB.GDB"), mainBefore) << damage;
    }
}

// A refused load changes nothing of the game: the contents are read whole before any database is replaced.
TEST_F(SaveSlotsTest, ALoadWhoseContentsAreRefusedChangesNothing)
{
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    WriteFile(Slot(0) / "TRAINDB.GDB", ReadFile(Slot(0) / "FORMDB.GDB"));
    RecordInFooter(0, u"TRAINDB.GDB");
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ASSERT_TRUE(data->IsMainDbLoaded() && data->IsTrainDbLoaded());
    const u32 squads = data->GetSquadsTable()->GetLiveRowCount();
    EXPECT_FALSE(m_pSaves->LoadGame(0, nullptr));
    EXPECT_EQ(CountLogged(ZrLogger::ERROR, "The save of slot 0 cannot be loaded: TRAINDB.GDB does not load as the "
                                           "game's training database"),
              1);
    EXPECT_TRUE(data->IsMainDbLoaded() && data->IsTrainDbLoaded());
    EXPECT_EQ(data->GetSquadsTable()->GetLiveRowCount(), squads);
}

// A file, a link or a folder that cannot be written where a slot's folder goes: each save takes another slot and says
// so in one line, and later saves go on.
TEST_F(SaveSlotsTest, AnEntryThatIsNoSlotFolderTurnsTheSaveElsewhere)
{
    for (const char* kind : {"file", "link"}) {
        std::filesystem::remove_all(Saves());
        std::filesystem::create_directories(Saves());
        m_pSaves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        const std::string entry = std::string(kind) == "file" ? "Save0 is a file, not a folder"
                                                              : "Save0 is a link, not a folder";
        if (std::string(kind) == "file") {
            WriteFile(Slot(0), "in the way");
        } else {
            std::filesystem::create_directories(Saves() / "elsewhere");
            std::filesystem::create_directory_symlink(Saves() / "elsewhere", Slot(0));
        }
        EXPECT_EQ(m_pSaves->GetSlotEntryFault(0), entry) << kind;
        const int before = CountLogged(ZrLogger::WARNING, "Slot 0 cannot take a save (" + entry + ")");
        const i32 expected[] = {1, 2, 1, 2};
        for (const i32 slot : expected) {
            ASSERT_TRUE(m_pSaves->SaveGame(nullptr)) << kind;
            EXPECT_EQ(m_pSaves->GetCurrentSlot(), slot) << kind;
            ZrSleep(5);
        }
        EXPECT_EQ(CountLogged(ZrLogger::WARNING, "Slot 0 cannot take a save (" + entry + ")"), before + 4) << kind;
        std::vector<ZrSaveGameHelper::SlotRefusal> refused;
        EXPECT_EQ(m_pSaves->FindLoadableSlot(&refused), 2) << kind;
        EXPECT_TRUE(std::filesystem::is_symlink(Slot(0)) || std::filesystem::is_regular_file(Slot(0))) << kind;
    }
}

// A day's save that fails in a game a person plays is said in one line; the slot keeps the previous save.
TEST_F(SaveSlotsTest, AFailedDaySaveIsSaidAndKeepsThePreviousSave)
{
    ASSERT_TRUE(ZrBtvScreen::SaveDay(nullptr));
    const i32 slot = m_pSaves->FindSaveSlot(true);
    ASSERT_NE(slot, ZrSaveGameHelper::NO_SLOT);
    const std::string previous = ReadFile(Slot(slot) / "4135FBA4.DAT");
    ZrSaveGameHelper::SetStopAfterStep(ZrSaveGameHelper::STEP_DATABASES);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ZrBtvScreen::SaveDay(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "btv: the game could not be saved; the previous save is kept\n");
    ZrSaveGameHelper::SetStopAfterStep(ZrSaveGameHelper::STEP_NONE);
    EXPECT_EQ(m_pSaves->FindSaveSlot(true), slot);
    EXPECT_EQ(ReadFile(Slot(slot) / "4135FBA4.DAT"), previous);
    EXPECT_TRUE(m_pSaves->LoadGame(slot, nullptr));
}

TEST_F(SaveSlotsTest, TheWaitingPicturesFollowTheCareerWhateverAnExportOnAnotherThreadIsDoing)
{
    // Slot 1 holds an older save, slot 0 the career being played.
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(1, nullptr));
    ASSERT_TRUE(m_pSaves->SaveGameInSlot(0, nullptr));
    const ZrString16 name(u"P0000001.DDS");
    // An export mounts the waiting pictures' folder on its thread, writes a picture there and holds the drive until
    // told to give it back.
    ZrPlayersPresentationBakingManager presentations;
    std::atomic<int> step{0};
    std::atomic<bool> gone{false}, loadEnded{false};
    std::thread exporter([&] {
        if (presentations.MountUserDrive()) {
            ZrFileSystem::WriteFileReplacing(ZrPath(u"user:\\P0000001.DDS"), "pixels", 6);
            step.store(1);
            while (step.load() != 2)
                std::this_thread::yield();
            presentations.UnmountUserDrive();
        }
        step.store(3);
    });
    auto release = [&] {
        step.store(2);
        exporter.join();
    };
    while (step.load() == 0)
        std::this_thread::yield();
    if (step.load() != 1)
        release();
    ASSERT_TRUE(exporter.joinable()) << "the export's mount";
    ASSERT_TRUE(m_pSaves->IsPictureHeldOrSaved(ZrSaveGameHelper::NO_SLOT, name));

    // The day's load of the career's own slot, started while the export holds its mount, keeps the picture.
    bool loaded = false;
    std::thread loader([&] { loaded = m_pSaves->LoadGame(0, nullptr); });
    release();
    loader.join();
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(m_pSaves->IsPictureHeldOrSaved(ZrSaveGameHelper::NO_SLOT, name)) << "a day's load keeps it";
    // Nor does it matter whether the export's mount comes before, during or after the load.
    const ZrString16 other(u"P0000002.DDS");
    exporter = std::thread([&] {
        if (presentations.MountUserDrive()) {
            ZrFileSystem::WriteFileReplacing(ZrPath(u"user:\\P0000002.DDS"), "pixels", 6);
            presentations.UnmountUserDrive();
        }
    });
    EXPECT_TRUE(m_pSaves->LoadGame(0, nullptr));
    exporter.join();
    EXPECT_TRUE(m_pSaves->IsPictureHeldOrSaved(ZrSaveGameHelper::NO_SLOT, name));
    EXPECT_TRUE(m_pSaves->IsPictureHeldOrSaved(ZrSaveGameHelper::NO_SLOT, other));

    // A load of another slot drops it, decided before the load waits for the drive the export holds.
    step.store(0);
    exporter = std::thread([&] {
        if (presentations.MountUserDrive()) {
            step.store(1);
            while (m_pSaves->IsPictureHeldOrSaved(ZrSaveGameHelper::NO_SLOT, name) && !loadEnded.load())
                std::this_thread::yield();
            gone.store(!loadEnded.load());
            presentations.UnmountUserDrive();
        }
        step.store(3);
    });
    while (step.load() == 0)
        std::this_thread::yield();
    ASSERT_EQ(step.load(), 1) << "the export's mount";
    EXPECT_TRUE(m_pSaves->LoadGame(1, nullptr));
    loadEnded.store(true);
    exporter.join();
    EXPECT_TRUE(gone.load());
    EXPECT_FALSE(m_pSaves->IsPictureHeldOrSaved(ZrSaveGameHelper::NO_SLOT, name));
    EXPECT_FALSE(m_pSaves->IsPictureHeldOrSaved(ZrSaveGameHelper::NO_SLOT, other));
    EXPECT_EQ(m_pSaves->GetCurrentSlot(), 1);
}
