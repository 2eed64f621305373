// ZrRelationData: a Relations row (one direction of the friendship between two user players) with its zeroed 16-byte
// run-time extra, and the rule that relations come in pairs whose friendship stays symmetric.
#include "data/ZrRelationData.h"

#include "data/ZrDataDatabase.h"
#include "db/ZrDbQuery.h"
#include "db/ZrDbValue.h"

#include <cstring>

ZR_DATA_DEFINE_VALUE_CLASS(ZrRelationData, "ZrRelationData", 23, 0, nullptr)

ZrRelationExtra* ZrRelationCache::Make(u32)
{
    auto* extra = static_cast<ZrRelationExtra*>(ZrAllocator::Alloc(sizeof(ZrRelationExtra), 4));
    if (extra)
        std::memset(extra, 0, sizeof(ZrRelationExtra));
    return extra;
}

void ZrRelationCache::Destroy(ZrRelationExtra* extra)
{
    ZrAllocator::Free(extra);
}

ZrRelationData ZrRelationData::FindOrCreate(u32 fromPlayer, u32 toPlayer)
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrRelationsDataTable* table = data ? data->GetRelationsTable() : nullptr;
    if (!table)
        return ZrRelationData();
    ZrDbRowRef from = ZrDbRowRef::FromRecord(fromPlayer);
    ZrDbRowRef to = ZrDbRowRef::FromRecord(toPlayer);

    ZrDbQuery query;
    ZrDbValue fromKey, toKey;
    fromKey.BindStandalone(table->GetColumn(0));
    toKey.BindStandalone(table->GetColumn(2));
    if (fromKey.SetRecord(from.m_uRecord) && toKey.SetRecord(to.m_uRecord)) {
        query.AddCondition(fromKey, CONDITION_OP_EQUAL);
        query.AddCondition(toKey, CONDITION_OP_EQUAL);
        ZrDbRowVector rows;
        table->Select(query, &rows);
        if (!rows.empty())
            return ZrRelationData(rows[0].m_uRecord);
    }

    ZrDbRowRef a = table->CreateRow();
    if (a.IsEmpty())
        return ZrRelationData();
    ZrDbRowRef b = table->CreateRow();
    if (b.IsEmpty()) {
        // Half a pair would break the symmetry every reader relies on.
        table->DeleteRow(a);
        return ZrRelationData();
    }
    ZrRelationsDataTable::SetPlayerFrom(a.m_uRecord, from);
    ZrRelationsDataTable::SetPlayerTo(a.m_uRecord, to);
    ZrRelationsDataTable::SetPlayerFrom(b.m_uRecord, to);
    ZrRelationsDataTable::SetPlayerTo(b.m_uRecord, from);
    return ZrRelationData(a.m_uRecord);
}

void ZrRelationData::SetFriendship(f32 value)
{
    if (IsNull())
        return;
    ZrRelationsDataTable::SetFriendship(m_pkRecord, value);
    u32 from = ZrRelationsDataTable::GetPlayerFrom(m_pkRecord).m_uRecord;
    u32 to = ZrRelationsDataTable::GetPlayerTo(m_pkRecord).m_uRecord;
    ZrRelationData reverse = FindOrCreate(to, from);
    if (!reverse.IsNull())
        ZrRelationsDataTable::SetFriendship(reverse.m_pkRecord, value);
}

f32 ZrRelationData::GetFriendship() const
{
    return IsNull() ? 0.0f : ZrRelationsDataTable::GetFriendship(m_pkRecord);
}
