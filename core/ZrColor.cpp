// ZrColor: float RGB and RGBA colours with 8-bit channel conversions and the text forms of colour settings.
#include "core/ZrColor.h"

#include "core/ZrNumberText.h"
#include "core/ZrText.h"

#include <cstdint>

namespace
{
// 1/255 as the float the channel conversions have always used.
constexpr f32 INVERSE_255 = 0.003921569f;

f32 Clamp01(f32 v)
{
    if (v > 1.0f)
        return 1.0f;
    // Not a number goes to 0 too: callers convert the result to an integer.
    if (!(v >= 0.0f))
        return 0.0f;
    return v;
}

f32 FromChannel(i32 v)
{
    return static_cast<f32>(static_cast<u32>(v)) * INVERSE_255;
}

i32 ToChannel(f32 v)
{
    const f32 scaled = v * 255.0f;
    // Colours come from settings: a value past the int range saturates instead of overflowing, not a number is 0.
    if (scaled != scaled)
        return 0;
    if (scaled <= -2147483648.0f)
        return INT32_MIN;
    if (scaled >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<i32>(scaled);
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

ZrString16 ZrColor::ToText() const
{
    const f32 values[3] = {m_fR, m_fG, m_fB};
    return ZrFloatsToText16(values, 3);
}

ZrString16 ZrColorAlpha::ToText() const
{
    const f32 values[4] = {m_fR, m_fG, m_fB, m_fA};
    return ZrFloatsToText16(values, 4);
}

//-----------------------------------------------------------------------------
// colour texts
//-----------------------------------------------------------------------------

namespace
{
bool ColorParseInteger(const char** cursor, u64* magnitude, bool* negative, u32 radix)
{
    return ZrParseInteger8(cursor, magnitude, negative, radix);
}

bool ColorParseInteger(const char16_t** cursor, u64* magnitude, bool* negative, u32 radix)
{
    return ZrParseInteger16(cursor, magnitude, negative, radix);
}

bool ColorParseFloats(const char* text, f32* values, u32 minimum, u32 maximum, u32* count)
{
    // The 8-bit reader stops at four numbers.
    return maximum <= 4 && ZrParseFloats8(text, values, minimum, count) && *count <= maximum;
}

bool ColorParseFloats(const char16_t* text, f32* values, u32 minimum, u32 maximum, u32* count)
{
    return ZrParseFloats16(text, values, minimum, maximum, count);
}

template <class Unit> bool IsColorBlank(Unit c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A whole text (leading and trailing blanks allowed) as one non-negative integer below 2^32.
template <class Unit> bool ParseWholeUint(const Unit* begin, const Unit* end, u32 radix, u32* value)
{
    while (begin < end && IsColorBlank(*begin))
        ++begin;
    while (end > begin && IsColorBlank(end[-1]))
        --end;
    constexpr u32 CAPACITY = 64;
    Unit buffer[CAPACITY];
    u32 length = static_cast<u32>(end - begin);
    if (length == 0 || length >= CAPACITY)
        return false;
    for (u32 i = 0; i < length; ++i)
        buffer[i] = begin[i];
    buffer[length] = 0;
    const Unit* cursor = buffer;
    u64 magnitude = 0;
    bool negative = false;
    if (!ColorParseInteger(&cursor, &magnitude, &negative, radix) || *cursor != 0 || negative || magnitude > 0xFFFFFFFFull)
        return false;
    *value = static_cast<u32>(magnitude);
    return true;
}

// components receives r, g, b, a in 0..1 units; minimum..maximum components are accepted (3..3 or 3..4).
template <class Unit> bool ParseColorText(const Unit* text, u32 maximum, f32 components[4])
{
    if (!text)
        return false;
    const Unit* begin = text;
    const Unit* end = text;
    while (*end)
        ++end;
    while (begin < end && IsColorBlank(*begin))
        ++begin;
    while (end > begin && IsColorBlank(end[-1]))
        --end;

    bool hasComma = false;
    for (const Unit* p = begin; p < end; ++p)
        hasComma |= *p == ',';
    if (hasComma) {
        u32 channels[4] = {0, 0, 0, 255};
        u32 count = 0;
        const Unit* start = begin;
        for (const Unit* p = begin;; ++p) {
            if (p == end || *p == ',') {
                if (count == maximum || !ParseWholeUint(start, p, 0, &channels[count]))
                    return false;
                ++count;
                start = p + 1;
                if (p == end)
                    break;
            }
        }
        if (count < 3)
            return false;
        for (u32 i = 0; i < 4; ++i)
            components[i] = static_cast<f32>(channels[i]) * INVERSE_255;
        return true;
    }

    // The float reader needs the trimmed text terminated; blanks are its separators, so the raw text will do.
    f32 values[4] = {0, 0, 0, 1};
    u32 count = 0;
    if (ColorParseFloats(text, values, 3, maximum, &count)) {
        for (u32 i = 0; i < 4; ++i)
            components[i] = values[i];
        return true;
    }

    u32 hex = 0;
    if (!ParseWholeUint(begin, end, 16, &hex))
        return false;
    if (maximum == 3) {
        if (hex > 0xFFFFFF)
            return false;
        components[0] = static_cast<f32>(hex >> 16 & 0xFF) / 255.0f;
        components[1] = static_cast<f32>(hex >> 8 & 0xFF) / 255.0f;
        components[2] = static_cast<f32>(hex & 0xFF) / 255.0f;
        components[3] = 1.0f;
    } else {
        components[0] = static_cast<f32>(hex >> 24) / 255.0f;
        components[1] = static_cast<f32>(hex >> 16 & 0xFF) / 255.0f;
        components[2] = static_cast<f32>(hex >> 8 & 0xFF) / 255.0f;
        components[3] = static_cast<f32>(hex & 0xFF) / 255.0f;
    }
    return true;
}

template <class Unit> bool ParseColor(const Unit* text, ZrColor* out)
{
    f32 c[4];
    if (!ParseColorText(text, 3, c))
        return false;
    out->Set(c[0], c[1], c[2]);
    return true;
}

template <class Unit> bool ParseColorAlpha(const Unit* text, ZrColorAlpha* out)
{
    f32 c[4];
    if (!ParseColorText(text, 4, c))
        return false;
    out->Set(c[0], c[1], c[2], c[3]);
    return true;
}
} // namespace

bool ZrParseColor16(const char16_t* text, ZrColor* out)
{
    return ParseColor(text, out);
}

bool ZrParseColorAlpha16(const char16_t* text, ZrColorAlpha* out)
{
    return ParseColorAlpha(text, out);
}

bool ZrParseColor8(const char* text, ZrColor* out)
{
    return ParseColor(text, out);
}

bool ZrParseColorAlpha8(const char* text, ZrColorAlpha* out)
{
    return ParseColorAlpha(text, out);
}
