// The training buildings' screens in a new career's club grounds on the generated world: the gymnasium's screen
// opens from the grounds' GUI manager, flies the camera to "GymnasiumPanelCamera", hangs its menus at
// "GymnasiumActivityPanel" and stands a hidden cube on every slot's sector; a category chosen and a click of the
// pointer on a sector place the category's exercise there through the exercise manager (its TrainingExercises row),
// and that slot's cube shows the exercise's title, as the keys and the pad place it; a category button's click opens
// its category, cancel goes back from the list and closes from the menu, taking the cubes away and flying the camera
// back; the day's save loaded afresh has the exercise in the same slot. Drawn on the OpenGL device offscreen at
// 1280 x 720: the camera arrived at the panel camera sees the category menu's offered buttons and not the locked
// ones, and the placed exercise's cube shows its title in the heading's ink and its intensity bar filled to the
// level's share.
#include "game/screens/ZrPlaygroundTestScreen.h"

#include "ai/ZrGomapSchedule.h"
#include "ai/ZrPersonAiComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrInputEventsManager.h"
#include "app/ZrInputManager.h"
#include "app/ZrLevel.h"
#include "app/ZrTextureManager.h"
#include "career/managers/ZrInjuryManager.h"
#include "career/settings/ZrCareerIconSettings.h"
#include "career/managers/ZrSkillsManager.h"
#include "club/progress/ZrChallenge.h"
#include "club/progress/ZrChallengeManager.h"
#include "club/progress/ZrTutorialTipManager.h"
#include "club/upgrades/ZrEnvironmentUpgradeManager.h"
#include "core/ZrLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrSettingsLoader.h"
#include "core/ZrXmlConditionalFilter.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrBehaviorData.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "data/ZrUserSquadData.h"
#include "engine/main/EnSystem.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrGameApplication.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "engine/gfx/EnGFxMovie.h"
#include "gui/ZrFlashManager.h"
#include "gui/ZrFlashMovie.h"
#include "platform/flash/ZrFxMovieView.h"
#include "platform/ZrPlatformInput.h"
#include "platform/ZrPlatformProcess.h"
#include "gui/ZrFlashValue.h"
#include "gui/ZrGuiButton.h"
#include "gui/ZrGuiButtonGroup.h"
#include "gui/ZrGuiRadioButton.h"
#include "gui/ZrGuiCheckBox.h"
#include "gui/ZrGuiIconButton.h"
#include "gui/ZrGuiWindow.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "training/ZrTrainingExerciseDefinition.h"
#include "gui/ZrGuiStatusIndicator.h"
#include "gui/ZrGuiMovie.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrDesignerEventComplexPlayerConfigurator.h"
#include "media/audio/ZrDesignerEventSimplePlayer.h"
#include "rtti/ZrEventMessage.h"
#include "rtti/ZrEventsManager.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrMaterial.h"
#include "scene/ZrMesh.h"
#include "match/ZrGameEvents.h"
#include "scene/ZrModel.h"
#include "scene/ZrTagList.h"
#include "scene/ZrUpdateContext.h"
#include "screens/club/ZrGuiCameraController.h"
#include "screens/club/ZrGuiInterfacePlayerIcons.h"
#include "screens/club/ZrGuiRegisteredInterfaces.h"
#include "screens/club/ZrPlaygroundGuiManager.h"
#include "screens/training/ZrGuiTrainingScreens.h"
#include "screens/training/ZrGuiTrainingSettings.h"
#include "screens/training/ZrGuiTrainingTips.h"
#include "world/ZrDragAndDropEligibilityRules.h"
#include "world/buildings/ZrBuildingEntity.h"
#include "world/buildings/ZrBuildingModel.h"
#include "world/buildings/ZrBuildingsContextComponent.h"
#include "screens/training/ZrInterfaceTrainingGroundRules.h"
#include "screens/training/ZrGuiInterfaceTrainingScheduler.h"
#include "screens/club/ZrGuiInterfaceBuildingIcons.h"
#include "career/entities/ZrPlayerBaseEntity.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "data/ZrDataDatabase.h"
#include "io/ZrFileStream.h"
#include "world/ZrWorldIconTypes.h"
#include "career/dialogue/ZrDialogueComponent.h"
#include "match/ZrPlayerEntity.h"
#include "club/squad/ZrUserSquadManager.h"
#include "gui/ZrGuiMultiIcon.h"
#include "screens/training/ZrTrainingExerciseCube.h"
#include "screens/training/ZrTrainingSectorHighlighter.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrClubGroundsFrame.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrGroundsPointer.h"
#include "tests/ZrInputTestSupport.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrStripTexel.h"
#include "tests/ZrTestBuildWorld.h"
#include "tests/ZrTestDrawnInterfaces.h"
#include "tests/ZrTestLateArrival.h"
#include "tests/ZrTestOtherProcess.h"
#include "training/ZrTrainingExercise.h"
#include "training/ZrTrainingExerciseData.h"
#include "training/ZrTrainingExerciseManager.h"
#include "training/ZrTrainingExercisesDataTypes.h"
#include "ai/ZrGomapDefinitions.h"
#include "career/entities/ZrPlayerDataComponent.h"
#include "game/presentation/ZrInputEventsPickerComponent.h"
#include "match/ZrPlayerEntity.h"
#include "scene/ZrSceneGraphNode.h"
#include "screens/club/ZrDragAndDropComponent.h"
#include "tests/ZrGroundsCarrySlotsScope.h"
#include "tests/ZrPhysicsFileTestSupport.h"
#include "tests/ZrSequenceManagerScope.h"
#include "training/ZrTrainingActivity.h"
#include "training/ZrTrainingExerciseComponent.h"
#include "training/ZrTrainingExerciseRole.h"
#include "training/ZrTrainingExercisesEligibilityRules.h"
#include "app/ZrGameTimer.h"
#include "career/entities/ZrPlayerBaseEntity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Screen = ZrGuiInterfaceTrainingCommon;
constexpr u32 GYM = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GYMNASIUM;

// Each channel within 3/255.
::testing::AssertionResult NearColour(u32 got, u32 want)
{
    for (u32 shift : {16u, 8u, 0u})
        if (std::abs(int(got >> shift & 0xFF) - int(want >> shift & 0xFF)) > 3)
            return ::testing::AssertionFailure() << std::hex << "0x" << got << " is not 0x" << want;
    return ::testing::AssertionSuccess();
}

// The text a tip's status button holds, or the one waiting for its node; empty without one.
std::string TipStatusText(ZrGuiMovie* movie)
{
    auto* status = ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8("StatusIconButton"), true));
    ZrFlashValue text;
    if (status && !status->GetWaitingProperty(ZrGuiWidget::PROPERTY_TEXT, text))
        status->GetFlashProperty(ZrGuiWidget::PROPERTY_TEXT, text);
    return text.GetType() == ZrFlashValue::TYPE_STRING ? std::string(ZrNarrow(text.GetString()).CStr()) : std::string();
}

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
        if (!m_pFrame->StartRenderer(Drawn(), Drawn() ? 1280 : ZrClubGroundsFrame::WIDTH,
                                     Drawn() ? 720 : ZrClubGroundsFrame::HEIGHT))
            GTEST_SKIP() << "no video";
        ZrTestStartDrawnInterfaces(m_bOwnGui);
        if (HasFatalFailure())
            return;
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
        m_kGym = nullptr;
        if (m_kScreen)
            m_kScreen->BeginUnload(true);
        m_kScreen = nullptr;
        if (m_bOwnInput)
            ZrInputEventsManager::Destroy();
        m_bOwnInput = false;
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
    // The drawn test's renderer is the OpenGL device's at 1280 x 720; the others record.
    virtual bool Drawn() const { return false; }
    // One pass of the screen (when asked), the movies and the interfaces, and of the level's camera: the paused
    // logic leaves the camera's controller to the step.
    void Step(bool screen = false)
    {
        m_kContext.SetUpdateTimeDelta(0.04f);
        m_kContext.SetRealTime(m_kContext.GetRealTime() + 0.04f);
        if (screen)
            m_kScreen->Update(m_kContext);
        ZrFlashManager::Get()->Update(false);
        ZrGuiManager::Get()->UpdateStep(0.04f);
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        if (ZrCamera* camera = m_kScreen->GetLevel()->GetActiveCamera())
            if (ZrCameraController* controller = camera->GetActiveController())
                controller->Update(m_kContext);
        m_kContext.IncFrameId();
    }

    // A new career's grounds (or a save slot's) loaded, initialised and activated as the game's screen is, the
    // input events manager there for the pointer, and the logic paused.
    void LoadGrounds(i32 saveSlot = ZrBtvScreen::NO_SAVE_SLOT)
    {
        m_kScreen = new ZrPlaygroundTestScreen();
        m_kScreen->m_iSaveSlot = saveSlot;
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
        m_kScreen->SetLogicPause(true);
        m_bOwnInput = m_bOwnInput || !ZrInputEventsManager::IsInitialized();
        if (!ZrInputEventsManager::IsInitialized()) {
            ASSERT_TRUE(ZrInputEventsManager::Create());
        }
        m_pGui = static_cast<ZrPlaygroundGuiManager*>(
            m_kScreen->GetLevel()->GetComponentByName(ZrString8("PlaygroundGuiManager")));
        ASSERT_TRUE(m_pGui);
        m_pExercises = ZrTrainingExerciseManager::FindInLevel(m_kScreen->GetLevel());
        ASSERT_TRUE(m_pExercises);
    }
    // The gymnasium's screen opened by the grounds' GUI manager and stepped to its completion.
    void OpenGym()
    {
        m_pGui->OpenTrainingInterface(GYM);
        m_kGym = ZrRttiKindCast<ZrGuiInterfaceGym>(m_pGui->GetLastOpenedScreen());
        ASSERT_TRUE(m_kGym);
        for (u32 i = 0; i < 20 && m_kGym->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
            Step();
        ASSERT_EQ(m_kGym->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    }
    // The camera flying to the camera point (looking along its first rotation column) and both menus of the screen
    // hung at the panel volume; the grounds' GUI camera.
    void ExpectFlownToItsPanel(ZrGuiInterfaceTrainingCommon& screen, const char* camera, const char* panelName,
                               ZrGuiCameraController*& flight)
    {
        ZrLevel* level = m_kScreen->GetLevel();
        ZrVec3 position, lookAt;
        ASSERT_TRUE(ZrGui3dInterface::GetAnchorPoints(level, ZrString8(camera), position, lookAt));
        flight = ZrRttiKindCast<ZrGuiCameraController>(m_pGui->GetCameraController());
        ASSERT_TRUE(flight) << "the grounds' GUI camera";
        EXPECT_GE(flight->GetMoveCount(), 1u) << "it flew";
        EXPECT_FALSE(flight->IsMovingBack());
        ExpectNear(flight->GetTargetPosition(), position, "the camera's destination");
        ExpectNear(flight->GetTargetLookAt(), lookAt, "where it looks");
        ZrSceneObject* panel = level->FindEntityByName(ZrString8(panelName));
        ASSERT_TRUE(panel);
        // An open-air screen's third item is its sectors movie, which lies at its own anchor.
        auto* pitch = dynamic_cast<ZrGuiInterfaceTraining*>(&screen);
        ASSERT_EQ(screen.GetItemCount(), pitch ? 3u : 2u);
        u32 menus = 0;
        for (u32 i = 0; i < screen.GetItemCount(); ++i) {
            const ZrGui3dInterface::Interface3dData& item = screen.GetItem(i);
            if (item.m_kMovie.Get() != screen.GetMenuMovie() && item.m_kMovie.Get() != screen.GetListMovie())
                continue;
            ++menus;
            ExpectNear(item.m_kModel->Prop_GetTranslation(), panel->Prop_GetTranslation(), "a menu's place");
        }
        EXPECT_EQ(menus, 2u);
    }
    // A location's training screen (of the kind TScreen) opened by the grounds' GUI manager and stepped to its
    // completion.
    template <class TScreen> void OpenTrainingScreen(u32 location, ZrRefPtr<TScreen>& screen)
    {
        m_pGui->OpenTrainingInterface(location);
        screen = dynamic_cast<TScreen*>(m_pGui->GetLastOpenedScreen());
        ASSERT_TRUE(screen);
        for (u32 i = 0; i < 20 && screen->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
            Step();
        ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    }
    // The English texts of the build tree's language files, as the game applies them at start.
    static void LoadLanguage()
    {
        ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
        ZrXmlCoreAppFilter::AddCoreConditions(documents->GetFilter());
        const bool filtered = documents->IsFilterEnabled();
        documents->SetFilterEnabled(true);
        for (const char16_t* folder : {u"Settings\\Language", u"Settings\\Btv\\Language"})
            EXPECT_TRUE(ZrSettingsLoader::LoadFolder(ZrPath(folder), ZrSettings::RIGHTS_LANGUAGE, false));
        documents->SetFilterEnabled(filtered);
        documents->FlushCache();
    }
    // The first category with an offered exercise opened and, with a list, its first row clicked: the screen places.
    void ChooseAnExercise()
    {
        for (i32 k = 0; m_kGym->GetMode() != Screen::TRAINING_MODE_PLACE && k < i32(m_kGym->GetCategories().size());
             ++k) {
            ASSERT_TRUE(m_kGym->OpenCategory(k));
            if (m_kGym->GetMode() != Screen::TRAINING_MODE_PLACE && !m_kGym->GetRows().empty())
                m_kGym->OnListItemClicked(nullptr, 0);
        }
        ASSERT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_PLACE);
        ASSERT_TRUE(m_kGym->GetChosenExercise());
    }
    // The pointer's click on the ground at the centre of the chosen exercise's first free slot's sector; that
    // manager slot.
    void ClickTheFirstFreeSlot(u8& slot)
    {
        slot = m_kGym->FindFirstFreeSlot(*m_kGym->GetChosenExercise());
        ASSERT_NE(slot, Screen::NO_SLOT);
        ASSERT_GE(slot, 1u);
        const ZrVec3 ground = m_pExercises->GetSlotRecord(GYM, slot)->m_kTransform.m_vTranslation;
        EXPECT_EQ(m_kGym->PickSlotAt(ground), u8(slot - 1)) << "the ray from the camera picks its sector";
        ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Fire(959, nullptr,
                                                                                                    ground);
    }

    std::unique_ptr<ZrClubGroundsFrame> m_pFrame;
    ZrRefPtr<ZrPlaygroundTestScreen> m_kScreen;
    ZrRefPtr<ZrGuiInterfaceGym> m_kGym;
    ZrPlaygroundGuiManager* m_pGui = nullptr;
    ZrTrainingExerciseManager* m_pExercises = nullptr;
    ZrUpdateContext m_kContext;
    bool m_bOwnGui = false;
    bool m_bOwnInput = false;
};
} // namespace

TEST_F(TrainingBuildingScreenTest, TheGymnasiumFliesToItsPanelPlacesByThePointerOnItsSlotsCubeAndClosesBack)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrLevel* level = m_kScreen->GetLevel();
    ZrTrainingExerciseManager* exercises = m_pExercises;
    const u32 exercisesBefore = exercises->GetExerciseCount();
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    ZrGuiInterfaceGym* gym = m_kGym.Get();
    EXPECT_EQ(gym->GetLevel(), level);
    EXPECT_EQ(gym->GetExerciseManager(), exercises) << "the level's manager";
    ASSERT_EQ(gym->GetSlotCount(), 10u);
    ASSERT_FALSE(gym->GetCategories().empty());
    ASSERT_TRUE(gym->GetMenuMovie() && gym->GetListMovie()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_TRUE(gym->IsCategoryMenuShown());

    // The camera flies to the panel camera and both menus hang at the building's panel volume.
    ZrGuiCameraController* flight = nullptr;
    ASSERT_NO_FATAL_FAILURE(ExpectFlownToItsPanel(*gym, "GymnasiumPanelCamera", "GymnasiumActivityPanel", flight));
    const u32 moves = flight->GetMoveCount();
    // A hidden cube stands on each slot's sector.
    for (u8 slot = 0; slot < gym->GetSlotCount(); ++slot) {
        ZrTrainingExerciseCube* cube = gym->GetSlotCube(slot);
        ASSERT_TRUE(cube && cube->GetModel()) << "slot " << u32(slot);
        EXPECT_EQ(cube->GetLevel(), level);
        const ZrTrainingExerciseManager::SlotRecord* record = exercises->GetSlotRecord(GYM, u8(slot + 1));
        ASSERT_TRUE(record);
        ExpectNear(cube->GetModel()->Prop_GetTranslation(), record->m_kTransform.m_vTranslation, "a cube's place");
        EXPECT_EQ(cube->GetModel()->Prop_GetVisible(),
                  exercises->GetTrainingExerciseInSlotLocation(GYM, u8(slot + 1)) != nullptr)
            << "slot " << u32(slot);
    }

    // The category menu's first button, clicked as its movie reports a click, opens the first category.
    auto* button = ZrRttiKindCast<ZrGuiButton>(gym->GetMenuMovie()->FindChildByName(ZrString8("Button01"), true));
    ASSERT_TRUE(button);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(gym->GetOpenCategory(), 0);
    EXPECT_TRUE(gym->GetMode() == Screen::TRAINING_MODE_PLACE || !gym->IsCategoryMenuShown())
        << "placing its one exercise, or its list shown";
    // Cancel on the list goes back to the categories.
    if (!gym->IsCategoryMenuShown()) {
        ZrGui3dInterface::NavigationInput cancel;
        cancel.m_bCancel = true;
        gym->Navigate(cancel);
        EXPECT_TRUE(gym->IsCategoryMenuShown());
    }
    ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
    const ZrTrainingGuiExercise* chosen = nullptr;
    // Only the highlighted first free slot's selection frame shows, in the choosing colour; erasing colours the
    // frames in the delete colour.
    const u8 highlighted = gym->GetHighlightedSlot();
    ASSERT_LT(highlighted, gym->GetSlotCount());
    const auto frameColour = [&](u8 s) {
        const std::vector<ZrMesh*> meshes = gym->GetSlotSelection(s)->GetMeshes();
        return meshes.empty() || !meshes[0]->GetMaterial() ? ZrColor(0.0f, 0.0f, 0.0f)
                                                           : meshes[0]->GetMaterial()->GetEmittanceColor();
    };
    for (u8 s = 0; s < gym->GetSlotCount(); ++s) {
        ZrModel* selection = gym->GetSlotSelection(s);
        ASSERT_TRUE(selection) << "slot " << u32(s);
        EXPECT_TRUE(level->IsAttached(selection));
        EXPECT_EQ(selection->Prop_GetVisible(), s == highlighted) << "slot " << u32(s);
        EXPECT_EQ(frameColour(s).GetR(), g_kColourTrainingSelect.GetR());
    }
    const ZrColor deleteBefore = g_kColourTrainingDelete;
    g_kColourTrainingDelete = ZrColor(0.9f, 0.1f, 0.1f);
    gym->EnterEraseMode();
    EXPECT_FLOAT_EQ(frameColour(highlighted).GetG(), 0.1f) << "erasing";
    gym->LeaveEraseMode();
    g_kColourTrainingDelete = deleteBefore;
    EXPECT_FLOAT_EQ(frameColour(highlighted).GetG(), g_kColourTrainingSelect.GetG());
    ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
    chosen = gym->GetChosenExercise();
    // The list's detail rows show the chosen exercise's first skill record.
    if (!chosen->m_kSkills.empty() && !chosen->m_kSkills[0].m_bIsEffect) {
        auto* skill = ZrRttiKindCast<ZrGuiLabel>(gym->GetListMovie()->FindChildByName(ZrString8("Skill1"), true));
        ASSERT_TRUE(skill);
        EXPECT_TRUE(skill->IsVisible());
        EXPECT_EQ(skill->GetTextKey(), ZrString8(ZrSkillsManager::GetSkillLabelKeyOfStat(chosen->m_kSkills[0].m_uColumn)));
    }
    const u32 rowsBefore = ZrTrainingExercisesDataTable::GetBound()->GetLiveRowCount();
    u8 slot = 0;
    ASSERT_NO_FATAL_FAILURE(ClickTheFirstFreeSlot(slot));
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

    // The same placement by the keys (keyboard and mouse while FORCE_CLOSE_MENU reads true) and by the pad: erased,
    // then placed at the highlighted first free slot, it makes the same exercise in the same slot.
    const auto rowOf = [&](const ZrTrainingExercise* exercise) {
        return std::vector<u32>{exercise->GetExerciseType(), exercise->GetExerciseLevel(),
                                u32(exercise->GetLocationSlots().empty() ? 0 : exercise->GetLocationSlots()[0])};
    };
    const std::vector<u32> byPointer = rowOf(placed);
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keys");
        gym->EnterEraseMode();
        gym->ActivateSlot(u8(slot - 1));
        ASSERT_EQ(exercises->GetTrainingExerciseInSlotLocation(GYM, slot), nullptr) << "erased";
        gym->LeaveEraseMode();
        ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
        ASSERT_EQ(gym->GetFocusedSlot(), u8(slot - 1)) << "the first free slot is highlighted";
        Screen::SlotKeys keys;
        keys.m_bForceCloseMenu = !pad;
        keys.m_bSelect = true;
        gym->HandleSlotKeys(pad, keys);
        const ZrTrainingExercise* again = exercises->GetTrainingExerciseInSlotLocation(GYM, slot);
        ASSERT_TRUE(again);
        EXPECT_EQ(rowOf(again), byPointer);
        placed = exercises->GetTrainingExerciseInSlotLocation(GYM, slot);
    }
    cube = gym->GetSlotCube(u8(slot - 1));

    // Closing: the cubes and the selection frames leave the level and the camera flies back.
    ZrRefPtr<ZrModel> model(cube->GetModel());
    ASSERT_TRUE(level->IsAttached(model.Get()));
    ZrRefPtr<ZrModel> frame(gym->GetSlotSelection(0));
    ASSERT_TRUE(frame && level->IsAttached(frame.Get()));
    // Cancel on the category menu (Escape) closes the screen.
    gym->BackToCategories();
    ASSERT_TRUE(gym->IsCategoryMenuShown());
    ZrGui3dInterface::NavigationInput cancel;
    cancel.m_bCancel = true;
    gym->Navigate(cancel);
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(gym));
    EXPECT_FALSE(level->IsAttached(model.Get()));
    EXPECT_FALSE(level->IsAttached(frame.Get()));
    EXPECT_TRUE(flight->IsMovingBack()) << "the return flight";
    EXPECT_GT(flight->GetMoveCount(), moves);
    EXPECT_EQ(exercises->GetTrainingExerciseInSlotLocation(GYM, slot), placed) << "the exercise stays";

    // The day's save, then the grounds loaded from it afresh: the exercise stands in the same slot.
    const u32 type = placed->GetExerciseType(), exerciseLevel = placed->GetExerciseLevel();
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(0, m_kScreen.Get()));
    m_kGym = nullptr;
    ASSERT_TRUE(m_kScreen->BeginUnload(true));
    m_kScreen = nullptr;
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ASSERT_NO_FATAL_FAILURE(LoadGrounds(0));
    const ZrTrainingExercise* again = m_pExercises->GetTrainingExerciseInSlotLocation(GYM, slot);
    ASSERT_TRUE(again) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(again->GetExerciseType(), type);
    EXPECT_EQ(again->GetExerciseLevel(), exerciseLevel);
}

namespace
{
// Set in the process the next test starts on itself: the placed exercise it looks for ("type level slot").
constexpr const char* TRAINING_SAVE_CHILD_EXERCISE = "ZR_TEST_TRAINING_SAVE_EXERCISE";
} // namespace

// The gymnasium's exercise placed by the keys, the screen closed and the day saved: another process of the game
// loading that save finds the exercise in the same slot of the gymnasium, its type and level kept, and the
// gymnasium's screen opened there shows its cube on that slot with the exercise's title.
TEST_F(TrainingBuildingScreenTest, AGymnasiumExerciseSavedWithTheDayStandsInItsSlotInAnotherProcessLoadingTheSave)
{
    const char* wanted = ZrPlatformGetEnvironment(TRAINING_SAVE_CHILD_EXERCISE);
    if (ZrTestParentData() && wanted) {
        // The other process: the parent's saves copied into this one's data folder, then loaded.
        ASSERT_TRUE(ZrTestCopyParentData(Data()));
        u32 type = 0, exerciseLevel = 0, slot = 0;
        ASSERT_EQ(std::sscanf(wanted, "%u %u %u", &type, &exerciseLevel, &slot), 3);
        ASSERT_NO_FATAL_FAILURE(LoadLanguage());
        ASSERT_NO_FATAL_FAILURE(LoadGrounds(0));
        const ZrTrainingExercise* again = m_pExercises->GetTrainingExerciseInSlotLocation(GYM, u8(slot));
        ASSERT_TRUE(again) << "the saved exercise in slot " << slot << ": " << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_EQ(again->GetExerciseType(), type);
        EXPECT_EQ(again->GetExerciseLevel(), exerciseLevel);
        ASSERT_NO_FATAL_FAILURE(OpenGym());
        ZrTrainingExerciseCube* cube = m_kGym->GetSlotCube(u8(slot - 1));
        ASSERT_TRUE(cube && cube->GetModel() && cube->GetMovie());
        EXPECT_TRUE(cube->GetModel()->Prop_GetVisible()) << "its cube stands on the slot";
        auto* title = ZrRttiKindCast<ZrGuiLabel>(cube->GetMovie()->FindChildByName(ZrString8("Title"), true));
        ASSERT_TRUE(title);
        const ZrTrainingGuiExercise* definition = m_kGym->FindExerciseDefinition(*again);
        ASSERT_TRUE(definition);
        EXPECT_FALSE(title->GetText().IsEmpty());
        EXPECT_EQ(ZrNarrow(title->GetText()), ZrNarrow(definition->m_strName)) << "the cube shows its title";
        return;
    }
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
    const u8 focused = m_kGym->GetFocusedSlot();
    ASSERT_NE(focused, Screen::NO_SLOT);
    Screen::SlotKeys keys;
    keys.m_bForceCloseMenu = true;
    keys.m_bSelect = true;
    m_kGym->HandleSlotKeys(false, keys);
    const u8 slot = u8(focused + 1);
    const ZrTrainingExercise* placed = m_pExercises->GetTrainingExerciseInSlotLocation(GYM, slot);
    ASSERT_TRUE(placed) << ZrTestLogText(ZrLogger::ERROR);
    const std::string exercise = std::to_string(placed->GetExerciseType()) + " " +
                                 std::to_string(placed->GetExerciseLevel()) + " " + std::to_string(slot);
    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    m_kGym = nullptr;
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(0, m_kScreen.Get()));
    ASSERT_TRUE(std::filesystem::exists(Saves())) << "the save in the data folder";

    EXPECT_TRUE(ZrTestRunInOtherProcess(Data(), Work() / "other-process.txt",
                                        {std::string(TRAINING_SAVE_CHILD_EXERCISE) + "=" + exercise}));
}

// The main pitch's screen on the grounds' sectors: a cube stands on each placed exercise (one for all the sectors it
// covers), the pointer over a sector where the chosen exercise fits shows the area selection there in the choosing
// colour and its click places the exercise at the fitted anchor with its cube; closing takes the cubes and the
// selection out of the level.
TEST_F(TrainingBuildingScreenTest, TheMainPitchHighlightsWhereTheExerciseFitsPlacesByThePointerAndStandsItsCube)
{
    constexpr u32 PITCH = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrLevel* level = m_kScreen->GetLevel();
    ZrTrainingExerciseManager* exercises = m_pExercises;
    ZrRefPtr<ZrGuiInterfaceTraining> pitch;
    ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(PITCH, pitch));
    EXPECT_EQ(pitch->GetExerciseManager(), exercises);
    const ZrTrainingExerciseManager::CategoryRecord* grid = exercises->GetCategoryRecord(PITCH);
    ASSERT_TRUE(grid && grid->m_uRows > 0);
    ASSERT_EQ(pitch->GetSlotCount(), u8(grid->m_uRows * grid->m_uColumns));
    ASSERT_FALSE(pitch->GetCategories().empty());
    // One cube per placed exercise, in the level.
    std::vector<const ZrTrainingExercise*> placed;
    for (u8 slot = 1; slot <= pitch->GetSlotCount(); ++slot)
        if (const ZrTrainingExercise* held = exercises->GetTrainingExerciseInSlotLocation(PITCH, slot))
            if (std::find(placed.begin(), placed.end(), held) == placed.end())
                placed.push_back(held);
    EXPECT_EQ(pitch->GetCubeCount(), u32(placed.size()));
    for (u8 slot = 0; slot < pitch->GetSlotCount(); ++slot)
        if (ZrTrainingExerciseCube* cube = pitch->GetSlotCube(slot)) {
            ASSERT_TRUE(cube->GetModel()) << ZrTestLogText(ZrLogger::ERROR);
            EXPECT_TRUE(level->IsAttached(cube->GetModel()));
        }

    // The first category offering an exercise, its first row chosen.
    for (i32 k = 0; pitch->GetMode() != Screen::TRAINING_MODE_PLACE && k < i32(pitch->GetCategories().size()); ++k) {
        ASSERT_TRUE(pitch->OpenCategory(k));
        if (pitch->GetMode() != Screen::TRAINING_MODE_PLACE && !pitch->GetRows().empty())
            pitch->SelectExercise(0);
    }
    ASSERT_EQ(pitch->GetMode(), Screen::TRAINING_MODE_PLACE);
    const ZrTrainingGuiExercise* chosen = pitch->GetChosenExercise();
    ASSERT_TRUE(chosen);
    // A sector where it fits, its anchor and the ground at the sector's centre.
    u8 wanted = Screen::NO_SLOT;
    u8 anchor = Screen::NO_SLOT;
    for (u8 slot = 0; slot < pitch->GetSlotCount() && wanted == Screen::NO_SLOT; ++slot) {
        u8 fitted = slot;
        if (pitch->FitExerciseAtSlot(*chosen, &fitted) && fitted == slot && slot != pitch->GetHighlightedSlot())
            wanted = anchor = slot;
    }
    ASSERT_NE(wanted, Screen::NO_SLOT) << "the chosen exercise fits somewhere else than the first highlight";
    const ZrVec3 ground = exercises->GetSlotRecord(PITCH, u8(wanted + 1))->m_kTransform.m_vTranslation;
    ASSERT_EQ(pitch->PickSlotAt(ground), wanted) << "the ray from the camera picks its sector";
    ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED).Fire(959, nullptr, ground);
    EXPECT_EQ(pitch->GetHighlightedSlot(), anchor);
    ZrTrainingSectorHighlighter* highlighter = pitch->GetHighlighter();
    ASSERT_TRUE(highlighter);
    EXPECT_EQ(highlighter->GetShownKind(), u32(ZrTrainingSectorHighlighter::KIND_FIT));
    ZrRefPtr<ZrModel> shown(highlighter->GetShownModel());
    ASSERT_TRUE(shown) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_TRUE(level->IsAttached(shown.Get()));
    EXPECT_TRUE(shown->Prop_GetVisible());
    ExpectNear(shown->Prop_GetTranslation(),
               ZrVec3(ground.m_fX, ground.m_fY, ground.m_fZ + g_fTrainingExerciseGuiZOffset), "the selection's place");
    const std::vector<ZrMesh*> meshes = shown->GetMeshes();
    ASSERT_FALSE(meshes.empty());
    ASSERT_TRUE(meshes[0]->GetMaterial());
    EXPECT_FLOAT_EQ(meshes[0]->GetMaterial()->GetEmittanceColor().GetG(), g_kColourTrainingSelect.GetG());

    // The click places it there with its cube.
    const u32 before = exercises->GetExerciseCount();
    ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED).Fire(959, nullptr, ground);
    ZrTrainingExercise* made = exercises->GetTrainingExerciseInSlotLocation(PITCH, u8(anchor + 1));
    ASSERT_TRUE(made) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(made->GetExerciseType(), chosen->m_uType);
    EXPECT_LE(exercises->GetExerciseCount(), before + 1);
    ZrTrainingExerciseCube* cube = pitch->GetSlotCube(anchor);
    ASSERT_TRUE(cube && cube->GetModel());
    ZrRefPtr<ZrModel> cubeModel(cube->GetModel());
    EXPECT_TRUE(level->IsAttached(cubeModel.Get()));
    EXPECT_TRUE(cubeModel->Prop_GetVisible());

    // The tips hide while the pitch's screen is open.
    auto* tips = ZrGuiTrainingTips::DynamicCast(m_pGui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_TRAINING_TIPS));
    ASSERT_TRUE(tips);
    Step();
    EXPECT_FALSE(tips->AreTipsVisible());

    // Closing lets the cubes and the selection go; the exercise stays.
    ZrGuiManager::Get()->CloseInterface(pitch.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(pitch.Get()));
    EXPECT_FALSE(level->IsAttached(cubeModel.Get()));
    EXPECT_FALSE(level->IsAttached(shown.Get()));
    EXPECT_EQ(pitch->GetCubeCount(), 0u);
    EXPECT_EQ(exercises->GetTrainingExerciseInSlotLocation(PITCH, u8(anchor + 1)), made);

    // Closed, the tips show again: its tip stands over its first slot with its name.
    EXPECT_TRUE(tips->AreTipsVisible());
    ASSERT_TRUE(level->GetActivityByName(ZrString8("GuiTipsActivity")));
    const ZrGuiTrainingTips::TipRecord* tip = tips->FindTip(made);
    ASSERT_TRUE(tip && tip->m_kMovie) << ZrTestLogText(ZrLogger::ERROR);
    ZrGuiMovie* movie = tip->m_kMovie.Get();
    const auto widget = [&movie](const std::string& name) {
        return ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(name.c_str()), true));
    };
    ASSERT_TRUE(widget("StatusIconButton"));
    EXPECT_EQ(TipStatusText(movie),
              ZrNarrow(chosen->m_strShortName.IsEmpty() ? chosen->m_strName : chosen->m_strShortName).CStr());
    // The counters shown, by their frames.
    // The counters shown, by their frames, over every layout's names ("#" the element number).
    std::vector<std::string> names = {"BigCounter"};
    for (u32 i = 1; i <= 24; ++i)
        names.push_back("Counter" + std::to_string(i));
    for (const char* pattern : {"NineCounter#", "ElevenCounter#", "Counter#NineDef", "Counter#ElevenDef",
                                "Counter#NineAtk", "Counter#ElevenAtk", "Counter#NineGoal", "Counter#ElevenGoal",
                                "CounterNine#_attack", "CounterEleven#_attack", "CounterNine#_take",
                                "CounterEleven#_take", "CounterNine#_defend", "CounterEleven#_defend"})
        for (u32 i = 1; i <= 11; ++i) {
            std::string name = pattern;
            name.replace(name.find('#'), 1, std::to_string(i));
            names.push_back(name);
        }
    for (const char* suffix : {"Def", "Atk", "Goal", "_attack", "_take", "_defend"})
        names.push_back(std::string("BigCounterNine") + suffix);
    const auto counted = [&](u32 frame) {
        u32 n = 0;
        for (const std::string& name : names) {
            auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(widget(name));
            n += icon && icon->IsVisible() && icon->GetCurrentIcon() == i32(frame) ? 1u : 0u;
        }
        return n;
    };
    ASSERT_FALSE(made->GetRoles().empty()) << "its scene's hot spots give its roles";

    // An attack and defence drill in its place: its tip's 2 x 3 layout counts its attackers, defenders and keeper,
    // red while they are missing; a squad player assigned as an attacker turns one counter to assigned.
    exercises->DeleteExercise(*made);
    ZrTrainingExercise* drill = exercises->AddExercise(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_ATTACK_AND_DEFENCE,
                                                       ZrTrainingExercisesDataTypes::EXERCISE_LEVEL_LIGHT, PITCH,
                                                       u8(anchor + 1));
    ASSERT_TRUE(drill) << ZrTestLogText(ZrLogger::ERROR);
    for (u32 i = 0; i < 3; ++i)
        Step();
    // The deleted exercise's tip went: every tip's exercise is one the manager holds.
    for (const ZrGuiTrainingTips::TipRecord& each : tips->GetTips())
        EXPECT_EQ(exercises->FindExercise(each.m_kExercise->GetTrainingExerciseId()), each.m_kExercise.Get());
    tip = tips->FindTip(drill);
    ASSERT_TRUE(tip && tip->m_kMovie) << ZrTestLogText(ZrLogger::ERROR);
    movie = tip->m_kMovie.Get();
    EXPECT_GE(counted(g_uGuiMiTrainingCounterRed), 1u) << "nobody is there yet";
    EXPECT_EQ(counted(g_uGuiMiTrainingCounterSelected), 0u);
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(squad && squad->GetNumPlayers() > 0);
    ZrPlayerBaseEntity* player = squad->GetPlayerAt(0);
    exercises->AssignPlayerToTrainingExercise(player, drill->GetTrainingExerciseId(), ZrLabel8("Attack"));
    EXPECT_EQ(ZrTrainingExerciseManager::CountPlayersInRole(*drill, ZrLabel8("Attack")), 1u) << "his PlayerTrainings row";
    for (u32 i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(counted(g_uGuiMiTrainingCounterSelected), 1u) << ZrTestLogText(ZrLogger::ERROR);
}

// On a new career's grounds the medium button of a light passing drill's tip changes the drill's level through the
// exercise manager: the slot holds it at the medium level, its row reads medium, and the pitch's screen opened
// again shows its cube's intensity bar at the medium level's share; a locked intensity refuses with the refusal
// sound.
TEST_F(TrainingBuildingScreenTest, TheMediumButtonOfALightDrillsTipMakesItMediumInItsRowAndOnItsCube)
{
    using Types = ZrTrainingExercisesDataTypes;
    constexpr u32 PITCH = Types::LOCATION_CATEGORY_MAIN_PITCH;
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    auto* tips = ZrGuiTrainingTips::DynamicCast(m_pGui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_TRAINING_TIPS));
    ASSERT_TRUE(tips);
    u8 slot = 0;
    for (u8 s = 1; !slot && m_pExercises->GetSlotRecord(PITCH, s); ++s)
        if (!m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, s))
            slot = s;
    ASSERT_NE(slot, 0u) << "a free sector";
    ZrTrainingExercise* light =
        m_pExercises->AddExercise(Types::EXERCISE_TYPE_PASSING, Types::EXERCISE_LEVEL_LIGHT, PITCH, slot);
    ASSERT_TRUE(light) << ZrTestLogText(ZrLogger::ERROR);
    for (u32 i = 0; i < 3; ++i)
        Step();
    ASSERT_TRUE(tips->FindTip(light));
    // Locked, the level stays and the refusal sounds.
    ZrTrainingExerciseDefinition::TypeDefinition* passing =
        m_pExercises->GetDefinition(PITCH)->GetTypeDefinition(Types::EXERCISE_TYPE_PASSING);
    ASSERT_TRUE(passing);
    const ZrGuiTrainingTips::TipRecord* tip = tips->FindTip(light);
    ZrGuiWidget* button = ZrRttiKindCast<ZrGuiWidget>(tip->m_kMovie->FindChildByName(ZrString8("Intensity2Button"), true));
    ASSERT_TRUE(button);
    ZrFlashValue zero;
    zero.SetNumber(0.0f);
    passing->m_bIntensityLocked = true;
    button->OnEvent(ZrGuiCheckBox::EVENT_CLICK, &zero, 1);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(tips->GetLastSound(), i32(ZrGuiTrainingTips::SOUND_DISABLED));
    EXPECT_EQ(m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, slot), light);
    passing->m_bIntensityLocked = false;

    button->OnEvent(ZrGuiCheckBox::EVENT_CLICK, &zero, 1);
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    ZrTrainingExercise* medium = m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, slot);
    ASSERT_TRUE(medium) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(medium->GetExerciseLevel(), u32(Types::EXERCISE_LEVEL_MEDIUM));
    EXPECT_EQ(m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, slot), medium);
    const ZrDbRowRef row = ZrTrainingExerciseManager::ExerciseRowOfId(medium->GetTrainingExerciseId());
    ASSERT_NE(row.m_uRecord, 0u);
    EXPECT_EQ(ZrTrainingExercisesDataTable::GetExerciseLevel(row.m_uRecord), i8(Types::EXERCISE_LEVEL_MEDIUM))
        << "its row reads medium";
    for (u32 i = 0; i < 3; ++i)
        Step();
    EXPECT_TRUE(tips->FindTip(medium)) << "its tip follows it";

    ZrRefPtr<ZrGuiInterfaceTraining> pitch;
    ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(PITCH, pitch));
    ZrTrainingExerciseCube* cube = pitch->GetSlotCube(u8(slot - 1));
    ASSERT_TRUE(cube && cube->GetMovie());
    auto* bar = ZrRttiKindCast<ZrGuiStatusIndicator>(cube->GetMovie()->FindChildByName(ZrString8("IntensityBar"), true));
    ASSERT_TRUE(bar);
    const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
    ASSERT_TRUE(data);
    const auto share = [&](u32 level) {
        return bar->ValueForFraction(ZrGuiExerciseDefinitions::IntensityFraction(
            level, data->GetIntensity(level, Types::EXERCISE_TYPE_PASSING)));
    };
    ASSERT_NE(share(Types::EXERCISE_LEVEL_MEDIUM), share(Types::EXERCISE_LEVEL_LIGHT));
    EXPECT_EQ(bar->GetValue(), share(Types::EXERCISE_LEVEL_MEDIUM)) << "its cube at the medium level";
    ZrGuiManager::Get()->CloseInterface(pitch.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
}

// The main pitch's screen hangs its category menu (with the page buttons and tabs) and its exercise list at
// "BigPitchActivityPanel" and flies the camera to "BigPitchActivityCamera"; a category button's click opens the
// category, the super trainings' page button selects the first tab and turns to its page, the normal trainings'
// button turns back, and closing flies the camera back.
TEST_F(TrainingBuildingScreenTest, TheMainPitchHangsItsMenusAtItsPanelFliesThereAndItsTabsTurnThePages)
{
    constexpr u32 PITCH = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrRefPtr<ZrGuiInterfaceTraining> pitch;
    ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(PITCH, pitch));
    EXPECT_STREQ(ZrNarrow(ZrString16(pitch->GetMenuMoviePath())).CStr(),
                 "Flash\\Gui\\3DTrainingMenu\\SuperTrainingMainMenu42.xml");
    ASSERT_TRUE(pitch->GetMenuMovie() && pitch->GetListMovie()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_TRUE(pitch->IsCategoryMenuShown());
    EXPECT_TRUE(pitch->GetMenuMovie()->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(pitch->GetListMovie()->GetFlashMovie()->IsVisible());

    // The flight to the pitch's camera point, both menus at the pitch's panel volume.
    ZrGuiCameraController* flight = nullptr;
    ASSERT_NO_FATAL_FAILURE(ExpectFlownToItsPanel(*pitch, "BigPitchActivityCamera", "BigPitchActivityPanel", flight));
    const u32 moves = flight->GetMoveCount();

    // The normal page's buttons carry the page-0 categories; the first button's click opens its category.
    ZrGuiMovie* menu = pitch->GetMenuMovie();
    const auto find = [menu](const char* name) { return menu->FindChildByName(ZrString8(name), true); };
    const std::vector<Screen::ButtonState> normal = pitch->FillCategoryButtons(0, pitch->GetButtonCount());
    ASSERT_FALSE(normal.empty());
    ASSERT_GE(normal[0].m_iCategory, 0) << "the main pitch has normal categories";
    auto* first = ZrRttiKindCast<ZrGuiButton>(find("Button01"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->IsVisible(), normal[0].m_bButtonShown);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    first->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(pitch->GetOpenCategory(), normal[0].m_iCategory);
    EXPECT_TRUE(pitch->GetMode() == Screen::TRAINING_MODE_PLACE || !pitch->IsCategoryMenuShown());
    if (!pitch->IsCategoryMenuShown()) {
        EXPECT_TRUE(pitch->GetListMovie()->GetFlashMovie()->IsVisible()) << "the list shows";
        pitch->BackToCategories();
    }

    // The super trainings' page button selects the first tab and turns to page 1; the locks of the first and fifth
    // buttons are hidden; the normal trainings' button turns back to page 0, browsing.
    auto* group = ZrRttiKindCast<ZrGuiButtonGroup>(find("ButtonGroup"));
    auto* super = ZrRttiKindCast<ZrGuiButton>(find("superTrainingsBtn"));
    auto* normalButton = ZrRttiKindCast<ZrGuiButton>(find("normalTrainingsBtn"));
    auto* tab1 = ZrRttiKindCast<ZrGuiRadioButton>(find("tabButton1"));
    auto* tab3 = ZrRttiKindCast<ZrGuiRadioButton>(find("tabButton3"));
    ASSERT_TRUE(group && super && normalButton && tab1 && tab3);
    EXPECT_EQ(group->GetChoiceHandlerCount(), 1u) << "the page group is bound";
    // The group's choice names its button by the button's id.
    ZrFlashValue chosen;
    chosen.SetNumber(f32(super->GetPrimaryGuiId()));
    group->OnEvent(ZrGuiButtonGroup::EVENT_CHOSEN, &chosen, 1);
    EXPECT_EQ(pitch->GetPage(), 1);
    EXPECT_TRUE(tab1->IsSelected());
    EXPECT_FALSE(ZrRttiKindCast<ZrGuiWidget>(find("LockPanel01"))->IsVisible());
    EXPECT_FALSE(ZrRttiKindCast<ZrGuiWidget>(find("LockPanel05"))->IsVisible());
    EXPECT_EQ(pitch->GetMode(), Screen::TRAINING_MODE_BROWSE);
    // The third tab's click turns to the tactical page.
    tab3->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    EXPECT_EQ(pitch->GetPage(), 3);
    chosen.SetNumber(f32(normalButton->GetPrimaryGuiId()));
    group->OnEvent(ZrGuiButtonGroup::EVENT_CHOSEN, &chosen, 1);
    EXPECT_EQ(pitch->GetPage(), 0);
    EXPECT_EQ(first->IsVisible(), normal[0].m_bButtonShown) << "page 0's buttons again";

    // Closing flies back and lets the tabs go.
    ZrGuiManager::Get()->CloseInterface(pitch.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(pitch.Get()));
    EXPECT_TRUE(flight->IsMovingBack() || flight->GetMoveCount() > moves) << "the camera flies back";
    EXPECT_EQ(group->GetChoiceHandlerCount(), 0u);
}

// Each open-air location's screen hangs both its menus at its own panel volume and flies the camera to its own camera
// point; only the main pitch's menu carries the page buttons.
TEST_F(TrainingBuildingScreenTest, EachOpenAirScreenHangsItsMenusAtItsPanelAndFliesToItsCameraPoint)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    const struct
    {
        u32 m_uLocation;
        const char* m_pPanel;
        const char* m_pCamera;
        bool m_bPages;
    } rows[] = {
        {ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH, "SmallPitchActivityPanel",
         "SmallPitchActivityCamera", false},
        {ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GOALKEEPER_PITCH, "GoalPitchActivityPanel",
         "GoalPitchActivityCamera", false},
        {ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_RUNNING_TRACK, "RunningTrackActivityPanel",
         "RunningTrackActivityCamera", false},
        {ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH, "BigPitchActivityPanel", "BigPitchActivityCamera",
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pPanel);
        ZrRefPtr<ZrGuiInterfaceTraining> screen;
        ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(row.m_uLocation, screen));
        ASSERT_TRUE(screen->GetMenuMovie() && screen->GetListMovie()) << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_EQ(screen->GetMenuMovie()->FindChildByName(ZrString8("ButtonGroup"), true) != nullptr, row.m_bPages);
        ZrGuiCameraController* flight = nullptr;
        ASSERT_NO_FATAL_FAILURE(ExpectFlownToItsPanel(*screen, row.m_pCamera, row.m_pPanel, flight));
        ZrGuiManager::Get()->CloseInterface(screen.Get());
        for (u32 i = 0; i < 5; ++i)
            Step();
        EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(screen.Get()));
    }
}

// Each open-air screen lays its sectors movie on its panel at the location's sectors anchor, hidden, keeps it hidden
// once the screen shows, and lets it go, panel and all, when it closes.
TEST_F(TrainingBuildingScreenTest, EachOpenAirScreenLaysItsSectorsMovieHiddenAtItsAnchorAndLetsItGoOnClosing)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    using Types = ZrTrainingExercisesDataTypes;
    const struct
    {
        u32 m_uLocation;
        const char* m_pMovie;
        const char* m_pAnchor;
    } rows[] = {
        {Types::LOCATION_CATEGORY_MAIN_PITCH, "ZrGuiPitchTraining", "BigPitch_Sectors"},
        {Types::LOCATION_CATEGORY_SMALL_PITCH, "GuiSmallPitchTrainingSectors", "SmallPitch_Sectors"},
        {Types::LOCATION_CATEGORY_GOALKEEPER_PITCH, "ZrGuiGoalkeepingPitchExerciseSectors", "GoalPitch_Sectors"},
        {Types::LOCATION_CATEGORY_RUNNING_TRACK, "RunningTrackSector", "RunningTrack_Sectors"},
    };
    ZrLevel* level = m_kScreen->GetLevel();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.m_pMovie);
        const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        ZrRefPtr<ZrGuiInterfaceTraining> screen;
        ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(row.m_uLocation, screen));
        // (The fixture loads no texts: their keys' lines stand beside.)
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "document"), 0u);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::ERROR, mark, "gui file"), 0u);
        EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, mark, "sectors"), 0u);
        ZrGuiMovie* movie = screen->GetSectorsMovie();
        ASSERT_TRUE(movie) << ZrTestLogText(ZrLogger::ERROR);
        EXPECT_EQ(movie->GetName(), ZrString8(row.m_pMovie));
        ZrSceneObject* anchor = level->FindEntityByName(ZrString8(row.m_pAnchor));
        ASSERT_TRUE(anchor);
        ZrSceneObject* panel = screen->GetSectorsPanel();
        ASSERT_TRUE(panel);
        EXPECT_TRUE(level->IsAttached(panel));
        ExpectNear(panel->Prop_GetTranslation(), anchor->Prop_GetTranslation(), "the panel's place");
        // Lying on the grass: the movie's face looks up.
        const ZrMat3 lie = panel->Prop_GetRotation();
        ExpectNear(ZrVec3(lie[1], lie[4], lie[7]), ZrVec3(0.0f, 0.0f, -1.0f), "the panel's normal");
        // Hidden at the completion's show and at the next steps' shows.
        for (u32 i = 0; i < 3; ++i) {
            ASSERT_TRUE(movie->GetFlashMovie());
            EXPECT_FALSE(movie->GetFlashMovie()->IsVisible()) << i;
            EXPECT_FALSE(panel->Prop_GetVisible()) << i;
            Step();
        }
        EXPECT_TRUE(screen->GetMenuMovie()->GetFlashMovie()->IsVisible()) << "the menus show";
        ZrGuiManager::Get()->CloseInterface(screen.Get());
        for (u32 i = 0; i < 5; ++i)
            Step();
        EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(screen.Get()));
        EXPECT_EQ(screen->GetSectorsMovie(), nullptr);
        EXPECT_FALSE(level->IsAttached(panel));
    }
}

// A sectors movie that cannot be read says so in one line; the screen opens with its menus and no sectors movie.
TEST_F(TrainingBuildingScreenTest, AnOpenAirScreenWhoseSectorsMovieIsMissingSaysSoOnceAndStillOpens)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrRefPtr<ZrGuiInterfaceTraining> screen(
        new ZrGuiInterfaceTraining(ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_SMALL_PITCH));
    screen->SetLevel(m_kScreen->GetLevel());
    screen->SetSectorsMoviePath(ZrString16(u"Flash\\Gui\\SmallPitchTraining\\NoSuchSectors.xml"));
    const u32 mark = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    screen->SetCameraController(m_pGui->GetCameraController());
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(screen.Get()));
    for (u32 i = 0; i < 20 && screen->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(screen->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    const std::string logged = ZrTestLogTextAfter(ZrLogger::ERROR, mark);
    // (The fixture loads no texts: their keys' lines stand beside.)
    EXPECT_EQ(ZrTestCountIn(logged, "\n") - ZrTestCountIn(logged, "No language setting"), 1u) << logged;
    EXPECT_EQ(ZrTestCountIn(logged, "NoSuchSectors"), 1u) << logged;
    EXPECT_EQ(screen->GetSectorsMovie(), nullptr);
    EXPECT_EQ(screen->GetSectorsPanel(), nullptr);
    EXPECT_EQ(screen->GetItemCount(), 2u) << "the menus alone";
    ASSERT_TRUE(screen->GetMenuMovie());
    EXPECT_TRUE(screen->GetMenuMovie()->GetFlashMovie()->IsVisible());
    ZrGuiManager::Get()->CloseInterface(screen.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(screen.Get()));
}

// The grounds that go while the gymnasium's screen is open take their objects with them: the screen lets go of its
// cubes, its sectors and the level's exercise manager, and its close afterwards touches none of them.
// The gymnasium is a building of the grounds: its screen, once complete, asks the buildings' context to open it under
// the screens' own source and, closing, withdraws that request, so the building closes again and no request of the
// screen's stays behind. A pitch names no building: its screen leaves every building as it was.
TEST_F(TrainingBuildingScreenTest, TheGymnasiumsScreenKeepsItsBuildingOpenWhileUpAndClosesItAfter)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrLevel* level = m_kScreen->GetLevel();
    ZrBuildingEntity* building = ZrBuildingEntity::FindInLevel(level, ZrString8("Gymnasium"));
    ASSERT_TRUE(building && building->GetBuildingModel());
    EXPECT_TRUE(ZrTagList::HasTag(building->GetTags(), ZrLabel8("Interactable")));
    ZrBuildingsContextComponent* context = ZrBuildingsContextComponent::FindInLevel(level);
    ASSERT_TRUE(context);
    const u32 source = ZrLabel8("Interface").m_uValue;
    const auto state = [&] {
        for (u32 i = 0; i < 3; ++i)
            building->GetBuildingModel()->StepState();
        return building->GetOpenState();
    };
    EXPECT_EQ(state(), u32(ZrBuildingEntity::OPEN_STATE_CLOSED));

    ASSERT_NO_FATAL_FAILURE(OpenGym());
    EXPECT_TRUE(m_kGym->HasRequestedBuilding());
    EXPECT_EQ(m_kGym->FindBuilding(), building);
    Step();
    EXPECT_TRUE(context->HasOpenRequest(building, source));
    EXPECT_EQ(state(), u32(ZrBuildingEntity::OPEN_STATE_OPEN));

    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(m_kGym->HasRequestedBuilding());
    EXPECT_FALSE(context->HasOpenRequest(building, source));
    EXPECT_FALSE(context->HasCloseRequest(building, source)) << "the close withdrew the open and stands on its own";
    EXPECT_EQ(state(), u32(ZrBuildingEntity::OPEN_STATE_CLOSED));

    // Another source opens it while the screen comes and goes: the screen's close leaves that open alone.
    ZrEventMessage other(&g_kEventGameOpenBuildingRequest, building);
    other.SetParameter(ZrLabel8("Elsewhere").m_uValue);
    ASSERT_TRUE(ZrEventsManager::Instance()->PostMessage(other));
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(context->HasOpenRequest(building, ZrLabel8("Elsewhere").m_uValue));
    EXPECT_EQ(state(), u32(ZrBuildingEntity::OPEN_STATE_OPEN));

    // The main pitch's screen asks for its "BigPitch", which the grounds have as no building.
    ZrRefPtr<ZrGuiInterfaceTraining> pitch;
    ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH, pitch));
    EXPECT_STREQ(pitch->GetBuildingName().CStr(), "BigPitch");
    EXPECT_EQ(pitch->FindBuilding(), nullptr);
    ZrGuiManager::Get()->CloseInterface(pitch.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(state(), u32(ZrBuildingEntity::OPEN_STATE_OPEN)) << "the gymnasium untouched";
}

// The lockers room, the physiotherapist's office and the psychology clinic are buildings too: each room's screen
// keeps its own open while it is up, closes it after, and leaves the other rooms shut.
TEST_F(TrainingBuildingScreenTest, EachTrainingRoomsScreenKeepsItsOwnBuildingOpenWhileUp)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrLevel* level = m_kScreen->GetLevel();
    using Types = ZrTrainingExercisesDataTypes;
    const struct
    {
        u32 m_uLocation;
        const char* m_pBuilding;
    } rooms[] = {{Types::LOCATION_CATEGORY_LOCKER_ROOM, "LockerRoom"},
                 {Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE, "PhysiotherapistOffice"},
                 {Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC, "PsychologyClinic"}};
    const auto state = [](ZrBuildingEntity* building) {
        for (u32 i = 0; i < 3; ++i)
            building->GetBuildingModel()->StepState();
        return building->GetOpenState();
    };
    for (const auto& room : rooms) {
        ZrBuildingEntity* building = ZrBuildingEntity::FindInLevel(level, ZrString8(room.m_pBuilding));
        ASSERT_TRUE(building && building->GetBuildingModel()) << room.m_pBuilding;
        EXPECT_TRUE(ZrTagList::HasTag(building->GetTags(), ZrLabel8("Interactable"))) << room.m_pBuilding;
        EXPECT_EQ(state(building), u32(ZrBuildingEntity::OPEN_STATE_CLOSED)) << room.m_pBuilding;
    }
    for (const auto& room : rooms) {
        ZrBuildingEntity* building = ZrBuildingEntity::FindInLevel(level, ZrString8(room.m_pBuilding));
        ZrRefPtr<ZrGuiInterfaceTrainingBase> screen;
        ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(room.m_uLocation, screen));
        EXPECT_STREQ(screen->GetBuildingName().CStr(), room.m_pBuilding);
        EXPECT_EQ(screen->FindBuilding(), building) << room.m_pBuilding;
        Step();
        EXPECT_EQ(state(building), u32(ZrBuildingEntity::OPEN_STATE_OPEN)) << room.m_pBuilding;
        for (const auto& other : rooms)
            if (other.m_pBuilding != room.m_pBuilding) {
                EXPECT_EQ(state(ZrBuildingEntity::FindInLevel(level, ZrString8(other.m_pBuilding))),
                          u32(ZrBuildingEntity::OPEN_STATE_CLOSED))
                    << other.m_pBuilding << " while " << room.m_pBuilding << " is up";
            }
        ZrGuiManager::Get()->CloseInterface(screen.Get());
        for (u32 i = 0; i < 5; ++i)
            Step();
        EXPECT_FALSE(screen->HasRequestedBuilding()) << room.m_pBuilding;
        EXPECT_EQ(state(building), u32(ZrBuildingEntity::OPEN_STATE_CLOSED)) << room.m_pBuilding;
    }
}

TEST_F(TrainingBuildingScreenTest, TheGroundsGoingWhileTheGymnasiumIsOpenLeaveItNothingOfTheirsToClose)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    ASSERT_TRUE(m_kGym->GetSlotCube(0));
    ASSERT_TRUE(m_kGym->GetExerciseManager());
    ASSERT_TRUE(ZrGuiManager::Get()->IsOpen(m_kGym.Get()));
    ASSERT_TRUE(m_kScreen->BeginUnload(true));
    m_kScreen = nullptr;
    ZrEventsManager::Instance()->DispatchQueuedMessages();
    EXPECT_EQ(m_kGym->GetLevel(), nullptr);
    EXPECT_EQ(m_kGym->GetSlotCube(0), nullptr);
    EXPECT_EQ(m_kGym->GetSlotSelection(0), nullptr);
    EXPECT_EQ(m_kGym->GetExerciseManager(), nullptr);
    if (ZrGuiManager::Get()->IsOpen(m_kGym.Get()))
        ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    ZrGuiManager::Get()->UpdateStep(0.04f);
    m_kGym->Detach();
    EXPECT_EQ(m_kGym->GetSlotCube(0), nullptr);
}

// The gymnasium's category menu: its title is the building training's (the physiotherapist's office shows the
// clinic's), each offered category's button carries the category's name, its icon frame and its tooltip (the one
// offered exercise's description, else the category's hint text), a button no category takes is disabled; a click of
// either erase box enters erase mode and checks both, the next leaves it, unchecks them and shows them up. With the
// pad the boxes take no click and the menu's window is moved down (method 260 with 2) from the first focus.
TEST_F(TrainingBuildingScreenTest, TheMenusButtonsCarryTheirCategoriesNamesIconsAndTooltipsAndTheEraseBoxesFollowTheMode)
{
    ASSERT_NO_FATAL_FAILURE(LoadLanguage());
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    ZrGuiMovie* menu = m_kGym->GetMenuMovie();
    ASSERT_TRUE(menu);
    auto* window = ZrRttiKindCast<ZrGuiWindow>(menu->FindChildByName(ZrString8("MainWindow"), true));
    ASSERT_TRUE(window && window->GetTitleLabel());
    EXPECT_EQ(window->GetTitleLabel()->GetTextKey(), ZrString8("ZR_GUI_TEXT_BUILDING_TRAINING"));
    const std::vector<Screen::ButtonState> states = m_kGym->FillCategoryButtons(0, m_kGym->GetButtonCount());
    u32 shown = 0;
    for (u32 n = 1; n <= states.size(); ++n) {
        const Screen::ButtonState& state = states[n - 1];
        SCOPED_TRACE(testing::Message() << "button " << n);
        char name[16];
        std::snprintf(name, sizeof(name), "Button%02u", n);
        auto* button = ZrRttiKindCast<ZrGuiIconButton>(menu->FindChildByName(ZrString8(name), true));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->IsDisabledFlag(), state.m_iCategory < 0);
        if (!state.m_bButtonShown)
            continue;
        ++shown;
        const ZrTrainingGuiCategory& category = m_kGym->GetCategories()[state.m_iCategory];
        ZrFlashValue caption;
        button->GetFlashProperty(ZrGuiButton::PROPERTY_CAPTION, caption);
        ASSERT_EQ(caption.GetType(), ZrFlashValue::TYPE_STRING);
        EXPECT_EQ(ZrNarrow(caption.GetString()), ZrNarrow(category.m_strName));
        EXPECT_FALSE(category.m_strName.IsEmpty());
        EXPECT_EQ(button->GetIconIndex(), category.m_uIcon);
        ZrString16 tooltip;
        ASSERT_TRUE(button->GetHintText(tooltip));
        const ZrTrainingGuiExercise* only = m_kGym->FindOnlyOfferedExercise(category);
        const ZrString16 hint = LocalizeText(ZrString16().FromString8(ZrString8("@") + category.m_strHint.CStr()));
        EXPECT_EQ(ZrNarrow(tooltip), ZrNarrow(only ? only->m_strDescription : hint));
        EXPECT_FALSE(tooltip.IsEmpty()) << "the category's hint has a text";
    }
    EXPECT_GE(shown, 1u);

    // The erase boxes of both movies follow the mode.
    ZrGuiCheckBox* boxes[2] = {ZrRttiKindCast<ZrGuiCheckBox>(menu->FindChildByName(ZrString8("Erase"), true)),
                               ZrRttiKindCast<ZrGuiCheckBox>(
                                   m_kGym->GetListMovie()->FindChildByName(ZrString8("Erase"), true))};
    ASSERT_TRUE(boxes[0] && boxes[1]);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    boxes[0]->OnEvent(ZrGuiCheckBox::EVENT_CLICK, &left, 1);
    EXPECT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_ERASE);
    EXPECT_TRUE(boxes[0]->IsChecked() && boxes[1]->IsChecked());
    boxes[1]->OnEvent(ZrGuiCheckBox::EVENT_CLICK, &left, 1);
    EXPECT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_BROWSE);
    for (ZrGuiCheckBox* box : boxes) {
        EXPECT_FALSE(box->IsChecked());
        ZrFlashValue frame;
        box->GetFlashProperty(ZrGuiCheckBox::PROPERTY_FRAME, frame);
        ASSERT_EQ(frame.GetType(), ZrFlashValue::TYPE_STRING);
        EXPECT_EQ(ZrNarrow(frame.GetString()), ZrString8("up"));
    }
    const auto focusName = [&](ZrGuiMovie* movie) {
        ZrFxMovieView* view = movie->GetFlashMovie()->GetBridgeMovie()->m_pkView;
        const i32 focus = view->GetFocusNode();
        return focus < 0 ? std::string() : view->GetNode(u32(focus)).m_strName;
    };
    const std::string mouseFocus = focusName(menu);
    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 3; ++i)
        Step();

    // The physiotherapist's office shows the clinic's title.
    m_pGui->OpenTrainingInterface(ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE);
    ZrRefPtr<ZrGuiInterfacePhysio> physio(ZrRttiKindCast<ZrGuiInterfacePhysio>(m_pGui->GetLastOpenedScreen()));
    ASSERT_TRUE(physio);
    for (u32 i = 0; i < 20 && physio->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(physio->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    auto* clinicWindow =
        ZrRttiKindCast<ZrGuiWindow>(physio->GetMenuMovie()->FindChildByName(ZrString8("MainWindow"), true));
    ASSERT_TRUE(clinicWindow && clinicWindow->GetTitleLabel());
    EXPECT_EQ(clinicWindow->GetTitleLabel()->GetTextKey(), ZrString8("ZR_GUI_TEXT_CLINIC_ACTIVITIES"));
    ZrGuiManager::Get()->CloseInterface(physio.Get());
    for (u32 i = 0; i < 3; ++i)
        Step();

    // With the pad.
    ZrString8 device = ZrSettings::GetString8Unsafe("ZR_ENGINE_INPUT_DEVICE");
    ASSERT_TRUE(ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_MASK, ZrConstString8("JOYPAD")));
    struct Restore
    {
        ZrString8 m_strDevice;
        ~Restore() { ZrSettings::SetStringValue("ZR_ENGINE_INPUT_DEVICE", ZrSettings::RIGHTS_MASK, m_strDevice); }
    } restore{device};
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    menu = m_kGym->GetMenuMovie();
    const std::string padFocus = focusName(menu);
    EXPECT_NE(padFocus, mouseFocus) << "moved from the first focus";
    EXPECT_EQ(padFocus.rfind("Button", 0), 0u) << padFocus << ": a category button below the close button";
    auto* padBox = ZrRttiKindCast<ZrGuiCheckBox>(menu->FindChildByName(ZrString8("Erase"), true));
    ASSERT_TRUE(padBox);
    padBox->OnEvent(ZrGuiCheckBox::EVENT_CLICK, &left, 1);
    EXPECT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_BROWSE) << "the pad's boxes take no click";
}

// The slots' sounds go through the audio manager, resolved by the interface sounds' root configurator: the highlight
// moved to the first free slot, the exercise placed, a refused slot and the exercise erased each play the one sound
// the shipped settings name ("SOUND_DISABLED" for the refusal), and nothing else plays.
TEST_F(TrainingBuildingScreenTest, TheGymnasiumsSlotsPlayTheSoundsTheSettingsNameThroughTheAudioManager)
{
    // The shipped names of the three settings, set as the grounds' settings file sets them.
    std::ifstream file(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Settings/Btv/Application/ClubGrounds.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string body = text.str();
    struct Named
    {
        const char* m_pKey;
        std::string m_strName;
        ZrString8 m_strBefore;
    } names[] = {{"ZR_GUI_ERASE_BOX", "", {}}, {"ZR_GUI_MOVE_BOX", "", {}}, {"ZR_GUI_PLACE_BOX", "", {}}};
    for (Named& named : names) {
        std::smatch match;
        ASSERT_TRUE(std::regex_search(body, match, std::regex(std::string("name=\"") + named.m_pKey +
                                                               "\" type=\"ascii\">([A-Z_]+)<")))
            << named.m_pKey;
        named.m_strName = match[1].str();
        named.m_strBefore = ZrString8(ZrSettings::GetString8Unsafe(named.m_pKey));
        ASSERT_TRUE(ZrSettings::SetStringValue(named.m_pKey, ZrSettings::RIGHTS_MASK,
                                                ZrConstString8(named.m_strName.c_str())));
    }
    ZrAudioTestClock clock;
    ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR, &clock));
    struct Restore
    {
        Named* m_pNames;
        ~Restore()
        {
            if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get())
                audio->SetPlayerConfigurator(nullptr);
            ZrStopAudioForTests();
            for (u32 i = 0; i < 3; ++i)
                ZrSettings::SetStringValue(m_pNames[i].m_pKey, ZrSettings::RIGHTS_MASK, m_pNames[i].m_strBefore);
        }
    } restore{names};
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrDesignerEventManager* audio = ZrDesignerEventManager::Get();
    ASSERT_TRUE(audio);
    ZrRefPtr<ZrObject> sounds = ZrGameApplication::LoadGuiSoundDocument();
    ASSERT_TRUE(sounds && ZrRttiClass::IsKindOf(sounds->GetRtti(),
                                                ZrDesignerEventComplexPlayerConfigurator::GetStaticRtti()));
    auto* root = static_cast<ZrDesignerEventComplexPlayerConfigurator*>(sounds.Get());
    audio->SetPlayerConfigurator(root);
    const std::vector<std::string> all = {names[0].m_strName, names[1].m_strName, names[2].m_strName,
                                          "SOUND_DISABLED"};
    for (const std::string& name : all)
        ASSERT_TRUE(root->GetPlayer(ZrConstString8(name.c_str()))) << name << " is an interface sound";
    // The names playing since the last look, each stopped after.
    const auto heard = [&]() {
        std::vector<std::string> playing;
        for (const std::string& name : all)
            if (ZrDesignerEventSimplePlayer* player = root->GetPlayer(ZrConstString8(name.c_str())))
                if (player->IsPlaying()) {
                    playing.push_back(name);
                    player->Stop();
                }
        return playing;
    };
    using Names = std::vector<std::string>;
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    EXPECT_EQ(heard(), Names{}) << "opening plays nothing";
    ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
    EXPECT_EQ(heard(), Names{names[1].m_strName}) << "the highlight moved to the first free slot";
    const u8 slot = m_kGym->GetHighlightedSlot();
    ASSERT_LT(slot, m_kGym->GetSlotCount());
    m_kGym->ActivateSlot(slot);
    ASSERT_TRUE(m_pExercises->GetTrainingExerciseInSlotLocation(GYM, u8(slot + 1)));
    EXPECT_EQ(heard(), Names{names[2].m_strName}) << "the exercise placed";
    m_kGym->ActivateSlot(Screen::NO_SLOT);
    EXPECT_EQ(heard(), Names{"SOUND_DISABLED"}) << "a refused slot";
    m_kGym->EnterEraseMode();
    EXPECT_EQ(heard(), Names{});
    m_kGym->ActivateSlot(slot);
    EXPECT_EQ(m_pExercises->GetTrainingExerciseInSlotLocation(GYM, u8(slot + 1)), nullptr);
    EXPECT_EQ(heard(), Names{names[0].m_strName}) << "the exercise erased";
    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 3; ++i)
        Step();
}

namespace
{
// The same road drawn on the OpenGL device offscreen at 1280 x 720.
class TrainingBuildingDrawnTest : public TrainingBuildingScreenTest
{
protected:
    bool Drawn() const override { return true; }
    // The language and the grounds loaded, their level rendering for the shots.
    void LoadRenderedGrounds(ZrLevel*& level)
    {
        ASSERT_NO_FATAL_FAILURE(LoadLanguage());
        ASSERT_NO_FATAL_FAILURE(LoadGrounds());
        level = m_kScreen->GetLevel();
        level->StartRendering();
    }
    // One step of the screen, the movies and the interfaces, then the renderer's frame.
    void Frame(bool display = true)
    {
        Step(true);
        ZrRendererManager::Get()->RenderFrame();
        if (display)
            ZrRendererManager::Get()->DisplayFrame();
    }
    EnPixelData* Shoot(const char* name)
    {
        return m_pFrame->Shoot(name, [this](bool display) { Frame(display); });
    }
    // The grounds loaded and drawn, the gymnasium's screen opened and its flight ended at the panel camera, which
    // then looks at its anchor (the paused logic leaves the camera's world to the test).
    void FlyToTheGymnasiumsPanel(ZrCamera*& camera)
    {
        camera = nullptr;
        ASSERT_NO_FATAL_FAILURE(LoadLanguage());
        ASSERT_NO_FATAL_FAILURE(LoadGrounds());
        m_kScreen->GetLevel()->StartRendering();
        ASSERT_NO_FATAL_FAILURE(OpenGym());
        ASSERT_NO_FATAL_FAILURE(EndTheFlight("GymnasiumPanelCamera", camera));
    }
    // The open screen's flight drawn to its end at the camera point, which then looks at its anchor.
    void EndTheFlight(const char* cameraPoint, ZrCamera*& camera)
    {
        ZrLevel* level = m_kScreen->GetLevel();
        auto* flight = ZrRttiKindCast<ZrGuiCameraController>(m_pGui->GetCameraController());
        ASSERT_TRUE(flight);
        for (u32 i = 0; i < 200 && !flight->IsMoveFinished(); ++i)
            Frame();
        ASSERT_TRUE(flight->IsMoveFinished());
        ZrCamera* active = level->GetActiveCamera();
        ASSERT_TRUE(active);
        ZrVec3 position, lookAt;
        ASSERT_TRUE(ZrGui3dInterface::GetAnchorPoints(level, ZrString8(cameraPoint), position, lookAt));
        ExpectNear(active->GetTranslation(), position, "arrived");
        active->LookAt(lookAt);
        camera = active;
    }
    // The level camera as the renderer sees it over the 1280 x 720 frame.
    static ZrClubGroundsFrame::Projection ProjectionOf(ZrCamera* camera)
    {
        return ZrClubGroundsFrame::ProjectionOf(camera, 1280, 720);
    }
    // The pointer over the main pitch's sector (0-based), the selection shown in the kind, the camera 25 m above it;
    // the pixel east metres east of the selection's centre in the drawn frame, within 3/255 of the colour.
    void ExpectSelectionDrawn(ZrGuiInterfaceTraining& pitch, u8 slot, u32 kind, const ZrColor& colour, const char* name,
                              f32 east)
    {
        SCOPED_TRACE(name);
        constexpr u32 PITCH = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
        const ZrVec3 ground = m_pExercises->GetSlotRecord(PITCH, u8(slot + 1))->m_kTransform.m_vTranslation;
        ASSERT_EQ(pitch.PickSlotAt(ground), slot) << "the ray from the camera picks its sector";
        ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_CURSOR_MOVED).Fire(959, nullptr,
                                                                                                   ground);
        ZrTrainingSectorHighlighter* highlighter = pitch.GetHighlighter();
        ASSERT_EQ(highlighter->GetShownKind(), kind);
        ASSERT_TRUE(highlighter->GetShownModel());
        const ZrVec3 centre = highlighter->GetShownModel()->Prop_GetTranslation();
        ZrCamera* camera = m_kScreen->GetLevel()->GetActiveCamera();
        ASSERT_TRUE(camera);
        camera->SetActiveController(nullptr);
        camera->SetTranslation(ZrVec3(centre.m_fX, centre.m_fY - 2.0f, centre.m_fZ + 25.0f));
        camera->LookAt(centre);
        EnPointer<EnPixelData> shot(Shoot(name));
        ASSERT_TRUE(shot);
        f32 fx = 0.0f, fy = 0.0f;
        ASSERT_TRUE(
            ProjectionOf(camera).Project(EnPoint3(centre.m_fX + east, centre.m_fY, centre.m_fZ + 0.04f), fx, fy));
        ASSERT_TRUE(fx >= 0.0f && fy >= 0.0f && fx < 1280.0f && fy < 720.0f);
        const u32 x = u32(fx), y = u32(fy);
        const u32 got = u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 0)) << 16 |
                        u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 1)) << 8 |
                        ZrClubGroundsFrame::Channel(shot.Get(), x, y, 2);
        const auto byte = [](f32 v) { return u32(std::lround(std::min(std::max(v, 0.0f), 1.0f) * 255.0f)); };
        const u32 want = byte(colour.GetR()) << 16 | byte(colour.GetG()) << 8 | byte(colour.GetB());
        EXPECT_TRUE(NearColour(got, want)) << "the selection at " << x << "," << y;
    }
    // The texture manager, which binds the movies' image strips (the fixture has none otherwise).
    void StartTextures()
    {
        m_bOwnTextures = !ZrTextureManager::IsInitialized();
        ASSERT_TRUE(ZrTextureManager::Create());
    }
    void TearDown() override
    {
        TrainingBuildingScreenTest::TearDown();
        if (m_bOwnTextures)
            ZrTextureManager::Destroy();
        m_bOwnTextures = false;
    }
    bool m_bOwnTextures = false;
};
} // namespace

TEST_F(TrainingBuildingDrawnTest, TheMenuAtThePanelAndThePlacedExercisesCubeAreDrawnInTheMoviesColours)
{
    // The flight arrives at the panel camera and the category menu is drawn: a shown category's button in the
    // buttons' fill, a locked category's button hidden.
    ZrCamera* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(FlyToTheGymnasiumsPanel(camera));
    ZrLevel* level = m_kScreen->GetLevel();
    EnPointer<EnPixelData> panelShot(Shoot("gym_panel"));
    ASSERT_TRUE(panelShot);
    ZrFxMovieView* menu = m_kGym->GetMenuMovie()->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    ZrFxNodeInfo window, shown, leftOver;
    ASSERT_TRUE(menu->GetNodeInfo("MainWindow", window));
    ASSERT_TRUE(menu->GetNodeInfo("MainWindow.Button01", shown));
    ASSERT_TRUE(shown.m_bVisible);
    // The first button of the page whose category is locked (not offered) or that no category takes.
    const std::vector<Screen::ButtonState> buttons = m_kGym->FillCategoryButtons(0, m_kGym->GetButtonCount());
    u32 spare = 0;
    while (spare < buttons.size() && buttons[spare].m_bButtonShown)
        ++spare;
    ASSERT_LT(spare, buttons.size()) << "some button of the page is hidden";
    char leftOverName[32];
    std::snprintf(leftOverName, sizeof(leftOverName), "MainWindow.Button%02u", spare + 1);
    ASSERT_TRUE(menu->GetNodeInfo(leftOverName, leftOver)) << leftOverName;
    EXPECT_FALSE(leftOver.m_bVisible);
    // A movie point (the window's pixels over the 1.6 x 0.9 m panel, hung by its top edge's middle and turned as the
    // panel volume is) to the frame.
    ZrSceneObject* panel = level->FindEntityByName(ZrString8("GymnasiumActivityPanel"));
    ASSERT_TRUE(panel);
    const ZrVec3 top = panel->Prop_GetTranslation();
    const ZrMat3 turn = panel->Prop_GetRotation();
    const ZrClubGroundsFrame::Projection panelView = ProjectionOf(camera);
    const auto onPanel = [&](const ZrFxNodeInfo& node, u32& x, u32& y) {
        const f32 mx = node.m_fX + node.m_fWidth / 2, my = node.m_fY + node.m_fHeight / 2;
        const ZrVec3 local((mx / window.m_fWidth - 0.5f) * 1.6f, 0.0f, -my / window.m_fHeight * 0.9f);
        const ZrVec3 w = turn.Transform(local);
        const EnPoint3 p(top.m_fX + w.m_fX, top.m_fY + w.m_fY, top.m_fZ + w.m_fZ);
        f32 fx = 0.0f, fy = 0.0f;
        const bool front = panelView.Project(p, fx, fy);
        x = u32(fx);
        y = u32(fy);
        return front && fx >= 0.0f && fy >= 0.0f && fx < 1280.0f && fy < 720.0f;
    };
    u32 bx, by;
    ASSERT_TRUE(onPanel(shown, bx, by));
    const auto colourOf = [](const EnPixelData* picture, u32 x, u32 y) {
        return u32(ZrClubGroundsFrame::Channel(picture, x, y, 0)) << 16 |
               u32(ZrClubGroundsFrame::Channel(picture, x, y, 1)) << 8 | ZrClubGroundsFrame::Channel(picture, x, y, 2);
    };
    constexpr u32 BUTTON = 0x2D6A4F;
    EXPECT_TRUE(NearColour(colourOf(panelShot.Get(), bx, by), BUTTON)) << "the first category's button at " << bx << "," << by;
    ASSERT_TRUE(onPanel(leftOver, bx, by));
    EXPECT_FALSE(NearColour(colourOf(panelShot.Get(), bx, by), BUTTON)) << "a locked category's button is hidden";

    ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
    u8 slot = 0;
    ASSERT_NO_FATAL_FAILURE(ClickTheFirstFreeSlot(slot));
    ASSERT_TRUE(m_pExercises->GetTrainingExerciseInSlotLocation(GYM, slot));
    // The camera held 2 m south of the cube's south face, level with its centre, looking at it.
    camera->SetActiveController(nullptr);
    const ZrVec3 sector = m_pExercises->GetSlotRecord(GYM, slot)->m_kTransform.m_vTranslation;
    const ZrVec3 centre(sector.m_fX, sector.m_fY, sector.m_fZ + 0.4f);
    camera->SetTranslation(ZrVec3(centre.m_fX, centre.m_fY - 2.4f, centre.m_fZ));
    camera->LookAt(centre);
    EnPointer<EnPixelData> shot(Shoot("gym_slot_cube"));
    ASSERT_TRUE(shot);
    const ZrClubGroundsFrame::Projection view = ProjectionOf(camera);
    // A point of the face movie (256 x 256, its top up) to the frame's pixel.
    const auto pixel = [&](f32 mx, f32 my, u32& x, u32& y) {
        const EnPoint3 p(centre.m_fX - 0.4f + 0.8f * mx / 256.0f, centre.m_fY - 0.4f,
                         sector.m_fZ + 0.8f - 0.8f * my / 256.0f);
        f32 fx = 0.0f, fy = 0.0f;
        const bool front = view.Project(p, fx, fy);
        x = u32(fx);
        y = u32(fy);
        return front && fx >= 0.0f && fy >= 0.0f && fx < 1280.0f && fy < 720.0f;
    };
    const auto colour = [&](u32 x, u32 y) {
        return u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 0)) << 16 |
               u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 1)) << 8 | ZrClubGroundsFrame::Channel(shot.Get(), x, y, 2);
    };
    const auto near = &NearColour;
    // The movie's colours (Flash/ZrTheme.gfx): the face's and the bar's own panel, the heading's text, the bar's fill.
    constexpr u32 PANEL = 0x1C2733, HEADING = 0xE3E9EE, FILL = 0x52B788;
    u32 x0, y0, x1, y1;
    // The title band (the "Title" label, 8..248 x 8..48 of the face): the panel behind the title, the title's ink
    // from the band's left edge in the heading's colour, and nothing in its right end past the name.
    ASSERT_TRUE(pixel(8.0f, 8.0f, x0, y0) && pixel(248.0f, 48.0f, x1, y1));
    EXPECT_TRUE(near(colour(x1 - 4, (y0 + y1) / 2), PANEL)) << "the band's right end";
    u32 first = 0, last = 0;
    ASSERT_TRUE(ZrTestInkedColumns(shot.Get(), x0, x1, y0, y1, PANEL, first, last)) << "the title is drawn";
    EXPECT_LE(first, x0 + 6) << "the title starts at the band's left";
    EXPECT_LT(last, x1 - 8) << "and ends within it";
    u32 brightest = 0, best = 0;
    for (u32 y = y0; y < y1; ++y)
        for (u32 x = first; x <= last; ++x) {
            const u32 c = colour(x, y);
            const u32 sum = (c >> 16 & 0xFF) + (c >> 8 & 0xFF) + (c & 0xFF);
            if (sum > best) {
                best = sum;
                brightest = c;
            }
        }
    EXPECT_TRUE(near(brightest, HEADING)) << "the title's ink";
    // The intensity bar (8..248 x 60..80): filled in the fill's colour to the level's share, the rest the bar's
    // panel.
    const ZrTrainingGuiExercise* chosen = m_kGym->GetChosenExercise();
    const ZrTrainingExerciseData* data = ZrTrainingExerciseData::Instance();
    ASSERT_TRUE(data);
    const f32 share =
        ZrGuiExerciseDefinitions::IntensityFraction(chosen->m_uLevel, data->GetIntensity(chosen->m_uLevel, chosen->m_uType));
    ASSERT_GT(share, 0.0f) << "the exercise trains a skill";
    const f32 end = 8.0f + 240.0f * share;
    u32 x, y, edge, ey;
    ASSERT_TRUE(pixel((8.0f + end) / 2, 70.0f, x, y));
    EXPECT_TRUE(near(colour(x, y), FILL)) << "the filled part";
    ASSERT_TRUE(pixel((end + 248.0f) / 2, 70.0f, x, y));
    EXPECT_TRUE(near(colour(x, y), PANEL)) << "the rest";
    ASSERT_TRUE(pixel(end, 70.0f, edge, ey));
    u32 lastFill = 0;
    for (u32 c = x0; c < x1; ++c)
        if (near(colour(c, ey), FILL))
            lastFill = c;
    EXPECT_NEAR(f32(lastFill), f32(edge), 3.0f) << "the fill ends at the level's share " << share;
}

// The gymnasium's category menu drawn at its panel: its title's ink in the title's place, each offered category's
// button with its icon (the strip's frame of the category's icon setting, read from the generated strip) at its left
// and its name's ink in the middle, and the erase box's caption inked.
TEST_F(TrainingBuildingDrawnTest, TheMenuIsDrawnWithItsTitleAndEachButtonsIconAndCaption)
{
    ASSERT_NO_FATAL_FAILURE(StartTextures());
    ZrCamera* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(FlyToTheGymnasiumsPanel(camera));
    ZrLevel* level = m_kScreen->GetLevel();
    EnPointer<EnPixelData> shot(Shoot("gym_menu_captions"));
    ASSERT_TRUE(shot);
    const std::string strip = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/TrainingIcon.dds";
    ZrSceneObject* panel = level->FindEntityByName(ZrString8("GymnasiumActivityPanel"));
    ASSERT_TRUE(panel);
    const ZrVec3 top = panel->Prop_GetTranslation();
    const ZrMat3 turn = panel->Prop_GetRotation();
    const ZrClubGroundsFrame::Projection view = ProjectionOf(camera);
    // A point of the 1024 x 576 menu to the frame's pixel.
    const auto pixel = [&](f32 mx, f32 my, u32& x, u32& y) {
        const ZrVec3 w = turn.Transform(ZrVec3((mx / 1024.0f - 0.5f) * 1.6f, 0.0f, -my / 576.0f * 0.9f));
        f32 fx = 0.0f, fy = 0.0f;
        const bool front = view.Project(EnPoint3(top.m_fX + w.m_fX, top.m_fY + w.m_fY, top.m_fZ + w.m_fZ), fx, fy);
        x = u32(fx);
        y = u32(fy);
        return front && fx >= 0.0f && fy >= 0.0f && fx < 1280.0f && fy < 720.0f;
    };
    const auto colour = [&](u32 x, u32 y) {
        return u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 0)) << 16 |
               u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 1)) << 8 | ZrClubGroundsFrame::Channel(shot.Get(), x, y, 2);
    };
    ZrFxMovieView* menu = m_kGym->GetMenuMovie()->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    // The theme's colours: the window's fill, the buttons' fill and the heading's text.
    constexpr u32 BUTTON = 0x2D6A4F;
    u32 x0, y0, x1, y1, first = 0, last = 0;
    ZrFxNodeInfo title;
    ASSERT_TRUE(menu->GetNodeInfo("MainWindow.MainWindowTitle", title));
    ASSERT_TRUE(pixel(title.m_fX, title.m_fY, x0, y0) && pixel(title.m_fX + title.m_fWidth, title.m_fY + title.m_fHeight, x1, y1));
    const u32 windowFill = colour(x1 - 2, (y0 + y1) / 2);
    EXPECT_TRUE(ZrTestInkedColumns(shot.Get(), x0, x1, y0, y1, windowFill, first, last)) << "the title is drawn";
    const std::vector<Screen::ButtonState> states = m_kGym->FillCategoryButtons(0, m_kGym->GetButtonCount());
    u32 drawn = 0;
    for (u32 n = 1; n <= states.size(); ++n) {
        if (!states[n - 1].m_bButtonShown)
            continue;
        SCOPED_TRACE(testing::Message() << "button " << n);
        char name[32];
        std::snprintf(name, sizeof(name), "MainWindow.Button%02u", n);
        ZrFxNodeInfo button;
        ASSERT_TRUE(menu->GetNodeInfo(name, button));
        // The icon is the button's height square at its left, its frame's centre clear of the frame's number.
        const u32 frame = states[n - 1].m_uIcon;
        const u32 want = ZrStripTexel(strip, 128, frame);
        ASSERT_NE(want, 0xFFFFFFFFu);
        u32 ix, iy;
        ASSERT_TRUE(pixel(button.m_fX + button.m_fHeight / 2, button.m_fY + button.m_fHeight / 2, ix, iy));
        EXPECT_TRUE(NearColour(colour(ix, iy), want)) << "the icon of frame " << frame;
        // The caption's ink in the button's middle, right of the icon.
        ASSERT_TRUE(pixel(button.m_fX + button.m_fHeight + 4.0f, button.m_fY + 8.0f, x0, y0) &&
                    pixel(button.m_fX + button.m_fWidth - 4.0f, button.m_fY + button.m_fHeight - 8.0f, x1, y1));
        EXPECT_TRUE(ZrTestInkedColumns(shot.Get(), x0, x1, y0, y1, BUTTON, first, last)) << "the caption is drawn";
        ++drawn;
    }
    EXPECT_GE(drawn, 1u);
    ZrFxNodeInfo erase;
    ASSERT_TRUE(menu->GetNodeInfo("MainWindow.Erase", erase));
    ASSERT_TRUE(pixel(erase.m_fX + 30.0f, erase.m_fY + 4.0f, x0, y0) &&
                pixel(erase.m_fX + erase.m_fWidth - 4.0f, erase.m_fY + erase.m_fHeight - 4.0f, x1, y1));
    EXPECT_TRUE(ZrTestInkedColumns(shot.Get(), x0, x1, y0, y1, colour(x1 - 1, y1 - 1), first, last))
        << "the erase box's caption is drawn";
}

// Every slot of the gymnasium is seen from its panel camera: the camera arrived there, each slot highlighted in turn
// draws its selection frame's west and east bars in the choosing colour where they project, inside the picture and
// clear of the menu (no wall, panel or other thing stands between).
TEST_F(TrainingBuildingDrawnTest, EveryGymnasiumSlotsSelectionFrameIsSeenFromThePanelCamera)
{
    const ZrColor select = g_kColourTrainingSelect;
    g_kColourTrainingSelect = ZrColor(0.3f, 0.9f, 0.35f);
    struct Restore
    {
        ZrColor m_kSelect;
        ~Restore() { g_kColourTrainingSelect = m_kSelect; }
    } restore{select};
    ZrCamera* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(FlyToTheGymnasiumsPanel(camera));
    ZrLevel* level = m_kScreen->GetLevel();
    const ZrClubGroundsFrame::Projection view = ProjectionOf(camera);
    // The menu's corners on the frame: the frames' bars must fall outside them.
    ZrSceneObject* panel = level->FindEntityByName(ZrString8("GymnasiumActivityPanel"));
    ASSERT_TRUE(panel);
    const ZrVec3 top = panel->Prop_GetTranslation();
    const ZrMat3 turn = panel->Prop_GetRotation();
    f32 left = 1280.0f, right = 0.0f, upper = 720.0f, lower = 0.0f;
    for (const f32 across : {-0.8f, 0.8f})
        for (const f32 down : {0.0f, -0.9f}) {
            const ZrVec3 w = turn.Transform(ZrVec3(across, 0.0f, down));
            f32 fx = 0.0f, fy = 0.0f;
            ASSERT_TRUE(view.Project(EnPoint3(top.m_fX + w.m_fX, top.m_fY + w.m_fY, top.m_fZ + w.m_fZ), fx, fy));
            EXPECT_TRUE(fx >= 0.0f && fy >= 0.0f && fx < 1280.0f && fy < 720.0f) << "the menu's corner " << fx << "," << fy;
            left = std::min(left, fx), right = std::max(right, fx), upper = std::min(upper, fy), lower = std::max(lower, fy);
        }
    constexpr u32 CHOOSE = 0x4DE659; // 0.3, 0.9, 0.35
    ASSERT_EQ(m_kGym->GetSlotCount(), 10u);
    for (u8 slot = 0; slot < m_kGym->GetSlotCount(); ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << u32(slot));
        m_kGym->HighlightSlot(slot);
        char name[32];
        std::snprintf(name, sizeof(name), "gym_slot_seen_%u", u32(slot));
        EnPointer<EnPixelData> shot(Shoot(name));
        ASSERT_TRUE(shot);
        const ZrVec3 centre = m_pExercises->GetSlotRecord(GYM, u8(slot + 1))->m_kTransform.m_vTranslation;
        // The frame's west and east bars' middles, 1.1 m either side of the sector's centre, just over the ground.
        for (const f32 side : {-1.1f, 1.1f}) {
            f32 fx = 0.0f, fy = 0.0f;
            ASSERT_TRUE(view.Project(EnPoint3(centre.m_fX + side, centre.m_fY, centre.m_fZ + 0.04f), fx, fy));
            ASSERT_TRUE(fx >= 0.0f && fy >= 0.0f && fx < 1280.0f && fy < 720.0f) << fx << "," << fy;
            EXPECT_FALSE(fx > left && fx < right && fy > upper && fy < lower) << "behind the menu at " << fx << "," << fy;
            const u32 x = u32(fx), y = u32(fy);
            const u32 got = u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 0)) << 16 |
                            u32(ZrClubGroundsFrame::Channel(shot.Get(), x, y, 1)) << 8 |
                            ZrClubGroundsFrame::Channel(shot.Get(), x, y, 2);
            EXPECT_TRUE(NearColour(got, CHOOSE)) << "the bar at " << x << "," << y;
        }
    }
    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 3; ++i)
        Step();
}

// The main pitch's area selection drawn on the OpenGL device offscreen at 1280 x 720, seen from 25 m above: at a
// sector where the chosen exercise fits its centre is drawn in the choosing colour, where it does not (when it has
// such a sector) in the refusal colour, and over a placed exercise while erasing in the delete colour.
// The main pitch's category menu drawn at its panel once the camera arrived at "BigPitchActivityCamera": the first
// category's button in the buttons' fill, the normal trainings' page button chosen, the super trainings' page button
// and the tabs in the quiet buttons' fill; the super trainings' page (no super category in the shipped definitions)
// hides the category buttons and shows its first tab selected.
TEST_F(TrainingBuildingDrawnTest, TheMainPitchsMenuIsDrawnAtItsPanelWithItsPageButtonsAndTabs)
{
    constexpr u32 PITCH = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadRenderedGrounds(level));
    ZrRefPtr<ZrGuiInterfaceTraining> pitch;
    ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(PITCH, pitch));
    ZrCamera* camera = nullptr;
    ASSERT_NO_FATAL_FAILURE(EndTheFlight("BigPitchActivityCamera", camera));
    EnPointer<EnPixelData> shot(Shoot("pitch_panel"));
    ASSERT_TRUE(shot);

    ZrFxMovieView* menu = pitch->GetMenuMovie()->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    ZrFxNodeInfo window;
    ASSERT_TRUE(menu->GetNodeInfo("MainWindow", window));
    ZrSceneObject* panel = level->FindEntityByName(ZrString8("BigPitchActivityPanel"));
    ASSERT_TRUE(panel);
    const ZrVec3 top = panel->Prop_GetTranslation();
    const ZrMat3 turn = panel->Prop_GetRotation();
    const ZrClubGroundsFrame::Projection view = ProjectionOf(camera);
    // A node's point a share across and down (the window's pixels over the 1.6 x 0.9 m panel, hung by its top
    // edge's middle) to the frame's pixel; its colour there.
    const auto colourAt = [&](const EnPixelData* picture, const char* node, f32 across, f32 down, u32& colour) {
        ZrFxNodeInfo info;
        if (!menu->GetNodeInfo(node, info))
            return ::testing::AssertionFailure() << "no node " << node;
        const f32 mx = info.m_fX + info.m_fWidth * across, my = info.m_fY + info.m_fHeight * down;
        const ZrVec3 local((mx / window.m_fWidth - 0.5f) * 1.6f, 0.0f, -my / window.m_fHeight * 0.9f);
        const ZrVec3 w = turn.Transform(local);
        f32 fx = 0.0f, fy = 0.0f;
        if (!view.Project(EnPoint3(top.m_fX + w.m_fX, top.m_fY + w.m_fY, top.m_fZ + w.m_fZ), fx, fy) || fx < 0.0f ||
            fy < 0.0f || fx >= 1280.0f || fy >= 720.0f)
            return ::testing::AssertionFailure() << node << " is off the frame";
        const u32 x = u32(fx), y = u32(fy);
        colour = u32(ZrClubGroundsFrame::Channel(picture, x, y, 0)) << 16 |
                 u32(ZrClubGroundsFrame::Channel(picture, x, y, 1)) << 8 | ZrClubGroundsFrame::Channel(picture, x, y, 2);
        return ::testing::AssertionSuccess();
    };
    // The theme's button fills: the buttons', their selected one, the quiet buttons' and their selected one.
    constexpr u32 BUTTON = 0x2D6A4F, CHOSEN = 0x52B788, QUIET = 0x26323E, QUIET_CHOSEN = 0x3E5366;
    const std::vector<Screen::ButtonState> normal = pitch->FillCategoryButtons(0, pitch->GetButtonCount());
    ASSERT_TRUE(!normal.empty() && normal[0].m_bButtonShown) << "the first normal category is offered";
    u32 colour = 0;
    // Beside the captions: near the left end of each button, halfway down.
    ASSERT_TRUE(colourAt(shot.Get(), "MainWindow.Button01", 0.9f, 0.15f, colour));
    EXPECT_TRUE(NearColour(colour, BUTTON)) << "the first category's button";
    ASSERT_TRUE(colourAt(shot.Get(), "MainWindow.ButtonGroup.normalTrainingsBtn", 0.04f, 0.5f, colour));
    EXPECT_TRUE(NearColour(colour, CHOSEN)) << "the normal trainings' button, the page group's first, is chosen";
    ASSERT_TRUE(colourAt(shot.Get(), "MainWindow.ButtonGroup.superTrainingsBtn", 0.04f, 0.5f, colour));
    EXPECT_TRUE(NearColour(colour, QUIET)) << "the super trainings' button";
    for (const char* tab : {"MainWindow.tabButton1", "MainWindow.tabButton2", "MainWindow.tabButton3"}) {
        ASSERT_TRUE(colourAt(shot.Get(), tab, 0.04f, 0.5f, colour));
        EXPECT_TRUE(NearColour(colour, QUIET)) << tab;
    }

    // The super trainings' page: the category buttons hide.
    auto* group = ZrRttiKindCast<ZrGuiButtonGroup>(pitch->GetMenuMovie()->FindChildByName(ZrString8("ButtonGroup"), true));
    auto* super =
        ZrRttiKindCast<ZrGuiButton>(pitch->GetMenuMovie()->FindChildByName(ZrString8("superTrainingsBtn"), true));
    ASSERT_TRUE(group && super);
    ZrFlashValue chosen;
    chosen.SetNumber(f32(super->GetPrimaryGuiId()));
    group->OnEvent(ZrGuiButtonGroup::EVENT_CHOSEN, &chosen, 1);
    ASSERT_EQ(pitch->GetPage(), 1);
    EnPointer<EnPixelData> superShot(Shoot("pitch_panel_super"));
    ASSERT_TRUE(superShot);
    ASSERT_TRUE(colourAt(superShot.Get(), "MainWindow.Button01", 0.9f, 0.15f, colour));
    EXPECT_FALSE(NearColour(colour, BUTTON)) << "no super category: the first button is hidden";
    ASSERT_TRUE(colourAt(superShot.Get(), "MainWindow.tabButton1", 0.04f, 0.5f, colour));
    EXPECT_TRUE(NearColour(colour, QUIET_CHOSEN)) << "the first tab is selected";
    ASSERT_TRUE(colourAt(superShot.Get(), "MainWindow.tabButton2", 0.04f, 0.5f, colour));
    EXPECT_TRUE(NearColour(colour, QUIET)) << "the second is not";

    // Back on the normal page, the first category (two kinds of drill) opens its exercise list at the panel: its
    // title and its rows are inked where the list's movie puts them.
    auto* normalButton =
        ZrRttiKindCast<ZrGuiButton>(pitch->GetMenuMovie()->FindChildByName(ZrString8("normalTrainingsBtn"), true));
    ASSERT_TRUE(normalButton);
    chosen.SetNumber(f32(normalButton->GetPrimaryGuiId()));
    group->OnEvent(ZrGuiButtonGroup::EVENT_CHOSEN, &chosen, 1);
    auto* first = ZrRttiKindCast<ZrGuiButton>(pitch->GetMenuMovie()->FindChildByName(ZrString8("Button01"), true));
    ASSERT_TRUE(first);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    first->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    ASSERT_FALSE(pitch->IsCategoryMenuShown()) << "the list shows";
    ASSERT_GE(pitch->GetRows().size(), 2u);
    EnPointer<EnPixelData> listShot(Shoot("pitch_list"));
    ASSERT_TRUE(listShot);
    ZrFxMovieView* list = pitch->GetListMovie()->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    ZrFxNodeInfo listWindow;
    ASSERT_TRUE(list->GetNodeInfo("SubWindow", listWindow));
    // A node's rectangle on the frame, from its top left and bottom right corners over the panel.
    const auto rectangle = [&](const char* node, u32& x0, u32& y0, u32& x1, u32& y1) {
        ZrFxNodeInfo info;
        if (!list->GetNodeInfo(node, info))
            return false;
        f32 px[2], py[2];
        for (u32 k = 0; k < 2; ++k) {
            const f32 mx = info.m_fX + info.m_fWidth * f32(k), my = info.m_fY + info.m_fHeight * f32(k);
            const ZrVec3 w =
                turn.Transform(ZrVec3((mx / listWindow.m_fWidth - 0.5f) * 1.6f, 0.0f, -my / listWindow.m_fHeight * 0.9f));
            if (!view.Project(EnPoint3(top.m_fX + w.m_fX, top.m_fY + w.m_fY, top.m_fZ + w.m_fZ), px[k], py[k]))
                return false;
        }
        x0 = u32(std::max(0.0f, std::min(px[0], px[1])));
        x1 = u32(std::min(1279.0f, std::max(px[0], px[1])));
        y0 = u32(std::max(0.0f, std::min(py[0], py[1])));
        y1 = u32(std::min(719.0f, std::max(py[0], py[1])));
        return x1 > x0 && y1 > y0;
    };
    // The window's fill as drawn: sampled just inside its left edge, below the title.
    u32 x0, y0, x1, y1, firstInk = 0, lastInk = 0;
    ASSERT_TRUE(rectangle("SubWindow.TrainingSubTitleLabel", x0, y0, x1, y1));
    const u32 fill = u32(ZrClubGroundsFrame::Channel(listShot.Get(), x0 - 8, y1 + 4, 0)) << 16 |
                     u32(ZrClubGroundsFrame::Channel(listShot.Get(), x0 - 8, y1 + 4, 1)) << 8 |
                     ZrClubGroundsFrame::Channel(listShot.Get(), x0 - 8, y1 + 4, 2);
    EXPECT_TRUE(ZrTestInkedColumns(listShot.Get(), x0, x1, y0, y1, fill, firstInk, lastInk)) << "the list's title";
    ASSERT_TRUE(rectangle("SubWindow.MainList", x0, y0, x1, y1));
    EXPECT_TRUE(ZrTestInkedColumns(listShot.Get(), x0, x1, y0, y1, fill, firstInk, lastInk)) << "the list's rows";
    ZrGuiManager::Get()->CloseInterface(pitch.Get());
    for (u32 i = 0; i < 3; ++i)
        Step();
}

TEST_F(TrainingBuildingDrawnTest, TheMainPitchsAreaSelectionIsDrawnInTheFitRefusalAndDeleteColours)
{
    constexpr u32 PITCH = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadRenderedGrounds(level));
    ZrRefPtr<ZrGuiInterfaceTraining> pitch;
    ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(PITCH, pitch));
    for (i32 k = 0; pitch->GetMode() != Screen::TRAINING_MODE_PLACE && k < i32(pitch->GetCategories().size()); ++k) {
        ASSERT_TRUE(pitch->OpenCategory(k));
        if (pitch->GetMode() != Screen::TRAINING_MODE_PLACE && !pitch->GetRows().empty())
            pitch->SelectExercise(0);
    }
    const ZrTrainingGuiExercise* chosen = pitch->GetChosenExercise();
    ASSERT_TRUE(chosen);
    u8 fits = Screen::NO_SLOT, refused = Screen::NO_SLOT;
    for (u8 slot = 0; slot < pitch->GetSlotCount(); ++slot) {
        u8 fitted = slot;
        const bool fit = pitch->FitExerciseAtSlot(*chosen, &fitted);
        if (fit && fitted == slot && fits == Screen::NO_SLOT && slot != pitch->GetHighlightedSlot())
            fits = slot;
        if (!fit && refused == Screen::NO_SLOT)
            refused = slot;
    }
    ASSERT_NE(fits, Screen::NO_SLOT);
    // Three colours apart, as the shipped settings give them.
    const ZrColor select = g_kColourTrainingSelect, erase = g_kColourTrainingDelete,
                  suggestion = g_kColourTrainingSuggestion;
    g_kColourTrainingSelect = ZrColor(0.3f, 0.9f, 0.35f);
    g_kColourTrainingDelete = ZrColor(0.95f, 0.2f, 0.15f);
    g_kColourTrainingSuggestion = ZrColor(0.9f, 0.5f, 0.1f);
    struct Restore
    {
        ZrColor m_kSelect, m_kErase, m_kSuggestion;
        ~Restore()
        {
            g_kColourTrainingSelect = m_kSelect;
            g_kColourTrainingDelete = m_kErase;
            g_kColourTrainingSuggestion = m_kSuggestion;
        }
    } restore{select, erase, suggestion};
    // 3.5 m east of the centre: on the 10 m plate, clear of a 3 m cube standing on the sector.
    const auto shootAt = [&](u8 slot, u32 kind, const char* name) {
        ExpectSelectionDrawn(*pitch, slot, kind, ZrTrainingSectorHighlighter::KindColour(kind), name, 3.5f);
    };
    ASSERT_NO_FATAL_FAILURE(shootAt(fits, ZrTrainingSectorHighlighter::KIND_FIT, "pitch_selection_fits"));
    if (refused != Screen::NO_SLOT) {
        ASSERT_NO_FATAL_FAILURE(shootAt(refused, ZrTrainingSectorHighlighter::KIND_REFUSED, "pitch_selection_refused"));
    }
    // Placed there, then erased over.
    ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED)
        .Fire(959, nullptr, m_pExercises->GetSlotRecord(PITCH, u8(fits + 1))->m_kTransform.m_vTranslation);
    ASSERT_TRUE(m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, u8(fits + 1)));
    pitch->EnterEraseMode();
    pitch->ClearHighlight();
    ASSERT_NO_FATAL_FAILURE(shootAt(fits, ZrTrainingSectorHighlighter::KIND_ERASE, "pitch_selection_erase"));
    ZrGuiManager::Get()->CloseInterface(pitch.Get());
    for (u32 i = 0; i < 3; ++i)
        Step();
}

namespace
{
// Set in the process the next test starts on itself: the sliders' levels it expects ("violence respect
// carelessness lateness").
constexpr const char* RULES_SAVE_CHILD_LEVELS = "ZR_TEST_RULES_SAVE_LEVELS";
// And the exercise ids of the training rows the scheduler saved, each followed by a space.
constexpr const char* RULES_SAVE_CHILD_SCHEDULE = "ZR_TEST_RULES_SAVE_SCHEDULE";

// The exercise ids of the training rows the schedule's slot holds (each followed by a space), read into a database
// of its own.
std::string ScheduledExerciseIds(const std::filesystem::path& file)
{
    std::string ids;
    ZrDataDatabase::DestroyInstance();
    ZrDataDatabase::CreateInstance();
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrFileStream stream(ZrPath(file.u16string().c_str()), ZrFileStream::READ_ONLY);
    u32 version = 0;
    if (!stream.IsOpened() || !data->LoadTrainDb(&stream, version) || !data->BindTrainTables())
        return ids;
    ZrDataTable* exercises = data->GetTrainingExercisesTable();
    for (u32 slot = 0; slot < exercises->GetRowCount(); ++slot)
        if (const ZrDbRowRef row = exercises->GetRowAt(slot); row.m_uRecord)
            ids += std::to_string(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord)) + " ";
    return ids;
}

void RecordTutorialTopic(void* object, void* tip, void*)
{
    static_cast<std::vector<std::string>*>(object)->push_back(static_cast<ZrTutorialTip*>(tip)->m_strTopic.CStr());
}
} // namespace

// A new career's grounds drawn at 1280 x 720: on the main pitch's screen the passing drill chosen from its list is
// laid by the pointer over the fourth sector (its area starts on the first row), its area selection drawn in the fit
// colour over the free area and in the delete colour beside its cube once laid; after Close its tip stands with its
// name and a red counter, and its status button's click opens the tips' tutorial tip; a squad player lifted from the grounds by the pointer and put down on the drill's hot spot
// is assigned to its role, the counter turns to assigned, and within a minute of the level's clock he stands in the
// drill, and clearing the tips takes his participant's icon away; an injured player without energy shows the
// no-energy reason over the hot spot and is not put down there; the save holds the first one's PlayerTrainings row.
TEST_F(TrainingBuildingDrawnTest, APassingDrillLaidByThePointerTakesASquadPlayerDraggedOntoItWhoJoinsItAndIsSaved)
{
    constexpr u32 PITCH = ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_MAIN_PITCH;
    ZrSequenceManagerScope sequences;
    // The passing drill's ball joins the pitch's physics scene.
    ZrTestPhysicsScope physics;
    ASSERT_TRUE(physics.Start());
    // The people's behaviours, read as the game reads them, gone again after.
    struct Behaviours
    {
        ~Behaviours() { ZrGomapSpecsLibrary::Instance().Clear(); }
    } behaviours;
    ASSERT_TRUE(ZrGomapSpecsLibrary::Instance().Load(ZrPath(u"Scripts\\Gameplay")));
    // The grounds' own configuration (the carry slots, the selection colours), put back after.
    ZrGroundsCarrySlotsScope capacity;
    struct Colours
    {
        ZrColor m_kSelect = g_kColourTrainingSelect, m_kErase = g_kColourTrainingDelete,
                m_kSuggestion = g_kColourTrainingSuggestion;
        ~Colours()
        {
            g_kColourTrainingSelect = m_kSelect;
            g_kColourTrainingDelete = m_kErase;
            g_kColourTrainingSuggestion = m_kSuggestion;
        }
    } colours;
    ASSERT_TRUE(
        ZrSettingsLoader::Load(ZrPath(u"Settings\\Btv\\Application\\ClubGrounds.xml"), ZrSettings::RIGHTS_CONFIG));
    ASSERT_GT(ZrSettings::GetUintUnsafe("ZR_UINT_MAX_NUM_DRAG_ENTITIES"), 0u);
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadRenderedGrounds(level));
    ZrRefPtr<ZrGuiInterfaceTraining> pitch;
    ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(PITCH, pitch));

    // The passing drill from the list.
    const ZrTrainingGuiExercise* chosen = nullptr;
    for (i32 k = 0; !chosen && k < i32(pitch->GetCategories().size()); ++k) {
        ASSERT_TRUE(pitch->OpenCategory(k));
        for (u32 row = 0; !chosen && row < pitch->GetRows().size(); ++row) {
            pitch->SelectExercise(i32(row));
            const ZrTrainingGuiExercise* each = pitch->GetChosenExercise();
            if (each && each->m_uType == u32(ZrTrainingExercisesDataTypes::EXERCISE_TYPE_PASSING))
                chosen = each;
        }
    }
    ASSERT_TRUE(chosen) << "the passing drill in the main pitch's list";
    ASSERT_EQ(pitch->GetMode(), Screen::TRAINING_MODE_PLACE);
    constexpr u8 WANTED = 4;
    ASSERT_GE(pitch->GetSlotCount(), WANTED);
    u8 anchor = WANTED - 1;
    ASSERT_TRUE(pitch->FitExerciseAtSlot(*chosen, &anchor)) << "it fits from the fourth sector";
    ASSERT_EQ(m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, u8(anchor + 1)), nullptr) << "a free area";

    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);
    // The pointer over the free area: the selection's centre in the fit colour.
    ASSERT_NO_FATAL_FAILURE(ExpectSelectionDrawn(*pitch, WANTED - 1, ZrTrainingSectorHighlighter::KIND_FIT,
                                                 g_kColourTrainingSelect, "passing_fits", 0.0f));
    EXPECT_EQ(pitch->GetHighlightedSlot(), anchor);
    // The click lays it there.
    ZrInputEventsManager::Instance()->GetEventList(ZrInputEventsManager::ON_ENTITY_CLICKED)
        .Fire(959, nullptr, m_pExercises->GetSlotRecord(PITCH, WANTED)->m_kTransform.m_vTranslation);
    ZrTrainingExercise* drill = m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, u8(anchor + 1));
    ASSERT_TRUE(drill) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(drill->GetExerciseType(), chosen->m_uType);
    const u32 drillId = drill->GetTrainingExerciseId();
    // Over the occupied area, in erase mode: the delete colour beside the drill's cube; back to choosing without
    // erasing.
    pitch->EnterEraseMode();
    pitch->ClearHighlight();
    ASSERT_NO_FATAL_FAILURE(ExpectSelectionDrawn(*pitch, anchor, ZrTrainingSectorHighlighter::KIND_ERASE,
                                                 g_kColourTrainingDelete, "passing_occupied", 3.5f));
    pitch->LeaveEraseMode();
    EXPECT_EQ(m_pExercises->FindExercise(drillId), drill);

    // Closed: the tip stands beside the drill with its name and a red counter.
    ZrGuiManager::Get()->CloseInterface(pitch.Get());
    for (u32 i = 0; i < 5; ++i)
        Step(true);
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(pitch.Get()));
    auto* tips = ZrGuiTrainingTips::DynamicCast(m_pGui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_TRAINING_TIPS));
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->AreTipsVisible());
    const ZrGuiTrainingTips::TipRecord* tip = tips->FindTip(drill);
    ASSERT_TRUE(tip && tip->m_kMovie) << ZrTestLogText(ZrLogger::ERROR);
    ZrGuiMovie* movie = tip->m_kMovie.Get();
    const auto widget = [&movie](const std::string& name) {
        return ZrRttiKindCast<ZrGuiWidget>(movie->FindChildByName(ZrString8(name.c_str()), true));
    };
    ASSERT_TRUE(widget("StatusIconButton"));
    EXPECT_EQ(TipStatusText(movie),
              ZrNarrow(chosen->m_strShortName.IsEmpty() ? chosen->m_strName : chosen->m_strShortName).CStr());
    const ZrGuiTrainingTips::PanelNames panel = ZrGuiTrainingTips::DefaultPanelNames();
    const auto counted = [&](u32 frame) {
        std::vector<std::string> names = {panel.m_strBigCounter};
        for (const std::string& pattern : {panel.m_strNineElement, panel.m_strElevenElement})
            for (u32 i = 1; i <= 11; ++i) {
                std::string name = pattern;
                name.replace(name.find("%1"), 2, std::to_string(i));
                names.push_back(name);
            }
        u32 n = 0;
        for (const std::string& name : names) {
            auto* icon = ZrRttiKindCast<ZrGuiMultiIcon>(widget(name));
            n += icon && icon->IsVisible() && icon->GetCurrentIcon() == i32(frame) ? 1u : 0u;
        }
        return n;
    };
    EXPECT_GE(counted(g_uGuiMiTrainingCounterRed), 1u) << "nobody there yet";
    EXPECT_EQ(counted(g_uGuiMiTrainingCounterSelected), 0u);
    // The status button's click with 1 opens the tips' tutorial tip of the shipped tips.
    auto* tutorial = static_cast<ZrTutorialTipManager*>(level->GetComponentByRtti(ZrTutorialTipManager::GetStaticRtti()));
    ASSERT_TRUE(tutorial);
    std::vector<std::string> opened;
    const ZrDelegate listener(&opened, &RecordTutorialTopic);
    tutorial->m_kTipOpenedDelegates.Add(listener);
    tips->OnStatusClicked(drill, 1, widget("StatusIconButton"));
    tutorial->m_kTipOpenedDelegates.Remove(listener);
    EXPECT_EQ(opened, std::vector<std::string>{"ZR_TIP_TRAINING_TIPS_TOPIC"});

    // The fit squad player nearest its hot spot, lifted by the pointer's click on him and put down on the spot.
    ASSERT_EQ(drill->GetRoles().size(), 1u);
    const ZrTrainingExerciseRole* role = &drill->GetRoles().begin()->second;
    ZrEntity* spot = role->GetHotSpot();
    ASSERT_TRUE(spot && spot->GetSceneObject());
    const ZrSceneGraphNode* node = spot->GetSceneGraphRoot();
    const ZrVec3 target = node ? node->GetWorldTranslation() : spot->GetTranslation();
    ZrUserSquadManager* squad = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(squad);
    const ZrTrainingExercisesEligibilityRules& rules = m_pExercises->GetTrainingExercisesEligibilityRules();
    const auto flat = [](const ZrVec3& a, const ZrVec3& b) { return std::hypot(a.m_fX - b.m_fX, a.m_fY - b.m_fY); };
    // The fit player nearest the spot now (the squad walks its day), but for one left out.
    const auto nearestFit = [&](const ZrPlayerBaseEntity* except) {
        ZrPlayerBaseEntity* nearest = nullptr;
        for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
            ZrPlayerBaseEntity* candidate = squad->GetPlayerAt(i);
            const ZrPlayerDataComponent* data = candidate ? candidate->GetDataComponent() : nullptr;
            const auto* rule = data ? rules.FindRulesForPlayer(drill->GetExerciseType(), drill->GetExerciseLevel(),
                                                               role->GetTrainingExerciseRoleLabel(),
                                                               data->GetPlayerData())
                                    : nullptr;
            if (candidate != except && rule && !rule->m_bInjuryRequired &&
                candidate->GetEnergy() >= rule->m_fMinEnergy && candidate->GetSceneObject() &&
                (!nearest || flat(candidate->GetTranslation(), target) < flat(nearest->GetTranslation(), target)))
                nearest = candidate;
        }
        return nearest;
    };
    ZrPlayerBaseEntity* player = nearestFit(nullptr);
    ASSERT_TRUE(player) << "a fit squad player";
    ZrPlayerEntity* footballer = ZrRttiKindCast<ZrPlayerEntity>(player);
    ASSERT_TRUE(footballer);
    // The screen runs as the game runs it: the level's components active, its logic on.
    ASSERT_TRUE(m_kScreen->StartRunning()) << ZrTestLogText(ZrLogger::ERROR);
    m_kScreen->SetLogicPause(false);
    auto* drag = static_cast<ZrDragAndDropComponent*>(level->GetComponentByRtti(ZrDragAndDropComponent::GetStaticRtti()));
    auto* picker = static_cast<ZrInputEventsPickerComponent*>(
        level->GetComponentByRtti(ZrInputEventsPickerComponent::GetStaticRtti()));
    ASSERT_TRUE(drag && picker);
    ZrInputEventsManager* input = ZrInputEventsManager::Instance();
    for (u32 i = 0; i < 5; ++i)
        Step(true);
    ZrGroundsPointer cursor(camera, picker, input);
    const auto pointer = [&](const ZrVec3& world, const ZrVec3& eyeOffset, bool click) {
        camera->SetActiveController(nullptr);
        cursor.Point(world, eyeOffset, click);
        Step(true);
    };
    const auto chest = [&]() {
        const ZrVec3 at = player->GetTranslation();
        return ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.2f);
    };
    const ZrVec3 front(0.0f, -6.0f, 0.2f);
    const ZrVec3 above(0.0f, -4.0f, 24.0f);
    pointer(chest(), front, false);
    ASSERT_FALSE(input->GetEntityRayHits().empty()) << "the pointer's ray meets him";
    EXPECT_EQ(input->GetEntityRayHits()[0].m_pSceneObject, player->GetSceneObject());
    pointer(chest(), front, true);
    ASSERT_EQ(drag->GetCarried().size(), 1u) << "the click lifts him";
    ASSERT_EQ(drag->GetCarried()[0].Get(), player);
    pointer(target, above, false);
    pointer(target, above, false);
    pointer(target, above, true);
    ASSERT_TRUE(drag->GetCarried().empty()) << "the click puts him down";
    ASSERT_TRUE(drag->FindDropRecord(player));
    EXPECT_EQ(drag->FindDropRecord(player)->m_kTarget.Get(), spot) << "on the hot spot";
    input->ClearPickingState();
    // The drop ends once he has landed.
    for (u32 i = 0; i < 100 && !m_pExercises->GetAssignedTrainingExerciseOfPlayer(player); ++i)
        Step(true);
    // The tip fills again at its next pass.
    for (u32 i = 0; i < 3; ++i)
        Step(true);
    EXPECT_EQ(m_pExercises->GetAssignedTrainingExerciseOfPlayer(player), drill) << "the manager lists him";
    EXPECT_EQ(m_pExercises->GetAssignedTrainingExerciseRoleOfPlayer(player), role) << "in that role";
    EXPECT_EQ(counted(g_uGuiMiTrainingCounterSelected), 1u) << "his counter assigned";

    // Within 60 s of the level's clock he stands in the drill, at its place.
    ZrTrainingActivity* training = ZrTrainingActivity::FindInLevel(level);
    ASSERT_TRUE(training && level->GetGameTimer());
    const f32 start = level->GetGameTimer()->GetSeconds();
    while (!training->GetPlayerExercise(footballer) && level->GetGameTimer()->GetSeconds() - start < 60.0f)
        Step(true);
    ASSERT_TRUE(training->GetPlayerExercise(footballer))
        << "he joined within 60 s; at " << player->GetTranslation().m_fX << "," << player->GetTranslation().m_fY
        << " spot " << target.m_fX << "," << target.m_fY;
    EXPECT_EQ(training->GetPlayerExercise(footballer)->GetTrainingExercise(), drill);
    EXPECT_LT(flat(player->GetTranslation(), target), 15.0f) << "in his pair's place by the drill";
    // Clearing the tips hides them and takes his participant's icon away; updating them shows them again.
    ZrGuiInterfacePlayerIcons* icons = player->GetPlayerIcons();
    ASSERT_TRUE(icons);
    icons->Clear();
    ZrEventsManager* events = ZrEventsManager::Instance();
    ASSERT_TRUE(events->PostMessage(ZrEventMessage(&g_kEventGameClearTrainingTipsInterface, nullptr)));
    events->DispatchQueuedMessages();
    EXPECT_FALSE(tips->AreTipsVisible());
    ZrGuiInterfacePlayerIcons::Request removal{};
    ASSERT_TRUE(icons->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_REMOVE_ICON, &removal));
    EXPECT_EQ(removal.m_aValues[0], 12u) << "the participant's icon";
    ASSERT_TRUE(events->PostMessage(ZrEventMessage(&g_kEventGameUpdateTrainingTipsInterface, nullptr)));
    events->DispatchQueuedMessages();
    EXPECT_TRUE(tips->AreTipsVisible());

    // Another squad player, far from him, lifted, then injured and out of energy while carried: over the hot spot of
    // the career's other passing drill he shows the no-energy reason (the last of his two), and the click there
    // leaves him carried and unassigned.
    ZrTrainingExercise* other = nullptr;
    for (u8 k = 1; !other && m_pExercises->GetSlotRecord(PITCH, k); ++k)
        if (ZrTrainingExercise* held = m_pExercises->GetTrainingExerciseInSlotLocation(PITCH, k);
            held && held != drill && held->GetRoles().size() == 1 &&
            held->GetExerciseType() == drill->GetExerciseType() && held->GetExerciseLevel() == drill->GetExerciseLevel())
            other = held;
    ASSERT_TRUE(other) << "the career's other passing drill";
    ZrEntity* otherSpot = other->GetRoles().begin()->second.GetHotSpot();
    ASSERT_TRUE(otherSpot);
    const ZrSceneGraphNode* otherNode = otherSpot->GetSceneGraphRoot();
    const ZrVec3 otherTarget = otherNode ? otherNode->GetWorldTranslation() : otherSpot->GetTranslation();
    ZrPlayerBaseEntity* tired = nullptr;
    for (u32 i = 0; i < squad->GetNumPlayers(); ++i) {
        ZrPlayerBaseEntity* candidate = squad->GetPlayerAt(i);
        const ZrPlayerDataComponent* data = candidate ? candidate->GetDataComponent() : nullptr;
        if (candidate != player && data && candidate->GetSceneObject() &&
            rules.FindRulesForPlayer(drill->GetExerciseType(), drill->GetExerciseLevel(),
                                     role->GetTrainingExerciseRoleLabel(), data->GetPlayerData()) &&
            (!tired || flat(candidate->GetTranslation(), target) > flat(tired->GetTranslation(), target)))
            tired = candidate;
    }
    ASSERT_TRUE(tired);
    const auto tiredChest = [&]() {
        const ZrVec3 at = tired->GetTranslation();
        return ZrVec3(at.m_fX, at.m_fY, at.m_fZ + 1.2f);
    };
    // Seen from the side where nobody stands before him, the pointer rests on him till whoever it passed over
    // before is forgotten.
    ZrVec3 side = front;
    for (const ZrVec3& each : {front, ZrVec3(6.0f, 0.0f, 0.2f), ZrVec3(-6.0f, 0.0f, 0.2f), ZrVec3(0.0f, 6.0f, 0.2f)}) {
        pointer(tiredChest(), each, false);
        const auto& hits = input->GetEntityRayHits();
        side = each;
        if (!hits.empty() && hits[0].m_pSceneObject == tired->GetSceneObject())
            break;
    }
    for (u32 i = 0; i < 50; ++i)
        pointer(tiredChest(), side, false);
    ASSERT_FALSE(input->GetEntityRayHits().empty());
    ASSERT_EQ(input->GetEntityRayHits()[0].m_pSceneObject, tired->GetSceneObject()) << "the pointer's ray meets him first";
    pointer(tiredChest(), side, true);
    ASSERT_EQ(drag->GetCarried().size(), 1u) << "the click lifts him";
    ASSERT_EQ(drag->GetCarried()[0].Get(), tired);
    auto* injuries = static_cast<ZrInjuryManager*>(level->GetComponentByRtti(ZrInjuryManager::GetStaticRtti()));
    ASSERT_TRUE(injuries);
    ZrInjuryManager::InjuredPlayer injury;
    injury.m_kEntity = tired;
    injury.m_uUnitsToInjuryEnd = 4;
    injury.m_uTotalInjuryUnits = 4;
    injuries->AddInjuredPlayer(injury);
    tired->GetDataComponent()->SetEnergy(0.0f);
    ASSERT_TRUE(injuries->IsPlayerInjured(tired));
    pointer(otherTarget, above, false);
    pointer(otherTarget, above, false);
    EXPECT_EQ(drag->GetIneligibleFlags(tired),
              u32(ZrDragAndDropEligibilityRules::FLAG_INJURED | ZrDragAndDropEligibilityRules::FLAG_NO_ENERGY));
    ZrGuiInterfacePlayerIcons::Request feedback{};
    ASSERT_TRUE(tired->GetPlayerIcons()->GetLast(ZrGuiInterfacePlayerIcons::REQUEST_DRAG_FEEDBACK_ICON, &feedback));
    EXPECT_EQ(feedback.m_aValues[1], g_uGuiMiActivityNotDroppableBecauseNoEnergy) << "the no-energy frame";
    pointer(otherTarget, above, true);
    for (u32 i = 0; i < 5; ++i)
        Step(true);
    EXPECT_EQ(drag->GetCarried().size(), 1u) << "still carried";
    EXPECT_EQ(m_pExercises->GetAssignedTrainingExerciseOfPlayer(tired), nullptr) << "not assigned";
    // Put down on the ground beside the pitch.
    const ZrVec3 beside(otherTarget.m_fX + 8.0f, otherTarget.m_fY - 8.0f, otherTarget.m_fZ);
    pointer(beside, above, false);
    pointer(beside, above, false);
    pointer(beside, above, true);
    input->ClearPickingState();
    for (u32 i = 0; i < 100 && drag->FindDropRecord(tired); ++i)
        Step(true);
    ASSERT_TRUE(drag->GetCarried().empty()) << "put down on the ground";
    // The save holds his row: a new career has none, the save loaded gives it back.
    // Each active row of the drill: its role and whether it names a player.
    const auto rowsOfTheDrill = [drillId]() {
        std::vector<std::pair<bool, u32>> rows;
        const ZrPlayerTrainingsDataTable* table = ZrPlayerTrainingsDataTable::GetBound();
        for (u32 slot = 0; table && slot < table->GetRowCount(); ++slot)
            if (const ZrDbRowRef row = table->GetRowAt(slot);
                row.m_uRecord && ZrPlayerTrainingsDataTable::GetExerciseId(row.m_uRecord) == drillId &&
                ZrPlayerTrainingsDataTable::GetActive(row.m_uRecord))
                rows.emplace_back(ZrPlayerTrainingsDataTable::GetPlayer(row.m_uRecord).m_uRecord != 0,
                                  ZrPlayerTrainingsDataTable::GetRole(row.m_uRecord));
        return rows;
    };
    const std::vector<std::pair<bool, u32>> saved = rowsOfTheDrill();
    ASSERT_EQ(saved.size(), 1u) << "his PlayerTrainings row";
    EXPECT_TRUE(saved[0].first);
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(0, m_kScreen.Get())) << ZrTestLogText(ZrLogger::ERROR);
    m_kScreen->BeginUnload(true);
    m_kScreen = nullptr;
    ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
    EXPECT_TRUE(rowsOfTheDrill().empty());
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->LoadGame(0, nullptr)) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(rowsOfTheDrill(), saved);
}

// The ground rules opened from the rules board's world icon on the grounds, seen from their panel camera: the
// lateness slider (the career's rules leave violence strict already) moved two steps right changes both bars at once
// to the preview's values while Behavior keeps the loaded rules; Confirm writes them and touches no player's data.
// A player late before then is punished as the loaded rule says (none), one late after it as the confirmed rule says
// (normal). The scheduler's Save writes the training slot; the day's save loaded by another process of the game shows
// the confirmed rules on the sliders, a player late there is punished at the confirmed level, and that process reads
// the saved training rows from the slot.
TEST_F(TrainingBuildingDrawnTest, TheGroundRulesBarsFollowAMovedSliderAtOnceAndConfirmWritesTheRules)
{
    const char* wanted = ZrPlatformGetEnvironment(RULES_SAVE_CHILD_LEVELS);
    if (ZrTestParentData() && wanted) {
        // The other process: the parent's saves copied into this one's data folder, then loaded.
        ASSERT_TRUE(ZrTestCopyParentData(Data()));
        u32 levels[4] = {};
        ASSERT_EQ(std::sscanf(wanted, "%u %u %u %u", &levels[0], &levels[1], &levels[2], &levels[3]), 4);
        ASSERT_NO_FATAL_FAILURE(LoadLanguage());
        ASSERT_NO_FATAL_FAILURE(LoadGrounds(0));
        const i32 board = m_pGui->GetWorldIcon(ZrWorldIconTypes::RULES_ID);
        ASSERT_NE(board, ZrPlaygroundGuiManager::NO_ICON);
        m_pGui->OnWorldIconClicked(nullptr, board);
        ZrRefPtr<ZrInterfaceTrainingGroundRules> rules(
            ZrRttiKindCast<ZrInterfaceTrainingGroundRules>(m_pGui->GetLastOpenedScreen()));
        ASSERT_TRUE(rules);
        for (u32 i = 0; i < 20 && rules->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
            Step();
        ASSERT_EQ(rules->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
        for (u32 i = 0; i < 4; ++i)
            EXPECT_EQ(rules->GetSliderLevel(i), levels[i]) << "slider " << i;
        const char* lateness = ZrInterfaceTrainingGroundRules::GetStrictnessTextKey(i32(levels[3]));
        EXPECT_EQ(ZrTestLateArrivalLines(m_kScreen->GetLevel(), lateness), 1u)
            << "a late player is punished as the confirmed lateness rule says: " << ZrTestLogText(ZrLogger::WARNING);
        ZrGuiManager::Get()->CloseInterface(rules.Get());
        for (u32 i = 0; i < 3; ++i)
            Step();
        rules = nullptr;
        ASSERT_TRUE(m_kScreen->BeginUnload(true));
        m_kScreen = nullptr;
        ZrEventsManager::Instance()->DispatchQueuedMessages();
        const char* schedule = ZrPlatformGetEnvironment(RULES_SAVE_CHILD_SCHEDULE);
        ASSERT_TRUE(schedule && *schedule);
        EXPECT_EQ(ScheduledExerciseIds(Saves() / "Save4" / "TRAINDB.GDB"), schedule) << "the saved training rows";
        return;
    }
    ZrLevel* level = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadRenderedGrounds(level));
    const ZrBehaviorData behavior;
    const auto codes = [&behavior] {
        return std::vector<u8>{behavior.GetRule(1), behavior.GetRule(2), behavior.GetRule(3), behavior.GetRule(4)};
    };
    const std::vector<u8> loaded = codes();
    ASSERT_EQ(ZrInterfaceTrainingGroundRules::DecodeRuleValue(loaded[ZrBehaviorData::BADBEHA_TYPE_LATENESS - 1]), 0u)
        << "the career starts without a lateness rule";

    // The rules board's button, pressed and clicked as its movie reports them, opens the ground rules.
    ZrGuiInterfaceBuildingIcons* icons = m_pGui->GetBuildingIcons();
    ASSERT_TRUE(icons);
    const ZrGuiInterfaceBuildingIcons::BuildingIconsData* board =
        icons->FindEntry(m_pGui->GetWorldIcon(ZrWorldIconTypes::RULES_ID));
    ASSERT_TRUE(board && board->m_pButton) << "the rules board's button";
    {
        ZrFlashValue left;
        left.SetNumber(0.0f);
        auto* button = ZrRttiKindCast<ZrGuiButton>(board->m_pButton);
        ASSERT_TRUE(button);
        button->OnEvent(ZrGuiButton::EVENT_PRESS, &left, 1);
        button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    }
    ZrRefPtr<ZrInterfaceTrainingGroundRules> rules(
        ZrRttiKindCast<ZrInterfaceTrainingGroundRules>(m_pGui->GetLastOpenedScreen()));
    ASSERT_TRUE(rules) << "the board opened the ground rules";
    EXPECT_FALSE(rules->IsOpenedFromDialogue());
    for (u32 i = 0; i < 20 && rules->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(rules->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    auto* flight = ZrRttiKindCast<ZrGuiCameraController>(m_pGui->GetCameraController());
    ASSERT_TRUE(flight);
    for (u32 i = 0; i < 200 && !flight->IsMoveFinished(); ++i)
        Frame();
    ASSERT_TRUE(flight->IsMoveFinished());
    ZrCamera* camera = level->GetActiveCamera();
    ASSERT_TRUE(camera);
    ZrVec3 position, lookAt;
    ASSERT_TRUE(ZrGui3dInterface::GetAnchorPoints(level, ZrString8("TrainingGroundRulesCamera"), position, lookAt));
    ExpectNear(camera->GetTranslation(), position, "arrived");
    camera->LookAt(lookAt);

    ZrFxMovieView* movie = rules->GetLoadedMovie()->GetFlashMovie()->GetBridgeMovie()->m_pkView;
    ZrFxNodeInfo window, coherenceBar, severityBar;
    ASSERT_TRUE(movie->GetNodeInfo("PlayerStatistics", window));
    ASSERT_TRUE(movie->GetNodeInfo("PlayerStatistics.RulesPanel.coherenceBar", coherenceBar));
    ASSERT_TRUE(movie->GetNodeInfo("PlayerStatistics.RulesPanel.severityBar", severityBar));
    ZrSceneObject* panel = level->FindEntityByName(ZrString8("TrainingGroundRulesPanelVolume"));
    ASSERT_TRUE(panel);
    const ZrVec3 top = panel->Prop_GetTranslation();
    const ZrMat3 turn = panel->Prop_GetRotation();
    const ZrClubGroundsFrame::Projection view = ProjectionOf(camera);
    // A movie point over the 1.6 x 0.9 m panel hung by its top edge's middle, to the frame.
    const auto onPanel = [&](f32 mx, f32 my, f32& fx, f32& fy) {
        const ZrVec3 local((mx / window.m_fWidth - 0.5f) * 1.6f, 0.0f, -my / window.m_fHeight * 0.9f);
        const ZrVec3 w = turn.Transform(local);
        const EnPoint3 p(top.m_fX + w.m_fX, top.m_fY + w.m_fY, top.m_fZ + w.m_fZ);
        return view.Project(p, fx, fy) && fx >= 0.0f && fy >= 0.0f && fx < 1280.0f && fy < 720.0f;
    };
    constexpr u32 FILL = 0x52B788;
    // The bar's filled share as drawn: its filled columns along its middle over its drawn width.
    const auto drawnShare = [&](const EnPixelData* shot, const ZrFxNodeInfo& bar, f32& share) {
        f32 x0, y0, x1, y1;
        if (!onPanel(bar.m_fX, bar.m_fY + bar.m_fHeight / 2, x0, y0) ||
            !onPanel(bar.m_fX + bar.m_fWidth, bar.m_fY + bar.m_fHeight / 2, x1, y1))
            return false;
        u32 filled = 0;
        for (u32 x = u32(x0 + 1.0f); x + 1 < u32(x1); ++x) {
            const u32 c = u32(ZrClubGroundsFrame::Channel(shot, x, u32(y0), 0)) << 16 |
                          u32(ZrClubGroundsFrame::Channel(shot, x, u32(y0), 1)) << 8 |
                          ZrClubGroundsFrame::Channel(shot, x, u32(y0), 2);
            filled += NearColour(c, FILL) ? 1u : 0u;
        }
        share = f32(filled) / (x1 - x0);
        return true;
    };
    const ZrUserSquadData squad = ZrUserSquadData::GetCurrent();
    EnPointer<EnPixelData> before(Shoot("rules_loaded"));
    ASSERT_TRUE(before);
    f32 coherence = 0.0f, severity = 0.0f;
    ASSERT_TRUE(drawnShare(before.Get(), coherenceBar, coherence));
    ASSERT_TRUE(drawnShare(before.Get(), severityBar, severity));
    EXPECT_NEAR(coherence, squad.GetRulesCoherence(), 3.0f / 255.0f + 2.0f / 400.0f) << "the loaded coherence";
    EXPECT_NEAR(severity, squad.GetRulesSeverity(), 3.0f / 255.0f + 2.0f / 400.0f) << "the loaded severity";

    // The pad's keys: down to the lateness slider, two steps right.
    ZrInterfaceTrainingGroundRules::RulesKeys down, right;
    down.m_bMenuDown = true;
    right.m_bMenuRight = true;
    for (u32 i = 0; i < 3; ++i)
        rules->HandleKeys(down);
    rules->HandleKeys(right);
    rules->HandleKeys(right);
    EXPECT_EQ(rules->GetSliderLevel(3), 2u);
    EXPECT_EQ(codes(), loaded) << "the preview writes nothing";
    f32 previewSeverity = 0.0f, previewCoherence = 0.0f;
    rules->PreviewRules(&previewSeverity, &previewCoherence);
    EXPECT_NE(previewSeverity, squad.GetRulesSeverity());
    EnPointer<EnPixelData> after(Shoot("rules_lateness_moved"));
    ASSERT_TRUE(after);
    ASSERT_TRUE(drawnShare(after.Get(), coherenceBar, coherence));
    ASSERT_TRUE(drawnShare(after.Get(), severityBar, severity));
    EXPECT_NEAR(coherence, previewCoherence, 3.0f / 255.0f + 2.0f / 400.0f) << "the previewed coherence";
    EXPECT_NEAR(severity, previewSeverity, 3.0f / 255.0f + 2.0f / 400.0f) << "the previewed severity";

    // Each squad player's data component's requests before Confirm: opened from the board, Confirm changes none.
    const ZrUserSquadManager* players = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(players && players->GetNumPlayers() > 0);
    const auto requests = [players] {
        std::vector<u32> flags;
        for (u32 i = 0; i < players->GetNumPlayers(); ++i) {
            const ZrPlayerBaseEntity* player = players->GetPlayerAt(i);
            const ZrPlayerDataComponent* data = player ? player->GetDataComponent() : nullptr;
            flags.push_back(data ? u32(data->IsShowingMoodChange()) | u32(data->IsShowingIssues()) << 1 |
                                       u32(data->IsRefreshingMoodIcon()) << 2
                                 : 8u);
        }
        return flags;
    };
    const std::vector<u32> untouched = requests();
    EXPECT_EQ(ZrTestLateArrivalLines(level, "ZR_GUI_STRICTNESS_NONE"), 1u)
        << "before Confirm a late player is punished as the loaded rule says: " << ZrTestLogText(ZrLogger::WARNING);
    rules->OnConfirm();
    std::vector<u8> confirmed = loaded;
    confirmed[ZrBehaviorData::BADBEHA_TYPE_LATENESS - 1] = ZrInterfaceTrainingGroundRules::EncodeRuleValue(2);
    EXPECT_EQ(codes(), confirmed);
    EXPECT_FLOAT_EQ(squad.GetRulesSeverity(), previewSeverity);
    EXPECT_FLOAT_EQ(squad.GetRulesCoherence(), previewCoherence);
    EXPECT_EQ(requests(), untouched) << "no player's data component touched";
    EXPECT_EQ(ZrTestLateArrivalLines(level, "ZR_GUI_STRICTNESS_NORMAL"), 1u)
        << "after Confirm a late player is punished as the confirmed rule says: " << ZrTestLogText(ZrLogger::WARNING);
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(rules.Get())) << "Confirm closes";
    std::string levels;
    for (u32 i = 0; i < 4; ++i)
        levels += (i ? " " : "") + std::to_string(rules->GetSliderLevel(i));
    rules = nullptr;

    // The scheduler from the canteen's button: Save writes the career's training rows into the training slot.
    std::string scheduled;
    {
        ZrDataTable* table = ZrDataDatabase::Instance()->GetTrainingExercisesTable();
        for (u32 slot = 0; slot < table->GetRowCount(); ++slot)
            if (const ZrDbRowRef row = table->GetRowAt(slot); row.m_uRecord)
                scheduled += std::to_string(ZrTrainingExercisesDataTable::GetExerciseId(row.m_uRecord)) + " ";
    }
    ASSERT_FALSE(scheduled.empty()) << "the career's training has its first exercise";
    m_pGui->OnWorldIconClicked(nullptr, m_pGui->GetWorldIcon(ZrWorldIconTypes::TRAINING_SCHEDULER_ID));
    ZrRefPtr<ZrGuiInterfaceTrainingScheduler> scheduler(
        ZrRttiKindCast<ZrGuiInterfaceTrainingScheduler>(m_pGui->GetLastOpenedScreen()));
    ASSERT_TRUE(scheduler);
    for (u32 i = 0; i < 20 && scheduler->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(scheduler->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_TRUE(scheduler->OnSave()) << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(m_pExercises->GetSaveSlot(), 4);
    EXPECT_TRUE(std::filesystem::exists(Saves() / "Save4" / "TRAINDB.GDB"));
    for (u32 i = 0; i < 5; ++i)
        Step();
    scheduler = nullptr;

    // The day's save, then another process loading it.
    ASSERT_TRUE(ZrSaveGameHelper::Instance()->SaveGameInSlot(0, m_kScreen.Get()));
    EXPECT_TRUE(ZrTestRunInOtherProcess(Data(), Work() / "other-process.txt",
                                        {std::string(RULES_SAVE_CHILD_LEVELS) + "=" + levels,
                                         std::string(RULES_SAVE_CHILD_SCHEDULE) + "=" + scheduled}));
}

// The ground rules confirmed while the manager talks with a player (the talk opens the screen): the player talked to
// shows his mood change and issues at his data component's next update, the other players nothing new.
TEST_F(TrainingBuildingScreenTest, RulesConfirmedDuringATalkHaveThePlayerTalkedToShowHowHeTakesThem)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrLevel* level = m_kScreen->GetLevel();
    const ZrUserSquadManager* players = ZrUserSquadManager::FindInLevel(level);
    ASSERT_TRUE(players && players->GetNumPlayers() >= 2);
    auto* talked = ZrPlayerEntity::DynamicCast(players->GetPlayerAt(0));
    ZrPlayerBaseEntity* other = players->GetPlayerAt(1);
    ASSERT_TRUE(talked && talked->GetDataComponent() && other && other->GetDataComponent());
    auto* dialogue = static_cast<ZrDialogueComponent*>(level->GetComponentByRtti(ZrDialogueComponent::GetStaticRtti()));
    ASSERT_TRUE(dialogue);
    // He is willing to talk, as his planner answers a willing player's "TryDialogue".
    ZrPersonAiComponent* ai = ZrPersonAiComponent::FindIn(talked);
    ASSERT_TRUE(ai);
    ai->SetAcceptsDialogue(true);
    ASSERT_TRUE(dialogue->StartDialogue(talked)) << ZrTestLogText(ZrLogger::ERROR);
    ASSERT_EQ(dialogue->GetDialoguePerson(), talked);
    for (ZrPlayerBaseEntity* player : {static_cast<ZrPlayerBaseEntity*>(talked), other})
        player->GetDataComponent()->ShowMoodEffects(false, false, false);

    ZrRefPtr<ZrInterfaceTrainingGroundRules> rules(new ZrInterfaceTrainingGroundRules(level));
    rules->SetCameraController(m_pGui->GetCameraController());
    ASSERT_TRUE(ZrGuiManager::Get()->OpenInterface(rules.Get()));
    rules->SetOpenedFromDialogue(true);
    for (u32 i = 0; i < 20 && rules->GetStatus() != ZrGuiInterface::COMPLETED; ++i)
        Step();
    ASSERT_EQ(rules->GetStatus(), ZrGuiInterface::COMPLETED) << ZrTestLogText(ZrLogger::ERROR);
    rules->OnConfirm();
    const ZrPlayerDataComponent* data = talked->GetDataComponent();
    EXPECT_TRUE(data->IsShowingMoodChange());
    EXPECT_TRUE(data->IsShowingIssues());
    EXPECT_FALSE(data->IsRefreshingMoodIcon());
    EXPECT_FALSE(other->GetDataComponent()->IsShowingMoodChange() || other->GetDataComponent()->IsShowingIssues() ||
                 other->GetDataComponent()->IsRefreshingMoodIcon())
        << "only the player talked to";
    EXPECT_FALSE(rules->IsOpenedFromDialogue()) << "the screen forgets the talk";
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(rules.Get()));
    dialogue->EndDialogue();
}

// The gymnasium's screen hides the grounds' training tips while it is open and shows them again once closed. With
// the mouse, the menu window's focused button loses its focus when erasing starts from placing (not from browsing)
// and when the list goes back to the categories.
TEST_F(TrainingBuildingScreenTest, TheGymnasiumHidesTheTipsWhileOpenAndDropsTheMouseFocusOnErasingAndGoingBack)
{
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    auto* tips = ZrGuiTrainingTips::DynamicCast(m_pGui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_TRAINING_TIPS));
    ASSERT_TRUE(tips);
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    Step();
    EXPECT_FALSE(tips->AreTipsVisible()) << "hidden while the screen is open";

    ZrGuiMovie* menu = m_kGym->GetMenuMovie();
    ASSERT_TRUE(menu);
    auto* window = ZrRttiKindCast<ZrGuiWindow>(menu->FindChildByName(ZrString8("MainWindow"), true));
    ASSERT_TRUE(window);
    auto* button = ZrRttiKindCast<ZrGuiWidget>(menu->FindChildByName(ZrString8("Button01"), true));
    ASSERT_TRUE(button);
    const auto focused = [&] { return window->GetFocusedChild() == button; };

    // From browsing, erasing keeps the focus.
    button->SetFocussed(true);
    ASSERT_TRUE(focused());
    m_kGym->EnterEraseMode();
    EXPECT_TRUE(focused()) << "erasing from browsing";
    m_kGym->LeaveEraseMode();

    // From placing, erasing drops it.
    ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
    button->SetFocussed(true);
    ASSERT_TRUE(focused());
    m_kGym->EnterEraseMode();
    EXPECT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_ERASE);
    EXPECT_FALSE(focused()) << "erasing from placing";
    EXPECT_EQ(window->GetFocusedChild(), nullptr);

    // Going back to the categories drops it.
    button->SetFocussed(true);
    ASSERT_TRUE(focused());
    m_kGym->BackToCategories();
    EXPECT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_BROWSE);
    EXPECT_EQ(window->GetFocusedChild(), nullptr) << "back to the categories";

    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    EXPECT_FALSE(ZrGuiManager::Get()->IsOpen(m_kGym.Get()));
    EXPECT_TRUE(tips->AreTipsVisible()) << "shown again once closed";
}

// Each shown lock of the gymnasium's menu carries, as its tooltip, the text of the challenge whose award reaches the
// upgrade level that unlocks the locked category's first exercise at the gymnasium; a lock nothing unlocks has none.
// The test first drops every gymnasium unlock of the loaded upgrades, then has a branch's second level unlock the
// first locked category's first exercise there.
TEST_F(TrainingBuildingScreenTest, TheGymnasiumsLocksTellTheChallengeThatUnlocksTheirCategory)
{
    ASSERT_NO_FATAL_FAILURE(LoadLanguage());
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrLevel* level = m_kScreen->GetLevel();
    ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(level);
    auto* challenges =
        static_cast<ZrChallengeManager*>(level->GetComponentByRtti(ZrChallengeManager::GetStaticRtti()));
    ASSERT_TRUE(upgrades && challenges);
    for (auto& [branch, levels] : upgrades->GetDefinitions().m_kBranchLevels)
        for (auto& branchLevel : levels) {
            auto& unlocks = branchLevel.m_kExerciseUnlocks;
            unlocks.erase(std::remove_if(unlocks.begin(), unlocks.end(),
                                         [](const auto& u) { return u.m_uLocationCategory == GYM; }),
                          unlocks.end());
        }
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    std::vector<Screen::ButtonState> states = m_kGym->FillCategoryButtons(0, m_kGym->GetButtonCount());
    const auto firstLocked = std::find_if(states.begin(), states.end(),
                                          [](const Screen::ButtonState& s) { return s.m_bLockShown; });
    ASSERT_NE(firstLocked, states.end()) << "a new career's gymnasium has a locked category";
    const u32 lockedType = m_kGym->GetCategories()[firstLocked->m_iCategory].m_kExercises.front().m_uType;
    for (const Screen::ButtonState& state : states)
        EXPECT_TRUE(state.m_strLockTooltip.IsEmpty()) << "nothing unlocks the gymnasium's exercises yet";
    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 3; ++i)
        Step();

    // A branch with a second level and a second challenge: that level unlocks the type at the gymnasium.
    const ZrChallenge* opening = nullptr;
    for (auto& [branch, levels] : upgrades->GetDefinitions().m_kBranchLevels)
        if (levels.size() >= 2 && (opening = challenges->GetChallenge(branch, 1))) {
            ZrEnvironmentUpgradeDefinitions::ExerciseUnlock unlock;
            unlock.m_uLocationCategory = GYM;
            unlock.m_kExerciseTypes = {lockedType};
            levels[1].m_kExerciseUnlocks.push_back(unlock);
            break;
        }
    ASSERT_TRUE(opening && !opening->m_strDescription.IsEmpty());
    const ZrString16 expected =
        LocalizeText(ZrString16().FromString8(ZrString8("@") + opening->m_strDescription.CStr()));
    EXPECT_NE(ZrNarrow(expected).CStr()[0], '@') << "the challenge's text is a language text";

    ASSERT_NO_FATAL_FAILURE(OpenGym());
    ZrGuiMovie* menu = m_kGym->GetMenuMovie();
    ASSERT_TRUE(menu);
    states = m_kGym->FillCategoryButtons(0, m_kGym->GetButtonCount());
    u32 told = 0;
    for (u32 n = 1; n <= states.size(); ++n) {
        const Screen::ButtonState& state = states[n - 1];
        if (!state.m_bLockShown)
            continue;
        SCOPED_TRACE(testing::Message() << "lock " << n);
        const bool opened = m_kGym->GetCategories()[state.m_iCategory].m_kExercises.front().m_uType == lockedType;
        EXPECT_EQ(ZrNarrow(state.m_strLockTooltip), ZrNarrow(opened ? expected : ZrString16()));
        char name[16];
        std::snprintf(name, sizeof(name), "LockPanel%02u", n);
        auto* lock = ZrRttiKindCast<ZrGuiWidget>(menu->FindChildByName(ZrString8(name), true));
        ASSERT_TRUE(lock);
        ZrString16 tooltip;
        lock->GetHintText(tooltip);
        EXPECT_EQ(ZrNarrow(tooltip), ZrNarrow(opened ? expected : ZrString16()));
        told += opened;
    }
    EXPECT_EQ(told, 1u);
}

// In a new career on the shipped data, every locked category of each training building (one of its own exercises)
// has an upgrade level that unlocks its first exercise there, and its lock tells a language text of the challenge reaching that level.
// The buildings share one definitions file: each building's menu keeps the categories with an exercise its location
// defines, locked or not, and no other building's: the gymnasium's four (its locked cardio among them), the locker
// room's two, the physiotherapist's one and the clinic's two, in the file's order of each, every one with an
// exercise of its location.
TEST_F(TrainingBuildingScreenTest, EachBuildingsMenuKeepsOnlyTheCategoriesOfItsLocation)
{
    using Types = ZrTrainingExercisesDataTypes;
    const struct
    {
        const char* m_pName;
        u32 m_uLocation;
        const char* m_pPrefix;
        u32 m_uCount;
    } cases[] = {
        {"gymnasium", Types::LOCATION_CATEGORY_GYMNASIUM, "ZR_GUI_TRAINING_CATEGORY_GYM_", 4},
        {"locker room", Types::LOCATION_CATEGORY_LOCKER_ROOM, "ZR_GUI_TRAINING_CATEGORY_LOCKER_", 2},
        {"physiotherapist's office", Types::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE,
         "ZR_GUI_TRAINING_CATEGORY_PHYSIO_", 1},
        {"psychology clinic", Types::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC, "ZR_GUI_TRAINING_CATEGORY_CLINIC_", 2},
    };
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_pName);
        ZrRefPtr<ZrGuiInterfaceTrainingCommon> screen;
        ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(c.m_uLocation, screen));
        EXPECT_EQ(screen->GetCategories().size(), c.m_uCount);
        for (const ZrTrainingGuiCategory& category : screen->GetCategories()) {
            // Its hint's key names its building.
            const std::string name = category.m_strHint.CStr();
            EXPECT_EQ(name.rfind(c.m_pPrefix, 0), 0u) << name;
            EXPECT_TRUE(std::any_of(category.m_kExercises.begin(), category.m_kExercises.end(),
                                    [&](const ZrTrainingGuiExercise& e) {
                                        return m_pExercises->IsTypeDefined(c.m_uLocation, e.m_uType);
                                    }))
                << name;
        }
        ZrGuiManager::Get()->CloseInterface(screen.Get());
        for (u32 i = 0; i < 3; ++i)
            Step();
    }
}

TEST_F(TrainingBuildingScreenTest, EveryBuildingsLockedCategoriesHaveAnUnlockingLevelAndAChallengesText)
{
    struct Case
    {
        const char* m_pName;
        u32 m_uLocation;
    };
    const Case cases[] = {
        {"gymnasium", ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_GYMNASIUM},
        {"locker room", ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_LOCKER_ROOM},
        {"physiotherapist's office", ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_PHYSIOTHERAPIST_OFFICE},
        {"psychology clinic", ZrTrainingExercisesDataTypes::LOCATION_CATEGORY_PSYCHOLOGY_CLINIC},
    };
    ASSERT_NO_FATAL_FAILURE(LoadLanguage());
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    ZrLevel* level = m_kScreen->GetLevel();
    const ZrEnvironmentUpgradeManager* upgrades = ZrEnvironmentUpgradeManager::FindInLevel(level);
    const auto* challenges =
        static_cast<const ZrChallengeManager*>(level->GetComponentByRtti(ZrChallengeManager::GetStaticRtti()));
    ASSERT_TRUE(upgrades && challenges);
    u32 lockedSeen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_pName);
        ZrRefPtr<ZrGuiInterfaceTrainingCommon> screen;
        ASSERT_NO_FATAL_FAILURE(OpenTrainingScreen(c.m_uLocation, screen));
        ASSERT_FALSE(screen->GetCategories().empty());
        for (const ZrTrainingGuiCategory& category : screen->GetCategories()) {
            // A menu lists its building's categories only (the next test); one of another building would stay
            // locked and no upgrade would unlock it.
            const bool ofTheBuilding = std::any_of(
                category.m_kExercises.begin(), category.m_kExercises.end(), [&](const ZrTrainingGuiExercise& e) {
                    return m_pExercises->IsExerciseAvailable(c.m_uLocation, e.m_uType, e.m_uLevel, false);
                });
            if (Screen::IsAvailable(category) || !ofTheBuilding)
                continue;
            SCOPED_TRACE(ZrNarrow(category.m_strName).CStr());
            ++lockedSeen;
            ASSERT_FALSE(category.m_kExercises.empty());
            u32 branch = 0;
            u32 index = 0;
            ASSERT_TRUE(upgrades->FindUnlockingUpgrade(c.m_uLocation, category.m_kExercises.front().m_uType, branch,
                                                       index));
            const ZrChallenge* challenge = challenges->GetChallenge(branch, index);
            ASSERT_TRUE(challenge) << "a challenge reaches level " << index + 1;
            const ZrString16 tooltip = screen->FindLockTooltip(category);
            ASSERT_FALSE(tooltip.IsEmpty());
            EXPECT_NE(ZrNarrow(tooltip).CStr()[0], '@') << "a language text";
            EXPECT_EQ(ZrNarrow(tooltip),
                      ZrNarrow(LocalizeText(
                          ZrString16().FromString8(ZrString8("@") + challenge->m_strDescription.CStr()))));
        }
        ZrGuiManager::Get()->CloseInterface(screen.Get());
        for (u32 i = 0; i < 3; ++i)
            Step();
    }
    EXPECT_GE(lockedSeen, 1u) << "a new career has some locked category";
}

// An exercise placed in the gymnasium of the generated world gets its tip from the shipped building interface: one
// ground tip with its name over its slot, run by the tips' activity.
TEST_F(TrainingBuildingScreenTest, AGymnasiumExercisePlacedByThePointerGetsItsGroundTipFromTheShippedInterface)
{
    ASSERT_NO_FATAL_FAILURE(LoadLanguage());
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    auto* tips = ZrGuiTrainingTips::DynamicCast(m_pGui->GetInterface(ZrPlaygroundGuiManager::INTERFACE_TRAINING_TIPS));
    ASSERT_TRUE(tips);
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    ASSERT_NO_FATAL_FAILURE(ChooseAnExercise());
    u8 slot = 0;
    ASSERT_NO_FATAL_FAILURE(ClickTheFirstFreeSlot(slot));
    for (u32 i = 0; i < 3; ++i)
        Step();
    ZrTrainingExercise* placed = m_pExercises->GetTrainingExerciseInSlotLocation(GYM, slot);
    ASSERT_TRUE(placed) << "placed at slot " << u32(slot);
    ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
    for (u32 i = 0; i < 5; ++i)
        Step();
    ASSERT_TRUE(tips->AreTipsVisible());
    u32 records = 0;
    const ZrGuiTrainingTips::TipRecord* tip = nullptr;
    for (const ZrGuiTrainingTips::TipRecord& record : tips->GetTips())
        if (record.m_kExercise.Get() == placed) {
            ++records;
            tip = &record;
        }
    ASSERT_EQ(records, 1u) << "one ground tip";
    EXPECT_FALSE(tip->m_bTwoMovie);
    ASSERT_TRUE(tip->m_kMovie);
    EXPECT_EQ(tip->m_kMovie->GetName(), ZrString8("ZrGui3DTrainingTips"));
    auto* status = ZrRttiKindCast<ZrGuiWidget>(tip->m_kMovie->FindChildByName(ZrString8("StatusIconButton"), true));
    ASSERT_TRUE(status);
    ZrFlashValue text;
    if (!status->GetWaitingProperty(ZrGuiWidget::PROPERTY_TEXT, text))
        status->GetFlashProperty(ZrGuiWidget::PROPERTY_TEXT, text);
    ASSERT_EQ(text.GetType(), ZrFlashValue::TYPE_STRING);
    EXPECT_FALSE(text.GetString().IsEmpty()) << "the exercise's name";
    ZrGuiTrainingTips::TipsGroundEntity* ground = nullptr;
    for (const ZrRefPtr<ZrEntity>& entity : tips->GetTipEntities())
        if (auto* each = ZrRttiKindCast<ZrGuiTrainingTips::TipsGroundEntity>(entity.Get()); each && each->GetMovie() == tip->m_kMovie.Get())
            ground = each;
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->GetActivity(), tips->GetTipsActivity());
    ASSERT_TRUE(ground->GetModel());
    // The label names the gymnasium's building: closed with its screen, the tip hides; opened, it shows.
    ZrBuildingEntity* building = ZrBuildingEntity::FindInLevel(m_kScreen->GetLevel(), ZrString8("Gymnasium"));
    ASSERT_TRUE(building && building->GetBuildingModel());
    const auto settle = [&] {
        for (u32 i = 0; i < 3; ++i)
            building->GetBuildingModel()->StepState();
        ground->Refresh();
    };
    settle();
    EXPECT_EQ(building->GetOpenState(), u32(ZrBuildingEntity::OPEN_STATE_CLOSED));
    EXPECT_FALSE(ground->GetModel()->Prop_GetVisible()) << "in the closed gymnasium";
    building->SetBuildingOpen(true);
    settle();
    EXPECT_TRUE(ground->GetModel()->Prop_GetVisible()) << "in the open gymnasium";
    const ZrVec3 at = ground->GetModel()->Prop_GetTranslation();
    const ZrVec3 place = m_pExercises->GetSlotRecord(GYM, slot)->m_kTransform.m_vTranslation;
    EXPECT_FLOAT_EQ(at.m_fX, place.m_fX);
    EXPECT_FLOAT_EQ(at.m_fY, place.m_fY);
    EXPECT_FLOAT_EQ(at.m_fZ, place.m_fZ + g_fGuiTrainingTipsZOffset) << "raised over its slot";
}

// The gymnasium's placement made three ways on a new career's grounds, each on the screen opened afresh with the
// gymnasium empty again: by the pointer (the first category's button clicked, which chooses its one offered exercise,
// then the first free slot's sector), by the keys alone through the bundled triggers (the arrows to that button,
// Return, then the left Control key with Return on the highlighted slot) and by the virtual pad alone (its directions
// and A): each makes the same TrainingExercises row in the same slot.
TEST_F(TrainingBuildingScreenTest, TheKeysAloneAndThePadAlonePlaceTheGymnasiumsExerciseAsThePointerDoes)
{
    ZrTestInputWindow input;
    ASSERT_TRUE(input.m_bReady);
    ASSERT_TRUE(ZrTestInputWindow::LoadTriggersFile(std::string(BTV_GAMEDATA_SOURCE_DIR) +
                                                    "/Settings/InputTriggers/ZrInputTriggers.xml"));
    ASSERT_NO_FATAL_FAILURE(LoadGrounds());
    const auto frame = [&] {
        ZrInputManager::Instance()->BeginFrame();
        Step();
        ZrInputManager::Instance()->EndFrame();
    };
    // The engine keyboard's codes; SDL's controller buttons A 0 and the direction left 13.
    constexpr u32 KEY_RETURN = 28, KEY_L_CONTROL = 29, KEY_LEFT = 123, KEY_DOWN = 126;
    constexpr u32 PAD_A = 0, PAD_LEFT = 13;
    bool pad = false;
    const auto press = [&](u32 key) {
        if (pad) {
            ASSERT_TRUE(ZrPlatformSetVirtualPadButton(input.m_iPad, key, true));
            frame();
            ASSERT_TRUE(ZrPlatformSetVirtualPadButton(input.m_iPad, key, false));
        } else {
            ASSERT_TRUE(ZrPlatformPushKey(key, true));
            frame();
            ASSERT_TRUE(ZrPlatformPushKey(key, false));
        }
        frame();
    };
    const auto focusedIn = [](ZrGuiMovie* movie) -> std::string {
        auto* window = movie ? ZrRttiKindCast<ZrGuiWindow>(movie->GetChild(0)) : nullptr;
        ZrGuiObject* focused = window ? window->GetFocusedChild() : nullptr;
        return focused ? focused->GetName().CStr() : "";
    };
    // The TrainingExercises rows at the gymnasium's slot: type, level, location and slot of each.
    const auto rowOf = [](u8 slot) {
        using Table = ZrTrainingExercisesDataTable;
        std::vector<u32> rows;
        for (u32 i = 0; i < Table::GetBound()->GetLiveRowCount(); ++i) {
            const u32 row = Table::GetBound()->GetRowAt(i).m_uRecord;
            if (u32(Table::GetLocationCategory(row)) == GYM && Table::GetLocationSlot(row) == slot)
                rows.insert(rows.end(), {u32(Table::GetExerciseType(row)), u32(Table::GetExerciseLevel(row)), GYM,
                                         u32(slot)});
        }
        return rows;
    };
    // The placed exercise erased and the screen closed: the next road starts on an empty gymnasium.
    const auto eraseAndClose = [&](u8 slot) {
        m_kGym->EnterEraseMode();
        m_kGym->ActivateSlot(u8(slot - 1));
        ASSERT_EQ(m_pExercises->GetTrainingExerciseInSlotLocation(GYM, slot), nullptr);
        ASSERT_TRUE(rowOf(slot).empty()) << "its row gone";
        ZrGuiManager::Get()->CloseInterface(m_kGym.Get());
        for (u32 i = 0; i < 5; ++i)
            frame();
        ASSERT_FALSE(ZrGuiManager::Get()->IsOpen(m_kGym.Get()));
        m_kGym = nullptr;
    };

    // By the pointer.
    ASSERT_NO_FATAL_FAILURE(OpenGym());
    auto* button = ZrRttiKindCast<ZrGuiButton>(m_kGym->GetMenuMovie()->FindChildByName(ZrString8("Button01"), true));
    ASSERT_TRUE(button);
    ZrFlashValue left;
    left.SetNumber(0.0f);
    button->OnEvent(ZrGuiButton::EVENT_CLICK, &left, 1);
    ASSERT_EQ(m_kGym->GetOpenCategory(), 0);
    // A new career's gymnasium offers one exercise of its first category: its button chooses it at once.
    ASSERT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_PLACE);
    u8 slot = 0;
    ASSERT_NO_FATAL_FAILURE(ClickTheFirstFreeSlot(slot));
    const std::vector<u32> byPointer = rowOf(slot);
    ASSERT_EQ(byPointer.size(), 4u) << "one row: " << ZrTestLogText(ZrLogger::ERROR);
    EXPECT_EQ(byPointer[0], m_pExercises->GetTrainingExerciseInSlotLocation(GYM, slot)->GetExerciseType());
    ASSERT_NO_FATAL_FAILURE(eraseAndClose(slot));

    for (const bool byPad : {false, true}) {
        SCOPED_TRACE(byPad ? "the pad" : "the keys");
        pad = byPad;
        if (pad) {
            ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("JOYPAD"));
            input.m_iPad = ZrPlatformAttachVirtualPad();
            ASSERT_GE(input.m_iPad, 0);
            frame();
        }
        ASSERT_NO_FATAL_FAILURE(OpenGym());
        frame();
        // The menu's focus starts on its close button, at the top right; for the pad the screen has moved it down
        // once into the buttons, to the first row's right one. Left then reaches the first category's.
        if (pad) {
            EXPECT_EQ(focusedIn(m_kGym->GetMenuMovie()), "Button02");
        } else {
            EXPECT_EQ(focusedIn(m_kGym->GetMenuMovie()), "Close");
            press(KEY_DOWN);
        }
        press(pad ? PAD_LEFT : KEY_LEFT);
        ASSERT_EQ(focusedIn(m_kGym->GetMenuMovie()), "Button01");
        press(pad ? PAD_A : KEY_RETURN);
        ASSERT_EQ(m_kGym->GetOpenCategory(), 0);
        ASSERT_EQ(m_kGym->GetMode(), Screen::TRAINING_MODE_PLACE) << "the category's one offered exercise is chosen";
        ASSERT_EQ(m_kGym->GetFocusedSlot(), u8(slot - 1)) << "the first free slot is highlighted";
        // On the keyboard the slots take their keys with the left Control key held; the pad's A places at once.
        if (!pad) {
            ASSERT_TRUE(ZrPlatformPushKey(KEY_L_CONTROL, true));
            frame();
        }
        press(pad ? PAD_A : KEY_RETURN);
        if (!pad) {
            ASSERT_TRUE(ZrPlatformPushKey(KEY_L_CONTROL, false));
            frame();
        }
        EXPECT_EQ(rowOf(slot), byPointer);
        EXPECT_EQ(m_pExercises->GetExerciseCount(), 2u) << "the gymnasium's one and the grounds' first exercise";
        ASSERT_NO_FATAL_FAILURE(eraseAndClose(slot));
    }
}
