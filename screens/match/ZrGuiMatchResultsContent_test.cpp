// ZrGuiMatchResultsContent tests over a generated world: the entries, goals and man of the match a played match's
// statistics rows give, the scorer and card texts (a penalty and a goal of one scorer, an own goal in the other
// side's column, a substitute sent off, a booked player who plays on), the man of the match line with equal short
// names, and the one-pass substitution of its arguments.
#include "screens/match/ZrGuiMatchResultsContent.h"

#include "core/ZrSettings.h"
#include "data/ZrCalendarMatchData.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadGroupData.h"
#include "tests/ZrTestDataWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using C = ZrGuiMatchResultsContent;
using P = ZrPlayersDataTable;

class MatchResultsContentTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        m_uHome = Squad(u"Varnholm Rovers", u"VAR");
        m_uAway = Squad(u"Kestrel Valley", u"KES");
        m_uMatch = m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
        ZrCalendarMatchesDataTable::SetSquadHome(m_uMatch, ZrDbRowRef::FromRecord(m_uHome));
        ZrCalendarMatchesDataTable::SetSquadAway(m_uMatch, ZrDbRowRef::FromRecord(m_uAway));
        ZrCalendarMatchesDataTable::SetHomeScore(m_uMatch, 2);
        ZrCalendarMatchesDataTable::SetAwayScore(m_uMatch, 1);
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"%1 (%2)")));
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_GUI_MATCH_RESULT_MANOFMATCH_FORMAT", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u""));
        ZrTestDataWorld::TearDown();
    }
    u32 Squad(const char16_t* name, const char16_t* shortName)
    {
        const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetName(squad, ZrString16(name));
        ZrSquadsDataTable::SetShortName(squad, ZrString16(shortName));
        return squad;
    }
    u32 Player(u32 squad, const char16_t* first, const char16_t* surname)
    {
        const u32 player = AddPlayer(++m_uIds);
        P::SetFirstName(player, ZrString16(first));
        P::SetSurname(player, ZrString16(surname));
        P::SetSquad(player, ZrDbRowRef::FromRecord(squad));
        return player;
    }
    void Row(u32 player, u8 minute, u16 action)
    {
        ZrMatchStatisticData row;
        ZrMatchStatisticData::Create(ZrDbRowRef::FromRecord(player), ZrDbRowRef::FromRecord(m_uMatch), minute, action,
                                     &row);
        ASSERT_FALSE(row.IsNull());
    }
    // Three starters a side, each rated.
    void LineUps()
    {
        for (u32 i = 0; i < 3; ++i) {
            m_aHome.push_back(Player(m_uHome, u"Ansgar", (std::u16string(u"Holm") + char16_t(u'A' + i)).c_str()));
            m_aAway.push_back(Player(m_uAway, u"Birk", (std::u16string(u"Vale") + char16_t(u'A' + i)).c_str()));
        }
        for (u32 p : m_aHome)
            Row(p, 0, C::ACTION_STARTER);
        for (u32 p : m_aAway)
            Row(p, 0, C::ACTION_STARTER);
    }
    static const C::PlayerEntry* Entry(const C::Details& details, u32 side, u32 player)
    {
        for (const C::PlayerEntry& entry : details.m_aEntries[side])
            if (entry.m_uPlayer == player)
                return &entry;
        return nullptr;
    }

    u32 m_uHome = 0, m_uAway = 0, m_uMatch = 0, m_uIds = 0;
    std::vector<u32> m_aHome, m_aAway;
};
} // namespace

TEST_F(MatchResultsContentTest, APenaltyAndAGoalOfOneScorerAndAnOwnGoalInTheOtherColumn)
{
    LineUps();
    Row(m_aHome[0], 12, C::ACTION_PENALTY_GOAL);
    Row(m_aAway[1], 30, C::ACTION_GOAL);
    Row(m_aHome[0], 40, C::ACTION_GOAL);
    // An away defender's own goal counts for the home side.
    Row(m_aAway[2], 77, C::ACTION_OWN_GOAL);
    C::Details details;
    C::BuildDetails(m_uMatch, &details);
    ASSERT_EQ(details.m_aEntries[0].size(), 3u);
    ASSERT_EQ(details.m_aEntries[1].size(), 3u);
    ASSERT_EQ(details.m_aGoals[0].size(), 2u);
    ASSERT_EQ(details.m_aGoals[1].size(), 1u);
    EXPECT_EQ(ZrTestNarrow(C::FormatGoalEvent(details.m_aGoals[0][0])), "12'(P), 40' - A. HolmA");
    EXPECT_EQ(ZrTestNarrow(C::FormatGoalEvent(details.m_aGoals[0][1])), "77' - B. ValeC(o)");
    EXPECT_EQ(ZrTestNarrow(C::FormatGoalEvent(details.m_aGoals[1][0])), "30' - B. ValeB");
    EXPECT_EQ(Entry(details, 0, m_aHome[0])->m_iGoals, 2);
    EXPECT_EQ(Entry(details, 1, m_aAway[2])->m_iOwnGoals, 1);
    EXPECT_EQ(Entry(details, 1, m_aAway[2])->m_iGoals, 0);
}

TEST_F(MatchResultsContentTest, ASubstituteSentOffEndsAtHisCardMinuteABookedPlayerPlaysOn)
{
    LineUps();
    const u32 bench = Player(m_uHome, u"Cai", u"Dorn");
    Row(m_aHome[1], 60, C::ACTION_OFF);
    Row(bench, 60, C::ACTION_ON);
    Row(bench, 75, C::ACTION_YELLOW);
    Row(bench, 85, C::ACTION_YELLOW);
    Row(m_aHome[2], 20, C::ACTION_YELLOW);
    Row(m_aAway[0], 50, C::ACTION_RED);
    Row(m_aAway[1], 10, C::ACTION_INJURY);
    C::Details details;
    C::BuildDetails(m_uMatch, &details);
    ASSERT_EQ(details.m_aEntries[0].size(), 4u);
    const C::PlayerEntry* off = Entry(details, 0, m_aHome[1]);
    const C::PlayerEntry* on = Entry(details, 0, bench);
    const C::PlayerEntry* booked = Entry(details, 0, m_aHome[2]);
    ASSERT_TRUE(off && on && booked);
    EXPECT_EQ(off->m_iTimeOff, 60);
    EXPECT_EQ(on->m_iTimeOn, 60);
    EXPECT_EQ(C::MinutesOnPitch(*off), 60);
    // Two bookings: sent off at 85, on from 60.
    EXPECT_TRUE(on->m_bRed);
    EXPECT_EQ(C::MinutesOnPitch(*on), 25);
    EXPECT_EQ(ZrTestNarrow(C::CardText(*on)), "(D)85'");
    // A booking alone: he plays the whole match, the cell says "(Y)".
    EXPECT_EQ(C::MinutesOnPitch(*booked), 120);
    EXPECT_EQ(ZrTestNarrow(C::CardText(*booked)), "(Y)");
    EXPECT_EQ(ZrTestNarrow(C::CardText(*Entry(details, 1, m_aAway[0]))), "(R)50'");
    EXPECT_EQ(ZrTestNarrow(C::CardText(*Entry(details, 1, m_aAway[1]))), "(Yr)");
}

TEST_F(MatchResultsContentTest, TheManOfTheMatchIsRatedFirstThenByGoalsMinutesAndCards)
{
    LineUps();
    const struct
    {
        u32 m_uPlayer;
        u8 m_uRating;
    } ratings[] = {{m_aHome[0], 70}, {m_aHome[1], 80}, {m_aHome[2], 80}, {m_aAway[0], 80}, {m_aAway[1], 60},
                   {m_aAway[2], 50}};
    for (const auto& r : ratings)
        Row(r.m_uPlayer, r.m_uRating, C::ACTION_RATING);
    // Of the three rated 8.0, the away one scored.
    Row(m_aAway[0], 33, C::ACTION_GOAL);
    Row(m_aHome[2], 20, C::ACTION_YELLOW);
    C::Details details;
    C::BuildDetails(m_uMatch, &details);
    EXPECT_EQ(details.m_iManSide, 1);
    EXPECT_EQ(details.m_iManIndex, 0);
    EXPECT_FLOAT_EQ(details.m_aEntries[1][0].m_fRating, 8.0f);
    EXPECT_EQ(ZrTestNarrow(C::ManOfTheMatchText(m_uMatch, details)), "B. ValeA (KES)");
    // A full tie keeps the earlier; no red beats red; no yellow beats yellow.
    C::PlayerEntry a, b;
    EXPECT_FALSE(C::CompareForManOfTheMatch(a, b));
    b.m_bYellow = true;
    EXPECT_TRUE(C::CompareForManOfTheMatch(a, b));
    EXPECT_FALSE(C::CompareForManOfTheMatch(b, a));
    a.m_bRed = true;
    a.m_iCardMinute = 120;
    EXPECT_TRUE(C::CompareForManOfTheMatch(b, a));
}

TEST_F(MatchResultsContentTest, EqualShortNamesAreMadeDistinctAndANameHoldingAPlaceholderIsShownAsTyped)
{
    ZrSquadsDataTable::SetShortName(m_uAway, ZrString16(u"VAR"));
    LineUps();
    P::SetNickName(m_aAway[0], ZrString16(u"Ace %2"));
    Row(m_aAway[0], 90, C::ACTION_RATING);
    C::Details details;
    C::BuildDetails(m_uMatch, &details);
    ASSERT_EQ(details.m_iManSide, 1);
    const std::string text = ZrTestNarrow(C::ManOfTheMatchText(m_uMatch, details));
    // Neither is the user's: the home side is renamed, the away side keeps "VAR".
    EXPECT_EQ(text, "Ace %2 (VAR)");
    details.m_iManSide = 0;
    details.m_iManIndex = 0;
    const std::string home = ZrTestNarrow(C::ManOfTheMatchText(m_uMatch, details));
    EXPECT_EQ(home.find("(VAR)"), std::string::npos) << home;
    EXPECT_EQ(ZrTestNarrow(C::Substitute(ZrString16(u"%2 and %1"), {ZrString16(u"a%2"), ZrString16(u"b%1")})), "b%1 and a%2");
}

TEST_F(MatchResultsContentTest, AnUnplayedMatchHasNoDetailsAndAStrayRowIsLoggedAndSkipped)
{
    // A match without its scores is not played.
    const u32 unplayed = m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
    ZrCalendarMatchesDataTable::SetSquadHome(unplayed, ZrDbRowRef::FromRecord(m_uHome));
    ZrCalendarMatchesDataTable::SetSquadAway(unplayed, ZrDbRowRef::FromRecord(m_uAway));
    C::Details details;
    C::BuildDetails(unplayed, &details);
    EXPECT_TRUE(details.m_aEntries[0].empty());
    EXPECT_EQ(details.m_iManSide, -1);
    EXPECT_EQ(ZrTestNarrow(C::ManOfTheMatchText(unplayed, details)), "");
    LineUps();
    const u32 stranger = Player(m_uHome, u"Eli", u"Frost");
    Row(stranger, 44, C::ACTION_GOAL);
    C::BuildDetails(m_uMatch, &details);
    EXPECT_TRUE(details.m_aGoals[0].empty());
    EXPECT_EQ(Errors("was not present on the pitch but has goal/penalty data"), 1u);
}
