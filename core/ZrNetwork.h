// ZrNetwork: process-wide network start-up, host names and resolution for the URL, HTTP and socket code, and the
// handlers that turn the runtime's last-resort failures into one logged message and an exit.
#pragma once

#include "platform/ZrTypes.h"

// One IPv4 address in host byte order.
struct ZrIPv4Address
{
    u32 m_uAddress;
};

// Starts the socket library and marks it started.
void ZrNetworkStartup();
// Stops the socket library when it was started; frees the no-address object.
void ZrNetworkShutdown();
bool ZrNetworkIsStarted();

// The first IPv4 address of the host for TCP; false when the resolver fails or has no IPv4 answer.
bool ZrResolveHostIPv4(const char* host, ZrIPv4Address* address);
// Letters, digits, "-" and "."; no empty label, none beginning or ending with "-".
bool ZrIsValidHostName(const char* text);
// The process-wide address 0, created on first use; null only when the allocator has nothing.
const ZrIPv4Address* ZrGetNoAddress();
const char* ZrGetHttpUserAgent();

// Makes ZrOnRuntimeFailure the handler of termination and pure virtual calls.
void ZrInstallFailureHandlers();
// Logs the fatal-assert text at level 3 (or prints it when there is no logger) and exits with code -1.
[[noreturn]] void ZrOnRuntimeFailure();
