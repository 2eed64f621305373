// ZrPlayerAiComponent's contact states: a control whose touch key is rescaled onto the planned contact and whose ball
// point meets the ball there, a kick from the feet at once, a two-phase kick taken and struck or abandoned when
// another player holds the ball, the touch report's kinds, the set pieces' animations, the tackles' touches.
#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

using namespace ZrMatchPlayerStates;

namespace
{
// A foot control, a pass, a two-phase volley taken on the run, a catch and a punch.
const char* const kContactData = R"(<config>
  <type type="BALL_CONTROL">
    <speed speed="standing">
      <animation name="CONTROL_FOOT" group="foot" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="0.4"/>
    </speed>
  </type>
  <type type="BALL_KICK">
    <speed speed="standing">
      <animation name="PASS_FORWARD" group="foot" side_or_foot="use_favourite_foot" time_to_touch_ball="0.4"
                 ball_pin_x="0.3" ball_pin_y="0" ball_pin_z_min="0" ball_pin_z_max="0.4" ball_output_x="1"
                 ball_output_y="0" ball_output_cone_angle="90" target_distance="30"/>
    </speed>
    <speed speed="running">
      <animation name="VOLLEY_TAKE" group="foot" side_or_foot="right" time_to_touch_ball="0.3"
                 time_to_hit_ball="0.2" ball_pin_x="0.3" ball_pin_y="0" ball_pin_z_min="0" ball_pin_z_max="0.4"/>
    </speed>
  </type>
  <type type="SMOTHERCATCHSAVE">
    <speed speed="standing">
      <animation name="SMOTHERCATCHSAVE" group="smother" time_to_touch_ball="0.3" ball_pin_x="0.8" ball_pin_y="0"
                 ball_pin_z_min="-0.1" ball_pin_z_max="0.4"/>
    </speed>
  </type>
  <type type="CATCHSAVE">
    <speed speed="standing">
      <animation name="GK_CATCH" group="catch" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="2.2"/>
    </speed>
  </type>
</config>)";

constexpr f32 kContactStep = 0.04f;

class PlayerAiContactTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        m_pMadeIds = ZrIds::CreateInstance();
        if (!m_pMadeIds)
            GTEST_SKIP() << "the animation database of another test is loaded";
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root = ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(kContactData),
                                                           u32(std::strlen(kContactData)), &line);
        ASSERT_TRUE(root);
        ASSERT_TRUE(m_pMadeIds->LoadBallInteractions(root.Get(), 1.0f));
        m_kPlayer = MakePlayer();
        m_pAi = ZrPlayerEntity::GetPlayerAiComponent(m_kPlayer.Get());
        ASSERT_NE(m_pAi, nullptr);
        m_pTasks = m_kPlayer->GetTasksComponent();
        ASSERT_NE(m_pTasks, nullptr);
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_pAi->SetBall(m_kBall.Get());
        m_pAi->SetStepTimes(0.0f, kContactStep);
    }
    void TearDown() override
    {
        if (m_pMadeIds)
            ZrIds::DestroyInstance();
    }
    ZrRefPtr<ZrPlayerEntity> MakePlayer()
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        return player;
    }
    // A ground ball along +x towards the player at the origin: from the distance at the speed, one record per 1/60 s.
    void Fly(f32 from, f32 speed, u32 count)
    {
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i < count; ++i) {
            ZrMotionRecord record;
            record.m_fTime = f32(i) / 60.0f;
            record.m_kPosition = ZrVec3(from - speed * f32(i) / 60.0f, 0.0f, 0.11f);
            record.m_kLinearVelocity = ZrVec3(-speed, 0.0f, 0.0f);
            record.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(record);
        }
        m_kBall->SetTranslation(records.front().m_kPosition);
        m_kBall->TakeTrajectoryRecords(records);
    }
    // The ball where its flight has it at the time (the match moves it; here the test does).
    void PlaceBallAt(f32 time)
    {
        u32 index = 0;
        ZrMotionRecord record;
        if (m_kBall->FindReachableRecordAtTime(time, record, index))
            m_kBall->SetTranslation(record.m_kPosition);
    }
    // One update at the next step's time.
    void Step()
    {
        m_fNow += kContactStep;
        m_pAi->SetStepTimes(m_fNow, kContactStep);
        PlaceBallAt(m_fNow);
        m_pAi->StepCurrentState();
    }

    ZrIds* m_pMadeIds = nullptr;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerAiComponent* m_pAi = nullptr;
    ZrPlayerTasksComponent* m_pTasks = nullptr;
    f32 m_fNow = 0.0f;
};

TEST_F(PlayerAiContactTest, AControlsTouchKeyFallsOnThePlannedContactWhereTheBallPointMeetsTheBall)
{
    // Facing the ball, which comes at 6 m/s from 6 m: the foot control planned, then hooked at its contact.
    m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    Fly(6.0f, 6.0f, 90);
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    ZrPersonAiComponent::PersonStateData data;
    data.m_uSpeedIndex = 2;
    ASSERT_TRUE(m_pAi->RequestState(Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT), data, true));
    const u32 touches = m_pTasks->GetTouchReports();
    u32 steps = 0;
    while (!m_pAi->IsInFsmState(Ai(AI_HOOKING_THE_BALL)) && steps++ < 40)
        Step();
    ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_HOOKING_THE_BALL)));
    EXPECT_EQ(m_pAi->GetPreviousFsmState(), &Ai(AI_GOING_TO_TAKE_THE_BALL_AND_STOP_MOVEMENT));
    EXPECT_TRUE(m_pAi->IsCurrentStateLocked());
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("CONTROL_FOOT"));
    const ZrBallContactPlan plan = m_pAi->GetContactPlan();
    const f32 started = m_fNow;
    // The first hooking update rescales the key onto the contact.
    Step();
    EXPECT_EQ(m_pAi->GetTouchTime(), plan.m_fContactTime);
    const f32 key = m_pAi->GetTouchKeyTime();
    EXPECT_NEAR(key, plan.m_fContactTime, 1e-4f) << "the touch key on the contact";
    EXPECT_NEAR(m_pAi->GetContactFrequency(), (0.3f - kContactStep) / (plan.m_fContactTime - started - kContactStep), 1e-3f)
        << "rescaled";
    while (m_pTasks->GetTouchReports() == touches && steps++ < 80) {
        const f32 before = m_fNow;
        Step();
        if (m_pTasks->GetTouchReports() != touches) {
            // Reported in the step that holds the contact, the ball point where the ball is.
            EXPECT_LE(plan.m_fContactTime, m_fNow + 0.5f * kContactStep + 1e-5f);
            EXPECT_GT(plan.m_fContactTime, before - 0.5f * kContactStep);
            const ZrVec3 point = m_pAi->GetBallPoint();
            EXPECT_NEAR(point.m_fX, plan.m_vContactPoint.m_fX, 0.12f);
            EXPECT_NEAR(point.m_fY, plan.m_vContactPoint.m_fY, 0.12f);
        }
    }
    ASSERT_EQ(m_pTasks->GetTouchReports(), touches + 1);
    EXPECT_EQ(m_pTasks->GetLastTouchKind(), 0u) << "a control";
    EXPECT_FALSE(m_pAi->IsCurrentStateLocked());
    EXPECT_FLOAT_EQ(m_pAi->GetContactFrequency(), 1.0f) << "the base frequency back";
}

TEST_F(PlayerAiContactTest, AKickFromTheFeetStartsAtOnceAndReportsItsKindAtTheKey)
{
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    m_pAi->SetBallAttachment(ZrMatchPlayerNames::g_kLabelBall);
    const ZrVec3 target(20.0f, 0.0f, 0.0f);
    ASSERT_TRUE(m_pAi->RequestKick(false, nullptr, target, 2, 1));
    const u32 touches = m_pTasks->GetTouchReports();
    Step();
    ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_HITTING_THE_BALL))) << "kicked at once";
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("PASS_FORWARD"));
    EXPECT_EQ(m_pAi->GetContactPlan().m_uActionLabel, ZrMatchPlayerNames::g_kLabelBallKick);
    EXPECT_EQ(m_pAi->GetContactPlan().m_uGroupLabel, ZrLabel8("foot"));
    EXPECT_EQ(m_pAi->GetContactPlan().m_fContactTime, -1.0f);
    const f32 started = m_fNow;
    u32 steps = 0;
    while (m_pTasks->GetTouchReports() == touches && steps++ < 40)
        Step();
    ASSERT_EQ(m_pTasks->GetTouchReports(), touches + 1);
    EXPECT_NEAR(m_fNow - started, 0.4f, 0.5f * kContactStep + 1e-4f) << "at the entry's key";
    EXPECT_EQ(m_pTasks->GetLastTouchKind(), 1u);
    EXPECT_EQ(m_pTasks->GetLastTouchDetail(), 1u) << "the kick kind";
}

TEST_F(PlayerAiContactTest, ATwoPhaseKickTakesAFreeBallAndIsAbandonedWhenAnotherHoldsIt)
{
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    ZrRefPtr<ZrPlayerEntity> other = MakePlayer();
    for (const bool held : {false, true}) {
        m_pAi->Reset();
        m_pAi->SetBall(m_kBall.Get());
        m_pAi->SetBallAttachment(ZrLabel8());
        m_kBall->SetOwnerPlayer(nullptr);
        m_kBall->ClearTrajectory();
        m_kPlayer->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        m_fNow = 0.0f;
        m_pAi->SetStepTimes(0.0f, kContactStep);
        // A shot on the run at a ball rolling to him: the volley of the running list, taken then struck.
        Fly(6.0f, 6.0f, 90);
        ASSERT_TRUE(m_pAi->RequestKick(false, nullptr, ZrVec3(-20.0f, 5.0f, 0.0f), 2, 2));
        u32 steps = 0;
        while (!m_pAi->IsInFsmState(Ai(AI_HITTING_THE_BALL)) && steps++ < 40)
            Step();
        ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_HITTING_THE_BALL))) << held;
        EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("VOLLEY_TAKE"));
        if (held) {
            ASSERT_TRUE(m_kBall->SetOwnerPlayer(other.Get()));
        }
        const u32 touches = m_pTasks->GetTouchReports();
        const u32 finished = m_pTasks->GetAiFinishedReports();
        f32 taken = -1.0f;
        while (m_pTasks->GetTouchReports() == touches && m_pTasks->GetAiFinishedReports() == finished &&
               steps++ < 80) {
            Step();
            if (taken < 0.0f && m_kBall->GetOwnerPlayer() == m_kPlayer.Get())
                taken = m_fNow;
        }
        if (held) {
            EXPECT_EQ(m_pTasks->GetTouchReports(), touches) << "no touch report";
            EXPECT_EQ(m_pTasks->GetAiFinishedReports(), finished + 1);
            EXPECT_FALSE(m_pAi->IsCurrentStateLocked());
            EXPECT_EQ(m_kBall->GetOwnerPlayer(), other.Get());
        } else {
            ASSERT_EQ(m_pTasks->GetTouchReports(), touches + 1);
            ASSERT_GE(taken, 0.0f) << "the ball taken at the touch";
            EXPECT_NEAR(m_fNow - taken, 0.2f, 0.5f * kContactStep + 1e-4f) << "struck at the hit";
            EXPECT_EQ(m_pTasks->GetLastTouchKind(), 1u);
            EXPECT_EQ(m_pTasks->GetLastTouchDetail(), 2u);
            EXPECT_EQ(m_pAi->GetBallAttachment(), ZrPlayerTasksComponent::BallLabel());
            // Struck: the tasks' kick lets it go.
            m_kBall->SetOwnerPlayer(nullptr);
            if (ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(m_kPlayer.Get()))
                animation->SetWithBall(false);
        }
    }
}

TEST_F(PlayerAiContactTest, TheTouchReportsKindAndDetailFollowTheStateAndTheOneBefore)
{
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    EXPECT_FALSE(m_pAi->OnBallTouchCallback()) << "not a touching state";
    struct Row
    {
        EAiState m_eBefore;
        bool m_bHit;
        u32 m_uKind, m_uDetail;
    } rows[] = {{AI_PASSING_THE_BALL, true, 1, 2},         {AI_DOING_A_SAVE, true, 3, 4},
                {AI_GOING_TO_TAKE_THE_BALL, false, 0, 2},  {AI_DOING_A_SAVE_SMOTHERING, false, 4, 4},
                {AI_DOING_A_SAVE_FROM_A_CROSS_BALL, true, 3, 4}};
    for (const Row& row : rows) {
        ZrPersonAiComponent::PersonStateData data;
        data.m_iMode = 2;
        data.m_kTargetPosition = ZrVec3(5.0f, 0.0f, 0.0f);
        m_pAi->EnterStateNow(Ai(row.m_eBefore), data);
        m_pAi->EnterContactState(row.m_bHit);
        ASSERT_TRUE(m_pAi->OnBallTouchCallback());
        EXPECT_EQ(m_pTasks->GetLastTouchKind(), row.m_uKind) << row.m_eBefore;
        EXPECT_EQ(m_pTasks->GetLastTouchDetail(), row.m_uDetail) << row.m_eBefore;
        EXPECT_FALSE(m_pAi->IsCurrentStateLocked());
    }
    for (const auto& [state, detail] : {std::pair<EAiState, u32>{AI_DOING_A_TACKLE, 7u},
                                        {AI_DOING_A_PANIC_CONTROL_TACKLE, 7u}, {AI_DOING_A_SLIDE_TACKLE, 6u}}) {
        m_pAi->EnterStateNow(Ai(state), ZrPersonAiComponent::PersonStateData());
        ASSERT_TRUE(m_pAi->OnBallTouchCallback());
        EXPECT_EQ(m_pTasks->GetLastTouchKind(), 2u);
        EXPECT_EQ(m_pTasks->GetLastTouchDetail(), detail);
    }
}

TEST_F(PlayerAiContactTest, SetPiecesPlayTheirRunUpAndThrowInByDistanceAndAngle)
{
    m_kBall->SetTranslation(ZrVec3(0.3f, 0.0f, 0.11f));
    ASSERT_TRUE(m_pAi->RequestFreeKick(2, false));
    Step();
    ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_HITTING_THE_BALL)));
    EXPECT_EQ(m_pAi->GetPreviousFsmState(), &Ai(AI_KICKING_A_FREE_KICK));
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("FREEKICK"));
    EXPECT_STREQ(m_pAi->GetCurrentVariant(), "long_run_up_left_foot");
    EXPECT_EQ(m_pAi->GetStateData().m_iMode, 3) << "the kick kind the touch sends";
    EXPECT_EQ(m_pAi->GetContactPlan().m_uActionLabel, ZrMatchPlayerNames::g_kLabelFreeKick);
    m_pAi->Reset();
    m_pAi->SetBall(m_kBall.Get());
    ASSERT_TRUE(m_pAi->RequestGoalKick(true));
    Step();
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("GOALKICK"));
    EXPECT_STREQ(m_pAi->GetCurrentVariant(), "right");

    // Throw-ins: near and ahead no variant, near and to the left "left", far "long" turned at once.
    struct Row
    {
        ZrVec3 m_kTarget;
        const char* m_pVariant;
    } rows[] = {{ZrVec3(5.0f, 0.1f, 0.0f), ""}, {ZrVec3(1.0f, 5.0f, 0.0f), "left"},
                {ZrVec3(1.0f, -5.0f, 0.0f), "right"}, {ZrVec3(2.0f, 15.0f, 0.0f), "long"}};
    for (const Row& row : rows) {
        m_pAi->Reset();
        m_pAi->SetBall(m_kBall.Get());
        m_pAi->SetBallAttachment(ZrLabel8());
        m_kBall->SetOwnerPlayer(nullptr);
        m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        ASSERT_TRUE(m_pAi->RequestThrowIn(row.m_kTarget));
        Step();
        EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("THROWIN"));
        EXPECT_STREQ(m_pAi->GetCurrentVariant(), row.m_pVariant) << row.m_pVariant;
        EXPECT_EQ(m_pAi->GetBallAttachment(), ZrPlayerTasksComponent::BallInHandsLabel());
        EXPECT_EQ(m_kBall->GetOwnerPlayer(), m_kPlayer.Get());
        EXPECT_TRUE(m_pAi->IsCurrentStateLocked());
        if (std::strcmp(row.m_pVariant, "long") == 0) {
            EXPECT_LT(std::fabs(m_pAi->GetSignedAngleToPoint(row.m_kTarget)), 0.1f) << "turned at once";
        }
    }
}

TEST_F(PlayerAiContactTest, TacklesReportTheirTouchAtTheirKey)
{
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    m_kBall->SetTranslation(ZrVec3(1.0f, 0.2f, 0.11f));
    // A standing tackle: "TACKLE", busy, its touch after the look-ahead.
    m_pAi->SetGait(2);
    ASSERT_TRUE(m_pAi->RequestTackle(ZrVec3(1.0f, 0.2f, 0.0f), false, 0));
    const u32 touches = m_pTasks->GetTouchReports();
    Step();
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("TACKLE"));
    EXPECT_TRUE(m_pAi->IsCurrentStateLocked());
    const f32 started = m_fNow;
    u32 steps = 0;
    while (m_pTasks->GetTouchReports() == touches && steps++ < 30)
        Step();
    ASSERT_EQ(m_pTasks->GetTouchReports(), touches + 1);
    EXPECT_NEAR(m_fNow - started, g_fMatchTacklingTimetotouchballTackle, 0.5f * kContactStep + 1e-4f);
    EXPECT_EQ(m_pTasks->GetLastTouchDetail(), 7u);
    // A slide within its distance: "SLIDINGTACKLE", detail 6.
    m_pAi->Reset();
    m_pAi->SetBall(m_kBall.Get());
    ASSERT_TRUE(m_pAi->RequestSlideTackle(ZrVec3(3.0f, 0.0f, 0.0f), 2));
    Step();
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("SLIDINGTACKLE"));
    steps = 0;
    while (m_pTasks->GetTouchReports() == touches + 1 && steps++ < 30)
        Step();
    ASSERT_EQ(m_pTasks->GetTouchReports(), touches + 2);
    EXPECT_EQ(m_pTasks->GetLastTouchDetail(), 6u);
}
TEST_F(PlayerAiContactTest, ASmotherOutsideTheBoxIsASlideWithinTheSprintsDistanceAndInsideItADiveAtTheBall)
{
    const char* const states = "<config><action_state name=\"sprinting\"><values animation_name=\"SPRINT\" "
                               "animation_type=\"locomotion\" speed_value=\"7\" frequency_used=\"SPRINT\"/>"
                               "</action_state></config>";
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(states), u32(std::strlen(states)), &line);
    ASSERT_TRUE(root && m_pMadeIds->LoadActionStates(root.Get()));
    ZrPitchUtility* made = ZrTestLoadStadiumPitch();
    ASSERT_TRUE(ZrPitchUtility::Instance());
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    ZrRefPtr<ZrPlayerEntity> attacker = MakePlayer();
    // The attacker runs at the keeper along -x with the ball at his feet; the keeper faces him.
    struct Row
    {
        f32 m_fKeeperX, m_fAttackerX;
        bool m_bSlides, m_bDives;
    } rows[] = {
        {-30.0f, -26.0f, true, false},  // outside the box, 4 m: within the sprint's 5.1
        {-30.0f, -22.0f, false, false}, // outside, 8 m: he runs on
        {-48.0f, -47.0f, false, true},  // inside, 1 m: the dive at the ball
    };
    for (const Row& row : rows) {
        m_pAi->Reset();
        m_pAi->SetBall(m_kBall.Get());
        m_kPlayer->SetTranslation(ZrVec3(row.m_fKeeperX, 0.0f, 0.0f));
        m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        attacker->SetTranslation(ZrVec3(row.m_fAttackerX, 0.0f, 0.0f));
        attacker->SetRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
        m_kBall->ClearTrajectory();
        ASSERT_TRUE(m_kBall->SetOwnerPlayer(attacker.Get()));
        m_kBall->SetTranslation(ZrVec3(row.m_fAttackerX - 0.3f, 0.0f, 0.11f));
        ASSERT_TRUE(m_pAi->RequestSmotherSave());
        ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_DOING_A_SAVE_SMOTHERING)));
        m_fNow += kContactStep;
        m_pAi->SetStepTimes(m_fNow, kContactStep);
        m_pAi->StepCurrentState();
        EXPECT_EQ(m_pAi->IsInFsmState(Ai(AI_DOING_A_SLIDE_TACKLE)), row.m_bSlides) << row.m_fAttackerX;
        EXPECT_EQ(m_pAi->IsInFsmState(Ai(AI_HOOKING_THE_BALL)), row.m_bDives) << row.m_fAttackerX;
        if (!row.m_bSlides && !row.m_bDives) {
            EXPECT_TRUE(m_pAi->IsInFsmState(Ai(AI_DOING_A_SAVE_SMOTHERING)));
            EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("SPRINT")) << "he runs at the ball";
        }
        if (!row.m_bDives)
            continue;
        EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("SMOTHERCATCHSAVE"));
        // The dive's touch: a save touch (kind 4) once its contact is due.
        const u32 touches = m_pTasks->GetTouchReports();
        for (u32 i = 0; i < 20 && m_pTasks->GetTouchReports() == touches; ++i) {
            m_fNow += kContactStep;
            m_pAi->SetStepTimes(m_fNow, kContactStep);
            m_pAi->StepCurrentState();
        }
        ASSERT_EQ(m_pTasks->GetTouchReports(), touches + 1);
        EXPECT_EQ(m_pTasks->GetLastTouchKind(), 4u);
        EXPECT_EQ(m_pTasks->GetLastTouchDetail(), 4u);
    }
    m_kBall->SetOwnerPlayer(nullptr);
    if (made)
        ZrPitchUtility::DestroyInstance();
}
TEST_F(PlayerAiContactTest, AKickStartedInOpenPlaySendsTheTasksMovementTargetFarAlongIt)
{
    ZrRefPtr<ZrMatchActivity> match(new ZrMatchActivity());
    ZrRefPtr<ZrTeamComponent> teams[2] = {new ZrTeamComponent(0), new ZrTeamComponent(1)};
    for (u32 side = 0; side < 2; ++side)
        match->AttachComponent(teams[side].Get());
    teams[0]->SetOpponent(teams[1].Get());
    teams[1]->SetOpponent(teams[0].Get());
    match->AddPlayerToTeam(m_kPlayer.Get(), 0);
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    for (const u32 state : {4u, 10u}) {
        match->SetMatchState(state);
        m_pAi->Reset();
        m_pAi->SetBall(m_kBall.Get());
        m_kBall->ClearTrajectory();
        m_kPlayer->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
        Fly(6.0f, 6.0f, 90);
        const ZrVec3 before = m_pTasks->GetMoveTarget();
        ASSERT_TRUE(m_pAi->RequestKick(false, nullptr, ZrVec3(-20.0f, 5.0f, 0.0f), 2, 2));
        for (u32 steps = 0; steps < 40 && !m_pAi->IsInFsmState(Ai(AI_HITTING_THE_BALL)); ++steps)
            Step();
        ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_HITTING_THE_BALL))) << state;
        const ZrVec3 p = m_kPlayer->GetTranslation();
        const ZrVec3 moved = m_pTasks->GetMoveTarget();
        if (state == 4) {
            EXPECT_NEAR(moved.m_fX, p.m_fX + 20.0f * (-20.0f - p.m_fX), 1e-2f);
            EXPECT_NEAR(moved.m_fY, p.m_fY + 20.0f * (5.0f - p.m_fY), 1e-2f);
        } else {
            EXPECT_EQ(moved.m_fX, before.m_fX) << "only in open play";
        }
    }
    match->DetachAllComponents(false);
}
TEST_F(PlayerAiContactTest, WithoutAReadyPredictionTheApproachWaitsWhereHeIs)
{
    Fly(6.0f, 6.0f, 90);
    ZrPersonAiComponent::PersonStateData data;
    data.m_uSpeedIndex = 2;
    ASSERT_TRUE(m_pAi->RequestState(Ai(AI_GOING_TO_TAKE_THE_BALL), data, true));
    m_pAi->SetPlanRefresh(false);
    const ZrVec3 forward = m_kPlayer->GetForward();
    m_pAi->ApproachBall(ZrMatchPlayerNames::g_kLabelBallControl, false, true, 2, 2, false, ZrVec3(0.0f, 0.0f, 0.0f),
                        ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_FALSE(m_pAi->GetContactPlan().HasAction());
    EXPECT_EQ(m_pAi->GetAnimationSpeedIndex(), ZrPlayerAiComponent::SPEED_NONE) << "no gait";
    EXPECT_EQ(m_kPlayer->GetForward().m_fX, forward.m_fX) << "not even turned";
    EXPECT_TRUE(m_pAi->IsPlanRefresh());
    // Ready: he plans and goes.
    m_pAi->ApproachBall(ZrMatchPlayerNames::g_kLabelBallControl, false, true, 2, 2, true, ZrVec3(0.0f, 0.0f, 0.0f),
                        ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_TRUE(m_pAi->GetContactPlan().HasAction());
}
TEST_F(PlayerAiContactTest, AKickTargetIsKeptWithinThePlayingKicksOutputConeAndReach)
{
    // The forward pass from the feet: output cone 90 degrees about his forward (+x), reach 30 m, from the origin.
    m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    m_pAi->SetBallAttachment(ZrMatchPlayerNames::g_kLabelBall);
    ASSERT_TRUE(m_pAi->RequestKick(false, nullptr, ZrVec3(20.0f, 0.0f, 0.0f), 2, 1));
    Step();
    ASSERT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("PASS_FORWARD"));
    m_pAi->GetContactPlan().m_vContactPoint = ZrVec3(0.0f, 0.0f, 0.0f);
    const f32 c = std::cos(3.14159265f / 4.0f);
    struct Row
    {
        ZrVec3 m_kTarget;
        bool m_bInside;
        ZrVec3 m_kClamped;
    } rows[] = {
        {ZrVec3(20.0f, 5.0f, 0.0f), true, ZrVec3(20.0f, 5.0f, 0.0f)},
        {ZrVec3(40.0f, 0.0f, 1.0f), false, ZrVec3(30.0f, 0.0f, 1.0f)},               // beyond the reach
        {ZrVec3(0.0f, 10.0f, 0.0f), false, ZrVec3(10.0f * c, 10.0f * c, 0.0f)},     // left of the cone
        {ZrVec3(0.0f, -50.0f, 0.0f), false, ZrVec3(30.0f * c, -30.0f * c, 0.0f)},   // right and too far
    };
    for (const Row& row : rows) {
        EXPECT_EQ(m_pAi->IsTargetInKickCone(row.m_kTarget), row.m_bInside) << row.m_kTarget.m_fY;
        ZrVec3 out;
        EXPECT_EQ(m_pAi->ClampKickTarget(row.m_kTarget, out), row.m_bInside) << row.m_kTarget.m_fY;
        EXPECT_NEAR(out.m_fX, row.m_kClamped.m_fX, 1e-3f) << row.m_kTarget.m_fY;
        EXPECT_NEAR(out.m_fY, row.m_kClamped.m_fY, 1e-3f) << row.m_kTarget.m_fY;
        EXPECT_EQ(out.m_fZ, row.m_kClamped.m_fZ);
    }
    // Another plan's action: any target.
    m_pAi->GetContactPlan().m_uActionLabel = ZrMatchPlayerNames::g_kLabelCatchsave;
    EXPECT_TRUE(m_pAi->IsTargetInKickCone(ZrVec3(0.0f, -50.0f, 0.0f)));
}
TEST_F(PlayerAiContactTest, AKickNoAnimationReachesFromHisFacingTurnsHimWithTheBallUntilOneDoes)
{
    // The one forward pass reaches 45 degrees about his forward (+x): a receiver behind him needs a turn first.
    m_kPlayer->SetMode(ZrPlayerEntity::MODE_MATCH);
    m_kPlayer->SetRotationAngle(0.0f, 0.0f, 0.0f, 1.0f);
    m_pAi->SetBallAttachment(ZrMatchPlayerNames::g_kLabelBall);
    ASSERT_TRUE(m_pAi->RequestKick(false, nullptr, ZrVec3(-20.0f, 0.0f, 0.0f), 2, 1));
    Step();
    ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_PASSING_THE_BALL))) << "no kick behind him";
    u32 steps = 0;
    while (m_pAi->IsInFsmState(Ai(AI_PASSING_THE_BALL)) && steps++ < 400)
        Step();
    ASSERT_TRUE(m_pAi->IsInFsmState(Ai(AI_HITTING_THE_BALL))) << "he stood on the ball";
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("PASS_FORWARD"));
    EXPECT_LT(m_kPlayer->GetForward().m_fX, -0.7f) << "kicked facing the receiver";
}
} // namespace
