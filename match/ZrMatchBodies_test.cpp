// Match players' bodies in a headless 3D match at fixed steps of 0.04 s with the generated animation database and
// positions files, nothing in the test moving anybody: the execution layer's gaits carry each player (at the data's
// speeds, turning as its steps say) into his kick-off place; a ball left free in open play is chased by the player
// his side's race picks, and the nearest player reaches it first and takes it; two runs of one seed move everybody
// alike; nothing logs an error.
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestMatchPlacing.h"

#include "animation/ZrIds.h"
#include "core/ZrLogger.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrFsmStateBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr f32 BODY_STEP = 0.04f;

class MatchBodies
{
public:
    bool SetUp(u32 seed)
    {
        if (!m_kFrame.SetUp(seed, false, 0, false, BTV_GAMEDATA_BUILD_DIR) || !m_kFrame.DetachDecisions() ||
            !m_kIds.Load())
            return false;
        m_kFrame.SetStep(BODY_STEP);
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 0; i < 11; ++i) {
                const ZrTestLineUpPlace& place = ZR_TEST_LINE_UP_442[i];
                Player(side, i)->GetPositionComponent()->SetPosition(place.m_iSide, 0, i, place.m_iRole, 0,
                                                                     place.m_iLine, &Match());
            }
        m_uLogStart = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        return true;
    }
    ZrMatchActivity& Match() { return *m_kFrame.GetMatch(); }
    ZrTeamComponent& Team(u32 side) { return *Match().GetTeamComponent(side); }
    ZrPlayerEntity* Player(u32 side, u32 index) { return Match().GetTeam(side).m_kPlayers[index].Get(); }
    void Run(f32 seconds)
    {
        const u32 steps = u32(seconds / BODY_STEP + 0.5f);
        for (u32 i = 0; i < steps; ++i)
            m_kFrame.Step();
    }
    // Every player's position and the ball's, as bytes.
    std::vector<u8> Positions()
    {
        std::vector<u8> out;
        const auto put = [&out](const ZrVec3& at) {
            const f32 values[3] = {at.m_fX, at.m_fY, at.m_fZ};
            const u8* bytes = reinterpret_cast<const u8*>(values);
            out.insert(out.end(), bytes, bytes + sizeof(values));
        };
        for (u32 side = 0; side < 2; ++side)
            for (u32 p = 0; p < 11; ++p)
                put(Player(side, p)->GetTranslation());
        put(Match().GetBall()->GetTranslation());
        return out;
    }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uLogStart); }

private:
    // The generated animation database (the frame's folder is the generated data's); released after the players.
    struct AnimationDatabase
    {
        bool m_bMade = false;
        bool Load()
        {
            m_bMade = ZrIds::CreateInstance() != nullptr;
            if (!ZrIds::Instance()->AreAnimationsLoaded())
                ZrIds::Instance()->Create();
            return ZrIds::Instance()->AreAnimationsLoaded();
        }
        ~AnimationDatabase()
        {
            if (m_bMade)
                ZrIds::DestroyInstance();
        }
    };
    AnimationDatabase m_kIds;
    ZrHeadlessMatch m_kFrame;
    u32 m_uLogStart = 0;
};

std::string TaskName(ZrPlayerEntity* player)
{
    const ZrFsmStateBase* state = player->GetTasksComponent()->GetCurrentFsmState();
    return state ? state->GetName() : "";
}

struct BodiesOutcome
{
    std::vector<u8> m_kPositions;
    // The first player within 1 m of the free ball.
    ZrPlayerEntity* m_pFirstOwner = nullptr;
    ZrPlayerEntity* m_pNearest = nullptr;
};

BodiesOutcome PlayBodies(u32 seed, bool check)
{
    BodiesOutcome outcome;
    MatchBodies game;
    EXPECT_TRUE(game.SetUp(seed));
    if (::testing::Test::HasFatalFailure())
        return outcome;
    ZrMatchActivity& match = game.Match();
    ZrBallEntity& ball = *match.GetBall();
    ZrVec3 spot;
    ZrPitchUtility::Instance()->GetKickOffPosition(match.GetPitchId(), spot);

    // The kick-off set-up: everybody walks or runs from where the match put him to his place.
    game.Team(0).SetInPossession(true);
    game.Team(1).SetInPossession(false);
    ball.SetTranslation(spot);
    match.SetMatchState(2);
    std::vector<ZrVec3> starts;
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 1; i < 11; ++i)
            starts.push_back(game.Player(side, i)->GetTranslation());
    game.Run(25.0f);
    if (check) {
        u32 moved = 0;
        for (u32 side = 0; side < 2; ++side)
            for (u32 i = 1; i < 11; ++i) {
                ZrPlayerEntity* player = game.Player(side, i);
                SCOPED_TRACE(std::to_string(side) + "/" + std::to_string(i) + " " + TaskName(player));
                const ZrVec3 at = player->GetTranslation();
                EXPECT_LE(ZrPitchUtility::DistanceXY(at, player->GetTasksComponent()->GetMoveTarget()), 1.0f);
                if (ZrPitchUtility::DistanceXY(at, starts[side * 10 + i - 1]) > 3.0f)
                    ++moved;
            }
        EXPECT_GE(moved, 10u) << "the players walked to their places";
    }

    // Open play, the ball left free 9 m in front of team 0's right midfielder.
    const ZrTeamComponent& home = game.Team(0);
    const f32 forward = home.GetAttackedGoal().m_fX > home.GetOwnGoal().m_fX ? 1.0f : -1.0f;
    ZrPlayerEntity* midfielder = game.Player(0, 5);
    const ZrVec3 m = midfielder->GetTranslation();
    const ZrVec3 loose(m.m_fX + forward * 9.0f, m.m_fY, 0.11f);
    ball.SetTranslation(loose);
    f32 nearest = 1e9f;
    for (u32 side = 0; side < 2; ++side)
        for (u32 i = 0; i < 11; ++i) {
            const f32 d = ZrPitchUtility::DistanceXY(game.Player(side, i)->GetTranslation(), loose);
            if (d < nearest) {
                nearest = d;
                outcome.m_pNearest = game.Player(side, i);
            }
        }
    match.SetMatchState(4);
    const ZrVec3 before = outcome.m_pNearest->GetTranslation();
    for (u32 i = 0; i < u32(8.0f / BODY_STEP) && !outcome.m_pFirstOwner; ++i) {
        game.Run(BODY_STEP);
        for (u32 side = 0; side < 2 && !outcome.m_pFirstOwner; ++side)
            for (u32 p = 0; p < 11 && !outcome.m_pFirstOwner; ++p)
                if (ZrPitchUtility::DistanceXY(game.Player(side, p)->GetTranslation(), loose) < 1.0f)
                    outcome.m_pFirstOwner = game.Player(side, p);
    }
    const std::string task = outcome.m_pNearest ? TaskName(outcome.m_pNearest) : "";
    ZrPlayerEntity* owner = nullptr;
    for (u32 i = 0; i < u32(3.0f / BODY_STEP) && !owner; ++i) {
        game.Run(BODY_STEP);
        owner = ball.GetOwnerPlayer();
    }
    if (check) {
        EXPECT_EQ(outcome.m_pFirstOwner, outcome.m_pNearest) << "the nearest player reaches the free ball first";
        EXPECT_EQ(task, "run to the ball") << "his side's race sent him";
        EXPECT_EQ(owner, outcome.m_pNearest) << "and he takes it";
        if (owner)
            EXPECT_EQ(owner->GetTasksComponent()->GetTeam()->IsInPossession(), true);
        EXPECT_GT(ZrPitchUtility::DistanceXY(before, outcome.m_pNearest->GetTranslation()), 2.0f);
        EXPECT_EQ(game.Errors(), "");
    }
    game.Run(2.0f);
    outcome.m_kPositions = game.Positions();
    return outcome;
}
} // namespace

TEST(MatchBodiesTest, PlayersRunToTheirPlacesAndTheNearestTakesAFreeBallAlikeEachRun)
{
    const BodiesOutcome first = PlayBodies(5, true);
    ASSERT_FALSE(first.m_kPositions.empty());
    const BodiesOutcome second = PlayBodies(5, false);
    EXPECT_EQ(first.m_kPositions, second.m_kPositions);
}
