// ZrUserSquadData team-dynamics benchmark: UpdateTeamDynamics (0.5) on a 30-player user squad (drift, influence
// network step, social pulls, leadership groups: about 5,000 relation look-ups), against a reference that makes the
// same friendship reads and writes through a ready 30 x 30 table of relation row handles and does the same
// arithmetic on plain arrays. The goal is at most 20 times the reference.
#include "data/ZrDataCache.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrRelationData.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "io/ZrMemStream.h"
#include "tests/ZrTestDataImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr u32 DYNAMICS_BENCH_PLAYERS = 30;

// The databases loaded empty and a user squad of 30 players with mixed friendships, drives and leading.
bool MakeDynamicsBenchClub(ZrUserSquadData* user, ZrUserPlayerDataList* players)
{
    if (!ZrTestBindEmptyDatabases())
        return false;
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    const ZrDbRowRef squad = data->GetSquadsTable()->CreateRow();
    for (u32 i = 0; i < DYNAMICS_BENCH_PLAYERS; ++i) {
        const ZrDbRowRef player = data->GetPlayersTable()->CreateRow();
        ZrPlayersDataTable::SetPlayerId(player.m_uRecord, 100 + i);
        ZrPlayersDataTable::SetSquad(player.m_uRecord, squad);
        const ZrDbRowRef person = data->GetPersonsTable()->CreateRow();
        ZrPersonsDataTable::SetSquad(person.m_uRecord, squad);
        ZrPlayersDataTable::SetPerson(player.m_uRecord, person);
    }
    const ZrDbRowRef row = data->GetUserSquadsTable()->CreateRow();
    ZrUserSquadsDataTable::SetSquad(row.m_uRecord, squad);
    *user = ZrUserSquadData(row.m_uRecord);
    user->GetUserPlayers(*players);
    for (u32 i = 0; i < players->size(); ++i) {
        const ZrUserPlayerData& p = (*players)[i];
        p.SetLeadershipDrive(f32((i * 7) % 10) / 10.0f);
        p.SetSociability(f32(i % 5) / 5.0f - 0.4f);
        p.SetLeading(i % 6 == 0 ? 0.6f : 0.1f);
        for (u32 j = i + 1; j < players->size(); ++j)
            ZrRelationData::FindOrCreate(p.GetRecord(), (*players)[j].GetRecord())
                .SetFriendship(f32((i * 13 + j * 7) % 21) / 10.0f - 1.0f);
    }
    user->UpdateTeamDynamics(0.5f);
    return true;
}

void BM_UserSquadTeamDynamics(benchmark::State& state)
{
    ZrUserSquadData user;
    ZrUserPlayerDataList players;
    if (!MakeDynamicsBenchClub(&user, &players)) {
        state.SkipWithError("databases did not load");
        return;
    }
    for (auto _ : state)
        user.UpdateTeamDynamics(0.5f);
}
BENCHMARK(BM_UserSquadTeamDynamics);

// The same reads, writes and arithmetic through a ready table of handles, with the groups as the squad stored them.
void BM_UserSquadTeamDynamicsReference(benchmark::State& state)
{
    ZrUserSquadData user;
    ZrUserPlayerDataList players;
    if (!MakeDynamicsBenchClub(&user, &players)) {
        state.SkipWithError("databases did not load");
        return;
    }
    const u32 n = u32(players.size());
    std::vector<u32> relations(n * n, 0);
    std::vector<ZrRelationExtra*> extras(n * n, nullptr);
    for (u32 a = 0; a < n; ++a)
        for (u32 b = 0; b < n; ++b)
            if (a != b) {
                const ZrRelationData r = ZrRelationData::FindOrCreate(players[a].GetRecord(), players[b].GetRecord());
                relations[a * n + b] = r.GetRecord();
                extras[a * n + b] = r.GetCompanion();
            }
    std::vector<u32> groupOf(n, 0);
    const std::vector<std::vector<u32>>& groups = user.GetVolatile()->m_vGroups;
    for (u32 g = 0; g < groups.size(); ++g)
        for (u32 record : groups[g])
            for (u32 i = 0; i < n; ++i)
                if (players[i].GetRecord() == record)
                    groupOf[i] = g;
    std::vector<f32> drive(n), sociability(n), state0(n, 0.0f), weights(n * n), px(n), py(n);
    for (u32 i = 0; i < n; ++i) {
        drive[i] = players[i].GetLeadershipDrive();
        sociability[i] = players[i].GetSociability();
    }
    for (auto _ : state) {
        // Drift: every unordered pair once, read and written both ways.
        for (u32 a = 0; a < n; ++a)
            for (u32 b = a + 1; b < n; ++b) {
                const f32 sign = groupOf[a] == groupOf[b] ? 1.0f : -1.0f;
                const f32 s = (sociability[a] + sociability[b]) * 0.5f;
                const f32 f = std::clamp(ZrRelationsDataTable::GetFriendship(relations[a * n + b]) +
                                             sign * 0.001f * (1.0f + sign * 0.5f * s),
                                         -1.0f, 1.0f);
                ZrRelationsDataTable::SetFriendship(relations[a * n + b], f);
                ZrRelationsDataTable::SetFriendship(relations[b * n + a], f);
            }
        // Means, influences and the network step.
        for (u32 a = 0; a < n; ++a) {
            f32 sum = 0.0f;
            for (u32 b = 0; b < n; ++b) {
                if (a == b)
                    continue;
                const f32 f = ZrRelationsDataTable::GetFriendship(relations[a * n + b]);
                sum += f;
                const f32 d = drive[b] - drive[a];
                const f32 w = f > -1.1920929e-07f ? (f + 1.0f) * 2.0f * d : (1.0f - d) * (f - 1.0f);
                extras[a * n + b]->SetValue(ZrRelationExtra::INFLUENCE, w);
                weights[a * n + b] = w;
            }
            players[a].SetMeanFriendship(sum / f32(n - 1));
        }
        f32 change = 0.0f;
        for (u32 j = 0; j < n; ++j) {
            f32 input = 0.0f;
            for (u32 i = 0; i < n; ++i)
                input += weights[i * n + j] * state0[i];
            const f32 next = 0.5f * (1.0f / (1.0f + std::exp(-input))) + 0.5f * state0[j];
            change += std::fabs(next - state0[j]);
            state0[j] = next;
            players[j].SetLeading(next);
        }
        ZrUserSquadsDataTable::SetDeltaLeading(user.GetRecord(), change / f32(n));
        // Social pulls.
        for (u32 i = 0; i < n; ++i) {
            px[i] = players[i].GetPersonalityPoint().m_fX;
            py[i] = players[i].GetPersonalityPoint().m_fY;
        }
        for (u32 a = 0; a < n; ++a) {
            f32 sx = 0.0f, sy = 0.0f;
            for (u32 b = 0; b < n; ++b) {
                if (a == b)
                    continue;
                const f32 l = std::clamp(state0[b] - state0[a], 0.0f, 1.0f);
                const f32 f = std::clamp(ZrRelationsDataTable::GetFriendship(relations[b * n + a]), 0.0f, 1.0f);
                const f32 w = std::clamp(0.5f * f + 0.5f * l + 2.0f * l * f, 0.0f, 1.0f);
                ZrRelationExtra* extra = extras[b * n + a];
                extra->SetValue(ZrRelationExtra::LEAD_WEIGHT, w);
                extra->SetValue(ZrRelationExtra::PULL_X, (px[b] - px[a]) * w);
                extra->SetValue(ZrRelationExtra::PULL_Y, (py[b] - py[a]) * w);
                sx += (px[b] - px[a]) * w;
                sy += (py[b] - py[a]) * w;
            }
            players[a].SetSocialPull(ZrVec2(std::clamp(sx / 5.0f, -1.0f, 1.0f), std::clamp(sy / 5.0f, -1.0f, 1.0f)));
        }
        // Groups: each player against each leader's influence.
        for (u32 p = 0; p < n; ++p) {
            f32 best = -100.0f;
            for (u32 k = 0; k < n; k += 6)
                if (k != p)
                    best = std::max(best, extras[p * n + k]->GetValue(ZrRelationExtra::INFLUENCE));
            benchmark::DoNotOptimize(best);
        }
    }
}
BENCHMARK(BM_UserSquadTeamDynamicsReference);
} // namespace
