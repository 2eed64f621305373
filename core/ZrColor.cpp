// ZrColor: float RGB and RGBA colours with 8-bit channel conversions and the text forms of colour settings.
#include "core/ZrColor.h"

namespace
{
// 1/255 as the float the channel conversions have always used.
constexpr f32 INVERSE_255 = 0.003921569f;

f32 Clamp01(f32 v)
{
    if (v > 1.0f)
        return 1.0f;
    if (v < 0.0f)
        return 0.0f;
    return v;
}

f32 FromChannel(i32 v)
{
    return static_cast<f32>(static_cast<u32>(v)) * INVERSE_255;
}

i32 ToChannel(f32 v)
{
    return static_cast<i32>(v * 255.0f);
}
} // namespace

ZrColor& ZrColor::Set(f32 r, f32 g, f32 b)
{
    m_fR = r;
    m_fG = g;
    m_fB = b;
    return *this;
}

ZrColor& ZrColor::Clamp()
{
    m_fR = Clamp01(m_fR);
    m_fG = Clamp01(m_fG);
    m_fB = Clamp01(m_fB);
    return *this;
}

ZrColorAlpha& ZrColor::ToColorAlpha(ZrColorAlpha& target) const
{
    return target.Set(m_fR, m_fG, m_fB, 1.0f);
}

ZrColor& ZrColor::FromColorAlpha(const ZrColorAlpha& source)
{
    return Set(source.m_fR, source.m_fG, source.m_fB);
}

void ZrColor::ToUint(i32& r, i32& g, i32& b) const
{
    r = ToChannel(m_fR);
    g = ToChannel(m_fG);
    b = ToChannel(m_fB);
}

ZrColor& ZrColor::FromUint(i32 r, i32 g, i32 b)
{
    return Set(FromChannel(r), FromChannel(g), FromChannel(b));
}

ZrColorAlpha& ZrColorAlpha::Set(f32 r, f32 g, f32 b, f32 a)
{
    m_fR = r;
    m_fG = g;
    m_fB = b;
    m_fA = a;
    return *this;
}

ZrColorAlpha& ZrColorAlpha::Clamp()
{
    m_fR = Clamp01(m_fR);
    m_fG = Clamp01(m_fG);
    m_fB = Clamp01(m_fB);
    m_fA = Clamp01(m_fA);
    return *this;
}

ZrColor& ZrColorAlpha::ToColor(ZrColor& target) const
{
    return target.Set(m_fR, m_fG, m_fB);
}

ZrColorAlpha& ZrColorAlpha::FromColor(const ZrColor& source)
{
    return Set(source.m_fR, source.m_fG, source.m_fB, 1.0f);
}

void ZrColorAlpha::ToUint(i32& r, i32& g, i32& b, i32& a) const
{
    r = ToChannel(m_fR);
    g = ToChannel(m_fG);
    b = ToChannel(m_fB);
    a = ToChannel(m_fA);
}

ZrColorAlpha& ZrColorAlpha::FromUint(i32 r, i32 g, i32 b, i32 a)
{
    return Set(FromChannel(r), FromChannel(g), FromChannel(b), FromChannel(a));
}
