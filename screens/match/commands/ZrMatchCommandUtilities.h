// ZrMatchCommandUtilities: the library the user's match commands call, registered as static script functions of
// the class in this order: 46 predicates about the player, the ball, the team, the match state and the pitch, 21
// commands that hand the order to the team component, and 21 unlock queries. The command manager and the match
// command scripts call them by name; one definition of each. Every function takes a MatchCommandParameters value
// (the two-argument commands a source and a target); the class has no state.
#pragma once

#include "core/ZrString.h"
#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

struct ZrRttiFunction;
class ZrRttiArg;
class ZrMatchActivity;
class ZrPlayerEntity;
class ZrTeamComponent;

class ZrMatchCommandUtilities : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The team, the player (may be none) and a point in pitch metres. Neither pointer is owned.
    class MatchCommandParameters : public ZrRttiObject
    {
    public:
        ZR_RTTI_DECLARE_CLASS();
        MatchCommandParameters() = default;
        MatchCommandParameters(ZrTeamComponent* team, const ZrVec3& position) : m_pTeam(team), m_vPosition(position)
        {
        }
        // The player, his translation and his tasks' team; a null player gives empty parameters.
        explicit MatchCommandParameters(ZrPlayerEntity* player);

        ZrTeamComponent* m_pTeam = nullptr;
        ZrPlayerEntity* m_pPlayer = nullptr;
        ZrVec3 m_vPosition{0.0f, 0.0f, 0.0f};
    };
    using Params = MatchCommandParameters;

    static constexpr u32 PREDICATE_COUNT = 46;
    static constexpr u32 COMMAND_COUNT = 21;
    static constexpr u32 UNLOCK_COUNT = 21;

    // The registered function of that name; null when none is.
    static const ZrRttiFunction* FindFunction(const ZrStringBase8& name);
    // Calls a one-argument function through its registration; false when it is missing, of another form, or
    // answers false.
    static bool CallByName(const ZrStringBase8& name, const Params& parameters);
    // The two-argument form (pass, shoot arrow, run, mark, set-piece pass).
    static bool CallByName(const ZrStringBase8& name, const Params& source, const Params& target);
    // The parameters as a reflected call's argument (by pointer).
    static void SetParams(ZrRttiArg& arg, const Params& p);

    //--- predicates (false when the team, player, activity or ball they need is missing)
    static bool IsCommandToPlayer(const Params& p);
    static bool IsPlayerOnPitch(const Params& p);
    static bool IsPlayerOnBench(const Params& p);
    static bool IsPlayerSittingOnBench(const Params& p);
    static bool IsPlayerWithBall(const Params& p);
    static bool IsPlayerKickingBall(const Params& p);
    static bool IsPlayerWithBallOrBallFreeOrReceivingBallOrKickingBall(const Params& p);
    static bool IsPlayerWithBallOrReceivingBall(const Params& p);
    static bool IsOpponentWithBallOrReceivingBall(const Params& p);
    static bool IsPlayerOneOfBestControlPlayers(const Params& p);
    static bool IsBallFree(const Params& p);
    static bool IsPlayerWithBallOrBallFree(const Params& p);
    static bool IsTeamInPossession(const Params& p);
    static bool IsTeamInPossessionOpenPlayOrSetPiece(const Params& p);
    static bool IsInPercentageForwardDefensiveThird(const Params& p);
    static bool IsInPercentageForwardMiddleThird(const Params& p);
    static bool IsInPercentageForwardAttackingThird(const Params& p);
    static bool IsInPercentageForwardDefensiveOrMiddleThird(const Params& p);
    static bool IsInPercentageForwardMiddleOrAttackingThird(const Params& p);
    static bool IsInDefensiveHalf(const Params& p);
    static bool IsInAttackingHalf(const Params& p);
    static bool IsInDefensiveThird(const Params& p);
    static bool IsInMiddleThird(const Params& p);
    static bool IsInAttackingThird(const Params& p);
    static bool IsMatchInOpenPlay(const Params& p);
    static bool IsOutOfPlayStateHappenning(const Params& p);
    static bool IsFreeKickHappening(const Params& p);
    static bool IsCornerKickHappening(const Params& p);
    static bool IsCornerOrFreeKickHappening(const Params& p);
    static bool IsThrowInHappening(const Params& p);
    static bool IsGoalKickHappening(const Params& p);
    static bool IsPenaltyHappening(const Params& p);
    static bool IsSetPieceHappening(const Params& p);
    static bool IsMatchInProgress(const Params& p);
    static bool IsPlayerTakingFreeKick(const Params& p);
    static bool IsPlayerTakingCornerKick(const Params& p);
    static bool IsPlayerTakingCornerOrFreeKick(const Params& p);
    static bool IsPlayerTakingThrowIn(const Params& p);
    static bool IsPlayerTakingGoalKick(const Params& p);
    static bool IsPlayerTakingPenalty(const Params& p);
    static bool IsPlayerTakingSetPiece(const Params& p);
    static bool IsMyTeamTakingSetPiece(const Params& p);
    static bool IsPlayerAGoalKeeper(const Params& p);
    static bool IsGoalKeeperAndHasBallInHands(const Params& p);
    static bool IsMyGoalKeeperAndHasBallInHands(const Params& p);
    static bool IsTheirGoalKeeperAndHasBallInHands(const Params& p);

    // Percentage forward of the position between the team's line player and the forward reference; false when it
    // cannot be computed (no player, line players, opposing team or ball, or a reference at the own line).
    static bool GetPercentageForward(const Params& p, f32& out);

    //--- commands (each logs a missing team and answers true)
    static bool MatchCommandPass(const Params& source, const Params& target);
    static bool MatchCommandShoot(const Params& source);
    static bool MatchCommandShootArrow(const Params& source, const Params& target);
    static bool MatchCommandHoldUpBall(const Params& source);
    static bool MatchCommandAttackGoal(const Params& source);
    static bool MatchCommandClear(const Params& source);
    static bool MatchCommandRun(const Params& source, const Params& target);
    static bool MatchCommandCallBall(const Params& source);
    static bool MatchCommandMark(const Params& source, const Params& target);
    static bool MatchCommandTackle(const Params& source);
    static bool MatchCommandRushOpponentWithBall(const Params& source);
    static bool MatchCommandHoldPosition(const Params& source);
    static bool MatchCommandRunIntoOpponentBox(const Params& source);
    static bool MatchCommandRunToFurthestForwardPosition(const Params& source);
    static bool MatchCommandSubWarmUp(const Params& source);
    static bool MatchCommandSubSitDown(const Params& source);
    static bool MatchCommandCounterAttack(const Params& source);
    static bool MatchCommandKeepPossession(const Params& source);
    static bool MatchCommandOffside(const Params& source);
    static bool MatchCommandDefendQuickly(const Params& source);
    static bool MatchCommandSetPiecePass(const Params& source, const Params& target);

    //--- unlock queries: every command is always available
    static bool IsMatchCommandUnlocked(const Params&) { return true; }

    // The point is on the team's match pitch grown by 5 m; false (logged without a team) otherwise.
    static bool IsPitchPositionValidForUse(ZrTeamComponent* team, f32 x, f32 y, f32 z);

private:
    static ZrMatchActivity* MatchOf(const Params& p);
};
