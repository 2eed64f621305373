// ZrGuiMatchCommands: the overlay through which the user commands his players during a 3D match. Command mode
// (slow motion) opens on a trigger or the play/pause box; the user presses one of his players, points at the pitch
// or another player and binds the left or right command of that context, drawn as an arrow; leaving command mode
// hands every bound command to the match command manager and writes the spent charge back. Eight command slots
// (the first and the eighth also on triggers of their own) run team commands at once outside command mode. Each
// player of the user's team has a spot: its bound and executing command, its circle state and colour, its arrow.
// The charge is the slow-motion manager's bar in percent; here it is a fraction of a full bar.
//
// The layout "ZrGui2DMatchUserInterface.xml" (the commands bar at the bottom centre) loads when the GUI manager
// opens the interface: its eight buttons show their commands' icons and are disabled while their slot is not
// enabled, the two context texts show the commands under the cursor, the two bars the charge and the projected
// charge; without the layout (headless) the interface works the same without drawing. Pointing through the goal
// mouth the team attacks offers the goal's pair of commands, beside it nothing; with ZR_GAME_CURSOR_CTX_ICONS the
// cursor is told the context commands' icons.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "gui/ZrGui2dInterface.h"
#include "platform/ZrTypes.h"
#include "screens/match/commands/ZrMatchCommandUtilities.h"

#include <vector>

class ZrActivity;
class ZrArrowEntity;
class ZrEntity;
class ZrGuiCheckBox;
class ZrGuiIconButton;
class ZrGuiLabel;
class ZrGuiStatusIndicator;
class ZrGuiWidget;
class ZrMatchActivity;
class ZrMatchCommandManager;
class ZrMatchSlowMotionManager;
class ZrPlayerEntity;
class ZrTeamComponent;

class ZrGuiMatchCommands : public ZrGui2dInterface
{
public:
    enum EMode : u32
    {
        MODE_CLOSED = 0,
        MODE_OPEN = 1,
        MODE_PRESSED = 3,
        MODE_TARGETING = 5,
    };
    enum ESpotState : i32
    {
        SPOT_NONE = 0,
        SPOT_ASSIGNED = 1,
        SPOT_REMOVE = 2,
        SPOT_EXECUTING = 3,
        SPOT_SELECTED = 4,
        SPOT_HOVER = 5,
    };
    static constexpr u32 SLOT_COUNT = 8;

    struct Command
    {
        ZrString8 m_strId;
        ZrMatchCommandUtilities::Params m_kSource;
        ZrMatchCommandUtilities::Params m_kTarget;
        i32 m_iArrowKind = 0;
        i32 m_iPerformArrowKind = 0;
        bool m_bHasTarget = false;
    };
    struct Spot
    {
        ZrPlayerEntity* m_pPlayer = nullptr;
        i32 m_iState = SPOT_NONE;
        Command m_kBound;
        Command m_kExecuting;
        ZrRefPtr<ZrArrowEntity> m_kArrow;
        // The selection circle drawn at his feet while it is shown (none without the level's icons activity).
        ZrRefPtr<ZrArrowEntity> m_kCircle;
        // The circle's colour of its last shown state (white until one is shown).
        ZrColor m_kCircleColour;
        bool m_bCircleShown = false;
        bool m_bEligible = false;
        bool m_bBound = false;
        bool m_bExecuting = false;
    };
    // The triggers one frame read (HandleInput reads the input triggers).
    struct Triggers
    {
        bool m_bEnter = false;
        bool m_bLeave = false;
        bool m_bPreselect = false;
        bool m_bPrimary = false;
        bool m_bSecondary = false;
        bool m_bTeamPrimary = false;
        bool m_bTeamSecondary = false;
    };

    ZrGuiMatchCommands();
    ~ZrGuiMatchCommands() override;

    // The command definition a configured text names: a definition of that name, else the text past
    // "ZR_MATCHCOMMAND_" compared with the definitions' names regardless of letter case; empty when none.
    static ZrString8 ResolveCommand(const ZrStringBase8& configured);

    // The layout's path, as the game names it.
    static const char16_t* const LAYOUT_FILE;

    // Run by the GUI manager when it opens the interface: loads the layout and binds its buttons, texts, bars and
    // the play/pause box (missing children are skipped; the context texts log), then hides the interface. A layout
    // that cannot load leaves the interface working without drawing; true in both cases.
    bool Initialise() override;
    // The layout at the bottom centre, scaled by ZR_MATCH_HUD_COMMANDS_SCALE and raised by
    // ZR_MATCH_HUD_COMMANDS_REL_POSITION_Y.
    void ResetScale() override;
    // Each button's icon from its slot's command (the bar shows icons only; the context texts name the commands),
    // disabled; the slot flags cleared.
    void UpdateButtons();
    // The loaded layout; null headless.
    ZrGuiMovie* GetLayout() const { return m_kLayout.Get(); }
    ZrGuiIconButton* GetButton(u32 slot) const { return slot < SLOT_COUNT ? m_apButtons[slot] : nullptr; }
    // The icon index of a command: its definition's icon setting (0 when it names none).
    u32 GetCommandIconIndex(const ZrString8& command) const;

    // Takes the managers and the match, reads the eight slots' and the six context commands; the projected charge
    // becomes full; the buttons show the slots' commands. False without a command manager.
    bool Setup(ZrMatchCommandManager* commands, ZrMatchSlowMotionManager* slowMotion, ZrMatchActivity* match);
    // The four pointer lists of the input events manager (click, cursor moved, hovered, left; mask 1021) and the
    // match's two user-command events; Disconnect takes them off (the destructor too).
    void Connect();
    void Disconnect();
    // One spot per player of the user's team, in list order.
    void BuildSpots();
    // Kept for the match GUI manager's callers: builds the spots.
    void FillPlayers() { BuildSpots(); ++m_uFillCount; }
    u32 GetFillCount() const { return m_uFillCount; }

    //--- each frame
    void Update() override;
    void HandleInput();
    void HandleTriggers(const Triggers& triggers);
    void UpdateChargeIndicators();
    void UpdateEligiblePlayers();
    void SetVisible(bool visible) override;
    // Closed by the GUI manager: the lists and events off, the spots, arrows and managers let go.
    void OnClose() override;

    //--- command mode
    bool IsCommandModeOpen() const { return m_eMode != MODE_CLOSED; }
    EMode GetMode() const { return m_eMode; }
    // Under the full-charge rule of ZR_GAME_MATCH_COMMANDS_REQUIRE_FULL_CHARGE; false when refused.
    bool RequestCommandMode();
    void EnterCommandMode();
    void LeaveCommandMode();
    void OnPlayPausePressed();
    void CommitCommands();

    //--- the pointer
    // The entity under the cursor (null when it leaves); only players on the pitch count. Not followed while the
    // interface picks its players itself.
    void OnEntityHovered(ZrEntity* entity);
    void OnEntityLeft(ZrEntity* entity);
    // The interface's own pick of the match's players: of those on the pitch (either team, or the user's alone),
    // the one whose body on the screen (his feet to his head through the level's active camera) passes nearest the
    // cursor, within PICK_REACH of the window's height; the held player instead while he is within it. Null when
    // none is that near, without a camera or without a window size. The cursor in fractions of the window from its
    // top left, the window in pixels.
    ZrPlayerEntity* PickPlayer(f32 x, f32 y, f32 width, f32 height, bool usersOnly = false,
                               const ZrPlayerEntity* held = nullptr, f32 reach = PICK_REACH) const;
    // Each frame of command mode with a camera and a pointer, before the frame's triggers are read: the hovered
    // player becomes the picked one, held while the cursor stays within his reach; only the user's players count
    // until one is selected, as only they can be; aiming, a player counts within PICK_TARGET_REACH only, so that a
    // point beside him stays a point. A pressed player stays picked while the cursor stays where it was
    // pressed, however he or the camera moves; a cursor moved off him selects him, as the hover's leaving does.
    // False (and the hover events followed) otherwise.
    bool UpdatePick();
    // One frame's pick at the cursor (fractions of a window of width by height pixels); over an interface none is
    // picked. False (the hover events followed) outside command mode or without a camera.
    bool PickAt(f32 x, f32 y, f32 width, f32 height, bool overInterface);
    bool IsPickingPlayers() const { return m_bPicking; }
    // The squared distance from (px, py) to the segment from a to b.
    static f32 SquaredDistanceToSegment(f32 px, f32 py, f32 ax, f32 ay, f32 bx, f32 by);
    static constexpr f32 PICK_REACH = 0.035f;
    static constexpr f32 PICK_TARGET_REACH = 0.0175f;
    static constexpr f32 PICK_BODY_HEIGHT = 1.8f;
    // The cursor's point on the pitch while a player is selected: the context commands and the arrow follow it.
    void OnCursorMoved(const ZrVec3& point);
    // Pad input: the last clicked player, none for another entity.
    void OnEntityClicked(ZrEntity* entity);
    ZrPlayerEntity* GetLastClicked() const { return m_pLastClicked; }
    // The goal test of the ray from the eye through the cursor's pitch point, against the goal the user's team
    // attacks: 0 when the ray does not reach its goal-line plane before the point, 1 inside the goal mouth, 2 beside
    // or above it; hit is the crossing.
    u32 HitAttackedGoal(const ZrVec3& eye, const ZrVec3& point, ZrVec3& hit) const;
    // The cursor's context icon of a command: ZR_GUI_MI_COMMAND_EMPTY without a selected player or a command.
    u32 GetCursorIconIndex(const ZrString8& command) const;
    void SelectPlayer(ZrPlayerEntity* player);
    bool AssignWithTarget(const ZrVec3& point, const ZrString8& command);

    //--- spots and commands
    i32 FindSpot(const ZrPlayerEntity* player) const;
    u32 GetSpotCount() const { return u32(m_akSpots.size()); }
    const Spot& GetSpot(u32 index) const { return m_akSpots[index]; }
    bool AssignCommand(const ZrString8& command, i32 spot, const ZrMatchCommandUtilities::Params& source,
                       const ZrMatchCommandUtilities::Params* target);
    void RemoveCommand(i32 spot, bool refund);
    void RemoveAllCommands();
    void RemoveDuplicateTargets(i32 spot);
    void UpdateSpotState(i32 spot);
    void SetPlayerHoverState(i32 spot, i32 state);
    void RefreshSpots(bool hideAll);
    // The command's icon over the spot's player (the player-icons interface's match command slot), or taken down.
    void SetPlayerCommandIcon(const Spot& spot, const ZrString8& command, bool show);
    // The match's user-command events: the player's spot executes, or no longer.
    void OnUserCommandOn(ZrPlayerEntity* player);
    void OnUserCommandOff(ZrPlayerEntity* player);

    //--- team commands
    void ExecuteTeamCommand(const ZrString8& command);
    void UpdateTeamCommandButton(u32 slot);
    void OnButtonPressed(u32 slot);
    void OnButtonOver(u32 slot) { m_iHoveredButton = slot < SLOT_COUNT ? i32(slot) : -1; }
    void OnButtonOut() { m_iHoveredButton = -1; }
    const ZrString8& GetSlotCommand(u32 slot) const { return m_astrSlots[slot % SLOT_COUNT]; }
    bool IsSlotEnabled(u32 slot) const { return m_abSlotFlags[slot % SLOT_COUNT]; }

    //--- what a test and the screen read
    f32 GetProjectedCharge() const { return m_fProjectedCharge; }
    // The slow-motion bar as a fraction of its maximum, within 0 and 1.
    f32 GetChargeFraction() const;
    const ZrString8& GetContextCommand(u32 side) const { return m_astrContext[side & 1]; }
    bool IsTargetValid() const { return m_bTargetValid; }
    bool IsArrowInvalid() const { return m_bArrowInvalid; }
    ZrArrowEntity* GetDrawnArrow() const { return m_kArrow.Get(); }
    ZrPlayerEntity* GetSelectedPlayer() const { return m_pSelected; }
    ZrPlayerEntity* GetHoveredPlayer() const { return m_pHovered; }
    ZrTeamComponent* GetUserTeam() const;
    // The colour setting of a circle state; white for none.
    static ZrColor GetSpotColour(i32 state);

private:
    // Every change of the selection goes through here.
    void SetSelected(ZrPlayerEntity* player);
    // The buttons' and the play/pause box's handlers.
    static void OnButtonClick(void* object, ZrGuiWidget* widget, i32 value);
    static void OnButtonPointerOver(void* object, ZrGuiWidget* widget, i32 value);
    static void OnButtonPointerOut(void* object, ZrGuiWidget* widget, i32 value);
    static void OnPlayPauseClick(void* object, ZrGuiWidget* widget, i32 value);
    i32 FindSlot(const ZrGuiWidget* widget) const;
    void BindLayout();
    void UnbindLayout();
    // The slot's button disabled or not, when the slot has one.
    void SetButtonEnabled(u32 slot, bool enabled);
    void SetPlayPauseChecked(bool checked);
    void PlayLayoutLabel(const char* label);
    f32 GetCost(const ZrString8& command) const;
    bool ConditionsHold(const ZrString8& command, const ZrMatchCommandUtilities::Params& params) const;
    bool AcceptsTarget(const ZrString8& command, ZrPlayerEntity* target) const;
    void SetContextCommand(u32 side, const ZrString8& command);
    void DropArrow();
    void DetachArrow(ZrRefPtr<ZrArrowEntity>& arrow);
    ZrRefPtr<ZrArrowEntity> MakeArrow(ZrPlayerEntity* source);
    // The level's "GuiIconsActivity", which draws the arrows and circles; null headless or without a level.
    ZrActivity* GetIconsActivity() const;
    // The entity of a model file attached to the icons activity, or a bare arrow when there is none.
    ZrRefPtr<ZrArrowEntity> LoadArrow(const char16_t* file) const;
    void ShowCircle(Spot& spot);
    void DropSpots();
    void SetHoveredPlayer(ZrPlayerEntity* player);
    // The hover moves from one player to another or none: a pressed player left is selected; while targeting, the
    // context follows the new one at the cursor's last pitch point.
    void MoveHover(ZrPlayerEntity* player);
    bool IsGoalKickPointRefused(const ZrVec3& point) const;

    EMode m_eMode = MODE_CLOSED;
    ZrRefPtr<ZrArrowEntity> m_kArrow;
    ZrString8 m_astrSlots[SLOT_COUNT];
    bool m_abSlotFlags[SLOT_COUNT] = {};
    ZrRefPtr<ZrMatchCommandManager> m_kCommands;
    ZrMatchSlowMotionManager* m_pSlowMotion = nullptr;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    std::vector<Spot> m_akSpots;
    ZrString8 m_astrContext[2];
    // Goal left, goal right, space left, space right, opponent left, opponent right.
    ZrString8 m_astrContextCommands[6];
    f32 m_fProjectedCharge = 1.0f;
    ZrVec3 m_vTarget{0.0f, 0.0f, 0.0f};
    // The cursor's last pitch point and whether one came since command mode opened.
    ZrVec3 m_vCursorPoint{0.0f, 0.0f, 0.0f};
    bool m_bCursorPoint = false;
    bool m_bPicking = false;
    // The cursor of the last pick and where the press was, in fractions of the window.
    f32 m_fPickX = 0.0f, m_fPickY = 0.0f, m_fPressX = 0.0f, m_fPressY = 0.0f;
    bool m_bTargetValid = false;
    ZrPlayerEntity* m_pSelected = nullptr;
    ZrPlayerEntity* m_pHovered = nullptr;
    ZrPlayerEntity* m_pLastClicked = nullptr;
    i32 m_iHoveredButton = -1;
    bool m_bArrowInvalid = false;
    u32 m_uFillCount = 0;
    bool m_bConnected = false;
    // The layout and its children (held by the layout's movie).
    ZrRefPtr<ZrGuiMovie> m_kLayout;
    ZrGuiIconButton* m_apButtons[SLOT_COUNT] = {};
    ZrGuiLabel* m_apContextLabels[2] = {};
    ZrGuiStatusIndicator* m_pChargeBar = nullptr;
    ZrGuiStatusIndicator* m_pProjectedBar = nullptr;
    ZrGuiCheckBox* m_pPlayPause = nullptr;
};
