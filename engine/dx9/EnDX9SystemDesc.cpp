// EnDX9SystemDesc: building the description from the Direct3D interface, and its look-ups (closest refresh rate,
// frame-buffer format by depth, depth/stencil choice, multisample quality levels).
#include "engine/dx9/EnDX9SystemDesc.h"

#include "engine/dx9/EnDX9Renderer.h"

#include <cstdlib>

namespace
{
struct Candidate
{
    D3DFORMAT m_eFormat;
    u32 m_uDepth, m_uStencil;
};
const Candidate CANDIDATES[EnDX9DisplayFormatDesc::DEPTH_ROWS] = {
    {D3DFMT_D16_LOCKABLE, 16, 0}, {D3DFMT_D32, 32, 0},  {D3DFMT_D15S1, 15, 1},
    {D3DFMT_D24S8, 24, 8},        {D3DFMT_D24X8, 24, 0}, {D3DFMT_D24X4S4, 24, 4},
    {D3DFMT_D32F_LOCKABLE, 0, 0}, {D3DFMT_D24FS8, 0, 0}, {D3DFMT_D16, 16, 0},
};

u32 BitsOf(D3DFORMAT format)
{
    const i32 bits = EnDX9GetBitsPerPixel(format);
    return bits > 0 ? u32(bits) : 0;
}

EnDX9DisplayFormatDesc* BuildDisplayFormat(IDirect3D9* d3d, u32 a, D3DDEVTYPE t, D3DFORMAT f, bool fs, bool wn)
{
    EnDX9DisplayFormatDesc* desc = new EnDX9DisplayFormatDesc();
    desc->m_eFormat = f;
    desc->m_bWindowed = wn;
    desc->m_bFullScreen = fs;
    for (u32 v = 1; v <= 17; ++v) {
        const D3DFORMAT rt = EnDX9Renderer::GetD3DFormat(EnDX9Renderer::FrameBufferFormat(v));
        if (FAILED(d3d->CheckDeviceFormat(a, t, f, D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, rt)))
            continue;
        u32 windowedMask = 0, fullMask = 0;
        for (u32 type = 1; type <= 16; ++type) {
            if (wn && SUCCEEDED(d3d->CheckDeviceMultiSampleType(a, t, f, 1, D3DMULTISAMPLE_TYPE(type), nullptr)))
                windowedMask |= 1u << (type - 1);
            if (fs && SUCCEEDED(d3d->CheckDeviceMultiSampleType(a, t, f, 0, D3DMULTISAMPLE_TYPE(type), nullptr)))
                fullMask |= 1u << (type - 1);
        }
        EnDX9DisplayFormatDesc::Table table;
        bool any = false;
        for (u32 r = 0; r < EnDX9DisplayFormatDesc::DEPTH_ROWS; ++r) {
            const D3DFORMAT z = CANDIDATES[r].m_eFormat;
            if (FAILED(d3d->CheckDeviceFormat(a, t, f, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, z)) ||
                FAILED(d3d->CheckDepthStencilMatch(a, t, f, rt, z)))
                continue;
            any = true;
            u8* windowed = table.m_auBytes + r * EnDX9DisplayFormatDesc::TYPES;
            u8* full = windowed + EnDX9DisplayFormatDesc::HALF;
            windowed[0] = wn ? 1 : 0;
            full[0] = fs ? 1 : 0;
            for (u32 type = 1; type <= 16; ++type) {
                DWORD levels = 0;
                if ((windowedMask & (1u << (type - 1))) &&
                    SUCCEEDED(d3d->CheckDeviceMultiSampleType(a, t, z, 1, D3DMULTISAMPLE_TYPE(type), &levels)))
                    windowed[type] = u8(levels);
                levels = 0;
                if ((fullMask & (1u << (type - 1))) &&
                    SUCCEEDED(d3d->CheckDeviceMultiSampleType(a, t, z, 0, D3DMULTISAMPLE_TYPE(type), &levels)))
                    full[type] = u8(levels);
            }
        }
        if (any)
            desc->m_kTables[u32(rt)] = table;
    }
    return desc;
}

EnDX9DeviceDesc* BuildDevice(IDirect3D9* d3d, u32 a, D3DDEVTYPE t, D3DFORMAT desktop,
                             const std::vector<D3DFORMAT>& formats)
{
    EnDX9DeviceDesc* device = new EnDX9DeviceDesc();
    device->m_eType = t;
    if (FAILED(d3d->GetDeviceCaps(a, t, &device->m_kCaps))) {
        device->m_kCaps.DeviceType = D3DDEVTYPE(0);
        return device;
    }
    for (D3DFORMAT f : formats) {
        if (f == D3DFMT_UNKNOWN)
            continue;
        const u32 count = d3d->GetAdapterModeCount(a, f);
        for (u32 k = 0; k < count; ++k) {
            D3DDISPLAYMODE mode;
            if (FAILED(d3d->EnumAdapterModes(a, f, k, &mode)))
                continue;
            const bool windowed = SUCCEEDED(d3d->CheckDeviceType(a, t, desktop, mode.Format, 1));
            if (device->FindDisplayFormat(mode.Format))
                continue;
            device->m_kDisplayFormats.push_back(BuildDisplayFormat(d3d, a, t, mode.Format, true, windowed));
        }
    }
    for (const EnDX9DisplayFormatDesc* desc : device->m_kDisplayFormats)
        if (desc->m_eFormat == desktop && desc->m_bWindowed)
            device->m_bRendersWindowed = true;
    return device;
}
} // namespace

i32 EnDX9GetDepthStencilRow(D3DFORMAT format)
{
    for (u32 r = 0; r < EnDX9DisplayFormatDesc::DEPTH_ROWS; ++r)
        if (CANDIDATES[r].m_eFormat == format)
            return i32(r);
    return -1;
}

void EnDX9GetDepthStencilBits(D3DFORMAT format, u32& depthBits, u32& stencilBits)
{
    const i32 row = EnDX9GetDepthStencilRow(format);
    depthBits = row < 0 ? 0 : CANDIDATES[row].m_uDepth;
    stencilBits = row < 0 ? 0 : CANDIDATES[row].m_uStencil;
}

D3DFORMAT EnDX9GetDepthStencilCandidate(u32 row)
{
    return row < EnDX9DisplayFormatDesc::DEPTH_ROWS ? CANDIDATES[row].m_eFormat : D3DFMT_UNKNOWN;
}

u32 EnDX9ModeDesc::GetClosestRefreshRate(u32 requested) const
{
    if (requested == 0 || m_kRefreshRates.empty())
        return 0;
    u32 best = m_kRefreshRates[0];
    for (u32 rate : m_kRefreshRates)
        if (std::llabs(i64(rate) - i64(requested)) < std::llabs(i64(best) - i64(requested)))
            best = rate;
    return best;
}

const EnDX9DisplayFormatDesc::Table* EnDX9DisplayFormatDesc::FindTable(D3DFORMAT renderTarget) const
{
    auto it = m_kTables.find(u32(renderTarget));
    return it == m_kTables.end() ? nullptr : &it->second;
}

u32 EnDX9DisplayFormatDesc::GetQualityLevels(u32 type, bool windowed, D3DFORMAT renderTarget,
                                             D3DFORMAT depthStencil) const
{
    const Table* table = FindTable(renderTarget);
    const i32 row = EnDX9GetDepthStencilRow(depthStencil);
    if (type == 0 || type >= TYPES || !table || row < 0)
        return 0;
    return table->m_auBytes[(windowed ? 0 : HALF) + u32(row) * TYPES + type];
}

bool EnDX9DisplayFormatDesc::IsMultisampleSupported(bool windowed, u32 type, D3DFORMAT renderTarget,
                                                    D3DFORMAT depthStencil) const
{
    const Table* table = FindTable(renderTarget);
    if (!table)
        return false;
    if (type == 0)
        return true;
    const i32 row = EnDX9GetDepthStencilRow(depthStencil);
    if (row < 0 || type >= TYPES)
        return false;
    return table->m_auBytes[(windowed ? 0 : HALF) + u32(row) * TYPES + type] != 0;
}

D3DFORMAT EnDX9DisplayFormatDesc::ChooseDepthStencilFormat(D3DFORMAT renderTarget, u32 depthBits,
                                                           u32 stencilBits) const
{
    const Table* table = FindTable(renderTarget);
    if (!table)
        return D3DFMT_UNKNOWN;
    i64 bestDepth = 2147483647, bestStencil = 2147483647;
    D3DFORMAT result = D3DFMT_UNKNOWN;
    for (u32 r = 0; r < DEPTH_ROWS; ++r) {
        if (table->m_auBytes[HALF + r * TYPES] == 0)
            continue;
        const i64 d = CANDIDATES[r].m_uDepth, s = CANDIDATES[r].m_uStencil;
        if (std::llabs(bestDepth - i64(depthBits)) >= std::llabs(d - i64(depthBits)) &&
            std::llabs(bestStencil - i64(stencilBits)) >= std::llabs(s - i64(stencilBits))) {
            bestDepth = d;
            bestStencil = s;
            result = CANDIDATES[r].m_eFormat;
        }
    }
    return result;
}

EnDX9DeviceDesc::~EnDX9DeviceDesc()
{
    for (EnDX9DisplayFormatDesc* desc : m_kDisplayFormats)
        delete desc;
}

const EnDX9DisplayFormatDesc* EnDX9DeviceDesc::FindDisplayFormat(D3DFORMAT format) const
{
    for (const EnDX9DisplayFormatDesc* desc : m_kDisplayFormats)
        if (desc->m_eFormat == format)
            return desc;
    return nullptr;
}

u32 EnDX9DeviceDesc::FindFrameBufferFormat(bool windowed, u32 bitsPerPixel) const
{
    for (const EnDX9DisplayFormatDesc* desc : m_kDisplayFormats)
        if ((windowed ? desc->m_bWindowed : desc->m_bFullScreen) && BitsOf(desc->m_eFormat) == bitsPerPixel)
            return EnDX9Renderer::GetFrameBufferFormat(desc->m_eFormat);
    return EnDX9Renderer::FB_UNKNOWN;
}

D3DFORMAT EnDX9DeviceDesc::FindDepthStencilFormat(D3DFORMAT display, D3DFORMAT renderTarget, u32 depthBits,
                                                  u32 stencilBits) const
{
    const EnDX9DisplayFormatDesc* desc = FindDisplayFormat(display);
    if (!desc)
        return D3DFMT_UNKNOWN;
    u32 depth = depthBits, stencil = 0;
    if (stencilBits == 1) {
        depth = depthBits <= 16 ? 15 : 24;
        stencil = 1;
    } else if (stencilBits != 0) {
        depth = 24;
        stencil = 8;
    }
    return desc->ChooseDepthStencilFormat(renderTarget, depth, stencil);
}

EnDX9AdapterDesc::~EnDX9AdapterDesc()
{
    for (EnDX9ModeDesc* mode : m_kModes)
        delete mode;
    delete m_pkHal;
    delete m_pkRef;
}

const EnDX9ModeDesc* EnDX9AdapterDesc::FindMode(D3DFORMAT format, u32 width, u32 height, u32& refreshRate) const
{
    for (const EnDX9ModeDesc* mode : m_kModes)
        if (mode->m_eFormat == format && mode->m_uWidth == width && mode->m_uHeight == height) {
            refreshRate = mode->GetClosestRefreshRate(refreshRate);
            return mode;
        }
    return nullptr;
}

EnDX9SystemDesc::~EnDX9SystemDesc()
{
    for (EnDX9AdapterDesc* adapter : m_kAdapters)
        delete adapter;
}

EnDX9SystemDesc* EnDX9SystemDesc::Build(IDirect3D9* d3d, const std::vector<D3DFORMAT>& formats)
{
    EnDX9SystemDesc* system = new EnDX9SystemDesc();
    system->m_uAdapterCount = d3d->GetAdapterCount();
    system->m_kAdapters.assign(system->m_uAdapterCount, nullptr);
    for (u32 a = 0; a < system->m_uAdapterCount; ++a) {
        EnDX9AdapterDesc* adapter = new EnDX9AdapterDesc();
        adapter->m_uOrdinal = a;
        d3d->GetAdapterIdentifier(a, 0, &adapter->m_kIdentifier);
        for (D3DFORMAT f : formats) {
            if (f == D3DFMT_UNKNOWN)
                continue;
            const u32 count = d3d->GetAdapterModeCount(a, f);
            for (u32 k = 0; k < count; ++k) {
                D3DDISPLAYMODE mode;
                if (FAILED(d3d->EnumAdapterModes(a, f, k, &mode)))
                    continue;
                bool found = false;
                for (EnDX9ModeDesc* desc : adapter->m_kModes)
                    if (desc->m_eFormat == mode.Format && desc->m_uWidth == mode.Width &&
                        desc->m_uHeight == mode.Height) {
                        desc->m_kRefreshRates.push_back(mode.RefreshRate);
                        found = true;
                    }
                if (!found) {
                    EnDX9ModeDesc* desc = new EnDX9ModeDesc();
                    desc->m_uWidth = mode.Width;
                    desc->m_uHeight = mode.Height;
                    desc->m_uBitsPerPixel = BitsOf(mode.Format);
                    desc->m_eFormat = mode.Format;
                    desc->m_kRefreshRates.push_back(mode.RefreshRate);
                    adapter->m_kModes.push_back(desc);
                }
            }
        }
        D3DDISPLAYMODE desktop{};
        d3d->GetAdapterDisplayMode(a, &desktop);
        adapter->m_pkHal = BuildDevice(d3d, a, D3DDEVTYPE_HAL, desktop.Format, formats);
        adapter->m_pkRef = BuildDevice(d3d, a, D3DDEVTYPE_REF, desktop.Format, formats);
        system->m_kAdapters[a] = adapter;
    }
    return system;
}
