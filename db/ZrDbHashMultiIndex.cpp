// ZrDbHashMultiIndex: key groups in insertion order (first, then latest to earliest), erasure by record, cost by records per key.
#include "db/ZrDbHashMultiIndex.h"

#include "core/ZrLogger.h"
#include "db/ZrDbQuery.h"

namespace
{
const bool s_bRegistered = (ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_HASH_MULTI, ZrDbHashMultiIndex::Create), true);
}

ZrDbIndex* ZrDbHashMultiIndex::Create(ZrDbIndexDesc* desc, ZrDbTable* table)
{
    (void)s_bRegistered;
    auto* index = new ZrDbHashMultiIndex(desc, table);
    if (!index) {
        ZR_LOG_ERROR("ZrDbHashMultiIndex::Create: out of memory (table \"%s\")\n", table->GetName());
        return nullptr;
    }
    if (!index->m_bReady) {
        ZR_LOG_ERROR("ZrDbHashMultiIndex::Create: out of memory for the buckets (table \"%s\")\n", table->GetName());
        delete index;
        return nullptr;
    }
    return index;
}

ZrDbHashMultiIndex::ZrDbHashMultiIndex(ZrDbIndexDesc* desc, ZrDbTable* table)
    : ZrDbIndex(desc, table), m_pKeyColumn(GetKeyColumn()), m_uMode(1), m_uDistinct(0), m_bReady(false)
{
    m_uMode = ZrDbTypeOps::BoundMode(desc->m_aKeys[0].m_uStringMode, m_pKeyColumn->GetType());
    m_bReady = m_kSet.Init(m_pKeyColumn, m_uMode);
}

u32 ZrDbHashMultiIndex::EstimateCost(const ZrDbQuery& query) const
{
    // Whether the index serves the query does not depend on its records: only an index that does is filled.
    if (!ZrDbHashServedCondition(query, m_pKeyColumn, m_uMode))
        return COST_UNUSABLE;
    FillIfPending();
    if (m_kSet.GetCount() == 0 || m_uDistinct == 0)
        return COST_UNUSABLE;
    u64 cost = u64(m_kSet.GetCount()) * 10 / m_uDistinct;
    return cost < COST_UNUSABLE ? static_cast<u32>(cost) : COST_UNUSABLE - 1;
}

bool ZrDbHashMultiIndex::ProvidesOrder(const ZrDbQuery& query) const
{
    return query.m_vSortKeys.empty();
}

u32 ZrDbHashMultiIndex::Walk(const ZrDbQuery& query, u32 offset, u32 limit, ZrDbRowVector* rows) const
{
    // The common single-condition query needs no split copy.
    ZrDbQuery matching, rest;
    const ZrDbCondition* served;
    if (query.m_vConditions.size() == 1)
        served = query.m_vConditions[0];
    else {
        query.SplitConditions(m_pKeyColumn, m_uMode, &matching, &rest);
        if (matching.m_vConditions.empty())
            return 0;
        served = matching.m_vConditions[0];
    }
    bool filtered = !rest.m_vConditions.empty();
    const ZrDbFieldRef& key = served->m_kValue.m_kRef;
    u32 hash = m_kSet.Hash(key);
    u32 visited = 0;
    for (const ZrDbHashSet::Node* n = m_kSet.Find(key, hash); n && visited < limit; n = n->m_pNext) {
        if (!m_kSet.Equal(m_kSet.KeyOf(n->m_uRecord), key))
            break;
        if (filtered && !rest.Matches(n->m_uRecord))
            continue;
        if (offset > 0) {
            --offset;
            continue;
        }
        if (rows)
            rows->push_back(ZrDbRowRef::FromRecord(n->m_uRecord));
        ++visited;
    }
    return visited;
}

void ZrDbHashMultiIndex::Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const
{
    FillIfPending();
    if (!m_kSet.HasKeys())
        return;
    if (*sortPending)
        Walk(query, 0, ZrDbQuery::NO_LIMIT, rows);
    else
        Walk(query, query.m_uOffset, query.m_uLimit, rows);
}

u32 ZrDbHashMultiIndex::CountMatches(const ZrDbQuery& query) const
{
    FillIfPending();
    return m_kSet.HasKeys() ? Walk(query, query.m_uOffset, query.m_uLimit, nullptr) : 0;
}

void ZrDbHashMultiIndex::Insert(u32 record)
{
    FillIfPending(record);
    // A key type without equality could never find its entries again: keep none.
    if (!m_kSet.HasKeys())
        return;
    u32 hash = m_kSet.Hash(m_kSet.KeyOf(record));
    // Growing first keeps the group found: a rebuild moves each group whole.
    m_kSet.GrowFor(m_kSet.GetCount() + 1);
    bool newGroup = false;
    if (m_kSet.LinkInGroup(record, hash, &newGroup) && newGroup)
        ++m_uDistinct;
}

void ZrDbHashMultiIndex::InsertMany(const u32* records, u32 count)
{
    if (!m_kSet.HasKeys() || count == 0)
        return;
    // One growth for all of them: the bucket count ends where count single insertions would take it.
    m_kSet.GrowFor(m_kSet.GetCount() + count);
    m_uDistinct += m_kSet.LinkEachInGroup(records, count);
}

void ZrDbHashMultiIndex::Erase(u32 record)
{
    FillIfPending();
    if (!m_kSet.HasKeys())
        return;
    // Found by the record itself in its bucket, so keys equal to nothing (NaN) go too.
    bool only = false;
    if (!m_kSet.Unlink(record, m_kSet.Hash(m_kSet.KeyOf(record)), &only))
        return;
    if (only)
        --m_uDistinct;
    m_kSet.ShrinkIfSparse();
}
