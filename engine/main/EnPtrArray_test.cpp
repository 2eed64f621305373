// EnPtrArray_test: slot arrays with holes and the packed reference array: counts, growth and the references held.
#include "engine/main/EnPtrArray.h"

#include "engine/main/EnRefArray.h"
#include "tests/EnTestAllocatorScope.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class EnCounted : public EnRefObject
{
public:
    explicit EnCounted(u32 id) : m_uId(id) {}
    u32 m_uId;
};

class EnArrayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        for (u32 i = 0; i < 8; ++i)
            m_kObjects.emplace_back(new EnCounted(i));
    }
    EnCounted* Object(u32 i) { return m_kObjects[i].Get(); }

    EnTestAllocatorScope m_kAllocator;
    // The test's own reference keeps each object alive at count 1 + what the arrays add.
    std::vector<EnPointer<EnCounted>> m_kObjects;
};
} // namespace

TEST_F(EnArrayTest, AddFirstEmptyFillsTheLowestHole)
{
    EnObjectArray<EnCounted> array(5, 2);
    for (u32 i = 0; i < 5; ++i)
        array.SetAt(i, Object(i));
    EXPECT_EQ(array.AddFirstEmpty(nullptr), -1);
    EXPECT_EQ(array.GetSize(), 5u);
    EXPECT_EQ(array.GetEffectiveSize(), 5u);

    EnPointer<EnCounted> removed = array.RemoveAt(2);
    EXPECT_EQ(removed.Get(), Object(2));
    EXPECT_EQ(Object(2)->GetRefCount(), 2u); // the test's and `removed`
    EXPECT_EQ(array.GetSize(), 5u);
    EXPECT_EQ(array.GetEffectiveSize(), 4u);
    EXPECT_EQ(array.AddFirstEmpty(Object(6)), 2);
    EXPECT_EQ(Object(6)->GetRefCount(), 2u);
    EXPECT_EQ(array.GetEffectiveSize(), 5u);

    // Full: an append grows by the grow step.
    EXPECT_EQ(array.AddFirstEmpty(Object(7)), 5);
    EXPECT_EQ(array.GetCapacity(), 7u);
    EXPECT_EQ(array.GetSize(), 6u);
}

TEST_F(EnArrayTest, ShrinkingDropsExactlyTheCutReferences)
{
    EnObjectArray<EnCounted> array(8);
    for (u32 i = 0; i < 8; ++i)
        if (i != 5)
            array.SetAt(i, Object(i));
    array.SetSize(4);
    EXPECT_EQ(array.GetCapacity(), 4u);
    EXPECT_EQ(array.GetSize(), 4u);
    EXPECT_EQ(array.GetEffectiveSize(), 4u);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(Object(i)->GetRefCount(), i < 4 ? 2u : 1u) << i;
    // Growing again keeps every survivor's count.
    array.SetSize(10);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(Object(i)->GetRefCount(), 2u) << i;
    array.RemoveAll();
    EXPECT_EQ(array.GetCapacity(), 10u);
    EXPECT_EQ(array.GetSize(), 0u);
    for (u32 i = 0; i < 8; ++i)
        EXPECT_EQ(Object(i)->GetRefCount(), 1u) << i;
}

TEST_F(EnArrayTest, EmptyingTheLastSlotLowersTheUsedSizeByOne)
{
    EnObjectArray<EnCounted> array(4);
    array.SetAt(0, Object(0));
    array.SetAt(3, Object(3));
    EXPECT_EQ(array.GetSize(), 4u);
    array.RemoveAt(3);
    EXPECT_EQ(array.GetSize(), 3u); // slot 2 is empty, yet only one step
    array.SetAt(0, Object(1));
    EXPECT_EQ(Object(0)->GetRefCount(), 1u);
    EXPECT_EQ(Object(1)->GetRefCount(), 2u);
    array.SetAt(0, Object(1));
    EXPECT_EQ(Object(1)->GetRefCount(), 2u);
}

TEST_F(EnArrayTest, RawPointerArrayKeepsItsCounts)
{
    int values[6] = {};
    EnPtrArray<int> array(5);
    for (u32 i = 0; i < 5; ++i)
        array.SetAt(i, &values[i]);
    EXPECT_EQ(array.AddFirstEmpty(nullptr), -1);
    array.RemoveAt(2);
    EXPECT_EQ(array.AddFirstEmpty(&values[5]), 2);
    EXPECT_EQ(array.GetAt(2), &values[5]);
    array.SetAt(1, nullptr);
    array.SetSize(2);
    EXPECT_EQ(array.GetSize(), 2u);
    EXPECT_EQ(array.GetEffectiveSize(), 1u);
    EXPECT_EQ(array.GetAt(0), &values[0]);
}

TEST_F(EnArrayTest, RefArrayRemoveAtSwapMovesTheLastEntry)
{
    EnRefArray<EnCounted> array;
    const u32 capacities[] = {1, 2, 4};
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(array.Add(Object(i)), static_cast<i32>(i));
        EXPECT_EQ(array.GetCapacity(), capacities[i]);
    }
    array.RemoveAtSwap(0);
    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array.GetAt(0), Object(2));
    EXPECT_EQ(array.GetAt(1), Object(1));
    EXPECT_EQ(Object(0)->GetRefCount(), 1u);
    EXPECT_EQ(Object(2)->GetRefCount(), 2u);

    array.SwapEntries(0, 1);
    EXPECT_EQ(array.GetAt(0), Object(1));
    array.SwapEntries(0, 5);
    EXPECT_EQ(array.GetAt(0), Object(1));
    EXPECT_EQ(Object(1)->GetRefCount(), 2u);
    array.RemoveAtSwap(1);
    EXPECT_EQ(array.GetCount(), 1u);
    EXPECT_EQ(Object(2)->GetRefCount(), 1u);
    array.RemoveAll();
    EXPECT_EQ(Object(1)->GetRefCount(), 1u);
}

TEST_F(EnArrayTest, PointerBlocksDropTheirReferences)
{
    EnRefObject** block = EnPointerArrayNew(3);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(EnPointerArrayCount(block), 3u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(EnRefObject*), 0u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(block[i], nullptr);
        block[i] = Object(i);
        EnAddRef(block[i]);
    }
    EnPointerArrayDelete(block);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(Object(i)->GetRefCount(), 1u);
    EnPointerArrayDelete(nullptr);
    // A count whose size does not fit is the largest request, which fails.
    EXPECT_EQ(EnPointerArrayNew(~size_t(0) / 4), nullptr);
}
