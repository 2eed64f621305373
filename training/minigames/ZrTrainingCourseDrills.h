// ZrTrainingCourseDrills: the hurdles, the slalom and the speed ladder, lane drills whose course length follows the
// level's count of hurdles, poles or ladders. The slalom's runner can take a ball round the poles; its balls wait
// hidden six metres behind the start. Each drill's props belong to its scene; its settings must match them.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingPatternExerciseComponent.h"

#include <vector>

class ZrBallEntity;

extern f32 g_fJumpEasyHurdlesNumber;
extern f32 g_fJumpMidHurdlesNumber;
extern f32 g_fJumpHardHurdlesNumber;
extern f32 g_fJumpsExerciseHurdlesDist;
extern f32 g_fJumpsExerciseOffset;
extern f32 g_fSlalomEasyPolesNumber;
extern f32 g_fSlalomMidPolesNumber;
extern f32 g_fSlalomHardPolesNumber;
extern f32 g_fSlalomExercisePostsDist;
extern f32 g_fSlalomExerciseOffset;
extern f32 g_fSlalomExerciseSideOffset;
extern f32 g_fLadderEasyLadderNumber;
extern f32 g_fLadderMidLadderNumber;
extern f32 g_fLadderHardLadderNumber;
extern f32 g_fLadderLength;
extern f32 g_fLadderExerciseOffset;

class ZrTrainingJumpComponent : public ZrTrainingPatternExerciseComponent
{
public:
    ZrTrainingJumpComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 GetCourseLength() const override;
    void OnRunStart(ZrPlayerBaseEntity* runner) override;
    // A path-finder move to the end.
    void RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end) override;

protected:
    f32 GetLaneOffset() const override;
};

class ZrTrainingSlalomComponent : public ZrTrainingPatternExerciseComponent
{
public:
    ZrTrainingSlalomComponent();
    ~ZrTrainingSlalomComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    // The lanes, then one hidden ball per lane when it runs with the ball.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    f32 GetCourseLength() const override;
    void OnRunStart(ZrPlayerBaseEntity* runner) override;
    // With the ball the runner takes the first waiting ball; a direct move to the end.
    void RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end) override;
    // His ball goes back to the start.
    void OnRunEnd(ZrPlayerBaseEntity* runner) override;
    // A runner hands his ball back first.
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    void SetVisible(bool visible) override;
    bool OnTargetDetach(bool bulk) override;

    // Off removes the balls; on makes one ball (any earlier ones go first); no change when equal.
    void SetIsWithBall(bool withBall);
    bool GetIsWithBall() const { return m_bWithBall; }
    // The balls waiting for a runner.
    const std::vector<ZrRefPtr<ZrBallEntity>>& GetBalls() const { return m_kBalls; }
    // The ball a runner took; null for none.
    ZrBallEntity* FindRunnersBall(const ZrPlayerBaseEntity* runner) const;

protected:
    f32 GetLaneOffset() const override;
    f32 GetLaneSideOffset() const override;

private:
    ZrVec3 BallHome() const;
    void AddBall();
    void RemoveBalls();
    void GiveBall(ZrPlayerBaseEntity* runner);
    void TakeBallBack(ZrPlayerBaseEntity* runner);

    bool m_bWithBall = true;
    std::vector<ZrRefPtr<ZrBallEntity>> m_kBalls;
    std::vector<std::pair<ZrPlayerBaseEntity*, ZrRefPtr<ZrBallEntity>>> m_kRunnersBalls;
};

class ZrTrainingSpeedLadderComponent : public ZrTrainingPatternExerciseComponent
{
public:
    ZrTrainingSpeedLadderComponent();
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    f32 GetCourseLength() const override;
    void OnRunStart(ZrPlayerBaseEntity* runner) override;
    void RunToEnd(ZrPlayerBaseEntity* runner, const ZrVec3& end) override;

protected:
    f32 GetLaneOffset() const override;
};
