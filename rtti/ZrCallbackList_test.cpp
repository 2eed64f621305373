// ZrCallbackList tests: handlers come from the program's allocator with the alignment their class asks for.
#include "rtti/ZrCallbackList.h"

#include "tests/ZrOwnNewTest.h"

#include <gtest/gtest.h>

namespace
{
class alignas(64) WideHandler : public ZrAbstractHandler
{
public:
    bool Handle(uintptr_t a, uintptr_t b) override { return a + b == m_uSum; }
    u32 m_uSum = 3;
    u8 m_aBytes[600] = {};
};
} // namespace

TEST(ZrAbstractHandler, OwnNewHonoursTheAlignmentOfDerivedTypes)
{
    ZrExpectOwnNewAligned<ZrAbstractHandler>();
    for (u32 step = 0; step < 8; ++step) {
        void* spacer = ZrAllocator::Alloc(520 + 8 * step, 8);
        ZrAbstractHandler* handler = new WideHandler();
        EXPECT_TRUE(ZrIsAlignedTo(handler, 64)) << "after a spacer of step " << step;
        EXPECT_TRUE(handler->Handle(1, 2));
        delete handler;
        ZrAllocator::Free(spacer);
    }
}
