// ZrEngineMemoryAdapter_test: engine requests served by the program's allocator through the front end.
#include "engine/main/ZrEngineMemoryAdapter.h"

#include "core/ZrAllocator.h"
#include "engine/main/EnSystem.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ZrEngineMemoryAdapter, ServesTheFrontEndFromTheProgramsAllocator)
{
    ZrAllocator::Start();
    ZrEngineMemoryAdapter adapter;
    EnMemAllocator* previous = EnMemGetInstalledAllocator();
    EnMemInstallAllocator(&adapter);

    void* object = EnMemNew(48);
    EXPECT_GE(ZrAllocator::GetPoolOf(object), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % 8, 0u);
    EnMemDelete(object, 48);

    char* raw = static_cast<char*>(EnMemMalloc(10));
    std::memcpy(raw, "0123456789", 10);
    raw = static_cast<char*>(EnMemRealloc(raw, 4000));
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::memcmp(raw, "0123456789", 10), 0);
    EXPECT_EQ(EnMemRealloc(raw, 0), nullptr);

    void* aligned = EnMemAlignedMalloc(100, 64);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    EnMemAlignedFree(aligned);
    // A request beyond what the program's allocator takes is refused, not truncated.
    EXPECT_EQ(EnMemMalloc(size_t(1) << 33), nullptr);
    EnMemInstallAllocator(previous);
}
