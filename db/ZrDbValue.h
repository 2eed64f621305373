// ZrDbValue: one column value bound to a record field, a column default, or its own copy-on-write block.
#pragma once

#include "core/ZrDate.h"
#include "db/ZrDbTypeOps.h"

class ZrDbTable;
class ZrDbColumn;

class ZrDbValue
{
public:
    using Callback = void (*)(ZrDbValue* value);

    // An empty standalone value; the first write gives it a block of the column.
    explicit ZrDbValue(const ZrDbColumn* column = nullptr);
    // Shares the source's block (copy on write).
    ZrDbValue(const ZrDbValue& other);
    ZrDbValue& operator=(const ZrDbValue& other);
    ~ZrDbValue();

    // Bindings.
    void BindRecord(u32 record, const ZrDbColumn* column);
    void BindDefault(const ZrDbColumn* column);
    void BindStandalone(const ZrDbColumn* column);

    // The standalone before-write callback: gives the value a block of its own.
    static void PrepareWrite(ZrDbValue* value);
    static void Clear(ZrDbValue* value);
    static void Release(ZrDbValue* value);
    static void Assign(ZrDbValue* destination, const ZrDbValue* source);
    static void CopyFrom(ZrDbValue* destination, const ZrDbValue* source);
    // The value copy: null bit, heap buffer of the destination's database, or the field bytes.
    static bool CopyValue(const ZrDbFieldRef& source, ZrDbValue* destination);
    // CopyValue framed by the destination's write callbacks: a record cell leaves and re-enters its column's indexes
    // and marks record and table changed.
    static bool CopyValueInto(const ZrDbFieldRef& source, ZrDbValue* destination);
    // Rebuilds the reference over the private block.
    void BindToBlock();

    // Heap buffers: resize or free the buffer at present (0 for none); the new data address or 0.
    static u32 SetString8(u32 present, const void* owner, u16 type, u32 n, bool nullFlag);
    static u32 SetString16(u32 present, const void* owner, u16 type, u32 n, bool nullFlag);
    static u32 SetBinary(u32 present, const void* owner, u16 type, u32 n, bool nullFlag);
    // The most characters or bytes a text or byte-array value of the column holds; longer ones are cut.
    static u32 GetCapacity(const ZrDbColumn* column);
    // Bytes of a heap buffer holding n units of the type.
    static u32 BufferSize(u16 type, u32 n);
    static u32 BufferLength(u32 dataAddress, u16 type);

    // Writers: each runs the callbacks around the write and clears the null bit. False when the
    // value has no column, the type does not take the kind, or a buffer cannot be had.
    bool SetNull();
    bool SetUint(u64 v);
    bool SetInt(i64 v);
    bool SetFloat(f32 v);
    bool SetRecord(u32 record);          // 84, 100
    bool SetPointer(void* object);       // 132
    bool SetText8(const char* text, u32 n);    // 164, 209-212; a null text writes the null value
    bool SetText8(const char* text);
    bool SetText16(const char16_t* text, u32 n); // 180, 225-228
    bool SetText16(const char16_t* text);
    bool SetBytes(const void* bytes, u32 n);   // 196, 241-244
    bool SetYear(u32 year);                    // 113, 114, 117: only the year part
    bool SetDate(u32 year, u32 month, u32 day, u32 hour, u32 minute, u32 second); // 113-117
    // Stores a date through the callbacks: the time of 115 and 117, the date of 114 and 117; any other
    // column only has its null bit cleared.
    bool SetDate(const ZrDate& date);
    // Field writers of the packed kinds: each replaces one field, masked to its width, and leaves the
    // value alone for a cell of another type. No callbacks.
    static void SetHour(const ZrDbFieldRef& cell, u32 hour);     // 115, 117
    static void SetMinute(const ZrDbFieldRef& cell, u32 minute); // 115, 117
    static void SetSecond(const ZrDbFieldRef& cell, u32 second); // 115, 117
    static void SetMonth(const ZrDbFieldRef& cell, u32 month);   // 114, 117: 1-12
    static void SetDay(const ZrDbFieldRef& cell, u32 day);       // 114, 117: 1-31

    // Readers (through the reference; a null value reads as zero or an empty text).
    bool IsNull() const;
    u64 GetUint() const;
    i64 GetInt() const;
    f32 GetFloat() const;
    u32 GetRecord() const;
    void* GetPointer() const;
    const char* GetText8() const;      // null for a null value
    // The UTF-16 units' bytes, null for a null value. Records are packed and buffer heads are
    // 3 to 6 bytes long, so the units may be unaligned: copy them out with memcpy.
    const u8* GetText16() const;
    u32 CopyText16(char16_t* out, u32 capacity) const; // terminated; returns the units copied
    const u8* GetBytes(u32* length) const;

    // Cell readers of the packed date kinds.
    static u32 GetYear(const ZrDbFieldRef& cell);
    static u32 GetMonth(const ZrDbFieldRef& cell);
    static u32 GetDay(const ZrDbFieldRef& cell);
    static u32 GetHour(const ZrDbFieldRef& cell);
    static u32 GetMinute(const ZrDbFieldRef& cell);
    static u32 GetSecond(const ZrDbFieldRef& cell);
    // The date of a 114 (at 00:00:00), 115 (on 1 January of year 1) or 117 cell; year 1, 1 January, 00:00:00
    // for other codes.
    static ZrDate ToDate(const ZrDbFieldRef& cell);

    const ZrDbColumn* GetColumn() const { return m_kRef.m_pColumn; }
    const ZrDbFieldRef& GetRef() const { return m_kRef; }

    ZrDbFieldRef m_kRef;
    Callback m_pBeforeWrite;
    Callback m_pAfterWrite;
    ZrDbTable* m_pTable;
    u32 m_uBlock; // arena address of the private block: u32 count, then the pseudo-record

private:
    bool BeginWrite(bool accepted);
    void EndWrite();
    void ClearNullBit();
    u64 ReadRaw() const;
    void WriteRaw(u64 v);
};

// Stores year - base year, masked to 7 bits, as the year part of a 113, 114 or 117 field.
void StorePackedColumnValue(u32 year, const ZrDbFieldRef& ref);
