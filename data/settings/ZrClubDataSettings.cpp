// ZrClubDataSettings: the declarations, in table order.
#include "data/settings/ZrClubDataSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_FLOAT(g_fSimulationSquaddata442Mult, "ZR_SIMULATION_SQUADDATA_442_MULT",
                 ZrSettings::CATEGORY_TUNABLE, 1.02f);
ZR_SETTING_FLOAT(g_fAttitudeExpectationTrainergoalweight, "ZR_ATTITUDE_EXPECTATION_TRAINERGOALWEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_UINT(g_uSimulationGenericBenchPlayersNumber, "ZR_SIMULATION_GENERIC_BENCH_PLAYERS_NUMBER",
                ZrSettings::CATEGORY_TUNABLE, 7);
ZR_SETTING_FLOAT(g_fGuiMinimumStarsPerSquad, "ZR_GUI_MINIMUM_STARS_PER_SQUAD", ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fPlayerdataMobilityMean, "ZR_PLAYERDATA_MOBILITY_MEAN", ZrSettings::CATEGORY_TUNABLE, 0.42f);
ZR_SETTING_FLOAT(g_fPlayerdataAttackerSellBonus, "ZR_PLAYERDATA_ATTACKER_SELL_BONUS",
                 ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fPlayerdataDefenderSellBonus, "ZR_PLAYERDATA_DEFENDER_SELL_BONUS",
                 ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_FLOAT(g_fPlayerdataMidfielderSellBonus, "ZR_PLAYERDATA_MIDFIELDER_SELL_BONUS",
                 ZrSettings::CATEGORY_TUNABLE, -0.3f);
ZR_SETTING_FLOAT(g_fPlayerdataGoalkeeperSellBonus, "ZR_PLAYERDATA_GOALKEEPER_SELL_BONUS",
                 ZrSettings::CATEGORY_TUNABLE, -0.2f);
ZR_SETTING_FLOAT(g_fPlayerdataGkModifier, "ZR_PLAYERDATA_GK_MODIFIER", ZrSettings::CATEGORY_TUNABLE, -0.02f);
ZR_SETTING_FLOAT(g_fPlayerdataAtkModifier, "ZR_PLAYERDATA_ATK_MODIFIER", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fPlayerdataMidModifier, "ZR_PLAYERDATA_MID_MODIFIER", ZrSettings::CATEGORY_TUNABLE, -0.03f);
ZR_SETTING_FLOAT(g_fPlayerdataDefModifier, "ZR_PLAYERDATA_DEF_MODIFIER", ZrSettings::CATEGORY_TUNABLE, -0.1f);
ZR_SETTING_FLOAT(g_fAttitudeFoulTimefactor, "ZR_ATTITUDE_FOUL_TIMEFACTOR", ZrSettings::CATEGORY_TUNABLE, 12.0f);
ZR_SETTING_FLOAT(g_fAttitudeFoulNotwhistledweight, "ZR_ATTITUDE_FOUL_NOTWHISTLEDWEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 2.0f);
ZR_SETTING_UINT(g_uAttitudeFoulBasetime, "ZR_ATTITUDE_FOUL_BASETIME", ZrSettings::CATEGORY_TUNABLE, 20);
ZR_SETTING_FLOAT(g_fAttitudeFoulfactNewinputweight, "ZR_ATTITUDE_FOULFACT_NEWINPUTWEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_FLOAT(g_fAttitudeFoulfactTrainerweight, "ZR_ATTITUDE_FOULFACT_TRAINERWEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fAttitudeFoulfactDecay, "ZR_ATTITUDE_FOULFACT_DECAY", ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(g_fAttitudeCardTrainerweight, "ZR_ATTITUDE_CARD_TRAINERWEIGHT", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fAttitudeXyYellowcard, "ZR_ATTITUDE_XY_YELLOWCARD", ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fAttitudeXyRedcard, "ZR_ATTITUDE_XY_REDCARD", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fLeadershipFactorCurrentCaptain, "ZR_LEADERSHIP_FACTOR_CURRENT_CAPTAIN",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fLeadershipFactorBaseCaptainCount, "ZR_LEADERSHIP_FACTOR_BASE_CAPTAIN_COUNT",
                 ZrSettings::CATEGORY_TUNABLE, 400.0f);
ZR_SETTING_UINT(g_uSimulationLrForwardSpeed, "ZR_SIMULATION_LR_FORWARD_SPEED", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uSimulationLrForwardFinishing, "ZR_SIMULATION_LR_FORWARD_FINISHING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uSimulationLrForwardPassing, "ZR_SIMULATION_LR_FORWARD_PASSING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uSimulationLrForwardDribbling, "ZR_SIMULATION_LR_FORWARD_DRIBBLING", ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_UINT(g_uSimulationLrForwardPositioning, "ZR_SIMULATION_LR_FORWARD_POSITIONING",
                ZrSettings::CATEGORY_TUNABLE, 0);
ZR_SETTING_FLOAT(g_fSimulationPlayerHalfStarsThreshold, "ZR_SIMULATION_PLAYER_HALF_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerOneStarThreshold, "ZR_SIMULATION_PLAYER_ONE_STAR_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerOneHalfStarThreshold, "ZR_SIMULATION_PLAYER_ONE_HALF_STAR_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerTwoStarsThreshold, "ZR_SIMULATION_PLAYER_TWO_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerTwoHalfStarsThreshold, "ZR_SIMULATION_PLAYER_TWO_HALF_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 50.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerThreeStarsThreshold, "ZR_SIMULATION_PLAYER_THREE_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 60.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerThreeHalfStarsThreshold, "ZR_SIMULATION_PLAYER_THREE_HALF_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 70.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerFourStarsThreshold, "ZR_SIMULATION_PLAYER_FOUR_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerFourHalfStarsThreshold, "ZR_SIMULATION_PLAYER_FOUR_HALF_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 90.0f);
ZR_SETTING_FLOAT(g_fSimulationPlayerFiveStarsThreshold, "ZR_SIMULATION_PLAYER_FIVE_STARS_THRESHOLD",
                 ZrSettings::CATEGORY_TUNABLE, 100.0f);
ZR_SETTING_FLOAT(g_fMatchObjectiveGoalDifferenceWeight, "ZR_MATCH_OBJECTIVE_GOAL_DIFFERENCE_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fMatchObjectiveUserSquadPositionWeight, "ZR_MATCH_OBJECTIVE_USER_SQUAD_POSITION_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fMatchObjectiveSquadsPositionDifferenceWeight,
                 "ZR_MATCH_OBJECTIVE_SQUADS_POSITION_DIFFERENCE_WEIGHT",
                 ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_BOOL(g_bSimulationUsingShowPsychologicalResultWeightInfoDebug,
                "ZR_SIMULATION_USING_SHOW_PSYCHOLOGICAL_RESULT_WEIGHT_INFO_DEBUG",
                ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_UCS2(g_kPlayerStatsAmbidexterBrief, "ZR_PLAYER_STATS_AMBIDEXTER_BRIEF", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerStatsRightFootBrief, "ZR_PLAYER_STATS_RIGHT_FOOT_BRIEF", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kPlayerStatsLeftFootBrief, "ZR_PLAYER_STATS_LEFT_FOOT_BRIEF", ZrSettings::CATEGORY_LOCALISED, u"");
