// ZrGuiInterfaceMultiSelection tests: the viewport of a dragged box is the same whichever way it was dragged, one
// pixel inside it, clipped at the left and top edges, never smaller than 1 x 1; the look follows the error flag; the
// bundled layout's movie stretched over the box, hidden until then and while paused.
#include "screens/club/ZrGuiInterfaceMultiSelection.h"

#include "core/ZrRefPtr.h"
#include "core/ZrXmlDocManager.h"
#include "gui/ZrFlashMovie.h"
#include "gui/ZrGuiMovie.h"
#include "gui/ZrGuiMultiIcon.h"
#include "tests/ZrGuiLayoutFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(MultiSelectionAreaTest, TheViewportOfADraggedBox)
{
    using S = ZrGuiInterfaceMultiSelection;
    struct Case
    {
        const char* m_pWhat;
        i32 m_aiDrag[4];
        i32 m_aiViewport[4];
    };
    const Case cases[] = {
        {"down and right", {100, 50, 140, 80}, {101, 51, 38, 28}},
        {"up and left", {140, 80, 100, 50}, {101, 51, 38, 28}},
        {"past the left edge", {-30, 50, 40, 80}, {1, 51, 38, 28}},
        {"past the top edge", {10, -5, 40, 20}, {11, 1, 28, 18}},
        {"a 2 x 2 drag", {10, 10, 12, 12}, {11, 11, 1, 1}},
        {"a click", {10, 10, 10, 10}, {11, 11, 1, 1}},
        {"3 x 3", {0, 0, 3, 3}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        const S::Viewport v = S::ComputeViewport(c.m_aiDrag[0], c.m_aiDrag[1], c.m_aiDrag[2], c.m_aiDrag[3]);
        EXPECT_EQ(v.m_iLeft, c.m_aiViewport[0]) << c.m_pWhat;
        EXPECT_EQ(v.m_iTop, c.m_aiViewport[1]) << c.m_pWhat;
        EXPECT_EQ(v.m_iWidth, c.m_aiViewport[2]) << c.m_pWhat;
        EXPECT_EQ(v.m_iHeight, c.m_aiViewport[3]) << c.m_pWhat;
    }
    ZrRefPtr<S> area(new S());
    area->BeginSelection(1.0f, 2.0f, 0.0f, 1280, 720);
    EXPECT_FALSE(area->IsAreaShown());
    EXPECT_EQ(area->GetScreenWidth(), 1280u);
    area->UpdateArea(100, 50, 140, 80, false);
    EXPECT_TRUE(area->IsAreaShown());
    EXPECT_EQ(area->GetAreaIcon(), 1u);
    area->UpdateArea(100, 50, 140, 80, true);
    EXPECT_EQ(area->GetAreaIcon(), 2u);
    EXPECT_EQ(area->GetViewport().m_iWidth, 38);
    i32 x = 0, y = 0;
    EXPECT_FALSE(S::ProjectToScreen(nullptr, area->GetAnchor(), 1280, 720, x, y));
}

namespace
{
class MultiSelectionLayoutTest : public ZrGuiLayoutFixture
{
protected:
    void SetUp() override
    {
        ZrGuiLayoutFixture::SetUp();
        const std::string data = BTV_GAMEDATA_SOURCE_DIR;
        for (const char* file : {"Flash/ZrTheme.gfx", "Flash/ZrGuiSelectionArea.gfx", "Flash/HUD/ZrGuiSelectionArea.xml"})
            WriteFile(Work() / file, ReadFile(data + "/" + file));
    }
};
} // namespace

// The bundled layout: its movie hidden until the first area, then stretched one pixel inside the dragged box with
// the area's icon of the error flag; pausing hides it and resuming shows it again. Without
// the layout the interface says so.
TEST_F(MultiSelectionLayoutTest, TheBundledAreaStretchesOverTheBoxAndHidesWhilePaused)
{
    ZrRefPtr<ZrGuiInterfaceMultiSelection> selection(new ZrGuiInterfaceMultiSelection());
    selection->SetScreen(1280, 720, 1280.0f / 720.0f);
    ASSERT_TRUE(selection->Initialise());
    ZrGuiMovie* movie = selection->GetLayout();
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(selection->GetAreaWidget(), nullptr);
    // As the GUI manager does once the movie is ready.
    movie->OnActionScriptReady(false);
    ZrFlashMovie* flash = movie->GetFlashMovie();
    EXPECT_FALSE(flash->IsVisible());
    EXPECT_FALSE(selection->IsAreaShown());

    selection->UpdateArea(300, 200, 100, 50, false);
    EXPECT_TRUE(flash->IsVisible());
    i32 x = 0, y = 0, w = 0, h = 0, bw = 0, bh = 0;
    f32 alpha = 0.0f;
    u32 flags = 0;
    flash->GetViewport(x, y, w, h, alpha, flags, bw, bh);
    EXPECT_EQ(x, 101);
    EXPECT_EQ(y, 51);
    EXPECT_EQ(w, 198);
    EXPECT_EQ(h, 148);
    EXPECT_EQ(selection->GetAreaWidget()->GetCurrentIcon(), i32(selection->GetAreaIcon()));
    const u32 normal = selection->GetAreaIcon();
    selection->UpdateArea(300, 200, 310, 220, true);
    EXPECT_EQ(selection->GetAreaWidget()->GetCurrentIcon(), i32(selection->GetAreaIcon()));
    EXPECT_NE(selection->GetAreaIcon(), normal);

    selection->SetPaused(true);
    EXPECT_FALSE(flash->IsVisible());
    selection->SetPaused(false);
    EXPECT_TRUE(flash->IsVisible());

    // A new rectangle hides the last one until its first area.
    selection->StartRectangle(ZrVec3(1.0f, 2.0f, 0.0f));
    EXPECT_TRUE(selection->IsVisible());
    EXPECT_FALSE(flash->IsVisible());
    selection->UpdateArea(300, 200, 320, 240, false);
    EXPECT_TRUE(flash->IsVisible());

    ZrRefPtr<ZrGuiInterfaceMultiSelection> bare(new ZrGuiInterfaceMultiSelection());
    std::filesystem::remove(Work() / "Flash/HUD/ZrGuiSelectionArea.xml");
    ZrXmlDocManager::GetInstance()->FlushCache();
    EXPECT_FALSE(bare->Initialise());
    EXPECT_EQ(bare->GetLayout(), nullptr);
}
