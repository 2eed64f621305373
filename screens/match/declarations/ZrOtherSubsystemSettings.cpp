// ZrOtherSubsystemSettings: one declaration per key, with its default.
#include "screens/match/declarations/ZrOtherSubsystemSettings.h"

#include "core/ZrSettings.h"

ZR_SETTING_BOOL(g_bMatchDebugPassLinesShow, "ZR_MATCH_DEBUG_PASS_LINES_SHOW", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fGameMatchKickPowerLimit, "ZR_GAME_MATCH_KICK_POWER_LIMIT", ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_FLOAT(g_fGameMatchOnballDoclosepassFactor, "ZR_GAME_MATCH_ONBALL_DOCLOSEPASS_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 180.0f);
ZR_SETTING_FLOAT(g_fGameMatchOnballMustdoclosepassFactor, "ZR_GAME_MATCH_ONBALL_MUSTDOCLOSEPASS_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_FLOAT(g_fGameMatchOnballDoswitchpassFactor, "ZR_GAME_MATCH_ONBALL_DOSWITCHPASS_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_FLOAT(g_fGameMatchOnballDobackpassFactor, "ZR_GAME_MATCH_ONBALL_DOBACKPASS_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 60.0f);
ZR_SETTING_FLOAT(g_fGameMatchOnballDocounterpassFactor, "ZR_GAME_MATCH_ONBALL_DOCOUNTERPASS_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_FLOAT(g_fGameMatchOnballDolongpassFactor, "ZR_GAME_MATCH_ONBALL_DOLONGPASS_FACTOR",
                 ZrSettings::CATEGORY_TUNABLE, 120.0f);
ZR_SETTING_UINT(g_uPunishmentChickenMaxPlayers, "ZR_PUNISHMENT_CHICKEN_MAX_PLAYERS", ZrSettings::CATEGORY_TUNABLE, 6u);
ZR_SETTING_FLOAT(g_fPunishmentChickenPlayerMinSqrDistance, "ZR_PUNISHMENT_CHICKEN_PLAYER_MIN_SQR_DISTANCE",
                 ZrSettings::CATEGORY_TUNABLE, 4.0f);
ZR_SETTING_FLOAT(g_fPunishmentChickenPlayerSqrDistanceLimitToStartMoving,
                 "ZR_PUNISHMENT_CHICKEN_PLAYER_SQR_DISTANCE_LIMIT_TO_START_MOVING", ZrSettings::CATEGORY_TUNABLE,
                 49.0f);
ZR_SETTING_FLOAT(g_fPunishmentChickenTimeBetweenIdle, "ZR_PUNISHMENT_CHICKEN_TIME_BETWEEN_IDLE",
                 ZrSettings::CATEGORY_TUNABLE, 200.0f);
ZR_SETTING_FLOAT(g_fPunishmentChickenPlayerTimeExhausted, "ZR_PUNISHMENT_CHICKEN_PLAYER_TIME_EXHAUSTED",
                 ZrSettings::CATEGORY_TUNABLE, 100.0f);
ZR_SETTING_BOOL(g_bGameDisablePathfinding, "ZR_GAME_DISABLE_PATHFINDING", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fTimeOfDayLineForcedValue, "ZR_TIME_OF_DAY_LINE_FORCED_VALUE", ZrSettings::CATEGORY_TUNABLE, -1.0f);
ZR_SETTING_FLOAT(g_fVehicleFadeHigh, "ZR_VEHICLE_FADE_HIGH", ZrSettings::CATEGORY_TUNABLE, 2.5f);
