// Career summary over the small world: part of a season played by the season engine, then the summary of a user's
// club of the first league: its league, the table's first places and its own in the engine's order with figures that
// agree with the scores, and its last results most recent first.
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserSquadData.h"
#include "game/app/ZrCareerRun.h"
#include "season/ZrDivisionManager.h"
#include "tests/ZrTestGeneratedWorld.h"

#include <algorithm>
#include <map>
#include <string>

namespace
{
using Matches = ZrCalendarMatchesDataTable;

class CareerSummaryWorldTest : public ZrTestGeneratedWorld
{
protected:
    void TearDown() override
    {
        m_kManager = nullptr;
        ZrTestGeneratedWorld::TearDown();
    }
    ZrRefPtr<ZrDivisionManager> m_kManager;
};

struct Figures
{
    u32 m_uPlayed = 0;
    u32 m_uPoints = 0;
    i32 m_iGoalDifference = 0;
};
} // namespace

TEST_F(CareerSummaryWorldTest, TheSummarySaysWhereTheUsersClubStands)
{
    ZrRandomizer::SeedAll();
    ZrWorldDescription description;
    LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    m_kManager = new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager))) ZrDivisionManager();
    ZrString16 folder;
    folder.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
    m_kManager->SetScriptFolder(ZrPath(folder));
    ASSERT_TRUE(m_kManager->StartSeason(2013));

    // The first league and its matches; the season is played up to its fourth match day.
    ZrDbRowRef league{0, 0};
    ZrDataTable* divisions = ZrDivisionsDataTable::GetBound();
    for (u32 slot = 0; slot < divisions->GetRowCount() && league.IsEmpty(); ++slot) {
        const ZrDbRowRef row = divisions->GetRowAt(slot);
        if (!row.IsEmpty() && ZrToUtf8(ZrDivisionsDataTable::GetName(row.m_uRecord)) == ZrString8("DIV_MIN_LEAGUE_1"))
            league = row;
    }
    ASSERT_FALSE(league.IsEmpty());
    const ZrDivision* division = m_kManager->FindDivision(league);
    ASSERT_NE(division, nullptr);
    ZrDbRowVector rows;
    Matches::SelectByCalendar(division->GetCalendar(), &rows);
    std::map<u64, std::vector<u32>> days;
    for (const ZrDbRowRef& row : rows)
        days[Matches::GetDate(row.m_uRecord).Date()].push_back(row.m_uRecord);
    ASSERT_GE(days.size(), 5u);
    auto fifth = days.begin();
    std::advance(fifth, 4);
    const ZrDate stop = ZrDate::FromPacked(u64(fifth->first) << ZrDate::INDEX_SHIFT);
    m_kManager->SimulateMatchesBefore(stop);
    m_kManager->ApplyRulesOfCompletedRounds();

    // The user's club: the home side of the league's first match; the figures every club should have.
    const u32 user = Matches::GetSquadHome(rows.front().m_uRecord).m_uRecord;
    std::map<u32, Figures> expected;
    std::vector<u32> userMatches;
    for (const ZrDbRowRef& row : rows) {
        const u32 m = row.m_uRecord;
        if (!ZrCalendarMatchData(m).IsPlayed())
            continue;
        const u32 home = Matches::GetSquadHome(m).m_uRecord, away = Matches::GetSquadAway(m).m_uRecord;
        const i32 h = Matches::GetHomeScore(m), a = Matches::GetAwayScore(m);
        for (const auto& [squad, difference] : {std::pair<u32, i32>{home, h - a}, std::pair<u32, i32>{away, a - h}}) {
            Figures& f = expected[squad];
            ++f.m_uPlayed;
            f.m_iGoalDifference += difference;
            f.m_uPoints += difference > 0 ? 3 : difference == 0 ? 1 : 0;
        }
    }
    // Every played match of the user's club this year, in any competition, earliest first.
    ZrDataTable* matchTable = Matches::GetBound();
    for (u32 slot = 0; slot < matchTable->GetRowCount(); ++slot) {
        const ZrDbRowRef row = matchTable->GetRowAt(slot);
        if (row.IsEmpty() || !ZrCalendarMatchData(row.m_uRecord).IsPlayed())
            continue;
        const ZrDbRowRef calendar = Matches::GetCalendar(row.m_uRecord);
        if (calendar.IsEmpty() || ZrCalendarsDataTable::GetYear(calendar.m_uRecord) != 2013)
            continue;
        if (Matches::GetSquadHome(row.m_uRecord).m_uRecord == user || Matches::GetSquadAway(row.m_uRecord).m_uRecord == user)
            userMatches.push_back(row.m_uRecord);
    }
    std::sort(userMatches.begin(), userMatches.end(),
              [](u32 a, u32 b) { return Matches::GetDate(a) < Matches::GetDate(b); });
    ASSERT_GE(userMatches.size(), 4u);
    const ZrUserSquadData userData = ZrSquadData(user).GetUserSquadData();
    ASSERT_FALSE(userData.IsNull());
    ZrStatusData::SetCurrentDate(ZrDate(2013, 9, 21));

    {
        const ZrCareerRun::Summary summary = ZrCareerRun::BuildSummary(10, 2, m_kManager.Get());
        EXPECT_EQ(summary.m_strClub, ZrToUtf8(ZrSquadsDataTable::GetName(user)).CStr());
        EXPECT_EQ(summary.m_strLeague, "Miniland First League");
        EXPECT_EQ(summary.m_uSeasonYear, 2013u);
        ASSERT_TRUE(summary.m_bHasDate);
        EXPECT_EQ(summary.m_kDate.GetMonthDay(), 21u);

        // The first places in order, then the user's when it is further down.
        ASSERT_GE(summary.m_vTable.size(), ZrCareerRun::SUMMARY_PLACES);
        u32 userLines = 0;
        for (size_t i = 0; i < summary.m_vTable.size(); ++i) {
            const ZrCareerRun::TableLine& line = summary.m_vTable[i];
            if (i < ZrCareerRun::SUMMARY_PLACES) {
                EXPECT_EQ(line.m_uPosition, i + 1);
            }
            if (i > 0) {
                EXPECT_LE(line.m_uPoints, summary.m_vTable[i - 1].m_uPoints) << line.m_strClub;
            }
            userLines += line.m_bUser;
            bool found = false;
            for (const auto& [squad, figures] : expected) {
                if (ZrToUtf8(ZrSquadsDataTable::GetName(squad)).CStr() != line.m_strClub)
                    continue;
                found = true;
                EXPECT_EQ(line.m_uPlayed, figures.m_uPlayed) << line.m_strClub;
                EXPECT_EQ(line.m_uPoints, figures.m_uPoints) << line.m_strClub;
                EXPECT_EQ(line.m_iGoalDifference, figures.m_iGoalDifference) << line.m_strClub;
                EXPECT_EQ(line.m_bUser, squad == user);
            }
            EXPECT_TRUE(found) << line.m_strClub;
        }
        EXPECT_EQ(userLines, 1u);

        // The user's last results, most recent first, with its own side's score first.
        ASSERT_EQ(summary.m_vResults.size(), std::min<size_t>(userMatches.size(), ZrCareerRun::SUMMARY_RESULTS));
        for (size_t i = 0; i < summary.m_vResults.size(); ++i) {
            const ZrCareerRun::Result& result = summary.m_vResults[i];
            const u32 m = userMatches[userMatches.size() - 1 - i];
            EXPECT_TRUE(result.m_kDate.IsSameDay(Matches::GetDate(m)));
            const bool home = Matches::GetSquadHome(m).m_uRecord == user;
            EXPECT_EQ(result.m_bHome, home);
            EXPECT_EQ(result.m_uFor, home ? Matches::GetHomeScore(m) : Matches::GetAwayScore(m));
            EXPECT_EQ(result.m_uAgainst, home ? Matches::GetAwayScore(m) : Matches::GetHomeScore(m));
            const ZrDbRowRef competition = ZrCalendarsDataTable::GetDivision(Matches::GetCalendar(m).m_uRecord);
            EXPECT_EQ(result.m_strCompetition, ZrToUtf8(ZrDivisionsDataTable::GetInterfaceName(competition.m_uRecord)).CStr());
        }

        const std::string text = ZrCareerRun::FormatSummary(summary);
        for (const std::string& line :
             {std::string("  Date: 2013-09-21\n"), "  Club: " + summary.m_strClub + ", Miniland First League\n",
              std::string("  Days played in this run: 10\n"), std::string("  Last save: slot 2\n")})
            EXPECT_NE(text.find(line), std::string::npos) << line << text;
        EXPECT_NE(text.find("  <- you\n"), std::string::npos) << text;
    }
}
