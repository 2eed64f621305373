// EnSquaredDistance: squared distances between points, segments and parallelograms, with the parameters of the two
// closest points, over the small value types the collision routines measure with.
#pragma once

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

// centre + b0 axis0 + b1 axis1 + b2 axis2 with |bi| <= extent i; the axes of unit length.
struct EnOrientedBox
{
    EnPoint3 m_kCenter;
    EnPoint3 m_akAxis[3] = {EnPoint3(1.0f, 0.0f, 0.0f), EnPoint3(0.0f, 1.0f, 0.0f), EnPoint3(0.0f, 0.0f, 1.0f)};
    f32 m_afExtent[3] = {1.0f, 1.0f, 1.0f};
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
};
