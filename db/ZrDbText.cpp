// ZrDbText: provisional folding (ASCII, Latin-1, basic Greek and Cyrillic, common look-alikes) with the core's comparison and hash rules.
#include "db/ZrDbText.h"

#include <cstring>

namespace
{
u32 UpperFold(u32 c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x430 && c <= 0x44F))
        return c - 32;
    if (c == 0xFF)
        return 0x178;
    if (c == 0x451)
        return 0x401;
    if (c == 0x3C2)
        return 0x3A2;
    if (c >= 0x3B1 && c <= 0x3CB)
        return c - 32;
    if (c >= 0x100 && c <= 0x12F && (c & 1))
        return c - 1;
    if (c == 0x131)
        return 0x130;
    return c;
}

u32 LooseFold(u32 c)
{
    switch (c) {
    case '[': case '{': case 0xAB: case 0x2039: case 0xFF3B: case 0xFF5B:
        return '(';
    case ']': case '}': case 0xBB: case 0x203A: case 0xFF3D: case 0xFF5D:
        return ')';
    case '\\': case 0xFF3C:
        return '/';
    case '`': case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: case 0xFF40:
        return '\'';
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033:
        return '"';
    case 0xA6: case 0xFFE4:
        return '|';
    case 0xA0:
        return ' ';
    case 0x2026:
        return '.';
    case 0x203C:
        return '!';
    default:
        break;
    }
    if (c >= 0x2012 && c <= 0x2015)
        return '-';
    if (c >= 0xFF01 && c <= 0xFF5E)
        return c - 0xFEE0;
    static const char kLatin1[] = "AAAAAA CEEEEIIII NOOOOO  UUUUY  aaaaaa ceeeeiiii nooooo  uuuuy y";
    if (c >= 0xC0 && c <= 0xFF && kLatin1[c - 0xC0] != ' ')
        return static_cast<u8>(kLatin1[c - 0xC0]);
    return c;
}

// 8-bit units that are folded are widened as signed values first.
inline u32 Widen8(char c)
{
    return static_cast<u16>(static_cast<i16>(static_cast<i8>(c)));
}

inline u32 Unit16(const u8* p)
{
    u16 u;
    std::memcpy(&u, p, 2);
    return u;
}
} // namespace

u32 ZrDbText::FoldUnit(u32 c, u32 mode)
{
    switch (mode) {
    case 2:
        return UpperFold(c);
    case 5:
        return LooseFold(c);
    case 6:
        return UpperFold(LooseFold(c));
    default:
        return c;
    }
}

i32 ZrDbText::Compare8(const char* a, const char* b, u32 mode)
{
    for (;; ++a, ++b) {
        u32 x, y;
        if (mode == 2 || mode == 5 || mode == 6) {
            x = FoldUnit(Widen8(*a), mode);
            y = FoldUnit(Widen8(*b), mode);
        } else {
            x = static_cast<u8>(*a);
            y = static_cast<u8>(*b);
        }
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

i32 ZrDbText::Compare16(const u8* a, const u8* b, u32 mode)
{
    for (;; a += 2, b += 2) {
        u32 x = FoldUnit(Unit16(a), mode), y = FoldUnit(Unit16(b), mode);
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

u32 ZrDbText::Hash8(const char* a, u32 mode)
{
    u32 h = 0;
    bool folded = mode == 2 || mode == 5 || mode == 6;
    for (; *a; ++a) {
        u32 c = static_cast<u32>(static_cast<i32>(static_cast<i8>(*a)));
        if (folded) {
            u32 w = Widen8(*a), f = FoldUnit(w, mode);
            if (f != w)
                c = f;
            if (c == 0)
                break;
        }
        h = h * 101 + c;
    }
    return h;
}

u32 ZrDbText::Hash16(const u8* a, u32 mode)
{
    u32 h = 0;
    for (;; a += 2) {
        u32 c = FoldUnit(Unit16(a), mode);
        if (c == 0)
            break;
        h = h * 101 + c;
    }
    return h;
}
