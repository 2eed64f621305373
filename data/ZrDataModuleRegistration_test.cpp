// Data module registration tests: every class and enumeration of the club data model that exists is registered
// under its fixed class index (type id 0x01000000 + index x 0x100), and no type of the module sits under an index
// that belongs to another name.
#include "rtti/ZrRttiGenericType.h"
#include "rtti/ZrRttiManager.h"
#include "tests/ZrTestDataImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace
{
struct RegistrationRow
{
    u32 m_uIndex;
    const char* m_pName;
};

// The module's class indexes; later issues' classes keep theirs reserved.
const RegistrationRow s_akRegistration[] = {
    {1, "ZrTransferPlayerDataTable"},
    {2, "ZrRelationsDataTable"},
    {3, "ZrSquadGroupData"},
    {4, "ZrMatchStatisticData"},
    {5, "ZrNonplayerData"},
    {7, "ZrStatusData"},
    {8, "ZrNonplayersDataTable"},
    {9, "ZrUserPersonsDivisionsDataTable"},
    {10, "ZrSquadsGroupsDataTable"},
    {11, "ZrSquadsDataTable"},
    {12, "ZrUserPersonsDataTable"},
    {13, "ZrUserSquadsGroupsDataTable"},
    {14, "ZrPlayersDataTable"},
    {15, "ZrPlayerData"},
    {17, "ZrTownsDataTable"},
    {18, "ZrPersonsDataTable"},
    {19, "ZrRetiredPlayerDataTable"},
    {20, "ZrDataDatabase"},
    {21, "ZrBehaviorData"},
    {22, "ZrUserSquadsDataTable"},
    {23, "ZrRelationData"},
    {24, "ZrCalendarData"},
    {26, "ZrUserPersonData"},
    {27, "ZrNationsDataTable"},
    {28, "ZrCalendarMatchesDataTable"},
    {29, "ZrUserSquadData"},
    {30, "ZrDivisionData"},
    {31, "ZrCalendarMatchData"},
    {32, "ZrPersonData"},
    {33, "ZrUserPersonDivisionData"},
    {34, "ZrDivisionsDataTable"},
    {35, "ZrTransferPlayerData"},
    {36, "ZrCalendarsDataTable"},
    {37, "ZrOnSellPlayerDataTable"},
    {38, "ZrUserPlayersDataTable"},
    {39, "ZrUserSquadGroupData"},
    {40, "ZrStatusDataTable"},
    {41, "ZrSquadData"},
    {42, "ZrMatchesStatisticsDataTable"},
    {43, "ZrBehaviorDataTable"},
    {44, "ZrUserPlayerData"},
    {46, "ZrPlayerData::VisAttitude"},
    {47, "ZrSquadDataVolatile"},
    {48, "ZrPlayerDataVolatile"},
    {50, "ZrAssistantTrainer"},
    {51, "ZrNeuralNet"},
    {52, "ZrPatternSet"},
    {53, "ZrNeuralNetForward"},
    {54, "ZrNeuralActivation"},
    {55, "ZrNeuralAlgoBackprop"},
    {56, "ZrNeuralLinkError"},
    {57, "ZrNeuralLink"},
    {58, "ZrNeuralModule"},
    {59, "ZrNeuralNetError"},
    {60, "ZrNeuralActivationLogisticDer"},
    {61, "ZrNeuralActivationLogistic"},
    {62, "ZrNeuralModuleStandard"},
    {63, "ZrNeuralNetRecurrent"},
    {64, "ZrNeuralLinkStandard"},
    {65, "ZrNeuralModuleError"},
    {66, "ZrMatchSimulator"},
    {67, "ZrScheduleList"},
    {68, "ZrDivision::ROUND_NUMBER"},
    {69, "ZrDivision"},
    {70, "ZrDivisionManager"},
    {71, "ZrScheduleObject"},
    {72, "ZrSimulationTimer"},
    {73, "ZrChartFunctor::OrderingCriteria"},
    {74, "ZrChartFunctor"},
    {75, "ZrChartListFunctor"},
    {76, "ZrPlayerTransfer"},
    {77, "ZrTrainingExercisesDataTable"},
    {78, "ZrTrainingsDataTable"},
    {79, "ZrPlayerTrainingsDataTable"},
    {80, "ZrMatchTypes::PlayerTacticAdjust"},
    {81, "ZrMatchTypes::PositionSides"},
    {82, "ZrMatchTypes"},
    {83, "ZrMatchTypes::PlayerPosition"},
    {84, "ZrMatchTypes::PlayerLine"},
    {85, "ZrNonplayerData::Type"},
    {86, "ZrNewsPapersIssuesDataTable"},
    {87, "ZrSimulationConfig::Criterion"},
    {88, "ZrPlayerDataHelper"},
    {89, "ZrGroupsDataTable"},
    {90, "ZrRoundsDataTable"},
    {91, "ZrSquadsTransfersDataTable"},
    {93, "ZrDivisionManager::EFrom"},
    {96, "ZrUserSquadsDivisionsDataTable"},
    {99, "ZrFormationsPlayerSettingsDataTable"},
    {100, "ZrFormationsSettingsDataTable"},
    {101, "ZrGroupData"},
    {102, "ZrCompetitionRuleData"},
    {103, "ZrCompetitionsRulesDataTable"},
    {104, "ZrRoundData"},
    {105, "ZrFormationPlayerRolesDataTable"},
    {106, "ZrFormationData"},
    {107, "ZrBuildingActivityDataTable"},
    {108, "ZrNationData"},
    {109, "ZrUserPlayersInjuriesDataTable"},
    {112, "ZrBehaviorData::BadBehaviorActivity"},
    {113, "ZrBehaviorData::BadBehaviorType"},
    {114, "ZrEnvironmentUpgradeDataTable"},
    {115, "ZrMarketPreferenceDataTable"},
    {116, "ZrDivisionsSquadsDataTable"},
    {117, "ZrDivisionsSquadsData"},
    {118, "ZrStadiumsDataTable"},
    {120, "ZrUserPersonData::VisMood"},
    {121, "ZrUserPlayersIssuesDataTable"},
    {122, "ZrDivisionManager::ZrDivisions"},
    {123, "ZrPlayerViolationsDataTable"},
    {124, "ZrPlayerDailyViolationsDataTable"},
    {125, "ZrPlayerTrainingsPerceptionDataTable"},
    {126, "ZrInBuyPlayerDataTable"},
    {127, "ZrPlayersDataTypes::PreferredFoot"},
    {128, "ZrPlayersDataTypes"},
    {129, "ZrCupsDataTable"},
    {130, "ZrDivisionsCupsDataTable"},
    {131, "ZrUserPlayer"},
    {132, "ZrUserPlayerEnum::State"},
    {133, "ZrPlayerHistoryData"},
    {134, "ZrPlayersHistoryDataTable"},
    {135, "ZrEnvironmentExerciseDataTable"},
    {136, "ZrEnvironmentActivityDataTable"},
    {137, "ZrWeatherTypes"},
    {140, "ZrWeatherTypes::Weather"},
    {141, "ZrWeatherTypes::Season"},
    {142, "ZrRefereesDataTable"},
    {143, "ZrRefereesNamesDataTable"},
    {144, "ZrRefereesSurnamesDataTable"},
    {145, "ZrCoachesSurnamesDataTable"},
    {146, "ZrPlayersSurnamesDataTable"},
    {147, "ZrPlayersNamesDataTable"},
    {148, "ZrCoachesNamesDataTable"},
    {149, "ZrCoachesDataTable"},
    {150, "ZrFakeNamesDataTable"},
    {151, "ZrPlayersPresentationDataTable"},
    {152, "ZrPlayerPresentationData"},
};
} // namespace

TEST(DataModuleRegistrationTest, EveryExistingTypeHasItsFixedIndex)
{
    ZrTestStartDataModel();
    for (const RegistrationRow& row : s_akRegistration) {
        const ZrRttiGenericType* type = ZrRttiManager::GetRttiByName(row.m_pName);
        if (!type)
            continue; // built by a later issue
        EXPECT_EQ(type->GetTypeId(), 0x01000000u + row.m_uIndex * 0x100u) << row.m_pName;
    }
    // Seen from the other side: a type of module 1 sits only under an index the table gives its own name.
    std::map<u32, std::string> byIndex;
    for (const RegistrationRow& row : s_akRegistration)
        byIndex[row.m_uIndex] = row.m_pName;
    for (u32 i = 0; i < ZrRttiManager::GetDescriptorCount(); ++i) {
        const ZrRttiGenericType* type = ZrRttiManager::GetDescriptorAt(i);
        if (!type || ZrRttiTypeIdModule(type->GetTypeId()) != 1 || ZrRttiTypeIdPointerLevel(type->GetTypeId()) != 0)
            continue;
        const u32 index = ZrRttiTypeIdClassIndex(type->GetTypeId());
        auto found = byIndex.find(index);
        if (found == byIndex.end())
            continue; // an index the table leaves to the module's helpers
        EXPECT_STREQ(type->GetName(), found->second.c_str()) << index;
    }
}
