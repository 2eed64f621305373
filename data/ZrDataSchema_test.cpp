// ZrDataSchema tests: the registry against the table list, slot order, column names and kinds, and the tables it creates.
#include "data/ZrDataSchema.h"

#include "core/ZrLogger.h"
#include "db/ZrDb.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"
#include "io/ZrMemStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace
{
constexpr u32 F = ZrDataSchema::DATABASE_FORMATION;
constexpr u32 T = ZrDataSchema::DATABASE_TRAINING;
constexpr u32 M = ZrDataSchema::DATABASE_MAIN;

// Slot order (= bind order), database and column count of every table.
struct ExpectedTable
{
    const char* m_pName;
    u32 m_eDatabase;
    u32 m_uColumns;
};
constexpr ExpectedTable kExpected[] = {
    {"FormationPlayerRoles", F, 2}, {"FormationsSettings", F, 42}, {"FormationsPlayerSettings", F, 18},
    {"TrainingExercises", T, 7},    {"Trainings", T, 2},           {"PlayersPresentation", M, 9},
    {"MarketPreference", M, 6},     {"EnvironmentUpgrade", M, 2},  {"EnvironmentExercise", M, 3},
    {"EnvironmentActivity", M, 1},  {"BuildingActivity", M, 3},    {"NewsPapersIssues", M, 5},
    {"PlayerDailyViolations", M, 4}, {"PlayerViolations", M, 7},   {"PlayerTrainingsPerception", M, 5},
    {"PlayerTrainings", M, 9},      {"Behavior", M, 5},            {"MatchesStatistics", M, 5},
    {"UserSquadsDivisions", M, 5},  {"UserSquadsGroups", M, 4},    {"UserSquads", M, 22},
    {"Relations", M, 3},            {"UserPlayersIssues", M, 5},   {"UserPlayersInjuries", M, 7},
    {"UserPersonsDivisions", M, 11}, {"Nonplayers", M, 2},         {"UserPersons", M, 9},
    {"CalendarMatches", M, 14},     {"Calendars", M, 2},           {"SquadsGroups", M, 11},
    {"PlayersHistory", M, 14},      {"TransferPlayer", M, 5},      {"InBuyPlayer", M, 3},
    {"OnSellPlayer", M, 2},         {"RetiredPlayer", M, 2},       {"CoachesSurnames", M, 3},
    {"CoachesNames", M, 3},         {"Coaches", M, 2},             {"RefereesSurnames", M, 3},
    {"RefereesNames", M, 3},        {"Referees", M, 4},            {"FakeNames", M, 2},
    {"PlayersSurnames", M, 3},      {"PlayersNames", M, 3},        {"UserPlayers", M, 72},
    {"Persons", M, 6},              {"SquadsTransfers", M, 3},     {"DivisionsSquads", M, 3},
    {"Squads", M, 17},              {"Players", M, 46},            {"Stadiums", M, 3},
    {"CompetitionsRules", M, 11},   {"Groups", M, 4},              {"Rounds", M, 8},
    {"DivisionsCups", M, 4},        {"Cups", M, 9},                {"Divisions", M, 12},
    {"Status", M, 1},               {"Towns", M, 6},               {"Nations", M, 7},
};
static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == ZrDataSchema::TABLE_COUNT, "one row per table");

std::string ColumnList(const ZrDataSchemaTable& t)
{
    std::string out;
    for (u32 c = 0; c < t.m_uColumnCount; ++c)
        out += std::string(c ? " " : "") + t.m_pColumns[c].m_pName + ":" + std::to_string(t.m_pColumns[c].m_uType);
    return out;
}

bool StartsWith(const char* s, const char* prefix)
{
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0 && std::strlen(s) > std::strlen(prefix) &&
           std::isupper(static_cast<unsigned char>(s[std::strlen(prefix)]));
}
} // namespace

TEST(DataSchema, TablesInSlotOrderWithTheirDatabaseAndColumnCount)
{
    u32 perDatabase[ZrDataSchema::DATABASE_COUNT] = {};
    for (u32 s = 0; s < ZrDataSchema::TABLE_COUNT; ++s) {
        const ZrDataSchemaTable* t = ZrDataSchema::GetTable(s);
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(kExpected[s].m_pName);
        EXPECT_STREQ(t->m_pName, kExpected[s].m_pName);
        EXPECT_EQ(t->m_eDatabase, kExpected[s].m_eDatabase);
        EXPECT_EQ(t->m_uColumnCount, kExpected[s].m_uColumns);
        EXPECT_EQ(ZrDataSchema::FindSlot(kExpected[s].m_pName), static_cast<i32>(s));
        EXPECT_GE(s, ZrDataSchema::GetFirstSlot(static_cast<ZrDataSchema::EDatabase>(t->m_eDatabase)));
        ++perDatabase[t->m_eDatabase];
    }
    EXPECT_EQ(ZrDataSchema::GetTable(ZrDataSchema::TABLE_COUNT), nullptr);
    EXPECT_EQ(ZrDataSchema::FindSlot("Unlisted"), -1);
    EXPECT_EQ(ZrDataSchema::FindSlot(nullptr), -1);
    const u32 counts[] = {3, 2, 55};
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        EXPECT_EQ(perDatabase[d], counts[d]);
        EXPECT_EQ(ZrDataSchema::GetSlotCount(static_cast<ZrDataSchema::EDatabase>(d)), counts[d]);
    }
    EXPECT_STREQ(ZrDataSchema::GetFileName(ZrDataSchema::DATABASE_MAIN), "./DB/Main.zrdb");
    EXPECT_STREQ(ZrDataSchema::GetFileName(ZrDataSchema::DATABASE_TRAINING), "./DB/Training.zrdb");
    EXPECT_STREQ(ZrDataSchema::GetFileName(ZrDataSchema::DATABASE_FORMATION), "./DB/FormationsSettings.zrdb");
}

// Full column lists of the tables whose structure the binding checks are written against.
TEST(DataSchema, ColumnNamesAndCodesOfTheCheckedTables)
{
    const struct
    {
        const char* m_pTable;
        const char* m_pColumns;
    } cases[] = {
        {"Squads", "strName:225 strShortName:225 uCurrentGroup:1 uCurrentFormationId:4 pTown:100 strCoachName:225 "
                   "pNation:100 pStadium:100 uKit1:196 uKit1G:196 uKit2:196 uKit2G:196 uLogo:196 uSponsor:2 "
                   "kCaptain:100 bDataValidated:1 fOverallValue:36"},
        {"Nations", "strName:225 strLabel:180 strInterfaceName:225 eClimate:65 eBuildingsStyle:65 eRace:65 "
                    "uGuiMultiIconIndex:1"},
        {"PlayerDailyViolations", "pPlayer:100 uDay:1 uViolatedRule:1 uPunishment:1"},
        {"Divisions", "strName:225 strInterfaceName:225 strCalendarName:225 strLabel:164 strScriptName:225 "
                      "uDivisionType:1 pNation:100 uTotSquads:1 uTotBench:1 uTotSubstitution:1 "
                      "fObjectiveImportance:36 uGameDivision:1"},
        {"CoachesNames", "strName:225 pNation:100 uCount:2"},
        {"CompetitionsRules", "pPriority:1 pRoundFrom:100 pRoundTo:100 pGroupFrom:100 uHowManyToPromote:1 "
                              "pGroupPromotion:100 uHowManyToRelegate:1 pGroupRelegate:100 uDaysBetweenMatches:1 "
                              "uDaysBetweenLegs:1 strRuleType:209"},
        {"MarketPreference", "iPriority:17 iImportance:17 pRole:18 iSkill1:17 iSkill2:17 iSkill3:17"},
        {"CalendarMatches", "pCalendar:100 kDate:117 uDay:1 pSquadHome:100 pSquadAway:100 uHomeScore:1 "
                            "uAwayScore:1 uHomePenalty:1 uAwayPenalty:1 bCouldGoToExtraTime:1 uLeg:1 pOtherLeg:100 "
                            "pGroup:100 uMatchType:1"},
        {"Status", "kDate:117"},
        {"Trainings", "strName:225 eType:65"},
        {"FormationPlayerRoles", "uPlayerId:4 uFormationRoleId:4"},
    };
    for (const auto& c : cases) {
        i32 slot = ZrDataSchema::FindSlot(c.m_pTable);
        ASSERT_GE(slot, 0) << c.m_pTable;
        EXPECT_EQ(ColumnList(*ZrDataSchema::GetTable(static_cast<u32>(slot))), c.m_pColumns) << c.m_pTable;
    }
}

// Selected columns of the long tables, by position: a shifted or mistyped column moves them.
TEST(DataSchema, ColumnsAtTheirPositionsInTheLongTables)
{
    const struct
    {
        const char* m_pTable;
        u32 m_uPosition;
        const char* m_pName;
        u16 m_uType;
    } cases[] = {
        {"Players", 0, "uPlayerId", 4},        {"Players", 8, "uSquadJoinYear", 113},
        {"Players", 10, "kBirthDate", 114},    {"Players", 11, "pBirthPlace", 100},
        {"Players", 19, "iSpeed", 17},         {"Players", 34, "iTeamWork", 17},
        {"Players", 39, "uHeadData", 8},       {"Players", 40, "pPlayerData", 132},
        {"Players", 41, "uCaptainCount", 2},   {"Players", 45, "uDiscoveredTraits", 1},
        {"UserPlayers", 5, "iTrainerPromisedSeverity", 17}, {"UserPlayers", 42, "eBadBehaviorActivity", 17},
        {"UserPlayers", 47, "fEnergy", 36},    {"UserPlayers", 48, "fSpeedOffset", 36},
        {"UserPlayers", 63, "fTeamWorkOffset", 36}, {"UserPlayers", 70, "iHasTrainLastDay", 17},
        {"UserPlayers", 71, "bJustBoughtNotViewed", 1},
        {"FormationsSettings", 7, "pPlayer1", 100}, {"FormationsSettings", 24, "pPlayer18", 100},
        {"FormationsSettings", 35, "uCaptain", 1}, {"FormationsSettings", 41, "eCounterAttackType", 65},
        {"FormationsPlayerSettings", 17, "uMarkingTarget", 1}, {"UserSquads", 21, "pFormationElement18", 100},
        {"PlayersHistory", 3, "uYear", 113},   {"PlayersHistory", 11, "uTotMinInMatch", 2},
        {"UserPlayersInjuries", 2, "kInjuryStartingDate", 114}, {"UserSquadsDivisions", 2, "eEndOfSeasonResult", 2},
        {"Cups", 1, "strLabel", 164},          {"MatchesStatistics", 4, "eAction", 2},
        {"UserPlayersIssues", 4, "iUnadressedDays", 1}, {"Nonplayers", 1, "eType", 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.m_pTable) + " " + c.m_pName);
        const ZrDataSchemaTable* t = ZrDataSchema::GetTable(static_cast<u32>(ZrDataSchema::FindSlot(c.m_pTable)));
        const ZrDataSchemaColumn* column = ZrDataSchema::GetColumn(*t, c.m_uPosition);
        ASSERT_NE(column, nullptr);
        EXPECT_STREQ(column->m_pName, c.m_pName);
        EXPECT_EQ(column->m_uType, c.m_uType);
    }
}

// Every column's code agrees with its name's kind prefix, sizes and targets are set where the kind needs
// them, every index names a column of its table, and no float is indexed.
TEST(DataSchema, ColumnKindsSizesTargetsAndIndexes)
{
    // Names whose prefix does not tell their kind, as the tables hold them.
    const char* const prefixExceptions[] = {"pPriority", "pRole", "uType", "iUnadressedDays"};
    for (u32 s = 0; s < ZrDataSchema::TABLE_COUNT; ++s) {
        const ZrDataSchemaTable& t = *ZrDataSchema::GetTable(s);
        for (u32 c = 0; c < t.m_uColumnCount; ++c) {
            const ZrDataSchemaColumn& col = t.m_pColumns[c];
            SCOPED_TRACE(std::string(t.m_pName) + "." + col.m_pName);
            EXPECT_TRUE(ZrDb::IsValidType(col.m_uType));
            for (u32 o = c + 1; o < t.m_uColumnCount; ++o)
                EXPECT_STRNE(col.m_pName, t.m_pColumns[o].m_pName);
            bool exception = false;
            for (const char* e : prefixExceptions)
                exception |= std::strcmp(e, col.m_pName) == 0;
            u16 type = col.m_uType;
            if (exception)
                ;
            else if (StartsWith(col.m_pName, "str"))
                EXPECT_TRUE(ZrDb::IsStringType(type));
            else if (StartsWith(col.m_pName, "f"))
                EXPECT_EQ(type, ZrDb::COLUMN_TYPE_FLOAT);
            else if (StartsWith(col.m_pName, "b"))
                EXPECT_EQ(type, ZrDb::COLUMN_TYPE_UINT8);
            else if (StartsWith(col.m_pName, "p"))
                EXPECT_TRUE(type == ZrDb::COLUMN_TYPE_REFERENCE || type == ZrDb::COLUMN_TYPE_POINTER);
            else if (StartsWith(col.m_pName, "k"))
                EXPECT_TRUE(type == ZrDb::COLUMN_TYPE_REFERENCE || ZrDb::IsBaseYearType(type));
            else if (StartsWith(col.m_pName, "e"))
                EXPECT_TRUE(type == ZrDb::COLUMN_TYPE_ENUM8 || type == ZrDb::COLUMN_TYPE_INT8 ||
                            type == ZrDb::COLUMN_TYPE_UINT8 || type == ZrDb::COLUMN_TYPE_UINT16);
            else if (StartsWith(col.m_pName, "i"))
                EXPECT_EQ(type, ZrDb::COLUMN_TYPE_INT8);
            else if (StartsWith(col.m_pName, "u"))
                EXPECT_TRUE(ZrDb::IsUnsignedIntegerType(type) || type == ZrDb::COLUMN_TYPE_YEAR ||
                            type == ZrDb::COLUMN_TYPE_FIXED_BINARY);
            else
                ADD_FAILURE() << "no kind prefix";

            if (ZrDb::IsBaseYearType(type))
                EXPECT_EQ(col.m_uSize, ZrDataSchema::BASE_YEAR);
            else if (ZrDb::IsFixedLengthType(type))
                EXPECT_GT(col.m_uSize, 0u);
            else
                EXPECT_EQ(col.m_uSize, 0u);
            if (type == ZrDb::COLUMN_TYPE_REFERENCE) {
                i32 target = ZrDataSchema::FindSlot(col.m_pTarget);
                ASSERT_GE(target, 0);
                EXPECT_EQ(ZrDataSchema::GetTable(static_cast<u32>(target))->m_eDatabase, t.m_eDatabase);
            } else {
                EXPECT_EQ(col.m_pTarget, nullptr);
            }
        }
        for (u32 i = 0; i < t.m_uIndexCount; ++i) {
            const ZrDataSchemaColumn* col = nullptr;
            for (u32 c = 0; c < t.m_uColumnCount; ++c)
                col = std::strcmp(t.m_pColumns[c].m_pName, t.m_pIndexes[i].m_pColumn) == 0 ? &t.m_pColumns[c] : col;
            ASSERT_NE(col, nullptr) << t.m_pName << " index on " << t.m_pIndexes[i].m_pColumn;
            EXPECT_FALSE(ZrDb::IsFloatType(col->m_uType)) << t.m_pName;
            EXPECT_LE(t.m_pIndexes[i].m_eKind, u32(ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE));
        }
    }
}

TEST(DataSchema, SettledSizesTargetsAndIndexKinds)
{
    const struct
    {
        const char* m_pTable;
        const char* m_pColumn;
        u32 m_uSize;
        const char* m_pTarget;
    } columns[] = {
        {"Squads", "uKit1", 100, nullptr},        {"Squads", "uKit2G", 100, nullptr},
        {"Squads", "uLogo", 48, nullptr},         {"Nations", "strLabel", 32, nullptr},
        {"Divisions", "strLabel", 32, nullptr},   {"Cups", "strLabel", 32, nullptr},
        {"Players", "pBirthPlace", 0, "Towns"},   {"UserSquads", "pFormationElement1", 0, "UserPlayers"},
        {"Relations", "pPlayerFrom", 0, "UserPlayers"}, {"Relations", "pPlayerTo", 0, "UserPlayers"},
        {"UserPlayersIssues", "pPlayer", 0, "UserPlayers"}, {"UserPlayersInjuries", "pPlayer", 0, "UserPlayers"},
        {"Squads", "kCaptain", 0, "Players"},     {"CalendarMatches", "pOtherLeg", 0, "CalendarMatches"},
        {"FormationsSettings", "pPlayer9", 0, "FormationsPlayerSettings"},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(std::string(c.m_pTable) + "." + c.m_pColumn);
        const ZrDataSchemaTable& t = *ZrDataSchema::GetTable(static_cast<u32>(ZrDataSchema::FindSlot(c.m_pTable)));
        const ZrDataSchemaColumn* col = nullptr;
        for (u32 i = 0; i < t.m_uColumnCount; ++i)
            col = std::strcmp(t.m_pColumns[i].m_pName, c.m_pColumn) == 0 ? &t.m_pColumns[i] : col;
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->m_uSize, c.m_uSize);
        EXPECT_STREQ(col->m_pTarget ? col->m_pTarget : "", c.m_pTarget ? c.m_pTarget : "");
    }
    const struct
    {
        const char* m_pTable;
        const char* m_pColumn;
        u32 m_eKind;
    } indexes[] = {
        {"FormationsSettings", "uFormationId", ZrDbIndex::INDEX_KIND_HASH_UNIQUE},
        {"FormationsPlayerSettings", "uFormationRoleId", ZrDbIndex::INDEX_KIND_HASH_UNIQUE},
        {"Players", "uPlayerId", ZrDbIndex::INDEX_KIND_HASH_MULTI},
        {"FormationPlayerRoles", "uPlayerId", ZrDbIndex::INDEX_KIND_HASH_MULTI},
        {"FormationPlayerRoles", "uFormationRoleId", ZrDbIndex::INDEX_KIND_HASH_MULTI},
        {"DivisionsSquads", "pDivision", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
        {"DivisionsSquads", "pSquad", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
        {"Rounds", "pDivision", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
        {"Groups", "pRound", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
    };
    for (const auto& c : indexes) {
        SCOPED_TRACE(std::string(c.m_pTable) + "." + c.m_pColumn);
        const ZrDataSchemaTable& t = *ZrDataSchema::GetTable(static_cast<u32>(ZrDataSchema::FindSlot(c.m_pTable)));
        u32 found = 0;
        for (u32 i = 0; i < t.m_uIndexCount; ++i) {
            if (std::strcmp(t.m_pIndexes[i].m_pColumn, c.m_pColumn) == 0) {
                ++found;
                EXPECT_EQ(t.m_pIndexes[i].m_eKind, c.m_eKind);
            }
        }
        EXPECT_EQ(found, 1u);
    }
}

// The engine takes every table as described, and an image of it loads back with the same structure.
TEST(DataSchema, CreatesEachDatabaseAndItsImageLoadsBack)
{
    ZrLogger::Create();
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        auto database = static_cast<ZrDataSchema::EDatabase>(d);
        ZrDb* db = ZrDb::Create();
        ASSERT_TRUE(ZrDataSchema::CreateTables(db, database));
        ASSERT_EQ(db->GetTableCount(), ZrDataSchema::GetSlotCount(database));
        // A record in each table, so that references and sizes take part in the image.
        for (u32 i = 0; i < db->GetTableCount(); ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(db->GetTable(i)->NewRecord(&row)) << db->GetTable(i)->GetName();
        }
        ZrMemStream out;
        ASSERT_TRUE(db->Save(&out));
        ZrDb* loaded = ZrDb::Create();
        ZrMemStream in(out.GetData(), out.GetSize());
        u16 revision = 0;
        ASSERT_TRUE(loaded->Load(&in, &revision));
        for (u32 s = 0; s < ZrDataSchema::GetSlotCount(database); ++s) {
            const ZrDataSchemaTable& expected = *ZrDataSchema::GetTable(ZrDataSchema::GetFirstSlot(database) + s);
            SCOPED_TRACE(expected.m_pName);
            i32 at = loaded->FindTable(expected.m_pName);
            ASSERT_GE(at, 0);
            ZrDbTable* t = loaded->GetTable(static_cast<u32>(at));
            ASSERT_EQ(t->GetColumnCount(), expected.m_uColumnCount);
            EXPECT_EQ(t->m_vIndexes.size(), expected.m_uIndexCount);
            for (u32 c = 0; c < expected.m_uColumnCount; ++c) {
                const ZrDbColumn* col = t->GetColumn(c);
                EXPECT_STREQ(col->GetName(), expected.m_pColumns[c].m_pName);
                EXPECT_EQ(col->GetType(), expected.m_pColumns[c].m_uType);
                if (ZrDb::IsFixedLengthType(col->GetType())) {
                    EXPECT_EQ(col->GetLength(), expected.m_pColumns[c].m_uSize);
                }
                if (ZrDb::IsBaseYearType(col->GetType())) {
                    EXPECT_EQ(col->GetBaseYear(), ZrDataSchema::BASE_YEAR);
                }
                if (expected.m_pColumns[c].m_pTarget) {
                    ASSERT_NE(col->GetTargetTable(), nullptr);
                    EXPECT_STREQ(col->GetTargetTable()->GetName(), expected.m_pColumns[c].m_pTarget);
                }
            }
        }
        ZrDb::Destroy(loaded);
        ZrDb::Destroy(db);
    }
}
