// ZrTrainingExerciseData tests: the training data file's reader (order, fall-backs, texts, failures and bounds), the
// lookups, the round record the career managers take, and the shipped file.
#include "training/ZrTrainingExerciseData.h"

#include "career/managers/ZrInjuryManager.h"
#include "core/ZrLogger.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using TrainingData = ZrTrainingExerciseData;
using Types = ZrTrainingExercisesDataTypes;

class TrainingExerciseDataTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        ZrTempFolderFixture::SetUp();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    bool Load(const std::string& body, const char* root = "config")
    {
        WriteFile(Work() / "TrainingInfo.xml", std::string("<") + root + ">" + body + "</" + root + ">");
        ZrXmlDocManager::GetInstance()->FlushCache();
        return m_kData.LoadExerciseData(ZrPath(u"TrainingInfo.xml"));
    }
    TrainingData m_kData;
};

const char* const kTwoExercises = R"(
    <exercise Name="Run" Type="EXERCISE_TYPE_RUN">
      <Level Type="EXERCISE_LEVEL_LIGHT">
        <TrainingExerciseRole Name="">
          <Skill_improvement stamina="0.5" maxspeedup="0.25" nothing_known="1"/>
          <Skill_decrease strength="0.1"/>
          <energy value="0.4"/>
          <injury value="0.8"/>
          <injury_causes cause="sprinting,wear_tear"/>
          <involved_body_part body_part="leg foot ARM"/>
          <location indoor="true"/>
          <valid_for_training value="false"/>
        </TrainingExerciseRole>
        <TrainingExerciseRole Name="Taker">
          <Skill_improvement free_kick="0.3"/>
          <valid_for_training value="1"/>
        </TrainingExerciseRole>
        <TrainingExerciseRole Name="Taker">
          <Skill_improvement free_kick="9"/>
        </TrainingExerciseRole>
      </Level>
      <Level Type="">
        <TrainingExerciseRole Name="Defend">
          <Skill_improvement marking="0.2"/>
          <energy/>
        </TrainingExerciseRole>
      </Level>
    </exercise>
    <skipped/>
    <exercise Name="Run" Type="EXERCISE_TYPE_SHOTS">
      <Level Type="EXERCISE_LEVEL_LIGHT">
        <TrainingExerciseRole Name="Attack"><Skill_improvement overall="0.1"/></TrainingExerciseRole>
      </Level>
    </exercise>)";

TEST_F(TrainingExerciseDataTest, TheFileFillsEntriesAndLookupsFallBackToTheEmptyLevelAndRole)
{
    ASSERT_TRUE(Load(kTwoExercises));
    ASSERT_EQ(m_kData.GetExercises().size(), 2u);
    // Read from the last element: the later record comes first and answers the name.
    EXPECT_EQ(m_kData.GetExercises()[0].m_uType, u32(Types::EXERCISE_TYPE_SHOTS));
    const ZrLabel8 run("Run");
    const TrainingData::Entry* shots = m_kData.FindEntry(run, ZrLabel8("Attack"), Types::EXERCISE_LEVEL_LIGHT);
    ASSERT_NE(shots, nullptr);
    EXPECT_EQ(shots->m_kImprovements[0].m_uCode, u32(TrainingData::SKILL_OVERALL));
    EXPECT_TRUE(m_kData.ImprovesSkill(Types::EXERCISE_TYPE_SHOTS, 9)) << "overall raises every skill";
    EXPECT_TRUE(m_kData.ImprovesSkill(Types::EXERCISE_TYPE_RUN, 2));
    EXPECT_FALSE(m_kData.ImprovesSkill(Types::EXERCISE_TYPE_RUN, 0)) << "decreases do not count";
    EXPECT_TRUE(m_kData.HasEnergyCost(Types::EXERCISE_TYPE_RUN, Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_FALSE(m_kData.HasEnergyCost(Types::EXERCISE_TYPE_RUN, Types::EXERCISE_LEVEL_HARD));
    EXPECT_FALSE(m_kData.HasEnergyCost(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT));

    const TrainingData::Entry* light = m_kData.FindEntryByType(Types::EXERCISE_TYPE_RUN, Types::EXERCISE_LEVEL_LIGHT);
    ASSERT_NE(light, nullptr);
    ASSERT_EQ(light->m_kImprovements.size(), 3u);
    EXPECT_EQ(light->m_kImprovements[0].m_uCode, 2u);
    EXPECT_FLOAT_EQ(light->m_kImprovements[0].m_fAmount, 0.5f);
    EXPECT_EQ(light->m_kImprovements[1].m_uCode, 1u) << "a name holding \"speed\" is speed";
    EXPECT_EQ(light->m_kImprovements[2].m_uCode, u32(TrainingData::SKILL_NONE));
    ASSERT_EQ(light->m_kDecreases.size(), 1u);
    EXPECT_EQ(light->m_kDecreases[0].m_uCode, 0u);
    EXPECT_FLOAT_EQ(light->m_fEnergy, 0.4f);
    EXPECT_FLOAT_EQ(light->m_fInjury, 0.8f);
    EXPECT_EQ(light->m_uInjuryCauses, ZrInjuryManager::CAUSE_SPRINTING | ZrInjuryManager::CAUSE_WEAR_TEAR);
    EXPECT_EQ(light->m_uBodyParts, TrainingData::LEG | TrainingData::FOOT) << "the names are case-sensitive";
    EXPECT_TRUE(light->m_bIndoor);
    EXPECT_FALSE(light->m_bValidForTraining);
    EXPECT_TRUE(light->AllowsInjuries());
    EXPECT_TRUE(light->HasEnergyCost());

    // The run record alone: it answers its name.
    m_kData.Clear();
    const std::string file(kTwoExercises);
    ASSERT_TRUE(Load(file.substr(0, file.find("<skipped/>"))));
    const struct
    {
        const char* m_pRole;
        u32 m_uLevel;
        u32 m_uSkill; // the entry's first improvement; SKILL_NONE: no entry
        f32 m_fAmount;
        bool m_bValid;
    } cases[] = {
        {"", Types::EXERCISE_LEVEL_LIGHT, 2, 0.5f, false},
        {"Goalkeeping", Types::EXERCISE_LEVEL_LIGHT, 2, 0.5f, false}, // an unlisted role: the empty-named one
        {"Taker", Types::EXERCISE_LEVEL_LIGHT, 5, 0.3f, false},       // the earlier of two; "1" is not "true"
        {"Defend", Types::EXERCISE_LEVEL_SUPER, 8, 0.2f, true},       // no SUPER: the level of empty Type
        {"Defend", 7, 8, 0.2f, true},
        {"", Types::EXERCISE_LEVEL_MEDIUM, 8, 0.2f, true},            // no empty role: the level's first
        {"Attack", Types::EXERCISE_LEVEL_MEDIUM, TrainingData::SKILL_NONE, 0.0f, true}, // neither the role nor the empty one
    };
    for (const auto& c : cases) {
        const TrainingData::Entry* entry = m_kData.FindEntry(run, ZrLabel8(c.m_pRole), c.m_uLevel);
        if (c.m_uSkill == TrainingData::SKILL_NONE) {
            EXPECT_EQ(entry, nullptr) << c.m_pRole << " " << c.m_uLevel;
            continue;
        }
        ASSERT_NE(entry, nullptr) << c.m_pRole << " " << c.m_uLevel;
        ASSERT_FALSE(entry->m_kImprovements.empty());
        EXPECT_EQ(entry->m_kImprovements[0].m_uCode, c.m_uSkill) << c.m_pRole << " " << c.m_uLevel;
        EXPECT_FLOAT_EQ(entry->m_kImprovements[0].m_fAmount, c.m_fAmount) << c.m_pRole << " " << c.m_uLevel;
        EXPECT_EQ(entry->m_bValidForTraining, c.m_bValid) << c.m_pRole << " " << c.m_uLevel;
    }
    const TrainingData::Entry* defend = m_kData.FindEntry(run, ZrLabel8("Defend"), Types::EXERCISE_LEVEL_HARD);
    ASSERT_NE(defend, nullptr);
    EXPECT_FLOAT_EQ(defend->m_fEnergy, -1.0f) << "no value: -1";
    EXPECT_FALSE(defend->HasEnergyCost());
    EXPECT_FALSE(defend->AllowsInjuries());
    EXPECT_EQ(m_kData.FindEntry(ZrLabel8("Unknown"), ZrLabel8(), 0), nullptr);
}

TEST_F(TrainingExerciseDataTest, AnEntryBecomesTheRoundRecordOfTheCareerManagers)
{
    TrainingData::Entry entry;
    entry.m_kImprovements = {{2, 0.5f}, {19, 0.1f}};
    entry.m_kDecreases = {{1, 0.05f}};
    entry.m_fEnergy = 0.3f;
    entry.m_fInjury = 0.7f;
    entry.m_bIndoor = true;
    entry.m_uInjuryCauses = ZrInjuryManager::CAUSE_SPRINTING;
    entry.m_uBodyParts = TrainingData::LEG;
    ZrExerciseRound round = entry.ToRound();
    ASSERT_EQ(round.m_kImprovements.size(), 2u);
    EXPECT_EQ(round.m_kImprovements[1].m_uCode, 19u);
    ASSERT_EQ(round.m_kDecreases.size(), 1u);
    EXPECT_TRUE(round.m_bUsesEnergy);
    EXPECT_FLOAT_EQ(round.m_fEnergyCost, 0.3f);
    EXPECT_TRUE(round.m_bCanInjure);
    EXPECT_FLOAT_EQ(round.m_fInjuryFactor, 0.7f);
    EXPECT_TRUE(round.m_bIndoor);
    EXPECT_EQ(round.m_uInjuryCauses, ZrInjuryManager::CAUSE_SPRINTING);
    EXPECT_EQ(round.m_uInjuryBodyParts, u32(ZrInjuryManager::CATEGORY_LEG));

    // No cause, or no risk, never injures; no positive energy costs nothing.
    for (const auto& [causes, injury] : {std::pair<u16, f32>{0, 0.7f}, {ZrInjuryManager::CAUSE_SPRINTING, 0.0f}}) {
        entry.m_uInjuryCauses = causes;
        entry.m_fInjury = injury;
        entry.m_fEnergy = -1.0f;
        round = entry.ToRound();
        EXPECT_FALSE(round.m_bCanInjure) << causes;
        EXPECT_FALSE(round.m_bUsesEnergy);
        EXPECT_FLOAT_EQ(round.m_fEnergyCost, 0.0f);
    }
}

TEST_F(TrainingExerciseDataTest, FailuresLogOneLineAndKeepTheRecordsReadBefore)
{
    const std::string notFound = "ZrTrainingExerciseData::LoadExerciseData(), xml file not found!\n";
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load("<exercise Name=\"A\"/>", "GameplaySpecs"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, "Unexpected tag GameplaySpecs looking for <config />\n"),
              1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, notFound), 1u);
    EXPECT_FALSE(m_kData.HasExercises());

    // Read from the last: B is kept, the nameless and typeless element stops the load before A.
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(R"(<exercise Name="A"/><exercise/><exercise Name="B" Type="EXERCISE_TYPE_SPRINT"/>)"));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, notFound), 1u);
    ASSERT_EQ(m_kData.GetExercises().size(), 1u);
    EXPECT_EQ(m_kData.GetExercises()[0].m_kName, ZrLabel8("B"));
    EXPECT_EQ(m_kData.GetExercises()[0].m_uType, u32(Types::EXERCISE_TYPE_SPRINT));

    const struct
    {
        const char* m_pBody;
        const char* m_pLine;
    } failures[] = {
        {R"(<exercise Name="C"><Other/></exercise>)", "invalid chindren tag for exercise!\n"},
        {R"(<exercise Name="C"><Level/></exercise>)", "ZrTrainingExerciseData: a <Level> has no Type\n"},
        {R"(<exercise Name="C"><Level Type=""><TrainingExerciseRole/></Level></exercise>)",
         "ZrTrainingExerciseData: a <TrainingExerciseRole> has no Name\n"},
    };
    for (const auto& f : failures) {
        m_kData.Clear();
        before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_FALSE(Load(f.m_pBody)) << f.m_pBody;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, f.m_pLine), 1u) << f.m_pBody;
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, notFound), 1u) << f.m_pBody;
        EXPECT_FALSE(m_kData.HasExercises()) << f.m_pBody;
    }

    // A missing file, and numbers that are no numbers (skipped or the default, one line each).
    m_kData.Clear();
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kData.LoadExerciseData(ZrPath(u"Missing.xml")));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, before, notFound), 1u);
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(R"(<exercise Name="D"><Level Type=""><TrainingExerciseRole Name="">
        <Skill_improvement stamina="nan" speed="1e39" strength="0.2x" passing="0.25"/><energy value="many"/>
        </TrainingExerciseRole></Level></exercise>)"));
    const TrainingData::Entry* entry = m_kData.FindEntry(ZrLabel8("D"), ZrLabel8(), 0);
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->m_kImprovements.size(), 1u);
    EXPECT_EQ(entry->m_kImprovements[0].m_uCode, 7u);
    EXPECT_FLOAT_EQ(entry->m_fEnergy, -1.0f);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "is not a number\n"), 4u);
}

TEST_F(TrainingExerciseDataTest, ExercisesLevelsAndRolesAreCutAtTheirBound)
{
    std::string roles;
    for (u32 i = 0; i <= TrainingData::MAX_ENTRIES; ++i)
        roles += "<TrainingExerciseRole Name=\"R" + std::to_string(i) + "\"/>";
    std::string exercises;
    for (u32 i = 0; i <= TrainingData::MAX_ENTRIES; ++i)
        exercises += "<exercise Type=\"EXERCISE_TYPE_RUN\"/>";
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(Load("<exercise Name=\"E\"><Level Type=\"\">" + roles + "</Level></exercise>" + exercises));
    EXPECT_EQ(m_kData.GetExercises().size(), size_t(TrainingData::MAX_ENTRIES));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "the rest is cut\n"), 1u);
    m_kData.Clear();
    EXPECT_TRUE(Load("<exercise Name=\"E\"><Level Type=\"\">" + roles + "</Level></exercise>"));
    ASSERT_EQ(m_kData.GetExercises().size(), 1u);
    EXPECT_EQ(m_kData.GetExercises()[0].m_kLevels.begin()->second.size(), size_t(TrainingData::MAX_ENTRIES));
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, before, "the rest is cut\n"), 2u);
}

TEST_F(TrainingExerciseDataTest, TheShippedFileGivesEveryExerciseAnEntryAtItsLevels)
{
    const std::string file = BTV_GAMEDATA_SOURCE_DIR "/Scripts/Gameplay/TrainingExercises/TrainingInfo.xml";
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(m_kData.LoadExerciseData(ZrPath(ZrString16().FromUtf8(file.c_str()))));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, before), "");
    EXPECT_GE(m_kData.GetExercises().size(), 20u);
    for (const TrainingData::Exercise& exercise : m_kData.GetExercises()) {
        EXPECT_LT(exercise.m_uType, Types::EXERCISE_TYPE_NONE);
        for (u32 level = 0; level < 3; ++level) {
            const TrainingData::Entry* entry = m_kData.FindEntry(exercise.m_kName, ZrLabel8(), level);
            ASSERT_NE(entry, nullptr) << exercise.m_uType << " " << level;
            EXPECT_FALSE(entry->m_kImprovements.empty());
            for (const ZrExerciseRound::SkillAmount& amount : entry->m_kImprovements)
                EXPECT_LT(amount.m_uCode, u32(TrainingData::SKILL_NONE)) << exercise.m_uType;
        }
    }
    // The long run: stamina at every level, rising with the level; it may injure legs and feet by running.
    const TrainingData::Entry* light = m_kData.FindEntry(ZrLabel8("LongRun"), ZrLabel8(), Types::EXERCISE_LEVEL_LIGHT);
    const TrainingData::Entry* hard = m_kData.FindEntry(ZrLabel8("LongRun"), ZrLabel8(), Types::EXERCISE_LEVEL_HARD);
    ASSERT_TRUE(light && hard);
    EXPECT_EQ(light->m_kImprovements[0].m_uCode, 2u);
    EXPECT_LT(light->m_kImprovements[0].m_fAmount, hard->m_kImprovements[0].m_fAmount);
    EXPECT_TRUE(light->AllowsInjuries());
    EXPECT_EQ(light->m_uBodyParts, TrainingData::LEG | TrainingData::FOOT);
    EXPECT_TRUE(m_kData.ImprovesSkill(Types::EXERCISE_TYPE_RUN, 2));
    // A tactics lesson never injures.
    EXPECT_FALSE(m_kData.FindEntryByType(Types::EXERCISE_TYPE_TACTICS_LEADERSHIP, 0)->AllowsInjuries());
}
} // namespace
