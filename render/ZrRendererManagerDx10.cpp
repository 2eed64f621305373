// ZrRendererManagerDx10: registration for renderer kind 2, the creation arguments of the Direct3D 10 renderer with
// their corrections, creation, the window's swap chain made again, resizing, and the operations not there yet.
#include "render/ZrRendererManagerDx10.h"

#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/d3d10/EnD3D10SystemDesc.h"
#include "engine/material/shader/EnShaderFactory.h"
#include "platform/d3d10/ZrD3D10Hooks.h"
#include "platform/d3d9/ZrD3D9.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstdlib>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRendererManagerDx10, "ZrRendererManagerDx10", ZrRendererManager, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrRendererManagerDx10, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

namespace
{
struct Dx10ManagerRegistration
{
    Dx10ManagerRegistration()
    {
        ZrRendererManager::RegisterFactory(ZrRendererConfig::RENDERER_TYPE_DX10, &ZrRendererManagerDx10::Make);
    }
} s_kDx10ManagerRegistration;

// The text begins with the name; an empty name matches nothing.
bool BeginsWith(const WCHAR* text, const ZrString16& name)
{
    if (name.IsEmpty() || !text)
        return false;
    for (u32 i = 0; i < name.m_uLength; ++i)
        if (text[i] != name.m_pText[i])
            return false;
    return true;
}

u32 ModeBits(const DXGI_MODE_DESC& mode)
{
    const i32 bits = EnD3D10SystemDesc::GetBitsPerPixel(mode.Format);
    return bits < 0 ? 0 : u32(bits);
}

bool ChooseDx10Mode(ZrRendererConfigWin32& config, ZrDx10CreationParameters& p)
{
    const EnD3D10OutputDesc* output = p.pkOutputDesc;
    f32 aspect = 0.0f;
    const bool desktop = config.m_uWidth == ZrRendererConfig::DESKTOP_SIZE ||
                         config.m_uHeight == ZrRendererConfig::DESKTOP_SIZE;
    if (desktop) {
        if (!output) {
            ZR_LOG_ERROR("Cannot find a default display mode because the display desc is not available\n");
            return false;
        }
        const RECT& r = output->GetDesc().DesktopCoordinates;
        config.m_uWidth = u32(r.right - r.left);
        config.m_uHeight = u32(r.bottom - r.top);
        aspect = f32(config.m_uWidth) / f32(config.m_uHeight);
    }
    const DXGI_MODE_DESC* chosen = nullptr;
    u32 chosenDistance = 0;
    for (u32 i = 0; output && i < output->GetDisplayModeCount(); ++i) {
        const DXGI_MODE_DESC& mode = *output->GetDisplayMode(i);
        const bool qualifies = desktop ? f32(mode.Width) / f32(mode.Height) == aspect
                                       : mode.Width == config.m_uWidth && mode.Height == config.m_uHeight &&
                                             ModeBits(mode) == config.m_uFrameBufferBpp;
        if (!qualifies)
            continue;
        const u32 distance = u32(std::llabs(i64(mode.RefreshRate.Numerator) -
                                            i64(config.m_uRefreshRate) * i64(mode.RefreshRate.Denominator)));
        if (!chosen || (distance < chosenDistance && mode.Width > chosen->Width && chosen->Width <= config.m_uWidth)) {
            chosen = &mode;
            chosenDistance = distance;
        }
    }
    if (!chosen) {
        ZR_LOG_ERROR("Cannot find a compatible %ux%u - %u bpp display mode\n", config.m_uWidth, config.m_uHeight,
                     config.m_uFrameBufferBpp);
        return false;
    }
    const u32 denominator = chosen->RefreshRate.Denominator ? chosen->RefreshRate.Denominator : 1;
    config.m_uRefreshRate = chosen->RefreshRate.Numerator / denominator;
    p.m_kSwapChainDesc.BufferDesc.RefreshRate = chosen->RefreshRate;
    return true;
}
} // namespace

ZrRendererManager* ZrRendererManagerDx10::Make()
{
    return new ZrRendererManagerDx10();
}

ZrRendererManagerDx10* ZrRendererManagerDx10::Get()
{
    ZrRendererManager* manager = ZrRendererManager::Get();
    return manager && ZrRttiClass::IsKindOf(manager->GetRtti(), GetStaticRtti())
               ? static_cast<ZrRendererManagerDx10*>(manager)
               : nullptr;
}

EnD3D10Renderer* ZrRendererManagerDx10::GetD3D10Renderer() const
{
    return m_pkRenderer && m_pkRenderer->GetRendererID() == EnRenderer::RENDERER_ID_D3D10
               ? static_cast<EnD3D10Renderer*>(m_pkRenderer)
               : nullptr;
}

bool ZrRendererManagerDx10::PrepareDx10CreationParameters(ZrDx10CreationParameters& p, ZrRendererConfigWin32& config)
{
    // 1. Adapter.
    EnD3D10SystemDesc::GetSystemDesc(p.spSystemDesc);
    EnD3D10SystemDesc* system = p.spSystemDesc;
    if (system && !system->IsEnumerated())
        system->Enumerate();
    if (!system || !system->IsEnumerated()) {
        ZR_LOG_ERROR("Cannot retrieve the system description from EnD3D10Renderer\n");
        return false;
    }
    if (system->GetAdapterCount() == 0) {
        ZR_LOG_ERROR("Cannot find a valid graphical adapter\n");
        return false;
    }
    u32 adapterIndex = 0;
    p.pkAdapterDesc = nullptr;
    for (u32 i = system->GetAdapterCount(); i-- > 0 && !p.pkAdapterDesc;)
        if (BeginsWith(system->GetAdapter(i)->GetDescription(), config.m_strAdapterName)) {
            p.pkAdapterDesc = system->GetAdapter(i);
            adapterIndex = i;
        }
    if (!p.pkAdapterDesc) {
        p.pkAdapterDesc = system->GetAdapter(0);
        const ZrString16 first(p.pkAdapterDesc->GetDescription());
        ZR_LOG_WARNING("Cannot find adapter \"%s\". Switching to adapter \"%s\"\n",
                       ZrToUtf8(config.m_strAdapterName).CStr(), ZrToUtf8(first).CStr());
        config.m_strAdapterName = first;
    }
    if (p.pkAdapterDesc->IsPerfHUD()) {
        ZR_LOG_ERROR("NVPerfHUD is not supported in shipping builds\n");
        return false;
    }
    // 2. Device.
    p.pkDeviceDesc = p.pkAdapterDesc->GetHardwareDeviceDesc();
    if (!p.pkDeviceDesc) {
        ZR_LOG_ERROR("Cannot find a valid graphical device\n");
        return false;
    }
    p.m_eDriverType = D3D10_DRIVER_TYPE_HARDWARE;
    // 3. Output: the adapter's name setting names the display as well.
    const u32 outputs = p.pkAdapterDesc->GetOutputCount();
    if (outputs == 0) {
        ZR_LOG_ERROR("Cannot find a valid display\n");
        return false;
    }
    u32 outputIndex = 0;
    p.pkOutputDesc = nullptr;
    for (u32 i = outputs; i-- > 0 && !p.pkOutputDesc;)
        if (BeginsWith(p.pkAdapterDesc->GetOutput(i)->GetDesc().DeviceName, config.m_strAdapterName)) {
            p.pkOutputDesc = p.pkAdapterDesc->GetOutput(i);
            outputIndex = i;
        }
    if (!p.pkOutputDesc) {
        p.pkOutputDesc = p.pkAdapterDesc->GetOutput(0);
        const ZrString16 name(p.pkOutputDesc->GetDesc().DeviceName);
        ZR_LOG_WARNING("Cannot find display \"%s\". Switching to display \"%s\"\n",
                       ZrToUtf8(config.m_strAdapterName).CStr(), ZrToUtf8(name).CStr());
        config.m_strAdapterName = name;
    }
    // 4. Display mode, full screen only.
    if (config.m_bFullscreen && !ChooseDx10Mode(config, p))
        return false;
    // 5. Back-buffer format, in every mode.
    u32 format = 0;
    for (u32 i = 0; i < p.pkOutputDesc->GetDisplayModeCount() && !format; ++i)
        if (ModeBits(*p.pkOutputDesc->GetDisplayMode(i)) == config.m_uFrameBufferBpp)
            format = p.pkOutputDesc->GetDisplayMode(i)->Format;
    if (!format) {
        ZR_LOG_ERROR("Cannot find a compatible %u bpp frame buffer format\n", config.m_uFrameBufferBpp);
        return false;
    }
    // 6. Depth and stencil.
    if (config.m_uDepthBufferBpp != 24 || config.m_uStencilBufferBpp != 8) {
        ZR_LOG_WARNING("Unsupported depth stencil format. Currently only a D24S8 format is supported\n");
        config.m_uDepthBufferBpp = 24;
        config.m_uStencilBufferBpp = 8;
    }
    p.m_eDepthStencilFormat = DXGI_FORMAT_D24_UNORM_S8_UINT;
    // 7. Multisampling.
    u32 samples = config.m_uMultiSamplesCount ? config.m_uMultiSamplesCount : 1;
    u32 levels = 0;
    if (p.pkDeviceDesc->GetMultisampleQualityLevels(samples, levels)) {
        if (config.m_uMultiSamplesQualityHint > levels - 1)
            config.m_uMultiSamplesQualityHint = levels - 1;
    } else {
        ZR_LOG_WARNING("The requested multisampling mode is not supported. Multisampling will be disabled\n");
        samples = 1;
        config.m_uMultiSamplesQualityHint = 0;
    }
    // 8. Window and swap chain.
    if (!config.m_hWindow) {
        ZR_LOG_ERROR("Cannot find a window attached to this application\n");
        return false;
    }
    p.m_uDeviceFlags |= D3D10_CREATE_DEVICE_SINGLETHREADED;
    p.m_uAdapter = adapterIndex;
    p.m_uOutput = outputIndex;
    p.m_bCreateDefaultSwapChain = true;
    p.m_bAssociateWindow = true;
    p.m_uWindowAssociationFlags = 0;
    DXGI_SWAP_CHAIN_DESC& d = p.m_kSwapChainDesc;
    d.BufferDesc.Width = config.m_uWidth;
    d.BufferDesc.Height = config.m_uHeight;
    d.BufferDesc.Format = DXGI_FORMAT(format);
    d.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE;
    d.BufferDesc.Scaling = DXGI_MODE_SCALING(0);
    d.SampleDesc = {samples, samples > 1 ? config.m_uMultiSamplesQualityHint : 0};
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT | DXGI_USAGE_BACK_BUFFER;
    d.BufferCount = 1;
    d.OutputWindow = config.m_hWindow;
    d.Windowed = config.m_bFullscreen ? 0 : 1;
    d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    d.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
    return true;
}

EnRenderer* ZrRendererManagerDx10::CreateRenderer(ZrRendererConfigWin32* config)
{
    if (!config)
        return nullptr;
    // The device follows the choice the application made for the display (OpenGL in a window, else recording).
    ZrD3D10SetDeviceKind(ZrD3D9GetDeviceKind() == ZR_D3D9_DEVICE_GL ? ZR_D3D10_DEVICE_GL : ZR_D3D10_DEVICE_RECORDING);
    ZrDx10CreationParameters parameters;
    if (!PrepareDx10CreationParameters(parameters, *config))
        return nullptr;
    EnPointer<EnD3D10Renderer> renderer;
    if (!EnD3D10Renderer::Create(parameters, renderer)) {
        ZR_LOG_ERROR("Cannot create the renderer\n");
        return nullptr;
    }
    renderer->SetPresentInterval(config->m_bVertSync ? 1 : 0);
    return renderer.Detach();
}

bool ZrRendererManagerDx10::RecreateRenderer(ZrRendererConfigWin32* config)
{
    EnD3D10Renderer* renderer = GetD3D10Renderer();
    ZrDx10CreationParameters parameters;
    if (!config || !PrepareDx10CreationParameters(parameters, *config))
        return false;
    if (!config->m_hWindow) {
        ZR_LOG_ERROR("Cannot find a window attached to this application\n");
        return false;
    }
    if (renderer) {
        // The old group stays alive until the clicks that drew into it are moved to the new one.
        EnPointer<EnRenderTargetGroup> previous(renderer->GetSwapChainRenderTargetGroup(config->m_hWindow));
        renderer->DestroySwapChainRenderTargetGroup(config->m_hWindow);
        if (renderer->CreateSwapChainRenderTargetGroup(parameters.m_kSwapChainDesc, parameters.m_uOutput, true,
                                                       parameters.m_eDepthStencilFormat)) {
            renderer->SetPresentInterval(config->m_bVertSync ? 1 : 0);
            EnRenderTargetGroup* group = renderer->GetDefaultRenderTargetGroup();
            if (previous && m_pkTargetGroup == previous.Get() && group) {
                EnAddRef(group);
                EnDropRef(m_pkTargetGroup);
                m_pkTargetGroup = group;
                RetargetRenderSteps(previous, group);
            }
            return true;
        }
    }
    ZR_LOG_ERROR("Cannot recreate the renderer\n");
    return false;
}

bool ZrRendererManagerDx10::ResetDevice(u32 width, u32 height)
{
    EnD3D10Renderer* renderer = GetD3D10Renderer();
    if (!renderer || !renderer->ResizeSwapChainBuffers(width, height, nullptr)) {
        ZR_LOG_ERROR("Cannot recreate the renderer at %ux%u\n", width, height);
        return false;
    }
    return true;
}

void ZrRendererManagerDx10::ReleaseShaders()
{
    if (EnShaderFactory* factory = EnShaderFactory::GetInstance()) {
        factory->RemoveAllShaders();
        factory->RemoveAllLibraries();
    }
}

En2DBuffer* ZrRendererManagerDx10::CreateRenderTarget(u32, u32, u32, u32)
{
    ZR_LOG_ERROR("ZrRendererManagerDx10::CreateRenderTarget not implemented yet\n");
    return nullptr;
}

bool ZrRendererManagerDx10::SaveSurface(En2DBuffer*, const ZrPath&, u32)
{
    ZR_LOG_ERROR("ZrRendererManagerDx10::SaveSurface not implemented yet\n");
    return false;
}

bool ZrRendererManagerDx10::ApplyGamma()
{
    ZR_LOG_ERROR("ZrRendererManagerDx10::ApplyGamma not implemented yet\n");
    return false;
}

bool ZrRendererManagerDx10::SaveBackBuffer(const ZrPath& path, u32 format)
{
    EnD3D10Renderer* renderer = GetD3D10Renderer();
    return renderer && SaveSurface(renderer->GetDefaultBackBuffer(), path, format);
}

bool ZrRendererManagerDx10::SaveSuperSampledTarget(const ZrPath& path, u32 format)
{
    return m_pkTargetGroup && SaveSurface(m_pkTargetGroup->GetBuffer(0), path, format);
}
