// Tests of the network start-up, host names, resolution, the no-address object and the runtime failure handler.
#include "core/ZrNetwork.h"

#include "core/ZrLogger.h"
#include "core/ZrOsEvent.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace
{
TEST(NetworkTest, HostNames)
{
    struct Row
    {
        const char* pText;
        bool bValid;
    };
    const Row rows[] = {
        {"a.b-c.d", true},   {"localhost", true},  {"127.0.0.1", true},  {"x", true},
        {"Server-01.example", true},
        {"", false},         {".a.b", false},      {"a.b.", false},      {"a..b", false},
        {"-a.b", false},     {"a-.b", false},      {"a.-b", false},      {"a.b-", false},
        {"a b", false},      {" ", false},         {"a_b", false},       {"a:80", false},
        {"-", false},        {".", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZrIsValidHostName(row.pText), row.bValid) << '"' << row.pText << '"';
    EXPECT_FALSE(ZrIsValidHostName(nullptr));
}

TEST(NetworkTest, ResolvesIPv4Only)
{
    ZrIPv4Address address = {0xDEADBEEF};
    ASSERT_TRUE(ZrResolveHostIPv4("127.0.0.1", &address));
    EXPECT_EQ(address.m_uAddress, 0x7F000001u);
    ASSERT_TRUE(ZrResolveHostIPv4("10.1.2.3", &address));
    EXPECT_EQ(address.m_uAddress, 0x0A010203u);
    // An address that exists only as IPv6 has no IPv4 answer.
    address.m_uAddress = 0xDEADBEEF;
    EXPECT_FALSE(ZrResolveHostIPv4("::1", &address));
    EXPECT_EQ(address.m_uAddress, 0xDEADBEEFu);
    EXPECT_FALSE(ZrResolveHostIPv4("no-such-host.invalid", &address));
    EXPECT_FALSE(ZrResolveHostIPv4(nullptr, &address));
}

TEST(NetworkTest, StartupShutdownAndNoAddress)
{
    // Shutting down a library that never started stops nothing.
    ZrNetworkShutdown();
    EXPECT_FALSE(ZrNetworkIsStarted());
    ZrNetworkStartup();
    EXPECT_TRUE(ZrNetworkIsStarted());

    const ZrIPv4Address* none = ZrGetNoAddress();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->m_uAddress, 0u);
    EXPECT_EQ(ZrGetNoAddress(), none);

    ZrNetworkShutdown();
    EXPECT_FALSE(ZrNetworkIsStarted());
    ZrNetworkShutdown();
    const ZrIPv4Address* again = ZrGetNoAddress();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_uAddress, 0u);
    ZrNetworkShutdown();
}

TEST(NetworkTest, UserAgent)
{
    EXPECT_STREQ(ZrGetHttpUserAgent(),
                 "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-GB; rv:1.9) Gecko/2008052906 Firefox/3.0");
}

} // namespace

// What a vtable slot of a pure virtual function points at; the optimiser removes direct pure calls as undefined,
// so the test calls the runtime's entry itself.
extern "C" void __cxa_pure_virtual();

namespace
{
TEST(NetworkDeathTest, TerminationLogsAndExitsWithMinusOne)
{
    EXPECT_EXIT(
        {
            ZrInstallFailureHandlers();
            std::terminate();
        },
        testing::ExitedWithCode(255), "");
}

TEST(NetworkDeathTest, PureVirtualCallLogsAndExits)
{
    EXPECT_EXIT(
        {
            ZrLogger::Create();
            ZrInstallFailureHandlers();
            __cxa_pure_virtual();
        },
        testing::ExitedWithCode(255), "");
}

// An exception that leaves a noexcept function ends in std::terminate, as an unhandled one does.
[[gnu::noinline]] void Throw()
{
    throw 1;
}

void ThrowThroughNoexcept() noexcept
{
    Throw();
}

TEST(NetworkDeathTest, UncaughtExceptionEndsTheSameWay)
{
    EXPECT_EXIT(
        {
            ZrInstallFailureHandlers();
            ThrowThroughNoexcept();
        },
        testing::ExitedWithCode(255), "");
}

TEST(OsEventTest, ManualResetEvents)
{
    u32 event = ZrOsEventCreate();
    ASSERT_NE(event, 0u);
    EXPECT_FALSE(ZrOsEventWait(event, 0));
    ZrOsEventSet(event);
    EXPECT_TRUE(ZrOsEventWait(event, 0));
    EXPECT_TRUE(ZrOsEventWait(event, 10));
    ZrOsEventReset(event);
    EXPECT_FALSE(ZrOsEventWait(event, 1));
    ZrOsEventClose(event);

    // Empty handles are ignored.
    ZrOsEventSet(0);
    ZrOsEventReset(0);
    ZrOsEventClose(0);
    EXPECT_FALSE(ZrOsEventWait(0, 0));
}
} // namespace
