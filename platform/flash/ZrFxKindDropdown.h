// ZrFxKindDropdown: what other kinds ask of the drop-down kind: a window closes the open drop-downs inside it.
#pragma once

#include "platform/ZrTypes.h"

class ZrFxMovieView;

namespace ZrFxDropdown
{
// Closes every open drop-down in the node's subtree (the node included); the number closed.
u32 CloseWithin(ZrFxMovieView& view, u32 scope);
bool IsOpen(const ZrFxMovieView& view, u32 node);
} // namespace ZrFxDropdown
