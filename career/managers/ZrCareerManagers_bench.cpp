// Career managers benchmark: one end of a training-ground day over a 30-player user squad, the skills manager's
// decay (switch on), the energy manager's overnight recovery and the injury manager's healing and storage of ten
// injuries (OnEndOfDayUpdate of each), against a reference that touches the same UserPlayers, Players and
// UserPlayersInjuries cells once each through the generated accessors and does the same arithmetic. The goal is at
// most 10 times the reference.
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "core/ZrSettings.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrUserPlayerData.h"
#include "scene/ZrActivity.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrTestDataImages.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
constexpr u32 CAREER_BENCH_PLAYERS = 30;
constexpr u32 CAREER_BENCH_INJURED = 10;

struct CareerBenchClub
{
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrRefPtr<ZrActivity> m_kActivity;
    ZrRefPtr<ZrSkillsManager> m_kSkills;
    ZrRefPtr<ZrEnergyManager> m_kEnergy;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;
    std::vector<ZrRefPtr<ZrPlayerBaseEntity>> m_kEntities;
    std::vector<u32> m_kPlayers;
    std::vector<u32> m_kUsers;

    ~CareerBenchClub()
    {
        for (const auto& entity : m_kEntities)
            m_kActivity->DetachEntity(entity.Get());
        m_kLevel->DetachAllComponents(false);
        m_kLevel->DetachAllActivities();
    }

    // Thirty players of skill 60, half of them trained yesterday; every manager knows them.
    bool Make()
    {
        ZrStartObjectModelForTests();
        if (!ZrTestBindEmptyDatabases())
            return false;
        ZrSettings::SetBool("ZR_SKILLS_DECREASE_NOT_TRAINED_SKILLS", ZrSettings::RIGHTS_CONFIG, true);
        ZrDataDatabase* data = ZrDataDatabase::Instance();
        m_kLevel = new ZrLevel();
        m_kActivity = new ZrActivity();
        m_kLevel->AttachActivity(m_kActivity.Get());
        m_kSkills = new ZrSkillsManager();
        m_kEnergy = new ZrEnergyManager();
        m_kInjuries = new ZrInjuryManager();
        for (ZrComponent* manager : {static_cast<ZrComponent*>(m_kSkills.Get()),
                                     static_cast<ZrComponent*>(m_kEnergy.Get()),
                                     static_cast<ZrComponent*>(m_kInjuries.Get())})
            m_kLevel->AttachComponent(manager);
        for (u32 i = 0; i < CAREER_BENCH_PLAYERS; ++i) {
            const ZrDbRowRef row = data->GetPlayersTable()->CreateRow();
            ZrPlayersDataTable::SetPlayerId(row.m_uRecord, 100 + i);
            const ZrPlayerData player(row.m_uRecord);
            for (i32 skill = 0; skill < i32(ZrPlayerData::SKILL_COUNT); ++skill)
                player.SetAttribute(skill, 0.6f, true);
            const u32 user = player.GetUserPlayerData().GetRecord();
            ZrUserPlayersDataTable::SetHasTrainLastDay(user, i8(i % 2));
            player.SetEnergy(40.0f);
            ZrRefPtr<ZrPlayerBaseEntity> entity(new ZrPlayerBaseEntity());
            entity->BuildComponents();
            entity->GetDataComponent()->SetPlayerData(player);
            m_kActivity->AttachEntity(entity.Get());
            m_kSkills->AddPlayer(entity.Get());
            m_kEnergy->AddPlayer(entity.Get());
            m_kEntities.push_back(entity);
            m_kPlayers.push_back(row.m_uRecord);
            m_kUsers.push_back(user);
        }
        return true;
    }
    // Ten injuries long enough to outlast every day of the run.
    void Injure()
    {
        m_kInjuries->SetFitPlayers(CAREER_BENCH_PLAYERS);
        for (u32 i = 0; i < CAREER_BENCH_INJURED; ++i) {
            ZrInjuryManager::InjuredPlayer entry;
            entry.m_kEntity = m_kEntities[i * 3];
            entry.m_kInjuryId = ZrLabel8("BenchInjury");
            entry.m_uUnitsToInjuryEnd = 0xF0000000u;
            entry.m_uInactivityUnits = 1000;
            entry.m_uTotalInjuryUnits = entry.m_uUnitsToInjuryEnd;
            entry.m_uTotalInactivityUnits = 1000;
            m_kInjuries->AddInjuredPlayer(entry);
        }
    }
};

void BM_CareerEndOfTrainingDay(benchmark::State& state)
{
    CareerBenchClub club;
    if (!club.Make()) {
        state.SkipWithError("databases did not load");
        return;
    }
    club.Injure();
    for (auto _ : state) {
        club.m_kSkills->OnEndOfDayUpdate();
        club.m_kEnergy->OnEndOfDayUpdate();
        club.m_kInjuries->OnEndOfDayUpdate();
    }
}
BENCHMARK(BM_CareerEndOfTrainingDay);

// The same cells and arithmetic through the generated accessors: per player the trained flag, the sixteen skills
// and offsets, natural fitness and energy; then the injury rows deleted and written again.
void BM_CareerEndOfTrainingDayReference(benchmark::State& state)
{
    CareerBenchClub club;
    if (!club.Make()) {
        state.SkipWithError("databases did not load");
        return;
    }
    ZrDataTable* players = ZrPlayersDataTable::GetBound();
    ZrDataTable* users = ZrUserPlayersDataTable::GetBound();
    ZrUserPlayersInjuriesDataTable* injuries = ZrUserPlayersInjuriesDataTable::GetBound();
    constexpr u32 FIRST_OFFSET = 48;
    const f32 decay[3] = {0.1f, 0.05f, 0.0f};
    std::vector<u32> units(CAREER_BENCH_INJURED, 0xF0000000u);
    for (auto _ : state) {
        for (u32 i = 0; i < CAREER_BENCH_PLAYERS; ++i) {
            const u32 player = club.m_kPlayers[i];
            const u32 user = club.m_kUsers[i];
            if (ZrUserPlayersDataTable::GetHasTrainLastDay(user) != 1) {
                for (u32 k = 0; k < ZrPlayerData::SKILL_COUNT; ++k) {
                    const f32 base = f32(ZrDataTable::ReadField<i8>(players->GetColumn(19 + k), player)) / 100.0f;
                    const ZrDbColumn* column = users->GetColumn(FIRST_OFFSET + k);
                    const f32 offset = ZrDataTable::ReadField<f32>(column, user);
                    const f32 b = base + base * offset / 100.0f;
                    const f32 n = std::clamp(std::max(b - decay[k < 5 ? 0 : k < 11 ? 1 : 2] * 0.01f, base - 0.04f),
                                             0.1f, 1.0f);
                    ZrDataTable::WriteFloat(column, user, (n / base - 1.0f) * 100.0f);
                }
            }
            const f32 fitness = f32(ZrPlayersDataTable::GetIntegrity(player)) / 100.0f;
            const f32 c = ZrUserPlayersDataTable::GetHasTrainLastDay(user) == 1 ? 20.0f : 40.0f;
            ZrUserPlayersDataTable::SetEnergy(user,
                                              std::clamp(ZrUserPlayersDataTable::GetEnergy(user) + c * fitness, 0.0f, 100.0f));
        }
        injuries->DeleteAll();
        for (u32 i = 0; i < CAREER_BENCH_INJURED; ++i) {
            units[i] -= 240;
            ZrUserPlayerData(club.m_kUsers[i * 3]).AddInjury(ZrLabel8("BenchInjury").m_uValue, units[i], 1000,
                                                            0xF0000000u, 1000);
        }
    }
}
BENCHMARK(BM_CareerEndOfTrainingDayReference);
} // namespace
