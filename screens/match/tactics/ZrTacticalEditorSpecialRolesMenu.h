// ZrTacticalEditorSpecialRolesMenu: the tactical editor's page for the captain and the set-piece takers of the edited
// tactic, drawn on a second copy of the substitutions page's movie.
#pragma once

#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"

class ZrGuiWidget;

class ZrTacticalEditorSpecialRolesMenu : public ZrTacticalEditorPlayerListsPanel
{
public:
    static constexpr i32 ROWS = 11;
    static constexpr i32 SLOTS = 4;
    // The role shown on a row, in display order; a row out of range answers the captain.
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

    // Scrolls the slots to start at this row (clamped so the last slot stays on a role).
    void ShowRoles(i32 first);
    void FillRoleSlot(i32 slot, u32 role);
    // Hands the row's role to the player; player 0 leaves it vacant.
    void AssignRole(i32 row, u32 player);
    void SelectRoleRow(i32 row);
    // Sets the highlight of the row's role token, on or off; its ring takes the selection colour either way.
    void HighlightRolePiece(i32 row, bool on);
    // Gives the selected row's role to the player when he is fit to play, then clears the selection.
    void ClickPlayer(u32 player);
    void OnSlotClicked(ZrGuiWidget* button, i32 value);
    void OnSlotHover(ZrGuiWidget* button, i32 value);
    void OnSlotHoverEnd(ZrGuiWidget* button, i32 value);
    void OnCloseClicked(ZrGuiWidget* button, i32 value);
    // Scrolls the rows by one; ignored while the pointer is over the details list, which the wheel scrolls instead.
    void OnMouseWheel(f32 wheel);
    void SetOverDetails(bool over) { m_bOverDetails = over; }
    // Who holds the role in the tactic being edited; 0 while it is vacant.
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
