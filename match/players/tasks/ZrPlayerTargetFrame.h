// ZrPlayerTargetFrame: what the off-ball steps of the players' tasks read of the match (its pitch, whether the length
// runs along y, the ball and the team's goals) and their small shared helpers; private to the tasks' files.
#pragma once

#include "core/ZrLabel.h"
#include "core/ZrVec3.h"
#include "match/ZrBallEntity.h"
#include "match/ZrMatchActivity.h"
#include "match/ZrMotionRecord.h"
#include "match/ZrPitchUtility.h"
#include "match/ZrPlayerEntity.h"
#include "match/ZrPlayerPositionComponent.h"
#include "match/ZrTeamComponent.h"
#include "match/players/tasks/ZrPlayerTasksComponent.h"
#include "platform/ZrTypes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ZrPlayerTargetFrames
{
constexpr u32 LINE_DEFENDER = 1;
constexpr u32 LINE_MIDFIELDER = 2;

inline const ZrLabel8& BigPitch()
{
    static const ZrLabel8 s_kLabel("BigPitch");
    return s_kLabel;
}

inline bool StateIn(u32 state, std::initializer_list<u32> states)
{
    return std::find(states.begin(), states.end(), state) != states.end();
}

// What every step reads of the match: its pitch, whether the length runs along y, the ball and the team's goals.
struct TargetFrame
{
    const ZrMatchActivity* m_pMatch = nullptr;
    const ZrTeamComponent* m_pTeam = nullptr;
    const ZrPitchUtility* m_pPitches = nullptr;
    const ZrPitchInfo* m_pPitch = nullptr;
    const ZrBallEntity* m_pBall = nullptr;
    ZrLabel8 m_kPitchId;
    bool m_bRotated = false;
    u32 m_uState = 0;

    f32 Length(const ZrVec3& p) const { return m_bRotated ? p.m_fY : p.m_fX; }
    f32 Width(const ZrVec3& p) const { return m_bRotated ? p.m_fX : p.m_fY; }
    void SetLength(ZrVec3& p, f32 v) const { (m_bRotated ? p.m_fY : p.m_fX) = v; }
    void SetWidth(ZrVec3& p, f32 v) const { (m_bRotated ? p.m_fX : p.m_fY) = v; }
    const ZrVec3& Centre() const { return m_pPitch->m_akPoints[ZrPitchInfo::POINT_CENTRE]; }
    f32 PitchWidth() const { return m_pPitch->m_afDimensions[ZrPitchInfo::WIDTH]; }
    bool IsBigPitch() const { return m_kPitchId == BigPitch(); }
    // Distance along the length from the own goal.
    f32 Depth(const ZrVec3& p) const { return std::fabs(Length(p) - Length(m_pTeam->GetOwnGoal())); }
    // +1 when the attacked goal lies towards the larger length coordinate.
    f32 AttackSign() const
    {
        return Length(m_pTeam->GetAttackedGoal()) >= Length(m_pTeam->GetOwnGoal()) ? 1.0f : -1.0f;
    }
    u32 Zone(const ZrVec3& p) const { return m_pPitches->GetPitchZone(m_kPitchId, m_pTeam->GetSideFlag(), p); }
    // The pitch's clamp, skipped for a point farther than the margin (and a centimetre) inside all four lines, which
    // it leaves as it is: the chains clamp several times a tick.
    void Clamp(ZrVec3& p, f32 margin) const
    {
        if (!IsWellInside(p, margin + 0.01f))
            m_pPitches->ClampInsidePitch(m_kPitchId, p, margin);
    }
    bool IsWellInside(const ZrVec3& p, f32 inset) const
    {
        const ZrVec3& c0 = m_pPitch->GetSidePoint(0, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const ZrVec3& c1 = m_pPitch->GetSidePoint(1, ZrPitchInfo::SIDE_GOAL_LINE_CENTRE);
        const f32 lx = c1.m_fX - c0.m_fX;
        const f32 ly = c1.m_fY - c0.m_fY;
        const f32 length = std::sqrt(lx * lx + ly * ly);
        if (!(length > 0.0f))
            return false;
        const f32 ux = lx / length;
        const f32 uy = ly / length;
        const f32 along = (p.m_fX - c0.m_fX) * ux + (p.m_fY - c0.m_fY) * uy;
        if (!(along > inset && along < length - inset))
            return false;
        // Across: from touch line A, between it and touch line B.
        const ZrVec3& a = m_pPitch->m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_A];
        const ZrVec3& b = m_pPitch->m_akPoints[ZrPitchInfo::POINT_TOUCH_LINE_B];
        const f32 toA = (p.m_fX - a.m_fX) * -uy + (p.m_fY - a.m_fY) * ux;
        const f32 toB = (p.m_fX - b.m_fX) * -uy + (p.m_fY - b.m_fY) * ux;
        return (toA > inset && toB < -inset) || (toA < -inset && toB > inset);
    }
    ZrVec3 Ball() const { return m_pBall->GetTranslation(); }
    bool IsBallFree() const { return !m_pBall->GetOwnerPlayer(); }
    // The end of the ball's current flight, the ball itself without one.
    ZrVec3 BallEnd() const
    {
        ZrMotionRecord last;
        const u32 count = m_pBall->GetTrajectoryCount();
        if (count > 0 && m_pBall->GetTrajectoryRecordAt(count - 1, last))
            return last.m_kPosition;
        return Ball();
    }
    // The ball, or the mid-point of it and its end point while it is free.
    ZrVec3 BallReference() const
    {
        if (!IsBallFree())
            return Ball();
        const ZrVec3 ball = Ball();
        const ZrVec3 end = BallEnd();
        return ZrVec3((ball.m_fX + end.m_fX) * 0.5f, (ball.m_fY + end.m_fY) * 0.5f, 0.0f);
    }
};

inline bool MakeFrame(const ZrPlayerTasksComponent& tasks, TargetFrame& frame)
{
    frame.m_pMatch = tasks.GetMatchActivity();
    frame.m_pTeam = tasks.GetTeam();
    frame.m_pPitches = ZrPitchUtility::Instance();
    if (!frame.m_pMatch || !frame.m_pTeam || !frame.m_pPitches || !tasks.GetPlayer())
        return false;
    frame.m_kPitchId = frame.m_pMatch->GetPitchId();
    frame.m_pPitch = frame.m_pPitches->FindPitch(frame.m_kPitchId);
    frame.m_pBall = frame.m_pMatch->GetBall();
    frame.m_bRotated = frame.m_pMatch->IsPitchRotated();
    frame.m_uState = frame.m_pMatch->GetMatchState();
    return frame.m_pPitch && frame.m_pBall;
}

inline const ZrPlayerPositionComponent* PositionOf(const ZrPlayerEntity* player)
{
    return player ? player->GetPositionComponent() : nullptr;
}

inline i32 RoleOf(const ZrPlayerEntity* player)
{
    const ZrPlayerPositionComponent* position = PositionOf(player);
    return position ? position->GetPosition() : ZrPlayerPositionComponent::POSITION_NONE;
}

// Puts the point distance from the centre along the line from the centre through it (along the x axis when the two
// meet).
inline ZrVec3 AtDistanceFrom(const ZrVec3& centre, const ZrVec3& point, f32 distance)
{
    ZrVec3 d(point.m_fX - centre.m_fX, point.m_fY - centre.m_fY, 0.0f);
    const f32 length = std::sqrt(d.m_fX * d.m_fX + d.m_fY * d.m_fY);
    if (length <= 0.0f)
        d = ZrVec3(1.0f, 0.0f, 0.0f);
    else
        d = ZrVec3(d.m_fX / length, d.m_fY / length, 0.0f);
    return ZrVec3(centre.m_fX + d.m_fX * distance, centre.m_fY + d.m_fY * distance, point.m_fZ);
}

} // namespace ZrPlayerTargetFrames
