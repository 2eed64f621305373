// ZrRendererConfigWin32: the renderer settings, their loading, saving and command-line options.
#include "app/ZrRendererConfigWin32.h"

#include "app/ZrRendererManager.h"
#include "app/ZrWindowWin32.h"
#include "core/ZrCommandLine.h"
#include "core/ZrLogger.h"
#include "core/ZrProcess.h"
#include "core/ZrSettings.h"
#include "engine/dx9/EnDX9Renderer.h"
#include "render/config/ZrVideoSystem.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"
#include "scene/ZrSceneClassIndex.h"

#include <cstring>

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRendererConfig, "ZrRendererConfig", ZrRefObject, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrRendererConfig, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrRendererConfigWin32, "ZrRendererConfigWin32", ZrRendererConfig, RTTI_MODULE_ENGINE,
                             CLASS_INDEX_ZrRendererConfigWin32, 6, nullptr)

namespace
{
constexpr u32 CATEGORY = ZrSettings::CATEGORY_STARTUP;
ZR_SETTING_ASCII(s_kType, "ZR_RENDERER_TYPE", CATEGORY, "DEFAULT");
ZR_SETTING_UCS2(s_kShadersPath, "ZR_RENDERER_SHADERS_PATH", CATEGORY, u"Shaders");
ZR_SETTING_UCS2(s_kAdapterName, "ZR_RENDERER_ADAPTER_NAME", CATEGORY, u"Unknown");

struct TypeRow
{
    ZrRendererConfig::ERendererType m_eType;
    const char* m_pName;
};
constexpr TypeRow TYPES[] = {
    {ZrRendererConfig::RENDERER_TYPE_DEFAULT, "default"},
    {ZrRendererConfig::RENDERER_TYPE_DX9, "dx9"},
    {ZrRendererConfig::RENDERER_TYPE_DX10, "dx10"},
};

// The type's row, searched from the last row as loading does; null for a type without a name.
const TypeRow* FindTypeRow(ZrRendererConfig::ERendererType type)
{
    for (u32 i = sizeof(TYPES) / sizeof(TYPES[0]); i-- > 0;)
        if (TYPES[i].m_eType == type)
            return &TYPES[i];
    return nullptr;
}

ZR_SETTING_UINT(s_uMinimumPixelShaderMajor, "ZR_ENGINE_APP_MINIMUM_PIXEL_SHADER_MAJOR_VERSION",
                ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_UINT(s_uMinimumPixelShaderMinor, "ZR_ENGINE_APP_MINIMUM_PIXEL_SHADER_MINOR_VERSION",
                ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(s_uMinimumVertexShaderMajor, "ZR_ENGINE_APP_MINIMUM_VERTEX_SHADER_MAJOR_VERSION",
                ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_UINT(s_uMinimumVertexShaderMinor, "ZR_ENGINE_APP_MINIMUM_VERTEX_SHADER_MINOR_VERSION",
                ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(s_uMinimumVideoMemoryMB, "ZR_ENGINE_APP_MINIMUM_VIDEO_MEMORY_IN_MB", ZrSettings::CATEGORY_TUNABLE,
                412);
ZR_SETTING_UINT(s_uMinimumSystemMemoryMB, "ZR_ENGINE_APP_MINIMUM_SYSTEM_MEMORY_IN_MB", ZrSettings::CATEGORY_TUNABLE,
                2560);

constexpr const char* VSYNC_HELP = "Indicates whether the renderer should wait the vertical retrace\nbefore updating "
                                   "the screen or not. Enable vsync to avoid flickering.";
constexpr const char* FULLSCREEN_HELP = "Indicates whether the application should run fullscreen or not.";
} // namespace

ZR_SETTING_BOOL(g_bRendererVertSync, "ZR_RENDERER_VERT_SYNC", CATEGORY, true);
ZR_SETTING_UINT(g_uRendererMultiSamplesCount, "ZR_RENDERER_MULTI_SAMPLES_COUNT", CATEGORY, 0);
ZR_SETTING_UINT(g_uRendererScreenWidth, "ZR_RENDERER_SCREEN_WIDTH", CATEGORY, 4294967295u);
ZR_SETTING_UINT(g_uRendererScreenHeight, "ZR_RENDERER_SCREEN_HEIGHT", CATEGORY, 4294967295u);
ZR_SETTING_FLOAT(g_fRendererAspectRatio, "ZR_RENDERER_ASPECT_RATIO", CATEGORY, 4.0f / 3.0f);
ZR_SETTING_BOOL(g_bRendererFullscreen, "ZR_RENDERER_FULLSCREEN", CATEGORY, true);
ZR_SETTING_UINT(g_uRendererDefaultScreenWidth, "ZR_RENDERER_DEFAULT_SCREEN_WIDTH", CATEGORY, 800);
ZR_SETTING_UINT(g_uRendererDefaultScreenHeight, "ZR_RENDERER_DEFAULT_SCREEN_HEIGHT", CATEGORY, 600);
ZR_SETTING_FLOAT(g_fRendererDefaultAspectRatio, "ZR_RENDERER_DEFAULT_ASPECT_RATIO", CATEGORY, 4.0f / 3.0f);
ZR_SETTING_BOOL(g_bRendererDefaultFullscreen, "ZR_RENDERER_DEFAULT_FULLSCREEN", CATEGORY, false);
ZR_SETTING_UINT(g_uRendererRefreshRate, "ZR_RENDERER_REFRESH_RATE", CATEGORY, 60);
ZR_SETTING_UINT(g_uRendererFrameBufferBpp, "ZR_RENDERER_FRAME_BUFFER_BPP", CATEGORY, 32);
ZR_SETTING_UINT(g_uRendererDepthBufferBpp, "ZR_RENDERER_DEPTH_BUFFER_BPP", CATEGORY, 24);
ZR_SETTING_UINT(g_uRendererStencilBufferBpp, "ZR_RENDERER_STENCIL_BUFFER_BPP", CATEGORY, 8);
ZR_SETTING_UINT(g_uRendererMultiSamplesQualityHint, "ZR_RENDERER_MULTI_SAMPLES_QUALITY_HINT", CATEGORY, 0);

bool ZrRendererConfig::Load(bool useDefaults)
{
    ERendererType type = RENDERER_TYPE_DEFAULT;
    if (!useDefaults) {
        const ZrString8 name = ZrSettings::GetString8Unsafe("ZR_RENDERER_TYPE");
        type = RENDERER_TYPE_UNKNOWN;
        for (u32 i = sizeof(TYPES) / sizeof(TYPES[0]); i-- > 0;) {
            if (name.Length() == std::strlen(TYPES[i].m_pName) && std::strcmp(name.CStr(), TYPES[i].m_pName) == 0) {
                type = TYPES[i].m_eType;
                break;
            }
        }
        if (type == RENDERER_TYPE_UNKNOWN) {
            ZR_LOG_WARNING("Unsupported renderer: %s. Switching to the default renderer\n", name.CStr());
            type = RENDERER_TYPE_DEFAULT;
        }
    }
    m_eType = type == RENDERER_TYPE_DEFAULT ? RENDERER_TYPE_DX9 : type;
    if (useDefaults) {
        m_uWidth = g_uRendererDefaultScreenWidth;
        m_uHeight = g_uRendererDefaultScreenHeight;
        m_fAspectRatio = g_fRendererDefaultAspectRatio;
        m_bFullscreen = g_bRendererDefaultFullscreen;
    } else {
        m_uWidth = g_uRendererScreenWidth;
        m_uHeight = g_uRendererScreenHeight;
        m_fAspectRatio = g_fRendererAspectRatio;
        m_bFullscreen = g_bRendererFullscreen;
    }
    m_kShadersPath = ZrPath(ZrSettings::GetString16Unsafe("ZR_RENDERER_SHADERS_PATH"));
    m_uMultiSamplesCount = g_uRendererMultiSamplesCount;
    m_bVertSync = g_bRendererVertSync;
    return true;
}

bool ZrRendererConfig::Save()
{
    const u32 rights = ZrSettings::RIGHTS_USER;
    if (const TypeRow* row = FindTypeRow(m_eType))
        if (!ZrSettings::SetStringValue("ZR_RENDERER_TYPE", rights, ZrConstString8(row->m_pName)))
            return false;
    return ZrSettings::SetUint("ZR_RENDERER_SCREEN_WIDTH", rights, m_uWidth) &&
           ZrSettings::SetUint("ZR_RENDERER_SCREEN_HEIGHT", rights, m_uHeight) &&
           ZrSettings::SetBool("ZR_RENDERER_VERT_SYNC", rights, m_bVertSync) &&
           ZrSettings::SetUint("ZR_RENDERER_MULTI_SAMPLES_COUNT", rights, m_uMultiSamplesCount) &&
           ZrSettings::SetFloat("ZR_RENDERER_ASPECT_RATIO", rights, m_fAspectRatio) &&
           ZrSettings::SetBool("ZR_RENDERER_FULLSCREEN", rights, m_bFullscreen) &&
           ZrSettings::SetString16Value("ZR_RENDERER_SHADERS_PATH", rights, m_kShadersPath.ToString16());
}

ZrRefPtr<ZrRendererConfig> ZrRendererConfig::Clone() const
{
    ZrRttiGenericClass* type = GetRtti();
    void* made = nullptr;
    if (!type || !type->Create(&made) || !made)
        return nullptr;
    if (!ZrRttiClass::IsKindOf(type, ZrRendererConfig::GetStaticRtti())) {
        type->Delete(made);
        return nullptr;
    }
    ZrRefPtr<ZrRendererConfig> clone(
        static_cast<ZrRendererConfig*>(ZrRttiClass::Convert(made, type, ZrRendererConfig::GetStaticRtti())));
    clone->m_eType = m_eType;
    clone->m_kShadersPath = m_kShadersPath;
    clone->SetScreenWidth(m_uWidth);
    clone->SetScreenHeight(m_uHeight);
    clone->m_uMultiSamplesCount = m_uMultiSamplesCount;
    clone->SetAspectRatio(m_fAspectRatio);
    clone->m_bFullscreen = m_bFullscreen;
    clone->m_bVertSync = m_bVertSync;
    return clone;
}

void ZrRendererConfig::RegisterCommandLineOptions(ZrCommandLine& commandLine)
{
    commandLine.AddValueOption(ZrConstString16(u"--width"), "ZR_RENDERER_SCREEN_WIDTH",
                               "The width of the screen in pixels.");
    commandLine.AddValueOption(ZrConstString16(u"--height"), "ZR_RENDERER_SCREEN_HEIGHT",
                               "The height of the screen in pixels.");
    commandLine.AddBoolOption(ZrConstString16(u"--vsync"), "ZR_RENDERER_VERT_SYNC", true, VSYNC_HELP);
    commandLine.AddBoolOption(ZrConstString16(u"--no-vsync"), "ZR_RENDERER_VERT_SYNC", false, VSYNC_HELP);
    commandLine.AddValueOption(ZrConstString16(u"--ratio"), "ZR_RENDERER_ASPECT_RATIO",
                               "The aspect ratio of the render area.");
    commandLine.AddBoolOption(ZrConstString16(u"--fullscreen"), "ZR_RENDERER_FULLSCREEN", true, FULLSCREEN_HELP);
    commandLine.AddBoolOption(ZrConstString16(u"--no-fullscreen"), "ZR_RENDERER_FULLSCREEN", false, FULLSCREEN_HELP);
    commandLine.AddValueOption(ZrConstString16(u"--renderer"), "ZR_RENDERER_DEVICE",
                               "The drawing device: gl (OpenGL 3.3, needs a display), recording (draws nothing)\n"
                               "or auto (gl when a display is reachable, else recording).");
}

void ZrRendererConfig::SetScreenWidth(u32 width)
{
    m_uWidth = width == DEFAULT_SIZE ? g_uRendererDefaultScreenWidth : width;
}

void ZrRendererConfig::SetScreenHeight(u32 height)
{
    m_uHeight = height == DEFAULT_SIZE ? g_uRendererDefaultScreenHeight : height;
}

void ZrRendererConfig::SetAspectRatio(f32 ratio)
{
    m_fAspectRatio = ratio == -1.0f ? g_fRendererDefaultAspectRatio : ratio;
}

bool ZrRendererConfigWin32::Load(bool useDefaults)
{
    ZrRendererConfig::Load(useDefaults);
    m_strAdapterName = ZrSettings::GetString16Unsafe("ZR_RENDERER_ADAPTER_NAME");
    m_uRefreshRate = g_uRendererRefreshRate;
    m_uFrameBufferBpp = g_uRendererFrameBufferBpp;
    m_uDepthBufferBpp = g_uRendererDepthBufferBpp;
    m_uStencilBufferBpp = g_uRendererStencilBufferBpp;
    m_uMultiSamplesQualityHint = g_uRendererMultiSamplesQualityHint;
    return true;
}

bool ZrRendererConfigWin32::Save()
{
    const u32 rights = ZrSettings::RIGHTS_USER;
    return ZrRendererConfig::Save() &&
           ZrSettings::SetString16Value("ZR_RENDERER_ADAPTER_NAME", rights, m_strAdapterName) &&
           ZrSettings::SetUint("ZR_RENDERER_REFRESH_RATE", rights, m_uRefreshRate) &&
           ZrSettings::SetUint("ZR_RENDERER_FRAME_BUFFER_BPP", rights, m_uFrameBufferBpp) &&
           ZrSettings::SetUint("ZR_RENDERER_DEPTH_BUFFER_BPP", rights, m_uDepthBufferBpp) &&
           ZrSettings::SetUint("ZR_RENDERER_STENCIL_BUFFER_BPP", rights, m_uStencilBufferBpp) &&
           ZrSettings::SetUint("ZR_RENDERER_MULTI_SAMPLES_QUALITY_HINT", rights, m_uMultiSamplesQualityHint);
}

ZrRefPtr<ZrRendererConfig> ZrRendererConfigWin32::Clone() const
{
    ZrRefPtr<ZrRendererConfig> clone = ZrRendererConfig::Clone();
    if (!clone || !ZrRttiClass::IsKindOf(clone->GetRtti(), ZrRendererConfigWin32::GetStaticRtti()))
        return clone;
    auto* win32 = static_cast<ZrRendererConfigWin32*>(clone.Get());
    win32->m_strAdapterName = m_strAdapterName;
    win32->m_uRefreshRate = m_uRefreshRate;
    win32->m_uFrameBufferBpp = m_uFrameBufferBpp;
    win32->m_uDepthBufferBpp = m_uDepthBufferBpp;
    win32->m_uStencilBufferBpp = m_uStencilBufferBpp;
    win32->m_uMultiSamplesQualityHint = m_uMultiSamplesQualityHint;
    win32->m_hWindow = m_hWindow;
    return clone;
}

bool ZrRendererConfigWin32::CheckMinimumRequirements()
{
    if (!ZrRendererManager::Get())
        return false;
    const char* unsupported = "Your configuration is unsupported $ ";
    if (EnDX9Renderer* renderer = EnDX9Renderer::GetDX9Renderer()) {
        const u32 ps = renderer->GetPixelShaderVersion(), vs = renderer->GetVertexShaderVersion();
        if (ps < D3DPS_VERSION(s_uMinimumPixelShaderMajor, s_uMinimumPixelShaderMinor)) {
            ZR_LOG_ERROR("%sPixel shader version: %d.%d, Required: %d.%d\n", unsupported, i32((ps >> 8) & 0xFF),
                         i32(ps & 0xFF), i32(u32(s_uMinimumPixelShaderMajor)), i32(u32(s_uMinimumPixelShaderMinor)));
            return false;
        }
        if (vs < D3DVS_VERSION(s_uMinimumVertexShaderMajor, s_uMinimumVertexShaderMinor)) {
            ZR_LOG_ERROR("%sVertex shader version: %d.%d, Required: %d.%d\n", unsupported, i32((vs >> 8) & 0xFF),
                         i32(vs & 0xFF), i32(u32(s_uMinimumVertexShaderMajor)),
                         i32(u32(s_uMinimumVertexShaderMinor)));
            return false;
        }
    }
    const u32 videoMB = ZrVideoSystem::GetTotalVideoMemory() >> 20;
    if (videoMB < s_uMinimumVideoMemoryMB) {
        ZR_LOG_ERROR("%sVideo memory: %d MB, Required: %d MB\n", unsupported, i32(videoMB),
                     i32(u32(s_uMinimumVideoMemoryMB)));
        return false;
    }
    const u32 systemMB = ZrProcess::GetTotalPhysicalMemory() >> 20;
    if (systemMB < s_uMinimumSystemMemoryMB) {
        ZR_LOG_ERROR("%sSystem memory: %d MB, Required: %d MB\n", unsupported, i32(systemMB),
                     i32(u32(s_uMinimumSystemMemoryMB)));
        return false;
    }
    return true;
}

ZrRefPtr<ZrWindowWin32> ZrRendererConfigWin32::CreateMainWindow()
{
    return ZrRefPtr<ZrWindowWin32>(ZrWindowWin32::CreateMainWindow());
}

void ZrRendererConfigWin32::RegisterCommandLineOptions(ZrCommandLine& commandLine)
{
    ZrRendererConfig::RegisterCommandLineOptions(commandLine);
    commandLine.AddValueOption(ZrConstString16(u"--adapter"), "ZR_RENDERER_ADAPTER_NAME",
                               "The name of the graphical adapter on which the renderer is attached.");
    commandLine.AddValueOption(ZrConstString16(u"--refresh"), "ZR_RENDERER_REFRESH_RATE",
                               "The refresh rate of the display in Hertz.\nThis value is ignored if the application "
                               "is not running fullscreen.");
    commandLine.AddValueOption(ZrConstString16(u"--bpp"), "ZR_RENDERER_FRAME_BUFFER_BPP",
                               "The number of bits per pixel of the frame buffer.");
    commandLine.AddValueOption(ZrConstString16(u"--depth-bpp"), "ZR_RENDERER_DEPTH_BUFFER_BPP",
                               "The number of bits per pixel of the depth buffer.\nSet it to 0 to disable the depth "
                               "buffer.");
    commandLine.AddValueOption(ZrConstString16(u"--stencil-bpp"), "ZR_RENDERER_STENCIL_BUFFER_BPP",
                               "The bits per pixel of the stencil buffer.\nSet it to 0 to disable the stencil "
                               "buffer.");
}
