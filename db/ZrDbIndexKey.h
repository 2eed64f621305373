// ZrDbIndexKey: the key types of the indexes (a row per group of column type codes) and a key ordering bound to a column.
#pragma once

#include "db/ZrDbTable.h"
#include "db/ZrDbTypeOps.h"

struct ZrDbIndexKey
{
    enum : u32
    {
        KEY_ROW_TEXT8 = 17,       // 17-20: in-record 8-bit text, modes 1, 2, 5, 6
        KEY_ROW_TEXT8_HEAP = 21,  // 21-24
        KEY_ROW_TEXT16 = 25,      // 25-28
        KEY_ROW_TEXT16_HEAP = 29, // 29-32
        KEY_ROW_FLOAT = 33,
        KEY_ROW_REFERENCE = 34,
        KEY_ROW_YEAR = 35,
        KEY_ROW_DATE = 36,
        KEY_ROW_FALLBACK = 37,
        KEY_ROW_COUNT = 37,
    };

    // How an integer key reads as one unsigned word that orders as the column's compare does.
    enum : u32
    {
        WORD_NONE = 0,     // texts, floats, references, years, dates, the fallback, wide nullable keys
        WORD_UNSIGNED = 1, // up to 32 bits
        WORD_SIGNED = 2,   // up to 32 bits, sign bit flipped
        WORD_WIDE = 3,     // low 32 bits, then an unsigned high part
        WORD_WIDE_SIGNED = 4,
    };

    const ZrDbColumn* m_pColumn;
    ZrDbCompareFn m_pCompare; // null for the fallback row: every key equals every other
    u32 m_uMode;              // the compare mode the instance serves: 2, 5 or 6 for texts, else 1
    u32 m_uRow;
    u32 m_eWord;      // WORD_*, by the column's type
    u32 m_uWordWidth; // bytes of the value, or of the high part of a wide value

    // The key-type row (1 to 37) of a column type code under a descriptor's compare mode.
    static u32 RowOf(u16 type, u32 mode);
    // Binds the ordering of the column's type under the mode.
    void Bind(const ZrDbColumn* column, u32 mode);

    // Three-way order of two records (or condition images) by their key; nulls first.
    i32 Compare(const ZrDbFieldRef& a, const ZrDbFieldRef& b) const { return m_pCompare ? m_pCompare(a, b) : 0; }
    ZrDbFieldRef Of(u32 record) const { return ZrDbFieldRef::OfRecord(record, m_pColumn); }

    // Integer keys compare as words: a tree descent then reads the record's bytes directly instead
    // of calling the generic compare at every level. Null is the word 0 and orders first. The column's
    // layout is read at each call, as the generic compare does.
    bool HasWord() const { return m_eWord != WORD_NONE; }
    // Only for a key whose WordOf gave a word.
    u64 WordOfRecord(u32 record) const
    {
        const u8* p = ZrDbArena::Ptr(record);
        const ZrDbColumn* c = m_pColumn;
        if (c->m_uNullMask && (p[c->m_uFlagsOffset] & c->m_uNullMask))
            return 0;
        return Word(p + c->m_uValueOffset, c->m_uNullMask != 0);
    }
    // The word of a condition's operand; false when the key has no words: a wide key that can be
    // null (its null would need a 65th bit), or a null operand of a key that cannot be null.
    bool WordOf(const ZrDbFieldRef& operand, u64* word) const;

private:
    // Little-endian, 1 to 4 bytes; fixed-size reads, so no call to a copy routine.
    static u32 Load(const u8* p, u32 width)
    {
        switch (width) {
        case 1:
            return p[0];
        case 2:
            return u32(p[0]) | u32(p[1]) << 8;
        case 3:
            return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16;
        default:
            return ZrDbLoadU32(p);
        }
    }
    u64 Word(const u8* value, bool nullable) const
    {
        u32 low = Load(value, m_eWord >= WORD_WIDE ? 4 : m_uWordWidth);
        if (m_eWord == WORD_UNSIGNED)
            return u64(low) + (nullable ? 1 : 0);
        if (m_eWord == WORD_SIGNED) {
            u32 shift = 32 - 8 * m_uWordWidth; // sign-extend, then flip the sign bit
            u32 v = static_cast<u32>(static_cast<i32>(low << shift) >> shift) ^ 0x80000000u;
            return u64(v) + (nullable ? 1 : 0);
        }
        u32 high = Load(value + 4, m_uWordWidth);
        if (m_eWord == WORD_WIDE_SIGNED) {
            u32 shift = 32 - 8 * m_uWordWidth;
            high = static_cast<u32>(static_cast<i32>(high << shift) >> shift) ^ 0x80000000u;
        }
        return (u64(high) << 32) | low;
    }
};
