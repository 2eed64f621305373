// ZrPitchUtility: the pitch utility's instance, the pitches file and the records' lookups.
#include "match/ZrPitchUtility.h"

#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "match/ZrMatchNames.h"

#include <cmath>

ZR_SETTING_UCS2(g_kPitchUtilsPath, "ZR_PITCH_UTILS_PATH", ZrSettings::CATEGORY_TUNABLE,
    u"Scripts\\PitchInfo\\PitchesInfo.xml");

const char16_t* const ZrPitchWeather::VALUE_NAMES[VALUE_COUNT] = {
    u"ball_ground_pass_basic_ratio_for_damping_low_pass",
    u"ball_ground_pass_max_dist_step1",
    u"ball_ground_pass_increasing_ratio_step1",
    u"ball_ground_pass_max_dist_step2",
    u"ball_ground_pass_increasing_ratio_step2",
    u"ball_ground_pass_bouncing_value_step2",
    u"ball_ground_pass_max_dist_step3",
    u"ball_ground_pass_decreasing_ratio_step3",
    u"ball_ground_pass_bouncing_value_step3",
    u"ball_ground_pass_decreasing_ratio_step4",
    u"ball_ground_pass_bouncing_value_step4",
    u"ball_high_pass_distance_limit",
    u"ball_high_pass_increasing_ratio",
    u"ball_high_pass_lower_distance_limit_factor",
    u"ball_high_pass_higher_distance_limit_factor",
    u"ball_max_dist_used_for_computations",
    u"ball_min_parabola_high_offset",
    u"ball_max_parabola_high_offset",
};

const ZrVec3 ZrPitchUtility::s_kOrigin(0.0f, 0.0f, 0.0f);

namespace
{
ZrPitchUtility* s_pPitches = nullptr;

// a + b * s, each product and sum in float.
ZrVec3 Along(const ZrVec3& a, const ZrVec3& b, f32 s)
{
    return ZrVec3(a.m_fX + b.m_fX * s, a.m_fY + b.m_fY * s, a.m_fZ + b.m_fZ * s);
}

void LogMissing(const char* key)
{
    ZR_LOG_ERROR("Pitch has no %s!\n", key);
}

// The attribute's number into out; a missing attribute is false, a text that is no finite number leaves out as it
// was (a non-finite size would poison every derived point).
bool ReadNumber(const ZrXmlNode* node, const char* key, f32& out)
{
    ZrString16 name;
    name.FromUtf8(key);
    ZrString16 text;
    if (!node->GetAttribute(name, text))
        return false;
    f32 value = 0.0f;
    if (text.ToFloat(&value) && std::isfinite(value))
        out = value;
    return true;
}

bool ReadRequired(const ZrXmlNode* node, const char* key, f32& out)
{
    if (ReadNumber(node, key, out))
        return true;
    LogMissing(key);
    return false;
}

// The side block of side k: E the goal-line centre, d the direction into the pitch, s the right of a viewer on E.
void FillSide(ZrVec3* block, const ZrVec3& e, const ZrVec3& d, const ZrVec3& s, const f32* dims, f32 penalty)
{
    const f32 goal = dims[ZrPitchInfo::GOAL_WIDTH] / 2.0f;
    const f32 box = dims[ZrPitchInfo::BOX_WIDTH] / 2.0f;
    const f32 boxLength = dims[ZrPitchInfo::BOX_LENGTH];
    const f32 six = dims[ZrPitchInfo::SIX_YARDS_BOX_WIDTH] / 2.0f;
    const f32 sixLength = dims[ZrPitchInfo::SIX_YARDS_BOX_LENGTH];
    block[ZrPitchInfo::SIDE_GOAL_LINE_CENTRE] = e;
    block[ZrPitchInfo::SIDE_DIRECTION] = d;
    block[ZrPitchInfo::SIDE_RIGHT_POST] = Along(e, s, goal);
    block[ZrPitchInfo::SIDE_LEFT_POST] = Along(e, s, -goal);
    block[ZrPitchInfo::SIDE_PENALTY_SPOT] = Along(e, d, penalty);
    block[ZrPitchInfo::SIDE_BOX_RIGHT_LINE] = Along(e, s, box);
    block[ZrPitchInfo::SIDE_BOX_RIGHT_FRONT] = Along(Along(e, s, box), d, boxLength);
    block[ZrPitchInfo::SIDE_BOX_LEFT_LINE] = Along(e, s, -box);
    block[ZrPitchInfo::SIDE_BOX_LEFT_FRONT] = Along(Along(e, s, -box), d, boxLength);
    block[ZrPitchInfo::SIDE_BOX_FRONT_SIX_YARD_LEFT] = Along(Along(e, d, boxLength), s, -six);
    block[ZrPitchInfo::SIDE_BOX_FRONT_SIX_YARD_RIGHT] = Along(Along(e, d, boxLength), s, six);
    block[ZrPitchInfo::SIDE_SIX_YARD_RIGHT_LINE] = Along(e, s, six);
    block[ZrPitchInfo::SIDE_SIX_YARD_RIGHT_FRONT] = Along(Along(e, s, six), d, sixLength);
    block[ZrPitchInfo::SIDE_SIX_YARD_LEFT_LINE] = Along(e, s, -six);
    block[ZrPitchInfo::SIDE_SIX_YARD_LEFT_FRONT] = Along(Along(e, s, -six), d, sixLength);
}
} // namespace

ZrPitchUtility* ZrPitchUtility::CreateInstance()
{
    if (s_pPitches)
        return nullptr;
    s_pPitches = new ZrPitchUtility();
    return s_pPitches;
}

void ZrPitchUtility::DestroyInstance()
{
    delete s_pPitches;
    s_pPitches = nullptr;
}

ZrPitchUtility* ZrPitchUtility::Instance()
{
    return s_pPitches;
}

bool ZrPitchUtility::LoadPitches()
{
    return LoadPitches(
        ZrPath::FromSetting("ZR_PITCH_UTILS_PATH", g_kPitchUtilsPath, u"Scripts\\PitchInfo\\PitchesInfo.xml"));
}

bool ZrPitchUtility::LoadPitches(const ZrPath& path)
{
    m_kPitches.clear();
    m_kWeathers.clear();
    m_bLoaded = true;
    ZrXmlDocManager* documents = ZrXmlDocManager::GetInstance();
    ZrRefPtr<ZrXmlNode> root = documents ? documents->GetDocument(path) : ZrRefPtr<ZrXmlNode>();
    if (!root) {
        ZR_LOG_ERROR("Error parsing %s. Last error = %s\n", ZrNarrow(path.ToString16()).CStr(),
                     documents ? "the document could not be read" : "no XML document manager");
        ZR_LOG_ERROR("%s", "ZrPitchUtility::LoadPitches(), xml file not found!\n");
        return false;
    }
    return LoadPitchesRoot(root.Get());
}

bool ZrPitchUtility::LoadPitchesRoot(const ZrXmlNode* root)
{
    m_kPitches.clear();
    m_kWeathers.clear();
    m_bLoaded = true;
    if (!root || !(root->GetName() == u"config")) {
        ZR_LOG_ERROR("Unexpected tag %s looking for <config />\n", root ? ZrNarrow(root->GetName()).CStr() : "");
        ZR_LOG_ERROR("%s", "ZrPitchUtility::LoadPitches(), xml file not found!\n");
        return false;
    }
    // Last to first, each stored by assignment: of two records with one name the earlier in the file wins.
    for (u32 i = root->GetChildCount(); i-- > 0;) {
        const ZrXmlNode* node = root->GetChild(i);
        bool parsed = true;
        if (node->GetName() == u"pitch") {
            ZrPitchInfo pitch;
            parsed = ParsePitch(node, pitch);
            if (parsed)
                m_kPitches[pitch.m_kId.m_uValue] = pitch;
        } else if (node->GetName() == u"weather") {
            ZrPitchWeather weather;
            parsed = ParseWeather(node, weather);
            if (parsed)
                m_kWeathers[weather.m_kId.m_uValue] = weather;
        }
        if (!parsed) {
            ZR_LOG_ERROR("%s", "ZrPitchUtility::LoadPitches(), xml file not found!\n");
            return false;
        }
    }
    return true;
}

bool ZrPitchUtility::ParsePitch(const ZrXmlNode* node, ZrPitchInfo& out)
{
    out = ZrPitchInfo();
    if (!node->GetAttribute(u"name", out.m_strWideName)) {
        ZR_LOG_ERROR("%s", "Pitch has no name!\n");
        return false;
    }
    out.m_strName = ZrNarrow(out.m_strWideName);
    out.m_kId = ZrLabel8(out.m_strName);
    ZrString16 scene;
    if (!node->GetAttribute(u"physics_scene", scene)) {
        ZR_LOG_ERROR("%s", "Pitch has no physics scene!\n");
        return false;
    }
    out.m_strPhysicsScene = ZrNarrow(scene);

    f32 centre[3] = {0.0f, 0.0f, 0.0f};
    f32* dims = out.m_afDimensions;
    f32 penalty = 11.0f;
    if (!ReadRequired(node, "center_x", centre[0]) || !ReadRequired(node, "center_y", centre[1]) ||
        !ReadRequired(node, "center_z", centre[2]) || !ReadRequired(node, "width", dims[ZrPitchInfo::WIDTH]) ||
        !ReadRequired(node, "length", dims[ZrPitchInfo::LENGTH]))
        return false;
    ReadNumber(node, "rotation_degree", dims[ZrPitchInfo::ROTATION_DEGREE]);
    ReadNumber(node, "penalty_spot_distance", penalty);
    if (!ReadRequired(node, "box_width", dims[ZrPitchInfo::BOX_WIDTH]) ||
        !ReadRequired(node, "box_length", dims[ZrPitchInfo::BOX_LENGTH]) ||
        !ReadRequired(node, "six_yards_box_width", dims[ZrPitchInfo::SIX_YARDS_BOX_WIDTH]) ||
        !ReadRequired(node, "six_yards_box_length", dims[ZrPitchInfo::SIX_YARDS_BOX_LENGTH]) ||
        !ReadRequired(node, "goal_width", dims[ZrPitchInfo::GOAL_WIDTH]) ||
        !ReadRequired(node, "goal_length", dims[ZrPitchInfo::GOAL_LENGTH]) ||
        !ReadRequired(node, "goal_high", dims[ZrPitchInfo::GOAL_HIGH]) ||
        !ReadRequired(node, "center_circle_radius", dims[ZrPitchInfo::CENTER_CIRCLE_RADIUS]))
        return false;

    constexpr f32 PI = 3.1415927f;
    const f32 theta = dims[ZrPitchInfo::ROTATION_DEGREE] * (2.0f * PI) / 360.0f;
    const ZrVec3 c(centre[0], centre[1], centre[2]);
    const ZrVec3 d0(std::cos(theta), -std::sin(theta), 0.0f);
    // D0 x up.
    const ZrVec3 s0(d0.m_fY, -d0.m_fX, 0.0f);
    const ZrVec3 d1(-d0.m_fX, -d0.m_fY, 0.0f);
    const ZrVec3 s1(-s0.m_fX, -s0.m_fY, 0.0f);
    const f32 halfWidth = dims[ZrPitchInfo::WIDTH] / 2.0f;
    const f32 halfLength = dims[ZrPitchInfo::LENGTH] / 2.0f;

    ZrVec3* p = out.m_akPoints;
    const ZrVec3 e0 = Along(c, d0, -halfLength);
    const ZrVec3 e1 = Along(c, d0, halfLength);
    p[ZrPitchInfo::POINT_CENTRE] = c;
    p[ZrPitchInfo::POINT_TOUCH_LINE_A] = Along(c, s0, halfWidth);
    p[ZrPitchInfo::POINT_TOUCH_LINE_B] = Along(c, s0, -halfWidth);
    p[ZrPitchInfo::POINT_CORNER_1] = Along(e0, s0, halfWidth);
    p[ZrPitchInfo::POINT_CORNER_2] = Along(e0, s0, -halfWidth);
    p[ZrPitchInfo::POINT_CORNER_3] = Along(e1, s0, -halfWidth);
    p[ZrPitchInfo::POINT_CORNER_4] = Along(e1, s0, halfWidth);
    p[ZrPitchInfo::POINT_RESTART] = s_kOrigin;
    FillSide(p + ZrPitchInfo::POINT_SIDE_0, e0, d0, s0, dims, penalty);
    FillSide(p + ZrPitchInfo::POINT_SIDE_1, e1, d1, s1, dims, penalty);
    return true;
}

namespace
{
// The point's coordinates along d and along s (d x up) from the origin o, in the horizontal plane.
void LocalCoordinates(const ZrVec3& point, const ZrVec3& o, const ZrVec3& d, f32& along, f32& across)
{
    const f32 x = point.m_fX - o.m_fX;
    const f32 y = point.m_fY - o.m_fY;
    along = x * d.m_fX + y * d.m_fY;
    across = x * d.m_fY - y * d.m_fX;
}
} // namespace

bool ZrPitchUtility::IsInsidePitch(const ZrPitchInfo& pitch, const ZrVec3& point, f32 margin)
{
    f32 along = 0.0f;
    f32 across = 0.0f;
    LocalCoordinates(point, pitch.m_akPoints[ZrPitchInfo::POINT_CENTRE],
                     pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION), along, across);
    return std::fabs(along) <= pitch.m_afDimensions[ZrPitchInfo::LENGTH] / 2.0f + margin &&
           std::fabs(across) <= pitch.m_afDimensions[ZrPitchInfo::WIDTH] / 2.0f + margin;
}

bool ZrPitchUtility::IsInsideBox(const ZrPitchInfo& pitch, u32 side, const ZrVec3& point, f32 margin)
{
    f32 along = 0.0f;
    f32 across = 0.0f;
    LocalCoordinates(point, pitch.GetSidePoint(side, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE),
                     pitch.GetSidePoint(side, ZrPitchInfo::SIDE_DIRECTION), along, across);
    return along >= -margin && along <= pitch.m_afDimensions[ZrPitchInfo::BOX_LENGTH] + margin &&
           std::fabs(across) <= pitch.m_afDimensions[ZrPitchInfo::BOX_WIDTH] / 2.0f + margin;
}

bool ZrPitchUtility::ParseWeather(const ZrXmlNode* node, ZrPitchWeather& out)
{
    out = ZrPitchWeather();
    ZrString16 name;
    if (!node->GetAttribute(u"name", name)) {
        ZR_LOG_ERROR("%s", "Pitch has no name!\n");
        return false;
    }
    out.m_kId = ZrLabel8(ZrNarrow(name));
    for (u32 i = 0; i < ZrPitchWeather::VALUE_COUNT; ++i) {
        ZrString16 text;
        if (!node->GetAttribute(ZrPitchWeather::VALUE_NAMES[i], text)) {
            LogMissing(ZrNarrow(ZrString16(ZrPitchWeather::VALUE_NAMES[i])).CStr());
            return false;
        }
        f32 value = 0.0f;
        if (text.ToFloat(&value) && std::isfinite(value))
            out.m_afValues[i] = value;
    }
    return true;
}

const ZrPitchInfo* ZrPitchUtility::FindPitch(ZrLabel8 id) const
{
    const auto found = m_kPitches.find(id.m_uValue);
    return found != m_kPitches.end() ? &found->second : nullptr;
}

const ZrVec3* ZrPitchUtility::GetPitchPointA(ZrLabel8 id, const ZrPitchUtility* pitches)
{
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(id) : nullptr;
    return pitch ? &pitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE) : &s_kOrigin;
}

const ZrVec3* ZrPitchUtility::GetPitchPointB(ZrLabel8 id, const ZrPitchUtility* pitches)
{
    const ZrPitchInfo* pitch = pitches ? pitches->FindPitch(id) : nullptr;
    return pitch ? &pitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE) : &s_kOrigin;
}

f32 ZrPitchUtility::GetPitchCenterX(ZrLabel8 id) const
{
    const ZrPitchInfo* pitch = FindPitch(id);
    return pitch ? pitch->m_akPoints[ZrPitchInfo::POINT_CENTRE].m_fX : 0.0f;
}

f32 ZrPitchUtility::GetPitchCenterY(ZrLabel8 id) const
{
    const ZrPitchInfo* pitch = FindPitch(id);
    return pitch ? pitch->m_akPoints[ZrPitchInfo::POINT_CENTRE].m_fY : 0.0f;
}

f32 ZrPitchUtility::GetPitchFloatA(ZrLabel8 id) const
{
    const ZrVec3& e = *GetPitchPointA(id, this);
    return id == ZrPitchNames::g_kLabelBigPitch ? e.m_fX : e.m_fY;
}

f32 ZrPitchUtility::GetPitchFloatB(ZrLabel8 id) const
{
    const ZrVec3& e = *GetPitchPointB(id, this);
    return id == ZrPitchNames::g_kLabelBigPitch ? e.m_fX : e.m_fY;
}

f32 ZrPitchUtility::GetPitchFloatG(ZrLabel8 id) const
{
    const ZrPitchInfo* pitch = FindPitch(id);
    const ZrVec3& line = pitch ? pitch->m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_B] : s_kOrigin;
    return id == ZrPitchNames::g_kLabelBigPitch ? line.m_fY : line.m_fX;
}

f32 ZrPitchUtility::GetPitchFloatH(ZrLabel8 id) const
{
    const ZrPitchInfo* pitch = FindPitch(id);
    const ZrVec3& line = pitch ? pitch->m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_A] : s_kOrigin;
    return id == ZrPitchNames::g_kLabelBigPitch ? line.m_fY : line.m_fX;
}

void ZrPitchUtility::SetRestartPoint(ZrLabel8 id, const ZrVec3& point)
{
    const auto found = m_kPitches.find(id.m_uValue);
    if (found != m_kPitches.end())
        found->second.m_akPoints[ZrPitchInfo::POINT_RESTART] = point;
}

const ZrPitchWeather* ZrPitchUtility::GetWeather(ZrLabel8 id) const
{
    auto found = m_kWeathers.find(id.m_uValue);
    if (found == m_kWeathers.end())
        found = m_kWeathers.find(ZrWeatherNames::g_kLabelNormal.m_uValue);
    return found != m_kWeathers.end() ? &found->second : nullptr;
}
