// ZrMatchManager tests: the teams' information refreshed on its schedule in each period, the officials' entity files
// named by the referee kit, a missing officials' file leaving its field empty, and the kit choice kept by the manager.
#include "match/ZrMatchManager.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "data/ZrMatchSetup.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrTeamComponent.h"
#include "tests/ZrLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class MatchManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrLogger::Create();
        m_kManager = new ZrMatchManager();
        m_kMatch = new ZrMatchActivity();
        for (u32 side = 0; side < 2; ++side)
            ASSERT_TRUE(m_kMatch->AttachComponent(ZrRefPtr<ZrTeamComponent>(new ZrTeamComponent(side)).Get()));
        ZrMatchManager::MatchInstance* instance = m_kManager->GetInstance(0);
        instance->m_kActivity = m_kMatch;
        instance->m_bRunning = true;
    }
    void TearDown() override
    {
        m_kMatch->DetachAllEntities();
        m_kMatch->DetachAllComponents(false);
        m_kManager = nullptr;
        m_kMatch = nullptr;
    }

    // The minutes at which the teams refreshed over one period, each refresh performed as soon as it is flagged.
    std::vector<u32> Refreshes(u32 period, u32 from, u32 to)
    {
        std::vector<u32> minutes;
        m_kMatch->SetPeriod(period);
        for (u32 minute = from; minute <= to; ++minute) {
            // Twice within the minute: a refresh is flagged once.
            for (u32 second : {1u, 31u}) {
                m_kMatch->SetMatchClock(f32(minute * 60 + second));
                m_kManager->UpdateTeamInfo();
                ZrTeamComponent* home = m_kMatch->GetTeamComponent(0);
                const bool flagged = home->IsRefreshTeamInfoPending();
                EXPECT_EQ(m_kMatch->GetTeamComponent(1)->IsRefreshTeamInfoPending(), flagged) << minute;
                for (u32 side = 0; side < 2; ++side)
                    m_kMatch->GetTeamComponent(side)->RefreshTeamInfo();
                if (flagged)
                    minutes.push_back(minute);
            }
        }
        return minutes;
    }

    ZrRefPtr<ZrMatchManager> m_kManager;
    ZrRefPtr<ZrMatchActivity> m_kMatch;
};

std::string Text(const ZrPath& path)
{
    return ZrToUtf8(path).CStr();
}
} // namespace

TEST_F(MatchManagerTest, TheTeamsInformationIsRefreshedEveryFiveMinutesThenEveryThreeFromMinute39)
{
    const std::vector<u32> first = Refreshes(0, 0, 45);
    EXPECT_EQ(first, (std::vector<u32>{5, 10, 15, 20, 25, 30, 35, 39, 42, 45}));
    // The second half goes on from the last refresh, every 3 minutes once past minute 80.
    const std::vector<u32> second = Refreshes(1, 46, 90);
    EXPECT_EQ(second, (std::vector<u32>{50, 55, 60, 65, 70, 75, 80, 83, 86, 89}));
}

TEST_F(MatchManagerTest, TheIntervalOfEachPeriodFollowsItsSettings)
{
    struct Row
    {
        u32 m_uPeriod;
        u32 m_uMinute;
        u32 m_uInterval;
    };
    const Row rows[] = {{0, 38, 5},  {0, 39, 3},  {1, 80, 5},  {1, 81, 3},  {2, 98, 5},
                        {2, 99, 2},  {3, 114, 5}, {3, 115, 1}, {4, 50, 0},  {7, 0, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(ZrMatchManager::GetTeamInfoInterval(row.m_uPeriod, row.m_uMinute), row.m_uInterval)
            << row.m_uPeriod << " " << row.m_uMinute;
}

TEST_F(MatchManagerTest, AMatchActivityRunningWithoutItsInstanceIsLoggedAndNotRefreshed)
{
    m_kManager->GetInstance(0)->m_bRunning = false;
    m_kMatch->SetMatchRunning(true);
    m_kMatch->SetMatchClock(600.0f);
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, "Match activity running without match instance running");
    m_kManager->UpdateTeamInfo();
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, "Match activity running without match instance running") - before, 1u);
    EXPECT_FALSE(m_kMatch->GetTeamComponent(0)->IsRefreshTeamInfoPending());
    // Once the match is over the teams are still kept up to date.
    m_kMatch->SetMatchState(42);
    m_kMatch->SetMatchState(ZrMatchActivity::STATE_MATCH_OVER);
    m_kManager->UpdateTeamInfo();
    EXPECT_TRUE(m_kMatch->GetTeamComponent(0)->IsRefreshTeamInfoPending());
}

TEST_F(MatchManagerTest, TheOfficialsFilesFollowTheRefereeKitAndAMissingFileLeavesItsFieldEmpty)
{
    EXPECT_EQ(Text(ZrMatchManager::GetRefereeKitPath(3)), "Character\\Man\\Common\\Common\\XML\\Referee\\Referee_Kit3.xml");
    EXPECT_EQ(Text(ZrMatchManager::GetAssistantKitPath(0, 3)),
              "Character\\Man\\Common\\Common\\XML\\Referee\\Assistant0_Kit3.xml");
    EXPECT_EQ(Text(ZrMatchManager::GetAssistantKitPath(1, 3)),
              "Character\\Man\\Common\\Common\\XML\\Referee\\Assistant1_Kit3.xml");
    // No data folder holds the files here: each load is reported and the instance keeps no official.
    m_kManager->CreateOfficials(0);
    EXPECT_EQ(m_kManager->GetReferee(0), nullptr);
    EXPECT_EQ(m_kManager->GetAssistant(0, 0), nullptr);
    EXPECT_EQ(m_kManager->GetAssistant(0, 1), nullptr);
    EXPECT_EQ(m_kManager->GetFourthOfficial(0), nullptr);
    EXPECT_EQ(m_kMatch->GetReferee(), nullptr);
}

TEST_F(MatchManagerTest, TwoSquadsWithoutKitsKeepTheDefaultChoice)
{
    // Squads without rows read as all-black kits: nothing qualifies and the default stays.
    ZrRefPtr<ZrMatchSetup> setup(new ZrMatchSetup());
    EXPECT_FALSE(m_kManager->ResolveKitClash(*setup));
    const ZrMatchKitClash::Choice& choice = m_kManager->GetKitChoice();
    EXPECT_EQ(choice.m_auKit[0], 0u);
    EXPECT_EQ(choice.m_auKit[1], 1u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[0], 0u);
    EXPECT_EQ(choice.m_auGoalkeeperKit[1], 1u);
    EXPECT_LT(choice.m_uRefereeKit, ZrMatchKitClash::REFEREE_KIT_COUNT);
}
