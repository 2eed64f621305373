// ZrClock and ZrUpdateContext tests: whole-cycle advances, pause, reset, and the context's times, real cycles and
// frame id.
#include "scene/ZrClock.h"

#include "scene/ZrUpdateContext.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(ZrClockTest, AdvancesInWholeCycles)
{
    struct Row
    {
        float scale;
        float dt;
        u64 cycles;
        float delta;
    };
    const Row rows[] = {
        {1.0f, 0.25f, 750000u, 0.25f},
        // 0.04 as a float is slightly below 0.04 and the product is truncated.
        {1.0f, 0.04f, 119999u, static_cast<float>(119999.0 / 3000000.0)},
        {1.0f, 1.0f / 4000000.0f, 0u, 0.0f},
        {2.0f, 0.5f, 3000000u, 1.0f},
        {0.0f, 0.5f, 0u, 0.0f},
        // Negative steps or scales are never passed; they add nothing rather than wrapping the total.
        {1.0f, -0.5f, 0u, 0.0f},
        {-1.0f, 0.5f, 0u, 0.0f},
    };
    for (const Row& r : rows) {
        ZrClock clock;
        clock.SetScaleFactor(r.scale);
        clock.Advance(r.dt);
        EXPECT_EQ(clock.GetCycles(), r.cycles) << r.scale << " x " << r.dt;
        EXPECT_EQ(clock.GetDeltaSec(), r.delta) << r.scale << " x " << r.dt;
    }
    ZrClock clock;
    clock.Advance(0.04f);
    EXPECT_NEAR(clock.GetDeltaSec(), 0.0399997f, 1e-7f);
}

TEST(ZrClockTest, PauseAndReset)
{
    ZrClock clock;
    clock.Advance(0.25f);
    clock.SetPaused(true);
    clock.Advance(0.25f);
    EXPECT_EQ(clock.GetDeltaSec(), 0.0f);
    EXPECT_EQ(clock.GetCycles(), 750000u);
    clock.SetPaused(false);
    clock.Advance(0.25f);
    EXPECT_EQ(clock.GetCycles(), 1500000u);
    EXPECT_EQ(clock.GetSeconds(), 0.5f);

    clock.SetScaleFactor(3.0f);
    clock.SetPaused(true);
    clock.Reset();
    EXPECT_EQ(clock.GetCycles(), 0u);
    EXPECT_EQ(clock.GetDeltaSec(), 0.0f);
    EXPECT_EQ(clock.GetScaleFactor(), 3.0f);
    EXPECT_TRUE(clock.IsPaused());
}

TEST(ZrClockTest, LongRunsKeepEveryCycle)
{
    // 90 minutes of 25 Hz steps: an integer total loses nothing that a float sum of seconds would.
    ZrClock clock;
    for (int i = 0; i < 90 * 60 * 25; ++i)
        clock.Advance(0.04f);
    EXPECT_EQ(clock.GetCycles(), 119999ull * 90 * 60 * 25);
}

TEST(ZrUpdateContextTest, SubStepsFillTheTimesAndFramesCountOnce)
{
    ZrStartObjectModelForTests();
    ZrUpdateContext context;
    EXPECT_EQ(context.GetFrameId(), 0u);
    EXPECT_EQ(context.GetUpdateTime(), 0.0f);
    EXPECT_EQ(context.GetCamera(), nullptr);
    ZrClock game;
    ZrClock real;
    game.SetScaleFactor(2.0f);
    // Three frames of 1, 4 and 2 sub-steps.
    const u32 subSteps[] = {1, 4, 2};
    for (u32 frame = 0; frame < 3; ++frame) {
        for (u32 step = 0; step < subSteps[frame]; ++step)
            context.AdvanceSubStep(game, real, 0.125f);
        context.IncFrameId();
        EXPECT_EQ(context.GetFrameId(), frame + 1);
    }
    EXPECT_EQ(context.GetUpdateTime(), 1.75f);
    EXPECT_EQ(context.GetUpdateTimeDelta(), 0.25f);
    EXPECT_EQ(context.GetRealTime(), 0.875f);
    EXPECT_EQ(context.GetRealTimeDelta(), 0.125f);
    EXPECT_EQ(context.GetRealCycles(), real.GetCycles());
    EXPECT_EQ(context.GetRealCycles(), 2625000u);
    // The engine's process sees the same update time.
    EXPECT_EQ(context.GetUpdateProcess()->GetTime(), 1.75f);
}

TEST(ZrUpdateContextTest, RealCyclesFollowTheRealClockExactlyAndASetTimeRounded)
{
    ZrStartObjectModelForTests();
    // The real clock's own count, however long it ran: a span between two sub-steps is the same at any age, where
    // the float seconds lose bits as they grow.
    for (const u64 before : {0ull, 3000000ull * 250, 3000000ull * 100000}) {
        ZrClock game;
        ZrClock real;
        real.m_uTotalCycles = before;
        ZrUpdateContext context;
        context.AdvanceSubStep(game, real, 0.04f);
        const u64 first = context.GetRealCycles();
        for (int i = 0; i < 12; ++i)
            context.AdvanceSubStep(game, real, 0.04f);
        EXPECT_EQ(first, before + 119999u) << before;
        EXPECT_EQ(context.GetRealCycles() - first, 12u * 119999u) << before;
    }
    struct Row
    {
        float time;
        u64 cycles;
    };
    const Row rows[] = {
        {0.0f, 0u},
        {10.25f, 30750000u},
        // 0.05 as a float is a little above 0.05: the count rounds to the nearest cycle.
        {0.05f, 150000u},
        {-1.0f, 0u},
        {std::numeric_limits<float>::quiet_NaN(), 0u},
        {-std::numeric_limits<float>::infinity(), 0u},
        {std::numeric_limits<float>::infinity(), ~u64(0)},
        {std::numeric_limits<float>::max(), ~u64(0)},
    };
    for (const Row& r : rows) {
        ZrUpdateContext context;
        context.SetRealTime(r.time);
        EXPECT_EQ(context.GetRealCycles(), r.cycles) << r.time;
        EXPECT_TRUE(context.GetRealTime() == r.time || (std::isnan(r.time) && std::isnan(context.GetRealTime())));
    }
}

TEST(ZrUpdateContextTest, UpdateCyclesFollowTheGameClockAndComeBackExactAfterANestedTime)
{
    ZrStartObjectModelForTests();
    for (const u64 before : {0ull, 3000000ull * 65536, 3000000ull * 1048576 + 7}) {
        ZrClock game;
        ZrClock real;
        game.m_uTotalCycles = before;
        ZrUpdateContext context;
        context.AdvanceSubStep(game, real, 0.04f);
        EXPECT_EQ(context.GetUpdateCycles(), before + 119999u) << before;
        // A screen or an activity sets its own time for its update, then puts the outer one back.
        const f32 outerTime = context.GetUpdateTime();
        const u64 outerCycles = context.GetUpdateCycles();
        context.SetUpdateTime(2.5f);
        EXPECT_EQ(context.GetUpdateCycles(), 7500000u) << before;
        context.RestoreUpdateTime(outerTime, outerCycles);
        EXPECT_EQ(context.GetUpdateTime(), outerTime) << before;
        EXPECT_EQ(context.GetUpdateCycles(), before + 119999u) << before;
        EXPECT_EQ(context.GetUpdateCycles(), game.GetCycles()) << before;
    }
}
