// ZrMath: float helpers shared by the value types and the simulations: tolerant comparisons, clamping, cheap arc
// tangents, fast square root, ln Gamma.
#pragma once

#include "platform/ZrTypes.h"

// Division of 32-bit numbers by a divisor fixed in advance, by one multiplication instead of a division: exact for
// every numerator and every divisor from 1 up (a loop that divides millions of offsets by a record size).
struct ZrFastDivisor
{
    u64 m_uMagic = 0;
    u32 m_uDivisor = 1;

    ZrFastDivisor() = default;
    explicit ZrFastDivisor(u32 divisor)
        : m_uMagic(divisor > 1 ? ~u64(0) / divisor + 1 : 0), m_uDivisor(divisor ? divisor : 1)
    {
    }
    u32 Quotient(u32 n) const
    {
        return m_uDivisor == 1 ? n : static_cast<u32>((static_cast<unsigned __int128>(m_uMagic) * n) >> 64);
    }
};

namespace ZrMath
{
// The float epsilon: every tolerant test uses it.
constexpr f32 EPSILON = 1.1920929e-7f;
// Added to divisors that could be zero.
constexpr f32 TINY = 1.1754944e-38f;
constexpr f32 PI = 3.1415927f;
constexpr f32 HALF_PI = 1.5707964f;
constexpr f32 FLOAT_MAX = 3.4028235e38f;

// a - b >= eps
inline bool IsGreater(f32 a, f32 b)
{
    return a - b >= EPSILON;
}

// a - b <= -eps
inline bool IsLess(f32 a, f32 b)
{
    return a - b <= -EPSILON;
}

// The upper bound is tested first, so an inverted range answers max.
inline f32 Clamp(f32 x, f32 min, f32 max)
{
    if (x > max)
        return max;
    if (x < min)
        return min;
    return x;
}

inline f32 Max(f32 a, f32 b)
{
    return b < a ? a : b;
}

// acos that accepts values pushed just outside [-1, 1] by rounding.
f32 SafeAcos(f32 x);
} // namespace ZrMath

// -eps < a - b < eps
inline bool FloatNearlyEqual(f32 a, f32 b)
{
    f32 d = a - b;
    return d > -ZrMath::EPSILON && d < ZrMath::EPSILON;
}

// Cheap arc tangent, exact at multiples of pi/4; 0 for (0, 0).
f32 ZrApproxAtan2(f32 y, f32 x);
// Polynomial arc tangent, error about 1e-5.
f32 ZrAtan2(f32 y, f32 x);
// About 12 bits of precision, from the processor's reciprocal square-root estimate.
f32 ZrFastSqrt(f32 x);
// ln Gamma(x) for x > 0 (Lanczos), in single precision, so that seeded draws agree everywhere; the match
// simulation's Poisson counts use it.
f32 ZrLogGamma(f32 x);
