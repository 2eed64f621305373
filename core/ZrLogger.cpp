// ZrLogger: per-level rings written with two atomic additions and no lock, so any thread (even a crash dump) can log;
// a commit word per record lets a dump running beside the writers show only whole records.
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
// Records are at least 16 bytes long, so no two records of one lap start in the same 16-byte block.
constexpr u32 COMMIT_SLOTS = ZrLogger::RING_SIZE / 16;
constexpr u32 COMMITTED = 1;

u32 AtomicAdd(u32& cell, u32 value)
{
    return std::atomic_ref<u32>(cell).fetch_add(value);
}

// Ring words and bytes are atomics: a dump may read them while another thread writes them.
void WriteWord(u8* ring, u32 offset, u32 value)
{
    // Little-endian on disk images of the crash dump; this machine is little-endian too.
    std::atomic_ref<u32>(*reinterpret_cast<u32*>(ring + offset)).store(value, std::memory_order_relaxed);
}

u32 ReadWord(const u8* ring, u32 offset)
{
    return std::atomic_ref<u32>(*reinterpret_cast<u32*>(const_cast<u8*>(ring) + offset))
        .load(std::memory_order_relaxed);
}

void WriteByte(u8* ring, u32 offset, u8 value)
{
    std::atomic_ref<u8>(ring[offset]).store(value, std::memory_order_relaxed);
}

u8 ReadByte(const u8* ring, u32 offset)
{
    return std::atomic_ref<u8>(const_cast<u8*>(ring)[offset]).load(std::memory_order_relaxed);
}

u32 Advance(u32 offset)
{
    offset += 4;
    return offset == ZrLogger::RING_SIZE ? 0 : offset;
}

// A record's commit word: its start position (low half, odd so that a cleared slot never matches) and a hash of
// its words (high half). The hash exposes a record that a writer overtaken by a whole lap wrote over late.
u64* CommitSlot(u64* commits, u32 level, u32 position)
{
    return commits + level * COMMIT_SLOTS + ((position >> 4) & (COMMIT_SLOTS - 1));
}

u32 Mix(u32 hash, u32 word)
{
    return (hash ^ word) * 16777619u;
}

u32 TailWord(const u8* bytes, u32 count)
{
    u32 word = 0;
    for (u32 k = 0; k < count; ++k)
        word |= static_cast<u32>(bytes[k]) << (8 * k);
    return word;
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

void WriteSequence(u32 seq, ZrLogger::Sink sink, void* context)
{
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
}

// The committed record of the ring with the smallest start in [low, end); false when there is none.
bool FindCommitted(u64* commits, u32 level, u32 low, u32 end, u32* start, u64* commit)
{
    const u32 base = low & ~15u;
    const u32 blocks = (end - base + 15) >> 4;
    for (u32 b = 0; b < blocks && b <= COMMIT_SLOTS; ++b) {
        const u32 block = base + b * 16;
        u64 value = std::atomic_ref<u64>(*CommitSlot(commits, level, block)).load(std::memory_order_acquire);
        u32 low32 = static_cast<u32>(value);
        if (!(low32 & COMMITTED))
            continue;
        u32 at = low32 & ~3u;
        if ((at >> 4) == (block >> 4) && at - low < end - low) {
            *start = at;
            *commit = value;
            return true;
        }
    }
    return false;
}

void Dump(ZrLogger* logger, u32 level, bool filter, u32 after, ZrLogger::Sink sink, void* context)
{
    if (!logger || level >= ZrLogger::RING_COUNT || !sink)
        return;
    const u8* ring = logger->m_aRings[level];
    u32& positions = logger->m_auPositions[level];
    const u32 end = std::atomic_ref<u32>(positions).load(std::memory_order_acquire);
    const u32 first = end < ZrLogger::RING_SIZE ? 0 : end - ZrLogger::RING_SIZE;
    u8 text[ZrLogger::RING_SIZE];

    // Seqlock style: copy a committed record, then check that neither its commit word nor the write position
    // moved over it meanwhile. Records still being written have no commit word yet and are skipped.
    u32 low = first;
    u32 start;
    u64 commit;
    while (low - first < end - first && FindCommitted(logger->m_pCommits, level, low, end, &start, &commit)) {
        low = start + 4;
        u32 n = ReadWord(ring, (start + 8) & RING_MASK);
        if (n == 0 || n >= ZrLogger::RING_SIZE)
            continue;
        u32 size = (n + 15) & ~3u;
        if (size > end - start)
            continue;
        u32 marker = ReadWord(ring, start & RING_MASK);
        u32 seq = ReadWord(ring, (start + 4) & RING_MASK);
        u32 hash = Mix(Mix(Mix(2166136261u, start), seq), n);
        u32 at = (start + 12) & RING_MASK;
        u32 k = 0;
        for (; k + 4 <= n; k += 4, at = Advance(at)) {
            u32 word = ReadWord(ring, at);
            std::memcpy(text + k, &word, 4);
            hash = Mix(hash, word);
        }
        for (u32 t = 0; k + t < n; ++t)
            text[k + t] = ReadByte(ring, at + t);
        hash = Mix(hash, TailWord(text + k, n - k));

        std::atomic_thread_fence(std::memory_order_acquire);
        u64 again = std::atomic_ref<u64>(*CommitSlot(logger->m_pCommits, level, start)).load(std::memory_order_relaxed);
        u32 now = std::atomic_ref<u32>(positions).load(std::memory_order_relaxed);
        if (now - start > ZrLogger::RING_SIZE) {
            // Overtaken while reading: everything before the new oldest byte is gone.
            u32 oldest = now - ZrLogger::RING_SIZE;
            if (oldest - low < end - low)
                low = oldest;
            else if (oldest - first >= end - first)
                break;
            continue;
        }
        low = start + size;
        if (again != commit || marker != 0 || seq == 0 || hash != static_cast<u32>(commit >> 32))
            continue;
        if (filter && seq - after - 1 >= 0x80000000u)
            continue;
        WriteSequence(seq, sink, context);
        sink(text, n, context);
    }
}
} // namespace

void ZrLogger::Create()
{
    if (s_pSingleton)
        return;
    void* mem = ZrAllocator::Alloc(sizeof(ZrLogger), alignof(ZrLogger));
    if (!mem)
        return;
    // The commit words follow the rings in the same block; the rings keep their offsets.
    const u32 ringBytes = RING_SIZE * RING_COUNT;
    const u32 blockBytes = ringBytes + RING_COUNT * COMMIT_SLOTS * sizeof(u64);
    u8* block = static_cast<u8*>(ZrAllocator::Alloc(blockBytes, alignof(u64)));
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
    std::memset(block, 0, blockBytes);
    logger->m_uSequence = 0;
    logger->m_pCommits = reinterpret_cast<u64*>(block + ringBytes);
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
    // A dump that sees any byte of this record must also see the reservation that made it.
    std::atomic_thread_fence(std::memory_order_release);
    u32 off = start & RING_MASK;
    u8* ring = logger->m_aRings[level];

    WriteWord(ring, off, 0);
    off = Advance(off);
    WriteWord(ring, off, seq);
    off = Advance(off);
    WriteWord(ring, off, length);
    off = Advance(off);

    // The text starts on a word and the ring size is a multiple of 4, so it wraps between two words. The padding
    // after the last byte stays unwritten.
    u32 hash = Mix(Mix(Mix(2166136261u, start), seq), length);
    u32 k = 0;
    for (; k + 4 <= length; k += 4, off = Advance(off)) {
        u32 word;
        std::memcpy(&word, text + k, 4);
        WriteWord(ring, off, word);
        hash = Mix(hash, word);
    }
    for (u32 t = 0; k + t < length; ++t)
        WriteByte(ring, off + t, static_cast<u8>(text[k + t]));
    hash = Mix(hash, TailWord(reinterpret_cast<const u8*>(text) + k, length - k));

    // A writer overtaken by a whole lap lost its record; its commit word would hide a newer one.
    if (std::atomic_ref<u32>(logger->m_auPositions[level]).load(std::memory_order_relaxed) - start > RING_SIZE)
        return;
    u64 commit = (static_cast<u64>(hash) << 32) | start | COMMITTED;
    std::atomic_ref<u64>(*CommitSlot(logger->m_pCommits, level, start)).store(commit, std::memory_order_release);
}

void ZrLogger::DumpRing(ZrLogger* logger, u32 level, Sink sink, void* context)
{
    Dump(logger, level, false, 0, sink, context);
}

void ZrLogger::DumpRingAfter(ZrLogger* logger, u32 level, u32 sequence, Sink sink, void* context)
{
    Dump(logger, level, true, sequence, sink, context);
}

u32 ZrLogger::GetSequence(const ZrLogger* logger)
{
    if (!logger)
        return 0;
    return std::atomic_ref<u32>(const_cast<u32&>(logger->m_uSequence)).load(std::memory_order_relaxed);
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
