// ZrLabel: the polynomial name hashes of both widths and their folded 8-bit variants.
#include "core/ZrLabel.h"

#include "core/ZrString.h"
#include "core/ZrText.h"

#include <cstring>

namespace
{
u32 SignedUnit(char c)
{
    return static_cast<u32>(static_cast<i32>(static_cast<i8>(c)));
}

u32 HashBytes(const char* name, u32 n)
{
    // The length first (a vectorised search for the zero), then eight units a step without a test of each:
    // h * 101^8 + c0 * 101^7 + ... + c7, the same value with an eighth of the chain of dependent multiplications
    // (lookups by key hash every key they are given).
    if (!name || n == 0)
        return 0;
    const void* zero = n == ~0u ? name + std::strlen(name) : std::memchr(name, 0, n);
    const u32 length = zero ? static_cast<u32>(static_cast<const char*>(zero) - name) : n;
    u32 h = 0;
    u32 i = 0;
    for (; length - i >= 8; i += 8) {
        const char* c = name + i;
        h = h * 1020325089u +
            (SignedUnit(c[0]) * 2561567949u + SignedUnit(c[1]) * 663228489u + SignedUnit(c[2]) * 1920165909u +
             SignedUnit(c[3]) * 104060401u) +
            (SignedUnit(c[4]) * 1030301u + SignedUnit(c[5]) * 10201u + SignedUnit(c[6]) * 101u + SignedUnit(c[7]));
    }
    for (; i < length; ++i)
        h = h * 101u + SignedUnit(name[i]);
    return h;
}

// A folded unit adds the table's value (unsigned); an unfolded one its signed byte value.
u32 HashFolded(const char* name, u32 n, u16 (*fold)(u16))
{
    u32 h = 0;
    for (u32 i = 0; i < n; ++i) {
        const u16 widened = ZrText::Widen(name[i]);
        const u16 folded = fold(widened);
        const u32 unit = folded != widened ? folded : static_cast<u32>(static_cast<i32>(static_cast<i8>(name[i])));
        if (unit == 0)
            break;
        h = h * 101u + unit;
    }
    return h;
}
} // namespace

ZrLabel8::ZrLabel8(const ZrStringBase8& name) : m_uValue(name.m_pText ? HashNameN(name.m_pText, name.m_uLength) : 0) {}

u32 ZrLabel8::HashName(const char* name)
{
    return HashBytes(name, ~0u);
}

u32 ZrLabel8::HashNameN(const char* name, u32 n)
{
    return HashBytes(name, n);
}

u32 ZrLabel8::HashNameNoCase(const char* name)
{
    return HashFolded(name, ~0u, &ZrText::FoldUpper);
}

u32 ZrLabel8::HashNameNoCaseN(const char* name, u32 n)
{
    return HashFolded(name, n, &ZrText::FoldUpper);
}

u32 ZrLabel8::HashNameLoose(const char* name)
{
    return HashFolded(name, ~0u, &ZrText::FoldLoose);
}

u32 ZrLabel8::HashNameNoCaseLoose(const char* name)
{
    return HashFolded(name, ~0u, &ZrText::FoldNoCaseLoose);
}

ZrLabel16::ZrLabel16(const ZrStringBase16& name) : m_uValue(name.m_pText ? HashNameN(name.m_pText, name.m_uLength) : 0) {}

u32 ZrLabel16::HashName(const char16_t* name)
{
    return HashNameN(name, ~0u);
}

u32 ZrLabel16::HashNameN(const char16_t* name, u32 n)
{
    u32 h = 0;
    for (u32 i = 0; i < n && name[i] != 0; ++i)
        h = h * 101u + name[i];
    return h;
}
