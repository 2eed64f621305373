// ZrGuiInterfaceMultiSelection: the rubber-band rectangle drawn while the user drags a selection over the club
// grounds. Least form: it keeps the rectangle it was asked to draw (a start on the ground, a corner in pixels and a
// display mode) for the movie to draw once the GUI framework does.
#pragma once

#include "core/ZrVec3.h"
#include "gui/ZrGui2dInterface.h"

class ZrGuiInterfaceMultiSelection : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // A new rectangle from the ground point; the movie shows.
    void StartRectangle(const ZrVec3& groundPoint);
    // The second corner at the pixel position, drawn in the mode.
    void MoveCorner(f32 x, f32 y, i32 mode);

    const ZrVec3& GetStart() const { return m_vStart; }
    f32 GetCornerX() const { return m_fCornerX; }
    f32 GetCornerY() const { return m_fCornerY; }
    i32 GetMode() const { return m_iMode; }
    u32 GetCornerMoves() const { return m_uCornerMoves; }

private:
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    f32 m_fCornerX = 0.0f;
    f32 m_fCornerY = 0.0f;
    i32 m_iMode = 0;
    u32 m_uCornerMoves = 0;
};
