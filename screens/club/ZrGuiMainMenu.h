// ZrGuiMainMenu: the interface that hosts the menu's sub-windows (front end, club grounds or match) and turns the
// user's final choices into requests its owner handles. The front end creates its pages and loads its two windows
// (the button column and the pages' child window) when it opens; the in-game variants keep what they are handed.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrTask.h"
#include "gui/ZrGui2dInterface.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include <atomic>
#include <memory>
#include <vector>

class ZrCamera;
class ZrCameraController;
class ZrGuiBreadcrumbLabel;
class ZrGuiMainMenuSubWindow;
class ZrGuiWidget;
class ZrEntity;
class ZrLevel;
class ZrLevelComponent;
class ZrScreenTransitionLevelComponent;

class ZrGuiMainMenu : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EVariant : i32
    {
        VARIANT_FRONT_END = 0,
        VARIANT_CLUB_GROUNDS = 1,
        VARIANT_MATCH = 2,
    };

    explicit ZrGuiMainMenu(EVariant variant = VARIANT_FRONT_END);
    ~ZrGuiMainMenu() override;

    EVariant GetVariant() const { return m_eVariant; }
    // Called when the interface manager opens the menu: the window loader runs on a worker (inline outside the
    // game's mode); the menu reports itself loading until it has run.
    bool Initialise() override;
    // The window loader: creates the pages, loads the two windows (ZR_MAIN_MENU_MAIN_GUI_XML,
    // ZR_MAIN_MENU_CHILD_GUI_XML) and binds the pages to them, then LOADED. Writes only the menu's own members.
    void LoadWindowsJob();
    // On the main thread after the loader: the pages' completion steps.
    void OnLoadJobEnded() override;
    // Creates, owned by the menu, the pages of the variant that exist and whose kind holds none yet; answers how
    // many it created.
    u32 CreateSubWindows();
    // The loaded windows (null before, or when a file failed).
    ZrGuiWidget* GetMainWindow() const { return m_pMainWindow; }
    ZrGuiWidget* GetChildWindow() const { return m_pChildWindow; }
    // The in-game menu's page (1 the first) and that page's state (1 shown and idle); the menu's own navigation
    // moves them.
    u32 GetCurrentPage() const { return m_uCurrentPage; }
    u32 GetPageState() const { return m_uPageState; }
    void SetCurrentPage(u32 page, u32 state)
    {
        m_uCurrentPage = page;
        m_uPageState = state;
    }

    // The pages by kind (not owned: the menu's page creation comes with its pages) and the current kind.
    static constexpr u32 SUB_WINDOW_COUNT = 29;
    static constexpr u32 NO_SUB_WINDOW = 0xFFFFFFFFu;
    // False (logged) for a kind of 29 or more.
    bool SetSubWindow(u32 kind, ZrGuiMainMenuSubWindow* page);
    ZrGuiMainMenuSubWindow* GetSubWindow(u32 kind) const { return kind < SUB_WINDOW_COUNT ? m_apSubWindows[kind] : nullptr; }
    u32 GetCurrentSubWindowIndex() const { return m_uCurrentSubWindow; }
    void SetCurrentSubWindowIndex(u32 kind) { m_uCurrentSubWindow = kind; }
    // The menu's own movie (the first it loaded); null before.
    ZrGuiMovie* GetMenuMovie() const { return m_kData.empty() ? nullptr : m_kData.front()->m_kMovie.Get(); }
    // The pages' movie (the second it loaded); null before.
    ZrGuiMovie* GetChildMovie() const { return m_kData.size() < 2 ? nullptr : m_kData[1]->m_kMovie.Get(); }
    // The embedded parameters of the new career being set up.
    ZrMainMenuNewGameParametersWithEvents& GetNewGameParameters() { return m_kNewGameParameters; }
    // Resets them through their setters (listeners hear it) and hands them to every page.
    void ResetNewGameParameters();
    // Once the menu's file has loaded, in kind order: Initialize, and for each page that succeeds PostInitialize
    // and a subscription to its settings-changed event. Answers how many pages succeeded.
    u32 InitializeSubWindows(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow);
    // The menu's completion: every bound page runs its completion step (the language list, the settings pages'
    // values), then the new-game parameters are reset.
    void CompleteSubWindows();
    // Unsubscribes from every page, takes the parameters back and shuts every page down.
    void ShutdownSubWindows();
    bool IsSubscribedTo(u32 kind) const { return kind < SUB_WINDOW_COUNT && m_abSubscribed[kind]; }
    // The keys every page listed at the last settings change (the save to the user's file comes with the pages).
    const std::vector<ZrString8>& GetSavedSettingKeys() const { return m_kSavedSettingKeys; }
    // Writes those keys to ZR_MAIN_MENU_SETTINGS_DESTINATION (temporary file, flush, rename); runs at every settings
    // change. A refused destination or a failed write logs once and leaves the settings in memory only.
    bool SaveSettings();
    // The destination of the settings file: "user:" names the user's settings area (the folder the settings loader
    // reads overrides from, beside the save folders), "installation:" the installation folder; any other drive, no
    // drive or a ".." part is refused (false, one line).
    static bool ResolveSettingsDestination(const ZrStringBase16& destination, ZrPath& out);
    // ZR_MAIN_MENU_SETTINGS_DESTINATION resolved; the invalid path (logged) when it is refused.
    static ZrPath GetSettingsFilePath();
    // Whether the grounds' and the match's in-game menus load their movies (the front end's always does). A career
    // played unattended where nobody looks turns it off: nobody can open those menus there.
    static void SetLoadsInGameMenus(bool loads) { s_bLoadsInGameMenus = loads; }
    static bool LoadsInGameMenus() { return s_bLoadsInGameMenus; }

    // Serves the pages: while no page is current, opens the first (the language page when language selection is
    // on, else the background page); then polls the current page and serves its request: a page kind switches
    // pages (the old one closes first), 31 to 35 raise the request lists (33 with the new-game parameters, 34 with
    // the load page's slot, 35 then switches to the empty kind).
    // A request (31 to 35) waits while the level's fade runs; 31 to 34 then fade the screen out
    // (ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME) and are served when it has covered it, once (the request state stays 29).
    // Without a fade a request is served at once.
    void Update() override;
    // The pages' update: requests served, the first page opened, the current page's own update.
    void UpdatePages();
    // A page's answer: a kind switches pages, a request code is kept for serving.
    void ServeRequest(i32 request);
    // REQUEST_NONE (30) without a request; the waiting request; REQUEST_RESERVED (29) once one was served.
    i32 GetRequestState() const { return m_iRequest; }
    // The kind being opened once the current page has closed; NO_SUB_WINDOW when none.
    u32 GetPendingSubWindowIndex() const { return m_uPendingSubWindow; }
    // The breadcrumb trail: a page's move to a kind already in it cuts it back there, any other page
    // is appended; the background page and moves the menu makes itself start it again.
    const std::vector<u32>& GetHistory() const { return m_kHistory; }
    // The trail's texts as the label shows them ("ZR_MAIN_MENU_BREADCRUMB_" + the page's name; pages without a
    // name or text add none).
    const std::vector<ZrString16>& GetBreadcrumbs() const { return m_kBreadcrumbs; }
    // The child window's "breadcrumbLabel" (found when the windows load); only changed entries are redrawn.
    void SetBreadcrumbLabel(ZrGuiBreadcrumbLabel* label) { m_pBreadcrumbLabel = label; }
    ZrGuiBreadcrumbLabel* GetBreadcrumbLabel() const { return m_pBreadcrumbLabel; }

    // The level of an in-game menu (not held: its owner closes the menu before the level goes). Shown, the
    // in-game menu freezes the level's camera (its controller taken away, the view kept) and switches the input
    // contexts "DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT" and "CAMERA" off, and is modal; hidden or closed, it
    // gives both back. The front end shows and hides only its movies.
    void SetLevel(ZrLevel* level) { m_pLevel = level; }
    ZrLevel* GetLevel() const { return m_pLevel; }
    void SetVisible(bool visible) override;
    void OnClose() override;
    bool IsGameFrozen() const { return m_kFrozenCamera.Get() != nullptr || m_bContextsRemoved; }
    ZrCameraController* GetSavedCameraController() const { return m_kSavedCameraController.Get(); }

    // The front end's 3D background, handed over by the main menu manager (null takes it back).
    void SetOverlayCameraController(ZrCameraController* controller);
    void SetKitPlayer(ZrEntity* entity);
    void SetKitLogo(ZrEntity* entity);
    void SetKitTransition(ZrEntity* entity);
    // The fade the menu waits for before it serves a request.
    void SetScreenTransition(ZrLevelComponent* transition);
    ZrCameraController* GetOverlayCameraController() const { return m_kOverlayCameraController.Get(); }
    ZrEntity* GetKitPlayer() const { return m_kKitPlayer.Get(); }
    ZrEntity* GetKitLogo() const { return m_kKitLogo.Get(); }
    ZrEntity* GetKitTransition() const { return m_kKitTransition.Get(); }
    ZrLevelComponent* GetScreenTransition() const { return m_kScreenTransition.Get(); }

    // The request lists, in their order. Club grounds, quit, main menu and the two settings lists take no argument;
    // new game passes the new-game parameters as its first pointer (Invoke2Pointers); load game the save slot.
    ZrDelegateList m_kPlaygroundRequested;
    ZrDelegateList m_kNewGameRequested;
    ZrDelegateList m_kLoadGameRequested;
    ZrDelegateList m_kQuitRequested;
    ZrDelegateList m_kMainMenuRequested;
    ZrDelegateList m_kAudioSettingsApplied;
    ZrDelegateList m_kVideoSettingsApplied;
    ZrDelegateList m_kResumeRequested;

    // After a language change: the widgets' and movies' texts and the trail in the new language.
    void RefreshTexts();

private:
    static bool s_bLoadsInGameMenus;
    // Hands the footballer, the crest and the overlay camera to every page (the kit and crest pages use them).
    void HandKitEditorObjects();
    void HandKitEditorObjects(ZrGuiMainMenuSubWindow* page) const;
    EVariant m_eVariant;
    u32 m_uCurrentPage = 1;
    u32 m_uPageState = 1;
    ZrRefPtr<ZrCameraController> m_kOverlayCameraController;
    ZrRefPtr<ZrEntity> m_kKitPlayer;
    ZrRefPtr<ZrEntity> m_kKitLogo;
    ZrRefPtr<ZrEntity> m_kKitTransition;
    ZrRefPtr<ZrLevelComponent> m_kScreenTransition;
    static void OnSubWindowSettingsChanged(void* object, void* page, void* unused);
    static void OnSubWindowClosed(void* object, void* page, void* unused);
    // The manager-name page's abandoned set-up resets the parameters; its database switch reaches every page.
    static void OnNewGameAbandoned(void* object, void* page, void* unused);
    static void OnDatabaseSwitched(void* object, void* page, void* unused);
    // answered: the move is a page's answer (the trail may be cut); else the trail starts again at kind.
    void SwitchTo(u32 kind, bool answered);
    void UpdateBreadcrumbs(u32 kind, bool answered);
    void ShowBreadcrumbs(const std::vector<ZrString16>& texts);
    // The held fade, else the level's; null without either.
    ZrScreenTransitionLevelComponent* FindFade() const;
    void ServePendingRequest();
    void FreezeGame();
    void ThawGame();
    // From the language page's worker: only marks the texts for the next update on the main thread.
    static void OnLanguageChanged(void* object, void* page, void* unused);
    // Both windows' buttons and labels take their texts again, then every page refreshes its own.
    // The trail's texts for the pages of the history; entries whose text is unchanged stay as drawn.
    void ShowHistoryBreadcrumbs();
    void SwitchTo(u32 kind);

    bool LoadWindows();

    ZrTaskMemberJob<ZrGuiMainMenu> m_kLoadJob{this, &ZrGuiMainMenu::LoadWindowsJob};
    bool m_bWindowsLoaded = false;

    ZrGuiMainMenuSubWindow* m_apSubWindows[SUB_WINDOW_COUNT] = {};
    std::vector<std::unique_ptr<ZrGuiMainMenuSubWindow>> m_kOwnedSubWindows;
    ZrGuiWidget* m_pMainWindow = nullptr;
    ZrGuiWidget* m_pChildWindow = nullptr;
    bool m_abSubscribed[SUB_WINDOW_COUNT] = {};
    std::vector<ZrString8> m_kSavedSettingKeys;
    u32 m_uCurrentSubWindow = NO_SUB_WINDOW;
    u32 m_uPendingSubWindow = NO_SUB_WINDOW;
    std::vector<u32> m_kHistory;
    std::vector<ZrString16> m_kBreadcrumbs;
    ZrGuiBreadcrumbLabel* m_pBreadcrumbLabel = nullptr;
    i32 m_iRequest = 30;
    bool m_bRequestFadeStarted = false;
    ZrLevel* m_pLevel = nullptr;
    ZrRefPtr<ZrCamera> m_kFrozenCamera;
    ZrRefPtr<ZrCameraController> m_kSavedCameraController;
    bool m_bContextsRemoved = false;
    bool m_bMadeModal = false;
    ZrMainMenuNewGameParametersWithEvents m_kNewGameParameters;
    std::atomic<bool> m_bRefreshTexts{false};
};
