// ZrChallenge tests: the operators' table on a statistic, the script kind with its negation, challenges that cannot
// be checked, the binding that copies do not carry, and the refusal of functions the script does not define.
#include "club/progress/ZrChallenge.h"

#include "app/ZrLevel.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrScriptCacheManager.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
const char CHALLENGE_SCRIPT[] = "function HasScored(tracker, value) return tracker:GetStat('ZR_STAT_SCORED_GOALS') >= value end\n"
                      "function Scored(tracker, value) return tracker:GetStat('ZR_STAT_SCORED_GOALS') end\n";

class ChallengeTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrTempFolderFixture::SetUp();
        if (ZrScriptCacheManager::Instance())
            ZrScriptCacheManager::Instance()->FlushCache();
        m_bOwnEvents = ZrEventsManager::Instance() == nullptr;
        ZrEventsManager::Create();
        WriteFile(Work() / "Scripts" / "Gameplay" / "ChallengeFunctions.lua", CHALLENGE_SCRIPT);
        m_kLevel = new ZrLevel();
        m_kTracker = new ZrStatisticsTracker();
        ASSERT_TRUE(m_kLevel->AttachComponent(m_kTracker.Get()));
    }
    void TearDown() override
    {
        m_kLevel->DetachAllComponents(false);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnEvents)
            ZrEventsManager::Destroy();
        ZrTempFolderFixture::TearDown();
    }
    void SetGoals(f32 goals)
    {
        m_kTracker->EditStat(ZrString8("ZR_STAT_SCORED_GOALS"), goals - f32(Goals()));
    }
    i32 Goals() const { return m_kTracker->GetStat(ZrString8("ZR_STAT_SCORED_GOALS")); }
    static ZrChallenge Stat(const char* op, i32 value)
    {
        return ZrChallenge(ZrString8("Goals"), ZrString8("d"), ZrString8("a"), ZrString8(), ZrString8("ZR_STAT_SCORED_GOALS"),
                           ZrString8(op), value);
    }
    static ZrChallenge Script(bool negate, const char* condition)
    {
        return ZrChallenge(negate, 3, ZrString8("Scorer"), ZrString8("d"), ZrString8("a"), ZrString8(),
                           ZrString8(condition), ZrString8("Scored"));
    }
    const ZrPath m_kScriptPath = ZrPath(u"ChallengeFunctions.lua");

    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrStatisticsTracker> m_kTracker;
    bool m_bOwnEvents = false;
};
} // namespace

TEST_F(ChallengeTest, AStatisticIsComparedByItsOperatorInAnyCase)
{
    const struct
    {
        const char* m_pOperator;
        i32 m_iValue;
        f32 m_fGoals;
        bool m_bMet;
    } cases[] = {
        {"GE", 50, 49.0f, false}, {"GE", 50, 50.0f, true},  {"ge", 50, 50.0f, true},   {"GE", 10, 9.9f, false},
        {"GT", 50, 50.0f, false}, {"LT", 50, 49.0f, true},  {"le", 49, 49.0f, true},   {"NE", 49, 49.0f, false},
        {"EQ", 49, 49.0f, true},  {"??", 49, 50.0f, false}, {"eq", 49, 49.0f, true},
    };
    for (const auto& c : cases) {
        SetGoals(c.m_fGoals);
        ZrChallenge challenge = Stat(c.m_pOperator, c.m_iValue);
        challenge.Bind(m_kTracker.Get(), m_kScriptPath);
        EXPECT_EQ(challenge.IsConditionMet(), c.m_bMet) << c.m_pOperator << " " << c.m_iValue << " " << c.m_fGoals;
        EXPECT_EQ(challenge.GetProgress(), Goals());
        EXPECT_FALSE(challenge.m_bCompleted);
    }
    EXPECT_EQ(Stat("GE", 1).m_kId, ZrLabel8("Goals"));
}

TEST_F(ChallengeTest, AScriptChallengeAsksItsFunctionsAndTheNegationInverts)
{
    SetGoals(2.0f);
    ZrChallenge plain = Script(false, "HasScored");
    ZrChallenge negated = Script(true, "HasScored");
    plain.Bind(m_kTracker.Get(), m_kScriptPath);
    negated.Bind(m_kTracker.Get(), m_kScriptPath);
    EXPECT_FALSE(plain.IsConditionMet());
    EXPECT_TRUE(negated.IsConditionMet());
    EXPECT_EQ(plain.GetProgress(), 2);
    SetGoals(3.0f);
    EXPECT_TRUE(plain.IsConditionMet());
    EXPECT_FALSE(negated.IsConditionMet());

    // A library function is not a function of the challenge script: refused, condition false, progress 0.
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrChallenge library = ZrChallenge(false, 3, ZrString8("Os"), ZrString8(), ZrString8(), ZrString8(),
                                      ZrString8("dofile"), ZrString8("print"));
    library.Bind(m_kTracker.Get(), m_kScriptPath);
    EXPECT_FALSE(library.IsConditionMet());
    EXPECT_EQ(library.GetProgress(), 0);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Function Name: dofile"), 1u);
}

TEST_F(ChallengeTest, AChallengeThatCannotBeCheckedIsCompletedAtOnce)
{
    ZrChallenge noTracker = Stat("GE", 1);
    noTracker.Bind(nullptr, m_kScriptPath);
    EXPECT_TRUE(noTracker.m_bCompleted);
    ZrChallenge noScript = Script(false, "HasScored");
    noScript.Bind(m_kTracker.Get(), ZrPath(u"Absent.lua"));
    EXPECT_TRUE(noScript.m_bCompleted);
    // Completed challenges are not bound again and keep the default progress.
    ZrChallenge done = Stat("GE", 1);
    done.m_bCompleted = true;
    SetGoals(5.0f);
    done.Bind(m_kTracker.Get(), m_kScriptPath);
    EXPECT_EQ(done.GetProgress(), 0);
    EXPECT_TRUE(done.IsConditionMet());
}

TEST_F(ChallengeTest, ACopyIsUnboundAndAnAssignmentKeepsTheBinding)
{
    SetGoals(1.0f);
    ZrChallenge bound = Stat("GE", 5);
    bound.Bind(m_kTracker.Get(), m_kScriptPath);
    ASSERT_FALSE(bound.IsConditionMet());
    const ZrChallenge copy(bound);
    EXPECT_TRUE(copy.IsConditionMet());
    EXPECT_EQ(copy.GetProgress(), 0);
    EXPECT_TRUE(copy == bound);
    ZrChallenge assigned;
    assigned = bound;
    EXPECT_FALSE(assigned.IsConditionMet());
    EXPECT_EQ(assigned.GetProgress(), 1);
}
