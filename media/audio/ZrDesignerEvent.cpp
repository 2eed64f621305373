// ZrDesignerEvent: events with their instances and parameters, the event callback, the release of sample data one
// update after the last instance finished.
#include "media/audio/ZrDesignerEvent.h"

#include "core/ZrLogger.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEventCategory.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventGroup.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "platform/sound/ZrSoundEventSystem.h"
#include "rtti/ZrRttiClass.h"

#include <cstdio>
#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEvent, "ZrDesignerEvent", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEvent, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventInstance, "ZrDesignerEventInstance", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventInstance, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventParameter, "ZrDesignerEventParameter", ZrRefObject, RTTI_MODULE_AUDIO,
                             CLASS_INDEX_ZrDesignerEventParameter, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
u32 s_uUniqueNames = 0;
u64 s_uHandleSerials = 0;

u64 NextHandleSerial(const ZrSound::Event* handle)
{
    return handle ? ++s_uHandleSerials : 0;
}
} // namespace

//-----------------------------------------------------------------------------
// Instance
//-----------------------------------------------------------------------------

ZrDesignerEventInstance::ZrDesignerEventInstance(const ZrStringBase8& name, EKind kind, ZrDesignerEvent* event,
                                                 ZrSound::Event* handle)
    : m_strName(name), m_pHandle(handle), m_bHasHandle(handle != nullptr), m_eKind(kind),
      m_uHandleSerial(NextHandleSerial(handle)), m_pEvent(event)
{
}

ZrDesignerEventInstance::~ZrDesignerEventInstance()
{
    m_bHasHandle = m_pHandle != nullptr;
    ReleaseHandle();
    m_pEvent = nullptr;
    m_pHandle = nullptr;
}

u32 ZrDesignerEventInstance::GetState() const
{
    u32 state = 0;
    if (!m_pHandle || m_pHandle->getState(&state) != 0)
        return ZrSound::EVENT_STATE_ERROR;
    return state;
}

bool ZrDesignerEventInstance::IsReady() const
{
    return (GetState() & (ZrSound::EVENT_STATE_LOADING | ZrSound::EVENT_STATE_ERROR | ZrSound::EVENT_STATE_INFOONLY)) ==
           0;
}

bool ZrDesignerEventInstance::AcquireHandle()
{
    if (m_bHasHandle || !m_pEvent)
        return false;
    m_pHandle = m_pEvent->OpenHandle(this);
    m_uHandleSerial = NextHandleSerial(m_pHandle);
    m_bSentAttributes = false;
    m_bHasHandle = m_pHandle != nullptr;
    return m_bHasHandle;
}

bool ZrDesignerEventInstance::Start(f32 value)
{
    if (!m_pHandle)
        return false;
    m_pHandle->setPropertyByIndex(ZrSound::EVENT_PROPERTY_START_OFFSET, &value, true);
    m_bPlaying = m_pHandle->start() == 0 && m_pHandle;
    return m_bPlaying;
}

bool ZrDesignerEventInstance::Stop()
{
    if (!m_pHandle)
        return false;
    // The finished callback inside the stop may drop the event's reference to this instance.
    ZrRefPtr<ZrDesignerEventInstance> keep(this);
    if (m_pHandle && m_pHandle->stop(true) != 0)
        return false;
    m_bPlaying = false;
    return true;
}

void ZrDesignerEventInstance::NotifyPlayer()
{
    ZrDesignerEventSimplePlayer* player = GetPlayer();
    if (!player)
        return;
    // The player may go with the last reference the configurator drops: it is kept until the report is done.
    ZrRefPtr<ZrRefObject> keep = m_kPlayer;
    player->OnInstanceReleased();
}

void ZrDesignerEventInstance::ReleaseHandle()
{
    if (m_pHandle) {
        m_bHasHandle = false;
        m_pHandle->setCallback(nullptr, nullptr);
        m_pHandle->stop(true);
        m_pHandle->release(true, false);
        m_pHandle = nullptr;
        m_uHandleSerial = 0;
        m_bSentAttributes = false;
        m_bPlaying = false;
    }
    NotifyPlayer();
}

void ZrDesignerEventInstance::Release()
{
    m_bReleaseWhenFinished = true;
    m_bHasHandle = false;
    ZrRefPtr<ZrDesignerEventInstance> keep(this);
    if (!m_pHandle || !m_bPlaying)
        ZrDesignerEvent::Callback(m_pHandle, ZrSound::EVENT_CALLBACK_EVENTFINISHED, nullptr, nullptr, this);
    else
        Stop();
}

void ZrDesignerEventInstance::SetVolume(f32 volume)
{
    if (m_pHandle)
        m_pHandle->setVolume(volume);
}

void ZrDesignerEventInstance::SetPaused(bool paused)
{
    if (m_pHandle)
        m_pHandle->setPaused(paused);
}

bool ZrDesignerEventInstance::IsPaused() const
{
    bool paused = false;
    if (m_pHandle)
        m_pHandle->getPaused(&paused);
    return paused;
}

void ZrDesignerEventInstance::SetPosition(const ZrVec3& position)
{
    const ZrSound::Vector v{position.m_fX, position.m_fY, position.m_fZ};
    m_bSentAttributes = false;
    if (m_pHandle)
        m_pHandle->set3DAttributes(&v, nullptr, nullptr);
}

void ZrDesignerEventInstance::SetVelocity(const ZrVec3& velocity)
{
    const ZrSound::Vector v{velocity.m_fX, velocity.m_fY, velocity.m_fZ};
    m_bSentAttributes = false;
    if (m_pHandle)
        m_pHandle->set3DAttributes(nullptr, &v, nullptr);
}

void ZrDesignerEventInstance::Set3DAttributes(const ZrVec3& position, const ZrVec3& velocity)
{
    if (!m_pHandle)
        return;
    // A player standing still sends the same pair every update: the handle already holds it.
    if (Holds3DAttributes(position, velocity))
        return;
    const ZrSound::Vector p{position.m_fX, position.m_fY, position.m_fZ};
    const ZrSound::Vector v{velocity.m_fX, velocity.m_fY, velocity.m_fZ};
    m_bSentAttributes = m_pHandle->set3DAttributes(&p, &v, nullptr) == 0;
    m_vSentPosition = position;
    m_vSentVelocity = velocity;
}

void ZrDesignerEventInstance::SetPlayer(ZrDesignerEventSimplePlayer* player)
{
    m_kPlayer = player;
}

ZrDesignerEventSimplePlayer* ZrDesignerEventInstance::GetPlayer() const
{
    return static_cast<ZrDesignerEventSimplePlayer*>(m_kPlayer.Get());
}

//-----------------------------------------------------------------------------
// Parameter
//-----------------------------------------------------------------------------

ZrDesignerEventParameter::ZrDesignerEventParameter(const ZrStringBase8& name, ZrSound::EventParameter* parameter,
                                                   ZrDesignerEvent* event, u32 index)
    : m_strName(name), m_pParameter(parameter), m_pEvent(event), m_uIndex(index)
{
}

ZrDesignerEventParameter::~ZrDesignerEventParameter()
{
    if (m_pParameter && m_pEvent)
        m_pParameter->setUserData(nullptr);
}

f32 ZrDesignerEventParameter::GetMaximum() const
{
    f32 maximum = 0.0f;
    if (m_pParameter)
        m_pParameter->getRange(nullptr, &maximum);
    return maximum;
}

ZrSound::EventParameter* ZrDesignerEventParameter::Resolve(ZrDesignerEventInstance* instance) const
{
    ZrSound::EventParameter* parameter = nullptr;
    if (!instance || !instance->GetHandle() ||
        instance->GetHandle()->getParameterByIndex(static_cast<i32>(m_uIndex), &parameter) != 0)
        return nullptr;
    return parameter;
}

void ZrDesignerEventParameter::SetValue(ZrDesignerEventInstance* instance, f32 value)
{
    if (ZrSound::EventParameter* parameter = Resolve(instance))
        parameter->setValue(value);
}

void ZrDesignerEventParameter::SetVelocity(ZrDesignerEventInstance* instance, f32 velocity)
{
    if (ZrSound::EventParameter* parameter = Resolve(instance))
        parameter->setVelocity(velocity);
}

void ZrDesignerEventParameter::SetSeekSpeed(ZrDesignerEventInstance* instance, f32 speed)
{
    if (ZrSound::EventParameter* parameter = Resolve(instance))
        parameter->setSeekSpeed(speed);
}

//-----------------------------------------------------------------------------
// Event
//-----------------------------------------------------------------------------

ZrDesignerEvent::ZrDesignerEvent(const ZrStringBase8& name, ZrDesignerEventGroup* group, ZrSound::Event* infoHandle)
    : m_strName(name), m_pInfoHandle(infoHandle), m_pGroup(group)
{
    if (m_pInfoHandle) {
        m_pInfoHandle->setUserData(this);
        ZrSound::EventCategory* category = nullptr;
        char* categoryName = nullptr;
        if (m_pInfoHandle->getCategory(&category) == 0 && category && category->getInfo(nullptr, &categoryName) == 0)
            if (ZrDesignerEventManager* manager = ZrDesignerEventManager::Get())
                m_pCategory = manager->GetCategory(ZrConstString8(categoryName));
        i32 count = 0;
        m_pInfoHandle->getNumParameters(&count);
        for (i32 i = 0; i < count; ++i) {
            ZrSound::EventParameter* parameter = nullptr;
            char* parameterName = nullptr;
            if (m_pInfoHandle->getParameterByIndex(i, &parameter) != 0 ||
                parameter->getInfo(nullptr, &parameterName) != 0)
                continue;
            m_kParameters[ZrLabel8(parameterName).m_uValue] =
                new ZrDesignerEventParameter(ZrConstString8(parameterName), parameter, this, static_cast<u32>(i));
        }
    }
    GetInfo(true);
}

ZrDesignerEvent::~ZrDesignerEvent()
{
    m_bDestroying = true;
    m_kParameters.clear();
    // Mended: each anonymous instance is removed here after its stop, whether or not a callback came (a
    // never-started one gets none, and the loop would not end).
    while (!m_kAnonymous.empty()) {
        ZrRefPtr<ZrDesignerEventInstance> first = m_kAnonymous.front();
        first->Stop();
        if (!m_kAnonymous.empty() && m_kAnonymous.front() == first) {
            first->ReleaseHandle();
            m_kAnonymous.erase(m_kAnonymous.begin());
        }
    }
    while (!m_kNamed.empty()) {
        ZrRefPtr<ZrDesignerEventInstance> first = m_kNamed.begin()->second;
        first->Release();
        auto it = m_kNamed.begin();
        if (it != m_kNamed.end() && it->second == first)
            m_kNamed.erase(it);
    }
    if (CountPlayingInstances() == 0)
        FreeEventData();
    ReleaseModifier();
    FreeEventData();
    if (m_pInfoHandle) {
        m_pInfoHandle->release(false, true);
        m_pInfoHandle = nullptr;
    }
}

void ZrDesignerEvent::EnsureInfoHandle()
{
    if (m_pInfoHandle || !m_pGroup || !m_pGroup->GetSoundGroup())
        return;
    if (m_pGroup->GetSoundGroup()->getEvent(m_strName.CStr(), ZrSound::EVENT_INFOONLY, &m_pInfoHandle) != 0) {
        ZR_LOG_ERROR("Event does not exist : %s\n", m_strName.CStr());
        m_pInfoHandle = nullptr;
    }
}

ZrSound::Event* ZrDesignerEvent::OpenHandle(void* userData)
{
    ZrSound::Event* handle = nullptr;
    if (!m_pGroup || !m_pGroup->GetSoundGroup() ||
        m_pGroup->GetSoundGroup()->getEvent(m_strName.CStr(), ZrSound::EVENT_DEFAULT, &handle) != 0 || !handle) {
        ZR_LOG_ERROR("Event does not exist : %s\n", m_strName.CStr());
        return nullptr;
    }
    handle->setCallback(Callback, userData);
    return handle;
}

const ZrDesignerEventInfo& ZrDesignerEvent::GetInfo(bool withWaveBanks)
{
    EnsureInfoHandle();
    if (!m_pInfoHandle)
        return m_kInfo;
    ZrSound::EventInfo info;
    std::memset(&info, 0, sizeof(info));
    if (m_pInfoHandle->getInfo(nullptr, nullptr, &info) != 0)
        return m_kInfo;
    auto convert = [this](const ZrSound::EventInfo& from) {
        m_kInfo.m_iMemoryUsed = from.memoryused;
        m_kInfo.m_iPositionMs = from.positionms;
        m_kInfo.m_iLengthMs = from.lengthms;
        m_kInfo.m_iChannelsPlaying = from.channelsplaying;
        m_kInfo.m_iInstancesActive = from.instancesactive;
        m_kInfo.m_iWaveBankCount = from.maxwavebanks;
        m_kInfo.m_iProjectId = from.projectid;
        m_kInfo.m_uSystemId = from.systemid;
        m_kInfo.m_fAudibility = from.audibility;
        if (m_kInfo.m_kWaveBanks.empty() && from.maxwavebanks > 0)
            m_kInfo.m_kWaveBanks.resize(static_cast<size_t>(from.maxwavebanks));
    };
    convert(info);
    if (withWaveBanks && info.maxwavebanks > 0) {
        std::vector<ZrSound::WaveBankInfo> banks(static_cast<size_t>(info.maxwavebanks));
        info.wavebankinfo = banks.data();
        if (m_pInfoHandle->getInfo(nullptr, nullptr, &info) == 0) {
            convert(info);
            ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
            for (size_t i = 0; i < banks.size() && i < m_kInfo.m_kWaveBanks.size(); ++i) {
                ZrDesignerEventWaveBankInfo& to = m_kInfo.m_kWaveBanks[i];
                const ZrSound::WaveBankInfo& from = banks[i];
                to.m_strName = ZrString8(from.name);
                to.m_iStreamRefCount = from.streamrefcnt;
                to.m_iSampleRefCount = from.samplerefcnt;
                to.m_iStreamCount = from.numstreams;
                to.m_iMaxStreams = from.maxstreams;
                to.m_iStreamsInUse = from.streamsinuse;
                to.m_uStreamMemory = from.streammemory;
                to.m_uSampleMemory = from.samplememory;
                to.m_iType = from.type;
                if (manager)
                    manager->GetWaveBank(to.m_strName)->SetInfo(from);
            }
        }
    }
    return m_kInfo;
}

bool ZrDesignerEvent::IsInfinite()
{
    return GetInfo(false).m_iLengthMs < 0;
}

i32 ZrDesignerEvent::GetNumParameters() const
{
    i32 count = 0;
    if (m_pInfoHandle)
        m_pInfoHandle->getNumParameters(&count);
    return count;
}

ZrDesignerEventParameter* ZrDesignerEvent::GetParameter(const ZrStringBase8& name)
{
    auto it = m_kParameters.find(ZrLabel8(name).m_uValue);
    if (it == m_kParameters.end()) {
        ZR_LOG_WARNING("Event Parameter %s does not exists.\n", ZrString8(name).CStr());
        return nullptr;
    }
    return it->second.Get();
}

bool ZrDesignerEvent::GetProperty(i32 index, void* value) const
{
    return m_pInfoHandle && m_pInfoHandle->getPropertyByIndex(index, value, false) == 0;
}

void ZrDesignerEvent::SetMode(i32 mode)
{
    if (m_pInfoHandle)
        m_pInfoHandle->setPropertyByIndex(ZrSound::EVENT_PROPERTY_MODE, &mode, false);
}

void ZrDesignerEvent::SetVolume(f32 volume)
{
    for (ZrRefPtr<ZrDesignerEventInstance>& instance : m_kAnonymous)
        instance->SetVolume(volume);
    for (auto& named : m_kNamed)
        if (named.second->IsActive())
            named.second->SetVolume(volume);
}

ZrRefPtr<ZrDesignerEventInstance> ZrDesignerEvent::CreateInstance()
{
    ZrSound::Event* handle = OpenHandle(nullptr);
    if (!handle)
        return ZrRefPtr<ZrDesignerEventInstance>();
    ZrRefPtr<ZrDesignerEventInstance> instance(
        new ZrDesignerEventInstance(ZrConstString8("Default"), ZrDesignerEventInstance::KIND_ANONYMOUS, this, handle));
    m_kAnonymous.push_back(instance);
    handle->setCallback(Callback, instance.Get());
    return instance;
}

ZrRefPtr<ZrDesignerEventInstance> ZrDesignerEvent::PlayInstance()
{
    ZrRefPtr<ZrDesignerEventInstance> instance = CreateInstance();
    if (instance)
        instance->Start(0.0f);
    return instance;
}

ZrRefPtr<ZrDesignerEventInstance> ZrDesignerEvent::CreateNamedInstance(const ZrStringBase8& name, bool takeHandle)
{
    const u32 key = ZrLabel8(name).m_uValue;
    if (auto it = m_kNamed.find(key); it != m_kNamed.end()) {
        ZR_LOG_WARNING("Event instance already playing : %s\n", ZrString8(name).CStr());
        return it->second;
    }
    ZrSound::Event* handle = takeHandle ? OpenHandle(nullptr) : nullptr;
    ZrRefPtr<ZrDesignerEventInstance> instance(
        new ZrDesignerEventInstance(name, ZrDesignerEventInstance::KIND_NAMED, this, handle));
    m_kNamed[key] = instance;
    if (handle)
        handle->setCallback(Callback, instance.Get());
    return instance;
}

ZrRefPtr<ZrDesignerEventInstance> ZrDesignerEvent::CreateUniqueNamedInstance(bool takeHandle)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%u", ++s_uUniqueNames);
    return CreateNamedInstance(ZrConstString8(name), takeHandle);
}

ZrDesignerEventModifier* ZrDesignerEvent::CreateModifier()
{
    if (m_kModifier) {
        ZR_LOG_WARNING("Modifier already created.\n");
        return m_kModifier.Get();
    }
    m_kModifier = new ZrDesignerEventModifier(this);
    if (ZrDesignerEventManager* manager = ZrDesignerEventManager::Get())
        manager->AddUpdatable(m_kModifier.Get());
    return m_kModifier.Get();
}

void ZrDesignerEvent::ReleaseModifier()
{
    if (!m_kModifier)
        return;
    if (ZrDesignerEventManager* manager = ZrDesignerEventManager::Get(); manager && manager->IsUpdatable(m_kModifier.Get()))
        manager->RemoveUpdatableLater(m_kModifier.Get());
    m_kModifier = nullptr;
}

u32 ZrDesignerEvent::CountPlayingInstances() const
{
    u32 count = static_cast<u32>(m_kAnonymous.size());
    for (const auto& named : m_kNamed)
        count += named.second->IsPlaying() ? 1 : 0;
    return count;
}

bool ZrDesignerEvent::FreeEventData()
{
    if (!m_pInfoHandle || !m_pGroup || !m_pGroup->GetSoundGroup())
        return true;
    return m_pGroup->GetSoundGroup()->freeEventData(m_pInfoHandle, false) == 0;
}

void ZrDesignerEvent::ReleaseNamedInstances()
{
    std::unordered_map<u32, ZrRefPtr<ZrDesignerEventInstance>> named;
    named.swap(m_kNamed);
    for (auto& instance : named)
        instance.second->ReleaseHandle();
}

ZrDesignerEventInstance* ZrDesignerEvent::FindNamed(const ZrStringBase8& name) const
{
    auto it = m_kNamed.find(ZrLabel8(name).m_uValue);
    return it == m_kNamed.end() ? nullptr : it->second.Get();
}

void ZrDesignerEvent::Update(ZrUpdateContext&)
{
    if (m_bReleasePending) {
        if (CountPlayingInstances() > 0)
            m_bReleasePending = false;
        else
            m_bReleasePending = !FreeEventData();
    }
    if (!m_bReleasePending)
        if (ZrDesignerEventManager* manager = ZrDesignerEventManager::Get())
            manager->RemoveUpdatableLater(this);
}

void ZrDesignerEvent::OnFinished(ZrDesignerEventInstance* instance)
{
    // The instance may go with the reference dropped here.
    ZrRefPtr<ZrDesignerEventInstance> keep(instance);
    if (instance->GetKind() == ZrDesignerEventInstance::KIND_ANONYMOUS) {
        // The sound system's handle goes with the ended copy; the object may outlive it in a caller's hands.
        instance->ReleaseHandle();
        for (auto it = m_kAnonymous.begin(); it != m_kAnonymous.end(); ++it)
            if (it->Get() == instance) {
                m_kAnonymous.erase(it);
                break;
            }
    } else {
        const u32 key = ZrLabel8(instance->GetName()).m_uValue;
        auto it = m_kNamed.find(key);
        if (instance->IsMarkedForRelease() && it != m_kNamed.end()) {
            // The handle goes now, with the player notification: a caller may keep the object past the project.
            instance->ReleaseHandle();
            m_kNamed.erase(it);
        } else {
            instance->ReleaseHandle();
        }
    }
    if (!m_bDestroying && CountPlayingInstances() == 0) {
        m_bReleasePending = true;
        if (ZrDesignerEventManager* manager = ZrDesignerEventManager::Get())
            manager->AddUpdatable(this);
    }
}

i32 ZrDesignerEvent::Callback(ZrSound::Event*, u32 type, void*, void*, void* userData)
{
    ZrDesignerEventInstance* instance = static_cast<ZrDesignerEventInstance*>(userData);
    if (!instance)
        return 0;
    if (type == ZrSound::EVENT_CALLBACK_STOLEN) {
        if (instance->GetKind() == ZrDesignerEventInstance::KIND_NAMED)
            instance->ReleaseHandle();
    } else if (type == ZrSound::EVENT_CALLBACK_EVENTFINISHED) {
        instance->m_bPlaying = false;
        if (ZrDesignerEvent* event = instance->GetEvent())
            event->OnFinished(instance);
    }
    return 0;
}
