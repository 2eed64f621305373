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

private:
    EnPoint3 m_kTranslate{INVALID, INVALID, INVALID};
    EnQuaternion m_kRotate{INVALID, INVALID, INVALID, INVALID};
    f32 m_fScale = INVALID;
};
