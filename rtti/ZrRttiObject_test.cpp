// ZrRttiObject tests: objects of the virtual family come from the program's allocator with their class's alignment.
#include "rtti/ZrRttiObject.h"

#include "tests/ZrOwnNewTest.h"

#include <gtest/gtest.h>

namespace
{
class alignas(64) WideObject : public ZrRttiVirtualObject
{
public:
    ZrRttiVirtualClass* GetRtti() const override { return nullptr; }
    u32 m_uMark = 7;
    u8 m_aBytes[600] = {};
};
} // namespace

TEST(ZrRttiVirtualObject, OwnNewHonoursTheAlignmentOfDerivedTypes)
{
    ZrExpectOwnNewAligned<ZrRttiVirtualObject>();
    for (u32 step = 0; step < 8; ++step) {
        void* spacer = ZrAllocator::Alloc(520 + 8 * step, 8);
        WideObject* object = new WideObject();
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(ZrIsAlignedTo(object, 64)) << "after a spacer of step " << step;
        EXPECT_EQ(object->m_uMark, 7u);
        delete object;
        ZrAllocator::Free(spacer);
    }
}
