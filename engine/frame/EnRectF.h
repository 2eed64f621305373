// EnRectF, EnRectU: the renderer's rectangles, left, right, top, bottom in that order: a normalised viewport in
// floats (the whole target is left 0, right 1, top 1, bottom 0) and a pixel area in unsigned values.
#pragma once

#include "platform/ZrTypes.h"

struct EnRectF
{
    f32 m_fLeft = 0.0f, m_fRight = 1.0f, m_fTop = 1.0f, m_fBottom = 0.0f;

    bool operator==(const EnRectF& k) const
    {
        return m_fLeft == k.m_fLeft && m_fRight == k.m_fRight && m_fTop == k.m_fTop && m_fBottom == k.m_fBottom;
    }
    bool operator!=(const EnRectF& k) const { return !(*this == k); }
};

struct EnRectU
{
    u32 m_uLeft = 0, m_uRight = 0, m_uTop = 0, m_uBottom = 0;
};
