// ZrFlashCanvasSink: the bridge's draw sink over the 2D canvas, for renderers without a Direct3D 9 device (the
// Direct3D 10 renderer, the recording renderer of a machine without a display): the prepared list's commands become
// canvas triangles in the current render target: coverage commands in their colour with the atlas's coverage as
// alpha (through a white texture of it, made again when the atlas changes), images their engine texture's texels
// times the colour. A 3D movie's corners come projected, the clip depth as z.
#pragma once

#include "platform/ZrTypes.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "scene/ZrBakingCanvas.h"

#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnRefObject.h"

#include <vector>

class EnRenderTargetGroup;
class ZrFxTexture;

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
    bool GetTargetSize(u32& width, u32& height) override;

    u32 GetQuadCount() const { return m_uQuads; }
    // Coverage textures the sink holds, and how often one was made (each atlas change makes one).
    u32 GetCoverageTextureCount() const { return u32(m_aCoverage.size()); }
    u32 GetCoverageUploadCount() const { return m_uUploads; }
    // Lets every coverage texture go (before the renderer goes).
    void Clear();

private:
    struct Coverage
    {
        ZrFxTexture* m_pkAtlas = nullptr; // held, so that its address is never another atlas's
        EnPointer<EnSourceTexture> m_spTexture;
        u32 m_uVersion = 0;
        u32 m_uLastFrame = 0;
    };
    // The white texture of an atlas's coverage, made again when its pixels changed; null when none can be made.
    EnTexture* CoverageTexture(ZrFxTexture* atlas);
    // The group drawn into: the one set, else the renderer's current one.
    EnRenderTargetGroup* Target() const;

    EnRenderTargetGroup* m_pkTarget = nullptr;
    std::vector<ZrBakingCanvas::ColoredVertex> m_aTriangles; // kept: a steady frame allocates nothing
    std::vector<ZrBakingCanvas::TexturedVertex> m_aTextured;
    std::vector<Coverage> m_aCoverage;
    u32 m_uFrame = 0, m_uUploads = 0;
    f32 m_fWidth = 1.0f, m_fHeight = 1.0f;
    bool m_bOpen = false;
    bool m_bWireframe = false;
    u32 m_uQuads = 0;
};
