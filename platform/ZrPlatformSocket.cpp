// ZrPlatformSocket: getaddrinfo for IPv4 TCP and the SIGPIPE setting of the socket start-up.
#include "platform/ZrPlatformSocket.h"

#include <arpa/inet.h>
#include <csignal>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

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
