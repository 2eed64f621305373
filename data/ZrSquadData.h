// ZrSquadData: a Squads row with its run-time companion, the value a match set-up side stores; the squad rules and the
// companion's cache come with the squad logic.
#pragma once

#include "data/ZrDataWrapper.h"

class ZrSquadDataVolatile;

class ZrSquadData : public ZrDataRecordWord
{
public:
    ZR_RTTI_DECLARE_CLASS();

    ZrSquadData() = default;
    // The companion stays null until the squad logic gives the class its cache.
    explicit ZrSquadData(u32 record) : ZrDataRecordWord(record) {}

    ZrSquadDataVolatile* GetVolatile() const { return m_pVolatile; }

    ZrSquadDataVolatile* m_pVolatile = nullptr;
};
