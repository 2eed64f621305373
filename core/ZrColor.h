// ZrColor: float RGB and RGBA colours with 8-bit channel conversions and the text forms of colour settings.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"
#include "rtti/ZrRttiObject.h"

class ZrColorAlpha;

class ZrColor : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrColor() : m_fR(1.0f), m_fG(1.0f), m_fB(1.0f) {}
    ZrColor(f32 r, f32 g, f32 b) : m_fR(r), m_fG(g), m_fB(b) {}

    f32 GetR() const { return m_fR; }
    f32 GetG() const { return m_fG; }
    f32 GetB() const { return m_fB; }
    ZrColor& SetR(f32 r) { m_fR = r; return *this; }
    ZrColor& SetG(f32 g) { m_fG = g; return *this; }
    ZrColor& SetB(f32 b) { m_fB = b; return *this; }
    ZrColor& Set(f32 r, f32 g, f32 b);
    // Each component into 0..1.
    ZrColor& Clamp();
    // target = (r, g, b, 1)
    ZrColorAlpha& ToColorAlpha(ZrColorAlpha& target) const;
    ZrColor& FromColorAlpha(const ZrColorAlpha& source);
    // component x 255, truncated toward zero; no clamping.
    void ToUint(i32& r, i32& g, i32& b) const;
    // value / 255, each value read as unsigned; no clamping.
    ZrColor& FromUint(i32 r, i32 g, i32 b);
    // The components as floats joined by blanks.
    ZrString16 ToText() const;

    f32 m_fR;
    f32 m_fG;
    f32 m_fB;
};

class ZrColorAlpha : public ZrRttiObject
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrColorAlpha() : m_fR(1.0f), m_fG(1.0f), m_fB(1.0f), m_fA(1.0f) {}
    ZrColorAlpha(f32 r, f32 g, f32 b, f32 a) : m_fR(r), m_fG(g), m_fB(b), m_fA(a) {}

    f32 GetR() const { return m_fR; }
    f32 GetG() const { return m_fG; }
    f32 GetB() const { return m_fB; }
    f32 GetA() const { return m_fA; }
    ZrColorAlpha& SetR(f32 r) { m_fR = r; return *this; }
    ZrColorAlpha& SetG(f32 g) { m_fG = g; return *this; }
    ZrColorAlpha& SetB(f32 b) { m_fB = b; return *this; }
    ZrColorAlpha& SetA(f32 a) { m_fA = a; return *this; }
    ZrColorAlpha& Set(f32 r, f32 g, f32 b, f32 a);
    ZrColorAlpha& Clamp();
    // target = (r, g, b)
    ZrColor& ToColor(ZrColor& target) const;
    // (r, g, b, 1)
    ZrColorAlpha& FromColor(const ZrColor& source);
    void ToUint(i32& r, i32& g, i32& b, i32& a) const;
    ZrColorAlpha& FromUint(i32 r, i32 g, i32 b, i32 a);
    ZrString16 ToText() const;

    f32 m_fR;
    f32 m_fG;
    f32 m_fB;
    f32 m_fA;
};

// Colour texts of settings, tried in this order: channel integers 0..255 split by commas ("255,128,0"),
// floats split by blanks ("1 0.5 0"), one hexadecimal number ("FF8000"; RRGGBBAA with alpha).
// Alpha is optional in the first two forms (255 or 1). False, colour unchanged, for anything else.
bool ZrParseColor16(const char16_t* text, ZrColor* out);
bool ZrParseColorAlpha16(const char16_t* text, ZrColorAlpha* out);
bool ZrParseColor8(const char* text, ZrColor* out);
bool ZrParseColorAlpha8(const char* text, ZrColorAlpha* out);
