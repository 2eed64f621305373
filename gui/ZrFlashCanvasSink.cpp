// ZrFlashCanvasSink: draw-list items to canvas triangles in target coordinates (0..1), clipped by the list's clips,
// coverage through white textures of the atlases and images through their engine textures.
#include "gui/ZrFlashCanvasSink.h"

#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnRenderTargetGroup.h"
#include "engine/frame/EnRenderer.h"
#include "engine/gfx/EnGFxRenderer.h"
#include "engine/main/EnPixelFormat.h"
#include "platform/flash/ZrFxRenderer.h"
#include "scene/ZrBakingCanvas.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace
{
// Sink frames an atlas may go undrawn before its texture goes (a texture movie's atlas draws only now and then).
constexpr u32 COVERAGE_FRAMES_KEPT = 600;
} // namespace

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

EnRenderTargetGroup* ZrFlashCanvasSink::Target() const
{
    if (m_pkTarget)
        return m_pkTarget;
    return EnRenderer::GetRenderer() ? EnRenderer::GetRenderer()->GetCurrentRenderTargetGroup() : nullptr;
}

bool ZrFlashCanvasSink::GetTargetSize(u32& width, u32& height)
{
    const EnRenderTargetGroup* target = Target();
    if (!target || !target->GetWidth(0) || !target->GetHeight(0))
        return false;
    width = target->GetWidth(0);
    height = target->GetHeight(0);
    return true;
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
    EnRenderTargetGroup* target = Target();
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
    // Atlases of movies that went are let go.
    ++m_uFrame;
    for (size_t i = m_aCoverage.size(); i-- > 0;) {
        if (m_uFrame - m_aCoverage[i].m_uLastFrame <= COVERAGE_FRAMES_KEPT)
            continue;
        m_aCoverage[i].m_pkAtlas->Release();
        m_aCoverage.erase(m_aCoverage.begin() + std::ptrdiff_t(i));
    }
}

void ZrFlashCanvasSink::Clear()
{
    for (Coverage& coverage : m_aCoverage)
        coverage.m_pkAtlas->Release();
    m_aCoverage.clear();
}

EnTexture* ZrFlashCanvasSink::CoverageTexture(ZrFxTexture* atlas)
{
    const u8* pixels = nullptr;
    u32 version = 0;
    if (!EnGFxPlayerRenderer::ReadCoverage(atlas, pixels, version))
        return nullptr;
    auto found = std::find_if(m_aCoverage.begin(), m_aCoverage.end(),
                              [atlas](const Coverage& c) { return c.m_pkAtlas == atlas; });
    if (found == m_aCoverage.end()) {
        atlas->AddRef();
        m_aCoverage.push_back({atlas, nullptr, 0, m_uFrame});
        found = m_aCoverage.end() - 1;
    }
    found->m_uLastFrame = m_uFrame;
    if (found->m_spTexture && found->m_uVersion == version)
        return found->m_spTexture;
    // The canvas multiplies texels by the vertex colour: white texels carrying the coverage as alpha give the
    // colour with the coverage, as the Direct3D 9 device's stages do.
    const u32 width = atlas->GetWidth(), height = atlas->GetHeight();
    EnPointer<EnPixelData> data = new EnPixelData(width, height, EnPixelFormat::RGBA32, 1, 1);
    u8* to = data->GetPixels(0);
    if (!to)
        return nullptr;
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) {
        to[i * 4] = to[i * 4 + 1] = to[i * 4 + 2] = 0xFF;
        to[i * 4 + 3] = pixels[i];
    }
    found->m_spTexture = EnSourceTexture::Create(
        data, {EnTexture::LAYOUT_COLOR_32, EnTexture::ALPHA_FORMAT_SMOOTH, EnTexture::MIPMAP_NO});
    found->m_uVersion = version;
    ++m_uUploads;
    return found->m_spTexture;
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
    // The prepared list, already clipped (and projected to target fractions in a 3D list), command by command with
    // its texture: a coverage command's atlas, an image's engine texture; one without a texture in its colour.
    for (const ZrFxDrawCommand& command : list.m_aCommands) {
        if (command.m_uIndexCount < 3)
            continue;
        EnTexture* texture = nullptr;
        if (command.m_pTexture) {
            texture = command.m_bImage
                          ? static_cast<EnTexture*>(EnGFxPlayerRenderer::EngineTextureOf(command.m_pTexture))
                          : CoverageTexture(command.m_pTexture);
            // An image without an engine texture draws nothing rather than a wrong colour.
            if (!texture && command.m_bImage)
                continue;
        }
        m_aTriangles.clear();
        m_aTextured.clear();
        for (u32 i = 0; i < command.m_uIndexCount; ++i) {
            const ZrFxVertex& v =
                list.m_aVertices[command.m_uFirstVertex + list.m_aIndices[command.m_uFirstIndex + i]];
            const u32 rgba = v.m_uColor;
            const f32 r = static_cast<f32>((rgba >> 24) & 0xFF) / 255.0f,
                      g = static_cast<f32>((rgba >> 16) & 0xFF) / 255.0f,
                      b = static_cast<f32>((rgba >> 8) & 0xFF) / 255.0f, a = static_cast<f32>(rgba & 0xFF) / 255.0f;
            const f32 x = list.m_b3D ? v.m_fX : v.m_fX / m_fWidth, y = list.m_b3D ? v.m_fY : v.m_fY / m_fHeight,
                      z = list.m_b3D ? v.m_fZ : 0.0f;
            if (texture)
                m_aTextured.push_back({x, y, z, r, g, b, a, v.m_fU, v.m_fV});
            else
                m_aTriangles.push_back({x, y, z, r, g, b, a});
        }
        const bool drawn =
            texture ? canvas->DrawTextured(ZrBakingCanvas::TRIANGLE_LIST, static_cast<u32>(m_aTextured.size()),
                                           m_aTextured.data(), texture)
                    : canvas->DrawColored(ZrBakingCanvas::TRIANGLE_LIST, static_cast<u32>(m_aTriangles.size()),
                                          m_aTriangles.data());
        if (drawn)
            m_uQuads += command.m_uShapes;
    }
    if (list.m_b3D)
        canvas->SetDepthMode(2);
    if (opened)
        EndFrame();
}
