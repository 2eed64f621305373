// ZrObjectFinder tests: tag pairs select the level objects carrying every pair, the distance and range filters'
// bounds and captured centres, the attachment, tag and owned filters, sort-method replacement, nearest first and
// the shuffle drawn from the runtime sequence.
#include "world/ZrObjectFinder.h"

#include "ai/ZrObjectOwnershipManager.h"
#include "app/ZrEntity.h"
#include "app/ZrObject.h"
#include "core/ZrCrtRand.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using F = ZrObjectFinder;

class ObjectFinderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_kInterpreter = new ZrGameplayInterpreter();
        m_kReference = Place(0.0f, 0.0f, 0.0f);
    }
    void TearDown() override
    {
        for (auto& object : m_kLevelObjects)
            m_kInterpreter->UnregisterObject(object.Get(), nullptr);
    }

    // An entity with a model, so that it has a position.
    ZrEntity* Place(f32 x, f32 y, f32 z)
    {
        ZrRefPtr<ZrEntity> entity(new ZrEntity());
        ZrRefPtr<ZrModel> model(new ZrModel());
        EXPECT_TRUE(entity->SetSceneObject(model.Get()));
        entity->SetTranslation(ZrVec3(x, y, z));
        m_kEntities.push_back(entity);
        m_kModels.push_back(model);
        return entity.Get();
    }
    ZrObject* Level(const char* name, const char16_t* tags)
    {
        ZrRefPtr<ZrObject> object(new ZrObject());
        object->SetName(ZrString8(name));
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        object->SetTags(list);
        m_kInterpreter->RegisterObject(object.Get(), nullptr);
        m_kLevelObjects.push_back(object);
        return object.Get();
    }

    ZrRefPtr<ZrGameplayInterpreter> m_kInterpreter;
    std::vector<ZrRefPtr<ZrEntity>> m_kEntities;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    std::vector<ZrRefPtr<ZrObject>> m_kLevelObjects;
    ZrEntity* m_kReference = nullptr;
};
} // namespace

TEST_F(ObjectFinderTest, TagPairsSelectTheObjectsCarryingEveryPair)
{
    Level("Bench1", u"Bench;Zone=North");
    Level("Bench2", u"Bench");
    Level("Post", u"Zone=North");
    ZrRefPtr<F::Query> query(new F::Query());
    query->PopTagPair(); // without pairs: nothing to remove
    query->AddFilter(new F::Filter());
    EXPECT_EQ(F::GetNumObjectFulfilledByQuery(query.Get(), m_kInterpreter.Get()), 0u);

    const struct
    {
        const char* m_pTag;
        const char* m_pParameter;
        u32 m_uCount;
    } pushes[] = {{"Bench", nullptr, 2}, {"Zone", "North", 1}, {"Zone", nullptr, 0}};
    for (const auto& push : pushes) {
        query->PushTagPair(ZrLabel8(push.m_pTag), ZrLabel8(push.m_pParameter));
        EXPECT_EQ(F::Query::CountObjects(query.Get(), m_kInterpreter.Get()), push.m_uCount) << push.m_pTag;
    }
    query->PopTagPair();
    F::ObjectSet set;
    F::Query::CollectObjects(set, query.Get(), m_kInterpreter.Get());
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0]->GetLabel(), ZrLabel8("Bench1"));
    // A pair of the plain tag only: the parameterised one is filed elsewhere.
    ZrRefPtr<F::Query> plain(new F::Query());
    plain->PushTagPair(ZrLabel8("Zone"), ZrLabel8());
    EXPECT_EQ(F::Query::CountObjects(plain.Get(), m_kInterpreter.Get()), 0u);
}

TEST_F(ObjectFinderTest, DistanceAndRangeBoundsAndTheCapturedCentre)
{
    const struct
    {
        f32 m_fDistance;
        bool m_bDistanceKeeps; // maximum 4
        bool m_bRangeKeeps;    // band [2, 4]
    } rows[] = {{1.5f, true, true}, {2.0f, true, false}, {3.0f, true, false},
                {4.0f, true, false}, {4.5f, false, true}, {8.0f, false, true}};
    F::ObjectList list;
    for (const auto& row : rows)
        list.push_back(Place(0.0f, row.m_fDistance, 0.0f));
    ZrRefPtr<F::DistanceFilter> distance(new F::DistanceFilter(m_kReference, -4.0f));
    ZrRefPtr<F::RangeFilter> range(new F::RangeFilter(m_kReference, 2.0f, 4.0f));
    ZrRefPtr<F::RangeFilter> reversed(new F::RangeFilter(m_kReference, 4.0f, 2.0f));
    // Moving the reference after building leaves the centres where they were.
    m_kReference->SetTranslation(ZrVec3(100.0f, 0.0f, 0.0f));
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(!distance->Rejects(list[i]), rows[i].m_bDistanceKeeps) << rows[i].m_fDistance;
        EXPECT_EQ(!range->Rejects(list[i]), rows[i].m_bRangeKeeps) << rows[i].m_fDistance;
        EXPECT_FALSE(reversed->Rejects(list[i])) << rows[i].m_fDistance;
    }
    // ApplyTo keeps the survivors' order.
    F::ObjectList kept = list;
    range->ApplyTo(kept);
    EXPECT_EQ(kept, (F::ObjectList{list[0], list[4], list[5]}));

    // An object without a position is logged and counts as infinitely far.
    ZrRefPtr<ZrObject> plain(new ZrObject());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(distance->Rejects(plain.Get()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Invalid object"), 1u);
}

TEST_F(ObjectFinderTest, AttachmentTagAndOwnedFilters)
{
    ZrEntity* parent = Place(0.0f, 0.0f, 0.0f);
    ZrEntity* child = Place(1.0f, 0.0f, 0.0f);
    ZrEntity* loose = Place(2.0f, 0.0f, 0.0f);
    ASSERT_TRUE(parent->AttachEntity(child));
    ZrObject* tagged = Level("Chair", u"Seat=Office");
    ZrObject* other = Level("Stool", u"Seat");

    F::ObjectList list{child, loose, tagged, nullptr};
    ZrRefPtr<F::ChildAttachmentFilter> attached(new F::ChildAttachmentFilter(parent));
    attached->ApplyTo(list);
    EXPECT_EQ(list, (F::ObjectList{child}));

    ZrRefPtr<F::TagFilter> seat(new F::TagFilter(m_kInterpreter.Get(), ZrLabel8("Seat"), ZrLabel8("Office")));
    list = {tagged, other, child};
    seat->ApplyTo(list);
    EXPECT_EQ(list, (F::ObjectList{tagged}));

    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    manager->AddObjectOwnership(child, ZrLabel8("Stool"), ZrLabel8("Sit"), 0.0,
                                ZrObjectOwnershipManager::INFINITE_DURATION);
    ZrRefPtr<F::OwnedFilter> owned(new F::OwnedFilter(manager.Get()));
    list = {tagged, other, loose};
    owned->ApplyTo(list);
    EXPECT_EQ(list, (F::ObjectList{other}));
    manager->RemoveObjectOwnershipByIdentifier(child, ZrLabel8("Sit"));
    parent->DetachAllEntities();
}

TEST_F(ObjectFinderTest, SortMethodsReplaceOrderAndShuffle)
{
    ZrEntity* far = Place(0.0f, 9.0f, 0.0f);
    ZrEntity* near = Place(1.0f, 0.0f, 0.0f);
    ZrEntity* middle = Place(0.0f, 0.0f, -3.0f);
    const F::ObjectList original{far, near, middle};

    ZrRefPtr<F::Query> query(new F::Query());
    F::ObjectList list = original;
    query->Run(list);
    EXPECT_EQ(list, original); // no sort method: the filtered order stays

    ZrRefPtr<F::SortMethod> shuffle(new F::ShuffleSortMethod());
    ZrRefPtr<F::SortMethod> nearest(new F::NearestSortMethod(m_kReference));
    query->SetSortMethod(shuffle.Get());
    query->SetSortMethod(nearest.Get());
    EXPECT_EQ(query->GetSortMethod(), nearest.Get());
    EXPECT_EQ(shuffle->GetRefCount(), 1); // the query let the first go
    query->Run(list);
    EXPECT_EQ(list, (F::ObjectList{near, middle, far}));
    query->SetSortMethod(nullptr);
    EXPECT_EQ(nearest->GetRefCount(), 1);

    // The shuffle is the runtime sequence's: the same state permutes a copy the same way; one element stays.
    std::vector<ZrRttiVirtualObject*> many;
    for (u32 i = 0; i < 12; ++i)
        many.push_back(Place(f32(i), 0.0f, 0.0f));
    const u32 state = ZrShuffleRandom::GetState();
    ZrCrtRand same(state);
    std::vector<ZrRttiVirtualObject*> expected = many;
    same.Shuffle(expected.data(), u32(expected.size()));
    F::ObjectList shuffled = many;
    shuffle->Sort(shuffled);
    EXPECT_EQ(shuffled, expected);
    EXPECT_NE(shuffled, many);
    F::ObjectList one{far};
    shuffle->Sort(one);
    EXPECT_EQ(one, (F::ObjectList{far}));

    // The base sort method is a placeholder that says so whenever it is asked.
    ZrRefPtr<F::SortMethod> base(new F::SortMethod());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    list = original;
    base->Sort(list);
    EXPECT_GE(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Base sort method operator only used as placeholder, should never been here"),
              1u);
}
