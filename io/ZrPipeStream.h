// ZrPipeStream: a sequential stream over a pipe endpoint; the endpoint's kind belongs to whoever opens the pipe.
#pragma once

#include "io/ZrStream.h"

// One side of a pipe. The pipe stream owns it and destroys it through its virtual destructor.
class ZrPipeEndpoint
{
public:
    virtual ~ZrPipeEndpoint() = default;
    virtual u64 Read(void* buffer, u64 count) = 0;
    virtual u64 Write(const void* buffer, u64 count) = 0;
    virtual bool Close() = 0;
    // True once the other side has closed the connection.
    virtual bool IsBroken() = 0;
};

class ZrPipeStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    enum EPipeError : u32
    {
        ERR_OPEN_ERROR = 0x0B000000,
        ERR_CLOSE_ERROR = 0x0B000001,
        ERR_BROKEN_PIPE = 0x0B000002,
    };

    enum EMode : u32
    {
        MODE_READ = 1,
        MODE_WRITE = 2,
    };

    // Milliseconds a polling endpoint sleeps between reads that found nothing.
    static u32 GetReadSleepTimeMillis();

    ZrPipeStream();
    // Takes ownership of an endpoint allocated from ZrAllocator; mode bit 0 readable, bit 1 writable.
    ZrPipeStream(ZrPipeEndpoint* endpoint, u32 mode);
    ~ZrPipeStream() override;

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void* buffer, u64 count) override;
    u64 GetSize() override { return NotSupported(); }
    u64 GetPosition() override { return NotSupported(); }
    bool Seek(i64, u32) override { return SeekNotSupported(); }
    bool IsAtEnd() override { return (m_uMode & MODE_READ) && m_uError == ERR_BROKEN_PIPE; }
    bool IsSequential() override { return true; }
    const char16_t* GetErrorMessage() override;

    bool IsOpen() const { return m_pEndpoint != nullptr; }
    // Closing a closed pipe succeeds.
    bool Close();

private:
    ZrPipeEndpoint* m_pEndpoint;
    u32 m_uMode;
};
