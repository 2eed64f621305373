// ZrDbQuery: building queries with merged conditions, their filters and splits, and the introspective sort of selections.
#include "db/ZrDbQuery.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "db/ZrIntroSort.h"

#include <new>
#include <utility>

//-----------------------------------------------------------------------------
// Conditions
//-----------------------------------------------------------------------------

namespace
{
void EmptyCleanup(ZrDbCondition*)
{
}
} // namespace

ZrDbCondition* ZrDbCondition::BindPredicate(ZrDbCondition* condition, u32 mode, u16 type)
{
    condition->m_pColumn = condition->m_kValue.m_kRef.m_pColumn;
    condition->m_pCleanup = EmptyCleanup;
    condition->m_pPredicate = ZrDbSelectPredicate(type, condition->m_eOp, mode);
    return condition;
}

i32 ZrDbCondition::CompareRecord(u32 record) const
{
    ZrDbCompareFn compare = m_pColumn ? ZrDbSelectCompare(m_pColumn->GetType(), m_eMode) : nullptr;
    if (!compare)
        return 0;
    return compare(ZrDbFieldRef::OfRecord(record, m_pColumn), m_kValue.m_kRef);
}

void ZrDbCondition::SetConstant(u32 op)
{
    if (m_pCleanup)
        m_pCleanup(this);
    m_pCleanup = nullptr;
    m_eOp = op;
    m_pPredicate = op == CONDITION_OP_NEVER ? ZrDbPredicateFalse : ZrDbPredicateTrue;
}

void ZrDbCondition::Destroy(ZrDbCondition* condition)
{
    if (condition->m_pCleanup)
        condition->m_pCleanup(condition);
    condition->m_pCleanup = nullptr;
    ZrDbValue::Release(&condition->m_kValue);
}

ZrDbCondition* ZrDbCondition::Make(u32 op, u32 mode, const ZrDbValue& value, bool deepCopy)
{
    void* p = ZrAllocator::Alloc(sizeof(ZrDbCondition), alignof(ZrDbCondition));
    if (!p) {
        ZR_LOG_ERROR("ZrDbCondition: out of memory\n");
        return nullptr;
    }
    auto* c = new (p) ZrDbCondition{op, mode, ZrDbPredicateTrue, nullptr, 0, nullptr, ZrDbValue()};
    if (deepCopy)
        ZrDbValue::CopyFrom(&c->m_kValue, &value);
    else
        ZrDbValue::Assign(&c->m_kValue, &value);
    if (op == CONDITION_OP_NEVER || op == CONDITION_OP_ALWAYS) {
        c->m_pColumn = c->m_kValue.m_kRef.m_pColumn;
        c->m_pPredicate = op == CONDITION_OP_NEVER ? ZrDbPredicateFalse : ZrDbPredicateTrue;
    } else
        BindPredicate(c, mode, c->m_kValue.m_kRef.GetType());
    return c;
}

void ZrDbCondition::Delete(ZrDbCondition* condition)
{
    if (!condition)
        return;
    Destroy(condition);
    condition->~ZrDbCondition();
    ZrAllocator::Free(condition);
}

ZrDbTypeOps* ZrDbSortKey::SetOrder(ZrDbSortKey* key, u32 mode)
{
    return ZrDbTypeOps::Bind(&key->m_kOps, mode, key->m_pColumn ? key->m_pColumn->GetType() : 0);
}

//-----------------------------------------------------------------------------
// Query life
//-----------------------------------------------------------------------------

ZrDbQuery::ZrDbQuery() : m_uOffset(0), m_uLimit(NO_LIMIT), m_pFilter(FilterAll)
{
}

ZrDbQuery::ZrDbQuery(const ZrDbQuery& other) : ZrDbQuery()
{
    CopyFrom(other);
}

ZrDbQuery& ZrDbQuery::operator=(const ZrDbQuery& other)
{
    if (this != &other) {
        ClearConditions();
        m_vSortKeys.clear();
        CopyFrom(other);
    }
    return *this;
}

ZrDbQuery::~ZrDbQuery()
{
    m_vSortKeys.clear();
    ClearConditions();
}

void ZrDbQuery::ClearConditions()
{
    for (u32 i = static_cast<u32>(m_vConditions.size()); i-- > 0;)
        ZrDbCondition::Delete(m_vConditions[i]);
    m_vConditions.clear();
}

void ZrDbQuery::CopyFrom(const ZrDbQuery& other)
{
    m_uOffset = other.m_uOffset;
    m_uLimit = other.m_uLimit;
    m_pFilter = other.m_pFilter;
    for (const ZrDbCondition* c : other.m_vConditions) {
        if (ZrDbCondition* copy = ZrDbCondition::Make(c->m_eOp, c->m_eMode, c->m_kValue, false))
            m_vConditions.push_back(copy);
    }
    m_vSortKeys = other.m_vSortKeys;
}

void ZrDbQuery::MakeNever()
{
    ClearConditions();
    ZrDbValue empty;
    if (ZrDbCondition* never = ZrDbCondition::Make(CONDITION_OP_NEVER, STRING_MODE_EXACT, empty, false))
        m_vConditions.push_back(never);
    m_pFilter = FilterFalse;
}

//-----------------------------------------------------------------------------
// Adding conditions
//-----------------------------------------------------------------------------

namespace
{
// Merges two conditions on one column: low has the smaller operator (value l), high the larger (h).
void Merge(ZrDbCondition* low, ZrDbCondition* high)
{
    u32 lo = low->m_eOp, ho = high->m_eOp;
    if (lo < 1 || lo > 5 || ho < 1 || ho > 5)
        return;
    ZrDbCompareFn compare = ZrDbSelectCompare(low->m_pColumn->GetType(), STRING_MODE_EXACT);
    i32 c = compare ? compare(low->m_kValue.m_kRef, high->m_kValue.m_kRef) : 0; // l against h
    enum { KEEP, NEVER, DROP_LOW, DROP_HIGH, LOW_EQUAL } action = KEEP;
    switch (lo) {
    case CONDITION_OP_EQUAL:
        switch (ho) {
        case CONDITION_OP_EQUAL:
            action = c != 0 ? NEVER : DROP_HIGH;
            break;
        case CONDITION_OP_GREATER:
            action = c > 0 ? DROP_HIGH : NEVER;
            break;
        case CONDITION_OP_GREATER_EQUAL:
            action = c < 0 ? NEVER : DROP_HIGH;
            break;
        case CONDITION_OP_LESS:
            action = c < 0 ? DROP_HIGH : NEVER;
            break;
        default:
            action = c > 0 ? NEVER : DROP_HIGH;
            break;
        }
        break;
    case CONDITION_OP_GREATER:
        if (ho <= CONDITION_OP_GREATER_EQUAL)
            action = c < 0 ? DROP_LOW : DROP_HIGH;
        else
            action = c < 0 ? KEEP : NEVER;
        break;
    case CONDITION_OP_GREATER_EQUAL:
        if (ho == CONDITION_OP_GREATER_EQUAL)
            action = c < 0 ? DROP_LOW : DROP_HIGH;
        else if (ho == CONDITION_OP_LESS)
            action = c < 0 ? KEEP : NEVER;
        else
            action = c > 0 ? NEVER : c == 0 ? LOW_EQUAL : KEEP;
        break;
    case CONDITION_OP_LESS:
    case CONDITION_OP_LESS_EQUAL:
        action = c > 0 ? DROP_LOW : DROP_HIGH;
        break;
    default:
        break;
    }
    switch (action) {
    case NEVER:
        low->SetConstant(CONDITION_OP_NEVER);
        high->SetConstant(CONDITION_OP_NEVER);
        break;
    case DROP_LOW:
        low->SetConstant(CONDITION_OP_ALWAYS);
        break;
    case DROP_HIGH:
        high->SetConstant(CONDITION_OP_ALWAYS);
        break;
    case LOW_EQUAL:
        low->m_eOp = CONDITION_OP_EQUAL;
        ZrDbCondition::BindPredicate(low, low->m_eMode, low->m_pColumn->GetType());
        high->SetConstant(CONDITION_OP_ALWAYS);
        break;
    default:
        break;
    }
}
} // namespace

void ZrDbQuery::AddCondition(const ZrDbValue& value, u32 op)
{
    if (IsNever())
        return;
    if (!value.m_kRef.m_pColumn) {
        ZR_LOG_ERROR("ZrDbQuery::AddCondition: the value has no column\n");
        return;
    }
    ZrDbCondition* n = ZrDbCondition::Make(op, STRING_MODE_EXACT, value, true);
    if (!n)
        return;
    for (u32 i = static_cast<u32>(m_vConditions.size()); i-- > 0;) {
        ZrDbCondition* e = m_vConditions[i];
        if (e->m_pColumn != n->m_pColumn || e->m_eMode != STRING_MODE_EXACT)
            continue;
        if (n->m_eOp >= e->m_eOp)
            Merge(e, n);
        else
            Merge(n, e);
        if (n->m_eOp == CONDITION_OP_NEVER) {
            ZrDbCondition::Delete(n);
            MakeNever();
            return;
        }
        if (e->m_eOp == CONDITION_OP_ALWAYS) {
            ZrDbCondition::Delete(e);
            m_vConditions.erase(m_vConditions.begin() + i);
            m_pFilter = FilterAll;
        }
        if (n->m_eOp == CONDITION_OP_ALWAYS) {
            ZrDbCondition::Delete(n);
            return;
        }
    }
    m_pFilter = FilterAll;
    m_vConditions.push_back(n);
}

void ZrDbQuery::AppendCondition(const ZrDbValue& value, u32 op, u32 mode)
{
    if (IsNever() || !value.m_kRef.m_pColumn)
        return;
    if (ZrDbCondition* n = ZrDbCondition::Make(op, mode, value, true)) {
        m_vConditions.push_back(n);
        m_pFilter = FilterAll;
    }
}

u32 ZrDbQuery::AddOrderBy(const ZrDbColumn* column, bool descending, u32 mode)
{
    u32 bound = ZrDbTypeOps::BoundMode(mode, column->GetType());
    for (u32 i = 0; i < m_vSortKeys.size(); ++i) {
        if (m_vSortKeys[i].m_pColumn == column && m_vSortKeys[i].m_kOps.m_uMode == bound)
            return i;
    }
    ZrDbSortKey key{descending ? 1u : 0u, column, {}};
    ZrDbSortKey::SetOrder(&key, mode);
    m_vSortKeys.push_back(key);
    return static_cast<u32>(m_vSortKeys.size() - 1);
}

//-----------------------------------------------------------------------------
// Filters
//-----------------------------------------------------------------------------

ZrDbQuery::Filter ZrDbQuery::ChooseFilter(const ZrDbQuery& query)
{
    if (query.m_uLimit == 0 || query.IsNever())
        return FilterFalse;
    switch (query.m_vConditions.size()) {
    case 0:
        return FilterTrue;
    case 1:
        return FilterOne;
    case 2:
        return FilterTwo;
    case 3:
        return FilterThree;
    default:
        return FilterAll;
    }
}

void ZrDbQuery::CompileFilter()
{
    m_pFilter = ChooseFilter(*this);
}

bool ZrDbQuery::FilterFalse(const ZrDbQuery&, u32)
{
    return false;
}

bool ZrDbQuery::FilterTrue(const ZrDbQuery&, u32)
{
    return true;
}

bool ZrDbQuery::FilterOne(const ZrDbQuery& q, u32 record)
{
    const ZrDbCondition& a = *q.m_vConditions[0];
    return a.m_pPredicate(record, a);
}

bool ZrDbQuery::FilterTwo(const ZrDbQuery& q, u32 record)
{
    const ZrDbCondition& a = *q.m_vConditions[0];
    const ZrDbCondition& b = *q.m_vConditions[1];
    return a.m_pPredicate(record, a) && b.m_pPredicate(record, b);
}

bool ZrDbQuery::FilterThree(const ZrDbQuery& q, u32 record)
{
    const ZrDbCondition& a = *q.m_vConditions[0];
    const ZrDbCondition& b = *q.m_vConditions[1];
    const ZrDbCondition& c = *q.m_vConditions[2];
    return a.m_pPredicate(record, a) && b.m_pPredicate(record, b) && c.m_pPredicate(record, c);
}

bool ZrDbQuery::FilterAll(const ZrDbQuery& q, u32 record)
{
    for (const ZrDbCondition* c : q.m_vConditions) {
        if (!c->m_pPredicate(record, *c))
            return false;
    }
    return true;
}

void ZrDbQuery::SplitConditions(const ZrDbColumn* column, u32 mode, ZrDbQuery* matching, ZrDbQuery* rest) const
{
    *matching = ZrDbQuery();
    *rest = ZrDbQuery();
    if (IsNever()) {
        *matching = *this;
        *rest = *this;
        return;
    }
    u32 bound = ZrDbTypeOps::BoundMode(mode, column ? column->GetType() : 0);
    for (u32 i = static_cast<u32>(m_vConditions.size()); i-- > 0;) {
        const ZrDbCondition* c = m_vConditions[i];
        ZrDbQuery* target = c->m_pColumn == column && c->m_eMode == bound ? matching : rest;
        if (ZrDbCondition* copy = ZrDbCondition::Make(c->m_eOp, c->m_eMode, c->m_kValue, false))
            target->m_vConditions.push_back(copy);
    }
    rest->m_uOffset = m_uOffset;
    rest->m_uLimit = m_uLimit;
    rest->m_vSortKeys = m_vSortKeys;
    matching->CompileFilter();
    rest->CompileFilter();
}

//-----------------------------------------------------------------------------
// Sorting
//-----------------------------------------------------------------------------

i32 ZrDbQuery::CompareRecords(u32 a, u32 b, const ZrDbSortKey& key)
{
    if (!key.m_kOps.m_pCompare) // keys without operations leave every row equal
        return 0;
    return key.m_kOps.m_pCompare(ZrDbFieldRef::OfRecord(a, key.m_pColumn), ZrDbFieldRef::OfRecord(b, key.m_pColumn));
}

i32 ZrDbQuery::CompareRows(const ZrDbRowRef& a, const ZrDbRowRef& b) const
{
    for (const ZrDbSortKey& key : m_vSortKeys) {
        i32 r = CompareRecords(a.m_uRecord, b.m_uRecord, key);
        if (key.m_uDescending)
            r = -r;
        if (r != 0)
            return r;
    }
    return 0;
}


namespace
{
// A row with its date read once. Ordering these by (present, date) answers every comparison as the date columns'
// nullable order does, so the sort makes the same moves and leaves rows of equal dates in the same order.
struct DatedRow
{
    ZrDbRowRef m_kRow;
    u64 m_uDate;
    bool m_bPresent;
};

bool IsDateColumn(const ZrDbColumn* column)
{
    const u16 type = column ? column->GetType() : 0;
    return type == ZrDb::COLUMN_TYPE_DATE || type == ZrDb::COLUMN_TYPE_TIME || type == ZrDb::COLUMN_TYPE_DATE_TIME;
}

i32 CompareDated(const DatedRow& a, const DatedRow& b)
{
    if (!b.m_bPresent)
        return a.m_bPresent ? 1 : 0;
    if (!a.m_bPresent)
        return -1;
    return a.m_uDate < b.m_uDate ? -1 : (a.m_uDate > b.m_uDate ? 1 : 0);
}
} // namespace

void ZrDbQuery::Sort(ZrDbRowVector* rows) const
{
    u32 n = static_cast<u32>(rows->size());
    if (m_vSortKeys.empty() || n < 2)
        return;
    const ZrDbSortKey& first = m_vSortKeys.front();
    if (m_vSortKeys.size() == 1 && first.m_kOps.m_pCompare && IsDateColumn(first.m_pColumn)) {
        // Orders by a date decode each cell on every comparison: decoded once per row instead.
        ZrDbVector<DatedRow> dated(n);
        for (u32 i = 0; i < n; ++i) {
            const ZrDbFieldRef cell = ZrDbFieldRef::OfRecord((*rows)[i].m_uRecord, first.m_pColumn);
            dated[i].m_kRow = (*rows)[i];
            dated[i].m_bPresent = !cell.IsNull();
            dated[i].m_uDate = dated[i].m_bPresent ? ZrDbValue::ToDate(cell).m_uDate : 0;
        }
        const bool descending = first.m_uDescending != 0;
        ZrIntroSort(dated.data(), n, [descending](const DatedRow& a, const DatedRow& b) {
            const i32 r = CompareDated(a, b);
            return (descending ? -r : r) < 0;
        });
        for (u32 i = 0; i < n; ++i)
            (*rows)[i] = dated[i].m_kRow;
        return;
    }
    // An order with NaN keys is no strict weak ordering: the bounded sort still finishes.
    ZrIntroSort(rows->data(), n, [this](const ZrDbRowRef& a, const ZrDbRowRef& b) { return CompareRows(a, b) < 0; });
}
