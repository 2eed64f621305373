// ZrStatusData: the game date kept in the Status row of the main database, read and written under the status mutex
// so that another thread never sees half a date.
#include "data/ZrStatusData.h"

#include "core/ZrAllocator.h"
#include "core/ZrMutex.h"
#include "data/ZrDataServiceHolder.h"
#include "data/ZrDataTables.h"
#include "data/ZrDataWrapper.h"

#include <new>

ZR_DATA_DEFINE_VALUE_CLASS(ZrStatusData, "ZrStatusData", 7, 0, nullptr)

ZrRecursiveLock* ZrStatusData::s_pMutex = nullptr;

namespace
{
class StatusLock
{
public:
    StatusLock() : m_pMutex(ZrStatusData::GetMutex())
    {
        if (m_pMutex)
            m_pMutex->Enter();
    }
    ~StatusLock()
    {
        if (m_pMutex)
            m_pMutex->Leave();
    }
    StatusLock(const StatusLock&) = delete;
    StatusLock& operator=(const StatusLock&) = delete;

private:
    ZrRecursiveLock* m_pMutex;
};

ZrDbRowRef FirstRow(const ZrDataTable* table)
{
    for (u32 slot = 0, n = table->GetRowCount(); slot < n; ++slot) {
        ZrDbRowRef row = table->GetRowAt(slot);
        if (!row.IsEmpty())
            return row;
    }
    return {0, 0};
}
} // namespace

bool ZrStatusData::GetCurrentDate(ZrDate* out)
{
    StatusLock lock;
    const ZrStatusDataTable* table = ZrStatusDataTable::GetBound();
    if (!table)
        return false;
    ZrDbRowRef row = FirstRow(table);
    if (row.IsEmpty() || ZrDataTable::IsNullCell(table->GetColumn(0), row.m_uRecord))
        return false;
    *out = ZrStatusDataTable::GetDate(row.m_uRecord);
    return true;
}

void ZrStatusData::SetCurrentDate(const ZrDate& date)
{
    StatusLock lock;
    ZrStatusDataTable* table = ZrStatusDataTable::GetBound();
    if (!table)
        return;
    ZrDbRowRef row = FirstRow(table);
    if (row.IsEmpty())
        row = table->CreateRow();
    if (!row.IsEmpty())
        ZrStatusDataTable::SetDate(row.m_uRecord, date);
}

void ZrStatusData::CreateMutex()
{
    if (s_pMutex)
        return;
    void* block = ZrAllocator::Alloc(sizeof(ZrRecursiveLock), alignof(ZrRecursiveLock));
    s_pMutex = block ? new (block) ZrRecursiveLock() : nullptr;
}

void ZrStatusData::DestroyMutex()
{
    if (!s_pMutex)
        return;
    s_pMutex->~ZrRecursiveLock();
    ZrAllocator::Free(s_pMutex);
    s_pMutex = nullptr;
}

namespace
{
ZrGameDateSource s_pGameDateSource = nullptr;
} // namespace

ZrDate GetCurrentGameDate()
{
    if (s_pGameDateSource)
        return s_pGameDateSource();
    ZrDate date(1970, 1, 1);
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        game->GetCurrentDate(&date);
    else
        ZrStatusData::GetCurrentDate(&date);
    return date;
}

i32 GetCurrentSeasonYear()
{
    if (ZrGameStateProvider* game = ZrDataServiceHolder::GetGameState())
        return game->GetSeasonYear();
    return static_cast<i32>(GetCurrentGameDate().GetYear());
}

void SetGameDateSource(ZrGameDateSource source)
{
    s_pGameDateSource = source;
}
