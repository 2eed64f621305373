// ZrTackleDribblingComponent: the one-against-one duels of a match: it tracks the ball carrier and his marker, tells
// the defender when to challenge and with which tackle (forward, side, back, slide), draws who wins from their skills
// and the situation, chooses falls, fouls and cards, and nudges the ball; the attacker's side is his trick, the way he
// dribbles past and where the two meet. The players' state machines ask it every step and carry out its decisions.
// The rolls come from its own generator, seeded from one draw of the match randomizer. Main thread only.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrRandomizer.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "scene/ZrComponent.h"

class ZrComponentsTarget;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrUpdateContext;

class ZrTackleDribblingComponent : public ZrActivityComponent
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ETackleType : i32
    {
        TACKLE_NONE = 0,
        TACKLE_FORWARD = 1,
        TACKLE_SIDE = 2,
        TACKLE_BACK = 3,
        TACKLE_SLIDE = 4,
    };
    enum EOutcome : i32
    {
        OUTCOME_NONE = 0,
        OUTCOME_BALL_WON = 1,
        OUTCOME_FOUL = 2,
        OUTCOME_ATTACKER_THROUGH = 3,
        OUTCOME_DEFENDER_FALLS = 4,
        OUTCOME_DEFENDER_RUNS_ON = 5,
    };
    enum EDuelKind : i32
    {
        KIND_NONE = 0,
        KIND_SLOW_RUN = 1,
        KIND_RUN = 2,
        KIND_TRICK = 3,
    };
    enum EOutcomeFlag : u32
    {
        FLAG_DEFENDER_FALLS,
        FLAG_DEFENDER_WINS_RUNNING,
        FLAG_SLIDE_BEATEN,
        FLAG_TACKLE_BEATEN,
        FLAG_TRICK_SUCCEEDED,
        FLAG_FOUL,
        FLAG_ATTACKER_FALLS,
        OUTCOME_FLAG_COUNT
    };
    enum ESituationFlag : u32
    {
        SITUATION_BACK_TACKLE,
        SITUATION_SLIDE_TACKLE,
        SITUATION_DEFENDER_COVERED,
        SITUATION_FOCUSED_MARKING,
        SITUATION_LONG_DRIBBLING,
        SITUATION_DEFENDER_UNCOVERED,
        SITUATION_TRICK,
        SITUATION_FREE_MATE,
        SITUATION_FLAG_COUNT
    };
    enum ECard : i32
    {
        CARD_NONE = 0,
        CARD_YELLOW = 1,
        CARD_RED = 2,
    };
    // Unset vectors and times: the largest float.
    static constexpr f32 UNSET = 3.4028235e38f;

    struct Meeting
    {
        ZrVec3 m_vPosition = ZrVec3(UNSET, UNSET, UNSET);
        ZrVec3 m_vDirection = ZrVec3(UNSET, UNSET, UNSET);
        f32 m_fTime = 0.0f;
        i32 m_iTackleNow = 0;
        i32 m_iTackleType = TACKLE_NONE;
        i32 m_iOutcome = OUTCOME_NONE;
    };
    struct Reaction
    {
        ZrLabel8 m_kAnimation;
        ZrLabel8 m_kObject;
        ZrLabel8 m_kMovement;
        f32 m_fStartTime = UNSET;
        bool m_bFirst = false;
        bool m_bSecond = false;
    };
    struct Trick
    {
        i32 m_iKind = KIND_NONE;
        ZrVec3 m_vTarget = ZrVec3(UNSET, UNSET, UNSET);
        ZrLabel8 m_kTrick;
        f32 m_fTime = UNSET;
        i32 m_iFurther = 0;
    };
    struct Foul
    {
        ZrVec3 m_vPosition = ZrVec3(UNSET, UNSET, UNSET);
        i32 m_iCard = CARD_NONE;
        f32 m_fTime = UNSET;
        ZrLabel8 m_kInjury;
    };

    // What a challenge is resolved from: the two players' skills in percent and the situation around them.
    struct ChallengeInput
    {
        i32 m_iTackleType = TACKLE_FORWARD;
        f32 m_fAttackerDribbling = 50.0f;
        f32 m_fAttackerStrength = 50.0f;
        f32 m_fDefenderMarking = 50.0f;
        f32 m_fDefenderStrength = 50.0f;
        // 0 uncovered, 1 neither, 2 covered.
        u32 m_uCoverage = 1;
        bool m_bFocusedMarking = false;
        bool m_bLongDribbling = false;
        bool m_bFreeMate = false;
        bool m_bAttackerMomentum = false;
        bool m_bDefenderMomentum = false;
        // The two players' forwards within 45 degrees of each other.
        bool m_bForwardsAligned = false;
        // The meeting point in the box the attacker attacks.
        bool m_bInBox = false;
    };
    // What the card of a recorded foul is chosen from.
    struct CardInput
    {
        bool m_bPhaseBelowEight = false;
        // His forward along his attacking direction (dot above 0).
        bool m_bHeadsToGoal = true;
        u32 m_uPlayersTowardsGoal = 0;
        bool m_bInZoneZero = false;
        bool m_bInLowZone = false;
        bool m_bInCentralCorridor = false;
        // Under 45 degrees between his forward and the attacking direction, under 22.5 between it and the goal.
        bool m_bForwardToAttack = false;
        bool m_bForwardToGoal = false;
        bool m_bInOpposingHalf = false;
        u32 m_uPlayersInWayClose = 0;
        i32 m_iTackleType = TACKLE_FORWARD;
    };
    // One dribbling candidate as the world sees it.
    struct Candidate
    {
        ZrVec3 m_vDirection = ZrVec3(1.0f, 0.0f, 0.0f);
        bool m_bOffPitch = false;
        bool m_bOpponentNear = false;
    };

    ZrTackleDribblingComponent();
    ~ZrTackleDribblingComponent() override;

    // The activity's duel component; null when it has none.
    static ZrTackleDribblingComponent* FindInActivity(const ZrComponentsTarget* activity);
    // The owner when it is a match activity.
    bool OnTargetAttach() override;
    ZrMatchActivity* GetMatch() const { return m_pMatch; }
    void SetMatch(ZrMatchActivity* match) { m_pMatch = match; }

    //--- the tracking (every sub-step)
    void Update(ZrUpdateContext& context) override;
    // The step at the time with its length: the tracking of carrier and marker; out of play the duel reset.
    void Step(f32 now, f32 stepLength);

    //--- the interface the players' state machines ask
    bool ShouldChallenge() const;
    bool StartDuel(bool forceTrick);
    bool EndDuel();
    bool IsDuelActive() const { return m_bActive; }
    ZrPlayerEntity* GetAttacker(bool flag) const { return m_bActive != flag ? m_pAttacker : nullptr; }
    ZrPlayerEntity* GetDefender(bool flag) const { return m_bActive != flag ? m_pDefender : nullptr; }
    // While active the duel update runs first; null while the meeting direction is unset.
    const Meeting* GetMeetingPoint();
    const Reaction& GetReaction();
    const Trick* GetTrickRecord();
    const Foul& GetFoulRecord() const { return m_kFoul; }
    bool HasFoulRecord() const { return m_kFoul.m_fTime != UNSET; }
    void NudgeBallSuccessful();
    void NudgeBallFoul();
    void NudgeBallFall();
    // The nudge of the decided outcome: won (1, 5) successful, a foul, a fall (4); none for the attacker through.
    void NudgeBallByOutcome();

    //--- the decisions
    bool IsForwardTacklePossible() const;
    bool IsBackTacklePossible() const;
    // The tackle geometry tests on the meeting record (kind of ETackleType).
    bool TestTackleGeometry(i32 type);
    // Once per duel: the tackle type, the challenge, the outcome code.
    bool DecideTackle();
    // Sets the situation and outcome flags; true when the attacker wins.
    bool ResolveChallenge(const ChallengeInput& input);
    ChallengeInput GatherChallengeInput(i32 tackleType) const;
    // The foul roll: 15 % in the box, 30 % elsewhere, certain with the forced-foul flag.
    bool RollFoul(bool inBox);
    // The outcome code of the decided type (0 for no decision).
    i32 ChooseOutcome(i32 type) const;
    // The foul record and its card.
    void RecordFoul();
    i32 ChooseCard(const CardInput& input);
    CardInput GatherCardInput() const;
    // The attacker's outfield opponents other than the defender standing where his shot at goal would pass.
    u32 CountPlayersTowardsGoal() const;
    // The attacker's reaction to the decided tackle.
    void ComputeReaction();
    // The duel update GetMeetingPoint runs; false when it stopped early.
    bool RunDuelUpdate();

    //--- the attacker's side
    // Fills the trick id (null label for none) from his creativity and the distance to the defender.
    void ChooseTrick();
    // The trick of the creativity and squared distance drawn from the available ones; -1 for none.
    i32 ChooseTrickIndex(f32 creativity, f32 distanceSquared);
    static ZrLabel8 TrickId(i32 trick, bool left);
    bool CanPlayTrick() const;
    bool IsHeadOn() const;
    void EstimateMeetingPoint(f32 lookahead);
    bool ChooseDribblingTarget();
    // The candidates' scores in order; the best (the first on equal scores) becomes the target 20 m out.
    bool ChooseDribblingTargetFrom(const ZrVec3& attacker, const ZrVec3* defender, const Candidate (&candidates)[5],
                                   const ZrVec3& goal, const ZrVec3& attackDirection, bool attackGoalOrder);
    bool CheckDribble();
    bool IsOkToTakeOver();
    bool GetBlockShotTarget(ZrVec3& out) const;
    bool GetFlankPosition(ZrVec3& out) const;
    // Ahead and lateral (positive left) in the attacker's frame and the time after the trick's start, unscaled; the
    // unset placement for an unknown id.
    static bool GetTrickPlacement(ZrLabel8 trick, bool success, f32& ahead, f32& lateral, f32& time);
    // The five candidate angles, in their order.
    static const f32 CANDIDATE_ANGLES[5];

    //--- the records and flags
    void ResetDuel();
    const Meeting& GetMeetingRecord() const { return m_kMeeting; }
    Meeting& GetMeetingRecord() { return m_kMeeting; }
    const Trick& GetTrick() const { return m_kTrick; }
    Trick& GetTrick() { return m_kTrick; }
    const Reaction& GetReactionRecord() const { return m_kReaction; }
    bool GetOutcomeFlag(EOutcomeFlag flag) const { return m_abOutcome[flag]; }
    void SetOutcomeFlag(EOutcomeFlag flag, bool on) { m_abOutcome[flag] = on; }
    bool GetSituationFlag(ESituationFlag flag) const { return m_abSituation[flag]; }
    i32 GetDuelKind() const { return m_iDuelKind; }
    void SetDuelKind(i32 kind) { m_iDuelKind = kind; }
    bool IsForcedFoul() const { return m_bForcedFoul; }
    void SetForcedFoul(bool on) { m_bForcedFoul = on; }
    void SetPlayers(ZrPlayerEntity* attacker, ZrPlayerEntity* defender)
    {
        m_pAttacker = attacker;
        m_pDefender = defender;
    }
    void SetActive(bool active) { m_bActive = active; }
    // The tackle decision made (the duel update runs only after it).
    bool IsDecided() const { return m_bDecided; }
    void SetDecided(bool decided) { m_bDecided = decided; }
    f32 GetNow() const { return m_fNow; }
    f32 GetStepLength() const { return m_fStepLength; }
    // The roll generator; tests read a copy to know the next roll.
    const ZrRandUint& GetRandom() const { return m_kRandom; }
    void SeedRandom(u32 seed)
    {
        m_kRandom.SetSeed(seed);
        m_bSeeded = true;
    }
    // The next number modulo 100.
    u32 Roll() { return NextRandom() % 100u; }
    // Seeded from one match draw at the first use, so a match without duels draws nothing.
    u32 NextRandom();
    // The modifier sum of the last challenge.
    f32 GetLastModifier() const { return m_fLastModifier; }
    f32 GetLastChance() const { return m_fLastChance; }
    // Fouls recorded since made.
    u32 GetFoulCount() const { return m_uFouls; }

private:
    bool IsPlayerGone(const ZrPlayerEntity* player) const;
    void Nudge(const ZrVec3& direction, f32 force, bool successful);

    bool m_bForcedFoul = false;
    Meeting m_kMeeting;
    Reaction m_kReaction;
    Trick m_kTrick;
    Foul m_kFoul;
    bool m_abOutcome[OUTCOME_FLAG_COUNT] = {};
    i32 m_iDuelKind = KIND_NONE;
    bool m_abSituation[SITUATION_FLAG_COUNT] = {};
    f32 m_fNow = 0.0f;
    f32 m_fStepLength = 0.0f;
    // Not counted: the players and the match belong to the level.
    ZrPlayerEntity* m_pAttacker = nullptr;
    ZrPlayerEntity* m_pDefender = nullptr;
    bool m_bActive = false;
    ZrMatchActivity* m_pMatch = nullptr;
    ZrRandUint m_kRandom;
    bool m_bSeeded = false;
    bool m_bDecided = false;
    f32 m_fLastModifier = 0.0f;
    f32 m_fLastChance = 0.0f;
    u32 m_uFouls = 0;
};
