// ZrUserSquadDataVolatile tests: the network's modules and links when built and grown, a step of the team dynamics,
// the rules values' change dates, and the user player's training records.
#include "data/ZrUserSquadDataVolatile.h"

#include "data/ZrNeuralNet.h"
#include "data/ZrStatusData.h"
#include "data/ZrUserPlayerData.h"
#include "tests/ZrTestDataWorld.h"

namespace
{
class UserSquadDataVolatileTest : public ZrTestDataWorld
{
};
} // namespace

TEST_F(UserSquadDataVolatileTest, BuildingGivesEveryOrderedPairALinkAndGrowingAddsBothWays)
{
    ZrUserSquadDataVolatile state;
    EXPECT_EQ(state.Run(0.5f), 0.0f);
    ASSERT_TRUE(state.BuildNetwork(3));
    EXPECT_EQ(state.GetNetwork()->GetModuleCount(), 3u);
    EXPECT_EQ(state.GetNetwork()->GetLinkCount(), 9u);
    ZrNeuralNetRecurrent* network = state.GetNetwork();
    ASSERT_TRUE(state.BuildNetwork(5));
    EXPECT_EQ(state.GetNetwork(), network);
    EXPECT_EQ(state.GetNetwork()->GetModuleCount(), 3u);
    EXPECT_EQ(state.GetNetwork()->GetLinkCount(), 9u);
    ASSERT_TRUE(state.AddPlayer(4));
    EXPECT_EQ(state.GetNetwork()->GetModuleCount(), 4u);
    EXPECT_EQ(state.GetNetwork()->GetLinkCount(), 16u);
    EXPECT_NE(state.GetNetwork()->FindLink(3, 3), nullptr);
    EXPECT_NE(state.GetNetwork()->FindLink(0, 3), nullptr);
    EXPECT_NE(state.GetNetwork()->FindLink(3, 0), nullptr);
    // A count that skips a player is refused.
    EXPECT_FALSE(state.AddPlayer(6));
}

TEST_F(UserSquadDataVolatileTest, AStepMovesTheOutputsTowardsTheLogisticOfTheInputs)
{
    ZrUserSquadDataVolatile state;
    ASSERT_TRUE(state.BuildNetwork(2));
    for (u32 i = 0; i < 2; ++i) {
        state.SetBias(i, 0.0f);
        state.SetNetInput(i, 0.3f);
    }
    state.SetLinkWeight(0, 1, 1.0f);
    state.SetLinkWeight(1, 0, -1.0f);
    const f32 first = state.Run(0.5f);
    EXPECT_GT(first, 0.0f);
    // Running the same step twice from the same start gives the same outputs.
    ZrUserSquadDataVolatile again;
    ASSERT_TRUE(again.BuildNetwork(2));
    for (u32 i = 0; i < 2; ++i)
        again.SetNetInput(i, 0.3f);
    again.SetLinkWeight(0, 1, 1.0f);
    again.SetLinkWeight(1, 0, -1.0f);
    EXPECT_EQ(again.Run(0.5f), first);
    EXPECT_EQ(again.GetOutput(0), state.GetOutput(0));
    EXPECT_EQ(again.GetOutput(1), state.GetOutput(1));
    EXPECT_EQ(state.GetOutput(7), 0.0f);
}

TEST_F(UserSquadDataVolatileTest, OnlyAChangedRulesValueStampsTheDate)
{
    ZrStatusData::SetCurrentDate(ZrDate(2031, 9, 9, 12, 0));
    ZrUserSquadDataVolatile state;
    const ZrDate unset;
    state.SetRulesSeverity(0.5f);
    EXPECT_EQ(state.m_kRulesSeverityDate, unset);
    state.SetRulesSeverity(0.6f);
    EXPECT_EQ(state.m_fRulesSeverity, 0.6f);
    EXPECT_EQ(state.m_kRulesSeverityDate, ZrDate(2031, 9, 9, 12, 0));
    state.SetRulesConsistency(0.5f + 1e-8f);
    EXPECT_EQ(state.m_kRulesConsistencyDate, unset);
    state.SetRulesConsistency(0.25f);
    EXPECT_EQ(state.m_kRulesConsistencyDate, ZrDate(2031, 9, 9, 12, 0));
}

TEST_F(UserSquadDataVolatileTest, ASecondEndTrainingDoesNothing)
{
    ZrUserPlayerState state;
    EXPECT_EQ(state.GetLastTrainingType(), 0);
    state.AddTrainingRecord(3, 20, 1, ZrDate(2031, 8, 1, 9, 0));
    EXPECT_TRUE(state.m_bTrainerInputOpen);
    EXPECT_EQ(state.m_apTrainerInputs.back()->m_kEnd, ZrDate(2031, 8, 1, 9, 0));
    state.EndTraining(ZrDate(2031, 8, 1, 10, 0));
    state.EndTraining(ZrDate(2031, 8, 1, 11, 0));
    EXPECT_FALSE(state.m_bTrainerInputOpen);
    EXPECT_EQ(state.m_apTrainerInputs.back()->m_kEnd, ZrDate(2031, 8, 1, 10, 0));
    EXPECT_EQ(state.GetLastTrainingLocation(), 3);
    EXPECT_EQ(state.GetLastTrainingType(), 20);
    EXPECT_EQ(state.GetLastTrainingIntensity(), 1);
}
