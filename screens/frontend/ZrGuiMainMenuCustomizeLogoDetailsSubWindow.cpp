// ZrGuiMainMenuCustomizeLogoDetailsSubWindow: the symbol groups and their shifts read from the settings, the group
// buttons, the thumbnail pages, the choice previewed on the resting logo and confirmed into the working logo.
#include "screens/frontend/ZrGuiMainMenuCustomizeLogoDetailsSubWindow.h"

#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiColorPicker.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"

#include <cstring>
#include <string>

ZR_SETTING_ASCII(s_strLogoDetailsTemplate, "ZR_GUI_KIT_EDITOR_LOGO_DETAILS_TEMPLATE", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_UCS2(s_strLogoDetailsView, "ZR_GUI_KIT_EDITOR_CUSTOMIZE_LOGO_DETAILS_VIEW", ZrSettings::CATEGORY_LOCALISED,
                u"");

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
using Details = ZrGuiMainMenuCustomizeLogoDetailsSubWindow;
constexpr i32 LOGO_DETAILS_BACK_KIND = 20;
} // namespace

Details::ZrGuiMainMenuCustomizeLogoDetailsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_LOGO)
{
}

bool Details::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("modifyDetails2Clip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pPicker = FindPageWidget<ZrGuiColorPicker>("detailsPicker", clip);
    m_pPreviousButton = m_pPicker ? FindPageWidget<ZrGuiButton>("modifyDetails2PrevBtn", clip) : nullptr;
    m_pNextButton = m_pPreviousButton ? FindPageWidget<ZrGuiButton>("modifyDetails2NextBtn", clip) : nullptr;
    m_pPagesLabel = m_pNextButton ? FindPageWidget<ZrGuiLabel>("modifyDetails2PagesLabel", clip) : nullptr;
    if (!m_pPagesLabel)
        return false;
    for (u32 n = SLOTS; n >= 1; --n)
        if (!(m_apSlots[n - 1] = FindPageWidget<ZrGuiRadioLogoButton>(("detailSelect" + std::to_string(n)).c_str(), clip)))
            return false;
    for (u32 n = GROUPS; n >= 1; --n)
        if (!(m_apGroupButtons[n - 1] = FindPageWidget<ZrGuiRadioButton>(("groupBtn" + std::to_string(n)).c_str(), clip)))
            return false;
    m_pPicker->AddColorHandler(ZrBind<&Details::OnPickerEvent>(this));
    m_pPreviousButton->EnableEventHandler(ZrBind<&Details::OnPreviousEvent>(this), true);
    m_pNextButton->EnableEventHandler(ZrBind<&Details::OnNextEvent>(this), true);
    for (ZrGuiRadioLogoButton* slot : m_apSlots)
        slot->AddButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&Details::OnSlotEvent>(this));
    for (ZrGuiRadioButton* group : m_apGroupButtons)
        group->AddButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&Details::OnGroupEvent>(this));
    return true;
}

void Details::Shutdown()
{
    if (m_pPicker)
        m_pPicker->RemoveColorHandler(ZrBind<&Details::OnPickerEvent>(this));
    if (m_pPreviousButton)
        m_pPreviousButton->EnableEventHandler(ZrBind<&Details::OnPreviousEvent>(this), false);
    if (m_pNextButton)
        m_pNextButton->EnableEventHandler(ZrBind<&Details::OnNextEvent>(this), false);
    for (ZrGuiRadioLogoButton*& slot : m_apSlots) {
        if (slot)
            slot->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&Details::OnSlotEvent>(this));
        slot = nullptr;
    }
    for (ZrGuiRadioButton*& group : m_apGroupButtons) {
        if (group)
            group->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED, ZrBind<&Details::OnGroupEvent>(this));
        group = nullptr;
    }
    m_pPicker = nullptr;
    m_pPreviousButton = m_pNextButton = nullptr;
    m_pPagesLabel = nullptr;
    m_kPalette.clear();
    for (LogoDetailGroup& group : m_akGroups)
        group = LogoDetailGroup();
    m_kThumbnailCode = LogoCode();
    m_uColorIndex = m_uGroup = m_uFirstVisible = m_uSelected = 0;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void Details::BuildGroups()
{
    for (u32 g = GROUPS; g-- > 0;) {
        LogoDetailGroup& group = m_akGroups[g];
        group.m_strLabel = LookUpText(ZrString8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_LABEL_%1").Arg(g));
        if (m_apGroupButtons[g])
            m_apGroupButtons[g]->SetPropertyString(ZrGuiRadioButton::PROPERTY_CAPTION, group.m_strLabel);
        i32 shift = 0;
        group.m_iShift = ReadSignedNumber(LookUpSetting(ZrString8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_SHIFT_%1").Arg(g)).CStr(),
                                          shift)
                             ? shift
                             : 0;
        const ZrString8 key = ZrString8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_GROUP_%1").Arg(g);
        for (u32 symbol : ReadGroupNumbers(LookUpSetting(key).CStr(), key.CStr())) {
            group.m_kSymbols.push_back(symbol);
            group.m_kNames.push_back(LookUpText(ZrString8("ZR_GUI_KIT_EDITOR_LOGO_DETAIL_%1").Arg(symbol)));
        }
    }
}

u32 Details::DrawnSymbol(u32 symbol) const
{
    for (const LogoDetailGroup& group : m_akGroups)
        for (u32 listed : group.m_kSymbols)
            if (listed == symbol)
                return symbol + static_cast<u32>(group.m_iShift);
    return symbol;
}

void Details::OnMenuCompleted()
{
    if (s_strLogoDetailsTemplate.Length() > 0)
        LogoCode::FromText(s_strLogoDetailsTemplate.CStr(), m_kThumbnailCode);
    LoadSelectColors(m_kPalette);
    BuildGroups();
    if (m_pPicker)
        m_pPicker->SetPalette(m_kPalette);
    Refresh();
}

void Details::BeginOpen(u32 transition)
{
    Refresh();
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
}

void Details::OnOpened()
{
    ZrGuiMainMenuKitEditorSubWindow::OnOpened();
    DrawPageLabel();
}

void Details::Refresh()
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    m_uGroup = m_uFirstVisible = m_uSelected = 0;
    LogoCode code;
    std::memcpy(code.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
    const u32 layer = static_cast<u32>(parameters->m_iEditedLayer + 1);
    const u32 symbol = code.GetSymbol(layer);
    const ZrColorAlpha color = code.GetLogoColor(layer <= LogoCode::LAYER_COUNT ? layer : 0);
    bool found = false;
    for (u32 g = 0; g < GROUPS && !found; ++g)
        for (u32 i = 0; i < m_akGroups[g].m_kSymbols.size(); ++i)
            if (m_akGroups[g].m_kSymbols[i] == symbol) {
                m_uGroup = g;
                m_uSelected = i;
                m_uFirstVisible = i - i % SLOTS;
                found = true;
                break;
            }
    DrawGroupStates();
    DrawThumbnails();
    DrawStates();
    DrawPageLabel();
    m_uColorIndex = FindNearestColor(m_kPalette, color);
    if (m_pPicker)
        m_pPicker->SetSelectedIndex(m_uColorIndex);
    Preview();
}

void Details::DrawGroupStates()
{
    m_bUpdatingGroups = true;
    for (u32 g = 0; g < GROUPS; ++g)
        ShowChoice(m_apGroupButtons[g], true, g == m_uGroup);
    m_bUpdatingGroups = false;
}

void Details::DrawThumbnails()
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters || parameters->m_iEditedLayer < 0)
        return;
    const LogoDetailGroup& group = m_akGroups[m_uGroup];
    for (u32 i = 0; i < SLOTS && m_uFirstVisible + i < group.m_kSymbols.size(); ++i) {
        if (!m_apSlots[i])
            continue;
        LogoCode code = m_kThumbnailCode;
        code.SetSymbol(1, group.m_kSymbols[m_uFirstVisible + i] + static_cast<u32>(group.m_iShift));
        m_apSlots[i]->SetLogo(code.m_auData, LogoCode::BYTES);
        m_apSlots[i]->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT, group.m_kNames[m_uFirstVisible + i]);
    }
}

void Details::DrawStates()
{
    const Parameters* parameters = GetNewGameParameters();
    const u32 count = static_cast<u32>(m_akGroups[m_uGroup].m_kSymbols.size());
    const bool layer = parameters && parameters->m_iEditedLayer >= 0;
    m_bUpdatingSymbols = true;
    for (u32 i = 0; i < SLOTS; ++i)
        ShowChoice(m_apSlots[i], layer && m_uFirstVisible + i < count, m_uFirstVisible + i == m_uSelected);
    m_bUpdatingSymbols = false;
}

void Details::DrawPageLabel()
{
    const u32 count = static_cast<u32>(m_akGroups[m_uGroup].m_kSymbols.size());
    const u32 page = m_uFirstVisible / SLOTS, pages = (count + SLOTS - 1) / SLOTS;
    if (m_pPreviousButton)
        m_pPreviousButton->SetDisabled(page == 0);
    if (m_pNextButton)
        m_pNextButton->SetDisabled(page + 1 >= pages);
    if (m_pPagesLabel)
        m_pPagesLabel->SetText(ZrString16(s_strLogoDetailsView).Arg(page + 1).Arg(pages));
}

void Details::ApplyChoice(LogoCode& code) const
{
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters || parameters->m_iEditedLayer < 0)
        return;
    const u32 layer = static_cast<u32>(parameters->m_iEditedLayer + 1);
    const LogoDetailGroup& group = m_akGroups[m_uGroup];
    if (m_uSelected < group.m_kSymbols.size())
        code.SetSymbol(layer, group.m_kSymbols[m_uSelected]);
    if (m_uColorIndex < m_kPalette.size() && layer <= LogoCode::LAYER_COUNT)
        code.SetLogoColor(layer, m_kPalette[m_uColorIndex]);
}

void Details::Preview()
{
    const Parameters* parameters = GetNewGameParameters();
    ZrKitEditorLogoEntityComponent* logo = GetLogoComponent();
    if (!parameters || !logo || (GetState() != STATE_OPENING && GetState() != STATE_OPEN))
        return;
    LogoCode code;
    std::memcpy(code.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
    ApplyChoice(code);
    logo->SetLogoGenerationCode(code);
    if (ZrKitEditorLogoEntity* entity = GetLogoEntity())
        entity->m_uFlags &= ~ZrKitEditorLogoEntity::FLAG_SPIN;
}

void Details::TargetLogo()
{
    ZrGuiMainMenuKitEditorSubWindow::TargetLogo();
    Preview();
}

void Details::OnConfirm(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    LogoCode code;
    std::memcpy(code.m_auData, parameters->m_aCurrentLogo, LogoCode::BYTES);
    ApplyChoice(code);
    parameters->SetCurrentLogo(code.m_auData);
    SetRequest(LOGO_DETAILS_BACK_KIND);
}

void Details::OnSlotChecked(u32 slot)
{
    if (m_uFirstVisible + slot != m_uSelected) {
        m_uSelected = m_uFirstVisible + slot;
        Preview();
    }
}

void Details::OnGroupChecked(u32 group)
{
    if (group == m_uGroup || group >= GROUPS)
        return;
    m_uGroup = group;
    m_uFirstVisible = m_uSelected = 0;
    DrawThumbnails();
    DrawStates();
    DrawPageLabel();
    Preview();
}

void Details::OnColorChosen(u32 index)
{
    if (index != m_uColorIndex && index < m_kPalette.size()) {
        m_uColorIndex = index;
        Preview();
    }
}

void Details::OnPreviousPage()
{
    if (m_uFirstVisible < SLOTS)
        return;
    m_uFirstVisible -= SLOTS;
    DrawThumbnails();
    DrawStates();
    DrawPageLabel();
}

void Details::OnNextPage()
{
    if (m_uFirstVisible + SLOTS >= m_akGroups[m_uGroup].m_kSymbols.size())
        return;
    m_uFirstVisible += SLOTS;
    DrawThumbnails();
    DrawStates();
    DrawPageLabel();
}

void Details::OnSlotEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_bUpdatingSymbols || value == 0)
        return;
    for (u32 i = 0; i < SLOTS; ++i)
        if (widget && widget == m_apSlots[i])
            OnSlotChecked(i);
}

void Details::OnGroupEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_bUpdatingGroups || value == 0)
        return;
    for (u32 g = 0; g < GROUPS; ++g)
        if (widget && widget == m_apGroupButtons[g])
            OnGroupChecked(g);
}

void Details::OnPickerEvent(ZrGuiWidget*, i32 value)
{
    if (value >= 0)
        OnColorChosen(static_cast<u32>(value));
}

void Details::OnPreviousEvent(ZrGuiWidget*, i32)
{
    OnPreviousPage();
}

void Details::OnNextEvent(ZrGuiWidget*, i32)
{
    OnNextPage();
}
