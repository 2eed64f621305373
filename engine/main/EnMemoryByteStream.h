// EnMemoryByteStream: a byte stream over memory: read-only over a caller's buffer, or writable over its own buffer,
// which grows by the installed memory-growth rule.
#pragma once

#include "engine/main/EnByteStream.h"

#include <cstring>

class EnMemoryByteStream : public EnByteStream
{
public:
    static constexpr u32 INITIAL_CAPACITY = 1024;

    // Read-only over the caller's buffer (borrowed).
    EnMemoryByteStream(const void* buffer, u32 size);
    // Writable, over a buffer of 1,024 bytes of its own.
    EnMemoryByteStream();
    ~EnMemoryByteStream() override;

    bool IsGood() const override { return true; }
    // Applies only when the target is not negative and below the capacity.
    void SeekRelative(i32 offset) override;

    // Hands the buffer to the caller, who frees it with EnMemFree; the stream no longer frees it.
    void* DetachBuffer();
    const u8* GetBuffer() const { return m_pkBuffer; }
    u32 GetOffset() const { return m_uOffset; }
    u32 GetEnd() const { return m_uEnd; }
    u32 GetCapacity() const { return m_uCapacity; }
    bool IsReadOnly() const { return m_bReadOnly; }
    // The plain (unswapped) read without the transfer and virtual calls, for a reader that knows the stream's kind
    // and reads many small values from it.
    u32 ReadPlain(void* buffer, u32 count)
    {
        u32 n = CopyOut(buffer, count);
        m_uPosition += n;
        return n;
    }
    // All count bytes, plainly, or nothing at all (false) when fewer are left.
    bool ReadPlainWhole(void* buffer, u32 count)
    {
        if (m_uOffset >= m_uEnd || m_uEnd - m_uOffset < count)
            return false;
        std::memcpy(buffer, m_pkBuffer + m_uOffset, count);
        m_uOffset += count;
        m_uPosition += count;
        return true;
    }

protected:
    u32 ReadBytes(void* buffer, u32 count) override;
    u32 WriteBytes(const void* buffer, u32 count) override;

private:
    u32 CopyOut(void* buffer, u32 count)
    {
        // A seek may leave the offset past the valid data: nothing is left to read then.
        const u32 left = m_uOffset < m_uEnd ? m_uEnd - m_uOffset : 0;
        const u32 n = count < left ? count : left;
        if (n != 0)
            std::memcpy(buffer, m_pkBuffer + m_uOffset, n);
        m_uOffset += n;
        return n;
    }

    u8* m_pkBuffer;
    u32 m_uOffset = 0;
    u32 m_uEnd;
    u32 m_uCapacity;
    bool m_bReadOnly;
    bool m_bDetached = false;
};
