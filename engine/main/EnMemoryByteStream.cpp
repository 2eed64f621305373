// EnMemoryByteStream: reads stop at the end of the valid data even after a seek past it.
#include "engine/main/EnMemoryByteStream.h"

#include "core/ZrLogger.h"
#include "engine/main/EnFile.h"

#include <cstring>

EnMemoryByteStream::EnMemoryByteStream(const void* buffer, u32 size)
    : m_pkBuffer(static_cast<u8*>(const_cast<void*>(buffer))), m_uEnd(size), m_uCapacity(size), m_bReadOnly(true)
{
}

EnMemoryByteStream::EnMemoryByteStream()
    : m_pkBuffer(static_cast<u8*>(EnMemMalloc(INITIAL_CAPACITY))), m_uEnd(0),
      m_uCapacity(m_pkBuffer ? INITIAL_CAPACITY : 0), m_bReadOnly(false)
{
}

EnMemoryByteStream::~EnMemoryByteStream()
{
    if (!m_bReadOnly && !m_bDetached)
        EnMemFree(m_pkBuffer);
}

void* EnMemoryByteStream::DetachBuffer()
{
    m_bDetached = true;
    return m_pkBuffer;
}

void EnMemoryByteStream::SeekRelative(i32 offset)
{
    const i64 target = i64(m_uOffset) + offset;
    if (target < 0 || target >= i64(m_uCapacity))
        return;
    m_uOffset = static_cast<u32>(target);
    m_uPosition = m_uOffset;
}

u32 EnMemoryByteStream::ReadBytes(void* buffer, u32 count)
{
    return CopyOut(buffer, count);
}

u32 EnMemoryByteStream::WriteBytes(const void* buffer, u32 count)
{
    if (m_bReadOnly || count == 0)
        return 0;
    const u32 free = m_uCapacity - m_uOffset;
    if (free < count) {
        const u64 capacity = EnFile::GetMemoryGrowth()(m_uCapacity, count, free);
        if (capacity < u64(m_uOffset) + count || capacity > 0xFFFFFFFFu) {
            ZR_LOG_ERROR("EnMemoryByteStream: cannot grow %u bytes by %u\n", m_uCapacity, count);
            return 0;
        }
        u8* grown = static_cast<u8*>(EnMemMalloc(static_cast<size_t>(capacity)));
        if (!grown)
            return 0;
        std::memcpy(grown, m_pkBuffer, m_uEnd);
        // A detached buffer belongs to the caller: the stream continues in its new buffer and keeps that one.
        if (!m_bDetached)
            EnMemFree(m_pkBuffer);
        m_bDetached = false;
        m_pkBuffer = grown;
        m_uCapacity = static_cast<u32>(capacity);
    }
    // Bytes skipped by a seek past the end read as zeros, never as old memory.
    if (m_uOffset > m_uEnd)
        std::memset(m_pkBuffer + m_uEnd, 0, m_uOffset - m_uEnd);
    std::memcpy(m_pkBuffer + m_uOffset, buffer, count);
    m_uOffset += count;
    if (m_uEnd < m_uOffset)
        m_uEnd = m_uOffset;
    return count;
}
