// ZrDbValue: bindings, copy-on-write private blocks, heap text buffers and the typed writers and readers.
#include "db/ZrDbValue.h"

#include "core/ZrLogger.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"

#include <cstring>

namespace
{
using Db = ZrDb;

bool IsInteger(u16 type)
{
    return Db::IsUnsignedIntegerType(type) || Db::IsSignedIntegerType(type) || Db::IsEnumType(type) ||
           type == Db::COLUMN_TYPE_UINT16_A || Db::IsUintBType(type) || Db::IsUintCType(type) ||
           Db::IsCalendarType(type);
}

// --- private blocks: u32 count, then the pseudo-record; its reserved bytes 1-3 keep the block size / 8.
u32* BlockCount(u32 block)
{
    return reinterpret_cast<u32*>(ZrDbArena::Ptr(block));
}

u32 BlockSize(const ZrDbColumn* column)
{
    u32 width = (column->GetWidth() + 7) & ~7u;
    return (column->m_uValueOffset + width + 4 + 7) & ~7u;
}

void RecordBeforeWrite(ZrDbValue* value)
{
    const u8* record = value->m_kRef.m_kRow.GetRecord();
    if (!record || !ZrDbTable::IsLive(record))
        return;
    const auto& indexes = value->m_kRef.m_pColumn->m_vIndexes;
    for (u32 i = static_cast<u32>(indexes.size()); i-- > 0;)
        indexes[i]->Erase(value->m_kRef.m_kRow.m_uRecord);
}

void RecordAfterWrite(ZrDbValue* value)
{
    u8* record = value->m_kRef.m_kRow.GetRecord();
    if (!record)
        return;
    if (ZrDbTable::IsLive(record)) {
        const auto& indexes = value->m_kRef.m_pColumn->m_vIndexes;
        for (u32 i = static_cast<u32>(indexes.size()); i-- > 0;)
            indexes[i]->Insert(value->m_kRef.m_kRow.m_uRecord);
    }
    if (value->m_pTable)
        value->m_pTable->MarkChanged();
    record[0] |= ZR_DB_RECORD_CHANGED;
}

void DefaultAfterWrite(ZrDbValue* value)
{
    u8* pseudo = value->m_kRef.m_kRow.GetRecord();
    if (pseudo)
        pseudo[0] |= ZR_DB_RECORD_CHANGED;
    if (value->m_pTable)
        value->m_pTable->MarkChanged();
}

void WriteBufferLength(u8* head, u16 type, u32 n)
{
    head[0] = static_cast<u8>(type >> 8);
    head[1] = static_cast<u8>(type);
    u32 width = Db::BufferLengthWidth(type);
    u8 bytes[4];
    ZrDbStoreU32(bytes, n);
    std::memcpy(head + 2, bytes, width);
}

u32 MaxHeapLength(u16 type)
{
    switch (Db::BufferLengthWidth(type)) {
    case 1:
        return 0xFF;
    case 2:
        return 0xFFFF;
    case 3:
        return 0xFFFFFF;
    default:
        return 0x3FFFFFF0; // keeps the buffer size within 32 bits
    }
}

const void* OwnerOf(const ZrDbValue* value)
{
    return value->m_pTable ? value->m_pTable->m_pDb : nullptr;
}

// Writes n units of a heap kind into the field of ref; false when no buffer can be had.
bool WriteHeapValue(const ZrDbFieldRef& ref, const void* owner, u16 type, const void* units, u32 n)
{
    u32 present = ZrDbLoadU32(ref.m_pValue);
    u32 data = ZrDbValue::SetString8(present, owner, type, n, false);
    ZrDbStoreU32(ref.m_pValue, data);
    if (!data) {
        ZR_LOG_ERROR("ZrDbValue: no buffer for %u units of column type %u\n", n, type);
        return false;
    }
    bool wide = Db::IsWideTextType(type);
    u32 bytes = wide ? 2 * n : n;
    if (bytes)
        std::memmove(ZrDbArena::Ptr(data), units, bytes);
    if (Db::IsNarrowTextType(type))
        ZrDbArena::Ptr(data)[n] = 0;
    else if (wide)
        ZrDbArena::Ptr(data)[bytes] = ZrDbArena::Ptr(data)[bytes + 1] = 0;
    return true;
}
} // namespace

//-----------------------------------------------------------------------------
// Life and bindings
//-----------------------------------------------------------------------------

ZrDbValue::ZrDbValue(const ZrDbColumn* column)
    : m_kRef{nullptr, column, {0, 0}, nullptr, 0}, m_pBeforeWrite(PrepareWrite), m_pAfterWrite(nullptr),
      m_pTable(column ? column->m_pTable : nullptr), m_uBlock(0)
{
}

ZrDbValue::ZrDbValue(const ZrDbValue& other) : ZrDbValue(nullptr)
{
    Assign(this, &other);
}

ZrDbValue& ZrDbValue::operator=(const ZrDbValue& other)
{
    Assign(this, &other);
    return *this;
}

ZrDbValue::~ZrDbValue()
{
    Release(this);
}

void ZrDbValue::BindRecord(u32 record, const ZrDbColumn* column)
{
    Release(this);
    m_kRef = ZrDbFieldRef::OfRecord(record, column);
    m_pBeforeWrite = RecordBeforeWrite;
    m_pAfterWrite = RecordAfterWrite;
    m_pTable = column->m_pTable;
}

void ZrDbValue::BindDefault(const ZrDbColumn* column)
{
    Release(this);
    m_kRef = column->GetDefaultRef();
    m_pBeforeWrite = nullptr;
    m_pAfterWrite = DefaultAfterWrite;
    m_pTable = column->m_pTable;
}

void ZrDbValue::BindStandalone(const ZrDbColumn* column)
{
    Release(this);
    m_kRef = ZrDbFieldRef{nullptr, column, {0, 0}, nullptr, 0};
    m_pBeforeWrite = PrepareWrite;
    m_pAfterWrite = nullptr;
    m_pTable = column ? column->m_pTable : nullptr;
}

void ZrDbValue::BindToBlock()
{
    const ZrDbColumn* column = m_kRef.m_pColumn;
    if (!m_uBlock || !column) {
        m_kRef.m_pValue = nullptr;
        m_kRef.m_pFlags = nullptr;
        m_kRef.m_kRow = {0, 0};
        return;
    }
    u32 pseudo = m_uBlock + 4;
    u8* base = ZrDbArena::Ptr(pseudo);
    m_kRef.m_pValue = base + column->m_uValueOffset;
    m_kRef.m_kRow = ZrDbRowRef{pseudo, 0};
    m_kRef.m_pFlags = column->m_uNullMask ? base + column->m_uFlagsOffset : nullptr;
    m_kRef.m_uNullMask = column->m_uNullMask;
    m_pTable = column->m_pTable;
}

void ZrDbValue::PrepareWrite(ZrDbValue* value)
{
    const ZrDbColumn* column = value->m_kRef.m_pColumn;
    if (!column)
        return;
    if (value->m_uBlock) {
        u32* count = BlockCount(value->m_uBlock);
        u32 seen = __atomic_load_n(count, __ATOMIC_ACQUIRE);
        for (;;) {
            if (seen <= 1)
                return; // its own block
            if (__atomic_compare_exchange_n(count, &seen, seen - 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
                break;
        }
        value->m_uBlock = 0;
    }
    u32 size = BlockSize(column);
    u32 block = ZrDbArena::Alloc(size);
    if (!block) {
        ZR_LOG_ERROR("ZrDbValue::PrepareWrite: out of memory\n");
        value->BindToBlock();
        return;
    }
    u8* p = ZrDbArena::Ptr(block);
    std::memset(p, 0, size);
    ZrDbStoreU32(p, 1);
    p[4] = ZR_DB_RECORD_NEW;
    u32 units = size / 8;
    p[5] = static_cast<u8>(units);
    p[6] = static_cast<u8>(units >> 8);
    p[7] = static_cast<u8>(units >> 16);
    value->m_uBlock = block;
    value->BindToBlock();
}

void ZrDbValue::Clear(ZrDbValue* value)
{
    if (!value->m_kRef.m_pColumn)
        return;
    if (value->m_pBeforeWrite)
        value->m_pBeforeWrite(value);
    ZrDbFieldRef& ref = value->m_kRef;
    if (!ref.m_pValue)
        return;
    if (ref.m_pFlags)
        *ref.m_pFlags |= ref.m_uNullMask;
    u16 type = ref.GetType();
    if (Db::IsReferenceType(type) || type == Db::COLUMN_TYPE_POINTER)
        ZrDbStoreU32(ref.m_pValue, 0);
    else if (Db::IsHeapType(type)) {
        u32 data = ZrDbLoadU32(ref.m_pValue);
        SetString8(data, OwnerOf(value), type, 0, true);
        ZrDbStoreU32(ref.m_pValue, 0);
    }
    if (value->m_pAfterWrite)
        value->m_pAfterWrite(value);
}

void ZrDbValue::Release(ZrDbValue* value)
{
    u32 block = value->m_uBlock;
    if (!block)
        return;
    u32* count = BlockCount(block);
    u32 seen = __atomic_load_n(count, __ATOMIC_ACQUIRE);
    while (seen > 1) {
        if (__atomic_compare_exchange_n(count, &seen, seen - 1, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
            value->m_uBlock = 0;
            value->BindToBlock();
            value->m_pBeforeWrite = PrepareWrite;
            value->m_pAfterWrite = nullptr;
            return;
        }
    }
    // The last reference: give a text buffer back, then the block.
    value->m_pBeforeWrite = nullptr;
    value->m_pAfterWrite = nullptr;
    Clear(value);
    const u8* p = ZrDbArena::Ptr(block);
    u32 size = (u32(p[5]) | u32(p[6]) << 8 | u32(p[7]) << 16) * 8;
    ZrDbArena::Free(block, size);
    value->m_uBlock = 0;
    value->BindToBlock();
    value->m_pBeforeWrite = PrepareWrite;
    value->m_pAfterWrite = nullptr;
}

void ZrDbValue::Assign(ZrDbValue* destination, const ZrDbValue* source)
{
    if (destination == source)
        return;
    u32 block = source->m_uBlock;
    if (block)
        __atomic_add_fetch(BlockCount(block), 1, __ATOMIC_ACQ_REL);
    Release(destination);
    destination->m_kRef = ZrDbFieldRef{nullptr, source->m_kRef.m_pColumn, {0, 0}, nullptr, 0};
    destination->m_pTable = source->m_kRef.m_pColumn ? source->m_kRef.m_pColumn->m_pTable : nullptr;
    destination->m_pBeforeWrite = PrepareWrite;
    destination->m_pAfterWrite = nullptr;
    destination->m_uBlock = block;
    if (block)
        destination->BindToBlock();
}

void ZrDbValue::CopyFrom(ZrDbValue* destination, const ZrDbValue* source)
{
    if (destination == source)
        return;
    destination->BindStandalone(source->m_kRef.m_pColumn);
    PrepareWrite(destination);
    if (destination->m_pBeforeWrite)
        destination->m_pBeforeWrite(destination);
    CopyValue(source->m_kRef, destination);
    if (destination->m_pAfterWrite)
        destination->m_pAfterWrite(destination);
}

bool ZrDbValue::CopyValue(const ZrDbFieldRef& source, ZrDbValue* destination)
{
    ZrDbFieldRef& ref = destination->m_kRef;
    if (!ref.m_pValue || !ref.m_pColumn || !source.m_pColumn)
        return false;
    if (source.IsNull()) {
        if (ref.m_pFlags)
            *ref.m_pFlags |= ref.m_uNullMask;
        return true;
    }
    if (ref.m_pFlags)
        *ref.m_pFlags &= static_cast<u8>(~ref.m_uNullMask);
    u16 type = ref.GetType();
    if (Db::IsHeapType(type)) {
        u16 sourceType = source.GetType();
        u32 data = source.m_pValue ? ZrDbLoadU32(source.m_pValue) : 0;
        if (!data || !Db::IsHeapType(sourceType)) {
            u32 present = ZrDbLoadU32(ref.m_pValue);
            SetString8(present, OwnerOf(destination), type, 0, true);
            ZrDbStoreU32(ref.m_pValue, 0);
            return true;
        }
        if (source.m_pValue == ref.m_pValue)
            return true;
        return WriteHeapValue(ref, OwnerOf(destination), type, ZrDbArena::Ptr(data), BufferLength(data, sourceType));
    }
    if (!source.m_pValue)
        return false;
    u32 width = ref.m_pColumn->GetWidth();
    u32 sourceWidth = source.m_pColumn->GetWidth();
    if (source.m_pValue != ref.m_pValue)
        std::memmove(ref.m_pValue, source.m_pValue, width < sourceWidth ? width : sourceWidth);
    return true;
}

bool ZrDbValue::CopyValueInto(const ZrDbFieldRef& source, ZrDbValue* destination)
{
    if (!destination->m_kRef.m_pColumn || !source.m_pColumn)
        return false;
    if (destination->m_pBeforeWrite)
        destination->m_pBeforeWrite(destination);
    bool copied = CopyValue(source, destination);
    if (destination->m_pAfterWrite)
        destination->m_pAfterWrite(destination);
    return copied;
}

//-----------------------------------------------------------------------------
// Heap buffers
//-----------------------------------------------------------------------------

u32 ZrDbValue::GetCapacity(const ZrDbColumn* column)
{
    u16 type = column->GetType();
    return Db::IsFixedLengthType(type) ? column->GetLength() : MaxHeapLength(type);
}

u32 ZrDbValue::BufferSize(u16 type, u32 n)
{
    u32 width = Db::BufferLengthWidth(type);
    u64 size = Db::IsNarrowTextType(type) ? 2 + width + u64(n) + 1
               : Db::IsWideTextType(type) ? 2 + width + 2 * u64(n) + 2
                                          : 2 + width + u64(n);
    size = (size + 3) & ~3ull;
    return size > 0xFFFFFFF0ull ? 0xFFFFFFF0u : static_cast<u32>(size);
}

u32 ZrDbValue::BufferLength(u32 dataAddress, u16 type)
{
    if (!dataAddress)
        return 0;
    u32 width = Db::BufferLengthWidth(type);
    u8 bytes[4] = {0, 0, 0, 0};
    std::memcpy(bytes, ZrDbArena::Ptr(dataAddress - width), width);
    return ZrDbLoadU32(bytes);
}

u32 ZrDbValue::SetString8(u32 present, const void* owner, u16 type, u32 n, bool nullFlag)
{
    ZrDbHeap* heap = ZrDbHeap::Get();
    u32 width = Db::BufferLengthWidth(type);
    u32 newSize = n == 0 && nullFlag ? 0 : BufferSize(type, n);
    u32 head = 0;
    if (present) {
        u32 oldHead = present - 2 - width;
        u32 oldSize = BufferSize(type, BufferLength(present, type));
        if (newSize == 0 || newSize > oldSize)
            heap->FreeBuffer(owner, oldHead, oldSize);
        else {
            if (newSize < oldSize)
                heap->FreeBuffer(owner, oldHead + newSize, oldSize - newSize);
            head = oldHead;
        }
    }
    if (newSize == 0)
        return 0;
    if (!head)
        head = heap->AllocBuffer(owner, newSize);
    if (!head)
        return 0;
    WriteBufferLength(ZrDbArena::Ptr(head), type, n);
    return head + 2 + width;
}

u32 ZrDbValue::SetString16(u32 present, const void* owner, u16 type, u32 n, bool nullFlag)
{
    return SetString8(present, owner, type, n, nullFlag);
}

u32 ZrDbValue::SetBinary(u32 present, const void* owner, u16 type, u32 n, bool nullFlag)
{
    return SetString8(present, owner, type, n, nullFlag);
}

//-----------------------------------------------------------------------------
// Writers
//-----------------------------------------------------------------------------

bool ZrDbValue::BeginWrite(bool accepted)
{
    if (!m_kRef.m_pColumn) {
        ZR_LOG_ERROR("ZrDbValue: write to a value without a column\n");
        return false;
    }
    if (!accepted) {
        ZR_LOG_ERROR("ZrDbValue: column \"%s\" of type %u does not take this kind of value\n",
                     m_kRef.m_pColumn->GetName(), m_kRef.GetType());
        return false;
    }
    if (m_pBeforeWrite)
        m_pBeforeWrite(this);
    if (!m_kRef.m_pValue) {
        ZR_LOG_ERROR("ZrDbValue: no storage for the value\n");
        return false;
    }
    return true;
}

void ZrDbValue::EndWrite()
{
    if (m_pAfterWrite)
        m_pAfterWrite(this);
}

void ZrDbValue::ClearNullBit()
{
    if (m_kRef.m_pFlags)
        *m_kRef.m_pFlags &= static_cast<u8>(~m_kRef.m_uNullMask);
}

u64 ZrDbValue::ReadRaw() const
{
    u64 v = 0;
    if (m_kRef.m_pValue) {
        u32 width = m_kRef.m_pColumn->GetWidth();
        std::memcpy(&v, m_kRef.m_pValue, width < 8 ? width : 8);
    }
    return v;
}

void ZrDbValue::WriteRaw(u64 v)
{
    u32 width = m_kRef.m_pColumn->GetWidth();
    std::memcpy(m_kRef.m_pValue, &v, width < 8 ? width : 8);
}

bool ZrDbValue::SetNull()
{
    if (!m_kRef.m_pColumn)
        return false;
    Clear(this);
    return true;
}

bool ZrDbValue::SetUint(u64 v)
{
    if (!BeginWrite(m_kRef.m_pColumn && IsInteger(m_kRef.GetType())))
        return false;
    ClearNullBit();
    WriteRaw(v);
    EndWrite();
    return true;
}

bool ZrDbValue::SetInt(i64 v)
{
    return SetUint(static_cast<u64>(v));
}

bool ZrDbValue::SetFloat(f32 v)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    if (!BeginWrite(Db::IsFloatType(type)))
        return false;
    ClearNullBit();
    std::memcpy(m_kRef.m_pValue, &v, 4);
    EndWrite();
    return true;
}

bool ZrDbValue::SetRecord(u32 record)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    if (!BeginWrite(Db::IsReferenceType(type)))
        return false;
    ClearNullBit();
    ZrDbStoreU32(m_kRef.m_pValue, record);
    EndWrite();
    return true;
}

bool ZrDbValue::SetPointer(void* object)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    if (!BeginWrite(type == Db::COLUMN_TYPE_POINTER))
        return false;
    ClearNullBit();
    ZrDbStoreU32(m_kRef.m_pValue, ZrDbObjectSlots::Intern(object));
    EndWrite();
    return true;
}

bool ZrDbValue::SetText8(const char* text)
{
    return SetText8(text, text ? static_cast<u32>(std::strlen(text)) : 0);
}

bool ZrDbValue::SetText16(const char16_t* text)
{
    u32 n = 0;
    if (text)
        while (text[n])
            ++n;
    return SetText16(text, n);
}

bool ZrDbValue::SetText8(const char* text, u32 n)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    bool fixed = type == Db::COLUMN_TYPE_FIXED_STRING;
    if (!fixed && !Db::IsNarrowTextType(type)) {
        BeginWrite(false);
        return false;
    }
    if (!text)
        return SetNull();
    if (!BeginWrite(true))
        return false;
    bool ok = true;
    u32 limit = GetCapacity(m_kRef.m_pColumn);
    if (n > limit) {
        ZR_LOG_WARNING("ZrDbValue::SetText8: text of %u characters cut to %u for column \"%s\"\n", n, limit,
                       m_kRef.m_pColumn->GetName());
        n = limit;
    }
    if (fixed) {
        std::memmove(m_kRef.m_pValue, text, n);
        m_kRef.m_pValue[n] = 0;
    } else
        ok = WriteHeapValue(m_kRef, OwnerOf(this), type, text, n);
    if (ok)
        ClearNullBit();
    EndWrite();
    return ok;
}

bool ZrDbValue::SetText16(const char16_t* text, u32 n)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    bool fixed = type == Db::COLUMN_TYPE_FIXED_WSTRING;
    if (!fixed && !Db::IsWideTextType(type)) {
        BeginWrite(false);
        return false;
    }
    if (!text)
        return SetNull();
    if (!BeginWrite(true))
        return false;
    bool ok = true;
    u32 limit = GetCapacity(m_kRef.m_pColumn);
    if (n > limit) {
        ZR_LOG_WARNING("ZrDbValue::SetText16: text of %u characters cut to %u for column \"%s\"\n", n, limit,
                       m_kRef.m_pColumn->GetName());
        n = limit;
    }
    if (fixed) {
        std::memmove(m_kRef.m_pValue, text, 2 * size_t(n));
        m_kRef.m_pValue[2 * n] = m_kRef.m_pValue[2 * n + 1] = 0;
    } else
        ok = WriteHeapValue(m_kRef, OwnerOf(this), type, text, n);
    if (ok)
        ClearNullBit();
    EndWrite();
    return ok;
}

bool ZrDbValue::SetBytes(const void* bytes, u32 n)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    bool fixed = type == Db::COLUMN_TYPE_FIXED_BINARY;
    if (!fixed && !Db::IsByteArrayType(type)) {
        BeginWrite(false);
        return false;
    }
    if (!bytes)
        return SetNull();
    if (!BeginWrite(true))
        return false;
    bool ok = true;
    u32 limit = GetCapacity(m_kRef.m_pColumn);
    if (n > limit) {
        ZR_LOG_WARNING("ZrDbValue::SetBytes: %u bytes cut to %u for column \"%s\"\n", n, limit,
                       m_kRef.m_pColumn->GetName());
        n = limit;
    }
    if (fixed) {
        u32 capacity = m_kRef.m_pColumn->GetLength();
        std::memmove(m_kRef.m_pValue, bytes, n);
        u8 length[4];
        ZrDbStoreU32(length, n);
        std::memcpy(m_kRef.m_pValue + capacity, length, ZrDb::BinaryLengthWidth(capacity));
    } else
        ok = WriteHeapValue(m_kRef, OwnerOf(this), type, bytes, n);
    if (ok)
        ClearNullBit();
    EndWrite();
    return ok;
}

bool ZrDbValue::SetYear(u32 year)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    if (!BeginWrite(Db::IsBaseYearType(type)))
        return false;
    ClearNullBit();
    StorePackedColumnValue(year, m_kRef);
    EndWrite();
    return true;
}

bool ZrDbValue::SetDate(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second)
{
    u16 type = m_kRef.m_pColumn ? m_kRef.GetType() : 0;
    if (!BeginWrite(Db::IsCalendarType(type)))
        return false;
    ClearNullBit();
    u64 y = (year - m_kRef.m_pColumn->GetBaseYear()) & 0x7F;
    u64 time = (second & 0x3F) | u64(minute & 0x3F) << 6 | u64(hour & 0x1F) << 12;
    u64 date = u64((day - 1) & 0x1F) | u64((month - 1) & 0xF) << 5;
    switch (type) {
    case Db::COLUMN_TYPE_YEAR:
        WriteRaw(y);
        break;
    case Db::COLUMN_TYPE_DATE:
        WriteRaw(date | y << 9);
        break;
    case Db::COLUMN_TYPE_TIME:
        WriteRaw(time);
        break;
    default:
        WriteRaw(time | date << 24 | y << 33);
        break;
    }
    EndWrite();
    return true;
}

namespace
{
// Replaces the bits of mask with value << shift in a packed 114, 115 or 117 cell. A 115 or 117 write
// also clears bits 17-23, which belong to no field.
void WritePackedField(const ZrDbFieldRef& cell, bool time, bool date, u32 shift, u64 mask, u64 value)
{
    u16 type = cell.GetType();
    bool timed = type == ZrDb::COLUMN_TYPE_TIME || type == ZrDb::COLUMN_TYPE_DATE_TIME;
    bool dated = type == ZrDb::COLUMN_TYPE_DATE || type == ZrDb::COLUMN_TYPE_DATE_TIME;
    if (!cell.m_pValue || !((time && timed) || (date && dated)))
        return;
    u32 width = cell.m_pColumn->GetWidth();
    if (width > 8)
        width = 8;
    if (type == ZrDb::COLUMN_TYPE_DATE_TIME && date)
        shift += 24; // the date half of a date and time starts at bit 24
    u64 v = 0;
    std::memcpy(&v, cell.m_pValue, width);
    v = (v & ~(mask << shift)) | (value & mask) << shift;
    if (timed)
        v &= ~(u64(0x7F) << 17);
    std::memcpy(cell.m_pValue, &v, width);
}
} // namespace

void ZrDbValue::SetHour(const ZrDbFieldRef& cell, u32 hour)
{
    WritePackedField(cell, true, false, 12, 0x1F, hour);
}

void ZrDbValue::SetMinute(const ZrDbFieldRef& cell, u32 minute)
{
    WritePackedField(cell, true, false, 6, 0x3F, minute);
}

void ZrDbValue::SetSecond(const ZrDbFieldRef& cell, u32 second)
{
    WritePackedField(cell, true, false, 0, 0x3F, second);
}

void ZrDbValue::SetMonth(const ZrDbFieldRef& cell, u32 month)
{
    WritePackedField(cell, false, true, 5, 0xF, month - 1);
}

void ZrDbValue::SetDay(const ZrDbFieldRef& cell, u32 day)
{
    WritePackedField(cell, false, true, 0, 0x1F, day - 1);
}

bool ZrDbValue::SetDate(const ZrDate& date)
{
    if (!BeginWrite(true))
        return false;
    ClearNullBit();
    u16 type = m_kRef.GetType();
    u32 s = date.GetSecondsOfDay();
    u32 d = date.Date();
    if (type == Db::COLUMN_TYPE_DATE_TIME || type == Db::COLUMN_TYPE_TIME) {
        SetHour(m_kRef, s / 3600);
        SetMinute(m_kRef, s / 60 % 60);
        SetSecond(m_kRef, s % 60);
    }
    if (type == Db::COLUMN_TYPE_DATE_TIME || type == Db::COLUMN_TYPE_DATE) {
        StorePackedColumnValue(d / 372, m_kRef);
        SetMonth(m_kRef, d / 31 % 12 + 1);
        SetDay(m_kRef, d % 31 + 1);
    }
    EndWrite();
    return true;
}

void StorePackedColumnValue(u32 year, const ZrDbFieldRef& ref)
{
    if (!ref.m_pColumn || !ref.m_pValue)
        return;
    u64 y = (year - ref.m_pColumn->GetBaseYear()) & 0x7F;
    u8* p = ref.m_pValue;
    switch (ref.GetType()) {
    case ZrDb::COLUMN_TYPE_YEAR:
        p[0] = static_cast<u8>(y);
        break;
    case ZrDb::COLUMN_TYPE_DATE: {
        u16 v;
        std::memcpy(&v, p, 2);
        v = static_cast<u16>((v & 0x01FF) | y << 9);
        std::memcpy(p, &v, 2);
        break;
    }
    case ZrDb::COLUMN_TYPE_DATE_TIME: {
        u64 v = 0;
        std::memcpy(&v, p, 5);
        v &= ~(u64(0x7F) << 17);            // bits 17-23 cleared
        v &= ~(u64(0x7F) << 33);
        v |= y << 33;
        std::memcpy(p, &v, 5);
        break;
    }
    default:
        break;
    }
}

//-----------------------------------------------------------------------------
// Readers
//-----------------------------------------------------------------------------

bool ZrDbValue::IsNull() const
{
    if (!m_kRef.m_pValue)
        return true;
    u16 type = m_kRef.GetType();
    if (Db::IsHeapType(type) && ZrDbLoadU32(m_kRef.m_pValue) == 0)
        return true;
    return m_kRef.IsNull();
}

u64 ZrDbValue::GetUint() const
{
    return m_kRef.IsNull() ? 0 : ReadRaw();
}

i64 ZrDbValue::GetInt() const
{
    if (!m_kRef.m_pValue || m_kRef.IsNull())
        return 0;
    u64 v = ReadRaw();
    u32 width = m_kRef.m_pColumn->GetWidth();
    if (width < 8 && (v >> (8 * width - 1)) & 1)
        v |= ~0ull << (8 * width);
    return static_cast<i64>(v);
}

f32 ZrDbValue::GetFloat() const
{
    f32 v = 0.0f;
    if (m_kRef.m_pValue && !m_kRef.IsNull())
        std::memcpy(&v, m_kRef.m_pValue, 4);
    return v;
}

u32 ZrDbValue::GetRecord() const
{
    return m_kRef.m_pValue && !m_kRef.IsNull() ? ZrDbLoadU32(m_kRef.m_pValue) : 0;
}

void* ZrDbValue::GetPointer() const
{
    return ZrDbObjectSlots::Get(GetRecord());
}

const char* ZrDbValue::GetText8() const
{
    if (!m_kRef.m_pValue || m_kRef.IsNull())
        return nullptr;
    u16 type = m_kRef.GetType();
    if (type == Db::COLUMN_TYPE_FIXED_STRING)
        return reinterpret_cast<const char*>(m_kRef.m_pValue);
    if (Db::IsNarrowTextType(type))
        return reinterpret_cast<const char*>(ZrDbArena::Ptr(ZrDbLoadU32(m_kRef.m_pValue)));
    return nullptr;
}

const u8* ZrDbValue::GetText16() const
{
    if (!m_kRef.m_pValue || m_kRef.IsNull())
        return nullptr;
    u16 type = m_kRef.GetType();
    if (type == Db::COLUMN_TYPE_FIXED_WSTRING)
        return m_kRef.m_pValue;
    if (Db::IsWideTextType(type))
        return ZrDbArena::Ptr(ZrDbLoadU32(m_kRef.m_pValue));
    return nullptr;
}

u32 ZrDbValue::CopyText16(char16_t* out, u32 capacity) const
{
    if (capacity == 0)
        return 0;
    const u8* p = GetText16();
    u32 n = 0;
    for (; p && n + 1 < capacity; ++n, p += 2) {
        char16_t unit;
        std::memcpy(&unit, p, 2);
        if (unit == 0)
            break;
        out[n] = unit;
    }
    out[n] = 0;
    return n;
}

const u8* ZrDbValue::GetBytes(u32* length) const
{
    *length = 0;
    if (!m_kRef.m_pValue || m_kRef.IsNull())
        return nullptr;
    u16 type = m_kRef.GetType();
    if (type == Db::COLUMN_TYPE_FIXED_BINARY) {
        u32 capacity = m_kRef.m_pColumn->GetLength();
        u8 bytes[4] = {0, 0, 0, 0};
        std::memcpy(bytes, m_kRef.m_pValue + capacity, ZrDb::BinaryLengthWidth(capacity));
        // A stored length above the capacity (a damaged image or save) must not read past the cell.
        const u32 stored = ZrDbLoadU32(bytes);
        *length = stored < capacity ? stored : capacity;
        return m_kRef.m_pValue;
    }
    if (Db::IsByteArrayType(type)) {
        u32 data = ZrDbLoadU32(m_kRef.m_pValue);
        *length = BufferLength(data, type);
        return ZrDbArena::Ptr(data);
    }
    return nullptr;
}

//-----------------------------------------------------------------------------
// Packed dates
//-----------------------------------------------------------------------------

namespace
{
u64 ReadPacked(const ZrDbFieldRef& cell)
{
    u64 v = 0;
    if (cell.m_pValue)
        std::memcpy(&v, cell.m_pValue, ZrDb::FieldWidth(cell.GetType(), 0));
    return v;
}
} // namespace

u32 ZrDbValue::GetYear(const ZrDbFieldRef& cell)
{
    u32 base = cell.m_pColumn ? cell.m_pColumn->GetBaseYear() : 0;
    switch (cell.GetType()) {
    case Db::COLUMN_TYPE_YEAR:
        return (ReadPacked(cell) & 0x7F) + base;
    case Db::COLUMN_TYPE_DATE:
        return ((ReadPacked(cell) >> 9) & 0x7F) + base;
    case Db::COLUMN_TYPE_DATE_TIME:
        return ((ReadPacked(cell) >> 33) & 0x7F) + base;
    default:
        return base;
    }
}

u32 ZrDbValue::GetMonth(const ZrDbFieldRef& cell)
{
    switch (cell.GetType()) {
    case Db::COLUMN_TYPE_DATE:
        return ((ReadPacked(cell) >> 5) & 0xF) + 1;
    case Db::COLUMN_TYPE_DATE_TIME:
        return ((ReadPacked(cell) >> 29) & 0xF) + 1;
    default:
        return 0;
    }
}

u32 ZrDbValue::GetDay(const ZrDbFieldRef& cell)
{
    switch (cell.GetType()) {
    case Db::COLUMN_TYPE_DATE:
        return (ReadPacked(cell) & 0x1F) + 1;
    case Db::COLUMN_TYPE_DATE_TIME:
        return ((ReadPacked(cell) >> 24) & 0x1F) + 1;
    default:
        return 0;
    }
}

u32 ZrDbValue::GetHour(const ZrDbFieldRef& cell)
{
    u16 type = cell.GetType();
    return type == Db::COLUMN_TYPE_TIME || type == Db::COLUMN_TYPE_DATE_TIME ? (ReadPacked(cell) >> 12) & 0x1F : 0;
}

u32 ZrDbValue::GetMinute(const ZrDbFieldRef& cell)
{
    u16 type = cell.GetType();
    return type == Db::COLUMN_TYPE_TIME || type == Db::COLUMN_TYPE_DATE_TIME ? (ReadPacked(cell) >> 6) & 0x3F : 0;
}

u32 ZrDbValue::GetSecond(const ZrDbFieldRef& cell)
{
    u16 type = cell.GetType();
    return type == Db::COLUMN_TYPE_TIME || type == Db::COLUMN_TYPE_DATE_TIME ? ReadPacked(cell) & 0x3F : 0;
}

ZrDate ZrDbValue::ToDate(const ZrDbFieldRef& cell)
{
    // Sorts by date call this for every comparison: the cell is read once and its fields taken from that value,
    // as the single-field getters take them.
    const u16 type = cell.GetType();
    if (type != Db::COLUMN_TYPE_DATE && type != Db::COLUMN_TYPE_TIME && type != Db::COLUMN_TYPE_DATE_TIME)
        return ZrDate();
    u64 v = 0;
    if (cell.m_pValue)
        std::memcpy(&v, cell.m_pValue, ZrDb::FieldWidth(type, 0));
    const u32 base = cell.m_pColumn ? cell.m_pColumn->GetBaseYear() : 0;
    switch (type) {
    case Db::COLUMN_TYPE_DATE: {
        const u32 year = u32((v >> 9) & 0x7F) + base;
        const u32 month = u32((v >> 5) & 0xF) + 1;
        const u32 day = u32(v & 0x1F) + 1;
        u64 d = (u64(year) * 12 + month - 1) * 31 + day - 1;
        return ZrDate::FromPacked(d << ZrDate::INDEX_SHIFT);
    }
    case Db::COLUMN_TYPE_TIME:
        return ZrDate(1, 1, 1, u32((v >> 12) & 0x1F), u32((v >> 6) & 0x3F), u32(v & 0x3F));
    default:
        return ZrDate(u32((v >> 33) & 0x7F) + base, u32((v >> 29) & 0xF) + 1, u32((v >> 24) & 0x1F) + 1,
                      u32((v >> 12) & 0x1F), u32((v >> 6) & 0x3F), u32(v & 0x3F));
    }
}

bool ZrDbRowRef::FromReferenceCell(const ZrDbFieldRef& cell, ZrDbRowRef* out)
{
    u32 record = cell.m_pValue && !cell.IsNull() ? ZrDbLoadU32(cell.m_pValue) : 0;
    *out = FromRecord(record);
    return record != 0;
}
