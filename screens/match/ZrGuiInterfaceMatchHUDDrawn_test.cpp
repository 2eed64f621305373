// The match HUD's info overlay drawn on the OpenGL device offscreen (1280 x 720) at 7 min 5 s with the home team a
// goal up: each kit colour static shows its squad's kit colour, each short name and each of the clock's and score's
// numbers is inked where its label stands, as wide as FreeType inks that text in the layout's font, in the label's
// text colour; the added minutes stand in their red panel.
#include "screens/match/ZrGuiInterfaceMatchHUD.h"

#include "app/ZrLevel.h"
#include "app/ZrScreen.h"
#include "app/ZrTextureManager.h"
#include "core/ZrColor.h"
#include "core/ZrXmlDocManager.h"
#include "data/ZrDataTables.h"
#include "engine/frame/EnPixelData.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiManager.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiWidget.h"
#include "tests/ZrGuiDrawnFixture.h"
#include "tests/ZrGuiGameFixture.h"
#include "tests/ZrInkMeasure.h"
#include "tests/ZrObjectModelTestSupport.h"
#include "tests/ZrStripTexel.h"
#include "tests/ZrTestDataImages.h"
#include "tests/ZrTestDataWorld.h"
#include "tests/ZrMatchHudFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// The info overlay's ground, its clock box and added-time panel, and their text colours.
constexpr u32 INFO_BACK = 0x101820, CLOCK_BACK = 0x1E2C3A, ADDED_BACK = 0x9B2226;
constexpr u32 NAME_TEXT = 0xF2F5F7, CLOCK_TEXT = 0xFFD166;

class MatchHudDrawnTest : public ZrGuiDrawnFixture<ZrGuiInterfaceMatchHUD>
{
protected:
    void SetUp() override
    {
        ZrGuiDrawnFixture::SetUp();
        // The squads' world, as the data tests make it.
        ASSERT_TRUE(ZrTestBindEmptyDatabases());
        const std::string source = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : ZR_MATCH_HUD_FILES)
            WriteFile(Work() / file, ReadFile(source + "/" + file));
        for (const char* strip :
             {"Flash/Strips/PenaltyMarks.dds", "Flash/Strips/MatchEvents.dds", "Flash/Strips/RatingBacks.dds",
              "Flash/Strips/Mood.dds"})
            WriteFile(Work() / strip, ReadFile(std::string(BTV_GAMEDATA_BUILD_DIR) + "/" + strip));
        ZrXmlDocManager::GetInstance()->FlushCache();
        ASSERT_NO_FATAL_FAILURE(StartTextures());
        m_kScreen = new ZrScreen();
        m_kLevel = new ZrLevel(m_kScreen.Get());
        m_spFont = std::make_shared<const std::string>(ReadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    }
    void TearDown() override
    {
        CloseGui();
        m_kLevel = nullptr;
        ZrGuiDrawnFixture::TearDown();
        ZrDataCacheRegistry::Flush();
        ZrDataDatabase::DestroyInstance();
        ZrDataDatabase::CreateInstance();
    }
    // A squad whose first kit has the two colours.
    static ZrSquadData Squad(const char16_t* name, const char16_t* shortName, const ZrColor& first,
                             const ZrColor& second)
    {
        ZrDbRowRef row = ZrDataDatabase::Instance()->GetSquadsTable()->CreateRow();
        ZrSquadsDataTable::SetName(row.m_uRecord, ZrString16(name));
        ZrSquadsDataTable::SetShortName(row.m_uRecord, ZrString16(shortName));
        u8 kit[ZrSquadData::KIT_BYTES] = {};
        ZrSquadData::EncodeKitColour(first, kit + 2);
        ZrSquadData::EncodeKitColour(second, kit + 4);
        kit[6] = 128;
        ZrSquadsDataTable::SetKit1(row.m_uRecord, kit, sizeof(kit));
        return ZrSquadData(row.m_uRecord);
    }
    static f32 Scale(ZrFlashMovie* movie)
    {
        i32 left = 0, top = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0;
        u32 flags = 0;
        movie->GetViewport(left, top, w, h, alpha, flags, bw, bh);
        return f32(h) / f32(movie->GetNativeHeight());
    }
    static u32 Rgb(const ZrColor& colour) { return static_cast<u32>(ColorToNumber(colour)); }
    // The screen rectangle of a node of the movie.
    static void ToScreen(ZrFlashMovie* movie, const ZrFxNodeInfo& node, u32& x0, u32& y0, u32& x1, u32& y1)
    {
        i32 left = 0, top = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0;
        u32 flags = 0;
        movie->GetViewport(left, top, w, h, alpha, flags, bw, bh);
        const f32 sx = f32(w) / f32(movie->GetNativeWidth()), sy = f32(h) / f32(movie->GetNativeHeight());
        x0 = u32(f32(left) + node.m_fX * sx);
        y0 = u32(f32(top) + node.m_fY * sy);
        x1 = u32(f32(left) + (node.m_fX + node.m_fWidth) * sx);
        y1 = u32(f32(top) + (node.m_fY + node.m_fHeight) * sy);
    }
    // The label's text is inked inside its box over the ground, as wide as FreeType inks it (±1 px), in its colour.
    void ExpectInked(const EnPixelData* picture, const char* node, const std::u32string& text, u32 size, u32 ground,
                     u32 ink)
    {
        SCOPED_TRACE(node);
        ZrGuiMovie* info = m_kGui->GetInfoMovie();
        const ZrFxNodeInfo label = Node(info, node);
        ASSERT_TRUE(label.m_bVisible);
        u32 x0, y0, x1, y1;
        ToScreen(info->GetFlashMovie(), label, x0, y0, x1, y1);
        // Inside the box's edges, which round to either side.
        x0 += 2, y0 += 2, x1 -= 2, y1 -= 2;
        u32 first = 0, last = 0;
        // A pixel more than 12 away from the ground in any channel counts, so that the glyphs' faint antialiased edges
        // do.
        ASSERT_TRUE(ZrTestInkedColumns(picture, x0, x1, y0, y1, ground, first, last, 12)) << "no ink";
        // The movie is drawn at the window's scale of its stage: its glyphs at that many pixels.
        const u32 drawnSize = static_cast<u32>(std::lround(static_cast<f32>(size) * Scale(info->GetFlashMovie())));
        const u32 measured = last + 1 - first, expected = ZrTestInkWidth(m_kText, m_spFont, text, drawnSize);
        EXPECT_GT(expected, 0u);
        EXPECT_LE(std::abs(int(measured) - int(expected)), 1) << "inked " << first << ".." << last << ", FreeType's "
                                                               << expected;
        EXPECT_GT(ZrTestCountNear(picture, x0, x1, y0, y1, ink), 4u) << "the glyphs' own colour";
    }

    ZrRefPtr<ZrScreen> m_kScreen;
    ZrRefPtr<ZrLevel> m_kLevel;
    ZrFxTextEngine m_kText;
    std::shared_ptr<const std::string> m_spFont;
};
} // namespace

TEST_F(MatchHudDrawnTest, TheInfoOverlayShowsTheKitColoursNamesScoreAndClock)
{
    const ZrSquadData home = Squad(u"Varnholm Rovers", u"VAR", ZrColor(0.8f, 0.1f, 0.1f), ZrColor(1.0f, 1.0f, 1.0f));
    const ZrSquadData away = Squad(u"Kestrel Valley", u"KVA", ZrColor(0.1f, 0.3f, 0.9f), ZrColor(1.0f, 0.85f, 0.1f));
    m_kGui = new ZrGuiInterfaceMatchHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
    Pass();
    ASSERT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kGui->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kGui->ResetScale();
    m_kGui->SetVisible(true);
    Pass();
    m_kGui->SetTeams(home, away, 0, 0);
    m_kGui->SetScore(1, 0);
    m_kGui->SetClock(7, 5, "");
    m_kGui->ShowRecoveryTime(3, false);
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("match_hud_info.png");
    ASSERT_NE(picture.Get(), nullptr);
    ZrGuiMovie* info = m_kGui->GetInfoMovie();
    ASSERT_TRUE(info && info->GetFlashMovie() && info->GetFlashMovie()->IsVisible());
    EXPECT_FALSE(m_kGui->GetScoreMovie()->GetFlashMovie()->IsVisible()) << "the big score panel waits for its show";
    EXPECT_TRUE(PixelIs(picture.Get(), 640, 360, 0x000000)) << "the view's middle stays free";
    EXPECT_FALSE(Node(info, "Team1Penalty1").m_bVisible) << "no shoot-out marks before the shoot-out";

    // The colour statics: the kits' first and second colours, sent through the widgets.
    ZrColor colours[2][2];
    home.GetKitColors(0, colours[0][0], colours[0][1]);
    away.GetKitColors(0, colours[1][0], colours[1][1]);
    const char* statics[2][2] = {{"HomeTeamColorH", "HomeTeamColorL"}, {"AwayTeamColorH", "AwayTeamColorL"}};
    for (u32 side = 0; side < 2; ++side)
        for (u32 k = 0; k < 2; ++k) {
            SCOPED_TRACE(statics[side][k]);
            u32 x0, y0, x1, y1;
            ToScreen(info->GetFlashMovie(), Node(info, statics[side][k]), x0, y0, x1, y1);
            EXPECT_TRUE(PixelIs(picture.Get(), (x0 + x1) / 2, (y0 + y1) / 2, Rgb(colours[side][k])));
        }
    EXPECT_NE(Rgb(colours[0][0]), Rgb(colours[1][0])) << "two kits, two colours";

    // The short names, the score and the clock's digits, each where its label stands.
    ExpectInked(picture.Get(), "InfoHomeTeamName", U"VAR", 16, INFO_BACK, NAME_TEXT);
    ExpectInked(picture.Get(), "InfoAwayTeamName", U"KVA", 16, INFO_BACK, NAME_TEXT);
    ExpectInked(picture.Get(), "InfoHomeTeamScore", U"1", 20, INFO_BACK, NAME_TEXT);
    ExpectInked(picture.Get(), "InfoAwayTeamScore", U"0", 20, INFO_BACK, NAME_TEXT);
    ExpectInked(picture.Get(), "InfoTimeLabelMinutes", U"07", 20, CLOCK_BACK, CLOCK_TEXT);
    ExpectInked(picture.Get(), "InfoTimeLabelSecond", U"05", 20, CLOCK_BACK, CLOCK_TEXT);
    ExpectInked(picture.Get(), "InfoRecoverTimePanel.InfoRecoverTimeLabel", U"+3", 16, ADDED_BACK, 0xFFFFFF);

    // A goal's show: the big panel plays in the middle, then goes at its end command.
    m_kGui->ShowGoalScorer(0, ZrConstString16(u"T. Orvik"), ZrConstString16(u"7"), false, false);
    m_kGui->PlayScoreOverlayShow();
    Pass();
    EXPECT_TRUE(m_kGui->IsScoreOverlayPlaying());
    EnPointer<EnPixelData> shown = Frame("match_hud_score_show.png");
    ASSERT_NE(shown.Get(), nullptr);
    EXPECT_FALSE(PixelIs(shown.Get(), 640, 360, 0x000000)) << "the panel over the middle";
    // Its last frame raises its end command (the movie's clock is the wall's: the test goes there at once).
    m_kGui->GetScoreMovie()->GetFlashMovie()->GotoFrame(89);
    Pass();
    EXPECT_FALSE(m_kGui->IsScoreOverlayPlaying()) << "the show ends";
    EXPECT_FALSE(m_kGui->GetScoreMovie()->GetFlashMovie()->IsVisible());
}

// The ratings list slid in: each row's background is its weakest mark's frame of the strip as a clean fill (no frame
// number stretched over its left part), each row's mood icon is its mood's frame of the mood strip, the empty row is
// not drawn.
TEST_F(MatchHudDrawnTest, TheRatingsListDrawsItsRowsWithTheirMarks)
{
    m_kGui = new ZrGuiInterfaceMatchHUD(m_kLevel.Get());
    ZrGuiManager::Get()->OpenInterface(m_kGui.Get());
    Pass();
    ASSERT_EQ(m_kGui->GetStatus(), ZrGuiInterface::COMPLETED);
    m_kGui->SetScreen(1280, 720, 1280.0f / 720.0f);
    m_kGui->ResetScale();
    m_kGui->SetVisible(true);
    Pass();
    ASSERT_TRUE(m_kGui->AreRatingsAvailable());
    m_kGui->OnInOutClicked();
    ZrGuiMovie* matchInfo = m_kGui->GetMovie(ZrLabel8("ZrGuiMatchInfo"));
    ASSERT_TRUE(matchInfo && matchInfo->GetFlashMovie());
    // Half-way through the slide (frame 8 of 1 to 15) the list is seen on its way in from the right, 198 of the
    // movie's pixels right of its place.
    matchInfo->GetFlashMovie()->GotoFrame(7);
    matchInfo->GetFlashMovie()->SetPlaying(false);
    Pass();
    const ZrFxNodeInfo halfway = Node(matchInfo, "RatingsList");
    ASSERT_TRUE(halfway.m_bVisible) << "seen while it slides in";
    EXPECT_NEAR(halfway.m_fX, 202.0f, 0.5f);
    EnPointer<EnPixelData> sliding = Frame("match_hud_ratings_sliding.png");
    ASSERT_NE(sliding.Get(), nullptr);
    // The slide's last frame raises its end command (the movie's clock is the wall's: the test goes there at once).
    matchInfo->GetFlashMovie()->GotoFrame(14);
    matchInfo->GetFlashMovie()->SetPlaying(true);
    Pass();
    ASSERT_TRUE(Node(matchInfo, "RatingsList").m_bVisible);
    const ZrFxNodeInfo placed = Node(matchInfo, "RatingsList");
    EXPECT_NEAR(placed.m_fX, 4.0f, 0.5f);
    {
        // The panel's picture half-way is its picture in place moved right by the slide's offset; where it will
        // stand, its left part is not drawn yet.
        EnPointer<EnPixelData> inPlace = Frame("match_hud_ratings_placed.png");
        ASSERT_NE(inPlace.Get(), nullptr);
        u32 px0, py0, px1, py1, hx0, hy0, hx1, hy1;
        ToScreen(matchInfo->GetFlashMovie(), placed, px0, py0, px1, py1);
        ToScreen(matchInfo->GetFlashMovie(), halfway, hx0, hy0, hx1, hy1);
        ASSERT_GT(hx0, px0);
        const u32 shift = hx0 - px0;
        u32 same = 0, points = 0, uncovered = 0, cleared = 0;
        for (u32 y = py0 + 2; y + 2 < py1; y += 7)
            for (u32 x = px0 + 2; x + shift < std::min(px1, inPlace->GetWidth()) - 2; x += 7, ++points) {
                const u8* a = inPlace->GetPixels() + (y * inPlace->GetWidth() + x) * 4;
                const u8* b = sliding->GetPixels() + (y * sliding->GetWidth() + x + shift) * 4;
                same += std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
                if (x < hx0 - 2) {
                    ++uncovered;
                    cleared += PixelIs(sliding.Get(), x, y, 0x000000) ? 1u : 0u;
                }
            }
        ASSERT_GT(points, 50u);
        EXPECT_GE(same, points * 95 / 100) << "the panel moved whole";
        ASSERT_GT(uncovered, 20u);
        EXPECT_GE(cleared, uncovered * 95 / 100) << "the cleared view where the panel will stand";
    }
    std::vector<ZrGuiInterfaceMatchHUD::RatingSample> samples(3);
    for (u32 i = 0; i < samples.size(); ++i) {
        samples[i].m_iShirt = static_cast<i32>(i + 2);
        samples[i].m_fMood = 4.0f;
        samples[i].m_fRating = 7.0f;
    }
    samples[1].m_fRating = 5.5f;
    samples[2].m_fMood = 1.0f;
    for (ZrGuiInterfaceMatchHUD::RatingSample& sample : samples)
        sample.m_uMoodIcon = ZrGuiInterfaceMatchHUD::GetMoodIconFromMood(static_cast<u32>(sample.m_fMood));
    m_kGui->ApplyRatings(samples);
    Pass();
    Pass();
    EnPointer<EnPixelData> picture = Frame("match_hud_ratings.png");
    ASSERT_NE(picture.Get(), nullptr);
    const std::string strip = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/RatingBacks.dds";
    const std::string moodStrip = std::string(BTV_GAMEDATA_BUILD_DIR) + "/Flash/Strips/Mood.dds";
    const u32 marks[3] = {1, 3, 2};
    for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string name = "RatingsList.player" + std::to_string(i + 1);
        u32 x0, y0, x1, y1;
        ToScreen(matchInfo->GetFlashMovie(), Node(matchInfo, name.c_str()), x0, y0, x1, y1);
        // Between the name and the energy bar, where nothing else is drawn.
        const u32 expected = ZrStripTexel(strip, 8, marks[i]);
        ASSERT_NE(expected, 0xFFFFFFFFu);
        EXPECT_TRUE(PixelIs(picture.Get(), x0 + (x1 - x0) / 2, (y0 + y1) / 2, expected));
        // The row's left part above the role's glyphs, where a stretched frame number would lie: the fill alone
        // (past the panel's border and the row's outer pixel).
        u32 rx0, ry0, rx1, ry1;
        ToScreen(matchInfo->GetFlashMovie(), Node(matchInfo, ("RatingsList.roleText" + std::to_string(i + 1)).c_str()),
                 rx0, ry0, rx1, ry1);
        const u32 bandBottom = y0 + (y1 - y0) / 4;
        u32 first = 0, last = 0;
        EXPECT_FALSE(ZrTestInkedColumns(picture.Get(), x0 + 3, rx1, y0 + 1, bandBottom, expected, first, last))
            << "ink from " << first << " to " << last;
        EXPECT_TRUE(PixelIs(picture.Get(), x0 + 3, (y0 + bandBottom) / 2, expected));
        // The mood icon: from its middle to its inner lower right, clear of the number in its top-left corner, the
        // strip's frame of the player's mood.
        const u32 icon = ZrGuiInterfaceMatchHUD::GetMoodIconFromMood(static_cast<u32>(samples[i].m_fMood));
        const u32 mood = ZrStripTexel(moodStrip, 128, icon);
        ASSERT_NE(mood, 0xFFFFFFFFu);
        u32 mx0, my0, mx1, my1;
        ToScreen(matchInfo->GetFlashMovie(), Node(matchInfo, ("RatingsList.mood" + std::to_string(i + 1)).c_str()),
                 mx0, my0, mx1, my1);
        const u32 quarter = (mx1 - mx0) / 4;
        EXPECT_FALSE(ZrTestInkedColumns(picture.Get(), (mx0 + mx1) / 2 - 2, mx1 - quarter, (my0 + my1) / 2 - 2,
                                        my1 - quarter, mood, first, last))
            << "the mood icon " << icon << " differs from " << first << " to " << last;
        EXPECT_TRUE(PixelIs(picture.Get(), (mx0 + mx1) / 2, (my0 + my1) / 2, mood)) << "mood icon " << icon;
    }
    EXPECT_NE(ZrStripTexel(strip, 8, 1), ZrStripTexel(strip, 8, 3)) << "the marks tell apart";
    EXPECT_NE(ZrStripTexel(moodStrip, 128, ZrGuiInterfaceMatchHUD::GetMoodIconFromMood(4)),
              ZrStripTexel(moodStrip, 128, ZrGuiInterfaceMatchHUD::GetMoodIconFromMood(1)))
        << "the moods tell apart";
    EXPECT_FALSE(Node(matchInfo, "RatingsList.player4").m_bVisible);
}
