// ZrTrainingRound test: the career managers fed by the shipped training data. A round of the long run's light entry,
// applied to a user player through its round record, raises his stamina by the skills formula with the entry's amount,
// costs the entry's energy and injures only by the entry's causes and body parts; an entry without causes never
// injures.
#include "career/managers/ZrEnergyManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/managers/ZrSkillsManager.h"
#include "core/ZrXmlDocManager.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrTestCareerClub.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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
        ZrTestCareerClub::TearDown();
        m_pFiles.reset();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    ZrTrainingExerciseData m_kData;
    ZrRefPtr<ZrSkillsManager> m_kSkills;
    ZrRefPtr<ZrEnergyManager> m_kEnergy;
    ZrRefPtr<ZrInjuryManager> m_kInjuries;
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
