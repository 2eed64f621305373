// ZrScriptMath: transcendental functions compute from the float argument in double precision and round once;
// tolerant tests compute the difference in single precision first.
#include "rtti/ZrScriptMath.h"

#include "rtti/ZrRttiClass.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace ZrScriptMath
{
namespace
{
constexpr f32 EPS = FLT_EPSILON;

f32 Round(double value)
{
    return static_cast<f32>(value);
}
} // namespace

// clang-format off
f32 ZrSin(f32 x) { return Round(std::sin(static_cast<double>(x))); }
f32 ZrCos(f32 x) { return Round(std::cos(static_cast<double>(x))); }
void ZrSinCos(f32 angle, f32* s, f32* c)
{
    if (s)
        *s = ZrSin(angle);
    if (c)
        *c = ZrCos(angle);
}
f32 ZrTan(f32 x) { return Round(std::tan(static_cast<double>(x))); }
f32 ZrSinh(f32 x) { return Round(std::sinh(static_cast<double>(x))); }
f32 ZrCosh(f32 x) { return Round(std::cosh(static_cast<double>(x))); }
f32 ZrTanh(f32 x) { return Round(std::tanh(static_cast<double>(x))); }
f32 ZrArcTan(f32 x) { return Round(std::atan(static_cast<double>(x))); }
f32 ZrArcTan2(f32 y, f32 x) { return Round(std::atan2(static_cast<double>(y), static_cast<double>(x))); }
f32 ZrSqrt(f32 x) { return Round(std::sqrt(static_cast<double>(x))); }
f32 ZrPow(f32 a, f32 b) { return Round(std::pow(static_cast<double>(a), static_cast<double>(b))); }
f32 ZrExp(f32 x) { return Round(std::exp(static_cast<double>(x))); }
f32 ZrLog(f32 x) { return Round(std::log(static_cast<double>(x))); }
f32 ZrLog10(f32 x) { return Round(std::log10(static_cast<double>(x))); }
f32 ZrAbs(f32 x) { return std::fabs(x); }
f32 ZrSgnBit(f32 x) { return std::signbit(x) ? -1.0f : 1.0f; }
f32 ZrCeil(f32 x) { return std::ceil(x); }
f32 ZrFloor(f32 x) { return std::floor(x); }
f32 ZrMod(f32 a, f32 b) { return std::fmod(a, b); }
bool ZrIsNaN(f32 x) { return std::isnan(x); }
bool ZrIsInf(f32 x) { return !std::isfinite(x); }
bool ZrIsZero(f32 x) { return -EPS < x && x < EPS; }
bool ZrLtZero(f32 x) { return x <= -EPS; }
bool ZrGtZero(f32 x) { return x >= EPS; }
bool ZrNeZero(f32 x) { return x <= -EPS || x >= EPS; }
bool ZrLt(f32 a, f32 b) { f32 d = a - b; return d <= -EPS; }
bool ZrGt(f32 a, f32 b) { f32 d = a - b; return d >= EPS; }
bool ZrEq(f32 a, f32 b) { f32 d = a - b; return -EPS < d && d < EPS; }
bool ZrIsZeroRange(f32 x, f32 r) { return -r < x && x < r; }
bool ZrLtZeroRange(f32 x, f32 r) { return x <= -r; }
bool ZrGtZeroRange(f32 x, f32 r) { return x >= r; }
bool ZrNeZeroRange(f32 x, f32 r) { return x <= -r || x >= r; }
bool ZrLtRange(f32 a, f32 b, f32 r) { f32 d = a - b; return d <= -r; }
bool ZrGtRange(f32 a, f32 b, f32 r) { f32 d = a - b; return d >= r; }
bool ZrEqRange(f32 a, f32 b, f32 r) { f32 d = a - b; return -r < d && d < r; }
// clang-format on

f32 ZrRound(f32 x, f32 step)
{
    f32 q = x / step;
    f32 shifted = q - 0.5f;
    return step * std::ceil(shifted);
}
} // namespace ZrScriptMath

f32 ZrRationalSCurve(f32 x, f32 k, f32 p)
{
    if (x <= p) {
        f32 t = x / p;
        f32 numerator = (k + 1.0f) * t;
        f32 f = numerator / (k + t);
        return p * f;
    }
    f32 span = 1.0f - p;
    f32 t = (x - p) / span;
    f32 m = -k - 1.0f;
    f32 mPrime = -k;
    f32 numerator = mPrime * t;
    f32 g = numerator / (m + t);
    return p + span * g;
}

namespace
{
struct Constant
{
    const char* m_pName;
    f32 m_fValue;
};

const Constant s_akConstants[16] = {
    {"ZR_MAX_FLOAT", FLT_MAX},   {"ZR_MIN_FLOAT", FLT_MIN},    {"ZR_EPS_FLOAT", FLT_EPSILON},
    {"ZR_E", 2.7182817f},        {"ZR_LOG2E", 1.4426950f},     {"ZR_LOG10E", 0.4342945f},
    {"ZR_LN2", 0.6931472f},      {"ZR_LN10", 2.3025851f},      {"ZR_PI", 3.1415927f},
    {"ZR_PI_2", 1.5707964f},     {"ZR_PI_4", 0.7853982f},      {"ZR_1_PI", 0.3183099f},
    {"ZR_2_PI", 0.6366197f},     {"ZR_2_SQRTPI", 1.1283792f}, {"ZR_SQRT2", 1.4142135f},
    {"ZR_SQRT1_2", 0.7071068f},
};

void BuildScope(ZrRttiGlobals* scope)
{
    using namespace ZrScriptMath;
    for (const Constant& constant : s_akConstants)
        ZrRttiRegisterConstant(scope, constant.m_pName, &constant.m_fValue, ZrRttiType<float>::Get());
    ZrRttiRegisterStaticFunction<&ZrSin>(scope, "ZrSin");
    ZrRttiRegisterStaticFunction<&ZrCos>(scope, "ZrCos");
    ZrRttiRegisterStaticFunction<&ZrSinCos>(scope, "ZrSinCos");
    ZrRttiRegisterStaticFunction<&ZrTan>(scope, "ZrTan");
    ZrRttiRegisterStaticFunction<&ZrSinh>(scope, "ZrSinh");
    ZrRttiRegisterStaticFunction<&ZrCosh>(scope, "ZrCosh");
    ZrRttiRegisterStaticFunction<&ZrTanh>(scope, "ZrTanh");
    ZrRttiRegisterStaticFunction<&ZrArcTan>(scope, "ZrArcTan");
    ZrRttiRegisterStaticFunction<&ZrArcTan2>(scope, "ZrArcTan2");
    ZrRttiRegisterStaticFunction<&ZrSqrt>(scope, "ZrSqrt");
    ZrRttiRegisterStaticFunction<&ZrPow>(scope, "ZrPow");
    ZrRttiRegisterStaticFunction<&ZrExp>(scope, "ZrExp");
    ZrRttiRegisterStaticFunction<&ZrLog>(scope, "ZrLog");
    ZrRttiRegisterStaticFunction<&ZrLog10>(scope, "ZrLog10");
    ZrRttiRegisterStaticFunction<&ZrAbs>(scope, "ZrAbs");
    ZrRttiRegisterStaticFunction<&ZrSgnBit>(scope, "ZrSgnBit");
    ZrRttiRegisterStaticFunction<&ZrCeil>(scope, "ZrCeil");
    ZrRttiRegisterStaticFunction<&ZrFloor>(scope, "ZrFloor");
    ZrRttiRegisterStaticFunction<&ZrMod>(scope, "ZrMod");
    ZrRttiRegisterStaticFunction<&ZrIsNaN>(scope, "ZrIsNaN");
    ZrRttiRegisterStaticFunction<&ZrIsInf>(scope, "ZrIsInf");
    ZrRttiRegisterStaticFunction<&ZrIsZero>(scope, "ZrIsZero");
    ZrRttiRegisterStaticFunction<&ZrLtZero>(scope, "ZrLtZero");
    ZrRttiRegisterStaticFunction<&ZrGtZero>(scope, "ZrGtZero");
    ZrRttiRegisterStaticFunction<&ZrNeZero>(scope, "ZrNeZero");
    ZrRttiRegisterStaticFunction<&ZrLt>(scope, "ZrLt");
    ZrRttiRegisterStaticFunction<&ZrGt>(scope, "ZrGt");
    ZrRttiRegisterStaticFunction<&ZrEq>(scope, "ZrEq");
    ZrRttiRegisterStaticFunction<&ZrIsZeroRange>(scope, "ZrIsZeroRange");
    ZrRttiRegisterStaticFunction<&ZrLtZeroRange>(scope, "ZrLtZeroRange");
    ZrRttiRegisterStaticFunction<&ZrGtZeroRange>(scope, "ZrGtZeroRange");
    ZrRttiRegisterStaticFunction<&ZrNeZeroRange>(scope, "ZrNeZeroRange");
    ZrRttiRegisterStaticFunction<&ZrLtRange>(scope, "ZrLtRange");
    ZrRttiRegisterStaticFunction<&ZrGtRange>(scope, "ZrGtRange");
    ZrRttiRegisterStaticFunction<&ZrEqRange>(scope, "ZrEqRange");
    ZrRttiRegisterStaticFunction<&ZrRound>(scope, "ZrRound");
}

ZrRttiScope s_kScope(RTTI_MODULE_CORE, 86, BuildScope);
} // namespace

ZrRttiScope* ZrScriptMathScope()
{
    return &s_kScope;
}
