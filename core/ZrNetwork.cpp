// ZrNetwork: socket start-up flag, resolver and host-name rules, user agent and the runtime failure handler.
#include "core/ZrNetwork.h"

#include "core/ZrAllocator.h"
#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "core/ZrProcess.h"
#include "core/ZrSettings.h"
#include "platform/ZrPlatformFailure.h"
#include "platform/ZrPlatformSocket.h"

#include <atomic>
#include <new>

namespace
{
std::atomic<bool> s_bStarted{false};
std::atomic<ZrIPv4Address*> s_pNoAddress{nullptr};

ZR_SETTING_ASCII(s_kHttpUserAgent, "ZR_CORE_HTTP_USERAGENT", ZrSettings::CATEGORY_TUNABLE,
                 "Mozilla/5.0 (Windows; U; Windows NT 6.1; en-GB; rv:1.9) Gecko/2008052906 Firefox/3.0");
ZR_SETTING_ASCII(s_kFatalText, "ZR_ASSERT_SYSTEM_FATAL", ZrSettings::CATEGORY_TUNABLE, "Unexpected application error\n");

bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}
} // namespace

void ZrNetworkStartup()
{
    // The POSIX socket library needs no version handshake; a failing start-up is still fatal.
    if (!ZrPlatformSocketStartup())
        ZR_LOG_FATAL("Unable to initialize WinSock");
    s_bStarted.store(true);
}

void ZrNetworkShutdown()
{
    if (s_bStarted.exchange(false))
        ZrPlatformSocketShutdown();
    if (ZrIPv4Address* address = s_pNoAddress.exchange(nullptr))
        ZrAllocator::Free(address);
}

bool ZrNetworkIsStarted()
{
    return s_bStarted.load();
}

bool ZrResolveHostIPv4(const char* host, ZrIPv4Address* address)
{
    if (!host || !address)
        return false;
    u32 value = 0;
    if (!ZrPlatformResolveHostIPv4(host, &value))
        return false;
    address->m_uAddress = value;
    return true;
}

bool ZrIsValidHostName(const char* text)
{
    if (!text || !text[0])
        return false;
    u32 labelLength = 0;
    char previous = '.';
    for (const char* p = text; *p; ++p) {
        char c = *p;
        if (!IsHostCharacter(c))
            return false;
        if (c == '.') {
            if (labelLength == 0 || previous == '-')
                return false;
            labelLength = 0;
        } else {
            if (labelLength == 0 && c == '-')
                return false;
            ++labelLength;
        }
        previous = c;
    }
    return labelLength > 0 && previous != '-';
}

const ZrIPv4Address* ZrGetNoAddress()
{
    ZrIPv4Address* address = s_pNoAddress.load();
    if (address)
        return address;
    void* memory = ZrAllocator::Alloc(sizeof(ZrIPv4Address), alignof(ZrIPv4Address));
    if (!memory)
        return nullptr;
    ZrIPv4Address* created = new (memory) ZrIPv4Address{0};
    if (!s_pNoAddress.compare_exchange_strong(address, created)) {
        ZrAllocator::Free(created);
        return address;
    }
    return created;
}

const char* ZrGetHttpUserAgent()
{
    return s_kHttpUserAgent.CStr();
}

void ZrInstallFailureHandlers()
{
    ZrPlatformSetFailureHandler(ZrOnRuntimeFailure);
}

void ZrOnRuntimeFailure()
{
    const char* text = s_kFatalText.CStr();
    if (ZrLogger::s_pSingleton)
        ZR_LOG_ERROR("%s", text);
    else
        ZrPlatformWriteStdout(text);
    ZrProcess::Exit(-1);
}

namespace
{
// The core start-up installs the failure handlers first and starts the socket library after the XML documents.
struct ZrNetworkSteps
{
    ZrNetworkSteps()
    {
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_FAILURE_HANDLERS, ZrInstallFailureHandlers);
        ZrCoreLibraryModule::SetStartStep(ZrCoreLibraryModule::START_NETWORK, ZrNetworkStartup);
        ZrCoreLibraryModule::SetShutdownStep(ZrCoreLibraryModule::SHUTDOWN_NETWORK, ZrNetworkShutdown);
    }
} s_kNetworkSteps;
} // namespace
