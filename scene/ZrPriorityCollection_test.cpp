// ZrPriorityCollection tests: refused duplicates, deferred additions, marked removals, priority order and the
// no-copy rule of passes.
#include "scene/ZrPriorityCollection.h"

#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class ZrPriorityCollectionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        for (int i = 0; i < 4; ++i) {
            m_akObjects[i] = new ZrObject();
            m_akObjects[i]->SetName(ZrString8(std::string(1, char('a' + i)).c_str()));
        }
    }

    // One pass; the names of the objects called, in order.
    std::string Pass(ZrPriorityCollection& collection)
    {
        std::string order;
        collection.ForEachLive([&order](ZrObject* object) { order += object->GetName().CStr(); });
        return order;
    }

    ZrRefPtr<ZrObject> m_akObjects[4];
};
} // namespace

TEST_F(ZrPriorityCollectionTest, AddingTwiceKeepsOneEntryAlsoWhileAwaitingRemoval)
{
    ZrPriorityCollection collection;
    ZrObject* a = m_akObjects[0].Get();
    ASSERT_TRUE(collection.Add(a, 3));
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(collection.Add(a, 5));
    std::string expected = "Cannot add " + std::string(a->GetDebugName().CStr()) +
                           " because it is alread in this collection\n";
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, expected), 1u);
    EXPECT_EQ(collection.Size(), 1u);
    EXPECT_EQ(a->GetRefCount(), 2); // the handle and one entry

    // A marked entry still counts as the object's entry until a pass drops it.
    ASSERT_TRUE(collection.Remove(a));
    EXPECT_FALSE(collection.Add(a, 5));
    Pass(collection);
    EXPECT_EQ(collection.Size(), 0u);
    EXPECT_EQ(a->GetRefCount(), 1);
    EXPECT_TRUE(collection.Add(a, 5));
}

TEST_F(ZrPriorityCollectionTest, LookupsOfAbsentObjectsLogAndFail)
{
    ZrPriorityCollection collection;
    ZrObject* a = m_akObjects[0].Get();
    std::string expected = "Cannot find " + std::string(a->GetDebugName().CStr()) + "\n";
    u32 priority = 77;
    u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(collection.GetPriority(a, &priority));
    EXPECT_FALSE(collection.SetPriority(a, 1));
    EXPECT_FALSE(collection.Remove(a));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, expected), 3u);
    EXPECT_EQ(priority, 77u);

    // A removed entry is invisible to lookups.
    ASSERT_TRUE(collection.Add(a, 9));
    ASSERT_TRUE(collection.GetPriority(a, &priority));
    EXPECT_EQ(priority, 9u);
    ASSERT_TRUE(collection.Remove(a));
    EXPECT_FALSE(collection.GetPriority(a, &priority));
    EXPECT_EQ(collection.FindByName(ZrConstString8("a")), nullptr);
}

TEST_F(ZrPriorityCollectionTest, PassesGoByPriorityAndFollowChanges)
{
    ZrPriorityCollection collection;
    ASSERT_TRUE(collection.Add(m_akObjects[0].Get(), 0));
    ASSERT_TRUE(collection.Add(m_akObjects[1].Get(), 1));
    ASSERT_TRUE(collection.Add(m_akObjects[2].Get(), ZrPriorityCollection::MAX_PRIORITY));
    ASSERT_TRUE(collection.Add(m_akObjects[3].Get(), 1));
    EXPECT_EQ(Pass(collection), "abdc");
    // A lowered priority moves ahead at the next pass; the state bits stay out of the order.
    ASSERT_TRUE(collection.SetPriority(m_akObjects[2].Get(), 0));
    EXPECT_EQ(Pass(collection), "acbd");
    u32 priority = 0;
    ASSERT_TRUE(collection.GetPriority(m_akObjects[2].Get(), &priority));
    EXPECT_EQ(priority, 0u);
    ASSERT_TRUE(collection.SetPriority(m_akObjects[0].Get(), ZrPriorityCollection::MAX_PRIORITY));
    ASSERT_TRUE(collection.GetPriority(m_akObjects[0].Get(), &priority));
    EXPECT_EQ(priority, ZrPriorityCollection::MAX_PRIORITY);
    EXPECT_EQ(Pass(collection), "cbda");
}

TEST_F(ZrPriorityCollectionTest, ChangesMadeDuringAPass)
{
    ZrPriorityCollection collection;
    ZrObject* a = m_akObjects[0].Get();
    ZrObject* b = m_akObjects[1].Get();
    ZrObject* c = m_akObjects[2].Get();
    ZrObject* d = m_akObjects[3].Get();
    ASSERT_TRUE(collection.Add(a, 0));
    ASSERT_TRUE(collection.Add(b, 1));
    ASSERT_TRUE(collection.Add(c, 2));

    // a adds d (first called next pass) and removes c (not called); d is added and removed again within the pass
    // by b: it is dropped without ever being called. b removes itself: gone after the pass.
    std::string order;
    collection.ForEachLive([&](ZrObject* object) {
        order += object->GetName().CStr();
        if (object == a) {
            EXPECT_TRUE(collection.Add(d, 0));
            EXPECT_TRUE(collection.Remove(c));
        } else if (object == b) {
            EXPECT_TRUE(collection.Remove(d));
            EXPECT_TRUE(collection.Remove(b));
        }
    });
    EXPECT_EQ(order, "ab");
    EXPECT_EQ(collection.Size(), 1u);
    EXPECT_EQ(collection.CountAwaitingRemoval(), 0u);
    EXPECT_EQ(b->GetRefCount(), 1);
    EXPECT_EQ(d->GetRefCount(), 1);
    EXPECT_EQ(Pass(collection), "a");

    // An object added during a pass is called by the next one, in priority order.
    collection.ForEachLive([&](ZrObject* object) {
        if (object == a) {
            EXPECT_TRUE(collection.Add(b, 0));
        }
    });
    EXPECT_EQ(Pass(collection), "ab");
}

TEST_F(ZrPriorityCollectionTest, SteadyPassesNeitherCopyNorGrowTheArrays)
{
    ZrPriorityCollection collection;
    std::vector<ZrRefPtr<ZrObject>> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(ZrRefPtr<ZrObject>(new ZrObject()));
        ASSERT_TRUE(collection.Add(objects.back().Get(), u32(i % 7)));
    }
    ZrRefPtr<ZrObject> churn(new ZrObject());
    // Each pass removes the churning object, the next adds it back; after two rounds the storage is settled.
    bool present = false;
    auto round = [&] {
        collection.ForEachLive([&](ZrObject* object) {
            if (object != objects[50].Get())
                return;
            if (present)
                EXPECT_TRUE(collection.Remove(churn.Get()));
            else
                EXPECT_TRUE(collection.Add(churn.Get(), 3));
        });
        present = !present;
    };
    for (int i = 0; i < 4; ++i)
        round();
    const void* storage = collection.GetMainStorage();
    u32 mainCapacity = collection.GetMainCapacity();
    u32 pendingCapacity = collection.GetPendingCapacity();
    for (int i = 0; i < 100; ++i)
        round();
    EXPECT_EQ(collection.GetMainStorage(), storage);
    EXPECT_EQ(collection.GetMainCapacity(), mainCapacity);
    EXPECT_EQ(collection.GetPendingCapacity(), pendingCapacity);
    EXPECT_EQ(collection.CountLive(), 100u + (present ? 1u : 0u));
}

// An entry awaiting removal comes back live with its new priority and keeps its one reference, also within a pass
// (an object removed and wanted back in one frame); a live or absent object has nothing to revive.
TEST_F(ZrPriorityCollectionTest, AnEntryAwaitingRemovalIsRevivedWithItsNewPriority)
{
    ZrPriorityCollection collection;
    ZrObject* a = m_akObjects[0].Get();
    ZrObject* b = m_akObjects[1].Get();
    ZrObject* c = m_akObjects[2].Get();
    ASSERT_TRUE(collection.Add(a, 1));
    ASSERT_TRUE(collection.Add(b, 2));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(collection.Revive(a, 0)) << "live";
    EXPECT_FALSE(collection.Revive(c, 0)) << "absent";
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, mark), "");

    ASSERT_TRUE(collection.Remove(a));
    EXPECT_TRUE(collection.Revive(a, 3));
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(Pass(collection), "ba");

    // Within a pass: b takes a out and back in before the front of it; the pass drops nothing and a stays.
    std::string order;
    collection.ForEachLive([&](ZrObject* object) {
        order += object->GetName().CStr();
        if (object == b) {
            EXPECT_TRUE(collection.Remove(a));
            EXPECT_TRUE(collection.Revive(a, 0));
        }
    });
    EXPECT_EQ(order, "ba");
    EXPECT_EQ(collection.CountAwaitingRemoval(), 0u);
    EXPECT_EQ(a->GetRefCount(), 2);
    EXPECT_EQ(Pass(collection), "ab");
}
