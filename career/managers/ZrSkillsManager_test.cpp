// ZrSkillsManager_test: the change rule and its bounds, the range multipliers, exercise rounds, the daily decay and
// the whole-point count that shows a gain.
#include "career/managers/ZrSkillsManager.h"

#include "career/managers/ZrEnergyManager.h"
#include "club/progress/ZrStatisticsTracker.h"
#include "core/ZrSettings.h"
#include "tests/ZrTestCareerClub.h"

namespace
{
class SkillsManagerTest : public ZrTestCareerClub
{
protected:
    void TearDown() override
    {
        for (const char* key : {"ZR_SKILLS_DECREASE_NOT_TRAINED_SKILLS", "ZR_SKILLS_USE_ABSOLUTE_DIFFERENCE"})
            ZrSettings::SetBool(key, ZrSettings::RIGHTS_CONFIG, false);
        for (const char* key : {"ZR_SKILLS_MAX_DIFFERENCE_PERCENTAGE", "ZR_SKILLS_MIN_DIFFERENCE_PERCENTAGE"})
            ZrSettings::SetFloat(key, ZrSettings::RIGHTS_CONFIG, 10.0f);
        ZrSettings::SetFloat("ZR_SKILLS_RANGE_MULTIPLIER_10", ZrSettings::RIGHTS_CONFIG, 1.0f);
        ZrTestCareerClub::TearDown();
    }
    ZrRefPtr<ZrSkillsManager> m_kSkills;
};
} // namespace

TEST_F(SkillsManagerTest, ABaseSkillStaysWithinItsBoundsWhateverTheTraining)
{
    MakeSquad(1);
    ZrSkillsManager* skills = Attach(m_kSkills);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    for (u32 i = 0; i < 50; ++i)
        skills->ChangeSkill(7, Entity(0), 0.01f);
    EXPECT_NEAR(data->GetSkillValue(7), 0.64f, 1e-5f);
    EXPECT_NEAR(data->GetBaseSkillValue(7), 0.6f, 1e-5f);
    for (u32 i = 0; i < 50; ++i)
        skills->ChangeSkill(7, Entity(0), -0.01f);
    EXPECT_NEAR(data->GetSkillValue(7), 0.56f, 1e-5f);
    EXPECT_NEAR(ZrSkillsManager::GetSkillMaximumValue(0.6f), 0.64f, 1e-6f);
    // Codes outside the sixteen skills change nothing.
    skills->ChangeSkill(16, Entity(0), 0.5f);
    EXPECT_NEAR(data->GetSkillValue(7), 0.56f, 1e-5f);
}

TEST_F(SkillsManagerTest, ResultsClampAndAValueOfOneUsesTheLastMultiplier)
{
    ZrSettings::SetBool("ZR_SKILLS_USE_ABSOLUTE_DIFFERENCE", ZrSettings::RIGHTS_CONFIG, true);
    ZrSettings::SetFloat("ZR_SKILLS_MAX_DIFFERENCE_PERCENTAGE", ZrSettings::RIGHTS_CONFIG, 100.0f);
    ZrSettings::SetFloat("ZR_SKILLS_MIN_DIFFERENCE_PERCENTAGE", ZrSettings::RIGHTS_CONFIG, 100.0f);
    ZrSettings::SetFloat("ZR_SKILLS_RANGE_MULTIPLIER_10", ZrSettings::RIGHTS_CONFIG, 2.0f);
    ZrRefPtr<ZrSkillsManager> skills(new ZrSkillsManager());
    struct Row
    {
        f32 m_fBase;
        f32 m_fEffective;
        f32 m_fDelta;
        f32 m_fExpected;
    };
    const Row rows[] = {
        {0.5f, 1.0f, -0.1f, 0.9f},   // range 11, multiplier 1
        {0.5f, 0.95f, -0.1f, 0.75f}, // range 10, multiplier 2
        {0.5f, 0.95f, 0.5f, 1.0f},   // above 1
        {0.5f, 0.2f, -0.5f, 0.1f},   // under 0.1
    };
    for (const Row& row : rows)
        EXPECT_NEAR(skills->ComputeNewSkillValue(row.m_fBase, row.m_fEffective, row.m_fDelta), row.m_fExpected, 1e-5f)
            << row.m_fEffective << " " << row.m_fDelta;
    // The tables were read at the first call: a later change of a multiplier has no effect.
    ZrSettings::SetFloat("ZR_SKILLS_RANGE_MULTIPLIER_10", ZrSettings::RIGHTS_CONFIG, 3.0f);
    EXPECT_NEAR(skills->ComputeNewSkillValue(0.5f, 0.95f, -0.1f), 0.75f, 1e-5f);
}

TEST_F(SkillsManagerTest, AWholePointGainShowsTheIconAndCountsTrainedPoints)
{
    EXPECT_EQ(ZrSkillsManager::CountWholePoints(0.749999f, 0.75f), 1);
    EXPECT_EQ(ZrSkillsManager::CountWholePoints(0.75f, 0.7549f), 0);
    EXPECT_EQ(ZrSkillsManager::CountWholePoints(0.75f, 0.7399f), -2);

    MakeSquad(1, 74);
    ZrRefPtr<ZrStatisticsTracker> tracker;
    Attach(tracker);
    ZrSkillsManager* skills = Attach(m_kSkills);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    data->SetSkillValue(7, 0.749999f);
    Icons(Entity(0))->Clear();
    skills->ChangeSkill(7, Entity(0), 0.000001f);
    ZrGuiInterfacePlayerIcons::Request shown{};
    ASSERT_TRUE(Icons(Entity(0))->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_SKILL_CHANGE_ICON, &shown));
    EXPECT_EQ(shown.m_aValues[0], 32u);
    EXPECT_EQ(shown.m_aValues[1], 1u);
    // (N - b) x 100 goes to the technical statistic; losses are not counted.
    skills->ChangeSkill(5, Entity(0), 0.02f);
    EXPECT_EQ(tracker->GetStat(ZrString8("ZR_STAT_TECHNICAL_TRAINED_POINTS")), 2);
    skills->ChangeSkill(5, Entity(0), -0.02f);
    EXPECT_EQ(tracker->GetStat(ZrString8("ZR_STAT_TECHNICAL_TRAINED_POINTS")), 2);
    EXPECT_EQ(tracker->GetStat(ZrString8("ZR_STAT_PHYSICAL_TRAINED_POINTS")), 0);
    ASSERT_TRUE(Icons(Entity(0))->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_SKILL_CHANGE_ICON, &shown));
    EXPECT_EQ(shown.m_aValues[1], 0u);
}

TEST_F(SkillsManagerTest, ExerciseRoundsGainAndTheDecreaseListWaitsForItsSwitch)
{
    MakeSquad(1);
    ZrRefPtr<ZrEnergyManager> energy;
    Attach(energy);
    ZrSkillsManager* skills = Attach(m_kSkills);
    ZrExerciseRound round;
    // A full day of this round gives 3 per cent; one round is 200 / 7200 of it.
    round.m_kImprovements = {{ZrSkillsManager::CODE_PHYSICAL, 3.0f * 36.0f}, {ZrSkillsManager::CODE_ENERGY, 99.0f}};
    round.m_kDecreases = {{7, 36.0f}, {ZrSkillsManager::CODE_ENERGY, 36.0f}};
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    energy->AddPlayer(Entity(0));
    skills->OnExerciseRoundUpdate(round, Entity(0));
    for (u32 skill = 0; skill < 5; ++skill)
        EXPECT_NEAR(data->GetSkillValue(skill), 0.63f, 1e-5f) << skill;
    EXPECT_NEAR(data->GetSkillValue(7), 0.6f, 1e-5f);
    // Energy code 20: a massage of one round's length, 200 s x 10 per hour.
    EXPECT_NEAR(Entity(0)->GetEnergy(), 50.0f + 200.0f / 3600.0f * 10.0f, 1e-4f);
    EXPECT_EQ(ZrUserPlayersDataTable::GetHasTrainLastDay(UserPlayer(0)), 1);

    ZrSettings::SetBool("ZR_SKILLS_DECREASE_NOT_TRAINED_SKILLS", ZrSettings::RIGHTS_CONFIG, true);
    const f32 energyBefore = Entity(0)->GetEnergy();
    skills->OnExerciseRoundUpdate(round, Entity(0));
    EXPECT_NEAR(data->GetSkillValue(7), 0.59f, 1e-5f);
    // Only the improvement list's energy code counts.
    EXPECT_NEAR(Entity(0)->GetEnergy(), energyBefore + 200.0f / 3600.0f * 10.0f, 1e-4f);

    u32 code = 0;
    EXPECT_TRUE(ZrSkillsManager::GetExerciseMainSkill(round, &code));
    EXPECT_EQ(code, u32(ZrSkillsManager::CODE_PHYSICAL));
    EXPECT_FALSE(ZrSkillsManager::GetExerciseMainSkill(ZrExerciseRound(), &code));
}

TEST_F(SkillsManagerTest, OnlyUntrainedPlayersDecayAndOnlyWithTheSwitchOn)
{
    MakeSquad(2);
    ZrSkillsManager* skills = Attach(m_kSkills);
    Deliver(&g_kEventGamePlayersLoaded);
    ASSERT_EQ(skills->GetPlayers().size(), 2u);
    ZrUserPlayersDataTable::SetHasTrainLastDay(UserPlayer(1), 1);
    Deliver(&g_kEventGameEndOfPlaygroundDay);
    EXPECT_NEAR(Entity(0)->GetDataComponent()->GetSkillValue(0), 0.6f, 1e-6f);

    ZrSettings::SetBool("ZR_SKILLS_DECREASE_NOT_TRAINED_SKILLS", ZrSettings::RIGHTS_CONFIG, true);
    Deliver(&g_kEventGameEndOfPlaygroundDay);
    ZrPlayerDataComponent* untrained = Entity(0)->GetDataComponent();
    EXPECT_NEAR(untrained->GetSkillValue(0), 0.599f, 1e-6f);   // physical 0.1 per cent
    EXPECT_NEAR(untrained->GetSkillValue(7), 0.5995f, 1e-6f);  // technical 0.05
    EXPECT_NEAR(untrained->GetSkillValue(12), 0.6f, 1e-6f);    // tactical 0
    EXPECT_NEAR(Entity(1)->GetDataComponent()->GetSkillValue(0), 0.6f, 1e-6f);
}

TEST_F(SkillsManagerTest, VacationAndNewPlayersFallToTheDecreaseCap)
{
    MakeSquad(1);
    ZrSkillsManager* skills = Attach(m_kSkills);
    skills->OnNewPlayerUpdate(Entity(0));
    skills->OnNewPlayerUpdate(Entity(0));
    EXPECT_EQ(skills->GetPlayers().size(), 1u);
    EXPECT_NEAR(Entity(0)->GetDataComponent()->GetSkillValue(12), 0.56f, 1e-5f);
    skills->OnBackFromVacationUpdate();
    // Tactical skills lose nothing on vacation: the zero delta keeps the value the bounds allow.
    EXPECT_NEAR(Entity(0)->GetDataComponent()->GetSkillValue(12), 0.56f, 1e-5f);
    EXPECT_NEAR(Entity(0)->GetDataComponent()->GetSkillValue(0), 0.56f, 1e-5f);
    EXPECT_STREQ(ZrSkillsManager::GetSkillLabelKeyOfStat(19), "ZR_GUI_SKILL_SPEED");
    EXPECT_STREQ(ZrSkillsManager::GetSkillLabelKeyOfStat(35), "ZR_GUI_EMPTY");
    EXPECT_FALSE(skills->IsSkillTrainable(0));
}

TEST_F(SkillsManagerTest, ThePanelsMainSkillShowsTheValueTheFractionAndTheFrameOfItsCode)
{
    MakeSquad(1, 74);
    ZrSkillsManager* skills = Attach(m_kSkills);
    ZrPlayerDataComponent* data = Entity(0)->GetDataComponent();
    data->SetSkillValue(7, 0.5734f);
    const ZrSkillsManager::StatIconFrameFunction installed = ZrSkillsManager::GetStatIconFrameFunction();
    ZrSkillsManager::SetStatIconFrameFunction([](u32 stat, bool maximumReached) { return stat * 10 + maximumReached; });
    ZrExerciseRound round;
    round.m_kImprovements.push_back({5, 0.5f});
    round.m_kImprovements.push_back({7, 2.0f});
    Icons(Entity(0))->Clear();
    skills->ShowExerciseMainSkill(Entity(0), round);
    ZrGuiInterfacePlayerIcons::Request shown{};
    ASSERT_TRUE(Icons(Entity(0))->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_MAIN_SKILL, &shown));
    EXPECT_EQ(shown.m_aValues[0], 57u);
    EXPECT_EQ(shown.m_aValues[1], 34u);
    EXPECT_EQ(shown.m_aValues[2], 70u);
    // An exercise without gains shows nothing.
    Icons(Entity(0))->Clear();
    skills->ShowExerciseMainSkill(Entity(0), ZrExerciseRound());
    EXPECT_FALSE(Icons(Entity(0))->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_MAIN_SKILL, &shown));
    ZrSkillsManager::SetStatIconFrameFunction(installed);
}
