// ZrGui2dInterface: the interface made of Flash overlay movies, one per loaded layout: its movies' depths, pause and
// visibility, picking, the screen size it last laid out for and the placement arithmetic of its movies.
#pragma once

#include "app/ZrObject.h"
#include "gui/ZrGuiInterface.h"
#include "gui/ZrGuiMovie.h"

#include <vector>

// A movie's rectangle on the screen, in pixels.
struct ZrGuiViewportRect
{
    i32 m_iLeft = 0;
    i32 m_iTop = 0;
    i32 m_iWidth = 0;
    i32 m_iHeight = 0;
};

class ZrGui2dInterface : public ZrGuiInterface
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Flags of the aligned placement.
    enum EAlign : u8
    {
        ALIGN_BOTTOM = 0x02,
        ALIGN_MIDDLE = 0x04,
        ALIGN_RIGHT = 0x10,
        ALIGN_CENTRE = 0x20,
    };

    // One loaded layout, a counted record: its movie (and, once the movie's window exists, that window).
    class InterfaceData : public ZrObject
    {
    public:
        ZR_RTTI_DECLARE_VIRTUAL_CLASS();

        InterfaceData() = default;
        ~InterfaceData() override; // releases what it holds

        ZrRefPtr<ZrGuiMovie> m_kMovie;
        ZrRefPtr<ZrGuiObject> m_kWindow;
    };

    ZrGui2dInterface() = default;

    i32 SetDepth(i32 depth) override;
    i32 GetInterfaceType() const override { return INTERFACE_TYPE_2D; }
    bool IsPointerTarget() const override { return true; }
    void SetVisible(bool visible) override;
    ZrGuiMovie* GetMovie(ZrLabel8 label) const override;
    void SetMovieVisible(ZrLabel8 label, bool visible) override;
    // Re-lays the movies out when the screen changed or HasScaleOverride asks.
    void Update() override;
    void SetPaused(bool paused) override;
    void SetInputRouter(ZrGuiOverlayInputRouter* router) override;
    void OnClose() override;
    // Picks the last loaded visible movie that the point hits.
    bool HitTest(f32 x, f32 y, const std::vector<ZrPickHit>* hits, bool opaque) override;
    // The picked movie takes the router; every other one is released (buttons up, pointer away) and loses it.
    void RouteInput(bool route) override;
    // The movie that takes the keyboard: the last loaded shown one with a node that takes the focus; null when none.
    ZrFlashMovie* GetKeyboardMovie() const;
    // Whether the keys pass to an interface behind that takes them (an overlay whose buttons are the pointer's, over
    // a bar the keys drive); with none behind it takes them itself.
    virtual bool GivesKeysWay() const { return false; }
    virtual bool HasScaleOverride() const;
    // Back to the virtual height; subclasses place their movies and call it.
    virtual void ResetScale();

    // The layout's movie, appended to the interface data; null (logged) when it cannot be loaded. Until the Flash
    // manager serves overlay movies every layout answers null, and the path is kept.
    ZrRefPtr<ZrGuiMovie> LoadGuiFile(const ZrPath& path);
    const ZrPath& GetLastGuiFile() const { return m_kLastGuiFile; }
    // Appends an already loaded movie (the layout loader's last step).
    void AddMovie(ZrGuiMovie* movie);
    u32 GetMovieCount() const { return static_cast<u32>(m_kData.size()); }

    // The screen this interface last laid out for (SetScreen stores it as Update does).
    void SetScreen(i32 width, i32 height, f32 aspect);
    // A new screen size: movies whose viewport filled the last screen fill the new one.
    void RefitScreenMovies(i32 width, i32 height, f32 aspect);
    i32 GetScreenWidth() const { return m_iScreenWidth; }
    i32 GetScreenHeight() const { return m_iScreenHeight; }
    f32 GetScreenAspect() const { return m_fScreenAspect; }
    f32 GetLayoutHeight() const { return m_fLayoutHeight; }
    void SetLayoutHeight(f32 height) { m_fLayoutHeight = height; }
    ZrGuiOverlayInputRouter* GetInputRouter() const { return m_pInputRouter; }

    // The rectangles of the placement operations, for a movie of native size w0 × h0 (the placement of the movie
    // itself applies them to its Flash movie).
    ZrGuiViewportRect ComputeViewportAligned(f32 w0, f32 h0, u8 flags, f32 scale, f32 x, f32 y) const;
    ZrGuiViewportRect ComputeViewportAt(f32 w0, f32 h0, i32 x, i32 y, f32 scale) const;

protected:
    std::vector<ZrRefPtr<InterfaceData>> m_kData;
    // Not held: the GUI manager owns the router and outlives its interfaces.
    ZrGuiOverlayInputRouter* m_pInputRouter = nullptr;
    f32 m_fLayoutHeight = 0.0f;
    i32 m_iScreenWidth = 0;
    i32 m_iScreenHeight = 0;
    f32 m_fScreenAspect = 0.0f;
    ZrPath m_kLastGuiFile;
};
