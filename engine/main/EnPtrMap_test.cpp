// EnPtrMap_test: chained buckets and the linked lists with their node hooks.
#include "engine/main/EnPtrMap.h"

#include "engine/main/EnRefList.h"
#include "tests/EnTestAllocatorScope.h"

#include <gtest/gtest.h>

namespace
{
class EnCounted : public EnRefObject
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
    EnPointer<EnCounted> a(new EnCounted), b(new EnCounted);
    {
        EnRefList<EnCounted> list;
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
