// EnSquaredDistance: the region analyses of the point-segment, segment-segment, point-parallelogram and
// segment-parallelogram distances, every intermediate a float.
#include "engine/collision/EnSquaredDistance.h"

#include <cmath>

namespace
{
// Minimises a x^2 + 2 b x + c over 0 <= x <= 1.
f32 ClampEdge(f32 fA, f32 fB, f32 fC, f32& fX)
{
    if (fB >= 0.0f) {
        fX = 0.0f;
        return fC;
    }
    if (-fB >= fA) {
        fX = 1.0f;
        return fA + 2.0f * fB + fC;
    }
    fX = -fB / fA;
    return fB * fX + fC;
}
} // namespace

f32 EnSquaredDistance::PointSegment(const EnPoint3& kPoint, const EnLineSegment& kSegment, f32* pfS)
{
    EnPoint3 kDiff = kPoint - kSegment.m_kOrigin;
    const f32 fU = kDiff.Dot(kSegment.m_kDirection);
    const f32 fLength = kSegment.m_kDirection.SqrLength();
    if (fU <= 0.0f) {
        *pfS = 0.0f;
    } else if (fU >= fLength) {
        *pfS = 1.0f;
        kDiff -= kSegment.m_kDirection;
    } else {
        *pfS = fU / fLength;
        kDiff -= kSegment.m_kDirection * *pfS;
    }
    return kDiff.SqrLength();
}

f32 EnSquaredDistance::SegmentSegment(const EnLineSegment& kSegment0, const EnLineSegment& kSegment1, f32* pfS0,
                                      f32* pfS1)
{
    const EnPoint3& kD0 = kSegment0.m_kDirection;
    const EnPoint3& kD1 = kSegment1.m_kDirection;
    const EnPoint3 kDiff = kSegment0.m_kOrigin - kSegment1.m_kOrigin;
    const f32 a00 = kD0.SqrLength();
    const f32 a01 = -kD0.Dot(kD1);
    const f32 a11 = kD1.SqrLength();
    const f32 b0 = kD0.Dot(kDiff);
    const f32 b1 = -kD1.Dot(kDiff);
    const f32 c = kDiff.SqrLength();
    f32 s0 = 0.0f;
    f32 s1 = 0.0f;
    f32 fResult = 0.0f;

    // The parallel branches below would keep s1 = 0 for a point against a segment: measure the point instead.
    if (a00 == 0.0f) {
        *pfS0 = 0.0f;
        return PointSegment(kSegment0.m_kOrigin, kSegment1, pfS1);
    }

    if (kD0.Cross(kD1).SqrLength() > 0.000001f) {
        const f32 det = std::fabs(a00 * a11 - a01 * a01);
        const f32 s = a01 * b1 - a11 * b0;
        const f32 t = a01 * b0 - a00 * b1;
        // The edge s1 = 1 minimised over s0 (regions 3, 6 and 9).
        auto EdgeS1One = [&]() {
            s1 = 1.0f;
            const f32 h = a01 + b0;
            if (h >= 0.0f) {
                s0 = 0.0f;
                fResult = a11 + 2.0f * b1 + c;
            } else if (a00 <= -h) {
                s0 = 1.0f;
                fResult = a00 + a11 + c + 2.0f * (b1 + h);
            } else {
                s0 = -h / a00;
                fResult = c + 2.0f * b1 + a11 + h * s0;
            }
        };
        // The edge s0 = 1 minimised over s1 (regions 4, 5 and 6).
        auto EdgeS0One = [&]() {
            s0 = 1.0f;
            const f32 g = a01 + b1;
            if (g >= 0.0f) {
                s1 = 0.0f;
                fResult = a00 + 2.0f * b0 + c;
            } else if (a11 > -g) {
                s1 = -g / a11;
                fResult = c + 2.0f * b0 + a00 + g * s1;
            } else {
                s1 = 1.0f;
                fResult = a00 + a11 + c + 2.0f * (b0 + g);
            }
        };
        if (s >= 0.0f && s <= det) {
            if (t >= 0.0f && t <= det) {
                s0 = s / det;
                s1 = t / det;
                fResult = s1 * (a11 * s1 + a01 * s0 + 2.0f * b1) + s0 * (a00 * s0 + a01 * s1 + 2.0f * b0) + c;
            } else if (t < 0.0f) {
                s1 = 0.0f;
                fResult = ClampEdge(a00, b0, c, s0);
            } else {
                EdgeS1One();
            }
        } else if (s > det) {
            if (t >= 0.0f && t <= det) {
                EdgeS0One();
            } else if (t < 0.0f) {
                if (a00 > -b0) {
                    s1 = 0.0f;
                    if (b0 >= 0.0f) {
                        s0 = 0.0f;
                        fResult = c;
                    } else {
                        s0 = -b0 / a00;
                        fResult = c + b0 * s0;
                    }
                } else {
                    EdgeS0One();
                }
            } else {
                const f32 h = a01 + b0;
                if (a00 >= -h) {
                    EdgeS1One();
                } else {
                    s0 = 1.0f;
                    const f32 g = a01 + b1;
                    if (a11 > -g && g > 0.0f) {
                        s1 = 0.0f;
                        fResult = a00 + 2.0f * b0 + c;
                    } else if (a11 > -g) {
                        s1 = -g / a11;
                        fResult = c + 2.0f * b0 + a00 + g * s1;
                    } else {
                        s1 = 1.0f;
                        fResult = a00 + a11 + c + 2.0f * (b0 + g);
                    }
                }
            }
        } else {
            if (t < 0.0f) {
                if (b0 < 0.0f) {
                    s1 = 0.0f;
                    if (a00 <= -b0) {
                        s0 = 1.0f;
                        fResult = a00 + 2.0f * b0 + c;
                    } else {
                        s0 = -b0 / a00;
                        fResult = c + b0 * s0;
                    }
                } else {
                    s0 = 0.0f;
                    fResult = ClampEdge(a11, b1, c, s1);
                }
            } else if (t <= det) {
                s0 = 0.0f;
                fResult = ClampEdge(a11, b1, c, s1);
            } else if (a01 + b0 < 0.0f) {
                EdgeS1One();
            } else {
                s0 = 0.0f;
                if (a11 + b1 <= 0.0f) {
                    s1 = 1.0f;
                    fResult = a11 + 2.0f * b1 + c;
                } else if (b1 >= 0.0f) {
                    s1 = 0.0f;
                    fResult = c;
                } else {
                    s1 = -b1 / a11;
                    fResult = c + b1 * s1;
                }
            }
        }
    } else if (a01 > 0.0f) {
        if (b0 >= 0.0f) {
            fResult = c;
        } else if (-b0 <= a00) {
            s0 = -b0 / a00;
            fResult = c + b0 * s0;
        } else {
            s0 = 1.0f;
            const f32 tmp = a00 + b0;
            if (-tmp >= a01) {
                s1 = 1.0f;
                fResult = a00 + a11 + c + 2.0f * (a01 + b0 + b1);
            } else {
                s1 = -tmp / a01;
                fResult = a00 + 2.0f * b0 + c + s1 * (a11 * s1 + 2.0f * (a01 + b1));
            }
        }
    } else {
        if (-b0 >= a00) {
            s0 = 1.0f;
            fResult = a00 + 2.0f * b0 + c;
        } else if (b0 <= 0.0f) {
            s0 = -b0 / a00;
            fResult = c + b0 * s0;
        } else if (b0 >= -a01) {
            s1 = 1.0f;
            fResult = a11 + 2.0f * b1 + c;
        } else {
            s1 = -b0 / a01;
            fResult = c + s1 * (2.0f * b1 + a11 * s1);
        }
    }
    *pfS0 = s0;
    *pfS1 = s1;
    return std::fabs(fResult);
}

f32 EnSquaredDistance::PointParallelogram(const EnPoint3& kPoint, const EnParallelogram& kParallelogram, f32* pfP0,
                                          f32* pfP1)
{
    const EnPoint3& kE0 = kParallelogram.m_kEdge0;
    const EnPoint3& kE1 = kParallelogram.m_kEdge1;
    const EnPoint3 kD = kParallelogram.m_kOrigin - kPoint;
    const f32 a00 = kE0.SqrLength();
    const f32 a01 = kE0.Dot(kE1);
    const f32 a11 = kE1.SqrLength();
    const f32 b0 = kE0.Dot(kD);
    const f32 b1 = kE1.Dot(kD);
    const f32 c = kD.SqrLength();
    const f32 det = std::fabs(a00 * a11 - a01 * a01);

    // Flat: a segment along the longer edge.
    if (det < 0.00001f) {
        if (a11 <= a00) {
            *pfP1 = 0.0f;
            return PointSegment(kPoint, EnLineSegment{kParallelogram.m_kOrigin, kE0}, pfP0);
        }
        *pfP0 = 0.0f;
        return PointSegment(kPoint, EnLineSegment{kParallelogram.m_kOrigin, kE1}, pfP1);
    }

    f32& s = *pfP0;
    f32& t = *pfP1;
    const f32 sn = a01 * b1 - a11 * b0;
    const f32 tn = a01 * b0 - a00 * b1;
    s = sn;
    t = tn;
    f32 q = 0.0f;
    auto EdgeT0 = [&]() {
        t = 0.0f;
        q = ClampEdge(a00, b0, c, s);
    };
    auto EdgeS0 = [&]() {
        s = 0.0f;
        q = ClampEdge(a11, b1, c, t);
    };
    auto EdgeT1 = [&]() {
        t = 1.0f;
        const f32 g = b0 + a01;
        if (g >= 0.0f) {
            s = 0.0f;
            q = a11 + 2.0f * b1 + c;
        } else if (a00 <= -g) {
            s = 1.0f;
            q = a00 + a11 + 2.0f * (g + b1) + c;
        } else {
            s = -g / a00;
            q = a11 + 2.0f * b1 + g * s + c;
        }
    };
    auto EdgeS1 = [&]() {
        s = 1.0f;
        const f32 h = b1 + a01;
        if (h >= 0.0f) {
            t = 0.0f;
            q = a00 + 2.0f * b0 + c;
        } else if (a11 <= -h) {
            t = 1.0f;
            q = a00 + a11 + 2.0f * (b0 + h) + c;
        } else {
            t = -h / a11;
            q = a00 + 2.0f * b0 + h * t + c;
        }
    };
    if (sn < 0.0f) {
        if (tn < 0.0f) {
            if (b0 < 0.0f)
                EdgeT0();
            else
                EdgeS0();
        } else if (tn > det) {
            if (b0 + a01 < 0.0f)
                EdgeT1();
            else
                EdgeS0();
        } else {
            EdgeS0();
        }
    } else if (sn > det) {
        if (tn < 0.0f) {
            if (a00 > -b0)
                EdgeT0();
            else
                EdgeS1();
        } else if (tn > det) {
            if (a00 > -(b0 + a01))
                EdgeT1();
            else
                EdgeS1();
        } else {
            EdgeS1();
        }
    } else if (tn < 0.0f) {
        EdgeT0();
    } else if (tn > det) {
        EdgeT1();
    } else {
        const f32 fInverse = 1.0f / det;
        s = sn * fInverse;
        t = tn * fInverse;
        q = t * (a01 * s + a11 * t + 2.0f * b1) + s * (2.0f * b0 + a00 * s + a01 * t) + c;
    }
    return std::fabs(q);
}

f32 EnSquaredDistance::SegmentParallelogram(const EnLineSegment& kSegment, const EnParallelogram& kParallelogram,
                                            f32* pfS, f32* pfP0, f32* pfP1)
{
    const EnPoint3& kD = kSegment.m_kDirection;
    const EnPoint3& kO = kParallelogram.m_kOrigin;
    const EnPoint3& kE0 = kParallelogram.m_kEdge0;
    const EnPoint3& kE1 = kParallelogram.m_kEdge1;
    const EnPoint3 kN = kE0.Cross(kE1);
    const f32 fDirection = std::sqrt(kD.SqrLength());
    const f32 fNormal = std::sqrt(kN.SqrLength());

    if (std::fabs(kN.Dot(kD)) > 0.00001f * fDirection * fNormal) {
        // The unconstrained minimum over (s, p0, p1) by cofactors.
        const EnPoint3 kDiff = kSegment.m_kOrigin - kO;
        const f32 m00 = kD.SqrLength();
        const f32 m01 = -kD.Dot(kE0);
        const f32 m02 = -kD.Dot(kE1);
        const f32 m11 = kE0.SqrLength();
        const f32 m12 = kE0.Dot(kE1);
        const f32 m22 = kE1.SqrLength();
        const f32 r0 = -kD.Dot(kDiff);
        const f32 r1 = kE0.Dot(kDiff);
        const f32 r2 = kE1.Dot(kDiff);
        const f32 c00 = m11 * m22 - m12 * m12;
        const f32 c01 = m02 * m12 - m01 * m22;
        const f32 c02 = m01 * m12 - m02 * m11;
        const f32 c11 = m00 * m22 - m02 * m02;
        const f32 c12 = m01 * m02 - m00 * m12;
        const f32 c22 = m00 * m11 - m01 * m01;
        const f32 fDet = m00 * c00 + m01 * c01 + m02 * c02;
        if (std::fabs(fDet) >= 0.00001f) {
            const f32 fInverse = 1.0f / fDet;
            const f32 s = (c00 * r0 + c01 * r1 + c02 * r2) * fInverse;
            const f32 p0 = (c01 * r0 + c11 * r1 + c12 * r2) * fInverse;
            const f32 p1 = (c02 * r0 + c12 * r1 + c22 * r2) * fInverse;
            if (s >= 0.0f && s <= 1.0f && p0 >= 0.0f && p0 <= 1.0f && p1 >= 0.0f && p1 <= 1.0f) {
                *pfS = s;
                *pfP0 = p0;
                *pfP1 = p1;
                const EnPoint3 kGap = kDiff + kD * s - kE0 * p0 - kE1 * p1;
                return std::fabs(kGap.SqrLength());
            }
        }
    }

    // The boundary: the segment against the four sides, then its two end points against the face.
    f32 fBest = 0.0f;
    bool bFirst = true;
    auto Keep = [&](f32 fDistance, f32 s, f32 p0, f32 p1) {
        if (bFirst || fDistance < fBest) {
            bFirst = false;
            fBest = fDistance;
            *pfS = s;
            *pfP0 = p0;
            *pfP1 = p1;
        }
    };
    f32 s = 0.0f;
    f32 u = 0.0f;
    f32 fDistance = SegmentSegment(kSegment, EnLineSegment{kO, kE0}, &s, &u);
    Keep(fDistance, s, u, 0.0f);
    fDistance = SegmentSegment(kSegment, EnLineSegment{kO, kE1}, &s, &u);
    Keep(fDistance, s, 0.0f, u);
    fDistance = SegmentSegment(kSegment, EnLineSegment{kO + kE1, kE0}, &s, &u);
    Keep(fDistance, s, u, 1.0f);
    fDistance = SegmentSegment(kSegment, EnLineSegment{kO + kE0, kE1}, &s, &u);
    Keep(fDistance, s, 1.0f, u);
    f32 p0 = 0.0f;
    f32 p1 = 0.0f;
    fDistance = PointParallelogram(kSegment.m_kOrigin, kParallelogram, &p0, &p1);
    Keep(fDistance, 0.0f, p0, p1);
    fDistance = PointParallelogram(kSegment.m_kOrigin + kD, kParallelogram, &p0, &p1);
    Keep(fDistance, 1.0f, p0, p1);
    return fBest;
}
