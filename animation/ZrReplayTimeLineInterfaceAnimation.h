// ZrReplayTimeLineInterfaceAnimation: records the operations made on an entity's controller manager (activations,
// blends, morphs, re-activations, deactivations, ends and weight changes) as animation events, and in playback
// rebuilds the manager's state at the replay time by re-issuing them on the manager's replay engine, moving the root
// between the recorded root transforms.
#pragma once

#include "animation/ZrEngineControllerManager.h"
#include "animation/ZrReplayTimeLine.h"

#include <vector>

class ZrReplayTimeLineInterfaceAnimation : public ZrReplayTimeLineInterface, public ZrAnimationReplayInterface
{
public:
    enum : i32
    {
        KIND_ACTIVATION = 0,
        KIND_ACTIVATION_EX = 1,
        KIND_BLEND = 2,
        KIND_MORPH = 3,
        KIND_REACTIVATION = 5,
        KIND_DEACTIVATION = 6,
    };

    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Takes the owner's animation-interface slot and becomes its controller manager's replay interface.
    ZrReplayTimeLineInterfaceAnimation(ZrReplayTimeLineManagerComponent* manager, ZrEntity* owner);
    ~ZrReplayTimeLineInterfaceAnimation() override;

    void BeginPlayback() override;
    void Apply(ZrUpdateContext& context) override;
    void OnEventsCleared() override;
    void SetControllerManager(ZrEngineControllerManager* manager) override;
    bool IsStateUnchanged() override;

    // The controller manager's recording entry points.
    bool IsReplaying() const override { return IsPlayingBack(); }
    bool GetActivityTime(f32& time) const override;
    void RecordActivation(const ZrAnimationReplayActivation& activation) override;
    void RecordReactivation(i32 id, f32 time, i32 priority, f32 weight, f32 easeIn, f32 frequency, f32 startFrame,
                            bool blendIn, bool keepTimes, const f32 keptTimes[6]) override;
    void RecordDeactivation(i32 id, f32 time, f32 easeOut, bool asTransition, bool holdCurrentFrame) override;
    void RecordEnd(i32 id, f32 time) override;
    void RecordWeight(i32 id, f32 weight, f32 time) override;

    ZrEngineControllerManager* GetControllerManager() const { return m_pManagerWrapper; }

private:
    struct Snapshot
    {
        std::vector<i32> m_kIds;
        i64 m_iIdSum = 0;
        u64 m_uDataSum = 0;
        u64 m_uLabelSum = 0;
        bool operator==(const Snapshot& other) const;
    };

    Snapshot TakeSnapshot() const;
    ZrRefPtr<ZrReplayTimeLineEventAnimation> NewEvent(i32 kind, i32 id, f32 time) const;
    void AddWithDependencies(std::vector<ZrReplayTimeLineEventAnimation*>& list, ZrReplayTimeLineEventAnimation* q);
    ZrReplayTimeLineEventAnimation* FirstWithId(i32 id, u32 n = 0) const;
    void Reissue(ZrReplayTimeLineEventAnimation* e, f32 t);
    void RootMotion(f32 t);
    void ResetAccumulation();
    void SetRoot(const ZrTransform& transform);
    void StepWrapper(ZrUpdateContext& context, f32 w);

    ZrReplayTimeLineEventAnimation* m_pAnchor = nullptr;
    ZrTransform m_kAnchorTransform;
    ZrEngineControllerManager* m_pManagerWrapper = nullptr;
    ZrTransform m_kLiveTransform;
    bool m_bHasSnapshot = false;
    Snapshot m_kSnapshot;
};
