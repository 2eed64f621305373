// ZrTreesConfiguration: the trees' per-level configuration: threading and render style, the forest render
// information the kit receives, the grass values and cells, and four quality records; read from a "params" XML file
// or set to the built-in defaults.
#pragma once

#include "core/ZrPath.h"
#include "core/ZrString.h"
#include "platform/ZrTypes.h"

#include <vector>

class ZrXmlNode;

// The kit's light material: ambient, diffuse, specular (RGBA each) and the light direction.
struct ZrTreesLightMaterial
{
    f32 m_afAmbient[4] = {1, 1, 1, 1};
    f32 m_afDiffuse[4] = {1, 1, 1, 1};
    f32 m_afSpecular[4] = {1, 1, 1, 1};
    f32 m_afDirection[3] = {1, 0, 0};
};

// What the kit forests receive (ZR_TREES_RENDERINFO_*), the shadow maps and the light material.
struct ZrTreesRenderInfo
{
    ZrString8 m_strShaderPath;
    i32 m_iMaxAnisotropy = 0;
    bool m_bHorizontalBillboards = true;
    f32 m_fAlphaTestScalar = 0.2f;
    bool m_bZPrePass = false;
    i32 m_iMaxBillboardsByBase = 20;
    f32 m_fVisibility = 2000.0f;
    f32 m_fGlobalLightScalar = 1.5f;
    f32 m_fSecondLightScalar = 1.0f;
    bool m_bSpecularLighting = true;
    bool m_bTransmissionLighting = true;
    bool m_bDetailLayer = true;
    bool m_bDetailNormalMapping = true;
    bool m_bAmbientContrast = true;
    f32 m_afProjectedColour[3] = {0.38f, 0.52f, 0.75f};
    f32 m_afFogColour[3] = {0.95f, 0.95f, 0.75f};
    f32 m_fFogStartDistance = 150.0f;
    f32 m_fFogEndDistance = 2000.0f;
    f32 m_fSkyFogMin = -0.15f;
    f32 m_fSkyFogMax = 0.65f;
    f32 m_afSunColour[3] = {1.0f, 1.0f, 0.85f};
    f32 m_fSunSize = 0.008f;
    f32 m_fSunSpreadExponent = 100.0f;
    f32 m_fSunFogBloom = 0.0f;
    bool m_bSmoothShadows = true;
    bool m_bShowShadowSplitsOnTerrain = false;
    bool m_bWindEnabled = true;
    bool m_bWindFrondRippling = true;
    i32 m_iShadowMapCount = 0;
    i32 m_iShadowMapSize = 0;
    ZrTreesLightMaterial m_kLightMaterial;
};

// One grass atlas cell (and the placement template, cell index -1).
struct ZrTreesGrassCell
{
    i32 m_iCellIndex = -1;
    f32 m_fFrequency = 1.0f;
    f32 m_fElevationLow = -10000000.0f, m_fElevationHigh = 10000000.0f;
    f32 m_fSlopeLow = 0.0f, m_fSlopeHigh = 1.0f;
    f32 m_fWidthLow = 5.5f, m_fWidthHigh = 10.0f;
    f32 m_fHeightLow = 3.0f, m_fHeightHigh = 5.0f;
};

struct ZrTreesQuality
{
    f32 m_fLodScale = 0.0f;
    f32 m_fGrassCellSize = 0.0f;
    i32 m_iGrassDensity = 0;
};

// The grass wind record in the order of its keys (ZR_TREES_GRASS_WIND_*).
struct ZrTreesGrassWind
{
    f32 m_fStrengthResponse = 1.0f, m_fDirectionResponse = 1.0f, m_fHeightOffset = 0.05f;
    f32 m_fPrimaryDistanceLow = 0.5f, m_fPrimaryDistanceHigh = 1.0f, m_fPrimaryFreqLow = 1.0f, m_fPrimaryFreqHigh = 8.0f;
    f32 m_fSecondaryDistanceLow = 0.2f, m_fSecondaryDistanceHigh = 0.1f, m_fSecondaryFreqLow = 5.0f,
        m_fSecondaryFreqHigh = 14.0f;
    f32 m_fGustFreq = 0.4f, m_fGustPrimaryDistance = 2.0f, m_fGustStrengthMin = 0.95f, m_fGustStrengthMax = 1.0f,
        m_fGustDurationMin = 0.1f, m_fGustDurationMax = 1.5f;
    f32 m_fExponentsPrimary = 2.0f, m_fExponentsSecondary = 1.0f;
};

class ZrTreesConfiguration
{
public:
    static constexpr u32 QUALITY_COUNT = 4;
    static constexpr i32 MAX_GRASS_ATLAS_SIDE = 16;
    static constexpr i32 MIN_GRASS_RT_SIZE = 16;
    static constexpr i32 MAX_GRASS_RT_SIZE = 4096;

    ZrTreesConfiguration();

    // The configuration file named by path, or by ZR_TREES_RENDER_CONFIG_PATH when path is invalid or empty; with
    // neither, the defaults and true. A file that cannot be read or parsed logs its line and answers false, leaving
    // whatever it set: the caller applies the defaults.
    bool Parse(const ZrPath& path);
    // The parse of a loaded document's root.
    bool ParseRoot(const ZrXmlNode* root);
    // Every default-configuration value; 3 shadow maps of 2048.
    void ApplyDefaults();
    // n = columns × rows copies of the template, each taking the previous table's first record of its index.
    void BuildGrassCells();
    void ResetLightMaterial() { m_kRenderInfo.m_kLightMaterial = ZrTreesLightMaterial(); }

    // Threading and render style.
    bool m_bMultiThreaded = false;
    bool m_bCullingByThread = false;
    bool m_bPopulateByThread = false;
    i32 m_iPopulateBufferCount = 4;
    f32 m_fUnitScale = 1.0f;
    i32 m_iTransparentTextureMode = 0;
    bool m_bRenderWireframe = false;
    bool m_bRenderBranches = true;
    bool m_bRenderFronds = true;
    bool m_bRenderLeafMeshes = true;
    bool m_bRenderLeafCards = true;
    bool m_bRenderBillboards = true;
    bool m_bRenderGrass = true;
    bool m_bRenderShadowmapOverlay = false;
    bool m_bShadowmapAdjustActive = false;
    bool m_bShowDepthOnlyPrepass = false;
    bool m_bRestrictShadowUpdates = true;
    f32 m_fCullCellSize = 100.0f;
    // Grass.
    ZrString8 m_strGrassTexture;
    i32 m_iGrassTransparentTextureMode = 2;
    i32 m_iGrassTextureRows = 2, m_iGrassTextureCols = 2;
    i32 m_iGrassTypesRows = 1, m_iGrassTypesCols = 1;
    i32 m_iGrassRtSize = 512;
    f32 m_fGrassStartFade = 100.0f, m_fGrassEndFade = 150.0f;
    f32 m_fGrassNormalVariance = 0.4f;
    f32 m_fGrassTerrainMatchTop = 0.25f, m_fGrassTerrainMatchBottom = 1.0f;
    f32 m_fGrassLightScalar = 1.0f;
    ZrTreesGrassWind m_kGrassWind;
    ZrTreesGrassCell m_kPlacementTemplate;
    std::vector<ZrTreesGrassCell> m_aGrassCells;
    f32 m_fGrassFrequencySum = 0.0f;
    ZrTreesRenderInfo m_kRenderInfo;
    ZrTreesQuality m_akQuality[QUALITY_COUNT];
    u32 m_uQualityIndex = 0;

private:
    bool ReadSetting(const ZrString16& key, const ZrString16& value, bool quality, u32 record);
    void Clamp();
};
