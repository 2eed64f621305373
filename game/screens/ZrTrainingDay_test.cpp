// A headless training day on a plan of the test's own: each drill's rounds run, every player's skills and energy come
// out as his recorded rounds give through the skills manager's range table and the energy manager's cost, an injury
// only after a round that can injure, the day's training mark on exactly the players who trained, two runs of the day
// from the same new career alike, the set pieces the upgraded grounds offer taken, and the players with violations
// walked by their planners to the punishment while the others train, the build's chickens chased, a gym machine
// worked on, a tactics lesson's seated players trained, a whole point won releasing the player, and the day's save
// holding the squad's skills, energy and marks as they were checked.
#include "ai/ZrGomap.h"
#include "ai/ZrGomapMessageManager.h"
#include "ai/ZrPersonAiComponent.h"
#include "ai/ZrStaffAiComponents.h"
#include "animation/ZrEngineControllerSequence.h"
#include "animation/ZrPersonAnimationComponent.h"
#include "app/ZrLevel.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/upgrades/ZrEnvironmentUpgradeDefinitions.h"
#include "career/upgrades/ZrEnvironmentUpgradeType.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "career/settings/ZrCareerPlayerSettings.h"
#include "club/settings/ZrClubManagerSettings.h"
#include "club/settings/ZrClubWorldSettings.h"
#include "club/squad/ZrTrainingPunishmentsDirector.h"
#include "club/squad/ZrUserSquadManager.h"
#include "club/squad/ZrVicesManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrRandomizer.h"
#include "core/ZrRefPtr.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "db/ZrDb.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrGameStateProvider.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/screens/ZrPlaygroundTestScreen.h"
#include "io/ZrMemStream.h"
#include "match/ZrPlayerEntity.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrParameterTable.h"
#include "scene/ZrSceneGraphNode.h"
#include "scene/ZrSceneObject.h"
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"
#include "tests/ZrGroundsPeopleFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSequenceManagerScope.h"
#include "tests/ZrTestWhenAsked.h"
#include "tests/ZrTrainingDayPlan.h"
#include "training/ZrHeadlessTrainingPlan.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrPunishmentRunningChickenComponent.h"
#include "training/ZrTrainingCornerKicksComponent.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingFreeKicksComponent.h"
#include "training/ZrTrainingMachineControlledComponent.h"
#include "training/ZrTrainingTacticsComponent.h"
#include "world/ZrChickenEntity.h"
#include "world/ZrEntityFactory.h"
#include "world/ZrPersonEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr u32 kTrainingDayMaxSteps = 6000;
constexpr u32 kStaminaSkill = 2;

// One round of an entry applied by hand to a player's sixteen skills (bases: his base values): each improvement, and
// with the switch each decrease, its amount the round's share of the day, through the range table; a group code
// moves each skill of its group.
void ApplyRoundByHand(ZrSkillsManager& skillsManager, const ZrTrainingExerciseData::Entry& entry, f32 share,
                      const std::vector<f32>& bases, std::vector<f32>& skills)
{
    const auto apply = [&](u32 code, f32 percent) {
        const u32 first = code < ZrSkillsManager::SKILL_COUNT ? code
                          : code == ZrSkillsManager::CODE_PHYSICAL ? 0u
                          : code == ZrSkillsManager::CODE_TECHNICAL ? 5u
                          : code == ZrSkillsManager::CODE_TACTICAL ? 11u
                                                                   : 0u;
        const u32 last = code < ZrSkillsManager::SKILL_COUNT ? code + 1
                         : code == ZrSkillsManager::CODE_PHYSICAL ? 5u
                         : code == ZrSkillsManager::CODE_TECHNICAL ? 11u
                                                                  : 16u;
        for (u32 skill = first; skill < last && skill < skills.size() && skill < bases.size(); ++skill)
            skills[skill] = skillsManager.ComputeNewSkillValue(bases[skill], skills[skill], percent * 0.01f);
    };
    for (const auto& gain : entry.m_kImprovements)
        if (gain.m_uCode <= ZrSkillsManager::CODE_ALL)
            apply(gain.m_uCode, gain.m_fAmount * share);
    if (g_bSkillsDecreaseNotTrainedSkills)
        for (const auto& loss : entry.m_kDecreases)
            if (loss.m_uCode <= ZrSkillsManager::CODE_ALL)
                apply(loss.m_uCode, -loss.m_fAmount * share);
}

// A setting held at a value while this lives, then given back its own.
template <class T> class HeldSetting
{
public:
    HeldSetting(T& setting, T value) : m_rSetting(setting), m_kOwn(setting) { setting = value; }
    ~HeldSetting() { m_rSetting = m_kOwn; }
    HeldSetting(const HeldSetting&) = delete;
    HeldSetting& operator=(const HeldSetting&) = delete;

private:
    T& m_rSetting;
    const T m_kOwn;
};

struct TrainingDayOutcome
{
    // Per squad index, the sixteen skill values after the day; and the rounds as (squad index, exercise, role).
    std::map<u32, std::vector<f32>> m_kSkills;
    std::vector<std::string> m_kRounds;
    u32 m_uInjured = 0;
};

class TrainingDayTest : public ZrGroundsPeopleFixture
{
protected:
    TrainingDayTest() : ZrGroundsPeopleFixture(u"Scripts\\Gameplay\\People") {}

    static std::vector<f32> SkillsOf(const ZrPlayerBaseEntity* player)
    {
        std::vector<f32> skills;
        const ZrPlayerDataComponent* data = player->GetDataComponent();
        for (u32 skill = 0; data && skill < ZrSkillsManager::SKILL_COUNT; ++skill)
            skills.push_back(data->GetSkillValue(skill));
        return skills;
    }

    // One day of the plan on the grounds of a new career: the assigned players set a metre from their roles' hot
    // spots (as after the walk there), then stepped until every placed drill has lived two rounds.
    // plan: a plan text; prepare (may be empty) runs on the loaded grounds before the session starts, check (may be
    // empty) on the grounds and the placed drills after the day's own checks.
    void LiveTheDay(const char* plan, TrainingDayOutcome* outcome,
                    const std::function<void(ZrLevel*)>& prepare = {},
                    const std::function<void(ZrLevel*, const std::vector<const ZrTrainingExerciseComponent*>&)>&
                        check = {},
                    const std::function<bool(ZrLevel*, const std::vector<const ZrTrainingExerciseComponent*>&)>&
                        livedEnough = {},
                    bool saved = false)
    {
        LoadNewCareer();
        ASSERT_FALSE(HasFatalFailure());
        ZrSequenceManagerScope sequences;
        ZrRandomizer::SeedAll();
        ZrGroundsScreenRun grounds;
        ASSERT_TRUE(grounds.LoadAndStepTwice());
        ZrLevel* world = grounds.m_kScreen->GetLevel();
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
        ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
        auto* skillsManager = world ? static_cast<ZrSkillsManager*>(
                                          world->GetComponentByRtti(ZrSkillsManager::GetStaticRtti()))
                                    : nullptr;
        const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
        auto* injuries = world ? static_cast<ZrInjuryManager*>(
                                     world->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()))
                               : nullptr;
        ASSERT_TRUE(manager && squad && skillsManager && injuries && data);
        u32 line = 0;
        ZrRefPtr<ZrXmlNode> root =
            ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(plan), u32(std::strlen(plan)), &line);
        ASSERT_TRUE(root);
        ZrHeadlessTrainingPlan session;
        ASSERT_TRUE(session.LoadRoot(root.Get()));
        if (prepare)
            prepare(world);
        ASSERT_GT(session.StartSession(world), 0u) << ZrTestLogText(ZrLogger::WARNING);
        // The energy the squad wins back over the hours is the energy manager's own: held at none, so that the
        // day's energy is its training rounds' alone.
        const HeldSetting<f32> resting(g_fEnergyFreeTimeRecover1h, 0.0f);
        const HeldSetting<f32> active(g_fEnergyFreeTimeActivityRecover1h, 0.0f);
        std::vector<const ZrTrainingExerciseComponent*> drills;
        std::vector<u32> types;
        std::map<const ZrPlayerBaseEntity*, u32> indices;
        std::map<const ZrPlayerBaseEntity*, std::vector<f32>> before;
        std::map<const ZrPlayerBaseEntity*, f32> energyBefore;
        std::map<const ZrPlayerBaseEntity*, bool> hurtBefore;
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            auto* player = ZrRttiKindCast<ZrPlayerEntity>(squad->GetPlayerAt(i));
            if (!player)
                continue;
            indices[player] = i;
            before[player] = SkillsOf(player);
            energyBefore[player] = player->GetEnergy();
            hurtBefore[player] = injuries->IsPlayerInjured(player);
            const ZrTrainingExerciseRole* role = manager->GetAssignedTrainingExerciseRoleOfPlayer(player);
            const auto* drill = role ? ZrRttiKindCast<ZrTrainingExerciseComponent>(
                                           role->GetTrainingExercise()->GetComponent())
                                     : nullptr;
            if (drill && std::find(drills.begin(), drills.end(), drill) == drills.end()) {
                drills.push_back(drill);
                types.push_back(role->GetTrainingExercise()->GetExerciseType());
            }
            if (!role || !role->GetHotSpot())
                continue;
            const ZrVec3 spot = role->GetHotSpot()->GetSceneGraphRoot()->GetWorldTranslation();
            player->GetAiComponent()->Reset();
            player->SetTranslation(ZrVec3(spot.m_fX + 1.0f, spot.m_fY, player->GetTranslation().m_fZ));
        }
        // Every drill of the plan placed and given players.
        for (const ZrHeadlessTrainingPlan::Exercise& planned : session.GetExercises())
            EXPECT_NE(std::find(types.begin(), types.end(), planned.m_uType), types.end())
                << "the drill of type " << planned.m_uType << " has no players";
        const auto roundsOf = [&](const ZrTrainingExerciseComponent* drill) {
            u32 count = 0;
            for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds())
                count += round.m_kExercise == drill->GetExerciseLabel() ? 1u : 0u;
            return count;
        };
        const auto allLived = [&]() {
            for (const ZrTrainingExerciseComponent* drill : drills)
                if (roundsOf(drill) < 2)
                    return false;
            return true;
        };
        // The extra condition is asked after every step, so that it can watch the day as it goes.
        for (u32 step = 0; step < kTrainingDayMaxSteps; ++step) {
            const bool enough = !livedEnough || livedEnough(world, drills);
            if (enough && allLived())
                break;
            grounds.Step();
        }
        for (size_t i = 0; i < drills.size(); ++i)
            EXPECT_GE(roundsOf(drills[i]), 2u) << "the drill of type " << types[i] << " lived too few rounds";
        // Each player's skills recomputed from his recorded rounds alone: per round the entry of its exercise, role
        // and level, each amount the round's share of the day, through the range table.
        const f32 share = g_fTrainingLoopExercisesRoundUpdate / (g_fPlayerMaxTrainingMinutesXDay * 60.0f);
        std::map<const ZrPlayerBaseEntity*, std::vector<f32>> expected = before;
        const auto basesOf = [](const ZrPlayerBaseEntity* player) {
            std::vector<f32> bases;
            const ZrPlayerDataComponent* component = player->GetDataComponent();
            for (u32 skill = 0; component && skill < ZrSkillsManager::SKILL_COUNT; ++skill)
                bases.push_back(component->GetBaseSkillValue(skill));
            return bases;
        };
        // Energy: each round of an entry with a cost takes it scaled by the round's share of the day, by what the
        // player's stamina (as trained up to that round) leaves and by the weather's factor of the day's heat.
        ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState();
        const f32 weather =
            ZrEnergyManager::ComputeWeatherFactor(game ? game->GetTemperature() : g_fEnergyMiddleTemperature);
        std::map<const ZrPlayerBaseEntity*, f32> energy = energyBefore;
        for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds()) {
            ASSERT_TRUE(indices.count(round.m_pPlayer)) << "a round of a player outside the squad";
            if (const ZrTrainingExerciseData::Entry* entry =
                    data->FindEntry(round.m_kExercise, round.m_kRole, round.m_uLevel);
                entry && entry->HasEnergyCost() && g_bEnergyEnabled) {
                const f32 stamina = std::clamp(1.0f - expected[round.m_pPlayer][kStaminaSkill], 0.1f, 1.0f);
                energy[round.m_pPlayer] = std::clamp(
                    energy[round.m_pPlayer] - entry->m_fEnergy * stamina * weather * 100.0f * share, 0.0f, 100.0f);
            }
            outcome->m_kRounds.push_back(std::to_string(indices[round.m_pPlayer]) + " " +
                                         std::to_string(round.m_kExercise.m_uValue) + " " +
                                         std::to_string(round.m_kRole.m_uValue));
            const ZrTrainingExerciseData::Entry* entry =
                data->FindEntry(round.m_kExercise, round.m_kRole, round.m_uLevel);
            if (!entry || !g_bSkillsChangeEnabled)
                continue;
            ApplyRoundByHand(*skillsManager, *entry, share, basesOf(round.m_pPlayer), expected[round.m_pPlayer]);
        }
        // The day's mark: exactly the players with a round of an entry that counts as training.
        std::map<const ZrPlayerBaseEntity*, bool> trained;
        for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds()) {
            const ZrTrainingExerciseData::Entry* entry =
                data->FindEntry(round.m_kExercise, round.m_kRole, round.m_uLevel);
            trained[round.m_pPlayer] = trained[round.m_pPlayer] || (entry && entry->m_bValidForTraining);
        }
        // An injury of the day only for a player with a round of an entry that can injure.
        std::map<const ZrPlayerBaseEntity*, bool> risked;
        for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds()) {
            const ZrTrainingExerciseData::Entry* entry =
                data->FindEntry(round.m_kExercise, round.m_kRole, round.m_uLevel);
            risked[round.m_pPlayer] = risked[round.m_pPlayer] || (entry && entry->AllowsInjuries());
        }
        for (const auto& [player, index] : indices)
            if (!hurtBefore[player] && injuries->IsPlayerInjured(player)) {
                ++outcome->m_uInjured;
                EXPECT_TRUE(risked[player]) << "squad player " << index << " was hurt in no round that can injure";
            }
        for (const auto& [player, index] : indices) {
            const u32 record = player->GetDataComponent() ? player->GetDataComponent()->GetUserPlayerRecord() : 0;
            ASSERT_NE(record, 0u) << "squad player " << index;
            EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(record) == 1, trained[player])
                << "squad player " << index;
        }
        u32 changed = 0, tired = 0;
        for (const auto& [player, skills] : expected) {
            const std::vector<f32> after = SkillsOf(player);
            // The skill is kept as an offset from its base, so a value read back may differ from the one computed
            // in its last bits (a few millionths after a day's rounds); a round moves a skill by far more.
            for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT && skill < after.size(); ++skill)
                EXPECT_NEAR(after[skill], skills[skill], 4e-6f)
                    << "squad player " << indices[player] << ", skill " << skill;
            changed += after != before[player] ? 1u : 0u;
            EXPECT_NEAR(player->GetEnergy(), energy[player], 1e-3f) << "squad player " << indices[player];
            tired += player->GetEnergy() < energyBefore[player] ? 1u : 0u;
            outcome->m_kSkills[indices[player]] = after;
        }
        EXPECT_GT(changed, 0u) << "the day trained nobody";
        EXPECT_GT(tired, 0u) << "the day tired nobody";
        if (check)
            check(world, drills);
        if (saved)
            ExpectTheSaveHoldsTheSquad(grounds.m_kScreen.Get());
        ASSERT_TRUE(grounds.m_kScreen->BeginUnload(true));
    }

    // The day saved in a slot: the main database read back from the save holds, row by row, the user players' skill
    // offsets, energy and training mark of the live one, each bit for bit (so the skills checked above are the saved
    // ones). The slot is deleted after.
    void ExpectTheSaveHoldsTheSquad(ZrLevelScreen* screen)
    {
        constexpr i32 SLOT = 1;
        ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(SLOT, screen)) << ZrTestLogText(ZrLogger::ERROR);
        const std::filesystem::path file = Saves() / ("Save" + std::to_string(SLOT)) / "MAINDB.GDB";
        ASSERT_TRUE(std::filesystem::exists(file)) << "the save's main database";
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ZrDb* saved = ZrDb::Create();
        ZrMemStream stream(bytes.data(), u32(bytes.size()));
        u16 revision = 0;
        const bool loaded = saved->Load(&stream, &revision);
        const ZrDb* live = ZrDataDatabase::Instance() ? ZrDataDatabase::Instance()->GetMainDb() : nullptr;
        std::vector<std::vector<u32>> rows[2];
        for (u32 side = 0; side < 2 && loaded && live; ++side) {
            const ZrDb* db = side == 0 ? live : saved;
            const i32 index = db->FindTable("UserPlayers");
            const ZrDbTable* table = index >= 0 ? db->GetTable(u32(index)) : nullptr;
            if (!table)
                continue;
            struct Reading
            {
                const ZrDbTable* m_pTable;
                std::vector<std::vector<u32>>* m_pRows;
            } reading{table, &rows[side]};
            table->ForEachRecord(
                [](const ZrDbRowRef& row, void* user) {
                    auto* into = static_cast<Reading*>(user);
                    std::vector<u32> values;
                    for (u32 c = 0; c < into->m_pTable->GetColumnCount(); ++c) {
                        const ZrDbColumn* column = into->m_pTable->GetColumn(c);
                        const std::string name = column->GetName();
                        const bool kept = (name.size() > 7 && name.compare(name.size() - 6, 6, "Offset") == 0) ||
                                          name == "fEnergy" || name == "iHasTrainLastDay";
                        if (!kept)
                            continue;
                        ZrDbValue value;
                        value.BindRecord(row.m_uRecord, column);
                        const f32 number = name == "iHasTrainLastDay" ? f32(value.GetInt()) : value.GetFloat();
                        u32 bits = 0;
                        std::memcpy(&bits, &number, sizeof(bits));
                        values.push_back(bits);
                    }
                    into->m_pRows->push_back(values);
                    return true;
                },
                &reading);
        }
        ZrDb::Destroy(saved);
        ASSERT_TRUE(loaded && live) << "the save's main database reads back";
        ASSERT_FALSE(rows[0].empty());
        ASSERT_EQ(rows[0].front().size(), 18u) << "sixteen skill offsets, the energy and the training mark";
        EXPECT_EQ(rows[1], rows[0]) << "the save holds the squad's skills, energy and marks";
        ASSERT_TRUE(ZrSaveGameHelper::Instance()->DeleteSlot(SLOT));
    }
};
} // namespace

TEST_F(TrainingDayTest, EveryDrillLivesItsRoundsAndTheSkillsAreTheRecordedRoundsAndTwoDaysAlike)
{
    TrainingDayOutcome first, second;
    LiveTheDay(ZR_TRAINING_DAY_PLAN, &first, {}, {}, {}, true);
    ASSERT_FALSE(HasFatalFailure());
    LiveTheDay(ZR_TRAINING_DAY_PLAN, &second);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(first.m_kRounds, second.m_kRounds);
    EXPECT_EQ(first.m_kSkills, second.m_kSkills);
    EXPECT_EQ(first.m_uInjured, second.m_uInjured);
}

TEST_F(TrainingDayTest, WithEveryRiskTakenTheDaysInjuriesFollowOnlyRoundsThatCanInjure)
{
    // Every roll of an injury risk gives a pending injury; a round still confirms only a share of them.
    const HeldSetting<u32> risk(g_uInjuryInjuryChanceOffset, 100u);
    TrainingDayOutcome outcome;
    LiveTheDay(ZR_TRAINING_DAY_PLAN, &outcome);
    EXPECT_GT(outcome.m_uInjured, 0u);
}

TEST_F(TrainingDayTest, APunishedPlayersViceFallsByItsHourlyRateOverTheGameTimeOfHisPunishment)
{
    constexpr f32 kVice = 50.0f;
    ZrDate start;
    TrainingDayOutcome outcome;
    LiveTheDay(
        ZR_TRAINING_PUNISHMENT_DAY_PLAN, &outcome,
        [&](ZrLevel* world) {
            // Room to fall: each squad player's two vices of the punishments at the middle; the first three late,
            // so that the punishment takes them.
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
            ZrTrainingPunishmentsDirector* punishments = ZrTrainingPunishmentsDirector::FindInLevel(world);
            ASSERT_TRUE(squad && punishments);
            for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
                for (ZrVice vice : {Vice_Party, Vice_Alcohol})
                    ZrVicesManager::SetBaseViceValue(squad->GetPlayerAt(i), vice, kVice);
                if (i < 3)
                    punishments->SetViolation(squad->GetPlayerAt(i), ZrTrainingPunishmentsDirector::LATENESS);
            }
            start = ZrCurrentGameDate();
        },
        [&](ZrLevel* world, const auto&) {
            ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
            ASSERT_TRUE(manager && squad);
            const ZrDate end = ZrCurrentGameDate();
            const f32 seconds = f32(start.Subtract(end).GetSeconds());
            EXPECT_GT(seconds, 0.0f) << "the game's clock stood";
            u32 punished = 0;
            for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
                ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
                ZrTrainingExercise* exercise = manager->GetAssignedTrainingExerciseOfPlayer(player);
                const u32 type = exercise ? exercise->GetExerciseType() : 0;
                const ZrVice vice = type == ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PUNISHMENT_CATCH_THE_CHICKEN
                                        ? Vice_Party
                                    : type == ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING
                                        ? Vice_Alcohol
                                        : Vice_Empty;
                // His punishment ends with his leaving it, which settles the change to the date.
                if (exercise)
                    manager->UnassignPlayerFromTrainingExercise(player, exercise->GetTrainingExerciseId());
                for (ZrVice other : {Vice_Party, Vice_Alcohol}) {
                    const f32 expected =
                        other == vice ? std::clamp(kVice + ZrVicesManager::ScaleViceAmount(
                                                               player, other, g_fVicesDeltaForPunishmentExercise /
                                                                                  3600.0f * seconds),
                                                   0.0f, 100.0f)
                                      : kVice;
                    EXPECT_NEAR(ZrVicesManager::GetBaseViceValue(player, other), expected, 1e-3f)
                        << "squad player " << i << ", vice " << u32(other);
                }
                punished += vice != Vice_Empty ? 1u : 0u;
            }
            EXPECT_GT(punished, 0u);
        });
}

TEST_F(TrainingDayTest, FreeKicksAndCornersOfTheUpgradedGroundsAreTakenAndTrainTheirPlayers)
{
    TrainingDayOutcome outcome;
    // The grounds' goals branch raised by its first two levels, its upgrade taken as the user would: free kicks
    // need the first upgrade level and corners the second, and neither is offered before.
    LiveTheDay(ZR_TRAINING_SET_PIECES_DAY_PLAN, &outcome, [](ZrLevel* world) {
        ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
        ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(world);
        ASSERT_TRUE(manager && upgrades);
        constexpr u32 kMainPitch = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
        constexpr u32 kMedium = ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_MEDIUM;
        constexpr u32 kFreeKick = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_FREE_KICK;
        constexpr u32 kCorner = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_CORNER_KICK;
        EXPECT_FALSE(manager->CanPlaceExercise(kFreeKick, kMedium, kMainPitch, 3));
        EXPECT_FALSE(manager->CanPlaceExercise(kCorner, kMedium, kMainPitch, 6));
        const bool interface = g_bGameBoolEnvironmentUpgradeDeactivateInterface;
        g_bGameBoolEnvironmentUpgradeDeactivateInterface = true;
        for (u8 level = 1; level <= 2; ++level) {
            const ZrEnvironmentUpgradeDefinitions::LevelDefinition* next =
                upgrades->GetDefinitions().FindLevelDefinition(GOALS_UPGRADE_BRANCH, level);
            ASSERT_TRUE(next);
            upgrades->AddScore(GOALS_UPGRADE_BRANCH, f32(next->m_uScoreValue));
            upgrades->CheckLevelUp(GOALS_UPGRADE_BRANCH);
        }
        g_bGameBoolEnvironmentUpgradeDeactivateInterface = interface;
        EXPECT_EQ(upgrades->m_uCurrentUpgradeLevel[GOALS_UPGRADE_BRANCH], 2u);
        EXPECT_TRUE(manager->CanPlaceExercise(kFreeKick, kMedium, kMainPitch, 3));
        EXPECT_TRUE(manager->CanPlaceExercise(kCorner, kMedium, kMainPitch, 6));
    }, [](ZrLevel*, const auto& drills) {
        u32 kicks = 0, corners = 0;
        for (const ZrTrainingExerciseComponent* drill : drills) {
            if (const auto* freeKicks = ZrRttiKindCast<const ZrTrainingFreeKicksComponent>(drill))
                kicks += freeKicks->GetShotCount();
            if (const auto* corner = ZrRttiKindCast<const ZrTrainingCornerKicksComponent>(drill))
                corners += corner->GetKickCount();
        }
        EXPECT_GT(kicks, 0u);
        EXPECT_GT(corners, 0u);
    });
}

TEST_F(TrainingDayTest, ThePlayersWithViolationsAreWalkedByTheirPlannersToThePunishmentAndTheOthersTrain)
{
    using D = ZrTrainingPunishmentsDirector;
    // Squad players 1 (late) and 4 (drinking) are to be punished.
    const std::map<u32, D::Violations> guilty = {{1u, D::LATENESS}, {4u, D::ALCOHOLADDICTION}};
    TrainingDayOutcome outcome;
    LiveTheDay(
        ZR_TRAINING_DRILL_AND_PUNISHMENT_DAY_PLAN, &outcome,
        [&](ZrLevel* world) {
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
            D* punishments = D::FindInLevel(world);
            ASSERT_TRUE(squad && punishments);
            ASSERT_GT(squad->GetNumPlayers(), 4u);
            for (const auto& [index, violation] : guilty)
                punishments->SetViolation(squad->GetPlayerAt(index), violation);
        },
        [&](ZrLevel* world, const auto&) {
            ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
            ASSERT_TRUE(manager && squad);
            u32 passing = 0;
            for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
                ZrPlayerBaseEntity* player = squad->GetPlayerAt(i);
                const ZrTrainingExercise* exercise = manager->GetAssignedTrainingExerciseOfPlayer(player);
                const u32 type =
                    exercise ? exercise->GetExerciseType() : u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_NONE);
                if (guilty.count(i)) {
                    EXPECT_EQ(type, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING)
                        << "squad player " << i;
                    // His planner took the assignment: the training behaviour walked him there.
                    const ZrGomap* gomap = player->GetGomap();
                    ASSERT_NE(gomap, nullptr) << "squad player " << i;
                    EXPECT_EQ(gomap->GetBehaviourLabel(), ZrLabel8("Players")) << "squad player " << i;
                    // His rounds are the punishment's.
                    const auto* punishment = ZrRttiKindCast<ZrTrainingExerciseComponent>(
                        exercise ? exercise->GetComponent() : nullptr);
                    ASSERT_NE(punishment, nullptr) << "squad player " << i;
                    u32 rounds = 0;
                    for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds()) {
                        if (round.m_pPlayer != player)
                            continue;
                        EXPECT_EQ(round.m_kExercise, punishment->GetExerciseLabel()) << "squad player " << i;
                        ++rounds;
                    }
                    EXPECT_GT(rounds, 0u) << "squad player " << i;
                } else {
                    EXPECT_NE(type, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PUNISHMENT_SILHOUETTE_TARGETING)
                        << "squad player " << i;
                    passing += type == ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PASSING ? 1u : 0u;
                }
            }
            EXPECT_GT(passing, 0u);
        });
}

TEST_F(TrainingDayTest, TheBuildsChickensAreMadeAndChasedByThePlayersToPunish)
{
    using D = ZrTrainingPunishmentsDirector;
    const u32 warned = ZrTestCountLog(ZrLogger::WARNING, "the chickens cannot be made");
    TrainingDayOutcome outcome;
    LiveTheDay(
        ZR_TRAINING_CHICKEN_DAY_PLAN, &outcome,
        [](ZrLevel* world) {
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
            D* punishments = D::FindInLevel(world);
            ASSERT_TRUE(squad && punishments);
            ASSERT_GT(squad->GetNumPlayers(), 2u);
            for (u32 i = 0; i < 2; ++i)
                punishments->SetViolation(squad->GetPlayerAt(i), D::PARTYADDICTION);
        },
        [&](ZrLevel* world, const auto& drills) {
            ASSERT_EQ(drills.size(), 1u);
            const auto* chickens = ZrRttiKindCast<const ZrPunishmentRunningChickenComponent>(drills[0]);
            ASSERT_NE(chickens, nullptr);
            // Every chicken of the punishment came from the build's description, an AI of its own and a model with
            // the bones that AI looks up.
            EXPECT_EQ(chickens->GetChickenCount(), g_uPunishmentChickenMaxPlayers);
            const ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(world);
            ASSERT_TRUE(squad);
            for (u32 i = 0; i < 2; ++i) {
                const ZrPunishmentRunningChickenComponent::Chicken* chased =
                    chickens->FindChasedChicken(squad->GetPlayerAt(i));
                ASSERT_NE(chased, nullptr) << "squad player " << i;
                const auto* chicken = ZrChickenEntity::DynamicCast(chased->m_kEntity.Get());
                ASSERT_NE(chicken, nullptr) << "squad player " << i;
                auto* ai = ZrRttiKindCast<ZrChickenAiComponent>(chicken->GetAiComponent());
                ASSERT_NE(ai, nullptr) << "squad player " << i;
                EXPECT_TRUE(ai->FindSkeletonBones()) << "squad player " << i;
                EXPECT_NE(ai->GetHeadBone(), nullptr) << "squad player " << i;
                EXPECT_NE(ai->GetPelvisBone(), nullptr) << "squad player " << i;
            }
            EXPECT_EQ(chickens->GetFreeChickens().size(), size_t(g_uPunishmentChickenMaxPlayers - 2));
        });
    EXPECT_EQ(ZrTestCountLog(ZrLogger::WARNING, "the chickens cannot be made"), warned);
}

TEST_F(TrainingDayTest, AGymMachineOfTheGroundsTakesItsPlayerAndTrainsHim)
{
    TrainingDayOutcome outcome;
    LiveTheDay(ZR_TRAINING_GYM_DAY_PLAN, &outcome, {}, [](ZrLevel*, const auto& drills) {
        u32 machines = 0;
        for (const ZrTrainingExerciseComponent* drill : drills) {
            const auto* gym = ZrRttiKindCast<const ZrTrainingMachineControlledComponent>(drill);
            if (!gym)
                continue;
            ++machines;
            // The scene's machine, taken by the one player the exercise holds.
            ASSERT_EQ(gym->GetMachines().size(), 1u);
            ASSERT_EQ(gym->GetParticipants().size(), 1u);
            EXPECT_EQ(gym->GetMachines()[0].m_pPlayer, gym->GetParticipants()[0].first);
            EXPECT_FALSE(gym->GetMachines()[0].m_kCharacterAnimation.IsEmpty());
        }
        EXPECT_EQ(machines, 1u);
    }, {}, true);
}

// A coach given to the bench press walks to the helper's place at the bench, waits for the end of what the player
// is playing, then helps him through his next press set, forgetting him as he starts.
TEST_F(TrainingDayTest, ACoachGivenTheBenchPressWalksToItsHelpersPlaceAndHelpsThePlayerPressing)
{
    ZrPersonEntity* coach = nullptr;
    ZrTrainingMachineControlledComponent* bench = nullptr;
    bool helped = false;
    f32 offPlace = -1.0f;
    const ZrPlayerEntity* partnerAtHelp = reinterpret_cast<const ZrPlayerEntity*>(1);
    bool pressedWithHim = false;
    ZrLabel8 helpVariant;
    struct PressedSets
    {
        bool m_bMedium = false;
        std::string m_strSequence;
    } pressedSets;
    const auto lived = [&](ZrLevel* world, const std::vector<const ZrTrainingExerciseComponent*>& drills) {
        for (const ZrTrainingExerciseComponent* drill : drills)
            if (const auto* found = ZrRttiKindCast<const ZrTrainingMachineControlledComponent>(drill))
                bench = const_cast<ZrTrainingMachineControlledComponent*>(found);
        if (!bench || bench->GetMachines().empty())
            return true;
        const ZrEntity* machine = bench->GetMachines()[0].m_pMachine;
        if (!coach) {
            // Made as the drills make theirs, then given through the exercise's coach call, as an assignment does.
            ZrRefPtr<ZrParameterTable> table(new ZrParameterTable());
            const ZrRefPtr<ZrObject> made = ZrEntityFactory::CreateAndInitialize(
                ZrPath(u"Character\\Npcs\\TechnicalCoach.xml"), table.Get(), ZrPersonEntity::GetStaticRtti(), nullptr);
            coach = ZrPersonEntity::DynamicCast(made.Get());
            ZrTrainingActivity* activity = ZrTrainingActivity::FindInLevel(world);
            EXPECT_TRUE(coach && activity && activity->AttachEntity(coach, g_uPriorityCharacter));
            if (!coach || !activity)
                return true;
            const ZrVec3 at = machine->GetTranslation();
            coach->SetTranslation(ZrVec3(at.m_fX + 4.0f, at.m_fY - 3.0f, at.m_fZ));
            EXPECT_TRUE(bench->IsCoachRequired());
            EXPECT_TRUE(bench->SetCoach(coach));
            EXPECT_FALSE(bench->SetCoach(coach)) << "a second coach is taken";
        }
        const ZrPersonAnimationComponent* animation = ZrPersonAnimationComponent::FindIn(coach);
        if (!helped && animation && animation->GetCurrentAnimation() == ZrLabel8("BENCHEXERCISE")) {
            helped = true;
            const ZrSceneGraphNode* place = machine->GetSceneObject()->GetSceneGraphNode(ZrString8("D_Bip01_CoachGround"));
            if (place) {
                const ZrVec3 to = place->GetWorldTranslation(), from = coach->GetTranslation();
                offPlace = std::hypot(to.m_fX - from.m_fX, to.m_fY - from.m_fY);
            }
            const auto* ai = ZrRttiKindCast<ZrCoachAiComponent>(coach->GetAiComponent());
            partnerAtHelp = ai ? ai->GetBenchPartner() : partnerAtHelp;
            helpVariant = animation->GetCurrentVariant();
        }
        // The player's next press set runs while the coach helps.
        const ZrPersonAnimationComponent* player = ZrPersonAnimationComponent::FindIn(bench->GetMachines()[0].m_pPlayer);
        pressedWithHim = pressedWithHim ||
                         (helped && animation && animation->GetCurrentAnimation() == ZrLabel8("BENCHEXERCISE") &&
                          player && player->GetCurrentAnimation() == ZrLabel8("GYMBENCHPRESS"));
        if (pressedWithHim) {
            // The medium level's press set, from its own file.
            const ZrEngineControllerSequence* active = player->GetActiveSequence();
            const ZrEngineSequenceData* data = active ? active->GetSequenceData() : nullptr;
            pressedSets = {player->GetCurrentVariant() == ZrLabel8("medium"),
                           data ? std::string(data->GetName().CStr()) : std::string()};
        }
        return pressedWithHim;
    };
    TrainingDayOutcome outcome;
    LiveTheDay(ZR_TRAINING_BENCH_DAY_PLAN, &outcome, {}, {}, lived);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(coach);
    EXPECT_TRUE(helped) << "the coach never helped at the bench";
    EXPECT_GE(offPlace, 0.0f) << "the bench has no helper's place";
    EXPECT_LT(offPlace, 0.6f) << "he helped away from his place";
    EXPECT_EQ(partnerAtHelp, nullptr) << "he still kept the player as he started helping";
    EXPECT_TRUE(pressedWithHim) << "the player did not press while the coach helped";
    EXPECT_TRUE(pressedSets.m_bMedium) << "the medium level's variant";
    EXPECT_EQ(pressedSets.m_strSequence, "GYMBENCHPRESS_MEDIUM");
    // He spots as often as the medium set presses, though he starts between two sets.
    EXPECT_EQ(helpVariant, ZrLabel8("medium")) << "the help plays another level's set";
}

TEST_F(TrainingDayTest, AWholePointWonInARoundReleasesThePlayerThroughHisPlannerOnlyWithTheSwitchOn)
{
    // A day of one minute: a round is worth more than a whole point of the trained skills.
    const HeldSetting<f32> day(g_fPlayerMaxTrainingMinutesXDay, 1.0f);
    for (const bool on : {true, false}) {
        const HeldSetting<bool> release(g_bGameReleasePlayerAfterOnePointTrainingSkill, on);
        ZrGomapMessageManager::Get().Clear();
        // Each released player with the clock of the step that released him; the day goes on for a few round
        // lengths past the first release (past its start with the switch off).
        std::map<const ZrPlayerBaseEntity*, f32> releasedAt;
        f32 startedAt = -1.0f;
        const auto lived = [&](ZrLevel* world, const std::vector<const ZrTrainingExerciseComponent*>& drills) {
            ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
            if (!manager || drills.empty())
                return true;
            const f32 now = drills.front()->GetLevelClock();
            for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds())
                if (!releasedAt.count(round.m_pPlayer) &&
                    ZrGomapMessageManager::Get().CountSent(ZrLabel8("UnassignPlayersFromTrainingExercise"),
                                                           round.m_pPlayer) > 0)
                    releasedAt[round.m_pPlayer] = now;
            if (startedAt < 0.0f)
                startedAt = now;
            f32 from = startedAt;
            for (const auto& [player, at] : releasedAt)
                from = std::min(from, at);
            return now > from + 3.5f * g_fTrainingLoopExercisesRoundUpdate;
        };
        TrainingDayOutcome outcome;
        LiveTheDay(
            ZR_TRAINING_PASSING_DAY_PLAN, &outcome, {},
            [&](ZrLevel* world, const std::vector<const ZrTrainingExerciseComponent*>& drills) {
                ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
                ASSERT_TRUE(manager);
                u32 later = 0;
                for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds()) {
                    const auto at = releasedAt.find(round.m_pPlayer);
                    if (at != releasedAt.end() && round.m_fClock > at->second)
                        ++later;
                }
                EXPECT_EQ(later, 0u) << "a released player lived a round after his release";
                for (const auto& [player, at] : releasedAt) {
                    for (const ZrTrainingExerciseComponent* drill : drills)
                        EXPECT_FALSE(drill->IsParticipant(player)) << "a released player is still in his drill";
                    const ZrGomap* gomap = player->GetGomap();
                    ASSERT_TRUE(gomap);
                    EXPECT_NE(gomap->GetBehaviourLabel(), ZrLabel8("Players"))
                        << "a released player's planner still follows the training";
                }
                if (on)
                    EXPECT_GT(releasedAt.size(), 0u) << "no trained player was released";
                else
                    EXPECT_EQ(releasedAt.size(), 0u) << "released with the switch off";
            },
            lived);
        ASSERT_FALSE(HasFatalFailure());
    }
}

// A day with a tactics lesson in the lockers room: its players sit down and listen (the lesson hears them sit through
// the training), its coach at the board, and its rounds, with the track's, give every player's skills and energy as
// the recomputation from the recorded rounds says.
TEST_F(TrainingDayTest, ATacticsLessonsSeatedPlayersTrainByTheirRecordedRounds)
{
    const auto lessonOf = [](const std::vector<const ZrTrainingExerciseComponent*>& drills) {
        const ZrTrainingTacticsComponent* lesson = nullptr;
        for (const ZrTrainingExerciseComponent* drill : drills)
            if (const auto* found = ZrRttiKindCast<const ZrTrainingTacticsComponent>(drill))
                lesson = found;
        return lesson;
    };
    // The rounds of a participant of the lesson.
    const auto roundsOf = [](ZrLevel* world, const ZrTrainingTacticsComponent* lesson, const ZrPlayerBaseEntity* player) {
        const ZrTrainingExerciseManager* manager = ZrTrainingExerciseManager::FindInLevel(world);
        u32 rounds = 0;
        for (const ZrTrainingExerciseManager::TrainedRound& round : manager->GetTrainedRounds())
            rounds += round.m_pPlayer == player && round.m_kExercise == lesson->GetExerciseLabel() ? 1u : 0u;
        return rounds;
    };
    // The day goes on until every seated player has trained a round of the lesson.
    const auto everySeatedTrained = [&](ZrLevel* world, const std::vector<const ZrTrainingExerciseComponent*>& drills) {
        const ZrTrainingTacticsComponent* lesson = lessonOf(drills);
        if (!lesson)
            return true;
        for (const auto& participant : lesson->GetParticipants())
            if (lesson->GetChairOf(participant.first) && roundsOf(world, lesson, participant.first) == 0)
                return false;
        return !lesson->GetParticipants().empty();
    };
    TrainingDayOutcome outcome;
    LiveTheDay(
        ZR_TRAINING_TACTICS_DAY_PLAN, &outcome, {},
        [&](ZrLevel* world, const std::vector<const ZrTrainingExerciseComponent*>& drills) {
            const ZrTrainingTacticsComponent* lesson = lessonOf(drills);
            ASSERT_TRUE(lesson);
            EXPECT_TRUE(lesson->IsCoachReady());
            EXPECT_TRUE(lesson->IsLessonRunning());
            u32 seated = 0;
            for (const auto& participant : lesson->GetParticipants()) {
                if (!lesson->GetChairOf(participant.first))
                    continue;
                ++seated;
                EXPECT_EQ(participant.first->GetAiComponent()->GetLastAnimation(),
                          ZrTrainingTacticsComponent::LISTENING)
                    << participant.first->GetName().CStr();
                EXPECT_GT(roundsOf(world, lesson, participant.first), 0u)
                    << participant.first->GetName().CStr() << " trained no round";
            }
            EXPECT_EQ(seated, std::min<u32>(u32(lesson->GetParticipants().size()), 6u));
        },
        everySeatedTrained, true);
}

namespace
{
// Per player id, from a saved main database: the sixteen base values and the skills they show (each a base raised
// by the user player's offset), both in the skills manager's order, and his training mark; only the user's players.
struct SavedSkills
{
    std::vector<f32> m_kBases;
    std::vector<f32> m_kSkills;
    bool m_bTrainedLastDay = false;
};
std::map<u32, SavedSkills> ReadSavedSkills(const std::string& file)
{
    std::map<u32, SavedSkills> players;
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ZrDb* db = ZrDb::Create();
    ZrMemStream stream(bytes.data(), u32(bytes.size()));
    u16 revision = 0;
    if (bytes.empty() || !db->Load(&stream, &revision)) {
        ZrDb::Destroy(db);
        return players;
    }
    const ZrDbTable* users = db->GetTable(u32(std::max(db->FindTable("UserPlayers"), 0)));
    const ZrDbTable* all = db->GetTable(u32(std::max(db->FindTable("Players"), 0)));
    const i32 firstOffset = users ? users->FindColumn("fSpeedOffset") : -1;
    const i32 firstSkill = all ? all->FindColumn("iSpeed") : -1;
    const i32 id = all ? all->FindColumn("uPlayerId") : -1;
    const i32 user = all ? all->FindColumn("pUserPlayer") : -1;
    const i32 mark = users ? users->FindColumn("iHasTrainLastDay") : -1;
    struct Reading
    {
        const ZrDbTable* m_pUsers;
        const ZrDbTable* m_pAll;
        i32 m_iFirstOffset, m_iFirstSkill, m_iId, m_iUser, m_iMark;
        std::map<u32, SavedSkills>* m_pPlayers;
    } reading{users, all, firstOffset, firstSkill, id, user, mark, &players};
    if (users && all && firstOffset >= 0 && firstSkill >= 0 && id >= 0 && user >= 0 && mark >= 0)
        all->ForEachRecord(
            [](const ZrDbRowRef& row, void* data) {
                auto* into = static_cast<Reading*>(data);
                ZrDbValue value;
                value.BindRecord(row.m_uRecord, into->m_pAll->GetColumn(u32(into->m_iUser)));
                const u32 userRecord = value.IsNull() ? 0u : value.GetRecord();
                if (!userRecord)
                    return true;
                value.BindRecord(row.m_uRecord, into->m_pAll->GetColumn(u32(into->m_iId)));
                SavedSkills& player = (*into->m_pPlayers)[u32(value.GetUint())];
                value.BindRecord(userRecord, into->m_pUsers->GetColumn(u32(into->m_iMark)));
                player.m_bTrainedLastDay = !value.IsNull() && value.GetInt() == 1;
                for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill) {
                    const u32 attribute = ZrPlayerDataComponent::AttributeOfSkill(skill);
                    value.BindRecord(row.m_uRecord, into->m_pAll->GetColumn(u32(into->m_iFirstSkill) + attribute));
                    const f32 base = f32(value.GetInt()) / 100.0f;
                    value.BindRecord(userRecord, into->m_pUsers->GetColumn(u32(into->m_iFirstOffset) + attribute));
                    const f32 offset = value.IsNull() ? 0.0f : value.GetFloat();
                    player.m_kBases.push_back(base);
                    player.m_kSkills.push_back(offset == 0.0f ? base : base * (1.0f + offset / 100.0f));
                }
                return true;
            },
            &reading);
    ZrDb::Destroy(db);
    return players;
}
} // namespace

// The career run's own round log against its saves, in another process: BTV_TRAINING_LOG_CHECK names (parted by
// '|') the log of a run that trained, the main database of the same career's run that did not (its skills are where
// the trained run started), the trained run's, and the day's training minutes of the run. Every user player's sixteen
// skills in the trained save are the untrained save's moved by his logged rounds alone, each by its entry's amounts
// through the range table; a player who won a whole point has no later round that day; and the training mark is on
// exactly the players with a round that counts as training on the last logged day. Run by the career case that makes
// those files: only a process given them holds it, so that no other run (nor ctest's list) sees a test it cannot run.
namespace
{
class TrainingDayCareerLogCheck : public TrainingDayTest
{
    void TestBody() override;
};

[[maybe_unused]] const bool s_bTrainingDayCareerLogCheckHeld =
    ZrRegisterTestWhenAsked<TrainingDayTest, TrainingDayCareerLogCheck>(
        "BTV_TRAINING_LOG_CHECK", "TrainingDayTest", "ACareerRunsSavedSkillsAreItsUntrainedSkillsMovedByItsLoggedRounds",
        __FILE__, __LINE__);
} // namespace

void TrainingDayCareerLogCheck::TestBody()
{
    const char* paths = std::getenv("BTV_TRAINING_LOG_CHECK");
    ASSERT_TRUE(paths) << "BTV_TRAINING_LOG_CHECK is not set";
    std::vector<std::string> parts;
    std::stringstream split(paths);
    for (std::string part; std::getline(split, part, '|');)
        parts.push_back(part);
    ASSERT_EQ(parts.size(), 4u) << paths;
    LoadNewCareer();
    ASSERT_FALSE(HasFatalFailure());
    ZrTrainingExerciseData data;
    ASSERT_TRUE(data.LoadExerciseData()) << ZrTestLogText(ZrLogger::ERROR);
    const std::map<u32, SavedSkills> untrained = ReadSavedSkills(parts[1]);
    const std::map<u32, SavedSkills> trained = ReadSavedSkills(parts[2]);
    ASSERT_FALSE(untrained.empty()) << parts[1];
    ASSERT_EQ(trained.size(), untrained.size()) << parts[2];
    const f32 share = g_fTrainingLoopExercisesRoundUpdate / (std::stof(parts[3]) * 60.0f);
    ZrSkillsManager skillsManager;
    std::map<u32, SavedSkills> expected = untrained;
    std::ifstream log(parts[0]);
    u32 rounds = 0;
    std::set<u32> moved;
    u32 lastDay = 0;
    std::set<u32> trainedOnLastDay;
    std::set<u32> released;
    u32 releases = 0;
    for (std::string line; std::getline(log, line);) {
        unsigned day = 0, player = 0, exercise = 0, role = 0, level = 0;
        float clock = 0.0f;
        ASSERT_EQ(std::sscanf(line.c_str(), "day %u player %u exercise %x role %x level %u clock %f", &day, &player,
                              &exercise, &role, &level, &clock),
                  6)
            << line;
        ASSERT_TRUE(expected.count(player)) << "a round of a player outside the user's squad: " << line;
        ZrLabel8 exerciseLabel, roleLabel;
        exerciseLabel.m_uValue = exercise;
        roleLabel.m_uValue = role;
        const ZrTrainingExerciseData::Entry* entry = data.FindEntry(exerciseLabel, roleLabel, level);
        ASSERT_TRUE(entry) << "a round of no entry: " << line;
        ++rounds;
        EXPECT_GE(day, lastDay) << "the days in order";
        if (day != lastDay) {
            trainedOnLastDay.clear();
            released.clear();
        }
        lastDay = day;
        EXPECT_FALSE(released.count(player)) << "a round after his release: " << line;
        if (entry->m_bValidForTraining)
            trainedOnLastDay.insert(player);
        if (!g_bSkillsChangeEnabled)
            continue;
        const std::vector<f32> before = expected[player].m_kSkills;
        ApplyRoundByHand(skillsManager, *entry, share, expected[player].m_kBases, expected[player].m_kSkills);
        moved.insert(player);
        // A whole point won releases him from the day's training.
        for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
            if (g_bGameReleasePlayerAfterOnePointTrainingSkill &&
                ZrSkillsManager::CountWholePoints(before[skill], expected[player].m_kSkills[skill]) > 0) {
                released.insert(player);
                ++releases;
            }
    }
    EXPECT_GT(rounds, 0u) << parts[0];
    EXPECT_GT(moved.size(), 1u);
    std::printf("%u rounds, %zu players trained, %u whole points won\n", rounds, moved.size(), releases);
    for (const auto& [player, skills] : expected) {
        const SavedSkills& saved = trained.at(player);
        EXPECT_EQ(saved.m_kBases, skills.m_kBases) << "player " << player;
        EXPECT_EQ(saved.m_bTrainedLastDay, trainedOnLastDay.count(player) == 1) << "the mark of player " << player;
        // Stored as offsets from the bases, the saved values may differ from the computed ones in their last bits.
        for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
            EXPECT_NEAR(saved.m_kSkills[skill], skills.m_kSkills[skill], 1e-5f)
                << "player " << player << ", skill " << skill << (moved.count(player) ? " (trained)" : "");
    }
}
