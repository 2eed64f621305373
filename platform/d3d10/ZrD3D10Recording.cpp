// ZrD3D10Recording: the modules, the recording DXGI (a factory describing the machine the hooks name) and the
// recording Direct3D 10 device, which keeps everything in memory and draws nothing.
#include "platform/d3d10/ZrD3D10Hooks.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace
{
std::atomic<ZrD3D10LogFunction> s_pfnLog{nullptr};
std::atomic<u32> s_auLive[ZR_D3D10_OBJECT_KIND_COUNT];
ZrD3D10Hooks s_kHooks;
std::mutex s_kHookMutex; // guards the creation-failure counter

void Log(const char* format, ...)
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

void CopyWide(WCHAR* out, size_t capacity, const char* text)
{
    size_t i = 0;
    for (; i + 1 < capacity && text[i]; ++i)
        out[i] = WCHAR(u8(text[i]));
    out[i] = 0;
}

// Reference counting and the live count of one kind.
template <class Interface, EZrD3D10ObjectKind Kind>
class Counted : public Interface
{
public:
    Counted() { ++s_auLive[Kind]; }
    u32 AddRef() override { return ++m_uRefs; }
    u32 Release() override
    {
        const u32 left = --m_uRefs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    ~Counted() override { --s_auLive[Kind]; }
    HRESULT Answer(REFIID riid, const GUID& own, void** object)
    {
        if (!object)
            return E_INVALIDARG;
        if (riid == own || riid == IID_IUnknown || riid == IID_IDXGIObject)
        {
            AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    std::atomic<u32> m_uRefs{1};
};

const DXGI_FORMAT kModeFormats[] = {DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R16G16B16A16_FLOAT,
                                    DXGI_FORMAT_R10G10B10A2_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB};
const u32 kModeSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1600, 900}, {1920, 1080}};

struct AdapterSpec
{
    const char* m_pName;
    u32 m_uDeviceId;
    u32 m_uOutputs;
    bool m_bOutputZeroWithoutModes;
    bool m_bPerfHUD;
};
std::vector<AdapterSpec> Machine(u32 profile)
{
    const AdapterSpec first{"Recording Adapter", 0x0100, 1, false, false};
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

class RecordingOutput final : public Counted<IDXGIOutput, ZR_D3D10_OBJECT_OUTPUT>
{
public:
    RecordingOutput(IDXGIAdapter* adapter, u32 ordinal, bool modes) : m_pAdapter(adapter), m_uOrdinal(ordinal), m_bModes(modes)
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
        desc->DesktopCoordinates = RECT{LONG(m_uOrdinal * h.m_uDesktopWidth), 0,
                                        LONG((m_uOrdinal + 1) * h.m_uDesktopWidth), LONG(h.m_uDesktopHeight)};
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
        for (const auto& size : kModeSizes)
            list.push_back(DXGI_MODE_DESC{size[0], size[1], {60, 1}, format, DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE,
                                          DXGI_MODE_SCALING_UNSPECIFIED});
        return list;
    }
    IDXGIAdapter* m_pAdapter;
    u32 m_uOrdinal;
    bool m_bModes;
};

class RecordingAdapter final : public Counted<IDXGIAdapter, ZR_D3D10_OBJECT_ADAPTER>
{
public:
    RecordingAdapter(IDXGIFactory* factory, u32 ordinal, const AdapterSpec& spec)
        : m_pFactory(factory), m_uOrdinal(ordinal), m_kSpec(spec)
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
        if (output >= m_kSpec.m_uOutputs)
            return DXGI_ERROR_NOT_FOUND;
        const bool modes = !(output == 0 && m_kSpec.m_bOutputZeroWithoutModes);
        *out = new (std::nothrow) RecordingOutput(this, output, modes);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override
    {
        if (!desc)
            return DXGI_ERROR_INVALID_CALL;
        std::memset(desc, 0, sizeof *desc);
        CopyWide(desc->Description, 128, m_kSpec.m_pName);
        desc->VendorId = 0x1D0C;
        desc->DeviceId = m_kSpec.m_uDeviceId;
        desc->DedicatedVideoMemory = SIZE_T(256) << 20;
        desc->SharedSystemMemory = SIZE_T(512) << 20;
        desc->AdapterLuid = LUID{m_uOrdinal + 1, 0};
        return S_OK;
    }
    u32 Ordinal() const { return m_uOrdinal; }
    bool IsPerfHUD() const { return m_kSpec.m_bPerfHUD; }

private:
    ~RecordingAdapter() override { m_pFactory->Release(); }
    IDXGIFactory* m_pFactory;
    u32 m_uOrdinal;
    AdapterSpec m_kSpec;
};

class RecordingFactory final : public Counted<IDXGIFactory, ZR_D3D10_OBJECT_FACTORY>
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
    std::vector<AdapterSpec> m_kMachine;
    HWND m_pWindow = nullptr;
};

bool IsDepthFormat(u32 f)
{
    return f == DXGI_FORMAT_D32_FLOAT_S8X24_UINT || f == DXGI_FORMAT_D32_FLOAT || f == DXGI_FORMAT_D24_UNORM_S8_UINT ||
           f == DXGI_FORMAT_D16_UNORM;
}
bool IsBlockFormat(u32 f) { return f >= DXGI_FORMAT_BC1_TYPELESS && f <= DXGI_FORMAT_BC5_SNORM; }

class RecordingDevice final : public Counted<ID3D10Device, ZR_D3D10_OBJECT_DEVICE>
{
public:
    RecordingDevice(const ZrD3D10DeviceInfo& info) : m_kInfo(info)
    {
        const ZrD3D10Hooks& h = ZrD3D10GetHooks();
        m_uMaxSamples = h.m_uMaxSampleCount;
        for (u32 f = 1; f < ZR_DXGI_FORMAT_COUNT; ++f)
            m_auSupport[f] = Support(f, h);
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_ID3D10Device, object); }
    HRESULT CheckFormatSupport(DXGI_FORMAT format, UINT* support) override
    {
        if (!support)
            return E_INVALIDARG;
        *support = format < ZR_DXGI_FORMAT_COUNT ? m_auSupport[format] : 0;
        return *support ? S_OK : E_FAIL;
    }
    HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* levels) override
    {
        if (!levels)
            return E_INVALIDARG;
        *levels = 0;
        if (sampleCount == 0 || sampleCount > D3D10_MAX_MULTISAMPLE_SAMPLE_COUNT)
            return E_FAIL;
        const UINT support = format < ZR_DXGI_FORMAT_COUNT ? m_auSupport[format] : 0;
        if (!(support & (D3D10_FORMAT_SUPPORT_RENDER_TARGET | D3D10_FORMAT_SUPPORT_DEPTH_STENCIL)))
            return S_OK;
        const bool power = (sampleCount & (sampleCount - 1)) == 0;
        if (sampleCount == 1)
            *levels = 1;
        else if (power && sampleCount <= m_uMaxSamples)
            *levels = sampleCount;
        return S_OK;
    }
    HRESULT GetDeviceRemovedReason() override { return S_OK; }
    UINT GetCreationFlags() override { return m_kInfo.m_uFlags; }
    const ZrD3D10DeviceInfo& Info() const { return m_kInfo; }

private:
    static UINT Support(u32 f, const ZrD3D10Hooks& h)
    {
        if (f >= DXGI_FORMAT_B5G6R5_UNORM && f <= DXGI_FORMAT_B8G8R8X8_UNORM)
            return 0; // not Direct3D 10 formats
        UINT bits = D3D10_FORMAT_SUPPORT_TEXTURE2D | D3D10_FORMAT_SUPPORT_TEXTURECUBE | D3D10_FORMAT_SUPPORT_MIP |
                    D3D10_FORMAT_SUPPORT_CPU_LOCKABLE | D3D10_FORMAT_SUPPORT_CAST_WITHIN_BIT_LAYOUT;
        if (IsDepthFormat(f))
        {
            const bool cleared = (h.m_uNoDepthSupport[f >> 6] >> (f & 63)) & 1;
            bits = D3D10_FORMAT_SUPPORT_TEXTURE2D | D3D10_FORMAT_SUPPORT_TEXTURECUBE |
                   (cleared ? 0 : D3D10_FORMAT_SUPPORT_DEPTH_STENCIL | D3D10_FORMAT_SUPPORT_MULTISAMPLE_RENDERTARGET);
            return bits;
        }
        bits |= D3D10_FORMAT_SUPPORT_SHADER_LOAD | D3D10_FORMAT_SUPPORT_SHADER_SAMPLE;
        if (IsBlockFormat(f))
            return bits;
        bits |= D3D10_FORMAT_SUPPORT_BUFFER | D3D10_FORMAT_SUPPORT_IA_VERTEX_BUFFER |
                D3D10_FORMAT_SUPPORT_RENDER_TARGET | D3D10_FORMAT_SUPPORT_BLENDABLE |
                D3D10_FORMAT_SUPPORT_MIP_AUTOGEN | D3D10_FORMAT_SUPPORT_MULTISAMPLE_RENDERTARGET |
                D3D10_FORMAT_SUPPORT_MULTISAMPLE_RESOLVE;
        if (f == DXGI_FORMAT_R16_UINT || f == DXGI_FORMAT_R32_UINT)
            bits |= D3D10_FORMAT_SUPPORT_IA_INDEX_BUFFER;
        if (f == DXGI_FORMAT_R8G8B8A8_UNORM || f == DXGI_FORMAT_R8G8B8A8_UNORM_SRGB ||
            f == DXGI_FORMAT_R10G10B10A2_UNORM || f == DXGI_FORMAT_R16G16B16A16_FLOAT)
            bits |= D3D10_FORMAT_SUPPORT_DISPLAY;
        return bits;
    }
    ZrD3D10DeviceInfo m_kInfo;
    u32 m_uMaxSamples = 8;
    UINT m_auSupport[ZR_DXGI_FORMAT_COUNT] = {};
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
void ZrD3D10ResetHooks() { s_kHooks = ZrD3D10Hooks{}; }
void ZrD3D10HookNoDepthSupport(DXGI_FORMAT format)
{
    if (format < 128)
        s_kHooks.m_uNoDepthSupport[format >> 6] |= u64(1) << (format & 63);
}
void ZrD3D10SetLogFunction(ZrD3D10LogFunction function) { s_pfnLog.store(function); }
u32 ZrD3D10LiveObjects(EZrD3D10ObjectKind kind) { return kind < ZR_D3D10_OBJECT_KIND_COUNT ? s_auLive[kind].load() : 0; }

bool ZrD3D10GetDeviceInfo(ID3D10Device* device, ZrD3D10DeviceInfo* info)
{
    auto* recording = dynamic_cast<RecordingDevice*>(device);
    if (!recording || !info)
        return false;
    *info = recording->Info();
    return true;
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
        std::lock_guard<std::mutex> lock(s_kHookMutex);
        if (s_kHooks.m_uFailCreateDevice)
        {
            --s_kHooks.m_uFailCreateDevice;
            Log("D3D10CreateDevice: an injected creation failure");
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
    *device = new (std::nothrow) RecordingDevice(info);
    return *device ? S_OK : E_OUTOFMEMORY;
}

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
        if (std::strcmp(name, "D3D10CreateDevice") == 0)
            return reinterpret_cast<void*>(&D3D10CreateDevice);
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
