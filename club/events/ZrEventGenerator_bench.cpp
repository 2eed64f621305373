// Event generator benchmark: 30 players whose moods swing every pass, 20 generated-event entries (mood and vice),
// the generator filled anew and one players-loaded pass run, against a reference that computes the same
// probabilities, polarities and draws on plain arrays. The goal is at most 10 times the reference.
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrScheduledEventManager.h"
#include "club/events/ZrEventGenerator.h"
#include "club/events/ZrXmlScheduledEventManager.h"
#include "club/squad/ZrVicesManager.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayerData.h"
#include "game/flow/ZrGameDirector.h"
#include "scene/ZrActivity.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestProviders.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr u32 EVENT_BENCH_PLAYERS = 30;
constexpr u32 EVENT_BENCH_SPECIFICATIONS = 20;

using Manager = ZrXmlScheduledEventManager;

// Even event entries are mood events (good and bad in turn), odd ones vice events.
Manager::LuaGeneratedEventSpecification BenchSpecification(u32 i)
{
    Manager::LuaGeneratedEventSpecification spec;
    spec.m_strListName = ZrString16(u"GeneratedEvents");
    spec.m_strEventName = ZrString16().FromUtf8(("BenchEvent" + std::to_string(i)).c_str());
    spec.m_strTargetType = ZrString16(u"Entity");
    spec.m_strScriptName = ZrString16(u"Events/ClubEvents.lua");
    spec.m_strScriptFunction = ZrString16(u"OnTrainingSulk");
    spec.m_strTriggerCategory = ZrString16(u"Asap");
    spec.m_iAllowedTime = 3600;
    if (i % 2 == 0) {
        auto mood = std::make_shared<Manager::MoodEventCategory>();
        mood->m_uActivity = 1;
        mood->m_uType = 1 + i % 4;
        mood->m_uGoodness = (i / 2) % 2;
        mood->m_fEventTendencyMax = 1.0f;
        mood->m_uPriority = 1 + i % 3;
        spec.m_kCategory = mood;
    } else {
        auto vice = std::make_shared<Manager::ViceEventCategory>();
        vice->m_eVice = ZrVice(VICE_FIRST + i % 6);
        vice->m_iViceMin = 0;
        vice->m_iViceMax = 100;
        vice->m_uPriority = 1 + i % 3;
        spec.m_kCategory = vice;
    }
    return spec;
}

struct EventBenchClub
{
    std::unique_ptr<ZrTestProviderScope> m_pProviders;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrGameDirector> m_kDirector;
    ZrRefPtr<ZrVicesManager> m_kVices;
    ZrRefPtr<ZrScheduledEventManager> m_kCalendar;
    ZrRefPtr<ZrEventGenerator> m_kGenerator;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_kEntities;

    ~EventBenchClub()
    {
        if (!m_kLevel)
            return;
        for (const auto& entity : m_kEntities)
            m_kActivity->DetachEntity(entity.Get());
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
        Manager::Instance().Clear();
        ZrSettings::SetBoolUnsafe("ZR_DISABLE_PLAYER_EVENTS", true);
    }

    bool Make()
    {
        ZrStartObjectModelForTests();
        // Unseeded, every draw of both benchmarks would log a line.
        ZrRandomizer::SeedAll();
        if (!ZrTestBindEmptyDatabases())
            return false;
        ZrSettings::SetBoolUnsafe("ZR_DISABLE_PLAYER_EVENTS", false);
        m_pProviders = std::make_unique<ZrTestProviderScope>();
        m_pProviders->m_pGame->m_kDate = ZrDate(2031, 8, 1, 9, 0);
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrActivity();
        m_kLevel->AttachActivity(m_kActivity.Get());
        m_kDirector = new ZrGameDirector();
        m_kVices = new ZrVicesManager();
        m_kCalendar = new ZrScheduledEventManager();
        m_kGenerator = new ZrEventGenerator();
        Manager::Instance().Clear();
        for (u32 i = 0; i < EVENT_BENCH_SPECIFICATIONS; ++i)
            Manager::Instance().AddSpecification(BenchSpecification(i));
        for (ZrComponent* component : std::initializer_list<ZrComponent*>{m_kDirector.Get(), m_kVices.Get(),
                                                                          m_kCalendar.Get(), m_kGenerator.Get()})
            m_kLevel->AttachComponent(component);
        for (u32 i = 0; i < EVENT_BENCH_PLAYERS; ++i) {
            const ZrDbRowRef row = ZrDataDatabase::Instance()->GetPlayersTable()->CreateRow();
            ZrPlayersDataTable::SetPlayerId(row.m_uRecord, 100 + i);
            // A person row gives the user player his mood record, which every pass swings.
            ZrPlayersDataTable::SetPerson(row.m_uRecord, ZrDataDatabase::Instance()->GetPersonsTable()->CreateRow());
            const ZrPlayerData player(row.m_uRecord);
            const ZrUserPlayerData user = player.GetUserPlayerData();
            for (i32 type = 1; type <= 4; ++type)
                user.SetBadBehaviorTendency(1, type, 0.3f + 0.1f * f32((i + u32(type)) % 5));
            ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
            entity->SetName(ZrString8(("BenchPlayer" + std::to_string(i)).c_str()));
            entity->BuildComponents();
            entity->GetDataComponent()->SetPlayerData(player);
            m_kActivity->AttachEntity(entity.Get());
            m_kDirector->RegisterEntity(entity.Get(), entity->GetGroups());
            m_kDirector->ActivateEntity(entity.Get(), true);
            m_kEntities.push_back(entity);
        }
        return true;
    }
    // Every player's mood swings to the other side; false when a player has no mood record to swing.
    bool Swing(u32 pass)
    {
        const f32 side = pass % 2 ? 0.5f : -0.5f;
        for (const auto& entity : m_kEntities) {
            ZrUserPersonState* state = entity->GetUserPersonData().GetState();
            if (!state)
                return false;
            state->m_afMoodPoint[0] = side;
            state->m_afMoodPoint[1] = side;
            state->m_eVisibleMood = pass % 2 ? ZrUserPersonData::MOOD_HAPPY : ZrUserPersonData::MOOD_SAD;
        }
        return true;
    }
};

void BM_EventGeneratorFillAndPass(benchmark::State& state)
{
    EventBenchClub club;
    if (!club.Make()) {
        state.SkipWithError("databases did not load");
        return;
    }
    if (!club.Swing(0)) {
        state.SkipWithError("a player has no mood record");
        return;
    }
    u32 pass = 0;
    for (auto _ : state) {
        club.Swing(++pass);
        club.m_kCalendar->m_kScheduledEvents.Clear();
        club.m_kGenerator->ClearRecords();
        club.m_kGenerator->OnPlayersLoaded();
    }
    state.counters["scheduled"] = f64(club.m_kCalendar->GetScheduledEvents().GetCount());
}
BENCHMARK(BM_EventGeneratorFillAndPass)->Unit(benchmark::kMicrosecond);

// The same work on arrays: per player and event entry the base probability, the goodness rules, the thresholds,
// a draw and the score; the lowest score wins.
void BM_EventGeneratorFillAndPassReference(benchmark::State& state)
{
    std::vector<f32> tendencies(EVENT_BENCH_PLAYERS * 4);
    for (u32 i = 0; i < EVENT_BENCH_PLAYERS; ++i)
        for (u32 type = 1; type <= 4; ++type)
            tendencies[i * 4 + type - 1] = 0.3f + 0.1f * f32((i + type) % 5);
    std::vector<i32> winners(EVENT_BENCH_PLAYERS);
    u32 pass = 0;
    for (auto _ : state) {
        const bool positive = ++pass % 2 != 0;
        for (u32 p = 0; p < EVENT_BENCH_PLAYERS; ++p) {
            f32 best = 3.4028235e+38f;
            i32 winner = -1;
            for (u32 s = 0; s < EVENT_BENCH_SPECIFICATIONS; ++s) {
                const bool mood = s % 2 == 0;
                f32 probability = mood ? tendencies[p * 4 + s % 4] : 0.0f;
                const u32 goodness = (s / 2) % 2;
                if (mood && (goodness == 0) != positive)
                    continue;
                if (goodness == 0 && positive)
                    probability = 1.0f - probability;
                if (!(probability > 0.25f))
                    continue;
                ZrRandUint local(static_cast<i32>(g_kRandomizerGame.Draw() ^ 123459876u));
                const f32 score = local.GetRandomFloat() / probability;
                if (score <= 1.0f && score < best) {
                    best = score;
                    winner = i32(s);
                }
            }
            winners[p] = winner;
        }
        benchmark::DoNotOptimize(winners.data());
        benchmark::ClobberMemory();
    }
    u32 scheduled = 0;
    for (i32 winner : winners)
        scheduled += winner >= 0 ? 1 : 0;
    state.counters["scheduled"] = f64(scheduled);
}
BENCHMARK(BM_EventGeneratorFillAndPassReference)->Unit(benchmark::kMicrosecond);
} // namespace
