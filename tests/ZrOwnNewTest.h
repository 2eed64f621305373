// ZrOwnNewTest: checks a class's own operator new against the alignments a derived class may ask of it.
#pragma once

#include "core/ZrAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

inline bool ZrIsAlignedTo(const void* p, size_t alignment)
{
    return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
}

// Every request follows an 8-aligned heap block that may leave the next block off a 16-byte boundary, and two
// requests of one size land on neighbouring pool elements: the plain form must still give new's default
// alignment, the align_val_t form (what over-aligned derived types call) the alignment asked for.
template <class T>
void ZrExpectOwnNewAligned()
{
    static const size_t sizes[] = {24, 40, 72, 520, 600, 1000, 5000};
    static const size_t alignments[] = {32, 64, 256, 4096};
    for (size_t size : sizes) {
        for (u32 step = 0; step < 4; ++step) {
            void* spacer = ZrAllocator::Alloc(520 + 8 * step, 8);
            void* a = T::operator new(size);
            void* b = T::operator new(size);
            ASSERT_NE(a, nullptr);
            ASSERT_NE(b, nullptr);
            EXPECT_TRUE(ZrIsAlignedTo(a, __STDCPP_DEFAULT_NEW_ALIGNMENT__)) << size << " bytes after a spacer of step " << step;
            EXPECT_TRUE(ZrIsAlignedTo(b, __STDCPP_DEFAULT_NEW_ALIGNMENT__)) << size << " bytes after a spacer of step " << step;
            T::operator delete(b);
            T::operator delete(a);
            ZrAllocator::Free(spacer);
        }
        for (size_t alignment : alignments) {
            void* spacer = ZrAllocator::Alloc(520, 8);
            void* p = T::operator new(size, std::align_val_t(alignment));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(ZrIsAlignedTo(p, alignment)) << size << " bytes aligned to " << alignment;
            T::operator delete(p, std::align_val_t(alignment));
            ZrAllocator::Free(spacer);
        }
    }
}
