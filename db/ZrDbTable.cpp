// ZrDbTable: columns and layout, record pools, record life, selection by index or scan.
#include "db/ZrDbTable.h"

#include "core/ZrAssert.h"
#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbSettings.h"
#include "db/ZrDbValue.h"

#include <cstdint>
#include <cstring>
#include <new>

//-----------------------------------------------------------------------------
// Columns
//-----------------------------------------------------------------------------

ZrDbColumn::ZrDbColumn(ZrDbTable* table, ZrDbColumnDesc* desc)
    : m_pTable(table), m_pDesc(desc), m_uValueOffset(0), m_uFlagsOffset(0), m_uNullMask(0)
{
}

u32 ZrDbColumn::GetLength() const
{
    u16 type = GetType();
    if (ZrDb::IsFixedLengthType(type))
        return m_pDesc->m_uParam;
    return 0;
}

void ZrDbColumn::SetBaseYear(u16 year)
{
    m_pDesc->m_uParam = year;
    m_pTable->MarkChanged();
}

ZrDbFieldRef ZrDbColumn::GetDefaultRef() const
{
    ZrDbFieldRef ref;
    u16 type = GetType();
    if (ZrDb::IsFixedLengthType(type))
        ref.m_pValue = ZrDbArena::Ptr(ZrDbLoadU32(m_pDesc->m_auDefault));
    else
        ref.m_pValue = m_pDesc->m_auDefault;
    ref.m_pColumn = this;
    ref.m_kRow = ZrDbRowRef::FromRecord(GetPseudoRecord());
    ref.m_pFlags = IsNullable() ? &m_pDesc->m_uFlags : nullptr;
    ref.m_uNullMask = ZrDbColumnDesc::FLAG_DEFAULT_NULL;
    return ref;
}

void ZrDbColumn::SetLength(u32 length)
{
    u16 type = GetType();
    if (!ZrDb::IsFixedLengthType(type)) {
        ZR_LOG_ERROR("ZrDbColumn::SetLength: column \"%s\" of type %u has no length\n", GetName(), type);
        return;
    }
    if (!m_pTable->m_vPools.empty()) {
        ZR_LOG_ERROR("ZrDbColumn::SetLength: table \"%s\" holds records\n", m_pTable->GetName());
        return;
    }
    u32 limit = type == ZrDb::COLUMN_TYPE_FIXED_WSTRING ? 0x7FFF0000u : 0xFFFF0000u;
    if (length > limit) {
        ZR_LOG_ERROR("ZrDbColumn::SetLength: length %u of column \"%s\" is too large\n", length, GetName());
        return;
    }
    m_pDesc->m_uParam = length;
    m_pTable->m_pDesc->m_uFlags |= ZrDbTableDesc::FLAG_CHANGED | ZrDbTableDesc::FLAG_LAYOUT_STALE;

    ZrDbHeap* heap = ZrDbHeap::Get();
    const void* owner = m_pTable->m_pDb;
    u32 width = ZrDb::FieldWidth(type, length);
    u32 newSize = (6 + width + 3) & ~3u;
    u32 data = ZrDbLoadU32(m_pDesc->m_auDefault);
    u32 head = 0;
    if (data) {
        u32 oldHead = data - 6;
        u32 oldSize = (6 + ZrDbLoadU32(ZrDbArena::Ptr(oldHead) + 2) + 3) & ~3u;
        if (newSize <= oldSize) {
            head = oldHead;
            if (newSize < oldSize)
                heap->FreeBuffer(owner, oldHead + newSize, oldSize - newSize);
        } else
            heap->FreeBuffer(owner, oldHead, oldSize);
    }
    if (!head)
        head = heap->AllocBuffer(owner, newSize);
    if (!head) {
        ZR_LOG_ERROR("ZrDbColumn::SetLength: no buffer for the default of \"%s\"\n", GetName());
        ZrDbStoreU32(m_pDesc->m_auDefault, 0);
    } else {
        u8* p = ZrDbArena::Ptr(head);
        std::memset(p, 0, newSize);
        p[0] = 0x00;
        p[1] = 0xF4; // code 244, high byte first
        ZrDbStoreU32(p + 2, width);
        ZrDbStoreU32(m_pDesc->m_auDefault, head + 6);
    }
    // Null when nullable, else the empty value: the zeroed buffer is the empty text or byte array.
    if (IsNullable())
        m_pDesc->m_uFlags |= ZrDbColumnDesc::FLAG_DEFAULT_NULL;
    m_pTable->UpdateLayout();
}

void ZrDbColumn::SetTargetTable(const ZrDbTable* table)
{
    m_pDesc->m_uParam = table ? table->GetId() : ZrDb::NO_TARGET;
    m_pTable->MarkChanged();
}

ZrDbTable* ZrDbColumn::GetTargetTable() const
{
    if (m_pDesc->m_uParam == ZrDb::NO_TARGET)
        return nullptr;
    ZrDbTable* target = m_pTable->m_pDb->FindTableById(m_pDesc->m_uParam);
    return target && target->GetId() == m_pDesc->m_uParam ? target : nullptr;
}

ZrDbTable* ZrDbColumn::GetTargetTable(const u32* tableIds) const
{
    if (!tableIds)
        return GetTargetTable();
    if (m_pDesc->m_uParam == ZrDb::NO_TARGET)
        return nullptr;
    // The id is the one the table found has: no look into that table's description.
    const ZrDb* db = m_pTable->m_pDb;
    const u32 param = m_pDesc->m_uParam;
    i32 i = ZrDb::FindTableIndexById(param, tableIds, db->GetTableCount());
    return i >= 0 && tableIds[i] == param ? db->GetTable(static_cast<u32>(i)) : nullptr;
}

void ZrDbColumn::SetEnumText(const char* text)
{
    u16 type = GetType();
    if (!ZrDb::IsEnumType(type)) {
        ZR_LOG_ERROR("ZrDbColumn::SetEnumText: column \"%s\" is not an enumeration\n", GetName());
        return;
    }
    // A loaded column's text lies in the image and is not a heap buffer: leave it there.
    u32 present = (m_pDesc->m_uFlags & ZrDbColumnDesc::FLAG_OWNED) ? m_pDesc->m_uParam : 0;
    m_pDesc->m_uParam = ZrDbHeap::Get()->SetText(present, m_pTable->m_pDb, text);
    m_pTable->MarkChanged();
}

void ZrDbColumn::SetFloatText(const char* text)
{
    if (GetType() != ZrDb::COLUMN_TYPE_FLOAT_EXT) {
        ZR_LOG_ERROR("ZrDbColumn::SetFloatText: column \"%s\" is not of type 52\n", GetName());
        return;
    }
    u32 present = (m_pDesc->m_uFlags & ZrDbColumnDesc::FLAG_OWNED) ? m_pDesc->m_uText : 0;
    m_pDesc->m_uText = ZrDbHeap::Get()->SetText(present, m_pTable->m_pDb, text);
    m_pTable->MarkChanged();
}

const char* ZrDbColumn::GetEnumText() const
{
    u16 type = GetType();
    if (!ZrDb::IsEnumType(type))
        return nullptr;
    return reinterpret_cast<const char*>(ZrDbArena::Ptr(m_pDesc->m_uParam));
}

void ZrDbColumn::RemoveIndex(ZrDbIndex* index)
{
    for (u32 i = 0; i < m_vIndexes.size(); ++i) {
        if (m_vIndexes[i] == index) {
            m_vIndexes.erase(m_vIndexes.begin() + i);
            return;
        }
    }
}

//-----------------------------------------------------------------------------
// Table schema
//-----------------------------------------------------------------------------

ZrDbTable::ZrDbTable(ZrDb* db, ZrDbTableDesc* desc)
    : m_pDesc(desc), m_pDb(db), m_uFreeHint(ZrDb::NONE_INDEX), m_uRoomFrom(0), m_uTag(0), m_uLiveTotal(0),
      m_pColumnBlock(nullptr), m_uColumnBlockCount(0)
{
    // The tag word lives in the arena so that every record can name its table in 4 bytes.
    m_uTag = ZrDbArena::Alloc(4);
    if (m_uTag)
        ZrDbStoreU32(ZrDbArena::Ptr(m_uTag), ZrDbObjectSlots::Add(this));
    else
        ZR_LOG_FATAL("ZrDbTable: no arena memory for the table tag\n");
}

ZrDbTable::~ZrDbTable()
{
    Destroy();
    if (m_uTag) {
        ZrDbObjectSlots::Remove(ZrDbLoadU32(ZrDbArena::Ptr(m_uTag)));
        ZrDbArena::Free(m_uTag, 4);
        m_uTag = 0;
    }
}

i32 ZrDbTable::FindColumn(const char* name) const
{
    if (!name)
        return -1;
    for (u32 i = 0; i < m_vColumns.size(); ++i) {
        if (std::strcmp(m_vColumns[i]->GetName(), name) == 0)
            return static_cast<i32>(i);
    }
    return -1;
}

void ZrDbTable::Rename(const char* name)
{
    if (!name || std::strcmp(GetName(), name) == 0)
        return;
    m_pDesc->m_uName = m_pDb->AllocName(name);
    MarkChanged();
}

ZrDbColumn* ZrDbTable::AddColumn(const char* name, u16 type)
{
    if (!ZrDb::IsValidType(type)) {
        ZR_LOG_ERROR("ZrDbTable::AddColumn: invalid type code %u for \"%s\"\n", type, name ? name : "");
        return nullptr;
    }
    if (!m_vPools.empty()) {
        ZR_LOG_ERROR("ZrDbTable::AddColumn: table \"%s\" holds records\n", GetName());
        return nullptr;
    }
    u32 descAddress = m_pDb->AllocBlock(sizeof(ZrDbColumnDesc));
    void* p = ZrAllocator::Alloc(sizeof(ZrDbColumn), alignof(ZrDbColumn));
    if (!descAddress || !p) {
        ZR_LOG_ERROR("ZrDbTable::AddColumn: out of memory\n");
        m_pDb->FreeBlock(descAddress);
        ZrAllocator::Free(p);
        return nullptr;
    }
    auto* desc = reinterpret_cast<ZrDbColumnDesc*>(ZrDbArena::Ptr(descAddress));
    std::memset(desc, 0, sizeof(*desc));
    desc->m_uName = m_pDb->AllocName(name ? name : "");
    desc->m_uType = type;
    desc->m_uDefaultTag = m_uTag;
    desc->m_uDefaultFlags = ZR_DB_RECORD_NEW;
    desc->m_uFlags = ZrDbColumnDesc::FLAG_NULLABLE | ZrDbColumnDesc::FLAG_OWNED;

    ZrDbColumn* column = new (p) ZrDbColumn(this, desc);
    ZrDbHeap::Get()->RegisterColumnDesc(descAddress, this);
    switch (type) {
    case ZrDb::COLUMN_TYPE_FLOAT_EXT: {
        f32 one = 1.0f;
        std::memcpy(&desc->m_uParam, &one, 4);
        break;
    }
    case ZrDb::COLUMN_TYPE_REFERENCE:
        desc->m_uParam = ZrDb::NO_TARGET;
        break;
    case ZrDb::COLUMN_TYPE_FIXED_STRING:
    case ZrDb::COLUMN_TYPE_FIXED_WSTRING:
    case ZrDb::COLUMN_TYPE_FIXED_BINARY:
        column->SetLength(0);
        break;
    default:
        break;
    }
    if (type != ZrDb::COLUMN_TYPE_POINTER) {
        ZrDbValue value;
        value.BindDefault(column);
        ZrDbValue::Clear(&value);
    }
    m_vColumns.push_back(column);
    MarkChanged();
    UpdateLayout();
    return column;
}

ZrDbIndex* ZrDbTable::AddIndex(ZrDbColumn* column, u32 kind)
{
    i32 number = -1;
    for (i32 i = static_cast<i32>(m_vColumns.size()) - 1; i >= 0; --i) {
        if (m_vColumns[i] == column) {
            number = i;
            break;
        }
    }
    if (number < 0 || kind > 3) {
        ZR_LOG_ERROR("ZrDbTable::AddIndex: bad column or kind %u for table \"%s\"\n", kind, GetName());
        return nullptr;
    }
    u32 descAddress = m_pDb->AllocBlock(sizeof(ZrDbIndexDesc));
    if (!descAddress)
        return nullptr;
    auto* desc = reinterpret_cast<ZrDbIndexDesc*>(ZrDbArena::Ptr(descAddress));
    desc->m_uFlags = static_cast<u8>(kind | ZrDbIndexDesc::FLAG_OWNED);
    desc->m_uColumnCount = 1;
    desc->m_uReserved = 0;
    desc->m_aKeys[0].m_uColumn = static_cast<u16>(number);
    desc->m_aKeys[0].m_uStringMode = STRING_MODE_EXACT;
    ZrDbIndex* index = ZrDbIndex::Create(desc, this);
    if (!index) {
        m_pDb->FreeBlock(descAddress);
        return nullptr;
    }
    m_vIndexes.push_back(index);
    MarkChanged();
    FillIndex(index);
    return index;
}

void ZrDbTable::UpdateLayout()
{
    m_pDesc->m_uFlags &= ~ZrDbTableDesc::FLAG_LAYOUT_STALE;
    // Null bits after the head, one per nullable column in column order; the fields after the null bits.
    u32 bit = 8 * ZrDbTableDesc::RECORD_HEAD_SIZE, nullable = 0;
    for (const ZrDbColumn* column : m_vColumns)
        nullable += column->IsNullable() ? 1 : 0;
    u32 position = (bit + nullable + 7) / 8;
    for (ZrDbColumn* column : m_vColumns) {
        if (column->IsNullable()) {
            column->m_uFlagsOffset = bit / 8;
            column->m_uNullMask = static_cast<u8>(1u << (bit % 8));
            ++bit;
        } else {
            column->m_uFlagsOffset = 0;
            column->m_uNullMask = 0;
        }
        column->m_uValueOffset = position;
        position += column->GetWidth();
    }
    m_pDesc->m_uRecordSize = position;
}

bool ZrDbTable::BuildColumns()
{
    auto* descs = reinterpret_cast<ZrDbColumnDesc*>(ZrDbArena::Ptr(m_pDesc->m_uColumns));
    u32 count = m_pDesc->m_uColumnCount, nullable = 0;
    for (u32 i = 0; i < count; ++i) {
        if (!ZrDb::IsValidType(descs[i].m_uType)) {
            ZR_LOG_ERROR("ZrDbTable::BuildColumns: column %u of \"%s\" has the invalid type %u\n", i, GetName(),
                         descs[i].m_uType);
            return false;
        }
        nullable += (descs[i].m_uFlags & ZrDbColumnDesc::FLAG_NULLABLE) ? 1 : 0;
    }
    if (!count) {
        UpdateLayout();
        return true;
    }
    // The column objects of a description share one room of the database's, which its next Clear takes back;
    // columns added later have blocks of their own.
    static_assert(alignof(ZrDbColumn) <= 16, "a room is 16-byte aligned");
    ZR_ASSERT(!m_pColumnBlock);
    if (m_pColumnBlock || u64(count) * sizeof(ZrDbColumn) > ZrAllocator::MAX_ALLOC)
        return false;
    auto* columns = static_cast<ZrDbColumn*>(m_pDb->TakeColumnRoom(count * u32(sizeof(ZrDbColumn))));
    // The load that called this names the failure.
    if (!columns)
        return false;
    m_pColumnBlock = columns;
    m_uColumnBlockCount = count;
    const bool first = m_vColumns.empty();
    m_vColumns.reserve(m_vColumns.size() + count);
    // Columns made for a table without any are laid out as they are made, as UpdateLayout lays them out.
    u32 bit = 8 * ZrDbTableDesc::RECORD_HEAD_SIZE, position = (bit + nullable + 7) / 8;
    for (u32 i = 0; i < count; ++i) {
        ZrDbColumn* column = new (&columns[i]) ZrDbColumn(this, &descs[i]);
        m_vColumns.push_back(column);
        if (column->IsNullable()) {
            column->m_uFlagsOffset = bit / 8;
            column->m_uNullMask = static_cast<u8>(1u << (bit % 8));
            ++bit;
        }
        column->m_uValueOffset = position;
        position += column->GetWidth();
    }
    // The descriptions lie side by side, and an owner lookup takes the nearest registered start below an
    // address: one registration at the first covers the pseudo-record of each.
    ZrDbHeap::Get()->RegisterColumnDesc(ZrDbArena::AddressOf(&descs[0]), this);
    if (!first) {
        UpdateLayout();
        return true;
    }
    m_pDesc->m_uFlags &= ~ZrDbTableDesc::FLAG_LAYOUT_STALE;
    m_pDesc->m_uRecordSize = position;
    return true;
}

void ZrDbTable::Destroy()
{
    ZrDbHeap* heap = ZrDbHeap::Get();
    for (ZrDbIndex* index : m_vIndexes)
        delete index;
    m_vIndexes.clear();
    for (ZrDbColumn* column : m_vColumns) {
        ZrDbColumnDesc* desc = column->m_pDesc;
        if (desc->m_uFlags & ZrDbColumnDesc::FLAG_OWNED) {
            u16 type = desc->m_uType;
            if (ZrDb::IsEnumType(type))
                desc->m_uParam = heap->SetText(desc->m_uParam, m_pDb, nullptr);
            if (type == ZrDb::COLUMN_TYPE_FLOAT_EXT)
                desc->m_uText = heap->SetText(desc->m_uText, m_pDb, nullptr);
            if (ZrDb::IsHeapType(type)) {
                ZrDbValue value;
                value.BindDefault(column);
                value.m_pAfterWrite = nullptr;
                ZrDbValue::Clear(&value);
            }
            if (ZrDb::IsFixedLengthType(type)) {
                u32 data = ZrDbLoadU32(desc->m_auDefault);
                if (data) {
                    u32 width = ZrDbLoadU32(ZrDbArena::Ptr(data - 4));
                    heap->FreeBuffer(m_pDb, data - 6, (6 + width + 3) & ~3u);
                }
            }
        }
        heap->UnregisterColumnDesc(ZrDbArena::AddressOf(desc));
        if (desc->m_uFlags & ZrDbColumnDesc::FLAG_OWNED) {
            heap->FreeBlock(desc->m_uName);
            heap->FreeBlock(ZrDbArena::AddressOf(desc));
        }
        column->~ZrDbColumn();
        // A column of the shared block goes with the block.
        auto at = reinterpret_cast<uintptr_t>(column), block = reinterpret_cast<uintptr_t>(m_pColumnBlock);
        if (at - block >= uintptr_t(m_uColumnBlockCount) * sizeof(ZrDbColumn))
            ZrAllocator::Free(column);
    }
    m_vColumns.clear();
    // The shared block is the database's.
    m_pColumnBlock = nullptr;
    m_uColumnBlockCount = 0;
    if (m_pDesc && (m_pDesc->m_uFlags & ZrDbTableDesc::FLAG_OWNED)) {
        for (const ZrDbPool& pool : m_vPools) {
            if (pool.m_bOwned)
                heap->FreeBlock(pool.m_uBlock);
        }
        heap->FreeBlock(m_pDesc->m_uName);
        heap->FreeBlock(ZrDbArena::AddressOf(m_pDesc));
        m_pDesc = nullptr;
    }
    heap->UnregisterTable(this);
    m_vPools.clear();
    m_uFreeHint = ZrDb::NONE_INDEX;
    m_uRoomFrom = 0;
    m_uLiveTotal = 0;
}

//-----------------------------------------------------------------------------
// Pools and records
//-----------------------------------------------------------------------------

void ZrDbTable::SetSlotTotal(u32 count)
{
    u32 word = m_pDesc->m_uIdAndSize;
    m_pDesc->m_uIdAndSize = (word & ZrDb::IdMask(word)) | count;
}

i32 ZrDbTable::FindPool(u32 recordIndex) const
{
    // The last pool whose first record index is not above the index.
    u32 lo = 0, hi = static_cast<u32>(m_vPools.size());
    while (lo < hi) {
        u32 mid = (lo + hi) / 2;
        if (m_vPools[mid].m_uFirstIndex <= recordIndex)
            lo = mid + 1;
        else
            hi = mid;
    }
    return static_cast<i32>(lo) - 1;
}

void ZrDbTable::InitRecord(u8* record)
{
    record[0] = ZR_DB_RECORD_NEW;
    ZrDbStoreU32(record + 4, m_uTag);
    u32 address = ZrDbArena::AddressOf(record);
    for (u32 i = static_cast<u32>(m_vColumns.size()); i-- > 0;) {
        ZrDbColumn* column = m_vColumns[i];
        u16 type = column->GetType();
        if (type == ZrDb::COLUMN_TYPE_POINTER) {
            if (column->m_uNullMask)
                record[column->m_uFlagsOffset] |= column->m_uNullMask;
            ZrDbStoreU32(record + column->m_uValueOffset, 0);
            continue;
        }
        if (ZrDb::IsHeapType(type))
            ZrDbStoreU32(record + column->m_uValueOffset, 0);
        ZrDbValue value;
        value.BindRecord(address, column);
        ZrDbValue::CopyValue(column->GetDefaultRef(), &value);
    }
    record[0] |= ZR_DB_RECORD_FREE;
}

u32 ZrDbTable::PoolRows(u32 recordSize, u32 slotCount, u32 largestIndex)
{
    if (recordSize == 0)
        return 0;
    u32 rows = ZrDbMaxMemory() / recordSize;
    u32 factor = ZrDbGrowFactor();
    u32 grow = factor ? slotCount / factor : 0;
    if (grow > rows)
        rows = grow;
    if (rows < ZrDbMinRows())
        rows = ZrDbMinRows();
    else if (rows > ZrDbMaxRows())
        rows = ZrDbMaxRows();
    u32 room = largestIndex > slotCount ? largestIndex - slotCount - 1 : 0;
    return rows < room ? rows : room;
}

bool ZrDbTable::AddPool()
{
    u32 recordSize = GetRecordSize();
    if (recordSize == 0) {
        ZR_LOG_ERROR("ZrDbTable::AddPool: table \"%s\" has record size 0\n", GetName());
        return false;
    }
    u32 slots = GetSlotTotal();
    u32 rows = PoolRows(recordSize, slots, ZrDb::IndexMask(m_pDesc->m_uIdAndSize));
    if (rows == 0) {
        ZR_LOG_ERROR("ZrDbTable::AddPool: table \"%s\" has used up its record indexes\n", GetName());
        return false;
    }
    ZrDbHeap* heap = ZrDbHeap::Get();
    u32 block = heap->AllocRecordBlock(rows, this);
    if (!block) {
        ZR_LOG_ERROR("ZrDbTable::AddPool: no memory for %u records of table \"%s\"\n", rows, GetName());
        return false;
    }
    m_vPools.push_back(ZrDbPool{slots, block, rows, 0, 0, 0, true, 0});
    SetSlotTotal(slots + rows);
    u8* base = ZrDbArena::Ptr(block);
    std::memset(base, 0, size_t(rows) * recordSize);
    for (u32 i = 0; i < rows; ++i)
        InitRecord(base + size_t(i) * recordSize);
    return true;
}

bool ZrDbTable::AddImagePool(u32 block, u32 capacity)
{
    if (!block || !capacity)
        return false;
    u32 first = GetSlotTotal();
    m_vPools.push_back(ZrDbPool{first, block, capacity, 0, 0, 0, false, 0});
    SetSlotTotal(first + capacity);
    ZrDbHeap::Get()->RegisterRecordBlock(block, this, first);
    return true;
}

void ZrDbTable::SetImagePoolCounts(u32 occupied, u32 live, u32 highWater, u32 firstFree)
{
    ZrDbPool& pool = m_vPools.back();
    pool.m_uOccupied = occupied;
    pool.m_uLive = live;
    pool.m_uHighWater = highWater;
    m_uLiveTotal += live;
    // The first free slot is where the next record goes.
    if (m_uFreeHint == ZrDb::NONE_INDEX && firstFree != ZrDb::NONE_INDEX)
        m_uFreeHint = pool.m_uFirstIndex + firstFree;
}

bool ZrDbTable::FindFreeSlot(u32* poolIndex, u32* recordIndex)
{
    if (m_uFreeHint != ZrDb::NONE_INDEX) {
        i32 p = FindPool(m_uFreeHint);
        *recordIndex = m_uFreeHint;
        m_uFreeHint = ZrDb::NONE_INDEX;
        if (p >= 0) {
            *poolIndex = static_cast<u32>(p);
            return true;
        }
    }
    // The first pool with room and its first free slot, found from the lower bounds kept
    // on the way, so that appending stays cheap in large tables.
    u32 chosen = m_uRoomFrom;
    for (; chosen < m_vPools.size(); ++chosen) {
        if (m_vPools[chosen].m_uOccupied < m_vPools[chosen].m_uCapacity)
            break;
    }
    m_uRoomFrom = chosen;
    if (chosen == m_vPools.size() && !AddPool())
        return false;
    ZrDbPool& pool = m_vPools[chosen];
    const u8* base = ZrDbArena::Ptr(pool.m_uBlock);
    u32 size = GetRecordSize();
    for (u32 slot = pool.m_uFreeFrom; slot < pool.m_uCapacity; ++slot) {
        if (IsFreeSlot(base + size_t(slot) * size)) {
            pool.m_uFreeFrom = slot;
            *poolIndex = chosen;
            *recordIndex = pool.m_uFirstIndex + slot;
            return true;
        }
    }
    ZR_LOG_ERROR("ZrDbTable::FindFreeSlot: pool counts of \"%s\" are inconsistent\n", GetName());
    return false;
}

bool ZrDbTable::NewRecord(ZrDbRowRef* row)
{
    *row = ZrDbRowRef{0, 0};
    // A table made at run time has no layout until one is computed; no record exists yet then.
    if ((m_pDesc->m_uFlags & ZrDbTableDesc::FLAG_LAYOUT_STALE) && m_vPools.empty())
        UpdateLayout();
    u32 poolIndex, recordIndex;
    if (!FindFreeSlot(&poolIndex, &recordIndex)) {
        ZR_LOG_ERROR("ZrDbTable::NewRecord: table \"%s\" cannot grow\n", GetName());
        return false;
    }
    ZrDbPool& pool = m_vPools[poolIndex];
    u32 slot = recordIndex - pool.m_uFirstIndex;
    u8* record = ZrDbArena::Ptr(pool.m_uBlock) + size_t(slot) * GetRecordSize();
    ++pool.m_uOccupied;
    ++pool.m_uLive;
    ++m_uLiveTotal;
    if (slot >= pool.m_uHighWater)
        pool.m_uHighWater = slot + 1;
    // A run-time pool's slot may still hold text buffers of a deleted record or of its free
    // initialisation; give them back before the field is zeroed, or they stay until Clear.
    if (pool.m_bOwned) {
        ZrDbHeap* heap = ZrDbHeap::Get();
        for (ZrDbColumn* column : m_vColumns) {
            u16 type = column->GetType();
            u8* field = record + column->m_uValueOffset;
            u32 data = ZrDb::IsHeapType(type) ? ZrDbLoadU32(field) : 0;
            if (data) {
                u32 size = ZrDbValue::BufferSize(type, ZrDbValue::BufferLength(data, type));
                heap->FreeBuffer(m_pDb, data - 2 - ZrDb::BufferLengthWidth(type), size);
                ZrDbStoreU32(field, 0);
            }
        }
    }
    InitRecord(record);
    record[0] &= static_cast<u8>(~ZR_DB_RECORD_FREE);
    u32 address = ZrDbArena::AddressOf(record);

    u32 nextPool, nextIndex;
    if (FindFreeSlot(&nextPool, &nextIndex))
        m_uFreeHint = nextIndex;
    MarkChanged();
    for (ZrDbIndex* index : m_vIndexes)
        index->Insert(address);
    *row = ZrDbRowRef::FromRecord(address);
    return true;
}

void ZrDbTable::ReleasePool(u32 poolIndex)
{
    ZrDbPool pool = m_vPools[poolIndex];
    if (m_uFreeHint != ZrDb::NONE_INDEX && m_uFreeHint >= pool.m_uFirstIndex)
        m_uFreeHint = ZrDb::NONE_INDEX;
    if (m_uRoomFrom > poolIndex)
        m_uRoomFrom = poolIndex;
    ZrDbHeap* heap = ZrDbHeap::Get();
    heap->UnregisterRecordBlock(pool.m_uBlock);
    if (pool.m_bOwned)
        heap->FreeBlock(pool.m_uBlock);
    SetSlotTotal(GetSlotTotal() - pool.m_uCapacity);
    m_vPools.erase(m_vPools.begin() + poolIndex);
}

void ZrDbTable::DeleteRecord(u32 record, u32 recordIndex)
{
    u8* p = ZrDbArena::Ptr(record);
    if (!p || !IsLive(p))
        return;
    i32 found = FindPool(recordIndex);
    if (found < 0 || recordIndex - m_vPools[found].m_uFirstIndex >= m_vPools[found].m_uCapacity ||
        m_vPools[found].m_uBlock + (recordIndex - m_vPools[found].m_uFirstIndex) * GetRecordSize() != record) {
        // A wrong pairing would corrupt another record's pool counts.
        ZR_LOG_ERROR("ZrDbTable::DeleteRecord: record 0x%08X is not index %u of table \"%s\"\n", record, recordIndex,
                     GetName());
        return;
    }
    for (ZrDbIndex* index : m_vIndexes)
        index->Erase(record);
    p[0] |= ZR_DB_RECORD_FREE;
    ZrDbPool& pool = m_vPools[found];
    --pool.m_uLive;
    --m_uLiveTotal;
    if (p[0] & ZR_DB_RECORD_REFERENCED)
        return;
    --pool.m_uOccupied;
    u32 slot = recordIndex - pool.m_uFirstIndex;
    if (slot < pool.m_uFreeFrom)
        pool.m_uFreeFrom = slot;
    if (static_cast<u32>(found) < m_uRoomFrom)
        m_uRoomFrom = static_cast<u32>(found);
    u32 k = slot;
    if (slot + 1 == pool.m_uHighWater) {
        const u8* base = ZrDbArena::Ptr(pool.m_uBlock);
        u32 size = GetRecordSize();
        --pool.m_uHighWater;
        while (pool.m_uHighWater > 0 && IsFreeSlot(base + size_t(pool.m_uHighWater - 1) * size))
            --pool.m_uHighWater;
        k = pool.m_uHighWater;
    }
    if (pool.m_uOccupied == 0 && static_cast<u32>(found) + 1 == m_vPools.size()) {
        while (!m_vPools.empty() && m_vPools.back().m_uOccupied == 0)
            ReleasePool(static_cast<u32>(m_vPools.size() - 1));
    } else if (pool.m_uFirstIndex + k < m_uFreeHint)
        m_uFreeHint = pool.m_uFirstIndex + k;
    MarkChanged();
}

u32 ZrDbTable::DeleteWhere(const ZrDbQuery& query)
{
    ZrDbRowVector rows;
    Run(query, false, &rows);
    ZrDbHeap* heap = ZrDbHeap::Get();
    for (const ZrDbRowRef& row : rows) {
        u32 index;
        heap->FindRecordOwner(row.m_uRecord, &index);
        DeleteRecord(row.m_uRecord, index);
    }
    return static_cast<u32>(rows.size());
}

u32 ZrDbTable::DeleteAllRecords()
{
    ZrDbQuery query;
    return DeleteWhere(query);
}

bool ZrDbTable::ForEachRecord(Visitor visitor, void* userData) const
{
    u32 size = GetRecordSize();
    for (u32 p = 0; p < m_vPools.size(); ++p) {
        const ZrDbPool& pool = m_vPools[p];
        if (pool.m_uLive == 0)
            continue;
        const u8* base = ZrDbArena::Ptr(pool.m_uBlock);
        for (u32 slot = 0; slot < pool.m_uHighWater; ++slot) {
            const u8* record = base + size_t(slot) * size;
            if (IsLive(record) && !visitor(ZrDbRowRef::FromRecord(ZrDbArena::AddressOf(record)), userData))
                return false;
        }
    }
    return true;
}

u32 ZrDbTable::CountRecords() const
{
    return m_uLiveTotal;
}

u32 ZrDbTable::GetSlotCount() const
{
    for (u32 p = static_cast<u32>(m_vPools.size()); p-- > 0;) {
        if (m_vPools[p].m_uHighWater != 0)
            return m_vPools[p].m_uFirstIndex + m_vPools[p].m_uHighWater;
    }
    return 0;
}

void ZrDbTable::FillIndex(ZrDbIndex* index) const
{
    ZrDbVector<u32> records;
    LiveRecords(&records);
    index->Reserve(static_cast<u32>(records.size()));
    index->InsertMany(records.data(), static_cast<u32>(records.size()));
}

void ZrDbTable::LiveRecords(ZrDbVector<u32>* records) const
{
    records->reserve(CountRecords());
    u32 size = GetRecordSize();
    for (const ZrDbPool& pool : m_vPools) {
        if (pool.m_uLive == 0)
            continue;
        u32 address = pool.m_uBlock;
        for (u32 slot = 0; slot < pool.m_uHighWater; ++slot, address += size) {
            if (IsLive(ZrDbArena::Ptr(address)))
                records->push_back(address);
        }
    }
}

bool ZrDbTable::RecordOfRowIndex(ZrDbRowRef* row, u32 rowId) const
{
    u32 recordIndex = rowId & ZrDb::IndexMask(m_pDesc->m_uIdAndSize);
    i32 p = FindPool(recordIndex);
    if (p < 0 || recordIndex - m_vPools[p].m_uFirstIndex >= m_vPools[p].m_uCapacity) {
        *row = ZrDbRowRef{0, 0};
        return false;
    }
    const ZrDbPool& pool = m_vPools[p];
    *row = ZrDbRowRef::FromRecord(pool.m_uBlock + (recordIndex - pool.m_uFirstIndex) * GetRecordSize());
    return true;
}

//-----------------------------------------------------------------------------
// Selection
//-----------------------------------------------------------------------------

ZrDbIndex* ZrDbTable::FindCheapestIndex(const ZrDbQuery& query) const
{
    ZrDbIndex* best = nullptr;
    u32 bestCost = ZrDbIndex::COST_UNUSABLE;
    for (u32 i = static_cast<u32>(m_vIndexes.size()); i-- > 0;) {
        u32 cost = m_vIndexes[i]->EstimateCost(query);
        if (cost < bestCost) {
            bestCost = cost;
            best = m_vIndexes[i];
        }
    }
    return best;
}

void ZrDbTable::Select(ZrDbRowVector* rows, const ZrDbQuery& query) const
{
    rows->clear();
    Run(query, !query.m_vSortKeys.empty() && query.m_uLimit != 0, rows);
}

bool ZrDbTable::IsOffsetPastEnd(u32 offset) const
{
    return offset >= m_uLiveTotal;
}

void ZrDbTable::Run(const ZrDbQuery& query, bool sortPending, ZrDbRowVector* rows) const
{
    if (query.m_uLimit == 0 || query.IsNever() || IsOffsetPastEnd(query.m_uOffset))
        return;
    bool done = false;
    if (ZrDbIndex* index = FindCheapestIndex(query)) {
        index->Select(query, rows, &sortPending);
        done = true;
    } else if (sortPending) {
        for (u32 i = static_cast<u32>(m_vIndexes.size()); i-- > 0;) {
            if (m_vIndexes[i]->ProvidesOrder(query)) {
                m_vIndexes[i]->Select(query, rows, &sortPending);
                done = true;
                break;
            }
        }
    }
    if (!done) {
        // The query is read only here: the filter is compiled into a local choice.
        ZrDbQuery::Filter filter = ZrDbQuery::ChooseFilter(query);
        u32 skip = sortPending ? 0 : query.m_uOffset;
        u32 left = sortPending ? ZrDbQuery::NO_LIMIT : query.m_uLimit;
        u32 size = GetRecordSize();
        for (const ZrDbPool& pool : m_vPools) {
            if (pool.m_uLive == 0)
                continue;
            u32 address = pool.m_uBlock;
            for (u32 slot = 0; slot < pool.m_uHighWater; ++slot, address += size) {
                if (!IsLive(ZrDbArena::Ptr(address)) || !filter(query, address))
                    continue;
                if (skip > 0) {
                    --skip;
                    continue;
                }
                rows->push_back(ZrDbRowRef::FromRecord(address));
                if (left == 1)
                    return;
                if (left != ZrDbQuery::NO_LIMIT)
                    --left;
            }
        }
    }
    if (sortPending && !rows->empty()) {
        u32 count = static_cast<u32>(rows->size());
        if (query.m_uOffset >= count)
            rows->clear();
        else if (count >= 2) {
            query.Sort(rows);
            u64 end = query.m_uLimit == ZrDbQuery::NO_LIMIT ? count : u64(query.m_uOffset) + query.m_uLimit;
            if (end > count)
                end = count;
            rows->erase(rows->begin() + end, rows->end());
            rows->erase(rows->begin(), rows->begin() + query.m_uOffset);
        }
    }
}

u32 ZrDbTable::Count(const ZrDbQuery& query) const
{
    if (query.m_uLimit == 0 || query.IsNever() || IsOffsetPastEnd(query.m_uOffset))
        return 0;
    if (query.m_vConditions.empty() && query.m_uOffset == 0 && query.m_uLimit == ZrDbQuery::NO_LIMIT)
        return CountRecords();
    if (ZrDbIndex* index = FindCheapestIndex(query))
        return index->CountMatches(query);
    ZrDbQuery::Filter filter = ZrDbQuery::ChooseFilter(query);
    u32 skip = query.m_uOffset, count = 0;
    u32 size = GetRecordSize();
    for (const ZrDbPool& pool : m_vPools) {
        if (pool.m_uLive == 0)
            continue;
        u32 address = pool.m_uBlock;
        for (u32 slot = 0; slot < pool.m_uHighWater; ++slot, address += size) {
            if (!IsLive(ZrDbArena::Ptr(address)) || !filter(query, address))
                continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            if (++count == query.m_uLimit)
                return count;
        }
    }
    return count;
}
