// Training drop groups tests: the one unlimited group of a role nobody knows, acceptance by assigned and eligible
// players of full and open groups, and the commit that takes a player from every group that held him.
#include "world/ZrTrainingDropGroups.h"

#include "app/ZrEntity.h"
#include "app/ZrLevel.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TrainingDropGroupsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kLevel = new ZrLevel();
        for (u32 i = 0; i < 4; ++i)
            m_aPlayers[i] = new ZrEntity();
    }
    std::vector<ZrEntity*> Candidates() const
    {
        return {m_aPlayers[2].Get(), m_aPlayers[0].Get(), m_aPlayers[3].Get()};
    }
    static std::vector<ZrEntity*> Listed(const std::list<ZrRefPtr<ZrEntity>>& list)
    {
        std::vector<ZrEntity*> out;
        for (const ZrRefPtr<ZrEntity>& entity : list)
            out.push_back(entity.Get());
        return out;
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrEntity> m_aPlayers[4];
};
} // namespace

TEST_F(TrainingDropGroupsTest, ARoleNobodyKnowsGivesOneUnlimitedGroupOfEveryCandidateInOrder)
{
    const u32 roles[] = {0u, 7u, 0xFFFFFFFFu};
    for (u32 role : roles) {
        for (ZrLevel* level : {m_kLevel.Get(), static_cast<ZrLevel*>(nullptr)}) {
            ZrTrainingDropGroups groups;
            groups.emplace_back();
            ZrTrainingDropRefusals refusals;
            BuildTrainingDropGroups(level, role, Candidates(), groups, refusals);
            ASSERT_EQ(groups.size(), 1u) << role;
            const ZrTrainingDropGroup& group = groups.front();
            EXPECT_TRUE(group.m_kAssigned.empty());
            EXPECT_EQ(Listed(group.m_kEligible), Candidates());
            EXPECT_EQ(group.m_uCapacity, ZrTrainingDropGroup::UNLIMITED);
            EXPECT_EQ(group.m_uOccupied, 0u);
            EXPECT_FALSE(group.IsFull());
            EXPECT_TRUE(refusals.empty());
            EXPECT_TRUE(TrainingDropGroupsAccept(groups, m_aPlayers[3].Get()));
            EXPECT_FALSE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get())) << "not among the candidates";
        }
    }
}

// Rows: the group's capacity and places taken, and whether an assigned and an eligible player are accepted.
TEST_F(TrainingDropGroupsTest, AFullGroupRefusesEligiblePlayersButKeepsThoseAlreadyInTheRole)
{
    struct Row
    {
        u8 m_uCapacity;
        u8 m_uOccupied;
        bool m_bEligibleAccepted;
    };
    const Row rows[] = {{2, 0, true}, {2, 1, true}, {2, 2, false}, {2, 3, false}, {0, 0, false},
                        {ZrTrainingDropGroup::UNLIMITED, 254, true}};
    for (const Row& row : rows) {
        ZrTrainingDropGroup group;
        group.m_uCapacity = row.m_uCapacity;
        group.m_uOccupied = row.m_uOccupied;
        group.m_kAssigned.emplace_back(m_aPlayers[0].Get());
        group.m_kEligible.emplace_back(m_aPlayers[1].Get());
        EXPECT_TRUE(TrainingDropGroupAccepts(group, m_aPlayers[0].Get())) << int(row.m_uCapacity);
        EXPECT_EQ(TrainingDropGroupAccepts(group, m_aPlayers[1].Get()), row.m_bEligibleAccepted)
            << int(row.m_uCapacity) << " " << int(row.m_uOccupied);
        EXPECT_FALSE(TrainingDropGroupAccepts(group, m_aPlayers[2].Get()));
    }
    // The first group that accepts answers for the list.
    ZrTrainingDropGroups groups(2);
    groups.front().m_uCapacity = 1;
    groups.front().m_uOccupied = 1;
    groups.front().m_kEligible.emplace_back(m_aPlayers[1].Get());
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get()));
    groups.back().m_kEligible.emplace_back(m_aPlayers[1].Get());
    EXPECT_TRUE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get()));
}

TEST_F(TrainingDropGroupsTest, ACommittedPlayerLeavesEveryGroupThatHeldHimEachCountingAPlace)
{
    ZrTrainingDropGroups groups(3);
    auto it = groups.begin();
    ZrTrainingDropGroup& first = *it++;
    ZrTrainingDropGroup& second = *it++;
    ZrTrainingDropGroup& third = *it;
    first.m_kEligible = {ZrRefPtr<ZrEntity>(m_aPlayers[0].Get()), ZrRefPtr<ZrEntity>(m_aPlayers[1].Get())};
    second.m_kEligible = {ZrRefPtr<ZrEntity>(m_aPlayers[1].Get())};
    second.m_uOccupied = 4;
    third.m_kEligible = {ZrRefPtr<ZrEntity>(m_aPlayers[2].Get())};
    CommitTrainingDropPlayer(groups, m_aPlayers[1].Get());
    EXPECT_EQ(Listed(first.m_kEligible), std::vector<ZrEntity*>{m_aPlayers[0].Get()});
    EXPECT_EQ(first.m_uOccupied, 1u);
    EXPECT_TRUE(second.m_kEligible.empty());
    EXPECT_EQ(second.m_uOccupied, 5u);
    EXPECT_EQ(Listed(third.m_kEligible), std::vector<ZrEntity*>{m_aPlayers[2].Get()});
    EXPECT_EQ(third.m_uOccupied, 0u);
    // Committed once: a second commit finds him nowhere.
    CommitTrainingDropPlayer(groups, m_aPlayers[1].Get());
    EXPECT_EQ(first.m_uOccupied, 1u);
    EXPECT_EQ(second.m_uOccupied, 5u);
    EXPECT_FALSE(TrainingDropGroupsAccept(groups, m_aPlayers[1].Get()));
}
