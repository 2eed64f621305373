// ZrThreadMemoScope tests: the table of plain values keeps every key through its growth, answers a replaced value,
// forgets everything at the outermost scope's end while keeping its room, and is the thread's own.
#include "data/ZrThreadMemoScope.h"

#include "platform/ZrTypes.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
struct PlainTag;
using PlainScope = ZrThreadMemoScope<PlainTag, u64, f32>;

// Keys as the ratings make them: a record in the high word, a role and criterion in the low one.
u64 KeyOf(u32 i)
{
    return (u64(1000 + i / 40) << 32) | (u64(60 + i % 10) << 8) | u64(i / 10 % 4);
}

TEST(ZrThreadMemoScopeTest, PlainValuesLiveThroughGrowthAndGoAtTheOutermostEnd)
{
    constexpr u32 COUNT = 5000;
    {
        PlainScope outer;
        for (u32 i = 0; i < COUNT; ++i)
            ASSERT_NE(PlainScope::Keep(KeyOf(i), f32(i)), nullptr);
        {
            PlainScope inner;
            // The replaced value is the one answered.
            PlainScope::Keep(KeyOf(7), -1.0f);
        }
        for (u32 i = 0; i < COUNT; ++i) {
            const f32* kept = PlainScope::Find(KeyOf(i));
            ASSERT_NE(kept, nullptr) << i;
            EXPECT_EQ(*kept, i == 7 ? -1.0f : f32(i)) << i;
        }
        EXPECT_EQ(PlainScope::Find(KeyOf(COUNT)), nullptr);
        EXPECT_EQ(PlainScope::Find(0), nullptr);
    }
    EXPECT_FALSE(PlainScope::IsOpen());
    EXPECT_EQ(PlainScope::Find(KeyOf(1)), nullptr);
    EXPECT_EQ(PlainScope::Keep(KeyOf(1), 2.0f), nullptr);
    // A new scope starts empty, though the table kept its room, and a key 0 is a key like any other.
    PlainScope again;
    for (u32 i = 0; i < COUNT; ++i)
        ASSERT_EQ(PlainScope::Find(KeyOf(i)), nullptr) << i;
    PlainScope::Keep(0, 3.0f);
    ASSERT_NE(PlainScope::Find(0), nullptr);
    EXPECT_EQ(*PlainScope::Find(0), 3.0f);
}

TEST(ZrThreadMemoScopeTest, EachThreadKeepsItsOwnValues)
{
    PlainScope scope;
    PlainScope::Keep(5, 1.0f);
    bool otherSawNone = false, otherKeptItsOwn = false;
    std::thread other([&] {
        otherSawNone = !PlainScope::IsOpen() && PlainScope::Find(5) == nullptr;
        PlainScope own;
        PlainScope::Keep(5, 2.0f);
        otherKeptItsOwn = PlainScope::Find(5) && *PlainScope::Find(5) == 2.0f;
    });
    other.join();
    EXPECT_TRUE(otherSawNone);
    EXPECT_TRUE(otherKeptItsOwn);
    ASSERT_NE(PlainScope::Find(5), nullptr);
    EXPECT_EQ(*PlainScope::Find(5), 1.0f);
}
} // namespace
