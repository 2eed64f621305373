// ZrClubManagerSettings: the settings read by the club-life managers.
// Registered once, in table order, so that every reader, script and settings file reaches the same record.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// Environment upgrade definitions
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kGameEnvironmentUpgradeDefinitionsPath;
extern ZrConstString16 g_kGameEnvironmentUpgradeDefinitionsTutorialPath;
//-----------------------------------------------------------------------------
// Tutorial tips
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kGameTutorialtipsFolder;
extern u32 g_uGameTutorialtipmanagerUpdateGameSeconds;
extern u32 g_uGameTutorialtipmanagerUpdateGameSecondsMatch;
extern u32 g_uGameTutorialtipmanagerUpdateTipsMinDeltaTimeSeconds;
extern ZrConstString8 g_kGameSeasontipsFirstseasonFirstdivisionAvoidRelegation;
extern ZrConstString8 g_kGameSeasontipsFirstseasonFirstdivisionUntroubledSafe;
extern ZrConstString8 g_kGameSeasontipsFirstseasonFirstdivisionFirstHalf;
extern ZrConstString8 g_kGameSeasontipsFirstseasonFirstdivisionCupQualification;
extern ZrConstString8 g_kGameSeasontipsFirstseasonFirstdivisionWinTitle;
extern ZrConstString8 g_kGameSeasontipsFirstseasonSeconddivisionAvoidRelegation;
extern ZrConstString8 g_kGameSeasontipsFirstseasonSeconddivisionUntroubledSafe;
extern ZrConstString8 g_kGameSeasontipsFirstseasonSeconddivisionFirstHalf;
extern ZrConstString8 g_kGameSeasontipsFirstseasonSeconddivisionCupQualification;
extern ZrConstString8 g_kGameSeasontipsFirstseasonSeconddivisionWinTitle;
extern ZrConstString8 g_kGameSeasontipsGenericseasonFirstdivisionAvoidRelegation;
extern ZrConstString8 g_kGameSeasontipsGenericseasonFirstdivisionUntroubledSafe;
extern ZrConstString8 g_kGameSeasontipsGenericseasonFirstdivisionFirstHalf;
extern ZrConstString8 g_kGameSeasontipsGenericseasonFirstdivisionCupQualification;
extern ZrConstString8 g_kGameSeasontipsGenericseasonFirstdivisionWinTitle;
extern ZrConstString8 g_kGameSeasontipsGenericseasonSeconddivisionAvoidRelegation;
extern ZrConstString8 g_kGameSeasontipsGenericseasonSeconddivisionUntroubledSafe;
extern ZrConstString8 g_kGameSeasontipsGenericseasonSeconddivisionFirstHalf;
extern ZrConstString8 g_kGameSeasontipsGenericseasonSeconddivisionCupQualification;
extern ZrConstString8 g_kGameSeasontipsGenericseasonSeconddivisionWinTitle;
extern bool g_bAudioTutorialtipSoundEnabled;
extern ZrConstString16 g_kAudioTutorialtipSoundProject;
extern bool g_bTimedTutorials;
//-----------------------------------------------------------------------------
// Toasts
//-----------------------------------------------------------------------------
extern bool g_bGameDisableToasts;
extern f32 g_fGameToastFadeTime;
extern f32 g_fGameToastOnscreenTime;
//-----------------------------------------------------------------------------
// User squad
//-----------------------------------------------------------------------------
extern f32 g_fGameUserSquadUpdateTeamDynamicsRate;
extern f32 g_fSimulationUpdateplayermoodTimestep;
//-----------------------------------------------------------------------------
// Personality traits
//-----------------------------------------------------------------------------
extern f32 g_fGameTraitsDiscoveryProbability;
extern ZrConstString16 g_kPlayerTraitWarmHearted;
extern ZrConstString16 g_kPlayerTraitSeducer;
extern ZrConstString16 g_kPlayerTraitAppreciative;
extern ZrConstString16 g_kPlayerTraitDominant;
extern ZrConstString16 g_kPlayerTraitFriendly;
extern ZrConstString16 g_kPlayerTraitOutgoing;
extern ZrConstString16 g_kPlayerTraitSophisticated;
extern ZrConstString16 g_kPlayerTraitFitnessBuff;
extern ZrConstString16 g_kPlayerTraitMiser;
extern ZrConstString16 g_kPlayerTraitFidgety;
extern ZrConstString16 g_kPlayerTraitFocused;
extern ZrConstString16 g_kPlayerTraitTeetotal;
extern ZrConstString16 g_kPlayerTraitColdHearted;
extern ZrConstString16 g_kPlayerTraitShy;
extern ZrConstString16 g_kPlayerTraitUngrateful;
extern ZrConstString16 g_kPlayerTraitReserved;
extern ZrConstString16 g_kPlayerTraitUnfriendly;
extern ZrConstString16 g_kPlayerTraitQuiet;
extern ZrConstString16 g_kPlayerTraitGourmet;
extern ZrConstString16 g_kPlayerTraitGreedy;
extern ZrConstString16 g_kPlayerTraitMoneyBurner;
extern ZrConstString16 g_kPlayerTraitConMan;
extern ZrConstString16 g_kPlayerTraitWineSteward;
extern ZrConstString16 g_kPlayerTraitBoozer;
extern ZrConstString16 g_kPlayerTraitVicesTotal;
extern ZrConstString16 g_kPlayerTraitDescWarmHearted;
extern ZrConstString16 g_kPlayerTraitDescSeducer;
extern ZrConstString16 g_kPlayerTraitDescAppreciative;
extern ZrConstString16 g_kPlayerTraitDescDominant;
extern ZrConstString16 g_kPlayerTraitDescFriendly;
extern ZrConstString16 g_kPlayerTraitDescOutgoing;
extern ZrConstString16 g_kPlayerTraitDescSophisticated;
extern ZrConstString16 g_kPlayerTraitDescFitnessBuff;
extern ZrConstString16 g_kPlayerTraitDescMiser;
extern ZrConstString16 g_kPlayerTraitDescFidgety;
extern ZrConstString16 g_kPlayerTraitDescFocused;
extern ZrConstString16 g_kPlayerTraitDescTeetotal;
extern ZrConstString16 g_kPlayerTraitDescColdHearted;
extern ZrConstString16 g_kPlayerTraitDescShy;
extern ZrConstString16 g_kPlayerTraitDescUngrateful;
extern ZrConstString16 g_kPlayerTraitDescReserved;
extern ZrConstString16 g_kPlayerTraitDescUnfriendly;
extern ZrConstString16 g_kPlayerTraitDescQuiet;
extern ZrConstString16 g_kPlayerTraitDescGourmet;
extern ZrConstString16 g_kPlayerTraitDescGreedy;
extern ZrConstString16 g_kPlayerTraitDescMoneyBurner;
extern ZrConstString16 g_kPlayerTraitDescConMan;
extern ZrConstString16 g_kPlayerTraitDescWineSteward;
extern ZrConstString16 g_kPlayerTraitDescBoozer;
extern ZrConstString16 g_kPlayerTraitDescVicesTotal;
extern ZrConstString16 g_kPlayerTraitDescUndiscovered;
extern ZrConstString16 g_kPlayerTraitBackCompatibilityAlert;
extern ZrConstString8 g_kGameTraitsDebugPlayerName;
extern u32 g_uGameTraitsDebugPlayerTraitOne;
extern u32 g_uGameTraitsDebugPlayerTraitTwo;
extern u32 g_uGameTraitsDebugPlayerTraitThree;
//-----------------------------------------------------------------------------
// Activity mood director
//-----------------------------------------------------------------------------
extern u32 g_uActivitymooddirectorUpdateSeconds;
extern f32 g_fActivitymooddirectorIncreasePerHour;
extern f32 g_fActivitymooddirectorShowIconStep;
//-----------------------------------------------------------------------------
// Season simulation
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kSimulationComponentTransferMarketScript;
extern ZrConstString16 g_kGamePhasecontrollerTransfermarketDone;
extern bool g_bSimulationDisableSimulationOfNonUserMatches;
extern bool g_bSimulationDisableTansferMarket;
extern bool g_bSimulationDisableFirstTansferMarket;
extern i32 g_iSimulationStartingFixture;
//-----------------------------------------------------------------------------
// Challenges
//-----------------------------------------------------------------------------
extern u32 g_uGameChallengeDefinitionArgumentsSeparator;
//-----------------------------------------------------------------------------
// Desires icons: role and team filters
//-----------------------------------------------------------------------------
extern u32 g_uGuiMiActivityFilterRoleGoalkeepers;
extern u32 g_uGuiMiActivityFilterRoleDefenders;
extern u32 g_uGuiMiActivityFilterRoleMidfielders;
extern u32 g_uGuiMiActivityFilterRoleAttackers;
extern u32 g_uGuiMiActivityFilterTeamAll;
extern u32 g_uGuiMiActivityFilterTeamEleven;
extern u32 g_uGuiMiActivityFilterTeamSubstitutes;
extern u32 g_uGuiMiActivityFilterTeamReserve;
//-----------------------------------------------------------------------------
// Environment upgrade manager and its sequence
//-----------------------------------------------------------------------------
extern bool g_bGameBoolEnvironmentUpgradeDeactivateInterface;
// Every training exercise available, whatever the upgrades (read where their availability is decided).
extern bool g_bGameBoolEnvironmentUpgradeAllExercisesAvailable;
extern ZrConstString16 g_kGameDebugUpgradeBranch;
extern f32 g_fGameFloatEnvironmentUpgradeTotalTargetInterpolationTime;
extern f32 g_fFloatWaitPerformUpgradeTime;
extern f32 g_fGameFloatToastInterpolationTime;
extern f32 g_fFloatWaitStartupUpgradeTime;
