// EnPlainArray: owned arrays of plain values (floats, indices, records of them) for the engine's stream classes:
// allocation, reading with the stream's damaged-file checks, and comparison.
#pragma once

#include "engine/main/EnStream.h"

#include <cstring>

// An owned array of n plain values from the engine allocator; null for 0.
template <class T>
T* EnNewPlainArray(u32 n)
{
    return n ? static_cast<T*>(EnMemMalloc(sizeof(T) * size_t(n))) : nullptr;
}

// n values of C read into a new array (null for 0). A count the data cannot hold fails the load (null); a group,
// when given, must be able to supply the bytes, as the file's group sizes promise.
template <class C>
C* EnReadNewArray(EnStream& kStream, u32 n, const char* pcWhat, EnStreamGroup* pkGroup = nullptr)
{
    if (n == 0 || !kStream.CheckRoom(u64(n) * sizeof(C), pcWhat))
        return nullptr;
    if (pkGroup && !pkGroup->Take(u32(n * sizeof(C)))) {
        kStream.SetDamaged("geometry group cannot supply an array");
        return nullptr;
    }
    C* pc = EnNewPlainArray<C>(n);
    kStream.ReadArray(pc, n);
    return pc;
}

// Both arrays absent, or both present with equal bytes over n entries.
template <class T>
bool EnSameArray(const T* pkA, const T* pkB, u32 n)
{
    if (!pkA || !pkB)
        return pkA == pkB;
    return std::memcmp(pkA, pkB, sizeof(T) * size_t(n)) == 0;
}
