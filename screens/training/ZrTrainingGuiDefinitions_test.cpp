// ZrTrainingGuiDefinitions tests: the definitions file's order rules (categories reversed, skills reversed, the first
// area definition winning), the attribute tables and their fall-backs, the defaulted fields of a stopped exercise, the
// failures and their lines, the bounds, the queries, and the four shipped files.
#include "screens/training/ZrTrainingGuiDefinitions.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlDocManager.h"
#include "io/ZrTempFolderFixture.h"
#include "tests/ZrLanguageFilterScope.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestLanguage.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace
{
using Defs = ZrTrainingGuiDefinitions;

class TrainingGuiDefinitionsTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrStartObjectModelForTests();
        ZrLogger::Create();
        ZrTempFolderFixture::SetUp();
        ZrSettings::SetString16Value("ZR_TEST_TGD_CATEGORY_A", ZrSettings::RIGHTS_CONFIG, ZrString16(u"Strength"));
        ZrSettings::SetString16Value("ZR_TEST_TGD_CATEGORY_B", ZrSettings::RIGHTS_CONFIG, ZrString16(u"Cardio"));
        ZrSettings::SetString16Value("ZR_TEST_TGD_EXERCISE", ZrSettings::RIGHTS_CONFIG, ZrString16(u"Bench press"));
        ZrSettings::SetString16Value("ZR_TEST_TGD_SHORT", ZrSettings::RIGHTS_CONFIG, ZrString16(u"Bench"));
        ZrSettings::SetString16Value("ZR_TEST_TGD_EFFECT", ZrSettings::RIGHTS_CONFIG, ZrString16(u"Heals"));
        ZrSettings::SetString16Value("ZR_TEST_TGD_EMPTY", ZrSettings::RIGHTS_CONFIG, ZrString16());
    }
    bool Load(const std::string& body, const char* root = "config")
    {
        WriteFile(Work() / "Defs.xml", std::string("<") + root + ">" + body + "</" + root + ">");
        ZrXmlDocManager::GetInstance()->FlushCache();
        return Defs::Load(ZrPath(u"Defs.xml"), m_kDefs);
    }
    static std::string Exercise(const char* type, const char* level, const std::string& children = "",
                                const char* area = "AREA_1X1")
    {
        return std::string("<exercise name=\"ZR_TEST_TGD_EXERCISE\" type=\"") + type + "\" level=\"" + level +
               "\" AllowedPlayers=\"NOT_GOALKEEPER\" area=\"" + area + "\">" + children + "</exercise>";
    }
    static std::string Category(const char* name, const std::string& exercises, const char* extra = "")
    {
        return std::string("<category name=\"") + name + "\" icon=\"ZR_GUI_MI_TRAINING_INJURY_ICON\" " + extra +
               ">" + exercises + "</category>";
    }
    static std::string Area(const char* type, const char* movie, bool down = true)
    {
        return std::string("<Box type=\"") + type + "\" Movie=\"" + movie +
               "\" CubeMesh=\"c\" CubeMeshName=\"cn\" SelectionMesh=\"s\" SelectionMeshName=\"sn\" Highlight=\"h\" "
               "HighlightMeshName=\"hn\" TipsMeshName=\"tm\" TipsMovie=\"t\"" +
               (down ? " TipsMovieDown=\"d\"" : "") + "/>";
    }
    static std::string Text(const ZrString16& text) { return ZrNarrow(text).CStr(); }
    Defs m_kDefs;
};
} // namespace

TEST_F(TrainingGuiDefinitionsTest, CategoriesLoadReversedWithTheirSettingsAndExercisesInFileOrder)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(Category("ZR_TEST_TGD_CATEGORY_A",
                              Exercise("EXERCISE_TYPE_BENCH_PRESS", "EXERCISE_LEVEL_HARD") +
                                  Exercise("EXERCISE_TYPE_LEG_PRESS", "EXERCISE_LEVEL_LIGHT"),
                              "hint=\"tip\" group=\"GROUP_SUPER_PHYSICAL\"") +
                     Category("ZR_TEST_TGD_CATEGORY_B", Exercise("EXERCISE_TYPE_TREADMILL", "EXERCISE_LEVEL_MEDIUM"))));
    EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, before), "");
    ASSERT_EQ(m_kDefs.m_kCategories.size(), 2u);
    const ZrTrainingGuiCategory& b = m_kDefs.m_kCategories[0];
    const ZrTrainingGuiCategory& a = m_kDefs.m_kCategories[1];
    EXPECT_EQ(Text(b.m_strName), "Cardio");
    EXPECT_EQ(Text(a.m_strName), "Strength");
    EXPECT_EQ(a.m_uIcon, 65u);
    EXPECT_STREQ(a.m_strHint.CStr(), "tip");
    EXPECT_EQ(a.m_uGroup, 2u);
    EXPECT_EQ(b.m_uGroup, 0u);
    EXPECT_EQ(a.m_auMenuFlags[0], 1);
    ASSERT_EQ(a.m_kExercises.size(), 2u);
    EXPECT_EQ(a.m_kExercises[0].m_uType, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_BENCH_PRESS);
    EXPECT_EQ(a.m_kExercises[0].m_uLevel, 2u);
    EXPECT_EQ(a.m_kExercises[0].m_uAllowedPlayers, 1u);
    EXPECT_EQ(a.m_kExercises[1].m_uType, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_LEG_PRESS);
    EXPECT_EQ(Text(a.m_kExercises[0].m_strName), "Bench press");
    EXPECT_TRUE(a.m_kExercises[0].m_strShortName.IsEmpty());
}

TEST_F(TrainingGuiDefinitionsTest, AttributeTextsMapByTheirTablesAndUnknownTextsGetTheirFallBacks)
{
    struct Row
    {
        const char* m_pType;
        const char* m_pLevel;
        const char* m_pArea;
        u32 m_uType, m_uLevel, m_uArea;
    };
    const Row rows[] = {
        {"EXERCISE_TYPE_3_VS_3", "EXERCISE_LEVEL_LIGHT", "AREA_1X1DIV", 0, 0, 1},
        {"EXERCISE_TYPE_SUPERTRAINING_DANCING_COREOGRAPHY", "EXERCISE_LEVEL_SUPER", "AREA_SUPER", 58, 3, 6},
        {"EXERCISE_TYPE_NOTHING", "EXERCISE_LEVEL_EXTREME", "AREA_9X9", 59, 4, 0},
        {"exercise_type_run", "EXERCISE_LEVEL_light", "AREA_4X3", 59, 4, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pType);
        ASSERT_TRUE(Load(Category("ZR_TEST_TGD_CATEGORY_A", Exercise(row.m_pType, row.m_pLevel, "", row.m_pArea))));
        const ZrTrainingGuiExercise& e = m_kDefs.m_kCategories.at(0).m_kExercises.at(0);
        EXPECT_EQ(e.m_uType, row.m_uType);
        EXPECT_EQ(e.m_uLevel, row.m_uLevel);
        EXPECT_EQ(e.m_uArea, row.m_uArea);
    }
    EXPECT_EQ(Defs::ParseSkillColumn(ZrString16(u"COLUMN_TEAM_WORK")), 34u);
    EXPECT_EQ(Defs::ParseSkillColumn(ZrString16(u"COLUMN_KARMA")), 0u);
    EXPECT_EQ(Defs::ParseGroup(ZrString16(u"GROUP_SUPER_TECHINCAL")), 1u);
    EXPECT_EQ(Defs::ParseGroup(ZrString16(u"GROUP_SUPER_TECHNICAL")), 0u);
    EXPECT_EQ(Defs::ParseAllowedPlayers(ZrString16(u"GOALKEEPER_ONLY")), 2u);
    EXPECT_EQ(Defs::ParseSkillLevel(ZrString16(u"SKILL_SUPER")), 3u);
    const u32 stats[][2] = {{19, 1}, {20, 2}, {22, 0}, {24, 10}, {29, 6}, {34, 15}, {18, 20}, {35, 20}, {0, 20}};
    for (const auto& pair : stats)
        EXPECT_EQ(Defs::SkillColumnToStatIndex(pair[0]), pair[1]) << pair[0];
}

TEST_F(TrainingGuiDefinitionsTest, SkillsAndEffectsAreReversedAndAFailedSkillKeepsColumn19Level0)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(Category(
        "ZR_TEST_TGD_CATEGORY_A",
        Exercise("EXERCISE_TYPE_BENCH_PRESS", "EXERCISE_LEVEL_HARD",
                 "<skill name=\"COLUMN_STRENGTH\" type=\"SKILL_HIGH\"/><skill name=\"COLUMN_STAMINA\"/>"
                 "<effect name=\"ZR_TEST_TGD_EFFECT\"/><effect name=\"ZR_TEST_TGD_EMPTY\"/>"))));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before), "skill attribute not found!\n"), 1u);
    const std::vector<ZrTrainingGuiSkill>& skills = m_kDefs.m_kCategories.at(0).m_kExercises.at(0).m_kSkills;
    ASSERT_EQ(skills.size(), 4u);
    // An effect whose text is empty stays a plain record.
    EXPECT_FALSE(skills[0].m_bIsEffect);
    EXPECT_EQ(skills[0].m_uColumn, 19u);
    EXPECT_TRUE(skills[1].m_bIsEffect);
    EXPECT_EQ(Text(skills[1].m_strText), "Heals");
    EXPECT_EQ(skills[2].m_uColumn, 19u);
    EXPECT_EQ(skills[2].m_uSkillLevel, 0u);
    EXPECT_EQ(skills[3].m_uColumn, 22u);
    EXPECT_EQ(skills[3].m_uSkillLevel, 2u);
}

TEST_F(TrainingGuiDefinitionsTest, AStoppedExerciseKeepsDefinedDefaultsAndIsStillAppended)
{
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(Category("ZR_TEST_TGD_CATEGORY_A",
                              "<exercise name=\"ZR_TEST_TGD_EXERCISE\" type=\"EXERCISE_TYPE_RUN\"/>"
                              "<exercise type=\"EXERCISE_TYPE_RUN\" level=\"EXERCISE_LEVEL_HARD\"/>" +
                                  Exercise("EXERCISE_TYPE_RUN", "EXERCISE_LEVEL_HARD", "<bogus/>"))));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before), "exercise attribute not found!\n"), 2u);
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "invalid node name bogus \n"), 1u);
    const std::vector<ZrTrainingGuiExercise>& exercises = m_kDefs.m_kCategories.at(0).m_kExercises;
    ASSERT_EQ(exercises.size(), 3u);
    EXPECT_EQ(exercises[0].m_uType, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN);
    EXPECT_EQ(exercises[0].m_uLevel, 4u);
    EXPECT_EQ(exercises[0].m_uArea, 0u);
    EXPECT_EQ(exercises[1].m_uType, 59u);
    EXPECT_EQ(exercises[1].m_uLevel, 4u);
    EXPECT_TRUE(exercises[1].m_strName.IsEmpty());
    EXPECT_TRUE(exercises[2].m_kSkills.empty());
}

TEST_F(TrainingGuiDefinitionsTest, FailuresLogTheirLineAndKeepWhatWasReadBefore)
{
    u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Category("ZR_TEST_TGD_CATEGORY_A", ""), "settings"));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Unexpected tag settings looking for <config/>\n"),
              1u);
    EXPECT_TRUE(m_kDefs.m_kCategories.empty());

    // Children go last to first: the category after the stray element is read, the one before it is not.
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Load(Category("ZR_TEST_TGD_CATEGORY_A", "") + "<stray/>" + Category("ZR_TEST_TGD_CATEGORY_B", "")));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "invalid node name stray \n"), 1u);
    ASSERT_EQ(m_kDefs.m_kCategories.size(), 1u);
    EXPECT_EQ(Text(m_kDefs.m_kCategories[0].m_strName), "Cardio");

    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(Defs::Load(ZrPath(u"Missing.xml"), m_kDefs));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Error parsing Missing.xml. Last error = "), 1u);
    EXPECT_TRUE(m_kDefs.m_kCategories.empty());

    // A category without its name stops at once but is still listed.
    before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_TRUE(Load("<category icon=\"ZR_GUI_MI_TRAINING_INJURY_ICON\">" +
                     Exercise("EXERCISE_TYPE_RUN", "EXERCISE_LEVEL_HARD") + "</category>"));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, before), "category attribute not found!\n"), 1u);
    ASSERT_EQ(m_kDefs.m_kCategories.size(), 1u);
    EXPECT_TRUE(m_kDefs.m_kCategories[0].m_kExercises.empty());
    EXPECT_EQ(m_kDefs.m_kCategories[0].m_uIcon, 0u);
}

TEST_F(TrainingGuiDefinitionsTest, TheFirstAreaDefinitionWinsAndAMissingOptionalStringIsEmpty)
{
    ASSERT_TRUE(Load("<DataDefinition>" + Area("AREA_1X2", "first", false) + Area("AREA_1X2", "second") +
                     Area("AREA_2X3", "other") + "</DataDefinition>"));
    ZrString16 out(u"stale");
    ASSERT_TRUE(Defs::GetAreaString(m_kDefs, Defs::AREA_1X2, "Movie", out));
    EXPECT_EQ(Text(out), "first");
    ASSERT_TRUE(Defs::GetAreaString(m_kDefs, Defs::AREA_1X2, "TipsMovieDown", out));
    EXPECT_TRUE(out.IsEmpty());
    ASSERT_TRUE(Defs::GetAreaString(m_kDefs, Defs::AREA_2X3, "TipsMovieDown", out));
    EXPECT_EQ(Text(out), "d");
    out = ZrString16(u"stale");
    EXPECT_FALSE(Defs::GetAreaString(m_kDefs, Defs::AREA_1X2, "NoSuchKey", out));
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_FALSE(Defs::GetAreaString(m_kDefs, Defs::AREA_SUPER, "Movie", out));
    ASSERT_EQ(m_kDefs.m_kAreas.at(Defs::AREA_1X2).size(), Defs::AREA_KEY_COUNT);
}

TEST_F(TrainingGuiDefinitionsTest, QueriesFindByTypeAndLevelInListOrder)
{
    ASSERT_TRUE(Load(Category("ZR_TEST_TGD_CATEGORY_A", Exercise("EXERCISE_TYPE_BENCH_PRESS", "EXERCISE_LEVEL_HARD") +
                                                            Exercise("EXERCISE_TYPE_LEG_PRESS", "EXERCISE_LEVEL_HARD")) +
                     Category("ZR_TEST_TGD_CATEGORY_B", Exercise("EXERCISE_TYPE_TREADMILL", "EXERCISE_LEVEL_LIGHT")) +
                     Category("ZR_TEST_TGD_CATEGORY_B", "")));
    const std::vector<ZrTrainingGuiCategory>& list = m_kDefs.m_kCategories; // empty, B, A
    ZrTrainingGuiExercise found;
    ASSERT_TRUE(Defs::FindExercise(list, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_LEG_PRESS, 2, found));
    EXPECT_EQ(found.m_uType, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_LEG_PRESS);
    EXPECT_FALSE(Defs::FindExercise(list, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_LEG_PRESS, 0, found));
    EXPECT_EQ(Defs::FindCategoryIndex(list, found), 2);
    found.m_uLevel = 1;
    EXPECT_EQ(Defs::FindCategoryIndex(list, found), -1);
    u32 type = 99;
    ASSERT_TRUE(Defs::FindTypeByLevel(list, 2, 2, type));
    EXPECT_EQ(type, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_BENCH_PRESS);
    EXPECT_FALSE(Defs::FindTypeByLevel(list, 0, 2, type)); // empty category
    EXPECT_FALSE(Defs::FindTypeByLevel(list, 1, 2, type)); // no such level
    EXPECT_FALSE(Defs::FindTypeByLevel(list, static_cast<u32>(list.size()), 2, type));
}

TEST_F(TrainingGuiDefinitionsTest, CountsAndTextsAreBoundedWithOneLineEach)
{
    std::string exercises;
    for (u32 i = 0; i < Defs::MAX_EXERCISES + 5; ++i)
        exercises += Exercise("EXERCISE_TYPE_RUN", "EXERCISE_LEVEL_LIGHT");
    std::string skills;
    for (u32 i = 0; i < Defs::MAX_SKILLS + 3; ++i)
        skills += "<skill name=\"COLUMN_SPEED\" type=\"SKILL_LOW\"/>";
    const std::string hint(Defs::MAX_TEXT_UNITS + 40, 'x');
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(Load(Category("ZR_TEST_TGD_CATEGORY_A", exercises, ("hint=\"" + hint + "\"").c_str()) +
                     Category("ZR_TEST_TGD_CATEGORY_B", Exercise("EXERCISE_TYPE_RUN", "EXERCISE_LEVEL_LIGHT", skills))));
    const std::string warnings = ZrTestLogTextAfter(ZrLogger::WARNING, before);
    EXPECT_EQ(ZrTestCountIn(warnings, "exercises in a category, the rest is cut"), 1u);
    EXPECT_EQ(ZrTestCountIn(warnings, "skills in an exercise, the rest is cut"), 1u);
    EXPECT_EQ(ZrTestCountIn(warnings, "an attribute longer than"), 1u);
    EXPECT_EQ(m_kDefs.m_kCategories.at(1).m_kExercises.size(), Defs::MAX_EXERCISES);
    EXPECT_EQ(m_kDefs.m_kCategories.at(1).m_strHint.Length(), Defs::MAX_TEXT_UNITS);
    EXPECT_EQ(m_kDefs.m_kCategories.at(0).m_kExercises.at(0).m_kSkills.size(), Defs::MAX_SKILLS);
}

TEST(TrainingGuiDefinitionsFilesTest, TheShippedFilesReadCleanAndOfferEveryShippedExerciseType)
{
    ZrStartObjectModelForTests();
    ZrLogger::Create();
    const std::string data = BTV_GAMEDATA_SOURCE_DIR "/";
    // The shipped texts stay for this test only: later tests in the process see the registered defaults.
    ZrTestSettingsSnapshot texts;
    texts.Take();
    {
        const ZrLanguageFilterScope language;
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_TRUE(ZrSettingsLoader::Load(ZrPath(ZrString16().FromUtf8((data + "Settings/Language/TrainingScreens.xml").c_str())),
                                           ZrSettings::RIGHTS_LANGUAGE));
    }
    ZrXmlDocManager::GetInstance()->FlushCache();
    const char* const files[] = {"Scripts/GUI/TrainingExerciseGuiDefinitions.xml",
                                 "Scripts/GUI/TrainingSmallPitchGuiDefinitions.xml",
                                 "Scripts/GUI/TrainingGoalPitchGuiDefinitions.xml",
                                 "Scripts/GUI/TrainingRunningTrackGuiDefinitions.xml"};
    std::set<u32> offered;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        Defs defs;
        ASSERT_TRUE(Defs::Load(ZrPath(ZrString16().FromUtf8((data + file).c_str())), defs));
        EXPECT_EQ(ZrTestLogTextAfter(ZrLogger::WARNING, before), "");
        EXPECT_FALSE(defs.m_kCategories.empty());
        for (const ZrTrainingGuiCategory& category : defs.m_kCategories) {
            EXPECT_FALSE(category.m_strName.IsEmpty());
            EXPECT_NE(category.m_uIcon, 0u);
            for (const ZrTrainingGuiExercise& exercise : category.m_kExercises) {
                EXPECT_LT(exercise.m_uType, 59u);
                EXPECT_LT(exercise.m_uLevel, 4u);
                EXPECT_FALSE(exercise.m_strName.IsEmpty());
                EXPECT_FALSE(exercise.m_strShortName.IsEmpty());
                ZrString16 movie;
                EXPECT_TRUE(Defs::GetAreaString(defs, exercise.m_uArea, "Movie", movie)) << exercise.m_uArea;
                for (const ZrTrainingGuiSkill& skill : exercise.m_kSkills)
                    EXPECT_TRUE(skill.m_bIsEffect ? !skill.m_strText.IsEmpty() : skill.m_uColumn >= 19u);
                offered.insert(exercise.m_uType);
            }
        }
    }
    std::map<u32, ZrTrainingExerciseDefinition> locations;
    std::map<u32, u32> buildings;
    ASSERT_TRUE(ZrTrainingExerciseDefinition::LoadDefinitions(
        ZrPath(ZrString16().FromUtf8((data + "Scripts/Gameplay/TrainingExercises/TrainingExerciseDefinitions.xml").c_str())),
        locations, buildings));
    std::set<u32> shipped;
    for (const auto& location : locations)
        for (const auto& type : location.second.m_kTypes)
            shipped.insert(type.first);
    EXPECT_EQ(offered, shipped);
}
