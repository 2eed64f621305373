// ZrTrainingGoalieComponent: the goalkeeping exercise. A goalkeeping coach works with the club's goalkeepers one at
// a time while the others wait in a queue: on the light and hard levels he kicks the ball at the keeper in goal, on
// the medium level the two stand face to face and pass the ball by hand in alternating animations. A turn lasts
// ZR_TRAINING_GOALIE_LENGTH once somebody waits (the hard level's ends that long after its one shot's wait); then
// the keeper joins the back of the queue. Its rounds are the base's.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <cfloat>
#include <vector>

class ZrBallEntity;
class ZrEntity;
class ZrPersonEntity;
class ZrPlayerBaseEntity;
class ZrUpdateContext;

class ZrTrainingGoalieComponent : public ZrTrainingExerciseComponent
{
public:
    ZrTrainingGoalieComponent();
    ~ZrTrainingGoalieComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsCoachRequired() const override { return true; }
    // Nothing while paused, without persons or without a coach; else the rounds, then the level's drill.
    void Update(ZrUpdateContext& context) override;
    // The coach's spot by the level; at the light and hard levels the goal, the ball beside the coach; the coach of
    // ZR_TRAINING_GOALIE_COACH_MODEL_PATH, sent to his spot.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Only goalkeepers (by their first role) who are not in it yet; they join the queue.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // Refused (false) while a coach serves and the person is not null; null lets the coach go and ends the turn.
    bool SetCoach(ZrPersonEntity* coach) override;
    void RestartExercise() override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    // Ends the turn: the ball reset, the keeper to the back of the queue, the coach to his spot.
    void OnPause() override;
    bool OnTargetDetach(bool bulk) override;

    //--- the turn's state
    ZrPlayerBaseEntity* GetGoalkeeper() const { return m_kGoalkeeper.Get(); }
    std::vector<ZrPlayerBaseEntity*> GetQueue() const;
    bool IsWaitingForGoalkeeper() const { return m_bWaitingForGoalkeeper != 0; }
    bool IsWaitingForCoach() const { return m_bWaitingForCoach != 0; }
    const ZrVec3& GetCoachSpot() const { return m_vCoachSpot; }
    const ZrVec3& GetCoachFacing() const { return m_vCoachFacing; }
    f32 GetTurnStartTime() const { return m_fTurnStartTime; }
    f32 GetNextShotTime() const { return m_fNextShotTime; }
    bool IsTurnRunning() const { return m_bTurnRunning; }
    bool IsShotPending() const { return m_bShotPending; }
    // Whether the turn is over now: somebody waits (or the level is hard) and ZR_TRAINING_GOALIE_LENGTH has passed
    // since its start by at least 2^-23.
    bool IsTurnOver() const;
    // Shots the coach played since the component was made, and the last one's target.
    u32 GetShotCount() const { return m_uShots; }
    const ZrVec3& GetShotTarget() const { return m_vShotTarget; }
    ZrBallEntity* GetBall() const { return m_spBall.Get(); }

private:
    void LineUpQueue();
    void ChooseNextGoalkeeper();
    void SendCoachToSpot();
    // Both ready: the turn starts (false when the keeper or the coach is missing).
    bool StartTurn();
    void Shoot();
    void ResetBall();
    void HoldBallAtCoach();
    ZrVec3 GoalSide() const;
    bool IsGoalkeeperEntity(const ZrEntity* entity) const;

    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aQueue;
    ZrRefPtr<ZrPlayerBaseEntity> m_kGoalkeeper;
    u32 m_bWaitingForGoalkeeper = 1;
    u32 m_bWaitingForCoach = 1;
    ZrVec3 m_vCoachSpot{FLT_MAX, FLT_MAX, FLT_MAX};
    ZrVec3 m_vCoachFacing{FLT_MAX, FLT_MAX, FLT_MAX};
    f32 m_fTurnStartTime = FLT_MAX;
    f32 m_fNextShotTime = FLT_MAX;
    bool m_bTurnRunning = false;
    bool m_bShotPending = false;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
    ZrRefPtr<ZrBallEntity> m_spBall;
    u32 m_uShots = 0;
    ZrVec3 m_vShotTarget{FLT_MAX, FLT_MAX, FLT_MAX};
};
