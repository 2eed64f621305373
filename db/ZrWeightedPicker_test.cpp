// ZrWeightedPicker tests: the draw against a twin generator, zero weights, removal, and the simulation seed.
#include "db/ZrWeightedPicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

TEST(WeightedPicker, PicksTheFirstEntryWhoseRunningSumExceedsTheDraw)
{
    // Weights 1, 0, 3: running sums 1, 1, 4.
    ZrWeightedPicker<char> picker(12345);
    picker.Add('a', 1.0f);
    picker.Add('b', 0.0f);
    picker.Add('c', 3.0f);
    ZrRandUint twin(12345);
    for (int i = 0; i < 500; ++i) {
        f32 u = twin.GetRandomFloat() * 4.0f;
        if (!(u < 4.0f))
            u = 0.0f;
        char expected = u < 1.0f ? 'a' : 'c';
        ASSERT_EQ(picker.Pick(), expected) << i;
    }
}

TEST(WeightedPicker, ZeroNegativeAndNanWeightsAreNeverPickedBesideAWeightedEntry)
{
    struct Case
    {
        f32 m_afWeights[3];
        char m_cOnly;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 'a'},   {{0.0f, 0.0f, 1.0f}, 'c'}, {{0.0f, 2.0f, 0.0f}, 'b'},
        {{-1.0f, 0.0f, 5.0f}, 'c'},  {{NAN, 1.0f, -3.0f}, 'b'},
    };
    for (const Case& c : cases) {
        ZrWeightedPicker<char> picker(99);
        for (int i = 0; i < 3; ++i)
            picker.Add(char('a' + i), c.m_afWeights[i]);
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(picker.Pick(), c.m_cOnly);
    }
    // Without any weight the draw is 0 and no running sum exceeds it: the last entry.
    ZrWeightedPicker<char> none(5);
    none.Add('a', 0.0f);
    none.Add('z', 0.0f);
    EXPECT_EQ(none.Pick(), 'z');
}

TEST(WeightedPicker, PickAndRemoveDrawsWithoutReplacementAndKeepsTheSums)
{
    ZrWeightedPicker<int> picker(777);
    for (int i = 0; i < 6; ++i)
        picker.Add(i, f32(i + 1));
    std::map<int, int> seen;
    while (!picker.IsEmpty()) {
        f32 sum = 0.0f;
        for (u32 i = 0; i < picker.GetCount(); ++i) {
            ASSERT_GE(picker.m_vEntries[i].first, sum);
            sum = picker.m_vEntries[i].first;
        }
        ASSERT_FLOAT_EQ(sum, picker.GetTotal());
        ++seen[picker.PickAndRemove()];
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_NEAR(picker.GetTotal(), 0.0f, 1e-5f);
}

TEST(WeightedPicker, ShareFollowsTheWeights)
{
    ZrWeightedPicker<int> picker(2024);
    picker.Add(0, 0.25f);
    picker.Add(1, 0.75f);
    int ones = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i)
        ones += picker.Pick();
    EXPECT_NEAR(f64(ones) / n, 0.75, 0.02);
}

TEST(WeightedPicker, SimulationStateIsTheNextDrawXorTheSeasonMask)
{
    ZrRandomizer::SeedAll();
    i32 before = g_kRandomizerSimulation.GetState();
    i32 state = ZrSimulationRandomState();
    u32 draw = static_cast<u32>(ZrRandNext(before)) ^ ZR_RAND_DRAW_MASK;
    EXPECT_EQ(static_cast<u32>(state), draw ^ 0x075BD924u);
}
