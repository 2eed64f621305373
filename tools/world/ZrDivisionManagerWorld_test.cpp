// Division manager over generated worlds: a whole season played day by day as the club's simulation drives it,
// then the tables, the fixtures and the end date agree; the world's content passes the manager's check.
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "season/ZrCalendarMatchData.h"
#include "season/ZrDivisionManager.h"
#include "season/ZrPlayerTransfer.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestGeneratedWorld.h"

#include <map>
#include <set>

namespace
{
using SeasonRows = ZrCalendarMatchesDataTable;

class DivisionManagerWorldTest : public ZrTestGeneratedWorld
{
protected:
    void SetUp() override
    {
        ZrTestGeneratedWorld::SetUp();
        m_kManager = new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager)))
            ZrDivisionManager();
        ZrString16 folder;
        folder.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
        m_kManager->SetScriptFolder(ZrPath(folder));
    }
    void TearDown() override
    {
        m_kManager = nullptr;
        ZrTestGeneratedWorld::TearDown();
    }

    bool AllFinished() const
    {
        for (u32 i = 0; i < m_kManager->GetDivisionCount(); ++i) {
            const ZrDivision* d = m_kManager->GetDivisionAt(i);
            std::vector<ZrRoundData> rounds;
            d->m_kDivisionData.GetRounds(&rounds);
            if (!rounds.empty() && !d->m_bIsFinished)
                return false;
        }
        return true;
    }

    // Plays day by day from the date as the club's simulation will: the day's matches with its rules, the user's
    // matches up to the next day, then the rules of any round completed by them. Stops when every division with
    // rounds has finished, or at the limit.
    ZrDate PlaySeason(ZrDate day, const ZrDate& limit)
    {
        ZrDateDifference oneDay(86400);
        while (day < limit && !AllFinished()) {
            m_kManager->SimulationStep(day);
            ZrDate next = day;
            next.AddDifference(oneDay);
            m_kManager->SimulateMatchesBefore(next);
            m_kManager->ApplyRulesOfCompletedRounds();
            day = next;
        }
        return day;
    }

    ZrRefPtr<ZrDivisionManager> m_kManager;
};

// The checks every finished season passes.
void ExpectSoundSeason(ZrDivisionManager& manager, u32 year, const ZrDate& endDate)
{
    for (u32 i = 0; i < manager.GetDivisionCount(); ++i) {
        const ZrDivision* division = manager.GetDivisionAt(i);
        const char* label = division->m_szDivisionLabel.CStr();
        const u32 d = division->m_kDivisionData.GetRecord();
        ZrDbRowVector matches;
        SeasonRows::SelectByCalendar(division->m_kDivisionData.GetCalendarOfYear(year).GetRow(), &matches);
        std::map<u32, u32> pointsByMatches; // group -> 3 decisive + 2 drawn
        std::map<u32, u32> played;
        for (const ZrDbRowRef& m : matches) {
            const ZrCalendarMatchData match(m.m_uRecord);
            ASSERT_TRUE(match.IsPlayed()) << label;
            EXPECT_FALSE(endDate < SeasonRows::GetDate(m.m_uRecord)) << label;
            const u32 h = SeasonRows::GetHomeScore(m.m_uRecord), a = SeasonRows::GetAwayScore(m.m_uRecord);
            pointsByMatches[SeasonRows::GetGroup(m.m_uRecord).m_uRecord] += h == a ? 2 : 3;
            ++played[SeasonRows::GetSquadHome(m.m_uRecord).m_uRecord];
            ++played[SeasonRows::GetSquadAway(m.m_uRecord).m_uRecord];
        }
        // Friendlies keep no table: their squads enter no group at the season's start.
        for (const auto& [group, expected] : pointsByMatches) {
            if (ZrDivisionsDataTable::GetDivisionType(d) == ZrDivision::TYPE_FRIENDLY)
                break;
            ZrDbRowVector rows;
            ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
                .Equal(ZrSquadsGroupsDataTable::COLUMN_GROUP, ZrDbRowRef::FromRecord(group))
                .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, year)
                .Select(&rows);
            u32 points = 0;
            for (const ZrDbRowRef& r : rows)
                points += ZrSquadsGroupsDataTable::GetPoint(r.m_uRecord);
            EXPECT_EQ(points, expected) << label;
        }
        if (ZrDivisionsDataTable::GetDivisionType(d) == ZrDivision::TYPE_LEAGUE) {
            const u32 n = ZrDivisionsDataTable::GetTotSquads(d);
            EXPECT_EQ(played.size(), n) << label;
            for (const auto& [squad, games] : played)
                EXPECT_EQ(games, 2 * (n - 1)) << label;
        }
    }
}
} // namespace

TEST_F(DivisionManagerWorldTest, EachWorldPlaysAWholeSeason)
{
    for (const char* file : {"World/Small.xml", "World/Default.xml"}) {
        TearDown();
        SetUp();
        ZrRandomizer::SeedAll();
        ZrWorldDescription description;
        LoadWorld(file, &description);
        ASSERT_FALSE(HasFatalFailure()) << file;
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(m_kManager->StartSeason(2013)) << file;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "ZrDivisionManager"), 0u)
            << file << ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        ZrDate end;
        m_kManager->ComputeSeasonEndDate(ZrDate(2013, 7, 1), end);
        const ZrDate stopped = PlaySeason(ZrDate(2013, 7, 1), ZrDate(2014, 7, 1));
        EXPECT_TRUE(AllFinished()) << file << " stopped on " << stopped.GetYear() << "-" << stopped.GetMonth();
        ExpectSoundSeason(*m_kManager, 2013, end);

        // The transfer window between the seasons leaves no sale and none of its transfer rows behind.
        ZrString16 aging;
        aging.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/PlayerAging.lua");
        const ZrDate window(2014, 6, 30);
        ZrRefPtr<ZrPlayerTransfer> market = new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer),
                                                                    alignof(ZrPlayerTransfer)))
            ZrPlayerTransfer(ZrPath(aging), window);
        market->RunMarket(window, ZrSquadData(), false, 2013);
        EXPECT_FALSE(market->m_vBought.empty()) << file;
        std::set<u32> bought;
        for (const ZrPlayerData& p : market->m_vBought)
            EXPECT_TRUE(bought.insert(p.GetRecord()).second) << file << " bought twice: " << p.GetRecord();
        EXPECT_EQ(ZrOnSellPlayerDataTable::GetBound()->GetLiveRowCount(), 0u) << file;
        for (u32 year : {2013u, 2014u})
            EXPECT_EQ(ZrTransferPlayerDataTable::GetBound()->CountEqual(ZrTransferPlayerDataTable::COLUMN_YEAR,
                                                                        ZrDataKey::Year(year)),
                      0u)
                << file << " " << year;
        market = nullptr;

        // The next season: the planned moves land in their new leagues, which keep their sizes.
        std::vector<std::pair<u32, u32>> moves;
        ZrDataTable* transfers = ZrSquadsTransfersDataTable::GetBound();
        for (u32 i = 0; i < transfers->GetRowCount(); ++i) {
            const ZrDbRowRef t = transfers->GetRowAt(i);
            if (!t.IsEmpty())
                moves.emplace_back(ZrSquadsTransfersDataTable::GetSquad(t.m_uRecord).m_uRecord,
                                   ZrSquadsTransfersDataTable::GetGroupTo(t.m_uRecord).m_uRecord);
        }
        EXPECT_FALSE(moves.empty()) << file;
        m_kManager->ApplySquadTransfers(2013);
        ASSERT_TRUE(m_kManager->StartSeason(2014)) << file;
        for (const auto& [squad, group] : moves) {
            const ZrDbRowRef row = ZrDataQuery(ZrSquadsGroupsDataTable::GetBound())
                                       .Equal(ZrSquadsGroupsDataTable::COLUMN_SQUAD, ZrDbRowRef::FromRecord(squad))
                                       .Equal(ZrSquadsGroupsDataTable::COLUMN_GROUP, ZrDbRowRef::FromRecord(group))
                                       .EqualYear(ZrSquadsGroupsDataTable::COLUMN_YEAR, 2014)
                                       .First();
            EXPECT_FALSE(row.IsEmpty()) << file;
            const ZrDbRowRef round = ZrGroupsDataTable::GetRound(group);
            const ZrDivision* target = m_kManager->FindDivision(ZrRoundsDataTable::GetDivision(round.m_uRecord));
            ASSERT_NE(target, nullptr);
            ZrDbRowVector matches;
            SeasonRows::SelectByCalendar(target->GetCalendar(), &matches);
            u32 games = 0;
            for (const ZrDbRowRef& m : matches)
                games += SeasonRows::GetSquadHome(m.m_uRecord).m_uRecord == squad ||
                         SeasonRows::GetSquadAway(m.m_uRecord).m_uRecord == squad;
            EXPECT_GT(games, 0u) << file << " " << target->m_szDivisionLabel.CStr();
        }
        for (u32 i = 0; i < m_kManager->GetDivisionCount(); ++i) {
            const ZrDivision* d = m_kManager->GetDivisionAt(i);
            const u32 record = d->m_kDivisionData.GetRecord();
            if (ZrDivisionsDataTable::GetDivisionType(record) != ZrDivision::TYPE_LEAGUE)
                continue;
            std::vector<ZrSquadData> squads;
            ZrDivisionData::CollectFilteredRows(d->m_kDivisionData, &squads);
            EXPECT_EQ(squads.size(), ZrDivisionsDataTable::GetTotSquads(record)) << d->m_szDivisionLabel.CStr();
        }
    }
}
