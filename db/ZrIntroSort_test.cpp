// ZrIntroSort tests: sorted results against std::stable_sort on random data, and cyclic orders that must end with
// every element kept.
#include "db/ZrIntroSort.h"

#include "core/ZrRandomizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(IntroSort, SortsLikeTheLibraryForStrictOrders)
{
    ZrRandUint random(31337);
    for (u32 n : {0u, 1u, 2u, 3u, 16u, 17u, 100u, 1000u}) {
        std::vector<u32> values(n);
        for (u32& v : values)
            v = random.Next() % 50; // many equal keys
        std::vector<u32> expected = values;
        std::stable_sort(expected.begin(), expected.end());
        ZrIntroSort(values.data(), n, [](u32 a, u32 b) { return a < b; });
        EXPECT_EQ(values, expected) << n;
    }
}

TEST(IntroSort, CyclicOrdersFinishWithinTheRange)
{
    // a < b < c < a: a rock-paper-scissors order, as head-to-head table rules can give, among filler values.
    for (u32 n : {3u, 20u, 200u, 2000u}) {
        std::vector<u32> values(n);
        for (u32 i = 0; i < n; ++i)
            values[i] = i % 3;
        auto cyclic = [](u32 a, u32 b) { return (a + 1) % 3 == b; };
        ZrIntroSort(values.data(), n, cyclic);
        u32 counts[3] = {};
        for (u32 v : values)
            ++counts[v];
        EXPECT_EQ(counts[0] + counts[1] + counts[2], n);
        EXPECT_EQ(counts[0], (n + 2) / 3) << n;
    }
    // An order under which every element is before every other one.
    std::vector<u32> all(500, 7);
    ZrIntroSort(all.data(), 500, [](u32, u32) { return true; });
    EXPECT_EQ(std::count(all.begin(), all.end(), 7u), 500);
}
