// EnDX9SystemDesc: the description of the machine that Direct3D 9 reports, built once per process: adapters with
// their modes, HAL and reference devices with caps, display formats, and per render-target format the depth/stencil
// candidates that match with their multisample quality levels, windowed and full screen.
#pragma once

#include "platform/d3d9/ZrD3D9.h"

#include <unordered_map>
#include <vector>

class EnDX9ModeDesc
{
public:
    // 0 for a request of 0; else the listed rate closest to it, the earliest on a tie.
    u32 GetClosestRefreshRate(u32 requested) const;

    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    u32 m_uBitsPerPixel = 0;
    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
    std::vector<u32> m_kRefreshRates;
};

class EnDX9DisplayFormatDesc
{
public:
    static constexpr u32 DEPTH_ROWS = 9;
    static constexpr u32 TYPES = 17;
    static constexpr u32 HALF = DEPTH_ROWS * TYPES;
    struct Table
    {
        u8 m_auBytes[2 * HALF] = {}; // windowed half, then full-screen half; row r, column type
    };

    u32 GetQualityLevels(u32 multisampleType, bool windowed, D3DFORMAT renderTarget, D3DFORMAT depthStencil) const;
    bool IsMultisampleSupported(bool windowed, u32 multisampleType, D3DFORMAT renderTarget,
                                D3DFORMAT depthStencil) const;
    D3DFORMAT ChooseDepthStencilFormat(D3DFORMAT renderTarget, u32 depthBits, u32 stencilBits) const;
    const Table* FindTable(D3DFORMAT renderTarget) const;

    D3DFORMAT m_eFormat = D3DFMT_UNKNOWN;
    bool m_bWindowed = false;
    bool m_bFullScreen = false;
    std::unordered_map<u32, Table> m_kTables;
};

class EnDX9DeviceDesc
{
public:
    bool IsValid() const { return m_kCaps.DeviceType != 0; }
    const D3DCAPS9& GetCaps() const { return m_kCaps; }
    bool CanRenderWindowed() const { return m_bRendersWindowed; }
    const EnDX9DisplayFormatDesc* FindDisplayFormat(D3DFORMAT format) const;
    // A frame-buffer format (EnDX9Renderer::FrameBufferFormat); FB_UNKNOWN (0) when none.
    u32 FindFrameBufferFormat(bool windowed, u32 bitsPerPixel) const;
    D3DFORMAT FindDepthStencilFormat(D3DFORMAT display, D3DFORMAT renderTarget, u32 depthBits, u32 stencilBits) const;

    D3DDEVTYPE m_eType = D3DDEVTYPE_HAL;
    D3DCAPS9 m_kCaps{};
    std::vector<EnDX9DisplayFormatDesc*> m_kDisplayFormats;
    bool m_bRendersWindowed = false;
    ~EnDX9DeviceDesc();
};

class EnDX9AdapterDesc
{
public:
    ~EnDX9AdapterDesc();
    u32 GetOrdinal() const { return m_uOrdinal; }
    const D3DADAPTER_IDENTIFIER9& GetIdentifier() const { return m_kIdentifier; }
    u32 GetModeCount() const { return u32(m_kModes.size()); }
    const EnDX9ModeDesc* GetMode(u32 index) const { return index < m_kModes.size() ? m_kModes[index] : nullptr; }
    const EnDX9DeviceDesc* GetDevice(D3DDEVTYPE type) const { return type == D3DDEVTYPE_HAL ? m_pkHal : m_pkRef; }
    // The mode of that format and size, or null; the refresh rate becomes the mode's closest.
    const EnDX9ModeDesc* FindMode(D3DFORMAT format, u32 width, u32 height, u32& refreshRate) const;

    u32 m_uOrdinal = 0;
    D3DADAPTER_IDENTIFIER9 m_kIdentifier{};
    std::vector<EnDX9ModeDesc*> m_kModes;
    EnDX9DeviceDesc* m_pkHal = nullptr;
    EnDX9DeviceDesc* m_pkRef = nullptr;
};

class EnDX9SystemDesc
{
public:
    ~EnDX9SystemDesc();
    // Built from the interface over the display formats, in their order (0 entries skipped).
    static EnDX9SystemDesc* Build(IDirect3D9* direct3d, const std::vector<D3DFORMAT>& displayFormats);
    u32 GetAdapterCount() const { return m_uAdapterCount; }
    const EnDX9AdapterDesc* GetAdapter(u32 ordinal) const
    {
        return ordinal < m_kAdapters.size() ? m_kAdapters[ordinal] : nullptr;
    }

    u32 m_uAdapterCount = 0;
    std::vector<EnDX9AdapterDesc*> m_kAdapters;
};

// The nine depth/stencil candidates: the row of a format (-1 outside), its bits as the choice counts them.
i32 EnDX9GetDepthStencilRow(D3DFORMAT format);
void EnDX9GetDepthStencilBits(D3DFORMAT format, u32& depthBits, u32& stencilBits);
D3DFORMAT EnDX9GetDepthStencilCandidate(u32 row);
