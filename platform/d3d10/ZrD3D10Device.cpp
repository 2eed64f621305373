// ZrD3D10Device: what the recording and OpenGL devices share: the interface's log and live counts, the format
// helpers, state objects, buffers, updates and copies through memory, texture maps and the swap chain.
#include "platform/d3d10/ZrD3D10Device.h"

#include "platform/ZrPlatformWindow.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <strings.h>

namespace
{
std::atomic<ZrD3D10LogFunction> s_pfnLog{nullptr};
std::atomic<u32> s_auLive[ZR_D3D10_OBJECT_KIND_COUNT];
std::mutex s_kHookMutex;
} // namespace

void ZrD3D10Log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (ZrD3D10LogFunction f = s_pfnLog.load())
        f(line);
    else
        std::fprintf(stderr, "%s\n", line);
}
void ZrD3D10SetLogFunction(ZrD3D10LogFunction function) { s_pfnLog.store(function); }
void ZrD3D10CountLive(EZrD3D10ObjectKind kind, int delta) { s_auLive[kind] += u32(delta); }
u32 ZrD3D10LiveObjects(EZrD3D10ObjectKind kind) { return kind < ZR_D3D10_OBJECT_KIND_COUNT ? s_auLive[kind].load() : 0; }
std::mutex& ZrD3D10HookMutex() { return s_kHookMutex; }

bool ZrD3D10IsDepthFormat(u32 f)
{
    return f == DXGI_FORMAT_D32_FLOAT_S8X24_UINT || f == DXGI_FORMAT_D32_FLOAT || f == DXGI_FORMAT_D24_UNORM_S8_UINT ||
           f == DXGI_FORMAT_D16_UNORM;
}
bool ZrD3D10IsBlockFormat(u32 f) { return f >= DXGI_FORMAT_BC1_TYPELESS && f <= DXGI_FORMAT_BC5_SNORM; }

// Bytes of a format's 4 × 4 block (block formats) or pixel (others, rounded up; R1 counts 1).
bool ZrD3D10BlockBytes(u32 f, u32* bytes)
{
    if (!ZrD3D10IsBlockFormat(f))
        return false;
    *bytes = (f <= DXGI_FORMAT_BC1_UNORM_SRGB || (f >= DXGI_FORMAT_BC4_TYPELESS && f <= DXGI_FORMAT_BC4_SNORM)) ? 8 : 16;
    return true;
}
u32 ZrD3D10PixelBytes(u32 f)
{
    if (f >= 1 && f <= 4)
        return 16;
    if (f >= 5 && f <= 8)
        return 12;
    if (f >= 9 && f <= 22)
        return 8;
    if ((f >= 48 && f <= 59) || f == 68 || f == 69 || f == 85 || f == 86)
        return 2;
    if (f >= 60 && f <= 66)
        return 1;
    return 4;
}

u8 ZrD3D10UnitByte(float v)
{
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return u8(v * 255.0f + 0.5f);
}
float ZrD3D10ToSrgb(float v)
{
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

namespace
{
bool Same(const D3D10_BLEND_DESC& a, const D3D10_BLEND_DESC& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const D3D10_RASTERIZER_DESC& a, const D3D10_RASTERIZER_DESC& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const D3D10_SAMPLER_DESC& a, const D3D10_SAMPLER_DESC& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const D3D10_DEPTH_STENCILOP_DESC& a, const D3D10_DEPTH_STENCILOP_DESC& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}
// Field by field: the description has padding.
bool Same(const D3D10_DEPTH_STENCIL_DESC& a, const D3D10_DEPTH_STENCIL_DESC& b)
{
    return a.DepthEnable == b.DepthEnable && a.DepthWriteMask == b.DepthWriteMask && a.DepthFunc == b.DepthFunc &&
           a.StencilEnable == b.StencilEnable && a.StencilReadMask == b.StencilReadMask &&
           a.StencilWriteMask == b.StencilWriteMask && Same(a.FrontFace, b.FrontFace) && Same(a.BackFace, b.BackFace);
}
bool ValidBlend(u32 b) { return b >= D3D10_BLEND_ZERO && b <= D3D10_BLEND_INV_SRC1_ALPHA && b != 12 && b != 13; }
bool ValidOp(u32 op) { return op >= D3D10_BLEND_OP_ADD && op <= D3D10_BLEND_OP_MAX; }
bool ValidFunc(u32 f) { return f >= D3D10_COMPARISON_NEVER && f <= D3D10_COMPARISON_ALWAYS; }
bool ValidStencilOp(const D3D10_DEPTH_STENCILOP_DESC& d)
{
    auto op = [](u32 o) { return o >= D3D10_STENCIL_OP_KEEP && o <= D3D10_STENCIL_OP_DECR; };
    return op(d.StencilFailOp) && op(d.StencilDepthFailOp) && op(d.StencilPassOp) && ValidFunc(d.StencilFunc);
}
bool ValidAddress(u32 a) { return a >= D3D10_TEXTURE_ADDRESS_WRAP && a <= D3D10_TEXTURE_ADDRESS_MIRROR_ONCE; }

} // namespace

template <class State, class Made, class Desc>
HRESULT ZrD3D10Device::FindOrMake(u32 kind, const Desc& desc, State** state)
{
    for (ID3D10DeviceChild* child : m_akStates[kind])
    {
        auto* existing = static_cast<Made*>(child);
        Desc held;
        existing->GetDesc(&held);
        if (Same(held, desc))
        {
            Record(ZR_D3D10_CALL_CREATE_STATE, kind, 0);
            if (!state)
                return S_FALSE;
            existing->AddRef();
            *state = existing;
            return S_OK;
        }
    }
    Record(ZR_D3D10_CALL_CREATE_STATE, kind, 1);
    if (!state)
        return S_FALSE;
    Made* made = new (std::nothrow) Made(this, desc);
    if (!made)
        return E_OUTOFMEMORY;
    m_akStates[kind].push_back(made);
    *state = made;
    return S_OK;
}

HRESULT ZrD3D10Device::CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || !ValidBlend(desc->SrcBlend) || !ValidBlend(desc->DestBlend) || !ValidOp(desc->BlendOp) ||
        !ValidBlend(desc->SrcBlendAlpha) || !ValidBlend(desc->DestBlendAlpha) || !ValidOp(desc->BlendOpAlpha))
        return E_INVALIDARG;
    return FindOrMake<ID3D10BlendState, ZrD3D10BlendState>(0, *desc, state);
}
HRESULT ZrD3D10Device::CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, ID3D10DepthStencilState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || desc->DepthWriteMask > D3D10_DEPTH_WRITE_MASK_ALL || !ValidFunc(desc->DepthFunc) ||
        !ValidStencilOp(desc->FrontFace) || !ValidStencilOp(desc->BackFace))
        return E_INVALIDARG;
    return FindOrMake<ID3D10DepthStencilState, ZrD3D10DepthStencilState>(1, *desc, state);
}
HRESULT ZrD3D10Device::CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || (desc->FillMode != D3D10_FILL_WIREFRAME && desc->FillMode != D3D10_FILL_SOLID) ||
        desc->CullMode < D3D10_CULL_NONE || desc->CullMode > D3D10_CULL_BACK)
        return E_INVALIDARG;
    return FindOrMake<ID3D10RasterizerState, ZrD3D10RasterizerState>(2, *desc, state);
}
HRESULT ZrD3D10Device::CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || !ValidAddress(desc->AddressU) || !ValidAddress(desc->AddressV) || !ValidAddress(desc->AddressW) ||
        desc->MaxAnisotropy > 16 || !ValidFunc(desc->ComparisonFunc) || (desc->Filter & ~0xD5u) != 0)
        return E_INVALIDARG;
    return FindOrMake<ID3D10SamplerState, ZrD3D10SamplerState>(3, *desc, state);
}

HRESULT ZrD3D10Buffer::Map(D3D10_MAP type, UINT, void** data)
{
    if (!data)
        return E_INVALIDARG;
    *data = nullptr;
    if (m_pDevice->Removed())
        return DXGI_ERROR_DEVICE_REMOVED;
    if (m_bMapped)
        return E_INVALIDARG;
    const UINT cpu = m_kDesc.CPUAccessFlags;
    bool allowed = false;
    if (m_kDesc.Usage == D3D10_USAGE_DYNAMIC)
        allowed = type == D3D10_MAP_WRITE_DISCARD ||
                  (type == D3D10_MAP_WRITE_NO_OVERWRITE && !(m_kDesc.BindFlags & D3D10_BIND_CONSTANT_BUFFER));
    else if (m_kDesc.Usage == D3D10_USAGE_STAGING)
        allowed = type >= D3D10_MAP_READ && type <= D3D10_MAP_READ_WRITE &&
                  (!(type & D3D10_MAP_READ) || (cpu & D3D10_CPU_ACCESS_READ)) &&
                  (!(type & D3D10_MAP_WRITE) || (cpu & D3D10_CPU_ACCESS_WRITE));
    if (!allowed)
        return E_INVALIDARG;
    m_bMapped = true;
    *data = m_kBytes.data();
    return S_OK;
}

HRESULT ZrD3D10Device::CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                                      ID3D10Buffer** buffer)
{
    if (buffer)
        *buffer = nullptr;
    if (m_hrRemoved != S_OK)
        return m_hrRemoved;
    bool valid = desc && desc->ByteWidth > 0;
    if (valid && (desc->BindFlags & D3D10_BIND_CONSTANT_BUFFER))
        valid = desc->BindFlags == D3D10_BIND_CONSTANT_BUFFER && desc->ByteWidth % 16 == 0 && desc->ByteWidth <= 65536;
    if (valid && (desc->BindFlags & (D3D10_BIND_RENDER_TARGET | D3D10_BIND_DEPTH_STENCIL)))
        valid = false;
    if (valid)
        switch (desc->Usage)
        {
        case D3D10_USAGE_DEFAULT: valid = desc->CPUAccessFlags == 0; break;
        case D3D10_USAGE_IMMUTABLE: valid = initial && initial->pSysMem && desc->CPUAccessFlags == 0; break;
        case D3D10_USAGE_DYNAMIC: valid = desc->CPUAccessFlags == D3D10_CPU_ACCESS_WRITE && desc->BindFlags != 0; break;
        case D3D10_USAGE_STAGING: valid = desc->BindFlags == 0 && desc->CPUAccessFlags != 0; break;
        default: valid = false;
        }
    if (!valid || (initial && !initial->pSysMem))
    {
        ZrD3D10Log("ID3D10Device::CreateBuffer: an invalid description");
        return E_INVALIDARG;
    }
    if (!buffer)
        return S_FALSE;
    auto* b = new (std::nothrow) ZrD3D10Buffer(this, *desc);
    if (!b)
        return E_OUTOFMEMORY;
    if (initial)
        std::memcpy(b->Bytes().data(), initial->pSysMem, desc->ByteWidth);
    *buffer = b;
    return S_OK;
}


// A texture level's box in its own units (pixels, or blocks of 4 × 4): false when it leaves the level or cuts blocks.
static bool BoxInUnits(const D3D10_TEXTURE2D_DESC& desc, const ZrD3D10Texture::Level& level, const D3D10_BOX& box,
                u32* x0, u32* y0, u32* w, u32* h, u32* unitBytes)
{
    if (box.left >= box.right || box.top >= box.bottom || box.right > level.m_uWidth || box.bottom > level.m_uHeight)
        return false;
    u32 block = 0;
    if (ZrD3D10BlockBytes(desc.Format, &block))
    {
        // A box ending at the level's edge may end inside a block.
        auto edge = [](u32 v, u32 size) { return v % 4 == 0 || v == size; };
        if (box.left % 4 || box.top % 4 || !edge(box.right, level.m_uWidth) || !edge(box.bottom, level.m_uHeight))
            return false;
        *x0 = box.left / 4, *y0 = box.top / 4, *w = (box.right - box.left + 3) / 4, *h = (box.bottom - box.top + 3) / 4;
        *unitBytes = block;
        return true;
    }
    if (desc.Format == DXGI_FORMAT_R1_UNORM)
        return false;
    *x0 = box.left, *y0 = box.top, *w = box.right - box.left, *h = box.bottom - box.top;
    *unitBytes = ZrD3D10PixelBytes(desc.Format);
    return true;
}

void ZrD3D10Device::UpdateSubresource(ID3D10Resource* dest, UINT subresource, const D3D10_BOX* box,
                                        const void* data, UINT rowPitch, UINT)
{
    if (!data || m_hrRemoved != S_OK)
        return;
    if (auto* b = dynamic_cast<ZrD3D10Buffer*>(dest))
    {
        D3D10_BUFFER_DESC d;
        b->GetDesc(&d);
        const u32 left = box ? box->left : 0, right = box ? box->right : d.ByteWidth;
        // Constant buffers are updated whole.
        if (d.Usage != D3D10_USAGE_DEFAULT || subresource != 0 || left >= right || right > d.ByteWidth ||
            ((d.BindFlags & D3D10_BIND_CONSTANT_BUFFER) && box))
        {
            ZrD3D10Log("ID3D10Device::UpdateSubresource: a buffer region that cannot be updated");
            return;
        }
        Record(ZR_D3D10_CALL_UPDATE_SUBRESOURCE, subresource, box ? 1 : 0);
        std::memcpy(b->Bytes().data() + left, data, right - left);
        ++b->m_uGeneration;
        return;
    }
    ZrD3D10Texture* t = OwnTexture(dest);
    if (!t || t->Desc().Usage != D3D10_USAGE_DEFAULT || t->Desc().SampleDesc.Count > 1 ||
        (t->Desc().BindFlags & D3D10_BIND_DEPTH_STENCIL) || subresource >= t->Levels().size())
    {
        ZrD3D10Log("ID3D10Device::UpdateSubresource: a resource that cannot be updated");
        return;
    }
    ZrD3D10Texture::Level& l = t->Levels()[subresource];
    const D3D10_BOX whole{0, 0, 0, l.m_uWidth, l.m_uHeight, 1};
    u32 x0, y0, w, h, unit;
    if (!BoxInUnits(t->Desc(), l, box ? *box : whole, &x0, &y0, &w, &h, &unit) || rowPitch < w * unit)
    {
        ZrD3D10Log("ID3D10Device::UpdateSubresource: a box outside the subresource");
        return;
    }
    Record(ZR_D3D10_CALL_UPDATE_SUBRESOURCE, subresource, box ? 1 : 0);
    SyncToMemory(t);
    t->m_bMemoryNewer = true;
    for (u32 row = 0; row < h; ++row)
        std::memcpy(&l.m_kBytes[size_t(y0 + row) * l.m_uPitch + size_t(x0) * unit],
                    static_cast<const u8*>(data) + size_t(row) * rowPitch, size_t(w) * unit);
}

void ZrD3D10Device::CopySubresourceRegion(ID3D10Resource* dest, UINT destSubresource, UINT x, UINT y, UINT z,
                                            ID3D10Resource* source, UINT sourceSubresource, const D3D10_BOX* box)
{
    ZrD3D10Texture* d = OwnTexture(dest);
    ZrD3D10Texture* s = OwnTexture(source);
    if (!d || !s || z != 0 || d->Desc().Usage == D3D10_USAGE_IMMUTABLE || destSubresource >= d->Levels().size() ||
        sourceSubresource >= s->Levels().size() || ZrD3D10PixelBytes(d->Desc().Format) != ZrD3D10PixelBytes(s->Desc().Format) ||
        ZrD3D10IsBlockFormat(d->Desc().Format) != ZrD3D10IsBlockFormat(s->Desc().Format) ||
        d->Desc().SampleDesc.Count != s->Desc().SampleDesc.Count || (d == s && destSubresource == sourceSubresource))
    {
        ZrD3D10Log("ID3D10Device::CopySubresourceRegion: resources that do not match; nothing copied");
        return;
    }
    ZrD3D10Texture::Level& from = s->Levels()[sourceSubresource];
    ZrD3D10Texture::Level& to = d->Levels()[destSubresource];
    if (from.m_bMapped || to.m_bMapped)
        return;
    const D3D10_BOX whole{0, 0, 0, from.m_uWidth, from.m_uHeight, 1};
    const D3D10_BOX b = box ? *box : whole;
    u32 sx, sy, w, h, unit;
    if (!BoxInUnits(s->Desc(), from, b, &sx, &sy, &w, &h, &unit))
    {
        ZrD3D10Log("ID3D10Device::CopySubresourceRegion: a box outside the source");
        return;
    }
    const D3D10_BOX target{x, y, 0, x + (b.right - b.left), y + (b.bottom - b.top), 1};
    u32 dx, dy, dw, dh, dunit;
    if (!BoxInUnits(d->Desc(), to, target, &dx, &dy, &dw, &dh, &dunit) || dw != w || dh != h)
    {
        ZrD3D10Log("ID3D10Device::CopySubresourceRegion: the copy leaves the destination");
        return;
    }
    Record(ZR_D3D10_CALL_COPY_REGION, b.right - b.left, b.bottom - b.top);
    SyncToMemory(s);
    SyncToMemory(d);
    d->m_bMemoryNewer = true;
    for (u32 row = 0; row < h; ++row)
        std::memmove(&to.m_kBytes[size_t(dy + row) * to.m_uPitch + size_t(dx) * unit],
                     &from.m_kBytes[size_t(sy + row) * from.m_uPitch + size_t(sx) * unit], size_t(w) * unit);
}

void ZrD3D10ChildMade(ZrD3D10Device* device) { device->AddChild(); }
void ZrD3D10ChildGone(ZrD3D10Device* device) { device->DropChild(); }
ID3D10Device* ZrD3D10AsDevice(ZrD3D10Device* device) { return device; }

ZrD3D10Texture::~ZrD3D10Texture() { m_pDevice->TextureGone(this); }
ZrD3D10Buffer::~ZrD3D10Buffer() { m_pDevice->BufferGone(this); }

HRESULT ZrD3D10Texture::Map(UINT subresource, D3D10_MAP type, UINT, D3D10_MAPPED_TEXTURE2D* mapped)
{
    if (!mapped)
        return E_INVALIDARG;
    mapped->pData = nullptr;
    mapped->RowPitch = 0;
    if (m_pDevice->Removed())
        return DXGI_ERROR_DEVICE_REMOVED;
    if (subresource >= m_kLevels.size() || m_kLevels[subresource].m_bMapped)
        return E_INVALIDARG;
    const UINT cpu = m_kDesc.CPUAccessFlags;
    bool allowed = false;
    if (m_kDesc.Usage == D3D10_USAGE_DYNAMIC)
        allowed = type == D3D10_MAP_WRITE_DISCARD || type == D3D10_MAP_WRITE_NO_OVERWRITE;
    else if (m_kDesc.Usage == D3D10_USAGE_STAGING)
        allowed = ((type == D3D10_MAP_READ || type == D3D10_MAP_READ_WRITE) ? (cpu & D3D10_CPU_ACCESS_READ) != 0 : true) &&
                  ((type == D3D10_MAP_WRITE || type == D3D10_MAP_READ_WRITE) ? (cpu & D3D10_CPU_ACCESS_WRITE) != 0 : true) &&
                  type >= D3D10_MAP_READ && type <= D3D10_MAP_READ_WRITE;
    if (!allowed)
        return E_INVALIDARG;
    m_pDevice->SyncToMemory(this);
    Level& l = m_kLevels[subresource];
    l.m_bMapped = true;
    mapped->pData = l.m_kBytes.data();
    mapped->RowPitch = l.m_uPitch;
    return S_OK;
}

HRESULT ZrD3D10SwapChain::ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags)
{
    m_pDevice->Count(ZR_D3D10_CALL_RESIZE_BUFFERS);
    // The buffers cannot change while anyone outside the chain holds one (a view holds its texture too).
    if (m_pBuffer->Refs() > 1)
    {
        ZrD3D10Log("IDXGISwapChain::ResizeBuffers: the back buffer is still referenced");
        return DXGI_ERROR_INVALID_CALL;
    }
    DXGI_SWAP_CHAIN_DESC d = m_kDesc;
    if (count)
        d.BufferCount = count;
    if (width)
        d.BufferDesc.Width = width;
    if (height)
        d.BufferDesc.Height = height;
    if (format != DXGI_FORMAT_UNKNOWN)
        d.BufferDesc.Format = format;
    d.Flags = flags;
    if (d.BufferCount > 8 || !m_pDevice->Supports(d.BufferDesc.Format, D3D10_FORMAT_SUPPORT_DISPLAY))
        return DXGI_ERROR_INVALID_CALL;
    ZrD3D10Texture* buffer = MakeBuffer(m_pDevice, d);
    if (!buffer)
        return DXGI_ERROR_INVALID_CALL;
    m_pBuffer->Release();
    m_pBuffer = buffer;
    m_kDesc = d;
    return S_OK;
}

HRESULT ZrD3D10CreateSwapChain(IDXGIFactory* factory, IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc,
                                 IDXGISwapChain** chain)
{
    if (!chain)
        return DXGI_ERROR_INVALID_CALL;
    *chain = nullptr;
    auto* d3d = dynamic_cast<ZrD3D10Device*>(device);
    if (!d3d || !desc || desc->BufferCount == 0 || desc->BufferCount > 8)
        return DXGI_ERROR_INVALID_CALL;
    DXGI_SWAP_CHAIN_DESC d = *desc;
    // Zero sides take the window's.
    if ((d.BufferDesc.Width == 0 || d.BufferDesc.Height == 0) && d.OutputWindow)
    {
        i32 x = 0, y = 0;
        u32 w = 0, h = 0;
        if (ZrPlatformGetWindowRect(d.OutputWindow, &x, &y, &w, &h))
        {
            d.BufferDesc.Width = d.BufferDesc.Width ? d.BufferDesc.Width : w;
            d.BufferDesc.Height = d.BufferDesc.Height ? d.BufferDesc.Height : h;
        }
    }
    if (d.BufferDesc.Width == 0 || d.BufferDesc.Height == 0 ||
        !d3d->Supports(d.BufferDesc.Format, D3D10_FORMAT_SUPPORT_DISPLAY))
        return DXGI_ERROR_INVALID_CALL;
    if (d3d->Removed())
        return DXGI_ERROR_DEVICE_REMOVED;
    ZrD3D10Texture* buffer = ZrD3D10SwapChain::MakeBuffer(d3d, d);
    if (!buffer)
        return DXGI_ERROR_INVALID_CALL;
    *desc = d;
    *chain = new (std::nothrow) ZrD3D10SwapChain(factory, d3d, d, buffer);
    if (!*chain)
    {
        buffer->Release();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

u32 ZrD3D10CountCalls(ID3D10Device* device, EZrD3D10Call call)
{
    auto* own = dynamic_cast<ZrD3D10Device*>(device);
    return own ? own->Calls(call) : 0;
}
u32 ZrD3D10GetCalls(ID3D10Device* device, ZrD3D10CallRecord* out, u32 capacity)
{
    auto* own = dynamic_cast<ZrD3D10Device*>(device);
    return own ? own->Ring(out, capacity) : 0;
}
void ZrD3D10ClearCalls(ID3D10Device* device)
{
    if (auto* own = dynamic_cast<ZrD3D10Device*>(device))
        own->ClearRing();
}
bool ZrD3D10GetDeviceInfo(ID3D10Device* device, ZrD3D10DeviceInfo* info)
{
    auto* own = dynamic_cast<ZrD3D10Device*>(device);
    if (!own || !info)
        return false;
    *info = own->Info();
    return true;
}

u32 ZrD3D10ElementBytes(u32 format) { return ZrD3D10IsBlockFormat(format) ? 0 : ZrD3D10PixelBytes(format); }

HRESULT ZrD3D10Device::CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                                ID3D10ShaderResourceView** view)
{
    if (view)
        *view = nullptr;
    if (m_hrRemoved != S_OK)
        return m_hrRemoved;
    ZrD3D10Texture* t = OwnTexture(resource);
    if (!t || !(t->Desc().BindFlags & D3D10_BIND_SHADER_RESOURCE))
    {
        ZrD3D10Log("ID3D10Device::CreateShaderResourceView: not a texture bound as a shader resource");
        return E_INVALIDARG;
    }
    const D3D10_TEXTURE2D_DESC& td = t->Desc();
    const bool cube = (td.MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE) != 0;
    const bool ms = td.SampleDesc.Count > 1;
    D3D10_SHADER_RESOURCE_VIEW_DESC d{};
    if (desc)
        d = *desc;
    else
    {
        d.Format = td.Format;
        d.ViewDimension = ms                  ? D3D10_SRV_DIMENSION_TEXTURE2DMS
                          : cube              ? D3D10_SRV_DIMENSION_TEXTURECUBE
                          : td.ArraySize > 1 ? D3D10_SRV_DIMENSION_TEXTURE2DARRAY
                                              : D3D10_SRV_DIMENSION_TEXTURE2D;
        d.Texture2DArray = {0, td.MipLevels, 0, td.ArraySize};
    }
    if (d.Format == DXGI_FORMAT_UNKNOWN)
        d.Format = td.Format;
    u32 most = 0, mips = 1, first = 0, count = 1;
    bool wrongKind = false;
    switch (d.ViewDimension)
    {
    case D3D10_SRV_DIMENSION_TEXTURE2D:
        most = d.Texture2D.MostDetailedMip, mips = d.Texture2D.MipLevels;
        wrongKind = ms || td.ArraySize != 1;
        break;
    case D3D10_SRV_DIMENSION_TEXTURE2DARRAY:
        most = d.Texture2DArray.MostDetailedMip, mips = d.Texture2DArray.MipLevels;
        first = d.Texture2DArray.FirstArraySlice, count = d.Texture2DArray.ArraySize;
        wrongKind = ms;
        break;
    case D3D10_SRV_DIMENSION_TEXTURECUBE:
        most = d.TextureCube.MostDetailedMip, mips = d.TextureCube.MipLevels, count = 6;
        wrongKind = !cube;
        break;
    case D3D10_SRV_DIMENSION_TEXTURE2DMS:
        mips = 1;
        wrongKind = !ms;
        break;
    default:
        wrongKind = true;
    }
    // All levels from the most detailed one.
    if (mips == 0xFFFFFFFFu && most < td.MipLevels)
        mips = td.MipLevels - most;
    if (wrongKind || mips == 0 || most >= td.MipLevels || mips > td.MipLevels - most ||
        !ValidView(t, d.Format, most, first, count, false) ||
        !Supports(d.Format, D3D10_FORMAT_SUPPORT_SHADER_LOAD))
    {
        ZrD3D10Log("ID3D10Device::CreateShaderResourceView: a description the texture cannot be viewed with");
        return E_INVALIDARG;
    }
    if (d.ViewDimension == D3D10_SRV_DIMENSION_TEXTURE2DARRAY)
        d.Texture2DArray.MipLevels = mips;
    else if (d.ViewDimension != D3D10_SRV_DIMENSION_TEXTURE2DMS)
        d.Texture2D.MipLevels = mips; // the cube's members lie at the same places
    if (!view)
        return S_FALSE;
    *view = new (std::nothrow) ZrD3D10ResourceView(t, d, most, first, count);
    return *view ? S_OK : E_OUTOFMEMORY;
}

HRESULT ZrD3D10Device::CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* signature,
                                         SIZE_T signatureLength, ID3D10InputLayout** layout)
{
    if (layout)
        *layout = nullptr;
    if (m_hrRemoved != S_OK)
        return m_hrRemoved;
    if (!elements || count == 0 || count > D3D10_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT || !signature ||
        signatureLength == 0)
    {
        ZrD3D10Log("ID3D10Device::CreateInputLayout: %u elements, or no signature", count);
        return E_INVALIDARG;
    }
    for (UINT i = 0; i < count; ++i)
    {
        const D3D10_INPUT_ELEMENT_DESC& e = elements[i];
        bool valid = e.SemanticName && e.SemanticName[0] && e.InputSlot < D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT &&
                     Supports(e.Format, D3D10_FORMAT_SUPPORT_IA_VERTEX_BUFFER) &&
                     (e.InputSlotClass == D3D10_INPUT_PER_INSTANCE_DATA ||
                      (e.InputSlotClass == D3D10_INPUT_PER_VERTEX_DATA && e.InstanceDataStepRate == 0));
        // A semantic and index occur once.
        for (UINT j = 0; valid && j < i; ++j)
            valid = !(elements[j].SemanticIndex == e.SemanticIndex && strcasecmp(elements[j].SemanticName, e.SemanticName) == 0);
        if (!valid)
        {
            ZrD3D10Log("ID3D10Device::CreateInputLayout: element %u is invalid", i);
            return E_INVALIDARG;
        }
    }
    // Byte code given as the signature: every input the vertex shader reads needs its element.
    ZrD3DXSM4Program program;
    if (ZrD3D10ReadShaderBlob(signature, signatureLength, program))
        for (const ZrD3DXSM4Parameter& input : program.m_kInputs)
        {
            bool found = input.m_uSystemValue != 0;
            for (UINT i = 0; i < count && !found; ++i)
                found = elements[i].SemanticIndex == input.m_uIndex &&
                        strcasecmp(elements[i].SemanticName, input.m_kSemantic.c_str()) == 0;
            if (!found)
            {
                ZrD3D10Log("ID3D10Device::CreateInputLayout: the shader reads %s%u, which no element gives",
                           input.m_kSemantic.c_str(), input.m_uIndex);
                return E_INVALIDARG;
            }
        }
    if (!layout)
        return S_FALSE;
    *layout = new (std::nothrow) ZrD3D10InputLayout(this, elements, count, signature, signatureLength);
    return *layout ? S_OK : E_OUTOFMEMORY;
}

void ZrD3D10Device::ResolveSubresource(ID3D10Resource* dest, UINT destSubresource, ID3D10Resource* source,
                                       UINT sourceSubresource, DXGI_FORMAT format)
{
    ZrD3D10Texture* d = OwnTexture(dest);
    ZrD3D10Texture* s = OwnTexture(source);
    if (m_hrRemoved != S_OK)
        return;
    if (!d || !s || s->Desc().SampleDesc.Count < 2 || d->Desc().SampleDesc.Count != 1 ||
        d->Desc().Usage != D3D10_USAGE_DEFAULT || destSubresource >= d->Levels().size() ||
        sourceSubresource >= s->Levels().size() || !Supports(format, D3D10_FORMAT_SUPPORT_MULTISAMPLE_RESOLVE) ||
        ZrD3D10PixelBytes(format) != ZrD3D10PixelBytes(s->Desc().Format) ||
        ZrD3D10PixelBytes(format) != ZrD3D10PixelBytes(d->Desc().Format))
    {
        ZrD3D10Log("ID3D10Device::ResolveSubresource: resources that cannot be resolved; nothing copied");
        return;
    }
    ZrD3D10Texture::Level& from = s->Levels()[sourceSubresource];
    ZrD3D10Texture::Level& to = d->Levels()[destSubresource];
    if (from.m_uWidth != to.m_uWidth || from.m_uHeight != to.m_uHeight || from.m_bMapped || to.m_bMapped)
    {
        ZrD3D10Log("ID3D10Device::ResolveSubresource: sizes differ or a subresource is mapped; nothing copied");
        return;
    }
    Record(ZR_D3D10_CALL_RESOLVE, format);
    SyncToMemory(s);
    SyncToMemory(d);
    // The samples lie one after another, each a whole image; byte channels are averaged, other formats take the
    // first sample.
    const size_t image = size_t(from.m_uPitch) * from.m_uRows;
    const u32 samples = s->Desc().SampleDesc.Count;
    const bool bytes = format == DXGI_FORMAT_R8G8B8A8_UNORM || format == DXGI_FORMAT_R8G8B8A8_UNORM_SRGB ||
                       format == DXGI_FORMAT_B8G8R8A8_UNORM || format == DXGI_FORMAT_B8G8R8X8_UNORM;
    for (size_t o = 0; o < image && o < to.m_kBytes.size(); ++o)
    {
        if (!bytes)
        {
            to.m_kBytes[o] = from.m_kBytes[o];
            continue;
        }
        u32 sum = 0;
        for (u32 k = 0; k < samples; ++k)
            sum += from.m_kBytes[k * image + o];
        to.m_kBytes[o] = u8((sum + samples / 2) / samples);
    }
    d->m_bMemoryNewer = true;
}
