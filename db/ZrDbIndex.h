// ZrDbIndex: the common base of every table index; the table core reaches its indexes only through these eight operations.
#pragma once

#include "db/ZrDbTable.h"

#include <cstddef>
#include <new>

class ZrDbQuery;

class ZrDbIndex
{
public:
    enum EKind : u32
    {
        INDEX_KIND_HASH_MULTI = 0,
        INDEX_KIND_ORDERED_MULTI = 1,
        INDEX_KIND_HASH_UNIQUE = 2,
        INDEX_KIND_ORDERED_UNIQUE = 3,
    };
    using Factory = ZrDbIndex* (*)(ZrDbIndexDesc* desc, ZrDbTable* table);

    // Stores table and definition, resolves the key columns and registers with each of them.
    ZrDbIndex(ZrDbIndexDesc* desc, ZrDbTable* table);
    // Unregisters from the key columns, frees the column array and an owned definition.
    virtual ~ZrDbIndex();
    ZrDbIndex(const ZrDbIndex&) = delete;
    ZrDbIndex& operator=(const ZrDbIndex&) = delete;

    // The cost of an index that cannot serve the query; a usable cost stays below it.
    static constexpr u32 COST_UNUSABLE = 0xFFFFFFFFu;

    virtual u32 GetCount() const = 0;
    virtual u32 EstimateCost(const ZrDbQuery& query) const = 0;
    virtual bool ProvidesOrder(const ZrDbQuery& query) const = 0;
    // Appends the matches; with sortPending set every match, else offset and limit applied.
    virtual void Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const = 0;
    virtual u32 CountMatches(const ZrDbQuery& query) const = 0;
    virtual void Insert(u32 record) = 0;
    virtual void Erase(u32 record) = 0;
    // A hint before the table core inserts that many records at once (filling a new or loaded index);
    // an index may size itself for them instead of growing step by step.
    virtual void Reserve(u32 records) { (void)records; }
    // Inserts the records in their order, as that many Insert calls would; an index may do it at once.
    virtual void InsertMany(const u32* records, u32 count)
    {
        for (u32 i = 0; i < count; ++i)
            Insert(records[i]);
    }

    // Indexes live in the program's allocator; a derived class's alignment holds.
    static void* operator new(std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t alignment) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, std::align_val_t alignment) noexcept;

    // Makes the index of the definition's kind; null (and a log line) when the kind has no factory
    // or a key column number is outside the table.
    static ZrDbIndex* Create(ZrDbIndexDesc* desc, ZrDbTable* table);
    // Each index kind's code installs its factory here.
    static void SetFactory(u32 kind, Factory factory);
    static Factory GetFactory(u32 kind) { return kind < 4 ? s_apFactories[kind] : nullptr; }
    // False when a key column number is outside the table.
    static bool IsValidDesc(const ZrDbIndexDesc* desc, const ZrDbTable* table);

    // A loaded table's index may be filled at its first use instead of at load: an index kind that can be
    // says so here, and then calls FillIfPending in each of its operations before it reads its entries
    // (a cost or order answer that depends on the query alone needs none).
    virtual bool CanDeferFill() const { return false; }
    // Leaves the index empty until its first use; only for an index of a table whose records it has not seen.
    void DeferFill() { m_bFillPending = CanDeferFill(); }
    bool IsFillPending() const { return m_bFillPending; }

    u32 GetKind() const { return m_pDesc->m_uFlags & ZrDbIndexDesc::FLAG_KIND_MASK; }
    u32 GetStringMode() const { return m_pDesc->m_aKeys[0].m_uStringMode; }
    ZrDbColumn* GetKeyColumn() const { return m_ppColumns[0]; }

    ZrDbTable* m_pTable;
    ZrDbIndexDesc* m_pDesc;
    ZrDbColumn** m_ppColumns;

protected:
    // Fills a deferred index from the table's live records in table order, as the load would have, leaving
    // out `inserting` (a record whose own insertion comes next). Until its first use no record of the table
    // was inserted, erased or rewritten through the index, so the outcome is that of filling it at load.
    void FillIfPending(u32 inserting = 0) const
    {
        if (m_bFillPending)
            FillNow(inserting);
    }

private:
    void FillNow(u32 inserting) const;
    mutable bool m_bFillPending = false;
    // The key column of an index on one column, the usual kind: no block of its own.
    ZrDbColumn* m_pOnlyColumn = nullptr;

    static Factory s_apFactories[4];
};
