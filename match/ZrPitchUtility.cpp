// ZrPitchUtility: the pitch utility's instance, the pitches file and the records' lookups.
#include "match/ZrPitchUtility.h"

#include "app/ZrGameClassIndex.h"
#include "core/ZrLogger.h"
#include "core/ZrPath.h"
#include "core/ZrSettings.h"
#include "core/ZrXmlDocManager.h"
#include "core/ZrXmlNode.h"
#include "match/ZrMatchManagerSettings.h"
#include "match/ZrMatchNames.h"
#include "rtti/ZrRttiClass.h"

#include <cmath>

ZR_SETTING_UCS2(g_kPitchUtilsPath, "ZR_PITCH_UTILS_PATH", ZrSettings::CATEGORY_TUNABLE,
    u"Scripts\\PitchInfo\\PitchesInfo.xml");

namespace
{
void BuildPitchUtility(ZrRttiGenericClass* type)
{
    using C = ZrPitchUtility;
    ZrRttiRegisterStaticFunction<&C::Instance>(type, "Instance");
    ZrRttiRegisterMethod<C, &C::IsInitialized>(type, "IsInitialized");
    ZrRttiRegisterMethod<C, static_cast<bool (C::*)()>(&C::LoadPitches)>(type, "LoadPitches");
}
} // namespace

ZR_RTTI_DEFINE_GENERIC_ROOT_CLASS(ZrPitchUtility, "ZrPitchUtility", RTTI_MODULE_GAME, CLASS_INDEX_ZrPitchUtility,
                                  ZR_RTTI_FLAGS_NEVER_CREATED, BuildPitchUtility)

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
    // Every other weather falls back to "normal"; without it the kicks use their built-in values.
    if (m_kWeathers.find(ZrWeatherNames::g_kLabelNormal.m_uValue) == m_kWeathers.end())
        ZR_LOG_ERROR("%s", "ZrPitchUtility::LoadPitches(), no \"normal\" weather: kicks use built-in values\n");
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

bool ZrPitchUtility::IsInsideRestrictedArea(const ZrPitchInfo& pitch, const ZrVec3& point, f32 margin)
{
    for (u32 side = 2; side-- > 0;) {
        f32 along = 0.0f;
        f32 across = 0.0f;
        // Each side's direction points from its goal line into the pitch.
        LocalCoordinates(point, pitch.GetSidePoint(side, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE),
                         pitch.GetSidePoint(side, ZrPitchInfo::SIDE_DIRECTION), along, across);
        if (along < -margin)
            return true;
    }
    return false;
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

const ZrVec3& ZrPitchUtility::BoxFrontCorner(ZrLabel8 id, u32 side, u32 corner) const
{
    const ZrPitchInfo* pitch = FindPitch(id);
    return pitch ? pitch->GetSidePoint(side, corner) : s_kOrigin;
}

const ZrVec3& ZrPitchUtility::GetBoxFrontCornerA0(ZrLabel8 id) const
{
    return BoxFrontCorner(id, 0, ZrPitchInfo::SIDE_BOX_RIGHT_FRONT);
}

const ZrVec3& ZrPitchUtility::GetBoxFrontCornerB0(ZrLabel8 id) const
{
    return BoxFrontCorner(id, 0, ZrPitchInfo::SIDE_BOX_LEFT_FRONT);
}

const ZrVec3& ZrPitchUtility::GetBoxFrontCornerA1(ZrLabel8 id) const
{
    return BoxFrontCorner(id, 1, ZrPitchInfo::SIDE_BOX_RIGHT_FRONT);
}

const ZrVec3& ZrPitchUtility::GetBoxFrontCornerB1(ZrLabel8 id) const
{
    return BoxFrontCorner(id, 1, ZrPitchInfo::SIDE_BOX_LEFT_FRONT);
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

namespace
{
constexpr f32 kEpsilon = 1.1920929e-07f;

ZrVec3 Minus(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

f32 SquaredDistance(const ZrVec3& a, const ZrVec3& b)
{
    return Minus(a, b).SquaredLength();
}

// The foot of p on the line through a along dir.
ZrVec3 Foot(const ZrVec3& p, const ZrVec3& a, const ZrVec3& dir)
{
    const f32 length = dir.SquaredLength();
    const f32 t = length > 0.0f ? Minus(p, a).Dot(dir) / length : 0.0f;
    return Along(a, dir, t);
}

// D x up: the right of a viewer looking along d.
ZrVec3 RightOf(const ZrVec3& d)
{
    return ZrVec3(d.m_fY, -d.m_fX, 0.0f);
}

u32 SideOf(bool f)
{
    return f ? 0u : 1u;
}

ZrPitchInfo MakeZeroPitch()
{
    ZrPitchInfo zero;
    for (ZrVec3& point : zero.m_akPoints)
        point = ZrVec3(0.0f, 0.0f, 0.0f);
    return zero;
}

ZrVec3 Flat(const ZrVec3& p, f32 z)
{
    return ZrVec3(p.m_fX, p.m_fY, z);
}
} // namespace

const ZrPitchInfo& ZrPitchUtility::Pitch(ZrLabel8 id) const
{
    static const ZrPitchInfo s_kZero = MakeZeroPitch();
    const ZrPitchInfo* pitch = FindPitch(id);
    if (pitch)
        return *pitch;
    if (m_kUnknownIds.insert(id.m_uValue).second)
        ZR_LOG_ERROR("ZrPitchUtility: no pitch with id %u\n", id.m_uValue);
    return s_kZero;
}

f32 ZrPitchUtility::DistanceXY(const ZrVec3& a, const ZrVec3& b)
{
    return std::sqrt(SquaredDistanceXY(a, b));
}

f32 ZrPitchUtility::SquaredDistanceXY(const ZrVec3& a, const ZrVec3& b)
{
    const f32 x = a.m_fX - b.m_fX;
    const f32 y = a.m_fY - b.m_fY;
    return x * x + y * y;
}

bool ZrPitchUtility::IsInsideRectangle(const ZrVec3& b, const ZrVec3& a, const ZrVec3& c, const ZrVec3& p)
{
    const f32 ux = a.m_fX - b.m_fX;
    const f32 uy = a.m_fY - b.m_fY;
    const f32 vx = c.m_fX - b.m_fX;
    const f32 vy = c.m_fY - b.m_fY;
    const f32 px = p.m_fX - b.m_fX;
    const f32 py = p.m_fY - b.m_fY;
    const f32 pu = px * ux + py * uy;
    const f32 pv = px * vx + py * vy;
    return pu >= 0.0f && pu <= ux * ux + uy * uy && pv >= 0.0f && pv <= vx * vx + vy * vy;
}

bool ZrPitchUtility::IsInsidePitch(ZrLabel8 id, const ZrVec3& p, f32 margin) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3& d0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 s0 = RightOf(d0);
    const ZrVec3 b = Along(Along(pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_1], d0, -margin), s0, margin);
    const ZrVec3 a = Along(Along(pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_4], d0, margin), s0, margin);
    const ZrVec3 c = Along(Along(pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_2], d0, -margin), s0, -margin);
    return IsInsideRectangle(b, a, c, p);
}

bool ZrPitchUtility::IsInsideStadium(ZrLabel8 id, const ZrVec3& p) const
{
    return IsInsidePitch(id, p,
                         id == ZrPitchNames::g_kLabelBigPitch ? g_fPitchUtilsBigPitchStadiumOffset
                                                              : g_fPitchUtilsSmallPitchStadiumOffset);
}

namespace
{
bool InsideSideRectangle(const ZrPitchInfo& pitch, u32 k, const ZrVec3& p, f32 margin, bool behind, u32 rightLine,
                         u32 rightFront, u32 leftLine)
{
    const ZrVec3& d = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 s = RightOf(d);
    const f32 back = behind ? -margin : 0.0f;
    const ZrVec3 b = Along(Along(pitch.GetSidePoint(k, rightLine), s, margin), d, back);
    const ZrVec3 a = Along(Along(pitch.GetSidePoint(k, rightFront), d, margin), s, margin);
    const ZrVec3 c = Along(Along(pitch.GetSidePoint(k, leftLine), s, -margin), d, back);
    return ZrPitchUtility::IsInsideRectangle(b, a, c, p);
}
} // namespace

bool ZrPitchUtility::IsInsideBox(ZrLabel8 id, bool f, const ZrVec3& p, f32 margin, bool behind) const
{
    return InsideSideRectangle(Pitch(id), SideOf(f), p, margin, behind, ZrPitchInfo::SIDE_BOX_RIGHT_LINE,
                               ZrPitchInfo::SIDE_BOX_RIGHT_FRONT, ZrPitchInfo::SIDE_BOX_LEFT_LINE);
}

bool ZrPitchUtility::IsInsideAnyBox(ZrLabel8 id, const ZrVec3& p, f32 margin, bool behind) const
{
    return IsInsideBox(id, true, p, margin, behind) || IsInsideBox(id, false, p, margin, behind);
}

bool ZrPitchUtility::IsInsideSixYardBox(ZrLabel8 id, bool f, const ZrVec3& p, f32 margin, bool behind) const
{
    return InsideSideRectangle(Pitch(id), SideOf(f), p, margin, behind, ZrPitchInfo::SIDE_SIX_YARD_RIGHT_LINE,
                               ZrPitchInfo::SIDE_SIX_YARD_RIGHT_FRONT, ZrPitchInfo::SIDE_SIX_YARD_LEFT_LINE);
}

bool ZrPitchUtility::IsInsideAnySixYardBox(ZrLabel8 id, const ZrVec3& p, f32 margin, bool behind) const
{
    return IsInsideSixYardBox(id, true, p, margin, behind) || IsInsideSixYardBox(id, false, p, margin, behind);
}

bool ZrPitchUtility::IsInCentralCorridor(ZrLabel8 id, const ZrVec3& p) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3 s0 = RightOf(pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION));
    const f32 h = pitch.m_afDimensions[ZrPitchInfo::WIDTH] / 2.0f / 7.0f * 3.0f;
    const ZrVec3& e0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const ZrVec3& e1 = pitch.GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    return IsInsideRectangle(Along(e0, s0, h), Along(e1, s0, h), Along(e0, s0, -h), p);
}

ZrVec3 ZrPitchUtility::ProjectOnGoalLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const u32 k = SideOf(f);
    const ZrVec3& dir = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_DIRECTION);
    return Foot(p, Along(pitch.GetSidePoint(k, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE), dir, d), RightOf(dir));
}

ZrVec3 ZrPitchUtility::ProjectOnTouchLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3& d0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 s0 = RightOf(d0);
    const ZrVec3 through = f ? Along(pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_B], s0, d)
                             : Along(pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_A], s0, -d);
    return Foot(p, through, d0);
}

namespace
{
// The squared 3D distance of p from side k's goal line: the line runs across the unit direction D in the
// horizontal plane, so the distance is the part along D and the height.
f32 SquaredToGoalLine(const ZrPitchInfo& pitch, u32 k, const ZrVec3& p)
{
    const ZrVec3& d = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3& e = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    const f32 along = (p.m_fX - e.m_fX) * d.m_fX + (p.m_fY - e.m_fY) * d.m_fY;
    const f32 up = p.m_fZ - e.m_fZ;
    return along * along + up * up;
}
} // namespace

bool ZrPitchUtility::IsNearGoalLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const
{
    return SquaredToGoalLine(Pitch(id), SideOf(f), p) < d * d;
}

bool ZrPitchUtility::IsNearTouchLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 d) const
{
    return SquaredDistance(p, ProjectOnTouchLine(id, f, p, 0.0f)) < d * d;
}

bool ZrPitchUtility::IsBeyondGoalLine(ZrLabel8 id, bool f, const ZrVec3& p, f32 m) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const u32 k = SideOf(f);
    const ZrVec3& dir = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 q = Along(pitch.GetSidePoint(k, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE), dir, -m);
    return dir.Dot(Minus(p, q)) < kEpsilon;
}

bool ZrPitchUtility::IsBeyondAnyGoalLine(ZrLabel8 id, const ZrVec3& p, f32 m) const
{
    return IsBeyondGoalLine(id, true, p, m) || IsBeyondGoalLine(id, false, p, m);
}

bool ZrPitchUtility::IsBeyondTouchLine(ZrLabel8 id, bool f, const ZrVec3& p) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3 s0 = RightOf(pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION));
    if (f)
        return s0.Dot(Minus(p, pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_B])) < kEpsilon;
    return s0.Dot(Minus(p, pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_A])) > -kEpsilon;
}

void ZrPitchUtility::ClampInsidePitch(ZrLabel8 id, ZrVec3& p, f32 d) const
{
    for (bool f : {true, false}) {
        if (IsNearGoalLine(id, f, p, d) || IsBeyondGoalLine(id, f, p, d)) {
            const ZrVec3 foot = ProjectOnGoalLine(id, f, p, d);
            p.m_fX = foot.m_fX;
            p.m_fY = foot.m_fY;
            break;
        }
    }
    for (bool f : {true, false}) {
        if (IsNearTouchLine(id, f, p, d) || IsBeyondTouchLine(id, f, p)) {
            const ZrVec3 foot = ProjectOnTouchLine(id, f, p, d);
            p.m_fX = foot.m_fX;
            p.m_fY = foot.m_fY;
            break;
        }
    }
}

u32 ZrPitchUtility::GetPitchZone(ZrLabel8 id, bool f, const ZrVec3& p) const
{
    // One lookup for the whole query.
    const ZrPitchInfo& pitch = Pitch(id);
    const f32 length = pitch.m_afDimensions[ZrPitchInfo::LENGTH];
    const f32 half = f32(f64(length) * 0.5);
    const f32 third = f32(f64(length) * 0.3333333432674408);
    const f32 margin = g_fPitchUtilsLinehalfwidthPlusBallradius;
    // g is the side the flag does not select (the attacked end), h the selected one.
    const u32 g = f ? 1u : 0u;
    const u32 h = f ? 0u : 1u;
    const auto box = [&](u32 k) {
        return InsideSideRectangle(pitch, k, p, margin, true, ZrPitchInfo::SIDE_BOX_RIGHT_LINE,
                                   ZrPitchInfo::SIDE_BOX_RIGHT_FRONT, ZrPitchInfo::SIDE_BOX_LEFT_LINE);
    };
    const f32 toG = SquaredToGoalLine(pitch, g, p);
    if (id == ZrPitchNames::g_kLabelBigPitch) {
        const f32 t = g_fPitchUtilsBigPitchThirdDistance;
        if (toG < half * half) {
            if (toG < t * t)
                return box(g) ? 0 : 1;
            return toG < third * third ? 2 : 3;
        }
        const f32 toH = SquaredToGoalLine(pitch, h, p);
        if (toH < t * t)
            return box(h) ? 7 : 6;
        return toH < third * third ? 5 : 4;
    }
    if (toG < half * half)
        return box(g) ? 0 : 3;
    return box(h) ? 7 : 4;
}

bool ZrPitchUtility::IsInLowZone(bool f, const ZrVec3& p) const
{
    return GetPitchZone(ZrPitchNames::g_kLabelBigPitch, f, p) <= 2;
}

bool ZrPitchUtility::IsBeyondGoalLineX(ZrLabel8 id, bool f, const ZrVec3& p) const
{
    return f ? p.m_fX < GetPitchFloatA(id) : p.m_fX > GetPitchFloatB(id);
}

bool ZrPitchUtility::IsShortOfGoal(ZrLabel8 id, bool f, const ZrVec3& p) const
{
    return !IsInZoneSeven(id, f, p) && !IsBeyondGoalLineX(id, f, p);
}

f32 ZrPitchUtility::GetDistanceFromGoalAxis(ZrLabel8 id, const ZrVec3& p) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3& e0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
    if (std::fabs(pitch.GetSidePoint(0, ZrPitchInfo::SIDE_RIGHT_POST).m_fX - e0.m_fX) < kEpsilon)
        return std::fabs(p.m_fY - e0.m_fY);
    return std::fabs(p.m_fX - e0.m_fX);
}

f32 ZrPitchUtility::GetCentralityFactor(ZrLabel8 id, const ZrVec3& p) const
{
    const f32 h = Pitch(id).m_afDimensions[ZrPitchInfo::WIDTH] / 2.0f;
    const f32 c = h * 0.2857f;
    const f32 e = GetDistanceFromGoalAxis(id, p);
    if (h < e)
        return 0.0f;
    if (c > e)
        return 1.0f;
    return (h - e) / (h - c);
}

bool ZrPitchUtility::HasBallCrossedGoalLine(ZrLabel8 id, bool f, const ZrVec3& current, const ZrVec3& previous,
                                            f32 r) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const u32 k = SideOf(f);
    const ZrVec3& d = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 v = Minus(current, previous);
    const f32 dv = d.Dot(v);
    if (!(dv < 0.0f))
        return false;
    const ZrVec3 q1 = Along(pitch.GetSidePoint(k, ZrPitchInfo::SIDE_LEFT_POST), d, -r);
    const ZrVec3 q2 = Along(pitch.GetSidePoint(k, ZrPitchInfo::SIDE_RIGHT_POST), d, -r);
    const f32 s = d.Dot(Minus(current, q1)) / dv;
    if (!(s >= 0.0f && s <= 1.0f))
        return false;
    const ZrVec3 x = Along(current, v, -s);
    ZrVec3 n = Minus(q2, q1);
    const f32 length = n.Unitize();
    const f32 along = Minus(x, q1).Dot(n);
    if (!(along >= 0.0f && along <= length))
        return false;
    return x.m_fZ >= 0.0f && x.m_fZ <= pitch.m_afDimensions[ZrPitchInfo::GOAL_HIGH];
}

u32 ZrPitchUtility::IntersectGoalMouth(ZrLabel8 id, const ZrVec3& start, const ZrVec3& direction, bool f,
                                       ZrVec3& out) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const u32 k = SideOf(f);
    const ZrVec3& d = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_DIRECTION);
    const f32 dd = d.Dot(direction);
    if (dd >= kEpsilon)
        return 0;
    const f32 t = d.Dot(Minus(pitch.GetSidePoint(k, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE), start)) / dd;
    out = Along(start, direction, t);
    if (!(out.m_fZ >= 0.0f && out.m_fZ <= pitch.m_afDimensions[ZrPitchInfo::GOAL_HIGH]))
        return 2;
    const ZrVec3& left = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_LEFT_POST);
    const ZrVec3& right = pitch.GetSidePoint(k, ZrPitchInfo::SIDE_RIGHT_POST);
    const ZrVec3 u = Minus(right, left);
    if (!(Minus(out, left).Dot(u) > 0.0f))
        return 2;
    return Minus(out, right).Dot(u) < 0.0f ? 1 : 2;
}

ZrVec3 ZrPitchUtility::GetGoalVector(ZrLabel8 id, bool f) const
{
    const ZrVec3& d = Pitch(id).GetSidePoint(SideOf(f), ZrPitchInfo::SIDE_DIRECTION);
    return ZrVec3(-d.m_fX, -d.m_fY, -d.m_fZ);
}

bool ZrPitchUtility::IsRestartOnTouchLineB(ZrLabel8 id) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3& r = pitch.m_akPoints[ZrPitchInfo::POINT_RESTART];
    return SquaredDistance(r, pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_B]) -
               SquaredDistance(r, pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_A]) <=
           -kEpsilon;
}

bool ZrPitchUtility::IsRestartAtSide0(ZrLabel8 id) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3& r = pitch.m_akPoints[ZrPitchInfo::POINT_RESTART];
    return SquaredDistance(r, pitch.GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE)) -
               SquaredDistance(r, pitch.GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE)) <=
           -kEpsilon;
}

void ZrPitchUtility::GetKickOffPosition(ZrLabel8 id, ZrVec3& out) const
{
    out = Flat(Pitch(id).m_akPoints[ZrPitchInfo::POINT_CENTRE], g_fPitchUtilsBallRadius);
}

void ZrPitchUtility::GetPenaltyKickPosition(ZrLabel8 id, bool f, ZrVec3& out) const
{
    out = Flat(Pitch(id).GetSidePoint(SideOf(f), ZrPitchInfo::SIDE_PENALTY_SPOT), g_fPitchUtilsBallRadius);
}

void ZrPitchUtility::GetCornerKickPosition(ZrLabel8 id, ZrVec3& out) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3& d0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 s0 = RightOf(d0);
    const f32 x = g_fPitchUtilsCornerXOffset;
    const f32 y = g_fPitchUtilsCornerYOffset;
    const bool onB = IsRestartOnTouchLineB(id);
    ZrVec3 corner;
    if (IsRestartAtSide0(id))
        corner = onB ? Along(Along(pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_2], d0, x), s0, y)
                     : Along(Along(pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_1], d0, x), s0, -y);
    else
        corner = onB ? Along(Along(pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_3], d0, -x), s0, y)
                     : Along(Along(pitch.m_akPoints[ZrPitchInfo::POINT_CORNER_4], d0, -x), s0, -y);
    out = Flat(corner, g_fPitchUtilsBallRadius);
}

void ZrPitchUtility::GetGoalKickPosition(ZrLabel8 id, ZrVec3& out) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const bool onB = IsRestartOnTouchLineB(id);
    const bool side0 = IsRestartAtSide0(id);
    // Side 0's left and side 1's right both lie towards touch line B.
    const u32 offset = side0 == onB ? ZrPitchInfo::SIDE_SIX_YARD_LEFT_FRONT : ZrPitchInfo::SIDE_SIX_YARD_RIGHT_FRONT;
    out = Flat(pitch.GetSidePoint(side0 ? 0 : 1, offset), g_fPitchUtilsBallRadius);
}

void ZrPitchUtility::GetThrowInPosition(ZrLabel8 id, ZrVec3& out) const
{
    const ZrPitchInfo& pitch = Pitch(id);
    const ZrVec3& d0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
    const ZrVec3 s0 = RightOf(d0);
    const ZrVec3& r = pitch.m_akPoints[ZrPitchInfo::POINT_RESTART];
    const f32 y = g_fPitchUtilsThrowInYOffset;
    const ZrVec3 ta = Along(pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_A], s0, y);
    const ZrVec3 tb = Along(pitch.m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_B], s0, -y);
    const ZrVec3& t = SquaredDistance(r, tb) - SquaredDistance(r, ta) > -kEpsilon ? ta : tb;
    ZrVec3 foot = Foot(r, t, d0);
    const f32 half = pitch.m_afDimensions[ZrPitchInfo::LENGTH] / 2.0f;
    if (SquaredDistance(foot, t) - half * half >= kEpsilon) {
        const bool side0 = SquaredDistance(foot, pitch.GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE)) -
                               SquaredDistance(foot, pitch.GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE)) <=
                           -kEpsilon;
        foot = Along(foot, d0, side0 ? g_fPitchUtilsThrowInXOffset : -g_fPitchUtilsThrowInXOffset);
    }
    out = Flat(foot, g_fPitchUtilsBallRadius);
}

void ZrPitchUtility::GetFreeKickPosition(ZrLabel8 id, bool f, ZrVec3& out)
{
    const ZrPitchInfo& pitch = Pitch(id);
    ZrVec3 r = pitch.m_akPoints[ZrPitchInfo::POINT_RESTART];
    if (id == ZrPitchNames::g_kLabelBigPitch && f && IsInsideAnySixYardBox(id, r, -g_fPitchUtilsBallRadius, true)) {
        const ZrVec3& d0 = pitch.GetSidePoint(0, ZrPitchInfo::SIDE_DIRECTION);
        const f32 six = pitch.m_afDimensions[ZrPitchInfo::SIX_YARDS_BOX_LENGTH];
        const bool side0 = ZrMath::IsLess(SquaredDistance(r, pitch.GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE)),
                                          SquaredDistance(r, pitch.GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE)));
        r = Along(ProjectOnGoalLine(id, side0, r, 0.0f), d0, side0 ? six : -six);
        SetRestartPoint(id, r);
    }
    out = Flat(r, g_fPitchUtilsBallRadius);
    if (!IsInsidePitch(id, out, g_fPitchUtilsFreeKickOnPitchOffset))
        ClampInsidePitch(id, out, -g_fPitchUtilsFreeKickOnPitchOffset);
}

void ZrPitchUtility::MoveInside(ZrLabel8 id, ZrVec3& point, f32 margin) const
{
    if (!FindPitch(id))
        return;
    const bool big = id == ZrPitchNames::g_kLabelBigPitch;
    f32& length = big ? point.m_fX : point.m_fY;
    f32& width = big ? point.m_fY : point.m_fX;
    const f32 a = GetPitchFloatA(id);
    const f32 b = GetPitchFloatB(id);
    const f32 g = GetPitchFloatG(id);
    const f32 h = GetPitchFloatH(id);
    const auto clamp = [margin](f32& v, f32 first, f32 second) {
        const f32 low = (first < second ? first : second) + margin;
        const f32 high = (first < second ? second : first) - margin;
        if (low > high)
            return;
        if (v < low)
            v = low;
        else if (v > high)
            v = high;
    };
    clamp(length, a, b);
    clamp(width, g, h);
}
