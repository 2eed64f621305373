// ZrMatchSetup tests: the set-up's start values and reset, the presence of the two sides, and the line-up entries
// a side's formation gives.
#include "data/ZrMatchSetup.h"

#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "tests/ZrTestDataWorld.h"

#include <utility>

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
    EXPECT_FALSE(setup->FillSideFromFormation(0));
}

// A side from its squad's formation: eleven starters and the bench places of the division of the squad's next match;
// a hole among the starters logs its number, one among the bench is skipped quietly.
TEST_F(MatchSetupTest, ASideTakesTheStartersAndTheBenchPlacesOfItsDivision)
{
    ZrFormationData f = AddFormation(1, Places442());
    ZrFormationsSettingsDataTable::SetTotPlayersOnField(f.GetRecord(), 11);
    u32 players[ZrFormationData::POSITION_COUNT];
    for (u32 p = 0; p < ZrFormationData::POSITION_COUNT; ++p) {
        players[p] = AddPlayer(100 + p);
        f.SetPlayerOfPosition(p, players[p]);
    }
    const u32 squad = m_pData->GetSquadsTable()->CreateRow().m_uRecord;
    ZrSquadData(squad).SetCurrentFormationId(ZrFormationsSettingsDataTable::GetFormationId(f.GetRecord()));
    ZrRefPtr<ZrMatchSetup> setup(new ZrMatchSetup());
    setup->GetSide(0).m_kSquad = ZrSquadData(squad);

    // In no division: every bench position, as before divisions counted.
    ASSERT_TRUE(setup->FillSideFromFormation(0));
    EXPECT_EQ(setup->GetSide(0).m_vEntries.size(), 18u);

    const auto enterDivision = [&](u8 bench) {
        const u32 division = m_pData->GetDivisionsTable()->CreateRow().m_uRecord;
        ZrDivisionsDataTable::SetTotBench(division, bench);
        const u32 entry = m_pData->GetDivisionsSquadsTable()->CreateRow().m_uRecord;
        ZrDivisionsSquadsDataTable::SetSquad(entry, ZrDbRowRef::FromRecord(squad));
        ZrDivisionsSquadsDataTable::SetDivision(entry, ZrDbRowRef::FromRecord(division));
        ZrDivisionsSquadsDataTable::SetActive(entry, 1);
        const u32 calendar = m_pData->GetCalendarsTable()->CreateRow().m_uRecord;
        ZrCalendarsDataTable::SetDivision(calendar, ZrDbRowRef::FromRecord(division));
        return entry;
    };
    u32 entry = enterDivision(7);
    setup->GetSide(0).m_kFormation = ZrFormationData();
    ASSERT_TRUE(setup->FillSideFromFormation(0));
    const ZrMatchSetup::Side& side = setup->GetSide(0);
    EXPECT_EQ(side.m_kFormation.GetRecord(), f.GetRecord());
    ASSERT_EQ(side.m_vEntries.size(), 18u);
    for (u32 i = 0; i < 18; ++i) {
        EXPECT_EQ(side.m_vEntries[i].m_pkPlayer, players[i]) << i;
        if (i > ZrMatchSetup::LAST_STARTING_POSITION) {
            EXPECT_EQ(side.m_vEntries[i].m_iKind, 15) << i;
            EXPECT_EQ(side.m_vEntries[i].m_iLine, 4) << i;
        } else {
            EXPECT_NE(side.m_vEntries[i].m_iKind, 15) << i;
            // Each starter records his role as his match position.
            EXPECT_EQ(ZrPlayerData(players[i]).GetVolatile()->m_eMatchRole, side.m_vEntries[i].m_iRole) << i;
        }
    }
    // A bench player keeps the match position he had.
    EXPECT_EQ(ZrPlayerData(players[12]).GetVolatile()->m_eMatchRole, 0);
    EXPECT_EQ(Errors("missing a player"), 0u);

    // Holes: position 4 among the starters, position 13 on the bench.
    f.ClearPlayerOfPosition(4);
    f.ClearPlayerOfPosition(13);
    ASSERT_TRUE(setup->FillSideFromFormation(0));
    ASSERT_EQ(side.m_vEntries.size(), 16u);
    EXPECT_EQ(Errors("The formation is missing a player on the pitch (4)."), 1u);
    EXPECT_EQ(Errors("missing a player"), 1u);
    for (u32 i = 0; i < 10; ++i)
        EXPECT_NE(side.m_vEntries[i].m_iKind, 15) << i;
    EXPECT_EQ(side.m_vEntries[4].m_pkPlayer, players[5]);
    EXPECT_EQ(side.m_vEntries[10].m_pkPlayer, players[11]);
    EXPECT_EQ(side.m_vEntries[10].m_iKind, 15);

    // A division of three bench places and one of a count past every position (outside input).
    for (const auto& c : {std::pair<u8, u32>{3, 12u}, std::pair<u8, u32>{200, 16u}}) {
        ZrDivisionsSquadsDataTable::SetActive(entry, 0);
        ZrDivisionsSquadsDataTable::SetSquad(entry, ZrDbRowRef());
        entry = enterDivision(c.first);
        ASSERT_TRUE(setup->FillSideFromFormation(0));
        EXPECT_EQ(side.m_vEntries.size(), c.second) << u32(c.first);
    }
}
