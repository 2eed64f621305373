// ZrTrainingDefuseBombComponent: a super training with cartoon bombs. Each player stands at his own bomb whose fuse
// burns; he chases the spark and stamps or jumps on it before the bomb goes off, or else runs away and dodges or is
// blown up, recovers and tries again. Every round's outcome after the first draws on the exercise's generator.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "training/ZrTrainingExerciseComponent.h"

#include <vector>

class ZrEntity;
class ZrSimpleAnimationComponent;

extern f32 g_fTrainingDefuseBombAboutToExplodeTime;
extern f32 g_fTrainingDefuseBombGoCoweringTime;
extern f32 g_fTrainingDefuseBombCowerTime;
extern f32 g_fTrainingDefuseBombExplodingTime;
extern f32 g_fTrainingDefuseBombStopJumpTime;
extern f32 g_fTrainingDefuseBombMaxRadiusToJump;
extern f32 g_fTrainingDefuseBombMaxRadiusDefused;
extern f32 g_fTrainingDefuseBombMaxRadiusWalking;
extern f32 g_fTrainingDefuseBombMinSparkCosine;
extern f32 g_fTrainingDefuseBombRotationSpeed;

class ZrTrainingDefuseBombComponent : public ZrTrainingExerciseComponent
{
public:
    struct Bomb
    {
        ZrEntity* m_pObject = nullptr;
        ZrPlayerBaseEntity* m_pPlayer = nullptr;
        ZrSimpleAnimationComponent* m_pFuse = nullptr;
        bool m_bActive = false;
        bool m_bBlast = false;
        bool m_bExploded = false;
        // Lit at a round's start, out when the spark is stamped on; a fuse with its sequence also burns out.
        bool m_bLit = false;
        // On the motion clock: the rounds are spans of the chase.
        f32 m_fRoundStart = 0.0f;
        // What the exercise last made him play, until that animation's end is heard.
        ZrLabel8 m_kPlaying;
        u32 m_uExplosions = 0;
        // Rounds won by stamping the spark out.
        u32 m_uDefused = 0;
        // Held by the person: his turn and his jump replace the exercise's own choices.
        bool m_bHeld = false;
        f32 m_fHandTurn = 0.0f;
        bool m_bHandAimed = false;
        ZrVec3 m_vHandAim{0.0f, 0.0f, 0.0f};
        bool m_bHandJump = false;
    };

    ZrTrainingDefuseBombComponent();
    ~ZrTrainingDefuseBombComponent() override;
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    void Update(ZrUpdateContext& context) override;
    // The base's attach, then one free bomb per "BombDiffuse" object of the location.
    bool OnTargetAttach() override;
    // The bombs stand where the location put them.
    void SetStartPosition(const ZrVec3&, const ZrVec3&) override {}
    // Refused for a player already in it or when no bomb is free; he walks to his bomb's ground node.
    bool AddPlayer(ZrPlayerBaseEntity* player, ZrLabel8 role) override;
    bool RemovePlayer(ZrPlayerBaseEntity* player, bool stop) override;
    bool OnExerciseEvent(ZrEntity* entity, ZrLabel8 event) override;

    // The person takes the player's bomb in hand or gives it back; false when the player has no bomb here.
    bool SetHeld(const ZrPlayerBaseEntity* player, bool held);
    bool IsHeld(const ZrPlayerBaseEntity* player) const;
    // The held player's turn for the next updates: -1 (left) to 1 (right) of the turn's limit an update, or towards
    // a ground point; the jump is asked once and starts only where the exercise itself could jump.
    bool SetHandTurn(const ZrPlayerBaseEntity* player, f32 turn);
    bool SetHandAim(const ZrPlayerBaseEntity* player, const ZrVec3& point);
    bool AskHandJump(const ZrPlayerBaseEntity* player);

    const std::vector<Bomb>& GetBombs() const { return m_kBombs; }
    const Bomb* FindBombOf(const ZrPlayerBaseEntity* player) const;
    // The bombs' rounds step at most once an update and at most once in this much of the motion clock, so that a
    // turn's limit means as much at any frame rate.
    static const f32 CHASE_STEP_SECONDS;
    bool IsBurning(const Bomb& bomb) const;
    // The world position of the bomb's spark (the bomb's own without a "Spark" node).
    static ZrVec3 GetSparkPosition(const Bomb& bomb);
    // Turns the player about the vertical towards the point by at most the angle (radians); the angle turned.
    static f32 TurnTowards(ZrPlayerBaseEntity* player, const ZrVec3& point, f32 maxAngle);
    // Turns the player about the vertical by the angle (radians, positive to his left).
    static void TurnBy(ZrPlayerBaseEntity* player, f32 angle);

private:
    Bomb* FindBomb(const ZrPlayerBaseEntity* player);
    void UpdateBomb(Bomb& bomb, f32 now);
    // The chase of the spark: the exercise's turn and jump, or the person's.
    void ChaseSpark(Bomb& bomb, f32 t);
    void Play(Bomb& bomb, ZrLabel8 animation);
    void RestartFuse(Bomb& bomb, f32 now);
    void StopFuse(Bomb& bomb);
    // The spark stamped out: the round won.
    void Defuse(Bomb& bomb);
    void Explode(Bomb& bomb);
    void ReportRoundEnd(const Bomb& bomb, const char* end) const;

    std::vector<Bomb> m_kBombs;
    // The motion clock's time of the next chase step.
    f32 m_fNextChaseStep = CHASE_STEP_SECONDS;
};
