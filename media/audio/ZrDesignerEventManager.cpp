// ZrDesignerEventManager: the categories, players and interface sounds of a program without a sound system.
#include "media/audio/ZrDesignerEventManager.h"

#include "app/ZrObject.h"
#include "core/ZrLogger.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "rtti/ZrRttiClass.h"

#include <cstring>

ZrDesignerEventManager* ZrDesignerEventManager::s_pInstance = nullptr;

ZrDesignerEventManager::ZrDesignerEventManager()
{
    for (const char* name : {"master\\sfx", "master\\ambient", "master\\music", "master\\tutorial"})
        m_kCategories.push_back(ZrDesignerEventCategory(name));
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
    m_kRootConfigurator = nullptr;
    m_kProjects.clear();
    m_bInitialized = false;
}

void ZrDesignerEventManager::Update()
{
    ++m_uUpdateCount;
    if (m_kRootConfigurator)
        m_kRootConfigurator->Update();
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
    if (definitions &&
        ZrRttiClass::IsKindOf(definitions->GetRtti(), ZrDesignerEventComplexPlayerConfigurator::GetStaticRtti()))
        SetPlayerConfigurator(static_cast<ZrDesignerEventComplexPlayerConfigurator*>(definitions));
}

void ZrDesignerEventManager::SetPlayerConfigurator(ZrDesignerEventComplexPlayerConfigurator* configurator)
{
    m_kRootConfigurator = configurator;
}

ZrDesignerEventSimplePlayer* ZrDesignerEventManager::GetRootPlayer(const ZrStringBase8& name) const
{
    return m_kRootConfigurator ? m_kRootConfigurator->GetPlayer(name) : nullptr;
}

ZrDesignerEventCategory* ZrDesignerEventManager::FindCategory(const ZrStringBase8& name)
{
    for (ZrDesignerEventCategory& category : m_kCategories)
        if (category.m_strName == name)
            return &category;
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

ZrDesignerEventManager::Project* ZrDesignerEventManager::GetProject(const ZrStringBase8& name)
{
    if (Project* project = FindProject(name))
        return project;
    ZrString8 file(name);
    file.Append(".fev");
    if (!name.IsEmpty() && LoadProject(file))
        return FindProject(name);
    ZR_LOG_ERROR("Event project does not exist : %s\n", ZrString8(name).CStr());
    return nullptr;
}
