// ZrLoopbackServer: a one-connection server thread on 127.0.0.1 for the socket and HTTP tests; it never reaches
// beyond this machine, and every wait in it is bounded.
#pragma once

#include "platform/ZrPlatformSocket.h"

#include <functional>
#include <string>
#include <thread>

class ZrLoopbackServer
{
public:
    // Runs handler on the first connection accepted within five seconds, then closes it.
    explicit ZrLoopbackServer(std::function<void(ZrSocketHandle)> handler)
    {
        m_iListener = ZrPlatformSocketListenLoopback(&m_uPort);
        m_kThread = std::thread([this, handler] {
            ZrSocketHandle peer = ZrPlatformSocketAccept(m_iListener, 5000);
            if (peer == ZR_INVALID_SOCKET)
                return;
            ZrPlatformSocketSetReceiveTimeout(peer, 5000);
            ZrPlatformSocketSetSendTimeout(peer, 5000);
            handler(peer);
            ZrPlatformSocketShutdownBoth(peer);
            ZrPlatformSocketClose(peer);
        });
    }
    ~ZrLoopbackServer()
    {
        m_kThread.join();
        ZrPlatformSocketClose(m_iListener);
    }

    u16 GetPort() const { return m_uPort; }
    bool IsListening() const { return m_iListener != ZR_INVALID_SOCKET; }

    static void SendAll(ZrSocketHandle peer, const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            i64 sent = ZrPlatformSocketSend(peer, bytes.data() + done, static_cast<u32>(bytes.size() - done));
            if (sent <= 0)
                return;
            done += static_cast<size_t>(sent);
        }
    }

    // Reads until the text marker has arrived (or the peer stops); answers everything read.
    static std::string ReceiveUntil(ZrSocketHandle peer, const std::string& marker, size_t extra = 0)
    {
        std::string got;
        char buffer[4096];
        for (;;) {
            size_t at = got.find(marker);
            if (at != std::string::npos && got.size() >= at + marker.size() + extra)
                return got;
            i64 n = ZrPlatformSocketReceive(peer, buffer, sizeof(buffer));
            if (n <= 0)
                return got;
            got.append(buffer, static_cast<size_t>(n));
        }
    }

private:
    ZrSocketHandle m_iListener;
    u16 m_uPort = 0;
    std::thread m_kThread;
};
