// ZrDesignerEventSimplePlayer: starts and resumes, distance turns, following the owner and attached parameters.
#include "media/audio/ZrDesignerEventSimplePlayer.h"

#include "app/ZrCamera.h"
#include "engine/main/EnAVObject.h"
#include "media/audio/ZrAudioClassIndex.h"
#include "media/audio/ZrDesignerEvent.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventModifier.h"
#include "platform/sound/ZrSoundTypes.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrClock.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrDesignerEventSimplePlayer, "ZrDesignerEventSimplePlayer", ZrRefObject,
                             RTTI_MODULE_AUDIO, CLASS_INDEX_ZrDesignerEventSimplePlayer, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)


ZrDesignerEventSimplePlayer::ZrDesignerEventSimplePlayer(const ZrStringBase8& name)
    : m_strName(name), m_kNameLabel(name)
{
}

ZrDesignerEventSimplePlayer::~ZrDesignerEventSimplePlayer()
{
    if (m_bReportedOutOfRange && m_pConfigurator)
        m_pConfigurator->RemoveOutOfRange(this);
    if (m_kInstance)
        m_kInstance->SetPlayer(nullptr);
    m_uFlags = 0;
    m_pEvent = nullptr;
    m_kInstance = nullptr;
    m_kBlockingFlags.clear();
    m_pPositionSource = nullptr;
    m_pConfigurator = nullptr;
}

void ZrDesignerEventSimplePlayer::Register()
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (m_bRegistered || !manager)
        return;
    manager->AddUpdatable(this);
    m_bRegistered = true;
}

void ZrDesignerEventSimplePlayer::Unregister()
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (!m_bRegistered || !manager)
        return;
    // A removal waiting for the walk may be undone by a new registration, which keeps the slot.
    Wake();
    manager->RemoveUpdatableLater(this);
    m_bRegistered = false;
}

bool ZrDesignerEventSimplePlayer::AllBlocked() const
{
    if (m_kBlockingFlags.empty())
        return false;
    for (const bool* flag : m_kBlockingFlags)
        if (!*flag)
            return false;
    return true;
}

bool ZrDesignerEventSimplePlayer::CanWaitForTurn() const
{
    // What Update does outside its turn in this state: no automatic start, nothing held back, and no handle to
    // follow or drive, while a range state keeps it registered.
    // A sound with a handle, the usual case, decides at the first test.
    return m_kInstance && !m_kInstance->HasHandle() && m_bRegistered && !(m_uFlags & FLAG_PLAY_AUTO) && !m_bHeldBack &&
           (m_bOutOfRange || m_bWaitingForRange || m_bStartedByRange);
}

void ZrDesignerEventSimplePlayer::WaitForTurn(bool wait)
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (manager)
        manager->SetUpdatableTurn(this, wait ? m_uUpdateTurn : ZrDesignerEventManager::EVERY_TURN);
    m_bWaitingForTurn = wait && manager;
}

void ZrDesignerEventSimplePlayer::SetEvent(ZrDesignerEvent* event)
{
    Wake();
    Stop();
    if (m_kInstance)
        m_kInstance->SetPlayer(nullptr);
    m_pEvent = event;
    m_kInstance = nullptr;
    if (event) {
        m_kInstance = event->CreateUniqueNamedInstance(m_fHearingDistanceSquared == 0.0f && !AllBlocked());
        if (m_pConfigurator)
            m_kInstance->SetPlayer(this);
    }
}

void ZrDesignerEventSimplePlayer::SetConfigurator(ZrDesignerEventComplexPlayerConfigurator* configurator)
{
    Wake();
    m_pConfigurator = configurator;
    if (m_kInstance)
        m_kInstance->SetPlayer(configurator ? this : nullptr);
}

void ZrDesignerEventSimplePlayer::SetPlayAuto(bool playAuto)
{
    Wake();
    if (playAuto) {
        m_uFlags |= FLAG_PLAY_AUTO;
        Register();
    } else {
        m_uFlags &= ~FLAG_PLAY_AUTO;
        Unregister();
    }
}

void ZrDesignerEventSimplePlayer::Follow(ZrSceneObject* owner)
{
    Wake();
    m_pOwner = owner;
    m_pOwnerTranslation = nullptr;
    m_uOwnerLayoutStamp = NO_LAYOUT_STAMP;
    m_uFlags |= FLAG_FOLLOW;
    Register();
}

void ZrDesignerEventSimplePlayer::SetNotMoving(bool notMoving)
{
    Wake();
    m_uMotion = notMoving ? (m_uMotion | MOTION_NOT_MOVING) : (m_uMotion & ~MOTION_NOT_MOVING);
}

void ZrDesignerEventSimplePlayer::SetOffset(const ZrVec3& offset)
{
    Wake();
    m_vOffset = offset;
    m_uMotion = offset.IsZero() ? (m_uMotion & ~MOTION_OFFSET) : (m_uMotion | MOTION_OFFSET);
}

void ZrDesignerEventSimplePlayer::SetHearingDistance(f32 distance)
{
    Wake();
    m_fHearingDistanceSquared = distance * distance;
    m_uUpdateTurn = ZrDesignerEventManager::TakeUpdateTurn();
}

void ZrDesignerEventSimplePlayer::AddBlockingFlag(const bool* flag)
{
    Wake();
    m_kBlockingFlags.push_back(flag);
}

void ZrDesignerEventSimplePlayer::AddAttachedParameter(const ZrAttachedParameterConfig& config)
{
    Wake();
    if (!m_pEvent)
        return;
    const u32 key = ZrLabel8(config.m_strName).m_uValue;
    bool known = m_kFirstAttached.m_kParameter && m_kFirstAttached.m_uKey == key;
    for (const Attached& attached : m_kMoreAttached)
        known = known || attached.m_uKey == key;
    if (!known) {
        ZrDesignerEventParameter* parameter = m_pEvent->GetParameter(config.m_strName);
        if (!parameter)
            return;
        Attached made{key, ZrRefPtr<ZrAttachedParameter>(new ZrAttachedParameter(parameter, config))};
        if (!m_kFirstAttached.m_kParameter)
            m_kFirstAttached = made;
        else
            m_kMoreAttached.push_back(made);
    }
    m_uFlags |= FLAG_ATTACHED_PARAMETERS;
    Register();
}

void ZrDesignerEventSimplePlayer::Play()
{
    Wake();
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    StartPlay(manager ? manager->GetLastUpdateCycles() : 0, false);
}

void ZrDesignerEventSimplePlayer::Stop()
{
    Wake();
    if (!m_pEvent)
        return;
    m_bHeldBack = false;
    m_bOutOfRange = false;
    if (m_kInstance && m_kInstance->HasHandle()) {
        if (m_bReportedOutOfRange && m_pConfigurator) {
            m_pConfigurator->AddFinished(this);
            m_bReportedOutOfRange = false;
        }
        m_kInstance->Stop();
    }
}

bool ZrDesignerEventSimplePlayer::IsPlaying() const
{
    return m_pEvent && m_kInstance && m_kInstance->HasHandle() && m_kInstance->IsPlaying();
}

void ZrDesignerEventSimplePlayer::SetPaused(bool paused)
{
    Wake();
    if (m_pEvent && m_kInstance && m_kInstance->IsActive())
        m_kInstance->SetPaused(paused);
}

bool ZrDesignerEventSimplePlayer::IsPaused() const
{
    return m_pEvent && m_kInstance && m_kInstance->IsActive() && m_kInstance->IsPaused();
}

bool ZrDesignerEventSimplePlayer::Is2D() const
{
    i32 mode = 0;
    return m_pEvent && m_pEvent->GetProperty(ZrSound::EVENT_PROPERTY_MODE, &mode) && mode == ZrSound::MODE_2D;
}

bool ZrDesignerEventSimplePlayer::IsLooping() const
{
    return m_pEvent && m_pEvent->IsInfinite();
}

inline ZrVec3 ZrDesignerEventSimplePlayer::SourcePosition() const
{
    return m_pPositionSource ? *m_pPositionSource : OwnerPosition();
}

ZrVec3 ZrDesignerEventSimplePlayer::AddTurnedOffset(const ZrVec3& position) const
{
    ZrSceneGraphNode* node = m_pOwner->GetSceneGraphRoot();
    if (!node)
        return position;
    const ZrVec3 turned = node->GetWorldRotation().Transform(m_vOffset);
    return ZrVec3(position.m_fX + turned.m_fX, position.m_fY + turned.m_fY, position.m_fZ + turned.m_fZ);
}

[[gnu::noinline]] void ZrDesignerEventSimplePlayer::FindOwnerTranslation() const
{
    const ZrSceneGraphNode* node = m_pOwner->GetSceneGraphRoot();
    const EnAVObject* object = node ? node->GetEngineObject() : nullptr;
    m_pOwnerTranslation = object ? &object->GetWorldTranslate() : nullptr;
    m_uOwnerLayoutStamp = ZrSceneGraphNode::GetLayoutStamp();
}

inline ZrVec3 ZrDesignerEventSimplePlayer::OwnerPosition() const
{
    if (!m_pOwner)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    if (ZrSceneGraphNode::GetLayoutStamp() != m_uOwnerLayoutStamp)
        FindOwnerTranslation();
    if (!m_pOwnerTranslation)
        return ZrVec3(0.0f, 0.0f, 0.0f);
    return ZrVec3(m_pOwnerTranslation->m_fX, m_pOwnerTranslation->m_fY, m_pOwnerTranslation->m_fZ);
}

bool ZrDesignerEventSimplePlayer::IsInRange() const
{
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (!m_pOwner || !manager || !manager->GetListenerCamera())
        return false;
    const ZrVec3 position = SourcePosition();
    const ZrVec3 listener = manager->GetListenerPosition();
    const f32 dx = listener.m_fX - position.m_fX;
    const f32 dy = listener.m_fY - position.m_fY;
    return dx * dx + dy * dy <= m_fHearingDistanceSquared;
}

inline void ZrDesignerEventSimplePlayer::ApplyParameters(bool all)
{
    if (m_kFirstAttached.m_kParameter)
        m_kFirstAttached.m_kParameter->Apply(m_kInstance.Get(), all);
    if (!m_kMoreAttached.empty())
        ApplyMoreParameters(all);
}

void ZrDesignerEventSimplePlayer::ApplyMoreParameters(bool all)
{
    for (auto& attached : m_kMoreAttached)
        attached.m_kParameter->Apply(m_kInstance.Get(), all);
}

void ZrDesignerEventSimplePlayer::StartPlay(u64 now, bool resume)
{
    // Whole cycles, so that a resumed loop picks up where it would be however long the game ran.
    const f32 offset = resume && now > m_uStartCycles
                           ? static_cast<f32>(static_cast<f64>(now - m_uStartCycles) / ZrClock::CYCLES_PER_SECOND)
                           : 0.0f;
    const bool looping = IsLooping();
    if (AllBlocked()) {
        if (looping) {
            m_bHeldBack = true;
            m_uStartCycles = now;
        }
        return;
    }
    if (m_fHearingDistanceSquared > 0.0f && !IsInRange()) {
        if (looping) {
            m_bOutOfRange = true;
            m_uStartCycles = now;
        }
        return;
    }
    if (!m_kInstance)
        return;
    if (m_kInstance->HasHandle()) {
        ApplyParameters(true);
        m_kInstance->Start(offset);
    } else if (m_kInstance->AcquireHandle()) {
        UpdateAttributes(now, true);
        m_kInstance->Start(offset);
    }
    if (m_kInstance && m_kInstance->HasHandle() && m_kInstance->IsPlaying()) {
        // Mended: a sound that finished left the updates; started again it follows and drives its parameters.
        if (m_uFlags & (FLAG_FOLLOW | FLAG_ATTACHED_PARAMETERS))
            Register();
        m_bHeldBack = false;
        m_bOutOfRange = false;
        if (m_bReportedOutOfRange && m_pConfigurator)
            m_pConfigurator->RemoveOutOfRange(this);
        m_bReportedOutOfRange = false;
        m_bWaitingForRange = false;
    }
}

void ZrDesignerEventSimplePlayer::Update(ZrUpdateContext& context)
{
    if (!m_kInstance)
        return;
    // A callback below may drop the last outside reference: the manager's walk holds one while this runs.
    const u64 now = context.GetUpdateCycles();
    if (m_uFlags & FLAG_PLAY_AUTO) {
        if (IsLooping() && m_fHearingDistanceSquared > 0.0f) {
            m_uFlags &= ~FLAG_PLAY_AUTO;
            m_bWaitingForRange = true;
        } else {
            StartPlay(now, false);
            if (m_kInstance->HasHandle() && m_kInstance->IsPlaying()) {
                m_uFlags &= ~FLAG_PLAY_AUTO;
                if (m_uFlags == 0)
                    Unregister();
            }
        }
    }
    if (m_bHeldBack && !AllBlocked())
        StartPlay(now, true);
    ZrDesignerEventManager* manager = ZrDesignerEventManager::Get();
    if (manager && m_uUpdateTurn == ZrDesignerEventManager::GetUpdateTurn() && m_fHearingDistanceSquared > 0.0f &&
        (m_bOutOfRange || m_bWaitingForRange || m_kInstance->IsPlaying())) {
        const bool inRange = IsInRange();
        if (m_bWaitingForRange && inRange) {
            StartPlay(now, false);
            m_bStartedByRange = true;
        } else if (m_bOutOfRange && inRange) {
            StartPlay(now, true);
        } else if (m_kInstance->IsPlaying() && !m_bReportedOutOfRange && !inRange && m_pConfigurator && IsLooping()) {
            m_pConfigurator->AddOutOfRange(this);
            m_bReportedOutOfRange = true;
        }
    }
    UpdateAttributes(now, false);
    if (CanWaitForTurn() != m_bWaitingForTurn)
        WaitForTurn(!m_bWaitingForTurn);
}

void ZrDesignerEventSimplePlayer::UpdateAttributes(u64 now, bool allParameters)
{
    if (!m_kInstance || !m_kInstance->HasHandle()) {
        if (!m_bHeldBack && !m_bOutOfRange && !m_bWaitingForRange && !m_bStartedByRange)
            Unregister();
        return;
    }
    if ((m_uFlags & FLAG_FOLLOW) && m_pOwner) {
        ZrVec3 position = SourcePosition();
        if (m_uMotion & MOTION_OFFSET)
            position = AddTurnedOffset(position);
        ZrVec3 velocity(0.0f, 0.0f, 0.0f);
        // Standing still gives zero without the division: the difference is zero.
        const bool moved = std::memcmp(&position, &m_vLastPosition, sizeof(ZrVec3)) != 0;
        if (moved && !(m_uMotion & MOTION_NOT_MOVING) && now > m_uLastUpdateCycles) {
            const f32 inverse =
                static_cast<f32>(ZrClock::CYCLES_PER_SECOND / static_cast<f64>(now - m_uLastUpdateCycles));
            velocity = ZrVec3((position.m_fX - m_vLastPosition.m_fX) * inverse,
                              (position.m_fY - m_vLastPosition.m_fY) * inverse,
                              (position.m_fZ - m_vLastPosition.m_fZ) * inverse);
        }
        // The handle's state is asked only when there is something new to give it.
        if (!m_kInstance->Holds3DAttributes(position, velocity) && m_kInstance->IsActive())
            m_kInstance->Set3DAttributes(position, velocity);
        m_vLastPosition = position;
        m_uLastUpdateCycles = now;
    }
    if (m_uFlags & FLAG_ATTACHED_PARAMETERS)
        ApplyParameters(allParameters);
}

void ZrDesignerEventSimplePlayer::OnInstanceReleased()
{
    Wake();
    Unregister();
    if (m_pConfigurator)
        m_pConfigurator->AddFinished(this);
}
