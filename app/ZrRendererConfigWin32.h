// ZrRendererConfigWin32: the one record of display and renderer choices (renderer kind, size, aspect ratio, full
// screen, vertical sync, buffers, refresh rate, the window), loaded from and saved to the settings, with its
// command-line options, the hardware check against the minimum requirements and the main window's creation.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrRefPtr.h"
#include "core/ZrString.h"
#include "rtti/ZrRefObject.h"

class ZrCommandLine;
class ZrWindowWin32;
struct ZrPlatformWindow;

class ZrRendererConfig : public ZrRefObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum ERendererType : u32
    {
        RENDERER_TYPE_DEFAULT = 0,
        RENDERER_TYPE_DX9 = 1,
        RENDERER_TYPE_DX10 = 2,
        RENDERER_TYPE_UNKNOWN = 3,
    };

    static constexpr u32 DESKTOP_SIZE = 0xFFFFFFFFu; // width or height: the desktop's
    static constexpr u32 DEFAULT_SIZE = 0xFFFFFFFEu; // width or height: the renderer's default

    // Fills the object from the settings (the default size and window mode with useDefaults); always true.
    virtual bool Load(bool useDefaults);
    // Writes the object back in the settings' order; false on the first refused write (earlier keys stay written).
    virtual bool Save();
    // A new object of the same class with the same values; null when the class makes no configuration.
    virtual ZrRefPtr<ZrRendererConfig> Clone() const;
    virtual void RegisterCommandLineOptions(ZrCommandLine& commandLine);

    void SetScreenWidth(u32 width);
    void SetScreenHeight(u32 height);
    void SetAspectRatio(f32 ratio);

    ZrPath m_kShadersPath;
    ERendererType m_eType = RENDERER_TYPE_DEFAULT;
    u32 m_uWidth = 0;
    u32 m_uHeight = 0;
    u32 m_uMultiSamplesCount = 0;
    f32 m_fAspectRatio = 0.0f;
    bool m_bFullscreen = true;
    bool m_bVertSync = false;
};

class ZrRendererConfigWin32 : public ZrRendererConfig
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool Load(bool useDefaults) override;
    bool Save() override;
    ZrRefPtr<ZrRendererConfig> Clone() const override;
    void RegisterCommandLineOptions(ZrCommandLine& commandLine) override;
    // Shader versions of a Direct3D 9 renderer, video memory and system memory against their minimum settings; the
    // first unmet one is logged. False without a renderer manager.
    static bool CheckMinimumRequirements();
    // The main window object, as a counted reference the caller keeps; null when it cannot be made.
    static ZrRefPtr<ZrWindowWin32> CreateMainWindow();
    // The refresh rate in Hz; -1 stands for the display's.
    void SetRefreshRate(f32 rate) { m_uRefreshRate = rate < 0.0f ? 0 : static_cast<u32>(rate); }

    ZrString16 m_strAdapterName;
    u32 m_uRefreshRate = 0;
    u32 m_uFrameBufferBpp = 32;
    u32 m_uDepthBufferBpp = 24;
    u32 m_uStencilBufferBpp = 8;
    u32 m_uMultiSamplesQualityHint = 0;
    ZrPlatformWindow* m_hWindow = nullptr;
};
