// The training buildings' menu movies of the game data, loaded as the building screens load them: each category menu
// has the buttons, highlights and locks of its size with the title window, close and erase; the exercise list and the
// exercise cube have the list, titles, intensity and three skill rows the screens and the cube fill, and the detail
// rows fill from an exercise's skill records and its level.
#include "career/managers/ZrSkillsManager.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiListContainer.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "gui/ZrGuiMovieToTexture.h"
#include "gui/ZrGuiPanel.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiScrollBar.h"
#include "gui/ZrGuiSlider.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiTextInput.h"
#include "gui/ZrGuiWidget.h"
#include "gui/ZrGuiWindow.h"
#include "rtti/ZrRttiClass.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "screens/training/ZrGuiTrainingSettings.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "screens/training/ZrInterfaceTrainingGroundRules.h"
#include "tests/ZrGuiLayoutFixture.h"
#include "tests/ZrTestExerciseDataScope.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{
class TrainingMenuLayoutsTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* name : {"ZrGui3DTrainingMainMenu41", "ZrGui3DTrainingMainMenu42", "ZrGui3DTrainingMainMenu52",
                                 "ZrGui3DTrainingSubMenu", "ZrGui3DTrainingExerciseCube", "ZrGui3DTrainingTips",
                                 "ZrGui3DTrainingTipsRight", "ZrGui3DTrainingTipsDown", "ZrGui3DTrainingTipsDownRight"}) {
            const std::string gfx = std::string("Flash/") + name + ".gfx";
            const std::string layout = std::string("Flash/Gui/3DTrainingMenu/") + name + ".xml";
            WriteFile(Work() / gfx, ReadFile(data + "/" + gfx));
            WriteFile(Work() / layout, ReadFile(data + "/" + layout));
        }
        WriteFile(Work() / "Flash/ZrTheme.gfx", ReadFile(data + "/Flash/ZrTheme.gfx"));
    }
    using Expected = std::vector<std::pair<std::string, const ZrRttiGenericClass*>>;
    static void ExpectWidgets(const std::u16string& layout, const Expected& widgets)
    {
        const std::string name = ZrNarrow(ZrString16(layout.c_str())).CStr();
        ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(ZrPath(layout.c_str()));
        ASSERT_NE(movie.Get(), nullptr) << name;
        for (const auto& [widget, type] : widgets) {
            ZrGuiObject* found = movie->FindChildByName(ZrString8(widget.c_str()), true);
            ASSERT_NE(found, nullptr) << name << ": " << widget;
            EXPECT_TRUE(ZrRttiClass::IsKindOf(found->GetRtti(), type))
                << name << ": " << widget << " is a " << found->GetRtti()->GetName();
        }
    }
    static Expected DetailRows()
    {
        Expected rows = {{"Title", ZrGuiLabel::GetStaticRtti()}, {"IntensityBar", ZrGuiStatusIndicator::GetStaticRtti()}};
        for (const char* row : {"1", "2", "3"}) {
            rows.emplace_back(std::string("Skill") + row, ZrGuiLabel::GetStaticRtti());
            rows.emplace_back(std::string("Skill") + row + "Bar", ZrGuiStatusIndicator::GetStaticRtti());
        }
        return rows;
    }
};
} // namespace

TEST_F(TrainingMenuLayoutsTest, EachCategoryMenuHasTheButtonsOfItsSize)
{
    for (u32 count : {4u, 8u, 12u}) {
        u32 buttons = 0;
        const std::u16string layout = ZrGuiInterfaceTrainingCommon::MenuMoviePath(count, &buttons);
        Expected widgets = {{"MainWindow", ZrGuiWindow::GetStaticRtti()},
                            {"Close", ZrGuiButton::GetStaticRtti()},
                            {"Erase", ZrGuiCheckBox::GetStaticRtti()}};
        for (u32 i = 1; i <= buttons; ++i) {
            char nn[3];
            std::snprintf(nn, sizeof(nn), "%02u", i);
            widgets.emplace_back(std::string("Button") + nn, ZrGuiIconButton::GetStaticRtti());
            widgets.emplace_back(std::string("superButton") + nn, ZrGuiIconButton::GetStaticRtti());
            for (const char* panel : {"Panel", "LockPanel", "SuperHighlight", "SuperLockPanel"})
                widgets.emplace_back(std::string(panel) + nn, ZrGuiPanel::GetStaticRtti());
        }
        ExpectWidgets(layout, widgets);
        // No button past the menu's count.
        ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(ZrPath(layout.c_str()));
        ASSERT_NE(movie.Get(), nullptr);
        char past[16];
        std::snprintf(past, sizeof(past), "Button%02u", buttons + 1);
        EXPECT_EQ(movie->FindChildByName(ZrString8(past), true), nullptr) << past;
    }
}

TEST_F(TrainingMenuLayoutsTest, TheExerciseListAndTheCubeHaveTheRowsTheyShow)
{
    Expected list = DetailRows();
    list.emplace_back("MainList", ZrGuiListContainer::GetStaticRtti());
    list.emplace_back("TrainingSubTitleLabel", ZrGuiLabel::GetStaticRtti());
    list.emplace_back("Intensity", ZrGuiLabel::GetStaticRtti());
    list.emplace_back("Close", ZrGuiButton::GetStaticRtti());
    list.emplace_back("Erase", ZrGuiCheckBox::GetStaticRtti());
    ExpectWidgets(u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingSubMenu.xml", list);

    EnPointer<EnDX9Renderer> renderer = StartRecordingFlash(256, 256);
    ASSERT_NE(renderer.Get(), nullptr);
    ExpectWidgets(u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingExerciseCube.xml", DetailRows());
    ZrRefPtr<ZrGuiMovie> cube =
        ZrGui3dInterface::LoadGuiFile(ZrPath(u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingExerciseCube.xml"));
    EXPECT_NE(ZrRttiKindCast<ZrGuiMovieToTexture>(cube.Get()), nullptr) << "the cube's face is a texture";
    cube = nullptr;
    ZrFlashManager::Destroy();
    renderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
}

TEST_F(TrainingMenuLayoutsTest, TheDetailRowsShowTheSkillsAndTheIntensityByTheLevelsMapping)
{
    // The running exercise raises stamina at its hard level; the shots exercise has no hard level.
    WriteFile(Work() / "TrainingInfo.xml",
              "<config><exercise Name=\"Run\" Type=\"EXERCISE_TYPE_RUN\"><Level Type=\"EXERCISE_LEVEL_HARD\">"
              "<TrainingExerciseRole Name=\"\"><Skill_improvement stamina=\"0.5\"/></TrainingExerciseRole></Level>"
              "</exercise></config>");
    // This test's file in a fresh instance: an instance an earlier test left may hold other exercises.
    const ZrTestExerciseDataScope data;
    ASSERT_NE(ZrTrainingExerciseData::Instance(), nullptr);
    ASSERT_TRUE(ZrTrainingExerciseData::Instance()->LoadExerciseData(ZrPath(u"TrainingInfo.xml")));
    ZrRefPtr<ZrGuiMovie> movie =
        ZrGui3dInterface::LoadGuiFile(ZrPath(u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingSubMenu.xml"));
    ASSERT_NE(movie.Get(), nullptr);
    auto widget = [&](const char* name) {
        return ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(name), true));
    };
    auto bar = [&](const char* name) { return ZrRttiKindCast<ZrGuiStatusIndicator>(widget(name)); };
    auto label = [&](const char* name) { return ZrRttiKindCast<ZrGuiLabel>(widget(name)); };
    for (const char* name : {"IntensityBar", "Skill1Bar", "Skill2Bar", "Skill3Bar"})
        ASSERT_NE(bar(name), nullptr) << name;

    using Screen = ZrGuiInterfaceTrainingCommon;
    const f32 fractions[] = {Screen::LevelFraction(0), Screen::LevelFraction(1), Screen::LevelFraction(2),
                             Screen::LevelFraction(3), Screen::LevelFraction(4)};
    EXPECT_EQ(fractions[0], 0.3f);
    EXPECT_EQ(fractions[1], 0.6f);
    EXPECT_EQ(fractions[2], 1.0f);
    EXPECT_EQ(fractions[3], 1.0f);
    EXPECT_EQ(fractions[4], 0.0f);

    ZrTrainingGuiExercise run;
    run.m_uType = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_RUN;
    run.m_uLevel = ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_HARD;
    for (u32 level : {1u, 7u}) {
        ZrTrainingGuiSkill skill;
        skill.m_uColumn = 20;
        skill.m_uSkillLevel = level;
        run.m_kSkills.push_back(skill);
    }
    Screen::FillExerciseDetails(movie.Get(), run, true);
    EXPECT_TRUE(bar("IntensityBar")->IsVisible());
    EXPECT_EQ(bar("IntensityBar")->GetValue(), bar("IntensityBar")->ValueForFraction(1.0f));
    EXPECT_EQ(label("Skill1")->GetTextKey(), ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(20)));
    EXPECT_EQ(bar("Skill1Bar")->GetValue(), bar("Skill1Bar")->ValueForFraction(0.6f));
    EXPECT_EQ(bar("Skill2Bar")->GetValue(), bar("Skill2Bar")->ValueForFraction(0.0f)) << "a level past 3 is 0";
    EXPECT_TRUE(label("Skill2")->IsVisible());
    EXPECT_FALSE(label("Skill3")->IsVisible());
    EXPECT_FALSE(bar("Skill3Bar")->IsVisible());

    // Without an improvement at the level the intensity is 0; a text effect first hides the bar and, asked, the label.
    ZrTrainingGuiExercise shots = run;
    shots.m_uType = ZrTrainingExercisesDataTypes::EXERCISE_TYPE_SHOTS;
    Screen::FillExerciseDetails(movie.Get(), shots, true);
    EXPECT_EQ(bar("IntensityBar")->GetValue(), bar("IntensityBar")->ValueForFraction(0.0f));
    shots.m_kSkills[0].m_bIsEffect = true;
    shots.m_kSkills[0].m_strText = ZrString16().FromUtf8("Cooler heads");
    Screen::FillExerciseDetails(movie.Get(), shots, false);
    EXPECT_FALSE(bar("IntensityBar")->IsVisible());
    EXPECT_TRUE(label("Intensity")->IsVisible());
    EXPECT_EQ(ZrNarrow(label("Skill1")->GetText()), ZrString8("Cooler heads"));
    EXPECT_TRUE(label("Skill1")->IsVisible());
    EXPECT_FALSE(bar("Skill1Bar")->IsVisible());
    Screen::FillExerciseDetails(movie.Get(), shots, true);
    EXPECT_FALSE(label("Intensity")->IsVisible());
}

// The four tip movies the outdoor definitions name hold what the training tips fill: the status and erase buttons,
// the three intensity buttons, the background, the silhouette, the big counter and the nine-, eleven- and
// twenty-four-player panels with their elements; a role of three with one of its two needed players fills the nine
// panel's fourth to sixth elements.
TEST_F(TrainingMenuLayoutsTest, TheTipMoviesHoldTheTipsWidgetsAndTheirPanelsFill)
{
    Expected widgets = {{"StatusIconButton", ZrGuiCheckBox::GetStaticRtti()},
                        {"EraseButton", ZrGuiStatusIconButton::GetStaticRtti()},
                        {"PlayButton", ZrGuiButton::GetStaticRtti()},
                        {"Intensity1Button", ZrGuiButton::GetStaticRtti()},
                        {"Intensity2Button", ZrGuiCheckBox::GetStaticRtti()},
                        {"Intensity3Button", ZrGuiCheckBox::GetStaticRtti()},
                        {"BackgroundMultiIcon", ZrGuiMultiIcon::GetStaticRtti()},
                        {"PlayerSilhouetteMultiIcon", ZrGuiMultiIcon::GetStaticRtti()},
                        {"BigCounter", ZrGuiMultiIcon::GetStaticRtti()},
                        {"NineElementsCounterPanel", ZrGuiPanel::GetStaticRtti()},
                        {"ElevenElementsCounterPanel", ZrGuiPanel::GetStaticRtti()},
                        {"TwentyFourElementsCounterPanel", ZrGuiPanel::GetStaticRtti()}};
    const struct
    {
        const char* m_pPattern;
        u32 m_uCount;
    } elements[] = {{"NineCounter", 9}, {"ElevenCounter", 11}, {"Counter", 24}};
    for (const auto& element : elements)
        for (u32 i = 1; i <= element.m_uCount; ++i)
            widgets.emplace_back(element.m_pPattern + std::to_string(i), ZrGuiMultiIcon::GetStaticRtti());
    EnPointer<EnDX9Renderer> renderer = StartRecordingFlash(512, 320);
    ASSERT_NE(renderer.Get(), nullptr);
    for (const char16_t* layout : {u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTips.xml",
                                   u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTipsRight.xml",
                                   u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTipsDown.xml",
                                   u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTipsDownRight.xml"}) {
        ExpectWidgets(layout, widgets);
        ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(ZrPath(layout));
        ASSERT_NE(movie.Get(), nullptr);
        ZrGuiTrainingTips::RoleCount role;
        role.m_uCapacity = 3;
        role.m_uMinimum = 2;
        role.m_uAssigned = 1;
        ZrGuiTrainingTips::FillRolePanels(movie.Get(), 0, ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PASSING, {role});
        std::string looks;
        for (u32 i = 1; i <= 9; ++i) {
            auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrString8(("NineCounter" + std::to_string(i)).c_str()), true));
            ASSERT_NE(icon, nullptr);
            const u32 frame = u32(icon->GetCurrentIcon());
            looks += !icon->IsVisible()                               ? '.'
                     : frame == g_uGuiMiTrainingCounterSelected ? 'S'
                     : frame == g_uGuiMiTrainingCounterRed      ? 'R'
                                                                : 'W';
        }
        EXPECT_EQ(looks, "...SRW...");
        auto* silhouette =
            ZrRttiKindCast<ZrGuiMultiIcon>(movie->FindChildByName(ZrString8("PlayerSilhouetteMultiIcon"), true));
        EXPECT_EQ(silhouette->GetCurrentIcon(), i32(g_uGuiMiTrainingPassingIcon)) << "one short of the two needed";
    }
    ZrFlashManager::Destroy();
    renderer = nullptr;
    EnDX9Renderer::ShutdownDirect3D();
}

TEST_F(TrainingMenuLayoutsTest, TheGroundRulesLayoutHasTheRulesAndReportWidgetsTheScreenBinds)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    WriteFile(Work() / "Flash/ZrGuiTrainingGroundRules.gfx", ReadFile(data + "/Flash/ZrGuiTrainingGroundRules.gfx"));
    WriteFile(Work() / "Flash/Gui/Rules/ZrGuiTrainingGroundRules.xml",
              ReadFile(data + "/Flash/Gui/Rules/ZrGuiTrainingGroundRules.xml"));
    Expected widgets = {{"PlayerStatistics", ZrGuiWindow::GetStaticRtti()},
                        {"RulesPanel", ZrGuiPanel::GetStaticRtti()},
                        {"PunishmentReportPanel", ZrGuiPanel::GetStaticRtti()},
                        {"LeftTabButton", ZrGuiButton::GetStaticRtti()},
                        {"RightTabButton", ZrGuiButton::GetStaticRtti()},
                        {"Cancel", ZrGuiButton::GetStaticRtti()},
                        {"Confirm", ZrGuiButton::GetStaticRtti()},
                        {"coherenceBar", ZrGuiStatusIndicator::GetStaticRtti()},
                        {"severityBar", ZrGuiStatusIndicator::GetStaticRtti()},
                        {"barText01", ZrGuiLabel::GetStaticRtti()},
                        {"barText02", ZrGuiLabel::GetStaticRtti()},
                        {"HeaderLeftButton", ZrGuiRadioButton::GetStaticRtti()},
                        {"HeaderRightButton", ZrGuiRadioButton::GetStaticRtti()},
                        {"StatisticsPanel", ZrGuiPanel::GetStaticRtti()},
                        {"DailyInfoPanel", ZrGuiPanel::GetStaticRtti()},
                        {"dropdownRulesList", ZrGuiDropdownMenu::GetStaticRtti()},
                        {"DailyReportList", ZrGuiListContainer::GetStaticRtti()}};
    for (const char* n : {"01", "02", "03", "04"}) {
        widgets.emplace_back(std::string("sliderRule") + n, ZrGuiSlider::GetStaticRtti());
        widgets.emplace_back(std::string("progressIndicatorRules") + n, ZrGuiStatusIndicator::GetStaticRtti());
        widgets.emplace_back(std::string("attributesText") + n, ZrGuiLabel::GetStaticRtti());
    }
    for (const char* kind : {"violence", "respect", "carelessness", "lateness"})
        widgets.emplace_back(std::string(kind) + "TextNumber", ZrGuiLabel::GetStaticRtti());
    for (const char* kind : {"Violence", "Respect", "Carelessness", "Lateness"})
        widgets.emplace_back(std::string(kind) + "Indicator", ZrGuiStatusIndicator::GetStaticRtti());
    for (u32 i = 1; i <= 7; ++i) {
        const std::string n = "0" + std::to_string(i);
        widgets.emplace_back("player" + n, ZrGuiLabel::GetStaticRtti());
        widgets.emplace_back("day" + n + "Button", ZrGuiRadioButton::GetStaticRtti());
        widgets.emplace_back("day" + n + "TextDate", ZrGuiLabel::GetStaticRtti());
        widgets.emplace_back("day" + n + "Text", ZrGuiLabel::GetStaticRtti());
    }
    ExpectWidgets(u"Flash\\Gui\\Rules\\ZrGuiTrainingGroundRules.xml", widgets);

    // The screen on the loaded movie: a moved slider's value reaches the node and its indicator follows.
    ZrRefPtr<ZrGuiMovie> movie = ZrGui3dInterface::LoadGuiFile(ZrPath(u"Flash\\Gui\\Rules\\ZrGuiTrainingGroundRules.xml"));
    ASSERT_NE(movie.Get(), nullptr);
    auto* root = ZrRttiKindCast<ZrGuiWindow>(movie->FindChildByName(ZrString8("PlayerStatistics"), true));
    ASSERT_NE(root, nullptr);
    auto* slider = ZrRttiKindCast<ZrGuiSlider>(movie->FindChildByName(ZrString8("sliderRule02"), true));
    EXPECT_EQ(slider->GetMinimum(), 0);
    EXPECT_EQ(slider->GetMaximum(), 3);
    ZrRefPtr<ZrInterfaceTrainingGroundRules> screen(new ZrInterfaceTrainingGroundRules());
    screen->Bind(root);
    screen->LoadStoredRules();
    EXPECT_EQ(slider->GetValueHandlerCount(), 1u);
    ZrInterfaceTrainingGroundRules::RulesKeys down, right;
    down.m_bMenuDown = true;
    right.m_bMenuRight = true;
    screen->HandleKeys(down);
    screen->HandleKeys(right);
    screen->HandleKeys(right);
    EXPECT_EQ(screen->GetSliderLevel(1), 2u);
    ZrFlashValue value;
    if (!slider->GetWaitingProperty(ZrGuiSlider::PROPERTY_VALUE, value))
        slider->GetFlashProperty(ZrGuiSlider::PROPERTY_VALUE, value);
    EXPECT_EQ(value.GetType(), ZrFlashValue::TYPE_NUMBER);
    EXPECT_EQ(value.GetNumber(), 2.0f);
    screen->Unbind();
    EXPECT_EQ(slider->GetValueHandlerCount(), 0u);
}

TEST_F(TrainingMenuLayoutsTest, TheChallengesLogHasItsSlotsTargetRowsAndDetails)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    WriteFile(Work() / "Flash/LogChallenges.gfx", ReadFile(data + "/Flash/LogChallenges.gfx"));
    WriteFile(Work() / "Flash/Gui/Quest/LogChallenges.xml", ReadFile(data + "/Flash/Gui/Quest/LogChallenges.xml"));
    Expected widgets = {{"Cancel", ZrGuiButton::GetStaticRtti()},
                        {"ScrollBar", ZrGuiScrollBar::GetStaticRtti()},
                        {"SuccessCounter", ZrGuiLabel::GetStaticRtti()},
                        {"ApprovedPanel", ZrGuiPanel::GetStaticRtti()},
                        {"QuestTitleLabel", ZrGuiLabel::GetStaticRtti()},
                        {"CaptionText", ZrGuiLabel::GetStaticRtti()},
                        {"MinValueLabel", ZrGuiLabel::GetStaticRtti()},
                        {"MaxValueLabel", ZrGuiLabel::GetStaticRtti()},
                        {"movingCounterLabel", ZrGuiLabel::GetStaticRtti()},
                        {"CurrentValueIndicator", ZrGuiStatusIndicator::GetStaticRtti()}};
    for (u32 i = 1; i <= 7; ++i)
        widgets.emplace_back("SlotButton" + std::to_string(i), ZrGuiRadioButton::GetStaticRtti());
    for (u32 n = 1; n <= 5; ++n) {
        widgets.emplace_back("targetPanel" + std::to_string(n), ZrGuiPanel::GetStaticRtti());
        for (u32 j = 1; j <= n; ++j) {
            const std::string row = std::to_string(n), index = std::to_string(j);
            widgets.emplace_back("Target" + row + "Label" + index, ZrGuiLabel::GetStaticRtti());
            widgets.emplace_back("Target" + row + "MultiIcon" + index, ZrGuiMultiIcon::GetStaticRtti());
        }
    }
    ExpectWidgets(u"Flash\\Gui\\Quest\\LogChallenges.xml", widgets);
}

TEST_F(TrainingMenuLayoutsTest, TheSchedulersThreePagesHaveTheirButtonsBoxAndPlaceholders)
{
    const std::string data = BTV_GAMEDATA_SOURCE_DIR;
    for (const char* name : {"ZrGuiTrainingScheduler", "ZrGuiTrainingSchedulerSaveAs", "ZrGuiTrainingSchedulerLoad"}) {
        WriteFile(Work() / (std::string("Flash/") + name + ".gfx"), ReadFile(data + "/Flash/" + name + ".gfx"));
        const std::string layout = std::string("Flash/Gui/TrainingScheduler/") + name + ".xml";
        WriteFile(Work() / layout, ReadFile(data + "/" + layout));
    }
    ExpectWidgets(u"Flash\\Gui\\TrainingScheduler\\ZrGuiTrainingScheduler.xml",
                  {{"PlayerStatistics", ZrGuiWindow::GetStaticRtti()},
                   {"Cancel", ZrGuiButton::GetStaticRtti()},
                   {"SaveIconButton", ZrGuiButton::GetStaticRtti()},
                   {"SaveAsIconButton", ZrGuiButton::GetStaticRtti()},
                   {"LoadIconButton", ZrGuiButton::GetStaticRtti()},
                   {"SaveFailedText", ZrGuiLabel::GetStaticRtti()}});
    ExpectWidgets(u"Flash\\Gui\\TrainingScheduler\\ZrGuiTrainingSchedulerSaveAs.xml",
                  {{"PlayerStatistics", ZrGuiWindow::GetStaticRtti()},
                   {"Back", ZrGuiButton::GetStaticRtti()},
                   {"box01", ZrGuiTextInput::GetStaticRtti()}});
    Expected load = {{"PlayerStatistics", ZrGuiWindow::GetStaticRtti()}, {"Back", ZrGuiButton::GetStaticRtti()}};
    for (const char* label : {"placeText", "skill1Text", "skill2Text", "rowText1", "rowText5"})
        load.emplace_back(label, ZrGuiLabel::GetStaticRtti());
    for (const char* icon : {"runningTrack2", "gym4", "pitch1slot11", "twoHorizontalSlot9", "smallPitch2"})
        load.emplace_back(icon, ZrGuiMultiIcon::GetStaticRtti());
    for (const char* button : {"row4", "gym1Icon", "pitch1slot12Icon", "goaliePitchIcon"})
        load.emplace_back(button, ZrGuiIconButton::GetStaticRtti());
    ExpectWidgets(u"Flash\\Gui\\TrainingScheduler\\ZrGuiTrainingSchedulerLoad.xml", load);
}
