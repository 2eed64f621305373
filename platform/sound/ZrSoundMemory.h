// ZrSoundMemory: every allocation of the sound event system goes through the hooks that Memory_Initialize installs
// (the C runtime's until then); the containers here take the hook allocator.
#pragma once

#include "platform/sound/ZrSoundTypes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ZrSound
{
// Installs the hooks (null keeps the current ones for that hook); a pool is not supported. Answers 0.
i32 Memory_Initialize(void* pool, i32 length, MemoryAlloc alloc, MemoryRealloc realloc, MemoryFree free,
                      u32 typeFlags);
// Never null: running out of memory ends the process (the program's hooks already do).
void* Allocate(size_t size);
void Free(void* pointer);

template <typename T>
struct HookAllocator
{
    using value_type = T;
    HookAllocator() = default;
    template <typename U>
    HookAllocator(const HookAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        return static_cast<T*>(Allocate(count * sizeof(T)));
    }
    void deallocate(T* pointer, size_t) { Free(pointer); }
    template <typename U>
    bool operator==(const HookAllocator<U>&) const
    {
        return true;
    }
    template <typename U>
    bool operator!=(const HookAllocator<U>&) const
    {
        return false;
    }
};

template <typename T>
using Vector_ = std::vector<T, HookAllocator<T>>;
using String = std::basic_string<char, std::char_traits<char>, HookAllocator<char>>;

// Base of the system's objects: new and delete go through the hooks.
struct Allocated
{
    static void* operator new(size_t size)
    {
        return Allocate(size);
    }
    static void operator delete(void* pointer) { Free(pointer); }
};
} // namespace ZrSound
