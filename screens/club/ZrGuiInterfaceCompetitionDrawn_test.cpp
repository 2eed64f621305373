// The competitions screen's drop-downs drawn on the OpenGL device offscreen at 1280 x 720: the screen's own movie
// and layout (flat, as an overlay), a season of three countries; the country drop-down shows the user's nation, a
// click opens its list of the three countries, a click on the first chooses it and the competition drop-down then
// shows that country's league. Each text's inked columns span FreeType's ink of that text (the same font, the
// style's size), and the open list's entries lie on the list's fill. A league's pages show none of the cup panels,
// whose blank buttons stood over its fixtures, and the stepper's buttons show their arrows.
#include "screens/club/ZrGuiInterfaceCompetition.h"

#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "gui/ZrGuiCompetitionsItem.h"
#include "gui/ZrGuiDropdownMenu.h"
#include "gui/ZrGuiMovie.h"
#include "platform/flash/ZrFxText.h"
#include "season/ZrDivision.h"
#include "season/ZrDivisionManager.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrTestCompetitions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The season rows, run beside the drawing fixture.
class DrawnCompetitionData : public ZrTestCompetitions
{
public:
    void TestBody() override {}
    void Start() { SetUp(); }
    void Stop() { TearDown(); }
    using ZrTestCompetitions::AddDivision;
    using ZrTestCompetitions::AddRound;
    using ZrTestCompetitions::AddSquad;
    using ZrTestCompetitions::m_pData;
};

class CompetitionDrawnTest : public ZrGuiGameFixture
{
protected:
    CompetitionDrawnTest() : ZrGuiGameFixture(1280, 720) {}
    void SetUp() override
    {
        ZrGuiGameFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        WriteFile(Work() / "Flash/ZrGuiCompetitions.gfx", ReadFile(data + "/Flash/ZrGuiCompetitions.gfx"));
        // Every font of the theme is the fixture's one face, the face the ink is measured with.
        std::string theme = ReadFile(data + "/Flash/ZrTheme.gfx");
        for (size_t at = theme.find("$NormalFont"); at != std::string::npos; at = theme.find("$NormalFont", at))
            theme.replace(at, 11, "$Body");
        WriteFile(Work() / "Flash/ZrTheme.gfx", theme);
        // Documents read by earlier tests of the process (the theme as the game ships it) are read again.
        ZrXmlDocManager::GetInstance()->FlushCache();
        // The screen's layout as a flat movie, drawn by the overlay as the panel's texture would show it.
        std::string layout = ReadFile(data + "/Flash/Gui/Competitions/ZrGuiCompetitions.xml");
        const std::string panel = R"(class="ZrGuiMovie3D" name="ZrGuiCompetitions")";
        const size_t at = layout.find(panel);
        ASSERT_NE(at, std::string::npos);
        layout.replace(at, panel.size(), R"(class="ZrGuiMovie" name="ZrGuiCompetitions")");
        const std::string size = R"( width="1.6" height="0.9")";
        const size_t sized = layout.find(size);
        ASSERT_NE(sized, std::string::npos);
        layout.erase(sized, size.size());
        WriteFile(Work() / "Flash/Gui/Competitions/ZrGuiCompetitions.xml", layout);
        ASSERT_TRUE(ZrSettings::SetString16Value("ZR_GUI_EMPTY", ZrSettings::RIGHTS_LANGUAGE, ZrConstString16(u"")));
        ASSERT_TRUE(ZrGameInputState::Create());
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        m_pWorld = std::make_unique<DrawnCompetitionData>();
        m_pWorld->Start();
        m_kManager = new (ZrAllocator::Alloc(sizeof(ZrDivisionManager), alignof(ZrDivisionManager)))
            ZrDivisionManager();
    }
    void TearDown() override
    {
        if (m_kScreen)
            m_kScreen->Detach();
        m_kScreen = nullptr;
        m_kManager = nullptr;
        m_pWorld->Stop();
        m_pWorld.reset();
        ZrXmlDocManager::GetInstance()->FlushCache();
        ZrGuiGameFixture::TearDown();
    }
    u32 Nation(const char16_t* name)
    {
        const u32 n = m_pWorld->m_pData->GetNationsTable()->CreateRow().m_uRecord;
        ZrNationsDataTable::SetName(n, ZrString16(name));
        ZrNationsDataTable::SetInterfaceName(n, ZrString16(name));
        return n;
    }
    u32 League(u32 nation, const char16_t* name)
    {
        const u32 d = m_pWorld->AddDivision(1);
        ZrDivisionsDataTable::SetNation(d, ZrDbRowRef::FromRecord(nation));
        ZrDivisionsDataTable::SetGameDivision(d, 1);
        ZrDivisionsDataTable::SetInterfaceName(d, ZrString16(name));
        ZrRefPtr<ZrDivision> division(new (ZrAllocator::Alloc(sizeof(ZrDivision), alignof(ZrDivision))) ZrDivision());
        division->m_kDivisionData = ZrDivisionData(d);
        division->m_uiYear = 2014;
        m_kManager->m_kDivisions.push_back(division);
        return d;
    }
    // The language's text of a key, as the game's language file has it.
    static std::u16string LanguageText(const std::string& key)
    {
        const std::string file = ReadFile(std::string(BTV_GAMEDATA_SOURCE_DIR) + "/Settings/Language/Competitions.xml");
        const std::string open = "<symbol name=\"" + key + "\" type=\"ucs2\">";
        const size_t at = file.find(open);
        EXPECT_NE(at, std::string::npos) << key;
        if (at == std::string::npos)
            return std::u16string();
        const size_t from = at + open.size();
        const std::string text = file.substr(from, file.find("</symbol>", from) - from);
        return std::u16string(text.begin(), text.end());
    }
    // FreeType's ink width of the text at the pixel size, through the player's own text engine and the same font.
    u32 InkWidth(const std::u32string& text, u32 pixelSize)
    {
        const i32 face = m_kText.GetFace("DejaVuSans", m_spFont);
        EXPECT_GE(face, 0);
        ZrFxDrawItem item;
        std::vector<ZrFxGlyphQuad> quads;
        m_kText.LayoutRun(face, false, pixelSize, text, 0, 0, 1000, 100, ZrFxTextEngine::ALIGN_LEFT, item, quads);
        return static_cast<u32>(item.m_iInkX1 - item.m_iInkX0);
    }
    // The first and last column within the box holding a pixel of ink: any channel more than 12 away from the
    // box's own fill, read at its right end's middle (where no text reaches).
    static bool InkedColumns(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u32& first, u32& last)
    {
        bool any = false;
        const u8* fill = picture->GetPixels() + (((y0 + y1) / 2) * picture->GetWidth() + x1 - 2) * 4;
        for (u32 x = x0; x < x1; ++x)
            for (u32 y = y0; y < y1; ++y) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                if (std::abs(p[0] - fill[0]) > 12 || std::abs(p[1] - fill[1]) > 12 || std::abs(p[2] - fill[2]) > 12) {
                    first = any ? first : x;
                    last = x;
                    any = true;
                    break;
                }
            }
        return any;
    }
    // The pixels of the box within 8 of the colour (the picture is BGRA).
    static u32 Count(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, u8 r, u8 g, u8 b)
    {
        u32 count = 0;
        for (u32 y = y0; y < y1; ++y)
            for (u32 x = x0; x < x1; ++x) {
                const u8* p = picture->GetPixels() + (y * picture->GetWidth() + x) * 4;
                count += std::abs(p[2] - r) <= 8 && std::abs(p[1] - g) <= 8 && std::abs(p[0] - b) <= 8;
            }
        return count;
    }
    // The text's inked span in the box against FreeType's ink of it (±1 px).
    void ExpectText(const EnPixelData* picture, u32 x0, u32 x1, u32 y0, u32 y1, const std::u32string& text,
                    u32 size, const char* what)
    {
        u32 first = 0, last = 0;
        ASSERT_TRUE(InkedColumns(picture, x0, x1, y0, y1, first, last)) << what << ": no ink";
        const u32 measured = last + 1 - first, expected = InkWidth(text, size);
        EXPECT_LE(std::abs(static_cast<int>(measured) - static_cast<int>(expected)), 1)
            << what << ": inked " << first << ".." << last << ", FreeType's ink " << expected;
    }
    // The path of a node by name, from the root.
    static std::string PathOf(ZrFxMovieView* view, const std::string& name)
    {
        for (u32 n = 0; n < view->GetNodeCount(); ++n) {
            if (view->IsRemoved(n) || view->GetNode(n).m_strName != name)
                continue;
            std::string path = name;
            for (i32 p = view->GetParent(n); p >= 0; p = view->GetParent(static_cast<u32>(p)))
                if (!view->GetNode(static_cast<u32>(p)).m_strName.empty())
                    path = view->GetNode(static_cast<u32>(p)).m_strName + "." + path;
            return path;
        }
        return std::string();
    }

    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
    std::unique_ptr<DrawnCompetitionData> m_pWorld;
    ZrRefPtr<ZrDivisionManager> m_kManager;
    ZrRefPtr<ZrGuiInterfaceCompetition> m_kScreen;
};
} // namespace

TEST_F(CompetitionDrawnTest, TheCountryDropDownShowsListsAndChoosesTheSeasonsCountries)
{
    const u32 zed = Nation(u"Zedland"), bel = Nation(u"Belmark"), ost = Nation(u"Ostmark");
    League(zed, u"Zed First");
    League(bel, u"Bel League");
    League(ost, u"Ost Premier");
    const u32 user = m_pWorld->AddSquad(u"Zed United");
    ZrSquadsDataTable::SetNation(user, ZrDbRowRef::FromRecord(zed));

    m_kScreen = new ZrGuiInterfaceCompetition();
    m_kScreen->SetDivisionManager(m_kManager.Get());
    m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(user));
    ASSERT_TRUE(m_kScreen->Initialise());
    ZrGuiMovie* movie = m_kScreen->GetLoadedMovie();
    ASSERT_NE(movie, nullptr);
    movie->GetFlashMovie()->SetVisible(true);
    m_kScreen->FillCompetitionsDropDown();
    for (int i = 0; i < 3; ++i)
        Pass();
    ZrGuiDropdownMenu* countries = m_kScreen->GetCountryDropDown();
    ASSERT_NE(countries, nullptr);
    ASSERT_EQ(countries->GetRowCount(), 3u);

    // Closed: the buttons at (20, 16) and (300, 16), 260 x 30, show the user's nation and its league (inside
    // their one-pixel borders).
    EnPointer<EnPixelData> closed = Frame("competitions_dropdown_closed.png");
    ASSERT_NE(closed.Get(), nullptr);
    ExpectText(closed.Get(), 21, 278, 18, 44, U"Zedland", 16, "the country button");
    ExpectText(closed.Get(), 301, 558, 18, 44, U"Zed First", 16, "the competition button");
    // A league has no cup rounds: no cup panel's buttons or trophy block lie over its fixtures.
    EXPECT_EQ(Count(closed.Get(), 20, 1260, 140, 700, 0xC8, 0x10, 0x2E), 0u) << "a cup panel's block shows";
    EXPECT_EQ(Count(closed.Get(), 500, 1260, 170, 700, 0x2D, 0x6A, 0x4F), 0u) << "a cup panel's buttons show";

    // Opened: the three countries by name under the button, one 26-pixel row each.
    // The panel's movie is reached through the 3D router in the game, not the overlay's: the driver's pointer goes
    // to its view as that router hands it over, and each step is one pass of the game.
    ZrFxMovieView* view = View(movie);
    bool held = false;
    ZrFxTestDriver::GameMode panel;
    panel.m_fnSetMouse = [view, &held](f32 x, f32 y, bool down) {
        ZrFxViewport viewport;
        view->GetViewport(viewport);
        ZrFxEvent event;
        event.m_uType = down == held ? ZrFxEvent::MOUSE_MOVE : down ? ZrFxEvent::MOUSE_DOWN : ZrFxEvent::MOUSE_UP;
        event.m_fX = x / viewport.m_fAspectRatio - static_cast<f32>(viewport.m_iLeft);
        event.m_fY = y - static_cast<f32>(viewport.m_iTop);
        held = down;
        view->HandleEvent(event);
    };
    panel.m_fnStep = [this]() { Pass(); };
    ZrFxTestDriver driver(view, panel);
    ASSERT_TRUE(driver.Click("Competitions.CountryDropDown"));
    EnPointer<EnPixelData> open = Frame("competitions_dropdown_open.png");
    ASSERT_NE(open.Get(), nullptr);
    const char32_t* const names[] = {U"Belmark", U"Ostmark", U"Zedland"};
    for (u32 i = 0; i < 3; ++i) {
        const u32 top = 46 + 26 * i;
        ExpectText(open.Get(), 21, 250, top + 1, top + 25, names[i], 15, "an entry");
    }
    // The list ends with its third entry: below it the screen's frame again (right of the step button), no ink.
    u32 first = 0, last = 0;
    EXPECT_FALSE(InkedColumns(open.Get(), 64, 250, 46 + 26 * 3 + 2, 138, first, last));

    // A click on the first entry chooses Belmark: both buttons follow.
    const std::string entry = PathOf(View(movie), countries->GetCellWidget(0, 0)->GetName().CStr());
    ASSERT_FALSE(entry.empty());
    ASSERT_TRUE(driver.Click(entry.c_str()));
    Pass();
    EXPECT_EQ(m_kScreen->GetSelectedCountry().m_uRecord, bel);
    EnPointer<EnPixelData> chosen = Frame("competitions_dropdown_chosen.png");
    ASSERT_NE(chosen.Get(), nullptr);
    ExpectText(chosen.Get(), 21, 278, 18, 44, U"Belmark", 16, "the chosen country");
    ExpectText(chosen.Get(), 301, 558, 18, 44, U"Bel League", 16, "the chosen country's league");
    // The list closed with the choice: the frame under the button holds no entry's text (only the tab below it).
    EXPECT_FALSE(InkedColumns(chosen.Get(), 21, 250, 47, 59, first, last));

    // A league has no group stage and no cup rounds: no view shows their panels, so none stands over the fixtures,
    // and nothing below the tabs has a button's fill.
    for (const char* name : {"InternationalCups", "EuropeanCup", "roundCups", "QuarterFinalsCups", "SemiFinalsCups",
                             "FinalsCups"})
        EXPECT_FALSE(Node(movie, PathOf(View(movie), name).c_str()).m_bVisible) << name;
    u32 buttonFill = 0;
    for (u32 y = 140; y < 700; ++y)
        for (u32 x = 20; x < 1260; ++x)
            buttonFill += PixelIs(chosen.Get(), x, y, 0x2D6A4F) ? 1 : 0;
    EXPECT_EQ(buttonFill, 0u);
    // The stepper's buttons carry their arrows (the right one at (580, 100), 40 x 30; the left one is disabled).
    EXPECT_TRUE(InkedColumns(chosen.Get(), 581, 619, 101, 129, first, last)) << "the right step arrow";
    EXPECT_TRUE(InkedColumns(chosen.Get(), 21, 59, 101, 129, first, last)) << "the left step arrow";
}

// A cup's rounds show their stage names (the language's texts of the world's round keys) on the sub-tabs under the
// tabs, each caption whole within its 200 x 32 button at (20 + 208 i, 100): its ink spans FreeType's ink of it. The
// league's stepper, which stood there, is hidden for a cup.
TEST_F(CompetitionDrawnTest, ACupsSubTabsShowTheirStageNamesWholeAndNoStepper)
{
    const u32 zed = Nation(u"Zedland");
    League(zed, u"Zed First");
    const u32 cup = League(zed, u"Zed Cup");
    ZrDivisionsDataTable::SetDivisionType(cup, 2);
    const char* const keys[] = {"ZR_DATABASE_QUALIFYING_ROUND_NAME", "ZR_DATABASE_LAST_32_NAME",
                                "ZR_DATABASE_LAST_16_NAME", "ZR_DATABASE_QUARTER_FINALS_NAME",
                                "ZR_DATABASE_SEMI_FINALS_NAME", "ZR_DATABASE_FINAL_NAME"};
    const u16 ties[] = {16, 16, 8, 4, 2, 1};
    std::vector<std::u16string> captions;
    std::vector<u32> rounds;
    for (u32 r = 0; r < 6; ++r) {
        captions.push_back(LanguageText(keys[r]));
        ASSERT_TRUE(ZrSettings::SetString16Value(keys[r], ZrSettings::RIGHTS_LANGUAGE,
                                                 ZrString16(captions.back().c_str())));
        const u32 round = m_pWorld->AddRound(cup, 1, 1.0f - 0.1f * f32(r), r == 0);
        rounds.push_back(round);
        ZrRoundsDataTable::SetTotMatch(round, ties[r]);
        const std::u16string name = u"@" + std::u16string(keys[r], keys[r] + std::strlen(keys[r]));
        ZrRoundsDataTable::SetInterfaceName(round, ZrString16(name.c_str()));
    }
    const u32 user = m_pWorld->AddSquad(u"Zed United");
    ZrSquadsDataTable::SetNation(user, ZrDbRowRef::FromRecord(zed));

    m_kScreen = new ZrGuiInterfaceCompetition();
    m_kScreen->SetDivisionManager(m_kManager.Get());
    m_kScreen->SetUserSquad(ZrDbRowRef::FromRecord(user));
    ASSERT_TRUE(m_kScreen->Initialise());
    ZrGuiMovie* movie = m_kScreen->GetLoadedMovie();
    ASSERT_NE(movie, nullptr);
    movie->GetFlashMovie()->SetVisible(true);
    m_kScreen->FillCompetitionsDropDown();
    m_kScreen->BuildCompetitionViews(ZrDbRowRef::FromRecord(cup));
    for (int i = 0; i < 3; ++i)
        Pass();
    ASSERT_TRUE(m_kScreen->IsSubTabPanelShown());
    EXPECT_FALSE(Node(movie, PathOf(View(movie), "arrowPanel").c_str()).m_bVisible) << "a cup shows no stepper";

    EnPointer<EnPixelData> shown = Frame("competitions_cup_subtabs.png");
    ASSERT_NE(shown.Get(), nullptr);
    for (u32 i = 0; i < 6; ++i) {
        ASSERT_EQ(m_kScreen->GetSubTabText(i), ZrString16(captions[i].c_str())) << i;
        const u32 left = 20 + 208 * i;
        ExpectText(shown.Get(), left + 1, left + 199, 101, 131, std::u32string(captions[i].begin(), captions[i].end()),
                   16, keys[i]);
    }

    // Later in the season (the quarter-finals active) the sub-tab before the active round is the chosen one, alone
    // in the chosen fill: the first round's button, chosen before, is no longer.
    ZrRoundsDataTable::SetActiveRound(rounds[0], false);
    ZrRoundsDataTable::SetActiveRound(rounds[3], true);
    m_kScreen->BuildCompetitionViews(ZrDbRowRef::FromRecord(cup));
    for (int i = 0; i < 3; ++i)
        Pass();
    EnPointer<EnPixelData> later = Frame("competitions_cup_subtabs_later.png");
    ASSERT_NE(later.Get(), nullptr);
    for (u32 i = 0; i < 6; ++i)
        EXPECT_EQ(PixelIs(later.Get(), 20 + 208 * i + 6, 104, 0xE9C46A), i == 2) << "sub-tab " << i + 1;
}
