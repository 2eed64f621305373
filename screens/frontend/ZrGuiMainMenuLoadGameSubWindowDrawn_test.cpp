// The load page drawn on the OpenGL device offscreen: the career pages' movie opens in a 2D interface, the load page
// lists two saves of a temporary saved-games folder, the test driver clicks the second card, which alone carries the
// selected property, and the frame shows the "1/1" pages label's page, both cards in the theme's button fill with
// the save's date in ink, and no third card.
#include "screens/frontend/ZrGuiMainMenuLoadGameSubWindow.h"

#include "game/app/ZrAppScreensModule.h"
#include "game/flow/ZrSaveGameHelper.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiMainMenuSubWindowManager.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "rtti/ZrRttiClass.h"
#include "screens/club/ZrGuiMainMenu.h"
#include "platform/flash/ZrFxText.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrTestBuildWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CareerPagesInterface : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\ZrGuiMainMenuCareerPages.xml")) != nullptr; }
};

class LoadPageDrawnTest : public ZrGuiGameFixture
{
protected:
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        ZrLibraryModule::Start(GetApplicationModule());
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrTestLoadBuildWorld(BTV_GAMEDATA_BUILD_DIR);
        for (const char* file :
             {"Flash/ZrGuiMainMenuCareerPages.gfx", "Flash/Gui/ZrGuiMainMenuCareerPages.xml", "Flash/ZrTheme.gfx"})
            WriteFile(Work() / file, ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/" + file));
    }
    void TearDown() override
    {
        if (m_kMenu) {
            m_kMenu->ShutdownSubWindows();
            m_kMenu->SetSubWindow(2, nullptr);
        }
        m_kPage.reset();
        m_kMenu = nullptr;
        m_kGui = nullptr;
        ZrSaveGameHelper::Instance()->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);
        ZrGuiGameFixture::TearDown();
    }

    // Two saves in the folder; the career pages' movie in a 2D interface; the load page open, its animation ended.
    ZrGuiMovie* OpenWithTwoSaves()
    {
        ZrSaveGameHelper* saves = ZrSaveGameHelper::Instance();
        EXPECT_TRUE(saves->SaveGameInSlot(0, nullptr));
        EXPECT_TRUE(saves->CopySlot(0, 15));
        saves->SetCurrentSlot(ZrSaveGameHelper::NO_SLOT);

        m_kGui = new CareerPagesInterface();
        ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
        ZrGuiManager::Get()->UpdateStep(0.04f);
        EXPECT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
        ZrGuiMovie* movie = m_kGui->GetMovie(ZrLabel8("ZrGuiMainMenuCareerPages"));
        if (!movie) {
            ADD_FAILURE() << "no career pages movie";
            return nullptr;
        }
        auto widget = [movie](const char* name) { return movie->FindChildByName(ZrConstString8(name), true); };

        m_kMenu = new ZrGuiMainMenu();
        m_kPage = std::make_unique<ZrGuiMainMenuLoadGameSubWindow>(m_kMenu.Get());
        ZrGuiMainMenuLoadGameSubWindow& page = *m_kPage;
        EXPECT_TRUE(m_kMenu->SetSubWindow(2, &page));
        EXPECT_EQ(m_kMenu->InitializeSubWindows(ZrRttiKindCast<ZrGuiWidget>(widget("mainWindow")),
                                                ZrRttiKindCast<ZrGuiWidget>(widget("childWindow"))),
                  1u);
        // The other pages' clips and the popup wait hidden, as their pages keep them; the page opens and its
        // animation ends.
        for (const char* clip : {"popupClip", "inGameHolder", "nationSelectClip", "teamSelectClip", "nameSelectClip",
                                 "modifyMainClip", "choiceClip"})
            ZrRttiKindCast<ZrGuiWidget>(widget(clip))->SetVisible(false);
        page.Open(0, false);
        ZrRttiKindCast<ZrGuiMainMenuSubWindowManager>(widget("loadAnimationManager"))
            ->OnEvent(ZrGuiMainMenuSubWindowManager::EVENT_OPEN_FINISHED, nullptr, 0);
        EXPECT_EQ(page.GetEntries().size(), 2u);
        return movie;
    }

    ZrRefPtr<CareerPagesInterface> m_kGui;
    ZrRefPtr<ZrGuiMainMenu> m_kMenu;
    std::unique_ptr<ZrGuiMainMenuLoadGameSubWindow> m_kPage;
};

// The same page in an 800 x 600 window: the 1024 x 576 stage shown whole, 450 pixels tall from row 75.
class LoadPageDrawnAt800Test : public LoadPageDrawnTest
{
protected:
    LoadPageDrawnAt800Test() { m_uWidth = 800, m_uHeight = 600; }
};
} // namespace

TEST_F(LoadPageDrawnTest, TheLoadPageShowsTheSavesCardsAndTheChosenOne)
{
    ZrGuiMovie* movie = OpenWithTwoSaves();
    ASSERT_NE(movie, nullptr);
    ZrGuiMainMenuLoadGameSubWindow& page = *m_kPage;
    ZrFxTestDriver driver(View(movie), Game());
    EXPECT_TRUE(driver.Click("mainWindow.childWindow.LoadClip.loadButton2"));
    driver.HoverPoint(1000, 20);
    EXPECT_EQ(page.GetSelected(), 1);
    EXPECT_EQ(page.GetSelectedSlot(), page.GetEntries()[1].m_iSlot);
    page.RefreshTexts();
    // The chosen card carries the selected property; the others do not.
    const char* const cards[] = {"mainWindow.childWindow.LoadClip.loadButton1", "mainWindow.childWindow.LoadClip.loadButton2"};
    for (u32 i = 0; i < 2; ++i) {
        const ZrFxNodeInfo info = Node(movie, cards[i]);
        const auto selected = info.m_kProperties.find(513);
        ASSERT_NE(selected, info.m_kProperties.end()) << cards[i];
        const bool on = selected->second.GetType() == ZrFxValue::TYPE_BOOL ? selected->second.GetBool()
                                                                           : selected->second.GetNumber() != 0.0;
        EXPECT_EQ(on, i == 1) << cards[i];
    }

    EXPECT_EQ(Node(movie, "mainWindow.childWindow.LoadClip.loadPagesLabel").m_strShownText, "1/1");

    EnPointer<EnPixelData> picture = Frame("career_load_page.png");
    ASSERT_NE(picture.Get(), nullptr);
    // The cards lie at (80, 120) and (80, 188), 864 x 64; their lowest text row's left half holds no text here.
    EXPECT_TRUE(PixelIs(picture.Get(), 436, 176, 0x2D6A4F)) << "the first card, in the button fill";
    EXPECT_TRUE(PixelIs(picture.Get(), 436, 244, 0x2D6A4F)) << "the second card, in the button fill";
    EXPECT_FALSE(PixelIs(picture.Get(), 436, 312, 0x2D6A4F)) << "no third card";
    EXPECT_FALSE(PixelIs(picture.Get(), 436, 312, 0x52B788)) << "no third card";
    // The save's date (row 0, left half) puts light ink on the first card.
    u32 ink = 0;
    for (u32 y = 120; y < 136; ++y)
        for (u32 x = 136; x < 540; ++x) {
            const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
            if (p[0] > 160 && p[1] > 160 && p[2] > 160)
                ++ink;
        }
    EXPECT_GT(ink, 20u);
}

// At 800 x 600 a card's line keeps its letters whole: the first card's first line (its left half, a club's name
// with accents and tails here) shows ink over as many rows as FreeType's glyphs of the name at the drawn size span
// (the player clips a text to its line: the cards' lines of 56 stage pixels cut 2 of 11 rows).
TEST_F(LoadPageDrawnAt800Test, TheCardsLinesKeepTheirLettersWhole)
{
    ZrGuiMovie* movie = OpenWithTwoSaves();
    ASSERT_NE(movie, nullptr);
    // The whole window, as the interface gives a screen movie in the game.
    ASSERT_TRUE(movie->GetFlashMovie()->SetViewport(0, 0, 800, 600, 1.0f, 0, 800, 600, 800.0f / 600.0f));
    m_kPage->RefreshTexts();
    // The first line as a card shows a club's name: capitals with accents and letters with tails.
    const i32 line = View(movie)->FindPath("mainWindow.childWindow.LoadClip.loadButton1.loadButton1Text0");
    ASSERT_GE(line, 0);
    View(movie)->SetNodeText(u32(line), "\xC3\x89tang\xC3\xA8re Jugy");
    Pass();
    EnPointer<EnPixelData> picture = Frame("career_load_page_800.png");
    ASSERT_NE(picture.Get(), nullptr);
    ASSERT_EQ(picture->GetWidth(), 800u);
    const ZrFxNodeInfo card = Node(movie, "mainWindow.childWindow.LoadClip.loadButton1");
    const f32 scale = 800.0f / 1024.0f, top = 75.0f;
    // The card's first line: a quarter of its height, right of its crest square.
    const f32 lineTop = top + card.m_fY * scale, lineBottom = top + (card.m_fY + card.m_fHeight / 4.0f) * scale;
    const u32 x0 = u32((card.m_fX + card.m_fHeight) * scale) + 1, x1 = u32((card.m_fX + card.m_fWidth / 2.0f) * scale);
    const u32 first = u32(std::ceil(lineTop)), last = u32(std::floor(lineBottom)) - 1;
    u32 inkTop = 0, inkBottom = 0, ink = 0;
    for (u32 y = first; y <= last; ++y)
        for (u32 x = x0; x < x1; ++x) {
            const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
            // Ink: away from the card's fill (the glyphs' faint antialiased rows count).
            if (std::abs(p[2] - 0x2D) > 40 || std::abs(p[1] - 0x6A) > 40 || std::abs(p[0] - 0x4F) > 40) {
                inkTop = ink ? inkTop : y;
                inkBottom = y;
                ++ink;
            }
        }
    ASSERT_GT(ink, 20u) << "the name is drawn";
    // FreeType's glyph boxes of the name at the drawn size (the theme's 12 px at the window's scale): the drawn ink
    // spans them, but for one faint antialiased row; a line that clips them loses rows.
    ZrFxTextEngine engine;
    const auto font = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    const i32 face = engine.GetFace("DejaVuSans", font);
    ASSERT_GE(face, 0);
    ZrFxDrawItem item;
    std::vector<ZrFxGlyphQuad> quads;
    engine.LayoutRun(face, false, u32(std::lround(12.0f * scale)), U"\u00C9tang\u00E8re Jugy", 0.0f, 0.0f, 400.0f,
                     100.0f, ZrFxTextEngine::ALIGN_LEFT, item, quads);
    ASSERT_FALSE(quads.empty());
    f32 glyphTop = quads[0].m_fY, glyphBottom = glyphTop;
    for (const ZrFxGlyphQuad& quad : quads) {
        glyphTop = std::min(glyphTop, quad.m_fY);
        glyphBottom = std::max(glyphBottom, quad.m_fY + quad.m_fHeight);
    }
    const u32 glyphRows = u32(std::lround(glyphBottom - glyphTop)), inkRows = inkBottom - inkTop + 1;
    EXPECT_GE(inkRows + 1, glyphRows)
        << "the line (rows " << first << " to " << last << ") cuts the name's letters: ink on rows " << inkTop << " to "
        << inkBottom << " of " << glyphRows;
}
