// ZrVec3: the game's 3-component float vector, with its 2- and 4-component siblings; plain values of 32-bit floats.
#include "core/ZrVec3.h"

#include "core/ZrNumberText.h"

#include <cmath>

f32 ZrVec3::Length() const
{
    return std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
}

f32 ZrVec3::Unitize()
{
    f32 length = Length() + ZrMath::TINY;
    f32 inverse = 1.0f / length;
    m_fX *= inverse;
    m_fY *= inverse;
    m_fZ *= inverse;
    return length;
}

bool ZrVec3::IsZero() const
{
    return FloatNearlyEqual(m_fX, 0.0f) && FloatNearlyEqual(m_fY, 0.0f) && FloatNearlyEqual(m_fZ, 0.0f);
}

bool ZrVec3::IsEqual(const ZrVec3& v) const
{
    return FloatNearlyEqual(m_fX, v.m_fX) && FloatNearlyEqual(m_fY, v.m_fY) && FloatNearlyEqual(m_fZ, v.m_fZ);
}

bool ZrVec3::IsSet() const
{
    return !FloatNearlyEqual(m_fX, ZrMath::FLOAT_MAX) && !FloatNearlyEqual(m_fY, ZrMath::FLOAT_MAX) &&
           !FloatNearlyEqual(m_fZ, ZrMath::FLOAT_MAX);
}

ZrVec3& ZrVec3::CrossSelf(const ZrVec3& v)
{
    f32 x = m_fY * v.m_fZ - m_fZ * v.m_fY;
    f32 y = m_fZ * v.m_fX - m_fX * v.m_fZ;
    f32 z = m_fX * v.m_fY - m_fY * v.m_fX;
    m_fX = x;
    m_fY = y;
    m_fZ = z;
    return *this;
}

void ZrVec3::Cross(const ZrVec3& v, ZrVec3& out) const
{
    f32 x = v.m_fY * m_fZ - v.m_fZ * m_fY;
    f32 y = v.m_fZ * m_fX - v.m_fX * m_fZ;
    f32 z = v.m_fX * m_fY - v.m_fY * m_fX;
    out.m_fX = x;
    out.m_fY = y;
    out.m_fZ = z;
}

ZrVec3& ZrVec3::Lerp(f32 t, const ZrVec3& a, const ZrVec3& b)
{
    f32 x = a.m_fX + (b.m_fX - a.m_fX) * t;
    f32 y = a.m_fY + (b.m_fY - a.m_fY) * t;
    f32 z = a.m_fZ + (b.m_fZ - a.m_fZ) * t;
    m_fX = x;
    m_fY = y;
    m_fZ = z;
    return *this;
}

f32 ZrVec3::GetAt(i32 index) const
{
    switch (index) {
    case 0: return m_fX;
    case 1: return m_fY;
    case 2: return m_fZ;
    default: return 0.0f;
    }
}

ZrVec3& ZrVec3::SetAt(i32 index, f32 value)
{
    switch (index) {
    case 0: m_fX = value; break;
    case 1: m_fY = value; break;
    case 2: m_fZ = value; break;
    default: break;
    }
    return *this;
}

ZrVec3& ZrVec3::ComponentMulSelf(const ZrVec3& v)
{
    m_fX *= v.m_fX;
    m_fY *= v.m_fY;
    m_fZ *= v.m_fZ;
    return *this;
}

ZrVec3& ZrVec3::ComponentAddSelf(f32 s)
{
    m_fX += s;
    m_fY += s;
    m_fZ += s;
    return *this;
}

ZrVec3& ZrVec3::ComponentSubSelf(f32 s)
{
    m_fX -= s;
    m_fY -= s;
    m_fZ -= s;
    return *this;
}

ZrVec3& ZrVec3::Zero()
{
    m_fX = 0.0f;
    m_fY = 0.0f;
    m_fZ = 0.0f;
    return *this;
}

void ZrMath::ProjectPointOnLine(ZrVec3& out, const ZrVec3& p, const ZrVec3& a, const ZrVec3& b)
{
    f32 dx = b.m_fX - a.m_fX;
    f32 dy = b.m_fY - a.m_fY;
    f32 t = ((p.m_fX - a.m_fX) * dx + (p.m_fY - a.m_fY) * dy) / (dx * dx + dy * dy + TINY);
    f32 x = a.m_fX + dx * t;
    f32 y = a.m_fY + dy * t;
    f32 z = a.m_fZ + t * (b.m_fZ - a.m_fZ);
    out.m_fX = x;
    out.m_fY = y;
    out.m_fZ = z;
}

bool ZrVec3::Parse(const char16_t* text)
{
    f32 values[3];
    if (!ZrParseFloats16(text, values, 3, 3))
        return false;
    m_fX = values[0];
    m_fY = values[1];
    m_fZ = values[2];
    return true;
}

ZrString16 ZrVec3::ToText() const
{
    const f32 values[3] = {m_fX, m_fY, m_fZ};
    return ZrFloatsToText16(values, 3);
}
