// ZrD3D10Recording: the modules, the recording DXGI (a factory describing the machine the hooks name) and the
// recording Direct3D 10 device, which keeps everything in memory and draws nothing.
#include "platform/d3d10/ZrD3D10Hooks.h"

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
            LastRelease();
        return left;
    }
    u32 Refs() const { return m_uRefs.load(); }

protected:
    ~Counted() override { --s_auLive[Kind]; }
    virtual void LastRelease() { delete this; }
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

struct AdapterPlan
{
    const char* m_pName;
    u32 m_uDeviceId;
    u32 m_uOutputs;
    bool m_bOutputZeroWithoutModes;
    bool m_bPerfHUD;
};
std::vector<AdapterPlan> Machine(u32 profile)
{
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
        *out = new (std::nothrow) RecordingOutput(this, output, modes);
        return *out ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override
    {
        if (!desc)
            return DXGI_ERROR_INVALID_CALL;
        std::memset(desc, 0, sizeof *desc);
        CopyWide(desc->Description, 128, m_kPlan.m_pName);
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

bool IsDepthFormat(u32 f)
{
    return f == DXGI_FORMAT_D32_FLOAT_S8X24_UINT || f == DXGI_FORMAT_D32_FLOAT || f == DXGI_FORMAT_D24_UNORM_S8_UINT ||
           f == DXGI_FORMAT_D16_UNORM;
}
bool IsBlockFormat(u32 f) { return f >= DXGI_FORMAT_BC1_TYPELESS && f <= DXGI_FORMAT_BC5_SNORM; }

class RecordingDevice;

// Bytes of a format's 4 × 4 block (block formats) or pixel (others, rounded up; R1 counts 1).
bool BlockFormat(u32 f, u32* bytes)
{
    if (!IsBlockFormat(f))
        return false;
    *bytes = (f <= DXGI_FORMAT_BC1_UNORM_SRGB || (f >= DXGI_FORMAT_BC4_TYPELESS && f <= DXGI_FORMAT_BC4_SNORM)) ? 8 : 16;
    return true;
}
u32 PixelBytes(u32 f)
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

// A device's child: keeps its device alive (the device goes when neither references nor children are left).
void ChildMade(RecordingDevice* device);
void ChildGone(RecordingDevice* device);
ID3D10Device* AsDevice(RecordingDevice* device);

class RecordingTexture final : public Counted<ID3D10Texture2D, ZR_D3D10_OBJECT_TEXTURE>
{
public:
    RecordingTexture(RecordingDevice* device, const D3D10_TEXTURE2D_DESC& desc) : m_pDevice(device), m_kDesc(desc)
    {
        ChildMade(m_pDevice);
        const u32 levels = m_kDesc.MipLevels;
        m_kLevels.resize(size_t(levels) * m_kDesc.ArraySize);
        for (u32 slice = 0; slice < m_kDesc.ArraySize; ++slice)
            for (u32 level = 0; level < levels; ++level)
            {
                Level& l = m_kLevels[slice * levels + level];
                l.m_uWidth = m_kDesc.Width >> level ? m_kDesc.Width >> level : 1;
                l.m_uHeight = m_kDesc.Height >> level ? m_kDesc.Height >> level : 1;
                u32 block = 0;
                if (BlockFormat(m_kDesc.Format, &block))
                {
                    l.m_uPitch = ((l.m_uWidth + 3) / 4) * block;
                    l.m_uRows = (l.m_uHeight + 3) / 4;
                }
                else
                {
                    l.m_uPitch = m_kDesc.Format == DXGI_FORMAT_R1_UNORM ? (l.m_uWidth + 7) / 8
                                                                         : l.m_uWidth * PixelBytes(m_kDesc.Format);
                    l.m_uRows = l.m_uHeight;
                }
                l.m_kBytes.assign(size_t(l.m_uPitch) * l.m_uRows * m_kDesc.SampleDesc.Count, 0);
            }
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_ID3D10Texture2D, object); }
    void GetDevice(ID3D10Device** device) override
    {
        if (!device)
            return;
        *device = AsDevice(m_pDevice);
        (*device)->AddRef();
    }
    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override
    {
        if (dimension)
            *dimension = D3D10_RESOURCE_DIMENSION_TEXTURE2D;
    }
    void GetDesc(D3D10_TEXTURE2D_DESC* desc) override
    {
        if (desc)
            *desc = m_kDesc;
    }
    HRESULT Map(UINT subresource, D3D10_MAP type, UINT flags, D3D10_MAPPED_TEXTURE2D* mapped) override;
    void Unmap(UINT subresource) override
    {
        if (subresource < m_kLevels.size())
            m_kLevels[subresource].m_bMapped = false;
    }

    struct Level
    {
        u32 m_uWidth = 0, m_uHeight = 0, m_uPitch = 0, m_uRows = 0;
        std::vector<u8> m_kBytes;
        bool m_bMapped = false;
    };
    const D3D10_TEXTURE2D_DESC& Desc() const { return m_kDesc; }
    Level* Sub(u32 level, u32 slice)
    {
        return level < m_kDesc.MipLevels && slice < m_kDesc.ArraySize ? &m_kLevels[slice * m_kDesc.MipLevels + level]
                                                                      : nullptr;
    }
    std::vector<Level>& Levels() { return m_kLevels; }
    RecordingDevice* Owner() const { return m_pDevice; }

private:
    ~RecordingTexture() override { ChildGone(m_pDevice); }
    RecordingDevice* m_pDevice;
    D3D10_TEXTURE2D_DESC m_kDesc;
    std::vector<Level> m_kLevels;
};

// A view of levels and slices of a texture; render-target and depth-stencil views share it.
template <class Interface, class Desc>
class RecordingView final : public Counted<Interface, ZR_D3D10_OBJECT_VIEW>
{
public:
    RecordingView(RecordingTexture* texture, const Desc& desc, u32 level, u32 first, u32 count)
        : m_pTexture(texture), m_kDesc(desc), m_uLevel(level), m_uFirst(first), m_uCount(count)
    {
        m_pTexture->AddRef();
    }
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        if (riid == IID_IUnknown)
        {
            this->AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    void GetDevice(ID3D10Device** device) override { m_pTexture->GetDevice(device); }
    void GetResource(ID3D10Resource** resource) override
    {
        if (!resource)
            return;
        m_pTexture->AddRef();
        *resource = m_pTexture;
    }
    void GetDesc(Desc* desc) override
    {
        if (desc)
            *desc = m_kDesc;
    }
    RecordingTexture* Texture() const { return m_pTexture; }
    u32 Level() const { return m_uLevel; }
    u32 First() const { return m_uFirst; }
    u32 Count() const { return m_uCount; }

private:
    ~RecordingView() override { m_pTexture->Release(); }
    RecordingTexture* m_pTexture;
    Desc m_kDesc;
    u32 m_uLevel, m_uFirst, m_uCount;
};
using RecordingTargetView = RecordingView<ID3D10RenderTargetView, D3D10_RENDER_TARGET_VIEW_DESC>;
using RecordingDepthView = RecordingView<ID3D10DepthStencilView, D3D10_DEPTH_STENCIL_VIEW_DESC>;

u8 UnitByte(float v)
{
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return u8(v * 255.0f + 0.5f);
}
float ToSrgb(float v)
{
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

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
    HRESULT GetDeviceRemovedReason() override { return m_hrRemoved; }
    UINT GetCreationFlags() override { return m_kInfo.m_uFlags; }

    HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                            ID3D10Texture2D** texture) override
    {
        if (texture)
            *texture = nullptr;
        if (m_hrRemoved != S_OK)
            return m_hrRemoved;
        D3D10_TEXTURE2D_DESC d;
        if (!desc || !ValidTexture(*desc, initial, &d))
        {
            Log("ID3D10Device::CreateTexture2D: an invalid description");
            return E_INVALIDARG;
        }
        if (!texture)
            return S_FALSE;
        auto* t = new (std::nothrow) RecordingTexture(this, d);
        if (!t)
            return E_OUTOFMEMORY;
        if (initial)
            for (size_t i = 0; i < t->Levels().size(); ++i)
            {
                RecordingTexture::Level& l = t->Levels()[i];
                if (!initial[i].pSysMem)
                {
                    t->Release();
                    return E_INVALIDARG;
                }
                const u32 pitch = initial[i].SysMemPitch ? initial[i].SysMemPitch : l.m_uPitch;
                if (pitch < l.m_uPitch)
                {
                    t->Release();
                    return E_INVALIDARG;
                }
                for (u32 row = 0; row < l.m_uRows; ++row)
                    std::memcpy(&l.m_kBytes[size_t(row) * l.m_uPitch],
                                static_cast<const u8*>(initial[i].pSysMem) + size_t(row) * pitch, l.m_uPitch);
            }
        *texture = t;
        return S_OK;
    }
    HRESULT CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                   ID3D10RenderTargetView** view) override
    {
        return CreateView<RecordingTargetView>(resource, desc, view, D3D10_BIND_RENDER_TARGET,
                                               D3D10_RTV_DIMENSION_TEXTURE2D, D3D10_RTV_DIMENSION_TEXTURE2DARRAY,
                                               D3D10_RTV_DIMENSION_TEXTURE2DMS);
    }
    HRESULT CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D10DepthStencilView** view) override
    {
        return CreateView<RecordingDepthView>(resource, desc, view, D3D10_BIND_DEPTH_STENCIL,
                                              D3D10_DSV_DIMENSION_TEXTURE2D, D3D10_DSV_DIMENSION_TEXTURE2DARRAY,
                                              D3D10_DSV_DIMENSION_TEXTURE2DMS);
    }
    // Target and depth views share their rules: the same description members under their own dimension names.
    template <class TView, class TDesc, class TOut>
    HRESULT CreateView(ID3D10Resource* resource, const TDesc* desc, TOut** view, UINT bind, int dim2D, int dimArray,
                       int dimMS)
    {
        if (view)
            *view = nullptr;
        auto* t = OwnTexture(resource);
        if (!t || !(t->Desc().BindFlags & bind))
            return E_INVALIDARG;
        using TDimension = decltype(TDesc::ViewDimension);
        TDesc d{};
        const bool ms = t->Desc().SampleDesc.Count > 1;
        if (desc)
            d = *desc;
        else
        {
            d.Format = t->Desc().Format;
            d.ViewDimension = TDimension(ms ? dimMS : t->Desc().ArraySize > 1 ? dimArray : dim2D);
            d.Texture2DArray = {0, 0, t->Desc().ArraySize};
        }
        u32 level = 0, first = 0, count = 1;
        const int dimension = int(d.ViewDimension);
        if (dimension == dim2D)
            level = d.Texture2D.MipSlice;
        else if (dimension == dimArray)
            level = d.Texture2DArray.MipSlice, first = d.Texture2DArray.FirstArraySlice, count = d.Texture2DArray.ArraySize;
        else if (dimension != dimMS)
            return E_INVALIDARG;
        if (!ValidView(t, d.Format, level, first, count, ms != (dimension == dimMS)))
            return E_INVALIDARG;
        if (d.Format == DXGI_FORMAT_UNKNOWN)
            d.Format = t->Desc().Format;
        if (!view)
            return S_FALSE;
        *view = new (std::nothrow) TView(t, d, level, first, count);
        return *view ? S_OK : E_OUTOFMEMORY;
    }
    void OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* views, ID3D10DepthStencilView* depth) override
    {
        Record(ZR_D3D10_CALL_SET_TARGETS, count);
        if (count > D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT || (count && !views))
        {
            Log("ID3D10Device::OMSetRenderTargets: %u targets asked; nothing bound", count);
            return;
        }
        // Bound views are held; the ones let go are released after the new ones are taken.
        ID3D10RenderTargetView* old[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT];
        std::memcpy(old, m_apTargets, sizeof old);
        ID3D10DepthStencilView* oldDepth = m_pDepth;
        for (u32 i = 0; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i)
        {
            m_apTargets[i] = i < count ? views[i] : nullptr;
            if (m_apTargets[i])
                m_apTargets[i]->AddRef();
        }
        m_pDepth = depth;
        if (m_pDepth)
            m_pDepth->AddRef();
        for (ID3D10RenderTargetView* v : old)
            if (v)
                v->Release();
        if (oldDepth)
            oldDepth->Release();
    }
    void OMGetRenderTargets(UINT count, ID3D10RenderTargetView** views, ID3D10DepthStencilView** depth) override
    {
        for (u32 i = 0; views && i < count; ++i)
        {
            views[i] = i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT ? m_apTargets[i] : nullptr;
            if (views[i])
                views[i]->AddRef();
        }
        if (depth)
        {
            *depth = m_pDepth;
            if (m_pDepth)
                m_pDepth->AddRef();
        }
    }
    void ClearRenderTargetView(ID3D10RenderTargetView* view, const float color[4]) override
    {
        auto* v = dynamic_cast<RecordingTargetView*>(view);
        if (!v || !color || v->Texture()->Owner() != this)
            return;
        Record(ZR_D3D10_CALL_CLEAR_TARGET);
        u8 pixel[16];
        u32 size = 0;
        DXGI_FORMAT format = DXGI_FORMAT(0);
        D3D10_RENDER_TARGET_VIEW_DESC d;
        v->GetDesc(&d);
        format = d.Format;
        const float r = color[0], g = color[1], b = color[2], a = color[3];
        switch (format)
        {
        case DXGI_FORMAT_R8G8B8A8_UNORM:
            pixel[0] = UnitByte(r), pixel[1] = UnitByte(g), pixel[2] = UnitByte(b), pixel[3] = UnitByte(a), size = 4;
            break;
        case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
            pixel[0] = UnitByte(ToSrgb(r)), pixel[1] = UnitByte(ToSrgb(g)), pixel[2] = UnitByte(ToSrgb(b));
            pixel[3] = UnitByte(a), size = 4;
            break;
        case DXGI_FORMAT_B8G8R8A8_UNORM:
        case DXGI_FORMAT_B8G8R8X8_UNORM:
            pixel[0] = UnitByte(b), pixel[1] = UnitByte(g), pixel[2] = UnitByte(r), pixel[3] = UnitByte(a), size = 4;
            break;
        case DXGI_FORMAT_R32G32B32A32_FLOAT:
            std::memcpy(pixel, color, 16), size = 16;
            break;
        case DXGI_FORMAT_R10G10B10A2_UNORM:
        {
            auto unit = [](float x, float m) { x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); return u32(x * m + 0.5f); };
            const u32 packed = unit(r, 1023) | (unit(g, 1023) << 10) | (unit(b, 1023) << 20) | (unit(a, 3) << 30);
            std::memcpy(pixel, &packed, 4), size = 4;
            break;
        }
        default:
            return; // other formats are only counted
        }
        for (u32 s = v->First(); s < v->First() + v->Count(); ++s)
            if (RecordingTexture::Level* l = v->Texture()->Sub(v->Level(), s))
                for (size_t o = 0; o + size <= l->m_kBytes.size(); o += size)
                    std::memcpy(&l->m_kBytes[o], pixel, size);
    }
    void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT flags, float depth, UINT8 stencil) override
    {
        auto* v = dynamic_cast<RecordingDepthView*>(view);
        if (!v || v->Texture()->Owner() != this)
            return;
        Record(ZR_D3D10_CALL_CLEAR_DEPTH_STENCIL, flags);
        depth = depth < 0.0f ? 0.0f : (depth > 1.0f ? 1.0f : depth);
        const u32 format = v->Texture()->Desc().Format;
        for (u32 s = v->First(); s < v->First() + v->Count(); ++s)
        {
            RecordingTexture::Level* l = v->Texture()->Sub(v->Level(), s);
            if (!l)
                continue;
            u8* p = l->m_kBytes.data();
            const size_t n = l->m_kBytes.size();
            if (format == DXGI_FORMAT_D24_UNORM_S8_UINT)
                for (size_t o = 0; o + 4 <= n; o += 4)
                {
                    u32 x;
                    std::memcpy(&x, p + o, 4);
                    if (flags & D3D10_CLEAR_DEPTH)
                        x = (x & 0xFF000000u) | (u32(double(depth) * 16777215.0 + 0.5) & 0x00FFFFFFu);
                    if (flags & D3D10_CLEAR_STENCIL)
                        x = (x & 0x00FFFFFFu) | (u32(stencil) << 24);
                    std::memcpy(p + o, &x, 4);
                }
            else if (format == DXGI_FORMAT_D32_FLOAT && (flags & D3D10_CLEAR_DEPTH))
                for (size_t o = 0; o + 4 <= n; o += 4)
                    std::memcpy(p + o, &depth, 4);
            else if (format == DXGI_FORMAT_D16_UNORM && (flags & D3D10_CLEAR_DEPTH))
                for (size_t o = 0; o + 2 <= n; o += 2)
                {
                    const u16 x = u16(depth * 65535.0f + 0.5f);
                    std::memcpy(p + o, &x, 2);
                }
            else if (format == DXGI_FORMAT_D32_FLOAT_S8X24_UINT)
                for (size_t o = 0; o + 8 <= n; o += 8)
                {
                    if (flags & D3D10_CLEAR_DEPTH)
                        std::memcpy(p + o, &depth, 4);
                    if (flags & D3D10_CLEAR_STENCIL)
                        p[o + 4] = stencil;
                }
        }
    }
    void RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) override
    {
        Record(ZR_D3D10_CALL_SET_VIEWPORTS, count);
        m_uViewports = 0;
        for (u32 i = 0; viewports && i < count && i < 16; ++i)
            m_akViewports[m_uViewports++] = viewports[i];
    }
    void RSGetViewports(UINT* count, D3D10_VIEWPORT* viewports) override
    {
        if (!count)
            return;
        if (viewports)
            for (u32 i = 0; i < *count && i < m_uViewports; ++i)
                viewports[i] = m_akViewports[i];
        *count = m_uViewports;
    }
    void CopyResource(ID3D10Resource* dest, ID3D10Resource* source) override
    {
        auto* d = OwnTexture(dest);
        auto* s = OwnTexture(source);
        if (!d || !s || d == s || d->Desc().Usage == D3D10_USAGE_IMMUTABLE || d->Levels().size() != s->Levels().size() ||
            d->Desc().Width != s->Desc().Width || d->Desc().Height != s->Desc().Height ||
            PixelBytes(d->Desc().Format) != PixelBytes(s->Desc().Format) ||
            d->Desc().SampleDesc.Count != s->Desc().SampleDesc.Count)
        {
            Log("ID3D10Device::CopyResource: resources that do not match; nothing copied");
            return;
        }
        for (size_t i = 0; i < d->Levels().size(); ++i)
        {
            if (d->Levels()[i].m_bMapped || s->Levels()[i].m_bMapped)
                return;
        }
        for (size_t i = 0; i < d->Levels().size(); ++i)
            d->Levels()[i].m_kBytes = s->Levels()[i].m_kBytes;
    }
    void Flush() override {}

    HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                         ID3D10Buffer** buffer) override;
    HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) override;
    HRESULT CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, ID3D10DepthStencilState** state) override;
    HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) override;
    HRESULT CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** state) override;
    void OMSetBlendState(ID3D10BlendState* state, const float factor[4], UINT sampleMask) override
    {
        Record(ZR_D3D10_CALL_SET_BLEND_STATE, sampleMask);
        Hold(m_pBlend, state);
        for (u32 i = 0; i < 4; ++i)
            m_afBlendFactor[i] = factor ? factor[i] : 1.0f;
    }
    void OMSetDepthStencilState(ID3D10DepthStencilState* state, UINT stencilRef) override
    {
        Record(ZR_D3D10_CALL_SET_DEPTH_STENCIL_STATE, stencilRef);
        Hold(m_pDepthState, state);
    }
    void RSSetState(ID3D10RasterizerState* state) override
    {
        Record(ZR_D3D10_CALL_SET_RASTERIZER_STATE);
        Hold(m_pRaster, state);
    }
    void VSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers) override
    {
        SetSlots(ZR_D3D10_CALL_SET_SAMPLERS, 0, m_apSamplers[0], D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT, start, count,
                 samplers);
    }
    void PSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers) override
    {
        SetSlots(ZR_D3D10_CALL_SET_SAMPLERS, 1, m_apSamplers[1], D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT, start, count,
                 samplers);
    }
    void VSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers) override
    {
        SetSlots(ZR_D3D10_CALL_SET_CONSTANT_BUFFERS, 0, m_apConstants[0],
                 D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT, start, count, buffers);
    }
    void PSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers) override
    {
        SetSlots(ZR_D3D10_CALL_SET_CONSTANT_BUFFERS, 1, m_apConstants[1],
                 D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT, start, count, buffers);
    }
    void IASetVertexBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override
    {
        if (count && (!strides || !offsets))
        {
            Log("ID3D10Device::IASetVertexBuffers: no strides or offsets; nothing bound");
            return;
        }
        SetSlots(ZR_D3D10_CALL_SET_VERTEX_BUFFERS, 0, m_apVertexBuffers, D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT,
                 start, count, buffers);
    }
    void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT) override
    {
        if (buffer && format != DXGI_FORMAT_R16_UINT && format != DXGI_FORMAT_R32_UINT)
        {
            Log("ID3D10Device::IASetIndexBuffer: format %u is not an index format; nothing bound", u32(format));
            return;
        }
        Record(ZR_D3D10_CALL_SET_INDEX_BUFFER, format);
        Hold(m_pIndexBuffer, buffer);
    }
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) override { m_eTopology = topology; }
    void RSSetScissorRects(UINT, const RECT*) override {}
    void Draw(UINT vertexCount, UINT) override { Record(ZR_D3D10_CALL_DRAW, 0, vertexCount, 1); }
    void DrawIndexed(UINT indexCount, UINT, INT) override { Record(ZR_D3D10_CALL_DRAW, 1, indexCount, 1); }
    void DrawInstanced(UINT vertexCount, UINT instances, UINT, UINT) override
    {
        Record(ZR_D3D10_CALL_DRAW, 2, vertexCount, instances);
    }
    void DrawIndexedInstanced(UINT indexCount, UINT instances, UINT, INT, UINT) override
    {
        Record(ZR_D3D10_CALL_DRAW, 3, indexCount, instances);
    }
    void DrawAuto() override { Record(ZR_D3D10_CALL_DRAW, 4, 0, 1); }
    void UpdateSubresource(ID3D10Resource* dest, UINT subresource, const D3D10_BOX* box, const void* data,
                           UINT rowPitch, UINT depthPitch) override;
    void CopySubresourceRegion(ID3D10Resource* dest, UINT destSubresource, UINT x, UINT y, UINT z,
                               ID3D10Resource* source, UINT sourceSubresource, const D3D10_BOX* box) override;
    // What is bound, for the tests' checks.
    ID3D10SamplerState* BoundSampler(u32 stage, u32 slot) const { return m_apSamplers[stage][slot]; }
    ID3D10Buffer* BoundConstants(u32 stage, u32 slot) const { return m_apConstants[stage][slot]; }
    template <class State, class Made, class Desc>
    HRESULT FindOrMake(u32 kind, const Desc& desc, State** state);

    const ZrD3D10DeviceInfo& Info() const { return m_kInfo; }
    bool Supports(u32 format, UINT bits) const
    {
        return format < ZR_DXGI_FORMAT_COUNT && (m_auSupport[format] & bits) == bits;
    }
    bool Removed() const { return m_hrRemoved != S_OK; }
    void Remove(HRESULT reason)
    {
        if (m_hrRemoved == S_OK)
        {
            m_hrRemoved = reason;
            Log("ID3D10Device: removed (0x%08X)", u32(reason));
        }
    }
    void Count(EZrD3D10Call call) { Record(call); }
    void Record(EZrD3D10Call call, u32 a = 0, u32 b = 0, u32 c = 0)
    {
        ++m_auCalls[call];
        m_akRing[m_uRingNext % ZR_D3D10_CALL_RING] = ZrD3D10CallRecord{call, a, b, c};
        ++m_uRingNext;
    }
    u32 Calls(EZrD3D10Call call) const { return call < ZR_D3D10_CALL_KIND_COUNT ? m_auCalls[call] : 0; }
    u32 Ring(ZrD3D10CallRecord* out, u32 capacity) const
    {
        const u32 held = m_uRingNext < ZR_D3D10_CALL_RING ? m_uRingNext : ZR_D3D10_CALL_RING;
        const u32 n = held < capacity ? held : capacity;
        for (u32 i = 0; out && i < n; ++i)
            out[i] = m_akRing[(m_uRingNext - held + i) % ZR_D3D10_CALL_RING];
        return out ? n : held;
    }
    void ClearRing()
    {
        m_uRingNext = 0;
        for (u32& c : m_auCalls)
            c = 0;
    }
    // A state object going: the device forgets it (it hands out equal ones only while they live).
    void StateGone(u32 kind, ID3D10DeviceChild* state)
    {
        std::vector<ID3D10DeviceChild*>& list = m_akStates[kind];
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == state)
            {
                list.erase(list.begin() + long(i));
                break;
            }
    }
    void AddChild() { ++m_uChildren; }
    void DropChild()
    {
        if (--m_uChildren == 0 && Refs() == 0)
            delete this;
    }

protected:
    void LastRelease() override
    {
        // Letting go of the bound views may release the last children.
        ++m_uChildren;
        OMSetRenderTargets(0, nullptr, nullptr);
        Hold(m_pBlend, static_cast<ID3D10BlendState*>(nullptr));
        Hold(m_pDepthState, static_cast<ID3D10DepthStencilState*>(nullptr));
        Hold(m_pRaster, static_cast<ID3D10RasterizerState*>(nullptr));
        for (u32 stage = 0; stage < 2; ++stage)
        {
            for (ID3D10SamplerState*& slot : m_apSamplers[stage])
                Hold(slot, static_cast<ID3D10SamplerState*>(nullptr));
            for (ID3D10Buffer*& slot : m_apConstants[stage])
                Hold(slot, static_cast<ID3D10Buffer*>(nullptr));
        }
        for (ID3D10Buffer*& slot : m_apVertexBuffers)
            Hold(slot, static_cast<ID3D10Buffer*>(nullptr));
        Hold(m_pIndexBuffer, static_cast<ID3D10Buffer*>(nullptr));
        DropChild();
    }

private:
    template <class T>
    static void Hold(T*& slot, T* value)
    {
        if (slot == value)
            return;
        if (value)
            value->AddRef();
        T* old = slot;
        slot = value;
        if (old)
            old->Release();
    }
    template <class T>
    void SetSlots(EZrD3D10Call call, u32 stage, T** slots, u32 slotCount, UINT start, UINT count, T* const* values)
    {
        if (start >= slotCount || count > slotCount - start || (count && !values))
        {
            Log("ID3D10Device: slots %u to %u asked of %u; nothing bound", start, start + count, slotCount);
            return;
        }
        Record(call, stage, start, count);
        for (u32 i = 0; i < count; ++i)
            Hold(slots[start + i], values[i]);
    }
    float m_afBlendFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    D3D10_PRIMITIVE_TOPOLOGY m_eTopology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    bool ValidTexture(const D3D10_TEXTURE2D_DESC& in, const D3D10_SUBRESOURCE_DATA* initial,
                      D3D10_TEXTURE2D_DESC* out) const
    {
        D3D10_TEXTURE2D_DESC d = in;
        if (d.Width == 0 || d.Height == 0 || d.Width > 8192 || d.Height > 8192 || d.ArraySize == 0 ||
            d.ArraySize > 512 || d.SampleDesc.Count == 0 || !Supports(d.Format, D3D10_FORMAT_SUPPORT_TEXTURE2D))
            return false;
        u32 full = 1;
        for (u32 side = d.Width > d.Height ? d.Width : d.Height; side > 1; side >>= 1)
            ++full;
        if (d.MipLevels == 0)
            d.MipLevels = full;
        if (d.MipLevels > full)
            return false;
        if ((d.MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE) && (d.ArraySize != 6 || d.Width != d.Height))
            return false;
        if ((d.BindFlags & D3D10_BIND_RENDER_TARGET) && !Supports(d.Format, D3D10_FORMAT_SUPPORT_RENDER_TARGET))
            return false;
        if ((d.BindFlags & D3D10_BIND_DEPTH_STENCIL) &&
            (!Supports(d.Format, D3D10_FORMAT_SUPPORT_DEPTH_STENCIL) || (d.BindFlags & D3D10_BIND_RENDER_TARGET)))
            return false;
        if (d.BindFlags & (D3D10_BIND_VERTEX_BUFFER | D3D10_BIND_INDEX_BUFFER | D3D10_BIND_CONSTANT_BUFFER))
            return false;
        if (d.SampleDesc.Count > 1)
        {
            UINT levels = 0;
            const_cast<RecordingDevice*>(this)->CheckMultisampleQualityLevels(d.Format, d.SampleDesc.Count, &levels);
            if (d.SampleDesc.Quality >= levels || d.MipLevels != 1 || d.Usage != D3D10_USAGE_DEFAULT)
                return false;
        }
        else if (d.SampleDesc.Quality != 0)
            return false;
        switch (d.Usage)
        {
        case D3D10_USAGE_DEFAULT:
            if (d.CPUAccessFlags)
                return false;
            break;
        case D3D10_USAGE_IMMUTABLE:
            if (!initial || d.CPUAccessFlags)
                return false;
            break;
        case D3D10_USAGE_DYNAMIC:
            if (d.CPUAccessFlags != D3D10_CPU_ACCESS_WRITE || d.MipLevels != 1 || d.ArraySize != 1 ||
                (d.BindFlags & (D3D10_BIND_RENDER_TARGET | D3D10_BIND_DEPTH_STENCIL)))
                return false;
            break;
        case D3D10_USAGE_STAGING:
            if (d.BindFlags || !d.CPUAccessFlags)
                return false;
            break;
        default:
            return false;
        }
        *out = d;
        return true;
    }
    RecordingTexture* OwnTexture(ID3D10Resource* resource) const
    {
        auto* t = dynamic_cast<RecordingTexture*>(resource);
        return t && t->Owner() == this ? t : nullptr;
    }
    static bool ValidView(RecordingTexture* t, DXGI_FORMAT format, u32 level, u32 first, u32 count, bool wrongKind)
    {
        if (wrongKind || level >= t->Desc().MipLevels || count == 0 || first + count > t->Desc().ArraySize)
            return false;
        return format == DXGI_FORMAT_UNKNOWN || format == t->Desc().Format ||
               PixelBytes(format) == PixelBytes(t->Desc().Format);
    }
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
    ~RecordingDevice() override = default;

    ZrD3D10DeviceInfo m_kInfo;
    u32 m_uMaxSamples = 8;
    UINT m_auSupport[ZR_DXGI_FORMAT_COUNT] = {};
    HRESULT m_hrRemoved = S_OK;
    std::atomic<u32> m_uChildren{0};
    u32 m_auCalls[ZR_D3D10_CALL_KIND_COUNT] = {};
    ZrD3D10CallRecord m_akRing[ZR_D3D10_CALL_RING];
    u32 m_uRingNext = 0;
    std::vector<ID3D10DeviceChild*> m_akStates[4];
    ID3D10BlendState* m_pBlend = nullptr;
    ID3D10DepthStencilState* m_pDepthState = nullptr;
    ID3D10RasterizerState* m_pRaster = nullptr;
    ID3D10SamplerState* m_apSamplers[2][D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT] = {};
    ID3D10Buffer* m_apConstants[2][D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    ID3D10Buffer* m_apVertexBuffers[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    ID3D10Buffer* m_pIndexBuffer = nullptr;
    ID3D10RenderTargetView* m_apTargets[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    ID3D10DepthStencilView* m_pDepth = nullptr;
    D3D10_VIEWPORT m_akViewports[16] = {};
    u32 m_uViewports = 0;
};

// An immutable state object of one kind (0 blend, 1 depth-stencil, 2 rasterizer, 3 sampler).
template <class Interface, class Desc, u32 KindIndex>
class RecordingState final : public Counted<Interface, ZR_D3D10_OBJECT_STATE>
{
public:
    RecordingState(RecordingDevice* device, const Desc& desc) : m_pDevice(device), m_kDesc(desc) { ChildMade(device); }
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        if (riid == IID_IUnknown)
        {
            this->AddRef();
            *object = static_cast<Interface*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    void GetDevice(ID3D10Device** device) override
    {
        if (!device)
            return;
        *device = AsDevice(m_pDevice);
        (*device)->AddRef();
    }
    void GetDesc(Desc* desc) override
    {
        if (desc)
            *desc = m_kDesc;
    }

private:
    ~RecordingState() override;
    RecordingDevice* m_pDevice;
    Desc m_kDesc;
};
using RecordingBlendState = RecordingState<ID3D10BlendState, D3D10_BLEND_DESC, 0>;
using RecordingDepthStencilState = RecordingState<ID3D10DepthStencilState, D3D10_DEPTH_STENCIL_DESC, 1>;
using RecordingRasterizerState = RecordingState<ID3D10RasterizerState, D3D10_RASTERIZER_DESC, 2>;
using RecordingSamplerState = RecordingState<ID3D10SamplerState, D3D10_SAMPLER_DESC, 3>;

template <class Interface, class Desc, u32 KindIndex>
RecordingState<Interface, Desc, KindIndex>::~RecordingState()
{
    m_pDevice->StateGone(KindIndex, this);
    ChildGone(m_pDevice);
}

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

template <class State, class Made, class Desc>
HRESULT RecordingDevice::FindOrMake(u32 kind, const Desc& desc, State** state)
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

HRESULT RecordingDevice::CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || !ValidBlend(desc->SrcBlend) || !ValidBlend(desc->DestBlend) || !ValidOp(desc->BlendOp) ||
        !ValidBlend(desc->SrcBlendAlpha) || !ValidBlend(desc->DestBlendAlpha) || !ValidOp(desc->BlendOpAlpha))
        return E_INVALIDARG;
    return FindOrMake<ID3D10BlendState, RecordingBlendState>(0, *desc, state);
}
HRESULT RecordingDevice::CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, ID3D10DepthStencilState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || desc->DepthWriteMask > D3D10_DEPTH_WRITE_MASK_ALL || !ValidFunc(desc->DepthFunc) ||
        !ValidStencilOp(desc->FrontFace) || !ValidStencilOp(desc->BackFace))
        return E_INVALIDARG;
    return FindOrMake<ID3D10DepthStencilState, RecordingDepthStencilState>(1, *desc, state);
}
HRESULT RecordingDevice::CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || (desc->FillMode != D3D10_FILL_WIREFRAME && desc->FillMode != D3D10_FILL_SOLID) ||
        desc->CullMode < D3D10_CULL_NONE || desc->CullMode > D3D10_CULL_BACK)
        return E_INVALIDARG;
    return FindOrMake<ID3D10RasterizerState, RecordingRasterizerState>(2, *desc, state);
}
HRESULT RecordingDevice::CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** state)
{
    if (state)
        *state = nullptr;
    if (!desc || !ValidAddress(desc->AddressU) || !ValidAddress(desc->AddressV) || !ValidAddress(desc->AddressW) ||
        desc->MaxAnisotropy > 16 || !ValidFunc(desc->ComparisonFunc) || (desc->Filter & ~0xD5u) != 0)
        return E_INVALIDARG;
    return FindOrMake<ID3D10SamplerState, RecordingSamplerState>(3, *desc, state);
}

class RecordingBuffer final : public Counted<ID3D10Buffer, ZR_D3D10_OBJECT_BUFFER>
{
public:
    RecordingBuffer(RecordingDevice* device, const D3D10_BUFFER_DESC& desc)
        : m_pDevice(device), m_kDesc(desc), m_kBytes(desc.ByteWidth, 0)
    {
        ChildMade(device);
    }
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        if (riid == IID_IUnknown)
        {
            AddRef();
            *object = static_cast<ID3D10Buffer*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    void GetDevice(ID3D10Device** device) override
    {
        if (!device)
            return;
        *device = AsDevice(m_pDevice);
        (*device)->AddRef();
    }
    void GetType(D3D10_RESOURCE_DIMENSION* dimension) override
    {
        if (dimension)
            *dimension = D3D10_RESOURCE_DIMENSION_BUFFER;
    }
    void GetDesc(D3D10_BUFFER_DESC* desc) override
    {
        if (desc)
            *desc = m_kDesc;
    }
    HRESULT Map(D3D10_MAP type, UINT, void** data) override;
    void Unmap() override { m_bMapped = false; }
    std::vector<u8>& Bytes() { return m_kBytes; }

private:
    ~RecordingBuffer() override { ChildGone(m_pDevice); }
    RecordingDevice* m_pDevice;
    D3D10_BUFFER_DESC m_kDesc;
    std::vector<u8> m_kBytes;
    bool m_bMapped = false;
};

HRESULT RecordingBuffer::Map(D3D10_MAP type, UINT, void** data)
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

HRESULT RecordingDevice::CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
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
        Log("ID3D10Device::CreateBuffer: an invalid description");
        return E_INVALIDARG;
    }
    if (!buffer)
        return S_FALSE;
    auto* b = new (std::nothrow) RecordingBuffer(this, *desc);
    if (!b)
        return E_OUTOFMEMORY;
    if (initial)
        std::memcpy(b->Bytes().data(), initial->pSysMem, desc->ByteWidth);
    *buffer = b;
    return S_OK;
}


// A texture level's box in its own units (pixels, or blocks of 4 × 4): false when it leaves the level or cuts blocks.
bool BoxInUnits(const D3D10_TEXTURE2D_DESC& desc, const RecordingTexture::Level& level, const D3D10_BOX& box,
                u32* x0, u32* y0, u32* w, u32* h, u32* unitBytes)
{
    if (box.left >= box.right || box.top >= box.bottom || box.right > level.m_uWidth || box.bottom > level.m_uHeight)
        return false;
    u32 block = 0;
    if (BlockFormat(desc.Format, &block))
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
    *unitBytes = PixelBytes(desc.Format);
    return true;
}

void RecordingDevice::UpdateSubresource(ID3D10Resource* dest, UINT subresource, const D3D10_BOX* box,
                                        const void* data, UINT rowPitch, UINT)
{
    if (!data || m_hrRemoved != S_OK)
        return;
    if (auto* b = dynamic_cast<RecordingBuffer*>(dest))
    {
        D3D10_BUFFER_DESC d;
        b->GetDesc(&d);
        const u32 left = box ? box->left : 0, right = box ? box->right : d.ByteWidth;
        // Constant buffers are updated whole.
        if (d.Usage != D3D10_USAGE_DEFAULT || subresource != 0 || left >= right || right > d.ByteWidth ||
            ((d.BindFlags & D3D10_BIND_CONSTANT_BUFFER) && box))
        {
            Log("ID3D10Device::UpdateSubresource: a buffer region that cannot be updated");
            return;
        }
        Record(ZR_D3D10_CALL_UPDATE_SUBRESOURCE, subresource, box ? 1 : 0);
        std::memcpy(b->Bytes().data() + left, data, right - left);
        return;
    }
    RecordingTexture* t = OwnTexture(dest);
    if (!t || t->Desc().Usage != D3D10_USAGE_DEFAULT || t->Desc().SampleDesc.Count > 1 ||
        (t->Desc().BindFlags & D3D10_BIND_DEPTH_STENCIL) || subresource >= t->Levels().size())
    {
        Log("ID3D10Device::UpdateSubresource: a resource that cannot be updated");
        return;
    }
    RecordingTexture::Level& l = t->Levels()[subresource];
    const D3D10_BOX whole{0, 0, 0, l.m_uWidth, l.m_uHeight, 1};
    u32 x0, y0, w, h, unit;
    if (!BoxInUnits(t->Desc(), l, box ? *box : whole, &x0, &y0, &w, &h, &unit) || rowPitch < w * unit)
    {
        Log("ID3D10Device::UpdateSubresource: a box outside the subresource");
        return;
    }
    Record(ZR_D3D10_CALL_UPDATE_SUBRESOURCE, subresource, box ? 1 : 0);
    for (u32 row = 0; row < h; ++row)
        std::memcpy(&l.m_kBytes[size_t(y0 + row) * l.m_uPitch + size_t(x0) * unit],
                    static_cast<const u8*>(data) + size_t(row) * rowPitch, size_t(w) * unit);
}

void RecordingDevice::CopySubresourceRegion(ID3D10Resource* dest, UINT destSubresource, UINT x, UINT y, UINT z,
                                            ID3D10Resource* source, UINT sourceSubresource, const D3D10_BOX* box)
{
    RecordingTexture* d = OwnTexture(dest);
    RecordingTexture* s = OwnTexture(source);
    if (!d || !s || z != 0 || d->Desc().Usage == D3D10_USAGE_IMMUTABLE || destSubresource >= d->Levels().size() ||
        sourceSubresource >= s->Levels().size() || PixelBytes(d->Desc().Format) != PixelBytes(s->Desc().Format) ||
        IsBlockFormat(d->Desc().Format) != IsBlockFormat(s->Desc().Format) ||
        d->Desc().SampleDesc.Count != s->Desc().SampleDesc.Count || (d == s && destSubresource == sourceSubresource))
    {
        Log("ID3D10Device::CopySubresourceRegion: resources that do not match; nothing copied");
        return;
    }
    RecordingTexture::Level& from = s->Levels()[sourceSubresource];
    RecordingTexture::Level& to = d->Levels()[destSubresource];
    if (from.m_bMapped || to.m_bMapped)
        return;
    const D3D10_BOX whole{0, 0, 0, from.m_uWidth, from.m_uHeight, 1};
    const D3D10_BOX b = box ? *box : whole;
    u32 sx, sy, w, h, unit;
    if (!BoxInUnits(s->Desc(), from, b, &sx, &sy, &w, &h, &unit))
    {
        Log("ID3D10Device::CopySubresourceRegion: a box outside the source");
        return;
    }
    const D3D10_BOX target{x, y, 0, x + (b.right - b.left), y + (b.bottom - b.top), 1};
    u32 dx, dy, dw, dh, dunit;
    if (!BoxInUnits(d->Desc(), to, target, &dx, &dy, &dw, &dh, &dunit) || dw != w || dh != h)
    {
        Log("ID3D10Device::CopySubresourceRegion: the copy leaves the destination");
        return;
    }
    Record(ZR_D3D10_CALL_COPY_REGION, b.right - b.left, b.bottom - b.top);
    for (u32 row = 0; row < h; ++row)
        std::memmove(&to.m_kBytes[size_t(dy + row) * to.m_uPitch + size_t(dx) * unit],
                     &from.m_kBytes[size_t(sy + row) * from.m_uPitch + size_t(sx) * unit], size_t(w) * unit);
}

void ChildMade(RecordingDevice* device) { device->AddChild(); }
void ChildGone(RecordingDevice* device) { device->DropChild(); }
ID3D10Device* AsDevice(RecordingDevice* device) { return device; }

HRESULT RecordingTexture::Map(UINT subresource, D3D10_MAP type, UINT, D3D10_MAPPED_TEXTURE2D* mapped)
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
    Level& l = m_kLevels[subresource];
    l.m_bMapped = true;
    mapped->pData = l.m_kBytes.data();
    mapped->RowPitch = l.m_uPitch;
    return S_OK;
}

class RecordingSwapChain final : public Counted<IDXGISwapChain, ZR_D3D10_OBJECT_SWAP_CHAIN>
{
public:
    RecordingSwapChain(IDXGIFactory* factory, RecordingDevice* device, const DXGI_SWAP_CHAIN_DESC& desc,
                       RecordingTexture* buffer)
        : m_pFactory(factory), m_pDevice(device), m_kDesc(desc), m_pBuffer(buffer)
    {
        m_pFactory->AddRef();
        m_pDevice->AddRef();
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_IDXGISwapChain, object); }
    HRESULT GetParent(REFIID riid, void** parent) override { return m_pFactory->QueryInterface(riid, parent); }
    HRESULT Present(UINT syncInterval, UINT flags) override
    {
        if (syncInterval > 4)
            return DXGI_ERROR_INVALID_CALL;
        if (m_pDevice->Removed())
            return m_pDevice->GetDeviceRemovedReason();
        HRESULT hr = S_OK;
        {
            std::lock_guard<std::mutex> lock(s_kHookMutex);
            ZrD3D10Hooks& h = ZrD3D10GetHooks();
            if (h.m_uPresentResults)
            {
                hr = h.m_ahrPresent[0];
                for (u32 i = 1; i < h.m_uPresentResults; ++i)
                    h.m_ahrPresent[i - 1] = h.m_ahrPresent[i];
                --h.m_uPresentResults;
            }
        }
        if (hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_HUNG || hr == DXGI_ERROR_DEVICE_RESET)
            m_pDevice->Remove(hr);
        m_pDevice->Count((flags & DXGI_PRESENT_TEST) ? ZR_D3D10_CALL_PRESENT_TEST : ZR_D3D10_CALL_PRESENT);
        return hr;
    }
    HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) override
    {
        if (!surface)
            return DXGI_ERROR_INVALID_CALL;
        *surface = nullptr;
        if (buffer != 0 && m_kDesc.SwapEffect == DXGI_SWAP_EFFECT_DISCARD)
            return DXGI_ERROR_INVALID_CALL;
        if (buffer >= m_kDesc.BufferCount)
            return DXGI_ERROR_INVALID_CALL;
        return m_pBuffer->QueryInterface(riid, surface);
    }
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override
    {
        if (!desc)
            return DXGI_ERROR_INVALID_CALL;
        *desc = m_kDesc;
        return S_OK;
    }
    HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags) override;
    HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput*) override
    {
        m_bFullscreen = fullscreen != 0;
        return S_OK;
    }
    HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) override
    {
        if (fullscreen)
            *fullscreen = m_bFullscreen;
        if (target)
            *target = nullptr;
        return S_OK;
    }
    static RecordingTexture* MakeBuffer(RecordingDevice* device, const DXGI_SWAP_CHAIN_DESC& desc)
    {
        D3D10_TEXTURE2D_DESC t{};
        t.Width = desc.BufferDesc.Width;
        t.Height = desc.BufferDesc.Height;
        t.MipLevels = 1;
        t.ArraySize = 1;
        t.Format = desc.BufferDesc.Format;
        t.SampleDesc = desc.SampleDesc;
        t.Usage = D3D10_USAGE_DEFAULT;
        t.BindFlags = ((desc.BufferUsage & DXGI_USAGE_RENDER_TARGET_OUTPUT) ? UINT(D3D10_BIND_RENDER_TARGET) : 0u) |
                      ((desc.BufferUsage & DXGI_USAGE_SHADER_INPUT) ? UINT(D3D10_BIND_SHADER_RESOURCE) : 0u);
        ID3D10Texture2D* texture = nullptr;
        if (device->CreateTexture2D(&t, nullptr, &texture) != S_OK)
            return nullptr;
        return static_cast<RecordingTexture*>(texture);
    }

private:
    ~RecordingSwapChain() override
    {
        m_pBuffer->Release();
        m_pDevice->Release();
        m_pFactory->Release();
    }
    IDXGIFactory* m_pFactory;
    RecordingDevice* m_pDevice;
    DXGI_SWAP_CHAIN_DESC m_kDesc;
    RecordingTexture* m_pBuffer;
    BOOL m_bFullscreen = 0;
};

HRESULT RecordingSwapChain::ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags)
{
    m_pDevice->Count(ZR_D3D10_CALL_RESIZE_BUFFERS);
    // The buffers cannot change while anyone outside the chain holds one (a view holds its texture too).
    if (m_pBuffer->Refs() > 1)
    {
        Log("IDXGISwapChain::ResizeBuffers: the back buffer is still referenced");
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
    RecordingTexture* buffer = MakeBuffer(m_pDevice, d);
    if (!buffer)
        return DXGI_ERROR_INVALID_CALL;
    m_pBuffer->Release();
    m_pBuffer = buffer;
    m_kDesc = d;
    return S_OK;
}

HRESULT CreateRecordingSwapChain(IDXGIFactory* factory, IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc,
                                 IDXGISwapChain** chain)
{
    if (!chain)
        return DXGI_ERROR_INVALID_CALL;
    *chain = nullptr;
    auto* d3d = dynamic_cast<RecordingDevice*>(device);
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
    RecordingTexture* buffer = RecordingSwapChain::MakeBuffer(d3d, d);
    if (!buffer)
        return DXGI_ERROR_INVALID_CALL;
    *desc = d;
    *chain = new (std::nothrow) RecordingSwapChain(factory, d3d, d, buffer);
    if (!*chain)
    {
        buffer->Release();
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT RecordingFactory::CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain)
{
    return CreateRecordingSwapChain(this, device, desc, chain);
}

class RecordingBlob final : public Counted<ID3D10Blob, ZR_D3D10_OBJECT_BLOB>
{
public:
    explicit RecordingBlob(SIZE_T size) : m_kBytes(size, 0) {}
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_INVALIDARG;
        if (riid == IID_IUnknown)
        {
            AddRef();
            *object = static_cast<ID3D10Blob*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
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
void ZrD3D10ResetHooks() { s_kHooks = ZrD3D10Hooks{}; }
void ZrD3D10HookNoDepthSupport(DXGI_FORMAT format)
{
    if (format < 128)
        s_kHooks.m_uNoDepthSupport[format >> 6] |= u64(1) << (format & 63);
}
void ZrD3D10HookPresentResult(HRESULT result)
{
    std::lock_guard<std::mutex> lock(s_kHookMutex);
    if (s_kHooks.m_uPresentResults < 8)
        s_kHooks.m_ahrPresent[s_kHooks.m_uPresentResults++] = result;
}
u32 ZrD3D10CountCalls(ID3D10Device* device, EZrD3D10Call call)
{
    auto* recording = dynamic_cast<RecordingDevice*>(device);
    return recording ? recording->Calls(call) : 0;
}
u32 ZrD3D10GetCalls(ID3D10Device* device, ZrD3D10CallRecord* out, u32 capacity)
{
    auto* recording = dynamic_cast<RecordingDevice*>(device);
    return recording ? recording->Ring(out, capacity) : 0;
}
void ZrD3D10ClearCalls(ID3D10Device* device)
{
    if (auto* recording = dynamic_cast<RecordingDevice*>(device))
        recording->ClearRing();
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
