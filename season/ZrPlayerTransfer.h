// ZrPlayerTransfer: one transfer window for the whole world in a single call: computer squads offer and buy, the
// user's squad releases its players on sale and buys by its market preferences, free players are on offer too.
#pragma once

#include "core/ZrDate.h"
#include "core/ZrPath.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "data/ZrSquadData.h"
#include "db/ZrPoissonDistribution.h"
#include "rtti/ZrRefObject.h"

#include <unordered_map>
#include <vector>

class ZrEventId;
class ZrScriptObject;

extern ZrEventId g_kEventTransferMarketUserPlayerBought; // "ZR_SIMULATION_TRANSFER_MARKET_USER_PLAYER_BOUGHT"
extern ZrEventId g_kEventTransferMarketCpuPlayerBought;  // "ZR_SIMULATION_TRANSFER_MARKET_CPU_PLAYER_BOUGHT"
extern ZrEventId g_kEventTransferMarketUserPlayerSold;   // declared for listeners; never posted
extern ZrEventId g_kEventTransferMarketUserPlayerLent;
extern ZrEventId g_kEventTransferMarketCpuPlayerSold;
extern ZrEventId g_kEventTransferMarketCpuPlayerLent;

// Players on the market by role group. Within a group the first player added comes first, then the others from
// the most recently added to the earliest.
class ZrPlayerTransferPool
{
public:
    static constexpr u32 GROUPS = 4;

    void Add(u32 group, const ZrPlayerData& player);
    u32 GetCount(u32 group) const { return group < GROUPS ? u32(m_avPlayers[group].size()) : 0; }
    // The i-th player of the group in pool order.
    const ZrPlayerData& Get(u32 group, u32 i) const;

private:
    std::vector<ZrPlayerData> m_avPlayers[GROUPS]; // in the order added
};

class ZrPlayerTransfer : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 ANY_ROLE_GROUP = ~0u;

    // Loads the market script (a failed load is only logged), reads every player and puts the squadless ones,
    // their match-day data reset, into the free pool.
    ZrPlayerTransfer(const ZrPath& scriptPath, const ZrDate& date);
    ~ZrPlayerTransfer() override;
    ZrPlayerTransfer(const ZrPlayerTransfer&) = delete;
    ZrPlayerTransfer& operator=(const ZrPlayerTransfer&) = delete;

    // One window: flag set writes eBought 1 into the buyers' PlayersHistory rows, clear 2. At the end no
    // OnSellPlayer row stays, nor any TransferPlayer row of the season year or written by this window.
    void RunMarket(const ZrDate& date, const ZrSquadData& userSquad, bool flag, u32 seasonYear);

    //--- steps of a window, public for the tests
    void ReleaseUserPlayer(const ZrPlayerData& player);
    void OfferPlayers(const ZrSquadData& squad);
    // The count cheapest (lowest market value) of the players, only of the group unless ANY_ROLE_GROUP, flagged
    // on offer, offered and, when asked, released; the players taken.
    ZrPlayerList OfferCheapest(const ZrPlayerList& players, u32 count, u32 group, bool release);
    void BuyByPreferences();
    void BuyForSquad(const ZrSquadData& squad);
    // How many players a computer squad of current players with leaving on sale wants; draws the generator once.
    u32 ComputeWanted(u32 current, u32 leaving, bool inLeague);
    void BuyPlayers(const ZrSquadData& squad, f32 target, bool domestic, u32 count);
    void BalanceSquad(const ZrSquadData& squad, f32 target);
    // The first acceptable player of the pool's group, bought for the buyer; false when none is. preference is a
    // MarketPreference record (0 none) and attempt the number of its skills the player must excel in.
    bool TryBuy(const ZrPlayerTransferPool& pool, const ZrSquadData& buyer, f32 target, u32 group, bool domestic,
                u32 preference, u32 attempt);
    void RecordPurchase(const ZrPlayerData& player, const ZrSquadData& buyer, bool byPreference);

    ZrRefPtr<ZrScriptObject> m_kScript;
    ZrRandUint m_kRandom;
    ZrPoissonDistribution m_kPoisson;
    ZrPlayerList m_vAllPlayers;
    ZrPlayerTransferPool m_kOfferedPool;
    ZrPlayerTransferPool m_kFreePool;
    u32 m_uUserPurchases;
    ZrDate m_kMarketDate;
    ZrSquadData m_kUserSquad;
    u8 m_uBoughtKind;
    u16 m_uSeasonYear;
    // The players bought in the last window, in the order bought.
    ZrPlayerList m_vBought;

private:
    void Offer(const ZrPlayerData& player);
    // A computer squad's player leaves for no squad; a user player through ReleaseUserPlayer.
    void ReleasePlayer(const ZrPlayerData& player);
    void ReplaceCaptainIfGone(const ZrSquadData& squad);
    void FinishWindow();

    // The nation a buyer buys domestic players of (0 for none), by squad record: no match is played during the
    // window, so it is looked up once per squad rather than for every purchase tried.
    u32 BuyerNation(const ZrSquadData& buyer);

    // The TransferPlayer rows this window wrote; they go when it ends, whatever year they carry.
    std::vector<ZrDbRowRef> m_vWrittenTransfers;
    std::unordered_map<u32, u32> m_kBuyerNations;
};
