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

void ZrFlashCanvasSink::Quad(f32 x0, f32 y0, f32 x1, f32 y1, u32 rgba)
{
    const f32 r = static_cast<f32>((rgba >> 24) & 0xFF) / 255.0f, g = static_cast<f32>((rgba >> 16) & 0xFF) / 255.0f,
              b = static_cast<f32>((rgba >> 8) & 0xFF) / 255.0f, a = static_cast<f32>(rgba & 0xFF) / 255.0f;
    const f32 u0 = x0 / m_fWidth, v0 = y0 / m_fHeight, u1 = x1 / m_fWidth, v1 = y1 / m_fHeight;
    ZrBakingCanvas::ColoredVertex strip[4] = {
        {u0, v0, 0, r, g, b, a}, {u1, v0, 0, r, g, b, a}, {u0, v1, 0, r, g, b, a}, {u1, v1, 0, r, g, b, a}};
    if (m_pkList && m_pkList->m_b3D) {
        // Stage pixels through the list's projection to target fractions, the clip depth as z.
        const f32 corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (u32 i = 0; i < 4; ++i) {
            f32 x, y, depth, w;
            if (!m_pkList->Project(corners[i][0], corners[i][1], 1.0f, 1.0f, x, y, depth, w))
                return;
            strip[i].x = x;
            strip[i].y = y;
            strip[i].z = depth;
        }
    }
    if (ZrBakingCanvas::GetInstance()->DrawColored(ZrBakingCanvas::TRIANGLE_STRIP, 4, strip))
        ++m_uQuads;
}

void ZrFlashCanvasSink::Polygon(const ZrFxCorner* corners, u32 count, u32 rgba)
{
    const f32 r = static_cast<f32>((rgba >> 24) & 0xFF) / 255.0f, g = static_cast<f32>((rgba >> 16) & 0xFF) / 255.0f,
              b = static_cast<f32>((rgba >> 8) & 0xFF) / 255.0f, a = static_cast<f32>(rgba & 0xFF) / 255.0f;
    ZrBakingCanvas::ColoredVertex points[ZR_FX_MAX_CORNERS];
    for (u32 i = 0; i < count; ++i) {
        points[i] = {corners[i].m_fX / m_fWidth, corners[i].m_fY / m_fHeight, 0, r, g, b, a};
        if (m_pkList && m_pkList->m_b3D) {
            f32 x, y, depth, w;
            if (!m_pkList->Project(corners[i].m_fX, corners[i].m_fY, 1.0f, 1.0f, x, y, depth, w))
                return;
            points[i].x = x, points[i].y = y, points[i].z = depth;
        }
    }
    std::vector<ZrBakingCanvas::ColoredVertex> fan;
    for (u32 i = 1; i + 1 < count; ++i)
        fan.insert(fan.end(), {points[0], points[i], points[i + 1]});
    if (!fan.empty() &&
        ZrBakingCanvas::GetInstance()->DrawColored(ZrBakingCanvas::TRIANGLE_LIST, static_cast<u32>(fan.size()),
                                                   fan.data()))
        ++m_uQuads;
}

void ZrFlashCanvasSink::DrawList(const ZrFxDrawList& list)
{
    const bool opened = !m_bOpen;
    if (opened)
        BeginFrame();
    if (!m_bOpen)
        return;
    m_pkList = &list;
    ZrBakingCanvas* canvas = ZrBakingCanvas::GetInstance();
    if (list.m_b3D)
        canvas->SetDepthMode(list.m_bDepthTest ? 1 : 2);
    struct Clip
    {
        f32 x0, y0, x1, y1;
    };
    std::vector<Clip> clips{{-1e9f, -1e9f, 1e9f, 1e9f}};
    auto clipped = [&](f32 x0, f32 y0, f32 x1, f32 y1, u32 rgba) {
        const Clip& c = clips.back();
        x0 = std::max(x0, c.x0);
        y0 = std::max(y0, c.y0);
        x1 = std::min(x1, c.x1);
        y1 = std::min(y1, c.y1);
        if (x1 > x0 && y1 > y0)
            Quad(x0, y0, x1, y1, rgba);
    };
    auto turned = [&](const ZrFxDrawItem& item, f32 x0, f32 y0, f32 x1, f32 y1) {
        const Clip& c = clips.back();
        ZrFxCorner corners[ZR_FX_MAX_CORNERS];
        const u32 count = ZrFxTransformAndClip(item, x0, y0, x1, y1, 0, 0, 1, 1, c.x0, c.y0, c.x1, c.y1, corners);
        if (count)
            Polygon(corners, count, item.m_uColor);
    };
    for (const ZrFxDrawItem& item : list.m_aItems) {
        switch (item.m_eKind) {
        case ZrFxDrawItem::KIND_CLIP_PUSH: {
            const Clip& top = clips.back();
            clips.push_back({std::max(top.x0, item.m_fX), std::max(top.y0, item.m_fY),
                             std::min(top.x1, item.m_fX + item.m_fWidth), std::min(top.y1, item.m_fY + item.m_fHeight)});
            break;
        }
        case ZrFxDrawItem::KIND_CLIP_POP:
            if (clips.size() > 1)
                clips.pop_back();
            break;
        case ZrFxDrawItem::KIND_RECT:
            if (item.m_bTransformed)
                turned(item, item.m_fX, item.m_fY, item.m_fX + item.m_fWidth, item.m_fY + item.m_fHeight);
            else
                clipped(item.m_fX, item.m_fY, item.m_fX + item.m_fWidth, item.m_fY + item.m_fHeight, item.m_uColor);
            break;
        case ZrFxDrawItem::KIND_TEXT: {
            // The canvas takes engine textures only: each glyph shows as its box in the ink colour.
            const u32 last = std::min<u32>(item.m_uFirstGlyph + item.m_uGlyphCount,
                                           static_cast<u32>(list.m_aGlyphs.size()));
            for (u32 g = item.m_uFirstGlyph; g < last; ++g) {
                const ZrFxGlyphQuad& q = list.m_aGlyphs[g];
                if (item.m_bTransformed)
                    turned(item, q.m_fX, q.m_fY, q.m_fX + q.m_fWidth, q.m_fY + q.m_fHeight);
                else
                    clipped(q.m_fX, q.m_fY, q.m_fX + q.m_fWidth, q.m_fY + q.m_fHeight, item.m_uColor);
            }
            break;
        }
        case ZrFxDrawItem::KIND_IMAGE:
            break;
        }
    }
    if (list.m_b3D)
        canvas->SetDepthMode(2);
    m_pkList = nullptr;
    if (opened)
        EndFrame();
}
