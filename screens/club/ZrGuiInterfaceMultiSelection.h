// ZrGuiInterfaceMultiSelection: the rubber-band rectangle drawn while the user drags a selection over the 3D view.
// It keeps the rectangle it was asked to draw (a start on the ground, a corner in pixels and a display mode) and the
// movie viewport the rectangle becomes: one pixel inside the dragged box, clipped at the screen's top and left edges,
// never smaller than 1 x 1. The layout "ZrGuiSelectionArea.xml" loads when the GUI manager opens the interface: its
// movie stays hidden until the first area update, is stretched over the rectangle and hides while paused; its
// multi icon "area" shows the normal or the error look. Headless (no layout) the rectangle is only recorded.
#pragma once

#include "core/ZrRefPtr.h"
#include "core/ZrVec3.h"
#include "gui/ZrGui2dInterface.h"
#include "platform/ZrTypes.h"

class ZrCamera;
class ZrGuiMovie;
class ZrGuiMultiIcon;

class ZrGuiInterfaceMultiSelection : public ZrGui2dInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The movie's viewport in pixels.
    struct Viewport
    {
        i32 m_iLeft = 0;
        i32 m_iTop = 0;
        i32 m_iWidth = 0;
        i32 m_iHeight = 0;
    };
    // The layout's path, as the game names it.
    static const char16_t* const LAYOUT_FILE;

    ZrGuiInterfaceMultiSelection();
    ~ZrGuiInterfaceMultiSelection() override;

    // Loads the layout and keeps its root, hides its movie and finds the "area" icon; false without the layout.
    bool Initialise() override;
    // The movie at the top left at scale 1 until an area places it.
    void ResetScale() override;
    // Pausing hides the movie; resuming shows it again when an area was shown.
    void SetPaused(bool paused) override;
    ZrGuiMovie* GetLayout() const { return m_kRoot.Get(); }
    ZrGuiMultiIcon* GetAreaWidget() const { return m_pArea; }

    // The box from the anchor's pixel to the cursor's, whichever way it was dragged, clipped at x = 0 and y = 0,
    // then one pixel inside it.
    static Viewport ComputeViewport(i32 anchorX, i32 anchorY, i32 cursorX, i32 cursorY);
    // The anchor projected by the camera to pixels of a width x height screen (false when it does not project).
    static bool ProjectToScreen(ZrCamera* camera, const ZrVec3& point, u32 width, u32 height, i32& x, i32& y);

    // A new selection at the world point, on a screen of that size; nothing is drawn before UpdateArea.
    void BeginSelection(f32 x, f32 y, f32 z, u32 screenWidth, u32 screenHeight);
    // The rectangle from the anchor's pixel to the cursor's, in the error look or the normal one.
    void UpdateArea(i32 anchorX, i32 anchorY, i32 cursorX, i32 cursorY, bool error);
    const Viewport& GetViewport() const { return m_kViewport; }
    // ZR_GUI_MI_SELECTION_AREA_NORMAL or _ERROR, as the last update chose.
    u32 GetAreaIcon() const { return m_uAreaIcon; }
    bool IsAreaShown() const { return m_bShown; }
    const ZrVec3& GetAnchor() const { return m_vStart; }
    u32 GetScreenWidth() const { return m_uScreenWidth; }
    u32 GetScreenHeight() const { return m_uScreenHeight; }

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
    // The root movie shown or hidden (nothing headless).
    void ShowMovie(bool shown);

    ZrRefPtr<ZrGuiMovie> m_kRoot;
    ZrGuiMultiIcon* m_pArea = nullptr;
    ZrVec3 m_vStart{0.0f, 0.0f, 0.0f};
    f32 m_fCornerX = 0.0f;
    f32 m_fCornerY = 0.0f;
    i32 m_iMode = 0;
    u32 m_uCornerMoves = 0;
    u32 m_uScreenWidth = 0;
    u32 m_uScreenHeight = 0;
    Viewport m_kViewport;
    u32 m_uAreaIcon = 0;
    bool m_bShown = false;
};
