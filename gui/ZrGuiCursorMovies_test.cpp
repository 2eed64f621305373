// ZrGuiCursor tests over the bundled cursor, hint and context-icon movies: the panels found and only the one for
// the border shown, the number written into the panels' texts and shown with the number indicator, the hint movie
// shown and hidden, and the joypad cursor centred on the screen.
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
