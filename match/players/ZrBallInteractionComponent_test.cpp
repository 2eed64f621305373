// The team's ball interaction: a request of a state just begun is left alone for 0.05 s; a lone request with a
// contact is first without the flag; of equal contact times the earlier request is first and the other player is
// released; a past contact is never first; equal contest scores make the updating side's first player lose; the
// first-on-ball and before-the-keeper questions without requests and against a keeper in goal; the 0.04 s gate under
// 0.1 s updates.
#include "match/players/ZrBallInteractionComponent.h"

#include "core/ZrRefPtr.h"
#include "engine/main/EnSystem.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMatchPlayerSettings.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrTeamComponent.h"
#include "match/players/ZrMatchPlayerStates.h"
#include "match/players/ai/ZrPlayerAiComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestMatchSides.h"
#include "tests/ZrTestPitches.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace ZrMatchPlayerStates;

class BallInteractionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        if (!EnIsEngineStarted())
            EnEngineStartup();
        ASSERT_TRUE(ZrTestLoadBundledPitches(m_kDocuments));
        ASSERT_TRUE(ZrTestMakeMatchSides(m_kMatch, m_kTeams));
        for (u32 side = 0; side < 2; ++side) {
            m_kSides[side] = new ZrBallInteractionComponent();
            m_kSides[side]->SetTeams(m_kTeams[side].Get(), m_kTeams[1 - side].Get());
            ASSERT_TRUE(m_kMatch->AttachComponent(m_kSides[side].Get()));
        }
        m_kBall = new ZrBallEntity();
        m_kModels.emplace_back(new ZrModel());
        ASSERT_TRUE(m_kBall->SetSceneObject(m_kModels.back().Get()));
        m_kMatch->SetBall(m_kBall.Get());
        m_kMatch->SetMatchState(4);
    }
    void TearDown() override
    {
        m_kMatch->DetachAllComponents(false);
        ZrPitchUtility::DestroyInstance();
    }
    ZrPlayerEntity* Add(u32 side, const ZrVec3& at, u32 line = 2)
    {
        ZrRefPtr<ZrPlayerEntity> player(new ZrPlayerEntity());
        EXPECT_TRUE(player->PostCreate());
        player->SetLine(line);
        EXPECT_TRUE(m_kMatch->AddPlayerToTeam(player.Get(), side));
        m_kModels.emplace_back(new ZrModel());
        EXPECT_TRUE(player->SetSceneObject(m_kModels.back().Get()));
        player->SetTranslation(at);
        ZrPlayerEntity::GetPlayerAiComponent(player.Get())->SetBall(m_kBall.Get());
        m_kPlayers.push_back(player);
        return player.Get();
    }
    static ZrPlayerAiComponent& AiOf(ZrPlayerEntity* p) { return *ZrPlayerEntity::GetPlayerAiComponent(p); }
    // The AI enters the state at the time with a pending contact at the point and time.
    static void Plan(ZrPlayerEntity* p, EAiState state, f32 entered, const ZrVec3& point, f32 time)
    {
        ZrPlayerAiComponent& ai = AiOf(p);
        ai.SetStepTimes(entered, 0.04f);
        ai.EnterStateNow(Ai(state), ZrPersonAiComponent::PersonStateData());
        ai.SetTackleContact(point, time, 3);
        ai.GetContactPlan().m_vStandPoint = ZrVec3(point.m_fX, point.m_fY, 0.0f);
    }

    ZrTestXmlDocumentsScope m_kDocuments;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
    ZrRefPtr<ZrTeamComponent> m_kTeams[2];
    ZrRefPtr<ZrBallInteractionComponent> m_kSides[2];
    std::vector<ZrRefPtr<ZrPlayerEntity>> m_kPlayers;
    std::vector<ZrRefPtr<ZrModel>> m_kModels;
    ZrRefPtr<ZrBallEntity> m_kBall;
};
} // namespace

TEST_F(BallInteractionTest, ARequestOfAStateJustBegunIsLeftAloneThenRefreshedOrRemoved)
{
    ZrPlayerEntity* a = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity* b = Add(0, ZrVec3(2.0f, 0.0f, 0.0f));
    Plan(a, AI_GOING_TO_TAKE_THE_BALL, 1.0f, ZrVec3(5.0f, 0.0f, 0.0f), 3.0f);
    Plan(b, AI_READY_POSE, 1.0f, ZrVec3(5.0f, 0.0f, 0.0f), 3.0f);
    ZrBallInteractionComponent& side = *m_kSides[0];
    EXPECT_TRUE(side.RequestInteraction(a));
    EXPECT_TRUE(side.RequestInteraction(b));
    side.RunPass(1.03f);
    ASSERT_EQ(side.GetRequests().size(), 2u);
    EXPECT_FALSE(side.GetRequests()[0].m_kContact.m_vContactPoint.m_fX == 5.0f);
    side.RunPass(1.06f);
    // b is in no ball state: gone; a's contact copied and first.
    ASSERT_EQ(side.GetRequests().size(), 1u);
    EXPECT_EQ(side.GetRequests()[0].m_pPlayer, a);
    EXPECT_EQ(side.GetRequests()[0].m_kContact.m_vContactPoint.m_fX, 5.0f);
    EXPECT_TRUE(side.GetRequests()[0].m_bFirst);
    // A known request with a reachable contact goes on while first.
    EXPECT_TRUE(side.RequestInteraction(a));
}

TEST_F(BallInteractionTest, TheEarliestFutureContactIsFirstAndTheOthersAreReleased)
{
    ZrPlayerEntity* a = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity* b = Add(0, ZrVec3(2.0f, 0.0f, 0.0f));
    Plan(a, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(5.0f, 0.0f, 0.0f), 3.0f);
    Plan(b, AI_WAITING_THE_BALL, 0.0f, ZrVec3(5.0f, 1.0f, 0.0f), 3.0f);
    ZrBallInteractionComponent& side = *m_kSides[0];
    side.RequestInteraction(a);
    side.RequestInteraction(b);
    side.RunPass(1.0f);
    ASSERT_EQ(side.GetRequests().size(), 2u);
    EXPECT_TRUE(side.GetRequests()[0].m_bFirst);
    EXPECT_FALSE(side.GetRequests()[1].m_bFirst);
    EXPECT_EQ(side.GetFirstRequest()->m_pPlayer, a);
    EXPECT_EQ(b->GetTasksComponent()->GetFirstOnBall(), a);
    EXPECT_TRUE(b->GetTasksComponent()->IsInFsmState(Task(TASK_AWAY_FROM_THE_BALL)));
    EXPECT_EQ(a->GetTasksComponent()->GetFirstOnBall(), nullptr);
    // b is no longer first and has a reachable contact: he does not go on.
    EXPECT_FALSE(side.RequestInteraction(b));
}

TEST_F(BallInteractionTest, APastContactIsNeverFirstButALoneOneCountsWithoutTheFlag)
{
    ZrPlayerEntity* a = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity* b = Add(0, ZrVec3(2.0f, 0.0f, 0.0f));
    Plan(a, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(5.0f, 0.0f, 0.0f), 0.5f);
    ZrBallInteractionComponent& side = *m_kSides[0];
    side.RequestInteraction(a);
    side.RunPass(1.0f);
    ASSERT_EQ(side.GetRequests().size(), 1u);
    EXPECT_FALSE(side.GetRequests()[0].m_bFirst);
    EXPECT_EQ(side.GetFirstRequest(), &side.GetRequests()[0]);
    Plan(b, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(5.0f, 0.0f, 0.0f), 0.6f);
    side.RequestInteraction(b);
    side.RunPass(1.1f);
    EXPECT_EQ(side.GetFirstRequest(), nullptr);
    EXPECT_FALSE(side.IsFirstOnBall());
}

TEST_F(BallInteractionTest, FirstOnBallAndBeforeTheKeeperQuestions)
{
    ZrPlayerEntity* a = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity* o = Add(1, ZrVec3(9.0f, 0.0f, 0.0f));
    ZrPlayerEntity* keeper = Add(1, ZrVec3(50.0f, 0.0f, 0.0f), 0);
    // No own request: false; an own one and no opposing: true.
    EXPECT_FALSE(m_kSides[0]->IsFirstOnBallBy(0.0f));
    Plan(a, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(5.0f, 0.0f, 0.0f), 3.0f);
    m_kSides[0]->RequestInteraction(a);
    m_kSides[0]->RunPass(1.0f);
    EXPECT_TRUE(m_kSides[0]->IsFirstOnBallBy(0.0f));
    Plan(o, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(6.0f, 0.0f, 0.0f), 3.5f);
    m_kSides[1]->RequestInteraction(o);
    m_kSides[1]->RunPass(1.0f);
    EXPECT_TRUE(m_kSides[0]->IsFirstOnBall());
    EXPECT_FALSE(m_kSides[0]->IsFirstOnBallBy(0.5f));
    EXPECT_FALSE(m_kSides[1]->IsFirstOnBall());

    // The keeper's contact later than ours: before him, unless he is in goal.
    Plan(keeper, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(8.0f, 0.0f, 0.0f), 4.0f);
    ASSERT_EQ(m_kTeams[1]->GetGoalkeeper(), keeper);
    keeper->GetTasksComponent()->ChangeTask(Task(TASK_SAVE), false);
    EXPECT_TRUE(m_kSides[0]->IsArrivingBeforeKeeper());
    EXPECT_FALSE(m_kSides[0]->IsEvidentlyArrivingBeforeKeeper());
    keeper->GetTasksComponent()->ChangeTask(Task(TASK_IS_IN_GOAL), false);
    EXPECT_FALSE(m_kSides[0]->IsArrivingBeforeKeeper());
}

TEST_F(BallInteractionTest, EqualContestScoresMakeTheUpdatingSidesFirstPlayerLose)
{
    ZrPlayerEntity* a = Add(0, ZrVec3(0.0f, 0.0f, 0.0f));
    ZrPlayerEntity* o = Add(1, ZrVec3(9.0f, 0.0f, 0.0f));
    Plan(a, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(5.0f, 0.0f, 0.0f), 3.0f);
    Plan(o, AI_GOING_TO_TAKE_THE_BALL, 0.0f, ZrVec3(5.2f, 0.0f, 0.0f), 3.01f);
    for (ZrPlayerEntity* p : {a, o})
        p->GetTasksComponent()->ChangeTask(Task(TASK_CLEAR), false);
    m_kSides[1]->RequestInteraction(o);
    m_kSides[1]->RunPass(1.0f);
    // Without player data both have 100 in every skill; a bonus of one adds nothing.
    const u32 bonus = g_uGameMatchSurrendplayerRandombonusonskills;
    g_uGameMatchSurrendplayerRandombonusonskills = 1;
    m_kSides[0]->RequestInteraction(a);
    m_kSides[0]->RunPass(1.0f);
    g_uGameMatchSurrendplayerRandombonusonskills = bonus;
    EXPECT_EQ(a->GetTasksComponent()->GetContestsLost(), 1u);
    EXPECT_FLOAT_EQ(a->GetTasksComponent()->GetContestWinnerTime(), 3.01f);
    EXPECT_EQ(o->GetTasksComponent()->GetContestsLost(), 0u);
    EXPECT_TRUE(a->GetTasksComponent()->IsInFsmState(Task(TASK_COVER_INTERCEPT_POINT)));
}

TEST_F(BallInteractionTest, TheGateRunsOncePerUpdateAndKeepsTheSurplus)
{
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(0.1f);
    context.SetUpdateTime(0.1f);
    m_kSides[0]->Update(context);
    EXPECT_EQ(m_kSides[0]->GetPassCount(), 1u);
    EXPECT_NEAR(m_kSides[0]->GetUpdateGate().GetAccumulated(), 0.06f, 1e-6f);
    context.SetUpdateTime(0.2f);
    m_kSides[0]->Update(context);
    EXPECT_EQ(m_kSides[0]->GetPassCount(), 2u);
    EXPECT_NEAR(m_kSides[0]->GetUpdateGate().GetAccumulated(), 0.12f, 1e-6f);
}
