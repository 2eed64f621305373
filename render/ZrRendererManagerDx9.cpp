// ZrRendererManagerDx9: registration for renderer kind 1, creation and recreation of the Direct3D 9 renderer with the
// creation arguments and their corrections, render targets and surfaces, shader libraries, the adapter and mode
// queries, brightness, and the material set-up.
#include "render/ZrRendererManagerDx9.h"

#include "render/ZrGammaCorrectionClick.h"
#include "render/config/ZrGpuProgramCache.h"

#include "app/ZrApplication.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX92DBufferData.h"
#include "engine/dx9/EnD3DXEffectShaderLib.h"
#include "engine/dx9/EnDX9Formats.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "engine/dx9/EnDX9SystemDesc.h"
#include "engine/main/EnShaderLibraryBase.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnSingleShaderMaterial.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "io/ZrFileSystem.h"
#include "platform/d3d9/ZrD3DX.h"
#include "render/config/ZrVideoSystem.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrEngineUtils.h"
#include "scene/ZrSceneClassIndex.h"

#include <algorithm>
#include <cmath>
#include <string>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRendererManagerDx9, "ZrRendererManagerDx9", ZrRendererManager, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrRendererManagerDx9, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
ZR_SETTING_FLOAT(s_fMinBrightnessOffset, "ZR_RENDERER_MANAGER_MIN_BRIGHTNESS_OFFSET", ZrSettings::CATEGORY_TUNABLE,
                 -1.0f);
ZR_SETTING_FLOAT(s_fMaxBrightnessOffset, "ZR_RENDERER_MANAGER_MAX_BRIGHTNESS_OFFSET", ZrSettings::CATEGORY_TUNABLE,
                 1.0f);

constexpr f32 RATIO_EPSILON = 1.1920929e-7f;
constexpr const char* GAMMA_MATERIAL = "Gamma";
// Later loads add to the same library, as the effect library's loader does.
EnPointer<EnShaderLibraryBase> s_spEffectLibrary;

std::u16string Widen(const char* text)
{
    std::u16string out;
    for (const char* p = text; *p; ++p)
        out.push_back(char16_t(u8(*p)));
    return out;
}

std::u16string ToStd(const ZrStringBase16& text) { return std::u16string(text.m_pText ? text.m_pText : u"", text.m_uLength); }

// Both texts of the adapter occur in the name; an empty name matches nothing.
bool NameMatches(const std::u16string& name, const EnDX9AdapterDesc& adapter)
{
    const D3DADAPTER_IDENTIFIER9& id = adapter.GetIdentifier();
    return !name.empty() && name.find(Widen(id.Description)) != std::u16string::npos &&
           name.find(Widen(id.DeviceName)) != std::u16string::npos;
}

const EnDX9AdapterDesc* CurrentAdapter(const EnDX9SystemDesc* system)
{
    EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer();
    return renderer && system ? system->GetAdapter(renderer->GetAdapter()) : nullptr;
}

// The manager of kind 1, and the receiver of the highlight materials, from static initialisation on.
struct ManagerRegistration
{
    ManagerRegistration()
    {
        ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX9, &ZrRendererManagerDx9::Make);
        ZrEngineUtils::SetMaterialSetup(&ZrRendererManagerDx9::SetupMaterial);
    }
} s_kManagerRegistration;
} // namespace

ZrRendererManager* ZrRendererManagerDx9::Make()
{
    return new ZrRendererManagerDx9();
}

ZrRendererManagerDx9* ZrRendererManagerDx9::Get()
{
    ZrRendererManager* manager = ZrRendererManager::Get();
    return manager && ZrRttiClass::IsKindOf(manager->GetRtti(), GetStaticRtti())
               ? static_cast<ZrRendererManagerDx9*>(manager)
               : nullptr;
}

void ZrRendererManagerDx9::SetupMaterial(EnFragmentMaterial* material)
{
    ZrRendererManagerDx9* manager = Get();
    if (!manager || !material)
        return;
    // The game's program caches, once their folder is set; without a device there are no shader profiles, so none
    // is made and the engine's caches stay. The material is kept either way.
    if (!ZrGpuProgramCache::GetUserFolder().empty())
        ZrGpuProgramCache::CreateMaterialCaches(material);
    manager->m_kSetupMaterials.emplace_back(material);
}

ZrRendererManagerDx9::~ZrRendererManagerDx9()
{
    ZrGpuProgramCache::UnregisterDeviceResetCallback(m_pkRenderer);
    m_spGammaClick = nullptr;
    s_spEffectLibrary = nullptr;
    // The libraries this manager loaded, and the shaders made from them, belong to its renderer's device, whoever made
    // the factory: kept, a later renderer would take its shaders from them.
    if (EnShaderFactory* factory = EnShaderFactory::GetInstance()) {
        factory->RemoveAllShaders();
        factory->RemoveAllLibraries();
    }
    if (m_spShaderFactory && EnShaderFactory::GetInstance() == m_spShaderFactory)
        EnShaderFactory::SetInstance(nullptr);
    m_spShaderFactory = nullptr;
}

EnDX9Renderer* ZrRendererManagerDx9::GetDX9Renderer() const
{
    return m_pkRenderer && m_pkRenderer->GetRendererID() == EnDX9Renderer::RENDERER_ID
               ? dynamic_cast<EnDX9Renderer*>(m_pkRenderer)
               : nullptr;
}

//-----------------------------------------------------------------------------
// creation and recreation
//-----------------------------------------------------------------------------

namespace
{
EnDX9Renderer::CreationParameters EngineParameters(const ZrDx9CreationParameters& p, const ZrRendererConfigWin32& c)
{
    EnDX9Renderer::CreationParameters e;
    e.m_uWidth = c.m_uWidth;
    e.m_uHeight = c.m_uHeight;
    e.m_uFlags = p.uiUseFlags;
    e.m_pkDeviceWindow = p.hWindow;
    e.m_pkFocusWindow = p.hWindow;
    e.m_uAdapter = p.pkAdapterDesc ? p.pkAdapterDesc->GetOrdinal() : 0;
    e.m_uDeviceKind = p.eDeviceType;
    e.m_eFrameBufferFormat = p.eFrameBufferFormat;
    e.m_eDepthStencilFormat = D3DFORMAT(p.eDepthStencilFormat);
    e.m_uPresentInterval = p.uiPresentationInterval;
    e.m_uSwapEffect = p.eSwapEffect;
    e.m_uMultisample = p.uiFrameBufferMode;
    e.m_uBackBufferCount = 1;
    e.m_uRefreshRate = p.uiRefreshRate;
    return e;
}
} // namespace

EnRenderer* ZrRendererManagerDx9::CreateRenderer(ZrRendererConfigWin32* config)
{
    if (ZrSettings::GetBoolUnsafe("ZR_RENDERER_MANAGER_DX9_DISABLE_DX9EX") && !EnDX9Renderer::SetD3D9ExDisabled(true))
        ZR_LOG_WARNING("ZrRendererManagerDx9::CreateRenderer - Cannot force DX9\n");
    if (ZrSettings::GetBoolUnsafe("ZR_RENDERER_MANAGER_DX9_LARGE_ADDRESS_AWARE"))
        EnDX9Renderer::SetLargeAddressAware(true);
    if (!config)
        return nullptr;
    ZrDx9CreationParameters parameters;
    if (!PrepareCreationParameters(parameters, *config))
        return nullptr;
    EnDX9Renderer* renderer = EnDX9Renderer::Create(EngineParameters(parameters, *config));
    if (!renderer) {
        ZR_LOG_ERROR("Cannot create the renderer\n");
        return nullptr;
    }
    if (!ZrD3D9LoadCompilerModule()) {
        ZR_LOG_ERROR("Cannot load D3DCOMPILER_DLL_W\n");
        const ZrString16 text = ZrSettings::GetString16Unsafe("ZR_ENGINE_RENDERER_MANAGER_NO_D3DCOMPILER_FOUND");
        if (!text.IsEmpty())
            ZrReportApplicationMessage(text.CStr());
        renderer->DeleteThis();
        return nullptr;
    }
    ZrGpuProgramCache::RegisterDeviceResetCallback(renderer);
    return renderer;
}

bool ZrRendererManagerDx9::RecreateRenderer(ZrRendererConfigWin32* config)
{
    EnDX9Renderer* renderer = GetDX9Renderer();
    if (!config)
        return false;
    ZrDx9CreationParameters parameters;
    if (!PrepareCreationParameters(parameters, *config) || !renderer)
        return false;
    switch (renderer->Recreate(EngineParameters(parameters, *config))) {
    case EnDX9Renderer::RECREATESTATUS_OK:
        return true;
    case EnDX9Renderer::RECREATESTATUS_RESTORED:
        ZR_LOG_ERROR("Cannot recreate the renderer at %ux%u\n", config->m_uWidth, config->m_uHeight);
        return false;
    case EnDX9Renderer::RECREATESTATUS_FAILED:
        ZR_LOG_ERROR("Cannot recreate the renderer at %ux%u. Cannot restore the previous state! ***\n",
                     config->m_uWidth, config->m_uHeight);
        return false;
    default:
        return false;
    }
}

bool ZrRendererManagerDx9::ResetDevice(u32 width, u32 height)
{
    ZrRendererConfigWin32* config = m_kConfig.Get();
    if (!config || !m_pkRenderer)
        return false;
    const u32 oldWidth = config->m_uWidth, oldHeight = config->m_uHeight;
    config->SetScreenWidth(i32(width));
    config->SetScreenHeight(i32(height));
    const bool recreated = RecreateRenderer(config);
    if (!recreated) {
        config->m_uWidth = oldWidth;
        config->m_uHeight = oldHeight;
    }
    return recreated;
}

void ZrRendererManagerDx9::MeasureVideoMemory()
{
    ZrVideoSystem::MeasureVideoMemory();
}

//-----------------------------------------------------------------------------
// targets and surfaces
//-----------------------------------------------------------------------------

En2DBuffer* ZrRendererManagerDx9::CreateRenderTarget(u32 width, u32 height, u32 format, u32 multisample)
{
    EnDX9Renderer* renderer = GetDX9Renderer();
    IDirect3DDevice9* device = renderer ? renderer->GetD3DDevice() : nullptr;
    // The multisample code: the sample count in the high byte, the quality in the low one; 256 is one sample.
    const u32 samples = (multisample >> 8) & 0xFF;
    const D3DMULTISAMPLE_TYPE type = samples > 1 ? D3DMULTISAMPLE_TYPE(samples) : D3DMULTISAMPLE_NONE;
    const DWORD quality = samples > 1 ? (multisample & 0xFF) : 0;
    IDirect3DSurface9* surface = nullptr;
    if (!device ||
        FAILED(device->CreateRenderTarget(width, height,
                                          EnDX9Renderer::GetD3DFormat(EnDX9Renderer::FrameBufferFormat(format)), type,
                                          quality, 0, &surface, nullptr)) ||
        !surface) {
        ZR_LOG_ERROR("ZrRendererManagerDx9::CreateRenderTarget error: IDirect3DDevice9::CreateRenderTarget failed\n");
        return nullptr;
    }
    En2DBuffer* buffer = nullptr;
    EnDX9Direct3DBufferData* data = EnDX9Direct3DBufferData::Create(surface, buffer);
    surface->Release();
    if (!data || !buffer) {
        ZR_LOG_ERROR("ZrRendererManagerDx9::CreateRenderTarget error: EnDX9Direct3DBufferData::Create failed\n");
        return nullptr;
    }
    return buffer;
}

bool ZrRendererManagerDx9::SaveSurface(En2DBuffer* surface, const ZrPath& path, u32 kind)
{
    D3DXIMAGE_FILEFORMAT format;
    if (kind == SCREENSHOT_PNG) {
        format = D3DXIFF_PNG;
    } else if (kind == SCREENSHOT_JPEG) {
        format = D3DXIFF_JPG;
    } else {
        ZR_LOG_ERROR("ZrRendererManagerDx9::SaveSurface error - unsupported image format\n");
        return false;
    }
    EnDX92DBufferData* data = EnDX92DBufferData::Of(surface);
    const ZrString8 narrow = ZrToUtf8(path);
    if (!data || !data->GetSurface() ||
        FAILED(D3DXSaveSurfaceToFileA(narrow.CStr(), format, data->GetSurface(), nullptr, nullptr))) {
        ZR_LOG_ERROR("ZrRendererManagerDx9::SaveOffscreenScreenshot error - D3DXSaveSurfaceToFile failed\n");
        return false;
    }
    return true;
}

void ZrRendererManagerDx9::CopySuperSampledTarget(EnRenderTargetGroup* source)
{
    EnDX9Renderer* renderer = GetDX9Renderer();
    if (renderer && source)
        renderer->Copy(source->GetBuffer(0), renderer->GetDefaultBackBuffer(), nullptr, nullptr, 2);
}

bool ZrRendererManagerDx9::SaveBackBuffer(const ZrPath& path, u32 format)
{
    EnDX9Renderer* renderer = GetDX9Renderer();
    return renderer && SaveSurface(renderer->GetDefaultBackBuffer(), path, format);
}

bool ZrRendererManagerDx9::SaveSuperSampledTarget(const ZrPath& path, u32 format)
{
    return m_pkTargetGroup && SaveSurface(m_pkTargetGroup->GetBuffer(0), path, format);
}

//-----------------------------------------------------------------------------
// shader libraries
//-----------------------------------------------------------------------------

bool ZrRendererManagerDx9::CreateShaderLibrary(const char* file, EnRenderer* renderer, u32 directoryCount,
                                               const char* const* directories, bool recurse,
                                               EnShaderLibraryBase*& library)
{
    // The effect library loads the folders' ".fx", ".fxo" and ".fxl" files; another renderer kind gets none.
    library = nullptr;
    if (!CreateD3DXEffectShaderLib(file, renderer, directoryCount, directories, recurse, library))
        return false;
    s_spEffectLibrary = library;
    return true;
}

EnShaderLibraryBase* ZrRendererManagerDx9::GetEffectLibrary()
{
    return s_spEffectLibrary;
}

bool ZrRendererManagerDx9::LoadShaderLibraries(const ZrPath& path)
{
    if (path.IsEmpty() || !ZrFileSystem::DirectoryExists(path))
        return true;
    if (!EnShaderFactory::GetInstance()) {
        m_spShaderFactory = new EnShaderFactory();
        EnShaderFactory::SetInstance(m_spShaderFactory);
    }
    EnShaderFactory::SetClassCreateCallback(&CreateShaderLibrary);
    const ZrString8 folder = ZrToUtf8(path);
    const char* directories[1] = {folder.CStr()};
    if (!EnShaderFactory::LoadAndRegisterShaderLibrary(nullptr, 1, directories, true)) {
        ZR_LOG_ERROR("Error loading FX shaders from %s\n", folder.CStr());
        return false;
    }
    return true;
}

void ZrRendererManagerDx9::ReleaseShaders()
{
    if (EnShaderFactory* factory = EnShaderFactory::GetInstance()) {
        factory->RemoveAllShaders();
        factory->RemoveAllLibraries();
    }
    s_spEffectLibrary = nullptr;
    // The post-processing manager drops its effect clicks here once it runs on this renderer.
    GenerateGammaClick();
}

//-----------------------------------------------------------------------------
// the default frame and brightness
//-----------------------------------------------------------------------------

void ZrRendererManagerDx9::CreateDefaultFrame()
{
    ZrRendererManager::CreateDefaultFrame();
    GenerateGammaClick();
}

void ZrRendererManagerDx9::GenerateGammaClick()
{
    ZrRenderPass* pass = GetRenderPass(PASS_COLOR_CORRECTION);
    if (!pass)
        return;
    if (m_spGammaClick) {
        pass->RemoveClick(m_spGammaClick);
        m_spGammaClick = nullptr;
    }
    // The material stands on the effect library's "Gamma" shader: without it there is nothing to draw with.
    EnShaderFactory* factory = EnShaderFactory::GetInstance();
    EnShader* shader = factory ? factory->RetrieveShader(GAMMA_MATERIAL, u32(-1), false) : nullptr;
    EnMaterial* material = shader ? EnSingleShaderMaterial::CreateFromShader(shader, true) : nullptr;
    if (!material) {
        // Effect files that are loaded but not yet compiled into techniques are no fault of the data.
        if (!s_spEffectLibrary)
            ZR_LOG_ERROR("ZrRendererManagerDx9::GenerateGammaClick - could not create gamma correction material\n");
        return;
    }
    ZrGammaCorrectionClick* click = new ZrGammaCorrectionClick("Windowed gamma correction click", material, 1.0f,
                                                               1.0f);
    m_spGammaClick = click;
    click->SetActive(false);
    pass->AddClick(click);
}

bool ZrRendererManagerDx9::ApplyGamma()
{
    const f32 offset = GetBrightnessOffset(m_fBrightness);
    if (!m_kConfig || !m_kConfig->m_bFullscreen) {
        if (m_spGammaClick) {
            m_spGammaClick->SetActive(true);
            static_cast<ZrGammaCorrectionClick*>(m_spGammaClick.Get())->m_fGamma = offset;
        }
        return true;
    }
    EnDX9Renderer* renderer = GetDX9Renderer();
    if (!renderer || !renderer->GetD3DDevice()) {
        ZR_LOG_ERROR("ZrRendererManagerDx9::ApplyGamma - renderer is not DX9\n");
        return false;
    }
    D3DGAMMARAMP ramp;
    BuildGammaRamp(offset, ramp);
    if (m_spGammaClick)
        m_spGammaClick->SetActive(false);
    renderer->GetD3DDevice()->SetGammaRamp(0, 0, &ramp);
    return true;
}

//-----------------------------------------------------------------------------
// creation arguments
//-----------------------------------------------------------------------------

D3DFORMAT ZrRendererManagerDx9::GetDisplayFormat(u32 frameBufferFormat)
{
    if (frameBufferFormat >= 1 && frameBufferFormat <= 11)
        return D3DFORMAT(19 + frameBufferFormat);
    if (frameBufferFormat >= 12 && frameBufferFormat <= 17)
        return D3DFORMAT(99 + frameBufferFormat);
    return D3DFMT_UNKNOWN;
}

bool ZrRendererManagerDx9::PrepareCreationParameters(ZrDx9CreationParameters& p, ZrRendererConfigWin32& config)
{
    // 1. Adapter.
    ZrVideoSystem::ApplyNvidiaProfile();
    if (EnDX9Renderer::CreateDirect3D() != 0) {
        ZR_LOG_ERROR("Unable to initialize the DirectX 9 renderer\n");
        return false;
    }
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    if (!system) {
        ZR_LOG_ERROR("Cannot retrieve the system description from EnDX9Renderer\n");
        return false;
    }
    if (system->GetAdapterCount() == 0 || !system->GetAdapter(0)) {
        ZR_LOG_ERROR("Cannot find a valid graphical adapter\n");
        return false;
    }
    const std::u16string name = ToStd(config.m_strAdapterName);
    p.pkAdapterDesc = nullptr;
    for (u32 i = 0; i < system->GetAdapterCount() && !p.pkAdapterDesc; ++i)
        if (const EnDX9AdapterDesc* adapter = system->GetAdapter(i); adapter && NameMatches(name, *adapter))
            p.pkAdapterDesc = adapter;
    if (!p.pkAdapterDesc) {
        p.pkAdapterDesc = system->GetAdapter(0);
        const D3DADAPTER_IDENTIFIER9& id = p.pkAdapterDesc->GetIdentifier();
        const std::u16string text = Widen(id.Description) + u" " + Widen(id.DeviceName);
        config.m_strAdapterName = ZrString16(text.c_str());
    }
    if (ToStd(config.m_strAdapterName).find(u"PerfHUD") != std::u16string::npos) {
        ZR_LOG_ERROR("NVPerfHUD is not supported in shipping builds\n");
        return false;
    }
    // 2. Device.
    p.eDeviceType = 0;
    p.pkDeviceDesc = p.pkAdapterDesc->GetDevice(D3DDEVTYPE_HAL);
    if (!p.pkDeviceDesc || !p.pkDeviceDesc->IsValid() || p.pkDeviceDesc->m_kDisplayFormats.empty()) {
        ZR_LOG_ERROR("Cannot find a valid graphical device\n");
        return false;
    }
    // 3. Display mode and formats.
    if (!ChooseDisplayMode(config, p))
        return false;
    // 4. Multisampling: a count the format cannot do is switched off, not refused.
    if (config.m_uMultiSamplesCount > 16)
        config.m_uMultiSamplesCount = 16;
    const bool windowed = !config.m_bFullscreen;
    const D3DFORMAT depth = D3DFORMAT(p.eDepthStencilFormatForChecks);
    const u32 count = config.m_uMultiSamplesCount;
    const u32 levels = p.pkFormatInfo->GetQualityLevels(count, windowed, p.eDisplayFormat, depth);
    // A quality level is below the count of levels the device reports.
    if (config.m_uMultiSamplesQualityHint >= levels)
        config.m_uMultiSamplesQualityHint = levels ? levels - 1 : 0;
    if (count > 0 && !p.pkFormatInfo->IsMultisampleSupported(windowed, count, p.eDisplayFormat, depth)) {
        ZR_LOG_WARNING("The requested multisampling mode is not supported. Multisampling will be disabled\n");
        config.m_uMultiSamplesCount = 0;
    }
    // 5. Flags.
    p.hWindow = config.m_hWindow;
    p.uiUseFlags = (config.m_bFullscreen ? ZrDx9CreationParameters::USE_FULLSCREEN : 0) |
                   (config.m_uStencilBufferBpp != 0 ? ZrDx9CreationParameters::USE_STENCIL : 0) |
                   (config.m_uFrameBufferBpp == 16 ? ZrDx9CreationParameters::USE_16BIT : 0);
    p.uiPresentationInterval = config.m_bVertSync ? 1 : 0;
    p.eSwapEffect = config.m_uMultiSamplesCount == 0 ? 1 : 0;
    const u32 samples = config.m_uMultiSamplesCount;
    p.uiFrameBufferMode = samples == 0   ? 0
                          : samples == 1 ? (config.m_uMultiSamplesQualityHint | 0x80000000u)
                                         : (((samples - 1) << 16) | config.m_uMultiSamplesQualityHint);
    return true;
}

bool ZrRendererManagerDx9::ChooseDisplayMode(ZrRendererConfigWin32& config, ZrDx9CreationParameters& p)
{
    const EnDX9AdapterDesc* adapter = p.pkAdapterDesc;
    if (!adapter || adapter->GetModeCount() == 0) {
        ZR_LOG_ERROR("Cannot find a default display mode because the adapter is not initialized or does not have any "
                     "display mode\n");
        return false;
    }
    D3DDISPLAYMODE desktop{};
    IDirect3D9* direct3d = EnDX9Renderer::GetDirect3D();
    if (!direct3d || FAILED(direct3d->GetAdapterDisplayMode(adapter->GetOrdinal(), &desktop)))
        desktop = D3DDISPLAYMODE{};
    if (!config.m_bFullscreen && !p.pkDeviceDesc->CanRenderWindowed()) {
        ZR_LOG_WARNING("The selected device cannot run windowed. Switching to fullscreen\n");
        config.m_bFullscreen = true;
    }
    if (desktop.Width == 0 || desktop.Height == 0) {
        config.SetScreenWidth(ZrRendererConfig::DEFAULT_SIZE);
        config.SetScreenHeight(ZrRendererConfig::DEFAULT_SIZE);
        config.SetAspectRatio(-1.0f);
        config.m_bFullscreen = false;
    }
    const bool windowed = !config.m_bFullscreen;
    p.eFrameBufferFormat = p.pkDeviceDesc->FindFrameBufferFormat(windowed, config.m_uFrameBufferBpp);
    if (p.eFrameBufferFormat == 0) {
        ZR_LOG_ERROR("Cannot find a compatible %u bpp frame buffer format\n", config.m_uFrameBufferBpp);
        return false;
    }
    p.eDisplayFormat = GetDisplayFormat(p.eFrameBufferFormat);
    const i32 bits = EnDX9GetBitsPerPixel(p.eDisplayFormat);
    config.m_uFrameBufferBpp = bits > 0 ? u32(bits) : config.m_uFrameBufferBpp;
    const u32 desktopSize = ZrRendererConfig::DESKTOP_SIZE;
    if (config.m_bFullscreen && config.m_uWidth != desktopSize && config.m_uHeight != desktopSize) {
        u32 rate = config.m_uRefreshRate;
        if (!adapter->FindMode(p.eDisplayFormat, config.m_uWidth, config.m_uHeight, rate)) {
            ZR_LOG_ERROR("Cannot initialize the requested display mode $ %ux%u@%uHz - %u bpp\n", config.m_uWidth,
                         config.m_uHeight, config.m_uRefreshRate, config.m_uFrameBufferBpp);
            return false;
        }
        config.m_uRefreshRate = rate;
    } else if (config.m_bFullscreen) {
        config.m_uWidth = desktop.Width;
        config.m_uHeight = desktop.Height;
        config.m_fAspectRatio = f32(desktop.Width) / f32(desktop.Height);
        const EnDX9ModeDesc* chosen = nullptr;
        for (u32 i = 0; i < adapter->GetModeCount(); ++i) {
            const EnDX9ModeDesc* mode = adapter->GetMode(i);
            if (!mode || mode->m_uHeight == 0)
                continue;
            const f32 r = f32(mode->m_uWidth) / f32(mode->m_uHeight);
            if (!(r - 1.25f > -RATIO_EPSILON && r - 1.8888888f < RATIO_EPSILON) || mode->m_eFormat != p.eDisplayFormat ||
                std::fabs(r - config.m_fAspectRatio) >= RATIO_EPSILON)
                continue;
            if (!chosen || (mode->m_uWidth > chosen->m_uWidth && mode->m_uWidth <= config.m_uWidth))
                chosen = mode;
        }
        if (!chosen) {
            ZR_LOG_ERROR("Unable to find a suitable display mode.\n");
            return false;
        }
        config.m_uWidth = chosen->m_uWidth;
        config.m_uHeight = chosen->m_uHeight;
        config.m_uRefreshRate = chosen->GetClosestRefreshRate(config.m_uRefreshRate);
        config.Save();
    } else if (config.m_uWidth > desktop.Width || config.m_uHeight > desktop.Height) {
        config.SetScreenWidth(ZrRendererConfig::DEFAULT_SIZE);
        config.SetScreenHeight(ZrRendererConfig::DEFAULT_SIZE);
        config.SetAspectRatio(-1.0f);
        config.m_uRefreshRate = 0;
    }
    p.uiRefreshRate = config.m_uRefreshRate;
    const D3DFORMAT depth = p.pkDeviceDesc->FindDepthStencilFormat(p.eDisplayFormat, p.eDisplayFormat,
                                                                   config.m_uDepthBufferBpp, config.m_uStencilBufferBpp);
    if (depth == D3DFMT_UNKNOWN) {
        ZR_LOG_ERROR("Cannot find a compatible D%uS%u depth stencil format\n", config.m_uDepthBufferBpp,
                     config.m_uStencilBufferBpp);
        return false;
    }
    p.eDepthStencilFormat = u32(depth);
    p.eDepthStencilFormatForChecks = u32(depth);
    p.pkFormatInfo = p.pkDeviceDesc->FindDisplayFormat(p.eDisplayFormat);
    if (!p.pkFormatInfo) {
        ZR_LOG_ERROR("Cannot retrieve a display format info descriptor\n");
        return false;
    }
    EnDX9GetDepthStencilBits(depth, config.m_uDepthBufferBpp, config.m_uStencilBufferBpp);
    return true;
}

//-----------------------------------------------------------------------------
// adapter and display-mode queries
//-----------------------------------------------------------------------------

u32 ZrRendererManagerDx9::GetSystemAdapterCount()
{
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    return system ? system->GetAdapterCount() : 0;
}

u32 ZrRendererManagerDx9::GetDisplayModeCount(u32 adapter)
{
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    const EnDX9AdapterDesc* desc =
        system && adapter < system->GetAdapterCount() ? system->GetAdapter(adapter) : CurrentAdapter(system);
    return desc ? desc->GetModeCount() : 0;
}

bool ZrRendererManagerDx9::GetDisplayMode(u32 adapter, u32 mode, ZrDx9DisplayMode& out)
{
    out = ZrDx9DisplayMode();
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    const EnDX9AdapterDesc* desc =
        system && adapter < system->GetAdapterCount() ? system->GetAdapter(adapter) : CurrentAdapter(system);
    const EnDX9ModeDesc* m = desc ? desc->GetMode(mode) : nullptr;
    if (!m)
        return false;
    out.m_uWidth = m->m_uWidth;
    out.m_uHeight = m->m_uHeight;
    out.m_uBitsPerPixel = m->m_uBitsPerPixel;
    // Usable: the renderer's device lists the mode's format.
    if (EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer())
        if (const EnDX9AdapterDesc* own = system->GetAdapter(renderer->GetAdapter()))
            if (const EnDX9DeviceDesc* device = own->GetDevice(renderer->GetDeviceType()))
                if (const EnDX9DisplayFormatDesc* format = device->FindDisplayFormat(m->m_eFormat))
                    out.m_bUsable = format->m_bFullScreen;
    return true;
}

bool ZrRendererManagerDx9::IsWideScreenMode(const ZrDx9DisplayMode& mode)
{
    if (mode.m_uHeight == 0)
        return false;
    const f32 r = f32(mode.m_uWidth) / f32(mode.m_uHeight);
    return r >= 1.25f && r <= 1.8888888f;
}

u32 ZrRendererManagerDx9::GetCurrentAdapterIndex()
{
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    const EnDX9AdapterDesc* current = CurrentAdapter(system);
    for (u32 i = 0; current && i < system->GetAdapterCount(); ++i)
        if (system->GetAdapter(i) == current)
            return i;
    return 0;
}

u32 ZrRendererManagerDx9::FindSystemAdapter(const ZrString16& name)
{
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    const u32 count = system ? system->GetAdapterCount() : 0;
    const std::u16string text = ToStd(name);
    for (u32 i = 0; i < count; ++i)
        if (const EnDX9AdapterDesc* adapter = system->GetAdapter(i); adapter && NameMatches(text, *adapter))
            return i;
    return count;
}

bool ZrRendererManagerDx9::GetSystemAdapterNames(u32 adapter, ZrString16& description, ZrString16& deviceName)
{
    const EnDX9SystemDesc* system = EnDX9Renderer::GetSystemDesc();
    const EnDX9AdapterDesc* desc = system ? system->GetAdapter(adapter) : nullptr;
    if (!desc)
        return false;
    description = ZrString16(Widen(desc->GetIdentifier().Description).c_str());
    deviceName = ZrString16(Widen(desc->GetIdentifier().DeviceName).c_str());
    return true;
}

bool ZrRendererManagerDx9::GetAdapterNames(u32 adapter, ZrString16& adapterName, ZrString16& displayName)
{
    if (!ZrRendererManager::GetAdapterNames(adapter, adapterName, displayName))
        return false;
    ZrString16 description, device;
    if (GetSystemAdapterNames(0, description, device))
        adapterName = description;
    return true;
}

//-----------------------------------------------------------------------------
// brightness
//-----------------------------------------------------------------------------

f32 ZrRendererManagerDx9::GetBrightnessOffset(f32 brightness)
{
    return s_fMinBrightnessOffset + (s_fMaxBrightnessOffset - s_fMinBrightnessOffset) * brightness;
}

void ZrRendererManagerDx9::BuildGammaRamp(f32 offset, D3DGAMMARAMP& ramp)
{
    const i64 start = i64(offset * 65535.0f);
    for (u32 i = 0; i < 256; ++i) {
        const i64 value = std::clamp<i64>(start + 256 * i64(i), 0, 65535);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(value);
    }
}
