// ZrSquadData: a Squads row with its run-time companion, the value a match set-up side stores; the squad rules and the
// companion's cache come with the squad logic.
#include "data/ZrSquadData.h"

ZR_DATA_DEFINE_VALUE_CLASS(ZrSquadData, "ZrSquadData", 41, 0, nullptr)
