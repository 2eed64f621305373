// ZrGuiInterfaceMarket_bench: the transfer market screen's data for a squad of the default world (its squad, sale
// marks and wishes read, then the team analysis of every formation offered with the sale list sorted for each)
// against a plain loop over the same Players, FormationsSettings and MarketPreference rows computing the same
// ratings and sorting the same keys, in one run. Counter "screen_vs_plain" (goal: at most 2).
#include "data/ZrDataTables.h"
#include "data/ZrFormationData.h"
#include "data/ZrSquadData.h"
#include "screens/club/ZrGuiInterfaceMarket.h"
#include "screens/club/ZrPlayerSorting.h"
#include "screens/match/ZrMatchScreenHelpers.h"
#include "tools/ZrBenchWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace
{
// The squad of the first game league's first active member.
u32 FirstLeagueSquad()
{
    ZrDivisionsSquadsDataTable* members = ZrDivisionsSquadsDataTable::GetBound();
    for (u32 slot = 0; members && slot < members->GetRowCount(); ++slot) {
        const ZrDbRowRef row = members->GetRowAt(slot);
        const ZrDbRowRef division = row.IsEmpty() ? ZrDbRowRef{0, 0} : ZrDivisionsSquadsDataTable::GetDivision(row.m_uRecord);
        if (!division.IsEmpty() && ZrDivisionsDataTable::GetDivisionType(division.m_uRecord) == 1 &&
            ZrDivisionsSquadsDataTable::GetActive(row.m_uRecord))
            return ZrDivisionsSquadsDataTable::GetSquad(row.m_uRecord).m_uRecord;
    }
    return 0;
}

double ScreenPass(u32 squad)
{
    const auto start = std::chrono::steady_clock::now();
    ZrRefPtr<ZrGuiInterfaceMarket> screen(new ZrGuiInterfaceMarket());
    screen->SetUserSquad(ZrDbRowRef::FromRecord(squad));
    screen->LoadScreenData();
    for (u32 f = 0; f < screen->GetFormations().size(); ++f)
        screen->SelectFormation(static_cast<i32>(f));
    benchmark::DoNotOptimize(screen->GetRegulars().size() + screen->GetWishRows().size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PlainPass(u32 squadRecord)
{
    const auto start = std::chrono::steady_clock::now();
    const ZrSquadData squad(squadRecord);
    ZrPlayerList players;
    squad.GetPlayers(players);
    u32 marked = 0;
    for (const ZrPlayerData& p : players)
        marked += p.IsOnSale();
    ZrDbRowVector wishes;
    ZrDataTable* preferences = ZrMarketPreferenceDataTable::GetBound();
    for (u32 slot = 0; slot < preferences->GetRowCount(); ++slot)
        if (!preferences->GetRowAt(slot).IsEmpty())
            wishes.push_back(preferences->GetRowAt(slot));
    std::vector<ZrFormationData> formations;
    ZrDataTable* table = ZrFormationsSettingsDataTable::GetBound();
    for (u32 slot = table->GetRowCount(); slot-- > 0;) {
        const u32 record = table->GetRowAt(slot).m_uRecord;
        if (record && ZrFormationsSettingsDataTable::GetTotPlayersOnField(record) == 11 &&
            (u8(ZrFormationsSettingsDataTable::GetType(record)) & 0x3c) == 0)
            formations.push_back(ZrFormationData(record));
    }
    f32 sum = 0.0f;
    for (const ZrFormationData& formation : formations) {
        ZrPlayerList regulars, others, bench;
        if (formation.GetType() == 0) {
            squad.ComputeFormationRating(formation, regulars, bench, true);
            SetFormationLineUp(formation, regulars, bench);
        }
        formation.FillFromSquad(squadRecord);
        const bool computed = !regulars.empty();
        for (const ZrPlayerData& p : players) {
            const u32 position = formation.GetPositionOfPlayer(p.GetRecord());
            if (position >= 11)
                others.push_back(p);
            else if (!computed)
                regulars.push_back(p);
        }
        // The same keys as the screen's sorts: role order and position, then the first role.
        std::sort(regulars.begin(), regulars.end(), [&](const ZrPlayerData& a, const ZrPlayerData& b) {
            const i32 ra = GetRoleSortOrder(formation.GetRoleOfPlayer(a.GetRecord()));
            const i32 rb = GetRoleSortOrder(formation.GetRoleOfPlayer(b.GetRecord()));
            return ra != rb ? ra < rb : formation.GetPositionOfPlayer(a.GetRecord()) < formation.GetPositionOfPlayer(b.GetRecord());
        });
        for (const ZrPlayerData& r : regulars) {
            const u32 role = formation.GetRoleOfPlayer(r.GetRecord());
            sum += r.ComputeRoleRating(role, 0);
            const ZrPlayerData sub = ZrSquadData::PickPlayerForRole(others, role, nullptr, true, false);
            if (!sub.IsNull())
                sum += sub.ComputeRoleRating(role, 0);
        }
        for (u32 p = 0; p < 11; ++p) {
            const ZrPlayerData player(formation.GetPlayerOfPosition(p));
            if (!player.IsNull())
                sum += player.ComputeRoleRating(formation.GetRoleOfPlayer(player.GetRecord()), 0);
        }
        std::sort(players.begin(), players.end(), [](const ZrPlayerData& a, const ZrPlayerData& b) {
            return GetRoleSortOrder(a.GetFirstRole()) < GetRoleSortOrder(b.GetFirstRole());
        });
        for (const ZrPlayerData& p : players)
            sum += p.GetBestRoleRating(0);
    }
    benchmark::DoNotOptimize(sum + f32(marked + wishes.size()));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_MarketScreenDataAgainstPlainLoop(benchmark::State& state)
{
    ZrFormationInformation boxes;
    if (!ZrBenchStartSeasonData(&boxes) || !ZrBenchLoadWorld(1, boxes)) {
        state.SkipWithError("the default world did not load");
        return;
    }
    const u32 squad = FirstLeagueSquad();
    if (!squad) {
        state.SkipWithError("no league squad");
        return;
    }
    // Ten wishes, as a full wish list.
    for (u32 i = 0; i < 10; ++i) {
        const u32 row = ZrMarketPreferenceDataTable::GetBound()->CreateRow().m_uRecord;
        ZrMarketPreferenceDataTable::SetRole(row, 65);
        ZrMarketPreferenceDataTable::SetImportance(row, 2);
        ZrMarketPreferenceDataTable::SetPriority(row, 2);
    }
    double screen = 0.0, plain = 0.0;
    for (auto _ : state) {
        // Alternated, so that neither pays the other's first touch of the rows.
        plain += PlainPass(squad);
        screen += ScreenPass(squad);
    }
    state.counters["screen_ms"] = screen * 1e3 / double(state.iterations());
    state.counters["plain_ms"] = plain * 1e3 / double(state.iterations());
    state.counters["screen_vs_plain"] = plain > 0.0 ? screen / plain : 0.0;
}
BENCHMARK(BM_MarketScreenDataAgainstPlainLoop)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
