// ZrD3D10Recording: the modules, the DXGI factory (the machine the hooks name, or on the OpenGL device kind the
// driver's one adapter with the display's modes) and the recording Direct3D 10 device, which keeps everything in
// memory and draws nothing.
#include "platform/d3d10/ZrD3D10Device.h"

#include "platform/ZrPlatformWindow.h"

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace
{
ZrD3D10Hooks s_kHooks;
std::atomic<u32> s_eDeviceKind{ZR_D3D10_DEVICE_RECORDING};

void CopyWide(WCHAR* out, size_t capacity, const char* text)
{
    size_t i = 0;
    for (; i + 1 < capacity && text[i]; ++i)
        out[i] = WCHAR(u8(text[i]));
    out[i] = 0;
}

const DXGI_FORMAT kModeFormats[] = {DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R16G16B16A16_FLOAT,
                                    DXGI_FORMAT_R10G10B10A2_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB};
const u32 kModeSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1600, 900}, {1920, 1080}};

struct AdapterPlan
{
    std::string m_kName;
    u32 m_uDeviceId;
    u32 m_uOutputs;
    bool m_bOutputZeroWithoutModes;
    bool m_bPerfHUD;
    bool m_bDisplayModes = false; // the display's modes and desktop (the OpenGL kind's one output)
};
std::vector<AdapterPlan> Machine(u32 profile)
{
    if (s_eDeviceKind.load() == ZR_D3D10_DEVICE_GL)
        return {{ZrD3D10GLRendererName(), 0x0100, 1, false, false, true}};
    const AdapterPlan first{"Recording Adapter", 0x0100, 1, false, false};
    switch (profile)
    {
    case ZR_D3D10_PROFILE_TWO_ADAPTERS:
        return {first, {"Recording Adapter Two", 0x0200, 1, false, false}};
    case ZR_D3D10_PROFILE_PERFHUD:
        return {first, {"Recording PerfHUD Adapter", 0x0300, 1, false, true}};
    case ZR_D3D10_PROFILE_OUTPUT_WITHOUT_MODES:
        return {{"Recording Adapter", 0x0100, 2, true, false}, {"Recording Adapter Headless", 0x0400, 0, false, false}};
    default:
        return {first};
    }
}

class RecordingOutput final : public ZrD3D10Counted<IDXGIOutput, ZR_D3D10_OBJECT_OUTPUT>
{
public:
    RecordingOutput(IDXGIAdapter* adapter, u32 ordinal, bool modes, bool display)
        : m_pAdapter(adapter), m_uOrdinal(ordinal), m_bModes(modes), m_bDisplay(display)
    {
        m_pAdapter->AddRef();
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IDXGIOutput, object); }
    HRESULT GetParent(REFIID riid, void** parent) override { return m_pAdapter->QueryInterface(riid, parent); }
    HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) override
    {
        if (!desc)
            return DXGI_ERROR_INVALID_CALL;
        std::memset(desc, 0, sizeof *desc);
        char name[32];
        std::snprintf(name, sizeof name, "\\\\.\\DISPLAY%u", m_uOrdinal + 1);
        CopyWide(desc->DeviceName, 32, name);
        const ZrD3D10Hooks& h = ZrD3D10GetHooks();
        u32 width = h.m_uDesktopWidth, height = h.m_uDesktopHeight;
        ZrPlatformDisplayMode desktop{};
        if (m_bDisplay && ZrPlatformGetDesktopMode(&desktop))
            width = desktop.m_uWidth, height = desktop.m_uHeight;
        desc->DesktopCoordinates = RECT{LONG(m_uOrdinal * width), 0, LONG((m_uOrdinal + 1) * width), LONG(height)};
        desc->AttachedToDesktop = 1;
        desc->Rotation = DXGI_MODE_ROTATION_IDENTITY;
        return S_OK;
    }
    HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT, UINT* count, DXGI_MODE_DESC* modes) override
    {
        if (!count)
            return DXGI_ERROR_INVALID_CALL;
        std::vector<DXGI_MODE_DESC> list = List(format);
        if (!modes)
        {
            *count = UINT(list.size());
            return S_OK;
        }
        const UINT n = *count < list.size() ? *count : UINT(list.size());
        for (UINT i = 0; i < n; ++i)
            modes[i] = list[i];
        *count = n;
        return n < list.size() ? DXGI_ERROR_MORE_DATA : S_OK;
    }
    HRESULT FindClosestMatchingMode(const DXGI_MODE_DESC* mode, DXGI_MODE_DESC* closest, IUnknown*) override
    {
        if (!mode || !closest)
            return DXGI_ERROR_INVALID_CALL;
        const DXGI_FORMAT format = mode->Format ? mode->Format : DXGI_FORMAT_R8G8B8A8_UNORM;
        std::vector<DXGI_MODE_DESC> list = List(format);
        if (list.empty())
            return DXGI_ERROR_NOT_FOUND;
        // Nearest by size (a zero side matches any), then by refresh rate.
        u64 best = ~u64(0);
        for (const DXGI_MODE_DESC& m : list)
        {
            const i64 dw = mode->Width ? i64(m.Width) - i64(mode->Width) : 0;
            const i64 dh = mode->Height ? i64(m.Height) - i64(mode->Height) : 0;
            i64 dr = 0;
            if (mode->RefreshRate.Numerator && mode->RefreshRate.Denominator)
                dr = i64(m.RefreshRate.Numerator / m.RefreshRate.Denominator) -
                     i64(mode->RefreshRate.Numerator / mode->RefreshRate.Denominator);
            const u64 score = (u64(dw * dw + dh * dh) << 16) + u64(dr < 0 ? -dr : dr);
            if (score < best)
            {
                best = score;
                *closest = m;
            }
        }
        return S_OK;
    }

private:
    ~RecordingOutput() override { m_pAdapter->Release(); }
    std::vector<DXGI_MODE_DESC> List(DXGI_FORMAT format) const
    {
        std::vector<DXGI_MODE_DESC> list;
        if (!m_bModes)
            return list;
        bool listed = false;
        for (DXGI_FORMAT f : kModeFormats)
            listed = listed || f == format;
        if (!listed)
            return list;
        if (m_bDisplay)
        {
            ZrPlatformDisplayMode modes[256];
            u32 n = ZrPlatformGetDisplayModes(modes, 256);
            // A display that lists no mode (an off-screen or virtual one) still shows its desktop.
            if (n == 0 && ZrPlatformGetDesktopMode(&modes[0]))
                n = 1;
            for (u32 i = 0; i < n; ++i)
                list.push_back(DXGI_MODE_DESC{modes[i].m_uWidth, modes[i].m_uHeight,
                                              {modes[i].m_uRefreshRate ? modes[i].m_uRefreshRate : 60, 1}, format,
                                              DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE, DXGI_MODE_SCALING_UNSPECIFIED});
            if (n > 0)
                return list;
        }
        for (const auto& size : kModeSizes)
            list.push_back(DXGI_MODE_DESC{size[0], size[1], {60, 1}, format, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE,
                                          DXGI_MODE_SCALING_UNSPECIFIED});
        return list;
    }
    IDXGIAdapter* m_pAdapter;
    u32 m_uOrdinal;
    bool m_bModes;
    bool m_bDisplay;
};

class RecordingAdapter final : public ZrD3D10Counted<IDXGIAdapter, ZR_D3D10_OBJECT_ADAPTER>
{
public:
    RecordingAdapter(IDXGIFactory* factory, u32 ordinal, const AdapterPlan& plan)
        : m_pFactory(factory), m_uOrdinal(ordinal), m_kPlan(plan)
    {
        m_pFactory->AddRef();
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IDXGIAdapter, object); }
    HRESULT GetParent(REFIID riid, void** parent) override { return m_pFactory->QueryInterface(riid, parent); }
    HRESULT EnumOutputs(UINT output, IDXGIOutput** out) override
    {
        if (!out)
            return DXGI_ERROR_INVALID_CALL;
        *out = nullptr;
        if (output >= m_kPlan.m_uOutputs)
            return DXGI_ERROR_NOT_FOUND;
        const bool modes = !(output == 0 && m_kPlan.m_bOutputZeroWithoutModes);
        *out = new (std::nothrow) RecordingOutput(this, output, modes, m_kPlan.m_bDisplayModes);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override
    {
        if (!desc)
            return DXGI_ERROR_INVALID_CALL;
        std::memset(desc, 0, sizeof *desc);
        CopyWide(desc->Description, 128, m_kPlan.m_kName.c_str());
        desc->VendorId = 0x1D0C;
        desc->DeviceId = m_kPlan.m_uDeviceId;
        desc->DedicatedVideoMemory = SIZE_T(256) << 20;
        desc->SharedSystemMemory = SIZE_T(512) << 20;
        desc->AdapterLuid = LUID{m_uOrdinal + 1, 0};
        return S_OK;
    }
    u32 Ordinal() const { return m_uOrdinal; }
    bool IsPerfHUD() const { return m_kPlan.m_bPerfHUD; }

private:
    ~RecordingAdapter() override { m_pFactory->Release(); }
    IDXGIFactory* m_pFactory;
    u32 m_uOrdinal;
    AdapterPlan m_kPlan;
};

class RecordingFactory final : public ZrD3D10Counted<IDXGIFactory, ZR_D3D10_OBJECT_FACTORY>
{
public:
    RecordingFactory() : m_kMachine(Machine(ZrD3D10GetHooks().m_eProfile)) {}
    HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IDXGIFactory, object); }
    HRESULT GetParent(REFIID, void** parent) override
    {
        if (parent)
            *parent = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** out) override
    {
        if (!out)
            return DXGI_ERROR_INVALID_CALL;
        *out = nullptr;
        if (adapter >= m_kMachine.size())
            return DXGI_ERROR_NOT_FOUND;
        *out = new (std::nothrow) RecordingAdapter(this, adapter, m_kMachine[adapter]);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain) override;
    HRESULT MakeWindowAssociation(HWND window, UINT flags) override
    {
        if (flags & ~(DXGI_MWA_NO_WINDOW_CHANGES | DXGI_MWA_NO_ALT_ENTER | DXGI_MWA_NO_PRINT_SCREEN))
            return DXGI_ERROR_INVALID_CALL;
        m_pWindow = window;
        return S_OK;
    }
    HRESULT GetWindowAssociation(HWND* window) override
    {
        if (!window)
            return DXGI_ERROR_INVALID_CALL;
        *window = m_pWindow;
        return S_OK;
    }

private:
    std::vector<AdapterPlan> m_kMachine;
    HWND m_pWindow = nullptr;
};

// The recording device: clears write the pixels in memory, presents show nothing.
class RecordingDevice final : public ZrD3D10Device
{
public:
    explicit RecordingDevice(const ZrD3D10DeviceInfo& info) : ZrD3D10Device(info) {}
    void DoClearTarget(ZrD3D10TargetView* view, const float color[4]) override { ClearTargetInMemory(view, color); }
    void DoClearDepth(ZrD3D10DepthView* view, UINT flags, float depth, UINT8 stencil) override
    {
        ClearDepthInMemory(view, flags, depth, stencil);
    }
};

HRESULT RecordingFactory::CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain)
{
    return ZrD3D10CreateSwapChain(this, device, desc, chain);
}

class RecordingBlob final : public ZrD3D10Counted<ID3D10Blob, ZR_D3D10_OBJECT_BLOB>
{
public:
    explicit RecordingBlob(SIZE_T size) : m_kBytes(size, 0) {}
    HRESULT QueryInterface(REFIID riid, void** object) override { return AnswerUnknown(riid, object); }
    void* GetBufferPointer() override { return m_kBytes.data(); }
    SIZE_T GetBufferSize() override { return m_kBytes.size(); }

private:
    std::vector<u8> m_kBytes;
};

struct Entry
{
    const char* m_pName;
    void* m_pFunction;
};

// The modules: a load count each; their handles are the addresses of these tags.
struct Module
{
    const char* m_pName;
    std::atomic<u32> m_uLoads{0};
};
Module s_kD3D10{"D3D10.dll"};
Module s_kDXGI{"DXGI.dll"};
} // namespace

ZrD3D10Hooks& ZrD3D10GetHooks() { return s_kHooks; }
void ZrD3D10SetDeviceKind(EZrD3D10DeviceKind kind) { s_eDeviceKind.store(kind); }
EZrD3D10DeviceKind ZrD3D10GetDeviceKind() { return EZrD3D10DeviceKind(s_eDeviceKind.load()); }

ZrD3D10Device* ZrD3D10CreateRecordingDevice(const ZrD3D10DeviceInfo& info)
{
    return new (std::nothrow) RecordingDevice(info);
}
void ZrD3D10ResetHooks() { s_kHooks = ZrD3D10Hooks{}; }
void ZrD3D10HookNoDepthSupport(DXGI_FORMAT format)
{
    if (format < 128)
        s_kHooks.m_uNoDepthSupport[format >> 6] |= u64(1) << (format & 63);
}
void ZrD3D10HookPresentResult(HRESULT result)
{
    std::lock_guard<std::mutex> lock(ZrD3D10HookMutex());
    if (s_kHooks.m_uPresentResults < 8)
        s_kHooks.m_ahrPresent[s_kHooks.m_uPresentResults++] = result;
}

HRESULT D3D10CreateDevice(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE type, HMODULE software, UINT flags,
                          UINT sdkVersion, ID3D10Device** device)
{
    if (device)
        *device = nullptr;
    if (sdkVersion != D3D10_SDK_VERSION || (type == D3D10_DRIVER_TYPE_SOFTWARE) != (software != nullptr))
        return E_INVALIDARG;
    auto* recordingAdapter = dynamic_cast<RecordingAdapter*>(adapter);
    if (adapter && !recordingAdapter)
        return E_INVALIDARG;
    // An adapter goes with the hardware driver, or with the reference one on a PerfHUD adapter.
    if (recordingAdapter && type != D3D10_DRIVER_TYPE_HARDWARE &&
        !(type == D3D10_DRIVER_TYPE_REFERENCE && recordingAdapter->IsPerfHUD()))
        return E_INVALIDARG;
    if (recordingAdapter && type == D3D10_DRIVER_TYPE_HARDWARE && recordingAdapter->IsPerfHUD())
        return E_FAIL;
    {
        std::lock_guard<std::mutex> lock(ZrD3D10HookMutex());
        if (s_kHooks.m_uFailCreateDevice)
        {
            --s_kHooks.m_uFailCreateDevice;
            ZrD3D10Log("D3D10CreateDevice: an injected creation failure");
            return E_FAIL;
        }
    }
    if (type == D3D10_DRIVER_TYPE_REFERENCE && s_kHooks.m_bNoReferenceDriver)
        return DXGI_ERROR_UNSUPPORTED;
    if (!device)
        return S_FALSE; // a creation check: it would succeed
    ZrD3D10DeviceInfo info;
    info.m_eDriverType = type;
    info.m_iAdapter = recordingAdapter ? i32(recordingAdapter->Ordinal()) : (type == D3D10_DRIVER_TYPE_HARDWARE ? 0 : -1);
    info.m_uFlags = flags;
    *device = s_eDeviceKind.load() == ZR_D3D10_DEVICE_GL ? ZrD3D10CreateGLDevice(info)
                                                         : ZrD3D10CreateRecordingDevice(info);
    return *device ? S_OK : E_FAIL;
}

HRESULT D3D10CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE type, HMODULE software, UINT flags,
                                      UINT sdkVersion, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain,
                                      ID3D10Device** device)
{
    if (chain)
        *chain = nullptr;
    if (device)
        *device = nullptr;
    if (!desc || !chain || !device)
        return E_INVALIDARG;
    ID3D10Device* made = nullptr;
    HRESULT hr = D3D10CreateDevice(adapter, type, software, flags, sdkVersion, &made);
    if (hr != S_OK)
        return hr;
    IDXGIFactory* factory = nullptr;
    if (adapter)
        hr = adapter->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&factory));
    else
        hr = CreateDXGIFactory(IID_IDXGIFactory, reinterpret_cast<void**>(&factory));
    if (hr == S_OK)
    {
        hr = factory->CreateSwapChain(made, desc, chain);
        factory->Release();
    }
    if (hr != S_OK)
    {
        made->Release();
        return hr;
    }
    *device = made;
    return S_OK;
}

HRESULT D3D10CreateBlob(SIZE_T size, ID3D10Blob** blob)
{
    if (!blob)
        return E_INVALIDARG;
    *blob = nullptr;
    if (size == 0)
        return E_INVALIDARG;
    *blob = new (std::nothrow) RecordingBlob(size);
    return *blob ? S_OK : E_OUTOFMEMORY;
}

namespace
{
HRESULT Unavailable(const char* name)
{
    ZrD3D10Log("%s: not available yet", name);
    return E_NOTIMPL;
}
template <class T>
void Clear(T** out)
{
    if (out)
        *out = nullptr;
}
} // namespace

HRESULT D3D10CreateStateBlock(ID3D10Device*, D3D10_STATE_BLOCK_MASK*, IUnknown** stateBlock)
{
    Clear(stateBlock);
    return Unavailable("D3D10CreateStateBlock");
}
HRESULT D3D10GetInputAndOutputSignatureBlob(const void*, SIZE_T, ID3D10Blob** blob)
{
    Clear(blob);
    return Unavailable("D3D10GetInputAndOutputSignatureBlob");
}
HRESULT D3D10GetInputSignatureBlob(const void*, SIZE_T, ID3D10Blob** blob)
{
    Clear(blob);
    return Unavailable("D3D10GetInputSignatureBlob");
}
HRESULT D3D10GetOutputSignatureBlob(const void*, SIZE_T, ID3D10Blob** blob)
{
    Clear(blob);
    return Unavailable("D3D10GetOutputSignatureBlob");
}
HRESULT D3D10StateBlockMaskDifference(D3D10_STATE_BLOCK_MASK*, D3D10_STATE_BLOCK_MASK*, D3D10_STATE_BLOCK_MASK*)
{
    return Unavailable("D3D10StateBlockMaskDifference");
}
HRESULT D3D10StateBlockMaskDisableAll(D3D10_STATE_BLOCK_MASK*) { return Unavailable("D3D10StateBlockMaskDisableAll"); }
HRESULT D3D10StateBlockMaskDisableCapture(D3D10_STATE_BLOCK_MASK*, UINT, UINT, UINT)
{
    return Unavailable("D3D10StateBlockMaskDisableCapture");
}
HRESULT D3D10StateBlockMaskEnableAll(D3D10_STATE_BLOCK_MASK*) { return Unavailable("D3D10StateBlockMaskEnableAll"); }
HRESULT D3D10StateBlockMaskEnableCapture(D3D10_STATE_BLOCK_MASK*, UINT, UINT, UINT)
{
    return Unavailable("D3D10StateBlockMaskEnableCapture");
}
BOOL D3D10StateBlockMaskGetSetting(D3D10_STATE_BLOCK_MASK*, UINT, UINT)
{
    Unavailable("D3D10StateBlockMaskGetSetting");
    return 0;
}
HRESULT D3D10StateBlockMaskIntersect(D3D10_STATE_BLOCK_MASK*, D3D10_STATE_BLOCK_MASK*, D3D10_STATE_BLOCK_MASK*)
{
    return Unavailable("D3D10StateBlockMaskIntersect");
}
HRESULT D3D10StateBlockMaskUnion(D3D10_STATE_BLOCK_MASK*, D3D10_STATE_BLOCK_MASK*, D3D10_STATE_BLOCK_MASK*)
{
    return Unavailable("D3D10StateBlockMaskUnion");
}
HRESULT D3D10DisassembleShader(const void*, SIZE_T, BOOL, const char*, ID3D10Blob** text)
{
    Clear(text);
    return Unavailable("D3D10DisassembleShader");
}
HRESULT D3D10PreprocessShader(const char*, SIZE_T, const char*, const D3D10_SHADER_MACRO*, ID3D10Include*,
                              ID3D10Blob** text, ID3D10Blob** errors)
{
    Clear(text);
    Clear(errors);
    return Unavailable("D3D10PreprocessShader");
}
HRESULT D3D10CompileEffectFromMemory(void*, SIZE_T, const char*, const D3D10_SHADER_MACRO*, ID3D10Include*, UINT, UINT,
                                     ID3D10Blob** compiled, ID3D10Blob** errors)
{
    Clear(compiled);
    Clear(errors);
    return Unavailable("D3D10CompileEffectFromMemory");
}
HRESULT D3D10CreateEffectFromMemory(void*, SIZE_T, UINT, ID3D10Device*, IUnknown*, IUnknown** effect)
{
    Clear(effect);
    return Unavailable("D3D10CreateEffectFromMemory");
}
HRESULT D3D10CreateEffectPoolFromMemory(void*, SIZE_T, UINT, ID3D10Device*, IUnknown** pool)
{
    Clear(pool);
    return Unavailable("D3D10CreateEffectPoolFromMemory");
}
HRESULT D3D10DisassembleEffect(IUnknown*, BOOL, ID3D10Blob** text)
{
    Clear(text);
    return Unavailable("D3D10DisassembleEffect");
}

const char* D3D10GetVertexShaderProfile(ID3D10Device* device) { return device ? "vs_4_0" : nullptr; }
const char* D3D10GetGeometryShaderProfile(ID3D10Device* device) { return device ? "gs_4_0" : nullptr; }
const char* D3D10GetPixelShaderProfile(ID3D10Device* device) { return device ? "ps_4_0" : nullptr; }

HRESULT CreateDXGIFactory(REFIID riid, void** factory)
{
    if (!factory)
        return DXGI_ERROR_INVALID_CALL;
    *factory = nullptr;
    if (!(riid == IID_IDXGIFactory))
        return E_NOINTERFACE;
    *factory = static_cast<IDXGIFactory*>(new (std::nothrow) RecordingFactory());
    return *factory ? S_OK : E_OUTOFMEMORY;
}

HMODULE ZrD3D10LoadLibrary(const char* name)
{
    if (!name)
        return nullptr;
    Module* module = nullptr;
    if (std::strcmp(name, s_kD3D10.m_pName) == 0 && !s_kHooks.m_bD3D10Absent)
        module = &s_kD3D10;
    else if (std::strcmp(name, s_kDXGI.m_pName) == 0 && !s_kHooks.m_bDXGIAbsent)
        module = &s_kDXGI;
    if (!module)
        return nullptr;
    ++module->m_uLoads;
    return module;
}

void ZrD3D10FreeLibrary(HMODULE handle)
{
    auto* module = static_cast<Module*>(handle);
    if ((module == &s_kD3D10 || module == &s_kDXGI) && module->m_uLoads.load() > 0)
        --module->m_uLoads;
}

void* ZrD3D10GetProcAddress(HMODULE handle, const char* name)
{
    if (!name)
        return nullptr;
    if (handle == &s_kD3D10 && s_kD3D10.m_uLoads.load() > 0)
    {
        const Entry entries[] = {
            {"D3D10CreateDevice", reinterpret_cast<void*>(&D3D10CreateDevice)},
            {"D3D10CreateDeviceAndSwapChain", reinterpret_cast<void*>(&D3D10CreateDeviceAndSwapChain)},
            {"D3D10CreateBlob", reinterpret_cast<void*>(&D3D10CreateBlob)},
            {"D3D10GetVertexShaderProfile", reinterpret_cast<void*>(&D3D10GetVertexShaderProfile)},
            {"D3D10GetGeometryShaderProfile", reinterpret_cast<void*>(&D3D10GetGeometryShaderProfile)},
            {"D3D10GetPixelShaderProfile", reinterpret_cast<void*>(&D3D10GetPixelShaderProfile)},
            {"D3D10CreateStateBlock", reinterpret_cast<void*>(&D3D10CreateStateBlock)},
            {"D3D10GetInputAndOutputSignatureBlob", reinterpret_cast<void*>(&D3D10GetInputAndOutputSignatureBlob)},
            {"D3D10GetInputSignatureBlob", reinterpret_cast<void*>(&D3D10GetInputSignatureBlob)},
            {"D3D10GetOutputSignatureBlob", reinterpret_cast<void*>(&D3D10GetOutputSignatureBlob)},
            {"D3D10StateBlockMaskDifference", reinterpret_cast<void*>(&D3D10StateBlockMaskDifference)},
            {"D3D10StateBlockMaskDisableAll", reinterpret_cast<void*>(&D3D10StateBlockMaskDisableAll)},
            {"D3D10StateBlockMaskDisableCapture", reinterpret_cast<void*>(&D3D10StateBlockMaskDisableCapture)},
            {"D3D10StateBlockMaskEnableAll", reinterpret_cast<void*>(&D3D10StateBlockMaskEnableAll)},
            {"D3D10StateBlockMaskEnableCapture", reinterpret_cast<void*>(&D3D10StateBlockMaskEnableCapture)},
            {"D3D10StateBlockMaskGetSetting", reinterpret_cast<void*>(&D3D10StateBlockMaskGetSetting)},
            {"D3D10StateBlockMaskIntersect", reinterpret_cast<void*>(&D3D10StateBlockMaskIntersect)},
            {"D3D10StateBlockMaskUnion", reinterpret_cast<void*>(&D3D10StateBlockMaskUnion)},
            {"D3D10CompileShader", reinterpret_cast<void*>(&D3D10CompileShader)},
            {"D3D10DisassembleShader", reinterpret_cast<void*>(&D3D10DisassembleShader)},
            {"D3D10PreprocessShader", reinterpret_cast<void*>(&D3D10PreprocessShader)},
            {"D3D10ReflectShader", reinterpret_cast<void*>(&D3D10ReflectShader)},
            {"D3D10CompileEffectFromMemory", reinterpret_cast<void*>(&D3D10CompileEffectFromMemory)},
            {"D3D10CreateEffectFromMemory", reinterpret_cast<void*>(&D3D10CreateEffectFromMemory)},
            {"D3D10CreateEffectPoolFromMemory", reinterpret_cast<void*>(&D3D10CreateEffectPoolFromMemory)},
            {"D3D10DisassembleEffect", reinterpret_cast<void*>(&D3D10DisassembleEffect)},
        };
        const char* missing = s_kHooks.m_pMissingEntry;
        if (missing && std::strcmp(missing, name) == 0)
            return nullptr;
        for (const Entry& e : entries)
            if (std::strcmp(e.m_pName, name) == 0)
                return e.m_pFunction;
        return nullptr;
    }
    if (handle == &s_kDXGI && s_kDXGI.m_uLoads.load() > 0)
    {
        if (std::strcmp(name, "CreateDXGIFactory") == 0 && !s_kHooks.m_bNoCreateFactory)
            return reinterpret_cast<void*>(&CreateDXGIFactory);
        return nullptr;
    }
    return nullptr;
}
