// EnDX92DBufferData: creation, binding with the current-target table, presenting, releasing through the renderer's
// deferred release and rebuilding after a reset.
#include "engine/dx9/EnDX92DBufferData.h"

#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9Renderer.h"

#include <mutex>

namespace
{
void* s_apTargets[5] = {};
u32 s_uMaxTargets = 0;
std::recursive_mutex s_kAdditionalLock;
std::vector<EnDX9AdditionalDepthStencilBufferData*> s_kAdditional; // newest last

void Release(IUnknown* object, u32 kind)
{
    if (!object)
        return;
    if (EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer())
        renderer->ReleaseResource(object, kind);
    else
        object->Release();
}
} // namespace

void* EnDX92DBufferData::GetCurrentTarget(u32 entry) { return entry < 5 ? s_apTargets[entry] : nullptr; }
void EnDX92DBufferData::SetCurrentTarget(u32 entry, void* surface)
{
    if (entry < 5)
        s_apTargets[entry] = surface;
}
u32 EnDX92DBufferData::GetMaxTargets() { return s_uMaxTargets; }
void EnDX92DBufferData::SetMaxTargets(u32 count) { s_uMaxTargets = count; }
void EnDX92DBufferData::ResetTargetTable()
{
    for (void*& entry : s_apTargets)
        entry = nullptr;
    s_uMaxTargets = 0;
}

EnDX92DBufferData* EnDX92DBufferData::Of(const En2DBuffer* buffer)
{
    return buffer ? dynamic_cast<EnDX92DBufferData*>(buffer->GetRendererData()) : nullptr;
}

EnDX92DBufferData::~EnDX92DBufferData()
{
    Release(m_pkSurface, EnDX9Renderer::RELEASE_SURFACE);
    m_pkSurface = nullptr;
}

bool EnDX92DBufferData::Shutdown()
{
    ReleaseSurface();
    return true;
}

void EnDX92DBufferData::ReleaseSurface()
{
    for (u32 i = 0; i < 5; ++i)
        if (m_pkSurface && s_apTargets[i] == m_pkSurface)
            s_apTargets[i] = nullptr;
    Release(m_pkSurface, EnDX9Renderer::RELEASE_SURFACE);
    m_pkSurface = nullptr;
    SetPixelFormat(nullptr);
}

bool EnDX92DBufferData::SetRenderTarget(IDirect3DDevice9* device, u32 index)
{
    if (!m_pkSurface || index >= s_uMaxTargets)
        return false;
    if (s_apTargets[index] == m_pkSurface)
        return true;
    if (FAILED(device->SetRenderTarget(index, m_pkSurface)))
        return false;
    s_apTargets[index] = m_pkSurface;
    return true;
}

bool EnDX92DBufferData::ClearRenderTarget(IDirect3DDevice9* device, u32 index)
{
    if (index == 0 || index >= 4 || !s_apTargets[index])
        return true;
    device->SetRenderTarget(index, nullptr);
    s_apTargets[index] = nullptr;
    return true;
}

bool EnDX92DBufferData::ClearDepthTarget(IDirect3DDevice9* device)
{
    if (!s_apTargets[4])
        return true;
    if (FAILED(device->SetDepthStencilSurface(nullptr)))
        return false;
    s_apTargets[4] = nullptr;
    return true;
}

bool EnDX92DBufferData::FinishCreate(En2DBuffer*& buffer, bool depthBuffer)
{
    D3DSURFACE_DESC desc;
    if (!m_pkSurface || FAILED(m_pkSurface->GetDesc(&desc)))
        return false;
    SetFormatOf(desc.Format);
    SetMultiSample(EnDX9PackMultisample(desc.MultiSampleType, desc.MultiSampleQuality));
    if (buffer) {
        buffer->SetRendererData(this);
        SetBuffer(buffer);
    } else if (depthBuffer) {
        buffer = EnDepthStencilBuffer::Create(desc.Width, desc.Height, this);
    } else {
        buffer = En2DBuffer::Create(desc.Width, desc.Height, this);
    }
    return buffer != nullptr;
}

//-----------------------------------------------------------------------------
// textures and other surfaces
//-----------------------------------------------------------------------------
EnDX9TextureBufferData* EnDX9TextureBufferData::Create(IDirect3DTexture9* texture, En2DBuffer*& buffer)
{
    if (!texture)
        return nullptr;
    EnDX9TextureBufferData* data = new EnDX9TextureBufferData();
    data->IncRefCount();
    texture->AddRef();
    data->m_pkTexture = texture;
    const HRESULT hr = texture->GetSurfaceLevel(0, &data->m_pkSurface);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - %s", EnDX9GetErrorName(hr));
        data->DecRefCount();
        return nullptr;
    }
    if (!data->FinishCreate(buffer, false)) {
        data->DecRefCount();
        return nullptr;
    }
    data->DecRefCount();
    return data;
}

EnDX9TextureBufferData* EnDX9TextureBufferData::Create(IDirect3DCubeTexture9* texture, D3DCUBEMAP_FACES face,
                                                       En2DBuffer*& buffer)
{
    if (!texture)
        return nullptr;
    EnDX9TextureBufferData* data = new EnDX9TextureBufferData();
    data->IncRefCount();
    texture->AddRef();
    data->m_pkTexture = texture;
    const HRESULT hr = texture->GetCubeMapSurface(face, 0, &data->m_pkSurface);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9TextureBufferData::Create> FAILED- GetSurfaceLevel - %s", EnDX9GetErrorName(hr));
        data->DecRefCount();
        return nullptr;
    }
    if (!data->FinishCreate(buffer, false)) {
        data->DecRefCount();
        return nullptr;
    }
    data->DecRefCount();
    return data;
}

EnDX9TextureBufferData::~EnDX9TextureBufferData()
{
    Release(m_pkTexture, EnDX9Renderer::RELEASE_TEXTURE);
    m_pkTexture = nullptr;
}

void EnDX9TextureBufferData::ReleaseSurface()
{
    EnDX92DBufferData::ReleaseSurface();
    Release(m_pkTexture, EnDX9Renderer::RELEASE_TEXTURE);
    m_pkTexture = nullptr;
}

EnDX9Direct3DBufferData* EnDX9Direct3DBufferData::Create(IDirect3DSurface9* surface, En2DBuffer*& buffer)
{
    if (!surface)
        return nullptr;
    EnDX9Direct3DBufferData* data = new EnDX9Direct3DBufferData();
    data->IncRefCount();
    surface->AddRef();
    data->m_pkSurface = surface;
    if (!data->FinishCreate(buffer, false)) {
        data->DecRefCount();
        return nullptr;
    }
    data->DecRefCount();
    return data;
}

//-----------------------------------------------------------------------------
// depth/stencil
//-----------------------------------------------------------------------------
EnDX9DepthStencilBufferData::~EnDX9DepthStencilBufferData()
{
    // A depth buffer that dies while bound leaves the device without one.
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    if (!renderer || !renderer->GetD3DDevice() || !m_pkSurface)
        return;
    IDirect3DSurface9* current = nullptr;
    if (SUCCEEDED(renderer->GetD3DDevice()->GetDepthStencilSurface(&current)) && current) {
        if (current == m_pkSurface)
            ClearDepthTarget(renderer->GetD3DDevice());
        current->Release();
    }
    if (s_apTargets[4] == m_pkSurface)
        s_apTargets[4] = nullptr;
}

bool EnDX9DepthStencilBufferData::SetDepthTarget(IDirect3DDevice9* device)
{
    if (!m_pkSurface)
        return false;
    if (s_apTargets[4] == m_pkSurface)
        return true;
    if (FAILED(device->SetDepthStencilSurface(m_pkSurface)))
        return false;
    s_apTargets[4] = m_pkSurface;
    return true;
}

bool EnDX9DepthStencilBufferData::HasDepth() const
{
    return GetPixelFormat() && m_pkSurface && GetPixelFormat()->GetBits(EnPixelFormat::COMP_DEPTH) != 0;
}

bool EnDX9DepthStencilBufferData::HasStencil() const
{
    return GetPixelFormat() && m_pkSurface && GetPixelFormat()->GetBits(EnPixelFormat::COMP_STENCIL) != 0;
}

void EnDX92DBufferData::SetFormatOf(D3DFORMAT format)
{
    EnPixelFormat layout;
    EnDX9GetPixelFormat(format, layout);
    SetPixelFormat(&layout);
}

EnDX9ImplicitDepthStencilBufferData* EnDX9ImplicitDepthStencilBufferData::Create(IDirect3DDevice9* device,
                                                                                 EnDepthStencilBuffer*& buffer)
{
    EnDX9ImplicitDepthStencilBufferData* data = new EnDX9ImplicitDepthStencilBufferData();
    data->IncRefCount();
    if (FAILED(device->GetDepthStencilSurface(&data->m_pkSurface))) {
        data->m_pkSurface = nullptr;
        data->DecRefCount();
        return nullptr;
    }
    En2DBuffer* plain = buffer;
    if (!data->FinishCreate(plain, true)) {
        data->DecRefCount();
        return nullptr;
    }
    buffer = static_cast<EnDepthStencilBuffer*>(plain);
    s_apTargets[4] = data->m_pkSurface;
    data->DecRefCount();
    return data;
}

bool EnDX9ImplicitDepthStencilBufferData::Recreate(IDirect3DDevice9* device)
{
    if (m_pkSurface)
        Shutdown();
    D3DSURFACE_DESC desc;
    if (FAILED(device->GetDepthStencilSurface(&m_pkSurface)) || !m_pkSurface || FAILED(m_pkSurface->GetDesc(&desc))) {
        Release(m_pkSurface, EnDX9Renderer::RELEASE_SURFACE);
        m_pkSurface = nullptr;
        return false;
    }
    SetFormatOf(desc.Format);
    if (m_pkBuffer)
        m_pkBuffer->SetSize(desc.Width, desc.Height);
    return true;
}

EnDX9AdditionalDepthStencilBufferData::EnDX9AdditionalDepthStencilBufferData()
{
    std::lock_guard<std::recursive_mutex> lock(s_kAdditionalLock);
    s_kAdditional.push_back(this);
}

EnDX9AdditionalDepthStencilBufferData::~EnDX9AdditionalDepthStencilBufferData()
{
    std::lock_guard<std::recursive_mutex> lock(s_kAdditionalLock);
    for (size_t i = 0; i < s_kAdditional.size(); ++i)
        if (s_kAdditional[i] == this) {
            s_kAdditional.erase(s_kAdditional.begin() + i);
            break;
        }
}

EnDX9AdditionalDepthStencilBufferData* EnDX9AdditionalDepthStencilBufferData::Create(IDirect3DDevice9* device,
                                                                                     EnDepthStencilBuffer* buffer,
                                                                                     const EnPixelFormat* format,
                                                                                     u16 multisample)
{
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    if (!format || !buffer || !renderer)
        return nullptr;
    const D3DFORMAT f = EnDX9GetD3DFormat(*format);
    if (f == D3DFMT_UNKNOWN)
        return nullptr;
    HRESULT hr = EnDX9Renderer::GetDirect3D()->CheckDeviceFormat(renderer->GetAdapter(), renderer->GetDeviceType(),
                                                                  renderer->GetAdapterFormat(), D3DUSAGE_DEPTHSTENCIL,
                                                                  D3DRTYPE_SURFACE, f);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9AdditionalDepthStencilBufferData::Create> FAILED %s", EnDX9GetErrorName(hr));
        return nullptr;
    }
    EnDX9AdditionalDepthStencilBufferData* data = new EnDX9AdditionalDepthStencilBufferData();
    data->IncRefCount();
    D3DMULTISAMPLE_TYPE type;
    u32 quality;
    EnDX9UnpackMultisample(multisample, type, quality);
    hr = device->CreateDepthStencilSurface(buffer->GetWidth(), buffer->GetHeight(), f, type, quality, 0,
                                           &data->m_pkSurface, nullptr);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9AdditionalDepthStencilBufferData::Create> FAILED %s", EnDX9GetErrorName(hr));
        data->m_pkSurface = nullptr;
        data->DecRefCount();
        return nullptr;
    }
    D3DSURFACE_DESC desc;
    if (FAILED(data->m_pkSurface->GetDesc(&desc))) {
        data->DecRefCount();
        return nullptr;
    }
    data->SetFormatOf(desc.Format);
    data->m_eFormat = f;
    data->SetMultiSample(EnDX9PackMultisample(type, quality));
    buffer->SetRendererData(data);
    data->SetBuffer(buffer);
    data->DecRefCount();
    return data;
}

bool EnDX9AdditionalDepthStencilBufferData::Recreate(IDirect3DDevice9* device)
{
    if (m_pkSurface)
        Shutdown();
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    if (m_eFormat == D3DFMT_UNKNOWN || !renderer || !m_pkBuffer)
        return false;
    HRESULT hr = EnDX9Renderer::GetDirect3D()->CheckDeviceFormat(renderer->GetAdapter(), renderer->GetDeviceType(),
                                                                  renderer->GetAdapterFormat(), D3DUSAGE_DEPTHSTENCIL,
                                                                  D3DRTYPE_SURFACE, m_eFormat);
    if (FAILED(hr)) {
        EnDX9Debug("EnDX9AdditionalDepthStencilBufferData::Recreate> FAILED %s", EnDX9GetErrorName(hr));
        return false;
    }
    D3DMULTISAMPLE_TYPE type;
    u32 quality;
    EnDX9UnpackMultisample(GetMultiSample(), type, quality);
    hr = device->CreateDepthStencilSurface(m_pkBuffer->GetWidth(), m_pkBuffer->GetHeight(), m_eFormat, type, quality, 0,
                                           &m_pkSurface, nullptr);
    D3DSURFACE_DESC desc;
    if (FAILED(hr) || FAILED(m_pkSurface->GetDesc(&desc))) {
        if (FAILED(hr))
            EnDX9Debug("EnDX9AdditionalDepthStencilBufferData::Recreate> FAILED %s", EnDX9GetErrorName(hr));
        Release(SUCCEEDED(hr) ? m_pkSurface : nullptr, EnDX9Renderer::RELEASE_SURFACE);
        m_pkSurface = nullptr;
        return false;
    }
    SetFormatOf(desc.Format);
    return true;
}

void EnDX9AdditionalDepthStencilBufferData::ShutdownAll()
{
    std::lock_guard<std::recursive_mutex> lock(s_kAdditionalLock);
    for (size_t i = s_kAdditional.size(); i-- > 0;)
        s_kAdditional[i]->Shutdown();
}

void EnDX9AdditionalDepthStencilBufferData::RecreateAll(IDirect3DDevice9* device)
{
    std::lock_guard<std::recursive_mutex> lock(s_kAdditionalLock);
    for (size_t i = s_kAdditional.size(); i-- > 0;)
        s_kAdditional[i]->Recreate(device);
}

//-----------------------------------------------------------------------------
// on-screen
//-----------------------------------------------------------------------------
EnDX9OnscreenBufferData::~EnDX9OnscreenBufferData()
{
    Release(m_pkDevice, EnDX9Renderer::RELEASE_DEVICE);
    m_pkDevice = nullptr;
}

bool EnDX9OnscreenBufferData::DisplayFrame()
{
    return m_pkDevice && SUCCEEDED(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr));
}

EnDX9ImplicitBufferData* EnDX9ImplicitBufferData::Create(IDirect3DDevice9* device,
                                                         const D3DPRESENT_PARAMETERS& parameters, En2DBuffer*& buffer)
{
    EnDX9ImplicitBufferData* data = new EnDX9ImplicitBufferData();
    data->IncRefCount();
    data->m_kPresent = parameters;
    device->AddRef();
    data->m_pkDevice = device;
    if (FAILED(device->GetRenderTarget(0, &data->m_pkSurface))) {
        data->m_pkSurface = nullptr;
        data->DecRefCount();
        return nullptr;
    }
    D3DSURFACE_DESC desc;
    if (FAILED(data->m_pkSurface->GetDesc(&desc))) {
        data->DecRefCount();
        return nullptr;
    }
    EnDX9Debug("EnDX9Renderer::Create> Using %s backbuffer format", EnDX9GetFormatName(desc.Format));
    if (s_uMaxTargets == 0) {
        EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
        s_uMaxTargets = renderer ? renderer->GetMaxBuffersPerRenderTargetGroup() : 1;
    }
    s_apTargets[0] = data->m_pkSurface;
    if (!data->FinishCreate(buffer, false)) {
        data->DecRefCount();
        return nullptr;
    }
    data->DecRefCount();
    return data;
}

bool EnDX9ImplicitBufferData::Recreate(IDirect3DDevice9* device)
{
    if (m_pkSurface)
        Shutdown();
    if (!m_pkDevice) {
        device->AddRef();
        m_pkDevice = device;
    }
    for (void*& entry : s_apTargets)
        entry = nullptr;
    D3DSURFACE_DESC desc;
    if (FAILED(device->GetRenderTarget(0, &m_pkSurface)) || !m_pkSurface || FAILED(m_pkSurface->GetDesc(&desc))) {
        Release(m_pkSurface, EnDX9Renderer::RELEASE_SURFACE);
        m_pkSurface = nullptr;
        return false;
    }
    s_apTargets[0] = m_pkSurface;
    if (m_pkBuffer)
        m_pkBuffer->SetSize(desc.Width, desc.Height);
    SetFormatOf(desc.Format);
    EnDX9Debug("EnDX9Renderer::Recreate> Using %s backbuffer format", EnDX9GetFormatName(desc.Format));
    return true;
}

void EnDX9ImplicitBufferData::ReleaseSurface()
{
    EnDX92DBufferData::ReleaseSurface();
    Release(m_pkDevice, EnDX9Renderer::RELEASE_DEVICE);
    m_pkDevice = nullptr;
}
