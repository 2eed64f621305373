// ZrGuiMainMenuGameSettingsSubWindow: the language buttons, the name shown on hover and the language applied at once
// through the language page's reload.
#include "screens/frontend/ZrGuiMainMenuGameSettingsSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/frontend/ZrGuiMainMenuLanguageSelectionSubWindow.h"
#include "screens/frontend/ZrMainMenuTexts.h"

#include <string>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuGameSettingsSubWindow, "ZrGuiMainMenuGameSettingsSubWindow",
                             ZrGuiMainMenuAnimatedSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuGameSettingsSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
constexpr u32 GAME_PROPERTY_SELECTED = 513;
constexpr u32 GAME_EVENT_CLICK = 516;

ZrString8 ReadText8(const char* key)
{
    ZrStringBase8 view;
    if (!ZrSettings::GetValue64(key, ZrSettings::RIGHTS_MASK, &view))
        return ZrString8();
    return ZrString8(view);
}
} // namespace

ZrGuiMainMenuGameSettingsSubWindow::ZrGuiMainMenuGameSettingsSubWindow(ZrGuiMainMenu* owner)
    : ZrGuiMainMenuAnimatedSubWindow(owner, BUTTON_HOME | BUTTON_BACK | BUTTON_CONFIRM)
{
}

bool ZrGuiMainMenuGameSettingsSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (!ZrGuiMainMenuAnimatedSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("gameOptionsClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    ZrGuiRadioButton* found[LANGUAGE_COUNT] = {};
    for (u32 i = 0; i < LANGUAGE_COUNT; ++i) {
        const std::string name = "gameOptionsRadioButton" + std::to_string(i + 2);
        found[i] = ZrRttiKindCast<ZrGuiRadioButton>(clip->FindChildByName(ZrString8(name.c_str()), true));
        if (!found[i]) {
            ZR_LOG_ERROR("Unable to find %s GUI widget\n", name.c_str());
            return false;
        }
    }
    m_pSelectedLabel = FindLabel("selectedLangLabel", clip);
    if (!m_pSelectedLabel)
        return false;
    for (u32 i = 0; i < LANGUAGE_COUNT; ++i) {
        m_apButtons[i] = found[i];
        found[i]->AddButtonHandler(GAME_EVENT_CLICK,
                                   ZrBind<&ZrGuiMainMenuGameSettingsSubWindow::OnLanguageClicked>(this),
                                   ZrGuiButton::DEFAULT_CLICK_MASK);
        found[i]->AddButtonHandler(EVENT_HOVER, ZrBind<&ZrGuiMainMenuGameSettingsSubWindow::OnLanguageHover>(this));
    }
    return true;
}

void ZrGuiMainMenuGameSettingsSubWindow::Shutdown()
{
    for (ZrGuiRadioButton*& button : m_apButtons) {
        if (button) {
            button->RemoveButtonHandler(GAME_EVENT_CLICK,
                                        ZrBind<&ZrGuiMainMenuGameSettingsSubWindow::OnLanguageClicked>(this),
                                        ZrGuiButton::DEFAULT_CLICK_MASK);
            button->RemoveButtonHandler(EVENT_HOVER,
                                        ZrBind<&ZrGuiMainMenuGameSettingsSubWindow::OnLanguageHover>(this));
        }
        button = nullptr;
    }
    m_pSelectedLabel = nullptr;
    ZrGuiMainMenuAnimatedSubWindow::Shutdown();
}

void ZrGuiMainMenuGameSettingsSubWindow::BeginOpen(u32 transition)
{
    ZrGuiMainMenuAnimatedSubWindow::BeginOpen(transition);
    m_uAtOpening = m_uChosen = 0;
    const ZrString8 current = ReadText8("ZR_CORE_LANGUAGE");
    const std::vector<ZrString8> codes =
        ZrGuiMainMenuLanguageSelectionSubWindow::SplitLanguages(ReadText8("ZR_GAME_LANGUAGE_SELECTION_AVAILABLE_LANGUAGES"));
    m_uCount = 0;
    for (const ZrString8& code : codes) {
        if (m_uCount == LANGUAGE_COUNT)
            break;
        if (code == current)
            m_uAtOpening = m_uChosen = m_uCount;
        m_astrCodes[m_uCount++] = code;
    }
    for (u32 i = m_uCount; i < LANGUAGE_COUNT; ++i)
        m_astrCodes[i] = ZrString8();
    // Buttons without a code are not offered; the others read their language's name.
    for (u32 i = 0; i < LANGUAGE_COUNT; ++i)
        if (m_apButtons[i]) {
            m_apButtons[i]->SetVisible(i < m_uCount);
            if (i < m_uCount) {
                const std::string key = std::string("ZR_GUI_LANGUAGE_SELECTION_") + m_astrCodes[i].CStr();
                m_apButtons[i]->SetPropertyString(ZrGuiRadioButton::PROPERTY_CAPTION, ZrMainMenuText(key.c_str()));
            }
        }
    ShowName(m_uChosen);
}

void ZrGuiMainMenuGameSettingsSubWindow::OnOpened()
{
    ZrGuiMainMenuAnimatedSubWindow::OnOpened();
    if (m_uChosen < LANGUAGE_COUNT && m_apButtons[m_uChosen])
        m_apButtons[m_uChosen]->SetFlashPropertyBool(GAME_PROPERTY_SELECTED, true);
    if (m_pSelectedLabel)
        m_pSelectedLabel->SetDisabled(true);
}

void ZrGuiMainMenuGameSettingsSubWindow::ShowName(u32 index)
{
    if (!m_pSelectedLabel)
        return;
    if (index >= m_uCount) {
        m_pSelectedLabel->SetText(ZrString16());
        return;
    }
    const std::string key = std::string("ZR_GUI_LANGUAGE_SELECTION_") + m_astrCodes[index].CStr();
    m_pSelectedLabel->SetText(ZrMainMenuText(key.c_str()));
}

u32 ZrGuiMainMenuGameSettingsSubWindow::IndexOf(const ZrGuiWidget* widget) const
{
    for (u32 i = 0; i < LANGUAGE_COUNT; ++i)
        if (m_apButtons[i] == widget)
            return i;
    return LANGUAGE_COUNT;
}

void ZrGuiMainMenuGameSettingsSubWindow::OnLanguageHover(ZrGuiWidget* widget, i32 value)
{
    const u32 index = value == HOVER_OVER ? IndexOf(widget) : value == HOVER_OUT ? m_uChosen : LANGUAGE_COUNT;
    if (index >= LANGUAGE_COUNT)
        return;
    ShowName(index);
    if (m_pSelectedLabel)
        m_pSelectedLabel->SetDisabled(true);
}

void ZrGuiMainMenuGameSettingsSubWindow::OnLanguageClicked(ZrGuiWidget* widget, i32)
{
    const u32 index = IndexOf(widget);
    if (index >= m_uCount)
        return;
    ShowName(index);
    if (m_pSelectedLabel)
        m_pSelectedLabel->SetDisabled(true);
    Apply(index);
}

void ZrGuiMainMenuGameSettingsSubWindow::Apply(u32 index)
{
    if (index == m_uChosen || index >= m_uCount)
        return;
    ZR_LOG_WARNING("%s", ("Changing language $ " + std::string(m_astrCodes[index].CStr()) + "\n").c_str());
    m_uChosen = index;
    ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_INSTALL, m_astrCodes[index]);
    if (auto* language = ZrRttiKindCast<ZrGuiMainMenuLanguageSelectionSubWindow>(
            GetOwner() ? GetOwner()->GetSubWindow(0) : nullptr))
        language->ReloadLanguageTexts();
}

void ZrGuiMainMenuGameSettingsSubWindow::OnConfirm(ZrGuiButton*, i32)
{
    if (m_uChosen != m_uAtOpening)
        m_kSettingsChanged.Invoke2Pointers(this, nullptr);
    SetRequest(5);
}

void ZrGuiMainMenuGameSettingsSubWindow::Leave(i32 request)
{
    if (m_uChosen != m_uAtOpening)
        Apply(m_uAtOpening);
    SetRequest(request);
}

void ZrGuiMainMenuGameSettingsSubWindow::OnBack(ZrGuiButton*, i32)
{
    Leave(5);
}

void ZrGuiMainMenuGameSettingsSubWindow::OnHome(ZrGuiButton*, i32)
{
    Leave(1);
}
