// ZrTacticalEditorSpecialRolesMenu: who captains the edited formation and who takes its penalty, free kicks, corners
// and throw-ins. The menu shares the substitutions menu's layout and shows four of its eleven role rows at once; a
// row takes the player picked in the list and its close button empties it; once a match runs, the captain is fixed.
#pragma once

#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"

class ZrGuiWidget;

class ZrTacticalEditorSpecialRolesMenu : public ZrTacticalEditorPlayerListsPanel
{
public:
    static constexpr i32 ROWS = 11;
    static constexpr i32 SLOTS = 4;
    // The role (formation column 0 to 10) shown in each row.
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

    // Rows first .. first + 3 into the four slots (first kept within 0 to 7).
    void ShowRoles(i32 first);
    void FillRoleSlot(i32 slot, u32 role);
    // The row's role given to the player (0 clears it).
    void AssignRole(i32 row, u32 player);
    void SelectRoleRow(i32 row);
    // The list's player clicked: a fit player takes the selected row's role.
    void ClickPlayer(u32 player);
    void OnSlotClicked(ZrGuiWidget* button, i32 value);
    void OnSlotHover(ZrGuiWidget* button, i32 value);
    void OnSlotHoverEnd(ZrGuiWidget* button, i32 value);
    void OnCloseClicked(ZrGuiWidget* button, i32 value);
    // The trigger "MENU_WHEEL"'s value scrolls the rows, unless the pointer is over the details list.
    void OnMouseWheel(f32 wheel);
    void SetOverDetails(bool over) { m_bOverDetails = over; }
    // The role's holder in the edited formation (0: none).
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
