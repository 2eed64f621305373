// ZrGameDirector_test: the directors' least forms: the game director's groups, activation and its delegates, and
// the phase director's day type, day counts and end of day.
#include "game/flow/ZrGameDirector.h"

#include "ai/ZrAiAgentEntity.h"
#include "ai/ZrEntitySpawner.h"
#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "match/ZrGameEvents.h"
#include "scene/ZrActivity.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/screens/ZrLevelScreen.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrScriptObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestUserClub.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
void CountEntity(void* object, void* entity, void*)
{
    static_cast<std::vector<void*>*>(object)->push_back(entity);
}

void Record(void* object, const ZrEventMessage& message)
{
    static_cast<std::vector<const ZrEventId*>*>(object)->push_back(message.GetEventId());
}

ZrRefPtr<ZrEntity> Named(const char* name)
{
    ZrRefPtr<ZrEntity> entity(new ZrEntity());
    entity->SetName(ZrString8(name));
    return entity;
}
} // namespace

TEST(ZrGameDirector, GroupsActivationAndItsDelegates)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    EXPECT_EQ(ZrGameDirector::FindInLevel(level.Get()), director.Get());
    EXPECT_STREQ(director->GetName().CStr(), "GameDirector");

    std::vector<void*> activated, deactivated;
    director->m_kOnEntityActivated.Add(ZrDelegate(&activated, &CountEntity));
    director->m_kOnEntityDeactivated.Add(ZrDelegate(&deactivated, &CountEntity));
    ZrRefPtr<ZrEntity> first = Named("First"), second = Named("Second"), coach = Named("Coach");
    ASSERT_TRUE(director->RegisterEntity(first.Get(), {ZrLabel8("Players"), ZrLabel8("UserSquad")}));
    ASSERT_TRUE(director->RegisterEntity(second.Get(), {ZrLabel8("Players")}));
    ASSERT_TRUE(director->RegisterEntity(coach.Get(), {ZrLabel8("Staff")}));
    EXPECT_FALSE(director->RegisterEntity(Named("First").Get(), {}));

    std::vector<ZrEntity*> players;
    director->GetEntitiesByGroup(ZrLabel8("Players"), players);
    EXPECT_TRUE(players.empty());
    director->GetEntitiesInGroup(ZrLabel8("Players"), players, true);
    EXPECT_EQ(players.size(), 2u);

    // Activating twice tells the listeners once.
    director->ActivateEntity(first.Get(), true);
    director->ActivateEntity(first.Get(), true);
    director->ActivateEntity(coach.Get(), false);
    EXPECT_EQ(activated.size(), 2u);
    players.clear();
    director->GetEntitiesByGroup(ZrLabel8("Players"), players);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0], first.Get());

    director->DeactivateEntity(first.Get());
    ASSERT_EQ(deactivated.size(), 1u);
    EXPECT_EQ(deactivated[0], first.Get());
    EXPECT_FALSE(first->IsRunning());
    EXPECT_FALSE(director->IsActive(first.Get()));
    EXPECT_EQ(director->GetEntity(first->GetLabel()), first.Get());
    // Deactivating an entity that is not active logs and changes nothing.
    const u32 start = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    director->DeactivateEntity(second.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Error deactivating an entity"), 1u);
    EXPECT_EQ(deactivated.size(), 1u);
    director->ActivateEntity(Named("Stranger").Get(), true);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, start, "Error activating an entity"), 1u);
    level->DetachAllComponents(false);
}

TEST(ZrPhaseDirector, DaysAreCountedAndEndWithTheirEvent)
{
    ZrStartObjectModelForTests();
    ZrTestEventsScope events;
    std::vector<const ZrEventId*> seen;
    ZrEventsManager* manager = ZrEventsManager::Instance();
    for (ZrEventId* id : {&g_kEventGameStartOfPlaygroundDay, &g_kEventGameEndOfPlaygroundDay,
                          &g_kEventGameStartOfMatchDay, &g_kEventGameEndOfMatchDay})
        manager->Subscribe(id, ZrEventDelegate{&seen, &Record});
    manager->ApplyPendingSubscriptions();

    ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
    EXPECT_TRUE(phases->IsFirstPhase());
    EXPECT_FALSE(phases->IsEndingDay());
    EXPECT_EQ(phases->GetCurrentScheduledPhase().m_uValue, ZrLabel8().m_uValue);
    // Each step is delivered before the next: the end of a day goes ahead of anything queued with it.
    phases->StartDay(ZrPhaseDirector::DAYTYPE_PLAYGROUND);
    manager->DispatchQueuedMessages();
    phases->SwitchPhase();
    manager->DispatchQueuedMessages();
    EXPECT_FALSE(phases->IsFirstPhase());
    EXPECT_TRUE(phases->IsEndingDay());
    phases->StartDay(ZrPhaseDirector::DAYTYPE_MATCH);
    EXPECT_EQ(phases->GetDayType(), ZrPhaseDirector::DAYTYPE_MATCH);
    manager->DispatchQueuedMessages();
    phases->SwitchPhase();
    EXPECT_EQ(phases->GetNumDaysByType(ZrPhaseDirector::DAYTYPE_PLAYGROUND), 1u);
    EXPECT_EQ(phases->GetNumDaysByType(ZrPhaseDirector::DAYTYPE_MATCH), 1u);
    manager->DispatchQueuedMessages();
    const std::vector<const ZrEventId*> expected = {&g_kEventGameStartOfPlaygroundDay, &g_kEventGameEndOfPlaygroundDay,
                                                    &g_kEventGameStartOfMatchDay, &g_kEventGameEndOfMatchDay};
    EXPECT_EQ(seen, expected);
    for (ZrEventId* id : {&g_kEventGameStartOfPlaygroundDay, &g_kEventGameEndOfPlaygroundDay,
                          &g_kEventGameStartOfMatchDay, &g_kEventGameEndOfMatchDay})
        manager->Unsubscribe(id, ZrEventDelegate{&seen, &Record});
    manager->ApplyPendingSubscriptions();
}

TEST(ZrGameDirector, AttachCountsDestroysAndPlaces)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrActivity> other(new ZrActivity());
    ASSERT_TRUE(level->AttachActivity(other.Get()));
    ZrRefPtr<ZrActivity> activity(level->GetMainActivity());
    ASSERT_NE(activity.Get(), nullptr);
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    EXPECT_EQ(director->GetDefaultActivity(), activity.Get());
    EXPECT_EQ(director->GetGomapBehaviourLabel(), ZrLabel8("GameDirectorBehaviour"));

    std::vector<void*> activated, deactivated;
    director->m_kOnEntityActivated.Add(ZrDelegate(&activated, &CountEntity));
    director->m_kOnEntityDeactivated.Add(ZrDelegate(&deactivated, &CountEntity));
    ZrRefPtr<ZrEntity> walker = Named("Walker");
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(walker.Get(), {ZrLabel8("Staff")}));
    u32 priority = 0;
    ASSERT_TRUE(activity->GetEntityPriority(walker.Get(), &priority));
    EXPECT_EQ(priority, 2000u);
    EXPECT_EQ(ZrGameDirector::GetClassPriority(walker.Get()), 2000u);
    // Attached entities are active at once; activating again counts nothing.
    director->ActivateEntity(walker.Get(), true);
    EXPECT_EQ(activated.size(), 1u);
    EXPECT_EQ(director->GetActiveEntitiesCount("ZrEntity"), 1);
    EXPECT_EQ(director->GetTotalEntitiesCount("ZrEntity"), 1);
    EXPECT_EQ(director->GetActiveEntitiesCount("ZrNothing"), 0);
    ASSERT_EQ(director->GetActiveEntities().size(), 1u);

    // Destroying an active entity deactivates it first; the total stays.
    director->DestroyEntity(walker.Get());
    EXPECT_EQ(deactivated.size(), 1u);
    EXPECT_EQ(director->GetEntity(walker->GetLabel()), nullptr);
    EXPECT_EQ(walker->GetActivity(), nullptr);
    EXPECT_EQ(director->GetActiveEntitiesCount("ZrEntity"), 0);
    EXPECT_EQ(director->GetTotalEntitiesCount("ZrEntity"), 1);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    director->DestroyEntity(walker.Get());
    director->DeactivateEntity(walker.Get());
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "Trying to destroy an entity which has not been created by the game director"),
              1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Error deactivating an entity"), 1u);

    // Places: unknown ones are open, closing an unknown one does nothing.
    EXPECT_TRUE(director->GetPlaceOpenState(ZrLabel8("Gym")));
    director->SetPlaceOpenState(ZrLabel8("Gym"), false);
    EXPECT_TRUE(director->GetPlaceOpenState(ZrLabel8("Gym")));
    director->RegisterPlace(ZrLabel8("Gym"), true);
    director->SetPlaceOpenState(ZrLabel8("Gym"), false);
    EXPECT_FALSE(director->GetPlaceOpenState(ZrLabel8("Gym")));
    std::vector<void*> moved;
    director->m_kOnEntityPlaceChanged.Add(ZrDelegate(&moved, &CountEntity));
    ZrRefPtr<ZrEntity> cook = Named("Cook");
    director->SetEntityPlace(cook.Get(), ZrLabel8("Gym"));
    director->SetEntityPlace(cook.Get(), ZrLabel8("Gym"));
    EXPECT_EQ(moved.size(), 1u);
    EXPECT_EQ(director->GetEntityPlace(cook.Get()), ZrLabel8("Gym"));
    EXPECT_TRUE(director->GetEntityPlace(walker.Get()).IsEmpty());
    level->DetachAllComponents(false);
    level->DetachAllActivities();
}

TEST(ZrGameDirector, PlacesShowHideAndListTheirAgentsForTheLevelScreensCamera)
{
    // The screens' classes and the engine cameras.
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrLogger::Create();
    ZrTestEventsScope events;
    ZrRefPtr<ZrLevelScreen> screen(new ZrLevelScreen());
    ASSERT_TRUE(screen->Load(nullptr));
    ZrLevel* level = screen->GetLevel();
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));
    ASSERT_EQ(director->GetLevelScreen(), screen.Get());
    // Cameras are entities whose scene object shows whether they are visible.
    ZrRefPtr<ZrEntity> cook(new ZrCamera()), guard(new ZrCamera());
    cook->SetName(ZrString8("Cook"));
    guard->SetName(ZrString8("Guard"));
    ASSERT_TRUE(cook->IsVisible());
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(cook.Get(), {}));
    ASSERT_TRUE(director->AttachEntityToDefaultActivity(guard.Get(), {}));
    director->RegisterPlace(ZrLabel8("Canteen"), false);

    // An agent entering a closed place is hidden and not followable; opening the place shows and lists it.
    director->SetEntityPlace(cook.Get(), ZrLabel8("Canteen"));
    EXPECT_FALSE(cook->IsVisible());
    EXPECT_FALSE(screen->IsFollowable(cook.Get()));
    director->SetPlaceOpenState(ZrLabel8("Canteen"), true);
    EXPECT_TRUE(cook->IsVisible());
    EXPECT_TRUE(screen->IsFollowable(cook.Get()));
    // An agent in a place never registered is left alone.
    director->SetEntityPlace(guard.Get(), ZrLabel8("Gate"));
    EXPECT_TRUE(guard->IsVisible());
    EXPECT_FALSE(screen->IsFollowable(guard.Get()));

    // Deactivating hides the agent and takes it off the camera's list.
    screen->SetFollowedEntity(cook.Get());
    director->DeactivateEntity(cook.Get());
    EXPECT_FALSE(cook->IsVisible());
    EXPECT_FALSE(screen->IsFollowable(cook.Get()));
    EXPECT_EQ(screen->GetFollowedEntity(), nullptr);

    // Moving to an activity of the level by its label; the tables stay.
    ZrRefPtr<ZrActivity> gym(new ZrActivity());
    gym->SetName(ZrString8("Gym"));
    ASSERT_TRUE(level->AttachActivity(gym.Get()));
    if (!level->GetGameplayInterpreter()->GetLevelObject(ZrLabel8("Gym")))
        level->GetGameplayInterpreter()->RegisterObject(gym.Get(), nullptr);
    director->MoveEntityToActivity(guard.Get(), ZrLabel8("Gym"));
    EXPECT_EQ(guard->GetActivity(), gym.Get());
    EXPECT_EQ(director->GetEntity(guard->GetLabel()), guard.Get());
    director->MoveEntityToActivity(guard.Get(), ZrLabel8("Nowhere"));
    EXPECT_EQ(guard->GetActivity(), gym.Get());

    std::vector<void*> entered;
    director->m_kOnPlayerEntersBuilding.Add(ZrDelegate(&entered, &CountEntity));
    director->PlayerEntersBuilding(guard.Get(), cook.Get());
    director->PlayerExitsBuilding(guard.Get(), cook.Get());
    EXPECT_EQ(entered, std::vector<void*>{guard.Get()});
    director->RemoveAllEntities();
    screen->Unload(true);
}

// Agents come from their description files through the entity factory: a file without the class, an unknown class,
// a value class and an object that is no agent give nothing; the spawners are kept by name, attached to the level,
// paused together and forgotten without leaving the level.
TEST(ZrGameDirector, AgentsFromDescriptionFilesAndSpawners)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    ZrLogger::Create();
    ZrMemoryXmlFiles files;
    files.Set(u"Cook.xml", "<stream><object class=\"ZrEntity\" name=\"Prop\"/>"
                           "<object class=\"ZrAiAgentEntity\" name=\"Agent\"/></stream>");
    files.Set(u"Prop.xml", "<stream><object class=\"ZrEntity\" name=\"Prop\"/></stream>");
    if (ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::GetInstance()->FlushCache();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));

    const struct
    {
        const char* m_pClass;
        const char16_t* m_pPath;
        bool m_bMade;
        const char* m_pError;
    } rows[] = {
        {"ZrAiAgentEntity", u"Cook.xml", true, nullptr},
        {"ZrNoSuchEntity", u"Cook.xml", false, "Cannot find a class: \"ZrNoSuchEntity\"\n"},
        {"ZrDate", u"Cook.xml", false, "Cannot find a class: \"ZrDate\"\n"},
        {"ZrAiAgentEntity", u"Prop.xml", false, "Cannot find a ZrAiAgentEntity in Prop.xml\n"},
        {"ZrEntity", u"Prop.xml", false, nullptr},
    };
    for (const auto& row : rows) {
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrAiAgentEntity> agent =
            director->CreateEntityDetached(ZrString8(row.m_pClass), ZrString8("Cook"), ZrString16(row.m_pPath));
        EXPECT_EQ(bool(agent), row.m_bMade) << row.m_pClass;
        if (agent) {
            EXPECT_STREQ(agent->GetName().CStr(), "Cook");
        }
        if (row.m_pError) {
            EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, row.m_pError), 1u) << row.m_pError;
        }
        EXPECT_EQ(director->GetEntity(ZrLabel8("Cook")), nullptr) << "a detached agent is registered nowhere";
    }
    ZrRefPtr<ZrAiAgentEntity> cook =
        director->CreateEntity(ZrString8("ZrAiAgentEntity"), ZrString8("Cook"), ZrString16(u"Cook.xml"));
    ASSERT_TRUE(cook);
    EXPECT_EQ(director->GetEntity(ZrLabel8("Cook")), cook.Get());
    EXPECT_TRUE(director->IsActive(cook.Get()));
    EXPECT_EQ(director->GetTotalEntitiesCount("ZrAiAgentEntity"), 1);

    ZrEntitySpawner* gate = director->CreateEntitySpawner(ZrString8("Gate"), ZrLabel8("SpawnBehaviour"),
                                                          ZrLabel8("SpawnSchedule"), ZrLabel8("Supporters"), 1.5f, 3.0f);
    ZrEntitySpawner* road =
        director->CreateEntitySpawner(ZrString8("Road"), ZrLabel8("SpawnBehaviour"), ZrLabel8(), ZrLabel8(""), 0, 0);
    ASSERT_TRUE(gate && road);
    EXPECT_EQ(level->GetComponentByName(ZrString8("Gate")), static_cast<ZrComponent*>(gate));
    EXPECT_EQ(gate->GetGomapBehaviourLabel(), ZrLabel8("SpawnBehaviour"));
    EXPECT_EQ(gate->GetGomapScheduleLabel(), ZrLabel8("SpawnSchedule"));
    ASSERT_EQ(gate->GetEntitySetups().size(), 1u);
    EXPECT_EQ(gate->GetEntitySetups()[0], ZrLabel8("Supporters"));
    EXPECT_FLOAT_EQ(gate->GetMinPostponeTime(), 1.5f);
    EXPECT_FLOAT_EQ(gate->GetMaxPostponeTime(), 3.0f);
    EXPECT_TRUE(road->GetEntitySetups().empty());
    EXPECT_EQ(director->GetEntitySpawner(ZrLabel8("Road")), road);
    for (bool pause : {true, false}) {
        director->PauseEntitySpawners(pause);
        EXPECT_EQ(gate->IsEnabled(), !pause);
        EXPECT_EQ(road->IsEnabled(), !pause);
    }
    director->RemoveEntitySpawners();
    EXPECT_EQ(director->GetEntitySpawner(ZrLabel8("Gate")), nullptr);
    EXPECT_EQ(level->GetComponentByName(ZrString8("Gate")), static_cast<ZrComponent*>(gate));
    director->RemoveAllEntities();
    level->DetachAll();
}

// Scripts make agents through the same two calls: the attached one is registered and active, the detached one lives
// on in the script that took it (after the director made another) until the script attaches it.
TEST(ZrGameDirector, ScriptsMakeAgentsAttachedOrDetached)
{
    ZrTestStartSceneFramework();
    ZrLibraryModule::Start(GetApplicationModule());
    ZrLogger::Create();
    ZrMemoryXmlFiles files;
    files.Set(u"Cook.xml", "<stream><object class=\"ZrAiAgentEntity\" name=\"Agent\"/></stream>");
    if (ZrXmlDocManager::GetInstance())
        ZrXmlDocManager::GetInstance()->FlushCache();
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrGameDirector> director(new ZrGameDirector());
    ASSERT_TRUE(level->AttachComponent(director.Get()));

    const char* text = "function Make(d)\n"
                       "  kept = d:CreateEntityDetached('ZrAiAgentEntity', 'Porter', 'Cook.xml')\n"
                       "  d:CreateEntity('ZrAiAgentEntity', 'Baker', 'Cook.xml')\n"
                       "  return d:GetTotalEntitiesCount('ZrAiAgentEntity')\n"
                       "end\n"
                       "function AttachKept(d)\n"
                       "  local attached = d:AttachEntityToDefaultActivity(kept)\n"
                       "  kept = nil\n"
                       "  return attached and d:GetActiveEntitiesCount('ZrAiAgentEntity') or -1\n"
                       "end\n";
    ZrRefPtr<ZrScriptObject> script(new ZrScriptObject("director test"));
    ASSERT_TRUE(script->LoadFromMemory(text, u32(std::strlen(text)), "director test"));
    ZrRttiArg arg;
    ZrGameDirector* raw = director.Get();
    ZrRttiArg::SetResult(ZrRttiType<ZrGameDirector*>::Get(), &arg, &raw);

    ZrRttiArg result;
    ASSERT_TRUE(script->CallFunction("Make", &arg, 1, ZrRttiType<i32>::Get(), &result));
    EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&result)), 1);
    ZrEntity* baker = director->GetEntity(ZrLabel8("Baker"));
    ASSERT_NE(baker, nullptr);
    EXPECT_TRUE(director->IsActive(baker));
    EXPECT_EQ(director->GetEntity(ZrLabel8("Porter")), nullptr);

    script->CollectGarbage();
    ZrRttiArg attached;
    ASSERT_TRUE(script->CallFunction("AttachKept", &arg, 1, ZrRttiType<i32>::Get(), &attached));
    EXPECT_EQ(*static_cast<i32*>(ZrRttiArg::GetData(&attached)), 2);
    ZrEntity* porter = director->GetEntity(ZrLabel8("Porter"));
    ASSERT_NE(porter, nullptr);
    EXPECT_STREQ(porter->GetName().CStr(), "Porter");
    script->CollectGarbage();
    EXPECT_EQ(director->GetEntity(ZrLabel8("Porter")), porter) << "the director holds it now";
    director->RemoveAllEntities();
    level->DetachAll();
}
