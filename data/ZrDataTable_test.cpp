// ZrDataTable tests: the generated accessors of each value kind, the write protocol, row slots and walks, the generated queries, and reads of damaged cells.
#include "data/ZrDataTable.h"

#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "db/ZrDbQuery.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using DB = ZrDataSchema;

class DataTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        m_pData = ZrDataDatabase::Instance();
        u32 version = 0;
        for (u32 d = 0; d < DB::DATABASE_COUNT; ++d) {
            auto database = static_cast<DB::EDatabase>(d);
            ZrTestBytes bytes = ZrTestBuildImage(database);
            ZrMemStream stream(bytes.data(), bytes.size());
            bool loaded = d == DB::DATABASE_FORMATION ? m_pData->LoadFormationDb(&stream, version) &&
                                                            m_pData->BindFormationTables()
                          : d == DB::DATABASE_TRAINING ? m_pData->LoadTrainDb(&stream, version) &&
                                                             m_pData->BindTrainTables()
                                                       : m_pData->LoadMainDb(&stream, version) &&
                                                             m_pData->BindMainTables();
            ASSERT_TRUE(loaded);
        }
    }
    void TearDown() override { ZrDataDatabase::DestroyInstance(); }

    static u32 Record(const ZrDbRowRef& row) { return row.m_uRecord; }
    static std::vector<u32> Records(const ZrDbRowVector& rows)
    {
        std::vector<u32> out;
        for (const ZrDbRowRef& r : rows)
            out.push_back(r.m_uRecord);
        return out;
    }

    ZrDataDatabase* m_pData = nullptr;
};

std::u16string Repeat(char16_t c, u32 n)
{
    return std::u16string(n, c);
}
std::u16string Of(const ZrString16& s)
{
    return std::u16string(s.CStr(), s.m_uLength);
}
} // namespace

TEST_F(DataTableTest, ANewRecordReadsEmptyTextsAndNullReferences)
{
    u32 squad = Record(m_pData->GetSquadsTable()->CreateRow());
    u32 player = Record(m_pData->GetPlayersTable()->CreateRow());
    ASSERT_NE(squad, 0u);
    EXPECT_EQ(Of(ZrSquadsDataTable::GetName(squad)), u"");
    EXPECT_TRUE(ZrSquadsDataTable::GetCaptain(squad).IsEmpty());
    EXPECT_TRUE(ZrSquadsDataTable::GetTown(squad).IsEmpty());
    EXPECT_EQ(ZrSquadsDataTable::GetKit1(squad).m_uLength, 0u);

    ZrSquadsDataTable::SetCaptain(squad, ZrDbRowRef::FromRecord(player));
    EXPECT_EQ(ZrSquadsDataTable::GetCaptain(squad), ZrDbRowRef::FromRecord(player));
    ZrSquadsDataTable::SetCaptain(squad, ZrDbRowRef{0, 0});
    EXPECT_EQ(ZrSquadsDataTable::GetCaptain(squad), (ZrDbRowRef{0, 0}));

    ZrSquadsDataTable::SetDataValidated(squad, true);
    EXPECT_TRUE(ZrSquadsDataTable::GetDataValidated(squad));
    ZrSquadsDataTable::SetOverallValue(squad, 0.75f);
    EXPECT_EQ(ZrSquadsDataTable::GetOverallValue(squad), 0.75f);
    ZrPlayersDataTable::SetSpeed(player, -5);
    EXPECT_EQ(ZrPlayersDataTable::GetSpeed(player), -5);
    ZrPlayersDataTable::SetHeadData(player, 0x0123456789ABCDEFull);
    EXPECT_EQ(ZrPlayersDataTable::GetHeadData(player), 0x0123456789ABCDEFull);
    EXPECT_STREQ(ZrSquadsDataTable::GetColumn16()->GetName(), "fOverallValue");
    EXPECT_STREQ(ZrPlayersDataTable::GetColumn40()->GetName(), "pPlayerData");
}

// Texts and blocks are cut to what their column holds: 255 characters for a variable text, the capacity for fixed
// texts and blocks.
TEST_F(DataTableTest, TextsAndBlocksKeepWhatTheirColumnHolds)
{
    u32 squad = Record(m_pData->GetSquadsTable()->CreateRow());
    u32 nation = Record(m_pData->GetNationsTable()->CreateRow());
    u32 cup = Record(m_pData->GetCupsTable()->CreateRow());
    u32 rule = Record(m_pData->GetCompetitionsRulesTable()->CreateRow());
    const struct
    {
        u32 m_uWritten;
        u32 m_uKept;
    } texts[] = {{0, 0}, {1, 1}, {255, 255}, {300, 255}};
    for (const auto& t : texts) {
        ZrSquadsDataTable::SetName(squad, ZrString16(Repeat(u'x', t.m_uWritten).c_str()));
        EXPECT_EQ(Of(ZrSquadsDataTable::GetName(squad)), Repeat(u'x', t.m_uKept)) << t.m_uWritten;
    }
    const struct
    {
        u32 m_uWritten;
        u32 m_uKept;
    } labels[] = {{5, 5}, {32, 32}, {40, 32}};
    for (const auto& t : labels) {
        ZrNationsDataTable::SetLabel(nation, ZrString16(Repeat(u'N', t.m_uWritten).c_str()));
        EXPECT_EQ(Of(ZrNationsDataTable::GetLabel(nation)), Repeat(u'N', t.m_uKept)) << t.m_uWritten;
        ZrCupsDataTable::SetLabel(cup, ZrString8(std::string(t.m_uWritten, 'C').c_str()));
        EXPECT_EQ(std::string(ZrCupsDataTable::GetLabel(cup).CStr()), std::string(t.m_uKept, 'C')) << t.m_uWritten;
    }
    ZrCompetitionsRulesDataTable::SetRuleType(rule, ZrString8("PromoteAndRelegate"));
    EXPECT_STREQ(ZrCompetitionsRulesDataTable::GetRuleType(rule).CStr(), "PromoteAndRelegate");

    std::vector<u8> kit(120);
    for (u32 i = 0; i < kit.size(); ++i)
        kit[i] = static_cast<u8>(i);
    ZrSquadsDataTable::SetKit1(squad, kit.data(), static_cast<u32>(kit.size()));
    ZrDataBlock block = ZrSquadsDataTable::GetKit1(squad);
    ASSERT_EQ(block.m_uLength, 100u);
    EXPECT_EQ(std::vector<u8>(block.m_pBytes, block.m_pBytes + 100), std::vector<u8>(kit.begin(), kit.begin() + 100));
    ZrSquadsDataTable::SetLogo(squad, kit.data(), 10);
    EXPECT_EQ(ZrSquadsDataTable::GetLogo(squad).m_uLength, 10u);
}

// Images also come from save games: a damaged length or a missing terminator reads no further than the capacity.
TEST_F(DataTableTest, DamagedFixedCellsReadNoFurtherThanTheirCapacity)
{
    u32 squad = Record(m_pData->GetSquadsTable()->CreateRow());
    u32 nation = Record(m_pData->GetNationsTable()->CreateRow());
    u32 cup = Record(m_pData->GetCupsTable()->CreateRow());
    ZrSquadsDataTable::SetLogo(squad, "abc", 3);
    const ZrDbColumn* logo = ZrSquadsDataTable::GetColumn12();
    ZrDbArena::Ptr(squad)[logo->m_uValueOffset + logo->GetLength()] = 0xFF; // length byte
    EXPECT_EQ(ZrSquadsDataTable::GetLogo(squad).m_uLength, 48u);

    // Every unit of the fixed texts, terminator place included, is a letter.
    const ZrDbColumn* label = ZrNationsDataTable::GetColumn1();
    u8* text = ZrDbArena::Ptr(nation) + label->m_uValueOffset;
    for (u32 i = 0; i < label->GetWidth(); i += 2)
        text[i] = 'L', text[i + 1] = 0;
    EXPECT_EQ(Of(ZrNationsDataTable::GetLabel(nation)), Repeat(u'L', 32));
    const ZrDbColumn* cupLabel = ZrCupsDataTable::GetColumn1();
    std::memset(ZrDbArena::Ptr(cup) + cupLabel->m_uValueOffset, 'K', cupLabel->GetWidth());
    EXPECT_EQ(std::string(ZrCupsDataTable::GetLabel(cup).CStr()), std::string(32, 'K'));
}

TEST_F(DataTableTest, YearsAndDatesCountFromTheBaseYear)
{
    u32 player = Record(m_pData->GetPlayersTable()->CreateRow());
    const ZrDbColumn* year = ZrPlayersDataTable::GetColumn8();
    const struct
    {
        u32 m_uYear;
        u8 m_uStored;
        u32 m_uRead;
    } years[] = {{1950, 0, 1950}, {2013, 63, 2013}, {2077, 127, 2077}, {2078, 0, 1950}};
    for (const auto& y : years) {
        ZrPlayersDataTable::SetSquadJoinYear(player, y.m_uYear);
        EXPECT_EQ(ZrDbArena::Ptr(player)[year->m_uValueOffset] & 0x7F, y.m_uStored) << y.m_uYear;
        EXPECT_EQ(ZrPlayersDataTable::GetSquadJoinYear(player), y.m_uRead) << y.m_uYear;
    }

    ZrPlayersDataTable::SetBirthDate(player, ZrDate(1990, 5, 17, 13, 14, 15));
    ZrDate birth = ZrPlayersDataTable::GetBirthDate(player);
    EXPECT_EQ(birth.GetYear(), 1990u);
    EXPECT_EQ(birth.GetMonth(), 5);
    EXPECT_EQ(birth.GetMonthDay(), 17u);
    EXPECT_EQ(birth.GetSecondsOfDay(), 0u);
    u32 match = Record(m_pData->GetCalendarMatchesTable()->CreateRow());
    ZrCalendarMatchesDataTable::SetDate(match, ZrDate(2014, 12, 31, 15, 30, 45));
    ZrDate kickOff = ZrCalendarMatchesDataTable::GetDate(match);
    EXPECT_EQ(kickOff.GetYear(), 2014u);
    EXPECT_EQ(kickOff.GetMonth(), 12);
    EXPECT_EQ(kickOff.GetMonthDay(), 31u);
    EXPECT_EQ(kickOff.GetSecondsOfDay(), 15u * 3600 + 30 * 60 + 45);
}

// A write leaves the column's indexes before and enters them again after, so a select by the column right after
// the write finds the record under its new value only.
TEST_F(DataTableTest, ASelectAfterAWriteFindsTheRecordUnderItsNewValueOnly)
{
    ZrDbRowRef a = m_pData->GetSquadsTable()->CreateRow();
    ZrDbRowRef b = m_pData->GetSquadsTable()->CreateRow();
    ZrDbRowRef player = m_pData->GetPlayersTable()->CreateRow();
    ZrPlayersDataTable::SetSquad(player.m_uRecord, a);
    ZrDbRowVector rows;
    ZrPlayersDataTable::SelectBySquad(a, &rows);
    EXPECT_EQ(Records(rows), std::vector<u32>{player.m_uRecord});
    ZrPlayersDataTable::SetSquad(player.m_uRecord, b);
    ZrPlayersDataTable::SelectBySquad(a, &rows);
    EXPECT_TRUE(rows.empty());
    ZrPlayersDataTable::SelectBySquad(b, &rows);
    EXPECT_EQ(Records(rows), std::vector<u32>{player.m_uRecord});
    EXPECT_EQ(ZrPlayersDataTable::CountBySquad(b), 1u);

    ZrPlayersDataTable::SetPlayerId(player.m_uRecord, 41);
    ZrPlayersDataTable::SetPlayerId(player.m_uRecord, 42);
    ZrPlayersDataTable::SelectByPlayerId(41, &rows);
    EXPECT_TRUE(rows.empty());
    ZrPlayersDataTable::SelectByPlayerId(42, &rows);
    EXPECT_EQ(rows.size(), 1u);
}

// A free record's cells can be written (the slot is reused later) but no index learns of it; record and table
// are still marked changed.
TEST_F(DataTableTest, AWriteToAFreeRecordTouchesNoIndexButMarksRecordAndTable)
{
    ZrPlayersDataTable* players = m_pData->GetPlayersTable();
    ZrDbRowRef squad = m_pData->GetSquadsTable()->CreateRow();
    // A live neighbour keeps the pool: a pool without live records goes back to the arena, and a write into it
    // would corrupt the arena for every later test.
    ZrDbRowRef neighbour = players->CreateRow();
    ZrDbRowRef player = players->CreateRow();
    players->DeleteRow(player);
    ASSERT_FALSE(neighbour.IsEmpty());
    ZrDbTable* table = players->GetDbTable();
    table->m_pDesc->m_uFlags &= ~ZrDbTableDesc::FLAG_CHANGED;
    ZrDbArena::Ptr(player.m_uRecord)[0] &= ~ZR_DB_RECORD_CHANGED;
    ZrPlayersDataTable::SetSquad(player.m_uRecord, squad);
    EXPECT_EQ(ZrPlayersDataTable::GetSquad(player.m_uRecord), squad);
    EXPECT_EQ(ZrPlayersDataTable::CountBySquad(squad), 0u);
    EXPECT_NE(table->m_pDesc->m_uFlags & ZrDbTableDesc::FLAG_CHANGED, 0);
    EXPECT_NE(ZrDbArena::Ptr(player.m_uRecord)[0] & ZR_DB_RECORD_CHANGED, 0);
}

TEST_F(DataTableTest, RowSlotsWalksAndDeletion)
{
    ZrTownsDataTable* towns = m_pData->GetTownsTable();
    EXPECT_EQ(towns->GetRowCount(), 0u);
    u32 visits = 0;
    EXPECT_TRUE(towns->ForEachRow([](const ZrDbRowRef&, void* n) { return ++*static_cast<u32*>(n), true; }, &visits));
    EXPECT_EQ(visits, 0u);

    ZrDbRowRef rows[3] = {towns->CreateRow(), towns->CreateRow(), towns->CreateRow()};
    towns->DeleteRow(rows[1]);
    towns->DeleteRow(rows[1]);
    towns->DeleteRow(ZrDbRowRef{0, 0});
    EXPECT_EQ(towns->GetRowCount(), 3u);
    EXPECT_EQ(towns->GetLiveRowCount(), 2u);
    EXPECT_EQ(towns->GetRowAt(0), rows[0]);
    EXPECT_TRUE(towns->GetRowAt(1).IsEmpty());
    EXPECT_EQ(towns->GetRowAt(2), rows[2]);
    // Slot numbers come from scripts too: beyond the table there is no row, however the number's bits fall.
    for (u32 slot : {3u, 0x100000u, 0x100002u, 0xFFFFFFFFu})
        EXPECT_TRUE(towns->GetRowAt(slot).IsEmpty()) << slot;
    EXPECT_EQ(towns->GetColumn(6), nullptr);
    EXPECT_EQ(towns->GetColumn(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(ZrDataTable::GetRecordIndex(rows[2].m_uRecord), 2);
    EXPECT_EQ(ZrDataTable::GetRecordIndex(0), -1);

    visits = 0;
    EXPECT_FALSE(towns->ForEachRow([](const ZrDbRowRef&, void* n) { return ++*static_cast<u32*>(n), false; }, &visits));
    EXPECT_EQ(visits, 1u);
    EXPECT_EQ(towns->DeleteAll(), 2u);
    EXPECT_EQ(towns->GetLiveRowCount(), 0u);
}

TEST_F(DataTableTest, GeneratedQueries)
{
    ZrDbRowVector rows;
    // Divisions played in the game: none, then the one marked.
    ZrDivisionsDataTable::SelectGameDivisions(&rows);
    EXPECT_TRUE(rows.empty());
    ZrDbRowRef division = m_pData->GetDivisionsTable()->CreateRow();
    m_pData->GetDivisionsTable()->CreateRow();
    ZrDivisionsDataTable::SetGameDivision(division.m_uRecord);
    ZrDivisionsDataTable::SelectGameDivisions(&rows);
    EXPECT_EQ(Records(rows), std::vector<u32>{division.m_uRecord});

    // Transfers of a year go in one pass; the year is compared as stored.
    ZrTransferPlayerDataTable* transfers = m_pData->GetTransferPlayerTable();
    for (u32 year : {2013u, 2014u, 2013u, 2013u}) {
        ZrDbRowRef row = transfers->CreateRow();
        ZrTransferPlayerDataTable::SetYear(row.m_uRecord, year);
    }
    EXPECT_EQ(ZrTransferPlayerDataTable::DeleteByYear(2000), 0u);
    EXPECT_EQ(ZrTransferPlayerDataTable::DeleteByYear(2013), 3u);
    EXPECT_EQ(transfers->GetLiveRowCount(), 1u);

    // A cup label longer than the column matches on its first capacity characters.
    ZrDbRowRef cup = m_pData->GetCupsTable()->CreateRow();
    std::string label(32, 'E');
    ZrCupsDataTable::SetLabel(cup.m_uRecord, ZrString8(label.c_str()));
    ZrCupsDataTable::SelectByLabel(ZrString8((label + "XYZ").c_str()), &rows);
    EXPECT_EQ(Records(rows), std::vector<u32>{cup.m_uRecord});
    ZrCupsDataTable::SelectByLabel(ZrString8("E"), &rows);
    EXPECT_TRUE(rows.empty());

    // The plan in use, and deleting the sales of a player who is not on sale.
    ZrTrainingsDataTable::SelectCurrentTraining(&rows);
    EXPECT_TRUE(rows.empty());
    ZrDbRowRef plan = m_pData->GetTrainingsTable()->CreateRow();
    ZrTrainingsDataTable::SetType(plan.m_uRecord);
    ZrTrainingsDataTable::SelectCurrentTraining(&rows);
    EXPECT_EQ(Records(rows), std::vector<u32>{plan.m_uRecord});
    ZrDbRowRef player = m_pData->GetPlayersTable()->CreateRow();
    EXPECT_EQ(ZrOnSellPlayerDataTable::DeleteByPlayer(player), 0u);

    // Reverse lookups of a round and a group, in table order.
    ZrDbRowRef round = m_pData->GetRoundsTable()->CreateRow();
    ZrRoundsDataTable::GetGroupsOfRound(round, &rows);
    EXPECT_TRUE(rows.empty());
    std::vector<u32> groups;
    for (u32 i = 0; i < 3; ++i) {
        ZrDbRowRef group = m_pData->GetGroupsTable()->CreateRow();
        ZrGroupsDataTable::SetRound(group.m_uRecord, round);
        groups.push_back(group.m_uRecord);
    }
    ZrRoundsDataTable::GetGroupsOfRound(round, &rows);
    EXPECT_EQ(Records(rows), groups);
    ZrGroupsDataTable::GetSquadsOfGroup(ZrDbRowRef::FromRecord(groups[0]), &rows);
    EXPECT_TRUE(rows.empty());

    // A select replaces what the vector held.
    rows.push_back(round);
    ZrDbQuery everything;
    m_pData->GetTownsTable()->Select(everything, &rows);
    EXPECT_TRUE(rows.empty());
}
