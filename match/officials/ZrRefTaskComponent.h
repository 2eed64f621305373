// ZrRefTaskComponent: the referee's task machine in a 3D match. In its default task he keeps a diagonal around the
// play, walking, running, side-stepping or back-pedalling so that he faces it; the match activity puts him into a
// task when something happens (a free kick, a card, a goal, a whistle, possession shown). His AI component carries
// out the movements and signals. He changes the match only by restoring its state after a card and by two events.
// Main thread only; it thinks at most ZR_MATCH_UPDATES_PER_SECOND times a second of update time.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrUpdateRateGate.h"
#include "core/ZrVec3.h"
#include "scene/ZrFsmComponent.h"

class ZrComponentsTarget;
class ZrEntity;
class ZrFsmStateBase;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrRefereeAiComponent;
class ZrUpdateContext;

class ZrRefTaskComponent : public ZrFsmComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    ZrRefTaskComponent();
    ~ZrRefTaskComponent() override;

    static ZrRefTaskComponent* FindIn(const ZrComponentsTarget* entity);

    // The task states, compared by identity.
    static const ZrFsmStateBase& DefaultTaskState();
    static const ZrFsmStateBase& DirectFreeKickState();
    static const ZrFsmStateBase& IndirectFreeKickState();
    static const ZrFsmStateBase& ShowPossessionState();
    static const ZrFsmStateBase& BlowWhistleState();
    static const ZrFsmStateBase& AwardGoalState();
    static const ZrFsmStateBase& ShowCardState();

    // Only for a match activity of exactly that class: both kept, the referee put at (50, A + 25, 0) (A the touch
    // line A), the default task. False (nothing done) otherwise.
    bool AttachToMatch(ZrMatchActivity* match, ZrEntity* referee);
    // The referee on the pitch centre, the generator restored, the default task, the whistle free.
    void Reset() override;

    //--- the activity's requests
    bool EnterDirectFreeKick(f32 x, f32 y, f32 z);
    // The caller names the player first (SetSignalledPlayer), for either free kick; without one the referee only
    // whistles and goes back to his default task.
    void EnterIndirectFreeKick();
    void EnterAwardGoal();
    void EnterShowPossession();
    // The whistle held 0.166 s at kick-offs and period ends (states 0-3, 34, 42-44), else 0.266 s.
    void EnterBlowWhistle();
    void HoldWhistle(f32 seconds);
    // The card code stored on the player's tasks (1, 2 for a second yellow, 3 red), a straight red raises
    // ZR_MATCH_EVENT_RED_CARD at once, the card logged (37 yellow, 38 red), the match state saved, "show card".
    void ShowCard(ZrPlayerEntity* player, bool yellow);
    void CheckClock();
    // Put in place for a restart: straight to the positioning's target, turned to the ball, waiting.
    void PlaceAtPosition();
    void SetTacticalEditorPending(bool pending) { m_bTacticalEditorPending = pending; }
    bool IsTacticalEditorPending() const { return m_bTacticalEditorPending; }
    // A signal of the referee ended; false without a referee.
    bool OnAnimationEnded();
    // False while the whistle is held; else the state's whistle on the match sound component (when there is one).
    bool BlowWhistleIfFree();
    // The whistle's sound event for the match state.
    static const char* GetWhistleEvent(u32 state);

    void SetSignalledPlayer(ZrPlayerEntity* player) { m_pSignalledPlayer = player; }
    ZrPlayerEntity* GetSignalledPlayer() const { return m_pSignalledPlayer; }
    const ZrVec3& GetTarget() const { return m_vTarget; }
    bool IsAtTarget() const { return m_bAtTarget; }
    const ZrVec3& GetFoulPosition() const { return m_vFoulPosition; }
    bool IsSignalStarted() const { return m_bSignalStarted; }
    u32 GetCardShows() const { return m_uCardShows; }
    bool IsWhistleHeld() const { return m_bWhistleHeld; }
    f32 GetWhistleReleaseTime() const { return m_fWhistleReleaseTime; }
    u32 GetMatchStateAtCard() const { return m_uMatchStateAtCard; }
    u32 GetRandomSeed() const { return m_uRandomSeed; }
    u32 GetWhistles() const { return m_uWhistles; }
    f32 GetTime() const { return m_fTime; }

    void Update(ZrUpdateContext& context) override;
    // One think step at the time (the gate passed).
    void Think(f32 time);
    // The smoothing step of the positioning for the point (x, y).
    void SmoothTarget(f32 x, f32 y);
    // The x of the second-last defender of the team with the side flag; the pitch centre's x when either team lacks
    // one (the assistants keep level with it too).
    static f32 OffsideLineOf(const ZrMatchActivity* match, bool sideFlag);
    // The angle wrapped into [-pi, pi], so a side-step follows the shorter turn.
    static f32 WrapAngle(f32 angle);

private:
    void Enter(const ZrFsmStateBase& state);
    void EnterAnew(const ZrFsmStateBase& state);
    ZrRefereeAiComponent* Ai() const;
    ZrVec3 RefereePosition() const;
    // Faces the attack direction of the player's team; true once facing (the signal may start).
    bool FaceAttackDirection(const ZrPlayerEntity* player);
    bool FacePoint(const ZrVec3& point);
    // The x of the team's second-last defender; the pitch centre's x when either team lacks one.
    f32 OffsideLine(bool sideFlag) const;
    f32 CompensatedAngle(const ZrVec3& point) const;
    void Position();

    bool RunDefault();
    bool RunFreeKick(bool direct);
    bool RunDirectFreeKick() { return RunFreeKick(true); }
    bool RunIndirectFreeKick() { return RunFreeKick(false); }
    bool RunShowPossession();
    bool RunBlowWhistle();
    bool RunAwardGoal();
    bool RunShowCard();

    f32 m_fTime = 0.0f;
    ZrMatchActivity* m_pMatch = nullptr;
    ZrEntity* m_pReferee = nullptr;
    ZrVec3 m_vTarget = ZrVec3(99.9f, 99.9f, 99.9f);
    bool m_bAtTarget = false;
    ZrVec3 m_vFoulPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    // Not owned: players belong to the match.
    ZrPlayerEntity* m_pSignalledPlayer = nullptr;
    bool m_bSignalStarted = false;
    u32 m_uCardShows = 1;
    u32 m_uRandomState = 0;
    u32 m_uRandomSeed = 0;
    bool m_bWhistleHeld = false;
    f32 m_fWhistleReleaseTime;
    u32 m_uMatchStateAtCard = 0;
    ZrUpdateRateGate m_kUpdateLimiter;
    bool m_bTacticalEditorPending = false;
    u32 m_uWhistles = 0;
};
