// ZrDataQuery: a select of one generated table with several equality conditions and sort keys, for the row logic
// whose questions one column cannot answer; the engine still picks the cheapest index of the conditions.
#include "data/ZrDataQuery.h"

#include "db/ZrDbValue.h"

ZrDataQuery& ZrDataQuery::Add(u32 position, bool (*store)(ZrDbValue*, const void*), const void* value)
{
    const ZrDbColumn* column = m_bValid ? m_pTable->GetColumn(position) : nullptr;
    if (!column) {
        m_bValid = false;
        return *this;
    }
    ZrDbValue cell;
    cell.BindStandalone(column);
    if (!store(&cell, value)) {
        m_bValid = false;
        return *this;
    }
    m_kQuery.AddCondition(cell, CONDITION_OP_EQUAL);
    return *this;
}

ZrDataQuery& ZrDataQuery::Equal(u32 position, const ZrDbRowRef& row)
{
    return Add(
        position, [](ZrDbValue* cell, const void* v) { return cell->SetRecord(*static_cast<const u32*>(v)); },
        &row.m_uRecord);
}

ZrDataQuery& ZrDataQuery::EqualUint(u32 position, u64 value)
{
    return Add(
        position, [](ZrDbValue* cell, const void* v) { return cell->SetUint(*static_cast<const u64*>(v)); }, &value);
}

ZrDataQuery& ZrDataQuery::EqualYear(u32 position, u32 year)
{
    return Add(
        position, [](ZrDbValue* cell, const void* v) { return cell->SetYear(*static_cast<const u32*>(v)); }, &year);
}

ZrDataQuery& ZrDataQuery::EqualDate(u32 position, const ZrDate& date)
{
    return Add(
        position, [](ZrDbValue* cell, const void* v) { return cell->SetDate(*static_cast<const ZrDate*>(v)); },
        &date);
}

ZrDataQuery& ZrDataQuery::OrderBy(u32 position, bool descending)
{
    const ZrDbColumn* column = m_bValid ? m_pTable->GetColumn(position) : nullptr;
    if (column)
        m_kQuery.AddOrderBy(column, descending, 1);
    else
        m_bValid = false;
    return *this;
}

void ZrDataQuery::Select(ZrDbRowVector* rows) const
{
    rows->clear();
    if (m_bValid)
        m_pTable->Select(m_kQuery, rows);
}

ZrDbRowRef ZrDataQuery::First() const
{
    ZrDbRowVector rows;
    Select(&rows);
    return rows.empty() ? ZrDbRowRef{0, 0} : rows[0];
}

u32 ZrDataQuery::Count() const
{
    return m_bValid ? m_pTable->CountWhere(m_kQuery) : 0;
}
