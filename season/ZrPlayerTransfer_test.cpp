// ZrPlayerTransfer tests: pool order, offering (surplus and role quotas), how many players a squad wants, the
// rating gap, the user's purchases without preferences and his sale marks, whole windows leaving no sale or transfer
// rows behind, and windows from one simulation state buying alike.
#include "season/ZrPlayerTransfer.h"

#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrTransferPlayerData.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestCompetitions.h"
#include "tests/ZrTestSimulationConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace
{
using MarketPlayers = ZrPlayersDataTable;

constexpr u32 MARKET_GK = 64, MARKET_DEF = 65, MARKET_MID = 66, MARKET_ATT = 67;

ZrPath MarketTestScript()
{
    ZrString16 text;
    text.FromUtf8(BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/PlayerAging.lua");
    return ZrPath(text);
}

// Sets float or uint settings for one test and puts their values back.
class MarketSettingsScope
{
public:
    void SetFloat(const char* key, f32 value)
    {
        f32 old = 0.0f;
        ASSERT_TRUE(ZrSettings::GetFloat(key, 1, &old)) << key;
        m_vFloats.push_back({key, old});
        ASSERT_TRUE(ZrSettings::SetFloat(key, 1, value)) << key;
    }
    ~MarketSettingsScope()
    {
        for (size_t i = m_vFloats.size(); i-- > 0;)
            ZrSettings::SetFloat(m_vFloats[i].first, 1, m_vFloats[i].second);
    }

private:
    std::vector<std::pair<const char*, f32>> m_vFloats;
};
} // namespace

class PlayerTransferTest : public ZrTestCompetitions
{
protected:
    void SetUp() override
    {
        ZrTestCompetitions::SetUp();
        ASSERT_TRUE(ZrTestLoadSimulationConfig());
    }
    void TearDown() override
    {
        m_kMarket = nullptr;
        ZrTestCompetitions::TearDown();
    }

    // Every skill at value, the first role given; in the squad when one is given.
    ZrPlayerData Player(u32 squad, u32 role, i8 value = 60)
    {
        const ZrPlayerData player(AddPlayer(++m_uIds));
        for (u32 k = 0; k < 16; ++k)
            ZrDataTable::WriteUint(MarketPlayers::GetBound()->GetColumn(19 + k), player.GetRecord(), u64(u8(value)));
        MarketPlayers::SetFirstRole(player.GetRecord(), u8(role));
        if (squad)
            MarketPlayers::SetSquad(player.GetRecord(), ZrDbRowRef::FromRecord(squad));
        return player;
    }
    // A squad of goalkeepers, defenders, midfielders and attackers.
    u32 Squad(u32 division, u32 gk, u32 def, u32 mid, u32 att, i8 value = 60)
    {
        const u32 squad = AddSquad(u"Market squad");
        if (division)
            Enter(division, squad);
        const u32 counts[4] = {gk, def, mid, att};
        const u32 roles[4] = {MARKET_GK, MARKET_DEF, MARKET_MID, MARKET_ATT};
        for (u32 g = 0; g < 4; ++g)
            for (u32 i = 0; i < counts[g]; ++i)
                Player(squad, roles[g], value);
        return squad;
    }
    u32 League()
    {
        const u32 division = AddDivision(1);
        ZrDivisionsDataTable::SetGameDivision(division, 1);
        return division;
    }
    ZrPlayerTransfer* Market(const ZrDate& date = ZrDate(2013, 7, 1))
    {
        m_kMarket = new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer), alignof(ZrPlayerTransfer)))
            ZrPlayerTransfer(MarketTestScript(), date);
        return m_kMarket.Get();
    }
    static u32 Rows(const ZrDataTable* table) { return table ? table->GetLiveRowCount() : 0; }
    static std::vector<u32> OnSalePlayers()
    {
        std::vector<u32> players;
        const ZrDataTable* table = ZrOnSellPlayerDataTable::GetBound();
        for (u32 slot = 0; slot < table->GetRowCount(); ++slot) {
            const ZrDbRowRef row = table->GetRowAt(slot);
            if (!row.IsEmpty())
                players.push_back(ZrOnSellPlayerDataTable::GetPlayer(row.m_uRecord).m_uRecord);
        }
        return players;
    }

    ZrRefPtr<ZrPlayerTransfer> m_kMarket;
    u32 m_uIds = 0;
};

TEST(PlayerTransferPool, FirstAddedThenNewestFirst)
{
    struct Case
    {
        u32 m_uAdded;
        std::vector<u32> m_vOrder; // indices in the order added
    };
    const Case cases[] = {{1, {0}}, {2, {0, 1}}, {3, {0, 2, 1}}, {5, {0, 4, 3, 2, 1}}};
    for (const Case& c : cases) {
        ZrPlayerTransferPool pool;
        for (u32 i = 0; i < c.m_uAdded; ++i) {
            pool.Add(2, ZrPlayerData(100 + i));
            pool.Add(1, ZrPlayerData(900 + i)); // another group keeps its own order
        }
        ASSERT_EQ(pool.GetCount(2), c.m_uAdded);
        EXPECT_EQ(pool.GetCount(0), 0u);
        for (u32 i = 0; i < c.m_uAdded; ++i)
            EXPECT_EQ(pool.Get(2, i).GetRecord(), 100 + c.m_vOrder[i]) << c.m_uAdded << " at " << i;
    }
}

TEST_F(PlayerTransferTest, ASquadOverTheMaximumOffersItsCheapestFirst)
{
    const u32 squad = Squad(0, 3, 11, 11, 8); // 33 players
    ZrPlayerList players;
    ZrSquadData(squad).GetPlayers(players);
    ASSERT_EQ(players.size(), 33u);
    // Market values fall along the list but for three cheap ones spread over it.
    for (u32 i = 0; i < players.size(); ++i)
        players[i].GetVolatile()->m_fMarketValue = 0.9f - 0.01f * f32(i);
    const u32 cheap[] = {4, 17, 30};
    for (u32 k = 0; k < 3; ++k)
        players[cheap[k]].GetVolatile()->m_fMarketValue = 0.01f * f32(k);

    ZrPlayerTransfer* market = Market();
    market->OfferPlayers(ZrSquadData(squad));
    const std::vector<u32> offered = OnSalePlayers();
    ASSERT_GE(offered.size(), 3u);
    for (u32 k = 0; k < 3; ++k) {
        EXPECT_EQ(offered[k], players[cheap[k]].GetRecord()) << k;
        // Flagged and offered, but still in the squad until it buys.
        EXPECT_TRUE(players[cheap[k]].GetVolatile()->m_uFlags & ZrPlayerDataVolatile::FLAG_ON_SALE);
        EXPECT_EQ(players[cheap[k]].GetSquad().GetRecord(), squad);
    }
    for (u32 i = 0; i < players.size(); ++i)
        if (std::find(std::begin(cheap), std::end(cheap), i) == std::end(cheap)) {
            EXPECT_FALSE(players[i].GetVolatile()->m_uFlags & ZrPlayerDataVolatile::FLAG_ON_SALE) << i;
        }
}

TEST_F(PlayerTransferTest, RoleQuotasFollowTheMobilityAndTheCandidates)
{
    struct Case
    {
        u32 m_uFlagged; // attackers already on offer, so no candidates
        u32 m_uLeast, m_uMost;
    };
    // trunc(10 x 0.4) = 4, one less on an even draw; never more than the candidates.
    const Case cases[] = {{0, 3, 4}, {8, 2, 2}, {10, 0, 0}};
    for (const Case& c : cases) {
        std::set<u32> seen;
        for (u32 run = 0; run < 12; ++run) {
            const u32 squad = Squad(0, 0, 0, 0, 10);
            ZrPlayerList players;
            ZrSquadData(squad).GetPlayers(players);
            for (u32 i = 0; i < c.m_uFlagged; ++i)
                players[i].GetVolatile()->SetOnSale(true);
            ZrPlayerData::ClearSaleList();
            ZrPlayerTransfer* market = Market();
            market->OfferPlayers(ZrSquadData(squad));
            u32 offered = 0;
            for (u32 player : OnSalePlayers()) {
                EXPECT_EQ(ZrPlayerData(player).GetSquad().GetRecord(), squad);
                offered += ZrPlayerData(player).GetVolatile()->m_uFlags & ZrPlayerDataVolatile::FLAG_ON_SALE ? 0 : 1;
            }
            EXPECT_GE(offered, c.m_uLeast) << c.m_uFlagged;
            EXPECT_LE(offered, c.m_uMost) << c.m_uFlagged;
            seen.insert(offered);
        }
        if (c.m_uLeast != c.m_uMost) {
            EXPECT_EQ(seen.size(), 2u) << "both quotas should turn up over the runs";
        }
    }
}

TEST_F(PlayerTransferTest, WantedPlayersStayWithinTheSquadSizes)
{
    struct Case
    {
        u32 m_uCurrent, m_uLeaving;
        bool m_bInLeague;
        u32 m_uLeast, m_uMost;
    };
    const Case cases[] = {
        {18, 0, true, 4, 4},   // bought up to 22 whatever the draw
        {33, 0, true, 0, 0},   // at or above 30: none
        {30, 4, true, 0, 0},
        {29, 5, true, 1, 1},   // the draw would give 3 to 7; cut to the one place left
        {25, 0, true, 0, 2},   // (draw mod 5) - 2, not below 0
        {10, 0, false, 0, 2},  // outside the game divisions nobody fills the squad up
        {24, 3, true, 1, 5},
    };
    ZrPlayerTransfer* market = Market();
    for (const Case& c : cases)
        for (u32 run = 0; run < 20; ++run) {
            const u32 wanted = market->ComputeWanted(c.m_uCurrent, c.m_uLeaving, c.m_bInLeague);
            EXPECT_GE(wanted, c.m_uLeast) << c.m_uCurrent << "/" << c.m_uLeaving;
            EXPECT_LE(wanted, c.m_uMost) << c.m_uCurrent << "/" << c.m_uLeaving;
        }
}

TEST_F(PlayerTransferTest, ACandidateTooFarFromTheTargetIsNeverBought)
{
    struct Case
    {
        f32 m_fGap; // candidate rating - target
        f32 m_fThreshold;
        bool m_bBought;
    };
    const Case cases[] = {
        {0.0f, 0.1f, true},   {0.09f, 0.1f, true},  {-0.05f, 0.1f, true}, {0.11f, 0.1f, false},
        {-0.11f, 0.1f, false}, {0.3f, 0.1f, false}, {0.11f, 0.2f, true},  {-0.19f, 0.2f, true},
    };
    MarketSettingsScope settings;
    const u32 buyer = Squad(League(), 3, 6, 6, 3);
    const u32 parked = AddSquad(u"Parked"); // earlier candidates wait here, out of the free pool
    for (const Case& c : cases) {
        settings.SetFloat("ZR_PLAYERTRANSFER_GAP_THRESHOLD", c.m_fThreshold);
        const ZrPlayerData candidate = Player(0, MARKET_MID);
        ZrPlayerTransfer* market = Market(); // a fresh free pool holding the candidate
        const f32 rating = candidate.GetBestRoleRating(1);
        const bool bought = market->TryBuy(market->m_kFreePool, ZrSquadData(buyer), rating - c.m_fGap, 2, true, 0, 0);
        EXPECT_EQ(bought, c.m_bBought) << c.m_fGap << " within " << c.m_fThreshold;
        EXPECT_EQ(candidate.GetSquad().GetRecord() == buyer, c.m_bBought);
        // Bought or not, no other squad may buy him in this window.
        if (bought) {
            EXPECT_FALSE(market->TryBuy(market->m_kFreePool, ZrSquadData(Squad(0, 0, 0, 0, 0)), rating, 2, true, 0, 0));
        }
        MarketPlayers::SetSquad(candidate.GetRecord(), ZrDbRowRef::FromRecord(parked));
        ZrTransferPlayerData::ClearAll();
    }
}

TEST_F(PlayerTransferTest, WithoutPreferencesTheUserBuysOnlyThroughBalancing)
{
    // A balanced squad of 22 buys nobody, however many fitting players are free.
    const u32 user = Squad(0, 3, 7, 7, 5);
    for (u32 i = 0; i < 4; ++i) {
        Player(0, MARKET_GK);
        Player(0, MARKET_ATT);
    }
    ASSERT_EQ(ZrSquadData(user).GetCompositionFlags(22), 0u);
    ZrPlayerTransfer* market = Market();
    market->m_kUserSquad = ZrSquadData(user);
    market->BuyByPreferences();
    EXPECT_EQ(market->m_uUserPurchases, 0u);
    EXPECT_TRUE(market->m_vBought.empty());

    // Two goalkeepers short: balancing buys goalkeepers, and those alone, as the user's new players.
    ZrPlayerList keepers;
    ZrSquadData(user).GetPlayersOfLine(keepers, 0);
    MarketPlayers::SetSquad(keepers[0].GetRecord(), ZrDbRowRef{0, 0});
    market->BuyByPreferences();
    ASSERT_EQ(market->m_uUserPurchases, 1u);
    ASSERT_EQ(market->m_vBought.size(), 1u);
    EXPECT_EQ(market->m_vBought[0].GetRoleGroup(), 0u);
    EXPECT_NE(market->m_vBought[0], keepers[0]); // he left this squad in this window
    EXPECT_TRUE(ZrUserPlayersDataTable::GetJustBoughtNotViewed(market->m_vBought[0].GetUserPlayerRecord()));
}

TEST_F(PlayerTransferTest, AWindowLeavesNoSaleOrTransferRowsAndBuysNobodyTwice)
{
    struct Case
    {
        ZrDate m_kDate;
        u32 m_uSeasonYear;
    };
    // A summer window of the season's year and a winter one dated in the next year.
    const Case cases[] = {{ZrDate(2013, 7, 1), 2013}, {ZrDate(2014, 1, 15), 2013}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_kDate.GetYear());
        const u32 league = League();
        // Small squads that must buy, big ones that must sell, and free players of every group.
        for (u32 s = 0; s < 3; ++s)
            Squad(league, 2, 5, 6, 5, i8(55 + 3 * s));
        for (u32 s = 0; s < 3; ++s)
            Squad(league, 4, 11, 11, 8, i8(55 + 3 * s));
        for (u32 i = 0; i < 6; ++i)
            for (u32 role : {MARKET_GK, MARKET_DEF, MARKET_MID, MARKET_ATT})
                Player(0, role, i8(54 + 2 * i));
        // An older transfer stays on record.
        ZrTransferPlayerData::AddTransfer(Player(0, MARKET_DEF), nullptr, ZrSquadData(AddSquad()), 2010);

        ZrPlayerTransfer* market = Market(c.m_kDate);
        market->RunMarket(c.m_kDate, ZrSquadData(), false, c.m_uSeasonYear);
        EXPECT_FALSE(market->m_vBought.empty());
        std::set<u32> bought;
        for (const ZrPlayerData& p : market->m_vBought)
            EXPECT_TRUE(bought.insert(p.GetRecord()).second) << "bought twice: " << p.GetRecord();
        EXPECT_EQ(Rows(ZrOnSellPlayerDataTable::GetBound()), 0u);
        ASSERT_EQ(Rows(ZrTransferPlayerDataTable::GetBound()), 1u);
        ZrDbRowVector rows;
        ZrTransferPlayerDataTable::GetBound()->SelectEqual(ZrTransferPlayerDataTable::COLUMN_YEAR,
                                                           ZrDataKey::Year(2010), &rows);
        EXPECT_EQ(rows.size(), 1u);
        // The buyers' history rows of the season year tell a computer purchase.
        for (const ZrPlayerData& p : market->m_vBought) {
            ZrDbRowVector history;
            ZrPlayersHistoryDataTable::GetBound()->SelectEqual(ZrPlayersHistoryDataTable::COLUMN_PLAYER,
                                                               ZrDataKey::Row(p.GetRow()), &history);
            ASSERT_FALSE(history.empty());
            EXPECT_EQ(ZrPlayersHistoryDataTable::GetBought(history.back().m_uRecord), 2);
            EXPECT_EQ(ZrPlayersHistoryDataTable::GetYear(history.back().m_uRecord), c.m_uSeasonYear);
        }
        ZrTransferPlayerData::ClearAll();
    }
}

TEST_F(PlayerTransferTest, TheMarketScriptIsLoadedAndAMissingOneOnlyLogged)
{
    const ZrPlayerData free = Player(0, MARKET_ATT);
    Player(Squad(0, 1, 0, 0, 0), MARKET_GK);
    struct Case
    {
        bool m_bPresent;
    };
    for (const Case& c : {Case{true}, Case{false}}) {
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrString16 text;
        text.FromUtf8(c.m_bPresent ? BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/PlayerAging.lua"
                                   : BTV_GAMEDATA_SOURCE_DIR "/Scripts/TransferMarket/Missing.lua");
        m_kMarket = new (ZrAllocator::Alloc(sizeof(ZrPlayerTransfer), alignof(ZrPlayerTransfer)))
            ZrPlayerTransfer(ZrPath(text), ZrDate(2013, 7, 1));
        EXPECT_EQ(m_kMarket->m_kScript != nullptr, c.m_bPresent);
        // The script cache reports a missing script; the market adds nothing and goes on.
        const std::string lines = ZrTestLogTextAfter(ZrLogger::ERROR, sequence);
        EXPECT_EQ(ZrTestCountIn(lines, "Unable to load the script"), c.m_bPresent ? 0u : 1u) << lines;
        EXPECT_EQ(lines.empty(), c.m_bPresent) << lines;
        EXPECT_EQ(ZrTestCountIn(lines, "ZrPlayerTransfer"), 0u) << lines;
        // The market works all the same: its free pool holds the squadless player alone.
        ASSERT_EQ(m_kMarket->m_kFreePool.GetCount(3), 1u);
        EXPECT_EQ(m_kMarket->m_kFreePool.Get(3, 0), free);
        EXPECT_EQ(m_kMarket->m_kFreePool.GetCount(0), 0u);
    }
}

TEST_F(PlayerTransferTest, PreferencesBuyPlayersOfTheRoleWhoExcelInTheAskedSkills)
{
    const u32 user = Squad(0, 3, 7, 7, 5);
    // Two free midfielders of about the squad's rating: one whose speed, stamina and passing lie above his rating,
    // one whose lie below it.
    const ZrPlayerData plain = Player(0, MARKET_MID);
    const ZrPlayerData gifted = Player(0, MARKET_MID);
    for (u32 skill : {0u, 1u, 8u}) {
        ZrDataTable::WriteUint(MarketPlayers::GetBound()->GetColumn(19 + skill), gifted.GetRecord(), 70);
        ZrDataTable::WriteUint(MarketPlayers::GetBound()->GetColumn(19 + skill), plain.GetRecord(), 45);
    }
    auto prefer = [&](i16 role, i8 importance) {
        const u32 row = m_pData->GetMarketPreferenceTable()->CreateRow().m_uRecord;
        ZrMarketPreferenceDataTable::SetRole(row, role);
        ZrMarketPreferenceDataTable::SetSkill1(row, 19 + 0);
        ZrMarketPreferenceDataTable::SetSkill2(row, 19 + 1);
        ZrMarketPreferenceDataTable::SetSkill3(row, 19 + 8);
        ZrMarketPreferenceDataTable::SetImportance(row, importance);
        return row;
    };
    prefer(i16(MARKET_MID), 0);
    const u32 unmet = prefer(i16(MARKET_GK), 0); // no free goalkeeper: the row stays
    ZrPlayerTransfer* market = Market();
    market->m_kUserSquad = ZrSquadData(user);
    market->BuyByPreferences();
    ASSERT_EQ(market->m_vBought.size(), 1u);
    EXPECT_EQ(market->m_vBought[0], gifted);
    EXPECT_EQ(plain.GetSquad().GetRecord(), 0u);
    EXPECT_EQ(market->m_uUserPurchases, 1u);
    // The met preference is gone, the unmet one stays.
    std::vector<u32> left;
    const ZrDataTable* preferences = ZrMarketPreferenceDataTable::GetBound();
    for (u32 slot = 0; slot < preferences->GetRowCount(); ++slot)
        if (!preferences->GetRowAt(slot).IsEmpty())
            left.push_back(preferences->GetRowAt(slot).m_uRecord);
    EXPECT_EQ(left, std::vector<u32>{unmet});
}

// The market screen writes a sale mark as a sale row and deletes it when the user unticks the player again.
TEST_F(PlayerTransferTest, TheUsersMarkedPlayerLeavesInTheWindowAndAnUnmarkedOneStays)
{
    const u32 league = League();
    const u32 user = Squad(league, 2, 6, 6, 4);
    for (u32 s = 0; s < 3; ++s)
        Squad(league, 2, 5, 5, 4, i8(56 + 2 * s));
    std::vector<ZrPlayerData> mates;
    ZrSquadData(user).GetPlayers(mates);
    std::vector<ZrPlayerData> midfielders;
    for (const ZrPlayerData& p : mates)
        if (MarketPlayers::GetFirstRole(p.GetRecord()) == MARKET_MID)
            midfielders.push_back(p);
    ASSERT_GE(midfielders.size(), 2u);
    const ZrPlayerData marked = midfielders[0], unmarked = midfielders[1];
    marked.PutOnSale();
    unmarked.PutOnSale();
    unmarked.RemoveFromSale();
    ASSERT_TRUE(marked.IsOnSale());
    ASSERT_FALSE(unmarked.IsOnSale());

    ZrPlayerTransfer* market = Market();
    market->RunMarket(ZrDate(2013, 7, 1), ZrSquadData(user), false, 2013);
    EXPECT_NE(marked.GetSquad().GetRecord(), user) << "the marked midfielder has left";
    EXPECT_EQ(unmarked.GetSquad().GetRecord(), user) << "the mark removed before the window keeps him";
    EXPECT_EQ(Rows(ZrOnSellPlayerDataTable::GetBound()), 0u);
    ZrTransferPlayerData::ClearAll();
}

TEST_F(PlayerTransferTest, AJoiningPlayerKeepsHisFreeNumberAndAFreeAgentTakesOne)
{
    const u32 buyer = Squad(0, 2, 4, 4, 2);
    std::vector<ZrPlayerData> mates;
    ZrSquadData(buyer).GetPlayers(mates);
    for (size_t i = 0; i < mates.size(); ++i)
        mates[i].SetShirtNumber(u8(i + 1));
    // The number he wore at his club, a team-mate's, and a free agent's 0 (no number).
    const struct
    {
        u8 m_uWorn;
        bool m_bKept;
    } cases[] = {{40, true}, {3, false}, {0, false}};
    ZrPlayerTransfer* market = Market();
    for (const auto& row : cases) {
        const ZrPlayerData player = Player(0, MARKET_DEF);
        player.SetShirtNumber(row.m_uWorn);
        market->RecordPurchase(player, ZrSquadData(buyer), false);
        const u32 number = player.GetShirtNumber();
        if (row.m_bKept) {
            EXPECT_EQ(number, row.m_uWorn);
        }
        EXPECT_NE(number, 0u) << "from " << u32(row.m_uWorn);
        std::vector<ZrPlayerData> squad;
        ZrSquadData(buyer).GetPlayers(squad);
        for (const ZrPlayerData& mate : squad)
            EXPECT_TRUE(mate == player || mate.GetShirtNumber() != number)
                << "a team-mate wears " << number << " (from " << u32(row.m_uWorn) << ")";
    }
}

// A person's game draws the other generators as its frames and clicks go (the menu, the grounds' animations, the
// club day's events): a window that starts from the same simulation state buys the same players all the same.
TEST_F(PlayerTransferTest, TheSameSimulationStateBuysTheSamePlayersWhateverTheOtherGeneratorsDrew)
{
    constexpr i32 STATE = 424242;
    struct Case
    {
        u32 m_uOtherDraws;
    };
    const Case cases[] = {{0}, {1}, {977}};
    std::vector<u32> first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_uOtherDraws);
        // The same world each time: a new database and the same player ids.
        TearDown();
        SetUp();
        m_uIds = 0;
        const u32 league = League();
        const u32 user = Squad(league, 2, 5, 6, 5);
        // Every defender of the other clubs and of the free ones excels in the wished skills: which of them the
        // window offers, and so buys, is the draws' choice.
        auto gift = [](const ZrPlayerData& p) {
            for (u32 skill : {0u, 1u, 8u})
                ZrDataTable::WriteUint(MarketPlayers::GetBound()->GetColumn(19 + skill), p.GetRecord(), 72);
        };
        for (u32 s = 0; s < 4; ++s) {
            ZrPlayerList players;
            ZrSquadData(Squad(league, 3, 9, 9, 6, i8(56 + 2 * s))).GetPlayers(players);
            for (const ZrPlayerData& p : players)
                if (MarketPlayers::GetFirstRole(p.GetRecord()) == MARKET_DEF)
                    gift(p);
        }
        for (u32 i = 0; i < 4; ++i)
            gift(Player(0, MARKET_DEF, i8(57 + i)));
        const u32 wish = m_pData->GetMarketPreferenceTable()->CreateRow().m_uRecord;
        ZrMarketPreferenceDataTable::SetRole(wish, i16(MARKET_DEF));
        ZrMarketPreferenceDataTable::SetSkill1(wish, 19 + 0);
        ZrMarketPreferenceDataTable::SetSkill2(wish, 19 + 1);
        ZrMarketPreferenceDataTable::SetSkill3(wish, 19 + 8);
        ZrMarketPreferenceDataTable::SetImportance(wish, 0);

        g_kRandomizerSimulation.SetState(STATE);
        for (u32 i = 0; i < c.m_uOtherDraws; ++i)
            for (ZrRandomizer* other = ZrRandomizer::GetFirst(); other; other = other->GetNext())
                if (other != &g_kRandomizerSimulation)
                    other->Draw();
        ZrPlayerTransfer* market = Market();
        market->RunMarket(ZrDate(2013, 7, 1), ZrSquadData(user), true, 2013);
        std::vector<u32> bought;
        for (const ZrPlayerData& p : market->m_vBought)
            bought.push_back(ZrPlayersDataTable::GetPlayerId(p.GetRecord()));
        ASSERT_GT(market->m_uUserPurchases, 0u) << "the user's club bought nobody: the comparison would prove nothing";
        if (first.empty())
            first = bought;
        else
            EXPECT_EQ(bought, first);
    }
}
