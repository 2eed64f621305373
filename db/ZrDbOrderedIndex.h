// ZrDbOrderedIndex: the red-black-tree indexes (several records per key, or unique keys) that answer
// range queries with offset, limit and direction without the table sorting.
#pragma once

#include "db/ZrDbIndex.h"
#include "db/ZrDbIndexKey.h"
#include "db/ZrDbQuery.h"

#include <set>

// The record set and the range walk shared by both ordered kinds. Records are held by address and
// their keys read from the records, so the table erases before a key write and inserts after it.
class ZrDbOrderedSet : public ZrDbIndex
{
public:
    struct Less
    {
        using is_transparent = void;
        const ZrDbIndexKey* m_pKey;
        bool operator()(u32 a, u32 b) const { return m_pKey->Compare(m_pKey->Of(a), m_pKey->Of(b)) < 0; }
        bool operator()(u32 a, const ZrDbFieldRef& b) const { return m_pKey->Compare(m_pKey->Of(a), b) < 0; }
        bool operator()(const ZrDbFieldRef& a, u32 b) const { return m_pKey->Compare(a, m_pKey->Of(b)) < 0; }
    };
    // std::multiset inserts after equal keys, which keeps equal keys in insertion order.
    using Set = std::multiset<u32, Less, ZrDbStlAllocator<u32>>;
    using Iter = Set::const_iterator;

    ZrDbOrderedSet(ZrDbIndexDesc* desc, ZrDbTable* table);
    ~ZrDbOrderedSet() override;

    u32 GetCount() const override { return static_cast<u32>(m_kSet.size()); }
    const ZrDbIndexKey& GetKey() const { return m_kKey; }
    // Debug check: every held record is found again under its present key, in key order.
    virtual bool CheckIntegrity() const;

protected:
    struct Run
    {
        Iter m_kLow;
        Iter m_kHigh;
    };
    // Narrows [begin, end) by range conditions of the key; a run whose ends cross comes out empty.
    Run RangeOf(const ZrDbQuery& keyConditions) const;
    void FixCrossedRun(Run* run) const;
    // Walks a run skipping and taking matches; appends to rows when given. Returns the matches taken.
    u32 Walk(const Run& run, const ZrDbQuery& rest, bool descending, u32 skip, u32 take, ZrDbRowVector* rows) const;
    // Splits the query into key conditions and the rest; a query whose conditions are all on the key
    // is used as it stands (keys points at it) and needs no copies.
    void Split(const ZrDbQuery& query, ZrDbQuery* keyCopy, ZrDbQuery* rest, const ZrDbQuery** keys) const;
    // The held record with a key equal to the operand, or end.
    Iter FindEqual(const ZrDbFieldRef& key) const;

    ZrDbIndexKey m_kKey;
    Set m_kSet;
};

// Any number of records per key, with the count of distinct keys for the cost estimate.
class ZrDbOrderedMultiIndex : public ZrDbOrderedSet
{
public:
    // The factory of the ordered multi kind; null (and a log line) when the index cannot be made.
    static ZrDbIndex* Create(ZrDbIndexDesc* desc, ZrDbTable* table);

    ZrDbOrderedMultiIndex(ZrDbIndexDesc* desc, ZrDbTable* table) : ZrDbOrderedSet(desc, table), m_uDistinct(0) {}

    u32 EstimateCost(const ZrDbQuery& query) const override;
    bool ProvidesOrder(const ZrDbQuery& query) const override;
    void Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const override;
    u32 CountMatches(const ZrDbQuery& query) const override;
    void Insert(u32 record) override;
    void Erase(u32 record) override;
    bool CheckIntegrity() const override;

    u32 GetDistinctCount() const { return m_uDistinct; }

private:
    u32 m_uDistinct;
};

// At most one record per key: a record whose key is already held is silently not held.
class ZrDbOrderedUniqueIndex : public ZrDbOrderedSet
{
public:
    static ZrDbIndex* Create(ZrDbIndexDesc* desc, ZrDbTable* table);

    ZrDbOrderedUniqueIndex(ZrDbIndexDesc* desc, ZrDbTable* table) : ZrDbOrderedSet(desc, table) {}

    u32 EstimateCost(const ZrDbQuery& query) const override;
    bool ProvidesOrder(const ZrDbQuery& query) const override;
    void Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const override;
    u32 CountMatches(const ZrDbQuery& query) const override;
    void Insert(u32 record) override;
    void Erase(u32 record) override;
    bool CheckIntegrity() const override;

private:
    // The first equality among the key conditions in query order, or null for a range; a split list
    // runs in reverse query order.
    static const ZrDbCondition* FindEquality(const ZrDbQuery& keyConditions, bool reversed);
    u32 Lookup(const ZrDbCondition& equality, const ZrDbQuery& rest, ZrDbRowVector* rows) const;
};
