// ZrDbArena tests: freed arena ranges are poisoned for the address sanitizer, whichever compiler built the tree.
#include "db/ZrDbArena.h"

#include "core/ZrSanitizer.h"

#include <gtest/gtest.h>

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
