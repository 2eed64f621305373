// ZrIconUtilities: the activity and statistic icon frames, the view-distance scale and the camera-facing rotation of 3D
// icons.
#include "screens/training/ZrIconUtilities.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "career/managers/ZrSkillsManager.h"
#include "core/ZrLogger.h"
#include "core/ZrMat3.h"
#include "core/ZrSettings.h"
#include "core/ZrVec3.h"
#include "engine/main/EnCamera.h"

#include <algorithm>
#include <cmath>

namespace
{
struct IconFrameRow
{
    u32 m_uValue;
    const char* m_pKey;
};

const IconFrameRow ACTIVITY_ICONS[] = {
    {7, "ZR_GUI_MI_ACTIVITY_ALCOHOL_ICON"},     {8, "ZR_GUI_MI_ACTIVITY_EGOTISM_ICON"},
    {9, "ZR_GUI_MI_ACTIVITY_FOOD_ICON"},        {10, "ZR_GUI_MI_ACTIVITY_GAMBLING_ICON"},
    {11, "ZR_GUI_MI_ACTIVITY_PARTY_LIFE_ICON"}, {12, "ZR_GUI_MI_ACTIVITY_SEX_ICON"},
    {16, "ZR_GUI_MI_ACTIVITY_FRIENDSHIP_ICON"}, {20, "ZR_GUI_MI_ACTIVITY_ENERGY_ICON"},
    {21, "ZR_GUI_MI_ACTIVITY_INJURY_ICON"},
};

// By statistic kind 0 to 15: the reached-maximum frame, then the plain one.
const char* const STAT_ICONS[16][2] = {
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_STRENGTH", "ZR_GUI_MI_ACTIVITY_STRENGTH_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_SPEED", "ZR_GUI_MI_ACTIVITY_SPEED_LADDER_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_STAMINA", "ZR_GUI_MI_ACTIVITY_STAMINA_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_NATURAL_FITNESS", "ZR_GUI_MI_ACTIVITY_NATURAL_FITNESS_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_AERIAL_ABILITY", "ZR_GUI_MI_ACTIVITY_AERIAL_SKILLS_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_SET_PIECES", "ZR_GUI_MI_ACTIVITY_SET_PIECES_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_DRIBBLING", "ZR_GUI_MI_ACTIVITY_DRIBBLING_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_PASSING", "ZR_GUI_MI_ACTIVITY_PASSING_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_MARKING", "ZR_GUI_MI_ACTIVITY_MARKING_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_FINISHING", "ZR_GUI_MI_ACTIVITY_FINISHING_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_HANDLING", "ZR_GUI_MI_ACTIVITY_GOALKEEPING_COACH_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_POSITIONING", "ZR_GUI_MI_ACTIVITY_POSITIONING_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_CREATIVITY", "ZR_GUI_MI_ACTIVITY_CREATIVITY_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_LEADERSHIP", "ZR_GUI_MI_ACTIVITY_LEADERSHIP_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_DETERMINATION", "ZR_GUI_MI_ACTIVITY_DETERMINATION_ICON"},
    {"ZR_GUI_MI_ACTIVITY_TRAINING_MAX_TEAM_WORK", "ZR_GUI_MI_ACTIVITY_TEAM_WORK_ICON"},
};

constexpr u32 STAT_ALL_SKILLS = 19;

u32 ReadIconFrame(const char* key)
{
    u32 frame = 0;
    ZrSettings::GetValue32(key, ZrSettings::RIGHTS_MASK, &frame);
    return frame;
}
} // namespace

namespace
{
// The skills manager's player panel reads its frames through these utilities.
const bool s_bSkillFramesInstalled =
    (ZrSkillsManager::SetStatIconFrameFunction(&ZrIconUtilities::PlayerStatToMultiIconIndex), true);
} // namespace

u32 ZrIconUtilities::ActivityToMultiIconIndex(u32 activity)
{
    for (const IconFrameRow& row : ACTIVITY_ICONS)
        if (row.m_uValue == activity)
            return ReadIconFrame(row.m_pKey);
    ZR_LOG_WARNING("%s",
                   "ZrIconUtilities::ActivityToMultiIconIndex: Given acivity type value has no corresponding icon.");
    return 0;
}

u32 ZrIconUtilities::PlayerStatToMultiIconIndex(u32 stat, bool maximumReached)
{
    if (stat == STAT_ALL_SKILLS)
        return ReadIconFrame("ZR_GUI_MI_ACTIVITY_ALL_SKILLS_ICON");
    if (stat < 16)
        return ReadIconFrame(STAT_ICONS[stat][maximumReached ? 0 : 1]);
    ZR_LOG_WARNING("%s",
                   "ZrIconUtilities::PlayerStatToMultiIconIndex: Given player stat value has no corresponding icon.");
    return 0;
}

f32 ZrIconUtilities::ScaleIconByViewDistance(ZrEntity* icon, const ZrCamera* camera, f32 nearDistance,
                                             f32 farDistance, f32 minimum, f32 maximum, f32 referenceHeight)
{
    const EnCamera* engine = camera ? camera->GetEnCamera() : nullptr;
    if (farDistance - nearDistance <= 0.0f || !icon || !engine)
        return 1.0f;
    const ZrVec3 forward = camera->GetWorldDirection();
    const EnPoint3 eye = engine->GetWorldLocation();
    const ZrVec3 at = icon->GetTranslation();
    const f32 d = forward.m_fX * (at.m_fX - eye.m_fX) + forward.m_fY * (at.m_fY - eye.m_fY) +
                  forward.m_fZ * (at.m_fZ - eye.m_fZ);
    const f32 dc = std::clamp(d, nearDistance, farDistance);
    const f32 t = std::clamp((dc - nearDistance) / (farDistance - nearDistance), 0.0f, 1.0f);
    const EnFrustum& frustum = engine->GetViewFrustum();
    const f32 k = referenceHeight > 0.0f ? (frustum.m_fTop - frustum.m_fBottom) / referenceHeight : 1.0f;
    const f32 scale = (minimum + (maximum - minimum) * t) * k * dc;
    icon->SetScale(scale);
    return scale;
}

void ZrIconUtilities::FaceCamera(const ZrCamera* camera, ZrEntity* icon)
{
    ZrMat3 rotation;
    if (icon && FacingRotation(camera, rotation))
        icon->SetRotation(rotation);
}

bool ZrIconUtilities::FacingRotation(const ZrCamera* camera, ZrMat3& out)
{
    if (!camera || !camera->GetEnCamera())
        return false;
    const ZrVec3 dir = camera->GetWorldDirection();
    const ZrVec3 up = camera->GetWorldUp();
    const ZrVec3 back(-dir.m_fX, -dir.m_fY, -dir.m_fZ);
    // up x (-dir): the argument of Cross is its left factor. The other order mirrors every movie on the icon.
    ZrVec3 first;
    back.Cross(up, first);
    const f32 along = up.m_fX * dir.m_fX + up.m_fY * dir.m_fY + up.m_fZ * dir.m_fZ;
    ZrVec3 third(up.m_fX - dir.m_fX * along, up.m_fY - dir.m_fY * along, up.m_fZ - dir.m_fZ * along);
    const f32 length = std::sqrt(third.m_fX * third.m_fX + third.m_fY * third.m_fY + third.m_fZ * third.m_fZ);
    if (length > 0.0f)
        third = ZrVec3(third.m_fX / length, third.m_fY / length, third.m_fZ / length);
    out = ZrMat3(first.m_fX, dir.m_fX, third.m_fX, first.m_fY, dir.m_fY, third.m_fY, first.m_fZ, dir.m_fZ, third.m_fZ);
    return true;
}
