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

ZR_RTTI_DEFINE_CLASS(ZrPlayerDataVolatile, "ZrPlayerDataVolatile", ZrRttiObject, RTTI_MODULE_DATABASE, 48, 0, nullptr)

// ------------------------------------------------------------------------------------------------
// ZrPlayerDataVolatile
// ------------------------------------------------------------------------------------------------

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

// ------------------------------------------------------------------------------------------------
// Players
// ------------------------------------------------------------------------------------------------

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

// ------------------------------------------------------------------------------------------------
// PlayersHistory
// ------------------------------------------------------------------------------------------------

namespace
{
u32 s_uHistoryLookups = 0;
} // namespace

ZrDbRowRef ZrPlayersHistoryDataTable::FindOrCreate(const ZrDbRowRef& player, const ZrDbRowRef& division,
                                                   const ZrDbRowRef& squad, u32 year)
{
    ZrPlayersHistoryDataTable* table = GetBound();
    if (!table)
        return {0, 0};
    ++s_uHistoryLookups;
    // The player's rows in the order the player index walks them, the first that matches the other three: what a
    // query of all four finds through the same index, without building and splitting its conditions (after a load
    // every player's cache is cold and each match's line-ups look their rows up here).
    ZrDbRowVector rows;
    table->SelectByColumn0(player, &rows);
    for (const ZrDbRowRef& candidate : rows) {
        const u32 record = candidate.m_uRecord;
        if (GetDivision(record).m_uRecord == division.m_uRecord && GetSquad(record).m_uRecord == squad.m_uRecord &&
            GetYear(record) == year)
            return candidate;
    }
    ZrDbRowRef row = table->CreateRow();
    if (row.IsEmpty())
        return row;
    SetPlayer(row.m_uRecord, player);
    SetYear(row.m_uRecord, year);
    SetDivision(row.m_uRecord, division);
    SetSquad(row.m_uRecord, squad);
    return row;
}

u32 ZrPlayersHistoryDataTable::GetLookupCount()
{
    return s_uHistoryLookups;
}
