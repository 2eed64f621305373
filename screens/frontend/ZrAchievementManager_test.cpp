// ZrAchievementManager tests: the definitions (one entry for a condition with both pairs, a repeated Id, the negate
// character, broken entries), the check timer after a statistic change, awards set on the in-process store once its
// statistics arrived, an achievement the store already holds leaving at the first check, and no awards without
// online services.
#include "screens/frontend/ZrAchievementManager.h"

#include "app/ZrLevel.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrDate.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrSocialManager.h"
#include "io/ZrSocialTestSupport.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A1 has both pairs and keeps the statistic; A2 is negated; A1 again is not added; A3 has neither pair, A4 no
// condition, A5 a value that is no integer, and an Id over 128 characters is refused.
const char ACHIEVEMENT_DEFINITIONS[] = R"(<GameplaySpecs>
  <Achievement Id="A1"><Condition Stat="ZR_STAT_SCORED_GOALS" Operator="GE" Value="3" Function="Never" Progress="Never"/></Achievement>
  <Achievement Id="A2"><Condition Function="!HasScored" Progress="Scored" Value="0"/></Achievement>
  <Achievement Id="A1"><Condition Stat="OTHER" Operator="GE" Value="1"/></Achievement>
  <Achievement Id="A3"><Condition Value="1"/></Achievement>
  <Achievement Id="A4"/>
  <Achievement Id="A5"><Condition Stat="X" Operator="GE" Value="many"/></Achievement>
  <Achievement Id="A6"><Condition Stat="ZR_STAT_SCORED_GOALS" Operator="GE" Value="100"/></Achievement>
  <Achievement Id="AN_ID_LONGER_THAN_ONE_HUNDRED_AND_TWENTY_EIGHT_CHARACTERS_IS_REFUSED_AN_ID_LONGER_THAN_ONE_HUNDRED_AND_TWENTY_EIGHT_CHARACTERS_IS_REFUSED"><Condition Stat="X" Operator="GE" Value="1"/></Achievement>
</GameplaySpecs>)";

const char ACHIEVEMENT_SCRIPT[] =
    "function HasScored(tracker, value) return tracker:GetStat('ZR_STAT_SCORED_GOALS') > 0 end\n"
    "function Scored(tracker, value) return tracker:GetStat('ZR_STAT_SCORED_GOALS') end\n"
    "function Never(tracker, value) return false end\n";

class ZrAchievementManagerTest : public ZrSocialFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrSocialFixture::SetUp();
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
        WriteFile(Work() / "Scripts" / "Gameplay" / "AchievementFunctions.lua", ACHIEVEMENT_SCRIPT);
        WriteFile(Work() / "Scripts" / "Achievements" / "Achievements.xml", ACHIEVEMENT_DEFINITIONS);
        m_kLevel = new ZrLevel();
        m_kTracker = new ZrStatisticsTracker();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kTracker.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        m_kManager = nullptr;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
        ZrSocialFixture::TearDown();
    }
    void Attach()
    {
        m_kManager = new ZrAchievementManager();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kManager.Get()));
    }
    const ZrAchievementManager::Achievement* Find(const char* id) const
    {
        for (u32 i = 0; i < m_kManager->GetAchievementCount(); ++i)
            if (m_kManager->GetAchievement(i).m_kChallenge.m_strTopic == ZrString8(id))
                return &m_kManager->GetAchievement(i);
        return nullptr;
    }
    bool StoreHolds(const char* id)
    {
        bool achieved = false;
        ZrDate unlocked;
        return m_kUser->GetAchievement(id, &achieved, &unlocked) && achieved;
    }
    void Goals(i32 goals)
    {
        m_kTracker->EditStat(ZrString8("ZR_STAT_SCORED_GOALS"), f32(goals - m_kTracker->GetStat(ZrString8("ZR_STAT_SCORED_GOALS"))));
    }

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrStatisticsTracker> m_kTracker;
    ZrRefPtr<ZrAchievementManager> m_kManager;
    bool m_bOwnEvents = false;
};
} // namespace

TEST_F(ZrAchievementManagerTest, DefinitionsKeepTheStatisticOfBothPairsTheFirstIdAndTheNameWithoutTheNegation)
{
    Attach();
    ASSERT_EQ(m_kManager->GetAchievementCount(), 3u);
    const ZrAchievementManager::Achievement* a1 = Find("A1");
    const ZrAchievementManager::Achievement* a2 = Find("A2");
    ASSERT_TRUE(a1 && a2 && Find("A6"));
    EXPECT_EQ(a1->m_kChallenge.m_strStat, ZrString8("ZR_STAT_SCORED_GOALS"));
    EXPECT_TRUE(a1->m_kChallenge.m_strFunctionCondition.IsEmpty());
    EXPECT_EQ(a1->m_kChallenge.m_iValue, 3);
    EXPECT_EQ(a2->m_kChallenge.m_strFunctionCondition, ZrString8("HasScored"));
    EXPECT_TRUE(a2->m_kChallenge.m_bNegateReturn);
    EXPECT_TRUE(a1->m_bEvaluable && a2->m_bEvaluable);
    EXPECT_TRUE(m_kManager->IsSubscribed());
    // Negated: true while nothing is scored.
    EXPECT_TRUE(a2->m_kChallenge.IsConditionMet());
    Goals(1);
    EXPECT_FALSE(a2->m_kChallenge.IsConditionMet());
}

TEST_F(ZrAchievementManagerTest, AStatisticChangeBringsTheNextCheckWithinFiveSeconds)
{
    Attach();
    EXPECT_FLOAT_EQ(m_kManager->GetCheckTimer(), 60.0f);
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(10.0f);
    m_kManager->Update(context);
    EXPECT_FLOAT_EQ(m_kManager->GetCheckTimer(), 50.0f);
    Goals(2);
    m_kTracker->FlushChangedStatistics();
    EXPECT_FLOAT_EQ(m_kManager->GetCheckTimer(), 5.0f);
    context.SetUpdateTimeDelta(6.0f);
    m_kManager->Update(context);
    EXPECT_FLOAT_EQ(m_kManager->GetCheckTimer(), 60.0f);
}

TEST_F(ZrAchievementManagerTest, SatisfiedAchievementsAreSetOnTheStoreOnceItsStatisticsArrived)
{
    ASSERT_NE(CreateWithStore(), nullptr);
    Attach();
    ASSERT_EQ(m_kManager->GetWatcherCount(), 1u);
    // The statistics are asked for; nothing is awarded before they arrive.
    EXPECT_NE(m_kManager->GetWatcher(0).m_uState, u32(ZrAchievementManager::WATCHER_READY));
    Goals(5);
    m_kManager->Check();
    EXPECT_FALSE(Find("A1")->m_bAwarded);
    Pump();
    ASSERT_EQ(m_kManager->GetWatcher(0).m_uState, u32(ZrAchievementManager::WATCHER_READY));

    // A1 (5 goals of 3) is set; A2 (negated, goals scored) and A6 (100) are not.
    m_kManager->Check();
    EXPECT_TRUE(Find("A1")->m_bAwarded);
    EXPECT_FALSE(Find("A2")->m_bAwarded);
    EXPECT_FALSE(Find("A6")->m_bAwarded);
    EXPECT_TRUE(StoreHolds("A1"));
    EXPECT_FALSE(StoreHolds("A6"));
    // Storing waits for the store's answer, then the watcher is ready again and A1 leaves the list.
    EXPECT_EQ(m_kManager->GetWatcher(0).m_uState, u32(ZrAchievementManager::WATCHER_WAITING));
    Pump();
    EXPECT_EQ(m_kManager->GetWatcher(0).m_uState, u32(ZrAchievementManager::WATCHER_READY));
    EXPECT_TRUE(m_kManager->IsAwarded(ZrString8("A1")));
    m_kManager->Check();
    EXPECT_EQ(Find("A1"), nullptr);
    EXPECT_EQ(m_kManager->GetAchievementCount(), 2u);
}

TEST_F(ZrAchievementManagerTest, AnAchievementTheStoreHoldsLeavesAtTheFirstCheck)
{
    ASSERT_NE(CreateWithStore(), nullptr);
    ASSERT_TRUE(ReceiveStats());
    ASSERT_TRUE(m_kUser->SetAchievement("A6", true));
    Attach();
    // The statistics are known already: the watcher is ready at once.
    ASSERT_EQ(m_kManager->GetWatcher(0).m_uState, u32(ZrAchievementManager::WATCHER_READY));
    ASSERT_NE(Find("A6"), nullptr);
    m_kManager->Check();
    EXPECT_EQ(Find("A6"), nullptr);
    EXPECT_NE(Find("A2"), nullptr);
    // The end of a day checks at once.
    Goals(0);
    ZrEventsManager::Instance()->PostMessage(ZrEventMessage(&g_kEventGameEndOfPlaygroundDay, nullptr));
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ASSERT_NE(Find("A2"), nullptr);
    EXPECT_TRUE(Find("A2")->m_bAwarded);
    EXPECT_TRUE(StoreHolds("A2"));
}

TEST_F(ZrAchievementManagerTest, WithoutOnlineServicesNothingIsAwarded)
{
    // No instance of the online services: a source without providers holds nothing, so nothing leaves the list.
    Attach();
    EXPECT_EQ(m_kManager->GetWatcherCount(), 0u);
    Goals(5);
    m_kManager->Check();
    EXPECT_FALSE(m_kManager->IsAwarded(ZrString8("A1")));
    EXPECT_EQ(m_kManager->GetAchievementCount(), 3u);
    EXPECT_FALSE(Find("A1")->m_bAwarded);
    // Without the online-services module there is no source at all.
    ZrSocialModule::Get()->ShutDown();
    ZrRefPtr<ZrAchievementManager> alone(new ZrAchievementManager());
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrRefPtr<ZrStatisticsTracker> tracker(new ZrStatisticsTracker());
    ASSERT_TRUE(level->AttachComponent(tracker.Get()));
    ASSERT_TRUE(level->AttachComponent(alone.Get()));
    EXPECT_FALSE(alone->IsAwarded(ZrString8("A1")));
    tracker->EditStat(ZrString8("ZR_STAT_SCORED_GOALS"), 5.0f);
    alone->Check();
    EXPECT_EQ(alone->GetAchievementCount(), 3u);
    u32 satisfied = 0;
    for (u32 i = 0; i < alone->GetAchievementCount(); ++i) {
        satisfied += alone->GetAchievement(i).m_bSatisfied;
        EXPECT_FALSE(alone->GetAchievement(i).m_bAwarded);
    }
    EXPECT_EQ(satisfied, 1u);
    level->DetachAllComponents(false);
    // The module still counts as running after its own ShutDown, so Start would leave it down for the tests after
    // this one: its services come back the same way they went.
    ZrSocialModule::Get()->StartUp();
    EXPECT_NE(ZrSocialManager::Instance(), nullptr);
}

// The bundled definitions over the bundled script: every achievement binds, and each function condition and
// progress it names is a function of the script.
TEST_F(ZrAchievementManagerTest, TheBundledAchievementsNameFunctionsOfTheBundledScript)
{
    const std::string source = BTV_GAMEDATA_SOURCE_DIR;
    const std::string definitions = ReadFile(source + "/Scripts/Achievements/Achievements.xml");
    ASSERT_FALSE(definitions.empty());
    WriteFile(Work() / "Scripts" / "Achievements" / "Achievements.xml", definitions);
    WriteFile(Work() / "Scripts" / "Gameplay" / "AchievementFunctions.lua",
              ReadFile(source + "/Scripts/Gameplay/AchievementFunctions.lua"));
    Attach();
    u32 expected = 0;
    for (size_t at = definitions.find("<Achievement "); at != std::string::npos;
         at = definitions.find("<Achievement ", at + 1))
        ++expected;
    ASSERT_EQ(m_kManager->GetAchievementCount(), expected);
    const char* const missing = "not a function of the challenge script";
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, missing);
    u32 scripted = 0;
    for (u32 i = 0; i < m_kManager->GetAchievementCount(); ++i) {
        const ZrAchievementManager::Achievement& achievement = m_kManager->GetAchievement(i);
        EXPECT_TRUE(achievement.m_bEvaluable) << achievement.m_kChallenge.m_strTopic.CStr();
        if (achievement.m_kChallenge.m_strFunctionCondition.IsEmpty())
            continue;
        ++scripted;
        achievement.m_kChallenge.IsConditionMet();
        achievement.m_kChallenge.GetProgress();
    }
    EXPECT_GT(scripted, 0u);
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, missing), before);
}
