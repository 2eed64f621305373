// ZrCommonGuiManager and ZrPlaygroundGuiManager: the GUI managers of the game levels and of the club grounds. The
// common one opens the game-event pop-ups, the cursor and the player icons of every game level; the club grounds'
// one opens the nine interfaces of the grounds from one table, builds the world icons for the day phase, dispatches
// their clicks to the screens and actions they stand for, switches the leisure buildings' activities and answers the
// pointer over players.
#pragma once

#include "core/ZrDelegateList.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "db/ZrDbRowRef.h"
#include "gui/ZrGuiInterface.h"
#include "scene/ZrComponent.h"
#include "world/ZrWorldIconTypes.h"

class ZrBuildingsContextComponent;
class ZrCameraController;
class ZrEventMessage;
class ZrGui3dInterface;
class ZrGuiCursor;
class ZrGuiInterfaceBuildingIcons;
class ZrGuiInterfaceGameEvents;
class ZrGuiInterfaceGameHUD;
class ZrGuiInterfaceTrainingBase;
class ZrGuiInterfacePlayerIcons;
class ZrGuiInterfacePlayerStats3d;
class ZrGuiInterfaceTacticalEditor;
class ZrGuiMainMenu;
class ZrGuiTrainingTips;

class ZrCommonGuiManager : public ZrLevelComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrCommonGuiManager();
    ~ZrCommonGuiManager() override;

    // The game events opened, then the cursor (joypad or mouse by the input mode), then the player icons; false at
    // the first interface that cannot be opened, leaving the later ones unmade.
    bool OnTargetAttach() override;
    // Closes the game events, the cursor and the player icons, in this order.
    bool OnTargetDetach(bool bulk) override;
    // The interface manager does not step its interfaces: the pop-up queue moves on here once it is open.
    void Update(ZrUpdateContext& context) override;
    ZrGuiInterfaceGameEvents* GetGameEvents() const { return m_kGameEvents.Get(); }
    ZrGuiInterfacePlayerIcons* GetPlayerIcons() const { return m_kPlayerIcons.Get(); }
    ZrGuiCursor* GetCursor() const;

    // Whether the GUI takes input (the upgrade sequence switches it off while it runs).
    void SetInputEnabled(bool enabled);
    bool IsInputEnabled() const { return m_bInputEnabled; }
    u32 GetInputSwitchCount() const { return m_uInputSwitches; }

    bool m_bInputEnabled = true;
    u32 m_uInputSwitches = 0;

protected:
    // Queues the interface with the interface manager; true without one (headless tools keep what they made).
    virtual bool OpenGuiInterface(ZrGuiInterface* gui);
    // Asks the interface manager to close a held interface; nothing for null.
    virtual void CloseGuiInterface(ZrGuiInterface* gui);

private:
    ZrRefPtr<ZrGuiInterfacePlayerIcons> m_kPlayerIcons;
    ZrRefPtr<ZrGuiInterface> m_kCursor;
    ZrRefPtr<ZrGuiInterfaceGameEvents> m_kGameEvents;
};

class ZrPlaygroundGuiManager : public ZrCommonGuiManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The interfaces of the creation table, in their opening order.
    enum EInterface : u32
    {
        INTERFACE_HUD,
        INTERFACE_MAIN_MENU,
        INTERFACE_BUILDING_ICONS,
        INTERFACE_CLUB_INFO,
        INTERFACE_PLAYER_STATS_3D,
        INTERFACE_COMPETITION,
        INTERFACE_TACTICAL_EDITOR,
        INTERFACE_MARKET,
        INTERFACE_TRAINING_TIPS,
        INTERFACE_COUNT,
    };
    static constexpr u32 WORLD_ICON_COUNT = ZrWorldIconTypes::DUMMY_ICON;
    static constexpr i32 NO_ICON = -1;

    ZrPlaygroundGuiManager();
    ~ZrPlaygroundGuiManager() override;

    // Creates and opens the interfaces of the table (the first open that fails ends it with false), then connects
    // the icons' lists, the tactical editor's closing and the world-data events.
    bool Initialize(ZrObject* levelOwner);
    using ZrCommonGuiManager::Initialize;
    // Off while a career plays where nobody looks: the screens only a person opens from a building or a toast (the
    // player statistics panel, competitions, the tactical editor, the market) are then not made, and opening one
    // does nothing.
    static void SetMakesBuildingScreens(bool makes) { s_bMakesBuildingScreens = makes; }
    static bool MakesBuildingScreens() { return s_bMakesBuildingScreens; }
    bool OnTargetDetach(bool bulk) override;
    bool AreInterfacesOpen() const { return m_bInterfacesOpen; }
    void SetCameraController(ZrCameraController* controller) { m_pCameraController = controller; }
    ZrCameraController* GetCameraController() const { return m_pCameraController; }
    // The observer controller the GUI camera's flights hand over to.
    void SetObserverCamera(ZrCameraController* camera) { m_pObserverCamera = camera; }
    ZrCameraController* GetObserverCamera() const { return m_pObserverCamera; }
    // The club-grounds screen's second camera controller, which the upgrade window switches on over the observer.
    void SetSecondCameraController(ZrCameraController* camera) { m_pSecondCamera = camera; }
    ZrCameraController* GetSecondCameraController() const { return m_pSecondCamera; }

    ZrGuiInterface* GetInterface(u32 which) const { return which < INTERFACE_COUNT ? m_akInterfaces[which].Get() : nullptr; }
    ZrGuiInterfaceGameHUD* GetHud() const;
    ZrGuiMainMenu* GetInGameMenu() const;
    ZrGuiInterfaceBuildingIcons* GetBuildingIcons() const;
    ZrGuiInterfaceTacticalEditor* GetTacticalEditor() const { return m_pTacticalEditor; }
    // The last interface a click created (the per-click screens); null before the first.
    ZrGuiInterface* GetLastOpenedScreen() const { return m_kLastOpened.Get(); }

    //--- screens
    void OpenTrainingInterface(u32 category);
    void OpenBuildingUpgrade(u32 branch);
    // The club information on the user's squad; inert player rows ignore clicks.
    void OpenClubInfo(bool playersInert);
    // The club information on the squad (the user's when null), linked with the caller (none: no caller).
    void OpenClubInfoOf(bool playersInert, ZrGui3dInterface* caller, const ZrDbRowRef& squad);
    void OpenMarket();
    void OpenCompetition();
    void OpenTacticalEditor();
    void ShowPlayerStats(ZrGui3dInterface* caller, u32 player);
    // The entity's portrait in the game HUD.
    void ShowEntityInInterface(ZrObject* entity);
    // Moves the camera's attention to the position.
    void FocusEntity(const ZrVec3& position);

    //--- world icons
    void BuildWorldIcons();
    void RebuildWorldIcons();
    bool AreWorldIconsBuilt() const { return m_bWorldIconsBuilt; }
    i32 GetWorldIcon(u32 id) const { return id < WORLD_ICON_COUNT ? m_aiWorldIcons[id] : NO_ICON; }
    // The index of the icon id among the world icons; WORLD_ICON_COUNT when absent.
    u32 FindWorldIconIndex(i32 iconId) const;
    void SetWorldIconState(bool enabled, bool alsoDisable);
    void RemoveWorldIcon(u32 id);
    // False when the building-activity manager refuses the switch (then nothing changes).
    bool SwitchBuildingActivity(u32 clicked);

    //--- pointer handlers
    void OnWorldIconClicked(ZrObject* entity, i32 iconId);
    void OnWorldIconRightClicked(ZrObject* entity, i32 iconId);
    void OnWorldIconMouseOver(ZrObject* entity, i32 iconId);
    void OnWorldIconMouseOut();
    void OnCursorClick();
    void OnEntityHoverBegin(ZrObject* entity);
    void OnEntityHoverEnd(ZrObject* entity);
    ZrObject* GetHoveredPlayer() const { return m_pHoveredPlayer; }

    // Call records the club-life tests read.
    u32 m_uOpenMarketCalls = 0;
    u32 m_uOpenClubInfoCalls = 0;
    bool m_bLastPlayersInert = false;
    u32 m_uOpenTrainingLocationCalls = 0;
    u32 m_uLastTrainingLocation = 0;
    u32 m_uShowEntityCalls = 0;
    ZrObject* m_pLastShownEntity = nullptr;
    u32 m_uFocusCalls = 0;
    ZrVec3 m_vLastFocus{0.0f, 0.0f, 0.0f};
    u32 m_uOpenTacticalEditorCalls = 0;
    u32 m_uOpenBuildingUpgradeCalls = 0;
    u32 m_uLastUpgradeBranch = 0;

private:
    ZrLevel* GetOwnerLevel() const;
    void Connect(bool connect);
    // The interface given the camera controller, opened, and then held only by the interface manager.
    void OpenPerClick(ZrGuiInterface* gui);
    // A training building's screen (null: nothing) opened per click on the grounds' level.
    void OpenBuildingTraining(ZrGuiInterfaceTrainingBase* screen);
    // A pitch's training screen on the owner level.
    void OpenPitchTraining(u32 category);
    void ResetTime();
    static void PlayDesignerSound(const ZrString8& name);
    static void OnWorldDataChanged(void* object, const ZrEventMessage& message);
    static void OnTacticalEditorClosed(void* object);

    static bool s_bMakesBuildingScreens;
    ZrRefPtr<ZrGuiInterface> m_akInterfaces[INTERFACE_COUNT];
    ZrGuiInterfaceTacticalEditor* m_pTacticalEditor = nullptr;
    ZrRefPtr<ZrGuiInterface> m_kLastOpened;
    ZrObject* m_pLevelOwner = nullptr;
    ZrCameraController* m_pCameraController = nullptr;
    ZrCameraController* m_pObserverCamera = nullptr;
    ZrCameraController* m_pSecondCamera = nullptr;
    ZrBuildingsContextComponent* m_pBuildingsContext = nullptr;
    ZrObject* m_pHoveredPlayer = nullptr;
    bool m_bWorldIconsBuilt = false;
    bool m_bInterfacesOpen = false;
    bool m_bConnected = false;
    i32 m_aiWorldIcons[WORLD_ICON_COUNT];
};
