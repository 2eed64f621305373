// The transfer market screen over a generated world: a purchase wish for a regular defender and a sale mark on a
// midfielder, left by the screen, are carried out by the next summer transfer window; a mark taken back before the
// window keeps its player; the screen shown again reads the new squad; after the database is saved and read back, club
// information lists the bought defender with his shirt number in the user's squad and no longer in his former club.
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "io/ZrMemStream.h"
#include "screens/club/ZrGuiInterfaceClubInfo.h"
#include "screens/club/ZrGuiInterfaceMarket.h"
#include "season/ZrPlayerTransfer.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestGeneratedWorld.h"
#include "tools/world/ZrWorldDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

namespace
{
class MarketWorld : public ZrTestGeneratedWorld
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTestGeneratedWorld::LoadWorld;
};

class MarketWorldTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiMarket.gfx", "Flash/Gui/Market/ZrGuiMarket.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        m_pWorld = std::make_unique<MarketWorld>();
        m_pWorld->Start();
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiLayoutFixture::TearDown();
    }
    static bool InSquad(const std::vector<ZrPlayerData>& players, u32 record)
    {
        return std::any_of(players.begin(), players.end(), [&](const ZrPlayerData& p) { return p.GetRecord() == record; });
    }
    i32 Row(u32 record) const
    {
        const auto& players = m_kScreen->GetSquadPlayers();
        for (size_t i = 0; i < players.size(); ++i)
            if (players[i].GetRecord() == record)
                return static_cast<i32>(i);
        return -1;
    }

    std::unique_ptr<MarketWorld> m_pWorld;
    ZrRefPtr<ZrGuiInterfaceMarket> m_kScreen;
};
} // namespace

TEST_F(MarketWorldTest, TheNextWindowBuysTheWishedDefenderAndSellsTheMarkedMidfielder)
{
    ZrRandomizer::SeedAll();
    ZrWorldDescription description;
    m_pWorld->LoadWorld("World/Small.xml", &description);
    ASSERT_FALSE(HasFatalFailure());
    // The user's club: the weakest active squad of a game league, which the market's better defenders would help.
    u32 squad = 0;
    f32 weakest = 2.0f;
    ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
    for (u32 slot = 0; slot < members->GetRowCount(); ++slot) {
        const ZrDbRowRef row = members->GetRowAt(slot);
        const ZrDbRowRef division = row.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord);
        if (division.IsEmpty() || ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) != 1 ||
            !ZrDivisionsDataTable::GetGameDivision(division.m_uRecord) || !ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
            continue;
        const u32 candidate = ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord;
        const f32 rating = ZrSquadData(candidate).ComputeRating(1, false, false);
        if (rating < weakest) {
            weakest = rating;
            squad = candidate;
        }
    }
    ASSERT_NE(squad, 0u);
    const ZrUserSquadData user = ZrSquadData(squad).GetUserSquadData();
    ASSERT_FALSE(user.IsNull());
    user.Setup(true);

    m_kScreen = new ZrGuiInterfaceMarket();
    m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(squad));
    ASSERT_TRUE(m_kScreen->Initialise());
    ASSERT_FALSE(m_kScreen->HasLoadFailed());
    ASSERT_FALSE(m_kScreen->GetFormations().empty()) << "the generated formation database offers formations";
    EXPECT_EQ(m_kScreen->GetRegulars().size(), 11u);

    // A wish for a regular central defender.
    const std::vector<i32> roles = m_kScreen->GetListedRoles();
    const auto defender = std::find_if(roles.begin(), roles.end(), [](i32 r) { return ZrPlayerData::LineOf(u32(r)) == 1; });
    ASSERT_NE(defender, roles.end());
    m_kScreen->SelectTab(ZrGuiInterfaceMarket::TAB_INBOUND);
    m_kScreen->OnRoleSelected(static_cast<i32>(defender - roles.begin()));
    for (i32 attribute : {0, 3, 9})
        m_kScreen->OnAttributeToggled(attribute, true);
    m_kScreen->OnWishOptionChanged(false);
    m_kScreen->OnBuyPressed();
    ASSERT_EQ(m_kScreen->GetWishRows().size(), 1u);
    const ZrDbRowRef wish = m_kScreen->GetWishRows()[0];
    EXPECT_EQ(ZrMarketPreferenceDataTable::GetImportance(wish.m_uRecord), 2);

    // Two midfielders ticked, the second unticked again before the close.
    std::vector<u32> midfielders;
    for (const ZrPlayerData& p : m_kScreen->GetSquadPlayers())
        if (p.GetRoleGroup() == 2)
            midfielders.push_back(p.GetRecord());
    ASSERT_GE(midfielders.size(), 2u);
    const u32 sold = midfielders[0], kept = midfielders[1];
    m_kScreen->SelectTab(ZrGuiInterfaceMarket::TAB_OUTBOUND);
    m_kScreen->OutboundToggleSaleMark(Row(sold));
    m_kScreen->OutboundToggleSaleMark(Row(kept));
    m_kScreen->OutboundToggleSaleMark(Row(kept));
    m_kScreen->Close();
    EXPECT_TRUE(ZrPlayerData(sold).IsOnSale());
    EXPECT_FALSE(ZrPlayerData(kept).IsOnSale());

    // The summer window; every player's club before it.
    std::map<u32, u32> clubs;
    ZrPlayersDataTable* everyone = ZrPlayersDataTable::GetBound();
    for (u32 slot = 0; slot < everyone->GetRowCount(); ++slot) {
        const ZrDbRowRef row = everyone->GetRowAt(slot);
        if (!row.IsEmpty())
            clubs[row.m_uRecord] = ZrPlayersDataTable::GetSquad(row.m_uRecord).m_uRecord;
    }
    std::vector<ZrPlayerData> before;
    ZrSquadData(squad).GetPlayers(before);
    ZrString16 script;
    script.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/PlayerAging.lua");
    const ZrDate window(description.m_uYear, 7, 2);
    ZrRefPtr<ZrPlayerTransfer> market(new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer), alignof(ZrPlayerTransfer)))
                                          ZrPlayerTransfer(ZrPath(script), window));
    market->RunMarket(window, ZrSquadData(squad), true, description.m_uYear);

    std::vector<ZrPlayerData> after;
    ZrSquadData(squad).GetPlayers(after);
    EXPECT_FALSE(InSquad(after, sold)) << "the marked midfielder has left";
    EXPECT_TRUE(InSquad(after, kept)) << "the mark taken back keeps him";
    EXPECT_TRUE(ZrMarketPreferenceDataTable::GetBound()->GetRowAt(ZrDataTable::GetRecordIndex(wish.m_uRecord)).IsEmpty())
        << "the fulfilled wish is deleted";
    ZrPlayerData bought;
    for (const ZrPlayerData& p : market->m_vBought)
        if (p.GetSquad().GetRecord() == squad && p.GetRoleGroup() == 1 && !InSquad(before, p.GetRecord()))
            bought = p;
    ASSERT_FALSE(bought.IsNull()) << "a defender the window bought";
    EXPECT_NE(bought.GetUserPlayerRecord(), 0u) << "the user squad's set-up gave him his user-player record";
    ZrDbRowVector history;
    ZrDataTable::SelectEqualIn(ZrPlayersHistoryDataTable::GetBound(), 0, ZrDataKey::Row(bought.GetRow()), &history);
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(ZrPlayersHistoryDataTable::GetBought(history.back().m_uRecord), 1) << "bought in the summer window";

    // Shown again, the screen reads the new squad.
    m_kScreen->SetVisible(true);
    EXPECT_TRUE(InSquad(m_kScreen->GetSquadPlayers(), bought.GetRecord()));
    EXPECT_FALSE(InSquad(m_kScreen->GetSquadPlayers(), sold));
    EXPECT_FALSE(m_kScreen->IsMarked(kept));
    m_kScreen->Close();
    m_kScreen = nullptr;

    // The database saved and read back, as a save and a fresh load of its slot do.
    const u32 boughtRecord = bought.GetRecord();
    const u32 former = clubs[boughtRecord];
    ASSERT_NE(former, 0u) << "the bought defender came from a club";
    ASSERT_NE(former, squad);
    // A reload places the rows anew: the clubs are found again by their slots, the player by his id.
    const u32 userSlot = ZrDataTable::GetRecordIndex(squad), formerSlot = ZrDataTable::GetRecordIndex(former);
    const u32 boughtId = ZrPlayersDataTable::GetPlayerId(boughtRecord), soldId = ZrPlayersDataTable::GetPlayerId(sold);
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrMemStream saved;
    ASSERT_TRUE(data->GetMainDb()->Save(&saved));
    const std::string bytes(reinterpret_cast<const char*>(saved.GetData()), saved.GetSize());
    ZrDataCacheRegistry::Flush();
    ZrMemStream again(bytes.data(), bytes.size());
    u32 version = 0;
    ASSERT_TRUE(data->LoadMainDb(&again, version) && data->BindMainTables());
    const auto player = [](u32 id) {
        ZrDbRowVector rows;
        ZrPlayersDataTable::SelectByPlayerId(id, &rows);
        return rows.size() == 1 ? rows[0].m_uRecord : 0u;
    };
    const u32 club = ZrSquadsDataTable::GetBound()->GetRowAt(userSlot).m_uRecord;
    const u32 left = ZrSquadsDataTable::GetBound()->GetRowAt(formerSlot).m_uRecord;
    const u32 signing = player(boughtId);
    ASSERT_NE(signing, 0u);
    ASSERT_EQ(ZrPlayersDataTable::GetSquad(signing).m_uRecord, club);

    size_t shown = 0;
    const auto listed = [&shown](u32 club, u32 record, ZrString16* shirt) {
        ZrRefPtr<ZrGuiInterfaceClubInfo> info(new ZrGuiInterfaceClubInfo(nullptr, ZrDbRowRef::FromRecord(club)));
        info->Prepare();
        info->SetSquad(ZrDbRowRef::FromRecord(club));
        const auto& players = info->GetPlayers();
        shown = players.size();
        for (size_t i = 0; i < players.size(); ++i) {
            if (players[i].GetRecord() != record)
                continue;
            if (shirt && i < info->GetRows().size())
                *shirt = info->GetRows()[i].m_strShirt;
            return true;
        }
        return false;
    };
    ZrString16 shirt;
    EXPECT_TRUE(listed(club, signing, &shirt)) << "club information lists the bought defender";
    const u32 number = ZrPlayerData(signing).GetShirtNumber();
    EXPECT_GT(number, 0u) << "he has a shirt number of his new club";
    ZrString16 expected;
    expected.FromUtf8(std::to_string(number).c_str());
    EXPECT_TRUE(shirt == expected) << "his row shows his shirt number";
    std::vector<ZrPlayerData> mates;
    ZrSquadData(club).GetPlayers(mates);
    for (const ZrPlayerData& mate : mates)
        EXPECT_TRUE(mate.GetRecord() == signing || mate.GetShirtNumber() != number) << "no team-mate wears his number";
    EXPECT_FALSE(listed(left, signing, nullptr)) << "his former club no longer lists him";
    EXPECT_GT(shown, 10u) << "his former club lists its other players";
    EXPECT_FALSE(listed(club, player(soldId), nullptr)) << "nor does the user's club list the sold midfielder";
}
