// ZrBytes: native-order loads and stores of words at any alignment, for headers kept inside raw memory blocks.
#pragma once

#include "core/ZrTypes.h"

#include <cstring>

inline u32 ZrLoadU32(const u8* p)
{
    u32 v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void ZrStoreU32(u8* p, u32 v)
{
    std::memcpy(p, &v, 4);
}
