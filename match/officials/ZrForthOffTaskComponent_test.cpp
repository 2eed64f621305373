// ZrForthOffTaskComponent tests, at fixed update steps: requests wait for a stoppage and are refused during an
// exchange, no limit on their number, the board keeps the last pair of a team's exchange, the end of a substitution
// gives the saved state back; the added-time board at 44:30 and 89:30 only, once while shown; his place by the
// halfway line; an object he is attached to.
#include "match/officials/ZrForthOffTaskComponent.h"

#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrOfficialsComponent.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/officials/Zr4thOfficialAiComponent.h"
#include "match/officials/ZrForthOffBoardComponent.h"
#include "match/officials/ZrRefereeAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrActivity.h"
#include "scene/ZrFsmStateBase.h"
#include "scene/ZrModel.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestPitches.h"
#include "world/ZrOfficialEntities.h"
#include "world/ZrPlaceComponent.h"

#include <gtest/gtest.h>

namespace
{
class FourthOfficialTest : public testing::Test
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
        ASSERT_TRUE(m_kMatch->Activate());
        m_kBall = new ZrBallEntity();
        ASSERT_TRUE(m_kBall->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->GetTeamComponent(0)->SetTakersFromSettings(true);
        for (u32 side = 0; side < 2; ++side) {
            for (u32 i = 0; i < 4; ++i) {
                ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
                player->SetTeam(side);
                player->SetShirtNumber(i32(side * 10 + i + 2));
                m_kPlayers[side].push_back(player);
            }
        }
        m_kFourth = new Zr4thOfficialEntity();
        ASSERT_TRUE(m_kFourth->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
        m_kBoard = new ZrForthOffBoardComponent();
        m_kTasks = new ZrForthOffTaskComponent();
        ASSERT_TRUE(m_kFourth->AttachComponent(m_kBoard.Get()));
        ASSERT_TRUE(m_kFourth->AttachComponent(m_kTasks.Get()));
        m_kMatch->SetOfficials(nullptr, nullptr, nullptr, m_kFourth.Get());
        ASSERT_TRUE(m_kTasks->Initialize(m_kMatch.Get(), m_kFourth.Get()));
        ASSERT_EQ(m_kMatch->GetFourthOfficialTasks(), m_kTasks.Get());
    }
    void TearDown() override
    {
        m_kFourth->DetachAllComponents(false);
        m_kMatch->DetachAllComponents(false);
        m_kMatch->SetBall(nullptr);
        ZrPitchUtility::DestroyInstance();
    }

    // One tick of his 25 Hz gate (a step of more than a period ticks once).
    void Tick()
    {
        m_fTime += 0.05f;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(0.05f);
        m_kTasks->Update(m_kContext);
    }
    // One step of his AI, then of his tasks, at the delta.
    void Step(Zr4thOfficialAiComponent& ai, f32 delta)
    {
        m_fTime += delta;
        m_kContext.SetUpdateTime(m_fTime);
        m_kContext.SetUpdateTimeDelta(delta);
        ai.Update(m_kContext);
        m_kTasks->Update(m_kContext);
    }
    ZrPlayerEntity* Player(u32 side, u32 index) { return m_kPlayers[side][index].Get(); }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrMemoryXmlFiles m_kFiles;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrBallEntity> m_kBall;
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers[2];
    ZrRefPtr<Zr4thOfficialEntity> m_kFourth;
    ZrRefPtr<ZrForthOffBoardComponent> m_kBoard;
    ZrRefPtr<ZrForthOffTaskComponent> m_kTasks;
    ZrUpdateContext m_kContext;
    f32 m_fTime = 10.0f;
};
} // namespace

TEST_F(FourthOfficialTest, SubstitutionsWaitForAStoppageAndTheExchangeRefusesNewRequestsUntilItEnds)
{
    // In the first half's last minutes with the ball in play and held, the request waits.
    m_kMatch->SetPeriod(0);
    m_kMatch->SetMatchClock(2650.0f);
    m_kMatch->SetMatchState(4);
    m_kBall->SetOwnerPlayer(Player(1, 0));
    ASSERT_TRUE(m_kMatch->RequestSubstitution(Player(0, 2), Player(0, 0)));
    ASSERT_TRUE(m_kMatch->RequestSubstitution(Player(0, 3), Player(0, 1)));
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::SubRequiredState()));
    EXPECT_TRUE(m_kMatch->IsSubstitutionPending());
    EXPECT_TRUE(m_kMatch->IsIncomingSubstitute(Player(0, 3)));
    EXPECT_TRUE(m_kMatch->IsOutgoingSubstitute(Player(0, 1)));
    EXPECT_FALSE(m_kMatch->IsOutgoingSubstitute(Player(1, 1)));
    for (u32 i = 0; i < 50; ++i)
        Tick();
    EXPECT_FALSE(m_kMatch->IsSubstitutionInProgress()) << "the ball is in play";
    m_kBall->SetOwnerPlayer(nullptr);
    for (u32 state : {4u, 10u, 17u}) {
        m_kMatch->SetMatchState(state);
        Tick();
        EXPECT_FALSE(m_kMatch->IsSubstitutionInProgress()) << state;
    }

    // The throw-in to be taken is a stoppage: both pairs go at once, the board keeps the last one.
    m_kMatch->SetMatchState(29);
    Tick();
    EXPECT_TRUE(m_kMatch->IsSubstitutionInProgress());
    EXPECT_FALSE(m_kMatch->IsSubstitutionPending());
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::ShowBoardState()));
    EXPECT_EQ(m_kBoard->GetShownNumber(0), 5);
    EXPECT_EQ(m_kBoard->GetShownNumber(1), 3);
    EXPECT_EQ(m_kBoard->GetShownColour(ZrForthOffBoardComponent::LEFT_LOW), ZrForthOffBoardComponent::GREEN)
        << "the incoming number in green";
    EXPECT_EQ(m_kBoard->GetShownColour(ZrForthOffBoardComponent::RIGHT_LOW), ZrForthOffBoardComponent::RED);
    EXPECT_EQ(m_kMatch->GetSavedState(), 29u);
    EXPECT_FALSE(m_kMatch->IsTeamsReadyForKickOff());

    // During the exchange nothing new is taken and nothing is cleared.
    EXPECT_FALSE(m_kMatch->RequestSubstitution(Player(1, 2), Player(1, 0)));
    EXPECT_FALSE(m_kMatch->RequestSubstituteIn(Player(1, 3)));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kTasks->ClearSubstitutions();
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Substitutions cannot be cleared when they are happening"), 1u);

    // The players' stoppage (21) ends through the activity: the saved state back, the board dropped.
    m_kMatch->SetMatchState(21);
    EXPECT_TRUE(m_kMatch->RegisterSubstitutionDone());
    EXPECT_EQ(m_kMatch->GetMatchState(), 29u);
    EXPECT_FALSE(m_kMatch->IsSubstitutionInProgress());
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::DropBoardState()));
    Tick();
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::DefaultTaskState()));
    EXPECT_EQ(m_kBoard->GetShownNumber(0), ZrForthOffBoardComponent::BLANK);

    // He counts nothing: a sixth substitution of one team is taken as the first was.
    for (u32 i = 0; i < 6; ++i)
        EXPECT_TRUE(m_kMatch->RequestSubstitution(Player(1, 2), Player(1, 0))) << i;
    // Clearing drops the user team's requests and the pending flag; the other team's keep him at them.
    m_kTasks->ClearSubstitutions();
    EXPECT_FALSE(m_kMatch->IsSubstitutionPending());
    EXPECT_TRUE(m_kMatch->IsOutgoingSubstitute(Player(1, 0)));
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::SubRequiredState()));
}

TEST_F(FourthOfficialTest, TheAddedTimeBoardShowsAt4430And8930OnlyAndOnceWhileShown)
{
    m_kMatch->m_uAddedSeconds = 150;
    // The moments in order; at each the board is taken down once the whole second has passed.
    const struct
    {
        u32 m_uPeriod;
        f32 m_fClock;
        u32 m_uShows;
    } moments[] = {{0, 2669.9f, 0}, {0, 2670.0f, 1}, {0, 2670.9f, 1}, {0, 2671.0f, 1}, {1, 2670.0f, 1},
                   {1, 5369.0f, 1}, {1, 5370.2f, 2}, {1, 5371.0f, 2}, {2, 5370.0f, 2}, {2, 6270.0f, 2}};
    for (const auto& m : moments) {
        m_kMatch->SetPeriod(m.m_uPeriod);
        m_kMatch->SetMatchClock(m.m_fClock);
        if (m_kTasks->IsInFsmState(ZrForthOffTaskComponent::ShowMinutesState()) && m_kMatch->GetMatchTime() != 2670 &&
            m_kMatch->GetMatchTime() != 5370) {
            EXPECT_FALSE(m_kTasks->OnAnimationDone());
            EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::DropBoardState()));
        }
        Tick();
        EXPECT_EQ(m_kTasks->GetAddedTimeShows(), m.m_uShows) << m.m_uPeriod << " at " << m.m_fClock;
        if (m_kTasks->IsInFsmState(ZrForthOffTaskComponent::ShowMinutesState())) {
            EXPECT_EQ(m_kBoard->GetShownNumber(1), 2) << "two whole minutes";
            EXPECT_EQ(m_kBoard->GetShownColour(ZrForthOffBoardComponent::RIGHT_HIGH), ZrForthOffBoardComponent::RED);
            EXPECT_EQ(m_kBoard->GetShownNumber(0), ZrForthOffBoardComponent::BLANK);
            m_kTasks->ShowAddedTime(7);
            EXPECT_EQ(m_kBoard->GetShownNumber(1), 2) << "a second request while shown changes nothing";
        }
    }
}

TEST_F(FourthOfficialTest, HeStandsByTheHalfwayLineAndOnlyAMatchActivityTakesHim)
{
    const f32 lateral = ZrPitchUtility::Instance()->GetPitchFloatG(ZrLabel8("BigPitch"));
    EXPECT_EQ(m_kFourth->GetTranslation().m_fX, 49.0f);
    EXPECT_EQ(m_kFourth->GetTranslation().m_fY, lateral + 25.0f);
    m_kTasks->Reset();
    EXPECT_EQ(m_kFourth->GetTranslation().m_fX, 2.5f);
    EXPECT_EQ(m_kFourth->GetTranslation().m_fY, lateral + 2.5f);
    for (u32 i = 0; i < 200 && !m_kTasks->HasArrived(); ++i)
        Tick();
    EXPECT_TRUE(m_kTasks->HasArrived());
    EXPECT_EQ(m_kTasks->GetTargetPosition().m_fY, lateral + 5.0f);
    EXPECT_NEAR(m_kFourth->GetTranslation().m_fY, lateral + 5.0f, 0.5f);
    // Put back at once at his target by the activity's reset.
    m_kFourth->SetTranslation(ZrVec3(0.0f, 0.0f, 0.0f));
    m_kMatch->ResetOfficials();
    EXPECT_EQ(m_kFourth->GetTranslation().m_fY, lateral + 5.0f);

    ZrRefPtr<ZrActivity> other(new ZrActivity());
    ZrRefPtr<ZrForthOffTaskComponent> refused(new ZrForthOffTaskComponent());
    EXPECT_FALSE(refused->Initialize(static_cast<ZrMatchActivity*>(nullptr), m_kFourth.Get()));
    m_kMatch->SetReducedMode(true);
    EXPECT_EQ(m_kMatch->GetFourthOfficialTasks(), nullptr) << "a reduced match asks no official";
    EXPECT_FALSE(m_kMatch->RequestSubstitution(Player(0, 2), Player(0, 0)));
    m_kMatch->SetReducedMode(false);
}

TEST_F(FourthOfficialTest, ARoleChangeAtAStoppageRestartsThePlayersTasksSwitchesHisLookAndRechoosesTheTakers)
{
    // A goalkeeper's change of role: a made player with both looks, in "Training".
    ZrRefPtr<ZrPlayerEntity> keeper(new ZrPlayerEntity());
    ASSERT_TRUE(keeper->PostCreate());
    keeper->SetTeam(0);
    ASSERT_TRUE(m_kMatch->AddPlayerToTeam(keeper.Get(), 0));
    ASSERT_TRUE(keeper->AddVisualMode(ZrLabel8("MatchOtherRole"), nullptr, nullptr, nullptr));
    ASSERT_TRUE(keeper->AddVisualMode(ZrLabel8("Training"), nullptr, nullptr, nullptr));
    keeper->SetVisualMode(ZrLabel8("Training"), true);
    ZrPlayerTasksComponent* tasks = keeper->GetTasksComponent();
    ASSERT_NE(tasks, nullptr);
    keeper->SetLine(0);
    tasks->ReturnToNullTask();
    ZrTeamComponent* user = m_kMatch->GetUserTeam();
    ZrTeamComponent* other = m_kMatch->GetOtherTeam();
    // Team 0's flag makes it the user team: only the other team's flag shows a re-choice.
    other->SelectSetPieceTakers(true);

    // In play with the ball held he waits; at the throw-in's stoppage the change is made, with no exchange.
    m_kMatch->SetMatchState(4);
    m_kBall->SetOwnerPlayer(Player(1, 0));
    m_kMatch->RequestRoleChange(keeper.Get());
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::SubRequiredState()));
    Tick();
    EXPECT_TRUE(tasks->IsInFsmState(ZrPlayerTasksComponent::NullTaskState())) << "not yet";
    m_kBall->SetOwnerPlayer(nullptr);
    m_kMatch->SetMatchState(29);
    Tick();
    EXPECT_STREQ(tasks->GetCurrentFsmState()->GetName(), "is in goal") << "his tasks restarted";
    EXPECT_EQ(keeper->GetCurrentVisualMode(), ZrLabel8("MatchOtherRole"));
    EXPECT_EQ(m_kMatch->GetUserTeam(), user) << "re-chosen with his settings, the user's team stays";
    EXPECT_TRUE(other->AreTakersFromSettings()) << "the other team's untouched";
    EXPECT_FALSE(m_kMatch->IsSubstitutionInProgress());
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::DefaultTaskState()));

    // A second change turns his look back; the other team's change re-chooses its takers without the settings.
    m_kMatch->RequestRoleChange(keeper.Get());
    m_kMatch->RequestRoleChange(Player(1, 1));
    Tick();
    EXPECT_EQ(keeper->GetCurrentVisualMode(), ZrLabel8("Training"));
    EXPECT_TRUE(other->AreTakersFromSettings()) << "one list an update";
    Tick();
    EXPECT_FALSE(other->AreTakersFromSettings());
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::DefaultTaskState()));
    m_kMatch->GetTeam(0).m_kPlayers.clear();
}

TEST_F(FourthOfficialTest, WithHisAiHeWalksToHisPlaceAlongItsPathAndStopsThere)
{
    ZrRefPtr<Zr4thOfficialAiComponent> ai(new Zr4thOfficialAiComponent());
    ASSERT_TRUE(m_kFourth->AttachComponent(ai.Get()));
    const f32 lateral = ZrPitchUtility::Instance()->GetPitchFloatG(ZrLabel8("BigPitch"));
    m_kTasks->Reset();
    Tick();
    ASSERT_TRUE(ai->IsGoingToPosition()) << "his tasks asked his AI to walk";
    ASSERT_EQ(ai->GetStateData().m_kPath.size(), 1u);
    EXPECT_EQ(ai->GetStateData().m_kPath.front().m_vPosition.m_fY, lateral + 5.0f);
    EXPECT_EQ(ai->GetStateData().m_uSpeedIndex, 0u) << "a walk";
    const ZrVec3 start = m_kFourth->GetTranslation();
    Tick();
    EXPECT_EQ(m_kFourth->GetTranslation().m_fY, start.m_fY) << "only his AI moves him";
    for (u32 i = 0; i < 400 && !m_kTasks->HasArrived(); ++i)
        Step(*ai, 0.05f);
    EXPECT_TRUE(m_kTasks->HasArrived());
    // His AI takes the last steps onto the point and then waits.
    for (u32 i = 0; i < 100 && ai->IsGoingToPosition(); ++i)
        Step(*ai, 0.05f);
    EXPECT_FALSE(ai->IsGoingToPosition());
    EXPECT_TRUE(ai->IsInFsmState(ZrPersonAiComponent::WaitState()));
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::DefaultTaskState())) << "the walk's end drops nothing";
    EXPECT_NEAR(m_kFourth->GetTranslation().m_fY, lateral + 5.0f, 0.5f);
    EXPECT_NEAR(m_kFourth->GetTranslation().m_fX, 2.5f, 0.5f);
    // There he faces across the pitch at his x: towards the centre line's point, whichever way he walked in.
    const f32 centreY = ZrPitchUtility::Instance()->GetPitchCenterY(ZrLabel8("BigPitch"));
    const ZrVec3 across(m_kTasks->GetTargetPosition().m_fX, centreY, 0.0f);
    EXPECT_NEAR(ZrRefereeAiComponent::AngleFrom(m_kFourth.Get(), across), 0.0f, 1e-4f);
    const ZrVec3 forward = m_kFourth->GetForward();
    EXPECT_NEAR(forward.m_fX, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.m_fY, centreY < m_kFourth->GetTranslation().m_fY ? -1.0f : 1.0f, 1e-4f);
    m_kFourth->DetachComponent(ai.Get());
}

TEST_F(FourthOfficialTest, TheBoardRaisedMidWalkStopsHimAndComesDownOnlyAfterItsAnimationsTime)
{
    ZrRefPtr<Zr4thOfficialAiComponent> ai(new Zr4thOfficialAiComponent());
    ASSERT_TRUE(m_kFourth->AttachComponent(ai.Get()));
    m_kMatch->m_uAddedSeconds = 180;
    m_kMatch->SetPeriod(0);
    m_kMatch->SetMatchClock(2600.0f);
    m_kTasks->Reset();
    Step(*ai, 0.05f);
    ASSERT_TRUE(ai->IsGoingToPosition()) << "he walks to his place from where a reset put him";
    // 44:30 while he walks: the board goes up and the walk stops without its end reaching his tasks.
    m_kMatch->SetMatchClock(2670.0f);
    Step(*ai, 0.05f);
    ASSERT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::ShowMinutesState()));
    EXPECT_TRUE(ai->IsPlayingAnimation());
    EXPECT_EQ(ai->GetLastAnimation(), ZrLabel8("USEBOARD"));
    EXPECT_EQ(m_kBoard->GetShownNumber(1), 3);
    const ZrVec3 stopped = m_kFourth->GetTranslation();
    // Steps of no time change nothing; the board stays up through its animation's time less one step.
    for (u32 i = 0; i < 10; ++i)
        Step(*ai, 0.0f);
    m_kMatch->SetMatchClock(2671.0f);
    const u32 steps = u32(Zr4thOfficialAiComponent::ANIMATION_LENGTH / 0.05f + 0.5f);
    for (u32 i = 0; i + 1 < steps; ++i)
        Step(*ai, 0.05f);
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::ShowMinutesState())) << "still up";
    EXPECT_EQ(m_kBoard->GetShownNumber(1), 3);
    EXPECT_EQ(m_kFourth->GetTranslation().m_fX, stopped.m_fX) << "he stands while he shows it";
    EXPECT_EQ(m_kFourth->GetTranslation().m_fY, stopped.m_fY);
    // The animation's end takes the board down ("drop board" runs in the same step), and he walks on to his place.
    Step(*ai, 0.05f);
    EXPECT_FALSE(ai->IsPlayingAnimation());
    EXPECT_TRUE(m_kTasks->IsInFsmState(ZrForthOffTaskComponent::DefaultTaskState()));
    EXPECT_EQ(m_kTasks->GetPreviousFsmState(), &ZrForthOffTaskComponent::DropBoardState());
    EXPECT_EQ(m_kBoard->GetShownNumber(1), ZrForthOffBoardComponent::BLANK) << "cleared";
    Step(*ai, 0.05f);
    EXPECT_TRUE(ai->IsGoingToPosition());
    EXPECT_EQ(m_kTasks->GetAddedTimeShows(), 1u);
    m_kFourth->DetachComponent(ai.Get());
}

TEST_F(FourthOfficialTest, TheBoardHeHoldsShowsTheNumbersWhenHisOwnEntityHasNone)
{
    ASSERT_TRUE(m_kFourth->DetachComponent(m_kBoard.Get()));
    ZrRefPtr<ZrEntity> held(new ZrEntity());
    ASSERT_TRUE(held->AttachComponent(m_kBoard.Get()));
    // He takes it through his AI: without one he refuses.
    EXPECT_FALSE(m_kFourth->SetHeldObject(held.Get()));
    EXPECT_EQ(m_kFourth->GetHeldObject(), nullptr);
    ZrRefPtr<Zr4thOfficialAiComponent> ai(new Zr4thOfficialAiComponent());
    ASSERT_TRUE(m_kFourth->AttachComponent(ai.Get()));
    EXPECT_EQ(m_kFourth->Get4thOfficialAiComponent(), ai.Get());
    EXPECT_FALSE(m_kFourth->SetHeldObject(nullptr)) << "nothing to drop";
    ASSERT_TRUE(m_kFourth->SetHeldObject(held.Get()));
    EXPECT_EQ(ai->GetHeldObject(ZrPersonAiComponent::DUMMY_RIGHT_HAND), held.Get());
    ZrRefPtr<ZrEntity> other(new ZrEntity());
    EXPECT_FALSE(m_kFourth->SetHeldObject(other.Get())) << "one object at a time";
    EXPECT_EQ(m_kFourth->GetHeldObject(), held.Get());
    m_kTasks->ShowSubstitutionBoard(14, 6);
    EXPECT_EQ(m_kBoard->GetShownNumber(0), 14);
    EXPECT_EQ(m_kBoard->GetShownNumber(1), 6);
    EXPECT_TRUE(m_kFourth->SetHeldObject(nullptr));
    EXPECT_EQ(ai->GetHeldObject(ZrPersonAiComponent::DUMMY_RIGHT_HAND), nullptr);
    m_kTasks->ShowSubstitutionBoard(9, 8);
    EXPECT_EQ(m_kBoard->GetShownNumber(0), 14) << "a board he no longer holds is left alone";
    m_kFourth->DetachComponent(ai.Get());
    held->DetachComponent(m_kBoard.Get());
    ASSERT_TRUE(m_kFourth->AttachComponent(m_kBoard.Get()));
}

// His attach: the object is put where he stands, he gets a place component and hangs on it; with none he is let go,
// once. Without an AI neither happens.
TEST_F(FourthOfficialTest, AnObjectHeIsAttachedToIsPutWhereHeStandsAndNoneLetsHimGo)
{
    ZrRefPtr<ZrEntity> cart(new ZrEntity());
    ASSERT_TRUE(cart->SetSceneObject(ZrRefPtr<ZrModel>(new ZrModel()).Get()));
    cart->GetSceneGraphRoot()->SetLocalTransform(ZrTransform(ZrMat3::IDENTITY, ZrVec3(20.0f, 5.0f, 0.0f), 1.0f));
    m_kFourth->SetTranslation(ZrVec3(-3.0f, -36.0f, 0.0f));
    EXPECT_FALSE(m_kFourth->AttachToObject(cart.Get())) << "no AI";
    EXPECT_EQ(cart->GetSceneGraphRoot()->GetLocalTranslation().m_fX, 20.0f) << "left alone";
    ZrRefPtr<Zr4thOfficialAiComponent> ai(new Zr4thOfficialAiComponent());
    ASSERT_TRUE(m_kFourth->AttachComponent(ai.Get()));
    ASSERT_TRUE(m_kFourth->AttachToObject(cart.Get()));
    const ZrVec3 at = cart->GetSceneGraphRoot()->GetLocalTranslation();
    EXPECT_EQ(at.m_fX, -3.0f);
    EXPECT_EQ(at.m_fY, -36.0f);
    EXPECT_EQ(at.m_fZ, 0.0f);
    EXPECT_NE(m_kFourth->GetComponentByRtti(ZrPlaceComponent::GetStaticRtti()), nullptr);
    EXPECT_TRUE(m_kFourth->IsChildOf(cart.Get()));
    EXPECT_EQ(ai->GetAttachedObject(), cart.Get());
    EXPECT_EQ(m_kFourth->GetTranslation().m_fX, -3.0f) << "he stays where he stood";
    ASSERT_TRUE(m_kFourth->AttachToObject(nullptr));
    EXPECT_FALSE(m_kFourth->IsChildOf(cart.Get()));
    EXPECT_EQ(ai->GetTemporaryObject(), nullptr);
    EXPECT_FALSE(m_kFourth->AttachToObject(nullptr)) << "nothing to let go";
    m_kFourth->DetachComponent(ai.Get());
}
