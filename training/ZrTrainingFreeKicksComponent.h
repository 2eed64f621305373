// ZrTrainingFreeKicksComponent: the free-kick exercise, and in its penalty mode the penalties. Takers queue beside
// the ball, one at a time walks to his run-up and shoots at goal through the match's set-piece formulas, and a
// goalkeeper from the keepers' queue stands in goal (facing the ball, or straight out for a penalty). No coach. A
// player joining with the role "Goalkeeping" keeps goal, any other role takes kicks. Its rounds are the base's.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrPlayerTrainingTasksComponent.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <cfloat>
#include <vector>

class ZrBallEntity;
class ZrEntity;
class ZrPlayerBaseEntity;
class ZrUpdateContext;

class ZrTrainingFreeKicksComponent : public ZrTrainingExerciseComponent
{
public:
    ZrTrainingFreeKicksComponent();
    ~ZrTrainingFreeKicksComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Nothing while paused or without persons; else the rounds, then a kick starts when the ball is ready and both
    // stand ready, or a round whose time is over ends.
    void Update(ZrUpdateContext& context) override;
    // The ball on the spot; the pitch and the nearer goal of the spot.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused without the ball or for a participant.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // "Goalkeeping" for a keeper of the exercise (in goal or waiting), else "Taker".
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const override;
    void RestartExercise() override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    void OnPause() override;
    bool OnTargetDetach(bool bulk) override;

    // In goal or in the keepers' queue.
    bool IsGoalkeeperOfExercise(const ZrPlayerBaseEntity* player) const;
    bool IsPenaltyMode() const { return m_bPenaltyMode; }
    // The kick of the taker from the ball at the goal by the match's penalty or free-kick formulas; false (the record
    // aiming at the goal point) without the pitch.
    bool ComputeShot(ZrPlayerBaseEntity* taker, ZrPlayerTrainingTasksComponent::KickRecord& record);

    std::vector<ZrPlayerBaseEntity*> GetTakers() const;
    std::vector<ZrPlayerBaseEntity*> GetGoalkeepers() const;
    ZrPlayerBaseEntity* GetTaker() const { return m_kTaker.Get(); }
    ZrPlayerBaseEntity* GetGoalkeeper() const { return m_kGoalkeeper.Get(); }
    u32 GetTakerState() const { return m_uTakerState; }
    u32 GetGoalkeeperState() const { return m_uGoalkeeperState; }
    u32 GetShotKind() const { return m_uShotKind; }
    const ZrVec3& GetShotTarget() const { return m_vShotTarget; }
    bool IsBallReady() const { return m_bBallReady; }
    f32 GetRoundStartTime() const { return m_fRoundStartTime; }
    ZrBallEntity* GetBall() const { return m_spBall.Get(); }
    // The takers' shots heard done.
    u32 GetShotCount() const { return m_uShots; }
    // Where the keepers' queue starts: ZR_TRAINING_FREE_KICK_QUEUE_DIRECTION_DIST out of the goal and
    // ZR_TRAINING_FREE_KICK_QUEUE_GOALIE_DIST aside against N = D x up.
    ZrVec3 GetGoalkeepersQueueStart() const;

protected:
    // The penalty exercise sets it at construction.
    void SetPenaltyMode(bool penalty) { m_bPenaltyMode = penalty; }
    // The exercise ball at the point through the base's ball creation.
    virtual ZrRefPtr<ZrBallEntity> MakeBall(const ZrVec3& position);

private:
    bool CanRun() const;
    void LayBall();
    void LineUpTakers();
    void LineUpGoalkeepers();
    void TakeTaker(ZrPlayerBaseEntity* player);
    void TakeNextGoalkeeper();
    void StartKick();
    void ReturnTaker();
    void ReturnGoalkeeper();
    void OnShotDone(ZrPlayerBaseEntity* player);

    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aTakers;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aGoalkeepers;
    ZrRefPtr<ZrPlayerBaseEntity> m_kTaker;
    ZrRefPtr<ZrPlayerBaseEntity> m_kGoalkeeper;
    u32 m_uTakerState = 1;
    u32 m_uGoalkeeperState = 0;
    bool m_bPenaltyMode = false;
    bool m_bBallReady = false;
    f32 m_fRoundStartTime = FLT_MAX;
    u32 m_uShotKind = 0;
    ZrVec3 m_vShotTarget{FLT_MAX, FLT_MAX, FLT_MAX};
    ZrVec3 m_vBallSpot{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
    ZrRefPtr<ZrBallEntity> m_spBall;
    u32 m_uShots = 0;
};

