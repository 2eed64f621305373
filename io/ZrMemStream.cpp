// ZrMemStream: the buffer is one allocator block with a shared count in front, copied on the first write while shared.
#include "io/ZrMemStream.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "rtti/ZrRttiClass.h"

#include <atomic>
#include <cstring>
#include <new>

struct ZrMemStream::Block
{
    std::atomic<u32> m_uRefs;
    u32 m_uCapacity;

    u8* Data() { return reinterpret_cast<u8*>(this + 1); }
};

namespace
{
// Allocator sizes are 32-bit: a buffer stays below 4 GB with its header.
constexpr u64 MAX_CAPACITY = 0xFFFFFFFFull - 64;
} // namespace

ZrMemStream::ZrMemStream()
    : m_pBlock(nullptr)
    , m_uSize(0)
    , m_uPosition(0)
{
}

ZrMemStream::ZrMemStream(const void* data, u64 size)
    : ZrMemStream()
{
    if (data && size > 0) {
        Write(data, size);
        m_uPosition = 0;
    }
}

ZrMemStream::ZrMemStream(const ZrMemStream& other)
    : ZrStream()
    , m_pBlock(other.m_pBlock)
    , m_uSize(other.m_uSize)
    , m_uPosition(0)
{
    if (m_pBlock)
        m_pBlock->m_uRefs.fetch_add(1);
}

ZrMemStream::~ZrMemStream()
{
    if (m_pBlock && m_pBlock->m_uRefs.fetch_sub(1) == 1)
        ZrAllocator::Free(m_pBlock);
}

const u8* ZrMemStream::GetData() const
{
    return m_pBlock ? m_pBlock->Data() : nullptr;
}

bool ZrMemStream::Prepare(u64 minCapacity)
{
    bool shared = m_pBlock && m_pBlock->m_uRefs.load() > 1;
    u64 capacity = m_pBlock ? m_pBlock->m_uCapacity : 0;
    if (!shared && m_pBlock && capacity >= minCapacity)
        return true;
    if (minCapacity > MAX_CAPACITY) {
        ZR_LOG_ERROR("ZrMemStream: cannot grow the buffer to %llu bytes\n", static_cast<unsigned long long>(minCapacity));
        return false;
    }
    u64 newCapacity = capacity;
    if (newCapacity < minCapacity) {
        newCapacity = capacity * 2;
        if (newCapacity < INITIAL_CAPACITY)
            newCapacity = INITIAL_CAPACITY;
        if (newCapacity < minCapacity)
            newCapacity = minCapacity;
        if (newCapacity > MAX_CAPACITY)
            newCapacity = MAX_CAPACITY;
    }
    Block* block = static_cast<Block*>(ZrAllocator::Alloc(u32(sizeof(Block) + newCapacity), 8));
    if (!block) {
        ZR_LOG_ERROR("ZrMemStream: no memory for a buffer of %llu bytes\n", static_cast<unsigned long long>(newCapacity));
        return false;
    }
    new (&block->m_uRefs) std::atomic<u32>(1);
    block->m_uCapacity = u32(newCapacity);
    if (m_pBlock) {
        std::memcpy(block->Data(), m_pBlock->Data(), m_uSize);
        if (m_pBlock->m_uRefs.fetch_sub(1) == 1)
            ZrAllocator::Free(m_pBlock);
    }
    m_pBlock = block;
    return true;
}

u64 ZrMemStream::Read(void* buffer, u64 count)
{
    if (count == 0 || !buffer)
        return 0;
    u64 available = m_uSize - m_uPosition;
    if (count > available)
        count = available;
    if (count > 0) {
        std::memcpy(buffer, m_pBlock->Data() + m_uPosition, count);
        m_uPosition += count;
    }
    return count;
}

u64 ZrMemStream::Write(const void* buffer, u64 count)
{
    if (count == 0 || !buffer)
        return 0;
    if (count > MAX_CAPACITY - m_uPosition || !Prepare(m_uPosition + count)) {
        SetError(ERR_WRITE_ERROR);
        return 0;
    }
    std::memcpy(m_pBlock->Data() + m_uPosition, buffer, count);
    m_uPosition += count;
    if (m_uPosition > m_uSize)
        m_uSize = m_uPosition;
    return count;
}

u8* ZrMemStream::Reserve(u64 n)
{
    if (n > MAX_CAPACITY - m_uPosition || !Prepare(m_uPosition + n)) {
        SetError(ERR_WRITE_ERROR);
        return nullptr;
    }
    u8* at = m_pBlock->Data() + m_uPosition;
    m_uPosition += n;
    if (m_uPosition > m_uSize)
        m_uSize = m_uPosition;
    return at;
}

bool ZrMemStream::Seek(i64 offset, u32 origin)
{
    u64 base;
    switch (origin) {
    case SEEK_ORIGIN_BEGIN:
        base = 0;
        break;
    case SEEK_ORIGIN_CURRENT:
        base = m_uPosition;
        break;
    case SEEK_ORIGIN_END:
        base = m_uSize;
        break;
    default:
        SetError(ERR_SEEK_ERROR);
        return false;
    }
    // base + offset must land in 0..size; computed without signed overflow.
    bool inside = offset >= 0 ? u64(offset) <= m_uSize - base : u64(-(offset + 1)) + 1 <= base;
    if (!inside) {
        SetError(ERR_SEEK_ERROR);
        return false;
    }
    m_uPosition = offset >= 0 ? base + u64(offset) : base - (u64(-(offset + 1)) + 1);
    return true;
}

ZR_RTTI_DEFINE_VIRTUAL_CLASS(ZrMemStream, "ZrMemStream", ZrStream, RTTI_MODULE_CORE, 53, 6, nullptr)
