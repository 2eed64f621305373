// ZrGuiMainMenuLanguageSelectionSubWindow: the list of codes, the cyclic choice, the confirmation and the texts'
// reload on a worker.
#include "screens/frontend/ZrGuiMainMenuLanguageSelectionSubWindow.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiPanel.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "screens/frontend/ZrMainMenuTexts.h"

#include <string>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenuLanguageSelectionSubWindow, "ZrGuiMainMenuLanguageSelectionSubWindow",
                             ZrGuiMainMenuSubWindow, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenuLanguageSelectionSubWindow, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZR_SETTING_ASCII(g_kAvailableLanguages, "ZR_GAME_LANGUAGE_SELECTION_AVAILABLE_LANGUAGES", ZrSettings::CATEGORY_TUNABLE,
                 "EN FR DE IT PT RU ES");
ZR_SETTING_BOOL(g_bLanguageAlreadyRequested, "ZR_GAME_LANGUAGE_SELECTION_ALREADY_REQUEST", ZrSettings::CATEGORY_STARTUP,
                false);

namespace
{
// A standard string: a static of the program's own strings would outlive their allocator at exit. Empty: the
// application's own language folders, as its command line reads them at start.
std::u16string s_kLanguageFolder;

ZrString8 CurrentLanguage()
{
    ZrStringBase8 view;
    if (!ZrSettings::GetValue64("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_MASK, &view))
        return ZrString8();
    return ZrString8(view);
}
} // namespace

ZrGuiMainMenuLanguageSelectionSubWindow::ZrGuiMainMenuLanguageSelectionSubWindow(ZrGuiMainMenu* owner, bool inGame)
    : ZrGuiMainMenuSubWindow(owner, 0), m_bInGame(inGame),
      m_kReloadJob(this, &ZrGuiMainMenuLanguageSelectionSubWindow::Reload)
{
}

ZrGuiMainMenuLanguageSelectionSubWindow::~ZrGuiMainMenuLanguageSelectionSubWindow()
{
    // The reload reaches this page's members: it ends before they go.
    if (ZrTaskWorkflow* workflow = GetBackgroundWorkflow())
        workflow->Wait();
}

void ZrGuiMainMenuLanguageSelectionSubWindow::SetLanguageFolder(const ZrPath& folder)
{
    s_kLanguageFolder = folder.CStr();
}

std::vector<ZrString8> ZrGuiMainMenuLanguageSelectionSubWindow::SplitLanguages(const ZrStringBase8& text)
{
    std::vector<ZrString8> codes;
    std::string part;
    for (u32 i = 0; i <= text.Length(); ++i) {
        const char c = i < text.Length() ? text.CStr()[i] : ' ';
        if (c != ' ') {
            part += c;
            continue;
        }
        if (!part.empty())
            codes.emplace_back(part.c_str());
        part.clear();
    }
    return codes;
}

bool ZrGuiMainMenuLanguageSelectionSubWindow::Initialize(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    if (m_bInGame)
        return true;
    if (!ZrGuiMainMenuSubWindow::Initialize(mainWindow, childWindow))
        return false;
    ZrGuiPanel* clip = FindPanel("LanguageClip", childWindow);
    if (!clip)
        return false;
    SetContentClip(clip);
    ZrGuiButton* left = FindButton("LanguageLeftBtn", clip, true);
    ZrGuiButton* right = left ? FindButton("LanguageRightBtn", clip, true) : nullptr;
    ZrGuiButton* confirm = right ? FindButton("LanguageConfirmButton", clip, true) : nullptr;
    ZrGuiLabel* label = confirm ? FindLabel("LanguageLabel", clip) : nullptr;
    if (!label)
        return false;
    m_pLeftButton = left;
    m_pRightButton = right;
    m_pConfirmButton = confirm;
    m_pLabel = label;
    left->EnableEventHandler(ZrBind<&ZrGuiMainMenuLanguageSelectionSubWindow::OnPreviousEvent>(this), true);
    right->EnableEventHandler(ZrBind<&ZrGuiMainMenuLanguageSelectionSubWindow::OnNextEvent>(this), true);
    confirm->EnableEventHandler(ZrBind<&ZrGuiMainMenuLanguageSelectionSubWindow::OnConfirmButtonEvent>(this), true);
    return true;
}

void ZrGuiMainMenuLanguageSelectionSubWindow::Shutdown()
{
    if (m_bInGame)
        return;
    if (m_pLeftButton)
        m_pLeftButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuLanguageSelectionSubWindow::OnPreviousEvent>(this),
                                          false);
    if (m_pRightButton)
        m_pRightButton->EnableEventHandler(ZrBind<&ZrGuiMainMenuLanguageSelectionSubWindow::OnNextEvent>(this), false);
    if (m_pConfirmButton)
        m_pConfirmButton->EnableEventHandler(
            ZrBind<&ZrGuiMainMenuLanguageSelectionSubWindow::OnConfirmButtonEvent>(this), false);
    m_pLeftButton = m_pRightButton = m_pConfirmButton = nullptr;
    m_pLabel = nullptr;
    m_kLanguages.clear();
    m_iSelected = m_iInitial = -1;
    ZrGuiMainMenuSubWindow::Shutdown();
}

void ZrGuiMainMenuLanguageSelectionSubWindow::OnMenuCompleted()
{
    if (m_bInGame)
        return;
    m_kLanguages = SplitLanguages(g_kAvailableLanguages);
    const ZrString8 current = CurrentLanguage();
    m_iSelected = -1;
    for (u32 i = 0; i < m_kLanguages.size(); ++i)
        if (m_kLanguages[i] == current) {
            m_iSelected = i32(i);
            break;
        }
    if (g_bLanguageAlreadyRequested)
        SetRequest(1);
    m_iInitial = m_iSelected;
    ShowLabel();
}

void ZrGuiMainMenuLanguageSelectionSubWindow::OnOpened()
{
    ZrGuiMainMenuSubWindow::OnOpened();
    if (!m_bInGame && g_bLanguageAlreadyRequested)
        SetRequest(1);
}

void ZrGuiMainMenuLanguageSelectionSubWindow::CollectSavedSettings(std::vector<ZrString8>& keys)
{
    keys.clear();
    keys.emplace_back("ZR_CORE_LANGUAGE");
    keys.emplace_back("ZR_GAME_LANGUAGE_SELECTION_ALREADY_REQUEST");
}

void ZrGuiMainMenuLanguageSelectionSubWindow::ShowLabel()
{
    if (!m_pLabel)
        return;
    // A language outside the list shows no label (it must not read outside the list).
    if (m_iSelected < 0 || m_iSelected >= i32(m_kLanguages.size())) {
        m_pLabel->SetText(ZrString16());
        return;
    }
    const std::string key = std::string("ZR_GUI_LANGUAGE_SELECTION_") + m_kLanguages[m_iSelected].CStr();
    m_pLabel->SetText(ZrMainMenuText(key.c_str()));
}

// From no selection, previous and next both start from the first code.
void ZrGuiMainMenuLanguageSelectionSubWindow::SelectPrevious()
{
    const i32 count = i32(m_kLanguages.size());
    if (count == 0)
        return;
    m_iSelected = m_iSelected < 0 ? 0 : (m_iSelected + count - 1) % count;
    ShowLabel();
}

void ZrGuiMainMenuLanguageSelectionSubWindow::SelectNext()
{
    const i32 count = i32(m_kLanguages.size());
    if (count == 0)
        return;
    m_iSelected = m_iSelected < 0 ? 0 : (m_iSelected + 1) % count;
    ShowLabel();
}

void ZrGuiMainMenuLanguageSelectionSubWindow::Confirm()
{
    const bool valid = m_iSelected >= 0 && m_iSelected < i32(m_kLanguages.size());
    if (valid && (m_iSelected != m_iInitial || !g_bLanguageAlreadyRequested)) {
        const ZrString8& code = m_kLanguages[m_iSelected];
        ZR_LOG_WARNING("%s", ("Changing language $ First run - " + std::string(code.CStr()) + "\n").c_str());
        if (!ZrSettings::SetStringValue("ZR_CORE_LANGUAGE", ZrSettings::RIGHTS_INSTALL, code))
            ZR_LOG_WARNING("%s", "Could not set language settings");
        if (!ZrSettings::SetBool("ZR_GAME_LANGUAGE_SELECTION_ALREADY_REQUEST", ZrSettings::RIGHTS_INSTALL, true))
            ZR_LOG_WARNING("%s", "Could not set language settings");
        m_kSettingsChanged.Invoke2Pointers(this, nullptr);
        ReloadLanguageTexts();
    }
    SetRequest(1);
}

void ZrGuiMainMenuLanguageSelectionSubWindow::ReloadLanguageTexts()
{
    if (!m_bInGame)
        RunInBackground(&m_kReloadJob);
}

void ZrGuiMainMenuLanguageSelectionSubWindow::Reload()
{
    if (ZrXmlDocManager* manager = ZrXmlDocManager::GetInstance()) {
        manager->GetFilter().AddStringCondition(ZrConstString16(u"language"), CurrentLanguage().CStr());
        manager->FlushCache();
    }
    // The shared texts, then the application's own (the new-career pages' texts stood in the first language).
    std::vector<std::u16string> folders = {s_kLanguageFolder};
    if (s_kLanguageFolder.empty())
        folders = {u"Settings/Language", std::u16string(u"Settings/") + GetApplicationName() + u"/Language"};
    for (const std::u16string& folder : folders)
        ZrSettingsLoader::LoadFolder(ZrPath(ZrString16(folder.c_str())), ZrSettings::RIGHTS_LANGUAGE, true);
    m_bReloaded.store(true);
}

bool ZrGuiMainMenuLanguageSelectionSubWindow::DeliverLanguageChanged()
{
    if (!m_bReloaded.exchange(false))
        return false;
    m_kLanguageChanged.Invoke2Pointers(this, nullptr);
    return true;
}

void ZrGuiMainMenuLanguageSelectionSubWindow::OnPreviousEvent(ZrGuiWidget*, i32)
{
    SelectPrevious();
}

void ZrGuiMainMenuLanguageSelectionSubWindow::OnNextEvent(ZrGuiWidget*, i32)
{
    SelectNext();
}

void ZrGuiMainMenuLanguageSelectionSubWindow::OnConfirmButtonEvent(ZrGuiWidget*, i32)
{
    Confirm();
}
