// ZrDb: table list, table ids, schema helpers and enumeration texts.
#include "db/ZrDb.h"

#include "core/ZrLogger.h"
#include "core/ZrText.h"
#include "db/ZrDbHeap.h"
#include "db/ZrDbTable.h"

#include <cstdio>
#include <cstring>
#include <new>

ZrDb* ZrDb::Create()
{
    void* p = ZrAllocator::Alloc(sizeof(ZrDb), alignof(ZrDb));
    if (!p) {
        ZR_LOG_ERROR("ZrDb::Create: out of memory\n");
        return nullptr;
    }
    return new (p) ZrDb();
}

void ZrDb::Destroy(ZrDb* db)
{
    if (!db)
        return;
    db->~ZrDb();
    ZrAllocator::Free(db);
}

ZrDb::ZrDb()
{
    ZrDbHeap::Get();
}

ZrDb::~ZrDb()
{
    Clear();
    while (ColumnBlock* block = m_pColumnBlocks) {
        m_pColumnBlocks = block->m_pNext;
        ZrAllocator::Free(block);
    }
}

void* ZrDb::TakeColumnRoom(u32 bytes)
{
    static_assert(sizeof(ColumnBlock) % 16 == 0, "rooms start 16-byte aligned");
    bytes = (bytes + 15) & ~15u;
    for (ColumnBlock* block = m_pColumnBlocks; block; block = block->m_pNext) {
        if (block->m_uSize - block->m_uUsed >= bytes) {
            void* room = reinterpret_cast<u8*>(block + 1) + block->m_uUsed;
            block->m_uUsed += bytes;
            return room;
        }
    }
    if (bytes > ZrAllocator::MAX_ALLOC - sizeof(ColumnBlock))
        return nullptr;
    u32 size = bytes > COLUMN_BLOCK_BYTES ? bytes : COLUMN_BLOCK_BYTES;
    auto* block = static_cast<ColumnBlock*>(ZrAllocator::Alloc(u32(sizeof(ColumnBlock)) + size, 16));
    if (!block)
        return nullptr;
    block->m_pNext = m_pColumnBlocks;
    block->m_uSize = size;
    block->m_uUsed = bytes;
    m_pColumnBlocks = block;
    return block + 1;
}

i32 ZrDb::FindTable(const char* name) const
{
    if (!name)
        return -1;
    for (i32 i = static_cast<i32>(m_vTables.size()) - 1; i >= 0; --i) {
        if (std::strcmp(m_vTables[i]->GetName(), name) == 0)
            return i;
    }
    return -1;
}

namespace
{
// Length and three of the characters: enough to tell table names apart mostly, at the cost of a strlen.
u32 NameHash(const char* name)
{
    const auto* p = reinterpret_cast<const u8*>(name);
    u32 n = static_cast<u32>(std::strlen(name));
    u32 h = n ? n ^ (u32(p[0]) << 8) ^ (u32(p[n / 2]) << 16) ^ (u32(p[n - 1]) << 24) : 0;
    h *= 0x9E3779B1u;
    return h ^ (h >> 16);
}
} // namespace

void ZrDb::FindTables(const char* const* names, u32 count, i32* indexes) const
{
    // An open hash of the table names, later tables replacing earlier ones of the same name as FindTable's
    // search from the end finds them: a name costs one hash and, mostly, one comparison.
    struct Entry
    {
        u32 m_uHash;
        i32 m_iIndex; // -1 for an empty entry
    };
    u32 tables = GetTableCount();
    u32 capacity = 16;
    while (capacity < 2 * tables)
        capacity *= 2;
    Entry local[256];
    ZrDbVector<Entry> large;
    Entry* entries = local;
    if (capacity > 256) {
        large.resize(capacity);
        entries = large.data();
    }
    for (u32 i = 0; i < capacity; ++i)
        entries[i] = Entry{0, -1};
    u32 mask = capacity - 1;
    for (u32 t = 0; t < tables; ++t) {
        const char* name = m_vTables[t]->GetName();
        u32 hash = NameHash(name);
        u32 at = hash & mask;
        while (entries[at].m_iIndex >= 0 &&
               (entries[at].m_uHash != hash || std::strcmp(m_vTables[entries[at].m_iIndex]->GetName(), name) != 0))
            at = (at + 1) & mask;
        entries[at] = Entry{hash, static_cast<i32>(t)};
    }
    for (u32 n = 0; n < count; ++n) {
        indexes[n] = -1;
        if (!names[n])
            continue;
        u32 hash = NameHash(names[n]);
        for (u32 at = hash & mask; entries[at].m_iIndex >= 0; at = (at + 1) & mask) {
            if (entries[at].m_uHash == hash && std::strcmp(m_vTables[entries[at].m_iIndex]->GetName(), names[n]) == 0) {
                indexes[n] = entries[at].m_iIndex;
                break;
            }
        }
    }
}

i32 ZrDb::FindTableIndexById(u32 idAndSize) const
{
    u32 id = GetRecordIdTablePart(idAndSize);
    for (u32 i = 0; i < m_vTables.size(); ++i) {
        if (m_vTables[i]->GetId() == id)
            return static_cast<i32>(i);
    }
    return -1;
}

void ZrDb::GetTableIds(u32* ids) const
{
    for (u32 i = 0; i < m_vTables.size(); ++i)
        ids[i] = m_vTables[i]->GetId();
}

i32 ZrDb::FindTableIndexById(u32 idAndSize, const u32* ids, u32 count)
{
    u32 id = GetRecordIdTablePart(idAndSize);
    for (u32 i = 0; i < count; ++i) {
        if (ids[i] == id)
            return static_cast<i32>(i);
    }
    return -1;
}

ZrDbTable* ZrDb::FindTableById(u32 idAndSize) const
{
    i32 i = FindTableIndexById(idAndSize);
    return i < 0 ? nullptr : m_vTables[i];
}

u32 ZrDb::AllocBlock(u32 size)
{
    return ZrDbHeap::Get()->AllocBlock(size, this);
}

void ZrDb::FreeBlock(u32 address)
{
    ZrDbHeap::Get()->FreeBlock(address);
}

u32 ZrDb::AllocName(const char* text)
{
    if (!text)
        return 0;
    u32 n = static_cast<u32>(std::strlen(text));
    u32 block = AllocBlock(n + 1);
    if (block)
        std::memcpy(ZrDbArena::Ptr(block), text, n + 1);
    return block;
}

ZrDbTable* ZrDb::CreateTable(const char* name, u32 mostRecords)
{
    bool large = mostRecords == 0x0FFFFFFFu;
    u32 first = large ? 0x40000000u : 0u, step = large ? 0x10000000u : 0x100000u;
    u32 count = large ? 12u : 1024u;
    u32 id = 0;
    bool found = false;
    for (u32 i = 0; i < count; ++i) {
        id = first + i * step;
        if (FindTableIndexById(id) < 0) {
            found = true;
            break;
        }
    }
    if (!found) {
        ZR_LOG_ERROR("ZrDb::CreateTable: no free %s table id for \"%s\"\n", large ? "large" : "small",
                     name ? name : "");
        return nullptr;
    }
    u32 descAddress = AllocBlock(sizeof(ZrDbTableDesc));
    void* p = ZrAllocator::Alloc(sizeof(ZrDbTable), alignof(ZrDbTable));
    if (!descAddress || !p) {
        ZR_LOG_ERROR("ZrDb::CreateTable: out of memory for \"%s\"\n", name ? name : "");
        FreeBlock(descAddress);
        ZrAllocator::Free(p);
        return nullptr;
    }
    auto* desc = reinterpret_cast<ZrDbTableDesc*>(ZrDbArena::Ptr(descAddress));
    std::memset(desc, 0, sizeof(*desc));
    desc->m_uFlags = ZrDbTableDesc::FLAG_CHANGED | ZrDbTableDesc::FLAG_LAYOUT_STALE | ZrDbTableDesc::FLAG_OWNED;
    desc->m_uIdAndSize = id;
    // The layout of no columns: saved and loaded alike, whether or not a column ever follows.
    desc->m_uRecordSize = ZrDbTableDesc::RECORD_HEAD_SIZE;
    desc->m_uName = AllocName(name ? name : "");
    ZrDbTable* table = new (p) ZrDbTable(this, desc);
    m_vTables.push_back(table);
    return table;
}

bool ZrDb::DropTable(ZrDbTable* table)
{
    for (u32 i = 0; i < m_vTables.size(); ++i) {
        if (m_vTables[i] == table) {
            m_vTables.erase(m_vTables.begin() + i);
            table->Destroy();
            table->~ZrDbTable();
            ZrAllocator::Free(table);
            return true;
        }
    }
    ZR_LOG_ERROR("ZrDb::DropTable: the table is not in this database\n");
    return false;
}

void ZrDb::Clear()
{
    for (ZrDbTable* table : m_vTables) {
        table->Destroy();
        table->~ZrDbTable();
        ZrAllocator::Free(table);
    }
    m_vTables.clear();
    // No column object is left in the rooms.
    for (ColumnBlock* block = m_pColumnBlocks; block; block = block->m_pNext)
        block->m_uUsed = 0;
    if (ZrDbHeap* heap = ZrDbHeap::Get())
        heap->FreeBlocksOf(this);
}

ZrDbTable* ZrDb::FindRecordOwner(u32 address, u32* recordIndex)
{
    return ZrDbHeap::Get()->FindRecordOwner(address, recordIndex);
}

u32 ZrDb::GetRecordId(u32 record)
{
    u32 index;
    ZrDbTable* table = FindRecordOwner(record, &index);
    if (!table)
        return NULL_ROW_ID;
    return GetRecordIdTablePart(table->GetIdAndSize()) | index;
}

namespace
{
// The width of each type code's field, 0 for a code that is no type; the fixed kinds depend on their length.
constexpr u32 WidthOfCode(u16 type)
{
    switch (type) {
    case ZrDb::COLUMN_TYPE_FLOAT:
    case ZrDb::COLUMN_TYPE_FLOAT_EXT:
    case ZrDb::COLUMN_TYPE_ANY_REFERENCE:
    case ZrDb::COLUMN_TYPE_REFERENCE:
    case ZrDb::COLUMN_TYPE_POINTER:
        return 4;
    case ZrDb::COLUMN_TYPE_UINT16_A:
        return 2;
    case ZrDb::COLUMN_TYPE_YEAR:
        return 1;
    case ZrDb::COLUMN_TYPE_DATE:
        return 2;
    case ZrDb::COLUMN_TYPE_TIME:
        return 3;
    case ZrDb::COLUMN_TYPE_DATE_TIME:
        return 5;
    default:
        break;
    }
    if (ZrDb::IsUnsignedIntegerType(type) || ZrDb::IsSignedIntegerType(type))
        return ((type - 1) & 7) + 1;
    if (ZrDb::IsEnumType(type))
        return type - 64;
    if (ZrDb::IsUintBType(type))
        return type - 128;
    if (ZrDb::IsUintCType(type))
        return type - 144;
    if (ZrDb::IsHeapType(type))
        return 4;
    return 0;
}

struct WidthTable
{
    constexpr WidthTable() : m_auWidth()
    {
        for (u32 type = 0; type < 256; ++type)
            m_auWidth[type] = static_cast<u8>(WidthOfCode(static_cast<u16>(type)));
    }
    u8 m_auWidth[256];
};
// Loads and layouts ask for a width per column: a look-up rather than a chain of tests.
constexpr WidthTable s_kWidths;
} // namespace

u32 ZrDb::FieldWidth(u16 type, u32 length)
{
    switch (type) {
    case COLUMN_TYPE_FIXED_STRING:
        return length + 1;
    case COLUMN_TYPE_FIXED_WSTRING:
        return 2 * length + 2;
    case COLUMN_TYPE_FIXED_BINARY:
        return length + BinaryLengthWidth(length);
    default:
        return type < 256 ? s_kWidths.m_auWidth[type] : 0;
    }
}

bool ZrDb::IsValidType(u16 type)
{
    return FieldWidth(type, 0) != 0;
}

bool ZrDb::IsAddressType(u16 type)
{
    return IsReferenceType(type) || type == COLUMN_TYPE_POINTER || IsHeapType(type);
}

bool ZrDb::IsStringType(u16 type)
{
    return type == COLUMN_TYPE_FIXED_STRING || type == COLUMN_TYPE_FIXED_WSTRING || IsNarrowTextType(type) ||
           IsWideTextType(type);
}

//-----------------------------------------------------------------------------
// Enumeration texts
//-----------------------------------------------------------------------------


bool ZrDbEnumText::Parse(const char* text, const char** name, u32* nameLength, ZrDbVector<ZrDbEnumEntry>* entries)
{
    entries->clear();
    *name = text ? text : "";
    *nameLength = 0;
    if (!text)
        return true;
    const char* p = text;
    if (const char* hash = std::strchr(text, '#')) {
        *nameLength = static_cast<u32>(hash - text);
        p = hash + 1;
    }
    i64 next = 0;
    while (*p) {
        const char* end = std::strchr(p, ',');
        if (!end)
            end = p + std::strlen(p);
        ZrDbEnumEntry entry{};
        entry.m_bMarked = true;
        const char* q = p;
        if (q < end && *q == '!') {
            entry.m_bMarked = false;
            ++q;
        }
        const char* eq = static_cast<const char*>(std::memchr(q, '=', end - q));
        entry.m_pLabel = q;
        entry.m_uLabelLength = static_cast<u32>((eq ? eq : end) - q);
        entry.m_iValue = next;
        if (eq) {
            const char* v = eq + 1;
            u64 magnitude = 0;
            bool negative = false;
            if (!ZrParseInteger8(&v, &magnitude, &negative, 0) || v != end) {
                ZR_LOG_ERROR("ZrDbEnumText::Parse: bad value in \"%s\"\n", text);
                return false;
            }
            entry.m_iValue = negative ? static_cast<i64>(0 - magnitude) : static_cast<i64>(magnitude);
        }
        next = entry.m_iValue + 1;
        entries->push_back(entry);
        p = *end ? end + 1 : end;
    }
    return true;
}

u32 ZrDbEnumText::Write(char* out, u32 size, const char* name, u32 nameLength, const ZrDbVector<ZrDbEnumEntry>& entries)
{
    if (size == 0)
        return 0;
    u32 pos = 0;
    auto put = [&](const char* s, u32 n) {
        for (u32 i = 0; i < n && pos + 1 < size; ++i)
            out[pos++] = s[i];
    };
    if (nameLength > 0) {
        put(name, nameLength);
        put("#", 1);
    }
    for (u32 i = 0; i < entries.size(); ++i) {
        const ZrDbEnumEntry& e = entries[i];
        if (i > 0)
            put(",", 1);
        if (!e.m_bMarked)
            put("!", 1);
        put(e.m_pLabel, e.m_uLabelLength);
        char number[32];
        int n = std::snprintf(number, sizeof(number), "=%lld", static_cast<long long>(e.m_iValue));
        put(number, static_cast<u32>(n));
    }
    out[pos] = 0;
    return pos;
}
