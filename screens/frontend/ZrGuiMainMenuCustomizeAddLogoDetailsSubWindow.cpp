// ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow: the shape thumbnails, the layer rows over the light or dark template
// (symbols drawn with their group's shift), the handlers that change the working logo, the team-logo and
// customise-team listeners, and the random logo.
#include "screens/frontend/ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiPanel.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeKitPortionSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeLogoDetailsSubWindow.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "screens/frontend/kiteditor/ZrKitEditorSettingText.h"

#include <cstring>
#include <string>

ZR_SETTING_ASCII(s_strLogoLightTemplate, "ZR_GUI_KIT_EDITOR_ADD_LOGO_DETAILS_TEMPLATE_LIGHT",
                 ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strLogoDarkTemplate, "ZR_GUI_KIT_EDITOR_ADD_LOGO_DETAILS_TEMPLATE_DARK", ZrSettings::CATEGORY_TUNABLE,
                 "");
ZR_SETTING_UCS2(s_strLogoDetailNumberFormat, "ZR_GUI_KIT_EDITOR_LOGO_DETAIL_NUMBER_FORMAT",
                ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_ASCII(s_strLogoRandomBases, "ZR_KIT_EDITOR_LOGO_RANDOM_BASES", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(s_strLogoRandomPalettes, "ZR_KIT_EDITOR_LOGO_RANDOM_COLORS_PALETTES", ZrSettings::CATEGORY_TUNABLE, "");

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
using LogoLayers = ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow;
using LogoCode = ZrKitEditorLogoEntityComponent::GenerationCode;
constexpr i32 LOGO_LAYERS_HUB_KIND = 18;
constexpr i32 LOGO_LAYERS_DETAILS_KIND = 21;
constexpr i32 LOGO_LAYERS_COLOR_KIND = 27;
constexpr u32 LOGO_ROW_ACTIVATED = 515;
constexpr u32 LOGO_ROW_ACTIVATION_LISTENER = 517;
constexpr u32 LOGO_PALETTE_COLORS = 4;
const char* const LOGO_BUTTON_NAMES[LogoLayers::BUTTON_COUNT] = {
    "layerUpBtn",    "layerDownBtn",         "clearAllBtn",          "editDetailBtn", "revertBtn",     "randomBtn",
    "layerClearBtn", "modifyDetailsNextBtn", "modifyDetailsPrevBtn", "logoBaseBtn",   "logoOutlineBtn"};
const ZrColorAlpha LOGO_BLACK(0.0f, 0.0f, 0.0f, 1.0f), LOGO_WHITE(1.0f, 1.0f, 1.0f, 1.0f);

void SwapLogoLayers(LogoCode& code, u32 a, u32 b)
{
    const u32 symbol = code.GetSymbol(a);
    const ZrColorAlpha color = code.GetLogoColor(a);
    code.SetSymbol(a, code.GetSymbol(b));
    code.SetLogoColor(a, code.GetLogoColor(b));
    code.SetSymbol(b, symbol);
    code.SetLogoColor(b, color);
}

ZrColorAlpha NearestOf(const std::vector<ZrColorAlpha>& palette, const ZrColorAlpha& color)
{
    return palette.empty() ? color : palette[ZrGuiMainMenuKitEditorSubWindow::FindNearestColor(palette, color)];
}

// One generation's local Park-Miller steps, read as unsigned.
u32 NextLogoDraw(i32& state)
{
    state = ZrRandNext(state);
    return static_cast<u32>(state);
}
} // namespace

LogoLayers::ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_LOGO)
{
}

//-----------------------------------------------------------------------------
// the generator and the normalisation
//-----------------------------------------------------------------------------

bool LogoLayers::GenerateLogo(LogoCode& logo, u32 seed)
{
    i32 state = static_cast<i32>(seed);
    const bool baseFromPalette = (NextLogoDraw(state) & 1u) != 0;
    const bool outlineFromPalette = (NextLogoDraw(state) & 1u) != 0;
    std::vector<std::string> entries;
    for (const std::string& line : ZrKitEditorSettingText::Split(s_strLogoRandomPalettes.CStr(), '\n', MAX_RANDOM_LINES,
                                                                 "ZR_KIT_EDITOR_LOGO_RANDOM_COLORS_PALETTES"))
        if (!line.empty())
            entries.push_back(line);
    std::vector<LogoCode> bases;
    for (const std::string& line : ZrKitEditorSettingText::Split(s_strLogoRandomBases.CStr(), '\n', MAX_RANDOM_LINES,
                                                                 "ZR_KIT_EDITOR_LOGO_RANDOM_BASES")) {
        LogoCode base;
        if (!line.empty() && LogoCode::FromText(line.c_str(), base))
            bases.push_back(base);
    }
    const u32 k = entries.empty() ? 0 : NextLogoDraw(state) % static_cast<u32>(entries.size());
    const u32 start = k - k % LOGO_PALETTE_COLORS;
    // A palette group shorter than four colours, or none, or no base: nothing to draw from.
    if (entries.empty() || start + LOGO_PALETTE_COLORS > entries.size() || bases.empty()) {
        ZR_LOG_ERROR("%s\n", ZrGuiMainMenuCustomizeKitPortionSubWindow::NO_COLORS_MESSAGE);
        return false;
    }
    std::vector<ZrColorAlpha> editor;
    LoadSelectColors(editor);
    ZrColorAlpha q[LOGO_PALETTE_COLORS];
    for (u32 i = 0; i < LOGO_PALETTE_COLORS; ++i) {
        ZrColorAlpha color = LOGO_WHITE;
        if (!ZrParseColorAlpha8(entries[start + i].c_str(), &color))
            color = LOGO_WHITE;
        q[i] = NearestOf(editor, color);
    }
    const u32 shape = NextLogoDraw(state) % 8;
    logo = bases[NextLogoDraw(state) % bases.size()];
    if (shape != 7)
        logo.SetShapeIndex(shape);
    ZrColorAlpha outline = outlineFromPalette ? q[LOGO_PALETTE_COLORS - 1] : LOGO_BLACK;
    outline.m_fA = 1.0f;
    logo.SetOutline(outline);
    u32 j = 0;
    for (u32 layer = LogoCode::LAYER_COUNT; layer >= 1; --layer, ++j)
        if (logo.GetSymbol(layer) != LogoCode::NO_SYMBOL)
            logo.SetLogoColor(layer, q[j % LOGO_PALETTE_COLORS]);
    logo.SetLogoColor(0, baseFromPalette ? q[j % LOGO_PALETTE_COLORS] : LOGO_BLACK);
    return true;
}

void LogoLayers::NormalizeLogo(LogoCode& logo, const std::vector<ZrColorAlpha>& palette)
{
    logo.SetOutline(NearestOf(palette, logo.GetOutline()));
    for (u32 j = 1; j <= LogoCode::LAYER_COUNT; ++j) {
        if (logo.GetSymbol(j) != LogoCode::NO_SYMBOL)
            continue;
        for (u32 k = j + 1; k <= LogoCode::LAYER_COUNT; ++k)
            if (logo.GetSymbol(k) != LogoCode::NO_SYMBOL) {
                logo.SetSymbol(j, logo.GetSymbol(k));
                logo.SetLogoColor(j, logo.GetLogoColor(k));
                logo.SetSymbol(k, LogoCode::NO_SYMBOL);
                logo.SetLogoColor(k, LOGO_BLACK);
                break;
            }
    }
    for (u32 slot = 13; slot-- > 0;)
        logo.SetLogoColor(slot, NearestOf(palette, logo.GetLogoColor(slot)));
}

//-----------------------------------------------------------------------------
// the page
//-----------------------------------------------------------------------------

bool LogoLayers::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("modifyDetailsClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    for (u32 b = 0; b < BUTTON_COUNT; ++b)
        if (!(m_apButtons[b] = FindPageWidget<ZrGuiButton>(LOGO_BUTTON_NAMES[b], clip)))
            return false;
    for (u32 n = 0; n < ROWS; ++n) {
        m_apRows[ROWS - 1 - n] = FindPageWidget<ZrGuiRadioLogoButton>(("detail" + std::to_string(n)).c_str(), clip);
        m_apNumberLabels[ROWS - 1 - n] =
            FindPageWidget<ZrGuiLabel>(("modfiyLogoDetailNumberLabel" + std::to_string(n + 1)).c_str(), clip);
        if (!m_apRows[ROWS - 1 - n] || !m_apNumberLabels[ROWS - 1 - n])
            return false;
    }
    for (u32 n = SHAPES; n >= 1; --n)
        if (!(m_apShapes[n - 1] = FindPageWidget<ZrGuiRadioLogoButton>(("shape" + std::to_string(n)).c_str(), clip)))
            return false;
    for (ZrGuiButton* button : m_apButtons)
        button->EnableEventHandler(ZrBind<&LogoLayers::OnButtonEvent>(this), true);
    for (ZrGuiRadioLogoButton* row : m_apRows) {
        row->AddButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&LogoLayers::OnRowEvent>(this));
        row->AddButtonHandler(LOGO_ROW_ACTIVATED, ZrBind<&LogoLayers::OnRowActivated>(this));
        row->SetFlashPropertyBool(LOGO_ROW_ACTIVATION_LISTENER, true);
    }
    for (ZrGuiRadioLogoButton* shape : m_apShapes)
        shape->AddButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&LogoLayers::OnShapeEvent>(this));
    return true;
}

void LogoLayers::Shutdown()
{
    for (ZrGuiButton*& button : m_apButtons) {
        if (button)
            button->EnableEventHandler(ZrBind<&LogoLayers::OnButtonEvent>(this), false);
        button = nullptr;
    }
    for (ZrGuiRadioLogoButton*& row : m_apRows) {
        if (row) {
            row->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&LogoLayers::OnRowEvent>(this));
            row->RemoveButtonHandler(LOGO_ROW_ACTIVATED, ZrBind<&LogoLayers::OnRowActivated>(this));
        }
        row = nullptr;
    }
    for (ZrGuiRadioLogoButton*& shape : m_apShapes) {
        if (shape)
            shape->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&LogoLayers::OnShapeEvent>(this));
        shape = nullptr;
    }
    for (ZrGuiLabel*& label : m_apNumberLabels)
        label = nullptr;
    m_iSelected = NONE;
    m_uFirstVisible = 0;
    m_pDetails = nullptr;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void LogoLayers::ResetFromTeamLogo()
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    parameters->SetCurrentLogo(parameters->m_aLogo);
    parameters->SetEditedLayer(NONE);
}

void LogoLayers::OnMenuCompleted()
{
    if (s_strLogoLightTemplate.Length() > 0)
        LogoCode::FromText(s_strLogoLightTemplate.CStr(), m_kLightTemplate);
    if (s_strLogoDarkTemplate.Length() > 0)
        LogoCode::FromText(s_strLogoDarkTemplate.CStr(), m_kDarkTemplate);
    if (GetNewGameParameters()) {
        ResetFromTeamLogo();
        Reload();
    }
}

void LogoLayers::OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    parameters->GetEvent(Parameters::EVENT_LOGO_CHANGED).Add(ZrDelegate(this, &OnLogoChanged));
    parameters->GetEvent(Parameters::EVENT_CUSTOMISE_TEAM_CHANGED).Add(ZrDelegate(this, &OnCustomiseTeamChanged));
    ResetFromTeamLogo();
}

void LogoLayers::OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    parameters->GetEvent(Parameters::EVENT_LOGO_CHANGED).Remove(ZrDelegate(this, &OnLogoChanged));
    parameters->GetEvent(Parameters::EVENT_CUSTOMISE_TEAM_CHANGED).Remove(ZrDelegate(this, &OnCustomiseTeamChanged));
}

void LogoLayers::OnLogoChanged(void* object, void*, void*)
{
    static_cast<LogoLayers*>(object)->ResetFromTeamLogo();
}

void LogoLayers::OnCustomiseTeamChanged(void* object, void*, void*)
{
    auto* page = static_cast<LogoLayers*>(object);
    Parameters* parameters = page->GetNewGameParameters();
    if (!parameters || !parameters->m_bCustomiseTeam)
        return;
    LogoCode logo;
    std::memcpy(logo.m_auData, parameters->m_aLogo, LogoCode::BYTES);
    std::vector<ZrColorAlpha> palette;
    LoadSelectColors(palette);
    NormalizeLogo(logo, palette);
    parameters->SetLogo(logo.m_auData);
    if (ZrKitEditorPlayerEntityComponent* player = page->GetPlayerComponent())
        player->SetLogoGenerationCode(logo.m_auData);
}

void LogoLayers::Reload()
{
    const Parameters* parameters = GetNewGameParameters();
    if (m_bCommitting || !parameters)
        return;
    std::memcpy(m_kWork.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
    const i32 layer = parameters->m_iEditedLayer;
    m_iSelected = layer >= 0 && layer < static_cast<i32>(LogoCode::LAYER_COUNT) ? layer : NONE;
    PageOfSelected();
    DrawShapeThumbnails();
    DrawShapeStates();
    DrawButtonStates();
    DrawRows();
    DrawRowStates();
    Preview();
    DrawPageButtons();
}

void LogoLayers::PageOfSelected()
{
    if (m_iSelected >= 0)
        m_uFirstVisible = static_cast<u32>(m_iSelected - m_iSelected % static_cast<i32>(ROWS));
}

void LogoLayers::DrawShapeThumbnails()
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    for (u32 c = 0; c < SHAPES; ++c) {
        LogoCode code;
        std::memcpy(code.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
        code.SetShapeIndex(c);
        if (m_apShapes[c]) {
            m_apShapes[c]->SetLogo(code.m_auData, LogoCode::BYTES);
            m_apShapes[c]->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT,
                                             LookUpText(ZrString8("ZR_GUI_KIT_EDITOR_LOGO_SHAPE_%1").Arg(c)));
        }
    }
}

void LogoLayers::DrawShapeStates()
{
    m_bUpdating = true;
    for (u32 c = 0; c < SHAPES; ++c)
        ShowChoice(m_apShapes[c], true, c == m_kWork.GetShapeIndex());
    m_bUpdating = false;
}

void LogoLayers::DrawRows()
{
    for (u32 r = 0; r < ROWS && m_uFirstVisible + r < LogoCode::LAYER_COUNT; ++r) {
        const u32 layer = m_uFirstVisible + r + 1;
        const ZrColorAlpha color = m_kWork.GetLogoColor(layer);
        const u32 symbol = m_kWork.GetSymbol(layer);
        LogoCode code = color.m_fR + color.m_fG + color.m_fB > 1.5f ? m_kDarkTemplate : m_kLightTemplate;
        code.SetSymbol(1, m_pDetails ? m_pDetails->DrawnSymbol(symbol) : symbol);
        code.SetLogoColor(1, color);
        if (ZrGuiRadioLogoButton* row = m_apRows[r]) {
            row->SetLogo(code.m_auData, LogoCode::BYTES);
            row->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT,
                                   LookUpText(ZrString8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_%1").Arg(symbol)));
        }
        if (ZrGuiLabel* label = m_apNumberLabels[r])
            label->SetText(ZrString16(s_strLogoDetailNumberFormat).Arg(layer));
    }
}

void LogoLayers::DrawRowStates()
{
    m_bUpdating = true;
    for (u32 r = 0; r < ROWS; ++r) {
        const bool shown = m_uFirstVisible + r < LogoCode::LAYER_COUNT;
        ShowChoice(m_apRows[r], shown, static_cast<i32>(m_uFirstVisible + r) == m_iSelected);
        if (m_apNumberLabels[r])
            m_apNumberLabels[r]->SetVisible(shown);
    }
    m_bUpdating = false;
}

void LogoLayers::DrawButtonStates()
{
    const bool inRange = m_iSelected >= 0 && m_iSelected <= 12;
    m_apButtons[CLEAR_LAYER]->SetDisabled(!inRange ||
                                          m_kWork.GetSymbol(static_cast<u32>(m_iSelected + 1)) == LogoCode::NO_SYMBOL);
    m_apButtons[EDIT_DETAIL]->SetDisabled(m_iSelected == NONE);
    m_apButtons[LAYER_DOWN]->SetDisabled(m_iSelected < 1);
    m_apButtons[LAYER_UP]->SetDisabled(m_iSelected < 0 || m_iSelected >= 12);
}

void LogoLayers::DrawPageButtons()
{
    m_apButtons[NEXT_PAGE]->SetDisabled(m_uFirstVisible == 0);
    m_apButtons[PREVIOUS_PAGE]->SetDisabled(m_uFirstVisible + ROWS > 12);
}

void LogoLayers::Commit()
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    m_bCommitting = true;
    parameters->SetCurrentLogo(m_kWork.m_auData);
    m_bCommitting = false;
}

void LogoLayers::Preview()
{
    ZrKitEditorLogoEntityComponent* logo = GetLogoComponent();
    if (!logo || (GetState() != STATE_OPENING && GetState() != STATE_OPEN))
        return;
    logo->SetLogoGenerationCode(m_kWork);
    if (ZrKitEditorLogoEntity* entity = GetLogoEntity())
        entity->m_uFlags = ZrKitEditorLogoEntity::FLAG_SPIN;
}

void LogoLayers::AfterChange()
{
    Commit();
    DrawShapeThumbnails();
    PageOfSelected();
    DrawButtonStates();
    DrawRows();
    DrawRowStates();
    Preview();
    DrawPageButtons();
}

void LogoLayers::RequestColor(i32 layer)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    parameters->SetEditedLayer(layer);
    Commit();
    SetRequest(LOGO_LAYERS_COLOR_KIND);
}

void LogoLayers::Press(u32 button)
{
    Parameters* parameters = GetNewGameParameters();
    switch (button) {
    case LAYER_UP:
        if (m_iSelected >= 0 && m_iSelected <= 11) {
            SwapLogoLayers(m_kWork, static_cast<u32>(m_iSelected + 1), static_cast<u32>(m_iSelected + 2));
            ++m_iSelected;
            AfterChange();
        }
        return;
    case LAYER_DOWN:
        if (m_iSelected >= 1) {
            SwapLogoLayers(m_kWork, static_cast<u32>(m_iSelected + 1), static_cast<u32>(m_iSelected));
            --m_iSelected;
            AfterChange();
        }
        return;
    case CLEAR_LAYER:
        if (m_iSelected >= 0) {
            m_kWork.SetSymbol(static_cast<u32>(m_iSelected + 1), LogoCode::NO_SYMBOL);
            m_kWork.SetLogoColor(static_cast<u32>(m_iSelected + 1), LOGO_BLACK);
            AfterChange();
        }
        return;
    case CLEAR_ALL:
        m_uFirstVisible = 0;
        m_iSelected = NONE;
        for (u32 layer = LogoCode::LAYER_COUNT; layer >= 1; --layer) {
            m_kWork.SetSymbol(layer, LogoCode::NO_SYMBOL);
            m_kWork.SetLogoColor(layer, LOGO_BLACK);
        }
        m_kWork.SetLogoColor(0, LOGO_WHITE);
        m_kWork.SetOutline(LOGO_BLACK);
        AfterChange();
        return;
    case EDIT_DETAIL:
        if (parameters && m_iSelected >= 0 && m_iSelected <= 12) {
            parameters->SetNewLayer(false);
            parameters->SetEditedLayer(m_iSelected);
            Commit();
            SetRequest(LOGO_LAYERS_DETAILS_KIND);
        }
        return;
    case REVERT:
        if (parameters) {
            m_uFirstVisible = 0;
            m_iSelected = NONE;
            ResetFromTeamLogo();
            Reload();
        }
        return;
    case RANDOM:
        if (parameters && m_pDetails) {
            m_uFirstVisible = 0;
            m_iSelected = NONE;
            GenerateLogo(m_kWork, ZrGuiMainMenuCustomizeKitPortionSubWindow::DrawSeed());
            parameters->SetEditedLayer(NONE);
            parameters->SetCurrentLogo(m_kWork.m_auData);
            Reload();
        }
        return;
    case NEXT_PAGE:
    case PREVIOUS_PAGE:
        if (button == NEXT_PAGE ? m_uFirstVisible < ROWS : m_uFirstVisible + ROWS > 12)
            return;
        m_iSelected = NONE;
        m_uFirstVisible = button == NEXT_PAGE ? m_uFirstVisible - ROWS : m_uFirstVisible + ROWS;
        DrawRows();
        DrawRowStates();
        DrawButtonStates();
        DrawPageButtons();
        return;
    case BASE_COLOR: RequestColor(-1); return;
    case OUTLINE_COLOR: RequestColor(-2); return;
    default: return;
    }
}

void LogoLayers::OnRowChecked(u32 row, bool activated)
{
    m_iSelected = static_cast<i32>(m_uFirstVisible + row);
    DrawButtonStates();
    if (activated)
        Press(EDIT_DETAIL);
}

void LogoLayers::OnShapeChecked(u32 shape)
{
    if (shape == m_kWork.GetShapeIndex())
        return;
    m_kWork.SetShapeIndex(shape);
    Preview();
}

void LogoLayers::OnButtonEvent(ZrGuiWidget* widget, i32)
{
    for (u32 b = 0; b < BUTTON_COUNT; ++b)
        if (widget && widget == m_apButtons[b])
            Press(b);
}

void LogoLayers::OnRowEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_bUpdating || value == 0)
        return;
    for (u32 r = 0; r < ROWS; ++r)
        if (widget && widget == m_apRows[r])
            OnRowChecked(r, false);
}

void LogoLayers::OnRowActivated(ZrGuiWidget* widget, i32)
{
    for (u32 r = 0; r < ROWS; ++r)
        if (widget && widget == m_apRows[r])
            OnRowChecked(r, true);
}

void LogoLayers::OnShapeEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_bUpdating || value == 0)
        return;
    for (u32 c = 0; c < SHAPES; ++c)
        if (widget && widget == m_apShapes[c])
            OnShapeChecked(c);
}

void LogoLayers::BeginOpen(u32 transition)
{
    m_pDetails = GetOwner() ? dynamic_cast<ZrGuiMainMenuCustomizeLogoDetailsSubWindow*>(
                                  GetOwner()->GetSubWindow(ZrGuiMainMenuCustomizeLogoDetailsSubWindow::KIND))
                            : nullptr;
    Reload();
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
}

void LogoLayers::OnOpened()
{
    ZrGuiMainMenuKitEditorSubWindow::OnOpened();
    DrawButtonStates();
    DrawPageButtons();
}

void LogoLayers::TargetLogo()
{
    ZrGuiMainMenuKitEditorSubWindow::TargetLogo();
    Preview();
}

void LogoLayers::OnBack(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    parameters->SetEditedLayer(NONE);
    parameters->SetCurrentLogo(parameters->m_aLogo);
    SetRequest(LOGO_LAYERS_HUB_KIND);
}

void LogoLayers::OnConfirm(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    if (std::memcmp(m_kWork.m_auData, parameters->m_aLogo, LogoCode::BYTES) != 0) {
        parameters->SetTeamModified(true);
        parameters->SetLogo(m_kWork.m_auData);
    }
    if (ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent())
        player->SetLogoGenerationCode(m_kWork.m_auData);
    SetRequest(LOGO_LAYERS_HUB_KIND);
}
