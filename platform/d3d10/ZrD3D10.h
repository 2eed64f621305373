// ZrD3D10: the project's own device interface under Direct3D 10's and DXGI's published names and values (no Windows
// header): the types, constants and abstract interfaces the Direct3D 10 renderer calls, and the entry points of the
// "D3D10.dll" and "DXGI.dll" modules, bound by name. A recording device in memory implements it (tests, runs without
// a display). The basic types (HRESULT, GUID, IUnknown, RECT ...) are the Direct3D 9 interface's, so one file may use
// both renderers' names.
#pragma once

#include "platform/ZrTypes.h"
#include "platform/d3d9/ZrD3D9.h"

using WCHAR = char16_t;
using SIZE_T = size_t;
using HMODULE = void*;
using HMONITOR = void*;
using UINT8 = u8;

struct LUID
{
    u32 LowPart;
    i32 HighPart;
};

constexpr GUID IID_IDXGIObject{0xAEC22FB8, 0x76F3, 0x4639, {0x9B, 0xE0, 0x28, 0xEB, 0x43, 0xA6, 0x7A, 0x2E}};
constexpr GUID IID_IDXGIFactory{0x7B7166EC, 0x21C7, 0x44AE, {0xB2, 0x1A, 0xC9, 0xAE, 0x32, 0x1A, 0xE3, 0x69}};
constexpr GUID IID_IDXGIAdapter{0x2411E7E1, 0x12AC, 0x4CCF, {0xBD, 0x14, 0x97, 0x98, 0xE8, 0x53, 0x4D, 0xC0}};
constexpr GUID IID_IDXGIOutput{0xAE02EEDB, 0xC735, 0x4690, {0x8D, 0x52, 0x5A, 0x8D, 0xC2, 0x02, 0x13, 0xAA}};
constexpr GUID IID_IDXGISwapChain{0x310D36A0, 0xD2E7, 0x4C0A, {0xAA, 0x04, 0x6A, 0x9D, 0x23, 0xB8, 0x88, 0x6A}};
constexpr GUID IID_ID3D10Texture2D{0x9B7E4C04, 0x342C, 0x4106, {0xA1, 0x9F, 0x4F, 0x27, 0x04, 0xF6, 0x89, 0xF0}};
constexpr GUID IID_ID3D10Device{0x9B7E4C0F, 0x342C, 0x4106, {0xA1, 0x9F, 0x4F, 0x27, 0x04, 0xF6, 0x89, 0xF0}};

//-----------------------------------------------------------------------------
// result codes
//-----------------------------------------------------------------------------
constexpr HRESULT DXGI_STATUS_OCCLUDED = ZR_D3D_HR(0x087A0001);
constexpr HRESULT DXGI_ERROR_INVALID_CALL = ZR_D3D_HR(0x887A0001);
constexpr HRESULT DXGI_ERROR_NOT_FOUND = ZR_D3D_HR(0x887A0002);
constexpr HRESULT DXGI_ERROR_MORE_DATA = ZR_D3D_HR(0x887A0003);
constexpr HRESULT DXGI_ERROR_UNSUPPORTED = ZR_D3D_HR(0x887A0004);
constexpr HRESULT DXGI_ERROR_DEVICE_REMOVED = ZR_D3D_HR(0x887A0005);
constexpr HRESULT DXGI_ERROR_DEVICE_HUNG = ZR_D3D_HR(0x887A0006);
constexpr HRESULT DXGI_ERROR_DEVICE_RESET = ZR_D3D_HR(0x887A0007);
constexpr HRESULT DXGI_ERROR_WAS_STILL_DRAWING = ZR_D3D_HR(0x887A000A);
constexpr HRESULT DXGI_ERROR_DRIVER_INTERNAL_ERROR = ZR_D3D_HR(0x887A0020);

//-----------------------------------------------------------------------------
// formats
//-----------------------------------------------------------------------------
enum DXGI_FORMAT : u32
{
    DXGI_FORMAT_UNKNOWN = 0,
    DXGI_FORMAT_R32G32B32A32_TYPELESS = 1,
    DXGI_FORMAT_R32G32B32A32_FLOAT = 2,
    DXGI_FORMAT_R32G32B32A32_UINT = 3,
    DXGI_FORMAT_R32G32B32A32_SINT = 4,
    DXGI_FORMAT_R32G32B32_TYPELESS = 5,
    DXGI_FORMAT_R32G32B32_FLOAT = 6,
    DXGI_FORMAT_R32G32B32_UINT = 7,
    DXGI_FORMAT_R32G32B32_SINT = 8,
    DXGI_FORMAT_R16G16B16A16_TYPELESS = 9,
    DXGI_FORMAT_R16G16B16A16_FLOAT = 10,
    DXGI_FORMAT_R16G16B16A16_UNORM = 11,
    DXGI_FORMAT_R16G16B16A16_UINT = 12,
    DXGI_FORMAT_R16G16B16A16_SNORM = 13,
    DXGI_FORMAT_R16G16B16A16_SINT = 14,
    DXGI_FORMAT_R32G32_TYPELESS = 15,
    DXGI_FORMAT_R32G32_FLOAT = 16,
    DXGI_FORMAT_R32G32_UINT = 17,
    DXGI_FORMAT_R32G32_SINT = 18,
    DXGI_FORMAT_R32G8X24_TYPELESS = 19,
    DXGI_FORMAT_D32_FLOAT_S8X24_UINT = 20,
    DXGI_FORMAT_R32_FLOAT_X8X24_TYPELESS = 21,
    DXGI_FORMAT_X32_TYPELESS_G8X24_UINT = 22,
    DXGI_FORMAT_R10G10B10A2_TYPELESS = 23,
    DXGI_FORMAT_R10G10B10A2_UNORM = 24,
    DXGI_FORMAT_R10G10B10A2_UINT = 25,
    DXGI_FORMAT_R11G11B10_FLOAT = 26,
    DXGI_FORMAT_R8G8B8A8_TYPELESS = 27,
    DXGI_FORMAT_R8G8B8A8_UNORM = 28,
    DXGI_FORMAT_R8G8B8A8_UNORM_SRGB = 29,
    DXGI_FORMAT_R8G8B8A8_UINT = 30,
    DXGI_FORMAT_R8G8B8A8_SNORM = 31,
    DXGI_FORMAT_R8G8B8A8_SINT = 32,
    DXGI_FORMAT_R16G16_TYPELESS = 33,
    DXGI_FORMAT_R16G16_FLOAT = 34,
    DXGI_FORMAT_R16G16_UNORM = 35,
    DXGI_FORMAT_R16G16_UINT = 36,
    DXGI_FORMAT_R16G16_SNORM = 37,
    DXGI_FORMAT_R16G16_SINT = 38,
    DXGI_FORMAT_R32_TYPELESS = 39,
    DXGI_FORMAT_D32_FLOAT = 40,
    DXGI_FORMAT_R32_FLOAT = 41,
    DXGI_FORMAT_R32_UINT = 42,
    DXGI_FORMAT_R32_SINT = 43,
    DXGI_FORMAT_R24G8_TYPELESS = 44,
    DXGI_FORMAT_D24_UNORM_S8_UINT = 45,
    DXGI_FORMAT_R24_UNORM_X8_TYPELESS = 46,
    DXGI_FORMAT_X24_TYPELESS_G8_UINT = 47,
    DXGI_FORMAT_R8G8_TYPELESS = 48,
    DXGI_FORMAT_R8G8_UNORM = 49,
    DXGI_FORMAT_R8G8_UINT = 50,
    DXGI_FORMAT_R8G8_SNORM = 51,
    DXGI_FORMAT_R8G8_SINT = 52,
    DXGI_FORMAT_R16_TYPELESS = 53,
    DXGI_FORMAT_R16_FLOAT = 54,
    DXGI_FORMAT_D16_UNORM = 55,
    DXGI_FORMAT_R16_UNORM = 56,
    DXGI_FORMAT_R16_UINT = 57,
    DXGI_FORMAT_R16_SNORM = 58,
    DXGI_FORMAT_R16_SINT = 59,
    DXGI_FORMAT_R8_TYPELESS = 60,
    DXGI_FORMAT_R8_UNORM = 61,
    DXGI_FORMAT_R8_UINT = 62,
    DXGI_FORMAT_R8_SNORM = 63,
    DXGI_FORMAT_R8_SINT = 64,
    DXGI_FORMAT_A8_UNORM = 65,
    DXGI_FORMAT_R1_UNORM = 66,
    DXGI_FORMAT_R9G9B9E5_SHAREDEXP = 67,
    DXGI_FORMAT_R8G8_B8G8_UNORM = 68,
    DXGI_FORMAT_G8R8_G8B8_UNORM = 69,
    DXGI_FORMAT_BC1_TYPELESS = 70,
    DXGI_FORMAT_BC1_UNORM = 71,
    DXGI_FORMAT_BC1_UNORM_SRGB = 72,
    DXGI_FORMAT_BC2_TYPELESS = 73,
    DXGI_FORMAT_BC2_UNORM = 74,
    DXGI_FORMAT_BC2_UNORM_SRGB = 75,
    DXGI_FORMAT_BC3_TYPELESS = 76,
    DXGI_FORMAT_BC3_UNORM = 77,
    DXGI_FORMAT_BC3_UNORM_SRGB = 78,
    DXGI_FORMAT_BC4_TYPELESS = 79,
    DXGI_FORMAT_BC4_UNORM = 80,
    DXGI_FORMAT_BC4_SNORM = 81,
    DXGI_FORMAT_BC5_TYPELESS = 82,
    DXGI_FORMAT_BC5_UNORM = 83,
    DXGI_FORMAT_BC5_SNORM = 84,
    DXGI_FORMAT_B5G6R5_UNORM = 85,
    DXGI_FORMAT_B5G5R5A1_UNORM = 86,
    DXGI_FORMAT_B8G8R8A8_UNORM = 87,
    DXGI_FORMAT_B8G8R8X8_UNORM = 88,
};
// Formats 1 to 88 are the ones the renderer knows; 85 to 88 are not Direct3D 10 formats.
constexpr u32 ZR_DXGI_FORMAT_COUNT = 89;

// D3D10_FORMAT_SUPPORT bits (CheckFormatSupport).
enum D3D10_FORMAT_SUPPORT : u32
{
    D3D10_FORMAT_SUPPORT_BUFFER = 0x1,
    D3D10_FORMAT_SUPPORT_IA_VERTEX_BUFFER = 0x2,
    D3D10_FORMAT_SUPPORT_IA_INDEX_BUFFER = 0x4,
    D3D10_FORMAT_SUPPORT_SO_BUFFER = 0x8,
    D3D10_FORMAT_SUPPORT_TEXTURE1D = 0x10,
    D3D10_FORMAT_SUPPORT_TEXTURE2D = 0x20,
    D3D10_FORMAT_SUPPORT_TEXTURE3D = 0x40,
    D3D10_FORMAT_SUPPORT_TEXTURECUBE = 0x80,
    D3D10_FORMAT_SUPPORT_SHADER_LOAD = 0x100,
    D3D10_FORMAT_SUPPORT_SHADER_SAMPLE = 0x200,
    D3D10_FORMAT_SUPPORT_SHADER_SAMPLE_COMPARISON = 0x400,
    D3D10_FORMAT_SUPPORT_SHADER_SAMPLE_MONO_TEXT = 0x800,
    D3D10_FORMAT_SUPPORT_MIP = 0x1000,
    D3D10_FORMAT_SUPPORT_MIP_AUTOGEN = 0x2000,
    D3D10_FORMAT_SUPPORT_RENDER_TARGET = 0x4000,
    D3D10_FORMAT_SUPPORT_BLENDABLE = 0x8000,
    D3D10_FORMAT_SUPPORT_DEPTH_STENCIL = 0x10000,
    D3D10_FORMAT_SUPPORT_CPU_LOCKABLE = 0x20000,
    D3D10_FORMAT_SUPPORT_MULTISAMPLE_RESOLVE = 0x40000,
    D3D10_FORMAT_SUPPORT_DISPLAY = 0x80000,
    D3D10_FORMAT_SUPPORT_CAST_WITHIN_BIT_LAYOUT = 0x100000,
    D3D10_FORMAT_SUPPORT_MULTISAMPLE_RENDERTARGET = 0x200000,
    D3D10_FORMAT_SUPPORT_MULTISAMPLE_LOAD = 0x400000,
};

//-----------------------------------------------------------------------------
// DXGI descriptions
//-----------------------------------------------------------------------------
enum DXGI_MODE_SCANLINE_ORDER : u32
{
    DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED = 0,
    DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE = 1,
    DXGI_MODE_SCANLINE_ORDER_UPPER_FIELD_FIRST = 2,
    DXGI_MODE_SCANLINE_ORDER_LOWER_FIELD_FIRST = 3,
};
enum DXGI_MODE_SCALING : u32
{
    DXGI_MODE_SCALING_UNSPECIFIED = 0,
    DXGI_MODE_SCALING_CENTERED = 1,
    DXGI_MODE_SCALING_STRETCHED = 2,
};
enum DXGI_MODE_ROTATION : u32
{
    DXGI_MODE_ROTATION_UNSPECIFIED = 0,
    DXGI_MODE_ROTATION_IDENTITY = 1,
    DXGI_MODE_ROTATION_ROTATE90 = 2,
    DXGI_MODE_ROTATION_ROTATE180 = 3,
    DXGI_MODE_ROTATION_ROTATE270 = 4,
};
// GetDisplayModeList flags.
constexpr UINT DXGI_ENUM_MODES_INTERLACED = 1;
constexpr UINT DXGI_ENUM_MODES_SCALING = 2;
// MakeWindowAssociation flags.
constexpr UINT DXGI_MWA_NO_WINDOW_CHANGES = 1;
constexpr UINT DXGI_MWA_NO_ALT_ENTER = 2;
constexpr UINT DXGI_MWA_NO_PRINT_SCREEN = 4;
// Present flags.
constexpr UINT DXGI_PRESENT_TEST = 1;

struct DXGI_RATIONAL
{
    UINT Numerator;
    UINT Denominator;
};
struct DXGI_MODE_DESC
{
    UINT Width;
    UINT Height;
    DXGI_RATIONAL RefreshRate;
    DXGI_FORMAT Format;
    DXGI_MODE_SCANLINE_ORDER ScanlineOrdering;
    DXGI_MODE_SCALING Scaling;
};
struct DXGI_ADAPTER_DESC
{
    WCHAR Description[128];
    UINT VendorId;
    UINT DeviceId;
    UINT SubSysId;
    UINT Revision;
    SIZE_T DedicatedVideoMemory;
    SIZE_T DedicatedSystemMemory;
    SIZE_T SharedSystemMemory;
    LUID AdapterLuid;
};
struct DXGI_OUTPUT_DESC
{
    WCHAR DeviceName[32];
    RECT DesktopCoordinates;
    BOOL AttachedToDesktop;
    DXGI_MODE_ROTATION Rotation;
    HMONITOR Monitor;
};

struct DXGI_SAMPLE_DESC
{
    UINT Count;
    UINT Quality;
};
// Buffer usage bits of a swap chain.
constexpr UINT DXGI_USAGE_SHADER_INPUT = 0x10;
constexpr UINT DXGI_USAGE_RENDER_TARGET_OUTPUT = 0x20;
constexpr UINT DXGI_USAGE_BACK_BUFFER = 0x40;
enum DXGI_SWAP_EFFECT : u32
{
    DXGI_SWAP_EFFECT_DISCARD = 0,
    DXGI_SWAP_EFFECT_SEQUENTIAL = 1,
};
constexpr UINT DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH = 2;
struct DXGI_SWAP_CHAIN_DESC
{
    DXGI_MODE_DESC BufferDesc;
    DXGI_SAMPLE_DESC SampleDesc;
    UINT BufferUsage;
    UINT BufferCount;
    HWND OutputWindow;
    BOOL Windowed;
    DXGI_SWAP_EFFECT SwapEffect;
    UINT Flags;
};

//-----------------------------------------------------------------------------
// DXGI interfaces
//-----------------------------------------------------------------------------
class IDXGIObject : public IUnknown
{
public:
    // The object that made this one (an output's adapter, an adapter's factory).
    virtual HRESULT GetParent(REFIID riid, void** parent) = 0;
};
class IDXGIOutput : public IDXGIObject
{
public:
    virtual HRESULT GetDesc(DXGI_OUTPUT_DESC* desc) = 0;
    // With null modes: the count; else fills at most *count modes (DXGI_ERROR_MORE_DATA when they do not fit).
    virtual HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* count, DXGI_MODE_DESC* modes) = 0;
    // The listed mode nearest the asked one: the asked size first, then the refresh rate; a zero field matches any.
    virtual HRESULT FindClosestMatchingMode(const DXGI_MODE_DESC* mode, DXGI_MODE_DESC* closest,
                                            IUnknown* device) = 0;
};
class IDXGIAdapter : public IDXGIObject
{
public:
    virtual HRESULT EnumOutputs(UINT output, IDXGIOutput** out) = 0;
    virtual HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) = 0;
};
class IDXGISwapChain : public IDXGIObject
{
public:
    // With DXGI_PRESENT_TEST nothing is shown: the answer says whether the output is occluded.
    virtual HRESULT Present(UINT syncInterval, UINT flags) = 0;
    // Buffer 0, the back buffer, as an ID3D10Texture2D.
    virtual HRESULT GetBuffer(UINT buffer, REFIID riid, void** surface) = 0;
    virtual HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) = 0;
    // Refused while the back buffer is held outside the chain. Zero sides keep the size, UNKNOWN keeps the format.
    virtual HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags) = 0;
    virtual HRESULT SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) = 0;
    virtual HRESULT GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) = 0;
};
class IDXGIFactory : public IDXGIObject
{
public:
    virtual HRESULT EnumAdapters(UINT adapter, IDXGIAdapter** out) = 0;
    // The device is the ID3D10Device the chain's buffers belong to.
    virtual HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain) = 0;
    virtual HRESULT MakeWindowAssociation(HWND window, UINT flags) = 0;
    virtual HRESULT GetWindowAssociation(HWND* window) = 0;
};

//-----------------------------------------------------------------------------
// the Direct3D 10 device
//-----------------------------------------------------------------------------
enum D3D10_DRIVER_TYPE : u32
{
    D3D10_DRIVER_TYPE_HARDWARE = 0,
    D3D10_DRIVER_TYPE_REFERENCE = 1,
    D3D10_DRIVER_TYPE_NULL = 2,
    D3D10_DRIVER_TYPE_SOFTWARE = 3,
};
// D3D10CreateDevice flags.
constexpr UINT D3D10_CREATE_DEVICE_SINGLETHREADED = 0x1;
constexpr UINT D3D10_CREATE_DEVICE_DEBUG = 0x2;
constexpr UINT D3D10_CREATE_DEVICE_SWITCH_TO_REF = 0x4;
constexpr UINT D3D10_CREATE_DEVICE_PREVENT_INTERNAL_THREADING_OPTIMIZATIONS = 0x8;
constexpr UINT D3D10_SDK_VERSION = 29;
constexpr UINT D3D10_MAX_MULTISAMPLE_SAMPLE_COUNT = 32;

enum D3D10_USAGE : u32
{
    D3D10_USAGE_DEFAULT = 0,
    D3D10_USAGE_IMMUTABLE = 1,
    D3D10_USAGE_DYNAMIC = 2,
    D3D10_USAGE_STAGING = 3,
};
enum D3D10_BIND_FLAG : u32
{
    D3D10_BIND_VERTEX_BUFFER = 0x1,
    D3D10_BIND_INDEX_BUFFER = 0x2,
    D3D10_BIND_CONSTANT_BUFFER = 0x4,
    D3D10_BIND_SHADER_RESOURCE = 0x8,
    D3D10_BIND_STREAM_OUTPUT = 0x10,
    D3D10_BIND_RENDER_TARGET = 0x20,
    D3D10_BIND_DEPTH_STENCIL = 0x40,
};
enum D3D10_CPU_ACCESS_FLAG : u32
{
    D3D10_CPU_ACCESS_WRITE = 0x10000,
    D3D10_CPU_ACCESS_READ = 0x20000,
};
enum D3D10_RESOURCE_MISC_FLAG : u32
{
    D3D10_RESOURCE_MISC_GENERATE_MIPS = 0x1,
    D3D10_RESOURCE_MISC_SHARED = 0x2,
    D3D10_RESOURCE_MISC_TEXTURECUBE = 0x4,
};
enum D3D10_RESOURCE_DIMENSION : u32
{
    D3D10_RESOURCE_DIMENSION_UNKNOWN = 0,
    D3D10_RESOURCE_DIMENSION_BUFFER = 1,
    D3D10_RESOURCE_DIMENSION_TEXTURE1D = 2,
    D3D10_RESOURCE_DIMENSION_TEXTURE2D = 3,
    D3D10_RESOURCE_DIMENSION_TEXTURE3D = 4,
};
enum D3D10_MAP : u32
{
    D3D10_MAP_READ = 1,
    D3D10_MAP_WRITE = 2,
    D3D10_MAP_READ_WRITE = 3,
    D3D10_MAP_WRITE_DISCARD = 4,
    D3D10_MAP_WRITE_NO_OVERWRITE = 5,
};
enum D3D10_CLEAR_FLAG : u32
{
    D3D10_CLEAR_DEPTH = 0x1,
    D3D10_CLEAR_STENCIL = 0x2,
};
constexpr UINT D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT = 8;

struct D3D10_TEXTURE2D_DESC
{
    UINT Width;
    UINT Height;
    UINT MipLevels; // 0: the full chain
    UINT ArraySize;
    DXGI_FORMAT Format;
    DXGI_SAMPLE_DESC SampleDesc;
    D3D10_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};
struct D3D10_SUBRESOURCE_DATA
{
    const void* pSysMem;
    UINT SysMemPitch;
    UINT SysMemSlicePitch;
};
struct D3D10_MAPPED_TEXTURE2D
{
    void* pData;
    UINT RowPitch;
};
struct D3D10_VIEWPORT
{
    INT TopLeftX;
    INT TopLeftY;
    UINT Width;
    UINT Height;
    float MinDepth;
    float MaxDepth;
};

enum D3D10_RTV_DIMENSION : u32
{
    D3D10_RTV_DIMENSION_UNKNOWN = 0,
    D3D10_RTV_DIMENSION_BUFFER = 1,
    D3D10_RTV_DIMENSION_TEXTURE1D = 2,
    D3D10_RTV_DIMENSION_TEXTURE1DARRAY = 3,
    D3D10_RTV_DIMENSION_TEXTURE2D = 4,
    D3D10_RTV_DIMENSION_TEXTURE2DARRAY = 5,
    D3D10_RTV_DIMENSION_TEXTURE2DMS = 6,
    D3D10_RTV_DIMENSION_TEXTURE2DMSARRAY = 7,
    D3D10_RTV_DIMENSION_TEXTURE3D = 8,
};
enum D3D10_DSV_DIMENSION : u32
{
    D3D10_DSV_DIMENSION_UNKNOWN = 0,
    D3D10_DSV_DIMENSION_TEXTURE1D = 1,
    D3D10_DSV_DIMENSION_TEXTURE1DARRAY = 2,
    D3D10_DSV_DIMENSION_TEXTURE2D = 3,
    D3D10_DSV_DIMENSION_TEXTURE2DARRAY = 4,
    D3D10_DSV_DIMENSION_TEXTURE2DMS = 5,
    D3D10_DSV_DIMENSION_TEXTURE2DMSARRAY = 6,
};
struct D3D10_TEX2D_VIEW
{
    UINT MipSlice;
};
struct D3D10_TEX2D_ARRAY_VIEW
{
    UINT MipSlice;
    UINT FirstArraySlice;
    UINT ArraySize;
};
enum D3D10_SRV_DIMENSION : u32
{
    D3D10_SRV_DIMENSION_UNKNOWN = 0,
    D3D10_SRV_DIMENSION_BUFFER = 1,
    D3D10_SRV_DIMENSION_TEXTURE1D = 2,
    D3D10_SRV_DIMENSION_TEXTURE1DARRAY = 3,
    D3D10_SRV_DIMENSION_TEXTURE2D = 4,
    D3D10_SRV_DIMENSION_TEXTURE2DARRAY = 5,
    D3D10_SRV_DIMENSION_TEXTURE2DMS = 6,
    D3D10_SRV_DIMENSION_TEXTURE2DMSARRAY = 7,
    D3D10_SRV_DIMENSION_TEXTURE3D = 8,
    D3D10_SRV_DIMENSION_TEXTURECUBE = 9,
};
struct D3D10_TEX2D_SRV
{
    UINT MostDetailedMip;
    UINT MipLevels;
};
struct D3D10_TEX2D_ARRAY_SRV
{
    UINT MostDetailedMip;
    UINT MipLevels;
    UINT FirstArraySlice;
    UINT ArraySize;
};
struct D3D10_TEXCUBE_SRV
{
    UINT MostDetailedMip;
    UINT MipLevels;
};
struct D3D10_SHADER_RESOURCE_VIEW_DESC
{
    DXGI_FORMAT Format;
    D3D10_SRV_DIMENSION ViewDimension;
    union {
        D3D10_TEX2D_SRV Texture2D;
        D3D10_TEX2D_ARRAY_SRV Texture2DArray;
        D3D10_TEXCUBE_SRV TextureCube;
    };
};
enum D3D10_INPUT_CLASSIFICATION : u32
{
    D3D10_INPUT_PER_VERTEX_DATA = 0,
    D3D10_INPUT_PER_INSTANCE_DATA = 1,
};
constexpr UINT D3D10_APPEND_ALIGNED_ELEMENT = 0xFFFFFFFF;
constexpr UINT D3D10_IA_VERTEX_INPUT_STRUCTURE_ELEMENT_COUNT = 16;
constexpr UINT D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT = 128;
struct D3D10_INPUT_ELEMENT_DESC
{
    const char* SemanticName;
    UINT SemanticIndex;
    DXGI_FORMAT Format;
    UINT InputSlot;
    UINT AlignedByteOffset;
    D3D10_INPUT_CLASSIFICATION InputSlotClass;
    UINT InstanceDataStepRate;
};
struct D3D10_RENDER_TARGET_VIEW_DESC
{
    DXGI_FORMAT Format;
    D3D10_RTV_DIMENSION ViewDimension;
    union {
        D3D10_TEX2D_VIEW Texture2D;
        D3D10_TEX2D_ARRAY_VIEW Texture2DArray;
    };
};
struct D3D10_DEPTH_STENCIL_VIEW_DESC
{
    DXGI_FORMAT Format;
    D3D10_DSV_DIMENSION ViewDimension;
    union {
        D3D10_TEX2D_VIEW Texture2D;
        D3D10_TEX2D_ARRAY_VIEW Texture2DArray;
    };
};

enum D3D10_BLEND : u32
{
    D3D10_BLEND_ZERO = 1,
    D3D10_BLEND_ONE = 2,
    D3D10_BLEND_SRC_COLOR = 3,
    D3D10_BLEND_INV_SRC_COLOR = 4,
    D3D10_BLEND_SRC_ALPHA = 5,
    D3D10_BLEND_INV_SRC_ALPHA = 6,
    D3D10_BLEND_DEST_ALPHA = 7,
    D3D10_BLEND_INV_DEST_ALPHA = 8,
    D3D10_BLEND_DEST_COLOR = 9,
    D3D10_BLEND_INV_DEST_COLOR = 10,
    D3D10_BLEND_SRC_ALPHA_SAT = 11,
    D3D10_BLEND_BLEND_FACTOR = 14,
    D3D10_BLEND_INV_BLEND_FACTOR = 15,
    D3D10_BLEND_SRC1_COLOR = 16,
    D3D10_BLEND_INV_SRC1_COLOR = 17,
    D3D10_BLEND_SRC1_ALPHA = 18,
    D3D10_BLEND_INV_SRC1_ALPHA = 19,
};
enum D3D10_BLEND_OP : u32
{
    D3D10_BLEND_OP_ADD = 1,
    D3D10_BLEND_OP_SUBTRACT = 2,
    D3D10_BLEND_OP_REV_SUBTRACT = 3,
    D3D10_BLEND_OP_MIN = 4,
    D3D10_BLEND_OP_MAX = 5,
};
constexpr UINT8 D3D10_COLOR_WRITE_ENABLE_ALL = 0xF;
enum D3D10_COMPARISON_FUNC : u32
{
    D3D10_COMPARISON_NEVER = 1,
    D3D10_COMPARISON_LESS = 2,
    D3D10_COMPARISON_EQUAL = 3,
    D3D10_COMPARISON_LESS_EQUAL = 4,
    D3D10_COMPARISON_GREATER = 5,
    D3D10_COMPARISON_NOT_EQUAL = 6,
    D3D10_COMPARISON_GREATER_EQUAL = 7,
    D3D10_COMPARISON_ALWAYS = 8,
};
enum D3D10_DEPTH_WRITE_MASK : u32
{
    D3D10_DEPTH_WRITE_MASK_ZERO = 0,
    D3D10_DEPTH_WRITE_MASK_ALL = 1,
};
enum D3D10_STENCIL_OP : u32
{
    D3D10_STENCIL_OP_KEEP = 1,
    D3D10_STENCIL_OP_ZERO = 2,
    D3D10_STENCIL_OP_REPLACE = 3,
    D3D10_STENCIL_OP_INCR_SAT = 4,
    D3D10_STENCIL_OP_DECR_SAT = 5,
    D3D10_STENCIL_OP_INVERT = 6,
    D3D10_STENCIL_OP_INCR = 7,
    D3D10_STENCIL_OP_DECR = 8,
};
enum D3D10_FILL_MODE : u32
{
    D3D10_FILL_WIREFRAME = 2,
    D3D10_FILL_SOLID = 3,
};
enum D3D10_CULL_MODE : u32
{
    D3D10_CULL_NONE = 1,
    D3D10_CULL_FRONT = 2,
    D3D10_CULL_BACK = 3,
};
enum D3D10_FILTER : u32
{
    D3D10_FILTER_MIN_MAG_MIP_POINT = 0,
    D3D10_FILTER_MIN_MAG_POINT_MIP_LINEAR = 0x1,
    D3D10_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT = 0x4,
    D3D10_FILTER_MIN_POINT_MAG_MIP_LINEAR = 0x5,
    D3D10_FILTER_MIN_LINEAR_MAG_MIP_POINT = 0x10,
    D3D10_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR = 0x11,
    D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT = 0x14,
    D3D10_FILTER_MIN_MAG_MIP_LINEAR = 0x15,
    D3D10_FILTER_ANISOTROPIC = 0x55,
    D3D10_FILTER_COMPARISON_MIN_MAG_MIP_POINT = 0x80,
    D3D10_FILTER_COMPARISON_MIN_MAG_MIP_LINEAR = 0x95,
    D3D10_FILTER_COMPARISON_ANISOTROPIC = 0xD5,
};
enum D3D10_TEXTURE_ADDRESS_MODE : u32
{
    D3D10_TEXTURE_ADDRESS_WRAP = 1,
    D3D10_TEXTURE_ADDRESS_MIRROR = 2,
    D3D10_TEXTURE_ADDRESS_CLAMP = 3,
    D3D10_TEXTURE_ADDRESS_BORDER = 4,
    D3D10_TEXTURE_ADDRESS_MIRROR_ONCE = 5,
};
constexpr UINT D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT = 16;
constexpr UINT D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT = 14;
constexpr UINT D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT = 16;
constexpr UINT D3D10_SO_BUFFER_SLOT_COUNT = 4;

enum D3D10_PRIMITIVE_TOPOLOGY : u32
{
    D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED = 0,
    D3D10_PRIMITIVE_TOPOLOGY_POINTLIST = 1,
    D3D10_PRIMITIVE_TOPOLOGY_LINELIST = 2,
    D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP = 3,
    D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST = 4,
    D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP = 5,
};
struct D3D10_BOX
{
    UINT left;
    UINT top;
    UINT front;
    UINT right;
    UINT bottom;
    UINT back;
};
struct D3D10_BLEND_DESC
{
    BOOL AlphaToCoverageEnable;
    BOOL BlendEnable[8];
    D3D10_BLEND SrcBlend;
    D3D10_BLEND DestBlend;
    D3D10_BLEND_OP BlendOp;
    D3D10_BLEND SrcBlendAlpha;
    D3D10_BLEND DestBlendAlpha;
    D3D10_BLEND_OP BlendOpAlpha;
    UINT8 RenderTargetWriteMask[8];
};
struct D3D10_DEPTH_STENCILOP_DESC
{
    D3D10_STENCIL_OP StencilFailOp;
    D3D10_STENCIL_OP StencilDepthFailOp;
    D3D10_STENCIL_OP StencilPassOp;
    D3D10_COMPARISON_FUNC StencilFunc;
};
struct D3D10_DEPTH_STENCIL_DESC
{
    BOOL DepthEnable;
    D3D10_DEPTH_WRITE_MASK DepthWriteMask;
    D3D10_COMPARISON_FUNC DepthFunc;
    BOOL StencilEnable;
    UINT8 StencilReadMask;
    UINT8 StencilWriteMask;
    D3D10_DEPTH_STENCILOP_DESC FrontFace;
    D3D10_DEPTH_STENCILOP_DESC BackFace;
};
struct D3D10_RASTERIZER_DESC
{
    D3D10_FILL_MODE FillMode;
    D3D10_CULL_MODE CullMode;
    BOOL FrontCounterClockwise;
    INT DepthBias;
    float DepthBiasClamp;
    float SlopeScaledDepthBias;
    BOOL DepthClipEnable;
    BOOL ScissorEnable;
    BOOL MultisampleEnable;
    BOOL AntialiasedLineEnable;
};
struct D3D10_SAMPLER_DESC
{
    D3D10_FILTER Filter;
    D3D10_TEXTURE_ADDRESS_MODE AddressU;
    D3D10_TEXTURE_ADDRESS_MODE AddressV;
    D3D10_TEXTURE_ADDRESS_MODE AddressW;
    float MipLODBias;
    UINT MaxAnisotropy;
    D3D10_COMPARISON_FUNC ComparisonFunc;
    float BorderColor[4];
    float MinLOD;
    float MaxLOD;
};
struct D3D10_BUFFER_DESC
{
    UINT ByteWidth;
    D3D10_USAGE Usage;
    UINT BindFlags;
    UINT CPUAccessFlags;
    UINT MiscFlags;
};

class ID3D10Device;
class ID3D10DeviceChild : public IUnknown
{
public:
    virtual void GetDevice(ID3D10Device** device) = 0;
};
class ID3D10Resource : public ID3D10DeviceChild
{
public:
    virtual void GetType(D3D10_RESOURCE_DIMENSION* dimension) = 0;
};
class ID3D10Texture2D : public ID3D10Resource
{
public:
    virtual void GetDesc(D3D10_TEXTURE2D_DESC* desc) = 0;
    // Subresource = mip level + array slice × levels. One map at a time per subresource.
    virtual HRESULT Map(UINT subresource, D3D10_MAP type, UINT flags, D3D10_MAPPED_TEXTURE2D* mapped) = 0;
    virtual void Unmap(UINT subresource) = 0;
};
class ID3D10Buffer : public ID3D10Resource
{
public:
    virtual void GetDesc(D3D10_BUFFER_DESC* desc) = 0;
    // Dynamic buffers: WRITE_DISCARD or WRITE_NO_OVERWRITE; staging ones as their CPU access allows. One at a time.
    virtual HRESULT Map(D3D10_MAP type, UINT flags, void** data) = 0;
    virtual void Unmap() = 0;
};
// Immutable state objects: the device hands out the one object of an equal description while it lives.
class ID3D10BlendState : public ID3D10DeviceChild
{
public:
    virtual void GetDesc(D3D10_BLEND_DESC* desc) = 0;
};
class ID3D10DepthStencilState : public ID3D10DeviceChild
{
public:
    virtual void GetDesc(D3D10_DEPTH_STENCIL_DESC* desc) = 0;
};
class ID3D10RasterizerState : public ID3D10DeviceChild
{
public:
    virtual void GetDesc(D3D10_RASTERIZER_DESC* desc) = 0;
};
class ID3D10SamplerState : public ID3D10DeviceChild
{
public:
    virtual void GetDesc(D3D10_SAMPLER_DESC* desc) = 0;
};
class ID3D10View : public ID3D10DeviceChild
{
public:
    virtual void GetResource(ID3D10Resource** resource) = 0;
};
class ID3D10RenderTargetView : public ID3D10View
{
public:
    virtual void GetDesc(D3D10_RENDER_TARGET_VIEW_DESC* desc) = 0;
};
class ID3D10DepthStencilView : public ID3D10View
{
public:
    virtual void GetDesc(D3D10_DEPTH_STENCIL_VIEW_DESC* desc) = 0;
};
class ID3D10ShaderResourceView : public ID3D10View
{
public:
    virtual void GetDesc(D3D10_SHADER_RESOURCE_VIEW_DESC* desc) = 0;
};
// How vertex-buffer bytes reach a vertex shader's inputs, made against the shader's input signature.
class ID3D10InputLayout : public ID3D10DeviceChild
{
};

// Shaders made from D3D10CompileShader's byte code; a geometry shader may stream its output to buffers.
class ID3D10VertexShader : public ID3D10DeviceChild
{
};
class ID3D10GeometryShader : public ID3D10DeviceChild
{
};
class ID3D10PixelShader : public ID3D10DeviceChild
{
};
struct D3D10_SO_DECLARATION_ENTRY
{
    const char* SemanticName;
    UINT SemanticIndex;
    BYTE StartComponent;
    BYTE ComponentCount;
    BYTE OutputSlot;
};

class ID3D10Device : public IUnknown
{
public:
    // Byte code of the shader's own program type (the container's version checked); E_INVALIDARG otherwise.
    virtual HRESULT CreateVertexShader(const void* code, SIZE_T length, ID3D10VertexShader** shader) = 0;
    virtual HRESULT CreateGeometryShader(const void* code, SIZE_T length, ID3D10GeometryShader** shader) = 0;
    // At most 64 entries; a stride of 0 only with every entry to slot 0 or entries to several slots.
    virtual HRESULT CreateGeometryShaderWithStreamOutput(const void* code, SIZE_T length,
                                                         const D3D10_SO_DECLARATION_ENTRY* entries, UINT count,
                                                         UINT stride, ID3D10GeometryShader** shader) = 0;
    virtual HRESULT CreatePixelShader(const void* code, SIZE_T length, ID3D10PixelShader** shader) = 0;
    virtual void VSSetShader(ID3D10VertexShader* shader) = 0;
    virtual void GSSetShader(ID3D10GeometryShader* shader) = 0;
    virtual void PSSetShader(ID3D10PixelShader* shader) = 0;
    // The textures, with initial data of every subresource or none (an immutable texture needs it).
    virtual HRESULT CreateTexture2D(const D3D10_TEXTURE2D_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                                    ID3D10Texture2D** texture) = 0;
    // Views of 2D textures: a null description views level 0 of every slice in the texture's format.
    virtual HRESULT CreateRenderTargetView(ID3D10Resource* resource, const D3D10_RENDER_TARGET_VIEW_DESC* desc,
                                           ID3D10RenderTargetView** view) = 0;
    virtual HRESULT CreateDepthStencilView(ID3D10Resource* resource, const D3D10_DEPTH_STENCIL_VIEW_DESC* desc,
                                           ID3D10DepthStencilView** view) = 0;
    // A null description views every level of every slice in the texture's format (a cube texture as a cube).
    virtual HRESULT CreateShaderResourceView(ID3D10Resource* resource, const D3D10_SHADER_RESOURCE_VIEW_DESC* desc,
                                             ID3D10ShaderResourceView** view) = 0;
    virtual void VSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views) = 0;
    virtual void PSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views) = 0;
    // At most 16 elements, each with a semantic, a vertex-buffer format and a slot; the signature's bytes are kept.
    virtual HRESULT CreateInputLayout(const D3D10_INPUT_ELEMENT_DESC* elements, UINT count, const void* signature,
                                      SIZE_T signatureLength, ID3D10InputLayout** layout) = 0;
    virtual void IASetInputLayout(ID3D10InputLayout* layout) = 0;
    // A multisampled subresource into a single-sampled one of the same size, averaged in the format given.
    virtual void ResolveSubresource(ID3D10Resource* dest, UINT destSubresource, ID3D10Resource* source,
                                    UINT sourceSubresource, DXGI_FORMAT format) = 0;
    virtual void OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* views,
                                    ID3D10DepthStencilView* depthStencil) = 0;
    virtual void OMGetRenderTargets(UINT count, ID3D10RenderTargetView** views,
                                    ID3D10DepthStencilView** depthStencil) = 0;
    virtual void ClearRenderTargetView(ID3D10RenderTargetView* view, const float color[4]) = 0;
    virtual void ClearDepthStencilView(ID3D10DepthStencilView* view, UINT flags, float depth, UINT8 stencil) = 0;
    virtual void RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports) = 0;
    virtual void RSGetViewports(UINT* count, D3D10_VIEWPORT* viewports) = 0;
    // Same size and format, neither mapped.
    virtual void CopyResource(ID3D10Resource* dest, ID3D10Resource* source) = 0;
    virtual void Flush() = 0;

    // Buffers, with their initial data (an immutable buffer needs it).
    virtual HRESULT CreateBuffer(const D3D10_BUFFER_DESC* desc, const D3D10_SUBRESOURCE_DATA* initial,
                                 ID3D10Buffer** buffer) = 0;
    virtual HRESULT CreateBlendState(const D3D10_BLEND_DESC* desc, ID3D10BlendState** state) = 0;
    virtual HRESULT CreateDepthStencilState(const D3D10_DEPTH_STENCIL_DESC* desc, ID3D10DepthStencilState** state) = 0;
    virtual HRESULT CreateRasterizerState(const D3D10_RASTERIZER_DESC* desc, ID3D10RasterizerState** state) = 0;
    virtual HRESULT CreateSamplerState(const D3D10_SAMPLER_DESC* desc, ID3D10SamplerState** state) = 0;
    virtual void OMSetBlendState(ID3D10BlendState* state, const float factor[4], UINT sampleMask) = 0;
    virtual void OMSetDepthStencilState(ID3D10DepthStencilState* state, UINT stencilRef) = 0;
    virtual void RSSetState(ID3D10RasterizerState* state) = 0;
    virtual void VSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers) = 0;
    virtual void PSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers) = 0;
    virtual void VSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers) = 0;
    virtual void PSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers) = 0;
    virtual void GSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers) = 0;
    virtual void IASetVertexBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                                    const UINT* offsets) = 0;
    virtual void IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset) = 0;
    virtual void IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology) = 0;
    virtual void RSSetScissorRects(UINT count, const RECT* rects) = 0;
    virtual void Draw(UINT vertexCount, UINT startVertex) = 0;
    virtual void DrawIndexed(UINT indexCount, UINT startIndex, INT baseVertex) = 0;
    virtual void DrawInstanced(UINT vertexCountPerInstance, UINT instanceCount, UINT startVertex,
                               UINT startInstance) = 0;
    virtual void DrawIndexedInstanced(UINT indexCountPerInstance, UINT instanceCount, UINT startIndex,
                                      INT baseVertex, UINT startInstance) = 0;
    // Up to D3D10_SO_BUFFER_SLOT_COUNT buffers made with D3D10_BIND_STREAM_OUTPUT; an offset of 0xFFFFFFFF appends
    // to what the buffer holds.
    virtual void SOSetTargets(UINT count, ID3D10Buffer* const* targets, const UINT* offsets) = 0;
    virtual void DrawAuto() = 0;
    // A default-usage resource's subresource from memory: a box of pixels (bytes of a buffer), or all of it.
    virtual void UpdateSubresource(ID3D10Resource* dest, UINT subresource, const D3D10_BOX* box, const void* data,
                                   UINT rowPitch, UINT depthPitch) = 0;
    // A box of one texture's subresource into another's at (x, y); block formats in whole blocks.
    virtual void CopySubresourceRegion(ID3D10Resource* dest, UINT destSubresource, UINT x, UINT y, UINT z,
                                       ID3D10Resource* source, UINT sourceSubresource, const D3D10_BOX* box) = 0;
    // The support bits of a format; E_FAIL for a format the device does not know.
    virtual HRESULT CheckFormatSupport(DXGI_FORMAT format, UINT* support) = 0;
    // The quality levels of a sample count in a format; 0 levels when the count is not supported.
    virtual HRESULT CheckMultisampleQualityLevels(DXGI_FORMAT format, UINT sampleCount, UINT* levels) = 0;
    // S_OK while the device works; the removal's reason after.
    virtual HRESULT GetDeviceRemovedReason() = 0;
    virtual UINT GetCreationFlags() = 0;
};

// Bytes in memory: shader code, signatures, compiler messages.
class ID3D10Blob : public IUnknown
{
public:
    virtual void* GetBufferPointer() = 0;
    virtual SIZE_T GetBufferSize() = 0;
};

//-----------------------------------------------------------------------------
// shader reflection
//-----------------------------------------------------------------------------
enum D3D10_SHADER_VARIABLE_CLASS : u32
{
    D3D10_SVC_SCALAR = 0,
    D3D10_SVC_VECTOR = 1,
    D3D10_SVC_MATRIX_ROWS = 2,
    D3D10_SVC_MATRIX_COLUMNS = 3,
    D3D10_SVC_OBJECT = 4,
    D3D10_SVC_STRUCT = 5,
};
enum D3D10_SHADER_VARIABLE_TYPE : u32
{
    D3D10_SVT_VOID = 0,
    D3D10_SVT_BOOL = 1,
    D3D10_SVT_INT = 2,
    D3D10_SVT_FLOAT = 3,
    D3D10_SVT_UINT = 19,
};
enum D3D10_SHADER_INPUT_TYPE : u32
{
    D3D10_SIT_CBUFFER = 0,
    D3D10_SIT_TBUFFER = 1,
    D3D10_SIT_TEXTURE = 2,
    D3D10_SIT_SAMPLER = 3,
};
enum D3D10_CBUFFER_TYPE : u32
{
    D3D10_CT_CBUFFER = 0,
    D3D10_CT_TBUFFER = 1,
};
enum D3D10_NAME : u32
{
    D3D10_NAME_UNDEFINED = 0,
    D3D10_NAME_POSITION = 1,
    D3D10_NAME_VERTEX_ID = 6,
    D3D10_NAME_INSTANCE_ID = 8,
    D3D10_NAME_IS_FRONT_FACE = 9,
    D3D10_NAME_TARGET = 64,
    D3D10_NAME_DEPTH = 65,
};
enum D3D10_REGISTER_COMPONENT_TYPE : u32
{
    D3D10_REGISTER_COMPONENT_UNKNOWN = 0,
    D3D10_REGISTER_COMPONENT_UINT32 = 1,
    D3D10_REGISTER_COMPONENT_SINT32 = 2,
    D3D10_REGISTER_COMPONENT_FLOAT32 = 3,
};
constexpr UINT D3D10_SVF_USED = 2;
// Compile flags read here: D3D10_SHADER_PACK_MATRIX_ROW_MAJOR and D3D10_SHADER_ENABLE_BACKWARDS_COMPATIBILITY
// (Direct3D 9's sampler2D and tex2D accepted); the others are accepted and ignored.
constexpr UINT D3D10_SHADER_PACK_MATRIX_ROW_MAJOR = 1u << 3;
constexpr UINT D3D10_SHADER_ENABLE_BACKWARDS_COMPATIBILITY = 1u << 12;
constexpr UINT D3D10_SHADER_PACK_MATRIX_COLUMN_MAJOR = 1u << 4;

struct D3D10_SHADER_DESC
{
    UINT Version; // 0xFFFE0400 vertex, 0xFFFF0400 pixel, 0x00020400 geometry (the program type, then 4.0)
    const char* Creator;
    UINT Flags;
    UINT ConstantBuffers;
    UINT BoundResources;
    UINT InputParameters;
    UINT OutputParameters;
    UINT InstructionCount; // SPIR-V words
};
struct D3D10_SHADER_BUFFER_DESC
{
    const char* Name;
    D3D10_CBUFFER_TYPE Type;
    UINT Variables;
    UINT Size;
    UINT uFlags;
};
struct D3D10_SHADER_VARIABLE_DESC
{
    const char* Name;
    UINT StartOffset;
    UINT Size;
    UINT uFlags;
    void* DefaultValue;
};
struct D3D10_SHADER_TYPE_DESC
{
    D3D10_SHADER_VARIABLE_CLASS Class;
    D3D10_SHADER_VARIABLE_TYPE Type;
    UINT Rows;
    UINT Columns;
    UINT Elements;
    UINT Members;
    UINT Offset;
};
struct D3D10_SHADER_INPUT_BIND_DESC
{
    const char* Name;
    D3D10_SHADER_INPUT_TYPE Type;
    UINT BindPoint;
    UINT BindCount;
    UINT uFlags;
    UINT ReturnType;
    D3D10_SRV_DIMENSION Dimension;
    UINT NumSamples;
};
struct D3D10_SIGNATURE_PARAMETER_DESC
{
    const char* SemanticName;
    UINT SemanticIndex;
    UINT Register;
    D3D10_NAME SystemValueType;
    D3D10_REGISTER_COMPONENT_TYPE ComponentType;
    BYTE Mask;
    BYTE ReadWriteMask;
};
// The parts of a reflection live as long as it; an index or name it lacks gives an object whose GetDesc fails.
class ID3D10ShaderReflectionType
{
public:
    virtual HRESULT GetDesc(D3D10_SHADER_TYPE_DESC* desc) = 0;

protected:
    virtual ~ID3D10ShaderReflectionType() = default;
};
class ID3D10ShaderReflectionVariable
{
public:
    virtual HRESULT GetDesc(D3D10_SHADER_VARIABLE_DESC* desc) = 0;
    virtual ID3D10ShaderReflectionType* GetType() = 0;

protected:
    virtual ~ID3D10ShaderReflectionVariable() = default;
};
class ID3D10ShaderReflectionConstantBuffer
{
public:
    virtual HRESULT GetDesc(D3D10_SHADER_BUFFER_DESC* desc) = 0;
    virtual ID3D10ShaderReflectionVariable* GetVariableByIndex(UINT index) = 0;
    virtual ID3D10ShaderReflectionVariable* GetVariableByName(const char* name) = 0;

protected:
    virtual ~ID3D10ShaderReflectionConstantBuffer() = default;
};
class ID3D10ShaderReflection : public IUnknown
{
public:
    virtual HRESULT GetDesc(D3D10_SHADER_DESC* desc) = 0;
    virtual ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByIndex(UINT index) = 0;
    virtual ID3D10ShaderReflectionConstantBuffer* GetConstantBufferByName(const char* name) = 0;
    virtual HRESULT GetResourceBindingDesc(UINT index, D3D10_SHADER_INPUT_BIND_DESC* desc) = 0;
    virtual HRESULT GetInputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) = 0;
    virtual HRESULT GetOutputParameterDesc(UINT index, D3D10_SIGNATURE_PARAMETER_DESC* desc) = 0;
};

enum D3D10_INCLUDE_TYPE : u32
{
    D3D10_INCLUDE_LOCAL = 0,
    D3D10_INCLUDE_SYSTEM = 1,
};
// Serves "#include": Open hands out the file's bytes until Close takes them back.
class ID3D10Include
{
public:
    virtual HRESULT Open(D3D10_INCLUDE_TYPE type, const char* fileName, const void* parentData, const void** data,
                         UINT* bytes) = 0;
    virtual HRESULT Close(const void* data) = 0;

protected:
    virtual ~ID3D10Include() = default;
};

//-----------------------------------------------------------------------------
// the modules
//-----------------------------------------------------------------------------
// The entry points as the renderer looks them up by name.
using ZrD3D10CreateDeviceFunction = HRESULT (*)(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE type, HMODULE software,
                                                UINT flags, UINT sdkVersion, ID3D10Device** device);
using ZrCreateDXGIFactoryFunction = HRESULT (*)(REFIID riid, void** factory);

HRESULT D3D10CreateDevice(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE type, HMODULE software, UINT flags,
                          UINT sdkVersion, ID3D10Device** device);
HRESULT CreateDXGIFactory(REFIID riid, void** factory);
// A device and a swap chain on it, through the adapter's factory (a new one without adapter).
HRESULT D3D10CreateDeviceAndSwapChain(IDXGIAdapter* adapter, D3D10_DRIVER_TYPE type, HMODULE software, UINT flags,
                                      UINT sdkVersion, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** chain,
                                      ID3D10Device** device);
// A zeroed blob of the size (0 refused).
HRESULT D3D10CreateBlob(SIZE_T size, ID3D10Blob** blob);
// The shader profiles of a device: "vs_4_0", "gs_4_0", "ps_4_0"; null without a device.
const char* D3D10GetVertexShaderProfile(ID3D10Device* device);
const char* D3D10GetGeometryShaderProfile(ID3D10Device* device);
const char* D3D10GetPixelShaderProfile(ID3D10Device* device);

// The entry points of the state-block, signature, disassembly, preprocessing and effect work, bound with the others:
// until that work exists each answers E_NOTIMPL, leaves its outputs null (a mask setting reads false) and logs one
// line. D3D10CompileShader and D3D10ReflectShader work (platform/d3d10/ZrD3D10Shader.h says how).
struct D3D10_SHADER_MACRO
{
    const char* Name;
    const char* Definition;
};
struct D3D10_STATE_BLOCK_MASK;
HRESULT D3D10CreateStateBlock(ID3D10Device* device, D3D10_STATE_BLOCK_MASK* mask, IUnknown** stateBlock);
HRESULT D3D10GetInputAndOutputSignatureBlob(const void* shader, SIZE_T length, ID3D10Blob** blob);
HRESULT D3D10GetInputSignatureBlob(const void* shader, SIZE_T length, ID3D10Blob** blob);
HRESULT D3D10GetOutputSignatureBlob(const void* shader, SIZE_T length, ID3D10Blob** blob);
HRESULT D3D10StateBlockMaskDifference(D3D10_STATE_BLOCK_MASK* a, D3D10_STATE_BLOCK_MASK* b, D3D10_STATE_BLOCK_MASK* out);
HRESULT D3D10StateBlockMaskDisableAll(D3D10_STATE_BLOCK_MASK* mask);
HRESULT D3D10StateBlockMaskDisableCapture(D3D10_STATE_BLOCK_MASK* mask, UINT type, UINT start, UINT count);
HRESULT D3D10StateBlockMaskEnableAll(D3D10_STATE_BLOCK_MASK* mask);
HRESULT D3D10StateBlockMaskEnableCapture(D3D10_STATE_BLOCK_MASK* mask, UINT type, UINT start, UINT count);
BOOL D3D10StateBlockMaskGetSetting(D3D10_STATE_BLOCK_MASK* mask, UINT type, UINT entry);
HRESULT D3D10StateBlockMaskIntersect(D3D10_STATE_BLOCK_MASK* a, D3D10_STATE_BLOCK_MASK* b, D3D10_STATE_BLOCK_MASK* out);
HRESULT D3D10StateBlockMaskUnion(D3D10_STATE_BLOCK_MASK* a, D3D10_STATE_BLOCK_MASK* b, D3D10_STATE_BLOCK_MASK* out);
HRESULT D3D10CompileShader(const char* source, SIZE_T length, const char* file, const D3D10_SHADER_MACRO* defines,
                           ID3D10Include* include, const char* function, const char* profile, UINT flags,
                           ID3D10Blob** shader, ID3D10Blob** errors);
HRESULT D3D10DisassembleShader(const void* shader, SIZE_T length, BOOL color, const char* comments,
                               ID3D10Blob** text);
HRESULT D3D10PreprocessShader(const char* source, SIZE_T length, const char* file, const D3D10_SHADER_MACRO* defines,
                              ID3D10Include* include, ID3D10Blob** text, ID3D10Blob** errors);
HRESULT D3D10ReflectShader(const void* shader, SIZE_T length, ID3D10ShaderReflection** reflector);
HRESULT D3D10CompileEffectFromMemory(void* data, SIZE_T length, const char* file, const D3D10_SHADER_MACRO* defines,
                                     ID3D10Include* include, UINT hlslFlags, UINT fxFlags, ID3D10Blob** compiled,
                                     ID3D10Blob** errors);
HRESULT D3D10CreateEffectFromMemory(void* data, SIZE_T length, UINT fxFlags, ID3D10Device* device, IUnknown* pool,
                                    IUnknown** effect);
HRESULT D3D10CreateEffectPoolFromMemory(void* data, SIZE_T length, UINT fxFlags, ID3D10Device* device,
                                        IUnknown** pool);
HRESULT D3D10DisassembleEffect(IUnknown* effect, BOOL color, ID3D10Blob** text);
// D3DX10's compile from memory: D3D10CompileShader's work (flags2 and the thread pump are not used; hresult, when
// given, receives the result too).
HRESULT D3DX10CompileFromMemory(const char* source, SIZE_T length, const char* file, const D3D10_SHADER_MACRO* defines,
                                ID3D10Include* include, const char* function, const char* profile, UINT flags1,
                                UINT flags2, void* pump, ID3D10Blob** shader, ID3D10Blob** errors, HRESULT* hresult);

// "D3D10.dll" and "DXGI.dll": null when the module is absent (a test hook). Each load takes a reference the free
// gives back.
HMODULE ZrD3D10LoadLibrary(const char* name);
void ZrD3D10FreeLibrary(HMODULE module);
// An entry point of a loaded module by its exported name; null for a name the module does not export. "D3D10.dll"
// exports the 26 names of the functions above from D3D10CreateDevice on; "DXGI.dll" exports "CreateDXGIFactory".
void* ZrD3D10GetProcAddress(HMODULE module, const char* name);
