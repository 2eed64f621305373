// ZrBallContactPlan and the AI's planning over a ball's records: no plan at a held ball, the body parts a plan may
// use, a stopped ball planned where it lies, the extra time of a player already at the ball's path, the input cone;
// a pass passed and received over the game's generated animation database.
#include "match/players/ai/ZrBallContactPlan.h"

#include "animation/ZrIds.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrMatchTypes.h"
#include "engine/main/EnSystem.h"
#include "io/ZrFileSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchNames.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerDecisionSettings.h"
#include "match/ZrPlayerEntity.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "scene/ZrModel.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// A foot control low, a chest control at chest height, a header above it; any direction.
const char* const kBallData = R"(<config>
  <type type="BALL_CONTROL">
    <speed speed="standing">
      <animation name="CONTROL_HEADER" group="head" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="1.6" ball_pin_z_max="2.0"/>
      <animation name="CONTROL_CHEST" group="chest" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="1.0" ball_pin_z_max="1.6"/>
      <animation name="CONTROL_FOOT" group="foot" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="0.4"/>
      <animation name="CONTROL_NARROW" group="narrow" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="5.0" ball_pin_z_max="6.0" ball_input_cone_angle="90"/>
    </speed>
  </type>
  <type type="CATCHSAVE">
    <speed speed="standing">
      <animation name="GK_CATCH" group="catch" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="2.2" distance_after_ball_control="0.3"/>
    </speed>
  </type>
  <type type="CROSSBALLCATCHSAVE">
    <speed speed="standing">
      <animation name="GK_CATCH_HIGH" group="catch_high" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="2.2"/>
    </speed>
  </type>
  <type type="PUNCHSAVE">
    <speed speed="standing">
      <animation name="GK_PUNCH" group="punch" time_to_touch_ball="0.3" ball_pin_x="0.3" ball_pin_y="0"
                 ball_pin_z_min="0.0" ball_pin_z_max="2.2"/>
    </speed>
  </type>
  <type type="SMOTHERCATCHSAVE">
    <speed speed="standing">
      <animation name="SMOTHERCATCHSAVE" group="smother" time_to_touch_ball="0.4" ball_pin_x="0.8" ball_pin_y="0"
                 ball_pin_z_min="-0.1" ball_pin_z_max="0.4"/>
    </speed>
  </type>
  <type type="BALL_KICK">
    <speed speed="standing">
      <animation name="PASS_FORWARD" group="foot" side_or_foot="use_favourite_foot" time_to_touch_ball="0.4"
                 ball_pin_x="0.3" ball_pin_y="0" ball_pin_z_min="0" ball_pin_z_max="0.4" ball_output_x="1"
                 ball_output_y="0" ball_output_cone_angle="90" target_distance="20"/>
      <animation name="LONG_PASS" group="foot" side_or_foot="right" time_to_touch_ball="0.4" ball_pin_x="0.3"
                 ball_pin_y="0" ball_pin_z_min="0" ball_pin_z_max="0.4" ball_output_x="1" ball_output_y="0"
                 ball_output_cone_angle="90"/>
      <animation name="BACK_PASS" group="foot" side_or_foot="left" time_to_touch_ball="0.4" ball_pin_x="0.3"
                 ball_pin_y="0" ball_pin_z_min="0" ball_pin_z_max="0.4" ball_output_x="-1" ball_output_y="0"
                 ball_output_cone_angle="90"/>
    </speed>
  </type>
</config>)";

// The full pitch (105 by 68, its goal lines at x = -52.5 and 52.5); the instance made, if one was.
ZrPitchUtility* LoadPitch()
{
    return ZrTestLoadStadiumPitch();
}

class BallContactPlanTest : public testing::Test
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
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(kBallData), u32(std::strlen(kBallData)), &line);
        ASSERT_TRUE(root);
        ASSERT_TRUE(m_pMadeIds->LoadBallInteractions(root.Get(), 1.0f));
        m_kPlayer = new ZrPlayerEntity();
        ASSERT_TRUE(m_kPlayer->PostCreate());
        ASSERT_TRUE(m_kPlayer->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_pAi = ZrPlayerEntity::GetPlayerAiComponent(m_kPlayer.Get());
        ASSERT_NE(m_pAi, nullptr);
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_pAi->SetBall(m_kBall.Get());
        m_kForward = m_kPlayer->GetForward();
    }
    void TearDown() override
    {
        if (m_pMadeIds)
            ZrIds::DestroyInstance();
    }
    // Records along the player's forward from the distance towards him at the speed, at the height, one per 1/60 s
    // from the time; reachable all.
    void Fly(f32 from, f32 speed, f32 height, f32 start, u32 count, bool stopAtEnd = false)
    {
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i < count; ++i) {
            ZrMotionRecord record;
            record.m_fTime = start + f32(i) / 60.0f;
            const f32 along = from - speed * f32(i) / 60.0f;
            record.m_kPosition = ZrVec3(m_kForward.m_fX * along, m_kForward.m_fY * along, height);
            const bool last = stopAtEnd && i + 1 == count;
            record.m_kLinearVelocity = last ? ZrVec3(0.0f, 0.0f, 0.0f)
                                            : ZrVec3(-m_kForward.m_fX * speed, -m_kForward.m_fY * speed, 0.0f);
            record.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(record);
        }
        m_kBall->SetTranslation(records.front().m_kPosition);
        m_kBall->TakeTrajectoryRecords(records);
    }
    bool Plan(bool waiting, bool allowHigh)
    {
        m_kPlan.Reset();
        return m_pAi->ComputeContactPlan(waiting, ZrMatchPlayerNames::g_kLabelBallControl, 2, 13,
                                         ZrVec3(0.0f, 0.0f, 0.0f), allowHigh, m_kPlan);
    }
    std::vector<const ZrIds::BallAnimation*> Entries() const
    {
        std::vector<const ZrIds::BallAnimation*> out;
        for (const ZrIds::BallAnimation& entry : *ZrIds::Instance()->FindBallInteractionAnimations(
                 ZrMatchPlayerNames::g_kLabelBallControl, ZrMatchPlayerNames::g_kLabelStanding))
            out.push_back(&entry);
        return out;
    }

    ZrIds* m_pMadeIds = nullptr;
    ZrRefPtr<ZrPlayerEntity> m_kPlayer;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrPlayerAiComponent* m_pAi = nullptr;
    ZrVec3 m_kForward;
    ZrBallContactPlan m_kPlan;
};

TEST(BallContactPlanRecordTest, AResetPlanHasNoActionAndEveryFieldCounts)
{
    ZrBallContactPlan plan;
    EXPECT_FALSE(plan.HasAction());
    EXPECT_EQ(plan.m_fContactTime, -1.0f);
    EXPECT_EQ(plan.m_vStandPoint.m_fX, ZrBallContactPlan::UNSET);
    ZrBallContactPlan other = plan;
    EXPECT_EQ(plan, other);
    other.m_vContactPoint.m_fZ = 1.0f;
    EXPECT_NE(plan, other);
    other = plan;
    other.m_eFacingMode = ZrBallContactPlan::FACE_BALL;
    EXPECT_NE(plan, other);
}

TEST_F(BallContactPlanTest, AHeldBallGivesNoPlanAndAFreeOneIsMetAtTheFeet)
{
    Fly(10.0f, 6.0f, 0.11f, 0.05f, 120);
    ZrRefPtr<ZrPlayerEntity> holder(new ZrPlayerEntity());
    ASSERT_TRUE(m_kBall->SetOwnerPlayer(holder.Get()));
    EXPECT_FALSE(Plan(false, true));
    EXPECT_FALSE(m_kPlan.HasAction()) << "the plan is left alone";
    m_kBall->SetOwnerPlayer(nullptr);
    ASSERT_TRUE(Plan(false, true));
    EXPECT_EQ(m_kPlan.m_uGroupLabel, ZrLabel8("foot"));
    EXPECT_EQ(m_kPlan.m_uActionLabel, ZrMatchPlayerNames::g_kLabelBallControl);
    EXPECT_EQ(m_kPlan.m_vStandPoint.m_fZ, 0.0f);
    EXPECT_EQ(m_kPlan.m_eFacingMode, u32(ZrBallContactPlan::FACE_ORIENTATION));
    EXPECT_TRUE(m_pAi->IsContactPlanStillValid(m_kPlan));
    m_kPlan.m_fContactTime += 0.5f;
    EXPECT_FALSE(m_pAi->IsContactPlanStillValid(m_kPlan)) << "its record no longer falls at its time";
}

TEST_F(BallContactPlanTest, WithoutHighBallsNoHeadOrChestIsChosenUnlessWaitingAllowsTheChest)
{
    struct Row
    {
        f32 m_fHeight;
        bool m_bWaiting, m_bAllowHigh, m_bPlanned;
        const char* m_pGroup;
    } rows[] = {
        {1.8f, false, false, false, ""}, {1.8f, true, false, false, ""},   {1.8f, false, true, true, "head"},
        {1.3f, false, false, false, ""}, {1.3f, true, false, true, "chest"}, {1.3f, false, true, true, "chest"},
    };
    for (const Row& row : rows) {
        m_kBall->ClearTrajectory();
        Fly(10.0f, 6.0f, row.m_fHeight, 0.05f, 120);
        EXPECT_EQ(Plan(row.m_bWaiting, row.m_bAllowHigh), row.m_bPlanned) << row.m_fHeight << row.m_bWaiting;
        if (row.m_bPlanned) {
            EXPECT_EQ(m_kPlan.m_uGroupLabel, ZrLabel8(row.m_pGroup)) << row.m_fHeight;
        }
    }
}

TEST_F(BallContactPlanTest, AStoppedBallIsPlannedWhereItLies)
{
    // Every record at or before the ball's clock (0): none lies in the future; the last is at rest.
    Fly(3.0f, 1.0f, 0.11f, -1.0f, 61, true);
    ASSERT_TRUE(m_pAi->IsBallStopped());
    ASSERT_TRUE(Plan(false, false));
    ZrMotionRecord last;
    ASSERT_TRUE(m_kBall->GetMotionRecordAt(60, last));
    EXPECT_EQ(m_kPlan.m_vContactPoint.m_fX, last.m_kPosition.m_fX);
    EXPECT_EQ(m_kPlan.m_vContactPoint.m_fY, last.m_kPosition.m_fY);
    EXPECT_EQ(m_kPlan.m_uTrajectoryIndex, 60u);
    EXPECT_TRUE(m_kPlan.m_bReachable);
}

TEST_F(BallContactPlanTest, APlayerAtTheBallsPathGainsItsExtraTimeAndAFullConeTakesAnyDirection)
{
    const std::vector<const ZrIds::BallAnimation*> entries = Entries();
    // The ball 0.3 ahead (the foot entry's pin) at a record 0.25 s away: 0.3 s are needed, 0.08 s are given.
    const ZrVec3 point(m_kForward.m_fX * 0.3f, m_kForward.m_fY * 0.3f, 0.11f);
    const ZrVec3 towards(-m_kForward.m_fX, -m_kForward.m_fY, 0.0f);
    Fly(1.0f, 6.0f, 0.11f, 0.0f, 30);
    ZrBallContactPlan plan;
    f32 pin = 0.0f;
    EXPECT_TRUE(m_pAi->TestContactCandidates(entries, towards, point, m_kForward, 0.25f, 5.0f, false, plan, pin));
    EXPECT_FLOAT_EQ(pin, 0.3f);
    EXPECT_NEAR(plan.m_vStandPoint.m_fX, 0.0f, 1e-5f);
    const f32 offset = g_fPlayerInterceptionPointBallDirectedToPlayerOffset;
    g_fPlayerInterceptionPointBallDirectedToPlayerOffset = 0.0f;
    EXPECT_FALSE(m_pAi->TestContactCandidates(entries, towards, point, m_kForward, 0.25f, 5.0f, false, plan, pin));
    g_fPlayerInterceptionPointBallDirectedToPlayerOffset = offset;

    // The 360 degree entries take a ball from every side; the 90 degree one only from ahead.
    for (const f32 angle : {0.0f, 1.5f, 3.0f, 4.5f}) {
        const ZrVec3 u(std::cos(angle), std::sin(angle), 0.0f);
        EXPECT_TRUE(m_pAi->TestContactCandidates(entries, u, ZrVec3(2.0f, 1.0f, 0.2f), m_kForward, 3.4028235e38f,
                                                 5.0f, false, plan, pin))
            << angle;
    }
    const ZrVec3 high(m_kForward.m_fX * 3.0f, m_kForward.m_fY * 3.0f, 5.5f);
    EXPECT_TRUE(m_pAi->TestContactCandidates(entries, towards, high, m_kForward, 3.4028235e38f, 5.0f, false, plan,
                                             pin))
        << "coming from ahead";
    EXPECT_FALSE(m_pAi->TestContactCandidates(entries, m_kForward, high, m_kForward, 3.4028235e38f, 5.0f, false,
                                              plan, pin))
        << "from behind";
}

TEST_F(BallContactPlanTest, AReceivingStateWhoseBallIsHeldEndsAtOnceAndAKickWithoutATargetIsLogged)
{
    using namespace ZrMatchPlayerStates;
    Fly(10.0f, 6.0f, 0.11f, 0.05f, 120);
    m_pAi->SetStepTimes(0.0f, 0.04f);
    ZrPersonAiComponent::PersonStateData data;
    data.m_uSpeedIndex = 2;
    // Already holding it: the first update ends the state.
    m_pAi->SetBallAttachment(ZrMatchPlayerNames::g_kLabelBall);
    ASSERT_TRUE(m_pAi->RequestState(Ai(AI_GOING_TO_TAKE_THE_BALL), data, true));
    ASSERT_EQ(m_pAi->GetCurrentFsmState(), &Ai(AI_GOING_TO_TAKE_THE_BALL));
    m_pAi->StepCurrentState();
    EXPECT_NE(m_pAi->GetCurrentFsmState(), &Ai(AI_GOING_TO_TAKE_THE_BALL));
    // Free: he plans his control and goes for it.
    m_pAi->SetBallAttachment(ZrLabel8());
    ASSERT_TRUE(m_pAi->RequestState(Ai(AI_GOING_TO_TAKE_THE_BALL), data, true));
    m_pAi->StepCurrentState();
    EXPECT_EQ(m_pAi->GetCurrentFsmState(), &Ai(AI_GOING_TO_TAKE_THE_BALL));
    EXPECT_TRUE(m_pAi->GetContactPlan().HasAction());
    EXPECT_EQ(m_pAi->GetContactPlan().m_uActionLabel, ZrMatchPlayerNames::g_kLabelBallControl);

    // A kick with neither a point nor a player to aim at.
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_pAi->RequestState(Ai(AI_PASSING_THE_BALL), data, true));
    m_pAi->StepCurrentState();
    EXPECT_NE(m_pAi->GetCurrentFsmState(), &Ai(AI_PASSING_THE_BALL));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "No valid target set in kick ball requests!"), 1u);
}

TEST(FreeKickVariantTest, TheRunUpFollowsTheModeAndTheFootTheFlag)
{
    const struct
    {
        i32 m_iMode;
        bool m_bRight;
        const char* m_pVariant;
    } rows[] = {
        {0, true, "short_run_up_right_foot"},  {0, false, "short_run_up_left_foot"},
        {1, true, "medium_run_up_right_foot"}, {1, false, "medium_run_up_left_foot"},
        {2, true, "long_run_up_right_foot"},   {2, false, "long_run_up_left_foot"},
        {7, false, "short_run_up_right_foot"},
    };
    for (const auto& row : rows)
        EXPECT_STREQ(ZrPlayerAiComponent::ChooseFreeKickVariant(row.m_iMode, row.m_bRight), row.m_pVariant)
            << row.m_iMode << row.m_bRight;
}

TEST_F(BallContactPlanTest, AKickTakesTheTightestCoveringAnimationWhoseOutputConeHoldsTheTarget)
{
    const ZrVec3 contact(0.0f, 0.0f, 0.11f);
    const auto ahead = [&](f32 d) { return ZrVec3(m_kForward.m_fX * d, m_kForward.m_fY * d, 0.0f); };
    struct Row
    {
        f32 m_fAlong;
        const char* m_pAnimation;
        const char* m_pSide;
    } rows[] = {{10.0f, "PASS_FORWARD", "right"}, {30.0f, "LONG_PASS", "right"}, {-10.0f, "BACK_PASS", "left"}};
    for (const Row& row : rows) {
        ZrLabel8 animation, side;
        ASSERT_TRUE(m_pAi->ChooseKickAnimation(ZrMatchPlayerNames::g_kLabelStanding,
                                               ZrMatchPlayerNames::g_kLabelBallKick, ZrMatchPlayerNames::g_kLabelFoot,
                                               true, contact, ahead(row.m_fAlong), animation, side))
            << row.m_fAlong;
        EXPECT_EQ(animation, ZrLabel8(row.m_pAnimation)) << row.m_fAlong;
        EXPECT_EQ(side, ZrLabel8(row.m_pSide)) << row.m_fAlong << " (no player data: the right foot)";
    }
    ZrLabel8 animation, side;
    EXPECT_FALSE(m_pAi->ChooseKickAnimation(ZrMatchPlayerNames::g_kLabelStanding, ZrMatchPlayerNames::g_kLabelBallKick,
                                            ZrMatchPlayerNames::g_kLabelChest, true, contact, ahead(5.0f), animation,
                                            side))
        << "no entry of the group";
    // The playing animation's entry: a favourite-foot entry answers either side, a sided one only its own.
    ZrIds::BallAnimation entry;
    EXPECT_TRUE(ZrPlayerAiComponent::FindBallDataEntry(ZrMatchPlayerNames::g_kLabelBallKick,
                                                       ZrMatchPlayerNames::g_kLabelStanding, ZrLabel8("PASS_FORWARD"),
                                                       ZrMatchPlayerNames::g_kLabelLeft, entry));
    EXPECT_EQ(entry.m_fTargetDistance, 20.0f);
    EXPECT_FALSE(ZrPlayerAiComponent::FindBallDataEntry(ZrMatchPlayerNames::g_kLabelBallKick,
                                                        ZrMatchPlayerNames::g_kLabelStanding, ZrLabel8("LONG_PASS"),
                                                        ZrMatchPlayerNames::g_kLabelLeft, entry));
}

TEST_F(BallContactPlanTest, ATackleIsRefusedWithTheBallAndASlideStartsAtTheDistanceOfItsSpeed)
{
    using namespace ZrMatchPlayerStates;
    m_pAi->SetStepTimes(0.0f, 0.04f);
    const auto ahead = [&](f32 d) { return ZrVec3(m_kForward.m_fX * d, m_kForward.m_fY * d, 0.0f); };
    // With the ball: refused; a tackle state that finds it at his feet ends.
    m_pAi->SetBallAttachment(ZrMatchPlayerNames::g_kLabelBall);
    EXPECT_FALSE(m_pAi->RequestTackle(ahead(2.0f), false, 0));
    m_pAi->SetBallAttachment(ZrLabel8());
    ASSERT_TRUE(m_pAi->RequestTackle(ahead(2.0f), false, 0));
    ASSERT_EQ(m_pAi->GetCurrentFsmState(), &Ai(AI_DOING_A_TACKLE));
    m_pAi->SetBallAttachment(ZrMatchPlayerNames::g_kLabelBall);
    m_pAi->StepCurrentState();
    EXPECT_NE(m_pAi->GetCurrentFsmState(), &Ai(AI_DOING_A_TACKLE));
    m_pAi->SetBallAttachment(ZrLabel8());

    EXPECT_EQ(ZrPlayerAiComponent::GetSlideTackleDistance(ZrMatchPlayerNames::g_kLabelRunning), 5.0f);
    EXPECT_EQ(ZrPlayerAiComponent::GetSlideTackleDistance(ZrMatchPlayerNames::g_kLabelSlowrunning), 3.3f);
    EXPECT_EQ(ZrPlayerAiComponent::GetSlideTackleDistance(ZrMatchPlayerNames::g_kLabelSprinting), 5.1f);
    EXPECT_EQ(ZrPlayerAiComponent::GetSlideTackleDistance(ZrMatchPlayerNames::g_kLabelStanding), 3.2f);
    struct Row
    {
        u32 m_uSpeed;
        f32 m_fDistance;
        bool m_bSlides;
    } rows[] = {{2, 4.9f, true}, {2, 5.1f, false}, {1, 4.9f, false}, {1, 3.2f, true}};
    for (const Row& row : rows) {
        m_kPlayer->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
        m_pAi->Reset();
        m_pAi->SetBall(m_kBall.Get());
        ASSERT_TRUE(m_pAi->RequestSlideTackle(ahead(row.m_fDistance), row.m_uSpeed));
        ASSERT_EQ(m_pAi->GetCurrentFsmState(), &Ai(AI_DOING_A_SLIDE_TACKLE));
        m_pAi->StepCurrentState();
        EXPECT_EQ(m_pAi->GetCurrentAction() == ZrLabel8("SLIDINGTACKLE"), row.m_bSlides)
            << row.m_uSpeed << " at " << row.m_fDistance;
        m_pAi->SetCurrentStateLocked(false);
    }
}

TEST_F(BallContactPlanTest, OutsideAMatchTheTacklerIsTurnedTowardsHisTarget)
{
    using namespace ZrMatchPlayerStates;
    m_pAi->SetStepTimes(0.0f, 0.04f);
    // A target a little to his left: a forward defensive tackle, the AI turning him towards it.
    const ZrVec3 left(-m_kForward.m_fY, m_kForward.m_fX, 0.0f);
    const ZrVec3 target(m_kForward.m_fX * 2.0f + left.m_fX * 0.5f, m_kForward.m_fY * 2.0f + left.m_fY * 0.5f, 0.0f);
    const f32 before = m_pAi->GetSignedAngleToPoint(target);
    ASSERT_GT(before, 0.1f);
    ASSERT_TRUE(m_pAi->RequestTackle(target, false, 0));
    m_pAi->StepCurrentState();
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("DEFENSIVETACKLE"));
    EXPECT_STREQ(m_pAi->GetCurrentVariant(), "forward");
    // Turned by the heading helpers' approximate angle: most of the way.
    EXPECT_LT(std::fabs(m_pAi->GetSignedAngleToPoint(target)), 0.5f * before);
}

TEST_F(BallContactPlanTest, ACatchMustStandInsideABoxAPunchNeedNotAndNoFittingEntryIsLogged)
{
    ZrPitchUtility* made = LoadPitch();
    ASSERT_TRUE(ZrPitchUtility::Instance());
    // One centred entry: the ball a metre ahead at chest height, caught or punched where the keeper stands.
    ZrIds::BallAnimation entry;
    entry.m_kName = ZrLabel8("GK_CATCH");
    entry.m_kGroup = ZrLabel8("catch");
    entry.m_fBallPinX = 1.0f;
    entry.m_fBallPinZMin = 0.0f;
    entry.m_fBallPinZMax = 2.0f;
    entry.m_fTimeToTouchBall = 0.2f;
    const std::vector<const ZrIds::BallAnimation*> entries = {&entry};
    const ZrVec3 approach(-m_kForward.m_fX, -m_kForward.m_fY, 0.0f);
    for (const bool inBox : {false, true}) {
        // At the centre spot, or 5 m in front of a goal line.
        const ZrVec3 keeper = inBox ? ZrVec3(-47.5f, 0.0f, 0.0f) : ZrVec3(0.0f, 0.0f, 0.0f);
        m_kPlayer->SetTranslation(keeper);
        const ZrVec3 ball(keeper.m_fX + m_kForward.m_fX, keeper.m_fY + m_kForward.m_fY, 1.2f);
        ZrBallContactPlan plan;
        EXPECT_EQ(m_pAi->ChooseSaveAnimation(entries, ball, 0.5f, true, approach, plan), inBox) << "catch " << inBox;
        EXPECT_TRUE(m_pAi->ChooseSaveAnimation(entries, ball, 0.5f, false, approach, plan)) << "punch " << inBox;
        EXPECT_TRUE(plan.m_bReachable);
        EXPECT_NEAR(plan.m_vStandPoint.m_fX, keeper.m_fX, 1e-4f);
        EXPECT_NEAR(plan.m_vStandPoint.m_fY, keeper.m_fY, 1e-4f);
        EXPECT_EQ(plan.m_uGroupLabel, ZrLabel8("catch"));
        // Too late: the touch needs longer than the ball leaves.
        EXPECT_FALSE(m_pAi->ChooseSaveAnimation(entries, ball, 0.1f, false, approach, plan));
    }
    // A ball below every entry's lowest reach: none fits.
    entry.m_fBallPinZMin = 1.5f;
    if (!ZrLogger::s_pSingleton)
        ZrLogger::Create();
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrBallContactPlan plan;
    plan.m_bReachable = true;
    EXPECT_FALSE(m_pAi->ChooseSaveAnimation(entries, ZrVec3(1.0f, 0.0f, 0.5f), 0.5f, false, approach, plan));
    EXPECT_FALSE(plan.m_bReachable);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Empty list in the save animations!"), 1u);
    if (made)
        ZrPitchUtility::DestroyInstance();
}

TEST_F(BallContactPlanTest, ASaveMeetsAFastBallWhereItCrossesTheKeeperASlowOneByTheSweepAndACrossWaitsInReady)
{
    ZrPitchUtility* made = LoadPitch();
    const char* const states = "<config><action_state name=\"running\"><values animation_name=\"RUN\" "
                               "animation_type=\"locomotion\" speed_value=\"5\" frequency_used=\"RUN\"/>"
                               "</action_state></config>";
    u32 line = 0;
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(states), u32(std::strlen(states)), &line);
    ASSERT_TRUE(root);
    ASSERT_TRUE(m_pMadeIds->LoadActionStates(root.Get()));
    // The keeper 7.5 m off his goal line; the ball flies at him from 12 m ahead, 1 m high, over 1.5 s of records.
    const ZrVec3 keeper(-45.0f, 0.0f, 0.0f);
    m_kPlayer->SetTranslation(keeper);
    const ZrVec3 unset(FLT_MAX, FLT_MAX, FLT_MAX);
    const auto fly = [&](f32 speed) {
        m_kBall->ClearTrajectory();
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i < 90; ++i) {
            ZrMotionRecord record;
            record.m_fTime = 0.05f + f32(i) / 60.0f;
            const f32 along = 12.0f - speed * (record.m_fTime - 0.05f);
            record.m_kPosition = ZrVec3(keeper.m_fX + m_kForward.m_fX * along, keeper.m_fY + m_kForward.m_fY * along, 1.0f);
            record.m_kLinearVelocity = ZrVec3(-m_kForward.m_fX * speed, -m_kForward.m_fY * speed, 0.0f);
            record.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(record);
        }
        m_kBall->SetTranslation(records.front().m_kPosition);
        m_kBall->TakeTrajectoryRecords(records);
    };
    // The record nearest his front point (0.3 ahead) at 25 m/s: 11.7 m, 28 records in.
    fly(25.0f);
    ZrBallContactPlan plan;
    ASSERT_TRUE(m_pAi->PlanSave(unset, true, ZrMatchPlayerNames::g_kLabelCatchsave, false, plan));
    EXPECT_EQ(plan.m_uTrajectoryIndex, 28u);
    EXPECT_EQ(plan.m_uActionLabel, ZrMatchPlayerNames::g_kLabelCatchsave);
    EXPECT_EQ(plan.m_uGroupLabel, ZrLabel8("catch"));
    EXPECT_TRUE(plan.m_bReachable);
    ZrMotionRecord met;
    ASSERT_TRUE(m_kBall->GetMotionRecordAt(plan.m_uTrajectoryIndex, met));
    EXPECT_EQ(plan.m_fContactTime, met.m_fTime);
    EXPECT_TRUE(m_pAi->IsContactPlanStillValid(plan));
    // At 10 m/s the ball is easy: the first record of the flight he can reach in time, well before the crossing.
    fly(10.0f);
    ASSERT_TRUE(m_pAi->PlanSave(unset, true, ZrMatchPlayerNames::g_kLabelCatchsave, false, plan));
    EXPECT_GT(plan.m_uTrajectoryIndex, 0u);
    EXPECT_LT(plan.m_uTrajectoryIndex, 60u);
    ASSERT_TRUE(m_kBall->GetMotionRecordAt(plan.m_uTrajectoryIndex, met));
    EXPECT_EQ(plan.m_fContactTime, met.m_fTime);
    ZrBallContactPlan earlier;
    ASSERT_TRUE(m_kBall->GetMotionRecordAt(plan.m_uTrajectoryIndex - 1, met));
    EXPECT_FALSE(m_pAi->ChooseSaveAnimation({&ZrIds::Instance()->FindBallInteractionAnimations(
                                                 ZrMatchPlayerNames::g_kLabelCatchsave,
                                                 ZrMatchPlayerNames::g_kLabelStanding)->front()},
                                             met.m_kPosition, met.m_fTime - m_kBall->GetClock(), true,
                                             ZrVec3(-m_kForward.m_fX, -m_kForward.m_fY, 0.0f), earlier))
        << "the record before it is out of his reach";
    // A given save point is met now; with the result forced a punch is planned whatever the choice says.
    const ZrVec3 point(keeper.m_fX + m_kForward.m_fX * 5.0f, keeper.m_fY + m_kForward.m_fY * 5.0f, 1.0f);
    ASSERT_TRUE(m_pAi->PlanSave(point, true, ZrMatchPlayerNames::g_kLabelPunchsave, true, plan));
    EXPECT_EQ(plan.m_vContactPoint.m_fX, point.m_fX);
    EXPECT_EQ(plan.m_fContactTime, m_kBall->GetClock());
    EXPECT_EQ(plan.m_uActionLabel, ZrMatchPlayerNames::g_kLabelPunchsave);
    // The smother is at the ball on the ground, after the run to it and the touch's lead.
    m_kBall->ClearTrajectory();
    const ZrVec3 loose(keeper.m_fX + m_kForward.m_fX * 3.0f, keeper.m_fY + m_kForward.m_fY * 3.0f, 0.11f);
    m_kBall->SetTranslation(loose);
    ASSERT_TRUE(m_pAi->PlanSave(unset, false, ZrMatchPlayerNames::g_kLabelCatchsave, false, plan));
    EXPECT_EQ(plan.m_uActionLabel, ZrMatchPlayerNames::g_kLabelSmothercatchsave);
    EXPECT_EQ(plan.m_uSpeedLabel, ZrMatchPlayerNames::g_kLabelRunning);
    EXPECT_EQ(plan.m_vContactPoint.m_fX, loose.m_fX);
    // 3 m less the front point's 0.3 and the entry's 0.8 reach, at 5 m/s, after the 0.4 s lead.
    EXPECT_NEAR(plan.m_fContactTime, m_kBall->GetClock() + 0.4f + 1.9f / 5.0f, 1e-4f);
    EXPECT_NEAR(plan.m_vStandPoint.m_fX, keeper.m_fX + m_kForward.m_fX * 2.2f, 1e-4f);
    m_kBall->SetTranslation(ZrVec3(loose.m_fX, loose.m_fY, 1.0f));
    EXPECT_FALSE(m_pAi->PlanSave(unset, false, ZrMatchPlayerNames::g_kLabelCatchsave, false, plan))
        << "a ball above every smother's reach";
    EXPECT_FALSE(plan.HasAction());

    // A cross save holds "READY" until its start time, then plans the catch and takes the ball when it is due.
    using namespace ZrMatchPlayerStates;
    fly(25.0f);
    ZrPersonAiComponent::PersonStateData data;
    data.m_fParameter = 0.2f;
    data.m_uFlag = 1;
    m_pAi->SetStepTimes(0.0f, 0.04f);
    ASSERT_TRUE(m_pAi->RequestState(Ai(AI_DOING_A_SAVE_FROM_A_CROSS_BALL), data, true));
    m_pAi->StepCurrentState();
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrMatchPlayerNames::g_kLabelReady);
    EXPECT_FALSE(m_pAi->GetContactPlan().HasAction());
    m_pAi->SetStepTimes(0.24f, 0.04f);
    m_pAi->StepCurrentState();
    EXPECT_EQ(m_pAi->GetContactPlan().m_uActionLabel, ZrMatchPlayerNames::g_kLabelCrossballcatchsave);
    EXPECT_EQ(m_pAi->GetCurrentAction(), ZrLabel8("GK_CATCH_HIGH"));
    EXPECT_EQ(m_pAi->GetCurrentFsmState(), &Ai(AI_HOOKING_THE_BALL)) << "a catch ends in the hooking state";
    if (made)
        ZrPitchUtility::DestroyInstance();
}
} // namespace

namespace
{
// The game's own animation database, generated into the build tree, as a match's players load it.
class ShippedBallDataPlanTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrFileSystem::InitDrives());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kFolder));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrPath(BTV_GAMEDATA_BUILD_DIR u""), true));
        m_bEntered = true;
        m_bMadeDatabase = ZrIds::CreateInstance() != nullptr;
        if (!ZrIds::Instance()->AreAnimationsLoaded())
            ZrIds::Instance()->Create();
        ASSERT_TRUE(ZrIds::Instance()->AreAnimationsLoaded());
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        for (ZrRefPtr<ZrPlayerEntity>* player : {&m_kPasser, &m_kReceiver}) {
            *player = new ZrPlayerEntity();
            ASSERT_TRUE((*player)->PostCreate());
            ASSERT_TRUE((*player)->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
            ZrPlayerEntity::GetPlayerAiComponent(player->Get())->SetBall(m_kBall.Get());
        }
    }
    void TearDown() override
    {
        if (m_bMadeDatabase)
            ZrIds::DestroyInstance();
        if (m_bEntered)
            ZrFileSystem::SetCurrentDir(m_kFolder, true);
    }

    ZrPath m_kFolder;
    bool m_bEntered = false, m_bMadeDatabase = false;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrPlayerEntity> m_kPasser, m_kReceiver;
};
} // namespace

TEST_F(ShippedBallDataPlanTest, APassIsStruckAndReceivedWithTheGeneratedEntries)
{
    // The passer stands behind the ball at the centre spot, the receiver 20 m ahead of him facing back.
    const ZrVec3 forward = m_kPasser->GetForward();
    const ZrVec3 spot(0.0f, 0.0f, 0.11f);
    m_kBall->SetTranslation(spot);
    m_kPasser->SetTranslation(ZrVec3(-forward.m_fX * 0.6f, -forward.m_fY * 0.6f, 0.0f));
    const ZrVec3 receiver(forward.m_fX * 20.0f, forward.m_fY * 20.0f, 0.0f);
    m_kReceiver->SetTranslation(receiver);
    ZrPlayerAiComponent* passer = ZrPlayerEntity::GetPlayerAiComponent(m_kPasser.Get());
    ZrPlayerAiComponent* taker = ZrPlayerEntity::GetPlayerAiComponent(m_kReceiver.Get());

    // The still ball: a kick with the foot planned where it lies, and a forward pass chosen towards the receiver.
    ZrBallContactPlan kick;
    ASSERT_TRUE(passer->ComputeContactPlan(false, ZrMatchPlayerNames::g_kLabelBallKick, 2, 2, forward, false, kick));
    EXPECT_EQ(kick.m_uGroupLabel, ZrMatchPlayerNames::g_kLabelFoot);
    EXPECT_GT(kick.m_fTouchLeadTime, 0.0f);
    EXPECT_TRUE(kick.m_bReachable);
    ZrLabel8 animation, side;
    ASSERT_TRUE(passer->ChooseKickAnimation(ZrMatchPlayerNames::g_kLabelStanding, ZrMatchPlayerNames::g_kLabelBallKick,
                                            ZrMatchPlayerNames::g_kLabelFoot, true, spot, receiver, animation, side));
    EXPECT_EQ(animation, ZrMatchPlayerNames::g_kLabelPassForward);
    ZrIds::BallAnimation entry;
    ASSERT_TRUE(ZrPlayerAiComponent::FindBallDataEntry(ZrMatchPlayerNames::g_kLabelBallKick,
                                                       ZrMatchPlayerNames::g_kLabelStanding, animation, side, entry));
    EXPECT_GT(entry.m_fBallPinX, 0.0f) << "the ball is struck ahead of the feet";

    // The pass rolls along the ground towards the receiver, slowing from 12 m/s, one record per 1/60 s.
    std::vector<ZrMotionRecord> records;
    f32 along = 0.0f, speed = 12.0f;
    for (u32 i = 0; i < 150; ++i) {
        ZrMotionRecord record;
        record.m_fTime = 0.05f + f32(i) / 60.0f;
        record.m_kPosition = ZrVec3(forward.m_fX * along, forward.m_fY * along, 0.11f);
        record.m_kLinearVelocity = ZrVec3(forward.m_fX * speed, forward.m_fY * speed, 0.0f);
        record.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
        records.push_back(record);
        along += speed / 60.0f;
        speed -= 2.0f / 60.0f;
    }
    m_kBall->TakeTrajectoryRecords(records);
    for (const bool waiting : {true, false}) {
        ZrBallContactPlan plan;
        ASSERT_TRUE(taker->ComputeContactPlan(waiting, ZrMatchPlayerNames::g_kLabelBallControl, 2, 13,
                                              ZrVec3(0.0f, 0.0f, 0.0f), false, plan))
            << waiting;
        EXPECT_EQ(plan.m_uGroupLabel, ZrMatchPlayerNames::g_kLabelFoot) << waiting;
        EXPECT_EQ(plan.m_uActionLabel, ZrMatchPlayerNames::g_kLabelBallControl);
        EXPECT_TRUE(plan.m_bReachable);
        // The receiver meets it in front of him, before it passes him, and stands on its line.
        ZrMotionRecord met;
        ASSERT_TRUE(m_kBall->GetMotionRecordAt(plan.m_uTrajectoryIndex, met));
        EXPECT_EQ(plan.m_fContactTime, met.m_fTime);
        EXPECT_LT(plan.m_vContactPoint.m_fX * forward.m_fX + plan.m_vContactPoint.m_fY * forward.m_fY, 20.0f);
        const f32 stand = plan.m_vStandPoint.m_fX * forward.m_fX + plan.m_vStandPoint.m_fY * forward.m_fY;
        EXPECT_GT(stand, plan.m_vContactPoint.m_fX * forward.m_fX + plan.m_vContactPoint.m_fY * forward.m_fY)
            << "he stands beyond the ball, facing it";
        EXPECT_GT(plan.m_fContactTime - plan.m_fTouchLeadTime, 0.0f) << waiting;
    }
}

TEST_F(ShippedBallDataPlanTest, AKeeperPlansADiveAtALowShotBesideHimAndACatchAtOneAtHisChest)
{
    ZrPitchUtility* made = LoadPitch();
    // The keeper 7.5 m off his goal line; shots come at him from 12 m ahead at 25 m/s.
    const ZrVec3 forward = m_kReceiver->GetForward();
    const ZrVec3 left(-forward.m_fY, forward.m_fX, 0.0f);
    const ZrVec3 keeper(-45.0f, 0.0f, 0.0f);
    m_kReceiver->SetTranslation(keeper);
    ZrPlayerAiComponent* ai = ZrPlayerEntity::GetPlayerAiComponent(m_kReceiver.Get());
    struct Row
    {
        f32 m_fSide, m_fHeight;
        const char* m_pGroup;
    } rows[] = {{1.4f, 0.3f, "dive_left"}, {-1.4f, 0.3f, "dive_right"}, {0.0f, 1.3f, "catch"}};
    for (const Row& row : rows) {
        m_kBall->ClearTrajectory();
        std::vector<ZrMotionRecord> records;
        for (u32 i = 0; i < 60; ++i) {
            ZrMotionRecord record;
            record.m_fTime = 0.05f + f32(i) / 60.0f;
            const f32 along = 12.0f - 25.0f * f32(i) / 60.0f;
            record.m_kPosition = ZrVec3(keeper.m_fX + forward.m_fX * along + left.m_fX * row.m_fSide,
                                        keeper.m_fY + forward.m_fY * along + left.m_fY * row.m_fSide, row.m_fHeight);
            record.m_kLinearVelocity = ZrVec3(-forward.m_fX * 25.0f, -forward.m_fY * 25.0f, 0.0f);
            record.m_uPhase = ZrMotionRecord::PHASE_REACHABLE;
            records.push_back(record);
        }
        m_kBall->SetTranslation(records.front().m_kPosition);
        m_kBall->TakeTrajectoryRecords(records);
        ZrBallContactPlan plan;
        ASSERT_TRUE(ai->PlanSave(ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), true, ZrMatchPlayerNames::g_kLabelCatchsave,
                                 false, plan))
            << row.m_fSide << " " << row.m_fHeight;
        EXPECT_EQ(plan.m_uGroupLabel, ZrLabel8(row.m_pGroup)) << row.m_fSide;
        EXPECT_TRUE(plan.m_bReachable);
        ZrLabel8 animation, side;
        ASSERT_TRUE(ai->ChooseKickAnimation(ZrMatchPlayerNames::g_kLabelStanding, plan.m_uActionLabel,
                                            plan.m_uGroupLabel, false, plan.m_vContactPoint,
                                            ZrVec3(FLT_MAX, FLT_MAX, FLT_MAX), animation, side))
            << row.m_fSide;
        // Each save entry has a group of its own, so the group names the animation.
        const char* expected = row.m_fSide > 0.0f ? "GK_DIVELEFT" : (row.m_fSide < 0.0f ? "GK_DIVERIGHT" : "GK_CATCH");
        EXPECT_EQ(animation, ZrLabel8(expected)) << row.m_fSide;
    }
    if (made)
        ZrPitchUtility::DestroyInstance();
}

TEST_F(ShippedBallDataPlanTest, TheSetPiecesAndTacklesTheStatesPlayHaveTheirBallDataWithTheirTouch)
{
    struct Row
    {
        const char* m_pType;
        const char* m_pAnimation;
        const char* m_pSide;
    } rows[] = {{"FREE_KICK", "FREEKICK", "long_run_up_left_foot"}, {"FREE_KICK", "FREEKICK", "short_run_up_right_foot"},
                {"FREE_KICK", "GOALKICK", "left"},                  {"tackle", "DEFENSIVETACKLE", "right"},
                {"tackle", "DEFENSIVETORUNTACKLE", "right"},        {"tackle", "PANICCONTROLTACKLE", "right"}};
    for (const Row& row : rows) {
        ZrIds::BallAnimation entry;
        ASSERT_TRUE(ZrPlayerAiComponent::FindBallDataEntry(ZrLabel8(row.m_pType), ZrMatchPlayerNames::g_kLabelStanding,
                                                           ZrLabel8(row.m_pAnimation), ZrLabel8(row.m_pSide), entry))
            << row.m_pAnimation << " " << row.m_pSide;
        EXPECT_GT(entry.m_fTimeToTouchBall, 0.0f) << row.m_pAnimation;
        EXPECT_NE(ZrIds::Instance()->FindAnimation(ZrLabel8(row.m_pAnimation)), nullptr) << row.m_pAnimation << " plays";
    }
}

TEST_F(ShippedBallDataPlanTest, AMatchGoalkeeperFindsTheKeepersOwnAnimationsAndLosesThemWithHisRole)
{
    // The keeper's stance, catch and smother are written for keepers alone: a player finds them while his match role
    // is the goalkeeper's, and an outfield player, or the same one moved out of goal, finds none.
    static const char* const s_apKeeperAnimations[] = {"READYTOSAVE", "GK_CATCH", "SMOTHERCATCHSAVE"};
    const struct
    {
        u32 m_uRole;
        bool m_bFinds;
    } cases[] = {{ZrMatchTypes::GOALKEEPER, true},
                 {ZrMatchTypes::CENTREBACKOF3, false},
                 {ZrMatchTypes::FORWARDOF1, false},
                 {ZrMatchTypes::GOALKEEPER, true}};
    // Each player's own animation component over the shipped database, as the match's set-ups give him one.
    ZrRefPtr<ZrPersonAnimationComponent> animations[2] = {new ZrPersonAnimationComponent(),
                                                          new ZrPersonAnimationComponent()};
    ZrPlayerEntity* players[2] = {m_kPasser.Get(), m_kReceiver.Get()};
    for (u32 i = 0; i < 2; ++i) {
        ASSERT_TRUE(players[i]->SetGenderType(ZrLabel8("Men")));
        ASSERT_TRUE(players[i]->AttachComponent(animations[i].Get()));
    }
    for (const auto& c : cases) {
        m_kPasser->SetRole(c.m_uRole);
        for (const char* name : s_apKeeperAnimations) {
            ZrLabel8 variant;
            const ZrIds::AnimationRecord* record =
                animations[0]->FindAnimation(ZrLabel8(name), ZrLabel8("standing"), ZrLabel8(), variant);
            EXPECT_EQ(record != nullptr, c.m_bFinds) << name << " for role " << c.m_uRole;
        }
    }
    // The outfield player of the same data finds the common stance and never the keeper's smother.
    m_kReceiver->SetRole(ZrMatchTypes::WINGER);
    ZrLabel8 variant;
    EXPECT_NE(animations[1]->FindAnimation(ZrLabel8("STANCE"), ZrLabel8("standing"), ZrLabel8(), variant), nullptr);
    EXPECT_EQ(animations[1]->FindAnimation(ZrLabel8("SMOTHERCATCHSAVE"), ZrLabel8("standing"), ZrLabel8(), variant),
              nullptr);
}
