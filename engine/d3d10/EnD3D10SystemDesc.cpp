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
