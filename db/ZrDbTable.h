// ZrDbTable: typed record table with record pools; answers queries through its indexes or a scan.
#pragma once

#include "db/ZrDb.h"
#include "db/ZrDbTypeOps.h"

class ZrDbIndex;
class ZrDbQuery;

using ZrDbRowVector = ZrDbVector<ZrDbRowRef>;

class ZrDbColumn
{
public:
    ZrDbColumn(ZrDbTable* table, ZrDbColumnDesc* desc);

    u16 GetType() const { return m_pDesc->m_uType; }
    const char* GetName() const
    {
        const char* name = reinterpret_cast<const char*>(ZrDbArena::Ptr(m_pDesc->m_uName));
        return name ? name : "";
    }
    bool IsNullable() const { return (m_pDesc->m_uFlags & ZrDbColumnDesc::FLAG_NULLABLE) != 0; }
    // Declared length of 164, 180, 196; 0 for other codes.
    u32 GetLength() const;
    // Byte width of the column's field in a record.
    u32 GetWidth() const { return ZrDb::FieldWidth(GetType(), GetLength()); }
    u16 GetBaseYear() const { return static_cast<u16>(m_pDesc->m_uParam); }
    void SetBaseYear(u16 year);

    void SetLength(u32 length);
    void SetTargetTable(const ZrDbTable* table);
    ZrDbTable* GetTargetTable() const;
    // The same, found among the ids ZrDb::GetTableIds gave for this column's database while its tables stay
    // (null ids: the tables themselves).
    ZrDbTable* GetTargetTable(const u32* tableIds) const;
    void SetEnumText(const char* text);
    void SetFloatText(const char* text);
    const char* GetEnumText() const;

    // The default value, reached like a field of the pseudo-record in the description.
    ZrDbFieldRef GetDefaultRef() const;
    u32 GetPseudoRecord() const { return ZrDbArena::AddressOf(m_pDesc) + ZrDbColumnDesc::PSEUDO_RECORD_OFFSET; }

    void AddIndex(ZrDbIndex* index) { m_vIndexes.push_back(index); }
    // Removes the first occurrence.
    void RemoveIndex(ZrDbIndex* index);

    ZrDbTable* m_pTable;
    ZrDbColumnDesc* m_pDesc;
    u32 m_uValueOffset;
    u32 m_uFlagsOffset;
    u8 m_uNullMask;
    ZrDbVector<ZrDbIndex*> m_vIndexes;
};

struct ZrDbPool
{
    u32 m_uFirstIndex;
    u32 m_uBlock; // arena address of slot 0
    u32 m_uCapacity;
    u32 m_uOccupied;
    u32 m_uLive;
    u32 m_uHighWater;
    bool m_bOwned;
    u32 m_uFreeFrom; // no free slot lies below this one: the search for a free slot starts here
};

class ZrDbTable
{
public:
    using Visitor = bool (*)(const ZrDbRowRef& row, void* userData);

    ZrDbTable(ZrDb* db, ZrDbTableDesc* desc);
    ~ZrDbTable();
    ZrDbTable(const ZrDbTable&) = delete;
    ZrDbTable& operator=(const ZrDbTable&) = delete;

    const char* GetName() const
    {
        const char* name = m_pDesc ? reinterpret_cast<const char*>(ZrDbArena::Ptr(m_pDesc->m_uName)) : nullptr;
        return name ? name : "";
    }
    u32 GetId() const { return ZrDb::GetRecordIdTablePart(m_pDesc->m_uIdAndSize); }
    u32 GetIdAndSize() const { return m_pDesc->m_uIdAndSize; }
    u32 GetSlotTotal() const { return m_pDesc->m_uIdAndSize & ZrDb::IndexMask(m_pDesc->m_uIdAndSize); }
    u32 GetRecordSize() const { return m_pDesc->m_uRecordSize; }
    u32 GetTag() const { return m_uTag; }
    void MarkChanged() { m_pDesc->m_uFlags |= ZrDbTableDesc::FLAG_CHANGED; }

    // Schema.
    i32 FindColumn(const char* name) const;
    u32 GetColumnCount() const { return static_cast<u32>(m_vColumns.size()); }
    ZrDbColumn* GetColumn(u32 index) const { return index < m_vColumns.size() ? m_vColumns[index] : nullptr; }
    void Rename(const char* name);
    ZrDbColumn* AddColumn(const char* name, u16 type);
    ZrDbIndex* AddIndex(ZrDbColumn* column, u32 kind);
    void UpdateLayout();
    // Makes the run-time column objects of a loaded description and computes the layout.
    bool BuildColumns();
    // Destroys indexes, columns, owned descriptions and pools; the table object itself stays.
    void Destroy();

    // Records.
    bool NewRecord(ZrDbRowRef* row);
    void DeleteRecord(u32 record, u32 recordIndex);
    u32 DeleteWhere(const ZrDbQuery& query);
    u32 DeleteAllRecords();
    bool ForEachRecord(Visitor visitor, void* userData) const;
    u32 CountRecords() const;
    // True when the offset skips every live record (for offset 0: the table holds none).
    bool IsOffsetPastEnd(u32 offset) const;
    u32 GetSlotCount() const;
    void FillIndex(ZrDbIndex* index) const;
    // The addresses of the live records in table order.
    void LiveRecords(ZrDbVector<u32>* records) const;
    // The handle of the record slot with the row id's record index (occupied or not); false when no pool holds it.
    bool RecordOfRowIndex(ZrDbRowRef* row, u32 rowId) const;
    // Adds a pool over an existing block (a loaded image's records); not owned. Its slots are not read here:
    // the loader, which visits each of them anyway, gives their counts with SetImagePoolCounts.
    bool AddImagePool(u32 block, u32 capacity);
    // The slot counts of the pool last added over an image; its first free slot (NONE_INDEX for none) becomes
    // the free hint when the table has none.
    void SetImagePoolCounts(u32 occupied, u32 live, u32 highWater, u32 firstFree);

    // Queries.
    void Select(ZrDbRowVector* rows, const ZrDbQuery& query) const;
    u32 Count(const ZrDbQuery& query) const;
    void Run(const ZrDbQuery& query, bool sortPending, ZrDbRowVector* rows) const;
    // The index with the smallest usable cost, later created first on ties; null when none.
    ZrDbIndex* FindCheapestIndex(const ZrDbQuery& query) const;

    // Slots of a new pool for the record size, the table's slot count and its largest record index.
    static u32 PoolRows(u32 recordSize, u32 slotCount, u32 largestIndex);

    static constexpr bool IsLive(const u8* record) { return (record[0] & ZR_DB_RECORD_FREE) == 0; }
    static constexpr bool IsFreeSlot(const u8* record) { return (record[0] & 0x30) == ZR_DB_RECORD_FREE; }

    ZrDbTableDesc* m_pDesc;
    ZrDb* m_pDb;
    ZrDbVector<ZrDbColumn*> m_vColumns;
    ZrDbVector<ZrDbIndex*> m_vIndexes;
    ZrDbVector<ZrDbPool> m_vPools;
    u32 m_uFreeHint;
    u32 m_uRoomFrom; // no pool below this one has room
    u32 m_uTag; // arena address of the tag word; the word holds this table's object handle
    u32 m_uLiveTotal; // live records of all pools, kept on every change so queries need not sum them

private:
    ZrDbColumn* m_pColumnBlock; // the column objects BuildColumns made, side by side
    u32 m_uColumnBlockCount;

    i32 FindPool(u32 recordIndex) const;
    // Index of a pool with a free slot and the slot's record index; false when the table cannot grow.
    bool FindFreeSlot(u32* poolIndex, u32* recordIndex);
    bool AddPool();
    void InitRecord(u8* record);
    void ReleasePool(u32 poolIndex);
    void SetSlotTotal(u32 count);
};
