// EnPtrMap_test: chained buckets, their clearing through the release hook, and the linked lists with their node
// hooks.
#include "engine/main/EnPtrMap.h"

#include "engine/main/EnRefList.h"
#include "tests/EnTestAllocatorScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class EnMapValue : public EnRefObject
{
};

class EnContainerTest : public testing::Test
{
protected:
    EnTestAllocatorScope m_kAllocator;
};
} // namespace

TEST_F(EnContainerTest, KeysOfOneBucketChainLaterFirst)
{
    EnPtrMap<u32, u32> map(7);
    map.SetAt(3, 30);
    map.SetAt(10, 100);
    map.SetAt(4, 40);
    EXPECT_EQ(map.KeyToBucket(3), map.KeyToBucket(10));
    const auto* head = map.GetBucketHead(3);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_kKey, 10u);
    ASSERT_NE(head->m_pkNext, nullptr);
    EXPECT_EQ(head->m_pkNext->m_kKey, 3u);
    EXPECT_EQ(map.GetCount(), 3u);

    map.SetAt(3, 33);
    EXPECT_EQ(map.GetCount(), 3u);
    u32 value = 0;
    EXPECT_TRUE(map.GetAt(3, value));
    EXPECT_EQ(value, 33u);
    EXPECT_TRUE(map.RemoveAt(10));
    EXPECT_FALSE(map.GetAt(10, value));
    EXPECT_TRUE(map.GetAt(3, value));
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0u);
    EXPECT_FALSE(map.GetAt(3, value));
}

namespace
{
// Records the keys its release hook sees, in order.
class EnHookedMap : public EnPtrMap<u32, u32>
{
public:
    using EnPtrMap::EnPtrMap;
    std::vector<u32> m_kReleased;

protected:
    void ClearValue(Item* item) override
    {
        m_kReleased.push_back(item->m_kKey);
        EnPtrMap::ClearValue(item);
    }
};
} // namespace

TEST_F(EnContainerTest, ClearingReleasesEveryEntryBucketByBucketAndLeavesTheMapEmptyAndUsable)
{
    EnHookedMap map(5);
    // Buckets 0 (10, 0), 1 (6), 3 (3, 8): each chain holds its latest key first.
    for (const u32 key : {0u, 3u, 6u, 8u, 10u})
        map.SetAt(key, key * 10);
    map.RemoveAll();
    EXPECT_EQ(map.m_kReleased, (std::vector<u32>{10, 0, 6, 8, 3}));
    EXPECT_EQ(map.GetCount(), 0u);
    for (u32 bucket = 0; bucket < map.GetBucketCount(); ++bucket)
        EXPECT_EQ(map.GetBucketHead(bucket), nullptr);
    map.SetAt(4, 40);
    u32 value = 0;
    EXPECT_TRUE(map.GetAt(4, value));
    EXPECT_EQ(value, 40u);
    EXPECT_EQ(map.GetCount(), 1u);
}

// The bucket is the key modulo the count, so one bucket is sound; none asked gives one.
TEST_F(EnContainerTest, AMapOfOneBucketOrNoneAskedHoldsEveryKeyInOneChain)
{
    for (const u32 asked : {0u, 1u}) {
        EnPtrMap<u32, u32> map(asked);
        EXPECT_EQ(map.GetBucketCount(), 1u);
        for (u32 key = 0; key < 50; ++key)
            map.SetAt(key * 7919, key);
        EXPECT_EQ(map.GetCount(), 50u);
        for (u32 key = 0; key < 50; ++key) {
            u32 value = 99;
            EXPECT_EQ(map.KeyToBucket(key * 7919), 0u);
            EXPECT_TRUE(map.GetAt(key * 7919, value));
            EXPECT_EQ(value, key);
        }
    }
}

TEST_F(EnContainerTest, PointerKeysHashByAddress)
{
    int objects[40];
    EnPtrMap<const int*, u32> map(37);
    for (u32 i = 0; i < 40; ++i)
        map.SetAt(&objects[i], i);
    EXPECT_EQ(map.GetCount(), 40u);
    for (u32 i = 0; i < 40; ++i) {
        u32 value = 99;
        EXPECT_TRUE(map.GetAt(&objects[i], value));
        EXPECT_EQ(value, i);
    }
}

TEST_F(EnContainerTest, RefListHoldsAReferencePerNode)
{
    EnPointer<EnMapValue> a(new EnMapValue), b(new EnMapValue);
    {
        EnRefList<EnMapValue> list;
        list.AddTail(a);
        list.AddTail(b);
        list.AddHead(b);
        EXPECT_EQ(list.GetCount(), 3u);
        EXPECT_EQ(b->GetRefCount(), 3u);
        EXPECT_EQ(list.GetHeadPos()->m_pkElement, b.Get());
        EXPECT_EQ(list.GetTailPos()->m_pkElement, b.Get());
        EXPECT_EQ(list.GetHeadPos()->m_pkNext->m_pkElement, a.Get());
        list.Remove(b);
        EXPECT_EQ(list.GetHeadPos()->m_pkElement, a.Get());
        EXPECT_EQ(list.GetHeadPos()->m_pkPrev, nullptr);
        EXPECT_EQ(b->GetRefCount(), 2u);
    }
    EXPECT_EQ(a->GetRefCount(), 1u);
    EXPECT_EQ(b->GetRefCount(), 1u);

    int x = 1, y = 2;
    EnTPointerListBase<int> raw;
    raw.AddTail(&x);
    raw.AddTail(&y);
    raw.RemoveAll();
    EXPECT_TRUE(raw.IsEmpty());
    EXPECT_EQ(raw.GetHeadPos(), nullptr);
}
