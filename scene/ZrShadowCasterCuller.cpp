// ZrShadowCasterCuller: the caster plane set and the culling step.
#include "scene/ZrShadowCasterCuller.h"

#include "core/ZrLogger.h"
#include "engine/main/EnAVObject.h"
#include "engine/main/EnCamera.h"
#include "engine/main/EnNode.h"
#include "scene/ZrPickResults.h"

#include <cmath>

namespace
{
// The two planes that meet in an edge, then the two that cut it at its ends.
struct ZrFrustumEdge
{
    u32 m_auPlanes[2];
    u32 m_auEnds[2];
};

ZrFrustumEdge GetEdge(u32 i)
{
    if (i < 4)
        return {{5, i}, {i < 2 ? 2u : 0u, i < 2 ? 3u : 1u}};
    if (i < 8)
        return {{i - 4 < 2 ? 0u : 1u, 2 + (i % 2)}, {5, 4}};
    return {{4, i - 8}, {i - 8 < 2 ? 2u : 0u, i - 8 < 2 ? 3u : 1u}};
}
} // namespace

ZrShadowCasterCuller::ZrShadowCasterCuller(u16 mask, VisibleArray* visible)
    : EnCullingProcess(visible), m_uMask(mask), m_kPlanes(RESERVED_PLANES)
{
}

void ZrShadowCasterCuller::BuildCasterVolume(const EnPoint3& lightDirection, const EnCamera& camera,
                                             const EnFrustum& frustum, const EnPoint3& innerPoint)
{
    m_kPlanes.clear();
    EnFrustumPlanes planes;
    planes.Set(frustum, camera.GetWorldTransform());
    u32 active = 63;
    AddSilhouettePlanes(-lightDirection, planes, active, innerPoint);
    for (u32 i = EnFrustumPlanes::PLANE_COUNT; i-- > 0;)
        if (active & (1u << i))
            m_kPlanes.push_back(planes.GetPlane(i));
}

void ZrShadowCasterCuller::AddSilhouettePlanes(const EnPoint3& toLight, const EnFrustumPlanes& frustum,
                                               u32& activeMask, const EnPoint3& innerPoint)
{
    for (u32 i = 0; i < EnFrustumPlanes::PLANE_COUNT; ++i)
        if (toLight.Dot(frustum.GetPlane(i).m_kNormal) < 0.0f)
            activeMask &= ~(1u << i);
    for (u32 i = 0; i < 12; ++i) {
        const ZrFrustumEdge edge = GetEdge(i);
        const bool first = activeMask & (1u << edge.m_auPlanes[0]);
        const bool second = activeMask & (1u << edge.m_auPlanes[1]);
        if (first == second)
            continue;
        EnPoint3 p0, p1;
        if (!ZrCollisionUtils::GetFrustumEdgePoints(frustum.GetPlane(edge.m_auPlanes[0]),
                                                    frustum.GetPlane(edge.m_auPlanes[1]),
                                                    frustum.GetPlane(edge.m_auEnds[0]),
                                                    frustum.GetPlane(edge.m_auEnds[1]), p0, p1)) {
            ZR_LOG_WARNING("The given frustum edge is not a valid frustum planes intersection\n");
            continue;
        }
        EnPoint3 along = p0 - p1;
        const f32 length = along.Length();
        if (length > 0.0f)
            along = along / length;
        EnPlane plane(along.Cross(toLight), p0);
        if (plane.Distance(innerPoint) <= 0.0f) {
            plane.m_kNormal = -plane.m_kNormal;
            plane.m_fConstant = -plane.m_fConstant;
        }
        m_kPlanes.push_back(plane);
    }
}

bool ZrShadowCasterCuller::IsMaskedAbove(const EnAVObject* object) const
{
    for (const EnAVObject* parent = object ? object->GetParent() : nullptr; parent; parent = parent->GetParent())
        if (parent->GetFlags() & m_uMask)
            return true;
    return false;
}

void ZrShadowCasterCuller::Process(EnCamera* camera, EnAVObject* scene, VisibleArray* visible)
{
    // The main pass walks from the scene's root and never reaches below a hidden node; a light's list starts lower.
    if (IsMaskedAbove(scene))
        return;
    DoCulling(camera, scene, visible);
}

void ZrShadowCasterCuller::ProcessList(EnCamera* camera, const EnPtrList<EnAVObject>& scenes, VisibleArray& visible)
{
    if (!camera)
        return;
    // As DoCulling does for one scene.
    m_pkCamera = camera;
    SetFrustum(camera->GetViewFrustum());
    VisibleArray* saved = m_pkVisible;
    m_pkVisible = &visible;
    for (auto* position = scenes.GetHeadPos(); position; position = position->m_pkNext)
        if (position->m_pkElement && !IsMaskedAbove(position->m_pkElement))
            position->m_pkElement->Cull(*this);
    m_pkVisible = saved;
    m_pkCamera = nullptr;
}

void ZrShadowCasterCuller::ProcessObject(EnAVObject* object)
{
    if (!object || (object->GetFlags() & m_uMask))
        return;
    const EnBound& bound = object->GetWorldBound();
    for (const EnPlane& plane : m_kPlanes)
        if (plane.Distance(bound.m_kCenter) <= -bound.m_fRadius)
            return;
    object->OnVisible(*this);
}
