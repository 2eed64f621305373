// ZrLabel: the polynomial name hashes of both widths and their folded 8-bit variants.
#include "core/ZrLabel.h"

#include "core/ZrString.h"
#include "core/ZrText.h"

namespace
{
u32 SignedUnit(char c)
{
    return static_cast<u32>(static_cast<i32>(static_cast<i8>(c)));
}

u32 HashBytes(const char* name, u32 n)
{
    u32 h = 0;
    u32 i = 0;
    // Four units a step, h * 101^4 + c0 * 101^3 + c1 * 101^2 + c2 * 101 + c3: the same value with a quarter of the
    // chain of dependent multiplications (lookups by key hash every key they are given).
    while (n - i >= 4 && name[i] != 0 && name[i + 1] != 0 && name[i + 2] != 0 && name[i + 3] != 0) {
        h = h * 104060401u + SignedUnit(name[i]) * 1030301u + SignedUnit(name[i + 1]) * 10201u +
            SignedUnit(name[i + 2]) * 101u + SignedUnit(name[i + 3]);
        i += 4;
    }
    for (; i < n && name[i] != 0; ++i)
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
