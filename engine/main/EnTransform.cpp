// EnTransform: composition and inversion of rigid transforms with uniform scale.
#include "engine/main/EnTransform.h"

const EnTransform EnTransform::IDENTITY;

EnTransform EnTransform::operator*(const EnTransform& k) const
{
    EnTransform r;
    r.m_kRotate = m_kRotate * k.m_kRotate;
    r.m_fScale = m_fScale * k.m_fScale;
    r.m_kTranslate = m_kTranslate + (m_kRotate * k.m_kTranslate) * m_fScale;
    return r;
}

EnTransform EnTransform::Invert() const
{
    EnTransform r;
    r.m_kRotate = m_kRotate.Transpose();
    r.m_fScale = 1.0f / m_fScale;
    r.m_kTranslate = -(m_kRotate.TransposeTimes(m_kTranslate)) / m_fScale;
    return r;
}
