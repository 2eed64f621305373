// ZrPlaygroundTestScreen tests: on the generated world a new career builds the club grounds from the persistent
// components and reports LOADED only after the game director's initialisation; with the automatic skip the days
// pass by themselves through the application, each posting the end-of-day events and saving into the next of slots
// 0 to 2, each next day continued from the latest slot. Then the weather filter, the end of a day phase, the
// following keys and the pause key.
#include "game/screens/ZrPlaygroundTestScreen.h"

#include "app/ZrCamera.h"
#include "app/ZrGameTimer.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "game/flow/ZrGameDirector.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMesh.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrModel.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrGuiInterfaceGameEvents.h"
#include "screens/club/ZrGuiInterfaceGameHUD.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "scene/ZrSceneNames.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestHeadlessRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
const std::string kPlaygroundWorld = BTV_GAMEDATA_BUILD_DIR;
// The build tree's data folder: the level documents with the scene files they name.
const std::string kPlaygroundData = BTV_GAMEDATA_BUILD_DIR;

void RecordPlaygroundEvent(void* object, const ZrEventMessage& message)
{
    static_cast<std::vector<const ZrEventId*>*>(object)->push_back(message.GetEventId());
}

class PlaygroundScreenTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(kPlaygroundWorld);
        ZrRandomizer::SeedAll();
        // The user's club: the first active squad of a league the game plays.
        ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
        u32 squad = 0;
        for (u32 slot = 0; members && slot < members->GetRowCount() && !squad; ++slot) {
            const ZrDbRowRef row = members->GetRowAt(slot);
            const ZrDbRowRef division =
                row.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord);
            if (!division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 1 &&
                ZrDivisionsDataTable::GetGameDivision(division.m_uRecord) &&
                ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
                squad = ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord;
        }
        ASSERT_NE(squad, 0u);
        ASSERT_FALSE(ZrSquadData(squad).GetUserSquadData().IsNull());
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(kPlaygroundData), true));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")));
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{&m_kSeen, &RecordPlaygroundEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{&m_kSeen, &RecordPlaygroundEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrSettings::SetBoolUnsafe("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", false);
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    // A screen loaded inline (no task context), in LOADED or FAILED.
    static ZrRefPtr<ZrPlaygroundTestScreen> LoadScreen(i32 slot)
    {
        ZrRefPtr<ZrPlaygroundTestScreen> screen(new ZrPlaygroundTestScreen());
        screen->m_iSaveSlot = slot;
        EXPECT_TRUE(screen->BeginLoad(nullptr));
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        return screen;
    }
    static u32 Count(const std::vector<const ZrEventId*>& seen, const ZrEventId* id)
    {
        u32 n = 0;
        for (const ZrEventId* e : seen)
            n += e == id;
        return n;
    }

    static inline ZrEventId* const WATCHED[] = {&g_kEventGamePhaseSkip, &g_kEventGameEndOfPlaygroundDay,
                                                &g_kEventGamePostPhaseSkip, &g_kEventGameContinueGame,
                                                &g_kEventGameGamedirectorIntialised};
    std::vector<const ZrEventId*> m_kSeen;
};

// The application stepped headless, asked for its club-grounds screen.
class StepApp : public ZrTestStepApp
{
public:
    ZrPlaygroundTestScreen* GetPlayground() const { return FindScreen<ZrPlaygroundTestScreen>(); }
};
} // namespace

TEST_F(PlaygroundScreenTest, ANewCareerIsBuiltFromThePersistentComponentsAndLoadedAfterTheDirector)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(screen->GetLoadTrace(), (std::vector<u32>{ZrPlaygroundTestScreen::STEP_SET_UP,
                                                        ZrPlaygroundTestScreen::STEP_GAME_DIRECTOR,
                                                        ZrPlaygroundTestScreen::STEP_LOADED}));
    ZrLevel* level = screen->GetLevel();
    ASSERT_TRUE(screen->GetGameDirector());
    EXPECT_TRUE(screen->GetGameDirector()->IsInitialised());
    ASSERT_TRUE(screen->GetPhaseDirector());
    EXPECT_EQ(screen->GetPhaseDirector(), ZrPhaseDirector::FindInLevel(level));
    EXPECT_TRUE(screen->GetWeatherManager());
    for (const char* name : {"SimulationComponent", "EnergyManager", "InjuryManager", "SkillsManager", "VicesManager",
                             "PersonalityTraitsManager", "ScheduledEventManager", "TrainingExerciseManager",
                             "ChallengeManager", "TutorialTipManager", "EnvironmentUpgradeManager", "StatisticsTracker"})
        EXPECT_TRUE(level->GetComponentByName(ZrString8(name))) << name;
    // The grounds stand as the bundled upgrades' first active versions: one row per upgrade type.
    ASSERT_TRUE(ZrEnvironmentUpgradeDataTable::GetBound());
    EXPECT_EQ(ZrEnvironmentUpgradeDataTable::GetBound()->GetLiveRowCount(), 2u);
    // The level loader read the grounds' document (its directors) and, right after it, the optional components.
    for (const char* name : {"GameDirector", "AudioDirector", "ScreenTransition", "ToastManager", "PlaygroundGuiManager",
                             "DesiresIconsComponent", "HighlightEffectController", "AiAgentEntityHighlightedManager",
                             "DragAndDropComponent"})
        EXPECT_TRUE(level->GetComponentByName(ZrString8(name))) << name;
    // The lockers talk's sentence board: a model whose mesh of the same name carries the talk's movie.
    auto* board = ZrRttiKindCast<ZrModel>(level->FindEntityByName(ZrString8("Dialogue_Sentences")));
    ASSERT_NE(board, nullptr);
    EXPECT_NE(board->GetMeshByName(ZrString8("Dialogue_Sentences")), nullptr);
    ASSERT_NE(board->GetSceneGraphRoot(), nullptr);
    EXPECT_FALSE(board->GetSceneGraphRoot()->IsVisible(0x80)) << "hidden until the talk shows it";
    // The new career was saved into the first free slot.
    EXPECT_EQ(ZrSaveGameHelper::Instance()->FindSaveSlot(true), 0);
    ASSERT_TRUE(screen->BeginUnload(true));

    // The slot gives a screen in mode 1 whose clock is the saved one.
    ZrRefPtr<ZrPlaygroundTestScreen> next = LoadScreen(0);
    ASSERT_EQ(next->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_TRUE(next->GetLevel()->GetComponentByName(ZrString8("SimulationComponent")));
    ASSERT_TRUE(next->BeginUnload(true));
}

TEST_F(PlaygroundScreenTest, TheMenuKeyOpensTheInGameMenuOverAnIdleHudAndClosesItFromItsFirstPage)
{
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(screen->GetLevel()->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    const ZrRefPtr<ZrGuiInterfaceGameHUD> hud(gui->GetHud());
    ZrGuiInterfaceGameEvents* events = gui->GetGameEvents();
    ZrGuiMainMenu* menu = gui->GetInGameMenu();
    ASSERT_TRUE(hud.Get() && events && menu);
    EXPECT_FALSE(menu->IsVisible());
    // The screen listens to every button.
    for (const ZrDelegateList* list : {&hud->m_TimeFactorRequested, &hud->m_LegendRequested, &events->m_kPopupClosed,
                                       &menu->m_kLoadGameRequested, &menu->m_kResumeRequested,
                                       &menu->m_kQuitRequested, &menu->m_kMainMenuRequested})
        EXPECT_EQ(list->GetCount(), 1u);

    // Headless the HUD never completes (no movie), so the key never acts.
    EXPECT_FALSE(screen->ToggleMenu());
    hud->SetStatus(ZrGuiInterface::COMPLETED);

    u32 mouseOut = 0;
    const ZrEventDelegate counter{&mouseOut, [](void* object, const ZrEventMessage&) { ++*static_cast<u32*>(object); }};
    ZrEventsManager::Instance()->Subscribe(&g_kEventGameEventMouseOutBuilding, counter);
    for (bool pausedBefore : {false, true}) {
        screen->SetLogicPause(pausedBefore);
        ASSERT_TRUE(screen->ToggleMenu());
        EXPECT_TRUE(menu->IsVisible());
        EXPECT_TRUE(screen->IsLogicPaused());
        // Away from its first page the key is the menu's own (back) and the menu stays.
        menu->SetCurrentPage(2, 1);
        ASSERT_TRUE(screen->ToggleMenu());
        EXPECT_TRUE(menu->IsVisible());
        menu->SetCurrentPage(1, 1);
        ASSERT_TRUE(screen->ToggleMenu());
        EXPECT_FALSE(menu->IsVisible());
        EXPECT_EQ(screen->IsLogicPaused(), pausedBefore);
    }
    EXPECT_EQ(mouseOut, 2u) << "raised at once on each opening only";
    ZrEventsManager::Instance()->Unsubscribe(&g_kEventGameEventMouseOutBuilding, counter);
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();

    // The legend key acts only with the menu hidden; the buttons reach the screen.
    EXPECT_TRUE(screen->ToggleLegendFromKey());
    menu->SetVisible(true);
    EXPECT_FALSE(screen->ToggleLegendFromKey());
    // "TimeFlowButton" stops the time flowing.
    hud->OnTimeFlowClicked();
    EXPECT_TRUE(screen->IsLogicPaused());
    menu->m_kResumeRequested.Invoke0();
    EXPECT_FALSE(screen->IsLogicPaused());
    EXPECT_FALSE(menu->IsVisible());
    ASSERT_TRUE(screen->BeginUnload(true));
    EXPECT_EQ(hud->m_TimeFactorRequested.GetCount(), 0u) << "unloading lets the buttons go";
}

TEST_F(PlaygroundScreenTest, WithoutAGameDirectorOrWithoutItsPersistentDocumentTheScreenFails)
{
    // A persistent document without a loader fails the new game with the loader's line.
    ZrSettings::SetString16Unsafe("ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_PERSISTENT_LEVELCOMPONENTS_PATH",
                                  ZrString16(u"Level\\Common\\PlaygroundScreenComponents.xml"));
    ZrRefPtr<ZrPlaygroundTestScreen> screen = LoadScreen(ZrBtvScreen::NO_SAVE_SLOT);
    ZrSettings::SetString16Unsafe("ZR_LAUNCHPAD_PLAYGROUNDTESTSCREEN_PERSISTENT_LEVELCOMPONENTS_PATH",
                                  ZrString16(u"Level\\Common\\PlaygroundScreenPersistentComponents.xml"));
    EXPECT_EQ(screen->GetState(), ZrScreen::FAILED);
    EXPECT_NE(ZrTestLogText(ZrLogger::ERROR).find("Persistent loader not found in Level\\Common\\PlaygroundScreenComponents.xml"),
              std::string::npos);
    EXPECT_EQ(screen->GetLoadTrace(), (std::vector<u32>{ZrPlaygroundTestScreen::STEP_SET_UP}));
    screen->BeginUnload(true);
}

TEST_F(PlaygroundScreenTest, WithTheAutomaticSkipThreeDaysPassSavingIntoRotatingSlots)
{
    ZrSettings::SetBoolUnsafe("ZR_DEBUG_AUTOMATIC_PLAYGROUND_SKIP", true);
    // Club-grounds days only: the match days between them are simulated.
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYGROUND_SKIP_MATCHES", true);
    ZrGuiManager::Create();
    {
        StepApp app;
        app.SubscribeHandlers(true);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrUpdateContext context;
        app.Frame(context);
        app.DropRequest();
        app.LaunchNewGame();
        m_kSeen.clear();
        std::vector<i32> slots;
        std::vector<i32> modes;
        ZrPlaygroundTestScreen* current = nullptr;
        for (u32 frame = 0; frame < 3000 && slots.size() < 3; ++frame) {
            app.Frame(context);
            ZrPlaygroundTestScreen* screen = app.GetPlayground();
            if (screen && screen != current) {
                current = screen;
                modes.push_back(screen->m_iSaveSlot);
                // LOADED came only after the director's initialisation.
                EXPECT_EQ(screen->GetLoadTrace().size(), 3u);
                EXPECT_TRUE(screen->GetGameDirector() && screen->GetGameDirector()->IsInitialised());
            }
            if (Count(m_kSeen, &g_kEventGamePostPhaseSkip) > slots.size())
                slots.push_back(ZrSaveGameHelper::Instance()->FindSaveSlot(true));
        }
        ASSERT_EQ(slots.size(), 3u) << ZrTestLogText(ZrLogger::ERROR);
        // The new career saved into slot 0, then each day's end into the next slot, round the three.
        EXPECT_EQ(slots, (std::vector<i32>{1, 2, 0}));
        ASSERT_GE(modes.size(), 3u);
        EXPECT_EQ(modes[0], ZrBtvScreen::NO_SAVE_SLOT);
        EXPECT_EQ(modes[1], 1);
        EXPECT_EQ(modes[2], 2);
        for (const ZrEventId* id : {&g_kEventGamePhaseSkip, &g_kEventGameEndOfPlaygroundDay,
                                    &g_kEventGamePostPhaseSkip, &g_kEventGameContinueGame})
            EXPECT_EQ(Count(m_kSeen, id), 3u);
        app.DetachAllScreens();
        app.SubscribeHandlers(false);
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    ZrSettings::SetBoolUnsafe("ZR_GAME_PLAYGROUND_SKIP_MATCHES", false);
    ZrGuiManager::Destroy();
}

TEST_F(PlaygroundScreenTest, TheNightFilterClearsRainStormAndSnowAtNightOnly)
{
    const struct
    {
        u32 m_uWeather, m_uHour;
        bool m_bFilter;
        const char16_t* m_pFile;
    } rows[] = {
        {4, 20, true, u"Weather_ClearSky.xml"}, {4, 12, true, u"Weather_Stormy.xml"},
        {4, 20, false, u"Weather_Stormy.xml"},  {3, 3, true, u"Weather_ClearSky.xml"},
        {5, 19, true, u"Weather_ClearSky.xml"}, {2, 23, true, u"Weather_Foggy.xml"},
        {5, 18, true, u"Weather_Snowy.xml"},    {3, 6, true, u"Weather_Rainy.xml"},
    };
    for (const auto& row : rows) {
        const u32 weather = ZrPlaygroundTestScreen::FilterWeather(row.m_uWeather, row.m_uHour, row.m_bFilter);
        const ZrBtvScreen::LevelRequest request = ZrBtvScreen::MakeLevelRequest(
            ZrBtvScreen::SquadLook(), "ZrPlaygroundTestScreen", 1, 0, weather, 0, row.m_uHour);
        std::u16string file;
        for (const auto& [key, value] : request.m_kParameters)
            if (key == "WeatherFile")
                file = value.CStr();
        EXPECT_EQ(file, std::u16string(row.m_pFile)) << row.m_uWeather << " at " << row.m_uHour;
    }
}

TEST_F(PlaygroundScreenTest, TheEndOfADayPhaseDropsTheDailyViolationsOfAWeekAgo)
{
    ZrDataTable* daily = ZrPlayerDailyViolationsDataTable::GetBound();
    ASSERT_TRUE(daily);
    daily->DeleteAll();
    const struct
    {
        ZrDate m_kDate;
        u8 m_uDeleted;
    } rows[] = {
        {ZrDate(2013, 9, 20, 18, 0, 0), 13},
        // After a month of 31 days: the 3rd of September drops the 27th of August.
        {ZrDate(2013, 9, 3, 8, 0, 0), 27},
        // After February 2013: the 3rd of March drops the 24th.
        {ZrDate(2013, 3, 3, 8, 0, 0), 24},
    };
    for (const auto& row : rows) {
        for (u8 day : {u8(1), u8(13), u8(24), u8(27), u8(13), u8(28)}) {
            const ZrDbRowRef created = daily->CreateRow();
            ZrPlayerDailyViolationsDataTable::SetDay(created.m_uRecord, day);
        }
        const u32 rowsBefore = daily->GetLiveRowCount();
        const u32 matching = row.m_uDeleted == 13 ? 2 : 1;
        EXPECT_EQ(ZrPlaygroundTestScreen::DeleteDailyViolationsBefore(row.m_kDate), matching);
        EXPECT_EQ(daily->GetLiveRowCount(), rowsBefore - matching);
        struct Left
        {
            u8 m_uDay;
            u32 m_uCount;
        } left{row.m_uDeleted, 0};
        daily->ForEachRow(
            [](const ZrDbRowRef& r, void* user) {
                auto* l = static_cast<Left*>(user);
                l->m_uCount += ZrPlayerDailyViolationsDataTable::GetDay(r.m_uRecord) == l->m_uDay;
                return true;
            },
            &left);
        EXPECT_EQ(left.m_uCount, 0u) << int(row.m_uDeleted);
        daily->DeleteAll();
    }
}

TEST_F(PlaygroundScreenTest, FollowingKeysJumpByInitialAndTheSelectedFollowedEntityStopsBeingFollowed)
{
    // Following goes through the level's active camera: bare levels with one each.
    std::vector<ZrRefPtr<ZrCamera>> cameras;
    const auto withCamera = [&cameras](ZrPlaygroundTestScreen* screen) {
        EXPECT_TRUE(screen->ZrLevelScreen::Load(nullptr));
        cameras.emplace_back(new ZrCamera());
        screen->GetLevel()->SetActiveCamera(cameras.back().Get());
    };
    ZrRefPtr<ZrPlaygroundTestScreen> screen(new ZrPlaygroundTestScreen());
    withCamera(screen.Get());
    std::vector<ZrRefPtr<ZrEntity>> people;
    for (const char* name : {"Alex", "Anna", "Bert", "Carl"}) {
        people.emplace_back(new ZrEntity());
        people.back()->SetName(ZrString8(name));
        screen->AddFollowableEntity(people.back().Get(), false);
    }
    const struct
    {
        u32 m_uKey;
        const char* m_pExpected;
    } rows[] = {
        {ZrPlaygroundTestScreen::KEY_FOLLOW_NEXT_ENTITY_INITIAL, "Bert"},
        {ZrPlaygroundTestScreen::KEY_FOLLOW_PREV_ENTITY_INITIAL, "Carl"},
    };
    for (const auto& row : rows) {
        screen->SetFollowedEntity(people[0].Get());
        screen->FireTestKey(row.m_uKey);
        ASSERT_TRUE(screen->GetFollowedEntity());
        EXPECT_EQ(std::string(screen->GetFollowedEntity()->GetName().CStr()), row.m_pExpected);
    }
    // With only names of one initial the steps come back and Alex stays followed.
    ZrRefPtr<ZrPlaygroundTestScreen> small(new ZrPlaygroundTestScreen());
    withCamera(small.Get());
    small->AddFollowableEntity(people[0].Get(), false);
    small->AddFollowableEntity(people[1].Get(), false);
    small->SetFollowedEntity(people[0].Get());
    small->FireTestKey(ZrPlaygroundTestScreen::KEY_FOLLOW_NEXT_ENTITY_INITIAL);
    EXPECT_EQ(small->GetFollowedEntity(), people[0].Get());

    // Selecting another entity changes nothing; selecting the followed one stops the following, the list stays.
    screen->SetFollowedEntity(people[2].Get());
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    for (ZrEntity* selected : {people[3].Get(), people[2].Get()}) {
        ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameDragAndDropEntitySelected, selected));
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    EXPECT_EQ(screen->GetFollowedEntity(), nullptr);
    EXPECT_TRUE(screen->IsFollowable(people[2].Get()));
    EXPECT_EQ(screen->GetFollowableCount(), 4u);

    // The pause key twice returns to the previous pause.
    for (bool before : {false, true}) {
        screen->SetLogicPause(before);
        screen->FireTestKey(ZrPlaygroundTestScreen::KEY_TOGGLE_PAUSE);
        EXPECT_EQ(screen->IsLogicPaused(), !before);
        screen->FireTestKey(ZrPlaygroundTestScreen::KEY_TOGGLE_PAUSE);
        EXPECT_EQ(screen->IsLogicPaused(), before);
    }
    small->ZrLevelScreen::Unload(true);
    screen->ZrLevelScreen::Unload(true);
}
