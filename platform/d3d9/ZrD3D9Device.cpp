// ZrD3D9Device: the shared implementation of the device interface: objects, memory resources, the device state and
// rules, the recording ring, the Direct3D object with its caps profiles and checks, and the module.
#include "platform/d3d9/ZrD3D9Device.h"

#include "platform/ZrPlatform.h"
#include "platform/ZrPlatformMemory.h"
#include "platform/ZrSanitizer.h"
#include "platform/ZrPlatformWindow.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

//-----------------------------------------------------------------------------
// log, counters, hooks, module
//-----------------------------------------------------------------------------
namespace
{
std::atomic<ZrD3D9LogFunction> s_pfnLog{nullptr};
std::atomic<u32> s_auLive[ZR_D3D9_OBJECT_KIND_COUNT];
std::atomic<u32> s_uOffThreadReleases{0};
ZrD3D9Hooks s_kHooks;
std::atomic<u32> s_eDeviceKind{ZR_D3D9_DEVICE_RECORDING};
std::mutex s_kHookLock;
} // namespace

void ZrD3D9SetLogFunction(ZrD3D9LogFunction function) { s_pfnLog.store(function); }

void ZrD3D9Log(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    ZrD3D9LogFunction function = s_pfnLog.load();
    if (function) {
        function(line);
        return;
    }
    char out[520];
    int n = std::snprintf(out, sizeof(out), "%s\n", line);
    if (n > 0)
        ZrPlatformWriteStderr(out, std::min<size_t>(size_t(n), sizeof(out) - 1));
}

void ZrD3D9CountObject(EZrD3D9ObjectKind kind, int delta)
{
    if (delta > 0)
        s_auLive[kind].fetch_add(1);
    else
        s_auLive[kind].fetch_sub(1);
}
u32 ZrD3D9LiveObjects(EZrD3D9ObjectKind kind) { return kind < ZR_D3D9_OBJECT_KIND_COUNT ? s_auLive[kind].load() : 0; }
u32 ZrD3D9OffThreadReleases() { return s_uOffThreadReleases.load(); }

ZrD3D9Hooks& ZrD3D9GetHooks() { return s_kHooks; }
void ZrD3D9ResetHooks()
{
    std::lock_guard<std::mutex> lock(s_kHookLock);
    s_kHooks = ZrD3D9Hooks();
}
static std::atomic<u64> s_uDriverVideoMemory{0};

bool ZrD3D9GetAdapterVideoMemory(UINT adapter, u64* bytes)
{
    const u64 figure = s_kHooks.m_uDriverVideoMemory ? s_kHooks.m_uDriverVideoMemory : s_uDriverVideoMemory.load();
    if (adapter != 0 || !bytes || figure == 0)
        return false;
    *bytes = figure;
    return true;
}
void ZrD3D9SetDriverVideoMemory(u64 bytes) { s_uDriverVideoMemory.store(bytes); }

void ZrD3D9SetDeviceKind(EZrD3D9DeviceKind kind) { s_eDeviceKind.store(kind); }
EZrD3D9DeviceKind ZrD3D9GetDeviceKind() { return EZrD3D9DeviceKind(s_eDeviceKind.load()); }

bool ZrD3D9LoadModule(ZrD3D9Module* module)
{
    *module = ZrD3D9Module();
    if (s_kHooks.m_bModuleAbsent)
        return false;
    module->m_pfnCreate9 = &Direct3DCreate9;
    if (!s_kHooks.m_bCreate9ExAbsent)
        module->m_pfnCreate9Ex = &Direct3DCreate9Ex;
    return true;
}
void ZrD3D9FreeModule(ZrD3D9Module* module) { *module = ZrD3D9Module(); }
bool ZrD3D9LoadCompilerModule() { return !s_kHooks.m_bCompilerAbsent; }

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    return new (std::nothrow) ZrD3D9Direct3D(false);
}
HRESULT Direct3DCreate9Ex(UINT sdkVersion, IDirect3D9Ex** direct3d)
{
    if (!direct3d)
        return D3DERR_INVALIDCALL;
    *direct3d = nullptr;
    if (sdkVersion != D3D_SDK_VERSION || s_kHooks.m_bCreate9ExAbsent)
        return D3DERR_NOTAVAILABLE;
    *direct3d = new (std::nothrow) ZrD3D9Direct3D(true);
    return *direct3d ? D3D_OK : E_OUTOFMEMORY;
}

u32 ZrD3D9GetCalls(IDirect3DDevice9* device, ZrD3D9CallRecord* out, u32 capacity)
{
    ZrD3D9Device* own = dynamic_cast<ZrD3D9Device*>(device);
    return own ? own->GetCalls(out, capacity) : 0;
}
u32 ZrD3D9CountCalls(IDirect3DDevice9* device, EZrD3D9Call call)
{
    ZrD3D9Device* own = dynamic_cast<ZrD3D9Device*>(device);
    return own ? own->CountCalls(call) : 0;
}
void ZrD3D9ClearCalls(IDirect3DDevice9* device)
{
    if (ZrD3D9Device* own = dynamic_cast<ZrD3D9Device*>(device))
        own->ClearCalls();
}

//-----------------------------------------------------------------------------
// formats
//-----------------------------------------------------------------------------
bool ZrD3D9FormatBlock(D3DFORMAT format, u32* blockWidth, u32* blockHeight, u32* bytesPerBlock)
{
    u32 bytes = 0;
    u32 block = 1;
    switch (format) {
    case D3DFMT_R3G3B2: case D3DFMT_A8: case D3DFMT_P8: case D3DFMT_L8: case D3DFMT_A4L4: case D3DFMT_S8_LOCKABLE:
        bytes = 1;
        break;
    case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4: case D3DFMT_A8P8: case D3DFMT_A8L8: case D3DFMT_V8U8: case D3DFMT_L6V5U5:
    case D3DFMT_D16_LOCKABLE: case D3DFMT_D15S1: case D3DFMT_D16: case D3DFMT_L16: case D3DFMT_R16F:
    case D3DFMT_CxV8U8: case D3DFMT_INDEX16:
        bytes = 2;
        break;
    case D3DFMT_R8G8B8:
        bytes = 3;
        break;
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_A2B10G10R10: case D3DFMT_A8B8G8R8: case D3DFMT_X8B8G8R8:
    case D3DFMT_G16R16: case D3DFMT_A2R10G10B10: case D3DFMT_X8L8V8U8: case D3DFMT_Q8W8V8U8: case D3DFMT_V16U16:
    case D3DFMT_A2W10V10U10: case D3DFMT_D32: case D3DFMT_D24S8: case D3DFMT_D24X8: case D3DFMT_D24X4S4:
    case D3DFMT_D32F_LOCKABLE: case D3DFMT_D24FS8: case D3DFMT_D32_LOCKABLE: case D3DFMT_G16R16F: case D3DFMT_R32F:
    case D3DFMT_INDEX32:
        bytes = 4;
        break;
    case D3DFMT_A16B16G16R16: case D3DFMT_Q16W16V16U16: case D3DFMT_A16B16G16R16F: case D3DFMT_G32R32F:
        bytes = 8;
        break;
    case D3DFMT_A32B32G32R32F:
        bytes = 16;
        break;
    case D3DFMT_DXT1:
        bytes = 8;
        block = 4;
        break;
    case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
        bytes = 16;
        block = 4;
        break;
    default:
        return false;
    }
    *blockWidth = block;
    *blockHeight = block;
    *bytesPerBlock = bytes;
    return true;
}

u32 ZrD3D9FormatPitch(D3DFORMAT format, u32 width)
{
    u32 bw, bh, bytes;
    if (!ZrD3D9FormatBlock(format, &bw, &bh, &bytes))
        return 0;
    return (width + bw - 1) / bw * bytes;
}

u32 ZrD3D9FormatRows(D3DFORMAT format, u32 height)
{
    u32 bw, bh, bytes;
    if (!ZrD3D9FormatBlock(format, &bw, &bh, &bytes))
        return 0;
    return (height + bh - 1) / bh;
}

bool ZrD3D9IsDepthFormat(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_D16_LOCKABLE: case D3DFMT_D32: case D3DFMT_D15S1: case D3DFMT_D24S8: case D3DFMT_D24X8:
    case D3DFMT_D24X4S4: case D3DFMT_D16: case D3DFMT_D32F_LOCKABLE: case D3DFMT_D24FS8: case D3DFMT_D32_LOCKABLE:
        return true;
    default:
        return false;
    }
}

namespace
{
u32 Expand(u32 value, u32 bits) { return bits == 0 ? 0 : (value * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1); }
u32 Reduce(u32 value8, u32 bits) { return (value8 * ((1u << bits) - 1) + 127) / 255; }
} // namespace

bool ZrD3D9ReadPixel(D3DFORMAT format, const u8* p, u32* argb)
{
    u32 v = 0;
    switch (format) {
    case D3DFMT_A8R8G8B8: std::memcpy(&v, p, 4); *argb = v; return true;
    case D3DFMT_X8R8G8B8: std::memcpy(&v, p, 4); *argb = v | 0xFF000000u; return true;
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
        std::memcpy(&v, p, 4);
        *argb = (format == D3DFMT_X8B8G8R8 ? 0xFF000000u : (v & 0xFF000000u)) | ((v & 0xFF) << 16) | (v & 0xFF00) |
                ((v >> 16) & 0xFF);
        return true;
    case D3DFMT_R8G8B8: *argb = 0xFF000000u | (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0]; return true;
    default: break;
    }
    u16 w = u16(p[0] | (p[1] << 8));
    u32 a = 255, r, g, b;
    switch (format) {
    case D3DFMT_R5G6B5: r = Expand(w >> 11, 5); g = Expand((w >> 5) & 63, 6); b = Expand(w & 31, 5); break;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        r = Expand((w >> 10) & 31, 5);
        g = Expand((w >> 5) & 31, 5);
        b = Expand(w & 31, 5);
        if (format == D3DFMT_A1R5G5B5)
            a = (w & 0x8000) ? 255 : 0;
        break;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
        r = Expand((w >> 8) & 15, 4);
        g = Expand((w >> 4) & 15, 4);
        b = Expand(w & 15, 4);
        if (format == D3DFMT_A4R4G4B4)
            a = Expand(w >> 12, 4);
        break;
    default: return false;
    }
    *argb = (a << 24) | (r << 16) | (g << 8) | b;
    return true;
}

bool ZrD3D9WritePixel(D3DFORMAT format, u32 argb, u8* p)
{
    const u32 a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    u32 v;
    switch (format) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: std::memcpy(p, &argb, 4); return true;
    case D3DFMT_A8B8G8R8: case D3DFMT_X8B8G8R8: v = (a << 24) | (b << 16) | (g << 8) | r; std::memcpy(p, &v, 4); return true;
    case D3DFMT_R8G8B8: p[0] = u8(b); p[1] = u8(g); p[2] = u8(r); return true;
    case D3DFMT_R5G6B5: v = (Reduce(r, 5) << 11) | (Reduce(g, 6) << 5) | Reduce(b, 5); break;
    case D3DFMT_X1R5G5B5: v = 0x8000 | (Reduce(r, 5) << 10) | (Reduce(g, 5) << 5) | Reduce(b, 5); break;
    case D3DFMT_A1R5G5B5: v = (a >= 128 ? 0x8000 : 0) | (Reduce(r, 5) << 10) | (Reduce(g, 5) << 5) | Reduce(b, 5); break;
    case D3DFMT_A4R4G4B4: case D3DFMT_X4R4G4B4:
        v = ((format == D3DFMT_A4R4G4B4 ? Reduce(a, 4) : 15) << 12) | (Reduce(r, 4) << 8) | (Reduce(g, 4) << 4) | Reduce(b, 4);
        break;
    default: return false;
    }
    p[0] = u8(v);
    p[1] = u8(v >> 8);
    return true;
}

//-----------------------------------------------------------------------------
// objects
//-----------------------------------------------------------------------------
template <class Interface>
HRESULT ZrD3D9Object<Interface>::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    if (!Answers(riid)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    *object = static_cast<Interface*>(this);
    return S_OK;
}

template <class Interface>
u32 ZrD3D9Object<Interface>::Release()
{
    if (m_pDevice && m_eKind != ZR_D3D9_OBJECT_DIRECT3D && std::this_thread::get_id() != m_pDevice->CreatingThread()) {
        s_uOffThreadReleases.fetch_add(1);
        ZrD3D9Log("IUnknown::Release> object of kind %u released off the device's thread", u32(m_eKind));
    }
    const u32 left = --m_uRefs;
    if (left == 0)
        delete this;
    return left;
}

template class ZrD3D9Object<IDirect3D9Ex>;
template class ZrD3D9Object<IDirect3DDevice9Ex>;
// Made in the device's calls file: a build file by file needs their members here.
template class ZrD3D9Object<IDirect3DStateBlock9>;

//-----------------------------------------------------------------------------
// surfaces
//-----------------------------------------------------------------------------
// One block of settled pixels and the surfaces that read it.
struct ZrD3D9SharedBytes
{
    u64 m_uKey = 0;
    size_t m_uSize = 0;
    u32 m_uUsers = 0;
    u8* m_pBytes = nullptr;
    // The zeros that fresh surfaces read; large ones are fresh pages, which cost no memory while untouched.
    bool m_bZeros = false;
    // The mapping's length, 0 for a heap block.
    size_t m_uMapped = 0;
};

namespace
{
// Below this a heap block is cheaper than a mapping of its own.
constexpr size_t MAPPED_SURFACE_BYTES = size_t(64) << 10;

std::atomic<u64> s_uSurfaceMemory{0};
// Every shared block by its key; surfaces settle and copy on any thread.
struct ZrD3D9SharedPool
{
    std::mutex m_kLock;
    std::unordered_multimap<u64, ZrD3D9SharedBytes*> m_kBlocks;
};
// Never destroyed: a texture that another file's static object holds may go after this file's statics.
ZrD3D9SharedPool& SharedPool()
{
    static ZrD3D9SharedPool* pool = new ZrD3D9SharedPool;
    return *pool;
}

u64 MixSharedKey(u64 key, u64 word)
{
    key = (key ^ word) * 0x100000001B3ull;
    return key ^ (key >> 29);
}

// Of the size and the pixels; equal pixels of one size give one key. Four lanes, so that the multiplications of
// neighbouring words overlap.
u64 SharedBytesKey(const u8* bytes, size_t size)
{
    u64 lanes[4] = {0x9E3779B97F4A7C15ull ^ u64(size), 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                    0x27D4EB2F165667C5ull};
    size_t i = 0;
    for (; i + 32 <= size; i += 32) {
        u64 words[4];
        std::memcpy(words, bytes + i, 32);
        for (u32 k = 0; k < 4; ++k)
            lanes[k] = MixSharedKey(lanes[k], words[k]);
    }
    for (; i < size; ++i)
        lanes[0] = MixSharedKey(lanes[0], bytes[i]);
    u64 key = lanes[0];
    for (u32 k = 1; k < 4; ++k)
        key = MixSharedKey(key, lanes[k]);
    return key ^ (key >> 32);
}

// The zeros of a size have a key of their own: fresh surfaces find them without reading any pixels.
u64 SharedZerosKey(size_t size)
{
    return MixSharedKey(0x5A17E5C0DE5EED00ull, u64(size));
}

// The block of these pixels (null: zeros, under their own key) with one more user, made from adopt (taken over, may be null) when none
// exists; null when memory is refused. The caller holds the pool's lock.
ZrD3D9SharedBytes* JoinSharedBytes(u64 key, const u8* bytes, size_t size, u8* adopt)
{
    auto range = SharedPool().m_kBlocks.equal_range(key);
    for (auto it = range.first; it != range.second; ++it) {
        ZrD3D9SharedBytes* block = it->second;
        if (block->m_uSize == size && (bytes ? std::memcmp(block->m_pBytes, bytes, size) == 0 : block->m_bZeros)) {
            ++block->m_uUsers;
            return block;
        }
    }
    ZrD3D9SharedBytes* block = new (std::nothrow) ZrD3D9SharedBytes;
    if (!block)
        return nullptr;
    // The address sanitizer watches heap blocks' edges, not a mapping's.
    if (!adopt && size >= MAPPED_SURFACE_BYTES && !ZR_ASAN) {
        const size_t page = ZrPlatformGetPageSize();
        block->m_uMapped = (size + page - 1) / page * page;
        block->m_pBytes = static_cast<u8*>(ZrPlatformReserveMemory(block->m_uMapped, false));
    } else {
        block->m_pBytes = adopt ? adopt : new (std::nothrow) u8[size]();
    }
    if (!block->m_pBytes) {
        delete block;
        return nullptr;
    }
    block->m_uKey = key;
    block->m_uSize = size;
    block->m_uUsers = 1;
    block->m_bZeros = !bytes;
    SharedPool().m_kBlocks.emplace(key, block);
    if (!adopt)
        s_uSurfaceMemory.fetch_add(size);
    return block;
}

void LeaveSharedBytes(ZrD3D9SharedBytes* block)
{
    ZrD3D9SharedPool& pool = SharedPool();
    std::lock_guard<std::mutex> lock(pool.m_kLock);
    if (--block->m_uUsers)
        return;
    auto range = pool.m_kBlocks.equal_range(block->m_uKey);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == block) {
            pool.m_kBlocks.erase(it);
            break;
        }
    s_uSurfaceMemory.fetch_sub(block->m_uSize);
    if (block->m_uMapped)
        ZrPlatformReleaseMemory(block->m_pBytes, block->m_uMapped);
    else
        delete[] block->m_pBytes;
    delete block;
}
} // namespace

u64 ZrD3D9SurfaceMemory() { return s_uSurfaceMemory.load(); }

ZrD3D9SurfaceBytes::~ZrD3D9SurfaceBytes() { Free(); }

void ZrD3D9SurfaceBytes::Free()
{
    if (m_pShared)
        LeaveSharedBytes(m_pShared);
    else if (m_uMapped)
        ZrPlatformReleaseMemory(m_pBytes, m_uMapped);
    else
        delete[] m_pBytes;
    if (!m_pShared && m_pBytes)
        s_uSurfaceMemory.fetch_sub(m_uSize);
    m_pShared = nullptr;
    m_pBytes = nullptr;
    m_uSize = 0;
    m_uMapped = 0;
}

bool ZrD3D9SurfaceBytes::Allocate(size_t size, bool mapped)
{
    Free();
    if (size == 0)
        return true;
    // The address sanitizer watches heap blocks' edges, not a mapping's.
    if (mapped && size >= MAPPED_SURFACE_BYTES && !ZR_ASAN) {
        const size_t page = ZrPlatformGetPageSize();
        const size_t mapped = (size + page - 1) / page * page;
        m_pBytes = static_cast<u8*>(ZrPlatformReserveMemory(mapped, false));
        m_uMapped = m_pBytes ? mapped : 0;
    } else {
        m_pBytes = new (std::nothrow) u8[size]();
    }
    m_uSize = m_pBytes ? size : 0;
    s_uSurfaceMemory.fetch_add(m_uSize);
    return m_pBytes != nullptr;
}

bool ZrD3D9SurfaceBytes::AllocateSharedZeros(size_t size)
{
    Free();
    if (size == 0)
        return true;
    {
        std::lock_guard<std::mutex> lock(SharedPool().m_kLock);
        m_pShared = JoinSharedBytes(SharedZerosKey(size), nullptr, size, nullptr);
    }
    if (!m_pShared)
        return false;
    m_pBytes = m_pShared->m_pBytes;
    m_uSize = size;
    return true;
}

u8* ZrD3D9SurfaceBytes::Writable(bool keep)
{
    if (!m_pShared)
        return m_pBytes;
    u8* own = new (std::nothrow) u8[m_uSize];
    if (!own) {
        ZrD3D9Log("IDirect3DSurface9> no memory to write %zu shared bytes", m_uSize);
        return nullptr;
    }
    if (keep)
        std::memcpy(own, m_pBytes, m_uSize);
    LeaveSharedBytes(m_pShared);
    m_pShared = nullptr;
    m_pBytes = own;
    s_uSurfaceMemory.fetch_add(m_uSize);
    return m_pBytes;
}

void ZrD3D9SurfaceBytes::Settle()
{
    // Mapped pages stay as they are: only targets have them, and their pages cost nothing until touched.
    if (m_pShared || m_uMapped || !m_pBytes)
        return;
    const u64 key = SharedBytesKey(m_pBytes, m_uSize);
    ZrD3D9SharedBytes* block;
    {
        std::lock_guard<std::mutex> lock(SharedPool().m_kLock);
        block = JoinSharedBytes(key, m_pBytes, m_uSize, m_pBytes);
    }
    if (!block)
        return;
    if (block->m_pBytes != m_pBytes) {
        delete[] m_pBytes;
        s_uSurfaceMemory.fetch_sub(m_uSize);
    }
    m_pShared = block;
    m_pBytes = block->m_pBytes;
}

ZrD3D9Surface::ZrD3D9Surface(ZrD3D9Device* device, const D3DSURFACE_DESC& desc, IUnknown* container)
    : ZrD3D9Object(ZR_D3D9_OBJECT_SURFACE, device), m_kDesc(desc), m_pContainer(container)
{
    m_uPitch = ZrD3D9FormatPitch(desc.Format, desc.Width);
    const bool target = (desc.Usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) != 0;
    const bool dynamic = (desc.Usage & D3DUSAGE_DYNAMIC) != 0;
    // Texture levels that the program fills once and then only samples or copies: many hold pixels equal to
    // another's, and some are never written.
    m_bShares = container && !target && !dynamic;
    const size_t size = size_t(m_uPitch) * ZrD3D9FormatRows(desc.Format, desc.Height);
    // Only targets may stay untouched: other surfaces are filled soon, and a heap block spares the page faults of
    // fresh pages (dynamic textures of a season are made by the thousand).
    if (!(m_bShares ? m_kBytes.AllocateSharedZeros(size) : m_kBytes.Allocate(size, target)))
        ZrD3D9Log("IDirect3DSurface9> no memory for %u x %u pixels", desc.Width, desc.Height);
}

u8* ZrD3D9Surface::WritableBits(bool keep)
{
    if (m_bShares && m_kBytes.IsShared() && m_uWrites < 3)
        ++m_uWrites;
    return m_kBytes.Writable(keep);
}

void ZrD3D9Surface::SettleBits()
{
    if (m_bShares && m_uWrites < 3)
        m_kBytes.Settle();
}

ZrD3D9Surface::~ZrD3D9Surface()
{
    if (!m_pDevice)
        return;
    m_pDevice->ForgetGpuObjects(this);
    if (!m_bImplicit && !m_pContainer) {
        m_pDevice->ResourceDestroyed(m_kDesc.Pool, false);
        m_pDevice->ReleaseQuietly();
    }
}

u32 ZrD3D9Surface::AddRef() { return m_pContainer ? m_pContainer->AddRef() : ZrD3D9Object::AddRef(); }
u32 ZrD3D9Surface::Release()
{
    if (m_pContainer)
        return m_pContainer->Release();
    return ZrD3D9Object::Release();
}

HRESULT ZrD3D9Surface::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *device = m_pDevice;
    return D3D_OK;
}

HRESULT ZrD3D9Surface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = m_kDesc;
    return D3D_OK;
}

HRESULT ZrD3D9Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags)
{
    if (!locked || m_bLocked || m_kBytes.empty())
        return D3DERR_INVALIDCALL;
    if ((flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) && !(m_kDesc.Usage & D3DUSAGE_DYNAMIC)) {
        ZrD3D9Log("IDirect3DSurface9::LockRect> DISCARD or NOOVERWRITE on a resource that is not dynamic");
        return D3DERR_INVALIDCALL;
    }
    u32 x = 0, y = 0;
    if (rect) {
        if (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
            u32(rect->right) > m_kDesc.Width || u32(rect->bottom) > m_kDesc.Height)
            return D3DERR_INVALIDCALL;
        x = u32(rect->left);
        y = u32(rect->top);
    }
    if (m_bGpuNewer && m_pDevice)
        m_pDevice->SyncToMemory(this);
    u32 bw, bh, bytes;
    if (!ZrD3D9FormatBlock(m_kDesc.Format, &bw, &bh, &bytes))
        return D3DERR_INVALIDCALL;
    // Even a read-only lock gets pixels of its own: a program that writes through it changes no other surface.
    const bool readOnly = (flags & D3DLOCK_READONLY) != 0;
    m_bShareAgain = readOnly && m_kBytes.IsShared();
    u8* bits = readOnly ? m_kBytes.Writable() : WritableBits();
    if (!bits)
        return E_OUTOFMEMORY;
    locked->Pitch = INT(m_uPitch);
    locked->pBits = bits + size_t(y / bh) * m_uPitch + size_t(x / bw) * bytes;
    m_bLocked = true;
    m_bLockReadOnly = readOnly;
    m_bLockPart = rect != nullptr;
    if (rect)
        m_kLockPart = *rect;
    return D3D_OK;
}

HRESULT ZrD3D9Surface::UnlockRect()
{
    if (!m_bLocked)
        return D3DERR_INVALIDCALL;
    m_bLocked = false;
    if (m_bLockReadOnly) {
        if (m_bShareAgain)
            m_kBytes.Settle();
        m_bShareAgain = false;
        return D3D_OK;
    }
    SettleBits();
    // The GPU copy takes only the parts written since it was made current, while every write named its part.
    if (!m_bLockPart) {
        MarkMemoryNewer();
    } else if (!m_bMemoryNewer) {
        m_bMemoryNewer = m_bPartNewer = true;
        m_kNewerPart = m_kLockPart;
    } else if (m_bPartNewer) {
        m_kNewerPart = {std::min(m_kNewerPart.left, m_kLockPart.left), std::min(m_kNewerPart.top, m_kLockPart.top),
                        std::max(m_kNewerPart.right, m_kLockPart.right),
                        std::max(m_kNewerPart.bottom, m_kLockPart.bottom)};
    }
    return D3D_OK;
}

ZrD3D9Surface* ZrD3D9SurfaceOf(IDirect3DSurface9* surface) { return dynamic_cast<ZrD3D9Surface*>(surface); }

//-----------------------------------------------------------------------------
// textures
//-----------------------------------------------------------------------------
ZrD3D9Texture::ZrD3D9Texture(ZrD3D9Device* device, D3DRESOURCETYPE type, u32 width, u32 height, u32 levels,
                             DWORD usage, D3DFORMAT format, D3DPOOL pool)
    : ZrD3D9Object(ZR_D3D9_OBJECT_TEXTURE, device), m_eType(type), m_uLevels(levels),
      m_uFaces(type == D3DRTYPE_CUBETEXTURE ? 6 : 1), m_uUsage(usage), m_eFormat(format), m_ePool(pool)
{
    for (u32 face = 0; face < m_uFaces; ++face) {
        u32 w = width, h = height;
        for (u32 level = 0; level < m_uLevels; ++level) {
            D3DSURFACE_DESC desc{format, D3DRTYPE_SURFACE, usage, pool, D3DMULTISAMPLE_NONE, 0, w, h};
            ZrD3D9Surface* surface = new ZrD3D9Surface(device, desc, this);
            surface->m_uLevel = level;
            surface->m_uFace = face;
            m_kSurfaces.push_back(surface);
            w = std::max(1u, w / 2);
            h = std::max(1u, h / 2);
        }
    }
    device->AddRef();
}

ZrD3D9Texture::~ZrD3D9Texture()
{
    m_pDevice->ForgetGpuObjects(this);
    for (ZrD3D9Surface* surface : m_kSurfaces)
        delete surface;
    m_pDevice->ResourceDestroyed(m_ePool, false);
    m_pDevice->ReleaseQuietly();
}

bool ZrD3D9Texture::Answers(REFIID riid) const
{
    return riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DBaseTexture9 ||
           (m_eType == D3DRTYPE_TEXTURE && riid == IID_IDirect3DTexture9) ||
           (m_eType == D3DRTYPE_CUBETEXTURE && riid == IID_IDirect3DCubeTexture9);
}

HRESULT ZrD3D9Texture::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!Answers(riid))
        return E_NOINTERFACE;
    AddRef();
    *object = m_eType == D3DRTYPE_TEXTURE ? static_cast<void*>(static_cast<IDirect3DTexture9*>(&m_k2D))
                                          : static_cast<void*>(static_cast<IDirect3DCubeTexture9*>(this));
    return S_OK;
}

HRESULT ZrD3D9Texture::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *device = m_pDevice;
    return D3D_OK;
}

HRESULT ZrD3D9Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc)
{
    ZrD3D9Surface* surface = Level(0, level);
    return surface ? surface->GetDesc(desc) : D3DERR_INVALIDCALL;
}

HRESULT ZrD3D9Texture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface)
{
    ZrD3D9Surface* own = Level(face, level);
    if (!own || !surface)
        return D3DERR_INVALIDCALL;
    AddRef();
    *surface = own;
    return D3D_OK;
}

HRESULT ZrD3D9Texture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                                DWORD flags)
{
    ZrD3D9Surface* own = Level(face, level);
    return own ? own->LockRect(locked, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT ZrD3D9Texture::UnlockRect(D3DCUBEMAP_FACES face, UINT level)
{
    ZrD3D9Surface* own = Level(face, level);
    return own ? own->UnlockRect() : D3DERR_INVALIDCALL;
}

bool ZrD3D9Texture::IsMemoryNewer() const
{
    for (ZrD3D9Surface* surface : m_kSurfaces)
        if (surface->m_bMemoryNewer)
            return true;
    return false;
}

ZrD3D9Texture* ZrD3D9TextureOf(IDirect3DBaseTexture9* texture)
{
    if (!texture)
        return nullptr;
    if (ZrD3D9Texture::Face2D* face = dynamic_cast<ZrD3D9Texture::Face2D*>(texture))
        return face->m_pOwner;
    return dynamic_cast<ZrD3D9Texture*>(texture);
}

//-----------------------------------------------------------------------------
// buffers, declarations, shaders, state blocks
//-----------------------------------------------------------------------------
ZrD3D9Buffer::ZrD3D9Buffer(ZrD3D9Device* device, bool index, u32 size, DWORD usage, D3DFORMAT format, DWORD fvf,
                           D3DPOOL pool)
    : ZrD3D9Object(index ? ZR_D3D9_OBJECT_INDEX_BUFFER : ZR_D3D9_OBJECT_VERTEX_BUFFER, device), m_bIndex(index),
      m_kBytes(size, 0), m_uUsage(usage), m_eFormat(format), m_uFVF(fvf), m_ePool(pool)
{
    device->AddRef();
}

ZrD3D9Buffer::~ZrD3D9Buffer()
{
    m_pDevice->ForgetGpuObjects(this);
    m_pDevice->ResourceDestroyed(m_ePool, false);
    m_pDevice->ReleaseQuietly();
}

HRESULT ZrD3D9Buffer::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (!Answers(riid))
        return E_NOINTERFACE;
    AddRef();
    *object = m_bIndex ? static_cast<void*>(static_cast<IDirect3DIndexBuffer9*>(&m_kIndex))
                       : static_cast<void*>(static_cast<IDirect3DVertexBuffer9*>(this));
    return S_OK;
}

HRESULT ZrD3D9Buffer::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    m_pDevice->AddRef();
    *device = m_pDevice;
    return D3D_OK;
}

HRESULT ZrD3D9Buffer::Lock(UINT offset, UINT size, void** data, DWORD flags)
{
    if (!data || m_bLocked)
        return D3DERR_INVALIDCALL;
    *data = nullptr;
    if ((flags & (D3DLOCK_DISCARD | D3DLOCK_NOOVERWRITE)) && !(m_uUsage & D3DUSAGE_DYNAMIC)) {
        ZrD3D9Log("IDirect3D%sBuffer9::Lock> DISCARD or NOOVERWRITE on a buffer that is not dynamic",
                  m_bIndex ? "Index" : "Vertex");
        return D3DERR_INVALIDCALL;
    }
    if (offset > m_kBytes.size() || (size != 0 && size > m_kBytes.size() - offset))
        return D3DERR_INVALIDCALL;
    m_pDevice->Record(ZR_D3D9_CALL_LOCK_BUFFER, flags, m_bIndex ? 2 : 1, offset, size);
    *data = m_kBytes.data() + offset;
    m_bLocked = true;
    if (!(flags & D3DLOCK_READONLY))
        m_bMemoryNewer = true;
    return D3D_OK;
}

HRESULT ZrD3D9Buffer::Unlock()
{
    if (!m_bLocked)
        return D3DERR_INVALIDCALL;
    m_bLocked = false;
    return D3D_OK;
}

HRESULT ZrD3D9Buffer::GetDesc(D3DVERTEXBUFFER_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = {m_bIndex ? m_eFormat : D3DFMT_VERTEXDATA, GetType(), m_uUsage, m_ePool, Size(), m_uFVF};
    return D3D_OK;
}

HRESULT ZrD3D9Buffer::IndexFace::GetDesc(D3DINDEXBUFFER_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = {m_pOwner->m_eFormat, D3DRTYPE_INDEXBUFFER, m_pOwner->m_uUsage, m_pOwner->m_ePool, m_pOwner->Size()};
    return D3D_OK;
}

ZrD3D9Buffer* ZrD3D9BufferOf(IDirect3DVertexBuffer9* buffer) { return dynamic_cast<ZrD3D9Buffer*>(buffer); }
ZrD3D9Buffer* ZrD3D9BufferOf(IDirect3DIndexBuffer9* buffer)
{
    ZrD3D9Buffer::IndexFace* face = dynamic_cast<ZrD3D9Buffer::IndexFace*>(buffer);
    return face ? face->m_pOwner : nullptr;
}

namespace
{
u32 NextDeclarationSerial()
{
    static std::atomic<u32> next{1};
    return next++;
}
} // namespace

ZrD3D9Declaration::ZrD3D9Declaration(ZrD3D9Device* device, const D3DVERTEXELEMENT9* elements, u32 count)
    : ZrD3D9Object(ZR_D3D9_OBJECT_DECLARATION, device), m_kElements(elements, elements + count),
      m_uSerial(NextDeclarationSerial())
{
    device->AddRef();
}

ZrD3D9Declaration::~ZrD3D9Declaration()
{
    m_pDevice->ForgetGpuObjects(this);
    m_pDevice->ReleaseQuietly();
}

HRESULT ZrD3D9Declaration::GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count)
{
    if (!count)
        return D3DERR_INVALIDCALL;
    const u32 n = u32(m_kElements.size()) + 1;
    if (elements) {
        std::copy(m_kElements.begin(), m_kElements.end(), elements);
        elements[n - 1] = D3DDECL_END();
    }
    *count = n;
    return D3D_OK;
}

template <class Interface>
ZrD3D9Shader<Interface>::ZrD3D9Shader(ZrD3D9Device* device, const DWORD* function, u32 length)
    : ZrD3D9Object<Interface>(ZR_D3D9_OBJECT_SHADER, device)
{
    m_kCode.assign(function, function + length);
}

template <class Interface>
ZrD3D9Shader<Interface>::~ZrD3D9Shader()
{
    if (this->m_pDevice)
        this->m_pDevice->ForgetGpuObjects(static_cast<ZrD3D9ShaderBase*>(this));
}

template <class Interface>
HRESULT ZrD3D9Shader<Interface>::GetFunction(void* data, UINT* size)
{
    if (!size)
        return D3DERR_INVALIDCALL;
    if (data)
        std::memcpy(data, m_kCode.data(), m_kCode.size() * 4);
    *size = UINT(m_kCode.size() * 4);
    return D3D_OK;
}


//-----------------------------------------------------------------------------
// caps
//-----------------------------------------------------------------------------
void ZrD3D9FillCaps(u32 profile, D3DDEVTYPE type, u32 adapter, D3DCAPS9* caps)
{
    D3DCAPS9 c{};
    c.DeviceType = type;
    c.AdapterOrdinal = adapter;
    c.Caps2 = D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_FULLSCREENGAMMA;
    c.PresentationIntervals = D3DPRESENT_INTERVAL_IMMEDIATE | D3DPRESENT_INTERVAL_ONE;
    c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE;
    c.PrimitiveMiscCaps = D3DPMISCCAPS_CULLNONE | D3DPMISCCAPS_CULLCW | D3DPMISCCAPS_CULLCCW |
                          D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS | D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING;
    c.RasterCaps = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG | D3DPRASTERCAPS_FOGVERTEX;
    c.TextureCaps = D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_PROJECTED | D3DPTEXTURECAPS_CUBEMAP |
                    D3DPTEXTURECAPS_VOLUMEMAP | D3DPTEXTURECAPS_MIPMAP | D3DPTEXTURECAPS_MIPCUBEMAP;
    c.TextureFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MINFANISOTROPIC |
                          D3DPTFILTERCAPS_MIPFPOINT | D3DPTFILTERCAPS_MIPFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                          D3DPTFILTERCAPS_MAGFLINEAR | D3DPTFILTERCAPS_MAGFANISOTROPIC;
    c.CubeTextureFilterCaps = c.TextureFilterCaps;
    c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                           D3DPTADDRESSCAPS_BORDER;
    c.MaxTextureWidth = c.MaxTextureHeight = 8192;
    c.MaxTextureAspectRatio = ZrD3D9GetHooks().m_uMaxTextureAspectRatio;
    c.MaxVolumeExtent = 2048;
    c.MaxAnisotropy = 16;
    c.MaxTextureBlendStages = 8;
    c.MaxSimultaneousTextures = 8;
    c.MaxActiveLights = 8;
    c.MaxUserClipPlanes = 6;
    c.MaxVertexBlendMatrices = 4;
    c.MaxVertexBlendMatrixIndex = 255;
    c.MaxPointSize = 64.0f;
    c.MaxPrimitiveCount = 0xFFFFF;
    c.MaxVertexIndex = 0xFFFFFF;
    c.MaxStreams = 16;
    c.MaxStreamStride = 255;
    c.VertexShaderVersion = D3DVS_VERSION(3, 0);
    c.MaxVertexShaderConst = 256;
    c.PixelShaderVersion = D3DPS_VERSION(3, 0);
    c.PixelShader1xMaxValue = 65504.0f;
    c.NumberOfAdaptersInGroup = 1;
    c.NumSimultaneousRTs = 4;
    c.StretchRectFilterCaps = D3DPTFILTERCAPS_MINFPOINT | D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFPOINT |
                              D3DPTFILTERCAPS_MAGFLINEAR;
    c.MaxVShaderInstructionsExecuted = 65535;
    c.MaxPShaderInstructionsExecuted = 65535;
    c.MaxVertexShader30InstructionSlots = 32768;
    c.MaxPixelShader30InstructionSlots = 32768;
    switch (profile) {
    case ZR_D3D9_CAPS_PS14:
        c.VertexShaderVersion = D3DVS_VERSION(1, 1);
        c.PixelShaderVersion = D3DPS_VERSION(1, 4);
        c.NumSimultaneousRTs = 1;
        break;
    case ZR_D3D9_CAPS_ONE_STAGE:
        c.MaxTextureBlendStages = 1;
        c.MaxSimultaneousTextures = 1;
        break;
    case ZR_D3D9_CAPS_POW2_ONLY:
        c.TextureCaps |= D3DPTEXTURECAPS_POW2;
        break;
    case ZR_D3D9_CAPS_NO_HWVP:
        c.DevCaps &= ~(D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_PUREDEVICE);
        break;
    case ZR_D3D9_CAPS_PLAIN_FILTERS:
        c.TextureCaps &= ~D3DPTEXTURECAPS_PROJECTED;
        c.TextureFilterCaps &= ~(D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC);
        c.CubeTextureFilterCaps = c.TextureFilterCaps;
        break;
    default:
        break;
    }
    *caps = c;
}

bool ZrD3D9SamplerSlot(DWORD sampler, u32* slot)
{
    if (sampler < 16) {
        *slot = sampler;
        return true;
    }
    if (sampler >= D3DVERTEXTEXTURESAMPLER0 && sampler <= D3DVERTEXTEXTURESAMPLER3) {
        *slot = 16 + (sampler - D3DVERTEXTEXTURESAMPLER0);
        return true;
    }
    return false;
}

//-----------------------------------------------------------------------------
// the Direct3D object
//-----------------------------------------------------------------------------
namespace
{
struct ModeRow
{
    u32 m_uWidth, m_uHeight;
};
constexpr ModeRow MODES[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1920, 1080}};
constexpr u32 RATES[] = {60, 75};

bool IsDisplayFormat(D3DFORMAT format)
{
    return format == D3DFMT_X8R8G8B8 || format == D3DFMT_R5G6B5 || format == D3DFMT_X1R5G5B5;
}
bool IsBackBufferFormat(D3DFORMAT format)
{
    return IsDisplayFormat(format) || format == D3DFMT_A8R8G8B8 || format == D3DFMT_A1R5G5B5;
}

// What the recording device accepts, by use.
bool RecordingSupports(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE type)
{
    if (usage & D3DUSAGE_DEPTHSTENCIL)
        return ZrD3D9IsDepthFormat(format) && format != D3DFMT_D32_LOCKABLE && type == D3DRTYPE_SURFACE;
    if (ZrD3D9IsDepthFormat(format))
        return type == D3DRTYPE_TEXTURE && (format == D3DFMT_D24S8 || format == D3DFMT_D16);
    u32 bw, bh, bytes;
    if (!ZrD3D9FormatBlock(format, &bw, &bh, &bytes) || format == D3DFMT_INDEX16 || format == D3DFMT_INDEX32)
        return false;
    if (usage & D3DUSAGE_RENDERTARGET) {
        switch (format) {
        case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5:
        case D3DFMT_A4R4G4B4: case D3DFMT_A2R10G10B10: case D3DFMT_A2B10G10R10: case D3DFMT_G16R16:
        case D3DFMT_A16B16G16R16: case D3DFMT_R16F: case D3DFMT_G16R16F: case D3DFMT_A16B16G16R16F: case D3DFMT_R32F:
        case D3DFMT_G32R32F: case D3DFMT_A32B32G32R32F: case D3DFMT_A8B8G8R8: case D3DFMT_X8B8G8R8:
            return true;
        default:
            return false;
        }
    }
    return format != D3DFMT_P8 && format != D3DFMT_A8P8;
}
} // namespace

ZrD3D9Direct3D::ZrD3D9Direct3D(bool ex)
    : ZrD3D9Object(ZR_D3D9_OBJECT_DIRECT3D, nullptr), m_bEx(ex), m_eKind(ZrD3D9GetDeviceKind())
{
    if (m_eKind != ZR_D3D9_DEVICE_GL)
        return;
    // The display's own modes, then the window sizes a desktop of any of them can hold, each size and rate once.
    ZrPlatformDisplayMode listed[256];
    const u32 count = ZrPlatformGetDisplayModes(listed, u32(std::size(listed)));
    ZrPlatformDisplayMode desktop{};
    const bool known = !s_kHooks.m_bGLDesktopFromHooks && ZrPlatformGetDesktopMode(&desktop);
    m_kDesktop = known ? D3DDISPLAYMODE{desktop.m_uWidth, desktop.m_uHeight,
                                        desktop.m_uRefreshRate ? desktop.m_uRefreshRate : 60, D3DFMT_X8R8G8B8}
                       : D3DDISPLAYMODE{s_kHooks.m_uDesktopWidth, s_kHooks.m_uDesktopHeight, 60, D3DFMT_X8R8G8B8};
    auto add = [this](u32 width, u32 height, u32 rate) {
        for (const D3DDISPLAYMODE& mode : m_kModes)
            if (mode.Width == width && mode.Height == height && mode.RefreshRate == rate)
                return;
        m_kModes.push_back({width, height, rate, D3DFMT_X8R8G8B8});
    };
    for (u32 i = 0; i < count; ++i)
        add(listed[i].m_uWidth, listed[i].m_uHeight, listed[i].m_uRefreshRate ? listed[i].m_uRefreshRate : 60);
    static constexpr ModeRow WINDOWED[] = {{800, 600},  {1024, 768}, {1280, 720},  {1280, 800},  {1280, 1024},
                                           {1366, 768}, {1440, 900}, {1600, 900},  {1680, 1050}, {1920, 1080}};
    for (const ModeRow& row : WINDOWED)
        add(row.m_uWidth, row.m_uHeight, 60);
}

HRESULT ZrD3D9Direct3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier)
{
    if (adapter != 0 || !identifier)
        return D3DERR_INVALIDCALL;
    *identifier = D3DADAPTER_IDENTIFIER9{};
    const bool gl = m_eKind == ZR_D3D9_DEVICE_GL;
    std::snprintf(identifier->Driver, sizeof(identifier->Driver), "%s", gl ? "btv-gl33" : "btv-recording");
    std::snprintf(identifier->Description, sizeof(identifier->Description), "%s",
                  gl ? "OpenGL 3.3 core device" : "Recording device");
    std::snprintf(identifier->DeviceName, sizeof(identifier->DeviceName), "%s", "\\\\.\\DISPLAY1");
    identifier->VendorId = 0xB7B;
    return D3D_OK;
}

UINT ZrD3D9Direct3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    if (adapter != 0 || !IsDisplayFormat(format))
        return 0;
    if (m_eKind == ZR_D3D9_DEVICE_GL)
        return UINT(m_kModes.size());
    return UINT(std::size(MODES) * std::size(RATES));
}

HRESULT ZrD3D9Direct3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode)
{
    if (!displayMode || mode >= GetAdapterModeCount(adapter, format))
        return D3DERR_INVALIDCALL;
    if (m_eKind == ZR_D3D9_DEVICE_GL) {
        *displayMode = m_kModes[mode];
        displayMode->Format = format;
        return D3D_OK;
    }
    const ModeRow& row = MODES[mode / std::size(RATES)];
    *displayMode = {row.m_uWidth, row.m_uHeight, RATES[mode % std::size(RATES)], format};
    return D3D_OK;
}

HRESULT ZrD3D9Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode)
{
    if (adapter != 0 || !displayMode)
        return D3DERR_INVALIDCALL;
    *displayMode = m_eKind == ZR_D3D9_DEVICE_GL
                       ? m_kDesktop
                       : D3DDISPLAYMODE{s_kHooks.m_uDesktopWidth, s_kHooks.m_uDesktopHeight, 60, D3DFMT_X8R8G8B8};
    return D3D_OK;
}

HRESULT ZrD3D9Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                        D3DFORMAT backBufferFormat, BOOL)
{
    if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF))
        return D3DERR_INVALIDCALL;
    return IsDisplayFormat(adapterFormat) && IsBackBufferFormat(backBufferFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT ZrD3D9Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                                          D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat)
{
    if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) || !IsDisplayFormat(adapterFormat))
        return D3DERR_INVALIDCALL;
    const bool ok = m_eKind == ZR_D3D9_DEVICE_GL ? ZrD3D9GLSupportsFormat(checkFormat, usage, resourceType)
                                                 : RecordingSupports(checkFormat, usage, resourceType);
    return ok ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT ZrD3D9Direct3D::CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL,
                                                   D3DMULTISAMPLE_TYPE multisample, DWORD* qualityLevels)
{
    if (qualityLevels)
        *qualityLevels = 0;
    if (adapter != 0 || (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF) || u32(multisample) > 16)
        return D3DERR_INVALIDCALL;
    u32 bw, bh, bytes;
    if (!ZrD3D9FormatBlock(surfaceFormat, &bw, &bh, &bytes))
        return D3DERR_NOTAVAILABLE;
    if (multisample == D3DMULTISAMPLE_NONE) {
        if (qualityLevels)
            *qualityLevels = 1;
        return D3D_OK;
    }
    if (u32(multisample) > s_kHooks.m_uMaxMultisample)
        return D3DERR_NOTAVAILABLE;
    // The OpenGL device renders one sample per pixel; the recording device offers every type with two levels.
    if (m_eKind == ZR_D3D9_DEVICE_GL)
        return D3DERR_NOTAVAILABLE;
    if (qualityLevels)
        *qualityLevels = multisample == D3DMULTISAMPLE_NONMASKABLE ? 4 : 2;
    return D3D_OK;
}

HRESULT ZrD3D9Direct3D::CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                               D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat)
{
    if (FAILED(CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE,
                                 renderTargetFormat)))
        return D3DERR_NOTAVAILABLE;
    return CheckDeviceFormat(adapter, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE,
                             depthStencilFormat);
}

HRESULT ZrD3D9Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps)
{
    if (adapter != 0 || !caps)
        return D3DERR_INVALIDCALL;
    // No reference rasteriser is installed next to the OpenGL device.
    if (type == D3DDEVTYPE_REF && (m_eKind == ZR_D3D9_DEVICE_GL || s_kHooks.m_bNoReferenceDevice))
        return D3DERR_NOTAVAILABLE;
    if (type != D3DDEVTYPE_HAL && type != D3DDEVTYPE_REF)
        return D3DERR_INVALIDCALL;
    ZrD3D9FillCaps(s_kHooks.m_eCapsProfile, type, adapter, caps);
    return D3D_OK;
}

HRESULT ZrD3D9Direct3D::Make(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                             D3DPRESENT_PARAMETERS* parameters, ZrD3D9Device** device)
{
    *device = nullptr;
    if (!parameters)
        return D3DERR_INVALIDCALL;
    D3DCAPS9 caps;
    HRESULT hr = GetDeviceCaps(adapter, type, &caps);
    if (FAILED(hr))
        return hr;
    if (s_kHooks.m_uFailCreateDevice > 0) {
        --s_kHooks.m_uFailCreateDevice;
        return D3DERR_NOTAVAILABLE;
    }
    const DWORD vp = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                      D3DCREATE_MIXED_VERTEXPROCESSING);
    if (vp != D3DCREATE_SOFTWARE_VERTEXPROCESSING && vp != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
        vp != D3DCREATE_MIXED_VERTEXPROCESSING)
        return D3DERR_INVALIDCALL;
    if (vp != D3DCREATE_SOFTWARE_VERTEXPROCESSING && !(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT))
        return D3DERR_INVALIDCALL;
    if ((behaviorFlags & D3DCREATE_PUREDEVICE) &&
        (!(caps.DevCaps & D3DDEVCAPS_PUREDEVICE) || vp != D3DCREATE_HARDWARE_VERTEXPROCESSING))
        return D3DERR_INVALIDCALL;
    if (parameters->BackBufferCount > s_kHooks.m_uMaxBackBuffers) {
        parameters->BackBufferCount = s_kHooks.m_uMaxBackBuffers;
        return D3DERR_INVALIDCALL;
    }
    D3DDEVICE_CREATION_PARAMETERS creation{adapter, type, focusWindow, behaviorFlags};
    ZrD3D9Device* made = nullptr;
    if (m_eKind == ZR_D3D9_DEVICE_GL) {
        // A device that draws nothing in a window a person looks at is no substitute: the caller says why.
        made = ZrD3D9CreateGLDevice(this, creation, m_bEx);
        if (!made) {
            ZrD3D9Log("IDirect3D9::CreateDevice> no OpenGL 3.3 device on this window");
            return D3DERR_NOTAVAILABLE;
        }
    }
    if (!made)
        made = ZrD3D9CreateRecordingDevice(this, creation, m_bEx);
    if (!made)
        return E_OUTOFMEMORY;
    hr = made->Initialize(parameters);
    if (FAILED(hr)) {
        made->Release();
        return hr;
    }
    *device = made;
    return D3D_OK;
}

HRESULT ZrD3D9Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                     D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    ZrD3D9Device* made = nullptr;
    const HRESULT hr = Make(adapter, type, focusWindow, behaviorFlags, parameters, &made);
    *device = made;
    return hr;
}

HRESULT ZrD3D9Direct3D::CreateDeviceEx(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                                       D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* fullscreenMode,
                                       IDirect3DDevice9Ex** device)
{
    if (!device || !m_bEx)
        return D3DERR_INVALIDCALL;
    if (parameters && !parameters->Windowed && !fullscreenMode)
        return D3DERR_INVALIDCALL;
    ZrD3D9Device* made = nullptr;
    const HRESULT hr = Make(adapter, type, focusWindow, behaviorFlags, parameters, &made);
    *device = made;
    return hr;
}

// The device's calls file creates both kinds of shader.
template class ZrD3D9Shader<IDirect3DVertexShader9>;
template class ZrD3D9Shader<IDirect3DPixelShader9>;
