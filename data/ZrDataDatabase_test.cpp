// ZrDataDatabase tests: loading and binding the three databases, the refusals of a structure that differs, unloading,
// the script loads, and where a loaded image puts new rows.
#include "data/ZrDataDatabase.h"

#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerDataVolatile.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using DB = ZrDataSchema;

class DataDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        m_pData = ZrDataDatabase::Instance();
        ASSERT_NE(m_pData, nullptr);
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override { ZrDataDatabase::DestroyInstance(); }

    bool Load(DB::EDatabase database, const ZrTestBytes& bytes)
    {
        ZrMemStream stream(bytes.data(), bytes.size());
        u32 version = 0;
        switch (database) {
        case DB::DATABASE_FORMATION:
            return m_pData->LoadFormationDb(&stream, version);
        case DB::DATABASE_TRAINING:
            return m_pData->LoadTrainDb(&stream, version);
        default:
            return m_pData->LoadMainDb(&stream, version);
        }
    }
    bool Bind(DB::EDatabase database)
    {
        switch (database) {
        case DB::DATABASE_FORMATION:
            return m_pData->BindFormationTables();
        case DB::DATABASE_TRAINING:
            return m_pData->BindTrainTables();
        default:
            return m_pData->BindMainTables();
        }
    }
    void LoadAll()
    {
        for (u32 d = 0; d < DB::DATABASE_COUNT; ++d) {
            auto database = static_cast<DB::EDatabase>(d);
            ASSERT_TRUE(Load(database, ZrTestBuildImage(database)));
            ASSERT_TRUE(Bind(database));
        }
    }
    // Slots of the database that hold a table object, and how many of those are bound.
    u32 Filled(DB::EDatabase database) const
    {
        u32 n = 0;
        for (u32 s = DB::GetFirstSlot(database); s < DB::GetFirstSlot(database) + DB::GetSlotCount(database); ++s)
            n += m_pData->GetTable(s) && m_pData->GetTable(s)->IsBound();
        return n;
    }
    std::string ErrorsSinceStart() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }
    u32 LinesSinceStart() const
    {
        return ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence), "\n") +
               ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, m_uSequence), "\n");
    }

    ZrDataDatabase* m_pData = nullptr;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(DataDatabaseTest, TheWholeWorldBindsEveryTableWithoutALogLine)
{
    LoadAll();
    EXPECT_TRUE(m_pData->IsFormationDbLoaded());
    EXPECT_TRUE(m_pData->IsTrainDbLoaded());
    EXPECT_TRUE(m_pData->IsMainDbLoaded());
    EXPECT_EQ(Filled(DB::DATABASE_FORMATION), 3u);
    EXPECT_EQ(Filled(DB::DATABASE_TRAINING), 2u);
    EXPECT_EQ(Filled(DB::DATABASE_MAIN), 55u);
    EXPECT_EQ(m_pData->GetSquadsTable(), m_pData->GetTable(48));
    EXPECT_EQ(m_pData->GetNationsTable(), m_pData->GetTable(59));
    EXPECT_EQ(m_pData->GetFormationPlayerRolesTable(), m_pData->GetTable(0));
    EXPECT_EQ(ZrSquadsDataTable::GetBound(), m_pData->GetSquadsTable());
    EXPECT_EQ(m_pData->GetTable(DB::TABLE_COUNT), nullptr);
    EXPECT_EQ(LinesSinceStart(), 0u) << ErrorsSinceStart();
}

// Each damaged main image is refused with one line; the main getters are all null at once (a failed bind frees what
// it had bound) and the two other databases stay loaded.
TEST_F(DataDatabaseTest, AMainImageOfAnotherStructureIsRefusedWithOneLine)
{
    auto drop = [](const char* name) {
        return [name](ZrTestColumns& c) {
            for (auto it = c.begin(); it != c.end(); ++it)
                if (std::string(it->m_pName) == name) {
                    c.erase(it);
                    return;
                }
        };
    };
    auto rename = [](const char* from, const char* to) {
        return [from, to](ZrTestColumns& c) {
            for (auto& column : c)
                if (std::string(column.m_pName) == from)
                    column.m_pName = to;
        };
    };
    auto retype = [](const char* name, u16 type) {
        return [name, type](ZrTestColumns& c) {
            for (auto& column : c)
                if (std::string(column.m_pName) == name)
                    column.m_uType = type;
        };
    };
    auto retarget = [](const char* name, const char* target) {
        return [name, target](ZrTestColumns& c) {
            for (auto& column : c)
                if (std::string(column.m_pName) == name)
                    column.m_pTarget = target;
        };
    };
    const struct
    {
        const char* m_pCase;
        ZrTestImageEdit m_kEdit;
        const char* m_pLine;
    } cases[] = {
        {"Squads without its last column", {"Squads", false, drop("fOverallValue"), {}},
         "Column \"fOverallValue\" in table \"Squads\" not found."},
        {"no Nations", {"Nations", true, {}, {}}, "Table \"Nations\" not found"},
        {"Squads column 5 named strCoach", {"Squads", false, rename("strCoachName", "strCoach"), {}},
         "Table \"Squads\" has a wrong column structure. Please regenerate this file."},
        {"Nations label as a heap text", {"Nations", false, retype("strLabel", ZrDb::COLUMN_TYPE_WSTRING8), {}},
         "Table \"Nations\" has a wrong column structure. Please regenerate this file."},
        {"Divisions game flag of 16 bits", {"Divisions", false, retype("uGameDivision", ZrDb::COLUMN_TYPE_UINT16), {}},
         "Table \"Divisions\" has a wrong column structure. Please regenerate this file."},
        {"CoachesNames count of 32 bits", {"CoachesNames", false, retype("uCount", ZrDb::COLUMN_TYPE_UINT32), {}},
         "Table \"CoachesNames\" has a wrong column structure. Please regenerate this file."},
        {"MatchesStatistics squad into Players", {"MatchesStatistics", false, retarget("pSquad", "Players"), {}},
         "Table \"MatchesStatistics\" has a wrong column structure. Please regenerate this file."},
        {"MatchesStatistics squad into no table", {"MatchesStatistics", false, retarget("pSquad", nullptr), {}},
         "Table \"MatchesStatistics\" has a wrong column structure. Please regenerate this file."},
        {"PlayerDailyViolations without columns",
         {"PlayerDailyViolations", false, [](ZrTestColumns& c) { c.clear(); }, {}},
         "Column \"uDayIndex\" in table \"PlayerDailyViolations\" not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pCase);
        TearDown();
        SetUp();
        LoadAll();
        u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(Load(DB::DATABASE_MAIN, ZrTestBuildImage(DB::DATABASE_MAIN, c.m_kEdit)));
        EXPECT_FALSE(Bind(DB::DATABASE_MAIN));
        std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, before);
        EXPECT_EQ(ZrTestCountIn(errors, "\n"), 1u) << errors;
        EXPECT_EQ(ZrTestCountIn(errors, std::string(c.m_pLine) + "\n"), 1u) << errors;
        EXPECT_FALSE(m_pData->IsMainDbLoaded());
        for (u32 s = DB::GetFirstSlot(DB::DATABASE_MAIN); s < DB::TABLE_COUNT; ++s)
            EXPECT_EQ(m_pData->GetTable(s), nullptr) << s;
        EXPECT_EQ(ZrSquadsDataTable::GetBound(), nullptr);
        EXPECT_TRUE(m_pData->IsFormationDbLoaded());
        EXPECT_TRUE(m_pData->IsTrainDbLoaded());
        EXPECT_EQ(Filled(DB::DATABASE_FORMATION), 3u);
    }
}

// Columns after the expected ones and tables the schema does not list are left alone, silently.
TEST_F(DataDatabaseTest, ExtraColumnsAndUnlistedTablesBind)
{
    ZrTestImageEdit edit;
    edit.m_pTable = "Squads";
    edit.m_fColumns = [](ZrTestColumns& c) { c.push_back({"uExtra", ZrDb::COLUMN_TYPE_UINT32, 0, nullptr}); };
    edit.m_fFinish = [](ZrDb* db) {
        ZrDbTable* t = db->CreateTable("Unlisted", 100);
        t->AddColumn("uValue", ZrDb::COLUMN_TYPE_UINT8);
    };
    ASSERT_TRUE(Load(DB::DATABASE_MAIN, ZrTestBuildImage(DB::DATABASE_MAIN, edit)));
    EXPECT_TRUE(Bind(DB::DATABASE_MAIN));
    EXPECT_TRUE(m_pData->IsMainDbLoaded());
    EXPECT_EQ(Filled(DB::DATABASE_MAIN), 55u);
    EXPECT_EQ(m_pData->GetSquadsTable()->GetColumn(17), nullptr);
    EXPECT_EQ(LinesSinceStart(), 0u) << ErrorsSinceStart();
}

TEST_F(DataDatabaseTest, OnlyABindMarksADatabaseLoadedAndALoadUnloadsFirst)
{
    ASSERT_TRUE(Load(DB::DATABASE_TRAINING, ZrTestBuildImage(DB::DATABASE_TRAINING)));
    EXPECT_FALSE(m_pData->IsTrainDbLoaded());
    EXPECT_EQ(m_pData->GetTrainingsTable(), nullptr);

    LoadAll();
    ASSERT_TRUE(m_pData->IsMainDbLoaded());
    ASSERT_TRUE(Load(DB::DATABASE_MAIN, ZrTestBuildImage(DB::DATABASE_MAIN)));
    EXPECT_FALSE(m_pData->IsMainDbLoaded());
    EXPECT_EQ(Filled(DB::DATABASE_MAIN), 0u);
    for (u32 s = DB::GetFirstSlot(DB::DATABASE_MAIN); s < DB::TABLE_COUNT; ++s)
        EXPECT_EQ(m_pData->GetTable(s), nullptr) << s;
    EXPECT_TRUE(m_pData->IsFormationDbLoaded());
    EXPECT_TRUE(m_pData->IsTrainDbLoaded());

    // A damaged stream: the engine says why, the load fails and nothing is bound.
    const ZrTestBytes garbage(64, 0x5A);
    EXPECT_FALSE(Load(DB::DATABASE_FORMATION, garbage));
    EXPECT_FALSE(m_pData->IsFormationDbLoaded());
    EXPECT_EQ(Filled(DB::DATABASE_FORMATION), 0u);
}

// Binding a bound database starts again from nothing: the players' run-time objects of the first binding are
// released, not left behind in records the new table objects know nothing of.
TEST_F(DataDatabaseTest, BindingABoundDatabaseUnloadsItFirst)
{
    LoadAll();
    ZrPlayersDataTable* players = m_pData->GetPlayersTable();
    ZrDbRowRef row = players->CreateRow();
    ASSERT_FALSE(row.IsEmpty());
    ASSERT_NE(ZrPlayersDataTable::GetPlayerDataVolatile(row.m_uRecord), nullptr);
    ASSERT_TRUE(Bind(DB::DATABASE_MAIN));
    EXPECT_TRUE(m_pData->IsMainDbLoaded());
    EXPECT_EQ(ZrPlayersDataTable::GetPlayerData(row.m_uRecord), nullptr);
    EXPECT_EQ(Filled(DB::DATABASE_MAIN), 55u);
}

// Scripts load and bind in one call, so a script never leaves the database read but unbound.
TEST_F(DataDatabaseTest, AScriptLoadBindsTheDatabase)
{
    ZrTestStartDataModel();
    ZrRttiGenericClass* type = ZrDataDatabase::GetStaticRtti();
    ASSERT_EQ(type->GetTypeId(), 0x01001400u);
    ZrTestBytes bytes = ZrTestBuildImage(DB::DATABASE_MAIN);
    u16 revision = 0;
    {
        ZrDb* scratch = ZrDb::Create();
        ZrMemStream stream(bytes.data(), bytes.size());
        ASSERT_TRUE(scratch->Load(&stream, &revision));
        ZrDb::Destroy(scratch);
    }
    const struct
    {
        const char* m_pLoad;
        const char* m_pIsLoaded;
    } methods[] = {{"LoadMainDb", "IsMainDbLoaded"}};
    for (const auto& m : methods) {
        i32 load = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, m.m_pLoad);
        i32 isLoaded = ZrRttiClass::FindMethodIndex(type->m_uMethodCount, type->m_pMethods, m.m_pIsLoaded);
        ASSERT_GE(load, 0);
        ASSERT_GE(isLoaded, 0);
        auto* stream = new ZrMemStream(bytes.data(), bytes.size());
        ZrRefObject::AddRef(stream);
        u32 version = 0xFFFF0000u;
        u32* versionPointer = &version;
        ZrRttiArg args[2];
        ZrRttiArg result;
        args[0].Set(ZrRttiType<ZrStream*>::Get(), static_cast<ZrStream*>(stream));
        args[1].Set(ZrRttiType<u32*>::Get(), versionPointer);
        type->m_pMethods[load].m_pThunk(&result, m_pData, args);
        EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&result)));
        EXPECT_EQ(version, revision);
        ZrRttiArg loaded;
        type->m_pMethods[isLoaded].m_pThunk(&loaded, m_pData, nullptr);
        EXPECT_TRUE(*static_cast<bool*>(ZrRttiArg::GetData(&loaded)));
        ZrRefObject::Release(stream);
    }
    EXPECT_TRUE(m_pData->IsMainDbLoaded());
    EXPECT_EQ(Filled(DB::DATABASE_MAIN), 55u);
    // The C++ load stays a load.
    ZrMemStream again(bytes.data(), bytes.size());
    u32 version = 0;
    EXPECT_TRUE(m_pData->LoadMainDb(&again, version));
    EXPECT_FALSE(m_pData->IsMainDbLoaded());
}

// A loaded main image places new rows where a database that was never saved does: a saved reference marks its
// target, but a live row's mark is forgotten at the load, so a row deleted later frees its slot.
TEST_F(DataDatabaseTest, ARowDeletedAfterALoadFreesItsSlotAsWithoutTheSave)
{
    LoadAll();
    ZrDataTable* nations = ZrNationsDataTable::GetBound();
    ZrDataTable* divisions = ZrDivisionsDataTable::GetBound();
    const ZrDbRowRef first = nations->CreateRow();
    nations->CreateRow();
    const ZrDbRowRef division = divisions->CreateRow();
    ZrDivisionsDataTable::SetNation(division.m_uRecord, first);
    ZrMemStream image;
    ASSERT_TRUE(m_pData->GetMainDb()->Save(&image));
    // Loaded or not, the referrer and then the nation go, and the next nation takes the nation's slot.
    for (bool load : {false, true}) {
        if (load) {
            ZrMemStream in(image.GetData(), image.GetSize());
            u32 version = 0;
            ASSERT_TRUE(m_pData->LoadMainDb(&in, version) && m_pData->BindMainTables());
            nations = ZrNationsDataTable::GetBound();
            divisions = ZrDivisionsDataTable::GetBound();
        }
        divisions->DeleteRow(divisions->GetRowAt(0));
        const ZrDbRowRef gone = nations->GetRowAt(0);
        nations->DeleteRow(gone);
        EXPECT_EQ(nations->CreateRow().m_uRecord, gone.m_uRecord) << load;
    }
}
