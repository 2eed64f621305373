// ZrCommonGuiManager and ZrPlaygroundGuiManager: the GUI managers of the game levels and of the club grounds, so far
// in their least form: level components that record what the club-life systems ask of them (open the market, the
// club information or a training location, show an entity, switch the GUI input), and the club grounds' HUD, pause
// control and in-game menu, whose buttons the screen listens to. Headless no movie shows, so no button fires.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "gui/ZrGuiInterface.h"
#include "scene/ZrComponent.h"

class ZrCameraController;
class ZrGuiInterfaceGameEvents;
class ZrGuiInterfacePlayerIcons;
class ZrGuiMainMenu;

// The club grounds' HUD: the speed buttons (each passes its integer speed) and the legend button.
class ZrGuiPlaygroundHud : public ZrGuiInterface
{
public:
    u32 GetSpeed() const { return m_uSpeed; }
    void SetSpeed(u32 speed) { m_uSpeed = speed; }

    ZrDelegateList m_kSpeedClicked;
    ZrDelegateList m_kLegendClicked;

private:
    u32 m_uSpeed = 1;
};

// The pause control: pause and resume buttons and the confirmation of a pending upgrade. It takes keys only once its
// movie is open (state 3) and while no animation of it runs (busy).
class ZrGuiPauseControl : public ZrGuiInterface
{
public:
    static constexpr u32 STATE_OPEN = 3;

    u32 GetState() const { return m_uState; }
    void SetState(u32 state) { m_uState = state; }
    bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool busy) { m_bBusy = busy; }

    ZrDelegateList m_kPauseClicked;
    ZrDelegateList m_kResumeClicked;
    ZrDelegateList m_kConfirmed;

private:
    u32 m_uState = 0;
    bool m_bBusy = false;
};

class ZrCommonGuiManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrCommonGuiManager();
    ~ZrCommonGuiManager() override;

    // Makes the game-event pop-ups (opened through the GUI manager) and the player icons.
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;
    // The interface manager does not step its interfaces: the pop-up queue moves on here once it is open.
    void Update(ZrUpdateContext& context) override;
    ZrGuiInterfaceGameEvents* GetGameEvents() const { return m_kGameEvents.Get(); }
    ZrGuiInterfacePlayerIcons* GetPlayerIcons() const { return m_kPlayerIcons.Get(); }

    // Whether the GUI takes input (the upgrade sequence switches it off while it runs).
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const { return m_bInputEnabled; }
    u32 GetInputSwitchCount() const { return m_uInputSwitches; }

    bool m_bInputEnabled = true;
    u32 m_uInputSwitches = 0;

private:
    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kPlayerIcons;
    ZrRefPtr<ZrGuiInterfaceGameEvents> m_kGameEvents;
};

class ZrPlaygroundGuiManager : public ZrCommonGuiManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void OpenMarket() { ++m_uOpenMarketCalls; }
    // The club information on the user's squad; inert player rows ignore clicks.
    void OpenClubInfo(bool playersInert);
    void OpenTrainingLocation(u32 category);
    // The entity's portrait in the game HUD.
    void ShowEntityInInterface(ZrObject* entity);

    //--- the club-grounds screen's calls; headless no interface opens, so no delegate ever fires
    ZrPlaygroundGuiManager();
    ~ZrPlaygroundGuiManager() override;
    // Makes the HUD, the pause control and the hidden in-game menu and opens them through the GUI manager, once.
    void OpenInterfaces();
    void CloseInterfaces();
    bool AreInterfacesOpen() const { return m_bInterfacesOpen; }
    ZrGuiPlaygroundHud* GetHud() const { return m_kHud.Get(); }
    ZrGuiPauseControl* GetPauseControl() const { return m_kPauseControl.Get(); }
    ZrGuiMainMenu* GetInGameMenu() const;
    // Loads the world-icon definitions and makes the buildings' icons.
    void CreateBuildingIcons() { ++m_uBuildingIconsCalls; }
    // Moves the camera's attention to the position.
    void FocusEntity(const ZrVec3& position);
    void SetObserverCamera(ZrCameraController* camera) { m_pObserverCamera = camera; }
    ZrCameraController* GetObserverCamera() const { return m_pObserverCamera; }

    u32 m_uOpenMarketCalls = 0;
    u32 m_uOpenClubInfoCalls = 0;
    bool m_bLastPlayersInert = false;
    u32 m_uOpenTrainingLocationCalls = 0;
    u32 m_uLastTrainingLocation = 0;
    u32 m_uShowEntityCalls = 0;
    ZrObject* m_pLastShownEntity = nullptr;
    bool m_bInterfacesOpen = false;
    u32 m_uBuildingIconsCalls = 0;
    u32 m_uFocusCalls = 0;
    ZrVec3 m_vLastFocus{0.0f, 0.0f, 0.0f};
    ZrCameraController* m_pObserverCamera = nullptr;

    // The tactical editor (a dialogue's judgement opens it); the tactical-editor tutorial tip goes first once the
    // tip manager lands.
    void OpenTacticalEditor() { ++m_uOpenTacticalEditorCalls; }
    u32 m_uOpenTacticalEditorCalls = 0;

    // The building-upgrade interface of a branch, whose "Confirm" applies the upgrade.
    void OpenBuildingUpgrade(u32 branch)
    {
        ++m_uOpenBuildingUpgradeCalls;
        m_uLastUpgradeBranch = branch;
    }
    u32 m_uOpenBuildingUpgradeCalls = 0;
    u32 m_uLastUpgradeBranch = 0;

private:
    ZrRefPtr<ZrGuiPlaygroundHud> m_kHud;
    ZrRefPtr<ZrGuiPauseControl> m_kPauseControl;
    ZrRefPtr<ZrGuiInterface> m_kInGameMenu;
};
