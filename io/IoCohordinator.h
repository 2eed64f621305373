// IoCohordinator: the archive I/O thread: owns the cache of unpacked blocks, finds packed blocks on request in a
// read-only mapping of their part (pread where that fails) and hands their pages to decompression job threads, so
// readers of archive files only wait for their block.
#pragma once

#include "core/ZrLockFreeStack.h"
#include "core/ZrSemaphore.h"
#include "core/ZrThread.h"
#include "platform/ZrTypes.h"

#include <atomic>

class CompactFileSystem;
class ZrArchiveToc;

class IoCohordinator : public ZrThread
{
public:
    static constexpr u32 NONE = 0xFFFF;
    // Every failed set-up logs this, then its reason, in one line; the mount adds nothing to it.
    static constexpr const char* SETUP_FAILED = "CompactFileSystem: Unable to initialize the IO cohordinator";

    // What one archive file holds of the cache: a block and its slot, or a load that is still pending.
    struct Reader
    {
        u32 m_uBlock = NONE;
        u32 m_uSlot = NONE;     // first page of the slot; NONE while pending or after a failed load
        bool m_bPending = false;
        bool m_bFailed = false;
        std::atomic<bool> m_bDone{false}; // set with the event, so a reader can look before it sleeps
        ZrSemaphore m_kEvent;   // raised once when a pending load ends
    };

    IoCohordinator();
    ~IoCohordinator() override;

    // Takes the merged tables, allocates the cache (about cacheBytes of unpacked blocks) and opens every part.
    // False, with one log line, on a bad block method, a cache that cannot be reserved or a part that does not open.
    bool Setup(const ZrArchiveToc& toc, const CompactFileSystem& archives, u32 cacheBytes, u32 jobs);

    // Makes block b the reader's (releasing what it held); n > 1 prefetches the n - 1 blocks after it.
    void Acquire(Reader& reader, u32 block, u32 n);
    // Loads count blocks from block on into the cache without a reader (read-ahead).
    void Prefetch(u32 block, u32 count);
    // How many blocks a reader keeps loading ahead: a quarter of the cache, at most 32 blocks.
    u32 GetReadAhead() const { return m_uReadAhead; }
    // Gives the reader's block back, first waiting for a pending load.
    void ReleaseReader(Reader& reader);
    // Waits for a pending load; false when the block could not be loaded.
    bool Wait(Reader& reader);
    const u8* GetSlotData(u32 slot) const { return m_pCache + u64(slot) * m_uPageSize; }

    u32 GetBlockSize() const { return m_uBlockSize; }
    u32 GetSlotCount() const { return m_uSlotCount; }
    u32 GetJobCount() const { return m_uJobCount; }
    // Blocks read and decoded since the start; for tests and statistics.
    u32 GetLoadCount() const { return m_uLoads.load(); }

    // Posts the shutdown request; join the thread afterwards.
    void PostShutdown();
    void Run() override;

private:
    class DecompressionJob;
    struct Request
    {
        ZrLockFreeNode m_kLink;
        Reader* m_pReader;
        u32 m_uBlock;
        u32 m_uCount;
    };

    void Post(Reader* reader, u32 block, u32 count);
    void Handle(const Request& request);
    void Finish(Reader* reader, u32 block, u32 slot, bool ok);
    void ReleaseBlock(u32 block);
    void PutRing(u32 word);
    u32 TakeSlot();
    bool LoadBlock(u32 block, u32 slot);
    bool ReadUnits(u32& part, u64& unitPosition, u8* target, u32 units, bool& first);
    // Decodes the next page of the load in progress; false when none is left.
    bool DecodeNext();
    bool DecodePage(const u8* source, u32 length, u8* target);
    static bool Fail(const char* message);

    // Tables
    u32* m_pEntries = nullptr;
    u32 m_uEntryCount = 0;
    u32 m_uBlockCount = 0;
    u32 m_uUnit = 0;
    u32 m_uBlockSize = 0;
    u32 m_uPages = 0;       // pages per block
    u32 m_uPageSize = 0;
    u32 m_uMethod = 0;
    u64 m_uPartUnits = 0;   // 0 for a single-file archive
    i64* m_pHandles = nullptr;
    const u8** m_ppMaps = nullptr; // per part: its bytes mapped read-only, or null to read it with pread
    u64* m_pMapSizes = nullptr;
    u32 m_uHandleCount = 0;

    // Cache
    u8* m_pCache = nullptr; // slot k's pages start at page k * pages per block
    u64 m_uCacheBytes = 0;
    u32 m_uSlotCount = 0;
    u32 m_uReadAhead = 1;
    u8* m_pReadBuffer = nullptr;
    std::atomic<u32>* m_pWords = nullptr; // blocks, then slots
    std::atomic<u32>* m_pRing = nullptr;  // 2 x slots word indices; EMPTY where a put has not landed yet
    u32 m_uRingTake = 0;
    std::atomic<u32> m_uRingPut{0};

    ZrSemaphore m_kRequests;
    ZrSemaphore m_kFreeEntries;
    ZrSemaphore m_kPagesRead;
    ZrLockFreeStack m_kPending;
    ZrLockFreeStack m_kRecycled;

    DecompressionJob** m_ppJobs = nullptr;
    u32 m_uJobCount = 0;
    std::atomic<bool> m_bShuttingDown{false};
    std::atomic<bool> m_bStopped{false};

    // The load in progress
    u32 m_auHeader[256 + 1];
    std::atomic<u32> m_uPagesTaken{0};
    std::atomic<u32> m_uPagesDone{0};
    std::atomic<bool> m_bLoadOk{true};
    u32 m_uLoadSlot = 0;
    const u8* m_pLoadSource = nullptr; // the packed block: in a part's mapping or in the read buffer
    std::atomic<u32> m_uLoads{0};
};
