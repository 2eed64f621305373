// ZrDbRowRef: the 8-byte handle by which the whole program passes a database row around.
#pragma once

#include "db/ZrDbArena.h"

struct ZrDbFieldRef;

struct ZrDbRowRef
{
    u32 m_uRecord; // arena address of the record, 0 for none
    u32 m_uOwner;  // the record's second word: the address of its table's tag

    // {record, the record's second word}; the null handle for 0. Reads nothing else.
    static ZrDbRowRef FromRecord(u32 record)
    {
        if (!record)
            return {0, 0};
        return {record, ZrDbLoadU32(ZrDbArena::Ptr(record) + 4)};
    }
    // The handle of the record a reference field points to; false and the null handle for none.
    static bool FromReferenceCell(const ZrDbFieldRef& cell, ZrDbRowRef* out);

    bool IsEmpty() const { return m_uRecord == 0; }
    u8* GetRecord() const { return ZrDbArena::Ptr(m_uRecord); }
    bool operator==(const ZrDbRowRef& o) const { return m_uRecord == o.m_uRecord && m_uOwner == o.m_uOwner; }
};

static_assert(sizeof(ZrDbRowRef) == 8, "a row handle is two 32-bit words");
