// ZrDesignerEventManager: the categories, players and interface sounds of a program without a sound system.
#include "media/ZrDesignerEventManager.h"

#include "app/ZrObject.h"

#include <cstring>

ZrDesignerEventManager* ZrDesignerEventManager::s_pInstance = nullptr;

ZrDesignerEventManager::ZrDesignerEventManager()
{
    for (const char* name : {"master\\sfx", "master\\ambient", "master\\music", "master\\tutorial"})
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
    m_kProjects.clear();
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

ZrDesignerEventManager::Player* ZrDesignerEventManager::FindPlayerByLabel(ZrLabel8 label)
{
    for (Player& player : m_kPlayers)
        if (ZrLabel8(player.m_strName) == label)
            return &player;
    return nullptr;
}

ZrDesignerEventManager::EventGroup* ZrDesignerEventManager::Project::FindGroup(const ZrStringBase8& name)
{
    for (EventGroup& group : m_kGroups)
        if (group.m_strName == name)
            return &group;
    m_kGroups.push_back(EventGroup{ZrString8(name), {}, 0});
    return &m_kGroups.back();
}

void ZrDesignerEventManager::Project::StopAllEvents()
{
    ++m_uStopAllCount;
    for (EventGroup& group : m_kGroups)
        ++group.m_uStopCount;
}

bool ZrDesignerEventManager::LoadProject(const ZrStringBase8& path)
{
    if (path.IsEmpty())
        return false;
    const char* text = path.CStr();
    const char* base = text;
    for (const char* p = text; *p; ++p)
        if (*p == '\\' || *p == '/')
            base = p + 1;
    ZrString8 name(base);
    const u32 length = name.Length();
    if (length > 4 && std::strcmp(name.CStr() + length - 4, ".fev") == 0)
        name = ZrString8(base, length - 4);
    UnloadProject(name);
    auto project = std::make_unique<Project>();
    project->m_strName = name;
    project->m_strPath = ZrString8(path);
    m_kProjects.push_back(std::move(project));
    return true;
}

bool ZrDesignerEventManager::UnloadProject(const ZrStringBase8& name)
{
    for (auto it = m_kProjects.begin(); it != m_kProjects.end(); ++it) {
        if ((*it)->m_strName == name) {
            m_kProjects.erase(it);
            return true;
        }
    }
    return false;
}

ZrDesignerEventManager::Project* ZrDesignerEventManager::FindProject(const ZrStringBase8& name)
{
    for (auto& project : m_kProjects)
        if (project->m_strName == name)
            return project.get();
    return nullptr;
}
