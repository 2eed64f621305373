// ZrFlashCanvasSink: the bridge's draw sink over the 2D canvas, for renderers without a Direct3D 9 device (the
// recording renderer of a machine without a display): each rectangle and glyph of a movie's draw list becomes a
// canvas quad in the current render target, clipped; images, whose engine textures the canvas cannot take from the
// player yet, draw nothing. A 3D movie's quads go through its projection, the clip depth as z.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/gfx/EnGFxRenderer.h"

class EnRenderTargetGroup;

class ZrFlashCanvasSink : public EnGFxDrawSink
{
public:
    // The sink the Flash manager installs while the canvas exists and no device draws.
    static ZrFlashCanvasSink& Get();

    void BeginFrame() override;
    void DrawList(const ZrFxDrawList& list) override;
    void EndFrame() override;
    bool SetRenderTarget(void* group) override;
    void SetWireframe(bool wireframe) override;

    u32 GetQuadCount() const { return m_uQuads; }

private:
    void Quad(f32 x0, f32 y0, f32 x1, f32 y1, u32 rgba);
    // A turned item's convex polygon (target pixels, or stage pixels of a 3D list) as a fan of triangles.
    void Polygon(const ZrFxCorner* corners, u32 count, u32 rgba);

    EnRenderTargetGroup* m_pkTarget = nullptr;
    const ZrFxDrawList* m_pkList = nullptr; // the list being drawn
    f32 m_fWidth = 1.0f, m_fHeight = 1.0f;
    bool m_bOpen = false;
    bool m_bWireframe = false;
    u32 m_uQuads = 0;
};
