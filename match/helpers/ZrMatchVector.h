// ZrMatchVector: the few vector steps the match formulas share (the engine vector has no operators).
#pragma once

#include "core/ZrVec3.h"

#include <cmath>

namespace ZrMatchVector
{
inline ZrVec3 Sub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}

// a + v s
inline ZrVec3 AddScaled(const ZrVec3& a, const ZrVec3& v, f32 s)
{
    return ZrVec3(a.m_fX + v.m_fX * s, a.m_fY + v.m_fY * s, a.m_fZ + v.m_fZ * s);
}

// The zero vector stays zero.
inline ZrVec3 Unit(const ZrVec3& v)
{
    const f32 length = std::sqrt(v.SquaredLength());
    return length > 0.0f ? ZrVec3(v.m_fX / length, v.m_fY / length, v.m_fZ / length) : ZrVec3(0.0f, 0.0f, 0.0f);
}
} // namespace ZrMatchVector
