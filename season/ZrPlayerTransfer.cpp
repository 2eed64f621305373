// ZrPlayerTransfer: the transfer window. Sections: 1. settings and events  2. pools  3. the window
// 4. offering  5. buying  6. purchases.
#include "season/ZrPlayerTransfer.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"
#include "data/ZrDivisionData.h"
#include "data/ZrFormationData.h"
#include "data/ZrPlayerDataVolatile.h"
#include "data/ZrTransferPlayerData.h"
#include "data/ZrUserPlayerData.h"
#include "db/ZrWeightedPicker.h"
#include "rtti/ZrEventId.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrScriptCacheManager.h"
#include "rtti/ZrScriptObject.h"

#include <algorithm>
#include <cmath>

//-----------------------------------------------------------------------------
// 1. Settings and events
//-----------------------------------------------------------------------------

ZrEventId g_kEventTransferMarketUserPlayerBought("ZR_SIMULATION_TRANSFER_MARKET_USER_PLAYER_BOUGHT");
ZrEventId g_kEventTransferMarketCpuPlayerBought("ZR_SIMULATION_TRANSFER_MARKET_CPU_PLAYER_BOUGHT");
ZrEventId g_kEventTransferMarketUserPlayerSold("ZR_SIMULATION_TRANSFER_MARKET_USER_PLAYER_SOLD");
ZrEventId g_kEventTransferMarketUserPlayerLent("ZR_SIMULATION_TRANSFER_MARKET_USER_PLAYER_LENT");
ZrEventId g_kEventTransferMarketCpuPlayerSold("ZR_SIMULATION_TRANSFER_MARKET_CPU_PLAYER_SOLD");
ZrEventId g_kEventTransferMarketCpuPlayerLent("ZR_SIMULATION_TRANSFER_MARKET_CPU_PLAYER_LENT");

namespace
{
constexpr u32 MARKET_CATEGORY = ZrSettings::CATEGORY_TUNABLE;
ZR_SETTING_UINT(s_uMarketMaxPlayersTeam, "ZR_PLAYERTRANSFER_MAX_PLAYERS_TEAM", MARKET_CATEGORY, 30);
ZR_SETTING_UINT(s_uMarketMinPlayersTeam, "ZR_PLAYERTRANSFER_MIN_PLAYERS_TEAM", MARKET_CATEGORY, 22);
ZR_SETTING_FLOAT(s_fMarketGoalkeeperMobility, "ZR_PLAYERTRANSFER_GOALKEEPER_MOBILITY", MARKET_CATEGORY, 0.33f);
ZR_SETTING_FLOAT(s_fMarketDefenderMobility, "ZR_PLAYERTRANSFER_DEFENDER_MOBILITY", MARKET_CATEGORY, 0.3f);
ZR_SETTING_FLOAT(s_fMarketMidfielderMobility, "ZR_PLAYERTRANSFER_MIDFIELDER_MOBILITY", MARKET_CATEGORY, 0.33f);
ZR_SETTING_FLOAT(s_fMarketAttackerMobility, "ZR_PLAYERTRANSFER_ATTACKER_MOBILITY", MARKET_CATEGORY, 0.4f);
ZR_SETTING_FLOAT(s_fMarketHomelandSquadTransfer, "ZR_PLAYERTRANSFER_HOMELAND_SQUAD_TRANSFER", MARKET_CATEGORY, 0.5f);
ZR_SETTING_FLOAT(s_fMarketGapThreshold, "ZR_PLAYERTRANSFER_GAP_THRESHOLD", MARKET_CATEGORY, 0.1f);
ZR_SETTING_FLOAT(s_fMarketRegularGap1, "ZR_PLAYERTRANSFER_REGULAR_IMPORTANCE_GAP_THRESHOLD_1", MARKET_CATEGORY, 0.0f);
ZR_SETTING_FLOAT(s_fMarketRegularGap2, "ZR_PLAYERTRANSFER_REGULAR_IMPORTANCE_GAP_THRESHOLD_2", MARKET_CATEGORY, 0.1f);
ZR_SETTING_FLOAT(s_fMarketSubstituteGap1, "ZR_PLAYERTRANSFER_SUBSTITUTE_IMPORTANCE_GAP_THRESHOLD_1", MARKET_CATEGORY,
                 0.1f);
ZR_SETTING_FLOAT(s_fMarketSubstituteGap2, "ZR_PLAYERTRANSFER_SUBSTITUTE_IMPORTANCE_GAP_THRESHOLD_2", MARKET_CATEGORY,
                 0.2f);

// Declared beside the market for the settings files that set them; no operation reads them.
ZR_SETTING_FLOAT(s_fMarketRelativeWeight, "ZR_PLAYERTRANSFER_RELATIVE_WEIGHT", MARKET_CATEGORY, 0.8f);
ZR_SETTING_FLOAT(s_fMarketMinimumSellWeight, "ZR_PLAYERTRANSFER_MINIMUM_SELL_WEIGHT", MARKET_CATEGORY, 0.4f);
ZR_SETTING_FLOAT(s_fMarketNationalityWeight, "ZR_PLAYERTRANSFER_NATIONALITY_WEIGHT", MARKET_CATEGORY, 0.5f);
ZR_SETTING_FLOAT(s_fMarketAgeWeight, "ZR_PLAYERTRANSFER_AGE_WEIGHT", MARKET_CATEGORY, 0.8f);
ZR_SETTING_FLOAT(s_fMarketYearsInSquadWeight, "ZR_PLAYERTRANSFER_ZR_PLAYERTRANSFER_YEARS_IN_SQUAD_WEIGHT",
                 MARKET_CATEGORY, 0.5f);
ZR_SETTING_FLOAT(s_fMarketYearsInSquad, "ZR_PLAYERTRANSFER_YEARS_IN_SQUAD", MARKET_CATEGORY, 5.0f);
ZR_SETTING_FLOAT(s_fMarketGoalFactorMult, "ZR_PLAYERTRANSFER_GOAL_FACTOR_MULT", MARKET_CATEGORY, 1.0f);
ZR_SETTING_FLOAT(s_fMarketChooseThreshold, "ZR_PLAYERTRANSFER_CHOOSE_THRESHOLD", MARKET_CATEGORY, 0.06f);
ZR_SETTING_FLOAT(s_fMarketGoalEqualThreshold, "ZR_PLAYERTRANSFER_GOAL_EQUAL_THRESHOLD", MARKET_CATEGORY, 0.12f);
ZR_SETTING_FLOAT(s_fMarketGoalLossThreshold, "ZR_PLAYERTRANSFER_GOAL_LOSS_THRESHOLD", MARKET_CATEGORY, 0.2f);
ZR_SETTING_FLOAT(s_fMarketMaxThreshold, "ZR_PLAYERTRANSFER_MAX_THRESHOLD", MARKET_CATEGORY, 0.25f);
ZR_SETTING_FLOAT(s_fMarketGapIncrement, "ZR_PLAYERTRANSFER_GAP_INCREMENT", MARKET_CATEGORY, 0.02f);
ZR_SETTING_UINT(s_uMarketMaxIteration, "ZR_PLAYERTRANSFER_MAX_ITERATION", MARKET_CATEGORY, 50);
ZR_SETTING_UINT(s_uMarketMaxGk, "ZR_PLAYERTRANSFER_MAX_GK", MARKET_CATEGORY, 3);
ZR_SETTING_UINT(s_uMarketMaxSquadSize, "ZR_PLAYERTRANSFER_MAX_SQUAD_SIZE", MARKET_CATEGORY, 10);
ZR_SETTING_UINT(s_uMarketMinAge, "ZR_PLAYERTRANSFER_MIN_AGE", MARKET_CATEGORY, 18);
ZR_SETTING_UINT(s_uMarketMinContractYear, "ZR_PLAYERTRANSFER_MIN_CONTRACT_YEAR", MARKET_CATEGORY, 1);
ZR_SETTING_UINT(s_uMarketMinAgeRetirement, "ZR_PLAYERTRANSFER_MIN_AGE_RETIREMENT", MARKET_CATEGORY, 30);
ZR_SETTING_UINT(s_uMarketMaxAge, "ZR_PLAYERTRANSFER_MAX_AGE", MARKET_CATEGORY, 39);
ZR_SETTING_UINT(s_uMarketMaxSellSquad, "ZR_PLAYERTRANSFER_MAX_SELL_SQUAD", MARKET_CATEGORY, 10);
ZR_SETTING_UINT(s_uMarketMinSellSquad, "ZR_PLAYERTRANSFER_MIN_SELL_SQUAD", MARKET_CATEGORY, 2);
ZR_SETTING_UINT(s_uMarketFirstPosition, "ZR_PLAYERTRANSFER_FIRST_POSITION", MARKET_CATEGORY, 3);
ZR_SETTING_UINT(s_uMarketMinSearch11, "ZR_PLAYERTRANSFER_MIN_SEARCH_11", MARKET_CATEGORY, 5);
ZR_SETTING_UINT(s_uMarketMaxSearch11, "ZR_PLAYERTRANSFER_MAX_SEARCH_11", MARKET_CATEGORY, 8);
ZR_SETTING_UINT(s_uMarketRookieBaseAge, "ZR_PLAYERTRANSFER_ROOKIE_BASE_AGE", MARKET_CATEGORY, 18);
ZR_SETTING_FLOAT(s_fMarketDeltaEmptyList, "ZR_PLAYERTRANSFER_DELTA_EMPTY_LIST", MARKET_CATEGORY, 0.1f);
ZR_SETTING_FLOAT(s_fMarketGainQuantity, "ZR_PLAYERTRANSFER_MARKET_GAIN_QUANTITY", MARKET_CATEGORY, 1.5f);
ZR_SETTING_FLOAT(s_fMarketEqualQuantity, "ZR_PLAYERTRANSFER_MARKET_EQUAL_QUANTITY", MARKET_CATEGORY, 0.3f);
ZR_SETTING_FLOAT(s_fMarketMobilityMeanSim, "ZR_PLAYERTRANSFER_MOBILITY_MEAN_SIM", MARKET_CATEGORY, 0.42f);
ZR_SETTING_FLOAT(s_fMarketRelativeValueMobilitySim, "ZR_PLAYERTRANSFER_RELATIVE_VALUE_MOBILITY_SIM", MARKET_CATEGORY,
                 0.8f);
ZR_SETTING_FLOAT(s_fMarketAttackerSellBonusSim, "ZR_PLAYERTRANSFER_ATTACKER_SELL_BONUS_SIM", MARKET_CATEGORY, 0.2f);
ZR_SETTING_FLOAT(s_fMarketDefenderSellBonusSim, "ZR_PLAYERTRANSFER_DEFENDER_SELL_BONUS_SIM", MARKET_CATEGORY, -0.1f);
ZR_SETTING_FLOAT(s_fMarketMidfielderSellBonusSim, "ZR_PLAYERTRANSFER_MIDFIELDER_SELL_BONUS_SIM", MARKET_CATEGORY,
                 -0.3f);
ZR_SETTING_FLOAT(s_fMarketGoalkeeperSellBonusSim, "ZR_PLAYERTRANSFER_GOALKEEPER_SELL_BONUS_SIM", MARKET_CATEGORY,
                 -0.2f);
ZR_SETTING_FLOAT(s_fMarketSkillMinThreshold, "ZR_PLAYERTRANSFER_SKILL_MIN_THRESHOLD", MARKET_CATEGORY, 0.55f);
ZR_SETTING_FLOAT(s_fMarketChampionImportanceGap, "ZR_PLAYERTRANSFER_CHAMPION_IMPORTANCE_GAP_THRESHOLD",
                 MARKET_CATEGORY, 0.0f);
ZR_SETTING_FLOAT(s_fMarketRotationImportanceGap, "ZR_PLAYERTRANSFER_ROTATION_IMPORTANCE_GAP_THRESHOLD",
                 MARKET_CATEGORY, 0.1f);

// The rating criterion of squads and candidates alike, so that the gap compares like with like.
constexpr u32 MARKET_RATING_CRITERION = 1;
// Skill codes 19..34 of a market preference stand for skills 0..15.
constexpr i32 MARKET_FIRST_SKILL_CODE = 19;
constexpr u32 MARKET_IMPORTANCE_REGULAR = 2;
constexpr u32 MARKET_IMPORTANCE_SUBSTITUTE = 4;
// Balancing stops after this many steps per allowed squad place even when buying and selling could go on for ever.
constexpr u32 MARKET_BALANCE_STEPS_PER_PLACE = 4;

void BuildPlayerTransfer(ZrRttiGenericClass*) {}

// A player who joins a squad keeps his number unless a team-mate wears it; then he takes his line's first free
// number, or the squad's lowest free one when his line has none. A free agent's 0 is no number: he takes one too.
void GiveFreeShirtNumber(const ZrPlayerData& player, const ZrSquadData& squad)
{
    ZrPlayerList players;
    squad.GetPlayers(players);
    auto worn = [&](u32 number) {
        return std::any_of(players.begin(), players.end(), [&](const ZrPlayerData& p) {
            return p.GetRecord() != player.GetRecord() && p.GetShirtNumber() == number;
        });
    };
    if (player.GetShirtNumber() != 0 && !worn(player.GetShirtNumber()))
        return;
    u32 number = squad.FindFreeShirtNumber(player.GetRoleLine(0));
    for (u32 n = 1; (number == 0 || worn(number)) && n <= 99; ++n)
        number = n;
    player.SetShirtNumber(u8(number));
}

f32 MobilityOf(u32 group)
{
    switch (group) {
    case 0: return s_fMarketGoalkeeperMobility;
    case 1: return s_fMarketDefenderMobility;
    case 2: return s_fMarketMidfielderMobility;
    default: return s_fMarketAttackerMobility;
    }
}

bool SameSquad(const ZrSquadData& a, const ZrSquadData& b)
{
    return a.GetRecord() == b.GetRecord();
}
} // namespace

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPlayerTransfer, "ZrPlayerTransfer", ZrRefObject, RTTI_MODULE_DATABASE, 76,
                             ZrRttiGenericType::FLAG_NO_DEFAULT_CONSTRUCTOR |
                                 ZrRttiGenericType::FLAG_NO_COPY_CONSTRUCTOR | ZrRttiGenericType::FLAG_NO_ASSIGNMENT,
                             BuildPlayerTransfer)

//-----------------------------------------------------------------------------
// 2. Pools
//-----------------------------------------------------------------------------

void ZrPlayerTransferPool::Add(u32 group, const ZrPlayerData& player)
{
    if (group < GROUPS)
        m_avPlayers[group].push_back(player);
}

const ZrPlayerData& ZrPlayerTransferPool::Get(u32 group, u32 i) const
{
    const std::vector<ZrPlayerData>& players = m_avPlayers[group];
    // Stored in the order added; read as the first, then the rest from the newest back.
    return i == 0 ? players[0] : players[players.size() - i];
}

//-----------------------------------------------------------------------------
// 3. The window
//-----------------------------------------------------------------------------

ZrPlayerTransfer::ZrPlayerTransfer(const ZrPath& scriptPath, const ZrDate& date)
    : m_kRandom(ZrSimulationRandomState()), m_uUserPurchases(0), m_kMarketDate(date), m_uBoughtKind(2),
      m_uSeasonYear(0)
{
    m_kPoisson.m_kGenerator = ZrRandUint(ZrSimulationRandomState());
    m_kPoisson.SetMean(1.0f);
    // Nothing in the script is called yet: a failed load (logged by the cache) leaves the market working.
    ZrScriptCacheManager* cache = ZrScriptCacheManager::Instance();
    if (cache)
        m_kScript = cache->LoadScriptObject(scriptPath, "ZrPlayerTransfer");
    else
        ZR_LOG_ERROR("ZrPlayerTransfer: no script cache for the market script %s\n",
                     ZrNarrow(scriptPath.ToString16()).CStr());
    ZrPlayerData::GetAllPlayers(m_vAllPlayers);
    for (const ZrPlayerData& player : m_vAllPlayers) {
        if (player.HasSquad())
            continue;
        if (ZrPlayerDataVolatile* data = player.GetVolatile())
            data->ResetForMatchDay();
        m_kFreePool.Add(player.GetRoleGroup(), player);
    }
}

ZrPlayerTransfer::~ZrPlayerTransfer() = default;

void ZrPlayerTransfer::RunMarket(const ZrDate& date, const ZrSquadData& userSquad, bool flag, u32 seasonYear)
{
    m_kMarketDate = date;
    m_kUserSquad = userSquad;
    m_uBoughtKind = flag ? 1 : 2;
    m_uSeasonYear = static_cast<u16>(seasonYear);
    m_uUserPurchases = 0;
    m_vWrittenTransfers.clear();
    m_vBought.clear();
    m_kBuyerNations.clear();

    std::vector<ZrSquadData> squads;
    ZrDivisionData::GetAllDivisionSquads(&squads);
    // The window orders the squads and values their players by their strength now: a rating cached during the
    // season, and the relative qualities taken from it, depend on when it was last asked for, which a game saved and
    // loaded half-way does not repeat.
    for (const ZrSquadData& squad : squads)
        ZrSquadData::InvalidateRatingCache(squad.GetRecord());
    for (const ZrSquadData& squad : squads)
        squad.UpdateRelativeQualities();
    ZrSquadData::SortByRating(squads);
    squads.erase(std::remove_if(squads.begin(), squads.end(),
                                [&](const ZrSquadData& s) { return !userSquad.IsNull() && SameSquad(s, userSquad); }),
                 squads.end());

    if (!userSquad.IsNull()) {
        ZrPlayerList onSale;
        userSquad.GetPlayersOnSale(onSale);
        for (const ZrPlayerData& player : onSale) {
            ReleasePlayer(player);
            m_kFreePool.Add(player.GetRoleGroup(), player);
        }
    }
    for (const ZrSquadData& squad : squads) {
        ZrSquadData::InvalidateRatingCache(squad.GetRecord());
        OfferPlayers(squad);
    }
    if (!userSquad.IsNull())
        BuyByPreferences();
    for (size_t i = squads.size(); i-- > 0;)
        BuyForSquad(squads[i]);
    FinishWindow();
}

void ZrPlayerTransfer::FinishWindow()
{
    ZrPlayerData::ClearSaleList();
    ZrTransferPlayerDataTable* table = ZrTransferPlayerDataTable::GetBound();
    if (!table)
        return;
    table->DeleteEqual(ZrTransferPlayerDataTable::COLUMN_YEAR, ZrDataKey::Year(m_uSeasonYear));
    // A window dated in the next year writes rows of that year; they go too, or the players stay unbuyable.
    for (const ZrDbRowRef& row : m_vWrittenTransfers)
        if (table->GetRowAt(ZrDataTable::GetRecordIndex(row.m_uRecord)) == row)
            table->DeleteRow(row);
    m_vWrittenTransfers.clear();
}

void ZrPlayerTransfer::ReleaseUserPlayer(const ZrPlayerData& player)
{
    const ZrSquadData squad = player.GetSquad();
    const bool captain = !squad.IsNull() && squad.GetCaptain() == player;
    if (ZrPlayerDataVolatile* data = player.GetVolatile())
        data->m_pkPreviousSquad = squad.GetRecord();
    player.SetSquad(ZrSquadData());
    ZrPlayersDataTable::SetUserPlayer(player.GetRecord(), ZrDbRowRef{0, 0});
    const ZrDbRowRef person = ZrPlayersDataTable::GetPerson(player.GetRecord());
    if (!person.IsEmpty() && ZrUserPersonsDataTable::GetBound())
        ZrUserPersonsDataTable::GetBound()->DeleteEqual(ZrUserPersonsDataTable::COLUMN_PERSON, ZrDataKey::Row(person));
    if (ZrPlayerTrainingsDataTable::GetBound())
        ZrPlayerTrainingsDataTable::GetBound()->DeleteEqual(ZrPlayerTrainingsDataTable::COLUMN_PLAYER,
                                                            ZrDataKey::Row(player.GetRow()));
    if (captain) {
        ZrPlayerList players;
        squad.GetPlayers(players);
        squad.SetCaptain(ZrSquadData::ChooseCaptain(players, m_kMarketDate));
    }
}

void ZrPlayerTransfer::ReleasePlayer(const ZrPlayerData& player)
{
    if (player.IsUserPlayer()) {
        ReleaseUserPlayer(player);
        return;
    }
    if (ZrPlayerDataVolatile* data = player.GetVolatile())
        data->m_pkPreviousSquad = player.GetSquad().GetRecord();
    player.SetSquad(ZrSquadData());
}

void ZrPlayerTransfer::ReplaceCaptainIfGone(const ZrSquadData& squad)
{
    const ZrPlayerData captain = squad.GetCaptain();
    if (!captain.IsNull() && SameSquad(captain.GetSquad(), squad))
        return;
    ZrPlayerList players;
    squad.GetPlayers(players);
    squad.SetCaptain(ZrSquadData::ChooseCaptain(players, m_kMarketDate));
    squad.SyncCaptainToVolatile();
}

//-----------------------------------------------------------------------------
// 4. Offering
//-----------------------------------------------------------------------------

void ZrPlayerTransfer::Offer(const ZrPlayerData& player)
{
    m_kOfferedPool.Add(player.GetRoleGroup(), player);
    player.PutOnSale();
}

void ZrPlayerTransfer::OfferPlayers(const ZrSquadData& squad)
{
    ZrPlayerList players;
    squad.GetPlayers(players);
    const u32 maximum = s_uMarketMaxPlayersTeam;
    if (players.size() > maximum)
        OfferCheapest(players, u32(players.size()) - maximum, ANY_ROLE_GROUP, false);

    u8 counts[4];
    squad.CountPlayersByLine(counts);
    u32 quota[4];
    for (u32 g = 0; g < 4; ++g)
        quota[g] = static_cast<u32>(static_cast<f32>(counts[g]) * MobilityOf(g));
    for (u32 g = 0; g < 4; ++g)
        if (quota[g] != 0 && m_kRandom.Next() % 2 == 0)
            --quota[g];

    ZrPlayerList lineUp, bench;
    const ZrFormationData formation = ZrFormationData::GetDefault();
    if (!formation.IsNull())
        squad.ComputeFormationRating(formation, lineUp, bench, false);
    ZrWeightedPicker<ZrPlayerData> candidates[4] = {
        ZrWeightedPicker<ZrPlayerData>(ZrSimulationRandomState()),
        ZrWeightedPicker<ZrPlayerData>(ZrSimulationRandomState()),
        ZrWeightedPicker<ZrPlayerData>(ZrSimulationRandomState()),
        ZrWeightedPicker<ZrPlayerData>(ZrSimulationRandomState()),
    };
    for (const ZrPlayerData& player : players) {
        const ZrPlayerDataVolatile* data = player.GetVolatile();
        if (data && (data->m_uFlags & ZrPlayerDataVolatile::FLAG_ON_SALE))
            continue;
        const f32 weight = ZrSquadData::GetSellWeight(player, lineUp);
        if (weight > 0.0f)
            candidates[player.GetSellRoleGroup()].Add(player, weight);
    }
    for (u32 g = 0; g < 4; ++g) {
        const u32 count = std::min(quota[g], candidates[g].GetCount());
        for (u32 i = 0; i < count; ++i)
            Offer(candidates[g].PickAndRemove());
    }
}

ZrPlayerList ZrPlayerTransfer::OfferCheapest(const ZrPlayerList& players, u32 count, u32 group, bool release)
{
    ZrPlayerList order = players;
    auto valueOf = [](const ZrPlayerData& p) {
        const ZrPlayerDataVolatile* data = p.GetVolatile();
        return data ? data->m_fMarketValue : 0.5f;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](const ZrPlayerData& a, const ZrPlayerData& b) { return valueOf(a) < valueOf(b); });
    ZrPlayerList taken;
    for (const ZrPlayerData& player : order) {
        if (taken.size() >= count)
            break;
        if (group != ANY_ROLE_GROUP && player.GetRoleGroup() != group)
            continue;
        if (ZrPlayerDataVolatile* data = player.GetVolatile())
            data->SetOnSale(true);
        Offer(player);
        if (release)
            ReleasePlayer(player);
        taken.push_back(player);
    }
    return taken;
}

//-----------------------------------------------------------------------------
// 5. Buying
//-----------------------------------------------------------------------------

void ZrPlayerTransfer::BuyByPreferences()
{
    const ZrSquadData& squad = m_kUserSquad;
    const f32 target = squad.ComputeRating(MARKET_RATING_CRITERION, true, false);
    ZrDbRowVector preferences;
    ZrDataTable* table = ZrMarketPreferenceDataTable::GetBound();
    for (u32 slot = 0, n = table ? table->GetRowCount() : 0; slot < n; ++slot) {
        const ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty())
            preferences.push_back(row);
    }
    const u32 n = u32(preferences.size());
    f32 mean = static_cast<f32>(n) * s_fMarketHomelandSquadTransfer;
    if (mean == 0.0f)
        mean = static_cast<f32>(n);
    if (n > 0)
        m_kPoisson.SetMean(mean);
    const u32 domestic = n > 0 ? std::min<u32>(u32(std::max(0, m_kPoisson.DrawInt())), n) : 0;

    for (u32 i = 0; i < n; ++i) {
        const u32 preference = preferences[i].m_uRecord;
        const u32 group = ZrPlayerData::LineOf(u32(ZrMarketPreferenceDataTable::GetRole(preference)));
        const bool home = i < domestic;
        bool bought = false;
        for (u32 attempt = 3; attempt >= 1 && !bought; --attempt)
            bought = TryBuy(m_kOfferedPool, squad, target, group, home, preference, attempt) ||
                     TryBuy(m_kFreePool, squad, target, group, home, preference, attempt);
        if (!bought)
            bought = TryBuy(m_kOfferedPool, squad, target - 0.2f, group, home, preference, 3) ||
                     TryBuy(m_kFreePool, squad, target - 0.2f, group, home, preference, 3);
        if (bought)
            table->DeleteRow(preferences[i]);
    }
    BalanceSquad(squad, target);
    ReplaceCaptainIfGone(squad);
    ZrSquadData::InvalidateRatingCache(squad.GetRecord());
}

u32 ZrPlayerTransfer::ComputeWanted(u32 current, u32 leaving, bool inLeague)
{
    const i32 drawn = static_cast<i32>(m_kRandom.Next() % 5) + static_cast<i32>(leaving) - 2;
    u32 wanted = drawn > 0 ? u32(drawn) : 0;
    const u32 maximum = s_uMarketMaxPlayersTeam, minimum = s_uMarketMinPlayersTeam;
    if (current + wanted > maximum)
        wanted = current >= maximum ? 0 : maximum - current;
    if (inLeague && current + wanted < minimum)
        wanted = minimum - current;
    return wanted;
}

void ZrPlayerTransfer::BuyForSquad(const ZrSquadData& squad)
{
    const bool inLeague = squad.IsInGameDivision();
    const f32 target = squad.ComputeRating(MARKET_RATING_CRITERION, true, false);
    ZrPlayerList leaving;
    squad.GetPlayersOnSale(leaving);
    const u32 wanted = ComputeWanted(squad.GetNumPlayers(), u32(leaving.size()), inLeague);
    for (const ZrPlayerData& player : leaving)
        ReleasePlayer(player);
    if (!inLeague)
        return;
    f32 mean = static_cast<f32>(wanted) * s_fMarketHomelandSquadTransfer;
    if (mean == 0.0f)
        mean = static_cast<f32>(wanted);
    if (wanted > 0)
        m_kPoisson.SetMean(mean);
    const u32 domestic = std::min<u32>(u32(std::max(0, m_kPoisson.DrawInt())), wanted);
    BuyPlayers(squad, target, true, domestic);
    BuyPlayers(squad, target, false, wanted - domestic);
    BalanceSquad(squad, target);
    ReplaceCaptainIfGone(squad);
}

void ZrPlayerTransfer::BuyPlayers(const ZrSquadData& squad, f32 target, bool domestic, u32 count)
{
    for (u32 i = 0; i < count; ++i) {
        const u32 group = squad.GetMostNeededRoleGroup() & 3;
        if (TryBuy(m_kOfferedPool, squad, target, group, domestic, 0, 0) ||
            TryBuy(m_kFreePool, squad, target, group, domestic, 0, 0))
            continue;
        target -= 0.1f;
        if (!TryBuy(m_kOfferedPool, squad, target, group, domestic, 0, 0))
            TryBuy(m_kFreePool, squad, target, group, domestic, 0, 0);
    }
}

void ZrPlayerTransfer::BalanceSquad(const ZrSquadData& squad, f32 target)
{
    struct Need
    {
        u32 m_uBit;
        u32 m_uGroup; // ANY_ROLE_GROUP: the group after the last one handled
        bool m_bBuy;
    };
    static const Need NEEDS[] = {
        {0x4, 0, true},   {0x8, 0, false},   {0x10, 1, true}, {0x20, 1, false},
        {0x40, 2, true},  {0x80, 2, false},  {0x100, 3, true}, {0x200, 3, false},
        {0x1, ANY_ROLE_GROUP, true}, {0x2, ANY_ROLE_GROUP, false},
    };
    f32 t = target + 0.1f;
    u32 lastGroup = 0;
    bool domestic = false;
    bool lastBought = true;
    const u32 steps = MARKET_BALANCE_STEPS_PER_PLACE * std::max<u32>(s_uMarketMaxPlayersTeam, 1);
    for (u32 step = 0; step < steps; ++step) {
        const u32 mask = squad.GetCompositionFlags(squad.GetNumPlayers());
        if (mask == 0)
            return;
        domestic = !domestic;
        if (!lastBought) {
            t -= 0.1f;
            if (t > 1.0f)
                t = 1.0f;
            if (t < 0.3f)
                return;
        }
        const Need* need = nullptr;
        for (const Need& n : NEEDS)
            if (mask & n.m_uBit) {
                need = &n;
                break;
            }
        if (!need)
            return;
        const u32 group = need->m_uGroup == ANY_ROLE_GROUP ? (lastGroup + 1) % 3 : need->m_uGroup;
        lastGroup = group;
        if (need->m_bBuy) {
            lastBought = TryBuy(m_kOfferedPool, squad, t, group, domestic, 0, 0) ||
                         TryBuy(m_kFreePool, squad, t, group, domestic, 0, 0);
            continue;
        }
        ZrPlayerList players;
        squad.GetPlayers(players);
        // Nobody of that group to let go: the squad stays as it is rather than asking again for ever.
        if (OfferCheapest(players, 1, group, true).empty())
            return;
    }
}

u32 ZrPlayerTransfer::BuyerNation(const ZrSquadData& buyer)
{
    const auto found = m_kBuyerNations.find(buyer.GetRecord());
    if (found != m_kBuyerNations.end())
        return found->second;
    ZrDivisionData home;
    bool hasHome = buyer.GetDivisionOfNextMatch(&home);
    if (hasHome && ZrDivisionsDataTable::GetDivisionType(home.GetRecord()) == ZrDivisionData::TYPE_EUROPEAN_CUP) {
        std::vector<ZrDivisionData> leagues;
        buyer.GetDivisionsOfType(&leagues, ZrDivisionData::TYPE_LEAGUE);
        hasHome = !leagues.empty();
        if (hasHome)
            home = leagues[0];
    }
    const u32 nation = hasHome ? ZrDivisionsDataTable::GetNation(home.GetRecord()).m_uRecord : 0;
    m_kBuyerNations.emplace(buyer.GetRecord(), nation);
    return nation;
}

bool ZrPlayerTransfer::TryBuy(const ZrPlayerTransferPool& pool, const ZrSquadData& buyer, f32 target, u32 group,
                              bool domestic, u32 preference, u32 attempt)
{
    const u32 nation = BuyerNation(buyer);

    for (u32 i = 0, n = pool.GetCount(group); i < n; ++i) {
        const ZrPlayerData& player = pool.Get(group, i);
        const ZrPlayerDataVolatile* data = player.GetVolatile();
        if (data && (data->m_uFlags & ZrPlayerDataVolatile::FLAG_ON_SALE))
            continue;
        const ZrSquadData squad = player.GetSquad();
        if (SameSquad(squad, buyer))
            continue;
        if (player.GetRoleGroup() != group && !(player.HasSecondRole() && player.GetSecondRoleGroup() == group))
            continue;
        const u32 nationality = ZrPlayersDataTable::GetNationality(player.GetRecord()).m_uRecord;
        if (nationality && nation && (nationality == nation) != domestic)
            continue;
        if (squad.IsNull() && data && data->m_pkPreviousSquad == buyer.GetRecord())
            continue;
        const f32 rating = player.GetBestRoleRating(MARKET_RATING_CRITERION);
        if (!(std::fabs(rating - target) < s_fMarketGapThreshold))
            continue;
        if (player.HasTransferRecord())
            continue;
        if (preference) {
            const u32 role = u32(ZrMarketPreferenceDataTable::GetRole(preference));
            bool hasRole = false;
            for (u32 r = 0; r < ZrPlayerData::ROLE_COUNT; ++r)
                hasRole = hasRole || player.GetRole(r) == role;
            if (!hasRole)
                continue;
            const i32 codes[3] = {ZrMarketPreferenceDataTable::GetSkill1(preference),
                                  ZrMarketPreferenceDataTable::GetSkill2(preference),
                                  ZrMarketPreferenceDataTable::GetSkill3(preference)};
            bool valid = true;
            u32 excelling = 0;
            for (i32 code : codes) {
                const i32 skill = code - MARKET_FIRST_SKILL_CODE;
                if (skill < 0 || skill >= i32(ZrPlayerData::SKILL_COUNT)) {
                    valid = false;
                    break;
                }
                excelling += player.GetAttribute(skill, false, true) > rating ? 1 : 0;
            }
            if (!valid || excelling != attempt)
                continue;
            const u32 importance = u32(ZrMarketPreferenceDataTable::GetImportance(preference));
            if (importance == MARKET_IMPORTANCE_REGULAR &&
                !(s_fMarketRegularGap1 < rating - target && rating - target < s_fMarketRegularGap2))
                continue;
            if (importance == MARKET_IMPORTANCE_SUBSTITUTE &&
                !(s_fMarketSubstituteGap1 < target - rating && target - rating < s_fMarketSubstituteGap2))
                continue;
        }
        RecordPurchase(player, buyer, preference != 0);
        return true;
    }
    return false;
}

//-----------------------------------------------------------------------------
// 6. Purchases
//-----------------------------------------------------------------------------

void ZrPlayerTransfer::RecordPurchase(const ZrPlayerData& player, const ZrSquadData& buyer, bool byPreference)
{
    const u32 year = m_kMarketDate.GetYear();
    const ZrSquadData from = player.GetSquad();
    const ZrTransferPlayerData transfer = ZrTransferPlayerData::AddTransfer(player, &from, buyer, year);
    if (!transfer.IsNull())
        m_vWrittenTransfers.push_back(transfer.GetRow());
    player.SetSquad(buyer);
    player.SetSquadJoinYear(year);
    GiveFreeShirtNumber(player, buyer);
    m_vBought.push_back(player);
    if (!m_kUserSquad.IsNull() && SameSquad(buyer, m_kUserSquad)) {
        const ZrUserPlayerData user = player.GetUserPlayerData();
        if (!user.IsNull())
            ZrUserPlayersDataTable::SetJustBoughtNotViewed(user.GetRecord(), true);
        ++m_uUserPurchases;
    }
    std::vector<ZrDivisionData> divisions;
    buyer.GetDivisions(&divisions);
    for (const ZrDivisionData& division : divisions) {
        const ZrDbRowRef row =
            ZrPlayerData::FindOrCreateHistoryRow(player.GetRecord(), division.GetRecord(), buyer.GetRecord(),
                                                 m_uSeasonYear);
        if (!row.IsEmpty())
            ZrPlayersHistoryDataTable::SetBought(row.m_uRecord, static_cast<i8>(m_uBoughtKind));
    }
    ZrEventsManager* events = ZrEventsManager::Instance();
    const ZrEventId* id = byPreference ? &g_kEventTransferMarketUserPlayerBought : &g_kEventTransferMarketCpuPlayerBought;
    if (events && !events->PostMessage(ZrEventMessage(id, nullptr)))
        ZR_LOG_WARNING("%s", "Cannot queue a new message while shutting down.\n");
}
