// ZrDataTables: the 60 generated game-database table classes, one per schema slot, with typed static accessors per column.
//
// Written by scripts/gen-data-tables from the schema registry; edit the registry and run it again.
#include "data/ZrDataTables.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

// Table objects are made only by the data database, on a database table.
ZR_RTTI_DEFINE_CLASS(ZrFormationPlayerRolesDataTable, "ZrFormationPlayerRolesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 105, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrFormationsSettingsDataTable, "ZrFormationsSettingsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 100, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrFormationsPlayerSettingsDataTable, "ZrFormationsPlayerSettingsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 99, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTrainingExercisesDataTable, "ZrTrainingExercisesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 77, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTrainingsDataTable, "ZrTrainingsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 78, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersPresentationDataTable, "ZrPlayersPresentationDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 151, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrMarketPreferenceDataTable, "ZrMarketPreferenceDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 115, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrEnvironmentUpgradeDataTable, "ZrEnvironmentUpgradeDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 114, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrEnvironmentExerciseDataTable, "ZrEnvironmentExerciseDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 135, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrEnvironmentActivityDataTable, "ZrEnvironmentActivityDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 136, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrBuildingActivityDataTable, "ZrBuildingActivityDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 107, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrNewsPapersIssuesDataTable, "ZrNewsPapersIssuesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 86, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerDailyViolationsDataTable, "ZrPlayerDailyViolationsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 124, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerViolationsDataTable, "ZrPlayerViolationsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 123, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerTrainingsPerceptionDataTable, "ZrPlayerTrainingsPerceptionDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 125, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerTrainingsDataTable, "ZrPlayerTrainingsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 79, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrBehaviorDataTable, "ZrBehaviorDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 43, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrMatchesStatisticsDataTable, "ZrMatchesStatisticsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 42, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserSquadsDivisionsDataTable, "ZrUserSquadsDivisionsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 96, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserSquadsGroupsDataTable, "ZrUserSquadsGroupsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 13, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserSquadsDataTable, "ZrUserSquadsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 22, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRelationsDataTable, "ZrRelationsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 2, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPlayersIssuesDataTable, "ZrUserPlayersIssuesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 121, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPlayersInjuriesDataTable, "ZrUserPlayersInjuriesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 109, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPersonsDivisionsDataTable, "ZrUserPersonsDivisionsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 9, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrNonplayersDataTable, "ZrNonplayersDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 8, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPersonsDataTable, "ZrUserPersonsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 12, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCalendarMatchesDataTable, "ZrCalendarMatchesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 28, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCalendarsDataTable, "ZrCalendarsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 36, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrSquadsGroupsDataTable, "ZrSquadsGroupsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 10, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersHistoryDataTable, "ZrPlayersHistoryDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 134, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTransferPlayerDataTable, "ZrTransferPlayerDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 1, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrInBuyPlayerDataTable, "ZrInBuyPlayerDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 126, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrOnSellPlayerDataTable, "ZrOnSellPlayerDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 37, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRetiredPlayerDataTable, "ZrRetiredPlayerDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 19, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCoachesSurnamesDataTable, "ZrCoachesSurnamesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 145, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCoachesNamesDataTable, "ZrCoachesNamesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 148, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCoachesDataTable, "ZrCoachesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 149, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRefereesSurnamesDataTable, "ZrRefereesSurnamesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 144, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRefereesNamesDataTable, "ZrRefereesNamesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 143, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRefereesDataTable, "ZrRefereesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 142, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrFakeNamesDataTable, "ZrFakeNamesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 150, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersSurnamesDataTable, "ZrPlayersSurnamesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 146, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersNamesDataTable, "ZrPlayersNamesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 147, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPlayersDataTable, "ZrUserPlayersDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 38, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPersonsDataTable, "ZrPersonsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 18, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrSquadsTransfersDataTable, "ZrSquadsTransfersDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 91, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrDivisionsSquadsDataTable, "ZrDivisionsSquadsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 116, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrSquadsDataTable, "ZrSquadsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 11, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersDataTable, "ZrPlayersDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 14, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrStadiumsDataTable, "ZrStadiumsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 118, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCompetitionsRulesDataTable, "ZrCompetitionsRulesDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 103, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrGroupsDataTable, "ZrGroupsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 89, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRoundsDataTable, "ZrRoundsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 90, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrDivisionsCupsDataTable, "ZrDivisionsCupsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 130, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCupsDataTable, "ZrCupsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 129, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrDivisionsDataTable, "ZrDivisionsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 34, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrStatusDataTable, "ZrStatusDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 40, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTownsDataTable, "ZrTownsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 17, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrNationsDataTable, "ZrNationsDataTable", ZrRttiObject,
                     RTTI_MODULE_DATABASE, 27, ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

// Rows of another table that point at a row.
void ZrRoundsDataTable::GetGroupsOfRound(const ZrDbRowRef& row, ZrDbRowVector* rows)
{
    SelectEqualIn(ZrGroupsDataTable::GetBound(), 2, ZrDataKey::Row(row), rows);
}

void ZrRoundsDataTable::GetRulesOfRound(const ZrDbRowRef& row, ZrDbRowVector* rows)
{
    SelectEqualIn(ZrCompetitionsRulesDataTable::GetBound(), 1, ZrDataKey::Row(row), rows);
}

void ZrGroupsDataTable::GetSquadsOfGroup(const ZrDbRowRef& row, ZrDbRowVector* rows)
{
    SelectEqualIn(ZrSquadsGroupsDataTable::GetBound(), 2, ZrDataKey::Row(row), rows);
}

#define ZR_DATA_TABLE_FACTORY(Name, slot)                                                                             \
    {&Zr##Name##DataTable::Create, &Zr##Name##DataTable::Destroy, sizeof(Zr##Name##DataTable),                      \
     alignof(Zr##Name##DataTable)},
const ZrDataTableFactory g_aZrDataTableFactories[60] = {ZR_DATA_TABLE_LIST(ZR_DATA_TABLE_FACTORY)};
#undef ZR_DATA_TABLE_FACTORY
