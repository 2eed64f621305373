// ZrPickResults: keeping hits by mode, and the ray tests and geometry of ZrCollisionUtils.
#include "scene/ZrPickResults.h"

#include "app/ZrEntity.h"
#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "engine/main/EnBound.h"
#include "engine/mesh/EnMesh.h"
#include "scene/ZrSceneObject.h"
#include "scene/ZrTagList.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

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

namespace
{
// What a walk of a box's six faces gathers. The faces are taken in the order axis 0-2 outwards, then axis 0-2
// inwards, as IntersectRayPlane meets them; the entry is the first face with the largest entry parameter.
struct BoxFaceWalk
{
    u32 m_uBehind = 0;
    bool m_bParallelOutside = false; // a face parallel to the ray with the origin outside it: a miss
    bool m_bEnter = false;
    bool m_bLeave = false;
    f32 m_fEnter = -FLT_MAX;
    f32 m_fLeave = FLT_MAX;
    u32 m_uEnterFace = 6; // none: an entry that never passes -FLT_MAX keeps the default point and normal

    void Leave(f32 t)
    {
        m_bLeave = true;
        m_fLeave = t < m_fLeave ? t : m_fLeave;
    }
    // Faces may come out of order: a later face wins a tie only when it comes first.
    void Enter(f32 t, u32 face)
    {
        m_bEnter = true;
        if (t > m_fEnter || (t == m_fEnter && face < m_uEnterFace && m_uEnterFace < 6)) {
            m_fEnter = t;
            m_uEnterFace = face;
        }
    }
};

// Any box: each face's signed distance and slope from its plane. The inward plane's values are the outward one's
// negated, which is exact in floating point, so each axis needs its dot products once.
void WalkBoxFaces(const EnBoxBV& box, const EnPoint3& origin, const EnPoint3& direction, BoxFaceWalk& walk)
{
    f32 afDistance[6];
    f32 afSlope[6];
    for (u32 i = 0; i < 3; ++i) {
        const EnPoint3& axis = box.m_akAxis[i];
        const EnPoint3 offset = axis * box.m_afExtent[i];
        const f32 toOrigin = axis.Dot(origin);
        afDistance[i] = toOrigin - axis.Dot(box.m_kCenter + offset);
        afDistance[i + 3] = -(toOrigin - axis.Dot(box.m_kCenter - offset));
        afSlope[i] = axis.Dot(direction);
        afSlope[i + 3] = -afSlope[i];
    }
    for (u32 face = 0; face < 6; ++face) {
        const f32 f = afDistance[face];
        const f32 d = afSlope[face];
        const bool behind = f <= 0.0f;
        walk.m_uBehind += behind ? 1 : 0;
        if (d == 0.0f) {
            if (!behind) {
                walk.m_bParallelOutside = true;
                return;
            }
            continue;
        }
        const f32 t = -f / d;
        if (d < 0.0f)
            walk.Enter(t, face);
        else
            walk.Leave(t);
    }
}

// A box whose axes are x, y and z (the caller checks them): a dot product with an axis is the one coordinate it
// picks, since 1 x v is v and the zero terms add nothing, as long as every value is finite; only the sign of a zero
// sum may differ. So each face's plane constant must not be zero (the origin's coordinate then drops out of the
// sign), and a slope's sign of zero never matters, a face of slope 0 being parallel. False, with the walk
// untouched, for values outside these bounds.
bool WalkAlignedBoxFaces(const EnBoxBV& box, const EnPoint3& origin, const EnPoint3& direction, BoxFaceWalk& walk)
{
    const f32 afOrigin[3] = {origin.m_fX, origin.m_fY, origin.m_fZ};
    const f32 afDirection[3] = {direction.m_fX, direction.m_fY, direction.m_fZ};
    const f32 afCenter[3] = {box.m_kCenter.m_fX, box.m_kCenter.m_fY, box.m_kCenter.m_fZ};
    f32 afOutward[3];
    f32 afInward[3];
    // A sum is finite only when each value is (an overflow merely takes the general way); the plane constants are
    // finite only when the centre and extent are. A product of the plane constants is zero when one is (or
    // underflows: the general way again).
    f32 afSum[3];
    f32 afProduct[3];
    for (u32 i = 0; i < 3; ++i) {
        afOutward[i] = afCenter[i] + box.m_afExtent[i];
        afInward[i] = afCenter[i] - box.m_afExtent[i];
        afSum[i] = (afOrigin[i] + afDirection[i]) + (afOutward[i] + afInward[i]);
        afProduct[i] = afOutward[i] * afInward[i];
    }
    const f32 sum = afSum[0] + afSum[1] + afSum[2];
    const f32 product = afProduct[0] * afProduct[1] * afProduct[2];
    if (!(sum - sum == 0.0f && product != 0.0f))
        return false;
    for (u32 i = 0; i < 3; ++i) {
        const f32 fOut = afOrigin[i] - afOutward[i];
        const f32 fIn = -(afOrigin[i] - afInward[i]);
        const f32 d = afDirection[i];
        walk.m_uBehind += (fOut <= 0.0f ? 1 : 0) + (fIn <= 0.0f ? 1 : 0);
        if (d == 0.0f) {
            walk.m_bParallelOutside |= !(fOut <= 0.0f && fIn <= 0.0f);
            continue;
        }
        // Face i enters when its slope d is negative, face i + 3 (slope -d) otherwise.
        const f32 tOut = -fOut / d;
        const f32 tIn = -fIn / -d;
        if (d < 0.0f) {
            walk.Enter(tOut, i);
            walk.Leave(tIn);
        } else {
            walk.Enter(tIn, i + 3);
            walk.Leave(tOut);
        }
    }
    return true;
}
// Whether the box's axes are exactly x, y and z.
bool HasIdentityAxes(const EnBoxBV& box)
{
    const EnPoint3* axes = box.m_akAxis;
    return axes[0].m_fX == 1.0f && axes[0].m_fY == 0.0f && axes[0].m_fZ == 0.0f && axes[1].m_fX == 0.0f &&
           axes[1].m_fY == 1.0f && axes[1].m_fZ == 0.0f && axes[2].m_fX == 0.0f && axes[2].m_fY == 0.0f &&
           axes[2].m_fZ == 1.0f;
}

// The squared radius of the sphere about the box's centre through its corners (the sum of (extent x axis length)
// squared) when its axes are unit and orthogonal to within 1/1000, else false.
bool CornerSphereRadius2(const EnBoxBV& box, f32& radius2)
{
    const EnPoint3* axes = box.m_akAxis;
    radius2 = 0.0f;
    for (u32 i = 0; i < 3; ++i) {
        const f32 length2 = axes[i].Dot(axes[i]);
        if (!(length2 > 0.999f && length2 < 1.001f))
            return false;
        radius2 += box.m_afExtent[i] * box.m_afExtent[i] * length2;
    }
    return std::fabs(axes[0].Dot(axes[1])) < 0.001f && std::fabs(axes[0].Dot(axes[2])) < 0.001f &&
           std::fabs(axes[1].Dot(axes[2])) < 0.001f;
}

// Such a box lies in that sphere, widened by 1%. A line that passes the sphere by a clear margin misses the box
// whatever the face walk's rounding. The test is on squares: (r + m)^2 <= 2r^2 + 2m^2, with m far above the
// rounding of the face walk (relative to the magnitudes of origin and centre) and of the line distance itself
// (relative to the centre's distance). True only then; any value that is not finite and a zero direction answer
// false, and the face walk decides.
bool MissesCornerSphere(const EnBoxBV& box, f32 radius2, const EnPoint3& origin, const EnPoint3& direction)
{
    const EnPoint3 toCenter = box.m_kCenter - origin;
    const f32 way2 = direction.Dot(direction);
    const f32 along = toCenter.Dot(direction);
    const f32 center2 = toCenter.Dot(toCenter);
    // The squared line distance times |direction|^2, against the widened radius times the same.
    const f32 away = center2 * way2 - along * along;
    const f32 magnitude2 = origin.Dot(origin) + box.m_kCenter.Dot(box.m_kCenter);
    const f32 bound = (radius2 * 2.02f + center2 * 1e-4f + magnitude2 * 1e-7f) * way2;
    return way2 > 0.0f && away > bound;
}
} // namespace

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
                            EnPickHit& record)
{
    // Most boxes a pick meets are far off the ray: a bounding-sphere test settles those without the faces. Unit
    // axes x, y and z have exact lengths 1 and products 0: their radius is the extents' alone, as the general
    // sum gives it.
    const bool aligned = HasIdentityAxes(box);
    f32 radius2 = 0.0f;
    if (aligned)
        radius2 = box.m_afExtent[0] * box.m_afExtent[0] + box.m_afExtent[1] * box.m_afExtent[1] +
                  box.m_afExtent[2] * box.m_afExtent[2];
    if ((aligned || CornerSphereRadius2(box, radius2)) && MissesCornerSphere(box, radius2, origin, direction)) {
        record.m_fDistance = -1.0f;
        return false;
    }
    // The entry point is made only for the face that wins.
    BoxFaceWalk walk;
    if (!aligned || !WalkAlignedBoxFaces(box, origin, direction, walk))
        WalkBoxFaces(box, origin, direction, walk);
    if (walk.m_bParallelOutside) {
        record.m_fDistance = -1.0f;
        return false;
    }
    if (walk.m_uBehind == 6) {
        record.m_fDistance = 0.0f;
        record.m_kPoint = origin;
        record.m_kNormal = direction;
        record.m_bInside = true;
        return true;
    }
    if (walk.m_bEnter && walk.m_bLeave && walk.m_fLeave >= walk.m_fEnter && walk.m_fLeave >= 0.0f) {
        const u32 face = walk.m_uEnterFace;
        record.m_fDistance = walk.m_fEnter;
        record.m_kPoint = face < 6 ? origin + direction * walk.m_fEnter : EnPoint3();
        record.m_kNormal = face < 3 ? box.m_akAxis[face] : face < 6 ? -box.m_akAxis[face - 3] : EnPoint3();
        record.m_bInside = false;
        return true;
    }
    record.m_fDistance = -1.0f;
    return false;
}

bool FindRayVolumeIntersection(const EnBoundingVolume& volume, const EnPoint3& origin, const EnPoint3& direction,
                               EnPickHit& record)
{
    return FindRayVolumeIntersection(volume.Type(), volume, origin, direction, record);
}

bool FindRayVolumeIntersection(i32 type, const EnBoundingVolume& volume, const EnPoint3& origin,
                               const EnPoint3& direction, EnPickHit& record)
{
    switch (type) {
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
                              EnPickHit& record)
{
    bool found = false;
    for (u32 i = 0; i < members.GetSize(); ++i) {
        const EnBoundingVolume* member = members.GetBoundingVolume(i);
        EnPickHit scratch;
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
EnPoint3 ClosestApproachToTriangle(const EnPoint3& a, const EnPoint3& b, const EnPoint3& c, const EnPoint3& p, f32 u,
                                   f32 v, const EnPoint3& direction, f32& squaredDistance)
{
    f32 parameter = 0.0f;
    EnPoint3 border;
    if (v < 0.0f)
        border = ClosestPointOnSegment(a, b - a, p, parameter);
    else if (u < 0.0f)
        border = ClosestPointOnSegment(a, c - a, p, parameter);
    else
        border = ClosestPointOnSegment(b, c - b, p, parameter);
    const EnPoint3 w = border - p;
    const EnPoint3 across = w - direction * direction.Dot(w);
    squaredDistance = across.Dot(across);
    return border;
}

void ModelSpaceRay(const EnPoint3& origin, const EnPoint3& direction, const EnTransform& world, EnPoint3& localOrigin,
                   EnPoint3& localDirection)
{
    localOrigin = world.m_kRotate.TransposeTimes(origin - world.m_kTranslate) / world.m_fScale;
    localDirection = world.m_kRotate.TransposeTimes(direction);
}

bool HasReadableNormals(const EnMesh* mesh)
{
    if (!mesh)
        return false;
    i32 ref = -1, element = -1;
    if (!mesh->FindStreamAndElementBySemantic(EnFixedString(EnRenderObject::GetCommonSemantic(2)), 0, ref, element))
        return false;
    const EnDataStream* stream = mesh->GetStreamRefAt(u32(ref))->GetDataStream();
    return stream && u32(element) < stream->GetElementDescCount() &&
           stream->GetElements().GetAt(u32(element)).m_uFormat == EnDataStreamElement::F_FLOAT32_3 &&
           (stream->GetAccessMask() & EnDataStream::ACCESS_CPU_READ);
}

namespace
{
// The best candidate of one mesh test, in model space until it is taken.
struct MeshCandidate
{
    EnPoint3 m_kOrigin;
    EnPoint3 m_kDirection;
    const EnTransform* m_pWorld;
    bool m_bApproach;
    bool m_bFrontOnly;
    f32 m_fBest = FLT_MAX;
    bool m_bBestApproximate = true;
    EnPoint3 m_kBestPoint;
    bool m_bFound = false;
    u32 m_uTriangles = 0;

    void Offer(const EnPoint3& local, f32 distance, bool approximate)
    {
        m_bFound = true;
        bool replace;
        if (approximate != m_bBestApproximate)
            replace = !approximate;
        else
            replace = distance < m_fBest;
        if (!replace)
            return;
        m_fBest = distance;
        m_bBestApproximate = approximate;
        m_kBestPoint = m_pWorld->m_kRotate * (local * m_pWorld->m_fScale) + m_pWorld->m_kTranslate;
    }

    void Visit(const EnPoint3& a, const EnPoint3& b, const EnPoint3& c)
    {
        ++m_uTriangles;
        f32 t, u, v;
        if (!ZrCollisionUtils::IntersectRayTriangle(m_kOrigin, m_kDirection, a, b, c, t, u, v))
            return;
        if (m_bFrontOnly && t <= 0.0f)
            return;
        const EnPoint3 p = m_kOrigin + m_kDirection * t;
        const bool inside = u >= 0.0f && v >= 0.0f && double(u) + double(v) <= 1.0;
        if (inside) {
            Offer(p, m_pWorld->m_fScale * t, false);
            return;
        }
        if (!m_bApproach)
            return;
        f32 squared = 0.0f;
        const EnPoint3 border = ZrCollisionUtils::ClosestApproachToTriangle(a, b, c, p, u, v, m_kDirection, squared);
        Offer(border, m_pWorld->m_fScale * squared, true);
    }
};

bool ReadIndex(const u8* base, u32 stride, bool wide, u32 i, u32& index)
{
    if (wide) {
        u32 value;
        std::memcpy(&value, base + size_t(i) * stride, 4);
        index = value;
    } else {
        u16 value;
        std::memcpy(&value, base + size_t(i) * stride, 2);
        index = value;
    }
    return true;
}

EnPoint3 ReadPoint(const u8* base, u32 stride, u32 i)
{
    f32 xyz[3];
    std::memcpy(xyz, base + size_t(i) * stride, sizeof xyz);
    return EnPoint3(xyz[0], xyz[1], xyz[2]);
}

// Triangles of each submesh, through the index region when the mesh has indices; false when a region, an index
// format or an index (beyond its position region) fails.
bool WalkTriangles(const EnMesh& mesh, const EnDataStreamElementLock& positions, u32 primitive, MeshCandidate& visitor)
{
    EnDataStreamElementLock indices(&mesh, EnFixedString(EnRenderObject::GetCommonSemantic(16)), 0, 0,
                                    EnDataStream::LOCK_READ);
    const bool indexed = indices.GetDataStreamRef() != nullptr;
    bool wide = false;
    if (indexed) {
        const u32 format = indices.GetElement().m_uFormat;
        const u32 type = EnDataStreamElement::GetType(format);
        if (!indices.DataIsLocked() || EnDataStreamElement::GetComponentCount(format) != 1 ||
            (type != EnDataStreamElement::T_UINT16 && type != EnDataStreamElement::T_UINT32))
            return false;
        wide = type == EnDataStreamElement::T_UINT32;
    }
    for (u32 s = 0; s < mesh.GetSubmeshCount(); ++s) {
        u32 positionStride = 0;
        const u8* positionBase = positions.ElementAt(s, positionStride);
        if (!positionBase)
            return false;
        const u32 vertices = positions.GetCount(s);
        u32 indexStride = 0;
        const u8* indexBase = nullptr;
        u32 count = vertices;
        if (indexed) {
            indexBase = indices.ElementAt(s, indexStride);
            if (!indexBase)
                return false;
            count = indices.GetCount(s);
        }
        if (count < 3)
            continue;
        auto corner = [&](u32 i, EnPoint3& point) {
            u32 index = i;
            if (indexed)
                ReadIndex(indexBase, indexStride, wide, i, index);
            if (index >= vertices)
                return false;
            point = ReadPoint(positionBase, positionStride, index);
            return true;
        };
        const u32 triangles = primitive == EnMesh::PRIMITIVE_TRIANGLES ? count / 3 : count - 2;
        for (u32 k = 0; k < triangles; ++k) {
            u32 i0, i1, i2;
            if (primitive == EnMesh::PRIMITIVE_TRIANGLES) {
                i0 = 3 * k, i1 = 3 * k + 1, i2 = 3 * k + 2;
            } else {
                i0 = (k & 1) ? k + 1 : k;
                i1 = (k & 1) ? k : k + 1;
                i2 = k + 2;
            }
            EnPoint3 a, b, c;
            if (!corner(i0, a) || !corner(i1, b) || !corner(i2, c))
                return false;
            visitor.Visit(a, b, c);
        }
    }
    return true;
}

void LogUnreadablePositions(const EnMesh& mesh)
{
    ZrString8 text;
    char line[256];
    for (u32 r = 0; r < mesh.GetStreamRefCount(); ++r) {
        const EnDataStreamRef* ref = mesh.GetStreamRefAt(r);
        const EnDataStream* stream = ref->GetDataStream();
        std::snprintf(line, sizeof line, "StreamRef %u - access=0x%x\n", r, stream ? stream->GetAccessMask() : 0u);
        text.Append(line);
        for (u32 e = 0; e < ref->GetElementDescCount(); ++e) {
            const char* semantic = ref->GetSemanticAt(e).m_kName.GetString();
            std::snprintf(line, sizeof line, "\tElement %u - semantic=\"%s\"\n", e, semantic ? semantic : "");
            text.Append(line);
        }
    }
    ZR_LOG_ERROR("%s", text.CStr());
    ZR_LOG_ERROR("Geometry for EnPick operation is missing. May need to ensure that CPU_READ is specified for "
                 "POSITION\n");
}

// Whether the ray surely misses the sphere; an empty bound (radius 0) is never trusted. The radius is widened a
// little, so that rounding never drops a triangle at the sphere's edge.
bool MissesBound(const EnBound& bound, const EnPoint3& origin, const EnPoint3& direction, bool frontOnly)
{
    if (!(bound.m_fRadius > 0.0f))
        return false;
    const double r = double(bound.m_fRadius) * 1.01 + 1e-3;
    const double mx = double(origin.m_fX) - bound.m_kCenter.m_fX, my = double(origin.m_fY) - bound.m_kCenter.m_fY,
                 mz = double(origin.m_fZ) - bound.m_kCenter.m_fZ;
    const double dx = direction.m_fX, dy = direction.m_fY, dz = direction.m_fZ;
    const double a = dx * dx + dy * dy + dz * dz, b = mx * dx + my * dy + mz * dz;
    const double c = mx * mx + my * my + mz * mz - r * r;
    if (!(a > 0.0))
        return false;
    // Outside and heading away: its only crossings lie behind the origin, which a front-only pick refuses.
    if (frontOnly && c > 0.0 && b > 0.0)
        return true;
    return b * b - a * c < 0.0;
}
} // namespace

bool FindRayMeshIntersects(const EnPoint3& origin, const EnPoint3& direction, const EnMesh& mesh, u32 approach,
                           bool frontOnly, ZrPickHit& hit, bool* failed)
{
    if (failed)
        *failed = true;
    const u32 primitive = mesh.GetPrimitiveType();
    if (primitive != EnMesh::PRIMITIVE_TRIANGLES && primitive != EnMesh::PRIMITIVE_TRISTRIPS) {
        ZR_LOG_ERROR("No intersections are being returned for an EnMesh-derived object in "
                     "ZrCollisionUtils::FindRayMeshIntersects() because its primitive type is not triangles or "
                     "tristrips.\n");
        return false;
    }
    MeshCandidate visitor;
    visitor.m_pWorld = &mesh.GetWorldTransform();
    ModelSpaceRay(origin, direction, mesh.GetWorldTransform(), visitor.m_kOrigin, visitor.m_kDirection);
    // A ray clear of the mesh's bounding sphere crosses none of its triangles: the walk is spared (not for the
    // nearest approach, which every ray has).
    if (approach != ZrPickResults::APPROACH && MissesBound(mesh.GetModelBound(), visitor.m_kOrigin,
                                                          visitor.m_kDirection, frontOnly)) {
        if (failed)
            *failed = false;
        return false;
    }
    EnDataStreamElementLock positions(&mesh, EnFixedString(EnRenderObject::GetCommonSemantic(1)), 0,
                                      EnDataStreamElement::F_FLOAT32_3, EnDataStream::LOCK_READ);
    if (!positions.DataIsLocked()) {
        LogUnreadablePositions(mesh);
        return false;
    }
    visitor.m_bApproach = approach == ZrPickResults::APPROACH;
    visitor.m_bFrontOnly = frontOnly;
    // The normals are made available to the walk as the engine does; no visitor reads them.
    EnDataStreamElementLock normals(&mesh, EnFixedString(EnRenderObject::GetCommonSemantic(2)), 0, 0,
                                    EnDataStream::LOCK_READ);
    const bool walked = WalkTriangles(mesh, positions, primitive, visitor);
    if (failed)
        *failed = !walked || visitor.m_uTriangles == 0;
    if (!walked || !visitor.m_bFound)
        return false;
    hit.m_fDistance = visitor.m_fBest;
    hit.m_kPoint = ZrVec3(visitor.m_kBestPoint.m_fX, visitor.m_kBestPoint.m_fY, visitor.m_kBestPoint.m_fZ);
    hit.m_bApproximate = visitor.m_bBestApproximate;
    return true;
}

bool GetFrustumEdgePoints(const EnPlane& a, const EnPlane& b, const EnPlane& end0, const EnPlane& end1, EnPoint3& p0,
                          EnPoint3& p1)
{
    return IntersectThreePlanes(a, b, end0, p0) && IntersectThreePlanes(a, b, end1, p1);
}
} // namespace ZrCollisionUtils

bool ZrPickHitHasTag(const ZrPickHit& hit, ZrLabel8 tag)
{
    if (!hit.m_pSceneObject)
        return false;
    if (ZrTagList::HasTag(hit.m_pSceneObject->GetTags(), tag))
        return true;
    const ZrEntity* entity = hit.m_pSceneObject->GetEntity();
    return entity && ZrTagList::HasTag(entity->GetTags(), tag);
}
