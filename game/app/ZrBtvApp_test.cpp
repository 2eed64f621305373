// ZrBtvApp tests: the application's answers, the screen-switch machine's timing and requests, quitting through the
// goodbye, the game module's registration and singletons.
#include "game/app/ZrBtvApp.h"

#include "engine/dx9/EnDX9Renderer.h"
#include "ai/ZrGomapDefinitionManagers.h"
#include "ai/ZrGomapDefinitions.h"
#include "ai/ZrGomapSchedule.h"
#include "ai/ZrTimedModifiers.h"
#include "animation/ZrIds.h"
#include "app/ZrEsfManager.h"
#include "app/ZrProcessStart.h"
#include "app/ZrRendererManager.h"
#include "app/ZrSequenceManager.h"
#include "core/ZrAllocator.h"
#include "core/ZrCommandLine.h"
#include "core/ZrPath.h"
#include "core/ZrXmlDocManager.h"
#include "engine/main/EnCamera.h"
#include "core/ZrSettings.h"
#include "core/ZrStringTable.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvGoodbye.h"
#include "game/app/ZrBtvWelcome.h"
#include "game/app/ZrGameModule.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrMatchTestScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashOverlayMovie.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/ZrPlatformProcess.h"
#include "match/ZrPitchUtility.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrEsf.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "training/ZrTrainingExerciseData.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrWaveCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>


#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

// Two empty game screens and a screen that is not a game screen, created by class as the machine does.
// A game screen reports itself loaded once its own jobs are done; these have none.
class ZrTestLoadedGameScreen : public ZrBtvScreen
{
public:
    bool Load(ZrTaskContext* context) override
    {
        ZrBtvScreen::Load(context);
        SetState(LOADED);
        return true;
    }
};
class ZrTestGameScreenA : public ZrTestLoadedGameScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
class ZrTestGameScreenB : public ZrTestLoadedGameScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
class ZrTestPlainScreen : public ZrScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestGameScreenA, "ZrTestGameScreenA", ZrBtvScreen, RTTI_MODULE_SCREENS, 900, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestGameScreenB, "ZrTestGameScreenB", ZrBtvScreen, RTTI_MODULE_SCREENS, 901, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestPlainScreen, "ZrTestPlainScreen", ZrScreen, RTTI_MODULE_SCREENS, 902, 6, nullptr)

// A game screen whose load fails while loading, and one whose load cannot even start.
class ZrTestFailingScreen : public ZrBtvScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Load(ZrTaskContext*) override
    {
        SetState(FAILED);
        return true;
    }
};
class ZrTestRefusingScreen : public ZrBtvScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    bool Load(ZrTaskContext*) override { return false; }
};
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestFailingScreen, "ZrTestFailingScreen", ZrBtvScreen, RTTI_MODULE_SCREENS, 903, 6,
                             nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestRefusingScreen, "ZrTestRefusingScreen", ZrBtvScreen, RTTI_MODULE_SCREENS, 904, 6,
                             nullptr)

namespace
{
using App = ZrBtvApp;

// The application with the event handlers its Initialize would subscribe.
class ZrTestBtvApp : public ZrBtvApp
{
public:
    using ZrBtvApp::SubscribeHandlers;
    using ZrBtvApp::PreloadScriptsJob;
    using ZrBtvApp::ResetManagersBetweenScreens;
    // One frame more on the application's count, as the end of a frame makes it.
    void CountFrame() { ++m_uFrameCount; }
    // Drops the pending request: the machine idles without loading it.
    void DropRequest()
    {
        m_kRequestedScreen = nullptr;
        m_iSwitchCountdown = 0;
        m_eSwitchState = SWITCH_STATE_IDLE;
    }
};

class ZrBtvAppTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The machine looks for saves: never the real user's, which would decide where it goes.
        m_kUserFolder = ZrTempFolderFixture::CreateUniqueFolder("btv_app_user_");
        ASSERT_FALSE(m_kUserFolder.empty());
        const char* home = ZrPlatformGetEnvironment("HOME");
        const char* data = ZrPlatformGetEnvironment("XDG_DATA_HOME");
        m_strHome = home ? home : "";
        m_strData = data ? data : "";
        ZrPlatformSetEnvironment("HOME", m_kUserFolder.c_str());
        ZrPlatformSetEnvironment("XDG_DATA_HOME", (m_kUserFolder / "data").c_str());
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_AUTO_CONTINUE", false);
        ZrGuiManager::Create();
        m_pApp = new ZrTestBtvApp();
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        delete m_pApp;
        ZrGuiManager::Destroy();
        if (!m_kUserFolder.empty()) {
            ZrPlatformSetEnvironment("HOME", m_strHome.c_str());
            ZrPlatformSetEnvironment("XDG_DATA_HOME", m_strData.c_str());
            std::error_code error;
            std::filesystem::remove_all(m_kUserFolder, error);
        }
    }
    // One update step of the machine; returns the state it ends in.
    App::ESwitchState Step()
    {
        m_pApp->UpdateScreenSwitch();
        return m_pApp->GetSwitchState();
    }
    // Steps until idle (at most limit steps), recording the state each step ended in.
    std::vector<App::ESwitchState> RunToIdle(u32 limit = 100)
    {
        std::vector<App::ESwitchState> states;
        while (states.size() < limit) {
            states.push_back(Step());
            if (states.back() == App::SWITCH_STATE_IDLE)
                break;
        }
        return states;
    }
    static u32 Count(const std::vector<App::ESwitchState>& states, App::ESwitchState state)
    {
        u32 count = 0;
        for (App::ESwitchState s : states)
            count += s == state;
        return count;
    }
    // Past the welcome, the main menu's request dropped: idle, nothing requested.
    void ReachIdle()
    {
        Step();
        ASSERT_TRUE(IsMainMenu(m_pApp->GetRequestedScreen()));
        m_pApp->DropRequest();
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    static bool IsMainMenu(ZrScreen* screen)
    {
        return screen && ZrString8(screen->GetRtti()->GetTypeName()) == "ZrMainMenuTestScreen";
    }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }
    std::string Warnings() const { return ZrTestLogTextAfter(ZrLogger::WARNING, m_uSequence); }
    u32 AttachedScreens() const { return m_pApp->GetScreens().CountLive(); }

    ZrTestBtvApp* m_pApp = nullptr;
    u32 m_uSequence = 0;
    std::filesystem::path m_kUserFolder;
    std::string m_strHome;
    std::string m_strData;
};
} // namespace

TEST_F(ZrBtvAppTest, ResourceIdsOfTheWindowClass)
{
    const struct
    {
        u32 m_uKind;
        bool m_bFound;
        i32 m_iId;
    } cases[] = {{0, true, 102}, {1, true, 101}, {2, false, -7}};
    for (const auto& c : cases) {
        i32 id = -7;
        EXPECT_EQ(m_pApp->GetResourceId(c.m_uKind, &id), c.m_bFound) << c.m_uKind;
        EXPECT_EQ(id, c.m_iId) << c.m_uKind;
    }
}

TEST_F(ZrBtvAppTest, WithoutAVideoTheWelcomeEndsAtOnceAndRequestsTheMainMenu)
{
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_WELCOME_START);
    EXPECT_EQ(Step(), App::SWITCH_STATE_WAIT_FRAMES);
    EXPECT_TRUE(IsMainMenu(m_pApp->GetRequestedScreen()));
    EXPECT_EQ(Errors(), "");
    // The first request after the welcome with auto-continue and no save is the main menu too.
    delete m_pApp;
    m_pApp = new ZrTestBtvApp();
    ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_AUTO_CONTINUE", true);
    EXPECT_EQ(Step(), App::SWITCH_STATE_WAIT_FRAMES);
    EXPECT_TRUE(IsMainMenu(m_pApp->GetRequestedScreen()));
}

TEST_F(ZrBtvAppTest, AGameScreenWaitsBehindTheLoadingInterfaceAndAPlainScreenDoesNot)
{
    ReachIdle();
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), true));
    const std::vector<App::ESwitchState> game = RunToIdle();
    EXPECT_GE(Count(game, App::SWITCH_STATE_WAIT_FRAMES), 5u);
    EXPECT_GE(Count(game, App::SWITCH_STATE_DETACH), 2u);
    EXPECT_GE(Count(game, App::SWITCH_STATE_FINISH), 10u);
    EXPECT_EQ(game.back(), App::SWITCH_STATE_IDLE);
    EXPECT_EQ(m_pApp->GetProgress(), nullptr);
    EXPECT_EQ(m_pApp->GetRequestedScreen(), nullptr);

    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestPlainScreen::GetStaticRtti(), true));
    const std::vector<App::ESwitchState> plain = RunToIdle();
    EXPECT_EQ(plain.size(), 1u) << "states 3 to 9 in one step";
    EXPECT_EQ(ZrTestCountIn(Warnings(), "Screen completed loading $ ZrTestPlainScreen"), 1u) << Warnings();
}

TEST_F(ZrBtvAppTest, WithoutScriptPreloadingThereIsNoWorkflowAndTheDetachStateNeverWaits)
{
    ASSERT_TRUE(ZrSettings::SetBool("ZR_GAME_PRELOAD_SCRIPTS", ZrSettings::RIGHTS_CONFIG, false));
    m_pApp->StartScriptPreloading();
    ZrSettings::SetBool("ZR_GAME_PRELOAD_SCRIPTS", ZrSettings::RIGHTS_CONFIG, true);
    EXPECT_FALSE(m_pApp->HasScriptPreloading());
    EXPECT_TRUE(m_pApp->IsScriptPreloadingDone());
    ReachIdle();
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), true));
    const std::vector<App::ESwitchState> states = RunToIdle();
    EXPECT_EQ(Count(states, App::SWITCH_STATE_DETACH), 2u) << "only its own two steps";
    EXPECT_EQ(states.back(), App::SWITCH_STATE_IDLE);
}

TEST_F(ZrBtvAppTest, AHeldSwitchWaitsBetweenTheScreensUntilItsFrameAndThenLoadsAsEver)
{
    ReachIdle();
    ASSERT_TRUE(ZrSettings::SetUint("ZR_LAUNCHPAD_SWITCH_HOLD_UNTIL_FRAME", ZrSettings::RIGHTS_CONFIG, 40));
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), true));
    // One step a frame: the machine leaves its detach state at the frame named, not before.
    std::vector<App::ESwitchState> states;
    u64 left = 0;
    while (states.size() < 200) {
        const App::ESwitchState before = m_pApp->GetSwitchState();
        states.push_back(Step());
        if (before == App::SWITCH_STATE_DETACH && states.back() != App::SWITCH_STATE_DETACH && left == 0)
            left = m_pApp->GetFrameCount();
        if (states.back() == App::SWITCH_STATE_IDLE)
            break;
        m_pApp->CountFrame();
    }
    ZrSettings::SetUint("ZR_LAUNCHPAD_SWITCH_HOLD_UNTIL_FRAME", ZrSettings::RIGHTS_CONFIG, 0);
    EXPECT_EQ(left, 40u);
    EXPECT_GE(Count(states, App::SWITCH_STATE_DETACH), 30u);
    EXPECT_EQ(states.back(), App::SWITCH_STATE_IDLE);
    EXPECT_EQ(ZrTestCountIn(Warnings(), "Screen completed loading $ ZrTestGameScreenA"), 1u) << Warnings();

    // Past its frame the hold is spent: the next switch takes only its own two detach steps.
    ASSERT_TRUE(ZrSettings::SetUint("ZR_LAUNCHPAD_SWITCH_HOLD_UNTIL_FRAME", ZrSettings::RIGHTS_CONFIG, 40));
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenB::GetStaticRtti(), true));
    const std::vector<App::ESwitchState> next = RunToIdle();
    ZrSettings::SetUint("ZR_LAUNCHPAD_SWITCH_HOLD_UNTIL_FRAME", ZrSettings::RIGHTS_CONFIG, 0);
    EXPECT_EQ(Count(next, App::SWITCH_STATE_DETACH), 2u);
    EXPECT_EQ(next.back(), App::SWITCH_STATE_IDLE);
}

TEST_F(ZrBtvAppTest, ASecondRequestInOneStepIsRefusedAndSetsOnlyTheResetFlag)
{
    ReachIdle();
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), true));
    ZrScreen* first = m_pApp->GetRequestedScreen();
    EXPECT_FALSE(m_pApp->RequestScreenByClass(ZrTestGameScreenB::GetStaticRtti(), false));
    EXPECT_FALSE(m_pApp->RequestScreen(new ZrTestGameScreenB(), false));
    EXPECT_EQ(ZrTestCountIn(Warnings(), "Cannot request a screen switch now\n"), 2u);
    EXPECT_EQ(m_pApp->GetRequestedScreen(), first);
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_REQUESTED);
    EXPECT_FALSE(m_pApp->GetResetManagersOnSwitch());
}

TEST_F(ZrBtvAppTest, WithoutTheResetTheOldScreensStayAndCloseAllEndsWithNone)
{
    ReachIdle();
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestPlainScreen::GetStaticRtti(), true));
    RunToIdle();
    m_pApp->UpdateLoadingScreens();
    ASSERT_EQ(AttachedScreens(), 1u);

    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), false));
    RunToIdle();
    m_pApp->UpdateLoadingScreens();
    EXPECT_EQ(AttachedScreens(), 2u);

    // Closing every screen: a reset switch to no screen detaches both and ends idle.
    m_pApp->SubscribeHandlers(true);
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->ApplyPendingSubscriptions();
    events->DispatchMessage(ZrEventMessage(&g_kEventAppCloseAllScreens, nullptr));
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_REQUESTED);
    EXPECT_TRUE(m_pApp->GetResetManagersOnSwitch());
    RunToIdle();
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_IDLE);
    EXPECT_EQ(AttachedScreens(), 0u);
    m_pApp->SubscribeHandlers(false);
    events->ApplyPendingSubscriptions();
}

// The between-screens reset drops what the old screen left in the string tables and the sequence cache; a switch
// without it keeps them.
TEST_F(ZrBtvAppTest, TheBetweenScreensResetEmptiesTheStringTables)
{
    ReachIdle();
    // An interned copy shares the stored buffer while the tables hold it.
    const auto sharesBuffer = [](const ZrString8& stored) {
        ZrString8 copy("ZrTestNameOfTheOldScreen");
        return ZrStringTable::Intern(copy) && copy.CStr() == stored.CStr();
    };
    ZrString8 name("ZrTestNameOfTheOldScreen");
    ASSERT_TRUE(ZrStringTable::Intern(name));
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), false));
    RunToIdle();
    EXPECT_TRUE(sharesBuffer(name));
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenB::GetStaticRtti(), true));
    RunToIdle();
    EXPECT_FALSE(sharesBuffer(name));
    EXPECT_STREQ(name.CStr(), "ZrTestNameOfTheOldScreen") << "an interned string keeps its text";
    if (ZrSequenceManager* sequences = ZrSequenceManager::Instance()) {
        EXPECT_EQ(sequences->GetCachedCount(), 0u);
        EXPECT_TRUE(sequences->IsCacheEnabled());
    }
}

// Whatever the reset makes for the next screen (the GUI sounds read again, the loading music, the caches' budgets)
// replaces what it drops: once the old screen's leftovers are gone, a reset leaves the thread's live blocks as
// they were.
TEST_F(ZrBtvAppTest, TheBetweenScreensResetLeavesNoBlockBehind)
{
    const ZrString16 savedSounds(ZrSettings::GetString16Unsafe("ZR_GAME_MENU_SOUNDS_XML"));
    ZrSettings::SetString16Value(
        "ZR_GAME_MENU_SOUNDS_XML", ZrSettings::RIGHTS_CONFIG,
        ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Audio/SoundDefs/Gui/ZrSoundDefGui.xml"));
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    ReachIdle();
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), true));
    RunToIdle();
    m_pApp->UpdateLoadingScreens();
    ASSERT_EQ(AttachedScreens(), 1u);
    m_pApp->ResetManagersBetweenScreens();
    EXPECT_EQ(AttachedScreens(), 0u);
    for (u32 round = 0; round < 3; ++round) {
        const i64 before = ZrAllocator::GetThreadLiveBlocks();
        m_pApp->ResetManagersBetweenScreens();
        // Caches filled by earlier tests of one process may give blocks back too.
        EXPECT_LE(ZrAllocator::GetThreadLiveBlocks(), before) << "round " << round;
    }
    EXPECT_NE(ZrDesignerEventManager::Get()->GetPlayerConfigurator(), nullptr);
    EXPECT_TRUE(Errors().empty()) << Errors();
    ZrStopAudioForTests();
    ZrSettings::SetString16Value("ZR_GAME_MENU_SOUNDS_XML", ZrSettings::RIGHTS_CONFIG, savedSounds);
}

// The scene-file cache counts the engine objects of its documents: the reset keeps the budget's worth of objects,
// the most recently used documents first.
TEST_F(ZrBtvAppTest, TheBetweenScreensResetKeepsTheSceneFileBudget)
{
    ReachIdle();
    ZrEsfManager::Create();
    ZrEsfManager* sceneFiles = ZrEsfManager::Instance();
    const u32 savedBudget = ZrSettings::GetUintUnsafe("ZR_LAUNCHPAD_INTERSCREEN_KEEPESFNUMBER");
    const char16_t* paths[] = {u"Reset/Oldest.esf", u"Reset/Middle.esf", u"Reset/Newest.esf"};
    for (const char16_t* path : paths) {
        ZrRefPtr<ZrEsf> esf;
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrPath(path), new EnCamera(), esf, inserted);
        ASSERT_TRUE(inserted);
    }
    EXPECT_GE(sceneFiles->GetCachedObjectCount(), 3u);
    ZrSettings::SetUintUnsafe("ZR_LAUNCHPAD_INTERSCREEN_KEEPESFNUMBER", 2);
    m_pApp->ResetManagersBetweenScreens();
    EXPECT_EQ(sceneFiles->GetCachedObjectCount(), 2u);
    const bool expectCached[] = {false, true, true};
    for (u32 i = 0; i < 3; ++i) {
        ZrRefPtr<ZrEsf> esf;
        bool inserted = false;
        ZrEsfManager::LoadCached(ZrPath(paths[2 - i]), new EnCamera(), esf, inserted);
        EXPECT_EQ(inserted, !expectCached[2 - i]) << i;
    }
    ZrSettings::SetUintUnsafe("ZR_LAUNCHPAD_INTERSCREEN_KEEPESFNUMBER", savedBudget);
}

TEST_F(ZrBtvAppTest, QuitShowsTheGoodbyeWhoseMissingMovieEndsItAndASecondQuitStays)
{
    ReachIdle();
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestPlainScreen::GetStaticRtti(), true));
    RunToIdle();
    m_pApp->UpdateLoadingScreens();
    ASSERT_EQ(AttachedScreens(), 1u);
    m_pApp->Quit();
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_QUIT);
    EXPECT_EQ(Step(), App::SWITCH_STATE_QUIT);
    EXPECT_EQ(AttachedScreens(), 0u);
    ASSERT_NE(m_pApp->GetGoodbye(), nullptr);
    EXPECT_TRUE(m_pApp->GetGoodbye()->HasEnded());
    EXPECT_FALSE(m_pApp->GetGoodbye()->HasGui());
    m_pApp->Quit();
    EXPECT_EQ(Step(), App::SWITCH_STATE_QUIT);
    // No request is taken any more.
    EXPECT_FALSE(m_pApp->RequestScreenByClass(ZrTestPlainScreen::GetStaticRtti(), true));
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_QUIT);
}

TEST_F(ZrBtvAppTest, ACloseRequestAwayFromTheMainMenuReturnsToItInsteadOfQuitting)
{
    ReachIdle();
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestGameScreenA::GetStaticRtti(), true));
    Step();
    ASSERT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_WAIT_FRAMES);
    ZrTestGameScreenB screen;
    m_pApp->OnQuitRequested(&screen);
    // The running switch gives way to a new main menu's request; nothing quits.
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_REQUESTED);
    EXPECT_TRUE(IsMainMenu(m_pApp->GetRequestedScreen()));
}

TEST_F(ZrBtvAppTest, ContinuingASlotWithoutHeaderRequestsNothing)
{
    ReachIdle();
    EXPECT_FALSE(m_pApp->ContinueFromSlot(3));
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_IDLE);
    EXPECT_EQ(m_pApp->GetRequestedScreen(), nullptr);
}

TEST_F(ZrBtvAppTest, TheApplicationClassIsFoundByIdAndByName)
{
    ZrRttiGenericType* byId = ZrRttiManager::GetRttiById(9u << 24 | 6u << 8);
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId, ZrRttiManager::GetRttiByName("ZrBtvApp"));
    EXPECT_EQ(byId, ZrBtvApp::GetStaticRtti());
    EXPECT_EQ(ZrRttiManager::GetRttiById(9u << 24 | CLASS_INDEX_ZrBtvScreen << 8), ZrBtvScreen::GetStaticRtti());
}

TEST_F(ZrBtvAppTest, TheGameModulesSingletonsAreUpAndTheSaveHelperKnowsNoSlot)
{
    using Definitions = ZrGomapDefinitionManagers;
    for (Definitions::EManager m : {Definitions::EVENT_DEFINITIONS, Definitions::MATCH_SCRIPTS_FIRST,
                                    Definitions::MATCH_SCRIPTS_SECOND, Definitions::SHARED_DEFINITIONS})
        EXPECT_EQ(Definitions::GetState(m), Definitions::STATE_CONSTRUCTED) << m;
    EXPECT_EQ(ZrPortraitBakingManager::GetSlotState(), 2u);
    EXPECT_EQ(ZrPlayersPresentationBakingManager::GetSlotState(), 2u);
    ASSERT_NE(ZrSaveGameHelper::Instance(), nullptr);
    EXPECT_EQ(ZrSaveGameHelper::Instance()->FindSaveSlot(true), ZrSaveGameHelper::NO_SLOT);
}

// The module's shutdown takes every slot through state 3 to 4 and clears the instances; a new start-up brings them
// back to 2 (state words: 0 none, 1 constructing, 2 constructed, 3 destroying, 4 destroyed).
TEST_F(ZrBtvAppTest, TheGameModulesSingletonsStopAndStartAgainWithTheirStateWords)
{
    using Definitions = ZrGomapDefinitionManagers;
    const Definitions::EManager definitions[] = {Definitions::EVENT_DEFINITIONS, Definitions::MATCH_SCRIPTS_FIRST,
                                                 Definitions::MATCH_SCRIPTS_SECOND, Definitions::SHARED_DEFINITIONS};
    ASSERT_NE(ZrIds::Instance(), nullptr);
    ASSERT_NE(ZrPitchUtility::Instance(), nullptr);
    EXPECT_EQ(ZrIds::CreateInstance(), nullptr) << "one database per process";
    ZrGameModule::Get()->ShutDown();
    for (Definitions::EManager m : definitions)
        EXPECT_EQ(Definitions::GetState(m), Definitions::STATE_DESTROYED) << m;
    EXPECT_EQ(ZrPortraitBakingManager::GetSlotState(), 4u);
    EXPECT_EQ(ZrPlayersPresentationBakingManager::GetSlotState(), 4u);
    EXPECT_EQ(ZrPortraitBakingManager::Instance(), nullptr);
    EXPECT_EQ(ZrIds::Instance(), nullptr);
    EXPECT_EQ(ZrPitchUtility::Instance(), nullptr);
    EXPECT_EQ(ZrTrainingExerciseData::Instance(), nullptr);

    ZrGameModule::Get()->StartUp();
    for (Definitions::EManager m : definitions)
        EXPECT_EQ(Definitions::GetState(m), Definitions::STATE_CONSTRUCTED) << m;
    EXPECT_EQ(ZrPortraitBakingManager::GetSlotState(), 2u);
    EXPECT_EQ(ZrPlayersPresentationBakingManager::GetSlotState(), 2u);
    ASSERT_NE(ZrIds::Instance(), nullptr);
    EXPECT_FALSE(ZrIds::Instance()->AreAnimationsLoaded());
    ASSERT_NE(ZrPitchUtility::Instance(), nullptr);
    EXPECT_FALSE(ZrPitchUtility::Instance()->IsInitialized());
    ASSERT_NE(ZrTrainingExerciseData::Instance(), nullptr);
    EXPECT_FALSE(ZrTrainingExerciseData::Instance()->HasExercises());
}

// Each singleton is told, with its state word, as it is made or destroyed: the start-up makes them in its fixed
// order; the shutdown destroys the bakers first and the plain instances last.
TEST_F(ZrBtvAppTest, TheGameModulesSingletonsStartInOrderAndStopInTheShutdownsOrder)
{
    struct Seen
    {
        std::vector<std::string> m_kNames;
        std::vector<u32> m_kStates;
    } seen;
    ZrGameModule::SetLifeObserver(
        [](void* user, const char* name, u32 state) {
            static_cast<Seen*>(user)->m_kNames.push_back(name);
            static_cast<Seen*>(user)->m_kStates.push_back(state);
        },
        &seen);
    ZrGameModule::Get()->ShutDown();
    const std::vector<std::string> stopOrder = {"ZrSkillModifierTable", "ZrPlayersPresentationBakingManager", "ZrPortraitBakingManager",
                                                "MatchScriptsSecond", "MatchScriptsFirst", "EventDefinitions",
                                                "SharedDefinitions", "ZrIds", "ZrPitchUtility",
                                                "ZrTrainingExerciseData"};
    EXPECT_EQ(seen.m_kNames, stopOrder);
    EXPECT_EQ(seen.m_kStates, std::vector<u32>(stopOrder.size(), 4u));

    seen = Seen();
    ZrGameModule::Get()->StartUp();
    const std::vector<std::string> startOrder = {"ZrIds", "ZrPitchUtility", "ZrTrainingExerciseData",
                                                 "EventDefinitions", "MatchScriptsFirst", "MatchScriptsSecond",
                                                 "SharedDefinitions", "ZrPortraitBakingManager",
                                                 "ZrPlayersPresentationBakingManager", "ZrSkillModifierTable"};
    EXPECT_EQ(seen.m_kNames, startOrder);
    EXPECT_EQ(seen.m_kStates, std::vector<u32>(startOrder.size(), 2u));
    ZrGameModule::SetLifeObserver(nullptr, nullptr);
}

// A viewport is the movie as an overlay of depth 2 over the renderer's screen; without a Flash manager, a movie name
// or a movie file there is none.
class ZrGameViewportTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrTempFolderFixture::SetUp();
        WriteFile(Work() / "Flash/Fonts/ZrFonts.xml", "<fonts><source name=\"Flash\\Library.gfx\"/></fonts>");
        WriteFile(Work() / "Flash/Library.gfx", "<movie width=\"1\" height=\"1\" fps=\"1\"/>");
        WriteFile(Work() / "Flash/Menu.gfx", "<movie width=\"640\" height=\"360\" fps=\"30\"/>");
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                     ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml"));
        ZrFlashManager::Destroy();
    }
    void TearDown() override
    {
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrTempFolderFixture::TearDown();
    }
};

TEST_F(ZrGameViewportTest, AViewportIsAnOverlayOfDepthTwoOverTheScreen)
{
    EXPECT_EQ(ZrGameApplication::CreateViewport(ZrConstString8("Flash/Menu.swf"), 1), nullptr);
    ASSERT_TRUE(ZrFlashManager::Create());
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 1280;
    config->m_uHeight = 720;
    config->m_fAspectRatio = 16.0f / 9.0f;
    const bool ownRenderer = !ZrRendererManager::Get();
    if (ownRenderer) {
        ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    }
    ZrRendererManager* renderer = ZrRendererManager::Get();

    ZrFlashOverlayMovie* viewport = ZrGameApplication::CreateViewport(ZrConstString8("Flash/Menu.swf"), 3);
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->GetDepth(), 2);
    EXPECT_TRUE(ZrFlashManager::Get()->IsRegistered(viewport));
    EXPECT_EQ(viewport->GetView()->GetViewScaleMode(), 3);
    i32 x, y, w, h, bw, bh;
    f32 alpha;
    u32 flags;
    viewport->GetViewport(x, y, w, h, alpha, flags, bw, bh);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, i32(renderer->GetStoredWidth()));
    EXPECT_EQ(h, i32(renderer->GetStoredHeight()));
    EXPECT_EQ(ZrGameApplication::CreateViewport(ZrConstString8(""), 1), nullptr);
    EXPECT_EQ(ZrGameApplication::CreateViewport(ZrConstString8("Flash/Missing.swf"), 1), nullptr);
    EXPECT_EQ(ZrFlashManager::Get()->GetMovieCount(), 1u);
    if (ownRenderer) {
        ZrRendererManager::Destroy();
        // The Direct3D object keeps the device kind it was made with: a later drawing test chooses its own.
        EnDX9Renderer::ShutdownDirect3D();
    }
}

TEST_F(ZrBtvAppTest, ScriptPreloadingReadsTheNamedTimedModifiers)
{
    const ZrString16 saved(ZrSettings::GetString16Unsafe("ZR_GAME_SCRIPTS_FOLDER"));
    ZrSettings::SetString16Value("ZR_GAME_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG,
                                 ZrString16().FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay"));
    ZrTimedModifiersLibrary::Instance().Clear();
    m_pApp->PreloadScriptsJob();
    const ZrTimedModifierDescription* settles = ZrTimedModifiersLibrary::Instance().Find(ZrLabel8("TalkSettles"));
    ASSERT_NE(settles, nullptr);
    EXPECT_EQ(settles->m_eFunction, ZrTimedModifierDescription::FUNCTION_LINEARMUL);
    EXPECT_FLOAT_EQ(settles->m_fMaxDuration, 12.0f * 3600.0f);
    // Modifiers inside the day schedules are the schedules' own, not named ones.
    EXPECT_EQ(ZrTimedModifiersLibrary::Instance().Find(ZrLabel8("WorkPhase")), nullptr);
    ZrTimedModifiersLibrary::Instance().Clear();
    ZrSettings::SetString16Value("ZR_GAME_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, saved);
}

TEST_F(ZrBtvAppTest, ScriptPreloadingLinksTheDirectorsHooksAndLoadsTheScriptsWithoutAnErrorLine)
{
    // A copy of the shipped folder: the libraries read a file once per path and process.
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("btv_gameplay_" + std::to_string(::getpid()));
    std::filesystem::remove_all(copy);
    std::filesystem::copy(BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay", copy, std::filesystem::copy_options::recursive);
    const ZrString16 savedGame(ZrSettings::GetString16Unsafe("ZR_GAME_SCRIPTS_FOLDER"));
    const ZrString16 savedGameplay(ZrSettings::GetString16Unsafe("ZR_GAMEPLAY_SCRIPTS_FOLDER"));
    const ZrString16 folder = ZrString16().FromUtf8((copy.string() + "/").c_str());
    ZrSettings::SetString16Value("ZR_GAME_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, folder);
    ZrSettings::SetString16Value("ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, folder);
    ZrTimedModifiersLibrary::Instance().Clear();
    ZrGomapSpecsLibrary::Instance().Clear();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_pApp->PreloadScriptsJob();
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::ERROR, sequence), "");
    // What it read, in its order: named modifiers, definitions with their hooks, day schedules, scripts.
    EXPECT_TRUE(std::regex_match(m_pApp->GetGameplayDataRead(),
                                 std::regex("[1-9][0-9]* named modifiers, [1-9][0-9]* definitions with [1-9][0-9]* hooks "
                                            "bound, [1-9][0-9]* day schedules, [1-9][0-9]* scripts")))
        << m_pApp->GetGameplayDataRead();
    const ZrGomapBehaviourSpec* director =
        ZrGomapSpecsLibrary::Instance().FindBehaviour(ZrLabel8("GameDirectorBehaviour"));
    ASSERT_NE(director, nullptr);
    const ZrGomapActionSpec* watch = director->m_kActions.Find(ZrLabel8("GameDirectorWatchTheDay"));
    ASSERT_NE(watch, nullptr);
    EXPECT_NE(ZrGomapHooks::GetSlot(watch->m_kResolved, 2), nullptr);
    EXPECT_NE(ZrGomapSchedulesLibrary::Get().Find(ZrLabel8("AudioDirectorMatchSchedule")), nullptr);
    ZrGomapSpecsLibrary::Instance().Clear();
    ZrTimedModifiersLibrary::Instance().Clear();
    ZrSettings::SetString16Value("ZR_GAME_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, savedGame);
    ZrSettings::SetString16Value("ZR_GAMEPLAY_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, savedGameplay);
    std::filesystem::remove_all(copy);
}

TEST_F(ZrBtvAppTest, ScriptPreloadingReadsTheDaySchedulesOfTheScriptsFolder)
{
    // A schedule of a name no game file uses, in a sub-folder of the scripts folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("btv_schedules_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Schedules");
    std::ofstream(folder / "Schedules" / "Days.xml")
        << "<GameplaySpecs><Schedule Name=\"ZrPreloadTestDay\">"
           "<Modifier Name=\"WorkPhase\" Goal=\"DayPhase\" Start=\"8:30\" End=\"18\" Function=\"Constant\"/>"
           "</Schedule></GameplaySpecs>";
    const ZrString16 saved(ZrSettings::GetString16Unsafe("ZR_GAME_SCRIPTS_FOLDER"));
    ZrSettings::SetString16Value("ZR_GAME_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG,
                                 ZrString16().FromUtf8(folder.string().c_str()));
    m_pApp->PreloadScriptsJob();
    ZrSettings::SetString16Value("ZR_GAME_SCRIPTS_FOLDER", ZrSettings::RIGHTS_CONFIG, saved);
    std::filesystem::remove_all(folder);
    const ZrGomapSchedule* day = ZrGomapSchedulesLibrary::Get().Find(ZrLabel8("ZrPreloadTestDay"));
    ASSERT_NE(day, nullptr);
    ASSERT_EQ(day->GetModifierCount(), 1u);
    const ZrTimedModifier* work = day->GetGoalModifiersAt(0)->GetAt(0);
    EXPECT_EQ(work->m_kName, ZrLabel8("WorkPhase"));
    EXPECT_FLOAT_EQ(work->m_fStartTime, 8.5f * 3600.0f);
    EXPECT_FLOAT_EQ(work->m_fEndTime, 18.0f * 3600.0f);
}

TEST_F(ZrBtvAppTest, AnInactiveWindowPausesTheThreeSoundCategories)
{
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    ASSERT_NE(audio->GetProject(ZrConstString8("btv-level")), nullptr);
    for (bool paused : {true, false}) {
        m_pApp->SetPaused(paused);
        for (const char* name : {"master\\sfx", "master\\ambient", "master\\music"})
            EXPECT_EQ(audio->GetCategory(ZrConstString8(name))->IsPaused(), paused) << name;
    }
    ZrStopAudioForTests();
}

namespace
{
class ZrBtvAppSettingsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTempFolderFixture::SetUp();
        m_strSavedText = ZrSettings::GetString16Unsafe("ZR_BTV_PROGRESS_MOTTO_FORMAT");
        m_bSavedFullScreen = ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN");
        std::filesystem::create_directories(Work() / "Settings" / "Language");
        // A translated text that follows the window mode.
        std::ofstream(Work() / "Settings" / "Language" / "Texts.xml")
            << "<config><parameters>"
               "<if full_sreen=\"true\"><symbol name=\"ZR_BTV_PROGRESS_MOTTO_FORMAT\" type=\"ucs2\">full</symbol></if>"
               "<ifnot full_sreen=\"true\"><symbol name=\"ZR_BTV_PROGRESS_MOTTO_FORMAT\" type=\"ucs2\">window</symbol>"
               "</ifnot></parameters></config>";
    }
    void TearDown() override
    {
        ZrSettings::SetString16Value("ZR_BTV_PROGRESS_MOTTO_FORMAT", ZrSettings::RIGHTS_LANGUAGE, m_strSavedText);
        ZrSettings::SetBoolUnsafe("ZR_RENDERER_FULLSCREEN", m_bSavedFullScreen);
        if (ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance()) {
            manager->GetFilter().ClearConditions();
            manager->SetFilterEnabled(false);
            manager->FlushCache();
        }
        // The load names the application after its first argument ("btv"): the saves of later tests in this
        // process would go to that application's folder.
        ZrCommandLine::ReleaseApplicationName();
        ZrTempFolderFixture::TearDown();
    }
    ZrString16 Load(const char16_t* windowSwitch)
    {
        ZrCommandLine commandLine;
        commandLine.AddArgument(ZrConstString16(u"btv"));
        commandLine.AddArgument(ZrConstString16(windowSwitch));
        ZrBtvApp app;
        EXPECT_EQ(app.LoadSettings(&commandLine), ZrApplication::LOAD_OK);
        return ZrSettings::GetString16Unsafe("ZR_BTV_PROGRESS_MOTTO_FORMAT");
    }
    ZrString16 m_strSavedText;
    bool m_bSavedFullScreen = true;
};
} // namespace

// The main settings files are read under the conditions of the defaults, before any of them applies: a file that
// turns the window off is itself read as if the window were full screen, and the constant conditions hold.
TEST_F(ZrBtvAppSettingsTest, TheMainSettingsFilesAreReadUnderTheDefaultConditions)
{
    const ZrString8 savedPlayer(ZrSettings::GetString8Unsafe("ZR_LOADING_MUSIC_PLAYER"));
    const u32 savedBudget = ZrSettings::GetUintUnsafe("ZR_LAUNCHPAD_INTERSCREEN_KEEPESFNUMBER");
    ZrSettings::SetBoolUnsafe("ZR_RENDERER_FULLSCREEN", true);
    std::filesystem::create_directories(Work() / "Settings" / "Modules");
    std::ofstream(Work() / "Settings" / "Modules" / "Main.xml")
        << "<config><parameters>"
           "<symbol name=\"ZR_RENDERER_FULLSCREEN\" type=\"bool\">false</symbol>"
           "<if full_sreen=\"true\" one_phase_game_flow=\"true\">"
           "<symbol name=\"ZR_LOADING_MUSIC_PLAYER\" type=\"ascii\">MUSIC_DEFAULTS</symbol></if>"
           "<ifnot full_sreen=\"true\">"
           "<symbol name=\"ZR_LOADING_MUSIC_PLAYER\" type=\"ascii\">MUSIC_WINDOW</symbol></ifnot>"
           "<if debug_draw=\"true\"><symbol name=\"ZR_LAUNCHPAD_INTERSCREEN_KEEPESFNUMBER\" type=\"uint\">7</symbol>"
           "</if></parameters></config>";
    ZrCommandLine commandLine;
    commandLine.AddArgument(ZrConstString16(u"btv"));
    ZrBtvApp app;
    EXPECT_EQ(app.LoadSettings(&commandLine), ZrApplication::LOAD_OK);
    EXPECT_FALSE(ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN"));
    EXPECT_EQ(ZrSettings::GetString8Unsafe("ZR_LOADING_MUSIC_PLAYER"), ZrString8("MUSIC_DEFAULTS"));
    EXPECT_EQ(ZrSettings::GetUintUnsafe("ZR_LAUNCHPAD_INTERSCREEN_KEEPESFNUMBER"), savedBudget);
    ZrSettings::SetString8Unsafe("ZR_LOADING_MUSIC_PLAYER", savedPlayer);
}

TEST_F(ZrBtvAppSettingsTest, TranslatedTextsFollowTheWindowSwitchEvenFromTheCache)
{
    // Each run reads the same cached document again under the conditions the switch just set.
    const struct
    {
        const char16_t* m_pSwitch;
        const char16_t* m_pExpected;
    } cases[] = {{u"-sw", u"window"}, {u"-full", u"full"}, {u"-windowed", u"window"}, {u"-fullscreen", u"full"}};
    for (const auto& c : cases)
        EXPECT_EQ(Load(c.m_pSwitch), ZrString16(c.m_pExpected));
}

TEST_F(ZrBtvAppTest, AFailedScreenEndsTheSwitchAndOneThatCannotLoadQuits)
{
    ReachIdle();
    // Failed while loading: the switch finishes and the machine takes the next request.
    ASSERT_TRUE(m_pApp->RequestScreenByClass(ZrTestFailingScreen::GetStaticRtti(), true));
    const std::vector<App::ESwitchState> states = RunToIdle();
    EXPECT_EQ(states.back(), App::SWITCH_STATE_IDLE);
    EXPECT_TRUE(m_pApp->RequestScreenByClass(ZrTestRefusingScreen::GetStaticRtti(), true));
    // A load that cannot start: named, and the game quits through the goodbye.
    RunToIdle(30);
    EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_QUIT);
    EXPECT_EQ(ZrTestCountIn(Errors(), "Cannot attach ZrTestRefusingScreen to the application\n"), 1u) << Errors();
    EXPECT_EQ(m_pApp->GetRequestedScreen(), nullptr);
}

// A career run has no user: instead of the main menu the welcome leads to the career, and a road that cannot be taken
// (here the game databases, which this folder does not hold), a screen that failed or one that cannot start loading
// ends the run with exit 1 and its one line, through the goodbye.
TEST_F(ZrBtvAppTest, ACareerRunEndsInOneLineWhereItsRoadBreaks)
{
    ZrClearRunFailure();
    ASSERT_TRUE(ZrSettings::SetBool("ZR_CAREER_RUN_NEW_CAREER", ZrSettings::RIGHTS_USER, true));
    m_pApp->GetCareerRun().Begin();
    // An empty folder of its own: an earlier test of the process may have left the current folder on a world's.
    ZrPath previous;
    ASSERT_TRUE(ZrFileSystem::GetCurrentDir(previous));
    const std::filesystem::path empty = ZrTempFolderFixture::CreateUniqueFolder("btv_no_world_");
    ASSERT_FALSE(empty.empty());
    ZrString16 emptyText;
    emptyText.FromUtf8(empty.string().c_str());
    ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(emptyText), true));
    testing::internal::CaptureStderr();
    EXPECT_EQ(Step(), App::SWITCH_STATE_QUIT);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "btv: the game database DB/Main.zrdb did not load\n");
    ZrFileSystem::SetCurrentDir(previous, true);
    std::filesystem::remove_all(empty);
    ASSERT_TRUE(ZrSettings::SetBool("ZR_CAREER_RUN_NEW_CAREER", ZrSettings::RIGHTS_USER, false));

    const struct
    {
        const ZrRttiGenericClass* m_pScreen;
        const char* m_pLine;
    } rows[] = {{ZrTestFailingScreen::GetStaticRtti(), "btv: a screen of the game could not be loaded\n"},
                {ZrTestRefusingScreen::GetStaticRtti(), "btv: a screen of the game did not start loading\n"}};
    for (const auto& row : rows) {
        delete m_pApp;
        m_pApp = new ZrTestBtvApp();
        ReachIdle();
        ZrClearRunFailure();
        m_pApp->GetCareerRun().Begin();
        ASSERT_TRUE(m_pApp->RequestScreenByClass(row.m_pScreen, true));
        testing::internal::CaptureStderr();
        // The engine's poll of the loading screens tells the application of a failed one.
        for (u32 step = 0; step < 40 && m_pApp->GetSwitchState() != App::SWITCH_STATE_QUIT; ++step) {
            Step();
            ZrScreen* requested = m_pApp->GetRequestedScreen();
            if (requested && requested->GetState() == ZrScreen::FAILED)
                m_pApp->OnQuitRequested(requested);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), row.m_pLine);
        EXPECT_EQ(m_pApp->GetSwitchState(), App::SWITCH_STATE_QUIT);
        EXPECT_TRUE(ZrHasReportedRunFailure());
        m_pApp->GetCareerRun().End();
    }
    ZrClearRunFailure();
}

TEST_F(ZrBtvAppTest, AMatchDayLaunchRequestsTheMatchScreenOfTheUsersCalendarMatch)
{
    ReachIdle();
    m_pApp->LoadMatchFromSlot(ZrBtvScreen::NO_SAVE_SLOT);
    ZrScreen* screen = m_pApp->GetRequestedScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->GetRtti(), ZrMatchTestScreen::GetStaticRtti());
    EXPECT_EQ(static_cast<ZrMatchTestScreen*>(screen)->m_iMatchSource, ZrMatchTestScreen::MATCH_SOURCE_CALENDAR);
    EXPECT_EQ(static_cast<ZrMatchTestScreen*>(screen)->m_iSaveSlot, ZrBtvScreen::NO_SAVE_SLOT);
}

//-----------------------------------------------------------------------------
// The program heard through OpenAL Soft's wave writer
//-----------------------------------------------------------------------------

namespace
{
// Starts the program headless in the folder, its output going to files there; the signal, when not 0, is ignored
// from the start, as a shell hands it to a program it starts in the background. The process, or -1. SDL's video driver
// is left out as the display is: the drawing tests before it in one process set the off-screen one, which made the
// program draw every frame on the software renderer instead of starting as it does alone.
pid_t StartProgram(const std::string& folder, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, int ignored = 0)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            text.rfind("SDL_VIDEODRIVER=", 0) != 0)
            entries.push_back(text);
    }
    entries.insert(entries.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const std::string out = folder + "/stdout.txt", err = folder + "/stderr.txt";
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(folder.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(127);
        if (ignored != 0)
            signal(ignored, SIG_IGN);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child < 0 ? -1 : child;
}

// Waits up to the seconds for the process; its exit status, or -1 when it ended otherwise or not in time.
int WaitForProgram(pid_t child, double seconds, bool* ended = nullptr)
{
    int status = 0;
    for (double waited = 0.0; waited < seconds; waited += 0.05) {
        if (waitpid(child, &status, WNOHANG) == child) {
            if (ended)
                *ended = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(50000);
    }
    if (ended)
        *ended = false;
    return -1;
}

// Runs the program headless without an end of its own in the folder for the seconds, then interrupts it as a user
// would; its output goes to files there. The exit status, or -1 when it could not run.
int RunProgramFor(const std::string& folder, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, double seconds)
{
    const pid_t child = StartProgram(folder, arguments, environment);
    if (child < 0)
        return -1;
    bool ended = false;
    const int early = WaitForProgram(child, seconds, &ended);
    if (ended)
        return early;
    kill(child, SIGINT);
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the process runs the program and has a handler of its own for the signal (its status's caught mask). Until
// its exec the child is a copy of this process, whose handlers the drawing tests before it in one process installed:
// a signal sent then was lost on the child's ignored disposition, and the program went on.
bool CatchesSignal(pid_t child, int sig)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical(BTV_PROGRAM, error);
    if (error || std::filesystem::read_symlink("/proc/" + std::to_string(child) + "/exe", error) != program || error)
        return false;
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1) != 0;
    return false;
}

// A folder holding a copy of the build's game data under world/, the home and runtime folders, and a settings file
// that keeps the headless run going until it is stopped.
std::filesystem::path MakeRunFolder()
{
    char folderName[] = "/tmp/btv_hearing_XXXXXX";
    if (!mkdtemp(folderName))
        return {};
    const std::filesystem::path folder = folderName;
    std::filesystem::create_directories(folder / "home");
    std::filesystem::create_directories(folder / "runtime");
    std::filesystem::copy(BTV_GAMEDATA_BUILD_DIR, folder / "world", std::filesystem::copy_options::recursive);
    // Without a display the run would end after a few frames.
    std::ofstream(folder / "world/Settings/Btv/Application/Hearing.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?><config><parameters>"
           "<symbol name=\"ZR_ENGINE_APP_HEADLESS_FRAMES\" type=\"uint\">0</symbol></parameters></config>";
    return folder;
}

std::vector<std::string> RunEnvironment(const std::filesystem::path& folder, const std::string& config)
{
    return {"HOME=" + (folder / "home").string(), "XDG_DATA_HOME=" + (folder / "home").string(),
            "XDG_RUNTIME_DIR=" + (folder / "runtime").string(), "ALSOFT_CONF=" + config};
}
} // namespace

// The main menu plays MUSIC_MENU (the menu chord on 220 and 330 Hz, not the loading or presentation chords) from its
// start to the end of the run, and says nothing on stderr.
TEST(ZrBtvHearingTest, ReachingTheMainMenuPlaysItsMusicToTheEnd)
{
    const std::filesystem::path folder = MakeRunFolder();
    ASSERT_FALSE(folder.empty());
    const std::string wave = (folder / "menu.wav").string();
    const std::string config = ZrWriteWaveWriterConfig(folder.string(), wave);
    const int status = RunProgramFor(folder.string(), {BTV_PROGRAM, "-w", (folder / "world").string()},
                                     RunEnvironment(folder, config), 12.0);
    std::ifstream errors(folder / "stderr.txt");
    const std::string stderrText((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(stderrText, "");
    ZrWaveCapture capture;
    ASSERT_TRUE(ZrReadFloatWave(wave, capture));
    ASSERT_EQ(capture.m_uChannels, 2u);
    const double length = double(capture.m_kSamples.size() / 2) / capture.m_uRate;
    const std::vector<ZrWaveBurst> bursts = ZrFindWaveBursts(capture, 0.01f, 0.1);
    ASSERT_EQ(bursts.size(), 1u);
    // The device opens at start-up, before the menu; how long the start takes depends on the machine's load, so
    // only the run's last seconds are sure to carry the music.
    EXPECT_LE(bursts[0].m_dStart, length - 1.0);
    EXPECT_GE(bursts[0].m_dEnd, length - 0.05);
    EXPECT_GT(bursts[0].m_fPeak, 0.05f);
    // The chord: its two notes and not their neighbours, in the cleanest half second of the music (a starved
    // machine may cut the stream's refills, and a cut spreads energy over every frequency).
    const size_t count = capture.m_uRate / 2;
    const size_t frames = capture.m_kSamples.size() / 2;
    double root = 0.0, fifth = 0.0, below = 1.0, above = 1.0, worst = 1e9;
    for (double at = bursts[0].m_dStart + 0.2; size_t(at * capture.m_uRate) + count <= frames; at += 0.25) {
        const size_t first = size_t(at * capture.m_uRate);
        const double r = ZrWaveToneLevel(capture, first, count, 220.0);
        const double leak = std::max(ZrWaveToneLevel(capture, first, count, 196.0),
                                     ZrWaveToneLevel(capture, first, count, 262.0));
        if (r > 0.0 && leak / r < worst) {
            worst = leak / r;
            root = r;
            fifth = ZrWaveToneLevel(capture, first, count, 330.0);
            below = ZrWaveToneLevel(capture, first, count, 196.0);
            above = ZrWaveToneLevel(capture, first, count, 262.0);
        }
    }
    EXPECT_GT(root, 0.01);
    EXPECT_GT(fifth, 0.01);
    EXPECT_LT(below, root / 10);
    EXPECT_LT(above, root / 10);
    std::filesystem::remove_all(folder);
}

// A stop request ends the program cleanly however it was started: a shell starting it in the background hands it
// SIGINT ignored (and a parent may ignore SIGTERM), and the program still takes the signal as a request to quit.
TEST(ZrBtvHearingTest, AStopSignalEndsTheProgramCleanlyEvenWhenItStartedIgnored)
{
    for (const int sig : {SIGINT, SIGTERM}) {
        const std::filesystem::path folder = MakeRunFolder();
        ASSERT_FALSE(folder.empty());
        const std::string config = ZrWriteWaveWriterConfig(folder.string(), (folder / "stop.wav").string());
        const pid_t child =
            StartProgram(folder.string(), {BTV_PROGRAM, "-w", (folder / "world").string()},
                         RunEnvironment(folder, config), sig);
        ASSERT_GT(child, 0);
        // The program takes the signal once its window system has started; a loaded machine may take a while.
        bool caught = false;
        bool ended = false;
        for (double waited = 0.0; waited < 30.0 && !caught && !ended; waited += 0.05) {
            caught = CatchesSignal(child, sig);
            int status = 0;
            ended = waitpid(child, &status, WNOHANG) == child;
            usleep(50000);
        }
        ASSERT_FALSE(ended) << "signal " << sig << ": the program ended by itself";
        EXPECT_TRUE(caught) << "signal " << sig << ": the program never took it";
        kill(child, sig);
        const int status = WaitForProgram(child, caught ? 30.0 : 2.0, &ended);
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        EXPECT_TRUE(ended) << "signal " << sig << ": the program went on";
        EXPECT_EQ(status, 0) << "signal " << sig;
        std::filesystem::remove_all(folder);
    }
}
