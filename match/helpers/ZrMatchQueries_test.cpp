// ZrMatchQueries tests: wedge and cone tests, opponents ahead and by zone, thirds, zones, state codes, the nearest
// user player and the ball predicates.
#include "match/helpers/ZrMatchQueries.h"

#include "animation/ZrIds.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "engine/main/EnSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrSceneObject.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

namespace
{
using Opponent = ZrMatchQueries::Opponent;

// A wedge opening toward +x from the origin, counter-clockwise from the ray to (10, -10) to the ray to (10, 10).
const ZrVec3 APEX(0.0f, 0.0f, 0.0f);
const ZrVec3 RAY_A(10.0f, -10.0f, 0.0f);
const ZrVec3 RAY_B(10.0f, 10.0f, 0.0f);
const ZrVec3 ATTACK(1.0f, 0.0f, 0.0f);

// Entities keep their position on their scene object.
template <class T>
ZrRefPtr<T> Placed(const ZrVec3& position)
{
    ZrRefPtr<T> entity(new T());
    ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    EXPECT_TRUE(object->StreamInit(descriptor.Get(), nullptr));
    EXPECT_TRUE(entity->SetSceneObject(object.Get()));
    entity->SetTranslation(position);
    return entity;
}

// A player with only his tasks component, to put him in a task state.
class TaskedPlayer : public ZrPlayerEntity
{
public:
    void EnterTask(ZrMatchPlayerStates::ETaskState state)
    {
        if (!GetTasksComponent())
            CreateTasksComponent();
        GetTasksComponent()->EnterState(&ZrMatchPlayerStates::Task(state), 0.0f);
    }
};

u32 FlagsOf(const char* words)
{
    ZrString16 text;
    text.FromUtf8(words);
    return ZrIds::ParseFlags(text);
}
} // namespace

TEST(ZrMatchQueriesTest, WedgeAndConeTests)
{
    const struct
    {
        ZrVec3 m_kPoint;
        bool m_bWedge;
        bool m_bCone;
    } cases[] = {
        {{5.0f, 0.0f, 0.0f}, true, true},
        {{5.0f, 5.0f, 0.0f}, true, false},  // on the wedge's ray, outside the pi/8 half-cone
        {{5.0f, 6.0f, 0.0f}, false, false},
        {{-1.0f, 0.0f, 0.0f}, false, false},
        {{5.0f, 1.0f, 3.0f}, true, true},   // the height plays no part
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZrMatchQueries::IsInWedge(c.m_kPoint, APEX, RAY_A, RAY_B), c.m_bWedge) << c.m_kPoint.m_fY;
        EXPECT_EQ(ZrMatchQueries::IsInCone(c.m_kPoint, APEX, ATTACK, 0.7853982f), c.m_bCone) << c.m_kPoint.m_fY;
    }
    EXPECT_TRUE(ZrMatchQueries::IsInCone(ZrVec3(-5.0f, 0.0f, 0.0f), APEX, ATTACK, 7.0f));
}

TEST(ZrMatchQueriesTest, LinesSegmentsAndPlanes)
{
    ZrVec3 out;
    ASSERT_TRUE(ZrMatchQueries::IntersectLines(ZrVec3(0, 0, 0), ZrVec3(1, 0, 0), ZrVec3(3, -1, 0), ZrVec3(3, 1, 2),
                                               out));
    EXPECT_FLOAT_EQ(out.m_fX, 3.0f);
    EXPECT_FLOAT_EQ(out.m_fY, 0.0f);
    EXPECT_FLOAT_EQ(out.m_fZ, 1.0f); // interpolated along the second line
    EXPECT_FALSE(ZrMatchQueries::IntersectLines(ZrVec3(0, 0, 0), ZrVec3(1, 0, 0), ZrVec3(0, 1, 0), ZrVec3(2, 1, 0),
                                                out));
    EXPECT_FALSE(ZrMatchQueries::IntersectSegments(ZrVec3(0, 0, 0), ZrVec3(1, 0, 0), ZrVec3(3, -1, 0),
                                                   ZrVec3(3, 1, 0), out));
    EXPECT_TRUE(ZrMatchQueries::IntersectSegments(ZrVec3(0, 0, 0), ZrVec3(4, 0, 0), ZrVec3(3, -1, 0),
                                                  ZrVec3(3, 1, 0), out));
    ASSERT_TRUE(ZrMatchQueries::IntersectRayPlane(ZrVec3(0, 0, 0), ZrVec3(1, 1, 0), ZrVec3(5, 0, 0),
                                                  ZrVec3(-1, 0, 0), out));
    EXPECT_FLOAT_EQ(out.m_fY, 5.0f);
    EXPECT_FALSE(ZrMatchQueries::IntersectRayPlane(ZrVec3(0, 0, 0), ZrVec3(0, 1, 0), ZrVec3(5, 0, 0),
                                                   ZrVec3(-1, 0, 0), out));
}

TEST(ZrMatchQueriesTest, OpponentsLevelWithTheApexCountThoseBehindDoNot)
{
    const Opponent opponents[] = {
        {{0.0f, 0.0f, 0.0f}, 1, false},  // level with X: counted
        {{-0.5f, 0.0f, 0.0f}, 1, false}, // behind: not
        {{4.0f, 1.0f, 0.0f}, 2, false},  // near
        {{9.0f, 0.0f, 0.0f}, 0, true},   // the goalkeeper: counted, flagged, never near
        {{3.0f, 0.0f, 0.0f}, 4, false},  // on the bench: takes no part
    };
    const ZrMatchQueries::WedgeCount near =
        ZrMatchQueries::CountOpponentsInWedge(opponents, 5, APEX, ATTACK, RAY_A, RAY_B, nullptr, nullptr, 5.0f);
    EXPECT_EQ(near.m_uCount, 3u);
    EXPECT_EQ(near.m_uNear, 2u);
    EXPECT_TRUE(near.m_bGoalkeeper);
    const ZrMatchQueries::WedgeCount none = ZrMatchQueries::CountOpponentsInWedge(
        opponents, 5, APEX, ATTACK, RAY_A, RAY_B, nullptr, nullptr, ZrMatchQueries::NO_RADIUS);
    EXPECT_EQ(none.m_uCount, 3u);
    EXPECT_EQ(none.m_uNear, 0u);
    // A second wedge narrows the count.
    const ZrVec3 a2(10.0f, -0.5f, 0.0f);
    const ZrVec3 b2(10.0f, 0.5f, 0.0f);
    EXPECT_EQ(ZrMatchQueries::CountOpponentsInWedge(opponents, 5, APEX, ATTACK, RAY_A, RAY_B, &a2, &b2, 5.0f).m_uCount,
              2u);
    EXPECT_EQ(ZrMatchQueries::CountOpponentsInCone(opponents, 5, APEX, ATTACK), 2u);
}

// Seven wedges of a fan ahead of the apex, counter-clockwise from the right touch line to the left one.
TEST(ZrMatchQueriesTest, OpponentsByZoneAreCountedByTheFirstWedgeTheyLieIn)
{
    ZrVec3 fan[ZrMatchQueries::ZONE_POINT_COUNT];
    for (u32 i = 0; i < ZrMatchQueries::ZONE_POINT_COUNT; ++i) {
        const f32 angle = -1.5707964f + 3.1415927f * f32(i) / 7.0f;
        fan[i] = ZrVec3(APEX.m_fX + 20.0f * std::cos(angle), APEX.m_fY + 20.0f * std::sin(angle), 0.0f);
    }
    auto at = [](f32 degrees, f32 distance) {
        const f32 angle = degrees * 3.1415927f / 180.0f;
        return ZrVec3(APEX.m_fX + distance * std::cos(angle), APEX.m_fY + distance * std::sin(angle), 0.0f);
    };
    const Opponent opponents[] = {
        {at(-80.0f, 10.0f), 1, false}, // first wedge: count 1
        {at(-50.0f, 30.0f), 2, false}, // second wedge, beyond the points: count 2
        {at(-20.0f, 5.0f), 2, false},  // third: count 2
        {at(10.0f, 5.0f), 3, false},   // fourth: count 3
        {at(0.0f, 8.0f), 0, true},     // the goalkeeper: never counted
        {at(85.0f, 5.0f), 3, false},   // seventh: count 4
        {at(60.0f, 5.0f), 5, false},   // takes no part
        {at(180.0f, 5.0f), 1, false},  // behind the apex
    };
    const ZrMatchQueries::ZoneCounts counts =
        ZrMatchQueries::CountOpponentsByZone(opponents, u32(std::size(opponents)), APEX, ATTACK, fan);
    const u32 expected[4] = {1, 2, 1, 1};
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(counts.m_auCounts[i], expected[i]) << i;
}

TEST(ZrMatchQueriesTest, ThirdsZonesAndStateCodes)
{
    const struct
    {
        f32 m_fPercent;
        bool m_bDefensive, m_bMiddle, m_bAttacking, m_bOpposingHalf;
    } thirds[] = {
        {34.0f, true, false, false, false},
        {34.5f, false, true, false, false},
        {50.0f, false, true, false, false},
        {67.0f, false, true, false, true},
        {67.5f, false, false, true, true},
    };
    for (const auto& t : thirds) {
        EXPECT_EQ(ZrMatchQueries::IsPercentDefensiveThird(t.m_fPercent), t.m_bDefensive) << t.m_fPercent;
        EXPECT_EQ(ZrMatchQueries::IsPercentMiddleThird(t.m_fPercent), t.m_bMiddle) << t.m_fPercent;
        EXPECT_EQ(ZrMatchQueries::IsPercentAttackingThird(t.m_fPercent), t.m_bAttacking) << t.m_fPercent;
        EXPECT_EQ(ZrMatchQueries::IsPercentOpposingHalf(t.m_fPercent), t.m_bOpposingHalf) << t.m_fPercent;
    }
    const struct
    {
        u32 m_uZone;
        bool m_bMiddle, m_bAttackingHalf, m_bDefensiveHalf, m_bAttackingThird, m_bDefensiveThird;
    } zones[] = {
        {2, false, true, false, true, false},
        {3, true, true, false, false, false},
        {4, true, false, true, false, false},
        {5, false, false, true, false, true},
    };
    for (const auto& z : zones) {
        EXPECT_EQ(ZrMatchQueries::IsZoneMiddleThird(z.m_uZone), z.m_bMiddle) << z.m_uZone;
        EXPECT_EQ(ZrMatchQueries::IsZoneAttackingHalf(z.m_uZone), z.m_bAttackingHalf) << z.m_uZone;
        EXPECT_EQ(ZrMatchQueries::IsZoneDefensiveHalf(z.m_uZone), z.m_bDefensiveHalf) << z.m_uZone;
        EXPECT_EQ(ZrMatchQueries::IsZoneAttackingThird(z.m_uZone), z.m_bAttackingThird) << z.m_uZone;
        EXPECT_EQ(ZrMatchQueries::IsZoneDefensiveThird(z.m_uZone), z.m_bDefensiveThird) << z.m_uZone;
    }
    const struct
    {
        u32 m_uState;
        bool m_bOpenPlay, m_bInProgress, m_bOutOfPlay, m_bSetPiece;
        u32 m_uRestart;
    } states[] = {
        {4, true, true, false, false, 63},   {33, false, true, false, false, 63}, {34, false, false, false, false, 63},
        {8, false, true, true, false, 63},   {23, false, true, false, false, 63}, {10, false, true, true, true, 29},
        {28, false, true, false, true, 25},  {11, false, true, true, true, 30},   {16, false, true, true, true, 63},
        {26, false, true, false, true, 63},
    };
    for (const auto& s : states) {
        EXPECT_EQ(ZrMatchQueries::IsOpenPlay(s.m_uState), s.m_bOpenPlay) << s.m_uState;
        EXPECT_EQ(ZrMatchQueries::IsMatchInProgress(s.m_uState), s.m_bInProgress) << s.m_uState;
        EXPECT_EQ(ZrMatchQueries::IsOutOfPlay(s.m_uState), s.m_bOutOfPlay) << s.m_uState;
        EXPECT_EQ(ZrMatchQueries::IsSetPiece(s.m_uState), s.m_bSetPiece) << s.m_uState;
        EXPECT_EQ(ZrMatchQueries::GetRestartCode(s.m_uState), s.m_uRestart) << s.m_uState;
    }
    EXPECT_TRUE(ZrMatchQueries::IsSecondaryState(38));
    EXPECT_FALSE(ZrMatchQueries::IsSecondaryState(42));
}

TEST(ZrMatchQueriesTest, PercentForwardMeasuresFromTheOwnGoal)
{
    // Own goal at 0, opposing goal at 100, the ball at 60: the reference at 90 is nearer the goal.
    EXPECT_FLOAT_EQ(ZrMatchQueries::GetPercentForward(25.0f, 0.0f, 100.0f, 60.0f, 90.0f), 25.0f);
    // Reference at 50: the ball is nearer, so the length is 60.
    EXPECT_FLOAT_EQ(ZrMatchQueries::GetPercentForward(30.0f, 0.0f, 100.0f, 60.0f, 50.0f), 50.0f);
    EXPECT_FLOAT_EQ(ZrMatchQueries::GetPercentForward(30.0f, 0.0f, 0.0f, 0.0f, 0.0f), -100.0f);
}

TEST(ZrMatchQueriesTest, OfTwoEquallyNearUserPlayersTheLaterInTheListIsNearest)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrMatchActivity activity;
    EXPECT_EQ(ZrMatchQueries::GetUserPlayerNearestToBall(&activity), nullptr);
    ZrRefPtr<ZrBallEntity> ball = Placed<ZrBallEntity>(ZrVec3(0.0f, 0.0f, 0.0f));
    activity.SetBall(ball.Get());
    EXPECT_EQ(ZrMatchQueries::GetUserPlayerNearestToBall(&activity), nullptr); // no user's team
    ZrMatchActivity::Team& team = activity.GetTeam(1);
    team.m_bUser = true;
    const ZrVec3 spots[] = {{3, 0, 0}, {0, 3, 0}, {5, 0, 0}, {1, 0, 0}, {0, 2, 0}};
    const u32 lines[] = {1, 2, 3, 4, 1}; // the fourth sits on the bench
    for (u32 i = 0; i < 5; ++i) {
        ZrRefPtr<TaskedPlayer> player = Placed<TaskedPlayer>(spots[i]);
        player->SetLine(lines[i]);
        team.m_kPlayers.push_back(ZrRefPtr<ZrPlayerEntity>(player.Get()));
    }
    // The nearest is down or protesting: the next nearest answers, the later of the two at 3.0.
    for (ZrMatchPlayerStates::ETaskState down : {ZrMatchPlayerStates::TASK_FALLING, ZrMatchPlayerStates::TASK_PROTEST,
                                                 ZrMatchPlayerStates::TASK_GETTING_UP}) {
        static_cast<TaskedPlayer*>(team.m_kPlayers[4].Get())->EnterTask(down);
        EXPECT_EQ(ZrMatchQueries::GetUserPlayerNearestToBall(&activity), team.m_kPlayers[1].Get()) << down;
    }
    static_cast<TaskedPlayer*>(team.m_kPlayers[4].Get())->EnterTask(ZrMatchPlayerStates::TASK_RUN_TO_THE_BALL);
    EXPECT_EQ(ZrMatchQueries::GetUserPlayerNearestToBall(&activity), team.m_kPlayers[4].Get());
    team.m_kPlayers.pop_back();
    EXPECT_EQ(ZrMatchQueries::GetUserPlayerNearestToBall(&activity), team.m_kPlayers[1].Get());
    EXPECT_EQ(ZrMatchQueries::GetUserSide(&activity), 1u);
    activity.GetTeam(0).m_bUser = true;
    EXPECT_EQ(ZrMatchQueries::GetUserSide(&activity), 0u);
    EXPECT_EQ(ZrMatchQueries::GetUserSide(nullptr), ZrMatchQueries::NO_SIDE);
    // The last of the list in goal is the goalkeeper.
    EXPECT_EQ(ZrMatchQueries::GetTeamGoalkeeper(&activity, 1), nullptr);
    team.m_kPlayers[0]->SetLine(0);
    team.m_kPlayers[2]->SetLine(0);
    EXPECT_EQ(ZrMatchQueries::GetTeamGoalkeeper(&activity, 1), team.m_kPlayers[2].Get());
    EXPECT_EQ(ZrMatchQueries::GetTeamGoalkeeper(&activity, 2), nullptr);
}

TEST(ZrMatchQueriesTest, ACloserOpponentAndTheReferenceLine)
{
    const Opponent opponents[] = {
        {{1.0f, 0.0f, 0.0f}, 0, true},  // the goalkeeper: never closer
        {{2.0f, 0.0f, 0.0f}, 5, false}, // takes no part
        {{3.0f, 0.0f, 0.0f}, 2, false},
        {{4.0f, 0.0f, 0.0f}, 3, false},
    };
    const ZrVec3 x(0.0f, 0.0f, 0.0f);
    const struct
    {
        f32 m_fPlayerX;
        u32 m_uExcluded;
        bool m_bCloser;
    } cases[] = {
        {5.0f, ZrMatchQueries::NONE_INDEX, true}, {3.0f, ZrMatchQueries::NONE_INDEX, false}, // equal is not closer
        {3.5f, 2, false},                         {4.5f, 2, true},
        {2.5f, ZrMatchQueries::NONE_INDEX, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZrMatchQueries::IsCloserOpponent(opponents, 4, ZrVec3(c.m_fPlayerX, 0.0f, 0.0f), x, c.m_uExcluded),
                  c.m_bCloser)
            << c.m_fPlayerX << " " << c.m_uExcluded;

    const struct
    {
        f32 m_fP, m_fQ, m_fMargin;
        bool m_bNearer;
    } lines[] = {{30.0f, 20.0f, 5.0f, true}, {30.0f, 25.0f, 5.0f, false}, {-30.0f, 10.0f, 5.0f, true},
                 {30.0f, 20.0f, -15.0f, true}, {10.0f, 20.0f, 0.0f, false}};
    for (const auto& l : lines)
        EXPECT_EQ(ZrMatchQueries::IsNearerToReferenceLine(ZrVec3(l.m_fP, 0, 0), ZrVec3(l.m_fQ, 0, 0), l.m_fMargin,
                                                          0.0f),
                  l.m_bNearer)
            << l.m_fP << " " << l.m_fQ;
}

TEST(ZrMatchQueriesTest, AFirstCandidateWithoutControlBallIsNotReceiving)
{
    // The constants are the animation database's bits of the two words.
    EXPECT_EQ(FlagsOf("control_ball"), ZrMatchQueries::ACTION_CONTROL_BALL);
    EXPECT_EQ(FlagsOf("kick_ball"), ZrMatchQueries::ACTION_KICK_BALL);
    const u32 control = FlagsOf("control_ball_foot");
    const u32 kick = FlagsOf("kick_ball_foot");
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrRefPtr<ZrPlayerEntity> one(new ZrPlayerEntity()), two(new ZrPlayerEntity());
    const ZrPlayerEntity& player = *one;
    const ZrPlayerEntity& other = *two;
    const struct
    {
        const ZrPlayerEntity* m_pOwner;
        const ZrPlayerEntity* m_pFirst;
        bool m_bBeats;
        u32 m_uFlags;
        bool m_bReceiving;
    } cases[] = {
        {&player, nullptr, false, 0, true},       // with the ball
        {nullptr, &player, true, control, true},  // first, in time, controlling
        {nullptr, &player, true, kick, false},    // first but no "control_ball"
        {nullptr, &player, true, 0, false},
        {nullptr, &player, false, control, false}, // the opponents get there first
        {nullptr, &other, true, control, false},   // another is first
        {&other, &player, true, control, true},
    };
    for (const auto& c : cases) {
        ZrMatchQueries::BallRace race;
        race.m_pFirst = c.m_pFirst;
        race.m_bBeatsOpponents = c.m_bBeats;
        EXPECT_EQ(ZrMatchQueries::IsWithBallOrReceivingBall(&player, c.m_pOwner, race, c.m_uFlags), c.m_bReceiving)
            << (&c - cases);
    }
    EXPECT_FALSE(ZrMatchQueries::IsWithBallOrReceivingBall(nullptr, nullptr, ZrMatchQueries::BallRace(), control));

    EXPECT_TRUE(ZrMatchQueries::IsKickingBall(kick));
    EXPECT_FALSE(ZrMatchQueries::IsKickingBall(control));
    EXPECT_TRUE(ZrMatchQueries::IsOpponentWithBall(true, control));
    EXPECT_FALSE(ZrMatchQueries::IsOpponentWithBall(true, kick));
    EXPECT_FALSE(ZrMatchQueries::IsOpponentWithBall(false, control));
    ZrMatchQueries::BallRace theirs;
    EXPECT_FALSE(ZrMatchQueries::IsOpponentReceivingBall(theirs, control));
    theirs.m_pFirst = &other;
    EXPECT_TRUE(ZrMatchQueries::IsOpponentReceivingBall(theirs, control));
    EXPECT_FALSE(ZrMatchQueries::IsOpponentReceivingBall(theirs, kick));
}

TEST(ZrMatchQueriesTest, BallTasksAndTheActiveBallPlayer)
{
    using namespace ZrMatchPlayerStates;
    const struct
    {
        ETaskState m_eTask;
        bool m_bBallTask, m_bDown, m_bActive;
    } cases[] = {
        {TASK_QUICK_PASS_THE_BALL, true, false, true}, {TASK_RUN_TO_THE_BALL, true, false, true},
        {TASK_QUICK_HEAD_THE_BALL, true, false, true}, {TASK_RECEIVE_THE_BALL, true, false, true},
        {TASK_CLEAR, true, false, true},               {TASK_SHOOT, true, false, true},
        {TASK_PASS_THE_BALL, false, false, true},      {TASK_FALLING, false, true, false},
        {TASK_PROTEST, false, true, false},            {TASK_GETTING_UP, false, true, false},
        {TASK_IS_ON_BENCH, false, false, false},       {TASK_DRIBBLE_BALL, false, false, false},
    };
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrRefPtr<TaskedPlayer> tasked(new TaskedPlayer());
    ZrRefPtr<ZrPlayerEntity> owned(new ZrPlayerEntity());
    TaskedPlayer& player = *tasked;
    ZrPlayerEntity& owner = *owned;
    EXPECT_FALSE(ZrMatchQueries::IsOnBallTask(nullptr));
    EXPECT_EQ(ZrMatchQueries::GetActiveBallPlayer(nullptr, &player), nullptr) << "no task yet";
    for (const auto& c : cases) {
        EXPECT_EQ(ZrMatchQueries::IsOnBallTask(&Task(c.m_eTask)), c.m_bBallTask) << c.m_eTask;
        EXPECT_EQ(ZrMatchQueries::IsDownOrProtesting(&Task(c.m_eTask)), c.m_bDown) << c.m_eTask;
        player.EnterTask(c.m_eTask);
        EXPECT_EQ(ZrMatchQueries::GetActiveBallPlayer(nullptr, &player), c.m_bActive ? &player : nullptr)
            << c.m_eTask;
        EXPECT_EQ(ZrMatchQueries::GetActiveBallPlayer(&owner, &player), &owner) << c.m_eTask;
    }
    EXPECT_EQ(ZrMatchQueries::GetActiveBallPlayer(nullptr, nullptr), nullptr);

    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrMatchQueries::IsPitchPositionValidForUse(nullptr, ZrVec3(0, 0, 0), 0.0f));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark,
                                  "Method IsPitchPositionValidForUse: Unexpected pTeamComponent = NULL"),
              1u);
}

TEST(ZrMatchQueriesTest, TeamAndPlayerPredicatesOnOneMatch)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    if (!EnIsEngineStarted())
        EnEngineStartup();
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ASSERT_TRUE(match->Activate());
    ZrTeamComponent* home = match->GetTeamComponent(0);
    ZrTeamComponent* away = match->GetTeamComponent(1);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(away, nullptr);
    ZrRefPtr<ZrPlayerEntity> ourTaker(new ZrPlayerEntity()), theirTaker(new ZrPlayerEntity());
    ZrPlayerEntity& ours = *ourTaker;
    ZrPlayerEntity& theirs = *theirTaker;
    ours.SetTeam(0);
    theirs.SetTeam(1);

    home->SetInPossession(false);
    EXPECT_FALSE(ZrMatchQueries::IsTeamInPossession(home));
    EXPECT_FALSE(ZrMatchQueries::IsTeamTakingSetPiece(home));
    EXPECT_FALSE(ZrMatchQueries::IsTeamInPossessionOpenPlayOrSetPiece(home));
    home->SetRestartTaker(&theirs); // a taker of the other side does not count
    EXPECT_FALSE(ZrMatchQueries::IsTeamTakingSetPiece(home));
    home->SetRestartTaker(&ours);
    EXPECT_TRUE(ZrMatchQueries::IsTeamTakingSetPiece(home));
    EXPECT_TRUE(ZrMatchQueries::IsTeamInPossessionOpenPlayOrSetPiece(home));
    home->SetRestartTaker(nullptr);
    home->SetInPossession(true);
    EXPECT_TRUE(ZrMatchQueries::IsTeamInPossessionOpenPlayOrSetPiece(home));

    const struct
    {
        u32 m_uState;
        bool m_bInProgress;
    } states[] = {{3, false}, {4, true}, {33, true}, {34, false}};
    for (const auto& s : states) {
        match->SetMatchState(s.m_uState);
        EXPECT_EQ(ZrMatchQueries::IsTeamMatchInProgress(away), s.m_bInProgress) << s.m_uState;
    }
    EXPECT_FALSE(ZrMatchQueries::IsTeamInPossession(nullptr));
    EXPECT_FALSE(ZrMatchQueries::IsTeamTakingSetPiece(nullptr));
    EXPECT_FALSE(ZrMatchQueries::IsTeamMatchInProgress(nullptr));

    // The players' predicates on the same match.
    ZrRefPtr<TaskedPlayer> tasked(new TaskedPlayer());
    TaskedPlayer& player = *tasked;
    EXPECT_FALSE(ZrMatchQueries::IsBallFree(match.Get())) << "no ball yet";
    ZrRefPtr<ZrBallEntity> ball = Placed<ZrBallEntity>(ZrVec3(0.0f, 0.0f, 0.0f));
    match->SetBall(ball.Get());
    EXPECT_TRUE(ZrMatchQueries::IsBallFree(match.Get()));
    EXPECT_FALSE(ZrMatchQueries::IsPlayerWithBall(&player, match.Get()));
    EXPECT_TRUE(ZrMatchQueries::IsPlayerWithBallOrBallFree(&ours, match.Get()));
    ASSERT_TRUE(ball->SetOwnerPlayer(&player));
    EXPECT_FALSE(ZrMatchQueries::IsBallFree(match.Get()));
    EXPECT_TRUE(ZrMatchQueries::IsPlayerWithBall(&player, match.Get()));
    EXPECT_TRUE(ZrMatchQueries::IsPlayerWithBallOrBallFree(&player, match.Get()));
    EXPECT_FALSE(ZrMatchQueries::IsPlayerWithBallOrBallFree(&ours, match.Get()));
    EXPECT_FALSE(ZrMatchQueries::IsPlayerWithBall(nullptr, match.Get()));
    ball->SetOwnerPlayer(nullptr);

    EXPECT_FALSE(ZrMatchQueries::IsHomePlayer(&player, match.Get())) << "no tasks, no team";
    EXPECT_EQ(ZrMatchQueries::GetMatchTarget(&player), 0);
    player.EnterTask(ZrMatchPlayerStates::TASK_IS_ON_BENCH);
    EXPECT_TRUE(ZrMatchQueries::IsPlayerSittingOnBench(&player));
    player.SetLine(4);
    EXPECT_TRUE(ZrMatchQueries::IsPlayerOnBench(&player));
    player.SetLine(2);
    EXPECT_FALSE(ZrMatchQueries::IsPlayerOnBench(&player));
    player.EnterTask(ZrMatchPlayerStates::TASK_SIT_ON_BENCH);
    EXPECT_FALSE(ZrMatchQueries::IsPlayerSittingOnBench(&player));
    player.GetTasksComponent()->SetTeam(away);
    EXPECT_FALSE(ZrMatchQueries::IsHomePlayer(&player, match.Get()));
    EXPECT_TRUE(ZrMatchQueries::IsAwayPlayer(&player, match.Get()));
    EXPECT_EQ(ZrMatchQueries::GetMatchTarget(&player), 0) << "a squad without run-time data";
    player.GetTasksComponent()->SetTeam(home);
    EXPECT_TRUE(ZrMatchQueries::IsHomePlayer(&player, match.Get()));
    EXPECT_FALSE(ZrMatchQueries::IsAwayPlayer(&player, match.Get()));
    player.GetTasksComponent()->SetTeam(nullptr);

    EXPECT_TRUE(ZrMatchQueries::IsGoalkeeperWithBallInHands(true, ZrLabel8("ball_in_hands")));
    EXPECT_FALSE(ZrMatchQueries::IsGoalkeeperWithBallInHands(false, ZrLabel8("ball_in_hands")));
    EXPECT_FALSE(ZrMatchQueries::IsGoalkeeperWithBallInHands(true, ZrLabel8("running")));
    match->DetachAllComponents(false);
}
