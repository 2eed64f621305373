// ZrEngineControllerManager: the least form of the animated entity's controller manager: time, cumulative flag,
// accumulation root and accumulated transform.
#include "animation/ZrEngineControllerManager.h"

#include "core/ZrMutex.h"
#include "engine/main/EnNode.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiCoreClasses.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrEngineControllerManager, "ZrEngineControllerManager", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrEngineControllerManager, ZR_RTTI_FLAGS_NEVER_CREATED,
                             nullptr)

namespace
{
// The program-wide lock of the sequence lists, held for one scope.
ZrRecursiveLock s_kSequenceLock;
struct SequenceLock
{
    SequenceLock() { s_kSequenceLock.Enter(); }
    ~SequenceLock() { s_kSequenceLock.Leave(); }
    SequenceLock(const SequenceLock&) = delete;
    SequenceLock& operator=(const SequenceLock&) = delete;
};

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
} // namespace

ZrEngineControllerManager::ZrEngineControllerManager(ZrEntity* entity, ZrSceneGraphNode* node, bool cumulative,
                                                     f32 time)
    : m_pEntity(entity), m_pNode(node), m_fTime(time), m_pDeactivationCallback(new ZrSequenceDeactivationCallback(this))
{
    if (cumulative && node) {
        m_pAccumRoot = FindAccumRoot(node->GetEngineObject());
        m_bCumulative = m_pAccumRoot != nullptr;
    }
}

ZrEngineControllerManager::~ZrEngineControllerManager()
{
    Release();
    {
        SequenceLock lock;
        for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : m_kSequences)
            sequence->SetActivationCallback(nullptr);
        m_kSequences.clear();
    }
    delete m_pDeactivationCallback;
}

//-----------------------------------------------------------------------------
// sequences
//-----------------------------------------------------------------------------

void ZrSequenceDeactivationCallback::ActivationChanged(ZrEngineControllerSequence* sequence, u32 newState)
{
    if (newState == ZrEngineControllerSequence::STATE_INACTIVE && m_pManager)
        m_pManager->OnSequenceDeactivated(sequence);
}

void ZrEngineControllerManager::AddSequence(ZrEngineControllerSequence* sequence)
{
    if (!sequence)
        return;
    SequenceLock lock;
    sequence->SetActivationCallback(m_pDeactivationCallback);
    m_kSequences.emplace_back(sequence);
}

u32 ZrEngineControllerManager::GetSequenceCount() const
{
    SequenceLock lock;
    return u32(m_kSequences.size());
}

ZrEngineControllerSequence* ZrEngineControllerManager::GetSequenceAt(u32 index) const
{
    SequenceLock lock;
    return index < m_kSequences.size() ? m_kSequences[index].Get() : nullptr;
}

void ZrEngineControllerManager::OnSequenceDeactivated(ZrEngineControllerSequence*)
{
    SequenceLock lock;
    m_bSeenDeactivation = true;
}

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
            m_uDataSum += u32(reinterpret_cast<uintptr_t>(data->m_pEngineData));
            m_uDataNameHashSum += ZrLabel8::HashNameN(data->m_strName.CStr(), data->m_strName.Length());
        }
    }
}

bool ZrActiveSequenceSnapshot::operator==(const ZrActiveSequenceSnapshot& other) const
{
    return m_kNames.size() == other.m_kNames.size() && m_uNameSum == other.m_uNameSum &&
           m_uDataSum == other.m_uDataSum && m_uDataNameHashSum == other.m_uDataNameHashSum;
}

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

void ZrEngineControllerManager::Update(ZrUpdateContext& context)
{
    m_fTime = context.GetUpdateTime();
    ++m_uUpdates;
    // The step, not the difference of the times: a manager updated only while it plays would jump over the pause.
    const f32 step = context.GetUpdateTimeDelta();
    if (!(step > 0.0f))
        return;
    std::vector<ZrRefPtr<ZrEngineControllerSequence>> running;
    std::vector<ZrEngineSequenceDataTag*> due;
    {
        SequenceLock lock;
        for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : m_kSequences)
            if (sequence->GetState() == ZrEngineControllerSequence::STATE_RUNNING) {
                sequence->SetCurrentTime(sequence->GetCurrentTime() + step * sequence->GetFrequency());
                sequence->CollectDueTags(m_fTime, due);
                running.push_back(sequence);
            }
    }
    // Dispatched outside the list's walk, the sequences held: a listener may add or drop sequences.
    for (ZrEngineSequenceDataTag* tag : due)
        DispatchTag(tag);
}

void ZrEngineControllerManager::AddTagListener(ZrAnimationTagListener* listener)
{
    SequenceLock lock;
    if (listener && std::find(m_kTagListeners.begin(), m_kTagListeners.end(), listener) == m_kTagListeners.end())
        m_kTagListeners.push_back(listener);
}

void ZrEngineControllerManager::RemoveTagListener(ZrAnimationTagListener* listener)
{
    SequenceLock lock;
    m_kTagListeners.erase(std::remove(m_kTagListeners.begin(), m_kTagListeners.end(), listener),
                          m_kTagListeners.end());
}

bool ZrEngineControllerManager::DispatchTag(ZrEngineSequenceDataTag* tag)
{
    if (!tag || (tag->GetType() != ZrEngineSequenceDataTag::TAG_SOUND &&
                 tag->GetType() != ZrEngineSequenceDataTag::TAG_SOUND_END))
        return false;
    std::vector<ZrAnimationTagListener*> listeners;
    {
        SequenceLock lock;
        listeners = m_kTagListeners;
    }
    for (ZrAnimationTagListener* listener : listeners)
        if (listener->HandleTag(tag, 0))
            return true;
    return false;
}

ZrEngineControllerSequence* ZrEngineControllerManager::ActivateSequence(ZrEngineSequenceData* data, i32, f32, f32,
                                                                       f32 frequency, f32 startTime)
{
    if (!data || m_bReleased)
        return nullptr;
    ZrRefPtr<ZrEngineControllerSequence> sequence(new ZrEngineControllerSequence(data->m_strName.CStr(), data));
    sequence->HoldData(data);
    sequence->SetFrequency(frequency < 0.0f ? 1.0f : frequency);
    sequence->SetCurrentTime(startTime > 0.0f ? startTime : 0.0f);
    AddSequence(sequence.Get());
    sequence->SetState(ZrEngineControllerSequence::STATE_RUNNING);
    sequence->BuildTags(m_fTime);
    return sequence.Get();
}

void ZrEngineControllerManager::DeactivateAllSequences(f32)
{
    std::vector<ZrRefPtr<ZrEngineControllerSequence>> running;
    {
        SequenceLock lock;
        for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : m_kSequences)
            if (sequence->GetState() == ZrEngineControllerSequence::STATE_RUNNING)
                running.push_back(sequence);
    }
    // Told outside the list's walk: a listener may add or drop sequences.
    for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : running)
        sequence->SetState(ZrEngineControllerSequence::STATE_INACTIVE);
}

void ZrEngineControllerManager::ReleaseInactiveSequences()
{
    std::vector<ZrRefPtr<ZrEngineControllerSequence>> stopped;
    {
        SequenceLock lock;
        for (auto it = m_kSequences.begin(); it != m_kSequences.end();) {
            if ((*it)->GetState() == ZrEngineControllerSequence::STATE_INACTIVE) {
                (*it)->SetActivationCallback(nullptr);
                stopped.push_back(*it);
                it = m_kSequences.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The sounds a stopped sequence started stop with it.
    std::vector<ZrEngineSequenceDataTag*> pending;
    for (const ZrRefPtr<ZrEngineControllerSequence>& sequence : stopped)
        sequence->CollectPendingEndTags(pending);
    for (ZrEngineSequenceDataTag* tag : pending)
        DispatchTag(tag);
}

void ZrEngineControllerManager::DetachFromNode()
{
    m_pNode = nullptr;
    m_pAccumRoot = nullptr;
}

void ZrEngineControllerManager::Release()
{
    DetachFromNode();
    m_pEntity = nullptr;
    m_bReleased = true;
}

void ZrEngineControllerManager::SetAccumTransform(const ZrTransform& transform)
{
    m_kAccum = transform;
    if (!m_pAccumRoot)
        return;
    EnTransform local = transform.ToEngine();
    local.m_fScale = std::fabs(local.m_fScale);
    m_pAccumRoot->SetLocalTransform(local);
}
