// ZrClubGameState and ZrClubPlayerState tests: the day flags follow the four day events and Reset clears flags, clock
// and played mark; the match clock is the match source's or a stored one; running states; energy thresholds without
// a source; the night hour through the provider; the edge cases of the game services: no day flag before a day
// event, the stored clock until a day end, the hour's entry at 23:59:59 (by the date and through the installed game
// state), and six equal vices.
#include "screens/club/ZrClubGameState.h"

#include "career/managers/ZrWeatherManager.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayerData.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "screens/club/ZrClubPlayerState.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

namespace
{
class FixedTime : public ZrGameTimeSource
{
public:
    ZrDate GetDate() override { return m_kDate; }
    f32 GetGameTime() override { return 0.0f; }
    i32 GetSeasonYear() override { return 2031; }
    ZrDate m_kDate;
};

class Match : public ZrMatchSource
{
public:
    f32 GetMatchClock() override { return m_fClock; }
    void SetMatchClock(f32 seconds) override { m_fClock = seconds; }
    u32 GetMatchState() override { return m_uState; }
    f32 m_fClock = 0.0f;
    u32 m_uState = 0;
};

class ClubGameStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartDataModel();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
    }
    void TearDown() override
    {
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
    }
    void Raise(ZrEventId* id)
    {
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(id, nullptr));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }

    bool m_bOwnEvents = false;
};
} // namespace

TEST_F(ClubGameStateTest, DayFlagsFollowTheFourDayEvents)
{
    ZrClubGameState state;
    Match match;
    struct Row
    {
        ZrEventId* m_pEvent;
        bool m_bMatchDay;
        bool m_bPlaygroundDay;
    };
    const Row rows[] = {
        {&g_kEventGameStartOfMatchDay, true, false},      {&g_kEventGameStartOfPlaygroundDay, false, true},
        {&g_kEventGameEndOfPlaygroundDay, false, false},  {&g_kEventGameStartOfMatchDay, true, false},
        {&g_kEventGameEndOfMatchDay, false, false},
    };
    for (const Row& row : rows) {
        state.SetMatchSource(&match);
        match.m_fClock = 99.0f;
        Raise(row.m_pEvent);
        EXPECT_EQ(state.IsMatchDay(), row.m_bMatchDay) << row.m_pEvent->GetLabel();
        EXPECT_EQ(state.IsPlaygroundDay(), row.m_bPlaygroundDay) << row.m_pEvent->GetLabel();
        // Every day event forgets the match source.
        EXPECT_EQ(state.GetMatchClock(), 0.0f) << row.m_pEvent->GetLabel();
    }
}

TEST_F(ClubGameStateTest, ResetClearsTheFlagsTheStoredClockAndThePlayedMark)
{
    ZrClubGameState state;
    state.OnStartOfMatchDay();
    state.SetMatchClock(1234.0f);
    state.SetMatchPlayed();
    EXPECT_TRUE(state.IsMatchInProgress());
    state.Reset();
    EXPECT_FALSE(state.IsMatchDay());
    EXPECT_FALSE(state.IsPlaygroundDay());
    EXPECT_EQ(state.GetMatchClock(), 0.0f);
    EXPECT_FALSE(state.IsMatchPlayed());
    EXPECT_FALSE(state.IsMatchInProgress());
}

TEST_F(ClubGameStateTest, TheMatchSourceOwnsTheClockAndItsRunningStates)
{
    ZrClubGameState state;
    Match match;
    state.SetMatchSource(&match);
    state.SetMatchClock(600.0f);
    EXPECT_EQ(match.m_fClock, 600.0f);
    const struct
    {
        u32 m_uState;
        bool m_bRunning;
    } rows[] = {{3, false}, {4, true}, {33, true}, {34, false}};
    for (const auto& row : rows) {
        match.m_uState = row.m_uState;
        EXPECT_EQ(state.IsMatchInProgress(), row.m_bRunning) << row.m_uState;
    }
    state.SetMatchSource(nullptr);
    EXPECT_FALSE(state.IsMatchInProgress());
}

TEST_F(ClubGameStateTest, NightStartsAtTheSettingsHour)
{
    ZrClubGameState state;
    FixedTime time;
    state.SetTimeSource(&time);
    time.m_kDate = ZrDate(2031, 8, 1, 17, 59, 59);
    EXPECT_FALSE(state.IsNight());
    time.m_kDate = ZrDate(2031, 8, 1, 18, 0, 0);
    EXPECT_TRUE(state.IsNight());
}

TEST_F(ClubGameStateTest, EnergyThresholdsWithoutASourceAreFalseAndZero)
{
    ZrClubPlayerState players;
    f32 high = 5.0f;
    f32 low = 7.0f;
    EXPECT_FALSE(players.GetEnergyThresholds(&high, &low));
    EXPECT_EQ(high, 0.0f);
    EXPECT_EQ(low, 0.0f);

    class Energy : public ZrEnergyThresholdSource
    {
    public:
        f32 GetHighThreshold() override { return 0.7f; }
        f32 GetLowThreshold() override { return 0.25f; }
    } energy;
    players.SetEnergyThresholdSource(&energy);
    EXPECT_TRUE(players.GetEnergyThresholds(&high, &low));
    EXPECT_FLOAT_EQ(high, 70.0f);
    EXPECT_FLOAT_EQ(low, 25.0f);

    // A player without a row has no vice.
    i32 value = 3;
    f32 trend = 1.0f;
    ZrUserPlayerData none;
    EXPECT_EQ(players.GetStrongestVice(&none, &value, &trend), 0u);
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(players.HasPunishmentEntry(&none));
}

TEST_F(ClubGameStateTest, NoDayFlagBeforeADayEventAndTheStoredClockUntilADayEnds)
{
    ZrClubGameState state;
    EXPECT_FALSE(state.IsMatchDay());
    EXPECT_FALSE(state.IsPlaygroundDay());
    state.SetMatchClock(30.0f);
    EXPECT_EQ(state.GetMatchClock(), 30.0f);
    Raise(&g_kEventGameEndOfPlaygroundDay);
    EXPECT_EQ(state.GetMatchClock(), 0.0f);
}

TEST(ZrClubWeatherHours, TheHourOfTheDateIndexesTheTwentyFourTemperatures)
{
    ZrWeatherManager weather;
    for (u32 h = 0; h < 24; ++h)
        weather.m_fTemperatureCelsius[h] = 10.0f + f32(h);
    const struct
    {
        u32 m_uHour, m_uMinute, m_uSecond, m_uEntry;
    } rows[] = {{23, 59, 59, 23}, {0, 0, 0, 0}, {12, 30, 0, 12}};
    for (const auto& row : rows)
        EXPECT_EQ(weather.GetTemperatureCelsius(ZrDate(2031, 8, 1, row.m_uHour, row.m_uMinute, row.m_uSecond)),
                  10.0f + f32(row.m_uEntry))
            << row.m_uHour << ":" << row.m_uMinute;
}

TEST_F(ClubGameStateTest, TheInstalledStatesTemperatureIsTheEntryOfTheTimeSourcesHour)
{
    ASSERT_NE(ZrDataServiceHolder::GetGameStateHolder(), nullptr);
    const bool clubBefore = dynamic_cast<ZrClubGameState*>(ZrDataServiceHolder::GetGameState()) != nullptr;
    auto* state = new ZrClubGameState();
    ASSERT_TRUE(ZrDataServiceHolder::InstallGameState(state));
    FixedTime time;
    ZrWeatherManager weather;
    for (u32 h = 0; h < ZrWeatherManager::HOUR_COUNT; ++h)
        weather.m_fTemperatureCelsius[h] = -5.0f + f32(h);
    state->SetTimeSource(&time);
    state->SetWeatherSource(&weather);
    const struct
    {
        u32 m_uHour, m_uMinute, m_uSecond, m_uEntry;
    } rows[] = {{23, 59, 59, 23}, {0, 0, 0, 0}, {12, 30, 0, 12}, {0, 59, 59, 0}};
    for (const auto& row : rows) {
        time.m_kDate = ZrDate(2031, 8, 1, row.m_uHour, row.m_uMinute, row.m_uSecond);
        EXPECT_EQ(state->GetTemperature(), -5.0f + f32(row.m_uEntry)) << row.m_uHour << ":" << row.m_uMinute;
    }
    // The game module's kind of state back for the suites after this one, without these sources.
    ZrDataServiceHolder::GetGameStateHolder()->Install(clubBefore ? new ZrClubGameState() : nullptr);
}

namespace
{
class ClubPlayerViceTest : public ZrTestCareerClub
{
};
} // namespace

TEST_F(ClubPlayerViceTest, SixEqualVicesGiveTheFirstViceAsWeakestAndStrongest)
{
    using T = ZrUserPlayersDataTable;
    MakeSquad(1);
    const u32 record = UserPlayer(0);
    ASSERT_NE(record, 0u);
    for (void (*set)(u32, f32) : {&T::SetViceFood, &T::SetViceAlcohol, &T::SetViceSex, &T::SetViceParty,
                                  &T::SetViceGambling, &T::SetViceEgo})
        set(record, 25.0f);
    ZrClubPlayerState players;
    ZrUserPlayerData player(record);
    i32 value = 0;
    f32 trend = 1.0f;
    // The first vice (the data model's code 1, the game's 64) for both.
    EXPECT_EQ(players.GetWeakestVice(&player, &value, &trend), 1u);
    EXPECT_EQ(value, 25);
    EXPECT_EQ(players.GetStrongestVice(&player, &value, &trend), 1u);
    EXPECT_EQ(value, 25);
    EXPECT_EQ(trend, 0.0f);
}
