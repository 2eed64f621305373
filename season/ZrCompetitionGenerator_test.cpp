// ZrCompetitionGenerator tests: the rows and default rules of generated competitions, refused descriptions and
// names, handing out the same division twice, and an undo that leaves no row behind.
#include "season/ZrCompetitionGenerator.h"

#include "data/ZrSquadDataVolatile.h"
#include "data/ZrSquadGroupData.h"
#include "season/ZrDivision.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
ZrPath GeneratorScriptFolder()
{
    ZrString16 text;
    text.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/");
    return ZrPath(text);
}

// The tables a generation writes, by live row count.
struct GeneratedCounts
{
    u32 m_auRows[8];
    static GeneratedCounts Take()
    {
        const ZrDataTable* tables[8] = {ZrDivisionsDataTable::GetBound(),       ZrRoundsDataTable::GetBound(),
                                        ZrGroupsDataTable::GetBound(),          ZrCompetitionsRulesDataTable::GetBound(),
                                        ZrDivisionsSquadsDataTable::GetBound(), ZrSquadsGroupsDataTable::GetBound(),
                                        ZrCalendarsDataTable::GetBound(),       ZrCalendarMatchesDataTable::GetBound()};
        GeneratedCounts c;
        for (u32 i = 0; i < 8; ++i)
            c.m_auRows[i] = tables[i]->GetLiveRowCount();
        return c;
    }
    u32 Added(const GeneratedCounts& before, u32 table) const { return m_auRows[table] - before.m_auRows[table]; }
    bool operator==(const GeneratedCounts& o) const { return std::equal(m_auRows, m_auRows + 8, o.m_auRows); }
};
enum : u32
{
    T_DIVISIONS,
    T_ROUNDS,
    T_GROUPS,
    T_RULES,
    T_MEMBERS,
    T_STANDINGS,
    T_CALENDARS,
    T_MATCHES
};

std::vector<std::string> RuleNames(const ZrCompetitionGenerator& generator)
{
    std::vector<std::string> names;
    for (const ZrDbRowRef& rule : generator.m_vRules)
        names.push_back(ZrCompetitionsRulesDataTable::GetRuleType(rule.m_uRecord).CStr());
    return names;
}
} // namespace

class CompetitionGeneratorTest : public ZrTestCompetitions
{
protected:
    // Two squads' cup or a cup of 2 + 1 groups; one round per group level, 4 squads each time.
    void Describe(ZrCompetitionGenerator* g, u32 squads, std::initializer_list<u8> groupsPerRound, bool twoLegs = true,
                  const char16_t* name = u"Test Cup")
    {
        g->SetScriptFolder(GeneratorScriptFolder());
        g->m_strName = ZrString16(name);
        g->m_kStartDate = ZrDate(2013, 9, 4);
        g->m_kMatchDayGap.Set(7, ZrDateDifference::DAYS);
        g->m_kRoundGap.Set(14, ZrDateDifference::DAYS);
        g->m_bTwoLegs = twoLegs;
        g->m_uSquadCount = u8(squads);
        for (u32 i = 0; i < squads; ++i)
            g->AddSquad(ZrSquadData(AddSquad()));
        u8 round = 0, roundSquads = u8(squads);
        for (u8 groups : groupsPerRound) {
            g->AddRoundSpec(ZrString16(u"Round"), roundSquads);
            ++round;
            for (u8 k = 0; k < groups; ++k)
                g->AddGroupSpec(ZrString16(u"Group"), round);
            roundSquads = u8(roundSquads / 2);
        }
    }
};

TEST_F(CompetitionGeneratorTest, TwoSquadsPlayOneTie)
{
    for (bool twoLegs : {true, false}) {
        ZrCompetitionGenerator g;
        Describe(&g, 2, {1}, twoLegs, twoLegs ? u"Two legs" : u"One leg");
        const GeneratedCounts before = GeneratedCounts::Take();
        ZrRefPtr<ZrDivision> division;
        ASSERT_TRUE(g.Generate(&division));
        ASSERT_TRUE(division);
        const GeneratedCounts after = GeneratedCounts::Take();
        EXPECT_EQ(RuleNames(g), std::vector<std::string>{"NoRule"});
        ASSERT_EQ(g.m_vRounds.size(), 1u);
        EXPECT_EQ(ZrRoundsDataTable::GetTotMatch(g.m_vRounds[0].m_uRecord), twoLegs ? 2u : 1u);
        EXPECT_EQ(ZrGroupsDataTable::GetTotSquads(g.m_vGroups[0].m_uRecord), 2u);
        EXPECT_EQ(after.Added(before, T_MEMBERS), 2u);
        EXPECT_EQ(after.Added(before, T_STANDINGS), 2u);
        EXPECT_EQ(after.Added(before, T_MATCHES), twoLegs ? 2u : 1u);
        EXPECT_EQ(ZrDivisionsDataTable::GetDivisionType(g.m_kDivisionRow.m_uRecord), 0u);
        EXPECT_EQ(division->m_uiYear, 2013u);
    }
}

TEST_F(CompetitionGeneratorTest, DefaultRulesCarryGroupWinnersOnAfterTheExistingRules)
{
    for (int i = 0; i < 2; ++i)
        ZrCompetitionsRulesDataTable::GetBound()->CreateRow();
    ZrCompetitionGenerator g;
    Describe(&g, 4, {2, 1});
    ZrRefPtr<ZrDivision> division;
    ASSERT_TRUE(g.Generate(&division));
    EXPECT_EQ(RuleNames(g), (std::vector<std::string>{"MoveBestTeamToGroupFromDbRule", "MoveBestTeamToGroupFromDbRule",
                                                      "MoveToRoundFromDbRule", "NoRule"}));
    using R = ZrCompetitionsRulesDataTable;
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(R::GetPriority(g.m_vRules[i].m_uRecord), 3u + i);
    for (u32 i = 0; i < 2; ++i) {
        const u32 rule = g.m_vRules[i].m_uRecord;
        EXPECT_EQ(R::GetGroupFrom(rule).m_uRecord, g.m_vGroups[i].m_uRecord);
        EXPECT_EQ(R::GetGroupPromotion(rule).m_uRecord, g.m_vGroups[2].m_uRecord);
        EXPECT_EQ(R::GetHowManyToPromote(rule), 1u);
        EXPECT_EQ(R::GetRoundTo(rule).m_uRecord, g.m_vRounds[1].m_uRecord);
        EXPECT_EQ(R::GetDaysBetweenMatches(rule), 7u);
        EXPECT_EQ(R::GetDaysBetweenLegs(rule), 14u);
    }
    EXPECT_EQ(R::GetRoundFrom(g.m_vRules[3].m_uRecord).m_uRecord, g.m_vRounds[1].m_uRecord);
}

TEST_F(CompetitionGeneratorTest, MalformedDescriptionsAndTakenNamesAreRefused)
{
    struct Case
    {
        const char* m_pName;
        u32 m_uSquads;
        std::initializer_list<u8> m_kGroups;
        const char* m_pLine;
    };
    const Case cases[] = {
        {"two rounds of 2 groups", 4, {2, 2}, "the group count is not 2^rounds - 1"},
        {"one squad", 1, {1}, "fewer than 2 squads"},
        {"more groups later", 4, {1, 2}, "a later round has more groups"},
    };
    for (const Case& c : cases) {
        ZrCompetitionGenerator g;
        Describe(&g, c.m_uSquads, c.m_kGroups);
        const GeneratedCounts before = GeneratedCounts::Take();
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrDivision> division;
        EXPECT_FALSE(g.Generate(&division)) << c.m_pName;
        EXPECT_FALSE(division) << c.m_pName;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, c.m_pLine), 1u) << c.m_pName;
        EXPECT_TRUE(GeneratedCounts::Take() == before) << c.m_pName;
    }

    ZrCompetitionGenerator first, second;
    Describe(&first, 2, {1});
    Describe(&second, 2, {1});
    ZrRefPtr<ZrDivision> division;
    ASSERT_TRUE(first.Generate(&division));
    const GeneratedCounts before = GeneratedCounts::Take();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(second.Generate(&division));
    EXPECT_FALSE(division);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "exists already"), 1u);
    EXPECT_TRUE(GeneratedCounts::Take() == before);
}

TEST_F(CompetitionGeneratorTest, ASecondGenerateHandsOutTheSameDivisionAndUndoLeavesNoRow)
{
    const GeneratedCounts before = GeneratedCounts::Take();
    ZrCompetitionGenerator g;
    Describe(&g, 4, {2, 1});
    ZrRefPtr<ZrDivision> first, again;
    ASSERT_TRUE(g.Generate(&first));
    ASSERT_TRUE(g.Generate(&again));
    EXPECT_EQ(first.Get(), again.Get());
    EXPECT_GT(GeneratedCounts::Take().Added(before, T_MATCHES), 0u);
    g.Undo();
    EXPECT_TRUE(GeneratedCounts::Take() == before);
    EXPECT_TRUE(g.m_vRoundSpecs.empty());
    EXPECT_EQ(g.m_pGeneratedDivision, nullptr);
}

TEST_F(CompetitionGeneratorTest, TheGeneratedTableRanksATiesWinnerFirst)
{
    using M = ZrCalendarMatchesDataTable;
    struct Leg
    {
        u8 m_uHome, m_uAway, m_uHomePenalties, m_uAwayPenalties;
    };
    const struct
    {
        const char* m_pName;
        bool m_bTwoLegs;
        Leg m_akLegs[2];
        bool m_bFirstHomeWins; // the home side of the first leg
    } cases[] = {
        {"penalties to the home side", false, {{1, 1, 4, 3}, {}}, true},
        {"penalties to the away side", false, {{2, 2, 2, 4}, {}}, false},
        {"away goals", true, {{1, 1, 0, 0}, {0, 0, 0, 0}}, false},
        {"away goals the other way", true, {{0, 0, 0, 0}, {2, 2, 0, 0}}, true},
    };
    u32 index = 0;
    for (const auto& c : cases) {
        ZrCompetitionGenerator g;
        const std::u16string name = u"Tie " + std::u16string(1, char16_t(u'A' + index++));
        Describe(&g, 2, {1}, c.m_bTwoLegs, name.c_str());
        ZrRefPtr<ZrDivision> division;
        ASSERT_TRUE(g.Generate(&division)) << c.m_pName;
        ZrDbRowVector matches;
        M::SelectByCalendar(division->GetCalendar(), &matches);
        ASSERT_EQ(matches.size(), c.m_bTwoLegs ? 2u : 1u) << c.m_pName;
        std::sort(matches.begin(), matches.end(), [](const ZrDbRowRef& a, const ZrDbRowRef& b) {
            return M::GetLeg(a.m_uRecord) < M::GetLeg(b.m_uRecord);
        });
        const u32 firstHome = M::GetSquadHome(matches[0].m_uRecord).m_uRecord;
        for (size_t i = 0; i < matches.size(); ++i) {
            const u32 m = matches[i].m_uRecord;
            M::SetHomeScore(m, c.m_akLegs[i].m_uHome);
            M::SetAwayScore(m, c.m_akLegs[i].m_uAway);
            M::SetHomePenalty(m, c.m_akLegs[i].m_uHomePenalties);
            M::SetAwayPenalty(m, c.m_akLegs[i].m_uAwayPenalties);
        }
        // Level on points, goal difference and goals: only the tie decides.
        std::vector<ZrSquadGroupData> chart;
        ZrDivisionData::GetSquadGroups(g.m_vGroups[0], division->m_kDivisionData, 2013, &chart);
        ASSERT_EQ(chart.size(), 2u);
        u32 goals = 0;
        for (const Leg& leg : c.m_akLegs)
            goals += leg.m_uHome;
        for (const ZrSquadGroupData& row : chart) {
            row.SetPoint(c.m_bTwoLegs ? 2 : 1);
            row.SetDraw(c.m_bTwoLegs ? 2 : 1);
            row.SetGoalsScored(u8(c.m_bTwoLegs ? c.m_akLegs[0].m_uHome + c.m_akLegs[1].m_uHome : goals));
            row.SetGoalsTaken(u8(c.m_bTwoLegs ? c.m_akLegs[0].m_uHome + c.m_akLegs[1].m_uHome : goals));
        }
        for (int order = 0; order < 2; ++order) {
            std::swap(chart[0], chart[1]);
            ASSERT_TRUE(division->GetMatchSimulator()->OrderChart(division.Get(), &chart, false)) << c.m_pName;
            const u32 best = ZrSquadsGroupsDataTable::GetSquad(chart.back().GetRecord()).m_uRecord;
            EXPECT_EQ(best == firstHome, c.m_bFirstHomeWins) << c.m_pName;
        }
    }
}

TEST_F(CompetitionGeneratorTest, TheUsersSquadComputesItsValuesAgainWhenItJoins)
{
    ZrCompetitionGenerator g;
    Describe(&g, 2, {1});
    const ZrSquadData user = g.m_vSquads[0], other = g.m_vSquads[1];
    const ZrDbRowRef row = ZrUserSquadsDataTable::GetBound()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(row.m_uRecord, user.GetRow());
    for (const ZrSquadData& squad : {user, other})
        squad.ComputeRating(0, true, true);
    ASSERT_GT(user.GetVolatileData()->GetCachedRatingCount(), 0u);
    ZrRefPtr<ZrDivision> division;
    ASSERT_TRUE(g.Generate(&division));
    EXPECT_EQ(user.GetVolatileData()->GetCachedRatingCount(), 0u);
    EXPECT_GT(other.GetVolatileData()->GetCachedRatingCount(), 0u);
}
