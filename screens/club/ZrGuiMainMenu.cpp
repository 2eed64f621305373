// ZrGuiMainMenu: the descriptor and the references the menu keeps.
#include "screens/club/ZrGuiMainMenu.h"

#include "app/ZrCamera.h"
#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLogger.h"
#include "core/ZrTaskWorkflow.h"
#include "core/ZrPath.h"
#include "io/ZrFileSystem.h"
#include "io/ZrSettingsFile.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiBreadcrumbLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiRegistrations.h"
#include "rtti/ZrEventsManager.h"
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
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeTeamMainSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuCustomizeUserNameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuGameSettingsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuLanguageSelectionSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuMatchOptionsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSaveGameSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuQuitSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSettingsSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuVideoPcSettingsSubWindow.h"
#include "screens/frontend/ZrMainMenuTexts.h"

#include <algorithm>
#include <string>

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

// The in-game menu's input contexts are the input manager's channels of these names.
void SetInputContext(const char* name, bool enabled)
{
    ZrInputManager* input = ZrInputManager::Instance();
    if (ZrInputChannel* channel = input ? input->FindChannelByName(ZrString8(name)) : nullptr)
        channel->SetEnabled(enabled);
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenu, "ZrGuiMainMenu", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenu, 6, nullptr)

ZR_SETTING_UCS2(g_strMainMenuMainGuiXml, "ZR_MAIN_MENU_MAIN_GUI_XML", ZrSettings::CATEGORY_TUNABLE,
                u"Flash/Gui/MainMenu/StartMainMenu.xml");
ZR_SETTING_UCS2(g_strMainMenuChildGuiXml, "ZR_MAIN_MENU_CHILD_GUI_XML", ZrSettings::CATEGORY_TUNABLE,
                u"Flash/Gui/KitEditor/KitEditor.xml");
// The user's area: the installation folder is read-only where the game is installed system-wide.
ZR_SETTING_UCS2(g_strMainMenuSettingsDestination, "ZR_MAIN_MENU_SETTINGS_DESTINATION", ZrSettings::CATEGORY_TUNABLE,
                u"user:/Settings/AudioVideo.xml");
ZR_SETTING_FLOAT(g_fKitEditorFirstFadeOutTime, "ZR_KIT_EDITOR_FIRST_FADE_OUT_TIME", ZrSettings::CATEGORY_TUNABLE, 2.0f);

bool ZrGuiMainMenu::s_bLoadsInGameMenus = true;

ZrGuiMainMenu::ZrGuiMainMenu(EVariant variant) : m_eVariant(variant) {}

bool ZrGuiMainMenu::Initialise()
{
    // Without the Flash manager no movie exists (the menu keeps what it is handed); a window that cannot load leaves
    // the menu without windows: it logged why and never shows. An in-game menu nobody can open stays without them
    // too: its two movies took about a twentieth of a headless season's processor time, loaded for every day.
    if (!m_kData.empty() || !ZrFlashManager::Get() || (m_eVariant != VARIANT_FRONT_END && !s_bLoadsInGameMenus))
        return true;
    SetStatus(ASYNCHRONOUS_LOADING);
    StartLoadJob(&m_kLoadJob);
    return true;
}

void ZrGuiMainMenu::LoadWindowsJob()
{
    m_bWindowsLoaded = LoadWindows();
    if (m_bWindowsLoaded) {
        CreateSubWindows();
        InitializeSubWindows(m_pMainWindow, m_pChildWindow);
        // Movies loaded while the menu reports itself loading come up hidden: they take the menu's visibility.
        for (ZrGuiMovie* movie : {GetMenuMovie(), GetChildMovie()})
            if (ZrFlashMovie* flash = movie ? movie->GetFlashMovie() : nullptr)
                flash->SetVisible(ZrGuiInterface::IsVisible());
    }
    SetStatus(LOADED);
}

void ZrGuiMainMenu::OnLoadJobEnded()
{
    if (m_bWindowsLoaded)
        CompleteSubWindows();
}

void ZrGuiMainMenu::CompleteSubWindows()
{
    // The pages the load made came after the menu manager handed its footballer, crest and overlay camera: without
    // them the team hub and the kit and crest pages showed nothing of the kit.
    HandKitEditorObjects();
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
    m_pBreadcrumbLabel =
        ZrRttiKindCast<ZrGuiBreadcrumbLabel>(m_pChildWindow->FindChildByName(ZrConstString8("breadcrumbLabel"), true));
    if (!m_pBreadcrumbLabel)
        ZR_LOG_WARNING("%s", "ZrGuiMainMenu: the child window has no breadcrumbLabel; the trail is not shown\n");
    else
        m_pBreadcrumbLabel->SetVisible(false);
    return true;
}

u32 ZrGuiMainMenu::CreateSubWindows()
{
    // The pages each variant has; kinds without a class stay empty.
    using Factory = ZrGuiMainMenuSubWindow* (*)(ZrGuiMainMenu*);
    // The variants that have each page: bits of 1 << variant.
    constexpr u32 FRONT = 1u << VARIANT_FRONT_END, GROUNDS = 1u << VARIANT_CLUB_GROUNDS, MATCH = 1u << VARIANT_MATCH,
                  ALL = FRONT | GROUNDS | MATCH;
    struct Row
    {
        u32 m_uKind;
        u32 m_uVariants;
        Factory m_pCreate;
    };
    static const Row PAGES[] = {
        {0, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuLanguageSelectionSubWindow(m, m->GetVariant() != VARIANT_FRONT_END); }},
        {1, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuBackgroundSubWindow(m); }},
        {2, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuLoadGameSubWindow(m); }},
        {3, GROUNDS | MATCH, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuSaveGameSubWindow(m); }},
        {4, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuTutorialSubWindow(m); }},
        {5, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuSettingsSubWindow(m); }},
        {6, MATCH, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuMatchOptionsSubWindow(m); }},
        {7, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuAudioSettingsSubWindow(m); }},
        {8, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuVideoPcSettingsSubWindow(m); }},
        {9, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCommandSettingsSubWindow(m); }},
        {10, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuGameSettingsSubWindow(m); }},
        {11, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuMatchCameraSettingsSubWindow(m); }},
        {12, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCreditsSubWindow(m); }},
        {13, ALL, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuQuitSubWindow(m); }},
        {14, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeUserNameSubWindow(m); }},
        {15, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuSelectNationSubWindow(m); }},
        {16, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuSelectSquadSubWindow(m); }},
        {17, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuConfirmOrCustomizeTeamSubWindow(m); }},
        {18, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeTeamMainSubWindow(m); }},
        {19, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeTeamNameSubWindow(m); }},
        {20, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeAddLogoDetailsSubWindow(m); }},
        {21, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeLogoDetailsSubWindow(m); }},
        {22, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizePlayersSubWindow(m); }},
        {23, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeKitTypeSubWindow(m); }},
        {24, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeKitPortionSubWindow(m); }},
        {25, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeAddKitDetailsSubWindow(m); }},
        {26, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeKitDetailsSubWindow(m); }},
        {27, FRONT, [](ZrGuiMainMenu* m) -> ZrGuiMainMenuSubWindow* { return new ZrGuiMainMenuCustomizeColorSubWindow(m); }},
    };
    u32 created = 0;
    for (const Row& row : PAGES) {
        if (m_apSubWindows[row.m_uKind] || !(row.m_uVariants & (1u << m_eVariant)))
            continue;
        m_kOwnedSubWindows.emplace_back(row.m_pCreate(this));
        m_apSubWindows[row.m_uKind] = m_kOwnedSubWindows.back().get();
        ++created;
    }
    return created;
}

ZrGuiMainMenu::~ZrGuiMainMenu()
{
    WaitLoadJob();
    if (!m_kOwnedSubWindows.empty())
        ShutdownSubWindows();
}

void ZrGuiMainMenu::SetOverlayCameraController(ZrCameraController* controller)
{
    m_kOverlayCameraController = controller;
    HandKitEditorObjects();
}

void ZrGuiMainMenu::SetKitPlayer(ZrEntity* entity)
{
    m_kKitPlayer = entity;
    HandKitEditorObjects();
}

void ZrGuiMainMenu::SetKitLogo(ZrEntity* entity)
{
    m_kKitLogo = entity;
    HandKitEditorObjects();
}

void ZrGuiMainMenu::HandKitEditorObjects()
{
    for (ZrGuiMainMenuSubWindow* page : m_apSubWindows)
        HandKitEditorObjects(page);
}

void ZrGuiMainMenu::HandKitEditorObjects(ZrGuiMainMenuSubWindow* page) const
{
    // The kit and crest pages show and edit the footballer and the crest through these: kept by the menu alone,
    // the pages edited nothing a person saw.
    if (!page)
        return;
    // The camera first: an open page frames its entities through it, and the menu manager frees the old camera
    // before it hands the nulls (a quit from an open kit page crashed on the freed controller).
    page->SetCameraController(m_kOverlayCameraController.Get());
    page->SetKitEditorPlayerEntity(ZrRttiKindCast<ZrKitEditorPlayerEntity>(m_kKitPlayer.Get()));
    page->SetKitEditorLogoEntity(ZrRttiKindCast<ZrKitEditorLogoEntity>(m_kKitLogo.Get()));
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
    if (m_kKitPlayer || m_kKitLogo || m_kOverlayCameraController)
        HandKitEditorObjects(page);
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
        // A page's background job may still be raising its lists on a worker (the language page's reload).
        if (ZrTaskWorkflow* background = page->GetBackgroundWorkflow())
            background->Wait();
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

bool ZrGuiMainMenu::ResolveSettingsDestination(const ZrStringBase16& destination, ZrPath& out)
{
    out = ZrPath::Invalid();
    const std::u16string text(destination.CStr(), destination.Length());
    const size_t colon = text.find(u':');
    const std::u16string drive = colon == std::u16string::npos ? std::u16string() : text.substr(0, colon);
    // Any ".." part is refused outright: the destination names a file, never a climb.
    bool climbs = false;
    for (size_t start = colon == std::u16string::npos ? 0 : colon + 1; start <= text.size();) {
        size_t end = text.find_first_of(u"/\\", start);
        if (end == std::u16string::npos)
            end = text.size();
        climbs = climbs || text.compare(start, end - start, u"..") == 0;
        start = end + 1;
    }
    size_t rest = colon == std::u16string::npos ? 0 : colon + 1;
    while (rest < text.size() && (text[rest] == u'/' || text[rest] == u'\\'))
        ++rest;
    const bool known = drive == u"user" || drive == u"installation";
    if (!known || climbs || rest >= text.size()) {
        ZR_LOG_ERROR("ZrGuiMainMenu: the settings destination %s is refused (a file on user: or installation:, "
                     "without ..); the settings stay in memory\n",
                     ZrToUtf8(ZrString16(destination)).CStr());
        return false;
    }
    if (drive == u"installation") {
        if (ZrFileSystem::GetAbsolutePath(ZrPath(ZrString16(destination)), out))
            return true;
        ZR_LOG_ERROR("ZrGuiMainMenu: the settings destination %s has no folder\n", ZrToUtf8(ZrString16(destination)).CStr());
        return false;
    }
    out = ZrFileSystem::GetUserSavesRoot();
    if (out.IsValid())
        out.AppendText(ZrString16(text.c_str() + rest));
    if (!out.IsValid()) {
        ZR_LOG_ERROR("ZrGuiMainMenu: the settings destination %s has no folder\n", ZrToUtf8(ZrString16(destination)).CStr());
        return false;
    }
    return true;
}

ZrPath ZrGuiMainMenu::GetSettingsFilePath()
{
    ZrPath path;
    return ResolveSettingsDestination(ZrString16(g_strMainMenuSettingsDestination), path) ? path : ZrPath::Invalid();
}

bool ZrGuiMainMenu::SaveSettings()
{
    if (m_kSavedSettingKeys.empty())
        return false;
    ZrPath path;
    if (!ResolveSettingsDestination(ZrString16(g_strMainMenuSettingsDestination), path))
        return false;
    // The writer refuses any other place too; this keeps a folder from being made there first.
    if (!ZrSettingsFile::IsInUserFolder(path)) {
        ZR_LOG_ERROR("Unable to save settings in %s: it lies outside the user's folder\n", ZrToUtf8(path).CStr());
        return false;
    }
    const ZrPath folder = path.GetDirectory();
    if (!ZrFileSystem::CreateDirectory(folder, true)) {
        ZR_LOG_ERROR("Unable to create settings folder %s\n", ZrToUtf8(folder).CStr());
        return false;
    }
    // Pages may list the same key (the language): each is written once, in the pages' order.
    std::vector<ZrString8> keys;
    for (const ZrString8& key : m_kSavedSettingKeys) {
        bool seen = false;
        for (const ZrString8& kept : keys)
            seen = seen || kept == key;
        if (!seen)
            keys.push_back(key);
    }
    return ZrSettingsFile::WriteAtomically(path, keys);
}

//-----------------------------------------------------------------------------
// serving the pages
//-----------------------------------------------------------------------------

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
    // The movies' own texts, and the trail in the new language.
    for (ZrGuiObject* window : {static_cast<ZrGuiObject*>(m_pMainWindow), static_cast<ZrGuiObject*>(m_pChildWindow)})
        if (ZrGuiMovie* movie = window ? window->GetMovie() : nullptr)
            if (ZrFlashMovie* flash = movie->GetFlashMovie())
                flash->RefreshKeyTexts();
    ShowHistoryBreadcrumbs();
    for (ZrGuiMainMenuSubWindow* page : m_apSubWindows)
        if (page)
            page->RefreshTexts();
}

void ZrGuiMainMenu::Update()
{
    UpdatePages();
    // The page and its state follow the navigation: the grounds' menu key read page 1, shown and idle, on every page,
    // so Escape on a page closed the whole menu along with the page's own Back.
    const ZrGuiMainMenuSubWindow* page = GetSubWindow(m_uCurrentSubWindow);
    m_uCurrentPage = m_uCurrentSubWindow;
    m_uPageState = m_uPendingSubWindow == NO_SUB_WINDOW && m_iRequest == ZrGuiMainMenuSubWindow::REQUEST_NONE && page &&
                           page->GetState() == ZrGuiMainMenuSubWindow::STATE_OPEN
                       ? 1
                       : 0;
}

void ZrGuiMainMenu::UpdatePages()
{
    ZrGui2dInterface::Update();
    // The language page's reload ends on a worker; its event reaches the menu here, on the main thread.
    if (auto* language = dynamic_cast<ZrGuiMainMenuLanguageSelectionSubWindow*>(m_apSubWindows[0]))
        language->DeliverLanguageChanged();
    if (m_bRefreshTexts.exchange(false))
        RefreshTexts();
    if (m_iRequest != ZrGuiMainMenuSubWindow::REQUEST_NONE) {
        ServePendingRequest();
        return;
    }
    if (m_uPendingSubWindow != NO_SUB_WINDOW)
        return;
    if (m_uCurrentSubWindow == NO_SUB_WINDOW) {
        // Only the front end asks for the language; the in-game menus start at the background page.
        const bool language = m_eVariant == VARIANT_FRONT_END && IsLanguageSelectionEnabled() && m_apSubWindows[0];
        const u32 first = language ? 0 : 1;
        if (!m_apSubWindows[first])
            return;
        SwitchTo(first, false);
        return;
    }
    ZrGuiMainMenuSubWindow* page = GetSubWindow(m_uCurrentSubWindow);
    if (!page) {
        // After a resume the menu rests on the empty kind; shown again it starts at the background page.
        if (IsVisible() && m_apSubWindows[1])
            SwitchTo(1, false);
        return;
    }
    ServeRequest(page->Update());
}

void ZrGuiMainMenu::ServeRequest(i32 request)
{
    using Page = ZrGuiMainMenuSubWindow;
    if (request == Page::REQUEST_NONE || request < 0 || static_cast<u32>(request) == m_uCurrentSubWindow)
        return;
    if (static_cast<u32>(request) < SUB_WINDOW_COUNT) {
        SwitchTo(static_cast<u32>(request), true);
        return;
    }
    if (request < Page::REQUEST_QUIT_TO_DESKTOP || request > Page::REQUEST_BACK_TO_GAME) {
        ZR_LOG_WARNING("ZrGuiMainMenu: request %d is not served\n", request);
        return;
    }
    if (m_iRequest != Page::REQUEST_NONE)
        return;
    if (request == Page::REQUEST_LOAD_GAME) {
        // Checked before the fade: a load without a save would leave the screen covered for nothing.
        const auto* load = dynamic_cast<const ZrGuiMainMenuLoadGameSubWindow*>(GetSubWindow(2));
        if (!load || load->GetSelectedSlot() < 0) {
            ZR_LOG_WARNING("%s", "ZrGuiMainMenu: a load was asked for without a chosen save\n");
            return;
        }
    }
    m_iRequest = request;
    m_bRequestFadeStarted = false;
    ServePendingRequest();
}

ZrScreenTransitionLevelComponent* ZrGuiMainMenu::FindFade() const
{
    if (auto* held = ZrRttiKindCast<ZrScreenTransitionLevelComponent>(m_kScreenTransition.Get()))
        return held;
    return ZrScreenTransitionLevelComponent::FindInLevel(m_pLevel);
}

void ZrGuiMainMenu::ServePendingRequest()
{
    using Page = ZrGuiMainMenuSubWindow;
    if (m_iRequest == Page::REQUEST_RESERVED || m_iRequest == Page::REQUEST_NONE)
        return;
    ZrScreenTransitionLevelComponent* fade = FindFade();
    // A fade already running (the front end uncovering its background) ends first: starting ours would cut it.
    if (fade && fade->IsFading())
        return;
    if (fade && m_iRequest != Page::REQUEST_BACK_TO_GAME && !m_bRequestFadeStarted) {
        m_bRequestFadeStarted = true;
        const bool covered = fade->GetState() == ZrScreenTransitionLevelComponent::STATE_FINISHED &&
                             fade->GetDirection() == ZrScreenTransitionLevelComponent::FADE_OUT;
        if (!covered) {
            fade->SetFadeTime(g_fKitEditorFirstFadeOutTime * 1000.0f);
            fade->StartFade(ZrScreenTransitionLevelComponent::FADE_OUT);
            if (fade->IsFading())
                return;
        }
    }
    const i32 request = m_iRequest;
    m_iRequest = Page::REQUEST_RESERVED;
    switch (request) {
    case Page::REQUEST_QUIT_TO_DESKTOP: m_kQuitRequested.Invoke0(); return;
    case Page::REQUEST_QUIT_TO_MAIN_MENU: m_kMainMenuRequested.Invoke0(); return;
    case Page::REQUEST_START_NEW_GAME:
        m_kNewGameRequested.Invoke2Pointers(static_cast<ZrMainMenuNewGameParameters*>(&m_kNewGameParameters), nullptr);
        return;
    case Page::REQUEST_LOAD_GAME: {
        const auto* load = dynamic_cast<const ZrGuiMainMenuLoadGameSubWindow*>(GetSubWindow(2));
        const i32 slot = load ? load->GetSelectedSlot() : -1;
        if (slot >= 0)
            m_kLoadGameRequested.Invoke(static_cast<u32>(slot));
        else
            ZR_LOG_WARNING("%s", "ZrGuiMainMenu: the chosen save was lost during the fade\n");
        return;
    }
    default:
        // Resume: the menu goes on serving once it shows again.
        m_iRequest = Page::REQUEST_NONE;
        m_kResumeRequested.Invoke0();
        SwitchTo(Page::KIND_EMPTY, false);
        return;
    }
}

void ZrGuiMainMenu::SwitchTo(u32 kind, bool answered)
{
    UpdateBreadcrumbs(kind, answered);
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

void ZrGuiMainMenu::UpdateBreadcrumbs(u32 kind, bool answered)
{
    if (answered && kind != 1) {
        // Each kind has its own page class, so the kind stands for the class (several pages share an RTTI record).
        auto found = std::find(m_kHistory.begin(), m_kHistory.end(), kind);
        if (found != m_kHistory.end())
            m_kHistory.erase(found + 1, m_kHistory.end());
        else
            m_kHistory.push_back(kind);
    } else {
        m_kHistory.assign(1, kind);
    }
    ShowHistoryBreadcrumbs();
}

void ZrGuiMainMenu::ShowHistoryBreadcrumbs()
{
    std::vector<ZrString16> texts;
    for (u32 entry : m_kHistory) {
        const char* name = ZrGuiMainMenuSubWindow::GetSubWindowName(entry);
        if (!name)
            continue;
        const std::string key = std::string("ZR_MAIN_MENU_BREADCRUMB_") + name;
        ZrString16 text = ZrMainMenuText(key.c_str());
        if (text.Length() > 0)
            texts.push_back(text);
    }
    ShowBreadcrumbs(texts);
}

void ZrGuiMainMenu::ShowBreadcrumbs(const std::vector<ZrString16>& texts)
{
    // Entries that stay the same are left as the label drew them.
    size_t kept = 0;
    while (kept < m_kBreadcrumbs.size() && kept < texts.size() && m_kBreadcrumbs[kept] == texts[kept])
        ++kept;
    if (m_pBreadcrumbLabel) {
        for (size_t i = m_kBreadcrumbs.size(); i > kept; --i)
            m_pBreadcrumbLabel->PopCrumb();
        for (size_t i = kept; i < texts.size(); ++i)
            m_pBreadcrumbLabel->PushCrumb(texts[i]);
        m_pBreadcrumbLabel->SetVisible(!texts.empty());
    }
    m_kBreadcrumbs = texts;
}

//-----------------------------------------------------------------------------
// the in-game menu over the level
//-----------------------------------------------------------------------------

void ZrGuiMainMenu::SetVisible(bool visible)
{
    if (visible == IsVisible())
        return;
    ZrGui2dInterface::SetVisible(visible);
    if (m_eVariant == VARIANT_FRONT_END)
        return;
    if (visible)
        FreezeGame();
    else
        ThawGame();
    ZrGuiManager* gui = ZrGuiManager::Get();
    if (!m_pLevel || !gui)
        return;
    // Only a menu that made itself modal takes it back (its owner hides it once at creation).
    if (visible && !m_bMadeModal) {
        gui->SetModal(this, true);
        m_bMadeModal = true;
    } else if (!visible && m_bMadeModal) {
        gui->SetModal(this, false);
        m_bMadeModal = false;
    }
}

void ZrGuiMainMenu::OnClose()
{
    ZrGui2dInterface::OnClose();
    ThawGame();
    m_bMadeModal = false;
}

void ZrGuiMainMenu::FreezeGame()
{
    if (!m_pLevel || IsGameFrozen())
        return;
    if (ZrCamera* camera = m_pLevel->GetActiveCamera()) {
        // The match's menu with its options page keeps the match camera's controller.
        if (!GetSubWindow(6)) {
            const EnFrustum lens = camera->GetFrustum();
            m_kSavedCameraController = camera->GetActiveController();
            camera->SetActiveController(nullptr);
            camera->SetFrustum(lens);
        }
        camera->SetRunning(false);
        m_kFrozenCamera = camera;
    }
    for (const char* context : {"DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT", "CAMERA"})
        SetInputContext(context, false);
    m_bContextsRemoved = true;
    if (ZrEventsManager* events = ZrEventsManager::Instance())
        if (!events->PostMessage(ZrEventMessage(&g_kEventGuiResetHintText, nullptr)))
            ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}

void ZrGuiMainMenu::ThawGame()
{
    if (ZrCamera* camera = m_kFrozenCamera.Get()) {
        if (m_kSavedCameraController)
            camera->SetActiveController(m_kSavedCameraController.Get());
        camera->SetRunning(true);
    }
    m_kSavedCameraController = nullptr;
    m_kFrozenCamera = nullptr;
    if (m_bContextsRemoved)
        for (const char* context : {"DRAG_AND_DROP", "INTERFACE_OBJECT_CONTEXT", "CAMERA"})
            SetInputContext(context, true);
    m_bContextsRemoved = false;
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
