// ZrDbStlAllocator: lets the engine's standard containers allocate through the program's allocator.
#pragma once

#include "core/ZrAllocator.h"

#include <cstddef>
#include <map>
#include <set>
#include <vector>

template <class T>
struct ZrDbStlAllocator
{
    using value_type = T;

    ZrDbStlAllocator() noexcept = default;
    template <class U>
    ZrDbStlAllocator(const ZrDbStlAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        // A container cannot report a failure: the database would be left half-changed.
        return static_cast<T*>(ZrAllocator::AllocNoFail(n * sizeof(T), alignof(T) < 4 ? 4 : alignof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { ZrAllocator::Free(p); }

    template <class U>
    bool operator==(const ZrDbStlAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using ZrDbVector = std::vector<T, ZrDbStlAllocator<T>>;
template <class K, class V>
using ZrDbMap = std::map<K, V, std::less<K>, ZrDbStlAllocator<std::pair<const K, V>>>;
template <class K>
using ZrDbSet = std::set<K, std::less<K>, ZrDbStlAllocator<K>>;
