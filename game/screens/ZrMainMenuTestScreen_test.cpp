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
#include "gui/ZrGuiManager.h"
#include "io/ZrFileSystem.h"
#include "io/ZrTempFolderFixture.h"
#include "media/ZrDesignerEventManager.h"
#include "rtti/ZrTaskContext.h"
#include "screens/frontend/ZrKitEditorEntities.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrSceneFrameworkTestStart.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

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
        ZrDesignerEventManager::Create();
        ZrRandomizer::SeedAll();
        m_pApp = new ZrBtvApp();
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    }
    void TearDown() override
    {
        m_kScreen = nullptr;
        delete m_pApp;
        ZrDesignerEventManager::Destroy();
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
        while (m_kScreen->GetState() == ZrScreen::LOADING && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    // Headless the menu stays open with no choice made.
    EXPECT_TRUE(m_kScreen->Initialize());
    EXPECT_EQ(m_pApp->GetRequestedScreen(), nullptr);
    EXPECT_EQ(menu->m_kNewGameSelected.GetCount(), 1u);
    EXPECT_TRUE(m_kScreen->Unload(false));
    EXPECT_EQ(m_kScreen->GetMainMenuManager(), nullptr);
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
        m_uSequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
        EXPECT_TRUE(ZrMainMenuTestScreen::LaunchNewCareer(parameters));

        EXPECT_EQ(m_pApp->GetUserCurrentSquad(), squad);
        EXPECT_EQ(ZrDataDatabase::Instance()->GetUserSquadsTable()->GetLiveRowCount(), 1u);
        EXPECT_EQ(MenuNarrow(ZrSquadsDataTable::GetCoachName(squad.m_uRecord)), "Ada Quill");
        EXPECT_EQ(MenuNarrow(ZrSquadsDataTable::GetName(squad.m_uRecord)), name) << "names were not customised";
        const ZrDataBlock logo = ZrSquadsDataTable::GetLogo(squad.m_uRecord);
        ASSERT_EQ(logo.m_uLength, ZrMainMenuNewGameParameters::LOGO_BYTES);
        EXPECT_EQ(std::memcmp(logo.m_pBytes, parameters.m_aLogo, logo.m_uLength), 0);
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
