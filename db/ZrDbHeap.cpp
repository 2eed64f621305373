// ZrDbHeap: block and record-block registries, buffer heap with best fit and merging, the recursive heap lock.
#include "db/ZrDbHeap.h"

#include "core/ZrCoreLibraryModule.h"
#include "core/ZrLogger.h"
#include "db/ZrDbLoadWorkers.h"
#include "db/ZrDbSettings.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"

#include <cstring>
#include <new>

ZrDbHeap* ZrDbHeap::s_pSingleton = nullptr;

//-----------------------------------------------------------------------------
// Life
//-----------------------------------------------------------------------------

bool ZrDbHeap::Create()
{
    if (s_pSingleton)
        return true;
    if (!ZrDbArena::Init())
        return false;
    void* p = ZrAllocator::Alloc(sizeof(ZrDbHeap), alignof(ZrDbHeap));
    if (!p) {
        ZR_LOG_ERROR("ZrDbHeap::Create: out of memory\n");
        return false;
    }
    s_pSingleton = new (p) ZrDbHeap();
    return true;
}

void ZrDbHeap::Destroy()
{
    ZrDbHeap* heap = s_pSingleton;
    if (!heap)
        return;
    for (auto& [start, block] : heap->m_kBlocks)
        ZrDbArena::Free(start, block.m_uSize);
    s_pSingleton = nullptr;
    heap->~ZrDbHeap();
    ZrAllocator::Free(heap);
}

ZrDbHeap* ZrDbHeap::Get()
{
    if (!s_pSingleton && !Create())
        ZR_LOG_FATAL("ZrDbHeap: the database heap cannot be made\n");
    return s_pSingleton;
}

ZrDbModule* ZrDbModule::Get()
{
    static ZrDbModule s_kModule;
    return &s_kModule;
}

void ZrDbModule::StartDependencies()
{
    ZrLibraryModule::Start(ZrCoreLibraryModule::Get());
}

void ZrDbModule::StartUp()
{
    ZrDbHeap::Create();
}

void ZrDbModule::ShutDown()
{
    ZrDbLoadWorkers::Stop();
    ZrDbHeap::Destroy();
}

//-----------------------------------------------------------------------------
// Blocks
//-----------------------------------------------------------------------------

u32 ZrDbHeap::AllocBlock(u32 size, const void* owner)
{
    // The memory is asked for before the lock is taken.
    u32 block = ZrDbArena::Alloc(size);
    if (!block)
        return 0;
    ZrDbHeapScope lock(this);
    m_kBlocks[block] = Block{size, owner};
    m_kOwnerBlocks[owner].insert(block);
    return block;
}

void ZrDbHeap::FreeBlockLocked(u32 address)
{
    auto it = m_kBlocks.find(address);
    if (it == m_kBlocks.end()) {
        ZR_LOG_ERROR("ZrDbHeap::FreeBlock: 0x%08X is not a database block\n", address);
        return;
    }
    Block block = it->second;
    m_kBlocks.erase(it);
    auto owner = m_kOwnerBlocks.find(block.m_pOwner);
    if (owner != m_kOwnerBlocks.end()) {
        owner->second.erase(address);
        if (owner->second.empty())
            m_kOwnerBlocks.erase(owner);
    }
    ZrDbArena::Free(address, block.m_uSize);
}

void ZrDbHeap::FreeBlock(u32 address)
{
    if (!address)
        return;
    ZrDbHeapScope lock(this);
    FreeBlockLocked(address);
}

void ZrDbHeap::FreeBlocksOf(const void* owner)
{
    ZrDbHeapScope lock(this);
    auto owned = m_kOwnerBlocks.find(owner);
    if (owned != m_kOwnerBlocks.end()) {
        for (u32 start : owned->second) {
            auto it = m_kBlocks.find(start);
            u32 size = it->second.m_uSize;
            auto rb = m_kRecordBlocks.lower_bound(start);
            while (rb != m_kRecordBlocks.end() && rb->first < u64(start) + size)
                rb = m_kRecordBlocks.erase(rb);
            m_kBlocks.erase(it);
            ZrDbArena::Free(start, size);
        }
        m_kOwnerBlocks.erase(owned);
    }
    m_kFree.erase(owner);
}

u32 ZrDbHeap::GetBlockSize(u32 address)
{
    ZrDbHeapScope lock(this);
    auto it = m_kBlocks.find(address);
    return it == m_kBlocks.end() ? 0 : it->second.m_uSize;
}

u32 ZrDbHeap::CountBlocksOf(const void* owner)
{
    ZrDbHeapScope lock(this);
    auto it = m_kOwnerBlocks.find(owner);
    return it == m_kOwnerBlocks.end() ? 0 : static_cast<u32>(it->second.size());
}

u32 ZrDbHeap::CountFreeRanges(const void* owner)
{
    ZrDbHeapScope lock(this);
    auto it = m_kFree.find(owner);
    return it == m_kFree.end() ? 0 : static_cast<u32>(it->second.m_kByAddress.size());
}

//-----------------------------------------------------------------------------
// Record blocks
//-----------------------------------------------------------------------------

u32 ZrDbHeap::AllocRecordBlock(u32 slotCount, ZrDbTable* table)
{
    u64 bytes = u64(slotCount) * table->GetRecordSize();
    if (bytes == 0)
        return 0;
    if (bytes > 0xFFFF0000ull) {
        ZR_LOG_ERROR("ZrDbHeap::AllocRecordBlock: %u slots of %u bytes are too large\n", slotCount,
                     table->GetRecordSize());
        return 0;
    }
    u32 block = AllocBlock(static_cast<u32>(bytes), table->m_pDb);
    if (!block)
        return 0;
    RegisterRecordBlock(block, table);
    return block;
}

void ZrDbHeap::RegisterRecordBlock(u32 start, ZrDbTable* table, u32 firstRecordIndex)
{
    ZrDbHeapScope lock(this);
    m_kRecordBlocks[start] = RecordBlock{table, firstRecordIndex};
}

void ZrDbHeap::RegisterRecordBlock(u32 start, ZrDbTable* table)
{
    RegisterRecordBlock(start, table, table->GetSlotTotal());
}

void ZrDbHeap::UnregisterRecordBlock(u32 start)
{
    ZrDbHeapScope lock(this);
    m_kRecordBlocks.erase(start);
}

void ZrDbHeap::RegisterColumnDesc(u32 desc, ZrDbTable* table)
{
    RegisterRecordBlock(desc, table, ZrDb::NONE_INDEX);
}

void ZrDbHeap::UnregisterTable(ZrDbTable* table)
{
    ZrDbHeapScope lock(this);
    // The table's own blocks and descriptions are looked up by address: a walk over the registry of every
    // database would make clearing a database quadratic in its tables.
    auto drop = [&](u32 start) {
        auto it = m_kRecordBlocks.find(start);
        if (it != m_kRecordBlocks.end() && it->second.m_pTable == table)
            m_kRecordBlocks.erase(it);
    };
    for (const ZrDbPool& pool : table->m_vPools)
        drop(pool.m_uBlock);
    for (const ZrDbColumn* column : table->m_vColumns)
        drop(ZrDbArena::AddressOf(column->m_pDesc));
}

ZrDbTable* ZrDbHeap::FindRecordOwner(u32 address, u32* recordIndex)
{
    ZrDbHeapScope lock(this);
    auto it = m_kRecordBlocks.upper_bound(address);
    if (it == m_kRecordBlocks.begin()) {
        if (recordIndex)
            *recordIndex = ZrDb::NONE_INDEX;
        return nullptr;
    }
    --it;
    const RecordBlock& rb = it->second;
    if (recordIndex) {
        u32 size = rb.m_pTable->GetRecordSize();
        if (rb.m_uFirstIndex == ZrDb::NONE_INDEX || size == 0)
            *recordIndex = ZrDb::NONE_INDEX;
        else
            *recordIndex = (address - it->first) / size + rb.m_uFirstIndex;
    }
    return rb.m_pTable;
}

const void* ZrDbHeap::FindDatabaseOf(u32 address)
{
    ZrDbHeapScope lock(this);
    auto it = m_kBlocks.upper_bound(address);
    if (it == m_kBlocks.begin())
        return nullptr;
    --it;
    if (u64(it->first) + it->second.m_uSize > address)
        return it->second.m_pOwner;
    return nullptr;
}

//-----------------------------------------------------------------------------
// Buffer heap
//-----------------------------------------------------------------------------

u32 ZrDbHeap::AllocBuffer(const void* owner, u32 size)
{
    if (size == 0)
        return 0;
    ZrDbHeapScope lock(this);
    FreeSets& sets = m_kFree[owner];
    u32 start, rangeSize;
    auto fit = sets.m_kBySize.lower_bound({size, 0u});
    if (fit != sets.m_kBySize.end()) {
        rangeSize = fit->first;
        start = fit->second;
        sets.m_kBySize.erase(fit);
        sets.m_kByAddress.erase(start);
    } else {
        u32 blockSize = ZrDbTextBlockSize() & ~3u;
        if (blockSize < size)
            blockSize = size;
        if (blockSize > 0xFFFFFFF0u) {
            ZR_LOG_ERROR("ZrDbHeap::AllocBuffer: %u bytes are too large\n", size);
            return 0;
        }
        // One byte more than is ever handed out, so that free ranges of two blocks never touch.
        start = AllocBlock(blockSize + 1, owner);
        if (!start)
            return 0;
        rangeSize = blockSize;
    }
    if (rangeSize > size)
        FreeBuffer(owner, start + size, rangeSize - size);
    return start;
}

void ZrDbHeap::FreeBuffer(const void* owner, u32 start, u32 size)
{
    if (!start || !size)
        return;
    ZrDbHeapScope lock(this);
    FreeSets& sets = m_kFree[owner];
    u8* base = ZrDbArena::s_pBase;
    auto next = sets.m_kByAddress.find(start + size);
    if (next != sets.m_kByAddress.end()) {
        u32 nextSize = ZrDbLoadU32(base + *next);
        sets.m_kBySize.erase({nextSize, *next});
        sets.m_kByAddress.erase(next);
        size += nextSize;
    }
    bool grownPrevious = false;
    auto prev = sets.m_kByAddress.lower_bound(start);
    if (prev != sets.m_kByAddress.begin()) {
        --prev;
        u32 prevSize = ZrDbLoadU32(base + *prev);
        if (*prev + prevSize == start) {
            sets.m_kBySize.erase({prevSize, *prev});
            start = *prev;
            size += prevSize;
            grownPrevious = true;
        }
    }
    auto block = m_kBlocks.upper_bound(start);
    if (block != m_kBlocks.begin()) {
        --block;
        if (block->first == start && block->second.m_uSize == size + 1) {
            if (grownPrevious)
                sets.m_kByAddress.erase(start);
            FreeBlockLocked(start);
            return;
        }
    }
    ZrDbStoreU32(base + start, size);
    sets.m_kBySize.insert({size, start});
    if (!grownPrevious)
        sets.m_kByAddress.insert(start);
}

u32 ZrDbHeap::SetText(u32 present, const void* owner, const char* text)
{
    u32 n = text ? static_cast<u32>(std::strlen(text)) : 0;
    u32 data = ZrDbValue::SetString8(present, owner, ZrDb::COLUMN_TYPE_STRING32, n, text == nullptr);
    if (data)
        std::memcpy(ZrDbArena::Ptr(data), text, n + 1);
    return data;
}
