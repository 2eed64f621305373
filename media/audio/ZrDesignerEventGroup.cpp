// ZrDesignerEventGroup: a group opens its child groups and events at once; lookups by name and path; the bank record,
// the channel-group holder and the classes without behaviour.
#include "media/audio/ZrDesignerEventGroup.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEvent.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventGroup, "ZrDesignerEventGroup", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventGroup, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventFSB, "ZrDesignerEventFSB", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventFSB, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerChannelGroup, "ZrDesignerChannelGroup", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerChannelGroup, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventQueue, "ZrDesignerEventQueue", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventQueue, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventQueueEntry, "ZrDesignerEventQueueEntry", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventQueueEntry, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventMusic, "ZrDesignerEventMusic", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventMusic, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventMusicCue, "ZrDesignerEventMusicCue", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventMusicCue, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventMusicCuePrompt, "ZrDesignerEventMusicCuePrompt", ZrRefObject,
                             RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventMusicCuePrompt, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventMusicParameter, "ZrDesignerEventMusicParameter", ZrRefObject,
                             RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventMusicParameter, 0, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrAttached3DAttributes, "ZrAttached3DAttributes", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrAttached3DAttributes, 0, nullptr)

ZrDesignerEventGroup::ZrDesignerEventGroup(const ZrStringBase8& name, ZrSound::EventGroup* group, void* parent)
    : m_pGroup(group), m_pParent(parent), m_strName(name)
{
    i32 count = 0;
    if (m_pGroup && m_pGroup->getNumGroups(&count) == 0) {
        for (i32 i = 0; i < count; ++i) {
            ZrSound::EventGroup* child = nullptr;
            char* childName = nullptr;
            if (m_pGroup->getGroupByIndex(i, false, &child) != 0 || child->getInfo(nullptr, &childName) != 0)
                continue;
            const u32 key = ZrLabel8(childName).m_uValue;
            if (!m_kGroups.count(key))
                m_kGroups[key] = new ZrDesignerEventGroup(ZrConstString8(childName), child, this);
        }
    }
    if (m_pGroup && m_pGroup->getNumEvents(&count) == 0) {
        for (i32 i = 0; i < count; ++i) {
            ZrSound::Event* handle = nullptr;
            char* eventName = nullptr;
            if (m_pGroup->getEventByIndex(i, ZrSound::EVENT_INFOONLY, &handle) != 0 ||
                handle->getInfo(nullptr, &eventName, nullptr) != 0)
                continue;
            const u32 key = ZrLabel8(eventName).m_uValue;
            if (!m_kEvents.count(key))
                m_kEvents[key] = new ZrDesignerEvent(ZrConstString8(eventName), this, handle);
        }
    }
}

ZrDesignerEventGroup::~ZrDesignerEventGroup()
{
    m_kGroups.clear();
    m_kEvents.clear();
    if (m_pGroup) {
        m_pGroup->setUserData(nullptr);
        m_pGroup->freeEventData(nullptr, false);
    }
}

ZrDesignerEvent* ZrDesignerEventGroup::GetEvent(const ZrStringBase8& name)
{
    const u32 key = ZrLabel8(name).m_uValue;
    if (auto it = m_kEvents.find(key); it != m_kEvents.end())
        return it->second.Get();
    const ZrString8 text(name);
    ZrSound::Event* handle = nullptr;
    if (!m_pGroup || m_pGroup->getEvent(text.CStr(), ZrSound::EVENT_DEFAULT, &handle) != 0 || !handle) {
        ZR_LOG_ERROR("Event does not exist : %s\n", text.CStr());
        return nullptr;
    }
    ZrRefPtr<ZrDesignerEvent> event(new ZrDesignerEvent(text, this, handle));
    m_kEvents[key] = event;
    return event.Get();
}

ZrDesignerEventGroup* ZrDesignerEventGroup::GetGroup(const ZrStringBase8& path)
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
        if (!m_pGroup || m_pGroup->getGroup(head.CStr(), false, &group) != 0 || !group) {
            ZR_LOG_ERROR("Event Group does not exist : %s\n", head.CStr());
            return nullptr;
        }
        it = m_kGroups.emplace(key, ZrRefPtr<ZrDesignerEventGroup>(new ZrDesignerEventGroup(head, group, this))).first;
    }
    if (split == path.Length())
        return it->second.Get();
    return it->second->GetGroup(ZrString8(path.CStr() + split + 1, path.Length() - split - 1));
}

void ZrDesignerEventGroup::ReleaseNamedInstances()
{
    for (auto& event : m_kEvents)
        event.second->ReleaseNamedInstances();
    for (auto& group : m_kGroups)
        group.second->ReleaseNamedInstances();
}

void ZrDesignerEventFSB::SetInfo(const ZrSound::WaveBankInfo& info)
{
    m_strReportedName = ZrString8(info.name);
    m_iStreamRefCount = info.streamrefcnt;
    m_iSampleRefCount = info.samplerefcnt;
    m_iStreamCount = info.numstreams;
    m_iMaxStreams = info.maxstreams;
    m_iStreamsInUse = info.streamsinuse;
    m_uStreamMemory = info.streammemory;
    m_uSampleMemory = info.samplememory;
    m_iType = info.type;
}

ZrDesignerChannelGroup::ZrDesignerChannelGroup(ZrSound::ChannelGroup* group, ZrDesignerEventCategory* owner)
    : m_pGroup(group), m_pOwner(owner)
{
}

ZrDesignerChannelGroup::~ZrDesignerChannelGroup()
{
    if (m_pGroup)
        m_pGroup->setUserData(nullptr);
    m_pGroup = nullptr;
}
