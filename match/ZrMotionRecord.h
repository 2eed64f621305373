// ZrMotionRecord: one step of a kicked ball's precomputed flight, as the trajectory simulator writes it and player
// code copies it: its time, velocities, position, rotation and the phase of the ball at that step.
#pragma once

#include "platform/ZrTypes.h"
#include "core/ZrVec3.h"

struct ZrMotionRecord
{
    enum EPhase : u32
    {
        // No phase yet (the simulator's starting value).
        PHASE_START = 0,
        // Inside the pitch, at or below the reach height.
        PHASE_REACHABLE = 1,
        // A contact (bounce, post, player) happened in this step.
        PHASE_CONTACT = 2,
        // Inside the pitch, above the reach height.
        PHASE_TOO_HIGH = 3,
        // The ball has left the pitch (for the rest of the flight).
        PHASE_LEFT_PITCH = 4,
        // Outside the pitch and never inside yet.
        PHASE_OUTSIDE = 5,
    };

    f32 m_fTime = 0.0f;
    ZrVec3 m_kLinearVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kAngularVelocity = ZrVec3(0.0f, 0.0f, 0.0f);
    ZrVec3 m_kPosition = ZrVec3(0.0f, 0.0f, 0.0f);
    // A unit quaternion (w, x, y, z).
    f32 m_afRotation[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    u32 m_uPhase = PHASE_START;
};
