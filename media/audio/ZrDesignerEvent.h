// ZrDesignerEvent: one designer event of a group, known by name, with its query handle, parameters, category,
// optional volume modifier and every playing copy of itself; ZrDesignerEventInstance is one playable copy (anonymous:
// fire and forget; named: kept and restarted); ZrDesignerEventParameter sets one parameter on any instance. The sound
// system calls the event callback on the main thread, inside its update or an immediate stop.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "media/audio/ZrDesignerEventManager.h"

#include <cstring>
#include <unordered_map>
#include <vector>

namespace ZrSound
{
class Event;
class EventParameter;
} // namespace ZrSound

class ZrDesignerEvent;
class ZrDesignerEventCategory;
class ZrDesignerEventGroup;
class ZrDesignerEventModifier;
class ZrDesignerEventSimplePlayer;

struct ZrDesignerEventWaveBankInfo
{
    ZrString8 m_strName;
    i32 m_iStreamRefCount = 0;
    i32 m_iSampleRefCount = 0;
    i32 m_iStreamCount = 0;
    i32 m_iMaxStreams = 0;
    i32 m_iStreamsInUse = 0;
    u32 m_uStreamMemory = 0;
    u32 m_uSampleMemory = 0;
    i32 m_iType = 0;
};

struct ZrDesignerEventInfo
{
    i32 m_iMemoryUsed = 0;
    i32 m_iPositionMs = 0;
    i32 m_iLengthMs = 0; // below 0: never ends
    i32 m_iChannelsPlaying = 0;
    i32 m_iInstancesActive = 0;
    i32 m_iWaveBankCount = 0;
    std::vector<ZrDesignerEventWaveBankInfo> m_kWaveBanks;
    i32 m_iProjectId = 0;
    u32 m_uSystemId = 0;
    f32 m_fAudibility = 0.0f;
};

class ZrDesignerEventInstance : public ZrRefObject
{
public:
    enum EKind : u32
    {
        KIND_ANONYMOUS = 0,
        KIND_NAMED = 1,
    };

    ZrDesignerEventInstance(const ZrStringBase8& name, EKind kind, ZrDesignerEvent* event, ZrSound::Event* handle);
    ~ZrDesignerEventInstance() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool HasHandle() const { return m_bHasHandle; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsMarkedForRelease() const { return m_bReleaseWhenFinished; }
    u32 GetState() const;
    bool IsReady() const;
    bool IsActive() const { return m_bHasHandle && IsReady(); }
    bool AcquireHandle();
    bool Start(f32 value = 0.0f);
    bool Stop();
    void ReleaseHandle();
    // Marks the instance for removal and ends it (the references' static Release stays visible).
    void Release();
    using ZrRefObject::Release;
    void SetVolume(f32 volume);
    void SetPaused(bool paused);
    bool IsPaused() const;
    void SetPosition(const ZrVec3& position);
    void SetVelocity(const ZrVec3& velocity);
    // Both in one call to the handle, skipped while the handle holds exactly this pair from the last call.
    void Set3DAttributes(const ZrVec3& position, const ZrVec3& velocity);
    // Whether Set3DAttributes with this pair would reach the handle.
    // Bit for bit: a position that moved by any amount is sent again. Inline: every following player asks it in
    // every update.
    bool Holds3DAttributes(const ZrVec3& position, const ZrVec3& velocity) const
    {
        return m_pHandle && m_bSentAttributes && std::memcmp(&m_vSentPosition, &position, sizeof(ZrVec3)) == 0 &&
               std::memcmp(&m_vSentVelocity, &velocity, sizeof(ZrVec3)) == 0;
    }

    // The player that started it, for the finished report.
    void SetPlayer(ZrDesignerEventSimplePlayer* player);
    ZrDesignerEventSimplePlayer* GetPlayer() const;
    ZrSound::Event* GetHandle() const { return m_pHandle; }
    // Changes with every handle the instance holds, never repeating (0 without one): what a cache of the handle's
    // parts compares.
    u64 GetHandleSerial() const { return m_uHandleSerial; }
    ZrDesignerEvent* GetEvent() const { return m_pEvent; }
    EKind GetKind() const { return m_eKind; }
    const ZrString8& GetName() const { return m_strName; }
    // The player notification of ReleaseHandle alone.
    void NotifyPlayer();

    ZrString8 m_strName;

private:
    friend class ZrDesignerEvent;
    // What a player's every update reads comes first, together.
    ZrSound::Event* m_pHandle = nullptr;
    bool m_bHasHandle = false;
    bool m_bReleaseWhenFinished = false;
    bool m_bPlaying = false;
    bool m_bSentAttributes = false;
    EKind m_eKind;
    ZrVec3 m_vSentPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_vSentVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    u64 m_uHandleSerial = 0;
    ZrDesignerEvent* m_pEvent = nullptr;
    ZrRefPtr<ZrRefObject> m_kPlayer;
};

class ZrDesignerEventParameter : public ZrRefObject
{
public:
    ZrDesignerEventParameter(const ZrStringBase8& name, ZrSound::EventParameter* parameter, ZrDesignerEvent* event,
                             u32 index);
    ~ZrDesignerEventParameter() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    f32 GetMaximum() const;
    void SetValue(ZrDesignerEventInstance* instance, f32 value);
    void SetVelocity(ZrDesignerEventInstance* instance, f32 velocity);
    void SetSeekSpeed(ZrDesignerEventInstance* instance, f32 speed);
    u32 GetIndex() const { return m_uIndex; }

    ZrString8 m_strName;

    // The instance's own parameter of this index, or null.
    ZrSound::EventParameter* Resolve(ZrDesignerEventInstance* instance) const;

private:
    ZrSound::EventParameter* m_pParameter = nullptr;
    ZrDesignerEvent* m_pEvent = nullptr;
    u32 m_uIndex = 0;
};

class ZrDesignerEvent : public ZrAudioUpdatable
{
public:
    ZrDesignerEvent(const ZrStringBase8& name, ZrDesignerEventGroup* group, ZrSound::Event* infoHandle);
    ~ZrDesignerEvent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    const ZrDesignerEventInfo& GetInfo(bool withWaveBanks);
    bool IsInfinite();
    i32 GetNumParameters() const;
    // "Event Parameter %s does not exists.\n" for a name it lacks.
    ZrDesignerEventParameter* GetParameter(const ZrStringBase8& name);
    bool GetProperty(i32 index, void* value) const;
    void SetMode(i32 mode);
    void SetVolume(f32 volume);
    ZrRefPtr<ZrDesignerEventInstance> CreateInstance();
    ZrRefPtr<ZrDesignerEventInstance> PlayInstance();
    ZrRefPtr<ZrDesignerEventInstance> CreateNamedInstance(const ZrStringBase8& name, bool takeHandle);
    ZrRefPtr<ZrDesignerEventInstance> CreateUniqueNamedInstance(bool takeHandle);
    ZrDesignerEventModifier* CreateModifier();
    void ReleaseModifier();
    ZrDesignerEventModifier* GetModifier() const { return m_kModifier.Get(); }
    u32 CountPlayingInstances() const;
    bool FreeEventData();
    // Forgets every named instance (the group's reset).
    void ReleaseNamedInstances();
    void Update(ZrUpdateContext& context) override;

    // Opens a playable handle of the event with the callback armed for the user data; null after one line.
    ZrSound::Event* OpenHandle(void* userData);
    static i32 Callback(ZrSound::Event* event, u32 type, void* param1, void* param2, void* userData);

    const ZrString8& GetName() const { return m_strName; }
    ZrDesignerEventCategory* GetCategory() const { return m_pCategory; }
    ZrDesignerEventGroup* GetGroup() const { return m_pGroup; }
    u32 GetAnonymousCount() const { return static_cast<u32>(m_kAnonymous.size()); }
    ZrDesignerEventInstance* FindNamed(const ZrStringBase8& name) const;
    bool IsReleasePending() const { return m_bReleasePending; }

    ZrString8 m_strName;

private:
    void EnsureInfoHandle();
    void OnFinished(ZrDesignerEventInstance* instance);

    ZrSound::Event* m_pInfoHandle = nullptr;
    ZrDesignerEventInfo m_kInfo;
    ZrDesignerEventGroup* m_pGroup = nullptr;
    ZrDesignerEventCategory* m_pCategory = nullptr;
    ZrRefPtr<ZrDesignerEventModifier> m_kModifier;
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventParameter>> m_kParameters;
    std::vector<ZrRefPtr<ZrDesignerEventInstance>> m_kAnonymous;
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventInstance>> m_kNamed;
    bool m_bDestroying = false;
    bool m_bReleasePending = false;
};
