// ZrSceneFrameworkSettings: the settings declared with the scene framework whose readers (rendering, baking,
// shadows, environment probes, input) come with later subsystems. Registered now, they appear in listings and are
// accepted in settings files; changing them has no effect until their readers land, each of which takes its keys
// beside its code.
//
// Sections:
//   1. Post-processing, environment manager and baking
//   2. Camera levels of detail and replay time lines
//   3. Shadows and split shadow maps
//   4. Bloom and tone mapping of the high-dynamic-range effect
//   5. GPU program cache, input and renderer managers
//   6. Environment probes and released shared-text buffers
#include "core/ZrSettings.h"

namespace
{
//-----------------------------------------------------------------------------
// 1. Post-processing, environment manager and baking
//-----------------------------------------------------------------------------

ZR_SETTING_BOOL(s_bPostProcessingEnable, "ZR_POST_PROCESSING_ENABLE", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_UINT(s_uPostProcessingSkipEffects, "ZR_POST_PROCESSING_SKIP_EFFECTS", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(s_uPostProcessingSkipClicks, "ZR_POST_PROCESSING_SKIP_CLICKS", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(s_uEnvironmentManagerForcedUpdatesCount, "ZR_ENVIRONMENT_MANAGER_FORCED_UPDATES_COUNT",
                ZrSettings::CATEGORY_TUNABLE, 4);
ZR_SETTING_UINT(s_uBakerSkippedMipmaps, "ZR_BAKER_SKIPPED_MIPMAPS", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(s_uBakerMaxTexWidth, "ZR_BAKER_MAX_TEX_WIDTH", ZrSettings::CATEGORY_TUNABLE, 1024);
ZR_SETTING_UINT(s_uBakerMaxTexHeight, "ZR_BAKER_MAX_TEX_HEIGHT", ZrSettings::CATEGORY_TUNABLE, 1024);
ZR_SETTING_UINT(s_uSceneBakerDefaultForcedLod, "ZR_SCENE_BAKER_DEFAULT_FORCED_LOD", ZrSettings::CATEGORY_TUNABLE, 0);

//-----------------------------------------------------------------------------
// 2. Camera levels of detail and replay time lines
//-----------------------------------------------------------------------------

ZR_SETTING_FLOAT(s_fCameraLodReferenceFovy, "ZR_CAMERA_LOD_REFERENCE_FOVY", ZrSettings::CATEGORY_TUNABLE, 34.5f);

//-----------------------------------------------------------------------------
// 3. Shadows and split shadow maps
//-----------------------------------------------------------------------------

ZR_SETTING_BOOL(s_bShadowCullingDebugEnabled, "ZR_SHADOW_CULLING_DEBUG_ENABLED", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UINT(s_uShadowClickGeneratorDebugSplit, "ZR_SHADOW_CLICK_GENERATOR_DEBUG_SPLIT",
                ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_FLOAT(s_fPssmSlice0BiasMult, "ZR_PSSM_SLICE_0_BIAS_MULT", ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_FLOAT(s_fPssmSlice1BiasMult, "ZR_PSSM_SLICE_1_BIAS_MULT", ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_FLOAT(s_fPssmSlice2BiasMult, "ZR_PSSM_SLICE_2_BIAS_MULT", ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_FLOAT(s_fPssmSlice3BiasMult, "ZR_PSSM_SLICE_3_BIAS_MULT", ZrSettings::CATEGORY_TUNABLE, -1.0f);

//-----------------------------------------------------------------------------
// 4. Bloom and tone mapping of the high-dynamic-range effect
//-----------------------------------------------------------------------------

ZR_SETTING_BOOL(s_bBloomSquareTexturesOnly, "ZR_BLOOM_SQUARE_TEXTURES_ONLY", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(s_fBloomLumThreshold, "ZR_BLOOM_LUM_THRESHOLD", ZrSettings::CATEGORY_TUNABLE, 0.1875f);
ZR_SETTING_FLOAT(s_fBloomBlendFactor, "ZR_BLOOM_BLEND_FACTOR", ZrSettings::CATEGORY_TUNABLE, 0.0549316f);
ZR_SETTING_UINT(s_uBloomLowLayersCount, "ZR_BLOOM_LOW_LAYERS_COUNT", ZrSettings::CATEGORY_TUNABLE, 2);
ZR_SETTING_UINT(s_uBloomLowDownscaleCount, "ZR_BLOOM_LOW_DOWNSCALE_COUNT", ZrSettings::CATEGORY_TUNABLE, 7);
ZR_SETTING_FLOAT(s_fBloomLowBlurSigma, "ZR_BLOOM_LOW_BLUR_SIGMA", ZrSettings::CATEGORY_TUNABLE, 0.4f);
ZR_SETTING_UINT(s_uBloomMediumLayersCount, "ZR_BLOOM_MEDIUM_LAYERS_COUNT", ZrSettings::CATEGORY_TUNABLE, 3);
ZR_SETTING_UINT(s_uBloomMediumDownscaleCount, "ZR_BLOOM_MEDIUM_DOWNSCALE_COUNT", ZrSettings::CATEGORY_TUNABLE, 6);
ZR_SETTING_FLOAT(s_fBloomMediumBlurSigma, "ZR_BLOOM_MEDIUM_BLUR_SIGMA", ZrSettings::CATEGORY_TUNABLE, 0.9f);
ZR_SETTING_UINT(s_uBloomHighLayersCount, "ZR_BLOOM_HIGH_LAYERS_COUNT", ZrSettings::CATEGORY_TUNABLE, 4);
ZR_SETTING_UINT(s_uBloomHighDownscaleCount, "ZR_BLOOM_HIGH_DOWNSCALE_COUNT", ZrSettings::CATEGORY_TUNABLE, 5);
ZR_SETTING_FLOAT(s_fBloomHighBlurSigma, "ZR_BLOOM_HIGH_BLUR_SIGMA", ZrSettings::CATEGORY_TUNABLE, 2.99f);
ZR_SETTING_UINT(s_uBloomQuality, "ZR_BLOOM_QUALITY", ZrSettings::CATEGORY_USER_OPTION, 2);
ZR_SETTING_BOOL(s_bHdrTonemappingEnabled, "ZR_HDR_TONEMAPPING_ENABLED", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(s_fHdrTonemappingExposure, "ZR_HDR_TONEMAPPING_EXPOSURE", ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_FLOAT(s_fHdrTonemappingWhiteLumSqr, "ZR_HDR_TONEMAPPING_WHITE_LUM_SQR", ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(s_fHdrTonemappingLumMin, "ZR_HDR_TONEMAPPING_LUM_MIN", ZrSettings::CATEGORY_TUNABLE, 0.01f);
ZR_SETTING_FLOAT(s_fHdrTonemappingLumMax, "ZR_HDR_TONEMAPPING_LUM_MAX", ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(s_fHdrTonemappingLumVelMax, "ZR_HDR_TONEMAPPING_LUM_VEL_MAX", ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(s_fHdrTonemappingLumAccMax, "ZR_HDR_TONEMAPPING_LUM_ACC_MAX", ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(s_fHdrTonemappingLumRWeight, "ZR_HDR_TONEMAPPING_LUM_R_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.299f);
ZR_SETTING_FLOAT(s_fHdrTonemappingLumGWeight, "ZR_HDR_TONEMAPPING_LUM_G_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.587f);
ZR_SETTING_FLOAT(s_fHdrTonemappingLumBWeight, "ZR_HDR_TONEMAPPING_LUM_B_WEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.114f);

//-----------------------------------------------------------------------------
// 5. GPU program cache, input and renderer managers
//-----------------------------------------------------------------------------

ZR_SETTING_BOOL(s_bEngineAppUseDefaultGpuProgramCache, "ZR_ENGINE_APP_USE_DEFAULT_GPU_PROGRAM_CACHE",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(s_fInputMovementToStartRectangle, "ZR_INPUT_MOVEMENT_TO_START_RECTANGLE",
                 ZrSettings::CATEGORY_TUNABLE, 15.0f);
ZR_SETTING_BOOL(s_bInputDebugShowObjectBelowCursor, "ZR_INPUT_DEBUG_SHOW_OBJECT_BELOW_CURSOR",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(s_bRendererManagerDx9DisableDx9ex, "ZR_RENDERER_MANAGER_DX9_DISABLE_DX9EX",
                ZrSettings::CATEGORY_STARTUP, false);
ZR_SETTING_BOOL(s_bRendererManagerDx9LargeAddressAware, "ZR_RENDERER_MANAGER_DX9_LARGE_ADDRESS_AWARE",
                ZrSettings::CATEGORY_STARTUP, false);
ZR_SETTING_UCS2(s_kEngineRendererManagerNoD3dcompilerFound, "ZR_ENGINE_RENDERER_MANAGER_NO_D3DCOMPILER_FOUND",
                ZrSettings::CATEGORY_LOCALISED, u"");

//-----------------------------------------------------------------------------
// 6. Environment probes and released shared-text buffers
//-----------------------------------------------------------------------------

ZR_SETTING_UINT(s_uEnvironmentProbeDefaultMapSize, "ZR_ENVIRONMENT_PROBE_DEFAULT_MAP_SIZE",
                ZrSettings::CATEGORY_TUNABLE, 128);
ZR_SETTING_FLOAT(s_fEnvironmentProbeDefaultNearDistance, "ZR_ENVIRONMENT_PROBE_DEFAULT_NEAR_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(s_fEnvironmentProbeDefaultFarDistance, "ZR_ENVIRONMENT_PROBE_DEFAULT_FAR_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 10000.0f);
ZR_SETTING_UINT(s_uLightRefObjectManagerGarbageCollectDelay, "ZR_LIGHT_REF_OBJECT_MANAGER_GARBAGE_COLLECT_DELAY",
                ZrSettings::CATEGORY_TUNABLE, 1000);
ZR_SETTING_UINT(s_uLightRefObjectManagerCollectCheckExpire,
                "ZR_LIGHT_REF_OBJECT_MANAGER_GARBAGE_COLLECT_CHECK_EXPIRE",
                ZrSettings::CATEGORY_TUNABLE, 512);
ZR_SETTING_UINT(s_uLightRefObjectManagerMaxFreeNodes, "ZR_LIGHT_REF_OBJECT_MANAGER_MAX_FREE_NODES",
                ZrSettings::CATEGORY_TUNABLE, 1024);
} // namespace
