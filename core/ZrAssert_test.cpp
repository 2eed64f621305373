// ZrAssert tests: a broken precondition ends a test build's process with the failed condition named.
#include "core/ZrArray.h"
#include "core/ZrAssert.h"
#include "core/ZrString.h"

#include <gtest/gtest.h>

TEST(ZrAssertTest, BrokenPreconditionsEndTheProcessNamingTheCondition)
{
    ZrArray<u32> array;
    ASSERT_TRUE(array.PushBack(7));
    EXPECT_EQ(array[0], 7u);
    EXPECT_EXIT(static_cast<void>(array[1]), testing::ExitedWithCode(1), "Assertion failed: index < m_uCount");

    ZrConstString16 text(u"ab");
    EXPECT_EQ(text[1], u'b');
    EXPECT_EXIT(static_cast<void>(text[2]), testing::ExitedWithCode(1), "Assertion failed: index < m_uLength");
}
