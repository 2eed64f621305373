// ZrDataQuery: a select of one generated table with several equality conditions and sort keys, for the row logic
// whose questions one column cannot answer; the engine still picks the cheapest index of the conditions.
#pragma once

#include "core/ZrDate.h"
#include "data/ZrDataTable.h"
#include "db/ZrDbQuery.h"

class ZrDataQuery
{
public:
    // An unbound (null) table selects nothing.
    explicit ZrDataQuery(const ZrDataTable* table) : m_pTable(table), m_bValid(table && table->IsBound()) {}

    ZrDataQuery& Equal(u32 position, const ZrDbRowRef& row);
    ZrDataQuery& EqualUint(u32 position, u64 value);
    ZrDataQuery& EqualYear(u32 position, u32 year);
    ZrDataQuery& EqualDate(u32 position, const ZrDate& date);
    ZrDataQuery& OrderBy(u32 position, bool descending);
    ZrDataQuery& Limit(u32 limit)
    {
        m_kQuery.m_uLimit = limit;
        return *this;
    }

    // Empties rows, then the matches in query order; nothing when a column was missing.
    void Select(ZrDbRowVector* rows) const;
    // The first match, the null row when none.
    ZrDbRowRef First() const;
    u32 Count() const;

private:
    ZrDataQuery& Add(u32 position, bool (*store)(ZrDbValue*, const void*), const void* value);

    const ZrDataTable* m_pTable;
    bool m_bValid;
    ZrDbQuery m_kQuery;
};
