// ZrGuiMainMenu: the descriptor and the references the menu keeps.
#include "screens/club/ZrGuiMainMenu.h"

#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "io/ZrFileSystem.h"
#include "io/ZrSettingsFile.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "gui/ZrFlashManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrComponent.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "screens/frontend/ZrGuiMainMenuAudioSettingsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuBackgroundSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCommandSettingsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCreditsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeNameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeAddKitDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeColorSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeKitDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeKitPortionSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeLogoDetailsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizePlayersSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeTeamMainSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeUserNameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuGameSettingsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuLanguageSelectionSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuMatchOptionsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuQuitSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSettingsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuVideoPcSettingsSubWindow.h"

#include <algorithm>

namespace
{
// Read, not declared here: the language page declares it (false while it is not set).
bool IsLanguageSelectionEnabled()
{
    const char* key = "ZR_GAME_LANGUAGE_SELECTION_LANGUAGE_ENABLED";
    bool enabled = false;
    return ZrSettings::Find(key) && ZrSettings::GetType(key) == ZrSettings::TYPE_BOOL &&
           ZrSettings::GetBool(key, ZrSettings::RIGHTS_MASK, &enabled) && enabled;
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenu, "ZrGuiMainMenu", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenu, 6, nullptr)

ZR_SETTING_UCS2(g_strMainMenuMainGuiXml, "ZR_MAIN_MENU_MAIN_GUI_XML", ZrSettings::CATEGORY_TUNABLE,
                u"Flash/Gui/MainMenu/StartMainMenu.xml");
ZR_SETTING_UCS2(g_strMainMenuChildGuiXml, "ZR_MAIN_MENU_CHILD_GUI_XML", ZrSettings::CATEGORY_TUNABLE,
                u"Flash/Gui/KitEditor/KitEditor.xml");

ZrGuiMainMenu::ZrGuiMainMenu(EVariant variant) : m_eVariant(variant) {}

bool ZrGuiMainMenu::Initialise()
{
    // Without the Flash manager no movie exists (the menu keeps what it is handed); a window that cannot load leaves
    // the menu without windows: it logged why and never shows.
    if (m_eVariant == VARIANT_FRONT_END && m_kData.empty() && ZrFlashManager::Get() && LoadWindows()) {
        CreateSubWindows();
        InitializeSubWindows(m_pMainWindow, m_pChildWindow);
        CompleteSubWindows();
    }
    return true;
}

void ZrGuiMainMenu::CompleteSubWindows()
{
    for (u32 kind = 0; kind < SUB_WINDOW_COUNT; ++kind)
        if (m_apSubWindows[kind] && m_abSubscribed[kind])
            m_apSubWindows[kind]->OnMenuCompleted();
    ResetNewGameParameters();
}

bool ZrGuiMainMenu::LoadWindows()
{
    const ZrString16 files[2] = {ZrString16(g_strMainMenuMainGuiXml), ZrString16(g_strMainMenuChildGuiXml)};
    ZrGuiWidget* windows[2] = {};
    for (u32 i = 0; i < 2; ++i) {
        ZrRefPtr<ZrGuiMovie> movie = LoadGuiFile(ZrPath(files[i]));
        if (!movie) {
            ZR_LOG_ERROR("Unable to load %s\n", ZrToUtf8(files[i]).CStr());
            return false;
        }
        windows[i] = movie->GetWindow();
        if (!windows[i]) {
            ZR_LOG_ERROR("%s", i == 0 ? "Unable to find the main ZrGuiWindow\n" : "Unable to find the child ZrGuiWindow\n");
            return false;
        }
    }
    m_pMainWindow = windows[0];
    m_pChildWindow = windows[1];
    return true;
}

u32 ZrGuiMainMenu::CreateSubWindows()
{
    // The pages of the front end that exist; kinds without a class stay empty.
    using Factory = ZrGuiMainMenuSubWindow* (*)(ZrGuiMainMenu*);
    struct Row
    {
        u32 m_uKind;
        Factory m_pCreate;
    };
    static const Row FRONT_END[] = {
        {0, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuLanguageSelectionSubWindow(m, false); }},
        {1, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuBackgroundSubWindow(m); }},
        {2, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuLoadGameSubWindow(m); }},
        {4, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuTutorialSubWindow(m); }},
        {5, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuSettingsSubWindow(m); }},
        {7, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuAudioSettingsSubWindow(m); }},
        {8, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuVideoPcSettingsSubWindow(m); }},
        {9, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCommandSettingsSubWindow(m); }},
        {10, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuGameSettingsSubWindow(m); }},
        {11, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuMatchCameraSettingsSubWindow(m); }},
        {12, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCreditsSubWindow(m); }},
        {13, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuQuitSubWindow(m); }},
        {14, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeUserNameSubWindow(m); }},
        {15, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuSelectNationSubWindow(m); }},
        {16, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuSelectSquadSubWindow(m); }},
        {17, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow(m); }},
        {18, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeTeamMainSubWindow(m); }},
        {19, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeTeamNameSubWindow(m); }},
        {20, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow(m); }},
        {21, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeLogoDetailsSubWindow(m); }},
        {22, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizePlayersSubWindow(m); }},
        {23, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeKitTypeSubWindow(m); }},
        {24, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeKitPortionSubWindow(m); }},
        {25, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeAddKitDetailsSubWindow(m); }},
        {26, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeKitDetailsSubWindow(m); }},
        {27, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeColorSubWindow(m); }},
    };
    if (m_eVariant != VARIANT_FRONT_END)
        return 0;
    u32 created = 0;
    for (const Row& row : FRONT_END) {
        if (m_apSubWindows[row.m_uKind])
            continue;
        m_kOwnedSubWindows.emplace_back(row.m_pCreate(this));
        m_apSubWindows[row.m_uKind] = m_kOwnedSubWindows.back().get();
        ++created;
    }
    return created;
}

ZrGuiMainMenu::~ZrGuiMainMenu()
{
    if (!m_kOwnedSubWindows.empty())
        ShutdownSubWindows();
}

void ZrGuiMainMenu::SetOverlayCameraController(ZrCameraController* controller)
{
    m_kOverlayCameraController = controller;
}

void ZrGuiMainMenu::SetKitPlayer(ZrEntity* entity)
{
    m_kKitPlayer = entity;
}

void ZrGuiMainMenu::SetKitLogo(ZrEntity* entity)
{
    m_kKitLogo = entity;
}

void ZrGuiMainMenu::SetKitTransition(ZrEntity* entity)
{
    m_kKitTransition = entity;
}

void ZrGuiMainMenu::SetScreenTransition(ZrLevelComponent* transition)
{
    m_kScreenTransition = transition;
}

bool ZrGuiMainMenu::SetSubWindow(u32 kind, ZrGuiMainMenuSubWindow* page)
{
    if (kind >= SUB_WINDOW_COUNT) {
        ZR_LOG_ERROR("ZrGuiMainMenu::SetSubWindow: there is no page kind %u\n", kind);
        return false;
    }
    m_apSubWindows[kind] = page;
    return true;
}

void ZrGuiMainMenu::ResetNewGameParameters()
{
    m_kNewGameParameters.Reset();
    for (ZrGuiMainMenuSubWindow* page : m_apSubWindows)
        if (page)
            page->SetNewGameParameters(&m_kNewGameParameters);
}

u32 ZrGuiMainMenu::InitializeSubWindows(ZrGuiWidget* mainWindow, ZrGuiWidget* childWindow)
{
    u32 ready = 0;
    for (u32 kind = 0; kind < SUB_WINDOW_COUNT; ++kind) {
        ZrGuiMainMenuSubWindow* page = m_apSubWindows[kind];
        if (!page || m_abSubscribed[kind] || !page->Initialize(mainWindow, childWindow))
            continue;
        page->PostInitialize();
        page->m_kSettingsChanged.Add(ZrDelegate(this, &OnSubWindowSettingsChanged));
        if (auto* names = dynamic_cast<ZrGuiMainMenuCustomizeUserNameSubWindow*>(page)) {
            names->m_kOnNewGameAbandoned.Add(ZrDelegate(this, &OnNewGameAbandoned));
            names->m_kOnDatabaseSwitched.Add(ZrDelegate(this, &OnDatabaseSwitched));
        }
        if (auto* language = dynamic_cast<ZrGuiMainMenuLanguageSelectionSubWindow*>(page))
            language->m_kLanguageChanged.Add(ZrDelegate(this, &OnLanguageChanged));
        m_abSubscribed[kind] = true;
        ++ready;
    }
    return ready;
}

void ZrGuiMainMenu::ShutdownSubWindows()
{
    for (u32 kind = 0; kind < SUB_WINDOW_COUNT; ++kind) {
        ZrGuiMainMenuSubWindow* page = m_apSubWindows[kind];
        if (!page)
            continue;
        if (m_abSubscribed[kind]) {
            page->m_kSettingsChanged.Remove(ZrDelegate(this, &OnSubWindowSettingsChanged));
            if (auto* names = dynamic_cast<ZrGuiMainMenuCustomizeUserNameSubWindow*>(page)) {
                names->m_kOnNewGameAbandoned.Remove(ZrDelegate(this, &OnNewGameAbandoned));
                names->m_kOnDatabaseSwitched.Remove(ZrDelegate(this, &OnDatabaseSwitched));
            }
            if (auto* language = dynamic_cast<ZrGuiMainMenuLanguageSelectionSubWindow*>(page))
                language->m_kLanguageChanged.Remove(ZrDelegate(this, &OnLanguageChanged));
        }
        m_abSubscribed[kind] = false;
        page->SetNewGameParameters(nullptr);
        page->Shutdown();
    }
}

void ZrGuiMainMenu::OnSubWindowSettingsChanged(void* object, void*, void*)
{
    auto* menu = static_cast<ZrGuiMainMenu*>(object);
    menu->m_kSavedSettingKeys.clear();
    std::vector<ZrString8> keys;
    for (ZrGuiMainMenuSubWindow* page : menu->m_apSubWindows)
        if (page) {
            page->CollectSavedSettings(keys);
            menu->m_kSavedSettingKeys.insert(menu->m_kSavedSettingKeys.end(), keys.begin(), keys.end());
        }
    menu->SaveSettings();
}

ZrPath ZrGuiMainMenu::GetSettingsFilePath()
{
    ZrPath path = ZrFileSystem::GetUserSavesRoot();
    path.AppendText(u"Settings");
    path.EnsureTrailingSeparator();
    path.AppendText(u"AudioVideo.xml");
    return path;
}

bool ZrGuiMainMenu::SaveSettings()
{
    if (m_kSavedSettingKeys.empty())
        return false;
    ZrPath folder = ZrFileSystem::GetUserSavesRoot();
    folder.AppendText(u"Settings");
    ZrFileSystem::CreateDirectory(folder, true);
    // Pages may list the same key (the language): each is written once, in the pages' order.
    std::vector<ZrString8> keys;
    for (const ZrString8& key : m_kSavedSettingKeys) {
        bool seen = false;
        for (const ZrString8& kept : keys)
            seen = seen || kept == key;
        if (!seen)
            keys.push_back(key);
    }
    return ZrSettingsFile::WriteAtomically(GetSettingsFilePath(), keys);
}

// ---- serving the pages ----------------------------------------------------------------------------------------------

void ZrGuiMainMenu::OnLanguageChanged(void* object, void*, void*)
{
    static_cast<ZrGuiMainMenu*>(object)->m_bRefreshTexts = true;
}

namespace
{
void RefreshWidgetTexts(ZrGuiObject* object)
{
    if (!object)
        return;
    if (auto* button = ZrRttiKindCast<ZrGuiButton>(object))
        button->RefreshText();
    else if (auto* label = ZrRttiKindCast<ZrGuiLabel>(object))
        label->RefreshText();
    for (u32 i = 0; i < object->GetChildCount(); ++i)
        RefreshWidgetTexts(object->GetChild(i));
}
} // namespace

void ZrGuiMainMenu::RefreshTexts()
{
    RefreshWidgetTexts(m_pMainWindow);
    RefreshWidgetTexts(m_pChildWindow);
    for (ZrGuiMainMenuSubWindow* page : m_apSubWindows)
        if (page)
            page->RefreshTexts();
}

void ZrGuiMainMenu::Update()
{
    ZrGui2dInterface::Update();
    if (m_bRefreshTexts.exchange(false))
        RefreshTexts();
    if (m_uPendingSubWindow != NO_SUB_WINDOW)
        return;
    if (m_uCurrentSubWindow == NO_SUB_WINDOW) {
        const u32 first = IsLanguageSelectionEnabled() && m_apSubWindows[0] ? 0 : 1;
        if (!m_apSubWindows[first])
            return;
        m_uCurrentSubWindow = first;
        m_kHistory.assign(1, first);
        m_apSubWindows[first]->Open(0, false);
        return;
    }
    ZrGuiMainMenuSubWindow* page = GetSubWindow(m_uCurrentSubWindow);
    if (!page)
        return;
    ServeRequest(page->Update());
}

void ZrGuiMainMenu::ServeRequest(i32 request)
{
    using Page = ZrGuiMainMenuSubWindow;
    if (request == Page::REQUEST_NONE || request < 0 || static_cast<u32>(request) == m_uCurrentSubWindow)
        return;
    if (static_cast<u32>(request) < SUB_WINDOW_COUNT) {
        SwitchTo(static_cast<u32>(request));
        return;
    }
    switch (request) {
    case Page::REQUEST_QUIT_TO_DESKTOP: m_kQuitRequested.Invoke0(); return;
    case Page::REQUEST_QUIT_TO_MAIN_MENU: m_kMainMenuRequested.Invoke0(); return;
    case Page::REQUEST_START_NEW_GAME:
        m_kNewGameRequested.Invoke2Pointers(static_cast<ZrMainMenuNewGameParameters*>(&m_kNewGameParameters), nullptr);
        return;
    case Page::REQUEST_LOAD_GAME: {
        const auto* load = dynamic_cast<const ZrGuiMainMenuLoadGameSubWindow*>(GetSubWindow(2));
        const i32 slot = load ? load->GetSelectedSlot() : -1;
        if (slot < 0) {
            ZR_LOG_WARNING("ZrGuiMainMenu: a load was asked for without a chosen save\n");
            return;
        }
        m_kLoadGameRequested.Invoke(static_cast<u32>(slot));
        return;
    }
    case Page::REQUEST_BACK_TO_GAME:
        m_kResumeRequested.Invoke0();
        SwitchTo(Page::KIND_EMPTY);
        return;
    default: ZR_LOG_WARNING("ZrGuiMainMenu: request %d is not served\n", request); return;
    }
}

void ZrGuiMainMenu::SwitchTo(u32 kind)
{
    // Going back to a page already passed cuts the breadcrumbs back to it.
    auto found = std::find(m_kHistory.begin(), m_kHistory.end(), kind);
    if (found != m_kHistory.end())
        m_kHistory.erase(found + 1, m_kHistory.end());
    else
        m_kHistory.push_back(kind);
    ZrGuiMainMenuSubWindow* current = GetSubWindow(m_uCurrentSubWindow);
    if (!current || current->GetState() == ZrGuiMainMenuSubWindow::STATE_CLOSED) {
        m_uCurrentSubWindow = kind;
        if (ZrGuiMainMenuSubWindow* next = GetSubWindow(kind))
            next->Open(0, false);
        return;
    }
    m_uPendingSubWindow = kind;
    current->m_kClosed.Add(ZrDelegate(this, &OnSubWindowClosed));
    current->Close(0, false);
}

void ZrGuiMainMenu::OnSubWindowClosed(void* object, void* page, void*)
{
    auto* menu = static_cast<ZrGuiMainMenu*>(object);
    static_cast<ZrGuiMainMenuSubWindow*>(page)->m_kClosed.Remove(ZrDelegate(menu, &OnSubWindowClosed));
    const u32 kind = menu->m_uPendingSubWindow;
    menu->m_uPendingSubWindow = NO_SUB_WINDOW;
    menu->m_uCurrentSubWindow = kind;
    if (ZrGuiMainMenuSubWindow* next = menu->GetSubWindow(kind))
        next->Open(0, false);
}

void ZrGuiMainMenu::OnNewGameAbandoned(void* object, void*, void*)
{
    static_cast<ZrGuiMainMenu*>(object)->ResetNewGameParameters();
}

void ZrGuiMainMenu::OnDatabaseSwitched(void* object, void*, void*)
{
    for (ZrGuiMainMenuSubWindow* page : static_cast<ZrGuiMainMenu*>(object)->m_apSubWindows)
        if (page)
            page->OnDatabaseChanged();
}
