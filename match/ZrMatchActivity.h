// ZrMatchActivity: the activity of a 3D match, attached to the stadium level: its state code and the one before, the
// period and clock, the two teams' scores and the flags the match screen reads. Joining a level it creates and links
// its teams and officials; InitializeMatch gives it its pitch, ends and ball; the match managers add the players.
// The states keep the rule of allowed changes.
#pragma once

#include "core/ZrCrtRand.h"
#include "core/ZrLabel.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrSoccerActivity.h"

#include <vector>

class ZrAssistRefTaskComponent;
class ZrEntity;
class ZrForthOffTaskComponent;
class ZrRefTaskComponent;
class ZrLevel;
class ZrOfficialsComponent;
class ZrPhysicsContactPair;
class ZrPhysicsScene;
class ZrTeamComponent;

class ZrMatchActivity : public ZrSoccerActivity
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // State codes the screens name.
    enum EStateCode : u32
    {
        STATE_NOT_BEGUN = 0,
        STATE_SPECIAL_RESTART_8 = 8,
        STATE_SPECIAL_RESTART_9 = 9,
        STATE_SUBSTITUTION = 21,
        STATE_SPECIAL_RESTART_23 = 23,
        STATE_HALF_TIME_BREAK = 34,
        STATE_SHOOTOUT = 37,
        STATE_AFTER_SHOOTOUT_INTERFACE = 38,
        STATE_ENDED = 42,
        STATE_END_OF_PERIOD_STOP = 43,
        STATE_MATCH_OVER = 44,
    };
    // Periods: halves, halves of extra time, the shoot-out.
    static constexpr u32 PERIOD_SHOOTOUT = 4;

    struct Team
    {
        u32 m_uScore = 0;
        u32 m_uShootoutGoals = 0;
        bool m_bUser = false;
        // In team order; empty until the match's agents put the players on the pitch.
        std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    };

    ZrMatchActivity();
    // Off the physics scene's contact delegates.
    ~ZrMatchActivity() override;

    //--- set-up, in the match managers' order
    // The base's attach, then Activate.
    bool OnLevelAttach() override;
    // Bench seats reset; team 0, team 1 and the officials created and attached (those already attached are kept),
    // the teams each other's opponents, their counters cleared. False at the first failure.
    bool Activate();
    // The pitch (false when the pitch utility has no such record), the reduced mode, the ends (team 0 defends the
    // pitch's side-0 goal with the side flag set), and the ball: made with a scene object, attached at the free
    // ball's priority and put on the centre spot at its radius' height. A ball already made is kept and moved. When
    // the ball has a physics actor in a scene, the activity keeps that scene and takes its contact reports
    // (OnContact), the ball's sounds included.
    bool InitializeMatch(ZrLabel8 pitchId, bool reducedMode, bool competition);
    // The scene whose contact reports the activity takes; null without a physical ball.
    ZrPhysicsScene* GetPhysicsScene() const { return m_spPhysicsScene.Get(); }
    // Off the scene's reports (the ball's sounds back to the ball).
    void ReleasePhysicsScene();

    //--- contacts of the ball's scene
    // One reported pair; nothing in state 0 or while a replay plays. A player's body touching the ball (the start of
    // the touch) deflects it unless he holds it or touched it last; a touch of the ball with any other body goes to
    // the ball's sounds; a player's body touching a body tagged "GoalBody" is pushed out of it.
    void OnContact(const ZrPhysicsContactPair& pair);
    // A loose ball off the player's body, at the pair's deepest point: skipped while it is owned or its shot flag is
    // set, for a keeper just after a keeper deflection (0.15 s), for a player without a team or animation, the
    // restart taker, a player tackling, dribbling or falling or whose task lets the ball go, before 0.05 s after the
    // kick, and as the collision settings say. Otherwise the ball leaves from the point mirrored about the normal at
    // the power fraction of its speed (of the minimum speed for a ball at rest); a player whose AI does not agree
    // lets it pass. The deflecting player's tasks are told (the two codes below). True when it was deflected.
    static constexpr u32 NOTIFY_KEEPER_DEFLECTION = 16;
    static constexpr u32 NOTIFY_PLAYER_DEFLECTION = 20;
    bool Deflect(ZrPlayerEntity& player, ZrBallEntity& ball, const ZrPhysicsContactPair& pair);
    // The player moved along the pair's normal (turned towards him) by the depth of its deepest point; false without
    // a point.
    bool PushOutOfGoal(ZrPlayerEntity& player, const ZrPhysicsContactPair& pair);
    // The kick that deflections hand their target, spin and two parameters to: the ball leaves towards the target,
    // reaching it after a second. The last call's arguments are kept.
    struct TrajectoryKick
    {
        ZrVec3 m_kTarget = ZrVec3(0.0f, 0.0f, 0.0f);
        ZrVec3 m_kSpin = ZrVec3(0.0f, 0.0f, 0.0f);
        f32 m_fFirst = 0.0f;
        f32 m_fSecond = 0.0f;
        bool m_bShot = false;
        bool m_bKeeper = false;
        u32 m_uCount = 0;
    };
    bool KickBallWithTrajectory(ZrBallEntity& ball, const ZrVec3& target, const ZrVec3& spin, f32 first, f32 second,
                                bool isShot, bool keeperDeflection);
    const TrajectoryKick& GetLastTrajectoryKick() const { return m_kLastKick; }
    // Attached at the player's priority plus the index; false when the activity refuses him.
    bool AttachPlayer(ZrPlayerEntity* player, u32 index);
    // Into the side's team order (once), his team told; false for a null player.
    bool AddPlayerToTeam(ZrPlayerEntity* player, u32 side);
    // The restart states' reset (1, 2, 8, 9, 21, 23 to 29 and 39; the kick-off states clear the restart takers):
    // the ball to the restart point, the teams repositioned.
    void ResetForRestart();
    // A free ball is put on the restart point of the state, when the state has one.
    void PlaceBallAtRestartPoint();
    // Both sides take their places, the side in possession first.
    void ResetTeams();
    void ReleaseKickOffHold() { m_bStartHold = false; }
    // Unless reduced, the officials' clock starts at its period's start.
    void StartPeriodClock();
    ZrOfficialsComponent* GetOfficials() const;
    // The referee, the two assistants and the fourth official on the pitch (older ones replaced); none in reduced
    // mode.
    void SetOfficials(ZrEntity* referee, ZrEntity* firstAssistant, ZrEntity* secondAssistant, ZrEntity* fourth);
    ZrEntity* GetReferee() const { return m_kReferee.Get(); }
    ZrEntity* GetFourthOfficial() const { return m_kFourthOfficial.Get(); }
    ZrEntity* GetAssistant(u32 index) const { return index < 2 ? m_akAssistants[index].Get() : nullptr; }
    // The fourth official's tasks; null without him.
    ZrForthOffTaskComponent* GetFourthOfficialTasks() const;
    // The referee's tasks; null without him or in reduced mode.
    ZrRefTaskComponent* GetRefereeTasks() const;
    // The first (0) or second (1) assistant's tasks; null without him or in reduced mode. The first covers the
    // half beyond the centre (larger x) along touch line B, the second the other.
    ZrAssistRefTaskComponent* GetAssistantTasks(u32 index) const;
    // The assistant on the ball's touch-line side (the first while the ball's y is below the centre's) and the one
    // at the ball's end (the first while its x is above the centre's); null as GetAssistantTasks.
    ZrAssistRefTaskComponent* GetAssistantOnBallsTouchLine() const;
    ZrAssistRefTaskComponent* GetAssistantAtBallsEnd() const;
    // False without referee; else his task is "show card".
    bool IsRefereeShowingCard() const;
    // Marks the tactical editor as wanted; the referee's tasks open it once he is free. False without them.
    bool RequestTacticalEditor();
    // True without referee tasks; else the referee is in his default task.
    bool IsRefereeReady() const;
    // The referee and assistants at their places (with their tasks), the fourth official back at his.
    void ResetOfficials();
    // Team 0 when its set-piece takers come from the user's settings, else team 1; and the other one.
    ZrTeamComponent* GetUserTeam() const;
    ZrTeamComponent* GetOtherTeam() const;

    //--- substitutions, through the fourth official (false and nothing without him)
    bool IsSubstitutionPending() const;
    bool IsSubstitutionInProgress() const;
    void SetSubstitutionsOnHold(bool hold);
    bool AreSubstitutionsOnHold() const;
    void RequestRoleChange(ZrPlayerEntity* player);
    bool RequestSubstitution(ZrPlayerEntity* incoming, ZrPlayerEntity* outgoing);
    bool RequestSubstituteIn(ZrPlayerEntity* player);
    bool RequestSubstituteOut(ZrPlayerEntity* player);
    bool IsOutgoingSubstitute(const ZrPlayerEntity* player) const;
    bool IsIncomingSubstitute(const ZrPlayerEntity* player) const;
    // The stadium's places: the entrance is the local translation of the level's "StadiumEntrancePosition" (else
    // (51, 0, 0)); seat i of each team is where the node "D_Bip01_Ground<i+1>" of its bench ("TrainingBench 01" for
    // team 0, "TrainingBench 02" for team 1) stands in the world (the origin without the bench or node). A bench is
    // looked for among the activity's entities, then among the level's objects, where the stadium documents put
    // it. Every seat is freed.
    void InitStadiumPositions();
    // Where people enter the pitch; (51, 0, 0) until the stadium says.
    const ZrVec3& GetStadiumEntrancePosition() const { return m_kStadiumEntrance; }
    void SetStadiumEntrancePosition(const ZrVec3& position) { m_kStadiumEntrance = position; }

    // The first match activity among the level's live activities; null when it has none.
    static ZrMatchActivity* FindInLevel(ZrLevel* level);

    u32 GetMatchState() const { return m_uStateCode; }
    u32 GetPreviousState() const { return m_uPreviousStateCode; }
    // The change is made whatever the rule says; a change the rule refuses is warned about first. The previous
    // state becomes the current one.
    void SetMatchState(u32 code);
    // The players' own change of the state: from 8, 9, 12, 17, 42 or 44 a warning first; then as SetMatchState
    // (its rule's warning too), so the change is made all the same and the old code becomes the previous one.
    void ChangeMatchStateChecked(u32 code);
    // The state a substitution stoppage (21) returns to; written back without the rule and without touching the
    // previous state.
    u32 GetSavedState() const { return m_uSavedState; }
    void SetSavedState(u32 state) { m_uSavedState = state; }
    void RestoreSavedState() { m_uStateCode = m_uSavedState; }
    // Where the ball is put for the restart of the state (the saved state's in 21) on "BigPitch": false with no
    // point (4, 19, 32, 37; a penalty without a side), and with a level-3 line for a state without a restart.
    bool GetOutOfPlayRestartPoint(ZrVec3& out) const;
    bool IsMatchInProgress() const { return m_uStateCode >= 4 && m_uStateCode <= 33; }
    bool IsPenaltyShootOut() const { return m_uStateCode >= 37 && m_uStateCode <= 41; }
    // Whether the user may open the tactical editor now: from the first kick-off (1) through the end of extra time
    // (36), the half-time breaks included; never before, in the shoot-out or once the match ended.
    bool CanOpenTacticalEditor() const
    {
        return m_uStateCode >= 1 && m_uStateCode < STATE_SHOOTOUT && m_uPeriod != PERIOD_SHOOTOUT;
    }
    // True on any pitch but "BigPitch" (a small pitch).
    bool HasPitch() const;
    // The rule of changes: from 8 only to 1, 23 or 37; from 9 to 23 or 1; from 17 to 14, 15 or 16; from 12 to 26
    // or 42; from 42 to 44; none from 44.
    static bool IsAllowedChange(u32 from, u32 to);

    u32 GetPeriod() const { return m_uPeriod; }
    void SetPeriod(u32 period) { m_uPeriod = period; }
    // The match clock in seconds; its whole seconds, truncated.
    f32 GetMatchClock() const { return m_fMatchClock; }
    void SetMatchClock(f32 seconds) { m_fMatchClock = seconds; }
    u32 GetMatchTime() const { return m_fMatchClock > 0.0f ? u32(m_fMatchClock) : 0u; }
    void SetMatchTime(u32 seconds) { m_fMatchClock = f32(seconds); }

    //--- the benches: ten seats a team, the free ones in a shuffled order
    static constexpr u32 BENCH_SEAT_COUNT = 10;
    // Every seat free, each team's free list shuffled by the activity's own runtime sequence.
    void ResetBenchSeats();
    void SetBenchSeatTaken(u32 seat, bool firstTeam, bool taken);
    // The first free seat and its place, without taking it; -1 when every seat is taken.
    i32 GetFreeBenchSeat(bool firstTeam, ZrVec3* position) const;
    // True for an index of 10 or more.
    bool IsBenchSeatFree(u32 seat, bool firstTeam) const;
    void SetBenchSeatPosition(u32 seat, bool firstTeam, const ZrVec3& position);

    Team& GetTeam(u32 side) { return m_akTeams[side & 1]; }
    const Team& GetTeam(u32 side) const { return m_akTeams[side & 1]; }
    void ResetScores();
    // Null until the match's agents put the ball on the pitch.
    ZrBallEntity* GetBall() const { return m_kBall.Get(); }
    void SetBall(ZrBallEntity* ball) { m_kBall = ball; }
    // The pitch record the match is played on ("BigPitch" until set). Setting it reads whether the record is
    // rotated (its rotation differs from 0 by at least 2^-23: the length then runs along y).
    ZrLabel8 GetPitchId() const { return m_kPitchId; }
    void SetPitchId(ZrLabel8 id);
    bool IsPitchRotated() const { return m_bPitchRotated; }
    // A reduced match (training) runs without officials.
    bool IsReducedMode() const { return m_bReducedMode; }
    void SetReducedMode(bool reduced) { m_bReducedMode = reduced; }
    // The side awarded a placed restart (states 24 to 29) names its taker and has everybody placed for it, so the
    // taker's own task strikes it; a test's stand-in for the players' decisions that takes restarts itself turns
    // this off.
    bool AreRestartsCalledByTeams() const { return m_bTeamsCallRestarts; }
    void SetTeamsCallRestarts(bool on) { m_bTeamsCallRestarts = on; }
    // The team component of side 0 or 1 among the activity's components; null before the teams are set up.
    ZrTeamComponent* GetTeamComponent(u32 side) const;
    // Reduced: both teams are ready. Otherwise also the kick-off hold is released and the officials' out-of-play
    // delay is over.
    bool IsTeamsReadyForKickOff() const;

    //--- match events reported by player code; in reduced mode (no officials) they do nothing and answer true
    // Unless the officials are in the period's last minute, the seconds join the added time.
    bool AddInjuryTime(u32 seconds);
    // Added time for a goal; the officials' last scorer becomes the player.
    bool RegisterGoal(ZrPlayerEntity* scorer);
    // Added time for a foul; the officials turn it into a free kick or a penalty from the position of the tackle.
    bool RegisterFoul(ZrPlayerEntity* fouling, const ZrVec3& tacklePosition);
    // Added time for a card, which the referee's tasks show (kind 1 a yellow card, any other a red one); they keep
    // the state and bring it back once the card is shown.
    bool RegisterCard(ZrPlayerEntity* player, u32 cardKind);
    // The players the event cameras show: the celebrating player is the officials' last scorer, the booked player
    // the last one a card was registered for (null before any).
    ZrPlayerEntity* GetCelebrationPlayer() const;
    ZrPlayerEntity* GetBookedPlayer() const { return m_kBookedPlayer.Get(); }
    // The referee's indirect free kick for the player caught offside; the assistant at the ball's end raises his
    // flag for him.
    bool SignalOffside(ZrPlayerEntity* player, const ZrVec3& position);
    // The referee's direct free kick at the position; the assistant on the ball's touch line shows the foul. A
    // penalty first requests the set-piece cue.
    bool SignalDirectFreeKick(const ZrVec3& position);
    bool SignalPenalty(const ZrVec3& position);
    // The referee awards the goal; the assistant on the ball's touch line signals it.
    bool SignalGoal(const ZrVec3& position);
    // The assistant at the ball's end signals the goal kick or the corner (a corner first requests the cue).
    bool SignalGoalKick(const ZrVec3& position);
    bool SignalCorner(const ZrVec3& position);
    // The assistant on the ball's touch line signals the throw-in.
    bool SignalThrowIn(const ZrVec3& position);
    // Both assistants lower their flags.
    void LowerAssistantFlags();
    void ShowPossession();
    // The referee blows his whistle unless the whistle block is set.
    void BlowWhistle();
    void SetWhistleBlocked(bool blocked) { m_bWhistleBlocked = blocked; }
    bool IsWhistleBlocked() const { return m_bWhistleBlocked; }
    // Unless a throw-in is to be taken (29): the officials record the team's players standing offside at the pass.
    void RecordOffsidePositions(ZrPlayerEntity* passer, ZrTeamComponent* team);
    // False in reduced mode; else the officials' first recorded offside position.
    bool GetOffsidePosition(ZrVec3& out) const;
    // Added time for a substitution, the restart delay, and the stoppage over: the fourth official ends it (with the
    // saved state back), or without him the saved state comes back.
    bool RegisterSubstitutionDone();
    // The officials' restart taker.
    bool SetRestartTaker(ZrPlayerEntity* player);

    // Kick-off reset: the bench seats free, code 0 (by the rule), the ball on the kick-off point, the restart
    // takers cleared and the teams in their places.
    void ResetForKickOff();
    // Extra time and the two legs the rules of the calendar match give.
    void SetExtraTimeRules(bool extraTime, u32 firstLegHome, u32 firstLegAway, u32 legs);

    //--- the set-piece cue: a countdown of updates that corners, penalties and the players' decisions start
    // Unless reduced or a cue is still far from its end (60 updates or more left): 240 updates and a request.
    void RequestCue();
    // The match screen completes a cue: the steps back to 0 and a request; always false.
    bool StartCue();
    u32 GetCueSteps() const { return m_uCueSteps; }
    u32 GetCueCountdown() const { return m_uCueCountdown; }
    bool IsCueRequested() const { return m_bCueRequest; }
    // Set by the first update after a request; nothing reads it yet.
    bool IsCueArmed() const { return m_bCueArmed; }
    // After the entities' update: the cue counts down and a request arms it.
    void PostUpdateEntities(ZrUpdateContext& context) override;

    // Set once the match has started: the sides analyse the play only while it is set.
    void SetMatchRunning(bool running) { m_bMatchRunning = running; }
    bool IsMatchRunning() const { return m_bMatchRunning; }

    bool m_bReady = false;
    bool m_bStartHold = true;
    bool m_bBreak = false;
    // The user may change tactics in the break that this stop opens.
    bool m_bTacticsBreak = false;
    bool m_bBallInPlay = false;
    bool m_bHasBall = false;
    u32 m_uShootoutKicks = 0;
    u32 m_uKickingSide = 0;
    u32 m_uAddedSeconds = 0;
    bool m_bAddedTime = false;
    u32 m_uQueuedCameraChanges = 0;
    bool m_bExtraTime = false;
    u32 m_uFirstLegHome = 0;
    u32 m_uFirstLegAway = 0;
    u32 m_uLegs = 1;

private:
    // The officials that match events reach: none in reduced mode.
    ZrOfficialsComponent* EventOfficials() const;
    // The scene's contact delegate.
    static void OnSceneContact(void* object, void* scene, void* record);

    struct BenchSeat
    {
        bool m_bTaken = false;
        ZrVec3 m_kPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    };

    u32 m_uSavedState = STATE_NOT_BEGUN;
    u32 m_uStateCode = STATE_NOT_BEGUN;
    u32 m_uPreviousStateCode = STATE_NOT_BEGUN;
    u32 m_uPeriod = 0;
    f32 m_fMatchClock = 0.0f;
    BenchSeat m_akBenchSeats[2][BENCH_SEAT_COUNT];
    std::vector<u32> m_akFreeSeats[2];
    // Seeded from the match's generator at the first reset, so a match that never seats anyone draws nothing.
    ZrCrtRand m_kSeatShuffle;
    bool m_bSeatShuffleSeeded = false;
    Team m_akTeams[2];
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerEntity> m_kBookedPlayer;
    ZrRefPtr<ZrEntity> m_kReferee;
    ZrRefPtr<ZrEntity> m_akAssistants[2];
    ZrRefPtr<ZrEntity> m_kFourthOfficial;
    ZrLabel8 m_kPitchId = ZrLabel8("BigPitch");
    bool m_bPitchRotated = false;
    ZrVec3 m_kStadiumEntrance = ZrVec3(51.0f, 0.0f, 0.0f);
    bool m_bReducedMode = false;
    bool m_bTeamsCallRestarts = true;
    bool m_bMatchRunning = false;
    u32 m_uCueSteps = 0;
    u32 m_uCueCountdown = 0;
    bool m_bCueRequest = false;
    bool m_bCueArmed = false;
    bool m_bWhistleBlocked = false;
    ZrRefPtr<ZrPhysicsScene> m_spPhysicsScene;
    TrajectoryKick m_kLastKick;
};
