// ZrObjectOwnershipManager tests: ownership spans against now (ended, running, from tomorrow, without end), removal
// by identifier, and an identifier the agent never used that changes and logs nothing; the boundaries of a span,
// assignments that store nothing, volatile ownerships dropped by a place change, and objects and agents leaving the
// level taking their ownerships along; the ownable nodes of a bench: catalogued, assigned, found and given back; the
// queries: group rules, spans, required nodes and the choose methods, from code and from a script.
#include "ai/ZrObjectOwnershipManager.h"

#include "ai/ZrAiAgentEntity.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrOwnershipLevelFixture.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

namespace
{
class ObjectOwnershipTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrStartSceneForTests(); }
};
} // namespace

TEST_F(ObjectOwnershipTest, AnOwnershipCountsFromNowOnUntilItEnds)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    constexpr f64 NOW = 50000.0;
    constexpr f64 DAY = 86400.0;
    ZrRefPtr<ZrObjectOwnershipManager::Query> unlimited(new ZrObjectOwnershipManager::Query());
    unlimited->SetInfiniteOwnership();
    EXPECT_FLOAT_EQ(unlimited->m_fDuration, -1.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Ended"), ZrLabel8("a"), NOW - 600.0, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Running"), ZrLabel8("b"), NOW - 10.0, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Tomorrow"), ZrLabel8("c"), NOW + DAY, 300.0f);
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Forever"), ZrLabel8("d"), NOW - DAY, unlimited->m_fDuration);
    const struct
    {
        const char* m_pObject;
        bool m_bOwned;
    } rows[] = {{"Ended", false}, {"Running", true}, {"Tomorrow", true}, {"Forever", true}, {"Nothing", false}};
    for (const auto& row : rows)
        EXPECT_EQ(manager->IsObjectOwnedAt(ZrLabel8(row.m_pObject), NOW), row.m_bOwned) << row.m_pObject;
    EXPECT_TRUE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Forever"))) << "without a level the time is 0";
}

TEST_F(ObjectOwnershipTest, RemovingByIdentifierTakesTheAgentsOwnershipOnly)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    manager->AddObjectOwnership(agent.Get(), ZrLabel8("Chair"), ZrLabel8("sit"), 0.0, 100.0f);
    manager->AddObjectOwnership(other.Get(), ZrLabel8("Chair"), ZrLabel8("rest"), 200.0, 100.0f);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->RemoveObjectOwnershipByIdentifier(agent.Get(), ZrLabel8("never"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 2u);
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), mark) << "nothing logged";

    manager->RemoveObjectOwnershipByIdentifier(agent.Get(), ZrLabel8("sit"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 1u);
    EXPECT_TRUE(manager->IsObjectOwnedAt(ZrLabel8("Chair"), 150.0)) << "the other's, from 200 on";
    manager->RemoveObjectOwnershipByIdentifier(other.Get(), ZrLabel8("rest"));
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Chair")), 0u);
    EXPECT_FALSE(manager->IsObjectOwnedAt(ZrLabel8("Chair"), 0.0));
}

// From now (0 without a level) for 10: [0, 10) against query spans; a touching end overlaps, a span after it not.
TEST_F(ObjectOwnershipTest, TheSpansBoundariesAndAssignmentsThatStoreNothing)
{
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    bench->SetName(ZrString8("Bench"));
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), agent.Get(), ZrLabel8("Sit"), 10.0f, false);
    const struct
    {
        f32 m_fStart;
        f32 m_fDuration;
        bool m_bOwned;
    } spans[] = {{10.0f, 10.0f, true}, {10.5f, 9.5f, false}, {-5.0f, 5.0f, true}, {-5.0f, 4.0f, false},
                 {5.0f, 0.0f, true},   {20.0f, 0.0f, false}, {9.99f, 1.0f, true}};
    for (const auto& span : spans)
        EXPECT_EQ(manager->IsObjectOwned(bench.Get(), span.m_fStart, span.m_fDuration), span.m_bOwned)
            << span.m_fStart << " for " << span.m_fDuration;
    EXPECT_EQ(manager->GetObjectOwner(ZrLabel8("Bench"), 0.0f, 1.0f), agent.Get());

    // Owned over the span: a second assignment by anyone, the owner too, is ignored without a line.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), other.Get(), ZrLabel8("Sit"), 5.0f, false);
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), agent.Get(), ZrLabel8("Again"), 5.0f, false);
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Bench")), 1u);
    EXPECT_EQ(ZrLogger::GetSequence(ZrLogger::s_pSingleton), mark);
    // A duration of 0 stores nothing; a null object nothing either.
    manager->AssignObjectOwnershipFromCurrentTime(bench.Get(), other.Get(), ZrLabel8("Zero"), 0.0f, false);
    manager->AssignObjectOwnershipFromCurrentTime(nullptr, other.Get(), ZrLabel8("Null"), 5.0f, false);
    EXPECT_EQ(manager->GetAgentOwnershipCount(other.Get()), 0u);
    EXPECT_EQ(manager->GetOwnedObjectLabel(agent.Get(), ZrLabel8("Sit")), ZrLabel8("Bench"));
    EXPECT_TRUE(manager->HasOwnershipIdentifier(agent.Get(), ZrLabel8("Sit")));
    EXPECT_FALSE(manager->HasOwnershipIdentifier(other.Get(), ZrLabel8("Sit")));

    // Removing what the object's table does not hold for him logs once.
    manager->RemoveObjectOwnership(ZrLabel8("Bench"), other.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ownership not found"), 1u);
    manager->RemoveObjectOwnership(ZrLabel8("Nothing"), other.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Ownership not found"), 1u) << "no table: nothing";
    // Without end: owned far ahead.
    ZrRefPtr<ZrEntity> chair(new ZrEntity());
    chair->SetName(ZrString8("Chair"));
    manager->AssignObjectOwnershipFromCurrentTime(chair.Get(), other.Get(), ZrLabel8("Sit"), -1.0f, false);
    EXPECT_TRUE(manager->IsObjectOwned(chair.Get(), 1.0e9f, 10.0f));
}

// A place change drops the agent's volatile ownerships only; an object or an agent unregistered from the level
// takes its ownerships along, so no table names what is gone.
TEST_F(ObjectOwnershipTest, PlaceChangesAndDeparturesDropOwnerships)
{
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    ZrGameplayInterpreter* interpreter = level->GetGameplayInterpreter();
    ZrRefPtr<ZrEntity> objects[3];
    const char* const names[] = {"Bench", "Table", "Bar"};
    for (u32 i = 0; i < 3; ++i) {
        objects[i] = ZrRefPtr<ZrEntity>(new ZrEntity());
        objects[i]->SetName(ZrString8(names[i]));
        interpreter->RegisterObject(objects[i].Get(), nullptr);
    }
    ZrRefPtr<ZrEntity> agent(new ZrEntity());
    agent->SetName(ZrString8("Coach"));
    ZrRefPtr<ZrEntity> guest(new ZrEntity());
    guest->SetName(ZrString8("Guest"));
    interpreter->RegisterObject(agent.Get(), nullptr);
    interpreter->RegisterObject(guest.Get(), nullptr);
    ASSERT_TRUE(director->RegisterEntity(agent.Get(), {}));
    manager->AssignObjectOwnershipFromCurrentTime(objects[0].Get(), agent.Get(), ZrLabel8("Sit"), -1.0f, true);
    manager->AssignObjectOwnershipFromCurrentTime(objects[1].Get(), agent.Get(), ZrLabel8("Eat"), -1.0f, false);
    manager->AssignObjectOwnershipFromCurrentTime(objects[2].Get(), guest.Get(), ZrLabel8("Drink"), -1.0f, false);
    EXPECT_EQ(manager->GetOwnedObject(agent.Get(), ZrLabel8("Eat")), static_cast<ZrObject*>(objects[1].Get()));

    director->SetEntityPlace(agent.Get(), ZrLabel8("Canteen"));
    EXPECT_FALSE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Bench"))) << "volatile: gone with the place change";
    EXPECT_TRUE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Table")));
    EXPECT_EQ(manager->GetAgentOwnershipCount(agent.Get()), 1u);

    // The table leaves the level: its ownership leaves the coach's table too.
    interpreter->UnregisterObject(objects[1].Get(), nullptr);
    EXPECT_EQ(manager->GetOwnershipCount(ZrLabel8("Table")), 0u);
    EXPECT_EQ(manager->GetAgentOwnershipCount(agent.Get()), 0u);
    // The guest leaves: the bar is free.
    interpreter->UnregisterObject(guest.Get(), nullptr);
    EXPECT_FALSE(manager->IsObjectOwnedCurrentTime(ZrLabel8("Bar")));
    EXPECT_EQ(manager->GetAgentOwnershipCount(guest.Get()), 0u);

    interpreter->UnregisterObject(objects[0].Get(), nullptr);
    interpreter->UnregisterObject(objects[2].Get(), nullptr);
    interpreter->UnregisterObject(agent.Get(), nullptr);
    director->RemoveAllEntities();
    level->DetachAll();
}

namespace
{
// A bench of the level: a frame and two seats "D_Bip01_Seat1" and "D_Bip01_Seat2" under its root, and under the
// frame a second node named like the first seat, which the name index must not take.
ZrRefPtr<ZrEntity> MakeBench(const char* name, bool tagged, std::initializer_list<const char*> moreTags = {})
{
    EnNode* root = new EnNode;
    root->SetName("Bench");
    EnNode* frame = new EnNode;
    frame->SetName("Bench_Frame");
    EnNode* twin = new EnNode;
    twin->SetName("D_Bip01_Seat1");
    frame->AttachChild(twin);
    for (const char* seat : {"D_Bip01_Seat1", "D_Bip01_Seat2"}) {
        EnNode* node = new EnNode;
        node->SetName(seat);
        root->AttachChild(node);
    }
    root->AttachChild(frame);
    ZrRefPtr<ZrSceneObject> scene(new ZrSceneObject());
    scene->SetSceneGraph(new ZrSceneGraph(root));
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    bench->SetName(ZrString8(name));
    bench->SetSceneObject(scene.Get());
    ZrTagList tags;
    if (tagged)
        ZrTagList::Append(tags, ZrString8("NodesOwnable"));
    for (const char* tag : moreTags)
        ZrTagList::Append(tags, ZrString8(tag));
    bench->SetTags(tags);
    return bench;
}
} // namespace

// A bench tagged "NodesOwnable" registered with the level is catalogued with its two seats (an untagged one is
// not); a seat is free until an agent takes it, then the next free one is offered; taking an owned seat logs and
// stores nothing; the owner finds his seat by a case-folded part of its name (never by a longer text) and through
// his identifier; giving it back frees it; the bench leaving the level takes its nodes and their ownerships along.
TEST_F(ObjectOwnershipTest, ABenchsSeatsAreTakenFoundAndGivenBack)
{
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ZrRefPtr<ZrObjectOwnershipManager> manager(new ZrObjectOwnershipManager());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_TRUE(level->AttachComponent(manager.Get()));
    ZrGameplayInterpreter* interpreter = level->GetGameplayInterpreter();
    ZrRefPtr<ZrEntity> bench = MakeBench("Bench", true);
    ZrRefPtr<ZrEntity> plain = MakeBench("Plain", false);
    interpreter->RegisterObject(bench.Get(), nullptr);
    interpreter->RegisterObject(plain.Get(), nullptr);
    ASSERT_EQ(manager->GetNumOwnableNodes(ZrLabel8("Bench")), 2u);
    EXPECT_EQ(manager->GetNumOwnableNodes(ZrLabel8("Plain")), 0u) << "not tagged";
    // Children from the last to the first: the frame's twin first, so it keeps the name; then seat 2, then seat 1.
    ZrSceneGraphNode* first = manager->GetOwnableNode(ZrLabel8("Bench"), 0);
    ZrSceneGraphNode* second = manager->GetOwnableNode(ZrLabel8("Bench"), 1);
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->GetName(), "D_Bip01_Seat1");
    EXPECT_STREQ(second->GetName(), "D_Bip01_Seat2");

    ZrRefPtr<ZrEntity> fan(new ZrEntity());
    fan->SetName(ZrString8("Fan"));
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    other->SetName(ZrString8("Other"));
    const ZrLabel8 SEAT("Seat");
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8(), 0.0f), first);
    manager->AssignNodeOwnershipFromCurrentTime(first, fan.Get(), SEAT, 0.0f, false);
    EXPECT_EQ(manager->GetNodeOwner(first, f32(manager->GetCurrentTime()), 0.0f), fan.Get());
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8(), 0.0f), second) << "the next free seat";
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8("D_Bip01_Seat1"), 0.0f), nullptr);
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8("D_Bip01_Seat2"), 0.0f), second);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    manager->AssignNodeOwnershipFromCurrentTime(first, other.Get(), SEAT, 0.0f, false);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "An entity (Other) is trying to take ownership of D_Bip01_Seat1 node which is "
                                  "already owned by Fan"),
              1u);
    EXPECT_EQ(manager->GetOwnedNode(other.Get(), SEAT), nullptr) << "nothing stored";

    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("bip01_seat"), fan.Get()), first);
    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("D_Bip01_Seat1_Long"), fan.Get()), nullptr);
    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("Seat"), other.Get()), nullptr);
    EXPECT_EQ(manager->GetOwnedNode(fan.Get(), SEAT), first);
    EXPECT_EQ(manager->GetOwnedObjectLabel(fan.Get(), SEAT), ZrLabel8("Bench")) << "the node's object";
    EXPECT_TRUE(manager->HasOwnershipIdentifier(fan.Get(), SEAT));

    // Given back by its identifier: free again, and nothing left in either table.
    manager->RemoveOwnershipByIdentifier(fan.Get(), SEAT);
    EXPECT_EQ(manager->GetNodeOwner(first, f32(manager->GetCurrentTime()), 0.0f), nullptr);
    EXPECT_EQ(manager->GetOwnedNode(fan.Get(), SEAT), nullptr);
    EXPECT_EQ(manager->GetAgentOwnershipCount(fan.Get()), 0u);
    EXPECT_EQ(manager->GetFreeNodeOfObject(bench.Get(), ZrString8(), 0.0f), first);

    // A seat for 10 s from now: owned over [now + 5, now + 6], free over [now + 10.5, now + 11.5].
    const f32 now = f32(manager->GetCurrentTime());
    manager->AssignNodeOwnershipFromCurrentTime(second, other.Get(), SEAT, 10.0f, false);
    EXPECT_EQ(manager->GetNodeOwner(second, now + 5.0f, 1.0f), other.Get());
    EXPECT_EQ(manager->GetNodeOwner(second, now + 10.5f, 1.0f), nullptr);
    // The bench leaves the level: its seats and their ownerships go, so no table names a freed node.
    manager->AssignNodeOwnershipFromCurrentTime(first, fan.Get(), SEAT, 0.0f, false);
    interpreter->UnregisterObject(bench.Get(), nullptr);
    EXPECT_EQ(manager->GetNumOwnableNodes(ZrLabel8("Bench")), 0u);
    EXPECT_EQ(manager->GetOwnedNode(fan.Get(), SEAT), nullptr);
    EXPECT_EQ(manager->GetAgentOwnershipCount(fan.Get()), 0u);
    EXPECT_EQ(manager->GetAgentOwnershipCount(other.Get()), 0u);
    EXPECT_EQ(manager->GetNamedNodeOwnedByEntity(ZrString8("Seat"), fan.Get()), nullptr);
    interpreter->UnregisterObject(plain.Get(), nullptr);
    level->DetachAll();
}

namespace
{
// A level with its director and ownership manager, and the objects the queries choose from.
class OwnershipQueryTest : public ZrOwnershipLevelFixture
{
protected:
    using M = ZrObjectOwnershipManager;

    void SetUp() override
    {
        ZrOwnershipLevelFixture::SetUp();
        m_kAgent = new ZrAiAgentEntity();
        m_kAgent->SetName(ZrString8("Fan"));
        m_kAgent->AddGroupLabel(ZrLabel8("A"));
    }
    // A bench with two seats, placed x metres east, with its tags.
    ZrEntity* Add(const char* name, f32 x, std::initializer_list<const char*> tags)
    {
        ZrRefPtr<ZrEntity> bench = MakeBench(name, true, tags);
        bench->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        return Register(bench);
    }
    ZrRefPtr<M::Query> MakeQuery(M::ChooseMethod* method, ZrEntity* agent, const char* tag = "Bench")
    {
        ZrRefPtr<M::Query> query(new M::Query(agent, method));
        query->PushTagPair(ZrLabel8(tag), ZrLabel8());
        return query;
    }
    // The labels of what survives the group rule over the named objects, joined by spaces.
    std::string Filtered(std::initializer_list<ZrEntity*> objects, M::GroupFilterMode mode, ZrEntity* agent)
    {
        M::ObjectSet set(objects.begin(), objects.end());
        m_kManager->ApplyGroupFilter(set, mode, agent);
        std::string out;
        for (ZrObject* o : set)
            out += (out.empty() ? "" : " ") + std::string(o->GetName().CStr());
        return out;
    }

    ZrRefPtr<ZrAiAgentEntity> m_kAgent;
};
} // namespace

// An agent of group "A": the weak rule keeps the ungrouped ones when no candidate is his group's, all when every one
// is another's; the strong rule keeps none then and the query answers null; no mode, no agent or a plain entity
// keeps everything.
TEST_F(OwnershipQueryTest, TheWeakAndStrongGroupRulesKeepWhatTheDefinitionsSay)
{
    ZrEntity* a = Add("OfA", 0.0f, {"Bench", "Group=A"});
    ZrEntity* b1 = Add("OfB", 1.0f, {"Bench", "Group=B"});
    ZrEntity* b2 = Add("OfB2", 2.0f, {"Bench", "Group=B"});
    ZrEntity* none = Add("Ungrouped", 3.0f, {"Bench"});
    ZrRefPtr<ZrEntity> plain(new ZrEntity());
    const struct
    {
        std::initializer_list<ZrEntity*> m_kObjects;
        M::GroupFilterMode m_eMode;
        ZrEntity* m_pAgent;
        const char* m_pKept;
    } rows[] = {
        {{a, b1, none}, M::GROUP_FILTER_MODE_WEAK, m_kAgent.Get(), "OfA"},
        {{b1, none, b2}, M::GROUP_FILTER_MODE_WEAK, m_kAgent.Get(), "Ungrouped"},
        {{b1, b2}, M::GROUP_FILTER_MODE_WEAK, m_kAgent.Get(), "OfB OfB2"},
        {{b1, b2}, M::GROUP_FILTER_MODE_STRONG, m_kAgent.Get(), ""},
        {{a, b1, none}, M::GROUP_FILTER_MODE_STRONG, m_kAgent.Get(), "OfA"},
        {{a, b1, none}, M::GROUP_FILTER_MODE_NONE, m_kAgent.Get(), "OfA OfB Ungrouped"},
        {{b1, b2}, M::GROUP_FILTER_MODE_STRONG, nullptr, "OfB OfB2"},
        {{b1, b2}, M::GROUP_FILTER_MODE_STRONG, plain.Get(), "OfB OfB2"},
        {{b1, b2}, M::GroupFilterMode(7), m_kAgent.Get(), ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Filtered(row.m_kObjects, row.m_eMode, row.m_pAgent), row.m_pKept) << u32(row.m_eMode);

    // Through a query over the grouped benches alone.
    ZrRefPtr<M::Query> query = MakeQuery(new M::NearestChooseMethod(b1), m_kAgent.Get(), "Group");
    query->PopTagPair();
    query->PushTagPair(ZrLabel8("Group"), ZrLabel8("B"));
    query->SetGroupFilterMode(M::GROUP_FILTER_MODE_WEAK);
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), static_cast<ZrObject*>(b1));
    query->SetGroupFilterMode(M::GROUP_FILTER_MODE_STRONG);
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), nullptr);
    EXPECT_EQ(m_kManager->GetAvailableNode(query.Get()), nullptr);
}

// The span asked for, the required nodes and the nearest choice narrow the benches in that order; the finder's
// filters count for objects, not for nodes; a query without tag pairs finds nothing.
TEST_F(OwnershipQueryTest, AnAvailableObjectIsFreeOverTheSpanAndHoldsTheRequiredNodes)
{
    ZrEntity* near = Add("Near", 1.0f, {"Bench"});
    ZrEntity* middle = Add("Middle", 5.0f, {"Bench"});
    ZrEntity* far = Add("Far", 9.0f, {"Bench"});
    ZrRefPtr<ZrEntity> origin(new ZrEntity());
    origin->SetName(ZrString8("Origin"));
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    other->SetName(ZrString8("Other"));
    ZrRefPtr<M::Query> query = MakeQuery(new M::NearestChooseMethod(origin.Get()), m_kAgent.Get());
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), static_cast<ZrObject*>(near));

    // The near bench owned for 10 s from 5 s on: a query of no span or of 4 s (it ends before) still takes it, one of
    // 6 s or without end not.
    const f64 now = m_kManager->GetCurrentTime();
    m_kManager->AddObjectOwnership(other.Get(), ZrLabel8("Near"), ZrLabel8("Sit"), now + 5.0, 10.0f);
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), static_cast<ZrObject*>(near)) << "no span asked";
    query->SetOwnershipDuration(4.0f);
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), static_cast<ZrObject*>(near)) << "[0, 4] ends before 5";
    query->SetOwnershipDuration(6.0f);
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), static_cast<ZrObject*>(middle));
    query->SetInfiniteOwnership();
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), static_cast<ZrObject*>(middle));

    // The middle bench's second seat taken: a query requiring it goes on to the far bench.
    ZrSceneGraphNode* middleSeat2 = m_kManager->GetFreeNodeOfObject(middle, ZrString8("D_Bip01_Seat2"), 0.0f);
    ASSERT_NE(middleSeat2, nullptr);
    m_kManager->AssignNodeOwnershipFromCurrentTime(middleSeat2, other.Get(), ZrLabel8("Seat"), 0.0f, false);
    query->AddRequiredNode(ZrString8("D_Bip01_Seat1"));
    query->AddRequiredNode(ZrString8("D_Bip01_Seat2"));
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), static_cast<ZrObject*>(far));
    // The node of an object: the first required name that is free.
    EXPECT_STREQ(m_kManager->GetAvailableNodeOfObject(middle, query.Get())->GetName(), "D_Bip01_Seat1");

    // A finder filter (within 6 m of the origin) leaves the far bench out of objects, not of nodes.
    query->AddFilter(new ZrObjectFinder::DistanceFilter(origin.Get(), 6.0f));
    EXPECT_EQ(m_kManager->GetAvailableObject(query.Get()), nullptr);
    ZrSceneGraphNode* node = m_kManager->GetAvailableNode(query.Get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node, m_kManager->GetFreeNodeOfObject(far, ZrString8("D_Bip01_Seat1"), 0.0f));

    ZrRefPtr<M::Query> untagged(new M::Query(m_kAgent.Get(), new M::NearestChooseMethod(origin.Get())));
    EXPECT_EQ(m_kManager->GetAvailableObject(untagged.Get()), nullptr);
    EXPECT_EQ(m_kManager->GetAvailableNode(untagged.Get()), nullptr);
    // A query's object assignment takes its agent and span; a query of no span stores nothing.
    ZrRefPtr<M::Query> noSpan = MakeQuery(new M::RandomChooseMethod(), m_kAgent.Get());
    m_kManager->AssignObjectOwnership(far, noSpan.Get(), ZrLabel8("Sit"), false);
    EXPECT_FALSE(m_kManager->HasOwnershipIdentifier(m_kAgent.Get(), ZrLabel8("Sit")));
    m_kManager->AssignObjectOwnership(far, query.Get(), ZrLabel8("Sit"), false);
    EXPECT_EQ(m_kManager->GetObjectOwner(ZrLabel8("Far"), f32(now + 100000.0), 1.0f), m_kAgent.Get()) << "without end";
}

// The nearest bench with every seat taken is passed over for the next nearest one's free seat; the seats of one
// bench come first to last; with every seat taken, none (and no endless search).
TEST_F(OwnershipQueryTest, AnAvailableNodeIsSoughtFromTheNearestBenchOutwards)
{
    ZrEntity* far = Add("Far", 9.0f, {"Bench"});
    ZrEntity* near = Add("Near", 1.0f, {"Bench"});
    ZrEntity* middle = Add("Middle", 5.0f, {"Bench"});
    ZrRefPtr<ZrEntity> origin(new ZrEntity());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    other->SetName(ZrString8("Other"));
    ZrRefPtr<M::Query> query = MakeQuery(new M::NearestChooseMethod(origin.Get()), m_kAgent.Get());
    u32 taken = 0;
    for (ZrEntity* bench : {near, middle, far}) {
        for (const char* seat : {"D_Bip01_Seat1", "D_Bip01_Seat2"}) {
            ZrSceneGraphNode* node = m_kManager->GetAvailableNode(query.Get());
            ASSERT_NE(node, nullptr) << bench->GetName().CStr() << " " << seat;
            EXPECT_EQ(node, m_kManager->GetFreeNodeOfObject(bench, ZrString8(seat), 0.0f));
            m_kManager->AssignNodeOwnershipFromCurrentTime(node, other.Get(),
                                                           ZrLabel8(("Seat" + std::to_string(taken++)).c_str()), 0.0f,
                                                           false);
        }
    }
    EXPECT_EQ(m_kManager->GetAvailableNode(query.Get()), nullptr);
    EXPECT_EQ(m_kManager->GetAvailableNodeOfObject(near, query.Get()), nullptr);
}

// The random choice over one candidate is that one whatever the draw; its index formula over known draws; the base
// method accepts nothing and says so; the chat method prefers a table where an owned chair of the first candidate's
// room stands.
TEST_F(OwnershipQueryTest, TheChooseMethodsPickAsDefined)
{
    ZrEntity* only = Add("Only", 0.0f, {"Bench"});
    ZrRefPtr<M::RandomChooseMethod> random(new M::RandomChooseMethod());
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(random->Choose({only}), static_cast<ZrObject*>(only));
    EXPECT_EQ(random->Choose({}), nullptr);
    // v = x ^ 123459876, r = 16807 v - (v / 127773) 2147483647 + 1 (wrapped, made positive), index r mod n.
    const struct
    {
        u32 m_uDraw;
        u32 m_uCount;
        u32 m_uIndex;
    } rows[] = {{123459876u, 7, 1}, {123459877u, 7, 16808 % 7}, {0u, 1000, 0}, {0xFFFFFFFFu, 3, 0}};
    for (const auto& row : rows) {
        const i32 v = i32(row.m_uDraw ^ 123459876u);
        i64 r = (16807ll * v - i64(v / 127773) * 2147483647ll) % 4294967296ll;
        r = i64(i32(u32(r))) + 1;
        if (r < 0)
            r += 2147483647;
        EXPECT_EQ(M::RandomChooseMethod::PickIndex(row.m_uDraw, row.m_uCount), u32(r) % row.m_uCount)
            << row.m_uDraw;
        if (row.m_uDraw == 123459876u || row.m_uDraw == 123459877u) {
            EXPECT_EQ(M::RandomChooseMethod::PickIndex(row.m_uDraw, row.m_uCount), row.m_uIndex);
        }
    }

    ZrRefPtr<M::ChooseMethod> base(new M::ChooseMethod());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_EQ(base->Choose({only, only}), nullptr);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Should have never been here"), 2u);

    // Chairs of the canteen at tables 1 and 2; someone sits at table 2 (a chair there owned without end).
    ZrEntity* chair1 = Add("Chair1", 1.0f, {"Chair", "SitIn=Canteen", "Table=T1"});
    ZrEntity* chair2 = Add("Chair2", 2.0f, {"Chair", "SitIn=Canteen", "Table=T2"});
    Add("Chair3", 3.0f, {"Chair", "SitIn=Canteen", "Table=T2"});
    Add("Lounge", 4.0f, {"Chair", "SitIn=Lounge", "Table=T1"});
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    m_kManager->AssignObjectOwnershipFromCurrentTime(Interpreter()->TryGetLevelObject(ZrLabel8("Chair3")), other.Get(),
                                                     ZrLabel8("Sit"), -1.0f, false);
    ZrRefPtr<M::AvailableForChatChooseMethod> chat(
        new M::AvailableForChatChooseMethod(m_kLevel.Get(), ZrLabel8("Table")));
    EXPECT_EQ(chat->Choose({chair1, chair2}), static_cast<ZrObject*>(chair2));
    // The lounge's owned chair shares table T1's tag but not the canteen's room: only a lounge first counts it.
    m_kManager->AssignObjectOwnershipFromCurrentTime(Interpreter()->TryGetLevelObject(ZrLabel8("Lounge")), other.Get(),
                                                     ZrLabel8("Rest"), -1.0f, false);
    EXPECT_EQ(chat->Choose({chair1, chair2}), static_cast<ZrObject*>(chair2));
    ZrRefPtr<M::AvailableForChatChooseMethod> untagged(new M::AvailableForChatChooseMethod(m_kLevel.Get(), ZrLabel8()));
    EXPECT_EQ(untagged->Choose({chair1}), static_cast<ZrObject*>(chair1)) << "the random choice";
}

// A script builds the query with its agent and nearest method, the group rule's constant, a required seat and a
// span without end, takes the seat it finds and the bench by the query, and answers the seat's name.
TEST_F(OwnershipQueryTest, ScriptsAskForAvailableSeatsThroughTheQuery)
{
    Add("Far", 9.0f, {"Bench", "Group=A"});
    ZrEntity* near = Add("Near", 1.0f, {"Bench", "Group=B"});
    ZrRefPtr<ZrEntity> origin(new ZrEntity());
    const std::string script =
        "function seat(manager, agent, origin)\n"
        "  local query = ZrObjectOwnershipManager!Query(agent, ZrObjectOwnershipManager!NearestChooseMethod(origin))\n"
        "  query:PushTagPair('Bench', '')\n"
        "  query:SetGroupFilterMode(ZrObjectOwnershipManager!GROUP_FILTER_MODE_STRONG)\n"
        "  query:AddRequiredNode('D_Bip01_Seat2')\n"
        "  query:SetInfiniteOwnership()\n"
        "  local node = manager:GetAvailableNode(query)\n"
        "  local bench = manager:GetAvailableObject(query)\n"
        "  if not node or not bench then return false end\n"
        "  manager:AssignNodeOwnershipFromCurrentTime(node, agent, 'Seat', 0, false)\n"
        "  manager:AssignObjectOwnership(bench, query, 'Bench', false)\n"
        "  local random = ZrObjectOwnershipManager!RandomChooseMethod()\n"
        "  return manager:GetAvailableNode(ZrObjectOwnershipManager!Query(agent, random)) == nil\n"
        "end\n";
    ZrRefPtr<ZrScriptObject> object(new ZrScriptObject("ownership_query"));
    ASSERT_TRUE(object->LoadFromMemory(script.c_str(), u32(script.size()), "ownership_query.lua"));
    M* manager = m_kManager.Get();
    ZrEntity* agent = m_kAgent.Get();
    ZrEntity* from = origin.Get();
    ZrRttiArg arguments[3];
    ZrRttiArg::SetResult(ZrRttiType<M*>::Get(), &arguments[0], &manager);
    ZrRttiArg::SetResult(ZrRttiType<ZrEntity*>::Get(), &arguments[1], &agent);
    ZrRttiArg::SetResult(ZrRttiType<ZrEntity*>::Get(), &arguments[2], &from);
    ZrRttiArg result;
    ASSERT_TRUE(object->CallFunction("seat", arguments, 3, ZrRttiType<bool>::Get(), &result));
    EXPECT_TRUE(ZrRttiArg::GetIntegerValue(&result) != 0) << "a query without tag pairs finds no node";
    // The strong rule leaves the far bench of his group alone though the near one is nearer.
    ZrSceneGraphNode* seat = m_kManager->GetOwnedNode(m_kAgent.Get(), ZrLabel8("Seat"));
    ASSERT_NE(seat, nullptr);
    EXPECT_STREQ(seat->GetName(), "D_Bip01_Seat2");
    EXPECT_EQ(m_kManager->GetOwnedObjectLabel(m_kAgent.Get(), ZrLabel8("Seat")), ZrLabel8("Far"));
    EXPECT_EQ(m_kManager->GetOwnedObjectLabel(m_kAgent.Get(), ZrLabel8("Bench")), ZrLabel8("Far"));
    EXPECT_EQ(m_kManager->GetObjectOwner(ZrLabel8("Far"), f32(m_kManager->GetCurrentTime() + 1000.0), 1.0f),
              m_kAgent.Get())
        << "the query's span: without end";
    EXPECT_FALSE(m_kManager->IsObjectOwnedCurrentTime(near->GetLabel()));
}
