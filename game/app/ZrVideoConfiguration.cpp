// ZrVideoConfiguration: the game's video configuration as one value, read from its settings, applied part by part
// and written back; the renderer change and the material rebuild it may need.
#include "game/app/ZrGameApplication.h"

#include "app/ZrGameClassIndex.h"
#include "app/ZrRendererManager.h"
#include "app/ZrRenderingServices.h"
#include "core/ZrLogger.h"
#include "core/ZrSettings.h"
#include "engine/frame/EnRenderer.h"
#include "render/ZrSceneBaker.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiEnumeratorType.h"
#include "rtti/ZrRttiManager.h"

#include <cmath>

namespace
{
constexpr u32 USER_OPTION = ZrSettings::CATEGORY_USER_OPTION;
ZR_SETTING_UINT(s_uShadowQuality, "ZR_SHADOW_QUALITY", USER_OPTION, 3);
ZR_SETTING_UINT(s_uVegetationQuality, "ZR_VEGETATION_QUALITY", USER_OPTION, 3);
ZR_SETTING_UINT(s_uModelsQuality, "ZR_MODELS_QUALITY", USER_OPTION, 3);
ZR_SETTING_UINT(s_uAnisotropicFilterQuality, "ZR_ANISOTROPIC_FILTER_QUALITY", USER_OPTION, 4);
ZR_SETTING_FLOAT(s_fLodOff, "ZR_RENDERED_LOD_MULTIPLIER_MODEL_QUALITY_OFF", ZrSettings::CATEGORY_TUNABLE, 1.8f);
ZR_SETTING_FLOAT(s_fLodLow, "ZR_RENDERED_LOD_MULTIPLIER_MODEL_QUALITY_LOW", ZrSettings::CATEGORY_TUNABLE, 1.5f);
ZR_SETTING_FLOAT(s_fLodMedium, "ZR_RENDERED_LOD_MULTIPLIER_MODEL_QUALITY_MEDIUM", ZrSettings::CATEGORY_TUNABLE, 1.2f);
ZR_SETTING_FLOAT(s_fLodHigh, "ZR_RENDERED_LOD_MULTIPLIER_MODEL_QUALITY_HIGH", ZrSettings::CATEGORY_TUNABLE, 1.0f);

using Video = ZrGameApplication::VideoConfiguration;

ZrRttiEnumeratorType s_kQualityType("ZrGameApplication::VideoConfiguration::Quality", 4, RTTI_MODULE_GAME,
                                    CLASS_INDEX_ZrGameApplication_VideoConfiguration_Quality);
ZrRttiEnumeratorType s_kAnisotropicType("ZrGameApplication::VideoConfiguration::AnisotropicFilterQuality", 4,
                                        RTTI_MODULE_GAME,
                                        CLASS_INDEX_ZrGameApplication_VideoConfiguration_AnisotropicFilterQuality);

void BuildVideoConfiguration(ZrRttiGenericClass* type)
{
    ZrRttiRegisterField(type, "m_bFullScreen", &Video::m_bFullScreen);
    ZrRttiRegisterField(type, "m_uScreenWidth", &Video::m_uScreenWidth);
    ZrRttiRegisterField(type, "m_uScreenHeight", &Video::m_uScreenHeight);
    ZrRttiRegisterField(type, "m_fAspectRatio", &Video::m_fAspectRatio);
    ZrRttiRegisterField(type, "m_fBrightness", &Video::m_fBrightness);
}
} // namespace

ZR_RTTI_DEFINE_CLASS(ZrGameApplication::VideoConfiguration, "ZrGameApplication::VideoConfiguration", ZrRttiObject,
                     RTTI_MODULE_GAME, CLASS_INDEX_ZrGameApplication_VideoConfiguration, 0, BuildVideoConfiguration)

void ZrGameApplication::VideoConfiguration::ReadFromSettings()
{
    m_bFullScreen = ZrSettings::GetBoolUnsafe("ZR_RENDERER_FULLSCREEN");
    m_uScreenWidth = ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_WIDTH");
    m_uScreenHeight = ZrSettings::GetUintUnsafe("ZR_RENDERER_SCREEN_HEIGHT");
    m_fAspectRatio = ZrSettings::GetFloatUnsafe("ZR_RENDERER_ASPECT_RATIO");
    m_eShadowQuality = static_cast<Quality>(ZrSettings::GetUintUnsafe("ZR_SHADOW_QUALITY"));
    m_eBloomQuality = static_cast<Quality>(ZrSettings::GetUintUnsafe("ZR_BLOOM_QUALITY"));
    m_eAntiAliasingQuality = static_cast<Quality>(ZrSettings::GetUintUnsafe("ZR_FXAA_QUALITY"));
    m_eVegetationQuality = static_cast<Quality>(ZrSettings::GetUintUnsafe("ZR_VEGETATION_QUALITY"));
    m_eModelsQuality = static_cast<Quality>(ZrSettings::GetUintUnsafe("ZR_MODELS_QUALITY"));
    m_eAnisotropicFilterQuality =
        static_cast<AnisotropicFilterQuality>(ZrSettings::GetUintUnsafe("ZR_ANISOTROPIC_FILTER_QUALITY"));
    m_fBrightness = ZrSettings::GetFloatUnsafe("ZR_RENDERER_BRIGHTNESS");
}

bool ZrGameApplication::ApplyShadowConfiguration(u32 quality)
{
    // Quality 1, 2, 3: detail 2, 1, 0 (0 the finest); off keeps level 0.
    static const u32 kDetail[] = {0, 2, 1, 0};
    if (quality > Video::QUALITY_HIGH) {
        ZR_LOG_ERROR("ApplyShadowConfiguration - invalid quality value\n");
        return false;
    }
    ZrRenderingServices::Get().SetShadows(quality != Video::QUALITY_OFF, kDetail[quality]);
    return true;
}

bool ZrGameApplication::ApplyAnisotropicFilterConfiguration(u32 quality)
{
    if (quality > Video::ANISOTROPIC_FILTER_16X) {
        ZR_LOG_ERROR("ApplyAnisotropicFilterConfiguration - invalid quality value\n");
        return false;
    }
    if (!EnRenderer::GetRenderer()) {
        ZR_LOG_ERROR("ApplyAnisotropicFilterConfiguration - renderer not initialized\n");
        return false;
    }
    return ZrRenderingServices::Get().SetMaxAnisotropy(1u << quality);
}

bool ZrGameApplication::ApplyVegetationQuality(u32 quality)
{
    return ZrRenderingServices::Get().SetVegetationQuality(quality > 3 ? 3 : quality);
}

bool ZrGameApplication::ApplyModelsQuality(u32 quality)
{
    const f32 table[] = {s_fLodOff, s_fLodLow, s_fLodMedium, s_fLodHigh};
    ZrRenderingServices::Get().SetModelLodMultiplier(quality <= Video::QUALITY_HIGH ? table[quality] : 1.0f);
    return true;
}

bool ZrGameApplication::ApplyRendererConfiguration(ZrWindowWin32* window, u32 width, u32 height, f32 aspectRatio,
                                                   bool fullScreen)
{
    ZrRendererManager* renderer = ZrRendererManager::Get();
    if (!renderer) {
        ZR_LOG_ERROR("ApplyRendererConfiguration - ZrRendererManager not initialized\n");
        return false;
    }
    ZrRendererConfigWin32* current = GetRendererConfig();
    if (!current) {
        ZR_LOG_ERROR("ApplyRendererConfiguration - current renderer config is NULL\n");
        return false;
    }
    if (!window) {
        ZR_LOG_ERROR("ApplyRendererConfiguration - main window is NULL\n");
        return false;
    }
    ZrRefPtr<ZrRendererConfigWin32> clone(new ZrRendererConfigWin32(*current));
    if (!clone) {
        ZR_LOG_ERROR("ApplyRendererConfiguration - could not clone current renderer config\n");
        return false;
    }
    clone->m_bFullscreen = fullScreen;
    clone->m_uWidth = width;
    clone->m_uHeight = height;
    clone->m_fAspectRatio = aspectRatio;
    if (window->IsFullscreen() != fullScreen && !window->SetFullscreen(fullScreen)) {
        ZR_LOG_ERROR("ApplyRendererConfiguration - could not apply the fullscreen mode on the window\n");
        return false;
    }
    u32 clientWidth = 0, clientHeight = 0;
    if (!window->GetClientSize(&clientWidth, &clientHeight))
        return false;
    if ((clientWidth != width || clientHeight != height) && !window->Resize(width, height)) {
        ZR_LOG_ERROR("ApplyRendererConfiguration - could not set the window size\n");
        return false;
    }
    if (window->GetClientSize(&clientWidth, &clientHeight)) {
        clone->m_uWidth = clientWidth;
        clone->m_uHeight = clientHeight;
    }
    if (!renderer->SetScreenSize(clone.Get())) {
        ZR_LOG_ERROR("ApplyRendererConfiguration - could not recreate the renderer\n");
        return false;
    }
    return true;
}

bool ZrGameApplication::ApplyVideoConfiguration(const VideoConfiguration& requested)
{
    VideoConfiguration current;
    current.ReadFromSettings();
    bool rendererChanged = false;
    if (requested.m_uScreenWidth != current.m_uScreenWidth || requested.m_uScreenHeight != current.m_uScreenHeight ||
        requested.m_bFullScreen != current.m_bFullScreen ||
        !(std::fabs(requested.m_fAspectRatio - current.m_fAspectRatio) < 0.0001f)) {
        ApplyRendererConfiguration(m_kWindow.Get(), requested.m_uScreenWidth, requested.m_uScreenHeight,
                                   requested.m_fAspectRatio, requested.m_bFullScreen);
        rendererChanged = true;
    }
    if (requested.m_eAnisotropicFilterQuality != current.m_eAnisotropicFilterQuality)
        ApplyAnisotropicFilterConfiguration(requested.m_eAnisotropicFilterQuality);
    if (requested.m_eShadowQuality != current.m_eShadowQuality) {
        ApplyShadowConfiguration(requested.m_eShadowQuality);
        if (requested.m_eShadowQuality == Video::QUALITY_OFF || current.m_eShadowQuality == Video::QUALITY_OFF)
            rendererChanged = true;
    }
    if (requested.m_eVegetationQuality != current.m_eVegetationQuality)
        ApplyVegetationQuality(requested.m_eVegetationQuality);
    if (requested.m_eModelsQuality != current.m_eModelsQuality)
        ApplyModelsQuality(requested.m_eModelsQuality);

    ApplySetting("ZR_FXAA_QUALITY", static_cast<u32>(requested.m_eAntiAliasingQuality));
    ApplySetting("ZR_BLOOM_QUALITY", static_cast<u32>(requested.m_eBloomQuality));
    ApplySetting("ZR_SHADOW_QUALITY", static_cast<u32>(requested.m_eShadowQuality));
    ApplySetting("ZR_ANISOTROPIC_FILTER_QUALITY", static_cast<u32>(requested.m_eAnisotropicFilterQuality));
    ApplySetting("ZR_RENDERER_FULLSCREEN", requested.m_bFullScreen);
    ApplySetting("ZR_RENDERER_SCREEN_WIDTH", requested.m_uScreenWidth);
    ApplySetting("ZR_RENDERER_SCREEN_HEIGHT", requested.m_uScreenHeight);
    ApplySetting("ZR_RENDERER_ASPECT_RATIO", requested.m_fAspectRatio);
    ApplySetting("ZR_RENDERER_BRIGHTNESS", requested.m_fBrightness);
    ApplySetting("ZR_VEGETATION_QUALITY", static_cast<u32>(requested.m_eVegetationQuality));
    ApplySetting("ZR_MODELS_QUALITY", static_cast<u32>(requested.m_eModelsQuality));

    if (ZrRendererManager* renderer = ZrRendererManager::Get())
        renderer->SetBrightness(requested.m_fBrightness);
    if (rendererChanged) {
        if (ZrSceneBaker* baker = ZrSceneBaker::Get())
            baker->ResetBakedResources();
        ZrRenderingServices::Get().UnloadAllShaders();
        SetSubWorkingDirectoryForAllMaterials(ZrString8());
    }
    return true;
}
