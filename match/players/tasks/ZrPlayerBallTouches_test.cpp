// Touching the ball, the touch reports and the first touch: the push-touch's power limit and halvings, the receiving
// touch's powers, the header's contact event and the clearing header's spread; a kick report for an owned ball
// strikes with power 10, a tackle report out of reach keeps the AI state, the saves end; the first touch by the
// ball's height (head band from 1.6 m, chest and thigh above 1.1 m, feet below) and the reach by the gait; the
// tackling player's touch; the quick turn's countdown; the loose-ball run's speed index.
#include "match/players/tasks/ZrPlayerTasksComponent.h"

#include "animation/ZrPlayerAnimationComponent.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/marking/ZrPlayerMarkingComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/ZrPlayerPositionComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

// A receiver of side 0 at the centre facing +x with an animation component, an opponent, and the ball.
class BallTouchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        m_pPlayer = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
        m_pOpponent = Add(1, ZrVec3(20.0f, 5.0f, 0.0f));
        m_kAnimation = new ZrPlayerAnimationComponent();
        ASSERT_TRUE(m_pPlayer->AddVisualMode(ZrLabel8("Match"), nullptr, m_kAnimation.Get(), nullptr));
        m_pPlayer->SetVisualMode(ZrLabel8("Match"), true);
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        Ai().SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
        // The ball's clock a second after its last kick.
        BallClock(1.0f);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* Add(u32 side, const ZrVec3& at)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(2);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        m_kPlayers.push_back(player);
        return player.Get();
    }
    ZrPlayerTasksComponent& Tasks() { return *m_pPlayer->GetTasksComponent(); }
    ZrPlayerAiComponent& Ai() { return *ZrPlayerEntity::GetPlayerAiComponent(m_pPlayer); }
    void BallClock(f32 time)
    {
        ZrUpdateContext context;
        context.SetUpdateTime(time);
        context.SetUpdateTimeDelta(0.0f);
        m_kBall->OnUpdate(context);
    }
    // The ball placed with one measured step of the length along +x behind it.
    void PlaceBall(const ZrVec3& at, f32 step)
    {
        m_kBall->SetTranslation(ZrVec3(at.m_fX - step, at.m_fY, at.m_fZ));
        m_kBall->MeasureMotion(0.04f);
        m_kBall->SetTranslation(at);
        m_kBall->MeasureMotion(0.04f);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrPlayerAnimationComponent> m_kAnimation;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerEntity* m_pPlayer = nullptr;
    ZrPlayerEntity* m_pOpponent = nullptr;
};
} // namespace

TEST_F(BallTouchTest, ThePowersOfTheTouchesFollowTheirRules)
{
    struct Push
    {
        f32 m_fPower;
        f32 m_fSpeed;
        f32 m_fExpected;
    };
    // 20 on 3 m/s: 9 (1.5 times the floor of 6), halved twice; on 8 m/s: 12 halved once; on 12 m/s: 18.
    const Push pushes[] = {{20.0f, 3.0f, 2.25f}, {20.0f, 8.0f, 6.0f}, {20.0f, 12.0f, 18.0f}, {4.0f, 30.0f, 4.0f}};
    for (const Push& p : pushes)
        EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::PushTouchPower(p.m_fPower, p.m_fSpeed), p.m_fExpected) << p.m_fSpeed;
    struct Receive
    {
        const char* m_pLocomotion;
        f32 m_fFront;
        f32 m_fBehind;
    };
    const Receive receives[] = {
        {"SPRINT", 12.0f, 1.5f}, {"RUN", 7.5f, 0.75f}, {"SLOWRUN", 4.95f, 0.495f}, {"WALK", 1.5f, 1.5f}};
    for (const Receive& r : receives) {
        EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::ReceiveTouchPower(ZrLabel8(r.m_pLocomotion), false), r.m_fFront);
        EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::ReceiveTouchPower(ZrLabel8(r.m_pLocomotion), true), r.m_fBehind);
    }
    // The header's contact event: 0.05 s before it strikes, 0.15 s before it waits; without one at once.
    EXPECT_TRUE(ZrPlayerTasksComponent::IsHeaderContactDue(2.0f, 1.95f));
    EXPECT_FALSE(ZrPlayerTasksComponent::IsHeaderContactDue(2.0f, 1.85f));
    EXPECT_TRUE(ZrPlayerTasksComponent::IsHeaderContactDue(-3.4028235e38f, 0.0f));
    // The clearing header's apex spreads from -0.5 to +0.475 m around its base over every draw.
    const f32 base = 20.0f / 25.0f + 0.2f + 2.0f;
    f32 low = 10.0f;
    f32 high = -10.0f;
    for (i32 draw = 0; draw < 100; ++draw) {
        const f32 h = ZrPlayerTasksComponent::ClearingHeaderHeight(draw, 20.0f, 2.0f);
        low = std::min(low, h - base);
        high = std::max(high, h - base);
    }
    EXPECT_FLOAT_EQ(low, -0.5f);
    EXPECT_FLOAT_EQ(high, 0.475f);
    // The reach by the gait.
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::ReachDistance(ZrLabel8("SPRINT")), 1.1f);
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::ReachDistance(ZrLabel8("WALK")), 0.8f);
    EXPECT_FLOAT_EQ(ZrPlayerTasksComponent::ReachDistance(ZrLabel8("STANCE")), 0.9f);
}

TEST_F(BallTouchTest, ASprinterReachesTheBallAMetreAndATenthPlusItsStepAWalkerEightTenths)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    // The ball point is his root, where a carried ball sits; the ball beyond it by the step plus the reach, or a
    // little more.
    struct Row
    {
        u32 m_uGait;
        f32 m_fBeyond;
        bool m_bReached;
    };
    const Row rows[] = {{3, 1.1f + 0.3f - 0.01f, true}, {3, 1.1f + 0.3f + 0.02f, false},
                        {0, 0.8f + 0.3f - 0.01f, true}, {0, 0.8f + 0.3f + 0.02f, false}};
    for (const Row& row : rows) {
        Ai().Reset();
        ASSERT_TRUE(Ai().SetGait(row.m_uGait));
        PlaceBall(ZrVec3(row.m_fBeyond, 0.0f, 0.11f), 0.3f);
        ASSERT_NEAR(tasks.StepDisplacement(), 0.3f, 1e-5f);
        EXPECT_EQ(tasks.IsBallInHitReach(), row.m_bReached) << row.m_uGait << " " << row.m_fBeyond;
    }
}

TEST_F(BallTouchTest, TheReportsOfAKickATackleAndASave)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    // An owned ball: the kick of the report's kind at power 10.
    PlaceBall(ZrVec3(0.3f, 0.0f, 0.11f), 0.0f);
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(m_pPlayer));
    tasks.SetPassCandidate(nullptr, ZrVec3(15.0f, 0.0f, 0.0f), true, 1);
    EXPECT_TRUE(tasks.OnBallTouched(1, 0));
    EXPECT_EQ(tasks.GetKickCount(), 1u);
    EXPECT_EQ(tasks.GetLastKickKind(), 0u);
    EXPECT_FLOAT_EQ(tasks.GetLastKickPower(), 10.0f);
    EXPECT_TRUE(tasks.IsBallStruck());
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), nullptr) << "the ball left his feet";
    EXPECT_EQ(m_kTeams[0]->GetFocusPlayer(), m_pPlayer) << "the toucher is his side's focus";
    // A tackle report with the ball out of reach keeps the AI state.
    PlaceBall(ZrVec3(5.0f, 0.0f, 0.11f), 0.2f);
    EXPECT_FALSE(tasks.OnBallTouched(2, 7));
    EXPECT_EQ(tasks.GetKickCount(), 1u);
    // Within reach the tackle pokes the ball (kick kind 7).
    PlaceBall(ZrVec3(0.1f, 0.0f, 0.11f), 0.2f);
    EXPECT_TRUE(tasks.OnBallTouched(2, 7));
    EXPECT_EQ(tasks.GetLastKickKind(), 7u);
    // The saves end their state; an unknown kind keeps it.
    EXPECT_TRUE(tasks.OnBallTouched(3, 0));
    EXPECT_TRUE(tasks.OnBallTouched(4, 0));
    EXPECT_FALSE(tasks.OnBallTouched(9, 0));
    EXPECT_EQ(tasks.GetTouchReports(), 6u);
    EXPECT_EQ(tasks.GetLastTouchKind(), 9u);
}

TEST_F(BallTouchTest, TheFirstTouchFollowsTheBallsHeight)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    // 1.7 m: a header strikes at once; any other animation asks for possession.
    PlaceBall(ZrVec3(0.5f, 0.0f, 1.7f), 0.1f);
    EXPECT_FALSE(tasks.ReactToArrivingBall()) << "he is not going to take the ball";
    EXPECT_EQ(tasks.GetLastFirstTouch(), ZrPlayerTasksComponent::FIRST_TOUCH_TAKEN);
    EXPECT_EQ(tasks.GetLastBodyPart(), 3u);
    m_kAnimation->SetFlagsSet(ZrPersonAnimationComponent::FLAG_KICK_BALL_HEAD);
    tasks.ReactToArrivingBall();
    EXPECT_EQ(tasks.GetLastFirstTouch(), ZrPlayerTasksComponent::FIRST_TOUCH_HEADER);
    EXPECT_TRUE(tasks.IsBallStruck());
    // 1.3 m with a controlling animation: he receives it and controls it off the chest or thigh.
    m_kAnimation->SetFlagsSet(ZrPersonAnimationComponent::FLAG_CONTROL_BALL);
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    PlaceBall(ZrVec3(0.5f, 0.0f, 1.3f), 0.1f);
    m_kBall->SetLastToucher(m_kPlayers.back().Get());
    EXPECT_TRUE(tasks.ReactToArrivingBall());
    EXPECT_EQ(tasks.GetLastFirstTouch(), ZrPlayerTasksComponent::FIRST_TOUCH_RECEIVED);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_pPlayer);
    EXPECT_EQ(tasks.GetLastBodyPart(), 2u);
    EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET))) << "an opponent played it in open play";
    // The same ball last played by nobody of the other side: "control ball not feet".
    m_kBall->SetOwnerPlayer(nullptr);
    m_kBall->SetLastToucher(nullptr);
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    EXPECT_TRUE(tasks.ReactToArrivingBall());
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET)));
    // At the feet, a controlling animation takes the ball.
    m_kBall->SetOwnerPlayer(nullptr);
    m_kBall->SetLastToucher(nullptr);
    tasks.ChangeTask(Task(TASK_ATTACK), false);
    PlaceBall(ZrVec3(0.5f, 0.0f, 0.3f), 0.1f);
    EXPECT_TRUE(tasks.ReactToArrivingBall());
    EXPECT_EQ(tasks.GetLastBodyPart(), 1u);
    EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_pPlayer);
    EXPECT_TRUE(m_kTeams[0]->IsInPossession());
    // A ball just kicked is not met.
    m_kBall->SetOwnerPlayer(nullptr);
    m_kAnimation->SetFlagsSet(0);
}

TEST_F(BallTouchTest, ATacklingPlayerTouchesABallKickedMoreThanAFifthOfASecondAgo)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerAiComponent& ai = Ai();
    EXPECT_FALSE(tasks.TryTackleTouch()) << "no tackle plays";
    ASSERT_TRUE(ai.SetGait(3));
    ASSERT_TRUE(ai.RequestTackle(ZrVec3(1.0f, 0.0f, 0.0f), false, 0));
    ai.StepCurrentState();
    ASSERT_EQ(ai.GetCurrentAction(), ZrLabel8("TACKLE")) << ai.GetCurrentActionName();
    // 0.4 m from a ball whose step is 0.3 m: kicked 0.2 s ago he leaves it, 0.21 s ago he pushes it on sprinting.
    PlaceBall(ZrVec3(0.4f, 0.0f, 0.11f), 0.3f);
    tasks.SetSpeedIndex(3);
    for (f32 since : {0.2f, 0.21f}) {
        BallClock(since);
        EXPECT_TRUE(tasks.TryTackleTouch()) << "the tackle's update is done";
        EXPECT_EQ(tasks.GetTouchCount(), since > 0.2f ? 1u : 0u) << since;
    }
    EXPECT_FLOAT_EQ(tasks.GetLastTacklePower(), 4.5f) << "sprinting";
}

TEST_F(BallTouchTest, TheQuickTurnHandsOverOnItsThirdUpdateAndTheSpeedIndexStopsAtThree)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    // A loose ball he meets 10 m ahead in a second, his side's race naming him.
    Ai().GetContactPlan().m_vContactPoint = ZrVec3(10.0f, 0.0f, 0.1f);
    Ai().GetContactPlan().m_fContactTime = 1.0f;
    ZrTeamComponent::Interceptor mine;
    mine.m_pPlayer = m_pPlayer;
    mine.m_kPoint = ZrVec3(10.0f, 0.0f, 0.1f);
    mine.m_fTime = 1.0f;
    m_kTeams[0]->SetInterceptors({mine});
    tasks.ChangeTask(Task(TASK_REACTING_TO_QUICK_TURN), false);
    tasks.SetQuickTurnFrames(3);
    for (u32 update = 1; update <= 3; ++update) {
        tasks.RunCurrentFsmState();
        EXPECT_EQ(tasks.GetGoForBallCount(), update == 3 ? 1u : 0u) << update;
    }
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_RUN_TO_THE_BALL)));
    tasks.SetSpeedIndex(0);
    for (i32 expected : {1, 2, 3, 3, 3}) {
        tasks.RaiseSpeedIndex();
        EXPECT_EQ(tasks.GetSpeedIndex(), expected);
    }
    // "miss the ball" lasts until its end.
    tasks.Tick(1.0f);
    tasks.SetMissBallEndTime(1.5f);
    tasks.ChangeTask(Task(TASK_MISS_THE_BALL), false);
    tasks.RunCurrentFsmState();
    EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_MISS_THE_BALL)));
    tasks.SetMissBallEndTime(0.5f);
    tasks.RunCurrentFsmState();
    EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_MISS_THE_BALL)));
}

TEST_F(BallTouchTest, ALooseBallIsLeftToAQuickerTeamMateAndEqualTimesToTheSmallerMeasure)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerEntity* mate = Add(0, ZrVec3(-5.0f, 0.0f, 0.0f));
    using Entry = ZrTeamComponent::Interceptor;
    const auto race = [&](f32 own, f32 ownSecond, f32 other, f32 otherSecond) {
        Entry a;
        a.m_pPlayer = m_pPlayer;
        a.m_kPoint = ZrVec3(10.0f, 0.0f, 0.0f);
        a.m_fTime = own;
        a.m_fSecond = ownSecond;
        Entry b;
        b.m_pPlayer = mate;
        b.m_kPoint = ZrVec3(10.0f, 0.0f, 0.0f);
        b.m_fTime = other;
        b.m_fSecond = otherSecond;
        m_kTeams[0]->SetInterceptors({a, b});
    };
    EXPECT_TRUE(tasks.IsBallLeftToOthers()) << "no race";
    race(1.0f, 5.0f, 2.0f, 5.0f);
    EXPECT_FALSE(tasks.IsBallLeftToOthers()) << "he is first";
    race(2.0f, 5.0f, 1.0f, 5.0f);
    EXPECT_TRUE(tasks.IsBallLeftToOthers()) << "the team-mate is first";
    race(2.0f, 5.0f, 1.0f, 6.0f);
    EXPECT_FALSE(tasks.IsBallLeftToOthers()) << "quicker but with a larger second measure";
    race(1.0f, 5.0f, 1.0f, 4.0f);
    EXPECT_TRUE(tasks.IsBallLeftToOthers()) << "equal times: the smaller measure";
    race(1.0f, 4.0f, 1.0f, 5.0f);
    EXPECT_FALSE(tasks.IsBallLeftToOthers());
    // Facing away from his point costs him 0.6 s.
    m_pPlayer->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    race(1.0f, 5.0f, 1.5f, 5.0f);
    EXPECT_TRUE(tasks.IsBallLeftToOthers());
    m_pPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    // Missing from the list, injured, or a goalkeeper: left to others.
    Entry only;
    only.m_pPlayer = mate;
    m_kTeams[0]->SetInterceptors({only});
    EXPECT_TRUE(tasks.IsBallLeftToOthers());
    race(1.0f, 5.0f, 2.0f, 5.0f);
    tasks.SetInjuryState(1, false);
    EXPECT_TRUE(tasks.IsBallLeftToOthers());
    tasks.SetInjuryState(0, false);
    m_pPlayer->SetRole(0);
    EXPECT_TRUE(tasks.IsBallLeftToOthers());
}

TEST_F(BallTouchTest, AReceiverNotFacingTheGoalIsExpectedAheadByHisGaitAndAQuarterMetreTowardsIt)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerEntity* receiver = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
    // Facing his own goal (-x): 180 degrees from the attacked one.
    receiver->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    ZrPlayerAiComponent& ai = *ZrPlayerEntity::GetPlayerAiComponent(receiver);
    struct Row
    {
        u32 m_uSpeed;
        f32 m_fExpectedX;
        const char* m_pWhat;
    };
    // Standing 0.33 ahead, sprinting 1.5 ahead, slow-running backward 0.2 behind; each 0.25 towards +x.
    const Row rows[] = {{13, -0.33f + 0.25f, "standing"}, {3, -1.5f + 0.25f, "sprinting"},
                        {8, 0.2f + 0.25f, "slow-running backward"}};
    for (const Row& row : rows) {
        ai.Reset();
        if (row.m_uSpeed != 13)
            ASSERT_TRUE(ai.SetGait(row.m_uSpeed)) << row.m_pWhat;
        else
            ai.RequestReadyPose();
        ZrVec3 point;
        f32 angle = -1.0f;
        tasks.PredictReceptionPoint(*receiver, point, angle);
        EXPECT_NEAR(point.m_fX, row.m_fExpectedX, 1e-4f) << row.m_pWhat << " " << ai.GetCurrentActionName();
        EXPECT_NEAR(point.m_fY, 0.0f, 1e-4f) << row.m_pWhat;
    }
    // Sprinting along the touch line's way: never beyond it.
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_NE(pitches, nullptr);
    const ZrLabel8 big("BigPitch");
    const f32 line = std::max(pitches->GetPitchFloatG(big), pitches->GetPitchFloatH(big));
    receiver->SetTranslation(ZrVec3(0.0f, line - 0.5f, 0.0f));
    receiver->SetRotationAngle(-1.5707964f, 0.0f, 0.0f, 1.0f);
    ai.Reset();
    ASSERT_TRUE(ai.SetGait(3));
    ZrVec3 point;
    f32 angle = 0.0f;
    tasks.PredictReceptionPoint(*receiver, point, angle);
    EXPECT_TRUE(pitches->IsInsidePitch(ZrLabel8("BigPitch"), point, 0.0f)) << point.m_fY << " against " << line;
}

TEST_F(BallTouchTest, ASubstitutesPlayingSkillIsNoneAndTheMeetingPointOfAnOwnedBallIsTheBall)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    EXPECT_FLOAT_EQ(tasks.GetPlayingSkill5(), ZrTeamComponent::GetPlayingAttribute(m_pPlayer, 5)) << "on the pitch";
    for (u32 line : {4u, 5u, 6u}) {
        m_pPlayer->SetLine(line);
        EXPECT_FLOAT_EQ(tasks.GetPlayingSkill5(), 0.0f) << line;
    }
    m_pPlayer->SetLine(2);
    ZrVec3 point;
    f32 time = 0.0f;
    EXPECT_FALSE(tasks.GetMeetingPoint(point, time)) << "no plan";
    PlaceBall(ZrVec3(0.3f, 0.0f, 0.11f), 0.0f);
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(m_pPlayer));
    tasks.Tick(3.0f);
    ASSERT_TRUE(tasks.GetMeetingPoint(point, time));
    EXPECT_FLOAT_EQ(point.m_fX, 0.3f);
    EXPECT_FLOAT_EQ(time, tasks.GetTime());
}

TEST_F(BallTouchTest, ABallAnOpponentPlayedThatGoesOutIsLeftUnlessThroughTheGoalMouth)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerAiComponent& ai = Ai();
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    ASSERT_NE(pitches, nullptr);
    const ZrLabel8 big("BigPitch");
    const f32 touch = std::max(pitches->GetPitchFloatG(big), pitches->GetPitchFloatH(big));
    // Within 25 m of his own goal line (zone 6 keeps the look-ahead), facing his own goal.
    m_pPlayer->SetTranslation(ZrVec3(-40.0f, touch - 4.0f, 0.0f));
    m_pPlayer->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    m_pOpponent->SetTranslation(ZrVec3(0.0f, -20.0f, 0.0f));
    const auto flight = [&](f32 outAt) {
        m_kBall->ClearTrajectory();
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i < 5; ++i) {
            ZrMotionRecord r;
            r.m_fTime = 1.0f + 0.25f * f32(i);
            // Inside until the time, then beyond the touch line.
            r.m_kPosition = ZrVec3(-40.0f, r.m_fTime < outAt ? touch - 1.0f : touch + 1.0f, 0.11f);
            r.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(r);
        }
        m_kBall->TakeTrajectoryRecords(records);
        m_kBall->SetTranslation(ZrVec3(-40.0f, touch - 2.0f, 0.11f));
    };
    ai.GetContactPlan().m_vContactPoint = ZrVec3(-40.0f, touch - 0.5f, 0.0f);
    ai.GetContactPlan().m_fContactTime = 2.0f;
    m_kBall->SetLastToucher(m_pOpponent);
    flight(1.25f);
    EXPECT_TRUE(tasks.ShouldLeaveBall()) << "outside 0.25 s on";
    m_kBall->SetLastToucher(m_pPlayer);
    EXPECT_FALSE(tasks.ShouldLeaveBall()) << "his own side played it";
    m_kBall->SetLastToucher(m_pOpponent);
    flight(1.5f);
    EXPECT_FALSE(tasks.ShouldLeaveBall()) << "still inside 0.25 s on";
    // An opponent about to win it: half a second on.
    m_pOpponent->SetTranslation(ZrVec3(-40.5f, touch - 4.0f, 0.0f));
    EXPECT_TRUE(tasks.ShouldLeaveBall());
    // Over the goal line 2 m from the centre and 2 m high: never left.
    m_pOpponent->SetTranslation(ZrVec3(0.0f, -20.0f, 0.0f));
    m_pPlayer->SetTranslation(ZrVec3(-40.0f, 2.0f, 0.0f));
    m_kBall->ClearTrajectory();
    std::vector<ZrMotionRecord> records;
    for (u32 i = 0; i < 5; ++i) {
        ZrMotionRecord r;
        r.m_fTime = 1.0f + 0.25f * f32(i);
        r.m_kPosition = ZrVec3(-60.0f, pitches->GetPitchCenterY(big) + 2.0f, 2.0f);
        r.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
        records.push_back(r);
    }
    m_kBall->TakeTrajectoryRecords(records);
    m_kBall->SetTranslation(ZrVec3(-45.0f, 2.0f, 1.0f));
    ai.GetContactPlan().m_vContactPoint = ZrVec3(-45.0f, 2.0f, 0.0f);
    EXPECT_FALSE(tasks.ShouldLeaveBall());
}

TEST_F(BallTouchTest, HeRunsOntoALowBallWithRoomAheadAndApproachesCarefullyOtherwise)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerAiComponent& ai = Ai();
    m_kBall->SetTranslation(ZrVec3(2.0f, 0.0f, 0.11f));
    EXPECT_TRUE(tasks.CanRunOntoBall()) << "room ahead of the ball";
    ai.GetContactPlan().m_vContactPoint = ZrVec3(2.0f, 0.0f, 0.6f);
    EXPECT_FALSE(tasks.CanRunOntoBall()) << "met above the foot kick limit";
    ai.GetContactPlan().m_vContactPoint = ZrVec3(2.0f, 0.0f, 0.3f);
    EXPECT_TRUE(tasks.CanRunOntoBall());
    // Facing his own goal with the ball 6 m from it.
    m_pPlayer->SetTranslation(ZrVec3(-44.0f, 0.0f, 0.0f));
    m_pPlayer->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    ai.GetContactPlan().m_vContactPoint = ZrVec3(-46.5f, 0.0f, 0.1f);
    EXPECT_FALSE(tasks.CanRunOntoBall());
    // Towards the touch line with the ball at it.
    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const ZrLabel8 big("BigPitch");
    const f32 touch = std::max(pitches->GetPitchFloatG(big), pitches->GetPitchFloatH(big));
    m_pPlayer->SetTranslation(ZrVec3(0.0f, touch - 3.0f, 0.0f));
    m_pPlayer->SetRotationAngle(-1.5707964f, 0.0f, 0.0f, 1.0f);
    ai.GetContactPlan().m_vContactPoint = ZrVec3(0.0f, touch - 1.0f, 0.1f);
    m_kBall->SetTranslation(ZrVec3(0.0f, touch - 1.0f, 0.11f));
    EXPECT_FALSE(tasks.CanRunOntoBall());
}

TEST_F(BallTouchTest, AnOpponentIsFirstToTheBallWhenClearlyNearerOrSooner)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    using Entry = ZrTeamComponent::Interceptor;
    Entry mine;
    mine.m_pPlayer = m_pPlayer;
    mine.m_kPoint = ZrVec3(10.0f, 0.0f, 0.0f);
    mine.m_fTime = 1.0f;
    m_kTeams[0]->SetInterceptors({mine});
    m_pOpponent->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    struct Row
    {
        f32 m_fX;
        f32 m_fTime;
        bool m_bFirst;
        const char* m_pWhat;
    };
    const Row rows[] = {{20.0f, 0.5f, true, "as far, sooner by more than 0.1 s"},
                        {20.0f, 0.95f, false, "as far, sooner by less"},
                        {12.0f, 5.0f, true, "much nearer his point"},
                        {40.0f, 0.1f, false, "far beyond: not compared"}};
    for (const Row& row : rows) {
        m_pOpponent->SetTranslation(ZrVec3(row.m_fX, 0.0f, 0.0f));
        Entry theirs;
        theirs.m_pPlayer = m_pOpponent;
        theirs.m_kPoint = ZrVec3(10.0f, 0.0f, 0.0f);
        theirs.m_fTime = row.m_fTime;
        m_kTeams[1]->SetInterceptors({theirs});
        EXPECT_EQ(tasks.IsOpponentFirstToBall(), row.m_bFirst) << row.m_pWhat;
    }
    m_kTeams[0]->SetInterceptors({});
    EXPECT_FALSE(tasks.IsOpponentFirstToBall()) << "he is not in the race";
}

TEST_F(BallTouchTest, TheRunToTheBallClimbsOneGaitAnUpdateAndEndsWhenTheBallIsTaken)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    m_kBall->SetTranslation(ZrVec3(10.0f, 0.0f, 0.11f));
    tasks.Tick(1.0f);
    tasks.ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
    tasks.SetSpeedIndex(0);
    // The handler alone: the tick's speed step writes the index after it.
    for (i32 expected : {1, 2, 3, 3}) {
        tasks.RunCurrentFsmState();
        EXPECT_EQ(tasks.GetSpeedIndex(), expected);
        EXPECT_TRUE(tasks.IsInFsmState(Task(TASK_RUN_TO_THE_BALL)));
    }
    EXPECT_TRUE(Ai().IsInFsmState(ZrMatchPlayerStates::Ai(AI_GOING_TO_TAKE_THE_BALL)) ||
                Ai().IsInFsmState(ZrMatchPlayerStates::Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT)))
        << "he runs to take it";
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(m_pOpponent));
    tasks.RunCurrentFsmState();
    EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_RUN_TO_THE_BALL))) << "the opponent has it";
}

TEST_F(BallTouchTest, ASlideInterceptStartsHalfASecondAndTwoMetresAwayOrOnTheBallWithinEightTenths)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    // In his own third, where anyone may slide; the opponent runs for the same point from the other side.
    const ZrVec3 at(-30.0f, 25.0f, 0.0f);
    m_pPlayer->SetTranslation(at);
    ASSERT_GE(ZrPitchUtility::Instance()->GetPitchZone(ZrLabel8("BigPitch"), m_kTeams[0]->GetSideFlag(), at), 6u);
    m_kTeams[0]->SetInPossession(false);
    m_pOpponent->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    ZrPlayerTasksComponent& theirs = *m_pOpponent->GetTasksComponent();
    theirs.ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
    tasks.Tick(1.0f);
    struct Row
    {
        bool m_bOnPath;
        i32 m_iSpeedIndex;
        f32 m_fArrival;
        f32 m_fDistance;
        f32 m_fBallX;
        bool m_bSlide;
        const char* m_pWhat;
    };
    const Row rows[] = {{false, 3, 0.5f, 2.0f, 10.0f, false, "no intercept on the path"},
                        {true, 1, 0.5f, 2.0f, 10.0f, false, "not running hard enough"},
                        {true, 3, 0.7f, 2.0f, 10.0f, false, "too late"},
                        {true, 3, 0.5f, 3.5f, 10.0f, false, "too far"},
                        {true, 3, 0.7f, 2.0f, 0.9f, false, "the ball 0.9 m from him"},
                        {true, 3, 0.5f, 2.0f, 10.0f, true, "the planned slide"},
                        {true, 3, 0.7f, 2.0f, 0.7f, true, "on the ball 0.7 m from him"}};
    for (const Row& row : rows) {
        tasks.ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
        tasks.SetInterceptOnPathAnswer(row.m_bOnPath);
        tasks.SetSpeedIndex(row.m_iSpeedIndex);
        const ZrVec3 point(at.m_fX + row.m_fDistance, at.m_fY, 0.1f);
        Ai().GetContactPlan().m_vContactPoint = point;
        Ai().GetContactPlan().m_fContactTime = 1.0f + row.m_fArrival;
        ZrPlayerAiComponent& rival = *ZrPlayerEntity::GetPlayerAiComponent(m_pOpponent);
        rival.GetContactPlan().m_vContactPoint = point;
        rival.GetContactPlan().m_fContactTime = 1.0f + row.m_fArrival;
        m_pOpponent->SetTranslation(ZrVec3(point.m_fX + row.m_fDistance, at.m_fY, 0.0f));
        const ZrVec3 ballAt(at.m_fX + row.m_fBallX, at.m_fY, 0.11f);
        PlaceBall(ballAt, 0.0f);
        BallClock(1.0f);
        EXPECT_EQ(tasks.DecideSlidingIntercept(), row.m_bSlide) << row.m_pWhat;
        EXPECT_EQ(tasks.IsInFsmState(Task(TASK_WAIT_SLIDING_INTERCEPT)), row.m_bSlide) << row.m_pWhat;
        if (row.m_bSlide) {
            EXPECT_FLOAT_EQ(tasks.GetSlideTarget().m_fX, row.m_fBallX < 1.0f ? ballAt.m_fX : point.m_fX)
                << row.m_pWhat;
        }
    }
    EXPECT_EQ(tasks.GetInterceptOnPathCount(), 7u);
}

TEST_F(BallTouchTest, HeGoesForALooseBallUnlessJustKickedOrAnOpponentGetsThereFirst)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerAiComponent& rival = *ZrPlayerEntity::GetPlayerAiComponent(m_pOpponent);
    // Far from every target: not the nearest threat.
    m_pOpponent->SetTranslation(ZrVec3(30.0f, 20.0f, 0.0f));
    tasks.Tick(1.0f);
    struct Row
    {
        f32 m_fSinceKick;
        bool m_bPossession;
        f32 m_fTargetX; // 0: no target
        f32 m_fRivalArrival; // after the clock; 0: no rival target
        bool m_bMarked;
        i32 m_iSpeedIndex;
        bool m_bAnswer;
        bool m_bRuns;
        i32 m_iSpeedAfter;
        const char* m_pWhat;
    };
    // His own arrival is 1 s after the clock.
    const Row rows[] = {
        {0.05f, true, 10.0f, 0.0f, false, 1, false, false, 1, "kicked a twentieth ago"},
        {0.15f, false, 10.0f, 0.0f, false, 1, false, false, 1, "kicked 0.15 s ago without possession"},
        {0.15f, true, 10.0f, 0.0f, false, 1, true, true, 1, "kicked 0.15 s ago with possession"},
        {1.0f, false, 0.0f, 0.0f, false, 1, false, false, 1, "nowhere to meet it"},
        {1.0f, false, -40.0f, 0.99f, false, 1, false, false, 1, "near his own goal an earlier opponent"},
        {1.0f, false, -40.0f, 1.04f, false, 1, true, true, 1, "near his own goal a later one"},
        {1.0f, false, 10.0f, 1.04f, false, 1, false, false, 1, "elsewhere even one 4 % later"},
        {1.0f, false, 10.0f, 1.06f, false, 1, true, true, 1, "elsewhere one 6 % later"},
        {1.0f, false, 10.0f, 1.05f, true, 1, false, false, 1, "his own man nearly as soon: the challenge decides"},
        {1.0f, false, 10.0f, 1.2f, true, 1, true, true, 1, "his own man much later"},
        {1.0f, false, 40.0f, 0.0f, false, 1, true, true, 2, "in the attacking third one gait harder"},
        {1.0f, false, 1.0f, 0.0f, false, 3, true, true, 1, "closer than 1.5 m gently"},
    };
    for (const Row& row : rows) {
        tasks.ChooseDefaultTask(false);
        tasks.SetSpeedIndex(row.m_iSpeedIndex);
        m_kTeams[0]->SetInPossession(row.m_bPossession);
        const ZrVec3 target(row.m_fTargetX, 0.0f, 0.1f);
        Ai().GetContactPlan().m_vContactPoint = row.m_fTargetX != 0.0f ? target : ZrVec3::Unset();
        Ai().GetContactPlan().m_fContactTime = row.m_fTargetX != 0.0f ? 2.0f : -1.0f;
        ZrTeamComponent::Interceptor mine;
        mine.m_pPlayer = m_pPlayer;
        mine.m_kPoint = target;
        mine.m_fTime = 2.0f;
        m_kTeams[0]->SetInterceptors({mine});
        if (row.m_fTargetX == 0.0f)
            m_kTeams[0]->SetInterceptors({});
        rival.GetContactPlan().m_vContactPoint = row.m_fRivalArrival > 0.0f ? target : ZrVec3::Unset();
        rival.GetContactPlan().m_fContactTime = row.m_fRivalArrival > 0.0f ? 1.0f + row.m_fRivalArrival : -1.0f;
        m_kTeams[1]->SetInterceptors({});
        m_pPlayer->GetMarkingComponent()->SetMarkedAttacker(row.m_bMarked ? m_pOpponent : nullptr, target, 1.0f);
        BallClock(row.m_fSinceKick);
        const u32 challenges = tasks.GetChallengeReceptionCount();
        EXPECT_EQ(tasks.GoForBall(), row.m_bAnswer) << row.m_pWhat;
        EXPECT_EQ(tasks.IsInFsmState(Task(TASK_RUN_TO_THE_BALL)), row.m_bRuns) << row.m_pWhat;
        EXPECT_EQ(tasks.GetSpeedIndex(), row.m_iSpeedAfter) << row.m_pWhat;
        EXPECT_EQ(tasks.GetChallengeReceptionCount(), challenges + (row.m_bMarked && !row.m_bRuns ? 1u : 0u)) << row.m_pWhat;
    }
}

TEST_F(BallTouchTest, AnEndangeredPassIsChasedOnlyBehindTheAttackAndWithTheBallLongUnderWay)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    m_pPlayer->SetTranslation(ZrVec3(-25.0f, 0.0f, 0.0f));
    struct Row
    {
        f32 m_fTargetX;
        f32 m_fOpponentX;
        f32 m_fOpponentY;
        bool m_bFacing;
        bool m_bPossession;
        f32 m_fSinceKick;
        bool m_bEndangered;
        const char* m_pWhat;
    };
    // The pass target lies 10 m behind him and 10 m across; he is his side's nearest, 14.1 m from it.
    const Row rows[] = {{-35.0f, -38.0f, 10.0f, false, true, 1.0f, true, "an opponent 3 m from it"},
                        {-35.0f, 0.0f, 30.0f, false, true, 1.0f, false, "the opponent far"},
                        {-35.0f, -35.0f, -6.5f, false, true, 1.0f, true, "16.5 m off, he not facing it"},
                        {-35.0f, -35.0f, -6.5f, true, true, 1.0f, false, "16.5 m off, he facing it"},
                        {-35.0f, -38.0f, 10.0f, false, false, 1.0f, false, "his side has not the ball"},
                        {-35.0f, -38.0f, 10.0f, false, true, 0.5f, false, "kicked half a second ago"},
                        {45.0f, 48.0f, 10.0f, false, true, 1.0f, false, "far forward"}};
    for (const Row& row : rows) {
        tasks.ChooseDefaultTask(false);
        const ZrVec3 target(row.m_fTargetX, 10.0f, 0.0f);
        m_pPlayer->SetRotationAngle(row.m_bFacing ? -2.3561945f : 0.0f, 0.0f, 0.0f, 1.0f);
        m_pOpponent->SetTranslation(ZrVec3(row.m_fOpponentX, row.m_fOpponentY, 0.0f));
        m_kTeams[0]->SetInPossession(row.m_bPossession);
        m_kBall->SetPlayerVector(target);
        if (row.m_fTargetX < 0.0f) {
            ASSERT_EQ(tasks.IsFacingPoint(target, 0.5262f), row.m_bFacing) << row.m_pWhat;
        }
        BallClock(row.m_fSinceKick);
        const u32 asks = tasks.GetGoForBallCount();
        EXPECT_EQ(tasks.ChaseEndangeredPass(), row.m_bEndangered) << row.m_pWhat;
        EXPECT_EQ(tasks.GetGoForBallCount(), asks + (row.m_bEndangered ? 1u : 0u)) << row.m_pWhat;
    }
}

TEST_F(BallTouchTest, ControllingTheBallOnTheChestEndsOutOfPlayAtRestOrWhenHisManStandsOff)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    Ai().GetContactPlan().m_vContactPoint = ZrVec3(1.0f, 0.0f, 1.3f);
    Ai().GetContactPlan().m_fContactTime = 0.5f;
    struct Row
    {
        f32 m_fBallY;
        bool m_bOwned;
        bool m_bBusy;
        f32 m_fOpponentX; // his marked man's x; 0: none
        ETaskState m_eAfter;
        const char* m_pWhat;
    };
    const Row rows[] = {{40.0f, false, true, 0.0f, TASK_NULL_TASK, "the ball out of the pitch"},
                        {0.0f, true, true, 0.0f, TASK_CONTROL_BALL, "he owns it"},
                        {0.0f, false, false, 0.0f, TASK_NULL_TASK, "the AI at rest"},
                        {0.0f, false, true, 1.5f, TASK_CONTROL_BALL_NOT_FEET, "his man at his ball point"},
                        {0.0f, false, true, 2.0f, TASK_NULL_TASK, "his man a metre off it"}};
    for (const Row& row : rows) {
        tasks.ChangeTask(Task(TASK_CONTROL_BALL_NOT_FEET), false);
        m_kBall->SetOwnerPlayer(row.m_bOwned ? m_pPlayer : nullptr);
        m_kBall->SetTranslation(ZrVec3(0.5f, row.m_fBallY, 1.3f));
        if (row.m_bBusy)
            ASSERT_TRUE(Ai().RequestGoToPosition(ZrVec3(5.0f, 0.0f, 0.0f), 2, true));
        else
            ASSERT_TRUE(Ai().RequestReadyPose());
        m_pOpponent->SetTranslation(ZrVec3(row.m_fOpponentX, 0.0f, 0.0f));
        m_pPlayer->GetMarkingComponent()->SetMarkedAttacker(row.m_fOpponentX != 0.0f ? m_pOpponent : nullptr,
                                                           ZrVec3(0.0f, 0.0f, 0.0f), 1.0f);
        tasks.RunCurrentFsmState();
        if (row.m_eAfter == TASK_NULL_TASK) {
            EXPECT_FALSE(tasks.IsInFsmState(Task(TASK_CONTROL_BALL_NOT_FEET))) << row.m_pWhat;
        } else {
            EXPECT_TRUE(tasks.IsInFsmState(Task(row.m_eAfter))) << row.m_pWhat;
        }
    }
}

TEST_F(BallTouchTest, TheReceiverGoesOnTowardsHisPointUnlessTheBallIsWonOutOfPlayOrAMateIsSoonerInHisBox)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerEntity* mate = Add(0, ZrVec3(-45.0f, 5.0f, 0.0f));
    ZrPlayerAiComponent& mateAi = *ZrPlayerEntity::GetPlayerAiComponent(mate);
    tasks.Tick(1.0f);
    struct Row
    {
        u32 m_uMatchState;
        bool m_bOpponentOwns;
        bool m_bPoint;
        f32 m_fPointX;
        f32 m_fMateArrival; // after the clock; 0: the team-mate has no target
        bool m_bReceives;
        const char* m_pWhat;
    };
    // His own arrival is a second after the clock.
    const Row rows[] = {{4, false, true, 10.0f, 0.0f, true, "on towards his point"},
                        {4, true, true, 10.0f, 0.0f, false, "an opponent won it"},
                        {5, false, true, 10.0f, 0.0f, false, "out of play"},
                        {4, false, false, 10.0f, 0.0f, false, "no point and the AI at rest"},
                        {4, false, true, -48.0f, 0.85f, false, "in his box a mate clearly sooner"},
                        {4, false, true, -48.0f, 0.95f, true, "in his box a mate about as soon"}};
    for (const Row& row : rows) {
        m_kMatch->SetMatchState(row.m_uMatchState);
        tasks.ChangeTask(Task(TASK_RECEIVE_THE_BALL), false);
        m_kTeams[0]->SetReceiver(m_pPlayer);
        m_kTeams[0]->SetInPossession(false);
        m_kBall->SetOwnerPlayer(row.m_bOpponentOwns ? m_pOpponent : nullptr);
        const ZrVec3 point(row.m_fPointX, 0.0f, 0.1f);
        Ai().GetContactPlan().m_vContactPoint = row.m_bPoint ? point : ZrVec3::Unset();
        Ai().GetContactPlan().m_fContactTime = row.m_bPoint ? 2.0f : -1.0f;
        if (row.m_bPoint)
            ASSERT_TRUE(Ai().RequestGoToPosition(point, 2, true));
        else
            ASSERT_TRUE(Ai().RequestReadyPose());
        mateAi.GetContactPlan().m_vContactPoint = row.m_fMateArrival > 0.0f ? point : ZrVec3::Unset();
        mateAi.GetContactPlan().m_fContactTime = row.m_fMateArrival > 0.0f ? 1.0f + row.m_fMateArrival : -1.0f;
        m_kTeams[0]->SetInterceptors({});
        tasks.RunCurrentFsmState();
        EXPECT_EQ(tasks.IsInFsmState(Task(TASK_RECEIVE_THE_BALL)), row.m_bReceives) << row.m_pWhat;
        if (row.m_bReceives) {
            EXPECT_FLOAT_EQ(tasks.GetMoveTarget().m_fX, row.m_fPointX) << row.m_pWhat;
        }
        EXPECT_EQ(m_kTeams[0]->GetReceiver() == m_pPlayer, row.m_bReceives || row.m_uMatchState != 4)
            << row.m_pWhat;
    }
}

TEST_F(BallTouchTest, AMarkAssignmentReachesTheMarkingAndTheMarkedPlayerCountsTheTimeUnderHisMarker)
{
    ZrPlayerTasksComponent& theirs = *m_pOpponent->GetTasksComponent();
    theirs.Tick(2.0f);
    Tasks().SetMarkAssignment(m_pOpponent, 1.0f, 2.0f, 0.0f, 0.5f);
    const ZrPlayerMarkingComponent& marking = *m_pPlayer->GetMarkingComponent();
    EXPECT_EQ(marking.GetMarkedAttacker(), m_pOpponent);
    EXPECT_FLOAT_EQ(marking.GetMarkingPoint().m_fY, 2.0f);
    EXPECT_FLOAT_EQ(marking.GetWeight(), 0.5f);
    EXPECT_FLOAT_EQ(theirs.GetTimeSinceMark(), 0.0f) << "a new marker";
    theirs.Tick(3.5f);
    Tasks().SetMarkAssignment(m_pOpponent, 1.0f, 2.0f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(theirs.GetTimeSinceMark(), 1.5f) << "the same marker goes on";
    Tasks().SetMarkAssignment(nullptr, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(marking.GetMarkedAttacker(), nullptr);
    EXPECT_EQ(theirs.GetMarkedBy(), nullptr);
}

TEST_F(BallTouchTest, RunningForAFreeBallHeWeighsAChallengeOnOpponentsThereNoLater)
{
    ZrPlayerTasksComponent& tasks = Tasks();
    ZrPlayerAiComponent& rival = *ZrPlayerEntity::GetPlayerAiComponent(m_pOpponent);
    m_kBall->SetTranslation(ZrVec3(10.0f, 0.0f, 0.11f));
    tasks.Tick(1.0f);
    Ai().GetContactPlan().m_vContactPoint = ZrVec3(10.0f, 0.0f, 0.1f);
    Ai().GetContactPlan().m_fContactTime = 2.0f;
    rival.GetContactPlan().m_vContactPoint = ZrVec3(10.0f, 0.0f, 0.1f);
    for (f32 theirs : {2.5f, 2.0f, 1.5f}) {
        rival.GetContactPlan().m_fContactTime = theirs;
        tasks.ChangeTask(Task(TASK_RUN_TO_THE_BALL), false);
        const u32 asks = tasks.GetChallengeReceptionCount();
        tasks.RunCurrentFsmState();
        EXPECT_EQ(tasks.GetChallengeReceptionCount(), asks + (theirs <= 2.0f ? 1u : 0u)) << theirs;
    }
}
