// EnSquaredDistance: squared distances between points, segments, triangles and parallelograms, with the parameters of the two
// closest points, over the small value types the collision routines measure with.
#pragma once

#include "engine/collision/EnOrientedBox.h"
#include "engine/main/EnPoint3.h"
#include "platform/ZrTypes.h"

// origin + s direction, 0 <= s <= 1; the direction's length is the segment's length.
struct EnLineSegment
{
    EnPoint3 m_kOrigin;
    EnPoint3 m_kDirection;

    EnPoint3 GetPoint(f32 fS) const { return m_kOrigin + m_kDirection * fS; }
    bool operator==(const EnLineSegment& k) const
    {
        return m_kOrigin == k.m_kOrigin && m_kDirection == k.m_kDirection;
    }
};

// origin + p0 edge0 + p1 edge1 with 0 <= p0, p1 <= 1.
struct EnParallelogram
{
    EnPoint3 m_kOrigin;
    EnPoint3 m_kEdge0;
    EnPoint3 m_kEdge1;
};

// origin + t0 edge0 + t1 edge1 with t0, t1 >= 0 and t0 + t1 <= 1.
struct EnEdgeTriangle
{
    EnPoint3 m_kOrigin;
    EnPoint3 m_kEdge0;
    EnPoint3 m_kEdge1;

    static EnEdgeTriangle FromVertices(const EnPoint3& k0, const EnPoint3& k1, const EnPoint3& k2)
    {
        return EnEdgeTriangle{k0, k1 - k0, k2 - k0};
    }
    // edge0 x edge1 normalised (zero for a length up to 1e-6).
    EnPoint3 GetNormal() const
    {
        EnPoint3 k = m_kEdge0.Cross(m_kEdge1);
        k.Normalize();
        return k;
    }
};

class EnSquaredDistance
{
public:
    // pfB receives the three box coordinates of the closest box point.
    static f32 PointBox(const EnPoint3& kPoint, const EnOrientedBox& kBox, f32* pfB);
    // Beyond the segment's range the distance of the nearer end point.
    static f32 SegmentBox(const EnLineSegment& kSegment, const EnOrientedBox& kBox, f32* pfS, f32* pfB);
    static f32 PointSegment(const EnPoint3& kPoint, const EnLineSegment& kSegment, f32* pfS);
    static f32 SegmentSegment(const EnLineSegment& kSegment0, const EnLineSegment& kSegment1, f32* pfS0, f32* pfS1);
    static f32 PointParallelogram(const EnPoint3& kPoint, const EnParallelogram& kParallelogram, f32* pfP0,
                                  f32* pfP1);
    static f32 SegmentParallelogram(const EnLineSegment& kSegment, const EnParallelogram& kParallelogram, f32* pfS,
                                    f32* pfP0, f32* pfP1);
    static f32 PointTriangle(const EnPoint3& kPoint, const EnEdgeTriangle& kTriangle, f32* pfT0, f32* pfT1);
    // A segment crossing the triangle gives exactly 0.
    static f32 SegmentTriangle(const EnLineSegment& kSegment, const EnEdgeTriangle& kTriangle, f32* pfS, f32* pfT0,
                               f32* pfT1);
    // The best of the three triangle edges against the parallelogram and its four sides against the triangle.
    static f32 TriangleParallelogram(const EnEdgeTriangle& kTriangle, const EnParallelogram& kParallelogram,
                                     f32* pfT0, f32* pfT1, f32* pfP0, f32* pfP1);
};
