// The training buildings' screens in a new career's club grounds on the generated world: the gymnasium's screen
// opens from the grounds' GUI manager, flies the camera to "GymnasiumPanelCamera", hangs its menus at
// "GymnasiumActivityPanel" and stands a hidden cube on every slot's sector; a category chosen and a click of the
// pointer on a sector place the category's exercise there through the exercise manager (its TrainingExercises row),
// and that slot's cube shows the exercise's title; closing takes the cubes away and flies the camera back.
#include "game/screens/ZrPlaygroundTestScreen.h"

#include "ai/ZrGomapSchedule.h"
#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrLevel.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrModel.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "screens/training/ZrTrainingExerciseCube.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Screen = ZrGuiInterfaceTrainingCommon;
constexpr u32 GYM = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GYMNASIUM;

void ExpectNear(const ZrVec3& actual, const ZrVec3& expected, const char* what)
{
    EXPECT_NEAR(actual.m_fX, expected.m_fX, 1e-3f) << what;
    EXPECT_NEAR(actual.m_fY, expected.m_fY, 1e-3f) << what;
    EXPECT_NEAR(actual.m_fZ, expected.m_fZ, 1e-3f) << what;
}

class TrainingBuildingScreenTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        // The recording renderer: the cubes' faces are movies drawn into textures.
        m_pFrame = std::make_unique<ZrClubGroundsFrame>();
        if (!m_pFrame->StartRenderer(false))
            GTEST_SKIP() << "no video";
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
        ZrFlashManager::Destroy();
        ASSERT_TRUE(ZrFlashManager::Create(EnRenderer::GetRenderer()));
        m_bOwnGui = !ZrGuiManager::Get();
        if (m_bOwnGui) {
            ASSERT_TRUE(ZrGuiManager::Create());
        }
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        ZrRandomizer::SeedAll();
        const u32 squad = ZrTestFirstPlayedLeagueSquad();
        ASSERT_NE(squad, 0u);
        ASSERT_FALSE(ZrSquadData(squad).GetUserSquadData().IsNull());
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(ZrTestUtf8Path(BTV_GAMEDATA_BUILD_DIR), true));
        ASSERT_TRUE(ZrGomapSchedulesLibrary::Get().Load(ZrPath(u"Scripts\\Gameplay\\Schedules")));
    }
    void TearDown() override
    {
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (ZrEventsManager::Instance())
            ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (m_bOwnGui)
            ZrGuiManager::Destroy();
        m_bOwnGui = false;
        ZrFlashManager::Destroy();
        ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        m_pFrame.reset();
        ZrTempFolderFixture::TearDown();
    }
    // One pass of the movies and the interfaces, and of the level's camera.
    void Step()
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (ZrCamera* camera = m_kScreen->GetLevel()->GetActiveCamera())
            if (ZrCameraController* controller = camera->GetActiveController())
                controller->Update(m_kContext);
    }

    std::unique_ptr<ZrClubGroundsFrame> m_pFrame;
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    ZrUpdateContext m_kContext;
    bool m_bOwnGui = false;
};
} // namespace

TEST_F(TrainingBuildingScreenTest, TheGymnasiumFliesToItsPanelPlacesByThePointerOnItsSlotsCubeAndClosesBack)
{
    m_kScreen = new ZrPlaygroundTestScreen();
    m_kScreen->m_iSaveSlot = ZrBtvScreen::NO_SAVE_SLOT;
    ASSERT_TRUE(m_kScreen->BeginLoad(nullptr));
    ZrEventsManager::Instance()->ApplyPendingSubscriptions();
    // A loaded screen reports LOADED once the interfaces it opened have opened.
    for (u32 i = 0; i < 10 && m_kScreen->GetState() == ZrScreen::LOADING; ++i) {
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->Update(nullptr);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
    }
    ASSERT_EQ(m_kScreen->GetState(), ZrScreen::LOADED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(m_kScreen->Initialize()) << ZrTestLogText(ZrLogger::ERROR);
    // The cameras' controllers, as the game's screen activates them: the orbit and the GUI camera.
    ASSERT_TRUE(m_kScreen->Activate());
    ZrLevel* level = m_kScreen->GetLevel();
    auto* gui = static_cast<ZrPlaygroundGuiManager*>(level->GetComponentByName(ZrString8("PlaygroundGuiManager")));
    ASSERT_TRUE(gui);
    ZrTrainingExerciseManager* exercises = ZrTrainingExerciseManager::FindInLevel(level);
    ASSERT_TRUE(exercises);
    const u32 exercisesBefore = exercises->GetExerciseCount();

    // The pointer's clicks come through the input events manager the game makes at start-up.
    const bool ownInput = !ZrInputEventsManager::IsInitialized();
    ASSERT_TRUE(ZrInputEventsManager::Create());
    struct InputScope
    {
        bool m_bOwn;
        ~InputScope()
        {
            if (m_bOwn)
                ZrInputEventsManager::Destroy();
        }
    } input{ownInput};
    gui->OpenTrainingInterface(GYM);
    auto* gym = ZrRttiKindCast<ZrGuiInterfaceGym>(gui->GetLastOpenedScreen());
    ASSERT_TRUE(gym);
    ZrRefPtr<ZrGuiInterfaceGym> held(gym);
    for (u32 i = 0; i < 20 && gym->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(gym->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(gym->GetLevel(), level);
    EXPECT_EQ(gym->GetExerciseManager(), exercises) << "the level's manager";
    ASSERT_EQ(gym->GetSlotCount(), 10u);
    ASSERT_FALSE(gym->GetCategories().empty());
    ASSERT_TRUE(gym->GetMenuMovie() && gym->GetListMovie()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_TRUE(gym->IsCategoryMenuShown());

    // The camera flies to the panel camera, looking along its first rotation column at the panel.
    ZrVec3 position, lookAt;
    ASSERT_TRUE(ZrGui3dInterface::GetAnchorPoints(level, ZrString8("GymnasiumPanelCamera"), position, lookAt));
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);
    auto* flight = ZrRttiKindCast<ZrGuiCameraController>(gui->GetCameraController());
    ASSERT_TRUE(flight) << "the grounds' GUI camera";
    const u32 moves = flight->GetMoveCount();
    EXPECT_GE(moves, 1u) << "it flew";
    EXPECT_FALSE(flight->IsMovingBack());
    ExpectNear(flight->GetTargetPosition(), position, "the camera's destination");
    ExpectNear(flight->GetTargetLookAt(), lookAt, "where it looks");
    // Both menus hang at the building's panel volume.
    ZrSceneObject* panel = level->FindEntityByName(ZrString8("GymnasiumActivityPanel"));
    ASSERT_TRUE(panel);
    ASSERT_EQ(gym->GetItemCount(), 2u);
    for (u32 i = 0; i < 2; ++i)
        ExpectNear(gym->GetItem(i).m_kModel->Prop_GetTranslation(), panel->Prop_GetTranslation(), "a menu's place");
    // A hidden cube stands on each slot's sector.
    for (u8 slot = 0; slot < gym->GetSlotCount(); ++slot) {
        ZrTrainingExerciseCube* cube = gym->GetSlotCube(slot);
        ASSERT_TRUE(cube && cube->GetModel()) << "slot " << u32(slot);
        EXPECT_EQ(cube->GetLevel(), level);
        const ZrTrainingExerciseManager::SlotRecord* record = exercises->GetSlotRecord(GYM, u8(slot + 1));
        ASSERT_TRUE(record);
        ExpectNear(cube->GetModel()->Prop_GetTranslation(), record->m_kTransform.m_vTranslation, "a cube's place");
        EXPECT_EQ(cube->GetModel()->Prop_GetVisible(), exercises->GetTrainingExerciseInSlotLocation(GYM, u8(slot + 1)) != nullptr)
            << "slot " << u32(slot);
    }

    // The first category with an offered exercise; its choice leaves the screen placing.
    for (i32 k = 0; gym->GetMode() != Screen::TRAINING_MODE_PLACE && k < i32(gym->GetCategories().size()); ++k) {
        ASSERT_TRUE(gym->OpenCategory(k));
        if (gym->GetMode() != Screen::TRAINING_MODE_PLACE && !gym->GetRows().empty())
            gym->OnListItemClicked(nullptr, 0);
    }
    ASSERT_EQ(gym->GetMode(), Screen::TRAINING_MODE_PLACE);
    const ZrTrainingGuiExercise* chosen = gym->GetChosenExercise();
    ASSERT_TRUE(chosen);
    const u8 slot = gym->FindFirstFreeSlot(*chosen);
    ASSERT_NE(slot, Screen::NO_SLOT);
    ASSERT_GE(slot, 1u);
    // The pointer's click on the ground over the slot's sector.
    const ZrVec3 ground = exercises->GetSlotRecord(GYM, slot)->m_kTransform.m_vTranslation;
    EXPECT_EQ(gym->PickSlotAt(ground), u8(slot - 1));
    const u32 rowsBefore = ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount();
    ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Fire(959, nullptr, ground);
    ZrTrainingExercise* placed = exercises->GetTrainingExerciseInSlotLocation(GYM, slot);
    ASSERT_TRUE(placed) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(placed->GetExerciseType(), chosen->m_uType);
    EXPECT_EQ(placed->GetExerciseLevel(), chosen->m_uLevel);
    EXPECT_EQ(exercises->GetExerciseCount(), exercisesBefore + 1);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount(), rowsBefore + 1) << "its row";
    ZrTrainingExerciseCube* cube = gym->GetSlotCube(u8(slot - 1));
    ASSERT_TRUE(cube && cube->GetModel() && cube->GetMovie());
    EXPECT_TRUE(cube->GetModel()->Prop_GetVisible());
    auto* title = ZrRttiKindCast<ZrGuiLabel>(cube->GetMovie()->FindChildByName(ZrString8("Title"), true));
    ASSERT_TRUE(title);
    EXPECT_EQ(ZrNarrow(title->GetText()), ZrNarrow(chosen->m_strName));

    // Closing: the cubes leave the level and the camera flies back.
    ZrRefPtr<ZrModel> model(cube->GetModel());
    ASSERT_TRUE(level->IsAttached(model.Get()));
    ZrGuiManager::Get()->CloseInterface(gym);
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(level->IsAttached(model.Get()));
    EXPECT_TRUE(flight->IsMovingBack()) << "the return flight";
    EXPECT_GT(flight->GetMoveCount(), moves);
    EXPECT_EQ(exercises->GetTrainingExerciseInSlotLocation(GYM, slot), placed) << "the exercise stays";
    ASSERT_TRUE(m_kScreen->BeginUnload(true));
    m_kScreen = nullptr;
}
