// EnPoint3: vector operations whose thresholds stored scenes and the camera rely on.
#include "engine/main/EnPoint3.h"

#include <cmath>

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
