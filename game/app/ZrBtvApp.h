// ZrBtvApp: the game's concrete application: the conditional settings load, the window options, the crash dialog's
// texts, the game events that start, continue or leave a game, and the screen-switch state machine that runs the
// welcome, every switch between screens behind the loading interface, and the goodbye at the end.
#pragma once

#include "app/ZrInputTrigger.h"
#include "game/app/ZrCareerRun.h"
#include "game/app/ZrGameApplication.h"

class ZrBtvGoodbye;
class ZrBtvProgress;
class ZrBtvWelcome;
class ZrEventMessage;

class ZrBtvApp : public ZrGameApplication
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ESwitchState : u32
    {
        SWITCH_STATE_WELCOME_START = 0,
        SWITCH_STATE_WELCOME = 1,
        SWITCH_STATE_IDLE = 2,
        SWITCH_STATE_REQUESTED = 3,
        SWITCH_STATE_SHOW_PROGRESS = 4,
        SWITCH_STATE_WAIT_FRAMES = 5,
        SWITCH_STATE_DETACH = 6,
        SWITCH_STATE_ATTACH = 7,
        SWITCH_STATE_WAIT_LOADED = 8,
        SWITCH_STATE_FINISH = 9,
        SWITCH_STATE_QUIT = 10,
    };

    ZrBtvApp();
    ~ZrBtvApp() override;

    static ZrBtvApp* Instance();

    i32 LoadSettings(ZrCommandLine* commandLine) override;
    // The engine application's options, then the window switches that set ZR_RENDERER_FULLSCREEN.
    void RegisterCommandLineOptions() override;
    bool Initialize() override;
    void Shutdown() override;
    // Enters the quit state; the goodbye then closes the window.
    void Quit() override;
    // Kind 0 the cursor group (102), 1 the icon group (101).
    bool GetResourceId(u32 kind, i32* id) override;
    void PostUpdate(ZrUpdateContext& context) override;
    // Quits on the main menu; on any other screen returns to a new main menu.
    void OnQuitRequested(ZrScreen* screen) override;

    //-----------------------------------------------------------------------------
    // screen switching (accepted only while idle)
    //-----------------------------------------------------------------------------
    // The screen's reference is taken over; false when refused.
    bool RequestScreen(ZrScreen* screen, bool resetManagers);
    // A new instance of the class; none switches to no screen.
    bool RequestScreenByClass(const ZrRttiGenericClass* type, bool resetManagers);
    // RequestScreenByClass of the class registered under the name; a name without a class cannot be instantiated.
    bool RequestScreenByClassName(const char* name, bool resetManagers);
    // One step of the switch machine; PostUpdate runs it once per update step.
    void UpdateScreenSwitch();

    // The scripts' names of the two requests.
    void LaunchScreenRtti(const ZrRttiGenericClass* type, bool resetManagers) { RequestScreenByClass(type, resetManagers); }
    void LaunchScreen(ZrScreen* screen, bool resetManagers) { RequestScreen(screen, resetManagers); }

    //-----------------------------------------------------------------------------
    // game flow
    //-----------------------------------------------------------------------------
    void SetStartYear(u32 year);
    void LaunchPlayground();
    void LaunchNewGame();
    void LaunchNewPresentation();
    // False, requesting nothing, when the slot has no readable header.
    bool ContinueFromSlot(i32 slot);
    void ContinueLatestSlot();
    void LoadPlaygroundFromSlot(i32 slot);
    void LoadMatchFromSlot(i32 slot);
    // Main, FormationsSettings, Training, then the caches; requests no screen.
    bool ReloadDatabases();
    // The same; the file of the first database that did not load, null when all did.
    const char* ReloadDatabasesNamingFailure();
    // True once after a load when no screen but the main menu has run since: the menu that follows the start's load
    // takes these databases instead of loading them a second time.
    bool TakeUnusedDatabases();
    // The GUI sound document given to the audio manager; false when nothing loaded.
    bool LoadGuiSoundDefinitions();

    ESwitchState GetSwitchState() const { return m_eSwitchState; }
    i32 GetSwitchCountdown() const { return m_iSwitchCountdown; }
    bool GetResetManagersOnSwitch() const { return m_bResetManagersOnSwitch; }
    ZrScreen* GetRequestedScreen() const { return m_kRequestedScreen.Get(); }
    ZrBtvProgress* GetProgress() const { return m_kProgress.Get(); }
    ZrBtvWelcome* GetWelcome() const { return m_kWelcome.Get(); }
    ZrBtvGoodbye* GetGoodbye() const { return m_kGoodbye.Get(); }
    static const char* GetSwitchStateName(ESwitchState state);

    //-----------------------------------------------------------------------------
    // a career without a user ("--new-career", "--continue")
    //-----------------------------------------------------------------------------
    // Instead of the main menu: the new career on the club grounds, or the latest save continued; a road that cannot
    // be taken ends the run with its one line.
    void StartCareerRun();
    ZrCareerRun& GetCareerRun() { return m_kCareerRun; }

protected:
    // The state handlers, in state order.
    void StartWelcome();
    void UpdateWelcome();
    void SwitchBegin();
    void SwitchShowProgress();
    void SwitchWaitFrames();
    void SwitchDetachScreens();
    void SwitchAttachNewScreen();
    void SwitchWaitLoaded();
    void SwitchFinish();
    void UpdateQuit();

    void UpdateProgressInterface();
    // The between-screens reset of the detach state.
    void ResetManagersBetweenScreens();
    bool IsRequestedGameScreen() const;
    // A new screen of the class name for the flow's requests; null (logged) when the class cannot be instantiated.
    static ZrRefPtr<ZrScreen> CreateScreen(const char* className, i32 saveSlot);
    void ReleaseInterfaces();

    static void OnReturnToMainMenu(void* object, const ZrEventMessage& message);
    static void OnLaunchMatchScreen(void* object, const ZrEventMessage& message);
    static void OnLaunchNewGame(void* object, const ZrEventMessage& message);
    static void OnContinueGame(void* object, const ZrEventMessage& message);
    static void OnLaunchNewPlayersPresentation(void* object, const ZrEventMessage& message);
    static void OnReturnMainMenu(void* object, const ZrEventMessage& message);
    static void OnCloseAllScreens(void* object, const ZrEventMessage& message);
    void SubscribeHandlers(bool subscribe);

    ZrRefPtr<ZrBtvProgress> m_kProgress;
    ZrRefPtr<ZrBtvWelcome> m_kWelcome;
    ZrRefPtr<ZrBtvGoodbye> m_kGoodbye;
    ZrRefPtr<ZrScreen> m_kRequestedScreen;
    ESwitchState m_eSwitchState = SWITCH_STATE_WELCOME_START;
    i32 m_iSwitchCountdown = 0;
    bool m_bResetManagersOnSwitch = true;
    bool m_bHandlersSubscribed = false;
    ZrCareerRun m_kCareerRun;
    bool m_bDatabasesUnused = false;
};

// Posted to close every screen: the switch then runs with no new screen.
extern ZrEventId g_kEventAppCloseAllScreens; // "ZR_APP_CLOSE_ALL_SCREENS"
// Skips the welcome and the goodbye.
extern ZrInputTriggerName g_kTriggerCancel; // "CANCEL"
