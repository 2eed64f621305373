// ZrOfficialsComponent: the match's timekeeper. It runs the match clock (ten times faster while the ball is in
// play), clamps the added time in each period's last minute, ends a period only when the play allows it and says
// what follows (the break, extra time, the shoot-out or the end), keeps the short timers that pace restarts and
// interfaces, latches a goal, judges when a shoot-out is decided and names the winner. The clock, period and added
// seconds it runs are the match activity's, where the screens read them. Main thread only; it reads only the
// update deltas it is given.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrComponent.h"

#include <initializer_list>
#include <vector>

class ZrEventId;
class ZrFsmStateBase;
class ZrMatchActivity;
class ZrTeamComponent;
class ZrUpdateContext;

class ZrOfficialsComponent : public ZrActivityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Clock values at which the periods start and end.
    static constexpr f32 FIRST_HALF_END = 2700.0f;
    static constexpr f32 SECOND_HALF_END = 5400.0f;
    static constexpr f32 FIRST_EXTRA_END = 6300.0f;
    static constexpr f32 SECOND_EXTRA_END = 7200.0f;

    ZrOfficialsComponent();
    // The officials of the activity among its components; null when it has none.
    static ZrOfficialsComponent* FindInActivity(const ZrComponentsTarget* activity);

    // Nothing for a delta within 2^-23 of 0; otherwise the clock, then (with a ball) the goal latch, the timers and
    // the period check.
    void Update(ZrUpdateContext& context) override;

    //--- the clock
    // Starts a stopped clock at its period's start (0, 2700, 5400, 6300).
    void StartPeriodClock();
    bool IsClockRunning() const { return m_bClockRunning; }
    bool IsLastMinuteOfPeriod() const;
    // Unless in the last minute of the period, the seconds join the added time.
    void AddInjuryTime(u32 seconds);
    // Kick-off readiness, the added-time clamps and the period ends; the referee looks at his watch once when the
    // clock passes a minute before a period's end.
    void CheckPeriod();
    // Whether play allows the whistle in the match state (in play: the ball outside both boxes, in the pitch's
    // middle third and held, for the end delay).
    bool CanEndPeriod();
    // The tie must be decided and the score asks for more: level in a single match, level over both legs in the
    // second leg.
    bool IsTieLevel() const;
    u32 GetClockChecks() const { return m_uClockChecks; }

    //--- timers (update time; each ends when its deadline has passed)
    void SetOutOfPlayDelay(f32 seconds);
    void SetRestartDelay();
    bool IsOutOfPlayDelayOver() const { return !m_bOutOfPlayDelay; }
    void StartEndDelay();
    void ResetEndDelay();
    bool IsEndDelayElapsed() const { return m_bEndDelayElapsed; }
    void StartEndOfPeriodPause();
    bool IsEndOfPeriodPause() const { return m_bEndOfPeriodPause; }
    void StartReportDelay();
    bool IsReportDelayRunning() const { return m_bReportDelay; }
    void StartShootOutInterfaceDelay();
    bool IsShootOutInterfaceDelayRunning() const { return m_bShootOutInterface; }
    void StartNextKickDelay();
    bool IsNextKickDelayRunning() const { return m_bNextKick; }
    f32 GetNow() const { return m_fNow; }

    //--- the shoot-out and the winner
    // The other team's kick next; a round is complete once the second team has kicked.
    void NextShootOutKicker();
    // Whether the kicks left can no longer change the winner (sudden death after five rounds each).
    bool IsShootOutDecided() const;
    bool WasShootOutDecided() const { return m_bShootOutDecided; }
    void SetShootOutDecided(bool decided) { m_bShootOutDecided = decided; }
    u32 GetShootOutRounds() const { return m_uShootOutRounds; }
    bool IsSecondKickersTurn() const { return m_bSecondKickersTurn; }
    // Side 0 or 1 that won the match or the tie, NO_WINNER when nobody did.
    static constexpr u32 NO_WINNER = 2;
    u32 DecideWinner() const;

    //--- the goal latch
    bool IsGoalLatched() const { return m_bGoalLatch; }
    void ClearGoalLatch() { m_bGoalLatch = false; }

    //--- the players the officials name
    ZrPlayerEntity* GetLastScorer() const { return m_kLastScorer.Get(); }
    void SetLastScorer(ZrPlayerEntity* player) { m_kLastScorer = player; }
    ZrPlayerEntity* GetRestartTaker() const { return m_kRestartTaker.Get(); }
    void SetRestartTaker(ZrPlayerEntity* player) { m_kRestartTaker = player; }
    ZrPlayerEntity* GetFoulingPlayer() const { return m_kFoulingPlayer.Get(); }
    void ClearFoulingPlayer() { m_kFoulingPlayer = nullptr; }

    //--- fouls
    // Where a foul at the position leads: a foul in the fouling side's own box becomes a penalty (state 16, the
    // spot 11 m out from that goal line); otherwise a free kick from the position, kept a metre inside the lines.
    // The restart point of the pitch is written and the out-of-play delay started (penalty or foul time).
    void OnFoul(ZrPlayerEntity* fouling, const ZrVec3& position);
    const ZrVec3& GetFoulPosition() const { return m_kFoulPosition; }

    // The side DecideWinner named at the final whistle; NO_WINNER before it.
    u32 GetWinner() const { return m_uWinner; }

    //--- offside at the last pass (the players' acting tasks and the referee's signal come with their tasks)
    // In state 4: the team's players on the pitch but the passer standing more than 0.5 m offside (the team's
    // margin), each with his position kept 2.5 m inside the lines. The lists are emptied first.
    void RecordOffsidePositions(ZrTeamComponent* team, const ZrPlayerEntity* passer);
    // In state 4 after no throw-in, outside reduced mode: the first recorded player within 3.3 m of a ball below the
    // heading limit and further than 2.5 m from it plays it offside (none after a shot): he and his position are
    // kept and his tasks told, which stops play (12).
    bool IsOffsideCommitted();
    // Both lists emptied and the offside out-of-play delay started.
    void CallOffside();
    // The first recorded position, in state 4 after no throw-in.
    bool GetFirstOffsidePosition(ZrVec3& out) const;
    void ClearOffside();
    u32 GetOffsideRecordCount() const { return u32(m_kOffsidePlayers.size()); }
    ZrPlayerEntity* GetOffsidePlayer() const { return m_kOffsidePlayer.Get(); }
    const ZrVec3& GetOffsidePosition() const { return m_kOffsidePosition; }

    // The match action kinds the officials log: a period's end, and the result once the final whistle has gone.
    static constexpr u32 ACTION_PERIOD_END = 42;
    static constexpr u32 ACTION_MATCH_RESULT = 43;
    // The second period of extra time over, the log's end of the match proper (a shoot-out or the result follows);
    // the log marks its shoot-out from it.
    static constexpr u32 ACTION_EXTRA_TIME_END = 44;
    // A shoot-out kick stopped on the pitch, or the miss that decided it.
    static constexpr u32 ACTION_SHOOT_OUT_KICK = 45;
    // Logs the action for the player at the match clock and the ball's place with the level's match action
    // manager; false without one (or when it refuses the action).
    bool LogMatchAction(u32 kind, ZrPlayerEntity* player) const;

private:
    ZrMatchActivity* Match() const;
    // What the officials do in the match state, every update with a ball: the restarts after their delays, the
    // period ends into the break, the final whistle's winner and report, the shoot-out's kicks.
    void HandleState(ZrMatchActivity& match, ZrBallEntity& ball);
    // In play: a ball (or its owner) beyond the lines grown by 0.18 m is out; the ball-out position goes into the
    // pitch record, the owner's (else the last toucher's) decision names the next state, the ball is freed and the
    // new state's out-of-play delay starts.
    void HandleBallInPlay(ZrMatchActivity& match, ZrBallEntity& ball);
    // The owner lets the ball go (his tasks stop with the players' decisions).
    static void StopOwner(ZrBallEntity& ball);
    // As StopOwner, unless the owner is his team's restart taker.
    static void StopOwnerUnlessTaker(ZrMatchActivity& match, ZrBallEntity& ball);
    // Once the out-of-play delay is over: the next state, with a new delay when it is positive.
    bool AfterDelay(ZrMatchActivity& match, u32 next, f32 delay);
    // After a judged kick: the end when the shoot-out is decided, else the next kick prepared.
    void NextShootOutKick(ZrMatchActivity& match);
    // State 41: the kick stopped on the pitch, or gone out (a goal or a miss by the kicker's ball-out decision).
    void JudgeShootOutKick(ZrMatchActivity& match, ZrBallEntity& ball);
    // The event goes out once (parameter 0); a refused post is warned about.
    // The task is one of the states.
    static bool IsTask(const ZrFsmStateBase* task, std::initializer_list<u32> states);
    void PostOnce(bool& posted, const ZrEventId& event);
    // Ends the period that the clock and added time have reached; false while play does not allow it.
    bool EndPeriod(ZrMatchActivity& match);
    // Added time to 0, the clock stopped, both teams change ends, the next period.
    void EndPeriodCommon(ZrMatchActivity& match);
    // Every two minutes of running clock both sides spend the energy of the minutes since the last update.
    void UpdateEnergy(ZrMatchActivity& match);
    // At a break or the match's end, outside a reduced match.
    void RecoverTeamsEnergy(ZrMatchActivity& match, bool matchEnd);
    void ClampAddedTime(ZrMatchActivity& match) const;

    bool m_bClockRunning = false;
    bool m_bShootOutDecided = false;
    u32 m_uShootOutRounds = 0;
    // False while the first team is to kick.
    bool m_bSecondKickersTurn = false;
    bool m_bGoalLatch = false;
    u32 m_uWinner = NO_WINNER;
    bool m_bReportPosted = false;
    bool m_bShootOutPosted = false;
    ZrRefPtr<ZrPlayerEntity> m_kLastScorer;
    ZrRefPtr<ZrPlayerEntity> m_kRestartTaker;
    ZrRefPtr<ZrPlayerEntity> m_kFoulingPlayer;
    ZrVec3 m_kFoulPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kOffsidePlayers;
    std::vector<ZrVec3> m_kOffsidePositions;
    ZrTeamComponent* m_pOffsideTeam = nullptr;
    ZrRefPtr<ZrPlayerEntity> m_kOffsidePlayer;
    ZrVec3 m_kOffsidePosition = ZrVec3(0.0f, 0.0f, 0.0f);
    f32 m_fNow = 0.0f;
    // The clock at the last period check: the watch is looked at when the clock passes its mark.
    f32 m_fCheckedClock = 0.0f;
    // The clock at the players' last energy update.
    f32 m_fLastEnergyClock = 0.0f;
    u32 m_uClockChecks = 0;
    bool m_bOutOfPlayDelay = false;
    f32 m_fOutOfPlayDeadline;
    bool m_bEndDelayElapsed = false;
    bool m_bEndDelay = false;
    f32 m_fEndDelayDeadline;
    bool m_bEndOfPeriodPause = false;
    f32 m_fEndOfPeriodPauseDeadline = 0.0f;
    bool m_bReportDelay = false;
    f32 m_fReportDeadline;
    bool m_bShootOutInterface = false;
    f32 m_fShootOutInterfaceDeadline;
    bool m_bNextKick = false;
    f32 m_fNextKickDeadline;
};
