// User squad benchmark: one game hour in one-second updates of a 30-player squad, each player with two running vice
// increments and an activity-mood entry (the vices manager's settling and the mood director's update), against a
// reference that does the same float additions on plain arrays. The goal is at most 10 times the reference.
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "club/squad/ZrActivityMoodDirector.h"
#include "club/squad/ZrVicesManager.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "scene/ZrActivity.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestProviders.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr u32 SQUAD_BENCH_PLAYERS = 30;
constexpr u32 SQUAD_BENCH_SECONDS = 3600;
constexpr f32 SQUAD_BENCH_RATES[2] = {5.0f / 3600.0f, -3.0f / 3600.0f};

struct SquadBenchClub
{
    std::unique_ptr<ZrTestProviderScope> m_pProviders;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrVicesManager> m_kVices;
    ZrRefPtr<ZrActivityMoodDirector> m_kMoods;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_kEntities;

    ~SquadBenchClub()
    {
        if (!m_kLevel)
            return;
        for (const auto& entity : m_kEntities)
            m_kActivity->DetachEntity(entity.Get());
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
    }

    bool Make()
    {
        ZrStartObjectModelForTests();
        if (!ZrTestBindEmptyDatabases())
            return false;
        m_pProviders = std::make_unique<ZrTestProviderScope>();
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrActivity();
        m_kLevel->AttachActivity(m_kActivity.Get());
        m_kVices = new ZrVicesManager();
        m_kMoods = new ZrActivityMoodDirector();
        m_kLevel->AttachComponent(m_kVices.Get());
        m_kLevel->AttachComponent(m_kMoods.Get());
        for (u32 i = 0; i < SQUAD_BENCH_PLAYERS; ++i) {
            const ZrDbRowRef row = ZrDataDatabase::Instance()->GetPlayersTable()->CreateRow();
            ZrPlayersDataTable::SetPlayerId(row.m_uRecord, 100 + i);
            const ZrPlayerData player(row.m_uRecord);
            player.GetUserPlayerData();
            ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
            entity->SetName(ZrString8(("BenchPlayer" + std::to_string(i)).c_str()));
            entity->BuildComponents();
            entity->GetDataComponent()->SetPlayerData(player);
            m_kActivity->AttachEntity(entity.Get());
            m_kEntities.push_back(entity);
        }
        return true;
    }
    // Both increments and the mood entries start again at the game date.
    void Start(const ZrDate& date)
    {
        m_pProviders->m_pGame->m_kDate = date;
        for (const auto& entity : m_kEntities) {
            m_kVices->AddTimedIncrement(entity.Get(), Vice_Food, SQUAD_BENCH_RATES[0]);
            m_kVices->AddTimedIncrement(entity.Get(), Vice_Party, SQUAD_BENCH_RATES[1]);
        }
    }
};

void BM_SquadVicesAndMoodsOneHour(benchmark::State& state)
{
    SquadBenchClub club;
    if (!club.Make()) {
        state.SkipWithError("databases did not load");
        return;
    }
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(1.0f);
    ZrDate date(2031, 8, 1, 9, 0);
    for (auto _ : state) {
        club.Start(date);
        for (u32 s = 0; s < SQUAD_BENCH_SECONDS; ++s) {
            date.AddDifference(ZrDateDifference(1));
            club.m_pProviders->m_pGame->m_kDate = date;
            club.m_kVices->Update(context);
            club.m_kMoods->Update(context);
        }
    }
}
BENCHMARK(BM_SquadVicesAndMoodsOneHour)->Unit(benchmark::kMillisecond);

// The same additions on arrays: each second every running increment and every mood entry grows by its rate.
void BM_SquadVicesAndMoodsOneHourReference(benchmark::State& state)
{
    std::vector<f32> vices(SQUAD_BENCH_PLAYERS * 2, 0.0f);
    std::vector<f32> moods(SQUAD_BENCH_PLAYERS, 0.0f);
    for (auto _ : state) {
        for (u32 s = 0; s < SQUAD_BENCH_SECONDS; ++s) {
            for (u32 p = 0; p < SQUAD_BENCH_PLAYERS; ++p) {
                vices[2 * p] += SQUAD_BENCH_RATES[0];
                vices[2 * p + 1] += SQUAD_BENCH_RATES[1];
                moods[p] += 0.25f / 3600.0f;
            }
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(vices.data());
        benchmark::DoNotOptimize(moods.data());
    }
}
BENCHMARK(BM_SquadVicesAndMoodsOneHourReference)->Unit(benchmark::kMillisecond);
} // namespace
