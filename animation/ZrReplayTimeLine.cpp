// ZrReplayTimeLine: the events, the time line's trimming and playback step, and the interface base.
#include "animation/ZrReplayTimeLine.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrReplayTimeLineComponent.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "animation/ZrReplayTransformOptimizer.h"
#include "app/ZrEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrUpdateContext.h"

#include <algorithm>
#include <utility>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineTypes, "ZrReplayTimeLineTypes", ZrRttiVirtualObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineTypes, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineEvent, "ZrReplayTimeLineEvent", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrReplayTimeLineEvent, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineEventTransform, "ZrReplayTimeLineEventTransform", ZrReplayTimeLineEvent,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineEventTransform, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineEventAnimation, "ZrReplayTimeLineEventAnimation", ZrReplayTimeLineEvent,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineEventAnimation, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLine, "ZrReplayTimeLine", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrReplayTimeLine, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineInterface, "ZrReplayTimeLineInterface", ZrRefObject,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTimeLineInterface, 7, nullptr)

namespace
{
ZrReplayTimeLineComponent* FindReplayComponent(ZrEntity* owner)
{
    if (!owner)
        return nullptr;
    return static_cast<ZrReplayTimeLineComponent*>(ZrComponentsTarget::FindInComponentArray(
        owner->GetComponents(), ZrReplayTimeLineComponent::GetStaticRtti()));
}
} // namespace

//-----------------------------------------------------------------------------
// ZrReplayTimeLineEventAnimation
//-----------------------------------------------------------------------------

f32 ZrReplayTimeLineEventAnimation::WeightAt(f32 t) const
{
    if (m_kWeights.empty())
        return 0.0f;
    f32 weight = m_kWeights.front().second;
    for (const std::pair<f32, f32>& point : m_kWeights) {
        if (point.first > t)
            break;
        weight = point.second;
    }
    return weight;
}

void ZrReplayTimeLineEventAnimation::AddWeight(f32 time, f32 weight)
{
    if (!m_kWeights.empty()) {
        if (m_kWeights.back().first == time) {
            m_kWeights.back().second = weight;
            return;
        }
        if (m_kWeights.back().second == weight)
            return;
    }
    m_kWeights.emplace_back(time, weight);
}

void ZrReplayTimeLineEventAnimation::TrimWeights(f32 oldest)
{
    size_t keepFrom = 0;
    while (keepFrom + 1 < m_kWeights.size() && m_kWeights[keepFrom + 1].first <= oldest)
        ++keepFrom;
    if (keepFrom > 0)
        m_kWeights.erase(m_kWeights.begin(), m_kWeights.begin() + std::ptrdiff_t(keepFrom));
}

//-----------------------------------------------------------------------------
// ZrReplayTimeLine
//-----------------------------------------------------------------------------

ZrReplayTimeLine::~ZrReplayTimeLine() = default;

void ZrReplayTimeLine::AppendEvent(ZrReplayTimeLineEvent* event)
{
    AppendEvent(ZrRefPtr<ZrReplayTimeLineEvent>(event));
}

void ZrReplayTimeLine::AppendEvent(ZrRefPtr<ZrReplayTimeLineEvent>&& held)
{
    ZrReplayTimeLineEvent* event = held.Get();
    if (!event)
        return;
    if (!m_kEvents.empty() && event->m_fStart < m_kEvents.back()->m_fStart)
        m_bStartsOrdered = false;
    m_kEvents.push_back(std::move(held));
    if (event->m_bClosed)
        OnEventClosed(event);
    else
        m_kOpen.push_back(event);
}

void ZrReplayTimeLine::OnEventClosed(ZrReplayTimeLineEvent* event)
{
    // A NaN end is never before the window: it would only disorder the heap.
    if (event->m_fEnd != event->m_fEnd)
        return;
    if (m_kOrderedEnds.empty() || event->m_fEnd >= m_kOrderedEnds.back())
        m_kOrderedEnds.push_back(event->m_fEnd);
    else
        m_kClosedEnds.push(event->m_fEnd);
}

void ZrReplayTimeLine::CloseOpenEvent(i32 id, f32 time)
{
    for (size_t i = 0; i < m_kOpen.size(); ++i) {
        if (!m_kOpen[i]->m_bClosed && m_kOpen[i]->m_iId == id) {
            CloseOpenAt(i, time);
            return;
        }
    }
}

void ZrReplayTimeLine::CloseEvent(ZrReplayTimeLineEvent* event, f32 time)
{
    if (!event || event->m_bClosed)
        return;
    for (size_t i = 0; i < m_kOpen.size(); ++i) {
        if (m_kOpen[i] == event) {
            CloseOpenAt(i, time);
            return;
        }
    }
}

void ZrReplayTimeLine::CloseOpenAt(size_t index, f32 time)
{
    ZrReplayTimeLineEvent* event = m_kOpen[index];
    event->m_fEnd = time;
    event->m_bClosed = true;
    // The same event appended twice is closed at both of its places.
    size_t kept = index;
    for (size_t i = index; i < m_kOpen.size(); ++i) {
        if (m_kOpen[i] == event)
            OnEventClosed(event);
        else
            m_kOpen[kept++] = m_kOpen[i];
    }
    m_kOpen.resize(kept);
}

ZrReplayTimeLineEvent* ZrReplayTimeLine::FindEventById(i32 id, u32 n) const
{
    for (const ZrRefPtr<ZrReplayTimeLineEvent>& event : m_kEvents) {
        if (event->m_iId != id)
            continue;
        if (n == 0)
            return event.Get();
        --n;
    }
    return nullptr;
}

ZrReplayTimeLineEvent* ZrReplayTimeLine::FindNextEvent(const ZrReplayTimeLineEvent* current, f32 time, i32 kind) const
{
    // The current event is an active one, found from the playback cursor on; else from the front.
    const size_t count = m_kEvents.size();
    size_t i = std::min(m_uPlayCursor, count);
    while (i < count && m_kEvents[i].Get() != current)
        ++i;
    if (i == count) {
        i = 0;
        while (i < count && m_kEvents[i].Get() != current)
            ++i;
    }
    for (++i; i < m_kEvents.size(); ++i) {
        const ZrReplayTimeLineEvent* event = m_kEvents[i].Get();
        if (event->m_fStart >= time && (kind == -1 || event->m_iKind == kind))
            return m_kEvents[i].Get();
    }
    return nullptr;
}

ZrReplayTimeLineEvent* ZrReplayTimeLine::GetEventAt(u32 index) const
{
    return index < m_kEvents.size() ? m_kEvents[index].Get() : nullptr;
}

void ZrReplayTimeLine::Clear()
{
    if (m_pInterface)
        m_pInterface->OnEventsCleared();
    m_kEvents.clear();
    m_kOpen.clear();
    m_kOrderedEnds.clear();
    m_kClosedEnds = {};
    m_bStartsOrdered = true;
    m_uPlayCursor = 0;
}

void ZrReplayTimeLine::TrimBefore(f32 oldest)
{
    u32 expired = 0;
    while (!m_kOrderedEnds.empty() && m_kOrderedEnds.front() < oldest) {
        m_kOrderedEnds.pop_front();
        ++expired;
    }
    while (!m_kClosedEnds.empty() && m_kClosedEnds.top() < oldest) {
        m_kClosedEnds.pop();
        ++expired;
    }
    if (expired > 0)
        m_uPlayCursor = 0;
    // Appending goes by time, so the expired events lie near the front; erasing there moves only the few open
    // events before them.
    for (size_t i = 0; expired > 0 && i < m_kEvents.size();) {
        const ZrReplayTimeLineEvent* event = m_kEvents[i].Get();
        if (event->m_bClosed && event->m_fEnd < oldest) {
            Recycle(m_kEvents[i]);
            if (i == 0)
                m_kEvents.pop_front();
            else
                m_kEvents.erase(m_kEvents.begin() + std::ptrdiff_t(i));
            --expired;
        } else {
            ++i;
        }
    }
}

void ZrReplayTimeLine::Recycle(ZrRefPtr<ZrReplayTimeLineEvent>& event)
{
    // About two windows' worth of a player's steps is never needed: the window lets go as many as it records.
    constexpr size_t SPARE_LIMIT = 64;
    if (m_kSpareTransforms.size() >= SPARE_LIMIT || event->GetRefCount() != 1 ||
        event->GetRtti() != ZrReplayTimeLineEventTransform::GetStaticRtti())
        return;
    m_kSpareTransforms.push_back(std::move(event));
}

ZrRefPtr<ZrReplayTimeLineEvent> ZrReplayTimeLine::MakeTransformEvent()
{
    if (m_kSpareTransforms.empty())
        return ZrRefPtr<ZrReplayTimeLineEvent>(new ZrReplayTimeLineEventTransform());
    ZrRefPtr<ZrReplayTimeLineEvent> event = std::move(m_kSpareTransforms.back());
    m_kSpareTransforms.pop_back();
    auto* sample = static_cast<ZrReplayTimeLineEventTransform*>(event.Get());
    sample->m_iId = 0;
    sample->m_iKind = -1;
    sample->m_fStart = 0.0f;
    sample->m_fEnd = 0.0f;
    sample->m_bClosed = false;
    sample->m_kTransform = ZrTransform::Zero();
    return event;
}

u32 ZrReplayTimeLine::CountWeightPoints() const
{
    u32 count = 0;
    for (const ZrRefPtr<ZrReplayTimeLineEvent>& event : m_kEvents) {
        if (ZrRttiClass::IsKindOf(event->GetRtti(), ZrReplayTimeLineEventAnimation::GetStaticRtti()))
            count += u32(static_cast<const ZrReplayTimeLineEventAnimation*>(event.Get())->m_kWeights.size());
    }
    return count;
}

void ZrReplayTimeLine::Update(ZrReplayTimeLineManagerComponent* manager, bool switched, ZrUpdateContext& context)
{
    if (!manager)
        return;
    if (manager->GetMode() == ZrReplayTimeLineManagerComponent::MODE_PLAYING && !switched) {
        if (!m_pInterface)
            return;
        if (m_bBeginPending) {
            m_pInterface->BeginPlayback();
            if (ZrReplayTimeLineComponent* component = FindReplayComponent(m_pOwner))
                component->OnReplayBegin();
            m_bPlaying = true;
            m_bBeginPending = false;
            m_uPlayCursor = 0;
            return;
        }
        m_pInterface->StartPlaybackStep();
        const f32 t = manager->GetReplayTime();
        // The interface may look events up while it applies; hold them for the step. In start order, nothing after
        // an event starting later than t is active, and the cursor holds while the replay time does not go back.
        size_t i = m_bStartsOrdered && t >= m_fPlayCursorTime ? std::min(m_uPlayCursor, m_kEvents.size()) : 0;
        size_t firstActive = m_kEvents.size();
        for (; i < m_kEvents.size(); ++i) {
            ZrReplayTimeLineEvent* event = m_kEvents[i].Get();
            if (m_bStartsOrdered && event->m_fStart > t)
                break;
            if (event->IsActiveAt(t)) {
                firstActive = std::min(firstActive, i);
                m_pInterface->AddActiveEvent(context, event);
            }
        }
        m_uPlayCursor = m_bStartsOrdered ? std::min(firstActive, i) : 0;
        m_fPlayCursorTime = t;
        m_pInterface->Apply(context);
        m_pInterface->SetLastAppliedTime(m_pInterface->GetReplayTime());
        return;
    }
    if (switched)
        m_bBeginPending = true;
    if (!manager->IsRecording())
        return;
    const f32 oldest = manager->GetOldestKeptTime();
    TrimBefore(oldest);
    // An open animation event keeps its weight inside the window and no older point.
    for (ZrReplayTimeLineEvent* event : m_kOpen) {
        if (ZrRttiClass::IsKindOf(event->GetRtti(), ZrReplayTimeLineEventAnimation::GetStaticRtti()))
            static_cast<ZrReplayTimeLineEventAnimation*>(event)->TrimWeights(oldest);
    }
}

void ZrReplayTimeLine::EndPlayback()
{
    if (!m_pOwner || !m_bPlaying)
        return;
    if (ZrEngineControllerManager* wrapper = m_pOwner->GetControllerManager())
        wrapper->EndReplay();
    if (ZrReplayTimeLineComponent* component = FindReplayComponent(m_pOwner))
        component->OnReplayEnd();
    m_bPlaying = false;
}

//-----------------------------------------------------------------------------
// ZrReplayTimeLineInterface
//-----------------------------------------------------------------------------

ZrReplayTimeLineInterface::~ZrReplayTimeLineInterface()
{
    if (m_kTimeLine && m_kTimeLine->GetInterface() == this)
        m_kTimeLine->SetInterface(nullptr);
}

void ZrReplayTimeLineInterface::BeginPlayback()
{
    m_kPrevious.clear();
    m_kCurrent.clear();
    m_iAdded = 0;
}

void ZrReplayTimeLineInterface::OnEventsCleared()
{
    m_kPrevious.clear();
    m_kCurrent.clear();
    m_iAdded = 0;
}

void ZrReplayTimeLineInterface::AddActiveEvent(ZrUpdateContext&, ZrReplayTimeLineEvent* event)
{
    m_kCurrent.push_back(event);
    ++m_iAdded;
}

void ZrReplayTimeLineInterface::Apply(ZrUpdateContext& context)
{
    if (!m_bUpdateOwner || !m_pOwner)
        return;
    context.SetUpdateTime(GetReplayTime());
    if (ZrSceneObject* object = m_pOwner->GetSceneObject()) {
        object->Update(context);
        if (ZrEngineControllerManager* wrapper = m_pOwner->GetControllerManager())
            wrapper->RemoveStopped();
    }
    for (u32 i = 0; i < m_pOwner->GetAttachmentCount(); ++i) {
        ZrEntityAttachment* attachment = m_pOwner->GetAttachment(i);
        if (attachment->GetParent() == m_pOwner && attachment->IsEnabled())
            attachment->Update();
    }
    for (ZrEntity* dependent : m_kDependents)
        dependent->Update(context);
}

void ZrReplayTimeLineInterface::RegisterTimeLine(i32 type, const ZrString8& name)
{
    if (m_bRegistered || !m_pManager || !m_pOwner)
        return;
    m_kTimeLine = m_pManager->CreateTimeLine(type, m_pOwner, name);
    if (!m_kTimeLine)
        return;
    m_kTimeLine->SetInterface(this);
    m_bRegistered = true;
    m_pManager->RecomputeUpdateOwner(m_pOwner);
}

void ZrReplayTimeLineInterface::UnregisterTimeLine()
{
    if (!m_bRegistered || !m_pManager || !m_kTimeLine)
        return;
    m_kTimeLine->SetInterface(nullptr);
    m_pManager->RemoveTimeLine(m_kTimeLine.Get());
    m_kTimeLine = nullptr;
    m_bRegistered = false;
}

void ZrReplayTimeLineInterface::StartPlaybackStep()
{
    m_kPrevious = m_kCurrent;
    m_kCurrent.clear();
    m_iAdded = 0;
}

f32 ZrReplayTimeLineInterface::GetReplayTime() const
{
    return m_pManager ? m_pManager->GetReplayTime() : 0.0f;
}

bool ZrReplayTimeLineInterface::IsPlayingBack() const
{
    return m_pManager && m_pManager->GetMode() == ZrReplayTimeLineManagerComponent::MODE_PLAYING &&
           !m_pManager->IsSwitchStep();
}

void ZrReplayTimeLineInterface::AppendEvent(ZrReplayTimeLineEvent* event)
{
    if (m_bRegistered && m_kTimeLine)
        m_kTimeLine->AppendEvent(event);
}

void ZrReplayTimeLineInterface::AppendEvent(ZrRefPtr<ZrReplayTimeLineEvent>&& event)
{
    if (m_bRegistered && m_kTimeLine)
        m_kTimeLine->AppendEvent(std::move(event));
}

void ZrReplayTimeLineInterface::CloseOpenEvent(i32 id, f32 time)
{
    if (m_bRegistered && m_kTimeLine)
        m_kTimeLine->CloseOpenEvent(id, time);
}

void ZrReplayTimeLineInterface::CloseEvent(ZrReplayTimeLineEvent* event, f32 time)
{
    if (m_bRegistered && m_kTimeLine)
        m_kTimeLine->CloseEvent(event, time);
}

ZrReplayTransformOptimizer* ZrReplayTimeLineInterface::GetOptimizer() const
{
    return static_cast<ZrReplayTransformOptimizer*>(m_kOptimizer.Get());
}

ZrReplayTransformOptimizer* ZrReplayTimeLineInterface::GetOrCreateOptimizer()
{
    if (!m_kOptimizer)
        m_kOptimizer = new ZrReplayTransformOptimizer();
    return GetOptimizer();
}
