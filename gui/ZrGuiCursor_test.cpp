// ZrGuiCursor tests: the selection parameter's frame and number, the hint's two timers and its reset, the hint moved
// left near the right edge, the border panels, repeated values written once, the training frames and the kinds.
#include "gui/ZrGuiCursor.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "tests/ZrLogCapture.h"
#include "tests/ZrObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr u32 SELECTION = 0x80000000u;

ZrRefPtr<ZrGuiCursor> MakeCursor()
{
    ZrStartObjectModelForTests();
    ZrRefPtr<ZrGuiCursor> cursor(new ZrGuiCursor());
    cursor->SetScreen(1280, 720, 1280.0f / 720.0f);
    cursor->SetLayoutHeight(720.0f);
    return cursor;
}
} // namespace

TEST(GuiCursorTest, TheSelectionParameterShowsItsFrameOrTheNumberIndicatorWithTheNumber)
{
    ZrRefPtr<ZrGuiCursor> cursor = MakeCursor();
    cursor->OnSelectionChanged(SELECTION | (5u << 16) | 3u);
    EXPECT_EQ(cursor->GetMainFrame(), 5u);
    EXPECT_EQ(cursor->GetNumber(), 3);
    EXPECT_FALSE(cursor->IsNumberVisible()) << "the number shows with the number indicator only";
    EXPECT_EQ(cursor->GetMode(), 7);
    cursor->OnSelectionChanged(SELECTION | 3u);
    EXPECT_EQ(cursor->GetMainFrame(), ZrSettings::GetUintUnsafe("ZR_GUI_MI_CURSOR_NUMBER_INDICATOR"));
    EXPECT_TRUE(cursor->IsNumberVisible());
    EXPECT_EQ(cursor->GetNumber(), 3);
    // Frame fields past 199 count as none; no selection is the normal cursor.
    cursor->OnSelectionChanged(SELECTION | (200u << 16) | 1u);
    EXPECT_EQ(cursor->GetMode(), 2);
    cursor->OnSelectionChanged(0);
    EXPECT_EQ(cursor->GetMode(), 0);
    EXPECT_EQ(cursor->GetMainFrame(), ZrSettings::GetUintUnsafe("ZR_GUI_MI_CURSOR_NORMAL"));
}

TEST(GuiCursorTest, AHintGoesAfterItsTimeAndItsHideDelayAndAResetHidesItAtOnce)
{
    ZrRefPtr<ZrGuiCursor> cursor = MakeCursor();
    cursor->ShowHint(ZrString16(u"7  Arlen Voss"), ZrColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_SHOWN));
    const f32 dt = 0.125f; // exact in binary: the clock's sums are exact
    u32 steps = 0;
    while (cursor->GetHintState() != ZrGuiCursor::HINT_HIDDEN && steps < 100) {
        cursor->Step(dt, 100.0f, 100.0f);
        ++steps;
        if (steps == 12) {
            EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_SHOWN)) << "1.5 s not yet on the clock";
        }
        if (steps == 13) {
            EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_HIDING));
        }
    }
    // 1.5 s shown, then 0.5 s hiding: gone at the update that finds 2 s gone (after 16 steps of 0.125 s).
    EXPECT_EQ(steps, 17u);
    EXPECT_TRUE(cursor->GetHintText().IsEmpty());
    cursor->ShowHint(ZrString16(u"9  Tomas Brek"), ZrColor(1.0f, 1.0f, 1.0f));
    cursor->RemoveHint();
    EXPECT_EQ(cursor->GetHintState(), i32(ZrGuiCursor::HINT_HIDDEN));
}

TEST(GuiCursorTest, NearTheRightEdgeTheHintGoesLeftOfTheCursor)
{
    ZrRefPtr<ZrGuiCursor> cursor = MakeCursor();
    cursor->SetPanelSize(32.0f, 32.0f);
    cursor->SetTooltipSize(200.0f, 40.0f);
    cursor->ShowHint(ZrString16(u"hint"), ZrColor(1.0f, 1.0f, 1.0f));
    const struct
    {
        f32 m_fX, m_fY, m_fOffsetX, m_fOffsetY;
    } rows[] = {
        {100.0f, 100.0f, 32.0f, 0.0f},
        {1043.0f, 100.0f, 32.0f, 0.0f},     // 1043 + 32 + 205 = 1280: still fits
        {1044.0f, 100.0f, -205.0f, 0.0f},   // one pixel more: to the left
        {100.0f, 700.0f, 32.0f, -25.0f},    // the bottom: moved up by what would leave the screen
    };
    for (const auto& row : rows) {
        cursor->Step(0.0f, row.m_fX, row.m_fY);
        EXPECT_EQ(cursor->GetHintOffsetX(), row.m_fOffsetX) << row.m_fX;
        EXPECT_EQ(cursor->GetHintOffsetY(), row.m_fOffsetY) << row.m_fY;
    }
    // The hotspot: the cursor movie's corner goes where the hotspot puts it.
    cursor->SetHotspot(4.0f, 6.0f);
    cursor->Step(0.0f, 300.0f, 200.0f);
    EXPECT_EQ(cursor->GetCursorX(), 296.0f);
    EXPECT_EQ(cursor->GetCursorY(), 194.0f);
}

TEST(GuiCursorTest, BordersChooseThePanelAndRepeatedValuesWriteNothing)
{
    ZrRefPtr<ZrGuiCursor> cursor = MakeCursor();
    const struct
    {
        i32 m_iValue;
        u32 m_uPanel;
    } rows[] = {{0, 7}, {1, 0}, {5, 4}, {8, 7}, {3, 2}};
    for (const auto& row : rows) {
        cursor->SetBorderDirection(row.m_iValue);
        EXPECT_EQ(cursor->GetShownPanel(), row.m_uPanel) << row.m_iValue;
    }
    const u32 writes = cursor->GetWriteCount();
    cursor->SetBorderDirection(3);
    cursor->SetNumber(4);
    cursor->SetNumber(4);
    cursor->SetIcon(ZrGuiCursor::LAYER_MAIN, 5);
    cursor->SetIcon(ZrGuiCursor::LAYER_MAIN, 5);
    EXPECT_EQ(cursor->GetWriteCount(), writes + 2) << "one number and one frame";
    // SetMode calls through only on a change of kind.
    cursor->SetMode(4);
    EXPECT_EQ(cursor->GetMainFrame(), ZrSettings::GetUintUnsafe("ZR_GUI_MI_CURSOR_MOUSE_RIGHT"));
    cursor->SetIcon(ZrGuiCursor::LAYER_MAIN, 1);
    cursor->SetMode(4);
    EXPECT_EQ(cursor->GetMainFrame(), 1u);
}

TEST(GuiCursorTest, TrainingFramesAndUnknownKinds)
{
    ZrRefPtr<ZrGuiCursor> cursor = MakeCursor();
    const struct
    {
        u32 m_uParameter;
        const char* m_pFrame;
    } rows[] = {{1, "ZR_GUI_MI_CURSOR_TRAINING"}, {0, "ZR_GUI_MI_CURSOR_NORMAL"}};
    for (const auto& row : rows) {
        cursor->OnTrainingSelected(row.m_uParameter);
        EXPECT_EQ(cursor->GetMainFrame(), ZrSettings::GetUintUnsafe(row.m_pFrame)) << row.m_uParameter;
    }
    cursor->OnTrainingSelected(2);
    EXPECT_EQ(cursor->GetMainFrame(), 10u) << "the bin";
    const u32 sequence = ZrLogger::GetSequence(ZrLogger::s_pSingleton);
    cursor->SetCursorType(12);
    EXPECT_EQ(ZrTestCountLogAfter(ZrLogger::WARNING, sequence, "Unrecognized cursor type"), 1u);
    EXPECT_EQ(cursor->GetMainFrame(), 0u);
    // Kind 7 keeps the frame.
    cursor->SetIcon(ZrGuiCursor::LAYER_MAIN, 6);
    cursor->SetCursorType(7);
    EXPECT_EQ(cursor->GetMainFrame(), 6u);
}
