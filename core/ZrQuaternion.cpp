// ZrQuaternion: rotation quaternion (scalar part first) with matrix conversion and a cheap near-constant-speed blend.
#include "core/ZrQuaternion.h"

#include <cmath>

ZrQuaternion ZrQuaternion::FromMatrix(const ZrMat3& matrix)
{
    const f32* m = matrix.m.m_aMatrix;
    ZrQuaternion q;
    f32 trace = m[0] + m[4] + m[8];
    if (trace > 0.0f) {
        f32 s = std::sqrt(trace + 1.0f);
        q.m_fW = s / 2.0f;
        s = 0.5f / s;
        q.m_fX = (m[7] - m[5]) * s;
        q.m_fY = (m[2] - m[6]) * s;
        q.m_fZ = (m[3] - m[1]) * s;
        return q;
    }
    // Start from the largest diagonal element (ties to the lower index) for a well-conditioned square root.
    u32 i = 0;
    if (m[0] < m[4])
        i = 1;
    if (m[8] > m[4 * i])
        i = 2;
    u32 j = (i + 1) % 3;
    u32 k = (j + 1) % 3;
    f32 v[3];
    f32 s = std::sqrt(m[4 * i] - m[4 * j] - m[4 * k] + 1.0f);
    v[i] = s / 2.0f;
    s = 0.5f / s;
    q.m_fW = (m[3 * k + j] - m[3 * j + k]) * s;
    v[j] = (m[3 * j + i] + m[3 * i + j]) * s;
    v[k] = (m[3 * k + i] + m[3 * i + k]) * s;
    q.m_fX = v[0];
    q.m_fY = v[1];
    q.m_fZ = v[2];
    return q;
}

void ZrQuaternion::ToMat3(ZrMat3& out) const
{
    f32 w = m_fW, x = m_fX, y = m_fY, z = m_fZ;
    out = ZrMat3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y - w * z), 2.0f * (x * z + w * y),
                 2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z - w * x),
                 2.0f * (x * z - w * y), 2.0f * (y * z + w * x), 1.0f - 2.0f * (x * x + y * y));
}

f32 ZrQuaternion::Normalize()
{
    f32 length = std::sqrt(m_fW * m_fW + m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ);
    if (std::fabs(length) < ZrMath::EPSILON) {
        m_fW = m_fX = m_fY = m_fZ = 0.0f;
        return 0.0f;
    }
    f32 inverse = 1.0f / length;
    m_fW *= inverse;
    m_fX *= inverse;
    m_fY *= inverse;
    m_fZ *= inverse;
    return length;
}

namespace
{
f32 Corrected(f32 u, f32 k)
{
    return u * (1.0f + k * (2.0f * u * u - 3.0f * u + 1.0f));
}
} // namespace

void ZrQuaternion::Interpolate(const ZrQuaternion& from, const ZrQuaternion& to, f32 t, ZrQuaternion& out)
{
    f32 d = from.Dot(to);
    f32 a = 1.0f - 0.8227969f * d;
    f32 k = 0.5854922f * (a * a);
    f32 tc = t <= 0.5f ? Corrected(t, k) : 1.0f - Corrected(1.0f - t, k);
    ZrQuaternion q(from.m_fW + (to.m_fW - from.m_fW) * tc, from.m_fX + (to.m_fX - from.m_fX) * tc,
                   from.m_fY + (to.m_fY - from.m_fY) * tc, from.m_fZ + (to.m_fZ - from.m_fZ) * tc);
    q.Normalize();
    out = q;
}
