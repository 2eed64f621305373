// ZrPickResults: keeping hits by mode, and the ray tests and geometry of ZrCollisionUtils.
#include "scene/ZrPickResults.h"

#include <cfloat>
#include <cmath>

void ZrPickResults::AddHit(const ZrPickHit& hit, ZrCollisionObject::Element* element, ZrSceneObject* sceneObject,
                           ZrCollisionObject* collisionObject)
{
    ZrPickHit entry = hit;
    entry.m_pElement = element;
    entry.m_pSceneObject = sceneObject;
    entry.m_pCollisionObject = collisionObject;
    if (m_kHits.empty()) {
        m_kHits.push_back(entry);
        return;
    }
    switch (m_eMode) {
    case PICK_NEAREST:
        if (entry.m_fDistance < m_kHits[0].m_fDistance)
            m_kHits[0] = entry;
        break;
    case PICK_FARTHEST:
        if (entry.m_fDistance > m_kHits[0].m_fDistance)
            m_kHits[0] = entry;
        break;
    case PICK_ALL_SORTED: {
        auto at = m_kHits.begin();
        while (at != m_kHits.end() && at->m_fDistance <= entry.m_fDistance)
            ++at;
        m_kHits.insert(at, entry);
        break;
    }
    default:
        break;
    }
}

namespace ZrCollisionUtils
{
bool IntersectRayPlane(const EnPlane& plane, const EnPoint3& origin, const EnPoint3& direction, f32& parameter,
                       EnPoint3& point, bool& behind, bool& entering)
{
    const f32 f = plane.Distance(origin);
    behind = f <= 0.0f;
    const f32 d = plane.m_kNormal.Dot(direction);
    if (d == 0.0f) {
        parameter = -1.0f;
        return false;
    }
    parameter = -f / d;
    point = origin + direction * parameter;
    entering = d < 0.0f;
    return true;
}

bool FindRayBoxIntersection(const EnBoxBV& box, const EnPoint3& origin, const EnPoint3& direction,
                            EnRayIntersection& record)
{
    EnPlane planes[6];
    for (u32 i = 0; i < 3; ++i) {
        planes[i] = EnPlane(box.m_akAxis[i], box.m_kCenter + box.m_akAxis[i] * box.m_afExtent[i]);
        planes[i + 3] = EnPlane(-box.m_akAxis[i], box.m_kCenter - box.m_akAxis[i] * box.m_afExtent[i]);
    }
    u32 behindCount = 0;
    bool haveEnter = false;
    bool haveLeave = false;
    f32 enter = -FLT_MAX;
    f32 leave = FLT_MAX;
    EnPoint3 enterPoint;
    EnPoint3 enterNormal;
    for (const EnPlane& plane : planes) {
        f32 t = 0.0f;
        EnPoint3 point;
        bool behind = false;
        bool entering = false;
        const bool crosses = IntersectRayPlane(plane, origin, direction, t, point, behind, entering);
        if (behind)
            ++behindCount;
        if (!crosses) {
            if (!behind) {
                record.m_fDistance = -1.0f;
                return false;
            }
            continue;
        }
        if (entering) {
            haveEnter = true;
            if (t > enter) {
                enter = t;
                enterPoint = point;
                enterNormal = plane.m_kNormal;
            }
        } else {
            haveLeave = true;
            if (t < leave)
                leave = t;
        }
    }
    if (behindCount == 6) {
        record.m_fDistance = 0.0f;
        record.m_kPoint = origin;
        record.m_kNormal = direction;
        record.m_bInside = true;
        return true;
    }
    if (haveEnter && haveLeave && leave >= enter && leave >= 0.0f) {
        record.m_fDistance = enter;
        record.m_kPoint = enterPoint;
        record.m_kNormal = enterNormal;
        record.m_bInside = false;
        return true;
    }
    record.m_fDistance = -1.0f;
    return false;
}

bool FindRayVolumeIntersection(const EnBoundingVolume& volume, const EnPoint3& origin, const EnPoint3& direction,
                               EnRayIntersection& record)
{
    switch (volume.Type()) {
    case EnBoundingVolume::TYPE_SPHERE:
        return EnRaySphereIntersect(origin, direction, static_cast<const EnSphereBV&>(volume), record);
    case EnBoundingVolume::TYPE_CAPSULE:
        return EnRayCapsuleIntersect(origin, direction, static_cast<const EnCapsuleBV&>(volume), record);
    case EnBoundingVolume::TYPE_BOX:
        return FindRayBoxIntersection(static_cast<const EnBoxBV&>(volume), origin, direction, record);
    case EnBoundingVolume::TYPE_UNION:
        return FindRayUnionIntersection(origin, direction, static_cast<const EnUnionBV&>(volume), record);
    case EnBoundingVolume::TYPE_HALFSPACE:
        return EnRayHalfSpaceIntersect(origin, direction, static_cast<const EnHalfSpaceBV&>(volume), record);
    default:
        return false;
    }
}

bool FindRayUnionIntersection(const EnPoint3& origin, const EnPoint3& direction, const EnUnionBV& members,
                              EnRayIntersection& record)
{
    bool found = false;
    for (u32 i = 0; i < members.GetSize(); ++i) {
        const EnBoundingVolume* member = members.GetBoundingVolume(i);
        EnRayIntersection scratch;
        if (!member || !FindRayVolumeIntersection(*member, origin, direction, scratch))
            continue;
        if (!found || scratch.m_fDistance < record.m_fDistance) {
            record.m_fDistance = scratch.m_fDistance;
            record.m_kPoint = scratch.m_kPoint;
            record.m_kNormal = scratch.m_kNormal;
            found = true;
        }
    }
    return found;
}

bool IntersectRayTriangle(const EnPoint3& origin, const EnPoint3& direction, const EnPoint3& a, const EnPoint3& b,
                          const EnPoint3& c, f32& t, f32& u, f32& v)
{
    const EnPoint3 e1 = b - a;
    const EnPoint3 e2 = c - a;
    const EnPoint3 p = direction.Cross(e2);
    const f32 det = e1.Dot(p);
    if (std::fabs(det) < 0.00001f)
        return false;
    const f32 inv = 1.0f / det;
    const EnPoint3 s = origin - a;
    u = s.Dot(p) * inv;
    const EnPoint3 q = s.Cross(e1);
    v = direction.Dot(q) * inv;
    t = e2.Dot(q) * inv;
    return true;
}

EnPoint3 ClosestPointOnSegment(const EnPoint3& start, const EnPoint3& vector, const EnPoint3& point, f32& parameter)
{
    const f32 e = (point - start).Dot(vector);
    if (e <= 0.0f) {
        parameter = 0.0f;
        return start;
    }
    const f32 length2 = vector.Dot(vector);
    if (e > length2) {
        parameter = 1.0f;
        return start + vector;
    }
    parameter = e / length2;
    return start + vector * parameter;
}

bool IntersectThreePlanes(const EnPlane& a, const EnPlane& b, const EnPlane& c, EnPoint3& point)
{
    const EnMatrix3 normals(a.m_kNormal.m_fX, a.m_kNormal.m_fY, a.m_kNormal.m_fZ, b.m_kNormal.m_fX, b.m_kNormal.m_fY,
                            b.m_kNormal.m_fZ, c.m_kNormal.m_fX, c.m_kNormal.m_fY, c.m_kNormal.m_fZ);
    // Cramer's rule through the cofactors.
    const EnPoint3 r0 = normals.GetRow(0), r1 = normals.GetRow(1), r2 = normals.GetRow(2);
    const EnPoint3 c0 = r1.Cross(r2), c1 = r2.Cross(r0), c2 = r0.Cross(r1);
    const f32 det = r0.Dot(c0);
    if (std::fabs(det) < 1e-12f)
        return false;
    point = (c0 * a.m_fConstant + c1 * b.m_fConstant + c2 * c.m_fConstant) / det;
    return true;
}
} // namespace ZrCollisionUtils
