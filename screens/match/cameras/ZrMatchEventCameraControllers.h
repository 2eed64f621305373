// The four match cameras of events (kinds 5 to 8): a fixed shot of a penalty from the goal, a camera that follows
// the player celebrating a goal, a shot of the player being booked that holds its view after a while, and a fixed
// shot of the substitution area. Their offsets are settings (the event cameras' settings file sets them).
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"
#include "screens/match/cameras/ZrMatchCameraController.h"

class ZrEntity;
class ZrPlayerEntity;

// The event cameras' common placement: the camera at p looking at q with a field of view in degrees.
class ZrMatchEventCameraController : public ZrMatchCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // The player the shot is of when the level's match activity names none (its celebration player, its booked
    // player); not owned. onPitch false marks a booked player already off the pitch.
    void SetSubject(ZrEntity* player, bool onPitch = true)
    {
        m_pSubject = player;
        m_bSubjectOnPitch = onPitch;
    }
    ZrEntity* GetSubject() const { return m_pSubject; }

protected:
    void Place(const ZrVec3& position, const ZrVec3& lookAt, f32 fovDegrees);
    // The match activity's player when it names one (onPitch: his task is not "off"), else the set subject.
    ZrEntity* ResolveSubject(ZrPlayerEntity* named, bool& onPitch) const;

    ZrEntity* m_pSubject = nullptr;
    bool m_bSubjectOnPitch = true;
};

class ZrMatchPenaltyCameraController : public ZrMatchEventCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override { return false; }
    bool IsLookAtInterpolationActive() const override { return false; }
    bool IsFieldOfViewInterpolationActive() const override { return false; }
    // Behind the goal the kick goes to.
    void OnActivated() override;
};

class ZrMatchCelebrationCameraController : public ZrMatchEventCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override { return true; }
    bool IsLookAtInterpolationActive() const override { return true; }
    bool IsFieldOfViewInterpolationActive() const override { return false; }
    // The followed player's translation plus the random offset drawn at activation.
    void ComputePositionTarget(ZrVec3& out) override;
    // Without a subject the camera stays where it is.
    void OnActivated() override;
    void OnDeactivated() override;

    ZrEntity* GetFollowedPlayer() const { return m_pFollowed; }
    const ZrVec3& GetOffset() const { return m_vOffset; }

private:
    ZrEntity* m_pFollowed = nullptr;
    ZrVec3 m_vOffset{0.0f, 0.0f, 0.0f};
};

class ZrMatchBookCameraController : public ZrMatchEventCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override { return false; }
    bool IsLookAtInterpolationActive() const override { return true; }
    bool IsFieldOfViewInterpolationActive() const override { return false; }
    // The followed player's full translation, else the look point.
    void ComputeFocalPointTarget(ZrVec3& out) override;
    void OnActivated() override;
    // Follows for the follow time, then holds the look point.
    void Update(ZrUpdateContext& context) override;

    bool IsFollowing() const { return m_bFollowing; }
    f32 GetFollowElapsed() const { return m_fFollowElapsed; }
    const ZrVec3& GetLookPoint() const { return m_vLookPoint; }
    const ZrVec3& GetShotPosition() const { return m_vShotPosition; }

private:
    bool m_bFollowing = false;
    f32 m_fFollowElapsed = 0.0f;
    ZrVec3 m_vLookPoint{0.0f, 0.0f, 0.0f};
    ZrVec3 m_vShotPosition{0.0f, 0.0f, 0.0f};
};

class ZrMatchSubstitutionCameraController : public ZrMatchEventCameraController
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    bool IsPositionInterpolationActive() const override { return false; }
    bool IsLookAtInterpolationActive() const override { return false; }
    bool IsFieldOfViewInterpolationActive() const override { return false; }
    // Where the halfway line meets the pitch's first width bound.
    void OnActivated() override;
};
