// ZrDbIndex tests: index objects come from the program's allocator with the alignment a derived index asks for.
#include "db/ZrDbIndex.h"

#include "tests/ZrOwnNewTest.h"

#include <gtest/gtest.h>

TEST(ZrDbIndex, OwnNewHonoursTheAlignmentOfDerivedTypes)
{
    ZrExpectOwnNewAligned<ZrDbIndex>();
}
