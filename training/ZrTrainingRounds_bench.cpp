// Training rounds benchmark: a club level with six long runs of the test exercise placed on the running track and
// four players in each, stepped 10,000 updates of 0.04 s at the club grounds' speed (a round due every 200 s of the
// level clock), against the same 24 players' rounds applied directly through the career managers at the same times
// of the same clock in the same run. The goal is at most 1.5 times the direct rounds.
#include "app/ZrGameTimer.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "core/ZrMat3.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "scene/ZrTransform.h"
#include "scene/ZrUpdateContext.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestExerciseComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestExerciseComponent, "ZrTestExerciseComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, 0x0541, 6, nullptr)

namespace
{
using Types = ZrTrainingExercisesDataTypes;
constexpr u32 ROUNDS_BENCH_EXERCISES = 6;
constexpr u32 ROUNDS_BENCH_PER_EXERCISE = 4;
constexpr u32 ROUNDS_BENCH_STEPS = 10000;
constexpr f32 ROUNDS_BENCH_STEP = 0.04f;
constexpr u32 TRACK = Types::LOCATION_CATEGORY_RUNNING_TRACK;

struct RoundsBenchClub
{
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    ZrRefPtr<ZrSkillsManager> m_kSkills;
    ZrRefPtr<ZrEnergyManager> m_kEnergy;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_kEntities;
    std::vector<u32> m_kUsers;
    std::vector<ZrRefPtr<ZrTrainingExercise>> m_kExercises;
    std::vector<ZrTestExerciseComponent*> m_kComponents;

    ~RoundsBenchClub()
    {
        if (m_kManager)
            m_kManager->OnPhaseSkip();
        for (const auto& entity : m_kEntities)
            m_kTraining->DetachEntity(entity.Get());
        if (m_kLevel) {
            m_kLevel->DetachAllComponents(false);
            m_kLevel->DetachAllActivities();
        }
    }

    // The shipped training data's long run, 24 players of skill 60 whom the managers know, and six long runs placed
    // side by side on a 1 x 6 track, four players in each.
    bool Make()
    {
        ZrStartObjectModelForTests();
        if (!ZrTestBindEmptyDatabases() || !(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create()))
            return false;
        if (!ZrTrainingExerciseData::Instance())
            ZrTrainingExerciseData::CreateInstance();
        ZrTrainingExerciseData::Instance()->Clear();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml";
        if (!ZrTrainingExerciseData::Instance()->LoadExerciseData(ZrPath(ZrString16().FromUtf8(data.c_str()))))
            return false;
        m_kLevel = new ZrLevel();
        m_kTraining = new ZrTrainingActivity();
        m_kLevel->AttachActivity(m_kTraining.Get());
        m_kSkills = new ZrSkillsManager();
        m_kEnergy = new ZrEnergyManager();
        m_kInjuries = new ZrInjuryManager();
        m_kManager = new ZrTrainingExerciseManager();
        for (ZrComponent* manager :
             {static_cast<ZrComponent*>(m_kSkills.Get()), static_cast<ZrComponent*>(m_kEnergy.Get()),
              static_cast<ZrComponent*>(m_kInjuries.Get()), static_cast<ZrComponent*>(m_kManager.Get())})
            if (!m_kLevel->AttachComponent(manager))
                return false;

        ZrTrainingExerciseDefinition track(TRACK, ZrString8("ZR_TRACK"), {});
        ZrTrainingExerciseDefinition::TypeDefinition run(Types::EXERCISE_TYPE_RUN, true);
        run.m_strName = ZrString8("LongRun");
        run.m_kNameLabel = ZrLabel8(run.m_strName);
        run.m_strClass = ZrString8("ZrTestExerciseComponent");
        ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
        placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
        run.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
        track.AddTypeDefinition(Types::EXERCISE_TYPE_RUN, run);
        m_kManager->AddDefinition(track);
        std::vector<ZrTrainingExerciseManager::Sector> sectors;
        for (u8 c = 1; c <= ROUNDS_BENCH_EXERCISES; ++c)
            sectors.push_back({1, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(10.0f * c, 0.0f, 0.0f), 1.0f)});
        if (!m_kManager->SetCategoryGrid(TRACK, sectors))
            return false;

        ZrDataDatabase* db = ZrDataDatabase::Instance();
        for (u32 i = 0; i < ROUNDS_BENCH_EXERCISES * ROUNDS_BENCH_PER_EXERCISE; ++i) {
            const ZrDbRowRef row = db->GetPlayersTable()->CreateRow();
            ZrPlayersDataTable::SetPlayerId(row.m_uRecord, 100 + i);
            const ZrPlayerData player(row.m_uRecord);
            for (i32 skill = 0; skill < i32(ZrPlayerData::SKILL_COUNT); ++skill)
                player.SetAttribute(skill, 0.6f, true);
            m_kUsers.push_back(player.GetUserPlayerData().GetRecord());
            player.SetEnergy(100.0f);
            ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
            entity->BuildComponents();
            entity->GetDataComponent()->SetPlayerData(player);
            m_kTraining->AttachEntity(entity.Get());
            m_kSkills->AddPlayer(entity.Get());
            m_kEnergy->AddPlayer(entity.Get());
            m_kEntities.push_back(entity);
        }
        for (u32 e = 0; e < ROUNDS_BENCH_EXERCISES; ++e) {
            ZrRefPtr<ZrTestExerciseComponent> component(new ZrTestExerciseComponent());
            component->SetExerciseType(Types::EXERCISE_TYPE_RUN);
            component->SetExerciseLevel(Types::EXERCISE_LEVEL_LIGHT);
            ZrRefPtr<ZrTrainingExercise> exercise(new ZrTrainingExercise(
                nullptr, Types::EXERCISE_TYPE_RUN, e + 1, Types::EXERCISE_LEVEL_LIGHT, nullptr, component.Get()));
            component->SetTrainingExercise(exercise.Get());
            m_kManager->StoreExercise(exercise.Get());
            m_kManager->PlaceExercise(*exercise, TRACK, u8(e + 1));
            if (component->GetOwner() != m_kTraining.Get() || component->GetExerciseLabel() != ZrLabel8("LongRun"))
                return false;
            for (u32 p = 0; p < ROUNDS_BENCH_PER_EXERCISE; ++p)
                component->AddPlayer(m_kEntities[e * ROUNDS_BENCH_PER_EXERCISE + p].Get(), ZrLabel8());
            m_kExercises.push_back(exercise);
            m_kComponents.push_back(component.Get());
        }
        return true;
    }
};

// Both sides alternated each iteration from the same time of the level clock and timed in processor time, so that a
// loaded machine slows both alike: the ratio of their summed times is the figure.
void BM_TrainingRoundsAgainstDirectManagers(benchmark::State& state)
{
    RoundsBenchClub club;
    if (!club.Make()) {
        state.SkipWithError("the club did not build");
        return;
    }
    const ZrTrainingExerciseData::Entry* entry =
        ZrTrainingExerciseData::Instance()->FindEntry(ZrLabel8("LongRun"), ZrLabel8(), Types::EXERCISE_LEVEL_LIGHT);
    if (!entry) {
        state.SkipWithError("no long run in the training data");
        return;
    }
    const ZrExerciseRound round = entry->ToRound();
    ZrGameTimer* clock = club.m_kLevel->GetGameTimer();
    const f32 start = clock->GetSeconds();
    ZrUpdateContext context;
    context.SetUpdateTimeDelta(ROUNDS_BENCH_STEP);
    f64 exercises = 0.0, direct = 0.0;
    u32 exerciseRounds = 0, directRounds = 0;
    // Each side starts fit, so that every round costs alike and none runs out of energy.
    const auto rest = [&club] {
        for (const auto& entity : club.m_kEntities)
            club.m_kEnergy->SetEnergy(entity.Get(), 100.0f, false);
    };
    for (auto _ : state) {
        rest();
        clock->AddSeconds(start - clock->GetSeconds());
        for (ZrTestExerciseComponent* component : club.m_kComponents)
            component->ResetRoundTimers();
        const auto first = std::clock();
        for (u32 step = 0; step < ROUNDS_BENCH_STEPS; ++step) {
            clock->Advance(ROUNDS_BENCH_STEP);
            for (ZrTestExerciseComponent* component : club.m_kComponents)
                component->Update(context);
        }
        const auto middle = std::clock();
        for (u32 user : club.m_kUsers) {
            exerciseRounds += ZrUserPlayersDataTable::GetHasTrainLastDay(user) == 1;
            ZrUserPlayersDataTable::SetHasTrainLastDay(user, 0);
        }

        rest();
        clock->AddSeconds(start - clock->GetSeconds());
        std::vector<f32> last(club.m_kEntities.size(), start);
        const auto second = std::clock();
        for (u32 step = 0; step < ROUNDS_BENCH_STEPS; ++step) {
            clock->Advance(ROUNDS_BENCH_STEP);
            const f32 now = clock->GetSeconds();
            for (u32 p = 0; p < club.m_kEntities.size(); ++p) {
                if (!(now - last[p] > g_fTrainingLoopExercisesRoundUpdate))
                    continue;
                ZrPlayerBaseEntity* player = club.m_kEntities[p].Get();
                benchmark::DoNotOptimize(club.m_kInjuries->HasPendingInjury(player));
                ZrUserPlayersDataTable::SetHasTrainLastDay(club.m_kUsers[p], 1);
                club.m_kEnergy->ConsumeTrainingEnergy(player, round);
                club.m_kSkills->OnExerciseRoundUpdate(round, player);
                last[p] = now;
                ++directRounds;
            }
        }
        const auto end = std::clock();
        for (u32 user : club.m_kUsers)
            ZrUserPlayersDataTable::SetHasTrainLastDay(user, 0);
        exercises += f64(middle - first) / CLOCKS_PER_SEC;
        direct += f64(end - second) / CLOCKS_PER_SEC;
    }
    const f64 n = f64(state.iterations());
    state.counters["exercises_ms"] = exercises * 1e3 / n;
    state.counters["direct_ms"] = direct * 1e3 / n;
    state.counters["direct_rounds"] = f64(directRounds) / n;
    state.counters["players_trained"] = f64(exerciseRounds) / n;
    state.counters["exercises_vs_direct"] = direct > 0.0 ? exercises / direct : 0.0;
}
BENCHMARK(BM_TrainingRoundsAgainstDirectManagers)->Unit(benchmark::kMillisecond)->Iterations(30);
} // namespace
