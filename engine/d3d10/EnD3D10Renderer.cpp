// EnD3D10Renderer: creation, the device and its format table, swap chains and their groups, present statuses,
// frames, target binding and clears, cameras, depth/stencil buffers and screenshots.
#include "engine/d3d10/EnD3D10Renderer.h"

#include "engine/d3d10/EnCubeMapDepthStencilBuffer.h"
#include "engine/d3d10/EnD3D10BufferData.h"
#include "engine/d3d10/EnD3D10DeviceState.h"
#include "engine/d3d10/EnD3D10DataStream.h"
#include "engine/d3d10/EnD3D10RenderStateManager.h"
#include "engine/d3d10/EnD3D10ResourceFactory.h"
#include "engine/d3d10/EnD3D10Error.h"
#include "engine/d3d10/EnD3D10Library.h"
#include "engine/d3d10/EnD3D10ShaderFactory.h"
#include "engine/d3d10/EnD3D10ShaderProgram.h"
#include "engine/material/EnFragmentMaterial.h"
#include "engine/material/EnMaterial.h"
#include "engine/d3d10/EnD3D10TextureData.h"
#include "engine/frame/EnPixelData.h"
#include "engine/frame/EnDynamicTexture.h"
#include "engine/frame/EnRenderedCubeMap.h"
#include "engine/frame/EnRenderedTexture.h"
#include "engine/frame/EnSourceCubeMap.h"
#include "engine/frame/EnSourceTexture.h"
#include "engine/main/EnPixelFormat.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace
{
using EnError = EnD3D10Error;

bool IsSingleSample(const DXGI_SAMPLE_DESC& samples) { return samples.Count == 1 && samples.Quality == 0; }

u32 SamplesOf(u16 word) { return std::max<u32>(1, word >> 8); }
} // namespace

EnD3D10Renderer::CreationParameters::CreationParameters()
{
    DXGI_SWAP_CHAIN_DESC& d = m_kSwapChainDesc;
    d.BufferDesc.Width = 640;
    d.BufferDesc.Height = 480;
    d.BufferDesc.RefreshRate = {60, 1};
    d.BufferDesc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.BufferDesc.ScanlineOrdering = DXGI_MODE_SCANLINE_ORDER_PROGRESSIVE;
    d.SampleDesc = {1, 0};
    d.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT | DXGI_USAGE_BACK_BUFFER;
    d.BufferCount = 1;
    d.OutputWindow = nullptr;
    d.Windowed = 0;
    d.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    d.Flags = DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH;
}

EnD3D10Renderer::EnD3D10Renderer()
{
    Identity(m_aafView);
    Identity(m_aafCameraToWorld);
    Identity(m_aafProjection);
    Identity(m_aafWorld);
    SetMaxAnisotropyValue(16);
}

EnD3D10Renderer::~EnD3D10Renderer()
{
    // The materials' shaders and program caches are this renderer's: a renderer made after it in the process
    // makes its own.
    EnMaterial::UnloadAllShaders();
    EnFragmentMaterial::ReleaseRendererProgramCaches();
    // Its programs hold device objects.
    ReleaseErrorShader();
    EnD3D10ShaderProgramFactory::RemoveAllPrograms();
    EnD3D10ShaderProgram::ReleaseAllShaderObjects();
    if (EnD3D10ShaderFactory* pkFactory = EnD3D10ShaderFactory::GetInstance())
        if (pkFactory->GetRenderer() == this)
            pkFactory->ForgetRenderer();
    m_kPresentList.clear();
    m_spCurrentGroup.Release();
    m_spDefaultGroup.Release();
    m_kSwapChains.clear();
    m_pDataStreamFactory.reset();
    m_pRenderStateManager.reset();
    m_pResourceFactory.reset();
    m_pDeviceState.reset();
    if (m_pDevice) {
        m_pDevice->Release();
    }
    m_pDevice = nullptr;
}

void EnD3D10Renderer::Identity(f32 matrix[4][4])
{
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            matrix[r][c] = r == c ? 1.0f : 0.0f;
}

EnD3D10Renderer* EnD3D10Renderer::GetRenderer()
{
    EnRenderer* renderer = EnRenderer::GetRenderer();
    return renderer && renderer->GetRendererID() == RENDERER_ID_D3D10 ? static_cast<EnD3D10Renderer*>(renderer)
                                                                      : nullptr;
}

bool EnD3D10Renderer::Create(const CreationParameters& parameters, EnPointer<EnD3D10Renderer>& out)
{
    out.Release();
    EnPointer<EnD3D10Renderer> renderer(new EnD3D10Renderer());
    if (!renderer->Initialize(parameters))
        return false;
    out = renderer;
    return true;
}

bool EnD3D10Renderer::Initialize(const CreationParameters& parameters)
{
    if (m_bInitialized) {
        EnError::ReportWarning("Attempting to initialize renderer that is already initialized.");
        return false;
    }
    if (!CreateDevice(parameters))
        return false;
    m_pDataStreamFactory = std::make_unique<EnD3D10DataStreamFactory>();
    m_pDeviceState = std::make_unique<EnD3D10DeviceState>(m_pDevice);
    m_pRenderStateManager = std::make_unique<EnD3D10RenderStateManager>(m_pDevice, m_pDeviceState.get());
    m_pResourceFactory = std::make_unique<EnD3D10ResourceFactory>(m_pDevice);
    m_pDataStreamFactory->SetResourceFactory(m_pResourceFactory.get());
    if (parameters.m_bCreateDefaultSwapChain) {
        IDXGISwapChain* chain = CreateSwapChain(parameters.m_kSwapChainDesc, parameters.m_uOutput);
        EnRenderTargetGroup* group = nullptr;
        if (!chain) {
            EnError::ReportWarning(
                "Initialization failed because default swap chain could not be created; destroying D3D10 Device.");
        } else {
            group = CreateRenderTargetGroupForSwapChain(chain, parameters.m_bDefaultSwapChainDepthStencil,
                                                        parameters.m_eDepthStencilFormat);
            chain->Release();
            if (!group)
                EnError::ReportWarning("Initialization failed because EnRenderTargetGroup for default swap chain "
                                       "could not be created; destroying D3D10 Device.");
        }
        if (!group) {
            m_pDataStreamFactory.reset();
            m_pRenderStateManager.reset();
            m_pResourceFactory.reset();
            m_pDeviceState.reset();
            m_pDevice->Release();
            m_pDevice = nullptr;
            m_iAdapter = -1;
            return false;
        }
        m_spDefaultGroup = group;
        m_kSwapChains.emplace_back(parameters.m_kSwapChainDesc.OutputWindow, EnPointer<EnRenderTargetGroup>(group));
    }
    m_bInitialized = true;
    if (EnD3D10ShaderFactory* pkFactory = EnD3D10ShaderFactory::GetInstance())
        pkFactory->SetRenderer(this);
    // As on Direct3D 9 from Shader Model 2: what has no material of its own draws with the standard material, and
    // materials made before the renderer get their program caches.
    if (auto* pkFragment = dynamic_cast<EnFragmentMaterial*>(GetInitialDefaultMaterial()))
        SetupDefaultProgramCache(pkFragment);
    SetDefaultMaterial(GetInitialDefaultMaterial());
    EnFragmentMaterial::CreateMissingProgramCaches(this);
    if (parameters.m_bAssociateWindow && m_spSystemDesc && m_spSystemDesc->GetFactory())
        m_spSystemDesc->GetFactory()->MakeWindowAssociation(parameters.m_kSwapChainDesc.OutputWindow,
                                                           parameters.m_uWindowAssociationFlags);
    m_bOccluded = false;
    m_bDeviceRemoved = false;
    return true;
}

bool EnD3D10Renderer::CreateDevice(const CreationParameters& parameters)
{
    m_kParameters = parameters;
    if (!IsSingleSample(parameters.m_kSwapChainDesc.SampleDesc) &&
        (m_kParameters.m_uDeviceFlags & D3D10_CREATE_DEVICE_SWITCH_TO_REF)) {
        EnError::ReportWarning("SwitchToRef device not compatible with multisampled resources; disabling request "
                               "for SwitchToRef device.");
        m_kParameters.m_uDeviceFlags &= ~D3D10_CREATE_DEVICE_SWITCH_TO_REF;
    }
    EnD3D10SystemDesc::GetSystemDesc(m_spSystemDesc);
    if (!m_spSystemDesc || (!m_spSystemDesc->IsEnumerated() && !m_spSystemDesc->Enumerate())) {
        EnError::ReportWarning("System enumeration failed; device cannot be created.");
        return false;
    }
    i32 adapterIndex = -1;
    IDXGIAdapter* adapter = nullptr;
    if (m_kParameters.m_uAdapter == ADAPTER_REFERENCE) {
        m_kParameters.m_eDriverType = D3D10_DRIVER_TYPE_REFERENCE;
    } else {
        if (m_kParameters.m_uAdapter >= m_spSystemDesc->GetAdapterCount())
            m_kParameters.m_uAdapter = 0;
        const EnD3D10AdapterDesc* desc = m_spSystemDesc->GetAdapter(m_kParameters.m_uAdapter);
        if (desc && !(m_kParameters.m_eDriverType == D3D10_DRIVER_TYPE_REFERENCE && !desc->IsPerfHUD())) {
            adapter = desc->GetAdapter();
            adapterIndex = i32(m_kParameters.m_uAdapter);
        }
    }
    ID3D10Device* device =
        EnD3D10Library::CreateDeviceForAdapter(adapter, m_kParameters.m_eDriverType, m_kParameters.m_uDeviceFlags);
    if (!device)
        return false;
    m_pDevice = device;
    m_iAdapter = adapterIndex;
    FillFormatSupport();
    return true;
}

void EnD3D10Renderer::FillFormatSupport()
{
    for (u32 format = 1; format < FORMAT_TABLE_SIZE; ++format) {
        m_auFormatSupport[format] = 0;
        if (format >= 85)
            continue;
        UINT bits = 0;
        const HRESULT hr = m_pDevice->CheckFormatSupport(DXGI_FORMAT(format), &bits);
        if (FAILED(hr))
            EnError::ReportWarning("ID3D10Device::CheckFormatSupport failed on format %s; error HRESULT = 0x%08X.",
                                   EnD3D10SystemDesc::GetFormatName(format, true), u32(hr));
        else
            m_auFormatSupport[format] = bits;
    }
}

//-----------------------------------------------------------------------------
// swap chains and their groups
//-----------------------------------------------------------------------------

IDXGISwapChain* EnD3D10Renderer::CreateSwapChain(const DXGI_SWAP_CHAIN_DESC& description, u32 output)
{
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call CreateSwapChain without a valid device.");
        return nullptr;
    }
    DXGI_SWAP_CHAIN_DESC copy = description;
    // A full-screen chain takes the output's closest mode; a windowed one keeps its window's size.
    if (!copy.Windowed && m_iAdapter >= 0 && m_spSystemDesc) {
        const EnD3D10AdapterDesc* adapter = m_spSystemDesc->GetAdapter(u32(m_iAdapter));
        const EnD3D10OutputDesc* out =
            adapter ? adapter->GetOutput(output < adapter->GetOutputCount() ? output : 0) : nullptr;
        if (out && out->GetOutput()) {
            DXGI_MODE_DESC closest = copy.BufferDesc;
            if (SUCCEEDED(out->GetOutput()->FindClosestMatchingMode(&copy.BufferDesc, &closest, m_pDevice)))
                copy.BufferDesc = closest;
        }
    }
    IDXGISwapChain* chain = nullptr;
    IDXGIFactory* factory = m_spSystemDesc ? m_spSystemDesc->GetFactory() : nullptr;
    const HRESULT hr = factory ? factory->CreateSwapChain(m_pDevice, &copy, &chain) : E_FAIL;
    if (FAILED(hr)) {
        if (chain)
            chain->Release();
        EnError::ReportError(EnError::CREATE_SWAP_CHAIN, "Error HRESULT = 0x%08X.", u32(hr));
        return nullptr;
    }
    if (!chain)
        EnError::ReportError(EnError::CREATE_SWAP_CHAIN, "No error message from D3D10, but swap chain is NULL.");
    return chain;
}

bool EnD3D10Renderer::CreateRenderTargetGroupFromSwapChain(IDXGISwapChain* chain, bool withDepthStencil,
                                                           u32 depthFormat, EnPointer<En2DBuffer>& color,
                                                           EnPointer<EnDepthStencilBuffer>& depth)
{
    color.Release();
    depth.Release();
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call CreateRenderTargetGroupFromSwapChain without a valid device.");
        return false;
    }
    if (!chain) {
        EnError::ReportWarning("Can't call CreateRenderTargetGroupFromSwapChain without a valid swap chain.");
        return false;
    }
    En2DBuffer* buffer = nullptr;
    if (!EnD3D10SwapChainBufferData::Create(chain, buffer))
        return false;
    color = buffer;
    if (!withDepthStencil)
        return true;
    const En2DBuffer::RendererData* data = buffer->GetRendererData();
    const u16 word = data ? data->GetMultiSample() : En2DBuffer::MULTISAMPLE_NONE;
    if (QueryFormatSupport(depthFormat) & D3D10_FORMAT_SUPPORT_DEPTH_STENCIL) {
        depth = EnDepthStencilBuffer::Create(buffer->GetWidth(), buffer->GetHeight(), this,
                                             EnD3D10SystemDesc::GetPixelFormat(depthFormat), word);
        return true;
    }
    depth = CreateCompatibleDepthStencilBuffer(buffer);
    if (!depth)
        EnError::ReportWarning("Compatible depth/stencil buffer could not be created; render target group will "
                               "have no depth/stencil buffer.");
    return true;
}

EnRenderTargetGroup* EnD3D10Renderer::CreateRenderTargetGroupForSwapChain(IDXGISwapChain* chain,
                                                                          bool withDepthStencil, u32 depthFormat)
{
    EnPointer<En2DBuffer> color;
    EnPointer<EnDepthStencilBuffer> depth;
    if (!CreateRenderTargetGroupFromSwapChain(chain, withDepthStencil, depthFormat, color, depth))
        return nullptr;
    return EnRenderTargetGroup::Create(color, this, depth);
}

bool EnD3D10Renderer::CreateSwapChainRenderTargetGroup(const DXGI_SWAP_CHAIN_DESC& description, u32 output,
                                                       bool withDepthStencil, u32 depthFormat)
{
    if (GetSwapChainRenderTargetGroup(description.OutputWindow))
        return false;
    IDXGISwapChain* chain = CreateSwapChain(description, output);
    if (!chain)
        return false;
    EnRenderTargetGroup* group = CreateRenderTargetGroupForSwapChain(chain, withDepthStencil, depthFormat);
    chain->Release();
    if (!group)
        return false;
    m_kSwapChains.emplace_back(description.OutputWindow, EnPointer<EnRenderTargetGroup>(group));
    // Re-creating the window's group would otherwise leave the renderer with no default group to draw into.
    if (!m_spDefaultGroup)
        m_spDefaultGroup = group;
    return true;
}

void EnD3D10Renderer::DestroySwapChainRenderTargetGroup(HWND window)
{
    if (!window)
        return;
    for (auto it = m_kSwapChains.begin(); it != m_kSwapChains.end(); ++it) {
        if (it->first != window)
            continue;
        EnPointer<EnRenderTargetGroup> group = it->second;
        if (group == m_spCurrentGroup)
            return;
        m_kSwapChains.erase(it);
        if (group == m_spDefaultGroup)
            m_spDefaultGroup = m_kSwapChains.empty() ? nullptr : m_kSwapChains.front().second.Get();
        return;
    }
}

EnRenderTargetGroup* EnD3D10Renderer::GetSwapChainRenderTargetGroup(HWND window) const
{
    for (const auto& entry : m_kSwapChains)
        if (entry.first == window)
            return entry.second;
    return nullptr;
}

bool EnD3D10Renderer::ResizeSwapChainBuffers(u32 width, u32 height, HWND window)
{
    EnRenderTargetGroup* group = window ? GetSwapChainRenderTargetGroup(window) : m_spDefaultGroup.Get();
    if (!group)
        return false;
    En2DBuffer* buffer = group->GetBuffer(0);
    auto* data = dynamic_cast<EnD3D10SwapChainBufferData*>(EnD3D102DBufferData::Of(buffer));
    if (!data)
        return false;
    EnDepthStencilBuffer* oldDepth = group->GetDepthStencilBuffer();
    const EnPixelFormat* depthFormat = oldDepth ? group->GetDepthStencilPixelFormat() : nullptr;
    EnPixelFormat kept;
    if (depthFormat)
        kept = *depthFormat;
    group->AttachDepthStencilBuffer(nullptr);
    // The device's bound views hold the chain's buffer, which DXGI resizes only when nothing references it.
    if (m_pDevice && !m_spCurrentGroup)
        m_pDevice->OMSetRenderTargets(0, nullptr, nullptr);
    const bool resized = data->ResizeBuffers(width, height);
    if (depthFormat) {
        EnPointer<EnDepthStencilBuffer> depth(EnDepthStencilBuffer::Create(
            buffer->GetWidth(), buffer->GetHeight(), this, &kept, data->GetMultiSample()));
        group->AttachDepthStencilBuffer(depth);
    }
    return resized;
}

//-----------------------------------------------------------------------------
// status and description
//-----------------------------------------------------------------------------

bool EnD3D10Renderer::HandleDeviceStatus(HRESULT status)
{
    if (status == DXGI_STATUS_OCCLUDED) {
        m_bOccluded = true;
        return true;
    }
    if (SUCCEEDED(status)) {
        m_bOccluded = false;
        return true;
    }
    if (status == DXGI_ERROR_DEVICE_REMOVED) {
        const HRESULT reason = m_pDevice ? m_pDevice->GetDeviceRemovedReason() : S_OK;
        if (reason == DXGI_ERROR_DEVICE_REMOVED)
            EnError::ReportWarning("ID3D10Device::GetDeviceRemovedReason reports the device has been removed. The "
                                   "D3D10 device must be shut down and recreated, though the original adapter may "
                                   "be missing.");
        else if (reason == DXGI_ERROR_DEVICE_HUNG)
            EnError::ReportWarning("ID3D10Device::GetDeviceRemovedReason reports the device has hung. The D3D10 "
                                   "device must be shut down and recreated. The application can continue as usual, "
                                   "but it is recommended that the graphics usage be scaled back.");
        else if (reason == DXGI_ERROR_DEVICE_RESET)
            EnError::ReportWarning("ID3D10Device::GetDeviceRemovedReason reports the device has crashed and been "
                                   "reset by another application. The D3D10 device must be shut down and recreated.");
    } else {
        EnError::ReportError(EnError::DISPLAY_SWAP_CHAIN, "Error HRESULT = 0x%08X.", u32(status));
    }
    m_bDeviceRemoved = true;
    return false;
}

const char* EnD3D10Renderer::GetDriverDescription()
{
    char name[DRIVER_DESCRIPTION_SIZE] = {};
    const EnD3D10AdapterDesc* adapter =
        m_iAdapter >= 0 && m_spSystemDesc ? m_spSystemDesc->GetAdapter(u32(m_iAdapter)) : nullptr;
    if (adapter) {
        // The description's UTF-16 text, each character outside ASCII shown as '?'.
        const WCHAR* text = adapter->GetDescription();
        for (u32 i = 0; i + 1 < sizeof(name) && i < 128 && text[i]; ++i)
            name[i] = text[i] < 0x80 ? char(text[i]) : '?';
    }
    const u32 type = m_kParameters.m_eDriverType;
    const char* kind = type == 0 ? "Hardware driver" : type == 1 ? "Software driver" : type == 2 ? "Null driver"
                                                                                                 : "Unknown driver";
    std::snprintf(m_acDriverDescription, sizeof(m_acDriverDescription), "%s (%s)", name, kind);
    return m_acDriverDescription;
}

void EnD3D10Renderer::SetBackgroundColor(const EnColor& color)
{
    m_kBackground = EnColorA(color.m_fR, color.m_fG, color.m_fB, 1.0f);
}

//-----------------------------------------------------------------------------
// frames and targets
//-----------------------------------------------------------------------------

bool EnD3D10Renderer::Do_BeginFrame()
{
    if (m_bDeviceRemoved)
        return false;
    if (m_bOccluded) {
        auto* data = m_spDefaultGroup ? EnD3D102DBufferData::Of(m_spDefaultGroup->GetBuffer(0)) : nullptr;
        if (!data)
            return false;
        HandleDeviceStatus(data->Present(0, true));
    }
    m_kPresentList.clear();
    CreatePendingTextures();
    return true;
}

bool EnD3D10Renderer::Do_DisplayFrame()
{
    while (!m_kPresentList.empty()) {
        EnPointer<En2DBuffer> buffer = m_kPresentList.front();
        m_kPresentList.erase(m_kPresentList.begin());
        EnD3D102DBufferData* data = EnD3D102DBufferData::Of(buffer);
        if (data && !HandleDeviceStatus(data->Present(m_uPresentInterval, false)))
            return false;
    }
    return true;
}

void EnD3D10Renderer::AddToPresentList(En2DBuffer* buffer)
{
    for (const auto& entry : m_kPresentList)
        if (entry.Get() == buffer)
            return;
    m_kPresentList.emplace_back(buffer);
}

bool EnD3D10Renderer::Do_BeginUsingRenderTargetGroup(EnRenderTargetGroup* group, u32 clearMode)
{
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call BeginUsingRenderTargetGroup without a valid device.");
        return false;
    }
    ID3D10RenderTargetView* views[EnRenderTargetGroup::MAX_BUFFERS] = {};
    for (u32 i = 0; i < EnRenderTargetGroup::MAX_BUFFERS; ++i)
        if (auto* data = dynamic_cast<EnD3D10RenderTargetBufferData*>(EnD3D102DBufferData::Of(group->GetBuffer(i))))
            views[i] = data->GetRenderTargetView();
    ID3D10DepthStencilView* depth = nullptr;
    if (auto* data = dynamic_cast<EnD3D10DepthStencilBufferData*>(
            EnD3D102DBufferData::Of(group->GetDepthStencilBuffer())))
        depth = data->GetDepthStencilView();
    m_pDevice->OMSetRenderTargets(EnRenderTargetGroup::MAX_BUFFERS, views, depth);
    m_spCurrentGroup = group;
    Do_ClearBuffer(nullptr, clearMode);
    return true;
}

bool EnD3D10Renderer::Do_EndUsingRenderTargetGroup()
{
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call EndUsingRenderTargetGroup without a valid device.");
        return false;
    }
    if (m_spCurrentGroup) {
        for (u32 i = 0; i < m_spCurrentGroup->GetBufferCount(); ++i) {
            En2DBuffer* buffer = m_spCurrentGroup->GetBuffer(i);
            if (dynamic_cast<EnD3D10SwapChainBufferData*>(EnD3D102DBufferData::Of(buffer)))
                AddToPresentList(buffer);
        }
    }
    m_spCurrentGroup.Release();
    return true;
}

void EnD3D10Renderer::Do_ClearBuffer(const EnRectF*, u32 clearMode)
{
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call ClearBuffer without a valid device.");
        return;
    }
    if (!m_spCurrentGroup)
        return;
    if (clearMode & CLEAR_BACKBUFFER) {
        const float color[4] = {m_kBackground.m_fR, m_kBackground.m_fG, m_kBackground.m_fB, m_kBackground.m_fA};
        for (u32 i = 0; i < EnRenderTargetGroup::MAX_BUFFERS; ++i)
            if (auto* data = dynamic_cast<EnD3D10RenderTargetBufferData*>(
                    EnD3D102DBufferData::Of(m_spCurrentGroup->GetBuffer(i))))
                if (data->GetRenderTargetView())
                    m_pDevice->ClearRenderTargetView(data->GetRenderTargetView(), color);
    }
    UINT flags = 0;
    if (clearMode & CLEAR_ZBUFFER)
        flags |= D3D10_CLEAR_DEPTH;
    if (clearMode & CLEAR_STENCIL)
        flags |= D3D10_CLEAR_STENCIL;
    if (!flags)
        return;
    if (auto* data = dynamic_cast<EnD3D10DepthStencilBufferData*>(
            EnD3D102DBufferData::Of(m_spCurrentGroup->GetDepthStencilBuffer())))
        if (data->GetDepthStencilView())
            m_pDevice->ClearDepthStencilView(data->GetDepthStencilView(), flags, m_fDepthClear,
                                             UINT8(m_uStencilClear & 0xFF));
}

//-----------------------------------------------------------------------------
// cameras
//-----------------------------------------------------------------------------

void EnD3D10Renderer::SetViewport(const EnRectF& r)
{
    const f32 w = m_spCurrentGroup ? f32(m_spCurrentGroup->GetWidth(0)) : 0.0f;
    const f32 h = m_spCurrentGroup ? f32(m_spCurrentGroup->GetHeight(0)) : 0.0f;
    D3D10_VIEWPORT viewport{};
    viewport.TopLeftX = i32(r.m_fLeft * w);
    viewport.TopLeftY = i32((1.0f - r.m_fTop) * h);
    viewport.Width = u32(w * (r.m_fRight - r.m_fLeft));
    viewport.Height = u32(h * (r.m_fTop - r.m_fBottom));
    viewport.MinDepth = 0.0f;
    viewport.MaxDepth = 1.0f;
    m_pDevice->RSSetViewports(1, &viewport);
    m_kViewport = r;
}

void EnD3D10Renderer::Do_SetCameraData(const EnPoint3& L, const EnPoint3& D, const EnPoint3& U, const EnPoint3& R,
                                       const EnFrustum& frustum, const EnRectF& viewport)
{
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call SetCameraData without a valid device.");
        return;
    }
    const f32 view[4][4] = {{R.m_fX, U.m_fX, D.m_fX, 0.0f},
                            {R.m_fY, U.m_fY, D.m_fY, 0.0f},
                            {R.m_fZ, U.m_fZ, D.m_fZ, 0.0f},
                            {-L.Dot(R), -L.Dot(U), -L.Dot(D), 1.0f}};
    const f32 toWorld[4][4] = {{R.m_fX, R.m_fY, R.m_fZ, 0.0f},
                               {U.m_fX, U.m_fY, U.m_fZ, 0.0f},
                               {D.m_fX, D.m_fY, D.m_fZ, 0.0f},
                               {L.m_fX, L.m_fY, L.m_fZ, 1.0f}};
    std::memcpy(m_aafView, view, sizeof(view));
    std::memcpy(m_aafCameraToWorld, toWorld, sizeof(toWorld));
    const f32 w = frustum.m_fRight - frustum.m_fLeft, h = frustum.m_fTop - frustum.m_fBottom;
    const f32 n = frustum.m_fNear, f = frustum.m_fFar;
    const f32 sx = m_bMirror ? -2.0f / w : 2.0f / w;
    const f32 ox = (m_bMirror ? 1.0f : -1.0f) * (frustum.m_fRight + frustum.m_fLeft) / w;
    const f32 oy = -(frustum.m_fTop + frustum.m_fBottom) / h;
    f32(&p)[4][4] = m_aafProjection;
    std::memset(p, 0, sizeof(p));
    p[0][0] = sx;
    p[1][1] = 2.0f / h;
    // The depth terms divided as the Direct3D 9 renderer divides them: a product with the reciprocal can be a unit
    // in the last place off, which flips the depth test between coplanar surfaces far away.
    if (frustum.m_bOrtho) {
        p[2][2] = 1.0f / (f - n);
        p[3][0] = ox;
        p[3][1] = oy;
        p[3][2] = -n / (f - n);
        p[3][3] = 1.0f;
    } else {
        p[2][0] = ox;
        p[2][1] = oy;
        p[2][2] = f / (f - n);
        p[2][3] = 1.0f;
        p[3][2] = -f * n / (f - n);
    }
    SetViewport(viewport);
    // The scene moved half a pixel of the viewport right and down, which puts its pixel centres where Direct3D 9
    // puts them (as the Direct3D 9 device does for its every draw): both renderers give one scene the same picture.
    // The screen-space camera and the 2D canvas keep this device's own centres.
    const f32 pixelsWide = f32(std::max(1u, u32(f32(m_spCurrentGroup ? m_spCurrentGroup->GetWidth(0) : 0) *
                                                (viewport.m_fRight - viewport.m_fLeft))));
    const f32 pixelsHigh = f32(std::max(1u, u32(f32(m_spCurrentGroup ? m_spCurrentGroup->GetHeight(0) : 0) *
                                                (viewport.m_fTop - viewport.m_fBottom))));
    for (u32 i = 0; i < 4; ++i) {
        p[i][0] += p[i][3] / pixelsWide;
        p[i][1] -= p[i][3] / pixelsHigh;
    }
    m_kFrustum = frustum;
}

void EnD3D10Renderer::Do_SetScreenSpaceCameraData(const EnRectF* viewport)
{
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call SetScreenSpaceCameraData without a valid device.");
        return;
    }
    const f32 view[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {-0.5f, 0.5f, 1, 1}};
    const f32 toWorld[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, -1, 1}};
    const f32 projection[4][4] = {
        {m_bMirror ? -2.0f : 2.0f, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 0.00010001f, 0}, {0, 0, -0.00010001f, 1}};
    std::memcpy(m_aafView, view, sizeof(view));
    std::memcpy(m_aafCameraToWorld, toWorld, sizeof(toWorld));
    std::memcpy(m_aafProjection, projection, sizeof(projection));
    SetViewport(viewport ? *viewport : EnRectF{});
    m_kFrustum = EnFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 10000.0f, true);
}

void EnD3D10Renderer::Do_GetCameraData(EnPoint3& location, EnPoint3& direction, EnPoint3& up, EnPoint3& right,
                                       EnFrustum& frustum, EnRectF& viewport)
{
    const auto row = [this](u32 r) {
        return EnPoint3(m_aafCameraToWorld[r][0], m_aafCameraToWorld[r][1], m_aafCameraToWorld[r][2]);
    };
    location = row(3);
    direction = row(2);
    up = row(1);
    right = row(0);
    frustum = m_kFrustum;
    viewport = m_kViewport;
}

bool EnD3D10Renderer::SetInvertedWinding(bool inverted)
{
    m_bMirror = inverted;
    if (m_pRenderStateManager)
        m_pRenderStateManager->SetHorizontalMirror(inverted);
    return true;
}

void EnD3D10Renderer::SetMaxFogValue(f32 value)
{
    m_fMaxFog = value <= 0.0f ? 0.00001f : value;
    m_fFogFactor = 1.0f / m_fMaxFog - 1.0f;
}

void EnD3D10Renderer::SetMaxAnisotropy(u16 value)
{
    SetMaxAnisotropyValue(value < 2 ? 1 : value > 15 ? 16 : value);
}

//-----------------------------------------------------------------------------
// groups and depth buffers
//-----------------------------------------------------------------------------

EnDepthStencilBuffer* EnD3D10Renderer::GetDefaultDepthStencilBuffer() const
{
    return m_spDefaultGroup ? m_spDefaultGroup->GetDepthStencilBuffer() : nullptr;
}

En2DBuffer* EnD3D10Renderer::GetDefaultBackBuffer() const
{
    return m_spDefaultGroup ? m_spDefaultGroup->GetBuffer(0) : nullptr;
}

bool EnD3D10Renderer::ValidateRenderTargetGroup(EnRenderTargetGroup* group)
{
    if (!group)
        return false;
    const EnD3D102DBufferData* reference = nullptr;
    D3D10_TEXTURE2D_DESC first{};
    std::vector<const ID3D10View*> seen;
    for (u32 i = 0; i < group->GetBufferCount(); ++i) {
        const EnD3D102DBufferData* data = EnD3D102DBufferData::Of(group->GetBuffer(i));
        if (!data || !data->GetTexture())
            continue;
        if (std::find(seen.begin(), seen.end(), data->GetView()) != seen.end())
            return false;
        seen.push_back(data->GetView());
        D3D10_TEXTURE2D_DESC desc{};
        data->GetTexture()->GetDesc(&desc);
        if (!reference) {
            reference = data;
            first = desc;
            continue;
        }
        // 2D textures only: the kinds agree when the cube flag, multisampling and size agree.
        if ((desc.MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE) != (first.MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE) ||
            (desc.SampleDesc.Count > 1) != (first.SampleDesc.Count > 1) || desc.Width != first.Width ||
            desc.Height != first.Height)
            return false;
    }
    if (!group->GetDepthStencilBuffer())
        return true;
    return IsDepthBufferCompatible(group->GetBuffer(0), group->GetDepthStencilBuffer());
}

bool EnD3D10Renderer::IsDepthBufferCompatible(En2DBuffer* buffer, EnDepthStencilBuffer* depthStencil)
{
    if (!buffer || !depthStencil)
        return true;
    const EnD3D102DBufferData* color = EnD3D102DBufferData::Of(buffer);
    const EnD3D102DBufferData* depth = EnD3D102DBufferData::Of(depthStencil);
    if (!color || !color->GetView() || !color->GetTexture() || !depth || !depth->GetView() || !depth->GetTexture())
        return false;
    D3D10_TEXTURE2D_DESC c{}, d{};
    color->GetTexture()->GetDesc(&c);
    depth->GetTexture()->GetDesc(&d);
    if ((c.MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE) != (d.MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE))
        return false;
    return c.Width == d.Width && c.Height == d.Height;
}

const EnPixelFormat* EnD3D10Renderer::FindClosestPixelFormat(const EnTexture::FormatPreferences& preferences) const
{
    u32 layout = preferences.m_ePixelLayout == 6 ? 2 : preferences.m_ePixelLayout;
    const u32 alpha = preferences.m_eAlphaFmt == 3 ? 0 : preferences.m_eAlphaFmt;
    u32 format = 0;
    switch (layout) {
    case 0:
    case 3:
    case 5: format = alpha <= 1 ? DXGI_FORMAT_BC1_UNORM : DXGI_FORMAT_BC2_UNORM; break;
    case 1:
    case 2: format = alpha == 1 ? DXGI_FORMAT_R10G10B10A2_UNORM : DXGI_FORMAT_R8G8B8A8_UNORM; break;
    case 4: format = DXGI_FORMAT_R8G8B8A8_SNORM; break;
    case 7: format = DXGI_FORMAT_R8_UNORM; break;
    case 8: format = DXGI_FORMAT_R16_UNORM; break;
    // One and two 32-bit channels are float, as Direct3D 9 takes R32F and G32R32F first: a shadow map (one 32-bit
    // channel) holds the float depth its writer outputs and is sampled; an integer target holds neither.
    case 9: format = DXGI_FORMAT_R32_FLOAT; break;
    case 10: format = DXGI_FORMAT_R16G16_UNORM; break;
    case 11: format = DXGI_FORMAT_R32G32_FLOAT; break;
    case 12: format = DXGI_FORMAT_R32_FLOAT; break;
    case 13: format = DXGI_FORMAT_R32G32_FLOAT; break;
    case 14: format = DXGI_FORMAT_R32G32B32A32_FLOAT; break;
    default: return nullptr;
    }
    return EnD3D10SystemDesc::GetPixelFormat(format);
}

const EnPixelFormat* EnD3D10Renderer::FindClosestDepthStencilFormat(const EnPixelFormat*, u32 depthBits,
                                                                    u32 stencilBits) const
{
    constexpr u32 A = DXGI_FORMAT_D32_FLOAT_S8X24_UINT, B = DXGI_FORMAT_D32_FLOAT, C = DXGI_FORMAT_D24_UNORM_S8_UINT,
                  D = DXGI_FORMAT_D16_UNORM;
    u32 order[4];
    const auto set = [&order](u32 a, u32 b, u32 c, u32 d) {
        order[0] = a;
        order[1] = b;
        order[2] = c;
        order[3] = d;
    };
    if (stencilBits > 0)
        depthBits <= 24 ? set(C, A, D, B) : set(A, C, B, D);
    else if (depthBits <= 16)
        set(D, C, B, A);
    else if (depthBits <= 24)
        set(C, B, A, D);
    else
        set(B, A, C, D);
    for (u32 format : order)
        if (QueryFormatSupport(format) & D3D10_FORMAT_SUPPORT_DEPTH_STENCIL)
            return EnD3D10SystemDesc::GetPixelFormat(format);
    return nullptr;
}

EnDepthStencilBuffer* EnD3D10Renderer::CreateCompatibleDepthStencilBuffer(En2DBuffer* buffer)
{
    // A cube map's face draws only against a cube depth texture.
    const EnD3D102DBufferData* data = EnD3D102DBufferData::Of(buffer);
    D3D10_TEXTURE2D_DESC desc{};
    if (data && data->GetTexture())
        data->GetTexture()->GetDesc(&desc);
    if (!(desc.MiscFlags & D3D10_RESOURCE_MISC_TEXTURECUBE))
        return EnRenderer::CreateCompatibleDepthStencilBuffer(buffer);
    const EnPixelFormat* format = FindClosestDepthStencilFormat(data->GetPixelFormat());
    return EnCubeMapDepthStencilBuffer::Create(buffer->GetWidth(), buffer->GetHeight(), this, format,
                                               data->GetMultiSample());
}

bool EnD3D10Renderer::CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                                     u16 multiSample)
{
    return CreateDepthStencilRendererData(buffer, format, multiSample, false);
}

bool EnD3D10Renderer::CreateDepthStencilRendererData(EnDepthStencilBuffer* buffer, const EnPixelFormat* format,
                                                     u16 multiSample, bool cube)
{
    if (!m_pDevice) {
        EnError::ReportWarning("Can't call CreateDepthStencilRendererData without a valid device.");
        return false;
    }
    if (!buffer)
        return false;
    const u32 dxgi = format ? EnD3D10SystemDesc::GetDXGIFormat(*format) : DXGI_FORMAT_D24_UNORM_S8_UINT;
    const u32 samples = SamplesOf(multiSample), quality = multiSample & 0xFF;
    const bool multisampled = samples != 1 || quality != 0;
    D3D10_TEXTURE2D_DESC desc{buffer->GetWidth(), buffer->GetHeight(), 1, cube ? 6u : 1u, DXGI_FORMAT(dxgi),
                              {samples, quality}, D3D10_USAGE_DEFAULT, D3D10_BIND_DEPTH_STENCIL, 0,
                              cube ? UINT(D3D10_RESOURCE_MISC_TEXTURECUBE) : 0u};
    D3D10_DEPTH_STENCIL_VIEW_DESC view{};
    view.Format = DXGI_FORMAT(dxgi);
    if (cube) {
        view.ViewDimension = multisampled ? D3D10_DSV_DIMENSION_TEXTURE2DMSARRAY : D3D10_DSV_DIMENSION_TEXTURE2DARRAY;
        view.Texture2DArray = {0, 0, 1};
    } else {
        view.ViewDimension = multisampled ? D3D10_DSV_DIMENSION_TEXTURE2DMS : D3D10_DSV_DIMENSION_TEXTURE2D;
        view.Texture2D = {0};
    }
    ID3D10Texture2D* texture = nullptr;
    if (FAILED(m_pDevice->CreateTexture2D(&desc, nullptr, &texture)) || !texture) {
        EnError::ReportWarning("CreateDepthStencilRendererData failed because depth/stencil texture could not be "
                               "created.");
        return false;
    }
    En2DBuffer* target = buffer;
    EnD3D10DepthStencilBufferData* data = EnD3D10DepthStencilBufferData::Create(texture, target, &view);
    texture->Release();
    if (!data) {
        EnError::ReportWarning("CreateDepthStencilRendererData failed because EnD3D10DepthStencilBufferData could "
                               "not be created; destroying depth/stencil texture.");
        return false;
    }
    return true;
}

//-----------------------------------------------------------------------------
// screenshots and copies
//-----------------------------------------------------------------------------

EnPixelData* EnD3D10Renderer::TakeScreenShot(const EnRectU* area, const EnRenderTargetGroup* group)
{
    if (!group)
        group = m_spDefaultGroup;
    const EnD3D102DBufferData* data = group ? EnD3D102DBufferData::Of(group->GetBuffer(0)) : nullptr;
    if (!m_pDevice || !data || !data->GetTexture() || !data->GetPixelFormat())
        return nullptr;
    D3D10_TEXTURE2D_DESC desc{};
    data->GetTexture()->GetDesc(&desc);
    u32 left = 0, right = desc.Width, top = 0, bottom = desc.Height;
    if (area) {
        left = std::min(area->m_uLeft, area->m_uRight);
        right = std::max(area->m_uLeft, area->m_uRight);
        top = std::min(area->m_uTop, area->m_uBottom);
        bottom = std::max(area->m_uTop, area->m_uBottom);
        if (left >= desc.Width || top >= desc.Height)
            return nullptr;
        right = std::min(right, desc.Width);
        bottom = std::min(bottom, desc.Height);
    }
    const u32 width = right - left, height = bottom - top;
    if (!width || !height)
        return nullptr;
    EnPixelData* pixels = new EnPixelData(width, height, *data->GetPixelFormat(), 1, 1);
    if (!ReadTexture(data->GetTexture(), left, top, width, height, pixels->GetPixels(),
                     width * pixels->GetBytesPerPixel())) {
        delete pixels;
        return nullptr;
    }
    return pixels;
}

bool EnD3D10Renderer::ReadTexture(ID3D10Texture2D* texture, u32 left, u32 top, u32 width, u32 height, u8* out,
                                  u32 rowBytes, u32 slice)
{
    D3D10_TEXTURE2D_DESC desc{};
    texture->GetDesc(&desc);
    ID3D10Texture2D* source = texture;
    ID3D10Texture2D* resolved = nullptr;
    if (!IsSingleSample(desc.SampleDesc)) {
        D3D10_TEXTURE2D_DESC single = desc;
        single.SampleDesc = {1, 0};
        single.BindFlags = 0;
        if (FAILED(m_pDevice->CreateTexture2D(&single, nullptr, &resolved)) || !resolved)
            return false;
        m_pDevice->ResolveSubresource(resolved, slice, source, slice, desc.Format);
        source = resolved;
    }
    D3D10_TEXTURE2D_DESC stagingDesc{width, height, 1, desc.ArraySize, desc.Format, {1, 0}, D3D10_USAGE_STAGING, 0,
                                     D3D10_CPU_ACCESS_READ, 0};
    ID3D10Texture2D* staging = nullptr;
    bool read = false;
    if (SUCCEEDED(m_pDevice->CreateTexture2D(&stagingDesc, nullptr, &staging)) && staging) {
        if (width != desc.Width || height != desc.Height) {
            const D3D10_BOX box{left, top, 0, left + width, top + height, 1};
            m_pDevice->CopySubresourceRegion(staging, slice, 0, 0, 0, source, slice, &box);
        } else {
            m_pDevice->CopyResource(staging, source);
        }
        D3D10_MAPPED_TEXTURE2D mapped{};
        if (slice < desc.ArraySize && SUCCEEDED(staging->Map(slice, D3D10_MAP_READ, 0, &mapped))) {
            for (u32 y = 0; y < height; ++y)
                std::memcpy(out + size_t(y) * rowBytes, static_cast<const u8*>(mapped.pData) + size_t(y) * mapped.RowPitch,
                            rowBytes);
            staging->Unmap(slice);
            read = true;
        }
        staging->Release();
    }
    if (resolved)
        resolved->Release();
    return read;
}

bool EnD3D10Renderer::ReadRenderTexture(En2DBuffer* texture, std::vector<u8>& out)
{
    const EnD3D102DBufferData* data = EnD3D102DBufferData::Of(texture);
    if (!m_pDevice || !data || !data->GetTexture() || !data->GetPixelFormat())
        return false;
    D3D10_TEXTURE2D_DESC desc{};
    data->GetTexture()->GetDesc(&desc);
    const u32 bytes = data->GetPixelFormat()->m_uBitsPerPixel / 8u;
    // The bakes read 32-bit colour targets only.
    if (bytes != 4)
        return false;
    // A cube face's view names its slice of the cube texture.
    u32 slice = 0;
    if (const auto* target = dynamic_cast<const EnD3D10RenderTargetBufferData*>(data)) {
        D3D10_RENDER_TARGET_VIEW_DESC view{};
        target->GetRenderTargetView()->GetDesc(&view);
        if (view.ViewDimension == D3D10_RTV_DIMENSION_TEXTURE2DARRAY)
            slice = view.Texture2DArray.FirstArraySlice;
    }
    out.resize(size_t(desc.Width) * desc.Height * bytes);
    return ReadTexture(data->GetTexture(), 0, 0, desc.Width, desc.Height, out.data(), desc.Width * bytes, slice);
}

bool EnD3D10Renderer::FastCopy(const En2DBuffer* src, En2DBuffer* dest, const EnRectU* srcRect, u32 destX, u32 destY)
{
    const EnD3D102DBufferData* from = EnD3D102DBufferData::Of(src);
    EnD3D102DBufferData* to = EnD3D102DBufferData::Of(dest);
    if (!m_pDevice || !from || !to || !from->GetPixelFormat() || !to->GetPixelFormat())
        return false;
    if (EnD3D10SystemDesc::GetDXGIFormat(*from->GetPixelFormat()) !=
        EnD3D10SystemDesc::GetDXGIFormat(*to->GetPixelFormat()))
        return false;
    if (!from->GetTexture() || !to->GetTexture())
        return false;
    if (srcRect) {
        const D3D10_BOX box{srcRect->m_uLeft, srcRect->m_uTop, 0, srcRect->m_uRight, srcRect->m_uBottom, 1};
        m_pDevice->CopySubresourceRegion(to->GetTexture(), 0, destX, destY, 0, from->GetTexture(), 0, &box);
    } else {
        m_pDevice->CopyResource(to->GetTexture(), from->GetTexture());
    }
    if (dynamic_cast<EnD3D10SwapChainBufferData*>(to))
        AddToPresentList(dest);
    return true;
}

bool EnD3D10Renderer::Copy(const En2DBuffer*, En2DBuffer*, const EnRectU*, const EnRectU*, u32)
{
    // The filtered copy waits for the device interface's filtered texture load.
    EnError::ReportWarning("EnD3D10Renderer::Copy is not available yet.");
    return false;
}

//-----------------------------------------------------------------------------
// resources that wait for the renderer's texture data and shaders
//-----------------------------------------------------------------------------

bool EnD3D10Renderer::PrecacheTexture(EnTexture* texture)
{
    if (auto* source = EnDynamicCast<EnSourceTexture>(texture))
        return CreateSourceTextureData(source);
    return texture && texture->GetRendererData() != nullptr;
}

bool EnD3D10Renderer::SetMipmapSkipLevel(u16 skip)
{
    m_uMipmapSkip = skip;
    return true;
}

bool EnD3D10Renderer::PurgeTexture(EnTexture*) { return true; }
bool EnD3D10Renderer::PurgeAllTextures(bool) { return true; }
bool EnD3D10Renderer::CreateSourceTextureRendererData(EnSourceTexture* texture)
{
    return CreateSourceTextureData(texture);
}

bool EnD3D10Renderer::CreateSourceTextureData(EnSourceTexture* texture)
{
    if (!texture || !m_pDevice)
        return false;
    if (texture->GetRendererData())
        return true;
    if (!texture->HasPixelData())
        texture->LoadPixelDataFromFile();
    EnPixelData* pixels = texture->GetPixelData();
    if (!pixels)
        return false;
    if (std::this_thread::get_id() != m_kCreatingThread) {
        std::lock_guard<std::mutex> guard(m_kPendingLock);
        m_kPendingTextures.emplace_back(texture, pixels);
        return true;
    }
    return EnD3D10SourceTextureData::Create(texture, *pixels, m_pDevice, m_uMipmapSkip) != nullptr;
}

const D3D10_SHADER_MACRO* EnD3D10Renderer::GetShaderMacros(const char* fileType, const D3D10_SHADER_MACRO* macros)
{
    const EnShaderMacroSettings* typed = fileType ? GetShaderMacroSettings(fileType, false) : nullptr;
    if (GetGlobalShaderMacroSettings()->GetMacroCount() == 0 && (!typed || typed->GetMacroCount() == 0))
        return macros;
    EnShaderMacroSettings overrides;
    for (const D3D10_SHADER_MACRO* macro = macros; macro && macro->Name && macro->Definition; ++macro)
        if (macro->Name[0])
            overrides.AddMacro(EnFixedString(macro->Name), EnFixedString(macro->Definition));
    m_kMergedMacros.RemoveAllMacros();
    MergeShaderMacros(fileType, &overrides, &m_kMergedMacros);
    // Room for the macros and the terminating pair, with a fifth to spare when it grows.
    const size_t needed = size_t(m_kMergedMacros.GetMacroCount()) + 1;
    if (m_kMacroArray.size() < needed)
        m_kMacroArray.assign(size_t(f32(needed) * 1.2f), D3D10_SHADER_MACRO{nullptr, nullptr});
    size_t at = 0;
    EnFixedString name, value;
    for (auto pos = m_kMergedMacros.GetFirstPos(); pos;) {
        m_kMergedMacros.GetNext(pos, name, value);
        m_kMacroArray[at++] = {name.GetString(), value.GetString()};
    }
    m_kMacroArray[at] = {nullptr, nullptr};
    return m_kMacroArray.data();
}

u32 EnD3D10Renderer::GetPendingTextureCount() const
{
    std::lock_guard<std::mutex> guard(m_kPendingLock);
    return u32(m_kPendingTextures.size());
}

void EnD3D10Renderer::CreatePendingTextures()
{
    std::vector<std::pair<EnPointer<EnSourceTexture>, EnPointer<EnPixelData>>> pending;
    {
        std::lock_guard<std::mutex> guard(m_kPendingLock);
        pending.swap(m_kPendingTextures);
    }
    for (auto& entry : pending)
        if (!entry.first->GetRendererData())
            EnD3D10SourceTextureData::Create(entry.first, *entry.second, m_pDevice, m_uMipmapSkip);
}
bool EnD3D10Renderer::CreateRenderedTextureRendererData(EnRenderedTexture* texture, u32 multiSample)
{
    if (!texture)
        return false;
    if (texture->GetRendererData())
        return true;
    return EnD3D10RenderedTextureData::Create(texture, this, multiSample) != nullptr;
}
bool EnD3D10Renderer::CreateSourceCubeMapRendererData(EnSourceCubeMap* cubeMap)
{
    return CreateSourceTextureData(cubeMap);
}
bool EnD3D10Renderer::CreateRenderedCubeMapRendererData(EnRenderedCubeMap* cubeMap)
{
    if (!cubeMap)
        return false;
    if (cubeMap->GetRendererData())
        return true;
    return EnD3D10RenderedTextureData::Create(cubeMap, this) != nullptr;
}
bool EnD3D10Renderer::CreateDynamicTextureRendererData(EnDynamicTexture* texture)
{
    if (!texture)
        return false;
    if (dynamic_cast<EnD3D10DynamicTextureData*>(texture->GetRendererData()))
        return true;
    return EnD3D10DynamicTextureData::Create(texture, texture->GetWidth(), texture->GetHeight(), m_pDevice) != nullptr;
}

void* EnD3D10Renderer::LockDynamicTexture(EnTexture::RendererData* data, i32& pitch)
{
    pitch = 0;
    auto* dynamic = dynamic_cast<EnD3D10DynamicTextureData*>(data);
    return dynamic ? dynamic->Lock(pitch) : nullptr;
}

bool EnD3D10Renderer::UnLockDynamicTexture(EnTexture::RendererData* data)
{
    auto* dynamic = dynamic_cast<EnD3D10DynamicTextureData*>(data);
    return dynamic && dynamic->Unlock();
}

