// ZrIconUtilities: the view-distance scale and the camera-facing rotation of 3D icons.
#include "screens/training/ZrIconUtilities.h"

#include "app/ZrCamera.h"
#include "app/ZrEntity.h"
#include "core/ZrMat3.h"
#include "core/ZrVec3.h"
#include "engine/main/EnCamera.h"

#include <algorithm>
#include <cmath>

f32 ZrIconUtilities::ScaleIconByViewDistance(ZrEntity* icon, const ZrCamera* camera, f32 nearDistance,
                                             f32 farDistance, f32 minimum, f32 maximum, f32 referenceHeight)
{
    const EnCamera* engine = camera ? camera->GetEnCamera() : nullptr;
    if (farDistance - nearDistance <= 0.0f || !icon || !engine)
        return 1.0f;
    const ZrVec3 forward = camera->GetWorldDirection();
    const EnPoint3 eye = engine->GetWorldLocation();
    const ZrVec3 at = icon->GetTranslation();
    const f32 d = forward.m_fX * (at.m_fX - eye.m_fX) + forward.m_fY * (at.m_fY - eye.m_fY) +
                  forward.m_fZ * (at.m_fZ - eye.m_fZ);
    const f32 dc = std::clamp(d, nearDistance, farDistance);
    const f32 t = std::clamp((dc - nearDistance) / (farDistance - nearDistance), 0.0f, 1.0f);
    const EnFrustum& frustum = engine->GetViewFrustum();
    const f32 k = referenceHeight > 0.0f ? (frustum.m_fTop - frustum.m_fBottom) / referenceHeight : 1.0f;
    const f32 scale = (minimum + (maximum - minimum) * t) * k * dc;
    icon->SetScale(scale);
    return scale;
}

void ZrIconUtilities::FaceCamera(const ZrCamera* camera, ZrEntity* icon)
{
    ZrMat3 rotation;
    if (icon && FacingRotation(camera, rotation))
        icon->SetRotation(rotation);
}

bool ZrIconUtilities::FacingRotation(const ZrCamera* camera, ZrMat3& out)
{
    if (!camera || !camera->GetEnCamera())
        return false;
    const ZrVec3 dir = camera->GetWorldDirection();
    const ZrVec3 up = camera->GetWorldUp();
    const ZrVec3 back(-dir.m_fX, -dir.m_fY, -dir.m_fZ);
    ZrVec3 first;
    up.Cross(back, first);
    const f32 along = up.m_fX * dir.m_fX + up.m_fY * dir.m_fY + up.m_fZ * dir.m_fZ;
    ZrVec3 third(up.m_fX - dir.m_fX * along, up.m_fY - dir.m_fY * along, up.m_fZ - dir.m_fZ * along);
    const f32 length = std::sqrt(third.m_fX * third.m_fX + third.m_fY * third.m_fY + third.m_fZ * third.m_fZ);
    if (length > 0.0f)
        third = ZrVec3(third.m_fX / length, third.m_fY / length, third.m_fZ / length);
    out = ZrMat3(first.m_fX, dir.m_fX, third.m_fX, first.m_fY, dir.m_fY, third.m_fY, first.m_fZ, dir.m_fZ, third.m_fZ);
    return true;
}
