// ZrVec3: the game's 3-component float vector, with its 2- and 4-component siblings; plain values of 32-bit floats.
#pragma once

#include "core/ZrMath.h"
#include "core/ZrString.h"
#include "rtti/ZrRttiObject.h"

class ZrVec2 : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrVec2() = default; // uninitialised, like a float
    ZrVec2(f32 x, f32 y) : m_fX(x), m_fY(y) {}

    bool NearlyEqual(const ZrVec2& other) const
    {
        return FloatNearlyEqual(m_fX, other.m_fX) && FloatNearlyEqual(m_fY, other.m_fY);
    }
    f32 SqrLength() const { return m_fX * m_fX + m_fY * m_fY; }

    f32 m_fX;
    f32 m_fY;
};

class ZrVec3 : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrVec3() = default; // uninitialised, like a float
    ZrVec3(f32 x, f32 y, f32 z) : m_fX(x), m_fY(y), m_fZ(z) {}

    f32 Length() const;
    f32 SquaredLength() const { return m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ; }
    f32 Dot(const ZrVec3& v) const { return m_fX * v.m_fX + m_fY * v.m_fY + m_fZ * v.m_fZ; }
    // Scales to unit length; returns the length plus the smallest normal float (never 0).
    f32 Unitize();
    bool IsZero() const;
    bool IsEqual(const ZrVec3& v) const;
    // False when any component is (nearly) the unset marker.
    bool IsSet() const;
    static ZrVec3 Unset() { return ZrVec3(ZrMath::FLOAT_MAX, ZrMath::FLOAT_MAX, ZrMath::FLOAT_MAX); }

    // this = this x v
    ZrVec3& CrossSelf(const ZrVec3& v);
    // out = v x this: the argument is the left factor.
    void Cross(const ZrVec3& v, ZrVec3& out) const;
    // this = a + (b - a) t
    ZrVec3& Lerp(f32 t, const ZrVec3& a, const ZrVec3& b);

    // Component access for scripts; indices outside 0..2 read 0 and write nothing.
    f32 GetAt(i32 index) const;
    ZrVec3& SetAt(i32 index, f32 value);
    f32 GetX() const { return m_fX; }
    f32 GetY() const { return m_fY; }
    f32 GetZ() const { return m_fZ; }
    ZrVec3& SetX(f32 x) { m_fX = x; return *this; }
    ZrVec3& SetY(f32 y) { m_fY = y; return *this; }
    ZrVec3& SetZ(f32 z) { m_fZ = z; return *this; }
    f32 SqrLength() const { return SquaredLength(); }
    ZrVec3& ComponentMulSelf(const ZrVec3& v);
    ZrVec3& ComponentAddSelf(f32 s);
    ZrVec3& ComponentSubSelf(f32 s);
    ZrVec3& Zero();

    // Exactly three floats separated by blanks and/or commas; false (vector unchanged) otherwise.
    bool Parse(const char16_t* text);
    // The three floats joined by blanks.
    ZrString16 ToText() const;

    f32 m_fX;
    f32 m_fY;
    f32 m_fZ;
};

class ZrVec4 : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrVec4() = default; // uninitialised, like a float
    ZrVec4(f32 x, f32 y, f32 z, f32 w) : m_fX(x), m_fY(y), m_fZ(z), m_fW(w) {}

    f32 m_fX;
    f32 m_fY;
    f32 m_fZ;
    f32 m_fW;
};

namespace ZrMath
{
// Projects p on the infinite line a-b; the parameter comes from x and y only, the height follows the line.
void ProjectPointOnLine(ZrVec3& out, const ZrVec3& p, const ZrVec3& a, const ZrVec3& b);
} // namespace ZrMath
