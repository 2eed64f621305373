// ZrTransferPlayerData: a TransferPlayer row, the record of one player moving between squads in a year.
#include "data/ZrTransferPlayerData.h"

#include "data/ZrDataTables.h"
#include "data/ZrPlayerData.h"
#include "data/ZrSquadData.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrTransferPlayerData, "ZrTransferPlayerData", 35, 0, nullptr)

ZrTransferPlayerData ZrTransferPlayerData::AddTransfer(const ZrPlayerData& player, const ZrSquadData* from,
                                                       const ZrSquadData& to, u32 year)
{
    ZrTransferPlayerDataTable* table = ZrTransferPlayerDataTable::GetBound();
    if (!table)
        return ZrTransferPlayerData();
    const u32 record = table->CreateRow().m_uRecord;
    if (!record)
        return ZrTransferPlayerData();
    ZrTransferPlayerDataTable::SetPlayer(record, player.GetRow());
    if (from && !from->IsNull())
        ZrTransferPlayerDataTable::SetFrom(record, from->GetRow());
    ZrTransferPlayerDataTable::SetTo(record, to.GetRow());
    ZrTransferPlayerDataTable::SetYear(record, year);
    return ZrTransferPlayerData(record);
}

bool ZrTransferPlayerData::ClearAll()
{
    ZrTransferPlayerDataTable* table = ZrTransferPlayerDataTable::GetBound();
    if (table)
        table->DeleteAll();
    return true;
}
