// ZrPlayerReactionSet benchmark: 30 user players with provider doubles, each given one update on a playground day and
// one during a running match, plus one team-dynamics step (870 link weights, a step at 0.5, 30 leading writes),
// against plain code that touches the same UserPlayers cells once through the generated accessors and computes the
// same 30 x 30 product, logistic and blend on float arrays. The goal is at most 20 times the plain code.
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrPlayerReactionSet.h"
#include "data/ZrUserPlayerData.h"
#include "data/ZrUserSquadDataVolatile.h"
#include "io/ZrMemStream.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestProviders.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
constexpr u32 REACTION_BENCH_PLAYERS = 30;

// The three databases loaded empty and bound, and 30 user players; false when a database does not load.
bool MakeReactionBenchWorld(std::vector<ZrUserPlayerData>* users)
{
    if (!ZrTestBindEmptyDatabases())
        return false;
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ZrDbRowRef squad = data->GetSquadsTable()->CreateRow();
    for (u32 i = 0; i < REACTION_BENCH_PLAYERS; ++i) {
        const ZrDbRowRef player = data->GetPlayersTable()->CreateRow();
        ZrPlayersDataTable::SetPlayerId(player.m_uRecord, 100 + i);
        ZrPlayersDataTable::SetSquad(player.m_uRecord, squad);
        ZrPlayersDataTable::SetPerson(player.m_uRecord, data->GetPersonsTable()->CreateRow());
        users->push_back(ZrPlayerData(player.m_uRecord).GetUserPlayerData());
        users->back().SetEnergy(60.0f);
        users->back().AddTrainerInput(0, 3, 1);
    }
    return true;
}

void BM_ReactionSetSquadUpdate(benchmark::State& state)
{
    std::vector<ZrUserPlayerData> users;
    if (!MakeReactionBenchWorld(&users)) {
        state.SkipWithError("databases did not load");
        return;
    }
    ZrTestProviderScope providers;
    for (ZrUserPlayerData& user : users)
        providers.m_pPlayers->m_vTeammates.push_back(&user);
    providers.m_pPlayers->m_kPunished = {users[0].GetRecord(), users[1].GetRecord()};
    providers.m_pPlayers->m_iStrongest = 150;
    ZrPlayerReactionSet* set = ZrPlayerReactionSet::Instance();
    ZrUserSquadDataVolatile dynamics;
    dynamics.BuildNetwork(REACTION_BENCH_PLAYERS);
    u32 hour = 0;
    for (auto _ : state) {
        hour = (hour + 1) % 24;
        providers.m_pGame->m_bMatchDay = false;
        providers.m_pGame->m_bPlaygroundDay = true;
        providers.m_pGame->m_bMatchInProgress = false;
        providers.m_pGame->m_kDate = ZrDate(2031, 8, 1 + (hour == 0), hour, 0);
        for (ZrUserPlayerData& user : users)
            set->UpdatePlayer(user);
        providers.m_pGame->m_bMatchDay = true;
        providers.m_pGame->m_bPlaygroundDay = false;
        providers.m_pGame->m_bMatchInProgress = true;
        providers.m_pGame->m_fMatchClock = f32(hour * 200);
        for (ZrUserPlayerData& user : users)
            set->UpdatePlayer(user);
        for (u32 i = 0; i < REACTION_BENCH_PLAYERS; ++i)
            for (u32 j = 0; j < REACTION_BENCH_PLAYERS; ++j)
                if (i != j)
                    dynamics.SetLinkWeight(i, j, f32((i * 7 + j * 3) % 11) / 11.0f - 0.5f);
        benchmark::DoNotOptimize(dynamics.Run(0.5f));
        for (u32 i = 0; i < REACTION_BENCH_PLAYERS; ++i)
            users[i].SetLeading(dynamics.GetOutput(i));
    }
    ZrDataCacheRegistry::Flush();
}
BENCHMARK(BM_ReactionSetSquadUpdate);

void BM_ReactionSetPlainReference(benchmark::State& state)
{
    std::vector<ZrUserPlayerData> users;
    if (!MakeReactionBenchWorld(&users)) {
        state.SkipWithError("databases did not load");
        return;
    }
    using T = ZrUserPlayersDataTable;
    f32 weights[REACTION_BENCH_PLAYERS][REACTION_BENCH_PLAYERS];
    f32 outputs[REACTION_BENCH_PLAYERS] = {};
    for (u32 i = 0; i < REACTION_BENCH_PLAYERS; ++i)
        for (u32 j = 0; j < REACTION_BENCH_PLAYERS; ++j)
            weights[i][j] = f32((i * 7 + j * 3) % 11) / 11.0f - 0.5f;
    for (auto _ : state) {
        for (ZrUserPlayerData& user : users) {
            const u32 r = user.GetRecord();
            T::SetNeedsShort(r, T::GetNeedsShort(r) + 0.001f);
            T::SetNeedsLong(r, T::GetNeedsLong(r) + 0.001f);
            T::SetPunishmentShort(r, T::GetPunishmentShort(r) + 0.001f);
            T::SetPunishmentLong(r, T::GetPunishmentLong(r) + 0.001f);
            T::SetTacticsShort(r, T::GetTacticsShort(r) + 0.001f);
            T::SetTacticsLong(r, T::GetTacticsLong(r) + 0.001f);
            T::SetFactShortMatch(r, T::GetFactShortMatch(r) + 0.001f);
            T::SetFactLongMatch(r, T::GetFactLongMatch(r) + 0.001f);
            T::SetTrainerTrainCondition(r, T::GetTrainerTrainCondition(r) + 0.001f);
            T::SetTrainerTrainIntensity(r, T::GetTrainerTrainIntensity(r) + 0.001f);
        }
        f32 change = 0.0f;
        for (u32 i = 0; i < REACTION_BENCH_PLAYERS; ++i) {
            f32 net = 0.0f;
            for (u32 j = 0; j < REACTION_BENCH_PLAYERS; ++j)
                net += weights[j][i] * outputs[j];
            const f32 next = f32(1.0 / (1.0 + std::exp(-double(net))));
            const f32 blended = outputs[i] + 0.5f * (next - outputs[i]);
            change += std::fabs(blended - outputs[i]);
            outputs[i] = blended;
        }
        for (u32 i = 0; i < REACTION_BENCH_PLAYERS; ++i)
            T::SetLeading(users[i].GetRecord(), outputs[i]);
        benchmark::DoNotOptimize(change);
    }
    ZrDataCacheRegistry::Flush();
}
BENCHMARK(BM_ReactionSetPlainReference);
} // namespace
