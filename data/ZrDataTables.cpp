// ZrDataTables: the 60 generated game-database table classes, one per schema slot, with typed static accessors per column.
//
// Written by scripts/gen-data-tables from the schema registry; edit the registry and run it again.
#include "data/ZrDataTables.h"

#include "rtti/ZrRttiClass.h"
#include "rtti/ZrRttiManager.h"

// Table objects are made only by the data database, on a database table.
ZR_RTTI_DEFINE_CLASS(ZrFormationPlayerRolesDataTable, "ZrFormationPlayerRolesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 105,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrFormationsSettingsDataTable, "ZrFormationsSettingsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 100,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrFormationsPlayerSettingsDataTable, "ZrFormationsPlayerSettingsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 99,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTrainingExercisesDataTable, "ZrTrainingExercisesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 77,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTrainingsDataTable, "ZrTrainingsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 78,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersPresentationDataTable, "ZrPlayersPresentationDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 151,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrMarketPreferenceDataTable, "ZrMarketPreferenceDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 115,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrEnvironmentUpgradeDataTable, "ZrEnvironmentUpgradeDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 114,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrEnvironmentExerciseDataTable, "ZrEnvironmentExerciseDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 135,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrEnvironmentActivityDataTable, "ZrEnvironmentActivityDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 136,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrBuildingActivityDataTable, "ZrBuildingActivityDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 107,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrNewsPapersIssuesDataTable, "ZrNewsPapersIssuesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 86,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerDailyViolationsDataTable, "ZrPlayerDailyViolationsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 124,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerViolationsDataTable, "ZrPlayerViolationsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 123,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerTrainingsPerceptionDataTable, "ZrPlayerTrainingsPerceptionDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 125,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayerTrainingsDataTable, "ZrPlayerTrainingsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 79,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrBehaviorDataTable, "ZrBehaviorDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 43,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrMatchesStatisticsDataTable, "ZrMatchesStatisticsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 42,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserSquadsDivisionsDataTable, "ZrUserSquadsDivisionsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 96,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserSquadsGroupsDataTable, "ZrUserSquadsGroupsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 13,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserSquadsDataTable, "ZrUserSquadsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 22,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRelationsDataTable, "ZrRelationsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 2,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPlayersIssuesDataTable, "ZrUserPlayersIssuesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 121,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPlayersInjuriesDataTable, "ZrUserPlayersInjuriesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 109,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPersonsDivisionsDataTable, "ZrUserPersonsDivisionsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 9,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrNonplayersDataTable, "ZrNonplayersDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 8,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPersonsDataTable, "ZrUserPersonsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 12,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCalendarMatchesDataTable, "ZrCalendarMatchesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 28,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCalendarsDataTable, "ZrCalendarsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 36,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrSquadsGroupsDataTable, "ZrSquadsGroupsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 10,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersHistoryDataTable, "ZrPlayersHistoryDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 134,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTransferPlayerDataTable, "ZrTransferPlayerDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 1,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrInBuyPlayerDataTable, "ZrInBuyPlayerDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 126,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrOnSellPlayerDataTable, "ZrOnSellPlayerDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 37,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRetiredPlayerDataTable, "ZrRetiredPlayerDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 19,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCoachesSurnamesDataTable, "ZrCoachesSurnamesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 145,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCoachesNamesDataTable, "ZrCoachesNamesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 148,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCoachesDataTable, "ZrCoachesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 149,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRefereesSurnamesDataTable, "ZrRefereesSurnamesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 144,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRefereesNamesDataTable, "ZrRefereesNamesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 143,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRefereesDataTable, "ZrRefereesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 142,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrFakeNamesDataTable, "ZrFakeNamesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 150,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersSurnamesDataTable, "ZrPlayersSurnamesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 146,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersNamesDataTable, "ZrPlayersNamesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 147,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrUserPlayersDataTable, "ZrUserPlayersDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 38,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPersonsDataTable, "ZrPersonsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 18,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrSquadsTransfersDataTable, "ZrSquadsTransfersDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 91,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrDivisionsSquadsDataTable, "ZrDivisionsSquadsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 116,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrSquadsDataTable, "ZrSquadsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 11,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrPlayersDataTable, "ZrPlayersDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 14,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrStadiumsDataTable, "ZrStadiumsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 118,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCompetitionsRulesDataTable, "ZrCompetitionsRulesDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 103,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrGroupsDataTable, "ZrGroupsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 89,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrRoundsDataTable, "ZrRoundsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 90,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrDivisionsCupsDataTable, "ZrDivisionsCupsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 130,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrCupsDataTable, "ZrCupsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 129,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrDivisionsDataTable, "ZrDivisionsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 34,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrStatusDataTable, "ZrStatusDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 40,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrTownsDataTable, "ZrTownsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 17,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)
ZR_RTTI_DEFINE_CLASS(ZrNationsDataTable, "ZrNationsDataTable", ZrRttiObject, RTTI_MODULE_DATABASE, 27,
                     ZR_RTTI_FLAGS_NEVER_CREATED, nullptr)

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

const ZrDataTableFactory g_aZrDataTableFactories[60] = {
    {&ZrFormationPlayerRolesDataTable::Create, &ZrFormationPlayerRolesDataTable::Destroy, sizeof(ZrFormationPlayerRolesDataTable), alignof(ZrFormationPlayerRolesDataTable)},
    {&ZrFormationsSettingsDataTable::Create, &ZrFormationsSettingsDataTable::Destroy, sizeof(ZrFormationsSettingsDataTable), alignof(ZrFormationsSettingsDataTable)},
    {&ZrFormationsPlayerSettingsDataTable::Create, &ZrFormationsPlayerSettingsDataTable::Destroy, sizeof(ZrFormationsPlayerSettingsDataTable), alignof(ZrFormationsPlayerSettingsDataTable)},
    {&ZrTrainingExercisesDataTable::Create, &ZrTrainingExercisesDataTable::Destroy, sizeof(ZrTrainingExercisesDataTable), alignof(ZrTrainingExercisesDataTable)},
    {&ZrTrainingsDataTable::Create, &ZrTrainingsDataTable::Destroy, sizeof(ZrTrainingsDataTable), alignof(ZrTrainingsDataTable)},
    {&ZrPlayersPresentationDataTable::Create, &ZrPlayersPresentationDataTable::Destroy, sizeof(ZrPlayersPresentationDataTable), alignof(ZrPlayersPresentationDataTable)},
    {&ZrMarketPreferenceDataTable::Create, &ZrMarketPreferenceDataTable::Destroy, sizeof(ZrMarketPreferenceDataTable), alignof(ZrMarketPreferenceDataTable)},
    {&ZrEnvironmentUpgradeDataTable::Create, &ZrEnvironmentUpgradeDataTable::Destroy, sizeof(ZrEnvironmentUpgradeDataTable), alignof(ZrEnvironmentUpgradeDataTable)},
    {&ZrEnvironmentExerciseDataTable::Create, &ZrEnvironmentExerciseDataTable::Destroy, sizeof(ZrEnvironmentExerciseDataTable), alignof(ZrEnvironmentExerciseDataTable)},
    {&ZrEnvironmentActivityDataTable::Create, &ZrEnvironmentActivityDataTable::Destroy, sizeof(ZrEnvironmentActivityDataTable), alignof(ZrEnvironmentActivityDataTable)},
    {&ZrBuildingActivityDataTable::Create, &ZrBuildingActivityDataTable::Destroy, sizeof(ZrBuildingActivityDataTable), alignof(ZrBuildingActivityDataTable)},
    {&ZrNewsPapersIssuesDataTable::Create, &ZrNewsPapersIssuesDataTable::Destroy, sizeof(ZrNewsPapersIssuesDataTable), alignof(ZrNewsPapersIssuesDataTable)},
    {&ZrPlayerDailyViolationsDataTable::Create, &ZrPlayerDailyViolationsDataTable::Destroy, sizeof(ZrPlayerDailyViolationsDataTable), alignof(ZrPlayerDailyViolationsDataTable)},
    {&ZrPlayerViolationsDataTable::Create, &ZrPlayerViolationsDataTable::Destroy, sizeof(ZrPlayerViolationsDataTable), alignof(ZrPlayerViolationsDataTable)},
    {&ZrPlayerTrainingsPerceptionDataTable::Create, &ZrPlayerTrainingsPerceptionDataTable::Destroy, sizeof(ZrPlayerTrainingsPerceptionDataTable), alignof(ZrPlayerTrainingsPerceptionDataTable)},
    {&ZrPlayerTrainingsDataTable::Create, &ZrPlayerTrainingsDataTable::Destroy, sizeof(ZrPlayerTrainingsDataTable), alignof(ZrPlayerTrainingsDataTable)},
    {&ZrBehaviorDataTable::Create, &ZrBehaviorDataTable::Destroy, sizeof(ZrBehaviorDataTable), alignof(ZrBehaviorDataTable)},
    {&ZrMatchesStatisticsDataTable::Create, &ZrMatchesStatisticsDataTable::Destroy, sizeof(ZrMatchesStatisticsDataTable), alignof(ZrMatchesStatisticsDataTable)},
    {&ZrUserSquadsDivisionsDataTable::Create, &ZrUserSquadsDivisionsDataTable::Destroy, sizeof(ZrUserSquadsDivisionsDataTable), alignof(ZrUserSquadsDivisionsDataTable)},
    {&ZrUserSquadsGroupsDataTable::Create, &ZrUserSquadsGroupsDataTable::Destroy, sizeof(ZrUserSquadsGroupsDataTable), alignof(ZrUserSquadsGroupsDataTable)},
    {&ZrUserSquadsDataTable::Create, &ZrUserSquadsDataTable::Destroy, sizeof(ZrUserSquadsDataTable), alignof(ZrUserSquadsDataTable)},
    {&ZrRelationsDataTable::Create, &ZrRelationsDataTable::Destroy, sizeof(ZrRelationsDataTable), alignof(ZrRelationsDataTable)},
    {&ZrUserPlayersIssuesDataTable::Create, &ZrUserPlayersIssuesDataTable::Destroy, sizeof(ZrUserPlayersIssuesDataTable), alignof(ZrUserPlayersIssuesDataTable)},
    {&ZrUserPlayersInjuriesDataTable::Create, &ZrUserPlayersInjuriesDataTable::Destroy, sizeof(ZrUserPlayersInjuriesDataTable), alignof(ZrUserPlayersInjuriesDataTable)},
    {&ZrUserPersonsDivisionsDataTable::Create, &ZrUserPersonsDivisionsDataTable::Destroy, sizeof(ZrUserPersonsDivisionsDataTable), alignof(ZrUserPersonsDivisionsDataTable)},
    {&ZrNonplayersDataTable::Create, &ZrNonplayersDataTable::Destroy, sizeof(ZrNonplayersDataTable), alignof(ZrNonplayersDataTable)},
    {&ZrUserPersonsDataTable::Create, &ZrUserPersonsDataTable::Destroy, sizeof(ZrUserPersonsDataTable), alignof(ZrUserPersonsDataTable)},
    {&ZrCalendarMatchesDataTable::Create, &ZrCalendarMatchesDataTable::Destroy, sizeof(ZrCalendarMatchesDataTable), alignof(ZrCalendarMatchesDataTable)},
    {&ZrCalendarsDataTable::Create, &ZrCalendarsDataTable::Destroy, sizeof(ZrCalendarsDataTable), alignof(ZrCalendarsDataTable)},
    {&ZrSquadsGroupsDataTable::Create, &ZrSquadsGroupsDataTable::Destroy, sizeof(ZrSquadsGroupsDataTable), alignof(ZrSquadsGroupsDataTable)},
    {&ZrPlayersHistoryDataTable::Create, &ZrPlayersHistoryDataTable::Destroy, sizeof(ZrPlayersHistoryDataTable), alignof(ZrPlayersHistoryDataTable)},
    {&ZrTransferPlayerDataTable::Create, &ZrTransferPlayerDataTable::Destroy, sizeof(ZrTransferPlayerDataTable), alignof(ZrTransferPlayerDataTable)},
    {&ZrInBuyPlayerDataTable::Create, &ZrInBuyPlayerDataTable::Destroy, sizeof(ZrInBuyPlayerDataTable), alignof(ZrInBuyPlayerDataTable)},
    {&ZrOnSellPlayerDataTable::Create, &ZrOnSellPlayerDataTable::Destroy, sizeof(ZrOnSellPlayerDataTable), alignof(ZrOnSellPlayerDataTable)},
    {&ZrRetiredPlayerDataTable::Create, &ZrRetiredPlayerDataTable::Destroy, sizeof(ZrRetiredPlayerDataTable), alignof(ZrRetiredPlayerDataTable)},
    {&ZrCoachesSurnamesDataTable::Create, &ZrCoachesSurnamesDataTable::Destroy, sizeof(ZrCoachesSurnamesDataTable), alignof(ZrCoachesSurnamesDataTable)},
    {&ZrCoachesNamesDataTable::Create, &ZrCoachesNamesDataTable::Destroy, sizeof(ZrCoachesNamesDataTable), alignof(ZrCoachesNamesDataTable)},
    {&ZrCoachesDataTable::Create, &ZrCoachesDataTable::Destroy, sizeof(ZrCoachesDataTable), alignof(ZrCoachesDataTable)},
    {&ZrRefereesSurnamesDataTable::Create, &ZrRefereesSurnamesDataTable::Destroy, sizeof(ZrRefereesSurnamesDataTable), alignof(ZrRefereesSurnamesDataTable)},
    {&ZrRefereesNamesDataTable::Create, &ZrRefereesNamesDataTable::Destroy, sizeof(ZrRefereesNamesDataTable), alignof(ZrRefereesNamesDataTable)},
    {&ZrRefereesDataTable::Create, &ZrRefereesDataTable::Destroy, sizeof(ZrRefereesDataTable), alignof(ZrRefereesDataTable)},
    {&ZrFakeNamesDataTable::Create, &ZrFakeNamesDataTable::Destroy, sizeof(ZrFakeNamesDataTable), alignof(ZrFakeNamesDataTable)},
    {&ZrPlayersSurnamesDataTable::Create, &ZrPlayersSurnamesDataTable::Destroy, sizeof(ZrPlayersSurnamesDataTable), alignof(ZrPlayersSurnamesDataTable)},
    {&ZrPlayersNamesDataTable::Create, &ZrPlayersNamesDataTable::Destroy, sizeof(ZrPlayersNamesDataTable), alignof(ZrPlayersNamesDataTable)},
    {&ZrUserPlayersDataTable::Create, &ZrUserPlayersDataTable::Destroy, sizeof(ZrUserPlayersDataTable), alignof(ZrUserPlayersDataTable)},
    {&ZrPersonsDataTable::Create, &ZrPersonsDataTable::Destroy, sizeof(ZrPersonsDataTable), alignof(ZrPersonsDataTable)},
    {&ZrSquadsTransfersDataTable::Create, &ZrSquadsTransfersDataTable::Destroy, sizeof(ZrSquadsTransfersDataTable), alignof(ZrSquadsTransfersDataTable)},
    {&ZrDivisionsSquadsDataTable::Create, &ZrDivisionsSquadsDataTable::Destroy, sizeof(ZrDivisionsSquadsDataTable), alignof(ZrDivisionsSquadsDataTable)},
    {&ZrSquadsDataTable::Create, &ZrSquadsDataTable::Destroy, sizeof(ZrSquadsDataTable), alignof(ZrSquadsDataTable)},
    {&ZrPlayersDataTable::Create, &ZrPlayersDataTable::Destroy, sizeof(ZrPlayersDataTable), alignof(ZrPlayersDataTable)},
    {&ZrStadiumsDataTable::Create, &ZrStadiumsDataTable::Destroy, sizeof(ZrStadiumsDataTable), alignof(ZrStadiumsDataTable)},
    {&ZrCompetitionsRulesDataTable::Create, &ZrCompetitionsRulesDataTable::Destroy, sizeof(ZrCompetitionsRulesDataTable), alignof(ZrCompetitionsRulesDataTable)},
    {&ZrGroupsDataTable::Create, &ZrGroupsDataTable::Destroy, sizeof(ZrGroupsDataTable), alignof(ZrGroupsDataTable)},
    {&ZrRoundsDataTable::Create, &ZrRoundsDataTable::Destroy, sizeof(ZrRoundsDataTable), alignof(ZrRoundsDataTable)},
    {&ZrDivisionsCupsDataTable::Create, &ZrDivisionsCupsDataTable::Destroy, sizeof(ZrDivisionsCupsDataTable), alignof(ZrDivisionsCupsDataTable)},
    {&ZrCupsDataTable::Create, &ZrCupsDataTable::Destroy, sizeof(ZrCupsDataTable), alignof(ZrCupsDataTable)},
    {&ZrDivisionsDataTable::Create, &ZrDivisionsDataTable::Destroy, sizeof(ZrDivisionsDataTable), alignof(ZrDivisionsDataTable)},
    {&ZrStatusDataTable::Create, &ZrStatusDataTable::Destroy, sizeof(ZrStatusDataTable), alignof(ZrStatusDataTable)},
    {&ZrTownsDataTable::Create, &ZrTownsDataTable::Destroy, sizeof(ZrTownsDataTable), alignof(ZrTownsDataTable)},
    {&ZrNationsDataTable::Create, &ZrNationsDataTable::Destroy, sizeof(ZrNationsDataTable), alignof(ZrNationsDataTable)},
};
