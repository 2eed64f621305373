// ZrPlatformSocket: the socket library's start-up and the host resolver, over BSD sockets.
#pragma once

#include "platform/ZrTypes.h"

// Nothing to load on POSIX; a peer that closes must not kill the process through SIGPIPE, so that is ignored.
bool ZrPlatformSocketStartup();
void ZrPlatformSocketShutdown();
// The first IPv4 address of the host for TCP streams, in host byte order; false when there is none.
bool ZrPlatformResolveHostIPv4(const char* host, u32* address);

// One OS socket; ZR_INVALID_SOCKET when there is none.
using ZrSocketHandle = i32;
constexpr ZrSocketHandle ZR_INVALID_SOCKET = -1;

// A blocking IPv4 TCP socket.
ZrSocketHandle ZrPlatformSocketCreateTcp();
// Address in host byte order.
bool ZrPlatformSocketConnect(ZrSocketHandle socket, u32 address, u16 port);
// Milliseconds; 0xFFFFFFFF waits for ever, 0 waits as little as the system allows.
bool ZrPlatformSocketSetReceiveTimeout(ZrSocketHandle socket, u32 milliseconds);
bool ZrPlatformSocketSetSendTimeout(ZrSocketHandle socket, u32 milliseconds);
bool ZrPlatformSocketSetBlocking(ZrSocketHandle socket);
// Bytes sent (a peer that is gone gives -1, never a signal); -1 on failure or time-out.
i64 ZrPlatformSocketSend(ZrSocketHandle socket, const void* data, u32 count);
// Bytes received, 0 when the peer closed, -1 on failure or time-out.
i64 ZrPlatformSocketReceive(ZrSocketHandle socket, void* buffer, u32 count);
// Both directions.
void ZrPlatformSocketShutdownBoth(ZrSocketHandle socket);
void ZrPlatformSocketClose(ZrSocketHandle socket);

// A listener on 127.0.0.1 at a port the system picks (written to port); for local servers and tests.
ZrSocketHandle ZrPlatformSocketListenLoopback(u16* port);
// The next connection, or ZR_INVALID_SOCKET when none comes within the time-out (milliseconds).
ZrSocketHandle ZrPlatformSocketAccept(ZrSocketHandle listener, u32 milliseconds);
