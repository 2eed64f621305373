// ZrDbHashUniqueIndex: refuses a second record of a key, answers cost 5, and erases only the entry of the erased record.
#include "db/ZrDbHashUniqueIndex.h"

#include "core/ZrLogger.h"
#include "db/ZrDbQuery.h"

namespace
{
const bool s_bHashUniqueRegistered =
    (ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_HASH_UNIQUE, ZrDbHashUniqueIndex::Create), true);
}

ZrDbIndex* ZrDbHashUniqueIndex::Create(ZrDbIndexDesc* desc, ZrDbTable* table)
{
    (void)s_bHashUniqueRegistered;
    auto* index = new ZrDbHashUniqueIndex(desc, table);
    if (!index) {
        ZR_LOG_ERROR("ZrDbHashUniqueIndex::Create: out of memory (table \"%s\")\n", table->GetName());
        return nullptr;
    }
    if (!index->m_bReady) {
        ZR_LOG_ERROR("ZrDbHashUniqueIndex::Create: out of memory for the buckets (table \"%s\")\n", table->GetName());
        delete index;
        return nullptr;
    }
    return index;
}

ZrDbHashUniqueIndex::ZrDbHashUniqueIndex(ZrDbIndexDesc* desc, ZrDbTable* table)
    : ZrDbIndex(desc, table), m_pKeyColumn(GetKeyColumn()), m_uMode(1), m_bReady(false)
{
    m_uMode = ZrDbTypeOps::BoundMode(desc->m_aKeys[0].m_uStringMode, m_pKeyColumn->GetType());
    m_bReady = m_kSet.Init(m_pKeyColumn, m_uMode);
}

u32 ZrDbHashUniqueIndex::EstimateCost(const ZrDbQuery& query) const
{
    // A key type without equality finds nothing; answering 5 would hide every matching record
    // from the query, so such an index leaves the query to the scan.
    if (!m_kSet.HasKeys() || !ZrDbHashServedCondition(query, m_pKeyColumn, m_uMode))
        return COST_UNUSABLE;
    return 5;
}

bool ZrDbHashUniqueIndex::ProvidesOrder(const ZrDbQuery& query) const
{
    return query.m_vSortKeys.empty() || EstimateCost(query) != COST_UNUSABLE;
}

u32 ZrDbHashUniqueIndex::Lookup(const ZrDbQuery& query) const
{
    // A unique match is skipped by any offset.
    if (query.m_uOffset > 0 || !m_kSet.HasKeys())
        return 0;
    if (query.m_vConditions.size() == 1) {
        const ZrDbFieldRef& key = query.m_vConditions[0]->m_kValue.m_kRef;
        return m_kSet.FindRecord(key, m_kSet.Hash(key));
    }
    ZrDbQuery matching, rest;
    query.SplitConditions(m_pKeyColumn, m_uMode, &matching, &rest);
    if (matching.m_vConditions.empty())
        return 0;
    const ZrDbFieldRef& key = matching.m_vConditions[0]->m_kValue.m_kRef;
    u32 record = m_kSet.FindRecord(key, m_kSet.Hash(key));
    if (!record || (!rest.m_vConditions.empty() && !rest.Matches(record)))
        return 0;
    return record;
}

void ZrDbHashUniqueIndex::Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const
{
    FillIfPending();
    *sortPending = false;
    if (u32 record = Lookup(query))
        rows->push_back(ZrDbRowRef::FromRecord(record));
}

u32 ZrDbHashUniqueIndex::CountMatches(const ZrDbQuery& query) const
{
    FillIfPending();
    return Lookup(query) ? 1 : 0;
}

void ZrDbHashUniqueIndex::Insert(u32 record)
{
    FillIfPending(record);
    if (!m_kSet.HasKeys())
        return;
    m_kSet.GrowFor(m_kSet.GetCount() + 1);
    ZrDbFieldRef key = m_kSet.KeyOf(record);
    u32 hash = m_kSet.Hash(key);
    if (m_kSet.FindRecord(key, hash))
        return;
    m_kSet.Link(record, hash, nullptr, false);
}

void ZrDbHashUniqueIndex::Erase(u32 record)
{
    FillIfPending();
    // Only the entry of this very record: a record refused at insertion has none, and another
    // record's entry under the same key stays.
    if (m_kSet.HasKeys() && m_kSet.Unlink(record, m_kSet.Hash(m_kSet.KeyOf(record)), nullptr))
        m_kSet.ShrinkIfSparse();
}
