// ZrPunishmentRunAndDragComponent: a punishment run in the sprint's lanes and lines, dragging a load. Every level runs
// the same distance, nobody slows down past the line, and the exercise itself decides when a runner is through: half
// a metre past the finish line.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingSprintComponent.h"

extern f32 g_fRunAndDragMeters;
extern f32 g_fRunAndDragSecondLineQueueDistance;

class ZrPunishmentRunAndDragComponent : public ZrTrainingSprintComponent
{
public:
    ZrPunishmentRunAndDragComponent();
    ~ZrPunishmentRunAndDragComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The finish-line test while a line runs, then the rounds.
    void Update(ZrUpdateContext& context) override;
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    void OnRunnerFinished(ZrPlayerBaseEntity* runner) override;
    // He drags the load under the exercise's control instead of sprinting.
    void StartRun(ZrPlayerBaseEntity* runner) override;
    f32 GetRunLength() const override;
    f32 GetSlowDownLength() const override { return 0.0f; }
    f32 GetFirstLineGap() const override;

    // Past the line F = start + direction * length by more than half a metre along the direction.
    bool IsPastFinishLine(const ZrVec3& position) const;

private:
    ZrVec3 m_vRunStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vRunDirection{1.0f, 0.0f, 0.0f};
};
