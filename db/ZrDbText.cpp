// ZrDbText: 8-bit texts go to the core's comparisons and label hashes; 16-bit texts are walked here with its folds.
#include "db/ZrDbText.h"

#include "core/ZrLabel.h"
#include "core/ZrText.h"

#include <cstring>

namespace
{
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
        return ZrText::FoldUpper(static_cast<u16>(c));
    case 5:
        return ZrText::FoldLoose(static_cast<u16>(c));
    case 6:
        return ZrText::FoldNoCaseLoose(static_cast<u16>(c));
    default:
        return c;
    }
}

i32 ZrDbText::Compare8(const char* a, const char* b, u32 mode)
{
    switch (mode) {
    case 2:
        return ZrText::CompareNoCase(a, b);
    case 5:
        return ZrText::CompareLoose(a, b);
    case 6:
        return ZrText::CompareNoCaseLoose(a, b);
    default:
        return ZrText::CompareCStrings(a, b);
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
    switch (mode) {
    case 2:
        return ZrLabel8::HashNameNoCase(a);
    case 5:
        return ZrLabel8::HashNameLoose(a);
    case 6:
        return ZrLabel8::HashNameNoCaseLoose(a);
    default:
        return ZrLabel8::HashName(a);
    }
}

u32 ZrDbText::Hash16(const u8* a, u32 mode)
{
    // h = h x 101 + unit, each unit folded as the comparison of the mode folds it.
    u32 h = 0;
    for (;; a += 2) {
        u32 c = FoldUnit(Unit16(a), mode);
        if (c == 0)
            break;
        h = h * 101 + c;
    }
    return h;
}
