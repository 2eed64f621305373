// ZrUpdateRateGate tests: the runs a second at fixed frame rates above, at and below the gate's rate, a refused rate,
// and a zero delta that never fires.
#include "core/ZrUpdateRateGate.h"

#include "core/ZrLogger.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

TEST(UpdateRateGateTest, AtFixedFrameRatesTheGateRunsAtMostItsRateASecond)
{
    const struct
    {
        u32 m_uFramesPerSecond;
        u32 m_uRuns;
    } rates[] = {{30, 25}, {60, 25}, {25, 25}, {10, 10}, {1, 1}};
    for (const auto& rate : rates) {
        ZrUpdateRateGate gate(25.0f);
        const f32 delta = 1.0f / f32(rate.m_uFramesPerSecond);
        u32 runs = 0;
        // Ten seconds of frames, counted per second.
        for (u32 second = 0; second < 10; ++second) {
            u32 inSecond = 0;
            for (u32 frame = 0; frame < rate.m_uFramesPerSecond; ++frame)
                inSecond += gate.Tick(delta) ? 1 : 0;
            EXPECT_LE(inSecond, rate.m_uRuns + 1) << rate.m_uFramesPerSecond << " fps, second " << second;
            runs += inSecond;
        }
        // Rounding may move one run across a second's edge, never lose or add one over the whole run.
        EXPECT_GE(runs + 1, rate.m_uRuns * 10) << rate.m_uFramesPerSecond << " fps";
        EXPECT_LE(runs, rate.m_uRuns * 10) << rate.m_uFramesPerSecond << " fps";
    }
}

TEST(UpdateRateGateTest, ARateOfZeroIsRefusedAndAZeroDeltaNeverFires)
{
    ZrLogger::Create();
    ZrUpdateRateGate gate(25.0f);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    gate.SetRate(0.0f);
    gate.SetRate(-3.0f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "fUpdatesPerSeconds must be higher than zero"), 2u);
    EXPECT_FLOAT_EQ(gate.GetPeriod(), 0.04f);
    for (u32 i = 0; i < 100; ++i)
        EXPECT_FALSE(gate.Tick(0.0f));
    EXPECT_EQ(gate.GetAccumulated(), 0.0f);
    // A long frame fires once, the rest waits for the next ticks.
    EXPECT_TRUE(gate.Tick(0.1f));
    EXPECT_TRUE(gate.Tick(0.0f));
    EXPECT_FALSE(gate.Tick(0.0f));
}
