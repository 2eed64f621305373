// ZrDivision cup draw tests: the national cup with one and two feeders, the continental cup's groups of three, the
// four-squad stage, the feeders' orders, and the content check of cups their draw cannot use.
#include "season/ZrDivision.h"

#include "core/ZrSettings.h"
#include "season/simulation/ZrMatchSimulator.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace
{
using CupMatchRows = ZrCalendarMatchesDataTable;

ZrPath CupTestScript(const char* name)
{
    ZrString16 text;
    text.FromUtf8((std::string(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Simulation/") + name).c_str());
    return ZrPath(text);
}

// Sets uint settings for one test and puts their values back.
class CupSettingsScope
{
public:
    void Set(const char* key, u32 value)
    {
        u32 old = 0;
        ASSERT_TRUE(ZrSettings::GetValue32(key, 1, &old)) << key;
        m_vSaved.push_back({key, old});
        ASSERT_TRUE(ZrSettings::SetUint(key, 1, value)) << key;
    }
    ~CupSettingsScope()
    {
        for (size_t i = m_vSaved.size(); i-- > 0;)
            ZrSettings::SetUint(m_vSaved[i].first.c_str(), 1, m_vSaved[i].second);
    }

private:
    std::vector<std::pair<std::string, u32>> m_vSaved; // keys are often temporaries
};
} // namespace

class DivisionCupTest : public ZrTestCompetitions
{
protected:
    void TearDown() override
    {
        m_vDivisions.clear();
        ZrTestCompetitions::TearDown();
    }

    u32 AddNamedDivision(u8 type, const char16_t* name, const char* label)
    {
        u32 division = AddDivision(type);
        ZrDivisionsDataTable::SetName(division, ZrString16(name));
        ZrDivisionsDataTable::SetLabel(division, ZrString8(label));
        return division;
    }
    // A division with n active squads in one round and group; the squads, in entry order.
    std::vector<u32> AddFeeder(const std::u16string& name, u32 n, u8 gameDivision = 1, u32* out = nullptr)
    {
        u32 division = AddNamedDivision(ZrDivision::TYPE_LEAGUE, name.c_str(), "FEEDER");
        ZrDivisionsDataTable::SetGameDivision(division, gameDivision);
        ZrDivisionsDataTable::SetTotSquads(division, u8(n));
        u32 round = AddRound(division, u8(2 * (n - 1)), 1.0f, true);
        u32 group = AddGroup(round);
        ZrGroupsDataTable::SetTotSquads(group, u8(n));
        std::vector<u32> squads;
        for (u32 i = 0; i < n; ++i) {
            std::u16string squadName = name + u" " + std::u16string(1, char16_t(u'A' + i));
            squads.push_back(AddSquad(squadName.c_str()));
            Enter(division, squads.back());
        }
        if (out)
            *out = division;
        m_uLastFeederGroup = group;
        return squads;
    }
    u32 AddCup(const char16_t* name, u8 seeds, u8 randomPot)
    {
        ZrDbRowRef row = m_pData->GetCupsTable()->CreateRow();
        ZrCupsDataTable::SetName(row.m_uRecord, ZrString16(name));
        ZrCupsDataTable::SetSeeds(row.m_uRecord, seeds);
        ZrCupsDataTable::SetRandomPot(row.m_uRecord, randomPot);
        return row.m_uRecord;
    }
    void Feed(u32 cup, u32 division, f32 importance, u8 teams)
    {
        ZrDbRowRef row = m_pData->GetDivisionsCupsTable()->CreateRow();
        ZrDivisionsCupsDataTable::SetCup(row.m_uRecord, ZrDbRowRef::FromRecord(cup));
        ZrDivisionsCupsDataTable::SetDivision(row.m_uRecord, ZrDbRowRef::FromRecord(division));
        ZrDivisionsCupsDataTable::SetObjectiveImportance(row.m_uRecord, importance);
        ZrDivisionsCupsDataTable::SetTeamsPerDivision(row.m_uRecord, teams);
    }
    // groups[r] groups in round r; importance falls with the group's position, so table order is draw order.
    std::vector<std::vector<u32>> AddCupRounds(u32 division, const std::vector<u32>& groups)
    {
        std::vector<std::vector<u32>> out;
        for (u32 r = 0; r < groups.size(); ++r) {
            u32 round = AddRound(division, 1, 1.0f - 0.1f * r, r == 0);
            out.emplace_back();
            for (u32 g = 0; g < groups[r]; ++g) {
                u32 group = AddGroup(round);
                ZrGroupsDataTable::SetObjectiveImportance(group, 1.0f - 0.01f * g);
                ZrGroupsDataTable::SetTotSquads(group, 2);
                out.back().push_back(group);
            }
        }
        return out;
    }
    ZrDivision* Live(u32 division, const char* script, u32 year)
    {
        ZrRefPtr<ZrDivision> live = new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision();
        live->Init(CupTestScript(script), ZrDbRowRef::FromRecord(division), false);
        live->m_kCalendar = ZrDbRowRef::FromRecord(AddCalendar(division, year));
        live->GetMatchSimulator()->m_bEnabled = false; // the draws turn it on
        m_vDivisions.push_back(live);
        return live.Get();
    }
    std::vector<u32> SquadsOfGroup(u32 group, u32 year) const
    {
        ZrDbRowVector rows;
        ZrSquadsGroupsDataTable::GetBound()->SelectEqual(ZrSquadsGroupsDataTable::COLUMN_GROUP,
                                                         ZrDataKey::Row(ZrDbRowRef::FromRecord(group)), &rows);
        std::vector<u32> squads;
        for (const ZrDbRowRef& r : rows) {
            EXPECT_EQ(ZrSquadsGroupsDataTable::GetYear(r.m_uRecord), year);
            EXPECT_EQ(ZrSquadsGroupsDataTable::GetAveragePerformance(r.m_uRecord), 0.0f);
            squads.push_back(ZrSquadsGroupsDataTable::GetSquad(r.m_uRecord).m_uRecord);
        }
        std::sort(squads.begin(), squads.end());
        return squads;
    }
    std::vector<u32> MatchesOfGroup(u32 group) const
    {
        ZrDbRowVector rows;
        CupMatchRows::GetBound()->SelectEqual(CupMatchRows::COLUMN_GROUP, ZrDataKey::Row(ZrDbRowRef::FromRecord(group)),
                                              &rows);
        std::vector<u32> records;
        for (const ZrDbRowRef& r : rows)
            records.push_back(r.m_uRecord);
        std::sort(records.begin(), records.end());
        return records;
    }
    static std::vector<u32> Sorted(std::vector<u32> v)
    {
        std::sort(v.begin(), v.end());
        return v;
    }

    std::vector<ZrRefPtr<ZrDivision>> m_vDivisions;
    u32 m_uLastFeederGroup = 0;
};

TEST_F(DivisionCupTest, OneFeederPairsTheShuffledSeedsStrongAtHomeAgainstWeak)
{
    u32 feeder = 0;
    AddFeeder(u"Feeder", 8, 1, &feeder);
    u32 division = AddNamedDivision(ZrDivisionData::TYPE_NATIONAL_CUP, u"Test Cup", "TEST_CUP");
    u32 cup = AddCup(u"Test Cup", 8, 0);
    Feed(cup, feeder, 1.0f, 8);
    std::vector<std::vector<u32>> groups = AddCupRounds(division, {4});
    ZrDivision* live = Live(division, "NationalCup.lua", 2013);

    // The draw shuffles the whole feeder (in its first-season order) with the shuffle generator.
    std::vector<ZrSquadData> seeded;
    live->GetFeederOrder(ZrDivisionData(feeder), 2013, &seeded);
    ASSERT_EQ(seeded.size(), 8u);
    const u32 state = ZrShuffleRandom::GetState();
    ZrShuffleRandom::Shuffle(seeded.data(), u32(seeded.size()));
    ZrShuffleRandom::SetState(state);

    const ZrDate date(2013, 9, 18, 20);
    live->InitCup(date);
    for (u32 k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(SquadsOfGroup(groups[0][k], 2013), Sorted({seeded[k].GetRecord(), seeded[7 - k].GetRecord()}));
        std::vector<u32> matches = MatchesOfGroup(groups[0][k]);
        ASSERT_EQ(matches.size(), 1u);
        const u32 m = matches[0];
        EXPECT_EQ(CupMatchRows::GetSquadHome(m).m_uRecord, seeded[k].GetRecord());
        EXPECT_EQ(CupMatchRows::GetSquadAway(m).m_uRecord, seeded[7 - k].GetRecord());
        EXPECT_EQ(CupMatchRows::GetDay(m), 1u);
        EXPECT_EQ(CupMatchRows::GetLeg(m), 1u);
        EXPECT_TRUE(CupMatchRows::GetCouldGoToExtraTime(m));
        EXPECT_EQ(CupMatchRows::GetOtherLeg(m).m_uRecord, m);
        EXPECT_EQ(CupMatchRows::GetDate(m), date);
        EXPECT_EQ(CupMatchRows::GetCalendar(m), live->GetCalendar());
    }
    EXPECT_TRUE(live->GetMatchSimulator()->m_bEnabled);
}

TEST_F(DivisionCupTest, TwoFeedersSeedTheFirstThenTheBestOfTheSecondAndDrawAPot)
{
    struct Case
    {
        u8 m_uRandomPot;
        u32 m_uGroups;
    };
    // Four groups take the four strongest seeds into round 2; a pot smaller than the groups leaves matchless groups.
    const Case cases[] = {{4, 4}, {2, 4}};
    CupSettingsScope settings;
    const u32 index[] = {0, 3, 1, 2};
    for (u32 k = 0; k < 4; ++k)
        settings.Set(("ZR_DATA_GROUP_INDEX_" + std::to_string(k + 1)).c_str(), index[k]);

    for (u32 c = 0; c < std::size(cases); ++c) {
        const Case& row = cases[c];
        SCOPED_TRACE(c);
        const std::u16string tag(1, char16_t(u'0' + c));
        u32 first = 0, second = 0;
        AddFeeder(u"First " + tag, 6, 1, &first);
        AddFeeder(u"Second " + tag, 9, 1, &second);
        const std::u16string name = u"Two Feeder Cup " + tag;
        u32 division = AddNamedDivision(ZrDivisionData::TYPE_NATIONAL_CUP, name.c_str(), "TWO_FEEDER_CUP");
        u32 cup = AddCup(name.c_str(), 10, row.m_uRandomPot);
        Feed(cup, first, 1.0f, 6);
        Feed(cup, second, 0.5f, 9);
        std::vector<std::vector<u32>> groups = AddCupRounds(division, {row.m_uGroups, row.m_uGroups});
        ZrDivision* live = Live(division, "NationalCup.lua", 2013);
        EXPECT_EQ(ZrDivision::CheckCupContent(ZrDivisionData(division)), 0u);

        std::vector<ZrSquadData> a, b;
        live->GetFeederOrder(ZrDivisionData(first), 2013, &a);
        live->GetFeederOrder(ZrDivisionData(second), 2013, &b);
        std::vector<u32> seeded = ZrTestRecords(a);
        for (u32 i = 0; i < 4; ++i)
            seeded.push_back(b[i].GetRecord());
        const std::vector<u32> potSquads = {b[4].GetRecord(), b[5].GetRecord(), b[6].GetRecord(), b[7].GetRecord()};

        live->InitCup(ZrDate(2013, 9, 18, 20));
        std::set<u32> drawnPot;
        for (u32 k = 0; k < row.m_uGroups; ++k) {
            SCOPED_TRACE(k);
            const u32 weak = seeded[9 - k];
            const u32 group0 = groups[0][index[k]];
            // The strongest seeds wait in round 2.
            EXPECT_EQ(SquadsOfGroup(groups[1][index[k]], 2013), std::vector<u32>{seeded[k]});
            std::vector<u32> inGroup = SquadsOfGroup(group0, 2013);
            std::vector<u32> matches = MatchesOfGroup(group0);
            if (k >= row.m_uRandomPot) {
                EXPECT_EQ(inGroup, std::vector<u32>{weak});
                EXPECT_TRUE(matches.empty());
                continue;
            }
            ASSERT_EQ(inGroup.size(), 2u);
            ASSERT_EQ(matches.size(), 1u);
            const u32 home = CupMatchRows::GetSquadHome(matches[0]).m_uRecord;
            EXPECT_EQ(CupMatchRows::GetSquadAway(matches[0]).m_uRecord, weak);
            EXPECT_EQ(inGroup, Sorted({home, weak}));
            EXPECT_NE(std::find(potSquads.begin(), potSquads.end(), home), potSquads.end()) << home;
            EXPECT_TRUE(drawnPot.insert(home).second);
            EXPECT_EQ(CupMatchRows::GetDay(matches[0]), 1u);
            EXPECT_EQ(CupMatchRows::GetLeg(matches[0]), 1u);
        }
        EXPECT_EQ(drawnPot.size(), size_t(row.m_uRandomPot));
        EXPECT_TRUE(live->GetMatchSimulator()->m_bEnabled);
    }
}

TEST_F(DivisionCupTest, FeedersGiveRatingOrderInTheFirstSeasonAndLastSeasonsTableAfter)
{
    u32 feeder = 0;
    std::vector<u32> squads = AddFeeder(u"Table", 4, 1, &feeder);
    // Last season's points put the entry order upside down.
    const u8 points[] = {3, 9, 6, 12};
    for (u32 i = 0; i < 4; ++i) {
        ZrDbRowRef row = m_pData->GetSquadsGroupsTable()->CreateRow();
        ZrSquadsGroupsDataTable::SetYear(row.m_uRecord, 2013);
        ZrSquadsGroupsDataTable::SetSquad(row.m_uRecord, ZrDbRowRef::FromRecord(squads[i]));
        ZrSquadsGroupsDataTable::SetGroup(row.m_uRecord, ZrDbRowRef::FromRecord(m_uLastFeederGroup));
        ZrSquadsGroupsDataTable::SetPoint(row.m_uRecord, points[i]);
    }
    u32 division = AddNamedDivision(ZrDivisionData::TYPE_NATIONAL_CUP, u"Order Cup", "ORDER_CUP");
    ZrDivision* live = Live(division, "NationalCup.lua", 2014);

    std::vector<ZrSquadData> byRating, byTable;
    ZrDivisionData(feeder).GetSquadsByRating(&byRating);
    live->GetFeederOrder(ZrDivisionData(feeder), 2013, &byTable);
    EXPECT_EQ(ZrTestRecords(byTable), ZrTestRecords(byRating));
    live->GetFeederOrder(ZrDivisionData(feeder), 2014, &byTable);
    EXPECT_EQ(ZrTestRecords(byTable), (std::vector<u32>{squads[3], squads[1], squads[2], squads[0]}));

    // A career that plays one kind of division keeps the first season's order.
    CupSettingsScope settings;
    settings.Set("ZR_SIMULATION_DIVISION_TO_PLAY", 3);
    live->GetFeederOrder(ZrDivisionData(feeder), 2014, &byTable);
    EXPECT_EQ(ZrTestRecords(byTable), ZrTestRecords(byRating));
}

TEST_F(DivisionCupTest, ContinentalCupDrawsGroupsOfThreeFromThreePots)
{
    u32 feeders[3] = {};
    std::vector<u32> squadsOf[3];
    for (u32 f = 0; f < 3; ++f)
        squadsOf[f] = AddFeeder(u"League " + std::u16string(1, char16_t(u'0' + f)), 9, f == 2 ? 0 : 1, &feeders[f]);
    u32 division = AddNamedDivision(ZrDivisionData::TYPE_EUROPEAN_CUP, u"Continental", "CONTINENTAL");
    ZrDivisionsDataTable::SetTotSquads(division, 24);
    u32 cup = AddCup(u"Continental", 8, 0);
    for (u32 f = 0; f < 3; ++f)
        Feed(cup, feeders[f], 1.0f - 0.1f * f, 8);
    // Last season's entrant, not among this season's: its row goes inactive.
    u32 former = AddSquad(u"Former entrant");
    Enter(division, former);
    std::vector<std::vector<u32>> groups = AddCupRounds(division, {8});
    ZrDivision* live = Live(division, "ContinentalCup.lua", 2013);
    EXPECT_EQ(ZrDivision::CheckCupContent(ZrDivisionData(division)), 0u);

    const ZrDate date(2013, 9, 17, 20, 45);
    live->InitEuroCup(date);

    std::vector<ZrSquadData> active;
    ZrDivisionData::CollectFilteredRows(ZrDivisionData(division), &active);
    EXPECT_EQ(active.size(), 24u);
    for (const ZrSquadData& s : active)
        EXPECT_NE(s.GetRecord(), former);

    const u32 weeks[] = {0, 2, 5, 7, 10, 12};
    std::map<u32, u32> played, atHome;
    for (u32 g = 0; g < 8; ++g) {
        SCOPED_TRACE(g);
        std::vector<u32> members = SquadsOfGroup(groups[0][g], 2013);
        ASSERT_EQ(members.size(), 3u);
        // One squad of each pot: here each pot is one feeder's squads.
        for (u32 f = 0; f < 3; ++f)
            EXPECT_EQ(std::count_if(members.begin(), members.end(),
                                    [&](u32 s) {
                                        return std::find(squadsOf[f].begin(), squadsOf[f].end(), s) !=
                                               squadsOf[f].end();
                                    }),
                      1);
        std::vector<u32> matches = MatchesOfGroup(groups[0][g]);
        ASSERT_EQ(matches.size(), 6u);
        std::sort(matches.begin(), matches.end(),
                  [](u32 x, u32 y) { return CupMatchRows::GetDay(x) < CupMatchRows::GetDay(y); });
        for (u32 i = 0; i < 6; ++i) {
            const u32 m = matches[i];
            EXPECT_EQ(CupMatchRows::GetDay(m), i + 1);
            EXPECT_EQ(CupMatchRows::GetLeg(m), i % 2 + 1);
            EXPECT_FALSE(CupMatchRows::GetCouldGoToExtraTime(m));
            EXPECT_EQ(CupMatchRows::GetOtherLeg(m).m_uRecord, matches[i ^ 1]);
            ZrDate expected = date;
            ZrDateDifference gap;
            gap.m_iSeconds = i64(weeks[i]) * 604800;
            expected.AddDifference(gap);
            EXPECT_EQ(CupMatchRows::GetDate(m), expected) << i;
            ++played[CupMatchRows::GetSquadHome(m).m_uRecord];
            ++played[CupMatchRows::GetSquadAway(m).m_uRecord];
            ++atHome[CupMatchRows::GetSquadHome(m).m_uRecord];
        }
    }
    EXPECT_EQ(played.size(), 24u);
    for (const auto& [squad, count] : played) {
        EXPECT_EQ(count, 4u) << squad;
        EXPECT_EQ(atHome[squad], 2u) << squad;
    }
    EXPECT_TRUE(live->GetMatchSimulator()->m_bEnabled);
}

TEST_F(DivisionCupTest, FourSquadStageWritesTwoSingleMatches)
{
    u32 division = AddNamedDivision(ZrDivisionData::TYPE_NATIONAL_CUP, u"Finals", "FINALS");
    std::vector<std::vector<u32>> groups = AddCupRounds(division, {2});
    ZrDivision* live = Live(division, "NationalCup.lua", 2013);
    // Three squads are refused with a line and no row.
    for (u32 i = 0; i < 3; ++i)
        Enter(division, AddSquad(u"Finalist"));
    live->ComputeCup(ZrDate(2014, 5, 10, 18));
    EXPECT_EQ(Errors("FINALS: 3 active squads and 2 groups"), 1u);
    EXPECT_TRUE(MatchesOfGroup(groups[0][0]).empty());

    Enter(division, AddSquad(u"Finalist"));
    std::vector<ZrSquadData> squads;
    ZrDivisionData::CollectFilteredRows(ZrDivisionData(division), &squads);
    live->ComputeCup(ZrDate(2014, 5, 10, 18));
    for (u32 k = 0; k < 2; ++k) {
        std::vector<u32> matches = MatchesOfGroup(groups[0][k]);
        ASSERT_EQ(matches.size(), 1u);
        EXPECT_EQ(CupMatchRows::GetSquadHome(matches[0]).m_uRecord, squads[2 * k].GetRecord());
        EXPECT_EQ(CupMatchRows::GetSquadAway(matches[0]).m_uRecord, squads[2 * k + 1].GetRecord());
        EXPECT_EQ(CupMatchRows::GetDay(matches[0]), 1u);
        EXPECT_EQ(SquadsOfGroup(groups[0][k], 2014), Sorted({squads[2 * k].GetRecord(), squads[2 * k + 1].GetRecord()}));
    }
}

TEST_F(DivisionCupTest, ContentCheckNamesWhatTheDrawCannotUseAndTheDrawStaysInBounds)
{
    struct Case
    {
        const char* m_pLabel;
        u8 m_uType;
        bool m_bCupRow;
        u32 m_uFeeders;     // of m_uFeederSquads active squads each
        u32 m_uFeederSquads;
        u8 m_uSeeds;
        u8 m_uRandomPot;
        u32 m_uGroups;      // in each of two rounds
        u32 m_uIndex2;      // ZR_DATA_GROUP_INDEX_2; the others name their own slot
        const char* m_pLine; // expected content line; null for content that fits
    };
    const Case cases[] = {
        {"CUP_FITS", 2, true, 1, 8, 8, 0, 4, 14, nullptr},
        {"CUP_NO_ROW", 2, false, 1, 8, 8, 0, 4, 14, "no Cups row is named"},
        {"CUP_NO_FEEDER", 2, true, 0, 8, 8, 0, 4, 14, "no DivisionsCups row"},
        {"CUP_SHORT", 2, true, 1, 5, 8, 0, 4, 14, "short of the cup's 8 seeds"},
        {"CUP_SHORT_MANY_GROUPS", 2, true, 1, 5, 8, 0, 8, 14, "short of the cup's 8 seeds"},
        {"CUP_SEEDS_FOR_GROUPS", 2, true, 1, 8, 4, 0, 4, 14, "cannot fill 4 first-round groups"},
        {"CUP_TOO_MANY_GROUPS", 2, true, 1, 40, 40, 0, 17, 14, "17 first-round groups, the draw has room for 16"},
        {"CUP_INDEX", 2, true, 2, 10, 12, 4, 6, 14, "ZR_DATA_GROUP_INDEX_2 is 14"},
        {"CUP_TWO_FIT", 2, true, 2, 10, 12, 4, 6, 1, nullptr},
        {"CUP_INDEX_TWICE", 2, true, 2, 10, 12, 4, 6, 0, "ZR_DATA_GROUP_INDEX_2 names group 0, as ZR_DATA_GROUP_INDEX_1"},
        {"EURO_SHORT", 3, true, 3, 2, 2, 0, 2, 14, "short of the 3 it sends"},
    };
    CupSettingsScope settings;
    for (u32 k = 0; k < 16; ++k)
        settings.Set(("ZR_DATA_GROUP_INDEX_" + std::to_string(k + 1)).c_str(), k);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pLabel);
        settings.Set("ZR_DATA_GROUP_INDEX_2", c.m_uIndex2);
        const std::string label = c.m_pLabel;
        const std::u16string name16(label.begin(), label.end());
        u32 division = AddNamedDivision(c.m_uType, name16.c_str(), c.m_pLabel);
        ZrDivisionsDataTable::SetTotSquads(division, 6);
        u32 cup = AddCup(c.m_bCupRow ? name16.c_str() : u"Another name", c.m_uSeeds, c.m_uRandomPot);
        for (u32 f = 0; f < c.m_uFeeders; ++f) {
            u32 feeder = 0;
            AddFeeder(name16 + u" feeder " + std::u16string(1, char16_t(u'0' + f)), c.m_uFeederSquads, 1, &feeder);
            Feed(cup, feeder, 1.0f - 0.1f * f, u8(c.m_uType == 3 ? 3 : c.m_uFeederSquads));
        }
        AddCupRounds(division, {c.m_uGroups, c.m_uGroups});
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        const u32 problems = ZrDivision::CheckCupContent(ZrDivisionData(division));
        const std::string lines = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        if (!c.m_pLine) {
            EXPECT_EQ(problems, 0u) << lines;
        } else {
            EXPECT_GE(problems, 1u);
            EXPECT_NE(lines.find(std::string("Content: division ") + c.m_pLabel), std::string::npos) << lines;
            EXPECT_NE(lines.find(c.m_pLine), std::string::npos) << lines;
        }
        // The draw of broken content stays within its lists.
        ZrDivision* live = Live(division, c.m_uType == 3 ? "ContinentalCup.lua" : "NationalCup.lua", 2013);
        if (c.m_uType == 3)
            live->InitEuroCup(ZrDate(2013, 9, 17));
        else
            live->InitCup(ZrDate(2013, 9, 18));
    }
}

TEST_F(DivisionCupTest, TheUsersSquadEntersTheContinentalCupOnce)
{
    struct Case
    {
        const char16_t* m_pName;
        bool m_bQualified; // the user's squad is among the entrants already
    };
    const Case cases[] = {{u"Continental A", false}, {u"Continental B", true}};
    CupSettingsScope settings;
    settings.Set("ZR_SIMULATION_DIVISION_TO_PLAY", 3);
    const u32 user = AddSquad(u"The user's squad");
    ZrDbRowRef userRow = m_pData->GetUserSquadsTable()->CreateRow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_bQualified);
        u32 feeders[3] = {};
        std::vector<u32> squads;
        for (u32 f = 0; f < 3; ++f) {
            std::vector<u32> s = AddFeeder(std::u16string(c.m_pName) + u" " + char16_t(u'0' + f), 6, 1, &feeders[f]);
            squads.insert(squads.end(), s.begin(), s.end());
        }
        // Without ratings the feeders' orders are their own; entering every squad of each makes the user's squad
        // an entrant whichever order that is.
        const u32 userSquad = c.m_bQualified ? squads[7] : user;
        ZrUserSquadsDataTable::SetSquad(userRow.m_uRecord, ZrDbRowRef::FromRecord(userSquad));
        u32 division = AddNamedDivision(ZrDivisionData::TYPE_EUROPEAN_CUP, c.m_pName, "CONTINENTAL");
        ZrDivisionsDataTable::SetTotSquads(division, 18);
        u32 cup = AddCup(c.m_pName, 6, 0);
        for (u32 f = 0; f < 3; ++f)
            Feed(cup, feeders[f], 1.0f - 0.1f * f, 6);
        std::vector<std::vector<u32>> groups = AddCupRounds(division, {6});
        Live(division, "ContinentalCup.lua", 2013)->InitEuroCup(ZrDate(2013, 9, 17));
        std::vector<u32> members;
        for (u32 g : groups[0]) {
            std::vector<u32> in = SquadsOfGroup(g, 2013);
            members.insert(members.end(), in.begin(), in.end());
        }
        EXPECT_EQ(members.size(), 18u);
        EXPECT_EQ(std::set<u32>(members.begin(), members.end()).size(), 18u) << "a squad in two groups";
        EXPECT_NE(std::find(members.begin(), members.end(), userSquad), members.end());
    }
}
