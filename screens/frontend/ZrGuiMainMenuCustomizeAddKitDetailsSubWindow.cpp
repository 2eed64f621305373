// ZrGuiMainMenuCustomizeAddKitDetailsSubWindow: the layer rows over the light or dark template, the button states,
// the handlers that change the working kit and commit it, the stored-kit and companion-kits listeners.
#include "screens/frontend/ZrGuiMainMenuCustomizeAddKitDetailsSubWindow.h"

#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiPanel.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include <cstring>
#include <string>

ZR_SETTING_ASCII(s_strKitLightTemplate, "ZR_GUI_KIT_EDITOR_ADD_KIT_DETAILS_TEMPLATE_LIGHT", ZrSettings::CATEGORY_TUNABLE,
                 "");
ZR_SETTING_ASCII(s_strKitDarkTemplate, "ZR_GUI_KIT_EDITOR_ADD_KIT_DETAILS_TEMPLATE_DARK", ZrSettings::CATEGORY_TUNABLE,
                 "");
ZR_SETTING_UCS2(s_strKitDetailNumberFormat, "ZR_GUI_KIT_EDITOR_KIT_DETAIL_NUMBER_FORMAT", ZrSettings::CATEGORY_LOCALISED,
                u"");

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
using Layers = ZrGuiMainMenuCustomizeAddKitDetailsSubWindow;
constexpr i32 LAYERS_PORTION_KIND = 24;
constexpr i32 LAYERS_DETAILS_KIND = 26;
constexpr i32 LAYERS_COLOR_KIND = 27;
// Row events: checked, and activated (listener 515).
constexpr u32 ROW_ACTIVATED = 515;
constexpr u32 ROW_ACTIVATION_LISTENER = 517;
const char* const LAYER_BUTTON_NAMES[Layers::BUTTON_COUNT] = {
    "layerKitUpBtn",  "layerKitDownBtn", "clearAllKitBtn",  "editKitDetailBtn", "revertKitBtn",    "randomKitBtn",
    "layerKitClearBtn", "modifyKitNextBtn", "modifyKitPrevBtn", "placeLeftBtn",  "placeCenterBtn",  "placeRightBtn",
    "kitBaseShirtBtn", "kitBaseShortsBtn", "kitBaseSocksBtn", "textOutlineBtn",   "textFillBtn"};
const char* const LAYER_NAME_FORMATS[3] = {"ZR_GUI_KIT_EDITOR_KIT_SHIRT_%1", "ZR_GUI_KIT_EDITOR_KIT_SHORTS_%1",
                                           "ZR_GUI_KIT_EDITOR_KIT_SOCKS_%1"};
const ZrColorAlpha LAYER_BLACK(0.0f, 0.0f, 0.0f, 1.0f), LAYER_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

void SwapLayers(Layers::KitCode& code, u32 portion, u32 a, u32 b)
{
    const u32 pattern = code.GetPattern(portion, a);
    const ZrColorAlpha color = code.GetPortionColor(portion, a);
    code.SetPattern(portion, a, code.GetPattern(portion, b));
    code.SetPortionColor(portion, a, code.GetPortionColor(portion, b));
    code.SetPattern(portion, b, pattern);
    code.SetPortionColor(portion, b, color);
}

void Nearest(Layers::KitCode& code, u32 slot, const std::vector<ZrColorAlpha>& palette)
{
    if (!palette.empty())
        code.SetColor(slot, palette[ZrGuiMainMenuKitEditorSubWindow::FindNearestColor(palette, code.GetColor(slot))]);
}
} // namespace

Layers::ZrGuiMainMenuCustomizeAddKitDetailsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_PLAYER)
{
}

bool Layers::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("modifyKitClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    for (u32 b = 0; b < BUTTON_COUNT; ++b) {
        const bool placement = b == PLACE_LEFT || b == PLACE_CENTRE || b == PLACE_RIGHT;
        if (!(m_apButtons[b] = FindPageWidget<ZrGuiButton>(LAYER_BUTTON_NAMES[b], clip, placement)))
            return false;
    }
    for (u32 n = 0; n < ROWS; ++n) {
        m_apRows[ROWS - 1 - n] = FindPageWidget<ZrGuiRadioKitIconButton>(("kitDetail" + std::to_string(n)).c_str(), clip);
        m_apNumberLabels[ROWS - 1 - n] =
            FindPageWidget<ZrGuiLabel>(("modfiyKitDetailNumberLabel" + std::to_string(n + 1)).c_str(), clip);
        if (!m_apRows[ROWS - 1 - n] || !m_apNumberLabels[ROWS - 1 - n])
            return false;
    }
    for (ZrGuiButton* button : m_apButtons)
        button->EnableEventHandler(ZrBind<&Layers::OnButtonEvent>(this), true);
    for (ZrGuiRadioKitIconButton* row : m_apRows) {
        row->AddButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&Layers::OnRowEvent>(this));
        row->AddButtonHandler(ROW_ACTIVATED, ZrBind<&Layers::OnRowActivated>(this));
        row->SetFlashPropertyBool(ROW_ACTIVATION_LISTENER, true);
    }
    // The random button has no effect on this page: it is not shown.
    m_apButtons[RANDOM]->SetVisible(false);
    return true;
}

void Layers::Shutdown()
{
    for (ZrGuiButton*& button : m_apButtons) {
        if (button)
            button->EnableEventHandler(ZrBind<&Layers::OnButtonEvent>(this), false);
        button = nullptr;
    }
    for (ZrGuiRadioKitIconButton*& row : m_apRows) {
        if (row) {
            row->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&Layers::OnRowEvent>(this));
            row->RemoveButtonHandler(ROW_ACTIVATED, ZrBind<&Layers::OnRowActivated>(this));
        }
        row = nullptr;
    }
    for (ZrGuiLabel*& label : m_apNumberLabels)
        label = nullptr;
    m_iSelected = -1;
    m_uFirstVisible = 0;
    m_uCount = 0;
    m_pNameFormat = nullptr;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void Layers::OnMenuCompleted()
{
    if (s_strKitLightTemplate.Length() > 0)
        KitCode::FromText(s_strKitLightTemplate.CStr(), m_kLightTemplate);
    if (s_strKitDarkTemplate.Length() > 0)
        KitCode::FromText(s_strKitDarkTemplate.CStr(), m_kDarkTemplate);
    if (const Parameters* parameters = GetNewGameParameters()) {
        ApplyStoredKit(parameters->m_uCurrentKitIndex);
        Reload();
    }
}

void Layers::OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    parameters->GetEvent(Parameters::EVENT_KIT_CHANGED).Add(ZrDelegate(this, &OnKitChanged));
    parameters->GetEvent(Parameters::EVENT_COMPANION_KITS_MADE_CHANGED).Add(ZrDelegate(this, &OnCompanionKitsMadeChanged));
    ApplyStoredKit(parameters->m_uCurrentKitIndex);
}

void Layers::OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    parameters->GetEvent(Parameters::EVENT_KIT_CHANGED).Remove(ZrDelegate(this, &OnKitChanged));
    parameters->GetEvent(Parameters::EVENT_COMPANION_KITS_MADE_CHANGED)
        .Remove(ZrDelegate(this, &OnCompanionKitsMadeChanged));
}

void Layers::ApplyStoredKit(u32 kit)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters || kit != parameters->m_uCurrentKitIndex || kit >= Parameters::KIT_COUNT)
        return;
    parameters->SetEditedLayer(NONE);
    parameters->SetCurrentKit(parameters->m_aKits[kit]);
}

void Layers::OnKitChanged(void* object, void*, void* index)
{
    if (index)
        static_cast<Layers*>(object)->ApplyStoredKit(*static_cast<const u32*>(index));
}

void Layers::PackLayers(KitCode& code, u32 portion)
{
    const u32 count = KitCode::LayerCount(portion);
    for (u32 j = 1; j <= count; ++j) {
        if (code.GetPattern(portion, j) != KitCode::NO_PATTERN)
            continue;
        for (u32 k = j + 1; k <= count; ++k)
            if (code.GetPattern(portion, k) != KitCode::NO_PATTERN) {
                code.SetPattern(portion, j, code.GetPattern(portion, k));
                code.SetPortionColor(portion, j, code.GetPortionColor(portion, k));
                code.SetPattern(portion, k, KitCode::NO_PATTERN);
                code.SetPortionColor(portion, k, LAYER_BLACK);
                break;
            }
    }
}

void Layers::OnCompanionKitsMadeChanged(void* object, void*, void*)
{
    auto* page = static_cast<Layers*>(object);
    Parameters* parameters = page->GetNewGameParameters();
    if (!parameters || !parameters->m_bCustomiseTeam || !parameters->m_bCompanionKitsMade)
        return;
    std::vector<ZrColorAlpha> palette;
    LoadSelectColors(palette);
    for (u32 k = Parameters::KIT_COUNT; k-- > 0;) {
        KitCode code;
        std::memcpy(code.m_auData, parameters->m_aKits[k], KitCode::BYTES);
        for (u32 slot : {9u, 8u, 15u, 14u})
            Nearest(code, slot, palette);
        for (u32 portion = 0; portion < 3; ++portion)
            PackLayers(code, portion);
        for (u32 slot : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 10u, 11u, 12u, 16u, 17u, 18u})
            Nearest(code, slot, palette);
        parameters->SetKit(k, code.m_auData);
    }
    if (ZrKitEditorPlayerEntityComponent* player = page->GetPlayerComponent()) {
        KitCode kit0;
        std::memcpy(kit0.m_auData, parameters->m_aKits[0], KitCode::BYTES);
        player->SetGenerationCode(kit0);
    }
}

void Layers::SetUpPortion()
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters) {
        m_uCount = 0;
        m_pNameFormat = nullptr;
        m_uPortion = 0;
        return;
    }
    m_uPortion = parameters->m_uEditedPortion <= 1 ? parameters->m_uEditedPortion : 2;
    m_uCount = KitCode::LayerCount(m_uPortion);
    m_pNameFormat = LAYER_NAME_FORMATS[m_uPortion];
    m_apButtons[TEXT_OUTLINE]->SetVisible(m_uPortion != 2);
    m_apButtons[TEXT_FILL]->SetVisible(m_uPortion != 2);
    for (u32 b : {PLACE_LEFT, PLACE_CENTRE, PLACE_RIGHT})
        m_apButtons[b]->SetVisible(m_uPortion == 0);
    m_apButtons[BASE_SHIRT]->SetVisible(m_uPortion == 0);
    m_apButtons[BASE_SHORTS]->SetVisible(m_uPortion == 1);
    m_apButtons[BASE_SOCKS]->SetVisible(m_uPortion == 2);
    m_uFirstVisible = 0;
}

void Layers::Reload()
{
    const Parameters* parameters = GetNewGameParameters();
    if (m_bCommitting || !parameters)
        return;
    std::memcpy(m_kWork.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
    m_iSelected = InRange(parameters->m_iEditedLayer) ? parameters->m_iEditedLayer : NONE;
    PageOfSelected();
    DrawButtonStates();
    DrawRows();
    DrawRowStates();
    Preview();
    DrawPageButtons();
}

void Layers::PageOfSelected()
{
    if (m_iSelected != NONE && m_iSelected >= 0)
        m_uFirstVisible = static_cast<u32>(m_iSelected - m_iSelected % static_cast<i32>(ROWS));
}

void Layers::DrawRows()
{
    for (u32 r = 0; r < ROWS && m_uFirstVisible + r < m_uCount; ++r) {
        const u32 layer = m_uFirstVisible + r + 1;
        const ZrColorAlpha color = m_kWork.GetPortionColor(m_uPortion, layer);
        const u32 pattern = m_kWork.GetPattern(m_uPortion, layer);
        KitCode code = UsesDarkTemplate(color) ? m_kDarkTemplate : m_kLightTemplate;
        code.SetPattern(m_uPortion, 1, pattern);
        code.SetPortionColor(m_uPortion, 1, color);
        if (ZrGuiRadioKitIconButton* row = m_apRows[r]) {
            row->SetKit(static_cast<i32>(m_uPortion), code.m_auData, KitCode::BYTES);
            row->Refresh();
            row->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT,
                                   m_pNameFormat ? LookUpText(ZrString8(m_pNameFormat).Arg(pattern)) : ZrString16());
        }
        if (ZrGuiLabel* label = m_apNumberLabels[r])
            label->SetText(ZrString16(s_strKitDetailNumberFormat).Arg(layer));
    }
}

void Layers::DrawRowStates()
{
    m_bUpdating = true;
    for (u32 r = 0; r < ROWS; ++r) {
        const bool shown = m_uFirstVisible + r < m_uCount;
        ShowChoice(m_apRows[r], shown, static_cast<i32>(m_uFirstVisible + r) == m_iSelected);
        if (m_apNumberLabels[r])
            m_apNumberLabels[r]->SetVisible(shown);
    }
    m_bUpdating = false;
}

void Layers::DrawButtonStates()
{
    const bool none = m_iSelected == NONE;
    if (m_apButtons[CLEAR_LAYER])
        m_apButtons[CLEAR_LAYER]->SetDisabled(
            !InRange(m_iSelected) ||
            m_kWork.GetPattern(m_uPortion, static_cast<u32>(m_iSelected + 1)) == KitCode::NO_PATTERN);
    if (m_apButtons[EDIT_DETAIL])
        m_apButtons[EDIT_DETAIL]->SetDisabled(none);
    if (m_apButtons[LAYER_DOWN])
        m_apButtons[LAYER_DOWN]->SetDisabled(m_iSelected < 1);
    if (m_apButtons[LAYER_UP])
        m_apButtons[LAYER_UP]->SetDisabled(m_iSelected < 0 || m_iSelected >= static_cast<i32>(m_uCount) - 1);
}

void Layers::DrawPageButtons()
{
    if (m_apButtons[NEXT_PAGE])
        m_apButtons[NEXT_PAGE]->SetDisabled(m_uFirstVisible == 0);
    if (m_apButtons[PREVIOUS_PAGE])
        m_apButtons[PREVIOUS_PAGE]->SetDisabled(m_uFirstVisible + ROWS >= m_uCount);
}

void Layers::Commit()
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    m_bCommitting = true;
    parameters->SetCurrentKit(m_kWork.m_auData);
    m_bCommitting = false;
}

void Layers::Preview()
{
    ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent();
    if (player && (GetState() == STATE_OPENING || GetState() == STATE_OPEN))
        player->SetGenerationCode(m_kWork);
}

void Layers::AfterChange()
{
    Commit();
    PageOfSelected();
    DrawButtonStates();
    DrawRows();
    DrawRowStates();
    Preview();
    DrawPageButtons();
}

void Layers::RequestColor(i32 layer)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    parameters->SetEditedLayer(layer);
    Commit();
    SetRequest(LAYERS_COLOR_KIND);
}

void Layers::Press(u32 button)
{
    Parameters* parameters = GetNewGameParameters();
    const i32 count = static_cast<i32>(m_uCount);
    switch (button) {
    case LAYER_UP:
        if (m_iSelected >= 0 && m_iSelected < count - 1) {
            SwapLayers(m_kWork, m_uPortion, static_cast<u32>(m_iSelected + 1), static_cast<u32>(m_iSelected + 2));
            ++m_iSelected;
            AfterChange();
        }
        return;
    case LAYER_DOWN:
        if (m_iSelected >= 1) {
            SwapLayers(m_kWork, m_uPortion, static_cast<u32>(m_iSelected + 1), static_cast<u32>(m_iSelected));
            --m_iSelected;
            AfterChange();
        }
        return;
    case CLEAR_LAYER:
        if (m_iSelected >= 0) {
            m_kWork.SetPattern(m_uPortion, static_cast<u32>(m_iSelected + 1), KitCode::NO_PATTERN);
            m_kWork.SetPortionColor(m_uPortion, static_cast<u32>(m_iSelected + 1), LAYER_BLACK);
            AfterChange();
        }
        return;
    case CLEAR_ALL:
        m_uFirstVisible = 0;
        m_iSelected = NONE;
        for (u32 layer = m_uCount; layer >= 1; --layer) {
            m_kWork.SetPattern(m_uPortion, layer, KitCode::NO_PATTERN);
            m_kWork.SetPortionColor(m_uPortion, layer, LAYER_BLACK);
        }
        m_kWork.SetPortionColor(m_uPortion, 0, LAYER_WHITE);
        if (KitCode::HasText(m_uPortion)) {
            m_kWork.SetTextFill(m_uPortion, LAYER_BLACK);
            m_kWork.SetTextOutline(m_uPortion, ZrColorAlpha(0.0f, 0.0f, 0.0f, 0.0f));
        }
        AfterChange();
        return;
    case EDIT_DETAIL:
        if (parameters && InRange(m_iSelected)) {
            parameters->SetNewLayer(false);
            parameters->SetEditedLayer(m_iSelected);
            Commit();
            SetRequest(LAYERS_DETAILS_KIND);
        }
        return;
    case REVERT:
        if (parameters) {
            m_uFirstVisible = 0;
            m_iSelected = NONE;
            ApplyStoredKit(parameters->m_uCurrentKitIndex);
            Reload();
        }
        return;
    case NEXT_PAGE:
    case PREVIOUS_PAGE:
        if (button == NEXT_PAGE ? m_uFirstVisible < ROWS : m_uFirstVisible + ROWS >= m_uCount)
            return;
        m_iSelected = NONE;
        m_uFirstVisible = button == NEXT_PAGE ? m_uFirstVisible - ROWS : m_uFirstVisible + ROWS;
        DrawRows();
        DrawRowStates();
        DrawButtonStates();
        DrawPageButtons();
        return;
    case PLACE_LEFT:
    case PLACE_CENTRE:
    case PLACE_RIGHT:
        m_kWork.SetValueToBuffer(KitCode::LOGO_PLACEMENT_BIT, 2,
                                 button == PLACE_LEFT ? 1u : button == PLACE_CENTRE ? 2u : 0u);
        Preview();
        return;
    case BASE_SHIRT:
    case BASE_SHORTS:
    case BASE_SOCKS: RequestColor(-1); return;
    case TEXT_OUTLINE: RequestColor(-2); return;
    case TEXT_FILL: RequestColor(-3); return;
    default: return;
    }
}

void Layers::OnRowChecked(u32 row, bool activated)
{
    m_iSelected = static_cast<i32>(m_uFirstVisible + row);
    DrawButtonStates();
    if (activated)
        Press(EDIT_DETAIL);
}

void Layers::OnButtonEvent(ZrGuiWidget* widget, i32)
{
    for (u32 b = 0; b < BUTTON_COUNT; ++b)
        if (widget && widget == m_apButtons[b])
            Press(b);
}

void Layers::OnRowEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_bUpdating || value == 0)
        return;
    for (u32 r = 0; r < ROWS; ++r)
        if (widget && widget == m_apRows[r])
            OnRowChecked(r, false);
}

void Layers::OnRowActivated(ZrGuiWidget* widget, i32)
{
    for (u32 r = 0; r < ROWS; ++r)
        if (widget && widget == m_apRows[r])
            OnRowChecked(r, true);
}

void Layers::BeginOpen(u32 transition)
{
    SetUpPortion();
    Reload();
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
}

void Layers::OnOpened()
{
    ZrGuiMainMenuKitEditorSubWindow::OnOpened();
    DrawButtonStates();
    DrawPageButtons();
}

void Layers::TargetPlayer()
{
    ZrGuiMainMenuKitEditorSubWindow::TargetPlayer();
    Preview();
}

void Layers::GetViewSettings(ZrVec3& position, ZrMat3& orientation, Viewport& viewport)
{
    ZrGuiMainMenuKitEditorSubWindow::GetViewSettings(position, orientation, viewport);
    GetPartScreenPosition(position);
}

void Layers::OnBack(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    parameters->SetEditedLayer(NONE);
    if (parameters->m_uCurrentKitIndex < Parameters::KIT_COUNT)
        parameters->SetCurrentKit(parameters->m_aKits[parameters->m_uCurrentKitIndex]);
    SetRequest(LAYERS_PORTION_KIND);
}

void Layers::OnConfirm(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    if (parameters->m_uCurrentKitIndex < Parameters::KIT_COUNT)
        parameters->SetKit(parameters->m_uCurrentKitIndex, m_kWork.m_auData);
    SetRequest(LAYERS_PORTION_KIND);
}
