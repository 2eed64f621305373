// ZrClubManagerSettings: the settings read by the club-life managers.
// Keys that no class reads stay registered: scripts and settings files may set them.
#include "club/settings/ZrClubManagerSettings.h"

//-----------------------------------------------------------------------------
// Environment upgrade definitions
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kGameEnvironmentUpgradeDefinitionsPath, "ZR_GAME_ENVIRONMENT_UPGRADE_DEFINITIONS_PATH",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\EnvironmentUpgrade\\EnvironmentUpgradeDefinitions.xml");
ZR_SETTING_UCS2(g_kGameEnvironmentUpgradeDefinitionsTutorialPath,
    "ZR_GAME_ENVIRONMENT_UPGRADE_DEFINITIONS_TUTORIAL_PATH",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Gameplay\\EnvironmentUpgrade\\EnvironmentUpgradeDefinitionsTut.xml");
//-----------------------------------------------------------------------------
// Tutorial tips
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kGameTutorialtipsFolder, "ZR_GAME_TUTORIALTIPS_FOLDER",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/TutorialTips");
ZR_SETTING_UINT(g_uGameTutorialtipmanagerUpdateGameSeconds, "ZR_GAME_TUTORIALTIPMANAGER_UPDATE_GAME_SECONDS",
    ZrSettings::CATEGORY_TUNABLE, 300u);
ZR_SETTING_UINT(g_uGameTutorialtipmanagerUpdateGameSecondsMatch, "ZR_GAME_TUTORIALTIPMANAGER_UPDATE_GAME_SECONDS_MATCH",
    ZrSettings::CATEGORY_TUNABLE, 10u);
ZR_SETTING_UINT(g_uGameTutorialtipmanagerUpdateTipsMinDeltaTimeSeconds,
    "ZR_GAME_TUTORIALTIPMANAGER_UPDATE_TIPS_MIN_DELTA_TIME_SECONDS",
    ZrSettings::CATEGORY_TUNABLE, 600u);
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonFirstdivisionAvoidRelegation,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_AVOID_RELEGATION",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonFirstDivisionAvoidRelegation");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonFirstdivisionUntroubledSafe,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_UNTROUBLED_SAFE",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonFirstDivisionUntroubledSafe");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonFirstdivisionFirstHalf,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_FIRST_HALF",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonFirstDivisionFirstHalf");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonFirstdivisionCupQualification,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_CUP_QUALIFICATION",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonFirstDivisionCupQualification");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonFirstdivisionWinTitle,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_FIRSTDIVISION_WIN_TITLE",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonFirstDivisionWinTitle");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonSeconddivisionAvoidRelegation,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_AVOID_RELEGATION",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonSecondDivisionAvoidRelegation");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonSeconddivisionUntroubledSafe,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_UNTROUBLED_SAFE",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonSecondDivisionUntroubledSafe");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonSeconddivisionFirstHalf,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_FIRST_HALF",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonSecondDivisionFirstHalf");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonSeconddivisionCupQualification,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_CUP_QUALIFICATION",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonSecondDivisionCupQualification");
ZR_SETTING_ASCII(g_kGameSeasontipsFirstseasonSeconddivisionWinTitle,
    "ZR_GAME_SEASONTIPS_FIRSTSEASON_SECONDDIVISION_WIN_TITLE",
    ZrSettings::CATEGORY_TUNABLE, "FirstSeasonSecondDivisionWinTitle");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonFirstdivisionAvoidRelegation,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_AVOID_RELEGATION",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonFirstDivisionAvoidRelegation");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonFirstdivisionUntroubledSafe,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_UNTROUBLED_SAFE",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonFirstDivisionUntroubledSafe");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonFirstdivisionFirstHalf,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_FIRST_HALF",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonFirstDivisionFirstHalf");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonFirstdivisionCupQualification,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_CUP_QUALIFICATION",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonFirstDivisionCupQualification");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonFirstdivisionWinTitle,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_FIRSTDIVISION_WIN_TITLE",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonFirstDivisionWinTitle");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonSeconddivisionAvoidRelegation,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_AVOID_RELEGATION",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonSecondDivisionAvoidRelegation");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonSeconddivisionUntroubledSafe,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_UNTROUBLED_SAFE",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonSecondDivisionUntroubledSafe");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonSeconddivisionFirstHalf,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_FIRST_HALF",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonSecondDivisionFirstHalf");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonSeconddivisionCupQualification,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_CUP_QUALIFICATION",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonSecondDivisionCupQualification");
ZR_SETTING_ASCII(g_kGameSeasontipsGenericseasonSeconddivisionWinTitle,
    "ZR_GAME_SEASONTIPS_GENERICSEASON_SECONDDIVISION_WIN_TITLE",
    ZrSettings::CATEGORY_TUNABLE, "GenericSeasonSecondDivisionWinTitle");
ZR_SETTING_BOOL(g_bAudioTutorialtipSoundEnabled, "ZR_AUDIO_TUTORIALTIP_SOUND_ENABLED",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_UCS2(g_kAudioTutorialtipSoundProject, "ZR_AUDIO_TUTORIALTIP_SOUND_PROJECT",
    ZrSettings::CATEGORY_TUNABLE, u"btv-tutorial");
ZR_SETTING_BOOL(g_bTimedTutorials, "ZR_TIMED_TUTORIALS", ZrSettings::CATEGORY_USER_OPTION, true);
//-----------------------------------------------------------------------------
// Toasts
//-----------------------------------------------------------------------------
ZR_SETTING_BOOL(g_bGameDisableToasts, "ZR_GAME_DISABLE_TOASTS", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fGameToastFadeTime, "ZR_GAME_TOAST_FADE_TIME", ZrSettings::CATEGORY_TUNABLE, 2.5f);
ZR_SETTING_FLOAT(g_fGameToastOnscreenTime, "ZR_GAME_TOAST_ONSCREEN_TIME", ZrSettings::CATEGORY_TUNABLE, 86400.0f);
//-----------------------------------------------------------------------------
// User squad
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fGameUserSquadUpdateTeamDynamicsRate, "ZR_GAME_USER_SQUAD_UPDATE_TEAM_DYNAMICS_RATE",
    ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fSimulationUpdateplayermoodTimestep, "ZR_SIMULATION_UPDATEPLAYERMOOD_TIMESTEP",
    ZrSettings::CATEGORY_TUNABLE, 0.05f);
//-----------------------------------------------------------------------------
// Personality traits
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fGameTraitsDiscoveryProbability, "ZR_GAME_TRAITS_DISCOVERY_PROBABILITY",
    ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_UCS2(g_kPlayerTraitWarmHearted, "ZR_PLAYER_TRAIT_WARM_HEARTED", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitSeducer, "ZR_PLAYER_TRAIT_SEDUCER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitAppreciative, "ZR_PLAYER_TRAIT_APPRECIATIVE", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDominant, "ZR_PLAYER_TRAIT_DOMINANT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitFriendly, "ZR_PLAYER_TRAIT_FRIENDLY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitOutgoing, "ZR_PLAYER_TRAIT_OUTGOING", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitSophisticated, "ZR_PLAYER_TRAIT_SOPHISTICATED", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitFitnessBuff, "ZR_PLAYER_TRAIT_FITNESS_BUFF", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitMiser, "ZR_PLAYER_TRAIT_MISER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitFidgety, "ZR_PLAYER_TRAIT_FIDGETY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitFocused, "ZR_PLAYER_TRAIT_FOCUSED", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitTeetotal, "ZR_PLAYER_TRAIT_TEETOTAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitColdHearted, "ZR_PLAYER_TRAIT_COLD_HEARTED", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitShy, "ZR_PLAYER_TRAIT_SHY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitUngrateful, "ZR_PLAYER_TRAIT_UNGRATEFUL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitReserved, "ZR_PLAYER_TRAIT_RESERVED", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitUnfriendly, "ZR_PLAYER_TRAIT_UNFRIENDLY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitQuiet, "ZR_PLAYER_TRAIT_QUIET", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitGourmet, "ZR_PLAYER_TRAIT_GOURMET", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitGreedy, "ZR_PLAYER_TRAIT_GREEDY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitMoneyBurner, "ZR_PLAYER_TRAIT_MONEY_BURNER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitConMan, "ZR_PLAYER_TRAIT_CON_MAN", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitWineSteward, "ZR_PLAYER_TRAIT_WINE_STEWARD", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitBoozer, "ZR_PLAYER_TRAIT_BOOZER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitVicesTotal, "ZR_PLAYER_TRAIT_VICES_TOTAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescWarmHearted, "ZR_PLAYER_TRAIT_DESC_WARM_HEARTED",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescSeducer, "ZR_PLAYER_TRAIT_DESC_SEDUCER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescAppreciative, "ZR_PLAYER_TRAIT_DESC_APPRECIATIVE",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescDominant, "ZR_PLAYER_TRAIT_DESC_DOMINANT", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescFriendly, "ZR_PLAYER_TRAIT_DESC_FRIENDLY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescOutgoing, "ZR_PLAYER_TRAIT_DESC_OUTGOING", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescSophisticated, "ZR_PLAYER_TRAIT_DESC_SOPHISTICATED",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescFitnessBuff, "ZR_PLAYER_TRAIT_DESC_FITNESS_BUFF",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescMiser, "ZR_PLAYER_TRAIT_DESC_MISER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescFidgety, "ZR_PLAYER_TRAIT_DESC_FIDGETY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescFocused, "ZR_PLAYER_TRAIT_DESC_FOCUSED", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescTeetotal, "ZR_PLAYER_TRAIT_DESC_TEETOTAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescColdHearted, "ZR_PLAYER_TRAIT_DESC_COLD_HEARTED",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescShy, "ZR_PLAYER_TRAIT_DESC_SHY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescUngrateful, "ZR_PLAYER_TRAIT_DESC_UNGRATEFUL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescReserved, "ZR_PLAYER_TRAIT_DESC_RESERVED", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescUnfriendly, "ZR_PLAYER_TRAIT_DESC_UNFRIENDLY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescQuiet, "ZR_PLAYER_TRAIT_DESC_QUIET", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescGourmet, "ZR_PLAYER_TRAIT_DESC_GOURMET", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescGreedy, "ZR_PLAYER_TRAIT_DESC_GREEDY", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescMoneyBurner, "ZR_PLAYER_TRAIT_DESC_MONEY_BURNER",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescConMan, "ZR_PLAYER_TRAIT_DESC_CON_MAN", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescWineSteward, "ZR_PLAYER_TRAIT_DESC_WINE_STEWARD",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescBoozer, "ZR_PLAYER_TRAIT_DESC_BOOZER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescVicesTotal, "ZR_PLAYER_TRAIT_DESC_VICES_TOTAL", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitDescUndiscovered, "ZR_PLAYER_TRAIT_DESC_UNDISCOVERED",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerTraitBackCompatibilityAlert, "ZR_PLAYER_TRAIT_BACK_COMPATIBILITY_ALERT",
    ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_ASCII(g_kGameTraitsDebugPlayerName, "ZR_GAME_TRAITS_DEBUG_PLAYER_NAME", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_UINT(g_uGameTraitsDebugPlayerTraitOne, "ZR_GAME_TRAITS_DEBUG_PLAYER_TRAIT_ONE",
    ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_UINT(g_uGameTraitsDebugPlayerTraitTwo, "ZR_GAME_TRAITS_DEBUG_PLAYER_TRAIT_TWO",
    ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_UINT(g_uGameTraitsDebugPlayerTraitThree, "ZR_GAME_TRAITS_DEBUG_PLAYER_TRAIT_THREE",
    ZrSettings::CATEGORY_TUNABLE, 0u);
//-----------------------------------------------------------------------------
// Activity mood director
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uActivitymooddirectorUpdateSeconds, "ZR_ACTIVITYMOODDIRECTOR_UPDATE_SECONDS",
    ZrSettings::CATEGORY_TUNABLE, 400u);
ZR_SETTING_FLOAT(g_fActivitymooddirectorIncreasePerHour, "ZR_ACTIVITYMOODDIRECTOR_INCREASE_PER_HOUR",
    ZrSettings::CATEGORY_TUNABLE, 0.25f);
ZR_SETTING_FLOAT(g_fActivitymooddirectorShowIconStep, "ZR_ACTIVITYMOODDIRECTOR_SHOW_ICON_STEP",
    ZrSettings::CATEGORY_TUNABLE, 0.025f);
//-----------------------------------------------------------------------------
// Season simulation
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kSimulationComponentTransferMarketScript, "ZR_SIMULATION_COMPONENT_TRANSFER_MARKET_SCRIPT",
    ZrSettings::CATEGORY_TUNABLE, u".\\Scripts\\TransferMarket\\PlayerAging.lua");
ZR_SETTING_UCS2(g_kGamePhasecontrollerTransfermarketDone, "ZR_GAME_PHASECONTROLLER_TRANSFERMARKET_DONE",
    ZrSettings::CATEGORY_TUNABLE, u"TransferMarketDone");
ZR_SETTING_BOOL(g_bSimulationDisableSimulationOfNonUserMatches, "ZR_SIMULATION_DISABLE_SIMULATION_OF_NON_USER_MATCHES",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bSimulationDisableTansferMarket, "ZR_SIMULATION_DISABLE_TANSFER_MARKET",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bSimulationDisableFirstTansferMarket, "ZR_SIMULATION_DISABLE_FIRST_TANSFER_MARKET",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_INT(g_iSimulationStartingFixture, "ZR_SIMULATION_STARTING_FIXTURE", ZrSettings::CATEGORY_TUNABLE, 1);
//-----------------------------------------------------------------------------
// Challenges
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGameChallengeDefinitionArgumentsSeparator, "ZR_GAME_CHALLENGE_DEFINITION_ARGUMENTS_SEPARATOR",
    ZrSettings::CATEGORY_TUNABLE, 59u);
//-----------------------------------------------------------------------------
// Desires icons: role and team filters
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uGuiMiActivityFilterRoleGoalkeepers, "ZR_GUI_MI_ACTIVITY_FILTER_ROLE_GOALKEEPERS",
    ZrSettings::CATEGORY_TUNABLE, 49u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterRoleDefenders, "ZR_GUI_MI_ACTIVITY_FILTER_ROLE_DEFENDERS",
    ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterRoleMidfielders, "ZR_GUI_MI_ACTIVITY_FILTER_ROLE_MIDFIELDERS",
    ZrSettings::CATEGORY_TUNABLE, 51u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterRoleAttackers, "ZR_GUI_MI_ACTIVITY_FILTER_ROLE_ATTACKERS",
    ZrSettings::CATEGORY_TUNABLE, 52u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterTeamAll, "ZR_GUI_MI_ACTIVITY_FILTER_TEAM_ALL", ZrSettings::CATEGORY_TUNABLE, 1u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterTeamEleven, "ZR_GUI_MI_ACTIVITY_FILTER_TEAM_ELEVEN",
    ZrSettings::CATEGORY_TUNABLE, 2u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterTeamSubstitutes, "ZR_GUI_MI_ACTIVITY_FILTER_TEAM_SUBSTITUTES",
    ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uGuiMiActivityFilterTeamReserve, "ZR_GUI_MI_ACTIVITY_FILTER_TEAM_RESERVE",
    ZrSettings::CATEGORY_TUNABLE, 4u);
//-----------------------------------------------------------------------------
// Environment upgrade manager and its sequence
//-----------------------------------------------------------------------------
ZR_SETTING_BOOL(g_bGameBoolEnvironmentUpgradeDeactivateInterface, "ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_DEACTIVATE_INTERFACE",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bGameBoolEnvironmentUpgradeAllExercisesAvailable,
    "ZR_GAME_BOOL_ENVIRONMENT_UPGRADE_ALL_EXERCISES_AVAILABLE", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(g_kGameDebugUpgradeBranch, "ZR_GAME_DEBUG_UPGRADE_BRANCH", ZrSettings::CATEGORY_TUNABLE,
    u"GOALS_UPGRADE_BRANCH");
ZR_SETTING_FLOAT(g_fGameFloatEnvironmentUpgradeTotalTargetInterpolationTime,
    "ZR_GAME_FLOAT_ENVIRONMENT_UPGRADE_TOTAL_TARGET_INTERPOLATION_TIME", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fFloatWaitPerformUpgradeTime, "ZR_FLOAT_WAIT_PERFORM_UPGRADE_TIME", ZrSettings::CATEGORY_TUNABLE,
    10.0f);
ZR_SETTING_FLOAT(g_fGameFloatToastInterpolationTime, "ZR_GAME_FLOAT_TOAST_INTERPOLATION_TIME",
    ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fFloatWaitStartupUpgradeTime, "ZR_FLOAT_WAIT_STARTUP_UPGRADE_TIME", ZrSettings::CATEGORY_TUNABLE,
    1.0f);
