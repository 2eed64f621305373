// ZrAssistRefTaskComponent: an assistant referee's task machine in a 3D match. In his default task he runs up and
// down his touch line level with the offside line of his half, facing across the pitch, changing gait with some
// hysteresis; when the match reports a restart, a foul, a goal or an offside he runs level with its place and raises
// the matching flag, the arm chosen by the restarting side and the side of the pitch he stands on. His AI component
// carries out the movements and signals. Main thread only; he thinks at most ZR_MATCH_UPDATES_PER_SECOND times a
// second of update time.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrUpdateRateGate.h"
#include "core/ZrVec3.h"
#include "scene/ZrFsmComponent.h"

class ZrAssistantRefereeAiComponent;
class ZrComponentsTarget;
class ZrEntity;
class ZrFsmStateBase;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrUpdateContext;

class ZrAssistRefTaskComponent : public ZrFsmComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Which signal a handler shows and which arm rule it follows.
    enum ESignal : u32
    {
        SIGNAL_CORNER = 0,
        SIGNAL_GOAL_KICK,
        SIGNAL_FOUL,
        SIGNAL_GOAL,
        SIGNAL_OFFSIDE,
        SIGNAL_THROW_IN,
    };

    ZrAssistRefTaskComponent();
    ~ZrAssistRefTaskComponent() override;

    static ZrAssistRefTaskComponent* FindIn(const ZrComponentsTarget* entity);

    static const ZrFsmStateBase& DefaultTaskState();
    static const ZrFsmStateBase& ShowOffsideState();
    static const ZrFsmStateBase& ShowThrowInState();
    static const ZrFsmStateBase& ShowCornerState();
    static const ZrFsmStateBase& ShowGoalKickState();
    static const ZrFsmStateBase& ShowFoulState();
    static const ZrFsmStateBase& ShowGoalState();

    // Only for a match activity of exactly that class: match, entity and side kept, the assistant put at
    // (51, A + 25, 0), the default task. Side false: the half x <= centre x and touch line A; true: x >= centre x
    // and touch line B.
    bool AttachToMatch(ZrMatchActivity* match, ZrEntity* assistant, bool side);
    // On the pitch centre, the generator restored, not at his target, the default task.
    void Reset() override;

    //--- the activity's requests
    void EnterShowGoalKick(f32 x, f32 y, f32 z);
    void EnterShowCorner(f32 x, f32 y, f32 z);
    // Only an assistant nearer than 50 to the foul shows it; true either way.
    bool EnterShowFoul(f32 x, f32 y, f32 z);
    void EnterShowGoal(f32 x, f32 y, f32 z);
    void EnterShowOffside(ZrPlayerEntity* player, f32 x, f32 y, f32 z);
    void EnterShowThrowIn(f32 x, f32 y, f32 z);
    // The flag down: the default task, and he stops signalling.
    void LowerFlag();

    void MoveToTarget();
    // Put in place for a restart: straight to his target, waiting, the default task.
    void PlaceAtPosition();
    // A signal ended: a shown offside, throw-in, corner, foul or goal gives way to the default task (a goal kick
    // ends with its state). False.
    bool OnAnimationEnded();
    // A target more than 1 away: taken, not at target, false; else true and nothing changes.
    bool SetTarget(f32 x, f32 y, f32 z);
    void SetTargetX(f32 x);

    void Update(ZrUpdateContext& context) override;
    // One think step at the time (the gate passed).
    void Think(f32 time);

    // The arm signal for the signal, by the side flag of the restarting team (none: the right arm) and where he
    // stands; the offside's variant by his distance across to it.
    ZrLabel8 ChooseSignal(ESignal signal, ZrLabel8& variant) const;
    // The touch line he runs along (A + 1 or B - 1).
    f32 GetLineY() const;

    bool GetSide() const { return m_bSide; }
    const ZrVec3& GetTarget() const { return m_vTarget; }
    bool IsAtTarget() const { return m_bAtTarget; }
    const ZrVec3& GetOffsidePosition() const { return m_vOffsidePosition; }
    ZrPlayerEntity* GetOffsidePlayer() const { return m_pOffsidePlayer; }
    const ZrVec3& GetRestartPosition() const { return m_vRestartPosition; }
    const ZrVec3& GetFoulPosition() const { return m_vFoulPosition; }
    const ZrVec3& GetGoalPosition() const { return m_vGoalPosition; }
    const ZrVec3& GetThrowInPosition() const { return m_vThrowInPosition; }
    u32 GetRandomSeed() const { return m_uRandomSeed; }

private:
    void Enter(const ZrFsmStateBase& state);
    ZrAssistantRefereeAiComponent* Ai() const;
    ZrVec3 Position() const;
    f32 CentreX() const;
    f32 CentreY() const;
    // The x kept to his half.
    f32 HoldToHalf(f32 x) const;
    // The offside line of the team whose side flag differs from his.
    f32 OtherOffsideLine() const;
    bool IsWithin(const ZrVec3& point, f32 angle) const;
    // True when a gait change was asked for and refused.
    bool KeepGait(f32 distance);
    void MoveOrder(u32 mode);
    void TurnTo(const ZrVec3& point);

    bool RunDefault();
    bool RunSignal(ESignal signal, const ZrVec3& point);
    bool RunShowOffside() { return RunSignal(SIGNAL_OFFSIDE, m_vOffsidePosition); }
    bool RunShowCorner() { return RunSignal(SIGNAL_CORNER, m_vRestartPosition); }
    bool RunShowGoalKick() { return RunSignal(SIGNAL_GOAL_KICK, m_vRestartPosition); }
    bool RunShowFoul() { return RunSignal(SIGNAL_FOUL, m_vFoulPosition); }
    bool RunShowGoal() { return RunSignal(SIGNAL_GOAL, m_vGoalPosition); }
    bool RunShowThrowIn();

    f32 m_fTime = 0.0f;
    ZrMatchActivity* m_pMatch = nullptr;
    ZrEntity* m_pAssistant = nullptr;
    ZrVec3 m_vTarget = ZrVec3(99.9f, 99.9f, 99.9f);
    bool m_bAtTarget = false;
    ZrVec3 m_vOffsidePosition = ZrVec3(0.0f, 0.0f, 0.0f);
    // Not owned: players belong to the match.
    ZrPlayerEntity* m_pOffsidePlayer = nullptr;
    ZrVec3 m_vThrowInPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_vRestartPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_vFoulPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_vGoalPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    u32 m_uRandomState = 0;
    u32 m_uRandomSeed = 0;
    bool m_bSide = false;
    ZrUpdateRateGate m_kUpdateLimiter;
};
