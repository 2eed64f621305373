// ZrReplayTimeLineInterfaceTransform: recording the root transform with or without the optimizer, and the playback
// by interpolation; ZrReplayTransformHandler's notifications.
#include "animation/ZrReplayTimeLineInterfaceTransform.h"

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrReplayTimeLineManagerComponent.h"
#include "animation/ZrReplayTransformOptimizer.h"
#include "app/ZrEntity.h"
#include "core/ZrQuaternion.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrActivity.h"
#include "scene/ZrSceneClassIndex.h"
#include "scene/ZrUpdateContext.h"

#include <utility>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTimeLineInterfaceTransform, "ZrReplayTimeLineInterfaceTransform",
                             ZrReplayTimeLineInterface, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrReplayTimeLineInterfaceTransform, 7, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrReplayTransformHandler, "ZrReplayTransformHandler", ZrDefaultTransformHandler,
                             RTTI_MODULE_ENGINE, CLASS_INDEX_ZrReplayTransformHandler, 7, nullptr)

namespace
{
// The animation's root motion must not add to a replayed transform.
void ResetReplayAccumulation(ZrEntity* owner)
{
    ZrEngineControllerManager* wrapper = owner->GetControllerManager();
    if (wrapper && wrapper->IsCumulative())
        wrapper->SetAccumTransform(ZrTransform::Identity());
}
} // namespace

//-----------------------------------------------------------------------------
// ZrReplayTimeLineInterfaceTransform
//-----------------------------------------------------------------------------

ZrReplayTimeLineInterfaceTransform::ZrReplayTimeLineInterfaceTransform(ZrReplayTimeLineManagerComponent* manager,
                                                                       ZrEntity* owner)
    : ZrReplayTimeLineInterface(manager, owner)
{
    if (owner)
        owner->SetReplayTransformInterface(this);
}

ZrReplayTimeLineInterfaceTransform::~ZrReplayTimeLineInterfaceTransform()
{
    if (m_pOwner && m_pOwner->GetReplayTransformInterface() == this)
        m_pOwner->SetReplayTransformInterface(nullptr);
}

void ZrReplayTimeLineInterfaceTransform::OnEventsCleared()
{
    ZrReplayTimeLineInterface::OnEventsCleared();
    m_pCurrentTranslationEvent = nullptr;
    m_pCurrentRotationEvent = nullptr;
}

void ZrReplayTimeLineInterfaceTransform::BeginPlayback()
{
    ZrReplayTimeLineInterface::BeginPlayback();
    // Events of an earlier playback may have been trimmed since.
    m_pCurrentTranslationEvent = nullptr;
    m_pCurrentRotationEvent = nullptr;
    if (m_pOwner) {
        m_kLiveTransform = m_pOwner->GetTransform();
        m_bLiveSaved = true;
    }
}

void ZrReplayTimeLineInterfaceTransform::AppendSample(i32 channel, f32 time, const ZrTransform& transform)
{
    CloseOpenEvent(channel, time);
    if (!m_bRegistered || !m_kTimeLine)
        return;
    ZrRefPtr<ZrReplayTimeLineEvent> event = m_kTimeLine->MakeTransformEvent();
    auto* sample = static_cast<ZrReplayTimeLineEventTransform*>(event.Get());
    sample->m_iId = channel;
    sample->m_iKind = channel;
    sample->m_fStart = time;
    sample->m_kTransform = transform;
    AppendEvent(std::move(event));
}

void ZrReplayTimeLineInterfaceTransform::RecordTransform()
{
    if (IsPlayingBack() || !m_pOwner || !m_pOwner->GetActivity())
        return;
    const f32 t = m_pOwner->GetActivity()->GetActivityTime();
    ZrReplayTransformOptimizer* optimizer = GetOptimizer();
    constexpr i32 T = ZrReplayTimeLineEventTransform::CHANNEL_TRANSLATION;
    constexpr i32 R = ZrReplayTimeLineEventTransform::CHANNEL_ROTATION;

    bool recordTranslation = true;
    if (optimizer) {
        const ZrTransform sample = m_pOwner->GetTransform();
        if (m_bRestartPending) {
            optimizer->ShiftTranslation(sample);
        } else {
            bool restart = false;
            const bool skip = optimizer->TestTranslation(sample, restart);
            if (restart)
                AppendSample(T, t, sample);
            if (!skip)
                optimizer->ShiftTranslation(sample);
            recordTranslation = !skip;
        }
    }
    if (recordTranslation) {
        AppendSample(T, t, m_pOwner->GetTransform());
        m_bRestartPending = false;
    }

    bool recordRotation = true;
    if (optimizer) {
        const ZrTransform sample = m_pOwner->GetTransform();
        bool restart = false;
        const bool skip = optimizer->TestRotation(sample, restart);
        if (restart)
            AppendSample(R, t, sample);
        if (!skip)
            optimizer->ShiftRotation(sample);
        recordRotation = !skip;
    }
    if (recordRotation)
        AppendSample(R, t, m_pOwner->GetTransform());
    if (optimizer)
        optimizer->StoreLast(m_pOwner->GetTransform());
}

void ZrReplayTimeLineInterfaceTransform::RestartRecording()
{
    if (!m_pOwner || !m_pOwner->GetActivity())
        return;
    AppendSample(ZrReplayTimeLineEventTransform::CHANNEL_TRANSLATION, m_pOwner->GetActivity()->GetActivityTime(),
                 m_pOwner->GetTransform());
    m_bRestartPending = true;
}

void ZrReplayTimeLineInterfaceTransform::NotifyTransformChanged()
{
    if (m_bRestartPending)
        RecordTransform();
}

void ZrReplayTimeLineInterfaceTransform::Apply(ZrUpdateContext& context)
{
    // The return to live writes the saved transform back even when no event is left at the replay's end (the time
    // lines were cleared meanwhile): live play must go on from where it stopped.
    if (m_pManager && m_pOwner && m_pManager->IsRestoring() && m_bLiveSaved && m_kCurrent.empty()) {
        ResetReplayAccumulation(m_pOwner);
        m_pOwner->SetTransform(m_kLiveTransform);
        m_bLiveSaved = false;
        ZrReplayTimeLineInterface::Apply(context);
        return;
    }
    if (!m_pManager || !m_pOwner || m_kCurrent.empty()) {
        ZrReplayTimeLineInterface::Apply(context);
        return;
    }
    ResetReplayAccumulation(m_pOwner);
    const f32 t = GetReplayTime();
    context.SetUpdateTime(t);
    for (ZrReplayTimeLineEvent* event : m_kCurrent) {
        if (!ZrRttiClass::IsKindOf(event->GetRtti(), ZrReplayTimeLineEventTransform::GetStaticRtti()))
            continue;
        const ZrReplayTimeLineEventTransform* sample = static_cast<const ZrReplayTimeLineEventTransform*>(event);
        if (event->m_iKind == ZrReplayTimeLineEventTransform::CHANNEL_TRANSLATION) {
            m_pCurrentTranslationEvent = event;
            m_kCurrentTranslation = sample->m_kTransform;
        } else if (event->m_iKind == ZrReplayTimeLineEventTransform::CHANNEL_ROTATION) {
            m_pCurrentRotationEvent = event;
            m_kCurrentRotation = sample->m_kTransform;
        }
    }
    if (m_pManager->IsRestoring()) {
        m_pOwner->SetTransform(m_kLiveTransform);
        m_bLiveSaved = false;
    } else {
        Interpolate(t);
    }
    ZrReplayTimeLineInterface::Apply(context);
}

void ZrReplayTimeLineInterfaceTransform::Interpolate(f32 t)
{
    ZrReplayTimeLine* line = m_kTimeLine.Get();
    if (!line)
        return;
    if (m_pCurrentTranslationEvent) {
        const ZrReplayTimeLineEvent* next =
            line->FindNextEvent(m_pCurrentTranslationEvent, t, ZrReplayTimeLineEventTransform::CHANNEL_TRANSLATION);
        if (next) {
            const f32 d = next->m_fStart - m_pCurrentTranslationEvent->m_fStart;
            if (d > 0.0f) {
                const f32 w = (next->m_fStart - t) / d;
                const ZrVec3& a = m_kCurrentTranslation.m_vTranslation;
                const ZrVec3& b = static_cast<const ZrReplayTimeLineEventTransform*>(next)->m_kTransform.m_vTranslation;
                m_pOwner->SetTranslation(ZrVec3(b.m_fX + w * (a.m_fX - b.m_fX), b.m_fY + w * (a.m_fY - b.m_fY),
                                                b.m_fZ + w * (a.m_fZ - b.m_fZ)));
            }
        } else {
            m_pOwner->SetTranslation(m_kCurrentTranslation.m_vTranslation);
        }
    }
    if (m_pCurrentRotationEvent) {
        const ZrReplayTimeLineEvent* next =
            line->FindNextEvent(m_pCurrentRotationEvent, t, ZrReplayTimeLineEventTransform::CHANNEL_ROTATION);
        if (next) {
            const f32 d = next->m_fStart - m_pCurrentRotationEvent->m_fStart;
            if (d > 0.0f) {
                const f32 w = (next->m_fStart - t) / d;
                const ZrQuaternion qa = ZrQuaternion::FromMatrix(m_kCurrentRotation.m_mRotation);
                ZrQuaternion qb = ZrQuaternion::FromMatrix(
                    static_cast<const ZrReplayTimeLineEventTransform*>(next)->m_kTransform.m_mRotation);
                // The shorter arc.
                if (qa.Dot(qb) < 0.0f)
                    qb = ZrQuaternion(-qb.m_fW, -qb.m_fX, -qb.m_fY, -qb.m_fZ);
                ZrQuaternion q;
                ZrQuaternion::Interpolate(qb, qa, w, q);
                ZrMat3 rotation;
                q.ToMat3(rotation);
                m_pOwner->SetRotation(rotation);
            }
        } else {
            m_pOwner->SetRotation(m_kCurrentRotation.m_mRotation);
        }
    }
}

//-----------------------------------------------------------------------------
// ZrReplayTransformHandler
//-----------------------------------------------------------------------------

ZrReplayTransformHandler* ZrReplayTransformHandler::Cast(ZrTransformHandler* handler)
{
    if (!handler || !ZrRttiClass::IsKindOf(handler->GetRtti(), GetStaticRtti()))
        return nullptr;
    return static_cast<ZrReplayTransformHandler*>(handler);
}

void ZrReplayTransformHandler::Notify()
{
    if (m_pOwner && m_bLinked)
        if (ZrReplayTimeLineInterfaceTransform* replay = m_pOwner->GetReplayTransformInterface())
            replay->NotifyTransformChanged();
}

void ZrReplayTransformHandler::SetLocalTransform(const ZrTransform& transform)
{
    ZrDefaultTransformHandler::SetLocalTransform(transform);
    Notify();
}

void ZrReplayTransformHandler::SetLocalTranslation(const ZrVec3& translation)
{
    ZrDefaultTransformHandler::SetLocalTranslation(translation);
    Notify();
}

void ZrReplayTransformHandler::SetLocalRotation(const ZrMat3& rotation)
{
    ZrDefaultTransformHandler::SetLocalRotation(rotation);
    Notify();
}

void ZrReplayTransformHandler::SetLocalScale(f32 scale)
{
    ZrDefaultTransformHandler::SetLocalScale(scale);
    Notify();
}

bool ZrReplayTransformHandler::AttachNode(ZrSceneGraphNode* node)
{
    const bool done = ZrDefaultTransformHandler::AttachNode(node);
    if (done)
        m_bLinked = true;
    return done;
}

bool ZrReplayTransformHandler::AppendHandler(ZrTransformHandler* handler)
{
    const bool done = ZrDefaultTransformHandler::AppendHandler(handler);
    if (done)
        m_bLinked = true;
    return done;
}

// Chains are rebuilt by detaching and removing handlers in passing (a handler appended at the back takes the node,
// a handler taken out from behind gives it back): the handler stays linked while it holds a node or a next handler,
// and forgets its owner only once it is out of every chain.
bool ZrReplayTransformHandler::DetachNode(ZrSceneGraphNode* node)
{
    const bool done = ZrDefaultTransformHandler::DetachNode(node);
    if (done) {
        m_bLinked = GetNextHandler() != nullptr;
        if (!m_bLinked)
            m_pOwner = nullptr;
    }
    return done;
}

bool ZrReplayTransformHandler::RemoveHandler(ZrTransformHandler* handler)
{
    const bool done = ZrDefaultTransformHandler::RemoveHandler(handler);
    if (done)
        m_bLinked = GetNode() != nullptr || GetNextHandler() != nullptr;
    return done;
}
