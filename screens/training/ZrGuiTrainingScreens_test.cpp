// ZrGuiTrainingScreens tests: the building screens' behaviour over a real exercise manager on a one-row gym of five
// slots: the menu movie by category count and the title by location, the sorting and the buttons of unavailable
// categories, the exercise list's rows, straight-to-place, the first free slot, placing and erasing by activation
// and by keys (an invalid activation removing nothing), erase mode's list state, the mode events, and the screens
// made per location.
#include "screens/training/ZrGuiTrainingScreens.h"

#include "app/ZrEsfManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "engine/main/EnNode.h"
#include "gui/ZrGuiRegistrations.h"
#include "match/ZrGameEvents.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrEsf.h"
#include "scene/ZrPickResults.h"
#include "scene/ZrSceneGraph.h"
#include "screens/training/ZrTrainingExerciseGuiParser.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrMemoryXmlFiles.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrSceneTestSupport.h"
#include "tests/ZrTestCareerClub.h"
#include "tests/ZrTestExerciseComponent.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrTestExerciseComponent, "ZrTestExerciseComponent", ZrTrainingExerciseComponent,
                             RTTI_MODULE_GAME, 0x0541, 6, nullptr)

namespace
{
using Types = ZrTrainingExercisesDataTypes;
using Screen = ZrGuiInterfaceTrainingCommon;
constexpr u32 GYM = Types::LOCATION_CATEGORY_GYMNASIUM;

// The mode of each ZR_GUI_SELECT_TRAINING heard.
struct HeardModes
{
    HeardModes()
    {
        ZrEventsManager::Instance()->Subscribe(&g_kEventGuiSelectTraining, ZrEventDelegate{this, &HeardModes::On});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    ~HeardModes()
    {
        ZrEventsManager::Instance()->Unsubscribe(&g_kEventGuiSelectTraining, ZrEventDelegate{this, &HeardModes::On});
        ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    }
    static void On(void* object, const ZrEventMessage& message)
    {
        static_cast<HeardModes*>(object)->m_kModes.push_back(message.GetParameter());
    }
    std::vector<u32> m_kModes;
};

class GymScreenTest : public ZrTestCareerClub
{
protected:
    void SetUp() override
    {
        ZrTestCareerClub::SetUp();
        ASSERT_TRUE(ZrXmlDocManager::GetInstance() || ZrXmlDocManager::Create());
        ZrXmlDocManager::GetInstance()->FlushCache();
        m_pFiles = std::make_unique<ZrMemoryXmlFiles>();
        m_pFiles->Set(u"GymScene.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<stream><object class="ZrEntity" name="GymRoot"/></stream>)");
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
        m_pManager->AddDefinition(GymLocation());
        std::vector<ZrTrainingExerciseManager::Sector> sectors;
        for (u8 c = 1; c <= 5; ++c)
            sectors.push_back({1, c, ZrTransform(ZrMat3::IDENTITY, ZrVec3(f32(c), 0.0f, 0.0f), 1.0f)});
        ASSERT_TRUE(m_pManager->SetCategoryGrid(GYM, sectors));
        m_kScreen = new ZrGuiInterfaceGym();
        m_kScreen->SetExerciseManager(m_pManager);
        m_kScreen->SetSlotCount(5);
        for (const char* key : {"ZR_TEST_GYM_A", "ZR_TEST_GYM_B", "ZR_TEST_GYM_C", "ZR_TEST_GYM_D"})
            ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_CONFIG, ZrString16().FromUtf8(key));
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
    // Bench press light and medium 1 x 1, hard 1 x 2; leg press light 1 x 1; the step machine not available; the
    // treadmill without a placement.
    static ZrTrainingExerciseDefinition GymLocation()
    {
        ZrTrainingExerciseDefinition location(GYM, ZrString8("ZR_GYM"), {});
        const auto add = [&location](u32 type, bool available, std::initializer_list<std::pair<u32, u8>> levels) {
            ZrTrainingExerciseDefinition::TypeDefinition definition(type, available);
            definition.m_strClass = ZrString8("ZrTestExerciseComponent");
            for (const auto& level : levels) {
                ZrTrainingExerciseDefinition::TypeDefinition::LevelDefinition placement;
                placement.m_uSlotsWide = level.second;
                placement.m_uSlotsHigh = 1;
                placement.m_uLevel = level.first;
                placement.m_strXml = ZrString16(u"GymScene.xml");
                placement.m_strEntity = ZrString16(u"GymRoot");
                definition.AddLevelDefinition(0, level.first, placement);
            }
            location.AddTypeDefinition(type, definition);
        };
        add(Types::EXERCISE_TYPE_BENCH_PRESS, true,
            {{Types::EXERCISE_LEVEL_LIGHT, 1}, {Types::EXERCISE_LEVEL_MEDIUM, 1}, {Types::EXERCISE_LEVEL_HARD, 2}});
        add(Types::EXERCISE_TYPE_LEG_PRESS, true, {{Types::EXERCISE_LEVEL_LIGHT, 1}});
        add(Types::EXERCISE_TYPE_STEP_MACHINE, false, {{Types::EXERCISE_LEVEL_LIGHT, 1}});
        add(Types::EXERCISE_TYPE_TREADMILL, true, {});
        location.m_kBuildingLabel = ZrLabel8(ZrString8("Gymnasium"));
        return location;
    }
    static std::string Exercise(const char* type, const char* level)
    {
        return std::string("<exercise name=\"ZR_TEST_GYM_A\" type=\"EXERCISE_TYPE_") + type +
               "\" level=\"EXERCISE_LEVEL_" + level + "\" AllowedPlayers=\"ALL\" area=\"AREA_1X1\"/>";
    }
    static std::string Category(const char* name, const std::string& exercises)
    {
        return std::string("<category name=\"") + name + "\" icon=\"ZR_GUI_MI_TRAINING_STRENGTH_ICON\">" + exercises +
               "</category>";
    }
    bool LoadCategories(const std::string& body)
    {
        m_pFiles->Set(u"GymDefinitions.xml", "<config>" + body + "</config>");
        ZrXmlDocManager::GetInstance()->FlushCache();
        return m_kScreen->LoadCategories(ZrPath(u"GymDefinitions.xml"));
    }
    std::string CategoryName(u32 i) const { return ZrNarrow(m_kScreen->GetCategories().at(i).m_strName).CStr(); }
    ZrTrainingExercise* InSlot(u8 slot) const { return m_pManager->GetTrainingExerciseInSlotLocation(GYM, slot); }
    static u32 Rows() { return ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount(); }

    std::unique_ptr<ZrMemoryXmlFiles> m_pFiles;
    ZrRefPtr<ZrTrainingActivity> m_kActivity;
    ZrRefPtr<ZrEnvironmentUpgradeManager> m_kUpgrades;
    ZrRefPtr<ZrTrainingExerciseManager> m_kManager;
    ZrTrainingExerciseManager* m_pManager = nullptr;
    ZrRefPtr<ZrGuiInterfaceGym> m_kScreen;
};
} // namespace

TEST(TrainingScreensTest, TheMenuMovieFollowsTheCategoryCountAndTheClinicsHaveTheirTitle)
{
    struct Row
    {
        u32 m_uCount, m_uButtons;
        const char* m_pMovie;
    };
    const Row rows[] = {{0, 4, "41"}, {4, 4, "41"}, {5, 8, "42"}, {8, 8, "42"}, {9, 10, "52"}, {30, 10, "52"}};
    for (const Row& row : rows) {
        u32 buttons = 0;
        const std::string path = ZrNarrow(ZrString16(Screen::MenuMoviePath(row.m_uCount, &buttons))).CStr();
        EXPECT_EQ(path, std::string("Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingMainMenu") + row.m_pMovie + ".xml");
        EXPECT_EQ(buttons, row.m_uButtons) << row.m_uCount;
    }
    for (u32 location = 0; location < 8; ++location)
        EXPECT_STREQ(Screen::MenuTitleKey(location), location == 4 || location == 5 ? "ZR_GUI_TEXT_CLINIC_ACTIVITIES"
                                                                                  : "ZR_GUI_TEXT_BUILDING_TRAINING");
}

TEST(TrainingScreensTest, EachBuildingLocationMakesItsScreenWithItsMenuAndCamera)
{
    struct Row
    {
        u32 m_uLocation;
        const char* m_pClass;
        const ZrRttiVirtualClass* m_pRtti;
        const char* m_pDefinition;
        const char* m_pCamera;
    };
    const Row rows[] = {{1, "ZrGuiInterfaceGym", ZrGuiInterfaceGym::GetStaticRtti(), "Interfaces\\Gym.xml", "GymnasiumPanelCamera"},
                        {2, "ZrGuiInterfaceLocker", ZrGuiInterfaceLocker::GetStaticRtti(), "Interfaces\\Locker.xml", "TrainingPanelCamera"},
                        {4, "ZrGuiInterfacePhysio", ZrGuiInterfacePhysio::GetStaticRtti(), "Interfaces\\Physiotherapist.xml", "PhysioPanelCamera"},
                        {5, "ZrGuiInterfaceClinic", ZrGuiInterfaceClinic::GetStaticRtti(), "Interfaces\\Clinic.xml", "ClinicPanelCamera"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pClass);
        ZrRefPtr<ZrGuiInterfaceTrainingBase> screen(ZrGuiInterfaceTrainingBase::CreateForLocation(row.m_uLocation));
        ASSERT_NE(screen.Get(), nullptr);
        EXPECT_EQ(screen->GetRtti(), row.m_pRtti);
        EXPECT_EQ(screen->GetLocation(), row.m_uLocation);
        EXPECT_STREQ(ZrNarrow(ZrString16(ZrGuiInterfaceTrainingBase::BuildingDefinitionPath(row.m_uLocation))).CStr(),
                     row.m_pDefinition);
        EXPECT_STREQ(ZrGuiInterfaceTrainingBase::CameraPointName(row.m_uLocation), row.m_pCamera);
    }
    for (u32 location : {0u, 3u, 6u, 7u, 8u}) {
        EXPECT_EQ(ZrGuiInterfaceTrainingBase::CreateForLocation(location), nullptr);
        EXPECT_EQ(ZrGuiInterfaceTrainingBase::BuildingDefinitionPath(location), nullptr);
    }
}

TEST_F(GymScreenTest, UnavailableCategoriesGoBehindInFileOrderWithTheirLocksAndNoButtons)
{
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("STEP_MACHINE", "LIGHT")) +
                               Category("ZR_TEST_GYM_B", Exercise("BENCH_PRESS", "LIGHT")) +
                               Category("ZR_TEST_GYM_C", Exercise("STEP_MACHINE", "LIGHT")) +
                               Category("ZR_TEST_GYM_D", Exercise("LEG_PRESS", "LIGHT"))));
    ASSERT_EQ(m_kScreen->GetCategories().size(), 4u);
    EXPECT_EQ(CategoryName(0), "ZR_TEST_GYM_B");
    EXPECT_EQ(CategoryName(1), "ZR_TEST_GYM_D");
    EXPECT_EQ(CategoryName(2), "ZR_TEST_GYM_A");
    EXPECT_EQ(CategoryName(3), "ZR_TEST_GYM_C");
    const std::vector<Screen::ButtonState> buttons = m_kScreen->FillCategoryButtons(0, 8);
    ASSERT_EQ(buttons.size(), 8u);
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i].m_iCategory, i32(i));
        EXPECT_EQ(buttons[i].m_bButtonShown, i < 2) << i;
        EXPECT_EQ(buttons[i].m_bLockShown, i >= 2) << i;
    }
    EXPECT_EQ(buttons[4].m_iCategory, -1);
    EXPECT_FALSE(buttons[4].m_bButtonShown || buttons[4].m_bLockShown);
}

TEST_F(GymScreenTest, TheListHasOneRowPerRunOfATypeAndChoosingCountsEveryOfferedExercise)
{
    // The step machine is not offered, so it neither makes a row nor separates the bench presses' run.
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("BENCH_PRESS", "LIGHT") +
                                                             Exercise("STEP_MACHINE", "LIGHT") +
                                                             Exercise("BENCH_PRESS", "MEDIUM") +
                                                             Exercise("LEG_PRESS", "LIGHT") +
                                                             Exercise("BENCH_PRESS", "HARD"))));
    HeardModes heard;
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    EXPECT_EQ(m_kScreen->GetRows().size(), 3u);
    EXPECT_FALSE(m_kScreen->IsCategoryMenuShown());
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_BROWSE);
    EXPECT_TRUE(heard.m_kModes.empty()) << "browse to browse raises nothing";
    m_kScreen->SelectExercise(2);
    ASSERT_NE(m_kScreen->GetChosenExercise(), nullptr);
    EXPECT_EQ(m_kScreen->GetChosenExercise()->m_uType, Types::EXERCISE_TYPE_LEG_PRESS);
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_PLACE);
    EXPECT_EQ(heard.m_kModes, (std::vector<u32>{1}));
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), 0u);
    EXPECT_FALSE(m_kScreen->OpenCategory(1)) << "the page has one category";
    EXPECT_EQ(m_kScreen->GetOpenCategory(), 0);
}

TEST_F(GymScreenTest, ACategoryOfferingOneExerciseGoesStraightToPlacingIt)
{
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("LEG_PRESS", "LIGHT") + Exercise("STEP_MACHINE", "LIGHT"))));
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_PLACE);
    EXPECT_TRUE(m_kScreen->IsCategoryMenuShown()) << "no list is shown";
    ASSERT_NE(m_kScreen->GetChosenExercise(), nullptr);
    EXPECT_EQ(m_kScreen->GetChosenExercise()->m_uType, Types::EXERCISE_TYPE_LEG_PRESS);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), 0u);
}

TEST_F(GymScreenTest, ANewCategoryIsOneWithAnUnshownUnlockRowAndOpeningOrClosingMarksItShown)
{
    // Unlock rows for the bench press and the leg press at the gym, one for the bench press elsewhere; the step
    // machine has none.
    ZrEnvironmentExerciseDataTable* table = ZrEnvironmentExerciseDataTable::GetBound();
    ASSERT_NE(table, nullptr);
    const auto unlock = [table](u32 type, u32 location) {
        const ZrDbRowRef row = table->CreateRow();
        ZrEnvironmentExerciseDataTable::SetExerciseType(row.m_uRecord, u8(type));
        ZrEnvironmentExerciseDataTable::SetLocationCategory(row.m_uRecord, u8(location));
        return row.m_uRecord;
    };
    const u32 bench = unlock(Types::EXERCISE_TYPE_BENCH_PRESS, GYM);
    const u32 leg = unlock(Types::EXERCISE_TYPE_LEG_PRESS, GYM);
    const u32 elsewhere = unlock(Types::EXERCISE_TYPE_BENCH_PRESS, Types::LOCATION_CATEGORY_LOCKER_ROOM);
    const std::string body = Category("ZR_TEST_GYM_A", Exercise("BENCH_PRESS", "LIGHT") + Exercise("BENCH_PRESS", "MEDIUM")) +
                             Category("ZR_TEST_GYM_B", Exercise("LEG_PRESS", "LIGHT")) +
                             Category("ZR_TEST_GYM_C", Exercise("STEP_MACHINE", "LIGHT"));
    const auto newFlags = [this] {
        std::string flags;
        for (const ZrTrainingGuiCategory& category : m_kScreen->GetCategories())
            flags += category.m_auMenuFlags[Screen::FLAG_NEW] ? '1' : '0';
        return flags;
    };
    ASSERT_TRUE(LoadCategories(body));
    EXPECT_EQ(newFlags(), "110");
    // Closing marks only the new category whose one offered exercise it is: two bench presses stay unshown.
    m_kScreen->Detach();
    EXPECT_FALSE(ZrEnvironmentExerciseDataTable::GetShown(bench));
    EXPECT_TRUE(ZrEnvironmentExerciseDataTable::GetShown(leg));
    ASSERT_TRUE(LoadCategories(body));
    EXPECT_EQ(newFlags(), "100");
    // Opening a category marks each exercise its list shows and clears its flag.
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    EXPECT_TRUE(ZrEnvironmentExerciseDataTable::GetShown(bench));
    EXPECT_EQ(newFlags(), "000");
    EXPECT_FALSE(ZrEnvironmentExerciseDataTable::GetShown(elsewhere)) << "another location's row is its own";
    ASSERT_TRUE(LoadCategories(body));
    EXPECT_EQ(newFlags(), "000");
}

TEST_F(GymScreenTest, TheFirstFreeSlotFallsBackToTheFirstCoveredSlotAndIs255WhereNothingFits)
{
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("BENCH_PRESS", "HARD")) +
                               Category("ZR_TEST_GYM_B", Exercise("TREADMILL", "LIGHT"))));
    const ZrTrainingGuiExercise& hard = m_kScreen->GetCategories()[0].m_kExercises[0];
    // The treadmill has no placement, so it is not offered: its category is behind.
    const ZrTrainingGuiExercise& treadmill = m_kScreen->GetCategories()[1].m_kExercises[0];
    // A 1 x 2 exercise fits at anchors 1 to 4.
    EXPECT_EQ(m_kScreen->FindFirstFreeSlot(hard), 1u);
    for (u8 slot = 1; slot <= 4; ++slot)
        ASSERT_NE(m_pManager->AddExercise(Types::EXERCISE_TYPE_LEG_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, slot),
                  nullptr);
    EXPECT_EQ(m_kScreen->FindFirstFreeSlot(hard), 1u) << "every fitting anchor taken: the first covered slot";
    EXPECT_EQ(m_kScreen->FindFirstFreeSlot(treadmill), Screen::NO_SLOT);
    ASSERT_TRUE(m_kScreen->OpenCategory(1));
    EXPECT_EQ(m_kScreen->GetRows().size(), 0u);
    // Fewer offered than asked for: the entry of the whole list.
    m_kScreen->SelectExercise(0);
    EXPECT_EQ(m_kScreen->GetChosenExercise(), &treadmill);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), Screen::NO_SLOT) << "nowhere to go: no highlight";
}

TEST_F(GymScreenTest, ActivatingPlacesThroughTheManagerAndAnInvalidSlotRemovesNothing)
{
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("BENCH_PRESS", "HARD"))));
    ASSERT_NE(m_pManager->AddExercise(Types::EXERCISE_TYPE_LEG_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 2), nullptr);
    ASSERT_NE(m_pManager->AddExercise(Types::EXERCISE_TYPE_LEG_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 3), nullptr);
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    ASSERT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_PLACE);
    // The invalid activation: before the mend the exercises at the anchor and its cover went first.
    m_kScreen->ActivateSlot(Screen::NO_SLOT);
    EXPECT_EQ(m_kScreen->GetLastSound(), 3);
    EXPECT_NE(InSlot(2), nullptr);
    EXPECT_NE(InSlot(3), nullptr);
    EXPECT_EQ(Rows(), 2u);
    // Screen slot 1 is manager slot 2: the 1 x 2 press replaces both leg presses.
    m_kScreen->ActivateSlot(1);
    EXPECT_EQ(m_kScreen->GetLastSound(), 2);
    ZrTrainingExercise* placed = InSlot(2);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetExerciseType(), Types::EXERCISE_TYPE_BENCH_PRESS);
    EXPECT_EQ(InSlot(3), placed);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 1u);
    EXPECT_EQ(Rows(), 1u);
    // Erasing an empty slot does nothing; erasing the press removes it and its row.
    m_kScreen->EnterEraseMode();
    m_kScreen->ActivateSlot(0);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 1u);
    m_kScreen->ActivateSlot(2);
    EXPECT_EQ(InSlot(2), nullptr);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 0u);
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(m_kScreen->GetLastSound(), 0);
}

TEST_F(GymScreenTest, EverySlotShowsTheDefinitionOfTheExerciseItHoldsAndAGoneExerciseLeavesItsBox)
{
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("BENCH_PRESS", "HARD") + Exercise("LEG_PRESS", "LIGHT"))));
    const ZrTrainingGuiExercise& press = m_kScreen->GetCategories()[0].m_kExercises[0];
    const ZrTrainingGuiExercise& legs = m_kScreen->GetCategories()[0].m_kExercises[1];
    ASSERT_NE(m_pManager->AddExercise(Types::EXERCISE_TYPE_LEG_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 3), nullptr);
    // A type and level no category has: logged, and its slot shows nothing.
    ASSERT_NE(m_pManager->AddExercise(Types::EXERCISE_TYPE_BENCH_PRESS, Types::EXERCISE_LEVEL_LIGHT, GYM, 5), nullptr);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    m_kScreen->ShowSlotExercises();
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "Unrecognized Training exercise\n"), 1u);
    const ZrTrainingGuiExercise* shown[5] = {nullptr, nullptr, &legs, nullptr, nullptr};
    for (u8 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(m_kScreen->GetSlotExercise(slot), shown[slot]) << int(slot);
    EXPECT_EQ(m_kScreen->GetSlotExercise(5), nullptr);
    EXPECT_EQ(m_kScreen->GetSlotExercise(Screen::NO_SLOT), nullptr);

    // The 1 x 2 press at screen slot 1 covers manager slots 2 and 3: the leg press goes and its box with it.
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    m_kScreen->SelectExercise(0);
    ASSERT_EQ(m_kScreen->GetChosenExercise(), &press);
    m_kScreen->ActivateSlot(1);
    const ZrTrainingGuiExercise* placed[5] = {nullptr, &press, &press, nullptr, nullptr};
    for (u8 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(m_kScreen->GetSlotExercise(slot), placed[slot]) << int(slot);
    m_kScreen->EnterEraseMode();
    m_kScreen->ActivateSlot(2);
    for (u8 slot = 0; slot < 5; ++slot)
        EXPECT_EQ(m_kScreen->GetSlotExercise(slot), nullptr) << int(slot);
}

TEST_F(GymScreenTest, ThePointerPicksTheFirstSlotOfTheFirstHitAndMovesHighlightOnlyOutsideBrowsing)
{
    using Element = ZrCollisionObject::Element;
    Element wall(nullptr, nullptr);
    wall.m_kGroups = {ZrString8("Wall")};
    Element sectors(nullptr, nullptr);
    sectors.m_kGroups = {ZrString8("Sector13"), ZrString8("Sector12")};
    Element later(nullptr, nullptr);
    later.m_kGroups = {ZrString8("Sector11")};
    const std::vector<ZrLabel8> nodes = {ZrLabel8("Sector11"), ZrLabel8("Sector12"), ZrLabel8("Sector13")};
    ZrPickResults hits(ZrPickResults::PICK_ALL_SORTED);
    EXPECT_EQ(Screen::MatchPickedSlot(hits, nodes), Screen::NO_SLOT);
    ZrPickHit hit;
    for (Element* element : {&wall, &sectors, &later}) {
        hit.m_fDistance += 1.0f;
        hits.AddHit(hit, element, nullptr, nullptr);
    }
    // The nearer hit wins over the farther one, then the slots' order within it.
    EXPECT_EQ(Screen::MatchPickedSlot(hits, nodes), 1u);
    EXPECT_EQ(Screen::MatchPickedSlot(hits, {}), Screen::NO_SLOT);

    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("LEG_PRESS", "LIGHT"))));
    m_kScreen->OnPointerSlot(3, false);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), Screen::NO_SLOT) << "browsing: a move highlights nothing";
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    ASSERT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_PLACE);
    m_kScreen->OnPointerSlot(3, false);
    EXPECT_EQ(m_kScreen->GetHighlightedSlot(), 3u);
    m_kScreen->OnPointerSlot(Screen::NO_SLOT, true);
    m_kScreen->OnPointerSlot(5, true);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 0u) << "no slot under the pointer: nothing placed";
    m_kScreen->OnPointerSlot(3, true);
    ASSERT_NE(InSlot(4), nullptr);
    EXPECT_EQ(InSlot(4)->GetExerciseType(), Types::EXERCISE_TYPE_LEG_PRESS);
}

TEST_F(GymScreenTest, KeysActOnlyWithThePadOrForceCloseAndMoveWithinTheSlots)
{
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("LEG_PRESS", "LIGHT"))));
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    ASSERT_EQ(m_kScreen->GetFocusedSlot(), 0u);
    Screen::SlotKeys right;
    right.m_bMenuRight = true;
    Screen::SlotKeys left;
    left.m_bMenuLeft = true;
    m_kScreen->HandleSlotKeys(false, right);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 0u) << "keyboard and mouse without FORCE_CLOSE_MENU";
    m_kScreen->HandleSlotKeys(true, left);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 0u) << "MENU_LEFT on slot 0";
    for (u32 i = 0; i < 6; ++i)
        m_kScreen->HandleSlotKeys(true, right);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 4u) << "MENU_RIGHT stops at the last slot";
    right.m_bForceCloseMenu = true;
    m_kScreen->HandleSlotKeys(false, left);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 4u);
    left.m_bForceCloseMenu = true;
    m_kScreen->HandleSlotKeys(false, left);
    EXPECT_EQ(m_kScreen->GetFocusedSlot(), 3u) << "FORCE_CLOSE_MENU lets the keys act";
    Screen::SlotKeys select;
    select.m_bSelect = true;
    m_kScreen->HandleSlotKeys(true, select);
    ASSERT_NE(InSlot(4), nullptr);
    EXPECT_EQ(InSlot(4)->GetExerciseType(), Types::EXERCISE_TYPE_LEG_PRESS);
    Screen::SlotKeys padY;
    padY.m_bPadY = true;
    m_kScreen->HandleSlotKeys(true, padY);
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_ERASE);
    m_kScreen->HandleSlotKeys(true, select);
    EXPECT_EQ(InSlot(4), nullptr);
    Screen::SlotKeys cancel;
    cancel.m_bCancel = true;
    m_kScreen->HandleSlotKeys(true, cancel);
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_BROWSE);
    // In browse mode only PAD_Y is read.
    m_kScreen->HandleSlotKeys(true, select);
    EXPECT_EQ(m_pManager->GetExerciseCount(), 0u);
    m_kScreen->HandleSlotKeys(true, padY);
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_ERASE);
}

TEST_F(GymScreenTest, EraseModeEnablesTheListAndGivesItsStateBackAndEqualModesRaiseNothing)
{
    HeardModes heard;
    m_kScreen->SetListDisabled(true);
    m_kScreen->EnterEraseMode();
    EXPECT_FALSE(m_kScreen->IsListDisabled());
    m_kScreen->EnterEraseMode();
    m_kScreen->SetMode(Screen::TRAINING_MODE_ERASE);
    m_kScreen->ToggleEraseMode();
    EXPECT_TRUE(m_kScreen->IsListDisabled());
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_BROWSE);
    EXPECT_EQ(heard.m_kModes, (std::vector<u32>{2, 0}));
    // Pausing drops to browse and resuming gives the mode back.
    m_kScreen->EnterEraseMode();
    m_kScreen->SetPaused(true);
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_BROWSE);
    m_kScreen->SetPaused(false);
    EXPECT_EQ(m_kScreen->GetMode(), Screen::TRAINING_MODE_ERASE);
    EXPECT_EQ(heard.m_kModes, (std::vector<u32>{2, 0, 2, 0, 2}));
}

namespace
{
std::string ReadGamedata(const char* name)
{
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}
} // namespace

TEST_F(GymScreenTest, TheBuildingsDescriptionGivesItsSlotsUpToTheFirstMissingSectorAndItsCategoriesTheMenu)
{
    m_pFiles->Set(u"Gym.xml", ReadGamedata("Interfaces/Gym.xml"));
    m_pFiles->Set(u"TrainingExerciseGuiDefinitions.xml",
                  ReadGamedata("Scripts/GUI/TrainingExerciseGuiDefinitions.xml"));
    ASSERT_TRUE(m_kScreen->ReadBuildingDefinition(ZrPath(u"Gym.xml"), 1));
    EXPECT_STREQ(m_kScreen->GetBuildingLabel().CStr(), "Gymnasium");
    EXPECT_STREQ(m_kScreen->GetSectorsMeshName().CStr(), "GymnasiumTrainingExerciseSectors");
    ASSERT_EQ(m_kScreen->GetSlotCount(), 10u);
    EXPECT_EQ(m_kScreen->GetSlots()[0].m_kNode, ZrLabel8("Sector11"));
    EXPECT_EQ(m_kScreen->GetSlots()[9].m_kNode, ZrLabel8("Sector25"));
    EXPECT_STREQ(m_kScreen->GetSlots()[9].m_strTopMeshName.CStr(), "cube1x1");
    // The pointer picks by the sectors' node labels.
    ZrCollisionObject::Element last(nullptr, nullptr);
    last.m_kGroups = {ZrString8("Sector25")};
    ZrPickResults hits(ZrPickResults::PICK_ALL_SORTED);
    hits.AddHit(ZrPickHit(), &last, nullptr, nullptr);
    EXPECT_EQ(m_kScreen->PickSlot(hits), 9u);
    // The shipped exercise menus: of their categories the gym keeps the four with an exercise at its location, which
    // take the four-button menu; its offered ones come first.
    ASSERT_TRUE(m_kScreen->LoadExerciseGui());
    EXPECT_EQ(m_kScreen->GetButtonCount(), 4u);
    EXPECT_STREQ(ZrNarrow(ZrString16(m_kScreen->GetMenuMoviePath())).CStr(),
                 "Flash\\Gui\\3DTrainingMenu\\ZrGui3DTrainingMainMenu41.xml");
    const std::vector<ZrTrainingGuiCategory>& categories = m_kScreen->GetCategories();
    ASSERT_GE(categories.size(), 3u);
    EXPECT_TRUE(Screen::IsAvailable(categories[0]));
    EXPECT_TRUE(Screen::IsAvailable(categories[1]));
    EXPECT_FALSE(Screen::IsAvailable(categories[2]));
    EXPECT_EQ(categories[0].m_kExercises.at(0).m_uType, Types::EXERCISE_TYPE_BENCH_PRESS);
    EXPECT_EQ(categories[1].m_kExercises.at(0).m_uType, Types::EXERCISE_TYPE_LEG_PRESS);
    EXPECT_EQ(ZrTestCountIn(ZrTestLogText(ZrLogger::ERROR), "unable to load exercise gui"), 0u);

    // Sectors 1, 2 and 4: the reading stops at the missing third.
    std::string gap = "<interface submenuPath=\"s\" script=\"Missing.xml\" buildingLabel=\"Gymnasium\"><version value=\"0\" "
                      "mainMenuModel=\"a\" subMenuModel=\"b\" mainMenuMeshName=\"c\" subMenuMeshName=\"d\" "
                      "sectorsMeshName=\"e\">";
    for (const char* value : {"1", "2", "4"})
        gap += std::string("<sector value=\"") + value + "\" nodeName=\"n\" selectedBox=\"s\" selectionBox=\"t\" "
               "selectedBoxTopMeshName=\"u\" selectedBoxTopMovie=\"v\" tipsBoxMovie=\"w\"/>";
    m_pFiles->Set(u"Gap.xml", gap + "</version></interface>");
    ZrXmlDocManager::GetInstance()->FlushCache();
    ASSERT_TRUE(m_kScreen->ReadBuildingDefinition(ZrPath(u"Gap.xml"), 0));
    EXPECT_EQ(m_kScreen->GetSlotCount(), 2u);
    const u32 before = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(m_kScreen->LoadExerciseGui());
    EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::ERROR, before), "unable to load exercise gui\n"), 1u);
    EXPECT_FALSE(m_kScreen->ReadBuildingDefinition(ZrPath(u"NoSuchBuilding.xml"), 0));
    EXPECT_EQ(m_kScreen->GetSlotCount(), 0u);
}

TEST_F(GymScreenTest, EveryPlacementAndRemovalAsksTheNavmeshForCollisionsOnce)
{
    ASSERT_TRUE(LoadCategories(Category("ZR_TEST_GYM_A", Exercise("LEG_PRESS", "LIGHT"))));
    ASSERT_TRUE(m_kScreen->OpenCategory(0));
    u32 heard = 0;
    const ZrEventDelegate count{&heard, [](void* object, const ZrEventMessage&) { ++*static_cast<u32*>(object); }};
    ZrEventsManager* events = ZrEventsManager::Instance();
    events->Subscribe(&g_kEventGameRequestCollisionOnNavmesh, count);
    events->ApplyPendingSubscriptions();
    m_kScreen->ActivateSlot(0);
    m_kScreen->ActivateSlot(Screen::NO_SLOT);
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard, 1u);
    m_kScreen->EnterEraseMode();
    m_kScreen->ActivateSlot(0);
    m_kScreen->ActivateSlot(0);
    events->DispatchQueuedMessages();
    EXPECT_EQ(heard, 2u);
    events->Unsubscribe(&g_kEventGameRequestCollisionOnNavmesh, count);
    events->ApplyPendingSubscriptions();
}

TEST_F(GymScreenTest, EveryBuildingSlotNamesASectorOfItsGroundsGroupByACollisionGroup)
{
    struct Row
    {
        const char* m_pMenu;
        const char* m_pGroup;
    };
    const Row rows[] = {{"Interfaces/Gym.xml", "GymnasiumSectors"},
                        {"Interfaces/Locker.xml", "LockerRoomSectors"},
                        {"Interfaces/Physiotherapist.xml", "PhysiotherapistOfficeSectors"},
                        {"Interfaces/Clinic.xml", "PsychologyClinicSectors"}};
    const std::string scene = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Level/Playground_Riverside/Scenes/TrainingSectors.esf";
    ZrRefPtr<ZrEsf> esf = ZrEsfManager::Find(ZrPath(ZrString16().FromUtf8(scene.c_str())));
    ASSERT_TRUE(esf);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.m_pMenu);
        EnNode* group = nullptr;
        for (u32 i = 0; i < esf->GetObjectCount() && !group; ++i) {
            EnNode* node = EnDynamicCast<EnNode>(esf->GetObjectAt(i));
            if (node && node->GetName().GetString() && std::string(node->GetName().GetString()) == row.m_pGroup)
                group = node;
        }
        ASSERT_NE(group, nullptr);
        ZrRefPtr<ZrSceneGraph> graph(new ZrSceneGraph(group));
        ZrRefPtr<ZrCollisionObject> sectors = ZrCollisionObject::Create(graph->GetRootNode(), false);
        ASSERT_TRUE(sectors);
        ZrTrainingExerciseGuiParser parser;
        ZrString16 menu;
        menu.FromUtf8(row.m_pGroup);
        menu.Append(u".xml");
        m_pFiles->Set(menu.CStr(), ReadGamedata(row.m_pMenu));
        ASSERT_TRUE(parser.LoadFromXml(ZrPath(menu)));
        u8 count = 0;
        ASSERT_TRUE(parser.GetSectorCount(0, count));
        EXPECT_EQ(count, sectors->GetElementCount());
        for (i32 sector = 1; sector <= count; ++sector) {
            ZrLabel8 name;
            ASSERT_TRUE(parser.GetSectorNodeName(0, sector, name));
            u32 holders = 0;
            for (u32 e = 0; e < sectors->GetElementCount(); ++e)
                holders += ZrCollisionObject::HasGroup(sectors->GetElement(e), name);
            EXPECT_EQ(holders, 1u) << "sector " << sector;
        }
    }
}
