// ZrMatchGuiManager: the level component of a match level that owns the match's windows (commands interface, HUD,
// replay bar, the teams presentation on request) and decides when they show: it follows the match state to allow
// the commands, hides everything during a replay, and hands the screen the level's fade and camera transition.
// Headless the windows are opened through the GUI manager and record what they were told; the in-match pause menu
// is the front end's menu class, which the screen makes and hands over.
#pragma once

#include "core/ZrRefPtr.h"
#include "gui/ZrGuiInterface.h"
#include "match/ZrMatchActivity.h"
#include "scene/ZrComponent.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/match/commands/ZrGuiMatchCommands.h"
#include "screens/match/ZrGuiInterfaceMatchHUD.h"
#include "screens/match/ZrGuiInterfaceMatchReplay.h"
#include "screens/match/ZrGuiInterfaceTeamsPresentation.h"

class ZrMatchCameraManager;
class ZrMatchCameraTransition;

class ZrMatchGuiManager : public ZrCommonGuiManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrMatchGuiManager();
    ~ZrMatchGuiManager() override;

    static ZrMatchGuiManager* FindInLevel(const ZrComponentsTarget* level);

    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // Follows the match state: which states allow the commands, and the score overlay after a restart.
    void Update(ZrUpdateContext& context) override;

    // Creates and opens the commands interface (hidden), the HUD (hidden) and the replay bar; true.
    bool OpenMatchInterfaces();
    void SetGuiVisible(bool visible);
    void ToggleGuiVisible() { SetGuiVisible(!m_bGuiVisible); }
    bool IsGuiVisible() const { return m_bGuiVisible; }
    // The screen's permission; the commands show only with the GUI visible and the match's permission too.
    void SetCommandsAllowed(bool allowed);
    // The in-game (pause) menu, handed over before OpenMatchInterfaces opens it hidden; null takes it back.
    void SetInGameMenu(ZrGuiInterface* menu);
    ZrGuiInterface* GetInGameMenu() const { return m_kInGameMenu.Get(); }
    // Without a pause menu these do nothing.
    void SetPauseMenuVisible(bool visible);
    void TogglePauseMenu(bool source);
    bool IsPauseMenuVisible() const { return m_bPauseMenuVisible; }
    // The menu was opened before the match began or in the shoot-out (its pages differ then).
    bool IsPauseMenuBeforeMatch() const { return m_bPauseToggleSource; }
    void SetReplayBarVisible(bool visible);

    // The level's fade component (the game's screen-transition component), found on attach; null when missing.
    ZrLevelComponent* GetScreenTransition() const { return m_kScreenTransition.Get(); }
    // The camera transition is the match camera manager's; these do nothing without one.
    void StartCameraTransition();
    bool IsCameraTransitionRunning() const;
    ZrMatchCameraManager* GetCameraTransition() const;
    // The break movie between cameras, made and attached to the level with the match interfaces when the Flash
    // manager can make its movie; null otherwise.
    ZrMatchCameraTransition* GetCameraBreak() const { return m_kCameraBreak.Get(); }
    // Starts the break; false (nothing shown) without one.
    bool StartCameraBreak();

    // Creates the presentation once with the match's setup (may be null), marks it opened and opens it; without a
    // GUI manager nothing can show it, so it has finished at once.
    void OpenTeamsPresentation(ZrMatchSetup* setup);
    void CloseTeamsPresentation();
    bool IsTeamsPresentationFinished() const;

    // The replay time line's two lists: a replay hides the windows and the pause menu, its end restores them.
    void OnReplayStart();
    void OnReplayEnd();
    // Posts ZR_GAME_MATCH_OPTIONS_SWITCH.
    void RequestMatchOptions();

    ZrGuiMatchCommands* GetCommandsGui() const { return m_kCommandsGui.Get(); }
    ZrGuiInterfaceMatchHUD* GetHudGui() const { return m_kHudGui.Get(); }
    ZrGuiInterfaceMatchReplay* GetReplayGui() const { return m_kReplayGui.Get(); }
    ZrGuiInterfaceTeamsPresentation* GetTeamsPresentation() const { return m_kTeamsPresentation.Get(); }
    ZrMatchActivity* GetMatch() const { return m_kMatch.Get(); }
    // The common manager's player icons, which draw the labels over the match's players.
    ZrGuiInterfacePlayerIcons* GetPlayerLabelsInterface() const { return GetPlayerIcons(); }
    ZrGuiInterfaceGameEvents* GetGameEventsPopup() const { return GetGameEvents(); }

private:
    void ShowCommands();
    void FindMatchActivity();

    ZrRefPtr<ZrGuiMatchCommands> m_kCommandsGui;
    ZrRefPtr<ZrGuiInterfaceMatchHUD> m_kHudGui;
    ZrRefPtr<ZrGuiInterfaceMatchReplay> m_kReplayGui;
    ZrRefPtr<ZrGuiInterface> m_kInGameMenu;
    ZrRefPtr<ZrLevelComponent> m_kScreenTransition;
    ZrRefPtr<ZrGuiInterfaceTeamsPresentation> m_kTeamsPresentation;
    ZrRefPtr<ZrMatchCameraTransition> m_kCameraBreak;
    bool m_bPauseMenuBeforeReplay = false;
    bool m_bGuiVisible = false;
    bool m_bPauseToggleSource = false;
    bool m_bCommandsAllowedByScreen = false;
    bool m_bCommandsAllowedByMatch = false;
    bool m_bPauseMenuVisible = false;
    bool m_bTeamsPresentationOpened = false;
    bool m_bScoreOverlayPending = false;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    i32 m_iLastMatchState = 0;
};
