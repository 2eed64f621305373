// ZrMainMenuTestScreen tests on the build's generated world: the screen loads the background and reloads the
// databases, the seed counts only before loading, the new career writes the squad and asks for the right screen;
// the manager's settings and scene parameters from small documents.
#include "game/screens/ZrMainMenuTestScreen.h"

#include "core/ZrRandomizer.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlNode.h"
#include "core/ZrXmlReader.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataTables.h"
#include "data/ZrSquadData.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/app/ZrBtvApp.h"
#include "game/flow/ZrGuiMainMenuManager.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "game/presentation/ZrAutoOrbitCameraController.h"
#include "game/screens/ZrScreenTransitionLevelComponent.h"
#include "app/ZrRendererConfigWin32.h"
#include "app/ZrRendererManager.h"
#include "gui/ZrFlashManager.h"
#include "rtti/ZrRttiClass.h"
#include "screens/frontend/kiteditor/ZrKitEditorLogoEntityComponent.h"
#include "app/ZrCamera.h"
#include "app/ZrLevel.h"
#include "engine/main/EnNode.h"
#include "gui/ZrGuiCursor.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiManager.h"
#include "render/ZrRenderClick.h"
#include "scene/ZrDynamicEffect.h"
#include "scene/ZrEffect.h"
#include "scene/ZrSceneGraph.h"
#include "scene/ZrSceneObject.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "screens/club/ZrScreenSpaceCameraController.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "media/audio/ZrDesignerEventManager.h"
#include "rtti/ZrTaskContext.h"
#include "screens/frontend/kiteditor/ZrKitEditorEntities.h"
#include "screens/frontend/kiteditor/ZrKitEditorPlayerEntityComponent.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
const std::string kMenuWorld = BTV_GAMEDATA_BUILD_DIR;

ZrPath MenuWide(const std::string& path)
{
    ZrString16 text;
    text.FromUtf8(path.c_str());
    return ZrPath(text);
}

std::string MenuNarrow(const ZrStringBase16& text)
{
    return ZrToUtf8(text).CStr();
}

ZrDbRowRef MenuFirstSquad()
{
    const ZrSquadsDataTable* squads = ZrDataDatabase::Instance()->GetSquadsTable();
    for (u32 slot = 0; slot < squads->GetRowCount(); ++slot)
        if (!squads->GetRowAt(slot).IsEmpty())
            return squads->GetRowAt(slot);
    return ZrDbRowRef{0, 0};
}
ZrDbRowRef MenuOtherSquad(const ZrDbRowRef& than)
{
    const ZrSquadsDataTable* squads = ZrDataDatabase::Instance()->GetSquadsTable();
    for (u32 slot = 0; slot < squads->GetRowCount(); ++slot)
        if (!squads->GetRowAt(slot).IsEmpty() && squads->GetRowAt(slot).m_uRecord != than.m_uRecord)
            return squads->GetRowAt(slot);
    return ZrDbRowRef{0, 0};
}

std::string MenuPlayerNames(const ZrDbRowRef& squad)
{
    ZrPlayerList players;
    ZrSquadData(squad.m_uRecord).GetPlayers(players);
    std::string names;
    for (const ZrPlayerData& player : players) {
        const u32 row = player.GetRow().m_uRecord;
        names += MenuNarrow(ZrPlayersDataTable::GetFirstName(row)) + " " + MenuNarrow(ZrPlayersDataTable::GetSurname(row)) +
                 " " + MenuNarrow(ZrPlayersDataTable::GetNickName(row)) + ";";
    }
    return names;
}

class ZrMainMenuTestScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ASSERT_TRUE(ZrFileSystem::GetCurrentDir(m_kPrevious));
        ASSERT_TRUE(ZrFileSystem::SetCurrentDir(MenuWide(kMenuWorld), true));
        ZrGuiManager::Create();
        ZrDesignerEventManager::CreateInstance();
        ZrRandomizer::SeedAll();
        m_pApp = new ZrBtvApp();
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        delete m_pApp;
        if (ZrDesignerEventManager* audio = ZrDesignerEventManager::Get())
            audio->Shutdown();
        ZrGuiManager::Destroy();
        ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION", true);
        ZrFileSystem::SetCurrentDir(m_kPrevious, true);
    }
    // Loads a new menu screen and waits (bounded) for its jobs; the state it ends in.
    ZrScreen::ScreenState LoadScreen(i32 seed)
    {
        m_kScreen = new ZrMainMenuTestScreen();
        if (seed >= 0)
            m_kScreen->SetBackgroundSceneSeed(u32(seed));
        ZrRefPtr<ZrTaskContext> context(new ZrTaskContext());
        if (!m_kScreen->BeginLoad(context.Get()))
            return ZrScreen::FAILED;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The screen counts as loading until the interface manager has opened the menu's interfaces (a frame's
        // update).
        while (m_kScreen->GetState() == ZrScreen::LOADING && std::chrono::steady_clock::now() < deadline) {
            ZrGuiManager::Get()->Update(nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return m_kScreen->GetState();
    }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }
    std::string Warnings() const { return ZrTestLogTextAfter(ZrLogger::WARNING, m_uSequence); }

    ZrBtvApp* m_pApp = nullptr;
    ZrRefPtr<ZrMainMenuTestScreen> m_kScreen;
    ZrPath m_kPrevious;
    u32 m_uSequence = 0;
};

ZrRefPtr<ZrXmlNode> MenuParse(const std::string& text)
{
    u32 line = 0;
    return ZrXmlReader::ParseBytes(reinterpret_cast<const u8*>(text.data()), u32(text.size()), &line);
}

// The 19 floats and 2 bools, with the first float given.
std::string MenuCameraSettings(const char* element, const char* first, const char* context)
{
    std::string text = std::string("<") + element;
    for (u32 i = 0; i < ZrGuiMainMenuManager::CameraSettings::FLOAT_COUNT; ++i) {
        text += std::string(" ") + MenuNarrow(ZrConstString16(ZrGuiMainMenuManager::CameraSettings::FLOAT_NAMES[i])) +
                "=\"" + (i == 0 ? first : "1.5") + "\"";
    }
    text += std::string(" contextZoomEnabled=\"") + context +
            "\" disableGroundFocalPointTranslationWhenCursorIsNotInWindow=\"0\"/>";
    return text;
}

std::string MenuScene(const char* file, const std::string& inner = "")
{
    return std::string("<scene fileName=\"") + file +
           "\" cameraPos=\"1 2 3\" cameraRotSpeed=\"0.1\" cameraStartRot=\"0\" cameraZoomDistance=\"30\"" +
           (inner.empty() ? "/>" : ">" + inner + "</scene>");
}
} // namespace

TEST_F(ZrMainMenuTestScreenTest, TheScreenLoadsItsBackgroundReloadsTheDatabasesAndStartsTheMenu)
{
    ZrSaveGameHelper::Instance()->SetCurrentSlot(1);
    ASSERT_EQ(LoadScreen(-1), ZrScreen::LOADED) << Errors() << Warnings();
    EXPECT_TRUE(ZrDataDatabase::Instance()->IsMainDbLoaded());
    EXPECT_EQ(ZrDataDatabase::Instance()->GetSquadsTable()->GetLiveRowCount(), 246u);
    EXPECT_EQ(ZrSaveGameHelper::Instance()->GetCurrentSlot(), ZrSaveGameHelper::NO_SLOT);
    ZrGuiMainMenuManager* menu = m_kScreen->GetMainMenuManager();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetTotBackgroundScenes(), 3u);
    EXPECT_EQ(menu->GetBackgroundSceneIndex(), menu->GetRandomSeed() % 3);
    ASSERT_NE(menu->GetScreenTransition(), nullptr);
    EXPECT_EQ(menu->GetScreenTransition()->GetDirection(), ZrScreenTransitionLevelComponent::FADE_OUT);
    EXPECT_NE(menu->GetKitPlayer(), nullptr);
    EXPECT_NE(menu->GetKitLogo(), nullptr);
    EXPECT_NE(menu->GetKitTransition(), nullptr);
    // The menu interface holds the kit editor's objects and the overlay's controller; both interfaces open.
    ZrGuiMainMenu* gui = menu->GetMainMenu();
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->GetVariant(), ZrGuiMainMenu::VARIANT_FRONT_END);
    EXPECT_EQ(gui->GetKitPlayer(), menu->GetKitPlayer());
    EXPECT_EQ(gui->GetKitLogo(), menu->GetKitLogo());
    EXPECT_EQ(gui->GetKitTransition(), menu->GetKitTransition());
    EXPECT_EQ(gui->GetScreenTransition(), menu->GetScreenTransition());
    ASSERT_NE(menu->GetOverlayCameraController(), nullptr);
    EXPECT_EQ(gui->GetOverlayCameraController(), menu->GetOverlayCameraController());
    EXPECT_EQ(menu->GetOverlayCameraController()->GetCamera(), menu->GetOverlayCamera());
    EXPECT_EQ(menu->GetOverlayCameraController()->GetTarget(), menu->GetKitPlayer());
    EXPECT_EQ(ZrGuiManager::Get()->FindInterface(ZrGuiMainMenu::GetStaticRtti()), gui);
    ASSERT_NE(menu->GetCursor(), nullptr);
    EXPECT_FALSE(menu->GetCursor()->IsJoypad());
    EXPECT_EQ(ZrGuiManager::Get()->FindInterface(ZrGuiCursor::GetStaticRtti()), menu->GetCursor());
    ASSERT_NE(menu->GetPlayerLight(), nullptr);
    ASSERT_NE(menu->GetLogoLight(), nullptr);
    ASSERT_NE(menu->GetOverlayRenderClick(), nullptr);
    EXPECT_STREQ(menu->GetOverlayRenderClick()->GetClick()->GetName(), ZrGuiMainMenuManager::OVERLAY_RENDER_CLICK_NAME);
    EXPECT_EQ(menu->GetOverlayRenderClick()->GetOwner(), nullptr) << "the overlay joins the level with the menu";
    // Headless the menu stays open with no choice made.
    EXPECT_TRUE(m_kScreen->Initialize());
    EXPECT_EQ(m_pApp->GetRequestedScreen(), nullptr);
    EXPECT_EQ(menu->m_kNewGameSelected.GetCount(), 1u);
    EXPECT_NE(menu->GetOverlayRenderClick()->GetOwner(), nullptr);
    // "Logo light" falls on the logo, "Player light" on the player and the transition effect.
    EXPECT_EQ(menu->GetLogoLight()->GetAffectedNodeCount(), 1u);
    EXPECT_EQ(menu->GetPlayerLight()->GetAffectedNodeCount(), 2u);
    EXPECT_TRUE(menu->GetKitLogo()->GetSceneObject()->HasEffect(menu->GetLogoLight()));
    EXPECT_TRUE(menu->GetKitTransition()->GetSceneObject()->HasEffect(menu->GetPlayerLight()));
    // A new face rebuilds the footballer's meshes with the player's light let go meanwhile: he is lit by it again
    // afterwards, and his graph updates its effects.
    {
        ZrSceneObject* footballer = menu->GetKitPlayer()->GetSceneObject();
        EXPECT_TRUE(footballer->HasEffect(menu->GetPlayerLight()));
        ZrKitEditorPlayerEntityComponent* kit =
            static_cast<ZrKitEditorPlayerEntity*>(menu->GetKitPlayer())->GetKitEditorComponent();
        ASSERT_NE(kit, nullptr);
        footballer->GetSceneGraph()->ClearUpdateRequests();
        ZrKitEditorPlayerEntityComponent::GenerationCode face = kit->GetGenerationCode();
        face.SetValueToBuffer(ZrKitEditorPlayerEntityComponent::GenerationCode::HEAD_DATA_BIT, 32, 0x2468ACE0u);
        kit->ClearScriptCalls();
        kit->SetGenerationCode(face);
        ASSERT_EQ(kit->GetScriptCalls().size(), 1u);
        EXPECT_EQ(kit->GetScriptCalls()[0], ZrString8("KitEditorGenerateFaceAndSkin"));
        EXPECT_TRUE(footballer->HasEffect(menu->GetPlayerLight()));
        EXPECT_EQ(menu->GetPlayerLight()->GetAffectedNodeCount(), 2u);
        EXPECT_NE(footballer->GetSceneGraph()->GetPendingUpdates() & ZrSceneGraph::UPDATE_EFFECTS, 0u);
    }
    EXPECT_EQ(static_cast<ZrKitEditorPlayerEntity*>(menu->GetKitPlayer())->m_uFlags & 1u, 0u);
    EXPECT_EQ(static_cast<ZrKitEditorLogoEntity*>(menu->GetKitLogo())->m_uFlags & 1u, 0u);
    // The kit scene's stand is in no view of the menu: left shown, it stood in the background scene.
    ASSERT_NE(menu->GetKitStand(), nullptr);
    EXPECT_FALSE(menu->GetKitStand()->IsVisible());
    // Nodes that name the "3d Overlay" view are drawn through the overlay camera.
    std::vector<En3DRenderView*> views;
    menu->GetOverlayRenderClick()->GetRenderViews(views);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->GetCamera(), menu->GetOverlayCamera()->GetEnCamera());
    EnPointer<EnNode> node(new EnNode);
    ZrRenderClick::SetRenderViewName(node, ZrGuiMainMenuManager::OVERLAY_RENDER_CLICK_NAME);
    ASSERT_NE(m_kScreen->GetLevel(), nullptr);
    EXPECT_EQ(m_kScreen->GetLevel()->ResolveRenderView(node), views[0]);
    const ZrRefPtr<ZrGuiMainMenu> closed(gui);
    const ZrRefPtr<ZrDynamicEffect> playerLight(menu->GetPlayerLight());
    EXPECT_TRUE(m_kScreen->Unload(false));
    EXPECT_EQ(playerLight->GetAffectedNodeCount(), 0u) << "the lights let go of the kit when the menu goes";
    EXPECT_EQ(m_kScreen->GetMainMenuManager(), nullptr);
    EXPECT_EQ(closed->GetKitPlayer(), nullptr) << "the manager takes its objects back";
    EXPECT_EQ(closed->GetOverlayCameraController(), nullptr);
    EXPECT_EQ(ZrGuiManager::Get()->FindInterface(ZrGuiMainMenu::GetStaticRtti()), nullptr);
    EXPECT_EQ(ZrGuiManager::Get()->FindInterface(ZrGuiCursor::GetStaticRtti()), nullptr);
    EXPECT_EQ(Errors(), "");
}

namespace
{
struct MenuChoices
{
    std::string m_strCalls;
    static void Quit(void* object) { static_cast<MenuChoices*>(object)->m_strCalls += "quit;"; }
    static void Playground(void* object) { static_cast<MenuChoices*>(object)->m_strCalls += "playground;"; }
    static void NewGame(void* object, void* parameters, void*)
    {
        static_cast<MenuChoices*>(object)->m_strCalls += parameters ? "new game;" : "new game without parameters;";
    }
    static void Continue(void* object, u32 slot)
    {
        static_cast<MenuChoices*>(object)->m_strCalls += "continue " + std::to_string(slot) + ";";
    }
};
} // namespace

TEST_F(ZrMainMenuTestScreenTest, TheMenuInterfaceRelaysItsChoicesAndADisplayChangeReachesTheCursorAndTheLens)
{
    ASSERT_EQ(LoadScreen(-1), ZrScreen::LOADED) << Errors();
    ZrGuiMainMenuManager* menu = m_kScreen->GetMainMenuManager();
    ASSERT_NE(menu, nullptr);
    ZrGuiMainMenu* gui = menu->GetMainMenu();
    ASSERT_NE(gui, nullptr);
    MenuChoices choices;
    menu->m_kQuitSelected.Add(ZrDelegate(&choices, &MenuChoices::Quit));
    menu->m_kPlaygroundSelected.Add(ZrDelegate(&choices, &MenuChoices::Playground));
    menu->m_kNewGameSelected.Add(ZrDelegate(&choices, &MenuChoices::NewGame));
    menu->m_kContinueSelected.Add(ZrDelegate(&choices, &MenuChoices::Continue));
    ZrMainMenuNewGameParameters parameters;
    gui->m_kPlaygroundRequested.Invoke0();
    gui->m_kNewGameRequested.Invoke2Pointers(&parameters, nullptr);
    gui->m_kLoadGameRequested.Invoke(2);
    gui->m_kQuitRequested.Invoke0();
    gui->m_kMainMenuRequested.Invoke0();
    EXPECT_EQ(choices.m_strCalls, "playground;new game;continue 2;quit;");

    // The lens: 34.5 degrees high, the viewport's shape, near 1 and far 1000 (no renderer: display aspect 1).
    ZrCamera* camera = menu->GetOverlayCamera();
    ASSERT_NE(camera, nullptr);
    const f32 top = std::tan(34.5f * 3.14159265f / 360.0f);
    EXPECT_NEAR(camera->GetFrustum().m_fTop, top, 1e-5f);
    EXPECT_NEAR(camera->GetFrustum().m_fRight, top, 1e-5f);
    EXPECT_EQ(camera->GetFrustum().m_fNear, 1.0f);
    EXPECT_EQ(camera->GetFrustum().m_fFar, 1000.0f);
    // A video change resets the cursor, applies the lens to the new viewport and asks the overlay to place again.
    camera->SetViewport(0.0f, 0.5f, 1.0f, 0.0f);
    menu->GetOverlayCameraController()->SetRefresh(false);
    const u32 resets = menu->GetCursor()->GetResetCount();
    gui->m_kVideoSettingsApplied.Invoke0();
    EXPECT_EQ(menu->GetCursor()->GetResetCount(), resets + 1);
    EXPECT_TRUE(menu->GetOverlayCameraController()->NeedsRefresh());
    EXPECT_NEAR(camera->GetFrustum().m_fRight, top * 0.5f, 1e-5f);
    EXPECT_NEAR(camera->GetFrustum().m_fLeft, -top * 0.5f, 1e-5f);
    gui->m_kAudioSettingsApplied.Invoke0();

    // Detached, the manager no longer listens to the menu.
    const ZrRefPtr<ZrGuiMainMenu> kept(gui);
    EXPECT_TRUE(m_kScreen->Unload(false));
    choices.m_strCalls.clear();
    kept->m_kQuitRequested.Invoke0();
    EXPECT_EQ(kept->m_kQuitRequested.GetCount(), 0u);
    EXPECT_EQ(choices.m_strCalls, "");
    EXPECT_EQ(Errors(), "");

    // The cursor follows the input device.
    const ZrString8 device = ZrSettings::GetString8Unsafe("ZR_ENGINE_INPUT_DEVICE");
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("JOYPAD"));
    EXPECT_TRUE(ZrGuiCursor::CreateForInputDevice()->IsJoypad());
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", device);
    EXPECT_FALSE(ZrGuiCursor::CreateForInputDevice()->IsJoypad());
}

namespace
{
// A cursor whose movie has a 3D screen element, or none after Drop.
class ElementCursor : public ZrGuiCursor
{
public:
    ZrGuiObject* Get3dScreenElement() const override { return m_kElement.Get(); }
    ZrRefPtr<ZrGuiObject> m_kElement{new ZrGuiObject()};
};
} // namespace

TEST_F(ZrMainMenuTestScreenTest, TheMouseCursorGetsAViewRenderClickInTheHudPass)
{
    ASSERT_EQ(LoadScreen(-1), ZrScreen::LOADED) << Errors();
    ZrGuiMainMenuManager* menu = m_kScreen->GetMainMenuManager();
    ASSERT_NE(menu, nullptr);
    ZrRenderClick* holder = menu->GetCursorRenderClick();
    ASSERT_NE(holder, nullptr);
    // Neither the holder nor the engine click has a game class record of its own.
    EXPECT_EQ(holder->GetRtti(), ZrRenderClick::GetStaticRtti());
    auto* step = dynamic_cast<ZrStepRenderClick*>(holder);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetStep(), ZrRenderClick::STEP_HUD);
    EnRenderClick* click = holder->GetClick();
    ASSERT_NE(click, nullptr);
    EXPECT_STREQ(click->GetName(), ZrGuiMainMenuManager::CURSOR_RENDER_CLICK_NAME);
    EXPECT_STREQ(click->GetRTTI()->GetName(), "ZrGuiMainMenuManager::CursorViewRenderClick");
    EXPECT_TRUE(click->GetRTTI()->IsKindOf(&EnClassRecords::EnViewRenderClick));
    EXPECT_EQ(holder->GetOwner(), nullptr) << "the click joins the level with the menu";
    EXPECT_TRUE(m_kScreen->Initialize());
    EXPECT_EQ(holder->GetOwner(), m_kScreen->GetLevel());

    // The headless cursor has no element: rendered, the click draws nothing.
    auto* cursorClick = static_cast<ZrGuiMainMenuManager::CursorViewRenderClick*>(click);
    click->Render(1);
    EXPECT_EQ(cursorClick->GetElementCount(), 0u);
    EXPECT_EQ(cursorClick->GetNumObjectsDrawn(), 0u);

    // Leaving the menu takes the click out of the level.
    const ZrRefPtr<ZrRenderClick> kept(holder);
    EXPECT_TRUE(m_kScreen->Unload(false));
    EXPECT_EQ(kept->GetOwner(), nullptr);
    EXPECT_EQ(Errors(), "");
}

// The click alone: it hands the cursor's element over once however often it renders, and empties its list when the
// element goes or the cursor does.
TEST(ZrGuiMainMenuManagerTest, TheCursorViewRenderClickTakesTheCursorsElementOnce)
{
    ZrTestStartSceneFramework();
    ZrRefPtr<ElementCursor> cursor(new ElementCursor());
    EnPointer<ZrGuiMainMenuManager::CursorViewRenderClick> click(
        new ZrGuiMainMenuManager::CursorViewRenderClick(cursor.Get()));
    click->PerformRendering(1);
    click->PerformRendering(2);
    ASSERT_EQ(click->GetElementCount(), 1u);
    EXPECT_EQ(click->GetElement(0), cursor->m_kElement.Get());
    EXPECT_EQ(click->GetElement(1), nullptr);
    EXPECT_EQ(click->GetNumObjectsDrawn(), 1u);
    EXPECT_GE(click->GetRenderingTime(), 0.0f);
    cursor->m_kElement = nullptr;
    click->PerformRendering(3);
    EXPECT_EQ(click->GetElementCount(), 0u);
    EXPECT_EQ(click->GetNumObjectsDrawn(), 0u);
    cursor->m_kElement = new ZrGuiObject();
    click->SetCursor(nullptr);
    click->PerformRendering(4);
    EXPECT_EQ(click->GetElementCount(), 0u);
}

TEST_F(ZrMainMenuTestScreenTest, TheJoypadCursorHasNoViewRenderClick)
{
    const ZrString8 device = ZrSettings::GetString8Unsafe("ZR_ENGINE_INPUT_DEVICE");
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", ZrString8("JOYPAD"));
    const ZrScreen::ScreenState state = LoadScreen(-1);
    ZrSettings::SetString8Unsafe("ZR_ENGINE_INPUT_DEVICE", device);
    ASSERT_EQ(state, ZrScreen::LOADED) << Errors();
    ZrGuiMainMenuManager* menu = m_kScreen->GetMainMenuManager();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->GetCursor(), nullptr);
    EXPECT_TRUE(menu->GetCursor()->IsJoypad());
    EXPECT_EQ(menu->GetCursorRenderClick(), nullptr);
    EXPECT_NE(menu->GetOverlayRenderClick(), nullptr);
    EXPECT_TRUE(m_kScreen->Initialize());
    EXPECT_TRUE(m_kScreen->Unload(false));
    EXPECT_EQ(Errors(), "");
}

TEST_F(ZrMainMenuTestScreenTest, TheMenuAfterALoadTakesThoseDatabasesAndLaterMenusLoadThemAgain)
{
    // A mark in memory tells a reload apart: loading from the files wipes it.
    const auto mark = [] { ZrSquadsDataTable::SetCoachName(MenuFirstSquad().m_uRecord, ZrString16(u"Mark")); };
    const auto marked = [] { return MenuNarrow(ZrSquadsDataTable::GetCoachName(MenuFirstSquad().m_uRecord)) == "Mark"; };
    ASSERT_TRUE(m_pApp->ReloadDatabases());
    mark();
    ASSERT_EQ(LoadScreen(-1), ZrScreen::LOADED) << Errors();
    EXPECT_TRUE(marked()) << "the menu right after a load does not load again";
    EXPECT_TRUE(m_kScreen->Unload(false));
    mark();
    ASSERT_EQ(LoadScreen(-1), ZrScreen::LOADED) << Errors();
    EXPECT_FALSE(marked()) << "a later menu loads the databases";

    // A new career changes the rows: the menu after it loads again.
    ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION", false);
    ZrMainMenuNewGameParameters parameters;
    ASSERT_TRUE(parameters.SetFromSquad(MenuFirstSquad()));
    EXPECT_TRUE(ZrMainMenuTestScreen::LaunchNewCareer(parameters));
    EXPECT_FALSE(m_pApp->TakeUnusedDatabases());
    EXPECT_EQ(Errors(), "");
}

// Starting the menu loads the logo's movie into the kit logo once the kit scene stands (a texture movie on the
// recording device's targets); with no Flash manager to hold it there is none to load, and the menu starts all the
// same.
TEST_F(ZrMainMenuTestScreenTest, StartingTheMenuLoadsTheLogosMovieWhenThereIsAFlashManager)
{
    ZrRefPtr<ZrRendererConfigWin32> config(new ZrRendererConfigWin32());
    config->m_eType = ZrRendererConfig::RENDERER_TYPE_DX9;
    config->m_uWidth = 640;
    config->m_uHeight = 480;
    const bool ownRenderer = !ZrRendererManager::Get();
    if (ownRenderer) {
        ASSERT_TRUE(ZrRendererManager::Create(config.Get()));
    }
    // The bare renderer has no effect files for its gamma click; that line is not the menu's.
    m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE,
                                             ZrConstString16(u"Flash\\Fonts\\ZrFonts.xml")));
    for (const bool flash : {false, true}) {
        SCOPED_TRACE(flash);
        if (flash) {
            ASSERT_TRUE(ZrFlashManager::Create());
        }
        ASSERT_EQ(LoadScreen(-1), ZrScreen::LOADED) << Errors();
        auto* logo = ZrRttiKindCast<ZrKitEditorLogoEntity>(m_kScreen->GetMainMenuManager()->GetKitLogo());
        ASSERT_TRUE(logo && logo->GetLogoComponent());
        EXPECT_EQ(logo->GetLogoComponent()->GetMovie(), nullptr) << "not before the menu starts";
        EXPECT_TRUE(m_kScreen->Initialize()) << Errors();
        EXPECT_EQ(logo->GetLogoComponent()->GetMovie() != nullptr, flash);
        EXPECT_TRUE(m_kScreen->Unload(false));
        m_kScreen = nullptr;
    }
    // The interfaces the menu opened go before the Flash manager that holds their movies.
    ZrGuiManager::Destroy();
    ZrGuiManager::Create();
    ZrFlashManager::Destroy();
    ZrSettings::SetString16Value("ZR_GUI_FONT_MAP", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u""));
    if (ownRenderer)
        ZrRendererManager::Destroy();
    EXPECT_EQ(Errors(), "");
}

TEST_F(ZrMainMenuTestScreenTest, TheSeedChoosesTheSceneOnlyBeforeTheScreenLoads)
{
    // Only the training pitch brings its own camera settings, which turn the context zoom on.
    const struct
    {
        i32 m_iSeed;
        u32 m_uIndex;
        const char* m_pFile;
        bool m_bContextZoom;
    } cases[] = {{0, 0, "Background_Stadium", false},
                 {1, 1, "Background_TrainingPitch", true},
                 {5, 2, "Background_Office", false}};
    for (const auto& c : cases) {
        ASSERT_EQ(LoadScreen(c.m_iSeed), ZrScreen::LOADED) << c.m_iSeed;
        ZrGuiMainMenuManager* menu = m_kScreen->GetMainMenuManager();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetBackgroundSceneIndex(), c.m_uIndex) << c.m_iSeed;
        EXPECT_NE(MenuNarrow(menu->GetBackgroundScene()->m_strFileName).find(c.m_pFile), std::string::npos) << c.m_iSeed;
        // The orbit camera circles the scene's point with its speed, start angle and distance.
        const ZrGuiMainMenuManager::BackgroundScene& scene = *menu->GetBackgroundScene();
        const ZrAutoOrbitCameraController* orbit = menu->GetOrbitCameraController();
        ASSERT_NE(orbit, nullptr);
        EXPECT_EQ(orbit->GetFocalPoint().m_fX, scene.m_kCameraPos.m_fX) << c.m_iSeed;
        EXPECT_EQ(orbit->GetFocalPoint().m_fY, scene.m_kCameraPos.m_fY) << c.m_iSeed;
        EXPECT_EQ(orbit->GetRotationSpeed(), scene.m_fCameraRotSpeed) << c.m_iSeed;
        EXPECT_EQ(orbit->GetZRotation(), scene.m_fCameraStartRot) << c.m_iSeed;
        EXPECT_EQ(orbit->GetZoomDistance(), scene.m_fCameraZoomDistance) << c.m_iSeed;
        EXPECT_EQ(orbit->GetParameters().m_bContextZoomEnabled, c.m_bContextZoom) << c.m_iSeed;
        EXPECT_EQ(orbit->GetParameters().m_fMinZoomDistance, 8.0f) << c.m_iSeed;
        EXPECT_TRUE(orbit->GetParameters().m_bNoTranslationOutsideWindow) << c.m_iSeed;
        m_kScreen->SetBackgroundSceneSeed(c.m_iSeed + 1);
        EXPECT_EQ(menu->GetBackgroundSceneIndex(), c.m_uIndex) << "a seed after loading changes nothing";
        EXPECT_EQ(menu->GetRandomSeed(), u32(c.m_iSeed));
    }
}

namespace
{
// The application, idle, with the build's world loaded, in a folder of its own: a new career's slot is made there.
class ZrTestIdleBtvApp : public ZrBtvApp
{
public:
    ZrTestIdleBtvApp() { m_eSwitchState = SWITCH_STATE_IDLE; }
    void DropRequestForTest()
    {
        m_kRequestedScreen = nullptr;
        m_eSwitchState = SWITCH_STATE_IDLE;
    }
};

class ZrNewCareerTest : public ZrTempFolderFixture
{
protected:
    void SetUp() override
    {
        ZrTempFolderFixture::SetUp();
        ZrTestStartSceneFramework();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrTestLoadBuildWorld(kMenuWorld);
        m_pApp = new ZrTestIdleBtvApp();
        m_pApp->ResetCaches();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        delete m_pApp;
        ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION", true);
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTempFolderFixture::TearDown();
    }
    std::string Errors() const { return ZrTestLogTextAfter(ZrLogger::ERROR, m_uSequence); }
    static std::string RequestedClass(ZrBtvApp* app)
    {
        ZrScreen* screen = app->GetRequestedScreen();
        return screen ? screen->GetRtti()->GetTypeName() : "";
    }

    ZrTestIdleBtvApp* m_pApp = nullptr;
    u32 m_uSequence = 0;
};
} // namespace

TEST_F(ZrNewCareerTest, ANewCareerTakesTheSquadWritesItsRowAndAsksForTheNextScreen)
{
    const struct
    {
        bool m_bPresentation;
        const char* m_pScreen;
        bool m_bSlot;
    } cases[] = {{false, "ZrPlaygroundTestScreen", false}, {true, "ZrPresentationScreen", true}};
    for (const auto& c : cases) {
        ZrTestLoadBuildWorld(kMenuWorld);
        m_pApp->ResetCaches();
        m_pApp->DropRequestForTest();
        ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION", c.m_bPresentation);
        const ZrDbRowRef squad = MenuFirstSquad();
        ASSERT_FALSE(squad.IsEmpty());
        const std::string players = MenuPlayerNames(squad);
        const std::string name = MenuNarrow(ZrSquadsDataTable::GetName(squad.m_uRecord));
        ZrMainMenuNewGameParameters parameters;
        ASSERT_TRUE(parameters.SetFromSquad(squad));
        parameters.m_strSpareName = ZrString16(u"Ada Quill");
        for (u32 i = 0; i < ZrMainMenuNewGameParameters::LOGO_BYTES; ++i)
            parameters.m_aLogo[i] = u8(i * 7 + 1);
        // The kits the menu chose: another club's four.
        const ZrDbRowRef other = MenuOtherSquad(squad);
        ASSERT_FALSE(other.IsEmpty());
        // Their summaries made as the new career makes them.
        ZrSquadData(other.m_uRecord).GenerateKits();
        const ZrDataBlock otherKits[] = {ZrSquadsDataTable::GetKit1(other.m_uRecord), ZrSquadsDataTable::GetKit1G(other.m_uRecord),
                                         ZrSquadsDataTable::GetKit2(other.m_uRecord), ZrSquadsDataTable::GetKit2G(other.m_uRecord)};
        for (u32 k = 0; k < ZrMainMenuNewGameParameters::KIT_COUNT; ++k) {
            ASSERT_EQ(otherKits[k].m_uLength, ZrSquadData::KIT_BYTES);
            std::memcpy(parameters.m_aKits[k], otherKits[k].m_pBytes, otherKits[k].m_uLength);
            // The code's tail beyond the description (its text flags and head data) stays out of the row.
            parameters.m_aKits[k][ZrMainMenuNewGameParameters::KIT_BYTES - 1] = 0x5A;
        }
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_TRUE(ZrMainMenuTestScreen::LaunchNewCareer(parameters));

        EXPECT_EQ(m_pApp->GetUserCurrentSquad(), squad);
        EXPECT_EQ(ZrDataDatabase::Instance()->GetUserSquadsTable()->GetLiveRowCount(), 1u);
        EXPECT_EQ(MenuNarrow(ZrSquadsDataTable::GetCoachName(squad.m_uRecord)), "Ada Quill");
        EXPECT_EQ(MenuNarrow(ZrSquadsDataTable::GetName(squad.m_uRecord)), name) << "names were not customised";
        const ZrDataBlock logo = ZrSquadsDataTable::GetLogo(squad.m_uRecord);
        ASSERT_EQ(logo.m_uLength, ZrMainMenuNewGameParameters::LOGO_BYTES);
        EXPECT_EQ(std::memcmp(logo.m_pBytes, parameters.m_aLogo, logo.m_uLength), 0);
        const ZrDataBlock kits[] = {ZrSquadsDataTable::GetKit1(squad.m_uRecord), ZrSquadsDataTable::GetKit1G(squad.m_uRecord),
                                    ZrSquadsDataTable::GetKit2(squad.m_uRecord), ZrSquadsDataTable::GetKit2G(squad.m_uRecord)};
        for (u32 k = 0; k < ZrMainMenuNewGameParameters::KIT_COUNT; ++k) {
            ASSERT_EQ(kits[k].m_uLength, ZrSquadData::KIT_BYTES) << k;
            EXPECT_EQ(std::memcmp(kits[k].m_pBytes, parameters.m_aKits[k], kits[k].m_uLength), 0) << "kit " << k;
        }
        EXPECT_EQ(MenuPlayerNames(squad), players) << "no customised player leaves every row";
        EXPECT_EQ(ZrSaveGameHelper::Instance()->GetCurrentSlot() != ZrSaveGameHelper::NO_SLOT, c.m_bSlot);
        EXPECT_EQ(RequestedClass(m_pApp), c.m_pScreen);
    }
}

TEST_F(ZrNewCareerTest, CustomisedNamesAndPlayersAreWrittenAndAMissingSquadRequestsNothing)
{
    ZrSettings::SetBoolUnsafe("ZR_LAUNCHPAD_ENABLE_PLAYERS_PRESENTATION", false);
    const ZrDbRowRef squad = MenuFirstSquad();
    ZrPlayerList players;
    ZrSquadData(squad.m_uRecord).GetPlayers(players);
    ASSERT_GE(players.size(), 2u);
    ZrMainMenuNewGameParameters parameters;
    ASSERT_TRUE(parameters.SetFromSquad(squad));
    parameters.m_bCustomiseTeam = true;
    parameters.m_strTeamName = ZrString16(u"Harbour Lights");
    parameters.m_uPlayerCount = 2;
    parameters.m_aPlayers[1].m_kRow = players[1].GetRow();
    parameters.m_aPlayers[1].m_strFirstName = ZrString16(u"Orrin");
    parameters.m_aPlayers[1].m_strSurname = ZrString16(u"Vale");
    parameters.m_aPlayers[1].m_uHeight = 181;
    const std::string first = MenuNarrow(ZrPlayersDataTable::GetSurname(players[0].GetRow().m_uRecord));
    EXPECT_TRUE(ZrMainMenuTestScreen::LaunchNewCareer(parameters));
    EXPECT_EQ(MenuNarrow(ZrSquadsDataTable::GetName(squad.m_uRecord)), "Harbour Lights");
    EXPECT_EQ(MenuNarrow(ZrSquadsDataTable::GetShortName(squad.m_uRecord)),
              MenuNarrow(ZrSquadData::MakeShortName(ZrString16(u"Harbour Lights"))));
    const u32 row = players[1].GetRow().m_uRecord;
    EXPECT_EQ(MenuNarrow(ZrPlayersDataTable::GetFirstName(row)), "Orrin");
    EXPECT_EQ(MenuNarrow(ZrPlayersDataTable::GetSurname(row)), "Vale");
    EXPECT_EQ(ZrPlayersDataTable::GetHeight(row), 181u);
    EXPECT_EQ(MenuNarrow(ZrPlayersDataTable::GetSurname(players[0].GetRow().m_uRecord)), first) << "entry 0 names no row";

    ZrMainMenuNewGameParameters none;
    m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    EXPECT_FALSE(ZrMainMenuTestScreen::LaunchNewCareer(none));
    EXPECT_EQ(ZrTestCountIn(Errors(), "TakeUserSquad: no squad"), 1u) << Errors();
    EXPECT_EQ(ZrTestCountIn(Errors(), "Cannot create an instance"), 0u) << Errors();
}

TEST(ZrGuiMainMenuManagerTest, SceneParametersSplitAtTheSeparatorAndNeedOneAssignment)
{
    ZrTestStartSceneFramework();
    const struct
    {
        const char16_t* m_pText;
        bool m_bOk;
        const char* m_pExpected; // name=value, in name order
        const char* m_pWarning;
    } cases[] = {
        {u"a=1;;b=", true, "a=1 b=", nullptr},
        {u"", true, "", nullptr},
        {u";=x;", true, "=x", nullptr},
        {u"a==1", false, "", "more than one \"=\" found"},
        {u"a=1;b", false, "", "\"b\": \"=\" expected"},
    };
    for (const auto& c : cases) {
        ZrParameterTable table;
        const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_EQ(ZrGuiMainMenuManager::ParseSceneParameters(ZrConstString16(c.m_pText), ZrConstString16(u";"),
                                                             ZrConstString16(u"="), table),
                  c.m_bOk)
            << MenuNarrow(ZrConstString16(c.m_pText));
        if (c.m_bOk) {
            std::string got;
            for (const char* name : {"", "a", "b"}) {
                ZrString16 value;
                if (table.GetParam(ZrConstString8(name), &value, nullptr))
                    got += (got.empty() ? "" : " ") + std::string(name) + "=" + MenuNarrow(value);
            }
            EXPECT_EQ(got, c.m_pExpected) << MenuNarrow(ZrConstString16(c.m_pText));
        } else {
            EXPECT_EQ(ZrTestCountIn(ZrTestLogTextAfter(ZrLogger::WARNING, sequence), c.m_pWarning), 1u)
                << ZrTestLogTextAfter(ZrLogger::WARNING, sequence);
        }
    }
}

TEST(ZrGuiMainMenuManagerTest, BackgroundSettingsReadTheScenesLastFirstWithTheirOwnOrTheGenericCamera)
{
    ZrTestStartSceneFramework();
    const std::string generic = MenuCameraSettings("cameraControllerGenericSettings", "4", "true");
    const std::string own = MenuCameraSettings("cameraControllerGenericSettings", "9", "false");
    std::vector<ZrGuiMainMenuManager::BackgroundScene> scenes;
    ZrGuiMainMenuManager::CameraSettings settings;
    ASSERT_TRUE(ZrGuiMainMenuManager::ReadBackgroundSettings(
        MenuParse("<config>" + generic + "<scenes>" + MenuScene("First.xml") + MenuScene("Second.xml", own) +
              "<scene fileName=\"Broken.xml\" cameraPos=\"1 2\"/>" + MenuScene("Third.xml") + "</scenes></config>")
            .Get(),
        scenes, settings));
    ASSERT_EQ(scenes.size(), 3u) << "the scene without three camera numbers is skipped";
    EXPECT_EQ(MenuNarrow(scenes[0].m_strFileName), "Third.xml");
    EXPECT_EQ(MenuNarrow(scenes[2].m_strFileName), "First.xml");
    EXPECT_EQ(settings.m_afValues[0], 4.0f);
    EXPECT_TRUE(settings.m_abFlags[0]);
    EXPECT_FALSE(scenes[0].m_bHasCameraSettings);
    ASSERT_TRUE(scenes[1].m_bHasCameraSettings);
    EXPECT_EQ(scenes[1].m_kCameraSettings.m_afValues[0], 9.0f);
    EXPECT_EQ(scenes[0].m_kCameraPos.m_fZ, 3.0f);

    const std::string bad = MenuCameraSettings("cameraControllerGenericSettings", "nan", "true");
    const struct
    {
        std::string m_strDocument;
        const char* m_pReason;
    } failures[] = {
        {"<settings>" + generic + "<scenes>" + MenuScene("A.xml") + "</scenes></settings>", "root"},
        {"<config>" + bad + "<scenes>" + MenuScene("A.xml") + "</scenes></config>", "generic settings"},
        {"<config>" + generic + "</config>", "no scenes"},
        {"<config>" + generic + "<scenes>" + MenuScene("A.xml") + "<stage/></scenes></config>", "not a scene"},
        {"<config>" + generic + "<scenes><scene fileName=\"A.xml\"/></scenes></config>", "no valid scene"},
    };
    for (const auto& f : failures) {
        EXPECT_FALSE(ZrGuiMainMenuManager::ReadBackgroundSettings(MenuParse(f.m_strDocument).Get(), scenes, settings))
            << f.m_pReason;
        EXPECT_TRUE(scenes.empty()) << f.m_pReason;
    }
}
