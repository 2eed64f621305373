// EnPtrSet_test: the packed raw set: growth by doubling, Reserve and Resize against the entries held, plain values.
#include "engine/main/EnPtrSet.h"

#include "tests/EnTestAllocatorScope.h"

#include <gtest/gtest.h>

namespace
{
class EnPtrSetTest : public testing::Test
{
protected:
    EnTestAllocatorScope m_kAllocator;
    int m_aiTargets[8] = {};
};
} // namespace

TEST_F(EnPtrSetTest, AddDoublesTheCapacityFromOne)
{
    EnPtrSet<int*> set;
    const u32 capacities[] = {1, 2, 4, 4, 8};
    for (u32 i = 0; i < 5; ++i) {
        EXPECT_EQ(set.Add(&m_aiTargets[i]), static_cast<i32>(i));
        EXPECT_EQ(set.GetCapacity(), capacities[i]) << i;
    }
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(set.GetAt(i), &m_aiTargets[i]);
    EXPECT_EQ(set.Find(&m_aiTargets[3]), 3);
    EXPECT_EQ(set.Find(&m_aiTargets[7]), -1);
}

TEST_F(EnPtrSetTest, ReserveNeverDropsEntries)
{
    struct Row
    {
        u32 reserve;
        u32 capacity;
    };
    // Three entries held, capacity 4 to begin with.
    const Row rows[] = {{10, 10}, {10, 10}, {1, 3}, {0, 3}, {5, 5}};
    EnPtrSet<int*> set;
    for (u32 i = 0; i < 3; ++i)
        set.Add(&m_aiTargets[i]);
    for (const Row& row : rows) {
        EXPECT_TRUE(set.Reserve(row.reserve));
        EXPECT_EQ(set.GetCapacity(), row.capacity) << row.reserve;
        ASSERT_EQ(set.GetCount(), 3u);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(set.GetAt(i), &m_aiTargets[i]);
    }
}

TEST_F(EnPtrSetTest, ResizeCutsTheEntriesBeyondIt)
{
    struct Row
    {
        u32 resize;
        u32 count;
    };
    const Row rows[] = {{8, 5}, {5, 5}, {3, 3}, {6, 3}, {0, 0}, {2, 0}};
    EnPtrSet<int*> set;
    for (u32 i = 0; i < 5; ++i)
        set.Add(&m_aiTargets[i]);
    for (const Row& row : rows) {
        EXPECT_TRUE(set.Resize(row.resize));
        EXPECT_EQ(set.GetCapacity(), row.resize);
        EXPECT_EQ(set.GetCount(), row.count) << row.resize;
        for (u32 i = 0; i < set.GetCount(); ++i)
            EXPECT_EQ(set.GetAt(i), &m_aiTargets[i]);
    }
    EXPECT_TRUE(set.Resize(0));
    EXPECT_EQ(set.GetData(), nullptr); // capacity 0 holds no block
}

TEST_F(EnPtrSetTest, PlainValuesAndSwapRemoval)
{
    EnPtrSet<u32> set;
    for (u32 value : {10u, 20u, 30u, 40u})
        set.Add(value);
    set.RemoveAtSwap(1);
    ASSERT_EQ(set.GetCount(), 3u);
    EXPECT_EQ(set.GetAt(0), 10u);
    EXPECT_EQ(set.GetAt(1), 40u);
    EXPECT_EQ(set.GetAt(2), 30u);
    set.RemoveAll();
    EXPECT_EQ(set.GetCount(), 0u);
    EXPECT_EQ(set.GetCapacity(), 4u);
    EXPECT_EQ(set.Add(7u), 0);
}
