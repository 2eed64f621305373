// ZrGuiMainMenuCustomizeKitDetailsSubWindow: the pattern groups read from the settings, the thumbnail pages, the
// choice previewed and confirmed; the kit-type page's four kit buttons.
#include "screens/frontend/ZrGuiMainMenuCustomizeKitDetailsSubWindow.h"

#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiColorPicker.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiLoadButton.h"
#include "gui/ZrGuiPanel.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include <cstring>
#include <string>

ZR_SETTING_ASCII(s_strKitDetailsTemplate, "ZR_GUI_KIT_EDITOR_KIT_DETAILS_TEMPLATE", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_UCS2(s_strKitDetailsView, "ZR_GUI_KIT_EDITOR_CUSTOMIZE_KIT_DETAILS_VIEW", ZrSettings::CATEGORY_LOCALISED,
                u"");

namespace
{
using Parameters = ZrMainMenuNewGameParametersWithEvents;
constexpr i32 TYPE_NEXT_KIND = 24;
constexpr i32 DETAILS_BACK_KIND = 25;
constexpr u32 TYPE_GOALKEEPER_DRESSING = 8;
const char* const PATTERN_NAME_FORMATS[3] = {"ZR_GUI_KIT_EDITOR_KIT_SHIRT_%1", "ZR_GUI_KIT_EDITOR_KIT_SHORTS_%1",
                                             "ZR_GUI_KIT_EDITOR_KIT_SOCKS_%1"};
} // namespace

//-----------------------------------------------------------------------------
// the kit-type page
//-----------------------------------------------------------------------------

ZrGuiMainMenuCustomizeKitTypeSubWindow::ZrGuiMainMenuCustomizeKitTypeSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuButtonsSubWindow(owner, BUTTON_BACK, MODE_PLAYER)
{
}

bool ZrGuiMainMenuCustomizeKitTypeSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuButtonsSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("kitClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    for (u32 n = 4; n >= 1; --n) {
        m_apKitButtons[n - 1] = AddButton(("kit" + std::to_string(n) + "Btn").c_str(), TYPE_NEXT_KIND);
        if (!m_apKitButtons[n - 1])
            return false;
    }
    m_pBackButton = AddButton("kitClipBackBtn", 18);
    return m_pBackButton != nullptr;
}

void ZrGuiMainMenuCustomizeKitTypeSubWindow::Shutdown()
{
    for (ZrGuiButton*& button : m_apKitButtons)
        button = nullptr;
    m_pBackButton = nullptr;
    ZrGuiMainMenuButtonsSubWindow::Shutdown();
}

void ZrGuiMainMenuCustomizeKitTypeSubWindow::BeginOpen(u32 transition)
{
    const Parameters* parameters = GetNewGameParameters();
    if (ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent(); player && parameters) {
        ZrKitEditorPlayerEntityComponent::GenerationCode code;
        std::memcpy(code.m_auData, parameters->m_aKits[0], Parameters::KIT_BYTES);
        player->SetGenerationCode(code);
        player->SetDressingMode(player->GetDressingMode() & ~TYPE_GOALKEEPER_DRESSING);
    }
    ZrGuiMainMenuButtonsSubWindow::BeginOpen(transition);
}

void ZrGuiMainMenuCustomizeKitTypeSubWindow::OnButtonClicked(ZrGuiButton* button, i32 argument)
{
    ZrGuiMainMenuButtonsSubWindow::OnButtonClicked(button, argument);
    Parameters* parameters = GetNewGameParameters();
    for (u32 i = 0; i < 4 && parameters; ++i)
        if (button && button == m_apKitButtons[i]) {
            parameters->SetCurrentKitIndex(i);
            parameters->SetCurrentKit(parameters->m_aKits[i]);
        }
}

//-----------------------------------------------------------------------------
// the kit-details page
//-----------------------------------------------------------------------------

ZrGuiMainMenuCustomizeKitDetailsSubWindow::ZrGuiMainMenuCustomizeKitDetailsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_PLAYER)
{
}

bool ZrGuiMainMenuCustomizeKitDetailsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPageWidget<ZrGuiPanel>("modifyKit2Clip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pPicker = FindPageWidget<ZrGuiColorPicker>("kitDetailsPicker", clip);
    m_pPreviousButton = m_pPicker ? FindPageWidget<ZrGuiButton>("modifyKit2DetailsPrevBtn", clip) : nullptr;
    m_pNextButton = m_pPreviousButton ? FindPageWidget<ZrGuiButton>("modifyKit2DetailsNextBtn", clip) : nullptr;
    m_pPagesLabel = m_pNextButton ? FindPageWidget<ZrGuiLabel>("modifyKit2DetailsPagesLabel", clip) : nullptr;
    if (!m_pPagesLabel)
        return false;
    for (u32 n = SLOTS; n >= 1; --n) {
        m_apSlots[n - 1] =
            FindPageWidget<ZrGuiRadioKitIconButton>(("modifyKitDetail" + std::to_string(n)).c_str(), clip);
        if (!m_apSlots[n - 1])
            return false;
    }
    m_pPicker->AddColorHandler(ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnPickerEvent>(this));
    m_pPreviousButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnPreviousEvent>(this),
                                          true);
    m_pNextButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnNextEvent>(this), true);
    for (ZrGuiRadioKitIconButton* slot : m_apSlots)
        slot->AddButtonHandler(ZrGuiButton::EVENT_SELECTED,
                               ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnSlotEvent>(this));
    return true;
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::Shutdown()
{
    if (m_pPicker)
        m_pPicker->RemoveColorHandler(ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnPickerEvent>(this));
    if (m_pPreviousButton)
        m_pPreviousButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnPreviousEvent>(this),
                                              false);
    if (m_pNextButton)
        m_pNextButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnNextEvent>(this), false);
    for (ZrGuiRadioKitIconButton*& slot : m_apSlots) {
        if (slot)
            slot->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED,
                                      ZrBind<&ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnSlotEvent>(this));
        slot = nullptr;
    }
    m_pPicker = nullptr;
    m_pPreviousButton = m_pNextButton = nullptr;
    m_pPagesLabel = nullptr;
    m_kPalette.clear();
    for (KitDetailGroup& group : m_akGroups)
        group = KitDetailGroup();
    m_uColorIndex = m_uFirstVisible = m_uSelected = 0;
    m_kThumbnailCode = KitCode();
    m_bPortionSet = false;
    m_uPortion = 0;
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::BuildGroups()
{
    for (u32 g = 3; g-- > 0;) {
        KitDetailGroup& group = m_akGroups[g];
        group.m_strLabel = LookUpText(ZrString8("ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_LABEL_%1").Arg(g));
        const ZrString8 key = ZrString8("ZR_GUI_KIT_EDITOR_KIT_DETAIL_GROUP_%1").Arg(g);
        if (ZrSettings::GetType(key.CStr()) == 0)
            continue;
        for (u32 pattern : ReadGroupNumbers(LookUpSetting(key).CStr(), key.CStr())) {
            group.m_kPatterns.push_back(pattern);
            group.m_kNames.push_back(LookUpText(ZrString8(PATTERN_NAME_FORMATS[g]).Arg(pattern)));
        }
    }
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnMenuCompleted()
{
    if (s_strKitDetailsTemplate.Length() > 0)
        KitCode::FromText(s_strKitDetailsTemplate.CStr(), m_kThumbnailCode);
    LoadSelectColors(m_kPalette);
    BuildGroups();
    if (m_pPicker)
        m_pPicker->SetPalette(m_kPalette);
    Refresh();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::SetUpPortion()
{
    const Parameters* parameters = GetNewGameParameters();
    m_bPortionSet = parameters != nullptr;
    m_uPortion = parameters ? (parameters->m_uEditedPortion <= 1 ? parameters->m_uEditedPortion : 2) : 0;
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::BeginOpen(u32 transition)
{
    SetUpPortion();
    Refresh();
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnOpened()
{
    ZrGuiMainMenuKitEditorSubWindow::OnOpened();
    DrawPageLabel();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::Refresh()
{
    m_uFirstVisible = 0;
    m_uSelected = 0;
    const Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    KitCode code;
    std::memcpy(code.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
    const u32 layer = static_cast<u32>(parameters->m_iEditedLayer + 1);
    const u32 pattern = code.GetPattern(m_uPortion, layer);
    const ZrColorAlpha color = code.GetPortionColor(m_uPortion, layer <= KitCode::LayerCount(m_uPortion) ? layer : 0);
    if (const KitDetailGroup* group = CurrentGroup())
        for (u32 i = 0; i < group->m_kPatterns.size(); ++i)
            if (group->m_kPatterns[i] == pattern) {
                m_uSelected = i;
                m_uFirstVisible = i - i % SLOTS;
                break;
            }
    DrawThumbnails();
    DrawStates();
    DrawPageLabel();
    m_uColorIndex = FindNearestColor(m_kPalette, color);
    if (m_pPicker)
        m_pPicker->SetSelectedIndex(m_uColorIndex);
    Preview();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::DrawThumbnails()
{
    const Parameters* parameters = GetNewGameParameters();
    const KitDetailGroup* group = CurrentGroup();
    if (!parameters || !group || parameters->m_iEditedLayer < 0)
        return;
    for (u32 i = 0; i < SLOTS && m_uFirstVisible + i < group->m_kPatterns.size(); ++i) {
        if (!m_apSlots[i])
            continue;
        KitCode code = m_kThumbnailCode;
        code.SetPattern(m_uPortion, 1, group->m_kPatterns[m_uFirstVisible + i]);
        m_apSlots[i]->SetKit(static_cast<i32>(m_uPortion), code.m_auData, KitCode::BYTES);
        m_apSlots[i]->Refresh();
        m_apSlots[i]->SetPropertyString(ZrGuiWidget::PROPERTY_TEXT, group->m_kNames[m_uFirstVisible + i]);
    }
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::DrawStates()
{
    const Parameters* parameters = GetNewGameParameters();
    const KitDetailGroup* group = CurrentGroup();
    const u32 count = group ? static_cast<u32>(group->m_kPatterns.size()) : 0;
    const bool layer = parameters && parameters->m_iEditedLayer >= 0;
    m_bUpdating = true;
    for (u32 i = 0; i < SLOTS; ++i)
        ShowChoice(m_apSlots[i], layer && m_uFirstVisible + i < count, m_uFirstVisible + i == m_uSelected);
    m_bUpdating = false;
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::DrawPageLabel()
{
    const KitDetailGroup* group = CurrentGroup();
    const u32 count = group ? static_cast<u32>(group->m_kPatterns.size()) : 0;
    const u32 page = m_uFirstVisible / SLOTS, pages = (count + SLOTS - 1) / SLOTS;
    if (m_pPreviousButton)
        m_pPreviousButton->SetDisabled(page == 0);
    if (m_pNextButton)
        m_pNextButton->SetDisabled(page + 1 >= pages);
    if (m_pPagesLabel)
        m_pPagesLabel->SetText(ZrString16(s_strKitDetailsView).Arg(page + 1).Arg(pages));
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::ApplyChoice(KitCode& code) const
{
    const Parameters* parameters = GetNewGameParameters();
    const KitDetailGroup* group = CurrentGroup();
    if (!parameters || parameters->m_iEditedLayer < 0)
        return;
    const u32 layer = static_cast<u32>(parameters->m_iEditedLayer + 1);
    if (group && m_uSelected < group->m_kPatterns.size())
        code.SetPattern(m_uPortion, layer, group->m_kPatterns[m_uSelected]);
    if (m_uColorIndex < m_kPalette.size() && layer <= KitCode::LayerCount(m_uPortion))
        code.SetPortionColor(m_uPortion, layer, m_kPalette[m_uColorIndex]);
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::Preview()
{
    const Parameters* parameters = GetNewGameParameters();
    ZrKitEditorPlayerEntityComponent* player = GetPlayerComponent();
    if (!parameters || !player || (GetState() != STATE_OPENING && GetState() != STATE_OPEN))
        return;
    KitCode code;
    std::memcpy(code.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
    ApplyChoice(code);
    player->SetGenerationCode(code);
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::TargetPlayer()
{
    ZrGuiMainMenuKitEditorSubWindow::TargetPlayer();
    Preview();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::GetViewSettings(ZrVec3& position, ZrMat3& orientation,
                                                                Viewport& viewport)
{
    ZrGuiMainMenuKitEditorSubWindow::GetViewSettings(position, orientation, viewport);
    GetPartScreenPosition(position);
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    Parameters* parameters = GetNewGameParameters();
    if (!parameters)
        return;
    KitCode code;
    std::memcpy(code.m_auData, parameters->m_aCurrentKit, KitCode::BYTES);
    ApplyChoice(code);
    parameters->SetCurrentKit(code.m_auData);
    SetRequest(DETAILS_BACK_KIND);
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnSlotChecked(u32 slot)
{
    if (m_uFirstVisible + slot != m_uSelected) {
        m_uSelected = m_uFirstVisible + slot;
        Preview();
    }
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnColorChosen(u32 index)
{
    if (index != m_uColorIndex && index < m_kPalette.size()) {
        m_uColorIndex = index;
        Preview();
    }
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnPreviousPage()
{
    if (m_uFirstVisible < SLOTS)
        return;
    m_uFirstVisible -= SLOTS;
    DrawThumbnails();
    DrawStates();
    DrawPageLabel();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnNextPage()
{
    const KitDetailGroup* group = CurrentGroup();
    if (!group || m_uFirstVisible + SLOTS >= group->m_kPatterns.size())
        return;
    m_uFirstVisible += SLOTS;
    DrawThumbnails();
    DrawStates();
    DrawPageLabel();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnSlotEvent(ZrGuiWidget* widget, i32 value)
{
    if (m_bUpdating || value == 0)
        return;
    for (u32 i = 0; i < SLOTS; ++i)
        if (widget && widget == m_apSlots[i])
            OnSlotChecked(i);
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnPickerEvent(ZrGuiWidget*, i32 value)
{
    if (value >= 0)
        OnColorChosen(static_cast<u32>(value));
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnPreviousEvent(ZrGuiWidget*, i32)
{
    OnPreviousPage();
}

void ZrGuiMainMenuCustomizeKitDetailsSubWindow::OnNextEvent(ZrGuiWidget*, i32)
{
    OnNextPage();
}
