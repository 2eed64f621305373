// ZrTacticalEditorSpecialRolesMenu: where the manager names his captain and the man for each dead ball. It borrows
// the substitutions page's movie and scrolls four slots over the eleven roles.
#pragma once

#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"

class ZrGuiWidget;

class ZrTacticalEditorSpecialRolesMenu : public ZrTacticalEditorPlayerListsPanel
{
public:
    static constexpr i32 ROWS = 11;
    static constexpr i32 SLOTS = 4;
    // Which role a row lists (the armband and the penalty come first); rows past either end fall back to the armband.
    static u32 RoleOfRow(i32 row);
    static const char* RoleTextId(u32 role);

    using ZrTacticalEditorPlayerListsPanel::ZrTacticalEditorPlayerListsPanel;
    ~ZrTacticalEditorSpecialRolesMenu() override;

    void BindHandlers(bool bind) override;
    void OnBack() override;
    void Show() override;
    void HideOtherModeWidgets() override;
    void RefreshComparison() override;
    void OnRowClicked(ZrGuiListContainer* list, i32 row) override;

    // Brings the slots to this row, clamped so that no slot is ever left without a role.
    void ShowRoles(i32 first);
    void FillRoleSlot(i32 slot, u32 role);
    // Puts the player on the row's role; player 0 takes everyone off it.
    void AssignRole(i32 row, u32 player);
    void SelectRoleRow(i32 row);
    // Marks or unmarks the token of the row's role; pinned tokens keep their highlight, so the ring is recoloured too.
    void HighlightRolePiece(i32 row, bool on);
    // A squad player clicked: if he can play and a row is picked, he takes that role and the pick ends.
    void ClickPlayer(u32 player);
    void OnSlotClicked(ZrGuiWidget* button, i32 value);
    void OnSlotHover(ZrGuiWidget* button, i32 value);
    void OnSlotHoverEnd(ZrGuiWidget* button, i32 value);
    void OnCloseClicked(ZrGuiWidget* button, i32 value);
    // The wheel steps through the roles, unless the pointer is over the player's details, which scroll by themselves.
    void OnMouseWheel(f32 wheel);
    void SetOverDetails(bool over) { m_bOverDetails = over; }
    // The role's holder in the working tactic, 0 when nobody has it.
    u32 GetRolePlayer(u32 role) const;
    i32 GetFirstRow() const { return m_iFirstRow; }
    i32 GetSelectedRow() const { return m_iSelectedRow; }
    i32 GetHoveredRow() const { return m_iHoveredRow; }

private:
    static i32 RowOf(const ZrGuiWidget* button);
    void OnScroll(ZrGuiWidget* bar, i32 position);
    bool IsLocked(u32 role) const;
    i32 m_iFirstRow = 0;
    i32 m_iSelectedRow = -1;
    i32 m_iHoveredRow = -1;
    bool m_bOverDetails = false;
    bool m_bBoundOwn = false;
};
