// EnD3D10SystemDesc: see the header.
#include "engine/d3d10/EnD3D10SystemDesc.h"

#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Library.h"
#include "engine/main/EnCriticalSection.h"
#include "engine/mesh/EnDataStream.h"

#include <cstring>

namespace
{
EnCriticalSection& DxgiLock()
{
    static EnCriticalSection lock;
    return lock;
}
struct DxgiGuard
{
    DxgiGuard() { DxgiLock().Lock(); }
    ~DxgiGuard() { DxgiLock().Unlock(); }
};
EnD3D10SystemDesc* s_pkShared = nullptr; // not a reference: the last holder destroys it

const DXGI_FORMAT MODE_FORMATS[] = {DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R16G16B16A16_FLOAT,
                                    DXGI_FORMAT_R10G10B10A2_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB};

const char* const FORMAT_NAMES[87] = {
    "DXGI_FORMAT_R32G32B32A32_TYPELESS",
    "DXGI_FORMAT_R32G32B32A32_FLOAT",
    "DXGI_FORMAT_R32G32B32A32_UINT",
    "DXGI_FORMAT_R32G32B32A32_SINT",
    "DXGI_FORMAT_R32G32B32_TYPELESS",
    "DXGI_FORMAT_R32G32B32_FLOAT",
    "DXGI_FORMAT_R32G32B32_UINT",
    "DXGI_FORMAT_R32G32B32_SINT",
    "DXGI_FORMAT_R16G16B16A16_TYPELESS",
    "DXGI_FORMAT_R16G16B16A16_FLOAT",
    "DXGI_FORMAT_R16G16B16A16_UNORM",
    "DXGI_FORMAT_R16G16B16A16_UINT",
    "DXGI_FORMAT_R16G16B16A16_SNORM",
    "DXGI_FORMAT_R16G16B16A16_SINT",
    "DXGI_FORMAT_R32G32_TYPELESS",
    "DXGI_FORMAT_R32G32_FLOAT",
    "DXGI_FORMAT_R32G32_UINT",
    "DXGI_FORMAT_R32G32_SINT",
    "DXGI_FORMAT_R32G8X24_TYPELESS",
    "DXGI_FORMAT_D32_FLOAT_S8X24_UINT",
    "DXGI_FORMAT_R32_FLOAT_X8X24_TYPELESS",
    "DXGI_FORMAT_X32_TYPELESS_G8X24_UINT",
    "DXGI_FORMAT_R10G10B10A2_TYPELESS",
    "DXGI_FORMAT_R10G10B10A2_UNORM",
    "DXGI_FORMAT_R10G10B10A2_UINT",
    "DXGI_FORMAT_R11G11B10_FLOAT",
    "DXGI_FORMAT_R8G8B8A8_TYPELESS",
    "DXGI_FORMAT_R8G8B8A8_UNORM",
    "DXGI_FORMAT_R8G8B8A8_UNORM_SRGB",
    "DXGI_FORMAT_R8G8B8A8_UINT",
    "DXGI_FORMAT_R8G8B8A8_SNORM",
    "DXGI_FORMAT_R8G8B8A8_SINT",
    "DXGI_FORMAT_R16G16_TYPELESS",
    "DXGI_FORMAT_R16G16_FLOAT",
    "DXGI_FORMAT_R16G16_UNORM",
    "DXGI_FORMAT_R16G16_UINT",
    "DXGI_FORMAT_R16G16_SNORM",
    "DXGI_FORMAT_R16G16_SINT",
    "DXGI_FORMAT_R32_TYPELESS",
    "DXGI_FORMAT_D32_FLOAT",
    "DXGI_FORMAT_R32_FLOAT",
    "DXGI_FORMAT_R32_UINT",
    "DXGI_FORMAT_R32_SINT",
    "DXGI_FORMAT_R24G8_TYPELESS",
    "DXGI_FORMAT_D24_UNORM_S8_UINT",
    "DXGI_FORMAT_R24_UNORM_X8_TYPELESS",
    "DXGI_FORMAT_X24_TYPELESS_G8_UINT",
    "DXGI_FORMAT_R8G8_TYPELESS",
    "DXGI_FORMAT_R8G8_UNORM",
    "DXGI_FORMAT_R8G8_UINT",
    "DXGI_FORMAT_R8G8_SNORM",
    "DXGI_FORMAT_R8G8_SINT",
    "DXGI_FORMAT_R16_TYPELESS",
    "DXGI_FORMAT_R16_FLOAT",
    "DXGI_FORMAT_D16_UNORM",
    "DXGI_FORMAT_R16_UNORM",
    "DXGI_FORMAT_R16_UINT",
    "DXGI_FORMAT_R16_SNORM",
    "DXGI_FORMAT_R16_SINT",
    "DXGI_FORMAT_R8_TYPELESS",
    "DXGI_FORMAT_R8_UNORM",
    "DXGI_FORMAT_R8_UINT",
    "DXGI_FORMAT_R8_SNORM",
    "DXGI_FORMAT_R8_SINT",
    "DXGI_FORMAT_A8_UNORM",
    "DXGI_FORMAT_R1_UNORM",
    "DXGI_FORMAT_R9G9B9E5_SHAREDEXP",
    "DXGI_FORMAT_R8G8_B8G8_UNORM",
    "DXGI_FORMAT_G8R8_G8B8_UNORM",
    "DXGI_FORMAT_BC1_TYPELESS",
    "DXGI_FORMAT_BC1_UNORM",
    "DXGI_FORMAT_BC1_UNORM_SRGB",
    "DXGI_FORMAT_BC2_TYPELESS",
    "DXGI_FORMAT_BC2_UNORM",
    "DXGI_FORMAT_BC2_UNORM_SRGB",
    "DXGI_FORMAT_BC3_TYPELESS",
    "DXGI_FORMAT_BC3_UNORM",
    "DXGI_FORMAT_BC3_UNORM_SRGB",
    "DXGI_FORMAT_BC4_TYPELESS",
    "DXGI_FORMAT_BC4_UNORM",
    "DXGI_FORMAT_BC4_SNORM",
    "DXGI_FORMAT_BC5_TYPELESS",
    "DXGI_FORMAT_BC5_UNORM",
    "DXGI_FORMAT_BC5_SNORM",
    "DXGI_FORMAT_B5G6R5_UNORM",
    "DXGI_FORMAT_B5G5R5A1_UNORM",
    "DXGI_FORMAT_B8G8R8A8_UNORM"};

// The renderer's pixel formats, one per DXGI format: kind, bits per pixel, sRGB, components (meaning,
// representation, bits, signed).
struct PixelRow
{
    u32 m_uFormat, m_uKind, m_uBits, m_uSrgb;
    EnPixelFormat::Channel m_akChannels[EnPixelFormat::MAX_CHANNELS];
};
constexpr u32 R = EnPixelFormat::COMP_RED, G = EnPixelFormat::COMP_GREEN, B = EnPixelFormat::COMP_BLUE,
              A = EnPixelFormat::COMP_ALPHA, CK = EnPixelFormat::COMP_COMPRESSED, Z = EnPixelFormat::COMP_DEPTH,
              ST = EnPixelFormat::COMP_STENCIL, P = EnPixelFormat::COMP_PADDING;
// The channels of the signed-normalized formats, by their engine codes.
constexpr u32 C5 = 5, C6 = 6, C9 = 9, C10 = 10;
constexpr u32 NI = EnPixelFormat::REP_NORM_INT, HF = EnPixelFormat::REP_HALF, FL = EnPixelFormat::REP_FLOAT,
              IT = EnPixelFormat::REP_INT, CP = EnPixelFormat::REP_COMPRESSED, UN = EnPixelFormat::REP_UNKNOWN;
const PixelRow PIXEL_ROWS[88] = {
    {1, 1, 128, 0, {{R, UN, 32, 0}, {G, UN, 32, 0}, {B, UN, 32, 0}, {A, UN, 32, 0}}}, // R32G32B32A32_TYPELESS
    {2, 1, 128, 0, {{R, FL, 32, 1}, {G, FL, 32, 1}, {B, FL, 32, 1}, {A, FL, 32, 1}}}, // R32G32B32A32_FLOAT
    {3, 1, 128, 0, {{R, IT, 32, 0}, {G, IT, 32, 0}, {B, IT, 32, 0}, {A, IT, 32, 0}}}, // R32G32B32A32_UINT
    {4, 1, 128, 0, {{R, IT, 32, 1}, {G, IT, 32, 1}, {B, IT, 32, 1}, {A, IT, 32, 1}}}, // R32G32B32A32_SINT
    {5, 0, 96, 0, {{R, UN, 32, 0}, {G, UN, 32, 0}, {B, UN, 32, 0}}}, // R32G32B32_TYPELESS
    {6, 0, 96, 0, {{R, FL, 32, 1}, {G, FL, 32, 1}, {B, FL, 32, 1}}}, // R32G32B32_FLOAT
    {7, 0, 96, 0, {{R, IT, 32, 0}, {G, IT, 32, 0}, {B, IT, 32, 0}}}, // R32G32B32_UINT
    {8, 0, 96, 0, {{R, IT, 32, 1}, {G, IT, 32, 1}, {B, IT, 32, 1}}}, // R32G32B32_SINT
    {9, 1, 64, 0, {{R, UN, 16, 0}, {G, UN, 16, 0}, {B, UN, 16, 0}, {A, UN, 16, 0}}}, // R16G16B16A16_TYPELESS
    {10, 1, 64, 0, {{R, HF, 16, 1}, {G, HF, 16, 1}, {B, HF, 16, 1}, {A, HF, 16, 1}}}, // R16G16B16A16_FLOAT
    {11, 1, 64, 0, {{R, NI, 16, 0}, {G, NI, 16, 0}, {B, NI, 16, 0}, {A, NI, 16, 0}}}, // R16G16B16A16_UNORM
    {12, 1, 64, 0, {{R, IT, 16, 0}, {G, IT, 16, 0}, {B, IT, 16, 0}, {A, IT, 16, 0}}}, // R16G16B16A16_UINT
    {13, 9, 64, 0, {{C5, NI, 16, 1}, {C6, NI, 16, 1}, {C9, NI, 16, 1}, {C10, NI, 16, 1}}}, // R16G16B16A16_SNORM
    {14, 1, 64, 0, {{R, IT, 16, 1}, {G, IT, 16, 1}, {B, IT, 16, 1}, {A, IT, 16, 1}}}, // R16G16B16A16_SINT
    {15, 0, 64, 0, {{R, UN, 32, 0}, {G, UN, 32, 0}}}, // R32G32_TYPELESS
    {16, 0, 64, 0, {{R, FL, 32, 1}, {G, FL, 32, 1}}}, // R32G32_FLOAT
    {17, 0, 64, 0, {{R, IT, 32, 0}, {G, IT, 32, 0}}}, // R32G32_UINT
    {18, 0, 64, 0, {{R, IT, 32, 1}, {G, IT, 32, 1}}}, // R32G32_SINT
    {19, 0, 64, 0, {{R, UN, 32, 0}, {G, UN, 8, 0}, {P, UN, 24, 0}}}, // R32G8X24_TYPELESS
    {20, 15, 64, 0, {{Z, FL, 32, 1}, {ST, NI, 8, 0}, {P, UN, 24, 0}}}, // D32_FLOAT_S8X24_UINT
    {21, 0, 64, 0, {{R, FL, 32, 1}, {P, UN, 8, 0}, {P, UN, 24, 0}}}, // R32_FLOAT_X8X24_TYPELESS
    {22, 0, 64, 0, {{P, UN, 32, 0}, {G, IT, 8, 0}, {P, UN, 24, 0}}}, // X32_TYPELESS_G8X24_UINT
    {23, 1, 32, 0, {{R, UN, 10, 0}, {G, UN, 10, 0}, {B, UN, 10, 0}, {A, UN, 2, 0}}}, // R10G10B10A2_TYPELESS
    {24, 1, 32, 0, {{R, NI, 10, 0}, {G, NI, 10, 0}, {B, NI, 10, 0}, {A, NI, 2, 0}}}, // R10G10B10A2_UNORM
    {25, 1, 32, 0, {{R, IT, 10, 0}, {G, IT, 10, 0}, {B, IT, 10, 0}, {A, IT, 2, 0}}}, // R10G10B10A2_UINT
    {26, 0, 32, 0, {{R, FL, 11, 1}, {G, FL, 11, 1}, {B, FL, 10, 1}}}, // R11G11B10_FLOAT
    {27, 1, 32, 0, {{R, UN, 8, 0}, {G, UN, 8, 0}, {B, UN, 8, 0}, {A, UN, 8, 0}}}, // R8G8B8A8_TYPELESS
    {28, 1, 32, 0, {{R, NI, 8, 0}, {G, NI, 8, 0}, {B, NI, 8, 0}, {A, NI, 8, 0}}}, // R8G8B8A8_UNORM
    {29, 1, 32, 1, {{R, NI, 8, 0}, {G, NI, 8, 0}, {B, NI, 8, 0}, {A, NI, 8, 0}}}, // R8G8B8A8_UNORM_SRGB
    {30, 1, 32, 0, {{R, IT, 8, 0}, {G, IT, 8, 0}, {B, IT, 8, 0}, {A, IT, 8, 0}}}, // R8G8B8A8_UINT
    {31, 9, 32, 0, {{C5, NI, 8, 1}, {C6, NI, 8, 1}, {C9, NI, 8, 1}, {C10, NI, 8, 1}}}, // R8G8B8A8_SNORM
    {32, 1, 32, 0, {{R, IT, 8, 1}, {G, IT, 8, 1}, {B, IT, 8, 1}, {A, IT, 8, 1}}}, // R8G8B8A8_SINT
    {33, 0, 32, 0, {{R, UN, 16, 0}, {G, UN, 16, 0}}}, // R16G16_TYPELESS
    {34, 0, 32, 0, {{R, HF, 16, 1}, {G, HF, 16, 1}}}, // R16G16_FLOAT
    {35, 0, 32, 0, {{R, NI, 16, 0}, {G, NI, 16, 0}}}, // R16G16_UNORM
    {36, 0, 32, 0, {{R, IT, 16, 0}, {G, IT, 16, 0}}}, // R16G16_UINT
    {37, 8, 32, 0, {{C5, NI, 16, 1}, {C6, NI, 16, 1}}}, // R16G16_SNORM
    {38, 0, 32, 0, {{R, IT, 16, 1}, {G, IT, 16, 1}}}, // R16G16_SINT
    {39, 0, 32, 0, {{R, UN, 32, 0}}}, // R32_TYPELESS
    {40, 15, 32, 0, {{Z, FL, 32, 1}}}, // D32_FLOAT
    {41, 0, 32, 0, {{R, FL, 32, 1}}}, // R32_FLOAT
    {42, 0, 32, 0, {{R, IT, 32, 0}}}, // R32_UINT
    {43, 0, 32, 0, {{R, IT, 32, 1}}}, // R32_SINT
    {44, 0, 32, 0, {{R, UN, 24, 1}, {G, UN, 8, 1}}}, // R24G8_TYPELESS
    {45, 15, 32, 0, {{Z, NI, 24, 0}, {ST, IT, 8, 0}}}, // D24_UNORM_S8_UINT
    {46, 0, 32, 0, {{R, NI, 24, 0}, {P, UN, 8, 0}}}, // R24_UNORM_X8_TYPELESS
    {47, 0, 32, 0, {{P, UN, 24, 0}, {G, IT, 8, 0}}}, // X24_TYPELESS_G8_UINT
    {48, 0, 16, 0, {{R, UN, 8, 0}, {G, UN, 8, 0}}}, // R8G8_TYPELESS
    {49, 0, 16, 0, {{R, NI, 8, 0}, {G, NI, 8, 0}}}, // R8G8_UNORM
    {50, 0, 16, 0, {{R, IT, 8, 0}, {G, IT, 8, 0}}}, // R8G8_UINT
    {51, 8, 16, 0, {{C5, NI, 8, 1}, {C6, NI, 8, 1}}}, // R8G8_SNORM
    {52, 0, 16, 0, {{R, IT, 8, 1}, {G, IT, 8, 1}}}, // R8G8_SINT
    {53, 0, 16, 0, {{R, UN, 16, 0}}}, // R16_TYPELESS
    {54, 0, 16, 0, {{R, HF, 16, 1}}}, // R16_FLOAT
    {55, 15, 16, 0, {{Z, NI, 16, 0}}}, // D16_UNORM
    {56, 0, 16, 0, {{R, NI, 16, 0}}}, // R16_UNORM
    {57, 0, 16, 0, {{R, IT, 16, 0}}}, // R16_UINT
    {58, 8, 16, 0, {{C5, NI, 16, 1}}}, // R16_SNORM
    {59, 0, 16, 0, {{R, IT, 16, 1}}}, // R16_SINT
    {60, 0, 8, 0, {{R, UN, 8, 0}}}, // R8_TYPELESS
    {61, 0, 8, 0, {{R, NI, 8, 0}}}, // R8_UNORM
    {62, 0, 8, 0, {{R, IT, 8, 0}}}, // R8_UINT
    {63, 8, 8, 0, {{C5, NI, 8, 1}}}, // R8_SNORM
    {64, 0, 8, 0, {{R, IT, 8, 1}}}, // R8_SINT
    {65, 1, 8, 0, {{A, NI, 8, 0}}}, // A8_UNORM
    {66, 0, 1, 0, {{R, NI, 1, 0}}}, // R1_UNORM
    {67, 10, 0, 0, {{CK, CP, 0, 0}}}, // R9G9B9E5_SHAREDEXP
    {68, 10, 0, 0, {{CK, CP, 0, 0}}}, // R8G8_B8G8_UNORM
    {69, 10, 0, 0, {{CK, CP, 0, 0}}}, // G8R8_G8B8_UNORM
    {70, 4, 0, 0, {{CK, CP, 0, 0}}}, // BC1_TYPELESS
    {71, 4, 0, 0, {{CK, CP, 0, 0}}}, // BC1_UNORM
    {72, 4, 0, 1, {{CK, CP, 0, 0}}}, // BC1_UNORM_SRGB
    {73, 5, 0, 0, {{CK, CP, 0, 0}}}, // BC2_TYPELESS
    {74, 5, 0, 0, {{CK, CP, 0, 0}}}, // BC2_UNORM
    {75, 5, 0, 1, {{CK, CP, 0, 0}}}, // BC2_UNORM_SRGB
    {76, 6, 0, 0, {{CK, CP, 0, 0}}}, // BC3_TYPELESS
    {77, 6, 0, 0, {{CK, CP, 0, 0}}}, // BC3_UNORM
    {78, 6, 0, 1, {{CK, CP, 0, 0}}}, // BC3_UNORM_SRGB
    {79, 10, 0, 0, {{CK, CP, 0, 0}}}, // BC4_TYPELESS
    {80, 10, 0, 0, {{CK, CP, 0, 0}}}, // BC4_UNORM
    {81, 10, 0, 0, {{CK, CP, 0, 0}}}, // BC4_SNORM
    {82, 10, 0, 0, {{CK, CP, 0, 0}}}, // BC5_TYPELESS
    {83, 10, 0, 0, {{CK, CP, 0, 0}}}, // BC5_UNORM
    {84, 10, 0, 0, {{CK, CP, 0, 0}}}, // BC5_SNORM
    {85, 0, 16, 0, {{B, NI, 5, 0}, {G, NI, 6, 0}, {R, NI, 5, 0}}}, // B5G6R5_UNORM
    {86, 1, 16, 0, {{B, NI, 5, 0}, {G, NI, 5, 0}, {R, NI, 5, 0}, {A, NI, 1, 0}}}, // B5G5R5A1_UNORM
    {87, 1, 32, 0, {{B, NI, 8, 0}, {G, NI, 8, 0}, {R, NI, 8, 0}, {A, NI, 8, 0}}}, // B8G8R8A8_UNORM
    {88, 0, 32, 0, {{B, NI, 8, 0}, {G, NI, 8, 0}, {R, NI, 8, 0}, {P, UN, 8, 0}}}, // B8G8R8X8_UNORM
};

// The 88 constants, built once from the rows (components left out are the empty channel).
const EnPixelFormat* PixelFormats()
{
    static const struct Table
    {
        EnPixelFormat m_akFormats[88];
        Table()
        {
            for (u32 i = 0; i < 88; ++i)
            {
                const PixelRow& r = PIXEL_ROWS[i];
                m_akFormats[i].Define(1, u8(r.m_uBits), u8(r.m_uSrgb), r.m_uKind, 0, i32(r.m_uFormat), 0, r.m_akChannels);
            }
        }
    } table;
    return table.m_akFormats;
}
} // namespace

//-----------------------------------------------------------------------------
// devices
//-----------------------------------------------------------------------------
bool EnD3D10DeviceDesc::GetMultisampleQualityLevels(u32 samples, u32& levels) const
{
    levels = samples >= 1 && samples <= MAX_SAMPLES ? m_auLevels[samples - 1] : 0;
    return levels != 0;
}

void EnD3D10DeviceDesc::Measure(ID3D10Device* device)
{
    for (u32 samples = 1; samples <= MAX_SAMPLES; ++samples)
    {
        UINT levels = 0;
        if (device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, samples, &levels) < 0)
        {
            m_auLevels[samples - 1] = 0;
            continue;
        }
        m_auLevels[samples - 1] = levels;
        m_uHighestSamples = samples;
    }
}

//-----------------------------------------------------------------------------
// outputs
//-----------------------------------------------------------------------------
EnD3D10OutputDesc::EnD3D10OutputDesc(const EnD3D10AdapterDesc* adapter, u32 ordinal, IDXGIOutput* output)
    : m_pkAdapter(adapter), m_uOrdinal(ordinal), m_pOutput(output)
{
}

EnD3D10OutputDesc::~EnD3D10OutputDesc()
{
    if (m_pOutput)
        m_pOutput->Release();
}

bool EnD3D10OutputDesc::ReadDesc()
{
    const HRESULT hr = m_pOutput->GetDesc(&m_kDesc);
    if (hr < 0)
    {
        EnD3D10Error::ReportWarning("IDXGIOutput::GetDesc failed with error HRESULT = 0x%08X; deleting output descriptor.",
                                    u32(hr));
        return false;
    }
    return true;
}

bool EnD3D10OutputDesc::EnumerateDisplayModes()
{
    UINT counts[4] = {};
    UINT sum = 0;
    for (u32 i = 0; i < 4; ++i)
    {
        const HRESULT hr = m_pOutput->GetDisplayModeList(MODE_FORMATS[i], 0, &counts[i], nullptr);
        if (hr == DXGI_ERROR_NOT_FOUND)
            counts[i] = 0;
        else if (hr < 0)
        {
            EnD3D10Error::ReportWarning("IDXGIOutput::GetDisplayModeList failed with error HRESULT = 0x%08X.", u32(hr));
            counts[i] = 0;
        }
        sum += counts[i];
    }
    if (sum == 0)
        return false;
    std::vector<DXGI_MODE_DESC> modes(sum);
    UINT at = 0;
    for (u32 i = 0; i < 4; ++i)
    {
        if (counts[i] == 0)
            continue;
        UINT count = counts[i];
        const HRESULT hr = m_pOutput->GetDisplayModeList(MODE_FORMATS[i], 0, &count, &modes[at]);
        if (hr < 0)
        {
            EnD3D10Error::ReportWarning("IDXGIOutput::GetDisplayModeList failed with error HRESULT = 0x%08X.", u32(hr));
            return false;
        }
        if (count != counts[i])
        {
            EnD3D10Error::ReportWarning(
                "IDXGIOutput::GetDisplayModeList returned different mode counts on subsequent calls for format %s",
                EnD3D10SystemDesc::GetFormatName(MODE_FORMATS[i], false));
            return false;
        }
        at += count;
    }
    m_kModes = std::move(modes);
    return true;
}

//-----------------------------------------------------------------------------
// adapters
//-----------------------------------------------------------------------------
EnD3D10AdapterDesc::EnD3D10AdapterDesc(i32 ordinal, IDXGIAdapter* adapter) : m_iOrdinal(ordinal), m_pAdapter(adapter) {}

EnD3D10AdapterDesc::~EnD3D10AdapterDesc()
{
    m_kOutputs.clear();
    if (m_pAdapter)
        m_pAdapter->Release();
}

bool EnD3D10AdapterDesc::ReadDesc()
{
    const HRESULT hr = m_pAdapter->GetDesc(&m_kDesc);
    if (hr < 0)
    {
        EnD3D10Error::ReportWarning("IDXGIAdapter::GetDesc failed with error HRESULT = 0x%08X; deleting adapter descriptor.",
                                    u32(hr));
        return false;
    }
    return true;
}

bool EnD3D10AdapterDesc::EnumerateDevices(bool haveFactory)
{
    if (!haveFactory)
    {
        EnD3D10Error::ReportWarning("Can't call EnumerateDevices without a valid factory.");
        return false;
    }
    m_bPerfHUD = EnD3D10Library::IsPerfHUD(m_pAdapter);
    for (u32 type : {u32(D3D10_DRIVER_TYPE_HARDWARE), u32(D3D10_DRIVER_TYPE_REFERENCE)})
    {
        if (m_bPerfHUD && type == D3D10_DRIVER_TYPE_HARDWARE)
            continue;
        ID3D10Device* device = EnD3D10Library::CreateDeviceForAdapter(m_pAdapter, type, 0);
        if (!device)
            continue;
        auto desc = std::make_unique<EnD3D10DeviceDesc>(this, type);
        desc->Measure(device);
        device->Release();
        (type == D3D10_DRIVER_TYPE_HARDWARE ? m_pkHardware : m_pkReference) = std::move(desc);
    }
    return m_pkHardware || m_pkReference;
}

bool EnD3D10AdapterDesc::EnumerateOutputs(bool haveFactory)
{
    if (!haveFactory)
    {
        EnD3D10Error::ReportWarning("Can't call EnumerateOutputs without a valid factory.");
        return false;
    }
    HRESULT hr = S_OK;
    for (u32 ordinal = 0;; ++ordinal)
    {
        IDXGIOutput* output = nullptr;
        hr = m_pAdapter->EnumOutputs(ordinal, &output);
        if (hr < 0 || !output)
            break;
        auto desc = std::make_unique<EnD3D10OutputDesc>(this, ordinal, output);
        if (!desc->ReadDesc())
            continue;
        if (!desc->EnumerateDisplayModes())
        {
            EnD3D10Error::ReportWarning("EnD3D10OutputDesc::EnumerateDisplayModes failed; deleting output descriptor.");
            continue;
        }
        m_kOutputs.push_back(std::move(desc));
    }
    if (hr != DXGI_ERROR_NOT_FOUND && hr < 0)
        EnD3D10Error::ReportWarning("IDXGIAdapter::EnumOutputs failed with error HRESULT = 0x%08X.", u32(hr));
    return !m_kOutputs.empty();
}

//-----------------------------------------------------------------------------
// the system
//-----------------------------------------------------------------------------
EnD3D10SystemDesc::EnD3D10SystemDesc() = default;

EnD3D10SystemDesc::~EnD3D10SystemDesc()
{
    DxgiGuard guard;
    m_kAdapters.clear();
    if (m_pFactory)
        m_pFactory->Release();
    if (m_pModule)
        ZrD3D10FreeLibrary(m_pModule);
    if (s_pkShared == this)
        s_pkShared = nullptr;
}

void EnD3D10SystemDesc::GetSystemDesc(EnPointer<EnD3D10SystemDesc>& out)
{
    DxgiGuard guard;
    if (!s_pkShared)
    {
        s_pkShared = new EnD3D10SystemDesc();
        out = s_pkShared;
        s_pkShared->Enumerate();
        return;
    }
    out = s_pkShared;
}

bool EnD3D10SystemDesc::OpenFactory()
{
    if (m_pFactory)
        return true;
    if (!m_pModule)
    {
        m_pModule = ZrD3D10LoadLibrary("DXGI.dll");
        if (!m_pModule)
        {
            EnD3D10Error::ReportError(EnD3D10Error::LOAD_DXGI, nullptr);
            return false;
        }
    }
    auto create = reinterpret_cast<ZrCreateDXGIFactoryFunction>(ZrD3D10GetProcAddress(m_pModule, "CreateDXGIFactory"));
    if (!create)
    {
        EnD3D10Error::ReportError(EnD3D10Error::LOAD_DXGI,
                                  "Library loaded but CreateDXGIFactory procedure not found; releasing library.");
        ZrD3D10FreeLibrary(m_pModule);
        m_pModule = nullptr;
        return false;
    }
    void* factory = nullptr;
    const HRESULT hr = create(IID_IDXGIFactory, &factory);
    if (hr < 0 || !factory)
    {
        if (hr < 0)
            EnD3D10Error::ReportError(EnD3D10Error::CREATE_FACTORY, "Error HRESULT = 0x%08X.", u32(hr));
        else
            EnD3D10Error::ReportError(EnD3D10Error::CREATE_FACTORY, "No error message from DXGI, but factory is NULL.");
        ZrD3D10FreeLibrary(m_pModule);
        m_pModule = nullptr;
        return false;
    }
    m_pFactory = static_cast<IDXGIFactory*>(factory);
    return true;
}

bool EnD3D10SystemDesc::Enumerate()
{
    DxgiGuard guard;
    m_kAdapters.clear();
    m_bEnumerated = false;
    if (!OpenFactory())
        return false;
    HRESULT hr = S_OK;
    for (u32 ordinal = 0;; ++ordinal)
    {
        IDXGIAdapter* adapter = nullptr;
        hr = m_pFactory->EnumAdapters(ordinal, &adapter);
        if (hr < 0 || !adapter)
            break;
        auto desc = std::make_unique<EnD3D10AdapterDesc>(i32(ordinal), adapter);
        if (!desc->ReadDesc())
            continue;
        if (!desc->EnumerateDevices(true))
        {
            EnD3D10Error::ReportWarning("EnD3D10AdapterDesc::EnumerateDevices failed; deleting adapter descriptor.");
            continue;
        }
        if (!desc->EnumerateOutputs(true))
        {
            EnD3D10Error::ReportWarning("EnD3D10AdapterDesc::EnumerateOutputs failed; deleting adapter descriptor.");
            continue;
        }
        m_kAdapters.push_back(std::move(desc));
    }
    if (hr != DXGI_ERROR_NOT_FOUND && hr < 0)
        EnD3D10Error::ReportWarning("IDXGIFactory::EnumAdapters failed with error HRESULT = 0x%08X.", u32(hr));
    m_bEnumerated = !m_kAdapters.empty();
    return m_bEnumerated;
}

//-----------------------------------------------------------------------------
// format tables
//-----------------------------------------------------------------------------
const char* EnD3D10SystemDesc::GetFormatName(u32 format, bool withPrefix)
{
    if (format < 1 || format > 87)
        return "Unknown format";
    const char* name = FORMAT_NAMES[format - 1];
    return withPrefix ? name : name + std::strlen("DXGI_FORMAT_");
}

i32 EnD3D10SystemDesc::GetBitsPerPixel(u32 f)
{
    if (f < 1 || f > 88)
        return -1;
    if (f <= 4)
        return 128;
    if (f <= 8)
        return 96;
    if (f <= 22)
        return 64;
    if ((f >= 48 && f <= 59) || f == 68 || f == 69 || f == 85 || f == 86)
        return 16;
    if (f >= 60 && f <= 65)
        return 8;
    if (f == 66)
        return 1;
    if (f >= 70 && f <= 84)
        return 0;
    return 32;
}

u32 EnD3D10SystemDesc::GetDXGIFormatForElement(u32 element)
{
    using E = EnDataStreamElement;
    struct Row
    {
        u32 m_uType;
        bool m_bNormalized;
        u32 m_auDxgi[4]; // by component count, 0 where none
    };
    static const Row ROWS[] = {
        {E::T_INT8, false, {64, 52, 0, 32}},     {E::T_UINT8, false, {62, 50, 0, 30}},
        {E::T_INT8, true, {63, 51, 0, 31}},      {E::T_UINT8, true, {61, 49, 0, 28}},
        {E::T_INT16, false, {59, 38, 0, 14}},    {E::T_UINT16, false, {57, 36, 0, 12}},
        {E::T_INT16, true, {58, 37, 0, 13}},     {E::T_UINT16, true, {56, 35, 0, 11}},
        {E::T_FLOAT16, false, {54, 34, 0, 10}},  {E::T_INT32, false, {43, 18, 0, 4}},
        {E::T_UINT32, false, {42, 17, 0, 3}},    {E::T_FLOAT32, false, {41, 16, 6, 2}},
    };
    if (element == E::F_UNKNOWN)
        return 0;
    if (element == E::F_UINT_10_10_10_2)
        return DXGI_FORMAT_R10G10B10A2_UINT;
    if (!E::IsTableFormat(element) || E::IsPacked(element))
        return 0;
    const u32 type = E::GetType(element), count = E::GetComponentCount(element);
    const bool normalized = E::IsNormalized(element);
    if (count < 1 || count > 4)
        return 0;
    for (const Row& r : ROWS)
        if (r.m_uType == type && (r.m_bNormalized == normalized || type == E::T_FLOAT16 || type == E::T_FLOAT32) &&
            E::GetFormat(type, count, normalized) == element)
            return r.m_auDxgi[count - 1];
    return 0;
}

const EnPixelFormat* EnD3D10SystemDesc::GetPixelFormat(u32 format)
{
    return format >= 1 && format <= 88 ? &PixelFormats()[format - 1] : nullptr;
}

u32 EnD3D10SystemDesc::GetDXGIFormat(const EnPixelFormat& f)
{
    if (f.m_iRendererHint != EnPixelFormat::NO_HINT)
        return u32(f.m_iRendererHint);
    const bool srgb = f.m_uExtra != 0;
    switch (f.m_eFormat)
    {
    case EnPixelFormat::FORMAT_DXT1: return srgb ? DXGI_FORMAT_BC1_UNORM_SRGB : DXGI_FORMAT_BC1_UNORM;
    case EnPixelFormat::FORMAT_DXT3: return srgb ? DXGI_FORMAT_BC2_UNORM_SRGB : DXGI_FORMAT_BC2_UNORM;
    case EnPixelFormat::FORMAT_DXT5: return srgb ? DXGI_FORMAT_BC3_UNORM_SRGB : DXGI_FORMAT_BC3_UNORM;
    case EnPixelFormat::FORMAT_DEPTH_STENCIL:
        if (f.m_uBitsPerPixel == 16)
            return DXGI_FORMAT_D16_UNORM;
        if (f.m_uBitsPerPixel == 32)
            return f.GetBits(EnPixelFormat::COMP_STENCIL) ? DXGI_FORMAT_D24_UNORM_S8_UINT : DXGI_FORMAT_D32_FLOAT;
        return f.m_uBitsPerPixel == 64 ? DXGI_FORMAT_D32_FLOAT_S8X24_UINT : DXGI_FORMAT_UNKNOWN;
    default: break;
    }
    // 32-bit colour of 8-bit components: sRGB, and the blue-first layouts, have their own formats.
    const u32 count = f.GetChannelCount();
    bool bytes = f.m_uBitsPerPixel == 32 && count > 0;
    for (u32 c = 0; c < count; ++c)
        bytes = bytes && f.m_akChannels[c].m_uBits == 8;
    if (bytes && srgb)
        return DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    if (bytes && f.m_akChannels[0].m_uMeaning == EnPixelFormat::COMP_BLUE)
        return f.GetBits(EnPixelFormat::COMP_ALPHA) ? DXGI_FORMAT_B8G8R8A8_UNORM : DXGI_FORMAT_B8G8R8X8_UNORM;
    // Else the first constant of the same bits, component count and components' bits and representation.
    for (u32 i = 0; i < 88; ++i)
    {
        const EnPixelFormat& k = PixelFormats()[i];
        if (k.m_eFormat == EnPixelFormat::FORMAT_DEPTH_STENCIL || k.m_uBitsPerPixel != f.m_uBitsPerPixel ||
            k.GetChannelCount() != count || (k.m_uExtra != 0) != srgb)
            continue;
        bool same = true;
        for (u32 c = 0; c < count && same; ++c)
            same = k.m_akChannels[c].m_uBits == f.m_akChannels[c].m_uBits &&
                   k.m_akChannels[c].m_uConvention == f.m_akChannels[c].m_uConvention &&
                   k.m_akChannels[c].m_uSigned == f.m_akChannels[c].m_uSigned;
        if (same)
            return PIXEL_ROWS[i].m_uFormat;
    }
    return DXGI_FORMAT_UNKNOWN;
}
