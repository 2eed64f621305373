// ZrD3D9Device: the device interface's front (private to platform/d3d9): reference-counted objects, resources whose
// pixels and bytes live in memory, the device state, validation, device loss, the optional recording of calls and
// the rules. Two siblings draw behind it: the recording device in memory and the OpenGL device.
#pragma once

#include "platform/d3d9/ZrD3D9Hooks.h"
#include "platform/d3d9/ZrD3DXShaderCompile.h"

#include <atomic>
#include <bitset>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

void ZrD3D9Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void ZrD3D9CountObject(EZrD3D9ObjectKind kind, int delta);
// A program path (UTF-8) in the platform file layer's UTF-16 form; false for bad UTF-8.
bool ZrD3DXWidePath(const char* path, std::u16string& out);

// Block size and bytes per block of a format (1 x 1 for uncompressed formats); false for no pixel format.
bool ZrD3D9FormatBlock(D3DFORMAT format, u32* blockWidth, u32* blockHeight, u32* bytesPerBlock);
u32 ZrD3D9FormatPitch(D3DFORMAT format, u32 width);
u32 ZrD3D9FormatRows(D3DFORMAT format, u32 height);
bool ZrD3D9IsDepthFormat(D3DFORMAT format);
// One pixel of the 16- and 32-bit colour formats as A8R8G8B8, and back; false for any other format.
bool ZrD3D9ReadPixel(D3DFORMAT format, const u8* pixel, u32* argb);
bool ZrD3D9WritePixel(D3DFORMAT format, u32 argb, u8* pixel);

class ZrD3D9Device;

struct ZrD3D9SharedBytes;

// A surface's zeroed pixels. Large mapped ones are fresh pages that the system maps on first touch: a target nobody
// draws into (every target of a headless run) costs neither resident memory nor the time to clear it.
// Settled pixels are shared: surfaces whose settled pixels are equal hold one block, and a write first takes a copy
// of its own, so each surface still reads and writes as if it had its own pixels.
class ZrD3D9SurfaceBytes
{
public:
    ZrD3D9SurfaceBytes() = default;
    ~ZrD3D9SurfaceBytes();
    ZrD3D9SurfaceBytes(const ZrD3D9SurfaceBytes&) = delete;
    ZrD3D9SurfaceBytes& operator=(const ZrD3D9SurfaceBytes&) = delete;
    // Any previous bytes go; false (and no bytes) when the memory is refused. mapped: pages of their own if large.
    bool Allocate(size_t size, bool mapped);
    // Zeroed pixels shared with every other zeroed surface of the size until the first write.
    bool AllocateSharedZeros(size_t size);
    const u8* data() const { return m_pBytes; }
    // The pixels for a write: a shared block is first copied into bytes of its own (keep false: the caller writes
    // every byte, nothing is copied). Null (logged) when the memory for the copy is refused.
    u8* Writable(bool keep = true);
    // The pixels will stay as they are for a while: they join the block of equal pixels, or start one.
    void Settle();
    bool IsShared() const { return m_pShared != nullptr; }
    size_t size() const { return m_uSize; }
    bool empty() const { return m_uSize == 0; }

private:
    void Free();
    u8* m_pBytes = nullptr;
    size_t m_uSize = 0;
    // The mapping's length, 0 for a heap block.
    size_t m_uMapped = 0;
    ZrD3D9SharedBytes* m_pShared = nullptr; // m_pBytes are its bytes
};

// Reference counting and QueryInterface for one interface; objects are deleted at zero.
template <class Interface>
class ZrD3D9Object : public Interface
{
public:
    ZrD3D9Object(EZrD3D9ObjectKind kind, ZrD3D9Device* device) : m_eKind(kind), m_pDevice(device)
    {
        ZrD3D9CountObject(kind, 1);
    }
    ~ZrD3D9Object() override { ZrD3D9CountObject(m_eKind, -1); }
    HRESULT QueryInterface(REFIID riid, void** object) override;
    u32 AddRef() override { return ++m_uRefs; }
    u32 Release() override;
    // The references resources hold on their device: not the program's, so never reported.
    u32 ReleaseQuietly()
    {
        const u32 left = --m_uRefs;
        if (left == 0)
            delete this;
        return left;
    }
    ZrD3D9Device* Owner() const { return m_pDevice; }
    // The device forgets its own surfaces' link when it dies before them.
    void Orphan() { m_pDevice = nullptr; }
    virtual bool Answers(REFIID riid) const { return riid == IID_IUnknown; }

protected:
    std::atomic<u32> m_uRefs{1};
    EZrD3D9ObjectKind m_eKind;
    ZrD3D9Device* m_pDevice;
};

class ZrD3D9Texture;

// One 2D image: a surface of its own, a level of a texture, a cube face, the back buffer or a depth buffer.
class ZrD3D9Surface final : public ZrD3D9Object<IDirect3DSurface9>
{
public:
    ZrD3D9Surface(ZrD3D9Device* device, const D3DSURFACE_DESC& desc, IUnknown* container);
    ~ZrD3D9Surface() override;
    bool Answers(REFIID riid) const override
    {
        return riid == IID_IUnknown || riid == IID_IDirect3DResource9 || riid == IID_IDirect3DSurface9;
    }
    // A level or face counts its references on its texture, as Direct3D's do.
    u32 AddRef() override;
    u32 Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    const D3DSURFACE_DESC& Desc() const { return m_kDesc; }
    const u8* Bits() const { return m_kBytes.data(); }
    // The pixels for a write (see ZrD3D9SurfaceBytes::Writable); a texture level written more than twice stops
    // sharing, as its pixels keep changing. Null (logged) when memory is refused.
    u8* WritableBits(bool keep = true);
    // A write through the device's calls is over: a level of a texture that is not written often shares its pixels.
    void SettleBits();
    u32 Pitch() const { return m_uPitch; }
    u32 Size() const { return u32(m_kBytes.size()); }
    IUnknown* Container() const { return m_pContainer; }
    // Set by the device: the surface's memory is older than what the GPU holds.
    bool m_bGpuNewer = false;
    // Set by writes into memory: the GPU copy must be uploaded before its next use.
    bool m_bMemoryNewer = true;
    // With m_bMemoryNewer: only m_kNewerPart changed since the upload (locks of parts only).
    bool m_bPartNewer = false;
    RECT m_kNewerPart{};
    // A write of the whole or of bytes the part does not know.
    void MarkMemoryNewer()
    {
        m_bMemoryNewer = true;
        m_bPartNewer = false;
    }
    // The owning texture's level and face (0 for a plain surface).
    u32 m_uLevel = 0;
    u32 m_uFace = 0;
    // Made by the device for itself (back buffer, automatic depth buffer): not a program resource.
    bool m_bImplicit = false;
    // The OpenGL device's objects.
    u32 m_uGlTexture = 0;
    u32 m_uGlRenderbuffer = 0;

private:
    D3DSURFACE_DESC m_kDesc;
    ZrD3D9SurfaceBytes m_kBytes;
    u32 m_uPitch = 0;
    IUnknown* m_pContainer;
    // A texture level that is neither a target nor dynamic.
    bool m_bShares = false;
    u32 m_uWrites = 0;
    // A read-only lock copied shared pixels: they are shared again at its unlock.
    bool m_bShareAgain = false;
    bool m_bLocked = false;
    bool m_bLockReadOnly = false;
    bool m_bLockPart = false; // the lock named a rectangle: m_kLockPart
    RECT m_kLockPart{};
};

// 2D textures and cube textures: levels x faces surfaces.
class ZrD3D9Texture final : public ZrD3D9Object<IDirect3DCubeTexture9>
{
public:
    ZrD3D9Texture(ZrD3D9Device* device, D3DRESOURCETYPE type, u32 width, u32 height, u32 levels, DWORD usage,
                  D3DFORMAT format, D3DPOOL pool);
    ~ZrD3D9Texture() override;
    bool Answers(REFIID riid) const override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return m_eType; }
    DWORD GetLevelCount() override { return m_uLevels; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level, IDirect3DSurface9** surface) override;
    HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                     DWORD flags) override;
    HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;

    // The IDirect3DTexture9 face of a 2D texture.
    IDirect3DTexture9* As2D() { return &m_k2D; }
    IDirect3DBaseTexture9* AsBase() { return m_eType == D3DRTYPE_TEXTURE ? static_cast<IDirect3DBaseTexture9*>(&m_k2D) : this; }
    ZrD3D9Surface* Level(u32 face, u32 level) const
    {
        return face < m_uFaces && level < m_uLevels ? m_kSurfaces[face * m_uLevels + level] : nullptr;
    }
    u32 Faces() const { return m_uFaces; }
    u32 Levels() const { return m_uLevels; }
    D3DPOOL Pool() const { return m_ePool; }
    DWORD Usage() const { return m_uUsage; }
    D3DFORMAT Format() const { return m_eFormat; }
    // Any level written in memory since the last upload.
    bool IsMemoryNewer() const;
    u32 m_uGlTexture = 0;
    HRESULT QueryInterface(REFIID riid, void** object) override;
    friend ZrD3D9Texture* ZrD3D9TextureOf(IDirect3DBaseTexture9* texture);

private:
    // Forwards IDirect3DTexture9 to the texture.
    class Face2D final : public IDirect3DTexture9
    {
    public:
        explicit Face2D(ZrD3D9Texture* owner) : m_pOwner(owner) {}
        HRESULT QueryInterface(REFIID riid, void** object) override { return m_pOwner->QueryInterface(riid, object); }
        u32 AddRef() override { return m_pOwner->AddRef(); }
        u32 Release() override { return m_pOwner->Release(); }
        HRESULT GetDevice(IDirect3DDevice9** device) override { return m_pOwner->GetDevice(device); }
        D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
        DWORD GetLevelCount() override { return m_pOwner->m_uLevels; }
        HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override { return m_pOwner->GetLevelDesc(level, desc); }
        HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override
        {
            return m_pOwner->GetCubeMapSurface(D3DCUBEMAP_FACE_POSITIVE_X, level, surface);
        }
        HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
        {
            return m_pOwner->LockRect(D3DCUBEMAP_FACE_POSITIVE_X, level, locked, rect, flags);
        }
        HRESULT UnlockRect(UINT level) override { return m_pOwner->UnlockRect(D3DCUBEMAP_FACE_POSITIVE_X, level); }

        ZrD3D9Texture* m_pOwner;
    };
    friend class Face2D;

    Face2D m_k2D{this};
    D3DRESOURCETYPE m_eType;
    u32 m_uLevels;
    u32 m_uFaces;
    DWORD m_uUsage;
    D3DFORMAT m_eFormat;
    D3DPOOL m_ePool;
    std::vector<ZrD3D9Surface*> m_kSurfaces;
};
// The texture behind any of its two faces.
ZrD3D9Texture* ZrD3D9TextureOf(IDirect3DBaseTexture9* texture);
ZrD3D9Surface* ZrD3D9SurfaceOf(IDirect3DSurface9* surface);

// Vertex and index buffers.
class ZrD3D9Buffer final : public ZrD3D9Object<IDirect3DVertexBuffer9>
{
public:
    ZrD3D9Buffer(ZrD3D9Device* device, bool index, u32 size, DWORD usage, D3DFORMAT format, DWORD fvf, D3DPOOL pool);
    ~ZrD3D9Buffer() override;
    bool Answers(REFIID riid) const override { return riid == IID_IUnknown || riid == IID_IDirect3DResource9; }
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DRESOURCETYPE GetType() override { return m_bIndex ? D3DRTYPE_INDEXBUFFER : D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override;
    HRESULT Unlock() override;
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    IDirect3DIndexBuffer9* AsIndex() { return &m_kIndex; }

    const u8* Bytes() const { return m_kBytes.data(); }
    u32 Size() const { return u32(m_kBytes.size()); }
    D3DPOOL Pool() const { return m_ePool; }
    DWORD Usage() const { return m_uUsage; }
    D3DFORMAT Format() const { return m_eFormat; }
    bool IsIndex() const { return m_bIndex; }
    bool m_bMemoryNewer = true;
    u32 m_uGlBuffer = 0;
    HRESULT QueryInterface(REFIID riid, void** object) override;
    friend ZrD3D9Buffer* ZrD3D9BufferOf(IDirect3DIndexBuffer9* buffer);

private:
    class IndexFace final : public IDirect3DIndexBuffer9
    {
    public:
        explicit IndexFace(ZrD3D9Buffer* owner) : m_pOwner(owner) {}
        HRESULT QueryInterface(REFIID riid, void** object) override { return m_pOwner->QueryInterface(riid, object); }
        u32 AddRef() override { return m_pOwner->AddRef(); }
        u32 Release() override { return m_pOwner->Release(); }
        HRESULT GetDevice(IDirect3DDevice9** device) override { return m_pOwner->GetDevice(device); }
        D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
        HRESULT Lock(UINT offset, UINT size, void** data, DWORD flags) override
        {
            return m_pOwner->Lock(offset, size, data, flags);
        }
        HRESULT Unlock() override { return m_pOwner->Unlock(); }
        HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;

        ZrD3D9Buffer* m_pOwner;
    };
    IndexFace m_kIndex{this};
    bool m_bIndex;
    std::vector<u8> m_kBytes;
    DWORD m_uUsage;
    D3DFORMAT m_eFormat;
    DWORD m_uFVF;
    D3DPOOL m_ePool;
    bool m_bLocked = false;
};
ZrD3D9Buffer* ZrD3D9BufferOf(IDirect3DVertexBuffer9* buffer);
ZrD3D9Buffer* ZrD3D9BufferOf(IDirect3DIndexBuffer9* buffer);

class ZrD3D9Declaration final : public ZrD3D9Object<IDirect3DVertexDeclaration9>
{
public:
    ZrD3D9Declaration(ZrD3D9Device* device, const D3DVERTEXELEMENT9* elements, u32 count);
    ~ZrD3D9Declaration() override;
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* elements, UINT* count) override;
    std::vector<D3DVERTEXELEMENT9> m_kElements; // without the end marker
    // Never reused within a process, unlike the address: the OpenGL device keys its vertex arrays by it.
    const u32 m_uSerial;
};

// Both shader kinds keep their byte code, the program it carries and the program's GLSL form.
class ZrD3D9ShaderBase
{
public:
    virtual ~ZrD3D9ShaderBase() = default;
    ZrD3DXShaderProgram m_kProgram;
    ZrD3DXGlslStage m_kGlsl;
};
template <class Interface>
class ZrD3D9Shader final : public ZrD3D9Object<Interface>, public ZrD3D9ShaderBase
{
public:
    ZrD3D9Shader(ZrD3D9Device* device, const DWORD* function, u32 length);
    ~ZrD3D9Shader() override;
    HRESULT GetFunction(void* data, UINT* size) override;
    std::vector<DWORD> m_kCode;
};

struct ZrD3D9Stream
{
    ZrD3D9Buffer* m_pBuffer = nullptr; // referenced
    u32 m_uOffset = 0;
    u32 m_uStride = 0;
    u32 m_uFrequency = 1;
};
struct ZrD3D9LightSlot
{
    D3DLIGHT9 m_kLight{};
    bool m_bSet = false;
    bool m_bEnabled = false;
};
constexpr u32 ZR_D3D9_SAMPLER_SLOTS = 20; // 16 pixel samplers and 4 vertex samplers
constexpr u32 ZR_D3D9_TRANSFORM_SLOTS = 512;

// Everything a full state block captures.
struct ZrD3D9State
{
    DWORD m_auRender[ZR_D3D_RENDER_STATE_COUNT] = {};
    DWORD m_auStage[16][ZR_D3D_STAGE_STATE_COUNT] = {};
    DWORD m_auSampler[ZR_D3D9_SAMPLER_SLOTS][ZR_D3D_SAMPLER_STATE_COUNT] = {};
    IDirect3DBaseTexture9* m_apTexture[ZR_D3D9_SAMPLER_SLOTS] = {}; // referenced by the device only
    D3DMATRIX m_akTransform[ZR_D3D9_TRANSFORM_SLOTS];
    D3DMATERIAL9 m_kMaterial{};
    D3DVIEWPORT9 m_kViewport{};
    IDirect3DVertexShader9* m_pVertexShader = nullptr;
    IDirect3DPixelShader9* m_pPixelShader = nullptr;
    IDirect3DVertexDeclaration9* m_pDeclaration = nullptr;
    DWORD m_uFVF = 0;
    float m_fNPatch = 0.0f;
    float m_afVertexF[256 * 4] = {};
    float m_afPixelF[224 * 4] = {};
    int m_aiVertexI[16 * 4] = {};
    int m_aiPixelI[16 * 4] = {};
    BOOL m_abVertexB[16] = {};
    BOOL m_abPixelB[16] = {};
    ZrD3D9Stream m_akStreams[16];
    ZrD3D9Buffer* m_pIndices = nullptr;
    std::vector<ZrD3D9LightSlot> m_kLights;
};

// The states a recorded block holds: a mark for each state its recording set.
struct ZrD3D9StateMask
{
    std::bitset<ZR_D3D_RENDER_STATE_COUNT> m_kRender;
    std::bitset<ZR_D3D_STAGE_STATE_COUNT> m_akStage[16];
    std::bitset<ZR_D3D_SAMPLER_STATE_COUNT> m_akSampler[ZR_D3D9_SAMPLER_SLOTS];
    std::bitset<ZR_D3D9_SAMPLER_SLOTS> m_kTextures;
    std::bitset<ZR_D3D9_TRANSFORM_SLOTS> m_kTransforms;
    std::bitset<16> m_kStreams;
    bool m_bVertexShader = false;
    bool m_bPixelShader = false;
    bool m_bDeclaration = false; // the declaration and the flexible format, which replace each other
    bool m_bViewport = false;
    bool m_bMaterial = false;
    bool m_bLights = false;
    bool m_bIndices = false;
    bool m_bNPatch = false;
    bool m_abConstants[6] = {}; // whole banks: vertex float, integer, boolean, then pixel
};
// The marked states of from written into to.
void ZrD3D9CopyMaskedState(const ZrD3D9StateMask& mask, const ZrD3D9State& from, ZrD3D9State& to);

// The fixed-function pipeline as a vertex and a pixel stage that link with programmable ones by semantic names,
// and the device state packed into their uniform arrays ("ZrFfVs", "ZrFfPs").
const ZrD3DXGlslStage& ZrD3D9FixedVertexStage();
const ZrD3DXGlslStage& ZrD3D9FixedPixelStage();
constexpr u32 ZR_D3D9_FIXED_VERTEX_VECTORS = 126;
constexpr u32 ZR_D3D9_FIXED_PIXEL_VECTORS = 34;
struct ZrD3D9FixedInputs
{
    bool m_bPretransformed = false;
    bool m_bNormal = false;
    bool m_bColor0 = false;
    bool m_bColor1 = false;
    u32 m_auTexCoordComponents[8] = {};
};
void ZrD3D9PackFixedVertex(const ZrD3D9State& state, const ZrD3D9FixedInputs& inputs, float* out);
// dimensions: per stage 0 (no texture), 2 or 6 (cube).
void ZrD3D9PackFixedPixel(const ZrD3D9State& state, bool fixedVertex, const u32* dimensions, float* out);
// The fixed-function pixel stage specialised for packed constants (stage codes baked in; constants and texture
// factor read from the same uniforms), and the key of what it bakes in (into key): equal keys give the same program.
void ZrD3D9FixedPixelKey(const float* packed, std::string& key);
ZrD3DXGlslStage ZrD3D9MakeFixedPixelStage(const float* packed);

// The caps of a profile.
void ZrD3D9FillCaps(u32 profile, D3DDEVTYPE type, u32 adapter, D3DCAPS9* caps);
// Sampler 0-15 and 257-260 to a slot; false for any other.
bool ZrD3D9SamplerSlot(DWORD sampler, u32* slot);

class ZrD3D9Direct3D;
class ZrD3D9StateBlock;

// One draw as the front validated it, for the device behind.
struct ZrD3D9DrawPacket
{
    D3DPRIMITIVETYPE m_eType = D3DPT_TRIANGLELIST;
    u32 m_uPrimitiveCount = 0;
    // From the program's memory (the UP draws): its vertices and indices; null when the draw reads the streams.
    const u8* m_pVertices = nullptr;
    u32 m_uVertexCount = 0;
    u32 m_uStride = 0;
    const void* m_pIndices = nullptr;
    D3DFORMAT m_eIndexFormat = D3DFMT_UNKNOWN;
    u32 m_uIndexCount = 0; // 0: not indexed
    bool m_bFromStreams = false;
    u32 m_uStartVertex = 0;
    i32 m_iBaseVertex = 0;
    u32 m_uStartIndex = 0;
};

// The front both devices share; each draws, clears and copies in its own way.
class ZrD3D9Device : public ZrD3D9Object<IDirect3DDevice9Ex>
{
public:
    ZrD3D9Device(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation, bool ex);
    ~ZrD3D9Device() override;
    // Builds the back buffer and depth buffer; false leaves the device unusable (the creator releases it).
    virtual HRESULT Initialize(D3DPRESENT_PARAMETERS* parameters);
    bool Answers(REFIID riid) const override;

    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
    HRESULT GetDirect3D(IDirect3D9** direct3d) override;
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Present(const RECT* source, const RECT* dest, HWND window, const void* dirtyRegion) override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    HRESULT SetMaterial(const D3DMATERIAL9* material) override;
    HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
    HRESULT LightEnable(DWORD index, BOOL enable) override;
    HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT SetNPatchMode(float segments) override;
    HRESULT SetVertexShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT SetVertexShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetVertexShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT SetPixelShaderConstantF(UINT start, const float* data, UINT count) override;
    HRESULT SetPixelShaderConstantI(UINT start, const int* data, UINT count) override;
    HRESULT SetPixelShaderConstantB(UINT start, const BOOL* data, UINT count) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override;
    HRESULT SetStreamSourceFreq(UINT stream, UINT setting) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* indices) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertices, UINT stride) override;
    HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT vertexCount, UINT primitiveCount,
                                   const void* indices, D3DFORMAT indexFormat, const void* vertices,
                                   UINT stride) override;
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* shared) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, HANDLE* shared) override;
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override;
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture, HANDLE* shared) override;
    HRESULT CreateCubeTexture(UINT edge, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DCubeTexture9** texture, HANDLE* shared) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                                      DWORD quality, BOOL discard, IDirect3DSurface9** surface,
                                      HANDLE* shared) override;
    HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                        IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT CreateRenderTarget(UINT width, UINT height, D3DFORMAT format, D3DMULTISAMPLE_TYPE multisample,
                               DWORD quality, BOOL lockable, IDirect3DSurface9** surface, HANDLE* shared) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface9** surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                        const RECT* destRect, D3DTEXTUREFILTERTYPE filter) override;
    HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* dest) override;
    HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget, IDirect3DSurface9* dest) override;
    void SetGammaRamp(UINT swapChain, DWORD flags, const D3DGAMMARAMP* ramp) override;
    void GetGammaRamp(UINT swapChain, D3DGAMMARAMP* ramp) override;
    HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, IDirect3DStateBlock9** block) override;
    HRESULT BeginStateBlock() override;
    HRESULT EndStateBlock(IDirect3DStateBlock9** block) override;
    HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect, IDirect3DSurface9* dest,
                          const POINT* destPoint) override;

    //-----------------------------------------------------------------------------
    // shared with resources, D3DX and the OpenGL device
    //-----------------------------------------------------------------------------
    // Brings a surface's memory up to date with the GPU (render targets of the OpenGL device).
    virtual void SyncToMemory(ZrD3D9Surface*) {}
    // A resource is going away: its GPU objects go with it (queued when off the device's thread).
    // The base unbinds it from the device state.
    virtual void ForgetGpuObjects(ZrD3D9Surface* surface);
    virtual void ForgetGpuObjects(ZrD3D9Texture* texture);
    virtual void ForgetGpuObjects(ZrD3D9Buffer* buffer);
    // A shader is going away: the programs linked with it go (the base unbinds it).
    virtual void ForgetGpuObjects(ZrD3D9ShaderBase* shader);
    virtual void ForgetGpuObjects(ZrD3D9Declaration* declaration);
    // Live state blocks hold no references, as the device state does not: an object going away leaves them too,
    // so that applying an older capture never binds a dead object.
    void AddStateBlock(ZrD3D9StateBlock* block);
    void RemoveStateBlock(ZrD3D9StateBlock* block);
    // The OpenGL device refuses what it cannot run (assembled programs).
    virtual bool RunsAssembledPrograms() const = 0;
    void ResourceCreated(D3DPOOL pool, bool implicit);
    void ResourceDestroyed(D3DPOOL pool, bool implicit);
    // Calls go into the ring and the counts only while recording is on: always on the recording device, on the
    // OpenGL device when the process asked (ZrD3D9SetGLCallRecording).
    void Record(u32 call, u32 a = 0, u32 b = 0, u32 c = 0, u32 d = 0)
    {
        if (m_bRecording)
            RecordCall(call, a, b, c, d);
    }
    u32 GetCalls(ZrD3D9CallRecord* out, u32 capacity) const;
    u32 CountCalls(u32 call) const { return call < ZR_D3D9_CALL_OTHER + 1 ? m_auCallCounts[call] : 0; }
    void ClearCalls();
    std::thread::id CreatingThread() const { return m_kThread; }
    const D3DCAPS9& Caps() const { return m_kCaps; }
    const ZrD3D9State& State() const { return m_kState; }
    ZrD3D9State& MutableState() { return m_kState; }
    void ApplyState(const ZrD3D9State& state);
    void ApplyState(const ZrD3D9State& state, const ZrD3D9StateMask& mask);

protected:
    //-----------------------------------------------------------------------------
    // what each device behind the front does its own way
    //-----------------------------------------------------------------------------
    // rect lies inside the first target.
    virtual void DoClear(const RECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil) = 0;
    virtual void DoDraw(const ZrD3D9DrawPacket& packet) = 0;
    // Direct3D's answer to TestCooperativeLevel before the reset rule.
    virtual HRESULT CooperativeLevel() const = 0;
    virtual HRESULT DoPresent() { return D3D_OK; }
    virtual void DoSetGammaRamp(const D3DGAMMARAMP&) {}
    static D3DGAMMARAMP IdentityGammaRamp()
    {
        D3DGAMMARAMP ramp;
        for (u32 i = 0; i < 256; ++i)
            ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(i * 257);
        return ramp;
    }
    virtual bool DoStretchRect(ZrD3D9Surface* source, const RECT& sourceRect, ZrD3D9Surface* dest,
                               const RECT& destRect, D3DTEXTUREFILTERTYPE filter) = 0;
    // The memory forms of a clear and a copy: the recording device's, and the OpenGL device's for memory-only
    // surfaces.
    void ClearInMemory(const RECT& rect, DWORD flags, D3DCOLOR color, float z, DWORD stencil);
    bool StretchInMemory(ZrD3D9Surface* source, const RECT& sourceRect, ZrD3D9Surface* dest, const RECT& destRect);
    // The back buffer and depth buffer were (re)made.
    virtual bool DoBuildBackBuffer() { return true; }
    ZrD3D9DrawStates SnapshotDrawStates() const;
    void ResetState();
    HRESULT DoReset(D3DPRESENT_PARAMETERS* parameters);
    HRESULT MakeBackBuffer(const D3DPRESENT_PARAMETERS& parameters);
    void FreeBackBuffer();

    ZrD3D9Direct3D* m_pDirect3D;
    D3DDEVICE_CREATION_PARAMETERS m_kCreation;
    D3DPRESENT_PARAMETERS m_kPresent{};
    D3DCAPS9 m_kCaps{};
    bool m_bEx;
    bool m_bInScene = false;
    bool m_bNeedsReset = false; // a reset failed: "not reset" until one succeeds
    std::thread::id m_kThread;
    ZrD3D9State m_kState;
    D3DGAMMARAMP m_kGammaRamp = IdentityGammaRamp();
    ZrD3D9Surface* m_pBackBuffer = nullptr;
    ZrD3D9Surface* m_pAutoDepth = nullptr;
    ZrD3D9Surface* m_apTargets[4] = {}; // referenced
    ZrD3D9Surface* m_pDepth = nullptr;  // referenced
    // Program-made resources in the default pool: a reset needs none to live.
    std::atomic<u32> m_uDefaultPoolResources{0};
    std::vector<ZrD3D9CallRecord> m_kRing;
    u32 m_uRingNext = 0;
    u32 m_uRingCount = 0;
    u32 m_auCallCounts[ZR_D3D9_CALL_OTHER + 1] = {};
    bool m_bRecording = true;
    std::vector<ZrD3D9StateBlock*> m_kStateBlocks;
    // While a block records: the states its calls named, and the device state before them, put back at its end.
    std::unique_ptr<ZrD3D9StateMask> m_pRecordedMask;
    std::unique_ptr<ZrD3D9State> m_pBeforeRecording;
    void RecordCall(u32 call, u32 a, u32 b, u32 c, u32 d);
    // Each state that may name the object: the device's own and every live block's.
    template <class Forget>
    void ForgetInStates(Forget forget);
};

class ZrD3D9Direct3D final : public ZrD3D9Object<IDirect3D9Ex>
{
public:
    explicit ZrD3D9Direct3D(bool ex);
    bool Answers(REFIID riid) const override
    {
        return riid == IID_IUnknown || riid == IID_IDirect3D9 || (m_bEx && riid == IID_IDirect3D9Ex);
    }
    UINT GetAdapterCount() override { return 1; }
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode, D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                            BOOL windowed) override;
    HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE resourceType, D3DFORMAT checkFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE type, D3DFORMAT surfaceFormat, BOOL windowed,
                                       D3DMULTISAMPLE_TYPE multisample, DWORD* qualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                   D3DFORMAT renderTargetFormat, D3DFORMAT depthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS9* caps) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override;
    HRESULT CreateDeviceEx(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                           D3DPRESENT_PARAMETERS* parameters, D3DDISPLAYMODEEX* fullscreenMode,
                           IDirect3DDevice9Ex** device) override;
    bool IsEx() const { return m_bEx; }

private:
    HRESULT Make(UINT adapter, D3DDEVTYPE type, HWND focusWindow, DWORD behaviorFlags,
                 D3DPRESENT_PARAMETERS* parameters, ZrD3D9Device** device);
    bool m_bEx;
    EZrD3D9DeviceKind m_eKind;
    // The OpenGL kind's modes (width, height, rate; any display format) and desktop, read once at creation.
    std::vector<D3DDISPLAYMODE> m_kModes;
    D3DDISPLAYMODE m_kDesktop{};
};

// Made by the recording device's file: null when out of memory.
ZrD3D9Device* ZrD3D9CreateRecordingDevice(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation,
                                          bool ex);
// Made by the OpenGL device's file: null (logged) when no OpenGL 3.3 core context opens on the window.
ZrD3D9Device* ZrD3D9CreateGLDevice(ZrD3D9Direct3D* direct3d, const D3DDEVICE_CREATION_PARAMETERS& creation, bool ex);
// The GL device's format answers; false when it has no mapping for the format.
bool ZrD3D9GLSupportsFormat(D3DFORMAT format, DWORD usage, D3DRESOURCETYPE type);

// A state block: a copy of the device state, applied back whole, or, when recorded, of only the states its
// recording named. It keeps its device alive and is told of every object that goes away.
class ZrD3D9StateBlock final : public ZrD3D9Object<IDirect3DStateBlock9>
{
public:
    explicit ZrD3D9StateBlock(ZrD3D9Device* device, std::unique_ptr<ZrD3D9StateMask> mask = nullptr)
        : ZrD3D9Object(ZR_D3D9_OBJECT_STATE_BLOCK, device), m_pMask(std::move(mask))
    {
        m_kState = device->State();
        device->AddRef();
        device->AddStateBlock(this);
    }
    ~ZrD3D9StateBlock() override
    {
        m_pDevice->RemoveStateBlock(this);
        m_pDevice->ReleaseQuietly();
    }
    ZrD3D9State& CapturedState() { return m_kState; }
    HRESULT Capture() override
    {
        if (m_pMask)
            ZrD3D9CopyMaskedState(*m_pMask, m_pDevice->State(), m_kState);
        else
            m_kState = m_pDevice->State();
        return D3D_OK;
    }
    HRESULT Apply() override
    {
        if (m_pMask)
            m_pDevice->ApplyState(m_kState, *m_pMask);
        else
            m_pDevice->ApplyState(m_kState);
        return D3D_OK;
    }

private:
    ZrD3D9State m_kState;
    std::unique_ptr<ZrD3D9StateMask> m_pMask; // null: the whole state
};
