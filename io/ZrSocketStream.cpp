// ZrSocketStream: connecting (resolving the host name first), whole-count transfers that close the stream when the
// peer goes, time-outs, and the socket error texts.
#include "io/ZrSocketStream.h"

#include "core/ZrLogger.h"
#include "core/ZrNetwork.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

namespace
{
constexpr u32 SOCKET_LOCALISED = ZrSettings::CATEGORY_LOCALISED;
ZR_SETTING_UCS2(s_kTextNotInitialized, "ZR_SOCKETSTREAM_ERR_NOT_INITIALIZED", SOCKET_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextUnresolvedHost, "ZR_SOCKETSTREAM_ERR_UNRESOLVED_HOST", SOCKET_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextHostNotReachable, "ZR_SOCKETSTREAM_ERR_HOST_NOT_REACHABLE", SOCKET_LOCALISED, u"");
ZR_SETTING_UCS2(s_kTextConnectionLost, "ZR_SOCKETSTREAM_ERR_CONNECTION_LOST", SOCKET_LOCALISED, u"");

// The OS moves at most this much per call.
constexpr u64 CHUNK = 0x40000000;
} // namespace

ZrSocketStream::ZrSocketStream()
    : m_uState(0), m_uAddress(0), m_uPort(0), m_uReceiveTimeout(DEFAULT_TIMEOUT), m_uSendTimeout(DEFAULT_TIMEOUT),
      m_iSocket(ZR_INVALID_SOCKET)
{
}

ZrSocketStream::~ZrSocketStream()
{
    Close();
}

void ZrSocketStream::SetHost(const ZrStringBase8& name)
{
    m_strHost = name;
    m_uState = (m_uState | STATE_ADDRESS_SET | STATE_NAME_TO_RESOLVE) & ~STATE_RESOLVED;
}

bool ZrSocketStream::Connect()
{
    // Connecting again would leak the open socket.
    if (m_uState == STATE_CONNECTED)
        return true;
    if (!(m_uState & STATE_ADDRESS_SET))
        return false;

    const ZrIPv4Address* none = ZrGetNoAddress();
    u32 noAddress = none ? none->m_uAddress : 0;
    if (m_uState & STATE_RESOLVED) {
        // the stored address
    } else if (m_uState & STATE_NAME_TO_RESOLVE) {
        ZrIPv4Address resolved = {noAddress};
        if (ZrResolveHostIPv4(m_strHost.CStr(), &resolved)) {
            m_uAddress = resolved.m_uAddress;
            m_uState |= STATE_RESOLVED;
        } else {
            ZR_LOG_ERROR("ZrSocketStream: host \"%s\" does not resolve", m_strHost.CStr());
            SetError(ERR_UNRESOLVED_HOST);
            m_uAddress = noAddress;
        }
    } else {
        SetError(ERR_NOT_INITIALIZED);
        m_uAddress = noAddress;
    }
    if (m_uAddress == noAddress)
        return false;

    m_iSocket = ZrPlatformSocketCreateTcp();
    if (m_iSocket == ZR_INVALID_SOCKET) {
        ZR_LOG_ERROR("ZrSocketStream: no socket for \"%s\"", m_strHost.CStr());
        SetError(ERR_INTERNAL_ERROR);
        return false;
    }
    if (!ZrPlatformSocketConnect(m_iSocket, m_uAddress, m_uPort)) {
        ZR_LOG_ERROR("ZrSocketStream: \"%s\" port %u not reachable", m_strHost.CStr(), static_cast<u32>(m_uPort));
        ZrPlatformSocketClose(m_iSocket);
        m_iSocket = ZR_INVALID_SOCKET;
        SetError(ERR_HOST_NOT_REACHABLE);
        m_uState = STATE_CLOSED;
        return false;
    }
    if (!ZrPlatformSocketSetSendTimeout(m_iSocket, m_uSendTimeout) ||
        !ZrPlatformSocketSetReceiveTimeout(m_iSocket, m_uReceiveTimeout) || !ZrPlatformSocketSetBlocking(m_iSocket)) {
        ZR_LOG_ERROR("ZrSocketStream: socket options for \"%s\" refused", m_strHost.CStr());
        Drop();
        SetError(ERR_INTERNAL_ERROR);
        return false;
    }
    ZrString16 path;
    path.FromString8(m_strHost);
    SetPath(ZrPath(path));
    m_uState = STATE_CONNECTED;
    return true;
}

void ZrSocketStream::Drop()
{
    ZrPlatformSocketShutdownBoth(m_iSocket);
    ZrPlatformSocketClose(m_iSocket);
    m_iSocket = ZR_INVALID_SOCKET;
    m_uState = STATE_CLOSED;
}

bool ZrSocketStream::Close()
{
    if (m_uState != STATE_CONNECTED)
        return false;
    Drop();
    return true;
}

bool ZrSocketStream::SetReceiveTimeout(u32 milliseconds)
{
    m_uReceiveTimeout = milliseconds;
    if (m_uState == STATE_CONNECTED && !ZrPlatformSocketSetReceiveTimeout(m_iSocket, milliseconds)) {
        SetError(ERR_INTERNAL_ERROR);
        return false;
    }
    return true;
}

bool ZrSocketStream::SetSendTimeout(u32 milliseconds)
{
    m_uSendTimeout = milliseconds;
    if (m_uState == STATE_CONNECTED && !ZrPlatformSocketSetSendTimeout(m_iSocket, milliseconds)) {
        SetError(ERR_INTERNAL_ERROR);
        return false;
    }
    return true;
}

u64 ZrSocketStream::Read(void* buffer, u64 count)
{
    if (m_uState != STATE_CONNECTED) {
        SetError(m_uState == STATE_CLOSED ? ERR_CONNECTION_LOST : ERR_NOT_INITIALIZED);
        return 0;
    }
    u8* out = static_cast<u8*>(buffer);
    u64 done = 0;
    while (done < count) {
        u64 want = count - done < CHUNK ? count - done : CHUNK;
        i64 got = ZrPlatformSocketReceive(m_iSocket, out + done, static_cast<u32>(want));
        if (got <= 0) {
            // The peer closing is the end of the stream; a failure or time-out is a lost connection as well.
            if (got < 0)
                SetError(ERR_CONNECTION_LOST);
            Drop();
            break;
        }
        done += static_cast<u64>(got);
    }
    return done;
}

u64 ZrSocketStream::Write(const void* buffer, u64 count)
{
    if (m_uState != STATE_CONNECTED) {
        SetError(m_uState == STATE_CLOSED ? ERR_CONNECTION_LOST : ERR_NOT_INITIALIZED);
        return 0;
    }
    const u8* in = static_cast<const u8*>(buffer);
    u64 done = 0;
    while (done < count) {
        u64 want = count - done < CHUNK ? count - done : CHUNK;
        i64 sent = ZrPlatformSocketSend(m_iSocket, in + done, static_cast<u32>(want));
        if (sent <= 0) {
            SetError(ERR_CONNECTION_LOST);
            Drop();
            break;
        }
        done += static_cast<u64>(sent);
    }
    return done;
}

const char16_t* ZrSocketStream::GetSocketErrorMessage(u32 code)
{
    switch (code) {
    case ERR_NOT_INITIALIZED:
        return s_kTextNotInitialized.CStr();
    case ERR_UNRESOLVED_HOST:
        return s_kTextUnresolvedHost.CStr();
    case ERR_HOST_NOT_REACHABLE:
        return s_kTextHostNotReachable.CStr();
    case ERR_CONNECTION_LOST:
        return s_kTextConnectionLost.CStr();
    default:
        return nullptr;
    }
}

const char16_t* ZrSocketStream::GetErrorMessage()
{
    const char16_t* text = GetSocketErrorMessage(GetError());
    return text ? text : GetGenericErrorMessage(GetError());
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrSocketStream, "ZrSocketStream", ZrStream, RTTI_MODULE_CORE, 36, 6, nullptr)
ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrNetworkServer, "ZrNetworkServer", ZrRttiVirtualObject, RTTI_MODULE_CORE, 63, 6, nullptr)
