// ZrPlayerDataVolatile: the run-time block a Players row carries beside its stored columns, never part of a database image.
//
// Index: ZrPlayerDataVolatile; the Players table's run-time objects and counts; the PlayersHistory find-or-create.
#include "data/ZrPlayerDataVolatile.h"

#include "core/ZrAllocator.h"
#include "core/ZrLogger.h"
#include "data/ZrDataTables.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbValue.h"
#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

#include <new>
#include <unordered_map>
#include <vector>

ZR_RTTI_DEFINE_CLASS(ZrPlayerDataVolatile, "ZrPlayerDataVolatile", ZrRttiObject, RTTI_MODULE_DATABASE, 48, 0, nullptr)

//-----------------------------------------------------------------------------
// ZrPlayerDataVolatile
//-----------------------------------------------------------------------------

void ZrPlayerDataVolatile::ResetForMatchDay()
{
    m_fMatchRatingBonus = 0.0f;
    m_bBooked = 0;
    m_fValue24 = 0.0f;
    m_eCardState = 0;
    m_uEntryMinute = 0;
    m_uFlags &= FLAG_ON_SALE;
    m_uExitMinute = EXIT_MINUTE_NONE;
}

ZrDbRowRef ZrPlayerDataVolatile::GetHistoryRow(const ZrDbRowRef& division, const ZrDbRowRef& squad, u32 year)
{
    if (m_pkHistoryRow && ZrPlayersHistoryDataTable::GetBound()) {
        using H = ZrPlayersHistoryDataTable;
        if (H::GetDivision(m_pkHistoryRow).m_uRecord == division.m_uRecord &&
            H::GetSquad(m_pkHistoryRow).m_uRecord == squad.m_uRecord && H::GetYear(m_pkHistoryRow) == year)
            return ZrDbRowRef::FromRecord(m_pkHistoryRow);
    }
    ZrDbRowRef row =
        ZrPlayersHistoryDataTable::FindOrCreate(ZrDbRowRef::FromRecord(m_pkOwner), division, squad, year);
    m_pkHistoryRow = row.m_uRecord;
    return row;
}

//-----------------------------------------------------------------------------
// Players
//-----------------------------------------------------------------------------

ZrPlayerDataVolatile* ZrPlayersDataTable::GetPlayerDataVolatile(u32 record)
{
    auto* data = static_cast<ZrPlayerDataVolatile*>(GetPlayerData(record));
    if (data)
        return data;
    void* block = ZrAllocator::Alloc(sizeof(ZrPlayerDataVolatile), alignof(ZrPlayerDataVolatile));
    if (!block)
        return nullptr;
    data = new (block) ZrPlayerDataVolatile(record);
    SetPlayerData(record, data);
    return data;
}

void ZrPlayersDataTable::ReleasePlayerDataVolatile(u32 record)
{
    auto* data = static_cast<ZrPlayerDataVolatile*>(GetPlayerData(record));
    if (!data)
        return;
    SetPlayerData(record, nullptr);
    data->~ZrPlayerDataVolatile();
    ZrAllocator::Free(data);
}

void ZrPlayersDataTable::ReleasePlayerData()
{
    // The walk visits live records only.
    ForEachRow(
        [](const ZrDbRowRef& row, void*) {
            ReleasePlayerDataVolatile(row.m_uRecord);
            return true;
        },
        nullptr);
}

void ZrPlayersDataTable::SelectPresentations(u32 record, ZrDbRowVector* rows)
{
    const ZrDataTable* table = ZrPlayersPresentationDataTable::GetBound();
    if (table)
        table->SelectByColumn0(ZrDbRowRef::FromRecord(record), rows);
    else
        rows->clear();
}

u32 ZrPlayersDataTable::CountPresentations(u32 record)
{
    const ZrDataTable* table = ZrPlayersPresentationDataTable::GetBound();
    return table ? table->CountByColumn0(ZrDbRowRef::FromRecord(record)) : 0;
}

u32 ZrPlayersDataTable::CountUserPlayers(u32 record)
{
    const ZrDataTable* table = ZrUserPlayersDataTable::GetBound();
    return table ? table->CountByColumn0(ZrDbRowRef::FromRecord(record)) : 0;
}

//-----------------------------------------------------------------------------
// PlayersHistory
//-----------------------------------------------------------------------------

namespace
{
u32 s_uHistoryLookups = 0;

// Each player's history rows, read in one walk of the table and kept while its rows stamp holds: after a load every
// player's cached row is cold and each match's line-ups look theirs up, one index query each.
struct PlayersHistoryRows
{
    const ZrDataTable* m_pTable = nullptr;
    ZrDataTable::RowsStamp m_kStamp{0, 0, 0};
    std::unordered_map<u32, std::vector<ZrDbRowRef>> m_kRowsOfPlayer;

    const std::vector<ZrDbRowRef>* Find(const ZrPlayersHistoryDataTable* table, u32 player)
    {
        if (table != m_pTable || table->GetRowsStamp() != m_kStamp) {
            m_kRowsOfPlayer.clear();
            table->ForEachRow(
                [](const ZrDbRowRef& row, void* self) {
                    const u32 owner = ZrPlayersHistoryDataTable::GetPlayer(row.m_uRecord).m_uRecord;
                    static_cast<PlayersHistoryRows*>(self)->m_kRowsOfPlayer[owner].push_back(row);
                    return true;
                },
                this);
            m_pTable = table;
            m_kStamp = table->GetRowsStamp();
        }
        const auto found = m_kRowsOfPlayer.find(player);
        return found == m_kRowsOfPlayer.end() ? nullptr : &found->second;
    }
    // A row the find made itself, set up as its player's: the walk would have found it there.
    void Add(const ZrPlayersHistoryDataTable* table, const ZrDbRowRef& row, u32 player)
    {
        if (table != m_pTable)
            return;
        m_kRowsOfPlayer[player].push_back(row);
        m_kStamp = table->GetRowsStamp();
    }
};
PlayersHistoryRows s_kHistoryRows;

bool IsHistoryRowOf(u32 record, const ZrDbRowRef& division, const ZrDbRowRef& squad, u32 year)
{
    using H = ZrPlayersHistoryDataTable;
    return H::GetDivision(record).m_uRecord == division.m_uRecord && H::GetSquad(record).m_uRecord == squad.m_uRecord &&
           H::GetYear(record) == year;
}
} // namespace

ZrDbRowRef ZrPlayersHistoryDataTable::FindOrCreate(const ZrDbRowRef& player, const ZrDbRowRef& division,
                                                   const ZrDbRowRef& squad, u32 year)
{
    ZrPlayersHistoryDataTable* table = GetBound();
    if (!table)
        return {0, 0};
    ++s_uHistoryLookups;
    // A single row of the four is the one whatever the order; of several, the first in the order the player index
    // walks them is what a query of all four finds through the same index.
    ZrDbRowRef match{0, 0};
    u32 matches = 0;
    if (const std::vector<ZrDbRowRef>* own = s_kHistoryRows.Find(table, player.m_uRecord)) {
        for (const ZrDbRowRef& candidate : *own) {
            if (IsHistoryRowOf(candidate.m_uRecord, division, squad, year) && matches++ == 0)
                match = candidate;
        }
    }
    if (matches > 1) {
        ZrDbRowVector rows;
        table->SelectByColumn0(player, &rows);
        for (const ZrDbRowRef& candidate : rows)
            if (IsHistoryRowOf(candidate.m_uRecord, division, squad, year))
                return candidate;
    }
    if (matches > 0)
        return match;
    ZrDbRowRef row = table->CreateRow();
    if (row.IsEmpty())
        return row;
    SetPlayer(row.m_uRecord, player);
    SetYear(row.m_uRecord, year);
    SetDivision(row.m_uRecord, division);
    SetSquad(row.m_uRecord, squad);
    s_kHistoryRows.Add(table, row, player.m_uRecord);
    return row;
}

u32 ZrPlayersHistoryDataTable::GetLookupCount()
{
    return s_uHistoryLookups;
}
