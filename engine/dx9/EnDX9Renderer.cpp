// EnDX9Renderer: the process-wide Direct3D state and system description, the device choice, creation with its
// fall-back chain and present parameters, the capabilities and the texture format tables.
#include "engine/dx9/EnDX9Renderer.h"

#include "engine/dx9/EnD3DShader.h"
#include "engine/dx9/EnD3DShaderProgram.h"
#include "engine/dx9/EnD3DXEffectShaderLib.h"
#include "engine/dx9/EnDX9DataStream.h"
#include "engine/dx9/EnDX9ShaderFactory.h"
#include "engine/dx9/EnDX9TextureDataManager.h"
#include "engine/frame/EnShadowManager.h"
#include "engine/material/EnFragmentMaterial.h"

#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"
#include "core/ZrThread.h"
#include "platform/ZrPlatformWindow.h"
#include "platform/d3d9/ZrD3D9Hooks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

ZR_SETTING_ASCII(g_kRendererDevice, "ZR_RENDERER_DEVICE", ZrSettings::CATEGORY_STARTUP, "auto");

std::recursive_mutex EnDX9Renderer::ms_kSystemLock;
ZrD3D9Module EnDX9Renderer::ms_kModule;
bool EnDX9Renderer::ms_bModuleLoaded = false;
bool EnDX9Renderer::ms_bD3D9ExDisabled = false;
bool EnDX9Renderer::ms_bD3D9ExInUse = false;
D3DPOOL EnDX9Renderer::ms_eManagedPool = D3DPOOL_MANAGED;
IDirect3D9Ex* EnDX9Renderer::ms_pkDirect3D9Ex = nullptr;
IDirect3D9* EnDX9Renderer::ms_pkDirect3D = nullptr;
EnDX9SystemDesc* EnDX9Renderer::ms_pkSystemDesc = nullptr;
std::vector<D3DFORMAT> EnDX9Renderer::ms_kDisplayFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5,
                                                            D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};
bool EnDX9Renderer::ms_bRenderBackfacesForShadows = true;
const char* EnDX9Renderer::ms_pcVertexProfile = nullptr;
const char* EnDX9Renderer::ms_pcPixelProfile = nullptr;
u32 EnDX9Renderer::ms_aauClampAddress[CLAMP_MODE_COUNT][2] = {};
u32 EnDX9Renderer::ms_aauFilters[FILTER_MODE_COUNT][3] = {};
u32 EnDX9Renderer::ms_uProjectedTransformFlags = D3DTTFF_COUNT2;

namespace
{
void LogDeviceLine(const char* line) { ZR_LOG_WARNING("%s", line); }

// The device kind the Direct3D object was made for: it makes devices of that kind only.
EZrD3D9DeviceKind s_eDirect3DKind = ZR_D3D9_DEVICE_RECORDING;

struct FrameBufferRow
{
    D3DFORMAT m_eFormat;
    D3DFORMAT m_eDisplay;
};
const FrameBufferRow FRAME_BUFFERS[18] = {
    {D3DFMT_UNKNOWN, D3DFMT_UNKNOWN},       {D3DFMT_R8G8B8, D3DFMT_R8G8B8},        {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8},
    {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8},     {D3DFMT_R5G6B5, D3DFMT_R5G6B5},        {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5},
    {D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5},     {D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4},    {D3DFMT_R3G3B2, D3DFMT_R3G3B2},
    {D3DFMT_A8, D3DFMT_UNKNOWN},            {D3DFMT_A8R3G3B2, D3DFMT_UNKNOWN},     {D3DFMT_X4R4G4B4, D3DFMT_X4R4G4B4},
    {D3DFMT_R16F, D3DFMT_UNKNOWN},          {D3DFMT_G16R16F, D3DFMT_UNKNOWN},      {D3DFMT_A16B16G16R16F, D3DFMT_UNKNOWN},
    {D3DFMT_R32F, D3DFMT_UNKNOWN},          {D3DFMT_G32R32F, D3DFMT_UNKNOWN},      {D3DFMT_A32B32G32R32F, D3DFMT_UNKNOWN},
};

// The Direct3D format of each texture-table slot; slots 6 and 7 stay empty.
const D3DFORMAT SLOT_FORMATS[EnDX9Renderer::TEXFMT_COUNT] = {
    D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8,
    D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN, D3DFMT_DXT1,    D3DFMT_DXT3,     D3DFMT_DXT5,     D3DFMT_V8U8,
    D3DFMT_L6V5U5,   D3DFMT_X8L8V8U8, D3DFMT_L8,     D3DFMT_A8,       D3DFMT_R16F,     D3DFMT_G16R16F,
    D3DFMT_A16B16G16R16F, D3DFMT_R32F, D3DFMT_G32R32F, D3DFMT_A32B32G32R32F};
} // namespace

void EnDX9Debug(const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    // One record a line, ending with its line feed, so that no reader of the log glues it to the next record.
    size_t n = std::strlen(line);
    while (n > 0 && line[n - 1] == '\n')
        line[--n] = 0;
    ZR_LOG_WARNING("%s\n", line);
}

//-----------------------------------------------------------------------------
// process-wide state
//-----------------------------------------------------------------------------
bool EnDX9Renderer::SetD3D9ExDisabled(bool disable)
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    if (ms_kModule.m_pfnCreate9 || ms_kModule.m_pfnCreate9Ex)
        return false;
    ms_bD3D9ExDisabled = disable;
    return true;
}

bool EnDX9Renderer::LoadD3D9()
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    if (ms_kModule.m_pfnCreate9 || ms_kModule.m_pfnCreate9Ex)
        return true;
    ZrD3D9Module module;
    if (!ZrD3D9LoadModule(&module))
        return false;
    ms_bModuleLoaded = true;
    if (ms_bD3D9ExDisabled || !module.m_pfnCreate9Ex) {
        ms_kModule.m_pfnCreate9 = module.m_pfnCreate9;
        ms_eManagedPool = D3DPOOL_MANAGED;
    } else {
        ms_kModule.m_pfnCreate9Ex = module.m_pfnCreate9Ex;
        ms_eManagedPool = D3DPOOL_DEFAULT;
        ms_bD3D9ExInUse = true;
    }
    return ms_kModule.m_pfnCreate9 || ms_kModule.m_pfnCreate9Ex;
}

i32 EnDX9Renderer::CreateDirect3D()
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    if (ms_pkDirect3D) {
        if (s_eDirect3DKind == ZrD3D9GetDeviceKind())
            return 0;
        // Chosen since for another device kind: the object made before would give the next renderer the old kind's
        // device. Renderers made on it keep their own devices.
        ms_pkDirect3D->Release();
        ms_pkDirect3D = nullptr;
        ms_pkDirect3D9Ex = nullptr;
        delete ms_pkSystemDesc;
        ms_pkSystemDesc = nullptr;
    }
    ZrD3D9SetLogFunction(&LogDeviceLine);
    s_eDirect3DKind = ZrD3D9GetDeviceKind();
    if (!LoadD3D9()) {
        EnDX9Debug("Create D3D9 instance...FAILED\n");
        return -1;
    }
    if (ms_kModule.m_pfnCreate9Ex) {
        ms_kModule.m_pfnCreate9Ex(D3D_SDK_VERSION, &ms_pkDirect3D9Ex);
        ms_pkDirect3D = ms_pkDirect3D9Ex;
    } else {
        ms_pkDirect3D = ms_kModule.m_pfnCreate9(D3D_SDK_VERSION);
    }
    if (ms_pkDirect3D) {
        EnDX9Debug("Create D3D9 instance...SUCCESSFUL\n");
        return 0;
    }
    EnDX9Debug("Create D3D9 instance...FAILED\n");
    return -1;
}

EnDX9SystemDesc* EnDX9Renderer::GetSystemDesc()
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    if (CreateDirect3D() == 0 && !ms_pkSystemDesc)
        ms_pkSystemDesc = EnDX9SystemDesc::Build(ms_pkDirect3D, ms_kDisplayFormats);
    return ms_pkSystemDesc;
}

void EnDX9Renderer::ShutdownDirect3D()
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    if (ms_pkDirect3D)
        ms_pkDirect3D->Release();
    ms_pkDirect3D = nullptr;
    ms_pkDirect3D9Ex = nullptr;
    delete ms_pkSystemDesc;
    ms_pkSystemDesc = nullptr;
    ZrD3D9FreeModule(&ms_kModule);
    ms_bModuleLoaded = false;
    EnDX9TextureDataManager::FreeNodePools();
    ms_bD3D9ExInUse = false;
    ms_eManagedPool = D3DPOOL_MANAGED;
    ms_kDisplayFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5};
}

void EnDX9Renderer::SetDisplayFormats(const std::vector<D3DFORMAT>& formats)
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    ms_kDisplayFormats = formats;
}

void EnDX9Renderer::AddDisplayFormat(D3DFORMAT format)
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    for (D3DFORMAT held : ms_kDisplayFormats)
        if (held == format)
            return;
    ms_kDisplayFormats.push_back(format);
}

std::vector<D3DFORMAT> EnDX9Renderer::GetDisplayFormats()
{
    std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
    return ms_kDisplayFormats;
}

D3DFORMAT EnDX9Renderer::GetD3DFormat(FrameBufferFormat format)
{
    return u32(format) < 18 ? FRAME_BUFFERS[format].m_eFormat : D3DFMT_UNKNOWN;
}

EnDX9Renderer::FrameBufferFormat EnDX9Renderer::GetFrameBufferFormat(D3DFORMAT format)
{
    for (u32 v = 1; v < 18; ++v)
        if (FRAME_BUFFERS[v].m_eFormat == format)
            return FrameBufferFormat(v);
    return FB_UNKNOWN;
}

D3DFORMAT EnDX9Renderer::GetDisplayFormat(FrameBufferFormat format)
{
    return u32(format) < 18 ? FRAME_BUFFERS[format].m_eDisplay : D3DFMT_UNKNOWN;
}

EZrD3D9DeviceKind EnDX9Renderer::ChooseDevice()
{
    const char* choice = g_kRendererDevice.CStr();
    EZrD3D9DeviceKind kind;
    if (std::strcmp(choice, "gl") == 0) {
        kind = ZR_D3D9_DEVICE_GL;
    } else if (std::strcmp(choice, "recording") == 0) {
        kind = ZR_D3D9_DEVICE_RECORDING;
    } else {
        if (std::strcmp(choice, "auto") != 0)
            ZR_LOG_WARNING("EnDX9Renderer::ChooseDevice> unknown ZR_RENDERER_DEVICE \"%s\": auto", choice);
        kind = ZrPlatformHasDisplay() ? ZR_D3D9_DEVICE_GL : ZR_D3D9_DEVICE_RECORDING;
    }
    ZrD3D9SetDeviceKind(kind);
    ZrPlatformSetOpenGLWindows(kind == ZR_D3D9_DEVICE_GL);
    return kind;
}

//-----------------------------------------------------------------------------
// creation
//-----------------------------------------------------------------------------
EnDX9Renderer::EnDX9Renderer()
{
    std::memset(&m_kWorld, 0, sizeof(m_kWorld));
    m_kWorld._44 = 1.0f;
    RegisterLive(true);
    ms_pcVertexProfile = nullptr;
    ms_pcPixelProfile = nullptr;
    EnDX92DBufferData::ResetTargetTable();
}

EnDX9Renderer::~EnDX9Renderer()
{
    if (m_kCreatingThread != std::thread::id() && std::this_thread::get_id() != m_kCreatingThread)
        EnDX9Debug("Releasing EnDX9Renderer from a different thread than the one used to create the renderer! This "
                   "will cause failures to release D3D resouces and could lead to a crash.");
    // The materials' shaders and programs name this renderer's device; meshes may keep them longer.
    EnMaterial::UnloadAllShaders();
    EnFragmentMaterial::ReleaseRendererProgramCaches();
    EnD3DShaderProgram::DetachAll(this);
    while (!m_kShaders.empty()) {
        EnD3DShaderInterface* shader = m_kShaders.back();
        shader->HandleDeviceLost();
        RemoveShader(shader);
    }
    // Effects made on this device go with it; the library and its factory forget the renderer.
    if (EnD3DXEffectShaderLib* library = EnD3DXEffectShaderLib::GetInstance())
        if (library->GetRenderer() == this)
            library->SetRenderer(nullptr);
    if (EnD3DXEffectFactory::GetRenderer() == this)
        EnD3DXEffectFactory::SetRenderer(nullptr);
    if (EnDX9ShaderFactory* factory = EnDX9ShaderFactory::GetShaderFactory())
        if (factory->GetRenderer() == this)
            factory->SetRenderer(nullptr);
    DestroyDefaultShaders();
    if (GetShaderLibraryRenderer() == this)
        BindShaderLibrary(nullptr);
    DestroyTextureDataManager();
    delete m_pkStreamFactory;
    m_pkStreamFactory = nullptr;
    for (EnDX92DBufferData* data : m_kPresentList)
        data->DecRefCount();
    m_kPresentList.clear();
    if (m_pkLightManager)
        m_pkLightManager->DisableActiveLights();
    delete m_pkLightManager;
    m_pkLightManager = nullptr;
    EnDropRef(m_pkRenderStateCache);
    m_pkRenderStateCache = nullptr;
    EnDX9AdditionalDepthStencilBufferData::ShutdownAll();
    m_spDefaultGroup = nullptr;
    for (auto& table : m_aapkFormats)
        for (EnPixelFormat*& format : table) {
            delete format;
            format = nullptr;
        }
    for (auto& [key, format] : m_kDepthStencilFormats)
        delete format;
    ProcessDeferredReleases();
    ClearResetNotificationFuncs();
    ClearLostDeviceNotificationFuncs();
    if (m_pkDevice)
        m_pkDevice->Release();
    m_pkDevice = nullptr;
    m_pkDevice9Ex = nullptr;
    ms_pcVertexProfile = nullptr;
    ms_pcPixelProfile = nullptr;
    EnDX92DBufferData::ResetTargetTable();
    RegisterLive(false);
}

EnDX9Renderer* EnDX9Renderer::Create(const CreationParameters& parameters)
{
    if (CreateDirect3D() == -1) {
        SetLastError("Creation failed: Could not initialize DirectX9");
        EnDX9Debug("EnDX9Renderer::Create> Invalid device ID specified - FAILING\n");
        return nullptr;
    }
    EnDX9Renderer* renderer = new EnDX9Renderer();
    bool ok;
    {
        std::lock_guard<std::recursive_mutex> lock(ms_kSystemLock);
        ok = renderer->Initialize(parameters);
    }
    if (!ok) {
        renderer->DeleteThis();
        return nullptr;
    }
    BindShaderLibrary(renderer);
    // The factory lives from the library's start-up at engine start; a renderer made outside that has none.
    if (EnDX9ShaderFactory* factory = EnDX9ShaderFactory::GetShaderFactory())
        factory->SetRenderer(renderer);
    renderer->CreateDefaultShaders();
    return renderer; // the caller takes the first reference
}

bool EnDX9Renderer::MapDeviceKind(u32 kind)
{
    static const struct
    {
        D3DDEVTYPE m_eType;
        u32 m_uFlags;
    } KINDS[7] = {{D3DDEVTYPE_HAL, D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING},
                  {D3DDEVTYPE_HAL, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                  {D3DDEVTYPE_HAL, D3DCREATE_MIXED_VERTEXPROCESSING},
                  {D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                  {D3DDEVTYPE_REF, D3DCREATE_SOFTWARE_VERTEXPROCESSING},
                  {D3DDEVTYPE_REF, D3DCREATE_HARDWARE_VERTEXPROCESSING},
                  {D3DDEVTYPE_REF, D3DCREATE_MIXED_VERTEXPROCESSING}};
    if (kind >= 7) {
        SetLastError("Creation failed: Invalid 3D device type");
        EnDX9Debug("EnDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
        return false;
    }
    m_eDeviceType = KINDS[kind].m_eType;
    m_uBehaviorFlags = (m_uBehaviorFlags & ~0xF0u) | KINDS[kind].m_uFlags;
    return true;
}

bool EnDX9Renderer::Initialize(const CreationParameters& p)
{
    m_kCreation = p;
    EnDX9SystemDesc* system = GetSystemDesc();
    m_uAdapter = p.m_uAdapter;
    if (!MapDeviceKind(p.m_uDeviceKind))
        return false;
    if (p.m_uFlags & CREATE_FPU_PRESERVE)
        m_uBehaviorFlags |= D3DCREATE_FPU_PRESERVE;
    if (p.m_uFlags & CREATE_MULTITHREADED)
        m_uBehaviorFlags |= D3DCREATE_MULTITHREADED;
    m_pkAdapterDesc = system ? system->GetAdapter(p.m_uAdapter) : nullptr;
    if (!m_pkAdapterDesc) {
        SetLastError("Creation failed: Invalid Adapter");
        EnDX9Debug("EnDX9Renderer::Initialize> Invalid Adapter specified - FAILING\n");
        return false;
    }
    m_pkDeviceDesc = m_pkAdapterDesc->GetDevice(m_eDeviceType);
    if (!m_pkDeviceDesc || !m_pkDeviceDesc->IsValid()) {
        SetLastError("Creation failed: Invalid 3D device type");
        EnDX9Debug("EnDX9Renderer::Initialize> Invalid device ID specified - FAILING\n");
        return false;
    }
    u32 kind = p.m_uDeviceKind;
    D3DPRESENT_PARAMETERS present{};
    for (;;) {
        EnDX9Debug("EnDX9Renderer::Initialize> Attempting to create rendering device\n");
        m_pkDeviceDesc = m_pkAdapterDesc->GetDevice(m_eDeviceType);
        bool created = false;
        if (!m_pkDeviceDesc || !m_pkDeviceDesc->IsValid()) {
            SetLastError("Creation failed: Requested device not valid");
            EnDX9Debug("EnDX9Renderer::Initialize> No device of specified type \n");
        } else if (BuildPresentParameters(present)) {
            D3DDISPLAYMODEEX mode{24, p.m_uWidth, p.m_uHeight, p.m_uRefreshRate, present.BackBufferFormat,
                                  D3DSCANLINEORDERING_PROGRESSIVE};
            D3DDISPLAYMODEEX* fullscreen = present.Windowed ? nullptr : &mode;
            const u32 backBuffers = present.BackBufferCount;
            auto attempt = [&]() -> HRESULT {
                if (ms_pkDirect3D9Ex) {
                    const HRESULT hr = ms_pkDirect3D9Ex->CreateDeviceEx(m_uAdapter, m_eDeviceType, p.m_pkFocusWindow,
                                                                        m_uBehaviorFlags, &present, fullscreen,
                                                                        &m_pkDevice9Ex);
                    m_pkDevice = m_pkDevice9Ex;
                    return hr;
                }
                return ms_pkDirect3D->CreateDevice(m_uAdapter, m_eDeviceType, p.m_pkFocusWindow, m_uBehaviorFlags,
                                                   &present, &m_pkDevice);
            };
            HRESULT hr = attempt();
            m_kCreatingThread = std::this_thread::get_id();
            if (SUCCEEDED(hr)) {
                created = true;
            } else if (present.BackBufferCount != backBuffers) {
                EnDX9Debug("EnDX9Renderer::Initialize> Specified number of backbuffers was invalid - trying fewer "
                           "backbuffers\n");
                hr = attempt();
                created = SUCCEEDED(hr);
            }
        }
        if (created)
            break;
        if (kind == DEVICE_REF_SWVP) {
            SetLastError("Creation failed: Could not create reference device");
            EnDX9Debug("EnDX9Renderer::Initialize> Could not create requested reference device - FAILING\n");
            return false;
        }
        ++kind;
        if (kind == DEVICE_REF_SWVP) {
            EnDX9Debug("EnDX9Renderer::Initialize> Could not create hardware device of any type - FAILING\n");
            return false;
        }
        EnDX9Debug("EnDX9Renderer::Initialize> Could not create device of desired type - trying next-lower device "
                   "type\n");
        if (!MapDeviceKind(kind))
            return false;
    }
    if (!m_pkDevice) {
        SetLastError("Creation failed: Could not create hardware device");
        EnDX9Debug("EnDX9Renderer::Initialize> Could not create device of any type - FAILING\n");
        return false;
    }
    m_kCreation.m_uBackBufferCount = present.BackBufferCount;
    // The device's highest D3DX profiles (static texts); the program caches are made by them.
    ms_pcVertexProfile = D3DXGetVertexShaderProfile(m_pkDevice);
    ms_pcPixelProfile = D3DXGetPixelShaderProfile(m_pkDevice);
    if (!InitializeDeviceObjects(present))
        return false;
    m_pkLightManager = new EnDX9LightManager(m_pkRenderStateCache, m_pkDevice);
    m_pkBoundGroup = GetDefaultRenderTargetGroup();
    Do_SetCameraData(EnPoint3(0.0f, 0.0f, 0.0f), EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f),
                     EnPoint3(0.0f, 0.0f, 1.0f), EnFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 0.1f, 1.0f, false),
                     EnRectF{0.0f, 1.0f, 1.0f, 0.0f});
    Do_ClearBuffer(nullptr, CLEAR_ALL);
    m_pkBoundGroup = nullptr;
    // Hooks the shader issue fills: shader factory, default and error shaders, default material.
    m_pkStreamFactory = new EnDX9DataStreamFactory();
    CreateTextureDataManager();
    return true;
}

bool EnDX9Renderer::BuildPresentParameters(D3DPRESENT_PARAMETERS& out)
{
    const CreationParameters& p = m_kCreation;
    const bool windowed = !(p.m_uFlags & CREATE_FULLSCREEN);
    const u32 depth = (p.m_uFlags & CREATE_16BIT) ? 16 : 32;
    u32 frameBuffer = p.m_eFrameBufferFormat;
    if (frameBuffer == FB_UNKNOWN) {
        frameBuffer = m_pkDeviceDesc->FindFrameBufferFormat(windowed, depth);
        if (frameBuffer == FB_UNKNOWN) {
            SetLastError("Creation failed: Could not find desired framebuffer format");
            EnDX9Debug("EnDX9Renderer::Initialize> No matching framebuffer format available\n");
            return false;
        }
    }
    const D3DFORMAT backBuffer = GetD3DFormat(FrameBufferFormat(frameBuffer));
    D3DFORMAT depthStencil = p.m_eDepthStencilFormat;
    if (depthStencil == D3DFMT_UNKNOWN) {
        depthStencil = m_pkDeviceDesc->FindDepthStencilFormat(GetDisplayFormat(FrameBufferFormat(frameBuffer)),
                                                              backBuffer, depth,
                                                              (p.m_uFlags & CREATE_STENCIL) ? 8 : 0);
        if (depthStencil == D3DFMT_UNKNOWN) {
            SetLastError("Creation failed: Could not find desired depth/stencil format");
            EnDX9Debug("EnDX9Renderer::Initialize> No matching depth/stencil format available\n");
            return false;
        }
    }
    out = D3DPRESENT_PARAMETERS{};
    out.BackBufferWidth = p.m_uWidth;
    out.BackBufferHeight = p.m_uHeight;
    out.BackBufferFormat = backBuffer;
    const u32 ms = p.m_uMultisample;
    const u32 high = ms >> 16;
    out.MultiSampleType = (ms == 0 || ms == 1) ? D3DMULTISAMPLE_NONE
                          : (high >= 1 && high <= 15) ? D3DMULTISAMPLE_TYPE(high + 1)
                          : high == 0x8000 ? D3DMULTISAMPLE_NONMASKABLE
                                           : D3DMULTISAMPLE_NONE;
    out.MultiSampleQuality = (ms == 0 || ms == 1) ? 0 : (ms & 0xFFFF);
    out.AutoDepthStencilFormat = depthStencil;
    out.BackBufferCount = p.m_uBackBufferCount;
    out.EnableAutoDepthStencil = (p.m_uFlags & CREATE_NO_DEPTHSTENCIL) ? 0 : 1;
    out.Windowed = windowed ? 1 : 0;
    out.SwapEffect = (ms != 0 && ms != 1)            ? D3DSWAPEFFECT_DISCARD
                     : p.m_uSwapEffect == SWAP_FLIP ? D3DSWAPEFFECT_FLIP
                     : p.m_uSwapEffect == SWAP_COPY ? D3DSWAPEFFECT_COPY
                                                    : D3DSWAPEFFECT_DISCARD;
    out.hDeviceWindow = p.m_pkDeviceWindow;
    out.Flags = ms == 1 ? DWORD(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER) : 0u;
    out.FullScreen_RefreshRateInHz = p.m_uRefreshRate;
    static const u32 INTERVALS[5] = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_ONE, D3DPRESENT_INTERVAL_TWO,
                                     D3DPRESENT_INTERVAL_THREE, D3DPRESENT_INTERVAL_FOUR};
    out.PresentationInterval = p.m_uPresentInterval < 5 ? INTERVALS[p.m_uPresentInterval] : D3DPRESENT_INTERVAL_DEFAULT;
    DWORD levels = 0;
    if (FAILED(ms_pkDirect3D->CheckDeviceMultiSampleType(m_uAdapter, m_eDeviceType, backBuffer, out.Windowed,
                                                         out.MultiSampleType, &levels))) {
        EnDX9Debug("EnDX9Renderer::Initialize> Could not support requested antialiasing mode - disabling\n");
        out.MultiSampleType = D3DMULTISAMPLE_NONE;
        out.MultiSampleQuality = 0;
    } else if (levels <= out.MultiSampleQuality) {
        out.MultiSampleQuality = levels > 0 ? levels - 1 : 0;
    }
    if (out.BackBufferCount == 0)
        out.BackBufferCount = 1;
    if (out.BackBufferCount > 3)
        out.BackBufferCount = 3;
    if (windowed) {
        out.FullScreen_RefreshRateInHz = 0;
    } else {
        u32 rate = p.m_uRefreshRate;
        if (!m_pkAdapterDesc->FindMode(GetDisplayFormat(GetFrameBufferFormat(backBuffer)), p.m_uWidth, p.m_uHeight,
                                       rate)) {
            SetLastError("Creation failed: Could not match desired fullscreen mode");
            EnDX9Debug("EnDX9Renderer::Initialize> Could not find matching fullscreen display mode\n");
            return false;
        }
        if (rate != p.m_uRefreshRate)
            EnDX9Debug("EnDX9Renderer::Initialize> Could not match requested fullscreen refresh rate - using "
                       "closest\n");
        out.FullScreen_RefreshRateInHz = rate;
    }
    if (windowed) {
        if (out.PresentationInterval != D3DPRESENT_INTERVAL_DEFAULT &&
            out.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE &&
            out.PresentationInterval != D3DPRESENT_INTERVAL_ONE)
            out.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    } else if (out.PresentationInterval == D3DPRESENT_INTERVAL_DEFAULT ||
               !(m_pkDeviceDesc->GetCaps().PresentationIntervals & out.PresentationInterval)) {
        out.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    }
    return true;
}

const char* EnDX9Renderer::GetDriverDescription()
{
    D3DADAPTER_IDENTIFIER9 id;
    m_acDriverText[0] = 0;
    if (!ms_pkDirect3D || FAILED(ms_pkDirect3D->GetAdapterIdentifier(m_uAdapter, 0, &id)))
        return m_acDriverText;
    const char* type = m_eDeviceType == D3DDEVTYPE_HAL   ? "HAL"
                       : m_eDeviceType == D3DDEVTYPE_REF ? "REF"
                       : m_eDeviceType == D3DDEVTYPE_SW  ? "SW"
                                                         : "???";
    std::snprintf(m_acBehaviorText, sizeof(m_acBehaviorText), "%s%s%s%s%s",
                  (m_uBehaviorFlags & D3DCREATE_PUREDEVICE) ? "PURE" : "",
                  (m_uBehaviorFlags & D3DCREATE_MULTITHREADED) ? " MT" : "",
                  (m_uBehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) ? " HWVP" : "",
                  (m_uBehaviorFlags & D3DCREATE_MIXED_VERTEXPROCESSING) ? " MIXVP" : "",
                  (m_uBehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) ? " SWVP" : "");
    // The description may fill the whole text: the tail is cut, as the bounded formatting does.
    const int n = std::snprintf(m_acDriverText, sizeof(m_acDriverText), "%.*s (%s-%s)",
                                int(sizeof(m_acDriverText) - 48), id.Description, type, m_acBehaviorText);
    (void)n;
    return m_acDriverText;
}

//-----------------------------------------------------------------------------
// capabilities and device objects
//-----------------------------------------------------------------------------
bool EnDX9Renderer::ReadDeviceCaps()
{
    if (FAILED(m_pkDevice->GetDeviceCaps(&m_kCaps))) {
        SetLastError("Creation failed: Could not query device caps");
        EnDX9Debug("EnDX9Renderer::Initialize> Could not query device caps - FAILING\n");
        return false;
    }
    if (m_kCaps.MaxTextureBlendStages < 2 || m_kCaps.MaxSimultaneousTextures < 2) {
        SetLastError("Creation failed: Device does not support single-pass multi-texture");
        EnDX9Debug("EnDX9Renderer::Initialize> Device does not support single-pass multi-texture - FAILING\n");
        return false;
    }
    u32 flags = 0;
    if (!(m_kCaps.TextureCaps & D3DPTEXTURECAPS_POW2))
        flags |= CAPS_NONPOW2_TEXT;
    else if (m_kCaps.TextureCaps & D3DPTEXTURECAPS_NONPOW2CONDITIONAL)
        flags |= CAPS_NONPOW2_CONDITIONAL_TEXT;
    if (m_kCaps.TextureFilterCaps & (D3DPTFILTERCAPS_MINFANISOTROPIC | D3DPTFILTERCAPS_MAGFANISOTROPIC)) {
        flags |= CAPS_ANISOTROPIC;
        m_uMaxAnisotropy = u16(m_kCaps.MaxAnisotropy);
        SetMaxAnisotropyValue(m_uMaxAnisotropy);
    }
    m_uVertexBlendMatrices = m_kCaps.MaxVertexBlendMatrices;
    if (m_uVertexBlendMatrices >= 4)
        flags |= CAPS_HARDWARESKINNING;
    // The instancing switch of some older drivers has no counterpart here: instancing follows vertex shader 3.0.
    if (m_kCaps.VertexShaderVersion >= D3DVS_VERSION(3, 0))
        flags |= CAPS_HARDWAREINSTANCING;
    m_uCapabilityFlags = flags;
    m_bDynamicTextures = (m_kCaps.Caps2 & D3DCAPS2_DYNAMICTEXTURES) != 0;
    m_bMipmappedCubeMaps = (m_kCaps.TextureCaps & D3DPTEXTURECAPS_MIPCUBEMAP) != 0;
    m_uSimultaneousTargets = m_kCaps.NumSimultaneousRTs;
    m_uStreams = m_kCaps.MaxStreams;
    m_bIndependentBitDepths = (m_kCaps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    m_bPostPixelShaderBlending = (m_kCaps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTPOSTPIXELSHADERBLENDING) != 0;
    m_uPixelShaderVersion = m_kCaps.PixelShaderVersion;
    m_uVertexShaderVersion = m_kCaps.VertexShaderVersion;
    FillStageTables(m_kCaps);
    if (EnShadowManager* pkShadows = EnShadowManager::GetShadowManager())
        pkShadows->SetRendererShadowSupport(u16((m_uVertexShaderVersion >> 8) & 0xFF), u16(m_uVertexShaderVersion & 0xFF),
                                            0, 0, u16((m_uPixelShaderVersion >> 8) & 0xFF),
                                            u16(m_uPixelShaderVersion & 0xFF));
    return true;
}

void EnDX9Renderer::FillStageTables(const D3DCAPS9& caps)
{
    static const u32 CLAMP[CLAMP_MODE_COUNT][2] = {{D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP},
                                                   {D3DTADDRESS_CLAMP, D3DTADDRESS_WRAP},
                                                   {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP},
                                                   {D3DTADDRESS_WRAP, D3DTADDRESS_WRAP}};
    const u32 anisoMin = (caps.TextureFilterCaps & D3DPTFILTERCAPS_MINFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    const u32 anisoMag = (caps.TextureFilterCaps & D3DPTFILTERCAPS_MAGFANISOTROPIC) ? D3DTEXF_ANISOTROPIC : D3DTEXF_LINEAR;
    const u32 filters[FILTER_MODE_COUNT][3] = {{D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_NONE},
                                               {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_NONE},
                                               {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_LINEAR},
                                               {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_POINT},
                                               {D3DTEXF_POINT, D3DTEXF_POINT, D3DTEXF_LINEAR},
                                               {D3DTEXF_LINEAR, D3DTEXF_LINEAR, D3DTEXF_POINT},
                                               {anisoMin, anisoMag, D3DTEXF_LINEAR}};
    std::memcpy(ms_aauClampAddress, CLAMP, sizeof CLAMP);
    std::memcpy(ms_aauFilters, filters, sizeof filters);
    ms_uProjectedTransformFlags = (caps.TextureCaps & D3DPTEXTURECAPS_PROJECTED) ? u32(D3DTTFF_COUNT3 | D3DTTFF_PROJECTED)
                                                                                 : u32(D3DTTFF_COUNT2);
}

u32 EnDX9Renderer::GetClampAddress(u32 clampMode, u32 axis)
{
    return clampMode < CLAMP_MODE_COUNT && axis < 2 ? ms_aauClampAddress[clampMode][axis] : 0;
}

u32 EnDX9Renderer::GetFilter(u32 filterMode, u32 slot)
{
    return filterMode < FILTER_MODE_COUNT && slot < 3 ? ms_aauFilters[filterMode][slot] : 0;
}

bool EnDX9Renderer::InitializeDeviceObjects(const D3DPRESENT_PARAMETERS& present)
{
    if (!ReadDeviceCaps())
        return false;
    if (!GetDefaultRenderTargetGroup()) {
        En2DBuffer* back = nullptr;
        if (!EnDX9ImplicitBufferData::Create(m_pkDevice, present, back))
            return false;
        EnRenderTargetGroup* group = EnRenderTargetGroup::Create(1u, this);
        if (!group) {
            back->DeleteThis();
            return false;
        }
        group->AttachBuffer(back, 0);
        if (present.EnableAutoDepthStencil) {
            EnDepthStencilBuffer* depth = nullptr;
            if (EnDX9ImplicitDepthStencilBufferData::Create(m_pkDevice, depth))
                group->AttachDepthStencilBuffer(depth);
        }
        m_spDefaultGroup = group;
    }
    EnDX92DBufferData* back = static_cast<EnDX92DBufferData*>(GetDefaultBackBuffer()->GetRendererData());
    D3DSURFACE_DESC desc{};
    if (back && back->GetSurface())
        back->GetSurface()->GetDesc(&desc);
    m_eAdapterFormat = GetDisplayFormat(GetFrameBufferFormat(desc.Format));
    if (m_eAdapterFormat == D3DFMT_UNKNOWN)
        m_eAdapterFormat = D3DFMT_X8R8G8B8;
    if (!InitializeTextureDefaults()) {
        EnDX9Debug("EnDX9Renderer::Initialize> Could not initialize texture defaults - FAILING\n");
        return false;
    }
    if (m_pkRenderStateCache) {
        m_pkRenderStateCache->UpdateCaps(m_kCaps, present.EnableAutoDepthStencil != 0);
    } else {
        m_pkRenderStateCache = EnDX9RenderStateCache::Create(m_pkDevice, m_kCaps, present.EnableAutoDepthStencil != 0);
        EnAddRef(m_pkRenderStateCache);
    }
    m_bFixedFunctionDefault = m_uPixelShaderVersion < D3DPS_VERSION(2, 0) ||
                              m_uVertexShaderVersion < D3DVS_VERSION(2, 0);
    // Shader model 2.0 and up draws with the standard material, whose programs are prepared once (a reset keeps
    // the caches); below, the fixed-function default material takes its place once it exists.
    if (!m_bFixedFunctionDefault && !m_bDefaultMaterialPrepared) {
        m_bDefaultMaterialPrepared = true;
        if (auto* fragment = dynamic_cast<EnFragmentMaterial*>(GetInitialDefaultMaterial()))
            SetupDefaultProgramCache(fragment);
        SetDefaultMaterial(GetInitialDefaultMaterial());
    }
    // Materials made at start-up, before any renderer (the shadow-write materials, the game's own), would never
    // make a program without caches.
    if (!m_bFixedFunctionDefault)
        EnFragmentMaterial::CreateMissingProgramCaches(this);
    return true;
}

bool EnDX9Renderer::InitializeTextureDefaults()
{
    static const struct
    {
        DWORD m_uUsage;
        D3DRESOURCETYPE m_eType;
    } TABLES[4] = {{0, D3DRTYPE_TEXTURE},
                   {D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE},
                   {0, D3DRTYPE_CUBETEXTURE},
                   {D3DUSAGE_RENDERTARGET, D3DRTYPE_CUBETEXTURE}};
    for (u32 t = 0; t < 4; ++t) {
        for (u32 slot = 0; slot < TEXFMT_COUNT; ++slot) {
            delete m_aapkFormats[t][slot];
            m_aapkFormats[t][slot] = nullptr;
            if (slot == 6 || slot == 7)
                continue;
            if (FAILED(ms_pkDirect3D->CheckDeviceFormat(m_uAdapter, m_eDeviceType, m_eAdapterFormat,
                                                        TABLES[t].m_uUsage, TABLES[t].m_eType, SLOT_FORMATS[slot])))
                continue;
            EnPixelFormat* format = EnDX9CreatePixelFormat(SLOT_FORMATS[slot]);
            format->m_uExtraData = slot;
            m_aapkFormats[t][slot] = format;
        }
        m_apkDefaultFormats[t] = nullptr;
        for (u32 slot : {1u, 0u, 2u, 4u, 3u, 5u})
            if (m_aapkFormats[t][slot]) {
                m_apkDefaultFormats[t] = m_aapkFormats[t][slot];
                break;
            }
    }
    if (!m_apkDefaultFormats[0])
        return false;
    m_uDefaultTextureFormat = m_apkDefaultFormats[0]->m_uExtraData;
    return true;
}

void EnDX9Renderer::SetMaxAnisotropy(u16 value)
{
    const u16 v = value < 2 ? 1 : value;
    SetMaxAnisotropyValue(v < m_uMaxAnisotropy ? v : m_uMaxAnisotropy);
}

f32 EnDX9Renderer::GetMaxFogValue() const { return m_pkRenderStateCache ? m_pkRenderStateCache->GetMaxFogValue() : 1.0f; }

void EnDX9Renderer::SetMaxFogValue(f32 value)
{
    if (m_pkRenderStateCache)
        m_pkRenderStateCache->SetMaxFogValue(value);
}

//-----------------------------------------------------------------------------
// data-stream records
//-----------------------------------------------------------------------------
EnDX9BufferRecord* EnDX9Renderer::FindSharedRecord(bool index, u32 stride)
{
    std::unordered_map<u32, EnDX9BufferRecord*>& map = index ? m_kSharedIndexBuffers : m_kSharedVertexBuffers;
    auto it = map.find(stride);
    return it == map.end() ? nullptr : it->second;
}

void EnDX9Renderer::SetSharedRecord(bool index, u32 stride, EnDX9BufferRecord* record)
{
    (index ? m_kSharedIndexBuffers : m_kSharedVertexBuffers)[stride] = record;
}

void EnDX9Renderer::ForgetBufferRecord(EnDX9BufferRecord* record, bool index, u32 stride)
{
    std::unordered_map<u32, EnDX9BufferRecord*>& map = index ? m_kSharedIndexBuffers : m_kSharedVertexBuffers;
    auto it = map.find(stride);
    if (it != map.end() && it->second == record)
        map.erase(it);
}

void EnDX9Renderer::AddToResetList(EnDX9DataStream* stream)
{
    std::unique_lock<std::recursive_mutex> listLock(m_kResetListLock, std::defer_lock);
    if (GetLockOwner() != ZrThread::GetCurrentThreadIndex())
        listLock.lock();
    std::lock_guard<std::mutex> entries(m_kResetListEntriesLock);
    if (m_kResetListPlaces.count(stream))
        return;
    m_kResetListPlaces.emplace(stream, m_kResetList.insert(m_kResetList.end(), stream));
}

void EnDX9Renderer::RemoveFromResetList(EnDX9DataStream* stream)
{
    std::unique_lock<std::recursive_mutex> listLock(m_kResetListLock, std::defer_lock);
    if (GetLockOwner() != ZrThread::GetCurrentThreadIndex())
        listLock.lock();
    std::lock_guard<std::mutex> entries(m_kResetListEntriesLock);
    const auto place = m_kResetListPlaces.find(stream);
    if (place == m_kResetListPlaces.end())
        return;
    m_kResetList.erase(place->second);
    m_kResetListPlaces.erase(place);
}

u32 EnDX9Renderer::GetResetListSize()
{
    std::lock_guard<std::mutex> entries(m_kResetListEntriesLock);
    return u32(m_kResetList.size());
}
