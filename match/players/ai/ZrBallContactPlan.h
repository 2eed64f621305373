// ZrBallContactPlan: where, when and how a player meets the ball: the ball's point and the player's standing point
// at the touch, the animation's action, group and approach speed, the touch's lead time from the animation's start,
// the ball record met, whether the plan may start now and how the player is turned when it does.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrLabel.h"
#include "core/ZrMat3.h"
#include "core/ZrVec3.h"

class ZrBallContactPlan
{
public:
    // How the player is turned when the action starts.
    enum EFacingMode : u32
    {
        FACE_CONTACT_POINT = 0,
        FACE_BALL = 1,
        FACE_ORIENTATION = 2,
    };
    // No point: every component the largest float.
    static constexpr f32 UNSET = 3.4028235e38f;

    ZrBallContactPlan() { Reset(); }
    void Reset();
    // Every field but the orientation; floats exactly, points within FLT_EPSILON.
    bool operator==(const ZrBallContactPlan& other) const;
    bool operator!=(const ZrBallContactPlan& other) const { return !(*this == other); }
    // The action label is not "none".
    bool HasAction() const;

    // Columns forward, side (up x forward: the player's left) and up.
    ZrMat3 m_kOrientation;
    ZrVec3 m_vContactPoint;
    // Its z is always 0.
    ZrVec3 m_vStandPoint;
    ZrLabel8 m_uActionLabel;
    ZrLabel8 m_uGroupLabel;
    ZrLabel8 m_uSpeedLabel;
    f32 m_fContactTime = -1.0f;
    f32 m_fTouchLeadTime = -1.0f;
    u32 m_uTrajectoryIndex = 0;
    bool m_bReachable = false;
    u32 m_eFacingMode = FACE_CONTACT_POINT;
    // The kick's side word, handed through from the caller.
    u32 m_uSideWord = 0;
};

// The AI's planned ball contact as the ball interaction and the tasks copy it: the plan itself (stand point = ball
// target point, group = body part, touch lead time = second time, reachable = active, facing mode = extra word).
using ZrBallContact = ZrBallContactPlan;
