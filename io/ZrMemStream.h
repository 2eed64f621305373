// ZrMemStream: a stream over a growable, copy-on-write byte buffer of the allocator; serialization and tests
// write into it and read back without touching the disk.
#pragma once

#include "io/ZrStream.h"

class ZrMemStream : public ZrStream
{
public:
    ZR_RTTI_DECLARE_VIRTUAL_CLASS();

    static constexpr u32 INITIAL_CAPACITY = 512;

    ZrMemStream();
    // Starts with a copy of size bytes, positioned at the start.
    ZrMemStream(const void* data, u64 size);
    // Shares the other stream's buffer; the first write to either copies it.
    ZrMemStream(const ZrMemStream& other);
    ~ZrMemStream() override;

    ZrMemStream& operator=(const ZrMemStream&) = delete;

    u64 Read(void* buffer, u64 count) override;
    u64 Write(const void* buffer, u64 count) override;
    u64 GetSize() override { return m_uSize; }
    u64 GetPosition() override { return m_uPosition; }
    bool Seek(i64 offset, u32 origin) override;
    bool IsAtEnd() override { return m_uSize == 0 || m_uPosition == m_uSize; }
    bool IsSequential() override { return false; }

    // A pointer at the position where n bytes may be written directly; size and position move past them.
    // Null (with a write error) when the buffer cannot grow.
    u8* Reserve(u64 n);
    // The bytes written so far (GetSize of them); null while nothing was ever written.
    const u8* GetData() const;

private:
    struct Block;

    // Makes the buffer unshared and at least minCapacity bytes large.
    bool Prepare(u64 minCapacity);

    Block* m_pBlock;
    u64 m_uSize;
    u64 m_uPosition;
};
