// ZrMatchCommandUtilities tests: the 88 functions registered in their order and called by name; the predicates
// against match situations of a stand-in match (a team of eleven and an opponent, the ball, the state code): the
// percentage bands' inclusive bounds, the status codes, the free ball and the owner, the state groups, and every
// percentage predicate false when the percentage cannot be computed; each command reaching its order through the
// team component, the goalkeeper's tackle, the pass to a named player, the warm-up on the pitch, the missing team
// logged; the unlock queries; the pitch test with its margin.
#include "screens/match/commands/ZrMatchCommandUtilities.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMatchCommandsTestMatch.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using U = ZrMatchCommandUtilities;
using Params = U::Params;
using Order = ZrPlayerTasksComponent::EOrder;
using MatchCommandUtilitiesTest = ZrMatchCommandsTestMatch;
} // namespace

TEST_F(MatchCommandUtilitiesTest, TheEightyEightFunctionsAreRegisteredInTheirOrderAndAnswerByName)
{
    const ZrRttiGenericClass* type = U::GetStaticRtti();
    ASSERT_EQ(type->m_uStaticFunctionCount, U::PREDICATE_COUNT + U::COMMAND_COUNT + U::UNLOCK_COUNT);
    EXPECT_STREQ(type->m_pStaticFunctions[0].m_pName, "IsCommandToPlayer");
    EXPECT_STREQ(type->m_pStaticFunctions[45].m_pName, "IsTheirGoalKeeperAndHasBallInHands");
    EXPECT_STREQ(type->m_pStaticFunctions[46].m_pName, "MatchCommandPass");
    EXPECT_STREQ(type->m_pStaticFunctions[66].m_pName, "MatchCommandSetPiecePass");
    EXPECT_STREQ(type->m_pStaticFunctions[67].m_pName, "IsMatchCommandPassUnlocked");
    EXPECT_STREQ(type->m_pStaticFunctions[87].m_pName, "IsMatchCommandSetPiecePassUnlocked");
    // The two-argument form for the five commands with a target.
    u32 twoArguments = 0;
    for (u32 i = 0; i < type->m_uStaticFunctionCount; ++i)
        twoArguments += type->m_pStaticFunctions[i].m_uArgCount == 2 ? 1 : 0;
    EXPECT_EQ(twoArguments, 5u);
    // Every unlock query answers true, whatever the parameters.
    for (u32 i = 67; i < type->m_uStaticFunctionCount; ++i) {
        EXPECT_TRUE(U::CallByName(ZrString8(type->m_pStaticFunctions[i].m_pName), Params()))
            << type->m_pStaticFunctions[i].m_pName;
    }
    // By name through the registration, against a wrong form or an unknown name.
    EXPECT_TRUE(U::CallByName(ZrString8("IsCommandToPlayer"), Of(Mine(3))));
    EXPECT_FALSE(U::CallByName(ZrString8("IsCommandToPlayer"), Params(m_pTeam, ZrVec3(0.0f, 0.0f, 0.0f))));
    EXPECT_FALSE(U::CallByName(ZrString8("MatchCommandPass"), Of(Mine(3))));
    EXPECT_FALSE(U::CallByName(ZrString8("IsNoSuchThing"), Of(Mine(3))));
    // The parameters of a player: his translation and his team.
    const Params p = Of(Mine(4));
    EXPECT_EQ(p.m_pTeam, m_pTeam);
    EXPECT_EQ(p.m_vPosition.m_fX, 4.0f);
    EXPECT_EQ(Params(nullptr).m_pTeam, nullptr);
}

TEST_F(MatchCommandUtilitiesTest, ThePredicatesAnswerTheMatchSituations)
{
    struct Case
    {
        const char* m_pWhat;
        std::function<void()> m_fnSetUp;
        const char* m_pPredicate;
        std::function<Params()> m_fnParams;
        bool m_bExpected;
    };
    auto state = [this](u32 code) { return [this, code] { m_kMatch->SetMatchState(code); }; };
    auto none = [] {};
    auto mid = [this] { return Of(Mine(5)); };
    const std::vector<Case> cases = {
        // The percentage bands: 34 and 67 are inclusive upper bounds.
        {"P 34", [this] { PlaceLines(); }, "IsInPercentageForwardDefensiveThird", [this] { return At(-16.0f); }, true},
        {"P 34", [this] { PlaceLines(); }, "IsInPercentageForwardMiddleThird", [this] { return At(-16.0f); }, false},
        {"P 67", [this] { PlaceLines(); }, "IsInPercentageForwardMiddleThird", [this] { return At(17.0f); }, true},
        {"P 67", [this] { PlaceLines(); }, "IsInPercentageForwardAttackingThird", [this] { return At(17.0f); }, false},
        {"P 67", [this] { PlaceLines(); }, "IsInPercentageForwardDefensiveOrMiddleThird", [this] { return At(17.0f); },
         true},
        {"P 68", [this] { PlaceLines(); }, "IsInPercentageForwardAttackingThird", [this] { return At(18.0f); }, true},
        {"P 35", [this] { PlaceLines(); }, "IsInPercentageForwardMiddleOrAttackingThird", [this] { return At(-15.0f); },
         true},
        // Their line nearer the attacked goal than the ball: the reference is their line (span 100 m again).
        {"their line",
         [this] {
             PlaceLines();
             Theirs(2)->SetTranslation(ZrVec3(50.0f, 0.0f, 0.0f));
             m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
         },
         "IsInPercentageForwardAttackingThird", [this] { return At(20.0f); }, true},
        // Status codes: 5 is neither on the pitch nor on the bench.
        {"status 5", [this] { Mine(5)->SetLine(ZrPlayerEntity::LINE_OFF); }, "IsPlayerOnPitch", mid, false},
        {"status 5", [this] { Mine(5)->SetLine(ZrPlayerEntity::LINE_OFF); }, "IsPlayerOnBench", mid, false},
        {"status 4", [this] { Mine(5)->SetLine(ZrPlayerEntity::LINE_BENCH); }, "IsPlayerOnBench", mid, true},
        {"status 2", none, "IsPlayerOnPitch", mid, true},
        {"no player", none, "IsPlayerOnPitch", [this] { return Params(m_pTeam, ZrVec3(0.0f, 0.0f, 0.0f)); }, false},
        // The ball: a goalkeeper holding it in his hands does not own it.
        {"keeper's hands", [this] { m_kAnimation->SetObjectLabel(ZrLabel8("ball_in_hands")); }, "IsBallFree", mid,
         true},
        {"keeper's hands", [this] { m_kAnimation->SetObjectLabel(ZrLabel8("ball_in_hands")); },
         "IsGoalKeeperAndHasBallInHands", [this] { return Of(Mine(0)); }, true},
        {"keeper's hands", [this] { m_kAnimation->SetObjectLabel(ZrLabel8("ball_in_hands")); },
         "IsMyGoalKeeperAndHasBallInHands", mid, true},
        {"keeper's hands", [this] { m_kAnimation->SetObjectLabel(ZrLabel8("ball_in_hands")); },
         "IsTheirGoalKeeperAndHasBallInHands", mid, false},
        {"at his feet", [this] { m_kAnimation->SetObjectLabel(ZrLabel8("ball")); }, "IsGoalKeeperAndHasBallInHands",
         [this] { return Of(Mine(0)); }, false},
        {"owner", [this] { m_kBall->SetOwnerPlayer(Mine(9)); }, "IsPlayerWithBall", [this] { return Of(Mine(9)); },
         true},
        {"owner's mate", [this] { m_kBall->SetOwnerPlayer(Mine(9)); }, "IsPlayerWithBall", mid, false},
        {"owner's mate", [this] { m_kBall->SetOwnerPlayer(Mine(9)); }, "IsBallFree", mid, false},
        {"owner's mate", [this] { m_kBall->SetOwnerPlayer(Mine(9)); }, "IsPlayerWithBallOrBallFree", mid, false},
        {"opponent owns", [this] { m_kBall->SetOwnerPlayer(Theirs(9)); }, "IsOpponentWithBallOrReceivingBall", mid,
         true},
        {"mate owns", [this] { m_kBall->SetOwnerPlayer(Mine(9)); }, "IsOpponentWithBallOrReceivingBall", mid, false},
        {"no ball", [this] { m_kMatch->SetBall(nullptr); }, "IsBallFree", mid, false},
        {"goalkeeper", none, "IsPlayerAGoalKeeper", [this] { return Of(Mine(0)); }, true},
        {"outfield", none, "IsPlayerAGoalKeeper", mid, false},
        {"possession", none, "IsTeamInPossession", mid, true},
        {"their possession", none, "IsTeamInPossession", [this] { return Of(Theirs(5)); }, false},
        {"their set piece",
         [this] {
             m_pOther->SetRestartTaker(Theirs(5));
             m_kMatch->SetMatchState(24);
         },
         "IsTeamInPossessionOpenPlayOrSetPiece", [this] { return Of(Theirs(4)); }, true},
        // The match state groups.
        {"14", state(14), "IsFreeKickHappening", mid, true},
        {"15", state(15), "IsFreeKickHappening", mid, true},
        {"24", state(24), "IsFreeKickHappening", mid, true},
        {"26", state(26), "IsFreeKickHappening", mid, true},
        {"25 not a free kick", state(25), "IsFreeKickHappening", mid, false},
        {"16", state(16), "IsPenaltyHappening", mid, true},
        {"25", state(25), "IsPenaltyHappening", mid, true},
        {"15 not a penalty", state(15), "IsPenaltyHappening", mid, false},
        {"4", state(4), "IsMatchInProgress", mid, true},
        {"33", state(33), "IsMatchInProgress", mid, true},
        {"3", state(3), "IsMatchInProgress", mid, false},
        {"34", state(34), "IsMatchInProgress", mid, false},
        {"4 open play", state(4), "IsMatchInOpenPlay", mid, true},
        {"8", state(8), "IsOutOfPlayStateHappenning", mid, true},
        {"23", state(23), "IsOutOfPlayStateHappenning", mid, false},
        {"28", state(28), "IsCornerKickHappening", mid, true},
        {"29", state(29), "IsThrowInHappening", mid, true},
        {"27", state(27), "IsGoalKickHappening", mid, true},
        {"13", state(13), "IsCornerOrFreeKickHappening", mid, true},
        {"11", state(11), "IsSetPieceHappening", mid, true},
        {"4 no set piece", state(4), "IsSetPieceHappening", mid, false},
        // The takers.
        {"taker",
         [this] {
             m_pTeam->SetRestartTaker(Mine(5));
             m_kMatch->SetMatchState(28);
         },
         "IsPlayerTakingCornerKick", mid, true},
        {"taker, not a free kick",
         [this] {
             m_pTeam->SetRestartTaker(Mine(5));
             m_kMatch->SetMatchState(28);
         },
         "IsPlayerTakingFreeKick", mid, false},
        {"taker's mate",
         [this] {
             m_pTeam->SetRestartTaker(Mine(5));
             m_kMatch->SetMatchState(10);
         },
         "IsPlayerTakingSetPiece", [this] { return Of(Mine(6)); }, false},
        {"taker of a throw-in",
         [this] {
             m_pTeam->SetRestartTaker(Mine(5));
             m_kMatch->SetMatchState(10);
         },
         "IsPlayerTakingSetPiece", mid, true},
        {"taker in open play",
         [this] {
             m_pTeam->SetRestartTaker(Mine(5));
             m_kMatch->SetMatchState(4);
         },
         "IsPlayerTakingSetPiece", mid, false},
        {"my set piece", [this] { m_pTeam->SetRestartTaker(Mine(5)); }, "IsMyTeamTakingSetPiece", mid, true},
        {"best control",
         [this] {
             ZrTeamComponent::Interceptor entry;
             entry.m_pPlayer = Mine(5);
             m_pTeam->SetInterceptors({entry});
         },
         "IsPlayerOneOfBestControlPlayers", mid, true},
        {"not best control", none, "IsPlayerOneOfBestControlPlayers", mid, false},
        {"kicking", [this] { m_kAnimation->SetFlagsSet(ZrPersonAnimationComponent::FLAG_KICK_BALL); },
         "IsPlayerKickingBall", [this] { return Of(Mine(0)); }, true},
        {"not kicking", none, "IsPlayerKickingBall", [this] { return Of(Mine(0)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.m_pWhat) + ": " + c.m_pPredicate);
        c.m_fnSetUp();
        EXPECT_EQ(U::CallByName(ZrString8(c.m_pPredicate), c.m_fnParams()), c.m_bExpected);
        // Back to the base situation: open play, no owner, no taker, no lines, the ball in place.
        m_kMatch->SetBall(m_kBall.Get());
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kMatch->SetMatchState(4);
        m_pTeam->SetRestartTaker(nullptr);
        m_pOther->SetRestartTaker(nullptr);
        m_pTeam->SetInterceptors({});
        m_pTeam->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, nullptr);
        m_pOther->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, nullptr);
        m_kAnimation->SetObjectLabel(ZrLabel8());
        m_kAnimation->SetFlagsSet(0);
        Mine(5)->SetLine(2);
    }
}

TEST_F(MatchCommandUtilitiesTest, WithoutAPercentageEveryPercentagePredicateIsFalse)
{
    const char* const bands[] = {"IsInPercentageForwardDefensiveThird", "IsInPercentageForwardMiddleThird",
                                 "IsInPercentageForwardAttackingThird", "IsInPercentageForwardDefensiveOrMiddleThird",
                                 "IsInPercentageForwardMiddleOrAttackingThird"};
    struct Missing
    {
        const char* m_pWhat;
        std::function<void()> m_fnBreak;
    };
    const Missing missing[] = {
        {"the ball", [this] { m_kMatch->SetBall(nullptr); }},
        {"their line player", [this] { m_pOther->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, nullptr); }},
        {"the own line player", [this] { m_pTeam->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, nullptr); }},
        // The reference at the own line: no span to measure against.
        {"a reference at the own line",
         [this] {
             m_kBall->SetTranslation(ZrVec3(-50.0f, 0.0f, 0.0f));
             Theirs(2)->SetTranslation(ZrVec3(-50.0f, 0.0f, 0.0f));
         }},
    };
    for (const Missing& m : missing) {
        PlaceLines();
        f32 value = 0.0f;
        ASSERT_TRUE(U::GetPercentageForward(At(-40.0f), value));
        EXPECT_FLOAT_EQ(value, 10.0f);
        m.m_fnBreak();
        for (const char* band : bands)
            EXPECT_FALSE(U::CallByName(ZrString8(band), At(-40.0f))) << m.m_pWhat << ": " << band;
        m_kMatch->SetBall(m_kBall.Get());
    }
    // Without a player there is no percentage either.
    PlaceLines();
    EXPECT_FALSE(U::IsInPercentageForwardDefensiveThird(Params(m_pTeam, ZrVec3(-40.0f, 0.0f, 0.0f))));
}

TEST_F(MatchCommandUtilitiesTest, EachCommandReachesItsOrderThroughTheTeam)
{
    using namespace ZrMatchPlayerStates;
    struct Case
    {
        const char* m_pName;
        std::function<void()> m_fnSetUp;
        bool m_bTarget;
        ZrPlayerEntity* m_pCommanded;
        ZrPlayerEntity* m_pActor;
        Order m_eOrder;
    };
    ZrPlayerEntity* owner = Mine(9);
    const ZrVec3 point(30.0f, 5.0f, 0.0f);
    auto ownBall = [this, owner] { m_kBall->SetOwnerPlayer(owner); };
    auto theirBall = [this] { m_kBall->SetOwnerPlayer(Theirs(9)); };
    const std::vector<Case> cases = {
        {"MatchCommandPass", ownBall, true, Mine(5), owner, ZrPlayerTasksComponent::ORDER_PASS},
        {"MatchCommandShoot", ownBall, false, Mine(5), owner, ZrPlayerTasksComponent::ORDER_SHOOT},
        {"MatchCommandShootArrow", ownBall, true, Mine(5), owner, ZrPlayerTasksComponent::ORDER_SHOOT_AT},
        {"MatchCommandHoldUpBall", ownBall, false, Mine(5), owner, ZrPlayerTasksComponent::ORDER_HOLD_UP_BALL},
        {"MatchCommandAttackGoal", ownBall, false, Mine(5), owner, ZrPlayerTasksComponent::ORDER_ATTACK_GOAL},
        {"MatchCommandClear", ownBall, false, Mine(5), owner, ZrPlayerTasksComponent::ORDER_CLEAR},
        {"MatchCommandRun", [] {}, true, Mine(6), Mine(6), ZrPlayerTasksComponent::ORDER_RUN},
        {"MatchCommandCallBall", ownBall, false, Mine(6), owner, ZrPlayerTasksComponent::ORDER_PASS},
        {"MatchCommandMark", [] {}, true, Mine(3), Mine(3), ZrPlayerTasksComponent::ORDER_MARK},
        {"MatchCommandTackle", theirBall, false, Mine(3), Mine(3), ZrPlayerTasksComponent::ORDER_TACKLE},
        {"MatchCommandRushOpponentWithBall", theirBall, false, Mine(0), Mine(0),
         ZrPlayerTasksComponent::ORDER_RUSH_BALL_CARRIER},
        {"MatchCommandHoldPosition", [] {}, false, Mine(4), Mine(4), ZrPlayerTasksComponent::ORDER_HOLD_POSITION},
        {"MatchCommandRunIntoOpponentBox", [] {}, false, Mine(10), Mine(10), ZrPlayerTasksComponent::ORDER_RUN_INTO_BOX},
        {"MatchCommandRunToFurthestForwardPosition", [] {}, false, Mine(10), Mine(10),
         ZrPlayerTasksComponent::ORDER_RUN_FORWARD},
        {"MatchCommandSubWarmUp", [this] { Mine(7)->SetLine(ZrPlayerEntity::LINE_BENCH); }, false, Mine(7), Mine(7),
         ZrPlayerTasksComponent::ORDER_WARM_UP},
        {"MatchCommandSubSitDown", [this] { Mine(7)->SetLine(ZrPlayerEntity::LINE_BENCH); }, false, Mine(7), Mine(7),
         ZrPlayerTasksComponent::ORDER_SIT_DOWN},
        {"MatchCommandCounterAttack",
         [this] {
             Tasks(Mine(10)).EnterState(&Task(TASK_ATTACK), 0.0f);
             Theirs(2)->SetTranslation(ZrVec3(37.0f, 0.0f, 0.0f));
             m_pOther->SetLineResult(ZrTeamComponent::LINE_SECOND_LAST_DEFENDER, Theirs(2));
         },
         false, nullptr, Mine(10), ZrPlayerTasksComponent::ORDER_RUN},
        {"MatchCommandKeepPossession", [this] { m_pTeam->SetInPossession(true); }, false, nullptr, Mine(5),
         ZrPlayerTasksComponent::ORDER_KEEP_POSSESSION},
        {"MatchCommandOffside", [] {}, false, nullptr, Mine(2), ZrPlayerTasksComponent::ORDER_OFFSIDE_TRAP},
        {"MatchCommandDefendQuickly",
         [this] {
             m_pTeam->SetInPossession(false);
             Tasks(Mine(6)).EnterState(&Task(TASK_MARKING), 0.0f);
         },
         false, nullptr, Mine(6), ZrPlayerTasksComponent::ORDER_RUN},
        {"MatchCommandSetPiecePass", [this] { m_pTeam->SetRestartTaker(Mine(8)); }, true, Mine(5), Mine(8),
         ZrPlayerTasksComponent::ORDER_SET_PIECE_PASS},
    };
    ASSERT_EQ(cases.size(), size_t(U::COMMAND_COUNT));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        c.m_fnSetUp();
        const u32 before = Count(c.m_pActor);
        const Params source = c.m_pCommanded ? Of(c.m_pCommanded) : Params(m_pTeam, ZrVec3(0.0f, 0.0f, 0.0f));
        Params target(m_pTeam, point);
        if (std::string(c.m_pName) == "MatchCommandMark")
            target = Of(Theirs(6));
        const bool answered =
            c.m_bTarget ? U::CallByName(ZrString8(c.m_pName), source, target) : U::CallByName(ZrString8(c.m_pName), source);
        EXPECT_TRUE(answered);
        EXPECT_EQ(Count(c.m_pActor), before + 1);
        EXPECT_EQ(Last(c.m_pActor), c.m_eOrder);
        m_kBall->SetOwnerPlayer(nullptr);
    }
    EXPECT_TRUE(m_pTeam->IsCounterAttackOrdered());
    // The defender who marked ran back along his y towards the own goal.
    EXPECT_LT(Tasks(Mine(6)).GetLastOrder().m_kPoint.m_fX, 52.5f);
    EXPECT_EQ(Tasks(Mine(6)).GetLastOrder().m_kPoint.m_fY, 1.0f);
}

TEST_F(MatchCommandUtilitiesTest, TheCommandsEdgeCasesAndAMissingTeam)
{
    // A goalkeeper's tackle is the rush on the ball's owner.
    m_kBall->SetOwnerPlayer(Theirs(9));
    EXPECT_TRUE(U::MatchCommandTackle(Of(Mine(0))));
    EXPECT_EQ(Last(Mine(0)), ZrPlayerTasksComponent::ORDER_RUSH_BALL_CARRIER);
    // A pass whose target names a player and a position goes to the player.
    m_kBall->SetOwnerPlayer(Mine(9));
    Params target = Of(Mine(4));
    target.m_vPosition = ZrVec3(40.0f, -20.0f, 0.0f);
    EXPECT_TRUE(U::MatchCommandPass(Of(Mine(9)), target));
    EXPECT_EQ(Tasks(Mine(9)).GetLastOrder().m_pTarget, Mine(4));
    EXPECT_FALSE(Tasks(Mine(9)).GetLastOrder().m_bFlag);
    // A warm-up for a player on the pitch does nothing.
    const u32 before = Count(Mine(7));
    EXPECT_TRUE(U::MatchCommandSubWarmUp(Of(Mine(7))));
    EXPECT_EQ(Count(Mine(7)), before);
    // A player command without a player does nothing.
    EXPECT_TRUE(U::MatchCommandRun(Params(m_pTeam, ZrVec3(0.0f, 0.0f, 0.0f)), Params(m_pTeam, ZrVec3(1.0f, 0.0f, 0.0f))));
    // A missing team is logged and still answered true.
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(U::MatchCommandShoot(Params()));
    EXPECT_TRUE(U::MatchCommandTackle(Params()));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Match Command Shoot: Unexpected TeamComponent = NULL"), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Match Command Tackle: Unexpected TeamComponent = NULL"),
              1u);
}

TEST_F(MatchCommandUtilitiesTest, APitchPointIsValidWithinFiveMetresOfThePitch)
{
    ZrMemoryXmlFiles files;
    ASSERT_TRUE(ZrTestLoadBigPitch(files));
    EXPECT_TRUE(U::IsPitchPositionValidForUse(m_pTeam, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(U::IsPitchPositionValidForUse(m_pTeam, 57.0f, 0.0f, 0.0f));
    EXPECT_FALSE(U::IsPitchPositionValidForUse(m_pTeam, 58.0f, 0.0f, 0.0f));
    EXPECT_FALSE(U::IsPitchPositionValidForUse(m_pTeam, 0.0f, 39.5f, 0.0f));
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(U::IsPitchPositionValidForUse(nullptr, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence,
                                  "Method IsPitchPositionValidForUse: Unexpected pTeamComponent = NULL"),
              1u);
    // The zones of the big pitch as the team sees it: its attacked goal in the attacking third.
    EXPECT_TRUE(U::IsInAttackingThird(Params(m_pTeam, ZrVec3(45.0f, 0.0f, 0.0f))));
    EXPECT_TRUE(U::IsInDefensiveThird(Params(m_pTeam, ZrVec3(-45.0f, 0.0f, 0.0f))));
    EXPECT_TRUE(U::IsInAttackingHalf(Params(m_pTeam, ZrVec3(5.0f, 0.0f, 0.0f))));
    EXPECT_FALSE(U::IsInDefensiveHalf(Params(m_pTeam, ZrVec3(5.0f, 0.0f, 0.0f))));
}
