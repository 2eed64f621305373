// EnQuatTransform: the animated transform value (translation, rotation quaternion, uniform scale), each part
// separately valid, so that an interpolator may drive only some of them.
#pragma once

#include "engine/main/EnQuaternion.h"

#include <cfloat>

class EnQuatTransform
{
public:
    // An invalid part holds -FLT_MAX in the translation's x, the rotation's x or the scale.
    static constexpr f32 INVALID = -FLT_MAX;

    bool IsTranslateValid() const { return m_kTranslate.m_fX != INVALID; }
    bool IsRotateValid() const { return m_kRotate.m_fX != INVALID; }
    bool IsScaleValid() const { return m_fScale != INVALID; }
    void SetTranslate(const EnPoint3& k) { m_kTranslate = k; }
    void SetRotate(const EnQuaternion& k) { m_kRotate = k; }
    void SetScale(f32 f) { m_fScale = f; }
    const EnPoint3& GetTranslate() const { return m_kTranslate; }
    const EnQuaternion& GetRotate() const { return m_kRotate; }
    f32 GetScale() const { return m_fScale; }
    bool IsAllInvalid() const { return !IsTranslateValid() && !IsRotateValid() && !IsScaleValid(); }

    // Scale 1 / s, the conjugate rotation, the negated translation (not rotated); invalid parts stay invalid.
    void Invert(EnQuatTransform& kOut) const
    {
        kOut = EnQuatTransform();
        if (IsScaleValid())
            kOut.m_fScale = 1.0f / m_fScale;
        if (IsRotateValid())
            kOut.m_kRotate = EnQuaternion::Conjugate(m_kRotate);
        if (IsTranslateValid())
            kOut.m_kTranslate = EnPoint3(-m_kTranslate.m_fX, -m_kTranslate.m_fY, -m_kTranslate.m_fZ);
    }
    // Translations add (callers rotate the right-hand one first), rotations multiply a then b and normalise, scales
    // multiply; a part is valid only when it is in both.
    friend EnQuatTransform operator*(const EnQuatTransform& a, const EnQuatTransform& b)
    {
        EnQuatTransform k;
        if (a.IsTranslateValid() && b.IsTranslateValid())
            k.m_kTranslate = a.m_kTranslate + b.m_kTranslate;
        if (a.IsRotateValid() && b.IsRotateValid()) {
            k.m_kRotate = EnQuaternion::Multiply(a.m_kRotate, b.m_kRotate);
            k.m_kRotate.Normalize();
        }
        if (a.IsScaleValid() && b.IsScaleValid())
            k.m_fScale = a.m_fScale * b.m_fScale;
        return k;
    }

private:
    EnPoint3 m_kTranslate{INVALID, INVALID, INVALID};
    EnQuaternion m_kRotate{INVALID, INVALID, INVALID, INVALID};
    f32 m_fScale = INVALID;
};
