// ZrDbArena tests: freed arena ranges are poisoned for the address sanitizer, whichever compiler built the tree, and
// freed neighbours are merged to serve a larger request.
#include "db/ZrDbArena.h"

#include "platform/ZrSanitizer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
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

TEST(ZrDbObjectSlots, HandlesFindTheirObjectsWhileAnotherThreadAddsMore)
{
    static int objects[3];
    const u32 a = ZrDbObjectSlots::Add(&objects[0]);
    const u32 b = ZrDbObjectSlots::Add(&objects[1]);
    ASSERT_NE(a, 0u);
    ASSERT_NE(a, b);
    EXPECT_EQ(ZrDbObjectSlots::Add(nullptr), 0u);
    EXPECT_EQ(ZrDbObjectSlots::Get(0), nullptr);
    EXPECT_EQ(ZrDbObjectSlots::Get(0xFFFFFFF0u), nullptr);
    EXPECT_EQ(ZrDbObjectSlots::Get(a), &objects[0]);
    // A removed handle answers nothing until it is given again; removing it twice frees it once.
    ZrDbObjectSlots::Remove(a);
    ZrDbObjectSlots::Remove(a);
    EXPECT_EQ(ZrDbObjectSlots::Get(a), nullptr);
    const u32 again = ZrDbObjectSlots::Add(&objects[2]);
    EXPECT_EQ(again, a);
    EXPECT_NE(ZrDbObjectSlots::Add(&objects[2]), again);
    EXPECT_EQ(ZrDbObjectSlots::Intern(&objects[1]), ZrDbObjectSlots::Intern(&objects[1]));

    // Lookups need no lock: a reader sees every handle published to it while more chunks are made.
    constexpr u32 COUNT = 20000;
    static int many[COUNT];
    std::vector<std::atomic<u32>> handles(COUNT);
    std::atomic<u32> published{0};
    std::thread reader([&] {
        u32 checked = 0;
        while (checked < COUNT) {
            const u32 ready = published.load(std::memory_order_acquire);
            for (; checked < ready; ++checked)
                ASSERT_EQ(ZrDbObjectSlots::Get(handles[checked].load(std::memory_order_relaxed)), &many[checked]);
        }
    });
    for (u32 i = 0; i < COUNT; ++i) {
        handles[i].store(ZrDbObjectSlots::Add(&many[i]), std::memory_order_relaxed);
        published.store(i + 1, std::memory_order_release);
    }
    reader.join();
    for (u32 i = 0; i < COUNT; ++i)
        ZrDbObjectSlots::Remove(handles[i]);
    EXPECT_EQ(ZrDbObjectSlots::Get(handles[COUNT - 1]), nullptr);
}
