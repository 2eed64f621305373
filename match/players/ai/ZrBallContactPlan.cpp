// ZrBallContactPlan: the record's reset and comparison.
#include "match/players/ai/ZrBallContactPlan.h"

#include "match/ZrMatchNames.h"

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
}

bool ZrBallContactPlan::HasAction() const
{
    return m_uActionLabel != ZrMatchPlayerNames::g_kLabelNone && !m_uActionLabel.IsEmpty();
}

bool ZrBallContactPlan::operator==(const ZrBallContactPlan& other) const
{
    const auto same = [](const ZrVec3& a, const ZrVec3& b) {
        return a.m_fX == b.m_fX && a.m_fY == b.m_fY && a.m_fZ == b.m_fZ;
    };
    return m_fContactTime == other.m_fContactTime && m_uTrajectoryIndex == other.m_uTrajectoryIndex &&
           m_fTouchLeadTime == other.m_fTouchLeadTime && m_uSpeedLabel == other.m_uSpeedLabel &&
           same(m_vStandPoint, other.m_vStandPoint) && m_uGroupLabel == other.m_uGroupLabel &&
           m_uActionLabel == other.m_uActionLabel && m_bReachable == other.m_bReachable &&
           m_eFacingMode == other.m_eFacingMode && same(m_vContactPoint, other.m_vContactPoint);
}
