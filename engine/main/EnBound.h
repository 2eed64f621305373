// EnBound: bounding sphere and plane of the engine; EnPlane shares the sphere's stream form (a point and a float).
#pragma once

#include "engine/main/EnTransform.h"

class EnBound
{
public:
    EnPoint3 m_kCenter;
    f32 m_fRadius = 0.0f; // 0 means empty

    EnBound() = default;
    EnBound(const EnPoint3& kCenter, f32 fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}

    // This bound becomes kBound moved by the transform.
    void Transform(const EnBound& kBound, const EnTransform& kTransform);
    // Grows this sphere to hold both.
    void Merge(const EnBound& kOther);

    bool operator==(const EnBound& k) const { return m_fRadius == k.m_fRadius && m_kCenter == k.m_kCenter; }
    bool operator!=(const EnBound& k) const { return !(*this == k); }

    // The sphere round the box of the points (packed 3-float vectors); no points give centre 0 and radius 0.
    void ComputeFromData(i32 iCount, const EnPoint3* pkPoints) { ComputeFromData(*this, iCount, pkPoints); }
    static void ComputeFromData(EnBound& kBound, i32 iCount, const EnPoint3* pkPoints);
    // Points of 8 bytes: x, y, z as half floats and 2 unread bytes.
    static void ComputeFromHalfData(EnBound& kBound, i32 iCount, const void* pvPoints);
    // Stride 12 reads 3-float points, stride 8 half-float points; other strides change nothing.
    static void ComputeFromStridedData(EnBound& kBound, i32 iCount, const void* pvPoints, u32 uStride);

    // Whether two spheres moving with constant velocities meet within time fT.
    static bool TestIntersect(f32 fT, const EnBound& kB0, const EnPoint3& kV0, const EnBound& kB1, const EnPoint3& kV1);
    // The first contact within fT: its time and point, and optionally the unit normals (N1 = -N0).
    static bool FindIntersect(f32 fT, const EnBound& kB0, const EnPoint3& kV0, const EnBound& kB1,
                              const EnPoint3& kV1, f32& fTime, EnPoint3& kPoint, bool bNormals, EnPoint3& kN0,
                              EnPoint3& kN1);
    // A new text from the engine allocator.
    char* GetViewerString(const char* pcName) const;
};

class EnPlane
{
public:
    EnPoint3 m_kNormal;
    f32 m_fConstant = 0.0f; // a point p lies on the plane when normal . p = constant

    EnPlane() = default;
    EnPlane(const EnPoint3& kNormal, f32 fConstant) : m_kNormal(kNormal), m_fConstant(fConstant) {}
    EnPlane(const EnPoint3& kNormal, const EnPoint3& kPoint) : m_kNormal(kNormal), m_fConstant(kNormal.Dot(kPoint)) {}

    f32 Distance(const EnPoint3& k) const { return m_kNormal.Dot(k) - m_fConstant; }
    bool operator==(const EnPlane& k) const { return m_kNormal == k.m_kNormal && m_fConstant == k.m_fConstant; }
    bool operator!=(const EnPlane& k) const { return !(*this == k); }
    // "(nx,ny,nz), c"; the name only sizes the buffer.
    char* GetViewerString(const char* pcName) const;
};
