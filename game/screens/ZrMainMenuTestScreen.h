// ZrMainMenuTestScreen: the screen of the main menu. Its level shows the menu's background behind the main-menu
// manager; loading it reloads the game databases. The menu's four choices go to the application: quit, the club
// grounds, a new career (LaunchNewCareer, also the road of a career started without the menu) and continue.
#pragma once

#include "core/ZrTask.h"
#include "game/screens/ZrBtvScreen.h"

class ZrGuiMainMenuManager;
class ZrMainMenuNewGameParameters;

class ZrMainMenuTestScreen : public ZrBtvScreen
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr i32 NO_BACKGROUND_SEED = -1;

    ZrMainMenuTestScreen();
    ~ZrMainMenuTestScreen() override;

    // The set-up job (databases, manager) first, then the level, then the loaded job; without a task system the
    // jobs run here.
    bool Load(ZrTaskContext* context) override;
    // Starts the menu and connects its choices; false when the menu cannot start.
    bool Initialize() override;
    bool Unload(bool all) override;

    // Taken by the manager when it is created, so only before the screen loads.
    void SetBackgroundSceneSeed(u32 seed) { m_iBackgroundSceneSeed = i32(seed); }
    i32 GetBackgroundSceneSeed() const { return m_iBackgroundSceneSeed; }
    ZrGuiMainMenuManager* GetMainMenuManager() const { return m_kMainMenuManager.Get(); }

    // A new career from the parameters, in order: the squad becomes the user's, its coach name (and, customised, its
    // names) and its kits and logo are written, the customised players are written last to first; then the players
    // presentation (ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION) or the club grounds is requested. False (logged),
    // requesting nothing, without the application, the Main database or the squad.
    static bool LaunchNewCareer(const ZrMainMenuNewGameParameters& parameters);

private:
    void SetUpJob();
    void LoadedJob();
    void ConnectMenu(bool connect);

    static void OnQuit(void* object);
    static void OnPlayground(void* object);
    static void OnNewGame(void* object, void* parameters, void* unused);
    static void OnContinue(void* object, u32 slot);

    ZrRefPtr<ZrGuiMainMenuManager> m_kMainMenuManager;
    ZrTaskMemberJob<ZrMainMenuTestScreen> m_kSetUpJob{this, &ZrMainMenuTestScreen::SetUpJob};
    ZrTaskMemberJob<ZrMainMenuTestScreen> m_kLoadedJob{this, &ZrMainMenuTestScreen::LoadedJob};
    i32 m_iBackgroundSceneSeed = NO_BACKGROUND_SEED;
    bool m_bMenuConnected = false;
};
