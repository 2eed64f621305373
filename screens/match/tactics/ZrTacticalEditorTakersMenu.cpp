// ZrTacticalEditorTakersMenu.cpp: `ZrTacticalEditorSpecialRolesMenu`'s four job slots over the working tactic's
// set-piece takers.
#include "screens/match/tactics/ZrTacticalEditorTakersMenu.h"

#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollBar.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"

#include <algorithm>
#include <string>

namespace
{
constexpr u32 ROLES_ROW_ORDER[ZrTacticalEditorSpecialRolesMenu::ROWS] = {10, 9, 1, 2, 0, 7, 8, 3, 4, 5, 6};
constexpr const char* ROLES_TEXT_IDS[11] = {
    "ZR_GUI_TEAM_SPECIAL_ROLE_CENTRAL_FREE_KICK",    "ZR_GUI_TEAM_SPECIAL_ROLE_LEFT_FREE_KICK",
    "ZR_GUI_TEAM_SPECIAL_ROLE_RIGHT_FREE_KICK",      "ZR_GUI_TEAM_SPECIAL_ROLE_LEFT_DEFENSE_THROWIN",
    "ZR_GUI_TEAM_SPECIAL_ROLE_RIGHT_DEFENSE_THROWIN", "ZR_GUI_TEAM_SPECIAL_ROLE_LEFT_ATTACK_THROWIN",
    "ZR_GUI_TEAM_SPECIAL_ROLE_RIGHT_ATTACK_THROWIN",  "ZR_GUI_TEAM_SPECIAL_ROLE_LEFT_CORNER_KICK",
    "ZR_GUI_TEAM_SPECIAL_ROLE_RIGHT_CORNER_KICK",     "ZR_GUI_TEAM_SPECIAL_ROLE_PENALTY",
    "ZR_GUI_TEAM_SPECIAL_ROLE_CAPTAIN"};

ZrString16 RolesNumber(u32 value)
{
    const std::string text = std::to_string(value);
    return ZrString16(std::u16string(text.begin(), text.end()).c_str());
}

void RolesSetRow(ZrGuiWidget* widget, i32 row)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), static_cast<u32>(row));
    widget->SetUserValue(arg);
}
} // namespace

u32 ZrTacticalEditorSpecialRolesMenu::RoleOfRow(i32 row)
{
    return row >= 0 && row < ROWS ? ROLES_ROW_ORDER[row] : ZrFormationData::SET_PIECE_CAPTAIN;
}

const char* ZrTacticalEditorSpecialRolesMenu::RoleTextId(u32 role)
{
    return role < 11 ? ROLES_TEXT_IDS[role] : "";
}

i32 ZrTacticalEditorSpecialRolesMenu::RowOf(const ZrGuiWidget* button)
{
    if (!button || button->GetUserValue().GetType() != ZrRttiType<u32>::Get())
        return -1;
    return static_cast<i32>(ZrRttiArg::GetIntegerValue(&button->GetUserValue()));
}

ZrTacticalEditorSpecialRolesMenu::~ZrTacticalEditorSpecialRolesMenu()
{
    BindHandlers(false);
}

void ZrTacticalEditorSpecialRolesMenu::BindHandlers(bool bind)
{
    ZrTacticalEditorPlayerListsPanel::BindHandlers(bind);
    if (bind == m_bBoundOwn)
        return;
    m_bBoundOwn = bind;
    if (auto* bar = FindQuiet<ZrGuiScrollBar>("SlotsScrollBar")) {
        if (bind)
            bar->AddPositionHandler(ZrBind<&ZrTacticalEditorSpecialRolesMenu::OnScroll>(this));
        else
            bar->RemovePositionHandler(ZrBind<&ZrTacticalEditorSpecialRolesMenu::OnScroll>(this));
    }
    for (u32 n = 1; n <= u32(SLOTS); ++n) {
        if (auto* slot = FindQuiet<ZrGuiRadioButton>(Numbered("playerSlotButton", n).CStr())) {
            const ZrGuiHandler click = ZrBind<&ZrTacticalEditorSpecialRolesMenu::OnSlotClicked>(this);
            const ZrGuiHandler over = ZrBind<&ZrTacticalEditorSpecialRolesMenu::OnSlotHover>(this);
            const ZrGuiHandler out = ZrBind<&ZrTacticalEditorSpecialRolesMenu::OnSlotHoverEnd>(this);
            if (bind) {
                slot->AddButtonHandler(ZrGuiButton::EVENT_CLICK, click, 959);
                slot->AddPointerOverHandler(over, 959);
                slot->AddPointerOutHandler(out, 959);
            } else {
                slot->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, click, 959);
                slot->RemovePointerOverHandler(over, 959);
                slot->RemovePointerOutHandler(out, 959);
            }
        }
        if (auto* close = FindQuiet<ZrGuiRadioButton>(Numbered("CloseButton", n).CStr())) {
            const ZrGuiHandler click = ZrBind<&ZrTacticalEditorSpecialRolesMenu::OnCloseClicked>(this);
            if (bind)
                close->AddButtonHandler(ZrGuiButton::EVENT_CLICK, click, 959);
            else
                close->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, click, 959);
        }
    }
}

void ZrTacticalEditorSpecialRolesMenu::OnBack()
{
    // Show hid AutoPick; the substitutions page draws from the same movie and needs it.
    if (auto* pick = FindQuiet<ZrGuiButton>("AutoPick")) {
        pick->SetDisabled(false);
        pick->SetVisible(true);
    }
    if (GetEditor())
        GetEditor()->ChangeState(ZrGuiInterfaceTacticalEditor::STATE_FORMATION);
}

void ZrTacticalEditorSpecialRolesMenu::HideOtherModeWidgets()
{
    if (auto* list = FindQuiet<ZrGuiWidget>("MatchPlayersList"))
        list->SetVisible(false);
}

void ZrTacticalEditorSpecialRolesMenu::Show()
{
    ZrTacticalEditorPlayerListsPanel::Show();
    if (auto* title = FindQuiet<ZrGuiLabel>("MatchPlayersTitle"))
        title->SetTextId(ZrConstString8("ZR_GUI_TACTICAL_EDITOR_SETPIECETAKERS_LEFT_PANEL_CAPTION"));
    if (auto* title = FindQuiet<ZrGuiLabel>("SubstitutesTitle"))
        title->SetTextId(ZrConstString8("ZR_GUI_TACTICAL_EDITOR_SETPIECETAKERS_RIGHT_PANEL_CAPTION"));
    m_iSelectedRow = -1;
    m_iHoveredRow = -1;
    ShowRoles(0);
    FillPlayerList("SubstitutesList", 1);
    RefreshComparison();
    if (auto* bar = FindQuiet<ZrGuiScrollBar>("SlotsScrollBar")) {
        bar->SetPageAndRange(u32(SLOTS), u32(ROWS - SLOTS));
        bar->SetFlashPropertyInt(512, 0);
    } else {
        ZR_LOG_ERROR("Failed to find TeamSpecialRoles scroll bar");
    }
    EnableChange(false);
    if (auto* tip = FindQuiet<ZrGuiLabel>("SpecialTipLabel"))
        tip->SetTextId(ZrConstString8("ZR_GUI_SUBSTITUTION_SPECIAL_ROLE_HELP_TEXT"));
    if (auto* pick = FindQuiet<ZrGuiButton>("AutoPick")) {
        pick->SetDisabled(true);
        pick->SetVisible(false);
    }
}

u32 ZrTacticalEditorSpecialRolesMenu::GetRolePlayer(u32 role) const
{
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    return records ? records->GetWorkingTactic().GetSetPieceTaker(role) : 0;
}

bool ZrTacticalEditorSpecialRolesMenu::IsLocked(u32 role) const
{
    return role == ZrFormationData::SET_PIECE_CAPTAIN && GetEditor() && GetEditor()->GetSituation() == 2;
}

void ZrTacticalEditorSpecialRolesMenu::ShowRoles(i32 first)
{
    m_iFirstRow = std::clamp(first, 0, ROWS - SLOTS);
    for (i32 slot = 0; slot < SLOTS; ++slot)
        FillRoleSlot(slot, RoleOfRow(m_iFirstRow + slot));
}

void ZrTacticalEditorSpecialRolesMenu::FillRoleSlot(i32 slot, u32 role)
{
    const u32 n = u32(slot + 1);
    const i32 row = m_iFirstRow + slot;
    auto* button = FindQuiet<ZrGuiRadioButton>(Numbered("playerSlotButton", n).CStr());
    auto* close = FindQuiet<ZrGuiRadioButton>(Numbered("CloseButton", n).CStr());
    for (ZrGuiWidget* w : {static_cast<ZrGuiWidget*>(button), static_cast<ZrGuiWidget*>(close)})
        if (w)
            RolesSetRow(w, row);
    if (button) {
        button->SetSelected(row == m_iSelectedRow);
        button->SetFocussed(row == m_iSelectedRow);
    }
    if (auto* name = FindQuiet<ZrGuiLabel>(Numbered("PositionNameSlot", n).CStr()))
        name->SetTextId(ZrConstString8(RoleTextId(role)));
    const u32 player = GetRolePlayer(role);
    auto* roleLabel = FindQuiet<ZrGuiLabel>(Numbered("PlayerRoleSlot", n).CStr());
    auto* number = FindQuiet<ZrGuiLabel>(Numbered("PlayerNumberSlot", n).CStr());
    auto* playerName = FindQuiet<ZrGuiLabel>(Numbered("PlayerNameSlot", n).CStr());
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    const u32 position = records && player ? records->GetWorkingTactic().GetPositionOfPlayer(player) : 18;
    if (roleLabel)
        roleLabel->SetText(player && position <= 10
                               ? ZrPlayerData::GetRoleLabel(records->GetWorkingTactic().GetRoleOfPosition(position))
                               : ZrString16());
    if (number)
        number->SetText(player ? RolesNumber(ZrPlayerData(player).GetShirtNumber()) : ZrString16());
    if (playerName)
        playerName->SetText(player ? ZrPlayerData(player).GetDisplayShortName() : ZrString16());
    const bool locked = IsLocked(role);
    for (ZrGuiWidget* w : {static_cast<ZrGuiWidget*>(button), static_cast<ZrGuiWidget*>(roleLabel),
                           static_cast<ZrGuiWidget*>(number), static_cast<ZrGuiWidget*>(playerName)})
        if (w)
            w->SetDisabled(locked);
    if (close)
        close->SetDisabled(!player || locked);
}

void ZrTacticalEditorSpecialRolesMenu::AssignRole(i32 row, u32 player)
{
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    const u32 role = RoleOfRow(row);
    if (!records || row < 0 || row >= ROWS || IsLocked(role))
        return;
    records->GetWorkingTactic().SetSetPieceTaker(role, player);
    if (row >= m_iFirstRow && row < m_iFirstRow + SLOTS)
        FillRoleSlot(row - m_iFirstRow, role);
    RefreshComparison();
}

void ZrTacticalEditorSpecialRolesMenu::SelectRoleRow(i32 row)
{
    if (row == m_iSelectedRow)
        return;
    const auto mark = [this](i32 r, bool on) {
        if (r < m_iFirstRow || r >= m_iFirstRow + SLOTS)
            return;
        if (auto* button = FindQuiet<ZrGuiRadioButton>(Numbered("playerSlotButton", u32(r - m_iFirstRow + 1)).CStr())) {
            button->SetSelected(on);
            button->SetFocussed(on);
        }
    };
    if (m_iSelectedRow != -1) {
        mark(m_iSelectedRow, false);
        HighlightRolePiece(m_iSelectedRow, false);
    }
    if (row != -1) {
        mark(row, true);
        HighlightRolePiece(row, true);
    }
    m_iSelectedRow = row;
}

void ZrTacticalEditorSpecialRolesMenu::HighlightRolePiece(i32 row, bool on)
{
    // SetHighlight does nothing on a fixed token; its ring colour still marks the pick.
    ZrTacticalEditorPitch* pitch = GetEditor() ? GetEditor()->GetPitch() : nullptr;
    ZrMovableObject* token = pitch && row >= 0 ? pitch->GetPiece(RoleOfRow(row)) : nullptr;
    if (!token)
        return;
    ZrColor colour(1.0f, 1.0f, 1.0f);
    ZrSettings::GetRgb("ZR_GAME_MOVABLE_OBJECT_MAIN_SELECTED_COLOR", ZrSettings::RIGHTS_MASK, &colour);
    token->SetHighlight(on ? 4 : 1);
    token->SetRingColour(colour);
}

void ZrTacticalEditorSpecialRolesMenu::ClickPlayer(u32 player)
{
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!records || !player || !records->IsPlayerFit(player) || m_iSelectedRow < 0)
        return;
    AssignRole(m_iSelectedRow, player);
    SelectRoleRow(-1);
}

void ZrTacticalEditorSpecialRolesMenu::OnRowClicked(ZrGuiListContainer* list, i32 row)
{
    ClickPlayer(PlayerOfRow(list, row));
}

void ZrTacticalEditorSpecialRolesMenu::OnSlotClicked(ZrGuiWidget* button, i32)
{
    SelectRoleRow(RowOf(button));
    if (GetFirstSelection() != NO_SELECTION) {
        AssignRole(m_iSelectedRow, GetFirstSelection());
        SelectRoleRow(-1);
    }
    RefreshComparison();
}

void ZrTacticalEditorSpecialRolesMenu::OnSlotHover(ZrGuiWidget* button, i32)
{
    const i32 row = RowOf(button);
    if (row != m_iHoveredRow) {
        m_iHoveredRow = row;
        RefreshComparison();
    }
}

void ZrTacticalEditorSpecialRolesMenu::OnSlotHoverEnd(ZrGuiWidget* button, i32)
{
    if (RowOf(button) == m_iHoveredRow) {
        m_iHoveredRow = -1;
        RefreshComparison();
    }
}

void ZrTacticalEditorSpecialRolesMenu::OnCloseClicked(ZrGuiWidget* button, i32)
{
    const i32 row = RowOf(button);
    AssignRole(row, 0);
    if (row == m_iSelectedRow) {
        SelectRoleRow(-1);
        RefreshComparison();
    }
}

void ZrTacticalEditorSpecialRolesMenu::OnScroll(ZrGuiWidget*, i32 position)
{
    ShowRoles(position);
}

void ZrTacticalEditorSpecialRolesMenu::OnMouseWheel(f32 wheel)
{
    if (!IsVisible() || m_bOverDetails || wheel == 0.0f)
        return;
    // SetPosition does not call OnScroll.
    const i32 first = std::clamp(m_iFirstRow + (wheel < 0.0f ? 1 : -1), 0, ROWS - SLOTS);
    if (first == m_iFirstRow)
        return;
    if (auto* bar = FindQuiet<ZrGuiScrollBar>("SlotsScrollBar"))
        bar->SetPosition(f32(first));
    ShowRoles(first);
}

void ZrTacticalEditorSpecialRolesMenu::RefreshComparison()
{
    const u32 holder = m_iSelectedRow >= 0 ? GetRolePlayer(RoleOfRow(m_iSelectedRow)) : NO_SELECTION;
    const u32 hovered = m_iHoveredRow >= 0 ? GetRolePlayer(RoleOfRow(m_iHoveredRow)) : NO_SELECTION;
    u32 left = NO_SELECTION, right = NO_SELECTION;
    ChooseCompared(GetFirstSelection(), holder, hovered, GetHighlightedPlayer("SubstitutesList"), &left, &right);
    ShowComparison(left, right);
}
