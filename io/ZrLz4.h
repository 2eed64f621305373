// ZrLz4: the program's only door to the LZ4 library: raw block compression for the packer and the safe decoder.
#pragma once

#include "platform/ZrTypes.h"

class ZrLz4
{
public:
    // The largest packed size of count bytes; 0 when count is too large for LZ4.
    static u32 CompressBound(u32 count);
    // One raw LZ4 block (no frame); the packed size, 0 when it does not fit into capacity.
    static u32 Compress(const void* source, u32 count, void* target, u32 capacity);
    // Decodes one raw block into at most capacity bytes; the unpacked size, or -1 for corrupt or oversized data.
    // Never reads outside the source nor writes outside the target.
    static i32 Decompress(const void* source, u32 count, void* target, u32 capacity);
};
