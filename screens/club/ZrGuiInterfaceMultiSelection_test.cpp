// ZrGuiInterfaceMultiSelection tests: the viewport of a dragged box is the same whichever way it was dragged, one
// pixel inside it, clipped at the left and top edges, never smaller than 1 x 1; the look follows the error flag.
#include "screens/club/ZrGuiInterfaceMultiSelection.h"

#include "core/ZrRefPtr.h"

#include <gtest/gtest.h>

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
