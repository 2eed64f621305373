// ZrD3D9Hooks: what tests and headless runs set on the device interface: caps profiles, injected failures and
// answers, and what the recording device saw (its call ring, live objects, releases off the device's thread).
#pragma once

#include "platform/d3d9/ZrD3D9.h"

// Caps profiles of the created devices; SM3 is the default.
enum EZrD3D9CapsProfile : u32
{
    ZR_D3D9_CAPS_SM3 = 0,          // shader model 3.0, 8 stages, 16 samplers, 4 targets, full non-power-of-two
    ZR_D3D9_CAPS_PS14 = 1,         // pixel shader 1.4, vertex shader 1.1
    ZR_D3D9_CAPS_ONE_STAGE = 2,    // one texture blend stage
    ZR_D3D9_CAPS_POW2_ONLY = 3,    // textures need power-of-two sides, conditionally not
    ZR_D3D9_CAPS_NO_HWVP = 4,      // no hardware vertex processing (nor a pure device)
    ZR_D3D9_CAPS_FULL_NONPOW2 = 5, // as SM3; named for the tests that mean the texture rule
    ZR_D3D9_CAPS_PLAIN_FILTERS = 6, // as SM3 without anisotropic filtering and projected texture coordinates
};

struct ZrD3D9Hooks
{
    bool m_bModuleAbsent = false;      // ZrD3D9LoadModule fails
    bool m_bCreate9ExAbsent = false;   // the module has no Direct3DCreate9Ex
    u32 m_eCapsProfile = ZR_D3D9_CAPS_SM3;
    HRESULT m_hrCooperativeLevel = D3D_OK; // TestCooperativeLevel's answer
    u32 m_uFailCreateDevice = 0;       // the next n device creations fail with D3DERR_NOTAVAILABLE
    u32 m_uFailReset = 0;              // the next n resets fail with D3DERR_DEVICELOST
    u32 m_uMaxBackBuffers = 3;         // a creation asking more lowers the count and fails once
    bool m_bNoReferenceDevice = false; // GetDeviceCaps of the reference device fails
    u64 m_uDriverVideoMemory = 0;      // a driver's video memory figure in bytes; 0: only a measured one
    u32 m_uMaxMultisample = 16;        // the recording device's highest multisample type
    u32 m_uDesktopWidth = 1920;        // the recording adapter's display mode
    u32 m_uDesktopHeight = 1080;
    bool m_bGLDesktopFromHooks = false; // the OpenGL adapter's display mode is the one above, not the display's
    bool m_bCompilerAbsent = false;    // the shader compiler library does not load
    u32 m_uMaxTextureAspectRatio = 0;  // the caps' texture aspect limit; 0: none
    u32 m_uResetsRefusedForLiveResources = 0; // what the devices saw: resets refused for a live default resource
};
// The process's hooks (tests change them before creating the Direct3D object); reset restores the defaults.
ZrD3D9Hooks& ZrD3D9GetHooks();
void ZrD3D9ResetHooks();

// What the recording ring holds per call.
enum EZrD3D9Call : u32
{
    ZR_D3D9_CALL_NONE = 0,
    ZR_D3D9_CALL_BEGIN_SCENE,
    ZR_D3D9_CALL_END_SCENE,
    ZR_D3D9_CALL_PRESENT,
    ZR_D3D9_CALL_CLEAR,          // a: flags, b: colour, c: rectangle count
    ZR_D3D9_CALL_SET_VIEWPORT,   // a, b, c, d: X, Y, Width, Height
    ZR_D3D9_CALL_SET_TRANSFORM,  // a: state
    ZR_D3D9_CALL_SET_RENDER_STATE, // a: state, b: value
    ZR_D3D9_CALL_SET_STAGE_STATE,  // a: stage, b: type, c: value
    ZR_D3D9_CALL_SET_SAMPLER_STATE, // a: sampler, b: type, c: value
    ZR_D3D9_CALL_SET_TEXTURE,    // a: stage
    ZR_D3D9_CALL_SET_MATERIAL,
    ZR_D3D9_CALL_SET_LIGHT,      // a: index
    ZR_D3D9_CALL_LIGHT_ENABLE,   // a: index, b: enable
    ZR_D3D9_CALL_SET_RENDER_TARGET, // a: index
    ZR_D3D9_CALL_SET_DEPTH_STENCIL,
    ZR_D3D9_CALL_STRETCH_RECT,   // a: filter
    ZR_D3D9_CALL_DRAW,           // a: primitive type, b: primitive count, c: 1 indexed, 2 user pointer
    ZR_D3D9_CALL_LOCK_BUFFER,    // a: flags, b: 1 vertex, 2 index
    ZR_D3D9_CALL_RESET,
    ZR_D3D9_CALL_SET_CONSTANTS,  // a: bank (0-2 vertex float, int, bool; 3-5 pixel), b: start, c: count
    ZR_D3D9_CALL_GET_RENDER_TARGET_DATA, // a: width, b: height (a read-back that was made)
    ZR_D3D9_CALL_OTHER,
};
// The states a draw ran with.
struct ZrD3D9DrawStates
{
    u32 m_uCullMode = 0;
    u32 m_uZEnable = 0;
    u32 m_uAlphaBlendEnable = 0;
    u32 m_uLighting = 0;
    u32 m_uColorOp0 = 0;
    u32 m_uColorArg10 = 0;
    u32 m_uColorArg20 = 0;
    u32 m_uAlphaOp0 = 0;
    u32 m_uFVF = 0;
    const void* m_pTexture0 = nullptr;
    const void* m_pDeclaration = nullptr;
    const void* m_pVertexShader = nullptr;
    const void* m_pPixelShader = nullptr;
    u32 m_uStreamFrequency0 = 1; // stream 0's SetStreamSourceFreq setting: an instanced draw's instance count
};
struct ZrD3D9CallRecord
{
    u32 m_eCall = ZR_D3D9_CALL_NONE;
    u32 m_uA = 0, m_uB = 0, m_uC = 0, m_uD = 0;
    ZrD3D9DrawStates m_kStates; // of draws only
};
constexpr u32 ZR_D3D9_CALL_RING = 1024;

// The calls a device recorded, oldest first (at most the ring's size); 0 for a device of another kind.
u32 ZrD3D9GetCalls(IDirect3DDevice9* device, ZrD3D9CallRecord* out, u32 capacity);
// The recording device records every call; an OpenGL device records only when made after the process asked (test
// binaries do at start), so the game's frames on OpenGL record nothing.
void ZrD3D9SetGLCallRecording(bool on);
// Counts of recorded calls of a kind since creation (never wraps with the ring).
u32 ZrD3D9CountCalls(IDirect3DDevice9* device, EZrD3D9Call call);
void ZrD3D9ClearCalls(IDirect3DDevice9* device);

// Live objects of each kind, process-wide.
enum EZrD3D9ObjectKind : u32
{
    ZR_D3D9_OBJECT_DIRECT3D = 0,
    ZR_D3D9_OBJECT_DEVICE,
    ZR_D3D9_OBJECT_SURFACE,
    ZR_D3D9_OBJECT_TEXTURE,
    ZR_D3D9_OBJECT_VERTEX_BUFFER,
    ZR_D3D9_OBJECT_INDEX_BUFFER,
    ZR_D3D9_OBJECT_DECLARATION,
    ZR_D3D9_OBJECT_SHADER,
    ZR_D3D9_OBJECT_STATE_BLOCK,
    ZR_D3D9_OBJECT_KIND_COUNT,
};
u32 ZrD3D9LiveObjects(EZrD3D9ObjectKind kind);
// Releases made on another thread than the one that created the device (each is also logged once).
u32 ZrD3D9OffThreadReleases();
// Bytes that surfaces' pixels hold in memory, process-wide; settled texture levels with equal pixels count once.
u64 ZrD3D9SurfaceMemory();

// Where the device interface's messages go: one line each; stderr until the engine installs its log.
using ZrD3D9LogFunction = void (*)(const char* line);
void ZrD3D9SetLogFunction(ZrD3D9LogFunction function);

// The reference frame of the renderer benchmark, in plain OpenGL on an OpenGL device's own context and back buffer:
// clear, blit into the window, swap. False on a device of another kind.
bool ZrD3D9RunPlainGLFrame(IDirect3DDevice9* device, D3DCOLOR color);

// The OpenGL device's GL calls by function since the last clear, process-wide (builds with BTV_GL_CALL_COUNTS;
// otherwise none): calls, and the state calls among them that set what GL already held, asked of GL itself while
// the check is on (it costs a query per state call). BTV_GL_CALL_REPORT=N in the environment logs every Nth frame's
// draws, calls and redundant state calls with the check on.
struct ZrD3D9GLCallCount
{
    const char* m_pName;
    u32 m_uCalls;
    u32 m_uRedundant;
};
bool ZrD3D9GLCountsCalls();
u32 ZrD3D9GetGLCallCounts(ZrD3D9GLCallCount* out, u32 capacity);
void ZrD3D9ClearGLCallCounts();
void ZrD3D9CheckGLRedundancy(bool on);
