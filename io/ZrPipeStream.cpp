// ZrPipeStream: forwards to its endpoint and turns short transfers on a broken pipe into the broken-pipe error.
#include "io/ZrPipeStream.h"

#include "core/ZrAllocator.h"
#include "core/ZrSettings.h"
#include "rtti/ZrRttiClass.h"

namespace
{
ZR_SETTING_UINT(s_uReadSleepTimeMillis, "ZR_PIPE_STREAM_READ_SLEEP_TIME_MILLIS", ZrSettings::CATEGORY_TUNABLE, 20);

void DestroyEndpoint(ZrPipeEndpoint* endpoint)
{
    endpoint->~ZrPipeEndpoint();
    ZrAllocator::Free(endpoint);
}
} // namespace

u32 ZrPipeStream::GetReadSleepTimeMillis()
{
    return s_uReadSleepTimeMillis;
}

ZrPipeStream::ZrPipeStream()
    : m_pEndpoint(nullptr)
    , m_uMode(0)
{
}

ZrPipeStream::ZrPipeStream(ZrPipeEndpoint* endpoint, u32 mode)
    : m_pEndpoint(endpoint)
    , m_uMode(endpoint ? mode & (MODE_READ | MODE_WRITE) : 0)
{
}

ZrPipeStream::~ZrPipeStream()
{
    Close();
}

u64 ZrPipeStream::Read(void* buffer, u64 count)
{
    if (!(m_uMode & MODE_READ) || !m_pEndpoint)
        return AccessViolation();
    if (count == 0 || !buffer)
        return 0;
    u64 got = m_pEndpoint->Read(buffer, count);
    if (got > count)
        got = count;
    if (got < count && m_pEndpoint->IsBroken())
        SetError(ERR_BROKEN_PIPE);
    return got;
}

u64 ZrPipeStream::Write(const void* buffer, u64 count)
{
    if (!(m_uMode & MODE_WRITE) || !m_pEndpoint)
        return AccessViolation();
    if (count == 0 || !buffer)
        return 0;
    u64 put = m_pEndpoint->Write(buffer, count);
    if (put > count)
        put = count;
    if (put < count && m_pEndpoint->IsBroken())
        SetError(ERR_BROKEN_PIPE);
    return put;
}

bool ZrPipeStream::Close()
{
    if (!m_pEndpoint)
        return true;
    m_uMode = 0;
    bool closed = m_pEndpoint->Close();
    DestroyEndpoint(m_pEndpoint);
    m_pEndpoint = nullptr;
    if (!closed)
        SetError(ERR_CLOSE_ERROR);
    return closed;
}

const char16_t* ZrPipeStream::GetErrorMessage()
{
    switch (m_uError) {
    case ERR_OPEN_ERROR:
        return LookupErrorText("ZR_PIPESTREAM_ERR_OPEN_ERROR", u"A pipe could not be opened");
    case ERR_CLOSE_ERROR:
        return LookupErrorText("ZR_PIPESTREAM_ERR_CLOSE_ERROR", u"A pipe could not be closed");
    case ERR_BROKEN_PIPE:
        return LookupErrorText("ZR_PIPESTREAM_ERR_BROKEN_PIPE", u"The other side of the pipe has closed the connection");
    case ERR_ACCESS_ERROR:
        return LookupErrorText("ZR_PIPESTREAM_ERR_ACCESS_ERROR", u"An open mode violation has been attempted");
    default:
        return ZrStream::GetErrorMessage();
    }
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrPipeStream, "ZrPipeStream", ZrStream, RTTI_MODULE_CORE, 119, 6, nullptr)
