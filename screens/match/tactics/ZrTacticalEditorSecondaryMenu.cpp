// ZrTacticalEditorSecondaryMenu: the settings menu's pages, what they store into the working tactic, the formation
// page and the menu's buttons.
#include "screens/match/tactics/ZrTacticalEditorSecondaryMenu.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiGenericType.h"
#include "screens/club/ZrPlayerSorting.h"
#include "screens/match/ZrGuiInterfaceTacticalEditor.h"
#include "screens/match/tactics/ZrMovableObject.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPanelUtilities.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "screens/match/tactics/ZrTacticalEditorPlayerListsPanel.h"
#include "screens/match/tactics/ZrTacticalEditorWarningBox.h"
#include "screens/match/tactics/ZrTacticalLineupRules.h"

#include <cstdio>

namespace
{
using Editor = ZrGuiInterfaceTacticalEditor;

struct MenuChoice
{
    i32 m_iValue;
    const char* m_pTextId;
    const char* m_pDescription;
};
struct MenuPage
{
    u32 m_uState;
    const char* m_pTitle;
    const char* m_pCaption;
    u32 m_uPanel; // 0 "RadioButtonsPanel2", 1 "...3", 2 "...4"
    u32 m_uChoices;
    MenuChoice m_aChoices[4];
};
// States 4 to 9 in order.
constexpr MenuPage MENU_PAGES[] = {
    {4, "ZR_GUI_TACTICAL_EDITOR_PASSING", "ZR_GUI_TACTICAL_EDITOR_PASSING_DESCRIPTION", 2, 4,
     {{0, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_SHORT", "PassingShortPanel"},
      {1, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_DIRECT", "PassingDirectPanel"},
      {2, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_LONG", "PassingLongPanel"},
      {3, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_MIXED", "PassingMixedPanel"}}},
    {5, "ZR_GUI_TACTICAL_EDITOR_ATTACKING", "ZR_GUI_TACTICAL_EDITOR_ATTACKING_DESCRIPTION", 1, 3,
     {{7, "ZR_GUI_TACTICAL_EDITOR_SLIDER_PASSING_MIXED", "AttackingMixedPanel"},
      {2, "ZR_GUI_TACTICAL_EDITOR_CENTRAL", "AttackingCentrePanel"},
      {5, "ZR_GUI_TACTICAL_EDITOR_SIDE", "AttackingSidesPanel"}}},
    {6, "ZR_GUI_TACTICAL_EDITOR_MENTALITY", "ZR_GUI_TACTICAL_EDITOR_MENTALITY_DESCRIPTION", 1, 3,
     {{0, "ZR_GUI_TACTICAL_EDITOR_DEFENSIVE", "MentalityDefensivePanel"},
      {1, "ZR_GUI_TACTICAL_EDITOR_SLIDER_STANDARD_SETTING", "MentalityStandardPanel"},
      {2, "ZR_GUI_TACTICAL_EDITOR_OFFENSIVE", "MentalityOffensivePanel"}}},
    {7, "ZR_GUI_TACTICAL_EDITOR_DEFENDING", "ZR_GUI_TACTICAL_EDITOR_DEFENDING_DESCRIPTION", 1, 3,
     {{0, "ZR_GUI_SUB_SETTINGS1", "PressingDefensivePanel"},
      {1, "ZR_GUI_TACTICAL_EDITOR_SLIDER_STANDARD_SETTING", "PressingStandardPanel"},
      {2, "ZR_GUI_SUB_SETTINGS3", "PressingOffensivePanel"}}},
    {8, "ZR_GUI_TACTICAL_EDITOR_TACKLING", "ZR_GUI_TACTICAL_EDITOR_TACKLING_DESCRIPTION", 1, 3,
     {{0, "ZR_GUI_SUB_SETTINGS1", "TacklingLightPanel"},
      {1, "ZR_GUI_TACTICAL_EDITOR_SLIDER_STANDARD_SETTING", "TacklingStandardPanel"},
      {2, "ZR_GUI_SUB_SETTINGS3", "TacklingHardPanel"}}},
    {9, "ZR_GUI_TACTICAL_EDITOR_COUNTER_ATTACK", "ZR_GUI_TACTICAL_EDITOR_COUNTER_ATTACK_DESCRIPTION", 0, 2,
     {{1, "ZR_GUI_TACTICAL_EDITOR_COUNTER_ATTACK_ON", "CounterAttackOnPanel"},
      {0, "ZR_GUI_TACTICAL_EDITOR_COUNTER_ATTACK_OFF", "CounterAttackOffPanel"}}},
};
constexpr const char* RADIO_PANELS[3] = {"RadioButtonsPanel2", "RadioButtonsPanel3", "RadioButtonsPanel4"};
// The header button of each state 3 to 10.
constexpr const char* HEADER_BUTTONS[8] = {"HeaderButton1", "HeaderButton5", "HeaderButton2", "HeaderButton6",
                                           "HeaderButton3", "HeaderButton7", "HeaderButton4", "HeaderButton8"};
// Bits of the formation list's excluded types: user, working, match copy, opponent and match reference.
constexpr u32 MENU_EXCLUDED_TYPES = 0x3D;

const MenuPage* PageOf(u32 state)
{
    for (const MenuPage& page : MENU_PAGES)
        if (page.m_uState == state)
            return &page;
    return nullptr;
}

void MenuSetValue(ZrGuiWidget* widget, i32 value)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), static_cast<u32>(value));
    widget->SetUserValue(arg);
}

ZrString16 MenuNameText(const ZrString16& name)
{
    const ZrString8 key = ZrNarrow(name);
    const ZrSettingsRecord* record = ZrSettings::Find(key.CStr());
    ZrStringBase16 view;
    if (record && (record->m_uFlags & ZrSettings::TYPE_MASK) == ZrSettings::TYPE_UCS2 &&
        ZrSettings::GetValue64(key.CStr(), ZrSettings::RIGHTS_MASK, &view))
        return ZrString16(view);
    return name;
}

void MenuSetRow(ZrGuiWidget* widget, const ZrFormationData& row)
{
    ZrRttiArg arg;
    arg.Set<u32>(ZrRttiType<u32>::Get(), row.GetRecord());
    widget->SetUserValue(arg);
}
} // namespace

ZrTacticalEditorSecondaryMenu::~ZrTacticalEditorSecondaryMenu()
{
    ClearFormationList();
    BindHandlers(false);
}

i32 ZrTacticalEditorSecondaryMenu::ValueOf(const ZrGuiWidget* button)
{
    if (!button || button->GetUserValue().GetType() != ZrRttiType<u32>::Get())
        return 0;
    return static_cast<i32>(ZrRttiArg::GetIntegerValue(&button->GetUserValue()));
}

ZrFormationData ZrTacticalEditorSecondaryMenu::EditedFormation() const
{
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    return records ? records->GetWorkingTactic() : ZrFormationData();
}

void ZrTacticalEditorSecondaryMenu::ChangeEditorState(u32 state)
{
    if (GetEditor())
        GetEditor()->ChangeState(state);
}

void ZrTacticalEditorSecondaryMenu::ToFormation()
{
    ChangeEditorState(Editor::STATE_FORMATION);
    if (GetEditor() && GetEditor()->GetState() == Editor::STATE_FORMATION)
        Show();
}

void ZrTacticalEditorSecondaryMenu::FindChildren()
{
    for (u32 i = 0; i < 3; ++i)
        m_apRadioPanels[i] = Find<ZrGuiPanel>(RADIO_PANELS[i]);
}

std::vector<ZrGuiRadioButton*> ZrTacticalEditorSecondaryMenu::ButtonsOf(ZrGuiPanel* panel)
{
    std::vector<ZrGuiRadioButton*> out;
    for (u32 i = 0; panel && i < panel->GetChildCount(); ++i)
        out.push_back(ZrRttiKindCast<ZrGuiRadioButton>(panel->GetChild(i)));
    return out;
}

void ZrTacticalEditorSecondaryMenu::BindRadioButtons(bool bind)
{
    for (ZrGuiPanel* panel : m_apRadioPanels)
        for (ZrGuiRadioButton* button : ButtonsOf(panel)) {
            if (!button)
                continue;
            const ZrGuiHandler click = ZrBind<&ZrTacticalEditorSecondaryMenu::OnRadioClicked>(this);
            const ZrGuiHandler over = ZrBind<&ZrTacticalEditorSecondaryMenu::OnRadioHover>(this);
            const ZrGuiHandler out = ZrBind<&ZrTacticalEditorSecondaryMenu::OnRadioHoverEnd>(this);
            if (bind) {
                button->AddButtonHandler(ZrGuiButton::EVENT_CLICK, click, 959);
                button->AddPointerOverHandler(over, 959);
                button->AddPointerOutHandler(out, 959);
            } else {
                button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK, click, 959);
                button->RemovePointerOverHandler(over, 959);
                button->RemovePointerOutHandler(out, 959);
            }
        }
}

void ZrTacticalEditorSecondaryMenu::BindHandlers(bool bind)
{
    if (bind == m_bBound)
        return;
    m_bBound = bind;
    const struct
    {
        const char* m_pName;
        ZrGuiHandler m_kHandler;
    } buttons[] = {
        {"HeaderButton1", ZrBind<&ZrTacticalEditorSecondaryMenu::ToFormation>(this)},
        {"HeaderButton2", ZrBind<&ZrTacticalEditorSecondaryMenu::ToAttacking>(this)},
        {"HeaderButton3", ZrBind<&ZrTacticalEditorSecondaryMenu::ToDefending>(this)},
        {"HeaderButton4", ZrBind<&ZrTacticalEditorSecondaryMenu::ToCounterAttack>(this)},
        {"HeaderButton5", ZrBind<&ZrTacticalEditorSecondaryMenu::ToPassing>(this)},
        {"HeaderButton6", ZrBind<&ZrTacticalEditorSecondaryMenu::ToMentality>(this)},
        {"HeaderButton7", ZrBind<&ZrTacticalEditorSecondaryMenu::ToTackling>(this)},
        {"HeaderButton8", ZrBind<&ZrTacticalEditorSecondaryMenu::ToSpecialRoles>(this)},
        {"saveButton", ZrBind<&ZrTacticalEditorSecondaryMenu::OnSaveClicked>(this)},
        {"loadButton", ZrBind<&ZrTacticalEditorSecondaryMenu::ToLoad>(this)},
        {"back", ZrBind<&ZrTacticalEditorSecondaryMenu::OnBackClicked>(this)},
        {"OpponentAnalysis", ZrBind<&ZrTacticalEditorSecondaryMenu::ToOpponentAnalysis>(this)},
        {"Substitutions", ZrBind<&ZrTacticalEditorSecondaryMenu::ToSubstitutions>(this)},
    };
    for (const auto& b : buttons)
        ZrTacticalEditorPanelUtilities::BindButtonHandler(ZrConstString8(b.m_pName), GetLayout(), b.m_kHandler, bind);
    BindRadioButtons(bind);
    // A drawn list's row bar takes the pointer and Enter over its cells: its roll-over, roll-out and click are the
    // row's button's.
    if (auto* list = FindQuiet<ZrGuiListContainer>("FormationListContainer")) {
        ZrTacticalEditorPanelUtilities::BindRowHandlers(
            list, ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationRowOver>(this),
            ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationHoverEnd>(this),
            ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationRowClicked>(this), bind);
    }
}

void ZrTacticalEditorSecondaryMenu::Release()
{
    ClearFormationList();
    ZrTacticalEditorSubPanel::Release();
}

void ZrTacticalEditorSecondaryMenu::Show()
{
    if (GetEditor())
        GetEditor()->ResetSubPanels();
    SetVisible(true);
    ShowStatePage();
    SelectHeaderButton(GetEditor() ? GetEditor()->GetState() : 0);
}

void ZrTacticalEditorSecondaryMenu::ShowStatePage()
{
    HidePitchIcons();
    const u32 state = GetEditor() ? GetEditor()->GetState() : 0;
    if (state == Editor::STATE_FORMATION) {
        HideRadioPanels();
        SetTitles("ZR_GUI_TACTICAL_EDITOR_FORMATION", "ZR_GUI_TACTICAL_EDITOR_FORMATION_DESCRIPTION");
        if (auto* panel = FindQuiet<ZrGuiWidget>("FormationPanel"))
            panel->SetVisible(true);
        FillFormationList();
        RefreshFormationPage();
    } else if (PageOf(state)) {
        if (auto* panel = FindQuiet<ZrGuiWidget>("FormationPanel"))
            panel->SetVisible(false);
        FillSettingsPage(state);
    } else if (state != Editor::STATE_LOAD && state != Editor::STATE_SAVE) {
        ZR_LOG_ERROR("Invalid tactical editor state");
    }
    ShowDescription(GetSelectedRadioButton());
}

void ZrTacticalEditorSecondaryMenu::FillSettingsPage(u32 state)
{
    const MenuPage& page = *PageOf(state);
    HideRadioPanels();
    SetTitles(page.m_pTitle, page.m_pCaption);
    ZrGuiPanel* panel = m_apRadioPanels[page.m_uPanel];
    if (panel)
        panel->SetVisible(true);
    const std::vector<ZrGuiRadioButton*> buttons = ButtonsOf(panel);
    for (u32 i = 0; i < page.m_uChoices && i < buttons.size(); ++i)
        if (ZrGuiRadioButton* button = buttons[i]) {
            MenuSetValue(button, page.m_aChoices[i].m_iValue);
            button->SetTextKey(ZrConstString8(page.m_aChoices[i].m_pTextId));
        }
    const ZrFormationData tactic = EditedFormation();
    if (state == Editor::STATE_ATTACKING) {
        // A bit set: all three first, then the centre, then either side.
        const i32 zone = tactic.GetAttackingZone();
        ClearRadioSelection(panel);
        const i32 choice = zone == 7 ? 0 : (zone & 2) ? 1 : (zone & 5) ? 2 : -1;
        if (choice >= 0 && u32(choice) < buttons.size() && buttons[size_t(choice)])
            buttons[size_t(choice)]->SetSelected(true);
        return;
    }
    const i32 value = state == Editor::STATE_PASSING     ? tactic.GetPassingType()
                      : state == Editor::STATE_MENTALITY ? tactic.GetMentalityType()
                      : state == Editor::STATE_DEFENDING ? tactic.GetPressingType()
                      : state == Editor::STATE_TACKLING  ? tactic.GetTacklingType()
                                                         : ZrFormationsSettingsDataTable::GetCounterAttackType(tactic.GetRecord());
    SelectRadioValue(panel, value);
    if (state == Editor::STATE_COUNTER_ATTACK)
        ShowCounterAttackOnPitch();
}

void ZrTacticalEditorSecondaryMenu::SelectHeaderButton(u32 state)
{
    for (u32 i = 0; i < 8; ++i)
        if (auto* button = FindQuiet<ZrGuiButton>(HEADER_BUTTONS[i])) {
            const bool current = state == i + Editor::STATE_FORMATION;
            button->SetFlashPropertyBool(ZrGuiButton::PROPERTY_SELECTED, current);
            button->SetFocussed(current);
        }
}

void ZrTacticalEditorSecondaryMenu::SetTitles(const char* title, const char* caption)
{
    if (auto* label = FindQuiet<ZrGuiLabel>("TacticalEditorSubTitle"))
        label->SetTextId(ZrConstString8(title));
    if (auto* label = FindQuiet<ZrGuiLabel>("CaptionLabel"))
        label->SetTextId(ZrConstString8(caption));
}

void ZrTacticalEditorSecondaryMenu::HideRadioPanels()
{
    for (ZrGuiPanel* panel : m_apRadioPanels)
        if (panel)
            panel->SetVisible(false);
}

ZrGuiPanel* ZrTacticalEditorSecondaryMenu::GetVisibleRadioPanel()
{
    for (ZrGuiPanel* panel : m_apRadioPanels)
        if (panel && panel->ReadVisible())
            return panel;
    return nullptr;
}

ZrGuiRadioButton* ZrTacticalEditorSecondaryMenu::FindSelectedButton(ZrGuiPanel* panel)
{
    for (ZrGuiRadioButton* button : ButtonsOf(panel))
        if (button && button->ReadSelected())
            return button;
    ZR_LOG_ERROR("No selected button in radio panel\n");
    return nullptr;
}

ZrGuiRadioButton* ZrTacticalEditorSecondaryMenu::GetSelectedRadioButton()
{
    ZrGuiPanel* panel = GetVisibleRadioPanel();
    return panel ? FindSelectedButton(panel) : nullptr;
}

i32 ZrTacticalEditorSecondaryMenu::GetSelectedValue()
{
    ZrGuiRadioButton* button = GetSelectedRadioButton();
    if (!button) {
        ZR_LOG_ERROR("Failed to find currently selected radial button when storing tactical data");
        return 0;
    }
    return ValueOf(button);
}

void ZrTacticalEditorSecondaryMenu::SelectRadioValue(ZrGuiPanel* panel, i32 value)
{
    for (ZrGuiRadioButton* button : ButtonsOf(panel))
        if (button)
            button->SetSelected(ValueOf(button) == value);
}

void ZrTacticalEditorSecondaryMenu::ClearRadioSelection(ZrGuiPanel* panel)
{
    for (ZrGuiRadioButton* button : ButtonsOf(panel))
        if (button)
            button->SetSelected(false);
}

void ZrTacticalEditorSecondaryMenu::StoreSelectedSetting()
{
    const u32 state = GetEditor() ? GetEditor()->GetState() : 0;
    if (!PageOf(state))
        return;
    const ZrFormationData tactic = EditedFormation();
    const i8 value = static_cast<i8>(GetSelectedValue());
    if (tactic.IsNull())
        return;
    switch (state) {
    case Editor::STATE_PASSING: tactic.SetPassingType(value); break;
    case Editor::STATE_ATTACKING: tactic.SetAttackingZone(value); break;
    case Editor::STATE_MENTALITY: ZrFormationsSettingsDataTable::SetMentalityType(tactic.GetRecord(), value); break;
    case Editor::STATE_DEFENDING: ZrFormationsSettingsDataTable::SetPressingType(tactic.GetRecord(), value); break;
    case Editor::STATE_TACKLING: tactic.SetTacklingType(value); break;
    default:
        tactic.SetCounterAttackType(value);
        ShowCounterAttackOnPitch();
        break;
    }
}

void ZrTacticalEditorSecondaryMenu::ShowCounterAttackOnPitch()
{
    ZrTacticalEditorPitch* pitch = GetEditor() ? GetEditor()->GetPitch() : nullptr;
    const bool on = ZrFormationsSettingsDataTable::GetCounterAttackType(EditedFormation().GetRecord()) == 1;
    for (u32 i = 0; pitch && i < ZrTacticalEditorPitch::PIECES; ++i)
        if (ZrMovableObject* piece = pitch->GetPiece(i))
            piece->SetHighlight(on ? 1 : 2);
}

void ZrTacticalEditorSecondaryMenu::ShowDescription(ZrGuiRadioButton* button)
{
    for (const MenuPage& page : MENU_PAGES)
        for (u32 i = 0; i < page.m_uChoices; ++i)
            if (auto* panel = FindQuiet<ZrGuiWidget>(page.m_aChoices[i].m_pDescription))
                panel->SetVisible(false);
    const MenuPage* page = PageOf(GetEditor() ? GetEditor()->GetState() : 0);
    if (!button || !page)
        return;
    const i32 value = ValueOf(button);
    for (u32 i = 0; i < page->m_uChoices; ++i)
        if (page->m_aChoices[i].m_iValue == value)
            if (auto* panel = FindQuiet<ZrGuiWidget>(page->m_aChoices[i].m_pDescription))
                panel->SetVisible(true);
}

void ZrTacticalEditorSecondaryMenu::ApplyAndClose()
{
    StoreSelectedSetting();
    SetVisible(false);
    ZrGuiInterfaceTacticalEditor* editor = GetEditor();
    if (editor)
        editor->ChangeState(Editor::STATE_MAIN);
    ClearFormationList();
    HidePitchIcons();
    if (editor)
        editor->Confirm();
}

//-----------------------------------------------------------------------------
// The formation page
//-----------------------------------------------------------------------------

void ZrTacticalEditorSecondaryMenu::ClearFormationList()
{
    auto* list = FindQuiet<ZrGuiListContainer>("FormationListContainer");
    for (u32 row = 0; list && row < list->GetRowCount(); ++row)
        if (ZrGuiRadioButton* button = ZrTacticalEditorPanelUtilities::GetRadioButtonCell(list, row)) {
            button->RemoveButtonHandler(ZrGuiButton::EVENT_CLICK,
                                        ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationClicked>(this), 959);
            button->RemovePointerOverHandler(ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationHover>(this), 959);
            button->RemovePointerOutHandler(ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationHoverEnd>(this), 959);
        }
    if (list)
        list->SetRowCount(0);
    m_vRows.clear();
}

void ZrTacticalEditorSecondaryMenu::FillFormationList()
{
    ClearFormationList();
    const ZrTacticRecords* records = GetEditor() ? GetEditor()->GetRecords() : nullptr;
    if (!records)
        return;
    const ZrTacticList& all = records->GetAllRecords();
    for (u32 i = 0; i < all.Count(); ++i) {
        const ZrFormationData& row = all.Get(i);
        if (ZrFormationsSettingsDataTable::GetTotPlayersOnField(row.GetRecord()) == 11 &&
            (row.GetType() & MENU_EXCLUDED_TYPES) == 0)
            m_vRows.push_back(row);
    }
    auto* list = Find<ZrGuiListContainer>("FormationListContainer");
    if (!list)
        return;
    list->SetRowCount(static_cast<u32>(m_vRows.size()));
    for (u32 row = 0; row < m_vRows.size(); ++row)
        if (ZrGuiRadioButton* button = ZrTacticalEditorPanelUtilities::GetRadioButtonCell(list, row)) {
            // The name's text when it is a text key (a formation's names are not the movie's own texts), else itself.
            button->SetPropertyString(ZrGuiRadioButton::PROPERTY_CAPTION,
                                      MenuNameText(ZrFormationsSettingsDataTable::GetName(m_vRows[row].GetRecord())));
            MenuSetRow(button, m_vRows[row]);
            button->AddButtonHandler(ZrGuiButton::EVENT_CLICK,
                                     ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationClicked>(this), 959);
            button->AddPointerOverHandler(ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationHover>(this), 959);
            button->AddPointerOutHandler(ZrBind<&ZrTacticalEditorSecondaryMenu::OnFormationHoverEnd>(this), 959);
        }
}

void ZrTacticalEditorSecondaryMenu::RefreshFormationPage()
{
    HighlightCurrentFormation();
    ShowPitchIcons(EditedFormation());
    UpdateFormationLabel();
}

bool ZrTacticalEditorSecondaryMenu::HighlightCurrentFormation()
{
    m_kHighlighted = ZrFormationData();
    const ZrFormationData edited = EditedFormation();
    auto* list = FindQuiet<ZrGuiListContainer>("FormationListContainer");
    for (u32 row = 0; row < m_vRows.size(); ++row) {
        const bool same = m_kHighlighted.IsNull() && !edited.IsNull() && m_vRows[row].HasSameCoordinates(edited);
        if (same)
            m_kHighlighted = m_vRows[row];
        if (ZrGuiRadioButton* button = list ? ZrTacticalEditorPanelUtilities::GetRadioButtonCell(list, row) : nullptr)
            button->SetSelected(same);
    }
    return !m_kHighlighted.IsNull();
}

void ZrTacticalEditorSecondaryMenu::UpdateFormationLabel()
{
    auto* label = FindQuiet<ZrGuiLabel>("CurrentFormationLabel");
    if (!label)
        return;
    if (!m_kHighlighted.IsNull())
        label->SetTextId(ZrNarrow(ZrFormationsSettingsDataTable::GetName(m_kHighlighted.GetRecord())));
    else
        label->SetText(EditedFormation().GetModuleText());
}

void ZrTacticalEditorSecondaryMenu::ShowPitchIcons(const ZrFormationData& formation)
{
    if (formation.IsNull())
        return;
    const u32 icons[4] = {g_uGuiMiPlayerPositionGoalkeeper, g_uGuiMiPlayerPositionDefender,
                          g_uGuiMiPlayerPositionMidfielder, g_uGuiMiPlayerPositionAttacker};
    for (u32 i = 0; i < 11; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "PlayerPos%02u", i + 1);
        auto* icon = FindQuiet<ZrGuiMultiIcon>(name);
        if (!icon) {
            ZR_LOG_ERROR("Formation icon not found (%d)", static_cast<i32>(i));
            continue;
        }
        const ZrVec2 at = formation.GetPositionCoordinates(i);
        icon->SetIconAt(at.m_fX, at.m_fY, ZrConstString8("ZrGuiMultiIconPitchPosition"));
        const u32 role = i == 0 ? 0 : ZrFormationData::GetRoleOfCoordinates(at);
        icon->SetIcon(static_cast<i32>(icons[role & 3]));
        icon->SetVisible(true);
    }
}

void ZrTacticalEditorSecondaryMenu::HidePitchIcons()
{
    for (u32 i = 0; i < 11; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "PlayerPos%02u", i + 1);
        if (auto* icon = FindQuiet<ZrGuiMultiIcon>(name))
            icon->SetVisible(false);
    }
}

void ZrTacticalEditorSecondaryMenu::OnFormationClicked(ZrGuiWidget* button, i32)
{
    if (!button || button->GetUserValue().GetType() != ZrRttiType<u32>::Get() || !GetEditor())
        return;
    const ZrFormationData row(static_cast<u32>(ZrRttiArg::GetIntegerValue(&button->GetUserValue())));
    GetEditor()->SelectFormation(row, ZrTacticRecords::APPLY_KEEP_PLAYERS, true);
    ShowPitchIcons(row);
    HighlightCurrentFormation();
    UpdateFormationLabel();
}

void ZrTacticalEditorSecondaryMenu::OnFormationRowClicked(ZrGuiWidget* list, i32 row)
{
    auto* container = list ? ZrRttiKindCast<ZrGuiListContainer>(list) : nullptr;
    if (container && row >= 0)
        OnFormationClicked(ZrTacticalEditorPanelUtilities::GetRadioButtonCell(container, u32(row)), 0);
}

void ZrTacticalEditorSecondaryMenu::OnFormationRowOver(ZrGuiWidget* list, i32 row)
{
    auto* container = list ? ZrRttiKindCast<ZrGuiListContainer>(list) : nullptr;
    if (container && row >= 0)
        OnFormationHover(ZrTacticalEditorPanelUtilities::GetRadioButtonCell(container, u32(row)), 0);
}

void ZrTacticalEditorSecondaryMenu::OnFormationHover(ZrGuiWidget* button, i32)
{
    if (button && button->GetUserValue().GetType() == ZrRttiType<u32>::Get())
        ShowPitchIcons(ZrFormationData(static_cast<u32>(ZrRttiArg::GetIntegerValue(&button->GetUserValue()))));
}

void ZrTacticalEditorSecondaryMenu::OnFormationHoverEnd(ZrGuiWidget*, i32)
{
    ShowPitchIcons(EditedFormation());
}

void ZrTacticalEditorSecondaryMenu::OnRadioClicked(ZrGuiWidget*, i32)
{
    StoreSelectedSetting();
    ShowDescription(GetSelectedRadioButton());
    if (GetEditor())
        GetEditor()->RefreshTokens();
}

void ZrTacticalEditorSecondaryMenu::OnRadioHover(ZrGuiWidget* button, i32)
{
    ShowDescription(button ? ZrRttiKindCast<ZrGuiRadioButton>(button) : nullptr);
}

void ZrTacticalEditorSecondaryMenu::OnRadioHoverEnd(ZrGuiWidget*, i32)
{
    ShowDescription(GetSelectedRadioButton());
}

void ZrTacticalEditorSecondaryMenu::OnSaveClicked()
{
    ZrGuiInterfaceTacticalEditor* editor = GetEditor();
    ZrTacticRecords* records = editor ? editor->GetRecords() : nullptr;
    if (!records)
        return;
    records->CollectUnavailable();
    if (records->GetUnavailablePlayers().empty()) {
        editor->ChangeState(Editor::STATE_SAVE);
        return;
    }
    ZrTacticalEditorWarningBox::Show(
        this, editor->GetMessageBox(),
        ZrSettings::GetString16Unsafe("ZR_GUI_TACTICAL_EDITOR_UNABLE_TO_SAVE_DUE_INCOMPLETE_FORMATION"));
}

void ZrTacticalEditorSecondaryMenu::OnBackClicked()
{
    ZrGuiInterfaceTacticalEditor* editor = GetEditor();
    if (!editor)
        return;
    ZrString16 error;
    if (editor->GetSituation() == 0 ||
        ZrTacticalLineupRules::ValidateFormation(editor->GetSituation(), editor->GetLevel(),
                                                 editor->GetRecords() ? editor->GetRecords()->GetSquad() : ZrSquadData(),
                                                 EditedFormation(), &error)) {
        ApplyAndClose();
        return;
    }
    editor->ChangeState(Editor::STATE_SUBSTITUTIONS);
    editor->ResetSubPanels();
    ZrTacticalEditorWarningBox::Show(editor->GetSubstitutionsPanel(), editor->GetMessageBox(), error);
}
