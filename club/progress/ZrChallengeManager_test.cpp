// ZrChallengeManager tests: the definitions over a restored state, evaluation without and with awarding (the
// upgrade branch credited, the first-level statistic, the congratulation pages), the countdown after statistic
// changes, and the saved stream of class versions 1 and 2.
#include "club/progress/ZrChallengeManager.h"

#include "app/ZrLevel.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestRttiStream.h"

#include <gtest/gtest.h>

namespace
{
// Goals: a statistic challenge, a negated script challenge, then one more statistic challenge. Two more elements:
// a second goals element that adds only its new topic, and a broken branch whose value does not parse.
const char CHALLENGE_DEFINITIONS[] = R"(<GameplaySpecs>
  <ChallengeBranch Topic="Goals" Upgrade="GOALS_UPGRADE_BRANCH">
    <Challenge Topic="G1" Description="d" Award="First goals"><Condition Stat="ZR_STAT_SCORED_GOALS" Operator="GE" Value="5"/></Challenge>
    <Challenge Topic="G2" Description="d" Award="No goals yet"><Condition Function="!HasScored" Progress="Scored" Value="0x64"/></Challenge>
    <Challenge Topic="G3" Description="d" Award="Many goals"><Condition Stat="ZR_STAT_SCORED_GOALS" Operator="ge" Value="50"/></Challenge>
  </ChallengeBranch>
  <ChallengeBranch Topic="Goals" Upgrade="GOALS_UPGRADE_BRANCH">
    <Challenge Topic="G1" Description="d" Award="a"><Condition Stat="X" Operator="GE" Value="1"/></Challenge>
    <Challenge Topic="G2" Description="d" Award="a"><Condition Stat="X" Operator="GE" Value="1"/></Challenge>
    <Challenge Topic="G3" Description="d" Award="a"><Condition Stat="X" Operator="GE" Value="1"/></Challenge>
    <Challenge Topic="G4" Description="d" Award="Four"><Condition Stat="ZR_STAT_SCORED_GOALS" Operator="GE" Value="99"/></Challenge>
  </ChallengeBranch>
  <ChallengeBranch Topic="Broken" Upgrade="NO_SUCH_BRANCH">
    <Challenge Topic="B1" Description="d" Award="a"><Condition Stat="X" Operator="GE" Value="1"/></Challenge>
    <Challenge Topic="B2" Description="d" Award="a"><Condition Stat="X" Operator="GE" Value="4294967296"/></Challenge>
    <Challenge Topic="B3" Description="d" Award="a"><Condition Stat="X" Operator="GE" Value="1"/></Challenge>
  </ChallengeBranch>
</GameplaySpecs>)";

const char MANAGER_SCRIPT[] = "function HasScored(tracker, value) return tracker:GetStat('ZR_STAT_SCORED_GOALS') > 0 end\n"
                      "function Scored(tracker, value) return tracker:GetStat('ZR_STAT_SCORED_GOALS') end\n";

class ChallengeManagerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
        WriteFile(Work() / "Scripts" / "Gameplay" / "ChallengeFunctions.lua", MANAGER_SCRIPT);
        WriteFile(Work() / "Scripts" / "Challenges" / "Challenges.xml", CHALLENGE_DEFINITIONS);
        m_kLevel = new ZrLevel();
        m_kTracker = new ZrStatisticsTracker();
        m_kUpgrades = new ZrEnvironmentUpgradeManager();
        m_kGui = new ZrPlaygroundGuiManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kTracker.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kUpgrades.Get()));
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kGui.Get()));
        m_kManager = new ZrChallengeManager();
        m_uMark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }
    void SetGoals(i32 goals) { m_kTracker->EditStat(ZrString8("ZR_STAT_SCORED_GOALS"), f32(goals - Stat("ZR_STAT_SCORED_GOALS"))); }
    i32 Stat(const char* key) const { return m_kTracker->GetStat(ZrString8(key)); }
    const ZrChallengeManager::ZrChallengeBranch& Goals() const { return m_kManager->m_kChallengeBranches[0]; }
    // A new manager over the state a save kept (the level loaded again).
    void Reload(u32 version = ZrChallengeManager::CLASS_VERSION)
    {
        auto* type = ZrChallengeManager::GetStaticRtti();
        type->m_uReserved = version;
        const std::vector<u8> bytes = ZrTestSaveBinary(type, m_kManager.Get());
        type->m_uReserved = ZrChallengeManager::CLASS_VERSION;
        ZrRttiGenericType* loadedType = nullptr;
        void* root = ZrTestLoadBinary(bytes, &loadedType);
        ASSERT_EQ(loadedType, static_cast<ZrRttiGenericType*>(type));
        ASSERT_NE(root, nullptr);
        ASSERT_TRUE(m_kLevel->DetachComponent(m_kManager.Get()));
        m_kManager = static_cast<ZrChallengeManager*>(root);
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrStatisticsTracker> m_kTracker;
    ZrRefPtr<ZrEnvironmentUpgradeManager> m_kUpgrades;
    ZrRefPtr<ZrPlaygroundGuiManager> m_kGui;
    ZrRefPtr<ZrChallengeManager> m_kManager;
    u32 m_uMark = 0;
    bool m_bOwnEvents = false;
};
} // namespace

TEST_F(ChallengeManagerTest, TheDefinitionsBuildTheBranchesInOrder)
{
    ASSERT_EQ(m_kManager->m_kChallengeBranches.size(), 2u);
    const auto& goals = Goals();
    EXPECT_EQ(goals.m_kUpgrade, u32(GOALS_UPGRADE_BRANCH));
    ASSERT_EQ(goals.m_kChallenges.size(), 4u);
    EXPECT_EQ(goals.m_kChallenges[3].m_kId, ZrLabel8("G4"));
    // The negation marker is taken out of the name; the value reads with its radix.
    EXPECT_TRUE(goals.m_kChallenges[1].m_bNegateReturn);
    EXPECT_EQ(goals.m_kChallenges[1].m_strFunctionCondition, ZrString8("HasScored"));
    EXPECT_EQ(goals.m_kChallenges[1].m_iValue, 100);
    // The broken branch keeps the challenge read before the failure, under INVALID_BRANCH.
    const auto& broken = m_kManager->m_kChallengeBranches[1];
    EXPECT_EQ(broken.m_kUpgrade, u32(INVALID_BRANCH));
    EXPECT_EQ(broken.m_kChallenges.size(), 1u);
    EXPECT_EQ(m_kManager->GetChallenge(GOALS_UPGRADE_BRANCH, 2)->m_kId, ZrLabel8("G3"));
    EXPECT_EQ(m_kManager->GetChallenge(GOALS_UPGRADE_BRANCH, 4), nullptr);
    EXPECT_EQ(m_kManager->GetChallenge(TUTORIAL_BRANCH, 0), nullptr);
}

TEST_F(ChallengeManagerTest, AChallengeMetDuringTheDayIsAwardedAtTheNextAwardingEvaluation)
{
    SetGoals(5);
    m_kManager->OnEndOfPlaygroundDay();
    EXPECT_TRUE(Goals().m_kChallenges[0].m_bCompleted);
    EXPECT_FALSE(Goals().m_kChallenges[0].m_bAwarded);
    EXPECT_EQ(m_kManager->GetAwardedChallenges(), 0u);

    m_kManager->Evaluate(true);
    EXPECT_TRUE(Goals().m_kChallenges[0].m_bAwarded);
    EXPECT_EQ(Goals().m_uCurrent, 1u);
    EXPECT_EQ(m_kManager->GetAwardedChallenges(), 1u);
    EXPECT_EQ(Stat("ZR_STAT_1ST_LEVEL_CHALLENGES"), 1);
    EXPECT_EQ(m_kManager->GetCongratulationPages(), (std::vector<ZrString8>{ZrString8("First goals")}));
    // The goals branch of the grounds got the score of its next level (none is defined here: nothing rises).
    EXPECT_EQ(m_kUpgrades->m_uCurrentLevel[GOALS_UPGRADE_BRANCH], 0u);
    // The negated script challenge is not met with goals scored.
    m_kManager->Evaluate(true);
    EXPECT_FALSE(Goals().m_kChallenges[1].m_bCompleted);
    EXPECT_EQ(m_kManager->GetAwardedChallenges(), 1u);
    SetGoals(0);
    m_kManager->Evaluate(true);
    EXPECT_TRUE(Goals().m_kChallenges[1].m_bAwarded);
    EXPECT_EQ(Goals().m_uCurrent, 2u);
    EXPECT_EQ(Stat("ZR_STAT_1ST_LEVEL_CHALLENGES"), 1);
}

TEST_F(ChallengeManagerTest, AStatisticChangeBringsTheNextEvaluationCloser)
{
    EXPECT_FLOAT_EQ(m_kManager->GetCheckCountdown(), 120.0f);
    m_kManager->OnStatisticsChanged();
    EXPECT_FLOAT_EQ(m_kManager->GetCheckCountdown(), 10.0f);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(5.0f);
    m_kManager->Update(context);
    m_kManager->OnStatisticsChanged();
    EXPECT_FLOAT_EQ(m_kManager->GetCheckCountdown(), 5.0f);
    context.SetUpdateTimeDelta(6.0f);
    m_kManager->Update(context);
    EXPECT_FLOAT_EQ(m_kManager->GetCheckCountdown(), 120.0f);
}

TEST_F(ChallengeManagerTest, AwardedChallengesSurviveASaveOfEitherClassVersion)
{
    SetGoals(5);
    m_kManager->Evaluate(true);
    ASSERT_EQ(m_kManager->GetAwardedChallenges(), 1u);
    for (u32 version : {2u, 1u}) {
        Reload(version);
        EXPECT_EQ(m_kManager->GetAwardedChallenges(), 1u) << version;
        ASSERT_EQ(Goals().m_kChallenges.size(), 4u) << version;
        EXPECT_TRUE(Goals().m_kChallenges[0].m_bAwarded) << version;
        EXPECT_FALSE(Goals().m_kChallenges[1].m_bAwarded) << version;
        EXPECT_EQ(Goals().m_uCurrent, 1u) << version;
    }
    // The restored challenge is not awarded twice.
    m_kManager->Evaluate(true);
    EXPECT_EQ(Stat("ZR_STAT_1ST_LEVEL_CHALLENGES"), 1);
    EXPECT_EQ(m_kManager->GetAwardedChallenges(), 1u);
}
