// Standing and sliding tackles: a dribbler heading over the touch line within the look-ahead stops; a tackler who
// fails his average roll waits and tries again; the carrier's escape leaves the tackler waiting between 1.5 and 5 m
// and makes him give up nearer or farther; the foul margin in the own box; a slide reaching a carrier with the ball
// fouls, a loose ball never; a miss brings down an opponent near it; the sliding intercept takes the ball cleanly;
// a stumbler pushes the ball on; a carded player waits, gets his card, protests and plays on.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "career/entities/ZrPlayerDataComponent.h"
#include "core/ZrRefPtr.h"
#include "data/ZrPlayerData.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

// A tackler of side 0 at the centre facing +x, the carrier of side 1 in front of him with the ball at his feet.
class StandingTackleTest : public ZrTestDataWorld
{
protected:
    void SetUp() override
    {
        ZrTestDataWorld::SetUp();
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_pTackler = Add(0, ZrVec3(0.0f, 0.0f, 0.0f), 600);
        m_pCarrier = Add(1, ZrVec3(3.0f, 0.0f, 0.0f), 601);
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        AiOf(m_pTackler).SetBall(m_kBall.Get());
        AiOf(m_pCarrier).SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        GiveBall(m_pCarrier);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
        m_kMatch = nullptr;
        ZrTestDataWorld::TearDown();
    }
    ZrPlayerEntity* Add(u32 side, const ZrVec3& at, u32 id)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(2);
        player->SetPlayerRecord(AddPlayer(id));
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        player->GetDataComponent()->SetPlayerData(ZrPlayerData(player->GetPlayerRecord()));
        m_kPlayers.push_back(player);
        return player.Get();
    }
    // The attributes the rolls read at the value (1 passes any roll of factor 1, 0 fails every roll); attribute 17
    // has no slot of the player data and reads 0, so every roll on it fails.
    void Skills(ZrPlayerEntity* player, f32 value)
    {
        for (u32 skill : {0u, 8u, 14u, 17u})
            player->GetDataComponent()->SetSkillValue(skill, value);
    }
    void GiveBall(ZrPlayerEntity* player)
    {
        m_kBall->SetTranslation(player->GetTranslation());
        ASSERT_TRUE(m_kBall->SetOwnerPlayer(player));
        AiOf(player).SetBallAttachment(ZrPlayerTasksComponent::BallLabel());
    }
    static ZrPlayerTasksComponent& Tasks(ZrPlayerEntity* player) { return *player->GetTasksComponent(); }
    static ZrPlayerAiComponent& AiOf(ZrPlayerEntity* player) { return *ZrPlayerEntity::GetPlayerAiComponent(player); }
    // The tackler in "wait tackle" with his tackle under way.
    void StartTackle()
    {
        ASSERT_TRUE(AiOf(m_pTackler).RequestTackle(m_pCarrier->GetTranslation(), false, 0));
        // The handler runs by hand: a tick would run it once more.
        Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_TACKLE), false);
        ASSERT_TRUE(Waits());
    }
    bool Waits() const { return m_pTackler->GetTasksComponent()->IsInFsmState(Task(TASK_WAIT_TACKLE)); }
    // The ball's clock: a touch waits for a ball kicked at least 0.05 s ago.
    void BallClock(f32 time)
    {
        ZrUpdateContext context;
        context.SetUpdateTime(time);
        context.SetUpdateTimeDelta(0.0f);
        m_kBall->OnUpdate(context);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerEntity* m_pTackler = nullptr;
    ZrPlayerEntity* m_pCarrier = nullptr;
};
} // namespace

TEST_F(StandingTackleTest, TheSkillsOfTheFixtureSteerTheRolls)
{
    Skills(m_pTackler, 0.0f);
    Skills(m_pCarrier, 1.0f);
    for (u32 skill : {0u, 8u, 14u})
        EXPECT_FLOAT_EQ(m_pCarrier->GetAttributePercent(skill), 100.0f) << skill;
    Skills(m_pCarrier, 0.4f);
    for (u32 skill : {0u, 8u, 14u})
        EXPECT_FLOAT_EQ(m_pCarrier->GetAttributePercent(skill), 40.0f) << skill;
    Skills(m_pCarrier, 1.0f);
    for (u32 i = 0; i < 20; ++i) {
        EXPECT_FALSE(ZrTeamComponent::SkillCheckAverage(m_pTackler, 1.0f));
        EXPECT_TRUE(ZrTeamComponent::SkillCheck(m_pCarrier, 0, 1.0f));
    }
}

TEST_F(StandingTackleTest, ATacklerWhoFailsHisAverageRollWaitsAndTriesAgain)
{
    Skills(m_pTackler, 0.0f);
    Skills(m_pCarrier, 1.0f);
    StartTackle();
    // Near enough to poke the ball, but every update's roll fails: nothing happens.
    m_pCarrier->SetTranslation(ZrVec3(0.2f, 0.0f, 0.0f));
    GiveBall(m_pCarrier);
    for (u32 i = 0; i < 5; ++i) {
        ASSERT_TRUE(Tasks(m_pTackler).WaitTackle());
        EXPECT_TRUE(Waits());
        EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_pCarrier);
        EXPECT_EQ(Tasks(m_pTackler).GetKickCount(), 0u);
    }
    // Once he passes it, the same update pokes the ball away.
    Skills(m_pTackler, 1.0f);
    ASSERT_TRUE(Tasks(m_pTackler).WaitTackle());
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(Tasks(m_pTackler).GetLastKickKind(), 7u);
    EXPECT_EQ(AiOf(m_pCarrier).GetBallAttachment(), ZrLabel8());
}

TEST_F(StandingTackleTest, TheCarriersEscapeLeavesHimWaitingOnlyBetweenOneAndAHalfAndFiveMetres)
{
    // The tackler passes his average roll; the carrier, facing away from him, escapes two times in three (when he
    // does not, the ball is out of the challenge's reach and the tackler waits too). The tackler's marking roll (a
    // half factor) makes his distance 1.6 times longer when it fails: 3 m stays within the band either way and
    // 6 m beyond it; at 1.2 m he gives up when it passes.
    struct Case
    {
        f32 m_fDistance;
        bool m_bWaits;
    };
    const Case cases[] = {{3.0f, true}, {6.0f, false}, {1.2f, false}};
    for (const Case& c : cases) {
        u32 gaveUp = 0;
        for (u32 attempt = 0; attempt < 20; ++attempt) {
            Skills(m_pTackler, 1.0f);
            Skills(m_pCarrier, 1.0f);
            m_pCarrier->SetTranslation(ZrVec3(c.m_fDistance, 0.0f, 0.0f));
            m_pCarrier->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
            GiveBall(m_pCarrier);
            StartTackle();
            ASSERT_TRUE(Tasks(m_pTackler).WaitTackle());
            EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_pCarrier) << c.m_fDistance;
            gaveUp += !Waits();
        }
        if (c.m_bWaits)
            EXPECT_EQ(gaveUp, 0u) << c.m_fDistance;
        else
            EXPECT_GT(gaveUp, 0u) << c.m_fDistance;
    }
}

TEST_F(StandingTackleTest, WithoutACarrierTheTacklerLeavesUnlessHisTackleStillPlays)
{
    m_kBall->SetOwnerPlayer(nullptr);
    AiOf(m_pCarrier).SetBallAttachment(ZrLabel8());
    StartTackle();
    // "TACKLE" plays: he stays.
    AiOf(m_pTackler).RunAnimation("TACKLE", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pTackler).WaitTackle());
    EXPECT_TRUE(Waits());
    AiOf(m_pTackler).RunAnimation("RUN", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pTackler).WaitTackle());
    EXPECT_FALSE(Waits());
}

TEST_F(StandingTackleTest, AFoulInTheTacklersOwnBoxUsesTheWidestMarginWhateverTheCarriersLine)
{
    // A goalkeeper's margin is 0.1: a tackler of 40 % almost always fouls him, but never in his own box (2.5).
    m_pCarrier->SetLine(0);
    Skills(m_pTackler, 0.4f);
    Skills(m_pCarrier, 0.0f);
    struct Case
    {
        f32 m_fX;
        bool m_bOwnBox;
    };
    const Case cases[] = {{-45.0f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        u32 contacts = 0;
        u32 fouls = 0;
        for (u32 attempt = 0; attempt < 200 && contacts < 10; ++attempt) {
            // Facing the carrier 1.5 m ahead (too far for the poke from his ball point), the ball 0.5 m ahead.
            m_pTackler->SetTranslation(ZrVec3(c.m_fX, 0.0f, 0.0f));
            m_pCarrier->SetTranslation(ZrVec3(c.m_fX + 1.5f, 0.0f, 0.0f));
            GiveBall(m_pCarrier);
            m_kBall->SetTranslation(ZrVec3(c.m_fX + 0.5f, 0.0f, 0.0f));
            Tasks(m_pCarrier).ChangeTask(Task(TASK_ATTACK), false);
            StartTackle();
            const u32 before = Tasks(m_pCarrier).GetFoulsSuffered();
            ASSERT_TRUE(Tasks(m_pTackler).WaitTackle());
            if (m_kBall->GetOwnerPlayer() == m_pCarrier)
                continue; // his first roll failed: nothing happened
            ++contacts;
            // The carrier failed his balance roll: he falls.
            EXPECT_EQ(AiOf(m_pCarrier).GetCurrentAction(), ZrLabel8("FALLFORWARDINJURED"));
            if (Tasks(m_pCarrier).GetFoulsSuffered() > before) {
                ++fouls;
                EXPECT_TRUE(Tasks(m_pCarrier).IsFouled());
                EXPECT_EQ(Tasks(m_pTackler).GetFoulVictim(), m_pCarrier);
                EXPECT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_FOULING)) ||
                            Tasks(m_pTackler).GetNextFsmState() == &Task(TASK_FOULING));
            }
        }
        ASSERT_EQ(contacts, 10u) << c.m_fX;
        if (c.m_bOwnBox)
            EXPECT_EQ(fouls, 0u);
        else
            EXPECT_GE(fouls, 7u);
    }
}

TEST_F(StandingTackleTest, ADribblerWhoseBallWouldCrossTheTouchLineWithinTheLookAheadStops)
{
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_NE(pitches, nullptr);
    // Along +y towards the touch line: 2 m short of it the probe lies beyond, 4 m short it does not.
    f32 line = 0.0f;
    for (f32 y = 0.0f; y < 80.0f; y += 0.05f)
        if (!pitches->IsInsidePitch(m_kMatch->GetPitchId(), ZrVec3(0.0f, y, 0.0f), 0.0f)) {
            line = y;
            break;
        }
    ASSERT_GT(line, 10.0f);
    struct Case
    {
        f32 m_fShort;
        bool m_bStops;
    };
    const Case cases[] = {{2.0f, true}, {4.0f, false}};
    for (const Case& c : cases) {
        m_pCarrier->SetTranslation(ZrVec3(0.0f, line - c.m_fShort, 0.0f));
        m_pCarrier->SetRotationAngle(-1.5707964f, 0.0f, 0.0f, 1.0f);
        ASSERT_GT(m_pCarrier->GetForward().m_fY, 0.99f);
        GiveBall(m_pCarrier);
        EXPECT_EQ(Tasks(m_pCarrier).IsDribbleLeavingPitch(), c.m_bStops) << c.m_fShort;
        ASSERT_TRUE(AiOf(m_pCarrier).RequestDribble(m_pTackler, true, ZrVec3(0.0f, line + 20.0f, 0.0f)));
        Tasks(m_pCarrier).ChangeTask(Task(TASK_WAIT_DRIBBLING), false);
        ASSERT_TRUE(AiOf(m_pCarrier).IsInFsmState(Ai(AI_DOING_A_DRIBBLING)));
        ASSERT_TRUE(Tasks(m_pCarrier).WaitDribbling());
        EXPECT_EQ(AiOf(m_pCarrier).IsInFsmState(Ai(AI_CONTINUING_WITH_SPEED_AND_DIRECTION)), c.m_bStops) << c.m_fShort;
        EXPECT_EQ(Tasks(m_pCarrier).IsInFsmState(Task(TASK_WAIT_DRIBBLING)), !c.m_bStops) << c.m_fShort;
    }
    // Without the ball at his feet nothing leaves the pitch.
    AiOf(m_pCarrier).SetBallAttachment(ZrLabel8());
    EXPECT_FALSE(Tasks(m_pCarrier).IsDribbleLeavingPitch());
}

TEST_F(StandingTackleTest, ASlideThatReachesACarrierWithTheBallIsAlwaysAFoulAndALooseBallNever)
{
    struct Case
    {
        bool m_bHeld;
    };
    const Case cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        Skills(m_pTackler, 1.0f);
        Skills(m_pCarrier, 1.0f);
        Tasks(m_pCarrier).ChangeTask(Task(TASK_ATTACK), false);
        m_pTackler->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_pTackler->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        m_pCarrier->SetTranslation(ZrVec3(0.6f, 0.0f, 0.0f));
        if (c.m_bHeld) {
            GiveBall(m_pCarrier);
        } else {
            m_kBall->SetOwnerPlayer(nullptr);
            AiOf(m_pCarrier).SetBallAttachment(ZrLabel8());
        }
        m_kBall->SetTranslation(ZrVec3(0.2f, 0.0f, 0.0f));
        const u32 before = Tasks(m_pCarrier).GetFoulsSuffered();
        Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_SLIDING_TACKLE), false);
        AiOf(m_pTackler).RunAnimation("SLIDINGTACKLE", ZrLabel8(), true);
        ASSERT_TRUE(Tasks(m_pTackler).WaitSlidingTackle());
        EXPECT_EQ(Tasks(m_pCarrier).GetFoulsSuffered(), before + (c.m_bHeld ? 1u : 0u)) << c.m_bHeld;
        EXPECT_EQ(Tasks(m_pTackler).IsInFsmState(Task(TASK_FOULING)), c.m_bHeld);
        if (c.m_bHeld) {
            EXPECT_EQ(Tasks(m_pTackler).GetFoulVictim(), m_pCarrier);
        }
        // Either way the ball is struck away 45 degrees off his forward, 10 to 19.9 m.
        EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
        EXPECT_EQ(m_kTeams[0]->GetReceiver(), m_pTackler);
        const ZrVec3& target = Tasks(m_pTackler).GetTargetPosition();
        const f32 k = std::sqrt(target.m_fX * target.m_fX + target.m_fY * target.m_fY);
        EXPECT_TRUE(Tasks(m_pTackler).IsTargetPosition());
        EXPECT_GE(k, 10.0f);
        EXPECT_LT(k, 20.0f);
        EXPECT_NEAR(std::fabs(target.m_fY), target.m_fX, 1e-3f);
    }
}

TEST_F(StandingTackleTest, WithoutACarrierAndOutsideATackleTheSlidingTacklerGoesBackToMarking)
{
    m_kBall->SetOwnerPlayer(nullptr);
    AiOf(m_pCarrier).SetBallAttachment(ZrLabel8());
    m_kBall->SetTranslation(ZrVec3(5.0f, 0.0f, 0.0f));
    Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_SLIDING_TACKLE), false);
    AiOf(m_pTackler).RunAnimation("RUN", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pTackler).WaitSlidingTackle());
    EXPECT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_MARKING)));
    // In the slide the state stays.
    Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_SLIDING_TACKLE), false);
    AiOf(m_pTackler).RunAnimation("SLIDINGTACKLE", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pTackler).WaitSlidingTackle());
    EXPECT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_WAIT_SLIDING_TACKLE)));
}

TEST_F(StandingTackleTest, AMissThatPassesNearAnotherOpponentStillBringsHimDown)
{
    struct Case
    {
        f32 m_fDistance;
        f32 m_fSkill;
        bool m_bDown;
    };
    // 1.0 m, or 1.6 times farther for an opponent who wins his roll (who then needs to be within 0.625 m).
    const Case cases[] = {{0.8f, 0.0f, true}, {1.2f, 0.0f, false}, {0.8f, 1.0f, false}, {0.5f, 1.0f, true}};
    for (const Case& c : cases) {
        Skills(m_pTackler, 1.0f);
        Skills(m_pCarrier, c.m_fSkill);
        Tasks(m_pCarrier).ChangeTask(Task(TASK_ATTACK), false);
        AiOf(m_pCarrier).RunAnimation("RUN", ZrLabel8(), true);
        m_kBall->SetOwnerPlayer(nullptr);
        AiOf(m_pCarrier).SetBallAttachment(ZrLabel8());
        m_kBall->SetTranslation(ZrVec3(-3.0f, 0.0f, 0.0f));
        m_pCarrier->SetTranslation(ZrVec3(0.0f, c.m_fDistance, 0.0f));
        Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_SLIDING_TACKLE), false);
        AiOf(m_pTackler).RunAnimation("SLIDINGTACKLE", ZrLabel8(), true);
        ASSERT_TRUE(Tasks(m_pTackler).WaitSlidingTackle());
        EXPECT_EQ(Tasks(m_pCarrier).IsInFsmState(Task(TASK_FALLING)), c.m_bDown) << c.m_fDistance << " " << c.m_fSkill;
        // The tackler's careful roll (factor 1.5) passes: no foul.
        EXPECT_FALSE(Tasks(m_pTackler).IsInFsmState(Task(TASK_FOULING)));
    }
}

TEST_F(StandingTackleTest, ASlidingInterceptTakesTheBallFromItsOwnerWithoutAFoul)
{
    Skills(m_pCarrier, 0.0f);
    m_pCarrier->SetTranslation(ZrVec3(0.7f, 0.0f, 0.0f));
    GiveBall(m_pCarrier);
    m_kBall->SetTranslation(ZrVec3(0.3f, 0.0f, 0.0f));
    Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_SLIDING_INTERCEPT), false);
    // Not sliding and no interception on the path: the default task.
    AiOf(m_pTackler).RunAnimation("RUN", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pTackler).WaitSlidingIntercept());
    EXPECT_FALSE(Tasks(m_pTackler).IsInFsmState(Task(TASK_WAIT_SLIDING_INTERCEPT)));
    Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_SLIDING_INTERCEPT), false);
    AiOf(m_pTackler).RunAnimation("SLIDINGTACKLE", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pTackler).WaitSlidingIntercept());
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_TRUE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_FALLING)));
    EXPECT_EQ(Tasks(m_pCarrier).GetFoulsSuffered(), 0u);
    EXPECT_FALSE(Tasks(m_pTackler).IsInFsmState(Task(TASK_FOULING)));
}

TEST_F(StandingTackleTest, AFourthFoulAlwaysBringsACardAndASeriousOneAtOnce)
{
    // A careful tackler (every roll passes) goes back to his task after three fouls; the fourth brings the card.
    Skills(m_pTackler, 1.0f);
    for (u32 foul = 1; foul <= 4; ++foul) {
        m_kMatch->SetMatchState(4);
        Tasks(m_pTackler).ChangeTask(Task(TASK_FOULING), false);
        ASSERT_TRUE(Tasks(m_pTackler).RunFouling());
        EXPECT_EQ(Tasks(m_pTackler).GetFoulsCommitted(), foul);
        EXPECT_EQ(Tasks(m_pTackler).IsInFsmState(Task(TASK_WAIT_FOR_CARD)), foul == 4) << foul;
        EXPECT_EQ(m_kMatch->GetMatchState(), foul == 4 ? 17u : 4u) << foul;
    }
    // A reckless one (every roll fails) is carded at his first foul.
    Skills(m_pCarrier, 0.0f);
    m_kMatch->SetMatchState(4);
    Tasks(m_pCarrier).ChangeTask(Task(TASK_FOULING), false);
    ASSERT_TRUE(Tasks(m_pCarrier).RunFouling());
    EXPECT_TRUE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_WAIT_FOR_CARD)));
    EXPECT_EQ(m_kMatch->GetMatchState(), 17u);
}

TEST_F(StandingTackleTest, ASeriouslyInjuredPlayerWhoGetsUpWalksOffAndAnyOtherPlaysOn)
{
    // The one who plays on first: the one who walks off has left the match.
    for (i32 level : {0, 3}) {
        Tasks(m_pCarrier).SetIncidentState(level);
        Tasks(m_pCarrier).ChangeTask(Task(TASK_GETTING_UP), false);
        ASSERT_TRUE(AiOf(m_pCarrier).RequestReadyPose());
        ASSERT_TRUE(Tasks(m_pCarrier).RunGettingUp());
        if (level == 3) {
            EXPECT_TRUE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_OFF)));
            const ZrVec3 target = Tasks(m_pCarrier).GetMoveTarget();
            EXPECT_FLOAT_EQ(target.m_fX, 10.0f);
            EXPECT_FLOAT_EQ(target.m_fY, 50.0f);
        } else {
            EXPECT_FALSE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_OFF)));
            EXPECT_FALSE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_GETTING_UP)));
        }
    }
}

TEST_F(StandingTackleTest, AFallingPlayerLetsTheBallGoAndGetsUpOnceHisSideHasItInOpenPlay)
{
    // The faller loses the ball at once.
    Tasks(m_pCarrier).RequestFall(5.0f);
    Tasks(m_pCarrier).ChangeTask(Task(TASK_FALLING), false);
    ASSERT_TRUE(Tasks(m_pCarrier).RunFalling());
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(AiOf(m_pCarrier).GetBallAttachment(), ZrLabel8());
    // A team-mate on the ball in open play: the pending fall clears, and he gets up.
    ZrPlayerEntity* mate = Add(1, ZrVec3(10.0f, 0.0f, 0.0f), 602);
    AiOf(mate).SetBall(m_kBall.Get());
    GiveBall(mate);
    Tasks(m_pCarrier).RequestFall(5.0f);
    ASSERT_TRUE(Tasks(m_pCarrier).RunFalling());
    EXPECT_FALSE(Tasks(m_pCarrier).IsTimerSet(ZrPlayerTasksComponent::TIMER_FALL_PENDING));
    ASSERT_TRUE(Tasks(m_pCarrier).RunFalling());
    EXPECT_TRUE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_GETTING_UP)));
}

TEST_F(StandingTackleTest, AStumblersPushGrowsWithHisGait)
{
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::StumblePushPower(ZrLabel8("SPRINT")), 4.95f);
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::StumblePushPower(ZrLabel8("RUN")), 3.75f);
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::StumblePushPower(ZrLabel8("SLOWRUN")), 3.375f);
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::StumblePushPower(ZrLabel8("WALK")), 3.0f);
    // The stumbler lets the ball go; once the stumble is over he returns to his task.
    Tasks(m_pCarrier).ChangeTask(Task(TASK_STUMBLING), false);
    AiOf(m_pCarrier).RunAnimation("STUMBLE", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pCarrier).RunStumbling());
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_TRUE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_STUMBLING)));
    AiOf(m_pCarrier).RunAnimation("RUN", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pCarrier).RunStumbling());
    EXPECT_FALSE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_STUMBLING)));
}

TEST_F(StandingTackleTest, AStumblerPushesTheBallOnAndStumblesOn)
{
    BallClock(1.0f);
    Tasks(m_pCarrier).ChangeTask(Task(TASK_STUMBLING), false);
    AiOf(m_pCarrier).RunAnimation("STUMBLE", ZrLabel8(), true);
    // Any other touch of a stumbling player is refused.
    EXPECT_FALSE(Tasks(m_pCarrier).TouchBall(3.0f));
    EXPECT_EQ(Tasks(m_pCarrier).GetTouchCount(), 0u);
    ASSERT_TRUE(Tasks(m_pCarrier).RunStumbling());
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    EXPECT_EQ(Tasks(m_pCarrier).GetTouchCount(), 1u) << "the stumble's push is a touch";
    EXPECT_EQ(m_kBall->GetLastToucher(), m_pCarrier);
    // The push of 3.0 on a ball at rest, halved twice, plays it 0.75 m on ahead of him (its flight is the
    // trajectory simulator's, which this fixture does not start).
    EXPECT_TRUE(Tasks(m_pCarrier).IsTargetPosition());
    EXPECT_NEAR(ZrPitchUtility::DistanceXY(Tasks(m_pCarrier).GetTargetPosition(), m_pCarrier->GetTranslation()), 0.75f,
                0.01f);
    // He stays in his stumble.
    EXPECT_TRUE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_STUMBLING)));
    EXPECT_EQ(AiOf(m_pCarrier).GetCurrentAction(), ZrLabel8("STUMBLE"));
}

TEST_F(StandingTackleTest, ACardedPlayerWaitsGetsHisCardProtestsAndPlaysOn)
{
    // A reckless foul: the card wait.
    Skills(m_pTackler, 0.0f);
    Tasks(m_pTackler).ChangeTask(Task(TASK_FOULING), false);
    ASSERT_TRUE(Tasks(m_pTackler).RunFouling());
    ASSERT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_WAIT_FOR_CARD)));
    // He walks to his waiting point by the pitch's centre and stays in the wait.
    m_pTackler->SetTranslation(ZrVec3(20.0f, 10.0f, 0.0f));
    ASSERT_TRUE(Tasks(m_pTackler).RunWaitForCard());
    EXPECT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_WAIT_FOR_CARD)));
    EXPECT_TRUE(Tasks(m_pTackler).IsTimerSet(ZrPlayerTasksComponent::TIMER_WAIT_CARD));
    EXPECT_LE(ZrPitchUtility::DistanceXY(Tasks(m_pTackler).GetMoveTarget(), ZrVec3(0.0f, 0.0f, 0.0f)), 2.01f);
    // The referee shows the card: while the card wait runs he stands there.
    Tasks(m_pTackler).ChangeTask(Task(TASK_GETTING_A_CARD), false);
    ASSERT_TRUE(Tasks(m_pTackler).RunGettingACard());
    EXPECT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_GETTING_A_CARD)));
    // The wait over, he protests, and plays on once the gesture is over.
    Tasks(m_pTackler).ClearTimer(ZrPlayerTasksComponent::TIMER_WAIT_CARD);
    ASSERT_TRUE(Tasks(m_pTackler).RunGettingACard());
    ASSERT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_PROTEST)));
    ASSERT_TRUE(Tasks(m_pTackler).RunProtest());
    EXPECT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_PROTEST))) << "the gesture runs";
    AiOf(m_pTackler).RunAnimation("STANCE", ZrLabel8(), true);
    ASSERT_TRUE(Tasks(m_pTackler).RunProtest());
    EXPECT_FALSE(Tasks(m_pTackler).IsInFsmState(Task(TASK_PROTEST)));
    EXPECT_FALSE(Tasks(m_pTackler).IsInFsmState(Task(TASK_OFF)));
}

TEST_F(StandingTackleTest, ASentOffProtesterWalksOffAndATackledPlayerWaitsWhileTheBallIsFree)
{
    m_pCarrier->SetLine(ZrPlayerEntity::LINE_OFF);
    Tasks(m_pCarrier).ChangeTask(Task(TASK_PROTEST), false);
    ASSERT_TRUE(AiOf(m_pCarrier).RequestReadyPose());
    ASSERT_TRUE(Tasks(m_pCarrier).RunProtest());
    EXPECT_TRUE(Tasks(m_pCarrier).IsInFsmState(Task(TASK_OFF)));
    // The tackled player waits while his wait runs and the ball is free or his; an opponent on it ends the wait.
    Tasks(m_pTackler).ArmTimer(ZrPlayerTasksComponent::TIMER_WAIT, 5.0f);
    Tasks(m_pTackler).ChangeTask(Task(TASK_WAIT_TACKLED), false);
    m_kBall->SetOwnerPlayer(nullptr);
    ASSERT_EQ(m_kBall->GetOwnerPlayer(), nullptr);
    ASSERT_TRUE(Tasks(m_pTackler).RunWaitTackled());
    EXPECT_TRUE(Tasks(m_pTackler).IsInFsmState(Task(TASK_WAIT_TACKLED)));
    GiveBall(m_pCarrier);
    ASSERT_TRUE(Tasks(m_pTackler).RunWaitTackled());
    EXPECT_FALSE(Tasks(m_pTackler).IsInFsmState(Task(TASK_WAIT_TACKLED)));
}
