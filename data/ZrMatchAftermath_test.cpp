// ZrMatchAftermath tests: bans by kind, the red-card draw at the ends of its setting, saturation at 255, bans kept
// per competition, and injury draws.
#include "data/ZrMatchAftermath.h"

#include "core/ZrSettings.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const char* const kOneDayChance = "ZR_MATCHSIMULATOR_RED_CARD_SQUALIFICATION_DAY";
const char* const kMeanDays = "ZR_MATCHSIMULATOR_MEAN_RED_CARD_DAYS";

// Restores the two ban settings a test changes.
struct BanSettingsScope
{
    f32 m_fChance = ZrSettings::GetFloatUnsafe(kOneDayChance);
    f32 m_fMean = ZrSettings::GetFloatUnsafe(kMeanDays);
    ~BanSettingsScope()
    {
        ZrSettings::SetFloatUnsafe(kOneDayChance, m_fChance);
        ZrSettings::SetFloatUnsafe(kMeanDays, m_fMean);
    }
};
} // namespace

class MatchAftermathTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_uLeague = AddDivision(1);
        m_uCup = AddDivision(2);
        u32 squad = AddSquad();
        m_kPlayer = ZrPlayerData(AddSquadPlayer(squad, 1));
        m_uMatch = AddMatch(AddCalendar(m_uLeague, 2013), ZrDate(2013, 9, 1), 1, squad, squad);
    }
    u32 Ban(u32 division) const { return m_kPlayer.GetHistoryDaysToSkip(division, 2013); }
    bool AddBan(u32 kind) const
    {
        return ZrMatchAftermath::AddCardBan(ZrDbRowRef::FromRecord(m_uMatch), kind, ZrDbRowRef::FromRecord(m_uLeague),
                                            m_kPlayer);
    }

    u32 m_uLeague = 0, m_uCup = 0, m_uMatch = 0;
    ZrPlayerData m_kPlayer;
};

TEST_F(MatchAftermathTest, OnlyBookingAndRedCardBansCount)
{
    struct Case
    {
        u32 m_uKind;
        bool m_bAnswer;
    };
    const Case cases[] = {{0, false}, {1, false}, {4, false}, {7, false}, {2, true}};
    u32 expected = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(AddBan(c.m_uKind), c.m_bAnswer) << c.m_uKind;
        expected += c.m_bAnswer;
        EXPECT_EQ(Ban(m_uLeague), expected) << c.m_uKind;
    }
}

TEST_F(MatchAftermathTest, RedCardsCostOneDayOrTwoAndMoreAsTheSettingSays)
{
    BanSettingsScope scope;
    ZrSettings::SetFloatUnsafe(kOneDayChance, 1.0f);
    for (int i = 0; i < 50; ++i) {
        m_kPlayer.SetHistoryDaysToSkip(0, m_uLeague, 2013);
        ASSERT_TRUE(AddBan(ZrMatchAftermath::BAN_RED_CARD));
        ASSERT_EQ(Ban(m_uLeague), 1u);
    }
    ZrSettings::SetFloatUnsafe(kOneDayChance, 0.0f);
    u32 total = 0;
    const int n = 1000;
    for (int i = 0; i < n; ++i) {
        m_kPlayer.SetHistoryDaysToSkip(0, m_uLeague, 2013);
        ASSERT_TRUE(AddBan(ZrMatchAftermath::BAN_RED_CARD));
        ASSERT_GE(Ban(m_uLeague), 2u);
        total += Ban(m_uLeague);
    }
    // Poisson(2) above 1 has mean (2 - 2e^-2) / (1 - 3e^-2), about 2.91.
    EXPECT_NEAR(f64(total) / n, 2.91, 0.15);
}

TEST_F(MatchAftermathTest, ARedCardDrawThatCannotReachTwoDaysIsBounded)
{
    BanSettingsScope scope;
    ZrSettings::SetFloatUnsafe(kOneDayChance, 0.0f);
    ZrSettings::SetFloatUnsafe(kMeanDays, 0.0f);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(AddBan(ZrMatchAftermath::BAN_RED_CARD));
    EXPECT_EQ(Ban(m_uLeague), 2u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "no red-card ban above 1 day"), 1u);
}

TEST_F(MatchAftermathTest, BansStopAt255)
{
    BanSettingsScope scope;
    ZrSettings::SetFloatUnsafe(kOneDayChance, 0.0f);
    struct Case
    {
        u32 m_uKind, m_uBefore, m_uAfterAtLeast, m_uAfterAtMost;
    };
    const Case cases[] = {
        {ZrMatchAftermath::BAN_BOOKINGS, 254, 255, 255},
        {ZrMatchAftermath::BAN_BOOKINGS, 255, 255, 255},
        {ZrMatchAftermath::BAN_RED_CARD, 250, 252, 255},
        {ZrMatchAftermath::BAN_RED_CARD, 255, 255, 255},
    };
    for (const Case& c : cases) {
        m_kPlayer.SetHistoryDaysToSkip(c.m_uBefore, m_uLeague, 2013);
        ASSERT_TRUE(AddBan(c.m_uKind));
        EXPECT_GE(Ban(m_uLeague), c.m_uAfterAtLeast) << c.m_uKind << " from " << c.m_uBefore;
        EXPECT_LE(Ban(m_uLeague), c.m_uAfterAtMost) << c.m_uKind << " from " << c.m_uBefore;
    }
}

TEST_F(MatchAftermathTest, ALeagueBanLeavesTheCupRowAlone)
{
    m_kPlayer.SetHistoryDaysToSkip(3, m_uCup, 2013);
    ASSERT_TRUE(AddBan(ZrMatchAftermath::BAN_BOOKINGS));
    EXPECT_EQ(Ban(m_uLeague), 1u);
    EXPECT_EQ(Ban(m_uCup), 3u);
    EXPECT_EQ(m_kPlayer.GetHistoryDaysToSkip(m_uLeague, 2012), 0u);
}

TEST_F(MatchAftermathTest, AMatchWithoutCalendarIsRefused)
{
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrMatchAftermath::AddCardBan(ZrDbRowRef(), ZrMatchAftermath::BAN_BOOKINGS,
                                              ZrDbRowRef::FromRecord(m_uLeague), m_kPlayer));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "AddCardBan"), 1u);
    EXPECT_EQ(Ban(m_uLeague), 0u);
}

TEST_F(MatchAftermathTest, InjuryDurationsAreDrawnAroundTheMeanAndStored)
{
    for (f32 mean : {0.0f, -2.0f, NAN}) {
        m_kPlayer.SetInjuryDuration(9);
        i32 before = g_kRandomizerSimulation.GetState();
        EXPECT_EQ(ZrMatchAftermath::DrawInjuryDuration(m_kPlayer, mean), 0) << mean;
        EXPECT_EQ(m_kPlayer.GetInjuryDuration(), 9) << mean;
        EXPECT_EQ(g_kRandomizerSimulation.GetState(), before) << "no draw for mean " << mean;
    }
    u32 total = 0, zeros = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        m_kPlayer.SetInjuryDuration(200);
        u8 days = ZrMatchAftermath::DrawInjuryDuration(m_kPlayer, 5.0f);
        // A draw of 0 stores nothing.
        ASSERT_EQ(m_kPlayer.GetInjuryDuration(), days ? days : 200);
        total += days;
        zeros += days == 0;
    }
    EXPECT_NEAR(f64(total) / n, 5.0, 0.3);
    EXPECT_NEAR(f64(zeros) / n, std::exp(-5.0), 0.01);
}
