// ZrLogger: per-level rings written with two atomic additions and no lock, so any thread (even a crash dump) can log.
#include "core/ZrLogger.h"

#include "core/ZrAllocator.h"
#include "core/ZrProcess.h"
#include "core/ZrText.h"
#include "platform/ZrPlatform.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <new>

ZrLogger* ZrLogger::s_pSingleton = nullptr;
ZrLogger::ErrorCallback ZrLogger::s_pErrorCallback = nullptr;
void* ZrLogger::s_pErrorUserData = nullptr;

namespace
{
constexpr u32 RING_MASK = ZrLogger::RING_SIZE - 1;
constexpr u32 FATAL_TEXT_UNITS = 511;

u32 AtomicAdd(u32& cell, u32 value)
{
    return std::atomic_ref<u32>(cell).fetch_add(value);
}

void WriteWord(u8* ring, u32 offset, u32 value)
{
    // Little-endian on disk images of the crash dump; this machine is little-endian too.
    std::memcpy(ring + offset, &value, 4);
}

u32 ReadWord(const u8* ring, u32 offset)
{
    u32 value;
    std::memcpy(&value, ring + offset, 4);
    return value;
}

u32 Advance(u32 offset)
{
    offset += 4;
    return offset == ZrLogger::RING_SIZE ? 0 : offset;
}

// Without a logger nobody can show the text: it goes to stderr before the process ends.
[[noreturn]] void FatalWithoutLogger(const char* text, u32 length)
{
    static const char prefix[] = "Fatal: ";
    ZrPlatformWriteStderr(prefix, sizeof(prefix) - 1);
    ZrPlatformWriteStderr(text, length);
    if (length == 0 || text[length - 1] != '\n')
        ZrPlatformWriteStderr("\n", 1);
    ZrProcess::Exit(1);
}
} // namespace

void ZrLogger::Create()
{
    if (s_pSingleton)
        return;
    void* mem = ZrAllocator::Alloc(sizeof(ZrLogger), alignof(ZrLogger));
    if (!mem)
        return;
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(RING_SIZE * RING_COUNT, 1));
    if (!block) {
        ZrAllocator::Free(mem);
        return;
    }
    ZrLogger* logger = new (mem) ZrLogger;
    logger->m_pBlock = block;
    for (u32 i = 0; i < RING_COUNT; ++i) {
        logger->m_aRings[i] = block + i * RING_SIZE;
        logger->m_auPositions[i] = 0;
    }
    std::memset(block, 0, RING_SIZE * RING_COUNT);
    logger->m_uSequence = 0;
    s_pSingleton = logger;
}

void ZrLogger::Destroy()
{
    ZrLogger* logger = s_pSingleton;
    if (!logger)
        return;
    s_pSingleton = nullptr;
    ZrAllocator::Free(logger->m_pBlock);
    logger->~ZrLogger();
    ZrAllocator::Free(logger);
}

void ZrLogger::Log(ZrLogger* logger, u32 level, const char* format, ...)
{
    if (level < WARNING)
        return;
    va_list args;
    va_start(args, format);
    LogV(logger, level, format, args);
    va_end(args);
}

void ZrLogger::LogV(ZrLogger* logger, u32 level, const char* format, va_list args)
{
    if (level < WARNING)
        return;
    if (!logger && level < FATAL)
        return;

    char buffer[MESSAGE_BUFFER_SIZE];
    u32 length = ZrVsnprintf(buffer, sizeof(buffer), format, args);

    if (!logger)
        FatalWithoutLogger(buffer, length);

    Append(logger, length, level, buffer);
    if (level < FATAL)
        return;

    // Bytes widen as signed values: 0x80..0xFF become 0xFF80..0xFFFF.
    char16_t text[FATAL_TEXT_UNITS + 1];
    u32 units = 0;
    for (; units < FATAL_TEXT_UNITS && buffer[units] != 0; ++units)
        text[units] = static_cast<char16_t>(static_cast<i16>(static_cast<i8>(buffer[units])));
    text[units] = 0;
    if (s_pErrorCallback)
        s_pErrorCallback(text, s_pErrorUserData);
    ZrProcess::Exit(1);
}

void ZrLogger::Append(ZrLogger* logger, u32 length, u32 level, const char* text)
{
    if (!logger || length == 0 || level >= RING_COUNT)
        return;
    if (length >= RING_SIZE)
        length = RING_SIZE - 1;
    u32 seq = AtomicAdd(logger->m_uSequence, 1) + 1;
    u32 size = (length + 15) & ~3u;
    u32 start = AtomicAdd(logger->m_auPositions[level], size);
    u32 off = start & RING_MASK;
    u32 end = (start + size) & RING_MASK;
    u8* ring = logger->m_aRings[level];

    WriteWord(ring, off, 0);
    off = Advance(off);
    WriteWord(ring, off, seq);
    off = Advance(off);
    WriteWord(ring, off, length);
    off = Advance(off);

    if (off == 0 || off <= end) {
        std::memcpy(ring + off, text, length);
    } else {
        u32 first = RING_SIZE - off < length ? RING_SIZE - off : length;
        std::memcpy(ring + off, text, first);
        std::memcpy(ring, text + first, length - first);
    }
}

void ZrLogger::DumpRing(ZrLogger* logger, u32 level, Sink sink, void* context)
{
    if (!logger || level >= RING_COUNT || !sink)
        return;
    const u8* ring = logger->m_aRings[level];
    const u32 end = logger->m_auPositions[level];
    u32 i = end < RING_SIZE ? 0 : end - RING_SIZE;

    // Skip the remains of a partly overwritten record up to the next marker.
    while (i < end && ReadWord(ring, i & RING_MASK) != 0)
        i += 4;

    while (i < end) {
        i += 4;
        if (i >= end)
            break;
        u32 seq = ReadWord(ring, i & RING_MASK);
        i += 4;
        if (i >= end)
            break;
        u32 n = ReadWord(ring, i & RING_MASK);
        i += 4;
        u32 next = i + n;
        if (next > end || n >= RING_SIZE)
            break;

        static const char digits[] = "0123456789ABCDEF";
        char hex[9];
        u32 count = 0;
        for (u32 v = seq; v != 0; v >>= 4)
            ++count;
        u32 zeros = 8 - count;
        for (u32 k = 0; k < count; ++k)
            hex[k] = digits[(seq >> (4 * (count - 1 - k))) & 0xF];
        hex[count] = ' ';
        static const char zeroText[] = "00000000";
        if (zeros > 0)
            sink(zeroText, zeros, context);
        sink(hex, count + 1, context);

        u32 at = i & RING_MASK;
        if (at + n <= RING_SIZE) {
            sink(ring + at, n, context);
        } else {
            sink(ring + at, RING_SIZE - at, context);
            sink(ring, n - (RING_SIZE - at), context);
        }
        i = (next + 3) & ~3u;
    }
}

bool ZrLogger::GetDumpRegion(u32 index, const void** address, u32* size)
{
    switch (index) {
    case 0:
        *address = &s_pSingleton;
        *size = sizeof(s_pSingleton);
        return true;
    case 1:
        if (!s_pSingleton)
            return false;
        *address = s_pSingleton;
        *size = sizeof(ZrLogger);
        return true;
    case 2:
        if (!s_pSingleton)
            return false;
        *address = s_pSingleton->m_aRings[WARNING];
        *size = 3 * RING_SIZE;
        return true;
    default:
        return false;
    }
}
