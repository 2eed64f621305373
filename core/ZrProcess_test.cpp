// ZrProcess tests: exit codes, the exiting flag, memory clamping and the debugger test.
#include "core/ZrProcess.h"

#include <gtest/gtest.h>

TEST(ZrProcess, ExitEndsWithTheCode)
{
    for (i32 code : {0, 1, 7}) {
        EXPECT_EXIT(ZrProcess::Exit(code), testing::ExitedWithCode(code), "");
    }
    // -1 arrives as 255.
    EXPECT_EXIT(ZrProcess::Exit(-1), testing::ExitedWithCode(255), "");
}

TEST(ZrProcess, ClampMemorySize)
{
    struct Row
    {
        u64 pages;
        u64 pageSize;
        u32 bytes;
    };
    const Row rows[] = {
        {0, 4096, 0},
        {1, 4096, 4096},
        {0xFFFFF, 4096, 0xFFFFF000u},
        {0x100000, 4096, 0xFFFFFFFFu},
        {0x1000000000000ull, 4096, 0xFFFFFFFFu}, // the product itself would overflow 64 bits
        {5, 0, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrProcess::ClampMemorySize(row.pages, row.pageSize), row.bytes) << row.pages << " x " << row.pageSize;
}

TEST(ZrProcess, PhysicalMemoryFigures)
{
    EXPECT_GT(ZrProcess::GetAvailablePhysicalMemory(), 0u);
    ZrProcess::UpdateTotalPhysicalMemory();
    EXPECT_GT(ZrProcess::GetTotalPhysicalMemory(), 0u);
}

TEST(ZrProcess, NoDebuggerUnderTest)
{
    // Tests run without a tracer; under a debugger this is expected to fail.
    EXPECT_FALSE(ZrProcess::IsDebuggerPresent());
}
