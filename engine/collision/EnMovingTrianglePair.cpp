// EnMovingTrianglePair: the axis tests, the parallel-plane case and the contact points of the features that met.
#include "engine/collision/EnMovingTrianglePair.h"

#include <cmath>
#include <initializer_list>

void EnMovingTrianglePair::Setup(const EnPoint3* const apkVertexA[3], const EnPoint3& kVelocityA,
                                 const EnPoint3* const apkVertexB[3], const EnPoint3& kVelocityB)
{
    for (u32 i = 0; i < 3; ++i) {
        m_apkVertexA[i] = apkVertexA[i];
        m_apkVertexB[i] = apkVertexB[i];
    }
    m_pkVelocityA = &kVelocityA;
    m_pkVelocityB = &kVelocityB;
    m_kRelativeVelocity = kVelocityB - kVelocityA;
    m_kOffset = B(0) - A(0);
    m_kEdgeA[0] = A(1) - A(0);
    m_kEdgeA[1] = A(2) - A(0);
    m_kEdgeA[2] = m_kEdgeA[1] - m_kEdgeA[0];
    m_kEdgeB[0] = B(1) - B(0);
    m_kEdgeB[1] = B(2) - B(0);
    m_kEdgeB[2] = m_kEdgeB[1] - m_kEdgeB[0];
    m_kNormalA = m_kEdgeA[0].Cross(m_kEdgeA[1]);
    m_kNormalB = m_kEdgeB[0].Cross(m_kEdgeB[1]);
    m_fNormalALengthSquared = m_kNormalA.SqrLength();
    m_fNormalBLengthSquared = m_kNormalB.SqrLength();
    m_afEdgeBAlongNormalA[0] = m_kEdgeB[0].Dot(m_kNormalA);
    m_afEdgeBAlongNormalA[1] = m_kEdgeB[1].Dot(m_kNormalA);
    m_afEdgeBAlongNormalA[2] = m_afEdgeBAlongNormalA[1] - m_afEdgeBAlongNormalA[0];
    m_afEdgeAAlongNormalB[0] = m_kEdgeA[0].Dot(m_kNormalB);
    m_afEdgeAAlongNormalB[1] = m_kEdgeA[1].Dot(m_kNormalB);
    m_afEdgeAAlongNormalB[2] = m_afEdgeAAlongNormalB[1] - m_afEdgeAAlongNormalB[0];
    m_uLastAxis = 0;
}

void EnMovingTrianglePair::SortProjections(f32 a, f32 b, f32 c, f32 afSorted[3], i32 aiOrder[3])
{
    afSorted[0] = a;
    afSorted[1] = b;
    afSorted[2] = c;
    aiOrder[0] = 0;
    aiOrder[1] = 1;
    aiOrder[2] = 2;
    // A stable three-element insertion sort.
    for (u32 i = 1; i < 3; ++i)
        for (u32 j = i; j > 0 && afSorted[j] < afSorted[j - 1]; --j) {
            const f32 f = afSorted[j];
            afSorted[j] = afSorted[j - 1];
            afSorted[j - 1] = f;
            const i32 k = aiOrder[j];
            aiOrder[j] = aiOrder[j - 1];
            aiOrder[j - 1] = k;
        }
}

bool EnMovingTrianglePair::UpdateInterval(u32 uFlag, const f32 afA[3], const i32 aiOrderA[3], const f32 afB[3],
                                          const i32 aiOrderB[3], f32 fSpeed)
{
    f32 t = 0.0f;
    if (afA[2] < afB[0]) {
        if (afA[2] < afB[0] + fSpeed * m_fTimeSpan)
            return false;
        t = (afA[2] - afB[0]) / fSpeed;
    } else if (afA[0] <= afB[2]) {
        return true;
    } else {
        if (afA[0] > afB[2] + fSpeed * m_fTimeSpan)
            return false;
        t = (afA[0] - afB[2]) / fSpeed;
    }
    if (t > m_fContactTime) {
        m_fContactTime = t;
        m_uLastAxis = uFlag;
        for (u32 i = 0; i < 3; ++i) {
            m_afProjA[i] = afA[i];
            m_afProjB[i] = afB[i];
            m_aiOrderA[i] = aiOrderA[i];
            m_aiOrderB[i] = aiOrderB[i];
        }
    }
    return true;
}

bool EnMovingTrianglePair::TestAxis(u32 uFlag, const EnPoint3& kAxis, f32 a0, f32 a1, f32 a2, f32 b0, f32 b1, f32 b2)
{
    const f32 fOffset = m_kOffset.Dot(kAxis);
    f32 afA[3], afB[3];
    i32 aiOrderA[3], aiOrderB[3];
    SortProjections(a0, a1, a2, afA, aiOrderA);
    SortProjections(fOffset + b0, fOffset + b1, fOffset + b2, afB, aiOrderB);
    return UpdateInterval(uFlag, afA, aiOrderA, afB, aiOrderB, m_kRelativeVelocity.Dot(kAxis));
}

bool EnMovingTrianglePair::TestEdgeAxis(u32 i, u32 j)
{
    // Along EAi x EBj two vertices of each triangle project alike; the third differs by a triple product.
    const f32 fB = m_afEdgeBAlongNormalA[j];
    const f32 fA = m_afEdgeAAlongNormalB[i];
    const f32 a1 = i == 0 ? 0.0f : fB;
    const f32 a2 = i == 0 ? -fB : (i == 1 ? 0.0f : fB);
    const f32 b1 = j == 0 ? 0.0f : -fA;
    const f32 b2 = j == 0 ? fA : (j == 1 ? 0.0f : -fA);
    return TestAxis(AXIS_EDGES << (3 * i + j), m_kEdgeA[i].Cross(m_kEdgeB[j]), 0.0f, a1, a2, 0.0f, b1, b2);
}

bool EnMovingTrianglePair::FindIntersection(f32 fTimeSpan, f32& fTime, EnPoint3& kPoint, bool bWantNormals,
                                            EnPoint3& kNormalA, EnPoint3& kNormalB)
{
    m_fTimeSpan = fTimeSpan;
    m_fContactTime = 0.0f;
    const f32 S = m_fNormalALengthSquared;
    const f32 SB = m_fNormalBLengthSquared;
    if (!TestAxis(AXIS_NORMAL_A, m_kNormalA, 0.0f, 0.0f, 0.0f, 0.0f, m_afEdgeBAlongNormalA[0],
                  m_afEdgeBAlongNormalA[1]))
        return false;
    if (!TestAxis(AXIS_NORMAL_B, m_kNormalB, 0.0f, m_afEdgeAAlongNormalB[0], m_afEdgeAAlongNormalB[1], 0.0f, 0.0f,
                  0.0f))
        return false;
    const EnPoint3 kNormalCross = m_kNormalA.Cross(m_kNormalB);
    if (kNormalCross.SqrLength() > EPSILON) {
        for (u32 i = 0; i < 3; ++i)
            for (u32 j = 0; j < 3; ++j)
                if (!TestEdgeAxis(i, j))
                    return false;
    } else {
        // Parallel planes: B is carried to A's plane, where it rests for the in-plane axes.
        const f32 fSpeed = m_kRelativeVelocity.Dot(m_kNormalA);
        if (std::fabs(fSpeed) > EPSILON) {
            const f32 s = -m_kOffset.Dot(m_kNormalA) / fSpeed;
            m_kOffset += m_kRelativeVelocity * s;
            m_kRelativeVelocity = EnPoint3::ZERO;
        }
        for (u32 j = 0; j < 3; ++j) {
            const EnPoint3 kAxis = m_kNormalB.Cross(m_kEdgeB[j]);
            const f32 b1 = j == 0 ? 0.0f : -SB;
            const f32 b2 = j == 0 ? SB : (j == 1 ? 0.0f : -SB);
            if (!TestAxis(AXIS_IN_PLANE_B << j, kAxis, 0.0f, m_kEdgeA[0].Dot(kAxis), m_kEdgeA[1].Dot(kAxis), 0.0f, b1,
                          b2))
                return false;
        }
        for (u32 i = 0; i < 3; ++i) {
            const EnPoint3 kAxis = m_kNormalA.Cross(m_kEdgeA[i]);
            const f32 a1 = i == 0 ? 0.0f : -S;
            const f32 a2 = i == 0 ? S : (i == 1 ? 0.0f : -S);
            if (!TestAxis(AXIS_IN_PLANE_A << i, kAxis, 0.0f, a1, a2, 0.0f, m_kEdgeB[0].Dot(kAxis),
                          m_kEdgeB[1].Dot(kAxis)))
                return false;
        }
    }
    ComputeContact();
    fTime = m_fContactTime;
    kPoint = m_kContactPoint;
    if (bWantNormals) {
        kNormalA = m_kNormalA;
        kNormalA.Normalize();
        kNormalB = m_kNormalB;
        kNormalB.Normalize();
    }
    return true;
}

void EnMovingTrianglePair::ComputeContact()
{
    const f32 tc = m_fContactTime;
    const EnPoint3& vA = *m_pkVelocityA;
    const EnPoint3& vB = *m_pkVelocityB;
    if (m_uLastAxis == 0) {
        // Overlapping at 0: the smaller triangle's centroid (A's on a tie).
        if (m_fNormalALengthSquared > m_fNormalBLengthSquared)
            m_kContactPoint = (B(0) + B(1) + B(2)) * 0.33333334f;
        else
            m_kContactPoint = (A(0) + A(1) + A(2)) * 0.33333334f;
        return;
    }
    enum EFeature
    {
        VERTEX,
        EDGE,
        FACE
    };
    // The feature at the top (or bottom) of sorted projections p with their vertices o.
    struct Feature
    {
        EFeature e;
        i32 i0, i1;
    };
    auto Top = [](const f32* p, const i32* o) {
        if (p[1] < p[2])
            return Feature{VERTEX, o[2], o[2]};
        if (p[0] < p[1])
            return Feature{EDGE, o[1], o[2]};
        return Feature{FACE, 0, 0};
    };
    auto Bottom = [](const f32* p, const i32* o) {
        if (p[0] < p[1])
            return Feature{VERTEX, o[0], o[0]};
        if (p[1] < p[2])
            return Feature{EDGE, o[0], o[1]};
        return Feature{FACE, 0, 0};
    };
    const bool bFromAbove = m_afProjA[2] < m_afProjB[0];
    const Feature kA = bFromAbove ? Top(m_afProjA, m_aiOrderA) : Bottom(m_afProjA, m_aiOrderA);
    const Feature kB = bFromAbove ? Bottom(m_afProjB, m_aiOrderB) : Top(m_afProjB, m_aiOrderB);
    if (kA.e == VERTEX)
        m_kContactPoint = A(kA.i0) + vA * tc;
    else if (kB.e == VERTEX)
        m_kContactPoint = B(kB.i0) + vB * tc;
    else if (kA.e == EDGE && kB.e == EDGE)
        ContactEdgeEdge(A(kA.i0), A(kA.i1), B(kB.i0), B(kB.i1));
    else if (kA.e == EDGE)
        ContactEdgeFace(A(kA.i0), A(kA.i1));
    else if (kB.e == EDGE)
        ContactFaceEdge(B(kB.i0), B(kB.i1));
    else
        ContactFaceFace();
}

void EnMovingTrianglePair::ContactEdgeEdge(const EnPoint3& kP0, const EnPoint3& kP1, const EnPoint3& kQ0,
                                           const EnPoint3& kQ1)
{
    const f32 tc = m_fContactTime;
    const EnPoint3 e = kP1 - kP0;
    const EnPoint3 d = kQ0 + m_kRelativeVelocity * tc - kP0;
    const f32 o = m_kNormalB.Dot(e);
    if (std::fabs(o) > EPSILON) {
        m_kContactPoint = kP0 + *m_pkVelocityA * tc + e * (m_kNormalB.Dot(d) / o);
        return;
    }
    // A's edge parallel to B's plane.
    const f32 q = e.Dot(kQ1 + m_kRelativeVelocity * tc - kP1);
    const f32 h = e.Dot(d);
    if (q >= h && h >= 0.0f)
        m_kContactPoint = kQ0 + *m_pkVelocityB * tc;
    else if (q < h && q >= 0.0f)
        m_kContactPoint = kQ1 + *m_pkVelocityB * tc;
    else
        m_kContactPoint = kP0 + *m_pkVelocityA * tc;
}

void EnMovingTrianglePair::ContactEdgeFace(const EnPoint3& kP0, const EnPoint3& kP1)
{
    const f32 tc = m_fContactTime;
    const EnPoint3 kB0 = B(0) + m_kRelativeVelocity * tc;
    for (const EnPoint3* pk : {&kP0, &kP1}) {
        const EnPoint3 d = *pk - kB0;
        const f32 u = m_kNormalB.Dot(d.Cross(m_kEdgeB[1]));
        const f32 v = m_kNormalB.Dot(m_kEdgeB[0].Cross(d));
        if (u >= 0.0f && v >= 0.0f && u + v <= m_fNormalBLengthSquared) {
            m_kContactPoint = *pk + *m_pkVelocityA * tc;
            return;
        }
    }
    const f32 s = m_kNormalA.Dot(kP0 - kB0);
    for (u32 j = 0; j < 2; ++j) {
        const f32 k = m_afEdgeBAlongNormalA[j];
        if ((k > EPSILON && s >= 0.0f && s <= k) || (k < -EPSILON && s >= k && s <= 0.0f)) {
            m_kContactPoint = B(0) + *m_pkVelocityB * tc + m_kEdgeB[j] * (s / k);
            return;
        }
    }
    m_kContactPoint = B(0) + *m_pkVelocityB * tc;
}

void EnMovingTrianglePair::ContactFaceEdge(const EnPoint3& kQ0, const EnPoint3& kQ1)
{
    const f32 tc = m_fContactTime;
    const f32 S = m_fNormalALengthSquared;
    for (const EnPoint3* pk : {&kQ0, &kQ1}) {
        const EnPoint3 R = *pk + m_kRelativeVelocity * tc - A(0);
        const f32 u = m_kNormalA.Dot(R.Cross(m_kEdgeA[1]));
        const f32 v = m_kNormalA.Dot(m_kEdgeA[0].Cross(R));
        if (u >= 0.0f && v >= 0.0f && u + v <= S) {
            m_kContactPoint = *pk + *m_pkVelocityB * tc;
            return;
        }
    }
    const f32 W = m_kNormalB.Dot(kQ0 + m_kRelativeVelocity * tc - A(0));
    for (u32 i = 0; i < 2; ++i) {
        const f32 k = m_afEdgeAAlongNormalB[i];
        if ((k > EPSILON && W >= 0.0f && W <= k) || (k < -EPSILON && W >= k && W <= 0.0f)) {
            m_kContactPoint = A(0) + *m_pkVelocityA * tc + m_kEdgeA[i] * (W / k);
            return;
        }
    }
    m_kContactPoint = A(0) + *m_pkVelocityA * tc;
}

void EnMovingTrianglePair::ContactFaceFace()
{
    const f32 tc = m_fContactTime;
    const f32 S = m_fNormalALengthSquared;
    const EnPoint3& w = m_kRelativeVelocity;
    const EnPoint3 kU = m_kNormalA.Cross(m_kEdgeA[1]);
    const EnPoint3 kV = m_kNormalA.Cross(m_kEdgeA[0]);
    const f32 x0 = -(m_kOffset.Dot(kU) + tc * w.Dot(kU));
    const f32 y0 = m_kOffset.Dot(kV) + tc * w.Dot(kV);
    const f32 dx1 = -m_kEdgeB[0].Dot(kU);
    const f32 dy1 = m_kEdgeB[0].Dot(kV);
    const f32 dx2 = -m_kEdgeB[1].Dot(kU);
    const f32 dy2 = m_kEdgeB[1].Dot(kV);
    const f32 afX[3] = {x0, x0 + dx1, x0 + dx2};
    const f32 afY[3] = {y0, y0 + dy1, y0 + dy2};
    for (u32 i = 0; i < 3; ++i)
        if (afX[i] >= 0.0f && afY[i] >= 0.0f && afX[i] + afY[i] <= S) {
            m_kContactPoint = B(i32(i)) + *m_pkVelocityB * tc;
            return;
        }
    const EnPoint3 kA0 = A(0) + *m_pkVelocityA * tc;
    // One of B's edges against A's edge along EA0 (y = 0) or, exchanged, along EA1 (x = 0).
    auto Cross = [&](f32 xs, f32 ys, f32 dx, f32 dy, const EnPoint3& kEdge) {
        if (dy > 0.0f || dy < 0.0f) {
            const f32 c = dy * xs - dx * ys;
            const bool bOn = dy > 0.0f ? c >= 0.0f && c <= dy * S : c <= 0.0f && c >= dy * S;
            if (!bOn)
                return false;
            m_kContactPoint = kA0 + kEdge * (c / (dy * S));
            return true;
        }
        if (std::fabs(ys) > EPSILON)
            return false;
        const f32 fParameter = (dx > 0.0f && xs < 0.0f) || (dx < 0.0f && xs > S) ? xs + dx : xs;
        m_kContactPoint = kA0 + kEdge * (fParameter / S);
        return true;
    };
    const f32 afEdge[3][4] = {{x0, y0, dx1, dy1}, {x0, y0, dx2, dy2}, {afX[2], afY[2], dx1 - dx2, dy1 - dy2}};
    for (const auto& k : afEdge) {
        if (Cross(k[0], k[1], k[2], k[3], m_kEdgeA[0]))
            return;
        if (Cross(k[1], k[0], k[3], k[2], m_kEdgeA[1]))
            return;
    }
    m_kContactPoint = kA0;
}
