// ZrEntityTurning: heading from the rotation's elements, the clamp and the signed angle to a point.
#include "world/ZrEntityTurning.h"

#include "app/ZrEntity.h"
#include "core/ZrMat3.h"
#include "core/ZrMath.h"
#include "rtti/ZrRttiClass.h"
#include "scene/ZrComponent.h"
#include "scene/ZrSceneGraphNode.h"

#include <cmath>

namespace
{
constexpr f32 PI = 3.14159265358979f;

ZrEntity* OwnerOf(ZrComponent* component)
{
    return component ? ZrRttiKindCast<ZrEntity>(component->GetOwner()) : nullptr;
}
} // namespace

f32 GetHeadingAboutUp(const ZrEntity* entity)
{
    const ZrMat3 r = entity->GetRotation();
    // The tilt is -asin(m7); at plus or minus pi/2 the heading is read from the other pair.
    const bool gimbal = r[7] >= 1.0f || r[7] <= -1.0f;
    return gimbal ? std::atan2(r[2], r[0]) : std::atan2(r[1], r[4]);
}

void RotateEntityAboutUp(ZrComponent* component, f32 angle)
{
    ZrEntity* owner = OwnerOf(component);
    if (!owner)
        return;
    ZrMat3 rotation;
    rotation.FromAxisAngle(GetHeadingAboutUp(owner) - angle, ZrVec3(0.0f, 0.0f, 1.0f));
    if (ZrSceneGraphNode* root = owner->GetSceneGraphRoot())
        root->SetLocalRotation(rotation);
    else
        owner->SetRotation(rotation);
}

void RotateEntityAboutUpClamped(ZrComponent* component, f32 angle, f32 max)
{
    f32 a = angle;
    if (a > max)
        a = max;
    else if (a < -max)
        a = -max;
    RotateEntityAboutUp(component, a);
}

f32 GetSignedAngleToPoint(const ZrEntity* entity, const ZrVec3& point)
{
    const ZrVec3 at = entity->GetTranslation();
    const ZrVec3 forward = entity->GetForward();
    f32 angle = ZrApproxAtan2(point.m_fY - at.m_fY, point.m_fX - at.m_fX) - ZrApproxAtan2(forward.m_fY, forward.m_fX);
    if (angle > PI)
        angle -= 2.0f * PI;
    else if (angle < -PI)
        angle += 2.0f * PI;
    return angle;
}

void TurnEntityTowards(ZrComponent* component, const ZrVec3& point, f32 max)
{
    const ZrEntity* owner = OwnerOf(component);
    if (!owner)
        return;
    // Already facing the point and upright: no turn, so the entity is not marked for a scene update (a skinned
    // person's skin is not redone every frame he walks straight on).
    const f32 angle = GetSignedAngleToPoint(owner, point);
    if (std::fabs(angle) < 1e-4f && owner->GetRotation()[8] >= 0.99999f)
        return;
    RotateEntityAboutUpClamped(component, angle, max);
}
