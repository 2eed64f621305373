// EnGFxRenderer: pass brackets, fill mode and device resets of the bridge, and the bridge's own player renderer with
// its device drawing.
#include "engine/gfx/EnGFxRenderer.h"

#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "platform/d3d9/ZrD3D9.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
EnGFxDrawSink* s_pSink = nullptr;
EnGFxPlayerRenderer::DeviceTextureSource s_pfnDeviceTexture = nullptr;

// The glyph atlas (coverage bytes) and engine-texture stand-ins; the device copy follows the pixels.
class BridgeTexture : public ZrFxTexture
{
public:
    BridgeTexture(u32 width, u32 height, void* engine) : m_uWidth(width), m_uHeight(height), m_pEngine(engine) {}
    ~BridgeTexture() override { DropDevice(); }
    u32 GetWidth() const override { return m_uWidth; }
    u32 GetHeight() const override { return m_uHeight; }
    bool Update(const u8* pixels, u32 width, u32 height) override
    {
        if (!pixels || width != m_uWidth || height != m_uHeight)
            return false;
        m_aPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
        ++m_uVersion;
        return true;
    }
    // The device texture of the coverage (white, the coverage as alpha); null when it cannot be made.
    IDirect3DTexture9* GetDeviceTexture(IDirect3DDevice9* device)
    {
        if (!device || m_aPixels.empty())
            return nullptr;
        if (!m_pTexture) {
            if (FAILED(device->CreateTexture(m_uWidth, m_uHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &m_pTexture,
                                             nullptr)) &&
                FAILED(device->CreateTexture(m_uWidth, m_uHeight, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8,
                                             D3DPOOL_DEFAULT, &m_pTexture, nullptr)))
                return nullptr;
            m_uDeviceVersion = 0;
        }
        if (m_uDeviceVersion != m_uVersion) {
            D3DLOCKED_RECT locked;
            if (FAILED(m_pTexture->LockRect(0, &locked, nullptr, 0)))
                return nullptr;
            for (u32 y = 0; y < m_uHeight; ++y) {
                u32* row = reinterpret_cast<u32*>(static_cast<u8*>(locked.pBits) + y * static_cast<u32>(locked.Pitch));
                const u8* coverage = m_aPixels.data() + static_cast<size_t>(y) * m_uWidth;
                for (u32 x = 0; x < m_uWidth; ++x)
                    row[x] = (static_cast<u32>(coverage[x]) << 24) | 0x00FFFFFFu;
            }
            m_pTexture->UnlockRect(0);
            m_uDeviceVersion = m_uVersion;
        }
        return m_pTexture;
    }
    void DropDevice()
    {
        if (m_pTexture)
            m_pTexture->Release();
        m_pTexture = nullptr;
    }
    void* GetEngineTexture() const { return m_pEngine; }

private:
    u32 m_uWidth, m_uHeight;
    void* m_pEngine;
    std::vector<u8> m_aPixels;
    u32 m_uVersion = 0, m_uDeviceVersion = 0;
    IDirect3DTexture9* m_pTexture = nullptr;
};

class BridgeTarget : public ZrFxRenderTarget
{
public:
    explicit BridgeTarget(void* group) : m_pGroup(group) {}
    void* GetGroup() const override { return m_pGroup; }

private:
    void* m_pGroup;
};

struct Vertex
{
    f32 x, y, z, rhw;
    u32 colour;
    f32 u, v;
};

struct Rect
{
    f32 x0, y0, x1, y1;
};

// 0xRRGGBBAA to the device's 0xAARRGGBB.
u32 DeviceColour(u32 rgba)
{
    return (rgba >> 8) | (rgba << 24);
}

// The quad's part inside the clip, with its texture coordinates cut alike; false when nothing is left.
bool ClipQuad(Rect quad, f32 u0, f32 v0, f32 u1, f32 v1, const Rect& clip, Rect& out, f32* uv)
{
    const f32 w = quad.x1 - quad.x0, h = quad.y1 - quad.y0;
    out = {std::max(quad.x0, clip.x0), std::max(quad.y0, clip.y0), std::min(quad.x1, clip.x1),
           std::min(quad.y1, clip.y1)};
    if (out.x1 <= out.x0 || out.y1 <= out.y0 || w <= 0 || h <= 0)
        return false;
    uv[0] = u0 + (u1 - u0) * (out.x0 - quad.x0) / w;
    uv[2] = u0 + (u1 - u0) * (out.x1 - quad.x0) / w;
    uv[1] = v0 + (v1 - v0) * (out.y0 - quad.y0) / h;
    uv[3] = v0 + (v1 - v0) * (out.y1 - quad.y0) / h;
    return true;
}

void AppendQuad(std::vector<Vertex>& vertices, const Rect& r, const f32* uv, u32 colour)
{
    // Pixel centres lie half a pixel in: the corners go half a pixel back so edges fall on pixel edges.
    const f32 x0 = r.x0 - 0.5f, y0 = r.y0 - 0.5f, x1 = r.x1 - 0.5f, y1 = r.y1 - 0.5f;
    const Vertex corners[6] = {{x0, y0, 0, 1, colour, uv[0], uv[1]}, {x1, y0, 0, 1, colour, uv[2], uv[1]},
                               {x0, y1, 0, 1, colour, uv[0], uv[3]}, {x1, y0, 0, 1, colour, uv[2], uv[1]},
                               {x1, y1, 0, 1, colour, uv[2], uv[3]}, {x0, y1, 0, 1, colour, uv[0], uv[3]}};
    vertices.insert(vertices.end(), corners, corners + 6);
}
// A turned item's convex polygon as a fan of triangles; returns the vertices appended.
size_t AppendPolygon(std::vector<Vertex>& vertices, const ZrFxCorner* corners, u32 count, u32 colour)
{
    for (u32 i = 1; i + 1 < count; ++i)
        for (const ZrFxCorner* c : {&corners[0], &corners[i], &corners[i + 1]})
            vertices.push_back({c->m_fX - 0.5f, c->m_fY - 0.5f, 0, 1, colour, c->m_fU, c->m_fV});
    return count >= 3 ? 3 * (count - 2) : 0;
}
} // namespace

//-----------------------------------------------------------------------------
// EnGFxRenderer
//-----------------------------------------------------------------------------

EnGFxRenderer* EnGFxRenderer::Create(EnRenderer* engineRenderer, ZrFxRenderer* playerRenderer)
{
    if (!playerRenderer && !engineRenderer)
        return nullptr;
    EnGFxRenderer* renderer = new EnGFxRenderer();
    renderer->IncRefCount();
    if (engineRenderer) {
        engineRenderer->IncRefCount();
        renderer->m_spEngineRenderer = engineRenderer;
    }
    if (playerRenderer) {
        playerRenderer->AddRef();
        renderer->m_pkPlayerRenderer = playerRenderer;
    } else {
        renderer->m_pkPlayerRenderer = new EnGFxPlayerRenderer();
        renderer->m_pkPlayerRenderer->Attach(renderer->GetDevice());
        renderer->MakeStateBlock();
    }
    return renderer;
}

EnGFxRenderer::~EnGFxRenderer()
{
    if (m_pkStateBlock)
        m_pkStateBlock->Release();
    if (m_pkPlayerRenderer)
        m_pkPlayerRenderer->Release();
    if (m_spEngineRenderer)
        m_spEngineRenderer->DecRefCount();
}

IDirect3DDevice9* EnGFxRenderer::GetDevice() const
{
    // The recording renderer answers the same identifier: the class record tells the device's renderer apart.
    if (!m_spEngineRenderer || m_spEngineRenderer->GetRTTI() != &EnDX9Renderer::ms_RTTI)
        return nullptr;
    return static_cast<EnDX9Renderer*>(m_spEngineRenderer)->GetD3DDevice();
}

bool EnGFxRenderer::MakeStateBlock()
{
    IDirect3DDevice9* device = GetDevice();
    if (!device) {
        m_bStateBlock = true;
        return true;
    }
    if (m_pkStateBlock)
        return true;
    return SUCCEEDED(device->CreateStateBlock(D3DSBT_ALL, &m_pkStateBlock));
}

void EnGFxRenderer::Begin()
{
    ++m_uBegins;
    IDirect3DDevice9* device = GetDevice();
    if (!device)
        return;
    if (m_pkStateBlock)
        m_pkStateBlock->Capture();
    D3DCAPS9 caps = {};
    const u32 stages = SUCCEEDED(device->GetDeviceCaps(&caps)) ? std::min<u32>(caps.MaxTextureBlendStages, 16) : 8;
    for (u32 stage = 0; stage < stages; ++stage)
        device->SetTexture(stage, nullptr);
}

void EnGFxRenderer::End()
{
    ++m_uEnds;
    if (m_pkStateBlock)
        m_pkStateBlock->Apply();
}

void EnGFxRenderer::SetWireframe(bool wireframe)
{
    m_bWireframe = wireframe;
    if (IDirect3DDevice9* device = GetDevice())
        device->SetRenderState(D3DRS_FILLMODE, wireframe ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    if (s_pSink)
        s_pSink->SetWireframe(wireframe);
}

bool EnGFxRenderer::OnDeviceReset(bool before)
{
    if (before) {
        if (!HasStateBlock())
            return true;
        if (m_pkStateBlock)
            m_pkStateBlock->Release();
        m_pkStateBlock = nullptr;
        m_bStateBlock = false;
        m_pkPlayerRenderer->Detach();
        return true;
    }
    if (!MakeStateBlock())
        return false;
    return m_pkPlayerRenderer->Attach(GetDevice());
}

void EnGFxRenderer::SetDrawSink(EnGFxDrawSink* sink)
{
    s_pSink = sink;
}

EnGFxDrawSink* EnGFxRenderer::GetDrawSink()
{
    return s_pSink;
}

//-----------------------------------------------------------------------------
// EnGFxPlayerRenderer
//-----------------------------------------------------------------------------

EnGFxPlayerRenderer::~EnGFxPlayerRenderer()
{
    for (ZrFxTexture* texture : m_aTextures)
        texture->Release();
}

bool EnGFxPlayerRenderer::Attach(void* device)
{
    m_bAttached = true;
    m_pDevice = static_cast<IDirect3DDevice9*>(device);
    return true;
}

void EnGFxPlayerRenderer::Detach()
{
    m_bAttached = false;
    // Device textures of the default pool would keep the device from resetting.
    for (ZrFxTexture* texture : m_aTextures)
        static_cast<BridgeTexture*>(texture)->DropDevice();
    m_pDevice = nullptr;
}

ZrFxTexture* EnGFxPlayerRenderer::CreateTexture(u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return nullptr;
    // Textures only this list still holds belonged to movies that are gone: each movie makes its own glyph atlas,
    // and a career's bakes made hundreds of megabytes of them that lived until the renderer went.
    m_aTextures.erase(std::remove_if(m_aTextures.begin(), m_aTextures.end(),
                                     [](ZrFxTexture* held) {
                                         if (held->GetRefCount() != 1)
                                             return false;
                                         held->Release();
                                         return true;
                                     }),
                      m_aTextures.end());
    auto* texture = new BridgeTexture(width, height, nullptr);
    texture->AddRef();
    m_aTextures.push_back(texture);
    return texture;
}

ZrFxTexture* EnGFxPlayerRenderer::CreateTextureFromEngine(void* engineTexture)
{
    return engineTexture ? new BridgeTexture(0, 0, engineTexture) : nullptr;
}

ZrFxRenderTarget* EnGFxPlayerRenderer::CreateRenderTarget(void* group)
{
    return group ? new BridgeTarget(group) : nullptr;
}

void EnGFxPlayerRenderer::SetDisplayRenderTarget(ZrFxRenderTarget* target)
{
    m_pkTarget = target;
    if (s_pSink && target && !m_pDevice)
        s_pSink->SetRenderTarget(target->GetGroup());
}

void EnGFxPlayerRenderer::BeginFrame()
{
    ++m_uFrames;
    if (s_pSink && !m_pDevice)
        s_pSink->BeginFrame();
}

void EnGFxPlayerRenderer::EndFrame()
{
    if (s_pSink && !m_pDevice)
        s_pSink->EndFrame();
}

void EnGFxPlayerRenderer::DrawList(const ZrFxDrawList& list)
{
    ++m_uLists;
    m_kLast = list;
    if (!m_bAttached)
        return;
    if (m_pDevice)
        DrawWithDevice(list);
    else if (s_pSink)
        s_pSink->DrawList(list);
}

void EnGFxPlayerRenderer::SetDeviceTextureSource(DeviceTextureSource source)
{
    s_pfnDeviceTexture = source;
}

EnGFxPlayerRenderer::DeviceTextureSource EnGFxPlayerRenderer::GetDeviceTextureSource()
{
    return s_pfnDeviceTexture;
}

IDirect3DBaseTexture9* EnGFxPlayerRenderer::DeviceTextureOf(void* engineTexture) const
{
    return engineTexture && s_pfnDeviceTexture ? s_pfnDeviceTexture(engineTexture, m_pDevice) : nullptr;
}

void EnGFxPlayerRenderer::DrawWithDevice(const ZrFxDrawList& list)
{
    IDirect3DDevice9* device = m_pDevice;
    // Over a drawn scene the device still holds the scene's programs and states; the frame's state block brings
    // them back after the movies.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetRenderState(D3DRS_FOGENABLE, 0);
    device->SetRenderState(D3DRS_STENCILENABLE, 0);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
    device->SetRenderState(D3DRS_SRGBWRITEENABLE, 0);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, 0);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_LIGHTING, 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);

    // A movie on a plane of the scene: its stage-pixel quads go through the list's projection into the viewport,
    // depth tested without writes when it asks for it.
    f32 targetWidth = 1.0f, targetHeight = 1.0f;
    if (list.m_b3D) {
        D3DVIEWPORT9 viewport = {};
        if (SUCCEEDED(device->GetViewport(&viewport))) {
            targetWidth = static_cast<f32>(viewport.Width);
            targetHeight = static_cast<f32>(viewport.Height);
        }
        device->SetRenderState(D3DRS_ZENABLE, list.m_bDepthTest ? 1 : 0);
        device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    }
    std::vector<Rect> clips{{-1e9f, -1e9f, 1e9f, 1e9f}};
    std::vector<Vertex> vertices;
    // The vertices just appended (six: a quad), in stage pixels, to the target; they go when a corner is behind the
    // eye.
    auto project = [&](size_t appended = 6) {
        if (!list.m_b3D || vertices.size() < appended)
            return true;
        for (size_t i = vertices.size() - appended; i < vertices.size(); ++i) {
            Vertex& v = vertices[i];
            f32 x, y, depth, w;
            if (!list.Project(v.x + 0.5f, v.y + 0.5f, targetWidth, targetHeight, x, y, depth, w)) {
                vertices.resize(vertices.size() - appended);
                return false;
            }
            v.x = x - 0.5f;
            v.y = y - 0.5f;
            v.z = depth;
            v.rhw = 1.0f / w;
        }
        return true;
    };
    IDirect3DBaseTexture9* bound = nullptr;
    bool textured = false, started = false, imaged = false;
    auto flush = [&]() {
        if (vertices.empty())
            return;
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(vertices.size() / 3), vertices.data(),
                                sizeof(Vertex));
        vertices.clear();
    };
    // Untextured quads take the diffuse colour; glyphs the diffuse colour with the atlas's coverage as alpha; images
    // their texels times the diffuse colour.
    auto use = [&](IDirect3DBaseTexture9* texture, bool image = false) {
        const bool wantTexture = texture != nullptr;
        if (started && wantTexture == textured && texture == bound && image == imaged)
            return;
        flush();
        started = true;
        textured = wantTexture;
        imaged = image;
        bound = texture;
        device->SetTexture(0, texture);
        device->SetTextureStageState(0, D3DTSS_COLOROP, image ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, image ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, wantTexture ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, wantTexture ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    };
    const f32 whole[4] = {0, 0, 1, 1};
    // A turned item's rectangle: turned, then cut to the clip; false when nothing is left.
    auto turned = [&](const ZrFxDrawItem& item, f32 x0, f32 y0, f32 x1, f32 y1, f32 u0, f32 v0, f32 u1, f32 v1) {
        ZrFxCorner corners[ZR_FX_MAX_CORNERS];
        const Rect& clip = clips.back();
        const u32 count = ZrFxTransformAndClip(item, x0, y0, x1, y1, u0, v0, u1, v1, clip.x0, clip.y0, clip.x1,
                                               clip.y1, corners);
        return count && project(AppendPolygon(vertices, corners, count, DeviceColour(item.m_uColor)));
    };
    for (const ZrFxDrawItem& item : list.m_aItems) {
        switch (item.m_eKind) {
        case ZrFxDrawItem::KIND_CLIP_PUSH: {
            const Rect& top = clips.back();
            clips.push_back({std::max(top.x0, item.m_fX), std::max(top.y0, item.m_fY),
                             std::min(top.x1, item.m_fX + item.m_fWidth), std::min(top.y1, item.m_fY + item.m_fHeight)});
            break;
        }
        case ZrFxDrawItem::KIND_CLIP_POP:
            if (clips.size() > 1)
                clips.pop_back();
            break;
        case ZrFxDrawItem::KIND_RECT: {
            if (item.m_bTransformed) {
                use(nullptr);
                if (turned(item, item.m_fX, item.m_fY, item.m_fX + item.m_fWidth, item.m_fY + item.m_fHeight, 0, 0, 1,
                           1))
                    ++m_uDeviceQuads;
                break;
            }
            Rect out;
            f32 uv[4];
            if (!ClipQuad({item.m_fX, item.m_fY, item.m_fX + item.m_fWidth, item.m_fY + item.m_fHeight}, whole[0],
                          whole[1], whole[2], whole[3], clips.back(), out, uv))
                break;
            use(nullptr);
            AppendQuad(vertices, out, uv, DeviceColour(item.m_uColor));
            if (project())
                ++m_uDeviceQuads;
            break;
        }
        case ZrFxDrawItem::KIND_TEXT: {
            auto* atlas = static_cast<BridgeTexture*>(item.m_pTexture);
            IDirect3DTexture9* texture = atlas ? atlas->GetDeviceTexture(device) : nullptr;
            if (!texture)
                break;
            use(texture);
            const u32 last = std::min<u32>(item.m_uFirstGlyph + item.m_uGlyphCount,
                                           static_cast<u32>(list.m_aGlyphs.size()));
            for (u32 g = item.m_uFirstGlyph; g < last; ++g) {
                const ZrFxGlyphQuad& q = list.m_aGlyphs[g];
                if (item.m_bTransformed) {
                    if (turned(item, q.m_fX, q.m_fY, q.m_fX + q.m_fWidth, q.m_fY + q.m_fHeight, q.m_fU0, q.m_fV0,
                               q.m_fU1, q.m_fV1))
                        ++m_uDeviceQuads;
                    continue;
                }
                Rect out;
                f32 uv[4];
                if (!ClipQuad({q.m_fX, q.m_fY, q.m_fX + q.m_fWidth, q.m_fY + q.m_fHeight}, q.m_fU0, q.m_fV0, q.m_fU1,
                              q.m_fV1, clips.back(), out, uv))
                    continue;
                AppendQuad(vertices, out, uv, DeviceColour(item.m_uColor));
                if (project())
                    ++m_uDeviceQuads;
            }
            break;
        }
        case ZrFxDrawItem::KIND_IMAGE: {
            // The engine texture bound to the image, through the renderer's texture data (made on first use); an
            // unbound image draws nothing rather than a wrong colour.
            auto* image = static_cast<BridgeTexture*>(item.m_pTexture);
            IDirect3DBaseTexture9* texture = image ? DeviceTextureOf(image->GetEngineTexture()) : nullptr;
            if (texture && item.m_bTransformed) {
                use(texture, true);
                if (turned(item, item.m_fX, item.m_fY, item.m_fX + item.m_fWidth, item.m_fY + item.m_fHeight,
                           item.m_fU0, item.m_fV0, item.m_fU1, item.m_fV1)) {
                    ++m_uDeviceQuads;
                    ++m_uDeviceImages;
                }
                break;
            }
            Rect out;
            f32 uv[4];
            if (!texture || !ClipQuad({item.m_fX, item.m_fY, item.m_fX + item.m_fWidth, item.m_fY + item.m_fHeight},
                                      item.m_fU0, item.m_fV0, item.m_fU1, item.m_fV1, clips.back(), out, uv))
                break;
            use(texture, true);
            AppendQuad(vertices, out, uv, DeviceColour(item.m_uColor));
            if (!project())
                break;
            ++m_uDeviceQuads;
            ++m_uDeviceImages;
            break;
        }
        }
    }
    flush();
    device->SetTexture(0, nullptr);
    if (list.m_b3D)
        device->SetRenderState(D3DRS_ZENABLE, 0);
}
