// ZrDesignerEventGroup: one event group of a project with its child groups and events, opened at once; also the
// wave-bank record (ZrDesignerEventFSB), the channel-group holder and the registered classes without behaviour.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

#include <unordered_map>

namespace ZrSound
{
class ChannelGroup;
class EventGroup;
struct WaveBankInfo;
} // namespace ZrSound

class ZrDesignerEvent;
class ZrDesignerEventCategory;

class ZrDesignerEventGroup : public ZrRefObject
{
public:
    ZrDesignerEventGroup(const ZrStringBase8& name, ZrSound::EventGroup* group, void* parent);
    ~ZrDesignerEventGroup() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // "Event does not exist : %s\n" when the group has no event of the name.
    ZrDesignerEvent* GetEvent(const ZrStringBase8& name);
    ZrDesignerEventGroup* GetGroup(const ZrStringBase8& path);
    // Releases every named instance of the group's events, and below.
    void ReleaseNamedInstances();

    ZrSound::EventGroup* GetSoundGroup() const { return m_pGroup; }
    const ZrString8& GetName() const { return m_strName; }

private:
    ZrSound::EventGroup* m_pGroup = nullptr;
    void* m_pParent = nullptr;

public:
    ZrString8 m_strName;

private:
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventGroup>> m_kGroups;
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEvent>> m_kEvents;
};

// A wave bank that events use, with the figures the sound system reports of it.
class ZrDesignerEventFSB : public ZrRefObject
{
public:
    explicit ZrDesignerEventFSB(const ZrStringBase8& name) : m_strName(name) {}
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void SetInfo(const ZrSound::WaveBankInfo& info);

    ZrString8 m_strName;
    ZrString8 m_strReportedName;
    i32 m_iStreamRefCount = 0;
    i32 m_iSampleRefCount = 0;
    i32 m_iStreamCount = 0;
    i32 m_iMaxStreams = 0;
    i32 m_iStreamsInUse = 0;
    u32 m_uStreamMemory = 0;
    u32 m_uSampleMemory = 0;
    i32 m_iType = 0;
};

class ZrDesignerChannelGroup : public ZrRefObject
{
public:
    ZrDesignerChannelGroup(ZrSound::ChannelGroup* group, ZrDesignerEventCategory* owner);
    ~ZrDesignerChannelGroup() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrSound::ChannelGroup* m_pGroup = nullptr;
    ZrDesignerEventCategory* m_pOwner = nullptr;
};

// Registered so that the factories know them by name; no code reads or writes them.
#define ZR_AUDIO_EMPTY_CLASS(Name)                                                                                    \
    class Name : public ZrRefObject                                                                                   \
    {                                                                                                                 \
    public:                                                                                                           \
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();                                                                              \
    }
ZR_AUDIO_EMPTY_CLASS(ZrDesignerEventQueue);
ZR_AUDIO_EMPTY_CLASS(ZrDesignerEventQueueEntry);
ZR_AUDIO_EMPTY_CLASS(ZrDesignerEventMusic);
ZR_AUDIO_EMPTY_CLASS(ZrDesignerEventMusicCue);
ZR_AUDIO_EMPTY_CLASS(ZrDesignerEventMusicCuePrompt);
ZR_AUDIO_EMPTY_CLASS(ZrDesignerEventMusicParameter);
ZR_AUDIO_EMPTY_CLASS(ZrAttached3DAttributes);
#undef ZR_AUDIO_EMPTY_CLASS
