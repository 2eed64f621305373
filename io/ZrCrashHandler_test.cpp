// Tests of ZrCrashHandler::IsApplicationArgument: the handler's switches are hidden only once it is installed.
#include "io/ZrCrashHandler.h"

#include <gtest/gtest.h>

namespace
{
TEST(CrashHandlerTest, SwitchesAreHiddenOnlyWhenInstalled)
{
    struct Row
    {
        const char16_t* pArgument;
        bool bApplication; // answer while installed
    };
    const Row rows[] = {
        {u"/QUIET", false},      {u"/NODELETE", false},   {u"/FULLDUMP", false}, {u"/CRASHREPORT", false},
        {u"/quiet", true},       {u"/CrashReport", true}, {u"/QUIET ", true},    {u"QUIET", true},
        {u"-windowed", true},    {u"", true},             {u"/FULLDUMPX", true}, {u"/NODELET", true},
    };
    ASSERT_EQ(ZrCrashHandler::s_pInstance, nullptr);
    for (const Row& row : rows)
        EXPECT_TRUE(ZrCrashHandler::IsApplicationArgument(row.pArgument));

    static ZrCrashHandler s_kHandler;
    ZrCrashHandler::s_pInstance = &s_kHandler;
    for (const Row& row : rows)
        EXPECT_EQ(ZrCrashHandler::IsApplicationArgument(row.pArgument), row.bApplication);
    EXPECT_TRUE(ZrCrashHandler::IsApplicationArgument(nullptr));
    ZrCrashHandler::s_pInstance = nullptr;
}
} // namespace
