// ZrUserSquadGroupData tests: the match objective importance of a played match, its storage and reading through the
// division record, the comparison values and the normalised rank of the club among its division's squads.
#include "data/ZrUserSquadData.h"

#include "data/ZrSquadDataVolatile.h"
#include "data/ZrSquadGroupData.h"
#include "data/ZrStatusData.h"
#include "tests/ZrTestProviders.h"
#include "tests/ZrTestUserClub.h"

namespace
{
class UserSquadGroupDataTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrTestUserClub::SetUp();
        m_pProviders = new ZrTestProviderScope();
        m_pProviders->m_pGame->m_iSeasonYear = 2031;
        ZrStatusData::SetCurrentDate(ZrDate(2031, 10, 1, 12, 0));
        m_kUser = MakeClub(2, &m_uClub);
        m_uLeague = AddDivision(ZrDivisionData::TYPE_LEAGUE);
        ZrDivisionsDataTable::SetObjectiveImportance(m_uLeague, 1.0f);
        m_uRound = AddRound(m_uLeague, 38, 1.0f, true);
        m_uGroup = AddGroup(m_uRound);
        Enter(m_uLeague, m_uClub);
        m_uTown = m_pData->GetTownsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetTown(m_uClub, ZrDbRowRef::FromRecord(m_uTown));
    }
    void TearDown() override
    {
        delete m_pProviders;
        ZrTestUserClub::TearDown();
    }
    u32 AddOpponent(bool sameTown)
    {
        const u32 squad = AddSquad(u"Ostrava");
        Enter(m_uLeague, squad);
        const u32 town = sameTown ? m_uTown : m_pData->GetTownsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetTown(squad, ZrDbRowRef::FromRecord(town));
        return squad;
    }
    ZrDivisionData League() const { return ZrDivisionData(m_uLeague); }

    ZrTestProviderScope* m_pProviders = nullptr;
    ZrUserSquadData m_kUser;
    u32 m_uClub = 0;
    u32 m_uLeague = 0;
    u32 m_uRound = 0;
    u32 m_uGroup = 0;
    u32 m_uTown = 0;
};
} // namespace

TEST_F(UserSquadGroupDataTest, MatchObjectiveImportanceWeighsProgressDerbyAndHome)
{
    const struct
    {
        u8 m_uDay;
        bool m_bHome;
        bool m_bDerby;
        f32 m_fExpected;
    } cases[] = {
        {5, false, false, 0.1485f}, // progress 5/38 is below the minimum 0.33
        {5, true, true, 0.2985f},
        {38, true, true, 0.6f},
        {19, false, false, 0.45f * 0.5f},
    };
    u32 year = 2031;
    for (const auto& c : cases) {
        const u32 opponent = AddOpponent(c.m_bDerby);
        const u32 calendar = AddCalendar(m_uLeague, year++); // the newest calendar is the current one
        if (c.m_bHome)
            AddMatch(calendar, ZrDate(2031, 9, 1, 15, 0), c.m_uDay, m_uClub, opponent, 1, 0);
        else
            AddMatch(calendar, ZrDate(2031, 9, 1, 15, 0), c.m_uDay, opponent, m_uClub, 1, 0);
        EXPECT_NEAR(ZrUserSquadGroupData::ComputeMatchObjectiveImportance(League()), c.m_fExpected, 1e-6f)
            << int(c.m_uDay) << c.m_bHome << c.m_bDerby;
    }
    // Without a played match there is no importance; without match days the progress is 0, not a division by 0.
    AddCalendar(m_uLeague, year++);
    EXPECT_EQ(ZrUserSquadGroupData::ComputeMatchObjectiveImportance(League()), 0.0f);
    const u32 cup = AddDivision(ZrDivisionData::TYPE_NATIONAL_CUP);
    ZrDivisionsDataTable::SetObjectiveImportance(cup, 1.0f);
    AddMatch(AddCalendar(cup, 2031), ZrDate(2031, 9, 2, 15, 0), 1, AddOpponent(false), m_uClub, 0, 2);
    EXPECT_NEAR(ZrUserSquadGroupData::ComputeMatchObjectiveImportance(ZrDivisionData(cup)), 0.1485f, 1e-6f);
    // Two squads without a town play no derby.
    ZrSquadsDataTable::SetTown(m_uClub, ZrDbRowRef());
    const u32 nowhere = AddSquad(u"Nowhere");
    AddMatch(AddCalendar(cup, 2032), ZrDate(2031, 9, 3, 15, 0), 1, nowhere, m_uClub, 0, 2);
    EXPECT_NEAR(ZrUserSquadGroupData::ComputeMatchObjectiveImportance(ZrDivisionData(cup)), 0.1485f, 1e-6f);
}

TEST_F(UserSquadGroupDataTest, UpdatingStoresTheImportanceInTheGroupAndTheDivisionRecord)
{
    const u32 opponent = AddOpponent(true);
    AddMatch(AddCalendar(m_uLeague, 2031), ZrDate(2031, 9, 1, 15, 0), 38, m_uClub, opponent, 2, 1);
    const ZrDivisionData league = League();

    // One active division: type 1 is not below the count of 1, so the division record keeps its value.
    m_kUser.UpdateMatchObjectives();
    const ZrUserSquadGroupData group = m_kUser.GetSquadGroupData(&league);
    ASSERT_FALSE(group.IsNull());
    EXPECT_TRUE(group.GetSquadGroup().HasGroup());
    EXPECT_FLOAT_EQ(group.GetStoredMatchObjectiveImportance(), 0.6f);
    const u32 record = league.GetUserSquadDivisionRecord().m_uRecord;
    EXPECT_EQ(ZrUserSquadsDivisionsDataTable::GetMatchObjectiveImportance(record), 0.0f);
    EXPECT_EQ(group.GetMatchObjectiveImportance(nullptr), 0.0f);

    // With a second active division (friendlies) it is written, and the group data reads it back.
    Enter(AddDivision(ZrDivisionData::TYPE_MATCH), m_uClub);
    m_kUser.UpdateMatchObjectives();
    EXPECT_FLOAT_EQ(ZrUserSquadsDivisionsDataTable::GetMatchObjectiveImportance(record), 0.6f);
    EXPECT_FLOAT_EQ(group.GetMatchObjectiveImportance(nullptr), 0.6f);
    EXPECT_EQ(m_kUser.GetSquadGroupData(&league).GetRecord(), group.GetRecord());

    // The season-wide group data: half importance once the club has played.
    ZrUserSquadGroupData::UpdateMatchObjectiveImportance(nullptr);
    const ZrUserSquadGroupData general = m_kUser.GetSquadGroupData(nullptr);
    EXPECT_FALSE(general.GetSquadGroup().HasGroup());
    EXPECT_FLOAT_EQ(general.GetStoredMatchObjectiveImportance(), 0.5f);
    EXPECT_FLOAT_EQ(general.GetMatchObjectiveImportance(nullptr), 0.5f);
}

TEST_F(UserSquadGroupDataTest, ComparisonValuesScoreDifferencesAndResults)
{
    for (auto [d, value] : {std::pair{0.2f, 1.0f}, {-0.2f, 2.0f}, {0.0f, 1.5f}, {1.0f, 1.0f}, {-3.0f, 2.0f}})
        EXPECT_FLOAT_EQ(2.0f - ZrUserSquadGroupData::ScoreDifference(d), value) << d;

    const ZrUserSquadGroupData general = m_kUser.GetSquadGroupData(nullptr);
    for (u32 i = 0; i < ZrUserSquadGroupDataVolatile::VALUE_COUNT; ++i)
        EXPECT_EQ(general.GetValue(i), 1.0f) << i;
    // Nothing played: the result value stays.
    m_kUser.RateLastResult(League());
    EXPECT_EQ(general.GetValue(ZrUserSquadGroupData::VALUE_POSITION), 1.0f);

    const u32 calendar = AddCalendar(m_uLeague, 2031);
    const struct
    {
        u8 m_uHome;
        u8 m_uAway;
        bool m_bClubAtHome;
        f32 m_fValue;
    } results[] = {{3, 0, true, 1.11f}, {0, 0, false, 1.5f}, {3, 0, false, 1.89f}, {0, 9, false, 1.0f}};
    u8 day = 1;
    for (const auto& r : results) {
        const u32 opponent = AddOpponent(false);
        if (r.m_bClubAtHome)
            AddMatch(calendar, ZrDate(2031, 9, day, 15, 0), day, m_uClub, opponent, r.m_uHome, r.m_uAway);
        else
            AddMatch(calendar, ZrDate(2031, 9, day, 15, 0), day, opponent, m_uClub, r.m_uHome, r.m_uAway);
        ++day;
        m_kUser.RateLastResult(League());
        EXPECT_NEAR(general.GetValue(ZrUserSquadGroupData::VALUE_POSITION), r.m_fValue, 1e-6f) << int(day);
        // Read back by the general group data (n = 2) as the score of the goal difference.
        EXPECT_NEAR(general.GetNormalisedRank(), 2.0f - r.m_fValue, 1e-6f) << int(day);
    }
}

TEST_F(UserSquadGroupDataTest, NormalisedRankSpreadsThePositionOverTheDivision)
{
    const ZrDivisionData league = League();
    const struct
    {
        u8 m_uSquads;
        u8 m_uPosition;
        f32 m_fRank;
    } cases[] = {{20, 1, 1.0f}, {20, 20, 0.0f}, {20, 10, 10.0f / 19.0f}, {1, 1, 1.0f}, {0, 1, 1.0f}};
    for (const auto& c : cases) {
        ZrDivisionsDataTable::SetTotSquads(m_uLeague, c.m_uSquads);
        m_kUser.SetGroupPosition(league, c.m_uPosition);
        EXPECT_FLOAT_EQ(m_kUser.GetSquadGroupData(&league).GetNormalisedRank(), c.m_fRank)
            << int(c.m_uSquads) << " " << int(c.m_uPosition);
    }
}

TEST_F(UserSquadGroupDataTest, RanksCountOnlySquadsStrictlyBetter)
{
    const ZrDivisionData league = League();
    // Average performance and the four ratings (put in the rating cache) of four opponents; the club has 0.5
    // everywhere, so equals do not count against it.
    const f32 others[4][5] = {
        {0.7f, 0.6f, 0.1f, 0.5f, 0.9f},
        {0.5f, 0.5f, 0.2f, 0.6f, 0.9f},
        {0.3f, 0.4f, 0.3f, 0.7f, 0.9f},
        {0.9f, 0.7f, 0.4f, 0.8f, 0.9f},
    };
    auto fill = [&](u32 squad, const f32 values[5]) {
        ZrSquadGroupData group;
        ZrSquadData(squad).GetOrCreateSquadGroup(&group, 2031, &league);
        ZrSquadsGroupsDataTable::SetAveragePerformance(group.GetRecord(), values[0]);
        for (u32 mode = 0; mode < 4; ++mode)
            ZrSquadData(squad).GetVolatileData()->StoreRating(ZrSquadDataVolatile::MakeRatingKey(mode, true, true),
                                                                values[1 + mode]);
    };
    for (const f32* values : others)
        fill(AddOpponent(false), values);
    const f32 club[5] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    fill(m_uClub, club);

    m_kUser.RankByAveragePerformance(league);
    m_kUser.RankByRating(league);
    const ZrUserSquadGroupData group = m_kUser.GetSquadGroupData(&league);
    const f32 expected[8] = {3.0f, 1.0f, 4.0f, 5.0f, 3.0f, 3.0f, 3.0f, 3.0f};
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(group.GetValue(i), expected[i]) << i;
    // The season-wide group data is not touched.
    EXPECT_EQ(m_kUser.GetSquadGroupData(nullptr).GetValue(0), 1.0f);
}

// Inside a user squad rows scope the club's user row and its group data rows are those found outside one; the rows
// made inside it (a squad's first look-up) are found again, once, as outside.
TEST_F(UserSquadGroupDataTest, UserRowsInsideAScopeAreThoseFoundOutsideOne)
{
    const ZrSquadData club(m_uClub);
    const ZrDivisionData league = League();
    const u32 user = club.GetUserSquadData().GetRecord();
    const u32 general = m_kUser.GetSquadGroupData(nullptr).GetRecord();
    const u32 inLeague = m_kUser.GetSquadGroupData(&league).GetRecord();
    ASSERT_NE(user, 0u);
    ASSERT_NE(general, 0u);
    ASSERT_NE(inLeague, 0u);
    EXPECT_NE(general, inLeague);
    const ZrSquadData other(AddOpponent(false));
    const u32 userRows = m_pData->GetUserSquadsTable()->GetLiveRowCount();
    ZrSquadGroupRowsScope groups;
    ZrUserSquadRowsScope scope;
    for (u32 round = 0; round < 2; ++round) {
        EXPECT_EQ(club.GetUserSquadData().GetRecord(), user) << round;
        EXPECT_EQ(m_kUser.GetSquadGroupData(nullptr).GetRecord(), general) << round;
        EXPECT_EQ(m_kUser.GetSquadGroupData(&league).GetRecord(), inLeague) << round;
    }
    const u32 made = other.GetUserSquadData().GetRecord();
    ASSERT_NE(made, 0u);
    EXPECT_EQ(other.GetUserSquadData().GetRecord(), made);
    EXPECT_EQ(m_pData->GetUserSquadsTable()->GetLiveRowCount(), userRows + 1);
}
