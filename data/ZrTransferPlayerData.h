// ZrTransferPlayerData: a TransferPlayer row, the record of one player moving between squads in a year.
#pragma once

#include "data/ZrDataWrapper.h"

class ZrPlayerData;
class ZrSquadData;

class ZrTransferPlayerData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();
    using ZrDataRecordWord::ZrDataRecordWord;

    // A new row with player, from (only when given), to and year; eType keeps its default. Null when the table
    // cannot grow.
    static ZrTransferPlayerData AddTransfer(const ZrPlayerData& player, const ZrSquadData* from, const ZrSquadData& to,
                                            u32 year);
    static bool ClearAll();
};
