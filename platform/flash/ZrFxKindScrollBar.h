// ZrFxKindScrollBar: the scroll bar kind's nodes: a track with an arrow at each end and a thumb sized by the page;
// 512 [page, 0, maximum] and 513 [position] from the game; dragging the thumb, the wheel, the arrows, a click on
// the track and the up and down keys move the position within 0..maximum and report it as 512 [position].
#pragma once

#include "platform/ZrTypes.h"

class ZrFxMovieView;

namespace ZrFxScrollBar
{
// Moves the bar's position by steps (positive: towards the end) and reports a change; false when the node is no
// scroll bar or nothing moved. A wheel turned towards the user (negative delta) scrolls towards the end.
bool Step(ZrFxMovieView& view, u32 bar, i32 steps);
bool Wheel(ZrFxMovieView& view, u32 bar, f32 delta);
// What a list shows of its rows: a page of rows and the last first row; the position stays within it, unreported.
void SetRange(ZrFxMovieView& view, u32 bar, u32 page, u32 maximum);
i32 GetPosition(ZrFxMovieView& view, u32 bar);
} // namespace ZrFxScrollBar
