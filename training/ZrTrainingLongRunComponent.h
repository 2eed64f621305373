// ZrTrainingLongRunComponent: the endurance exercise on the running track. Every runner heads for the marker after
// the one nearest to him, lap after lap, at the pace of the exercise level; his rounds are the base's.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrTargetVolume;

class ZrTrainingLongRunComponent : public ZrTrainingExerciseComponent
{
public:
    ZrTrainingLongRunComponent();
    ~ZrTrainingLongRunComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The rounds while it has runners (paused or not), and the legs the AI refused, asked again.
    void Update(ZrUpdateContext& context) override;
    // The markers are looked up again by the start position.
    bool OnTargetAttach() override;
    // Keeps the start and looks up "RunningTrackTarget01" to "04" among the level's objects tagged
    // "RunningTrackTarget", in that order; a name not found adds nothing, an object of another class a null entry.
    // With none found the runners stand (one line).
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // A runner already in it is refused; a new one starts his first leg at once.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // "EventPlayerReady" from a runner sends him to his next marker; the rest is the base's.
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    const std::vector<ZrTargetVolume*>& GetTargets() const { return m_aTargets; }
    // The index of the marker nearest to the point (the first of equally near ones); the count when none.
    u32 FindNearestTarget(const ZrVec3& point) const;
    // The person AI's speed code of a leg to the marker of that index at the exercise level.
    u32 GetLegSpeed(u32 next) const;

private:
    // False when the runner's AI refused (he is asked again at the next update) or there is no marker.
    bool SendToNextTarget(ZrPlayerBaseEntity* runner);

    std::vector<ZrTargetVolume*> m_aTargets;
    // Runners whose leg the AI refused, in the order they were refused.
    std::vector<ZrPlayerBaseEntity*> m_kPending;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{0.0f, 0.0f, 0.0f};
    bool m_bWarned = false;
};
