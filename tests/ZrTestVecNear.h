// Point comparisons for tests: within a tolerance on every axis, or on the ground plane only.
#pragma once

#include "core/ZrVec3.h"
#include "platform/ZrTypes.h"

#include <cmath>

inline bool ZrTestNear(const ZrVec3& a, const ZrVec3& b, f32 tolerance = 1e-3f)
{
    return std::abs(a.m_fX - b.m_fX) < tolerance && std::abs(a.m_fY - b.m_fY) < tolerance &&
           std::abs(a.m_fZ - b.m_fZ) < tolerance;
}

inline bool ZrTestNearXY(const ZrVec3& a, const ZrVec3& b, f32 tolerance = 1e-3f)
{
    return std::abs(a.m_fX - b.m_fX) < tolerance && std::abs(a.m_fY - b.m_fY) < tolerance;
}
