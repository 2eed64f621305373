// ZrTrainingCornerKicksComponent: the corner exercise. A taker crosses from the corner spot, attackers placed in and
// around the box go for the ball, and a goalkeeper defends. Takers and keepers queue and take turns, attackers play
// every corner. A corner ends when the ball leaves the exercise box or a fixed time after the shot; a corner failed
// by somebody's fault is reported about him. Its rounds are the base's.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <cfloat>
#include <utility>
#include <vector>

class ZrBallEntity;
class ZrEntity;
class ZrPlayerBaseEntity;
class ZrUpdateContext;

class ZrTrainingCornerKicksComponent : public ZrTrainingExerciseComponent
{
public:
    // An attacker's state: 0 ready in position, 1 going for the ball, 4 walking to his position.
    using Attacker = std::pair<ZrRefPtr<ZrPlayerBaseEntity>, u32>;

    ZrTrainingCornerKicksComponent();
    ~ZrTrainingCornerKicksComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Nothing while paused or without persons; else the rounds, then the end of a corner under way or the start of
    // the next once everybody stands ready.
    void Update(ZrUpdateContext& context) override;
    // The corner spot; the direction is not used. The ball on the spot.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    // "Taker", "AttackCornerKick" or "Goalkeeping"; refused for any other role, without the ball or for a
    // participant. No round falls due before the first taker, who starts everybody's.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    ZrLabel8 GetPlayerRole(const ZrPlayerBaseEntity* player) const override;
    void RestartExercise() override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    // The end of a corner: the ball back on the spot, the taker and the keeper to their queues, the attackers stop.
    void OnPause() override;
    bool OnTargetDetach(bool bulk) override;

    // Where the i-th attacker stands: G + D a + F b by the placing table, the eleventh on i + 10 along D.
    ZrVec3 GetAttackerPlace(u32 i) const;
    // The corner starts once the keeper, every attacker and the taker stand ready; whether it started.
    bool StartCorner();
    // The ball has left the exercise box: more than ZR_EXERCISE_BOX_SIDE_LENGTH along x or twice that along y.
    bool IsBallOutOfBox() const;

    ZrPlayerBaseEntity* GetTaker() const { return m_kTaker.Get(); }
    ZrPlayerBaseEntity* GetGoalkeeper() const { return m_kGoalkeeper.Get(); }
    std::vector<ZrPlayerBaseEntity*> GetTakerQueue() const;
    std::vector<ZrPlayerBaseEntity*> GetGoalkeeperQueue() const;
    const std::vector<Attacker>& GetAttackers() const { return m_aAttackers; }
    bool IsWaitingForTaker() const { return m_bWaitingForTaker != 0; }
    u32 GetGoalkeeperState() const { return m_eGoalkeeperState; }
    bool IsBallPlaced() const { return m_bBallPlaced; }
    f32 GetShotTime() const { return m_fShotTime; }
    u32 GetCornerCount() const { return m_uCorners; }
    // The takers' corners heard kicked.
    u32 GetKickCount() const { return m_uKicks; }
    ZrBallEntity* GetBall() const { return m_spBall.Get(); }

protected:
    // The exercise ball at the point through the base's ball creation.
    virtual ZrRefPtr<ZrBallEntity> MakeBall(const ZrVec3& position);

private:
    bool HasTaker() const;
    void LineUpTakers();
    void LineUpGoalkeepers();
    void PlaceAttackers();
    void TakeNextGoalkeeper();
    void ResetAttackers();
    void AttackersGoForTheBall();
    Attacker* FindAttacker(const ZrPlayerBaseEntity* player);

    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aTakerQueue;
    ZrRefPtr<ZrPlayerBaseEntity> m_kTaker;
    u32 m_bWaitingForTaker = 1;
    std::vector<Attacker> m_aAttackers;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_aGoalkeeperQueue;
    ZrRefPtr<ZrPlayerBaseEntity> m_kGoalkeeper;
    u32 m_eGoalkeeperState = 0;
    bool m_bBallPlaced = false;
    f32 m_fShotTime = FLT_MAX;
    ZrVec3 m_vSpot{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vToGoal{1.0f, 0.0f, 0.0f};
    ZrRefPtr<ZrBallEntity> m_spBall;
    u32 m_uCorners = 0;
    u32 m_uKicks = 0;
};
