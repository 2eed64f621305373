// ZrGameTimer tests: the factors of the modes, an unknown mode, pausing, dates from game seconds and back, and the
// season tests.
#include "app/ZrGameTimer.h"

#include "core/ZrRefPtr.h"
#include "io/ZrMemStream.h"
#include "io/ZrRttiBinaryDeserializationProcess.h"
#include "io/ZrRttiBinarySerializationProcess.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestSystemStart.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class ZrGameTimerTest : public testing::Test
{
protected:
    void SetUp() override { ZrTestStartSystem({RTTI_MODULE_ENGINE}); }
};
} // namespace

TEST_F(ZrGameTimerTest, OneSecondOfStepsPerMode)
{
    struct Row
    {
        u32 m_uMode;
        f32 m_fGameSeconds;
        bool m_bLogged;
    };
    const Row rows[] = {
        {ZrGameTimer::GAME_TIME_FACTOR_NORMAL, 20.0f, false},
        {ZrGameTimer::GAME_TIME_FACTOR_MATCH, 10.0f, false},
        {ZrGameTimer::GAME_TIME_FACTOR_MATCH_SLOW_MOTION, 0.25f, false},
        {ZrGameTimer::GAME_TIME_FACTOR_REALISTIC, 1.0f, false},
        {7, 20.0f, true}, // outside the table: logged, at the normal pace
    };
    for (const Row& r : rows) {
        ZrGameTimer timer;
        timer.SetGameTimeFactor(static_cast<ZrGameTimer::EGameTimeFactor>(r.m_uMode));
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        for (int i = 0; i < 25; ++i)
            timer.Advance(0.04f);
        EXPECT_NEAR(timer.GetSeconds(), r.m_fGameSeconds, r.m_fGameSeconds * 1e-5f) << r.m_uMode;
        EXPECT_NEAR(timer.GetRealSeconds(), 1.0f, 1e-5f);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid game timer factor mode") > 0, r.m_bLogged);
    }
}

TEST_F(ZrGameTimerTest, PausedTimerIgnoresStepsButNotAddedSeconds)
{
    ZrGameTimer timer;
    timer.SetPaused(true);
    timer.Advance(1.0f);
    EXPECT_EQ(timer.GetSeconds(), 0.0f);
    EXPECT_EQ(timer.GetRealSeconds(), 0.0f);
    timer.AddSeconds(5.0f);
    EXPECT_EQ(timer.GetSeconds(), 5.0f);
}

TEST_F(ZrGameTimerTest, OnlyASetDateIsAJumpOfTheClock)
{
    ZrGameTimer timer;
    timer.SetStartDate(ZrDate(2026, 8, 1, 9));
    timer.Advance(1.0f);
    timer.AddSeconds(30.0f);
    EXPECT_EQ(timer.GetJumpCount(), 0u) << "steps of play are no jumps";
    timer.SetDate(ZrDate(2026, 8, 1, 23));
    EXPECT_EQ(timer.GetJumpCount(), 1u);
    timer.SetPaused(true);
    timer.SetDate(ZrDate(2026, 8, 2, 9));
    EXPECT_EQ(timer.GetJumpCount(), 2u) << "also while paused";
}

TEST_F(ZrGameTimerTest, DatesFromGameSecondsAndBack)
{
    ZrGameTimer timer;
    const ZrDate start(2013, 7, 1);
    timer.SetStartDate(start);
    ZrDate nextDay = start;
    nextDay.AddDifference(ZrDateDifference(86400));
    timer.SetDate(nextDay);
    EXPECT_EQ(timer.GetSeconds(), 86400.0f);
    EXPECT_EQ(timer.GetDate().m_uDate, nextDay.m_uDate);

    // Half a day more: the day starts where SetDate put it.
    timer.AddSeconds(43200.0f);
    const ZrDate noon = timer.GetDate();
    EXPECT_EQ(noon.GetHour(), 12u);
    EXPECT_EQ(timer.GetCurrentDayStart(), 86400.0f);

    timer.SetFirstSeasonDate(nextDay);
    ZrDate last = nextDay;
    last.AddDifference(ZrDateDifference(3600));
    timer.SetLastSeasonDate(last);
    EXPECT_TRUE(timer.IsFirstDayOfSeason());
    EXPECT_TRUE(timer.IsEndOfSeason());
    EXPECT_TRUE(timer.IsNextSeasonStarting()); // noon is after 01:00 of the last day
    // A season that ends in the year it began (a short one) is of that year.
    EXPECT_EQ(timer.GetSeasonYear(), i32(nextDay.GetYear()));

    // The season year is the year in which the season began: the last date's year minus 1 for a season across two
    // years, and without a first date.
    const struct
    {
        ZrDate m_kFirst;
        ZrDate m_kLast;
        i32 m_iYear;
    } seasons[] = {
        {ZrDate(2013, 7, 1), ZrDate(2014, 6, 30), 2013},
        {ZrDate(2013, 8, 1), ZrDate(2013, 10, 19), 2013},
        {ZrDate(), ZrDate(2014, 6, 30), 2013},
        {ZrDate(2014, 7, 1), ZrDate(2016, 5, 1), 2015},
    };
    for (const auto& season : seasons) {
        timer.SetFirstSeasonDate(season.m_kFirst);
        timer.SetLastSeasonDate(season.m_kLast);
        EXPECT_EQ(timer.GetSeasonYear(), season.m_iYear) << season.m_kLast.GetYear();
    }
}

namespace
{
std::vector<u8> WriteTimer(const ZrGameTimer& timer)
{
    ZrMemStream* stream = new ZrMemStream;
    ZrRttiBinarySerializationProcess process;
    process.SetStream(stream);
    process.Serialize(ZrGameTimer::GetStaticRtti(), &timer);
    return std::vector<u8>(stream->GetData(), stream->GetData() + stream->GetSize());
}
} // namespace

// The same game time reached by frames of another length, as a slower machine plays it, is saved alike, and a timer
// read back has its game time and no real time of the writer's.
TEST_F(ZrGameTimerTest, ASavedTimerHoldsTheGameTimeAndNotTheFramesTime)
{
    ZrRefPtr<ZrGameTimer> fast(new ZrGameTimer());
    ZrRefPtr<ZrGameTimer> slow(new ZrGameTimer());
    for (ZrGameTimer* timer : {fast.Get(), slow.Get()})
        timer->SetStartDate(ZrDate::FromUnixTime(1372636800));
    // Twenty game seconds in one second of frames, and in two seconds of frames at the match's half pace.
    fast->Advance(1.0f);
    slow->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_MATCH);
    for (int i = 0; i < 8; ++i)
        slow->Advance(0.25f);
    slow->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_NORMAL);
    ASSERT_EQ(fast->GetSeconds(), slow->GetSeconds());
    ASSERT_NE(fast->GetRealSeconds(), slow->GetRealSeconds());
    const std::vector<u8> bytes = WriteTimer(*fast);
    EXPECT_EQ(WriteTimer(*slow), bytes);

    ZrMemStream* stream = new ZrMemStream(bytes.data(), bytes.size());
    ZrRttiBinaryDeserializationProcess process;
    process.SetStream(stream);
    ZrRttiGenericType* type = nullptr;
    void* root = process.Deserialize(&type);
    ASSERT_EQ(type, ZrGameTimer::GetStaticRtti());
    ZrRefPtr<ZrGameTimer> read(static_cast<ZrGameTimer*>(root));
    EXPECT_EQ(read->GetSeconds(), fast->GetSeconds());
    EXPECT_EQ(read->GetStartDate(), fast->GetStartDate());
    EXPECT_EQ(read->GetRealSeconds(), 0.0f);
}
