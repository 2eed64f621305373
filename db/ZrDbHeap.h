// ZrDbHeap: the process-wide registry of every database memory block, the record-owner lookup and the text-buffer heap, under one recursive lock.
#pragma once

#include "db/ZrDbArena.h"
#include "db/ZrDbStlAllocator.h"

#include "core/ZrLibraryModule.h"
#include "core/ZrMutex.h"

#include <utility>

class ZrDb;
class ZrDbTable;

class ZrDbHeap
{
public:
    // The heap; made on first use when the database module has not made it yet.
    static ZrDbHeap* Get();
    static bool Create();
    // Frees every block still registered.
    static void Destroy();

    // A block under the owner (a ZrDb or another owner key); 0 when no memory is left.
    u32 AllocBlock(u32 size, const void* owner);
    void FreeBlock(u32 address);
    // Frees every block of the owner with the record blocks registered inside them and its free lists.
    void FreeBlocksOf(const void* owner);
    u32 GetBlockSize(u32 address);

    // count x record size bytes under the table's database, registered at the table's slot count.
    u32 AllocRecordBlock(u32 slotCount, ZrDbTable* table);
    void RegisterRecordBlock(u32 start, ZrDbTable* table, u32 firstRecordIndex);
    void RegisterRecordBlock(u32 start, ZrDbTable* table);
    void UnregisterRecordBlock(u32 start);
    void RegisterColumnDesc(u32 desc, ZrDbTable* table);
    void UnregisterColumnDesc(u32 desc) { UnregisterRecordBlock(desc); }
    void UnregisterTable(ZrDbTable* table);
    // The table whose registration starts at or below the address, and the record index there
    // (ZrDb::NONE_INDEX for a column description); null and NONE_INDEX when none starts at or below.
    ZrDbTable* FindRecordOwner(u32 address, u32* recordIndex);
    // The owner of the block containing the address; null when none.
    const void* FindDatabaseOf(u32 address);

    // Text and byte-array buffers cut from blocks of the owner database; sizes are multiples of 4.
    u32 AllocBuffer(const void* owner, u32 size);
    void FreeBuffer(const void* owner, u32 start, u32 size);
    // Writes the text as a code-212 buffer in place of the present one (0 frees it); the new data address.
    u32 SetText(u32 present, const void* owner, const char* text);

    ZrRecursiveLock& GetLock() { return m_kLock; }
    // Counts for tests: blocks of an owner, free ranges of an owner.
    u32 CountBlocksOf(const void* owner);
    u32 CountFreeRanges(const void* owner);

private:
    struct Block
    {
        u32 m_uSize;
        const void* m_pOwner;
    };
    struct RecordBlock
    {
        ZrDbTable* m_pTable;
        u32 m_uFirstIndex;
    };
    struct FreeSets
    {
        ZrDbSet<u32> m_kByAddress;
        ZrDbSet<std::pair<u32, u32>> m_kBySize;
    };

    void FreeBlockLocked(u32 address);

    ZrRecursiveLock m_kLock; // owner thread index, depth and a mutex
    ZrDbMap<u32, Block> m_kBlocks;
    ZrDbMap<const void*, ZrDbSet<u32>> m_kOwnerBlocks;
    ZrDbMap<u32, RecordBlock> m_kRecordBlocks;
    ZrDbMap<const void*, FreeSets> m_kFree;

    static ZrDbHeap* s_pSingleton;
};

class ZrDbHeapScope
{
public:
    explicit ZrDbHeapScope(ZrDbHeap* heap) : m_pHeap(heap) { m_pHeap->GetLock().Enter(); }
    ~ZrDbHeapScope() { Leave(); }
    // Lets the lock go before the scope ends.
    void Leave()
    {
        if (m_pHeap)
            m_pHeap->GetLock().Leave();
        m_pHeap = nullptr;
    }
    ZrDbHeapScope(const ZrDbHeapScope&) = delete;
    ZrDbHeapScope& operator=(const ZrDbHeapScope&) = delete;

private:
    ZrDbHeap* m_pHeap;
};

// The database library's module: starts the core first, makes the heap, and destroys it at shutdown.
class ZrDbModule : public ZrLibraryModule
{
public:
    static ZrDbModule* Get();
    void StartDependencies() override;
    void StartUp() override;
    void ShutDown() override;
};
