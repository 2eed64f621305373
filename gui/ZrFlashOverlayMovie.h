// ZrFlashOverlayMovie: a movie drawn as a screen overlay (the movies of 2D interfaces), with the depth by which the
// Flash manager orders the overlays: a higher depth draws later, on top.
#pragma once

#include "platform/ZrTypes.h"
#include "gui/ZrFlashMovie.h"

class ZrFlashOverlayMovie : public ZrFlashMovie
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    explicit ZrFlashOverlayMovie(EnGFxMovie* bridge) : ZrFlashMovie(bridge) {}

    // Stores the depth only; ZrFlashManager::SetMovieDepth also reorders the overlays.
    void SetDepth(i32 depth) { m_iDepth = depth; }
    i32 GetDepth() const { return m_iDepth; }

private:
    i32 m_iDepth = 0;
};
