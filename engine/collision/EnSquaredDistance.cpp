// EnSquaredDistance: the region analyses of the point-segment, segment-segment, point-triangle, point-parallelogram
// and segment-parallelogram distances and the triangle routines built on them, every intermediate a float.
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

f32 EnSquaredDistance::PointBox(const EnPoint3& kPoint, const EnOrientedBox& kBox, f32* pfB)
{
    const EnPoint3 kDiff = kPoint - kBox.m_kCenter;
    f32 fSum = 0.0f;
    for (u32 i = 0; i < 3; ++i) {
        f32 c = kDiff.Dot(kBox.m_akAxis[i]);
        const f32 e = kBox.m_afExtent[i];
        if (c < -e) {
            const f32 d = c + e;
            fSum += d * d;
            c = -e;
        } else if (c > e) {
            const f32 d = c - e;
            fSum += d * d;
            c = e;
        }
        pfB[i] = c;
    }
    return fSum;
}

namespace
{
// The line p + u w (every w_i >= 0) against the box of half extents e in box coordinates: adds the squared distance
// to fSum, moves p onto the box and sets u.
struct LineBox
{
    f32 p[3];
    f32 w[3];
    f32 e[3];
    f32 fSum = 0.0f;
    f32 u = 0.0f;

    void Face(u32 i0, u32 i1, u32 i2, const f32* PmE)
    {
        f32 PpE[3];
        for (u32 i = 0; i < 3; ++i)
            PpE[i] = p[i] + e[i];
        // The edge or corner through which the line leaves the face's outline, with its own parameter.
        auto Edge1 = [&](f32 fLength, f32 fTmp) {
            if (fTmp <= 2.0f * fLength * e[i1]) {
                const f32 t = fTmp / fLength;
                fLength += w[i1] * w[i1];
                const f32 fGap = PpE[i1] - t;
                const f32 fDelta = w[i0] * PmE[i0] + w[i1] * fGap + w[i2] * PpE[i2];
                const f32 fParam = -fDelta / fLength;
                fSum += PmE[i0] * PmE[i0] + fGap * fGap + PpE[i2] * PpE[i2] + fDelta * fParam;
                u = fParam;
                p[i0] = e[i0];
                p[i1] = t - e[i1];
                p[i2] = -e[i2];
            } else {
                fLength += w[i1] * w[i1];
                const f32 fDelta = w[i0] * PmE[i0] + w[i1] * PmE[i1] + w[i2] * PpE[i2];
                const f32 fParam = -fDelta / fLength;
                fSum += PmE[i0] * PmE[i0] + PmE[i1] * PmE[i1] + PpE[i2] * PpE[i2] + fDelta * fParam;
                u = fParam;
                p[i0] = e[i0];
                p[i1] = e[i1];
                p[i2] = -e[i2];
            }
        };
        auto Edge2 = [&](f32 fLength, f32 fTmp) {
            if (fTmp <= 2.0f * fLength * e[i2]) {
                const f32 t = fTmp / fLength;
                fLength += w[i2] * w[i2];
                const f32 fGap = PpE[i2] - t;
                const f32 fDelta = w[i0] * PmE[i0] + w[i1] * PpE[i1] + w[i2] * fGap;
                const f32 fParam = -fDelta / fLength;
                fSum += PmE[i0] * PmE[i0] + PpE[i1] * PpE[i1] + fGap * fGap + fDelta * fParam;
                u = fParam;
                p[i0] = e[i0];
                p[i1] = -e[i1];
                p[i2] = t - e[i2];
            } else {
                fLength += w[i2] * w[i2];
                const f32 fDelta = w[i0] * PmE[i0] + w[i1] * PpE[i1] + w[i2] * PmE[i2];
                const f32 fParam = -fDelta / fLength;
                fSum += PmE[i0] * PmE[i0] + PpE[i1] * PpE[i1] + PmE[i2] * PmE[i2] + fDelta * fParam;
                u = fParam;
                p[i0] = e[i0];
                p[i1] = -e[i1];
                p[i2] = e[i2];
            }
        };
        if (w[i0] * PpE[i1] >= w[i1] * PmE[i0]) {
            if (w[i0] * PpE[i2] >= w[i2] * PmE[i0]) {
                // Through the face: no distance.
                const f32 fInverse = 1.0f / w[i0];
                p[i0] = e[i0];
                p[i1] -= w[i1] * PmE[i0] * fInverse;
                p[i2] -= w[i2] * PmE[i0] * fInverse;
                u = -PmE[i0] * fInverse;
            } else {
                const f32 fLength = w[i0] * w[i0] + w[i2] * w[i2];
                Edge1(fLength, fLength * PpE[i1] - w[i1] * (w[i0] * PmE[i0] + w[i2] * PpE[i2]));
            }
        } else if (w[i0] * PpE[i2] >= w[i2] * PmE[i0]) {
            const f32 fLength = w[i0] * w[i0] + w[i1] * w[i1];
            Edge2(fLength, fLength * PpE[i2] - w[i2] * (w[i0] * PmE[i0] + w[i1] * PpE[i1]));
        } else {
            f32 fLength = w[i0] * w[i0] + w[i2] * w[i2];
            f32 fTmp = fLength * PpE[i1] - w[i1] * (w[i0] * PmE[i0] + w[i2] * PpE[i2]);
            if (fTmp >= 0.0f)
                return Edge1(fLength, fTmp);
            fLength = w[i0] * w[i0] + w[i1] * w[i1];
            fTmp = fLength * PpE[i2] - w[i2] * (w[i0] * PmE[i0] + w[i1] * PpE[i1]);
            if (fTmp >= 0.0f)
                return Edge2(fLength, fTmp);
            fLength += w[i2] * w[i2];
            const f32 fDelta = w[i0] * PmE[i0] + w[i1] * PpE[i1] + w[i2] * PpE[i2];
            const f32 fParam = -fDelta / fLength;
            fSum += PmE[i0] * PmE[i0] + PpE[i1] * PpE[i1] + PpE[i2] * PpE[i2] + fDelta * fParam;
            u = fParam;
            p[i0] = e[i0];
            p[i1] = -e[i1];
            p[i2] = -e[i2];
        }
    }

    void NoZeros()
    {
        f32 PmE[3];
        for (u32 i = 0; i < 3; ++i)
            PmE[i] = p[i] - e[i];
        const f32 fProdDxPy = w[0] * PmE[1];
        const f32 fProdDyPx = w[1] * PmE[0];
        if (fProdDyPx >= fProdDxPy) {
            if (w[2] * PmE[0] >= w[0] * PmE[2])
                Face(0, 1, 2, PmE);
            else
                Face(2, 0, 1, PmE);
        } else if (w[2] * PmE[1] >= w[1] * PmE[2]) {
            Face(1, 2, 0, PmE);
        } else {
            Face(2, 0, 1, PmE);
        }
    }

    void Clamp(u32 i)
    {
        if (p[i] < -e[i]) {
            const f32 d = p[i] + e[i];
            fSum += d * d;
            p[i] = -e[i];
        } else if (p[i] > e[i]) {
            const f32 d = p[i] - e[i];
            fSum += d * d;
            p[i] = e[i];
        }
    }

    // w[i2] = 0.
    void OneZero(u32 i0, u32 i1, u32 i2)
    {
        const f32 PmE0 = p[i0] - e[i0];
        const f32 PmE1 = p[i1] - e[i1];
        const f32 fProd0 = w[i1] * PmE0;
        const f32 fProd1 = w[i0] * PmE1;
        if (fProd0 >= fProd1) {
            p[i0] = e[i0];
            const f32 PpE1 = p[i1] + e[i1];
            const f32 fDelta = fProd0 - w[i0] * PpE1;
            if (fDelta >= 0.0f) {
                const f32 fInverse = 1.0f / (w[i0] * w[i0] + w[i1] * w[i1]);
                fSum += fDelta * fDelta * fInverse;
                p[i1] = -e[i1];
                u = -(w[i0] * PmE0 + w[i1] * PpE1) * fInverse;
            } else {
                const f32 fInverse = 1.0f / w[i0];
                p[i1] -= fProd0 * fInverse;
                u = -PmE0 * fInverse;
            }
        } else {
            p[i1] = e[i1];
            const f32 PpE0 = p[i0] + e[i0];
            const f32 fDelta = fProd1 - w[i1] * PpE0;
            if (fDelta >= 0.0f) {
                const f32 fInverse = 1.0f / (w[i0] * w[i0] + w[i1] * w[i1]);
                fSum += fDelta * fDelta * fInverse;
                p[i0] = -e[i0];
                u = -(w[i0] * PpE0 + w[i1] * PmE1) * fInverse;
            } else {
                const f32 fInverse = 1.0f / w[i1];
                p[i0] -= fProd1 * fInverse;
                u = -PmE1 * fInverse;
            }
        }
        Clamp(i2);
    }

    // w[i1] = w[i2] = 0.
    void TwoZeros(u32 i0, u32 i1, u32 i2)
    {
        u = (e[i0] - p[i0]) / w[i0];
        p[i0] = e[i0];
        Clamp(i1);
        Clamp(i2);
    }
};
} // namespace

f32 EnSquaredDistance::SegmentBox(const EnLineSegment& kSegment, const EnOrientedBox& kBox, f32* pfS, f32* pfB)
{
    LineBox k;
    bool abReflected[3];
    const EnPoint3 kDiff = kSegment.m_kOrigin - kBox.m_kCenter;
    for (u32 i = 0; i < 3; ++i) {
        k.p[i] = kDiff.Dot(kBox.m_akAxis[i]);
        k.w[i] = kSegment.m_kDirection.Dot(kBox.m_akAxis[i]);
        k.e[i] = kBox.m_afExtent[i];
        abReflected[i] = k.w[i] < 0.0f;
        if (abReflected[i]) {
            k.p[i] = -k.p[i];
            k.w[i] = -k.w[i];
        }
    }
    if (k.w[0] > 0.0f) {
        if (k.w[1] > 0.0f) {
            if (k.w[2] > 0.0f)
                k.NoZeros();
            else
                k.OneZero(0, 1, 2);
        } else if (k.w[2] > 0.0f) {
            k.OneZero(0, 2, 1);
        } else {
            k.TwoZeros(0, 1, 2);
        }
    } else if (k.w[1] > 0.0f) {
        if (k.w[2] > 0.0f)
            k.OneZero(1, 2, 0);
        else
            k.TwoZeros(1, 0, 2);
    } else if (k.w[2] > 0.0f) {
        k.TwoZeros(2, 0, 1);
    } else {
        for (u32 i = 0; i < 3; ++i)
            k.Clamp(i);
        k.u = 0.0f;
    }

    if (k.u < 0.0f) {
        *pfS = 0.0f;
        return PointBox(kSegment.m_kOrigin, kBox, pfB);
    }
    if (k.u > 1.0f) {
        *pfS = 1.0f;
        return PointBox(kSegment.m_kOrigin + kSegment.m_kDirection, kBox, pfB);
    }
    *pfS = k.u;
    for (u32 i = 0; i < 3; ++i)
        pfB[i] = abReflected[i] ? -k.p[i] : k.p[i];
    return k.fSum;
}

//-----------------------------------------------------------------------------
// Triangles
//-----------------------------------------------------------------------------

f32 EnSquaredDistance::PointTriangle(const EnPoint3& kPoint, const EnEdgeTriangle& kTriangle, f32* pfT0, f32* pfT1)
{
    const EnPoint3 kDiff = kTriangle.m_kOrigin - kPoint;
    const f32 a00 = kTriangle.m_kEdge0.SqrLength();
    const f32 a01 = kTriangle.m_kEdge0.Dot(kTriangle.m_kEdge1);
    const f32 a11 = kTriangle.m_kEdge1.SqrLength();
    const f32 b0 = kDiff.Dot(kTriangle.m_kEdge0);
    const f32 b1 = kDiff.Dot(kTriangle.m_kEdge1);
    const f32 c = kDiff.SqrLength();
    const f32 det = std::fabs(a00 * a11 - a01 * a01);
    const f32 s = a01 * b1 - a11 * b0;
    const f32 t = a01 * b0 - a00 * b1;
    const f32 denom = a00 - 2.0f * a01 + a11;
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    f32 fResult = 0.0f;
    if (s + t <= det) {
        if (s >= 0.0f && t >= 0.0f) {
            const f32 fInverse = 1.0f / det;
            t0 = s * fInverse;
            t1 = t * fInverse;
            fResult = t0 * (a00 * t0 + a01 * t1 + 2.0f * b0) + t1 * (a01 * t0 + a11 * t1 + 2.0f * b1) + c;
        } else if (s >= 0.0f) {
            t1 = 0.0f;
            fResult = ClampEdge(a00, b0, c, t0);
        } else if (t >= 0.0f) {
            t0 = 0.0f;
            fResult = ClampEdge(a11, b1, c, t1);
        } else if (b0 < 0.0f) {
            t1 = 0.0f;
            fResult = ClampEdge(a00, b0, c, t0);
        } else {
            t0 = 0.0f;
            fResult = ClampEdge(a11, b1, c, t1);
        }
    } else if (s < 0.0f) {
        const f32 tmp0 = a01 + b0;
        const f32 tmp1 = a11 + b1;
        if (tmp1 > tmp0) {
            const f32 numer = tmp1 - tmp0;
            if (numer >= denom) {
                t0 = 1.0f;
                t1 = 0.0f;
                fResult = a00 + 2.0f * b0 + c;
            } else {
                t0 = numer / denom;
                t1 = 1.0f - t0;
                fResult = a11 + 2.0f * b1 + c - numer * t0;
            }
        } else {
            t0 = 0.0f;
            if (tmp1 <= 0.0f) {
                t1 = 1.0f;
                fResult = a11 + 2.0f * b1 + c;
            } else if (b1 >= 0.0f) {
                t1 = 0.0f;
                fResult = c;
            } else {
                t1 = -b1 / a11;
                fResult = b1 * t1 + c;
            }
        }
    } else if (t < 0.0f) {
        const f32 tmp0 = a01 + b1;
        const f32 tmp1 = a00 + b0;
        if (tmp1 > tmp0) {
            const f32 numer = tmp1 - tmp0;
            if (numer >= denom) {
                t1 = 1.0f;
                t0 = 0.0f;
                fResult = a11 + 2.0f * b1 + c;
            } else {
                t1 = numer / denom;
                t0 = 1.0f - t1;
                fResult = a00 + 2.0f * b0 + c - numer * t1;
            }
        } else {
            t1 = 0.0f;
            if (tmp1 <= 0.0f) {
                t0 = 1.0f;
                fResult = a00 + 2.0f * b0 + c;
            } else if (b0 >= 0.0f) {
                t0 = 0.0f;
                fResult = c;
            } else {
                t0 = -b0 / a00;
                fResult = b0 * t0 + c;
            }
        }
    } else {
        const f32 numer = (a11 + b1) - (a01 + b0);
        if (numer <= 0.0f) {
            t0 = 0.0f;
            t1 = 1.0f;
            fResult = a11 + 2.0f * b1 + c;
        } else if (numer >= denom) {
            t0 = 1.0f;
            t1 = 0.0f;
            fResult = a00 + 2.0f * b0 + c;
        } else {
            t0 = numer / denom;
            t1 = 1.0f - t0;
            fResult = a11 + 2.0f * b1 + c - numer * t0;
        }
    }
    *pfT0 = t0;
    *pfT1 = t1;
    return std::fabs(fResult);
}

namespace
{
// The segment against the triangle's three edges and its two end points against the face; each candidate replaces
// the best only when strictly smaller.
f32 SegmentTriangleBoundary(const EnLineSegment& kSegment, const EnEdgeTriangle& kTriangle, f32* pfS, f32* pfT0,
                            f32* pfT1)
{
    const EnPoint3& kO = kTriangle.m_kOrigin;
    const EnPoint3& kE0 = kTriangle.m_kEdge0;
    const EnPoint3& kE1 = kTriangle.m_kEdge1;
    f32 fBest = 0.0f;
    bool bFirst = true;
    auto Keep = [&](f32 fDistance, f32 s, f32 t0, f32 t1) {
        if (bFirst || fDistance < fBest) {
            bFirst = false;
            fBest = fDistance;
            *pfS = s;
            *pfT0 = t0;
            *pfT1 = t1;
        }
    };
    f32 s = 0.0f;
    f32 u = 0.0f;
    f32 fDistance = EnSquaredDistance::SegmentSegment(kSegment, EnLineSegment{kO, kE0}, &s, &u);
    Keep(fDistance, s, u, 0.0f);
    fDistance = EnSquaredDistance::SegmentSegment(kSegment, EnLineSegment{kO, kE1}, &s, &u);
    Keep(fDistance, s, 0.0f, u);
    fDistance = EnSquaredDistance::SegmentSegment(kSegment, EnLineSegment{kO + kE0, kE1 - kE0}, &s, &u);
    Keep(fDistance, s, 1.0f - u, u);
    f32 t0 = 0.0f;
    f32 t1 = 0.0f;
    fDistance = EnSquaredDistance::PointTriangle(kSegment.m_kOrigin, kTriangle, &t0, &t1);
    Keep(fDistance, 0.0f, t0, t1);
    fDistance = EnSquaredDistance::PointTriangle(kSegment.m_kOrigin + kSegment.m_kDirection, kTriangle, &t0, &t1);
    Keep(fDistance, 1.0f, t0, t1);
    return fBest;
}
} // namespace

f32 EnSquaredDistance::SegmentTriangle(const EnLineSegment& kSegment, const EnEdgeTriangle& kTriangle, f32* pfS,
                                       f32* pfT0, f32* pfT1)
{
    const EnPoint3& kD = kSegment.m_kDirection;
    const EnPoint3& kE0 = kTriangle.m_kEdge0;
    const EnPoint3& kE1 = kTriangle.m_kEdge1;
    const EnPoint3 kN = kE0.Cross(kE1);
    const f32 fDirection = std::sqrt(kD.SqrLength());
    const f32 fNormal = std::sqrt(kN.SqrLength());
    if (std::fabs(kN.Dot(kD)) > 0.00001f * fDirection * fNormal) {
        // The unconstrained minimum over (s, t0, t1) by cofactors.
        const EnPoint3 kDiff = kSegment.m_kOrigin - kTriangle.m_kOrigin;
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
        if (fDet != 0.0f) {
            const f32 fInverse = 1.0f / fDet;
            const f32 s = (c00 * r0 + c01 * r1 + c02 * r2) * fInverse;
            const f32 t0 = (c01 * r0 + c11 * r1 + c12 * r2) * fInverse;
            const f32 t1 = (c02 * r0 + c12 * r1 + c22 * r2) * fInverse;
            if (s >= 0.0f && s <= 1.0f && t0 >= 0.0f && t1 >= 0.0f && t0 + t1 <= 1.0f) {
                // The segment crosses the triangle.
                *pfS = s;
                *pfT0 = t0;
                *pfT1 = t1;
                return 0.0f;
            }
        }
    }
    return SegmentTriangleBoundary(kSegment, kTriangle, pfS, pfT0, pfT1);
}

f32 EnSquaredDistance::TriangleParallelogram(const EnEdgeTriangle& kTriangle, const EnParallelogram& kParallelogram,
                                             f32* pfT0, f32* pfT1, f32* pfP0, f32* pfP1)
{
    const EnPoint3& kO = kTriangle.m_kOrigin;
    const EnPoint3& kE0 = kTriangle.m_kEdge0;
    const EnPoint3& kE1 = kTriangle.m_kEdge1;
    const EnPoint3& kQ = kParallelogram.m_kOrigin;
    const EnPoint3& kF0 = kParallelogram.m_kEdge0;
    const EnPoint3& kF1 = kParallelogram.m_kEdge1;
    f32 fBest = 0.0f;
    bool bFirst = true;
    auto Keep = [&](f32 fDistance, f32 t0, f32 t1, f32 p0, f32 p1) {
        if (bFirst || fDistance < fBest) {
            bFirst = false;
            fBest = fDistance;
            *pfT0 = t0;
            *pfT1 = t1;
            *pfP0 = p0;
            *pfP1 = p1;
        }
    };
    f32 u = 0.0f;
    f32 a = 0.0f;
    f32 b = 0.0f;
    f32 fDistance = SegmentParallelogram(EnLineSegment{kO, kE0}, kParallelogram, &u, &a, &b);
    Keep(fDistance, u, 0.0f, a, b);
    fDistance = SegmentParallelogram(EnLineSegment{kO, kE1}, kParallelogram, &u, &a, &b);
    Keep(fDistance, 0.0f, u, a, b);
    fDistance = SegmentParallelogram(EnLineSegment{kO + kE0, kE1 - kE0}, kParallelogram, &u, &a, &b);
    Keep(fDistance, 1.0f - u, u, a, b);
    fDistance = SegmentTriangle(EnLineSegment{kQ, kF0}, kTriangle, &u, &a, &b);
    Keep(fDistance, a, b, u, 0.0f);
    fDistance = SegmentTriangle(EnLineSegment{kQ, kF1}, kTriangle, &u, &a, &b);
    Keep(fDistance, a, b, 0.0f, u);
    fDistance = SegmentTriangle(EnLineSegment{kQ + kF1, kF0}, kTriangle, &u, &a, &b);
    Keep(fDistance, a, b, u, 1.0f);
    fDistance = SegmentTriangle(EnLineSegment{kQ + kF0, kF1}, kTriangle, &u, &a, &b);
    Keep(fDistance, a, b, 1.0f, u);
    return fBest;
}
