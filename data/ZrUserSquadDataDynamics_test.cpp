// ZrUserSquadData team dynamics tests: one step of the influence network, friendship updates with and without the
// kept sign, leadership groups with their cohesion and leaders, and the script forms that refuse bad input.
#include "data/ZrUserSquadData.h"

#include "core/ZrSettings.h"
#include "data/ZrNeuralNet.h"
#include "data/ZrPsychologySettings.h"
#include "data/ZrRelationData.h"
#include "rtti/ZrRttiClass.h"
#include "tests/ZrTestUserClub.h"

#include <cmath>
#include <limits>

namespace
{
class UserSquadDynamicsTest : public ZrTestUserClub
{
protected:
    void SetUp() override
    {
        ZrTestUserClub::SetUp();
        m_kUser = MakeClub(5);
        m_kUser.GetUserPlayers(m_vPlayers);
        ASSERT_EQ(m_vPlayers.size(), 5u);
    }
    void SetFriendships(f32 value)
    {
        for (const ZrUserPlayerData& a : m_vPlayers)
            for (const ZrUserPlayerData& b : m_vPlayers)
                if (a.GetRecord() != b.GetRecord())
                    ZrRelationData::FindOrCreate(a.GetRecord(), b.GetRecord()).SetFriendship(value);
    }
    const ZrUserSquadDataVolatile& Dynamics() const { return *m_kUser.GetVolatile(); }

    ZrUserSquadData m_kUser;
    ZrUserPlayerDataList m_vPlayers;
};
} // namespace

TEST_F(UserSquadDynamicsTest, OneStepFromRestSetsEveryLeadingToAQuarter)
{
    ASSERT_NE(m_kUser.GetVolatile(), nullptr);
    EXPECT_TRUE(Dynamics().m_bBuilt);
    ASSERT_NE(Dynamics().GetNetwork(), nullptr);
    EXPECT_EQ(Dynamics().GetNetwork()->GetModuleCount(), 5u);
    SetFriendships(0.4f);
    for (u32 i = 0; i < m_vPlayers.size(); ++i)
        m_vPlayers[i].SetLeadershipDrive(0.2f * f32(i));

    m_kUser.StepInfluenceNetwork(0.5f);
    for (const ZrUserPlayerData& player : m_vPlayers)
        EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetLeading(player.GetRecord()), 0.25f) << player.GetRecord();
    EXPECT_FLOAT_EQ(m_kUser.GetDeltaLeading(), 0.5f);
    EXPECT_FLOAT_EQ(Dynamics().m_fTotal, 1.25f);
    // The influence of each ordered pair is kept in its relation: (f + 1) 2 d, d the drive of b minus a's.
    const ZrRelationData relation = ZrRelationData::FindOrCreate(m_vPlayers[0].GetRecord(), m_vPlayers[3].GetRecord());
    EXPECT_FLOAT_EQ(relation.GetCompanion()->GetValue(ZrRelationExtra::INFLUENCE), 1.4f * 2.0f * 0.6f);
}

TEST_F(UserSquadDynamicsTest, FriendshipUpdatesKeepTheSignWhenAskedAndPostOneEventEach)
{
    ZrTestEventsScope events;
    const ZrUserPlayerData& a = m_vPlayers[0];
    const ZrUserPlayerData& b = m_vPlayers[1];
    const struct
    {
        f32 m_fOld;
        f32 m_fDelta;
        bool m_bKeepSign;
        f32 m_fNew;
    } cases[] = {
        {0.3f, -0.5f, true, 0.0f},  {-0.3f, 0.5f, true, 0.0f}, {0.3f, -0.5f, false, -0.2f},
        {0.9f, 0.5f, false, 1.0f},  {-0.9f, -0.5f, true, -1.0f},
        // A delta of 0 counts as a rise and changes nothing.
        {0.4f, 0.0f, true, 0.4f},
    };
    u32 posted = events.Queued();
    for (const auto& c : cases) {
        ZrRelationData::FindOrCreate(a.GetRecord(), b.GetRecord()).SetFriendship(c.m_fOld);
        m_kUser.UpdateFriendship(a, b, c.m_bKeepSign, c.m_fDelta);
        EXPECT_NEAR(m_kUser.GetFriendship(a, b), c.m_fNew, 1e-6f) << c.m_fOld << " " << c.m_fDelta;
        EXPECT_NEAR(m_kUser.GetFriendship(b, a), c.m_fNew, 1e-6f) << c.m_fOld << " " << c.m_fDelta;
        EXPECT_EQ(events.Queued(), ++posted);
    }
    // The mean over the four team-mates: only b is a friend.
    EXPECT_NEAR(a.GetMeanFriendship(), 0.4f / 4.0f, 1e-6f);

    // Sociable players change faster: s = 0.5 gives 1 + 0.25 of the delta.
    a.SetSociability(0.5f);
    b.SetSociability(0.5f);
    ZrRelationData::FindOrCreate(a.GetRecord(), b.GetRecord()).SetFriendship(0.0f);
    m_kUser.UpdateFriendship(a, b, false, 0.2f);
    EXPECT_FLOAT_EQ(m_kUser.GetFriendship(a, b), 0.25f);

    // With the switch off nothing moves and nothing is posted.
    const bool saved = g_bSimulationTurnOnPlayerFriendshipDebug;
    g_bSimulationTurnOnPlayerFriendshipDebug = false;
    m_kUser.UpdateFriendship(a, b, false, 0.5f);
    g_bSimulationTurnOnPlayerFriendshipDebug = saved;
    EXPECT_FLOAT_EQ(m_kUser.GetFriendship(a, b), 0.25f);
    EXPECT_EQ(events.Queued(), posted + 1);
}

TEST_F(UserSquadDynamicsTest, GroupsFollowTheLeadersAndALeaderNobodyFollowsEndsLeaderless)
{
    SetFriendships(0.0f);
    // Nobody above 0.2: one group, the leaderless one, and no cohesion.
    for (const ZrUserPlayerData& player : m_vPlayers)
        player.SetLeading(0.2f);
    m_kUser.UpdateInfluenceWeights();
    m_kUser.UpdateLeadershipGroups();
    ASSERT_EQ(Dynamics().m_vGroups.size(), 1u);
    EXPECT_EQ(Dynamics().m_vGroups[0].size(), 5u);
    EXPECT_EQ(Dynamics().m_vLeaderCounts, std::vector<u32>{0});
    EXPECT_EQ(Dynamics().m_fCohesion, 0.0f);
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);

    // Two leaders of equal drive do not merge; everybody else follows the first, so the second stands alone and
    // joins the leaderless group.
    m_vPlayers[0].SetLeading(0.9f);
    m_vPlayers[1].SetLeading(0.5f);
    m_vPlayers[0].SetLeadershipDrive(1.0f);
    m_vPlayers[1].SetLeadershipDrive(1.0f);
    m_kUser.UpdateInfluenceWeights();
    m_kUser.UpdateLeadershipGroups();
    const std::vector<std::vector<u32>> expected = {
        {m_vPlayers[0].GetRecord(), m_vPlayers[2].GetRecord(), m_vPlayers[3].GetRecord(), m_vPlayers[4].GetRecord()},
        {m_vPlayers[1].GetRecord()}};
    EXPECT_EQ(Dynamics().m_vGroups, expected);
    EXPECT_EQ(Dynamics().m_vLeaderCounts, (std::vector<u32>{1, 0}));
    EXPECT_FLOAT_EQ(Dynamics().m_fCohesion, (0.8f + 0.4f) / 1.5f);

    const struct
    {
        u32 m_uLeader;
        u32 m_uPlayer;
        bool m_bLeads;
    } leads[] = {{0, 0, true}, {0, 3, true}, {0, 1, false}, {2, 3, false},
                 // The test reads the leaderless group like the others: its first member answers for it.
                 {1, 1, true}};
    for (const auto& row : leads)
        EXPECT_EQ(m_kUser.IsGroupLeaderForPlayer(m_vPlayers[row.m_uLeader], m_vPlayers[row.m_uPlayer]), row.m_bLeads)
            << row.m_uLeader << " " << row.m_uPlayer;

    // A stronger drive of the first leader makes the second one's group merge into his: the second becomes a
    // co-leader, since his leading is above the threshold.
    m_vPlayers[1].SetLeadershipDrive(0.5f);
    m_kUser.UpdateInfluenceWeights();
    m_kUser.UpdateLeadershipGroups();
    ASSERT_EQ(Dynamics().m_vGroups.size(), 2u);
    EXPECT_EQ(Dynamics().m_vGroups[0][1], m_vPlayers[1].GetRecord());
    EXPECT_EQ(Dynamics().m_vLeaderCounts, (std::vector<u32>{2, 0}));
    EXPECT_TRUE(Dynamics().m_vGroups[1].empty());
    EXPECT_FLOAT_EQ(Dynamics().m_fCohesion, 1.0f);
    // An empty leaderless group is normal and is passed over without a word.
    EXPECT_FALSE(m_kUser.IsGroupLeaderForPlayer(m_vPlayers[3], m_vPlayers[3]));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, sequence, "Leadership group"), 0u);
}

TEST_F(UserSquadDynamicsTest, AnEmptyLeaderGroupIsLogged)
{
    ZrUserSquadDataVolatile* dynamics = m_kUser.GetVolatile();
    dynamics->SetLists({{}, {m_vPlayers[2].GetRecord(), m_vPlayers[3].GetRecord()}, {}}, {1, 1, 0});
    EXPECT_TRUE(m_kUser.IsGroupLeaderForPlayer(m_vPlayers[2], m_vPlayers[3]));
    EXPECT_EQ(Errors("User Data Leadership group 0 is empty"), 1u);
    EXPECT_EQ(Errors("User Data Leadership group 2 is empty"), 0u);
}

TEST_F(UserSquadDynamicsTest, DriftBringsGroupMembersTogetherAndGroupsApart)
{
    SetFriendships(0.5f);
    const std::vector<u32> r = {m_vPlayers[0].GetRecord(), m_vPlayers[1].GetRecord(), m_vPlayers[2].GetRecord(),
                                m_vPlayers[3].GetRecord(), m_vPlayers[4].GetRecord()};
    m_kUser.GetVolatile()->SetLists({{r[0], r[1]}, {r[2], r[3], r[4]}}, {1, 0});
    m_vPlayers[0].SetSociability(1.0f);
    m_vPlayers[2].SetSociability(-1.0f);
    m_kUser.DriftFriendships();
    const struct
    {
        u32 m_uA;
        u32 m_uB;
        f32 m_fFriendship;
    } cases[] = {
        {0, 1, 0.5f + 0.001f * 1.25f}, // inside, s = 0.5
        {2, 3, 0.5f + 0.001f * 0.75f}, // inside, s = -0.5
        {3, 4, 0.5f + 0.001f},
        {0, 2, 0.5f - 0.001f},         // across, s = 0
        {1, 4, 0.5f - 0.001f},
        {0, 3, 0.5f - 0.001f * 0.75f}, // across, s = 0.5
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(m_kUser.GetFriendship(m_vPlayers[c.m_uA], m_vPlayers[c.m_uB]), c.m_fFriendship) << c.m_uA << c.m_uB;
        EXPECT_FLOAT_EQ(m_kUser.GetFriendship(m_vPlayers[c.m_uB], m_vPlayers[c.m_uA]), c.m_fFriendship) << c.m_uA << c.m_uB;
    }
}

TEST_F(UserSquadDynamicsTest, SocialPullsLeanTowardsLeadersAndFriends)
{
    SetFriendships(0.0f);
    m_vPlayers[0].SetLeading(1.0f);
    m_vPlayers[0].SetPersonalityPoint(ZrVec2(1.0f, -0.5f));
    ZrRelationData::FindOrCreate(m_vPlayers[1].GetRecord(), m_vPlayers[2].GetRecord()).SetFriendship(1.0f);
    m_vPlayers[2].SetPersonalityPoint(ZrVec2(0.0f, 1.0f));
    m_kUser.UpdateSocialPulls();
    // Player 1 is pulled by the leader (w = 0.5 l + 2 l f = 0.5 with l = 1, f = 0) and his friend (w = 0.5 f).
    const ZrVec2 pull = m_vPlayers[1].GetState()->m_vSocialPull;
    EXPECT_FLOAT_EQ(pull.m_fX, (1.0f * 0.5f) / 5.0f);
    EXPECT_FLOAT_EQ(pull.m_fY, (-0.5f * 0.5f + 1.0f * 0.5f) / 5.0f);
    // Nobody leads the leader.
    EXPECT_FLOAT_EQ(m_vPlayers[0].GetState()->m_vSocialPull.m_fX, 0.0f);
    EXPECT_FLOAT_EQ(ZrUserSquadData::UpdateLeadWeight(m_vPlayers[0], m_vPlayers[3]), 0.5f);

    const bool saved = g_bSimulationSetPlayerPersonalityAngleToValueNew;
    g_bSimulationSetPlayerPersonalityAngleToValueNew = true;
    m_kUser.UpdateSocialPulls();
    g_bSimulationSetPlayerPersonalityAngleToValueNew = saved;
    EXPECT_FLOAT_EQ(m_vPlayers[1].GetState()->m_vSocialPull.m_fY, g_fSimulationSetPlayerPersonalityAngleToValue);
}

TEST_F(UserSquadDynamicsTest, ScriptFormsRefuseNullPlayersAndBadRates)
{
    SetFriendships(0.3f);
    const ZrUserPlayerData none;
    const u32 relations = Rows(m_pData->GetRelationsTable());
    m_kUser.ScriptUpdateFriendship(none, m_vPlayers[0], false, 0.5f);
    EXPECT_EQ(m_kUser.ScriptGetFriendship(m_vPlayers[0], none), 0.0f);
    EXPECT_FALSE(m_kUser.ScriptIsGroupLeaderForPlayer(none, m_vPlayers[0]));
    EXPECT_EQ(Rows(m_pData->GetRelationsTable()), relations);
    EXPECT_EQ(Errors("a null player"), 3u);
    EXPECT_FLOAT_EQ(m_kUser.ScriptGetFriendship(m_vPlayers[0], m_vPlayers[1]), 0.3f);

    for (f32 rate : {std::numeric_limits<f32>::quiet_NaN(), -0.1f, 1.5f}) {
        m_kUser.ScriptUpdateTeamDynamics(rate);
        for (const ZrUserPlayerData& player : m_vPlayers)
            EXPECT_EQ(ZrUserPlayersDataTable::GetLeading(player.GetRecord()), 0.0f) << rate;
    }
    EXPECT_EQ(Errors("is not in [0, 1]"), 3u);
    m_kUser.ScriptUpdateTeamDynamics(0.5f);
    EXPECT_FLOAT_EQ(ZrUserPlayersDataTable::GetLeading(m_vPlayers[0].GetRecord()), 0.25f);
}

TEST_F(UserSquadDynamicsTest, AJoiningPlayerGetsAModuleLinkedBothWays)
{
    ZrNeuralNetRecurrent* network = m_kUser.GetVolatile()->GetNetwork();
    m_kUser.AddInfluenceNode();
    ASSERT_EQ(network->GetModuleCount(), 6u);
    for (u32 i = 0; i < 6; ++i) {
        EXPECT_NE(network->FindLink(5, i), nullptr) << i;
        EXPECT_NE(network->FindLink(i, 5), nullptr) << i;
    }
}
