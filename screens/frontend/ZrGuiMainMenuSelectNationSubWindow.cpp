// ZrGuiMainMenuSelectNationSubWindow: the nation buttons built from the Nations rows, the continent panels, the flag
// and name of the selected nation, and the hand-over to the new-game parameters.
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiClass.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"

#include <algorithm>
#include <string>

ZR_SETTING_UCS2(s_kTextEurope, "ZR_DATABASE_NATION_EUROPE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextAmerica, "ZR_DATABASE_NATION_UNITED_STATES", ZrSettings::CATEGORY_LOCALISED, u"");

namespace
{
template <class T>
T* FindNationPageWidget(const char* name, ZrGuiWidget* parent)
{
    ZrGuiObject* found = parent ? parent->FindChildByName(ZrString8(name), true) : nullptr;
    T* typed = ZrRttiKindCast<T>(found);
    if (!typed)
        ZR_LOG_ERROR("Unable to find %s GUI widget\n", name);
    return typed;
}

// The frame label of a selected radio button.
constexpr u32 PROPERTY_FRAME_LABEL = 516;
// The movie's nation buttons are numbered from 1; a button no nation takes is hidden.
constexpr u32 MOST_NATION_BUTTONS = 32;

bool Within(const ZrGuiObject* object, const ZrGuiObject* panel)
{
    for (; object; object = object->GetParent())
        if (object == panel)
            return true;
    return false;
}
} // namespace

ZrGuiMainMenuSelectNationSubWindow::ZrGuiMainMenuSelectNationSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuKitEditorSubWindow(owner, BUTTON_BACK | BUTTON_CONFIRM, MODE_NONE)
{
}

std::vector<ZrDbRowRef> ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations()
{
    std::vector<ZrDbRowRef> nations;
    const ZrDataTable* table = ZrNationsDataTable::GetBound();
    if (!table)
        return nations;
    for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty() && ZrNationsDataTable::GetGuiMultiIconIndex(row.m_uRecord) > 0)
            nations.push_back(row);
    }
    std::stable_sort(nations.begin(), nations.end(), [](const ZrDbRowRef& a, const ZrDbRowRef& b) {
        return ZrNationsDataTable::GetGuiMultiIconIndex(a.m_uRecord) <
               ZrNationsDataTable::GetGuiMultiIconIndex(b.m_uRecord);
    });
    return nations;
}

bool ZrGuiMainMenuSelectNationSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuKitEditorSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindNationPageWidget<ZrGuiPanel>("nationSelectClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    m_pNameLabel = FindNationPageWidget<ZrGuiLabel>("nationSelectText", clip);
    m_pFlag = m_pNameLabel ? FindNationPageWidget<ZrGuiMultiIcon>("NationFlagIconBack", clip) : nullptr;
    m_pEuropePanel = m_pFlag ? FindNationPageWidget<ZrGuiPanel>("EuropePanel", clip) : nullptr;
    m_pAmericaPanel = m_pEuropePanel ? FindNationPageWidget<ZrGuiPanel>("AmericaPanel", clip) : nullptr;
    m_pContinentLabel = m_pAmericaPanel ? FindNationPageWidget<ZrGuiLabel>("continentLabel", clip) : nullptr;
    m_pLeftArrow = m_pContinentLabel ? FindNationPageWidget<ZrGuiButton>("continentLeftArrow", clip) : nullptr;
    m_pRightArrow = m_pLeftArrow ? FindNationPageWidget<ZrGuiButton>("continentRightArrow", clip) : nullptr;
    if (!m_pRightArrow)
        return false;
    m_pLeftArrow->AddEventHandler(ZrBind<&ZrGuiMainMenuSelectNationSubWindow::OnArrow>(this),
                                  ZrGuiButton::DEFAULT_CLICK_MASK);
    m_pRightArrow->AddEventHandler(ZrBind<&ZrGuiMainMenuSelectNationSubWindow::OnArrow>(this),
                                   ZrGuiButton::DEFAULT_CLICK_MASK);
    m_uContinentIndex = 0;
    BuildNationButtons();
    return true;
}

void ZrGuiMainMenuSelectNationSubWindow::ForgetNationButtons()
{
    for (const NationButton& entry : m_kButtons)
        entry.m_pButton->RemoveButtonHandler(ZrGuiButton::EVENT_SELECTED,
                                             ZrBind<&ZrGuiMainMenuSelectNationSubWindow::OnNationSelected>(this));
    m_kButtons.clear();
}

void ZrGuiMainMenuSelectNationSubWindow::Shutdown()
{
    ForgetNationButtons();
    if (m_pLeftArrow)
        m_pLeftArrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuSelectNationSubWindow::OnArrow>(this), false);
    if (m_pRightArrow)
        m_pRightArrow->EnableEventHandler(ZrBind<&ZrGuiMainMenuSelectNationSubWindow::OnArrow>(this), false);
    m_pNameLabel = m_pContinentLabel = nullptr;
    m_pFlag = nullptr;
    m_pEuropePanel = m_pAmericaPanel = nullptr;
    m_pLeftArrow = m_pRightArrow = nullptr;
    m_kSelected = ZrDbRowRef{0, 0};
    ZrGuiMainMenuKitEditorSubWindow::Shutdown();
}

void ZrGuiMainMenuSelectNationSubWindow::BuildNationButtons()
{
    m_kSelected = ZrDbRowRef{0, 0};
    ForgetNationButtons();
    ZrGuiWidget* clip = GetContentClip();
    if (!clip)
        return;
    for (const ZrDbRowRef& nation : ListSelectableNations()) {
        const std::string name =
            "nationRadioButton" + std::to_string(ZrNationsDataTable::GetGuiMultiIconIndex(nation.m_uRecord));
        auto* button = ZrRttiKindCast<ZrGuiRadioButton>(clip->FindChildByName(ZrString8(name.c_str()), true));
        if (!button) {
            // That nation cannot be chosen; the others can.
            ZR_LOG_ERROR("Unable to find %s GUI widget\n", name.c_str());
            continue;
        }
        button->AddButtonHandler(ZrGuiButton::EVENT_SELECTED,
                                 ZrBind<&ZrGuiMainMenuSelectNationSubWindow::OnNationSelected>(this));
        m_kButtons.push_back(NationButton{button, nation});
    }
    // A button without a nation would show an empty name a person could choose.
    for (u32 icon = 1; icon <= MOST_NATION_BUTTONS; ++icon) {
        const std::string name = "nationRadioButton" + std::to_string(icon);
        auto* button = ZrRttiKindCast<ZrGuiRadioButton>(clip->FindChildByName(ZrString8(name.c_str()), true));
        if (!button)
            continue;
        bool taken = false;
        for (const NationButton& entry : m_kButtons)
            taken = taken || entry.m_pButton == button;
        button->SetVisible(taken);
    }
    SelectPosition(EUROPE_DEFAULT_POSITION);
    if (ZrMainMenuNewGameParametersWithEvents* parameters = GetNewGameParameters())
        parameters->SetNation(m_kSelected);
    ShowContinent();
}

void ZrGuiMainMenuSelectNationSubWindow::SelectPosition(u32 position)
{
    if (position >= m_kButtons.size())
        return;
    ZrGuiRadioButton* button = m_kButtons[position].m_pButton;
    button->SetPropertyString(PROPERTY_FRAME_LABEL, ZrConstString16(u"selected_up"));
    // A boolean, as the movie compares it: the number 1 left the chosen nation drawn like the others. The others
    // are not chosen.
    for (const NationButton& entry : m_kButtons)
        entry.m_pButton->SetFlashPropertyBool(ZrGuiRadioButton::PROPERTY_SELECTED, entry.m_pButton == button);
    m_kSelected = m_kButtons[position].m_kNation;
}

bool ZrGuiMainMenuSelectNationSubWindow::HasNations(i32 continent) const
{
    return FirstPosition(continent) < m_kButtons.size();
}

u32 ZrGuiMainMenuSelectNationSubWindow::FirstPosition(i32 continent) const
{
    const ZrGuiWidget* panel = continent == CONTINENT_EUROPE ? m_pEuropePanel : m_pAmericaPanel;
    for (u32 position = 0; position < m_kButtons.size(); ++position)
        if (panel && Within(m_kButtons[position].m_pButton, panel))
            return position;
    return static_cast<u32>(m_kButtons.size());
}

void ZrGuiMainMenuSelectNationSubWindow::ShowContinent()
{
    const bool europe = GetContinent() == CONTINENT_EUROPE;
    if (m_pContinentLabel)
        m_pContinentLabel->SetText(
            ZrSettings::GetString16Unsafe(europe ? "ZR_DATABASE_NATION_EUROPE" : "ZR_DATABASE_NATION_UNITED_STATES"));
    if (m_pEuropePanel)
        m_pEuropePanel->SetVisible(europe);
    if (m_pAmericaPanel)
        m_pAmericaPanel->SetVisible(!europe);
    // The arrows lead only to continents with a nation to choose: without a second one they do not show.
    u32 continents = 0;
    for (i32 continent : m_aiContinents)
        continents += HasNations(continent) ? 1u : 0u;
    for (ZrGuiButton* arrow : {m_pLeftArrow, m_pRightArrow})
        if (arrow)
            arrow->SetVisible(continents >= 2);
    // The continent's default button, or its first nation where the default is no nation of it: what shows is
    // what Confirm takes.
    u32 position = europe ? EUROPE_DEFAULT_POSITION : AMERICA_DEFAULT_POSITION;
    const ZrGuiWidget* panel = europe ? m_pEuropePanel : m_pAmericaPanel;
    if (position >= m_kButtons.size() || !panel || !Within(m_kButtons[position].m_pButton, panel))
        position = FirstPosition(GetContinent());
    SelectPosition(position);
}

void ZrGuiMainMenuSelectNationSubWindow::ShowNation()
{
    if (m_kSelected.IsEmpty())
        return;
    if (m_pFlag)
        m_pFlag->SetIcon(ZrNationsDataTable::GetGuiMultiIconIndex(m_kSelected.m_uRecord));
    if (m_pNameLabel)
        m_pNameLabel->SetText(LocalizeText(ZrNationsDataTable::GetInterfaceName(m_kSelected.m_uRecord)));
}

void ZrGuiMainMenuSelectNationSubWindow::ShowNationNames()
{
    for (const NationButton& entry : m_kButtons)
        entry.m_pButton->SetPropertyString(ZrGuiRadioButton::PROPERTY_CAPTION,
                                           LocalizeText(ZrNationsDataTable::GetInterfaceName(entry.m_kNation.m_uRecord)));
}

void ZrGuiMainMenuSelectNationSubWindow::StepContinent(i32 direction)
{
    const u32 count = static_cast<u32>(sizeof(m_aiContinents) / sizeof(m_aiContinents[0]));
    // Continents without a nation are passed by; with no other to go to the page stays as it is.
    u32 index = m_uContinentIndex;
    for (u32 step = 0; step < count; ++step) {
        index = direction == 0 ? (index == 0 ? count - 1 : index - 1) : (index + 1 >= count ? 0 : index + 1);
        if (HasNations(m_aiContinents[index]))
            break;
    }
    if (index == m_uContinentIndex)
        return;
    m_uContinentIndex = index;
    ShowContinent();
    ShowNation();
}

void ZrGuiMainMenuSelectNationSubWindow::BeginOpen(u32 transition)
{
    ZrGuiMainMenuKitEditorSubWindow::BeginOpen(transition);
    if (ZrMainMenuNewGameParametersWithEvents* parameters = GetNewGameParameters()) {
        if (parameters->m_kNation.IsEmpty())
            SelectPosition(EUROPE_DEFAULT_POSITION);
        parameters->SetNation(m_kSelected);
    }
    ShowNationNames();
    // The continent's default is selected again: the flag and the name follow it, so that what shows is what
    // Confirm takes.
    ShowContinent();
    ShowNation();
}

void ZrGuiMainMenuSelectNationSubWindow::OnParametersAttached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    if (parameters->m_kNation.IsEmpty())
        parameters->SetNation(m_kSelected);
    parameters->GetEvent(ZrMainMenuNewGameParametersWithEvents::EVENT_NATION_CHANGED)
        .Add(ZrDelegate(this, &OnNationChanged));
    m_kSelected = parameters->m_kNation;
}

void ZrGuiMainMenuSelectNationSubWindow::OnParametersDetached(ZrMainMenuNewGameParametersWithEvents* parameters)
{
    parameters->GetEvent(ZrMainMenuNewGameParametersWithEvents::EVENT_NATION_CHANGED)
        .Remove(ZrDelegate(this, &OnNationChanged));
    m_kSelected = ZrDbRowRef{0, 0};
}

void ZrGuiMainMenuSelectNationSubWindow::OnNationChanged(void* object, void* parameters, void*)
{
    static_cast<ZrGuiMainMenuSelectNationSubWindow*>(object)->m_kSelected =
        static_cast<ZrMainMenuNewGameParametersWithEvents*>(parameters)->m_kNation;
}

void ZrGuiMainMenuSelectNationSubWindow::OnNationSelected(ZrGuiWidget* widget, i32 value)
{
    if (value == 0)
        return;
    for (const NationButton& entry : m_kButtons)
        if (entry.m_pButton == widget) {
            m_kSelected = entry.m_kNation;
            for (const NationButton& other : m_kButtons)
                other.m_pButton->SetFlashPropertyBool(ZrGuiRadioButton::PROPERTY_SELECTED, other.m_pButton == widget);
            ShowNation();
            return;
        }
}

void ZrGuiMainMenuSelectNationSubWindow::OnArrow(ZrGuiWidget* widget, i32)
{
    StepContinent(widget == m_pLeftArrow ? 0 : 1);
}

void ZrGuiMainMenuSelectNationSubWindow::OnBack(ZrGuiButton*, i32)
{
    m_uContinentIndex = 0;
    m_kSelected = ZrDbRowRef{0, 0};
    if (ZrMainMenuNewGameParametersWithEvents* parameters = GetNewGameParameters())
        parameters->SetNation(ZrDbRowRef{0, 0});
    SetRequest(14);
}

void ZrGuiMainMenuSelectNationSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    if (ZrMainMenuNewGameParametersWithEvents* parameters = GetNewGameParameters())
        parameters->SetNation(m_kSelected);
    SetRequest(16);
}
