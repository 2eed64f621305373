// ZrDataTable: what every generated game-database table class shares: binding by the schema, typed column cells, and the table-wide operations.
#pragma once

#include "core/ZrAssert.h"
#include "core/ZrDate.h"
#include "core/ZrString.h"
#include "db/ZrDbTable.h"
#include "rtti/ZrRttiObject.h"

#include <atomic>

class ZrDbQuery;
struct ZrDataSchemaTable;

// A fixed byte block of a record (column code 196): its bytes in the record and how many are used.
struct ZrDataBlock
{
    const u8* m_pBytes; // null for no record
    u32 m_uLength;      // never above the column's capacity
    const ZrDbColumn* m_pColumn;
};

// The value of an equality condition of a generated query, written into a standalone value of the column's kind.
struct ZrDataKey
{
    enum EKind : u32
    {
        KIND_UINT,
        KIND_ROW,
        KIND_YEAR,
        KIND_TEXT8,
    };
    EKind m_eKind;
    u64 m_uValue;
    ZrDbRowRef m_kRow;
    const ZrStringBase8* m_pText;

    static ZrDataKey Uint(u64 v) { return {KIND_UINT, v, {0, 0}, nullptr}; }
    static ZrDataKey Row(const ZrDbRowRef& row) { return {KIND_ROW, 0, row, nullptr}; }
    static ZrDataKey Year(u32 year) { return {KIND_YEAR, year, {0, 0}, nullptr}; }
    static ZrDataKey Text8(const ZrStringBase8& text) { return {KIND_TEXT8, 0, {0, 0}, &text}; }
};

class ZrDataTable : public ZrRttiObject
{
public:
    using Visitor = bool (*)(const ZrDbRowRef& row, void* userData);

    // Binds to the table when every column the schema slot lists is there with its name and code, checked from the
    // last position down; logs the first mismatch once and stays unbound. A null table stays unbound silently.
    // tableIds, when given, are ZrDb::GetTableIds of the table's database, where reference targets are found.
    ZrDataTable(ZrDbTable* table, u32 slot, const u32* tableIds = nullptr);
    ~ZrDataTable();
    ZrDataTable(const ZrDataTable&) = delete;
    ZrDataTable& operator=(const ZrDataTable&) = delete;

    // Which rows the table holds and whose they are: it moves when a row is made or deleted in this table or the
    // first column of one of its rows is written (a number, a reference or null), and no two table objects share
    // one (a load makes new ones). What a walk of the rows by their first column finds holds while it is unchanged.
    struct RowsStamp
    {
        u64 m_uTable;
        u64 m_uRowChanges;
        u64 m_uFirstColumnWrites;
        bool operator==(const RowsStamp& o) const
        {
            return m_uTable == o.m_uTable && m_uRowChanges == o.m_uRowChanges &&
                   m_uFirstColumnWrites == o.m_uFirstColumnWrites;
        }
        bool operator!=(const RowsStamp& o) const { return !(*this == o); }
    };
    RowsStamp GetRowsStamp() const
    {
        return {m_uSerial, m_uRowChanges,
                s_aFirstColumnWrites[FirstColumnWritesBucket(m_pTable)].load(std::memory_order_relaxed)};
    }

    bool IsBound() const { return m_pTable != nullptr; }
    ZrDbTable* GetDbTable() const { return m_pTable; }
    u32 GetSlot() const { return m_uSlot; }
    const ZrDataSchemaTable& GetSchema() const;
    // The column kept at a position; null beyond the schema's columns or for a position the binding did not reach.
    ZrDbColumn* GetColumn(u32 position) const;

    static ZrDbRowRef ToRowRef(u32 record) { return ZrDbRowRef::FromRecord(record); }
    static ZrDbRowRef RowRefOf(u32 record) { return ZrDbRowRef::FromRecord(record); }
    // The slot index of a record in its table; -1 for null or an address outside every record block.
    static i32 GetRecordIndex(u32 record);

    // A new record, set up and indexed by the engine; the null handle when the table cannot grow.
    ZrDbRowRef CreateRow();
    // Deletes the row's record (null and free records do nothing); the tag is not used.
    void DeleteRow(const ZrDbRowRef& row);
    // Empties rows, then appends every live match in query order.
    void Select(const ZrDbQuery& query, ZrDbRowVector* rows) const;
    u32 CountWhere(const ZrDbQuery& query) const;
    u32 DeleteWhere(const ZrDbQuery& query);
    u32 DeleteAll();
    // Live records in slot order; false when the visitor stopped the walk.
    bool ForEachRow(Visitor visitor, void* userData) const;
    // One more than the highest slot in use, free slots below it counted.
    u32 GetRowCount() const;
    // The row of a slot; the null handle for a free slot or a number beyond the table.
    ZrDbRowRef GetRowAt(u32 slot) const;
    u32 GetLiveRowCount() const;
    // Rows whose column 0 holds the given row's record.
    void SelectByColumn0(const ZrDbRowRef& row, ZrDbRowVector* rows) const;
    u32 CountByColumn0(const ZrDbRowRef& row) const;

    // Equality on one column, as the generated query functions run it.
    void SelectEqual(u32 position, const ZrDataKey& key, ZrDbRowVector* rows) const;
    u32 CountEqual(u32 position, const ZrDataKey& key) const;
    u32 DeleteEqual(u32 position, const ZrDataKey& key);
    // The same for the static query functions, whose table may be unbound (null): nothing is found.
    static void SelectEqualIn(const ZrDataTable* table, u32 position, const ZrDataKey& key, ZrDbRowVector* rows);
    static u32 CountEqualIn(const ZrDataTable* table, u32 position, const ZrDataKey& key);
    static u32 DeleteEqualIn(ZrDataTable* table, u32 position, const ZrDataKey& key);

    // Cells of a record's column, as the generated accessors read and write them. Reads take the stored bits
    // whatever the null bit says; writes leave and re-enter the column's indexes and mark record and table changed.
    template <class T>
    static T ReadField(const ZrDbColumn* column, u32 record)
    {
        T v;
        std::memcpy(&v, ZrDbArena::Ptr(record) + column->m_uValueOffset, sizeof(T));
        return v;
    }
    static bool IsNullCell(const ZrDbColumn* column, u32 record);
    // Sets the null bit through the write protocol; the stored bits stay.
    static void WriteNull(const ZrDbColumn* column, u32 record);
    static void WriteUint(const ZrDbColumn* column, u32 record, u64 value);
    static void WriteFloat(const ZrDbColumn* column, u32 record, f32 value);
    static ZrDbRowRef ReadRow(const ZrDbColumn* column, u32 record);
    static void WriteRow(const ZrDbColumn* column, u32 record, const ZrDbRowRef& row);
    static u32 ReadYear(const ZrDbColumn* column, u32 record);
    static void WriteYear(const ZrDbColumn* column, u32 record, u32 year);
    static ZrDate ReadDate(const ZrDbColumn* column, u32 record);
    static void WriteDate(const ZrDbColumn* column, u32 record, const ZrDate& date);
    static void* ReadPointer(const ZrDbColumn* column, u32 record);
    static void WritePointer(const ZrDbColumn* column, u32 record, void* object);
    // Fixed texts are read no further than their capacity, whatever terminator the record holds.
    static ZrString8 ReadText8(const ZrDbColumn* column, u32 record);
    static void WriteText8(const ZrDbColumn* column, u32 record, const ZrStringBase8& text);
    static ZrString16 ReadText16(const ZrDbColumn* column, u32 record);
    static void WriteText16(const ZrDbColumn* column, u32 record, const ZrStringBase16& text);
    // The used length is capped at the capacity, whatever the length field says.
    static ZrDataBlock ReadBlock(const ZrDbColumn* column, u32 record);
    static void WriteBlock(const ZrDbColumn* column, u32 record, const void* bytes, u32 count);

protected:
    // The generated class's pointer to its bound object, cleared when that object goes.
    void SetBoundSlot(ZrDataTable** bound);

private:
    bool Bind(ZrDbTable* table, const u32* tableIds);
    bool MakeQuery(u32 position, const ZrDataKey& key, ZrDbQuery* query) const;

    // A write knows its column and its database table, not this object: first-column writes are counted by the
    // table's id, which no other table of its database has (tables of the other databases may share a counter).
    static constexpr u32 FIRST_COLUMN_WRITE_BUCKETS = 4096;
    static u32 FirstColumnWritesBucket(const ZrDbTable* table)
    {
        return table ? (table->GetId() >> 20) & (FIRST_COLUMN_WRITE_BUCKETS - 1) : 0;
    }
    static void CountFirstColumnWrite(const ZrDbColumn* column);

    ZrDbTable* m_pTable;
    u64 m_uSerial;
    u64 m_uRowChanges;
    // Tables are written on load workers too.
    static inline std::atomic<u64> s_aFirstColumnWrites[FIRST_COLUMN_WRITE_BUCKETS] = {};
    u32 m_uSlot;
    u32 m_uColumnCount;
    ZrDbColumn** m_ppColumns;
    ZrDataTable** m_ppBound;
};

// The shape of every generated class: its schema slot and its one bound object, which the static accessors use.
template <class Self, u32 Slot>
class ZrDataTableOf : public ZrDataTable
{
public:
    static constexpr u32 SLOT = Slot;

    explicit ZrDataTableOf(ZrDbTable* table, const u32* tableIds = nullptr) : ZrDataTable(table, Slot, tableIds)
    {
        if (IsBound())
            SetBoundSlot(&s_pBound);
    }
    // The object bound last, null while none is.
    static Self* GetBound() { return static_cast<Self*>(s_pBound); }

    static ZrDataTable* Create(void* block, ZrDbTable* table, const u32* tableIds)
    {
        return new (block) Self(table, tableIds);
    }
    static void Destroy(ZrDataTable* table) { static_cast<Self*>(table)->~Self(); }

protected:
    static ZrDbColumn* Col(u32 position)
    {
        ZR_ASSERT(s_pBound);
        return s_pBound ? s_pBound->GetColumn(position) : nullptr;
    }
    static ZrDataTable* Table()
    {
        ZR_ASSERT(s_pBound);
        return s_pBound;
    }

private:
    static inline ZrDataTable* s_pBound = nullptr;
};
