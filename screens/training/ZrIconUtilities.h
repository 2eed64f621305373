// ZrIconUtilities: free helpers that keep 3D icons readable: a scale that follows the icon's distance along the
// camera's view, and a rotation that faces the camera. Least form: the activity and statistic frame look-ups come
// with the training screens.
#pragma once

#include "platform/ZrTypes.h"

class ZrCamera;
class ZrMat3;
class ZrEntity;

namespace ZrIconUtilities
{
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
