// ZrPunishmentShotSilhouetteComponent: a shooting range behind the goal line. Up to five flat silhouettes lie on the
// ground; one at a time rises, stays up and falls. The queue's front player shoots a row of balls at drawn
// silhouettes, is disappointed after the last one, and the next takes over. Without any silhouette nothing is drawn
// and the shots aim at the goal.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrBallEntity;
class ZrSceneGraphNode;

extern f32 g_fPunishmentShotSilhouetteBallsCount;
extern f32 g_fPunishmentShotSilhouetteBallDist;
extern f32 g_fPunishmentShotSilhouetteBallSideDist;
extern f32 g_fPunishmentShotSilhouetteQueueDirectionDist;
extern f32 g_fPunishmentShotSilhouetteQueuePlayerDist;
extern f32 g_fPunishmentShotSilhouetteShotMinZ;
extern f32 g_fPunishmentShotSilhouetteMinRotation;
extern f32 g_fPunishmentShotSilhouetteMaxRotation;
extern f32 g_fPunishmentShotSilhouetteAnimationLength;
extern f32 g_fPunishmentShotSilhouetteStayingUpTimeDuration;

class ZrPunishmentShotSilhouetteComponent : public ZrTrainingExerciseComponent
{
public:
    enum ETargetState : u32
    {
        TARGET_RISING = 0,
        TARGET_UP = 1,
        TARGET_FALLING = 2,
    };
    static constexpr i32 NO_TARGET = -1;
    struct Target
    {
        ZrSceneGraphNode* m_pNode = nullptr;
        ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
        f32 m_fAngle = 0.0f;
    };

    ZrPunishmentShotSilhouetteComponent();
    ~ZrPunishmentShotSilhouetteComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The silhouettes move, then the rounds.
    void Update(ZrUpdateContext& context) override;
    // The shooter's spot, the lying silhouettes and the row of balls.
    void SetStartPosition(const ZrVec3& position, const ZrVec3& direction) override;
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;
    // The balls back in their row; a shooter goes to the end of the queue.
    void OnPause() override;
    void RestartExercise() override;
    void SetVisible(bool visible) override;
    bool OnTargetDetach(bool bulk) override;

    // A drawn silhouette's index; NO_TARGET without silhouettes (nothing is drawn).
    i32 DrawTarget();
    // The person holds a player of the range or gives him back (false for a player not in it); while the held
    // player shoots, his aim is the silhouette the person chose, and the drawn one is still drawn and set aside.
    bool SetHeld(ZrPlayerBaseEntity* player, bool held);
    ZrPlayerBaseEntity* GetHeld() const { return m_pHeld; }
    // False for an index that names no silhouette; NO_TARGET lets the draw choose.
    bool SetHandTarget(i32 target);
    i32 GetHandTarget() const { return m_iHandTarget; }

    ZrPlayerBaseEntity* GetShooter() const { return m_pShooter; }
    const std::vector<ZrPlayerBaseEntity*>& GetQueue() const { return m_kQueue; }
    const std::vector<Target>& GetTargets() const { return m_kTargets; }
    const std::vector<ZrRefPtr<ZrBallEntity>>& GetBalls() const { return m_kBalls; }
    u32 GetNextBall() const { return m_uNextBall; }
    u32 GetTargetState() const { return m_uTargetState; }
    i32 GetCurrentTarget() const { return m_iCurrentTarget; }
    const ZrVec3& GetShooterSpot() const { return m_vShooterSpot; }
    // The last point a shot aimed at.
    const ZrVec3& GetAim() const { return m_vAim; }

private:
    ZrVec3 Facing() const;
    ZrVec3 Side() const;
    void LineUpQueue();
    void ResetBalls();
    void SetTargetAngle(i32 target, f32 angle);
    void SendShooterToSpot();
    void EndSeries();

    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vDirection{1.0f, 0.0f, 0.0f};
    ZrVec3 m_vShooterSpot{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vAim{0.0f, 0.0f, 0.0f};
    std::vector<Target> m_kTargets;
    std::vector<ZrRefPtr<ZrBallEntity>> m_kBalls;
    std::vector<ZrPlayerBaseEntity*> m_kQueue;
    ZrPlayerBaseEntity* m_pShooter = nullptr;
    u32 m_uNextBall = 0;
    u32 m_uTargetState = TARGET_RISING;
    // On the motion clock.
    f32 m_fTargetStateStart = 0.0f;
    i32 m_iCurrentTarget = NO_TARGET;
    ZrPlayerBaseEntity* m_pHeld = nullptr;
    i32 m_iHandTarget = NO_TARGET;
};
