// ZrBytes: loads and stores of words at any alignment: native order for headers kept inside raw memory blocks,
// little-endian for file formats.
#pragma once

#include "platform/ZrTypes.h"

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

inline u32 ZrLoadLe32(const u8* p)
{
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

inline u64 ZrLoadLe64(const u8* p)
{
    return u64(ZrLoadLe32(p)) | u64(ZrLoadLe32(p + 4)) << 32;
}

inline void ZrStoreLe32(u8* p, u32 v)
{
    for (u32 i = 0; i < 4; ++i)
        p[i] = u8(v >> (8 * i));
}

inline void ZrStoreLe64(u8* p, u64 v)
{
    ZrStoreLe32(p, u32(v));
    ZrStoreLe32(p + 4, u32(v >> 32));
}
