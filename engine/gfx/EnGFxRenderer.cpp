// EnGFxRenderer: pass brackets, fill mode and device resets of the bridge, and the bridge's own player renderer with
// its device drawing.
#include "engine/gfx/EnGFxRenderer.h"

#include "engine/dx9/EnDX9Renderer.h"
#include "engine/frame/EnRenderer.h"
#include "platform/d3d9/ZrD3D9.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <vector>

struct EnGFxPlayerRenderer::TextureList
{
    std::mutex m_kLock;
    std::vector<ZrFxTexture*> m_aTextures;
};

namespace
{
EnGFxDrawSink* s_pSink = nullptr;
EnGFxPlayerRenderer::DeviceTextureSource s_pfnDeviceTexture = nullptr;

// The glyph atlas (coverage bytes) and engine-texture stand-ins; the device copy follows the pixels.
class BridgeTexture : public ZrFxTexture
{
public:
    BridgeTexture(u32 width, u32 height, void* engine,
                  std::shared_ptr<EnGFxPlayerRenderer::TextureList> list = nullptr)
        : m_uWidth(width), m_uHeight(height), m_pEngine(engine), m_spList(std::move(list))
    {
        if (m_spList) {
            std::lock_guard<std::mutex> hold(m_spList->m_kLock);
            m_spList->m_aTextures.push_back(this);
        }
    }
    ~BridgeTexture() override
    {
        if (m_spList) {
            std::lock_guard<std::mutex> hold(m_spList->m_kLock);
            auto& textures = m_spList->m_aTextures;
            textures.erase(std::remove(textures.begin(), textures.end(), this), textures.end());
        }
        DropDevice();
    }
    u32 GetWidth() const override { return m_uWidth; }
    u32 GetHeight() const override { return m_uHeight; }
    bool Update(const u8* pixels, u32 width, u32 height) override
    {
        if (!pixels || width != m_uWidth || height != m_uHeight)
            return false;
        m_aPixels.assign(pixels, pixels + static_cast<size_t>(width) * height);
        ++m_uVersion;
        m_bPart = false;
        return true;
    }
    bool UpdateRect(const u8* pixels, u32 width, u32 height, u32 x0, u32 y0, u32 x1, u32 y1) override
    {
        if (m_aPixels.size() != static_cast<size_t>(width) * height || x1 > width || y1 > height || x1 <= x0 ||
            y1 <= y0)
            return Update(pixels, width, height);
        if (!pixels || width != m_uWidth || height != m_uHeight)
            return false;
        for (u32 y = y0; y < y1; ++y)
            std::memcpy(&m_aPixels[static_cast<size_t>(y) * width + x0], pixels + static_cast<size_t>(y) * width + x0,
                        x1 - x0);
        // The device copy takes the bounds of every part since it last took the pixels.
        if (m_uDeviceVersion == m_uVersion) {
            m_bPart = true;
            m_kPart = {LONG(x0), LONG(y0), LONG(x1), LONG(y1)};
        } else if (m_bPart) {
            m_kPart = {std::min<LONG>(m_kPart.left, x0), std::min<LONG>(m_kPart.top, y0),
                       std::max<LONG>(m_kPart.right, x1), std::max<LONG>(m_kPart.bottom, y1)};
        }
        ++m_uVersion;
        return true;
    }
    // The device texture of the coverage (the coverage as alpha: one byte a texel where the device has an alpha
    // format, else white texels) on the device asking; null when it cannot be made. A copy made on another device is
    // never bound here: it is made again on this one. Lists take only its alpha, their colour from the vertices.
    IDirect3DTexture9* GetDeviceTexture(IDirect3DDevice9* device)
    {
        if (!device || m_aPixels.empty())
            return nullptr;
        if (m_pTexture && m_pTextureDevice != device)
            DropDevice();
        if (!m_pTexture) {
            m_bAlphaOnly = true;
            for (const D3DFORMAT format : {D3DFMT_A8, D3DFMT_A8R8G8B8}) {
                m_bAlphaOnly = format == D3DFMT_A8;
                if (SUCCEEDED(device->CreateTexture(m_uWidth, m_uHeight, 1, 0, format, D3DPOOL_MANAGED, &m_pTexture,
                                                    nullptr)) ||
                    SUCCEEDED(device->CreateTexture(m_uWidth, m_uHeight, 1, D3DUSAGE_DYNAMIC, format, D3DPOOL_DEFAULT,
                                                    &m_pTexture, nullptr)))
                    break;
                m_pTexture = nullptr;
            }
            if (!m_pTexture)
                return nullptr;
            m_pTextureDevice = device;
            m_uDeviceVersion = 0;
            m_bPart = false;
        }
        if (m_uDeviceVersion != m_uVersion) {
            // Only the part that changed when it is known (a glyph added uploads its rectangle).
            const RECT whole = {0, 0, LONG(m_uWidth), LONG(m_uHeight)};
            const RECT& part = m_bPart ? m_kPart : whole;
            D3DLOCKED_RECT locked;
            if (FAILED(m_pTexture->LockRect(0, &locked, m_bPart ? &part : nullptr, 0)))
                return nullptr;
            const u32 width = u32(part.right - part.left);
            for (u32 y = 0; y < u32(part.bottom - part.top); ++y) {
                u8* bytes = static_cast<u8*>(locked.pBits) + y * static_cast<u32>(locked.Pitch);
                const u8* coverage = m_aPixels.data() + static_cast<size_t>(y + u32(part.top)) * m_uWidth + part.left;
                if (m_bAlphaOnly) {
                    std::memcpy(bytes, coverage, width);
                    continue;
                }
                u32* row = reinterpret_cast<u32*>(bytes);
                for (u32 x = 0; x < width; ++x)
                    row[x] = (static_cast<u32>(coverage[x]) << 24) | 0x00FFFFFFu;
            }
            m_pTexture->UnlockRect(0);
            m_uDeviceVersion = m_uVersion;
            m_bPart = false;
            ++m_uDeviceUploads;
        }
        return m_pTexture;
    }
    void DropDevice()
    {
        if (m_pTexture)
            m_pTexture->Release();
        m_pTexture = nullptr;
        m_pTextureDevice = nullptr;
        m_bPart = false;
    }
    IDirect3DDevice9* GetTextureDevice() const { return m_pTextureDevice; }
    void* GetEngineTexture() const { return m_pEngine; }
    const std::vector<u8>& GetPixels() const { return m_aPixels; }
    u32 GetVersion() const { return m_uVersion; }
    u32 GetDeviceUploadCount() const { return m_uDeviceUploads; }

private:
    u32 m_uWidth, m_uHeight;
    void* m_pEngine;
    std::vector<u8> m_aPixels;
    u32 m_uVersion = 0, m_uDeviceVersion = 0, m_uDeviceUploads = 0;
    bool m_bPart = false; // the device copy lacks only m_kPart
    bool m_bAlphaOnly = false; // the device copy is one alpha byte a texel
    RECT m_kPart = {};
    IDirect3DTexture9* m_pTexture = nullptr;
    // The device m_pTexture was made on (the texture keeps it alive, so the address is never another's).
    IDirect3DDevice9* m_pTextureDevice = nullptr;
    std::shared_ptr<EnGFxPlayerRenderer::TextureList> m_spList;
};

class BridgeTarget : public ZrFxRenderTarget
{
public:
    explicit BridgeTarget(void* group) : m_pGroup(group) {}
    void* GetGroup() const override { return m_pGroup; }

private:
    void* m_pGroup;
};

// 0xRRGGBBAA to the device's 0xAARRGGBB.
u32 DeviceColour(u32 rgba)
{
    return (rgba >> 8) | (rgba << 24);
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

u32 EnGFxRenderer::MovieStages(IDirect3DDevice9* device)
{
    D3DCAPS9 caps = {};
    return SUCCEEDED(device->GetDeviceCaps(&caps)) ? std::min<u32>(caps.MaxTextureBlendStages, 16) : 8;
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
    // What the movies change, recorded once (the values do not matter): Begin saves just these states and End puts
    // them back, rather than a copy of the whole device state a frame.
    if (FAILED(device->BeginStateBlock()))
        return false;
    EnGFxPlayerRenderer::SetListStates(device);
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    for (const D3DTEXTURESTAGESTATETYPE op : {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAOP,
                                              D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2})
        device->SetTextureStageState(0, op, 0);
    for (u32 stage = 0; stage < MovieStages(device); ++stage)
        device->SetTexture(stage, nullptr);
    // A draw from the program's memory leaves stream 0 and the indices unset.
    device->SetStreamSource(0, nullptr, 0, 0);
    device->SetIndices(nullptr);
    return SUCCEEDED(device->EndStateBlock(&m_pkStateBlock));
}

void EnGFxRenderer::Begin()
{
    ++m_uBegins;
    IDirect3DDevice9* device = GetDevice();
    if (!device)
        return;
    if (m_pkStateBlock)
        m_pkStateBlock->Capture();
    for (u32 stage = 0, stages = MovieStages(device); stage < stages; ++stage)
        device->SetTexture(stage, nullptr);
}

void EnGFxRenderer::End()
{
    ++m_uEnds;
    // The block holds no shader constant, so the constant cache still holds what the device does.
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
    // Atlases that outlive this renderer keep no copy on its device, which may go before them.
    DropDeviceTextures(nullptr);
    DropPreparedStates();
}

void EnGFxPlayerRenderer::DropPreparedStates()
{
    if (m_pkListStates)
        m_pkListStates->Release();
    m_pkListStates = nullptr;
}

void EnGFxPlayerRenderer::DropDeviceTextures(IDirect3DDevice9* keep)
{
    if (!m_spTextures)
        return;
    std::lock_guard<std::mutex> hold(m_spTextures->m_kLock);
    for (ZrFxTexture* texture : m_spTextures->m_aTextures) {
        auto* own = static_cast<BridgeTexture*>(texture);
        if (!keep || own->GetTextureDevice() != keep)
            own->DropDevice();
    }
}

u32 EnGFxPlayerRenderer::GetTextureCount() const
{
    if (!m_spTextures)
        return 0;
    std::lock_guard<std::mutex> hold(m_spTextures->m_kLock);
    return static_cast<u32>(m_spTextures->m_aTextures.size());
}

bool EnGFxPlayerRenderer::Attach(void* device)
{
    m_bAttached = true;
    m_pDevice = static_cast<IDirect3DDevice9*>(device);
    DropPreparedStates();
    // Copies made on an earlier device go now rather than hold that device alive.
    if (m_pDevice) {
        DropDeviceTextures(m_pDevice);
        // Recorded, the states leave the device as it was; without a block each list sets them itself.
        if (SUCCEEDED(m_pDevice->BeginStateBlock())) {
            SetListStates(m_pDevice);
            if (FAILED(m_pDevice->EndStateBlock(&m_pkListStates)))
                m_pkListStates = nullptr;
        }
    }
    return true;
}

void EnGFxPlayerRenderer::Detach()
{
    m_bAttached = false;
    // Device textures of the default pool would keep the device from resetting.
    DropDeviceTextures(nullptr);
    DropPreparedStates();
    m_pDevice = nullptr;
}

ZrFxTexture* EnGFxPlayerRenderer::CreateTexture(u32 width, u32 height)
{
    if (width == 0 || height == 0)
        return nullptr;
    // The list holds no reference: a movie's atlas goes with the movie.
    if (!m_spTextures)
        m_spTextures = std::make_shared<TextureList>();
    return new BridgeTexture(width, height, nullptr, m_spTextures);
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

bool EnGFxPlayerRenderer::GetTargetSize(u32& width, u32& height)
{
    // Without a device the sink draws the lists into its target: that target's pixels.
    if (m_bAttached && !m_pDevice && s_pSink)
        return s_pSink->GetTargetSize(width, height);
    D3DVIEWPORT9 viewport = {};
    if (!m_bAttached || !m_pDevice || FAILED(m_pDevice->GetViewport(&viewport)) || !viewport.Width ||
        !viewport.Height)
        return false;
    width = viewport.Width;
    height = viewport.Height;
    return true;
}

void EnGFxPlayerRenderer::SetDeviceTextureSource(DeviceTextureSource source)
{
    s_pfnDeviceTexture = source;
}

EnGFxPlayerRenderer::DeviceTextureSource EnGFxPlayerRenderer::GetDeviceTextureSource()
{
    return s_pfnDeviceTexture;
}

bool EnGFxPlayerRenderer::ReadCoverage(const ZrFxTexture* texture, const u8*& pixels, u32& version)
{
    const auto* own = dynamic_cast<const BridgeTexture*>(texture);
    if (!own || own->GetEngineTexture() || own->GetPixels().empty())
        return false;
    pixels = own->GetPixels().data();
    version = own->GetVersion();
    return true;
}

void* EnGFxPlayerRenderer::EngineTextureOf(const ZrFxTexture* texture)
{
    const auto* own = dynamic_cast<const BridgeTexture*>(texture);
    return own ? own->GetEngineTexture() : nullptr;
}

IDirect3DBaseTexture9* EnGFxPlayerRenderer::DeviceTextureOf(void* engineTexture) const
{
    return engineTexture && s_pfnDeviceTexture ? s_pfnDeviceTexture(engineTexture, m_pDevice) : nullptr;
}

void EnGFxPlayerRenderer::SetListStates(IDirect3DDevice9* device)
{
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
}

void EnGFxPlayerRenderer::DrawWithDevice(const ZrFxDrawList& list)
{
    if (list.m_aCommands.empty())
        return;
    IDirect3DDevice9* device = m_pDevice;
    // Over a drawn scene the device still holds the scene's programs and states; the frame's state block brings
    // them back after the movies.
    if (m_pkListStates)
        m_pkListStates->Apply();
    else
        SetListStates(device);
    // The prepared corners in the device's vertex form: pixel centres lie half a pixel in, so corners go half a
    // pixel back and edges fall on pixel edges; a 3D list's target fractions scale to the viewport, depth tested
    // without writes when it asks for it.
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
    m_aVertices.resize(list.m_aVertices.size());
    for (size_t i = 0; i < list.m_aVertices.size(); ++i) {
        const ZrFxVertex& from = list.m_aVertices[i];
        DeviceVertex& to = m_aVertices[i];
        to.x = (list.m_b3D ? from.m_fX * targetWidth : from.m_fX) - 0.5f;
        to.y = (list.m_b3D ? from.m_fY * targetHeight : from.m_fY) - 0.5f;
        to.z = from.m_fZ;
        to.rhw = from.m_fRhw;
        to.colour = DeviceColour(from.m_uColor);
        to.u = from.m_fU;
        to.v = from.m_fV;
    }
    // Coverage commands take the diffuse colour with the texture's coverage as alpha (the atlas's white texels
    // for shapes); images their texels times the diffuse colour; a command without a texture the diffuse colour.
    bool started = false, imaged = false;
    IDirect3DBaseTexture9* bound = nullptr;
    for (const ZrFxDrawCommand& command : list.m_aCommands) {
        IDirect3DBaseTexture9* texture = nullptr;
        if (command.m_pTexture) {
            auto* own = static_cast<BridgeTexture*>(command.m_pTexture);
            // An image whose engine texture has no device copy draws nothing rather than a wrong colour.
            texture = command.m_bImage ? DeviceTextureOf(own->GetEngineTexture()) : own->GetDeviceTexture(device);
            if (!texture)
                continue;
        }
        if (!started || texture != bound || command.m_bImage != imaged) {
            const bool wasTextured = bound != nullptr;
            const bool sameOps = started && command.m_bImage == imaged && (texture != nullptr) == wasTextured;
            started = true;
            imaged = command.m_bImage;
            bound = texture;
            device->SetTexture(0, texture);
            if (!sameOps) {
                device->SetTextureStageState(0, D3DTSS_COLOROP, imaged ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                device->SetTextureStageState(0, D3DTSS_COLORARG1, imaged ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
                device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
                device->SetTextureStageState(0, D3DTSS_ALPHAOP, texture ? D3DTOP_MODULATE : D3DTOP_SELECTARG1);
                device->SetTextureStageState(0, D3DTSS_ALPHAARG1, texture ? D3DTA_TEXTURE : D3DTA_DIFFUSE);
                device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            }
        }
        if (command.m_uIndexCount < 3)
            continue;
        if (FAILED(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, command.m_uVertexCount,
                                                  command.m_uIndexCount / 3, &list.m_aIndices[command.m_uFirstIndex],
                                                  D3DFMT_INDEX16, &m_aVertices[command.m_uFirstVertex],
                                                  sizeof(DeviceVertex))))
            continue;
        ++m_uDraws;
        m_uDeviceQuads += command.m_uShapes;
        if (command.m_bImage)
            m_uDeviceImages += command.m_uShapes;
    }
    device->SetTexture(0, nullptr);
    if (list.m_b3D)
        device->SetRenderState(D3DRS_ZENABLE, 0);
}
