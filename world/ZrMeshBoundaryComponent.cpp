// ZrMeshBoundaryComponent: the ground plane under the cursor.
#include "world/ZrMeshBoundaryComponent.h"

#include "app/ZrCamera.h"
#include "app/ZrComponentsTarget.h"
#include "app/ZrGameClassIndex.h"
#include "app/ZrInputManager.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMeshBoundaryComponent, "ZrMeshBoundaryComponent", ZrLevelComponent, RTTI_MODULE_GAME,
                             CLASS_INDEX_ZrMeshBoundaryComponent, 6, nullptr)

ZrMeshBoundaryComponent::ZrMeshBoundaryComponent()
{
    SetName(ZrString8("MeshBoundaryComponent"));
}

ZrMeshBoundaryComponent::~ZrMeshBoundaryComponent() = default;

ZrMeshBoundaryComponent* ZrMeshBoundaryComponent::FindInLevel(const ZrComponentsTarget* level)
{
    return level ? static_cast<ZrMeshBoundaryComponent*>(level->GetComponentByRtti(GetStaticRtti())) : nullptr;
}

bool ZrMeshBoundaryComponent::ReadCursor(f32& x, f32& y) const
{
    const ZrInputManager* input = ZrInputManager::Instance();
    return input && input->GetScreenSpaceCursorPos(&x, &y);
}

bool ZrMeshBoundaryComponent::GroundPointAt(const ZrCamera* camera, f32 x, f32 y, ZrVec3& point)
{
    if (!camera)
        return false;
    ZrVec3 origin, direction;
    camera->WindowPointToRay(x, y, origin, direction);
    if (direction.m_fZ == 0.0f)
        return false;
    const f32 t = -origin.m_fZ / direction.m_fZ;
    if (t <= 0.0f)
        return false;
    point = ZrVec3(origin.m_fX + direction.m_fX * t, origin.m_fY + direction.m_fY * t, 0.0f);
    return true;
}

bool ZrMeshBoundaryComponent::GetCursorPoint(const ZrCamera* camera, ZrVec3& point) const
{
    f32 x = 0.0f, y = 0.0f;
    return ReadCursor(x, y) && GroundPointAt(camera, x, y, point);
}
