// ZrDb: an in-memory database, an ordered list of typed record tables, with the column type codes and the schema descriptions.
//
// Index: column type codes; table, column and index descriptions (byte layouts shared with the
// database image); ZrDb itself; id-and-size word helpers; enumeration texts.
#pragma once

#include "db/ZrDbArena.h"
#include "db/ZrDbStlAllocator.h"

class ZrDbTable;
class ZrStream;
struct ZrDbUpgradeContext;

//-----------------------------------------------------------------------------
// Descriptions. "Address" fields hold arena addresses in memory and self-relative offsets in files.
//-----------------------------------------------------------------------------

struct ZrDbTableDesc
{
    u16 m_uFlags;
    u16 m_uColumnCount;
    u16 m_uIndexCount;
    u16 m_uReserved;
    u32 m_uColumns;   // address of the ZrDbColumnDesc array
    u32 m_uIndexes;   // address of the first ZrDbIndexDesc
    u32 m_uIdAndSize; // table id in the high bits, slot count in the low bits
    u32 m_uRecordSize;
    u32 m_uRecords;   // address of the record slots held in the image, 0 when none
    u32 m_uName;      // address of the NUL-terminated name

    // Flags byte, 3 reserved bytes and the owner word start every record; null bits and fields follow.
    // A table without columns has records of this size.
    static constexpr u32 RECORD_HEAD_SIZE = 8;

    enum : u16
    {
        FLAG_OWNED = 0x0001,
        FLAG_LAYOUT_STALE = 0x0002,
        FLAG_REFERENCED = 0x0800,
        FLAG_CHANGED = 0x1000,
    };
};
static_assert(sizeof(ZrDbTableDesc) == 32, "table description is 32 bytes");

struct ZrDbColumnDesc
{
    u32 m_uName;
    u32 m_uParam; // declared length, base year, target id, enumeration text, or a float, by type code
    u32 m_uText;  // second text of code 52
    u8 m_auDefault[8];
    u16 m_uType;
    u16 m_uReserved0;
    u8 m_uDefaultFlags; // the pseudo-record starts here: flags byte, 3 reserved, tag word
    u8 m_auReserved1[3];
    u32 m_uDefaultTag;
    u8 m_uFlags;
    u8 m_auReserved2[3];

    enum : u8
    {
        FLAG_OWNED = 0x01,
        FLAG_DEFAULT_NULL = 0x40,
        FLAG_NULLABLE = 0x80,
    };
    static constexpr u32 PSEUDO_RECORD_OFFSET = 24;
};
static_assert(sizeof(ZrDbColumnDesc) == 36, "column description is 36 bytes");

struct ZrDbIndexDesc
{
    u8 m_uFlags; // bits 0-1 kind, bit 7 made at run time
    u8 m_uColumnCount;
    u16 m_uReserved;
    struct Key
    {
        u16 m_uColumn;
        u16 m_uStringMode;
    } m_aKeys[1];

    enum : u8
    {
        FLAG_KIND_MASK = 0x03,
        FLAG_OWNED = 0x80,
    };
    u32 GetSize() const { return 4 + 4 * u32(m_uColumnCount); }
};
static_assert(sizeof(ZrDbIndexDesc) == 8, "one-column index definition is 8 bytes");

// Record header bits (byte 0 of every record).
enum : u8
{
    ZR_DB_RECORD_CHANGED = 0x04,
    ZR_DB_RECORD_SWAPPED = 0x08,
    ZR_DB_RECORD_FREE = 0x10,
    ZR_DB_RECORD_REFERENCED = 0x20,
    ZR_DB_RECORD_ADDRESSES = 0x40,
    ZR_DB_RECORD_RUNTIME = 0x80,
    ZR_DB_RECORD_NEW = 0xC4,
};

//-----------------------------------------------------------------------------
// ZrDb
//-----------------------------------------------------------------------------

class ZrDb
{
public:
    enum EColumnType : u16
    {
        COLUMN_TYPE_UINT8 = 1,
        COLUMN_TYPE_UINT16 = 2,
        COLUMN_TYPE_UINT24 = 3,
        COLUMN_TYPE_UINT32 = 4,
        COLUMN_TYPE_UINT40 = 5,
        COLUMN_TYPE_UINT48 = 6,
        COLUMN_TYPE_UINT56 = 7,
        COLUMN_TYPE_UINT64 = 8,
        COLUMN_TYPE_INT8 = 17,
        COLUMN_TYPE_INT16 = 18,
        COLUMN_TYPE_INT24 = 19,
        COLUMN_TYPE_INT32 = 20,
        COLUMN_TYPE_INT40 = 21,
        COLUMN_TYPE_INT48 = 22,
        COLUMN_TYPE_INT56 = 23,
        COLUMN_TYPE_INT64 = 24,
        COLUMN_TYPE_FLOAT = 36,
        COLUMN_TYPE_FLOAT_EXT = 52,
        COLUMN_TYPE_ENUM8 = 65,
        COLUMN_TYPE_ENUM16 = 66,
        COLUMN_TYPE_ENUM24 = 67,
        COLUMN_TYPE_ENUM32 = 68,
        COLUMN_TYPE_ENUM40 = 69,
        COLUMN_TYPE_ENUM48 = 70,
        COLUMN_TYPE_ENUM56 = 71,
        COLUMN_TYPE_ENUM64 = 72,
        COLUMN_TYPE_UINT16_A = 82,
        COLUMN_TYPE_ANY_REFERENCE = 84,
        COLUMN_TYPE_REFERENCE = 100,
        COLUMN_TYPE_YEAR = 113,
        COLUMN_TYPE_DATE = 114,
        COLUMN_TYPE_TIME = 115,
        COLUMN_TYPE_DATE_TIME = 117,
        COLUMN_TYPE_UINT8_B = 129,
        COLUMN_TYPE_UINT16_B = 130,
        COLUMN_TYPE_UINT24_B = 131,
        COLUMN_TYPE_POINTER = 132,
        COLUMN_TYPE_UINT16_C = 146,
        COLUMN_TYPE_UINT24_C = 147,
        COLUMN_TYPE_UINT32_C = 148,
        COLUMN_TYPE_FIXED_STRING = 164,
        COLUMN_TYPE_FIXED_WSTRING = 180,
        COLUMN_TYPE_FIXED_BINARY = 196,
        COLUMN_TYPE_STRING8 = 209,
        COLUMN_TYPE_STRING16 = 210,
        COLUMN_TYPE_STRING24 = 211,
        COLUMN_TYPE_STRING32 = 212,
        COLUMN_TYPE_WSTRING8 = 225,
        COLUMN_TYPE_WSTRING16 = 226,
        COLUMN_TYPE_WSTRING24 = 227,
        COLUMN_TYPE_WSTRING32 = 228,
        COLUMN_TYPE_BINARY8 = 241,
        COLUMN_TYPE_BINARY16 = 242,
        COLUMN_TYPE_BINARY24 = 243,
        COLUMN_TYPE_BINARY32 = 244,
    };

    // Groups of type codes. The heap kinds keep their length field's width in the low digit of the code.
    static constexpr bool IsUnsignedIntegerType(u16 type)
    {
        return type >= COLUMN_TYPE_UINT8 && type <= COLUMN_TYPE_UINT64;
    }
    static constexpr bool IsSignedIntegerType(u16 type)
    {
        return type >= COLUMN_TYPE_INT8 && type <= COLUMN_TYPE_INT64;
    }
    static constexpr bool IsEnumType(u16 type) { return type >= COLUMN_TYPE_ENUM8 && type <= COLUMN_TYPE_ENUM64; }
    static constexpr bool IsUintBType(u16 type) { return type >= COLUMN_TYPE_UINT8_B && type <= COLUMN_TYPE_UINT24_B; }
    static constexpr bool IsUintCType(u16 type) { return type >= COLUMN_TYPE_UINT16_C && type <= COLUMN_TYPE_UINT32_C; }
    static constexpr bool IsFloatType(u16 type) { return type == COLUMN_TYPE_FLOAT || type == COLUMN_TYPE_FLOAT_EXT; }
    static constexpr bool IsReferenceType(u16 type)
    {
        return type == COLUMN_TYPE_ANY_REFERENCE || type == COLUMN_TYPE_REFERENCE;
    }
    // Year, date, time and date-time: packed calendar fields.
    static constexpr bool IsCalendarType(u16 type)
    {
        return type == COLUMN_TYPE_YEAR || type == COLUMN_TYPE_DATE || type == COLUMN_TYPE_TIME ||
               type == COLUMN_TYPE_DATE_TIME;
    }
    // The calendar kinds that count years from the column's base year.
    static constexpr bool IsBaseYearType(u16 type)
    {
        return type == COLUMN_TYPE_YEAR || type == COLUMN_TYPE_DATE || type == COLUMN_TYPE_DATE_TIME;
    }
    // 164, 180 and 196: a declared length, the field holds the value itself.
    static constexpr bool IsFixedLengthType(u16 type)
    {
        return type == COLUMN_TYPE_FIXED_STRING || type == COLUMN_TYPE_FIXED_WSTRING ||
               type == COLUMN_TYPE_FIXED_BINARY;
    }
    static constexpr bool IsNarrowTextType(u16 type)
    {
        return type >= COLUMN_TYPE_STRING8 && type <= COLUMN_TYPE_STRING32;
    }
    static constexpr bool IsWideTextType(u16 type)
    {
        return type >= COLUMN_TYPE_WSTRING8 && type <= COLUMN_TYPE_WSTRING32;
    }
    static constexpr bool IsByteArrayType(u16 type)
    {
        return type >= COLUMN_TYPE_BINARY8 && type <= COLUMN_TYPE_BINARY32;
    }
    // The field holds the address of a heap buffer.
    static constexpr bool IsHeapType(u16 type)
    {
        return IsNarrowTextType(type) || IsWideTextType(type) || IsByteArrayType(type);
    }
    // Bytes of a heap buffer's length field (1 to 4).
    static constexpr u32 BufferLengthWidth(u16 type) { return type & 0xF; }

    // Row id of no record, as references are written in files.
    static constexpr u32 NULL_ROW_ID = 0xFFFFFFFFu;
    // Record index of no slot.
    static constexpr u32 NONE_INDEX = 0xFFFFFFFFu;
    // Target id of a reference column without a target table.
    static constexpr u32 NO_TARGET = 0xFFFFFFFFu;

    static ZrDb* Create();
    static void Destroy(ZrDb* db);
    ZrDb();
    ~ZrDb();
    ZrDb(const ZrDb&) = delete;
    ZrDb& operator=(const ZrDb&) = delete;

    // Index of the last table of that name (byte-exact); -1 when none.
    i32 FindTable(const char* name) const;
    // FindTable for each of the names at once (a null name finds none): one pass over the tables for them all.
    void FindTables(const char* const* names, u32 count, i32* indexes) const;
    // Index of the table whose id equals the id part of the word; -1 when none.
    i32 FindTableIndexById(u32 idAndSize) const;
    ZrDbTable* FindTableById(u32 idAndSize) const;
    // The id of each table in table order (GetTableCount of them): many look-ups by id then walk these words
    // instead of every table's description, while the tables stay as they are.
    void GetTableIds(u32* ids) const;
    // FindTableIndexById over the ids GetTableIds gave.
    static i32 FindTableIndexById(u32 idAndSize, const u32* ids, u32 count);
    // 0x0FFFFFFF asks for a large table; null when every id of the class is taken.
    ZrDbTable* CreateTable(const char* name, u32 mostRecords);
    bool DropTable(ZrDbTable* table);
    // Destroys every table and frees every heap block owned by the database.
    void Clear();

    enum ELoadFlag : u32
    {
        // Live records lose the mark a save gives every record a reference names (deleted ones keep it).
        LOAD_FLAG_FORGET_LIVE_MARKS = 0x1,
    };
    // Reads a database image ("ZRDB") from the stream, in either byte order; hands out its revision.
    // A failure after the header checks leaves the database empty. flags: ELoadFlag bits.
    bool Load(ZrStream* stream, u16* revision, u32 flags = 0);
    // Writes the database as one image in this machine's byte order.
    bool Save(ZrStream* stream) const;
    // Builds the same image and hands its bytes to the sink, with no copy between; false (one line naming name)
    // when the image cannot be made, or when the sink answers false (its own line).
    using ImageSink = bool (*)(const u8* bytes, u32 size, void* context);
    bool SaveImage(ImageSink sink, void* context, const char* name) const;

    // Brings the target database of the context to the template's schema in place, keeping record indexes.
    static bool UpgradeSchema(const ZrDbUpgradeContext& context);
    // Makes a table in the target with the source table's name, id class, columns, parameters and indexes.
    static bool CopyTableSchema(ZrDb* target, const ZrDbTable* source, ZrDbTable** out);

    u32 GetTableCount() const { return static_cast<u32>(m_vTables.size()); }
    ZrDbTable* GetTable(u32 index) const { return index < m_vTables.size() ? m_vTables[index] : nullptr; }

    // A heap block owned by this database (descriptions, texts).
    u32 AllocBlock(u32 size);
    void FreeBlock(u32 address);
    // A copy of the text in a heap block of this database; 0 for none.
    u32 AllocName(const char* text);

    // The row id of a record (table id OR record index); NULL_ROW_ID when no table holds the address.
    static u32 GetRecordId(u32 record);
    // The table holding the address and the record index there (the heap's registry).
    static ZrDbTable* FindRecordOwner(u32 address, u32* recordIndex);
    // The id part of an id-and-size word (its top 12 bits below 0x40000000, else its top 4).
    static u32 GetRecordIdTablePart(u32 word) { return word & IdMask(word); }
    static u32 IdMask(u32 word) { return word < 0x40000000u ? 0xFFF00000u : 0xF0000000u; }
    static u32 IndexMask(u32 word) { return ~IdMask(word); }

    // Byte width of a field of the type in a record; length is the declared length of 164, 180, 196.
    static u32 FieldWidth(u16 type, u32 length);
    // Width of the length field of a fixed binary of that capacity.
    static u32 BinaryLengthWidth(u32 capacity) { return capacity < 256 ? 1 : capacity <= 0xFFFF ? 2 : capacity <= 0xFFFFFF ? 3 : 4; }
    static bool IsValidType(u16 type);
    // 84, 100, 132 and the heap kinds hold an address in their field.
    static bool IsAddressType(u16 type);
    static bool IsStringType(u16 type);

    // Room for a loaded table's column objects, side by side (bytes of 16-byte alignment). It holds until the next
    // Clear, which keeps it for the next load: loads over a loaded database allocate none. Null when no memory is left.
    void* TakeColumnRoom(u32 bytes);

    ZrDbVector<ZrDbTable*> m_vTables;

private:
    // A block of column rooms; the blocks are listed newest first.
    struct ColumnBlock
    {
        ColumnBlock* m_pNext;
        u32 m_uSize; // bytes after the head
        u32 m_uUsed;
    };
    static constexpr u32 COLUMN_BLOCK_BYTES = 16384;
    ColumnBlock* m_pColumnBlocks = nullptr;
};

//-----------------------------------------------------------------------------
// Enumeration texts: "name#A,B=4,!C,D".
//-----------------------------------------------------------------------------

struct ZrDbEnumEntry
{
    const char* m_pLabel; // points into the parsed text, not terminated
    u32 m_uLabelLength;
    i64 m_iValue;
    bool m_bMarked;
};

class ZrDbEnumText
{
public:
    // Splits the text into its name and entries; false (and one log line) for a malformed value.
    static bool Parse(const char* text, const char** name, u32* nameLength, ZrDbVector<ZrDbEnumEntry>* entries);
    // Writes the text back; returns the length written (truncated to size - 1, always terminated).
    static u32 Write(char* out, u32 size, const char* name, u32 nameLength, const ZrDbVector<ZrDbEnumEntry>& entries);
};
