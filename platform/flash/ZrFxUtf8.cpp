// ZrFxUtf8: strict UTF-8 and UTF-16 conversion; every refused form counts as -1 so callers need one test.
#include "platform/flash/ZrFxUtf8.h"

namespace
{
bool IsHighSurrogate(u32 unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(u32 unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes the UTF-16 code point at units[i]; 0xFFFFFFFF for a lone surrogate.
u32 NextUnit(const char16_t* units, u32 count, u32& i)
{
    u32 unit = units[i++];
    if (IsLowSurrogate(unit))
        return 0xFFFFFFFF;
    if (!IsHighSurrogate(unit))
        return unit;
    if (i >= count || !IsLowSurrogate(units[i]))
        return 0xFFFFFFFF;
    u32 low = units[i++];
    return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
}

u32 EncodedSize(u32 cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }
} // namespace

namespace ZrFxUtf8
{
i32 GetEncodedLength(const char16_t* units, u32 count)
{
    u64 length = 0;
    for (u32 i = 0; i < count;) {
        u32 cp = NextUnit(units, count, i);
        if (cp == 0xFFFFFFFF)
            return -1;
        length += EncodedSize(cp);
        if (length > 0x7FFFFFF0)
            return -1;
    }
    return static_cast<i32>(length);
}

bool Encode(const char16_t* units, u32 count, char* out)
{
    size_t at = 0;
    for (u32 i = 0; i < count;) {
        u32 cp = NextUnit(units, count, i);
        if (cp == 0xFFFFFFFF)
            return false;
        if (cp < 0x80) {
            out[at++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            out[at++] = static_cast<char>(0xC0 | (cp >> 6));
            out[at++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out[at++] = static_cast<char>(0xE0 | (cp >> 12));
            out[at++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[at++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out[at++] = static_cast<char>(0xF0 | (cp >> 18));
            out[at++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out[at++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[at++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out[at] = 0;
    return true;
}

bool NextCodePoint(const char* text, size_t size, size_t& at, u32& codePoint)
{
    const u8* bytes = reinterpret_cast<const u8*>(text);
    u32 lead = bytes[at];
    u32 extra;
    u32 cp;
    if (lead < 0x80) {
        codePoint = lead;
        ++at;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return false; // continuation byte, 0xC0/0xC1 (always overlong) or 0xF5 and above
    }
    if (size - at <= extra)
        return false; // cut
    for (u32 k = 1; k <= extra; ++k) {
        u32 b = bytes[at + k];
        if ((b & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    static const u32 s_auMinimum[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < s_auMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    codePoint = cp;
    at += extra + 1;
    return true;
}

i32 GetDecodedLength(const char* text, size_t size)
{
    u64 length = 0;
    for (size_t at = 0; at < size;) {
        u32 cp;
        if (!NextCodePoint(text, size, at, cp))
            return -1;
        length += cp >= 0x10000 ? 2 : 1;
        if (length > 0x7FFFFFF0)
            return -1;
    }
    return static_cast<i32>(length);
}

bool Decode(const char* text, size_t size, char16_t* out)
{
    size_t n = 0;
    for (size_t at = 0; at < size;) {
        u32 cp;
        if (!NextCodePoint(text, size, at, cp))
            return false;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out[n++] = static_cast<char16_t>(0xD800 + (cp >> 10));
            out[n++] = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out[n++] = static_cast<char16_t>(cp);
        }
    }
    out[n] = 0;
    return true;
}

bool ToCodePoints(const std::string& text, std::u32string& out)
{
    out.clear();
    for (size_t at = 0; at < text.size();) {
        u32 cp;
        if (!NextCodePoint(text.data(), text.size(), at, cp))
            return false;
        out.push_back(cp);
    }
    return true;
}
std::string FromCodePoints(const std::u32string& codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c <= 0x10FFFF) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
} // namespace ZrFxUtf8
