// IoCohordinator: the archive I/O thread: owns the cache of unpacked blocks, finds packed blocks on request in a
// read-only mapping of their part (pread where that fails) and hands their pages to decompression job threads, so
// readers of archive files only wait for their block.
#include "io/IoCohordinator.h"

#include "core/ZrAllocator.h"
#include "core/ZrBytes.h"
#include "core/ZrLogger.h"
#include "core/ZrThreadSystem.h"
#include "io/CompactFileSystem.h"
#include "io/ZrArchiveToc.h"
#include "io/ZrFractionedFileStream.h"
#include "io/ZrLz4.h"
#include "platform/ZrPlatformFile.h"
#include "platform/ZrPlatformMemory.h"

#include <cstring>
#include <new>

namespace
{
// State word: slot's first page in the top 16 bits (NONE = not cached), evictable mark, reference count.
constexpr u32 MARK = 0x8000u;
constexpr u32 COUNT_MASK = 0x7FFFu;
constexpr u32 UNCACHED = 0xFFFF8000u;
constexpr u32 EMPTY = 0xFFFFFFFFu;
constexpr u32 STACK_SIZE = 65536;
} // namespace

class IoCohordinator::DecompressionJob : public ZrThread
{
public:
    explicit DecompressionJob(IoCohordinator& owner) : ZrThread("IoCohordinator::DecompressionJob", STACK_SIZE), m_kOwner(owner) {}
    void Run() override
    {
        for (;;) {
            m_kOwner.m_kPagesRead.Acquire();
            if (m_kOwner.m_bShuttingDown.load())
                return;
            // Pages until none is left; a job that wakes after the others took them all sleeps again.
            while (m_kOwner.DecodeNext())
                ;
        }
    }

private:
    IoCohordinator& m_kOwner;
};

IoCohordinator::IoCohordinator() : ZrThread("IoCohordinator", STACK_SIZE) {}

IoCohordinator::~IoCohordinator()
{
    while (void* node = m_kPending.Pop())
        ZrAllocator::Free(node);
    while (void* node = m_kRecycled.Pop())
        ZrAllocator::Free(node);
    for (u32 i = 0; i < m_uHandleCount; ++i) {
        if (m_ppMaps && m_ppMaps[i])
            ZrPlatformFileUnmap(m_ppMaps[i], m_pMapSizes[i]);
        if (m_pHandles[i] != ZR_PLATFORM_INVALID_FILE)
            ZrPlatformFileClose(m_pHandles[i]);
    }
    ZrAllocator::Free(m_pHandles);
    ZrAllocator::Free(m_ppMaps);
    ZrAllocator::Free(m_pMapSizes);
    ZrAllocator::Free(m_pEntries);
    ZrAllocator::Free(m_pReadBuffer);
    ZrAllocator::Free(m_pWords);
    ZrAllocator::Free(m_pRing);
    ZrAllocator::Free(m_ppJobs);
    if (m_pCache)
        ZrPlatformReleaseMemory(m_pCache, m_uCacheBytes);
}

bool IoCohordinator::Fail(const char* message)
{
    ZrArchiveToc::ReportCorrupt(message);
    return false;
}

//-----------------------------------------------------------------------------
// Set-up
//-----------------------------------------------------------------------------

bool IoCohordinator::Setup(const ZrArchiveToc& toc, const CompactFileSystem& archives, u32 cacheBytes, u32 jobs)
{
    const ZrArchiveFooter& footer = toc.GetFooter();
    m_uMethod = footer.GetMethod();
    if (m_uMethod != ZrArchiveFooter::METHOD_STORED && m_uMethod != ZrArchiveFooter::METHOD_LZ4) {
        ZR_LOG_ERROR("%s: unknown block method %u\n", SETUP_FAILED, m_uMethod);
        return false;
    }
    m_uEntryCount = toc.GetBlockEntryCount();
    m_uBlockCount = m_uEntryCount ? m_uEntryCount - 1 : 0;
    m_uUnit = footer.m_uUnit;
    m_uBlockSize = footer.m_uBlockSize;
    m_uPages = footer.GetPagesPerBlock();
    m_uPageSize = m_uBlockSize / m_uPages;
    if (footer.m_uPartSize) {
        m_uPartUnits = footer.m_uPartSize / m_uUnit;
    } else if (toc.GetArchiveCount() != 1) {
        ZR_LOG_ERROR("%s: a single-file mount needs exactly one archive, not %u\n", SETUP_FAILED,
                     toc.GetArchiveCount());
        return false;
    }

    // The allocator reports its own failures: a null from it needs no second line.
    if (m_uEntryCount) {
        m_pEntries = static_cast<u32*>(ZrAllocator::Alloc(m_uEntryCount * 4, 4));
        if (!m_pEntries)
            return false;
        memcpy(m_pEntries, toc.GetBlockEntries(), m_uEntryCount * 4u);
    }

    // At least two slots so that a reader and a prefetch never wait on each other; slot pages fit 16 bits.
    u64 slots = (u64(cacheBytes) + m_uBlockSize - 1) / m_uBlockSize;
    if (slots < 2)
        slots = 2;
    if (slots > (NONE - 1) / m_uPages)
        slots = (NONE - 1) / m_uPages;
    m_uSlotCount = u32(slots);
    m_uReadAhead = m_uSlotCount / 4 < 1 ? 1 : m_uSlotCount / 4 > 32 ? 32 : m_uSlotCount / 4;
    // One reservation for all pages: one mapping per page would exhaust the process's mappings with small pages.
    u64 pageAlign = ZrPlatformGetPageSize();
    m_uCacheBytes = (slots * m_uBlockSize + pageAlign - 1) / pageAlign * pageAlign;
    m_pCache = static_cast<u8*>(ZrPlatformReserveMemory(size_t(m_uCacheBytes), true));
    if (!m_pCache) {
        ZR_LOG_ERROR("%s: cannot reserve %llu bytes for the block cache\n", SETUP_FAILED,
                     (unsigned long long)m_uCacheBytes);
        return false;
    }
    u64 readBytes = (u64(m_uBlockSize) / m_uUnit + 2) * m_uUnit;
    if (readBytes > 0x7FFFFFFFu) {
        ZR_LOG_ERROR("%s: blocks of %u bytes are too large to read\n", SETUP_FAILED, m_uBlockSize);
        return false;
    }
    m_pReadBuffer = static_cast<u8*>(ZrAllocator::Alloc(u32(readBytes), 16));
    u32 wordCount = m_uBlockCount + m_uSlotCount;
    m_pWords = static_cast<std::atomic<u32>*>(ZrAllocator::Alloc(wordCount * 4, 4));
    m_pRing = static_cast<std::atomic<u32>*>(ZrAllocator::Alloc(2 * m_uSlotCount * 4, 4));
    if (!m_pReadBuffer || !m_pWords || !m_pRing)
        return false;
    for (u32 b = 0; b < m_uBlockCount; ++b)
        new (&m_pWords[b]) std::atomic<u32>(UNCACHED);
    for (u32 k = 0; k < m_uSlotCount; ++k) {
        new (&m_pWords[m_uBlockCount + k]) std::atomic<u32>((k * m_uPages) << 16 | MARK);
        new (&m_pRing[k]) std::atomic<u32>(m_uBlockCount + k);
        new (&m_pRing[m_uSlotCount + k]) std::atomic<u32>(EMPTY);
    }
    m_uRingPut.store(m_uSlotCount);
    m_uRingTake = 0;
    m_kFreeEntries.Release(m_uSlotCount);

    u32 processors = ZrThreadSystem::GetProcessorCount();
    if (processors && processors < jobs)
        jobs = processors;
    if (m_uPages - 1 < jobs)
        jobs = m_uPages - 1;
    // Pages beyond the first are only ever decoded by jobs.
    if (m_uPages > 1 && jobs == 0)
        jobs = 1;
    m_uJobCount = jobs;

    m_uHandleCount = archives.GetPartCount();
    u32 handleSlots = m_uHandleCount ? m_uHandleCount : 1;
    m_pHandles = static_cast<i64*>(ZrAllocator::Alloc(handleSlots * 8, 8));
    m_ppMaps = static_cast<const u8**>(ZrAllocator::Alloc(handleSlots * sizeof(const u8*), 8));
    m_pMapSizes = static_cast<u64*>(ZrAllocator::Alloc(handleSlots * 8, 8));
    if (!m_pHandles || !m_ppMaps || !m_pMapSizes)
        return false;
    for (u32 i = 0; i < m_uHandleCount; ++i) {
        m_pHandles[i] = ZR_PLATFORM_INVALID_FILE;
        m_ppMaps[i] = nullptr;
        m_pMapSizes[i] = 0;
    }
    for (u32 i = 0; i < m_uHandleCount; ++i) {
        ZrPath path;
        if (!archives.GetPartPath(i, path)) {
            ZR_LOG_ERROR("%s: no path for archive part %u\n", SETUP_FAILED, i);
            return false;
        }
        m_pHandles[i] = ZrPlatformFileOpen(path.CStr(), ZR_PLATFORM_FILE_READ, ZR_PLATFORM_OPEN_EXISTING);
        if (m_pHandles[i] == ZR_PLATFORM_INVALID_FILE) {
            ZrString8 name;
            name.FromUtf16(path.ToString16());
            ZR_LOG_ERROR("%s: cannot open the archive part \"%s\"\n", SETUP_FAILED, name.CStr());
            return false;
        }
        // Blocks are decoded straight out of the mapping, saving a copy per block; a part that does not map (or a
        // block beyond the size it had here) is read with pread as before.
        u64 size = 0;
        if (ZrPlatformFileGetSize(m_pHandles[i], &size) && size > 0) {
            m_ppMaps[i] = ZrPlatformFileMapRead(m_pHandles[i], size);
            m_pMapSizes[i] = m_ppMaps[i] ? size : 0;
        }
    }
    return true;
}

//-----------------------------------------------------------------------------
// Reader side
//-----------------------------------------------------------------------------

void IoCohordinator::Post(Reader* reader, u32 block, u32 count)
{
    Request* request = static_cast<Request*>(m_kRecycled.Pop());
    if (!request)
        request = static_cast<Request*>(ZrAllocator::Alloc(sizeof(Request), 16));
    if (!request) {
        ZR_LOG_ERROR("No more memory available\n");
        if (reader) {
            reader->m_bFailed = true;
            reader->m_bDone.store(true);
            reader->m_kEvent.Release();
        }
        return;
    }
    request->m_pReader = reader;
    request->m_uBlock = block;
    request->m_uCount = count;
    m_kPending.Push(request);
    m_kRequests.Release();
}

void IoCohordinator::Acquire(Reader& reader, u32 block, u32 n)
{
    ReleaseReader(reader);
    reader.m_uBlock = block;
    reader.m_uSlot = NONE;
    reader.m_bFailed = false;
    if (block >= m_uBlockCount || m_bStopped.load()) {
        if (block >= m_uBlockCount)
            Fail("CompactFileSystem: Requested to load an out of range block\n");
        reader.m_uBlock = NONE;
        reader.m_bFailed = true;
        return;
    }
    u32 old = m_pWords[block].fetch_add(1);
    if ((old >> 16) != NONE) {
        reader.m_uSlot = old >> 16;
        if (n > 1)
            Post(nullptr, block + 1, n - 1);
        return;
    }
    ReleaseBlock(block);
    reader.m_bDone.store(false);
    reader.m_bPending = true;
    Post(&reader, block, n);
}

bool IoCohordinator::Wait(Reader& reader)
{
    if (reader.m_bPending) {
        // Loads take tens of microseconds: yielding a while is cheaper than a sleep and a wake.
        for (u32 i = 0; i < 2000 && !reader.m_bDone.load(); ++i)
            ZrPlatformThreadYield();
        reader.m_kEvent.Acquire();
        reader.m_bPending = false;
    }
    return !reader.m_bFailed && reader.m_uSlot != NONE;
}

void IoCohordinator::ReleaseReader(Reader& reader)
{
    if (reader.m_uBlock == NONE)
        return;
    Wait(reader);
    // A failed load still holds its reference on the (uncached) block word.
    ReleaseBlock(reader.m_uBlock);
    reader.m_uBlock = NONE;
    reader.m_uSlot = NONE;
}

void IoCohordinator::ReleaseBlock(u32 block)
{
    u32 now = m_pWords[block].fetch_sub(1) - 1;
    if ((now & COUNT_MASK) != 0 || (now >> 16) == NONE)
        return;
    // Marked words are exactly those waiting in the ring, so a block is never put there twice.
    u32 word = m_pWords[block].load();
    while ((word & COUNT_MASK) == 0 && (word & MARK) == 0 && (word >> 16) != NONE) {
        if (m_pWords[block].compare_exchange_weak(word, word | MARK)) {
            PutRing(block);
            return;
        }
    }
}

void IoCohordinator::PutRing(u32 word)
{
    u32 at = m_uRingPut.fetch_add(1) % (2 * m_uSlotCount);
    m_pRing[at].store(word);
    m_kFreeEntries.Release();
}

void IoCohordinator::Prefetch(u32 block, u32 count)
{
    if (count > 0 && block < m_uBlockCount && !m_bStopped.load())
        Post(nullptr, block, count);
}

void IoCohordinator::PostShutdown()
{
    Post(nullptr, NONE, 0);
}

//-----------------------------------------------------------------------------
// Coordinator thread
//-----------------------------------------------------------------------------

void IoCohordinator::Run()
{
    for (u32 i = 0; i < m_uJobCount; ++i) {
        m_ppJobs = static_cast<DecompressionJob**>(ZrAllocator::Realloc(m_ppJobs, (i + 1) * 8, 8));
        DecompressionJob* job = m_ppJobs ? new DecompressionJob(*this) : nullptr;
        if (!job) {
            m_uJobCount = i;
            break;
        }
        job->AddRef();
        m_ppJobs[i] = job;
        job->Start();
    }

    bool stop = false;
    while (!stop) {
        m_kRequests.Acquire();
        // The stack gives the newest first: turn it around to serve requests in the order they came.
        ZrLockFreeNode* chain = static_cast<ZrLockFreeNode*>(m_kPending.TakeAll());
        ZrLockFreeNode* ordered = nullptr;
        while (chain) {
            ZrLockFreeNode* next = chain->m_pNext;
            chain->m_pNext = ordered;
            ordered = chain;
            chain = next;
        }
        bool first = true;
        while (ordered) {
            Request* request = reinterpret_cast<Request*>(ordered);
            ordered = ordered->m_pNext;
            if (!first)
                m_kRequests.Acquire(1000);
            first = false;
            if (request->m_uBlock == NONE) {
                stop = true;
                m_bStopped.store(true);
            } else if (stop) {
                if (request->m_pReader)
                    Finish(request->m_pReader, request->m_uBlock, NONE, false);
            } else {
                Handle(*request);
            }
            m_kRecycled.Push(request);
        }
    }

    // Readers that posted while the shutdown went through are told their load failed rather than left waiting.
    while (Request* late = static_cast<Request*>(m_kPending.Pop())) {
        if (late->m_pReader)
            Finish(late->m_pReader, late->m_uBlock, NONE, false);
        m_kRecycled.Push(late);
    }
    m_bShuttingDown.store(true);
    m_kPagesRead.Release(m_uJobCount);
    for (u32 i = 0; i < m_uJobCount; ++i) {
        m_ppJobs[i]->Join();
        m_ppJobs[i]->Release();
    }
    m_uJobCount = 0;
}

void IoCohordinator::Finish(Reader* reader, u32, u32 slot, bool ok)
{
    if (reader) {
        reader->m_uSlot = ok ? slot : NONE;
        reader->m_bFailed = !ok;
        reader->m_bDone.store(true);
        reader->m_kEvent.Release();
    }
}

void IoCohordinator::Handle(const Request& request)
{
    u32 block = request.m_uBlock;
    if (block >= m_uBlockCount) {
        Fail("CompactFileSystem: Requested to load an out of range block\n");
        Finish(request.m_pReader, block, NONE, false);
        return;
    }
    u32 old = m_pWords[block].fetch_add(1);
    u32 slot = old >> 16;
    bool ok = true;
    if (slot == NONE) {
        slot = TakeSlot();
        ok = LoadBlock(block, slot);
        if (ok) {
            m_uLoads.fetch_add(1);
            u32 word = m_pWords[block].load();
            while (!m_pWords[block].compare_exchange_weak(word, slot << 16 | (word & COUNT_MASK)))
                ;
        } else {
            // Not recorded as loaded: the next reader retries and sees the failure itself. The slot goes back
            // through its own word.
            u32 k = slot / m_uPages;
            m_pWords[m_uBlockCount + k].store(slot << 16 | MARK);
            PutRing(m_uBlockCount + k);
        }
    }
    if (request.m_pReader)
        Finish(request.m_pReader, block, slot, ok);
    else
        ReleaseBlock(block);
    if (ok && request.m_uCount > 1 && block + 1 < m_uBlockCount)
        Post(nullptr, block + 1, request.m_uCount - 1);
}

u32 IoCohordinator::TakeSlot()
{
    for (;;) {
        m_kFreeEntries.Acquire();
        std::atomic<u32>& cell = m_pRing[m_uRingTake % (2 * m_uSlotCount)];
        ++m_uRingTake;
        u32 index;
        // A put reserves its cell before it writes it; wait for the write.
        while ((index = cell.load()) == EMPTY)
            ZrPlatformThreadYield();
        cell.store(EMPTY);
        u32 word = m_pWords[index].load();
        for (;;) {
            if ((word & COUNT_MASK) != 0) {
                // Taken again since it was put here; its next release puts it back.
                if (m_pWords[index].compare_exchange_weak(word, word & ~MARK))
                    break;
            } else if (m_pWords[index].compare_exchange_weak(word, UNCACHED)) {
                return word >> 16;
            }
        }
    }
}

//-----------------------------------------------------------------------------
// Loading and decoding
//-----------------------------------------------------------------------------

bool IoCohordinator::ReadUnits(u32& part, u64& unitPosition, u8* target, u32 units, bool& first)
{
    while (units > 0) {
        u32 here = units;
        if (m_uPartUnits) {
            if (unitPosition >= m_uPartUnits) {
                ++part;
                unitPosition = 0;
                if (part >= m_uHandleCount)
                    return Fail(first ? "CompactFileSystem: Handle out of range\n"
                                      : "CompactFileSystem: Handle out of range on latest block portion\n");
                if (m_pHandles[part] == ZR_PLATFORM_INVALID_FILE)
                    return Fail(first ? "CompactFileSystem: Invalid handle\n"
                                      : "CompactFileSystem: Invalid handle on latest block portion\n");
            }
            if (u64(here) > m_uPartUnits - unitPosition)
                here = u32(m_uPartUnits - unitPosition);
        }
        u64 bytes = u64(here) * m_uUnit;
        if (ZrPlatformFileReadAt(m_pHandles[part], target, u32(bytes), unitPosition * m_uUnit) != bytes)
            return Fail("CompactFileSystem: Read operation failed\n");
        first = false;
        target += bytes;
        units -= here;
        unitPosition += here;
    }
    return true;
}

bool IoCohordinator::LoadBlock(u32 block, u32 slot)
{
    if (block + 1 >= m_uEntryCount)
        return Fail("CompactFileSystem: Requested to load an out of range block\n");
    u32 start = m_pEntries[block];
    u32 units = m_pEntries[block + 1] - start;
    if (units > m_uBlockSize / m_uUnit + 1 || units == 0)
        return Fail("CompactFileSystem: Block size too big\n");
    u32 part = 0;
    u64 position = start;
    if (m_uPartUnits == 0) {
        if (m_uHandleCount == 0)
            return Fail("CompactFileSystem: Invalid handle\n");
    } else {
        part = u32(start / m_uPartUnits);
        position = start % m_uPartUnits;
        if (part >= m_uHandleCount)
            return Fail("CompactFileSystem: Handle out of range\n");
    }
    if (m_pHandles[part] == ZR_PLATFORM_INVALID_FILE)
        return Fail("CompactFileSystem: Invalid handle\n");

    // A block wholly inside its part's mapping is decoded where it lies. Otherwise the header and the chunks come
    // in one read as far as this part goes: the chunks lie back to back, and a read per chunk costs more in calls
    // than it gains in overlap when the data comes from the page cache. The header is still checked before any
    // failure further on is reported.
    u32 here = units;
    if (m_uPartUnits && u64(here) > m_uPartUnits - position)
        here = u32(m_uPartUnits - position);
    const u8* source = m_pReadBuffer;
    u32 got;
    if (m_ppMaps[part] && here == units && (position + units) * m_uUnit <= m_pMapSizes[part]) {
        source = m_ppMaps[part] + position * m_uUnit;
        got = units * m_uUnit;
    } else {
        got = ZrPlatformFileReadAt(m_pHandles[part], m_pReadBuffer, here * m_uUnit, position * m_uUnit);
    }
    if (got < m_uUnit)
        return Fail("CompactFileSystem: Read operation failed\n");
    u32 pages = m_uPages;
    for (u32 k = 0; k <= pages; ++k)
        m_auHeader[k] = ZrLoadLe32(source + 4 * k);
    u32 ends[256 + 1] = {};
    for (u32 k = 1; k <= pages; ++k)
        ends[k] = u32((u64(m_auHeader[k]) + m_uUnit - 1) / m_uUnit);
    if (ends[pages] != units)
        return Fail("CompactFileSystem: Invalid block header\n");
    for (u32 k = pages - 1; k >= 1; --k)
        if (ends[k] >= ends[k + 1])
            return Fail("CompactFileSystem: Invalid block header (2)\n");
    // Page 0 starts after the header and before its own end: anything else would read outside the block.
    if (m_auHeader[0] < 4 * (pages + 1) || m_auHeader[0] > m_auHeader[1])
        return Fail("CompactFileSystem: Invalid block header (2)\n");

    if (got != here * m_uUnit)
        return Fail("CompactFileSystem: Read operation failed\n");
    // A block that runs on into the next part.
    bool first = false;
    position += here;
    if (units > here && !ReadUnits(part, position, m_pReadBuffer + u64(here) * m_uUnit, units - here, first))
        return false;

    // Publish the load before the page counter opens it to the jobs.
    m_pLoadSource = source;
    m_uLoadSlot = slot;
    m_bLoadOk.store(true);
    m_uPagesDone.store(0);
    m_uPagesTaken.store(0);
    // One wake per job, not per page: a woken job keeps taking pages.
    if (m_uJobCount > 0)
        m_kPagesRead.Release(m_uJobCount < pages - 1 ? m_uJobCount : pages - 1);
    // The coordinator decodes too instead of waiting for jobs to wake; whatever pages the jobs took, they finish.
    while (DecodeNext())
        ;
    // Jobs still decoding are running, not asleep: a short wait.
    while (m_uPagesDone.load() < pages)
        ZrPlatformThreadYield();
    return m_bLoadOk.load();
}

bool IoCohordinator::DecodeNext()
{
    u32 k = m_uPagesTaken.fetch_add(1);
    if (k >= m_uPages)
        return false;
    u8* target = m_pCache + u64(m_uLoadSlot + k) * m_uPageSize;
    if (!DecodePage(m_pLoadSource + m_auHeader[k], m_auHeader[k + 1] - m_auHeader[k], target))
        m_bLoadOk.store(false);
    m_uPagesDone.fetch_add(1);
    return true;
}
bool IoCohordinator::DecodePage(const u8* source, u32 length, u8* target)
{
    if (m_uMethod == ZrArchiveFooter::METHOD_LZ4) {
        if (length == m_uPageSize) {
            memcpy(target, source, length);
            return true;
        }
        if (ZrLz4::Decompress(source, length, target, m_uPageSize) == i32(m_uPageSize))
            return true;
    }
    return Fail("CompactFileSystem: Data block seems corrupt\n");
}
