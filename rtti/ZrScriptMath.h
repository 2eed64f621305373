// ZrScriptMath: the single-precision mathematics of scripts (an unnamed scope of constants and static functions,
// reached by plain names such as ZrSin and ZR_PI), and a curve only the program calls.
#pragma once

#include "platform/ZrTypes.h"

namespace ZrScriptMath
{
f32 ZrSin(f32 x);
f32 ZrCos(f32 x);
void ZrSinCos(f32 angle, f32* s, f32* c);
f32 ZrTan(f32 x);
f32 ZrSinh(f32 x);
f32 ZrCosh(f32 x);
f32 ZrTanh(f32 x);
f32 ZrArcTan(f32 x);
f32 ZrArcTan2(f32 y, f32 x);
f32 ZrSqrt(f32 x);
f32 ZrPow(f32 a, f32 b);
f32 ZrExp(f32 x);
f32 ZrLog(f32 x);
f32 ZrLog10(f32 x);
f32 ZrAbs(f32 x);
f32 ZrSgnBit(f32 x);
f32 ZrCeil(f32 x);
f32 ZrFloor(f32 x);
f32 ZrMod(f32 a, f32 b);
bool ZrIsNaN(f32 x);
bool ZrIsInf(f32 x);
bool ZrIsZero(f32 x);
bool ZrLtZero(f32 x);
bool ZrGtZero(f32 x);
bool ZrNeZero(f32 x);
bool ZrLt(f32 a, f32 b);
bool ZrGt(f32 a, f32 b);
bool ZrEq(f32 a, f32 b);
bool ZrIsZeroRange(f32 x, f32 r);
bool ZrLtZeroRange(f32 x, f32 r);
bool ZrGtZeroRange(f32 x, f32 r);
bool ZrNeZeroRange(f32 x, f32 r);
bool ZrLtRange(f32 a, f32 b, f32 r);
bool ZrGtRange(f32 a, f32 b, f32 r);
bool ZrEqRange(f32 a, f32 b, f32 r);
// x rounded to the nearest multiple of step, halves rounded down.
f32 ZrRound(f32 x, f32 step);
} // namespace ZrScriptMath

// Maps 0 to 0, p to p and 1 to 1, bending the two halves in opposite directions by k (k outside (-1, 0]).
f32 ZrRationalSCurve(f32 x, f32 k, f32 p);

class ZrRttiScope;
// The scope's descriptor (module 0, class index 86).
ZrRttiScope* ZrScriptMathScope();
