// ZrPlayerDataVolatile tests: the Players row's run-time object (made once, released), the match-day reset, and the history row (cached, found as the query finds it, across changes and loads).
#include "data/ZrPlayerDataVolatile.h"

#include "core/ZrLogger.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataQuery.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

namespace
{
class PlayerDataVolatileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
        m_pData = ZrDataDatabase::Instance();
        ZrTestBytes bytes = ZrTestBuildImage(ZrDataSchema::DATABASE_MAIN);
        ZrMemStream stream(bytes.data(), bytes.size());
        u32 version = 0;
        ASSERT_TRUE(m_pData->LoadMainDb(&stream, version) && m_pData->BindMainTables());
    }
    void TearDown() override { ZrDataDatabase::DestroyInstance(); }

    ZrDataDatabase* m_pData = nullptr;
};

// A history row of the four values; an empty player leaves the first column unwritten.
ZrDbRowRef MakeHistoryRow(ZrPlayersHistoryDataTable* history, const ZrDbRowRef& player, const ZrDbRowRef& division,
                          const ZrDbRowRef& squad, u32 year)
{
    const ZrDbRowRef row = history->CreateRow();
    if (!player.IsEmpty())
        ZrPlayersHistoryDataTable::SetPlayer(row.m_uRecord, player);
    ZrPlayersHistoryDataTable::SetDivision(row.m_uRecord, division);
    ZrPlayersHistoryDataTable::SetSquad(row.m_uRecord, squad);
    ZrPlayersHistoryDataTable::SetYear(row.m_uRecord, year);
    return row;
}
} // namespace

TEST_F(PlayerDataVolatileTest, OneObjectPerPlayerUntilReleased)
{
    ZrPlayersDataTable* players = m_pData->GetPlayersTable();
    u32 a = players->CreateRow().m_uRecord, b = players->CreateRow().m_uRecord;
    EXPECT_EQ(ZrPlayersDataTable::GetPlayerData(a), nullptr);
    ZrPlayerDataVolatile* first = ZrPlayersDataTable::GetPlayerDataVolatile(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ZrPlayersDataTable::GetPlayerDataVolatile(a), first);
    EXPECT_EQ(first->m_pkOwner, a);
    EXPECT_NE(ZrPlayersDataTable::GetPlayerDataVolatile(b), first);
    ZrPlayersDataTable::ReleasePlayerDataVolatile(a);
    EXPECT_EQ(ZrPlayersDataTable::GetPlayerData(a), nullptr);
    ZrPlayersDataTable::ReleasePlayerDataVolatile(a);
    ZrPlayerDataVolatile* second = ZrPlayersDataTable::GetPlayerDataVolatile(a);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_pkOwner, a);
    EXPECT_EQ(ZrPlayersDataTable::GetPlayerData(a), second);

    // The walk releases every live player's object and skips free slots.
    u32 freed = players->CreateRow().m_uRecord;
    players->DeleteRow(ZrDbRowRef::FromRecord(freed));
    players->ReleasePlayerData();
    EXPECT_EQ(ZrPlayersDataTable::GetPlayerData(a), nullptr);
    EXPECT_EQ(ZrPlayersDataTable::GetPlayerData(b), nullptr);
    players->ReleasePlayerData();
}

TEST_F(PlayerDataVolatileTest, TheMatchDayResetKeepsTheSaleFlagAndClearsTheMatchFields)
{
    ZrPlayerDataVolatile data;
    EXPECT_EQ(data.m_fPerformance, 0.5f);
    EXPECT_TRUE(data.m_bAvailable);
    EXPECT_EQ(data.m_uExitMinute, 255);
    EXPECT_EQ(data.m_pkOwner, 0u);
    data.SetUsed(true);
    data.SetInjured();
    data.SetOnSale(true);
    data.m_uFlags |= 0x70;
    data.m_uExitMinute = 63;
    data.m_eCardState = 2;
    data.m_bBooked = 1;
    data.m_uEntryMinute = 12;
    data.m_fMatchRatingBonus = 1.5f;
    data.m_fMarketValue = 0.9f;
    data.ResetForMatchDay();
    EXPECT_EQ(data.m_uFlags, ZrPlayerDataVolatile::FLAG_ON_SALE);
    EXPECT_EQ(data.m_uExitMinute, 255);
    EXPECT_EQ(data.m_eCardState, 0);
    EXPECT_EQ(data.m_bBooked, 0);
    EXPECT_EQ(data.m_uEntryMinute, 0);
    EXPECT_EQ(data.m_fMatchRatingBonus, 0.0f);
    EXPECT_EQ(data.m_fMarketValue, 0.9f);
    data.SetOnSale(false);
    EXPECT_EQ(data.m_uFlags, 0);
}

// The history row of (division, squad, year) is made once; asking again for the same one costs no search.
TEST_F(PlayerDataVolatileTest, TheHistoryRowIsFoundOnceAndCached)
{
    u32 player = m_pData->GetPlayersTable()->CreateRow().m_uRecord;
    ZrDbRowRef division = m_pData->GetDivisionsTable()->CreateRow();
    ZrDbRowRef squad = m_pData->GetSquadsTable()->CreateRow();
    ZrPlayerDataVolatile* data = ZrPlayersDataTable::GetPlayerDataVolatile(player);
    ZrPlayersHistoryDataTable* history = m_pData->GetPlayersHistoryTable();

    u32 lookups = ZrPlayersHistoryDataTable::GetLookupCount();
    ZrDbRowRef row = data->GetHistoryRow(division, squad, 2014);
    ASSERT_FALSE(row.IsEmpty());
    EXPECT_EQ(ZrPlayersHistoryDataTable::GetPlayer(row.m_uRecord).m_uRecord, player);
    EXPECT_EQ(ZrPlayersHistoryDataTable::GetDivision(row.m_uRecord), division);
    EXPECT_EQ(ZrPlayersHistoryDataTable::GetSquad(row.m_uRecord), squad);
    EXPECT_EQ(ZrPlayersHistoryDataTable::GetYear(row.m_uRecord), 2014u);
    EXPECT_EQ(data->GetHistoryRow(division, squad, 2014), row);
    EXPECT_EQ(ZrPlayersHistoryDataTable::GetLookupCount(), lookups + 1);
    EXPECT_EQ(history->GetLiveRowCount(), 1u);

    // Another year replaces the cache; going back finds the first row again instead of making a second one.
    ZrDbRowRef next = data->GetHistoryRow(division, squad, 2015);
    EXPECT_NE(next, row);
    EXPECT_EQ(data->m_pkHistoryRow, next.m_uRecord);
    EXPECT_EQ(data->GetHistoryRow(division, squad, 2014), row);
    EXPECT_EQ(ZrPlayersHistoryDataTable::GetLookupCount(), lookups + 3);
    EXPECT_EQ(history->GetLiveRowCount(), 2u);
}

// Among rows that differ from the one asked for in a single value (and another player's row of the same three), the
// find takes the player's row of all four; of two such rows, the one a query of all four finds.
TEST_F(PlayerDataVolatileTest, TheHistoryRowFoundIsTheOneAQueryOfAllFourFinds)
{
    using H = ZrPlayersHistoryDataTable;
    ZrPlayersHistoryDataTable* history = m_pData->GetPlayersHistoryTable();
    const ZrDbRowRef player = m_pData->GetPlayersTable()->CreateRow();
    const ZrDbRowRef other = m_pData->GetPlayersTable()->CreateRow();
    const ZrDbRowRef division = m_pData->GetDivisionsTable()->CreateRow();
    const ZrDbRowRef cup = m_pData->GetDivisionsTable()->CreateRow();
    const ZrDbRowRef squad = m_pData->GetSquadsTable()->CreateRow();
    const ZrDbRowRef former = m_pData->GetSquadsTable()->CreateRow();
    const auto add = [&](const ZrDbRowRef& p, const ZrDbRowRef& d, const ZrDbRowRef& s, u32 year) {
        return MakeHistoryRow(history, p, d, s, year);
    };
    const auto query = [&](const ZrDbRowRef& p, const ZrDbRowRef& d, const ZrDbRowRef& s, u32 year) {
        return ZrDataQuery(history).Equal(0, p).Equal(1, d).Equal(2, s).EqualYear(3, year).First();
    };
    add(other, division, squad, 2014);
    add(player, cup, squad, 2014);
    add(player, division, former, 2014);
    add(player, division, squad, 2013);
    const ZrDbRowRef wanted = add(player, division, squad, 2014);
    const ZrDbRowRef twin = add(player, division, squad, 2014);
    add(player, division, squad, 2015);
    const u32 rows = history->GetLiveRowCount();
    const ZrDbRowRef found = H::FindOrCreate(player, division, squad, 2014);
    EXPECT_EQ(found, query(player, division, squad, 2014));
    EXPECT_TRUE(found == wanted || found == twin);
    EXPECT_EQ(H::FindOrCreate(player, cup, squad, 2014), query(player, cup, squad, 2014));
    EXPECT_EQ(H::FindOrCreate(player, division, former, 2014), query(player, division, former, 2014));
    EXPECT_EQ(H::FindOrCreate(other, division, squad, 2014), query(other, division, squad, 2014));
    EXPECT_EQ(history->GetLiveRowCount(), rows);
    // None of all four: one row is made, with those values, and found from then on.
    const ZrDbRowRef made = H::FindOrCreate(other, cup, squad, 2014);
    ASSERT_FALSE(made.IsEmpty());
    EXPECT_EQ(history->GetLiveRowCount(), rows + 1);
    EXPECT_EQ(H::GetPlayer(made.m_uRecord), other);
    EXPECT_EQ(H::GetDivision(made.m_uRecord), cup);
    EXPECT_EQ(H::GetSquad(made.m_uRecord), squad);
    EXPECT_EQ(H::GetYear(made.m_uRecord), 2014u);
    EXPECT_EQ(H::FindOrCreate(other, cup, squad, 2014), made);
    EXPECT_EQ(history->GetLiveRowCount(), rows + 1);
}

// The find keeps what it read of the players' rows between calls; rows made, given to another player or deleted by
// anyone since, and a new load of the database, are each seen at the next find, which answers as the query does.
TEST_F(PlayerDataVolatileTest, TheHistoryRowFoundFollowsRowsMadeMovedAndDeletedSinceTheLastFind)
{
    using H = ZrPlayersHistoryDataTable;
    ZrPlayersHistoryDataTable* history = m_pData->GetPlayersHistoryTable();
    const ZrDbRowRef a = m_pData->GetPlayersTable()->CreateRow();
    const ZrDbRowRef b = m_pData->GetPlayersTable()->CreateRow();
    const ZrDbRowRef division = m_pData->GetDivisionsTable()->CreateRow();
    const ZrDbRowRef squad = m_pData->GetSquadsTable()->CreateRow();
    const auto query = [&](const ZrDbRowRef& p) {
        return ZrDataQuery(history).Equal(0, p).Equal(1, division).Equal(2, squad).EqualYear(3, 2014).First();
    };
    const ZrDbRowRef first = H::FindOrCreate(a, division, squad, 2014);
    ASSERT_FALSE(first.IsEmpty());

    // Another's row for b: found, not made again.
    const ZrDbRowRef others = MakeHistoryRow(history, b, division, squad, 2014);
    EXPECT_EQ(H::FindOrCreate(b, division, squad, 2014), others);
    EXPECT_EQ(history->GetLiveRowCount(), 2u);

    // a's row given to b: b has two rows of the four and takes the query's; a has none and gets a new one.
    H::SetPlayer(first.m_uRecord, b);
    EXPECT_EQ(H::FindOrCreate(b, division, squad, 2014), query(b));
    const ZrDbRowRef again = H::FindOrCreate(a, division, squad, 2014);
    EXPECT_NE(again, first);
    EXPECT_EQ(again, query(a));
    EXPECT_EQ(history->GetLiveRowCount(), 3u);

    // b's rows deleted: b gets a new one, which may take a deleted row's slot.
    history->DeleteRow(others);
    history->DeleteRow(first);
    const ZrDbRowRef fresh = H::FindOrCreate(b, division, squad, 2014);
    EXPECT_EQ(fresh, query(b));
    EXPECT_EQ(H::GetPlayer(fresh.m_uRecord), b);
    EXPECT_EQ(history->GetLiveRowCount(), 2u);
    EXPECT_EQ(H::FindOrCreate(a, division, squad, 2014), again);

    // A new load, then as many rows made as the old table had seen, of the same three values and no player, with
    // no first column written: the rows may lie where the old ones were, yet none is a's.
    const u32 changes = 6;
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    m_pData = ZrDataDatabase::Instance();
    ZrTestBytes bytes = ZrTestBuildImage(ZrDataSchema::DATABASE_MAIN);
    ZrMemStream stream(bytes.data(), bytes.size());
    u32 version = 0;
    ASSERT_TRUE(m_pData->LoadMainDb(&stream, version) && m_pData->BindMainTables());
    history = m_pData->GetPlayersHistoryTable();
    // The old load's rows are gone: the same rows are made again, in the same order, so they may lie where the old
    // ones did and the find's old reading of them would answer.
    const ZrDbRowRef newA = m_pData->GetPlayersTable()->CreateRow();
    m_pData->GetPlayersTable()->CreateRow();
    const ZrDbRowRef newDivision = m_pData->GetDivisionsTable()->CreateRow();
    const ZrDbRowRef newSquad = m_pData->GetSquadsTable()->CreateRow();
    for (u32 i = 0; i < changes; ++i)
        MakeHistoryRow(history, ZrDbRowRef(), newDivision, newSquad, 2014);
    const ZrDbRowRef reloaded = H::FindOrCreate(newA, newDivision, newSquad, 2014);
    EXPECT_EQ(H::GetPlayer(reloaded.m_uRecord), newA);
    EXPECT_EQ(history->GetLiveRowCount(), changes + 1);
}
