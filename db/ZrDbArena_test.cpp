// ZrDbArena tests: freed arena ranges are poisoned for the address sanitizer, whichever compiler built the tree, and
// freed neighbours are merged to serve a larger request.
#include "db/ZrDbArena.h"

#include "core/ZrSanitizer.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ZrDbArena, TwoFreedNeighboursServeOneLargerRequest)
{
    ASSERT_TRUE(ZrDbArena::Init());
    // An odd size, so that no block left over by another test fits twice of it as well.
    const u32 size = (3u << 20) + 80;
    const u32 rounded = (size + ZrDbArena::GRANULE - 1) & ~(ZrDbArena::GRANULE - 1);
    // Four blocks one after the other: the outer two keep the inner two apart from any other free range.
    std::vector<u32> blocks;
    u32 first = 0;
    for (u32 i = 0; i < 32 && !first; ++i) {
        blocks.push_back(ZrDbArena::Alloc(size));
        ASSERT_NE(blocks.back(), 0u);
        size_t n = blocks.size();
        if (n >= 4 && blocks[n - 3] == blocks[n - 4] + rounded && blocks[n - 2] == blocks[n - 3] + rounded &&
            blocks[n - 1] == blocks[n - 2] + rounded)
            first = blocks[n - 3];
    }
    ASSERT_NE(first, 0u);
    ZrDbArena::Free(first, size);
    ZrDbArena::Free(first + rounded, size);
    u64 retained = ZrDbArena::GetRetainedBytes();
    u32 both = ZrDbArena::Alloc(2 * rounded);
    EXPECT_EQ(both, first);
    // Served from the kept pages of the two.
    EXPECT_EQ(ZrDbArena::GetRetainedBytes(), retained - 2 * u64(rounded));
    ZrDbArena::Ptr(both)[2 * rounded - 1] = 1;
    ZrDbArena::Free(both, 2 * rounded);
    for (u32 block : blocks) {
        if (block != first && block != first + rounded)
            ZrDbArena::Free(block, size);
    }
    EXPECT_LE(ZrDbArena::GetRetainedBytes(), ZrDbArena::RETAIN_LIMIT);
}

#if ZR_ASAN
TEST(ZrDbArena, SanitizerSeesAFreedBlock)
{
    ASSERT_TRUE(ZrDbArena::Init());
    const u32 sizes[] = {48, 100000};
    for (u32 size : sizes) {
        EXPECT_DEATH(
            {
                u32 address = ZrDbArena::Alloc(size);
                ZrDbArena::Free(address, size);
                (void)static_cast<volatile u8*>(ZrDbArena::Ptr(address))[20];
            },
            "use-after-poison")
            << size << " bytes";
    }
}
#endif
