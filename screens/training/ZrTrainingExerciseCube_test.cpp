// ZrTrainingExerciseCube tests: the cube's face movie of the game data shows an exercise's title and its first three
// skill records (effects by text, skills by their name key), hides the rows without one, a super-level exercise
// changes only the title, the intensity and skill bars follow the levels as the detail rows do, showing runs the movie
// and hiding pauses it, a scene without its node is logged, and the cube scene gives a hidden model whose mesh wears
// the face.
#include "screens/training/ZrTrainingExerciseCube.h"

#include "app/ZrLevel.h"
#include "career/managers/ZrSkillsManager.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrFlashRenderedTexture.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiWidget.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "scene/ZrModel.h"
#include "screens/club/ZrGuiRegisteredInterfaces.h"
#include "screens/training/ZrTrainingGuiDefinitions.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrTestExerciseDataScope.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{
const char16_t* const CUBE_LAYOUT = u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingExerciseCube.xml";

class TrainingExerciseCubeTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        WriteFile(Work() / "Flash/ZrGui3DTrainingExerciseCube.gfx",
                  ReadFile(data + "/Flash/ZrGui3DTrainingExerciseCube.gfx"));
        WriteFile(Work() / "Flash/Gui/3DTrainingMenu/ZrGui3DTrainingExerciseCube.xml",
                  ReadFile(data + "/Flash/Gui/3DTrainingMenu/ZrGui3DTrainingExerciseCube.xml"));
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(data + "/Flash/ZrTheme.gfx"));
        ZrLogger::Create();
        m_kRenderer = StartRecordingFlash(256, 256);
        ASSERT_NE(m_kRenderer.Get(), nullptr);
        const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        m_kCube = std::make_unique<ZrTrainingExerciseCube>(ZrPath(u"Scenes\\NoCube.esf"), ZrString8("cube1x1"),
                                                           ZrPath(CUBE_LAYOUT));
        m_strConstructionLog = ZrTestLogTextAfter(ZrLogger::ERROR, before);
        ASSERT_NE(m_kCube->GetMovie(), nullptr);
    }
    void TearDown() override
    {
        m_kCube.reset();
        ZrFlashManager::Destroy();
        m_kRenderer = nullptr;
        EnDX9Renderer::ShutdownDirect3D();
        ZrGuiLayoutFixture::TearDown();
    }
    ZrGuiWidget* Widget(const char* name) const
    {
        return ZrRttiKindCast<ZrGuiWidget>(m_kCube->GetMovie()->FindChildByName(ZrString8(name), true));
    }
    ZrGuiLabel* Label(const char* name) const { return ZrRttiKindCast<ZrGuiLabel>(Widget(name)); }
    static ZrTrainingGuiExercise Exercise(const char* name, u32 level, u32 skills)
    {
        ZrTrainingGuiExercise exercise;
        exercise.m_strName = ZrString16().FromUtf8(name);
        exercise.m_uType = 3;
        exercise.m_uLevel = level;
        for (u32 i = 0; i < skills; ++i) {
            ZrTrainingGuiSkill skill;
            if (i == 1) {
                skill.m_bIsEffect = true;
                skill.m_strText = ZrString16().FromUtf8("Lighter legs");
            } else {
                skill.m_uColumn = 19 + i;
                skill.m_uSkillLevel = 1;
            }
            exercise.m_kSkills.push_back(skill);
        }
        return exercise;
    }

    EnPointer<EnDX9Renderer> m_kRenderer;
    std::unique_ptr<ZrTrainingExerciseCube> m_kCube;
    std::string m_strConstructionLog;
};
} // namespace

TEST_F(TrainingExerciseCubeTest, ASceneWithoutItsNodeIsLoggedAndLeavesTheCubeWithoutAModel)
{
    EXPECT_EQ(ZrTestCountIn(m_strConstructionLog, "Cannot find cube1x1\n"), 1u) << m_strConstructionLog;
    EXPECT_EQ(m_kCube->GetModel(), nullptr);
    EXPECT_EQ(m_kCube->GetMesh(), nullptr);
    EXPECT_FALSE(m_kCube->AttachToLevel(nullptr));
    EXPECT_FALSE(m_kCube->DetachFromLevel());
}

TEST_F(TrainingExerciseCubeTest, TheTitleAndTheFirstThreeSkillRecordsShowAndRowsWithoutOneHide)
{
    struct Row
    {
        u32 m_uSkills;
        bool m_abShown[3];
    };
    const Row rows[] = {{4, {true, true, true}}, {2, {true, true, false}}, {0, {false, false, false}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_uSkills);
        const ZrTrainingGuiExercise exercise = Exercise("Hill sprints", 1, row.m_uSkills);
        m_kCube->ShowExercise(exercise);
        ASSERT_NE(Label("Title"), nullptr);
        EXPECT_EQ(ZrNarrow(Label("Title")->GetText()), ZrString8("Hill sprints"));
        for (u32 i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            ASSERT_NE(Label(("Skill" + n).c_str()), nullptr);
            ASSERT_NE(Widget(("Skill" + n + "Bar").c_str()), nullptr);
            EXPECT_EQ(Label(("Skill" + n).c_str())->IsVisible(), row.m_abShown[i]) << n;
            EXPECT_EQ(Widget(("Skill" + n + "Bar").c_str())->IsVisible(), row.m_abShown[i]) << n;
        }
        if (row.m_uSkills >= 3) {
            // A skill by its name key, an effect by its text.
            EXPECT_EQ(Label("Skill1")->GetTextKey(), ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(19)));
            EXPECT_EQ(ZrNarrow(Label("Skill2")->GetText()), ZrString8("Lighter legs"));
            EXPECT_EQ(Label("Skill3")->GetTextKey(), ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(21)));
        }
    }
}

TEST_F(TrainingExerciseCubeTest, ASuperLevelExerciseChangesOnlyTheTitle)
{
    m_kCube->ShowExercise(Exercise("Hill sprints", 1, 1));
    ZrTrainingGuiExercise super = Exercise("Ignored name", 3, 4);
    super.m_kSkills[0].m_uColumn = 25;
    m_kCube->ShowExercise(super);
    EXPECT_EQ(Label("Title")->GetTextKey(), ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(25)));
    // The rows keep what the earlier exercise showed.
    EXPECT_TRUE(Label("Skill1")->IsVisible());
    EXPECT_FALSE(Label("Skill2")->IsVisible());
    EXPECT_FALSE(Widget("Skill3Bar")->IsVisible());
    EXPECT_EQ(Label("Skill1")->GetTextKey(), ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(19)));
}

TEST(ExerciseBarsTest, TheIntensityIsTheLevelsShareWhileTheExerciseTrainsAndASkillBarItsOwnLevel)
{
    struct Row
    {
        u32 m_uLevel;
        u8 m_uIntensity;
        f32 m_fIntensityBar, m_fSkillBar;
    };
    const Row rows[] = {{0, 1, 0.3f, 0.3f}, {1, 1, 0.6f, 0.6f}, {2, 1, 1.0f, 1.0f}, {3, 1, 1.0f, 1.0f},
                        {4, 1, 0.0f, 0.0f}, {0, 0, 0.0f, 0.3f}, {2, 0, 0.0f, 1.0f}, {9, 0, 0.0f, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.m_uLevel << " " << u32(row.m_uIntensity));
        EXPECT_EQ(ZrGuiExerciseDefinitions::IntensityFraction(row.m_uLevel, row.m_uIntensity), row.m_fIntensityBar);
        EXPECT_EQ(ZrGuiExerciseDefinitions::SkillFraction(row.m_uLevel, row.m_uIntensity), row.m_fSkillBar);
    }
    ZrGuiExerciseDefinitions::SetIntensityBar(nullptr, 1, 1);
    ZrGuiExerciseDefinitions::SetSkillBar(nullptr, 1, 1);
}

TEST_F(TrainingExerciseCubeTest, TheBarsShowTheLevelsWhileTheDataSayTheExerciseTrains)
{
    // The run raises stamina at its light and hard levels; its medium level has no record.
    WriteFile(Work() / "TrainingInfo.xml",
              "<config><exercise Name=\"Run\" Type=\"EXERCISE_TYPE_RUN\"><Level Type=\"EXERCISE_LEVEL_LIGHT\">"
              "<TrainingExerciseRole Name=\"\"><Skill_improvement stamina=\"0.2\"/></TrainingExerciseRole></Level>"
              "<Level Type=\"EXERCISE_LEVEL_HARD\"><TrainingExerciseRole Name=\"\"><Skill_improvement "
              "stamina=\"0.5\"/></TrainingExerciseRole></Level></exercise></config>");
    // This test's file in a fresh instance, whatever an earlier test left.
    const ZrTestExerciseDataScope data;
    ASSERT_NE(ZrTrainingExerciseData::Instance(), nullptr);
    ASSERT_TRUE(ZrTrainingExerciseData::Instance()->LoadExerciseData(ZrPath(u"TrainingInfo.xml")));
    const auto bar = [this](const char* name) { return ZrRttiKindCast<ZrGuiStatusIndicator>(Widget(name)); };
    for (const char* name : {"IntensityBar", "Skill1Bar", "Skill2Bar", "Skill3Bar"})
        ASSERT_NE(bar(name), nullptr) << name;
    struct Row
    {
        u32 m_uLevel;
        f32 m_fIntensity;
    };
    const Row rows[] = {{ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT, 0.3f},
                        {ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_MEDIUM, 0.0f},
                        {ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_uLevel);
        ZrTrainingGuiExercise run = Exercise("Hill sprints", row.m_uLevel, 3);
        run.m_uType = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN;
        run.m_kSkills[0].m_uSkillLevel = 0;
        run.m_kSkills[2].m_uSkillLevel = 2;
        m_kCube->ShowExercise(run);
        EXPECT_EQ(bar("IntensityBar")->GetValue(), bar("IntensityBar")->ValueForFraction(row.m_fIntensity));
        // Each row's bar is its record's level, the effect's too.
        EXPECT_EQ(bar("Skill1Bar")->GetValue(), bar("Skill1Bar")->ValueForFraction(0.3f));
        EXPECT_EQ(bar("Skill2Bar")->GetValue(), bar("Skill2Bar")->ValueForFraction(0.3f));
        EXPECT_EQ(bar("Skill3Bar")->GetValue(), bar("Skill3Bar")->ValueForFraction(1.0f));
    }
    // A super-level exercise leaves the bars as they were.
    ZrTrainingGuiExercise super = Exercise("Ignored name", ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_SUPER, 1);
    super.m_uType = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN;
    m_kCube->ShowExercise(super);
    EXPECT_EQ(bar("IntensityBar")->GetValue(), bar("IntensityBar")->ValueForFraction(1.0f));
}

TEST_F(TrainingExerciseCubeTest, ShowingRunsTheMovieAndHidingPausesIt)
{
    ZrFlashMovie* flash = m_kCube->GetMovie()->GetFlashMovie();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->IsVisible());
    EXPECT_FALSE(flash->IsPaused());
    m_kCube->Show(false);
    EXPECT_FALSE(flash->IsVisible());
    EXPECT_TRUE(flash->IsPaused());
    m_kCube->Show(true);
    EXPECT_TRUE(flash->IsVisible());
    EXPECT_FALSE(flash->IsPaused());
}

TEST_F(TrainingExerciseCubeTest, TheCubeSceneGivesAHiddenModelWhoseMeshWearsTheFace)
{
    std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "TrainingCube.esf", Work() / "TrainingCube.esf",
                               std::filesystem::copy_options::overwrite_existing);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ZrTrainingExerciseCube cube(ZrPath(u"TrainingCube.esf"), ZrString8("cube1x1"), ZrPath(CUBE_LAYOUT));
    const std::string log = ZrTestLogTextAfter(ZrLogger::ERROR, before);
    EXPECT_EQ(ZrTestCountIn(log, "Cannot find cube1x1"), 0u) << log;
    ASSERT_NE(cube.GetModel(), nullptr);
    ASSERT_NE(cube.GetMesh(), nullptr);
    EXPECT_FALSE(cube.GetModel()->Prop_GetVisible()) << "hidden at creation";
    auto* face = ZrRttiKindCast<ZrGuiMovieToTexture>(cube.GetMovie());
    ASSERT_NE(face, nullptr);
    ZrMaterial* material = cube.GetMesh()->GetMaterial();
    ASSERT_NE(material, nullptr);
    ZrFlashRenderedTexture* rendered = face->GetRenderedTexture();
    ASSERT_NE(rendered, nullptr);
    ASSERT_NE(rendered->GetTexture(), nullptr);
    EXPECT_EQ(material->GetTexture(ZrMaterial::BASE_MAP).Get(), rendered->GetTexture());
    cube.ShowExercise(Exercise("Rope climb", 0, 1));
    EXPECT_TRUE(cube.GetModel()->Prop_GetVisible());
    cube.Show(false);
    EXPECT_FALSE(cube.GetModel()->Prop_GetVisible());
    // A mesh the scene lacks is logged; the face still loads.
    ZrTrainingExerciseCube other(ZrPath(u"TrainingCube.esf"), ZrString8("cube2x2"), ZrPath(CUBE_LAYOUT));
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Cannot find cube1x1 meshes\n"), 1u);
    EXPECT_NE(other.GetModel(), nullptr);
    EXPECT_EQ(other.GetMesh(), nullptr);
    EXPECT_NE(other.GetMovie(), nullptr);
}

TEST_F(TrainingExerciseCubeTest, AttachingAddsTheModelToTheLevelOnceAndDetachingLetsItGo)
{
    std::filesystem::copy_file(std::filesystem::path(BTV_ESF_DIR) / "TrainingCube.esf", Work() / "TrainingCube.esf",
                               std::filesystem::copy_options::overwrite_existing);
    ZrRefPtr<ZrLevel> level(new ZrLevel());
    ZrTrainingExerciseCube cube(ZrPath(u"TrainingCube.esf"), ZrString8("cube1x1"), ZrPath(CUBE_LAYOUT));
    ZrRefPtr<ZrModel> model(cube.GetModel());
    ASSERT_NE(model.Get(), nullptr);
    EXPECT_FALSE(cube.DetachFromLevel()) << "not attached";
    EXPECT_NE(cube.GetModel(), nullptr);
    ASSERT_TRUE(cube.AttachToLevel(level.Get()));
    EXPECT_TRUE(level->IsAttached(model.Get()));
    EXPECT_EQ(cube.GetLevel(), level.Get());
    EXPECT_FALSE(cube.AttachToLevel(level.Get())) << "attached already";
    EXPECT_TRUE(cube.DetachFromLevel());
    EXPECT_FALSE(level->IsAttached(model.Get()));
    EXPECT_EQ(cube.GetLevel(), nullptr);
    EXPECT_EQ(cube.GetModel(), nullptr);
    EXPECT_EQ(cube.GetMesh(), nullptr);
    EXPECT_EQ(cube.GetMovie(), nullptr);
    EXPECT_FALSE(cube.AttachToLevel(level.Get())) << "nothing left to attach";
}
