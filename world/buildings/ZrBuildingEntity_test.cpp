// ZrBuildingEntity and ZrBuildingModel tests: the model's state machine as a table of requests, the open state read
// from it, the state event that every request posts, and the internal objects linked from the level and hidden while
// the building is closed.
#include "world/buildings/ZrBuildingEntity.h"

#include "app/ZrGameStream.h"
#include "core/ZrRefPtr.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlNode.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrScene.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/buildings/ZrBuildingConstants.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingPartComponent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace
{
// Collects the parameter and data of the state events delivered.
// Messages of one priority leave the queue in no promised order: the calls are kept sorted.
struct StateEvents
{
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto& calls = static_cast<StateEvents*>(object)->m_kCalls;
        calls.insert({ZrBuildingEntity::DynamicCast(message), message.GetParameter()});
    }
    std::multiset<std::pair<ZrBuildingEntity*, u32>> m_kCalls;
};

class BuildingEntityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kBuilding = new ZrBuildingEntity();
        m_kModel = new ZrBuildingModel();
        ASSERT_TRUE(m_kBuilding->SetSceneObject(m_kModel.Get()));
    }
    // A queued state message holds its building: delivered here, it cannot outlive the engine at exit.
    void TearDown() override
    {
        if (ZrEventsManager* events = ZrEventsManager::Instance())
            events->DispatchQueuedMessages();
    }

    ZrRefPtr<ZrBuildingEntity> m_kBuilding;
    ZrRefPtr<ZrBuildingModel> m_kModel;
};
} // namespace

// Each row is one call and the state after one update; without walls and roofs a transition completes on the next
// update.
TEST_F(BuildingEntityTest, TheModelTurnsRequestsIntoStatesAndRefusesTheImpossibleOnes)
{
    enum ECall
    {
        STEP,
        ENTITY_CLOSE,
        ENTITY_OPEN,
        ENTITY_ENTER,
        ENTITY_UNKNOWN,
        MODEL_OPENED,
        MODEL_INSIDE_OFF,
    };
    struct Row
    {
        ECall m_eCall;
        u32 m_uState;
        u32 m_uOpenState;
    };
    using M = ZrBuildingModel;
    const Row rows[] = {
        {STEP, M::STATE_CLOSED, 0},          // a fresh model closes on its first update
        {ENTITY_ENTER, M::STATE_CLOSED, 0},  // a closed building cannot be entered
        {ENTITY_CLOSE, M::STATE_CLOSED, 0},  // closing a closed one changes nothing
        {ENTITY_OPEN, M::STATE_OPENING, 1},  //
        {STEP, M::STATE_OPENED, 1},          //
        {MODEL_OPENED, M::STATE_OPENED, 1},  // opening an opened one changes nothing
        {ENTITY_ENTER, M::STATE_INSIDE, 2},  //
        {MODEL_INSIDE_OFF, M::STATE_OPENED, 1},
        {ENTITY_ENTER, M::STATE_INSIDE, 2},  //
        {ENTITY_CLOSE, M::STATE_CLOSING, 0}, // closing counts as closed
        {ENTITY_ENTER, M::STATE_CLOSING, 0}, // nor can a closing one be entered
        {STEP, M::STATE_CLOSED, 0},          //
        {ENTITY_UNKNOWN, M::STATE_CLOSED, 0},
    };
    EXPECT_EQ(m_kModel->GetState(), u32(M::STATE_NONE));
    EXPECT_EQ(m_kBuilding->GetOpenState(), 0u);
    u32 index = 0;
    for (const Row& row : rows) {
        switch (row.m_eCall) {
        case STEP:
            break;
        case ENTITY_CLOSE:
            m_kBuilding->SetOpenState(0);
            break;
        case ENTITY_OPEN:
            m_kBuilding->SetBuildingOpen(true);
            break;
        case ENTITY_ENTER:
            m_kBuilding->SetOpenState(2);
            break;
        case ENTITY_UNKNOWN:
            m_kBuilding->SetOpenState(7);
            break;
        case MODEL_OPENED:
            m_kModel->SetOpened(true);
            break;
        case MODEL_INSIDE_OFF:
            m_kModel->SetInside(false);
            break;
        }
        m_kModel->StepState();
        EXPECT_EQ(m_kModel->GetState(), row.m_uState) << "row " << index;
        EXPECT_EQ(m_kBuilding->GetOpenState(), row.m_uOpenState) << "row " << index;
        EXPECT_EQ(m_kBuilding->IsBuildingOpen(), row.m_uOpenState == 1) << "row " << index;
        ++index;
    }
    // The closed flag follows the requests, not the model.
    m_kBuilding->SetOpenState(0);
    EXPECT_TRUE(*m_kBuilding->GetClosedFlag());
    m_kBuilding->SetOpenState(1);
    EXPECT_FALSE(*m_kBuilding->GetClosedFlag());
}

TEST_F(BuildingEntityTest, EveryRequestIsAnnouncedWithItsModeEvenWithoutAModel)
{
    ZrTestEventsScope scope;
    StateEvents events;
    const ZrEventDelegate delegate{&events, &StateEvents::OnEvent};
    ZrEventsManager::Instance()->Subscribe(&g_kEventGameBuildingStateChangedEvent, delegate);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrRefPtr<ZrBuildingEntity> bare(new ZrBuildingEntity());
    m_kBuilding->SetOpenState(1);
    m_kBuilding->SetOpenState(2);
    bare->SetBuildingOpen(false);
    EXPECT_EQ(bare->GetBuildingModel(), nullptr);
    EXPECT_EQ(bare->GetOpenState(), 0u);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    const std::multiset<std::pair<ZrBuildingEntity*, u32>> expected = {
        {m_kBuilding.Get(), 1}, {m_kBuilding.Get(), 2}, {bare.Get(), 0}};
    EXPECT_EQ(events.m_kCalls, expected);
    // The last request wins in the model.
    EXPECT_EQ(m_kModel->GetRequestedState(), u32(ZrBuildingModel::STATE_INSIDE));
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameBuildingStateChangedEvent, delegate);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
}

namespace
{
// Loads a level document from memory; the stream keeps the scene.
bool LoadLevel(ZrMemoryXmlFiles& files, ZrGameStream& stream, const std::string& xml)
{
    ZrXmlDocManager::GetInstance()->FlushCache();
    files.Set(u"building.xml", "<stream>" + xml + "</stream>");
    return stream.Load(ZrPath(u"building.xml"), false);
}

bool HiddenInBuildings(const ZrSceneObject* object)
{
    return (object->GetSceneGraph()->GetVisibilityFlags() & ZrBuildingConstants::GetVisibilityContext()) == 0;
}

// Counts the visits; answers false from the limit's visit on.
u32 g_uVisits = 0;
bool CountVisit(ZrSceneObject*, u32 limit)
{
    return ++g_uVisits < limit;
}
} // namespace

// The level names what is inside: a scene object and an entity (its scene object goes in). They hide at once in a
// closed building, show while it opens, stays open, is entered or closes, and hide again once it is closed.
TEST_F(BuildingEntityTest, InternalObjectsNamedByTheLevelHideWhileTheBuildingIsClosed)
{
    ZrStartObjectModelForTests();
    ZrBuildingConstants::CreateStatic();
    ASSERT_NE(ZrBuildingConstants::GetVisibilityContext(), 0u);
    EXPECT_STREQ(ZrBuildingConstants::GetInteriorsName(), "Interiors");
    ZrMemoryXmlFiles files;
    ZrGameStream stream;
    ASSERT_TRUE(LoadLevel(files, stream,
                          "<object class=\"ZrBuildingEntity\" name=\"Gym\"><internal id=\"Bench\"/>"
                          "<internal id=\"Coach\"/><scene_object class=\"ZrBuildingModel\"/></object>"
                          "<object class=\"ZrSceneObject\" name=\"Bench\"/>"
                          "<object class=\"ZrEntity\" name=\"Coach\"><scene_object class=\"ZrSceneObject\"/>"
                          "<components><component class=\"ZrBuildingRoofComponent\"/></components></object>"))
        << stream.GetLastErrorMessage().CStr();
    ZrScene* scene = stream.GetScene();
    ZrBuildingEntity* gym = ZrBuildingEntity::DynamicCast(scene->FindObjectByName(ZrString8("Gym")));
    ZrSceneObject* bench = ZrSceneObject::DynamicCast(scene->FindObjectByName(ZrString8("Bench")));
    ZrEntity* coachEntity = ZrEntity::DynamicCast(scene->FindObjectByName(ZrString8("Coach")));
    ASSERT_TRUE(gym && bench && coachEntity && gym->GetBuildingModel());
    ZrSceneObject* coach = coachEntity->GetSceneObject();
    ASSERT_TRUE(coach);
    // A roof entity linked into the building follows it from the building's first update (the level links names
    // before its entities take their components).
    auto* roof = static_cast<ZrBuildingPartComponent*>(
        coachEntity->GetComponentByRtti(ZrBuildingPartComponent::GetStaticRtti()));
    ASSERT_TRUE(roof);
    gym->GetBuildingModel()->StepState();
    EXPECT_EQ(roof->GetBuildingEntity(), gym);
    EXPECT_EQ(gym->GetInternalObjectCount(), 2u);
    EXPECT_TRUE(gym->IsInternalObject(bench));
    EXPECT_TRUE(gym->IsInternalObject(coach));
    EXPECT_TRUE(HiddenInBuildings(bench));
    EXPECT_TRUE(HiddenInBuildings(coach));
    // Only the building context changes: the objects stay visible otherwise.
    EXPECT_TRUE(bench->GetSceneGraph()->GetVisibilityFlags() & 0x80);

    struct Row
    {
        i32 m_iRequest; // open state mode, or -1 for an update alone
        bool m_bHidden;
    };
    const Row rows[] = {
        {-1, true}, // the first update closes
        {1, false}, // opening
        {-1, false}, // opened
        {2, false}, // inside
        {0, false}, // closing: the walls fade back in front of what is inside
        {-1, true}, // closed
    };
    ZrBuildingModel* model = gym->GetBuildingModel();
    u32 index = 0;
    for (const Row& row : rows) {
        if (row.m_iRequest >= 0)
            gym->SetOpenState(u32(row.m_iRequest));
        model->StepState();
        EXPECT_EQ(HiddenInBuildings(bench), row.m_bHidden) << "row " << index;
        EXPECT_EQ(HiddenInBuildings(coach), row.m_bHidden) << "row " << index;
        ++index;
    }

    // Twice in or out is refused with one warning; leaving shows the object whatever the state.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(gym->AttachInternalObject(bench));
    EXPECT_TRUE(gym->DetachInternalObject(bench));
    EXPECT_FALSE(HiddenInBuildings(bench));
    EXPECT_FALSE(gym->DetachInternalObject(bench));
    EXPECT_EQ(gym->GetInternalObjectCount(), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "is already attached to"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "is not attached to"), 1u);
    // One linked while the building is open stays visible.
    gym->SetOpenState(1);
    model->StepState();
    EXPECT_TRUE(gym->AttachInternalObject(bench));
    EXPECT_FALSE(HiddenInBuildings(bench));

    // A visit stops at the first false.
    g_uVisits = 0;
    EXPECT_FALSE(gym->ForEachInternalObject(&CountVisit, 1));
    EXPECT_EQ(g_uVisits, 1u);
    g_uVisits = 0;
    EXPECT_TRUE(gym->ForEachInternalObject(&CountVisit, 3));
    EXPECT_EQ(g_uVisits, 2u);

    // The names are written back as they were read.
    ZrRefPtr<ZrDescriptor> base = scene->GetDescriptor(gym);
    ASSERT_TRUE(base);
    auto* descriptor = static_cast<ZrBuildingEntity::Descriptor*>(base.Get());
    ASSERT_EQ(descriptor->Prop_GetNumInternalObject(), 2u);
    EXPECT_EQ(descriptor->Prop_GetInternalObject(1), ZrString8("Coach"));
    EXPECT_EQ(descriptor->Prop_GetInternalObject(2), ZrString8());
    ZrRefPtr<ZrXmlNode> saved = stream.SaveToNode();
    ASSERT_TRUE(saved);
    u32 internals = 0;
    for (u32 i = 0; i < saved->GetChildCount(); ++i) {
        u32 at = 0;
        while (saved->GetChild(i)->FindChild(ZrConstString16(u"internal"), &at))
            ++internals;
    }
    EXPECT_EQ(internals, 2u);
    // Unlinking the scene takes every object out, and the roof entity leaves the building. Both are held: the
    // clear releases the scene's references, and the checks read them after it.
    ZrRefPtr<ZrBuildingEntity> keptGym(gym);
    ZrRefPtr<ZrBuildingPartComponent> keptRoof(roof);
    scene->Clear();
    EXPECT_EQ(gym->GetInternalObjectCount(), 0u);
    EXPECT_EQ(roof->GetBuildingEntity(), nullptr);
}

TEST_F(BuildingEntityTest, ABuildingOnAPlainModelFailsItsInitialisationNamingBothClasses)
{
    ZrStartObjectModelForTests();
    ZrMemoryXmlFiles files;
    ZrGameStream stream;
    EXPECT_FALSE(LoadLevel(files, stream,
                           "<object class=\"ZrBuildingEntity\" name=\"Gym\"><internal id=\"Bench\"/>"
                           "<scene_object class=\"ZrModel\"/></object>"
                           "<object class=\"ZrSceneObject\" name=\"Bench\"/>"));
    EXPECT_NE(std::string(stream.GetLastErrorMessage().CStr()).find("Expected a ZrBuildingModel, found a ZrModel"),
              std::string::npos)
        << stream.GetLastErrorMessage().CStr();
}
