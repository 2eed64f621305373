// EnPointerArray: the block is aligned for pointers; its count sits in an 8-byte prefix so the references stay
// aligned with 64-bit pointers.
#include "engine/main/EnPointerArray.h"

#include <cstring>
#include <limits>

namespace
{
constexpr size_t PREFIX = sizeof(u64);
} // namespace

EnRefObject** EnPointerArrayNew(size_t count)
{
    size_t bytes = std::numeric_limits<size_t>::max();
    if (count <= (bytes - PREFIX) / sizeof(EnRefObject*))
        bytes = PREFIX + count * sizeof(EnRefObject*);
    u8* block = static_cast<u8*>(EnMemAlignedMalloc(bytes, alignof(u64)));
    if (!block)
        return nullptr;
    u64 stored = count;
    std::memcpy(block, &stored, sizeof(stored));
    EnRefObject** elements = reinterpret_cast<EnRefObject**>(block + PREFIX);
    for (size_t i = 0; i < count; ++i)
        elements[i] = nullptr;
    return elements;
}

size_t EnPointerArrayCount(EnRefObject* const* block)
{
    u64 stored;
    std::memcpy(&stored, reinterpret_cast<const u8*>(block) - PREFIX, sizeof(stored));
    return static_cast<size_t>(stored);
}

void EnPointerArrayDelete(EnRefObject** block)
{
    if (!block)
        return;
    for (size_t i = EnPointerArrayCount(block); i-- > 0;) {
        EnRefObject* object = block[i];
        block[i] = nullptr;
        EnDropRef(object);
    }
    EnMemAlignedFree(reinterpret_cast<u8*>(block) - PREFIX);
}
