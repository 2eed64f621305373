// ZrTreesConfiguration: the trees configuration file ("params" with "settings" keys and quality elements) and the
// default configuration. Children are visited last to first, so a key given twice keeps its first occurrence.
#include "render/trees/ZrTreesConfiguration.h"

#include "core/ZrLogger.h"
#include "core/ZrNumberText.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "io/ZrBadFilePath.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

ZR_SETTING_UCS2(g_kZrTreesRenderConfigPath, "ZR_TREES_RENDER_CONFIG_PATH", ZrSettings::CATEGORY_STARTUP, u"");

namespace
{
enum EKeyType
{
    KEY_BOOL,
    KEY_INT,
    KEY_FLOAT,
    KEY_COLOUR,
    KEY_PATH,
};

struct Key
{
    const char* m_pName;
    EKeyType m_eType;
    void* m_pTarget;
};

// Signed 32-bit with automatic radix ("0x" hexadecimal, a leading 0 octal); false leaves the value.
bool ParseInt(const ZrString8& text, i32& out)
{
    const char* begin = text.CStr();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 0);
    if (end == begin || *end != 0 || errno != 0 || value < INT_MIN || value > INT_MAX)
        return false;
    out = static_cast<i32>(value);
    return true;
}

// A path kept inside the data folders: relative, without a ".." step; resolved against the base directory.
bool ParsePath(const ZrString16& text, ZrString8& out)
{
    ZrPath path(text);
    ZrPath normal = path;
    normal.Normalize();
    const ZrString8 utf8 = ZrToUtf8(normal);
    if (!normal.IsValid() || !normal.IsRelative() || utf8.CStr()[0] == 0 ||
        (utf8.CStr()[0] == '.' && utf8.CStr()[1] == '.')) {
        ZR_LOG_WARNING("The trees configuration path %s leaves the data folders; kept the previous one\n",
                       ZrToUtf8(text).CStr());
        return false;
    }
    // The shader path joins names without a separator, so a trailing one must survive.
    ZrPath base;
    if (ZrPath::GetBaseDirectory(base) && base.IsValid() && !base.IsEmpty())
        path = ZrPath::Resolve(base, path);
    out = ZrToUtf8(path);
    return true;
}

// One line per failure of the file; the caller switches to the defaults.
bool ParseValue(const Key& key, const ZrString16& value)
{
    switch (key.m_eType) {
    case KEY_BOOL: {
        bool b = false;
        if (!ZrParseBool16(value.CStr(), &b))
            return false;
        *static_cast<bool*>(key.m_pTarget) = b;
        return true;
    }
    case KEY_INT:
        ParseInt(ZrToUtf8(value), *static_cast<i32*>(key.m_pTarget));
        return true;
    case KEY_FLOAT: {
        f32 f = 0;
        u32 count = 0;
        if (ZrParseFloats16(value.CStr(), &f, 1, 1, &count) && count == 1)
            *static_cast<f32*>(key.m_pTarget) = f;
        return true;
    }
    case KEY_COLOUR: {
        f32 c[4] = {};
        u32 count = 0;
        if (!ZrParseFloats16(value.CStr(), c, 3, 4, &count) || count != 3)
            return false;
        std::memcpy(key.m_pTarget, c, sizeof(f32) * 3);
        return true;
    }
    case KEY_PATH:
        ParsePath(value, *static_cast<ZrString8*>(key.m_pTarget));
        return true;
    }
    return false;
}
} // namespace

ZrTreesConfiguration::ZrTreesConfiguration()
{
    ApplyDefaults();
}

bool ZrTreesConfiguration::ReadSetting(const ZrString16& name, const ZrString16& value, bool quality, u32 record)
{
    ZrTreesRenderInfo& ri = m_kRenderInfo;
    ZrTreesGrassWind& w = m_kGrassWind;
    ZrTreesGrassCell& t = m_kPlacementTemplate;
    const Key settings[] = {
        {"ZR_TREES_MULTI-THREADED", KEY_BOOL, &m_bMultiThreaded},
        {"ZR_TREES_CULLING_BY_THREAD", KEY_BOOL, &m_bCullingByThread},
        {"ZR_TREES_POPULATE_BY_THREAD", KEY_BOOL, &m_bPopulateByThread},
        {"ZR_TREES_POPULATE_BUFFER_COUNT", KEY_INT, &m_iPopulateBufferCount},
        {"ZR_TREES_SETTING_UNIT_SCALE", KEY_FLOAT, &m_fUnitScale},
        {"ZR_TREES_SETTING_TRANSPARENT_TEXTURE_MODE", KEY_INT, &m_iTransparentTextureMode},
        {"ZR_TREES_SETTING_RENDER_STYLE_WIREFRAME", KEY_BOOL, &m_bRenderWireframe},
        {"ZR_TREES_SETTING_RENDER_BRANCHES", KEY_BOOL, &m_bRenderBranches},
        {"ZR_TREES_SETTING_RENDER_FRONDS", KEY_BOOL, &m_bRenderFronds},
        {"ZR_TREES_SETTING_RENDER_LEAF_MESHES", KEY_BOOL, &m_bRenderLeafMeshes},
        {"ZR_TREES_SETTING_RENDER_LEAF_CARDS", KEY_BOOL, &m_bRenderLeafCards},
        {"ZR_TREES_SETTING_RENDER_BILLBOARDS", KEY_BOOL, &m_bRenderBillboards},
        {"ZR_TREES_SETTING_RENDER_GRASS", KEY_BOOL, &m_bRenderGrass},
        {"ZR_TREES_SETTING_RENDER_SHADOWMAP_OVERLAY", KEY_BOOL, &m_bRenderShadowmapOverlay},
        {"ZR_TREES_SETTING_SHADOWMAP_ADJUST_ACTIVE", KEY_BOOL, &m_bShadowmapAdjustActive},
        {"ZR_TREES_SETTING_SHOW_DEPTH_ONLY_PREPASS", KEY_BOOL, &m_bShowDepthOnlyPrepass},
        {"ZR_TREES_SETTING_RESTRICT_SHADOW_UPDATES", KEY_BOOL, &m_bRestrictShadowUpdates},
        {"ZR_TREES_SETTING_CULL_CELL_SIZE", KEY_FLOAT, &m_fCullCellSize},
        {"ZR_TREES_RENDERINFO_SHADER_PATH", KEY_PATH, &ri.m_strShaderPath},
        {"ZR_TREES_RENDERINFO_MAX_ANISOTROPY", KEY_INT, &ri.m_iMaxAnisotropy},
        {"ZR_TREES_RENDERINFO_HORIZONTAL_BILLBOARDS", KEY_BOOL, &ri.m_bHorizontalBillboards},
        {"ZR_TREES_RENDERINFO_ALPHA_TEST_SCALAR", KEY_FLOAT, &ri.m_fAlphaTestScalar},
        {"ZR_TREES_RENDERINFO_ZPRE_PASS", KEY_BOOL, &ri.m_bZPrePass},
        {"ZR_TREES_RENDERINFO_MAX_BILLBOARDS_BY_BASE", KEY_INT, &ri.m_iMaxBillboardsByBase},
        {"ZR_TREES_RENDERINFO_VISIBILITY", KEY_FLOAT, &ri.m_fVisibility},
        {"ZR_TREES_RENDERINFO_GLOBAL_LIGHT_SCALAR", KEY_FLOAT, &ri.m_fGlobalLightScalar},
        {"ZR_TREES_RENDERINFO_SPECULAR_LIGHTING", KEY_BOOL, &ri.m_bSpecularLighting},
        {"ZR_TREES_RENDERINFO_TRANSMISSION_LIGHTING", KEY_BOOL, &ri.m_bTransmissionLighting},
        {"ZR_TREES_RENDERINFO_DETAIL_LAYER", KEY_BOOL, &ri.m_bDetailLayer},
        {"ZR_TREES_RENDERINFO_DETAIL_NORMAL_MAPPING", KEY_BOOL, &ri.m_bDetailNormalMapping},
        {"ZR_TREES_RENDERINFO_AMBIENT_CONTRAST", KEY_BOOL, &ri.m_bAmbientContrast},
        {"ZR_TREES_RENDERINFO_PROJECTED_COLOUR", KEY_COLOUR, ri.m_afProjectedColour},
        {"ZR_TREES_RENDERINFO_FOG_COLOUR", KEY_COLOUR, ri.m_afFogColour},
        {"ZR_TREES_RENDERINFO_FOG_START_DISTANCE", KEY_FLOAT, &ri.m_fFogStartDistance},
        {"ZR_TREES_RENDERINFO_FOG_END_DISTANCE", KEY_FLOAT, &ri.m_fFogEndDistance},
        {"ZR_TREES_RENDERINFO_SKY_FOG_MIN", KEY_FLOAT, &ri.m_fSkyFogMin},
        {"ZR_TREES_RENDERINFO_SKY_FOG_MAX", KEY_FLOAT, &ri.m_fSkyFogMax},
        {"ZR_TREES_RENDERINFO_SUN_COLOUR", KEY_COLOUR, ri.m_afSunColour},
        {"ZR_TREES_RENDERINFO_SUN_SIZE", KEY_FLOAT, &ri.m_fSunSize},
        {"ZR_TREES_RENDERINFO_SUN_SPREAD_EXPONENT", KEY_FLOAT, &ri.m_fSunSpreadExponent},
        {"ZR_TREES_RENDERINFO_SUN_FOG_BLOOM", KEY_FLOAT, &ri.m_fSunFogBloom},
        {"ZR_TREES_RENDERINFO_SHADOWS_SMOOTH_SHADOWS", KEY_BOOL, &ri.m_bSmoothShadows},
        {"ZR_TREES_RENDERINFO_SHADOWS_SHOW_SHADOW_SPLITS_ON_TERRAIN", KEY_BOOL, &ri.m_bShowShadowSplitsOnTerrain},
        {"ZR_TREES_RENDERINFO_WIND_ENABLED", KEY_BOOL, &ri.m_bWindEnabled},
        {"ZR_TREES_RENDERINFO_WIND_FROND_RIPPLING", KEY_BOOL, &ri.m_bWindFrondRippling},
        {"ZR_TREES_GRASS_TEXTURE", KEY_PATH, &m_strGrassTexture},
        {"ZR_TREES_GRASS_TRANSPARENT_TEXTURE_MODE", KEY_INT, &m_iGrassTransparentTextureMode},
        {"ZR_TREES_GRASS_TEXTURE_ROWS_NUM", KEY_INT, &m_iGrassTextureRows},
        {"ZR_TREES_GRASS_TEXTURE_COLS_NUM", KEY_INT, &m_iGrassTextureCols},
        {"ZR_TREES_GRASS_TEXTURE_TYPES_ROWS_NUM", KEY_INT, &m_iGrassTypesRows},
        {"ZR_TREES_GRASS_TEXTURE_TYPES_COLS_NUM", KEY_INT, &m_iGrassTypesCols},
        {"ZR_TREES_GRASS_RT_SIZE", KEY_INT, &m_iGrassRtSize},
        {"ZR_TREES_GRASS_START_FADE", KEY_FLOAT, &m_fGrassStartFade},
        {"ZR_TREES_GRASS_END_FADE", KEY_FLOAT, &m_fGrassEndFade},
        {"ZR_TREES_GRASS_NORMAL_VARIANCE", KEY_FLOAT, &m_fGrassNormalVariance},
        {"ZR_TREES_GRASS_TERRAIN_MATCH_TOP", KEY_FLOAT, &m_fGrassTerrainMatchTop},
        {"ZR_TREES_GRASS_TERRAIN_MATCH_BOTTOM", KEY_FLOAT, &m_fGrassTerrainMatchBottom},
        {"ZR_TREES_GRASS_LIGHT_SCALAR", KEY_FLOAT, &m_fGrassLightScalar},
        {"ZR_TREES_GRASS_WIND_STRENGTH_RESPONSE", KEY_FLOAT, &w.m_fStrengthResponse},
        {"ZR_TREES_GRASS_WIND_DIRECTION_RESPONSE", KEY_FLOAT, &w.m_fDirectionResponse},
        {"ZR_TREES_GRASS_WIND_HEIGHT_OFFSET", KEY_FLOAT, &w.m_fHeightOffset},
        {"ZR_TREES_GRASS_WIND_PRIMARY_DISTANCE_LOW", KEY_FLOAT, &w.m_fPrimaryDistanceLow},
        {"ZR_TREES_GRASS_WIND_PRIMARY_DISTANCE_HIGH", KEY_FLOAT, &w.m_fPrimaryDistanceHigh},
        {"ZR_TREES_GRASS_WIND_PRIMARY_FREQ_LOW", KEY_FLOAT, &w.m_fPrimaryFreqLow},
        {"ZR_TREES_GRASS_WIND_PRIMARY_FREQ_HIGH", KEY_FLOAT, &w.m_fPrimaryFreqHigh},
        {"ZR_TREES_GRASS_WIND_SECONDARY_DISTANCE_LOW", KEY_FLOAT, &w.m_fSecondaryDistanceLow},
        {"ZR_TREES_GRASS_WIND_SECONDARY_DISTANCE_HIGH", KEY_FLOAT, &w.m_fSecondaryDistanceHigh},
        {"ZR_TREES_GRASS_WIND_SECONDARY_FREQ_LOW", KEY_FLOAT, &w.m_fSecondaryFreqLow},
        {"ZR_TREES_GRASS_WIND_SECONDARY_FREQ_HIGH", KEY_FLOAT, &w.m_fSecondaryFreqHigh},
        {"ZR_TREES_GRASS_WIND_GUST_FREQ", KEY_FLOAT, &w.m_fGustFreq},
        {"ZR_TREES_GRASS_WIND_GUST_PRIMARY_DISTANCE", KEY_FLOAT, &w.m_fGustPrimaryDistance},
        {"ZR_TREES_GRASS_WIND_GUST_STRENGTH_MIN", KEY_FLOAT, &w.m_fGustStrengthMin},
        {"ZR_TREES_GRASS_WIND_GUST_STRENGTH_MAX", KEY_FLOAT, &w.m_fGustStrengthMax},
        {"ZR_TREES_GRASS_WIND_GUST_DURATION_MIN", KEY_FLOAT, &w.m_fGustDurationMin},
        {"ZR_TREES_GRASS_WIND_GUST_DURATION_MAX", KEY_FLOAT, &w.m_fGustDurationMax},
        {"ZR_TREES_GRASS_WIND_EXPONENTS_PRIMARY", KEY_FLOAT, &w.m_fExponentsPrimary},
        {"ZR_TREES_GRASS_WIND_EXPONENTS_SECONDARY", KEY_FLOAT, &w.m_fExponentsSecondary},
        {"ZR_TREES_GRASS_PLACEMENT_FREQ", KEY_FLOAT, &t.m_fFrequency},
        {"ZR_TREES_GRASS_PLACEMENT_ELEVATION_RANGE_LOW", KEY_FLOAT, &t.m_fElevationLow},
        {"ZR_TREES_GRASS_PLACEMENT_ELEVATION_RANGE_HIGH", KEY_FLOAT, &t.m_fElevationHigh},
        {"ZR_TREES_GRASS_PLACEMENT_SLOPE_RANGE_LOW", KEY_FLOAT, &t.m_fSlopeLow},
        {"ZR_TREES_GRASS_PLACEMENT_SLOPE_RANGE_HIGH", KEY_FLOAT, &t.m_fSlopeHigh},
        {"ZR_TREES_GRASS_PLACEMENT_WIDTH_RANGE_LOW", KEY_FLOAT, &t.m_fWidthLow},
        {"ZR_TREES_GRASS_PLACEMENT_WIDTH_RANGE_HIGH", KEY_FLOAT, &t.m_fWidthHigh},
        {"ZR_TREES_GRASS_PLACEMENT_HEIGHT_RANGE_LOW", KEY_FLOAT, &t.m_fHeightLow},
        {"ZR_TREES_GRASS_PLACEMENT_HEIGHT_RANGE_HIGH", KEY_FLOAT, &t.m_fHeightHigh},
    };
    ZrTreesQuality& q = m_akQuality[record < QUALITY_COUNT ? record : 0];
    const Key qualities[] = {
        {"ZR_TREES_SETTING_LOD_SCALE", KEY_FLOAT, &q.m_fLodScale},
        {"ZR_TREES_GRASS_DENSITY", KEY_INT, &q.m_iGrassDensity},
        {"ZR_TREES_GRASS_CELL_SIZE", KEY_FLOAT, &q.m_fGrassCellSize},
    };
    const ZrString8 key = ZrToUtf8(name);
    const Key* table = quality ? qualities : settings;
    const size_t count = quality ? sizeof(qualities) / sizeof(Key) : sizeof(settings) / sizeof(Key);
    for (size_t i = 0; i < count; ++i)
        if (std::strcmp(table[i].m_pName, key.CStr()) == 0)
            return ParseValue(table[i], value);
    return true; // keys of other tables are ignored
}

bool ZrTreesConfiguration::Parse(const ZrPath& given)
{
    ZrPath path = given;
    if (!path.IsValid() || path.IsEmpty())
        path = ZrPath(ZrString16(g_kZrTreesRenderConfigPath.CStr()));
    if (!path.IsValid() || path.IsEmpty()) {
        ApplyDefaults();
        return true;
    }
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->LoadDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error loading the trees config in %s: %s\n", ZrToUtf8(path).CStr(),
                     documents ? "the document cannot be read" : "no document manager");
        if (documents)
            ZrReportBadFileAt(path, "it is not a well-formed XML document");
        return false;
    }
    if (!ParseRoot(root.Get())) {
        ZrReportBadFileAt(path, "it is not a trees configuration");
        return false;
    }
    return true;
}

bool ZrTreesConfiguration::ParseRoot(const ZrXmlNode* root)
{
    if (!root)
        return false;
    const ZrString8 rootName = ZrToUtf8(root->GetName());
    if (std::strcmp(rootName.CStr(), "params") != 0) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config />\n", rootName.CStr());
        return false;
    }
    m_kPlacementTemplate = ZrTreesGrassCell();
    const ZrConstString16 settingsName(u"settings"), nameKey(u"name"), valueKey(u"value"), qualityKey(u"quality");
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* child = root->GetChild(i);
        ZrString16 name, value;
        if (child->GetName() == settingsName) {
            if (!child->FindAttribute(nameKey, name) || !child->FindAttribute(valueKey, value) ||
                !ReadSetting(name, value, false, 0))
                return false;
            continue;
        }
        ZrString16 qualityText;
        i32 record = -1;
        if (!child->FindAttribute(qualityKey, qualityText))
            return false;
        const ZrString8 q = ZrToUtf8(qualityText);
        // An unsigned integer below 4, digits only.
        if (!q.CStr()[0] || std::strspn(q.CStr(), "0123456789") != std::strlen(q.CStr()) || !ParseInt(q, record) ||
            record < 0 || record >= i32(QUALITY_COUNT))
            return false;
        for (u32 k = child->GetChildCount(); k-- > 0;) {
            const ZrXmlNode* entry = child->GetChild(k);
            if (!entry->FindAttribute(nameKey, name) || !entry->FindAttribute(valueKey, value) ||
                !ReadSetting(name, value, true, u32(record)))
                return false;
        }
    }
    Clamp();
    ResetLightMaterial();
    m_kRenderInfo.m_iShadowMapCount = 0;
    m_kRenderInfo.m_iShadowMapSize = 0;
    BuildGrassCells();
    return true;
}

void ZrTreesConfiguration::Clamp()
{
    auto side = [](i32& v, const char* key) {
        if (v < 1)
            v = 1;
        if (v > MAX_GRASS_ATLAS_SIDE) {
            ZR_LOG_WARNING("%s %d is above %d; using %d\n", key, v, MAX_GRASS_ATLAS_SIDE, MAX_GRASS_ATLAS_SIDE);
            v = MAX_GRASS_ATLAS_SIDE;
        }
    };
    side(m_iGrassTextureRows, "ZR_TREES_GRASS_TEXTURE_ROWS_NUM");
    side(m_iGrassTextureCols, "ZR_TREES_GRASS_TEXTURE_COLS_NUM");
    side(m_iGrassTypesRows, "ZR_TREES_GRASS_TEXTURE_TYPES_ROWS_NUM");
    side(m_iGrassTypesCols, "ZR_TREES_GRASS_TEXTURE_TYPES_COLS_NUM");
    if (m_iGrassRtSize < MIN_GRASS_RT_SIZE || m_iGrassRtSize > MAX_GRASS_RT_SIZE) {
        const i32 clamped = m_iGrassRtSize < MIN_GRASS_RT_SIZE ? MIN_GRASS_RT_SIZE : MAX_GRASS_RT_SIZE;
        ZR_LOG_WARNING("ZR_TREES_GRASS_RT_SIZE %d lies outside %d to %d; using %d\n", m_iGrassRtSize,
                       MIN_GRASS_RT_SIZE, MAX_GRASS_RT_SIZE, clamped);
        m_iGrassRtSize = clamped;
    }
}

void ZrTreesConfiguration::ApplyDefaults()
{
    m_bMultiThreaded = m_bCullingByThread = m_bPopulateByThread = false;
    m_iPopulateBufferCount = 4;
    m_fUnitScale = 1.0f;
    m_iTransparentTextureMode = 0;
    m_bRenderWireframe = false;
    m_bRenderBranches = m_bRenderFronds = m_bRenderLeafMeshes = m_bRenderLeafCards = m_bRenderBillboards = true;
    m_bRenderGrass = true;
    m_bRenderShadowmapOverlay = m_bShadowmapAdjustActive = m_bShowDepthOnlyPrepass = false;
    m_bRestrictShadowUpdates = true;
    m_fCullCellSize = 100.0f;
    m_kRenderInfo = ZrTreesRenderInfo();
    ParsePath(ZrConstString16(u"Tree\\Shaders\\"), m_kRenderInfo.m_strShaderPath);
    ParsePath(ZrConstString16(u"Forests\\UK\\Grass\\PhotoGrass.dds"), m_strGrassTexture);
    m_iGrassTransparentTextureMode = 2;
    m_iGrassTextureRows = m_iGrassTextureCols = 2;
    m_iGrassTypesRows = m_iGrassTypesCols = 1;
    m_iGrassRtSize = 512;
    m_fGrassStartFade = 100.0f;
    m_fGrassEndFade = 150.0f;
    m_fGrassNormalVariance = 0.4f;
    m_fGrassTerrainMatchTop = 0.25f;
    m_fGrassTerrainMatchBottom = 1.0f;
    m_fGrassLightScalar = 1.0f;
    m_kGrassWind = ZrTreesGrassWind();
    for (ZrTreesQuality& q : m_akQuality)
        q = ZrTreesQuality();
    m_uQualityIndex = 0;
    // The default configuration's own placement template (not the one a file starts from).
    m_kPlacementTemplate = ZrTreesGrassCell();
    m_kPlacementTemplate.m_fElevationLow = -1000.0f;
    m_kPlacementTemplate.m_fElevationHigh = 10000.0f;
    m_kPlacementTemplate.m_fWidthLow = 0.7f;
    m_kPlacementTemplate.m_fWidthHigh = 1.0f;
    m_kPlacementTemplate.m_fHeightLow = 1.0f;
    m_kPlacementTemplate.m_fHeightHigh = 1.0f;
    ResetLightMaterial();
    m_kRenderInfo.m_iShadowMapCount = 3;
    m_kRenderInfo.m_iShadowMapSize = 2048;
    BuildGrassCells();
}

void ZrTreesConfiguration::BuildGrassCells()
{
    const i32 n = m_iGrassTextureCols * m_iGrassTextureRows;
    std::vector<ZrTreesGrassCell> cells(size_t(n > 0 ? n : 0), m_kPlacementTemplate);
    m_fGrassFrequencySum = 0.0f;
    for (i32 i = 0; i < n; ++i) {
        for (const ZrTreesGrassCell& previous : m_aGrassCells)
            if (previous.m_iCellIndex == i) {
                cells[size_t(i)] = previous;
                break;
            }
        m_fGrassFrequencySum += cells[size_t(i)].m_fFrequency;
    }
    m_aGrassCells.swap(cells);
}
