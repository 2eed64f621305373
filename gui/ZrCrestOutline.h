// ZrCrestOutline: the outlines of a club crest's sixteen shapes (in the order of the kit editor's logo shape meshes:
// shield, round, square, diamond, pennant, hexagon, crest, banner, oval, triangle, octagon, arch, badge, star,
// scroll, tower), and their drawing in a movie as horizontal bands of plain shapes: the player draws rectangles
// alone, so an outline is a stack of them, each as wide as the shape at its middle row.
#pragma once

#include "platform/ZrTypes.h"

#include <string>

class ZrFxMovieView;

class ZrCrestOutline
{
public:
    static constexpr u32 SHAPE_COUNT = 16;
    static constexpr u32 BANDS = 24;

    // The shape's half width at height t (0 its top, 1 its bottom) as a share of the crest's width, 0 to 0.5; a
    // shape past the sixteen is drawn square.
    static f32 HalfWidth(u32 shape, f32 t);

    // BANDS plain shapes under the parent, hidden, named name, name + "1", ... name + "23" (the first keeps the part's
    // name); false when one could not be made (bands[i] is -1 for it).
    static bool MakeBands(ZrFxMovieView& view, u32 parent, const std::string& name, i32* bands);

    // The bands fill the shape's outline in the rectangle (x, y, w, h) narrowed by inset on every side (the field
    // inside the border), cut to the columns [clipX0, clipX1) and rows [clipY0, clipY1) (a pattern's stripe); rgba
    // fills them; a band left empty is hidden, and all are hidden when not shown.
    struct Area
    {
        f32 m_fX = 0, m_fY = 0, m_fW = 0, m_fH = 0;
        f32 m_fInset = 0;
        f32 m_fClipX0 = -1e9f, m_fClipY0 = -1e9f, m_fClipX1 = 1e9f, m_fClipY1 = 1e9f;
    };
    static void Fill(ZrFxMovieView& view, const i32* bands, u32 shape, const Area& area, u32 rgba, bool shown);
};
