// ZrD3D10Hooks: what tests and headless runs set on the Direct3D 10 interface: the machine the recording DXGI
// describes, injected failures, and what the devices saw.
#pragma once

#include "platform/d3d10/ZrD3D10.h"

#include <vector>

// The machines the recording factory describes. Every adapter has the fixed mode list (640 × 480 to 1920 × 1080 at
// 60 Hz) in each of R8G8B8A8_UNORM, R16G16B16A16_FLOAT, R10G10B10A2_UNORM and R8G8B8A8_UNORM_SRGB unless said.
enum EZrD3D10Profile : u32
{
    ZR_D3D10_PROFILE_ONE_ADAPTER = 0,      // one adapter with one output (the default)
    ZR_D3D10_PROFILE_TWO_ADAPTERS = 1,     // two adapters with one output each
    ZR_D3D10_PROFILE_PERFHUD = 2,          // adapter 0 as the default, adapter 1 a PerfHUD adapter
    ZR_D3D10_PROFILE_OUTPUT_WITHOUT_MODES = 3, // adapter 0: output 0 has no modes, output 1 the list; adapter 1: none
};

struct ZrD3D10Hooks
{
    bool m_bD3D10Absent = false;        // "D3D10.dll" does not load
    bool m_bDXGIAbsent = false;         // "DXGI.dll" does not load
    bool m_bNoCreateFactory = false;    // "DXGI.dll" lacks "CreateDXGIFactory"
    const char* m_pMissingEntry = nullptr; // "D3D10.dll" lacks this entry point
    u32 m_eProfile = ZR_D3D10_PROFILE_ONE_ADAPTER;
    u32 m_uFailCreateDevice = 0;        // the next n device creations fail with E_FAIL
    bool m_bNoReferenceDriver = false;  // reference devices fail with DXGI_ERROR_UNSUPPORTED
    u32 m_uMaxSampleCount = 8;          // power-of-two counts up to this have count levels of quality
    u64 m_uNoDepthSupport[2] = {0, 0};  // formats (bit n of 128) whose depth/stencil support bit is cleared
    u32 m_uDesktopWidth = 1920;         // the recording outputs' desktop
    u32 m_uDesktopHeight = 1080;
    // The next presents' answers in order (DXGI_STATUS_OCCLUDED, DXGI_ERROR_DEVICE_REMOVED ...), then S_OK. A
    // removed, hung or reset answer also removes the device for good.
    HRESULT m_ahrPresent[8] = {};
    u32 m_uPresentResults = 0;    // When set, the OpenGL device reads each presented window back into it (top row first, R, G, B, A bytes) with
    // the window's size.
    std::vector<u8>* m_pPresentedPixels = nullptr;
    u32 m_uPresentedWidth = 0;
    u32 m_uPresentedHeight = 0;
};
// Which device D3D10CreateDevice makes: the recording one (everything in memory, the machine of the profile), or
// the OpenGL 3.3 one (one adapter named by the driver's renderer, one output with the display's modes).
enum EZrD3D10DeviceKind : u32
{
    ZR_D3D10_DEVICE_RECORDING = 0,
    ZR_D3D10_DEVICE_GL = 1,
};
void ZrD3D10SetDeviceKind(EZrD3D10DeviceKind kind);
EZrD3D10DeviceKind ZrD3D10GetDeviceKind();

// The process's hooks (tests change them before loading the modules); reset restores the defaults.
ZrD3D10Hooks& ZrD3D10GetHooks();
void ZrD3D10ResetHooks();

// Clears the depth/stencil bit of a format on the next devices made.
void ZrD3D10HookNoDepthSupport(DXGI_FORMAT format);

// What a created device was made for: its driver type and the ordinal of its adapter (-1 for none).
struct ZrD3D10DeviceInfo
{
    u32 m_eDriverType = D3D10_DRIVER_TYPE_HARDWARE;
    i32 m_iAdapter = -1;
    UINT m_uFlags = 0;
};
bool ZrD3D10GetDeviceInfo(ID3D10Device* device, ZrD3D10DeviceInfo* info);

// Queues a present answer.
void ZrD3D10HookPresentResult(HRESULT result);

// Counts of a device's calls of a kind since its creation.
enum EZrD3D10Call : u32
{
    ZR_D3D10_CALL_PRESENT = 0,       // presents that showed a frame (not the tests)
    ZR_D3D10_CALL_PRESENT_TEST,
    ZR_D3D10_CALL_CLEAR_TARGET,
    ZR_D3D10_CALL_CLEAR_DEPTH_STENCIL,
    ZR_D3D10_CALL_SET_TARGETS,
    ZR_D3D10_CALL_SET_VIEWPORTS,
    ZR_D3D10_CALL_RESIZE_BUFFERS,
    ZR_D3D10_CALL_SET_BLEND_STATE,
    ZR_D3D10_CALL_SET_DEPTH_STENCIL_STATE,
    ZR_D3D10_CALL_SET_RASTERIZER_STATE,
    ZR_D3D10_CALL_SET_SAMPLERS,         // a: 0 vertex, 1 pixel; b: start; c: count
    ZR_D3D10_CALL_SET_CONSTANT_BUFFERS, // a: 0 vertex, 1 pixel, 2 geometry; b: start; c: count
    ZR_D3D10_CALL_SET_VERTEX_BUFFERS,   // b: start; c: count
    ZR_D3D10_CALL_SET_INDEX_BUFFER,     // a: format
    ZR_D3D10_CALL_CREATE_STATE,         // a: 0 blend, 1 depth-stencil, 2 rasterizer, 3 sampler; b: 1 a new object
    ZR_D3D10_CALL_DRAW,                 // a: 0 plain, 1 indexed, 2 instanced, 3 indexed instanced, 4 auto;
                                        // b: vertices or indices (per instance); c: instances
    ZR_D3D10_CALL_UPDATE_SUBRESOURCE,   // a: subresource; b: 1 a box was given
    ZR_D3D10_CALL_COPY_REGION,          // a: width, b: height of what was copied
    ZR_D3D10_CALL_SET_SHADER_RESOURCES, // a: 0 vertex, 1 pixel; b: start; c: count
    ZR_D3D10_CALL_SET_INPUT_LAYOUT,     // a: 1 a layout, 0 none
    ZR_D3D10_CALL_RESOLVE,              // a: the format resolved in
    ZR_D3D10_CALL_CREATE_SHADER,        // a: 0 vertex, 1 pixel, 2 geometry; b: stream-output entries
    ZR_D3D10_CALL_SET_SHADER,           // a: 0 vertex, 1 pixel, 2 geometry; b: 1 a shader, 0 none
    ZR_D3D10_CALL_SET_SO_TARGETS,       // a: count; b: 1 when the first target appends
    ZR_D3D10_CALL_KIND_COUNT,
};
u32 ZrD3D10CountCalls(ID3D10Device* device, EZrD3D10Call call);
// The last calls of a device, oldest first (at most the ring's size).
struct ZrD3D10CallRecord
{
    u32 m_eCall = ZR_D3D10_CALL_KIND_COUNT;
    u32 m_uA = 0, m_uB = 0, m_uC = 0;
};
constexpr u32 ZR_D3D10_CALL_RING = 256;
u32 ZrD3D10GetCalls(ID3D10Device* device, ZrD3D10CallRecord* out, u32 capacity);
void ZrD3D10ClearCalls(ID3D10Device* device);

// Live objects of each kind, process-wide.
enum EZrD3D10ObjectKind : u32
{
    ZR_D3D10_OBJECT_FACTORY = 0,
    ZR_D3D10_OBJECT_ADAPTER,
    ZR_D3D10_OBJECT_OUTPUT,
    ZR_D3D10_OBJECT_DEVICE,
    ZR_D3D10_OBJECT_SWAP_CHAIN,
    ZR_D3D10_OBJECT_TEXTURE,
    ZR_D3D10_OBJECT_VIEW,
    ZR_D3D10_OBJECT_BUFFER,
    ZR_D3D10_OBJECT_STATE,
    ZR_D3D10_OBJECT_BLOB,
    ZR_D3D10_OBJECT_INPUT_LAYOUT,
    ZR_D3D10_OBJECT_REFLECTION,
    ZR_D3D10_OBJECT_SHADER,
    ZR_D3D10_OBJECT_KIND_COUNT,
};
u32 ZrD3D10LiveObjects(EZrD3D10ObjectKind kind);

// Where the interface's messages go: one line each; stderr until the engine installs its log.
using ZrD3D10LogFunction = void (*)(const char* line);
void ZrD3D10SetLogFunction(ZrD3D10LogFunction function);
