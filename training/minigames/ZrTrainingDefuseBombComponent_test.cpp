// The bomb defusing: a walk onto the spark after the jumps' time, a jump landing too far, the explosion once a round,
// the exhausted player's new round and the turn's limit per update.
#include "training/minigames/ZrTrainingDefuseBombComponent.h"

#include "ai/ZrPersonAiComponent.h"
#include "app/ZrGameTimer.h"
#include "core/ZrDate.h"
#include "engine/main/EnNode.h"
#include "engine/main/EnSystem.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrUpdateContext.h"
#include "platform/ZrPlatformProcess.h"
#include "tests/ZrMiniGameReportCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseLocation.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/minigames/ZrMiniGameReport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
const ZrLabel8 DEFUSE_READY("EventPlayerReady");
const ZrLabel8 DEFUSE_RUN("TRAININGCHICKENRUN");
const ZrLabel8 DEFUSE_JUMP("DEFUSEBOMBJUMP");
const ZrLabel8 DEFUSE_SUCCEED("DEFUSEBOMBSUCCEED");
const ZrLabel8 DEFUSE_DODGE("TRAININGSAVESHOTSDODGE");
const ZrLabel8 DEFUSE_BLOWN("DEFUSEBOMBEXPLODE");
const ZrLabel8 DEFUSE_EXHAUSTED("EXHAUSTED");

class DefuseBombTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        // A factor of 1: the seconds the tests add are the round's.
        m_kLevel->GetGameTimer()->SetGameTimeFactor(ZrGameTimer::GAME_TIME_FACTOR_REALISTIC);
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        m_pLocation = std::make_unique<ZrTestExerciseLocation>(m_kTraining.Get());
        // The bomb at (10, 0): its ground node 2 m before it, its spark 4 m to its side.
        m_pBomb = m_pLocation->Add("BombDiffuse01", ZrVec3(10.0f, 0.0f, 0.0f));
        AddNode("D_Bip01_Ground", ZrVec3(-2.0f, 0.0f, 0.0f));
        AddNode("Spark", ZrVec3(0.0f, 4.0f, 0.0f));
        m_kDefuse = new ZrTrainingDefuseBombComponent();
        ASSERT_TRUE(m_pLocation->Attach(m_kDefuse.Get(), Types::EXERCISE_TYPE_SUPERTRAINING_DEFUSE_BOMB,
                                        Types::EXERCISE_LEVEL_SUPER));
        for (u32 i = 0; i < 2; ++i)
            m_aPlayers[i] = m_pLocation->Player(ZrVec3(0.0f, f32(i), 0.0f));
    }
    void TearDown() override
    {
        m_pLocation.reset();
        m_kLevel->DetachActivity(m_kTraining.Get());
        ZrTestCareerClub::TearDown();
    }
    void AddNode(const char* name, const ZrVec3& at)
    {
        auto* root = EnDynamicCast<EnNode>(m_pBomb->GetSceneGraphRoot()->GetEngineObject());
        auto* node = new EnNode;
        node->SetName(EnFixedString(name));
        root->AttachChild(node);
        m_pBomb->GetSceneGraphNode(ZrString8(name))->SetLocalTranslation(at);
    }
    // The forward at the heading (radians from +x towards +y).
    static void Face(ZrEntity* person, f32 heading) { person->SetRotationAngle(-heading, 0.0f, 0.0f, 1.0f); }
    ZrLabel8 LastAnimation(ZrEntity* person) const { return ZrPersonAiComponent::FindIn(person)->GetLastAnimation(); }
    // The first player at his bomb: at the ground node facing +x, his round started.
    ZrPlayerEntity* Arrive()
    {
        ZrPlayerEntity* player = m_aPlayers[0];
        EXPECT_TRUE(m_kDefuse->AddPlayer(player, ZrLabel8()));
        player->SetTranslation(ZrVec3(8.0f, 0.0f, 0.0f));
        player->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_READY));
        return player;
    }
    void Step(f32 seconds)
    {
        m_kLevel->GetGameTimer()->AddSeconds(seconds);
        m_kDefuse->Update(m_kContext);
    }
    const ZrTrainingDefuseBombComponent::Bomb& Bomb() const { return m_kDefuse->GetBombs()[0]; }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    std::unique_ptr<ZrTestExerciseLocation> m_pLocation;
    ZrRefPtr<ZrTrainingDefuseBombComponent> m_kDefuse;
    ZrEntity* m_pBomb = nullptr;
    ZrPlayerEntity* m_aPlayers[2] = {};
    ZrUpdateContext m_kContext;
};
} // namespace

TEST_F(DefuseBombTest, APlayerTakesAFreeBombAndHisRoundStartsAtIt)
{
    ASSERT_EQ(m_kDefuse->GetBombs().size(), 1u);
    const ZrVec3 spark = ZrTrainingDefuseBombComponent::GetSparkPosition(Bomb());
    EXPECT_FLOAT_EQ(spark.m_fX, 10.0f);
    EXPECT_FLOAT_EQ(spark.m_fY, 4.0f);
    ZrPlayerEntity* player = Arrive();
    EXPECT_FALSE(m_kDefuse->AddPlayer(player, ZrLabel8())) << "already there";
    EXPECT_FALSE(m_kDefuse->AddPlayer(m_aPlayers[1], ZrLabel8())) << "no bomb is free";
    EXPECT_TRUE(Bomb().m_bActive);
    EXPECT_TRUE(m_kDefuse->IsBurning(Bomb()));
    EXPECT_NE(m_kDefuse->GetParticipants()[0].second, FLT_MAX);
    Step(0.1f);
    EXPECT_EQ(LastAnimation(player), DEFUSE_RUN);
    // Leaving frees the bomb for the next.
    EXPECT_TRUE(m_kDefuse->RemovePlayer(player, false));
    EXPECT_EQ(Bomb().m_pPlayer, nullptr);
    EXPECT_FALSE(Bomb().m_bActive);
    EXPECT_TRUE(m_kDefuse->AddPlayer(m_aPlayers[1], ZrLabel8()));
}

TEST_F(DefuseBombTest, WalkingOntoTheSparkDefusesEvenAfterTheJumpsTime)
{
    ZrPlayerEntity* player = Arrive();
    Step(0.1f);
    ASSERT_EQ(LastAnimation(player), DEFUSE_RUN);
    // Past the jumps' time he stands 0.05 from the spark: the walk defuses.
    Step(g_fTrainingDefuseBombStopJumpTime);
    player->SetTranslation(ZrVec3(10.0f, 3.95f, 0.0f));
    Step(0.1f);
    EXPECT_EQ(LastAnimation(player), DEFUSE_SUCCEED);
    EXPECT_FALSE(m_kDefuse->IsBurning(Bomb()));
    for (u32 i = 0; i < 40; ++i)
        Step(0.1f);
    EXPECT_EQ(Bomb().m_uExplosions, 0u) << "a defused bomb does not go off";
    // The scene ends: a new round with the fuse lit again.
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_SUCCEED));
    EXPECT_TRUE(m_kDefuse->IsBurning(Bomb()));
    EXPECT_FLOAT_EQ(Bomb().m_fRoundStart, m_kDefuse->GetMotionClock());
}

// The club's time factor and the update's length of one run of the chase.
struct DefuseRunCase
{
    ZrGameTimer::EGameTimeFactor m_eFactor;
    f32 m_fUpdateSeconds;
};

// A runner standing in for his run and jump animations: each update he goes forward at a run's speed for the
// update's time; once he jumps he lands where his forward reaches the spark's distance.
TEST_F(DefuseBombTest, AtTheClubGroundsFactorARunnerReachesTheSparkAndTheRoundRunsAsAtOne)
{
    const f32 speed = 4.0f;
    // The finer frames come last: the rounds before end on a whole step of the chase.
    const DefuseRunCase cases[] = {{ZrGameTimer::GAME_TIME_FACTOR_NORMAL, 0.04f},
                                   {ZrGameTimer::GAME_TIME_FACTOR_REALISTIC, 0.04f},
                                   {ZrGameTimer::GAME_TIME_FACTOR_NORMAL, 0.02f},
                                   {ZrGameTimer::GAME_TIME_FACTOR_REALISTIC, 0.01f}};
    const u32 count = sizeof(cases) / sizeof(cases[0]);
    f32 landings[count] = {};
    ZrVec3 landed[count];
    for (u32 c = 0; c < count; ++c) {
        ZrGameTimer* timer = m_kLevel->GetGameTimer();
        timer->SetGameTimeFactor(cases[c].m_eFactor);
        ZrPlayerEntity* player = m_aPlayers[0];
        if (c > 0) {
            ASSERT_TRUE(m_kDefuse->RemovePlayer(player, false));
        }
        ASSERT_TRUE(m_kDefuse->AddPlayer(player, ZrLabel8()));
        // 8.9 m from the spark, facing away from it by 0.46 rad: a run of more than a second before any jump.
        player->SetTranslation(ZrVec3(2.0f, 0.0f, 0.0f));
        player->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_READY));
        const f32 start = m_kDefuse->GetMotionClock();
        for (u32 i = 1; i <= 1600 && landings[c] == 0.0f; ++i) {
            timer->AddSeconds(cases[c].m_fUpdateSeconds * timer->GetTimeFactor());
            m_kDefuse->Update(m_kContext);
            ASSERT_EQ(Bomb().m_uExplosions, 0u) << "case " << c << " update " << i;
            const ZrLabel8 playing = LastAnimation(player);
            const ZrVec3 at = player->GetTranslation();
            const ZrVec3 forward = player->GetForward();
            if (playing == DEFUSE_RUN) {
                player->SetTranslation(ZrVec3(at.m_fX + forward.m_fX * speed * cases[c].m_fUpdateSeconds,
                                              at.m_fY + forward.m_fY * speed * cases[c].m_fUpdateSeconds, 0.0f));
            } else if (playing == DEFUSE_JUMP) {
                const ZrVec3 spark = ZrTrainingDefuseBombComponent::GetSparkPosition(Bomb());
                const f32 reach = std::sqrt((spark.m_fX - at.m_fX) * (spark.m_fX - at.m_fX) +
                                            (spark.m_fY - at.m_fY) * (spark.m_fY - at.m_fY));
                player->SetTranslation(ZrVec3(at.m_fX + forward.m_fX * reach, at.m_fY + forward.m_fY * reach, 0.0f));
                EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, ZrLabel8("ground_hit")));
                EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_JUMP));
                landings[c] = m_kDefuse->GetMotionClock() - start;
                landed[c] = player->GetTranslation();
                EXPECT_GT(landings[c], 1.0f) << "case " << c << ": he ran for more than a second";
            }
        }
        ASSERT_NE(landings[c], 0.0f) << "case " << c << ": he never jumped";
        EXPECT_EQ(Bomb().m_uDefused, 1u) << "case " << c;
        EXPECT_FALSE(m_kDefuse->IsBurning(Bomb())) << "case " << c;
        EXPECT_EQ(LastAnimation(player), DEFUSE_SUCCEED) << "case " << c;
    }
    // The jump comes within one frame of the first run's, where his forward met the spark as then.
    for (u32 c = 1; c < count; ++c) {
        EXPECT_NEAR(landings[c], landings[0], cases[c].m_fUpdateSeconds + 1e-3f) << "case " << c;
        EXPECT_NEAR(landed[c].m_fX, landed[0].m_fX, 1e-3f) << "case " << c;
        EXPECT_NEAR(landed[c].m_fY, landed[0].m_fY, 1e-3f) << "case " << c;
    }
}

TEST_F(DefuseBombTest, AJumpLandingTooFarLetsTheBombExplodeAndTheExhaustedPlayerStartsAgain)
{
    ZrPlayerEntity* player = Arrive();
    Step(0.1f);
    ASSERT_EQ(LastAnimation(player), DEFUSE_RUN);
    // Facing the spark 2 m away he jumps.
    player->SetTranslation(ZrVec3(10.0f, 2.0f, 0.0f));
    Face(player, 0.5f * 3.14159265f);
    ASSERT_NEAR(player->GetForward().m_fY, 1.0f, 1e-5f);
    Step(0.1f);
    ASSERT_EQ(LastAnimation(player), DEFUSE_JUMP);
    // He lands 0.6 from it: the fuse burns on.
    player->SetTranslation(ZrVec3(10.0f, 3.4f, 0.0f));
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, ZrLabel8("ground_hit")));
    EXPECT_TRUE(m_kDefuse->IsBurning(Bomb()));
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_JUMP));
    EXPECT_NE(LastAnimation(player), DEFUSE_SUCCEED);
    // He runs on out of reach of another jump. Up to 9.5 s of the round nothing explodes; then once.
    player->SetTranslation(ZrVec3(10.0f, -20.0f, 0.0f));
    f32 explodedAt = -1.0f;
    ZrLabel8 end;
    for (u32 i = 0; i < 120; ++i) {
        Step(0.1f);
        const f32 t = m_kDefuse->GetMotionClock() - Bomb().m_fRoundStart;
        if (Bomb().m_uExplosions > 0 && explodedAt < 0.0f)
            explodedAt = t;
        if (LastAnimation(player) == DEFUSE_DODGE || LastAnimation(player) == DEFUSE_BLOWN)
            end = LastAnimation(player);
    }
    EXPECT_GT(explodedAt, g_fTrainingDefuseBombExplodingTime);
    EXPECT_LT(explodedAt, g_fTrainingDefuseBombExplodingTime + 0.11f);
    EXPECT_EQ(Bomb().m_uExplosions, 1u) << "the explosion sounds once a round";
    ASSERT_EQ(end, DEFUSE_DODGE) << "the first round ends without the blast on him";
    // The dodge ends: exhausted; that ends: a new round, which explodes once more.
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_DODGE));
    EXPECT_EQ(LastAnimation(player), DEFUSE_EXHAUSTED);
    Step(0.1f);
    EXPECT_EQ(LastAnimation(player), DEFUSE_EXHAUSTED) << "nothing else while exhausted";
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_EXHAUSTED));
    EXPECT_TRUE(m_kDefuse->IsBurning(Bomb()));
    EXPECT_FALSE(Bomb().m_bExploded);
    Step(0.1f);
    EXPECT_EQ(LastAnimation(player), DEFUSE_RUN) << "he starts again";
    player->SetTranslation(ZrVec3(0.0f, -20.0f, 0.0f));
    for (u32 i = 0; i < 120; ++i)
        Step(0.1f);
    EXPECT_EQ(Bomb().m_uExplosions, 2u);
}

TEST_F(DefuseBombTest, SkippingAheadInTheDayLeavesTheRunningRoundWhereItStood)
{
    std::unique_ptr<ZrMiniGameReportCapture> capture = std::make_unique<ZrMiniGameReportCapture>();
    ZrPlayerEntity* player = Arrive();
    Step(0.1f);
    ASSERT_EQ(LastAnimation(player), DEFUSE_RUN);
    // He runs out of reach; 3 s into the round the day skips 15 hours ahead.
    player->SetTranslation(ZrVec3(10.0f, -20.0f, 0.0f));
    for (u32 i = 0; i < 30; ++i)
        Step(0.1f);
    const f32 before = m_kDefuse->GetMotionClock();
    ZrGameTimer* timer = m_kLevel->GetGameTimer();
    ZrDate later = timer->GetDate();
    later.AddDifference(ZrDateDifference(15 * 3600));
    timer->SetDate(later);
    m_kDefuse->Update(m_kContext);
    EXPECT_FLOAT_EQ(m_kDefuse->GetMotionClock(), before) << "the skip is no motion";
    EXPECT_EQ(Bomb().m_uExplosions, 0u) << "no explosion and no sound at the skip";
    EXPECT_FALSE(Bomb().m_bExploded);
    EXPECT_TRUE(m_kDefuse->IsBurning(Bomb()));
    EXPECT_EQ(capture->Lines(), "");
    // The round goes on and ends as an unskipped one does; the next starts as always.
    f32 explodedAt = -1.0f;
    ZrLabel8 end;
    for (u32 i = 0; i < 120; ++i) {
        Step(0.1f);
        if (Bomb().m_uExplosions > 0 && explodedAt < 0.0f)
            explodedAt = m_kDefuse->GetMotionClock() - Bomb().m_fRoundStart;
        if (LastAnimation(player) == DEFUSE_DODGE || LastAnimation(player) == DEFUSE_BLOWN)
            end = LastAnimation(player);
    }
    EXPECT_GT(explodedAt, g_fTrainingDefuseBombExplodingTime);
    EXPECT_LT(explodedAt, g_fTrainingDefuseBombExplodingTime + 0.11f);
    EXPECT_EQ(Bomb().m_uExplosions, 1u);
    ASSERT_EQ(end, DEFUSE_DODGE);
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_DODGE));
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_EXHAUSTED));
    EXPECT_TRUE(m_kDefuse->IsBurning(Bomb()));
    EXPECT_FALSE(Bomb().m_bExploded);
    const f32 nextStart = Bomb().m_fRoundStart;
    EXPECT_FLOAT_EQ(nextStart, m_kDefuse->GetMotionClock());
    Step(0.1f);
    EXPECT_EQ(LastAnimation(player), DEFUSE_RUN) << "he starts again";
}

TEST_F(DefuseBombTest, ABlastRoundBlowsHimUpAtTheExplosion)
{
    ZrPlayerEntity* player = Arrive();
    // Rounds after the first draw the blast; find one with it.
    bool blasted = false;
    for (u32 round = 0; round < 20 && !blasted; ++round) {
        EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_EXHAUSTED));
        if (!Bomb().m_bBlast)
            continue;
        player->SetTranslation(ZrVec3(0.0f, -20.0f, 0.0f));
        ZrLabel8 last;
        for (u32 i = 0; i < 100 && last != DEFUSE_BLOWN; ++i) {
            Step(0.1f);
            last = LastAnimation(player);
            const f32 t = m_kDefuse->GetMotionClock() - Bomb().m_fRoundStart;
            if (last == DEFUSE_BLOWN) {
                EXPECT_GT(t, g_fTrainingDefuseBombExplodingTime);
            }
            EXPECT_NE(last, DEFUSE_DODGE) << "no dodge in a blast round";
        }
        EXPECT_EQ(last, DEFUSE_BLOWN);
        EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_BLOWN));
        EXPECT_EQ(LastAnimation(player), DEFUSE_EXHAUSTED);
        blasted = true;
    }
    EXPECT_TRUE(blasted);
}

TEST_F(DefuseBombTest, HeTurnsTowardsTheSparkByAtMostTheSettingPerUpdate)
{
    ZrPlayerEntity* player = Arrive();
    // Facing away from the spark (-x), 4 m below it: the turn takes many updates.
    Face(player, 3.14159265f);
    Step(0.05f);
    ASSERT_EQ(LastAnimation(player), DEFUSE_RUN);
    player->SetTranslation(ZrVec3(10.0f, 0.0f, 0.0f));
    f32 before = std::atan2(player->GetForward().m_fY, player->GetForward().m_fX);
    u32 turns = 0;
    for (u32 i = 0; i < 40 && LastAnimation(player) == DEFUSE_RUN; ++i) {
        Step(0.05f);
        const f32 after = std::atan2(player->GetForward().m_fY, player->GetForward().m_fX);
        f32 turned = std::fabs(after - before);
        if (turned > 3.14159265f)
            turned = 2.0f * 3.14159265f - turned;
        EXPECT_LE(turned, g_fTrainingDefuseBombRotationSpeed + 1e-4f) << i;
        turns += turned > 1e-4f ? 1u : 0u;
        before = after;
    }
    EXPECT_GE(turns, 5u) << "a sixth of a turn and more at 0.1 a step";
    // Once he faces it within the cosine he jumps.
    EXPECT_EQ(LastAnimation(player), DEFUSE_JUMP);
    EXPECT_GT(player->GetForward().m_fY, 0.5f);
}

TEST_F(DefuseBombTest, AHeldPlayerTurnsByTheHandAtMostTheSettingPerUpdateAndNeverJumpsAlone)
{
    ZrPlayerEntity* player = Arrive();
    EXPECT_FALSE(m_kDefuse->SetHeld(m_aPlayers[1], true)) << "no bomb of his";
    EXPECT_FALSE(m_kDefuse->SetHandTurn(player, 1.0f)) << "not held yet";
    ASSERT_TRUE(m_kDefuse->SetHeld(player, true));
    EXPECT_TRUE(m_kDefuse->IsHeld(player));
    Step(0.05f);
    ASSERT_EQ(LastAnimation(player), DEFUSE_RUN);
    // 2 m below the spark facing +x: the spark is a quarter turn to his left. Without a hand turn he keeps facing.
    player->SetTranslation(ZrVec3(10.0f, 2.0f, 0.0f));
    Face(player, 0.0f);
    Step(0.05f);
    EXPECT_NEAR(player->GetForward().m_fX, 1.0f, 1e-5f) << "the exercise's own turn is the person's";
    // Twice the limit asked to the left: each update turns exactly the limit.
    ASSERT_TRUE(m_kDefuse->SetHandTurn(player, -2.0f));
    f32 before = 0.0f;
    for (u32 i = 0; i < 10; ++i) {
        Step(0.05f);
        const f32 after = std::atan2(player->GetForward().m_fY, player->GetForward().m_fX);
        EXPECT_NEAR(after - before, g_fTrainingDefuseBombRotationSpeed, 1e-4f) << i;
        before = after;
    }
    // One radian to his left, facing the spark within the cosine, yet he never jumps unasked.
    EXPECT_EQ(LastAnimation(player), DEFUSE_RUN);
    ASSERT_TRUE(m_kDefuse->SetHandTurn(player, 0.0f));
    Step(0.05f);
    EXPECT_EQ(LastAnimation(player), DEFUSE_RUN);
    // A not-a-number turn turns nowhere.
    ASSERT_TRUE(m_kDefuse->SetHandTurn(player, std::nanf("")));
    Step(0.05f);
    EXPECT_NEAR(std::atan2(player->GetForward().m_fY, player->GetForward().m_fX), before, 1e-4f);
    // Given back, the exercise turns him to the spark itself again.
    ASSERT_TRUE(m_kDefuse->SetHeld(player, false));
    Face(player, 0.0f);
    Step(0.05f);
    EXPECT_GT(player->GetForward().m_fY, 0.05f);
}

TEST_F(DefuseBombTest, TheHandsJumpStartsOnlyWhereTheExerciseCouldJump)
{
    const f32 quarter = 0.5f * 3.14159265f;
    const struct
    {
        const char* m_pName;
        ZrVec3 m_vAt;
        f32 m_fHeading;
        f32 m_fRoundTime;
        bool m_bAsked;
        bool m_bJumps;
    } cases[] = {
        {"facing the spark 2 m away, asked", ZrVec3(10.0f, 2.0f, 0.0f), quarter, 1.0f, true, true},
        {"facing the spark, not asked", ZrVec3(10.0f, 2.0f, 0.0f), quarter, 1.0f, false, false},
        {"facing away from the spark", ZrVec3(10.0f, 2.0f, 0.0f), -quarter, 1.0f, true, false},
        {"too far from the spark", ZrVec3(10.0f, -2.0f, 0.0f), quarter, 1.0f, true, false},
        {"after the jumps' time", ZrVec3(10.0f, 2.0f, 0.0f), quarter, 7.6f, true, false},
    };
    for (const auto& row : cases) {
        ZrPlayerEntity* player = Arrive();
        ASSERT_TRUE(m_kDefuse->SetHeld(player, true)) << row.m_pName;
        Step(0.05f);
        ASSERT_EQ(LastAnimation(player), DEFUSE_RUN) << row.m_pName;
        Step(row.m_fRoundTime - 0.1f);
        player->SetTranslation(row.m_vAt);
        Face(player, row.m_fHeading);
        if (row.m_bAsked) {
            ASSERT_TRUE(m_kDefuse->AskHandJump(player)) << row.m_pName;
        }
        Step(0.05f);
        EXPECT_EQ(LastAnimation(player) == DEFUSE_JUMP, row.m_bJumps) << row.m_pName;
        // A refused jump is not kept: facing the spark later starts none.
        Face(player, quarter);
        player->SetTranslation(ZrVec3(10.0f, 2.0f, 0.0f));
        if (!row.m_bJumps) {
            Step(0.05f);
            EXPECT_NE(LastAnimation(player), DEFUSE_JUMP) << row.m_pName;
        }
        EXPECT_TRUE(m_kDefuse->RemovePlayer(player, false)) << row.m_pName;
        EXPECT_FALSE(m_kDefuse->IsHeld(player)) << row.m_pName << ": leaving gives him back";
    }
}

TEST_F(DefuseBombTest, AHeldPlayerTurnsTowardsTheGroundPointHeAimsAt)
{
    ZrPlayerEntity* player = Arrive();
    ASSERT_TRUE(m_kDefuse->SetHeld(player, true));
    Step(0.05f);
    player->SetTranslation(ZrVec3(10.0f, 2.0f, 0.0f));
    Face(player, 0.0f);
    // The point straight behind him to the right (-y): he turns right, the limit an update, then faces it.
    ASSERT_TRUE(m_kDefuse->SetHandAim(player, ZrVec3(10.0f, -5.0f, 0.0f)));
    EXPECT_FALSE(m_kDefuse->SetHandAim(player, ZrVec3(std::nanf(""), 0.0f, 0.0f)));
    Step(0.05f);
    EXPECT_NEAR(std::atan2(player->GetForward().m_fY, player->GetForward().m_fX), -g_fTrainingDefuseBombRotationSpeed,
                1e-4f);
    for (u32 i = 0; i < 30; ++i)
        Step(0.05f);
    EXPECT_NEAR(player->GetForward().m_fY, -1.0f, 1e-3f);
}

TEST_F(DefuseBombTest, TheJumpsLandingKeyReachesTheBombThroughThePlayersAi)
{
    // Sent to the bomb as the training's players are, so that his AI finds his exercise.
    ZrPlayerEntity* player = m_aPlayers[0];
    ASSERT_TRUE(m_kTraining->MovePlayerToExercise(player, m_kDefuse.Get()));
    ASSERT_EQ(Bomb().m_pPlayer, player);
    player->SetTranslation(ZrVec3(8.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_READY));
    Step(0.1f);
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(player);
    // His landing's key calls his AI's exercise-event method: landing 0.3 from the spark puts the fuse out.
    player->SetTranslation(ZrVec3(10.0f, 3.7f, 0.0f));
    EXPECT_FALSE(ai->CallAnimationFunction(ZrLabel8("ZrPersonAiComponent"), ZrLabel8("SendExerciseEvent"), ZrLabel8()))
        << "the method takes its one label";
    EXPECT_TRUE(m_kDefuse->IsBurning(Bomb()));
    EXPECT_TRUE(
        ai->CallAnimationFunction(ZrLabel8("ZrPersonAiComponent"), ZrLabel8("SendExerciseEvent"), ZrLabel8("ground_hit")));
    EXPECT_FALSE(m_kDefuse->IsBurning(Bomb()));
    // Outside an exercise the call tells nobody.
    EXPECT_TRUE(m_kTraining->MovePlayerToExercise(player, nullptr));
    EXPECT_EQ(Bomb().m_pPlayer, nullptr);
    EXPECT_FALSE(ai->SendExerciseEvent(ZrLabel8("ground_hit")));
}

// With the report on, each round's end says who ended it how and the score so far, at the level clock of that update:
// a road waits on these lines instead of on a time.
TEST_F(DefuseBombTest, EachRoundsEndIsReportedWithTheScoreSoFar)
{
    std::unique_ptr<ZrMiniGameReportCapture> capture = std::make_unique<ZrMiniGameReportCapture>();
    const std::string& said = capture->Lines();
    ZrPlayerEntity* player = Arrive();
    const unsigned exercise = unsigned(m_kDefuse->GetExerciseLabel().m_uValue);
    const u32 record = ZrMiniGameReport::PlayerId(player);
    auto line = [&](f32 clock, const char* end, u32 defused, u32 exploded) {
        char text[256];
        std::snprintf(text, sizeof(text),
                      "btv minigame: clock %.3f: exercise %08x bomb 0: player %u %s, round %u: %u defused, %u exploded\n",
                      double(clock), exercise, record, end, defused + exploded, defused, exploded);
        return std::string(text);
    };
    Step(0.1f);
    EXPECT_EQ(said, "") << "nothing while the round runs";
    player->SetTranslation(ZrVec3(10.0f, 3.95f, 0.0f));
    Step(0.1f);
    ASSERT_EQ(Bomb().m_uDefused, 1u);
    std::string expected = line(m_kDefuse->GetLevelClock(), "defuses his bomb", 1, 0);
    EXPECT_EQ(said, expected);
    EXPECT_TRUE(m_kDefuse->OnExerciseEvent(player, DEFUSE_SUCCEED));
    player->SetTranslation(ZrVec3(0.0f, -20.0f, 0.0f));
    for (u32 i = 0; i < 120 && Bomb().m_uExplosions == 0; ++i)
        Step(0.1f);
    ASSERT_EQ(Bomb().m_uExplosions, 1u);
    expected += line(m_kDefuse->GetLevelClock(), "lets his bomb explode", 1, 1);
    for (u32 i = 0; i < 20; ++i)
        Step(0.1f);
    EXPECT_EQ(said, expected) << "one line a round";
    capture.reset();
    EXPECT_EQ(ZrMiniGameReport::IsEnabled(), ZrPlatformGetEnvironment("BTV_MINIGAME_REPORT") != nullptr);
}
