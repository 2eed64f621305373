// ZrMatchSetup tests: the set-up's start values and reset, the presence of the two sides, and the line-up entries
// a side's formation gives.
#include "data/ZrMatchSetup.h"

#include "tests/ZrTestDataWorld.h"

namespace
{
using MatchSetupTest = ZrTestDataWorld;
} // namespace

TEST_F(MatchSetupTest, ResetKeepsTheMatchAndTheDate)
{
    ZrFormationData stock = AddFormation(0, Places442(), u"ZR_TACTICAL_MODULE_442");
    ZrFormationData def = AddFormation(2, Places442());
    ZrRefPtr<ZrMatchSetup> setup(new ZrMatchSetup());
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->GetPairPresenceState(), 2u);
    EXPECT_EQ(setup->GetMode(), 1u);
    EXPECT_EQ(setup->GetDate().Date(), ZrDate().Date());
    EXPECT_EQ(setup->GetDate().GetSecondsOfDay(), 0u);
    for (u32 s = 0; s < 2; ++s) {
        EXPECT_EQ(setup->GetSide(s).m_kFormation.GetRecord(), def.GetRecord());
        EXPECT_TRUE(setup->GetSide(s).m_kSquad.IsNull());
    }
    (void)stock;

    const ZrDate date(2026, 3, 14, 15, 0, 0);
    u32 match = m_pData->GetCalendarMatchesTable()->CreateRow().m_uRecord;
    setup->SetDate(date);
    setup->SetMatch(match);
    setup->SetMode(0);
    setup->m_uWord4 = 1;
    setup->m_strRefereeName = ZrString16(u"Ann Example");
    ZrMatchSetup::Side& side = setup->GetSide(1);
    side.m_kSquad = ZrSquadData(m_pData->GetSquadsTable()->CreateRow().m_uRecord);
    side.m_uFlag = 0;
    side.m_kFormation = ZrFormationData();
    side.m_vEntries.push_back(ZrMatchLineUpEntry(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(setup->GetPairPresenceState(), 1u);
    setup->GetSide(0).m_uFlag = 0;
    EXPECT_EQ(setup->GetPairPresenceState(), 0u);
    setup->GetSide(1).m_uFlag = 1;
    EXPECT_EQ(setup->GetPairPresenceState(), 0u);

    setup->Reset();
    EXPECT_EQ(setup->GetMatch(), match);
    EXPECT_EQ(setup->GetDate().Date(), date.Date());
    EXPECT_EQ(setup->GetMode(), 1u);
    EXPECT_EQ(setup->m_uWord4, 0u);
    EXPECT_EQ(std::string(ZrNarrow(setup->m_strRefereeName).CStr()), "Ann Example");
    EXPECT_EQ(setup->GetPairPresenceState(), 2u);
    EXPECT_TRUE(side.m_kSquad.IsNull());
    EXPECT_EQ(side.m_kFormation.GetRecord(), def.GetRecord());
    EXPECT_TRUE(side.m_vEntries.empty());
}

TEST_F(MatchSetupTest, WithoutADefaultFormationBothSidesHaveNone)
{
    AddFormation(0, Places442(), u"ZR_TACTICAL_MODULE_442");
    AddFormation(16 | 8, Places442());
    ZrRefPtr<ZrMatchSetup> setup(new ZrMatchSetup());
    EXPECT_TRUE(setup->GetSide(0).m_kFormation.IsNull());
    EXPECT_TRUE(setup->GetSide(1).m_kFormation.IsNull());
}

TEST_F(MatchSetupTest, LineUpEntriesOfAFormation)
{
    ZrFormationData f = AddFormation(1, Places442());
    u32 keeper = AddPlayer(1), back = AddPlayer(2), forward = AddPlayer(3), bench = AddPlayer(4);
    f.SetPlayerOfPosition(0, keeper);
    f.SetPlayerOfPosition(4, back);
    f.SetPlayerOfPosition(10, forward);
    f.SetPlayerOfPosition(13, bench);
    const struct
    {
        u32 m_uPosition;
        u32 m_pkPlayer;
        i32 m_iKind, m_iSide, m_iLine, m_iVariant, m_iRole;
    } cases[] = {
        {0, keeper, 0, 2, 0, 0, 64},
        {4, back, 2, 0, 1, 0, 73},
        {10, forward, 13, 0, 3, 2, 67},
        // The bench keeps its stored role, and its side: a right back on the bench.
        {13, bench, 15, 0, 4, 0, 73},
    };
    for (const auto& c : cases) {
        ZrMatchLineUpEntry entry(0, -1, -1, -1, -1, -1);
        ASSERT_TRUE(ZrMatchLineUpEntry::FromPosition(f, c.m_uPosition, &entry)) << c.m_uPosition;
        EXPECT_EQ(entry.m_pkPlayer, c.m_pkPlayer);
        EXPECT_EQ(entry.m_iKind, c.m_iKind) << c.m_uPosition;
        EXPECT_EQ(entry.m_iSide, c.m_iSide) << c.m_uPosition;
        EXPECT_EQ(entry.m_iLine, c.m_iLine) << c.m_uPosition;
        EXPECT_EQ(entry.m_iVariant, c.m_iVariant) << c.m_uPosition;
        EXPECT_EQ(entry.m_iRole, c.m_iRole) << c.m_uPosition;
    }
    ZrMatchLineUpEntry untouched(9, 3, 2, 1, 0, 65);
    EXPECT_FALSE(ZrMatchLineUpEntry::FromPosition(f, 5, &untouched));
    EXPECT_EQ(untouched.m_pkPlayer, 9u);
    EXPECT_EQ(untouched.m_iKind, 3);
    EXPECT_EQ(untouched.m_iSide, 2);
    EXPECT_EQ(untouched.m_iLine, 1);
    EXPECT_EQ(untouched.m_iVariant, 0);
    EXPECT_EQ(untouched.m_iRole, 65);
    EXPECT_FALSE(ZrMatchLineUpEntry::FromPosition(f, 18, &untouched));

    // A side's line-up: the occupied positions in order, replacing what it held; no squad, no refresh.
    ZrRefPtr<ZrMatchSetup> setup(new ZrMatchSetup());
    setup->GetSide(1).m_vEntries.push_back(untouched);
    setup->FillLineUp(1, f);
    const u32 expected[] = {keeper, back, forward, bench};
    ASSERT_EQ(setup->GetSide(1).m_vEntries.size(), 4u);
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(setup->GetSide(1).m_vEntries[i].m_pkPlayer, expected[i]);
    EXPECT_TRUE(setup->GetSide(0).m_vEntries.empty());
    EXPECT_FALSE(setup->RefreshSide(0));
}
