// ZrPresentationScreen tests: the two ready jobs mark the screen loaded once in either order; a new career's
// presentation bakes the squad's pictures into its slot, toggles the slide show off, on, off, and leaving it starts
// the new career (after the switch that brought it, when asked during its last steps), while a new-players
// presentation continues the game; a market day's save holds the pictures of the players bought that day.
#include "game/screens/ZrPresentationScreen.h"

#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/managers/ZrTimeManagementComponent.h"
#include "club/season/ZrSimulationComponent.h"
#include "core/ZrDate.h"
#include "core/ZrPath.h"
#include "core/ZrPerfTimer.h"
#include "core/ZrTaskScheduler.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserPlayerData.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/flow/ZrPhaseDirector.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrPlayersPresentationComponent.h"
#include "game/screens/ZrBtvScreen.h"
#include "gui/ZrGuiCursor.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "match/ZrGameEvents.h"
#include "render/baking/ZrTextureUtils.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrTaskContext.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPlayersPresentationExporter.h"
#include "screens/club/ZrPlayersPresentationOverlay.h"
#include "season/ZrPlayerTransfer.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestOtherClubPlayer.h"
#include "tests/ZrTestServiceScope.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const std::string kPresentationWorld = BTV_GAMEDATA_BUILD_DIR;

struct PostedEvent
{
    const ZrEventId* m_pEvent;
    u32 m_uParameter;
};

void RecordPresentationEvent(void* object, const ZrEventMessage& message)
{
    static_cast<std::vector<PostedEvent>*>(object)->push_back({message.GetEventId(), message.GetParameter()});
}

// The application past its welcome, idle, or in the last steps of the switch that brought a screen; with the
// handlers that turn the presentation's leaving into the next screen's request.
class ZrTestSwitchingBtvApp : public ZrBtvApp
{
public:
    ZrTestSwitchingBtvApp() { m_eSwitchState = SWITCH_STATE_IDLE; }
    using ZrBtvApp::SubscribeHandlers;
    void FinishSwitchTo(ZrScreen* screen, i32 steps)
    {
        m_kRequestedScreen = screen;
        m_iSwitchCountdown = steps;
        m_eSwitchState = SWITCH_STATE_FINISH;
    }
};

class ZrPresentationScreenTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        // The exporters save the pictures through the texture utilities.
        ZrTextureUtils::Create();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTestLoadBuildWorld(kPresentationWorld);
        ZrGuiManager::Create();
        m_pApp = new ZrTestSwitchingBtvApp();
        m_pApp->ResetCaches();
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Subscribe(id, ZrEventDelegate{&m_kPosted, &RecordPresentationEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    void TearDown() override
    {
        ZrTextureUtils::Destroy();
        for (ZrEventId* id : WATCHED)
            ZrEventsManager::Instance()->Unsubscribe(id, ZrEventDelegate{&m_kPosted, &RecordPresentationEvent});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        delete m_pApp;
        ZrGuiManager::Destroy();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    void Dispatch()
    {
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    u32 Count(const ZrEventId* event) const
    {
        u32 count = 0;
        for (const PostedEvent& posted : m_kPosted)
            count += posted.m_pEvent == event;
        return count;
    }

    static inline ZrEventId* const WATCHED[] = {&g_kEventGamePresentationSlideShow, &g_kEventGameLaunchNewgame,
                                                &g_kEventGameContinueGame, &g_kEventGamePresentationStart,
                                                &g_kEventGamePresentationVoiceover, &g_kEventGamePresentationPrevPlayer,
                                                &g_kEventGamePresentationNextPlayer};
    ZrTestSwitchingBtvApp* m_pApp = nullptr;
    std::vector<PostedEvent> m_kPosted;
};
} // namespace

TEST_F(ZrPresentationScreenTest, TheReadyJobsInEitherOrderLoadTheScreenOnce)
{
    for (bool bakedFirst : {false, true}) {
        ZrRefPtr<ZrPresentationScreen> screen(new ZrPresentationScreen());
        screen->SetState(ZrScreen::LOADING);
        if (bakedFirst)
            screen->BakingDoneJob();
        else
            screen->FirstReadyJob();
        EXPECT_EQ(screen->GetState(), ZrScreen::LOADING) << bakedFirst;
        if (bakedFirst)
            screen->FirstReadyJob();
        else
            screen->BakingDoneJob();
        EXPECT_EQ(screen->GetState(), ZrScreen::LOADED) << bakedFirst;
        EXPECT_EQ(screen->GetReadyFlags(), ZrPresentationScreen::READY_LOADED | ZrPresentationScreen::READY_BAKED);
        // A repeated job does not load it again.
        screen->SetState(ZrScreen::RUNNING);
        screen->FirstReadyJob();
        EXPECT_EQ(screen->GetState(), ZrScreen::RUNNING);
    }
}

TEST_F(ZrPresentationScreenTest, ANewCareerPresentationBakesForTheSlotTogglesTheSlideShowAndStartsTheCareer)
{
    const ZrDbRowRef squad = m_pApp->GetUserCurrentSquad();
    ASSERT_FALSE(squad.IsEmpty());
    ZrSaveGameHelper::Instance()->PrepareNewCareerSlot();
    const i32 slot = ZrSaveGameHelper::Instance()->GetCurrentSlot();
    ASSERT_NE(slot, ZrSaveGameHelper::NO_SLOT);

    ZrRefPtr<ZrPresentationScreen> screen(new ZrPresentationScreen());
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    // Loading until the interface manager's next update has opened the overlay and the cursor.
    ZrGuiManager* gui = ZrGuiManager::Get();
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADING);
    // The first update completes them, the next pass finds the queue completed and empties it.
    gui->Update(nullptr);
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADING);
    gui->Update(nullptr);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
    ZrPlayersPresentationComponent* presentation = screen->GetPresentation();
    ASSERT_NE(presentation, nullptr);
    ASSERT_FALSE(presentation->GetPlayers().empty());
    // The pictures belong to the next save.
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(slot, nullptr));
    for (const ZrPlayerData& player : presentation->GetPlayers()) {
        const u32 record = player.GetPresentation();
        ASSERT_NE(record, 0u);
        ZrPath picture = ZrFileSystem::GetUserDrivePath(slot);
        picture.Append(ZrPath(ZrString16(u"P%1.DDS").Arg(ZrPlayersPresentationDataTable::GetFileIndex(record), 7, 16, u'0')));
        EXPECT_TRUE(ZrFileSystem::FileExistsOnDisk(picture)) << ZrToUtf8(picture).CStr();
    }
    EXPECT_FALSE(ZrFileSystem::IsUserDriveMounted());
    // The overlay and the mouse cursor open over the presentation.
    ASSERT_NE(screen->GetOverlay(), nullptr);
    ASSERT_NE(screen->GetCursor(), nullptr);
    EXPECT_FALSE(screen->GetCursor()->IsJoypad());
    EXPECT_TRUE(gui->IsOpen(screen->GetOverlay()));
    EXPECT_TRUE(gui->IsOpen(screen->GetCursor()));

    ASSERT_TRUE(screen->StartRunning());
    for (u32 i = 0; i < 3; ++i)
        screen->OnTrigger(ZrPresentationScreen::TRIGGER_SLIDE_SHOW);
    Dispatch();
    std::vector<u32> slides;
    for (const PostedEvent& posted : m_kPosted)
        if (posted.m_pEvent == &g_kEventGamePresentationSlideShow)
            slides.push_back(posted.m_uParameter);
    EXPECT_EQ(slides, (std::vector<u32>{0, 1, 0}));
    EXPECT_EQ(Count(&g_kEventGamePresentationStart), 1u);
    EXPECT_EQ(Count(&g_kEventGamePresentationVoiceover), 1u);
    // A step by key stops a running slide show first (left running, it moved on after the step), and a step while
    // it is stopped posts the step alone.
    screen->OnTrigger(ZrPresentationScreen::TRIGGER_SLIDE_SHOW);
    Dispatch();
    ASSERT_TRUE(presentation->IsSlideShowOn());
    for (const auto trigger : {ZrPresentationScreen::TRIGGER_PREVIOUS, ZrPresentationScreen::TRIGGER_NEXT}) {
        m_kPosted.clear();
        screen->OnTrigger(trigger);
        Dispatch();
        std::vector<const ZrEventId*> order;
        for (const PostedEvent& posted : m_kPosted)
            order.push_back(posted.m_pEvent);
        const ZrEventId* step = trigger == ZrPresentationScreen::TRIGGER_PREVIOUS ? &g_kEventGamePresentationPrevPlayer
                                                                                 : &g_kEventGamePresentationNextPlayer;
        if (trigger == ZrPresentationScreen::TRIGGER_PREVIOUS)
            EXPECT_EQ(order, (std::vector<const ZrEventId*>{&g_kEventGamePresentationSlideShow, step}));
        else
            EXPECT_EQ(order, (std::vector<const ZrEventId*>{step}));
        EXPECT_FALSE(presentation->IsSlideShowOn()) << trigger;
        EXPECT_FALSE(screen->IsSlideShowOn()) << trigger;
    }

    screen->OnTrigger(ZrPresentationScreen::TRIGGER_EXIT);
    Dispatch();
    Dispatch();
    EXPECT_EQ(Count(&g_kEventGameLaunchNewgame), 1u);
    EXPECT_EQ(Count(&g_kEventGameContinueGame), 0u);
    EXPECT_EQ(screen->GetOverlay(), nullptr) << "leaving closes the overlay";
    EXPECT_EQ(gui->FindInterface(ZrPlayersPresentationOverlay::GetStaticRtti()), nullptr);
    EXPECT_TRUE(screen->BeginUnload(false));
    EXPECT_EQ(screen->GetCursor(), nullptr);
    EXPECT_EQ(gui->GetOpenCount(), 0u);
}

TEST_F(ZrPresentationScreenTest, LeavingANewPlayersPresentationContinuesTheGame)
{
    ZrRefPtr<ZrPresentationScreen> screen(new ZrPresentationScreen());
    screen->SetPresentation(1, false);
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ZrGuiManager::Get()->Update(nullptr);
    ZrGuiManager::Get()->Update(nullptr);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
    // No player of the squad carries the newcomer's flag: the presentation only warns.
    EXPECT_FALSE(screen->IsSlideShowOn());
    EXPECT_EQ(screen->GetPresentation()->GetCurrentIndex(), ZrPlayersPresentationComponent::NO_PLAYER);
    ASSERT_TRUE(screen->StartRunning());
    screen->OnTrigger(ZrPresentationScreen::TRIGGER_EXIT);
    Dispatch();
    Dispatch();
    EXPECT_EQ(Count(&g_kEventGameContinueGame), 1u);
    EXPECT_EQ(Count(&g_kEventGameLaunchNewgame), 0u);
    EXPECT_EQ(Count(&g_kEventGamePresentationVoiceover), 0u);
    EXPECT_TRUE(screen->BeginUnload(false));
}

// Escape in the last steps of the switch that brought the presentation (many seconds on a slow machine, while the
// first player's scene still loads): the bar goes at once and the career starts as soon as the switch has ended,
// once however often the key was pressed; the application refused the request made during the switch, and the
// presentation stayed.
TEST_F(ZrPresentationScreenTest, AnExitDuringTheSwitchsLastStepsStartsTheCareerWhenTheSwitchEnds)
{
    ZrSaveGameHelper::Instance()->PrepareNewCareerSlot();
    ZrRefPtr<ZrPresentationScreen> screen(new ZrPresentationScreen());
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ZrGuiManager::Get()->Update(nullptr);
    ZrGuiManager::Get()->Update(nullptr);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
    ASSERT_TRUE(screen->StartRunning());
    m_pApp->SubscribeHandlers(true);
    Dispatch();
    m_pApp->FinishSwitchTo(screen.Get(), 3);

    screen->OnTrigger(ZrPresentationScreen::TRIGGER_EXIT);
    Dispatch();
    EXPECT_EQ(screen->GetOverlay(), nullptr) << "the bar goes at once";
    EXPECT_TRUE(screen->IsExitPending());
    screen->OnTrigger(ZrPresentationScreen::TRIGGER_EXIT);
    Dispatch();
    EXPECT_EQ(Count(&g_kEventGameLaunchNewgame), 0u) << "no request while the switch runs";

    ZrUpdateContext context;
    for (u32 step = 0; step < 10 && m_pApp->GetSwitchState() != ZrBtvApp::SWITCH_STATE_REQUESTED; ++step) {
        m_pApp->UpdateScreenSwitch();
        screen->Update(context);
        Dispatch();
    }
    EXPECT_EQ(m_pApp->GetSwitchState(), ZrBtvApp::SWITCH_STATE_REQUESTED);
    ZrScreen* next = m_pApp->GetRequestedScreen();
    ASSERT_NE(next, nullptr);
    EXPECT_STREQ(next->GetRtti()->GetTypeName(), "ZrPlaygroundTestScreen");
    EXPECT_EQ(Count(&g_kEventGameLaunchNewgame), 1u);
    EXPECT_FALSE(screen->IsExitPending());

    m_pApp->SubscribeHandlers(false);
    Dispatch();
    EXPECT_TRUE(screen->BeginUnload(false));
}

// The market marks the user's purchases bought and not yet viewed: the new players' presentation shows them, and
// only them, as it opens (it showed nobody while only a notice flag nothing sets counted).
TEST_F(ZrPresentationScreenTest, ANewPlayersPresentationShowsThePlayersTheMarketBought)
{
    std::vector<ZrPlayerData> squad;
    ZrSquadData(m_pApp->GetUserCurrentSquad().m_uRecord).GetPlayers(squad);
    ASSERT_GE(squad.size(), 5u);
    for (const ZrPlayerData& player : squad)
        if (player.GetUserPlayerRecord())
            ZrUserPlayersDataTable::SetJustBoughtNotViewed(player.GetUserPlayerRecord(), false);
    const u32 bought[] = {2, 4};
    for (u32 i : bought)
        ZrUserPlayersDataTable::SetJustBoughtNotViewed(squad[i].GetUserPlayerData().GetRecord(), true);

    ZrRefPtr<ZrPresentationScreen> screen(new ZrPresentationScreen());
    screen->SetPresentation(1, false);
    ASSERT_TRUE(screen->BeginLoad(nullptr));
    ZrGuiManager::Get()->Update(nullptr);
    ZrGuiManager::Get()->Update(nullptr);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
    ZrPlayersPresentationComponent* presentation = screen->GetPresentation();
    EXPECT_TRUE(screen->IsSlideShowOn());
    EXPECT_EQ(presentation->GetCurrentIndex(), 2);
    EXPECT_EQ(presentation->NextIndex(2, 1), 4);
    EXPECT_EQ(presentation->NextIndex(4, 1), ZrPlayersPresentationComponent::NO_PLAYER);
    EXPECT_EQ(presentation->PrevIndex(2, 1), ZrPlayersPresentationComponent::NO_PLAYER);
    for (u32 i : bought)
        ZrUserPlayersDataTable::SetJustBoughtNotViewed(squad[i].GetUserPlayerRecord(), false);
    EXPECT_TRUE(screen->BeginUnload(false));
}

// With the task system: the squad's pictures are asked for by the load itself, on the thread that loads the screen,
// before any job of the load runs (the load's workflow is held open here, so no worker has run its set-up); a squad
// asked for from the set-up job on a worker met the main thread's drawing of its first picture in the scene baker,
// which nothing guards. Once the workflow runs, the set-up job attaches that same component and asks for nothing.
TEST_F(ZrPresentationScreenTest, ThePicturesAreAskedForOnTheLoadingThreadBeforeAnyLoadJobRuns)
{
    ZrTestWorkersScope workers;
    ASSERT_TRUE(workers.Start());
    ZrTaskScheduler* scheduler = ZrTaskScheduler::Get();
    ASSERT_NE(scheduler, nullptr);
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    saves->PrepareNewCareerSlot();
    ASSERT_TRUE(saves->PrepareHeldPictures().IsValid());
    ZrPlayersPresentationBakingManager* baking = ZrPlayersPresentationBakingManager::Instance();
    ASSERT_NE(baking, nullptr);
    baking->ClearPendingBakes();
    const u32 clears = baking->GetClearCount();
    std::vector<ZrPlayerData> squad;
    ZrSquadData(m_pApp->GetUserCurrentSquad().m_uRecord).GetPlayers(squad);
    ASSERT_GE(squad.size(), 2u);
    for (const ZrPlayerData& player : squad)
        if (player.GetUserPlayerRecord())
            ZrUserPlayersDataTable::SetJustBoughtNotViewed(player.GetUserPlayerRecord(), false);
    ZrUserPlayersDataTable::SetJustBoughtNotViewed(squad[1].GetUserPlayerData().GetRecord(), true);

    ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
    ASSERT_NE(context->BeginWorkflow(), nullptr);
    ZrRefPtr<ZrPresentationScreen> screen(new ZrPresentationScreen());
    screen->SetPresentation(1, false);
    ASSERT_TRUE(screen->BeginLoad(context.Get()));
    // Nothing of the load has run: the baking-done job has not cleared the queue, no component is attached.
    EXPECT_EQ(baking->GetClearCount(), clears);
    EXPECT_EQ(screen->GetPresentation(), nullptr);
    EXPECT_EQ(screen->GetState(), ZrScreen::LOADING);
    // Yet every squad player's picture is asked for and written for the next save.
    EXPECT_EQ(baking->GetBakeQueue().GetCount(), u32(squad.size()));
    for (const ZrPlayerData& player : squad) {
        const u32 record = player.GetPresentation();
        ASSERT_NE(record, 0u);
        ZrPath picture = saves->PrepareHeldPictures();
        picture.Append(ZrPlayersPresentationExporter::MakeFileName(ZrPlayersPresentationDataTable::GetFileIndex(record)));
        EXPECT_TRUE(ZrFileSystem::FileExistsOnDisk(picture)) << ZrToUtf8(picture).CStr();
    }

    context->EndWorkflow();
    ZrTaskJobSlot* main = scheduler->CreateJobSlot(ZrTaskScheduler::MAIN_THREAD_KIND_MASK |
                                                   ZrTaskScheduler::RENDERER_KIND_MASK);
    ASSERT_NE(main, nullptr);
    // The load's jobs run on the workers and here; the interface manager opens the overlay and the cursor.
    for (u32 round = 0; round < 100000 && screen->GetState() == ZrScreen::LOADING; ++round) {
        if (!scheduler->RunTasks(main, 1))
            ZrSleep(1);
        ZrGuiManager::Get()->Update(nullptr);
    }
    scheduler->DestroyJobSlot(main);
    ASSERT_EQ(screen->GetState(), ZrScreen::LOADED);
    ZrPlayersPresentationComponent* presentation = screen->GetPresentation();
    ASSERT_NE(presentation, nullptr);
    EXPECT_EQ(presentation->GetPlayers().size(), squad.size());
    EXPECT_EQ(presentation->GetCurrentIndex(), 1);
    // The set-up asked for nothing more: the baking-done job dropped the queue once.
    EXPECT_EQ(baking->GetClearCount(), clears + 1);
    EXPECT_EQ(baking->GetBakeQueue().GetCount(), 0u);
    ZrUserPlayersDataTable::SetJustBoughtNotViewed(squad[1].GetUserPlayerRecord(), false);
    EXPECT_TRUE(screen->BeginUnload(false));
}

namespace
{
// The club's day the save is made from.
class DayScreen : public ZrBtvScreen
{
};
} // namespace

// A market day's save without a drawing device: the pictures of the players bought that day are written at once
// (the placeholder of the picture's format) and the day's save holds them in its slot beside the squad's.
TEST_F(ZrPresentationScreenTest, AMarketDaysSaveHoldsThePicturesOfThePlayersBoughtThatDay)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    saves->PrepareNewCareerSlot();
    ASSERT_TRUE(saves->PrepareHeldPictures().IsValid());
    ZrRefPtr<DayScreen> day(new DayScreen());
    ASSERT_TRUE(day->Load(nullptr));
    ZrLevel* level = day->GetLevel();
    ASSERT_NE(level, nullptr);
    ZrRefPtr<ZrTimeManagementComponent> time(new ZrTimeManagementComponent());
    ZrRefPtr<ZrGameTimer> timer(new ZrGameTimer());
    timer->SetStartDate(ZrDate(2013, 9, 2, 9, 0, 0));
    time->SetGameTimer(timer.Get());
    ZrRefPtr<ZrPhaseDirector> phases(new ZrPhaseDirector());
    ZrRefPtr<ZrSimulationComponent> simulation(new ZrSimulationComponent());
    simulation->m_bInitialised = true;
    ASSERT_TRUE(level->AttachComponent(time.Get()) && level->AttachComponent(phases.Get()) &&
                level->AttachComponent(simulation.Get()));
    const ZrSquadData club(m_pApp->GetUserCurrentSquad().m_uRecord);
    ASSERT_FALSE(club.IsNull());
    simulation->m_kTransfer = new ZrPlayerTransfer(ZrPath(u"NoMarket.lua"), ZrDate(2013, 9, 2));
    simulation->m_kTransfer->m_kUserSquad = club;
    simulation->m_bMarketDone = true;

    auto slotPictures = [&]() {
        std::vector<std::string> found;
        std::string folder = ZrToUtf8(ZrFileSystem::GetUserDrivePath(saves->GetCurrentSlot())).CStr();
        std::replace(folder.begin(), folder.end(), '\\', '/');
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().extension() == ".DDS")
                found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    };

    // The first day: the squad's pictures, written at once (nothing to wait for), then saved with the day.
    ZrPlayerList squad;
    club.GetPlayers(squad);
    ASSERT_GE(squad.size(), 2u);
    std::vector<ZrRefPtr<ZrTexture>> drawn;
    EXPECT_EQ(ZrPlayersPresentationComponent::BakeDuePictures(saves->GetCurrentSlot(), &drawn), u32(squad.size()));
    EXPECT_TRUE(drawn.empty());
    ASSERT_TRUE(saves->SaveGame(day.Get()));
    const std::vector<std::string> first = slotPictures();
    ASSERT_EQ(first.size(), squad.size());

    // The market buys a player of another club for the user's.
    const ZrPlayerData bought = ZrTestOtherClubPlayer(club);
    ASSERT_FALSE(bought.IsNull());
    simulation->m_kTransfer->RecordPurchase(bought, club, true);
    ASSERT_TRUE(phases->HasNewPlayersToPresent());
    const u32 record = bought.GetOrCreatePresentation();
    ASSERT_NE(record, 0u);
    const std::string name = ZrToUtf8(ZrPlayersPresentationExporter::MakeFileName(
                                          ZrPlayersPresentationDataTable::GetFileIndex(record)))
                                 .CStr();
    ASSERT_EQ(std::find(first.begin(), first.end(), name), first.end());

    // The market day's save: the bought player's picture is written and saved with the day, beside the squad's.
    ASSERT_TRUE(saves->SaveGame(day.Get()));
    const std::vector<std::string> second = slotPictures();
    EXPECT_EQ(second.size(), squad.size() + 1);
    EXPECT_NE(std::find(second.begin(), second.end(), name), second.end())
        << name << " in the market day's slot " << saves->GetCurrentSlot();
    for (const std::string& earlier : first)
        EXPECT_NE(std::find(second.begin(), second.end(), earlier), second.end()) << earlier;
    EXPECT_TRUE(saves->IsSlotValid(saves->GetCurrentSlot(), true));

    level->DetachAllComponents(false);
    day->Unload(true);
}
