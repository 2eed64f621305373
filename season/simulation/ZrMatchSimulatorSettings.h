// ZrMatchSimulatorSettings: the tunables of the result simulator, its events, ratings and writes, each registered
// once with its default; the simulator reads them at the moment of use.
#pragma once

#include "platform/ZrTypes.h"

extern u32 g_uSimMaxOvertime;
extern u32 g_uSimMaxOvertimeExtraTime;
extern f32 g_fSimAverageGoalsTeam;
extern f32 g_fSimAverageExtraTimeGoalsTeam;
extern f32 g_fSimAveragePenaltyMatch;
extern f32 g_fSimAverageAssistsTeam;
extern u32 g_uSimMax3dMatchGoalsDifference;
extern u32 g_uSimMaxIteration;
extern u32 g_uSimMaxGoalsMatch;
extern f32 g_fSimGoalDifferenceMultiplier;
extern u32 g_uSimMinMinutesDiffBetweenGoals;
extern u32 g_uSimMinGapSub;
extern f32 g_fSimPlayerMeanMult;
extern f32 g_fSimSentOffMalus;
extern u32 g_uSimMinTimeRedCard;
extern f32 g_fSimDifferenceWeight;
extern f32 g_fSimHomeWinRate;
extern f32 g_fSimAwayWinRate;
extern f32 g_fSimDrawRate;
extern f32 g_fSimDrawMult;
extern f32 g_fSimAttackerScoreBonus;
extern f32 g_fSimMidfieldScoreBonus;
extern f32 g_fSimScoreValueMult;
extern f32 g_fSimMinWeight;
extern f32 g_fSimPlayerMeanInjuries;
extern f32 g_fSimPlayerMeanInjuriesTime;
extern u32 g_uSimMinTimeSub;
extern u32 g_uSimMaxTimeSub;
extern u32 g_uSimMaxExtraTimeSub;
extern f32 g_fSimMaxSubPercent;
extern f32 g_fSimAverageYellowCards;
extern f32 g_fSimAverageRedCards;
extern u32 g_uSimMaxRedCards;
extern u32 g_uSimRedCardsLimit;
extern f32 g_fSimAttackYellowCardRate;
extern f32 g_fSimMidfieldYellowCardRate;
extern f32 g_fSimDefenceYellowCardRate;
extern u32 g_uSimShootoutFirstPhaseMaxPenalties;
extern u32 g_uSimShootoutFirstPhaseMaxPenaltiesDiff;
extern bool g_bSimSaveDataForAllSimulatedMatches;
extern f32 g_fSimPlayerRatingsBasicRating;
extern f32 g_fSimPlayerRatingsGoalScored;
extern f32 g_fSimPlayerRatingsAssist;
extern f32 g_fSimPlayerRatingsYellowCard;
extern f32 g_fSimPlayerRatingsRedCard;
extern f32 g_fSimPlayerRatingsRedCardMalusMultiplier;
extern u32 g_uSimPlayerRatingsMaxTimeForAdditionalMalus;
extern u32 g_uSimPlayerRatingsMaxRandomVariation;
extern f32 g_fSimPlayerRatingsMeanThreshold;
extern f32 g_fSimTeamRatingsGoalScored;
extern f32 g_fSimTeamRatingsGoalConceded;
extern f32 g_fSimKitClashUpperBoundColorDistance;
