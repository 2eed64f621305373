// ZrTeamComponent: one side of a match: which side it is, its squad's line-up as starting and bench players, the
// role of each formation slot, its opponent, its ends of the pitch with the side flag, the possession flag, the
// receiver, restart taker and set-piece takers, and the shape flags and places player code reads. The players on the
// pitch, the choice of takers and the analysis that fills the places grow here with the match's agents.
#pragma once

#include "data/ZrFormationData.h"
#include "data/ZrMatchSetup.h"
#include "data/ZrMatchTypes.h"
#include "data/ZrSquadData.h"
#include "core/ZrUpdateRateGate.h"
#include "core/ZrVec3.h"
#include "scene/ZrComponent.h"

#include <vector>

class ZrBallEntity;
class ZrComponentsTarget;
class ZrEventMessage;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrUpdateContext;

class ZrTeamComponent : public ZrActivityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The role of a slot that holds a substitute.
    static constexpr u32 ROLE_SUBSTITUTE = ZrMatchTypes::SUB;
    // Starting players are the first line-up entries, the rest sit on the bench.
    static constexpr u32 STARTING_COUNT = 11;

    explicit ZrTeamComponent(u32 side = 0);
    ~ZrTeamComponent() override;

    // The team of the side (0 home, 1 away) among the activity's components; null when it has none.
    static ZrTeamComponent* FindInActivity(const ZrComponentsTarget* activity, u32 side);
    // The match activity the team belongs to; null when it has none. Kept from the attachment: the analysis asks
    // for it for every player it looks at.
    ZrMatchActivity* Match() const;
    bool OnTargetAttach() override;
    bool OnTargetDetach(bool bulk) override;

    u32 GetSide() const { return m_uSide; }
    // Takes the side's squad and formation; starting players from the first 11 line-up entries, bench players from
    // the rest, and one slot per entry with its role.
    void SetSquad(const ZrMatchSetup::Side& side);
    // The side's formation and line-up read again from its squad's current formation, then taken as SetSquad does;
    // false (nothing changed) when the squad or its formation is missing.
    bool RefreshFormation(ZrMatchSetup& setup);
    // The user's confirmed tactical changes (heard for the user's squad only, from SetSquad on; nothing in reduced
    // mode): the default formation, each player's new place from it, last to first. A player leaving the pitch (new
    // role 15) or joining it (old role 15) goes through the fourth official, his new place pending (leaving: line 5);
    // a goalkeeper's change waits for a stoppage as a role change; any other change is applied at once. The takers
    // are chosen again unless the match is in state 43. Every player who has left the match (line 5 or 6) gets the
    // agent's timed mode request of 0.1 s.
    void ApplyTacticalChanges();
    bool IsHearingTacticalChanges() const { return m_bTacticalSubscribed; }
    // A red card (heard from attach to detach; the event's data is the sent-off player): for the user's squad only,
    // each special role of its formation (the ten set-piece takers and the captain) whose position names the
    // sent-off player is cleared, then the takers are chosen again with the formation's choices applied.
    void HandleRedCard(const void* sentOff);
    bool IsHearingRedCards() const { return m_bRedCardSubscribed; }

    const ZrSquadData& GetSquad() const { return m_kSquad; }
    const ZrFormationData& GetFormation() const { return m_kFormation; }
    u32 GetSlotCount() const { return u32(m_aSlotRoles.size()); }
    // ZrMatchTypes::PlayerPosition of the slot; ROLE_SUBSTITUTE beyond the slots.
    u32 GetSlotRole(u32 slot) const { return slot < m_aSlotRoles.size() ? m_aSlotRoles[slot] : ROLE_SUBSTITUTE; }
    // The Players record the line-up names at that index; 0 beyond the list.
    u32 GetStartingId(u32 index) const { return index < m_aStartingIds.size() ? m_aStartingIds[index] : 0; }
    u32 GetBenchId(u32 index) const { return index < m_aBenchIds.size() ? m_aBenchIds[index] : 0; }
    u32 GetStartingCount() const { return u32(m_aStartingIds.size()); }
    u32 GetBenchCount() const { return u32(m_aBenchIds.size()); }

    // The fourteen set-piece slots, in member order.
    enum ESetPieceSlot : u32
    {
        TAKER_KICK_OFF = 0,
        TAKER_KICK_OFF_PARTNER,
        TAKER_RIGHT_DEFENSIVE_THROW_IN,
        TAKER_LEFT_DEFENSIVE_THROW_IN,
        TAKER_RIGHT_ATTACKING_THROW_IN,
        TAKER_LEFT_ATTACKING_THROW_IN,
        TAKER_RIGHT_CORNER,
        TAKER_LEFT_CORNER,
        TAKER_CENTRAL_FREE_KICK,
        TAKER_LEFT_FREE_KICK,
        TAKER_RIGHT_FREE_KICK,
        TAKER_FREE_KICK_PARTNER,
        TAKER_PENALTY,
        TAKER_GOALKEEPER_KICKER,
        TAKER_COUNT,
    };
    // The places the line analysis finds, in member order.
    enum ELineResult : u32
    {
        LINE_FORWARD_RUNNER = 0,
        LINE_DEEP_RUNNER,
        LINE_MOST_ADVANCED,
        LINE_HOLDING_MIDFIELDER,
        LINE_SECOND_LAST_DEFENDER,
        LINE_SECOND_STRIKER,
        LINE_RESULT_COUNT,
    };

    //--- the other side
    ZrTeamComponent* GetOpponent() const { return m_pOpponent; }
    void SetOpponent(ZrTeamComponent* opponent) { m_pOpponent = opponent; }

    //--- ends and possession
    // Stores the goals, the direction and the side flag; this side holds the possession flag when the side flag is
    // set, the opponent when it is clear, and the side without it loses its receiver.
    void SetupEnds(const ZrVec3& attackedGoal, const ZrVec3& ownGoal, const ZrVec3& attackDirection, bool sideFlag);
    // The goals swapped, the direction and the side flag negated, the possession flag given as SetupEnds gives it.
    void SwapEnds();
    const ZrVec3& GetAttackedGoal() const { return m_kAttackedGoal; }
    const ZrVec3& GetOwnGoal() const { return m_kOwnGoal; }
    const ZrVec3& GetAttackDirection() const { return m_kAttackDirection; }
    // True while the side attacks towards the pitch's side-1 goal line.
    bool GetSideFlag() const { return m_bSideFlag; }
    bool IsInPossession() const { return m_bInPossession; }
    // Player code moves possession between the sides.
    void SetInPossession(bool inPossession) { m_bInPossession = inPossession; }

    //--- what the duels read of the side's state (least form: kept as set, until the analysis works them out)
    f32 GetDangerValue() const { return m_fDangerValue; }
    void SetDangerValue(f32 value) { m_fDangerValue = value; }
    bool IsInMomentum() const { return m_bInMomentum; }
    void SetInMomentum(bool on) { m_bInMomentum = on; }
    // The instructions' tackling style: 0 light, 1 normal, 2 hard.
    u32 GetTacklingStyle() const { return m_uTacklingStyle; }
    void SetTacklingStyle(u32 style) { m_uTacklingStyle = style; }
    // The side's phase of play, the value the duels' cards read (they need 8 or more): a referee books only a side
    // that fouls while defending in open play.
    enum EPlayPhase : u32
    {
        PHASE_NO_PLAY = 0,
        PHASE_ATTACKING = 4,
        PHASE_DEFENDING = 8,
    };
    u32 GetPhaseValue() const { return m_uPhaseValue; }
    void SetPhaseValue(u32 value) { m_uPhaseValue = value; }
    bool IsPhaseBelowEight() const { return m_uPhaseValue < PHASE_DEFENDING; }
    // The phase from the match state (4, open play) and the possession flag; no play without a match. Each update.
    void UpdatePhaseValue();

    //--- named players (not owned; null when none)
    // The receiver is the side's designated player (the one the ball is meant for).
    ZrPlayerEntity* GetReceiver() const { return m_pReceiver; }
    void SetReceiver(ZrPlayerEntity* player) { m_pReceiver = player; }
    // The player the side's play turns around (the one who last made himself the point of the attack).
    ZrPlayerEntity* GetFocusPlayer() const { return m_pFocusPlayer; }
    void SetFocusPlayer(ZrPlayerEntity* player) { m_pFocusPlayer = player; }
    // The player who made the side's latest pass (set when a pass leaves him); null before one.
    ZrPlayerEntity* GetLastPasser() const { return m_pLastPasser; }
    void SetLastPasser(ZrPlayerEntity* player) { m_pLastPasser = player; }
    ZrPlayerEntity* GetRestartTaker() const { return m_pRestartTaker; }
    void SetRestartTaker(ZrPlayerEntity* player) { m_pRestartTaker = player; }
    ZrPlayerEntity* GetSetPieceTaker(ESetPieceSlot slot) const
    {
        return slot < TAKER_COUNT ? m_apSetPieceTakers[slot] : nullptr;
    }
    void SetSetPieceTaker(ESetPieceSlot slot, ZrPlayerEntity* player)
    {
        if (slot < TAKER_COUNT)
            m_apSetPieceTakers[slot] = player;
    }
    ZrPlayerEntity* GetKickOffTaker() const { return m_apSetPieceTakers[TAKER_KICK_OFF]; }
    ZrPlayerEntity* GetKickOffReceiver() const { return m_apSetPieceTakers[TAKER_KICK_OFF_PARTNER]; }
    ZrPlayerEntity* GetLineResult(ELineResult place) const
    {
        return place < LINE_RESULT_COUNT ? m_apLineResults[place] : nullptr;
    }
    void SetLineResult(ELineResult place, ZrPlayerEntity* player)
    {
        if (place < LINE_RESULT_COUNT)
            m_apLineResults[place] = player;
    }

    //--- the players and the count of the match (the players and goals are the match activity's side records)
    u32 GetPlayerCount() const;
    // Null beyond the list.
    ZrPlayerEntity* GetPlayer(u32 index) const;
    // Goals, shoot-out goals, the counters and the possession ticks back to 0.
    void ResetMatchCounters();
    // A goal given to this side: a shoot-out goal when the match's previous state is a shoot-out state (37 to 41).
    void CountGoal();
    u32 GetGoals() const;
    u32 GetShootOutGoals() const;
    // Against the opponent's goals of play; shoot-out goals do not count.
    bool IsWinning() const;
    bool IsLosing() const;

    //--- the team information the match manager asks to refresh on its schedule
    void SetRefreshTeamInfo(bool refresh) { m_bRefreshTeamInfo = refresh; }
    bool IsRefreshTeamInfoPending() const { return m_bRefreshTeamInfo; }
    // The match minute of the last refresh performed (in the team's update) and how many were performed.
    u32 GetLastTeamInfoMinute() const { return m_uLastTeamInfoMinute; }
    u32 GetTeamInfoRefreshes() const { return m_uTeamInfoRefreshes; }
    // Performs a pending refresh at the match clock's minute.
    void RefreshTeamInfo();

    //--- the analysis, at most ZR_MATCH_UPDATES_PER_SECOND times a second of update time
    void Update(ZrUpdateContext& context) override;
    // While the match runs: the next player looked at closely and every player on the pitch taking his target; a
    // side without players skips the tick.
    void RunAnalysisTick();
    // Awarded a placed restart (states 24 to 29), the side names its taker by the restart's kind and has both
    // sides placed for it once, when the activity lets the teams call restarts; waiting for a kick-off (state 1)
    // the side to kick off has both sides, the ball and the officials placed once.
    void CallRestart();
    u32 GetAnalysisIndex() const { return m_uAnalysisIndex; }
    bool IsFullCycleDone() const { return m_bFullCycleDone; }
    u32 GetAnalysisTicks() const { return m_uAnalysisTicks; }
    u32 GetPossessionTicks() const { return m_uPossessionTicks; }

    //--- the analysis results (steps of the tick; each may be run alone)
    static constexpr u32 GRID_COLUMNS = 18;
    static constexpr u32 GRID_ROWS = 9;
    // The opponents on the pitch counted per cell along the length and across, each also counted in the cells
    // around his own.
    void BuildOccupancyGrid();
    // First count × 10 + second count; 0 outside the grid.
    i32 GetGridValue(u32 column, u32 row) const;
    // The distances, angles and nearest players of the player at the analysis index, and his zone factor; the
    // index is not advanced.
    void LookAtCurrentPlayer();
    // 1.0 for an index no look has reached.
    f32 GetZoneFactor(u32 index) const { return index < MAX_SLOTS ? m_afZoneFactors[index] : 1.0f; }
    enum ELineMean : u32
    {
        MEAN_DEFENCE = 0,
        MEAN_MIDFIELD,
        MEAN_ATTACK,
        MEAN_LENGTH,
        MEAN_WIDTH,
        MEAN_COUNT,
    };
    // The lines along the length of the outfield players on the pitch; a line of fewer than two leans on the
    // midfield line.
    void ComputeLineMeans();
    f32 GetLineMean(ELineMean mean) const { return mean < MEAN_COUNT ? m_afLineMeans[mean] : 0.0f; }
    // Nearest to the ball, most advanced, second-last and deepest defenders, holding midfielder and the nearest
    // opponents; walks from the last index, only a strictly better value replacing the choice.
    void AnalyseLines();
    ZrPlayerEntity* GetNearestToBall() const { return m_pNearestToBall; }
    f32 GetNearestToBallDistance() const { return m_fNearestToBallDistance; }
    ZrPlayerEntity* GetMostAdvancedPlayer() const { return m_apLineResults[LINE_MOST_ADVANCED]; }
    ZrPlayerEntity* GetSecondLastDefender() const { return m_apLineResults[LINE_SECOND_LAST_DEFENDER]; }
    ZrPlayerEntity* GetHoldingMidfielder() const { return m_apLineResults[LINE_HOLDING_MIDFIELDER]; }
    ZrPlayerEntity* GetDeepestDefender() const { return m_pDeepestDefender; }
    ZrPlayerEntity* GetNearestOpponent() const { return m_pNearestOpponent; }
    f32 GetNearestOpponentDistance() const { return m_fNearestOpponentDistance; }
    ZrPlayerEntity* GetNearestTrailingOpponent() const { return m_pNearestTrailingOpponent; }
    u32 GetActivePlayerCount() const { return m_uActivePlayerCount; }
    // The last line analysis counted fewer than eight on the pitch.
    bool HasFewerThanEightPlayers() const { return m_uActivePlayerCount < 8; }

    //--- the queries player code asks (walks from the last index unless said; "playing" is a line of 0 to 3)
    // The wall of a free kick holds at most this many.
    static constexpr u32 WALL_CAPACITY = 5;
    // Appended in index order, the list not emptied first.
    void GetPlayersOfLine(std::vector<ZrPlayerEntity*>& out, u32 line) const;
    void GetPlayersOnPitch(std::vector<ZrPlayerEntity*>& out) const;
    // The last player of line 0; null without one.
    ZrPlayerEntity* GetGoalkeeper() const;
    u32 CountDefenders() const;
    // Lines 1, 2 and 3 only: the goalkeeper and the players off the pitch are not counted.
    void CountLines(u8& defenders, u8& midfielders, u8& attackers) const;
    // The playing player nearest the point in 3D (goalkeepers too), skipping the excluded one and a falling one;
    // of equal distances the highest index; null when all were skipped.
    ZrPlayerEntity* FindNearestPlayer(const ZrVec3& point, const ZrPlayerEntity* excluded) const;
    // The formation's stored coordinates of the player's position as (x, y, 0); false, the point unchanged, when he
    // holds no position of the formation or it stores none.
    bool GetFormationSpot(const ZrPlayerEntity* player, ZrVec3& out) const;
    // The angle at the player, on the pitch plane, between the way to the opponent and the way to the attacked goal
    // centre (0 when either way has no length).
    f32 GetAngleToGoal(const ZrPlayerEntity& opponent, const ZrPlayerEntity& player) const;
    // The player's attribute as a percentage (85 without player data) times the factor beats one draw of 0 to 99
    // of his tasks' generator (true for a null player or one without tasks).
    static bool SkillCheck(ZrPlayerEntity* player, u32 attribute, f32 factor);
    // The same with the mean of his attributes 0, 8 and 14 (one draw).
    static bool SkillCheckAverage(ZrPlayerEntity* player, f32 factor);
    // The side's race for a loose ball: who can reach it, where, when, and a second measure that breaks ties.
    struct Interceptor
    {
        ZrPlayerEntity* m_pPlayer = nullptr;
        ZrVec3 m_kPoint = ZrVec3(0.0f, 0.0f, 0.0f);
        f32 m_fTime = 0.0f;
        f32 m_fSecond = 0.0f;
    };
    // The analysis writes it with the kicked-ball reactions: the control candidates with an arrival time, earliest
    // first, the squared distance to the point as the second measure; false when empty.
    void SetInterceptors(const std::vector<Interceptor>& list) { m_akInterceptors = list; }
    bool GetInterceptors(std::vector<Interceptor>& out) const
    {
        out = m_akInterceptors;
        return !out.empty();
    }
    // The side lets its goalkeeper take a free ball that is no shot and stays low when he heads its race for it
    // and meets it inside his own box (0.3 m grown).
    bool IsKeeperForLooseBall(const ZrPlayerEntity* keeper) const;
    // 100 times the attribute's normalised value, 85 without player data.
    static f32 GetPlayingAttribute(const ZrPlayerEntity* player, u32 attribute);
    // On the pitch in one of the outfield lines (1 to 3).
    static bool IsOutfieldOnPitch(const ZrPlayerEntity* player);
    // Players of the side other than the excluded one and the defenders whose attacking mood is set.
    u32 CountAttackingMood(const ZrPlayerEntity* excluded) const;
    // The ball's owner whichever side he plays for; with a free ball the receiver while he runs to, clears, shoots,
    // passes, quick-heads, receives or quick-passes it; else null.
    ZrPlayerEntity* GetControllingPlayer() const;
    // The ball has an owner of this team.
    bool IsBallWithTeam() const;
    // A null player matches an empty slot.
    bool IsRestartTaker(const ZrPlayerEntity* player) const { return m_pRestartTaker == player; }
    // True without a taker; with one, while he plays.
    bool IsRestartTakerAvailable() const;
    // In states 15 and 24 only: the player is strictly within ZR_MATCH_TEAM_10YARDSRULE_DISTANCE of the ball.
    bool IsWithinTenYards(const ZrPlayerEntity* player) const;
    // In states 10 and 29 only: within ZR_MATCH_TEAM_THROWINRECEIVER_DISTANCE of the ball.
    bool IsWithinThrowInDistance(const ZrPlayerEntity* player) const;
    // A playing player has role 6 (the sweeper); the shape's flag follows the answer.
    bool HasSweeperOnPitch();
    // Some player's animation plays "SLIDINGTACKLE".
    bool IsAnyPlayerSlidingTackle() const;
    // The player's animation holds the ball ("ball" or "ball_in_hands"), whichever team he plays for.
    static bool IsHoldingBall(const ZrPlayerEntity* player);
    // Every goalkeeper is ready (true without one); the players' readiness comes with their tasks.
    bool AreGoalkeepersReady() const { return true; }
    bool IsCounterAttackOrdered() const { return m_bCounterAttackOrdered; }
    void SetCounterAttackOrdered(bool ordered) { m_bCounterAttackOrdered = ordered; }
    void ClearCounterAttack() { m_bCounterAttackOrdered = false; }

    //--- the user's command executors: each finds the actor and gives his tasks component the order; a command
    // whose actor is missing or whose condition fails does nothing. The ball commands' actor with the receivers'
    // option off: the ball's owner of either side, else the controlling player, else the commanded player while he
    // runs to, quick-passes, quick-heads, receives, clears or shoots the ball; with it on, the commanded player.
    ZrPlayerEntity* FindBallCommandActor(ZrPlayerEntity* commanded) const;
    // The receiver is the target's player; a target without one passes to the point.
    void Pass(ZrPlayerEntity* commanded, ZrPlayerEntity* targetPlayer, const ZrVec3& targetPoint);
    void Shoot(ZrPlayerEntity* commanded);
    void ShootArrow(ZrPlayerEntity* commanded, const ZrVec3& targetPoint);
    void HoldUpBall(ZrPlayerEntity* commanded);
    void AttackGoal(ZrPlayerEntity* commanded);
    // The ball's owner only, whatever the option.
    void Clear(ZrPlayerEntity* commanded);
    // The owner passes to the commanded player; with the option on, the commanded player passes to himself.
    void CallBall(ZrPlayerEntity* commanded, const ZrVec3& commandedPoint);
    // The restart taker plays it.
    void SetPiecePass(ZrPlayerEntity* targetPlayer, const ZrVec3& targetPoint);
    // Only while there is a ball and a controlling player.
    void Tackle(ZrPlayerEntity* commanded);
    //--- always the commanded player
    void Run(ZrPlayerEntity* commanded, const ZrVec3& targetPoint);
    void RunIntoOpponentBox(ZrPlayerEntity* commanded);
    void RunToFurthestForwardPosition(ZrPlayerEntity* commanded);
    void HoldPosition(ZrPlayerEntity* commanded);
    // Only while the ball has an owner.
    void RushOpponentWithBall(ZrPlayerEntity* commanded);
    // Only between players of different teams.
    void Mark(ZrPlayerEntity* marker, ZrPlayerEntity* marked);
    // Only for a player on the bench.
    void SubWarmUp(ZrPlayerEntity* commanded);
    void SubSitDown(ZrPlayerEntity* commanded);
    //--- the whole side
    // Midfielders and attackers in attack or a fake run (not the holding midfielder) run to the opponent's
    // second-last defender's x, central midfielders halfway there; the ordered flag is set in any case.
    void CounterAttack(bool offsideFree);
    // Player decisions' counter-attack: the runs stay onside.
    void OrderCounterAttack() { CounterAttack(false); }
    // Only while the side holds the possession flag: every player not on the bench keeps the ball.
    void KeepPossession();
    // The ball changed hands: every other active player (the spared one excepted) who runs to, receives or waits
    // for the ball leaves that task for his default task.
    void UpdatePossession(const ZrPlayerEntity* spare);
    // Every defender steps up.
    void PlayOffsideTrap();
    // Only while the side is without the possession flag: the players of lines 1 to 3 who mark run back to their
    // line of the dropped-back shape (the line means drop towards the own goal), keeping their y.
    void DefendQuickly();

    //--- the tactical evaluations: judgements over both sides and the ball that keep no state in the team; only the
    // rolls advance the rolled player's draws
    // A player's draw of 0 to 99 below his attribute as a percentage (100 without player data) times the factor;
    // true for a null player or one without tasks (there is nothing to roll).
    static bool RollAttribute(ZrPlayerEntity* player, u32 attribute, f32 factor);
    // The same over the mean of the attributes 0, 8 and 14.
    static bool RollDefending(ZrPlayerEntity* player, f32 factor);
    // The formation's pressing tactic 2 always, 0 never, else while the ball is nearer the own goal line than
    // (100 - its percentage) % of the pitch length.
    bool IsPressingAllowed() const;
    // A playing player other than the excluded one (goalkeepers too) stands, or has his move target, strictly within
    // the distance scaled by the point's zone (a third in zone 0, 0.67 in 1 and 2, 1.5 in 6 and 7) of the point.
    bool IsTeamMateNear(const ZrPlayerEntity* excluded, const ZrVec3& point, f32 distance) const;
    // Whether an opponent (no goalkeeper, none off the pitch) can cut the pass lane from the passer's contact point
    // (else the ball) to the target: nearer the target than the start, nearer the start than the target's distance
    // less 0.33 and within the reach, inside the lane's angle (60 degrees within 1 m of the start, 30 times the
    // scale within 5 m, else 20 times it; the scale shrinks by the passer's zone, 0.5 in the attacked box to 0.95).
    bool IsPassLaneBlocked(const ZrPlayerEntity* passer, const ZrVec3& target, f32 angleScale, f32 reach) const;
    // The team-mate who supports the player from 9 m behind him: a defender under 25 (distance plus the width
    // apart), else a midfielder under 12 (distance plus half the width apart), else the nearest outfield player;
    // null for a goalkeeper, a null player or nobody else.
    ZrPlayerEntity* FindSupportPlayer(const ZrPlayerEntity* player) const;
    // The unsigned angle on the pitch plane at the apex between the ways to a and to b, 0 to pi (0 when either way
    // has no length).
    static f32 AngleAtPoint(const ZrVec3& a, const ZrVec3& b, const ZrVec3& apex);
    // The first opponent on the pitch from the last (outfield only) nearer the point than the ball is, within the
    // reach of the ball and inside the lane from the ball to the point; false when none.
    bool FindOpponentInLane(const ZrVec3& point, f32 factor, f32 reach, f32& outAngle, f32& outDistance,
                            ZrVec3& outPosition) const;
    // The lane to the point from where the player will play the ball (his control estimate, else the ball; the ball
    // for a null player) holds an opponent nearer the point than the source, 0.33 m short of it and within reach.
    bool IsLaneBlocked(ZrPlayerEntity* player, const ZrVec3& point, f32 factor, f32 reach) const;
    // Only without the possession flag: the side's forward runs by role weight, the opponents' places against the
    // ball's zone and their time on the ball, scaled by the mentality and the tackling type, come above 12.5.
    bool ShouldPressBall() const;
    // Only with the possession flag: the forward runs by role weight and the players' distances from the attacked
    // goal line over 100, less 0.8 for each opponent nearer that line than the ball, come above 7.5.
    bool ShouldPushForward() const;
    // Fewer than three outfield team-mates on the pitch (not the ball's owner) stand at least as far forward as the
    // player and strictly nearer the ball.
    bool IsCloseSupporter(const ZrPlayerEntity* player) const;

    //--- who can take control of the ball, where and when (lower scores are better)
    struct ControlCandidate
    {
        ZrPlayerEntity* m_pPlayer = nullptr;
        ZrVec3 m_kPoint = ZrVec3(0.0f, 0.0f, 0.0f);
        f32 m_fTime = 0.0f;
        f32 m_fDistanceSquared = 3.4028235e38f;
        f32 m_fScore = 3.4028235e38f;
        bool m_bReachable = false;
    };
    // The best estimates of the playing players (not the last toucher of a touched free ball), at most
    // ZR_MATCH_TEAM_MAX_CONTROL_PLAYER_COUNT, best first, appended to the list the caller emptied; an estimate not
    // strictly better than the worst of a full list stays out.
    void ComputeControlCandidates(f32 time, std::vector<ControlCandidate>& out) const;
    // Where and when the player could take the ball: its owner at once (score 0); at rest by the squared distance;
    // in flight at the first reachable record he can be at in time, too high records only for a goalkeeper. An
    // uninterruptible player, or a flight he cannot reach, gets the largest score.
    ControlCandidate EstimateControl(ZrPlayerEntity* player, const ZrBallEntity& ball, f32 time, bool goalkeeper) const;
    // The estimate at the activity's time; false without a ball or when it gives no time.
    bool GetControlEstimate(ZrPlayerEntity* player, ZrVec3& point, f32& time) const;
    // A copy of the list the last analysis kept, best first; false (the list untouched) when it is empty.
    bool GetControlCandidates(std::vector<ControlCandidate>& out) const;
    // The analysis' list (the team's tick keeps it).
    void SetControlCandidates(const std::vector<ControlCandidate>& candidates) { m_kControlCandidates = candidates; }
    // The analysis' kicked-ball reactions: the control candidates and the interceptor list anew, every outfield
    // player's reaction flag cleared, then, once the ball has been kicked long enough ago, the best candidate (the
    // next after a keeper) reacts, with a deeper one when the ball is nearer the own goal line than he is.
    void RefreshKickedBallReactions();

    //--- the ends along the pitch's length (y on a rotated pitch, x otherwise) and offside
    f32 GetAttackGoalLine() const;
    f32 GetOwnGoalLine() const;
    // Offside compares x against the opponent's second-last defender of the last analysis (the line results); on
    // the small pitch nothing is offside.
    // In the attacked half, after no throw-in, not behind the ball and more than 0.3 m beyond the line.
    bool IsOffsidePosition(const ZrVec3& point) const;
    // Whether a run of the player to the target ends offside with the tolerance (0.3 of the distance between the
    // player and the defender when that is above 5 m); the line is the pitch's centre while the defender stands in
    // his own half. The players' forward-run decision comes with their tasks.
    bool IsOffsideTarget(const ZrPlayerEntity* player, const ZrVec3& target, f32 tolerance) const;
    // How far the point is beyond the line (-50 outside the attacked half or after a throw-in; how far behind the
    // ball, answering false, when it is behind it); true when more than 0.3 m beyond.
    bool GetOffsideMargin(const ZrVec3& point, f32& margin) const;
    // Keeps a target length value onside: no further than the line or the ball, whichever is further, less the
    // margin; true when it was changed.
    bool ClampToOffsideLine(f32& value, f32 margin) const;
    // How much further from the attacked goal the point stands than the defender, less an eighth of their distance;
    // only with a defender.
    f32 OffsideScore(const ZrVec3& point) const;
    // The opponent's second-last defender of the last analysis; null without one.
    ZrPlayerEntity* GetOffsideDefender() const;

    //--- whether a shot sees the own goal past this team's outfield players (the first player never blocks)
    bool IsOwnGoalOpenFrom(const ZrVec3& point) const;
    // From the ball's first trajectory record, else its position; false without a ball.
    bool IsOwnGoalOpenFromBall() const;

    // False once five stand in it; no test for one already in it.
    bool AddToWall(ZrPlayerEntity* player);
    // The count is always written; the index of the player's first place when he stands in it.
    bool FindInWall(const ZrPlayerEntity* player, u32& count, u32& index) const;
    // Each member resumes his default task, then the wall is emptied.
    void ClearWall();

    //--- the set-piece takers and the shoot-out order
    // The shape's sweeper flag, then the default takers from the players' lines, roles, sides and free-kick skill.
    // Applying the settings (recorded: AreTakersFromSettings) outside reduced mode, each taker the formation's
    // settings name replaces his slot's default while he is on the pitch (ApplyFormationTakers); the free-kick
    // partner is chosen after them.
    void SelectSetPieceTakers(bool applySettings);
    // The formation's ten set-piece choices, each found among the team's players by his record; a choice naming no
    // position or no player of the team, or a player on the bench (lines 4 to 6), keeps the slot's default.
    void ApplyFormationTakers();
    // The formation whose settings name the takers (the squad's, from SetSquad).
    void SetFormation(const ZrFormationData& formation) { m_kFormation = formation; }
    // The second-to-last player takes the kick-off with the last as partner; the takers count as from the settings.
    void SelectKickOffTakersOnly();
    // Kinds 0, 1 (attackers), 2, 3 (right, left full-backs), 6 (a defender), 8 (a midfielder), 10 (the goalkeeper):
    // three passes from the last formation index, each looser than the one before; null when nobody is eligible.
    ZrPlayerEntity* FindTaker(u32 kind, const ZrPlayerEntity* excluded1, const ZrPlayerEntity* excluded2) const;
    // The outfield player on the pitch with the greatest free-kick skill (the last index wins ties); null when all
    // are 0.
    ZrPlayerEntity* FindBestFreeKickTaker() const;
    // By the side value as seen from this side's end (negated with the side flag): above 0 the right one.
    ZrPlayerEntity* GetCornerTaker(f32 sideValue) const;
    // Deeper than 80 the defensive takers, else the attacking ones.
    ZrPlayerEntity* GetThrowInTaker(f32 sideValue, f32 depth) const;
    // Beyond 85 m from the attacked goal the goalkeeper kicker, 45 to 85 m a defender, nearer the left or right taker.
    ZrPlayerEntity* GetFreeKickTaker(const ZrVec3& position) const;
    // The defender nearest the position standing between it and the own goal, else the nearest defender, else the
    // nearest player.
    ZrPlayerEntity* FindFreeKickDefender(const ZrVec3& position) const;
    ZrPlayerEntity* GetPenaltyTaker() const { return m_apSetPieceTakers[TAKER_PENALTY]; }
    ZrPlayerEntity* GetGoalkeeperKicker() const { return m_apSetPieceTakers[TAKER_GOALKEEPER_KICKER]; }
    bool AreTakersFromSettings() const { return m_bTakersFromSettings; }
    void SetTakersFromSettings(bool fromSettings) { m_bTakersFromSettings = fromSettings; }
    // Every player on the pitch, the best at free kicks first.
    void PrepareShootOutOrder();
    void SetShootOutOrder(const std::vector<ZrPlayerEntity*>& order) { m_apShootOutOrder = order; }
    const std::vector<ZrPlayerEntity*>& GetShootOutOrder() const { return m_apShootOutOrder; }
    // The order's kicker of the round (from the first again past its end), skipping players who left the pitch;
    // null with an empty order.
    ZrPlayerEntity* GetShootOutKicker(u32 round) const;

    // Each kick-off slot is empty or holds a player on the pitch.
    bool AreKickOffTakersAvailable() const;
    // In states 15 and 24 only.
    bool IsFreeKickPartner(const ZrPlayerEntity* player) const;
    // Kinds 0 (pressing), 3 (passing), 4 (tackling), 5 (mentality), 6 (attacking zone) from the formation; the float
    // gets the attacking zone's share of the length (33.3, 50.0 or 66.7). On a small pitch 0 and nothing written.
    i32 GetTacticValue(u32 kind, i32& outInteger, f32& outFloat) const;
    // The player's own tactic at his formation place: kinds 1 (pressing), 3 (tackling; the formation's own for a
    // place of type 3) and 5 (1 when the place has an attacking-zone point); 0 for other kinds, without a position
    // component and on a small pitch.
    u32 GetPositionTactic(const ZrPlayerEntity* player, u32 kind) const;
    // Where a restart taker looks for his receiver: in the attacked half just beyond the team-mate nearest the
    // attacked goal, else the team-mate nearest a point 12.5 m ahead of the midfield line on the taker's half of
    // the width (each one second ahead); at a throw-in brought within 30 m by up to three halvings, then, when within
    // 8 m, up to three steps 10 m further on from the taker. The taker's own position without a match or pitch.
    ZrVec3 ChooseRestartPassPoint(const ZrPlayerEntity* taker) const;

    //--- operations on every player of the side (walks from the last player)
    // Each playing player spends the minutes' energy and recomputes his condition for the side's mode.
    void UpdatePlayersEnergy(f32 minutes, bool firstTeam);
    // Every player gains the break's share of energy by his natural fitness.
    void RecoverEnergyAtBreak();
    // Only a side whose takers come from the settings (the user's).
    void RecoverEnergyAtMatchEnd();
    // Every player but the substituted and sent-off ones: mode 2, the AI's state stopped, no pending order.
    void StopAllPlayers();
    // Each player with any marking order queues the user-command-off event for himself; every third order goes.
    void ClearThirdMarkingOrders();
    // The line-up's player (starting index, then bench beyond 11) takes attitude fact 0 at the match weight;
    // nothing beyond the bench.
    void ApplyLineUpAttitudeFact(u32 lineUpIndex);

    // Each player on the pitch (lines 0 to 3) placed at once for the match state's restart by his tasks (the
    // restart taker with possession to his spot), else put at the target his place gives; the wall starts empty.
    void RepositionPlayers();
    // Each playing player but the excepted one, unless falling, off, sent off or desperate: his action ends and his
    // action flags clear.
    void ReleasePlayersForRestart(const ZrPlayerEntity* except);
    // Each player on the pitch but the spared one, unless falling, off, sent off or desperate, stops for the
    // restart and his orders end.
    void ClearTeamOrders(const ZrPlayerEntity* spared);
    // From the last player to the first, each substitute (line 4) and each player who left without a red card
    // (line 5, card level below 2) is seated on the bench.
    void PlaceBenchPlayers();
    // Every player of the side (bench and off included) stands ready for the restart of the match state.
    bool IsReadyForRestart() const;
    // Each playing player but the excepted one ends his action, unless he jumps, is off, sent off, protests, gets
    // up or falls (by his task or his animation).
    void EndOthersActions(const ZrPlayerEntity* except);
    // Each goalkeeper (line 0) not off or sent off goes back to his default task.
    void ResumeGoalkeepers();
    // Each playing player but the ball's owner and the receiver stops his support run when one is under way.
    void StopSupportRuns();
    // Each outfield player on the pitch but the ball's owner and the receiver updates his support run: with an
    // opposing second-last defender he places and scores a candidate and keeps or changes his target, or drops it
    // when the side has neither a ball owner nor a receiver.
    void UpdateSupportRuns();
    // The winning side: each outfield player on the pitch, by a 67 % draw of his own, runs celebrating where he
    // stands; then each of the opponent's, by the same draw, plays "DESPERATE". Goalkeepers are never touched.
    void CelebrateWin();
    // Only with the level's action log, on "BigPitch" and not reduced: the scorer (when given) logs kind 22 and runs
    // celebrating 15 m towards his own goal; outside the shoot-out each outfield player on the pitch, by a 20 % draw,
    // runs celebrating 3 m ahead. Targets keep 10 m inside the pitch.
    void CelebrateGoal(ZrPlayerEntity* scorer);

    // Every player on a pitch line (goal to attack) is ready by his restart readiness; from the last player, the
    // first not ready ends the walk. Substitutes and players off are not asked.
    bool IsReadyForKickOff() const;

    //--- the shape (refreshed when the side's players change)
    bool HasSweeper() const { return m_bHasSweeper; }
    bool HasDefensiveMidfielder() const { return m_bHasHoldingMidfielder; }
    void SetShapeFlags(bool hasSweeper, bool hasHoldingMidfielder)
    {
        m_bHasSweeper = hasSweeper;
        m_bHasHoldingMidfielder = hasHoldingMidfielder;
    }

private:
    ZrMatchActivity* m_pMatch = nullptr;
    bool m_bTacticalSubscribed = false;

    static void OnTacticalChangesConfirmed(void* object, const ZrEventMessage& message);
    void HearTacticalChanges(bool hear);
    bool m_bRedCardSubscribed = false;
    static void OnRedCard(void* object, const ZrEventMessage& message);
    void HearRedCards(bool hear);

    // The formation's eighteen places.
    static constexpr u32 MAX_SLOTS = 18;

    // The side's possession flag follows its side flag, the opponent's its negation.
    void GivePossessionBySideFlag();

    // The offside line's point: the defender's position, or the pitch's centre while he stands in his own half.
    ZrVec3 OffsideLinePoint(const ZrPlayerEntity& defender) const;

    u32 m_uSide;
    std::vector<Interceptor> m_akInterceptors;
    ZrTeamComponent* m_pOpponent = nullptr;
    u8 m_aauGrid[GRID_COLUMNS * GRID_ROWS][2] = {};
    f32 m_afZoneFactors[MAX_SLOTS] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                      1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    f32 m_afLineMeans[MEAN_COUNT] = {};
    ZrPlayerEntity* m_pNearestToBall = nullptr;
    f32 m_fNearestToBallDistance = 999.9f;
    ZrPlayerEntity* m_pDeepestDefender = nullptr;
    ZrPlayerEntity* m_pNearestOpponent = nullptr;
    f32 m_fNearestOpponentDistance = 999.9f;
    ZrPlayerEntity* m_pNearestTrailingOpponent = nullptr;
    u32 m_uActivePlayerCount = 0;

    ZrUpdateRateGate m_kUpdateGate;
    u32 m_uAnalysisIndex = 0;
    bool m_bFullCycleDone = false;
    u32 m_uAnalysisTicks = 0;
    u32 m_uPossessionTicks = 0;
    u32 m_auCounters[3] = {};
    ZrVec3 m_kAttackedGoal = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kOwnGoal = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kAttackDirection = ZrVec3(0.0f, 0.0f, 0.0f);
    bool m_bSideFlag = false;
    bool m_bInPossession = false;
    bool m_bTakersFromSettings = false;
    bool m_bHasSweeper = false;
    bool m_bHasHoldingMidfielder = false;
    // Owned by the match.
    ZrPlayerEntity* m_pReceiver = nullptr;
    ZrPlayerEntity* m_pFocusPlayer = nullptr;
    ZrPlayerEntity* m_pLastPasser = nullptr;
    std::vector<ZrPlayerEntity*> m_kWall;
    ZrPlayerEntity* m_pRestartTaker = nullptr;
    // The restart state this side last called (0: none since the ball was last in play).
    u32 m_uCalledRestart = 0;
    ZrPlayerEntity* m_apSetPieceTakers[TAKER_COUNT] = {};
    ZrPlayerEntity* m_apLineResults[LINE_RESULT_COUNT] = {};
    bool m_bCounterAttackOrdered = false;
    std::vector<ControlCandidate> m_kControlCandidates;
    std::vector<ZrPlayerEntity*> m_apShootOutOrder;
    ZrSquadData m_kSquad;
    ZrFormationData m_kFormation;
    std::vector<u32> m_aStartingIds;
    std::vector<u32> m_aBenchIds;
    std::vector<u32> m_aSlotRoles;
    f32 m_fDangerValue = 0.0f;
    bool m_bInMomentum = false;
    u32 m_uTacklingStyle = 1;
    u32 m_uPhaseValue = 0;
    bool m_bRefreshTeamInfo = false;
    u32 m_uLastTeamInfoMinute = 0;
    u32 m_uTeamInfoRefreshes = 0;
};
