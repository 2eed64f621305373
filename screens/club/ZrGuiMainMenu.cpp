// ZrGuiMainMenu: the descriptor and the references the menu keeps.
#include "screens/club/ZrGuiMainMenu.h"

#include "app/ZrCameraController.h"
#include "app/ZrEntity.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "io/ZrFileSystem.h"
#include "io/ZrSettingsFile.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrComponent.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrGuiMainMenu, "ZrGuiMainMenu", ZrGui2dInterface, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrGuiMainMenu, 6, nullptr)

ZrGuiMainMenu::ZrGuiMainMenu(EVariant variant) : m_eVariant(variant) {}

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
