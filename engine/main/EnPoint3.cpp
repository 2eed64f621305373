// EnPoint3: vector operations whose thresholds stored scenes and the camera rely on.
#include "engine/main/EnPoint3.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace
{
// The 256 mantissas of sqrt(1 + i/128) and sqrt(2 + i/64), built once.
struct SqrtMantissas
{
    u32 m_auMantissa[256];
    SqrtMantissas()
    {
        for (u32 i = 0; i < 128; ++i) {
            m_auMantissa[i] = std::bit_cast<u32>(f32(std::sqrt(1.0 + i / 128.0))) & 0x7FFFFFu;
            m_auMantissa[128 + i] = std::bit_cast<u32>(f32(std::sqrt(2.0 + i / 64.0))) & 0x7FFFFFu;
        }
    }
};
const SqrtMantissas& SqrtTable()
{
    static const SqrtMantissas s_kTable;
    return s_kTable;
}
// Filled before any worker can ask for it.
const SqrtMantissas& s_kSqrtTableAtStart = SqrtTable();

// Halves the exponent; an odd exponent moves its lost bit into the table's upper half.
f32 TableSqrt(f32 s)
{
    const u32 uBits = std::bit_cast<u32>(s);
    const i32 e = i32((uBits >> 23) & 0xFFu) - 127;
    u32 m = uBits & 0x7FFFFFu;
    if (e & 1)
        m += 0x800000u;
    const u32 uExp = u32((e >> 1) + 127) & 0xFFu;
    return std::bit_cast<f32>((uExp << 23) | SqrtTable().m_auMantissa[(m >> 16) & 0xFFu]);
}

f32 UnitFactor(f32 fX, f32 fY, f32 fZ)
{
    const f32 s = (fX * fX + fY * fY) + fZ * fZ;
    return std::bit_cast<u32>(s) == 0 ? 0.0f : 1.0f / TableSqrt(s);
}
} // namespace

const EnPoint3 EnPoint3::ZERO(0.0f, 0.0f, 0.0f);

EnPoint3 EnPoint3::Cross(const EnPoint3& k) const
{
    return EnPoint3(m_fY * k.m_fZ - m_fZ * k.m_fY, m_fZ * k.m_fX - m_fX * k.m_fZ, m_fX * k.m_fY - m_fY * k.m_fX);
}

f32 EnPoint3::Length() const
{
    return std::sqrt(m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
}

f32 EnPoint3::Normalize()
{
    f32 fLength = Length();
    if (fLength > 1e-6f) {
        m_fX /= fLength;
        m_fY /= fLength;
        m_fZ /= fLength;
        return fLength;
    }
    m_fX = m_fY = m_fZ = 0.0f;
    return 0.0f;
}

void EnPoint3::UnitCross(const EnPoint3& a, const EnPoint3& b, EnPoint3& out)
{
    out = a.Cross(b);
    f32 fLength = out.Length();
    if (fLength > 1e-6f)
        out = out / fLength;
    else
        out = ZERO;
}

void EnPoint3::UnitizeVectors(f32* pfData, u32 uCount, u32 uStride)
{
    u8* p = reinterpret_cast<u8*>(pfData);
    for (u32 i = 0; i < uCount; ++i, p += uStride) {
        f32 af[3];
        std::memcpy(af, p, sizeof af);
        const f32 fFactor = UnitFactor(af[0], af[1], af[2]);
        for (f32& f : af)
            f *= fFactor;
        std::memcpy(p, af, sizeof af);
    }
}

void EnPoint3::UnitizeVector()
{
    const f32 fFactor = UnitFactor(m_fX, m_fY, m_fZ);
    m_fX *= fFactor;
    m_fY *= fFactor;
    m_fZ *= fFactor;
}
