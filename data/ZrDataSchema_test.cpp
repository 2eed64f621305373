// ZrDataSchema tests: the registry against the table list, slot order, column names and kinds, and the tables it creates.
#include "data/ZrDataSchema.h"

#include "core/ZrLogger.h"
#include "db/ZrDb.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbValue.h"
#include "io/ZrMemStream.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

namespace
{
constexpr u32 F = ZrDataSchema::DATABASE_FORMATION;
constexpr u32 T = ZrDataSchema::DATABASE_TRAINING;
constexpr u32 M = ZrDataSchema::DATABASE_MAIN;

// Slot order (= bind order), database and column count of every table.
struct ExpectedTable
{
    const char* m_pName;
    u32 m_eDatabase;
    u32 m_uColumns;
};
constexpr ExpectedTable kExpected[] = {
    {"FormationPlayerRoles", F, 2}, {"FormationsSettings", F, 42}, {"FormationsPlayerSettings", F, 18},
    {"TrainingExercises", T, 7},    {"Trainings", T, 2},           {"PlayersPresentation", M, 9},
    {"MarketPreference", M, 6},     {"EnvironmentUpgrade", M, 2},  {"EnvironmentExercise", M, 3},
    {"EnvironmentActivity", M, 1},  {"BuildingActivity", M, 3},    {"NewsPapersIssues", M, 5},
    {"PlayerDailyViolations", M, 5}, {"PlayerViolations", M, 7},   {"PlayerTrainingsPerception", M, 5},
    {"PlayerTrainings", M, 9},      {"Behavior", M, 5},            {"MatchesStatistics", M, 5},
    {"UserSquadsDivisions", M, 5},  {"UserSquadsGroups", M, 4},    {"UserSquads", M, 22},
    {"Relations", M, 3},            {"UserPlayersIssues", M, 5},   {"UserPlayersInjuries", M, 7},
    {"UserPersonsDivisions", M, 11}, {"Nonplayers", M, 2},         {"UserPersons", M, 9},
    {"CalendarMatches", M, 14},     {"Calendars", M, 2},           {"SquadsGroups", M, 11},
    {"PlayersHistory", M, 14},      {"TransferPlayer", M, 5},      {"InBuyPlayer", M, 3},
    {"OnSellPlayer", M, 2},         {"RetiredPlayer", M, 2},       {"CoachesSurnames", M, 3},
    {"CoachesNames", M, 3},         {"Coaches", M, 2},             {"RefereesSurnames", M, 3},
    {"RefereesNames", M, 3},        {"Referees", M, 4},            {"FakeNames", M, 2},
    {"PlayersSurnames", M, 3},      {"PlayersNames", M, 3},        {"UserPlayers", M, 72},
    {"Persons", M, 6},              {"SquadsTransfers", M, 3},     {"DivisionsSquads", M, 3},
    {"Squads", M, 17},              {"Players", M, 46},            {"Stadiums", M, 3},
    {"CompetitionsRules", M, 11},   {"Groups", M, 4},              {"Rounds", M, 8},
    {"DivisionsCups", M, 4},        {"Cups", M, 9},                {"Divisions", M, 13},
    {"Status", M, 1},               {"Towns", M, 6},               {"Nations", M, 7},
};
static_assert(sizeof(kExpected) / sizeof(kExpected[0]) == ZrDataSchema::TABLE_COUNT, "one row per table");

std::string ColumnList(const ZrDataSchemaTable& t)
{
    std::string out;
    for (u32 c = 0; c < t.m_uColumnCount; ++c)
        out += std::string(c ? " " : "") + t.m_pColumns[c].m_pName + ":" + std::to_string(t.m_pColumns[c].m_uType);
    return out;
}

bool StartsWith(const char* s, const char* prefix)
{
    return std::strncmp(s, prefix, std::strlen(prefix)) == 0 && std::strlen(s) > std::strlen(prefix) &&
           std::isupper(static_cast<unsigned char>(s[std::strlen(prefix)]));
}
} // namespace

TEST(DataSchema, TablesInSlotOrderWithTheirDatabaseAndColumnCount)
{
    u32 perDatabase[ZrDataSchema::DATABASE_COUNT] = {};
    for (u32 s = 0; s < ZrDataSchema::TABLE_COUNT; ++s) {
        const ZrDataSchemaTable* t = ZrDataSchema::GetTable(s);
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(kExpected[s].m_pName);
        EXPECT_STREQ(t->m_pName, kExpected[s].m_pName);
        EXPECT_EQ(t->m_eDatabase, kExpected[s].m_eDatabase);
        EXPECT_EQ(t->m_uColumnCount, kExpected[s].m_uColumns);
        EXPECT_EQ(ZrDataSchema::FindSlot(kExpected[s].m_pName), static_cast<i32>(s));
        EXPECT_GE(s, ZrDataSchema::GetFirstSlot(static_cast<ZrDataSchema::EDatabase>(t->m_eDatabase)));
        ++perDatabase[t->m_eDatabase];
    }
    EXPECT_EQ(ZrDataSchema::GetTable(ZrDataSchema::TABLE_COUNT), nullptr);
    EXPECT_EQ(ZrDataSchema::FindSlot("Unlisted"), -1);
    EXPECT_EQ(ZrDataSchema::FindSlot(nullptr), -1);
    const u32 counts[] = {3, 2, 55};
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        EXPECT_EQ(perDatabase[d], counts[d]);
        EXPECT_EQ(ZrDataSchema::GetSlotCount(static_cast<ZrDataSchema::EDatabase>(d)), counts[d]);
    }
    EXPECT_STREQ(ZrDataSchema::GetFileName(ZrDataSchema::DATABASE_MAIN), "./DB/Main.zrdb");
    EXPECT_STREQ(ZrDataSchema::GetFileName(ZrDataSchema::DATABASE_TRAINING), "./DB/Training.zrdb");
    EXPECT_STREQ(ZrDataSchema::GetFileName(ZrDataSchema::DATABASE_FORMATION), "./DB/FormationsSettings.zrdb");
}

// Every table's columns, names and codes in position order, as the table descriptions give them.
TEST(DataSchema, ColumnNamesAndCodesOfEveryTable)
{
    const struct
    {
        const char* m_pTable;
        const char* m_pColumns;
    } cases[] = {
        {"FormationPlayerRoles",
         "uPlayerId:4 uFormationRoleId:4"},
        {"FormationsSettings",
         "uFormationId:4 strName:225 eType:65 uTotPlayersOnField:1 uTotDefensivePlayers:1 "
         "uTotMidfieldersPlayers:1 uTotAttackingPlayers:1 pPlayer1:100 pPlayer2:100 pPlayer3:100 "
         "pPlayer4:100 pPlayer5:100 pPlayer6:100 pPlayer7:100 pPlayer8:100 pPlayer9:100 "
         "pPlayer10:100 pPlayer11:100 pPlayer12:100 pPlayer13:100 pPlayer14:100 pPlayer15:100 "
         "pPlayer16:100 pPlayer17:100 pPlayer18:100 uCentralFreeKicksTaker:1 "
         "uLeftFreeKicksTaker:1 uRightFreeKicksTaker:1 uLeftDefenseThrowInTaker:1 "
         "uRightDefenseThrowInTaker:1 uLeftAttackThrowInTaker:1 uRightAttackThrowInTaker:1 "
         "uLeftCornerKicksTaker:1 uRightCornerKicksTaker:1 uPenaltyKicksTaker:1 uCaptain:1 "
         "eAttackingZone:65 ePassingType:65 ePressingType:65 eMentalityType:65 eTacklingType:65 "
         "eCounterAttackType:65"},
        {"FormationsPlayerSettings",
         "uFormationRoleId:4 fPositionX:36 fPositionY:36 uRole:1 eAttackingZoneType:65 "
         "fAttackingZonePositionX:36 fAttackingZonePositionY:36 ePassingType:65 "
         "fPassingTypePositionX:36 fPassingTypePositionY:36 uPassingTypeTarget:1 "
         "ePressingType:65 fPressingTypePositionX:36 fPressingTypePositionY:36 "
         "uPressingTypeTarget:1 eMentalityType:65 eTacklingType:65 uMarkingTarget:1"},
        {"TrainingExercises",
         "pTraining:100 eExerciseType:65 eExerciseLevel:65 eLocationCategory:65 uLocationSlot:1 "
         "uExerciseId:4 uAssignedCoachHash:4"},
        {"Trainings",
         "strName:225 eType:65"},
        {"PlayersPresentation",
         "pPlayer:100 uFileIndex:4 uLoadingPriority:4 uLoadingShownCounter:4 uBackgroundIndex:1 "
         "uPropsIndex:1 uCharacterIndex:1 uMottoIndex1:1 uMottoIndex2:1"},
        {"MarketPreference",
         "iPriority:17 iImportance:17 pRole:18 iSkill1:17 iSkill2:17 iSkill3:17"},
        {"EnvironmentUpgrade",
         "uType:65 uVersionNumber:1"},
        {"EnvironmentExercise",
         "uExerciseType:1 uLocationCategory:1 bShown:1"},
        {"EnvironmentActivity",
         "uActivityHash:4"},
        {"BuildingActivity",
         "uBuildingHash:4 uActivityHash:4 kDate:114"},
        {"NewsPapersIssues",
         "kDate:114 uType:65 pCalendarMatch:100 strTitle:225 strSubTitle:225"},
        {"PlayerDailyViolations",
         "pPlayer:100 uDay:1 uViolatedRule:1 uPunishment:1 uDayIndex:4"},
        {"PlayerViolations",
         "pPlayer:100 uRespectOfTheTeam:4 uViolentBehaviour:4 uLateness:4 uNocare:4 "
         "uTotViolations:4 uTotPunished:4"},
        {"PlayerTrainingsPerception",
         "pPlayer:100 fIntensity:36 fVariability:36 fCondition:36 uCount:4"},
        {"PlayerTrainings",
         "pPlayer:100 bActive:1 bOld:1 uExerciseId:4 uIntensity:1 uRole:4 uCount:4 uStartTime:4 "
         "uTotTime:4"},
        {"Behavior",
         "uBadBehaTypeViolence:1 uBadBehaTypeLateness:1 uBadBehaTypeMiss:1 uBadBehaTypeNoCare:1 "
         "uBadBehaTypeNoRespect:1"},
        {"MatchesStatistics",
         "pCalendarMatch:100 uTime:1 pPlayer:100 pSquad:100 eAction:2"},
        {"UserSquadsDivisions",
         "pUserSquad:100 pDivision:100 eEndOfSeasonResult:2 uRound:1 "
         "fMatchObjectiveImportance:36"},
        {"UserSquadsGroups",
         "pSquadGroup:100 fTrainerGoal:36 fTrainerImportance:36 fMatchObjectiveImportance:36"},
        {"UserSquads",
         "pSquad:100 fDeltaLeading:36 fTrainerAchievementsSeason:36 "
         "fTrainerAchievementsCareer:36 pFormationElement1:100 pFormationElement2:100 "
         "pFormationElement3:100 pFormationElement4:100 pFormationElement5:100 "
         "pFormationElement6:100 pFormationElement7:100 pFormationElement8:100 "
         "pFormationElement9:100 pFormationElement10:100 pFormationElement11:100 "
         "pFormationElement12:100 pFormationElement13:100 pFormationElement14:100 "
         "pFormationElement15:100 pFormationElement16:100 pFormationElement17:100 "
         "pFormationElement18:100"},
        {"Relations",
         "pPlayerFrom:100 fFriendship:36 pPlayerTo:100"},
        {"UserPlayersIssues",
         "pPlayer:100 eIssueState:1 eIssueMark:1 eLastMarkAction:1 iUnadressedDays:1"},
        {"UserPlayersInjuries",
         "pPlayer:100 uInjuryId:4 kInjuryStartingDate:114 uDaysToInjuryEnd:4 uInactivityDays:4 "
         "uTotInjuryDays:4 uTotInactivityDays:4"},
        {"UserPersonsDivisions",
         "pUserPersons:100 pDivision:100 fTeamAvailableValue:36 fTeamTrainerValue:36 "
         "fTeamRelativeValue:36 fTeamAbsoluteBehavior:36 fTeamRelativeBehavior:36 "
         "fResultMatch:36 fResultLeague:36 fResultNationalCup:36 fResultEuropeanCup:36"},
        {"Nonplayers",
         "pUserPerson:100 eType:17"},
        {"UserPersons",
         "pPerson:100 fTeamAbsoluteValue:36 fSatisfactionFactorOverallResults:36 "
         "fSatisfactionFactorPlayersHandling:36 fSatisfactionFactorSupporterHandling:36 "
         "fSatisfactionFactorPressHandling:36 fSatisfactionFactorPresidentHandling:36 "
         "fSatisfactionFactorTactics:36 fSatisfactionFactorAchievements:36"},
        {"CalendarMatches",
         "pCalendar:100 kDate:117 uDay:1 pSquadHome:100 pSquadAway:100 uHomeScore:1 uAwayScore:1 "
         "uHomePenalty:1 uAwayPenalty:1 bCouldGoToExtraTime:1 uLeg:1 pOtherLeg:100 pGroup:100 "
         "uMatchType:1"},
        {"Calendars",
         "uYear:113 pDivision:100"},
        {"SquadsGroups",
         "uYear:113 pSquad:100 pGroup:100 uPoint:1 uWin:1 uLose:1 uDraw:1 uGoalsTaken:1 "
         "uGoalsScored:1 fLastPerformance:36 fAveragePerformance:36"},
        {"PlayersHistory",
         "pPlayer:100 pDivision:100 pSquad:100 uYear:113 eBought:65 uTotCaps:1 uTotAssists:1 "
         "uTotGoals:1 uTotYellowCards:1 uTotRedCards:1 uTotInjuries:1 uTotMinInMatch:2 "
         "uDaysToSkip:1 fRating:36"},
        {"TransferPlayer",
         "pPlayer:100 pFrom:100 pTo:100 uYear:113 eType:17"},
        {"InBuyPlayer",
         "pPlayer:100 pSquad:100 eType:17"},
        {"OnSellPlayer",
         "pPlayer:100 eType:17"},
        {"RetiredPlayer",
         "pPlayer:100 kRetirementDate:114"},
        {"CoachesSurnames",
         "strName:225 pNation:100 uCount:2"},
        {"CoachesNames",
         "strName:225 pNation:100 uCount:2"},
        {"Coaches",
         "strFirstName:225 strSurname:225"},
        {"RefereesSurnames",
         "strName:225 pNation:100 uCount:2"},
        {"RefereesNames",
         "strName:225 pNation:100 uCount:2"},
        {"Referees",
         "strFirstName:225 strSurname:225 pNationality:100 pDivision:100"},
        {"FakeNames",
         "strName:225 strSurname:225"},
        {"PlayersSurnames",
         "strName:225 pNation:100 uCount:2"},
        {"PlayersNames",
         "strName:225 pNation:100 uCount:2"},
        {"UserPlayers",
         "pPlayer:100 fAbsoluteValue:36 fRelativeValue:36 fTrainerRulesSeverity:36 "
         "fTrainerRulesCoherence:36 iTrainerPromisedSeverity:17 iTrainerPromisedCoherence:17 "
         "fTrainerKeepPromises:36 fTrainerChangePromises:36 fTrainerTalk:36 "
         "fTrainerEnforceRules:36 fTrainerTrainIntensity:36 fTrainerTrainVariability:36 "
         "fTrainerTrainCondition:36 iTrainerPromisedTrainIntensity:17 "
         "iTrainerPromisedTrainVariability:17 iTrainerPromisedTrainCondition:17 "
         "fBehaviorShortMatch:36 fBehaviorShortOther:36 fBehaviorLongMatch:36 "
         "fBehaviorLongOther:36 fFactTeamShortMatch:36 fFactShortMatch:36 fFactLongMatch:36 "
         "fLoveTribuneSupporters:36 fLoveFamilySupporters:36 fLoveHardcoreSupporters:36 "
         "fTrainerFeedbackShortMatch:36 fTrainerFeedbackShortOther:36 "
         "fTrainerFeedbackLongMatch:36 fTrainerFeedbackLongOther:36 fTrainerPromiseShortMatch:36 "
         "fTrainerPromiseShortOther:36 fTrainerPromiseLongMatch:36 fTrainerPromiseLongOther:36 "
         "fNeedsShort:36 fNeedsLong:36 fPunishmentShort:36 fPunishmentLong:36 fTacticsShort:36 "
         "fTacticsLong:36 fLeading:36 eBadBehaviorActivity:17 eBadBehaviorType:17 "
         "fBadBehaviorEntity:36 eGlobalMark:17 fOverallOtherBehavior:36 fEnergy:36 "
         "fSpeedOffset:36 fStaminaOffset:36 fAerialAbilityOffset:36 fStrengthOffset:36 "
         "fIntegrityOffset:36 fHandlingOffset:36 fFinishingOffset:36 fFreeKicksOffset:36 "
         "fPassingOffset:36 fMarkingOffset:36 fDribblingOffset:36 fPositioningOffset:36 "
         "fCreativityOffset:36 fLeadershipOffset:36 fDeterminationOffset:36 fTeamWorkOffset:36 "
         "fViceFood:36 fViceAlcohol:36 fViceSex:36 fViceParty:36 fViceGambling:36 fViceEgo:36 "
         "iHasTrainLastDay:17 bJustBoughtNotViewed:1"},
        {"Persons",
         "pSquad:100 iOpenness:17 iConscientiousness:17 iExtroversion:17 iAgreeableness:17 "
         "iNeuroticism:17"},
        {"SquadsTransfers",
         "pSquad:100 pGroupFrom:100 pGroupTo:100"},
        {"DivisionsSquads",
         "pSquad:100 pDivision:100 bActive:1"},
        {"Squads",
         "strName:225 strShortName:225 uCurrentGroup:1 uCurrentFormationId:4 pTown:100 "
         "strCoachName:225 pNation:100 pStadium:100 uKit1:196 uKit1G:196 uKit2:196 uKit2G:196 "
         "uLogo:196 uSponsor:2 kCaptain:100 bDataValidated:1 fOverallValue:36"},
        {"Players",
         "uPlayerId:4 pPerson:100 pUserPlayer:100 strFirstName:225 strSurname:225 "
         "strNickName:225 pNationality:100 pSquad:100 uSquadJoinYear:113 pOnLoanFromSquad:100 "
         "kBirthDate:114 pBirthPlace:100 uHeight:1 uWeight:1 ePreferredFoot:65 eFirstRole:65 "
         "eSecondRole:65 eThirdRole:65 eFourthRole:65 iSpeed:17 iStamina:17 iAerialAbility:17 "
         "iStrength:17 iIntegrity:17 iHandling:17 iFinishing:17 iFreeKicks:17 iPassing:17 "
         "iMarking:17 iDribbling:17 iPositioning:17 iCreativity:17 iLeadership:17 "
         "iDetermination:17 iTeamWork:17 uShirtNumber:1 uInjuryDuration:1 uLastPerformance:1 "
         "uOverallPerformance:1 uHeadData:8 pPlayerData:132 uCaptainCount:2 uFirstTrait:1 "
         "uSecondTrait:1 uThirdTrait:1 uDiscoveredTraits:1"},
        {"Stadiums",
         "strName:225 pTown:100 uCapacity:4"},
        {"CompetitionsRules",
         "pPriority:1 pRoundFrom:100 pRoundTo:100 pGroupFrom:100 uHowManyToPromote:1 "
         "pGroupPromotion:100 uHowManyToRelegate:1 pGroupRelegate:100 uDaysBetweenMatches:1 "
         "uDaysBetweenLegs:1 strRuleType:209"},
        {"Groups",
         "strName:225 uTotSquads:1 pRound:100 fObjectiveImportance:36"},
        {"Rounds",
         "strName:225 strInterfaceName:225 uTotFixtures:1 uTotMatch:2 pDivision:100 uStartWeek:1 "
         "bActiveRound:1 fObjectiveImportance:36"},
        {"DivisionsCups",
         "pCup:100 pDivision:100 fObjectiveImportance:36 uTeamsPerDivision:1"},
        {"Cups",
         "strName:225 strLabel:164 uTotSquads:1 uSeeds:1 uRandomPot:1 uTotBench:1 "
         "uTotSubstitution:1 fObjectiveImportance:36 uActive:1"},
        {"Divisions",
         "strName:225 strInterfaceName:225 strCalendarName:225 strLabel:164 strScriptName:225 "
         "uDivisionType:1 pNation:100 uTotSquads:1 uTotBench:1 uTotSubstitution:1 "
         "fObjectiveImportance:36 uGameDivision:1 DLCData:1"},
        {"Status",
         "kDate:117"},
        {"Towns",
         "strName:225 pNation:100 eClimate:65 eLocation:65 fMapX:36 fMapY:36"},
        {"Nations",
         "strName:225 strLabel:180 strInterfaceName:225 eClimate:65 eBuildingsStyle:65 eRace:65 "
         "uGuiMultiIconIndex:1"},
    };
    static_assert(sizeof(cases) / sizeof(cases[0]) == ZrDataSchema::TABLE_COUNT, "one row per table");
    for (const auto& c : cases) {
        i32 slot = ZrDataSchema::FindSlot(c.m_pTable);
        ASSERT_GE(slot, 0) << c.m_pTable;
        EXPECT_EQ(ColumnList(*ZrDataSchema::GetTable(static_cast<u32>(slot))), c.m_pColumns) << c.m_pTable;
    }
}

// Every column's code agrees with its name's kind prefix, sizes and targets are set where the kind needs
// them, every index names a column of its table, and no float is indexed.
TEST(DataSchema, ColumnKindsSizesTargetsAndIndexes)
{
    // Names whose prefix does not tell their kind, as the tables hold them.
    const char* const prefixExceptions[] = {"pPriority", "pRole", "uType", "iUnadressedDays", "DLCData"};
    for (u32 s = 0; s < ZrDataSchema::TABLE_COUNT; ++s) {
        const ZrDataSchemaTable& t = *ZrDataSchema::GetTable(s);
        for (u32 c = 0; c < t.m_uColumnCount; ++c) {
            const ZrDataSchemaColumn& col = t.m_pColumns[c];
            SCOPED_TRACE(std::string(t.m_pName) + "." + col.m_pName);
            EXPECT_TRUE(ZrDb::IsValidType(col.m_uType));
            for (u32 o = c + 1; o < t.m_uColumnCount; ++o)
                EXPECT_STRNE(col.m_pName, t.m_pColumns[o].m_pName);
            bool exception = false;
            for (const char* e : prefixExceptions)
                exception |= std::strcmp(e, col.m_pName) == 0;
            u16 type = col.m_uType;
            if (exception)
                ;
            else if (StartsWith(col.m_pName, "str"))
                EXPECT_TRUE(ZrDb::IsStringType(type));
            else if (StartsWith(col.m_pName, "f"))
                EXPECT_EQ(type, ZrDb::COLUMN_TYPE_FLOAT);
            else if (StartsWith(col.m_pName, "b"))
                EXPECT_EQ(type, ZrDb::COLUMN_TYPE_UINT8);
            else if (StartsWith(col.m_pName, "p"))
                EXPECT_TRUE(type == ZrDb::COLUMN_TYPE_REFERENCE || type == ZrDb::COLUMN_TYPE_POINTER);
            else if (StartsWith(col.m_pName, "k"))
                EXPECT_TRUE(type == ZrDb::COLUMN_TYPE_REFERENCE || ZrDb::IsBaseYearType(type));
            else if (StartsWith(col.m_pName, "e"))
                EXPECT_TRUE(type == ZrDb::COLUMN_TYPE_ENUM8 || type == ZrDb::COLUMN_TYPE_INT8 ||
                            type == ZrDb::COLUMN_TYPE_UINT8 || type == ZrDb::COLUMN_TYPE_UINT16);
            else if (StartsWith(col.m_pName, "i"))
                EXPECT_EQ(type, ZrDb::COLUMN_TYPE_INT8);
            else if (StartsWith(col.m_pName, "u"))
                EXPECT_TRUE(ZrDb::IsUnsignedIntegerType(type) || type == ZrDb::COLUMN_TYPE_YEAR ||
                            type == ZrDb::COLUMN_TYPE_FIXED_BINARY);
            else
                ADD_FAILURE() << "no kind prefix";

            if (ZrDb::IsBaseYearType(type))
                EXPECT_EQ(col.m_uSize, ZrDataSchema::BASE_YEAR);
            else if (ZrDb::IsFixedLengthType(type))
                EXPECT_GT(col.m_uSize, 0u);
            else
                EXPECT_EQ(col.m_uSize, 0u);
            if (type == ZrDb::COLUMN_TYPE_REFERENCE) {
                i32 target = ZrDataSchema::FindSlot(col.m_pTarget);
                ASSERT_GE(target, 0);
                EXPECT_EQ(ZrDataSchema::GetTable(static_cast<u32>(target))->m_eDatabase, t.m_eDatabase);
            } else {
                EXPECT_EQ(col.m_pTarget, nullptr);
            }
        }
        for (u32 i = 0; i < t.m_uIndexCount; ++i) {
            const ZrDataSchemaColumn* col = nullptr;
            for (u32 c = 0; c < t.m_uColumnCount; ++c)
                col = std::strcmp(t.m_pColumns[c].m_pName, t.m_pIndexes[i].m_pColumn) == 0 ? &t.m_pColumns[c] : col;
            ASSERT_NE(col, nullptr) << t.m_pName << " index on " << t.m_pIndexes[i].m_pColumn;
            EXPECT_FALSE(ZrDb::IsFloatType(col->m_uType)) << t.m_pName;
            EXPECT_LE(t.m_pIndexes[i].m_eKind, u32(ZrDbIndex::INDEX_KIND_ORDERED_UNIQUE));
        }
    }
}

TEST(DataSchema, SettledSizesTargetsAndIndexKinds)
{
    const struct
    {
        const char* m_pTable;
        const char* m_pColumn;
        u32 m_uSize;
        const char* m_pTarget;
    } columns[] = {
        {"Squads", "uKit1", 100, nullptr},        {"Squads", "uKit2G", 100, nullptr},
        {"Squads", "uLogo", 48, nullptr},         {"Nations", "strLabel", 32, nullptr},
        {"Divisions", "strLabel", 32, nullptr},   {"Cups", "strLabel", 32, nullptr},
        {"Players", "pBirthPlace", 0, "Towns"},   {"UserSquads", "pFormationElement1", 0, "UserPlayers"},
        {"Relations", "pPlayerFrom", 0, "UserPlayers"}, {"Relations", "pPlayerTo", 0, "UserPlayers"},
        {"UserPlayersIssues", "pPlayer", 0, "UserPlayers"}, {"UserPlayersInjuries", "pPlayer", 0, "UserPlayers"},
        {"Squads", "kCaptain", 0, "Players"},     {"CalendarMatches", "pOtherLeg", 0, "CalendarMatches"},
        {"FormationsSettings", "pPlayer9", 0, "FormationsPlayerSettings"},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(std::string(c.m_pTable) + "." + c.m_pColumn);
        const ZrDataSchemaTable& t = *ZrDataSchema::GetTable(static_cast<u32>(ZrDataSchema::FindSlot(c.m_pTable)));
        const ZrDataSchemaColumn* col = nullptr;
        for (u32 i = 0; i < t.m_uColumnCount; ++i)
            col = std::strcmp(t.m_pColumns[i].m_pName, c.m_pColumn) == 0 ? &t.m_pColumns[i] : col;
        ASSERT_NE(col, nullptr);
        EXPECT_EQ(col->m_uSize, c.m_uSize);
        EXPECT_STREQ(col->m_pTarget ? col->m_pTarget : "", c.m_pTarget ? c.m_pTarget : "");
    }
    const struct
    {
        const char* m_pTable;
        const char* m_pColumn;
        u32 m_eKind;
    } indexes[] = {
        {"FormationsSettings", "uFormationId", ZrDbIndex::INDEX_KIND_HASH_UNIQUE},
        {"FormationsPlayerSettings", "uFormationRoleId", ZrDbIndex::INDEX_KIND_HASH_UNIQUE},
        {"Players", "uPlayerId", ZrDbIndex::INDEX_KIND_HASH_MULTI},
        {"FormationPlayerRoles", "uPlayerId", ZrDbIndex::INDEX_KIND_HASH_MULTI},
        {"FormationPlayerRoles", "uFormationRoleId", ZrDbIndex::INDEX_KIND_HASH_MULTI},
        {"DivisionsSquads", "pDivision", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
        {"DivisionsSquads", "pSquad", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
        {"Rounds", "pDivision", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
        {"Groups", "pRound", ZrDbIndex::INDEX_KIND_ORDERED_MULTI},
    };
    for (const auto& c : indexes) {
        SCOPED_TRACE(std::string(c.m_pTable) + "." + c.m_pColumn);
        const ZrDataSchemaTable& t = *ZrDataSchema::GetTable(static_cast<u32>(ZrDataSchema::FindSlot(c.m_pTable)));
        u32 found = 0;
        for (u32 i = 0; i < t.m_uIndexCount; ++i) {
            if (std::strcmp(t.m_pIndexes[i].m_pColumn, c.m_pColumn) == 0) {
                ++found;
                EXPECT_EQ(t.m_pIndexes[i].m_eKind, c.m_eKind);
            }
        }
        EXPECT_EQ(found, 1u);
    }
}

// The engine takes every table as described, and an image of it loads back with the same structure.
TEST(DataSchema, CreatesEachDatabaseAndItsImageLoadsBack)
{
    ZrLogger::Create();
    for (u32 d = 0; d < ZrDataSchema::DATABASE_COUNT; ++d) {
        auto database = static_cast<ZrDataSchema::EDatabase>(d);
        ZrDb* db = ZrDb::Create();
        ASSERT_TRUE(ZrDataSchema::CreateTables(db, database));
        ASSERT_EQ(db->GetTableCount(), ZrDataSchema::GetSlotCount(database));
        // A record in each table, so that references and sizes take part in the image.
        for (u32 i = 0; i < db->GetTableCount(); ++i) {
            ZrDbRowRef row;
            ASSERT_TRUE(db->GetTable(i)->NewRecord(&row)) << db->GetTable(i)->GetName();
        }
        ZrMemStream out;
        ASSERT_TRUE(db->Save(&out));
        ZrDb* loaded = ZrDb::Create();
        ZrMemStream in(out.GetData(), out.GetSize());
        u16 revision = 0;
        ASSERT_TRUE(loaded->Load(&in, &revision));
        for (u32 s = 0; s < ZrDataSchema::GetSlotCount(database); ++s) {
            const ZrDataSchemaTable& expected = *ZrDataSchema::GetTable(ZrDataSchema::GetFirstSlot(database) + s);
            SCOPED_TRACE(expected.m_pName);
            i32 at = loaded->FindTable(expected.m_pName);
            ASSERT_GE(at, 0);
            ZrDbTable* t = loaded->GetTable(static_cast<u32>(at));
            ASSERT_EQ(t->GetColumnCount(), expected.m_uColumnCount);
            // A large table keeps its 28-bit record indexes in the image (a season of a large world writes more
            // than a million match statistics).
            EXPECT_EQ(ZrDb::IndexMask(t->GetIdAndSize()), expected.m_bLarge ? 0x0FFFFFFFu : 0x000FFFFFu);
            EXPECT_EQ(expected.m_bLarge, std::string(expected.m_pName) == "MatchesStatistics");
            EXPECT_EQ(t->m_vIndexes.size(), expected.m_uIndexCount);
            for (u32 c = 0; c < expected.m_uColumnCount; ++c) {
                const ZrDbColumn* col = t->GetColumn(c);
                EXPECT_STREQ(col->GetName(), expected.m_pColumns[c].m_pName);
                EXPECT_EQ(col->GetType(), expected.m_pColumns[c].m_uType);
                if (ZrDb::IsFixedLengthType(col->GetType())) {
                    EXPECT_EQ(col->GetLength(), expected.m_pColumns[c].m_uSize);
                }
                if (ZrDb::IsBaseYearType(col->GetType())) {
                    EXPECT_EQ(col->GetBaseYear(), ZrDataSchema::BASE_YEAR);
                }
                if (expected.m_pColumns[c].m_pTarget) {
                    ASSERT_NE(col->GetTargetTable(), nullptr);
                    EXPECT_STREQ(col->GetTargetTable()->GetName(), expected.m_pColumns[c].m_pTarget);
                }
            }
        }
        ZrDb::Destroy(loaded);
        ZrDb::Destroy(db);
    }
}

// An image written before the Divisions table had its "DLCData" column: the upgrade rebuilds the table with the
// column, empty, and keeps the rows and their references.
TEST(DataSchema, AnImageWithoutALaterColumnIsUpgradedToTheSchema)
{
    ZrLogger::Create();
    const ZrDataSchemaTable* nations = ZrDataSchema::GetTable(u32(ZrDataSchema::FindSlot("Nations")));
    ZrDataSchemaTable divisions = *ZrDataSchema::GetTable(u32(ZrDataSchema::FindSlot("Divisions")));
    ASSERT_STREQ(divisions.m_pColumns[divisions.m_uColumnCount - 1].m_pName, "DLCData");
    --divisions.m_uColumnCount;

    ZrDb* db = ZrDb::Create();
    ZrDbTable* nationTable = ZrDataSchema::CreateTable(db, *nations);
    ZrDbTable* oldDivisions = ZrDataSchema::CreateTable(db, divisions);
    ASSERT_NE(nationTable, nullptr);
    ASSERT_NE(oldDivisions, nullptr);
    ZrDbRowRef nation;
    ASSERT_TRUE(nationTable->NewRecord(&nation));
    const char* const names[] = {"Premier", "Second", "Cup"};
    for (const char* name : names) {
        ZrDbRowRef row;
        ASSERT_TRUE(oldDivisions->NewRecord(&row));
        ZrDbValue cell;
        cell.BindRecord(row.m_uRecord, oldDivisions->GetColumn(oldDivisions->FindColumn("strLabel")));
        ASSERT_TRUE(cell.SetText8(name));
        cell.BindRecord(row.m_uRecord, oldDivisions->GetColumn(oldDivisions->FindColumn("uGameDivision")));
        ASSERT_TRUE(cell.SetUint(1));
    }
    EXPECT_TRUE(ZrDataSchema::LacksSchemaColumns(db, ZrDataSchema::DATABASE_MAIN));
    EXPECT_FALSE(ZrDataSchema::LacksSchemaColumns(db, ZrDataSchema::DATABASE_TRAINING));

    ASSERT_TRUE(ZrDataSchema::UpgradeToSchema(db, ZrDataSchema::DATABASE_MAIN));
    EXPECT_FALSE(ZrDataSchema::LacksSchemaColumns(db, ZrDataSchema::DATABASE_MAIN));
    const i32 at = db->FindTable("Divisions");
    ASSERT_GE(at, 0);
    ZrDbTable* upgraded = db->GetTable(u32(at));
    ASSERT_EQ(upgraded->GetColumnCount(), divisions.m_uColumnCount + 1);
    const i32 pack = upgraded->FindColumn("DLCData");
    ASSERT_EQ(pack, i32(divisions.m_uColumnCount));
    u32 seen = 0;
    for (u32 slot = 0; slot < upgraded->GetSlotCount(); ++slot) {
        ZrDbRowRef row;
        if (!upgraded->RecordOfRowIndex(&row, slot) || !ZrDbTable::IsLive(row.GetRecord()))
            continue;
        ZrDbValue cell;
        cell.BindRecord(row.m_uRecord, upgraded->GetColumn(upgraded->FindColumn("strLabel")));
        ASSERT_LT(seen, 3u);
        EXPECT_STREQ(cell.GetText8(), names[seen]);
        cell.BindRecord(row.m_uRecord, upgraded->GetColumn(upgraded->FindColumn("uGameDivision")));
        EXPECT_EQ(cell.GetUint(), 1u);
        cell.BindRecord(row.m_uRecord, upgraded->GetColumn(u32(pack)));
        EXPECT_TRUE(cell.IsNull() || cell.GetUint() == 0u);
        ++seen;
    }
    EXPECT_EQ(seen, 3u);
    // Every other table of the schema is there, empty, so that the tables bind.
    EXPECT_EQ(db->GetTableCount(), ZrDataSchema::GetSlotCount(ZrDataSchema::DATABASE_MAIN));
    ZrDb::Destroy(db);
}
