// ZrDataSchema: the one description of the 60 game-database tables (slot order, columns, indexes) that both the table classes and the world generator follow.
//
// Index: column shorthands; formation tables; training tables; main tables in slot order; the slot
// list; look-ups; table creation.
#include "data/ZrDataSchema.h"

#include "core/ZrLogger.h"
#include "db/ZrDb.h"
#include "db/ZrDbIndex.h"
#include "db/ZrDbTable.h"
#include "db/ZrDbUpgrade.h"

#include <cstring>

namespace
{

//-----------------------------------------------------------------------------
// Column shorthands
//-----------------------------------------------------------------------------

constexpr u32 YEAR = ZrDataSchema::BASE_YEAR;
// Fixed labels of Divisions, Cups and Nations; kit codes and the logo code.
constexpr u32 LABEL = 32;
constexpr u32 KIT = 100;
constexpr u32 LOGO = 48;

constexpr ZrDataSchemaColumn U8(const char* n) { return {n, ZrDb::COLUMN_TYPE_UINT8, 0, nullptr}; }
constexpr ZrDataSchemaColumn U16(const char* n) { return {n, ZrDb::COLUMN_TYPE_UINT16, 0, nullptr}; }
constexpr ZrDataSchemaColumn U32(const char* n) { return {n, ZrDb::COLUMN_TYPE_UINT32, 0, nullptr}; }
constexpr ZrDataSchemaColumn U64(const char* n) { return {n, ZrDb::COLUMN_TYPE_UINT64, 0, nullptr}; }
constexpr ZrDataSchemaColumn I8(const char* n) { return {n, ZrDb::COLUMN_TYPE_INT8, 0, nullptr}; }
constexpr ZrDataSchemaColumn I16(const char* n) { return {n, ZrDb::COLUMN_TYPE_INT16, 0, nullptr}; }
constexpr ZrDataSchemaColumn F32(const char* n) { return {n, ZrDb::COLUMN_TYPE_FLOAT, 0, nullptr}; }
constexpr ZrDataSchemaColumn E8(const char* n) { return {n, ZrDb::COLUMN_TYPE_ENUM8, 0, nullptr}; }
constexpr ZrDataSchemaColumn Ref(const char* n, const char* target)
{
    return {n, ZrDb::COLUMN_TYPE_REFERENCE, 0, target};
}
constexpr ZrDataSchemaColumn Year(const char* n) { return {n, ZrDb::COLUMN_TYPE_YEAR, YEAR, nullptr}; }
constexpr ZrDataSchemaColumn Date(const char* n) { return {n, ZrDb::COLUMN_TYPE_DATE, YEAR, nullptr}; }
constexpr ZrDataSchemaColumn DateTime(const char* n) { return {n, ZrDb::COLUMN_TYPE_DATE_TIME, YEAR, nullptr}; }
constexpr ZrDataSchemaColumn Pointer(const char* n) { return {n, ZrDb::COLUMN_TYPE_POINTER, 0, nullptr}; }
constexpr ZrDataSchemaColumn Text8(const char* n, u32 capacity)
{
    return {n, ZrDb::COLUMN_TYPE_FIXED_STRING, capacity, nullptr};
}
constexpr ZrDataSchemaColumn Text16(const char* n, u32 capacity)
{
    return {n, ZrDb::COLUMN_TYPE_FIXED_WSTRING, capacity, nullptr};
}
constexpr ZrDataSchemaColumn Block(const char* n, u32 capacity)
{
    return {n, ZrDb::COLUMN_TYPE_FIXED_BINARY, capacity, nullptr};
}
constexpr ZrDataSchemaColumn Str8(const char* n) { return {n, ZrDb::COLUMN_TYPE_STRING8, 0, nullptr}; }
constexpr ZrDataSchemaColumn Str(const char* n) { return {n, ZrDb::COLUMN_TYPE_WSTRING8, 0, nullptr}; }

constexpr u32 HASH_MULTI = ZrDbIndex::INDEX_KIND_HASH_MULTI;
constexpr u32 HASH_UNIQUE = ZrDbIndex::INDEX_KIND_HASH_UNIQUE;
// Keys with several records that callers read in table order: the tree keeps equal keys in insertion order.
constexpr u32 ORDERED_MULTI = ZrDbIndex::INDEX_KIND_ORDERED_MULTI;

#define ZR_COLUMNS(name) constexpr ZrDataSchemaColumn name[] =
#define ZR_INDEXES(name) constexpr ZrDataSchemaIndex name[] =

//-----------------------------------------------------------------------------
// Formation database
//-----------------------------------------------------------------------------

ZR_COLUMNS(kFormationPlayerRoles){U32("uPlayerId"), U32("uFormationRoleId")};
ZR_INDEXES(kFormationPlayerRolesIdx){{"uPlayerId", HASH_MULTI}, {"uFormationRoleId", HASH_MULTI}};

ZR_COLUMNS(kFormationsSettings){
    U32("uFormationId"), Str("strName"), E8("eType"), U8("uTotPlayersOnField"), U8("uTotDefensivePlayers"),
    U8("uTotMidfieldersPlayers"), U8("uTotAttackingPlayers"),
    Ref("pPlayer1", "FormationsPlayerSettings"), Ref("pPlayer2", "FormationsPlayerSettings"),
    Ref("pPlayer3", "FormationsPlayerSettings"), Ref("pPlayer4", "FormationsPlayerSettings"),
    Ref("pPlayer5", "FormationsPlayerSettings"), Ref("pPlayer6", "FormationsPlayerSettings"),
    Ref("pPlayer7", "FormationsPlayerSettings"), Ref("pPlayer8", "FormationsPlayerSettings"),
    Ref("pPlayer9", "FormationsPlayerSettings"), Ref("pPlayer10", "FormationsPlayerSettings"),
    Ref("pPlayer11", "FormationsPlayerSettings"), Ref("pPlayer12", "FormationsPlayerSettings"),
    Ref("pPlayer13", "FormationsPlayerSettings"), Ref("pPlayer14", "FormationsPlayerSettings"),
    Ref("pPlayer15", "FormationsPlayerSettings"), Ref("pPlayer16", "FormationsPlayerSettings"),
    Ref("pPlayer17", "FormationsPlayerSettings"), Ref("pPlayer18", "FormationsPlayerSettings"),
    U8("uCentralFreeKicksTaker"), U8("uLeftFreeKicksTaker"), U8("uRightFreeKicksTaker"),
    U8("uLeftDefenseThrowInTaker"), U8("uRightDefenseThrowInTaker"), U8("uLeftAttackThrowInTaker"),
    U8("uRightAttackThrowInTaker"), U8("uLeftCornerKicksTaker"), U8("uRightCornerKicksTaker"),
    U8("uPenaltyKicksTaker"), U8("uCaptain"), E8("eAttackingZone"), E8("ePassingType"), E8("ePressingType"),
    E8("eMentalityType"), E8("eTacklingType"), E8("eCounterAttackType")};
ZR_INDEXES(kFormationsSettingsIdx){{"uFormationId", HASH_UNIQUE}};

ZR_COLUMNS(kFormationsPlayerSettings){
    U32("uFormationRoleId"), F32("fPositionX"), F32("fPositionY"), U8("uRole"), E8("eAttackingZoneType"),
    F32("fAttackingZonePositionX"), F32("fAttackingZonePositionY"), E8("ePassingType"),
    F32("fPassingTypePositionX"), F32("fPassingTypePositionY"), U8("uPassingTypeTarget"), E8("ePressingType"),
    F32("fPressingTypePositionX"), F32("fPressingTypePositionY"), U8("uPressingTypeTarget"),
    E8("eMentalityType"), E8("eTacklingType"), U8("uMarkingTarget")};
ZR_INDEXES(kFormationsPlayerSettingsIdx){{"uFormationRoleId", HASH_UNIQUE}};

//-----------------------------------------------------------------------------
// Training database
//-----------------------------------------------------------------------------

ZR_COLUMNS(kTrainingExercises){Ref("pTraining", "Trainings"), E8("eExerciseType"), E8("eExerciseLevel"),
                               E8("eLocationCategory"), U8("uLocationSlot"), U32("uExerciseId"),
                               U32("uAssignedCoachHash")};
ZR_INDEXES(kTrainingExercisesIdx){{"pTraining", HASH_MULTI}};

ZR_COLUMNS(kTrainings){Str("strName"), E8("eType")};

//-----------------------------------------------------------------------------
// Main database, in slot order
//-----------------------------------------------------------------------------

ZR_COLUMNS(kPlayersPresentation){Ref("pPlayer", "Players"), U32("uFileIndex"), U32("uLoadingPriority"),
                                 U32("uLoadingShownCounter"), U8("uBackgroundIndex"), U8("uPropsIndex"),
                                 U8("uCharacterIndex"), U8("uMottoIndex1"), U8("uMottoIndex2")};
ZR_INDEXES(kPlayersPresentationIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kMarketPreference){I8("iPriority"), I8("iImportance"), I16("pRole"), I8("iSkill1"), I8("iSkill2"),
                              I8("iSkill3")};

ZR_COLUMNS(kEnvironmentUpgrade){E8("uType"), U8("uVersionNumber")};
ZR_COLUMNS(kEnvironmentExercise){U8("uExerciseType"), U8("uLocationCategory"), U8("bShown")};
ZR_COLUMNS(kEnvironmentActivity){U32("uActivityHash")};
ZR_COLUMNS(kBuildingActivity){U32("uBuildingHash"), U32("uActivityHash"), Date("kDate")};
ZR_COLUMNS(kNewsPapersIssues){Date("kDate"), E8("uType"), Ref("pCalendarMatch", "CalendarMatches"),
                              Str("strTitle"), Str("strSubTitle")};

ZR_COLUMNS(kPlayerDailyViolations){Ref("pPlayer", "Players"), U8("uDay"), U8("uViolatedRule"), U8("uPunishment"),
                                   U32("uDayIndex")};
ZR_INDEXES(kPlayerDailyViolationsIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kPlayerViolations){Ref("pPlayer", "Players"), U32("uRespectOfTheTeam"), U32("uViolentBehaviour"),
                              U32("uLateness"), U32("uNocare"), U32("uTotViolations"), U32("uTotPunished")};
ZR_INDEXES(kPlayerViolationsIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kPlayerTrainingsPerception){Ref("pPlayer", "Players"), F32("fIntensity"), F32("fVariability"),
                                       F32("fCondition"), U32("uCount")};

ZR_COLUMNS(kPlayerTrainings){Ref("pPlayer", "Players"), U8("bActive"), U8("bOld"), U32("uExerciseId"),
                             U8("uIntensity"), U32("uRole"), U32("uCount"), U32("uStartTime"), U32("uTotTime")};
ZR_INDEXES(kPlayerTrainingsIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kBehavior){U8("uBadBehaTypeViolence"), U8("uBadBehaTypeLateness"), U8("uBadBehaTypeMiss"),
                      U8("uBadBehaTypeNoCare"), U8("uBadBehaTypeNoRespect")};

ZR_COLUMNS(kMatchesStatistics){Ref("pCalendarMatch", "CalendarMatches"), U8("uTime"), Ref("pPlayer", "Players"),
                               Ref("pSquad", "Squads"), U16("eAction")};
ZR_INDEXES(kMatchesStatisticsIdx){{"pCalendarMatch", HASH_MULTI}};

ZR_COLUMNS(kUserSquadsDivisions){Ref("pUserSquad", "UserSquads"), Ref("pDivision", "Divisions"),
                                 U16("eEndOfSeasonResult"), U8("uRound"), F32("fMatchObjectiveImportance")};
ZR_INDEXES(kUserSquadsDivisionsIdx){{"pDivision", HASH_MULTI}};

ZR_COLUMNS(kUserSquadsGroups){Ref("pSquadGroup", "SquadsGroups"), F32("fTrainerGoal"), F32("fTrainerImportance"),
                              F32("fMatchObjectiveImportance")};
ZR_INDEXES(kUserSquadsGroupsIdx){{"pSquadGroup", HASH_MULTI}};

ZR_COLUMNS(kUserSquads){
    Ref("pSquad", "Squads"), F32("fDeltaLeading"), F32("fTrainerAchievementsSeason"),
    F32("fTrainerAchievementsCareer"), Ref("pFormationElement1", "UserPlayers"),
    Ref("pFormationElement2", "UserPlayers"), Ref("pFormationElement3", "UserPlayers"),
    Ref("pFormationElement4", "UserPlayers"), Ref("pFormationElement5", "UserPlayers"),
    Ref("pFormationElement6", "UserPlayers"), Ref("pFormationElement7", "UserPlayers"),
    Ref("pFormationElement8", "UserPlayers"), Ref("pFormationElement9", "UserPlayers"),
    Ref("pFormationElement10", "UserPlayers"), Ref("pFormationElement11", "UserPlayers"),
    Ref("pFormationElement12", "UserPlayers"), Ref("pFormationElement13", "UserPlayers"),
    Ref("pFormationElement14", "UserPlayers"), Ref("pFormationElement15", "UserPlayers"),
    Ref("pFormationElement16", "UserPlayers"), Ref("pFormationElement17", "UserPlayers"),
    Ref("pFormationElement18", "UserPlayers")};

ZR_COLUMNS(kRelations){Ref("pPlayerFrom", "UserPlayers"), F32("fFriendship"), Ref("pPlayerTo", "UserPlayers")};

ZR_COLUMNS(kUserPlayersIssues){Ref("pPlayer", "UserPlayers"), U8("eIssueState"), U8("eIssueMark"),
                               U8("eLastMarkAction"), U8("iUnadressedDays")};

ZR_COLUMNS(kUserPlayersInjuries){Ref("pPlayer", "UserPlayers"), U32("uInjuryId"), Date("kInjuryStartingDate"),
                                 U32("uDaysToInjuryEnd"), U32("uInactivityDays"), U32("uTotInjuryDays"),
                                 U32("uTotInactivityDays")};
ZR_INDEXES(kUserPlayersInjuriesIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kUserPersonsDivisions){
    Ref("pUserPersons", "UserPersons"), Ref("pDivision", "Divisions"), F32("fTeamAvailableValue"),
    F32("fTeamTrainerValue"), F32("fTeamRelativeValue"), F32("fTeamAbsoluteBehavior"), F32("fTeamRelativeBehavior"),
    F32("fResultMatch"), F32("fResultLeague"), F32("fResultNationalCup"), F32("fResultEuropeanCup")};

ZR_COLUMNS(kNonplayers){Ref("pUserPerson", "UserPersons"), I8("eType")};
ZR_INDEXES(kNonplayersIdx){{"pUserPerson", HASH_MULTI}};

ZR_COLUMNS(kUserPersons){Ref("pPerson", "Persons"), F32("fTeamAbsoluteValue"),
                         F32("fSatisfactionFactorOverallResults"), F32("fSatisfactionFactorPlayersHandling"),
                         F32("fSatisfactionFactorSupporterHandling"), F32("fSatisfactionFactorPressHandling"),
                         F32("fSatisfactionFactorPresidentHandling"), F32("fSatisfactionFactorTactics"),
                         F32("fSatisfactionFactorAchievements")};
ZR_INDEXES(kUserPersonsIdx){{"pPerson", HASH_MULTI}};

ZR_COLUMNS(kCalendarMatches){
    Ref("pCalendar", "Calendars"), DateTime("kDate"), U8("uDay"), Ref("pSquadHome", "Squads"),
    Ref("pSquadAway", "Squads"), U8("uHomeScore"), U8("uAwayScore"), U8("uHomePenalty"), U8("uAwayPenalty"),
    U8("bCouldGoToExtraTime"), U8("uLeg"), Ref("pOtherLeg", "CalendarMatches"), Ref("pGroup", "Groups"),
    U8("uMatchType")};
ZR_INDEXES(kCalendarMatchesIdx){{"pCalendar", HASH_MULTI}, {"kDate", ORDERED_MULTI}, {"pGroup", ORDERED_MULTI}};

ZR_COLUMNS(kCalendars){Year("uYear"), Ref("pDivision", "Divisions")};
ZR_INDEXES(kCalendarsIdx){{"pDivision", HASH_MULTI}};

ZR_COLUMNS(kSquadsGroups){Year("uYear"), Ref("pSquad", "Squads"), Ref("pGroup", "Groups"), U8("uPoint"),
                          U8("uWin"), U8("uLose"), U8("uDraw"), U8("uGoalsTaken"), U8("uGoalsScored"),
                          F32("fLastPerformance"), F32("fAveragePerformance")};
ZR_INDEXES(kSquadsGroupsIdx){{"pSquad", HASH_MULTI}, {"pGroup", ORDERED_MULTI}};

ZR_COLUMNS(kPlayersHistory){
    Ref("pPlayer", "Players"), Ref("pDivision", "Divisions"), Ref("pSquad", "Squads"), Year("uYear"), E8("eBought"),
    U8("uTotCaps"), U8("uTotAssists"), U8("uTotGoals"), U8("uTotYellowCards"), U8("uTotRedCards"),
    U8("uTotInjuries"), U16("uTotMinInMatch"), U8("uDaysToSkip"), F32("fRating")};
ZR_INDEXES(kPlayersHistoryIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kTransferPlayer){Ref("pPlayer", "Players"), Ref("pFrom", "Squads"), Ref("pTo", "Squads"),
                            Year("uYear"), I8("eType")};
ZR_INDEXES(kTransferPlayerIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kInBuyPlayer){Ref("pPlayer", "Players"), Ref("pSquad", "Squads"), I8("eType")};
ZR_COLUMNS(kOnSellPlayer){Ref("pPlayer", "Players"), I8("eType")};
ZR_INDEXES(kOnSellPlayerIdx){{"pPlayer", HASH_MULTI}};
ZR_COLUMNS(kRetiredPlayer){Ref("pPlayer", "Players"), Date("kRetirementDate")};

// The six by-nation name tables share one layout.
ZR_COLUMNS(kNamesByNation){Str("strName"), Ref("pNation", "Nations"), U16("uCount")};
ZR_COLUMNS(kCoaches){Str("strFirstName"), Str("strSurname")};
ZR_COLUMNS(kReferees){Str("strFirstName"), Str("strSurname"), Ref("pNationality", "Nations"),
                      Ref("pDivision", "Divisions")};
ZR_INDEXES(kRefereesIdx){{"pNationality", HASH_MULTI}, {"pDivision", HASH_MULTI}};
ZR_COLUMNS(kFakeNames){Str("strName"), Str("strSurname")};

ZR_COLUMNS(kUserPlayers){
    Ref("pPlayer", "Players"), F32("fAbsoluteValue"), F32("fRelativeValue"), F32("fTrainerRulesSeverity"),
    F32("fTrainerRulesCoherence"), I8("iTrainerPromisedSeverity"), I8("iTrainerPromisedCoherence"),
    F32("fTrainerKeepPromises"), F32("fTrainerChangePromises"), F32("fTrainerTalk"), F32("fTrainerEnforceRules"),
    F32("fTrainerTrainIntensity"), F32("fTrainerTrainVariability"), F32("fTrainerTrainCondition"),
    I8("iTrainerPromisedTrainIntensity"), I8("iTrainerPromisedTrainVariability"),
    I8("iTrainerPromisedTrainCondition"), F32("fBehaviorShortMatch"), F32("fBehaviorShortOther"),
    F32("fBehaviorLongMatch"), F32("fBehaviorLongOther"), F32("fFactTeamShortMatch"), F32("fFactShortMatch"),
    F32("fFactLongMatch"), F32("fLoveTribuneSupporters"), F32("fLoveFamilySupporters"),
    F32("fLoveHardcoreSupporters"), F32("fTrainerFeedbackShortMatch"), F32("fTrainerFeedbackShortOther"),
    F32("fTrainerFeedbackLongMatch"), F32("fTrainerFeedbackLongOther"), F32("fTrainerPromiseShortMatch"),
    F32("fTrainerPromiseShortOther"), F32("fTrainerPromiseLongMatch"), F32("fTrainerPromiseLongOther"),
    F32("fNeedsShort"), F32("fNeedsLong"), F32("fPunishmentShort"), F32("fPunishmentLong"), F32("fTacticsShort"),
    F32("fTacticsLong"), F32("fLeading"), I8("eBadBehaviorActivity"), I8("eBadBehaviorType"),
    F32("fBadBehaviorEntity"), I8("eGlobalMark"), F32("fOverallOtherBehavior"), F32("fEnergy"),
    F32("fSpeedOffset"), F32("fStaminaOffset"), F32("fAerialAbilityOffset"), F32("fStrengthOffset"),
    F32("fIntegrityOffset"), F32("fHandlingOffset"), F32("fFinishingOffset"), F32("fFreeKicksOffset"),
    F32("fPassingOffset"), F32("fMarkingOffset"), F32("fDribblingOffset"), F32("fPositioningOffset"),
    F32("fCreativityOffset"), F32("fLeadershipOffset"), F32("fDeterminationOffset"), F32("fTeamWorkOffset"),
    F32("fViceFood"), F32("fViceAlcohol"), F32("fViceSex"), F32("fViceParty"), F32("fViceGambling"),
    F32("fViceEgo"), I8("iHasTrainLastDay"), U8("bJustBoughtNotViewed")};
ZR_INDEXES(kUserPlayersIdx){{"pPlayer", HASH_MULTI}};

ZR_COLUMNS(kPersons){Ref("pSquad", "Squads"), I8("iOpenness"), I8("iConscientiousness"), I8("iExtroversion"),
                     I8("iAgreeableness"), I8("iNeuroticism")};
ZR_INDEXES(kPersonsIdx){{"pSquad", HASH_MULTI}};

ZR_COLUMNS(kSquadsTransfers){Ref("pSquad", "Squads"), Ref("pGroupFrom", "Groups"), Ref("pGroupTo", "Groups")};

ZR_COLUMNS(kDivisionsSquads){Ref("pSquad", "Squads"), Ref("pDivision", "Divisions"), U8("bActive")};
ZR_INDEXES(kDivisionsSquadsIdx){{"pSquad", ORDERED_MULTI}, {"pDivision", ORDERED_MULTI}};

ZR_COLUMNS(kSquads){
    Str("strName"), Str("strShortName"), U8("uCurrentGroup"), U32("uCurrentFormationId"), Ref("pTown", "Towns"),
    Str("strCoachName"), Ref("pNation", "Nations"), Ref("pStadium", "Stadiums"), Block("uKit1", KIT),
    Block("uKit1G", KIT), Block("uKit2", KIT), Block("uKit2G", KIT), Block("uLogo", LOGO), U16("uSponsor"),
    Ref("kCaptain", "Players"), U8("bDataValidated"), F32("fOverallValue")};

ZR_COLUMNS(kPlayers){
    U32("uPlayerId"), Ref("pPerson", "Persons"), Ref("pUserPlayer", "UserPlayers"), Str("strFirstName"),
    Str("strSurname"), Str("strNickName"), Ref("pNationality", "Nations"), Ref("pSquad", "Squads"),
    Year("uSquadJoinYear"), Ref("pOnLoanFromSquad", "Squads"), Date("kBirthDate"), Ref("pBirthPlace", "Towns"),
    U8("uHeight"), U8("uWeight"), E8("ePreferredFoot"), E8("eFirstRole"), E8("eSecondRole"), E8("eThirdRole"),
    E8("eFourthRole"), I8("iSpeed"), I8("iStamina"), I8("iAerialAbility"), I8("iStrength"), I8("iIntegrity"),
    I8("iHandling"), I8("iFinishing"), I8("iFreeKicks"), I8("iPassing"), I8("iMarking"), I8("iDribbling"),
    I8("iPositioning"), I8("iCreativity"), I8("iLeadership"), I8("iDetermination"), I8("iTeamWork"),
    U8("uShirtNumber"), U8("uInjuryDuration"), U8("uLastPerformance"), U8("uOverallPerformance"), U64("uHeadData"),
    Pointer("pPlayerData"), U16("uCaptainCount"), U8("uFirstTrait"), U8("uSecondTrait"), U8("uThirdTrait"),
    U8("uDiscoveredTraits")};
ZR_INDEXES(kPlayersIdx){{"uPlayerId", HASH_MULTI}, {"pPerson", HASH_MULTI}, {"pSquad", HASH_MULTI}};

ZR_COLUMNS(kStadiums){Str("strName"), Ref("pTown", "Towns"), U32("uCapacity")};

ZR_COLUMNS(kCompetitionsRules){
    U8("pPriority"), Ref("pRoundFrom", "Rounds"), Ref("pRoundTo", "Rounds"), Ref("pGroupFrom", "Groups"),
    U8("uHowManyToPromote"), Ref("pGroupPromotion", "Groups"), U8("uHowManyToRelegate"),
    Ref("pGroupRelegate", "Groups"), U8("uDaysBetweenMatches"), U8("uDaysBetweenLegs"), Str8("strRuleType")};
ZR_INDEXES(kCompetitionsRulesIdx){{"pRoundFrom", ORDERED_MULTI}, {"pGroupFrom", ORDERED_MULTI}};

ZR_COLUMNS(kGroups){Str("strName"), U8("uTotSquads"), Ref("pRound", "Rounds"), F32("fObjectiveImportance")};
ZR_INDEXES(kGroupsIdx){{"pRound", ORDERED_MULTI}};

ZR_COLUMNS(kRounds){Str("strName"), Str("strInterfaceName"), U8("uTotFixtures"), U16("uTotMatch"),
                    Ref("pDivision", "Divisions"), U8("uStartWeek"), U8("bActiveRound"),
                    F32("fObjectiveImportance")};
ZR_INDEXES(kRoundsIdx){{"pDivision", ORDERED_MULTI}};

ZR_COLUMNS(kDivisionsCups){Ref("pCup", "Cups"), Ref("pDivision", "Divisions"), F32("fObjectiveImportance"),
                           U8("uTeamsPerDivision")};

ZR_COLUMNS(kCups){Str("strName"), Text8("strLabel", LABEL), U8("uTotSquads"), U8("uSeeds"), U8("uRandomPot"),
                  U8("uTotBench"), U8("uTotSubstitution"), F32("fObjectiveImportance"), U8("uActive")};

ZR_COLUMNS(kDivisions){Str("strName"), Str("strInterfaceName"), Str("strCalendarName"), Text8("strLabel", LABEL),
                       Str("strScriptName"), U8("uDivisionType"), Ref("pNation", "Nations"), U8("uTotSquads"),
                       U8("uTotBench"), U8("uTotSubstitution"), F32("fObjectiveImportance"), U8("uGameDivision"),
                       U8("DLCData")};
ZR_INDEXES(kDivisionsIdx){{"pNation", HASH_MULTI}};

ZR_COLUMNS(kStatus){DateTime("kDate")};

ZR_COLUMNS(kTowns){Str("strName"), Ref("pNation", "Nations"), E8("eClimate"), E8("eLocation"), F32("fMapX"),
                   F32("fMapY")};

ZR_COLUMNS(kNations){Str("strName"), Text16("strLabel", LABEL), Str("strInterfaceName"), E8("eClimate"),
                     E8("eBuildingsStyle"), E8("eRace"), U8("uGuiMultiIconIndex")};

#undef ZR_COLUMNS
#undef ZR_INDEXES

//-----------------------------------------------------------------------------
// The slot list
//-----------------------------------------------------------------------------

constexpr u32 F = ZrDataSchema::DATABASE_FORMATION;
constexpr u32 T = ZrDataSchema::DATABASE_TRAINING;
constexpr u32 M = ZrDataSchema::DATABASE_MAIN;

template <u32 N>
constexpr u32 Count(const ZrDataSchemaColumn (&)[N])
{
    return N;
}
template <u32 N>
constexpr u32 Count(const ZrDataSchemaIndex (&)[N])
{
    return N;
}

#define ZR_TABLE(db, name, columns) {name, db, columns, Count(columns), nullptr, 0}
#define ZR_TABLE_IDX(db, name, columns, indexes) {name, db, columns, Count(columns), indexes, Count(indexes)}
#define ZR_TABLE_LARGE(db, name, columns, indexes) {name, db, columns, Count(columns), indexes, Count(indexes), true}

constexpr ZrDataSchemaTable kTables[ZrDataSchema::TABLE_COUNT] = {
    ZR_TABLE_IDX(F, "FormationPlayerRoles", kFormationPlayerRoles, kFormationPlayerRolesIdx),
    ZR_TABLE_IDX(F, "FormationsSettings", kFormationsSettings, kFormationsSettingsIdx),
    ZR_TABLE_IDX(F, "FormationsPlayerSettings", kFormationsPlayerSettings, kFormationsPlayerSettingsIdx),
    ZR_TABLE_IDX(T, "TrainingExercises", kTrainingExercises, kTrainingExercisesIdx),
    ZR_TABLE(T, "Trainings", kTrainings),
    ZR_TABLE_IDX(M, "PlayersPresentation", kPlayersPresentation, kPlayersPresentationIdx),
    ZR_TABLE(M, "MarketPreference", kMarketPreference),
    ZR_TABLE(M, "EnvironmentUpgrade", kEnvironmentUpgrade),
    ZR_TABLE(M, "EnvironmentExercise", kEnvironmentExercise),
    ZR_TABLE(M, "EnvironmentActivity", kEnvironmentActivity),
    ZR_TABLE(M, "BuildingActivity", kBuildingActivity),
    ZR_TABLE(M, "NewsPapersIssues", kNewsPapersIssues),
    ZR_TABLE_IDX(M, "PlayerDailyViolations", kPlayerDailyViolations, kPlayerDailyViolationsIdx),
    ZR_TABLE_IDX(M, "PlayerViolations", kPlayerViolations, kPlayerViolationsIdx),
    ZR_TABLE(M, "PlayerTrainingsPerception", kPlayerTrainingsPerception),
    ZR_TABLE_IDX(M, "PlayerTrainings", kPlayerTrainings, kPlayerTrainingsIdx),
    ZR_TABLE(M, "Behavior", kBehavior),
    // About 80 rows a match, kept for the whole season: a world of a real country's pyramid writes more than a
    // million.
    ZR_TABLE_LARGE(M, "MatchesStatistics", kMatchesStatistics, kMatchesStatisticsIdx),
    ZR_TABLE_IDX(M, "UserSquadsDivisions", kUserSquadsDivisions, kUserSquadsDivisionsIdx),
    ZR_TABLE_IDX(M, "UserSquadsGroups", kUserSquadsGroups, kUserSquadsGroupsIdx),
    ZR_TABLE(M, "UserSquads", kUserSquads),
    ZR_TABLE(M, "Relations", kRelations),
    ZR_TABLE(M, "UserPlayersIssues", kUserPlayersIssues),
    ZR_TABLE_IDX(M, "UserPlayersInjuries", kUserPlayersInjuries, kUserPlayersInjuriesIdx),
    ZR_TABLE(M, "UserPersonsDivisions", kUserPersonsDivisions),
    ZR_TABLE_IDX(M, "Nonplayers", kNonplayers, kNonplayersIdx),
    ZR_TABLE_IDX(M, "UserPersons", kUserPersons, kUserPersonsIdx),
    ZR_TABLE_IDX(M, "CalendarMatches", kCalendarMatches, kCalendarMatchesIdx),
    ZR_TABLE_IDX(M, "Calendars", kCalendars, kCalendarsIdx),
    ZR_TABLE_IDX(M, "SquadsGroups", kSquadsGroups, kSquadsGroupsIdx),
    ZR_TABLE_IDX(M, "PlayersHistory", kPlayersHistory, kPlayersHistoryIdx),
    ZR_TABLE_IDX(M, "TransferPlayer", kTransferPlayer, kTransferPlayerIdx),
    ZR_TABLE(M, "InBuyPlayer", kInBuyPlayer),
    ZR_TABLE_IDX(M, "OnSellPlayer", kOnSellPlayer, kOnSellPlayerIdx),
    ZR_TABLE(M, "RetiredPlayer", kRetiredPlayer),
    ZR_TABLE(M, "CoachesSurnames", kNamesByNation),
    ZR_TABLE(M, "CoachesNames", kNamesByNation),
    ZR_TABLE(M, "Coaches", kCoaches),
    ZR_TABLE(M, "RefereesSurnames", kNamesByNation),
    ZR_TABLE(M, "RefereesNames", kNamesByNation),
    ZR_TABLE_IDX(M, "Referees", kReferees, kRefereesIdx),
    ZR_TABLE(M, "FakeNames", kFakeNames),
    ZR_TABLE(M, "PlayersSurnames", kNamesByNation),
    ZR_TABLE(M, "PlayersNames", kNamesByNation),
    ZR_TABLE_IDX(M, "UserPlayers", kUserPlayers, kUserPlayersIdx),
    ZR_TABLE_IDX(M, "Persons", kPersons, kPersonsIdx),
    ZR_TABLE(M, "SquadsTransfers", kSquadsTransfers),
    ZR_TABLE_IDX(M, "DivisionsSquads", kDivisionsSquads, kDivisionsSquadsIdx),
    ZR_TABLE(M, "Squads", kSquads),
    ZR_TABLE_IDX(M, "Players", kPlayers, kPlayersIdx),
    ZR_TABLE(M, "Stadiums", kStadiums),
    ZR_TABLE_IDX(M, "CompetitionsRules", kCompetitionsRules, kCompetitionsRulesIdx),
    ZR_TABLE_IDX(M, "Groups", kGroups, kGroupsIdx),
    ZR_TABLE_IDX(M, "Rounds", kRounds, kRoundsIdx),
    ZR_TABLE(M, "DivisionsCups", kDivisionsCups),
    ZR_TABLE(M, "Cups", kCups),
    ZR_TABLE_IDX(M, "Divisions", kDivisions, kDivisionsIdx),
    ZR_TABLE(M, "Status", kStatus),
    ZR_TABLE(M, "Towns", kTowns),
    ZR_TABLE(M, "Nations", kNations),
};

#undef ZR_TABLE
#undef ZR_TABLE_IDX

constexpr u32 kFirstSlot[ZrDataSchema::DATABASE_COUNT] = {0, 3, 5};
constexpr u32 kSlotCount[ZrDataSchema::DATABASE_COUNT] = {3, 2, 55};

} // namespace

//-----------------------------------------------------------------------------
// Look-ups
//-----------------------------------------------------------------------------

const ZrDataSchemaTable* ZrDataSchema::GetTable(u32 slot)
{
    return slot < TABLE_COUNT ? &kTables[slot] : nullptr;
}

i32 ZrDataSchema::FindSlot(const char* name)
{
    if (!name)
        return -1;
    for (u32 i = 0; i < TABLE_COUNT; ++i) {
        if (std::strcmp(kTables[i].m_pName, name) == 0)
            return static_cast<i32>(i);
    }
    return -1;
}

u32 ZrDataSchema::GetFirstSlot(EDatabase database)
{
    return database < DATABASE_COUNT ? kFirstSlot[database] : TABLE_COUNT;
}

u32 ZrDataSchema::GetSlotCount(EDatabase database)
{
    return database < DATABASE_COUNT ? kSlotCount[database] : 0;
}

const char* ZrDataSchema::GetFileName(EDatabase database)
{
    switch (database) {
    case DATABASE_FORMATION:
        return "./DB/FormationsSettings.zrdb";
    case DATABASE_TRAINING:
        return "./DB/Training.zrdb";
    case DATABASE_MAIN:
        return "./DB/Main.zrdb";
    default:
        return nullptr;
    }
}

const ZrDataSchemaColumn* ZrDataSchema::GetColumn(const ZrDataSchemaTable& table, u32 position)
{
    return position < table.m_uColumnCount ? &table.m_pColumns[position] : nullptr;
}

//-----------------------------------------------------------------------------
// Table creation
//-----------------------------------------------------------------------------

namespace
{

bool AddColumns(ZrDb* db, ZrDbTable* t, const ZrDataSchemaTable& table)
{
    for (u32 c = 0; c < table.m_uColumnCount; ++c) {
        const ZrDataSchemaColumn& d = table.m_pColumns[c];
        ZrDbColumn* column = t->AddColumn(d.m_pName, d.m_uType);
        if (!column)
            return false; // the engine logged why
        if (ZrDb::IsFixedLengthType(d.m_uType))
            column->SetLength(d.m_uSize);
        else if (ZrDb::IsBaseYearType(d.m_uType))
            column->SetBaseYear(static_cast<u16>(d.m_uSize));
        if (d.m_pTarget) {
            i32 target = db->FindTable(d.m_pTarget);
            if (target >= 0)
                column->SetTargetTable(db->GetTable(static_cast<u32>(target)));
        }
    }
    for (u32 i = 0; i < table.m_uIndexCount; ++i) {
        const ZrDataSchemaIndex& d = table.m_pIndexes[i];
        i32 c = t->FindColumn(d.m_pColumn);
        if (c < 0 || !t->AddIndex(t->GetColumn(static_cast<u32>(c)), d.m_eKind)) {
            ZR_LOG_ERROR("ZrDataSchema: cannot index \"%s\" of table \"%s\"\n", d.m_pColumn, table.m_pName);
            return false;
        }
    }
    t->UpdateLayout();
    return true;
}

} // namespace

namespace
{
// The record count CreateTable asks for: the database's mark of a large table, else any small count.
u32 MostRecords(const ZrDataSchemaTable& table)
{
    return table.m_bLarge ? 0x0FFFFFFFu : 100u;
}
} // namespace

ZrDbTable* ZrDataSchema::CreateTable(ZrDb* db, const ZrDataSchemaTable& table)
{
    ZrDbTable* t = db ? db->CreateTable(table.m_pName, MostRecords(table)) : nullptr;
    if (!t)
        return nullptr;
    if (!AddColumns(db, t, table)) {
        db->DropTable(t);
        return nullptr;
    }
    return t;
}

bool ZrDataSchema::CreateTables(ZrDb* db, EDatabase database)
{
    if (!db || database >= DATABASE_COUNT)
        return false;
    u32 first = kFirstSlot[database], end = first + kSlotCount[database];
    // Every table first, so that reference columns find their targets whatever the slot order.
    u32 base = db->GetTableCount();
    for (u32 s = first; s < end; ++s) {
        if (!db->CreateTable(kTables[s].m_pName, MostRecords(kTables[s])))
            return false;
    }
    for (u32 s = first; s < end; ++s) {
        if (!AddColumns(db, db->GetTable(base + (s - first)), kTables[s]))
            return false;
    }
    return true;
}

bool ZrDataSchema::LacksSchemaColumns(const ZrDb* db, EDatabase database)
{
    if (!db || database >= DATABASE_COUNT)
        return false;
    const u32 first = kFirstSlot[database], end = first + kSlotCount[database];
    for (u32 s = first; s < end; ++s) {
        const i32 index = db->FindTable(kTables[s].m_pName);
        if (index < 0)
            continue;
        const ZrDbTable* table = db->GetTable(u32(index));
        for (u32 c = 0; c < kTables[s].m_uColumnCount; ++c)
            if (table->FindColumn(kTables[s].m_pColumns[c].m_pName) < 0)
                return true;
    }
    return false;
}

bool ZrDataSchema::UpgradeToSchema(ZrDb* db, EDatabase database)
{
    if (!db || database >= DATABASE_COUNT)
        return false;
    ZrDb* model = ZrDb::Create();
    bool upgraded = model && CreateTables(model, database);
    if (!upgraded)
        ZR_LOG_ERROR("ZrDataSchema::UpgradeToSchema: cannot build the tables of %s\n", GetFileName(database));
    if (upgraded) {
        const ZrDbUpgradeContext context{db, model, nullptr, nullptr};
        upgraded = ZrDb::UpgradeSchema(context);
    }
    if (model)
        ZrDb::Destroy(model);
    return upgraded;
}
