// ZrDbHashMultiIndex: hash index that allows equal keys; serves one equality condition and prices itself by records per key.
#pragma once

#include "db/ZrDbHashSet.h"
#include "db/ZrDbIndex.h"

class ZrDbHashMultiIndex : public ZrDbIndex
{
public:
    // Null when out of memory; the table core fills the new index.
    static ZrDbIndex* Create(ZrDbIndexDesc* desc, ZrDbTable* table);

    ZrDbHashMultiIndex(ZrDbIndexDesc* desc, ZrDbTable* table);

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
    void Insert(u32 record) override;
    void Erase(u32 record) override;
    void InsertMany(const u32* records, u32 count) override;
    // Sizes the buckets and takes the nodes for that many entries at once.
    void Reserve(u32 records) override
    {
        if (m_kSet.HasKeys())
            m_kSet.Reserve(records);
    }

    u32 GetDistinctKeyCount() const
    {
        FillIfPending();
        return m_uDistinct;
    }
    u32 GetBucketCount() const
    {
        FillIfPending();
        return m_kSet.GetBucketCount();
    }

private:
    // Visits the matches after offset, up to limit; returns how many were visited.
    u32 Walk(const ZrDbQuery& query, u32 offset, u32 limit, ZrDbRowVector* rows) const;

    const ZrDbColumn* m_pKeyColumn;
    u32 m_uMode;
    ZrDbHashSet m_kSet;
    u32 m_uDistinct;
    bool m_bReady;
};
