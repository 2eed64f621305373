// ZrGuiInterfaceTacticalEditor: the tactical editor over a squad: the visibility its owner asks for applied once it
// has loaded, its fourteen states with the pieces' display modes and the pad's sub-zones, the tactic records it
// edits and the pitch its pieces stand on. Opened with a view (the situation) and a mode (the state it opens on);
// its closed list is called when the user leaves it. Drawn over the window by its 2D layout: a token per field player
// on a pitch (a token's drag is a move drag on the editor's pitch), the formation's name with arrows choosing another
// formation, confirm and cancel. The 3D panels and pitch models are not loaded yet: each state only records the panel
// it would open.
#pragma once

#include "core/ZrDelegateList.h"
#include "data/ZrSquadData.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "gui/ZrGui2dInterface.h"
#include "platform/ZrTypes.h"

#include <memory>
#include <vector>

class ZrComponentsTarget;
class ZrGuiMovie;
class ZrGuiPlayerIcon;
class ZrGuiWidget;
class ZrMovableObject;
class ZrTacticRecords;
class ZrTacticalEditorConfirmBox;
class ZrTacticalEditorLoadPanel;
class ZrTacticalEditorMessageBox;
class ZrTacticalEditorOpponentAnalysis;
class ZrTacticalEditorPitch;
class ZrTacticalEditorPlayerOptionsPanel;
class ZrTacticalEditorPlayerListsPanel;
class ZrTacticalEditorSavePanel;
class ZrTacticalEditorSecondaryMenu;
class ZrTacticalEditorSpecialRolesMenu;
class ZrTacticalEditorSubPanel;
class ZrTacticalEditorSubstitutionsMenu;

class ZrGuiInterfaceTacticalEditor : public ZrGui2dInterface
{
public:
    static constexpr u32 STATE_COUNT = 14;
    enum EState : u32
    {
        STATE_MAIN = 0,
        STATE_LOAD = 1,
        STATE_SAVE = 2,
        STATE_FORMATION = 3,
        STATE_PASSING = 4,
        STATE_ATTACKING = 5,
        STATE_MENTALITY = 6,
        STATE_DEFENDING = 7,
        STATE_TACKLING = 8,
        STATE_COUNTER_ATTACK = 9,
        STATE_SPECIAL_ROLES = 10,
        STATE_SUBSTITUTIONS = 11,
        STATE_OPPONENT_ANALYSIS = 12,
        STATE_CLOSED = 13,
    };
    // The panel a state opens.
    enum EPanel : u32
    {
        PANEL_NONE = 0,
        PANEL_LOAD,
        PANEL_SAVE,
        PANEL_SETTINGS_MENU,
        PANEL_SPECIAL_ROLES,
        PANEL_SUBSTITUTIONS,
        PANEL_OPPONENT_ANALYSIS,
    };
    // The pad's sub-zones.
    enum ESubZone : u32
    {
        SUB_ZONE_MENU = 0,
        SUB_ZONE_PITCH = 1,
        SUB_ZONE_UNUSED = 2,
    };

    ZrGuiInterfaceTacticalEditor();
    ~ZrGuiInterfaceTacticalEditor() override;

    // The owners' call: the squad, the situation (0 the club grounds, 1 before the match, 2 during it) and the
    // state to open on (3, or 11 to land on the substitutions; others open on 3), then asks to be shown.
    void Open(const ZrSquadData& squad, u32 view, u32 mode);
    void SetContext(const ZrSquadData& squad, i32 situation, u32 openState);
    // The user leaves the editor without confirming.
    void Close();
    // Stores the tactic, calls the closed list, posts the confirmation and hides the editor.
    void Confirm();

    //--- the GUI manager's protocol
    // Only stores the request; Update shows or hides the editor once it has completed loading.
    void SetVisible(bool visible) override;
    bool Initialise() override;
    void MarkCompleted() override;
    void Update() override;
    void SetPaused(bool paused) override;
    void ResetScale() override;
    // The layout's handlers go.
    void Detach() override;

    //--- the drawn editor
    // The layout's movie (null: not loaded, as headless).
    ZrGuiMovie* GetLayout() const { return m_kLayout.Get(); }
    // The substitutions menu's movie, loaded with the layout; the editor makes its menu from it when it completes.
    ZrGuiMovie* GetSubstitutionsLayout() const { return m_kSubstitutionsLayout.Get(); }
    // The special roles menu's copy of the same layout, made into its menu alike.
    ZrGuiMovie* GetSpecialRolesLayout() const { return m_kSpecialRolesLayout.Get(); }
    // The opponent analysis' movie (state 12).
    ZrGuiMovie* GetAnalysisLayout() const { return m_kAnalysisLayout.Get(); }
    // The settings menu's movie (states 4 to 9; the formation state keeps the editor's own column).
    ZrGuiMovie* GetSettingsLayout() const { return m_kSettingsLayout.Get(); }
    // The load panel's movie (state 1).
    ZrGuiMovie* GetLoadLayout() const { return m_kLoadLayout.Get(); }
    // The save panel's movie (state 2) with the message and confirm boxes.
    ZrGuiMovie* GetSaveLayout() const { return m_kSaveLayout.Get(); }
    // The player options panel's movie (a piece activated on the mentality or tackling page).
    ZrGuiMovie* GetPlayerOptionsLayout() const { return m_kPlayerOptionsLayout.Get(); }
    // The token of piece i (null without the layout).
    ZrGuiPlayerIcon* GetToken(u32 piece) const;
    // Each token where its piece stands, named after its player; tokens of pieces not in use are hidden.
    void RefreshTokens();
    // The next (step 1) or previous (step -1) stock formation into the working tactic, the players kept.
    bool ChooseFormation(i32 step);

    //--- the sub-panels (not owned; each one hidden when another opens)
    void AddSubPanel(ZrTacticalEditorSubPanel* panel);
    void RemoveSubPanel(ZrTacticalEditorSubPanel* panel);
    // Hides every sub-panel.
    void ResetSubPanels();
    // The panels the states and the boxes reach; each is also a sub-panel.
    void SetPanels(ZrTacticalEditorLoadPanel* load, ZrTacticalEditorSavePanel* save, ZrTacticalEditorMessageBox* message,
                   ZrTacticalEditorConfirmBox* confirm);
    ZrTacticalEditorLoadPanel* GetLoadPanel() const { return m_pLoadPanel; }
    ZrTacticalEditorSavePanel* GetSavePanel() const { return m_pSavePanel; }
    ZrTacticalEditorMessageBox* GetMessageBox() const { return m_pMessageBox; }
    ZrTacticalEditorConfirmBox* GetConfirmBox() const { return m_pConfirmBox; }
    // The settings menu shows states 3 to 9 and stores its page's choice when the editor leaves it.
    void SetSettingsMenu(ZrTacticalEditorSecondaryMenu* menu);
    ZrTacticalEditorSecondaryMenu* GetSettingsMenu() const { return m_pSettingsMenu; }
    // The substitutions' menu (state 11; the caller of the line-up's error box) and the special roles' (state 10).
    void SetSubstitutionsPanel(ZrTacticalEditorPlayerListsPanel* panel);
    ZrTacticalEditorPlayerListsPanel* GetSubstitutionsPanel() const { return m_pSubstitutionsPanel; }
    void SetSpecialRolesPanel(ZrTacticalEditorSpecialRolesMenu* panel);
    ZrTacticalEditorSpecialRolesMenu* GetSpecialRolesPanel() const { return m_pSpecialRolesPanel; }
    // The opponent analysis (state 12).
    void SetOpponentAnalysisPanel(ZrTacticalEditorOpponentAnalysis* panel);
    ZrTacticalEditorOpponentAnalysis* GetOpponentAnalysisPanel() const { return m_pOpponentAnalysisPanel; }
    // The options panel a piece activated on the mentality or tackling page opens beside it.
    void SetPlayerOptionsPanel(ZrTacticalEditorPlayerOptionsPanel* panel);
    ZrTacticalEditorPlayerOptionsPanel* GetPlayerOptionsPanel() const { return m_pPlayerOptionsPanel; }
    // The wheel's value for the shown scrolled panels (the trigger "MENU_WHEEL" each update).
    void ApplyWheel(f32 wheel);

    //--- the tactics the panels change
    // The formation into the working tactic, the pieces placed on it.
    void SelectFormation(const ZrFormationData& formation, u32 mode, bool positionsOnly);
    ZrFormationData CreateTacticRecord();
    // The working tactic into the record under the name (the game is then saved in its slot).
    bool SaveTacticAs(const ZrFormationData& tactic, const ZrStringBase16& name);
    // The record deleted; the load panel's list refreshed when it is shown.
    void RemoveTactic(const ZrFormationData& tactic);
    void FilterTactics();
    // The saved tactics the load panel and the save panel list (empty before the tactics are read).
    std::vector<ZrFormationData> GetLoadList() const;
    std::vector<ZrFormationData> GetSaveList() const;

    //--- states and the pad
    void ChangeState(u32 state);
    u32 GetState() const { return m_uState; }
    EPanel GetOpenPanel() const { return m_eOpenPanel; }
    // The sub-zones a state enables, bit per zone.
    static u32 GetSubZoneMask(u32 state);
    // Only in pad mode; a zone the state disables is refused (logged).
    bool ActivateSubZone(u32 zone);
    void MoveSubZone(u32 direction);
    u32 GetSubZone() const { return m_uSubZone; }
    // Selects the player in the substitutions on the next update in state 11 (switching to it first).
    // A piece activated: the pitch's part, then the formation state makes its player the pending one and the
    // substitutions state selects him.
    void ActivatePiece(ZrMovableObject* piece);
    void SetPendingPlayer(u32 player) { m_uPendingPlayer = player; }
    u32 GetPendingPlayer() const { return m_uPendingPlayer; }
    u32 GetSelectedSubstitute() const { return m_uSelectedSubstitute; }
    // The pad's control of one update (the triggers "SELECT", "PAD_Y", "CANCEL", "MENU_*" and the held
    // "MENU_*_PRESSED"); Update reads them in pad mode.
    struct PadInput
    {
        bool m_bSelect = false, m_bPadY = false, m_bCancel = false;
        bool m_bUp = false, m_bDown = false, m_bLeft = false, m_bRight = false;
        bool m_bUpHeld = false, m_bDownHeld = false, m_bLeftHeld = false, m_bRightHeld = false;
    };
    void HandlePadInput(const PadInput& input);
    bool IsSubZoneEntered() const { return m_bSubZoneEntered; }
    bool IsCarrying() const { return m_bCarrying; }

    u32 GetView() const { return m_uView; }
    u32 GetMode() const { return m_uMode; }
    u32 GetOpenCount() const { return m_uOpenCount; }
    // How often the editor was shown and closed (state 13 entered) since it was made.
    u32 GetShownCount() const { return m_uShownCount; }
    u32 GetClosedStateCount() const { return m_uClosedStateCount; }
    i32 GetSituation() const { return m_iSituation; }
    // Whether opening in situation 0 hid the club life behind the editor.
    bool IsClubLifeHidden() const { return m_bClubLifeHidden; }
    ZrTacticRecords* GetRecords() const { return m_pRecords.get(); }
    // Whether the user confirmed a tactic since this editor was made (closing without confirming does not count).
    bool WasConfirmed() const { return m_bConfirmed; }
    ZrTacticalEditorPitch* GetPitch() const { return m_pPitch.get(); }
    // The level (null: none) whose managers the rules read.
    void SetLevel(const ZrComponentsTarget* level) { m_pLevel = level; }
    const ZrComponentsTarget* GetLevel() const { return m_pLevel; }

    ZrDelegateList m_kClosed;

private:
    void ApplyVisibility();
    bool ReadTactics();
    // Each piece shows the state's display mode.
    void ApplyDisplayMode(i32 mode);
    void BindLayout(bool bind);
    void HandlePitchPad(const PadInput& input);
    // The pad carries a piece's target in the passing and attacking states: the pitch's pass or run drag pressed
    // where the target stands (never a fixed piece's run).
    void BeginTargetCarry(ZrMovableObject* piece);
    void HandleTargetCarry(const PadInput& input, f32 dx, f32 dy);
    // Each token shows whether its piece is the pad's selection or has an options panel beside it.
    void ShowPadSelection();
    bool IsPadSelected(const ZrMovableObject* piece) const;
    bool IsTokenSelected(const ZrMovableObject* piece) const;
    void OnTokenDragged(ZrGuiWidget* widget, i32 value);
    void OnTokenOver(ZrGuiWidget* widget, i32 value);
    void OnTokenOut(ZrGuiWidget* widget, i32 value);
    void OnPreviousFormation(ZrGuiWidget* widget, i32 value);
    void OnNextFormation(ZrGuiWidget* widget, i32 value);
    void OnPageButton(ZrGuiWidget* widget, i32 value);
    void OnConfirm(ZrGuiWidget* widget, i32 value);
    void OnCancel(ZrGuiWidget* widget, i32 value);

    ZrRefPtr<ZrGuiMovie> m_kLayout;
    ZrRefPtr<ZrGuiMovie> m_kSubstitutionsLayout;
    ZrRefPtr<ZrGuiMovie> m_kSpecialRolesLayout;
    ZrRefPtr<ZrGuiMovie> m_kAnalysisLayout;
    ZrRefPtr<ZrGuiMovie> m_kSettingsLayout;
    ZrRefPtr<ZrGuiMovie> m_kLoadLayout;
    ZrRefPtr<ZrGuiMovie> m_kSaveLayout;
    ZrRefPtr<ZrGuiMovie> m_kPlayerOptionsLayout;
    // The opening whose squad the own opponent analysis read (0: never).
    u32 m_uAnalysisReadAt = 0;
    bool m_bLayoutBound = false;
    bool m_bConfirmed = false;

    ZrSquadData m_kSquad;
    const ZrComponentsTarget* m_pLevel = nullptr;
    std::unique_ptr<ZrTacticRecords> m_pRecords;
    std::unique_ptr<ZrTacticalEditorPitch> m_pPitch;
    EPanel m_eOpenPanel = PANEL_NONE;
    u32 m_uView = 0;
    u32 m_uMode = 0;
    u32 m_uOpenCount = 0;
    u32 m_uShownCount = 0;
    u32 m_uClosedStateCount = 0;
    u32 m_uState = STATE_MAIN;
    u32 m_uOpenState = STATE_FORMATION;
    u32 m_uSubZone = SUB_ZONE_MENU;
    u32 m_uPendingPlayer = 0;
    u32 m_uSelectedSubstitute = 0;
    i32 m_iSituation = 0;
    bool m_bRequestedVisible = false;
    bool m_bClubLifeHidden = false;
    bool m_bSubZoneEntered = false;
    bool m_bSubZoneJustActivated = false;
    bool m_bCarrying = false;
    // The piece the pad carries and the carried point (pitch fractions).
    ZrMovableObject* m_pCarried = nullptr;
    ZrVec2 m_kCarryPoint{0.0f, 0.0f};
    bool m_bHoverAndClick = false;
    std::vector<ZrTacticalEditorSubPanel*> m_vSubPanels;
    ZrTacticalEditorLoadPanel* m_pLoadPanel = nullptr;
    ZrTacticalEditorSavePanel* m_pSavePanel = nullptr;
    ZrTacticalEditorMessageBox* m_pMessageBox = nullptr;
    ZrTacticalEditorConfirmBox* m_pConfirmBox = nullptr;
    ZrTacticalEditorSecondaryMenu* m_pSettingsMenu = nullptr;
    ZrTacticalEditorPlayerListsPanel* m_pSubstitutionsPanel = nullptr;
    ZrTacticalEditorSpecialRolesMenu* m_pSpecialRolesPanel = nullptr;
    ZrTacticalEditorOpponentAnalysis* m_pOpponentAnalysisPanel = nullptr;
    ZrTacticalEditorPlayerOptionsPanel* m_pPlayerOptionsPanel = nullptr;
    // Last: it goes first, while its movie is still held.
    std::unique_ptr<ZrTacticalEditorSubstitutionsMenu> m_pOwnSubstitutions;
    std::unique_ptr<ZrTacticalEditorSpecialRolesMenu> m_pOwnSpecialRoles;
    std::unique_ptr<ZrTacticalEditorOpponentAnalysis> m_pOwnAnalysis;
    std::unique_ptr<ZrTacticalEditorSecondaryMenu> m_pOwnSettings;
    std::unique_ptr<ZrTacticalEditorLoadPanel> m_pOwnLoad;
    std::unique_ptr<ZrTacticalEditorSavePanel> m_pOwnSave;
    std::unique_ptr<ZrTacticalEditorMessageBox> m_pOwnMessage;
    std::unique_ptr<ZrTacticalEditorConfirmBox> m_pOwnConfirm;
    std::unique_ptr<ZrTacticalEditorPlayerOptionsPanel> m_pOwnPlayerOptions;
};
