// ZrEntityTurning: the three ways a component turns its own entity about the vertical axis (by an angle, by an angle
// within a limit, towards a point by at most a limit), used by the match players' tasks and the club world's AI.
// Angles are radians; a turn drops any tilt of the entity.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

class ZrComponent;
class ZrEntity;

// The owner's heading becomes heading - angle; nothing for a component without an entity owner.
void RotateEntityAboutUp(ZrComponent* component, f32 angle);
// The angle within [-max, max] first.
void RotateEntityAboutUpClamped(ZrComponent* component, f32 angle, f32 max);
// By the signed angle from the owner's forward direction to the point, within [-max, max].
void TurnEntityTowards(ZrComponent* component, const ZrVec3& point, f32 max);
// The angle of the direction to the point minus the forward direction's, in the horizontal plane, within [-pi, pi].
f32 GetSignedAngleToPoint(const ZrEntity* entity, const ZrVec3& point);
// The heading of a rotation: atan2(m1, m4), or atan2(m2, m0) at the tilt's limit.
f32 GetHeadingAboutUp(const ZrEntity* entity);
