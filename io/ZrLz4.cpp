// ZrLz4: the program's only door to the LZ4 library: raw block compression for the packer and the safe decoder.
#include "io/ZrLz4.h"

#include <lz4.h>

u32 ZrLz4::CompressBound(u32 count)
{
    if (count > u32(LZ4_MAX_INPUT_SIZE))
        return 0;
    return u32(LZ4_compressBound(i32(count)));
}

u32 ZrLz4::Compress(const void* source, u32 count, void* target, u32 capacity)
{
    if (count > u32(LZ4_MAX_INPUT_SIZE) || capacity > 0x7FFFFFFFu)
        return 0;
    int packed = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(target), i32(count),
                                      i32(capacity));
    return packed > 0 ? u32(packed) : 0;
}

i32 ZrLz4::Decompress(const void* source, u32 count, void* target, u32 capacity)
{
    if (count > 0x7FFFFFFFu || capacity > 0x7FFFFFFFu)
        return -1;
    int unpacked = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(target), i32(count),
                                       i32(capacity));
    return unpacked < 0 ? -1 : unpacked;
}
