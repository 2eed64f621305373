// ZrRendererManagerDx10: the renderer manager of renderer kind 2, over the engine's Direct3D 10 renderer. It turns the
// renderer configuration into the renderer's creation arguments (adapter, output, display mode, back-buffer and
// depth formats, multisampling, window), correcting the configuration where the machine cannot do what it asks;
// re-creates the window's swap chain and resizes it. Render targets, surface saving and gamma are not there yet for
// Direct3D 10: those operations log and fail.
#pragma once

#include "app/ZrRendererManager.h"
#include "engine/d3d10/EnD3D10Renderer.h"
#include "engine/main/EnRefObject.h"

class EnD3D10AdapterDesc;
class EnD3D10DeviceDesc;
class EnD3D10OutputDesc;
class EnD3D10SystemDesc;

// The arguments of one creation: the renderer's parameters and what they were chosen from.
struct ZrDx10CreationParameters : EnD3D10Renderer::CreationParameters
{
    EnPointer<EnD3D10SystemDesc> spSystemDesc;
    const EnD3D10AdapterDesc* pkAdapterDesc = nullptr;
    const EnD3D10DeviceDesc* pkDeviceDesc = nullptr;
    const EnD3D10OutputDesc* pkOutputDesc = nullptr;
};

class ZrRendererManagerDx10 : public ZrRendererManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ~ZrRendererManagerDx10() override = default;

    static ZrRendererManager* Make();
    // The running manager when it is this kind, else null.
    static ZrRendererManagerDx10* Get();

    // Adapter, output, display mode, formats, multisampling and window (each failure logged once); the
    // configuration's adapter name, depth and stencil bits, refresh rate and quality hint are corrected in place.
    static bool PrepareDx10CreationParameters(ZrDx10CreationParameters& parameters, ZrRendererConfigWin32& config);

    void ReleaseShaders() override;
    En2DBuffer* CreateRenderTarget(u32 width, u32 height, u32 format, u32 multisample) override;
    // The window's swap chain and group made again from the configuration.
    bool RecreateRenderer(ZrRendererConfigWin32* config) override;
    bool SaveSurface(En2DBuffer* surface, const ZrPath& path, u32 kind) override;
    bool ApplyGamma() override;
    EnD3D10Renderer* GetD3D10Renderer() const;

protected:
    ZrRendererManagerDx10() = default;
    EnRenderer* CreateRenderer(ZrRendererConfigWin32* config) override;
    // The default swap chain's buffers at the new size; the configuration is not changed.
    bool ResetDevice(u32 width, u32 height) override;
    void CopySuperSampledTarget(EnRenderTargetGroup*) override {}
    bool SaveBackBuffer(const ZrPath& path, u32 format) override;
    bool SaveSuperSampledTarget(const ZrPath& path, u32 format) override;
};
