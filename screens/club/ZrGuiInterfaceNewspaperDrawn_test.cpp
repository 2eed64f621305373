// ZrGuiInterfaceNewspaper drawn on the OpenGL device offscreen at 1280 x 720: the bundled newspaper movie, filled by
// the window from an issue and its match, shows the title in the theme's title style with the ink width FreeType
// gives the title at that size, the real score in the match row and no no-news text.
#include "screens/club/ZrGuiInterfaceNewspaper.h"

#include "app/ZrGameInputState.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGui2dInterface.h"
#include "gui/ZrGuiLabel.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWindow.h"
#include "platform/flash/ZrFxText.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
class NewsData : public ZrTestCompetitions
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTestCompetitions::AddCalendar;
    using ZrTestCompetitions::AddDivision;
    using ZrTestCompetitions::AddMatch;
    using ZrTestCompetitions::AddSquad;
    using ZrTestCompetitions::m_pData;
};

// The newspaper's layout drawn as an overlay at the movie's own size (1280 x 720, scale 1).
class NewspaperOverlay : public ZrGui2dInterface
{
public:
    bool Initialise() override { return LoadGuiFile(ZrPath(u"Flash\\Gui\\Newspaper\\ZrGuiNewspaperOverlay.xml")) != nullptr; }
};

class NewspaperDrawingTest : public ZrGuiGameFixture
{
protected:
    NewspaperDrawingTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiNewspaper.gfx"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
        std::string layout = ReadFile(data + "/Flash/Gui/Newspaper/ZrGuiNewspaper.xml");
        const size_t at = layout.find("ZrGuiMovie3D");
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, 12, "ZrGuiMovie");
        WriteFile(Work() / "Flash/Gui/Newspaper/ZrGuiNewspaperOverlay.xml", layout);
        ASSERT_TRUE(ZrGameInputState::Create());
        m_pWorld = std::make_unique<NewsData>();
        m_pWorld->Start();
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void TearDown() override
    {
        m_kPaper = nullptr;
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrGuiGameFixture::TearDown();
    }
    // FreeType's ink width of the text at the pixel size, through the player's text engine and the same font.
    u32 InkWidth(const std::u32string& text, u32 pixelSize)
    {
        return ZrTestInkWidth(m_kText, m_spFont, text, pixelSize);
    }
    static bool InkedColumns(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32 background, u32& first,
                             u32& last)
    {
        return ZrTestInkedColumns(picture, x0, x1, y0, y1, background, first, last);
    }
    static u32 PixelAt(const EnPixelData* picture, u32 x, u32 y)
    {
        const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
        return u32(p[2]) << 16 | u32(p[1]) << 8 | p[0];
    }

    std::unique_ptr<NewsData> m_pWorld;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
    ZrRefPtr<ZrGuiInterfaceNewspaper> m_kPaper;
};
} // namespace

TEST_F(NewspaperDrawingTest, TheTitleDrawsInTheTitleStyleWithFreeTypesInkWidthAndTheRowShowsBothScores)
{
    const u32 league = m_pWorld->AddDivision(1);
    const u32 calendar = m_pWorld->AddCalendar(league, 2013);
    const u32 home = m_pWorld->AddSquad(u"Eastmere"), away = m_pWorld->AddSquad(u"Riverside");
    const u32 match = m_pWorld->AddMatch(calendar, ZrDate(2013, 3, 9), 2, home, away, 0, 3);
    const u32 issue = m_pWorld->m_pData->GetNewsPapersIssuesTable()->CreateRow().m_uRecord;
    ZrNewsPapersIssuesDataTable::SetDate(issue, ZrDate(2013, 3, 10));
    ZrNewsPapersIssuesDataTable::SetTitle(issue, ZrString16(u"Riverside run riot"));
    ZrNewsPapersIssuesDataTable::SetSubTitle(issue, ZrString16(u"Three away goals"));
    ZrNewsPapersIssuesDataTable::SetCalendarMatch(issue, ZrDbRowRef::FromRecord(match));

    for (const auto& [key, text] : {std::pair{"ZR_GUI_NEWSPAPER_MASTHEAD", u"The Riverside Courier"},
                                    std::pair{"ZR_GUI_CANCEL", u"Close"}})
        ASSERT_TRUE(ZrSettings::SetString16Value(key, ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(text)));
    ZrGuiManager* manager = ZrGuiManager::Get();
    ZrRefPtr<NewspaperOverlay> overlay(new NewspaperOverlay());
    manager->OpenInterface(overlay.Get());
    manager->UpdateStep(0.04f);
    ZrGuiMovie* movie = overlay->GetMovie(ZrLabel8("ZrGuiNewspaper"));
    ASSERT_NE(movie, nullptr);
    m_kPaper = new ZrGuiInterfaceNewspaper(nullptr);
    m_kPaper->Bind(movie->GetWindow());
    m_kPaper->Fill(ZrDate(2013, 3, 12).Date());
    ASSERT_TRUE(m_kPaper->HasNews());
    EXPECT_EQ(m_kPaper->GetShown().m_uAwayScore, 3u);
    Pass();
    Pass();

    EnPointer<EnPixelData> picture = Frame("newspaper_title.png");
    ASSERT_NE(picture.Get(), nullptr);
    ASSERT_EQ(picture->GetWidth(), 1280u);
    // The title strip (40..1240, 140..210) in the theme's window colour; the title label (60, 150, 1160 x 50) in the
    // title style, 28 px, left aligned: its brightest pixels are the style's text colour #F2F5F7.
    const u32 strip = PixelAt(picture.Get(), 45, 205);
    EXPECT_NE(strip, 0xECE6D6u) << "the strip covers the paper";
    u32 first = 0, last = 0;
    ASSERT_TRUE(InkedColumns(picture.Get(), 60, 1220, 150, 200, strip, first, last));
    const u32 inked = last + 1 - first, expected = InkWidth(U"Riverside run riot", 28);
    EXPECT_LE(std::abs(static_cast<int>(inked) - static_cast<int>(expected)), 1)
        << "inked " << first << ".." << last << ", FreeType's ink " << expected;
    EXPECT_LT(first, 66u) << "left aligned in the label";
    auto sum = [](u32 p) { return (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF); };
    u32 brightest = 0;
    for (u32 x = first; x <= last; ++x)
        for (u32 y = 150; y < 200; ++y)
            if (sum(PixelAt(picture.Get(), x, y)) > sum(brightest))
                brightest = PixelAt(picture.Get(), x, y);
    for (u32 shift : {16u, 8u, 0u})
        EXPECT_LE(std::abs(int(brightest >> shift & 0xFF) - int(0xF2F5F7u >> shift & 0xFF)), 2) << std::hex << brightest;
    // The masthead and the close button show their texts, not their keys: the masthead's ink is FreeType's width of
    // the text at 40 px, centred in its 1200 px label.
    ASSERT_TRUE(InkedColumns(picture.Get(), 40, 1240, 22, 78, 0xECE6D6, first, last)) << "the masthead";
    const u32 mastheadInk = InkWidth(U"The Riverside Courier", 40);
    EXPECT_LE(std::abs(static_cast<int>(last + 1 - first) - static_cast<int>(mastheadInk)), 1)
        << "inked " << first << ".." << last << ", FreeType's ink " << mastheadInk;
    EXPECT_LE(std::abs(static_cast<int>(first + last + 1) - 1280), 4) << "centred";
    const u32 button = PixelAt(picture.Get(), 1115, 95);
    EXPECT_TRUE(InkedColumns(picture.Get(), 1110, 1250, 92, 124, button, first, last)) << "the close button's text";
    // The match row (240..1040, 320..380) shows both scores in their cells: the away score's at its left edge and
    // the home score's at 720, with bare row between the second name and it.
    const u32 row = PixelAt(picture.Get(), 1000, 370);
    EXPECT_TRUE(InkedColumns(picture.Get(), 238, 260, 330, 360, row, first, last)) << "the away score";
    EXPECT_TRUE(InkedColumns(picture.Get(), 716, 740, 330, 360, row, first, last)) << "the home score";
    EXPECT_FALSE(InkedColumns(picture.Get(), 760, 1030, 325, 375, row, first, last));
    // The subtitle below the strip is inked; the hidden no-news line's band is bare paper.
    EXPECT_TRUE(InkedColumns(picture.Get(), 40, 1240, 232, 268, 0xECE6D6, first, last)) << "the subtitle";
    EXPECT_FALSE(InkedColumns(picture.Get(), 40, 1240, 420, 460, 0xECE6D6, first, last)) << "no no-news text";
}
