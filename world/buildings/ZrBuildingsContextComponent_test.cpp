// ZrBuildingsContextComponent tests: open and close requests counted per source (closing wins), the openable
// buildings by their tags, the focus through the orbit or the zoom camera and its hand-back, the clicks that focus,
// the hover with its delayed focus while people are carried, buildings leaving the level, and the held buildings.
#include "world/buildings/ZrBuildingsContextComponent.h"

#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "engine/collision/EnBoundingVolume.h"
#include "engine/collision/EnCollisionData.h"
#include "engine/main/EnNode.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrGameplayInterpreter.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrBuildingZoomCameraController.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The open modes announced per building, in order.
struct BuildingStateCalls
{
    static void OnEvent(void* object, const ZrEventMessage& message)
    {
        auto* self = static_cast<BuildingStateCalls*>(object);
        self->m_kCalls.push_back({ZrBuildingEntity::DynamicCast(message), message.GetParameter()});
    }
    std::vector<u32> ModesOf(const ZrBuildingEntity* building) const
    {
        std::vector<u32> modes;
        for (const auto& call : m_kCalls)
            if (call.first == building)
                modes.push_back(call.second);
        return modes;
    }
    std::vector<std::pair<ZrBuildingEntity*, u32>> m_kCalls;
};

class BuildingsContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_pEvents = new ZrTestEventsScope;
        ZrEventsManager::Instance()->Subscribe(&g_kEventGameBuildingStateChangedEvent, Delegate());
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        ASSERT_TRUE(m_kCamera->AttachToActivity(m_kLevel->GetMainActivity()));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kOrbit = new ZrGroundOrbitCameraController();
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kOrbit.Get()));
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kOrbit.Get()));
        m_kContext = new ZrBuildingsContextComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kContext.Get()));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kGym = MakeBuilding("Gym", u"Interactable");
        m_kBar = MakeBuilding("Bar", u"Interactable");
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kCamera->DetachAllComponents(false);
        m_kCamera->DetachFromActivity(false);
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameBuildingStateChangedEvent, Delegate());
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        delete m_pEvents;
    }
    ZrEventDelegate Delegate() { return ZrEventDelegate{&m_kStates, &BuildingStateCalls::OnEvent}; }
    static ZrRefPtr<ZrBuildingEntity> MakeBuilding(const char* name, const char16_t* tags)
    {
        ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
        building->SetSceneObject(new ZrBuildingModel());
        building->SetName(ZrString8(name));
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        building->SetTags(list);
        return building;
    }
    static void Post(bool open, ZrRttiVirtualObject* data, const char* source)
    {
        ZrEventMessage message(open ? &g_kEventGameOpenBuildingRequest : &g_kEventGameCloseBuildingRequest, data);
        message.SetParameter(ZrLabel8(source).m_uValue);
        ZrEventsManager::Instance()->PostMessage(message);
    }
    static void Dispatch() { ZrEventsManager::Instance()->DispatchQueuedMessages(); }
    static u32 L(const char* text) { return ZrLabel8(text).m_uValue; }

    ZrTestEventsScope* m_pEvents = nullptr;
    BuildingStateCalls m_kStates;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGroundOrbitCameraController> m_kOrbit;
    ZrRefPtr<ZrBuildingsContextComponent> m_kContext;
    ZrRefPtr<ZrBuildingEntity> m_kGym;
    ZrRefPtr<ZrBuildingEntity> m_kBar;
    ZrUpdateContext m_kUpdate;
};
} // namespace

// Requests arrive as events; each row is one request and the open modes the building announces for it.
TEST_F(BuildingsContextTest, ClosingWinsAndOnlyTheClosingSourceWithdrawsIt)
{
    struct Row
    {
        bool m_bOpen;
        const char* m_pSource;
        std::vector<u32> m_kModes;
    };
    const Row gym[] = {
        {true, "A", {1}},     // opens
        {false, "B", {0}},    // a source that never opened closes at once
        {true, "C", {}},      // recorded, but B's close stands
        {true, "A", {}},      // A is already recorded
        {true, "B", {1}},     // B withdraws its close: open again
    };
    const Row bar[] = {
        {true, "A", {1}},
        {true, "A", {}},      // the second open is ignored
        {false, "A", {0}},    // one close withdraws A and closes
        {false, "A", {0}},    // now a close of its own, which closes again
        {false, "A", {}},     // already recorded
    };
    for (const auto& building : {std::make_pair(m_kGym.Get(), &gym[0]), std::make_pair(m_kBar.Get(), &bar[0])}) {
        for (u32 i = 0; i < 5; ++i) {
            const Row& row = building.second[i];
            m_kStates.m_kCalls.clear();
            Post(row.m_bOpen, building.first, row.m_pSource);
            Dispatch();
            EXPECT_EQ(m_kStates.ModesOf(building.first), row.m_kModes) << building.first->GetName().CStr() << " " << i;
        }
    }
    EXPECT_TRUE(m_kContext->HasOpenRequest(m_kGym.Get(), L("C")));
    EXPECT_FALSE(m_kContext->HasCloseRequest(m_kGym.Get(), L("B")));
    EXPECT_TRUE(m_kContext->HasCloseRequest(m_kBar.Get(), L("A")));
    // Data that is no building concerns no building.
    m_kStates.m_kCalls.clear();
    ZrRefPtr<ZrSceneObject> other(new ZrSceneObject());
    Post(true, other.Get(), "A");
    Post(false, nullptr, "A");
    Dispatch();
    EXPECT_TRUE(m_kStates.m_kCalls.empty());
}

TEST_F(BuildingsContextTest, OnlyInteractableBuildingsAreOpenable)
{
    struct Row
    {
        const char16_t* m_pTags;
        bool m_bOpenable;
    };
    const Row rows[] = {
        {u"", false},
        {u"AlwaysOpenable", false},
        {u"Interactable", true},
        {u"Interactable;AlwaysOpenable", true},
        {u"interactable", false},
    };
    for (const Row& row : rows) {
        const ZrRefPtr<ZrBuildingEntity> building = MakeBuilding("Shed", row.m_pTags);
        EXPECT_EQ(m_kContext->IsOpenable(building.Get()), row.m_bOpenable);
    }
    EXPECT_FALSE(m_kContext->IsOpenable(nullptr));
}

// A building the training exercise manager names opens only while one of its exercise types is available; the
// others, and buildings tagged "AlwaysOpenable", do not ask it.
TEST_F(BuildingsContextTest, ATrainingBuildingIsOpenableOnlyWithAnAvailableExercise)
{
    using Types = ZrTrainingExercisesDataTypes;
    ZrRefPtr<ZrTrainingExerciseManager> manager(new ZrTrainingExerciseManager());
    ZrTrainingExerciseDefinition pitch(Types::LOCATION_CATEGORY_MAIN_PITCH, ZrString8("ZR_PITCH"), {});
    pitch.m_kBuildingLabel = ZrLabel8("Pitch");
    pitch.AddTypeDefinition(Types::EXERCISE_TYPE_PASSING,
                            ZrTrainingExerciseDefinition::TypeDefinition(Types::EXERCISE_TYPE_PASSING, false));
    manager->AddDefinition(pitch);
    const ZrRefPtr<ZrBuildingEntity> building = MakeBuilding("Pitch", u"Interactable");
    const ZrRefPtr<ZrBuildingEntity> always = MakeBuilding("Pitch", u"Interactable;AlwaysOpenable");
    // Without a manager in the level the pitch is an ordinary building.
    EXPECT_TRUE(m_kContext->IsOpenable(building.Get()));
    ASSERT_TRUE(m_kLevel->AttachComponent(manager.Get()));
    ASSERT_TRUE(manager->IsTrainingBuilding(building->GetLabel()));
    EXPECT_FALSE(m_kContext->IsOpenable(building.Get()));
    EXPECT_TRUE(m_kContext->IsOpenable(always.Get()));
    EXPECT_TRUE(m_kContext->IsOpenable(m_kGym.Get()));
    manager->GetDefinition(Types::LOCATION_CATEGORY_MAIN_PITCH)->GetTypeDefinition(Types::EXERCISE_TYPE_PASSING)
        ->m_bAvailable = true;
    EXPECT_TRUE(m_kContext->IsOpenable(building.Get()));
}

// With the orbit camera active the orbit follows the focused building; with another controller the zoom camera flies
// to it and hands the camera back to the orbit camera when it arrives, keeping the focus.
TEST_F(BuildingsContextTest, TheFocusOpensOneBuildingAtATimeAndFollowsTheCameras)
{
    ZrBuildingZoomCameraController* zoom = m_kContext->GetZoomController();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetOwner(), m_kCamera.Get());

    EXPECT_TRUE(m_kContext->Focus(m_kGym.Get()));
    Dispatch();
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), m_kGym.Get());
    EXPECT_EQ(m_kOrbit->GetTarget(), m_kGym.Get());
    EXPECT_TRUE(m_kContext->HasOpenRequest(m_kGym.Get(), L("Context")));
    m_kContext->Focus(m_kBar.Get());
    Dispatch();
    EXPECT_FALSE(m_kContext->HasOpenRequest(m_kGym.Get(), L("Context")));
    EXPECT_TRUE(m_kContext->HasOpenRequest(m_kBar.Get(), L("Context")));
    EXPECT_EQ(m_kStates.ModesOf(m_kGym.Get()), (std::vector<u32>{1, 0}));
    m_kContext->Update(m_kUpdate);
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), m_kBar.Get());
    // The orbit camera follows something else: the focus goes and the building closes.
    m_kOrbit->SetTarget(nullptr);
    m_kContext->Update(m_kUpdate);
    Dispatch();
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), nullptr);
    EXPECT_FALSE(m_kContext->HasOpenRequest(m_kBar.Get(), L("Context")));

    ASSERT_TRUE(m_kCamera->SetActiveController(nullptr));
    m_kContext->Focus(m_kGym.Get());
    EXPECT_EQ(m_kCamera->GetActiveController(), zoom);
    EXPECT_EQ(zoom->GetTarget(), m_kGym->GetSceneObject());
    m_kContext->Update(m_kUpdate);
    EXPECT_EQ(m_kCamera->GetActiveController(), zoom);
    for (u32 i = 0; i < 40 && !zoom->IsFinished(); ++i) {
        m_kUpdate.SetUpdateTimeDelta(0.25f);
        zoom->Update(m_kUpdate);
    }
    ASSERT_TRUE(zoom->IsFinished());
    m_kContext->Update(m_kUpdate);
    EXPECT_EQ(m_kCamera->GetActiveController(), m_kOrbit.Get());
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), m_kGym.Get());
    EXPECT_EQ(m_kOrbit->GetTarget(), m_kGym.Get());
    m_kContext->Unfocus();
    Dispatch();
    EXPECT_EQ(m_kOrbit->GetTarget(), nullptr);
    EXPECT_FALSE(m_kContext->HasOpenRequest(m_kGym.Get(), L("Context")));

    // Detaching takes the zoom camera off the camera.
    m_kLevel->DetachComponent(m_kContext.Get());
    EXPECT_EQ(zoom->GetOwner(), nullptr);
}

// The cursor picker's clicks (its mask 33) focus an openable building; other objects, a building that cannot open and
// the focused one change nothing, and a detached context hears no more clicks.
TEST_F(BuildingsContextTest, AClickFocusesAnOpenableBuildingOnly)
{
    const bool made = !ZrInputEventsManager::Instance();
    ASSERT_TRUE(ZrInputEventsManager::Create());
    // A context attached while the input runs hears its clicks.
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kContext.Get()));
    m_kContext = new ZrBuildingsContextComponent();
    ASSERT_TRUE(m_kLevel->AttachComponent(m_kContext.Get()));
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    ZrInputEventList& clicks = ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED);
    ZrRefPtr<ZrBuildingEntity> shed = MakeBuilding("Shed", u"Decor");
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    struct Row
    {
        ZrObject* m_pClicked;
        u32 m_uMask;
        ZrBuildingEntity* m_pFocused;
    };
    const Row rows[] = {
        {nullptr, 33, nullptr},
        {bench.Get(), 33, nullptr},
        {shed.Get(), 33, nullptr}, // not interactable
        {m_kGym.Get(), 2, nullptr}, // another input context
        {m_kGym.Get(), 1, m_kGym.Get()},
        {m_kGym.Get(), 32, m_kGym.Get()}, // the focused one again
        {m_kBar.Get(), 33, m_kBar.Get()},
    };
    u32 index = 0;
    for (const Row& row : rows) {
        clicks.Fire(row.m_uMask, row.m_pClicked, ZrVec3(0.0f, 0.0f, 0.0f));
        Dispatch();
        EXPECT_EQ(m_kContext->GetFocusedBuilding(), row.m_pFocused) << "row " << index;
        ++index;
    }
    Dispatch();
    EXPECT_EQ(m_kStates.ModesOf(m_kGym.Get()), (std::vector<u32>{1, 0}));
    EXPECT_TRUE(m_kContext->HasOpenRequest(m_kBar.Get(), L("Context")));
    EXPECT_TRUE(m_kStates.ModesOf(shed.Get()).empty());
    const u32 count = clicks.GetCount();
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kContext.Get()));
    EXPECT_EQ(clicks.GetCount(), count - 1);
    if (made)
        ZrInputEventsManager::Destroy();
}

TEST_F(BuildingsContextTest, AHeldBuildingIsReleasedOnceAndHeldOnceAgain)
{
    EXPECT_FALSE(m_kContext->ReleaseBuilding(m_kGym.Get()));
    m_kContext->RestoreBuilding(m_kGym.Get());
    m_kContext->RestoreBuilding(m_kGym.Get());
    m_kContext->RestoreBuilding(nullptr);
    EXPECT_TRUE(m_kContext->IsHeld(m_kGym.Get()));
    EXPECT_FALSE(m_kContext->IsHeld(m_kBar.Get()));
    EXPECT_TRUE(m_kContext->ReleaseBuilding(m_kGym.Get()));
    EXPECT_FALSE(m_kContext->ReleaseBuilding(m_kGym.Get()));
}

namespace
{
void AcceptEveryLift(void*, const ZrGomapMessageManager::Message& message,
                     std::vector<ZrGomapMessageManager::Attribute>* attributes)
{
    if (message.m_kMessage.m_uValue == ZrLabel8("SelectedForDragging").m_uValue)
        attributes->push_back(ZrGomapMessageManager::MakeFloatAttribute(ZrLabel8("Success"), 1.0f));
}

void CountRaised(void* counter, const ZrEventMessage&)
{
    ++*static_cast<u32*>(counter);
}

// The context attached while the input runs, with a drag and drop that can carry one person.
class BuildingsContextHoverTest : public BuildingsContextTest
{
protected:
    void SetUp() override
    {
        BuildingsContextTest::SetUp();
        m_bMadeInput = !ZrInputEventsManager::Instance();
        ASSERT_TRUE(ZrInputEventsManager::Create());
        ASSERT_TRUE(m_kLevel->DetachComponent(m_kContext.Get()));
        m_kContext = new ZrBuildingsContextComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kContext.Get()));
        m_uSavedSlots = g_uUintMaxNumDragEntities;
        g_uUintMaxNumDragEntities = 1;
        m_bSavedHovering = g_bBuildingsContextOpenByHovering;
        m_kDrag = new ZrDragAndDropComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kDrag.Get()));
        m_kDrag->OnActivate();
        m_kPerson = new ZrEntity();
        m_kPersonObject = new ZrSceneObject();
        ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(m_kPersonObject->StreamInit(descriptor.Get(), nullptr));
        ASSERT_TRUE(m_kPerson->SetSceneObject(m_kPersonObject.Get()));
        ZrGomapMessageManager::Get().SetPlanner(m_kPerson.Get(), &AcceptEveryLift, nullptr);
        m_kScrolling = new ZrCameraScrollingHelper(0.1f);
        m_kScrolling->SetCursor(0.5f, 0.5f);
        m_kOrbit->SetScrollingHelper(m_kScrolling.Get());
        Subscribe(true);
    }
    void TearDown() override
    {
        Subscribe(false);
        ZrGomapMessageManager::Get().SetPlanner(m_kPerson.Get(), nullptr, nullptr);
        m_kDrag->OnDeactivate(false);
        g_uUintMaxNumDragEntities = m_uSavedSlots;
        g_bBuildingsContextOpenByHovering = m_bSavedHovering;
        BuildingsContextTest::TearDown();
        ZrInputEventsManager::Instance()->ClearPickingState();
        if (m_bMadeInput)
            ZrInputEventsManager::Destroy();
    }
    void Subscribe(bool on)
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        const ZrEventDelegate over{&m_uOver, &CountRaised};
        const ZrEventDelegate out{&m_uOut, &CountRaised};
        if (on) {
            events->Subscribe(&g_kEventGameEventMouseOverBuilding, over);
            events->Subscribe(&g_kEventGameEventMouseOutBuilding, out);
        } else {
            events->Unsubscribe(&g_kEventGameEventMouseOverBuilding, over);
            events->Unsubscribe(&g_kEventGameEventMouseOutBuilding, out);
        }
        events->ApplyPendingSubscriptions();
    }
    void Lift()
    {
        m_kDrag->AddCandidate(m_kPerson.Get());
        m_kDrag->Step(0.0f);
        ASSERT_TRUE(m_kDrag->IsDragging());
    }
    static void Hover(bool enter, ZrObject* object, u32 mask = 33)
    {
        ZrInputEventsManager::Instance()
            ->GetEventList(enter ? ZrInputEventsManager::ON_HOVER_ENTER_ENTITY : ZrInputEventsManager::ON_HOVER_LEAVE_ENTITY)
            .Fire(mask, object, ZrVec3(0.0f, 0.0f, 0.0f));
    }
    void Step(f32 seconds)
    {
        m_kUpdate.SetUpdateTimeDelta(seconds);
        m_kContext->Update(m_kUpdate);
        Dispatch();
    }

    bool m_bMadeInput = false;
    u32 m_uSavedSlots = 0;
    bool m_bSavedHovering = false;
    ZrRefPtr<ZrDragAndDropComponent> m_kDrag;
    ZrRefPtr<ZrEntity> m_kPerson;
    ZrRefPtr<ZrSceneObject> m_kPersonObject;
    ZrRefPtr<ZrCameraScrollingHelper> m_kScrolling;
    u32 m_uOver = 0;
    u32 m_uOut = 0;
};
} // namespace

// Only buildings raise the hover events, at once and in the picker's input contexts; leaving another building than
// the hovered one keeps the hover but still raises the mouse-out.
TEST_F(BuildingsContextHoverTest, TheCursorOverABuildingRaisesItsEventsAtOnce)
{
    ZrRefPtr<ZrEntity> bench(new ZrEntity());
    struct Row
    {
        bool m_bEnter;
        ZrObject* m_pObject;
        u32 m_uMask;
        u32 m_uOver;
        u32 m_uOut;
        ZrBuildingEntity* m_pHovered;
    };
    const Row rows[] = {
        {true, nullptr, 33, 0, 0, nullptr},
        {true, bench.Get(), 33, 0, 0, nullptr},
        {true, m_kGym.Get(), 2, 0, 0, nullptr}, // another input context
        {true, m_kGym.Get(), 1, 1, 0, m_kGym.Get()},
        {false, bench.Get(), 33, 1, 0, m_kGym.Get()},
        {false, m_kBar.Get(), 33, 1, 1, m_kGym.Get()},
        {false, m_kGym.Get(), 32, 1, 2, nullptr},
    };
    u32 index = 0;
    for (const Row& row : rows) {
        Hover(row.m_bEnter, row.m_pObject, row.m_uMask);
        EXPECT_EQ(m_uOver, row.m_uOver) << "row " << index;
        EXPECT_EQ(m_uOut, row.m_uOut) << "row " << index;
        EXPECT_EQ(m_kContext->GetHoveredBuilding(), row.m_pHovered) << "row " << index;
        ++index;
    }
    // Nothing is focused by hovering unless people are carried and the setting allows it.
    Step(5.0f);
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), nullptr);
    const u32 count = ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_HOVER_ENTER_ENTITY).GetCount();
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kContext.Get()));
    EXPECT_EQ(ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_HOVER_ENTER_ENTITY).GetCount(),
              count - 1);
}

// Hovering an openable building while carrying people focuses it after the delay; scrolling restarts the count, and
// leaving, a building that cannot open or nobody carried never start it.
TEST_F(BuildingsContextHoverTest, CarriedPeopleOverAnOpenableBuildingFocusItAfterTheDelay)
{
    g_bBuildingsContextOpenByHovering = true;
    Hover(true, m_kGym.Get());
    EXPECT_FALSE(m_kContext->IsHighlightPending()) << "nobody carried";
    Lift();
    ZrRefPtr<ZrBuildingEntity> shed = MakeBuilding("Shed", u"Decor");
    Hover(true, shed.Get());
    EXPECT_FALSE(m_kContext->IsHighlightPending()) << "not openable";
    Hover(true, m_kGym.Get());
    ASSERT_TRUE(m_kContext->IsHighlightPending());
    EXPECT_FLOAT_EQ(m_kContext->GetHighlightTimer(), 1.0f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(m_kContext->GetHighlightTimer(), 0.4f);
    // The camera scrolls at the window's edge: the count starts again.
    m_kScrolling->SetCursor(0.99f, 0.5f);
    Step(0.6f);
    EXPECT_FLOAT_EQ(m_kContext->GetHighlightTimer(), 1.0f);
    m_kScrolling->SetCursor(0.5f, 0.5f);
    Step(0.6f);
    Step(0.3f);
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), nullptr);
    Step(0.2f);
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), m_kGym.Get());
    EXPECT_FALSE(m_kContext->IsHighlightPending());
    EXPECT_TRUE(m_kContext->HasOpenRequest(m_kGym.Get(), L("Context")));
    m_kContext->Unfocus();
    Dispatch();

    // Leaving before the delay ends drops the pending focus.
    Hover(true, m_kBar.Get());
    Step(0.5f);
    Hover(false, m_kBar.Get());
    Step(1.0f);
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), nullptr);
    EXPECT_FALSE(m_kContext->IsHighlightPending());
}

// A building that leaves the level is no longer hovered, focused, held or requested, and a new activity's buildings
// are followed as well.
TEST_F(BuildingsContextTest, ABuildingLeavingTheLevelLeavesEveryListOfTheContext)
{
    ZrRefPtr<ZrActivity> yard(new ZrActivity());
    ASSERT_TRUE(m_kLevel->AttachActivity(yard.Get()));
    ZrActivity* main = m_kLevel->GetMainActivity();
    ASSERT_TRUE(main->AttachEntity(m_kGym.Get()));
    ASSERT_TRUE(yard->AttachEntity(m_kBar.Get()));
    for (ZrBuildingEntity* building : {m_kGym.Get(), m_kBar.Get()}) {
        m_kContext->Focus(building);
        Dispatch();
        m_kContext->RestoreBuilding(building);
        Post(false, building, "Other");
        Dispatch();
    }
    ASSERT_EQ(m_kContext->GetFocusedBuilding(), m_kBar.Get());
    ASSERT_TRUE(main->DetachEntity(m_kGym.Get()));
    EXPECT_FALSE(m_kContext->IsHeld(m_kGym.Get()));
    EXPECT_FALSE(m_kContext->HasCloseRequest(m_kGym.Get(), L("Other")));
    EXPECT_TRUE(m_kContext->HasCloseRequest(m_kBar.Get(), L("Other")));
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), m_kBar.Get());
    ASSERT_TRUE(yard->DetachEntity(m_kBar.Get()));
    Dispatch();
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), nullptr);
    EXPECT_EQ(m_kOrbit->GetTarget(), nullptr);
    EXPECT_FALSE(m_kContext->IsHeld(m_kBar.Get()));
    EXPECT_FALSE(m_kContext->HasCloseRequest(m_kBar.Get(), L("Other")));
    EXPECT_FALSE(m_kContext->HasOpenRequest(m_kBar.Get(), L("Context")));
    // An activity that left is no longer followed.
    ASSERT_TRUE(m_kLevel->DetachActivity(yard.Get()));
    ASSERT_TRUE(yard->AttachEntity(m_kBar.Get()));
    m_kContext->RestoreBuilding(m_kBar.Get());
    ASSERT_TRUE(yard->DetachEntity(m_kBar.Get()));
    EXPECT_TRUE(m_kContext->IsHeld(m_kBar.Get()));
}

namespace
{
// The camera carries a unit sphere; buildings of radius 10 stand on the ground with focal targets at zoom distance 10.
// At that distance the open sphere reaches 13 from the building on the ground and the wider one about 23.85.
class BuildingsContextProximityTest : public BuildingsContextTest
{
protected:
    void SetUp() override
    {
        BuildingsContextTest::SetUp();
        ZrCollisionObject* eye = m_kCamera->GetSceneObject()->GetSceneGraph()->GetCollisionObject(true);
        ASSERT_NE(eye, nullptr);
        ASSERT_NE(ZrCollisionObject::AddBoundingVolume(eye, new ZrSphereBoundingVolume()), nullptr);
    }
    void TearDown() override
    {
        for (const ZrRefPtr<ZrSceneObject>& focal : m_kFocals)
            m_kLevel->GetGameplayInterpreter()->UnregisterObject(focal.Get(), nullptr);
        BuildingsContextTest::TearDown();
    }
    // A building with a collision sphere at x on the x axis, attached to the level, and its focal target.
    ZrRefPtr<ZrBuildingEntity> Place(const char* name, const char16_t* tags, f32 x)
    {
        ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
        ZrRefPtr<ZrBuildingModel> model(new ZrBuildingModel());
        EnNode* root = new EnNode;
        EnCollisionData* data = new EnCollisionData(root);
        // Tested by its volume, as the generated scenes' volumes are.
        data->SetCollisionMode(EnCollisionData::USE_ABV);
        data->SetModelABV(new EnSphereBV(EnPoint3::ZERO, 10.0f));
        model->SetSceneGraph(new ZrSceneGraph(root));
        EXPECT_TRUE(building->SetSceneObject(model.Get()));
        model->SetEntity(building.Get());
        building->SetName(ZrString8(name));
        ZrTagList list;
        ZrTagList::Parse(list, ZrConstString16(tags));
        building->SetTags(list);
        building->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        model->Update(m_kUpdate);
        EXPECT_TRUE(m_kLevel->GetMainActivity()->AttachEntity(building.Get()));
        ZrRefPtr<ZrSceneObject> focal(new ZrSceneObject());
        focal->SetName(ZrString8((std::string(name) + "Focal").c_str()));
        std::u16string focalText = u"CameraFocalTarget=";
        for (const char* c = name; *c; ++c)
            focalText.push_back(char16_t(*c));
        ZrTagList focalTags;
        ZrTagList::Parse(focalTags, ZrConstString16(focalText.c_str()));
        focal->SetTags(focalTags);
        focal->SetSceneGraph(new ZrSceneGraph());
        focal->GetSceneGraphRoot()->SetLocalScale(10.0f);
        m_kLevel->GetGameplayInterpreter()->RegisterObject(focal.Get(), nullptr);
        m_kFocals.push_back(focal);
        return building;
    }
    // The camera at x on the ground, looking at (0, 0, 0) or away from it; one update, its requests handled.
    void CameraAt(f32 x, bool looking = true)
    {
        m_kCamera->SetTranslation(ZrVec3(x, 0.0f, 0.0f));
        m_kCamera->GetSceneObject()->Update(m_kUpdate);
        m_kCamera->LookAt(ZrVec3(looking ? 0.0f : 2.0f * x, 0.0f, 0.0f));
        m_kCamera->GetSceneObject()->Update(m_kUpdate);
        m_kUpdate.SetUpdateTimeDelta(0.1f);
        m_kContext->Update(m_kUpdate);
        Dispatch();
    }
    bool HeldOpen(const ZrBuildingEntity* building) const
    {
        return m_kContext->IsHeld(building) && m_kContext->HasOpenRequest(building, L("Collision"));
    }

    std::vector<ZrRefPtr<ZrSceneObject>> m_kFocals;
};
} // namespace

// Each row moves the camera and tells whether the building is held open on its behalf afterwards: it opens inside
// the open sphere only, stays open up to the wider one, and looking away counts the building farther off.
TEST_F(BuildingsContextProximityTest, TheCameraOpensNearBuildingsAndClosesThemOnlyBeyondTheWiderSphere)
{
    const ZrRefPtr<ZrBuildingEntity> hall = Place("Hall", u"Interactable", 0.0f);
    const ZrRefPtr<ZrBuildingEntity> shed = Place("Shed", u"Decor", 0.0f);
    struct Row
    {
        f32 m_fX;
        bool m_bLooking;
        bool m_bHeld;
    };
    const Row rows[] = {
        {30.0f, true, false}, // no contact
        {14.0f, true, false}, // in contact, outside the open sphere
        {12.0f, false, false}, // looking away: 16 off
        {12.0f, true, true},
        {20.0f, true, true},   // inside the wider sphere
        {24.5f, true, false},  // beyond it: closed
        {20.0f, true, false},  // not reopened out there
        {12.5f, true, true},
    };
    u32 index = 0;
    for (const Row& row : rows) {
        CameraAt(row.m_fX, row.m_bLooking);
        EXPECT_EQ(HeldOpen(hall.Get()), row.m_bHeld) << "row " << index;
        EXPECT_EQ(hall->GetBuildingModel()->GetRequestedState() == ZrBuildingModel::STATE_OPENING, row.m_bHeld)
            << "row " << index;
        EXPECT_FALSE(m_kContext->IsHeld(shed.Get())) << "not openable, row " << index;
        ++index;
    }
    // A building the user entered is neither closed by distance nor opened again.
    hall->GetBuildingModel()->StepState();
    ASSERT_TRUE(hall->IsBuildingOpen());
    hall->SetOpenState(ZrBuildingEntity::OPEN_STATE_INSIDE);
    for (u32 i = 0; i < 4; ++i)
        hall->GetBuildingModel()->StepState();
    ASSERT_EQ(hall->GetOpenState(), u32(ZrBuildingEntity::OPEN_STATE_INSIDE));
    CameraAt(40.0f);
    EXPECT_TRUE(m_kContext->IsHeld(hall.Get()));
    hall->SetOpenState(ZrBuildingEntity::OPEN_STATE_OPEN);
    for (u32 i = 0; i < 4; ++i)
        hall->GetBuildingModel()->StepState();
    CameraAt(40.0f);
    EXPECT_FALSE(m_kContext->IsHeld(hall.Get()));
    EXPECT_FALSE(m_kContext->HasOpenRequest(hall.Get(), L("Collision")));
}

// While a building is focused the query finds nothing: the buildings held open for the camera close at once.
TEST_F(BuildingsContextProximityTest, AFocusClosesTheBuildingsHeldForTheCamera)
{
    const ZrRefPtr<ZrBuildingEntity> hall = Place("Hall", u"Interactable", 0.0f);
    CameraAt(12.0f);
    ASSERT_TRUE(HeldOpen(hall.Get()));
    m_kContext->Focus(m_kGym.Get());
    Dispatch();
    CameraAt(12.0f);
    EXPECT_FALSE(m_kContext->IsHeld(hall.Get()));
    EXPECT_FALSE(m_kContext->HasOpenRequest(hall.Get(), L("Collision")));
    EXPECT_EQ(m_kContext->GetFocusedBuilding(), m_kGym.Get());
    // The camera leaves the level's camera: its collider leaves the group with the context.
    ASSERT_TRUE(m_kLevel->DetachComponent(m_kContext.Get()));
}
