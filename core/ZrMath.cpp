// ZrMath: float helpers shared by the value types: tolerant comparisons, clamping, cheap arc tangents, fast square root.
#include "core/ZrMath.h"

#include <cmath>
#include <xmmintrin.h>

f32 ZrMath::SafeAcos(f32 x)
{
    if (x < -1.0f)
        return PI;
    if (x > 1.0f)
        return 0.0f;
    return std::acos(x);
}

f32 ZrApproxAtan2(f32 y, f32 x)
{
    if (x == 0.0f && y == 0.0f)
        return 0.0f;
    f32 ay = std::fabs(y);
    f32 r;
    if (x >= 0.0f)
        r = ay / (x + ay);
    else
        r = (ay - 2.0f * x) / (ay - x);
    f32 angle = r * ZrMath::HALF_PI;
    return y < 0.0f ? -angle : angle;
}

namespace
{
f32 AtanPolynomial(f32 g)
{
    f32 g2 = g * g;
    return g * (0.999866f + g2 * (-0.3302995f + g2 * (0.180141f + g2 * (-0.085133f + g2 * 0.0208351f))));
}
} // namespace

f32 ZrAtan2(f32 y, f32 x)
{
    f32 result;
    if (std::fabs(y) > std::fabs(x)) {
        f32 g = x / y;
        if (g == 0.0f)
            return y > 0.0f ? ZrMath::HALF_PI : -ZrMath::HALF_PI;
        result = (g > 0.0f ? ZrMath::HALF_PI : -ZrMath::HALF_PI) - AtanPolynomial(g);
    } else {
        if (FloatNearlyEqual(x, 0.0f))
            return 0.0f;
        f32 g = y / x;
        if (FloatNearlyEqual(g, 0.0f))
            return x > 0.0f ? 0.0f : ZrMath::PI;
        result = AtanPolynomial(g);
    }
    if (x < 0.0f) {
        if (y < 0.0f)
            result -= ZrMath::PI;
        else
            result += ZrMath::PI;
    }
    return result;
}

f32 ZrFastSqrt(f32 x)
{
    __m128 v = _mm_set_ss(x);
    return _mm_cvtss_f32(_mm_rcp_ss(_mm_rsqrt_ss(v)));
}
