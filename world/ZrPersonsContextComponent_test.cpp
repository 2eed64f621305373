// ZrPersonsContextComponent tests: who may become the context person, the camera and highlight that follow him, the
// building requests as he moves between places, the end of the context when the camera follows someone else, and the
// drag and drop that ends it by lifting him.
#include "world/ZrPersonsContextComponent.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrGomapComponent.h"
#include "ai/ZrGomapMessageManager.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/settings/ZrCareerWorldSettings.h"
#include "club/toasts/ZrToast.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "screens/club/ZrGroundOrbitCameraController.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestUserClub.h"
#include "world/ZrPlaceComponent.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace
{
// Every posted highlight and building request, in order: "+6" a highlight request, "-6" a removal, "open Gym" and
// "close Gym" the building requests of the persons context.
struct Posted
{
    static void OnHighlight(void* self, const ZrEventMessage& message)
    {
        const bool request = message.GetEventId() == &g_kEventGameHighlightEffectRequest;
        EXPECT_EQ(message.GetPriority(), request ? INT_MAX : INT_MIN);
        static_cast<Posted*>(self)->m_kLines.push_back((request ? "+" : "-") + std::to_string(message.GetParameter()));
    }
    static void OnBuilding(void* self, const ZrEventMessage& message)
    {
        if (message.GetParameter() != ZrLabel8("PersonConext").m_uValue)
            return;
        const ZrBuildingEntity* building = ZrBuildingEntity::DynamicCast(message);
        const bool open = message.GetEventId() == &g_kEventGameOpenBuildingRequest;
        static_cast<Posted*>(self)->m_kLines.push_back(std::string(open ? "open " : "close ") +
                                                      (building ? building->GetName().CStr() : "?"));
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> lines;
        lines.swap(m_kLines);
        return lines;
    }
    std::vector<std::string> m_kLines;
};

class PersonsContextTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        ZrStartObjectModelForTests();
        ZrGomapMessageManager::Get().Clear();
        m_kLevel = new ZrLevel();
        m_kCamera = new ZrCamera();
        ASSERT_TRUE(m_kCamera->AttachToActivity(m_kLevel->GetMainActivity()));
        m_kLevel->SetActiveCamera(m_kCamera.Get());
        m_kOrbit = new ZrGroundOrbitCameraController();
        ASSERT_TRUE(m_kCamera->AttachComponent(m_kOrbit.Get()));
        ASSERT_TRUE(m_kCamera->SetActiveController(m_kOrbit.Get()));
        m_kContext = new ZrPersonsContextComponent();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kContext.Get()));
        m_kPerson = MakeAgent("Coach", true);
        Subscribe(true);
    }
    void TearDown() override
    {
        Subscribe(false);
        m_kLevel->DetachAllComponents(false);
        m_kCamera->DetachAllComponents(false);
        m_kCamera->DetachFromActivity(false);
        for (const ZrRefPtr<ZrBuildingEntity>& building : m_kBuildings)
            building->DetachFromActivity(false);
        ZrGomapMessageManager::Get().Clear();
    }
    void Subscribe(bool on)
    {
        ZrEventsManager* events = ZrEventsManager::Instance();
        const ZrEventDelegate highlight{&m_kPosted, &Posted::OnHighlight};
        const ZrEventDelegate building{&m_kPosted, &Posted::OnBuilding};
        for (ZrEventId* id : {&g_kEventGameHighlightEffectRequest, &g_kEventGameHighlightEffectRemoval}) {
            if (on)
                events->Subscribe(id, highlight);
            else
                events->Unsubscribe(id, highlight);
        }
        for (ZrEventId* id : {&g_kEventGameOpenBuildingRequest, &g_kEventGameCloseBuildingRequest}) {
            if (on)
                events->Subscribe(id, building);
            else
                events->Unsubscribe(id, building);
        }
        events->ApplyPendingSubscriptions();
    }
    static ZrRefPtr<ZrAiAgentEntity> MakeAgent(const char* name, bool planner)
    {
        ZrRefPtr<ZrAiAgentEntity> agent(new ZrAiAgentEntity());
        agent->SetName(ZrString8(name));
        if (planner) {
            EXPECT_TRUE(agent->AttachComponent(ZrRefPtr<ZrGomapComponent>(new ZrGomapComponent()).Get()));
        }
        return agent;
    }
    // A building the level knows by its name.
    ZrBuildingEntity* AddBuilding(const char* name)
    {
        ZrRefPtr<ZrBuildingEntity> building(new ZrBuildingEntity());
        building->SetSceneObject(new ZrBuildingModel());
        building->SetName(ZrString8(name));
        EXPECT_TRUE(building->AttachToActivity(m_kLevel->GetMainActivity()));
        m_kBuildings.push_back(building);
        return building.Get();
    }
    void Step()
    {
        m_kContext->Update(m_kUpdate);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    void PlaceAt(ZrObject* place)
    {
        ZrPlaceComponent* component = ZrPlaceComponent::GetOrCreateComponent(m_kPerson.Get());
        ASSERT_NE(component, nullptr);
        if (place)
            component->SetPlace(place);
        else
            component->UnsetPlace();
    }
    using Lines = std::vector<std::string>;

    ZrTestEventsScope m_kEvents;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrCamera> m_kCamera;
    ZrRefPtr<ZrGroundOrbitCameraController> m_kOrbit;
    ZrRefPtr<ZrPersonsContextComponent> m_kContext;
    ZrRefPtr<ZrAiAgentEntity> m_kPerson;
    std::vector<ZrRefPtr<ZrBuildingEntity>> m_kBuildings;
    Posted m_kPosted;
    ZrUpdateContext m_kUpdate;
};
} // namespace

// Nobody, a person without a planner and a camera without the orbit controller are refused, leaving the old person;
// an accepted person hears that the camera follows him, is followed and glows when asked.
TEST_F(PersonsContextTest, OnlyAPersonWithAPlannerBecomesTheFollowedContextPerson)
{
    EXPECT_FALSE(m_kContext->SetContextPerson(nullptr, true));
    const ZrRefPtr<ZrAiAgentEntity> stranger = MakeAgent("Stranger", false);
    EXPECT_FALSE(m_kContext->SetContextPerson(stranger.Get(), true));
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), nullptr);

    ASSERT_TRUE(m_kContext->SetContextPerson(m_kPerson.Get(), true));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), m_kPerson.Get());
    EXPECT_EQ(m_kOrbit->GetTarget(), m_kPerson.Get());
    EXPECT_EQ(ZrGomapMessageManager::Get().CountSent(ZrLabel8("CameraRequestsFollow"), m_kPerson.Get()), 1u);
    EXPECT_EQ(m_kPosted.Take(), (Lines{"+6"}));

    // Another person without the highlight: the first loses his.
    const ZrRefPtr<ZrAiAgentEntity> kitman = MakeAgent("Kitman", true);
    ASSERT_TRUE(m_kContext->SetContextPerson(kitman.Get(), false));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kPosted.Take(), (Lines{"-6"}));
    EXPECT_EQ(m_kOrbit->GetTarget(), kitman.Get());

    // A toast names the person alone, by the method's script name: followed without the highlight.
    ZrRttiArg arg;
    arg.Set<ZrObject*>(ZrRttiType<ZrObject*>::Get(), m_kPerson.Get());
    ZrRttiArg answer;
    ASSERT_TRUE(ZrToastAction::CallMethod(m_kContext.Get(), "SetContextPerson", &arg, 1, &answer));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), m_kPerson.Get());
    EXPECT_EQ(m_kPosted.Take(), (Lines{"-6"})) << "only the previous person's glow goes";
    ASSERT_TRUE(m_kContext->SetContextPerson(kitman.Get(), false));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    m_kPosted.Take();

    ASSERT_TRUE(m_kCamera->SetActiveController(nullptr));
    m_kCamera->DetachComponent(m_kOrbit.Get());
    EXPECT_FALSE(m_kContext->SetContextPerson(m_kPerson.Get(), true));
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), kitman.Get());
}

// Walking from the gym straight into the bar opens the bar without closing the gym; a place that is no building
// changes nothing; having no place closes the building he was in, once.
TEST_F(PersonsContextTest, EachBuildingThePersonEntersIsAskedToOpenAndTheLastOneClosesWhenHeLeaves)
{
    ZrBuildingEntity* gym = AddBuilding("Gym");
    ZrBuildingEntity* bar = AddBuilding("Bar");
    const ZrRefPtr<ZrEntity> bench(new ZrEntity());
    ASSERT_TRUE(m_kContext->SetContextPerson(m_kPerson.Get(), false));
    struct Row
    {
        ZrObject* m_pPlace;
        Lines m_kPosted;
    };
    const Row rows[] = {
        {nullptr, {}},
        {gym, {"open Gym"}},
        {gym, {}},
        {bar, {"open Bar"}},
        {bench.Get(), {}},
        {nullptr, {"close Bar"}},
        {nullptr, {}},
    };
    u32 index = 0;
    for (const Row& row : rows) {
        PlaceAt(row.m_pPlace);
        Step();
        EXPECT_EQ(m_kPosted.Take(), row.m_kPosted) << "row " << index;
        ++index;
    }
    // Clearing the context leaves the building too.
    PlaceAt(gym);
    Step();
    m_kPosted.Take();
    EXPECT_EQ(m_kContext->GetCurrentBuildingLabel().m_uValue, gym->GetLabel().m_uValue);
    EXPECT_TRUE(m_kContext->ClearContextPerson());
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kPosted.Take(), (Lines{"close Gym", "-6"}));
    EXPECT_EQ(m_kOrbit->GetTarget(), nullptr);
    PlaceAt(nullptr);
}

// When the orbit camera follows someone else, the next update ends the context and removes the highlight.
TEST_F(PersonsContextTest, ACameraFollowingSomeoneElseEndsTheContext)
{
    ASSERT_TRUE(m_kContext->SetContextPerson(m_kPerson.Get(), true));
    Step();
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), m_kPerson.Get());
    m_kPosted.Take();
    const ZrRefPtr<ZrAiAgentEntity> other = MakeAgent("Other", true);
    m_kOrbit->SetTarget(other.Get());
    Step();
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), nullptr);
    EXPECT_EQ(m_kPosted.Take(), (Lines{"-6"}));
    EXPECT_EQ(m_kOrbit->GetTarget(), other.Get()) << "the camera goes on with its own target";
}

// A person the drag and drop holds cannot become the context person, and lifting the context person ends the context.
TEST_F(PersonsContextTest, TheDragAndDropKeepsAndTakesPeopleOutOfTheContext)
{
    const u32 savedSlots = g_uUintMaxNumDragEntities;
    g_uUintMaxNumDragEntities = 2;
    ZrRefPtr<ZrDragAndDropComponent> drag(new ZrDragAndDropComponent());
    ASSERT_TRUE(m_kLevel->AttachComponent(drag.Get()));
    drag->OnActivate();
    const ZrRefPtr<ZrAiAgentEntity> waiting = MakeAgent("Waiting", true);
    drag->AddCandidate(waiting.Get());
    EXPECT_FALSE(m_kContext->SetContextPerson(waiting.Get(), true));
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), nullptr);

    ASSERT_TRUE(m_kContext->SetContextPerson(m_kPerson.Get(), true));
    ZrGomapMessageManager::Get().SetPlanner(
        m_kPerson.Get(),
        [](void*, const ZrGomapMessageManager::Message& message, std::vector<ZrGomapMessageManager::Attribute>* out) {
            if (message.m_kMessage.m_uValue == ZrLabel8("SelectedForDragging").m_uValue)
                out->push_back(ZrGomapMessageManager::MakeFloatAttribute(ZrLabel8("Success"), 1.0f));
        },
        nullptr);
    drag->AddCandidate(m_kPerson.Get());
    drag->Step(0.0f);
    ASSERT_TRUE(drag->IsDragging());
    EXPECT_EQ(m_kContext->GetCurrentContextPerson(), nullptr);
    EXPECT_EQ(m_kOrbit->GetTarget(), nullptr);
    ZrGomapMessageManager::Get().SetPlanner(m_kPerson.Get(), nullptr, nullptr);
    drag->OnDeactivate(false);
    g_uUintMaxNumDragEntities = savedSlots;
}

// With the character label on, the context player's label shows over him, kept, and goes when the context is
// cleared; with it off he gets none.
TEST_F(PersonsContextTest, TheContextPlayersCharacterLabelShowsWhileHeIsTheContextWhenTheSettingIsOn)
{
    using Icons = ZrGuiInterfacePlayerIcons;
    ZrRefPtr<Icons> icons(new Icons());
    ZrRefPtr<ZrPlayerBaseEntity> player(new ZrPlayerBaseEntity());
    player->SetName(ZrString8("Striker"));
    ASSERT_TRUE(player->AttachComponent(ZrRefPtr<ZrGomapComponent>(new ZrGomapComponent()).Get()));
    player->SetExclamationMarkInterface(icons.Get());
    const auto labelOf = [&]() -> const ZrPlayerIconEntity* {
        const Icons::PlayerIconsData* data = icons->FindData(player.Get());
        return data ? data->m_aIcons[Icons::SLOT_LABEL].Get() : nullptr;
    };

    ASSERT_FALSE(g_bGameEnableCharacterLabel);
    ASSERT_TRUE(m_kContext->SetContextPerson(player.Get(), false));
    EXPECT_EQ(labelOf(), nullptr) << "no label while the setting is off";
    ASSERT_TRUE(m_kContext->ClearContextPerson());

    g_bGameEnableCharacterLabel = true;
    ASSERT_TRUE(m_kContext->SetContextPerson(player.Get(), false));
    const ZrPlayerIconEntity* label = labelOf();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->IsActive());
    EXPECT_TRUE(label->IsPersistent());
    // A person who is no player gets none, and the player's goes with the context.
    ASSERT_TRUE(m_kContext->SetContextPerson(m_kPerson.Get(), false));
    EXPECT_EQ(icons->FindData(m_kPerson.Get()), nullptr);
    EXPECT_FALSE(labelOf()->IsActive());
    ASSERT_TRUE(m_kContext->SetContextPerson(player.Get(), false));
    EXPECT_TRUE(labelOf()->IsActive());
    ASSERT_TRUE(m_kContext->ClearContextPerson());
    EXPECT_FALSE(labelOf()->IsActive());
    g_bGameEnableCharacterLabel = false;
    player->SetExclamationMarkInterface(nullptr);
    player->DetachAllComponents(false);
}
