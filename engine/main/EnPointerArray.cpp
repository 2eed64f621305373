// EnPointerArray: the block is aligned for pointers; its count sits in an 8-byte prefix so the references stay
// aligned with 64-bit pointers.
#include "engine/main/EnPointerArray.h"

#include "core/ZrLogger.h"
#include "engine/main/EnObjectArena.h"

#include <cstring>
#include <limits>

namespace
{
constexpr size_t PREFIX = sizeof(u64);
} // namespace

EnRefObject** EnPointerArrayNew(size_t count)
{
    // A count whose size does not fit is refused before the allocator sees it.
    if (count > (std::numeric_limits<size_t>::max() - PREFIX) / sizeof(EnRefObject*)) {
        ZR_LOG_ERROR("EnPointerArrayNew: %zu pointers do not fit in memory\n", count);
        return nullptr;
    }
    size_t bytes = PREFIX + count * sizeof(EnRefObject*);
    // The arrays a large load makes lie in its arena (see EnObjectArena), beside its objects.
    u8* block = static_cast<u8*>(EnObjectArena::TakeForThread(bytes));
    if (!block)
        block = static_cast<u8*>(EnMemAlignedMalloc(bytes, alignof(u64)));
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
    u8* base = reinterpret_cast<u8*>(block) - PREFIX;
    if (!EnObjectArena::Give(base, PREFIX + EnPointerArrayCount(block) * sizeof(EnRefObject*)))
        EnMemAlignedFree(base);
}
