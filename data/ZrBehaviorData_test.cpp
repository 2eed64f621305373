// ZrBehaviorData tests: default ground rules, rule codes and weights, severity and its range checks; the status
// date and the transfer records.
#include "data/ZrBehaviorData.h"

#include "core/ZrMutex.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"
#include "data/ZrStatusData.h"
#include "data/ZrTransferPlayerData.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrTestProviders.h"

namespace
{
using BehaviorDataTest = ZrTestDataWorld;

ZrDate FixedGameDate()
{
    return ZrDate(2031, 5, 6);
}
} // namespace

TEST(ZrBehaviorData, RuleWeightsAndSeverity)
{
    for (auto [code, weight] : {std::pair{17u, 0.0f}, {33u, 0.0f}, {65u, 0.0f}, {18u, 1.0f / 3.0f}, {34u, 2.0f / 3.0f},
                                {72u, 1.0f}, {130u, 0.0f}}) {
        EXPECT_FLOAT_EQ(ZrBehaviorData::GetRuleWeight(ZrBehaviorData::DecodeRule(code)), weight) << code;
    }
    const struct
    {
        i32 m_iActivity, m_iType;
        f32 m_fAmount, m_fSeverity;
    } cases[] = {
        {0, 1, 1.0f, 1.0f},   {2, 4, 0.0f, 0.296f}, {1, 2, 0.5f, 0.3f}, {0, 0, 1.0f, 0.0f},
        {3, 1, 1.0f, 0.0f},   {-1, 1, 1.0f, 0.0f},  {0, 5, 1.0f, 0.0f}, {1, -2, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ZrBehaviorData::ComputeSeverity(ZrBadBehavior(c.m_iActivity, c.m_iType, c.m_fAmount)),
                    c.m_fSeverity, 1e-6f)
            << c.m_iActivity << " " << c.m_iType;
}

TEST_F(BehaviorDataTest, DefaultRulesFillTheThreeActivityRows)
{
    ZrBehaviorData rules;
    EXPECT_EQ(rules.GetRule(ZrBehaviorData::BADBEHA_TYPE_VIOLENCE), 0);
    rules.ResetRules();
    EXPECT_EQ(m_pData->GetBehaviorTable()->GetLiveRowCount(), 3u);
    const u8 expected[3][4] = {{72, 68, 68, 68}, {66, 17, 18, 34}, {72, 65, 65, 65}};
    for (i32 a = 0; a < 3; ++a)
        for (i32 k = 1; k <= 4; ++k)
            EXPECT_EQ(rules.GetRuleOf(a, k), expected[a][k - 1]) << a << " " << k;
    // The missed-session column keeps its value.
    EXPECT_EQ(ZrBehaviorDataTable::GetBadBehaTypeMiss(m_pData->GetBehaviorTable()->GetRowAt(0).m_uRecord), 0);

    rules.SetTrainingRule(40, ZrBehaviorData::BADBEHA_TYPE_NOCARE);
    EXPECT_EQ(rules.GetRule(ZrBehaviorData::BADBEHA_TYPE_NOCARE), 40);
    rules.SetRule(1, 0, 99);
    rules.SetRule(1, 5, 99);
    rules.SetRule(7, 1, 99);
    EXPECT_EQ(rules.GetRule(0), 0);
    EXPECT_EQ(rules.GetRule(5), 0);
    EXPECT_EQ(m_pData->GetBehaviorTable()->GetLiveRowCount(), 3u);
}

TEST_F(BehaviorDataTest, StatusDateIsOneRowUnderARecursiveLock)
{
    ZrDate date(1999, 1, 1);
    EXPECT_FALSE(ZrStatusData::GetCurrentDate(&date));
    EXPECT_EQ(date.GetYear(), 1999u);
    EXPECT_EQ(GetCurrentGameDate().GetYear(), 1970u);

    ZrStatusData::CreateMutex();
    ASSERT_NE(ZrStatusData::GetMutex(), nullptr);
    // The game state may hold the lock while it asks for the date.
    ZrStatusData::GetMutex()->Enter();
    ZrStatusData::SetCurrentDate(ZrDate(2030, 7, 1));
    ZrStatusData::SetCurrentDate(ZrDate(2030, 7, 2));
    ZrStatusData::GetMutex()->Leave();
    EXPECT_EQ(m_pData->GetStatusTable()->GetLiveRowCount(), 1u);
    ASSERT_TRUE(ZrStatusData::GetCurrentDate(&date));
    EXPECT_EQ(date.GetMonthDay(), 2u);
    EXPECT_EQ(GetCurrentGameDate().GetMonthDay(), 2u);

    {
        // An installed game-state provider answers the date and the season year instead of the row.
        ZrTestProviderScope providers;
        providers.m_pGame->m_kDate = FixedGameDate();
        providers.m_pGame->m_iSeasonYear = 2030;
        EXPECT_EQ(GetCurrentGameDate().GetYear(), 2031u);
        EXPECT_EQ(GetCurrentSeasonYear(), 2030);
    }
    EXPECT_EQ(GetCurrentGameDate().GetMonthDay(), 2u);
    EXPECT_EQ(GetCurrentSeasonYear(), 2030);
    ZrStatusData::DestroyMutex();
}

TEST_F(BehaviorDataTest, TransfersKeepAMissingFromSquadNull)
{
    ZrPlayerData player(AddPlayer(1));
    ZrSquadData from(m_pData->GetSquadsTable()->CreateRow().m_uRecord);
    ZrSquadData to(m_pData->GetSquadsTable()->CreateRow().m_uRecord);
    ZrTransferPlayerData moved = ZrTransferPlayerData::AddTransfer(player, &from, to, 2030);
    ZrTransferPlayerData free = ZrTransferPlayerData::AddTransfer(player, nullptr, to, 2031);
    EXPECT_EQ(ZrTransferPlayerDataTable::GetFrom(moved.GetRecord()).m_uRecord, from.GetRecord());
    EXPECT_EQ(ZrTransferPlayerDataTable::GetFrom(free.GetRecord()).m_uRecord, 0u);
    EXPECT_EQ(ZrTransferPlayerDataTable::GetYear(free.GetRecord()), 2031u);
    EXPECT_TRUE(ZrTransferPlayerData::ClearAll());
    EXPECT_EQ(m_pData->GetTransferPlayerTable()->GetLiveRowCount(), 0u);
}
