// ZrTacticalEditorPitch benchmark (by hand): 1,000 drops evaluated against the swap, block and formation-box rules
// (a midfielder carried by the pointer to 1,000 seeded places among the editor's eleven pieces), against 1,000
// nearest-piece searches alone over the same pieces and places. The bar: within 3 times (counter
// "drops_vs_search" of the alternating run). The editor's pitch holds one team's eleven pieces; the opponents are
// no pieces of it. (Benchmarks sit at most two folders deep; the editor's files are under screens/match/tactics.)
// Run: btv_bench --benchmark_filter=TacticalEditorDrops
#include "core/ZrMat3.h"
#include "core/ZrRandomizer.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataTables.h"
#include "data/ZrFormationInformation.h"
#include "screens/match/tactics/ZrTacticRecords.h"
#include "screens/match/tactics/ZrTacticalEditorPitch.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestDataWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr u32 DROPS = 1000;

// The data tests' 4-4-2 places.
struct Places : ZrTestDataWorld
{
    using ZrTestDataWorld::Places442;
};

struct TacticalDropsBench
{
    TacticalDropsBench()
    {
        ZrTestBindEmptyDatabases();
        ZrFormationInformation::DestroyInstance();
        ZrFormationInformation::CreateInstance();
        ZrTestParseBoxes(ZrFormationInformation::Instance(), ZrTestFormationBoxes());
        ZrDataDatabase* db = ZrDataDatabase::Instance();
        const u32 squad = db->GetSquadsTable()->CreateRow().m_uRecord;
        ZrSquadsDataTable::SetDataValidated(squad, 1);
        // The fixture world's 4-4-2 with eighteen players of the squad.
        const ZrDbRowRef row = db->GetFormationsSettingsTable()->CreateRow();
        ZrFormationsSettingsDataTable::SetFormationId(row.m_uRecord, 1);
        ZrFormationsSettingsDataTable::SetType(row.m_uRecord, 3);
        ZrFormationsSettingsDataTable::SetTotPlayersOnField(row.m_uRecord, 11);
        ZrSquadsDataTable::SetCurrentFormationId(squad, 1);
        const std::vector<ZrTestPlace> places = Places::Places442();
        const ZrFormationData tactic(row.m_uRecord);
        for (u32 p = 0; p < places.size(); ++p) {
            const u32 place = db->GetFormationsPlayerSettingsTable()->CreateRow().m_uRecord;
            ZrFormationsPlayerSettingsDataTable::SetFormationRoleId(place, 100 + p);
            ZrFormationsPlayerSettingsDataTable::SetRole(place, u8(places[p].m_uRole));
            ZrFormationsPlayerSettingsDataTable::SetPositionX(place, places[p].m_fX);
            ZrFormationsPlayerSettingsDataTable::SetPositionY(place, places[p].m_fY);
            ZrDataTable::WriteRow(db->GetFormationsSettingsTable()->GetColumn(7 + p), row.m_uRecord,
                                  ZrDbRowRef::FromRecord(place));
            const u32 player = db->GetPlayersTable()->CreateRow().m_uRecord;
            ZrPlayersDataTable::SetPlayerId(player, 10 + p);
            ZrPlayersDataTable::SetSquad(player, ZrDbRowRef::FromRecord(squad));
            tactic.SetPlayerOfPosition(p, player);
        }
        m_pRecords = std::make_unique<ZrTacticRecords>(ZrSquadData(squad), 1, nullptr);
        m_pRecords->ReadTactics();
        ZrMat3 identity;
        identity.RotZ(0.0f);
        m_pPitch = std::make_unique<ZrTacticalEditorPitch>(m_pRecords.get(), ZrVec3(0, 0, 0), identity, 105.0f, 68.0f);
        m_pPitch->CreateMovableObjects();
        m_pPitch->PlacePieces();
        m_pPitch->ShowPieces(11);
        std::mt19937 random(7);
        std::uniform_real_distribution<f32> x(0.0f, 105.0f), y(-68.0f, 0.0f);
        for (u32 i = 0; i < DROPS; ++i)
            m_vPlaces.push_back(ZrVec3(x(random), y(random), 0.0f));
        // The drag stays under way: every cursor move evaluates the drop.
        ZrMovableObject* piece = m_pPitch->GetPiece(6);
        m_pPitch->OnButtonPressed(piece->GetWorldPosition(), piece, false);
        m_pPitch->OnCursorMoved(m_vPlaces[0]);
    }
    u32 Drops()
    {
        u32 sum = 0;
        for (const ZrVec3& place : m_vPlaces) {
            m_pPitch->OnCursorMoved(place);
            sum += m_pPitch->GetDraggedPiece()->GetRingColour().m_fR > 0.5f;
        }
        return sum;
    }
    // The nearest other piece to each place, and nothing more.
    u32 Searches()
    {
        ZrMovableObject* piece = m_pPitch->GetPiece(6);
        u32 sum = 0;
        for (const ZrVec3& place : m_vPlaces) {
            piece->SetBasePosition(place);
            const ZrVec3& at = piece->GetWorldPosition();
            f32 best = 1e30f;
            u32 nearest = 0;
            for (u32 i = 0; i < ZrTacticalEditorPitch::PIECES; ++i) {
                const ZrMovableObject* o = m_pPitch->GetPiece(i);
                if (o == piece)
                    continue;
                const ZrVec3& p = o->GetWorldPosition();
                const f32 d = (p.m_fX - at.m_fX) * (p.m_fX - at.m_fX) + (p.m_fY - at.m_fY) * (p.m_fY - at.m_fY);
                if (d < best) {
                    best = d;
                    nearest = i;
                }
            }
            sum += nearest;
        }
        return sum;
    }

    std::unique_ptr<ZrTacticRecords> m_pRecords;
    std::unique_ptr<ZrTacticalEditorPitch> m_pPitch;
    std::vector<ZrVec3> m_vPlaces;
};
} // namespace

static void BM_TacticalEditorDropsAgainstNearestSearch(benchmark::State& state)
{
    TacticalDropsBench bench;
    f64 drops = 0.0, searches = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench.Drops());
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bench.Searches());
        auto end = std::chrono::steady_clock::now();
        drops += std::chrono::duration<f64>(middle - start).count();
        searches += std::chrono::duration<f64>(end - middle).count();
    }
    state.counters["drops_us"] = drops * 1e6 / f64(state.iterations());
    state.counters["search_us"] = searches * 1e6 / f64(state.iterations());
    state.counters["drops_vs_search"] = searches > 0.0 ? drops / searches : 0.0;
}
BENCHMARK(BM_TacticalEditorDropsAgainstNearestSearch)->Unit(benchmark::kMicrosecond)->Iterations(50);
