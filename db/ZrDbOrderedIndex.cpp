// ZrDbOrderedIndex: range bounds from key conditions, the skip-and-take walk in either direction, and the
// multi and unique kinds' cost, order, insertion and erasure rules.
#include "db/ZrDbOrderedIndex.h"

#include "core/ZrLogger.h"

namespace
{
const bool s_bRegistered =
    (ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_ORDERED_MULTI, ZrDbOrderedMultiIndex::Create),
     ZrDbIndex::SetFactory(ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE, ZrDbOrderedUniqueIndex::Create), true);

bool IsBound(u32 op)
{
    return op >= CONDITION_OP_GREATER && op <= CONDITION_OP_LESS_EQUAL;
}

bool AllSortKeysOn(const ZrDbQuery& query, const ZrDbColumn* column)
{
    for (const ZrDbSortKey& key : query.m_vSortKeys) {
        if (key.m_pColumn != column)
            return false;
    }
    return true;
}
} // namespace

// ------------------------------------------------------------------------------------------------
// The shared record set
// ------------------------------------------------------------------------------------------------

ZrDbOrderedSet::ZrDbOrderedSet(ZrDbIndexDesc* desc, ZrDbTable* table)
    : ZrDbIndex(desc, table), m_kKey{}, m_kSet(Less{&m_kKey})
{
    m_kKey.Bind(GetKeyColumn(), desc->m_aKeys[0].m_uStringMode);
}

ZrDbOrderedSet::~ZrDbOrderedSet()
{
    m_kSet.clear();
}

ZrDbOrderedSet::Iter ZrDbOrderedSet::FindEqual(const ZrDbFieldRef& key) const
{
    Iter it = m_kSet.lower_bound(key);
    if (it != m_kSet.end() && m_kKey.Compare(key, m_kKey.Of(*it)) < 0)
        return m_kSet.end();
    return it;
}

void ZrDbOrderedSet::FixCrossedRun(Run* run) const
{
    // With consistent keys the bounds never cross; a NaN operand can make them. A crossed run is empty.
    Iter end = m_kSet.end();
    if (run->m_kLow == run->m_kHigh)
        return;
    bool crossed = run->m_kLow == end || run->m_kHigh == m_kSet.begin() ||
                   (run->m_kHigh != end && m_kKey.Compare(m_kKey.Of(*run->m_kHigh), m_kKey.Of(*run->m_kLow)) < 0);
    if (crossed)
        run->m_kLow = run->m_kHigh;
}

void ZrDbOrderedSet::Split(const ZrDbQuery& query, ZrDbQuery* keyCopy, ZrDbQuery* rest, const ZrDbQuery** keys) const
{
    bool allKey = !query.IsNever();
    for (const ZrDbCondition* c : query.m_vConditions) {
        if (c->m_pColumn != m_kKey.m_pColumn || c->m_eMode != m_kKey.m_uMode) {
            allKey = false;
            break;
        }
    }
    if (allKey) {
        *keys = &query;
        return;
    }
    query.SplitConditions(m_kKey.m_pColumn, m_kKey.m_uMode, keyCopy, rest);
    *keys = keyCopy;
}

ZrDbOrderedSet::Run ZrDbOrderedSet::RangeOf(const ZrDbQuery& keyConditions) const
{
    Run run{m_kSet.begin(), m_kSet.end()};
    for (const ZrDbCondition* c : keyConditions.m_vConditions) {
        const ZrDbFieldRef& v = c->m_kValue.m_kRef;
        switch (c->m_eOp) {
        case CONDITION_OP_GREATER:
            run.m_kLow = m_kSet.upper_bound(v);
            break;
        case CONDITION_OP_GREATER_EQUAL:
            run.m_kLow = m_kSet.lower_bound(v);
            break;
        case CONDITION_OP_LESS:
            run.m_kHigh = m_kSet.lower_bound(v);
            break;
        case CONDITION_OP_LESS_EQUAL:
            run.m_kHigh = m_kSet.upper_bound(v);
            break;
        default:
            run.m_kLow = m_kSet.lower_bound(v);
            run.m_kHigh = m_kSet.upper_bound(v);
            break;
        }
    }
    FixCrossedRun(&run);
    return run;
}

u32 ZrDbOrderedSet::Walk(const Run& run, const ZrDbQuery& rest, bool descending, u32 skip, u32 take,
                         ZrDbRowVector* rows) const
{
    bool filtered = !rest.m_vConditions.empty();
    u32 taken = 0;
    if (take == 0)
        return 0;
    // Both walks stop at the run's other end and at the set's ends, whatever the keys hold.
    if (!descending) {
        for (Iter it = run.m_kLow; it != run.m_kHigh && it != m_kSet.end(); ++it) {
            if (filtered && !rest.Matches(*it))
                continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            if (rows)
                rows->push_back(ZrDbRowRef::FromRecord(*it));
            if (++taken == take)
                break;
        }
    } else {
        for (Iter it = run.m_kHigh; it != run.m_kLow && it != m_kSet.begin();) {
            --it;
            if (filtered && !rest.Matches(*it))
                continue;
            if (skip > 0) {
                --skip;
                continue;
            }
            if (rows)
                rows->push_back(ZrDbRowRef::FromRecord(*it));
            if (++taken == take)
                break;
        }
    }
    return taken;
}

bool ZrDbOrderedSet::CheckIntegrity() const
{
    Iter prev = m_kSet.end();
    for (Iter it = m_kSet.begin(); it != m_kSet.end(); ++it) {
        ZrDbFieldRef key = m_kKey.Of(*it);
        if (prev != m_kSet.end() && m_kKey.Compare(key, m_kKey.Of(*prev)) < 0) {
            ZR_LOG_ERROR("ZrDbOrderedSet: record 0x%x is out of key order\n", *it);
            return false;
        }
        bool found = false;
        auto range = m_kSet.equal_range(key);
        for (Iter r = range.first; r != range.second; ++r) {
            if (r == it) {
                found = true;
                break;
            }
        }
        if (!found) {
            ZR_LOG_ERROR("ZrDbOrderedSet: record 0x%x is not found under its key\n", *it);
            return false;
        }
        prev = it;
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// Multi
// ------------------------------------------------------------------------------------------------

ZrDbIndex* ZrDbOrderedMultiIndex::Create(ZrDbIndexDesc* desc, ZrDbTable* table)
{
    (void)s_bRegistered;
    if (!IsValidDesc(desc, table)) {
        ZR_LOG_ERROR("ZrDbOrderedMultiIndex::Create: the definition names no column of table \"%s\"\n", table->GetName());
        return nullptr;
    }
    auto* index = new ZrDbOrderedMultiIndex(desc, table);
    if (!index)
        ZR_LOG_ERROR("ZrDbOrderedMultiIndex::Create: out of memory (table \"%s\")\n", table->GetName());
    return index;
}

u32 ZrDbOrderedMultiIndex::EstimateCost(const ZrDbQuery& query) const
{
    u32 n = 0, factor = 0;
    for (const ZrDbCondition* c : query.m_vConditions) {
        if (c->m_pColumn != m_kKey.m_pColumn || c->m_eMode != m_kKey.m_uMode)
            continue;
        ++n;
        factor = n >= 2 ? 40 : c->m_eOp == CONDITION_OP_EQUAL ? 20 : 80;
    }
    if (n == 0 || m_uDistinct == 0)
        return 0xFFFFFFFFu;
    u64 cost = u64(GetCount()) * factor / m_uDistinct;
    return cost < 0xFFFFFFFFu ? static_cast<u32>(cost) : 0xFFFFFFFEu;
}

bool ZrDbOrderedMultiIndex::ProvidesOrder(const ZrDbQuery& query) const
{
    for (const ZrDbSortKey& key : query.m_vSortKeys) {
        if (key.m_pColumn != m_kKey.m_pColumn || key.m_kOps.m_uMode != m_kKey.m_uMode)
            return false;
    }
    return true;
}

void ZrDbOrderedMultiIndex::Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const
{
    bool descending = !query.m_vSortKeys.empty() && query.m_vSortKeys[0].m_pColumn == m_kKey.m_pColumn &&
                      query.m_vSortKeys[0].m_uDescending == 1;
    if (!query.m_vSortKeys.empty() && AllSortKeysOn(query, m_kKey.m_pColumn))
        *sortPending = false;
    u32 skip = *sortPending ? 0 : query.m_uOffset;
    u32 take = *sortPending ? ZrDbQuery::NO_LIMIT : query.m_uLimit;
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    Walk(RangeOf(*keys), rest, descending, skip, take, rows);
}

u32 ZrDbOrderedMultiIndex::CountMatches(const ZrDbQuery& query) const
{
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    return Walk(RangeOf(*keys), rest, false, query.m_uOffset, query.m_uLimit, nullptr);
}

void ZrDbOrderedMultiIndex::Insert(u32 record)
{
    ZrDbFieldRef key = m_kKey.Of(record);
    if (FindEqual(key) == m_kSet.end())
        ++m_uDistinct;
    m_kSet.insert(record);
}

void ZrDbOrderedMultiIndex::Erase(u32 record)
{
    auto range = m_kSet.equal_range(m_kKey.Of(record));
    Iter found = m_kSet.end();
    u32 inRun = 0;
    for (Iter it = range.first; it != range.second; ++it) {
        if (*it == record && found == m_kSet.end())
            found = it;
        if (++inRun > 1 && found != m_kSet.end())
            break;
    }
    if (found == m_kSet.end()) {
        // A NaN key can hide a record from its own run; look for the very record before giving up.
        for (Iter it = m_kSet.begin(); it != m_kSet.end(); ++it) {
            if (*it == record) {
                found = it;
                break;
            }
        }
        if (found == m_kSet.end())
            return;
        inRun = 1;
        Iter next = std::next(found);
        if ((found != m_kSet.begin() && m_kKey.Compare(m_kKey.Of(*std::prev(found)), m_kKey.Of(record)) == 0) ||
            (next != m_kSet.end() && m_kKey.Compare(m_kKey.Of(*next), m_kKey.Of(record)) == 0))
            inRun = 2;
    }
    if (inRun == 1 && m_uDistinct > 0)
        --m_uDistinct;
    m_kSet.erase(found);
}

bool ZrDbOrderedMultiIndex::CheckIntegrity() const
{
    if (!ZrDbOrderedSet::CheckIntegrity())
        return false;
    u32 distinct = 0;
    Iter prev = m_kSet.end();
    for (Iter it = m_kSet.begin(); it != m_kSet.end(); prev = it, ++it) {
        if (prev == m_kSet.end() || m_kKey.Compare(m_kKey.Of(*prev), m_kKey.Of(*it)) != 0)
            ++distinct;
    }
    if (distinct != m_uDistinct) {
        ZR_LOG_ERROR("ZrDbOrderedMultiIndex: %u distinct keys held, %u counted\n", distinct, m_uDistinct);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// Unique
// ------------------------------------------------------------------------------------------------

ZrDbIndex* ZrDbOrderedUniqueIndex::Create(ZrDbIndexDesc* desc, ZrDbTable* table)
{
    (void)s_bRegistered;
    if (!IsValidDesc(desc, table)) {
        ZR_LOG_ERROR("ZrDbOrderedUniqueIndex::Create: the definition names no column of table \"%s\"\n",
                     table->GetName());
        return nullptr;
    }
    auto* index = new ZrDbOrderedUniqueIndex(desc, table);
    if (!index)
        ZR_LOG_ERROR("ZrDbOrderedUniqueIndex::Create: out of memory (table \"%s\")\n", table->GetName());
    return index;
}

u32 ZrDbOrderedUniqueIndex::EstimateCost(const ZrDbQuery& query) const
{
    const ZrDbCondition* counted = nullptr;
    for (u32 i = static_cast<u32>(query.m_vConditions.size()); i-- > 0;) {
        const ZrDbCondition* c = query.m_vConditions[i];
        if (c->m_pColumn != m_kKey.m_pColumn || c->m_eMode != m_kKey.m_uMode)
            continue;
        if (counted)
            return 40;
        counted = c;
    }
    if (!counted)
        return 0xFFFFFFFFu;
    return counted->m_eOp == CONDITION_OP_EQUAL ? 8 : 80;
}

bool ZrDbOrderedUniqueIndex::ProvidesOrder(const ZrDbQuery& query) const
{
    for (u32 i = static_cast<u32>(query.m_vSortKeys.size()); i-- > 0;) {
        const ZrDbSortKey& key = query.m_vSortKeys[i];
        if (key.m_pColumn != m_kKey.m_pColumn || key.m_kOps.m_uMode != m_kKey.m_uMode)
            return EstimateCost(query) == 8;
    }
    return true;
}

const ZrDbCondition* ZrDbOrderedUniqueIndex::FindEquality(const ZrDbQuery& keyConditions, bool reversed)
{
    // A bound ahead of the equality in the query is ignored.
    u32 n = static_cast<u32>(keyConditions.m_vConditions.size());
    for (u32 j = 0; j < n; ++j) {
        const ZrDbCondition* c = keyConditions.m_vConditions[reversed ? n - 1 - j : j];
        if (!IsBound(c->m_eOp))
            return c;
    }
    return nullptr;
}

u32 ZrDbOrderedUniqueIndex::Lookup(const ZrDbCondition& equality, const ZrDbQuery& rest, ZrDbRowVector* rows) const
{
    Iter it = FindEqual(equality.m_kValue.m_kRef);
    if (it == m_kSet.end())
        return 0;
    if (!rest.m_vConditions.empty() && !rest.Matches(*it))
        return 0;
    if (rows)
        rows->push_back(ZrDbRowRef::FromRecord(*it));
    return 1;
}

void ZrDbOrderedUniqueIndex::Select(const ZrDbQuery& query, ZrDbRowVector* rows, bool* sortPending) const
{
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    if (const ZrDbCondition* equality = FindEquality(*keys, keys != &query)) {
        *sortPending = false; // at most one row
        if (query.m_uOffset == 0)
            Lookup(*equality, rest, rows);
        return;
    }
    bool descending = !query.m_vSortKeys.empty() && query.m_vSortKeys[0].m_pColumn == m_kKey.m_pColumn &&
                      query.m_vSortKeys[0].m_uDescending == 1;
    if (AllSortKeysOn(query, m_kKey.m_pColumn))
        *sortPending = false;
    u32 skip = *sortPending ? 0 : query.m_uOffset;
    u32 take = *sortPending ? ZrDbQuery::NO_LIMIT : query.m_uLimit;
    Walk(RangeOf(*keys), rest, descending, skip, take, rows);
}

u32 ZrDbOrderedUniqueIndex::CountMatches(const ZrDbQuery& query) const
{
    ZrDbQuery keyCopy, rest;
    const ZrDbQuery* keys;
    Split(query, &keyCopy, &rest, &keys);
    if (const ZrDbCondition* equality = FindEquality(*keys, keys != &query))
        return query.m_uOffset > 0 || query.m_uLimit == 0 ? 0 : Lookup(*equality, rest, nullptr);
    return Walk(RangeOf(*keys), rest, false, query.m_uOffset, query.m_uLimit, nullptr);
}

void ZrDbOrderedUniqueIndex::Insert(u32 record)
{
    ZrDbFieldRef key = m_kKey.Of(record);
    Iter it = m_kSet.lower_bound(key);
    if (it != m_kSet.end() && m_kKey.Compare(key, m_kKey.Of(*it)) >= 0)
        return; // a held record has this key
    m_kSet.insert(it, record);
}

void ZrDbOrderedUniqueIndex::Erase(u32 record)
{
    // Only the node of this very record goes: a record refused as a duplicate leaves the held one alone.
    Iter it = FindEqual(m_kKey.Of(record));
    if (it != m_kSet.end() && *it == record)
        m_kSet.erase(it);
}

bool ZrDbOrderedUniqueIndex::CheckIntegrity() const
{
    if (!ZrDbOrderedSet::CheckIntegrity())
        return false;
    Iter prev = m_kSet.end();
    for (Iter it = m_kSet.begin(); it != m_kSet.end(); prev = it, ++it) {
        if (prev != m_kSet.end() && m_kKey.Compare(m_kKey.Of(*prev), m_kKey.Of(*it)) == 0) {
            ZR_LOG_ERROR("ZrDbOrderedUniqueIndex: records 0x%x and 0x%x share a key\n", *prev, *it);
            return false;
        }
    }
    return true;
}
