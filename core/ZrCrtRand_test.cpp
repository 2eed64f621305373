// ZrCrtRand tests: the runtime's sequence from its default and a given seed, the values' range, states that repeat
// the sequence, and the shuffle's swaps.
#include "core/ZrCrtRand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(CrtRand, TheRuntimesSequenceRepeatsFromItsSeed)
{
    // The C runtime's first values: from its unseeded state 1, and from srand(0).
    ZrCrtRand unseeded;
    EXPECT_EQ(unseeded.Next(), 41u);
    EXPECT_EQ(unseeded.Next(), 18467u);
    EXPECT_EQ(unseeded.Next(), 6334u);
    ZrCrtRand zero(0);
    EXPECT_EQ(zero.Next(), 38u);
    EXPECT_EQ(zero.Next(), 7719u);

    ZrCrtRand a(12345);
    ZrCrtRand b;
    b.Seed(12345);
    for (u32 i = 0; i < 1000; ++i) {
        const u32 value = a.Next();
        EXPECT_LE(value, ZrCrtRand::MAX_VALUE);
        EXPECT_EQ(value, b.Next());
    }
    ZrCrtRand c;
    c.SetState(a.GetState());
    EXPECT_EQ(c.Next(), a.Next());
}

TEST(CrtRand, TheShuffleSwapsEachItemWithOneAtOrBeforeIt)
{
    std::vector<u32> items = {0, 1, 2, 3, 4, 5, 6, 7};
    ZrCrtRand shuffled(7);
    shuffled.Shuffle(items.data(), u32(items.size()));
    // The same draws by hand.
    std::vector<u32> expected = {0, 1, 2, 3, 4, 5, 6, 7};
    ZrCrtRand byHand(7);
    for (u32 p = 1; p < expected.size(); ++p)
        std::swap(expected[p], expected[byHand.Next() % (p + 1)]);
    EXPECT_EQ(items, expected);
    std::vector<u32> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Fewer than two items draw nothing.
    ZrCrtRand idle(7);
    idle.Shuffle(items.data(), 1);
    EXPECT_EQ(idle.GetState(), 7u);
}
