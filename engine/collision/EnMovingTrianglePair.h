// EnMovingTrianglePair: two triangles moving with constant velocities, tested on their seventeen separating axes for
// the first time of contact within a span, with a contact point from the features that met. Built on the caller's
// stack for one pair; it keeps pointers to the caller's vertices and velocities and owns nothing.
#pragma once

#include "engine/main/EnPoint3.h"
#include "platform/ZrTypes.h"

class EnMovingTrianglePair
{
public:
    // The axis flags: the two normals, the nine edge crossings, then the in-plane axes of A and of B.
    enum : u32
    {
        AXIS_NORMAL_A = 1,
        AXIS_NORMAL_B = 2,
        AXIS_EDGES = 4, // EAi x EBj is AXIS_EDGES << (3 i + j)
        AXIS_IN_PLANE_A = 0x800, // NA x EAi is AXIS_IN_PLANE_A << i
        AXIS_IN_PLANE_B = 0x4000, // NB x EBj is AXIS_IN_PLANE_B << j
    };
    static constexpr f32 EPSILON = 0.00001f;

    void Setup(const EnPoint3* const apkVertexA[3], const EnPoint3& kVelocityA, const EnPoint3* const apkVertexB[3],
               const EnPoint3& kVelocityB);
    // True when the triangles touch within [0, fTimeSpan]: the first contact time, a point and, when asked, the
    // two unit normals.
    bool FindIntersection(f32 fTimeSpan, f32& fTime, EnPoint3& kPoint, bool bWantNormals, EnPoint3& kNormalA,
                          EnPoint3& kNormalB);

    // Ascending, with the argument index of each; ties keep the argument order.
    static void SortProjections(f32 a, f32 b, f32 c, f32 afSorted[3], i32 aiOrder[3]);
    // False when the axis keeps the triangles apart over the whole span; else a later closing time is kept.
    bool UpdateInterval(u32 uFlag, const f32 afA[3], const i32 aiOrderA[3], const f32 afB[3], const i32 aiOrderB[3],
                        f32 fSpeed);

    u32 GetLastAxis() const { return m_uLastAxis; }
    f32 GetContactTime() const { return m_fContactTime; }

private:
    // A's projections a (relative to A0) and B's b (each minus D . n) on an axis n; sorts unless told the order.
    bool TestAxis(u32 uFlag, const EnPoint3& kAxis, f32 a0, f32 a1, f32 a2, f32 b0, f32 b1, f32 b2);
    bool TestEdgeAxis(u32 i, u32 j);
    void ComputeContact();
    void ContactEdgeEdge(const EnPoint3& kP0, const EnPoint3& kP1, const EnPoint3& kQ0, const EnPoint3& kQ1);
    void ContactEdgeFace(const EnPoint3& kP0, const EnPoint3& kP1);
    void ContactFaceEdge(const EnPoint3& kQ0, const EnPoint3& kQ1);
    void ContactFaceFace();
    const EnPoint3& A(i32 i) const { return *m_apkVertexA[i]; }
    const EnPoint3& B(i32 i) const { return *m_apkVertexB[i]; }

    const EnPoint3* m_apkVertexA[3] = {};
    const EnPoint3* m_pkVelocityA = nullptr;
    const EnPoint3* m_apkVertexB[3] = {};
    const EnPoint3* m_pkVelocityB = nullptr;
    EnPoint3 m_kOffset;
    EnPoint3 m_kRelativeVelocity;
    EnPoint3 m_kEdgeA[3];
    EnPoint3 m_kEdgeB[3];
    EnPoint3 m_kNormalA;
    EnPoint3 m_kNormalB;
    f32 m_fNormalALengthSquared = 0.0f;
    f32 m_fNormalBLengthSquared = 0.0f;
    // EBj . NA and EAi . NB.
    f32 m_afEdgeBAlongNormalA[3] = {};
    f32 m_afEdgeAAlongNormalB[3] = {};
    u32 m_uLastAxis = 0;
    f32 m_afProjA[3] = {};
    f32 m_afProjB[3] = {};
    i32 m_aiOrderA[3] = {};
    i32 m_aiOrderB[3] = {};
    f32 m_fTimeSpan = 0.0f;
    f32 m_fContactTime = 0.0f;
    EnPoint3 m_kContactPoint;
};
