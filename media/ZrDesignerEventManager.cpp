// ZrDesignerEventManager: the categories, players and interface sounds of a program without a sound system.
#include "media/ZrDesignerEventManager.h"

#include "app/ZrObject.h"

ZrDesignerEventManager* ZrDesignerEventManager::s_pInstance = nullptr;

ZrDesignerEventManager::ZrDesignerEventManager()
{
    for (const char* name : {"master\\sfx", "master\\ambient", "master\\music"})
        m_kCategories.push_back(Category{ZrString8(name), false});
}

bool ZrDesignerEventManager::Create()
{
    if (!s_pInstance)
        s_pInstance = new ZrDesignerEventManager();
    return s_pInstance != nullptr;
}

void ZrDesignerEventManager::Destroy()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}

bool ZrDesignerEventManager::Initialize(i32, i32)
{
    m_bInitialized = true;
    return true;
}

void ZrDesignerEventManager::Shutdown()
{
    m_kGuiSounds = nullptr;
    m_kPlayers.clear();
    m_bInitialized = false;
}

void ZrDesignerEventManager::CleanupBetweenScreens()
{
    ++m_uCleanupCount;
    for (std::vector<ZrString8>& list : m_akScreenLists)
        list.clear();
}

void ZrDesignerEventManager::SetGuiSoundDefinitions(ZrObject* definitions)
{
    ++m_uGuiSoundLoads;
    m_kGuiSounds = definitions;
}

ZrDesignerEventManager::Category* ZrDesignerEventManager::FindCategory(const ZrStringBase8& name)
{
    for (Category& category : m_kCategories)
        if (category.m_strName == name)
            return &category;
    return nullptr;
}

ZrDesignerEventManager::Player* ZrDesignerEventManager::FindPlayer(const ZrStringBase8& name)
{
    for (Player& player : m_kPlayers)
        if (player.m_strName == name)
            return &player;
    m_kPlayers.push_back(Player{ZrString8(name), 0, 0, false});
    return &m_kPlayers.back();
}
