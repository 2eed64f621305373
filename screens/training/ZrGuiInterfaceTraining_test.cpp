// ZrGuiInterfaceTraining tests: the pitches' screen over a real exercise manager on the main pitch's grid of three
// rows and four columns: where each area's exercise anchors, the keys' focus over the grid (by the bundled triggers
// too), placing over other exercises with their cubes, one cube per exercise when the screen opens again, the
// highlight's kind by the fit, and the goalkeeper pitch's single slot; and the training tips over the same manager:
// their status, intensity buttons and role counts, their activity, events and buttons, one tip per placed exercise
// from the bundled tip movies, the erase hold and the level preview.
#include "screens/training/ZrGuiTrainingScreens.h"

#include "app/ZrInputManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrColor.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "career/managers/ZrSkillsManager.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiRegistrations.h"
#include "gui/ZrGuiWidget.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiModule.h"
#include "gui/ZrGuiMovie.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "scene/ZrTagList.h"
#include "platform/ZrPlatformInput.h"
#include "scene/ZrModel.h"
#include "screens/training/ZrGuiTrainingSettings.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "screens/training/ZrTrainingSectorHighlighter.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseComponent.h"
#include "tests/ZrTestGuiMoviesScope.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Pitch = ZrGuiInterfaceTraining;
constexpr u32 PITCH = Types::LOCATION_CATEGORY_MAIN_PITCH;

// One category per exercise, in this order: passing 1 x 1 anywhere, the 5 v 5 2 x 3 anywhere, the 11 v 11 on the
// whole pitch, corner kicks 1 x 2 from the second row only, free kicks 2 x 1 from the third column only.
enum ECategory : i32
{
    CATEGORY_PASSING = 0,
    CATEGORY_FIVE = 1,
    CATEGORY_ELEVEN = 2,
    CATEGORY_CORNER = 3,
    CATEGORY_FREE_KICK = 4,
};

class PitchScreenTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
        m_pFiles->Set(u"PitchScene.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<stream><object class="ZrEntity" name="PitchRoot"/></stream>)");
        ZrTestStartSceneFramework();
        ZrStartSceneForTests();
        m_kActivity = new ZrTrainingActivity();
        ASSERT_TRUE(m_kLevel->AttachActivity(m_kActivity.Get()));
        ZrEnvironmentUpgradeManager* upgrades = Attach(m_kUpgrades);
        std::fill(std::begin(upgrades->m_uCurrentUpgradeLevel), std::end(upgrades->m_uCurrentUpgradeLevel), u8(0));
        m_pManager = Attach(m_kManager);
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, false);
        m_pManager->Initialise();
        ZrSettings::SetBool("ZR_GAME_ADD_INITIAL_PASSING_EXERCISE", ZrSettings::RIGHTS_CONFIG, true);
        m_pManager->AddDefinition(PitchLocation());
        std::vector<ZrTrainingExerciseManager::Sector> sectors;
        for (u8 r = 1; r <= 3; ++r)
            for (u8 c = 1; c <= 4; ++c)
                sectors.push_back({r, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(f32(c), f32(r), 0.0f), 1.0f)});
        ASSERT_TRUE(m_pManager->SetCategoryGrid(PITCH, sectors));
        m_kScreen = MakeScreen();
        ASSERT_EQ(m_kScreen->GetSlotCount(), 12u);
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        m_kManager->OnPhaseSkip();
        m_kLevel->DetachActivity(m_kActivity.Get());
        ZrTestCareerClub::TearDown();
        m_pFiles.reset();
        ZrXmlDocManager::GetInstance()->FlushCache();
    }
    ZrRefPtr<Pitch> MakeScreen()
    {
        ZrRefPtr<Pitch> screen(new Pitch(PITCH));
        screen->SetExerciseManager(m_pManager);
        screen->SetSectorsEntityName(ZrString8("MainPitchTrainingExerciseSectors"));
        m_pFiles->Set(u"PitchDefinitions.xml",
                      "<config>" + Category("ZR_TEST_PITCH_A", "PASSING", "AREA_1X1") +
                          Category("ZR_TEST_PITCH_B", "5_VS_5", "AREA_2X3") +
                          Category("ZR_TEST_PITCH_C", "11_VS_11", "AREA_4X3") +
                          Category("ZR_TEST_PITCH_D", "CORNER_KICK", "AREA_1X2") +
                          Category("ZR_TEST_PITCH_E", "FREE_KICK", "AREA_2X1") + "</config>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        EXPECT_TRUE(screen->LoadCategories(ZrPath(u"PitchDefinitions.xml")));
        EXPECT_EQ(screen->GetCategories().size(), 5u);
        return screen;
    }
    static ZrTrainingExerciseDefinition PitchLocation()
    {
        ZrTrainingExerciseDefinition location(PITCH, ZrString8("ZR_PITCH"), {});
        // Each placement: its manager slot (0 any), width and height.
        struct Placement
        {
            u8 m_uSlot, m_uWide, m_uHigh;
        };
        const auto add = [&location](u32 type, std::initializer_list<Placement> placements) {
            ZrTrainingExerciseDefinition::TypeDefinition definition(type, true);
            definition.m_strClass = ZrString8("ZrTestExerciseComponent");
            for (const Placement& p : placements) {
                ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
                placement.m_uSlot = p.m_uSlot;
                placement.m_uSlotsWide = p.m_uWide;
                placement.m_uSlotsHigh = p.m_uHigh;
                placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
                placement.m_strXml = ZrString16(u"PitchScene.xml");
                placement.m_strEntity = ZrString16(u"PitchRoot");
                definition.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
            }
            location.AddTypeDefinition(type, definition);
        };
        add(Types::EXERCISE_TYPE_PASSING, {{0, 1, 1}});
        add(Types::EXERCISE_TYPE_5_VS_5, {{0, 2, 3}});
        add(Types::EXERCISE_TYPE_11_VS_11, {{0, 4, 3}});
        add(Types::EXERCISE_TYPE_CORNER_KICK, {{5, 1, 2}, {6, 1, 2}, {7, 1, 2}, {8, 1, 2}});
        add(Types::EXERCISE_TYPE_FREE_KICK, {{3, 2, 1}, {7, 2, 1}, {11, 2, 1}});
        return location;
    }
    static std::string Category(const char* name, const char* type, const char* area)
    {
        return std::string("<category name=\"") + name + "\" icon=\"ZR_GUI_MI_TRAINING_STRENGTH_ICON\">" +
               "<exercise name=\"" + name + "\" type=\"EXERCISE_TYPE_" + type +
               "\" level=\"EXERCISE_LEVEL_LIGHT\" AllowedPlayers=\"ALL\" area=\"" + area + "\"/></category>";
    }
    // Chooses the category's one exercise (straight to placing).
    void Choose(Pitch& screen, i32 category)
    {
        ASSERT_TRUE(screen.OpenCategory(category));
        ASSERT_NE(screen.GetChosenExercise(), nullptr);
        ASSERT_EQ(screen.GetMode(), Pitch::TRAINING_MODE_PLACE);
    }
    const ZrTrainingGuiExercise& Exercise(i32 category) const
    {
        return m_kScreen->GetCategories().at(size_t(category)).m_kExercises.at(0);
    }
    ZrTrainingExercise* InSlot(u8 slot) const { return m_pManager->GetTrainingExerciseInSlotLocation(PITCH, slot); }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    ZrRefPtr<ZrTrainingActivity> m_kActivity;
    ZrRefPtr<ZrEnvironmentUpgradeManager> m_kUpgrades;
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
    ZrTrainingExerciseManager* m_pManager = nullptr;
    ZrRefPtr<Pitch> m_kScreen;
};
} // namespace

TEST(PitchScreenShapeTest, EachPitchHasItsGridAndOtherLocationsNone)
{
    struct Row
    {
        u32 m_uLocation;
        u8 m_uRows, m_uColumns;
    };
    const Row rows[] = {{Types::LOCATION_CATEGORY_MAIN_PITCH, 3, 4}, {Types::LOCATION_CATEGORY_SMALL_PITCH, 1, 2},
                        {Types::LOCATION_CATEGORY_GOALKEEPER_PITCH, 1, 1}, {Types::LOCATION_CATEGORY_RUNNING_TRACK, 2, 1},
                        {Types::LOCATION_CATEGORY_GYMNASIUM, 0, 0}, {Types::LOCATION_CATEGORY_NONE, 0, 0}};
    for (const Row& row : rows) {
        u8 r = 9;
        u8 c = 9;
        Pitch::GetLocationShape(row.m_uLocation, &r, &c);
        EXPECT_EQ(r, row.m_uRows) << row.m_uLocation;
        EXPECT_EQ(c, row.m_uColumns) << row.m_uLocation;
        ZrRefPtr<Pitch> screen(new Pitch(row.m_uLocation));
        EXPECT_EQ(screen->GetSlotCount(), u8(row.m_uRows * row.m_uColumns)) << row.m_uLocation;
    }
}

TEST_F(PitchScreenTest, EachAreaAnchorsWhereItFitsOrMovesOneRowUpOrOneColumnLeft)
{
    struct Row
    {
        i32 m_iCategory;
        u8 m_uWanted;
        bool m_bFits;
        u8 m_uAnchor;
    };
    const Row rows[] = {
        {CATEGORY_ELEVEN, 0, true, 0},     {CATEGORY_ELEVEN, 7, true, 0},     {CATEGORY_ELEVEN, 11, true, 0},
        {CATEGORY_FIVE, 9, true, 1},       {CATEGORY_FIVE, 2, true, 2},       {CATEGORY_FIVE, 7, true, 2},
        {CATEGORY_FIVE, 3, true, 2},       {CATEGORY_CORNER, 8, true, 4},     {CATEGORY_CORNER, 5, true, 5},
        {CATEGORY_CORNER, 2, false, 2},    {CATEGORY_CORNER, 11, true, 7},    {CATEGORY_FREE_KICK, 7, true, 6},
        {CATEGORY_FREE_KICK, 6, true, 6},  {CATEGORY_FREE_KICK, 4, false, 4}, {CATEGORY_FREE_KICK, 1, false, 1},
        {CATEGORY_PASSING, 11, true, 11},  {CATEGORY_PASSING, 0, true, 0},    {CATEGORY_PASSING, 12, false, 12},
        {CATEGORY_PASSING, 255, false, 255},
    };
    for (const Row& row : rows) {
        u8 slot = row.m_uWanted;
        EXPECT_EQ(m_kScreen->FitExerciseAtSlot(Exercise(row.m_iCategory), &slot), row.m_bFits)
            << "category " << row.m_iCategory << " at " << int(row.m_uWanted);
        EXPECT_EQ(slot, row.m_uAnchor) << "category " << row.m_iCategory << " at " << int(row.m_uWanted);
    }
    ZrTrainingGuiExercise unknown = Exercise(CATEGORY_PASSING);
    unknown.m_uArea = 7;
    u8 slot = 0;
    EXPECT_FALSE(m_kScreen->FitExerciseAtSlot(unknown, &slot)) << "no area past the super training's";
}

TEST_F(PitchScreenTest, TheFocusWalksTheGridByTheChosenExercisesExtent)
{
    using D = Pitch::EDirection;
    struct Row
    {
        i32 m_iCategory; // -1 nothing chosen
        u8 m_uFrom;
        u32 m_uDirection;
        u8 m_uTo;
    };
    const Row rows[] = {
        {-1, 0, D::DIRECTION_LEFT, 0},  {-1, 0, D::DIRECTION_UP, 0},   {-1, 0, D::DIRECTION_RIGHT, 1},
        {-1, 3, D::DIRECTION_RIGHT, 3}, {-1, 0, D::DIRECTION_DOWN, 4}, {-1, 8, D::DIRECTION_DOWN, 8},
        {-1, 5, D::DIRECTION_UP, 1},    {-1, 5, D::DIRECTION_LEFT, 4},
        // A 2-wide exercise on column 2 does not move right (2 + 2 is not below 4).
        {CATEGORY_FREE_KICK, 2, D::DIRECTION_RIGHT, 2},
        // From column 2 left: column 1 does not fit (not a placement), it moves one left to column 0... which does
        // not fit either, so the walk stays.
        {CATEGORY_FREE_KICK, 2, D::DIRECTION_LEFT, 2},
        // A 1 x 2 exercise from the second row down: rows 2 and 3 would leave the grid.
        {CATEGORY_CORNER, 4, D::DIRECTION_DOWN, 4},
        {CATEGORY_CORNER, 4, D::DIRECTION_RIGHT, 5},
        {CATEGORY_ELEVEN, 0, D::DIRECTION_RIGHT, 0},
        {CATEGORY_PASSING, 1, D::DIRECTION_RIGHT, 2},
    };
    for (const Row& row : rows) {
        ZrRefPtr<Pitch> screen = MakeScreen();
        if (row.m_iCategory >= 0)
            Choose(*screen, row.m_iCategory);
        EXPECT_EQ(screen->MoveFocus(row.m_uFrom, row.m_uDirection), row.m_uTo)
            << "category " << row.m_iCategory << " from " << int(row.m_uFrom) << " direction " << row.m_uDirection;
    }
}

namespace
{
// The input manager on a window of its own in keyboard-and-mouse mode, and the screen's updates between its reads.
struct KeyboardInput : ZrTestInputWindow
{
    // One update of the screen between the input manager's reads.
    template <class Screen> static void Frame(Screen& screen)
    {
        ZrInputManager::Instance()->BeginFrame();
        screen.Update();
        ZrInputManager::Instance()->EndFrame();
    }
    // A key pressed over one update and released over the next.
    template <class Screen> static void Press(Screen& screen, u32 key)
    {
        ASSERT_TRUE(ZrPlatformPushKey(key, true));
        Frame(screen);
        ASSERT_TRUE(ZrPlatformPushKey(key, false));
        Frame(screen);
    }
};
} // namespace

// The screen's update reads the keys from the input triggers: in keyboard-and-mouse mode only while FORCE_CLOSE_MENU
// is held, with the pad always; the arrows and the pad's directions move the focus, Return and the pad's A place the
// chosen exercise at the focused slot.
TEST_F(PitchScreenTest, TheUpdateMovesTheFocusAndPlacesByTheKeysAndByThePad)
{
    KeyboardInput input;
    ASSERT_TRUE(input.m_bReady);
    i32& pad = input.m_iPad;
    const char* triggers =
        "<t><trigger name=\"FORCE_CLOSE_MENU\" channel=\"INTERFACE\">"
        "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_F1\" state=\"BUTTON_DOWN\"/></trigger>"
        "<trigger name=\"MENU_RIGHT\" channel=\"INTERFACE\">"
        "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_RIGHT\" state=\"BUTTON_PRESSED\"/>"
        "<binding type=\"GAME_PAD_BUTTON\" buttonCode=\"PAD_LRIGHT\" state=\"BUTTON_PRESSED\"/></trigger>"
        "<trigger name=\"MENU_DOWN\" channel=\"INTERFACE\">"
        "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_DOWN\" state=\"BUTTON_PRESSED\"/>"
        "<binding type=\"GAME_PAD_BUTTON\" buttonCode=\"PAD_LDOWN\" state=\"BUTTON_PRESSED\"/></trigger>"
        "<trigger name=\"SELECT\" channel=\"INTERFACE\">"
        "<binding type=\"KEYBOARD_BUTTON\" keyCode=\"KEY_RETURN\" state=\"BUTTON_PRESSED\"/>"
        "<binding type=\"GAME_PAD_BUTTON\" buttonCode=\"PAD_RDOWN\" state=\"BUTTON_PRESSED\"/></trigger></t>";
    ZrRefPtr<ZrXmlNode> root =
        ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(triggers), u32(std::strlen(triggers)), nullptr);
    ASSERT_TRUE(root);
    ASSERT_TRUE(ZrInputManager::Instance()->LoadConfigFromRoot(*root, 0xFFFF, true, false));
    // One update of the screen between the input manager's reads.
    const auto frame = [&] { KeyboardInput::Frame(*m_kScreen); };
    // The engine keyboard's codes.
    constexpr u32 KEY_RETURN = 28, KEY_F1 = 59, KEY_RIGHT = 124, KEY_DOWN = 126;
    const auto press = [&](u32 key) { KeyboardInput::Press(*m_kScreen, key); };

    Choose(*m_kScreen, CATEGORY_PASSING);
    ASSERT_EQ(m_kScreen->GetFocusedSlot(), 0u) << "the first free slot";
    press(KEY_RIGHT);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 0u) << "keyboard and mouse without FORCE_CLOSE_MENU";
    ASSERT_TRUE(ZrPlatformPushKey(KEY_F1, true));
    press(KEY_RIGHT);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 1u);
    press(KEY_DOWN);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 5u) << "one row down";
    press(KEY_RETURN);
    ZrTrainingExercise* placed = InSlot(6);
    ASSERT_TRUE(placed) << "placed at the focused slot";
    EXPECT_EQ(placed->GetExerciseType(), u32(Types::EXERCISE_TYPE_PASSING));
    ASSERT_TRUE(ZrPlatformPushKey(KEY_F1, false));
    frame();

    // The pad: SDL's controller buttons A 0, the directions down 12 and right 14.
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("JOYPAD"));
    pad = ZrPlatformAttachVirtualPad();
    ASSERT_GE(pad, 0);
    frame();
    const auto button = [&](u32 which) {
        ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, which, true));
        frame();
        ASSERT_TRUE(ZrPlatformSetVirtualPadButton(pad, which, false));
        frame();
    };
    Choose(*m_kScreen, CATEGORY_PASSING);
    const u8 from = m_kScreen->GetFocusedSlot();
    ASSERT_EQ(from, 0u);
    button(14);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 1u);
    button(12);
    button(12);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 9u) << "two rows down";
    button(0);
    ZrTrainingExercise* byPad = InSlot(10);
    ASSERT_TRUE(byPad) << "placed at the focused slot";
    EXPECT_EQ(byPad->GetExerciseType(), u32(Types::EXERCISE_TYPE_PASSING));
    EXPECT_EQ(InSlot(6), placed) << "the first stays";
}

// With the bundled triggers in keyboard-and-mouse mode, the left Control key with the arrows and Return moves the
// focus over the pitch's slots and places the chosen exercise; the arrows alone leave the slots to the menus.
TEST_F(PitchScreenTest, TheBundledTriggersMoveAndPlaceByTheControlKeyWithTheSlotKeys)
{
    KeyboardInput input;
    ASSERT_TRUE(input.m_bReady);
    ASSERT_TRUE(ZrTestInputWindow::LoadTriggersFile(std::string(BTV_GAMEDATA_SOURCE_DIR) +
                                                    "/Settings/InputTriggers/ZrInputTriggers.xml"));
    const auto frame = [&] { KeyboardInput::Frame(*m_kScreen); };
    // The engine keyboard's codes.
    constexpr u32 KEY_RETURN = 28, KEY_L_CONTROL = 29, KEY_LEFT = 123, KEY_RIGHT = 124, KEY_DOWN = 126;
    const auto press = [&](u32 key) { KeyboardInput::Press(*m_kScreen, key); };

    Choose(*m_kScreen, CATEGORY_PASSING);
    ASSERT_EQ(m_kScreen->GetFocusedSlot(), 0u) << "the first free slot";
    press(KEY_RIGHT);
    press(KEY_RETURN);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 0u) << "the keys alone";
    EXPECT_EQ(InSlot(1), nullptr) << "the keys alone";
    ASSERT_TRUE(ZrPlatformPushKey(KEY_L_CONTROL, true));
    frame();
    press(KEY_RIGHT);
    press(KEY_RIGHT);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 2u);
    press(KEY_LEFT);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 1u);
    press(KEY_DOWN);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 5u) << "one row down";
    press(KEY_RETURN);
    ZrTrainingExercise* placed = InSlot(6);
    ASSERT_TRUE(placed) << "placed at the focused slot";
    EXPECT_EQ(placed->GetExerciseType(), u32(Types::EXERCISE_TYPE_PASSING));
    ASSERT_TRUE(ZrPlatformPushKey(KEY_L_CONTROL, false));
    frame();
}

namespace
{
// A tip movie of widgets alone: the status button and the three intensity buttons.
struct TipButtons
{
    TipButtons()
    {
        ZrLibraryModule::Start(ZrGuiModule::Get());
        m_kMovie = new ZrGuiMovie();
        m_pStatus = Add<ZrGuiCheckBox>("StatusIconButton");
        m_apIntensity[0] = Add<ZrGuiButton>("Intensity1Button");
        m_apIntensity[1] = Add<ZrGuiCheckBox>("Intensity2Button");
        m_apIntensity[2] = Add<ZrGuiCheckBox>("Intensity3Button");
    }
    template <typename T> T* Add(const char* name)
    {
        T* widget = new T();
        widget->SetName(ZrString8(name));
        m_kMovie->AddChild(widget);
        return widget;
    }
    std::string StatusText() const
    {
        ZrFlashValue value;
        if (!m_pStatus->GetWaitingProperty(ZrGuiWidget::PROPERTY_TEXT, value) || value.GetType() != ZrFlashValue::TYPE_STRING)
            return "(none)";
        return ZrNarrow(value.GetString()).CStr();
    }
    // Each button as 'h' hidden, 'd' disabled or 'e' enabled, with '+' when its bar shows (property 513).
    std::string Buttons() const
    {
        std::string looks;
        for (ZrGuiWidget* button : m_apIntensity) {
            looks += !button->IsVisible() ? 'h' : button->IsDisabledFlag() ? 'd' : 'e';
            ZrFlashValue bar;
            if (button->GetWaitingProperty(513, bar) && bar.GetType() == ZrFlashValue::TYPE_BOOL && bar.GetBool())
                looks += '+';
        }
        return looks;
    }
    ZrRefPtr<ZrGuiMovie> m_kMovie;
    ZrGuiWidget* m_pStatus = nullptr;
    ZrGuiWidget* m_apIntensity[3] = {};
};
} // namespace

// A tip's status names the exercise by its short name, else its name; its intensity buttons disable the own level
// and the levels the manager does not offer, show the current intensity's bars, and hide when the type keeps its
// intensity; a super exercise's status names its skill and its buttons stay as they were.
TEST_F(PitchScreenTest, ATipsStatusNamesItsExerciseAndItsIntensityButtonsFollowTheManager)
{
    ZrTrainingExerciseDefinition::TypeDefinition* passing =
        m_pManager->GetDefinition(PITCH)->GetTypeDefinition(Types::EXERCISE_TYPE_PASSING);
    ASSERT_NE(passing, nullptr);
    ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition medium;
    medium.m_uLevel = Types::EXERCISE_LEVEL_MEDIUM;
    medium.m_strXml = ZrString16(u"PitchScene.xml");
    medium.m_strEntity = ZrString16(u"PitchRoot");
    ASSERT_TRUE(passing->AddLevelDefinition(0, Types::EXERCISE_LEVEL_MEDIUM, medium));
    ZrTrainingExercise* light = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ZrTrainingExercise* second = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 3);
    ASSERT_TRUE(light && second);
    ZrTrainingGuiExercise definition;
    definition.m_uType = Types::EXERCISE_TYPE_PASSING;
    definition.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
    definition.m_strName = ZrString16(u"Passing drill");
    definition.m_strShortName = ZrString16(u"Pass");

    TipButtons tip;
    ZrGuiTrainingTips::RefreshStatusAndIntensity(tip.m_kMovie.Get(), definition, *light, m_pManager);
    EXPECT_EQ(tip.StatusText(), "Pass");
    EXPECT_EQ(tip.Buttons(), "ded") << "light: its own level and the unoffered hard one disabled";
    definition.m_strShortName = ZrString16();
    TipButtons named;
    ZrGuiTrainingTips::RefreshStatusAndIntensity(named.m_kMovie.Get(), definition, *light, m_pManager);
    EXPECT_EQ(named.StatusText(), "Passing drill");

    // The same drill at the medium level: its bar, the light button offered.
    ZrTrainingExercise* changed = m_pManager->ChangeExerciseLevel(*second, Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM);
    ASSERT_NE(changed, nullptr);
    TipButtons bars;
    ZrGuiTrainingTips::RefreshStatusAndIntensity(bars.m_kMovie.Get(), definition, *changed, m_pManager);
    EXPECT_EQ(bars.Buttons(), "ed+d");

    passing->m_bIntensityLocked = true;
    EXPECT_TRUE(m_pManager->IsIntensityLocked(*light));
    TipButtons locked;
    ZrGuiTrainingTips::RefreshStatusAndIntensity(locked.m_kMovie.Get(), definition, *light, m_pManager);
    EXPECT_EQ(locked.Buttons(), "hhh");
    passing->m_bIntensityLocked = false;

    // A super exercise: its first skill's name, the buttons untouched.
    ZrTrainingGuiSkill skill;
    skill.m_uColumn = 20;
    definition.m_kSkills = {skill};
    const char* key = ZrSkillsManager::GetSkillLabelKeyOfStat(20);
    ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"Super skill")));
    ZrRefPtr<ZrTrainingExercise> super(
        new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_PASSING, 77, Types::EXERCISE_LEVEL_SUPER, nullptr, nullptr));
    super->SetLocationCategory(PITCH);
    TipButtons skillTip;
    ZrGuiTrainingTips::RefreshStatusAndIntensity(skillTip.m_kMovie.Get(), definition, *super, m_pManager);
    EXPECT_EQ(skillTip.StatusText(), "Super skill");
    EXPECT_EQ(skillTip.Buttons(), "eee") << "left as they were";
}

// A tip counts each role of its exercise: the rules' most and least players at the definition's type and level and
// the players whose active rows hold the exercise, the role and its level.
TEST_F(PitchScreenTest, ATipCountsEachRolesPlayersByTheRulesAndTheActiveRows)
{
    ZrRefPtr<ZrEntity> root(new ZrEntity());
    root->SetName(ZrString8("CountedRoot"));
    ZrRefPtr<ZrSceneObject> rootObject(new ZrSceneObject());
    ZrRefPtr<ZrSceneObject::Descriptor> descriptor(new ZrSceneObject::Descriptor());
    ASSERT_TRUE(rootObject->StreamInit(descriptor.Get(), nullptr));
    ASSERT_TRUE(root->SetSceneObject(rootObject.Get()));
    std::vector<ZrRefPtr<ZrEntity>> spots;
    for (const char16_t* tags : {u"Role=Attack", u"Role=Goalkeeping"}) {
        ZrRefPtr<ZrEntity> spot(new ZrEntity());
        spot->SetName(ZrString8(("TrainingExerciseHotSpot" + std::to_string(spots.size())).c_str()));
        ZrTagList list;
        ZrTagList::Parse(list, ZrString16(tags));
        spot->SetTags(list);
        ZrRefPtr<ZrSceneObject> object(new ZrSceneObject());
        ZrRefPtr<ZrSceneObject::Descriptor> own(new ZrSceneObject::Descriptor());
        ASSERT_TRUE(object->StreamInit(own.Get(), nullptr));
        ASSERT_TRUE(spot->SetSceneObject(object.Get()));
        ASSERT_TRUE(root->AttachEntity(spot.Get()));
        spots.push_back(spot);
    }
    constexpr u32 ID = 41;
    ZrRefPtr<ZrTrainingExercise> exercise(
        new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_SHOTS, ID, Types::EXERCISE_LEVEL_MEDIUM, root.Get(), nullptr));
    ASSERT_EQ(exercise->GetRoleCount(), 2u);
    ZrTrainingExercisesEligibilityRules& rules = m_pManager->GetTrainingExercisesEligibilityRules();
    ZrTrainingExercisesEligibilityRules::EligibilityRules attack;
    attack.m_uMinPersons = 2;
    attack.m_uMaxPersons = 5;
    ASSERT_TRUE(rules.AddRule(Types::EXERCISE_TYPE_SHOTS, ZrLabel8("Attack"), attack));
    ZrTrainingExercisesEligibilityRules::EligibilityRules keeper;
    keeper.m_uMinPersons = 1;
    keeper.m_uMaxPersons = 1;
    ASSERT_TRUE(rules.AddRule(Types::EXERCISE_TYPE_SHOTS, ZrLabel8("Goalkeeping"), keeper));
    ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
    ASSERT_NE(table, nullptr);
    // Rows: two active attackers at the level, one inactive, one at another level, one of another exercise.
    struct Row
    {
        u32 m_uId;
        const char* m_pRole;
        u8 m_uLevel;
        bool m_bActive;
    };
    for (const Row& row : {Row{ID, "Attack", 1, true}, Row{ID, "Attack", 1, true}, Row{ID, "Attack", 1, false},
                           Row{ID, "Attack", 0, true}, Row{ID + 1, "Goalkeeping", 1, true}}) {
        const ZrDbRowRef made = table->CreateRow();
        ASSERT_NE(made.m_uRecord, 0u);
        ZrPlayerTrainingsDataTable::SetExerciseId(made.m_uRecord, row.m_uId);
        ZrPlayerTrainingsDataTable::SetRole(made.m_uRecord, ZrLabel8(row.m_pRole).m_uValue);
        ZrPlayerTrainingsDataTable::SetIntensity(made.m_uRecord, row.m_uLevel);
        ZrPlayerTrainingsDataTable::SetActive(made.m_uRecord, row.m_bActive);
    }
    ZrTrainingGuiExercise definition;
    definition.m_uType = Types::EXERCISE_TYPE_SHOTS;
    definition.m_uLevel = Types::EXERCISE_LEVEL_MEDIUM;
    const std::vector<ZrGuiTrainingTips::RoleCount> roles =
        ZrGuiTrainingTips::CountRoles(*exercise, definition, m_pManager);
    ASSERT_EQ(roles.size(), 2u);
    // In the exercise's role order (by the labels' values).
    for (const ZrGuiTrainingTips::RoleCount& role : roles) {
        if (role.m_uKind == ZrTrainingExerciseRole::ROLE_ATTACK) {
            EXPECT_EQ(role.m_uCapacity, 5u);
            EXPECT_EQ(role.m_uMinimum, 2u);
            EXPECT_EQ(role.m_uAssigned, 2u);
        } else {
            EXPECT_EQ(role.m_uKind, u32(ZrTrainingExerciseRole::ROLE_GOALKEEPING));
            EXPECT_EQ(role.m_uCapacity, 1u);
            EXPECT_EQ(role.m_uMinimum, 1u);
            EXPECT_EQ(role.m_uAssigned, 0u);
        }
    }
    EXPECT_TRUE(ZrGuiTrainingTips::CountRoles(*exercise, definition, nullptr).empty());
    root->DetachChildEntities();
}

namespace
{
// A tips interface on the fixture's level with one tip per exercise, over the pitch's definitions of light and
// medium passing in one category and a medium drill of its own category.
struct TipsOnLevel
{
    TipsOnLevel(ZrLevel* level, ZrTrainingExerciseManager* manager) : m_kTips(new ZrGuiTrainingTips())
    {
        m_kTips->SetLevel(level);
        m_kTips->SetExerciseManager(manager);
        m_pDefinitions = std::make_shared<ZrTrainingGuiDefinitions>();
        ZrTrainingGuiCategory passing;
        for (u32 level : {0u, 1u}) {
            ZrTrainingGuiExercise exercise;
            exercise.m_uType = Types::EXERCISE_TYPE_PASSING;
            exercise.m_uLevel = level;
            passing.m_kExercises.push_back(exercise);
        }
        ZrTrainingGuiExercise hard;
        hard.m_uType = Types::EXERCISE_TYPE_5_VS_5;
        hard.m_uLevel = Types::EXERCISE_LEVEL_HARD;
        hard.m_uArea = ZrTrainingGuiDefinitions::AREA_2X3;
        passing.m_kExercises.push_back(hard);
        m_pDefinitions->m_kCategories.push_back(passing);
        ZrTrainingGuiCategory other;
        other.m_kExercises.push_back(hard);
        m_pDefinitions->m_kCategories.push_back(other);
    }
    void Add(ZrTrainingExercise* exercise)
    {
        ZrGuiTrainingTips::TipRecord record;
        record.m_pDefinitions = m_pDefinitions;
        record.m_kExercise = exercise;
        m_kTips->AddTip(record);
    }
    ZrRefPtr<ZrGuiTrainingTips> m_kTips;
    std::shared_ptr<ZrTrainingGuiDefinitions> m_pDefinitions;
};
} // namespace

// The tips run their entities in "GuiTipsActivity" at its priority, added by the opening step and taken out by the
// closing one.
TEST_F(PitchScreenTest, TheTipsOpeningAddsTheirActivityAndTheClosingTakesItOut)
{
    TipsOnLevel tips(m_kLevel.Get(), nullptr);
    ASSERT_TRUE(tips.m_kTips->Initialise());
    ZrActivity* activity = m_kLevel->GetActivityByName(ZrString8("GuiTipsActivity"));
    ASSERT_NE(activity, nullptr);
    EXPECT_EQ(activity, tips.m_kTips->GetTipsActivity());
    EXPECT_EQ(tips.m_kTips->GetExerciseManager(), m_pManager) << "found in the level";
    u32 priority = 0;
    ASSERT_TRUE(m_kLevel->GetActivities().GetPriority(activity, &priority));
    EXPECT_EQ(priority, g_uGuiTipsActivityPriority);
    EXPECT_EQ(g_uGuiTipsActivityPriority, 1112u);
    tips.m_kTips->Detach();
    EXPECT_EQ(m_kLevel->GetActivityByName(ZrString8("GuiTipsActivity")), nullptr);
}

// The medium intensity button of a light exercise changes its level through the manager (a new exercise of the
// row's medium type, its row and cube at medium); a locked intensity, the own level or a level the row lacks
// refuses with the disabled sound.
TEST_F(PitchScreenTest, ATipsIntensityButtonChangesTheLevelThroughTheManagerAndALockedOneRefuses)
{
    ZrTrainingExerciseDefinition::TypeDefinition* passing =
        m_pManager->GetDefinition(PITCH)->GetTypeDefinition(Types::EXERCISE_TYPE_PASSING);
    ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition medium;
    medium.m_uLevel = Types::EXERCISE_LEVEL_MEDIUM;
    medium.m_strXml = ZrString16(u"PitchScene.xml");
    medium.m_strEntity = ZrString16(u"PitchRoot");
    ASSERT_TRUE(passing->AddLevelDefinition(0, Types::EXERCISE_LEVEL_MEDIUM, medium));
    ZrTrainingExercise* light = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 2);
    ASSERT_NE(light, nullptr);
    TipsOnLevel tips(m_kLevel.Get(), m_pManager);
    tips.Add(light);
    ZrGuiTrainingTips& t = *tips.m_kTips;
    EXPECT_EQ(t.ChangeTipLevel(light, Types::EXERCISE_LEVEL_LIGHT), nullptr) << "its own level";
    EXPECT_EQ(t.GetLastSound(), i32(ZrGuiTrainingTips::SOUND_DISABLED));
    passing->m_bIntensityLocked = true;
    EXPECT_EQ(t.ChangeTipLevel(light, Types::EXERCISE_LEVEL_MEDIUM), nullptr) << "locked";
    EXPECT_EQ(InSlot(2), light) << "unchanged";
    passing->m_bIntensityLocked = false;
    const u32 id = light->GetTrainingExerciseId();
    ZrTrainingExercise* changed = t.ChangeTipLevel(light, Types::EXERCISE_LEVEL_MEDIUM);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetExerciseType(), u32(Types::EXERCISE_TYPE_PASSING));
    EXPECT_EQ(changed->GetExerciseLevel(), u32(Types::EXERCISE_LEVEL_MEDIUM));
    EXPECT_EQ(InSlot(2), changed);
    const ZrDbRowRef row = ZrTrainingExerciseManager::ExerciseRowOfId(changed->GetTrainingExerciseId());
    ASSERT_NE(row.m_uRecord, 0u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseLevel(row.m_uRecord), i8(Types::EXERCISE_LEVEL_MEDIUM))
        << "its row reads medium";
    if (id != changed->GetTrainingExerciseId()) {
        EXPECT_EQ(ZrTrainingExerciseManager::ExerciseRowOfId(id).m_uRecord, 0u) << "the light one's row went";
    }
    // Past the intensity buttons' levels nothing changes.
    tips.Add(changed);
    EXPECT_EQ(t.ChangeTipLevel(changed, 3), nullptr) << "past the intensity buttons";
}

// Hovering an intensity button previews only a level whose definition has another area (its category index).
TEST_F(PitchScreenTest, HoveringTheOwnLevelOrOneOfTheSameCategoryPreviewsNothing)
{
    ZrRefPtr<ZrTrainingExercise> light(
        new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_PASSING, 51, Types::EXERCISE_LEVEL_LIGHT, nullptr, nullptr));
    TipsOnLevel tips(m_kLevel.Get(), m_pManager);
    tips.Add(light.Get());
    ZrTrainingGuiExercise preview;
    EXPECT_FALSE(tips.m_kTips->FindLevelPreview(light.Get(), 0, preview)) << "its own level";
    EXPECT_FALSE(tips.m_kTips->FindLevelPreview(light.Get(), 1, preview)) << "the same area";
    EXPECT_TRUE(tips.m_kTips->FindLevelPreview(light.Get(), 2, preview)) << "the hard row's drill, 2 x 3";
    EXPECT_EQ(preview.m_uType, u32(Types::EXERCISE_TYPE_5_VS_5));
    tips.m_pDefinitions->m_kCategories[0].m_kExercises[2].m_uArea = ZrTrainingGuiDefinitions::AREA_1X1;
    EXPECT_FALSE(tips.m_kTips->FindLevelPreview(light.Get(), 2, preview)) << "of the same area";
    EXPECT_FALSE(tips.m_kTips->FindLevelPreview(nullptr, 2, preview));
}

// The status button: a click with 0 collapses a new tip and a second expands it; a click with 1 flips the button's
// property 513. Hiding all tips (the clear event) keeps the records expanded and clears the picked tip.
TEST_F(PitchScreenTest, TheStatusButtonCollapsesAndExpandsATipAndTheClearEventHidesEveryTip)
{
    ZrRefPtr<ZrTrainingExercise> light(
        new ZrTrainingExercise(nullptr, Types::EXERCISE_TYPE_PASSING, 52, Types::EXERCISE_LEVEL_LIGHT, nullptr, nullptr));
    TipsOnLevel tips(m_kLevel.Get(), m_pManager);
    ZrGuiTrainingTips& t = *tips.m_kTips;
    // Opened first: the opening builds the tips of the placed exercises anew.
    ASSERT_TRUE(t.Initialise());
    tips.Add(light.Get());
    ASSERT_TRUE(t.FindTip(light.Get())->m_bExpanded) << "a new tip";
    ZrLibraryModule::Start(ZrGuiModule::Get());
    ZrRefPtr<ZrGuiCheckBox> status(new ZrGuiCheckBox());
    t.OnStatusClicked(light.Get(), 0, status.Get());
    EXPECT_FALSE(t.FindTip(light.Get())->m_bExpanded);
    t.OnStatusClicked(light.Get(), 0, status.Get());
    EXPECT_TRUE(t.FindTip(light.Get())->m_bExpanded);
    status->SetFlashPropertyBool(513, true);
    t.OnStatusClicked(light.Get(), 1, status.Get());
    ZrFlashValue checked;
    ASSERT_TRUE(status->GetWaitingProperty(513, checked));
    EXPECT_FALSE(checked.GetBool()) << "flipped";
    EXPECT_TRUE(t.FindTip(light.Get())->m_bExpanded) << "a click with 1 leaves the icons";
    t.OnStatusClicked(light.Get(), 1, status.Get());
    ASSERT_TRUE(status->GetWaitingProperty(513, checked));
    EXPECT_TRUE(checked.GetBool());
    t.OnStatusClicked(light.Get(), 2, status.Get());
    EXPECT_TRUE(t.FindTip(light.Get())->m_bExpanded);

    t.SetPickedTipMovie(7);
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    ASSERT_TRUE(events->PostMessage(ZrEventMessage(&g_kEventGameClearTrainingTipsInterface, nullptr)));
    events->DispatchQueuedMessages();
    EXPECT_FALSE(t.AreTipsVisible());
    EXPECT_EQ(t.GetPickedTipMovie(), 0u);
    EXPECT_TRUE(t.FindTip(light.Get())->m_bExpanded) << "the records stay expanded";
    ASSERT_TRUE(events->PostMessage(ZrEventMessage(&g_kEventGameUpdateTrainingTipsInterface, nullptr)));
    events->DispatchQueuedMessages();
    EXPECT_TRUE(t.AreTipsVisible());
    t.Detach();
}

// The tips of the placed outdoor exercises: one per exercise at its first slot (an exercise over several slots
// once), its movie by the slot's quadrant, its model at the slot raised by the tips' height and turned by their
// fixed rotation, its status checked with the exercise's name; a created exercise gets its tip by the manager's
// event and a deleted one loses it.
namespace
{
// The pitch with the bundled tip movies in a working folder of their own and definitions of light and medium passing
// and a light five a side in one category, whose tips use the left and the right movies.
class PitchTipsTest : public PitchScreenTest
{
protected:
    void SetUp() override
    {
        PitchScreenTest::SetUp();
        m_pMovies = std::make_unique<ZrTestGuiMoviesScope>(std::initializer_list<const char*>{
            "Flash/Gui/3DTrainingMenu/ZrGui3DTrainingTips.xml", "Flash/ZrGui3DTrainingTips.gfx",
            "Flash/Gui/3DTrainingMenu/ZrGui3DTrainingTipsRight.xml", "Flash/ZrGui3DTrainingTipsRight.gfx",
            "Flash/ZrTheme.gfx"});
        ASSERT_TRUE(m_pMovies->IsReady());
        // The layouts come through the fixture's memory documents, by file name.
        for (const char* name : {"ZrGui3DTrainingTips", "ZrGui3DTrainingTipsRight"}) {
            std::ifstream layout(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Flash/Gui/3DTrainingMenu/" + name + ".xml",
                                 std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(layout)), std::istreambuf_iterator<char>());
            ASSERT_FALSE(text.empty()) << name;
            m_pFiles->Set(ZrString16().FromUtf8((std::string(name) + ".xml").c_str()).CStr(), text);
        }
        m_pDefinitions = std::make_shared<ZrTrainingGuiDefinitions>();
        ZrTrainingGuiCategory category;
        const struct
        {
            u32 m_uType, m_uLevel;
            const char16_t* m_pName;
        } exercises[] = {{Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, u"Passing drill"},
                         {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_MEDIUM, u"Passing drill"},
                         {Types::EXERCISE_TYPE_5_VS_5, Types::EXERCISE_LEVEL_LIGHT, u"Five a side"},
                         {Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_HARD, u"Passing drill"}};
        for (const auto& row : exercises) {
            ZrTrainingGuiExercise exercise;
            exercise.m_uType = row.m_uType;
            exercise.m_uLevel = row.m_uLevel;
            exercise.m_strName = ZrString16(row.m_pName);
            // The hard drill takes the 2 x 3 area, whose tip is another.
            if (row.m_uLevel == Types::EXERCISE_LEVEL_HARD)
                exercise.m_uArea = ZrTrainingGuiDefinitions::AREA_2X3;
            category.m_kExercises.push_back(exercise);
        }
        m_pDefinitions->m_kCategories.push_back(category);
        m_pDefinitions->m_kAreas[0] = {
            {"TipsMeshName", ZrString16(u"tips1x1")},
            {"TipsMovie", ZrString16(u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTips.xml")},
            {"TipsMovieRight", ZrString16(u"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTipsRight.xml")}};
        m_pDefinitions->m_kAreas[ZrTrainingGuiDefinitions::AREA_2X3] = m_pDefinitions->m_kAreas[0];
    }
    void TearDown() override
    {
        if (m_kTips)
            m_kTips->Detach();
        m_kTips = nullptr;
        m_pMovies.reset();
        PitchScreenTest::TearDown();
    }
    ZrGuiTrainingTips& OpenTips()
    {
        m_kTips = new ZrGuiTrainingTips();
        m_kTips->SetLevel(m_kLevel.Get());
        m_kTips->SetExerciseManager(m_pManager);
        m_kTips->SetOutdoorDefinitions(0, m_pDefinitions);
        EXPECT_TRUE(m_kTips->Initialise());
        return *m_kTips;
    }
    ZrGuiWidget* TipWidget(const ZrTrainingExercise* exercise, const char* name)
    {
        const ZrGuiTrainingTips::TipRecord* record = m_kTips->FindTip(exercise);
        return record && record->m_kMovie
                   ? ZrRttiKindCast<ZrGuiWidget>(record->m_kMovie->FindChildByName(ZrString8(name), true))
                   : nullptr;
    }

    std::unique_ptr<ZrTestGuiMoviesScope> m_pMovies;
    std::shared_ptr<ZrTrainingGuiDefinitions> m_pDefinitions;
    ZrRefPtr<ZrGuiTrainingTips> m_kTips;
};
} // namespace

TEST_F(PitchTipsTest, EachPlacedExerciseGetsOneTipAtItsFirstSlotAndTheManagersEventsAddAndTakeThem)
{
    // A passing drill at slot 1 and at slot 4 (the grid's right half), the five a side over 2 x 3 from slot 2.
    ZrTrainingExercise* first = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ZrTrainingExercise* right = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 4);
    ZrTrainingExercise* five = m_pManager->AddExercise(Types::EXERCISE_TYPE_5_VS_5, Types::EXERCISE_LEVEL_LIGHT, PITCH, 2);
    ASSERT_TRUE(first && right && five);
    ASSERT_GT(five->GetLocationSlots().size(), 1u);
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    events->DispatchQueuedMessages();

    ZrGuiTrainingTips* tips = &OpenTips();
    ASSERT_EQ(tips->GetTips().size(), 3u) << "one tip per exercise";
    EXPECT_EQ(tips->GetItemCount(), 3u);
    const struct
    {
        ZrTrainingExercise* m_pExercise;
        const char* m_pMovie;
        const char* m_pName;
    } rows[] = {{first, "ZrGui3DTrainingTips", "Passing drill"},
                {right, "ZrGui3DTrainingTipsRight", "Passing drill"},
                {five, "ZrGui3DTrainingTips", "Five a side"}};
    for (const auto& row : rows) {
        const ZrGuiTrainingTips::TipRecord* record = tips->FindTip(row.m_pExercise);
        ASSERT_NE(record, nullptr) << row.m_pMovie;
        ASSERT_NE(record->m_kMovie.Get(), nullptr);
        EXPECT_EQ(record->m_kMovie->GetName(), ZrString8(row.m_pMovie)) << "slot " << row.m_pExercise->GetLocationSlot();
        ZrGuiWidget* status = ZrRttiKindCast<ZrGuiWidget>(record->m_kMovie->FindChildByName(ZrString8("StatusIconButton"), true));
        ASSERT_NE(status, nullptr);
        // What the node holds, or what waits for it.
        const auto property = [&](u32 code) {
            ZrFlashValue value;
            if (!status->GetWaitingProperty(code, value))
                status->GetFlashProperty(code, value);
            return value;
        };
        const ZrFlashValue text = property(ZrGuiWidget::PROPERTY_TEXT);
        ASSERT_EQ(text.GetType(), ZrFlashValue::TYPE_STRING);
        EXPECT_EQ(ZrNarrow(text.GetString()), ZrString8(row.m_pName));
        const ZrFlashValue checked = property(513);
        EXPECT_TRUE(checked.GetType() == ZrFlashValue::TYPE_BOOL && checked.GetBool()) << "a new tip's status is checked";
    }
    // The first tip's model stands over its slot, turned up from the ground.
    ZrSceneObject* model = nullptr;
    for (u32 i = 0; i < tips->GetItemCount(); ++i)
        if (tips->GetItem(i).m_kMovie.Get() == tips->FindTip(first)->m_kMovie.Get())
            model = tips->GetItem(i).m_kModel.Get();
    ASSERT_NE(model, nullptr);
    const ZrVec3 slot = m_pManager->GetSlotRecord(PITCH, 1)->m_kTransform.GetTranslation();
    const ZrVec3 at = model->Prop_GetTranslation();
    EXPECT_FLOAT_EQ(at.m_fX, slot.m_fX);
    EXPECT_FLOAT_EQ(at.m_fY, slot.m_fY);
    EXPECT_FLOAT_EQ(at.m_fZ, slot.m_fZ + g_fGuiTrainingTipsZOffset);
    EXPECT_TRUE(model->Prop_GetRotation().IsEqual(ZrGuiTrainingTips::TipRotation()));

    // A new exercise's event makes its tip; a deletion takes it.
    ZrTrainingExercise* later = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 5);
    ASSERT_NE(later, nullptr);
    events->DispatchQueuedMessages();
    EXPECT_NE(tips->FindTip(later), nullptr);
    EXPECT_EQ(tips->GetTips().size(), 4u);
    m_pManager->DeleteExercise(*right);
    events->DispatchQueuedMessages();
    EXPECT_EQ(tips->GetTips().size(), 3u);
    EXPECT_EQ(tips->GetItemCount(), 3u);
}

// The tip's buttons: a click on the status collapses the tip; the medium intensity button of a light drill changes
// it through the manager and the new exercise gets its own tip; the erase button held 0.7 s on the GUI clock deletes
// the exercise with its tip, released earlier it keeps it.
TEST_F(PitchTipsTest, TheTipsButtonsCollapseChangeTheIntensityAndEraseByTheHold)
{
    ZrTrainingExerciseDefinition::TypeDefinition* passing =
        m_pManager->GetDefinition(PITCH)->GetTypeDefinition(Types::EXERCISE_TYPE_PASSING);
    ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition medium;
    medium.m_uLevel = Types::EXERCISE_LEVEL_MEDIUM;
    medium.m_strXml = ZrString16(u"PitchScene.xml");
    medium.m_strEntity = ZrString16(u"PitchRoot");
    ASSERT_TRUE(passing->AddLevelDefinition(0, Types::EXERCISE_LEVEL_MEDIUM, medium));
    ZrTrainingExercise* drill = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ZrTrainingExercise* other = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 4);
    ASSERT_TRUE(drill && other);
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->DispatchQueuedMessages();
    ZrGuiTrainingTips& tips = OpenTips();
    ASSERT_EQ(tips.GetTips().size(), 2u);

    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    ZrGuiWidget* status = TipWidget(drill, "StatusIconButton");
    ASSERT_NE(status, nullptr);
    status->OnEvent(ZrGuiCheckBox::EVENT_CLICK, &zero, 1);
    EXPECT_FALSE(tips.FindTip(drill)->m_bExpanded) << "collapsed by the click";

    ZrGuiWidget* mediumButton = TipWidget(drill, "Intensity2Button");
    ASSERT_NE(mediumButton, nullptr);
    mediumButton->OnEvent(ZrGuiCheckBox::EVENT_CLICK, &zero, 1);
    events->DispatchQueuedMessages();
    ZrTrainingExercise* changed = InSlot(1);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetExerciseLevel(), u32(Types::EXERCISE_LEVEL_MEDIUM));
    EXPECT_EQ(tips.GetTips().size(), 2u) << "the old tip went, the new one came";
    EXPECT_NE(tips.FindTip(changed), nullptr);

    // Held from 10 s: still there at 10.5 s, released; held again from 20 s, gone at 20.7 s.
    ZrGuiWidget* erase = TipWidget(other, "EraseButton");
    ASSERT_NE(erase, nullptr);
    tips.SetClock(10.0f);
    erase->OnEvent(ZrGuiButton::EVENT_PRESS, &zero, 1);
    EXPECT_FALSE(tips.IsInputFree());
    tips.SetClock(10.5f);
    tips.Update();
    erase->OnEvent(ZrGuiButton::EVENT_CLICK, &zero, 1);
    EXPECT_TRUE(tips.IsInputFree());
    tips.SetClock(12.0f);
    tips.Update();
    EXPECT_EQ(InSlot(4), other) << "released before the bar filled";
    tips.SetClock(20.0f);
    erase->OnEvent(ZrGuiButton::EVENT_PRESS, &zero, 1);
    tips.SetClock(20.69f);
    tips.Update();
    EXPECT_EQ(InSlot(4), other);
    tips.SetClock(20.7f);
    tips.Update();
    events->DispatchQueuedMessages();
    EXPECT_EQ(InSlot(4), nullptr) << "erased";
    EXPECT_EQ(tips.GetLastSound(), i32(ZrGuiTrainingTips::SOUND_ERASE));
    EXPECT_EQ(tips.GetTips().size(), 1u);
    EXPECT_EQ(tips.GetItemCount(), 1u);
}

// Hovering the intensity button of another area's level shows that level's tip movie as a preview (no record of its
// own) until the pointer leaves; the own level's and the same area's buttons show none.
TEST_F(PitchTipsTest, HoveringAnotherAreasIntensityPreviewsItsTipUntilThePointerLeaves)
{
    ZrTrainingExercise* drill = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ASSERT_NE(drill, nullptr);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrGuiTrainingTips& tips = OpenTips();
    ASSERT_EQ(tips.GetItemCount(), 1u);
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    const struct
    {
        const char* m_pButton;
        bool m_bPreview;
    } rows[] = {{"Intensity1Button", false}, {"Intensity2Button", false}, {"Intensity3Button", true}};
    for (const auto& row : rows) {
        ZrGuiWidget* button = TipWidget(drill, row.m_pButton);
        ASSERT_NE(button, nullptr) << row.m_pButton;
        button->OnEvent(ZrGuiWidget::EVENT_POINTER_OVER, &zero, 1);
        EXPECT_FALSE(tips.IsInputFree()) << row.m_pButton;
        EXPECT_EQ(tips.GetPreview() != nullptr, row.m_bPreview) << row.m_pButton;
        EXPECT_EQ(tips.GetItemCount(), row.m_bPreview ? 2u : 1u) << row.m_pButton;
        EXPECT_EQ(tips.GetTips().size(), 1u) << "a preview has no record";
        button->OnEvent(ZrGuiWidget::EVENT_POINTER_OUT, &zero, 1);
        EXPECT_TRUE(tips.IsInputFree());
        EXPECT_EQ(tips.GetPreview(), nullptr);
        EXPECT_EQ(tips.GetItemCount(), 1u);
    }
}

// The pointer over a tip's status shows the exercise's description as the pointer's hint; leaving it takes the hint
// away; a tip whose definition is gone shows none and says so once.
TEST_F(PitchTipsTest, ThePointerOverATipsStatusShowsTheExercisesDescriptionAsItsHint)
{
    m_pDefinitions->m_kCategories[0].m_kExercises[0].m_strDescription = ZrString16(u"Short passes in pairs");
    ZrTrainingExercise* drill = m_pManager->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, 1);
    ASSERT_NE(drill, nullptr);
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->DispatchQueuedMessages();
    ZrGuiTrainingTips& tips = OpenTips();
    struct Heard
    {
        std::vector<std::string> m_kShown;
        u32 m_uRemoved = 0;
        static void OnShow(void* self, const ZrEventMessage& message)
        {
            const auto* hint = static_cast<const ZrGuiHintText*>(message.GetData());
            static_cast<Heard*>(self)->m_kShown.push_back(hint ? ZrNarrow(hint->m_strText).CStr() : "(none)");
        }
        static void OnRemove(void* self, const ZrEventMessage&) { ++static_cast<Heard*>(self)->m_uRemoved; }
    } heard;
    events->Subscribe(&g_kEventGuiShowHintText, ZrEventDelegate{&heard, &Heard::OnShow});
    events->Subscribe(&g_kEventGuiRemoveHintText, ZrEventDelegate{&heard, &Heard::OnRemove});
    events->ApplyPendingSubscriptions();
    ZrGuiWidget* status = TipWidget(drill, "StatusIconButton");
    ASSERT_NE(status, nullptr);
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    status->OnEvent(ZrGuiWidget::EVENT_POINTER_OVER, &zero, 1);
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard.m_kShown, std::vector<std::string>{"Short passes in pairs"});
    EXPECT_FALSE(tips.IsInputFree());
    status->OnEvent(ZrGuiWidget::EVENT_POINTER_OUT, &zero, 1);
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard.m_uRemoved, 1u);
    EXPECT_TRUE(tips.IsInputFree());
    // Its definition gone: no hint, one line.
    m_pDefinitions->m_kCategories[0].m_kExercises[0].m_uType = Types::EXERCISE_TYPE_5_VS_5;
    m_pDefinitions->m_kCategories[0].m_kExercises[1].m_uType = Types::EXERCISE_TYPE_5_VS_5;
    m_pDefinitions->m_kCategories[0].m_kExercises[3].m_uType = Types::EXERCISE_TYPE_5_VS_5;
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(tips.ShowExerciseDescription(*tips.FindTip(drill)));
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard.m_kShown.size(), 1u);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "Cannot find the exercise description"), 1u);
    events->Unsubscribe(&g_kEventGuiShowHintText, ZrEventDelegate{&heard, &Heard::OnShow});
    events->Unsubscribe(&g_kEventGuiRemoveHintText, ZrEventDelegate{&heard, &Heard::OnRemove});
}

TEST_F(PitchScreenTest, TheManagersGridOfTheLevelGivesTheSlotsAndTheColumns)
{
    std::vector<ZrTrainingExerciseManager::Sector> sectors;
    for (u8 r = 1; r <= 2; ++r)
        for (u8 c = 1; c <= 3; ++c)
            sectors.push_back({r, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(f32(c), f32(r), 0.0f), 1.0f)});
    ASSERT_TRUE(m_pManager->SetCategoryGrid(PITCH, sectors));
    ZrRefPtr<Pitch> screen = MakeScreen();
    EXPECT_EQ(screen->GetSlotCount(), 6u);
    EXPECT_EQ(screen->MoveFocus(2, Pitch::DIRECTION_DOWN), 5u);
    EXPECT_EQ(screen->MoveFocus(2, Pitch::DIRECTION_RIGHT), 2u);
    u8 slot = 5;
    EXPECT_TRUE(screen->FitExerciseAtSlot(Exercise(CATEGORY_PASSING), &slot));
    slot = 6;
    EXPECT_FALSE(screen->FitExerciseAtSlot(Exercise(CATEGORY_PASSING), &slot));
    // Without the manager the default grid stands in.
    screen->SetExerciseManager(nullptr);
    EXPECT_EQ(screen->GetSlotCount(), 12u);
}

TEST_F(PitchScreenTest, TheGoalkeeperPitchsOneSlotKeepsTheFocusOnEveryKey)
{
    ZrRefPtr<Pitch> screen(new Pitch(Types::LOCATION_CATEGORY_GOALKEEPER_PITCH));
    ASSERT_EQ(screen->GetSlotCount(), 1u);
    for (u32 direction : {1u, 2u, 4u, 8u})
        EXPECT_EQ(screen->MoveFocus(0, direction), 0u) << direction;
}

TEST_F(PitchScreenTest, PlacingOverOtherExercisesRemovesThemAndTheirCubesFirst)
{
    Choose(*m_kScreen, CATEGORY_PASSING);
    m_kScreen->ActivateSlot(0);
    m_kScreen->ActivateSlot(5);
    ASSERT_NE(InSlot(1), nullptr);
    ASSERT_NE(InSlot(6), nullptr);
    EXPECT_EQ(m_kScreen->GetCubeCount(), 2u);
    ZrTrainingExerciseCube* passingCube = m_kScreen->GetSlotCube(5);
    ASSERT_NE(passingCube, nullptr);
    EXPECT_EQ(m_kScreen->GetLastSound(), 2);

    // The 5 v 5 wanted at slot 9 anchors at 1 and covers 1, 2, 5, 6, 9 and 10: the passing at 5 goes.
    Choose(*m_kScreen, CATEGORY_FIVE);
    m_kScreen->ActivateSlot(9);
    ZrTrainingExercise* five = InSlot(2);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetExerciseType(), Types::EXERCISE_TYPE_5_VS_5);
    for (u8 slot : {2, 3, 6, 7, 10, 11})
        EXPECT_EQ(InSlot(slot), five) << int(slot);
    ASSERT_NE(InSlot(1), nullptr);
    EXPECT_EQ(InSlot(1)->GetExerciseType(), Types::EXERCISE_TYPE_PASSING) << "the passing outside its area stays";
    EXPECT_EQ(m_pManager->GetExerciseCount(), 2u);
    EXPECT_EQ(m_kScreen->GetCubeCount(), 2u);
    ZrTrainingExerciseCube* fiveCube = m_kScreen->GetSlotCube(1);
    ASSERT_NE(fiveCube, nullptr);
    for (u8 slot : {1, 2, 5, 6, 9, 10})
        EXPECT_EQ(m_kScreen->GetSlotCube(slot), fiveCube) << int(slot);
    EXPECT_NE(m_kScreen->GetSlotCube(0), fiveCube);
    EXPECT_EQ(m_kScreen->GetSlotCube(3), nullptr);

    // Where it cannot lie nothing changes.
    Choose(*m_kScreen, CATEGORY_CORNER);
    m_kScreen->ActivateSlot(2);
    EXPECT_EQ(m_kScreen->GetLastSound(), 3);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 2u);
    EXPECT_EQ(m_kScreen->GetCubeCount(), 2u);

    // Erasing any sector of the 5 v 5 takes it and its one cube from every sector.
    m_kScreen->EnterEraseMode();
    m_kScreen->ActivateSlot(10);
    EXPECT_EQ(InSlot(2), nullptr);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 1u);
    EXPECT_EQ(m_kScreen->GetCubeCount(), 1u);
    for (u8 slot : {1, 2, 5, 6, 9, 10})
        EXPECT_EQ(m_kScreen->GetSlotCube(slot), nullptr) << int(slot);
    EXPECT_EQ(m_kScreen->GetLastSound(), 0);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), Pitch::NO_SLOT);
}

TEST_F(PitchScreenTest, OpeningAgainShowsOneCubePerPlacedExercise)
{
    Choose(*m_kScreen, CATEGORY_FIVE);
    m_kScreen->ActivateSlot(0);
    Choose(*m_kScreen, CATEGORY_PASSING);
    m_kScreen->ActivateSlot(3);
    Choose(*m_kScreen, CATEGORY_CORNER);
    m_kScreen->ActivateSlot(7);
    ASSERT_EQ(m_pManager->GetExerciseCount(), 3u);
    m_kScreen = nullptr;

    ZrRefPtr<Pitch> again = MakeScreen();
    EXPECT_EQ(again->GetCubeCount(), 0u);
    again->ShowPlacedExercises();
    EXPECT_EQ(again->GetCubeCount(), 3u);
    EXPECT_EQ(again->GetSlotCube(0), again->GetSlotCube(9)) << "the 5 v 5's one cube";
    EXPECT_EQ(again->GetSlotCube(7), again->GetSlotCube(11)) << "the corner kicks' one cube";
    EXPECT_NE(again->GetSlotCube(3), nullptr);
    EXPECT_EQ(again->GetSlotCube(2), nullptr);
    again->ShowPlacedExercises();
    EXPECT_EQ(again->GetCubeCount(), 3u) << "showing again replaces the cubes";
    EXPECT_STREQ(again->CubeName(5).CStr(), "MainPitchTrainingExerciseSectors_5");
}

TEST_F(PitchScreenTest, TheHighlightShowsTheFittedAnchorInTheFitsKindAndTheWantedSlotInTheRefusedKind)
{
    ZrRefPtr<ZrModel> fitSelection(new ZrModel());
    ZrRefPtr<ZrModel> fitHighlight(new ZrModel());
    ZrRefPtr<ZrModel> plain(new ZrModel());
    ZrTrainingSectorHighlighter* highlighter = m_kScreen->GetHighlighter();
    ASSERT_NE(highlighter, nullptr);
    highlighter->SetAreaModels(4, fitHighlight.Get(), fitSelection.Get());
    highlighter->SetAreaModels(0, nullptr, plain.Get());
    Choose(*m_kScreen, CATEGORY_FIVE);
    m_kScreen->HighlightSlot(9);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), 1u);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 1u);
    EXPECT_EQ(highlighter->GetSlot(), 1u);
    EXPECT_EQ(highlighter->GetShownKind(), u32(ZrTrainingSectorHighlighter::KIND_FIT));
    EXPECT_EQ(highlighter->GetShownModel(), fitSelection.Get());
    // At the record of slot 1 (row 1, column 2), raised by the offset.
    const ZrVec3 at = fitSelection->Prop_GetTranslation();
    EXPECT_FLOAT_EQ(at.m_fX, 2.0f);
    EXPECT_FLOAT_EQ(at.m_fY, 1.0f);
    EXPECT_FLOAT_EQ(at.m_fZ, g_fTrainingExerciseGuiZOffset);

    Choose(*m_kScreen, CATEGORY_CORNER);
    m_kScreen->HighlightSlot(2);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), 2u);
    EXPECT_EQ(highlighter->GetShownKind(), u32(ZrTrainingSectorHighlighter::KIND_REFUSED));
    EXPECT_EQ(highlighter->GetShownModel(), plain.Get()) << "a refused exercise shows the single sector's model";
    EXPECT_EQ(fitSelection->Prop_GetTranslation().m_fX, 2.0f);

    m_kScreen->ClearHighlight();
    EXPECT_EQ(highlighter->GetSlot(), ZrTrainingSectorHighlighter::NO_SLOT);
    EXPECT_EQ(highlighter->GetShownModel(), nullptr);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), Pitch::NO_SLOT);
}

TEST(TrainingSectorHighlighterTest, EachKindHasItsColour)
{
    using H = ZrTrainingSectorHighlighter;
    EXPECT_EQ(&H::KindColour(H::KIND_FIT), &g_kColourTrainingSelect);
    EXPECT_EQ(&H::KindColour(H::KIND_ERASE), &g_kColourTrainingDelete);
    EXPECT_EQ(&H::KindColour(H::KIND_REFUSED), &g_kColourTrainingSuggestion);
    EXPECT_EQ(&H::KindColour(H::KIND_HIGHLIGHT), &g_kColourTrainingSuggestion);
    EXPECT_EQ(&H::KindColour(9), &g_kColourTrainingSuggestion);
}

TEST(TrainingSectorHighlighterTest, TheHighlightKindShowsTheHighlightModelAndHideForgetsTheSlot)
{
    ZrTestStartSceneFramework();
    ZrStartSceneForTests();
    ZrTrainingSectorHighlighter highlighter(nullptr);
    ZrRefPtr<ZrModel> highlight(new ZrModel());
    ZrRefPtr<ZrModel> selection(new ZrModel());
    highlighter.SetAreaModels(2, highlight.Get(), selection.Get());
    highlighter.Show(ZrTrainingSectorHighlighter::KIND_HIGHLIGHT, 2, ZrVec3(1.0f, 2.0f, 3.0f), 6);
    EXPECT_EQ(highlighter.GetShownModel(), highlight.Get());
    EXPECT_EQ(highlighter.GetSlot(), 6u);
    EXPECT_FLOAT_EQ(highlight->Prop_GetTranslation().m_fZ, 3.0f + g_fTrainingExerciseGuiZOffset);
    highlighter.Show(ZrTrainingSectorHighlighter::KIND_ERASE, 2, ZrVec3(1.0f, 2.0f, 3.0f), 7);
    EXPECT_EQ(highlighter.GetShownModel(), selection.Get());
    highlighter.Show(ZrTrainingSectorHighlighter::KIND_FIT, 5, ZrVec3(), 8);
    EXPECT_EQ(highlighter.GetShownModel(), nullptr) << "an area without models shows nothing";
    EXPECT_EQ(highlighter.GetSlot(), 8u) << "but its slot is remembered";
    highlighter.Hide();
    EXPECT_EQ(highlighter.GetSlot(), ZrTrainingSectorHighlighter::NO_SLOT);
}

// The tips of the buildings' exercises: a slot whose interface names one movie gets a ground tip laid like an
// outdoor one; a slot naming two movies gets a tip of both, filled alike, that stand on the sides of a rectangle
// around the slot, the side farthest from the camera showing; a closed building hides its tips.
namespace
{
constexpr u32 GYM = Types::LOCATION_CATEGORY_GYMNASIUM;

class GymTipsTest : public PitchTipsTest
{
protected:
    void SetUp() override
    {
        PitchTipsTest::SetUp();
        if (HasFatalFailure())
            return;
        ZrTrainingExerciseDefinition location(GYM, ZrString8("ZR_GYM"), {});
        ZrTrainingExerciseDefinition::TypeDefinition definition(Types::EXERCISE_TYPE_BENCH_PRESS, true);
        definition.m_strClass = ZrString8("ZrTestExerciseComponent");
        ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
        placement.m_uSlot = 0;
        placement.m_uSlotsWide = 1;
        placement.m_uSlotsHigh = 1;
        placement.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
        placement.m_strXml = ZrString16(u"PitchScene.xml");
        placement.m_strEntity = ZrString16(u"PitchRoot");
        definition.AddLevelDefinition(0, Types::EXERCISE_LEVEL_LIGHT, placement);
        location.AddTypeDefinition(Types::EXERCISE_TYPE_BENCH_PRESS, definition);
        m_pManager->AddDefinition(location);
        std::vector<ZrTrainingExerciseManager::Sector> sectors;
        for (u8 c = 1; c <= 2; ++c)
            sectors.push_back({1, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(10.0f * c, 5.0f, 1.0f), 1.0f)});
        ASSERT_TRUE(m_pManager->SetCategoryGrid(GYM, sectors));
        // Slot 1 names two movies, slot 2 one.
        const std::string tips = "Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTips.xml";
        const std::string right = "Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTipsRight.xml";
        const auto sector = [](const char* value, const std::string& movies) {
            return std::string("<sector value=\"") + value + "\" nodeName=\"Sector1" + value +
                   "\" selectedBox=\"S.esf\" selectionBox=\"T.esf\" selectedBoxTopMeshName=\"cube1x1\" "
                   "selectedBoxTopMovie=\"Cube.xml\" " +
                   movies + "/>";
        };
        m_pFiles->Set(u"GymInterface.xml",
                      "<interface submenuPath=\"Sub.xml\" script=\"GymDefinitions.xml\" buildingLabel=\"ZrTestGym\">"
                      "<version value=\"0\" mainMenuModel=\"M.esf\" subMenuModel=\"N.esf\" mainMenuMeshName=\"m\" "
                      "subMenuMeshName=\"n\" sectorsMeshName=\"s\">" +
                          sector("1", "tipsBoxMovieX=\"" + tips + "\" tipsBoxMovieY=\"" + right + "\"") +
                          sector("2", "tipsBoxMovie=\"" + tips + "\"") + "</version></interface>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pParser = std::make_shared<ZrTrainingExerciseGuiParser>();
        ASSERT_TRUE(m_pParser->LoadFromXml(ZrPath(u"GymInterface.xml")));
        m_pGymDefinitions = std::make_shared<ZrTrainingGuiDefinitions>();
        ZrTrainingGuiCategory category;
        ZrTrainingGuiExercise press;
        press.m_uType = Types::EXERCISE_TYPE_BENCH_PRESS;
        press.m_uLevel = Types::EXERCISE_LEVEL_LIGHT;
        press.m_strName = ZrString16(u"Bench press");
        category.m_kExercises.push_back(press);
        m_pGymDefinitions->m_kCategories.push_back(category);
    }
    ZrGuiTrainingTips& OpenGymTips()
    {
        m_kTips = new ZrGuiTrainingTips();
        m_kTips->SetLevel(m_kLevel.Get());
        m_kTips->SetExerciseManager(m_pManager);
        m_kTips->SetOutdoorDefinitions(0, m_pDefinitions);
        m_kTips->SetIndoorSource(0, m_pParser, m_pGymDefinitions);
        EXPECT_TRUE(m_kTips->Initialise());
        return *m_kTips;
    }
    std::vector<const ZrGuiTrainingTips::TipRecord*> TipsOf(const ZrTrainingExercise* exercise) const
    {
        std::vector<const ZrGuiTrainingTips::TipRecord*> records;
        for (const ZrGuiTrainingTips::TipRecord& record : m_kTips->GetTips())
            if (record.m_kExercise.Get() == exercise)
                records.push_back(&record);
        return records;
    }
    ZrSceneObject* ModelOf(const ZrGuiMovie* movie) const
    {
        for (u32 i = 0; i < m_kTips->GetItemCount(); ++i)
            if (m_kTips->GetItem(i).m_kMovie.Get() == movie)
                return m_kTips->GetItem(i).m_kModel.Get();
        return nullptr;
    }
    static std::string StatusText(ZrGuiMovie* movie)
    {
        auto* status = ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8("StatusIconButton"), true));
        if (!status)
            return "";
        ZrFlashValue value;
        if (!status->GetWaitingProperty(ZrGuiWidget::PROPERTY_TEXT, value))
            status->GetFlashProperty(ZrGuiWidget::PROPERTY_TEXT, value);
        return value.GetType() == ZrFlashValue::TYPE_STRING ? std::string(ZrNarrow(value.GetString()).CStr()) : "";
    }

    std::shared_ptr<ZrTrainingExerciseGuiParser> m_pParser;
    std::shared_ptr<ZrTrainingGuiDefinitions> m_pGymDefinitions;
};
} // namespace

TEST_F(GymTipsTest, ABuildingsSlotGetsAGroundTipOrATipOfTwoMoviesAsItsInterfaceNamesThem)
{
    ZrTrainingExercise* pair = m_pManager->AddExercise(Types::EXERCISE_TYPE_BENCH_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 1);
    ZrTrainingExercise* ground = m_pManager->AddExercise(Types::EXERCISE_TYPE_BENCH_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 2);
    ASSERT_TRUE(pair && ground);
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_NE(events, nullptr);
    events->DispatchQueuedMessages();

    ZrGuiTrainingTips& tips = OpenGymTips();
    ASSERT_EQ(tips.GetTipEntities().size(), 2u) << "one entity per tip";
    for (const ZrRefPtr<ZrEntity>& entity : tips.GetTipEntities())
        EXPECT_EQ(entity->GetActivity(), tips.GetTipsActivity()) << "run by the tips' activity";

    // The ground tip: one record, its model at the slot raised by the tips' height and turned up like an outdoor one.
    const auto grounds = TipsOf(ground);
    ASSERT_EQ(grounds.size(), 1u);
    EXPECT_FALSE(grounds[0]->m_bTwoMovie);
    EXPECT_EQ(StatusText(grounds[0]->m_kMovie.Get()), "Bench press");
    ZrSceneObject* model = ModelOf(grounds[0]->m_kMovie.Get());
    ASSERT_NE(model, nullptr);
    EXPECT_FLOAT_EQ(model->Prop_GetTranslation().m_fX, 20.0f);
    EXPECT_FLOAT_EQ(model->Prop_GetTranslation().m_fY, 5.0f);
    EXPECT_FLOAT_EQ(model->Prop_GetTranslation().m_fZ, 1.0f + g_fGuiTrainingTipsZOffset);
    EXPECT_TRUE(model->Prop_GetRotation().IsEqual(ZrGuiTrainingTips::TipRotation()));
    EXPECT_TRUE(model->Prop_GetVisible());

    // The two movies: a record each, both filled with the exercise's name, both hidden until a side is farther.
    const auto pairs = TipsOf(pair);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0]->m_kMovie->GetName(), ZrString8("ZrGui3DTrainingTips"));
    EXPECT_EQ(pairs[1]->m_kMovie->GetName(), ZrString8("ZrGui3DTrainingTipsRight"));
    for (const auto* record : pairs) {
        EXPECT_TRUE(record->m_bTwoMovie);
        EXPECT_EQ(StatusText(record->m_kMovie.Get()), "Bench press");
        ASSERT_NE(ModelOf(record->m_kMovie.Get()), nullptr);
        EXPECT_FALSE(ModelOf(record->m_kMovie.Get())->Prop_GetVisible()) << "no side taken yet";
    }

    // Hiding the tips hides the ground tip too; showing brings it back.
    tips.ShowAllTips(false);
    EXPECT_FALSE(model->Prop_GetVisible());
    tips.ShowAllTips(true);
    EXPECT_TRUE(model->Prop_GetVisible());

    // The manager's deletion takes both records of the two movies and their entity.
    m_pManager->DeleteExercise(*pair);
    events->DispatchQueuedMessages();
    EXPECT_TRUE(TipsOf(pair).empty());
    EXPECT_EQ(tips.GetTipEntities().size(), 1u);
    EXPECT_EQ(tips.GetItemCount(), 1u);
    // A new exercise's event makes its tip in the building too.
    ZrTrainingExercise* later = m_pManager->AddExercise(Types::EXERCISE_TYPE_BENCH_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 1);
    ASSERT_NE(later, nullptr);
    events->DispatchQueuedMessages();
    EXPECT_EQ(TipsOf(later).size(), 2u);
    EXPECT_EQ(tips.GetTipEntities().size(), 2u);
    // The opening again builds every tip anew, nothing twice.
    tips.BuildAllTips();
    EXPECT_EQ(tips.GetTips().size(), 3u);
    EXPECT_EQ(tips.GetTipEntities().size(), 2u);
    EXPECT_EQ(tips.GetItemCount(), 3u);
}

// A building's exercise without the building's interface or a definition gets no tip, and a slot naming no movie
// neither; a second movie that fails takes the first with it.
TEST_F(GymTipsTest, AGymExerciseWithoutItsInterfaceDefinitionOrMoviesGetsNoTip)
{
    ZrTrainingExercise* press = m_pManager->AddExercise(Types::EXERCISE_TYPE_BENCH_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 1);
    ASSERT_NE(press, nullptr);
    ZrGuiTrainingTips& tips = OpenGymTips();
    ASSERT_EQ(TipsOf(press).size(), 2u);
    tips.SetIndoorSource(0, nullptr, m_pGymDefinitions);
    tips.BuildAllTips();
    EXPECT_TRUE(tips.GetTips().empty()) << "no interface";
    auto other = std::make_shared<ZrTrainingGuiDefinitions>();
    tips.SetIndoorSource(0, m_pParser, other);
    tips.BuildAllTips();
    EXPECT_TRUE(tips.GetTips().empty()) << "no definition";
    m_pFiles->Set(u"GymInterface.xml",
                  "<interface submenuPath=\"Sub.xml\" script=\"GymDefinitions.xml\" buildingLabel=\"ZrTestGym\">"
                  "<version value=\"0\" mainMenuModel=\"M.esf\" subMenuModel=\"N.esf\" mainMenuMeshName=\"m\" "
                  "subMenuMeshName=\"n\" sectorsMeshName=\"s\"><sector value=\"1\" nodeName=\"Sector11\" "
                  "selectedBox=\"S.esf\" selectionBox=\"T.esf\" selectedBoxTopMeshName=\"cube1x1\" "
                  "selectedBoxTopMovie=\"Cube.xml\" tipsBoxMovieX=\"Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingTips.xml\" "
                  "tipsBoxMovieY=\"Flash\\Gui\\3DTrainingMenu\\NoSuchTips.xml\"/></version></interface>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    auto broken = std::make_shared<ZrTrainingExerciseGuiParser>();
    ASSERT_TRUE(broken->LoadFromXml(ZrPath(u"GymInterface.xml")));
    tips.SetIndoorSource(0, broken, m_pGymDefinitions);
    const std::string missing = "Error loading gui file: Flash\\Gui\\3DTrainingMenu\\NoSuchTips.xml\n";
    const u32 before = ZrTestCountLog(ZrLogger::ERROR, missing);
    tips.BuildAllTips();
    EXPECT_TRUE(tips.GetTips().empty());
    EXPECT_EQ(tips.GetItemCount(), 0u) << "the first movie went with the second";
    EXPECT_TRUE(tips.GetTipEntities().empty());
    EXPECT_EQ(ZrTestCountLog(ZrLogger::ERROR, missing), before + 1);
}

namespace
{
// A building entity on its model, stepped to an open state.
struct TipsBuilding
{
    TipsBuilding()
    {
        m_kEntity->SetSceneObject(m_kModel.Get());
        m_kModel->SetEntity(m_kEntity.Get());
        m_kModel->StepState();
    }
    void Set(u32 state)
    {
        // Only an open building can be entered.
        if (state == ZrBuildingEntity::OPEN_STATE_INSIDE) {
            Set(ZrBuildingEntity::OPEN_STATE_OPEN);
            m_kModel->SetInside(true);
        } else {
            m_kModel->SetOpened(state == ZrBuildingEntity::OPEN_STATE_OPEN);
        }
        for (u32 i = 0; i < 10 && m_kEntity->GetOpenState() != state; ++i)
            m_kModel->StepState();
        EXPECT_EQ(m_kEntity->GetOpenState(), state);
    }
    ZrRefPtr<ZrBuildingEntity> m_kEntity{new ZrBuildingEntity()};
    ZrRefPtr<ZrBuildingModel> m_kModel{new ZrBuildingModel()};
};
} // namespace

// The four sides of an a by b rectangle: the first movie's at the first transform and turned back at the far
// corner, the second's turned a quarter either way; the side whose middle is strictly farthest from the camera
// carries its movie, a tie keeps the side taken before, a closed building hides both.
TEST_F(GymTipsTest, ATwoMovieTipStandsOnTheSideFarthestFromTheCamera)
{
    const ZrTransform first(ZrMat3::IDENTITY, ZrVec3(10.0f, 20.0f, 3.0f), 1.0f);
    const ZrTransform second(ZrMat3::IDENTITY, ZrVec3(10.0f, 20.0f, 2.0f), 1.0f);
    ZrTransform poses[4];
    ZrVec3 points[4];
    ZrGuiTrainingTips::TwoMoviePoses(first, second, 2.0f, 1.0f, poses, points);
    // Corners (10, 20), (12, 20), (12, 19), (10, 19): the sides' middles.
    const ZrVec3 middles[4] = {{11.0f, 20.0f, 3.0f}, {11.0f, 19.0f, 3.0f}, {10.0f, 19.5f, 2.0f}, {12.0f, 19.5f, 2.0f}};
    const ZrVec3 origins[4] = {{10.0f, 20.0f, 3.0f}, {12.0f, 19.0f, 3.0f}, {10.0f, 19.0f, 2.0f}, {12.0f, 20.0f, 2.0f}};
    for (u32 i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(points[i].m_fX, middles[i].m_fX, 1e-5f);
        EXPECT_NEAR(points[i].m_fY, middles[i].m_fY, 1e-5f);
        EXPECT_NEAR(points[i].m_fZ, middles[i].m_fZ, 1e-5f);
        EXPECT_NEAR(poses[i].m_vTranslation.m_fX, origins[i].m_fX, 1e-5f);
        EXPECT_NEAR(poses[i].m_vTranslation.m_fY, origins[i].m_fY, 1e-5f);
    }
    struct Row
    {
        ZrVec3 m_vCamera;
        i32 m_iSide;
    };
    const Row rows[] = {{{11.0f, 30.0f, 2.5f}, 1}, {{11.0f, 10.0f, 2.5f}, 0}, {{0.0f, 19.5f, 2.5f}, 3},
                        {{20.0f, 19.5f, 2.5f}, 2}, {{11.0f, 19.5f, 2.5f}, -1}};
    for (const Row& row : rows)
        EXPECT_EQ(ZrGuiTrainingTips::FarthestPose(row.m_vCamera, points), row.m_iSide) << row.m_iSide;

    ZrRefPtr<ZrGuiTrainingTips> tips(new ZrGuiTrainingTips());
    TipsBuilding house;
    ZrBuildingEntity* building = house.m_kEntity.Get();
    house.Set(ZrBuildingEntity::OPEN_STATE_OPEN);
    ZrRefPtr<ZrGuiTrainingTips::TipsEntity> entity(new ZrGuiTrainingTips::TipsEntity(
        tips.Get(), first, nullptr, nullptr, nullptr, nullptr, 2.0f, 1.0f, second, building));
    EXPECT_EQ(entity->GetPose(), -1) << "hidden at first";
    const ZrVec3 north(11.0f, 30.0f, 2.5f), centre(11.0f, 19.5f, 2.5f), west(0.0f, 19.5f, 2.5f);
    entity->Refresh(&north);
    EXPECT_EQ(entity->GetPose(), 1);
    entity->Refresh(&centre);
    EXPECT_EQ(entity->GetPose(), 1) << "a tie keeps the side";
    house.Set(ZrBuildingEntity::OPEN_STATE_CLOSED);
    entity->Refresh(&west);
    EXPECT_EQ(entity->GetPose(), 1) << "a closed building leaves it hidden, its side untouched";
    house.Set(ZrBuildingEntity::OPEN_STATE_OPEN);
    entity->Refresh(&west);
    EXPECT_EQ(entity->GetPose(), 3);
}

// The ground tip and the two movies' models follow the building: hidden while it is closed whatever the camera does.
TEST_F(GymTipsTest, ATipInAClosedBuildingStaysHidden)
{
    ZrTrainingExercise* ground = m_pManager->AddExercise(Types::EXERCISE_TYPE_BENCH_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 2);
    ZrTrainingExercise* pair = m_pManager->AddExercise(Types::EXERCISE_TYPE_BENCH_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 1);
    ASSERT_TRUE(ground && pair);
    ZrGuiTrainingTips& tips = OpenGymTips();
    ASSERT_EQ(TipsOf(ground).size(), 1u);
    ASSERT_EQ(TipsOf(pair).size(), 2u);
    ZrGuiMovie* movie = TipsOf(ground)[0]->m_kMovie.Get();
    ZrSceneObject* groundModel = ModelOf(movie);
    ZrSceneObject* firstModel = ModelOf(TipsOf(pair)[0]->m_kMovie.Get());
    ZrSceneObject* secondModel = ModelOf(TipsOf(pair)[1]->m_kMovie.Get());
    ASSERT_TRUE(groundModel && firstModel && secondModel);
    TipsBuilding house;
    ZrBuildingEntity* building = house.m_kEntity.Get();
    house.Set(ZrBuildingEntity::OPEN_STATE_CLOSED);
    ZrTransform pose(ZrMat3::IDENTITY, ZrVec3(1.0f, 2.0f, 3.0f), 1.0f);
    ZrRefPtr<ZrGuiTrainingTips::TipsGroundEntity> closed(
        new ZrGuiTrainingTips::TipsGroundEntity(&tips, pose, movie, groundModel, 1.0f, 1.0f, building));
    closed->Refresh();
    EXPECT_FALSE(groundModel->Prop_GetVisible());
    house.Set(ZrBuildingEntity::OPEN_STATE_INSIDE);
    closed->Refresh();
    EXPECT_TRUE(groundModel->Prop_GetVisible()) << "only the closed state hides";
    EXPECT_FLOAT_EQ(groundModel->Prop_GetTranslation().m_fZ, 3.0f) << "at the entity's pose";

    house.Set(ZrBuildingEntity::OPEN_STATE_CLOSED);
    const ZrTransform place(ZrMat3::IDENTITY, ZrVec3(0.0f, 0.0f, 0.0f), 1.0f);
    ZrRefPtr<ZrGuiTrainingTips::TipsEntity> sides(new ZrGuiTrainingTips::TipsEntity(
        &tips, place, TipsOf(pair)[0]->m_kMovie.Get(), firstModel, TipsOf(pair)[1]->m_kMovie.Get(), secondModel,
        2.0f, 1.0f, place, building));
    for (const ZrVec3& camera : {ZrVec3(1.0f, 10.0f, 0.0f), ZrVec3(-10.0f, -0.5f, 0.0f)}) {
        sides->Refresh(&camera);
        EXPECT_FALSE(firstModel->Prop_GetVisible());
        EXPECT_FALSE(secondModel->Prop_GetVisible());
    }
    house.Set(ZrBuildingEntity::OPEN_STATE_OPEN);
    const ZrVec3 north(1.0f, 10.0f, 0.0f);
    sides->Refresh(&north);
    EXPECT_TRUE(firstModel->Prop_GetVisible()) << "the far side is the first movie's";
    EXPECT_FALSE(secondModel->Prop_GetVisible());
    EXPECT_NEAR(firstModel->Prop_GetTranslation().m_fX, 2.0f, 1e-5f);
    EXPECT_NEAR(firstModel->Prop_GetTranslation().m_fY, -1.0f, 1e-5f);
    const ZrVec3 west(-10.0f, -0.5f, 0.0f);
    sides->Refresh(&west);
    EXPECT_FALSE(firstModel->Prop_GetVisible());
    EXPECT_TRUE(secondModel->Prop_GetVisible()) << "the east side is the second movie's";
    // Hidden tips keep them hidden.
    tips.ShowAllTips(false);
    sides->Refresh(&west);
    EXPECT_FALSE(secondModel->Prop_GetVisible());
    tips.ShowAllTips(true);
}
