// ZrSocketStream: a blocking IPv4 TCP client connection as a sequential stream; the HTTP stream talks through one.
// ZrNetworkServer is the reflected server class, which holds nothing of its own.
#pragma once

#include "io/ZrStream.h"
#include "platform/ZrPlatformSocket.h"

class ZrSocketStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    // Bits while not connected; CONNECTED and CLOSED are whole values.
    enum EState : u32
    {
        STATE_ADDRESS_SET = 0x01,
        STATE_NAME_TO_RESOLVE = 0x02,
        STATE_RESOLVED = 0x04,
        STATE_CONNECTED = 15,
        STATE_CLOSED = 16,
    };

    enum EError : u32
    {
        ERR_NOT_INITIALIZED = 0x04000000,
        ERR_UNRESOLVED_HOST = 0x04000001,
        ERR_HOST_NOT_REACHABLE = 0x04000002,
        ERR_CONNECTION_LOST = 0x04000003,
    };

    static constexpr u32 DEFAULT_TIMEOUT = 5000;

    ZrSocketStream();
    ~ZrSocketStream() override;

    // A name to resolve at Connect.
    void SetHost(const ZrStringBase8& name);
    void SetPort(u16 port) { m_uPort = port; }
    // False without a host (no error) or when resolving or connecting fails (with the error).
    bool Connect();
    // Only a connected stream closes; the answer says whether it did.
    bool Close();
    bool SetReceiveTimeout(u32 milliseconds);
    bool SetSendTimeout(u32 milliseconds);

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void* buffer, u64 count) override;
    u64 GetSize() override { return NotSupported(); }
    u64 GetPosition() override { return NotSupported(); }
    bool Seek(i64, u32) override { return SeekNotSupported(); }
    bool IsAtEnd() override { return m_uState == STATE_CLOSED; }
    bool IsSequential() override { return true; }
    const char16_t* GetErrorMessage() override;

    bool IsConnected() const { return m_uState == STATE_CONNECTED; }
    u32 GetState() const { return m_uState; }
    const ZrString8& GetHost() const { return m_strHost; }
    u16 GetPort() const { return m_uPort; }
    u32 GetAddress() const { return m_uAddress; }
    u32 GetReceiveTimeout() const { return m_uReceiveTimeout; }
    u32 GetSendTimeout() const { return m_uSendTimeout; }

    // The texts of the socket codes, or null for other codes.
    static const char16_t* GetSocketErrorMessage(u32 code);

private:
    // Shuts both directions down and closes the OS socket; the stream is closed afterwards.
    void Drop();

    u32 m_uState;
    ZrString8 m_strHost;
    u32 m_uAddress;
    u16 m_uPort;
    u32 m_uReceiveTimeout;
    u32 m_uSendTimeout;
    ZrSocketHandle m_iSocket;
};

// Reflected for scripts; it has no state or operations of its own.
class ZrNetworkServer : public ZrRttiVirtualObject
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();
};
