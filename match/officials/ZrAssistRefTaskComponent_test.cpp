// The assistant referees' AI requests, gaits, places and arm signals, and the fourth official's walk, on the
// headless match frame; the match manager's officials on their own animation components.
#include "tests/ZrHeadlessMatch.h"
#include "tests/ZrLogCapture.h"

#include "match/officials/ZrAssistRefTaskComponent.h"
#include "match/officials/ZrAssistantRefereeAiComponent.h"
#include "match/officials/Zr4thOfficialAiComponent.h"
#include "match/officials/ZrForthOffTaskComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"

#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrEntity.h"
#include "core/ZrLabel.h"
#include "core/ZrLogger.h"
#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestAnimatedMatch.h"
#include "world/ZrOfficialEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
struct AssistantFrame : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(m_kFrame.SetUp(3, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
        m_pMatch = m_kFrame.GetMatch();
        m_pEntity = m_kFrame.GetAssistant(0);
        m_pAi = ZrAssistantRefereeAiComponent::FindIn(m_pEntity);
        m_pTasks = m_pMatch->GetAssistantTasks(0);
        ASSERT_NE(m_pAi, nullptr);
        ASSERT_NE(m_pTasks, nullptr);
        m_kContext.SetUpdateTimeDelta(0.04f);
    }
    // One AI update of 0.04 s on its own.
    void StepAi()
    {
        m_fTime += 0.04f;
        m_kContext.SetUpdateTime(m_fTime);
        m_pAi->Update(m_kContext);
    }

    ZrHeadlessMatch m_kFrame;
    ZrMatchActivity* m_pMatch = nullptr;
    ZrAssistantRefereeEntity* m_pEntity = nullptr;
    ZrAssistantRefereeAiComponent* m_pAi = nullptr;
    ZrAssistRefTaskComponent* m_pTasks = nullptr;
    ZrUpdateContext m_kContext;
    f32 m_fTime = 100.0f;
};
} // namespace

TEST_F(AssistantFrame, GoingToAPositionWalksForStanceRetargetsInPlaceAndEndsWithItsPath)
{
    m_pEntity->SetTranslation(ZrVec3(10.0f, -35.0f, 0.0f));
    ASSERT_TRUE(m_pAi->GoToPosition(ZrVec3(20.0f, -35.0f, 0.0f), 13));
    EXPECT_TRUE(m_pAi->IsGoingToPosition());
    EXPECT_EQ(m_pAi->GetStateData().m_uSpeedIndex, 0u) << "STANCE walks";
    // A second order retargets the running request: one point, the new speed.
    ASSERT_TRUE(m_pAi->GoToPosition(ZrVec3(30.0f, -35.0f, 0.0f), 3));
    ASSERT_EQ(m_pAi->GetStateData().m_kPath.size(), 1u);
    EXPECT_EQ(m_pAi->GetStateData().m_kPath[0].m_vPosition.m_fX, 30.0f);
    EXPECT_EQ(m_pAi->GetStateData().m_uSpeedIndex, 3u);
    for (u32 i = 0; i < 200 && m_pAi->IsGoingToPosition(); ++i)
        StepAi();
    EXPECT_FALSE(m_pAi->IsGoingToPosition()) << "the path's end ends the request";
    EXPECT_TRUE(m_pAi->IsInFsmState(ZrPersonAiComponent::WaitState()));
    EXPECT_NEAR(m_pEntity->GetTranslation().m_fX, 30.0f, 0.31f);

    // A backward gait never advances along its path.
    ASSERT_TRUE(m_pAi->GoToPosition(ZrVec3(40.0f, -35.0f, 0.0f), 8));
    const ZrVec3 before = m_pEntity->GetTranslation();
    for (u32 i = 0; i < 25; ++i)
        StepAi();
    EXPECT_TRUE(m_pAi->IsGoingToPosition());
    EXPECT_EQ(m_pEntity->GetTranslation().m_fX, before.m_fX);

    // An empty path ends the state in its first update.
    m_pAi->GetStateData().m_kPath.clear();
    StepAi();
    EXPECT_FALSE(m_pAi->IsGoingToPosition());
}

TEST_F(AssistantFrame, TheGaitTableRefusesBackwardGaitsAndAGaitAlreadyPlayingChangesNothing)
{
    ASSERT_TRUE(m_pAi->GoToPosition(ZrVec3(0.0f, -35.0f, 0.0f), 0));
    struct Row
    {
        u32 m_uMode;
        bool m_bResult;
        const char* m_pName;
    };
    const Row rows[] = {{3, true, "sprinting"},  {3, true, "sprinting"},           {7, false, "sprinting"},
                        {9, false, "sprinting"}, {14, true, "sprinting"},          {6, true, "running_side_left"},
                        {11, true, "slowrunning_side_right"}, {13, true, "standing"}};
    for (const Row& row : rows) {
        EXPECT_EQ(m_pAi->SetLocomotion(row.m_uMode), row.m_bResult) << row.m_uMode;
        EXPECT_EQ(m_pAi->GetLocomotionName(), ZrLabel8(row.m_pName)) << row.m_uMode;
    }
    EXPECT_TRUE(m_pAi->SetLocomotion(3));
    EXPECT_EQ(m_pAi->GetStateData().m_uSpeedIndex, 3u);
}

TEST_F(AssistantFrame, SmallTargetShiftsAreIgnoredAFarFoulIsLeftAndTheShootOutPlacesAreFixed)
{
    m_pTasks->SetTarget(10.0f, -35.0f, 0.0f);
    EXPECT_TRUE(m_pTasks->SetTarget(10.9f, -35.0f, 0.0f)) << "a shift of 1 or less";
    EXPECT_EQ(m_pTasks->GetTarget().m_fX, 10.0f);
    EXPECT_FALSE(m_pTasks->SetTarget(11.5f, -35.0f, 0.0f));
    EXPECT_EQ(m_pTasks->GetTarget().m_fX, 11.5f);

    m_pEntity->SetTranslation(ZrVec3(10.0f, -35.0f, 0.0f));
    EXPECT_TRUE(m_pTasks->EnterShowFoul(10.0f, 20.0f, 0.0f)) << "55 away";
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrAssistRefTaskComponent::DefaultTaskState()));
    EXPECT_TRUE(m_pTasks->EnterShowFoul(10.0f, 10.0f, 0.0f));
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrAssistRefTaskComponent::ShowFoulState()));
    // A goal kick's signal outlasts its animation; a foul's does not.
    m_pTasks->EnterShowGoalKick(40.0f, 0.0f, 0.0f);
    EXPECT_FALSE(m_pTasks->OnAnimationEnded());
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrAssistRefTaskComponent::ShowGoalKickState()));
    m_pTasks->EnterShowFoul(10.0f, 10.0f, 0.0f);
    m_pTasks->OnAnimationEnded();
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrAssistRefTaskComponent::DefaultTaskState()));

    const ZrPitchUtility* pitches = ZrPitchUtility::Instance();
    const f32 cy = pitches->GetPitchCenterY(m_pMatch->GetPitchId());
    m_pMatch->SetMatchState(37);
    ZrAssistRefTaskComponent* second = m_pMatch->GetAssistantTasks(1);
    m_pTasks->Think(200.0f);
    second->Think(200.0f);
    EXPECT_EQ(m_pTasks->GetTarget().m_fX, 63.0f);
    EXPECT_EQ(m_pTasks->GetTarget().m_fY, cy);
    EXPECT_EQ(second->GetTarget().m_fX, 104.5f);
    EXPECT_EQ(second->GetTarget().m_fY, cy + 10.0f);
}

TEST_F(AssistantFrame, TheArmFollowsTheRestartingSideAndWhereHeStandsAndTheOffsideFlagItsDistance)
{
    const f32 cy = ZrPitchUtility::Instance()->GetPitchCenterY(m_pMatch->GetPitchId());
    ZrLabel8 variant;
    // No ball owner: the right arm.
    m_pMatch->GetBall()->SetOwnerPlayer(nullptr);
    EXPECT_EQ(m_pTasks->ChooseSignal(ZrAssistRefTaskComponent::SIGNAL_CORNER, variant), ZrLabel8("CALLCORNERRIGHTARM"));
    ZrPlayerEntity* owner = m_pMatch->GetTeam(0).m_kPlayers[5].Get();
    m_pMatch->GetBall()->SetOwnerPlayer(owner);
    const bool t = m_pMatch->GetTeamComponent(0)->GetSideFlag();
    struct Row
    {
        ZrAssistRefTaskComponent::ESignal m_eSignal;
        f32 m_fY;
        bool m_bLeft;
        const char* m_pLeft;
        const char* m_pRight;
    };
    const Row rows[] = {
        {ZrAssistRefTaskComponent::SIGNAL_CORNER, cy - 35.0f, t, "CALLCORNERLEFTARM", "CALLCORNERRIGHTARM"},
        {ZrAssistRefTaskComponent::SIGNAL_CORNER, cy + 35.0f, !t, "CALLCORNERLEFTARM", "CALLCORNERRIGHTARM"},
        {ZrAssistRefTaskComponent::SIGNAL_THROW_IN, cy, t, "CALLTHROWINLEFTARM", "CALLTHROWINRIGHTARM"},
        {ZrAssistRefTaskComponent::SIGNAL_THROW_IN, cy + 35.0f, !t, "CALLTHROWINLEFTARM", "CALLTHROWINRIGHTARM"},
        {ZrAssistRefTaskComponent::SIGNAL_GOAL_KICK, cy - 35.0f, t, "CALLGOALLEFTARM", "CALLGOALRIGHTARM"},
        {ZrAssistRefTaskComponent::SIGNAL_GOAL, cy, !t, "CALLGOALLEFTARM", "CALLGOALRIGHTARM"},
        {ZrAssistRefTaskComponent::SIGNAL_GOAL, cy + 35.0f, t, "CALLGOALLEFTARM", "CALLGOALRIGHTARM"},
    };
    for (const Row& row : rows) {
        m_pEntity->SetTranslation(ZrVec3(20.0f, row.m_fY, 0.0f));
        EXPECT_EQ(m_pTasks->ChooseSignal(row.m_eSignal, variant), ZrLabel8(row.m_bLeft ? row.m_pLeft : row.m_pRight))
            << row.m_eSignal << " at " << row.m_fY;
    }
    // The offside: always the right arm, "far" from 50 across, "medium" from 15, else no variant.
    m_pEntity->SetTranslation(ZrVec3(20.0f, -35.0f, 0.0f));
    const f32 across[3] = {60.0f, 20.0f, 10.0f};
    const ZrLabel8 expected[3] = {ZrLabel8("far"), ZrLabel8("medium"), ZrLabel8()};
    for (u32 i = 0; i < 3; ++i) {
        m_pTasks->EnterShowOffside(owner, 30.0f, -35.0f + across[i], 0.0f);
        EXPECT_EQ(m_pTasks->ChooseSignal(ZrAssistRefTaskComponent::SIGNAL_OFFSIDE, variant),
                  ZrLabel8("CALLOFFSIDERIGHTARM"));
        EXPECT_EQ(variant, expected[i]) << across[i];
    }
}

TEST_F(AssistantFrame, TheFourthOfficialWalksHisPathPointByPointAndHisTasksHearWhenItEnds)
{
    ZrEntity* fourth = m_pMatch->GetFourthOfficial();
    ASSERT_NE(fourth, nullptr);
    ZrRefPtr<Zr4thOfficialAiComponent> ai(new Zr4thOfficialAiComponent());
    ASSERT_TRUE(fourth->AttachComponent(ai.Get()));
    ZrForthOffTaskComponent* tasks = m_pMatch->GetFourthOfficialTasks();
    ASSERT_NE(tasks, nullptr);
    fourth->SetTranslation(ZrVec3(0.0f, -40.0f, 0.0f));
    tasks->ShowAddedTime(3);
    ASSERT_TRUE(tasks->IsInFsmState(ZrForthOffTaskComponent::ShowMinutesState()));
    ASSERT_TRUE(ai->GoToPositions({ZrVec3(4.0f, -40.0f, 0.0f), ZrVec3(4.0f, -44.0f, 0.0f)}, 13));
    EXPECT_EQ(ai->GetStateData().m_uSpeedIndex, 0u) << "STANCE walks";
    bool passedFirst = false;
    for (u32 i = 0; i < 500 && ai->IsGoingToPosition(); ++i) {
        m_fTime += 0.04f;
        m_kContext.SetUpdateTime(m_fTime);
        ai->Update(m_kContext);
        passedFirst = passedFirst || ai->GetStateData().m_kPath.size() == 1;
    }
    EXPECT_TRUE(passedFirst);
    EXPECT_FALSE(ai->IsGoingToPosition());
    EXPECT_NEAR(fourth->GetTranslation().m_fX, 4.0f, 0.31f);
    EXPECT_NEAR(fourth->GetTranslation().m_fY, -44.0f, 0.31f);
    EXPECT_TRUE(tasks->IsInFsmState(ZrForthOffTaskComponent::DropBoardState())) << "his tasks were told";
    EXPECT_TRUE(ai->IsInFsmState(ZrPersonAiComponent::WaitState()));
    // An empty path ends at once.
    ASSERT_TRUE(ai->GoToPositions({}, 0));
    m_fTime += 0.04f;
    m_kContext.SetUpdateTime(m_fTime);
    ai->Update(m_kContext);
    EXPECT_FALSE(ai->IsGoingToPosition());
    fourth->DetachComponent(ai.Get());
}

TEST_F(AssistantFrame, HisGaitChangesWithHysteresisBeforeTheKickOffHeOnlyTurnsAndAGoalKickEndsWithItsState)
{
    m_pMatch->SetMatchState(4);
    m_pTasks->Think(200.0f);
    const ZrVec3 target = m_pTasks->GetTarget();
    // 10 short of his place along his touch line, facing it: the gait kept or changed by the one he has.
    struct Row
    {
        u32 m_uGait;
        const char* m_pAfter;
    };
    const Row rows[] = {{3, "running"}, {0, "slowrunning"}, {2, "running"}, {1, "slowrunning"}};
    const f32 inwards = m_pTasks->GetSide() ? 1.0f : -1.0f;
    f32 time = 201.0f;
    for (const Row& row : rows) {
        m_pEntity->SetTranslation(ZrVec3(target.m_fX - 10.0f * inwards, target.m_fY, 0.0f));
        m_pAi->TurnTowards(target, 7.0f);
        ASSERT_TRUE(m_pAi->GoToPosition(target, row.m_uGait));
        ASSERT_TRUE(m_pAi->SetLocomotion(row.m_uGait));
        m_pTasks->Think(time);
        time += 1.0f;
        EXPECT_EQ(m_pTasks->GetTarget().m_fX, target.m_fX);
        EXPECT_EQ(m_pAi->GetLocomotionName(), ZrLabel8(row.m_pAfter)) << "from gait " << row.m_uGait;
    }

    // Before the kick-off (state 2) he only turns on the spot towards the pitch, however far his place.
    m_pAi->Wait();
    StepAi();
    m_pMatch->SetMatchState(2);
    m_pEntity->SetTranslation(ZrVec3(target.m_fX - 20.0f * inwards, target.m_fY, 0.0f));
    m_pAi->TurnTowards(target, 7.0f);
    const f32 cy = ZrPitchUtility::Instance()->GetPitchCenterY(m_pMatch->GetPitchId());
    const ZrVec3 across(target.m_fX - 20.0f * inwards, cy, 0.0f);
    const f32 before = std::fabs(m_pAi->GetSignedAngleTo(across));
    m_pTasks->Think(time);
    time += 1.0f;
    EXPECT_FALSE(m_pAi->IsGoingToPosition()) << "no run before the kick-off";
    EXPECT_LT(std::fabs(m_pAi->GetSignedAngleTo(across)), before) << "he turns towards the pitch";

    // A goal kick's signal stays while the state is 11 (not ended by its animation) and ends when it changes.
    m_pMatch->SetMatchState(11);
    m_pTasks->EnterShowGoalKick(target.m_fX, target.m_fY, 0.0f);
    m_pTasks->Think(time);
    time += 1.0f;
    m_pTasks->OnAnimationEnded();
    m_pTasks->Think(time);
    time += 1.0f;
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrAssistRefTaskComponent::ShowGoalKickState()));
    m_pMatch->SetMatchState(27);
    m_pTasks->Think(time);
    EXPECT_TRUE(m_pTasks->IsInFsmState(ZrAssistRefTaskComponent::DefaultTaskState()));
}

// A signal lasts as long as its motion: the corner flag's 1.5 s, the talk gesture's 2.4 s (any motion over the upper
// body plays as a signal); a label the animations lack falls back to 1.5 s. The assistant signals for that long at
// 0.04 s steps and then no more; the referee's signals take the same lengths.
TEST(AssistantSignals, ASignalLastsAsLongAsItsMotionAndOneWithoutAMotionTheUsualLength)
{
    ZrSequenceManagerScope sequences;
    ZrTestAnimationDatabase database;
    ZrHeadlessMatch frame;
    ASSERT_TRUE(frame.SetUp(3, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ZrAssistantRefereeAiComponent* ai = ZrAssistantRefereeAiComponent::FindIn(frame.GetAssistant(0));
    ASSERT_NE(ai, nullptr);
    ASSERT_TRUE(database.Load());
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    f32 time = 100.0f;
    const auto step = [&]() {
        time += 0.04f;
        context.SetUpdateTime(time);
        ai->Update(context);
    };
    const struct
    {
        const char* m_pcSignal;
        f32 m_fLength;
    } rows[] = {{"CALLCORNERLEFTARM", 1.5f}, {"TALK", 2.4f}, {"NOSUCHSIGNAL", ZrAssistantRefereeAiComponent::SIGNAL_LENGTH}};
    for (const auto& row : rows) {
        ai->Wait();
        step();
        ai->PlaySignal(ZrLabel8(row.m_pcSignal), ZrLabel8());
        EXPECT_NEAR(ai->GetSignalLength(), row.m_fLength, 0.02f) << row.m_pcSignal;
        u32 steps = 0;
        for (; steps < 200 && ai->IsSignalling(); ++steps)
            step();
        EXPECT_NEAR(f32(steps) * 0.04f, row.m_fLength, 0.05f) << row.m_pcSignal << " signalled for " << steps << " steps";
    }
    // The referee's signals likewise.
    ZrRefereeAiComponent* referee = ZrRefereeAiComponent::FindIn(frame.GetReferee());
    ASSERT_NE(referee, nullptr);
    for (const auto& row : rows) {
        referee->PlayAnimation(ZrLabel8(row.m_pcSignal));
        EXPECT_NEAR(referee->GetSignalLength(), row.m_fLength, 0.02f) << "the referee's " << row.m_pcSignal;
    }
}

// The match manager's officials, made around their skinned models, play on their own animation components: the
// referee's card over his standing body and his run, then his half turn from running forward to running backward and
// the backward run; an assistant's sideways run, his arm signal over his standing body and his half turn on his whole
// body; the fourth official's walk and his board held up for as long as its motion lasts. Each stands again where his
// move ends.
TEST(OfficialsAnimation, TheOfficialsPlayTheirGaitsTurnsAndSignalsOnTheirOwnAnimationComponents)
{
    ZrSequenceManagerScope sequences;
    ZrTestAnimationDatabase database;
    ZrHeadlessMatch frame;
    frame.UseMatchManager(true);
    ASSERT_TRUE(frame.SetUp(3, false, 0, false, BTV_GAMEDATA_BUILD_DIR));
    ASSERT_TRUE(database.Load());
    ZrRefereeEntity* refereeEntity = frame.GetReferee();
    ZrAssistantRefereeEntity* assistantEntity = frame.GetAssistant(0);
    Zr4thOfficialEntity* fourthEntity = frame.GetFourthOfficial();
    ASSERT_NE(refereeEntity, nullptr);
    ASSERT_NE(assistantEntity, nullptr);
    ASSERT_NE(fourthEntity, nullptr);
    ZrRefereeAiComponent* referee = ZrRefereeAiComponent::FindIn(refereeEntity);
    ZrAssistantRefereeAiComponent* assistant = ZrAssistantRefereeAiComponent::FindIn(assistantEntity);
    Zr4thOfficialAiComponent* fourth = Zr4thOfficialAiComponent::FindIn(fourthEntity);
    ASSERT_NE(referee, nullptr);
    ASSERT_NE(assistant, nullptr);
    ASSERT_NE(fourth, nullptr);
    ZrPersonAnimationComponent* refereeMotions = referee->GetAnimationComponent();
    ZrPersonAnimationComponent* assistantMotions = assistant->GetAnimationComponent();
    ZrPersonAnimationComponent* fourthMotions = fourth->GetAnimationComponent();
    ASSERT_NE(refereeMotions, nullptr);
    ASSERT_NE(assistantMotions, nullptr);
    ASSERT_NE(fourthMotions, nullptr);
    // The game holds the database from its start; here it came after the set-up, so the components start now.
    for (ZrPersonAnimationComponent* motions : {refereeMotions, assistantMotions, fourthMotions})
        ASSERT_TRUE(motions->Activate());
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.04f);
    f32 time = 100.0f;
    const auto step = [&](ZrPersonAiComponent* ai, ZrPersonAnimationComponent* motions) {
        time += 0.04f;
        context.SetUpdateTime(time);
        ai->Update(context);
        motions->Update(context);
    };

    // The referee's card over his standing body.
    referee->PlayAnimation(ZrLabel8("YELLOWCARD"));
    EXPECT_EQ(refereeMotions->GetUpBodyAnimation(), ZrLabel8("YELLOWCARD"));
    EXPECT_EQ(refereeMotions->GetCurrentAnimation(), ZrLabel8("STANCE"));
    EXPECT_NEAR(referee->GetSignalLength(), 2.0f, 0.02f);
    for (u32 i = 0; i < 100 && referee->IsPlayingAnimation(); ++i)
        step(referee, refereeMotions);
    EXPECT_FALSE(referee->IsPlayingAnimation());
    // His run towards a point ahead, the stance once he is there.
    const ZrVec3 at = refereeEntity->GetTranslation();
    const ZrVec3 forward = refereeEntity->GetForward();
    const auto ahead = [&](f32 metres) {
        return ZrVec3(at.m_fX + forward.m_fX * metres, at.m_fY + forward.m_fY * metres, at.m_fZ);
    };
    referee->MoveTo(ahead(30.0f), ZrRefereeAiComponent::RUN);
    for (u32 i = 0; i < 10; ++i)
        step(referee, refereeMotions);
    EXPECT_EQ(refereeMotions->GetCurrentAnimation(), ZrLabel8("RUN"));
    // Sent back behind him he turns on his body, then runs backward.
    referee->MoveTo(ahead(-20.0f), ZrRefereeAiComponent::RUN_BACKWARD);
    step(referee, refereeMotions);
    ASSERT_TRUE(referee->IsTurning());
    const ZrLabel8 turn = refereeMotions->GetCurrentAnimation();
    EXPECT_TRUE(turn == ZrLabel8("TURN180FORWARDTOBACKWARD_RIGHT") ||
                turn == ZrLabel8("TURN180FORWARDTOBACKWARD_LEFT"));
    // The turn's end tells his body to keep its state and start its sequence again, once.
    u32 restarts = 0;
    u32 turnSteps = 0;
    for (; turnSteps < 60 && referee->IsTurning(); ++turnSteps) {
        restarts = refereeMotions->GetCharacterStateRestarts();
        step(referee, refereeMotions);
    }
    ASSERT_FALSE(referee->IsTurning());
    EXPECT_EQ(refereeMotions->GetCharacterStateRestarts(), restarts + 1);
    for (u32 i = turnSteps; i < 60; ++i)
        step(referee, refereeMotions);
    EXPECT_FALSE(referee->IsTurning());
    EXPECT_EQ(refereeMotions->GetCurrentAnimation(), ZrLabel8("RUNBACKWARD"));
    for (u32 i = 0; i < 2000 && referee->IsGoingToPosition(); ++i)
        step(referee, refereeMotions);
    EXPECT_FALSE(referee->IsGoingToPosition());
    EXPECT_EQ(refereeMotions->GetCurrentAnimation(), ZrLabel8("STANCE"));

    // The assistant's sideways run, his arm signal over his standing body, his half turn on his whole body.
    const ZrVec3 side = assistantEntity->GetTranslation();
    ASSERT_TRUE(assistant->GoToPosition(ZrVec3(side.m_fX + 8.0f, side.m_fY, side.m_fZ), 5));
    for (u32 i = 0; i < 5; ++i)
        step(assistant, assistantMotions);
    EXPECT_EQ(assistantMotions->GetCurrentAnimation(), ZrLabel8("SLOWRUNSIDELEFT"));
    assistant->PlaySignal(ZrLabel8("CALLCORNERLEFTARM"), ZrLabel8());
    EXPECT_EQ(assistantMotions->GetUpBodyAnimation(), ZrLabel8("CALLCORNERLEFTARM"));
    EXPECT_EQ(assistantMotions->GetCurrentAnimation(), ZrLabel8("STANCE"));
    for (u32 i = 0; i < 100 && assistant->IsSignalling(); ++i)
        step(assistant, assistantMotions);
    EXPECT_FALSE(assistant->IsSignalling());
    EXPECT_EQ(assistantMotions->GetUpBodyAnimation(), ZrLabel8()) << "the arm signal's motion is over";
    assistant->PlaySignal(ZrLabel8("TURN180LEFT"), ZrLabel8());
    EXPECT_EQ(assistantMotions->GetCurrentAnimation(), ZrLabel8("TURN180LEFT"));
    EXPECT_NEAR(assistant->GetSignalLength(), 1.1f, 0.02f);
    for (u32 i = 0; i < 100 && assistant->IsSignalling(); ++i)
        step(assistant, assistantMotions);
    EXPECT_FALSE(assistant->IsSignalling());
    for (u32 i = 0; i < 5; ++i)
        step(assistant, assistantMotions);
    EXPECT_EQ(assistantMotions->GetCurrentAnimation(), ZrLabel8("STANCE"));

    // The fourth official's walk and his board held up.
    const ZrVec3 post = fourthEntity->GetTranslation();
    ASSERT_TRUE(fourth->GoToPositions({ZrVec3(post.m_fX + 3.0f, post.m_fY, post.m_fZ)}, 0));
    for (u32 i = 0; i < 5; ++i)
        step(fourth, fourthMotions);
    EXPECT_EQ(fourthMotions->GetCurrentAnimation(), ZrLabel8("WALK"));
    ASSERT_TRUE(fourth->PlayAnimation(ZrLabel8("USEBOARD")));
    EXPECT_EQ(fourthMotions->GetUpBodyAnimation(), ZrLabel8("USEBOARD"));
    EXPECT_EQ(fourthMotions->GetCurrentAnimation(), ZrLabel8("STANCE"));
    u32 held = 0;
    for (; held < 100 && fourth->IsPlayingAnimation(); ++held)
        step(fourth, fourthMotions);
    EXPECT_NEAR(f32(held) * 0.04f, 1.5f, 0.05f) << "the board's motion's length";
    const std::string errors = ZrTestLogTextAfter(ZrLogger::ERROR, mark);
    EXPECT_TRUE(errors.empty()) << errors;
}
