// ZrGuiMainMenu: the descriptor and the references the menu keeps.
#include "screens/club/ZrGuiMainMenu.h"

#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "gui/ZrFlashManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrComponent.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenu, "ZrGuiMainMenu", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenu, 6, nullptr)

// The button column's texts, which the language files translate.
ZR_SETTING_UCS2(g_strMainMenuNewGameText, "ZR_GUI_MAIN_MENU_NEW_GAME", ZrSettings::CATEGORY_LOCALISED, u"New game");
ZR_SETTING_UCS2(g_strMainMenuLoadGameText, "ZR_GUI_MAIN_MENU_LOAD_GAME", ZrSettings::CATEGORY_LOCALISED, u"Load game");
ZR_SETTING_UCS2(g_strMainMenuSettingsText, "ZR_GUI_MAIN_MENU_SETTINGS", ZrSettings::CATEGORY_LOCALISED, u"Settings");
ZR_SETTING_UCS2(g_strMainMenuQuitText, "ZR_GUI_MAIN_MENU_QUIT", ZrSettings::CATEGORY_LOCALISED, u"Quit");
ZR_SETTING_UCS2(g_strMainMenuMainGuiXml, "ZR_MAIN_MENU_MAIN_GUI_XML", ZrSettings::CATEGORY_TUNABLE,
                u"Flash/Gui/MainMenu/StartMainMenu.xml");

ZrGuiMainMenu::ZrGuiMainMenu(EVariant variant) : m_eVariant(variant) {}

bool ZrGuiMainMenu::Initialise()
{
    // Without the Flash manager no movie exists (the menu keeps what it is handed); a window that cannot load leaves
    // the menu without windows: it logged why and never shows.
    if (m_eVariant == VARIANT_FRONT_END && m_kData.empty() && ZrFlashManager::Get())
        LoadGuiFile(ZrPath(ZrString16(g_strMainMenuMainGuiXml)));
    return true;
}

ZrGuiMainMenu::~ZrGuiMainMenu() = default;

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
        if (m_abSubscribed[kind])
            page->m_kSettingsChanged.Remove(ZrDelegate(this, &OnSubWindowSettingsChanged));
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
}
