// ZrClubDataSettings: the club data tuning settings and player texts that no row reads yet;
// declared once, overridable from the settings files.
#pragma once

#include "core/ZrString.h"
#include "platform/ZrTypes.h"

extern f32 g_fSimulationSquaddata442Mult;
extern f32 g_fAttitudeExpectationTrainergoalweight;
extern u32 g_uSimulationGenericBenchPlayersNumber;
extern f32 g_fGuiMinimumStarsPerSquad;
extern f32 g_fPlayerdataMobilityMean;
extern f32 g_fPlayerdataAttackerSellBonus;
extern f32 g_fPlayerdataDefenderSellBonus;
extern f32 g_fPlayerdataMidfielderSellBonus;
extern f32 g_fPlayerdataGoalkeeperSellBonus;
extern f32 g_fPlayerdataGkModifier;
extern f32 g_fPlayerdataAtkModifier;
extern f32 g_fPlayerdataMidModifier;
extern f32 g_fPlayerdataDefModifier;
extern f32 g_fAttitudeFoulTimefactor;
extern f32 g_fAttitudeFoulNotwhistledweight;
extern u32 g_uAttitudeFoulBasetime;
extern f32 g_fAttitudeFoulfactNewinputweight;
extern f32 g_fAttitudeFoulfactTrainerweight;
extern f32 g_fAttitudeFoulfactDecay;
extern f32 g_fAttitudeCardTrainerweight;
extern f32 g_fAttitudeXyYellowcard;
extern f32 g_fAttitudeXyRedcard;
extern f32 g_fLeadershipFactorCurrentCaptain;
extern f32 g_fLeadershipFactorBaseCaptainCount;
extern u32 g_uSimulationLrForwardSpeed;
extern u32 g_uSimulationLrForwardFinishing;
extern u32 g_uSimulationLrForwardPassing;
extern u32 g_uSimulationLrForwardDribbling;
extern u32 g_uSimulationLrForwardPositioning;
extern f32 g_fSimulationPlayerHalfStarsThreshold;
extern f32 g_fSimulationPlayerOneStarThreshold;
extern f32 g_fSimulationPlayerOneHalfStarThreshold;
extern f32 g_fSimulationPlayerTwoStarsThreshold;
extern f32 g_fSimulationPlayerTwoHalfStarsThreshold;
extern f32 g_fSimulationPlayerThreeStarsThreshold;
extern f32 g_fSimulationPlayerThreeHalfStarsThreshold;
extern f32 g_fSimulationPlayerFourStarsThreshold;
extern f32 g_fSimulationPlayerFourHalfStarsThreshold;
extern f32 g_fSimulationPlayerFiveStarsThreshold;
extern f32 g_fMatchObjectiveGoalDifferenceWeight;
extern f32 g_fMatchObjectiveUserSquadPositionWeight;
extern f32 g_fMatchObjectiveSquadsPositionDifferenceWeight;
extern bool g_bSimulationUsingShowPsychologicalResultWeightInfoDebug;
extern ZrConstString16 g_kPlayerStatsAmbidexterBrief;
extern ZrConstString16 g_kPlayerStatsRightFootBrief;
extern ZrConstString16 g_kPlayerStatsLeftFootBrief;
