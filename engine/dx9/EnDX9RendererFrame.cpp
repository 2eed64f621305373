// EnDX9RendererFrame: the Direct3D 9 renderer's frames, render-target groups, clears, copies, screenshots, render
// textures and the camera transforms.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/frame/EnPixelData.h"
#include "engine/main/EnFile.h"
#include "engine/main/EnPath.h"
#include "platform/d3d9/ZrD3DX.h"

#include <cmath>
#include <cstring>

namespace
{
EnDX92DBufferData* DataOf(const En2DBuffer* buffer) { return EnDX92DBufferData::Of(buffer); }

EnDX9DepthStencilBufferData* DepthDataOf(const EnDepthStencilBuffer* buffer)
{
    EnDX92DBufferData* data = EnDX92DBufferData::Of(buffer);
    return data && data->IsKindOf(&EnDX9DepthStencilBufferData::ms_RTTI)
               ? static_cast<EnDX9DepthStencilBufferData*>(data)
               : nullptr;
}

void Identity(D3DMATRIX& m)
{
    std::memset(&m, 0, sizeof(m));
    m._11 = m._22 = m._33 = m._44 = 1.0f;
}

D3DVIEWPORT9 ViewportOf(const EnRectF& v, f32 w, f32 h)
{
    return D3DVIEWPORT9{u32(v.m_fLeft * w), u32((1.0f - v.m_fTop) * h), u32(w * (v.m_fRight - v.m_fLeft)),
                        u32(h * (v.m_fTop - v.m_fBottom)), 0.0f, 1.0f};
}
} // namespace

En2DBuffer* EnDX9Renderer::GetDefaultBackBuffer() const
{
    EnRenderTargetGroup* group = GetDefaultRenderTargetGroup();
    return group ? group->GetBuffer(0) : nullptr;
}

EnDepthStencilBuffer* EnDX9Renderer::GetDefaultDepthStencilBuffer() const
{
    EnRenderTargetGroup* group = GetDefaultRenderTargetGroup();
    return group ? group->GetDepthStencilBuffer() : nullptr;
}

//-----------------------------------------------------------------------------
// frames
//-----------------------------------------------------------------------------
bool EnDX9Renderer::Do_BeginFrame()
{
    // While lost the frame goes on and every device operation of it does nothing.
    if (!LostDeviceRestore())
        return true;
    ProcessDeferredReleases();
    if (m_pkLightManager)
        m_pkLightManager->DisableActiveLights();
    ResetDefaultShaderEffects();
    if (FAILED(m_pkDevice->BeginScene()))
        return false;
    for (EnDX92DBufferData* data : m_kPresentList)
        data->DecRefCount();
    m_kPresentList.clear();
    return true;
}

bool EnDX9Renderer::Do_EndFrame() { return m_bDeviceLost || SUCCEEDED(m_pkDevice->EndScene()); }

bool EnDX9Renderer::Do_DisplayFrame()
{
    if (m_bDeviceLost)
        return true;
    for (size_t i = 0; i < m_kPresentList.size(); ++i) {
        m_kPresentList[i]->DisplayFrame();
        m_kPresentList[i]->DecRefCount();
    }
    m_kPresentList.clear();
    return true;
}

void EnDX9Renderer::AddToPresentList(EnDX92DBufferData* data)
{
    if (!data || !data->CanDisplayFrame())
        return;
    for (EnDX92DBufferData* present : m_kPresentList)
        if (present == data)
            return;
    data->IncRefCount();
    m_kPresentList.push_back(data);
}

bool EnDX9Renderer::BindGroup(EnRenderTargetGroup* group, u32 clearMode)
{
    EnRenderTargetGroup* fallback = GetDefaultRenderTargetGroup();
    auto fail = [&](const char* why) {
        if (group != fallback)
            BindGroup(fallback, clearMode);
        EnDX9Debug("EnDX9Renderer::BeginUsingRenderTargetGroup> Failed - %s", why);
        return false;
    };
    for (u32 i = 1; i < 4; ++i)
        EnDX92DBufferData::ClearRenderTarget(m_pkDevice, i);
    for (u32 i = 0; i < group->GetBufferCount(); ++i) {
        EnDX92DBufferData* data = DataOf(group->GetBuffer(i));
        if (data && !data->SetRenderTarget(m_pkDevice, i))
            return fail("Setting an output target failed. Resetting to default target.");
    }
    if (EnDX9DepthStencilBufferData* depth = DepthDataOf(group->GetDepthStencilBuffer())) {
        if (!depth->SetDepthTarget(m_pkDevice))
            return fail("Setting the depth/stencil buffer failed. Resetting to default target.");
    } else if (!EnDX92DBufferData::ClearDepthTarget(m_pkDevice)) {
        return fail("Setting the depth/stencil buffer to NULL failed. Resetting to default target.");
    }
    m_pkBoundGroup = group;
    Do_ClearBuffer(nullptr, clearMode);
    return true;
}

bool EnDX9Renderer::Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMode)
{
    if (m_bDeviceLost)
        return true;
    return group && BindGroup(group, clearMode);
}

bool EnDX9Renderer::Do_EndUsingRenderTargetGroup()
{
    if (m_bDeviceLost)
        return true;
    if (m_pkBoundGroup)
        for (u32 i = 0; i < m_pkBoundGroup->GetBufferCount(); ++i)
            AddToPresentList(DataOf(m_pkBoundGroup->GetBuffer(i)));
    m_pkBoundGroup = nullptr;
    return true;
}

void EnDX9Renderer::Do_ClearBuffer(const EnRectF* viewport, u32 clearMode)
{
    if (clearMode == 0 || m_bDeviceLost || !m_pkBoundGroup || !m_pkBoundGroup->GetBuffer(0))
        return;
    const u32 w = m_pkBoundGroup->GetWidth(0), h = m_pkBoundGroup->GetHeight(0);
    D3DRECT rect{0, 0, LONG(w), LONG(h)};
    if (viewport) {
        const f32 fw = f32(w), fh = f32(h);
        rect = {LONG(viewport->m_fLeft * fw), LONG((1.0f - viewport->m_fTop) * fh), LONG(viewport->m_fRight * fw),
                LONG((1.0f - viewport->m_fBottom) * fh)};
    }
    DWORD flags = (clearMode & CLEAR_BACKBUFFER) ? DWORD(D3DCLEAR_TARGET) : 0u;
    if (EnDX9DepthStencilBufferData* depth = DepthDataOf(m_pkBoundGroup->GetDepthStencilBuffer())) {
        if ((clearMode & CLEAR_ZBUFFER) && depth->HasDepth())
            flags |= D3DCLEAR_ZBUFFER;
        if ((clearMode & CLEAR_STENCIL) && depth->HasStencil())
            flags |= D3DCLEAR_STENCIL;
    }
    m_kFullViewport.Width = w;
    m_kFullViewport.Height = h;
    m_pkDevice->SetViewport(&m_kFullViewport);
    if (flags)
        m_pkDevice->Clear(1, &rect, flags, m_uBackground, m_fDepthClear, m_uStencilClear);
}

void EnDX9Renderer::SetBackgroundColor(const EnColorA& c)
{
    // Truncated and cut to 8 bits, not clamped, as the device's own packing does.
    auto byte = [](f32 v) { return u32(i32(v * 255.0f)) & 0xFF; };
    m_uBackground = (byte(c.m_fA) << 24) | (byte(c.m_fR) << 16) | (byte(c.m_fG) << 8) | byte(c.m_fB);
}

void EnDX9Renderer::SetBackgroundColor(const EnColor& c) { SetBackgroundColor(EnColorA(c.m_fR, c.m_fG, c.m_fB, 1.0f)); }

void EnDX9Renderer::GetBackgroundColor(EnColorA& c) const
{
    const f32 k = 0.003921569f;
    c.m_fR = f32((m_uBackground >> 16) & 0xFF) * k;
    c.m_fG = f32((m_uBackground >> 8) & 0xFF) * k;
    c.m_fB = f32(m_uBackground & 0xFF) * k;
    c.m_fA = f32(m_uBackground >> 24) * k;
}

//-----------------------------------------------------------------------------
// validation
//-----------------------------------------------------------------------------
bool EnDX9Renderer::IsDepthBufferCompatible(En2DBuffer* buffer, EnDepthStencilBuffer* depth)
{
    if (!buffer)
        return false;
    if (!depth)
        return true;
    if (depth->GetWidth() < buffer->GetWidth() || depth->GetHeight() < buffer->GetHeight())
        return false;
    EnDX92DBufferData* a = DataOf(buffer);
    EnDX92DBufferData* b = DataOf(depth);
    D3DSURFACE_DESC da, db;
    if (!a || !b || !a->GetSurface() || !b->GetSurface() || FAILED(a->GetSurface()->GetDesc(&da)) ||
        FAILED(b->GetSurface()->GetDesc(&db)))
        return false;
    if (da.MultiSampleType != db.MultiSampleType || da.MultiSampleQuality != db.MultiSampleQuality)
        return false;
    return SUCCEEDED(
        ms_pkDirect3D->CheckDepthStencilMatch(m_uAdapter, m_eDeviceType, m_eAdapterFormat, da.Format, db.Format));
}

bool EnDX9Renderer::ValidateRenderTargetGroup(EnRenderTargetGroup* group)
{
    if (!group || group->GetBufferCount() > GetMaxBuffersPerRenderTargetGroup())
        return false;
    for (u32 i = 0; i < group->GetBufferCount(); ++i) {
        EnDX92DBufferData* data = DataOf(group->GetBuffer(i));
        if (!data || !data->GetSurface())
            return false;
        for (u32 j = 0; j < i; ++j) {
            D3DSURFACE_DESC d;
            EnDX92DBufferData* other = DataOf(group->GetBuffer(j));
            if (FAILED(other->GetSurface()->GetDesc(&d)) || d.MultiSampleType != D3DMULTISAMPLE_NONE ||
                d.Width != group->GetWidth(i) || d.Height != group->GetHeight(i))
                return false;
            if (!GetIndependentBufferBitDepths()) {
                const i32 bits = u32(d.Format) >= 118 ? 0 : EnDX9GetBitsPerPixel(d.Format);
                if (!data->GetPixelFormat() || bits != i32(data->GetPixelFormat()->m_uBitsPerPixel))
                    return false;
            }
        }
    }
    if (EnDepthStencilBuffer* depth = group->GetDepthStencilBuffer()) {
        for (u32 i = 0; i < group->GetBufferCount(); ++i)
            if (!IsDepthBufferCompatible(group->GetBuffer(i), depth))
                return false;
        EnDX9DepthStencilBufferData* data = DepthDataOf(depth);
        if (data && !data->GetSurface())
            return false;
    }
    return true;
}

const EnPixelFormat* EnDX9Renderer::FindClosestDepthStencilFormat(const EnPixelFormat* front, u32 depthBits,
                                                                  u32 stencilBits) const
{
    EnDX9OnscreenBufferData* back = nullptr;
    if (EnDX92DBufferData* data = DataOf(GetDefaultBackBuffer()))
        if (data->IsKindOf(&EnDX9OnscreenBufferData::ms_RTTI))
            back = static_cast<EnDX9OnscreenBufferData*>(data);
    if (!front || !back || !m_pkDeviceDesc)
        return nullptr;
    const D3DFORMAT found = m_pkDeviceDesc->FindDepthStencilFormat(back->GetPresentParameters().BackBufferFormat,
                                                                   EnDX9GetD3DFormat(*front), depthBits, stencilBits);
    EnPixelFormat*& entry = m_kDepthStencilFormats[u32(found)];
    if (!entry)
        entry = EnDX9CreatePixelFormat(found);
    return entry;
}

//-----------------------------------------------------------------------------
// copies and screenshots
//-----------------------------------------------------------------------------
bool EnDX9Renderer::FastCopy(const En2DBuffer* source, En2DBuffer* dest, const EnRectU* sourceRect, u32 x, u32 y)
{
    if (m_bDeviceLost)
        return false;
    EnDX92DBufferData* s = DataOf(source);
    EnDX92DBufferData* d = DataOf(dest);
    const char* why = nullptr;
    if (!s || !d)
        why = "No RendererData found";
    else if (!s->GetPixelFormat() || !d->GetPixelFormat() || !(*s->GetPixelFormat() == *d->GetPixelFormat()))
        why = "Pixel formats do not match";
    else if (!s->GetSurface() || !d->GetSurface())
        why = "NULL Surface found";
    if (why) {
        EnDX9Debug("EnDX9Renderer::FastCopy> Failed - %s", why);
        return false;
    }
    RECT sr{}, dr{};
    if (sourceRect) {
        sr = {LONG(sourceRect->m_uLeft), LONG(sourceRect->m_uTop), LONG(sourceRect->m_uRight),
              LONG(sourceRect->m_uBottom)};
        dr = {LONG(x), LONG(y), LONG(x + sourceRect->m_uRight - sourceRect->m_uLeft),
              LONG(y + sourceRect->m_uBottom - sourceRect->m_uTop)};
    }
    const HRESULT hr = m_pkDevice->StretchRect(s->GetSurface(), sourceRect ? &sr : nullptr, d->GetSurface(),
                                               sourceRect ? &dr : nullptr, D3DTEXF_NONE);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9Renderer::FastCopy> Failed StretchRect - %s", EnDX9GetErrorName(hr));
        return false;
    }
    AddToPresentList(d);
    return true;
}

bool EnDX9Renderer::Copy(const En2DBuffer* source, En2DBuffer* dest, const EnRectU* sourceRect,
                         const EnRectU* destRect, u32 filter)
{
    if (m_bDeviceLost)
        return false;
    EnDX92DBufferData* s = DataOf(source);
    EnDX92DBufferData* d = DataOf(dest);
    const char* why = !s || !d ? "No RendererData found"
                      : (!s->GetSurface() || !d->GetSurface()) ? "NULL Surface found"
                                                               : nullptr;
    if (why) {
        EnDX9Debug("EnDX9Renderer::Copy> Failed - %s", why);
        return false;
    }
    auto toRect = [](const EnRectU* r, const En2DBuffer* b) {
        return r ? RECT{LONG(r->m_uLeft), LONG(r->m_uTop), LONG(r->m_uRight), LONG(r->m_uBottom)}
                 : RECT{0, 0, LONG(b->GetWidth()), LONG(b->GetHeight())};
    };
    const RECT sr = toRect(sourceRect, source), dr = toRect(destRect, dest);
    const D3DTEXTUREFILTERTYPE f = filter == 1 ? D3DTEXF_POINT : (filter == 2 ? D3DTEXF_LINEAR : D3DTEXF_NONE);
    const HRESULT hr = m_pkDevice->StretchRect(s->GetSurface(), &sr, d->GetSurface(), &dr, f);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9Renderer::Copy> Failed StretchRect - %s", EnDX9GetErrorName(hr));
        return false;
    }
    AddToPresentList(d);
    return true;
}

EnPixelData* EnDX9Renderer::TakeScreenShot(const EnRectU* area, const EnRenderTargetGroup* group)
{
    if (m_bDeviceLost)
        return nullptr;
    if (!group)
        group = GetDefaultRenderTargetGroup();
    if (!group || !group->GetBuffer(0))
        return nullptr;
    const u32 w = group->GetWidth(0), h = group->GetHeight(0);
    RECT read{0, 0, LONG(w), LONG(h)};
    if (area) {
        // A rectangle whose right or bottom lies before its left or top has no pixels: nothing to read.
        if (!(f32(area->m_uLeft) < f32(w)) || !(f32(area->m_uTop) < f32(h)) || area->m_uRight <= area->m_uLeft ||
            area->m_uBottom <= area->m_uTop)
            return nullptr;
        read = {LONG(area->m_uLeft), LONG(area->m_uTop), LONG(area->m_uRight < w ? area->m_uRight : w),
                LONG(area->m_uBottom < h ? area->m_uBottom : h)};
    }
    EnDX92DBufferData* data = DataOf(group->GetBuffer(0));
    if (!data || !data->GetSurface() || !data->GetPixelFormat())
        return nullptr;
    IDirect3DSurface9* surface = data->GetSurface();
    D3DSURFACE_DESC desc;
    if (FAILED(surface->GetDesc(&desc)))
        return nullptr;
    IDirect3DSurface9* copy = nullptr;
    if (desc.Pool == D3DPOOL_DEFAULT) {
        if (FAILED(m_pkDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                           &copy, nullptr)))
            return nullptr;
        if (FAILED(D3DXLoadSurfaceFromSurface(copy, nullptr, nullptr, surface, nullptr, nullptr, D3DX_DEFAULT, 0))) {
            copy->Release();
            return nullptr;
        }
        surface = copy;
    }
    D3DLOCKED_RECT locked;
    if (FAILED(surface->LockRect(&locked, area ? &read : nullptr, D3DLOCK_READONLY))) {
        if (copy)
            copy->Release();
        return nullptr;
    }
    const u32 rw = u32(read.right - read.left), rh = u32(read.bottom - read.top);
    EnPixelData* pixels = new EnPixelData(rw, rh, *data->GetPixelFormat(), 1, 1);
    const u32 rowBytes = rw * pixels->GetBytesPerPixel();
    for (u32 y = 0; y < rh; ++y)
        std::memcpy(pixels->GetPixels() + size_t(y) * rowBytes,
                    static_cast<const u8*>(locked.pBits) + size_t(y) * u32(locked.Pitch), rowBytes);
    surface->UnlockRect();
    if (copy)
        copy->Release();
    return pixels;
}

bool EnDX9Renderer::SaveScreenShot(const char* fileName, u32 format)
{
    D3DXIMAGE_FILEFORMAT kind;
    if (format == 1) {
        kind = D3DXIFF_PNG;
    } else if (format == 2) {
        kind = D3DXIFF_JPG;
    } else {
        EnDX9Debug("EnDX9Renderer::SaveScreenShot> Unsupported image format %d\n", i32(format));
        return false;
    }
    if (!fileName || !m_pkDevice)
        return false;
    EnFilename parts(fileName);
    char directory[260] = {};
    EnFilename dirOnly("");
    std::memcpy(dirOnly.m_acDrive, parts.m_acDrive, sizeof(parts.m_acDrive));
    std::memcpy(dirOnly.m_acDir, parts.m_acDir, sizeof(parts.m_acDir));
    if (!dirOnly.GetFullPath(directory, sizeof(directory)))
        return false;
    EnStandardizeFilePath(directory);
    if (directory[0] && !EnFile::DirectoryExists(directory) && !EnFile::CreateDirectoryRecursive(directory)) {
        EnDX9Debug("EnDX9Renderer::SaveScreenShot> Could not create directory (\"%s\")\n", directory);
        return false;
    }
    char path[260] = {};
    if (!parts.GetFullPath(path, sizeof(path)))
        return false;
    EnStandardizeFilePath(path);
    IDirect3DSurface9* back = nullptr;
    if (FAILED(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        return false;
    const HRESULT hr = D3DXSaveSurfaceToFileA(path, kind, back, nullptr, nullptr);
    ReleaseResource(back, RELEASE_SURFACE);
    return SUCCEEDED(hr);
}

//-----------------------------------------------------------------------------
// render textures
//-----------------------------------------------------------------------------
En2DBuffer* EnDX9Renderer::CreateRenderTexture(u32 width, u32 height)
{
    IDirect3DTexture9* texture = nullptr;
    if (!m_pkDevice || FAILED(m_pkDevice->CreateTexture(width, height, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                                        D3DPOOL_DEFAULT, &texture, nullptr)))
        return nullptr;
    En2DBuffer* buffer = nullptr;
    EnDX9TextureBufferData::Create(texture, buffer);
    texture->Release();
    return buffer;
}

bool EnDX9Renderer::ReadRenderTexture(En2DBuffer* texture, std::vector<u8>& out)
{
    EnDX92DBufferData* data = DataOf(texture);
    if (!data || !data->GetSurface())
        return false;
    D3DSURFACE_DESC desc;
    data->GetSurface()->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    if (desc.Format != D3DFMT_A8R8G8B8 ||
        FAILED(m_pkDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                       nullptr)))
        return false;
    bool ok = SUCCEEDED(m_pkDevice->GetRenderTargetData(data->GetSurface(), copy));
    D3DLOCKED_RECT locked;
    if (ok && SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
        out.resize(size_t(desc.Width) * desc.Height * 4);
        for (u32 y = 0; y < desc.Height; ++y)
            std::memcpy(out.data() + size_t(y) * desc.Width * 4,
                        static_cast<const u8*>(locked.pBits) + size_t(y) * u32(locked.Pitch), desc.Width * 4);
        copy->UnlockRect();
    } else {
        ok = false;
    }
    copy->Release();
    return ok;
}

//-----------------------------------------------------------------------------
// camera
//-----------------------------------------------------------------------------
void EnDX9Renderer::Do_SetCameraData(const EnPoint3& e, const EnPoint3& d, const EnPoint3& u, const EnPoint3& r,
                                     const EnFrustum& frustum, const EnRectF& viewport)
{
    if (m_bDeviceLost)
        return;
    auto dot = [](const EnPoint3& a, const EnPoint3& b) {
        return f32(a.m_fX * b.m_fX + a.m_fY * b.m_fY + a.m_fZ * b.m_fZ);
    };
    D3DMATRIX& v = m_kView;
    v = D3DMATRIX{};
    v._11 = r.m_fX, v._12 = u.m_fX, v._13 = d.m_fX;
    v._21 = r.m_fY, v._22 = u.m_fY, v._23 = d.m_fY;
    v._31 = r.m_fZ, v._32 = u.m_fZ, v._33 = d.m_fZ;
    v._41 = -dot(r, e), v._42 = -dot(u, e), v._43 = -dot(d, e), v._44 = 1.0f;
    D3DMATRIX& c = m_kInverseView;
    c = D3DMATRIX{};
    c._11 = r.m_fX, c._12 = r.m_fY, c._13 = r.m_fZ;
    c._21 = u.m_fX, c._22 = u.m_fY, c._23 = u.m_fZ;
    c._31 = d.m_fX, c._32 = d.m_fY, c._33 = d.m_fZ;
    c._41 = e.m_fX, c._42 = e.m_fY, c._43 = e.m_fZ, c._44 = 1.0f;
    m_pkDevice->SetTransform(D3DTS_VIEW, &v);

    const f32 l = frustum.m_fLeft, rr = frustum.m_fRight, t = frustum.m_fTop, b = frustum.m_fBottom;
    const f32 n = frustum.m_fNear, f = frustum.m_fFar;
    const f32 w = rr - l, h = t - b;
    const f32 s = (m_pkRenderStateCache && m_pkRenderStateCache->GetLeftRightSwap()) ? -1.0f : 1.0f;
    D3DMATRIX& p = m_kProjection;
    p = D3DMATRIX{};
    p._11 = s * 2.0f / w;
    p._22 = 2.0f / h;
    if (frustum.m_bOrtho) {
        p._41 = -s * (rr + l) / w;
        p._42 = -(t + b) / h;
        p._33 = 1.0f / (f - n);
        p._43 = -n / (f - n);
        p._44 = 1.0f;
    } else {
        p._31 = -s * (rr + l) / w;
        p._32 = -(t + b) / h;
        p._33 = f / (f - n);
        p._43 = -f * n / (f - n);
        p._34 = 1.0f;
    }
    m_pkDevice->SetTransform(D3DTS_PROJECTION, &p);
    if (m_pkBoundGroup || GetDefaultRenderTargetGroup()) {
        const EnRenderTargetGroup* g = m_pkBoundGroup ? m_pkBoundGroup : GetDefaultRenderTargetGroup();
        const D3DVIEWPORT9 vp = ViewportOf(viewport, f32(g->GetWidth(0)), f32(g->GetHeight(0)));
        m_pkDevice->SetViewport(&vp);
    }
    if (m_pkRenderStateCache)
        m_pkRenderStateCache->SetCameraRange(n, f);
    m_kFrustum = frustum;
    m_kViewport = viewport;
}

void EnDX9Renderer::Do_SetScreenSpaceCameraData(const EnRectF* viewport)
{
    if (m_bDeviceLost)
        return;
    const EnRenderTargetGroup* g = m_pkBoundGroup ? m_pkBoundGroup : GetDefaultRenderTargetGroup();
    const f32 W = g ? f32(g->GetWidth(0)) : 1.0f, H = g ? f32(g->GetHeight(0)) : 1.0f;
    D3DMATRIX& v = m_kView;
    Identity(v);
    v._22 = -1.0f;
    v._41 = -0.5f, v._42 = 0.5f, v._43 = 1.0f;
    D3DMATRIX& c = m_kInverseView;
    Identity(c);
    c._22 = -1.0f;
    c._41 = 0.5f, c._42 = 0.5f, c._43 = -1.0f;
    m_pkDevice->SetTransform(D3DTS_VIEW, &v);
    D3DMATRIX& p = m_kProjection;
    p = D3DMATRIX{};
    p._11 = 2.0f, p._22 = 2.0f, p._41 = -1.0f / W, p._42 = 1.0f / H;
    const u32 bits = 0x38D1BC76u;
    std::memcpy(&p._33, &bits, 4);
    p._43 = -p._33;
    p._44 = 1.0f;
    m_pkDevice->SetTransform(D3DTS_PROJECTION, &p);
    D3DVIEWPORT9 vp{0, 0, u32(W), u32(H), 0.0f, 1.0f};
    if (viewport) {
        vp = ViewportOf(*viewport, W, H);
        m_kViewport = *viewport;
    } else {
        m_kViewport = EnRectF{0.0f, 1.0f, 1.0f, 0.0f};
    }
    m_pkDevice->SetViewport(&vp);
    if (m_pkRenderStateCache)
        m_pkRenderStateCache->SetCameraRange(1.0f, 10000.0f);
    const f32 hx = 1.0f / (2.0f * W), hy = 1.0f / (2.0f * H);
    m_kFrustum = EnFrustum(hx - 0.5f, hx + 0.5f, 0.5f - hy, -0.5f - hy, 1.0f, 10000.0f, true);
}

void EnDX9Renderer::Do_GetCameraData(EnPoint3& e, EnPoint3& d, EnPoint3& u, EnPoint3& r, EnFrustum& frustum,
                                     EnRectF& viewport)
{
    if (m_bDeviceLost)
        return;
    const D3DMATRIX& c = m_kInverseView;
    r = EnPoint3(c._11, c._12, c._13);
    u = EnPoint3(c._21, c._22, c._23);
    d = EnPoint3(c._31, c._32, c._33);
    e = EnPoint3(c._41, c._42, c._43);
    frustum = m_kFrustum;
    viewport = m_kViewport;
}

bool EnDX9Renderer::GetInvertedWinding() const
{
    return m_pkRenderStateCache && m_pkRenderStateCache->GetLeftRightSwap() != 0;
}

bool EnDX9Renderer::SetInvertedWinding(bool inverted)
{
    if (m_pkRenderStateCache)
        m_pkRenderStateCache->SetLeftRightSwap(inverted ? 1 : 0);
    return true;
}

const EnPixelFormat* EnDX9Renderer::FindClosestPixelFormat(const EnTexture::FormatPreferences&) const
{
    // The choice among the 2D table comes with the source-texture data; until then, the table's default.
    return m_apkDefaultFormats[0];
}

void EnDX9Renderer::PurgeMaterial(EnMaterialProperty* property)
{
    if (m_pkRenderStateCache && property)
        m_pkRenderStateCache->ReleaseMaterialRecord(*property);
}

void EnDX9Renderer::PurgeEffect(EnDynamicEffect* effect)
{
    if (m_pkLightManager)
        m_pkLightManager->ReleaseLight(effect);
}

bool EnDX9Renderer::CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                                   u16 multiSample)
{
    return m_pkDevice && EnDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, buffer, format, multiSample);
}
