// ZrGuiMainMenuCustomizePlayersSubWindow: the working copy loaded from the parameters and the squad's order, the
// sorting, the rows, the text edits normalised and committed, and Confirm writing the changed fields last to first.
#include "screens/frontend/ZrGuiMainMenuCustomizePlayersSubWindow.h"

#include "app/ZrInputStringManager.h"
#include "core/ZrSettings.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiTextInput.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include <algorithm>
#include <string>

ZR_SETTING_UCS2(s_strPlayersTotal, "ZR_GUI_KIT_EDITOR_MAIN_EDIT_PLAYER_TOTAL_PLAYERS_LABEL",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strPlayersPage, "ZR_GUI_KIT_EDITOR_MAIN_EDIT_PLAYER_PAGE_LABEL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strPlayersPopupTitle, "ZR_GUI_CUSTOMIZE_PLAYERS_POPUP_TITLE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_strPlayersPopupText, "ZR_GUI_CUSTOMIZE_PLAYERS_POPUP_TEXT", ZrSettings::CATEGORY_LOCALISED, u"");

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
using Players = ZrGuiMainMenuCustomizePlayersSubWindow;
constexpr i32 PLAYERS_HUB_KIND = 18;
const char* const COLUMN_BUTTON_NAMES[Players::COLUMNS] = {"orderRoleBtn",     "orderNumberBtn",      "orderNameBtn",
                                                           "orderSurnameBtn",  "orderNicknameBtn",    "orderNationalityBtn",
                                                           "orderFootBtn"};
const char* const INPUT_NAMES[3] = {"nameTextInput", "surnameTextInput", "nicknameTextInput"};

u32 RoleIconFrame(u32 role)
{
    switch (role) {
    case 64: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_GOALKEEPER");
    case 65: case 69: case 73: case 81: case 101: case 105:
        return ZrSettings::GetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_DEFENDER");
    case 66: case 70: case 74: case 82: case 98: case 102: case 106:
        return ZrSettings::GetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_MIDFIELDER");
    default: return ZrSettings::GetUintUnsafe("ZR_GUI_MI_PLAYER_POSITION_ATTACKER");
    }
}

i32 CompareTexts(const ZrString16& a, const ZrString16& b)
{
    return ZrString16::CompareNoCaseLoose(a, b);
}

template <class T>
T* FindRowWidget(const char* name, u32 row, ZrGuiWidget* parent)
{
    return ZrGuiMainMenuKitEditorSubWindow::FindPageWidget<T>((name + std::to_string(row + 1)).c_str(), parent, true);
}
} // namespace

Players::ZrGuiMainMenuCustomizePlayersSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_NONE)
{
}

i32 Players::RoleKey(u32 role)
{
    static const u32 ORDER[] = {64, 81, 69, 65, 73, 101, 105, 82, 70, 66, 74, 102, 106, 98, 67, 99};
    for (u32 i = 0; i < sizeof(ORDER) / sizeof(ORDER[0]); ++i)
        if (ORDER[i] == role)
            return static_cast<i32>(i);
    return 16;
}

bool Players::NormalizeText(const ZrStringBase16& text, ZrString16& out)
{
    std::u16string s;
    for (u32 i = 0; i < text.m_uLength; ++i) {
        const char16_t c = text.m_pText[i];
        s.push_back(c == u'\t' || c == u'\r' || c == u'\n' ? u' ' : c);
    }
    const size_t first = s.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return false;
    s = s.substr(first, s.find_last_not_of(u' ') - first + 1);
    for (size_t at = s.find(u"  "); at != std::u16string::npos; at = s.find(u"  "))
        s.erase(at, 1);
    out = ZrString16(s.c_str());
    return true;
}

ZrGuiTextInput* Players::GetInput(u32 row, u32 text) const
{
    return row < ROWS && text >= TEXT_NAME && text <= TEXT_NICKNAME ? m_akRows[row].m_apInputs[text - 1] : nullptr;
}

bool Players::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("customizePlayersClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pTotalLabel = FindPageWidget<ZrGuiLabel>("totalPlayersLabel", clip);
    m_pPagesLabel = m_pTotalLabel ? FindPageWidget<ZrGuiLabel>("playersCustomizePagesLabel", clip) : nullptr;
    m_pLeftButton = m_pPagesLabel ? FindPageWidget<ZrGuiButton>("playersLeftButton", clip) : nullptr;
    m_pRightButton = m_pLeftButton ? FindPageWidget<ZrGuiButton>("playersRightButton", clip) : nullptr;
    if (!m_pRightButton)
        return false;
    for (u32 c = 0; c < COLUMNS; ++c)
        if (!(m_apColumnButtons[c] = FindPageWidget<ZrGuiButton>(COLUMN_BUTTON_NAMES[c], clip)))
            return false;
    for (u32 r = 0; r < ROWS; ++r) {
        RowWidgets& row = m_akRows[r];
        row.m_pPanel = FindRowWidget<ZrGuiPanel>("rowPanel", r, clip);
        row.m_pRoleIcon = FindRowWidget<ZrGuiMultiIcon>("roleMultiIcon", r, clip);
        row.m_pRole = FindRowWidget<ZrGuiLabel>("roleLabel", r, clip);
        row.m_pNumber = FindRowWidget<ZrGuiLabel>("numberLabel", r, clip);
        for (u32 t = 0; t < 3; ++t)
            row.m_apInputs[t] = FindRowWidget<ZrGuiTextInput>(INPUT_NAMES[t], r, clip);
        row.m_pNationalityLeft = FindRowWidget<ZrGuiButton>("nationalityLeftArrow", r, clip);
        row.m_pNationality = FindRowWidget<ZrGuiLabel>("nationalityLabel", r, clip);
        row.m_pNationalityRight = FindRowWidget<ZrGuiButton>("nationalityRightArrow", r, clip);
        row.m_pFootLeft = FindRowWidget<ZrGuiButton>("footLeftArrow", r, clip);
        row.m_pFoot = FindRowWidget<ZrGuiLabel>("footLabel", r, clip);
        row.m_pFootRight = FindRowWidget<ZrGuiButton>("footRightArrow", r, clip);
        if (!row.m_pPanel || !row.m_pRoleIcon || !row.m_pRole || !row.m_pNumber || !row.m_apInputs[0] ||
            !row.m_apInputs[1] || !row.m_apInputs[2] || !row.m_pNationalityLeft || !row.m_pNationality ||
            !row.m_pNationalityRight || !row.m_pFootLeft || !row.m_pFoot || !row.m_pFootRight)
            return false;
    }
    const ZrGuiHandler click = ZrBind<&Players::OnButtonEvent>(this);
    m_pLeftButton->EnableEventHandler(click, true);
    m_pRightButton->EnableEventHandler(click, true);
    for (ZrGuiButton* button : m_apColumnButtons)
        button->EnableEventHandler(click, true);
    for (RowWidgets& row : m_akRows) {
        for (ZrGuiButton* arrow : {row.m_pNationalityLeft, row.m_pNationalityRight, row.m_pFootLeft, row.m_pFootRight})
            arrow->EnableEventHandler(click, true);
        for (ZrGuiTextInput* input : row.m_apInputs) {
            input->AddEventListHandler(ZrGuiWidget::EVENT_FOCUS_GAINED, ZrBind<&Players::OnFocusGainedEvent>(this));
            input->AddEventListHandler(ZrGuiWidget::EVENT_FOCUS_LOST, ZrBind<&Players::OnFocusLostEvent>(this));
        }
    }
    if (ZrInputStringManager* manager = ZrInputStringManager::Instance()) {
        manager->OnTextCommitted().Add(ZrDelegate(this, &OnSubmitEvent));
        m_bManagerSubscribed = true;
    }
    return true;
}

void Players::Shutdown()
{
    const ZrGuiHandler click = ZrBind<&Players::OnButtonEvent>(this);
    for (ZrGuiButton* button : {m_pLeftButton, m_pRightButton})
        if (button)
            button->EnableEventHandler(click, false);
    for (ZrGuiButton*& button : m_apColumnButtons) {
        if (button)
            button->EnableEventHandler(click, false);
        button = nullptr;
    }
    for (RowWidgets& row : m_akRows) {
        for (ZrGuiButton* arrow : {row.m_pNationalityLeft, row.m_pNationalityRight, row.m_pFootLeft, row.m_pFootRight})
            if (arrow)
                arrow->EnableEventHandler(click, false);
        for (ZrGuiTextInput* input : row.m_apInputs)
            if (input) {
                input->RemoveEventListHandler(ZrGuiWidget::EVENT_FOCUS_GAINED,
                                              ZrBind<&Players::OnFocusGainedEvent>(this));
                input->RemoveEventListHandler(ZrGuiWidget::EVENT_FOCUS_LOST, ZrBind<&Players::OnFocusLostEvent>(this));
            }
        row = RowWidgets();
    }
    if (m_bManagerSubscribed)
        if (ZrInputStringManager* manager = ZrInputStringManager::Instance())
            manager->OnTextCommitted().Remove(ZrDelegate(this, &OnSubmitEvent));
    m_bManagerSubscribed = false;
    m_pTotalLabel = m_pPagesLabel = nullptr;
    m_pLeftButton = m_pRightButton = nullptr;
    m_pEditing = nullptr;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void Players::BuildNations()
{
    m_kNations.clear();
    ZrDbRowVector rows;
    ZrDataQuery(ZrNationsDataTable::GetBound()).OrderBy(ZrNationsDataTable::COLUMN_LABEL, false).Select(&rows);
    for (const ZrDbRowRef& row : rows)
        m_kNations.push_back(row);
}

void Players::OnMenuCompleted()
{
    BuildNations();
}

void Players::OnDatabaseChanged()
{
    m_kEntries.clear();
    m_kOrder.clear();
    BuildNations();
}

void Players::Load()
{
    m_kEntries.clear();
    m_kOrder.clear();
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    const u32 count = std::min(parameters->m_uPlayerCount, Parameters::MAX_PLAYERS);
    for (u32 i = 0; i < count; ++i) {
        const auto& source = parameters->m_aPlayers[i];
        PlayerEditRow entry;
        entry.m_kPlayer = source.m_kRow;
        entry.m_strName = source.m_strFirstName;
        entry.m_strSurname = source.m_strSurname;
        entry.m_strNickname = source.m_strNickName;
        entry.m_uFoot = source.m_uPreferredFoot;
        entry.m_uHeight = source.m_uHeight;
        for (size_t n = m_kNations.size(); n-- > 0;)
            if (m_kNations[n] == source.m_kNationality) {
                entry.m_uNationality = static_cast<u32>(n);
                break;
            }
        if (!source.m_kRow.IsEmpty()) {
            const ZrPlayerData player(source.m_kRow.m_uRecord);
            entry.m_uRole = player.GetFirstRole();
            entry.m_iShirtNumber = player.GetShirtNumber();
        }
        entry.m_iRoleKey = RoleKey(entry.m_uRole);
        entry.m_iSquadOrder = entry.m_iRoleKey;
        m_kEntries.push_back(entry);
        m_kOrder.push_back(i);
    }
    if (!parameters->m_kTeam.IsEmpty()) {
        ZrPlayerList squad;
        ZrSquadData(parameters->m_kTeam.m_uRecord).GetPlayers(squad);
        i32 order = -static_cast<i32>(count);
        for (const ZrPlayerData& player : squad)
            for (PlayerEditRow& entry : m_kEntries)
                if (!entry.m_kPlayer.IsEmpty() && entry.m_kPlayer.m_uRecord == player.GetRecord()) {
                    entry.m_iSquadOrder = order++;
                    break;
                }
    }
}

bool Players::Less(u32 a, u32 b) const
{
    const PlayerEditRow& x = m_kEntries[a];
    const PlayerEditRow& y = m_kEntries[b];
    if (m_uSortMode == SORT_SQUAD_ORDER)
        return x.m_iSquadOrder < y.m_iSquadOrder;
    i32 c = 0;
    switch (m_uSortColumn) {
    case COLUMN_ROLE: c = x.m_iRoleKey - y.m_iRoleKey; break;
    case COLUMN_NUMBER: c = x.m_iShirtNumber - y.m_iShirtNumber; break;
    case COLUMN_NAME: c = CompareTexts(x.m_strName, y.m_strName); break;
    case COLUMN_SURNAME: c = CompareTexts(x.m_strSurname, y.m_strSurname); break;
    case COLUMN_NICKNAME: c = CompareTexts(x.m_strNickname, y.m_strNickname); break;
    case COLUMN_NATIONALITY: c = CompareTexts(NationLabel(x.m_uNationality), NationLabel(y.m_uNationality)); break;
    case COLUMN_FOOT: c = static_cast<i32>(x.m_uFoot) - static_cast<i32>(y.m_uFoot); break;
    default: break;
    }
    if (c == 0)
        c = CompareTexts(x.m_strSurname, y.m_strSurname);
    if (c == 0)
        c = CompareTexts(x.m_strName, y.m_strName);
    if (c == 0)
        c = x.m_iShirtNumber - y.m_iShirtNumber;
    return m_uSortMode == SORT_DESCENDING ? c > 0 : c < 0;
}

void Players::Sort()
{
    if (m_uSortColumn == SORT_NONE)
        return;
    std::stable_sort(m_kOrder.begin(), m_kOrder.end(), [this](u32 a, u32 b) { return Less(a, b); });
}

ZrString16 Players::NationLabel(u32 nation) const
{
    return nation < m_kNations.size() ? ZrNationsDataTable::GetLabel(m_kNations[nation].m_uRecord) : ZrString16();
}

void Players::DrawRow(u32 r)
{
    RowWidgets& row = m_akRows[r];
    const u32 count = static_cast<u32>(m_kEntries.size());
    const bool shown = m_uFirstRow + r < count;
    if (row.m_pPanel)
        row.m_pPanel->SetVisible(shown);
    if (!shown)
        return;
    const PlayerEditRow& entry = m_kEntries[m_kOrder[m_uFirstRow + r]];
    row.m_pRoleIcon->SetIcon(static_cast<i32>(RoleIconFrame(entry.m_uRole)));
    row.m_pRole->SetText(ZrPlayerData::GetRoleLabel(entry.m_uRole));
    row.m_pRole->SetPropertyString(ZrGuiWidget::PROPERTY_SECOND_TEXT, ZrPlayerData::GetRoleAltLabel(entry.m_uRole));
    row.m_pNumber->SetText(ZrString16(u"%1").Arg(entry.m_iShirtNumber));
    row.m_apInputs[0]->SetText(entry.m_strName);
    row.m_apInputs[1]->SetText(entry.m_strSurname);
    row.m_apInputs[2]->SetText(entry.m_strNickname);
    row.m_pNationality->SetText(NationLabel(entry.m_uNationality));
    row.m_pNationality->SetPropertyString(
        ZrGuiWidget::PROPERTY_SECOND_TEXT,
        entry.m_uNationality < m_kNations.size() ? ZrNationsDataTable::GetName(m_kNations[entry.m_uNationality].m_uRecord)
                                                 : ZrString16());
    row.m_pFoot->SetText(ZrPlayerData::GetPreferredFootLabel(entry.m_uFoot));
}

void Players::DrawRows()
{
    for (u32 r = 0; r < ROWS; ++r)
        DrawRow(r);
    const u32 count = static_cast<u32>(m_kEntries.size());
    m_pLeftButton->SetDisabled(m_uFirstRow < ROWS);
    m_pRightButton->SetDisabled(m_uFirstRow + ROWS >= count);
}

void Players::DrawPageLabel()
{
    const u32 count = static_cast<u32>(m_kEntries.size());
    if (m_pPagesLabel)
        m_pPagesLabel->SetText(ZrString16(s_strPlayersPage).Arg(m_uFirstRow / ROWS + 1).Arg((count + ROWS - 1) / ROWS));
    if (m_pTotalLabel)
        m_pTotalLabel->SetText(ZrString16(s_strPlayersTotal).Arg(count));
}

void Players::DrawColumnButtons()
{
    for (u32 c = 0; c < COLUMNS; ++c) {
        const u32 state = c == m_uSortColumn && m_uSortMode != SORT_SQUAD_ORDER ? m_uSortMode + 1 : 0;
        m_apColumnButtons[c]->SetFlashPropertyInt(513, static_cast<i32>(state));
    }
}

void Players::BeginOpen(u32 transition)
{
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
    Load();
    m_uFirstRow = 0;
    m_bChanged = false;
    m_uSortColumn = COLUMN_ROLE;
    m_uSortMode = SORT_SQUAD_ORDER;
    Sort();
    DrawRows();
    DrawPageLabel();
    DrawColumnButtons();
}

void Players::OnOpened()
{
    ZrGuiMainMenuKitEditorSubWindow::OnOpened();
    DrawPageLabel();
    DrawRows();
}

void Players::PressColumn(u32 column)
{
    EndEditing();
    if (column == m_uSortColumn)
        m_uSortMode = (m_uSortMode + 1) % (column == COLUMN_ROLE ? 3u : 2u);
    else
        m_uSortMode = SORT_ASCENDING;
    m_uSortColumn = column;
    Sort();
    DrawRows();
    DrawColumnButtons();
}

void Players::PressPage(bool next)
{
    EndEditing();
    const u32 count = static_cast<u32>(m_kEntries.size());
    if (next && m_uFirstRow + ROWS < count)
        m_uFirstRow += ROWS;
    else if (!next && m_uFirstRow >= ROWS)
        m_uFirstRow -= ROWS;
    DrawRows();
    DrawPageLabel();
}

void Players::PressNationality(u32 row, i32 delta)
{
    EndEditing();
    if (m_uSortColumn == COLUMN_NATIONALITY)
        m_uSortColumn = SORT_NONE;
    if (m_uFirstRow + row >= m_kEntries.size() || m_kNations.empty())
        return;
    PlayerEditRow& entry = m_kEntries[m_kOrder[m_uFirstRow + row]];
    const i32 n = static_cast<i32>(m_kNations.size());
    entry.m_uNationality = static_cast<u32>(((static_cast<i32>(entry.m_uNationality) + delta) % n + n) % n);
    m_bChanged = true;
    DrawRow(row);
}

void Players::PressFoot(u32 row, i32 delta)
{
    EndEditing();
    if (m_uSortColumn == COLUMN_FOOT)
        m_uSortColumn = SORT_NONE;
    if (m_uFirstRow + row >= m_kEntries.size())
        return;
    PlayerEditRow& entry = m_kEntries[m_kOrder[m_uFirstRow + row]];
    entry.m_uFoot = static_cast<u32>(((static_cast<i32>(entry.m_uFoot) + delta + 2) % 3 + 3) % 3 + 1);
    m_bChanged = true;
    DrawRow(row);
}

bool Players::FindInput(const ZrGuiWidget* widget, u32& row, u32& text) const
{
    for (u32 r = 0; r < ROWS; ++r)
        for (u32 t = 0; t < 3; ++t)
            if (widget && widget == m_akRows[r].m_apInputs[t]) {
                row = r;
                text = t + 1;
                return true;
            }
    return false;
}

void Players::CommitEdit(ZrGuiTextInput* input)
{
    u32 r = 0, t = 0;
    if (!FindInput(input, r, t) || m_uFirstRow + r >= m_kEntries.size())
        return;
    PlayerEditRow& entry = m_kEntries[m_kOrder[m_uFirstRow + r]];
    ZrString16& stored = t == TEXT_NAME ? entry.m_strName : t == TEXT_SURNAME ? entry.m_strSurname : entry.m_strNickname;
    const ZrString16 typed = input->GetText();
    ZrString16 normal;
    const bool accepted = NormalizeText(typed, normal);
    if (t == TEXT_NICKNAME) {
        if (typed.Length() == 0) {
            stored = ZrString16();
        } else if (accepted) {
            stored = normal;
            if (!(normal == typed))
                input->SetText(normal);
        } else {
            input->SetText(stored);
            return;
        }
        if (m_uSortColumn == COLUMN_NICKNAME)
            m_uSortColumn = SORT_NONE;
        return;
    }
    if (typed == stored)
        return;
    if (!accepted) {
        input->SetText(stored);
        return;
    }
    stored = normal;
    if (!(normal == typed))
        input->SetText(normal);
    if ((t == TEXT_NAME && m_uSortColumn == COLUMN_NAME) || (t == TEXT_SURNAME && m_uSortColumn == COLUMN_SURNAME))
        m_uSortColumn = SORT_NONE;
}

void Players::OnInputFocusGained(ZrGuiTextInput* input)
{
    m_pEditing = input;
    input->BeginEdit(0);
}

void Players::OnInputFocusLost(ZrGuiTextInput* input)
{
    m_bChanged = true;
    CommitEdit(input);
    input->EndEdit(true);
    m_pEditing = nullptr;
}

void Players::OnSubmit()
{
    m_bChanged = true;
    EndEditing();
}

void Players::EndEditing()
{
    ZrGuiTextInput* input = m_pEditing;
    if (!input)
        return;
    CommitEdit(input);
    m_pEditing = nullptr;
    input->EndEdit(false);
    if (ZrGuiButton* arrow = GetFooterButton(BUTTON_BACK_ARROW))
        arrow->SetFocussed(true);
}

bool Players::WriteWorkingCopy()
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return false;
    bool written = false;
    for (u32 i = static_cast<u32>(m_kEntries.size()); i-- > 0;) {
        const PlayerEditRow& entry = m_kEntries[i];
        const auto& player = parameters->m_aPlayers[i];
        const ZrDbRowRef nation = entry.m_uNationality < m_kNations.size() ? m_kNations[entry.m_uNationality] : player.m_kNationality;
        if (!(entry.m_strName == player.m_strFirstName)) {
            parameters->SetPlayerFirstName(i, entry.m_strName);
            written = true;
        }
        if (!(entry.m_strSurname == player.m_strSurname)) {
            parameters->SetPlayerSurname(i, entry.m_strSurname);
            written = true;
        }
        if (!(entry.m_strNickname == player.m_strNickName)) {
            parameters->SetPlayerNickName(i, entry.m_strNickname);
            written = true;
        }
        if (!(nation == player.m_kNationality)) {
            parameters->SetPlayerNationality(i, nation);
            written = true;
        }
        if (entry.m_uFoot != player.m_uPreferredFoot) {
            parameters->SetPlayerPreferredFoot(i, entry.m_uFoot);
            written = true;
        }
        if (entry.m_uHeight != player.m_uHeight) {
            parameters->SetPlayerHeight(i, entry.m_uHeight);
            written = true;
        }
    }
    return written;
}

void Players::OnConfirm(ZrGuiButton*, i32)
{
    EndEditing();
    const bool written = WriteWorkingCopy();
    SetRequest(PLAYERS_HUB_KIND);
    if (written)
        GetNewGameParameters()->SetTeamModified(true);
}

void Players::OnBack(ZrGuiButton*, i32)
{
    if (!m_bChanged) {
        EndEditing();
        SetRequest(PLAYERS_HUB_KIND);
        return;
    }
    ShowPopup(ZrString16(s_strPlayersPopupTitle), ZrString16(s_strPlayersPopupText), POPUP_CONFIRM | POPUP_CANCEL);
}

void Players::OnPopupClosed(u32 result)
{
    ZrGuiMainMenuKitEditorSubWindow::OnPopupClosed(result);
    if (result == POPUP_RESULT_CANCEL)
        return;
    EndEditing();
    SetRequest(PLAYERS_HUB_KIND);
}

void Players::OnButtonEvent(ZrGuiWidget* widget, i32)
{
    if (!widget)
        return;
    if (widget == m_pLeftButton || widget == m_pRightButton) {
        PressPage(widget == m_pRightButton);
        return;
    }
    for (u32 c = 0; c < COLUMNS; ++c)
        if (widget == m_apColumnButtons[c]) {
            PressColumn(c);
            return;
        }
    for (u32 r = 0; r < ROWS; ++r) {
        const RowWidgets& row = m_akRows[r];
        if (widget == row.m_pNationalityLeft || widget == row.m_pNationalityRight)
            PressNationality(r, widget == row.m_pNationalityLeft ? -1 : 1);
        else if (widget == row.m_pFootLeft || widget == row.m_pFootRight)
            PressFoot(r, widget == row.m_pFootLeft ? -1 : 1);
    }
}

void Players::OnFocusGainedEvent(ZrGuiWidget* widget, i32)
{
    if (auto* input = ZrRttiKindCast<ZrGuiTextInput>(widget))
        OnInputFocusGained(input);
}

void Players::OnFocusLostEvent(ZrGuiWidget* widget, i32)
{
    if (auto* input = ZrRttiKindCast<ZrGuiTextInput>(widget))
        OnInputFocusLost(input);
}

void Players::OnSubmitEvent(void* object, void*, void*)
{
    static_cast<Players*>(object)->OnSubmit();
}
