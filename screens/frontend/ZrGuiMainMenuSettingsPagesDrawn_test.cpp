// The front end's menu drawn on the OpenGL device offscreen, its two windows loaded from the bundled layouts as the
// game loads them: the button column, then Settings, then Audio with the music at half; the team hub's Players page. Each frame is checked
// against the theme's colours and the node's own rectangle: the buttons' fill, their labels' ink width (FreeType's
// width of the shown text, centred in the button), the music slider's fill and thumb where the value puts them, and
// the counter's text.
#include "screens/club/ZrGuiMainMenu.h"

#include "app/ZrInputStringManager.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "platform/flash/ZrFxText.h"
#include "screens/frontend/ZrGuiMainMenuSelectNationSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSelectSquadSubWindow.h"
#include "screens/frontend/ZrGuiMainMenuSubWindow.h"
#include "screens/frontend/ZrMainMenuNewGameParameters.h"
#include "tests/ZrAudioTestSupport.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
const ZrSound::TestHooks::Driver DRAWN_MENU_DRIVERS[] = {{"Desk Speakers", 0, ZrSound::SPEAKERMODE_STEREO}};
constexpr u32 BUTTON_FILL = 0x2D6A4F, SLIDER_TRACK = 0x0E141A, SLIDER_THUMB = 0xE3E9EE, BODY_TEXT = 0xD5DCE2;

class SettingsPagesDrawnTest : public ZrGuiGameFixture
{
protected:
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        for (const char* file : {"Flash/StartMainMenu.gfx", "Flash/Gui/MainMenu/StartMainMenu.xml", "Flash/KitEditor.gfx",
                                 "Flash/Gui/KitEditor/KitEditor.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_TRUE(ZrInputStringManager::Create());
        // The English texts of what the test reads.
        for (const auto& [key, text] : {std::pair{"ZR_GUI_MAIN_MENU_BACKGROUND_NEW_GAME", u"New game"},
                                        std::pair{"ZR_GUI_MAIN_MENU_BACKGROUND_LOAD", u"Load game"},
                                        std::pair{"ZR_GUI_MAIN_MENU_BACKGROUND_SETTINGS", u"Settings"},
                                        std::pair{"ZR_GUI_MAIN_MENU_SETTINGS_COMMANDS", u"Commands"},
                                        std::pair{"ZR_GUI_MAIN_MENU_SETTINGS_AUDIO", u"Audio"},
                                        std::pair{"ZR_GUI_MAIN_MENU_SETTINGS_VIDEO", u"Video"},
                                        std::pair{"ZR_GUI_MAIN_MENU_SETTINGS_CREDITS", u"Credits"},
                                        std::pair{"ZR_GUI_MAIN_MENU_AUDIO_VOLUME_PERC_FROMAT", u"%1 %"}})
            ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(text)));
        // The audio page's button is enabled only over a device.
        ASSERT_TRUE(ZrStartAudioForTests(BTV_AUDIO_DIR));
        ZrSound::TestHooks::SetDrivers(DRAWN_MENU_DRIVERS, 1);
        ZrDesignerEventManager::Get()->Shutdown();
        ASSERT_TRUE(ZrDesignerEventManager::Get()->Initialize(0, ZrDesignerEventManager::SPEAKER_MODE_STEREO));
        ASSERT_TRUE(ZrSettings::GetFloat("ZR_AUDIO_MUSIC_VOLUME", ZrSettings::RIGHTS_MASK, &m_fMusic));
        ASSERT_TRUE(ZrSettings::SetFloat("ZR_AUDIO_MUSIC_VOLUME", ZrSettings::RIGHTS_CONFIG, 0.5f));
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void TearDown() override
    {
        if (m_kMenu)
            ZrGuiManager::Get()->CloseInterface(m_kMenu.Get());
        m_kMenu = nullptr;
        ZrSettings::SetFloat("ZR_AUDIO_MUSIC_VOLUME", ZrSettings::RIGHTS_CONFIG, m_fMusic);
        ZrInputStringManager::Destroy();
        ZrStopAudioForTests();
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrGuiGameFixture::TearDown();
    }
    // Frames of the game's update: the menu serves its pages and both movies play their animations to the end.
    void Run(u32 frames = 12)
    {
        for (u32 i = 0; i < frames; ++i) {
            Pass();
            for (ZrGuiMovie* movie : {m_kMenu->GetMenuMovie(), m_kMenu->GetChildMovie()})
                if (movie)
                    View(movie)->Advance(1.0f / 30.0f);
        }
    }
    // The driver's click at a node of one of the menu's movies, then the frames that serve it.
    void ClickAt(ZrGuiMovie* movie, const char* path)
    {
        ZrFxTestDriver driver(View(movie), Game());
        EXPECT_TRUE(driver.Click(path)) << path;
        driver.HoverPoint(1000, 4);
        Run();
    }
    static u32 PixelAt(const EnPixelData* picture, u32 x, u32 y)
    {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        return u32(p[2]) << 16 | u32(p[1]) << 8 | p[0];
    }
    // A button of the theme's "Button" style: its fill a pixel inside its corner, and its label's ink as wide as
    // FreeType draws the shown text at 16 px, centred in the button within a pixel or two.
    void ExpectButton(const EnPixelData* picture, ZrGuiMovie* movie, const char* path)
    {
        SCOPED_TRACE(path);
        const ZrFxNodeInfo node = Node(movie, path);
        ASSERT_TRUE(node.m_bVisible);
        ASSERT_FALSE(node.m_strShownText.empty()) << "the button has a label";
        const u32 x0 = u32(std::lround(node.m_fX)), y0 = u32(std::lround(node.m_fY));
        const u32 x1 = x0 + u32(node.m_fWidth), y1 = y0 + u32(node.m_fHeight);
        EXPECT_TRUE(PixelIs(picture, x0 + 3, y0 + 3, BUTTON_FILL));
        EXPECT_TRUE(PixelIs(picture, x1 - 4, y1 - 4, BUTTON_FILL));
        u32 first = 0, last = 0;
        ASSERT_TRUE(ZrTestInkedColumns(picture, x0 + 2, x1 - 2, y0 + 2, y1 - 2, BUTTON_FILL, first, last));
        const std::u32string text(node.m_strShownText.begin(), node.m_strShownText.end());
        const int inked = int(last + 1 - first), expected = int(ZrTestInkWidth(m_kText, m_spFont, text, 16));
        EXPECT_LE(std::abs(inked - expected), 1) << "\"" << node.m_strShownText << "\": inked " << first << ".."
                                                 << last << ", FreeType's ink " << expected;
        EXPECT_LE(std::abs(int(first + last + 1) - int(x0 + x1)), 3) << "centred";
    }

    ZrRefPtr<ZrGuiMainMenu> m_kMenu;
    f32 m_fMusic = 1.0f;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
};
} // namespace

TEST_F(SettingsPagesDrawnTest, TheColumnTheSettingsHubAndTheAudioPageDrawTheirButtonsTextsAndSlider)
{
    m_kMenu = new ZrGuiMainMenu();
    ZrGuiManager::Get()->OpenInterface(m_kMenu.Get());
    Run();
    ASSERT_EQ(m_kMenu->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* column = m_kMenu->GetMenuMovie();
    ZrGuiMovie* pages = m_kMenu->GetChildMovie();
    ASSERT_NE(column, nullptr);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 1u);

    EnPointer<EnPixelData> picture = Frame("front_column.png");
    ASSERT_NE(picture.Get(), nullptr);
    for (const char* button : {"mainWindow.BackgroundClip.NewGameBtn", "mainWindow.BackgroundClip.LoadBtn",
                               "mainWindow.BackgroundClip.SettingsBtn"})
        ExpectButton(picture.Get(), column, button);
    EXPECT_EQ(Node(column, "mainWindow.BackgroundClip.NewGameBtn").m_strShownText, "New game");
    // The column's window is see-through: right of its panel the cleared frame shows.
    EXPECT_TRUE(PixelIs(picture.Get(), 700, 300, 0x000000));

    ClickAt(column, "mainWindow.BackgroundClip.SettingsBtn");
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 5u);
    picture = Frame("front_settings.png");
    ASSERT_NE(picture.Get(), nullptr);
    for (const char* button :
         {"childWindow.SettingsClip.SettingsButtons.SettingsCommandsButton",
          "childWindow.SettingsClip.SettingsButtons.SettingsAudioButton",
          "childWindow.SettingsClip.SettingsButtons.SettingsVideoButton",
          "childWindow.SettingsClip.SettingsButtons.SettingsCreditsButton"})
        ExpectButton(picture.Get(), pages, button);
    EXPECT_FALSE(Node(pages, "childWindow.SettingsClip.SettingsButtons.SettingsGameOptionsButton").m_bVisible)
        << "without the language choice there are no game options";
    EXPECT_FALSE(Node(column, "mainWindow.BackgroundClip").m_bVisible) << "the column left";
    EXPECT_TRUE(PixelIs(picture.Get(), 200, 300, 0x000000)) << "no column under the hub";

    ClickAt(pages, "childWindow.SettingsClip.SettingsButtons.SettingsAudioButton");
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 7u);
    picture = Frame("front_audio.png");
    ASSERT_NE(picture.Get(), nullptr);
    // The music slider at half its range: the thumb (14 wide) at half the room the track leaves it, the fill
    // from the track's left to the thumb's middle, the track's own colour beyond.
    const ZrFxNodeInfo slider = Node(pages, "childWindow.AudioClip.MusicSlider");
    const auto number = [&slider](u32 code) {
        const auto it = slider.m_kProperties.find(code);
        return it == slider.m_kProperties.end() ? -1.0 : it->second.GetNumber();
    };
    const f64 minimum = number(513), maximum = number(514), value = number(515);
    ASSERT_GT(maximum, minimum);
    EXPECT_DOUBLE_EQ(value, minimum + std::trunc((maximum - minimum) * 0.5));
    const f32 thumb = slider.m_fX + f32((value - minimum) / (maximum - minimum)) * (slider.m_fWidth - 14.0f);
    const u32 y = u32(slider.m_fY + slider.m_fHeight / 2);
    EXPECT_TRUE(PixelIs(picture.Get(), u32(thumb + 7.0f), y, SLIDER_THUMB)) << "the thumb's middle";
    EXPECT_TRUE(PixelIs(picture.Get(), u32(thumb - 3.0f), y, 0x2D6A4F)) << "the fill left of the thumb";
    EXPECT_TRUE(PixelIs(picture.Get(), u32(slider.m_fX + 4.0f), y, 0x2D6A4F)) << "the fill from the track's start";
    EXPECT_TRUE(PixelIs(picture.Get(), u32(thumb + 18.0f), y, SLIDER_TRACK)) << "the track right of the thumb";
    EXPECT_TRUE(PixelIs(picture.Get(), u32(slider.m_fX + slider.m_fWidth - 4.0f), y, SLIDER_TRACK));
    // The counter reads "50 %" in the body style, left aligned, with FreeType's ink width.
    const ZrFxNodeInfo counter = Node(pages, "childWindow.AudioClip.MusicCounter");
    EXPECT_EQ(counter.m_strShownText, "50 %");
    const u32 background = PixelAt(picture.Get(), u32(counter.m_fX + counter.m_fWidth - 2.0f), u32(counter.m_fY + 1.0f));
    u32 first = 0, last = 0;
    ASSERT_TRUE(ZrTestInkedColumns(picture.Get(), u32(counter.m_fX), u32(counter.m_fX + counter.m_fWidth),
                                   u32(counter.m_fY), u32(counter.m_fY + counter.m_fHeight), background, first, last));
    const int inked = int(last + 1 - first), expected = int(ZrTestInkWidth(m_kText, m_spFont, U"50 %", 16));
    EXPECT_LE(std::abs(inked - expected), 1) << "inked " << first << ".." << last << ", FreeType's ink " << expected;
    EXPECT_LT(first, u32(counter.m_fX) + 4) << "left aligned";
    // Its brightest ink is the body style's text colour.
    u32 brightest = 0, sum = 0;
    for (u32 x = first; x <= last; ++x)
        for (u32 row = u32(counter.m_fY); row < u32(counter.m_fY + counter.m_fHeight); ++row) {
            const u32 p = PixelAt(picture.Get(), x, row);
            const u32 s = (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
            if (s > sum) {
                sum = s;
                brightest = p;
            }
        }
    for (u32 c = 0; c < 3; ++c)
        EXPECT_LE(std::abs(int(brightest >> (16 - 8 * c) & 0xFF) - int(BODY_TEXT >> (16 - 8 * c) & 0xFF)), 3)
            << "channel " << c;
    EXPECT_FALSE(Node(pages, "childWindow.SettingsClip").m_bVisible) << "the hub left";
}

// The team hub's Players page over a club's squad: every player on one line of its panel, his surname inked in its
// field; nothing of the rows below the panel, and the footer's Confirm reads its label alone (the rows spilled over
// the footer, their second lines drawn through the rows below and through Back and Confirm).
TEST_F(SettingsPagesDrawnTest, ThePlayersPageKeepsEachPlayerOnOneLineInsideItsPanel)
{
    LoadLanguageTexts();
    m_kMenu = new ZrGuiMainMenu();
    ZrGuiManager::Get()->OpenInterface(m_kMenu.Get());
    Run();
    ASSERT_EQ(m_kMenu->GetStatus(), ZrGuiInterface::COMPLETED);
    ZrGuiMovie* pages = m_kMenu->GetChildMovie();
    ASSERT_NE(pages, nullptr);
    m_kMenu->ResetNewGameParameters();
    const std::vector<ZrDbRowRef> nations = ZrGuiMainMenuSelectNationSubWindow::ListSelectableNations();
    ASSERT_GE(nations.size(), 2u);
    const auto divisions = ZrGuiMainMenuSelectSquadSubWindow::BuildDivisions(nations[1]);
    ASSERT_FALSE(divisions.empty());
    ZrMainMenuNewGameParametersWithEvents& parameters = m_kMenu->GetNewGameParameters();
    parameters.SetNation(nations[1]);
    parameters.SetTeam(divisions[0].m_kSquads[0]);
    ZrGuiMainMenuSelectSquadSubWindow::CopySquadInto(divisions[0].m_kSquads[0], parameters);
    ASSERT_GE(parameters.m_uPlayerCount, 12u);
    m_kMenu->ServeRequest(22);
    Run();
    ASSERT_EQ(m_kMenu->GetCurrentSubWindowIndex(), 22u);
    EnPointer<EnPixelData> picture = Frame("front_players.png");
    ASSERT_NE(picture.Get(), nullptr);

    const ZrFxNodeInfo panel = Node(pages, "childWindow.customizePlayersClip");
    for (u32 row = 1; row <= 12; ++row) {
        const std::string path = "childWindow.customizePlayersClip.rowPanel" + std::to_string(row) + ".surnameTextInput" +
                                 std::to_string(row);
        SCOPED_TRACE(path);
        const ZrFxNodeInfo field = Node(pages, path.c_str());
        ASSERT_TRUE(field.m_bVisible);
        EXPECT_LE(field.m_fY + field.m_fHeight, panel.m_fY + panel.m_fHeight) << "inside the panel";
        u32 first = 0, last = 0;
        EXPECT_TRUE(ZrTestInkedColumns(picture.Get(), u32(field.m_fX) + 2, u32(field.m_fX + field.m_fWidth) - 2,
                                       u32(field.m_fY) + 2, u32(field.m_fY + field.m_fHeight) - 2, 0x0E141A, first,
                                       last))
            << "the surname is inked in its field";
    }
    // Between the panel and the footer the cleared frame shows.
    const u32 below = u32(std::ceil(panel.m_fY + panel.m_fHeight)) + 1;
    const ZrFxNodeInfo footer = Node(pages, "childWindow.footerPanel");
    for (u32 y = below; y < u32(footer.m_fY); ++y)
        for (u32 x = u32(panel.m_fX); x < u32(panel.m_fX + panel.m_fWidth); x += 4)
            ASSERT_TRUE(PixelIs(picture.Get(), x, y, 0x000000)) << "a row drawn below the panel";
    ExpectButton(picture.Get(), pages, "childWindow.footerPanel.backAndConfirmPanel.confirmButton");
}
