// ZrBuildingsContextComponent tests: open and close requests counted per source (closing wins), the openable
// buildings by their tags, the focus through the orbit or the zoom camera and its hand-back, the clicks that focus,
// and the held buildings.
#include "world/buildings/ZrBuildingsContextComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "club/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrActivity.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrBuildingZoomCameraController.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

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
