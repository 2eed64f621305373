// ZrDbTypeOps: the hash, order, equality and predicate functions of every column type, chosen once per condition, sort key or index.
#pragma once

#include "db/ZrDbRowRef.h"

class ZrDbColumn;
struct ZrDbCondition;

// A reference to one column value in a record, a column default, a condition or a standalone value.
struct ZrDbFieldRef
{
    u8* m_pValue;               // first byte of the value
    const ZrDbColumn* m_pColumn;
    ZrDbRowRef m_kRow;          // the record's handle; {0, 0} outside any record
    u8* m_pFlags;               // byte holding the null bit, null when the value cannot be null
    u8 m_uNullMask;

    bool IsNull() const { return m_pFlags && (*m_pFlags & m_uNullMask) != 0; }
    u16 GetType() const;
    // The reference of a record (arena address) for a column.
    static ZrDbFieldRef OfRecord(u32 record, const ZrDbColumn* column);
};

enum ZrDbStringMode : u32
{
    STRING_MODE_EXACT = 1,
    STRING_MODE_NO_CASE = 2,
    STRING_MODE_LOOSE = 5,
    STRING_MODE_NO_CASE_LOOSE = 6,
};

enum ZrDbConditionOp : u32
{
    CONDITION_OP_NEVER = 0,
    CONDITION_OP_EQUAL = 1,
    CONDITION_OP_GREATER = 2,
    CONDITION_OP_GREATER_EQUAL = 3,
    CONDITION_OP_LESS = 4,
    CONDITION_OP_LESS_EQUAL = 5,
    CONDITION_OP_ALWAYS = 6,
};

using ZrDbHashFn = u32 (*)(const ZrDbFieldRef& a);
using ZrDbLessFn = bool (*)(const ZrDbFieldRef& a, const ZrDbFieldRef& b);
using ZrDbEqualFn = bool (*)(const ZrDbFieldRef& a, const ZrDbFieldRef& b);
using ZrDbCompareFn = i32 (*)(const ZrDbFieldRef& a, const ZrDbFieldRef& b);
using ZrDbPredicate = bool (*)(u32 record, const ZrDbCondition& condition);

struct ZrDbTypeOps
{
    u32 m_uMode; // the string mode actually bound: 1, 2, 5 or 6; 1 for every other type
    ZrDbHashFn m_pHash;
    ZrDbLessFn m_pLess;
    ZrDbEqualFn m_pEqual;
    ZrDbCompareFn m_pCompare;

    // Fills the set for the type code and mode; codes without operations get the empty set.
    static ZrDbTypeOps* Bind(ZrDbTypeOps* ops, u32 mode, u16 type);
    static void Reset(ZrDbTypeOps* ops);
    // The mode a string type binds for an asked mode (1 for non-strings and unknown modes).
    static u32 BoundMode(u32 mode, u16 type);
    // The slot of a string mode in per-mode tables: 1, 2, 5 and 6 (or any other) give 0, 1, 2, 3 (0).
    static u32 ModeSlot(u32 mode) { return mode == 2 ? 1 : mode == 5 ? 2 : mode == 6 ? 3 : 0; }
};

// The null hash, shared by every type group.
constexpr u32 ZR_DB_NULL_HASH = 0xABCDEF01u;

bool ZrDbPredicateTrue(u32 record, const ZrDbCondition& condition);
bool ZrDbPredicateFalse(u32 record, const ZrDbCondition& condition);
// The predicate of the type group for the operator (and string mode).
ZrDbPredicate ZrDbSelectPredicate(u16 type, u32 op, u32 mode);
// The compare of the type group for the mode; null for codes without operations.
ZrDbCompareFn ZrDbSelectCompare(u16 type, u32 mode);
// True when two non-null values of one column of the type are equal exactly when their hashes are (integers
// of at most 32 bits, references, years): a hash other than ZR_DB_NULL_HASH then settles equality alone.
bool ZrDbHashIdentifiesValue(u16 type);
// True when the type's hash of a non-null value is the field's 32-bit word as stored (32-bit integers, references).
bool ZrDbHashIsWord32(u16 type);
