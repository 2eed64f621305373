// ZrTrainingShotsComponent: the shooting exercise. Field players queue behind the ball spot and shoot at goal one
// at a time, a goalkeeper from the keepers' queue defends it, and a technical coach plays the ball to the shooter.
// The level is the drill the shooter's tasks run ("training shots": 0 pass and shot, 1 a one-two first, 2 a slalom
// first). A player's part follows whether he keeps goal, not the role he joins with. Its rounds are the base's.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <cfloat>
#include <vector>

class ZrBallEntity;
class ZrCoachAiComponent;
class ZrEntity;
class ZrPersonEntity;
class ZrPlayerBaseEntity;
class ZrUpdateContext;

class ZrTrainingShotsComponent : public ZrTrainingExerciseComponent
{
public:
    ZrTrainingShotsComponent();
    ~ZrTrainingShotsComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsCoachRequired() const override { return true; }
    // Nothing while paused, without persons or without a coach; else the rounds, then a round starts when the ball
    // is ready and all stand ready, or a round whose time is over ends.
    void Update(ZrUpdateContext& context) override;
    // The ball spot is the position; the coach's place ahead and aside of it, the ball beside him (light) or on the
    // spot; the coach of ZR_TRAINING_SHOTS_COACH_MODEL_PATH.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // Refused without the ball or for a participant; a goalkeeper joins the keepers' queue, anyone else the
    // shooters'.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    // "TakeShot" for a field player, "Goalkeeping" for a keeper (a waiting one too); the empty label for others.
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const override;
    // Refused (false) for a second coach; null lets the coach go and resets the round.
    bool SetCoach(ZrPersonEntity* coach) override;
    void RestartExercise() override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    // The round's reset: the ball back, the shooter and the keeper to the ends of their queues, the coach placed.
    void OnPause() override;
    bool OnTargetDetach(bool bulk) override;

    // What the shooter's tasks store of the shot.
    void StoreShot(const ZrVec3& target, bool success);
    // Where the coach plays the ball: (r1 mod 6) 0.1 m beyond him along F (plus ZR_SHOTS_EXERCISE_OFFSET on the hard
    // level) and ((r2 mod 6) 0.05 + 0.25) times ZR_TRAINING_SHOTS_COACH_POSITION_Y along S.
    ZrVec3 DrawPointNearCoach();
    // How long a round may last: ZR_TRAINING_SHOTS_SECONDS_TO_WAIT_AFTER_SHOT, twice on the hard level.
    f32 GetRoundLength() const;

    std::vector<ZrPlayerBaseEntity*> GetShooters() const;
    std::vector<ZrPlayerBaseEntity*> GetGoalkeepers() const;
    ZrPlayerBaseEntity* GetShooter() const { return m_kShooter.Get(); }
    ZrPlayerBaseEntity* GetGoalkeeper() const { return m_kGoalkeeper.Get(); }
    u32 GetShooterState() const { return m_uShooterState; }
    u32 GetGoalkeeperState() const { return m_uGoalkeeperState; }
    u32 GetCoachState() const { return m_uCoachState; }
    const ZrVec3& GetCoachPosition() const { return m_vCoachPosition; }
    const ZrVec3& GetBallSpot() const { return m_vBallSpot; }
    // The unit direction from the ball spot to the goal, and S = F x up.
    const ZrVec3& GetToGoal() const { return m_vToGoal; }
    bool IsBallReady() const { return m_bBallReady; }
    f32 GetRoundStartTime() const { return m_fRoundStartTime; }
    const ZrVec3& GetShotTarget() const { return m_vShotTarget; }
    bool IsShotSuccess() const { return m_bShotSuccess; }
    u32 GetRoundCount() const { return m_uRounds; }
    // The coach's passes to the shooter played so far.
    u32 GetCoachPassCount() const { return m_uCoachPasses; }
    ZrBallEntity* GetBall() const { return m_spBall.Get(); }

protected:
    // The exercise ball at the point through the base's ball creation.
    virtual ZrRefPtr<ZrBallEntity> MakeBall(const ZrVec3& position);

private:
    bool CanRun() const;
    void LineUpShooters();
    void LineUpGoalkeepers();
    void TakeNextGoalkeeper();
    void PlaceCoach();
    void LayBall();
    bool StartRound();
    // The coach's footballer AI; null (and one line) for a coach without one.
    ZrCoachAiComponent* GetCoachAi() const;
    // The coach holds the ball at his feet and kicks it to the shooter; a coach who cannot has it played at once.
    void CoachPassesToShooter();
    // The coach's kick is over: the ball is played to the point near him through the shooter's tasks.
    void PlayCoachPass();
    void ReturnShooter();
    void ReturnGoalkeeper();
    bool IsRoundOver() const;

    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aShooters;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aGoalkeepers;
    ZrRefPtr<ZrPlayerBaseEntity> m_kShooter;
    ZrRefPtr<ZrPlayerBaseEntity> m_kGoalkeeper;
    u32 m_uShooterState = 1;
    u32 m_uGoalkeeperState = 0;
    u32 m_uCoachState = 1;
    ZrVec3 m_vCoachPosition{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vBallSpot{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
    ZrVec3 m_vToGoal{-1.0f, 0.0f, 0.0f};
    bool m_bBallReady = false;
    f32 m_fRoundStartTime = FLT_MAX;
    ZrVec3 m_vShotTarget{FLT_MAX, FLT_MAX, FLT_MAX};
    bool m_bShotSuccess = false;
    ZrRefPtr<ZrBallEntity> m_spBall;
    u32 m_uRounds = 0;
    u32 m_uCoachPasses = 0;
};
