// ZrIntroSort: the one bounded introspective sort of the program, for orders that may not be strict weak orderings
// (NaN keys, head-to-head rules): every loop stays inside its range, so a cyclic order still ends in a permutation.
#pragma once

#include "platform/ZrTypes.h"

#include <cstddef>
#include <utility>

namespace ZrIntroSortDetail
{
constexpr u32 INSERTION_LIMIT = 16;

template <class T, class Less>
const T& Median(const T& a, const T& b, const T& c, const Less& less)
{
    if (less(a, b)) {
        if (less(b, c))
            return b;
        return less(a, c) ? c : a;
    }
    if (less(a, c))
        return a;
    return less(b, c) ? c : b;
}

template <class T, class Less>
void SiftDown(T* base, u32 hole, u32 count, T value, const Less& less)
{
    for (;;) {
        u32 child = 2 * hole + 1;
        if (child >= count)
            break;
        if (child + 1 < count && less(base[child], base[child + 1]))
            ++child;
        if (!less(value, base[child]))
            break;
        base[hole] = base[child];
        hole = child;
    }
    base[hole] = value;
}

template <class T, class Less>
void HeapSort(T* first, T* last, const Less& less)
{
    u32 n = static_cast<u32>(last - first);
    for (u32 i = n / 2; i-- > 0;)
        SiftDown(first, i, n, first[i], less);
    for (u32 end = n; end-- > 1;) {
        T moved = first[end];
        first[end] = first[0];
        SiftDown(first, 0, end, moved, less);
    }
}

template <class T, class Less>
void Loop(T* first, T* last, u32 depth, const Less& less)
{
    while (last - first > static_cast<ptrdiff_t>(INSERTION_LIMIT)) {
        if (depth == 0) {
            HeapSort(first, last, less);
            return;
        }
        --depth;
        ptrdiff_t n = last - first;
        T pivot = Median(first[0], first[n / 2], last[-1], less);
        T* lo = first;
        T* hi = last;
        for (;;) {
            while (lo < last && less(*lo, pivot))
                ++lo;
            --hi;
            while (hi > first && less(pivot, *hi))
                --hi;
            if (!(lo < hi))
                break;
            std::swap(*lo, *hi);
            ++lo;
        }
        // A range that does not shrink still spends depth, so a cyclic order ends in the heap sort.
        Loop(lo, last, depth, less);
        last = lo;
    }
}

template <class T, class Less>
void Insertion(T* first, T* last, const Less& less)
{
    for (T* i = first + 1; i < last; ++i) {
        T value = *i;
        T* j = i;
        while (j > first && less(value, j[-1])) {
            *j = j[-1];
            --j;
        }
        *j = value;
    }
}
} // namespace ZrIntroSortDetail

// Sorts count values so that less(later, earlier) is false wherever the order allows it; any order finishes.
template <class T, class Less>
void ZrIntroSort(T* first, u32 count, const Less& less)
{
    if (count < 2)
        return;
    u32 log2 = 0;
    while ((count >> (log2 + 1)) != 0)
        ++log2;
    ZrIntroSortDetail::Loop(first, first + count, 2 * log2, less);
    ZrIntroSortDetail::Insertion(first, first + count, less);
}
