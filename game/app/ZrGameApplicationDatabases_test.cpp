// ZrGameApplication database tests on the build's generated world: images older than version 2 are upgraded against
// the shipped file and patched, images without a later column against the schema, the divisions of packs become game
// divisions, and the user's squad and division are resolved from the UserSquads table or by name.
#include "game/app/ZrGameApplication.h"

#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"
#include "game/app/ZrAppScreensModule.h"
#include "io/ZrFileSystem.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
const std::string kWorld = BTV_GAMEDATA_BUILD_DIR;

ZrPath Wide(const std::string& path)
{
    ZrString16 text;
    text.FromUtf8(path.c_str());
    return ZrPath(text);
}

class ZrGameApplicationDatabasesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kPrevious));
        // The shipped images are found at "./DB/..." from the working directory.
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(Wide(kWorld), true));
        m_pApp = new ZrGameApplication();
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        delete m_pApp;
        ZrFileSystem::SetCurrentDir(m_kPrevious, true);
        std::remove(m_strCopy.c_str());
    }
    // A copy of the shipped Main image whose header says revision, named after the test: tests run side by side.
    ZrPath CopyWithRevision(u16 revision)
    {
        std::ifstream in(kWorld + "/DB/Main.zrdb", std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), 28u);
        bytes[12] = static_cast<char>(revision & 0xFF);
        bytes[13] = static_cast<char>(revision >> 8);
        // In the working folder (the build tree), not the shared temporary one: suites of other build trees on the
        // same machine run the same test names at the same time.
        m_strCopy = std::filesystem::current_path().string() + '/';
        m_strCopy += std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-ZrGameApplicationMain.zrdb";
        std::ofstream(m_strCopy, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return Wide(m_strCopy);
    }
    static u32 CountDaysBetweenMatches(u8 days)
    {
        const ZrCompetitionsRulesDataTable* rules = ZrDataDatabase::Instance()->GetCompetitionsRulesTable();
        u32 count = 0;
        for (u32 slot = 0; slot < rules->GetRowCount(); ++slot) {
            const ZrDbRowRef row = rules->GetRowAt(slot);
            count += !row.IsEmpty() && ZrCompetitionsRulesDataTable::GetDaysBetweenMatches(row.m_uRecord) == days;
        }
        return count;
    }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }

    ZrGameApplication* m_pApp = nullptr;
    ZrPath m_kPrevious;
    std::string m_strCopy;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(ZrGameApplicationDatabasesTest, OlderImagesAreUpgradedAndPatchedAndCurrentOnesAreNot)
{
    const struct
    {
        u16 m_uRevision;
        bool m_bDaysZeroed;
    } cases[] = {{0, true}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_MAIN, CopyWithRevision(c.m_uRevision)))
            << c.m_uRevision << ": " << Errors();
        ASSERT_TRUE(ZrDataDatabase::Instance()->IsMainDbLoaded());
        const u32 rules = ZrDataDatabase::Instance()->GetCompetitionsRulesTable()->GetLiveRowCount();
        ASSERT_GT(rules, 0u);
        EXPECT_EQ(CountDaysBetweenMatches(0), c.m_bDaysZeroed ? rules : 0u) << c.m_uRevision;
    }
    EXPECT_EQ(Errors(), "");
}

TEST_F(ZrGameApplicationDatabasesTest, DivisionsOfAPackBecomeGameDivisions)
{
    ASSERT_TRUE(ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_MAIN, CopyWithRevision(2)));
    ZrDivisionsDataTable* divisions = ZrDataDatabase::Instance()->GetDivisionsTable();
    ASSERT_NE(divisions, nullptr);
    std::vector<u32> records;
    for (u32 slot = 0; slot < divisions->GetRowCount() && records.size() < 4; ++slot) {
        const ZrDbRowRef row = divisions->GetRowAt(slot);
        if (!row.IsEmpty())
            records.push_back(row.m_uRecord);
    }
    ASSERT_EQ(records.size(), 4u);
    const u8 packs[] = {1, 4, 2, 0};
    for (u32 i = 0; i < 4; ++i) {
        ZrDivisionsDataTable::SetDLCData(records[i], packs[i]);
        ZrDivisionsDataTable::SetGameDivision(records[i], 0);
    }
    const u32 before = ZrGameApplication::EnablePackDivisions(0);
    EXPECT_GE(before, 1u); // every division of the generated world is of the base game
    for (u32 i = 0; i < 4; ++i)
        ZrDivisionsDataTable::SetGameDivision(records[i], 0);
    EXPECT_EQ(ZrGameApplication::EnablePackDivisions(1), 1u);
    EXPECT_EQ(ZrGameApplication::EnablePackDivisions(4), 1u);
    const u8 expected[] = {1, 1, 0, 0};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(ZrDivisionsDataTable::GetGameDivision(records[i]), expected[i]) << i;
}

TEST_F(ZrGameApplicationDatabasesTest, AnImageWithoutThePackColumnIsUpgradedBeforeItBinds)
{
    // Nations and a Divisions table as images wrote it before "DLCData".
    ZrDataSchemaTable divisions = *ZrDataSchema::GetTable(u32(ZrDataSchema::FindSlot("Divisions")));
    --divisions.m_uColumnCount;
    ZrDb* db = ZrDb::Create();
    ASSERT_NE(ZrDataSchema::CreateTable(db, *ZrDataSchema::GetTable(u32(ZrDataSchema::FindSlot("Nations")))), nullptr);
    ZrDbTable* old = ZrDataSchema::CreateTable(db, divisions);
    ASSERT_NE(old, nullptr);
    for (u32 i = 0; i < 2; ++i) {
        ZrDbRowRef row;
        ASSERT_TRUE(old->NewRecord(&row));
        ZrDbValue cell;
        cell.BindRecord(row.m_uRecord, old->GetColumn(old->FindColumn("uGameDivision")));
        ASSERT_TRUE(cell.SetUint(i));
    }
    ZrMemStream image;
    ASSERT_TRUE(db->Save(&image));
    ZrDb::Destroy(db);
    std::string bytes(reinterpret_cast<const char*>(image.GetData()), image.GetSize());
    bytes[12] = 2;
    bytes[13] = 0;
    m_strCopy = std::filesystem::current_path().string() + '/';
    m_strCopy += std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-ZrGameApplicationOldMain.zrdb";
    std::ofstream(m_strCopy, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    ASSERT_TRUE(ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_MAIN, Wide(m_strCopy))) << Errors();
    ZrDivisionsDataTable* bound = ZrDataDatabase::Instance()->GetDivisionsTable();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->GetLiveRowCount(), 2u);
    EXPECT_EQ(ZrGameApplication::EnablePackDivisions(1), 0u);
    ZrDbRowVector games;
    ZrDivisionsDataTable::SelectGameDivisions(&games);
    EXPECT_EQ(games.size(), 1u);
    EXPECT_EQ(Errors(), "");
}

TEST_F(ZrGameApplicationDatabasesTest, ACheckTakesAWholeImageWithoutThePackColumnAsItsLoadDoes)
{
    // Every Main table, Divisions as images wrote it before "DLCData": a save of an earlier build.
    ZrDb* db = ZrDb::Create();
    const u32 first = ZrDataSchema::GetFirstSlot(ZrDataSchema::DATABASE_MAIN);
    const u32 count = ZrDataSchema::GetSlotCount(ZrDataSchema::DATABASE_MAIN);
    const u32 divisionsSlot = u32(ZrDataSchema::FindSlot("Divisions"));
    for (u32 slot = first; slot < first + count; ++slot) {
        ZrDataSchemaTable table = *ZrDataSchema::GetTable(slot);
        if (slot == divisionsSlot)
            --table.m_uColumnCount;
        ASSERT_NE(ZrDataSchema::CreateTable(db, table), nullptr) << table.m_pName;
    }
    // References into tables made later point at them once all are there, as a whole load finds them.
    for (u32 t = 0; t < db->GetTableCount(); ++t) {
        ZrDbTable* table = db->GetTable(t);
        const ZrDataSchemaTable* schema = ZrDataSchema::GetTable(first + t);
        for (u32 c = 0; c < table->GetColumnCount(); ++c) {
            const char* target = schema->m_pColumns[c].m_pTarget;
            if (target)
                table->GetColumn(c)->SetTargetTable(db->GetTable(u32(db->FindTable(target))));
        }
    }
    ZrMemStream image;
    ASSERT_TRUE(db->Save(&image));
    ZrDb::Destroy(db);
    std::string bytes(reinterpret_cast<const char*>(image.GetData()), image.GetSize());
    bytes[12] = 2;
    bytes[13] = 0;
    m_strCopy = std::filesystem::current_path().string() + '/';
    m_strCopy += std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-ZrGameApplicationOldWholeMain.zrdb";
    std::ofstream(m_strCopy, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    EXPECT_TRUE(ZrGameApplication::CheckDatabaseFile(ZrGameApplication::DATABASE_MAIN, Wide(m_strCopy))) << Errors();
    EXPECT_TRUE(ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_MAIN, Wide(m_strCopy))) << Errors();
    EXPECT_EQ(Errors(), "");
}

TEST_F(ZrGameApplicationDatabasesTest, AMissingImageNamesTheFile)
{
    EXPECT_FALSE(ZrGameApplication::LoadDatabaseFile(ZrGameApplication::DATABASE_TRAINING, ZrPath(u"./DB/None.zrdb")));
    EXPECT_EQ(ZrTestCountIn(Errors(), "None.zrdb for reading"), 1u) << Errors();
}

TEST_F(ZrGameApplicationDatabasesTest, TheUserSquadComesFromOneUserSquadsRowElseByName)
{
    ASSERT_TRUE(m_pApp->LoadMainDatabase()) << Errors();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const u32 savedToPlay = ZrSettings::GetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY");

    // Two UserSquads rows: the named squad and its first league.
    ZrUserSquadsDataTable* userSquads = data->GetUserSquadsTable();
    userSquads->CreateRow();
    userSquads->CreateRow();
    ZrSettings::SetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY", 0);
    m_pApp->InvalidateDatabaseCaches();
    const ZrDbRowRef squad = m_pApp->GetUserCurrentSquad();
    ASSERT_FALSE(squad.IsEmpty()) << Errors();
    EXPECT_EQ(ZrSquadsDataTable::GetName(squad.m_uRecord), ZrString16(u"Norlund Club"));
    const ZrDbRowRef league = m_pApp->GetUserCurrentDivision();
    ASSERT_FALSE(league.IsEmpty()) << Errors();
    EXPECT_EQ(ZrDivisionsDataTable::GetDivisionType(league.m_uRecord), 1u);

    // Division 5 and above: the division of the short game, by name.
    ZrSettings::SetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY", 5);
    m_pApp->InvalidateDatabaseCaches();
    const ZrDbRowRef cup = m_pApp->GetUserCurrentDivision();
    ASSERT_FALSE(cup.IsEmpty()) << Errors();
    EXPECT_EQ(ZrDivisionsDataTable::GetName(cup.m_uRecord), ZrString16(u"DIV_VAL_CUP"));
    EXPECT_EQ(ZrSquadsDataTable::GetName(m_pApp->GetOpponentCurrentSquad().m_uRecord), ZrString16(u"Brehavn Victoria"));
    ZrSettings::SetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY", savedToPlay);
}

TEST_F(ZrGameApplicationDatabasesTest, ARandomUserSquadPlaysInTheLeagueItWasDrawnFrom)
{
    ASSERT_TRUE(m_pApp->LoadMainDatabase()) << Errors();
    ZrRandomizer::SeedAll();
    ZrSettings::SetBoolUnsafe("ZR_GAME_RANDOMIZE_USER_SQUAD_DIVISION_SELECTION", true);
    const u32 savedToPlay = ZrSettings::GetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY");
    ZrSettings::SetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY", 0);
    for (int draw = 0; draw < 5; ++draw) {
        m_pApp->InvalidateDatabaseCaches();
        const ZrDbRowRef squad = m_pApp->GetUserCurrentSquad();
        const ZrDbRowRef division = m_pApp->GetUserCurrentDivision();
        ASSERT_FALSE(squad.IsEmpty()) << Errors();
        ASSERT_FALSE(division.IsEmpty());
        EXPECT_EQ(ZrDivisionsDataTable::GetDivisionType(division.m_uRecord), 1u);
        ZrDbRowVector links;
        ZrDivisionsSquadsDataTable::SelectBySquad(squad, &links);
        bool member = false;
        for (const ZrDbRowRef& link : links)
            member |= ZrDivisionsSquadsDataTable::GetDivision(link.m_uRecord) == division &&
                      ZrDivisionsSquadsDataTable::GetActive(link.m_uRecord);
        EXPECT_TRUE(member) << draw;
    }
    ZrSettings::SetBoolUnsafe("ZR_GAME_RANDOMIZE_USER_SQUAD_DIVISION_SELECTION", false);
    ZrSettings::SetUintUnsafe("ZR_SIMULATION_DIVISION_TO_PLAY", savedToPlay);
}
