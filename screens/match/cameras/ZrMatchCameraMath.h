// ZrMatchCameraMath: small vector helpers of the match screens' formulas (cameras, the tactical pieces).
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

namespace ZrMatchCameraMath
{
inline ZrVec3 Add(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX + b.m_fX, a.m_fY + b.m_fY, a.m_fZ + b.m_fZ);
}
inline ZrVec3 Sub(const ZrVec3& a, const ZrVec3& b)
{
    return ZrVec3(a.m_fX - b.m_fX, a.m_fY - b.m_fY, a.m_fZ - b.m_fZ);
}
inline ZrVec3 Scale(const ZrVec3& a, f32 s)
{
    return ZrVec3(a.m_fX * s, a.m_fY * s, a.m_fZ * s);
}
inline ZrVec3 Lerp(const ZrVec3& a, const ZrVec3& b, f32 t)
{
    return ZrVec3(a.m_fX + (b.m_fX - a.m_fX) * t, a.m_fY + (b.m_fY - a.m_fY) * t, a.m_fZ + (b.m_fZ - a.m_fZ) * t);
}
} // namespace ZrMatchCameraMath
