// ZrCareerManagerSettings: settings of the career managers (time, skills, promises, weather, injuries, energy).
// Keys that no class reads stay registered: scripts and settings files may set them.
#include "career/settings/ZrCareerManagerSettings.h"

//-----------------------------------------------------------------------------
// Time management
//-----------------------------------------------------------------------------
ZR_SETTING_INT(g_iGameStartDateDaysDifferenceFromFirstMatch, "ZR_GAME_START_DATE_DAYS_DIFFERENCE_FROM_FIRST_MATCH",
    ZrSettings::CATEGORY_TUNABLE, -2);
ZR_SETTING_UINT(g_uGameStartDateHour, "ZR_GAME_START_DATE_HOUR", ZrSettings::CATEGORY_TUNABLE, 9u);
ZR_SETTING_INT(g_iGameStartDateDaysDifferenceFromFirstMatchOnePhaseGameFlow,
    "ZR_GAME_START_DATE_DAYS_DIFFERENCE_FROM_FIRST_MATCH_ONE_PHASE_GAME_FLOW",
    ZrSettings::CATEGORY_TUNABLE, -1);
ZR_SETTING_UINT(g_uGameStartDateHourOnePhaseGameFlow, "ZR_GAME_START_DATE_HOUR_ONE_PHASE_GAME_FLOW",
    ZrSettings::CATEGORY_TUNABLE, 8u);
//-----------------------------------------------------------------------------
// Skills
//-----------------------------------------------------------------------------
ZR_SETTING_BOOL(g_bSkillsChangeEnabled, "ZR_SKILLS_CHANGE_ENABLED", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bGameReleasePlayerAfterOnePointTrainingSkill, "ZR_GAME_RELEASE_PLAYER_AFTER_ONE_POINT_TRAINING_SKILL",
    ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_BOOL(g_bSkillsDecreaseNotTrainedSkills, "ZR_SKILLS_DECREASE_NOT_TRAINED_SKILLS",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fSkillsMaxDifferencePercentage, "ZR_SKILLS_MAX_DIFFERENCE_PERCENTAGE",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fSkillsMinDifferencePercentage, "ZR_SKILLS_MIN_DIFFERENCE_PERCENTAGE",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_BOOL(g_bSkillsUseAbsoluteDifference, "ZR_SKILLS_USE_ABSOLUTE_DIFFERENCE",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bSkillsBetterPlayerMoreImprovesSkill, "ZR_SKILLS_BETTER_PLAYER_MORE_IMPROVES_SKILL",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_BOOL(g_bSkillsBetterPlayerMoreWorsenSkill, "ZR_SKILLS_BETTER_PLAYER_MORE_WORSEN_SKILL",
    ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fSkillsPhysicalDecreaseXDayIfNotTrained, "ZR_SKILLS_PHYSICAL_DECREASE_X_DAY_IF_NOT_TRAINED",
    ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fSkillsTechnicalDecreaseXDayIfNotTrained, "ZR_SKILLS_TECHNICAL_DECREASE_X_DAY_IF_NOT_TRAINED",
    ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fSkillsTacticalDecreaseXDayIfNotTrained, "ZR_SKILLS_TACTICAL_DECREASE_X_DAY_IF_NOT_TRAINED",
    ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fSkillsVacationPhysicalDecreasePercentage, "ZR_SKILLS_VACATION_PHYSICAL_DECREASE_PERCENTAGE",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fSkillsVacationTechnicalDecreasePercentage, "ZR_SKILLS_VACATION_TECHNICAL_DECREASE_PERCENTAGE",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fSkillsVacationTacticalDecreasePercentage, "ZR_SKILLS_VACATION_TACTICAL_DECREASE_PERCENTAGE",
    ZrSettings::CATEGORY_TUNABLE, 0.0f);
ZR_SETTING_FLOAT(g_fSkillsNewPlayerDecreasePercentage, "ZR_SKILLS_NEW_PLAYER_DECREASE_PERCENTAGE",
    ZrSettings::CATEGORY_TUNABLE, 5.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo1, "ZR_SKILLS_RANGE_UP_TO_1", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo2, "ZR_SKILLS_RANGE_UP_TO_2", ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo3, "ZR_SKILLS_RANGE_UP_TO_3", ZrSettings::CATEGORY_TUNABLE, 30.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo4, "ZR_SKILLS_RANGE_UP_TO_4", ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo5, "ZR_SKILLS_RANGE_UP_TO_5", ZrSettings::CATEGORY_TUNABLE, 50.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo6, "ZR_SKILLS_RANGE_UP_TO_6", ZrSettings::CATEGORY_TUNABLE, 60.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo7, "ZR_SKILLS_RANGE_UP_TO_7", ZrSettings::CATEGORY_TUNABLE, 70.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo8, "ZR_SKILLS_RANGE_UP_TO_8", ZrSettings::CATEGORY_TUNABLE, 80.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo9, "ZR_SKILLS_RANGE_UP_TO_9", ZrSettings::CATEGORY_TUNABLE, 90.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeUpTo10, "ZR_SKILLS_RANGE_UP_TO_10", ZrSettings::CATEGORY_TUNABLE, 100.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier1, "ZR_SKILLS_RANGE_MULTIPLIER_1", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier2, "ZR_SKILLS_RANGE_MULTIPLIER_2", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier3, "ZR_SKILLS_RANGE_MULTIPLIER_3", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier4, "ZR_SKILLS_RANGE_MULTIPLIER_4", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier5, "ZR_SKILLS_RANGE_MULTIPLIER_5", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier6, "ZR_SKILLS_RANGE_MULTIPLIER_6", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier7, "ZR_SKILLS_RANGE_MULTIPLIER_7", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier8, "ZR_SKILLS_RANGE_MULTIPLIER_8", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier9, "ZR_SKILLS_RANGE_MULTIPLIER_9", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fSkillsRangeMultiplier10, "ZR_SKILLS_RANGE_MULTIPLIER_10", ZrSettings::CATEGORY_TUNABLE, 1.0f);
//-----------------------------------------------------------------------------
// Promises
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fPromisesThresholdChange, "ZR_PROMISES_THRESHOLD_CHANGE", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fPromisesThresholdNochange, "ZR_PROMISES_THRESHOLD_NOCHANGE", ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_FLOAT(g_fPromisesThresholdBetter, "ZR_PROMISES_THRESHOLD_BETTER", ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fPromisesThresholdWorse, "ZR_PROMISES_THRESHOLD_WORSE", ZrSettings::CATEGORY_TUNABLE, 0.1f);
//-----------------------------------------------------------------------------
// Weather
//-----------------------------------------------------------------------------
ZR_SETTING_UINT(g_uWeaterManagerMinMinTempHour, "WEATER_MANAGER_MIN_MIN_TEMP_HOUR", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uWeaterManagerTempExcursion, "WEATER_MANAGER_TEMP_EXCURSION", ZrSettings::CATEGORY_TUNABLE, 3u);
ZR_SETTING_UINT(g_uWeaterManagerMaxMinTempHour, "WEATER_MANAGER_MAX_MIN_TEMP_HOUR", ZrSettings::CATEGORY_TUNABLE, 5u);
ZR_SETTING_UINT(g_uWeaterManagerMinDeltaTempHour, "WEATER_MANAGER_MIN_DELTA_TEMP_HOUR",
    ZrSettings::CATEGORY_TUNABLE, 11u);
ZR_SETTING_UINT(g_uWeaterManagerMaxDeltaTempHour, "WEATER_MANAGER_MAX_DELTA_TEMP_HOUR",
    ZrSettings::CATEGORY_TUNABLE, 13u);
ZR_SETTING_UCS2(g_kWinterSeason, "ZR_WINTER_SEASON", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kSpringSeason, "ZR_SPRING_SEASON", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kSummerSeason, "ZR_SUMMER_SEASON", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kAutumnSeason, "ZR_AUTUMN_SEASON", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kClearSkyWeather, "ZR_CLEAR_SKY_WEATHER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kCloudyWeather, "ZR_CLOUDY_WEATHER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kFoggyWeather, "ZR_FOGGY_WEATHER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kRainyWeather, "ZR_RAINY_WEATHER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kStormyWeather, "ZR_STORMY_WEATHER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_UCS2(g_kSnowyWeather, "ZR_SNOWY_WEATHER", ZrSettings::CATEGORY_LOCALISED, u"");
ZR_SETTING_ASCII(g_kWeatherManagerDefaultSeasons, "WEATHER_MANAGER_DEFAULT_SEASONS", ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kWeatherManagerDefaultWeathers, "WEATHER_MANAGER_DEFAULT_WEATHERS",
    ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kWeatherManagerDefaultMinTemperatures, "WEATHER_MANAGER_DEFAULT_MIN_TEMPERATURES",
    ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_ASCII(g_kWeatherManagerDefaultMaxTemperatures, "WEATHER_MANAGER_DEFAULT_MAX_TEMPERATURES",
    ZrSettings::CATEGORY_TUNABLE, "");
ZR_SETTING_UCS2(g_kWeatherManagerContinentalProbabilitiesFile, "WEATHER_MANAGER_CONTINENTAL_PROBABILITIES_FILE",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/Weather/continental_weather_probabilities.csv");
ZR_SETTING_UCS2(g_kWeatherManagerMediterraneanProbabilitiesFile, "WEATHER_MANAGER_MEDITERRANEAN_PROBABILITIES_FILE",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/Weather/mediterranean_weather_probabilities.csv");
ZR_SETTING_UCS2(g_kWeatherManagerOceanicProbabilitiesFile, "WEATHER_MANAGER_OCEANIC_PROBABILITIES_FILE",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/Weather/oceanic_weather_probabilities.csv");
ZR_SETTING_UCS2(g_kWeatherManagerSubarticProbabilitiesFile, "WEATHER_MANAGER_SUBARTIC_PROBABILITIES_FILE",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/Weather/subartic_weather_probabilities.csv");
ZR_SETTING_UCS2(g_kWeatherManagerUkProbabilitiesFile, "WEATHER_MANAGER_UK_PROBABILITIES_FILE",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/Weather/uk_weather_probabilities.csv");
ZR_SETTING_UCS2(g_kWeatherManagerTemperaturesFile, "WEATHER_MANAGER_TEMPERATURES_FILE",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/Weather/temperatures.csv");
ZR_SETTING_UCS2(g_kWeatherManagerSeasonsFile, "WEATHER_MANAGER_SEASONS_FILE",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts/Weather/seasons.csv");
ZR_SETTING_BOOL(g_bWeatherManagerNoSeasonChange, "WEATHER_MANAGER_NO_SEASON_CHANGE",
    ZrSettings::CATEGORY_TUNABLE, false);
//-----------------------------------------------------------------------------
// Injuries
//-----------------------------------------------------------------------------
ZR_SETTING_UCS2(g_kInjuryManagerPath, "ZR_INJURY_MANAGER_PATH",
    ZrSettings::CATEGORY_TUNABLE, u"Scripts\\Injuries\\InjuriesInfo.xml");
ZR_SETTING_FLOAT(g_fInjuryTrainingWeatherClear, "ZR_INJURY_TRAINING_WEATHER_CLEAR", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fInjuryTrainingWeatherRain, "ZR_INJURY_TRAINING_WEATHER_RAIN", ZrSettings::CATEGORY_TUNABLE, 0.6f);
ZR_SETTING_FLOAT(g_fInjuryTrainingWeatherStorm, "ZR_INJURY_TRAINING_WEATHER_STORM", ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fInjuryTrainingWeatherSnow, "ZR_INJURY_TRAINING_WEATHER_SNOW", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fInjuryTrainingIndoor, "ZR_INJURY_TRAINING_INDOOR", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fInjuryTrainingSeasonSpring, "ZR_INJURY_TRAINING_SEASON_SPRING", ZrSettings::CATEGORY_TUNABLE, 0.2f);
ZR_SETTING_FLOAT(g_fInjuryTrainingSeasonSummer, "ZR_INJURY_TRAINING_SEASON_SUMMER", ZrSettings::CATEGORY_TUNABLE, 0.4f);
ZR_SETTING_FLOAT(g_fInjuryTrainingSeasonAutumn, "ZR_INJURY_TRAINING_SEASON_AUTUMN", ZrSettings::CATEGORY_TUNABLE, 0.8f);
ZR_SETTING_FLOAT(g_fInjuryTrainingSeasonWinter, "ZR_INJURY_TRAINING_SEASON_WINTER", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fInjuryFreeTimeSeasonSpring, "ZR_INJURY_FREE_TIME_SEASON_SPRING",
    ZrSettings::CATEGORY_TUNABLE, 0.3f);
ZR_SETTING_FLOAT(g_fInjuryFreeTimeSeasonSummer, "ZR_INJURY_FREE_TIME_SEASON_SUMMER",
    ZrSettings::CATEGORY_TUNABLE, 0.1f);
ZR_SETTING_FLOAT(g_fInjuryFreeTimeSeasonAutumn, "ZR_INJURY_FREE_TIME_SEASON_AUTUMN",
    ZrSettings::CATEGORY_TUNABLE, 0.5f);
ZR_SETTING_FLOAT(g_fInjuryFreeTimeSeasonWinter, "ZR_INJURY_FREE_TIME_SEASON_WINTER",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_UINT(g_uInjuryTrainingSeriousnessLight, "ZR_INJURY_TRAINING_SERIOUSNESS_LIGHT",
    ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_UINT(g_uInjuryTrainingSeriousnessNormal, "ZR_INJURY_TRAINING_SERIOUSNESS_NORMAL",
    ZrSettings::CATEGORY_TUNABLE, 35u);
ZR_SETTING_UINT(g_uInjuryTrainingSeriousnessHard, "ZR_INJURY_TRAINING_SERIOUSNESS_HARD",
    ZrSettings::CATEGORY_TUNABLE, 15u);
ZR_SETTING_UINT(g_uInjuryFreeTimeSeriousnessLight, "ZR_INJURY_FREE_TIME_SERIOUSNESS_LIGHT",
    ZrSettings::CATEGORY_TUNABLE, 50u);
ZR_SETTING_UINT(g_uInjuryFreeTimeSeriousnessNormal, "ZR_INJURY_FREE_TIME_SERIOUSNESS_NORMAL",
    ZrSettings::CATEGORY_TUNABLE, 35u);
ZR_SETTING_UINT(g_uInjuryFreeTimeSeriousnessHard, "ZR_INJURY_FREE_TIME_SERIOUSNESS_HARD",
    ZrSettings::CATEGORY_TUNABLE, 15u);
ZR_SETTING_FLOAT(g_fInjuryFreeTimeConstant, "ZR_INJURY_FREE_TIME_CONSTANT", ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_UINT(g_uInjuryInjuryChanceOffset, "ZR_INJURY_INJURY_CHANCE_OFFSET", ZrSettings::CATEGORY_TUNABLE, 0u);
ZR_SETTING_BOOL(g_bInjuryInjurySkipSeason, "ZR_INJURY_INJURY_SKIP_SEASON", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fInjuryInjurySkipSeasonValue, "ZR_INJURY_INJURY_SKIP_SEASON_VALUE",
    ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_BOOL(g_bInjuryInjurySkipWeather, "ZR_INJURY_INJURY_SKIP_WEATHER", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fInjuryInjurySkipWeatherValue, "ZR_INJURY_INJURY_SKIP_WEATHER_VALUE",
    ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_FLOAT(g_fPhysioterapistInjurySessionDuration, "ZR_PHYSIOTERAPIST_INJURY_SESSION_DURATION",
    ZrSettings::CATEGORY_TUNABLE, 30.0f);
//-----------------------------------------------------------------------------
// Energy
//-----------------------------------------------------------------------------
ZR_SETTING_FLOAT(g_fEnergyTrainingRecoverConstant, "ZR_ENERGY_TRAINING_RECOVER_CONSTANT",
    ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fEnergyNoTrainingRecoverConstant, "ZR_ENERGY_NO_TRAINING_RECOVER_CONSTANT",
    ZrSettings::CATEGORY_TUNABLE, 40.0f);
ZR_SETTING_FLOAT(g_fEnergyMiddleTemperature, "ZR_ENERGY_MIDDLE_TEMPERATURE", ZrSettings::CATEGORY_TUNABLE, 20.0f);
ZR_SETTING_FLOAT(g_fEnergyOverTemperatureOffset, "ZR_ENERGY_OVER_TEMPERATURE_OFFSET",
    ZrSettings::CATEGORY_TUNABLE, 0.05f);
ZR_SETTING_BOOL(g_bEnergyEnabled, "ZR_ENERGY_ENABLED", ZrSettings::CATEGORY_TUNABLE, true);
ZR_SETTING_FLOAT(g_fEnergyPhysioRecover1hMassage, "ZR_ENERGY_PHYSIO_RECOVER_1H_MASSAGE",
    ZrSettings::CATEGORY_TUNABLE, 10.0f);
ZR_SETTING_FLOAT(g_fEnergyFreeTimeRecover1h, "ZR_ENERGY_FREE_TIME_RECOVER_1H", ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_FLOAT(g_fEnergyFreeTimeActivityRecover1h, "ZR_ENERGY_FREE_TIME_ACTIVITY_RECOVER_1H",
    ZrSettings::CATEGORY_TUNABLE, 1.0f);
ZR_SETTING_BOOL(g_bEnergySkipWeather, "ZR_ENERGY_SKIP_WEATHER", ZrSettings::CATEGORY_TUNABLE, false);
ZR_SETTING_FLOAT(g_fEnergySkipWeatherValue, "ZR_ENERGY_SKIP_WEATHER_VALUE", ZrSettings::CATEGORY_TUNABLE, 0.7f);
ZR_SETTING_UINT(g_uGameEnergymanagerUpdateSeconds, "ZR_GAME_ENERGYMANAGER_UPDATE_SECONDS",
    ZrSettings::CATEGORY_TUNABLE, 300u);
