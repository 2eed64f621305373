// EnMemoryByteStream: a byte stream over memory: read-only over a caller's buffer, or writable over its own buffer,
// which grows by the installed memory-growth rule.
#pragma once

#include "engine/main/EnByteStream.h"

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

protected:
    u32 ReadBytes(void* buffer, u32 count) override;
    u32 WriteBytes(const void* buffer, u32 count) override;

private:
    u8* m_pkBuffer;
    u32 m_uOffset = 0;
    u32 m_uEnd;
    u32 m_uCapacity;
    bool m_bReadOnly;
    bool m_bDetached = false;
};
