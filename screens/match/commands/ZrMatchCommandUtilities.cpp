// ZrMatchCommandUtilities: the predicates, the commands and their registration.
#include "screens/match/commands/ZrMatchCommandUtilities.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "app/ZrGameClassIndex.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchCommandManager.h"
#include "match/ZrMatchNames.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrBallInteractionComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiArg.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrFsmStateBase.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
using Params = ZrMatchCommandUtilities::Params;
using U = ZrMatchCommandUtilities;

// The match state codes the predicates test.
bool StateIn(u32 state, std::initializer_list<u32> codes)
{
    for (u32 code : codes)
        if (state == code)
            return true;
    return false;
}
bool IsFreeKickState(u32 s) { return StateIn(s, {14, 15, 24, 26}); }
bool IsCornerState(u32 s) { return StateIn(s, {13, 28}); }
bool IsThrowInState(u32 s) { return StateIn(s, {10, 29}); }
bool IsGoalKickState(u32 s) { return StateIn(s, {11, 27}); }
bool IsPenaltyState(u32 s) { return StateIn(s, {16, 25}); }

bool HasAnimationFlag(const ZrPlayerEntity* player, u32 flag)
{
    const ZrPlayerAnimationComponent* animation = player ? ZrPlayerEntity::GetPlayerAnimationComponent(player) : nullptr;
    return animation && animation->HasFlag(flag);
}

bool HasBallInHands(const ZrPlayerEntity* player)
{
    static const ZrLabel8 s_kInHands("ball_in_hands");
    const ZrPlayerAnimationComponent* animation = player ? ZrPlayerEntity::GetPlayerAnimationComponent(player) : nullptr;
    return player && player->IsGoalkeeper() && animation && animation->GetObjectLabel() == s_kInHands;
}

ZrBallEntity* BallOf(const Params& p)
{
    const ZrMatchActivity* match = p.m_pTeam ? p.m_pTeam->Match() : nullptr;
    return match ? match->GetBall() : nullptr;
}

// The team of the player when he has one, else the parameters' team.
ZrTeamComponent* PlayersTeam(const Params& p)
{
    const ZrPlayerTasksComponent* tasks = p.m_pPlayer ? p.m_pPlayer->GetTasksComponent() : nullptr;
    return tasks && tasks->GetTeam() ? tasks->GetTeam() : p.m_pTeam;
}

bool IsOfTeam(const ZrPlayerEntity* player, const ZrTeamComponent* team)
{
    return player && team && player->GetTeam() == team->GetSide();
}

// The team component's set-piece taker: its restart taker.
ZrPlayerEntity* SetPieceTaker(const ZrTeamComponent* team) { return team ? team->GetRestartTaker() : nullptr; }

// The receiver of the team's ball-interaction record while it runs, with his animation controlling the ball.
bool IsReceivingForTeam(const ZrTeamComponent* team, const ZrPlayerEntity* player)
{
    const ZrMatchActivity* match = team ? team->Match() : nullptr;
    const ZrBallInteractionComponent* interaction =
        match ? ZrBallInteractionComponent::FindInActivity(match, team) : nullptr;
    const ZrBallInteractionRequest* first = interaction ? interaction->GetFirstRequest() : nullptr;
    if (!first || !first->m_pPlayer || (player && first->m_pPlayer != player))
        return false;
    return HasAnimationFlag(first->m_pPlayer, ZrPersonAnimationComponent::FLAG_CONTROL_BALL);
}

bool ZoneOf(const Params& p, u32& zone)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!p.m_pTeam || !pitches || !pitches->FindPitch(ZrPitchNames::g_kLabelBigPitch))
        return false;
    zone = pitches->GetPitchZone(ZrPitchNames::g_kLabelBigPitch, p.m_pTeam->GetSideFlag(), p.m_vPosition);
    return true;
}

bool Percentage(const Params& p, bool (*test)(f32))
{
    f32 value = 0.0f;
    return U::GetPercentageForward(p, value) && test(value);
}

bool Zone(const Params& p, bool (*test)(u32))
{
    u32 zone = 0;
    return ZoneOf(p, zone) && test(zone);
}

bool State(const Params& p, bool (*test)(u32))
{
    const ZrMatchActivity* match = p.m_pTeam ? p.m_pTeam->Match() : nullptr;
    return match && test(match->GetMatchState());
}

bool TakingWhile(const Params& p, bool (*test)(u32))
{
    return p.m_pPlayer && State(p, test) && SetPieceTaker(p.m_pTeam) == p.m_pPlayer;
}

// The team of a command, logged when missing.
ZrTeamComponent* CommandTeam(const Params& p, const char* message)
{
    if (!p.m_pTeam)
        ZR_LOG_ERROR("%s: Unexpected TeamComponent = NULL\n", message);
    return p.m_pTeam;
}

template <auto Function>
void AddOne(ZrRttiGenericClass* type, const char* name)
{
    ZrRttiRegisterStaticFunction<Function>(type, name);
}

void BuildUtilities(ZrRttiGenericClass* type)
{
#define ZR_ADD(name) AddOne<&U::name>(type, #name)
    // The 46 predicates.
    ZR_ADD(IsCommandToPlayer);
    ZR_ADD(IsPlayerOnPitch);
    ZR_ADD(IsPlayerOnBench);
    ZR_ADD(IsPlayerSittingOnBench);
    ZR_ADD(IsPlayerWithBall);
    ZR_ADD(IsPlayerKickingBall);
    ZR_ADD(IsPlayerWithBallOrBallFreeOrReceivingBallOrKickingBall);
    ZR_ADD(IsPlayerWithBallOrReceivingBall);
    ZR_ADD(IsOpponentWithBallOrReceivingBall);
    ZR_ADD(IsPlayerOneOfBestControlPlayers);
    ZR_ADD(IsBallFree);
    ZR_ADD(IsPlayerWithBallOrBallFree);
    ZR_ADD(IsTeamInPossession);
    ZR_ADD(IsTeamInPossessionOpenPlayOrSetPiece);
    ZR_ADD(IsInPercentageForwardDefensiveThird);
    ZR_ADD(IsInPercentageForwardMiddleThird);
    ZR_ADD(IsInPercentageForwardAttackingThird);
    ZR_ADD(IsInPercentageForwardDefensiveOrMiddleThird);
    ZR_ADD(IsInPercentageForwardMiddleOrAttackingThird);
    ZR_ADD(IsInDefensiveHalf);
    ZR_ADD(IsInAttackingHalf);
    ZR_ADD(IsInDefensiveThird);
    ZR_ADD(IsInMiddleThird);
    ZR_ADD(IsInAttackingThird);
    ZR_ADD(IsMatchInOpenPlay);
    ZR_ADD(IsOutOfPlayStateHappenning);
    ZR_ADD(IsFreeKickHappening);
    ZR_ADD(IsCornerKickHappening);
    ZR_ADD(IsCornerOrFreeKickHappening);
    ZR_ADD(IsThrowInHappening);
    ZR_ADD(IsGoalKickHappening);
    ZR_ADD(IsPenaltyHappening);
    ZR_ADD(IsSetPieceHappening);
    ZR_ADD(IsMatchInProgress);
    ZR_ADD(IsPlayerTakingFreeKick);
    ZR_ADD(IsPlayerTakingCornerKick);
    ZR_ADD(IsPlayerTakingCornerOrFreeKick);
    ZR_ADD(IsPlayerTakingThrowIn);
    ZR_ADD(IsPlayerTakingGoalKick);
    ZR_ADD(IsPlayerTakingPenalty);
    ZR_ADD(IsPlayerTakingSetPiece);
    ZR_ADD(IsMyTeamTakingSetPiece);
    ZR_ADD(IsPlayerAGoalKeeper);
    ZR_ADD(IsGoalKeeperAndHasBallInHands);
    ZR_ADD(IsMyGoalKeeperAndHasBallInHands);
    ZR_ADD(IsTheirGoalKeeperAndHasBallInHands);
    // The 21 commands.
    ZR_ADD(MatchCommandPass);
    ZR_ADD(MatchCommandShoot);
    ZR_ADD(MatchCommandShootArrow);
    ZR_ADD(MatchCommandHoldUpBall);
    ZR_ADD(MatchCommandAttackGoal);
    ZR_ADD(MatchCommandClear);
    ZR_ADD(MatchCommandRun);
    ZR_ADD(MatchCommandCallBall);
    ZR_ADD(MatchCommandMark);
    ZR_ADD(MatchCommandTackle);
    ZR_ADD(MatchCommandRushOpponentWithBall);
    ZR_ADD(MatchCommandHoldPosition);
    ZR_ADD(MatchCommandRunIntoOpponentBox);
    ZR_ADD(MatchCommandRunToFurthestForwardPosition);
    ZR_ADD(MatchCommandSubWarmUp);
    ZR_ADD(MatchCommandSubSitDown);
    ZR_ADD(MatchCommandCounterAttack);
    ZR_ADD(MatchCommandKeepPossession);
    ZR_ADD(MatchCommandOffside);
    ZR_ADD(MatchCommandDefendQuickly);
    ZR_ADD(MatchCommandSetPiecePass);
#undef ZR_ADD
    // The 21 unlock queries, one per command in the same order.
    for (const char* name :
         {"IsMatchCommandPassUnlocked", "IsMatchCommandShootUnlocked", "IsMatchCommandShootArrowUnlocked",
          "IsMatchCommandHoldUpBallUnlocked", "IsMatchCommandAttackGoalUnlocked", "IsMatchCommandClearUnlocked",
          "IsMatchCommandRunUnlocked", "IsMatchCommandCallBallUnlocked", "IsMatchCommandMarkUnlocked",
          "IsMatchCommandTackleUnlocked", "IsMatchCommandRushOpponentWithBallUnlocked",
          "IsMatchCommandHoldPositionUnlocked", "IsMatchCommandRunIntoOpponentBoxUnlocked",
          "IsMatchCommandRunToFurthestForwardPositionUnlocked", "IsMatchCommandSubWarmUpUnlocked",
          "IsMatchCommandSubSitDownUnlocked", "IsMatchCommandCounterAttackUnlocked",
          "IsMatchCommandKeepPossessionUnlocked", "IsMatchCommandOffsideUnlocked",
          "IsMatchCommandDefendQuicklyUnlocked", "IsMatchCommandSetPiecePassUnlocked"})
        AddOne<&U::IsMatchCommandUnlocked>(type, name);
}

void BuildParameters(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_pTeam", &Params::m_pTeam);
    ZrRttiRegisterField(type, "m_pPlayer", &Params::m_pPlayer);
    ZrRttiRegisterField(type, "m_vPosition", &Params::m_vPosition);
    ZrRttiRegisterConstructor<Params, ZrPlayerEntity*>(type);
}

} // namespace

// Set through the arguments' pointer type: the parameters are not counted objects.
void ZrMatchCommandUtilities::SetParams(ZrRttiArg& arg, const Params& p)
{
    // The pointer type is looked up once: every predicate call of every frame passes one.
    static ZrRttiGenericType* const s_pType = ZrRttiType<Params*>::Get();
    arg.Set<const Params*>(s_pType, &p);
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMatchCommandUtilities, "ZrMatchCommandUtilities", ZrRttiVirtualObject, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMatchCommandUtilities, 0, BuildUtilities)
ZR_RTTI_DEFINE_CLASS(ZrMatchCommandUtilities::MatchCommandParameters, "MatchCommandParameters", ZrRttiObject,
                     RTTI_MODULE_GAME, CLASS_INDEX_MatchCommandParameters, 0, BuildParameters)

ZrMatchCommandUtilities::MatchCommandParameters::MatchCommandParameters(ZrPlayerEntity* player) : m_pPlayer(player)
{
    if (!player)
        return;
    m_vPosition = player->GetTranslation();
    const ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
    m_pTeam = tasks ? tasks->GetTeam() : nullptr;
}

const ZrRttiFunction* ZrMatchCommandUtilities::FindFunction(const ZrStringBase8& name)
{
    return ZrMatchCommandManager::FindUtility(name);
}

bool ZrMatchCommandUtilities::CallByName(const ZrStringBase8& name, const Params& parameters)
{
    const ZrRttiFunction* function = FindFunction(name);
    if (!function || function->m_uArgCount != 1)
        return false;
    ZrRttiArg args[1];
    SetParams(args[0], parameters);
    ZrRttiArg result;
    return ZrMatchCommandManager::CallUtility(*function, args, result);
}

bool ZrMatchCommandUtilities::CallByName(const ZrStringBase8& name, const Params& source, const Params& target)
{
    const ZrRttiFunction* function = FindFunction(name);
    if (!function || function->m_uArgCount != 2)
        return false;
    ZrRttiArg args[2];
    SetParams(args[0], source);
    SetParams(args[1], target);
    ZrRttiArg result;
    return ZrMatchCommandManager::CallUtility(*function, args, result);
}

ZrMatchActivity* ZrMatchCommandUtilities::MatchOf(const Params& p)
{
    return p.m_pTeam ? p.m_pTeam->Match() : nullptr;
}

//-----------------------------------------------------------------------------
// predicates: the player
//-----------------------------------------------------------------------------
bool ZrMatchCommandUtilities::IsCommandToPlayer(const Params& p) { return p.m_pPlayer != nullptr; }

bool ZrMatchCommandUtilities::IsPlayerOnPitch(const Params& p)
{
    if (!p.m_pPlayer)
        return false;
    const u32 line = p.m_pPlayer->GetLine();
    return line != 4 && line != 5 && line != 6;
}

bool ZrMatchCommandUtilities::IsPlayerOnBench(const Params& p)
{
    return p.m_pPlayer && p.m_pPlayer->GetLine() == ZrPlayerEntity::LINE_BENCH;
}

bool ZrMatchCommandUtilities::IsPlayerSittingOnBench(const Params& p)
{
    const ZrPlayerTasksComponent* tasks = p.m_pPlayer ? p.m_pPlayer->GetTasksComponent() : nullptr;
    const ZrFsmStateBase* state = tasks ? tasks->GetCurrentFsmState() : nullptr;
    return state && state->GetName() && std::strcmp(state->GetName(), "is on bench") == 0;
}

bool ZrMatchCommandUtilities::IsPlayerWithBall(const Params& p)
{
    const ZrBallEntity* ball = BallOf(p);
    return p.m_pPlayer && ball && ball->GetOwnerPlayer() == p.m_pPlayer;
}

bool ZrMatchCommandUtilities::IsPlayerKickingBall(const Params& p)
{
    return HasAnimationFlag(p.m_pPlayer, ZrPersonAnimationComponent::FLAG_KICK_BALL);
}

bool ZrMatchCommandUtilities::IsPlayerWithBallOrBallFreeOrReceivingBallOrKickingBall(const Params& p)
{
    return IsPlayerWithBallOrReceivingBall(p) || IsBallFree(p) || IsPlayerKickingBall(p);
}

bool ZrMatchCommandUtilities::IsPlayerWithBallOrReceivingBall(const Params& p)
{
    if (IsPlayerWithBall(p))
        return true;
    return p.m_pPlayer && IsReceivingForTeam(PlayersTeam(p), p.m_pPlayer);
}

bool ZrMatchCommandUtilities::IsOpponentWithBallOrReceivingBall(const Params& p)
{
    const ZrTeamComponent* team = PlayersTeam(p);
    const ZrTeamComponent* opponent = team ? team->GetOpponent() : nullptr;
    if (!opponent)
        return false;
    const ZrBallEntity* ball = BallOf(p);
    const ZrPlayerEntity* owner = ball ? ball->GetOwnerPlayer() : nullptr;
    if (IsOfTeam(owner, opponent) && !HasAnimationFlag(owner, ZrPersonAnimationComponent::FLAG_KICK_BALL))
        return true;
    return IsReceivingForTeam(opponent, nullptr);
}

bool ZrMatchCommandUtilities::IsPlayerOneOfBestControlPlayers(const Params& p)
{
    const ZrTeamComponent* team = PlayersTeam(p);
    std::vector<ZrTeamComponent::Interceptor> list;
    if (!p.m_pPlayer || !team || !team->GetInterceptors(list))
        return false;
    for (const ZrTeamComponent::Interceptor& entry : list)
        if (entry.m_pPlayer == p.m_pPlayer)
            return true;
    return false;
}

//-----------------------------------------------------------------------------
// predicates: the ball and the team
//-----------------------------------------------------------------------------
bool ZrMatchCommandUtilities::IsBallFree(const Params& p)
{
    const ZrBallEntity* ball = BallOf(p);
    return ball && !ball->GetOwnerPlayer();
}

bool ZrMatchCommandUtilities::IsPlayerWithBallOrBallFree(const Params& p)
{
    return IsBallFree(p) || IsPlayerWithBall(p);
}

bool ZrMatchCommandUtilities::IsTeamInPossession(const Params& p) { return p.m_pTeam && p.m_pTeam->IsInPossession(); }

bool ZrMatchCommandUtilities::IsTeamInPossessionOpenPlayOrSetPiece(const Params& p)
{
    return IsTeamInPossession(p) || IsMyTeamTakingSetPiece(p);
}

bool ZrMatchCommandUtilities::IsMyTeamTakingSetPiece(const Params& p)
{
    return p.m_pTeam && IsOfTeam(SetPieceTaker(p.m_pTeam), p.m_pTeam);
}

//-----------------------------------------------------------------------------
// predicates: the pitch
//-----------------------------------------------------------------------------
bool ZrMatchCommandUtilities::GetPercentageForward(const Params& p, f32& out)
{
    const ZrTeamComponent* team = p.m_pPlayer ? PlayersTeam(p) : nullptr;
    const ZrTeamComponent* opponent = team ? team->GetOpponent() : nullptr;
    const ZrPlayerEntity* ownLine = team ? team->GetSecondLastDefender() : nullptr;
    const ZrPlayerEntity* theirLine = opponent ? opponent->GetSecondLastDefender() : nullptr;
    const ZrMatchActivity* match = team ? team->Match() : nullptr;
    const ZrBallEntity* ball = match ? match->GetBall() : nullptr;
    if (!ownLine || !theirLine || !ball)
        return false;
    const f32 xa = team->GetAttackedGoal().m_fX;
    const f32 xOwn = ownLine->GetTranslation().m_fX;
    const f32 xTheir = theirLine->GetTranslation().m_fX;
    const f32 xBall = ball->GetTranslation().m_fX;
    const f32 reference = std::fabs(xa - xTheir) < std::fabs(xa - xBall) ? xTheir : xBall;
    const f32 span = std::fabs(reference - xOwn);
    // A reference at the own line has no percentage: every band would be a guess.
    if (!(span > 0.0f))
        return false;
    out = std::fabs(p.m_vPosition.m_fX - xOwn) / span * 100.0f;
    return std::isfinite(out);
}

bool ZrMatchCommandUtilities::IsInPercentageForwardDefensiveThird(const Params& p)
{
    return Percentage(p, [](f32 v) { return v <= 34.0f; });
}
bool ZrMatchCommandUtilities::IsInPercentageForwardMiddleThird(const Params& p)
{
    return Percentage(p, [](f32 v) { return v > 34.0f && v <= 67.0f; });
}
bool ZrMatchCommandUtilities::IsInPercentageForwardAttackingThird(const Params& p)
{
    return Percentage(p, [](f32 v) { return v > 67.0f; });
}
bool ZrMatchCommandUtilities::IsInPercentageForwardDefensiveOrMiddleThird(const Params& p)
{
    return Percentage(p, [](f32 v) { return v <= 67.0f; });
}
bool ZrMatchCommandUtilities::IsInPercentageForwardMiddleOrAttackingThird(const Params& p)
{
    return Percentage(p, [](f32 v) { return v > 34.0f; });
}

bool ZrMatchCommandUtilities::IsInDefensiveHalf(const Params& p)
{
    return Zone(p, [](u32 z) { return z > 3; });
}
bool ZrMatchCommandUtilities::IsInAttackingHalf(const Params& p)
{
    return Zone(p, [](u32 z) { return z < 4; });
}
bool ZrMatchCommandUtilities::IsInDefensiveThird(const Params& p)
{
    return Zone(p, [](u32 z) { return z > 4; });
}
bool ZrMatchCommandUtilities::IsInMiddleThird(const Params& p)
{
    return Zone(p, [](u32 z) { return z == 3 || z == 4; });
}
bool ZrMatchCommandUtilities::IsInAttackingThird(const Params& p)
{
    return Zone(p, [](u32 z) { return z < 3; });
}

//-----------------------------------------------------------------------------
// predicates: the match state
//-----------------------------------------------------------------------------
bool ZrMatchCommandUtilities::IsMatchInOpenPlay(const Params& p)
{
    return State(p, [](u32 s) { return s == 4; });
}
bool ZrMatchCommandUtilities::IsOutOfPlayStateHappenning(const Params& p)
{
    return State(p, [](u32 s) { return s >= 8 && s <= 22; });
}
bool ZrMatchCommandUtilities::IsFreeKickHappening(const Params& p) { return State(p, IsFreeKickState); }
bool ZrMatchCommandUtilities::IsCornerKickHappening(const Params& p) { return State(p, IsCornerState); }
bool ZrMatchCommandUtilities::IsCornerOrFreeKickHappening(const Params& p)
{
    return State(p, [](u32 s) { return IsCornerState(s) || IsFreeKickState(s); });
}
bool ZrMatchCommandUtilities::IsThrowInHappening(const Params& p) { return State(p, IsThrowInState); }
bool ZrMatchCommandUtilities::IsGoalKickHappening(const Params& p) { return State(p, IsGoalKickState); }
bool ZrMatchCommandUtilities::IsPenaltyHappening(const Params& p) { return State(p, IsPenaltyState); }
bool ZrMatchCommandUtilities::IsSetPieceHappening(const Params& p)
{
    return State(p, [](u32 s) {
        return IsCornerState(s) || IsFreeKickState(s) || IsThrowInState(s) || IsGoalKickState(s) || IsPenaltyState(s);
    });
}
bool ZrMatchCommandUtilities::IsMatchInProgress(const Params& p)
{
    return State(p, [](u32 s) { return s >= 4 && s <= 33; });
}

bool ZrMatchCommandUtilities::IsPlayerTakingFreeKick(const Params& p) { return TakingWhile(p, IsFreeKickState); }
bool ZrMatchCommandUtilities::IsPlayerTakingCornerKick(const Params& p) { return TakingWhile(p, IsCornerState); }
bool ZrMatchCommandUtilities::IsPlayerTakingCornerOrFreeKick(const Params& p)
{
    return TakingWhile(p, [](u32 s) { return IsCornerState(s) || IsFreeKickState(s); });
}
bool ZrMatchCommandUtilities::IsPlayerTakingThrowIn(const Params& p) { return TakingWhile(p, IsThrowInState); }
bool ZrMatchCommandUtilities::IsPlayerTakingGoalKick(const Params& p) { return TakingWhile(p, IsGoalKickState); }
bool ZrMatchCommandUtilities::IsPlayerTakingPenalty(const Params& p) { return TakingWhile(p, IsPenaltyState); }

bool ZrMatchCommandUtilities::IsPlayerTakingSetPiece(const Params& p)
{
    // Goal kick, throw-in, corner, free kick, penalty: the first happening decides, the taker of his own team.
    const ZrMatchActivity* match = MatchOf(p);
    if (!match || !p.m_pPlayer)
        return false;
    const u32 state = match->GetMatchState();
    for (bool (*test)(u32) : {IsGoalKickState, IsThrowInState, IsCornerState, IsFreeKickState, IsPenaltyState}) {
        if (test(state)) {
            const ZrTeamComponent* own = PlayersTeam(p);
            return own && own->GetRestartTaker() == p.m_pPlayer;
        }
    }
    return false;
}

//-----------------------------------------------------------------------------
// predicates: the goalkeepers
//-----------------------------------------------------------------------------
bool ZrMatchCommandUtilities::IsPlayerAGoalKeeper(const Params& p) { return p.m_pPlayer && p.m_pPlayer->IsGoalkeeper(); }

bool ZrMatchCommandUtilities::IsGoalKeeperAndHasBallInHands(const Params& p) { return HasBallInHands(p.m_pPlayer); }

bool ZrMatchCommandUtilities::IsMyGoalKeeperAndHasBallInHands(const Params& p)
{
    return p.m_pTeam && HasBallInHands(p.m_pTeam->GetGoalkeeper());
}

bool ZrMatchCommandUtilities::IsTheirGoalKeeperAndHasBallInHands(const Params& p)
{
    const ZrTeamComponent* opponent = p.m_pTeam ? p.m_pTeam->GetOpponent() : nullptr;
    return opponent && HasBallInHands(opponent->GetGoalkeeper());
}

//-----------------------------------------------------------------------------
// commands: the team component picks the acting player and gives the order
//-----------------------------------------------------------------------------
bool ZrMatchCommandUtilities::MatchCommandPass(const Params& source, const Params& target)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Pass"))
        if (source.m_pPlayer)
            team->Pass(source.m_pPlayer, target.m_pPlayer, target.m_vPosition);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandShoot(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Shoot"))
        if (source.m_pPlayer)
            team->Shoot(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandShootArrow(const Params& source, const Params& target)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Shoot Arrow"))
        if (source.m_pPlayer)
            team->ShootArrow(source.m_pPlayer, target.m_vPosition);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandHoldUpBall(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Hold Up Ball"))
        if (source.m_pPlayer)
            team->HoldUpBall(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandAttackGoal(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Attack Goal"))
        if (source.m_pPlayer)
            team->AttackGoal(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandClear(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Clear"))
        team->Clear(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandRun(const Params& source, const Params& target)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Run"))
        if (source.m_pPlayer)
            team->Run(source.m_pPlayer, target.m_vPosition);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandCallBall(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command CallBall"))
        if (source.m_pPlayer)
            team->CallBall(source.m_pPlayer, source.m_vPosition);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandMark(const Params& source, const Params& target)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Mark"))
        if (source.m_pPlayer && target.m_pPlayer)
            team->Mark(source.m_pPlayer, target.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandTackle(const Params& source)
{
    ZrTeamComponent* team = CommandTeam(source, "Match Command Tackle");
    if (!team || !source.m_pPlayer)
        return true;
    // A goalkeeper rushes the ball's owner instead of tackling.
    if (IsPlayerAGoalKeeper(source))
        team->RushOpponentWithBall(source.m_pPlayer);
    else
        team->Tackle(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandRushOpponentWithBall(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command (for Keeper) Rush Opponent with Ball"))
        if (source.m_pPlayer)
            team->RushOpponentWithBall(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandHoldPosition(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Hold Position"))
        if (source.m_pPlayer)
            team->HoldPosition(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandRunIntoOpponentBox(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Run Into Opponent Box"))
        if (source.m_pPlayer)
            team->RunIntoOpponentBox(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandRunToFurthestForwardPosition(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Run To Furthest Forward Position"))
        if (source.m_pPlayer)
            team->RunToFurthestForwardPosition(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandSubWarmUp(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Sub Warm Up"))
        if (source.m_pPlayer)
            team->SubWarmUp(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandSubSitDown(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Sub Sit Down"))
        if (source.m_pPlayer)
            team->SubSitDown(source.m_pPlayer);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandCounterAttack(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Counter Attack or Break Away"))
        team->CounterAttack(true);
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandKeepPossession(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Keep Possession"))
        team->KeepPossession();
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandOffside(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Offside"))
        team->PlayOffsideTrap();
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandDefendQuickly(const Params& source)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Defend Quickly"))
        team->DefendQuickly();
    return true;
}

bool ZrMatchCommandUtilities::MatchCommandSetPiecePass(const Params& source, const Params& target)
{
    if (ZrTeamComponent* team = CommandTeam(source, "Match Command Set Piece"))
        team->SetPiecePass(target.m_pPlayer, target.m_vPosition);
    return true;
}

bool ZrMatchCommandUtilities::IsPitchPositionValidForUse(ZrTeamComponent* team, f32 x, f32 y, f32 z)
{
    if (!team) {
        ZR_LOG_ERROR("Method IsPitchPositionValidForUse: Unexpected pTeamComponent = NULL\n");
        return false;
    }
    const ZrMatchActivity* match = team->Match();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    if (!match || !pitches)
        return false;
    return pitches->IsInsidePitch(match->GetPitchId(), ZrVec3(x, y, z), 5.0f);
}
