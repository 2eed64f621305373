// ZrDataTable: what every generated game-database table class shares: binding by the schema, typed column cells, and the table-wide operations.
#include "data/ZrDataTable.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "data/ZrDataCache.h"
#include "data/ZrDataRowLinks.h"
#include "data/ZrDataSchema.h"
#include "db/ZrDb.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbValue.h"

#include <atomic>
#include <cstring>

namespace
{
// The most units a variable text of the column keeps (a 1-byte length prefix holds 255).
u32 TextCapacity(const ZrDbColumn* column)
{
    return ZrDbValue::GetCapacity(column);
}

// Units of a 16-bit text starting at p, no more than limit, up to its terminator; p may be unaligned.
u32 Text16Length(const u8* p, u32 limit)
{
    u32 n = 0;
    for (; n < limit; ++n) {
        char16_t unit;
        std::memcpy(&unit, p + 2 * size_t(n), 2);
        if (unit == 0)
            break;
    }
    return n;
}
// Table objects are made on load workers too.
u64 NextTableSerial()
{
    static std::atomic<u64> s_uSerials{0};
    return s_uSerials.fetch_add(1, std::memory_order_relaxed) + 1;
}
} // namespace

//-----------------------------------------------------------------------------
// Binding
//-----------------------------------------------------------------------------

ZrDataTable::ZrDataTable(ZrDbTable* table, u32 slot, const u32* tableIds)
    : m_pTable(nullptr), m_uSerial(NextTableSerial()), m_uRowChanges(0), m_uSlot(slot), m_uColumnCount(0), m_ppColumns(nullptr), m_ppBound(nullptr)
{
    const ZrDataSchemaTable* schema = ZrDataSchema::GetTable(slot);
    ZR_ASSERT(schema);
    if (!schema)
        return;
    m_uColumnCount = schema->m_uColumnCount;
    m_ppColumns = static_cast<ZrDbColumn**>(ZrAllocator::Alloc(sizeof(ZrDbColumn*) * m_uColumnCount,
                                                                alignof(ZrDbColumn*)));
    std::memset(m_ppColumns, 0, sizeof(ZrDbColumn*) * m_uColumnCount);
    ZrDataRowLinks::Touch();
    if (table && Bind(table, tableIds))
        m_pTable = table;
}

ZrDataTable::~ZrDataTable()
{
    ZrDataRowLinks::Touch();
    if (m_ppBound && *m_ppBound == this)
        *m_ppBound = nullptr;
    ZrAllocator::Free(m_ppColumns);
}

const ZrDataSchemaTable& ZrDataTable::GetSchema() const
{
    return *ZrDataSchema::GetTable(m_uSlot);
}

bool ZrDataTable::Bind(ZrDbTable* table, const u32* tableIds)
{
    const ZrDataSchemaTable& schema = GetSchema();
    for (u32 k = m_uColumnCount; k-- > 0;) {
        const ZrDataSchemaColumn& expected = schema.m_pColumns[k];
        ZrDbColumn* column = table->GetColumn(k);
        if (!column) {
            ZR_LOG_ERROR("Column \"%s\" in table \"%s\" not found.\n", expected.m_pName, schema.m_pName);
            return false;
        }
        // A reference into another table than the schema's would have its rows read with the wrong layout.
        const ZrDbTable* target = expected.m_pTarget ? column->GetTargetTable(tableIds) : nullptr;
        if (std::strcmp(column->GetName(), expected.m_pName) != 0 || column->GetType() != expected.m_uType ||
            (expected.m_pTarget && (!target || std::strcmp(target->GetName(), expected.m_pTarget) != 0))) {
            ZR_LOG_ERROR("Table \"%s\" has a wrong column structure. Please regenerate this file.\n", schema.m_pName);
            return false;
        }
        m_ppColumns[k] = column;
    }
    return true;
}

void ZrDataTable::SetBoundSlot(ZrDataTable** bound)
{
    m_ppBound = bound;
    *bound = this;
}

ZrDbColumn* ZrDataTable::GetColumn(u32 position) const
{
    return position < m_uColumnCount ? m_ppColumns[position] : nullptr;
}

//-----------------------------------------------------------------------------
// Rows
//-----------------------------------------------------------------------------

i32 ZrDataTable::GetRecordIndex(u32 record)
{
    u32 index = 0;
    if (!record || !ZrDb::FindRecordOwner(record, &index))
        return -1;
    return static_cast<i32>(index);
}

ZrDbRowRef ZrDataTable::CreateRow()
{
    ZrDbRowRef row{0, 0};
    if (!m_pTable || !m_pTable->NewRecord(&row))
        return {0, 0};
    ++m_uRowChanges;
    ZrDataRowLinks::Touch();
    return row;
}

void ZrDataTable::DeleteRow(const ZrDbRowRef& row)
{
    if (row.IsEmpty())
        return;
    u32 index = 0;
    ZrDbTable* owner = ZrDb::FindRecordOwner(row.m_uRecord, &index);
    // A handle of another table's record is a caller's fault; the record stays.
    ZR_ASSERT(owner == m_pTable);
    if (!owner || owner != m_pTable || !ZrDbTable::IsLive(row.GetRecord()))
        return;
    // A record made later in this slot must not inherit the deleted one's companions.
    ZrDataCacheRegistry::DropRecord(row.m_uRecord);
    ZrDataRowLinks::Touch();
    ++m_uRowChanges;
    owner->DeleteRecord(row.m_uRecord, index);
    owner->MarkChanged();
}

void ZrDataTable::Select(const ZrDbQuery& query, ZrDbRowVector* rows) const
{
    rows->clear();
    if (m_pTable)
        m_pTable->Select(rows, query);
}

u32 ZrDataTable::CountWhere(const ZrDbQuery& query) const
{
    return m_pTable ? m_pTable->Count(query) : 0;
}

u32 ZrDataTable::DeleteWhere(const ZrDbQuery& query)
{
    if (!m_pTable)
        return 0;
    ZrDbRowVector rows;
    m_pTable->Select(&rows, query);
    for (const ZrDbRowRef& row : rows)
        DeleteRow(row);
    return static_cast<u32>(rows.size());
}

u32 ZrDataTable::DeleteAll()
{
    ZrDbQuery all;
    return DeleteWhere(all);
}

bool ZrDataTable::ForEachRow(Visitor visitor, void* userData) const
{
    return m_pTable ? m_pTable->ForEachRecord(visitor, userData) : true;
}

u32 ZrDataTable::GetRowCount() const
{
    return m_pTable ? m_pTable->GetSlotCount() : 0;
}

ZrDbRowRef ZrDataTable::GetRowAt(u32 slot) const
{
    ZrDbRowRef row{0, 0};
    // The engine masks a row id to its index bits: a number beyond the table must not wrap onto a record.
    if (!m_pTable || slot >= m_pTable->GetSlotCount() || !m_pTable->RecordOfRowIndex(&row, slot))
        return {0, 0};
    return ZrDbTable::IsLive(row.GetRecord()) ? row : ZrDbRowRef{0, 0};
}

u32 ZrDataTable::GetLiveRowCount() const
{
    return m_pTable ? m_pTable->CountRecords() : 0;
}

void ZrDataTable::SelectByColumn0(const ZrDbRowRef& row, ZrDbRowVector* rows) const
{
    SelectEqual(0, ZrDataKey::Row(row), rows);
}

u32 ZrDataTable::CountByColumn0(const ZrDbRowRef& row) const
{
    return CountEqual(0, ZrDataKey::Row(row));
}

//-----------------------------------------------------------------------------
// Equality queries
//-----------------------------------------------------------------------------

bool ZrDataTable::MakeQuery(u32 position, const ZrDataKey& key, ZrDbQuery* query) const
{
    const ZrDbColumn* column = m_pTable ? GetColumn(position) : nullptr;
    if (!column)
        return false;
    ZrDbValue value;
    value.BindStandalone(column);
    bool stored = false;
    switch (key.m_eKind) {
    case ZrDataKey::KIND_UINT:
        stored = value.SetUint(key.m_uValue);
        break;
    case ZrDataKey::KIND_ROW:
        stored = value.SetRecord(key.m_kRow.m_uRecord);
        break;
    case ZrDataKey::KIND_YEAR:
        stored = value.SetYear(static_cast<u32>(key.m_uValue));
        break;
    case ZrDataKey::KIND_TEXT8: {
        // Only the first capacity characters can be stored, so only they take part.
        u32 n = key.m_pText->m_uLength;
        u32 capacity = TextCapacity(column);
        stored = value.SetText8(key.m_pText->CStr(), n < capacity ? n : capacity);
        break;
    }
    }
    ZR_ASSERT(stored);
    if (!stored)
        return false;
    query->AddCondition(value, CONDITION_OP_EQUAL);
    return true;
}

void ZrDataTable::SelectEqual(u32 position, const ZrDataKey& key, ZrDbRowVector* rows) const
{
    rows->clear();
    ZrDbQuery query;
    if (MakeQuery(position, key, &query))
        m_pTable->Select(rows, query);
}

u32 ZrDataTable::CountEqual(u32 position, const ZrDataKey& key) const
{
    ZrDbQuery query;
    return MakeQuery(position, key, &query) ? m_pTable->Count(query) : 0;
}

u32 ZrDataTable::DeleteEqual(u32 position, const ZrDataKey& key)
{
    ZrDbQuery query;
    return MakeQuery(position, key, &query) ? DeleteWhere(query) : 0;
}

void ZrDataTable::SelectEqualIn(const ZrDataTable* table, u32 position, const ZrDataKey& key, ZrDbRowVector* rows)
{
    if (table)
        table->SelectEqual(position, key, rows);
    else
        rows->clear();
}

u32 ZrDataTable::CountEqualIn(const ZrDataTable* table, u32 position, const ZrDataKey& key)
{
    return table ? table->CountEqual(position, key) : 0;
}

u32 ZrDataTable::DeleteEqualIn(ZrDataTable* table, u32 position, const ZrDataKey& key)
{
    return table ? table->DeleteEqual(position, key) : 0;
}

//-----------------------------------------------------------------------------
// Cells
//-----------------------------------------------------------------------------

bool ZrDataTable::IsNullCell(const ZrDbColumn* column, u32 record)
{
    return ZrDbFieldRef::OfRecord(record, column).IsNull();
}

void ZrDataTable::CountFirstColumnWrite(const ZrDbColumn* column)
{
    if (column && column->m_pTable && column->m_pTable->GetColumn(0) == column)
        s_aFirstColumnWrites[FirstColumnWritesBucket(column->m_pTable)].fetch_add(1, std::memory_order_relaxed);
}

void ZrDataTable::WriteNull(const ZrDbColumn* column, u32 record)
{
    CountFirstColumnWrite(column);
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetNull();
}

void ZrDataTable::WriteUint(const ZrDbColumn* column, u32 record, u64 value)
{
    CountFirstColumnWrite(column);
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetUint(value);
}

void ZrDataTable::WriteFloat(const ZrDbColumn* column, u32 record, f32 value)
{
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetFloat(value);
}

ZrDbRowRef ZrDataTable::ReadRow(const ZrDbColumn* column, u32 record)
{
    // A free slot read from a file keeps its fields as the file holds them (a save writes them back): without the
    // addresses flag its references are file indexes, no rows.
    if (record && (ZrDbArena::Ptr(record)[0] & ZR_DB_RECORD_ADDRESSES) == 0)
        return ZrDbRowRef::FromRecord(0);
    return ZrDbRowRef::FromRecord(ReadField<u32>(column, record));
}

void ZrDataTable::WriteRow(const ZrDbColumn* column, u32 record, const ZrDbRowRef& row)
{
    ZrDataRowLinks::Touch();
    CountFirstColumnWrite(column);
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetRecord(row.m_uRecord);
}

u32 ZrDataTable::ReadYear(const ZrDbColumn* column, u32 record)
{
    return ZrDbValue::GetYear(ZrDbFieldRef::OfRecord(record, column));
}

void ZrDataTable::WriteYear(const ZrDbColumn* column, u32 record, u32 year)
{
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetYear(year);
}

ZrDate ZrDataTable::ReadDate(const ZrDbColumn* column, u32 record)
{
    return ZrDbValue::ToDate(ZrDbFieldRef::OfRecord(record, column));
}

void ZrDataTable::WriteDate(const ZrDbColumn* column, u32 record, const ZrDate& date)
{
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetDate(date);
}

void* ZrDataTable::ReadPointer(const ZrDbColumn* column, u32 record)
{
    return ZrDbObjectSlots::Get(ReadField<u32>(column, record));
}

void ZrDataTable::WritePointer(const ZrDbColumn* column, u32 record, void* object)
{
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetPointer(object);
}

ZrString8 ZrDataTable::ReadText8(const ZrDbColumn* column, u32 record)
{
    const u8* field = ZrDbArena::Ptr(record) + column->m_uValueOffset;
    u16 type = column->GetType();
    if (type == ZrDb::COLUMN_TYPE_FIXED_STRING) {
        const char* text = reinterpret_cast<const char*>(field);
        u32 capacity = column->GetLength();
        return ZrString8(text, static_cast<u32>(strnlen(text, capacity)));
    }
    u32 data = ZrDbLoadU32(field);
    if (!data || !ZrDb::IsNarrowTextType(type))
        return ZrString8();
    const char* text = reinterpret_cast<const char*>(ZrDbArena::Ptr(data));
    u32 length = ZrDbValue::BufferLength(data, type);
    return ZrString8(text, static_cast<u32>(strnlen(text, length)));
}

void ZrDataTable::WriteText8(const ZrDbColumn* column, u32 record, const ZrStringBase8& text)
{
    u32 n = text.m_uLength, capacity = TextCapacity(column);
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetText8(text.CStr(), n < capacity ? n : capacity);
}

ZrString16 ZrDataTable::ReadText16(const ZrDbColumn* column, u32 record)
{
    const u8* field = ZrDbArena::Ptr(record) + column->m_uValueOffset;
    u16 type = column->GetType();
    const u8* units = nullptr;
    u32 limit = 0;
    if (type == ZrDb::COLUMN_TYPE_FIXED_WSTRING) {
        units = field;
        limit = column->GetLength();
    } else if (ZrDb::IsWideTextType(type)) {
        u32 data = ZrDbLoadU32(field);
        if (data) {
            units = ZrDbArena::Ptr(data);
            limit = ZrDbValue::BufferLength(data, type);
        }
    }
    if (!units)
        return ZrString16();
    u32 n = Text16Length(units, limit);
    ZrString16 out(n);
    for (u32 i = 0; i < n; ++i) {
        char16_t unit;
        std::memcpy(&unit, units + 2 * size_t(i), 2);
        out.AppendChar(unit);
    }
    return out;
}

void ZrDataTable::WriteText16(const ZrDbColumn* column, u32 record, const ZrStringBase16& text)
{
    u32 n = text.m_uLength, capacity = TextCapacity(column);
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetText16(text.CStr(), n < capacity ? n : capacity);
}

ZrDataBlock ZrDataTable::ReadBlock(const ZrDbColumn* column, u32 record)
{
    if (!record || column->GetType() != ZrDb::COLUMN_TYPE_FIXED_BINARY)
        return {nullptr, 0, column};
    const u8* field = ZrDbArena::Ptr(record) + column->m_uValueOffset;
    u32 capacity = column->GetLength();
    u8 bytes[4] = {0, 0, 0, 0};
    std::memcpy(bytes, field + capacity, ZrDb::BinaryLengthWidth(capacity));
    u32 length = ZrDbLoadU32(bytes);
    return {field, length < capacity ? length : capacity, column};
}

void ZrDataTable::WriteBlock(const ZrDbColumn* column, u32 record, const void* bytes, u32 count)
{
    u32 capacity = TextCapacity(column);
    ZrDbValue cell;
    cell.BindRecord(record, column);
    cell.SetBytes(bytes, count < capacity ? count : capacity);
}
