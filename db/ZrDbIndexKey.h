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

    const ZrDbColumn* m_pColumn;
    ZrDbCompareFn m_pCompare; // null for the fallback row: every key equals every other
    u32 m_uMode;              // the compare mode the instance serves: 2, 5 or 6 for texts, else 1
    u32 m_uRow;

    // The key-type row (1 to 37) of a column type code under a descriptor's compare mode.
    static u32 RowOf(u16 type, u32 mode);
    // Binds the ordering of the column's type under the mode.
    void Bind(const ZrDbColumn* column, u32 mode);

    // Three-way order of two records (or condition images) by their key; nulls first.
    i32 Compare(const ZrDbFieldRef& a, const ZrDbFieldRef& b) const { return m_pCompare ? m_pCompare(a, b) : 0; }
    ZrDbFieldRef Of(u32 record) const { return ZrDbFieldRef::OfRecord(record, m_pColumn); }
};
