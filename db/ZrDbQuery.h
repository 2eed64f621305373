// ZrDbQuery: conditions merged per column, sort keys, offset and limit over one table; its filters and the sort of selections.
#pragma once

#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"

struct ZrDbCondition
{
    using Cleanup = void (*)(ZrDbCondition* condition);

    u32 m_eOp;   // ZrDbConditionOp
    u32 m_eMode; // ZrDbStringMode
    ZrDbPredicate m_pPredicate;
    Cleanup m_pCleanup;
    u32 m_uReserved;
    const ZrDbColumn* m_pColumn;
    ZrDbValue m_kValue; // standalone; its pseudo-record is the key record an index reads

    // Stores the value's column, an empty cleanup and the predicate of the type, operator and mode.
    static ZrDbCondition* BindPredicate(ZrDbCondition* condition, u32 mode, u16 type);
    // The type group's compare of the record's value (left) and the condition's value (right).
    i32 CompareRecord(u32 record) const;
    // Runs the cleanup and releases the value; the condition's memory is the caller's.
    static void Destroy(ZrDbCondition* condition);
    // A new condition from the allocator holding a shared copy of the value; null when out of memory.
    static ZrDbCondition* Make(u32 op, u32 mode, const ZrDbValue& value, bool deepCopy);
    static void Delete(ZrDbCondition* condition);
    // Sets the condition to 0 or 6 with its constant predicate, after its cleanup.
    void SetConstant(u32 op);
};

struct ZrDbSortKey
{
    u32 m_uDescending;
    const ZrDbColumn* m_pColumn;
    ZrDbTypeOps m_kOps;

    // Binds the operation set of the key's column for the mode.
    static ZrDbTypeOps* SetOrder(ZrDbSortKey* key, u32 mode);
};

class ZrDbQuery
{
public:
    using Filter = bool (*)(const ZrDbQuery& query, u32 record);

    ZrDbQuery();
    ZrDbQuery(const ZrDbQuery& other);
    ZrDbQuery& operator=(const ZrDbQuery& other);
    ~ZrDbQuery();

    // Adds "column op value" in exact mode, merged with the conditions already on the column.
    void AddCondition(const ZrDbValue& value, u32 op);
    // Appends a condition as it stands, without merging (conditions of other string modes).
    void AppendCondition(const ZrDbValue& value, u32 op, u32 mode);
    // The position of an existing key of that column and mode, else appends one and returns its position.
    u32 AddOrderBy(const ZrDbColumn* column, bool descending, u32 mode);
    void CompileFilter();
    // The filter CompileFilter would set.
    static Filter ChooseFilter(const ZrDbQuery& query);
    void SplitConditions(const ZrDbColumn* column, u32 mode, ZrDbQuery* matching, ZrDbQuery* rest) const;
    void ClearConditions();

    bool IsNever() const { return !m_vConditions.empty() && m_vConditions[0]->m_eOp == CONDITION_OP_NEVER; }
    bool Matches(u32 record) const { return m_pFilter(*this, record); }

    // Sorts row handles by the sort keys (introspective, not stable); nothing without keys.
    void Sort(ZrDbRowVector* rows) const;
    static i32 CompareRecords(u32 a, u32 b, const ZrDbSortKey& key);
    // The order of two rows by every key: negative when a goes first.
    i32 CompareRows(const ZrDbRowRef& a, const ZrDbRowRef& b) const;

    static bool FilterFalse(const ZrDbQuery& query, u32 record);
    static bool FilterTrue(const ZrDbQuery& query, u32 record);
    static bool FilterOne(const ZrDbQuery& query, u32 record);
    static bool FilterTwo(const ZrDbQuery& query, u32 record);
    static bool FilterThree(const ZrDbQuery& query, u32 record);
    static bool FilterAll(const ZrDbQuery& query, u32 record);

    u32 m_uOffset;
    u32 m_uLimit;
    Filter m_pFilter;
    ZrDbVector<ZrDbCondition*> m_vConditions;
    ZrDbVector<ZrDbSortKey> m_vSortKeys;

    static constexpr u32 NO_LIMIT = 0xFFFFFFFFu;

private:
    void CopyFrom(const ZrDbQuery& other);
    void MakeNever();
};
