// IoCohordinator tests: the object keeps the alignment its lock-free stacks need wherever the heap places it.
#include "io/IoCohordinator.h"

#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "tests/ZrOwnNewTest.h"
#include "tests/ZrTestServiceScope.h"

#include <gtest/gtest.h>

// An 8-aligned heap block before it used to leave the object, and its 16-byte stack heads, off a 16-byte boundary.
TEST(IoCohordinator, ConstructsAfterAMisalignedHeapBlock)
{
    ZrLogger::Create();
    ZrTestThreadSystemScope threads;
    ASSERT_TRUE(threads.Start());
    for (u32 step = 0; step < 8; ++step) {
        void* spacer = ZrAllocator::Alloc(520 + 8 * step, 8);
        IoCohordinator* cohordinator = new IoCohordinator();
        EXPECT_TRUE(ZrIsAlignedTo(cohordinator, alignof(IoCohordinator))) << "after a spacer of step " << step;
        cohordinator->AddRef();
        cohordinator->Release();
        ZrAllocator::Free(spacer);
    }
    threads.Stop();
}
