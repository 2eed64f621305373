// ZrIconUtilities: free helpers that turn game values into multi-icon frames (a training activity, a player
// statistic) and keep 3D icons readable: a scale that follows the icon's distance along the camera's view, and a
// rotation that faces the camera. The frames are settings, read at each call.
#pragma once

#include "platform/ZrTypes.h"

class ZrCamera;
class ZrMat3;
class ZrEntity;

namespace ZrIconUtilities
{
// The activity icon frame of an exercise type (the cures, the relationship talk, massage and treatment); 0 and one
// warning for any other type.
u32 ActivityToMultiIconIndex(u32 activity);
// The icon frame of a player statistic kind (0 to 15 the trained skills, 19 all skills): the reached-maximum frame
// when maximumReached, else the plain one; 0 and one warning for any other kind.
u32 PlayerStatToMultiIconIndex(u32 stat, bool maximumReached);
// The scale of an icon at its depth d along the view, clamped to [nearDistance, farDistance]:
// (minimum + (maximum - minimum) t) k d with t the depth's place between the two and k the frustum height over the
// icon's reference height (1 without one); sets it on the icon. 1 and the icon untouched when far <= near or without
// a camera or icon.
f32 ScaleIconByViewDistance(ZrEntity* icon, const ZrCamera* camera, f32 nearDistance, f32 farDistance, f32 minimum,
                            f32 maximum, f32 referenceHeight = 0.0f);
// The icon's rotation: columns up x (-dir), dir and up - dir (up . dir) normalised, from the camera's view direction
// and up vector.
void FaceCamera(const ZrCamera* camera, ZrEntity* icon);
// The rotation FaceCamera gives, for callers that turn many icons to one camera; false without a camera.
bool FacingRotation(const ZrCamera* camera, ZrMat3& out);
inline u32 LowTwoBits(u32 value) { return value & 3u; }
} // namespace ZrIconUtilities
