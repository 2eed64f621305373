// EnD3D10SystemDesc: what the machine offers Direct3D 10, enumerated through DXGI before any renderer exists: its
// adapters, each adapter's outputs with their display modes in the four display formats, and the hardware and
// reference devices with their multisample quality levels. One shared description at a time; the renderer manager
// chooses from it and the renderer creates its device from the same one. Also the renderer's format tables.
#pragma once

#include "engine/main/EnPixelFormat.h"
#include "engine/main/EnRefObject.h"
#include "platform/d3d10/ZrD3D10.h"

#include <memory>
#include <vector>

class EnD3D10AdapterDesc;

// One kind of device of an adapter and the quality levels of each sample count in R8G8B8A8_UNORM.
class EnD3D10DeviceDesc
{
public:
    static constexpr u32 MAX_SAMPLES = 32;
    EnD3D10DeviceDesc(const EnD3D10AdapterDesc* adapter, u32 driverType) : m_pkAdapter(adapter), m_uDriverType(driverType) {}
    // Counts 1 to 32: the stored levels (true when not 0); any other count gives 0 and false.
    bool GetMultisampleQualityLevels(u32 samples, u32& levels) const;
    u32 GetDriverType() const { return m_uDriverType; }
    u32 GetHighestSampleCount() const { return m_uHighestSamples; }
    const EnD3D10AdapterDesc* GetAdapterDesc() const { return m_pkAdapter; }
    // Asks the device for every count.
    void Measure(ID3D10Device* device);

private:
    const EnD3D10AdapterDesc* m_pkAdapter;
    u32 m_uDriverType;
    u32 m_auLevels[MAX_SAMPLES] = {};
    u32 m_uHighestSamples = 0;
};

// One output of an adapter and its modes, grouped by format in the order R8G8B8A8_UNORM, R16G16B16A16_FLOAT,
// R10G10B10A2_UNORM, R8G8B8A8_UNORM_SRGB.
class EnD3D10OutputDesc
{
public:
    EnD3D10OutputDesc(const EnD3D10AdapterDesc* adapter, u32 ordinal, IDXGIOutput* output);
    ~EnD3D10OutputDesc();
    EnD3D10OutputDesc(const EnD3D10OutputDesc&) = delete;
    EnD3D10OutputDesc& operator=(const EnD3D10OutputDesc&) = delete;
    // false (with its warning) when the output tells no mode in the four formats or its lists change.
    bool EnumerateDisplayModes();
    bool ReadDesc();
    u32 GetOrdinal() const { return m_uOrdinal; }
    IDXGIOutput* GetOutput() const { return m_pOutput; }
    const DXGI_OUTPUT_DESC& GetDesc() const { return m_kDesc; }
    u32 GetDisplayModeCount() const { return u32(m_kModes.size()); }
    const DXGI_MODE_DESC* GetDisplayMode(u32 index) const { return index < m_kModes.size() ? &m_kModes[index] : nullptr; }
    const EnD3D10AdapterDesc* GetAdapterDesc() const { return m_pkAdapter; }

private:
    const EnD3D10AdapterDesc* m_pkAdapter;
    u32 m_uOrdinal;
    IDXGIOutput* m_pOutput;
    DXGI_OUTPUT_DESC m_kDesc{};
    std::vector<DXGI_MODE_DESC> m_kModes;
};

class EnD3D10AdapterDesc
{
public:
    EnD3D10AdapterDesc(i32 ordinal, IDXGIAdapter* adapter);
    ~EnD3D10AdapterDesc();
    EnD3D10AdapterDesc(const EnD3D10AdapterDesc&) = delete;
    EnD3D10AdapterDesc& operator=(const EnD3D10AdapterDesc&) = delete;
    bool ReadDesc();
    // The hardware then the reference device (a PerfHUD adapter: only the reference one); true when either exists.
    bool EnumerateDevices(bool haveFactory);
    // true when at least one output was kept.
    bool EnumerateOutputs(bool haveFactory);

    i32 GetOrdinal() const { return m_iOrdinal; }
    IDXGIAdapter* GetAdapter() const { return m_pAdapter; }
    const DXGI_ADAPTER_DESC& GetDesc() const { return m_kDesc; }
    const WCHAR* GetDescription() const { return m_kDesc.Description; }
    bool IsPerfHUD() const { return m_bPerfHUD; }
    u32 GetOutputCount() const { return u32(m_kOutputs.size()); }
    const EnD3D10OutputDesc* GetOutput(u32 index) const { return index < m_kOutputs.size() ? m_kOutputs[index].get() : nullptr; }
    // The reference device's description on a PerfHUD adapter, else the hardware one (either may be null).
    const EnD3D10DeviceDesc* GetDeviceDesc() const { return m_bPerfHUD ? m_pkReference.get() : m_pkHardware.get(); }
    const EnD3D10DeviceDesc* GetHardwareDeviceDesc() const { return m_pkHardware.get(); }
    const EnD3D10DeviceDesc* GetReferenceDeviceDesc() const { return m_pkReference.get(); }

private:
    i32 m_iOrdinal;
    IDXGIAdapter* m_pAdapter;
    DXGI_ADAPTER_DESC m_kDesc{};
    std::vector<std::unique_ptr<EnD3D10OutputDesc>> m_kOutputs;
    std::unique_ptr<EnD3D10DeviceDesc> m_pkHardware;
    std::unique_ptr<EnD3D10DeviceDesc> m_pkReference;
    bool m_bPerfHUD = false;
};

class EnD3D10SystemDesc : public EnRefObject
{
public:
    // The shared description, made (and enumerated) when none lives; it goes with its last holder.
    static void GetSystemDesc(EnPointer<EnD3D10SystemDesc>& out);
    ~EnD3D10SystemDesc() override;

    bool IsEnumerated() const { return m_bEnumerated; }
    // Drops every adapter description and enumerates again.
    bool Enumerate();
    u32 GetAdapterCount() const { return u32(m_kAdapters.size()); }
    const EnD3D10AdapterDesc* GetAdapter(u32 index) const
    {
        return index < m_kAdapters.size() ? m_kAdapters[index].get() : nullptr;
    }
    IDXGIFactory* GetFactory() const { return m_pFactory; }

    //-----------------------------------------------------------------------------
    // format tables
    //-----------------------------------------------------------------------------
    // The enumerator's name of DXGI formats 1 to 87, without "DXGI_FORMAT_" unless asked; "Unknown format" else.
    static const char* GetFormatName(u32 format, bool withPrefix);
    // 128, 96, 64, 32, 16, 8, 1 or 0 (block formats) for formats 1 to 88; -1 outside.
    static i32 GetBitsPerPixel(u32 format);
    // The DXGI format of an engine data-stream element format; 0 for one without.
    static u32 GetDXGIFormatForElement(u32 elementFormat);
    // The renderer's pixel-format constant of DXGI formats 1 to 88 (its renderer hint is the format); null else.
    static const EnPixelFormat* GetPixelFormat(u32 format);
    // A pixel format's DXGI format: its hint, else derived from its kind, bits, sRGB and components; 0 for none.
    static u32 GetDXGIFormat(const EnPixelFormat& format);
    // false only for B8G8R8X8_UNORM.
    static bool IsNotB8G8R8X8(u32 format) { return format != DXGI_FORMAT_B8G8R8X8_UNORM; }

private:
    EnD3D10SystemDesc();
    // The DXGI module and factory; false (reported) leaves neither.
    bool OpenFactory();
    std::vector<std::unique_ptr<EnD3D10AdapterDesc>> m_kAdapters;
    HMODULE m_pModule = nullptr;
    IDXGIFactory* m_pFactory = nullptr;
    bool m_bEnumerated = false;
};
