// ZrEngineControllerManager: the engine controller manager's owner: data by name, activations, the active and saved
// lists, tags, replay switching and release, under the program-wide recursive animation lock.
#include "animation/ZrEngineControllerManager.h"

#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrMutex.h"
#include "engine/animation/EnMultiTargetPoseHandler.h"
#include "engine/animation/EnQuatTransform.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnQuaternion.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineControllerManager, "ZrEngineControllerManager", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEngineControllerManager, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

namespace
{
// A given time of -1 is none.
constexpr f32 NO_TIME = -1.0f;

using AnimationLock = ZrEngineControllerManager::AnimationScope;

constexpr char NON_ACCUM_SUFFIX[] = " NonAccum";
constexpr size_t NON_ACCUM_LENGTH = sizeof(NON_ACCUM_SUFFIX) - 1;

// The child's name is the parent's name followed by the suffix.
bool IsNonAccumChildOf(const EnAVObject* child, const EnFixedString& parent)
{
    const char* name = child ? child->GetName().GetString() : nullptr;
    const char* base = parent.GetString();
    if (!name || !base)
        return false;
    const size_t length = std::strlen(name);
    const size_t baseLength = std::strlen(base);
    return length >= NON_ACCUM_LENGTH && length - NON_ACCUM_LENGTH == baseLength &&
           std::strncmp(name, base, baseLength) == 0 && std::strcmp(name + baseLength, NON_ACCUM_SUFFIX) == 0;
}

u32 NameHash(const char* name)
{
    return name ? ZrLabel8(name).m_uValue : 0;
}
} // namespace

ZrRecursiveLock& ZrEngineControllerManager::GetAnimationLock()
{
    static ZrRecursiveLock s_kLock;
    return s_kLock;
}

void ZrSequenceDeactivationListener::OnStateChanged(EnControllerSequence* sequence, u32 state)
{
    if (state == EnControllerSequence::INACTIVE && m_pManager)
        m_pManager->OnSequenceDeactivated(sequence);
}

ZrEngineControllerManager::ZrEngineControllerManager(ZrEntity* entity, ZrSceneGraphNode* node, bool cumulative,
                                                     f32 time)
    : m_pListener(new ZrSequenceDeactivationListener(this)), m_pNode(node), m_pEntity(entity), m_fTime(time)
{
    m_pTarget = node ? node->GetEngineObject() : nullptr;
    if (!m_pTarget) {
        m_spOwnTarget = new EnNode;
        m_pTarget = m_spOwnTarget;
    }
    m_spEngine = new EnControllerManager(m_pTarget, cumulative, nullptr, true);
    m_bCumulative = m_spEngine->GetCumulativeAnimations();
    if (m_bCumulative)
        m_pAccumRoot = FindAccumRoot(m_pTarget);
}

ZrEngineControllerManager::~ZrEngineControllerManager()
{
    Release();
}

//-----------------------------------------------------------------------------
// queries
//-----------------------------------------------------------------------------

EnMultiTargetPoseHandler* ZrEngineControllerManager::GetPoseHandler() const
{
    AnimationLock lock;
    return m_spEngine ? m_spEngine->GetPoseHandler() : nullptr;
}

ZrAnimationReplayInterface* ZrEngineControllerManager::GetRecordingInterface() const
{
    return m_pReplay && !m_pReplay->IsReplaying() ? m_pReplay : nullptr;
}

u32 ZrEngineControllerManager::GetSequenceCount() const
{
    AnimationLock lock;
    return u32(m_kActive.size());
}

ZrEngineControllerSequence* ZrEngineControllerManager::GetSequenceAt(u32 index) const
{
    AnimationLock lock;
    return index < m_kActive.size() ? m_kActive[index].Get() : nullptr;
}

ZrEngineControllerSequence* ZrEngineControllerManager::FindSequenceById(i32 id) const
{
    AnimationLock lock;
    for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : m_kActive)
        if (sequence->GetId() == id)
            return sequence.Get();
    return nullptr;
}

u32 ZrEngineControllerManager::GetSavedSequenceCount() const
{
    AnimationLock lock;
    return u32(m_kSaved.size());
}

ZrEngineSequenceData* ZrEngineControllerManager::FindSequenceData(const char* name) const
{
    AnimationLock lock;
    const auto found = name ? m_kData.find(NameHash(name)) : m_kData.end();
    return found != m_kData.end() ? found->second.Get() : nullptr;
}

u32 ZrEngineControllerManager::GetSequenceDataCount() const
{
    AnimationLock lock;
    return u32(m_kData.size());
}

u32 ZrEngineControllerManager::NextActivationId()
{
    AnimationLock lock;
    if (!m_spEngine)
        return 0;
    m_spEngine->SetActivationCounter(m_spEngine->GetActivationCounter() + 1);
    return m_spEngine->GetActivationCounter();
}

//-----------------------------------------------------------------------------
// set-up
//-----------------------------------------------------------------------------

bool ZrEngineControllerManager::AddSequenceData(ZrEngineSequenceData* data)
{
    AnimationLock lock;
    EnSequenceData* engine = data ? data->GetEngineSequence() : nullptr;
    if (!engine || !m_spEngine || m_bReleased)
        return false;
    const u32 key = NameHash(data->GetName().CStr());
    if (m_kData.count(key))
        return true;
    if (!m_spEngine->AddSequenceData(engine))
        return false;
    engine->AddStateListener(m_pListener, m_spEngine);
    m_kData.emplace(key, ZrRefPtr<ZrEngineSequenceData>(data));
    return true;
}

void ZrEngineControllerManager::AddTagListener(ZrAnimationTagListener* listener)
{
    AnimationLock lock;
    if (listener && std::find(m_kTagListeners.begin(), m_kTagListeners.end(), listener) == m_kTagListeners.end())
        m_kTagListeners.push_back(listener);
}

void ZrEngineControllerManager::RemoveTagListener(ZrAnimationTagListener* listener)
{
    AnimationLock lock;
    m_kTagListeners.erase(std::remove(m_kTagListeners.begin(), m_kTagListeners.end(), listener),
                          m_kTagListeners.end());
}

//-----------------------------------------------------------------------------
// activation
//-----------------------------------------------------------------------------

ZrTransform ZrEngineControllerManager::NodeTransform() const
{
    return m_pNode ? m_pNode->GetLocalTransform() : ZrTransform();
}

bool ZrEngineControllerManager::StartActivation(const char* name, f32 time, f32& t)
{
    if (!m_spEngine || m_bReleased || !name)
        return false;
    SyncTime();
    t = time != NO_TIME ? time : m_fTime;
    return true;
}

EnControllerSequence* ZrEngineControllerManager::PartnerOf(i32 partnerId, const char* partnerName) const
{
    if (!partnerName || !*partnerName)
        return nullptr;
    ZrEngineControllerSequence* partner = FindSequenceById(partnerId);
    return partner ? partner->GetEngineSequence() : nullptr;
}

ZrEngineControllerSequence* ZrEngineControllerManager::Adopt(EnControllerSequence* sequence, f32 t, bool timeGiven,
                                                             i32 id, Activation& record)
{
    if (!sequence)
        return nullptr;
    if (timeGiven)
        sequence->SetActivationID(id);
    ZrRefPtr<ZrEngineControllerSequence> wrapper(new ZrEngineControllerSequence(sequence, this, t));
    m_kActive.push_back(wrapper);
    if (ZrAnimationReplayInterface* replay = GetRecordingInterface()) {
        record.m_iId = sequence->GetActivationID();
        record.m_fTime = t;
        record.m_kLocal = NodeTransform();
        replay->RecordActivation(record);
    }
    return wrapper.Get();
}

ZrEngineControllerSequence* ZrEngineControllerManager::ActivateData(EnSequenceData* data, const char* name,
                                                                    i32 priority, f32 weight, f32 easeInTime,
                                                                    i32 partnerId, const char* partnerName,
                                                                    f32 frequency, f32 startFrame, bool blendIn,
                                                                    bool holdStartFrame, f32 t, bool timeGiven, i32 id)
{
    EnControllerSequence* partner = PartnerOf(partnerId, partnerName);
    Activation record;
    record.m_strName = name;
    record.m_strPartnerName = partnerName ? partnerName : "";
    record.m_iPartnerId = partnerId;
    record.m_iPriority = priority, record.m_fWeight = weight, record.m_fEaseIn = easeInTime;
    record.m_fFrequency = frequency, record.m_fStartFrame = startFrame;
    record.m_bBlendIn = blendIn, record.m_bHoldStartFrame = holdStartFrame;
    return Adopt(m_spEngine->ActivateSequence(data, priority, weight, easeInTime, partner, frequency, startFrame,
                                              blendIn, holdStartFrame),
                 t, timeGiven, id, record);
}

ZrEngineControllerSequence* ZrEngineControllerManager::ActivateSequenceByName(const char* name, i32 priority,
                                                                              f32 weight, f32 easeInTime,
                                                                              i32 partnerId, const char* partnerName,
                                                                              f32 frequency, f32 startFrame, f32 time,
                                                                              i32 id)
{
    AnimationLock lock;
    f32 t = 0.0f;
    if (!StartActivation(name, time, t))
        return nullptr;
    const bool timeGiven = time != NO_TIME;
    EnSequenceData* data = m_spEngine->GetSequenceDataByName(name);
    if (!data)
        return nullptr;
    return ActivateData(data, name, priority, weight, easeInTime, partnerId, partnerName, frequency, startFrame, false,
                        false, t, timeGiven, id);
}

ZrEngineControllerSequence* ZrEngineControllerManager::ActivateSequence(ZrEngineSequenceData* data, i32 priority,
                                                                        f32 weight, f32 easeInTime, f32 frequency,
                                                                        f32 startFrame, f32 time)
{
    if (!data)
        return nullptr;
    return ActivateSequenceByName(data->GetName().CStr(), priority, weight, easeInTime, 0, nullptr, frequency,
                                  startFrame, time, 0);
}

ZrEngineControllerSequence* ZrEngineControllerManager::ActivateSequenceEx(const char* name, i32 priority, f32 weight,
                                                                          f32 easeInTime, i32 partnerId,
                                                                          const char* partnerName, f32 frequency,
                                                                          f32 startFrame, bool blendIn,
                                                                          bool holdStartFrame, f32 time, i32 id)
{
    AnimationLock lock;
    f32 t = 0.0f;
    if (!StartActivation(name, time, t))
        return nullptr;
    const bool timeGiven = time != NO_TIME;
    ZrEngineSequenceData* data = FindSequenceData(name);
    if (!data)
        return nullptr;
    return ActivateData(data->GetEngineSequence(), name, priority, weight, easeInTime, partnerId, partnerName,
                        frequency, startFrame, blendIn, holdStartFrame, t, timeGiven, id);
}

ZrEngineControllerSequence* ZrEngineControllerManager::BlendFromSequence(
    i32 sourceId, const char* sourceName, const char* destinationName, f32 duration, f32 destinationStartTime,
    f32 sourceWeight, f32 destinationWeight, i32 partnerId, const char* partnerName, f32 frequency, f32 time,
    i32 priority)
{
    AnimationLock lock;
    f32 t = 0.0f;
    if (!StartActivation(destinationName, time, t))
        return nullptr;
    const bool timeGiven = time != NO_TIME;
    ZrEngineSequenceData* destination = FindSequenceData(destinationName);
    ZrEngineControllerSequence* source = FindSequenceById(sourceId);
    if (!destination || !source)
        return nullptr;
    source->AdvanceTime(t);
    EnControllerSequence* partner = PartnerOf(partnerId, partnerName);
    Activation record;
    record.m_eKind = Activation::KIND_BLEND;
    record.m_strName = destinationName;
    record.m_strSourceName = sourceName ? sourceName : "";
    record.m_iSourceId = sourceId;
    record.m_strPartnerName = partnerName ? partnerName : "";
    record.m_iPartnerId = partnerId;
    record.m_fEaseIn = duration, record.m_fStartFrame = destinationStartTime;
    record.m_fSourceWeight = sourceWeight, record.m_fWeight = destinationWeight, record.m_fFrequency = frequency;
    return Adopt(m_spEngine->BlendFromSequence(source->GetEngineSequence(), destination->GetEngineSequence(),
                                               duration, destinationStartTime, priority, sourceWeight, destinationWeight,
                                               partner, frequency),
                 t, timeGiven, 0, record);
}

ZrEngineControllerSequence* ZrEngineControllerManager::BlendFromSequenceWrapper(
    ZrEngineControllerSequence* source, ZrEngineSequenceData* destination, f32 duration, f32 destinationStartTime,
    f32 sourceWeight, f32 destinationWeight, f32 frequency, f32 time, i32 priority)
{
    if (!source || !destination || !source->GetSequenceData())
        return nullptr;
    return BlendFromSequence(source->GetId(), source->GetSequenceData()->GetName().CStr(),
                             destination->GetName().CStr(), duration, destinationStartTime, sourceWeight,
                             destinationWeight, 0, nullptr, frequency, time, priority);
}

ZrEngineControllerSequence* ZrEngineControllerManager::MorphFromSequence(i32 sourceId, const char* sourceName,
                                                                         const char* destinationName, f32 duration,
                                                                         i32 priority, f32 sourceWeight,
                                                                         f32 destinationWeight, f32 frequency,
                                                                         f32 time, i32 id)
{
    AnimationLock lock;
    f32 t = 0.0f;
    if (!StartActivation(destinationName, time, t))
        return nullptr;
    const bool timeGiven = time != NO_TIME;
    ZrEngineSequenceData* destination = FindSequenceData(destinationName);
    ZrEngineControllerSequence* source = FindSequenceById(sourceId);
    if (!destination || !source)
        return nullptr;
    source->AdvanceTime(t);
    Activation record;
    record.m_eKind = Activation::KIND_MORPH;
    record.m_strName = destinationName;
    record.m_strSourceName = sourceName ? sourceName : "";
    record.m_iSourceId = sourceId;
    record.m_fEaseIn = duration, record.m_iPriority = priority;
    record.m_fSourceWeight = sourceWeight, record.m_fWeight = destinationWeight, record.m_fFrequency = frequency;
    return Adopt(m_spEngine->MorphFromSequence(source->GetEngineSequence(), destination->GetEngineSequence(),
                                               duration, priority, sourceWeight, destinationWeight, frequency),
                 t, timeGiven, id, record);
}

ZrEngineControllerSequence* ZrEngineControllerManager::MorphFromSequenceWrapper(
    ZrEngineControllerSequence* source, ZrEngineSequenceData* destination, f32 duration, i32 priority,
    f32 sourceWeight, f32 destinationWeight, f32 frequency, f32 time)
{
    if (!source || !destination || !source->GetSequenceData())
        return nullptr;
    return MorphFromSequence(source->GetId(), source->GetSequenceData()->GetName().CStr(),
                             destination->GetName().CStr(), duration, priority, sourceWeight, destinationWeight,
                             frequency, time, 0);
}

//-----------------------------------------------------------------------------
// deactivation and removal
//-----------------------------------------------------------------------------

void ZrEngineControllerManager::DeactivateAll(f32 easeOutTime)
{
    AnimationLock lock;
    if (m_spEngine)
        m_spEngine->DeactivateAll(easeOutTime);
}

void ZrEngineControllerManager::DetachAll(std::vector<ZrRefPtr<ZrEngineControllerSequence>>& list)
{
    // Taken out first: the sound-end listeners may call back into the manager.
    std::vector<ZrRefPtr<ZrEngineControllerSequence>> taken;
    taken.swap(list);
    for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : taken)
        sequence->Detach();
}

void ZrEngineControllerManager::RemoveAllSequences()
{
    AnimationLock lock;
    DetachAll(m_kActive);
    if (!m_spEngine)
        return;
    for (u32 i = m_spEngine->GetActiveCount(); i-- > 0;)
        if (EnControllerSequence* sequence = m_spEngine->GetActiveAt(i))
            m_spEngine->RetireSequence(sequence);
}

void ZrEngineControllerManager::OnSequenceDeactivated(EnControllerSequence* sequence)
{
    AnimationLock lock;
    if (m_bReleased)
        return;
    if (ZrAnimationReplayInterface* replay = GetRecordingInterface())
        if (sequence)
            replay->RecordEnd(sequence->GetActivationID(), m_fTime);
    m_bSeenDeactivation = true;
}

EnControllerSequence* ZrEngineControllerManager::RestartRetired(ZrEngineControllerSequence* wrapper,
                                                               EnSequenceData* data, i32 priority, f32 weight,
                                                               f32 easeInTime, f32 frequency, f32 startFrame,
                                                               bool blendIn)
{
    AnimationLock lock;
    if (!wrapper || !data || !m_spEngine || m_bReleased)
        return nullptr;
    EnControllerSequence* fresh = m_spEngine->ActivateSequence(data, priority, weight, easeInTime, nullptr, frequency,
                                                               startFrame, blendIn, false);
    if (!fresh)
        return nullptr;
    if (std::find(m_kActive.begin(), m_kActive.end(), ZrRefPtr<ZrEngineControllerSequence>(wrapper)) ==
        m_kActive.end())
        m_kActive.push_back(ZrRefPtr<ZrEngineControllerSequence>(wrapper));
    return fresh;
}

void ZrEngineControllerManager::RemoveStopped()
{
    AnimationLock lock;
    for (size_t i = 0; i < m_kActive.size();) {
        if (m_kActive[i]->GetState() != ZrEngineControllerSequence::STATE_INACTIVE) {
            ++i;
            continue;
        }
        ZrRefPtr<ZrEngineControllerSequence> stopped = m_kActive[i];
        m_kActive.erase(m_kActive.begin() + std::ptrdiff_t(i));
        stopped->Detach();
    }
    if (m_spEngine)
        m_spEngine->RetireInactiveSequences(true);
}

//-----------------------------------------------------------------------------
// update and tags
//-----------------------------------------------------------------------------

void ZrEngineControllerManager::SyncTime()
{
    AnimationLock lock;
    f32 time = 0.0f;
    if (GetRecordingInterface() && m_pReplay->GetActivityTime(time))
        m_fTime = time;
}

void ZrEngineControllerManager::Update(ZrUpdateContext& context)
{
    AnimationLock lock;
    ++m_uUpdates;
    // A node-less manager keeps its own clock, advanced by the step: it may be updated only while it plays and must
    // not jump over the pause.
    if (!m_spOwnTarget)
        m_fTime = context.GetUpdateTime();
    else if (context.GetUpdateTimeDelta() > 0.0f)
        m_fTime += context.GetUpdateTimeDelta();
    if (m_pReplay && m_pReplay->IsReplaying()) {
        if (m_spEngine)
            m_spEngine->Update(m_fTime);
        RemoveStopped();
        return;
    }
    // Driven here too, not only by the scene's controller pass: callers that update only the manager (a node-less
    // one has no scene at all) see their sequences play. A second update at the same time changes nothing.
    if (m_spEngine)
        m_spEngine->Update(m_fTime);
    TakeRootMotion();
    RemoveStopped();
    const std::vector<ZrRefPtr<ZrEngineControllerSequence>> active = m_kActive;
    for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : active)
        sequence->UpdateTags(context);
}

bool ZrEngineControllerManager::DispatchTag(ZrEngineSequenceDataTag* tag)
{
    AnimationLock lock;
    if (!tag || (tag->GetType() != ZrEngineSequenceDataTag::TAG_SOUND &&
                 tag->GetType() != ZrEngineSequenceDataTag::TAG_SOUND_END))
        return false;
    const std::vector<ZrAnimationTagListener*> listeners = m_kTagListeners;
    for (ZrAnimationTagListener* listener : listeners)
        if (listener->HandleTag(tag, 0))
            return true;
    return false;
}

//-----------------------------------------------------------------------------
// replay switching
//-----------------------------------------------------------------------------

void ZrEngineControllerManager::BeginReplay()
{
    AnimationLock lock;
    if (!m_spEngine || m_spSavedEngine || m_bReleased)
        return;
    m_spSavedEngine = m_spEngine;
    DetachAll(m_kSaved);
    m_kSaved.swap(m_kActive);
    m_kActive.clear();
    m_pTarget->RemoveController(m_spSavedEngine);
    m_spEngine = new EnControllerManager(m_pTarget, m_spSavedEngine->GetCumulativeAnimations(), nullptr, true);
    for (u32 i = 0; i < m_spSavedEngine->GetSequenceDataCount(); ++i)
        m_spEngine->AddSequenceData(m_spSavedEngine->GetSequenceDataAt(i));
}

void ZrEngineControllerManager::EndReplay()
{
    AnimationLock lock;
    if (!m_spSavedEngine)
        return;
    // The replay's manager leaves the node and lets go of it.
    m_spEngine->SetTarget(nullptr);
    m_spEngine = m_spSavedEngine;
    DetachAll(m_kActive);
    m_kActive.swap(m_kSaved);
    m_kSaved.clear();
    if (m_pTarget)
        m_pTarget->PrependController(m_spEngine);
    m_spSavedEngine = nullptr;
}

void ZrEngineControllerManager::DetachFromNode()
{
    AnimationLock lock;
    if (m_spEngine && m_pTarget && !m_spOwnTarget)
        m_spEngine->SetTarget(nullptr);
    if (!m_spOwnTarget)
        m_pTarget = nullptr;
    m_pNode = nullptr;
    m_pAccumRoot = nullptr;
}

void ZrEngineControllerManager::Release()
{
    AnimationLock lock;
    if (m_spSavedEngine) {
        ZR_LOG_WARNING("%s", "ZrEngineControllerManager::Release(); Releasing the ZrEngineControllerManager during "
                             "the replay!\n");
        EndReplay();
    }
    if (m_bReleased)
        return;
    DetachFromNode();
    m_pEntity = nullptr;
    m_bReleased = true;
    for (const auto& entry : m_kData)
        if (EnSequenceData* engine = entry.second->GetEngineSequence())
            engine->RemoveStateListener(m_pListener, m_spEngine);
    m_kData.clear();
    DetachAll(m_kActive);
    DetachAll(m_kSaved);
    m_kTagListeners.clear();
    // The engine sequences still playing must not tell a listener that is gone.
    if (m_spEngine)
        for (u32 i = 0; i < m_spEngine->GetActiveCount(); ++i)
            if (EnControllerSequence* sequence = m_spEngine->GetActiveAt(i))
                sequence->RemoveStateListener(m_pListener);
    delete m_pListener;
    m_pListener = nullptr;
    if (m_spEngine)
        m_spEngine->SetTarget(nullptr);
    m_spEngine = nullptr;
    m_spSavedEngine = nullptr;
    m_spOwnTarget = nullptr;
    m_pTarget = nullptr;
}

//-----------------------------------------------------------------------------
// accumulation
//-----------------------------------------------------------------------------

EnNode* ZrEngineControllerManager::FindAccumRoot(EnAVObject* object)
{
    EnNode* node = EnDynamicCast<EnNode>(object);
    if (!node)
        return nullptr;
    for (u32 i = 0; i < node->GetArrayCount(); ++i)
        if (IsNonAccumChildOf(node->GetAt(i), node->GetName()))
            return node;
    for (u32 i = 0; i < node->GetArrayCount(); ++i)
        if (EnNode* found = FindAccumRoot(node->GetAt(i)))
            return found;
    return nullptr;
}

ZrTransform ZrEngineControllerManager::GetAccumTransform() const
{
    AnimationLock lock;
    if (!m_pAccumRoot)
        return m_kAccum;
    if (m_pAccumRoot == m_pTarget) {
        // The node itself accumulates: its placement is the value.
        ZrTransform out = ZrTransform::FromEngine(m_pAccumRoot->GetLocalTransform());
        if (std::fabs(m_kAccum.m_fScale) == out.m_fScale)
            out.m_fScale = m_kAccum.m_fScale;
        return out;
    }
    if (!m_bTakeRootMotion)
        return m_kAccum;
    // The root motion the gaits put on the accumulation root since it was last taken onto the node.
    const ZrTransform frame = AccumRootFrame();
    return m_kAccum * frame * ZrTransform::FromEngine(m_pAccumRoot->GetLocalTransform()) * frame.Inverse();
}

ZrTransform ZrEngineControllerManager::AccumRootFrame() const
{
    // The nodes between the manager's node and the accumulation root (the art's own turn of the skeleton).
    ZrTransform frame;
    for (EnNode* node = m_pAccumRoot ? m_pAccumRoot->GetParent() : nullptr; node && node != m_pTarget;
         node = node->GetParent())
        frame = ZrTransform::FromEngine(node->GetLocalTransform()) * frame;
    return frame;
}

void ZrEngineControllerManager::SetAccumTransform(const ZrTransform& transform)
{
    AnimationLock lock;
    m_kAccum = transform;
    if (!m_pAccumRoot)
        return;
    EnTransform local = transform.ToEngine();
    local.m_fScale = std::fabs(local.m_fScale);
    EnTransform rootLocal = local;
    if (m_pAccumRoot != m_pTarget) {
        // The node carries the placement, so that all under it (meshes, pick shapes, attachments) goes along; the
        // accumulation root starts again from the identity and gathers only the next root motion.
        m_pTarget->SetLocalTransform(local);
        if (m_pNode)
            m_pNode->RequestTransformUpdate();
        rootLocal = EnTransform();
    }
    m_pAccumRoot->SetLocalTransform(rootLocal);
    // Else the pose handler's own accumulation would put the skeleton back where it was, away from the entity.
    EnMultiTargetPoseHandler* handler = m_spEngine ? m_spEngine->GetPoseHandler() : nullptr;
    if (!handler || handler->GetAccumRoot() != m_pAccumRoot)
        return;
    EnQuaternion rotation;
    rotation.FromRotation(rootLocal.m_kRotate);
    EnQuatTransform accumulated;
    accumulated.SetTranslate(rootLocal.m_kTranslate);
    accumulated.SetRotate(rotation);
    accumulated.SetScale(rootLocal.m_fScale);
    handler->SetAccumTransform(accumulated);
}

void ZrEngineControllerManager::TakeRootMotion()
{
    if (!m_bCumulative || !m_pAccumRoot || m_pAccumRoot == m_pTarget || !m_pTarget)
        return;
    const EnTransform pending = m_pAccumRoot->GetLocalTransform();
    if (pending == EnTransform())
        return;
    if (!m_bTakeRootMotion) {
        // Not taken, the placement stays as it was put and the skeleton starts again from it; its travel is kept
        // for an owner that asks for it.
        const ZrTransform frame = AccumRootFrame();
        const ZrTransform moved = m_kAccum * frame * ZrTransform::FromEngine(pending) * frame.Inverse();
        const ZrVec3 from = m_kAccum.GetTranslation(), to = moved.GetTranslation();
        m_vDroppedTravel = ZrVec3(m_vDroppedTravel.m_fX + to.m_fX - from.m_fX,
                                  m_vDroppedTravel.m_fY + to.m_fY - from.m_fY,
                                  m_vDroppedTravel.m_fZ + to.m_fZ - from.m_fZ);
    }
    SetAccumTransform(m_bTakeRootMotion ? GetAccumTransform() : m_kAccum);
}

ZrVec3 ZrEngineControllerManager::TakeDroppedTravel()
{
    AnimationLock lock;
    const ZrVec3 travel = m_vDroppedTravel;
    m_vDroppedTravel = ZrVec3(0.0f, 0.0f, 0.0f);
    return travel;
}

//-----------------------------------------------------------------------------
// the snapshot
//-----------------------------------------------------------------------------

void ZrActiveSequenceSnapshot::Fill(const ZrEngineControllerManager* manager)
{
    m_uNameSum = m_uDataSum = m_uDataNameHashSum = 0;
    m_kNames.clear();
    if (!manager)
        return;
    for (u32 i = 0; i < manager->GetSequenceCount(); ++i) {
        const ZrEngineControllerSequence* sequence = manager->GetSequenceAt(i);
        if (!sequence || sequence->GetState() != ZrEngineControllerSequence::STATE_RUNNING)
            continue;
        m_kNames.push_back(sequence->GetNameHandle());
        m_uNameSum += sequence->GetNameHandle();
        if (const ZrEngineSequenceData* data = sequence->GetSequenceData()) {
            // The identity taken as an integer: only its equality between two fills matters.
            m_uDataSum += u32(reinterpret_cast<uintptr_t>(data->GetEngineSequence()));
            const ZrString8 name = data->GetName();
            m_uDataNameHashSum += ZrLabel8::HashNameN(name.CStr(), name.Length());
        }
    }
}

bool ZrActiveSequenceSnapshot::operator==(const ZrActiveSequenceSnapshot& other) const
{
    return m_kNames.size() == other.m_kNames.size() && m_uNameSum == other.m_uNameSum &&
           m_uDataSum == other.m_uDataSum && m_uDataNameHashSum == other.m_uDataNameHashSum;
}
