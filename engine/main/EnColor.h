// EnColor: the engine's float colours, its 8-bit colour and the small numeric helpers of pixel data.
#pragma once

#include "platform/ZrTypes.h"

class EnColor
{
public:
    f32 m_fR = 0.0f;
    f32 m_fG = 0.0f;
    f32 m_fB = 0.0f;

    EnColor() = default;
    EnColor(f32 fR, f32 fG, f32 fB) : m_fR(fR), m_fG(fG), m_fB(fB) {}
    bool operator==(const EnColor& k) const { return m_fR == k.m_fR && m_fG == k.m_fG && m_fB == k.m_fB; }
    bool operator!=(const EnColor& k) const { return !(*this == k); }
};

class EnColorA
{
public:
    f32 m_fR = 0.0f;
    f32 m_fG = 0.0f;
    f32 m_fB = 0.0f;
    f32 m_fA = 0.0f;

    EnColorA() = default;
    EnColorA(f32 fR, f32 fG, f32 fB, f32 fA) : m_fR(fR), m_fG(fG), m_fB(fB), m_fA(fA) {}
    EnColorA(const EnColor& k, f32 fA) : m_fR(k.m_fR), m_fG(k.m_fG), m_fB(k.m_fB), m_fA(fA) {}
    bool operator==(const EnColorA& k) const { return m_fR == k.m_fR && m_fG == k.m_fG && m_fB == k.m_fB && m_fA == k.m_fA; }
    bool operator!=(const EnColorA& k) const { return !(*this == k); }
};

class EnColorA8
{
public:
    u8 m_uR = 0;
    u8 m_uG = 0;
    u8 m_uB = 0;
    u8 m_uA = 0;

    bool operator==(const EnColorA8& k) const { return m_uR == k.m_uR && m_uG == k.m_uG && m_uB == k.m_uB && m_uA == k.m_uA; }
    bool operator!=(const EnColorA8& k) const { return !(*this == k); }
};

// Half to float without special cases: 0 gives 0, otherwise sign, exponent + 112 and mantissa << 13.
f32 EnHalfToFloat(u16 uHalf);

inline bool EnIsPowerOfTwo(u32 n)
{
    return n != 0 && (n & (n - 1)) == 0;
}
