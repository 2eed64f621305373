// ZrBtvApp: the game's application: settings with their conditions, start-up and shutdown, the game events, and the
// screen-switch state machine.
//
// Sections:
//   1. Vocabulary and descriptor
//   2. Settings, start-up and shutdown
//   3. Game flow and events
//   4. The screen-switch state machine
#include "game/app/ZrBtvApp.h"

#include "ai/ZrGomapDefinitionManagers.h"
#include "ai/ZrGomapGraph.h"
#include "app/ZrDeferredRelease.h"
#include "app/ZrEsfManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrGameStream.h"
#include "app/ZrProcessStart.h"
#include "app/ZrRenderingServices.h"
#include "app/ZrRendererManager.h"
#include "app/ZrSequenceManager.h"
#include "app/ZrTextureManager.h"
#include "app/ZrXmlEngineAppFilter.h"
#include "core/ZrAllocator.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrStringTable.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "game/app/ZrAppScreensClassIndex.h"
#include "game/app/ZrBtvGoodbye.h"
#include "game/app/ZrBtvProgress.h"
#include "game/app/ZrBtvWelcome.h"
#include "game/flow/ZrBakingManagers.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrBtvScreen.h"
#include "game/screens/ZrMainMenuTestScreen.h"
#include "game/screens/ZrMatchTestScreen.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "game/screens/ZrPresentationScreen.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiManager.h"
#include "io/ZrCrashHandler.h"
#include "match/ZrGameEvents.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrEventsManager.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptManager.h"
#include "world/ZrPlayerFactory.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

//-----------------------------------------------------------------------------
// 1. Vocabulary and descriptor
//-----------------------------------------------------------------------------

ZrEventId g_kEventAppCloseAllScreens("ZR_APP_CLOSE_ALL_SCREENS");

namespace
{
constexpr u32 APP_TUNABLE = ZrSettings::CATEGORY_TUNABLE;
constexpr u32 APP_TEXT = ZrSettings::CATEGORY_LOCALISED;
// In the order they are registered; several are read by nothing here and stay for scripts and settings files.
ZR_SETTING_BOOL(s_bDailyPlaygroundSwitch, "ZR_LAUNCHPAD_DAILY_PLAYGROUND_SWITCH", APP_TUNABLE, true);
ZR_SETTING_UINT(s_uDailyPlaygroundSwitchEvery, "ZR_LAUNCHPAD_DAILY_PLAYGROUND_SWITCH_EVERY", APP_TUNABLE, 1);
ZR_SETTING_BOOL(s_bAutoContinue, "ZR_LAUNCHPAD_AUTO_CONTINUE", APP_TUNABLE, false);
ZR_SETTING_BOOL(s_bResidentDebugWindow, "ZR_LAUNCHPAD_ENABLE_RESIDENT_DEBUG_WINDOW", APP_TUNABLE, false);
ZR_SETTING_UCS2(s_kResidentDebugWindowPath, "ZR_LAUNCHPAD_RESIDENT_DEBUG_WINDOW_PATH", APP_TUNABLE,
                u"./Debug/DebugWindow.xml");
ZR_SETTING_UINT(s_uKeepEsfNumber, "ZR_LAUNCHPAD_INTERSCREEN_KEEPESFNUMBER", APP_TUNABLE, 1500);
// Name kept as registered.
ZR_SETTING_UINT(s_uTextureManagerMaxMemory, "ZR_LAUNCHPAD_INTERSCREEN_TEXUTERMANAGERMAXMEMORY", APP_TUNABLE, 209715200);
ZR_SETTING_UINT(s_uKeepXmlNodeNumber, "ZR_LAUNCHPAD_INTERSCREEN_KEEPXMLNODENUMBER", APP_TUNABLE, 80000);
ZR_SETTING_UCS2(s_kCrash1, "ZR_LAUNCHPAD_CRASH_FORM_TITLE", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash2, "ZR_LAUNCHPAD_CRASH_WE_ARE_SORRY_LABEL", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash3, "ZR_LAUNCHPAD_CRASH_WOULD_YOU_HELP_LABEL", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash4, "ZR_LAUNCHPAD_CRASH_DESCRIPTION_TEXT", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash5, "ZR_LAUNCHPAD_CRASH_EMAIL_LABEL", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash6, "ZR_LAUNCHPAD_CRASH_EMAIL_TEXT", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash7, "ZR_LAUNCHPAD_CRASH_DETAILS_BUTTON", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash8, "ZR_LAUNCHPAD_CRASH_CONFIRM_BUTTON", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash9, "ZR_LAUNCHPAD_CRASH_CANCEL_BUTTON", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash10, "ZR_LAUNCHPAD_CRASH_APPLICATION_LABEL", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash11, "ZR_LAUNCHPAD_CRASH_DETAILS_TITLE", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash12, "ZR_LAUNCHPAD_CRASH_DETAILS_LABEL", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash13, "ZR_LAUNCHPAD_CRASH_THANK_YOU_TITLE", APP_TEXT, u"");
ZR_SETTING_UCS2(s_kCrash14, "ZR_LAUNCHPAD_CRASH_THANK_YOU_BODY", APP_TEXT, u"");
ZR_SETTING_ASCII(s_kLoadingMusicPlayer, "ZR_LOADING_MUSIC_PLAYER", APP_TUNABLE, "MUSIC_LOADING");
ZR_SETTING_VEC3(s_kDebugPoint, "ZR_BTV_DEBUG_POINT", APP_TUNABLE, 0.0f, 0.0f, 0.0f);
ZR_SETTING_FLOAT(s_fDebugAspectRatio, "ZR_BTV_DEBUG_ASPECT_RATIO", APP_TUNABLE, 0.0f);
ZR_SETTING_BOOL(s_bDropUnnecessaryAssets, "ZR_LAUNCHPAD_DROP_UNNECESSARY_ASSETS", APP_TUNABLE, false);
ZR_SETTING_UCS2(s_kGameLoadingFailed, "ZR_BTV_GAME_LOADING_FAILED", APP_TEXT, u"");
ZR_SETTING_BOOL(s_bOnScreenDebug, "ZR_LAUNCHPAD_ENABLE_ON_SCREEN_DEBUG", APP_TUNABLE, true);
ZR_SETTING_BOOL(s_bDebugPanel, "ZR_LAUNCHPAD_ENABLE_DEBUG_PANEL", APP_TUNABLE, true);
ZR_SETTING_UINT(s_uGomapGraphMaxMemory, "ZR_GAMEPLAY_GOMAP_GRAPH_MANAGER_MAX_MEMORY", APP_TUNABLE, 500000);
// A screen switch waits between the screens until the application has run this many frames (0: it does not): the
// long load of a loaded machine, for the runs that must play alike after one.
ZR_SETTING_UINT(s_uSwitchHoldUntilFrame, "ZR_LAUNCHPAD_SWITCH_HOLD_UNTIL_FRAME", APP_TUNABLE, 0);

const char* const kCrashTextKeys[] = {
    "ZR_LAUNCHPAD_CRASH_FORM_TITLE",      "ZR_LAUNCHPAD_CRASH_WE_ARE_SORRY_LABEL",
    "ZR_LAUNCHPAD_CRASH_WOULD_YOU_HELP_LABEL", "ZR_LAUNCHPAD_CRASH_DESCRIPTION_TEXT",
    "ZR_LAUNCHPAD_CRASH_EMAIL_LABEL",     "ZR_LAUNCHPAD_CRASH_EMAIL_TEXT",
    "ZR_LAUNCHPAD_CRASH_DETAILS_BUTTON",  "ZR_LAUNCHPAD_CRASH_CONFIRM_BUTTON",
    "ZR_LAUNCHPAD_CRASH_CANCEL_BUTTON",   "ZR_LAUNCHPAD_CRASH_APPLICATION_LABEL",
    "ZR_LAUNCHPAD_CRASH_DETAILS_TITLE",   "ZR_LAUNCHPAD_CRASH_DETAILS_LABEL",
    "ZR_LAUNCHPAD_CRASH_THANK_YOU_TITLE", "ZR_LAUNCHPAD_CRASH_THANK_YOU_BODY",
};

// The trigger names of the game application, in registration order (bindings come from the triggers file).
ZrInputTriggerName s_kToggleDebugPanel("LAUNCHPADSCREEN_TOGGLE_DEBUG_PANEL");
ZrInputTriggerName s_kReloadSettings("LAUNCHPADSCREEN_RELOAD_SETTINGS");
ZrInputTriggerName s_kPrevRenderMode("LAUNCHPADSCREEN_SCREEN_PREV_RENDER_MODE");
ZrInputTriggerName s_kNextRenderMode("LAUNCHPADSCREEN_SCREEN_NEXT_RENDER_MODE");
ZrInputTriggerName s_kDefaultRenderMode("LAUNCHPADSCREEN_SCREEN_DEFAULT_RENDER_MODE");
ZrInputTriggerName s_kToggleGameHud("LAUNCHPADSCREEN_SCREEN_TOGGLE_GAME_HUD");
ZrInputTriggerName s_kToggleEveryHud("LAUNCHPADSCREEN_SCREEN_TOGGLE_EVERY_HUD");
ZrInputTriggerName s_kToggleLegendMenu("LAUNCHPADSCREEN_SCREEN_TOGGLE_LEGEND_MENU");
ZrInputTriggerName s_kPadSelectUp("PAD_SELECT_UP");
} // namespace

ZrInputTriggerName g_kTriggerCancel("CANCEL");

namespace
{
ZrInputTriggerName s_kMoveUp("MOVE_UP");
ZrInputTriggerName s_kMoveDown("MOVE_DOWN");
ZrInputTriggerName s_kMoveLeft("MOVE_LEFT");
ZrInputTriggerName s_kMoveRight("MOVE_RIGHT");
ZrInputTriggerName s_kAxisVertical("AXIS_VERTICAL");
ZrInputTriggerName s_kAxisHorizontal("AXIS_HORIZONTAL");
ZrInputTriggerName s_kToggleMenu("TOGGLE_MENU");
ZrInputTriggerName s_kToggleDebugMenu("TOGGLE_DEBUG_MENU");

constexpr const char16_t* kTriggersFile = u"Settings\\InputTriggers\\ZrInputTriggers.xml";

void BuildBtvApp(ZrRttiGenericClass* type)
{
    using C = ZrBtvApp;
    ZrRttiRegisterMethod<C, &C::LaunchScreenRtti>(type, "LaunchScreenRtti");
    ZrRttiRegisterMethod<C, &C::LaunchScreen>(type, "LaunchScreen");
}

ZrBtvApp* s_pBtvInstance = nullptr;
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrBtvApp, "ZrBtvApp", ZrGameApplication, RTTI_MODULE_SCREENS, CLASS_INDEX_ZrBtvApp,
                             ZR_RTTI_FLAGS_NEVER_CREATED, BuildBtvApp)

ZrBtvApp::ZrBtvApp()
{
    s_pBtvInstance = this;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        events->Subscribe(&g_kEventGameReturnToMainMenu, ZrEventDelegate{this, &ZrBtvApp::OnReturnToMainMenu});
}

ZrBtvApp::~ZrBtvApp()
{
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->Unsubscribe(&g_kEventGameReturnToMainMenu, ZrEventDelegate{this, &ZrBtvApp::OnReturnToMainMenu});
        SubscribeHandlers(false);
        events->ApplyPendingSubscriptions();
    }
    m_kRequestedScreen = nullptr;
    m_kGoodbye = nullptr;
    m_kWelcome = nullptr;
    m_kProgress = nullptr;
    if (s_pBtvInstance == this)
        s_pBtvInstance = nullptr;
}

ZrBtvApp* ZrBtvApp::Instance()
{
    return s_pBtvInstance;
}

//-----------------------------------------------------------------------------
// 2. Settings, start-up and shutdown
//-----------------------------------------------------------------------------

namespace
{
// Every document read from now on drops the elements whose "if" or "ifnot" fails against the current settings.
void InstallConditions()
{
    ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance();
    if (!manager)
        return;
    ZrXmlConditionalFilter& filter = manager->GetFilter();
    filter.ClearConditions();
    ZrXmlEngineAppFilter::AddEngineConditions(filter);
    filter.SetIfName(ZrConstString16(u"if"));
    filter.SetIfNotName(ZrConstString16(u"ifnot"));
    manager->SetFilterEnabled(true);
}
} // namespace

i32 ZrBtvApp::LoadSettings(ZrCommandLine* commandLine)
{
    InstallConditions();
    const i32 result = ZrGameApplication::LoadSettings(commandLine);
    // The settings just read may have changed the size, the window mode or the input device.
    InstallConditions();
    if (result == LOAD_OK) {
        if (ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance()) {
            const bool reload = manager->GetReload();
            manager->SetReload(true);
            commandLine->LoadSettingsFolders(ZrSettings::RIGHTS_LANGUAGE);
            manager->SetReload(reload);
        }
        // The parser warns of a bad value and goes on; a career option's value steers the whole run, so it ends it.
        std::string error;
        if (!ZrCareerRun::CheckArguments(*commandLine, &error)) {
            ZrReportRunFailure(error.c_str());
            return LOAD_FAILED_REPORTED;
        }
        if (!ZrCareerRun::ApplySettings()) {
            ZrReportRunFailure("the settings of a career run could not be written");
            return LOAD_FAILED_REPORTED;
        }
    }
    return result;
}

void ZrBtvApp::RegisterCommandLineOptions()
{
    ZrGameApplication::RegisterCommandLineOptions();
    static const struct
    {
        const char16_t* m_pSwitch;
        bool m_bFullScreen;
    } kSwitches[] = {{u"-startwindowed", false}, {u"-sw", false},         {u"-windowed", false}, {u"-window", false},
                     {u"-win", false},           {u"-fullscreen", true}, {u"-full", true}};
    for (const auto& entry : kSwitches)
        m_pCommandLine->AddBoolOption(ZrConstString16(entry.m_pSwitch), "ZR_RENDERER_FULLSCREEN", entry.m_bFullScreen,
                                      nullptr);
    ZrCareerRun::RegisterOptions(m_pCommandLine);
}

namespace
{
// The saved game's own files as the screen that continues it would load them.
bool CheckSavedGame(const ZrPath& folder, bool matchDay, ZrPath* refused)
{
    return matchDay ? ZrMatchTestScreen::CheckSavedGame(folder, refused)
                    : ZrPlaygroundTestScreen::CheckSavedGame(folder, refused);
}

// The newest slot that loads, each newer one passed over said in one warning line.
i32 FindContinuedSlot(ZrSaveGameHelper* saves)
{
    if (!saves)
        return ZrSaveGameHelper::NO_SLOT;
    std::vector<ZrSaveGameHelper::SlotRefusal> refused;
    const i32 slot = saves->FindLoadableSlot(&refused);
    const std::string from = slot == ZrSaveGameHelper::NO_SLOT ? std::string() : saves->DescribeSlot(slot);
    for (const ZrSaveGameHelper::SlotRefusal& refusal : refused)
        ZR_LOG_WARNING("%s %s%s\n", refusal.m_strSlot.c_str(), refusal.m_strReason.c_str(),
                       from.empty() ? "" : ("; continuing from " + from).c_str());
    return slot;
}
} // namespace

bool ZrBtvApp::Initialize()
{
    ZrString16 texts;
    for (const char* key : kCrashTextKeys) {
        texts.Append(ZrSettings::GetString16Unsafe(key));
        texts.Append(u"\\");
    }
    ZrCrashHandler::SetReportTexts(texts.CStr());
    if (!ZrGameApplication::Initialize())
        return false;
    if (ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance())
        saves->SetSavedGameCheck(&CheckSavedGame);
    StartScriptPreloading();
    if (!LoadGuiSoundDefinitions())
        return false;
    SubscribeHandlers(true);
    if (ZrInputManager* input = ZrInputManager::Instance()) {
        if (!input->LoadConfig(ZrString16(kTriggersFile), 0xFFFF, false, true))
            return false;
    }
    // Until the main-menu screen lands (it reloads the databases each time it starts), the first load happens here,
    // and the start says what the world holds.
    if (const char* failed = ReloadDatabasesNamingFailure()) {
        if (ZrCareerRun::IsRequested())
            ZrReportRunFailure((std::string("the game database ") + failed + " did not load").c_str());
        return false;
    }
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    std::printf("Nations: %u\nDivisions: %u\nSquads: %u\nPlayers: %u\nReferees: %u\nFormations: %u\n",
                data->GetNationsTable()->GetLiveRowCount(), data->GetDivisionsTable()->GetLiveRowCount(),
                data->GetSquadsTable()->GetLiveRowCount(), data->GetPlayersTable()->GetLiveRowCount(),
                data->GetRefereesTable()->GetLiveRowCount(), data->GetFormationsSettingsTable()->GetLiveRowCount());
    std::fflush(stdout);
    if (ZrCareerRun::IsRequested())
        m_kCareerRun.Begin();
    return true;
}

void ZrBtvApp::Shutdown()
{
    m_kCareerRun.End();
    SubscribeHandlers(false);
    if (ZrEventsManager* events = ZrEventsManager::Instance()) {
        events->ApplyPendingSubscriptions();
        events->ShutdownQueue();
    }
    ReleaseInterfaces();
    // Every object the scripts held last (the models and meshes a mesh script was given or looked up, the cached
    // scripts' too) is destroyed here, all of them, while the engine they live in still runs: a frame's time-bounded
    // step could leave some for the system's end, after the engine.
    if (ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance())
        cache->FlushCache();
    if (ZrScriptManager* scripts = ZrScriptManager::Get()) {
        scripts->CollectAllGarbage();
        scripts->DestroyAllDeferred();
    }
    ZrGameApplication::Shutdown();
}

void ZrBtvApp::ReleaseInterfaces()
{
    m_kWelcome = nullptr;
    m_kGoodbye = nullptr;
    m_kProgress = nullptr;
    m_kRequestedScreen = nullptr;
}

void ZrBtvApp::Quit()
{
    if (m_eSwitchState != SWITCH_STATE_QUIT)
        m_eSwitchState = SWITCH_STATE_QUIT;
}

bool ZrBtvApp::GetResourceId(u32 kind, i32* id)
{
    if (kind == 0) {
        *id = 102;
        return true;
    }
    if (kind == 1) {
        *id = 101;
        return true;
    }
    return false;
}

void ZrBtvApp::PostUpdate(ZrUpdateContext& context)
{
    UpdateScreenSwitch();
    ZrGameApplication::PostUpdate(context);
    if (m_kCareerRun.IsRunning()) {
        // Steps spent on screen loads and the preloading depend on the workers, not on the game.
        const bool loading = HasLoadingScreens() || m_eSwitchState == SWITCH_STATE_DETACH ||
                             m_eSwitchState == SWITCH_STATE_WAIT_LOADED;
        ZrScreen* screen = m_kRequestedScreen ? m_kRequestedScreen.Get() : GetScreenByRtti(ZrScreen::GetStaticRtti());
        ZrRttiVirtualClass* type = screen ? screen->GetRtti() : nullptr;
        m_kCareerRun.Update(GetSwitchStateName(m_eSwitchState), type ? type->GetTypeName() : nullptr, loading);
    }
}

const char* ZrBtvApp::GetSwitchStateName(ESwitchState state)
{
    static const char* const kNames[] = {"WELCOME_START", "WELCOME", "IDLE",     "REQUESTED",   "SHOW_PROGRESS",
                                         "WAIT_FRAMES",   "DETACH",  "ATTACH",   "WAIT_LOADED", "FINISH",
                                         "QUIT"};
    return state < sizeof(kNames) / sizeof(kNames[0]) ? kNames[state] : "UNKNOWN";
}

bool ZrBtvApp::LoadGuiSoundDefinitions()
{
    ZrRefPtr<ZrObject> definitions = LoadGuiSoundDocument();
    if (!definitions)
        return false;
    // The interface sounds' document holds the root player configurator.
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (audio && ZrRttiClass::IsKindOf(definitions->GetRtti(), ZrDesignerEventComplexPlayerConfigurator::GetStaticRtti()))
        audio->SetPlayerConfigurator(static_cast<ZrDesignerEventComplexPlayerConfigurator*>(definitions.Get()));
    return true;
}

const char* ZrBtvApp::ReloadDatabasesNamingFailure()
{
    const struct
    {
        bool (ZrGameApplication::*m_pLoad)();
        const char* m_pFile;
    } databases[] = {{&ZrGameApplication::LoadMainDatabase, "DB/Main.zrdb"},
                     {&ZrGameApplication::LoadFormationsDatabase, "DB/FormationsSettings.zrdb"},
                     {&ZrGameApplication::LoadTrainingDatabase, "DB/Training.zrdb"}};
    const char* failed = nullptr;
    for (const auto& database : databases) {
        if (!(this->*database.m_pLoad)()) {
            failed = database.m_pFile;
            break;
        }
    }
    ResetCaches();
    m_bDatabasesUnused = failed == nullptr;
    return failed;
}

bool ZrBtvApp::ReloadDatabases()
{
    return ReloadDatabasesNamingFailure() == nullptr;
}

bool ZrBtvApp::TakeUnusedDatabases()
{
    const bool unused = m_bDatabasesUnused;
    m_bDatabasesUnused = false;
    return unused;
}

//-----------------------------------------------------------------------------
// 3. Game flow and events
//-----------------------------------------------------------------------------

void ZrBtvApp::SubscribeHandlers(bool subscribe)
{
    ZrEventsManager* events = ZrEventsManager::Instance();
    if (!events || subscribe == m_bHandlersSubscribed)
        return;
    m_bHandlersSubscribed = subscribe;
    const struct
    {
        const ZrEventId* m_pEvent;
        ZrEventHandler m_pHandler;
    } handlers[] = {
        {&g_kEventGameLaunchMatchscreen, &ZrBtvApp::OnLaunchMatchScreen},
        {&g_kEventGameLaunchNewgame, &ZrBtvApp::OnLaunchNewGame},
        {&g_kEventGameContinueGame, &ZrBtvApp::OnContinueGame},
        {&g_kEventGameLaunchNewPlayersPresentation, &ZrBtvApp::OnLaunchNewPlayersPresentation},
        {&g_kEventGameReturnMainmenu, &ZrBtvApp::OnReturnMainMenu},
        {&g_kEventAppCloseAllScreens, &ZrBtvApp::OnCloseAllScreens},
    };
    for (const auto& entry : handlers) {
        if (subscribe)
            events->Subscribe(entry.m_pEvent, ZrEventDelegate{this, entry.m_pHandler});
        else
            events->Unsubscribe(entry.m_pEvent, ZrEventDelegate{this, entry.m_pHandler});
    }
}

ZrRefPtr<ZrScreen> ZrBtvApp::CreateScreen(const char* className, i32 saveSlot)
{
    ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(className);
    ZrRefPtr<ZrObject> object;
    if (const ZrRttiGenericClass* descriptor = ZrRttiAsClass(type))
        object = ZrGameStream::CreateObject(descriptor);
    ZrScreen* screen = nullptr;
    if (object && ZrRttiClass::IsKindOf(object->GetRtti(), ZrScreen::GetStaticRtti()))
        screen = static_cast<ZrScreen*>(object.Get());
    if (!screen) {
        ZR_LOG_ERROR("Cannot create an instance of %s", className);
        return ZrRefPtr<ZrScreen>();
    }
    if (ZrRttiClass::IsKindOf(screen->GetRtti(), ZrBtvScreen::GetStaticRtti()))
        static_cast<ZrBtvScreen*>(screen)->m_iSaveSlot = saveSlot;
    return ZrRefPtr<ZrScreen>(screen);
}

void ZrBtvApp::SetStartYear(u32 year)
{
    ApplySetting("ZR_ENGINE_GAME_TIMER_START_YEAR", year);
    ApplySetting("ZR_SIMULATION_GAME_TIMER_START_YEAR", year);
}

void ZrBtvApp::LaunchPlayground()
{
    if (ZrRefPtr<ZrScreen> screen = CreateScreen("ZrPlaygroundTestScreen", ZrBtvScreen::NO_SAVE_SLOT))
        RequestScreen(screen.Get(), true);
}

void ZrBtvApp::LaunchNewGame()
{
    SetStartYear(2013);
    LaunchPlayground();
}

void ZrBtvApp::LaunchNewPresentation()
{
    if (ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance())
        saves->PrepareNewCareerSlot();
    // The presentation kind and the new-game flag are the presentation screen's own; it lands with them.
    if (ZrRefPtr<ZrScreen> screen = CreateScreen("ZrPresentationScreen", ZrBtvScreen::NO_SAVE_SLOT))
        RequestScreen(screen.Get(), true);
}

bool ZrBtvApp::ContinueFromSlot(i32 slot)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    u32 year = 0;
    bool duringMatch = false;
    if (!saves || !saves->LoadHeader(slot, &year, &duringMatch))
        return false;
    SetStartYear(year);
    if (duringMatch) {
        ZR_LOG_WARNING("Loading match from slot $ %08X\n", static_cast<u32>(slot));
        LoadMatchFromSlot(slot);
    } else {
        ZR_LOG_WARNING("Loading playground from slot $ %08X\n", static_cast<u32>(slot));
        LoadPlaygroundFromSlot(slot);
    }
    return true;
}

void ZrBtvApp::ContinueLatestSlot()
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    // A career run's days go on from the save it just checked; a person's continue passes over a slot that would
    // not load, and says so.
    const i32 slot = !saves                      ? ZrSaveGameHelper::NO_SLOT
                     : m_kCareerRun.IsRunning() ? saves->FindSaveSlot(true)
                                                : FindContinuedSlot(saves);
    m_kCareerRun.NoteLatestSlot(slot);
    ContinueFromSlot(slot);
}

void ZrBtvApp::LoadPlaygroundFromSlot(i32 slot)
{
    if (ZrRefPtr<ZrScreen> screen = CreateScreen("ZrPlaygroundTestScreen", slot))
        RequestScreen(screen.Get(), true);
}

void ZrBtvApp::LoadMatchFromSlot(i32 slot)
{
    // A career's match day plays the user's calendar match of the day.
    if (ZrRefPtr<ZrScreen> screen = CreateScreen("ZrMatchTestScreen", slot)) {
        if (ZrRttiClass::IsKindOf(screen->GetRtti(), ZrMatchTestScreen::GetStaticRtti()))
            static_cast<ZrMatchTestScreen*>(screen.Get())->m_iMatchSource = ZrMatchTestScreen::MATCH_SOURCE_CALENDAR;
        RequestScreen(screen.Get(), true);
    }
}

void ZrBtvApp::StartCareerRun()
{
    // What the run needs is checked before anything is written: a failed start deletes no save.
    const auto missing = [](const char* className) { return !ZrRttiAsClass(ZrRttiManager::GetRttiByName(className)); };
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    if (ZrCareerRun::IsContinueRequested()) {
        // Every newer slot that would not load is said in one line, naming its file and reason.
        std::vector<ZrSaveGameHelper::SlotRefusal> refused;
        const i32 slot = saves ? saves->FindLoadableSlot(&refused) : ZrSaveGameHelper::NO_SLOT;
        u32 year = 0;
        bool duringMatch = false;
        if (slot == ZrSaveGameHelper::NO_SLOT || !saves->LoadHeader(slot, &year, &duringMatch)) {
            if (refused.empty()) {
                m_kCareerRun.Fail("no career to continue: no valid save in slots 0 to 2");
                return;
            }
            for (size_t i = 0; i + 1 < refused.size(); ++i)
                ZrReportRunNote((refused[i].m_strSlot + " " + refused[i].m_strReason).c_str());
            m_kCareerRun.Fail(refused.back().m_strSlot + " " + refused.back().m_strReason +
                              "; no career is left to continue");
            return;
        }
        const std::string from = saves->DescribeSlot(slot);
        for (const ZrSaveGameHelper::SlotRefusal& refusal : refused)
            ZrReportRunNote((refusal.m_strSlot + " " + refusal.m_strReason + "; continuing from " + from).c_str());
        const char* screen = duringMatch ? "ZrMatchTestScreen" : "ZrPlaygroundTestScreen";
        if (missing(screen)) {
            m_kCareerRun.Fail("cannot continue the career: this build cannot show " + ZrCareerRun::DescribeScreen(screen));
            return;
        }
        ContinueFromSlot(slot);
    } else {
        // As the main menu would: the start's databases serve when nothing has used them since.
        const char* failed = TakeUnusedDatabases() ? nullptr : ReloadDatabasesNamingFailure();
        if (failed) {
            m_kCareerRun.Fail(std::string("the game database ") + failed + " did not load");
            return;
        }
        if (GetUserCurrentSquad().IsEmpty()) {
            const ZrString8 club = ZrToUtf8(ZrSettings::GetString16Unsafe("ZR_GAME_USER_SQUAD"));
            m_kCareerRun.Fail(std::string("no club named \"") + club.CStr() + "\" in this world");
            return;
        }
        if (missing("ZrPlaygroundTestScreen")) {
            m_kCareerRun.Fail("cannot start a new career: this build cannot show the club grounds");
            return;
        }
        // The main menu's new game, with what a user would have chosen: the club as it stands, the bundled manager,
        // no presentation. The generators start from the run's seeds whatever the start-up drew.
        ZrMainMenuNewGameParameters parameters;
        if (!parameters.SetFromSquad(GetUserCurrentSquad())) {
            m_kCareerRun.Fail("the new career's club could not be read");
            return;
        }
        parameters.m_strSpareName = ZrCareerRun::GetCoachName();
        ZrRandomizer::SeedAll();
        if (saves)
            saves->PrepareNewCareerSlot();
        if (!ZrMainMenuTestScreen::LaunchNewCareer(parameters)) {
            m_kCareerRun.Fail("the new career could not start with its club");
            return;
        }
    }
    if (m_eSwitchState != SWITCH_STATE_REQUESTED)
        m_kCareerRun.Fail("the career's first screen could not be requested");
}

void ZrBtvApp::OnQuitRequested(ZrScreen* screen)
{
    ZrRttiVirtualClass* type = screen ? screen->GetRtti() : nullptr;
    // No user asks a career run to quit: the screen failed.
    if (m_kCareerRun.IsRunning()) {
        const bool failed = screen && screen->GetState() == ZrScreen::FAILED;
        const std::string cause = failed ? m_kCareerRun.FirstErrorSinceMark() : std::string();
        const i32 slot = screen && ZrRttiClass::IsKindOf(type, ZrBtvScreen::GetStaticRtti())
                             ? static_cast<ZrBtvScreen*>(screen)->GetSaveSlot()
                             : ZrBtvScreen::NO_SAVE_SLOT;
        const std::string from = slot == ZrBtvScreen::NO_SAVE_SLOT ? "" : " from slot " + std::to_string(slot);
        m_kCareerRun.Fail(ZrCareerRun::DescribeScreen(type ? type->GetTypeName() : nullptr) +
                          (failed ? " could not be loaded" + from : std::string(" asked to quit")) +
                          (cause.empty() ? "" : ": " + cause));
        return;
    }
    if (type && ZrString8(type->GetTypeName()) == "ZrMainMenuTestScreen") {
        ZrEngineApplication::OnQuitRequested(screen);
        return;
    }
    m_eSwitchState = SWITCH_STATE_IDLE;
    if (ZrRefPtr<ZrScreen> menu = CreateScreen("ZrMainMenuTestScreen", ZrBtvScreen::NO_SAVE_SLOT))
        RequestScreen(menu.Get(), true);
}

void ZrBtvApp::OnReturnToMainMenu(void* object, const ZrEventMessage&)
{
    static_cast<ZrBtvApp*>(object)->RequestScreenByClassName("ZrMainMenuTestScreen", true);
}

void ZrBtvApp::OnLaunchMatchScreen(void* object, const ZrEventMessage&)
{
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    ZrBtvApp* self = static_cast<ZrBtvApp*>(object);
    const i32 slot = saves ? saves->FindSaveSlot(true) : ZrSaveGameHelper::NO_SLOT;
    self->m_kCareerRun.NoteLatestSlot(slot);
    self->LoadMatchFromSlot(slot);
}

void ZrBtvApp::OnLaunchNewGame(void* object, const ZrEventMessage&)
{
    static_cast<ZrBtvApp*>(object)->LaunchNewGame();
}

void ZrBtvApp::OnContinueGame(void* object, const ZrEventMessage&)
{
    static_cast<ZrBtvApp*>(object)->ContinueLatestSlot();
}

void ZrBtvApp::OnLaunchNewPlayersPresentation(void* object, const ZrEventMessage&)
{
    ZrRefPtr<ZrScreen> screen = CreateScreen("ZrPresentationScreen", ZrBtvScreen::NO_SAVE_SLOT);
    if (!screen)
        return;
    // The newly arrived players, not a new career.
    static_cast<ZrPresentationScreen*>(screen.Get())->SetPresentation(1, false);
    static_cast<ZrBtvApp*>(object)->RequestScreen(screen.Get(), true);
}

void ZrBtvApp::OnReturnMainMenu(void* object, const ZrEventMessage&)
{
    ZrBtvApp* app = static_cast<ZrBtvApp*>(object);
    app->ResetCaches();
    if (ZrRefPtr<ZrScreen> menu = CreateScreen("ZrMainMenuTestScreen", ZrBtvScreen::NO_SAVE_SLOT))
        app->RequestScreen(menu.Get(), true);
}

void ZrBtvApp::OnCloseAllScreens(void* object, const ZrEventMessage&)
{
    ZrBtvApp* app = static_cast<ZrBtvApp*>(object);
    app->m_kRequestedScreen = nullptr;
    app->m_bResetManagersOnSwitch = true;
    app->m_eSwitchState = SWITCH_STATE_REQUESTED;
}

//-----------------------------------------------------------------------------
// 4. The screen-switch state machine
//-----------------------------------------------------------------------------

bool ZrBtvApp::RequestScreen(ZrScreen* screen, bool resetManagers)
{
    // The caller's reference is given up whatever happens.
    ZrRefPtr<ZrScreen> keep(screen);
    m_bResetManagersOnSwitch = resetManagers;
    if (m_eSwitchState != SWITCH_STATE_IDLE) {
        ZR_LOG_WARNING("Cannot request a screen switch now\n");
        return false;
    }
    m_kRequestedScreen = keep;
    m_eSwitchState = SWITCH_STATE_REQUESTED;
    return true;
}

bool ZrBtvApp::RequestScreenByClass(const ZrRttiGenericClass* type, bool resetManagers)
{
    if (m_eSwitchState != SWITCH_STATE_IDLE) {
        m_bResetManagersOnSwitch = resetManagers;
        ZR_LOG_WARNING("Cannot request a screen switch now\n");
        return false;
    }
    if (type) {
        ZrRefPtr<ZrObject> object = ZrGameStream::CreateObject(type);
        if (!object || !ZrRttiClass::IsKindOf(object->GetRtti(), ZrScreen::GetStaticRtti())) {
            ZR_LOG_ERROR("Cannot create an instance of %s", type->GetTypeName());
            return false;
        }
        m_kRequestedScreen = static_cast<ZrScreen*>(object.Get());
    } else {
        m_kRequestedScreen = nullptr;
    }
    m_bResetManagersOnSwitch = resetManagers;
    m_eSwitchState = SWITCH_STATE_REQUESTED;
    return true;
}

bool ZrBtvApp::RequestScreenByClassName(const char* name, bool resetManagers)
{
    if (m_eSwitchState == SWITCH_STATE_IDLE) {
        const ZrRttiGenericClass* type = ZrRttiAsClass(ZrRttiManager::GetRttiByName(name));
        if (!type) {
            ZR_LOG_ERROR("Cannot create an instance of %s", name);
            return false;
        }
        return RequestScreenByClass(type, resetManagers);
    }
    return RequestScreenByClass(nullptr, resetManagers);
}

void ZrBtvApp::UpdateScreenSwitch()
{
    for (;;) {
        const ESwitchState state = m_eSwitchState;
        switch (state) {
        case SWITCH_STATE_WELCOME_START: StartWelcome(); break;
        case SWITCH_STATE_WELCOME: UpdateWelcome(); break;
        case SWITCH_STATE_IDLE: return;
        case SWITCH_STATE_REQUESTED: SwitchBegin(); break;
        case SWITCH_STATE_SHOW_PROGRESS: SwitchShowProgress(); break;
        case SWITCH_STATE_WAIT_FRAMES: SwitchWaitFrames(); break;
        case SWITCH_STATE_DETACH: SwitchDetachScreens(); break;
        case SWITCH_STATE_ATTACH: SwitchAttachNewScreen(); break;
        case SWITCH_STATE_WAIT_LOADED: SwitchWaitLoaded(); break;
        case SWITCH_STATE_FINISH: SwitchFinish(); break;
        case SWITCH_STATE_QUIT: UpdateQuit(); break;
        }
        if (m_eSwitchState == state || m_iSwitchCountdown > 0 || m_eSwitchState == SWITCH_STATE_IDLE)
            return;
    }
}

bool ZrBtvApp::IsRequestedGameScreen() const
{
    return m_kRequestedScreen &&
           ZrRttiClass::IsKindOf(m_kRequestedScreen->GetRtti(), ZrBtvScreen::GetStaticRtti());
}

void ZrBtvApp::UpdateProgressInterface()
{
    // The loading interface is a Flash movie: without the Flash manager there is nothing to show.
    if (s_bResidentDebugWindow || !ZrFlashManager::Get())
        return;
    if (!m_kProgress) {
        m_kProgress = new ZrBtvProgress();
        // A failed load leaves the interface showing whatever its movie shows.
        m_kProgress->Initialise();
    }
    m_kProgress->Update();
}

void ZrBtvApp::StartWelcome()
{
    m_kWelcome = new ZrBtvWelcome();
    m_kWelcome->Start();
    m_eSwitchState = SWITCH_STATE_WELCOME;
}

void ZrBtvApp::UpdateWelcome()
{
    const bool finished = !m_kWelcome || m_kWelcome->IsFinished();
    if (!finished && !g_kTriggerCancel.GetBoolValue())
        return;
    m_eSwitchState = SWITCH_STATE_IDLE;
    if (m_kCareerRun.IsRunning()) {
        StartCareerRun();
        return;
    }
    ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
    const i32 slot = s_bAutoContinue ? FindContinuedSlot(saves) : ZrSaveGameHelper::NO_SLOT;
    if (slot != ZrSaveGameHelper::NO_SLOT) {
        if (ZrRefPtr<ZrScreen> screen = CreateScreen("ZrPlaygroundTestScreen", slot))
            RequestScreen(screen.Get(), true);
        return;
    }
    RequestScreenByClassName("ZrMainMenuTestScreen", true);
}

void ZrBtvApp::SwitchBegin()
{
    m_eSwitchState = SWITCH_STATE_SHOW_PROGRESS;
    SwitchShowProgress();
}

void ZrBtvApp::SwitchShowProgress()
{
    UpdateProgressInterface();
    m_eSwitchState = SWITCH_STATE_WAIT_FRAMES;
    m_iSwitchCountdown = IsRequestedGameScreen() ? 5 : 0;
}

void ZrBtvApp::SwitchWaitFrames()
{
    --m_iSwitchCountdown;
    if (m_iSwitchCountdown <= 0) {
        // Only a game screen waits in the detach state; any other screen passes to its load in this step.
        m_iSwitchCountdown = IsRequestedGameScreen() ? 2 : 0;
        m_eSwitchState = SWITCH_STATE_DETACH;
    }
    if (m_kWelcome) {
        m_kWelcome->Stop();
        m_kWelcome = nullptr;
    }
    UpdateProgressInterface();
}

void ZrBtvApp::SwitchDetachScreens()
{
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (gui && !gui->IsOpenQueueEmpty())
        return;
    if (m_bResetManagersOnSwitch) {
        ResetManagersBetweenScreens();
        UpdateProgressInterface();
        m_bResetManagersOnSwitch = false;
    }
    --m_iSwitchCountdown;
    if (m_iSwitchCountdown <= 0 && IsScriptPreloadingDone() && GetFrameCount() >= s_uSwitchHoldUntilFrame)
        m_eSwitchState = SWITCH_STATE_ATTACH;
}

void ZrBtvApp::ResetManagersBetweenScreens()
{
    for (u32 i = 0; i < m_kScreens.GetMainCount(); ++i) {
        const ZrPriorityCollection::Entry& entry = m_kScreens.GetMainEntry(i);
        if (entry.IsLive())
            DetachScreen(static_cast<ZrScreen*>(entry.m_pObject));
    }
    if (ZrPortraitBakingManager* portraits = ZrPortraitBakingManager::Instance())
        portraits->ClearPendingBakes();
    if (ZrPlayersPresentationBakingManager* presentations = ZrPlayersPresentationBakingManager::Instance())
        presentations->ClearPendingBakes();
    if (ZrDeferredRelease* deferred = ZrDeferredRelease::Instance())
        deferred->Flush();
    if (ZrEsfManager* sceneFiles = ZrEsfManager::Instance())
        sceneFiles->SetCacheBudget(s_uKeepEsfNumber);
    if (ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance())
        documents->SetCacheBudget(s_uKeepXmlNodeNumber);
    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        renderer->ClearRenderObjects();
    if (ZrTextureManager* textures = ZrTextureManager::Instance())
        textures->SetMaxUsedMemory(i32(std::min<u32>(s_uTextureManagerMaxMemory, INT32_MAX)));
    ZrGomapDefinitionManagers::SetGraphManagerBudget(s_uGomapGraphMaxMemory);
    if (ZrGomapGraphManager* graphs = ZrGomapGraphManager::Get())
        graphs->Trim(s_uGomapGraphMaxMemory);
    if (ZrGomapUpdateBudget* budget = ZrGomapUpdateBudget::Get())
        budget->Reset();
    // Turning the cache off drops every sequence; the next screen caches its own again.
    if (ZrSequenceManager* sequences = ZrSequenceManager::Instance()) {
        sequences->EnableCache(false);
        sequences->EnableCache(true);
    }
    ZrGomapDefinitionManagers::ClearPlannerList();
    ZrPlayerFactory::DestroyPendingJobs();
    ZrPlayerFactory::ClearFinishedJobs();
    if (ZrFlashManager* flash = ZrFlashManager::Get())
        flash->ReleaseCachedMemory();
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    if (audio)
        audio->ResetAll();
    LoadGuiSoundDefinitions();
    if (audio) {
        ZrDesignerEventComplexPlayerConfigurator* root = audio->GetPlayerConfigurator();
        if (ZrDesignerEventSimplePlayer* music = root ? root->GetPlayer(s_kLoadingMusicPlayer) : nullptr)
            music->Play();
    }
    ZrStringTable::Purge();
    if (ZrScriptManager* scripts = ZrScriptManager::Get()) {
        scripts->CollectAllGarbage();
        scripts->ProcessDeferredDestroys();
    }
    ZrAllocator::ReleaseUnusedMemory();
    ZrRenderingServices::Get().UnloadAllShaders();
}

void ZrBtvApp::SwitchAttachNewScreen()
{
    if (!m_kRequestedScreen) {
        m_eSwitchState = SWITCH_STATE_IDLE;
        return;
    }
    // Only the main menu may take the databases of the start as they are; any other screen may change them.
    const ZrRttiVirtualClass* requested = m_kRequestedScreen->GetRtti();
    if (!requested || ZrString8(requested->GetTypeName()) != "ZrMainMenuTestScreen")
        m_bDatabasesUnused = false;
    // A screen that fails names the first error of its load.
    m_kCareerRun.MarkLog();
    if (!StartLoadingScreen(m_kRequestedScreen.Get(), 0)) {
        ZrRttiVirtualClass* type = m_kRequestedScreen->GetRtti();
        ZR_LOG_ERROR("Cannot attach %s to the application\n", type ? type->GetTypeName() : "");
        if (m_kCareerRun.IsRunning())
            m_kCareerRun.Fail(ZrCareerRun::DescribeScreen(type ? type->GetTypeName() : nullptr) +
                              " did not start loading");
        m_kRequestedScreen = nullptr;
        Quit();
    }
    UpdateProgressInterface();
    if (m_kRequestedScreen) {
        m_eSwitchState = SWITCH_STATE_WAIT_LOADED;
        m_iSwitchCountdown = IsRequestedGameScreen() ? 8 : 0;
    }
}

void ZrBtvApp::SwitchWaitLoaded()
{
    --m_iSwitchCountdown;
    if (m_kRequestedScreen && m_kRequestedScreen->GetState() != ZrScreen::LOADING) {
        ZrRttiVirtualClass* type = m_kRequestedScreen->GetRtti();
        ZR_LOG_WARNING("Screen completed loading $ %s\n", type ? type->GetTypeName() : "");
        m_eSwitchState = SWITCH_STATE_FINISH;
        m_iSwitchCountdown = IsRequestedGameScreen() ? 10 : 0;
    }
    UpdateProgressInterface();
}

void ZrBtvApp::SwitchFinish()
{
    --m_iSwitchCountdown;
    if (m_iSwitchCountdown > 0) {
        UpdateProgressInterface();
        return;
    }
    if (m_kProgress) {
        m_kProgress->Detach();
        m_kProgress = nullptr;
    }
    m_eSwitchState = SWITCH_STATE_IDLE;
    if (m_kRequestedScreen)
        m_kRequestedScreen->OnSwitchCompleted();
    m_kRequestedScreen = nullptr;
    if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get()) {
        ZrDesignerEventComplexPlayerConfigurator* root = audio->GetPlayerConfigurator();
        if (ZrDesignerEventSimplePlayer* music = root ? root->GetPlayer(s_kLoadingMusicPlayer) : nullptr)
            music->Stop();
    }
}

void ZrBtvApp::UpdateQuit()
{
    if (!m_kGoodbye) {
        // The interfaces first: a management screen open over the grounds hands its camera controller back as it
        // closes, and the controller goes with the grounds' level.
        if (ZrGuiManager* gui = ZrGuiManager::Get())
            gui->CloseAllInterfaces();
        DetachAllScreens();
        m_kGoodbye = new ZrBtvGoodbye();
        // Without its movie nothing would ever end the goodbye: it counts as ended, so the window closes.
        if (!m_kGoodbye->Initialise())
            m_kGoodbye->OnEndGoodBye();
    } else {
        m_kGoodbye->Update();
    }
    if (m_kGoodbye->HasEnded()) {
        m_kGoodbye->Detach();
        if (m_kWindow)
            m_kWindow->Close();
    }
}
