// ZrBallContactPlan: the record's reset and comparison.
#include "match/players/ai/ZrBallContactPlan.h"

#include "match/ZrMatchNames.h"

#include <cmath>

void ZrBallContactPlan::Reset()
{
    m_kOrientation = ZrMat3::IDENTITY;
    m_vContactPoint = ZrVec3(UNSET, UNSET, UNSET);
    m_vStandPoint = ZrVec3(UNSET, UNSET, UNSET);
    m_uActionLabel = ZrMatchPlayerNames::g_kLabelNone;
    m_uGroupLabel = ZrMatchPlayerNames::g_kLabelNone;
    m_uSpeedLabel = ZrMatchPlayerNames::g_kLabelNone;
    m_fContactTime = -1.0f;
    m_fTouchLeadTime = -1.0f;
    m_uTrajectoryIndex = 0;
    m_bReachable = false;
    m_eFacingMode = FACE_CONTACT_POINT;
    m_uSideWord = 0;
}

bool ZrBallContactPlan::HasAction() const
{
    return m_uActionLabel != ZrMatchPlayerNames::g_kLabelNone && !m_uActionLabel.IsEmpty();
}

bool ZrBallContactPlan::operator==(const ZrBallContactPlan& other) const
{
    const auto same = [](const ZrVec3& a, const ZrVec3& b) {
        constexpr f32 EPSILON = 1.1920929e-07f;
        return std::fabs(a.m_fX - b.m_fX) <= EPSILON && std::fabs(a.m_fY - b.m_fY) <= EPSILON &&
               std::fabs(a.m_fZ - b.m_fZ) <= EPSILON;
    };
    return m_fContactTime == other.m_fContactTime && m_uTrajectoryIndex == other.m_uTrajectoryIndex &&
           m_fTouchLeadTime == other.m_fTouchLeadTime && m_uSpeedLabel == other.m_uSpeedLabel &&
           same(m_vStandPoint, other.m_vStandPoint) && m_uGroupLabel == other.m_uGroupLabel &&
           m_uActionLabel == other.m_uActionLabel && m_bReachable == other.m_bReachable &&
           m_eFacingMode == other.m_eFacingMode && m_uSideWord == other.m_uSideWord &&
           same(m_vContactPoint, other.m_vContactPoint);
}
