// ZrDesignerEventProject: the project wrapper with its top-level groups and the group-path lookup.
#include "media/audio/ZrDesignerEventProject.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEventGroup.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventProject, "ZrDesignerEventProject", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventProject, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

ZrDesignerEventProject::ZrDesignerEventProject(ZrSound::EventProject* project, const ZrStringBase8& name)
    : m_pProject(project), m_strName(name)
{
    i32 count = 0;
    if (!m_pProject || m_pProject->getNumGroups(&count) != 0)
        return;
    for (i32 i = 0; i < count; ++i) {
        ZrSound::EventGroup* group = nullptr;
        char* groupName = nullptr;
        if (m_pProject->getGroupByIndex(i, false, &group) != 0 || group->getInfo(nullptr, &groupName) != 0)
            continue;
        const u32 key = ZrLabel8(groupName).m_uValue;
        if (!m_kGroups.count(key))
            m_kGroups[key] = new ZrDesignerEventGroup(ZrConstString8(groupName), group, this);
    }
}

ZrDesignerEventProject::~ZrDesignerEventProject()
{
    m_kGroups.clear();
    if (m_pProject) {
        m_pProject->setUserData(nullptr);
        m_pProject->release();
        m_pProject = nullptr;
    }
}

ZrDesignerEventGroup* ZrDesignerEventProject::GetGroup(const ZrStringBase8& path)
{
    u32 split = path.Length();
    for (u32 i = 0; i + 1 < path.Length(); ++i)
        if (path[i] == '\\') {
            split = i;
            break;
        }
    u32 headLength = split;
    if (split == path.Length() && path.Length() > 0 && path[path.Length() - 1] == '\\')
        headLength = path.Length() - 1;
    const ZrString8 head(path.CStr(), headLength);
    const u32 key = ZrLabel8(head).m_uValue;
    auto it = m_kGroups.find(key);
    if (it == m_kGroups.end()) {
        ZrSound::EventGroup* group = nullptr;
        if (!m_pProject || m_pProject->getGroup(head.CStr(), false, &group) != 0 || !group) {
            ZR_LOG_ERROR("Event Group does not exist : %s\n", head.CStr());
            return nullptr;
        }
        it = m_kGroups.emplace(key, ZrRefPtr<ZrDesignerEventGroup>(new ZrDesignerEventGroup(head, group, this))).first;
    }
    if (split == path.Length())
        return it->second.Get();
    return it->second->GetGroup(ZrString8(path.CStr() + split + 1, path.Length() - split - 1));
}

ZrDesignerEvent* ZrDesignerEventProject::GetEvent(const ZrStringBase8& groupPath, const ZrStringBase8& eventName)
{
    ZrDesignerEventGroup* group = GetGroup(groupPath);
    return group ? group->GetEvent(eventName) : nullptr;
}

void ZrDesignerEventProject::StopAllEvents()
{
    if (m_pProject)
        m_pProject->stopAllEvents(true);
}

void ZrDesignerEventProject::ResetGroups()
{
    for (auto& group : m_kGroups)
        group.second->ReleaseNamedInstances();
}
