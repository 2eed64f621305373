// ZrFlashCanvasSink: the bridge's draw sink over the 2D canvas, for renderers without a Direct3D 9 device (the
// recording renderer of a machine without a display): the prepared list's coverage commands become canvas
// triangles in the current render target (a glyph as its box); images, whose engine textures the canvas cannot take
// from the player yet, draw nothing. A 3D movie's corners come projected, the clip depth as z.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "scene/ZrBakingCanvas.h"

#include <vector>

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
    EnRenderTargetGroup* m_pkTarget = nullptr;
    std::vector<ZrBakingCanvas::ColoredVertex> m_aTriangles; // kept: a steady frame allocates nothing
    f32 m_fWidth = 1.0f, m_fHeight = 1.0f;
    bool m_bOpen = false;
    bool m_bWireframe = false;
    u32 m_uQuads = 0;
};
