// ZrReplayTimeLineInterfaceTransform: records an entity's root transform as translation and rotation events and,
// in playback, moves the entity by interpolating between the events around the replay time; the return to live
// writes back the transform saved when playback began. ZrReplayTransformHandler sits at the front of the root
// node's chain and lets the interface record at once after a restart.
#pragma once

#include "animation/ZrReplayTimeLine.h"
#include "scene/ZrTransformHandler.h"

class ZrReplayTimeLineInterfaceTransform : public ZrReplayTimeLineInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Takes the owner's transform-interface slot; the destructor gives it back.
    ZrReplayTimeLineInterfaceTransform(ZrReplayTimeLineManagerComponent* manager, ZrEntity* owner);
    ~ZrReplayTimeLineInterfaceTransform() override;

    void BeginPlayback() override;
    void Apply(ZrUpdateContext& context) override;
    void OnEventsCleared() override;
    // Closes the translation channel here and records without the optimizer next time.
    virtual void RestartRecording();

    // One sample of the owner's root transform at its activity's time (nothing while playing back).
    void RecordTransform();
    void NotifyTransformChanged();

    bool IsRestartPending() const { return m_bRestartPending; }
    const ZrTransform& GetLiveTransform() const { return m_kLiveTransform; }

private:
    void AppendSample(i32 channel, f32 time, const ZrTransform& transform);
    void Interpolate(f32 t);

    ZrReplayTimeLineEvent* m_pCurrentTranslationEvent = nullptr;
    ZrTransform m_kCurrentTranslation = ZrTransform::Zero();
    ZrReplayTimeLineEvent* m_pCurrentRotationEvent = nullptr;
    ZrTransform m_kCurrentRotation = ZrTransform::Zero();
    ZrTransform m_kLiveTransform = ZrTransform::Zero();
    bool m_bRestartPending = false;
    bool m_bLiveSaved = false;
};

class ZrReplayTransformHandler : public ZrDefaultTransformHandler
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrReplayTransformHandler(ZrEntity* owner) : m_pOwner(owner) {}

    void SetLocalTransform(const ZrTransform& transform) override;
    void SetLocalTranslation(const ZrVec3& translation) override;
    void SetLocalRotation(const ZrMat3& rotation) override;
    void SetLocalScale(f32 scale) override;
    bool AttachNode(ZrSceneGraphNode* node) override;
    bool DetachNode(ZrSceneGraphNode* node) override;
    bool AppendHandler(ZrTransformHandler* handler) override;
    bool RemoveHandler(ZrTransformHandler* handler) override;

    ZrEntity* GetOwner() const { return m_pOwner; }
    bool IsLinked() const { return m_bLinked; }
    static ZrReplayTransformHandler* Cast(ZrTransformHandler* handler);

private:
    void Notify();

    ZrEntity* m_pOwner;
    bool m_bLinked = false;
};
