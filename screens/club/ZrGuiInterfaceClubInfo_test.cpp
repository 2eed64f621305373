// ZrGuiInterfaceClubInfo tests: the squad's list in the initial order and after column clicks with the header icons,
// the club texts, an empty squad, inert player rows, the tab triggers, the nation's squad list and the shortened
// stadium names; a club chosen while the shirts load gets its own shirts once they are shown.
#include "screens/club/ZrGuiInterfaceClubInfo.h"

#include "core/ZrPerfTimer.h"
#include "data/ZrDataTable.h"
#include "screens/club/ZrShirtRenderRecord.h"

#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "screens/club/ZrPlayerSorting.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{
std::string InfoUtf8(const ZrString16& text)
{
    std::string out;
    for (const char16_t* c = text.CStr(); *c; ++c)
        out += static_cast<char>(*c);
    return out;
}

class ClubInfoTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        m_uNation = m_pData->GetNationsTable()->CreateRow().m_uRecord;
        ZrNationsDataTable::SetName(m_uNation, ZrString16(u"Norland"));
        ZrNationsDataTable::SetInterfaceName(m_uNation, ZrString16(u"NOR"));
        m_uLeague = AddDivision(1);
        ZrDivisionsDataTable::SetNation(m_uLeague, ZrDbRowRef::FromRecord(m_uNation));
        ZrDivisionsDataTable::SetGameDivision(m_uLeague, 1);
    }
    u32 Squad(const char16_t* name)
    {
        const u32 s = AddSquad(name);
        ZrSquadsDataTable::SetNation(s, ZrDbRowRef::FromRecord(m_uNation));
        Enter(m_uLeague, s);
        return s;
    }
    void Player(u32 squad, const char16_t* surname, u8 shirt, i8 role)
    {
        const u32 p = AddSquadPlayer(squad, ++m_uIds);
        ZrPlayersDataTable::SetSurname(p, ZrString16(surname));
        ZrPlayersDataTable::SetShirtNumber(p, shirt);
        ZrPlayersDataTable::SetFirstRole(p, role);
        ZrPlayersDataTable::SetNationality(p, ZrDbRowRef::FromRecord(m_uNation));
    }
    static std::string Names(const ZrGuiInterfaceClubInfo& info)
    {
        std::string out;
        for (const auto& row : info.GetRows())
            out += InfoUtf8(row.m_strName) + ",";
        return out;
    }
    static std::string Icons(const ZrGuiInterfaceClubInfo& info)
    {
        std::string out;
        for (u32 c = 0; c < ZrGuiInterfaceClubInfo::COLUMN_COUNT; ++c)
            out += std::to_string(info.GetHeaderIcon(c));
        return out;
    }
    u32 m_uNation = 0, m_uLeague = 0, m_uIds = 0;
};
} // namespace

TEST_F(ClubInfoTest, TheListSortsByTheClickedColumnWithItsIcons)
{
    const u32 squad = Squad(u"Varnholm");
    const u32 town = m_pData->GetTownsTable()->CreateRow().m_uRecord;
    ZrTownsDataTable::SetName(town, ZrString16(u"Eastmere"));
    ZrSquadsDataTable::SetTown(squad, ZrDbRowRef::FromRecord(town));
    const u32 stadium = m_pData->GetStadiumsTable()->CreateRow().m_uRecord;
    ZrStadiumsDataTable::SetName(stadium, ZrString16(u"Alpha Beta Gamma Delta"));
    ZrSquadsDataTable::SetStadium(squad, ZrDbRowRef::FromRecord(stadium));
    Player(squad, u"Moss", 9, 99);
    Player(squad, u"Ash", 1, 64);
    Player(squad, u"Zed", 0, 71); // no shirt number and no known role
    Player(squad, u"Birk", 23, 66);

    ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(squad)));
    info->Prepare();
    EXPECT_EQ(info->GetTab(), 0u);
    EXPECT_EQ(Icons(*info), "10000");
    EXPECT_EQ(Names(*info), "Zed,Ash,Moss,Birk,") << "shirt number ascending, 0 below all";
    EXPECT_EQ(InfoUtf8(info->GetRows()[1].m_strShirt), "1");
    EXPECT_EQ(info->GetRows()[1].m_uPositionIcon, 1u);
    EXPECT_EQ(info->GetRows()[0].m_uPositionIcon, 0u) << "a role outside the sixteen";
    EXPECT_EQ(InfoUtf8(info->GetRows()[0].m_strNation), "NOR");
    EXPECT_EQ(InfoUtf8(info->GetCityText()), "Eastmere");
    EXPECT_EQ(InfoUtf8(info->GetStadiumText()), "Alpha B. G. Delta");
    EXPECT_EQ(InfoUtf8(info->GetNationText()), "NOR");
    // Without shirt loads the first check shows them as they are.
    EXPECT_EQ(info->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_LOADING));
    info->CheckShirtsReady();
    EXPECT_EQ(info->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_SHOWN));

    info->OnColumnClicked(0);
    EXPECT_EQ(Icons(*info), "20000");
    EXPECT_EQ(Names(*info), "Birk,Moss,Ash,Zed,") << "descending";
    info->OnColumnClicked(1);
    EXPECT_EQ(Icons(*info), "01000");
    EXPECT_EQ(Names(*info), "Zed,Moss,Birk,Ash,") << "a first click on the name column gives Z to A";
    info->OnColumnClicked(1);
    EXPECT_EQ(Names(*info), "Ash,Birk,Moss,Zed,");
    info->OnColumnClicked(2);
    EXPECT_EQ(Names(*info), "Zed,Moss,Birk,Ash,") << "unknown role after the striker, then down to the goalkeeper";
}

TEST_F(ClubInfoTest, EmptySquadInertRowsAndTabTriggers)
{
    const u32 empty = Squad(u"Hollow");
    ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(empty)));
    info->Prepare();
    EXPECT_TRUE(info->GetRows().empty());
    const u32 full = Squad(u"Fulbrook");
    Player(full, u"One", 1, 64);
    info->SetSquad(ZrDbRowRef::FromRecord(full));
    ASSERT_EQ(info->GetRows().size(), 1u);
    info->SetPlayersInert(true);
    EXPECT_FALSE(info->OnPlayerClicked(0)) << "inert rows open nothing";
    info->SetPlayersInert(false);
    EXPECT_TRUE(info->OnPlayerClicked(0));
    EXPECT_FALSE(info->OnPlayerClicked(1));
    EXPECT_EQ(info->GetStatsRequests(), 1u);

    info->OnTabTrigger(false);
    EXPECT_EQ(info->GetTab(), 0u) << "PAD_L2 on the player list";
    info->OnTabTrigger(true);
    EXPECT_EQ(info->GetTab(), 1u);
    info->OnTabTrigger(true);
    EXPECT_EQ(info->GetTab(), 1u) << "PAD_R2 on the honours";
}

TEST_F(ClubInfoTest, NationSquadsAndStadiumNames)
{
    const u32 b = Squad(u"Birchley"), a = Squad(u"Alderton");
    const u32 idle = AddSquad(u"Nowhere"); // same nation, no league
    ZrSquadsDataTable::SetNation(idle, ZrDbRowRef::FromRecord(m_uNation));
    std::vector<ZrDbRowRef> squads;
    ZrGuiInterfaceClubInfo::GetNationSquads(ZrDbRowRef::FromRecord(m_uNation), &squads);
    ASSERT_EQ(squads.size(), 2u);
    EXPECT_EQ(squads[0].m_uRecord, a);
    EXPECT_EQ(squads[1].m_uRecord, b);

    const struct
    {
        const char16_t* m_pIn;
        const char* m_pOut;
    } names[] = {{u"Alpha Beta Gamma Delta", "Alpha B. G. Delta"},
                 {u"Two Words", "Two Words"},
                 {u"One", "One"},
                 {u"North  Bank Park", "North B. Park"},
                 {u"", ""}};
    for (const auto& n : names)
        EXPECT_EQ(InfoUtf8(ZrGuiInterfaceClubInfo::ShortenStadiumName(ZrString16(n.m_pIn))), n.m_pOut) << n.m_pOut;
    EXPECT_EQ(ZrGuiInterfaceClubInfo::GetColumnSortKind(0), u32(PLAYER_SORT_SHIRT_NUMBER));
    EXPECT_EQ(ZrGuiInterfaceClubInfo::GetColumnSortKind(4), u32(PLAYER_SORT_NATION));
}

TEST_F(ClubInfoTest, AClubChosenWhileTheShirtsLoadGetsItsOwnShirtsNext)
{
    const u32 first = Squad(u"Ashford");
    const u32 second = Squad(u"Brackwater");
    Player(second, u"Kell", 5, 65);
    ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(first)));
    info->StartShirts();
    auto row = [&](u32 kit) {
        ZrString16 value;
        info->GetShirtRecord(kit)->GetLoadJob().GetParameters()->GetParam(ZrConstString8("playerRowId"), &value,
                                                                          nullptr);
        return value;
    };
    EXPECT_EQ(row(0), ZrString16(u"0xFFFFFFFF")) << "no captain and no player";
    info->SetSquad(ZrDbRowRef::FromRecord(second));
    EXPECT_TRUE(info->HasPendingShirtSquad());
    EXPECT_EQ(info->GetShirtSquad(), ZrDbRowRef::FromRecord(first));
    for (u32 round = 0; !info->AreShirtsLoaded() && round < 20000; ++round)
        ZrSleep(1);
    info->CheckShirtsReady();
    // The first club's shirts are done; the second club's load now.
    EXPECT_FALSE(info->HasPendingShirtSquad());
    EXPECT_EQ(info->GetShirtSquad(), ZrDbRowRef::FromRecord(second));
    EXPECT_EQ(info->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_RELOADING));
    const ZrPlayerData captain = ZrSquadData(second).GetCaptain();
    ASSERT_FALSE(captain.IsNull());
    EXPECT_EQ(row(1), ZrString16(u"0x%1").Arg(u32(ZrDataTable::GetRecordIndex(captain.GetRecord())), 8, 16, u'0'));
    for (u32 round = 0; !info->AreShirtsLoaded() && round < 20000; ++round)
        ZrSleep(1);
    info->CheckShirtsReady();
    EXPECT_EQ(info->GetShirtState(), u32(ZrGuiInterfaceClubInfo::SHIRTS_SHOWN));
}

TEST_F(ClubInfoTest, EachShirtWearsItsKitsTwoColoursAndASquadlessScreenTheModelsOwn)
{
    const u32 squad = Squad(u"Corvale");
    // The two outfield kits' summaries: main and second colour of each.
    const ZrColor colours[2][2] = {{ZrColor(0.8f, 0.1f, 0.1f), ZrColor(1.0f, 1.0f, 1.0f)},
                                   {ZrColor(0.1f, 0.2f, 0.9f), ZrColor(0.9f, 0.8f, 0.1f)}};
    for (u32 kit = 0; kit < 2; ++kit) {
        u8 bytes[ZrSquadData::KIT_BYTES] = {};
        ZrSquadData::EncodeKitColour(colours[kit][0], bytes + 2);
        ZrSquadData::EncodeKitColour(colours[kit][1], bytes + 4);
        ZrDataTable::WriteBlock(m_pData->GetSquadsTable()->GetColumn(kit ? 10 : 8), squad, bytes, sizeof(bytes));
    }
    ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(squad)));
    info->StartShirts();
    for (u32 kit = 0; kit < 2; ++kit) {
        SCOPED_TRACE(kit);
        const ZrShirtRenderRecord* record = info->GetShirtRecord(kit);
        ASSERT_TRUE(record->HasKitColours());
        ZrColor primary, secondary;
        ZrSquadData(squad).GetKitColour(&primary, kit, false, 0);
        ZrSquadData(squad).GetKitColour(&secondary, kit, false, 1);
        EXPECT_NEAR(primary.m_fB, colours[kit][0].m_fB, 0.02f) << "the kit as written";
        for (const auto& [got, want] : {std::pair{record->GetPrimaryColour(), primary},
                                        std::pair{record->GetSecondaryColour(), secondary}}) {
            EXPECT_FLOAT_EQ(got.m_fR, want.m_fR);
            EXPECT_FLOAT_EQ(got.m_fG, want.m_fG);
            EXPECT_FLOAT_EQ(got.m_fB, want.m_fB);
        }
    }
    for (u32 round = 0; !info->AreShirtsLoaded() && round < 20000; ++round)
        ZrSleep(1);
    ZrRefPtr<ZrGuiInterfaceClubInfo> none(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef{0, 0}));
    none->StartShirts();
    EXPECT_FALSE(none->GetShirtRecord(0)->HasKitColours());
    for (u32 round = 0; !none->AreShirtsLoaded() && round < 20000; ++round)
        ZrSleep(1);
}
