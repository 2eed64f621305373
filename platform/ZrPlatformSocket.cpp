// ZrPlatformSocket: getaddrinfo for IPv4 TCP, the SIGPIPE setting of the socket start-up, and blocking TCP sockets.
#include "platform/ZrPlatformSocket.h"

#include <arpa/inet.h>
#include <csignal>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/time.h>
#include <unistd.h>

bool ZrPlatformSocketStartup()
{
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}

void ZrPlatformSocketShutdown()
{
}

bool ZrPlatformResolveHostIPv4(const char* host, u32* address)
{
    if (!host || !address)
        return false;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* results = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &results) != 0 || !results)
        return false;
    bool found = false;
    for (addrinfo* p = results; p && !found; p = p->ai_next) {
        if (p->ai_family == AF_INET && p->ai_addr) {
            *address = ntohl(reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr);
            found = true;
        }
    }
    freeaddrinfo(results);
    return found;
}

namespace
{
sockaddr_in MakeAddress(u32 address, u16 port)
{
    sockaddr_in result = {};
    result.sin_family = AF_INET;
    result.sin_port = htons(port);
    result.sin_addr.s_addr = htonl(address);
    return result;
}

bool SetTimeout(ZrSocketHandle socket, int option, u32 milliseconds)
{
    timeval value = {};
    if (milliseconds == 0)
        value.tv_usec = 1; // 0 would mean for ever to the system
    else if (milliseconds != 0xFFFFFFFFu) {
        value.tv_sec = milliseconds / 1000;
        value.tv_usec = (milliseconds % 1000) * 1000;
    }
    return setsockopt(socket, SOL_SOCKET, option, &value, sizeof(value)) == 0;
}
} // namespace

ZrSocketHandle ZrPlatformSocketCreateTcp()
{
    int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return handle < 0 ? ZR_INVALID_SOCKET : handle;
}

bool ZrPlatformSocketConnect(ZrSocketHandle socket, u32 address, u16 port)
{
    sockaddr_in target = MakeAddress(address, port);
    int result;
    do
        result = connect(socket, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool ZrPlatformSocketSetReceiveTimeout(ZrSocketHandle socket, u32 milliseconds)
{
    return SetTimeout(socket, SO_RCVTIMEO, milliseconds);
}

bool ZrPlatformSocketSetSendTimeout(ZrSocketHandle socket, u32 milliseconds)
{
    return SetTimeout(socket, SO_SNDTIMEO, milliseconds);
}

bool ZrPlatformSocketSetBlocking(ZrSocketHandle socket)
{
    int flags = fcntl(socket, F_GETFL, 0);
    return flags >= 0 && fcntl(socket, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

i64 ZrPlatformSocketSend(ZrSocketHandle socket, const void* data, u32 count)
{
    ssize_t sent;
    do
        sent = send(socket, data, count, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    return sent;
}

i64 ZrPlatformSocketReceive(ZrSocketHandle socket, void* buffer, u32 count)
{
    ssize_t received;
    do
        received = recv(socket, buffer, count, 0);
    while (received < 0 && errno == EINTR);
    return received;
}

void ZrPlatformSocketShutdownBoth(ZrSocketHandle socket)
{
    shutdown(socket, SHUT_RDWR);
}

void ZrPlatformSocketClose(ZrSocketHandle socket)
{
    if (socket != ZR_INVALID_SOCKET)
        close(socket);
}

ZrSocketHandle ZrPlatformSocketListenLoopback(u16* port)
{
    int handle = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (handle < 0)
        return ZR_INVALID_SOCKET;
    int reuse = 1;
    setsockopt(handle, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in local = MakeAddress(INADDR_LOOPBACK, 0);
    socklen_t length = sizeof(local);
    if (bind(handle, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) != 0 || listen(handle, 8) != 0 ||
        getsockname(handle, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
        close(handle);
        return ZR_INVALID_SOCKET;
    }
    if (port)
        *port = ntohs(local.sin_port);
    return handle;
}

ZrSocketHandle ZrPlatformSocketAccept(ZrSocketHandle listener, u32 milliseconds)
{
    pollfd waiting = {listener, POLLIN, 0};
    int timeout = milliseconds == 0xFFFFFFFFu ? -1 : static_cast<int>(milliseconds > 0x7FFFFFFF ? 0x7FFFFFFF : milliseconds);
    if (poll(&waiting, 1, timeout) != 1)
        return ZR_INVALID_SOCKET;
    int handle = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return handle < 0 ? ZR_INVALID_SOCKET : handle;
}
