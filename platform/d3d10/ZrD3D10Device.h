// ZrD3D10Device: the Direct3D 10 device's front (private to platform/d3d10): reference-counted objects, textures
// and buffers whose bytes live in memory, the immutable state objects, what is bound, validation, removal and the
// call ring. Two siblings work behind it: the recording device, which keeps everything in memory, and the OpenGL
// device, which clears, copies and presents through OpenGL 3.3.
#pragma once

#include "platform/ZrPlatformWindow.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d10/ZrD3D10Shader.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

void ZrD3D10Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ZrD3D10CountLive(EZrD3D10ObjectKind kind, int delta);
// Guards the hooks' counters and queues that devices consume.
std::mutex& ZrD3D10HookMutex();

bool ZrD3D10IsDepthFormat(u32 format);
bool ZrD3D10IsBlockFormat(u32 format);
// Bytes of a format's 4 × 4 block (block formats) or pixel (others, rounded up; R1 counts 1).
bool ZrD3D10BlockBytes(u32 format, u32* bytes);
u32 ZrD3D10PixelBytes(u32 format);
u8 ZrD3D10UnitByte(float v);
// Bytes of one vertex element of a format (the whole pixel of the non-block formats).
u32 ZrD3D10ElementBytes(u32 format);
float ZrD3D10ToSrgb(float v);

// Reference counting and the live count of one kind.
template <class Interface, EZrD3D10ObjectKind Kind>
class ZrD3D10Counted : public Interface
{
public:
    ZrD3D10Counted() { ZrD3D10CountLive(Kind, 1); }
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
    ~ZrD3D10Counted() override { ZrD3D10CountLive(Kind, -1); }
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
    // The interfaces that answer only as themselves.
    HRESULT AnswerUnknown(REFIID riid, void** object)
    {
        if (!object)
            return E_INVALIDARG;
        if (riid == IID_IUnknown)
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

class ZrD3D10Device;
// A device's child keeps its device alive (the device goes when neither references nor children are left).
void ZrD3D10ChildMade(ZrD3D10Device* device);
void ZrD3D10ChildGone(ZrD3D10Device* device);
ID3D10Device* ZrD3D10AsDevice(ZrD3D10Device* device);

// An object a device made: it keeps its device alive and names it.
template <class Interface, EZrD3D10ObjectKind Kind>
class ZrD3D10Child : public ZrD3D10Counted<Interface, Kind>
{
public:
    explicit ZrD3D10Child(ZrD3D10Device* device) : m_pDevice(device) { ZrD3D10ChildMade(device); }
    void GetDevice(ID3D10Device** device) override
    {
        if (!device)
            return;
        *device = ZrD3D10AsDevice(m_pDevice);
        (*device)->AddRef();
    }
    ZrD3D10Device* Owner() const { return m_pDevice; }

protected:
    ~ZrD3D10Child() override { ZrD3D10ChildGone(m_pDevice); }
    ZrD3D10Device* m_pDevice;
};

class ZrD3D10Texture final : public ZrD3D10Child<ID3D10Texture2D, ZR_D3D10_OBJECT_TEXTURE>
{
public:
    ZrD3D10Texture(ZrD3D10Device* device, const D3D10_TEXTURE2D_DESC& desc) : ZrD3D10Child(device), m_kDesc(desc)
    {
        const u32 levels = m_kDesc.MipLevels;
        m_kLevels.resize(size_t(levels) * m_kDesc.ArraySize);
        for (u32 slice = 0; slice < m_kDesc.ArraySize; ++slice)
            for (u32 level = 0; level < levels; ++level)
            {
                Level& l = m_kLevels[slice * levels + level];
                l.m_uWidth = m_kDesc.Width >> level ? m_kDesc.Width >> level : 1;
                l.m_uHeight = m_kDesc.Height >> level ? m_kDesc.Height >> level : 1;
                u32 block = 0;
                if (ZrD3D10BlockBytes(m_kDesc.Format, &block))
                {
                    l.m_uPitch = ((l.m_uWidth + 3) / 4) * block;
                    l.m_uRows = (l.m_uHeight + 3) / 4;
                }
                else
                {
                    l.m_uPitch = m_kDesc.Format == DXGI_FORMAT_R1_UNORM ? (l.m_uWidth + 7) / 8
                                                                         : l.m_uWidth * ZrD3D10PixelBytes(m_kDesc.Format);
                    l.m_uRows = l.m_uHeight;
                }
                l.m_kBytes.assign(size_t(l.m_uPitch) * l.m_uRows * m_kDesc.SampleDesc.Count, 0);
            }
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return Answer(riid, IID_ID3D10Texture2D, object); }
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
        if (subresource < m_kLevels.size() && m_kLevels[subresource].m_bMapped)
        {
            m_kLevels[subresource].m_bMapped = false;
            if (m_kDesc.CPUAccessFlags & D3D10_CPU_ACCESS_WRITE)
                m_bMemoryNewer = true;
        }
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
    // Where the newest pixels are: memory written since the last upload, or the GPU drawn into since the last
    // read-back (the OpenGL device's own texture).
    bool m_bMemoryNewer = true;
    bool m_bGpuNewer = false;
    u32 m_uGlTexture = 0;

private:
    ~ZrD3D10Texture() override;
    D3D10_TEXTURE2D_DESC m_kDesc;
    std::vector<Level> m_kLevels;
};

// A view of levels and slices of a texture; render-target and depth-stencil views share it.
template <class Interface, class Desc>
class ZrD3D10View final : public ZrD3D10Counted<Interface, ZR_D3D10_OBJECT_VIEW>
{
public:
    ZrD3D10View(ZrD3D10Texture* texture, const Desc& desc, u32 level, u32 first, u32 count)
        : m_pTexture(texture), m_kDesc(desc), m_uLevel(level), m_uFirst(first), m_uCount(count)
    {
        m_pTexture->AddRef();
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return this->AnswerUnknown(riid, object); }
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
    ZrD3D10Texture* Texture() const { return m_pTexture; }
    u32 Level() const { return m_uLevel; }
    u32 First() const { return m_uFirst; }
    u32 Count() const { return m_uCount; }

private:
    ~ZrD3D10View() override { m_pTexture->Release(); }
    ZrD3D10Texture* m_pTexture;
    Desc m_kDesc;
    u32 m_uLevel, m_uFirst, m_uCount;
};
using ZrD3D10TargetView = ZrD3D10View<ID3D10RenderTargetView, D3D10_RENDER_TARGET_VIEW_DESC>;
using ZrD3D10DepthView = ZrD3D10View<ID3D10DepthStencilView, D3D10_DEPTH_STENCIL_VIEW_DESC>;
// Level() is the most detailed level, First() and Count() the slices; the description keeps the level count.
using ZrD3D10ResourceView = ZrD3D10View<ID3D10ShaderResourceView, D3D10_SHADER_RESOURCE_VIEW_DESC>;

// An input layout keeps its elements (with their semantic names) and the signature it was made against.
class ZrD3D10InputLayout final : public ZrD3D10Child<ID3D10InputLayout, ZR_D3D10_OBJECT_INPUT_LAYOUT>
{
public:
    struct Element
    {
        std::string m_kSemantic;
        D3D10_INPUT_ELEMENT_DESC m_kDesc; // its name points into m_kSemantic
    };
    ZrD3D10InputLayout(ZrD3D10Device* device, const D3D10_INPUT_ELEMENT_DESC* elements, UINT count,
                       const void* signature, SIZE_T length)
        : ZrD3D10Child(device), m_kElements(count),
          m_kSignature(static_cast<const u8*>(signature), static_cast<const u8*>(signature) + length)
    {
        u32 offsets[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
        for (UINT i = 0; i < count; ++i)
        {
            Element& e = m_kElements[i];
            e.m_kSemantic = elements[i].SemanticName;
            e.m_kDesc = elements[i];
            // Appended elements follow the slot's previous one.
            u32& next = offsets[e.m_kDesc.InputSlot];
            if (e.m_kDesc.AlignedByteOffset == D3D10_APPEND_ALIGNED_ELEMENT)
                e.m_kDesc.AlignedByteOffset = next;
            next = e.m_kDesc.AlignedByteOffset + ZrD3D10ElementBytes(e.m_kDesc.Format);
        }
        for (Element& e : m_kElements)
            e.m_kDesc.SemanticName = e.m_kSemantic.c_str();
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return AnswerUnknown(riid, object); }
    const std::vector<Element>& Elements() const { return m_kElements; }
    const std::vector<u8>& Signature() const { return m_kSignature; }

private:
    ~ZrD3D10InputLayout() override = default;
    std::vector<Element> m_kElements;
    std::vector<u8> m_kSignature;
};

// An immutable state object of one kind (0 blend, 1 depth-stencil, 2 rasterizer, 3 sampler).
template <class Interface, class Desc, u32 KindIndex>
class ZrD3D10StateObject final : public ZrD3D10Child<Interface, ZR_D3D10_OBJECT_STATE>
{
public:
    ZrD3D10StateObject(ZrD3D10Device* device, const Desc& desc)
        : ZrD3D10Child<Interface, ZR_D3D10_OBJECT_STATE>(device), m_kDesc(desc)
    {
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return this->AnswerUnknown(riid, object); }
    void GetDesc(Desc* desc) override
    {
        if (desc)
            *desc = m_kDesc;
    }

private:
    ~ZrD3D10StateObject() override;
    Desc m_kDesc;
};
using ZrD3D10BlendState = ZrD3D10StateObject<ID3D10BlendState, D3D10_BLEND_DESC, 0>;
using ZrD3D10DepthStencilState = ZrD3D10StateObject<ID3D10DepthStencilState, D3D10_DEPTH_STENCIL_DESC, 1>;
using ZrD3D10RasterizerState = ZrD3D10StateObject<ID3D10RasterizerState, D3D10_RASTERIZER_DESC, 2>;
using ZrD3D10SamplerState = ZrD3D10StateObject<ID3D10SamplerState, D3D10_SAMPLER_DESC, 3>;

class ZrD3D10Buffer final : public ZrD3D10Child<ID3D10Buffer, ZR_D3D10_OBJECT_BUFFER>
{
public:
    ZrD3D10Buffer(ZrD3D10Device* device, const D3D10_BUFFER_DESC& desc)
        : ZrD3D10Child(device), m_kDesc(desc), m_kBytes(desc.ByteWidth, 0)
    {
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return AnswerUnknown(riid, object); }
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
    void Unmap() override
    {
        if (m_bMapped)
            ++m_uGeneration;
        m_bMapped = false;
    }
    std::vector<u8>& Bytes() { return m_kBytes; }
    const D3D10_BUFFER_DESC& Desc() const { return m_kDesc; }
    bool IsMapped() const { return m_bMapped; }
    // Counts the writes to memory, so that the OpenGL device uploads a buffer once per change.
    u32 m_uGeneration = 1;
    u32 m_uGlGeneration = 0;
    u32 m_uGlBuffer = 0;

private:
    ~ZrD3D10Buffer() override;
    D3D10_BUFFER_DESC m_kDesc;
    std::vector<u8> m_kBytes;
    bool m_bMapped = false;
};

// A shader keeps its program (SPIR-V, reflection, signatures) and, for geometry, its stream-output declaration. Its
// serial number keys the OpenGL device's linked programs (addresses come back after a delete).
template <class Interface, u32 ProgramType>
class ZrD3D10ShaderObject final : public ZrD3D10Child<Interface, ZR_D3D10_OBJECT_SHADER>
{
public:
    ZrD3D10ShaderObject(ZrD3D10Device* device, ZrD3DXSM4Program program)
        : ZrD3D10Child<Interface, ZR_D3D10_OBJECT_SHADER>(device), m_kProgram(std::move(program))
    {
        static std::atomic<u64> s_uSerial{0};
        m_uSerial = ++s_uSerial;
    }
    HRESULT QueryInterface(REFIID riid, void** object) override { return this->AnswerUnknown(riid, object); }
    const ZrD3DXSM4Program& Program() const { return m_kProgram; }
    u64 Serial() const { return m_uSerial; }
    void SetStreamOutput(const D3D10_SO_DECLARATION_ENTRY* entries, UINT count, UINT stride)
    {
        m_kSemantics.assign(count, std::string());
        m_kStreamOutput.assign(entries, entries + count);
        for (UINT i = 0; i < count; ++i)
        {
            m_kSemantics[i] = entries[i].SemanticName ? entries[i].SemanticName : "";
            m_kStreamOutput[i].SemanticName = m_kSemantics[i].c_str();
        }
        m_uStride = stride;
    }
    const std::vector<D3D10_SO_DECLARATION_ENTRY>& StreamOutput() const { return m_kStreamOutput; }
    UINT StreamOutputStride() const { return m_uStride; }

private:
    ~ZrD3D10ShaderObject() override;
    ZrD3DXSM4Program m_kProgram;
    u64 m_uSerial = 0;
    std::vector<std::string> m_kSemantics;
    std::vector<D3D10_SO_DECLARATION_ENTRY> m_kStreamOutput;
    UINT m_uStride = 0;
};
using ZrD3D10VertexShader = ZrD3D10ShaderObject<ID3D10VertexShader, ZR_D3DX_PROGRAM_VERTEX>;
using ZrD3D10PixelShader = ZrD3D10ShaderObject<ID3D10PixelShader, ZR_D3DX_PROGRAM_PIXEL>;
using ZrD3D10GeometryShader = ZrD3D10ShaderObject<ID3D10GeometryShader, ZR_D3DX_PROGRAM_GEOMETRY>;

// One draw as the front hands it to the device behind: kind as the call ring's (0 plain ... 4 auto).
struct ZrD3D10DrawCall
{
    u32 m_uKind = 0;
    u32 m_uCount = 0;
    u32 m_uStart = 0;
    i32 m_iBaseVertex = 0;
    u32 m_uInstances = 1;
    u32 m_uStartInstance = 0;
};

class ZrD3D10SwapChain;

// The front both devices share; each clears and presents in its own way.
class ZrD3D10Device : public ZrD3D10Counted<ID3D10Device, ZR_D3D10_OBJECT_DEVICE>
{
public:
    explicit ZrD3D10Device(const ZrD3D10DeviceInfo& info) : m_kInfo(info)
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
            ZrD3D10Log("ID3D10Device::CreateTexture2D: an invalid description");
            return E_INVALIDARG;
        }
        if (!texture)
            return S_FALSE;
        auto* t = new (std::nothrow) ZrD3D10Texture(this, d);
        if (!t)
            return E_OUTOFMEMORY;
        if (initial)
            for (size_t i = 0; i < t->Levels().size(); ++i)
            {
                ZrD3D10Texture::Level& l = t->Levels()[i];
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
        return CreateView<ZrD3D10TargetView>(resource, desc, view, D3D10_BIND_RENDER_TARGET,
                                               D3D10_RTV_DIMENSION_TEXTURE2D, D3D10_RTV_DIMENSION_TEXTURE2DARRAY,
                                               D3D10_RTV_DIMENSION_TEXTURE2DMS);
    }
    HRESULT CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                   ID3D10DepthStencilView** view) override
    {
        return CreateView<ZrD3D10DepthView>(resource, desc, view, D3D10_BIND_DEPTH_STENCIL,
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
    HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                     ID3D10ShaderResourceView** view) override;
    void VSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views) override
    {
        SetSlots(ZR_D3D10_CALL_SET_SHADER_RESOURCES, 0, m_apResources[0], D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT,
                 start, count, views);
    }
    void PSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views) override
    {
        SetSlots(ZR_D3D10_CALL_SET_SHADER_RESOURCES, 1, m_apResources[1], D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT,
                 start, count, views);
    }
    HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* signature,
                              SIZE_T signatureLength, ID3D10InputLayout** layout) override;
    void IASetInputLayout(ID3D10InputLayout* layout) override
    {
        auto* own = dynamic_cast<ZrD3D10InputLayout*>(layout);
        if (layout && (!own || own->Owner() != this))
        {
            ZrD3D10Log("ID3D10Device::IASetInputLayout: a layout of another device; nothing bound");
            return;
        }
        Record(ZR_D3D10_CALL_SET_INPUT_LAYOUT, layout ? 1 : 0);
        Hold(m_pInputLayout, layout);
    }
    void ResolveSubresource(ID3D10Resource* dest, UINT destSubresource, ID3D10Resource* source,
                            UINT sourceSubresource, DXGI_FORMAT format) override;
    ID3D10ShaderResourceView* BoundResource(u32 stage, u32 slot) const { return m_apResources[stage][slot]; }
    ID3D10InputLayout* BoundInputLayout() const { return m_pInputLayout; }
    void OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* views, ID3D10DepthStencilView* depth) override
    {
        Record(ZR_D3D10_CALL_SET_TARGETS, count);
        if (count > D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT || (count && !views))
        {
            ZrD3D10Log("ID3D10Device::OMSetRenderTargets: %u targets asked; nothing bound", count);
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
        auto* v = dynamic_cast<ZrD3D10TargetView*>(view);
        if (!v || !color || v->Texture()->Owner() != this)
            return;
        Record(ZR_D3D10_CALL_CLEAR_TARGET);
        DoClearTarget(v, color);
    }
    void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT flags, float depth, UINT8 stencil) override
    {
        auto* v = dynamic_cast<ZrD3D10DepthView*>(view);
        if (!v || v->Texture()->Owner() != this)
            return;
        Record(ZR_D3D10_CALL_CLEAR_DEPTH_STENCIL, flags);
        DoClearDepth(v, flags, depth < 0.0f ? 0.0f : (depth > 1.0f ? 1.0f : depth), stencil);
    }
    // The memory forms of the clears: the recording device's, and the OpenGL device's for what it does not hold.
    // false: a format the memory form does not write (the clear is only counted).
    bool ClearTargetInMemory(ZrD3D10TargetView* v, const float color[4])
    {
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
            pixel[0] = ZrD3D10UnitByte(r), pixel[1] = ZrD3D10UnitByte(g), pixel[2] = ZrD3D10UnitByte(b), pixel[3] = ZrD3D10UnitByte(a), size = 4;
            break;
        case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
            pixel[0] = ZrD3D10UnitByte(ZrD3D10ToSrgb(r)), pixel[1] = ZrD3D10UnitByte(ZrD3D10ToSrgb(g)), pixel[2] = ZrD3D10UnitByte(ZrD3D10ToSrgb(b));
            pixel[3] = ZrD3D10UnitByte(a), size = 4;
            break;
        case DXGI_FORMAT_B8G8R8A8_UNORM:
        case DXGI_FORMAT_B8G8R8X8_UNORM:
            pixel[0] = ZrD3D10UnitByte(b), pixel[1] = ZrD3D10UnitByte(g), pixel[2] = ZrD3D10UnitByte(r), pixel[3] = ZrD3D10UnitByte(a), size = 4;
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
            return false;
        }
        SyncToMemory(v->Texture()); // the other levels and slices keep theirs
        for (u32 s = v->First(); s < v->First() + v->Count(); ++s)
            if (ZrD3D10Texture::Level* l = v->Texture()->Sub(v->Level(), s))
                for (size_t o = 0; o + size <= l->m_kBytes.size(); o += size)
                    std::memcpy(&l->m_kBytes[o], pixel, size);
        v->Texture()->m_bMemoryNewer = true;
        return true;
    }
    void ClearDepthInMemory(ZrD3D10DepthView* v, UINT flags, float depth, UINT8 stencil)
    {
        SyncToMemory(v->Texture());
        v->Texture()->m_bMemoryNewer = true;
        const u32 format = v->Texture()->Desc().Format;
        for (u32 s = v->First(); s < v->First() + v->Count(); ++s)
        {
            ZrD3D10Texture::Level* l = v->Texture()->Sub(v->Level(), s);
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
        auto* db = dynamic_cast<ZrD3D10Buffer*>(dest);
        auto* sb = dynamic_cast<ZrD3D10Buffer*>(source);
        if (db || sb)
        {
            // Buffers of one size; an immutable or mapped one is not written.
            if (!db || !sb || db == sb || db->Owner() != this || sb->Owner() != this ||
                db->Desc().Usage == D3D10_USAGE_IMMUTABLE || db->Desc().ByteWidth != sb->Desc().ByteWidth ||
                db->IsMapped() || sb->IsMapped())
            {
                ZrD3D10Log("ID3D10Device::CopyResource: resources that do not match; nothing copied");
                return;
            }
            db->Bytes() = sb->Bytes();
            ++db->m_uGeneration;
            return;
        }
        auto* d = OwnTexture(dest);
        auto* s = OwnTexture(source);
        if (!d || !s || d == s || d->Desc().Usage == D3D10_USAGE_IMMUTABLE || d->Levels().size() != s->Levels().size() ||
            d->Desc().Width != s->Desc().Width || d->Desc().Height != s->Desc().Height ||
            d->Desc().MipLevels != s->Desc().MipLevels || d->Desc().ArraySize != s->Desc().ArraySize ||
            ZrD3D10PixelBytes(d->Desc().Format) != ZrD3D10PixelBytes(s->Desc().Format) ||
            d->Desc().SampleDesc.Count != s->Desc().SampleDesc.Count || !SameLevelSizes(*d, *s))
        {
            ZrD3D10Log("ID3D10Device::CopyResource: resources that do not match; nothing copied");
            return;
        }
        for (size_t i = 0; i < d->Levels().size(); ++i)
        {
            if (d->Levels()[i].m_bMapped || s->Levels()[i].m_bMapped)
                return;
        }
        SyncToMemory(s);
        for (size_t i = 0; i < d->Levels().size(); ++i)
            d->Levels()[i].m_kBytes = s->Levels()[i].m_kBytes;
        d->m_bMemoryNewer = true;
        d->m_bGpuNewer = false;
    }
    void Flush() override {}
    // Every level of the one holds as many rows of as many bytes as the other's: a copy keeps each level's size
    // (a block format's levels are smaller than a pixel format's of the same sides and pixel size).
    static bool SameLevelSizes(ZrD3D10Texture& a, ZrD3D10Texture& b)
    {
        for (size_t i = 0; i < a.Levels().size(); ++i)
            if (a.Levels()[i].m_uPitch != b.Levels()[i].m_uPitch || a.Levels()[i].m_uRows != b.Levels()[i].m_uRows)
                return false;
        return true;
    }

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
        m_uStencilRef = stencilRef;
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
    void GSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers) override
    {
        SetSlots(ZR_D3D10_CALL_SET_CONSTANT_BUFFERS, 2, m_apConstants[2],
                 D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT, start, count, buffers);
    }
    void IASetVertexBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                            const UINT* offsets) override
    {
        if (count && (!strides || !offsets))
        {
            ZrD3D10Log("ID3D10Device::IASetVertexBuffers: no strides or offsets; nothing bound");
            return;
        }
        SetSlots(ZR_D3D10_CALL_SET_VERTEX_BUFFERS, 0, m_apVertexBuffers, D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT,
                 start, count, buffers);
        if (start < D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT && count <= D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT - start)
            for (UINT i = 0; i < count; ++i)
            {
                m_auStrides[start + i] = strides[i];
                m_auOffsets[start + i] = offsets[i];
            }
    }
    void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) override
    {
        if (buffer && format != DXGI_FORMAT_R16_UINT && format != DXGI_FORMAT_R32_UINT)
        {
            ZrD3D10Log("ID3D10Device::IASetIndexBuffer: format %u is not an index format; nothing bound", u32(format));
            return;
        }
        Record(ZR_D3D10_CALL_SET_INDEX_BUFFER, format);
        Hold(m_pIndexBuffer, buffer);
        m_eIndexFormat = format;
        m_uIndexOffset = offset;
    }
    void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) override { m_eTopology = topology; }
    void RSSetScissorRects(UINT, const RECT*) override {}
    void Draw(UINT vertexCount, UINT start) override { Submit({0, vertexCount, start, 0, 1, 0}); }
    void DrawIndexed(UINT indexCount, UINT start, INT base) override { Submit({1, indexCount, start, base, 1, 0}); }
    void DrawInstanced(UINT vertexCount, UINT instances, UINT start, UINT startInstance) override
    {
        Submit({2, vertexCount, start, 0, instances, startInstance});
    }
    void DrawIndexedInstanced(UINT indexCount, UINT instances, UINT start, INT base, UINT startInstance) override
    {
        Submit({3, indexCount, start, base, instances, startInstance});
    }
    void SOSetTargets(UINT count, ID3D10Buffer* const* targets, const UINT* offsets) override
    {
        if (count > D3D10_SO_BUFFER_SLOT_COUNT || (count && (!targets || !offsets))) {
            ZrD3D10Log("ID3D10Device::SOSetTargets: %u targets", count);
            return;
        }
        for (UINT i = 0; i < count; ++i) {
            auto* buffer = static_cast<ZrD3D10Buffer*>(targets[i]);
            if (buffer && !(buffer->Desc().BindFlags & D3D10_BIND_STREAM_OUTPUT)) {
                ZrD3D10Log("ID3D10Device::SOSetTargets: target %u is no stream-output buffer", i);
                return;
            }
        }
        Record(ZR_D3D10_CALL_SET_SO_TARGETS, count, count && offsets[0] == 0xFFFFFFFFu ? 1 : 0);
    }
    void DrawAuto() override { Record(ZR_D3D10_CALL_DRAW, 4, 0, 1); }
    HRESULT CreateVertexShader(const void* code, SIZE_T length, ID3D10VertexShader** shader) override
    {
        return MakeShader<ZrD3D10VertexShader>(code, length, ZR_D3DX_PROGRAM_VERTEX, nullptr, 0, 0, shader);
    }
    HRESULT CreateGeometryShader(const void* code, SIZE_T length, ID3D10GeometryShader** shader) override
    {
        return MakeShader<ZrD3D10GeometryShader>(code, length, ZR_D3DX_PROGRAM_GEOMETRY, nullptr, 0, 0, shader);
    }
    HRESULT CreateGeometryShaderWithStreamOutput(const void* code, SIZE_T length,
                                                 const D3D10_SO_DECLARATION_ENTRY* entries, UINT count, UINT stride,
                                                 ID3D10GeometryShader** shader) override
    {
        if (shader)
            *shader = nullptr;
        if (!entries || count == 0 || count > 64)
        {
            ZrD3D10Log("ID3D10Device::CreateGeometryShaderWithStreamOutput: %u entries", count);
            return E_INVALIDARG;
        }
        bool severalSlots = false;
        for (UINT i = 0; i < count; ++i)
        {
            severalSlots |= entries[i].OutputSlot != 0;
            if (entries[i].OutputSlot > 3 || entries[i].StartComponent + entries[i].ComponentCount > 4 ||
                entries[i].ComponentCount == 0)
            {
                ZrD3D10Log("ID3D10Device::CreateGeometryShaderWithStreamOutput: entry %u is invalid", i);
                return E_INVALIDARG;
            }
        }
        // One slot's stride is given; several slots take theirs from the entries (stride 0).
        if (severalSlots != (stride == 0))
        {
            ZrD3D10Log("ID3D10Device::CreateGeometryShaderWithStreamOutput: stride %u for the slots named", stride);
            return E_INVALIDARG;
        }
        return MakeShader<ZrD3D10GeometryShader>(code, length, ZR_D3DX_PROGRAM_GEOMETRY, entries, count, stride,
                                                 shader);
    }
    HRESULT CreatePixelShader(const void* code, SIZE_T length, ID3D10PixelShader** shader) override
    {
        return MakeShader<ZrD3D10PixelShader>(code, length, ZR_D3DX_PROGRAM_PIXEL, nullptr, 0, 0, shader);
    }
    void VSSetShader(ID3D10VertexShader* shader) override { BindShader(m_pVertexShader, shader, 0); }
    void GSSetShader(ID3D10GeometryShader* shader) override { BindShader(m_pGeometryShader, shader, 2); }
    void PSSetShader(ID3D10PixelShader* shader) override { BindShader(m_pPixelShader, shader, 1); }
    // What a draw uses, for the device behind.
    ZrD3D10VertexShader* BoundVertexShader() const { return static_cast<ZrD3D10VertexShader*>(m_pVertexShader); }
    ZrD3D10PixelShader* BoundPixelShader() const { return static_cast<ZrD3D10PixelShader*>(m_pPixelShader); }
    ZrD3D10GeometryShader* BoundGeometryShader() const
    {
        return static_cast<ZrD3D10GeometryShader*>(m_pGeometryShader);
    }
    ID3D10Buffer* BoundVertexBuffer(u32 slot, u32* stride, u32* offset) const
    {
        *stride = m_auStrides[slot];
        *offset = m_auOffsets[slot];
        return m_apVertexBuffers[slot];
    }
    ID3D10Buffer* BoundIndexBuffer(DXGI_FORMAT* format, u32* offset) const
    {
        *format = m_eIndexFormat;
        *offset = m_uIndexOffset;
        return m_pIndexBuffer;
    }
    D3D10_PRIMITIVE_TOPOLOGY Topology() const { return m_eTopology; }
    ID3D10RenderTargetView* BoundTarget(u32 slot) const { return m_apTargets[slot]; }
    ID3D10DepthStencilView* BoundDepth() const { return m_pDepth; }
    const D3D10_VIEWPORT* BoundViewport() const { return m_uViewports ? &m_akViewports[0] : nullptr; }
    ID3D10BlendState* BoundBlend() const { return m_pBlend; }
    const float* BlendFactor() const { return m_afBlendFactor; }
    ID3D10DepthStencilState* BoundDepthState() const { return m_pDepthState; }
    UINT StencilRef() const { return m_uStencilRef; }
    ID3D10RasterizerState* BoundRasterizer() const { return m_pRaster; }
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

    //-----------------------------------------------------------------------------
    // what each device behind the front does its own way
    //-----------------------------------------------------------------------------
    virtual void DoClearTarget(ZrD3D10TargetView* view, const float color[4]) = 0;
    virtual void DoClearDepth(ZrD3D10DepthView* view, UINT flags, float depth, UINT8 stencil) = 0;
    // Brings a texture's memory up to date with what the GPU drew into it (the OpenGL device's targets).
    virtual void SyncToMemory(ZrD3D10Texture*) {}
    // A texture is going away: its GPU objects go with it.
    virtual void TextureGone(ZrD3D10Texture*) {}
    // A buffer is going away: its GPU store goes with it.
    virtual void BufferGone(ZrD3D10Buffer*) {}
    // A shader of the program type (ZR_D3DX_PROGRAM_*) with this serial is going away: what was linked from it goes.
    virtual void ShaderGone(u32 /*programType*/, u64 /*serial*/) {}
    // Shows the chain's back buffer in its window; the front has counted the present and taken the hooks' answer.
    virtual void DoPresent(ZrD3D10SwapChain*, UINT /*syncInterval*/) {}
    // Draws with what is bound; the front has recorded the call. The recording device draws nothing.
    virtual void DoDraw(const ZrD3D10DrawCall&) {}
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
            ZrD3D10Log("ID3D10Device: removed (0x%08X)", u32(reason));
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
        }
        for (auto& stage : m_apConstants)
            for (ID3D10Buffer*& slot : stage)
                Hold(slot, static_cast<ID3D10Buffer*>(nullptr));
        for (ID3D10Buffer*& slot : m_apVertexBuffers)
            Hold(slot, static_cast<ID3D10Buffer*>(nullptr));
        Hold(m_pIndexBuffer, static_cast<ID3D10Buffer*>(nullptr));
        for (u32 stage = 0; stage < 2; ++stage)
            for (ID3D10ShaderResourceView*& slot : m_apResources[stage])
                Hold(slot, static_cast<ID3D10ShaderResourceView*>(nullptr));
        Hold(m_pInputLayout, static_cast<ID3D10InputLayout*>(nullptr));
        for (ID3D10DeviceChild** slot : {&m_pVertexShader, &m_pGeometryShader, &m_pPixelShader})
            Hold(*slot, static_cast<ID3D10DeviceChild*>(nullptr));
        DropChild();
    }

private:
    void Submit(const ZrD3D10DrawCall& draw)
    {
        Record(ZR_D3D10_CALL_DRAW, draw.m_uKind, draw.m_uCount, draw.m_uInstances);
        if (!Removed() && draw.m_uCount && draw.m_uInstances)
            DoDraw(draw);
    }
    template <class TShader, class TOut>
    HRESULT MakeShader(const void* code, SIZE_T length, u32 type, const D3D10_SO_DECLARATION_ENTRY* entries,
                       UINT count, UINT stride, TOut** shader)
    {
        if (shader)
            *shader = nullptr;
        if (Removed())
            return GetDeviceRemovedReason();
        ZrD3DXSM4Program program;
        if (!ZrD3D10ReadShaderBlob(code, length, program) ||
            ZrD3DXProgramTypeOfProfile(program.m_kProfile.c_str()) != type)
        {
            ZrD3D10Log("ID3D10Device: no shader of type %u in the byte code given (%zu bytes)", type, size_t(length));
            return E_INVALIDARG;
        }
        if (!shader)
            return S_FALSE;
        auto* made = new (std::nothrow) TShader(this, std::move(program));
        if (!made)
            return E_OUTOFMEMORY;
        if (entries)
            made->SetStreamOutput(entries, count, stride);
        Record(ZR_D3D10_CALL_CREATE_SHADER, type, count);
        *shader = made;
        return S_OK;
    }
    template <class TShader>
    void BindShader(ID3D10DeviceChild*& slot, TShader* shader, u32 type)
    {
        ZrD3D10Device* owner = nullptr;
        if (auto* v = dynamic_cast<ZrD3D10VertexShader*>(shader))
            owner = type == 0 ? v->Owner() : nullptr;
        else if (auto* p = dynamic_cast<ZrD3D10PixelShader*>(shader))
            owner = type == 1 ? p->Owner() : nullptr;
        else if (auto* g = dynamic_cast<ZrD3D10GeometryShader*>(shader))
            owner = type == 2 ? g->Owner() : nullptr;
        if (shader && owner != this)
        {
            ZrD3D10Log("ID3D10Device: a shader of another device; nothing bound");
            return;
        }
        Record(ZR_D3D10_CALL_SET_SHADER, type, shader ? 1 : 0);
        Hold(slot, static_cast<ID3D10DeviceChild*>(shader));
    }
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
            ZrD3D10Log("ID3D10Device: slots %u to %u asked of %u; nothing bound", start, start + count, slotCount);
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
            const_cast<ZrD3D10Device*>(this)->CheckMultisampleQualityLevels(d.Format, d.SampleDesc.Count, &levels);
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
    ZrD3D10Texture* OwnTexture(ID3D10Resource* resource) const
    {
        auto* t = dynamic_cast<ZrD3D10Texture*>(resource);
        return t && t->Owner() == this ? t : nullptr;
    }
    static bool ValidView(ZrD3D10Texture* t, DXGI_FORMAT format, u32 level, u32 first, u32 count, bool wrongKind)
    {
        if (wrongKind || level >= t->Desc().MipLevels || count == 0 || first + count > t->Desc().ArraySize)
            return false;
        return format == DXGI_FORMAT_UNKNOWN || format == t->Desc().Format ||
               ZrD3D10PixelBytes(format) == ZrD3D10PixelBytes(t->Desc().Format);
    }
    static UINT Support(u32 f, const ZrD3D10Hooks& h)
    {
        if (f >= DXGI_FORMAT_B5G6R5_UNORM && f <= DXGI_FORMAT_B8G8R8X8_UNORM)
            return 0; // not Direct3D 10 formats
        UINT bits = D3D10_FORMAT_SUPPORT_TEXTURE2D | D3D10_FORMAT_SUPPORT_TEXTURECUBE | D3D10_FORMAT_SUPPORT_MIP |
                    D3D10_FORMAT_SUPPORT_CPU_LOCKABLE | D3D10_FORMAT_SUPPORT_CAST_WITHIN_BIT_LAYOUT;
        if (ZrD3D10IsDepthFormat(f))
        {
            const bool cleared = (h.m_uNoDepthSupport[f >> 6] >> (f & 63)) & 1;
            bits = D3D10_FORMAT_SUPPORT_TEXTURE2D | D3D10_FORMAT_SUPPORT_TEXTURECUBE |
                   (cleared ? 0 : D3D10_FORMAT_SUPPORT_DEPTH_STENCIL | D3D10_FORMAT_SUPPORT_MULTISAMPLE_RENDERTARGET);
            return bits;
        }
        bits |= D3D10_FORMAT_SUPPORT_SHADER_LOAD | D3D10_FORMAT_SUPPORT_SHADER_SAMPLE;
        if (ZrD3D10IsBlockFormat(f))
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

protected:
    ~ZrD3D10Device() override = default;

private:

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
    // Vertex, pixel and geometry stages.
    ID3D10Buffer* m_apConstants[3][D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    ID3D10Buffer* m_apVertexBuffers[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    ID3D10Buffer* m_pIndexBuffer = nullptr;
    ID3D10ShaderResourceView* m_apResources[2][D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT] = {};
    ID3D10InputLayout* m_pInputLayout = nullptr;
    ID3D10DeviceChild* m_pVertexShader = nullptr;
    ID3D10DeviceChild* m_pGeometryShader = nullptr;
    ID3D10DeviceChild* m_pPixelShader = nullptr;
    u32 m_auStrides[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    u32 m_auOffsets[D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT] = {};
    DXGI_FORMAT m_eIndexFormat = DXGI_FORMAT_UNKNOWN;
    u32 m_uIndexOffset = 0;
    UINT m_uStencilRef = 0;
    ID3D10RenderTargetView* m_apTargets[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    ID3D10DepthStencilView* m_pDepth = nullptr;
    D3D10_VIEWPORT m_akViewports[16] = {};
    u32 m_uViewports = 0;
};

template <class Interface, class Desc, u32 KindIndex>
ZrD3D10StateObject<Interface, Desc, KindIndex>::~ZrD3D10StateObject()
{
    this->m_pDevice->StateGone(KindIndex, this);
}

template <class Interface, u32 ProgramType>
ZrD3D10ShaderObject<Interface, ProgramType>::~ZrD3D10ShaderObject()
{
    this->m_pDevice->ShaderGone(ProgramType, m_uSerial);
}

class ZrD3D10SwapChain final : public ZrD3D10Counted<IDXGISwapChain, ZR_D3D10_OBJECT_SWAP_CHAIN>
{
public:
    ZrD3D10SwapChain(IDXGIFactory* factory, ZrD3D10Device* device, const DXGI_SWAP_CHAIN_DESC& desc,
                       ZrD3D10Texture* buffer)
        : m_pFactory(factory), m_pDevice(device), m_kDesc(desc), m_pBuffer(buffer)
    {
        m_pFactory->AddRef();
        m_pDevice->AddRef();
        // A window destroyed before the chain leaves it presenting nowhere, never into a window that is gone.
        if (m_kDesc.OutputWindow)
            ZrPlatformWatchWindowGone(m_kDesc.OutputWindow, &WindowGone, this);
    }
    static void WindowGone(void* user) { static_cast<ZrD3D10SwapChain*>(user)->m_kDesc.OutputWindow = nullptr; }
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
            std::lock_guard<std::mutex> lock(ZrD3D10HookMutex());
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
        if (hr == S_OK && !(flags & DXGI_PRESENT_TEST))
            m_pDevice->DoPresent(this, syncInterval);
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
    ZrD3D10Texture* Buffer() const { return m_pBuffer; }
    const DXGI_SWAP_CHAIN_DESC& Desc() const { return m_kDesc; }
    static ZrD3D10Texture* MakeBuffer(ZrD3D10Device* device, const DXGI_SWAP_CHAIN_DESC& desc)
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
        return static_cast<ZrD3D10Texture*>(texture);
    }

private:
    ~ZrD3D10SwapChain() override
    {
        if (m_kDesc.OutputWindow)
            ZrPlatformUnwatchWindowGone(m_kDesc.OutputWindow, this);
        m_pBuffer->Release();
        m_pDevice->Release();
        m_pFactory->Release();
    }
    IDXGIFactory* m_pFactory;
    ZrD3D10Device* m_pDevice;
    DXGI_SWAP_CHAIN_DESC m_kDesc;
    ZrD3D10Texture* m_pBuffer;
    BOOL m_bFullscreen = 0;
};

// A swap chain of a device of this front on the factory; DXGI's rules for the description.
HRESULT ZrD3D10CreateSwapChain(IDXGIFactory* factory, IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc,
                               IDXGISwapChain** chain);
// The two devices, made by their own files: null (logged) when they cannot be made.
ZrD3D10Device* ZrD3D10CreateRecordingDevice(const ZrD3D10DeviceInfo& info);
ZrD3D10Device* ZrD3D10CreateGLDevice(const ZrD3D10DeviceInfo& info);
// The OpenGL driver's renderer string (a context is opened once to read it); "OpenGL" when none opens.
std::string ZrD3D10GLRendererName();
