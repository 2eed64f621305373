// ZrTacticalEditorTakersMenu.h: `ZrTacticalEditorSpecialRolesMenu` (name kept as registered), the editor page where
// the manager hands out the armband and the free kicks, corners, throw-ins and penalty, four jobs in view at a time.
#pragma once

#include "platform/ZrTypes.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"

class ZrGuiWidget;

class ZrTacticalEditorSpecialRolesMenu : public ZrTacticalEditorPlayerListsPanel
{
public:
    static constexpr i32 ROWS = 11;
    static constexpr i32 SLOTS = 4;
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

    void ShowRoles(i32 first);
    void FillRoleSlot(i32 slot, u32 role);
    void AssignRole(i32 row, u32 player);
    void SelectRoleRow(i32 row);
    void HighlightRolePiece(i32 row, bool on);
    void ClickPlayer(u32 player);
    void OnSlotClicked(ZrGuiWidget* button, i32 value);
    void OnSlotHover(ZrGuiWidget* button, i32 value);
    void OnSlotHoverEnd(ZrGuiWidget* button, i32 value);
    void OnCloseClicked(ZrGuiWidget* button, i32 value);
    void OnMouseWheel(f32 wheel);
    void SetOverDetails(bool over) { m_bOverDetails = over; }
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
