// ZrPlayerPresentationData: a PlayersPresentation row seen from the loading screen, which shows the presentation of
// the row with the highest loading priority.
#include "data/ZrPlayerPresentationData.h"

#include "core/ZrMutex.h"
#include "data/ZrDataDatabase.h"
#include "data/ZrDataQuery.h"
#include "data/ZrDataTables.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrPlayerPresentationData, "ZrPlayerPresentationData", 152, 0, nullptr)

u32 ZrPlayerPresentationData::GetFirstFileIndex()
{
    ZrDataDatabase* data = ZrDataDatabase::Instance();
    ZrDataTable* table = ZrPlayersPresentationDataTable::GetBound();
    if (!data || !table)
        return 0;
    using T = ZrPlayersPresentationDataTable;
    ZrRecursiveLock& lock = data->GetMainDbLock();
    lock.Enter();
    u32 fileIndex = 0;
    if (table->GetLiveRowCount() > 0) {
        const ZrDbRowRef first = ZrDataQuery(table).OrderBy(T::COLUMN_LOADING_PRIORITY, true).Limit(1).First();
        if (first.m_uRecord)
            fileIndex = T::GetFileIndex(first.m_uRecord);
    }
    lock.Leave();
    return fileIndex;
}
