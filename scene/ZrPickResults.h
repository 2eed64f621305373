// ZrPickResults: the hits of a ray pick kept by mode (nearest, farthest, all by distance); ZrCollisionUtils holds the
// ray tests the scene framework does itself (oriented box, union, plane, triangle) and their geometry.
#pragma once

#include "engine/collision/EnBoundingVolume.h"
#include "scene/ZrCollisionObject.h"
#include "scene/ZrTransform.h"

#include <vector>

class EnMesh;
class EnTransform;
class ZrSceneObject;

struct ZrPickHit
{
    f32 m_fDistance = 0.0f;
    ZrVec3 m_kPoint{0.0f, 0.0f, 0.0f};
    ZrVec3 m_kNormal{0.0f, 0.0f, 0.0f};
    bool m_bApproximate = false;
    ZrSceneObject* m_pSceneObject = nullptr;
    ZrCollisionObject* m_pCollisionObject = nullptr;
    ZrCollisionObject::Element* m_pElement = nullptr;
};

// A hit's object carries the tag when its scene object or that object's entity does.
bool ZrPickHitHasTag(const ZrPickHit& hit, ZrLabel8 tag);

class ZrPickResults
{
public:
    enum EPickMode : u32
    {
        PICK_NEAREST = 0,
        PICK_FARTHEST = 1,
        PICK_ALL_SORTED = 2,
    };
    // Mesh tests report the ray's nearest approach when it crosses nothing.
    static constexpr u32 APPROACH = 1;

    explicit ZrPickResults(u32 mode = PICK_NEAREST, u32 approach = 0) : m_eMode(mode), m_uApproach(approach) {}

    // Ties keep the first arrival in every mode.
    void AddHit(const ZrPickHit& hit, ZrCollisionObject::Element* element, ZrSceneObject* sceneObject,
                ZrCollisionObject* collisionObject);
    u32 GetCount() const { return u32(m_kHits.size()); }
    const ZrPickHit& GetHit(u32 index) const { return m_kHits[index]; }
    u32 GetMode() const { return m_eMode; }
    u32 GetApproach() const { return m_uApproach; }
    bool IsFrontOnly() const { return m_bFrontOnly; }
    void SetFrontOnly(bool frontOnly) { m_bFrontOnly = frontOnly; }
    void Clear() { m_kHits.clear(); }

private:
    std::vector<ZrPickHit> m_kHits;
    u32 m_eMode;
    u32 m_uApproach;
    bool m_bFrontOnly = true;
};

namespace ZrCollisionUtils
{
// Six outward planes; an origin behind all of them is inside (distance 0, the direction as normal).
bool FindRayBoxIntersection(const EnBoxBV& box, const EnPoint3& origin, const EnPoint3& direction,
                            EnPickHit& record);
// The nearest member hit, members dispatched as the pick walk does.
bool FindRayUnionIntersection(const EnPoint3& origin, const EnPoint3& direction, const EnUnionBV& members,
                              EnPickHit& record);
// The test a pick runs for one volume: sphere, capsule and half-space by the engine, box and union here; other
// kinds are skipped (false).
bool FindRayVolumeIntersection(const EnBoundingVolume& volume, const EnPoint3& origin, const EnPoint3& direction,
                               EnPickHit& record);
// The same with the volume's type known already (it never changes for an engine volume).
bool FindRayVolumeIntersection(i32 type, const EnBoundingVolume& volume, const EnPoint3& origin,
                               const EnPoint3& direction, EnPickHit& record);
// parameter -1 and false for a parallel ray; a negative parameter is returned as it is.
bool IntersectRayPlane(const EnPlane& plane, const EnPoint3& origin, const EnPoint3& direction, f32& parameter,
                       EnPoint3& point, bool& behind, bool& entering);
// False when |det| < 0.00001; u and v are not bounded here.
bool IntersectRayTriangle(const EnPoint3& origin, const EnPoint3& direction, const EnPoint3& a, const EnPoint3& b,
                          const EnPoint3& c, f32& t, f32& u, f32& v);
EnPoint3 ClosestPointOnSegment(const EnPoint3& start, const EnPoint3& vector, const EnPoint3& point, f32& parameter);
// Inverts the 3x3 matrix of the three normals and applies it to the constants; false when it is singular.
bool IntersectThreePlanes(const EnPlane& a, const EnPlane& b, const EnPlane& c, EnPoint3& point);
// The border point nearest to P (the crossing of the triangle's plane, from u and v of the triangle test) and the
// squared distance of that point from the ray line (the direction taken as unit length).
EnPoint3 ClosestApproachToTriangle(const EnPoint3& a, const EnPoint3& b, const EnPoint3& c, const EnPoint3& p, f32 u,
                                   f32 v, const EnPoint3& direction, f32& squaredDistance);
// Local origin = R^T (origin - T) / s; local direction = R^T direction (not divided by s).
void ModelSpaceRay(const EnPoint3& origin, const EnPoint3& direction, const EnTransform& world, EnPoint3& localOrigin,
                   EnPoint3& localDirection);
// Every triangle of every submesh; true with the best candidate in the hit when one was found. False when the mesh
// is not triangles or strips, its positions cannot be read (both logged) or its regions or indices fail.
// A mesh whose data cannot be read (no triangle at all among them) also sets failed, which ends a pick walk; a
// mesh that is only missed does not.
bool FindRayMeshIntersects(const EnPoint3& origin, const EnPoint3& direction, const EnMesh& mesh, u32 approach,
                           bool frontOnly, ZrPickHit& hit, bool* failed = nullptr);
// A "NORMAL" field at index 0 of three 32-bit floats in a stream the processor may read.
bool HasReadableNormals(const EnMesh* mesh);
// The ends of a frustum edge: its two planes meeting the first, then the second end plane.
bool GetFrustumEdgePoints(const EnPlane& a, const EnPlane& b, const EnPlane& end0, const EnPlane& end1, EnPoint3& p0,
                          EnPoint3& p1);
} // namespace ZrCollisionUtils
