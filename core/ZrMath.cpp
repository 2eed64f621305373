// ZrMath: float helpers shared by the value types and the simulations: tolerant comparisons, clamping, cheap arc
// tangents, fast square root, ln Gamma.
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

f32 ZrLogGamma(f32 x)
{
    static const f32 s_afCoefficients[6] = {76.180092f,  -86.505318f,     24.014099f,
                                            -1.2317395f, 0.0012086510f, -0.0000053952394f};
    // Every partial result is rounded to single precision on its own: the sums must not stay in wider registers.
    f32 t = x + 5.5f;
    f32 s = 1.0f;
    f32 y = x;
    for (f32 c : s_afCoefficients) {
        y = y + 1.0f;
        f32 term = c / y;
        s = s + term;
    }
    f32 scaled = 2.5066283f * s;
    f32 ratio = scaled / x;
    f32 half = x + 0.5f;
    f32 logT = static_cast<f32>(std::log(static_cast<double>(t)));
    f32 product = half * logT;
    f32 inner = t - product;
    f32 logRatio = static_cast<f32>(std::log(static_cast<double>(ratio)));
    return logRatio - inner;
}
