// ZrRendererManagerDx9: the renderer manager of renderer kind 1, over the engine's Direct3D 9 renderer. It turns the
// renderer configuration into the renderer's creation arguments (adapter, display mode, buffer formats,
// multisampling), correcting the configuration where the hardware cannot do what it asks; recreates the device on a
// size change; answers the adapter and mode queries; makes off-screen targets and saves surfaces; loads the shader
// libraries; and applies the brightness as a gamma ramp (full screen) or through the correction click (windowed).
// Its material set-up receives every fragment material the game makes at run time (the highlight materials).
#pragma once

#include "app/ZrRendererManager.h"
#include "engine/main/EnRefObject.h"
#include "platform/d3d9/ZrD3D9.h"

#include <vector>

class EnDX9AdapterDesc;
class EnDX9Renderer;
class EnShaderFactory;
class EnShaderLibraryBase;
class EnDX9DeviceDesc;
class EnDX9DisplayFormatDesc;
class EnFragmentMaterial;

// The arguments of one creation or recreation of the Direct3D 9 renderer.
struct ZrDx9CreationParameters
{
    static constexpr u32 USE_FULLSCREEN = 4;
    static constexpr u32 USE_STENCIL = 8;
    static constexpr u32 USE_16BIT = 16;

    u32 uiUseFlags = 0;
    u32 uiFrameBufferMode = 0; // 0 none; count 1: quality | bit 31; count n: (n - 1) << 16 | quality
    u32 uiRefreshRate = 0;
    ZrPlatformWindow* hWindow = nullptr;
    u32 eDeviceType = 0;
    u32 eFrameBufferFormat = 0;
    u32 eDepthStencilFormat = 0;
    u32 uiPresentationInterval = 1;
    u32 eSwapEffect = 0;
    D3DFORMAT eDisplayFormat = D3DFMT_UNKNOWN;
    u32 eDepthStencilFormatForChecks = 0;
    const EnDX9AdapterDesc* pkAdapterDesc = nullptr;
    const EnDX9DeviceDesc* pkDeviceDesc = nullptr;
    const EnDX9DisplayFormatDesc* pkFormatInfo = nullptr;
};

struct ZrDx9DisplayMode
{
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    u32 m_uBitsPerPixel = 0;
    bool m_bUsable = false;
};

class ZrRendererManagerDx9 : public ZrRendererManager
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
    ~ZrRendererManagerDx9() override;

    static ZrRendererManager* Make();
    // The running manager when it is this kind, else null.
    static ZrRendererManagerDx9* Get();

    // Hands a new fragment material to the running manager; nothing happens without one or without a material.
    static void SetupMaterial(EnFragmentMaterial* material);

    //-----------------------------------------------------------------------------
    // creation arguments (each failure logged once)
    //-----------------------------------------------------------------------------
    // Adapter, device, display mode and formats, multisampling and flags; the configuration is corrected in place.
    static bool PrepareCreationParameters(ZrDx9CreationParameters& parameters, ZrRendererConfigWin32& config);
    static bool ChooseDisplayMode(ZrRendererConfigWin32& config, ZrDx9CreationParameters& parameters);
    // Engine frame-buffer format to display format: 1-11 to 20-30, 12-17 to 111-116, else unknown.
    static D3DFORMAT GetDisplayFormat(u32 frameBufferFormat);

    //-----------------------------------------------------------------------------
    // adapter and display-mode queries over the system description
    //-----------------------------------------------------------------------------
    static u32 GetSystemAdapterCount();
    // The adapter's modes; an index beyond the adapters means the current renderer's.
    static u32 GetDisplayModeCount(u32 adapter);
    static bool GetDisplayMode(u32 adapter, u32 mode, ZrDx9DisplayMode& out);
    static bool IsWideScreenMode(const ZrDx9DisplayMode& mode);
    static u32 GetCurrentAdapterIndex();
    // The first adapter whose description and device name both occur in the name; the adapter count when none.
    static u32 FindSystemAdapter(const ZrString16& name);
    static bool GetSystemAdapterNames(u32 adapter, ZrString16& description, ZrString16& deviceName);
    // The display's adapter: the renderer's name (its system description) with the display's name.
    bool GetAdapterNames(u32 adapter, ZrString16& adapterName, ZrString16& displayName) override;

    //-----------------------------------------------------------------------------
    // the manager's operations
    //-----------------------------------------------------------------------------
    bool LoadShaderLibraries(const ZrPath& path) override;
    void ReleaseShaders() override;
    En2DBuffer* CreateRenderTarget(u32 width, u32 height, u32 format, u32 multisample) override;
    bool RecreateRenderer(ZrRendererConfigWin32* config) override;
    bool SaveSurface(En2DBuffer* surface, const ZrPath& path, u32 kind) override;
    void CreateDefaultFrame() override;
    bool ApplyGamma() override;
    // The correction click in the "Color correction" pass, over the "Gamma" material; none without either.
    void GenerateGammaClick();
    EnRenderClick* GetGammaClick() const { return m_spGammaClick; }
    EnDX9Renderer* GetDX9Renderer() const;
    // The game's shader-library creation: the effect files of the folders; none is a failure. Another renderer
    // than Direct3D 9 gets no library and succeeds.
    static bool CreateShaderLibrary(const char* file, EnRenderer* renderer, u32 directoryCount,
                                    const char* const* directories, bool recurse, EnShaderLibraryBase*& library);
    // The one library the effect files go to, while loaded.
    static EnShaderLibraryBase* GetEffectLibrary();

    //-----------------------------------------------------------------------------
    // brightness
    //-----------------------------------------------------------------------------
    // MIN + (MAX - MIN) x brightness of the two offset settings.
    static f32 GetBrightnessOffset(f32 brightness);
    // Entry i = offset x 65535 truncated, plus 256 i, within 0..65535; the three channels equal.
    static void BuildGammaRamp(f32 offset, D3DGAMMARAMP& ramp);

    u32 GetSetupMaterialCount() const { return u32(m_kSetupMaterials.size()); }
    EnFragmentMaterial* GetSetupMaterial(u32 index) const
    {
        return index < m_kSetupMaterials.size() ? m_kSetupMaterials[index].Get() : nullptr;
    }

protected:
    EnRenderer* CreateRenderer(ZrRendererConfigWin32* config) override;
    // The size change: the new size into the configuration, the device recreated, the old size back on failure.
    bool ResetDevice(u32 width, u32 height) override;
    void MeasureVideoMemory() override;
    void CopySuperSampledTarget(EnRenderTargetGroup* source) override;
    bool SaveBackBuffer(const ZrPath& path, u32 format) override;
    bool SaveSuperSampledTarget(const ZrPath& path, u32 format) override;

private:
    EnPointer<EnRenderClick> m_spGammaClick;
    std::vector<EnPointer<EnFragmentMaterial>> m_kSetupMaterials;
    // The shader factory the manager made because the renderer had none.
    EnPointer<EnShaderFactory> m_spShaderFactory;
};
