// ZrFlashCanvasSink: draw-list items to canvas quads in target coordinates (0..1), clipped by the list's clips.
#include "gui/ZrFlashCanvasSink.h"

#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderer.h"
#include "scene/ZrBakingCanvas.h"

#include <algorithm>
#include <vector>

ZrFlashCanvasSink& ZrFlashCanvasSink::Get()
{
    static ZrFlashCanvasSink s_kSink;
    return s_kSink;
}

bool ZrFlashCanvasSink::SetRenderTarget(void* group)
{
    m_pkTarget = static_cast<EnRenderTargetGroup*>(group);
    return m_pkTarget != nullptr;
}

void ZrFlashCanvasSink::SetWireframe(bool wireframe)
{
    m_bWireframe = wireframe;
}

void ZrFlashCanvasSink::BeginFrame()
{
    ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();
    if (!canvas || m_bOpen)
        return;
    EnRenderTargetGroup* target = m_pkTarget;
    if (!target && EnRenderer::GetRenderer())
        target = EnRenderer::GetRenderer()->GetCurrentRenderTargetGroup();
    m_fWidth = target && target->GetWidth(0) ? static_cast<f32>(target->GetWidth(0)) : 1.0f;
    m_fHeight = target && target->GetHeight(0) ? static_cast<f32>(target->GetHeight(0)) : 1.0f;
    m_bOpen = canvas->Begin();
    if (!m_bOpen)
        return;
    canvas->SetCamera(nullptr);
    canvas->SetDepthMode(2);
    canvas->SetAlphaBlending(true);
    canvas->SetFillMode(m_bWireframe ? 1 : 0);
}

void ZrFlashCanvasSink::EndFrame()
{
    if (m_bOpen)
        ZrBakingCanvas::GetInstance()->End();
    m_bOpen = false;
}

void ZrFlashCanvasSink::DrawList(const ZrFxDrawList& list)
{
    const bool opened = !m_bOpen;
    if (opened)
        BeginFrame();
    if (!m_bOpen)
        return;
    ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();
    if (list.m_b3D)
        canvas->SetDepthMode(list.m_bDepthTest ? 1 : 2);
    // The prepared list, already clipped (and projected to target fractions in a 3D list): each coverage command's
    // triangles in their vertex colours; the canvas takes engine textures only, so a glyph shows as its box in the
    // ink colour and images draw nothing.
    for (const ZrFxDrawCommand& command : list.m_aCommands) {
        if (command.m_bImage || command.m_uIndexCount < 3)
            continue;
        m_aTriangles.clear();
        for (u32 i = 0; i < command.m_uIndexCount; ++i) {
            const ZrFxVertex& v =
                list.m_aVertices[command.m_uFirstVertex + list.m_aIndices[command.m_uFirstIndex + i]];
            const u32 rgba = v.m_uColor;
            const f32 r = static_cast<f32>((rgba >> 24) & 0xFF) / 255.0f,
                      g = static_cast<f32>((rgba >> 16) & 0xFF) / 255.0f,
                      b = static_cast<f32>((rgba >> 8) & 0xFF) / 255.0f, a = static_cast<f32>(rgba & 0xFF) / 255.0f;
            if (list.m_b3D)
                m_aTriangles.push_back({v.m_fX, v.m_fY, v.m_fZ, r, g, b, a});
            else
                m_aTriangles.push_back({v.m_fX / m_fWidth, v.m_fY / m_fHeight, 0, r, g, b, a});
        }
        if (canvas->DrawColored(ZrBakingCanvas::TRIANGLE_LIST, static_cast<u32>(m_aTriangles.size()),
                                m_aTriangles.data()))
            m_uQuads += command.m_uShapes;
    }
    if (list.m_b3D)
        canvas->SetDepthMode(2);
    if (opened)
        EndFrame();
}
