// ZrReplayTimeLineInterfaceAnimation: the animation events by operation kind, the gathering of an event with what it
// depends on, and the rebuild of the controller manager's state at the replay time.
#include "animation/ZrReplayTimeLineInterfaceAnimation.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "engine/animation/EnControllerSequence.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineInterfaceAnimation, "ZrReplayTimeLineInterfaceAnimation",
                             ZrReplayTimeLineInterface, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrReplayTimeLineInterfaceAnimation, 7, nullptr)

namespace
{
ZrReplayTimeLineEventAnimation* AsAnimationEvent(ZrReplayTimeLineEvent* event)
{
    if (!event || !ZrRttiClass::IsKindOf(event->GetRtti(), ZrReplayTimeLineEventAnimation::GetStaticRtti()))
        return nullptr;
    return static_cast<ZrReplayTimeLineEventAnimation*>(event);
}

bool IsActivationKind(i32 kind)
{
    return kind == ZrReplayTimeLineInterfaceAnimation::KIND_ACTIVATION ||
           kind == ZrReplayTimeLineInterfaceAnimation::KIND_ACTIVATION_EX ||
           kind == ZrReplayTimeLineInterfaceAnimation::KIND_MORPH ||
           kind == ZrReplayTimeLineInterfaceAnimation::KIND_REACTIVATION;
}
} // namespace

bool ZrReplayTimeLineInterfaceAnimation::Snapshot::operator==(const Snapshot& other) const
{
    return m_kIds.size() == other.m_kIds.size() && m_iIdSum == other.m_iIdSum && m_uDataSum == other.m_uDataSum &&
           m_uLabelSum == other.m_uLabelSum;
}

ZrReplayTimeLineInterfaceAnimation::ZrReplayTimeLineInterfaceAnimation(ZrReplayTimeLineManagerComponent* manager,
                                                                       ZrEntity* owner)
    : ZrReplayTimeLineInterface(manager, owner)
{
    if (!owner)
        return;
    owner->SetReplayAnimationInterface(this);
    SetControllerManager(owner->GetControllerManager());
}

ZrReplayTimeLineInterfaceAnimation::~ZrReplayTimeLineInterfaceAnimation()
{
    if (m_pOwner && m_pOwner->GetReplayAnimationInterface() == this)
        m_pOwner->SetReplayAnimationInterface(nullptr);
    m_kDependents.clear();
    SetControllerManager(nullptr);
}

void ZrReplayTimeLineInterfaceAnimation::SetControllerManager(ZrEngineControllerManager* manager)
{
    if (m_pManagerWrapper && m_pManagerWrapper->GetReplayInterface() == this)
        m_pManagerWrapper->SetReplayInterface(nullptr);
    m_pManagerWrapper = manager;
    if (m_pManagerWrapper)
        m_pManagerWrapper->SetReplayInterface(this);
}

ZrReplayTimeLineInterfaceAnimation::Snapshot ZrReplayTimeLineInterfaceAnimation::TakeSnapshot() const
{
    Snapshot snapshot;
    if (!m_pManagerWrapper)
        return snapshot;
    for (u32 i = 0; i < m_pManagerWrapper->GetSequenceCount(); ++i) {
        const ZrEngineControllerSequence* sequence = m_pManagerWrapper->GetSequenceAt(i);
        if (sequence->GetState() != ZrEngineControllerSequence::STATE_RUNNING)
            continue;
        snapshot.m_kIds.push_back(sequence->GetId());
        snapshot.m_iIdSum += sequence->GetId();
        const ZrEngineSequenceData* data = sequence->GetSequenceData();
        // The data's identity by its name: addresses would differ between runs.
        if (data) {
            snapshot.m_uDataSum += u64(data->GetLength() * 1000.0f);
            snapshot.m_uLabelSum += ZrLabel8(data->GetName()).m_uValue;
        }
    }
    return snapshot;
}

bool ZrReplayTimeLineInterfaceAnimation::IsStateUnchanged()
{
    return !m_bHasSnapshot || TakeSnapshot() == m_kSnapshot;
}

bool ZrReplayTimeLineInterfaceAnimation::GetActivityTime(f32& time) const
{
    if (!m_pOwner || !m_pOwner->GetActivity())
        return false;
    time = m_pOwner->GetActivity()->GetActivityTime();
    return true;
}

//-----------------------------------------------------------------------------
// recording
//-----------------------------------------------------------------------------

ZrRefPtr<ZrReplayTimeLineEventAnimation> ZrReplayTimeLineInterfaceAnimation::NewEvent(i32 kind, i32 id, f32 time) const
{
    ZrRefPtr<ZrReplayTimeLineEventAnimation> event(new ZrReplayTimeLineEventAnimation());
    event->m_iKind = kind;
    event->m_iId = id;
    event->m_fStart = time;
    if (m_pOwner)
        event->m_kRootTransform = m_pOwner->GetTransform();
    return event;
}

void ZrReplayTimeLineInterfaceAnimation::RecordActivation(const ZrAnimationReplayActivation& a)
{
    if (IsPlayingBack())
        return;
    i32 kind = KIND_ACTIVATION;
    if (a.m_eKind == ZrAnimationReplayActivation::KIND_BLEND)
        kind = KIND_BLEND;
    else if (a.m_eKind == ZrAnimationReplayActivation::KIND_MORPH)
        kind = KIND_MORPH;
    else if (a.m_bBlendIn || a.m_bHoldStartFrame)
        kind = KIND_ACTIVATION_EX;
    ZrRefPtr<ZrReplayTimeLineEventAnimation> event = NewEvent(kind, a.m_iId, a.m_fTime);
    event->m_kRootTransform = a.m_kLocal;
    event->m_iPriority = a.m_iPriority;
    event->m_fEaseIn = a.m_fEaseIn;
    event->m_iSyncId = a.m_strPartnerName.IsEmpty() ? -1 : a.m_iPartnerId;
    event->m_strSyncName = a.m_strPartnerName;
    event->m_fFrequency = a.m_fFrequency;
    event->m_fStartFrame = a.m_fStartFrame;
    event->m_bFlagA = a.m_bBlendIn;
    event->m_bFlagB = a.m_bHoldStartFrame;
    if (kind == KIND_BLEND || kind == KIND_MORPH) {
        event->m_iSourceId = a.m_iSourceId;
        event->m_strSequenceName = a.m_strSourceName;
        event->m_strSecondName = a.m_strName;
        if (kind == KIND_BLEND) {
            // Duration, destination start time, the two weights, the frequency.
            const f32 parameters[6] = {a.m_fEaseIn, a.m_fStartFrame, a.m_fSourceWeight, a.m_fWeight, a.m_fFrequency,
                                       0.0f};
            std::copy(parameters, parameters + 6, event->m_afParameters);
        } else {
            // Duration, the two weights, the frequency.
            const f32 parameters[6] = {a.m_fEaseIn, a.m_fSourceWeight, a.m_fWeight, a.m_fFrequency, 0.0f, 0.0f};
            std::copy(parameters, parameters + 6, event->m_afParameters);
        }
        event->AddWeight(a.m_fTime, 1.0f);
    } else {
        event->m_strSequenceName = a.m_strName;
        event->AddWeight(a.m_fTime, a.m_fWeight);
    }
    AppendEvent(event.Get());
}

void ZrReplayTimeLineInterfaceAnimation::RecordReactivation(i32 id, f32 time, i32 priority, f32 weight, f32 easeIn,
                                                            f32 frequency, f32 startFrame, bool blendIn,
                                                            bool keepTimes, const f32 keptTimes[6])
{
    if (IsPlayingBack())
        return;
    ZrRefPtr<ZrReplayTimeLineEventAnimation> event = NewEvent(KIND_REACTIVATION, id, time);
    const ZrEngineControllerSequence* sequence = m_pManagerWrapper ? m_pManagerWrapper->FindSequenceById(id) : nullptr;
    if (sequence && sequence->GetSequenceData())
        event->m_strSequenceName = sequence->GetSequenceData()->GetName();
    event->m_iPriority = priority;
    event->m_fEaseIn = easeIn;
    event->m_fFrequency = frequency;
    event->m_fStartFrame = startFrame;
    event->m_bFlagA = blendIn;
    for (u32 i = 0; i < 6; ++i)
        event->m_afParameters[i] = keepTimes && keptTimes ? keptTimes[i] : -1.0f;
    event->AddWeight(time, weight);
    AppendEvent(event.Get());
}

void ZrReplayTimeLineInterfaceAnimation::RecordDeactivation(i32 id, f32 time, f32 easeOut, bool asTransition,
                                                            bool holdCurrentFrame)
{
    if (IsPlayingBack())
        return;
    // The activation ends here; the deactivation lasts its ease-out.
    CloseOpenEvent(id, time);
    ZrRefPtr<ZrReplayTimeLineEventAnimation> event = NewEvent(KIND_DEACTIVATION, id, time);
    event->m_fEaseIn = easeOut;
    event->m_bFlagA = asTransition;
    event->m_bFlagB = holdCurrentFrame;
    event->AddWeight(time, 1.0f);
    AppendEvent(event.Get());
    CloseEvent(event.Get(), time + easeOut);
}

void ZrReplayTimeLineInterfaceAnimation::RecordEnd(i32 id, f32 time)
{
    if (!IsPlayingBack())
        CloseOpenEvent(id, time);
}

void ZrReplayTimeLineInterfaceAnimation::RecordWeight(i32 id, f32 weight, f32 time)
{
    if (IsPlayingBack() || !m_kTimeLine)
        return;
    if (ZrReplayTimeLineEventAnimation* event = AsAnimationEvent(m_kTimeLine->FindEventById(id, 0)))
        event->AddWeight(time, weight);
}

//-----------------------------------------------------------------------------
// playback
//-----------------------------------------------------------------------------

void ZrReplayTimeLineInterfaceAnimation::OnEventsCleared()
{
    ZrReplayTimeLineInterface::OnEventsCleared();
    m_pAnchor = nullptr;
}

void ZrReplayTimeLineInterfaceAnimation::BeginPlayback()
{
    ZrReplayTimeLineInterface::BeginPlayback();
    m_pAnchor = nullptr;
    if (!m_pManagerWrapper)
        return;
    if (m_pOwner)
        m_kLiveTransform = m_pOwner->GetTransform();
    m_kSnapshot = TakeSnapshot();
    m_bHasSnapshot = true;
    m_pManagerWrapper->BeginReplay();
}

ZrReplayTimeLineEventAnimation* ZrReplayTimeLineInterfaceAnimation::FirstWithId(i32 id, u32 n) const
{
    return m_kTimeLine ? AsAnimationEvent(m_kTimeLine->FindEventById(id, n)) : nullptr;
}

void ZrReplayTimeLineInterfaceAnimation::AddWithDependencies(std::vector<ZrReplayTimeLineEventAnimation*>& list,
                                                             ZrReplayTimeLineEventAnimation* q)
{
    const f32 replayTime = GetReplayTime();
    while (q) {
        if (std::find(list.begin(), list.end(), q) != list.end())
            return;
        auto at = std::find_if(list.begin(), list.end(),
                               [q](const ZrReplayTimeLineEventAnimation* e) { return e->m_fStart >= q->m_fStart; });
        list.insert(at, q);
        if (q->m_iKind == KIND_ACTIVATION || q->m_iKind == KIND_ACTIVATION_EX || q->m_iKind == KIND_BLEND) {
            for (u32 i = 0; m_kTimeLine && i < m_kTimeLine->GetEventCount(); ++i) {
                ZrReplayTimeLineEventAnimation* p = AsAnimationEvent(m_kTimeLine->GetEventAt(i));
                if (!p)
                    continue;
                if (q->m_bClosed && p->m_fStart > q->m_fEnd)
                    break;
                if (p != q && p->m_bClosed && p->m_fStart <= q->m_fStart && q->m_fStart < p->m_fEnd)
                    AddWithDependencies(list, p);
            }
            if (ZrReplayTimeLineEventAnimation* sync = FirstWithId(q->m_iSyncId))
                AddWithDependencies(list, sync);
            ZrReplayTimeLineEventAnimation* second = FirstWithId(q->m_iId, 1);
            if (second && second->m_fStart <= replayTime)
                AddWithDependencies(list, second);
            return;
        }
        if (q->m_iKind != KIND_MORPH)
            return;
        if (ZrReplayTimeLineEventAnimation* source = FirstWithId(q->m_iSourceId))
            AddWithDependencies(list, source);
        if (ZrReplayTimeLineEventAnimation* sync = FirstWithId(q->m_iSyncId))
            AddWithDependencies(list, sync);
        ZrReplayTimeLineEventAnimation* second = FirstWithId(q->m_iId, 1);
        q = second && second->m_fStart <= replayTime ? second : nullptr;
    }
}

void ZrReplayTimeLineInterfaceAnimation::ResetAccumulation()
{
    if (m_pManagerWrapper && m_pManagerWrapper->IsCumulative())
        m_pManagerWrapper->SetAccumTransform(ZrTransform::Identity());
}

void ZrReplayTimeLineInterfaceAnimation::SetRoot(const ZrTransform& transform)
{
    ResetAccumulation();
    if (m_pOwner)
        m_pOwner->SetTransform(transform);
}

void ZrReplayTimeLineInterfaceAnimation::StepWrapper(ZrUpdateContext& context, f32 w)
{
    context.SetUpdateTime(w);
    m_pManagerWrapper->Update(context);
    // While this interface plays back, the wrapper's update ends with its own removal of the stopped sequences.
    if (m_pManagerWrapper->GetReplayInterface() != this || !IsPlayingBack())
        m_pManagerWrapper->RemoveStopped();
}

void ZrReplayTimeLineInterfaceAnimation::Reissue(ZrReplayTimeLineEventAnimation* e, f32 t)
{
    ZrEngineControllerManager* w = m_pManagerWrapper;
    const char* name = e->m_strSequenceName.CStr();
    const char* sync = e->m_strSyncName.CStr();
    const f32* p = e->m_afParameters;
    switch (e->m_iKind) {
    case KIND_ACTIVATION:
        w->ActivateSequenceByName(name, e->m_iPriority, e->WeightAt(t), e->m_fEaseIn, e->m_iSyncId, sync,
                                  e->m_fFrequency, e->m_fStartFrame, e->m_fStart, e->m_iId);
        break;
    case KIND_ACTIVATION_EX:
        w->ActivateSequenceEx(name, e->m_iPriority, e->WeightAt(t), e->m_fEaseIn, e->m_iSyncId, sync, e->m_fFrequency,
                              e->m_fStartFrame, e->m_bFlagA, e->m_bFlagB, e->m_fStart, e->m_iId);
        break;
    case KIND_BLEND: {
        // Re-issued, so that a sequence a blend started is in the replay, under its recorded id.
        ZrEngineControllerSequence* blended =
            w->BlendFromSequence(e->m_iSourceId, name, e->m_strSecondName.CStr(), p[0], p[1], p[2], p[3],
                                 e->m_iSyncId, sync, p[4], e->m_fStart);
        if (blended && blended->GetEngineSequence())
            blended->GetEngineSequence()->SetActivationID(e->m_iId);
        break;
    }
    case KIND_MORPH:
        if (!w->MorphFromSequence(e->m_iSourceId, name, e->m_strSecondName.CStr(), p[0], e->m_iPriority, p[1], p[2],
                                  p[3], e->m_fStart, e->m_iId))
            w->ActivateSequenceByName(e->m_strSecondName.CStr(), e->m_iPriority, p[2], 0.0f, -1, "", p[3], 0.0f,
                                      e->m_fStart, e->m_iId);
        break;
    case KIND_REACTIVATION: {
        ZrEngineControllerSequence* again =
            w->ActivateSequenceByName(name, e->m_iPriority, e->WeightAt(t), e->m_fEaseIn, e->m_iSyncId, sync,
                                      e->m_fFrequency, e->m_fStartFrame, e->m_fStart, e->m_iId);
        if (again && p[5] != -1.0f) {
            again->SetLastTime(p[0]);
            again->SetUnboundedScaledTime(p[1]);
            again->SetLastScaledTime(p[3]);
            again->SetOffset(p[2]);
            again->SetEaseEndTime(p[5]);
            again->SetStartFrame(p[4]);
            again->AdvanceTime(e->m_fStart);
        }
        break;
    }
    case KIND_DEACTIVATION: {
        ZrEngineControllerSequence* running = w->FindSequenceById(e->m_iId);
        if (running && running->GetState() != ZrEngineControllerSequence::STATE_INACTIVE) {
            f32 ease = e->m_fEaseIn;
            if (ZrReplayTimeLineEventAnimation* first = FirstWithId(e->m_iId))
                ease = std::max(ease, first->m_fEnd - e->m_fStart);
            running->Deactivate(ease, e->m_bFlagA, e->m_bFlagB);
        }
        break;
    }
    default:
        break;
    }
}

void ZrReplayTimeLineInterfaceAnimation::RootMotion(f32 t)
{
    if (!m_pAnchor || !m_pOwner)
        return;
    ZrTransform target = m_kLiveTransform;
    f32 targetTime = m_pManager ? m_pManager->GetCurrentTime() : t;
    if (m_kTimeLine) {
        if (ZrReplayTimeLineEventAnimation* next = AsAnimationEvent(m_kTimeLine->FindNextEvent(m_pAnchor, t, -1))) {
            target = next->m_kRootTransform;
            targetTime = next->m_fStart;
        }
    }
    const f32 d = targetTime - m_pAnchor->m_fStart;
    if (d <= 0.0f)
        return;
    const f32 w = (targetTime - t) / d;
    const ZrVec3& a = m_kAnchorTransform.m_vTranslation;
    const ZrVec3& b = target.m_vTranslation;
    const ZrVec3 position(b.m_fX + w * (a.m_fX - b.m_fX), b.m_fY + w * (a.m_fY - b.m_fY), b.m_fZ + w * (a.m_fZ - b.m_fZ));
    // One read of the chain for both the rotation and the scale.
    const ZrTransform current = m_pOwner->GetTransform();
    SetRoot(ZrTransform(current.m_mRotation, position, current.m_fScale));
}

void ZrReplayTimeLineInterfaceAnimation::Apply(ZrUpdateContext& context)
{
    if (!m_pManager || !m_pManagerWrapper || !m_pOwner || m_kCurrent.empty()) {
        ZrReplayTimeLineInterface::Apply(context);
        return;
    }
    // Once for the whole rebuild, instead of once for each of the many wrapper calls below.
    const ZrEngineControllerManager::AnimationScope hold;
    const f32 t = GetReplayTime();
    context.SetUpdateTime(t);
    if (m_kCurrent == m_kPrevious && !m_pManager->IsRestoring()) {
        for (u32 i = 0; i < m_pManagerWrapper->GetSequenceCount(); ++i) {
            ZrEngineControllerSequence* sequence = m_pManagerWrapper->GetSequenceAt(i);
            if (ZrReplayTimeLineEventAnimation* first = FirstWithId(sequence->GetId()))
                sequence->SetWeight(first->WeightAt(t));
        }
        StepWrapper(context, t);
        RootMotion(t);
        ZrReplayTimeLineInterface::Apply(context);
        return;
    }
    m_pManagerWrapper->DeactivateAll(0.0f);
    m_pManagerWrapper->RemoveStopped();
    std::vector<ZrReplayTimeLineEventAnimation*> list;
    for (size_t i = m_kCurrent.size(); i-- > 0;) {
        if (ZrReplayTimeLineEventAnimation* event = AsAnimationEvent(m_kCurrent[i]))
            AddWithDependencies(list, event);
    }
    m_pAnchor = nullptr;
    f32 m = 0.0f;
    // The playback's own window, not the recording's present length: a recording started again at the end of the
    // replay is empty while the return to live rebuilds, which would step an event open since kick-off by the floor.
    const f32 window = std::max(m_pManager->GetPlaybackWindow(), 1e-3f);
    for (size_t index = 0; index < list.size(); ++index) {
        ZrReplayTimeLineEventAnimation* e = list[index];
        if (index == 0) {
            SetRoot(e->m_kRootTransform);
            m = e->m_fStart;
        }
        Reissue(e, t);
        if (index != 0)
            SetRoot(e->m_kRootTransform);
        const f32 v = index + 1 < list.size() ? list[index + 1]->m_fStart : t;
        if (v < m)
            continue;
        std::vector<f32> ends;
        for (const ZrReplayTimeLineEventAnimation* other : list) {
            if (other->m_bClosed && IsActivationKind(other->m_iKind) && other->m_fEnd >= m && other->m_fEnd <= v)
                ends.push_back(other->m_fEnd);
        }
        size_t nextEnd = 0;
        f32 w = m;
        // Bounded: one step a window plus one per collected end time.
        for (;;) {
            StepWrapper(context, w);
            for (const ZrReplayTimeLineEventAnimation* other : list) {
                if (!other->m_bClosed || !IsActivationKind(other->m_iKind) || other->m_fEnd > w)
                    continue;
                ZrEngineControllerSequence* running = m_pManagerWrapper->FindSequenceById(other->m_iId);
                if (running && running->GetState() != ZrEngineControllerSequence::STATE_INACTIVE)
                    running->Deactivate(0.0f, false, false);
            }
            if (w == t) {
                m_pAnchor = e;
                m_kAnchorTransform = e->m_kRootTransform;
                RootMotion(t);
            }
            if (w >= v)
                break;
            w += window;
            if (nextEnd < ends.size() && ends[nextEnd] <= w)
                w = ends[nextEnd++];
            if (v <= w)
                w = v;
        }
    }
    ZrReplayTimeLineInterface::Apply(context);
}
