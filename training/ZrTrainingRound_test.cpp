// ZrTrainingRound test: the career managers fed by the shipped training data. A round of the long run's light entry,
// applied to a user player through its round record, raises his stamina by the skills formula with the entry's amount,
// costs the entry's energy and injures only by the entry's causes and body parts; an entry without causes never
// injures. Rounds an exercise runs change each player's skills and energy as the formula worked out here says.
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "career/settings/ZrCareerManagerSettings.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "core/ZrSettings.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestHeardTraining.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "training/ZrTrainingMachineControlledComponent.h"
#include "training/ZrTrainingPassingComponent.h"
#include "training/ZrTrainingPossessionComponent.h"
#include "training/ZrTrainingTacticsComponent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string ReadGameFile(const char* relative)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + relative, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class TrainingRoundTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        // The process's documents manager stays for the tests after this one.
        ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
        m_pFiles->Set(u"InjuriesInfo.xml", ReadGameFile("/Scripts/Injuries/InjuriesInfo.xml"));
        m_pFiles->Set(u"TrainingInfo.xml", ReadGameFile("/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml"));
        ASSERT_TRUE(m_kData.LoadExerciseData(ZrPath(u"TrainingInfo.xml")));
    }
    void TearDown() override
    {
        m_kTraining = nullptr;
        ZrTestCareerClub::TearDown();
        m_pFiles.reset();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    ZrTrainingExerciseData m_kData;
    ZrRefPtr<ZrSkillsManager> m_kSkills;
    ZrRefPtr<ZrEnergyManager> m_kEnergy;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;

    // The rounds of the exercises below: three loaded squad players under the skills and energy managers, the
    // weather's energy factor held at 1, the process's training data read and a training activity in the level. The
    // players are made unlike (the second's skills lowered, the third's raised) so that their bands and stamina differ.
    void BeginUnlikePlayersRounds()
    {
        MakeSquad(3);
        Attach(m_kSkills);
        Attach(m_kEnergy);
        Deliver(&g_kEventGamePlayersLoaded);
        ASSERT_TRUE(ZrSettings::SetBool("ZR_ENERGY_SKIP_WEATHER", ZrSettings::RIGHTS_CONFIG, true));
        ASSERT_TRUE(ZrSettings::SetFloat("ZR_ENERGY_SKIP_WEATHER_VALUE", ZrSettings::RIGHTS_CONFIG, 1.0f));
        // The exercises read the process's training data.
        m_bOwnData = ZrTrainingExerciseData::CreateInstance() != nullptr;
        ASSERT_TRUE(ZrTrainingExerciseData::Instance()->LoadExerciseData(ZrPath(u"TrainingInfo.xml")));
        m_kTraining = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kTraining.Get()));
        const f32 scales[] = {1.0f, 0.6f, 1.3f};
        for (u32 p = 0; p < 3; ++p) {
            ZrPlayerDataComponent* data = Entity(p)->GetDataComponent();
            for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
                data->SetSkillValue(skill, std::clamp(data->GetSkillValue(skill) * scales[p], 0.1f, 1.0f));
        }
    }
    void EndUnlikePlayersRounds()
    {
        m_kLevel->DetachActivity(m_kTraining.Get());
        if (m_bOwnData)
            ZrTrainingExerciseData::DestroyInstance();
        ZrSettings::SetBool("ZR_ENERGY_SKIP_WEATHER", ZrSettings::RIGHTS_CONFIG, false);
        ZrSettings::SetFloat("ZR_ENERGY_SKIP_WEATHER_VALUE", ZrSettings::RIGHTS_CONFIG, 0.7f);
    }

    ZrRefPtr<ZrTrainingActivity> m_kTraining;
    bool m_bOwnData = false;
};
} // namespace

TEST_F(TrainingRoundTest, ALongRunRoundChangesStaminaAndEnergyByItsEntryAndInjuresOnlyByItsCauses)
{
    MakeSquad(16);
    Attach(m_kSkills);
    Attach(m_kEnergy);
    Attach(m_kInjuries);
    ASSERT_TRUE(m_kInjuries->AreDefinitionsLoaded());
    Deliver(&g_kEventGamePlayersLoaded);

    const ZrTrainingExerciseData::Entry* entry =
        m_kData.FindEntry(ZrLabel8("LongRun"), ZrLabel8(), ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT);
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->m_kImprovements.empty());
    const ZrExerciseRound round = entry->ToRound();
    const f32 amount = entry->m_kImprovements[0].m_fAmount;
    ASSERT_EQ(entry->m_kImprovements[0].m_uCode, 2u) << "stamina";

    // Stamina: the landed formula with the entry's amount of one round's share of a day.
    ZrPlayerBaseEntity* runner = Entity(0);
    ZrPlayerDataComponent* data = runner->GetDataComponent();
    const f32 base = data->GetBaseSkillValue(2);
    const f32 before = data->GetSkillValue(2);
    const f32 share = 200.0f / (120.0f * 60.0f);
    ZrSkillsManager reference;
    const f32 expected = reference.ComputeNewSkillValue(base, before, amount * share * 0.01f);
    m_kSkills->OnExerciseRoundUpdate(round, runner);
    EXPECT_FLOAT_EQ(data->GetSkillValue(2), expected);
    EXPECT_GT(data->GetSkillValue(2), before);

    // Energy: the entry's round takes from one player what a round of the entry's cost built by hand takes from a
    // player alike (the runner's stamina, which the cost depends on, has just risen, so two others are compared).
    ZrExerciseRound byHand;
    byHand.m_bUsesEnergy = true;
    byHand.m_fEnergyCost = entry->m_fEnergy;
    const f32 energyBefore = runner->GetEnergy();
    ASSERT_FLOAT_EQ(Entity(1)->GetEnergy(), energyBefore);
    ASSERT_FLOAT_EQ(Entity(1)->GetDataComponent()->GetSkillValue(2), before);
    m_kEnergy->ConsumeTrainingEnergy(Entity(1), byHand);
    ZrExerciseRound costOnly = round;
    costOnly.m_kImprovements.clear();
    costOnly.m_kDecreases.clear();
    m_kEnergy->ConsumeTrainingEnergy(Entity(2), costOnly);
    EXPECT_LT(Entity(2)->GetEnergy(), energyBefore);
    EXPECT_FLOAT_EQ(Entity(2)->GetEnergy(), Entity(1)->GetEnergy());

    // Injuries: every roll a hit (bonus 1000 %): each injury given has one of the entry's causes and body parts.
    u32 injured = 0;
    for (u32 i = 3; i < 16; ++i) {
        m_kInjuries->SetFitPlayers(16);
        if (!m_kInjuries->ComputeTrainingInjury(round, Entity(i), 1000.0f))
            continue;
        m_kInjuries->ApplyPendingInjuries(Entity(i), true);
        for (const ZrInjuryManager::InjuryInfo& info : m_kInjuries->GetPlayerInjuryInfos(Entity(i))) {
            EXPECT_NE(info.m_uCause & round.m_uInjuryCauses, 0u) << i;
            EXPECT_NE(info.m_uCategory & round.m_uInjuryBodyParts, 0u) << i;
        }
        ++injured;
    }
    EXPECT_GT(injured, 0u);

    // A tactics lesson has no causes: never an injury, however high the bonus.
    const ZrTrainingExerciseData::Entry* lesson =
        m_kData.FindEntryByType(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_TACTICS_POSITIONING, 0);
    ASSERT_NE(lesson, nullptr);
    EXPECT_EQ(lesson->m_uInjuryCauses, 0u);
    const ZrExerciseRound safe = lesson->ToRound();
    m_kInjuries->SetFitPlayers(16);
    for (u32 i = 3; i < 16; ++i)
        EXPECT_FALSE(m_kInjuries->ComputeTrainingInjury(safe, Entity(i), 1000.0f)) << i;
}

namespace
{
// The skills formula at the shipped settings (every range multiplier 1, a relative band of 10 % of what the base
// lacks to 100, either way): the change added to the current value, kept within the band about the base and
// within 0.1 to 1.
f32 ExpectedSkill(f32 base, f32 current, f32 delta)
{
    const f32 band = 0.1f * (1.0f - base);
    return std::clamp(std::clamp(current + delta, base - band, base + band), 0.1f, 1.0f);
}

// Every skill of the player after one round of the entry by the formula, its decreases left out.
void ExpectImprovedSkills(const ZrPlayerDataComponent* data, const ZrTrainingExerciseData::Entry& entry, f32 share,
                          f32 (&expected)[ZrSkillsManager::SKILL_COUNT])
{
    for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
        expected[skill] = data->GetSkillValue(skill);
    for (const auto& gain : entry.m_kImprovements) {
        ASSERT_LT(gain.m_uCode, ZrSkillsManager::SKILL_COUNT) << "one skill per improvement";
        expected[gain.m_uCode] = ExpectedSkill(data->GetBaseSkillValue(gain.m_uCode), expected[gain.m_uCode],
                                               gain.m_fAmount * share * 0.01f);
    }
}
} // namespace

// Rounds of the long run's three levels, run through an exercise for three players of unlike skills: each round
// moves every trained skill by the entry's amount times a round's share of the day's training (200 s of 120 min)
// through the formula above, and takes the entry's energy cost times what the player's stamina lacks (at least a
// tenth) times that share, in whole percent, the weather left out (its factor set to 1).
TEST_F(TrainingRoundTest, EachRoundAnExerciseRunsMovesSkillsAndEnergyByTheFormulaForEachPlayerAndLevel)
{
    BeginUnlikePlayersRounds();
    if (HasFatalFailure())
        return;
    ZrRefPtr<ZrTestHeardExercise> exercise(new ZrTestHeardExercise());
    ASSERT_TRUE(m_kTraining->AttachComponent(exercise.Get()));
    exercise->SetExerciseLabel(ZrLabel8("LongRun"));
    for (u32 p = 0; p < 3; ++p)
        ASSERT_TRUE(exercise->AddPlayer(Entity(p), ZrLabel8()));
    const f32 share = 200.0f / (120.0f * 60.0f);
    u32 checked = 0, moved = 0;
    for (u32 level : {u32(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT),
                      u32(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_MEDIUM),
                      u32(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD)}) {
        const ZrTrainingExerciseData::Entry* entry = m_kData.FindEntry(ZrLabel8("LongRun"), ZrLabel8(), level);
        ASSERT_NE(entry, nullptr) << level;
        ASSERT_FALSE(entry->m_kImprovements.empty()) << level;
        exercise->SetExerciseLevel(level);
        for (u32 p = 0; p < 3; ++p) {
            SCOPED_TRACE("level " + std::to_string(level) + " player " + std::to_string(p));
            ZrPlayerBaseEntity* player = Entity(p);
            ZrPlayerDataComponent* data = player->GetDataComponent();
            // Two rounds each: the second starts from what the first left.
            for (u32 round = 0; round < 2; ++round) {
                f32 expected[ZrSkillsManager::SKILL_COUNT];
                ExpectImprovedSkills(data, *entry, share, expected);
                if (HasFatalFailure())
                    return;
                const f32 lacking = std::clamp(1.0f - data->GetSkillValue(2), 0.1f, 1.0f);
                const f32 energyBefore = player->GetEnergy();
                const f32 energy = energyBefore - entry->m_fEnergy * lacking * 100.0f * share;
                const f32 trainedBefore = data->GetSkillValue(entry->m_kImprovements[0].m_uCode);
                EXPECT_FALSE(exercise->UpdateExerciseRound(player)) << "no injury without the injuries' manager";
                for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
                    EXPECT_NEAR(data->GetSkillValue(skill), expected[skill], 1e-6f) << "skill " << skill;
                EXPECT_NEAR(player->GetEnergy(), std::max(energy, 0.0f), 1e-4f);
                EXPECT_LT(player->GetEnergy(), energyBefore) << "a round tires";
                moved += data->GetSkillValue(entry->m_kImprovements[0].m_uCode) != trainedBefore ? 1u : 0u;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 18u);
    EXPECT_GT(moved, 9u) << "most rounds move the trained skill (a player at his band's edge stays)";
    m_kTraining->DetachComponent(exercise.Get());
    EndUnlikePlayersRounds();
}

namespace
{
// One exercise of the table below: its component made fresh, the label of its entries and the role its players take.
struct RoundCase
{
    const char* m_pName;
    ZrRefPtr<ZrTrainingExerciseComponent> (*m_pMake)();
    const char* m_pLabel;
    const char* m_pRole;
};

template <class T> ZrRefPtr<ZrTrainingExerciseComponent> MakeRoundExercise()
{
    return ZrRefPtr<ZrTrainingExerciseComponent>(new T());
}
} // namespace

// The passing, the possession by each of its roles, two gym machines and two tactics lessons, each through its own
// component: for three unlike players at each of the three levels, two rounds each move every skill the entry of the
// exercise, the player's role and the level improves by the formula above (and the skills it lowers, only with the
// switch that lowers them), and take the entry's energy cost as for the long run.
TEST_F(TrainingRoundTest, ThePassingPossessionMachinesAndTacticsRoundsMoveSkillsAndEnergyByTheFormulaOfTheirEntries)
{
    BeginUnlikePlayersRounds();
    if (HasFatalFailure())
        return;
    ZrTrainingActivity* training = m_kTraining.Get();
    const RoundCase cases[] = {
        {"passing", &MakeRoundExercise<ZrTrainingPassingComponent>, "Passing", ""},
        {"possession attacker", &MakeRoundExercise<ZrTrainingPossessionComponent>, "Possession", "Attack"},
        {"possession defender", &MakeRoundExercise<ZrTrainingPossessionComponent>, "Possession", "Defend"},
        {"possession keeper", &MakeRoundExercise<ZrTrainingPossessionComponent>, "Possession", "Goalkeeping"},
        {"abdominal machine", &MakeRoundExercise<ZrTrainingMachineControlledComponent>, "AbdominalMachine", ""},
        {"bench press", &MakeRoundExercise<ZrTrainingMachineControlledComponent>, "BenchPress", ""},
        {"teamwork lesson", &MakeRoundExercise<ZrTrainingTacticsComponent>, "TacticsTeamwork", ""},
        {"creativity lesson", &MakeRoundExercise<ZrTrainingTacticsComponent>, "TacticsCreativity", ""},
    };
    const f32 share = 200.0f / (120.0f * 60.0f);
    for (const bool lowers : {false, true}) {
        const bool ownSwitch = g_bSkillsDecreaseNotTrainedSkills;
        g_bSkillsDecreaseNotTrainedSkills = lowers;
        for (const RoundCase& c : cases) {
            ZrRefPtr<ZrTrainingExerciseComponent> exercise = c.m_pMake();
            ASSERT_TRUE(training->AttachComponent(exercise.Get())) << c.m_pName;
            exercise->SetExerciseLabel(ZrLabel8(c.m_pLabel));
            for (u32 p = 0; p < 3; ++p)
                ASSERT_TRUE(exercise->AddPlayer(Entity(p), ZrLabel8(c.m_pRole))) << c.m_pName << " " << p;
            u32 moved = 0;
            for (u32 level : {u32(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT),
                              u32(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_MEDIUM),
                              u32(ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD)}) {
                const ZrTrainingExerciseData::Entry* entry =
                    m_kData.FindEntry(ZrLabel8(c.m_pLabel), ZrLabel8(c.m_pRole), level);
                ASSERT_NE(entry, nullptr) << c.m_pName << " " << level;
                ASSERT_FALSE(entry->m_kImprovements.empty()) << c.m_pName << " " << level;
                exercise->SetExerciseLevel(level);
                for (u32 p = 0; p < 3; ++p) {
                    SCOPED_TRACE(std::string(c.m_pName) + " level " + std::to_string(level) + " player " +
                                 std::to_string(p) + (lowers ? " lowering" : ""));
                    ZrPlayerBaseEntity* player = Entity(p);
                    ZrPlayerDataComponent* data = player->GetDataComponent();
                    for (u32 round = 0; round < 2; ++round) {
                        f32 expected[ZrSkillsManager::SKILL_COUNT];
                        ExpectImprovedSkills(data, *entry, share, expected);
                        if (HasFatalFailure())
                            return;
                        for (const auto& loss : entry->m_kDecreases) {
                            ASSERT_LT(loss.m_uCode, ZrSkillsManager::SKILL_COUNT) << "one skill per decrease";
                            if (lowers)
                                expected[loss.m_uCode] = ExpectedSkill(data->GetBaseSkillValue(loss.m_uCode),
                                                                       expected[loss.m_uCode],
                                                                       -loss.m_fAmount * share * 0.01f);
                        }
                        const f32 lacking = std::clamp(1.0f - data->GetSkillValue(2), 0.1f, 1.0f);
                        const f32 energyBefore = player->GetEnergy();
                        const f32 energy = entry->HasEnergyCost()
                                               ? energyBefore - entry->m_fEnergy * lacking * 100.0f * share
                                               : energyBefore;
                        const f32 trainedBefore = data->GetSkillValue(entry->m_kImprovements[0].m_uCode);
                        EXPECT_FALSE(exercise->UpdateExerciseRound(player));
                        for (u32 skill = 0; skill < ZrSkillsManager::SKILL_COUNT; ++skill)
                            EXPECT_NEAR(data->GetSkillValue(skill), expected[skill], 1e-6f) << "skill " << skill;
                        EXPECT_NEAR(player->GetEnergy(), std::max(energy, 0.0f), 1e-4f);
                        moved += data->GetSkillValue(entry->m_kImprovements[0].m_uCode) != trainedBefore ? 1u : 0u;
                    }
                }
            }
            EXPECT_GT(moved, 0u) << c.m_pName << ": no round moved the trained skill";
            for (u32 p = 0; p < 3; ++p)
                exercise->RemovePlayer(Entity(p), false);
            training->DetachComponent(exercise.Get());
            // The next exercise starts from the squad's energy again, so that its cost is seen.
            for (u32 p = 0; p < 3; ++p)
                Entity(p)->GetDataComponent()->GetPlayerData().SetEnergy(50.0f);
        }
        g_bSkillsDecreaseNotTrainedSkills = ownSwitch;
    }
    EndUnlikePlayersRounds();
}
