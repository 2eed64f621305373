// ZrNumberText: number text of both widths, value texts, and the numbered-placeholder Arg and SetNumber of strings.
#include "core/ZrNumberText.h"

#include "core/ZrLogger.h"
#include "core/ZrString.h"
#include "core/ZrText.h"

#include <type_traits>

//-----------------------------------------------------------------------------
// Index
//   Number text
//   Value texts
//   Numbered placeholders (Arg) and SetNumber
//-----------------------------------------------------------------------------

namespace
{
// Bounded writer: false once a unit (the final zero included) does not fit.
template <typename Unit> struct ZrUnitWriter
{
    Unit* m_pBuffer;
    u32* m_pCapacity;
    bool m_bFull = false;

    void Put(char c)
    {
        if (*m_pCapacity == 0) {
            m_bFull = true;
            return;
        }
        *m_pBuffer++ = static_cast<Unit>(c);
        --*m_pCapacity;
    }
    void PutDecimal(u32 value)
    {
        char digits[12];
        u32 n = 0;
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (n)
            Put(digits[--n]);
    }
};

template <typename Unit> bool FormatUint64(Unit* buffer, u32* capacity, u64 value, u32 radix)
{
    if (radix < 2 || radix > 36) {
        ZR_LOG_ERROR("Number text with radix %u\n", radix);
        return false;
    }
    u64 p = 1;
    u32 digits = 1;
    while (value / p >= radix) {
        p *= radix;
        ++digits;
    }
    if (*capacity < digits + 1)
        return false;
    for (; p != 0; p /= radix) {
        const u32 d = static_cast<u32>((value / p) % radix);
        *buffer++ = static_cast<Unit>(d < 10 ? '0' + d : 'A' + d - 10);
    }
    *buffer = 0;
    *capacity -= digits + 1;
    return true;
}

i32 ClampDigits(i32 digits)
{
    if (digits == 0)
        return 1;
    if (digits < 0 || digits > 6)
        return 6;
    return digits;
}

template <typename Unit> bool FormatFloat(Unit* buffer, u32* capacity, float value, i32 digits)
{
    const i32 n = ClampDigits(digits);
    const float eps = 1.1920929e-7f;
    ZrUnitWriter<Unit> out{buffer, capacity};
    float v = value;
    if (v != v || v - v != 0.0f) {
        // Not finite: the normalisation below would never end.
        const char* text = v != v ? "NAN" : (v < 0.0f ? "-INF" : "INF");
        for (; *text; ++text)
            out.Put(*text);
        out.Put(0);
        return !out.m_bFull;
    }
    if (v < -eps) {
        out.Put('-');
        v = -v;
    } else if (v <= eps) {
        out.Put('0');
        out.Put(0);
        return !out.m_bFull;
    }
    i32 e = 0;
    while (1.0f - v > eps) {
        v = v * 10.0f;
        --e;
    }
    while (10.0f - v <= eps) {
        v = v / 10.0f;
        ++e;
    }
    float f = 1.0f;
    for (i32 i = 1; i < n; ++i) {
        v = v * 10.0f;
        f = f * 10.0f;
    }
    i32 x = e - (n - 1);
    float u = static_cast<float>(static_cast<u32>(v + 0.5f));
    if (u / f - 10.0f >= -eps) {
        u = u / 10.0f;
        ++x;
    }
    i32 d = n + x;
    if (d > 0)
        d = ((d - 1) % 3) + 1;
    else if (d < -1)
        d = 3 - ((-d) % 3);
    if (d > n)
        d -= 3;
    x = x + n - d;
    if (d < 1) {
        out.Put('0');
        out.Put('.');
        for (i32 i = 0; i < -d; ++i)
            out.Put('0');
    }
    for (i32 k = 0; k < n; ++k) {
        if (d > 0 && k == d)
            out.Put('.');
        i32 digit = static_cast<i32>(u / f);
        if (digit > 9)
            digit = 9;
        out.Put(static_cast<char>('0' + digit));
        u = u - f * static_cast<float>(digit);
        f = f / 10.0f;
    }
    if (x != 0) {
        out.Put('E');
        out.Put(x < 0 ? '-' : '+');
        out.PutDecimal(static_cast<u32>(x < 0 ? -x : x));
    }
    out.Put(0);
    return !out.m_bFull;
}
} // namespace

bool ZrFormatUint64(char* buffer, u32* capacity, u64 value, u32 radix)
{
    return FormatUint64(buffer, capacity, value, radix);
}

bool ZrFormatUint64(char16_t* buffer, u32* capacity, u64 value, u32 radix)
{
    return FormatUint64(buffer, capacity, value, radix);
}

bool ZrFormatFloat(char* buffer, u32* capacity, float value, i32 digits)
{
    return FormatFloat(buffer, capacity, value, digits);
}

bool ZrFormatFloat(char16_t* buffer, u32* capacity, float value, i32 digits)
{
    return FormatFloat(buffer, capacity, value, digits);
}

//-----------------------------------------------------------------------------
// Value texts
//-----------------------------------------------------------------------------

bool ZrParseBool16(const char16_t* text, bool* value)
{
    if (!text)
        return false;
    if (ZrText::CompareNoCase(text, u"true") == 0 || ZrText::CompareCStrings(text, u"1") == 0) {
        *value = true;
        return true;
    }
    if (ZrText::CompareNoCase(text, u"false") == 0 || ZrText::CompareCStrings(text, u"0") == 0) {
        *value = false;
        return true;
    }
    return false;
}

const char* ZrBoolText8(bool value)
{
    return value ? "true" : "false";
}

const char16_t* ZrBoolText16(bool value)
{
    return value ? u"true" : u"false";
}

namespace
{
bool NumberParseFloat(const char** cursor, float* value)
{
    return ZrParseFloat8(cursor, value);
}
bool NumberParseFloat(const char16_t** cursor, float* value)
{
    return ZrParseFloat16(cursor, value);
}

template <typename Unit> bool ParseFloats(const Unit* text, float* values, u32 minimum, u32 maximum, u32* count)
{
    u32 read = 0;
    bool sinceComma = false;
    if (count)
        *count = 0;
    if (!text)
        return false;
    for (const Unit* p = text; *p != 0;) {
        if (*p == ',') {
            if (!sinceComma)
                return false;
            sinceComma = false;
            ++p;
            continue;
        }
        if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
            continue;
        }
        if (read >= maximum)
            return false;
        float value = 0.0f;
        if (!NumberParseFloat(&p, &value))
            return false;
        values[read++] = value;
        if (count)
            *count = read;
        sinceComma = true;
    }
    return read >= minimum;
}

template <typename S> S FloatsToText(const float* values, u32 count)
{
    S result;
    for (u32 i = 0; i < count; ++i) {
        S number;
        number.SetNumber(values[i]);
        if (i)
            result.AppendChar(' ');
        result.Append(number);
    }
    return result;
}
} // namespace

bool ZrParseFloats16(const char16_t* text, float* values, u32 minimum, u32 maximum, u32* count)
{
    return ParseFloats(text, values, minimum, maximum, count);
}

bool ZrParseFloats8(const char* text, float* values, u32 minimum, u32* count)
{
    return ParseFloats(text, values, minimum, 4, count);
}

ZrString8 ZrFloatsToText8(const float* values, u32 count)
{
    return FloatsToText<ZrString8>(values, count);
}

ZrString16 ZrFloatsToText16(const float* values, u32 count)
{
    return FloatsToText<ZrString16>(values, count);
}

bool ZrParseHexBytes8(const char* text, u8* bytes, u32 count)
{
    if (!text || ZrText::Length(text) != 2 + 2 * count || text[0] != '0' || text[1] != 'x')
        return false;
    for (u32 i = 0; i < count; ++i) {
        const char pair[3] = {text[2 + 2 * i], text[3 + 2 * i], 0};
        const char* cursor = pair;
        u64 value = 0;
        bool negative = false;
        // The whole pair must be digits: "1G" is not the byte 1.
        if (!ZrParseInteger8(&cursor, &value, &negative, 16) || *cursor != 0 || negative || value >= 256)
            return false;
        bytes[i] = static_cast<u8>(value);
    }
    return true;
}

//-----------------------------------------------------------------------------
// Numbered placeholders (Arg) and SetNumber
//-----------------------------------------------------------------------------

namespace
{
// Fills the first occurrence of the lowest "%digit" of text with arg, right-aligned in width.
template <typename S, typename Unit> S ArgCore(const S& text, const Unit* arg, u32 argLength, u32 width, Unit fill)
{
    const Unit* t = text.m_pText;
    const u32 length = text.m_uLength;
    i32 chosen = -1;
    u32 lowest = 10;
    for (u32 i = 0; i + 1 < length;) {
        if (t[i] != '%') {
            ++i;
            continue;
        }
        const u32 next = t[i + 1];
        if (next < '0' || next > '9') {
            ++i;
            continue;
        }
        if (next - '0' < lowest) {
            lowest = next - '0';
            chosen = static_cast<i32>(i);
        }
        i += 2;
    }
    if (chosen < 0)
        return text;
    const u32 at = static_cast<u32>(chosen);
    const u32 padding = width > argLength ? width - argLength : 0;
    S result((argLength + padding) + length - 1);
    result.Append(t, at);
    for (u32 i = 0; i < padding; ++i)
        result.AppendChar(fill);
    result.Append(arg, argLength);
    result.Append(t + at + 2, length - at - 2);
    return result;
}

template <typename S> S& SetUnsigned(S& s, u64 value, u32 radix)
{
    using Unit = std::remove_cv_t<std::remove_pointer_t<decltype(s.m_pText)>>;
    Unit digits[72];
    u32 capacity = 72;
    if (!ZrFormatUint64(digits, &capacity, value, radix))
        return s;
    s = digits;
    return s;
}

template <typename S> S& SetSigned(S& s, i64 value, u32 radix)
{
    using Unit = std::remove_cv_t<std::remove_pointer_t<decltype(s.m_pText)>>;
    Unit digits[72];
    u32 capacity = 71;
    const u64 magnitude = value < 0 ? 0 - static_cast<u64>(value) : static_cast<u64>(value);
    digits[0] = '-';
    if (!ZrFormatUint64(digits + 1, &capacity, magnitude, radix))
        return s;
    s = value < 0 ? digits : digits + 1;
    return s;
}

template <typename S> S& SetFloat(S& s, float value, i32 digits)
{
    using Unit = std::remove_cv_t<std::remove_pointer_t<decltype(s.m_pText)>>;
    Unit text[32];
    u32 capacity = 32;
    if (ZrFormatFloat(text, &capacity, value, digits))
        s = text;
    return s;
}
} // namespace

ZrString8& ZrString8::SetNumber(u64 value, u32 radix)
{
    return SetUnsigned(*this, value, radix);
}

ZrString8& ZrString8::SetNumber(i64 value, u32 radix)
{
    return SetSigned(*this, value, radix);
}

ZrString8& ZrString8::SetNumber(float value)
{
    return SetFloat(*this, value, 6);
}

ZrString8& ZrString8::SetHexBytes(const u8* bytes, u32 count)
{
    static const char s_aHex[] = "0123456789ABCDEF";
    ZrString8 result(2 * count + 3);
    result.Append("0x", 2);
    for (u32 i = 0; i < count; ++i) {
        result.AppendChar(s_aHex[bytes[i] >> 4]);
        result.AppendChar(s_aHex[bytes[i] & 15]);
    }
    return *this = static_cast<ZrString8&&>(result);
}

ZrString8 ZrString8::Arg(const ZrStringBase8& arg, u32 width, char fill) const
{
    return ArgCore(*this, arg.CStr(), arg.m_pText ? arg.m_uLength : 0, width, fill);
}

ZrString8 ZrString8::Arg(const char* arg) const
{
    return ArgCore(*this, arg ? arg : "", arg ? ZrText::Length(arg) : 0, 0, ' ');
}

ZrString8 ZrString8::Arg(const ZrStringBase16& arg) const
{
    ZrString8 narrow;
    narrow.FromString16(arg);
    return Arg(narrow);
}

ZrString8 ZrString8::Arg(u32 value, u32 width, u32 radix, char fill) const
{
    ZrString8 number;
    number.SetNumber(static_cast<u64>(value), radix);
    return Arg(number, width, fill);
}

ZrString8 ZrString8::Arg(i32 value, u32 width, u32 radix, char fill) const
{
    ZrString8 number;
    number.SetNumber(static_cast<i64>(value), radix);
    return Arg(number, width, fill);
}

ZrString8 ZrString8::Arg(u16 value) const
{
    return Arg(static_cast<u32>(value), 0, 10, ' ');
}

ZrString8 ZrString8::Arg(float value) const
{
    ZrString8 number;
    number.SetNumber(value);
    return Arg(number);
}

ZrString8 ZrString8::ArgDecimal(i32 value) const
{
    return Arg(value, 0, 10, ' ');
}

ZrString16& ZrString16::SetNumber(u64 value, u32 radix)
{
    return SetUnsigned(*this, value, radix);
}

ZrString16& ZrString16::SetNumber(i64 value, u32 radix)
{
    return SetSigned(*this, value, radix);
}

ZrString16& ZrString16::SetNumber(float value, u32 digits)
{
    return SetFloat(*this, value, digits > 6 ? 6 : ClampDigits(static_cast<i32>(digits)));
}

ZrString16 ZrString16::Arg(const ZrStringBase16& arg, u32 width, char16_t fill) const
{
    return ArgCore(*this, arg.CStr(), arg.m_pText ? arg.m_uLength : 0, width, fill);
}

ZrString16 ZrString16::Arg(const char16_t* arg) const
{
    return ArgCore(*this, arg ? arg : u"", arg ? ZrText::Length(arg) : 0, 0, u' ');
}

ZrString16 ZrString16::Arg(const ZrStringBase8& arg) const
{
    ZrString16 wide;
    wide.FromString8(arg);
    return Arg(wide);
}

ZrString16 ZrString16::Arg(u32 value, u32 width, u32 radix, char16_t fill) const
{
    ZrString16 number;
    number.SetNumber(static_cast<u64>(value), radix);
    return Arg(number, width, fill);
}

ZrString16 ZrString16::Arg(i32 value, u32 width, u32 radix, char16_t fill) const
{
    ZrString16 number;
    number.SetNumber(static_cast<i64>(value), radix);
    return Arg(number, width, fill);
}

ZrString16 ZrString16::Arg(float value, u32 width, u32 digits) const
{
    ZrString16 number;
    number.SetNumber(value, digits);
    return Arg(number, width, u' ');
}

ZrString16 ZrString16::Arg(u8 value) const
{
    return Arg(static_cast<u32>(value), 0, 10, u' ');
}

ZrString16 ZrString16::Arg(u64 value) const
{
    ZrString16 number;
    number.SetNumber(value, 16u);
    return Arg(number, 8, u'0');
}
