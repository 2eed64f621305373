// ZrGuiCursor tests over the bundled cursor, hint and context-icon movies: the panels found and only the one for
// the border shown, the number written into the panels' texts and shown with the number indicator, the hint movie
// shown and hidden, the cursor and its hint placed beside the pointer at their own size, and the joypad cursor centred
// on the screen.
#include "gui/ZrGuiCursor.h"

#include "gui/ZrFlashMovie.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class GuiCursorMoviesTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiCursor.gfx", "Flash/HUD/ZrGuiCursor.xml",
                                 "Flash/ZrGuiConsoleCursor.gfx", "Flash/HUD/ZrGuiConsoleCursor.xml",
                                 "Flash/GuiHUDTipBar.gfx", "Flash/Gui/HUD/GuiHUDTipBar.xml",
                                 "Flash/ZrGuiMatchOverlayIcons.gfx", "Flash/Gui/Character/ZrGuiMatchOverlayIcons.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
    }
    static bool Visible(ZrGuiMovie* movie, const std::string& path)
    {
        ZrFxNodeInfo info;
        return View(movie)->GetNodeInfo(path.c_str(), info) && info.m_bVisible;
    }
};
} // namespace

TEST_F(GuiCursorMoviesTest, TheCursorShowsThePanelOfTheBorderAndTheNumberWithTheIndicator)
{
    ZrRefPtr<ZrGuiCursor> cursor(new ZrGuiCursor());
    cursor->SetScreen(1280, 720, 1280.0f / 720.0f);
    ASSERT_TRUE(cursor->Load());
    for (u32 i = 0; i < ZrGuiCursor::PANEL_COUNT; ++i) {
        const ZrGuiCursor::Panel& panel = cursor->GetPanel(i);
        EXPECT_TRUE(panel.m_pPanel && panel.m_pArrow && panel.m_pIcon && panel.m_pNumber) << i;
    }
    ZrGuiMovie* movie = cursor->GetMovie(ZrLabel8("ZrGuiCursor"));
    ASSERT_NE(movie, nullptr);
    // At rest the lower-right panel shows.
    EXPECT_TRUE(Visible(movie, "SE_Panel"));
    EXPECT_FALSE(Visible(movie, "S_Panel"));
    cursor->SetBorderDirection(1); // the top border
    EXPECT_TRUE(Visible(movie, "S_Panel"));
    EXPECT_FALSE(Visible(movie, "SE_Panel"));
    cursor->OnSelectionChanged(0x80000000u | 3u);
    ZrFxNodeInfo number;
    ASSERT_TRUE(View(movie)->GetNodeInfo("S_Panel.S_Cursor_NumberText", number));
    EXPECT_EQ(number.m_strShownText, "3");
    EXPECT_TRUE(number.m_bVisible);
    cursor->OnSelectionChanged(0x80000000u | (5u << 16) | 3u);
    EXPECT_FALSE(Visible(movie, "S_Panel.S_Cursor_NumberText"));
    // The hint's movie shows with the hint and goes with it.
    ZrGuiMovie* hint = cursor->GetMovie(ZrLabel8("GuiHUDTipBar"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->GetFlashMovie()->IsVisible());
    cursor->ShowHint(ZrString16(u"7  Arlen Voss"), ZrColor(1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(hint->GetFlashMovie()->IsVisible());
    cursor->RemoveHint();
    EXPECT_FALSE(hint->GetFlashMovie()->IsVisible());
    cursor->Unload();
}

TEST_F(GuiCursorMoviesTest, TheJoypadCursorSitsCentred)
{
    ZrRefPtr<ZrGuiCursorJoypad> cursor(new ZrGuiCursorJoypad());
    cursor->SetScreen(1280, 720, 1280.0f / 720.0f);
    ASSERT_TRUE(cursor->Load());
    ZrGuiMovie* movie = cursor->GetMovie(ZrLabel8("ZrGuiConsoleCursor"));
    ASSERT_NE(movie, nullptr);
    i32 x = 0, y = 0, w = 0, h = 0, bw = 0, bh = 0;
    f32 alpha = 0.0f;
    u32 flags = 0;
    movie->GetFlashMovie()->GetViewport(x, y, w, h, alpha, flags, bw, bh);
    EXPECT_EQ(x, (1280 - 48) / 2);
    EXPECT_EQ(y, (720 - 48) / 2);
}

// The cursor's movie follows the pointer at its native size scaled to the screen's height, its hotspot on the pointer's
// pixel, and so does the hint beside it: neither keeps the screen-filling viewport a layout movie is loaded with.
TEST_F(GuiCursorMoviesTest, TheCursorAndItsHintStandBesideThePointerAtTheirOwnSize)
{
    ZrRefPtr<ZrGuiCursor> cursor(new ZrGuiCursor());
    cursor->SetScreen(1280, 720, 1280.0f / 720.0f);
    ASSERT_TRUE(cursor->Load());
    ASSERT_GT(cursor->GetLayoutHeight(), 0.0f);
    const f32 s = 720.0f / cursor->GetLayoutHeight();
    // The pointer's pixel is where the movie's "cursorHandler" stands: the centre of its 128 x 128 stage, around
    // which its border panels lie.
    EXPECT_NEAR(cursor->GetHotspotX(), 64.0f * s, 0.5f);
    EXPECT_NEAR(cursor->GetHotspotY(), 64.0f * s, 0.5f);
    cursor->ShowHint(ZrString16(u"The clubhouse"), ZrColor(1.0f, 1.0f, 1.0f));
    cursor->Step(0.01f, 400.0f, 300.0f);
    struct Row
    {
        const char* m_pMovie;
        f32 m_fWidth, m_fHeight;
    };
    for (const Row& row : {Row{"ZrGuiCursor", 128.0f, 128.0f}, Row{"GuiHUDTipBar", 256.0f, 48.0f}}) {
        ZrGuiMovie* movie = cursor->GetMovie(ZrLabel8(row.m_pMovie));
        ASSERT_NE(movie, nullptr) << row.m_pMovie;
        i32 x = 0, y = 0, w = 0, h = 0, bw = 0, bh = 0;
        f32 alpha = 0.0f;
        u32 flags = 0;
        movie->GetFlashMovie()->GetViewport(x, y, w, h, alpha, flags, bw, bh);
        EXPECT_NEAR(f32(w), row.m_fWidth * s, 1.0f) << row.m_pMovie;
        EXPECT_NEAR(f32(h), row.m_fHeight * s, 1.0f) << row.m_pMovie;
        EXPECT_EQ(bw, 1280) << row.m_pMovie;
        EXPECT_EQ(bh, 720) << row.m_pMovie;
        if (row.m_fHeight == 128.0f) {
            EXPECT_EQ(x, i32(400.0f - cursor->GetHotspotX()));
            EXPECT_EQ(y, i32(300.0f - cursor->GetHotspotY()));
        } else {
            // Right of the pointer (past the cursor's panels), level with it.
            EXPECT_GE(x, 400);
            EXPECT_EQ(y, 300);
        }
    }
    cursor->Unload();
}
