// ZrDbHashUniqueIndex: hash index holding at most one record per key; one equality condition finds its record in one step.
#pragma once

#include "db/ZrDbHashSet.h"
#include "db/ZrDbIndex.h"

class ZrDbHashUniqueIndex : public ZrDbIndex
{
public:
    // Null when out of memory; the table core fills the new index.
    static ZrDbIndex* Create(ZrDbIndexDesc* desc, ZrDbTable* table);

    ZrDbHashUniqueIndex(ZrDbIndexDesc* desc, ZrDbTable* table);

    u32 GetCount() const override
    {
        FillIfPending();
        return m_kSet.GetCount();
    }
    bool CanDeferFill() const override { return true; }
    u32 EstimateCost(const ZrDbQuery& query) const override;
    bool ProvidesOrder(const ZrDbQuery& query) const override;
    void Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const override;
    u32 CountMatches(const ZrDbQuery& query) const override;
    // A record whose key is already held is left out, silently: keys are unique as far as the data keeps them.
    void Insert(u32 record) override;
    void Erase(u32 record) override;
    // Sizes the buckets and takes the nodes for that many entries at once.
    void Reserve(u32 records) override
    {
        if (m_kSet.HasKeys())
            m_kSet.Reserve(records);
    }

    u32 GetBucketCount() const
    {
        FillIfPending();
        return m_kSet.GetBucketCount();
    }

private:
    // The record matching the query, 0 when none.
    u32 Lookup(const ZrDbQuery& query) const;

    const ZrDbColumn* m_pKeyColumn;
    u32 m_uMode;
    ZrDbHashSet m_kSet;
    bool m_bReady;
};
