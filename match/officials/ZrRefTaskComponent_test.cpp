// ZrRefTaskComponent tests, at fixed steps on a bare match: attachment and reset, the whistle's hold and its sound
// names, free-kick and possession signals, cards (a second yellow shown twice, a straight red raising its event and
// the match state restored once), the positioning's smoothing and the shoot-out's fixed anchor.
#include "match/officials/ZrRefTaskComponent.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrGameEvents.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "rtti/ZrDelegateSet.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"
#include "world/ZrOfficialEntities.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
u32 g_uRedCards = 0;
void* g_pRedCardPlayer = nullptr;

class RefTaskTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        ZrStartSceneForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(m_kDocuments.IsReady());
        ASSERT_TRUE(ZrTestLoadBigPitch(m_kFiles));
        m_kMatch = new ZrMatchActivity();
        m_kMatch->SetPitchId(ZrLabel8("BigPitch"));
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kTeams[0] = new ZrTeamComponent(0);
        m_kTeams[1] = new ZrTeamComponent(1);
        m_kOfficials = new ZrOfficialsComponent();
        for (ZrComponent* component : {static_cast<ZrComponent*>(m_kTeams[0].Get()),
                                       static_cast<ZrComponent*>(m_kTeams[1].Get()),
                                       static_cast<ZrComponent*>(m_kOfficials.Get())})
            ASSERT_TRUE(m_kMatch->AttachComponent(component));
        m_kTeams[0]->SetOpponent(m_kTeams[1].Get());
        m_kTeams[1]->SetOpponent(m_kTeams[0].Get());
        m_kTeams[0]->SetupEnds(ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(1.0f, 0.0f, 0.0f), true);
        m_kTeams[1]->SetupEnds(ZrVec3(-52.5f, 0.0f, 0.0f), ZrVec3(52.5f, 0.0f, 0.0f), ZrVec3(-1.0f, 0.0f, 0.0f),
                               false);
        m_kReferee = new ZrRefereeEntity();
        ASSERT_TRUE(m_kReferee->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kAi = new ZrRefereeAiComponent();
        m_kTasks = new ZrRefTaskComponent();
        ASSERT_TRUE(m_kReferee->AttachComponent(m_kAi.Get()));
        ASSERT_TRUE(m_kReferee->AttachComponent(m_kTasks.Get()));
        m_kMatch->SetOfficials(m_kReferee.Get(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_kTasks->AttachToMatch(m_kMatch.Get(), m_kReferee.Get()));
        g_uRedCards = 0;
        g_pRedCardPlayer = nullptr;
        ZrEventsManager::Instance()->Subscribe(&g_kEventMatchRedCard, ZrEventDelegate{this, &RefTaskTest::OnRedCard});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    void TearDown() override
    {
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventMatchRedCard, ZrEventDelegate{this, &RefTaskTest::OnRedCard});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
        m_kReferee->DetachAllComponents(false);
        m_kMatch->DetachAllComponents(false);
        m_kMatch->SetBall(nullptr);
        ZrPitchUtility::DestroyInstance();
    }
    static void OnRedCard(void*, const ZrEventMessage& message)
    {
        ++g_uRedCards;
        g_pRedCardPlayer = message.GetData();
    }

    // One step of the referee (his AI, then his tasks) at 50 Hz.
    void Step()
    {
        m_fTime += 0.02f;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(0.02f);
        m_kAi->Update(m_kContext);
        m_kTasks->Update(m_kContext);
    }
    // Steps until the condition holds (at most the count); whether it did.
    template <class F> bool StepUntil(F condition, u32 count)
    {
        for (u32 i = 0; i < count; ++i) {
            if (condition())
                return true;
            Step();
        }
        return condition();
    }
    ZrRefPtr<ZrPlayerEntity> MakePlayer(const ZrVec3& at, u32 side)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        EXPECT_TRUE(player->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        player->SetRole(8);
        player->SetLine(2);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        player->SetTranslation(at);
        return player;
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrBallEntity> m_kBall;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrOfficialsComponent> m_kOfficials;
    ZrRefPtr<ZrRefereeEntity> m_kReferee;
    ZrRefPtr<ZrRefereeAiComponent> m_kAi;
    ZrRefPtr<ZrRefTaskComponent> m_kTasks;
    ZrUpdateContext m_kContext;
    f32 m_fTime = 100.0f;
};
} // namespace

TEST_F(RefTaskTest, AttachmentNeedsAMatchAndResetPutsHimOnTheCentreWithTheWhistleFree)
{
    ZrRefTaskComponent other;
    EXPECT_FALSE(other.AttachToMatch(nullptr, m_kReferee.Get()));
    EXPECT_EQ(m_kReferee->GetTranslation().m_fX, 50.0f);
    const f32 touchLine = ZrPitchUtility::Instance()->GetPitchFloatH(ZrLabel8("BigPitch"));
    EXPECT_EQ(m_kReferee->GetTranslation().m_fY, touchLine + 25.0f);
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));
    EXPECT_EQ(m_kMatch->GetRefereeTasks(), m_kTasks.Get());
    EXPECT_TRUE(m_kMatch->IsRefereeReady());

    m_kMatch->SetMatchState(4);
    m_kTasks->EnterBlowWhistle();
    EXPECT_TRUE(m_kTasks->IsWhistleHeld());
    m_kTasks->Reset();
    EXPECT_FALSE(m_kTasks->IsWhistleHeld());
    EXPECT_EQ(m_kTasks->GetWhistleReleaseTime(), FLT_MAX);
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));
    EXPECT_EQ(m_kReferee->GetTranslation().m_fX, 0.0f);
    EXPECT_EQ(m_kReferee->GetTranslation().m_fY, 0.0f);
}

TEST_F(RefTaskTest, TheWhistleWaitsForItsHoldAndSoundsTheStatesEvent)
{
    struct Case
    {
        u32 m_uState;
        f32 m_fHold;
        const char* m_pEvent;
    };
    const Case cases[] = {{2, 0.166f, "REFEREE_START"}, {34, 0.166f, "REFEREE_HALF"}, {44, 0.166f, "REFEREE_END"},
                          {4, 0.266f, "REFEREE_SOFT"},  {15, 0.266f, "REFEREE_LOUD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uState);
        m_kMatch->SetMatchState(c.m_uState);
        EXPECT_STREQ(ZrRefTaskComponent::GetWhistleEvent(c.m_uState), c.m_pEvent);
        const u32 whistles = m_kTasks->GetWhistles();
        // Standing: the whistle's animation plays (not while he runs).
        m_kTasks->PlaceAtPosition();
        m_kTasks->EnterBlowWhistle();
        EXPECT_NEAR(m_kTasks->GetWhistleReleaseTime() - m_kTasks->GetTime(), c.m_fHold, 1e-5f);
        EXPECT_FALSE(m_kTasks->BlowWhistleIfFree()) << "held";
        Step();
        Step();
        EXPECT_EQ(m_kAi->GetCurrentAnimation(), ZrLabel8("USEWHISTLE")) << "the animation starts before the sound";
        ASSERT_TRUE(StepUntil([&] { return m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()); }, 50));
        EXPECT_EQ(m_kTasks->GetWhistles(), whistles + 1);
        EXPECT_GE(m_kTasks->GetTime(), m_kTasks->GetTimeEntered());
        ASSERT_TRUE(StepUntil([&] { return !m_kAi->IsPlayingAnimation(); }, 200));
    }
    EXPECT_STREQ(ZrRefTaskComponent::GetWhistleEvent(13), "REFEREE_SOFT");
}

TEST_F(RefTaskTest, AFreeKickSignalFacesTheAttackAndWaitsForAHeldWhistle)
{
    ZrRefPtr<ZrPlayerEntity> taker = MakePlayer(ZrVec3(10.0f, 0.0f, 0.0f), 0);
    ASSERT_NE(taker->GetTasksComponent(), nullptr);
    taker->GetTasksComponent()->SetTeam(m_kTeams[0].Get());
    m_kMatch->SetMatchState(14);
    m_kTasks->Reset();
    // One think: the hold counts from the task's time.
    Step();
    Step();
    ASSERT_EQ(m_kTasks->GetTime(), m_fTime);
    // He faces away from the goal team 0 attacks (+x).
    m_kReferee->AddRotationAngle(3.14159265f, 0.0f, 0.0f, 1.0f);
    m_kTasks->HoldWhistle(3.0f);
    const f32 held = m_kTasks->GetWhistleReleaseTime();
    m_kTasks->SetSignalledPlayer(taker.Get());
    m_kTasks->EnterIndirectFreeKick();
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("INDIRECTFREEKICK"); }, 100));
    EXPECT_LT(std::fabs(m_kAi->AngleTo(ZrVec3(52.5f, 0.0f, 0.0f))), 0.3927f + 1e-4f) << "facing team 0's attack";
    // The signal ends; with the whistle held he stays in the task until the hold is over, then whistles.
    ASSERT_TRUE(StepUntil([&] { return !m_kAi->IsPlayingAnimation(); }, 200));
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::IndirectFreeKickState()));
    EXPECT_EQ(m_kTasks->GetWhistles(), 0u);
    ASSERT_TRUE(StepUntil([&] { return m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()); }, 200));
    EXPECT_EQ(m_kTasks->GetWhistles(), 1u);
    EXPECT_GT(m_kTasks->GetTime(), held) << "not before the hold's end";

    // The direct one without a hold: the signal starts and the whistle sounds in the same think.
    ASSERT_TRUE(StepUntil([&] { return !m_kAi->IsPlayingAnimation(); }, 200));
    EXPECT_TRUE(m_kTasks->EnterDirectFreeKick(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(m_kTasks->GetFoulPosition().m_fY, 2.0f);
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("DIRECTFREEKICK"); }, 100));
    EXPECT_TRUE(m_kAi->IsPlayingAnimation());
    EXPECT_EQ(m_kTasks->GetWhistles(), 2u);
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));
}

TEST_F(RefTaskTest, PossessionIsShownAgainUntilAnotherTaskIsEntered)
{
    m_kMatch->SetMatchState(10);
    m_kTasks->EnterShowPossession();
    const u32 before = m_kAi->GetAnimationCount();
    for (u32 i = 0; i < 400; ++i)
        Step();
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::ShowPossessionState()));
    EXPECT_GE(m_kAi->GetAnimationCount(), before + 3) << "the signal repeats";
    m_kTasks->EnterAwardGoal();
    Step();
    Step();
    EXPECT_EQ(m_kAi->GetLastAnimation(), ZrLabel8("ASSIGNGOAL"));
    ASSERT_TRUE(StepUntil([&] { return m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()); }, 10));
}

TEST_F(RefTaskTest, ASecondYellowIsShownYellowThenRedAndTheStateComesBackOnceAfterTheRed)
{
    ZrRefPtr<ZrPlayerEntity> player = MakePlayer(ZrVec3(20.0f, 10.0f, 0.0f), 0);
    ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
    ASSERT_NE(tasks, nullptr);
    m_kTasks->Reset();
    m_kMatch->SetMatchState(17);

    // A first yellow: one show, the player gets his card, no red-card event.
    m_kMatch->RegisterCard(player.Get(), 1);
    EXPECT_EQ(tasks->GetCardLevel(), 1u);
    EXPECT_EQ(m_kTasks->GetCardShows(), 1u);
    EXPECT_TRUE(m_kMatch->IsRefereeShowingCard());
    EXPECT_FALSE(m_kMatch->IsRefereeReady());
    EXPECT_EQ(m_kTasks->GetMatchStateAtCard(), 17u);
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("YELLOWCARD"); }, 1000));
    EXPECT_LE(std::hypot(m_kReferee->GetTranslation().m_fX - 20.0f, m_kReferee->GetTranslation().m_fY - 10.0f),
              5.0f + 1e-3f)
        << "he walked up to the player";
    EXPECT_TRUE(tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_GETTING_A_CARD)));
    m_kMatch->SetMatchState(15);
    ASSERT_TRUE(StepUntil([&] { return !m_kMatch->IsRefereeShowingCard(); }, 200));
    EXPECT_EQ(m_kMatch->GetMatchState(), 17u) << "the state at the card comes back";
    EXPECT_EQ(g_uRedCards, 0u);

    // A second yellow: code 2, shown yellow, then red; the state restored once, after the red.
    m_kMatch->SetMatchState(15);
    m_kMatch->RegisterCard(player.Get(), 1);
    EXPECT_EQ(tasks->GetCardLevel(), 2u);
    EXPECT_EQ(m_kTasks->GetCardShows(), 2u);
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("YELLOWCARD"); }, 1000));
    m_kMatch->SetMatchState(26);
    ASSERT_TRUE(StepUntil([&] { return m_kTasks->GetCardShows() == 1u; }, 200));
    // The first of the two: he waits on for the red, his card wait started afresh.
    EXPECT_TRUE(tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_WAIT_FOR_CARD)));
    EXPECT_TRUE(tasks->IsTimerSet(ZrPlayerTasksComponent::TIMER_WAIT_CARD));
    EXPECT_TRUE(m_kMatch->IsRefereeShowingCard());
    EXPECT_EQ(m_kMatch->GetMatchState(), 26u) << "not restored after the first show";
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("REDCARD"); }, 200));
    EXPECT_TRUE(tasks->IsInFsmState(ZrMatchPlayerStates::Task(ZrMatchPlayerStates::TASK_SENT_OFF)));
    ASSERT_TRUE(StepUntil([&] { return !m_kMatch->IsRefereeShowingCard(); }, 200));
    EXPECT_EQ(m_kMatch->GetMatchState(), 15u);
    EXPECT_EQ(g_uRedCards, 0u) << "a second yellow raises no red-card event";
}

// A card shown during the foul (17) while it is still being awarded: nothing moved on, so nothing is set back; the
// state rule has no 17-to-17 change to warn of and the foul's previous state stays.
TEST_F(RefTaskTest, ACardEndingWhilePlayIsStillAtItsStateSetsNothingBack)
{
    ZrRefPtr<ZrPlayerEntity> player = MakePlayer(ZrVec3(12.0f, -6.0f, 0.0f), 0);
    ASSERT_NE(player->GetTasksComponent(), nullptr);
    m_kTasks->Reset();
    m_kMatch->SetMatchState(4);
    m_kMatch->SetMatchState(17);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kMatch->RegisterCard(player.Get(), 1);
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("YELLOWCARD"); }, 1000));
    ASSERT_TRUE(StepUntil([&] { return !m_kMatch->IsRefereeShowingCard(); }, 200));
    EXPECT_EQ(m_kMatch->GetMatchState(), 17u);
    EXPECT_EQ(m_kMatch->GetPreviousState(), 4u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Bad match state change!"), 0u);
}

TEST_F(RefTaskTest, AStraightRedIsShownOnceAndRaisesItsEventEvenAfterAYellow)
{
    ZrRefPtr<ZrPlayerEntity> player = MakePlayer(ZrVec3(-4.0f, 3.0f, 0.0f), 1);
    ZrPlayerTasksComponent* tasks = player->GetTasksComponent();
    ASSERT_NE(tasks, nullptr);
    tasks->SetCardLevel(1);
    m_kTasks->Reset();
    m_kMatch->SetMatchState(4);
    m_kMatch->RegisterCard(player.Get(), 0);
    EXPECT_EQ(tasks->GetCardLevel(), 3u);
    EXPECT_EQ(m_kTasks->GetCardShows(), 1u);
    EXPECT_EQ(g_uRedCards, 1u) << "raised at once";
    EXPECT_EQ(g_pRedCardPlayer, static_cast<void*>(static_cast<ZrRttiVirtualObject*>(player.Get())));
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("REDCARD"); }, 1000));
    ASSERT_TRUE(StepUntil([&] { return !m_kMatch->IsRefereeShowingCard(); }, 200));
    EXPECT_EQ(m_kMatch->GetMatchState(), 4u);
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));
}

TEST_F(RefTaskTest, TheTargetFollowsSmallShiftsSmoothlyAndJumpsAfterALargeOne)
{
    m_kMatch->SetMatchState(4);
    m_kTasks->PlaceAtPosition();
    EXPECT_TRUE(m_kTasks->IsAtTarget());
    const ZrVec3 start = m_kTasks->GetTarget();
    // Within 2.5 m: moved the whole way; beyond it (within 5): 0.3 of the way; beyond 5: the point, walking again.
    m_kTasks->SmoothTarget(start.m_fX + 2.0f, start.m_fY);
    EXPECT_NEAR(m_kTasks->GetTarget().m_fX, start.m_fX + 2.0f, 1e-4f);
    m_kTasks->SmoothTarget(start.m_fX + 6.0f, start.m_fY);
    EXPECT_NEAR(m_kTasks->GetTarget().m_fX, start.m_fX + 2.0f + 0.3f * 4.0f, 1e-4f);
    EXPECT_TRUE(m_kTasks->IsAtTarget());
    m_kTasks->SmoothTarget(start.m_fX + 20.0f, start.m_fY);
    EXPECT_EQ(m_kTasks->GetTarget().m_fX, start.m_fX + 20.0f);
    EXPECT_FALSE(m_kTasks->IsAtTarget());
}

TEST_F(RefTaskTest, InTheShootOutTheAnchorIsFixedWhateverTheBallDoes)
{
    m_kMatch->SetMatchState(37);
    m_kBall->SetTranslation(ZrVec3(-30.0f, 20.0f, 0.0f));
    m_kTasks->PlaceAtPosition();
    const ZrVec3 first = m_kTasks->GetTarget();
    m_kBall->SetTranslation(ZrVec3(40.0f, -25.0f, 0.0f));
    m_kTasks->PlaceAtPosition();
    EXPECT_EQ(m_kTasks->GetTarget().m_fX, first.m_fX);
    EXPECT_EQ(m_kTasks->GetTarget().m_fY, first.m_fY);
    EXPECT_EQ(m_kReferee->GetTranslation().m_fX, first.m_fX);

    // In open play he keeps his diagonal: he moves when the play moves away.
    m_kMatch->SetMatchState(31);
    m_kMatch->SetMatchState(4);
    m_kBall->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kTasks->PlaceAtPosition();
    const ZrVec3 placed = m_kReferee->GetTranslation();
    m_kBall->SetTranslation(ZrVec3(35.0f, 10.0f, 0.0f));
    for (u32 i = 0; i < 250; ++i)
        Step();
    const ZrVec3 now = m_kReferee->GetTranslation();
    EXPECT_GT(now.m_fX - placed.m_fX, 5.0f) << "he followed the play";
}

TEST_F(RefTaskTest, TheActivitysWhistleBlockKeepsTheRefereeFromWhistling)
{
    m_kMatch->SetMatchState(4);
    m_kTasks->PlaceAtPosition();
    m_kMatch->SetWhistleBlocked(true);
    m_kMatch->BlowWhistle();
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()));
    EXPECT_FALSE(m_kTasks->IsWhistleHeld());
    m_kMatch->SetWhistleBlocked(false);
    m_kMatch->BlowWhistle();
    EXPECT_TRUE(m_kTasks->IsWhistleHeld());
    const u32 whistles = m_kTasks->GetWhistles();
    ASSERT_TRUE(StepUntil([&] { return m_kTasks->GetWhistles() == whistles + 1; }, 50));
}

TEST_F(RefTaskTest, TheActivitysDirectFreeKickNamesTheTakerAndWithoutOneHeOnlyWhistles)
{
    ZrRefPtr<ZrPlayerEntity> taker = MakePlayer(ZrVec3(10.0f, 0.0f, 0.0f), 0);
    taker->GetTasksComponent()->SetTeam(m_kTeams[0].Get());
    m_kMatch->SetMatchState(14);
    m_kTasks->Reset();
    Step();
    Step();
    // The activity names the officials' free-kick taker: the referee faces his team's attack and signals.
    m_kOfficials->SetRestartTaker(taker.Get());
    EXPECT_TRUE(m_kMatch->SignalDirectFreeKick(ZrVec3(10.0f, 0.0f, 0.0f)));
    EXPECT_EQ(m_kTasks->GetSignalledPlayer(), taker.Get());
    ASSERT_TRUE(StepUntil([&] { return m_kAi->GetLastAnimation() == ZrLabel8("DIRECTFREEKICK"); }, 100));
    ASSERT_TRUE(StepUntil([&] { return !m_kAi->IsPlayingAnimation(); }, 200));
    ASSERT_TRUE(StepUntil([&] { return m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()); }, 200));

    // No taker: no facing and no signal, only the whistle (held first), then the default task.
    m_kOfficials->SetRestartTaker(nullptr);
    const u32 animations = m_kAi->GetAnimationCount();
    const u32 whistles = m_kTasks->GetWhistles();
    m_kTasks->HoldWhistle(0.3f);
    EXPECT_TRUE(m_kMatch->SignalDirectFreeKick(ZrVec3(10.0f, 0.0f, 0.0f)));
    EXPECT_EQ(m_kTasks->GetSignalledPlayer(), nullptr);
    Step();
    Step();
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrRefTaskComponent::DirectFreeKickState())) << "the whistle is held";
    ASSERT_TRUE(StepUntil([&] { return m_kTasks->IsInFsmState(ZrRefTaskComponent::DefaultTaskState()); }, 100));
    EXPECT_EQ(m_kTasks->GetWhistles(), whistles + 1);
    EXPECT_EQ(m_kAi->GetAnimationCount(), animations) << "no signal without a direction";
    EXPECT_FALSE(m_kTasks->IsSignalStarted());
}

TEST_F(RefTaskTest, AnAngleJustBeyondAHalfTurnWrapsToTheShorterTurn)
{
    const f32 pi = 3.14159265f;
    struct Row
    {
        f32 m_fAngle;
        f32 m_fWrapped;
    };
    const Row rows[] = {{pi + 0.01f, -pi + 0.01f}, {-pi - 0.01f, pi - 0.01f}, {0.5f, 0.5f},
                        {3.0f * pi + 0.02f, -pi + 0.02f}, {pi - 0.01f, pi - 0.01f}};
    for (const Row& row : rows)
        EXPECT_NEAR(ZrRefTaskComponent::WrapAngle(row.m_fAngle), row.m_fWrapped, 1e-5f) << row.m_fAngle;
}
