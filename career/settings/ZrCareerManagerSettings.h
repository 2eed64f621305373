// ZrCareerManagerSettings: settings of the career managers (time, skills, promises, weather, injuries, energy).
// Registered once, in table order, so that every reader, script and settings file reaches the same record.
#pragma once

#include "core/ZrColor.h"
#include "core/ZrSettings.h"
#include "core/ZrString.h"

//-----------------------------------------------------------------------------
// Time management
//-----------------------------------------------------------------------------
extern i32 g_iGameStartDateDaysDifferenceFromFirstMatch;
extern u32 g_uGameStartDateHour;
extern i32 g_iGameStartDateDaysDifferenceFromFirstMatchOnePhaseGameFlow;
extern u32 g_uGameStartDateHourOnePhaseGameFlow;
//-----------------------------------------------------------------------------
// Skills
//-----------------------------------------------------------------------------
extern bool g_bSkillsChangeEnabled;
extern bool g_bGameReleasePlayerAfterOnePointTrainingSkill;
extern bool g_bSkillsDecreaseNotTrainedSkills;
extern f32 g_fSkillsMaxDifferencePercentage;
extern f32 g_fSkillsMinDifferencePercentage;
extern bool g_bSkillsUseAbsoluteDifference;
extern bool g_bSkillsBetterPlayerMoreImprovesSkill;
extern bool g_bSkillsBetterPlayerMoreWorsenSkill;
extern f32 g_fSkillsPhysicalDecreaseXDayIfNotTrained;
extern f32 g_fSkillsTechnicalDecreaseXDayIfNotTrained;
extern f32 g_fSkillsTacticalDecreaseXDayIfNotTrained;
extern f32 g_fSkillsVacationPhysicalDecreasePercentage;
extern f32 g_fSkillsVacationTechnicalDecreasePercentage;
extern f32 g_fSkillsVacationTacticalDecreasePercentage;
extern f32 g_fSkillsNewPlayerDecreasePercentage;
extern f32 g_fSkillsRangeUpTo1;
extern f32 g_fSkillsRangeUpTo2;
extern f32 g_fSkillsRangeUpTo3;
extern f32 g_fSkillsRangeUpTo4;
extern f32 g_fSkillsRangeUpTo5;
extern f32 g_fSkillsRangeUpTo6;
extern f32 g_fSkillsRangeUpTo7;
extern f32 g_fSkillsRangeUpTo8;
extern f32 g_fSkillsRangeUpTo9;
extern f32 g_fSkillsRangeUpTo10;
extern f32 g_fSkillsRangeMultiplier1;
extern f32 g_fSkillsRangeMultiplier2;
extern f32 g_fSkillsRangeMultiplier3;
extern f32 g_fSkillsRangeMultiplier4;
extern f32 g_fSkillsRangeMultiplier5;
extern f32 g_fSkillsRangeMultiplier6;
extern f32 g_fSkillsRangeMultiplier7;
extern f32 g_fSkillsRangeMultiplier8;
extern f32 g_fSkillsRangeMultiplier9;
extern f32 g_fSkillsRangeMultiplier10;
//-----------------------------------------------------------------------------
// Promises
//-----------------------------------------------------------------------------
extern f32 g_fPromisesThresholdChange;
extern f32 g_fPromisesThresholdNochange;
extern f32 g_fPromisesThresholdBetter;
extern f32 g_fPromisesThresholdWorse;
//-----------------------------------------------------------------------------
// Weather
//-----------------------------------------------------------------------------
extern u32 g_uWeaterManagerMinMinTempHour;
extern u32 g_uWeaterManagerTempExcursion;
extern u32 g_uWeaterManagerMaxMinTempHour;
extern u32 g_uWeaterManagerMinDeltaTempHour;
extern u32 g_uWeaterManagerMaxDeltaTempHour;
extern ZrConstString16 g_kWinterSeason;
extern ZrConstString16 g_kSpringSeason;
extern ZrConstString16 g_kSummerSeason;
extern ZrConstString16 g_kAutumnSeason;
extern ZrConstString16 g_kClearSkyWeather;
extern ZrConstString16 g_kCloudyWeather;
extern ZrConstString16 g_kFoggyWeather;
extern ZrConstString16 g_kRainyWeather;
extern ZrConstString16 g_kStormyWeather;
extern ZrConstString16 g_kSnowyWeather;
extern ZrConstString8 g_kWeatherManagerDefaultSeasons;
extern ZrConstString8 g_kWeatherManagerDefaultWeathers;
extern ZrConstString8 g_kWeatherManagerDefaultMinTemperatures;
extern ZrConstString8 g_kWeatherManagerDefaultMaxTemperatures;
extern ZrConstString16 g_kWeatherManagerContinentalProbabilitiesFile;
extern ZrConstString16 g_kWeatherManagerMediterraneanProbabilitiesFile;
extern ZrConstString16 g_kWeatherManagerOceanicProbabilitiesFile;
extern ZrConstString16 g_kWeatherManagerSubarticProbabilitiesFile;
extern ZrConstString16 g_kWeatherManagerUkProbabilitiesFile;
extern ZrConstString16 g_kWeatherManagerTemperaturesFile;
extern ZrConstString16 g_kWeatherManagerSeasonsFile;
extern bool g_bWeatherManagerNoSeasonChange;
//-----------------------------------------------------------------------------
// Injuries
//-----------------------------------------------------------------------------
extern ZrConstString16 g_kInjuryManagerPath;
extern f32 g_fInjuryTrainingWeatherClear;
extern f32 g_fInjuryTrainingWeatherRain;
extern f32 g_fInjuryTrainingWeatherStorm;
extern f32 g_fInjuryTrainingWeatherSnow;
extern f32 g_fInjuryTrainingIndoor;
extern f32 g_fInjuryTrainingSeasonSpring;
extern f32 g_fInjuryTrainingSeasonSummer;
extern f32 g_fInjuryTrainingSeasonAutumn;
extern f32 g_fInjuryTrainingSeasonWinter;
extern f32 g_fInjuryFreeTimeSeasonSpring;
extern f32 g_fInjuryFreeTimeSeasonSummer;
extern f32 g_fInjuryFreeTimeSeasonAutumn;
extern f32 g_fInjuryFreeTimeSeasonWinter;
extern u32 g_uInjuryTrainingSeriousnessLight;
extern u32 g_uInjuryTrainingSeriousnessNormal;
extern u32 g_uInjuryTrainingSeriousnessHard;
extern u32 g_uInjuryFreeTimeSeriousnessLight;
extern u32 g_uInjuryFreeTimeSeriousnessNormal;
extern u32 g_uInjuryFreeTimeSeriousnessHard;
extern f32 g_fInjuryFreeTimeConstant;
extern u32 g_uInjuryInjuryChanceOffset;
extern bool g_bInjuryInjurySkipSeason;
extern f32 g_fInjuryInjurySkipSeasonValue;
extern bool g_bInjuryInjurySkipWeather;
extern f32 g_fInjuryInjurySkipWeatherValue;
extern f32 g_fPhysioterapistInjurySessionDuration;
//-----------------------------------------------------------------------------
// Energy
//-----------------------------------------------------------------------------
extern f32 g_fEnergyTrainingRecoverConstant;
extern f32 g_fEnergyNoTrainingRecoverConstant;
extern f32 g_fEnergyMiddleTemperature;
extern f32 g_fEnergyOverTemperatureOffset;
extern bool g_bEnergyEnabled;
extern f32 g_fEnergyPhysioRecover1hMassage;
extern f32 g_fEnergyFreeTimeRecover1h;
extern f32 g_fEnergyFreeTimeActivityRecover1h;
extern bool g_bEnergySkipWeather;
extern f32 g_fEnergySkipWeatherValue;
extern u32 g_uGameEnergymanagerUpdateSeconds;
