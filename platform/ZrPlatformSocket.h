// ZrPlatformSocket: the socket library's start-up and the host resolver, over BSD sockets.
#pragma once

#include "core/ZrTypes.h"

// Nothing to load on POSIX; a peer that closes must not kill the process through SIGPIPE, so that is ignored.
bool ZrPlatformSocketStartup();
void ZrPlatformSocketShutdown();
// The first IPv4 address of the host for TCP streams, in host byte order; false when there is none.
bool ZrPlatformResolveHostIPv4(const char* host, u32* address);
