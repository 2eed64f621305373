// ZrMovableObject: a tactical editor piece's geometry, state and shown icons and texts.
#include "screens/match/tactics/ZrMovableObject.h"

#include "core/ZrSettings.h"
#include "data/ZrFormationInformation.h"
#include "data/ZrPlayerData.h"
#include "screens/match/cameras/ZrMatchCameraMath.h"
#include "screens/match/declarations/ZrMultiIconSettings.h"
#include "screens/match/tactics/ZrTacticalSettingTexts.h"

#include <algorithm>
#include <cmath>

ZR_SETTING_FLOAT(g_fGameMovableObjectPitchEdgeOffsetX, "ZR_GAME_MOVABLE_OBJECT_PITCH_EDGE_OFFSET_X",
                 ZrSettings::CATEGORY_TUNABLE, 0.09f);
ZR_SETTING_FLOAT(g_fGameMovableObjectPitchEdgeOffsetY, "ZR_GAME_MOVABLE_OBJECT_PITCH_EDGE_OFFSET_Y",
                 ZrSettings::CATEGORY_TUNABLE, 0.06f);

namespace
{
using ZrMatchCameraMath::Add;
using ZrMatchCameraMath::Sub;

// The text of a category-8 text id; empty for a null id or an unknown key.
ZrString16 TextOf(const char* id)
{
    ZrStringBase16 text;
    if (id && ZrSettings::GetType(id) == ZrSettings::TYPE_UCS2 &&
        ZrSettings::GetValue64(id, ZrSettings::RIGHTS_MASK, &text))
        return ZrString16(text);
    return ZrString16();
}

// The icon keys of one outfield line, read at each use.
struct LineIcons
{
    u32 m_uFormationUp, m_uFormationOver, m_uAttackingUp, m_uAttackingOver, m_uPassingUp, m_uPassingOver,
        m_uPassingDownDisabled, m_uPassingDownOk;
};

LineIcons IconsOfLine(u32 line)
{
    if (line == 1)
        return {g_uGuiMiPlayerPlinthDefenderFormationUp,     g_uGuiMiPlayerPlinthDefenderFormationOver,
                g_uGuiMiPlayerPlinthDefenderAttackingUp,     g_uGuiMiPlayerPlinthDefenderAttackingOver,
                g_uGuiMiPlayerPlinthDefenderPassingUp,       g_uGuiMiPlayerPlinthDefenderPassingOver,
                g_uGuiMiPlayerPlinthDefenderPassingDownDisabled, g_uGuiMiPlayerPlinthDefenderPassingDownOk};
    if (line == 2)
        return {g_uGuiMiPlayerPlinthMidfielderFormationUp,     g_uGuiMiPlayerPlinthMidfielderFormationOver,
                g_uGuiMiPlayerPlinthMidfielderAttackingUp,     g_uGuiMiPlayerPlinthMidfielderAttackingOver,
                g_uGuiMiPlayerPlinthMidfielderPassingUp,       g_uGuiMiPlayerPlinthMidfielderPassingOver,
                g_uGuiMiPlayerPlinthMidfielderPassingDownDisabled, g_uGuiMiPlayerPlinthMidfielderPassingDownOk};
    return {g_uGuiMiPlayerPlinthAttackerFormationUp,     g_uGuiMiPlayerPlinthAttackerFormationOver,
            g_uGuiMiPlayerPlinthAttackerAttackingUp,     g_uGuiMiPlayerPlinthAttackerAttackingOver,
            g_uGuiMiPlayerPlinthAttackerPassingUp,       g_uGuiMiPlayerPlinthAttackerPassingOver,
            g_uGuiMiPlayerPlinthAttackerPassingDownDisabled, g_uGuiMiPlayerPlinthAttackerPassingDownOk};
}
} // namespace

ZrMovableObject::ZrMovableObject(const ZrVec3& origin, const ZrMat3& rotation, f32 length, f32 width,
                                 const ZrFormationData& tactic)
    : m_kOrigin(origin), m_kRotation(rotation), m_fLength(length), m_fWidth(width), m_kTactic(tactic)
{
    m_kBase = ToWorld(ZrVec2(0.5f, 0.5f));
    m_kTarget = m_kBase;
}

//-----------------------------------------------------------------------------
// Coordinates
//-----------------------------------------------------------------------------

ZrVec3 ZrMovableObject::ToWorld(const ZrVec2& point) const
{
    const f32 x = std::clamp(point.m_fX, 0.0f, 1.0f), y = std::clamp(point.m_fY, 0.0f, 1.0f);
    return Add(m_kOrigin, m_kRotation.Transform(ZrVec3(m_fLength * x, m_fWidth * (1.0f - y) - m_fWidth, 0.0f)));
}

ZrVec2 ZrMovableObject::ToNormalised(const ZrVec3& point) const
{
    ZrMat3 inverse;
    m_kRotation.GetTransposed(inverse);
    const ZrVec3 local = inverse.Transform(Sub(point, m_kOrigin));
    const f32 x = m_fLength > 0.0f ? local.m_fX / m_fLength : 0.0f;
    const f32 y = m_fWidth > 0.0f ? 1.0f - (m_fWidth + local.m_fY) / m_fWidth : 0.0f;
    return ZrVec2(x, y);
}

//-----------------------------------------------------------------------------
// Moving
//-----------------------------------------------------------------------------

bool ZrMovableObject::SetBasePosition(const ZrVec3& point)
{
    const ZrVec2 wanted = ToNormalised(Add(point, m_kBaseGrab));
    const f32 edgeX = m_bFixed ? 0.0f : g_fGameMovableObjectPitchEdgeOffsetX;
    const f32 edgeY = m_bFixed ? 0.0f : g_fGameMovableObjectPitchEdgeOffsetY;
    const ZrVec2 kept(std::clamp(wanted.m_fX, edgeX, 1.0f - edgeX), std::clamp(wanted.m_fY, edgeY, 1.0f - edgeY));
    const bool inside = kept.m_fX == wanted.m_fX && kept.m_fY == wanted.m_fY;
    const ZrVec3 base = ToWorld(kept);
    const ZrVec3 target = Add(base, Sub(m_kTarget, m_kBase));
    m_kBase = base;
    if (!m_pAttachedTo && (!m_bPassShown || m_bRunShown))
        MoveTargetTo(target, false, -1.0f);
    return inside;
}

void ZrMovableObject::MoveTargetTo(const ZrVec3& point, bool markRun, f32 maximum)
{
    ZrVec3 result = Add(ToWorld(ToNormalised(point)), m_kTargetGrab);
    const ZrVec3 step = Sub(result, m_kBase);
    const f32 distance = std::sqrt(step.SquaredLength());
    if (maximum >= 0.0f && distance > maximum && distance > 0.0f) {
        const f32 k = maximum / distance;
        result = Add(m_kBase, ZrVec3(step.m_fX * k, step.m_fY * k, step.m_fZ * k));
    }
    m_kTarget = result;
    if (markRun)
        m_bRunShown = true;
}

void ZrMovableObject::MoveTargetBy(const ZrVec2& step, f32 maximum)
{
    const ZrVec2 at = GetTargetPosition();
    MoveTargetTo(ToWorld(ZrVec2(at.m_fX + step.m_fX, at.m_fY + step.m_fY)), true, maximum);
}

bool ZrMovableObject::MovePassTarget(const ZrVec3& point, bool markPass)
{
    const ZrVec2 wanted = ToNormalised(point);
    const bool inside = wanted.m_fX >= 0.0f && wanted.m_fX <= 1.0f && wanted.m_fY >= 0.0f && wanted.m_fY <= 1.0f;
    m_kTarget = ToWorld(wanted);
    if (markPass)
        m_bPassShown = true;
    return inside;
}

void ZrMovableObject::SetBaseGrabOffset(const ZrVec3& point)
{
    m_kBaseGrab = Sub(m_kBase, point);
    m_kBaseGrab.m_fZ = 0.0f;
}

void ZrMovableObject::SetTargetGrabOffset(const ZrVec3& point)
{
    m_kTargetGrab = Sub(m_kTarget, point);
    m_kTargetGrab.m_fZ = 0.0f;
}

void ZrMovableObject::ClearGrabOffsets()
{
    m_kBaseGrab = ZrVec3(0.0f, 0.0f, 0.0f);
    m_kTargetGrab = ZrVec3(0.0f, 0.0f, 0.0f);
}

void ZrMovableObject::ResetTarget()
{
    m_kTarget = m_kBase;
}

void ZrMovableObject::ResetPassTarget()
{
    m_kTarget = m_kBase;
    m_bPassShown = false;
    m_pAttachedTo = nullptr;
}

//-----------------------------------------------------------------------------
// What the piece shows
//-----------------------------------------------------------------------------

u32 ZrMovableObject::GetRole() const
{
    const ZrVec2 at = GetPosition();
    if (m_bPlacedBySlot) {
        const ZrFormationInformation* boxes = ZrFormationInformation::Instance();
        return boxes ? boxes->GetRoleFromPosition(at.m_fX, at.m_fY) : 0;
    }
    if (at.m_fX < 0.0f || !m_uPlayer)
        return 0;
    return ZrPlayerData(m_uPlayer).GetFirstRole();
}

u32 ZrMovableObject::GetPlinthIcon(u32 line, i32 mode, i32 state)
{
    if ((line & 3) == 0)
        return g_uGuiMiPlayerPlinthGoalkeeper;
    const LineIcons icons = IconsOfLine(line & 3);
    if (mode == 2 && state == 1)
        return icons.m_uAttackingUp;
    if (mode == 2 && state == 2)
        return icons.m_uAttackingOver;
    if (mode == 3) {
        switch (state) {
        case 1: return icons.m_uPassingUp;
        case 2: return icons.m_uPassingOver;
        case 3: return icons.m_uPassingDownDisabled;
        case 4: return icons.m_uPassingDownOk;
        default: break;
        }
    }
    if (state == 1 && mode != 4 && mode != 2 && mode != 3)
        return icons.m_uFormationUp;
    return icons.m_uFormationOver;
}

u32 ZrMovableObject::GetBasePlinthIcon() const
{
    i32 state = m_iHighlight;
    if (m_iHighlight == 1 && ((m_iDisplayMode == 3 && m_bPassShown) || (m_iDisplayMode == 2 && m_bRunShown)))
        state = 0;
    return GetPlinthIcon(GetLine(), m_iDisplayMode, state);
}

u32 ZrMovableObject::GetTargetPlinthIcon() const
{
    if (m_iDisplayMode == 2)
        return GetPlinthIcon(GetLine(), 2, m_iAttackIconState);
    if (m_iDisplayMode == 3)
        return GetPlinthIcon(GetLine(), 3, m_iPassIconState);
    return ZrSettings::GetUintUnsafe("ZR_GUI_MI_EMPTY");
}

ZrString16 ZrMovableObject::GetNameText() const
{
    if (m_iHighlight == 1) {
        if (m_iDisplayMode == 2 && !m_bRunShown)
            return TextOf(ZrTacticalSettingTexts::GetAttackingZoneTextId(m_kTactic.GetAttackingZone()));
        if (m_iDisplayMode == 3 && !m_bPassShown)
            return TextOf(ZrTacticalSettingTexts::GetPassingTypeTextId(m_kTactic.GetPassingType()));
        if (m_iDisplayMode == 5)
            return TextOf(ZrTacticalSettingTexts::GetMentalityTypeTextId(m_kTactic.GetMentalityTypeOfPosition(m_uSlot)));
        if (m_iDisplayMode == 6)
            return TextOf(ZrTacticalSettingTexts::GetTacklingTypeTextId(m_kTactic.GetTacklingTypeOfPosition(m_uSlot)));
    }
    return m_uPlayer ? ZrPlayerData(m_uPlayer).GetDisplayShortName() : ZrString16();
}
